#include "game/frmMemory.h"
#include "platform/Fonts.h"
#include "platform/Services.h"
#include "platform/SingleInstance.h"
#include "platform/Translations.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString programDirectory = QCoreApplication::applicationDirPath();

    // A second copy ends at once, before showing anything.
    platform::SingleInstance instance(programDirectory);
    if (!instance.acquire())
        return 0;

    QApplication::setStyle(QStyleFactory::create("Fusion"));
    platform::installFontSubstitutions();
    platform::installQtTranslations(application);

    platform::QtDialogs dialogs;
    platform::SystemRandom random;
    platform::SystemFontSmoothing smoothing;
    platform::DesktopUrlOpener urls;
    game::frmMemory window(programDirectory, {dialogs, random, smoothing, urls});
    window.Form_Load();
    return application.exec();
}
