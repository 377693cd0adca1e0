#include "about/ProgramInfo.h"
#include "decks/FaceLoader.h"
#include "decks/PathImporter.h"
#include "game/frmMemory.h"
#include "platform/CommandLine.h"
#include "platform/DataFolder.h"
#include "platform/Fonts.h"
#include "platform/MediaModule.h"
#include "platform/PathHandoff.h"
#include "platform/Pictures.h"
#include "platform/QtSpeech.h"
#include "platform/Services.h"
#include "platform/SingleInstance.h"
#include "platform/Translations.h"
#include "platform/dbus/BusScreenReader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {

void print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

} // namespace

int main(int argc, char** argv) {
    // Read before the window system is opened, so that --help and --version
    // answer on a terminal without a display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QFile::decodeName(argv[i]));
    const platform::CommandLine line = platform::ParseCommandLine(arguments, QDir::currentPath());
    const QString programName = QStringLiteral("cartapareil");
    if (!line.error.isEmpty()) {
        print(stderr, programName + QStringLiteral(" : ") + line.error + u'\n' +
                          QStringLiteral("Essayez « %1 --help ».\n").arg(programName));
        return 2;
    }
    if (line.help) {
        print(stdout, platform::UsageText(programName));
        return 0;
    }
    if (line.version) {
        print(stdout, about::ProgramTitleAndVersion() + u'\n');
        return 0;
    }

    QApplication application(argc, argv);
    platform::limitPictureMemory();
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.cartapareil"));
    const QString programDirectory = QCoreApplication::applicationDirPath();
    const QString dataFolder = platform::chooseDataFolder(
        programDirectory, platform::playerDataFolder(), platform::canWriteFolder);

    // A second copy on the same decks ends at once, before showing anything;
    // the paths it was given go to the copy that runs. A copy that is closing
    // takes no paths: this one waits for its lock and plays instead.
    platform::SingleInstance instance(dataFolder);
    platform::SingleInstance::Outcome lock = instance.acquire();
    if (lock == platform::SingleInstance::Outcome::HeldByOther) {
        platform::SystemHandOverClock clock;
        const platform::HandOver handed = platform::HandOverOrTakeLock(instance, line.paths, clock);
        switch (handed.result) {
        case platform::HandOver::Result::Handed:
            return 0;
        case platform::HandOver::Result::Failed:
            if (line.paths.isEmpty())
                return 0;
            print(stderr, QStringLiteral("%1 : le jeu déjà ouvert n'a pas reçu les chemins "
                                         "(%2).\n")
                              .arg(programName, handed.why));
            return 1;
        case platform::HandOver::Result::LockTaken:
            lock = handed.lock;
            break;
        }
    }
    // Not knowing whether another copy runs is no reason to refuse to play.
    if (lock == platform::SingleInstance::Outcome::Unavailable)
        print(stderr, QStringLiteral("%1 : verrou d'instance unique indisponible, le jeu démarre "
                                     "quand même (%2).\n")
                          .arg(programName, instance.error()));
    const platform::Seeding seeding = platform::seedDataFolder(programDirectory, dataFolder);

    QApplication::setStyle(QStyleFactory::create("Fusion"));
    platform::installFontSubstitutions();
    platform::installQtTranslations(application);

    platform::QtDialogs dialogs;
    platform::SystemRandom random;
    platform::SystemFontSmoothing smoothing;
    platform::DesktopUrlOpener urls;
    // Neither loads the media module before it is needed: the speech engine
    // is made in a thread of its own, the sound output at the first sound.
    platform::QtSpeech speech;
    platform::ModuleSound sound;
    // Asked only once the game is played by ear.
    platform::BusScreenReader screenReader;
    game::frmMemory window(seeding.folder,
                           {dialogs, random, smoothing, urls, &speech, &sound, &screenReader});
    window.Form_Load();
    // Listening from here on: paths handed over by a later start reach a
    // window that has loaded.
    platform::PathReceiver receiver;
    if (lock == platform::SingleInstance::Outcome::Acquired) {
        QObject::connect(&receiver, &platform::PathReceiver::pathsReceived, &window,
                         [&window](const QStringList& paths) {
                             window.xBringForward();
                             window.xOpenPaths(paths);
                         });
        if (!receiver.listen(instance.socketPath()))
            print(stderr, QStringLiteral("%1 : %2\n").arg(programName, receiver.error()));
    }
    if (!seeding.problem.isEmpty())
        dialogs.messageBox(&window, seeding.problem, platform::kOkOnly | platform::kExclamation,
                           about::kProgramTitle);
    if (!line.paths.isEmpty())
        QTimer::singleShot(0, &window, [&window, paths = line.paths] { window.xOpenPaths(paths); });
    // A window that has closed takes no more paths: from then on a later
    // start finds nobody listening and waits for the lock, which this copy
    // keeps until it has ended. Stopped as the window closes, not once the
    // event loop has ended, so no path is taken that could not be opened.
    const auto stopListening = [&receiver, &programName] {
        const QStringList notOpened = receiver.stop();
        if (!notOpened.isEmpty())
            print(stderr,
                  QStringLiteral("%1 : chemins reçus pendant la fermeture, non ouverts : %2\n")
                      .arg(programName, notOpened.join(QStringLiteral(", "))));
    };
    QObject::connect(&application, &QGuiApplication::lastWindowClosed, &receiver, stopListening);
    const int status = application.exec();
    stopListening();
    // Every setting is written as it changes: a new start may have the decks
    // at once, whatever is still winding down here (a deck copy under way is
    // cancelled as the window goes, and leaves nothing in the decks folder).
    instance.release();
    const int code = speech.finish(status);
    // A picture that claims to be huge may still be decoding, between two
    // reads of its file where it stops; its threads hold nothing of the
    // player's, and the program does not wait for them. A deck copy is
    // let clean up after itself first.
    if (decks::DecodesUnderWay() > 0 && !window.importer().busy()) {
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(code);
    }
    return code;
}
