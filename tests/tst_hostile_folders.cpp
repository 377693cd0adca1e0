// The game started on program folders that fight back: links that loop or lead
// nowhere, FIFOs named like pictures, names no text encoding likes, damaged
// pictures, folders and settings files that cannot be read. Each time the game
// starts, offers the decks that can be played, plays them to the end, and
// leaves the player's settings file as it was.

#include "GameFixture.h"
#include "decks/Faces.h"
#include "platform/Fonts.h"
#include "platform/Pictures.h"
#include "platform/Timer.h"
#include "support/BackgroundDecode.h"

#include <QBuffer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

#include <fcntl.h>
#include <ftw.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using fixture::Game;

namespace {

const QString kEndMessage = QStringLiteral("Bravo ! Tu as trouvé toutes les paires !");

QByteArray pictureBytes(const QColor& colour, const char* format = "BMP",
                        QSize size = QSize(8, 8)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

// A file whose path is given as the bytes the file system keeps, valid UTF-8 or not.
bool writeRawPath(const QByteArray& path, const QByteArray& bytes) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written;
}

QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void removeTree(const QString& root) {
    ::nftw(
        QFile::encodeName(root).constData(),
        [](const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

bool makeLink(const QString& target, const QString& link) {
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) ==
           0;
}

// A JPEG header (start of image, one frame header) that claims the given size,
// followed by nothing: the decoder must not take the claim at its word.
QByteArray jpegClaiming(int width, int height) {
    QByteArray bytes = pictureBytes(Qt::red, "JPG");
    // Patch the frame header's height and width.
    for (qsizetype i = 2; i + 9 < bytes.size(); ++i) {
        const auto marker = static_cast<unsigned char>(bytes[i + 1]);
        if (static_cast<unsigned char>(bytes[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            bytes[i + 5] = char(height >> 8);
            bytes[i + 6] = char(height & 0xFF);
            bytes[i + 7] = char(width >> 8);
            bytes[i + 8] = char(width & 0xFF);
            return bytes;
        }
    }
    return QByteArray();
}

// A BMP header claiming a picture of width x height at 24 bits, without pixels.
QByteArray bmpClaiming(int width, int height) {
    QByteArray bytes = pictureBytes(Qt::blue, "BMP");
    const auto put32 = [&bytes](int at, qint32 value) {
        for (int b = 0; b < 4; ++b)
            bytes[at + b] = char((value >> (8 * b)) & 0xFF);
    };
    put32(18, width);
    put32(22, height);
    return bytes;
}

// A GIF whose screen and image claim width x height, with one byte of data.
QByteArray gifClaiming(int width, int height) {
    QByteArray bytes("GIF89a");
    const auto put16 = [&bytes](int value) {
        bytes.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
    };
    put16(width);
    put16(height);
    bytes.append(QByteArray::fromHex("800000"
                                     "000000"
                                     "ffffff"));
    bytes.append(',');
    put16(0);
    put16(0);
    put16(width);
    put16(height);
    bytes.append(QByteArray::fromHex("00"
                                     "02"
                                     "02"
                                     "4401"
                                     "00"
                                     "3b"));
    return bytes;
}

// Root reads every file whatever its permission bits: the two capabilities
// that let it are lowered for this thread while a test needs permissions to
// count, and raised again afterwards. Worker threads started meanwhile (the
// face decoders) inherit the lowered set.
class PermissionsApply {
public:
    PermissionsApply() {
        if (::geteuid() != 0) {
            m_applies = true;
            return;
        }
        if (!capabilities(m_saved))
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_lowered = setCapabilities(lowered);
        m_applies = m_lowered;
    }
    ~PermissionsApply() {
        if (m_lowered)
            setCapabilities(m_saved);
    }
    PermissionsApply(const PermissionsApply&) = delete;
    PermissionsApply& operator=(const PermissionsApply&) = delete;

    bool applies() const { return m_applies; }

private:
    static bool capabilities(__user_cap_data_struct (&data)[2]) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &header, data) == 0;
    }
    static bool setCapabilities(__user_cap_data_struct (&data)[2]) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct m_saved[2] = {};
    bool m_applies = false;
    bool m_lowered = false;
};

enum class Hostile {
    LinkToParent,
    LinkLoop,
    DanglingLinks,
    Fifos,
    NonUtf8Names,
    NewlineNames,
    LongNames,
    DamagedPictures,
};

// What the program folder holds besides its settings file and the deck "Jouable".
bool makeHostile(Game& g, Hostile kind) {
    const QString dir = g.programDir();
    switch (kind) {
    case Hostile::LinkToParent:
        return makeLink(QStringLiteral("."), dir + "/Boucle") &&
               makeLink(QStringLiteral(".."), dir + "/Jouable/Parent");
    case Hostile::LinkLoop:
        return makeLink(QStringLiteral("Cercle2"), dir + "/Cercle1") &&
               makeLink(QStringLiteral("Cercle1"), dir + "/Cercle2") &&
               makeLink(QStringLiteral("boucle.jpg"), dir + "/Jouable/boucle.jpg");
    case Hostile::DanglingLinks:
        return makeLink(QStringLiteral("nulle-part"), dir + "/Perdu") &&
               makeLink(QStringLiteral("absent.jpg"), dir + "/Jouable/fantome.jpg") &&
               makeLink(QStringLiteral("absent.jpg"), dir + "/Jouable/dos.jpg");
    case Hostile::Fifos:
        // A FIFO opened for reading waits for a writer: none of these may be opened.
        // A device never ends: read whole, /dev/zero would fill the memory.
        return makeFifo(dir + "/dos_defaut.jpg") && makeFifo(dir + "/face_defaut.jpg") &&
               makeLink(QStringLiteral("/dev/zero"), dir + "/Jouable/zero.jpg") &&
               makeFifo(dir + "/Jouable/tuyau.jpg") && makeFifo(dir + "/Jouable/dos.gif") &&
               g.addFolder("Paires", Game::plainNames(9) << "chat_1.bmp") &&
               makeFifo(dir + "/Paires/chat_2.bmp");
    case Hostile::NonUtf8Names: {
        // Two names that decode alike, one in Latin-1, and a deck folder of such
        // a name. Qt cannot name them again to open them: they are left out.
        const QByteArray root = QFile::encodeName(dir);
        if (!g.addPlainFolder("Octets", 10) ||
            ::mkdir((root + "/Dossier\xff").constData(), 0755) != 0)
            return false;
        const QList<QByteArray> names = {"\xff\xfe.bmp", "\xfe\xff.bmp", "caf\xe9.bmp"};
        for (int i = 0; i < names.size(); ++i) {
            if (!writeRawPath(root + "/Octets/" + names[i],
                              pictureBytes(fixture::distinctColour(100 + i))))
                return false;
        }
        for (int i = 0; i < 10; ++i) {
            if (!writeRawPath(root + "/Dossier\xff/" + QByteArray::number(i) + ".bmp",
                              pictureBytes(fixture::distinctColour(110 + i))))
                return false;
        }
        return true;
    }
    case Hostile::NewlineNames:
        return g.addFolder("Deux\nlignes", Game::plainNames(9) << "retour\na la ligne.bmp") &&
               g.addRawFile("Jouable", "saut\n.jpg", pictureBytes(Qt::yellow, "JPG"));
    case Hostile::LongNames: {
        // 255 bytes: the longest name the file system takes, in ASCII and in UTF-8.
        const QString ascii = QString(255, QLatin1Char('L'));
        const QString accented = QString(127, QChar(0xE9)) + QLatin1Char('x');
        const QString longPicture = QString(251, QLatin1Char('p')) + QStringLiteral(".bmp");
        return QFile::encodeName(accented).size() == 255 &&
               g.addFolder(ascii, Game::plainNames(9) << longPicture) && g.addPlainFolder(accented);
    }
    case Hostile::DamagedPictures: {
        QByteArray truncated = pictureBytes(Qt::magenta, "JPG", QSize(64, 64));
        truncated.truncate(truncated.size() / 3);
        return g.addPlainFolder("Abimees", 5) && g.addRawFile("Abimees", "vide.jpg", "") &&
               g.addRawFile("Abimees", "tronque.jpg", truncated) &&
               g.addRawFile("Abimees", "geante.jpg", jpegClaiming(60000, 60000)) &&
               g.addRawFile("Abimees", "geante.bmp", bmpClaiming(60000, 60000)) &&
               g.addRawFile("Abimees", "geante.gif", gifClaiming(60000, 60000)) &&
               g.addRawFile("Abimees", "dos.jpg", jpegClaiming(60000, 60000));
    }
    }
    return false;
}

// Turns every pair of the dealt board, two cards of one tag at a time, and
// tells whether the game ended as a won game does.
bool playToTheEnd(Game& g) {
    auto& w = g.window();
    QMap<QString, QList<int>> cellsByTag;
    for (int i = 0; i < 20; ++i)
        cellsByTag[w.imgCase[i]->tag].append(i);
    for (const QList<int>& cells : cellsByTag) {
        if (cells.size() % 2 != 0)
            return false;
        for (int k = 0; k < cells.size(); k += 2) {
            g.click(cells[k]);
            g.click(cells[k + 1]);
            if (w.tmrCache->isEnabled())
                w.tmrCache_Timer();
        }
    }
    return w.lblMessage->text() == kEndMessage && w.chkStart->text() == QStringLiteral("Rejouer");
}

// Every face of the dealt board is a picture of at most the size it is decoded at.
bool facesAreSmallPictures(Game& g) {
    const QSize most = decks::cardPictureSize() * 2;
    for (int i = 0; i < 20; ++i) {
        const QPixmap& face = g.window().state().aFaces[i];
        if (face.isNull() || face.width() > most.width() || face.height() > most.height())
            return false;
    }
    return true;
}

QStringList offeredDecks(Game& g) {
    QStringList names;
    for (int i = 0; i < g.window().lstDossiers->lineCount(); ++i)
        names << decks::NameFromGameListLine(g.window().lstDossiers->lineText(i));
    return names;
}

} // namespace

Q_DECLARE_METATYPE(Hostile)

class TestHostileFolders : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        platform::Timer::setManualMode(true);
        platform::installFontSubstitutions();
        // As the program does at start-up.
        platform::limitPictureMemory();
    }

    void startsAndPlays_data() {
        QTest::addColumn<Hostile>("kind");
        QTest::addColumn<QStringList>("playable");
        QTest::addColumn<QStringList>("notOffered");

        QTest::newRow("links to the folder itself and to its parent")
            << Hostile::LinkToParent << QStringList{"Jouable"} << QStringList{"Boucle"};
        QTest::newRow("links that point at each other")
            << Hostile::LinkLoop << QStringList{"Jouable"} << QStringList{"Cercle1", "Cercle2"};
        QTest::newRow("dangling links")
            << Hostile::DanglingLinks << QStringList{"Jouable"} << QStringList{"Perdu"};
        QTest::newRow("FIFOs and a device named like pictures")
            << Hostile::Fifos << QStringList{"Jouable", "Paires"} << QStringList{};
        QTest::newRow("names that are not UTF-8")
            << Hostile::NonUtf8Names << QStringList{"Jouable", "Octets"}
            << QStringList{QStringLiteral("Dossier\uFFFD")};
        QTest::newRow("names with newlines")
            << Hostile::NewlineNames << QStringList{"Jouable", "Deux\nlignes"} << QStringList{};
        QTest::newRow("names of 255 bytes")
            << Hostile::LongNames
            << QStringList{"Jouable", QString(255, QLatin1Char('L')),
                           QString(127, QChar(0xE9)) + QLatin1Char('x')}
            << QStringList{};
        QTest::newRow("empty, truncated and giant pictures")
            << Hostile::DamagedPictures << QStringList{"Jouable", "Abimees"} << QStringList{};
    }

    void startsAndPlays() {
        QFETCH(Hostile, kind);
        QFETCH(QStringList, playable);
        QFETCH(QStringList, notOffered);

        Game g;
        // Names Qt cannot spell are removed by their bytes.
        const auto removeAll = qScopeGuard([&g] { removeTree(g.programDir()); });
        QVERIFY(g.addPlainFolder("Jouable"));
        QVERIFY(makeHostile(g, kind));
        g.load();

        const QStringList offered = offeredDecks(g);
        for (const QString& deck : notOffered)
            QVERIFY2(!offered.contains(deck), qPrintable(deck));
        for (const QString& deck : playable) {
            QVERIFY2(offered.contains(deck), qPrintable(offered.join(" | ")));
            QVERIFY2(g.deal(deck), qPrintable(deck));
            QVERIFY(facesAreSmallPictures(g));
            QVERIFY2(playToTheEnd(g), qPrintable(deck));
        }
    }

    // A picture header may claim any size: the picture is refused or decoded
    // small, never allocated at the size it claims.
    void giantHeadersDecodeSmallOrNot_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("JPEG 60000 x 60000") << jpegClaiming(60000, 60000);
        QTest::newRow("JPEG 60000 x 8") << jpegClaiming(60000, 8);
        QTest::newRow("BMP 60000 x 60000") << bmpClaiming(60000, 60000);
        QTest::newRow("BMP 30000 x 1") << bmpClaiming(30000, 1);
        QTest::newRow("GIF 60000 x 60000") << gifClaiming(60000, 60000);
    }

    void giantHeadersDecodeSmallOrNot() {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("geante.jpg");
        QVERIFY(fixture::writeBytes(path, bytes));
        const QImage image = platform::loadImage(path, decks::cardPictureSize());
        if (!image.isNull())
            QVERIFY2(image.width() <= 222 && image.height() <= 222,
                     qPrintable(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height())));
        const QPixmap face = decks::LoadFacePicture(path);
        QVERIFY(!face.isNull());
        QVERIFY(face.width() <= 222 && face.height() <= 222);
    }

    void fifoIsNeverOpened() {
        QTemporaryDir dir;
        const QString path = dir.filePath("tuyau.jpg");
        QVERIFY(makeFifo(path));
        // Opening it would wait here for ever.
        QVERIFY(platform::loadImage(path).isNull());
        QVERIFY(!decks::LoadFacePicture(path).isNull());
        const QList<QImage> decoded = fixture::DecodeInBackground({path});
        QCOMPARE(decoded.size(), 1);
        QVERIFY(decoded.first().isNull());
    }

    // Folders and pictures that cannot be read, and a program folder that
    // cannot be written. Root reads them all unless its override is lowered.
    void unreadableFoldersAndPictures() {
        Game g;
        QVERIFY(g.addPlainFolder("Jouable"));
        QVERIFY(g.addPlainFolder("Ferme"));
        QVERIFY(g.addPlainFolder("Illisible"));
        const QString dir = g.programDir();
        PermissionsApply permissions;
        if (!permissions.applies())
            QSKIP("permission bits cannot be made to apply to this process");
        QVERIFY(QFile::setPermissions(dir + "/Ferme", {}));
        QVERIFY(QFile::setPermissions(dir + "/Illisible/image03.bmp", {}));
        QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
        const auto restore = qScopeGuard([&] {
            QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(dir + "/Ferme",
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        QVERIFY(QDir(dir + "/Ferme").entryList(QDir::Files).isEmpty());

        g.load();
        const QStringList offered = offeredDecks(g);
        QVERIFY(!offered.contains("Ferme"));
        for (const QString& deck : {QStringLiteral("Jouable"), QStringLiteral("Illisible")}) {
            QVERIFY2(offered.contains(deck), qPrintable(offered.join(" | ")));
            QVERIFY(g.deal(deck));
            QVERIFY(facesAreSmallPictures(g));
            QVERIFY(playToTheEnd(g));
        }
        // Nothing was made in the read-only program folder.
        QVERIFY(!QFileInfo::exists(dir + "/Cartapareil.ini"));
    }

    // Whatever lies where the settings file should be, the game starts and plays,
    // and start-up and play leave it exactly as they found it.
    void settingsFileIsLeftAlone_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("themes written by the editor") << "themes";
        QTest::newRow("random bytes") << "random";
        QTest::newRow("50 MB") << "huge";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("unreadable") << "unreadable";
    }

    void settingsFileIsLeftAlone() {
        QFETCH(QString, kind);
        Game g;
        QVERIFY(g.addPlainFolder("Jouable"));
        const QString ini = g.programDir() + "/Cartapareil.ini";
        const QByteArray themes = QByteArray("[Th\xe8mes]\r\n"
                                             "Chiffres=Arial;GI;50;0,0,0/255,0,0;[1-20];\r\n"
                                             "Lettres=Arial;;40;0,0,128/0,0,0;[A-J];[a-j]\r\n");
        QByteArray bytes;
        if (kind == "themes") {
            bytes = themes;
        } else if (kind == "random") {
            QRandomGenerator random(20261213);
            bytes.resize(64 * 1024);
            for (char& byte : bytes)
                byte = char(random.bounded(256));
        } else if (kind == "huge") {
            bytes = themes;
            const QByteArray line = QByteArray("Ligne=") + QByteArray(100, 'x') + "\r\n";
            bytes.reserve(50 * 1024 * 1024 + line.size());
            while (bytes.size() < 50 * 1024 * 1024)
                bytes += line;
        }
        std::unique_ptr<PermissionsApply> permissions;
        if (kind == "folder") {
            QVERIFY(QDir().mkdir(ini));
        } else if (kind == "fifo") {
            QVERIFY(makeFifo(ini));
        } else {
            QVERIFY(fixture::writeBytes(ini, bytes));
        }
        if (kind == "unreadable") {
            permissions = std::make_unique<PermissionsApply>();
            if (!permissions->applies())
                QSKIP("permission bits cannot be made to apply to this process");
            QVERIFY(QFile::setPermissions(ini, {}));
        }
        const QDateTime modified = QFileInfo(ini).lastModified();

        g.load();
        QVERIFY(g.deal("Jouable"));
        QVERIFY(playToTheEnd(g));
        g.pressKey(Qt::Key_F9); // re-reads the decks, saves nothing
        QVERIFY(g.deal("Jouable"));
        g.unload();

        const QFileInfo after(ini);
        QCOMPARE(after.lastModified(), modified);
        if (kind == "folder") {
            QVERIFY(after.isDir());
        } else if (kind == "fifo") {
            QVERIFY(!after.isFile() && after.exists());
        } else {
            if (permissions)
                QVERIFY(QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner));
            QVERIFY(readBytes(ini) == bytes);
        }
    }
};

QTEST_MAIN(TestHostileFolders)
#include "tst_hostile_folders.moc"
