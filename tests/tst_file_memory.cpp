// What reading a file costs in memory is bounded by what the file holds, not
// by its number of lines: a settings file, a deck's settings file and a theme
// file of 4 MB, each made of blank lines, of one huge line, or of a million
// tiny keys, read by a child process whose peak resident memory is compared
// with the same child reading an empty file.

#include "support/Files.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr qsizetype kFileBytes = 4 * 1024 * 1024;
// The text of a file is held once, as 16-bit characters, with 8 bytes per
// entry or header: a file of four-byte entries costs four times its size.
// A little more is allowed for what the allocator keeps around.
constexpr double kCostPerByte = 4.5;

// The address sanitizer pads and quarantines every allocation: what the
// child then holds is the sanitizer's cost, not the reader's.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

const QByteArray kSettingsStart = "[Th\xe8mes]\r\nChiffres=Arial;GI;50;0,0,0/255,0,0;[1-20];\r\n";
const QByteArray kDeckStart = "[Jeu]\r\nImagesEtMots=1\r\n";

QByteArray filled(QByteArray start, const QByteArray& piece) {
    start.reserve(kFileBytes);
    while (start.size() + piece.size() <= kFileBytes)
        start += piece;
    return start;
}

QByteArray oneHugeLine(QByteArray start, const QByteArray& lead) {
    start += lead;
    start += QByteArray(kFileBytes - start.size() - 2, 'x');
    start += "\r\n";
    return start;
}

struct Peak {
    long kilobytes = -1;
    long found = -1;
};

Peak readInChild(const QString& mode, const QString& path) {
    QProcess child;
    child.start(QStringLiteral(READ_FILE_PEAK), {mode, path});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return {};
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    return {words.value(0).toLong(), words.value(1).toLong()};
}

} // namespace

class TestFileMemory : public QObject {
    Q_OBJECT

private slots:
    void readingCostsAFewTimesTheFile_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<long>("found"); // what the reader finds: proof it read the file
        const QByteArray theme = kSettingsStart;
        QTest::newRow("settings: blank lines") << "settings" << filled(kSettingsStart, "\n") << 1L;
        QTest::newRow("settings: one huge line")
            << "settings" << oneHugeLine(kSettingsStart, ";") << 1L;
        QTest::newRow("settings: a million tiny keys")
            << "settings" << filled(kSettingsStart + "[Jeu]\r\n", "k1=\n") << 1L;
        QTest::newRow("deck: blank lines") << "deck" << filled(kDeckStart, "\n") << 1L;
        QTest::newRow("deck: one huge value")
            << "deck" << oneHugeLine(kDeckStart, "LangueDesMots=") << 1L;
        QTest::newRow("deck: a million tiny keys") << "deck" << filled(kDeckStart, "k1=\n") << 1L;
        QTest::newRow("theme file: blank lines") << "theme" << filled(theme, "\n") << 1L;
        QTest::newRow("theme file: one huge line") << "theme" << oneHugeLine(theme, ";") << 1L;
        QTest::newRow("theme file: a million tiny keys")
            << "theme" << filled(theme + "[Jeu]\r\n", "k1=\n") << 1L;
    }
    void readingCostsAFewTimesTheFile() {
        if (kAddressSanitizer)
            QSKIP("memory is measured on the real allocator, not under the address sanitizer");
        QFETCH(QString, mode);
        QFETCH(QByteArray, bytes);
        QFETCH(long, found);
        QTemporaryDir dir;
        const QString emptyPath = dir.filePath("vide/Cartapareil-jeu.ini");
        const QString fullPath = dir.filePath("plein/Cartapareil-jeu.ini");
        QVERIFY(QDir().mkpath(dir.filePath("vide")) && QDir().mkpath(dir.filePath("plein")));
        QVERIFY(writeBytes(emptyPath, QByteArray()));
        QVERIFY(writeBytes(fullPath, bytes));
        const bool deck = mode == u"deck";
        const Peak empty = readInChild(mode, deck ? dir.filePath("vide") : emptyPath);
        const Peak full = readInChild(mode, deck ? dir.filePath("plein") : fullPath);
        QVERIFY(empty.kilobytes > 0 && full.kilobytes > 0);
        QCOMPARE(full.found, found);
        const double cost = double(full.kilobytes - empty.kilobytes) * 1024 / double(bytes.size());
        qInfo("%s: %ld kB against %ld kB for an empty file: %.2f times the file's %lld bytes",
              QTest::currentDataTag(), full.kilobytes, empty.kilobytes, cost,
              static_cast<long long>(bytes.size()));
        QVERIFY2(cost <= kCostPerByte, qPrintable(QString::number(cost)));
    }
};

QTEST_GUILESS_MAIN(TestFileMemory)
#include "tst_file_memory.moc"
