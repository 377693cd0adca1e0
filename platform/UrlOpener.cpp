#include "platform/UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

bool DesktopUrlOpener::open(const QString& address) {
    const QUrl url = QUrl::fromUserInput(address);
    // Only web addresses leave the program; nothing else is handed to the system.
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https"))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace platform
