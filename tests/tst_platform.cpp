#include "platform/EnterPresses.h"
#include "platform/FontSmoothing.h"
#include "platform/InstanceFolder.h"
#include "platform/Pictures.h"
#include "platform/Random.h"
#include "platform/ScreenRatioWatch.h"
#include "platform/ShortcutKeys.h"
#include "platform/SingleInstance.h"
#include "platform/SortedListBox.h"
#include "support/Environment.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <cstdio>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>

namespace {

using Outcome = platform::SingleInstance::Outcome;
using fixture::EnvironmentOverride;

// The test binary, started again with this argument, takes the single-instance
// lock of a directory and holds it until it is killed: a copy that crashes.
constexpr char kHoldLockArgument[] = "--hold-lock";

int holdLock(const QString& directory) {
    platform::SingleInstance instance(directory);
    if (instance.acquire() != platform::SingleInstance::Outcome::Acquired)
        return 2;
    std::puts("locked");
    std::fflush(stdout);
    // Waits for input that never comes; the parent kills this process.
    std::getchar();
    return 0;
}

// Owner-only rights for a folder a test makes to hold locks.
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// A JPEG of a picture as a camera stores it, whose orientation tag says how to
// turn it to show it upright (6: a quarter turn clockwise). The tag is an EXIF
// block written here byte by byte, right after the start of the file.
QByteArray jpegWithOrientation(const QImage& stored, int orientation) {
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!stored.save(&buffer, "JPG", 95))
        return {};
    QByteArray exif = QByteArray::fromHex("ffe10022"             // APP1, 34 bytes long
                                          "457869660000"         // "Exif" and padding
                                          "4d4d002a00000008"     // big-endian TIFF, first IFD at 8
                                          "0001"                 // one entry
                                          "011200030000000100"); // orientation, 1 short
    exif.append(char(orientation)).append(QByteArray(2, '\0'));
    exif.append(QByteArray(4, '\0')); // no next IFD
    return jpeg.left(2) + exif + jpeg.mid(2);
}

// A landscape picture, red on its left half and blue on its right half.
QImage halvesPicture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            image.setPixelColor(x, y, Qt::red);
    return image;
}

bool reddish(const QColor& c) {
    return c.red() > 180 && c.blue() < 80;
}
bool bluish(const QColor& c) {
    return c.blue() > 180 && c.red() < 80;
}

} // namespace

class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    // --- Font smoothing -------------------------------------------------------

    void fontSmoothing_data() {
        QTest::addColumn<long>("atStart");
        QTest::addColumn<bool>("startUp");
        QTest::addColumn<QList<bool>>("changesAfterStartUp");
        QTest::addColumn<QList<bool>>("changesAfterShutdown");
        QTest::addColumn<long>("valueAtEnd");
        QTest::newRow("off at start: on while running, off at the close")
            << 0L << true << QList<bool>{true} << QList<bool>{true, false} << 0L;
        QTest::newRow("on at start: never touched")
            << 1L << true << QList<bool>{} << QList<bool>{} << 1L;
        QTest::newRow("any non-zero value counts as on")
            << 2L << true << QList<bool>{} << QList<bool>{} << 2L;
        QTest::newRow("shutdown without start-up, off: nothing")
            << 0L << false << QList<bool>{} << QList<bool>{} << 0L;
        QTest::newRow("shutdown without start-up, on: nothing")
            << 1L << false << QList<bool>{} << QList<bool>{} << 1L;
    }
    void fontSmoothing() {
        QFETCH(long, atStart);
        QFETCH(bool, startUp);
        QFETCH(QList<bool>, changesAfterStartUp);
        QFETCH(QList<bool>, changesAfterShutdown);
        QFETCH(long, valueAtEnd);

        fakes::FontSmoothing system;
        system.value = atStart;
        platform::FontSmoothingGuard guard(system);
        if (startUp) {
            guard.atStartUp();
            QCOMPARE(guard.smoothingAtStart(), atStart);
        }
        QCOMPARE(system.changes, changesAfterStartUp);
        guard.atShutdown();
        QCOMPARE(system.changes, changesAfterShutdown);
        QCOMPARE(system.value, valueAtEnd);
    }

    // --- Single instance ------------------------------------------------------

    void secondInstanceOnSameDirectoryIsRefused() {
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        platform::SingleInstance first(directory.path());
        platform::SingleInstance second(directory.path());
        QCOMPARE(first.lockPath(), second.lockPath());
        QCOMPARE(first.acquire(), Outcome::Acquired);
        QCOMPARE(second.acquire(), Outcome::HeldByOther);
        // Asking again changes nothing while the first copy runs.
        QCOMPARE(second.acquire(), Outcome::HeldByOther);
    }

    void lockIsFreedWhenTheFirstCopyEnds() {
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        auto first = std::make_unique<platform::SingleInstance>(directory.path());
        QCOMPARE(first->acquire(), Outcome::Acquired);
        first.reset();
        platform::SingleInstance next(directory.path());
        QCOMPARE(next.acquire(), Outcome::Acquired);
    }

    void otherDirectoryIsIndependent() {
        QTemporaryDir one;
        QTemporaryDir other;
        QVERIFY(one.isValid() && other.isValid());
        platform::SingleInstance first(one.path());
        platform::SingleInstance elsewhere(other.path());
        QVERIFY(first.lockPath() != elsewhere.lockPath());
        QCOMPARE(first.acquire(), Outcome::Acquired);
        QCOMPARE(elsewhere.acquire(), Outcome::Acquired);
    }

    void sameDirectoryWrittenDifferentlyIsTheSameProgram() {
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        platform::SingleInstance first(directory.path());
        platform::SingleInstance second(directory.path() + "/./");
        QCOMPARE(first.acquire(), Outcome::Acquired);
        QCOMPARE(second.acquire(), Outcome::HeldByOther);
    }

    // A copy that is killed leaves its lock file behind; the next copy starts anyway.
    void lockOfACrashedCopyIsTakenOver() {
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(),
                     {QString::fromLatin1(kHoldLockArgument), directory.path()});
        QVERIFY(holder.waitForStarted());
        QVERIFY(holder.waitForReadyRead(30000));
        QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("locked"));

        platform::SingleInstance whileHeld(directory.path());
        QCOMPARE(whileHeld.acquire(), Outcome::HeldByOther);

        holder.kill(); // SIGKILL: no destructor runs, the lock file stays
        QVERIFY(holder.waitForFinished());
        QCOMPARE(holder.exitStatus(), QProcess::CrashExit);
        QVERIFY(QFile::exists(whileHeld.lockPath()));

        platform::SingleInstance after(directory.path());
        QCOMPARE(after.acquire(), Outcome::Acquired);
        platform::SingleInstance third(directory.path());
        QCOMPARE(third.acquire(), Outcome::HeldByOther);
    }

    // Only a lock held by another copy means "already running": a lock that
    // cannot even be tried lets the game start, with a reason for the log.
    void lockThatCannotBeTriedIsNoOtherCopy_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("missing folder") << QStringLiteral("missing/folder");
        QTest::newRow("folder is a file") << QStringLiteral("a-file");
        QTest::newRow("lock path is a folder") << QString();
        // The lock would be taken, but no later start could reach the socket.
        QTest::newRow("folder too deep for a socket's address") << QString(120, u'p');
    }
    void lockThatCannotBeTriedIsNoOtherCopy() {
        QFETCH(QString, where);
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        QFile plain(directory.filePath("a-file"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString lockFolder = where.isEmpty() ? directory.path() : directory.filePath(where);
        if (where.startsWith(u'p'))
            QVERIFY(QDir().mkdir(lockFolder, kOwnerOnly));
        platform::SingleInstance instance(directory.path(), lockFolder);
        if (where.isEmpty())
            QVERIFY(QDir().mkpath(instance.lockPath()));
        QCOMPARE(instance.acquire(), Outcome::Unavailable);
        QVERIFY2(instance.error().contains(lockFolder), qPrintable(instance.error()));

        // The same folder with a lock that can be taken: held is told apart.
        platform::SingleInstance holder(directory.path(), directory.filePath("locks"));
        QVERIFY(QDir().mkdir(directory.filePath("locks"), kOwnerOnly));
        QCOMPARE(holder.acquire(), Outcome::Acquired);
        platform::SingleInstance second(directory.path(), directory.filePath("locks"));
        QCOMPARE(second.acquire(), Outcome::HeldByOther);
        QVERIFY(second.error().isEmpty());
    }

    // A lock nobody else may touch: a lock file, folder or link that another
    // user could hold or replace is refused, and the game starts without it
    // rather than ending for ever (or locking through a stranger's file).
    void lockOfAnotherUserIsRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("lock file of another user")
            << QStringLiteral("other-owner") << QStringLiteral("appartient à un autre utilisateur");
        QTest::newRow("lock file is a link")
            << QStringLiteral("link") << QStringLiteral("Too many levels of symbolic links");
        QTest::newRow("lock file is a pipe")
            << QStringLiteral("pipe") << QStringLiteral("n'est pas un fichier ordinaire");
        QTest::newRow("folder everybody may write")
            << QStringLiteral("open-folder")
            << QStringLiteral("d'autres utilisateurs peuvent y écrire");
        QTest::newRow("folder of another user")
            << QStringLiteral("folder-other-owner")
            << QStringLiteral("appartient à un autre utilisateur");
    }
    void lockOfAnotherUserIsRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const passwd* nobody = ::getpwnam("nobody");
        if (kind.contains("other-owner") && (::geteuid() != 0 || !nobody))
            QSKIP("giving a file to another user needs root and a user \"nobody\"");
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        const QString folder = directory.filePath("verrous");
        QVERIFY(QDir().mkdir(folder, kOwnerOnly));
        platform::SingleInstance instance(directory.path(), folder);
        const QByteArray lock = QFile::encodeName(instance.lockPath());
        if (kind == "other-owner") {
            // Readable by all, as a lock file another user made would be.
            QFile file(instance.lockPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            QVERIFY(::chmod(lock.constData(), 0644) == 0);
            QVERIFY(::chown(lock.constData(), nobody->pw_uid, nobody->pw_gid) == 0);
        } else if (kind == "link") {
            QFile target(directory.filePath("ailleurs"));
            QVERIFY(target.open(QIODevice::WriteOnly));
            target.close();
            QVERIFY(QFile::link(target.fileName(), instance.lockPath()));
        } else if (kind == "pipe") {
            QVERIFY(::mkfifo(lock.constData(), 0600) == 0);
        } else if (kind == "open-folder") {
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
        } else if (kind == "folder-other-owner") {
            QVERIFY(::chown(QFile::encodeName(folder).constData(), nobody->pw_uid,
                            nobody->pw_gid) == 0);
        }
        QCOMPARE(instance.acquire(), Outcome::Unavailable);
        QVERIFY2(instance.error().contains(reason), qPrintable(instance.error()));
        // Asking again does not take it either.
        QCOMPARE(instance.acquire(), Outcome::Unavailable);
    }

    // Where the lock and the socket go: the user's runtime folder when it is
    // the user's own, else a private folder in the user's cache, never a
    // folder other users share.
    void instanceFolder_data() {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<bool>("runtimeChosen");
        QTest::newRow("runtime folder of the user's own") << QStringLiteral("own") << true;
        QTest::newRow("runtime folder readable by all") << QStringLiteral("readable") << true;
        QTest::newRow("no runtime folder") << QString() << false;
        QTest::newRow("runtime folder missing") << QStringLiteral("missing") << false;
        QTest::newRow("runtime folder everybody may write (0777)")
            << QStringLiteral("0777") << false;
        QTest::newRow("runtime folder the group may write") << QStringLiteral("0770") << false;
        QTest::newRow("runtime folder of another user") << QStringLiteral("other-owner") << false;
        QTest::newRow("runtime folder through a link") << QStringLiteral("link") << false;
        QTest::newRow("relative runtime folder") << QStringLiteral("relative") << false;
        QTest::newRow("runtime folder too deep for a socket's address")
            << QStringLiteral("deep") << false;
    }
    void instanceFolder() {
        QFETCH(QString, runtime);
        QFETCH(bool, runtimeChosen);
        const passwd* nobody = ::getpwnam("nobody");
        if (runtime == "other-owner" && (::geteuid() != 0 || !nobody))
            QSKIP("giving a folder to another user needs root and a user \"nobody\"");
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        QString runtimeFolder = directory.filePath("run");
        QVERIFY(QDir().mkdir(runtimeFolder, kOwnerOnly));
        const QByteArray encoded = QFile::encodeName(runtimeFolder);
        if (runtime.isEmpty())
            runtimeFolder.clear();
        else if (runtime == "readable")
            QVERIFY(::chmod(encoded.constData(), 0755) == 0);
        else if (runtime == "missing")
            runtimeFolder = directory.filePath("absent");
        else if (runtime == "0777" || runtime == "0770")
            QVERIFY(::chmod(encoded.constData(), runtime.toUInt(nullptr, 8)) == 0);
        else if (runtime == "other-owner")
            QVERIFY(::chown(encoded.constData(), nobody->pw_uid, nobody->pw_gid) == 0);
        else if (runtime == "link") {
            QVERIFY(QFile::link(runtimeFolder, directory.filePath("lien")));
            runtimeFolder = directory.filePath("lien");
        } else if (runtime == "relative") {
            runtimeFolder = QStringLiteral("run");
        } else if (runtime == "deep") {
            runtimeFolder += u'/' + QString(120, u'r');
            QVERIFY(QDir().mkdir(runtimeFolder, kOwnerOnly));
        }
        const QString fallback = directory.filePath("cache/cartapareil/instance");

        const platform::InstanceFolder chosen =
            platform::ChooseInstanceFolder(runtimeFolder, fallback);
        QVERIFY2(chosen.problem.isEmpty(), qPrintable(chosen.problem));
        QCOMPARE(chosen.path, runtimeChosen ? runtimeFolder : fallback);
        struct stat status {};
        QCOMPARE(::lstat(QFile::encodeName(chosen.path).constData(), &status), 0);
        QVERIFY(S_ISDIR(status.st_mode));
        QCOMPARE(status.st_uid, ::geteuid());
        if (!runtimeChosen)
            QCOMPARE(status.st_mode & 0777, mode_t(0700));
    }

    // The private folder itself is checked: one that is not the user's is
    // refused (the game then starts without a lock); one of the user's own
    // left open by a changed mask is closed again.
    void privateFolderIsChecked_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder of another user")
            << QStringLiteral("other-owner") << QStringLiteral("appartient à un autre utilisateur");
        QTest::newRow("link to a folder")
            << QStringLiteral("link") << QStringLiteral("n'est pas un dossier");
        QTest::newRow("inside a folder everybody may write, as the temporary folder")
            << QStringLiteral("shared-parent")
            << QStringLiteral("dossier ouvert à d'autres utilisateurs");
        QTest::newRow("own folder left open") << QStringLiteral("open") << QString();
        QTest::newRow("folder too deep for a socket's address")
            << QStringLiteral("deep") << QStringLiteral("chemin trop long");
    }
    void privateFolderIsChecked() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const passwd* nobody = ::getpwnam("nobody");
        if (kind == "other-owner" && (::geteuid() != 0 || !nobody))
            QSKIP("giving a folder to another user needs root and a user \"nobody\"");
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        const QString parent = directory.filePath("cache");
        QVERIFY(QDir().mkdir(parent, kOwnerOnly));
        const QString fallback =
            parent + (kind == "deep" ? u'/' + QString(120, u'c') : QString()) + "/instance";
        const QByteArray encoded = QFile::encodeName(fallback);
        if (kind == "other-owner") {
            QVERIFY(::mkdir(encoded.constData(), 0700) == 0);
            QVERIFY(::chown(encoded.constData(), nobody->pw_uid, nobody->pw_gid) == 0);
        } else if (kind == "link") {
            QVERIFY(QDir().mkdir(directory.filePath("ailleurs"), kOwnerOnly));
            QVERIFY(QFile::link(directory.filePath("ailleurs"), fallback));
        } else if (kind == "shared-parent") {
            QVERIFY(::chmod(QFile::encodeName(parent).constData(), 01777) == 0);
        } else if (kind == "open") {
            QVERIFY(::mkdir(encoded.constData(), 0700) == 0);
            QVERIFY(::chmod(encoded.constData(), 0777) == 0);
        }
        const platform::InstanceFolder chosen = platform::ChooseInstanceFolder({}, fallback);
        if (reason.isEmpty()) {
            QVERIFY2(chosen.problem.isEmpty(), qPrintable(chosen.problem));
            QCOMPARE(chosen.path, fallback);
            struct stat status {};
            QCOMPARE(::lstat(encoded.constData(), &status), 0);
            QCOMPARE(status.st_mode & 0777, mode_t(0700));
        } else {
            QVERIFY(chosen.path.isEmpty());
            QVERIFY2(chosen.problem.contains(reason), qPrintable(chosen.problem));
            // Nothing made for a folder that cannot serve.
            if (kind == "deep")
                QVERIFY(QDir(parent).isEmpty());
        }
    }

    // The program's own lock, without a runtime folder of the user's own:
    // in the private folder of the user's cache, never in the shared
    // temporary folder; a folder it cannot have leaves the game unlocked.
    void programLockWithoutRuntimeFolder_data() {
        QTest::addColumn<QString>("runtime");
        QTest::newRow("unset") << QString();
        QTest::newRow("everybody may write it") << QStringLiteral("0777");
    }
    void programLockWithoutRuntimeFolder() {
        QFETCH(QString, runtime);
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        const QString cache = directory.filePath("cache");
        EnvironmentOverride cacheHome("XDG_CACHE_HOME", cache);
        const QString runtimeFolder = directory.filePath("run");
        QVERIFY(QDir().mkdir(runtimeFolder, kOwnerOnly));
        QVERIFY(::chmod(QFile::encodeName(runtimeFolder).constData(), 0777) == 0);
        EnvironmentOverride runtimeDir("XDG_RUNTIME_DIR",
                                       runtime.isEmpty() ? QString() : runtimeFolder);

        platform::SingleInstance first(directory.path());
        platform::SingleInstance second(directory.path());
        const QString expected = cache + "/cartapareil/instance/";
        QVERIFY2(first.lockPath().startsWith(expected), qPrintable(first.lockPath()));
        QVERIFY2(first.socketPath().startsWith(expected), qPrintable(first.socketPath()));
        QCOMPARE(first.acquire(), Outcome::Acquired);
        QCOMPARE(second.acquire(), Outcome::HeldByOther);
        QVERIFY(QDir(runtimeFolder).isEmpty());
    }

    // --- Random draws ---------------------------------------------------------

    void drawIndex_data() {
        QTest::addColumn<double>("r");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("expected");
        QTest::newRow("0 -> first") << 0.0 << 20 << 0;
        QTest::newRow("integer part, no rounding") << 0.099 << 20 << 1;
        QTest::newRow("0.999999 x 20 -> 19") << 0.999999 << 20 << 19;
        QTest::newRow("just below 1 -> last") << std::nextafter(1.0, 0.0) << 20 << 19;
        QTest::newRow("1.0 would be n: last instead") << 1.0 << 20 << 19;
        QTest::newRow("half of two -> second") << 0.5 << 2 << 1;
        QTest::newRow("just below half of two -> first") << 0.4999 << 2 << 0;
        QTest::newRow("one thing") << 0.9 << 1 << 0;
    }
    void drawIndex() {
        QFETCH(double, r);
        QFETCH(int, n);
        QFETCH(int, expected);
        fakes::Random random;
        random.script.push_back(r);
        QCOMPARE(platform::drawIndex(random, n), expected);
        QCOMPARE(random.draws, 1);
    }

    // --- Pictures ------------------------------------------------------------

    // A photo that lies on its side in the file is shown upright, turned as its
    // orientation tag says, and still decoded at about the size it is shown at.
    void orientationTagIsHonoured_data() {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QSize>("shownSize");
        QTest::newRow("small, full size") << QSize(40, 20) << QSize();
        QTest::newRow("small, shown at card size") << QSize(40, 20) << QSize(109, 109);
        QTest::newRow("large, shown at card size") << QSize(1600, 800) << QSize(109, 109);
        QTest::newRow("large, shown wide") << QSize(1600, 800) << QSize(150, 50);
        QTest::newRow("large, shown tall") << QSize(1600, 800) << QSize(50, 150);
    }
    void orientationTagIsHonoured() {
        QFETCH(QSize, stored);
        QFETCH(QSize, shownSize);
        QTemporaryDir dir;
        const QString path = dir.path() + "/photo.jpg";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray bytes = jpegWithOrientation(halvesPicture(stored), 6);
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();

        const QImage image = platform::loadImage(path, shownSize);
        const QSize upright = stored.transposed();
        const QSize wanted = shownSize * 2;
        if (!shownSize.isValid() ||
            (upright.width() <= wanted.width() && upright.height() <= wanted.height())) {
            // Small enough: decoded whole, turned.
            QCOMPARE(image.size(), upright);
        } else {
            // Decoded smaller than stored, yet at least twice the shown size
            // each way once turned upright.
            QVERIFY2(image.width() >= wanted.width() && image.height() >= wanted.height() &&
                         image.width() < upright.width() && image.height() < upright.height(),
                     qPrintable(QString("%1 x %2").arg(image.width()).arg(image.height())));
        }
        // Turned a quarter clockwise: the left half is now on top.
        QVERIFY(reddish(image.pixelColor(image.width() / 2, image.height() / 4)));
        QVERIFY(bluish(image.pixelColor(image.width() / 2, image.height() * 3 / 4)));
        QCOMPARE(platform::loadPicture(path, shownSize).size(), image.size());
    }

    // Without a tag nothing is turned.
    void pictureWithoutTagIsNotTurned() {
        QTemporaryDir dir;
        const QString path = dir.path() + "/photo.jpg";
        QVERIFY(halvesPicture(QSize(40, 20)).save(path, "JPG", 95));
        const QImage image = platform::loadImage(path, QSize(109, 109));
        QCOMPARE(image.size(), QSize(40, 20));
        QVERIFY(reddish(image.pixelColor(image.width() / 4, image.height() / 2)));
    }

    // Start-up puts one limit on every picture reader, whichever thread reads.
    void pictureMemoryIsLimited() {
        QImageReader::setAllocationLimit(0);
        platform::limitPictureMemory();
        QCOMPARE(QImageReader::allocationLimit(), platform::kPictureMemoryLimitMb);
    }

    // A window moved to another screen is told its ratio there, once per
    // move, however often it is shown, and also once its native window is
    // made anew.
    void screenChangeIsTold() {
        QWidget window;
        QList<qreal> told;
        new platform::ScreenRatioWatch(&window, [&told](qreal ratio) { told.append(ratio); });
        QScreen* screen = QGuiApplication::primaryScreen();
        window.show();
        QWindow* first = window.windowHandle();
        QVERIFY(first);
        emit first->screenChanged(screen);
        QCOMPARE(told, QList<qreal>{window.devicePixelRatioF()});

        window.hide();
        window.show();
        emit first->screenChanged(screen);
        QCOMPARE(told.size(), 2);

        // Put in another window and made a window again, it gets a new
        // native window.
        const QPointer<QWindow> gone(first);
        QWidget host;
        window.setParent(&host);
        QVERIFY(gone.isNull());
        window.setParent(nullptr, Qt::Window);
        window.show();
        QWindow* second = window.windowHandle();
        QVERIFY(second);
        emit second->screenChanged(screen);
        QCOMPARE(told.size(), 3);
    }

    // --- Sorted list box ------------------------------------------------------

    void sortedListIgnoresCase() {
        platform::SortedListBox list;
        list.addLine("cerise", 3);
        list.addLine("Banane", 2);
        list.addLine("abricot", 1);
        const int datte = list.addLine("Datte", 4);
        QCOMPARE(datte, 3);
        QCOMPARE(list.lineCount(), 4);
        const QStringList expected{"abricot", "Banane", "cerise", "Datte"};
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(list.lineText(i), expected.at(i));
            QCOMPARE(list.lineData(i), i + 1); // each line keeps its own number
        }
        QCOMPARE(list.addLine("Aa", 9), 0);
        QCOMPARE(list.lineText(0), QString("Aa"));
        QCOMPARE(list.lineData(1), 1);
    }

    void findExactIgnoresCase() {
        platform::SortedListBox list;
        list.addLine("Animaux");
        list.addLine("Fruits");
        list.addLine("(Au hasard)");
        QCOMPARE(list.findExact("fruits"), 2);
        QCOMPARE(list.findExact("ANIMAUX"), 1);
        QCOMPARE(list.findExact("(au HASARD)"), 0);
        QCOMPARE(list.findExact("Fruit"), -1); // equal, not a prefix
        QCOMPARE(list.findExact("Fruits "), -1);
        QCOMPARE(list.findExact(""), -1);
        QCOMPARE(list.lineText(list.findExact("ANIMAUX")), QString("Animaux"));
        // Of two lines equal but for case, the first one in the list.
        list.addLine("animaux");
        const int found = list.findExact("ANIMAUX");
        QCOMPARE(found, 1);
        QCOMPARE(list.findExact("animaux"), found);
    }

    void emptyListFindsNothing() {
        platform::SortedListBox list;
        list.resize(200, 200);
        list.show();
        QCOMPARE(list.findExact("x"), -1);
        QCOMPARE(list.lineNearest(QPoint(10, 10)), -1);
        QCOMPARE(list.lineNearest(QPoint(10, 500)), -1);
    }

    void lineNearestPoint() {
        platform::SortedListBox list;
        list.resize(200, 300);
        for (const char* name : {"un", "deux", "trois"})
            list.addLine(name);
        list.show();
        list.doItemsLayout();
        // Sorted: deux, trois, un.
        const QRect first = list.visualItemRect(list.item(0));
        const QRect last = list.visualItemRect(list.item(2));
        QVERIFY(first.isValid() && last.isValid());
        QVERIFY(last.bottom() + 40 < list.viewport()->height());
        QCOMPARE(list.lineNearest(first.center()), 0);
        QCOMPARE(list.lineNearest(list.visualItemRect(list.item(1)).center()), 1);
        QCOMPARE(list.lineNearest(last.center()), 2);
        // Below the last line, even far below it: the last line.
        QCOMPARE(list.lineNearest(QPoint(last.center().x(), last.bottom() + 5)), 2);
        QCOMPARE(list.lineNearest(QPoint(last.center().x(), list.viewport()->height() - 1)), 2);
        // Above the first line (outside the viewport): the first line.
        QCOMPARE(list.lineNearest(QPoint(first.center().x(), -20)), 0);
    }

    // A click never leaves a single-selection list with no line selected.
    void selectedLineIsKeptByClicks() {
        platform::SortedListBox list;
        list.resize(200, 300);
        for (const char* name : {"un", "deux", "trois"})
            list.addLine(name);
        list.show();
        list.doItemsLayout();
        const QPoint second = list.visualItemRect(list.item(1)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(list.currentRow(), 1);
        QCOMPARE(list.selectedItems().size(), 1);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, second);
        QCOMPARE(list.selectedItems().size(), 1);
        QCOMPARE(list.row(list.selectedItems().first()), 1);
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(list.selectedItems().size(), 1);
        const QRect last = list.visualItemRect(list.item(2));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          QPoint(last.center().x(), last.bottom() + 30));
        QCOMPARE(list.selectedItems().size(), 1);
        QCOMPARE(list.row(list.selectedItems().first()), 1);
        // Ctrl+click on another line moves the one selection there.
        const QPoint first = list.visualItemRect(list.item(0)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, first);
        QCOMPARE(list.selectedItems().size(), 1);
        QCOMPARE(list.row(list.selectedItems().first()), 0);
        // The program's own code may still clear it.
        list.clearSelection();
        QVERIFY(list.selectedItems().isEmpty());
    }

    // --- Enter on a button ----------------------------------------------------

    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("repeated");
        QTest::addColumn<int>("presses");
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << false << 1;
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << 1;
        QTest::newRow("Space, as before") << int(Qt::Key_Space) << 0 << false << 1;
        QTest::newRow("held Return") << int(Qt::Key_Return) << 0 << true << 0;
        QTest::newRow("Shift+Return")
            << int(Qt::Key_Return) << int(Qt::ShiftModifier) << false << 0;
        QTest::newRow("Ctrl+Return")
            << int(Qt::Key_Return) << int(Qt::ControlModifier) << false << 0;
        QTest::newRow("another key") << int(Qt::Key_A) << 0 << false << 0;
    }
    void enterPressesTheFocusedButton() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, repeated);
        QFETCH(int, presses);
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("OK"), &window);
        button->setAutoDefault(false);
        platform::pressOnEnter(*button);
        window.show();
        button->setFocus();
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        const auto mods = Qt::KeyboardModifiers(modifiers);
        if (repeated) {
            QKeyEvent press(QEvent::KeyPress, key, mods, QString(), true);
            QApplication::sendEvent(button, &press);
        } else {
            QTest::keyClick(button, Qt::Key(key), mods);
        }
        QCOMPARE(clicks, presses);
        // Nothing changes in how the button is drawn.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }

    void enterOnADisabledButtonPressesNothing() {
        QWidget window;
        auto* button = new QPushButton(QStringLiteral("OK"), &window);
        platform::pressOnEnter(*button);
        window.show();
        button->setEnabled(false);
        int clicks = 0;
        QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(clicks, 0);
    }

    // Ctrl, Alt and Meta make a shortcut of any key; Shift and the keypad do not.
    void shortcutModifiers_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("shortcut");
        QTest::newRow("plain") << int(Qt::NoModifier) << false;
        QTest::newRow("Shift") << int(Qt::ShiftModifier) << false;
        QTest::newRow("keypad") << int(Qt::KeypadModifier) << false;
        QTest::newRow("Ctrl") << int(Qt::ControlModifier) << true;
        QTest::newRow("Alt") << int(Qt::AltModifier) << true;
        QTest::newRow("Meta") << int(Qt::MetaModifier) << true;
        QTest::newRow("Shift+Ctrl") << int(Qt::ShiftModifier | Qt::ControlModifier) << true;
    }
    void shortcutModifiers() {
        QFETCH(int, modifiers);
        const QKeyEvent event(QEvent::KeyPress, Qt::Key_Space,
                              Qt::KeyboardModifiers::fromInt(modifiers));
        QTEST(platform::IsShortcutModified(&event), "shortcut");
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], kHoldLockArgument) == 0) {
        QCoreApplication application(argc, argv);
        return holdLock(QString::fromLocal8Bit(argv[2]));
    }
    // The locks the tests take go to a runtime folder of their own, as a
    // desktop session gives each user, and never into the user's own folders.
    QTemporaryDir runtime;
    if (!runtime.isValid())
        return 1;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QApplication application(argc, argv);
    TestPlatform test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_platform.moc"
