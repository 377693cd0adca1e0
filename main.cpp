#include "about/ProgramInfo.h"
#include "game/frmMemory.h"
#include "platform/DataFolder.h"
#include "platform/Fonts.h"
#include "platform/QtSpeech.h"
#include "platform/Services.h"
#include "platform/SingleInstance.h"
#include "platform/Translations.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.cartapareil"));
    const QString programDirectory = QCoreApplication::applicationDirPath();
    const QString dataFolder = platform::chooseDataFolder(
        programDirectory, platform::playerDataFolder(), platform::canWriteFolder);

    // A second copy on the same decks ends at once, before showing anything.
    platform::SingleInstance instance(dataFolder);
    if (!instance.acquire())
        return 0;
    const platform::Seeding seeding = platform::seedDataFolder(programDirectory, dataFolder);

    QApplication::setStyle(QStyleFactory::create("Fusion"));
    platform::installFontSubstitutions();
    platform::installQtTranslations(application);

    platform::QtDialogs dialogs;
    platform::SystemRandom random;
    platform::SystemFontSmoothing smoothing;
    platform::DesktopUrlOpener urls;
    // Its engine is made only when needed, in a thread of its own.
    platform::QtSpeech speech;
    game::frmMemory window(seeding.folder, {dialogs, random, smoothing, urls, &speech});
    window.Form_Load();
    if (!seeding.problem.isEmpty())
        dialogs.messageBox(&window, seeding.problem, platform::kOkOnly | platform::kExclamation,
                           about::kProgramTitle);
    return application.exec();
}
