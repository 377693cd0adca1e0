#include "platform/Fonts.h"

#include <QFont>
#include <QFontDatabase>

namespace platform {

void installFontSubstitutions() {
    QFont::insertSubstitutions("Comic Sans MS", {"Comic Neue", "DejaVu Sans"});
    QFont::insertSubstitutions("Courier New", {"Liberation Mono", "DejaVu Sans Mono"});
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Tahoma", {"DejaVu Sans", "Liberation Sans"});
}

QStringList installedFontNames() {
    return QFontDatabase::families();
}

} // namespace platform
