// Sound and speech come from the program's own module, loaded at first use:
// nothing of Qt Multimedia, Qt TextToSpeech or their system libraries is
// mapped before, the program itself links none of them, and without the
// module the game plays on silently, saying why.
#include "platform/MediaModule.h"
#include "platform/QtSpeech.h"
#include "platform/Tones.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>

namespace {

// What a game without sound, speech or switches has no use for.
const QStringList kMediaLibraries{"libQt6Multimedia.so", "libQt6TextToSpeech.so",
                                  "libQt6Network.so", "libpulse.so", "libkrb5.so"};

QStringList mappedOf(const QStringList& names) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(/proc/self/maps unreadable)")};
    const QString mapped = QString::fromLocal8Bit(maps.readAll());
    QStringList found;
    for (const QString& name : names) {
        if (mapped.contains(u'/' + name))
            found.append(name);
    }
    return found;
}

} // namespace

class tst_MediaModule : public QObject {
    Q_OBJECT

private slots:
    // First, before anything of this process has loaded the module.
    void mappedOnlyOnceTheModuleIsLoaded() {
        const QStringList before = mappedOf(kMediaLibraries);
        QVERIFY2(before.isEmpty(), qPrintable(before.join(u' ')));
        const platform::MediaModule loaded =
            platform::loadMediaModule(QStringLiteral(MEDIA_MODULE_FILE));
        QVERIFY2(loaded.module, qPrintable(loaded.problem));
        QVERIFY(loaded.problem.isEmpty());
        QCOMPARE(mappedOf({"libQt6Multimedia.so", "libQt6TextToSpeech.so"}),
                 (QStringList{"libQt6Multimedia.so", "libQt6TextToSpeech.so"}));
        QVERIFY(loaded.module->makeSound());
    }

    // The program itself needs none of them to start, and looks for the
    // module under the name the build gives it.
    void programLinksNoneOfThem() {
        QCOMPARE(QFileInfo(QStringLiteral(MEDIA_MODULE_FILE)).fileName(),
                 platform::kMediaModuleFileName);
        const QString ldd = QStandardPaths::findExecutable(QStringLiteral("ldd"));
        if (ldd.isEmpty())
            QSKIP("no ldd to list the libraries the program needs");
        QProcess listing;
        listing.start(ldd, {QStringLiteral(GAME_PROGRAM)});
        QVERIFY(listing.waitForFinished(60000));
        QCOMPARE(listing.exitCode(), 0);
        const QString needed = QString::fromLocal8Bit(listing.readAllStandardOutput());
        QVERIFY2(needed.contains(QLatin1String("libQt6Widgets.so")), qPrintable(needed));
        for (const QString& name : kMediaLibraries)
            QVERIFY2(!needed.contains(name), qPrintable(name + u'\n' + needed));
    }

    // A module that cannot serve says why, naming the file.
    void moduleThatCannotServe_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << "missing"
                                 << "%1 est introuvable";
        QTest::newRow("a folder") << "folder"
                                  << "%1 est introuvable";
        QTest::newRow("not a library") << "text"
                                       << "%1 : ";
        QTest::newRow("another plugin") << "plugin"
                                        << "%1 n'est pas le module de son et de voix du jeu";
    }
    void moduleThatCannotServe() {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QString path = folder.filePath(platform::kMediaModuleFileName);
        if (kind == "folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == "text") {
            QFile text(path);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("pas une bibliothèque\n");
        } else if (kind == "plugin") {
            path = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                   QStringLiteral("/imageformats/libqico.so");
            if (!QFileInfo::exists(path))
                QSKIP("no Qt plugin of another kind to load");
        }
        const platform::MediaModule loaded = platform::loadMediaModule(path);
        QVERIFY(!loaded.module);
        QVERIFY2(loaded.problem.startsWith(problem.arg(path)), qPrintable(loaded.problem));
        if (kind == "text")
            QVERIFY(loaded.problem.size() > problem.arg(path).size());
    }

    // Without the module: no output, no speech service, and why; the module
    // is asked for once, at the first sound, not before.
    void withoutTheModuleTheGamePlaysSilently() {
        const platform::MediaModule missing{
            nullptr, QStringLiteral("/jeu/cartapareil-media.so est introuvable")};
        std::atomic<int> asked{0};
        const platform::MediaModuleSource source = [&]() -> const platform::MediaModule& {
            ++asked;
            return missing;
        };
        platform::ModuleSound sound(source);
        sound.stop();
        QCOMPARE(asked, 0);
        sound.play(platform::pairFoundTone());
        QCOMPARE(asked, 1);
        QVERIFY(!sound.hasOutput());
        QCOMPARE(sound.problem(), missing.problem);
        sound.play(platform::endTone());
        QCOMPARE(asked, 1);

        platform::QtSpeech speech(nullptr, platform::moduleSpeechEngine(source));
        speech.start();
        QVERIFY(QTest::qWaitFor([&] { return speech.status() != platform::SpeechStatus::Starting; },
                                30000));
        QCOMPARE(speech.status(), platform::SpeechStatus::NoService);
        QCOMPARE(speech.problem(), missing.problem);
        speech.say(QStringLiteral("cheval"), QStringLiteral("fr"), platform::SpeechTurn::Interrupt);
        QVERIFY(speech.shutDown(30000));
    }
};

QTEST_GUILESS_MAIN(tst_MediaModule)
#include "tst_media_module.moc"
