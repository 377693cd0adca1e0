/*
 * Tests the settings layer that reads and writes INI-style profile files through four routes: a
 * reply buffer of fixed room (readProfileString), edits on raw bytes (editProfileBytes,
 * writeProfileBytes), the cInifile object, and the modReadWriteINI routines that all work through
 * one shared cInifile and leave their results in module lists and counts. Each test function, and
 * each data row, gets a fresh temporary folder from init, and m_path names a file there that does
 * not exist until written. Most rows write exact bytes, run one operation and compare exact bytes
 * back, so line ends, spacing and untouched lines are checked along with values. The failure tests
 * change process limits or folder permissions and put them back before any check can return early.
 */
#include "settings/AnsiText.h"
#include "settings/ProfileFile.h"
#include "settings/cInifile.h"
#include "settings/modReadWriteINI.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace modReadWriteINI;

namespace {

// Gives an empty array for a file that cannot be opened, so tests that must tell a missing file
// from an empty one also check QFile::exists.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Replaces the whole file with exactly these bytes, so rows can set up LF or CR LF line ends, code
// page bytes and embedded NULs as they need; the checks inside record a failure against the
// calling test.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A single NUL, the character that ends each name in the lists the profile routines return.
QString nul() {
    return QString(QChar(0));
}

// The names joined as a profile list: each followed by a NUL.
QString nulList(const QStringList& names) {
    // Example: {"a", "b"} gives a, NUL, b, NUL, four characters; an empty list gives an empty
    // string, which is what INISection returns for a section with no keys.
    QString list;
    for (const QString& name : names)
        list += name + nul();
    return list;
}

// The operation a writeRules row performs, kept in the data table as an int and switched on in
// writeRules.
enum Op { Set, RemoveKey, RemoveSection };

// A theme value as the editor writes it, about 120 characters.
QString themeValue(int i) {
    // The size field is 6 + i % 75, so it runs from 6 to 80 and wraps (i = 80 gives 11);
    // neighbouring themes differ, so a value paired with the wrong name shows in a comparison.
    return QStringLiteral("Comic Sans MS;GI;%1;0,0,128/255,0,0;chat,chien,éléphant,[1-20],"
                          "zèbre,ours,loup,renard,hibou;un,deux,trois,[4-12]")
        .arg(6 + i % 75);
}

} // namespace

// QtTest runs each private slot as a test; init and cleanup wrap every test and every data row,
// and a slot named with _data feeds rows to the slot of the same name without it.
class tst_Settings : public QObject {
    Q_OBJECT

private:
    // Belongs to the current test only: made in init and deleted in cleanup, which removes the
    // folder with every file the test left in it.
    QTemporaryDir* m_dir = nullptr;
    // The target file inside that folder; it is absent until a test writes it, which the
    // missing-file tests rely on.
    QString m_path;

private slots:
    void init() {
        // A new folder per test and per row, so a file a failed row leaves behind never becomes
        // the starting state of the next.
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(QStringLiteral("Cartapareil.ini"));
    }
    void cleanup() {
        delete m_dir;
        m_dir = nullptr;
    }

    // ----- Reading values ---------------------------------------------------

    void readValue_data() {
        // Each row gives the raw file bytes and the name pair to ask for; an empty expected string
        // stands for not found, since ReadIniValue returns empty then.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        QTest::newRow("plain") << QByteArray("[S]\r\nk=v\r\n") << "S"
                               << "k"
                               << "v";
        QTest::newRow("blanks at both ends trimmed") << QByteArray("[S]\r\nk=  v w \t\r\n") << "S"
                                                     << "k"
                                                     << "v w";
        QTest::newRow("names ignore case") << QByteArray("[Sect]\r\nMyKey=v\r\n") << "SECT"
                                           << "mykey"
                                           << "v";
        QTest::newRow("LF line ends") << QByteArray("[S]\nk=v\nj=w\n") << "S"
                                      << "j"
                                      << "w";
        QTest::newRow("no line end at the end") << QByteArray("[S]\r\nk=v") << "S"
                                                << "k"
                                                << "v";
        QTest::newRow("value keeps later =") << QByteArray("[S]\r\nk=a=b\r\n") << "S"
                                             << "k"
                                             << "a=b";
        QTest::newRow("theme value is plain text")
            << QByteArray("[S]\r\nk=Arial;GI;50;0,0,0/255,0,0;[1-20];\r\n") << "S"
            << "k"
            << "Arial;GI;50;0,0,0/255,0,0;[1-20];";
        QTest::newRow("blanks around names") << QByteArray("  [ S ]  \r\n  k  = v\r\n") << "S"
                                             << "k"
                                             << "v";
        // The test pairs these single bytes with the accented characters given as section, key and
        // value, so reading decodes each file byte through the code page one byte per character,
        // not as UTF-8.
        QTest::newRow("code page bytes")
            << QByteArray("[Th\xe8mes]\r\n\xc9t\xe9=c\x9cur \x80\r\n") << QStringLiteral("Thèmes")
            << QStringLiteral("Été") << QStringLiteral("cœur €");
        QTest::newRow("accents ignore case")
            << QByteArray("[TH\xc8MES]\r\nk=v\r\n") << QStringLiteral("thèmes") << "k"
            << "v";
        // A missing key, a missing section, a key found only in another section, a line commented
        // out with ';' and an entry above the first header all read as empty.
        QTest::newRow("missing key") << QByteArray("[S]\r\nk=v\r\n") << "S"
                                     << "x"
                                     << "";
        QTest::newRow("missing section") << QByteArray("[S]\r\nk=v\r\n") << "T"
                                         << "k"
                                         << "";
        QTest::newRow("key of another section") << QByteArray("[A]\r\nk=1\r\n[B]\r\nj=2\r\n") << "B"
                                                << "k"
                                                << "";
        QTest::newRow("commented entry") << QByteArray("[S]\r\n;k=v\r\n") << "S"
                                         << ";k"
                                         << "";
        QTest::newRow("entry before any section") << QByteArray("k=v\r\n[S]\r\n") << "S"
                                                  << "k"
                                                  << "";
        // With two entries that differ only in case, the first one in the file wins.
        QTest::newRow("first of two entries") << QByteArray("[S]\r\nk=1\r\nK=2\r\n") << "S"
                                              << "k"
                                              << "1";
        // Every header matching the name, ignoring case, opens the same section, so b in the later
        // [s] block is found for S even with [T] between.
        QTest::newRow("sections of one name read as one")
            << QByteArray("[S]\r\na=1\r\n[T]\r\n[s]\r\nb=2\r\n") << "S"
            << "b"
            << "2";
        QTest::newRow("empty value") << QByteArray("[S]\r\nk=\r\n") << "S"
                                     << "k"
                                     << "";
        // Long values come back whole, at and across the lengths where a
        // first read of 255 characters and the larger ones after it fill up.
        for (int length : {254, 255, 300, 509, 510, 4000}) {
            QTest::addRow("%d characters whole", length)
                << QByteArray("[S]\r\nk=" + QByteArray(length, 'x') + "\r\n") << "S"
                << "k" << QString(length, 'x');
        }
        // Blanks around a long value are trimmed as for a short one: the three leading spaces and
        // the one trailing are dropped from the 255 z characters.
        QTest::newRow("long value without its blanks")
            << QByteArray("[S]\r\nk=   " + QByteArray(255, 'z') + " \r\n") << "S"
            << "k" << QString(255, 'z');
    }
    void readValue() {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // The bytes are written fresh for each row into that row's own folder.
        writeBytes(m_path, file);
        QCOMPARE(ReadIniValue(m_path, section, key), expected);
    }

    // None of the three read routines may create the file, and the module counts and lists come
    // back zero and empty rather than keeping what an earlier test left in them.
    void missingFileReadsEmpty() {
        QCOMPARE(ReadIniValue(m_path, QStringLiteral("Thèmes"), QStringLiteral("k")), QString());
        ListIniKeys(m_path, QStringLiteral("Thèmes"));
        QCOMPARE(lIniKeyCount, 0);
        QVERIFY(sIniKeys.isEmpty());
        ListIniSections(m_path);
        QCOMPARE(lIniSectionCount, 0);
        QVERIFY(sIniSections.isEmpty());
        QVERIFY(!QFile::exists(m_path));
    }

    // The default comes back only when the key is missing; a 300-character default comes back
    // whole, and once the key exists its value wins over the default.
    void defaultForMissingKey() {
        writeBytes(m_path, "[S]\r\nk=v\r\n");
        cInifile ini;
        ini.setPath(m_path);
        ini.setSection(QStringLiteral("S"));
        ini.setKey(QStringLiteral("absent"));
        ini.setDefault(QStringLiteral("dflt"));
        QCOMPARE(ini.Value(), QStringLiteral("dflt"));
        ini.setDefault(QString(300, 'd'));
        QCOMPARE(ini.Value(), QString(300, 'd'));
        ini.setKey(QStringLiteral("k"));
        QCOMPARE(ini.Value(), QStringLiteral("v"));
    }

    // A new object reports no success and code 0, so the Success() checks elsewhere pass only
    // because an operation set them.
    void newObjectIsEmpty() {
        cInifile ini;
        QCOMPARE(ini.LastReturnCode(), 0);
        QVERIFY(!ini.Success());
        QVERIFY(ini.Path().isEmpty() && ini.Section().isEmpty() && ini.Key().isEmpty() &&
                ini.Default().isEmpty());
    }

    // ----- Name lists ---------------------------------------------------------

    void listKeys_data() {
        // Rows check that keys come in file order, that comment, blank and equals-less lines are
        // skipped, that an empty name before '=' still counts, and that names differing only in
        // case are listed once.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("file order, not sorted")
            << QByteArray("[S]\r\nzebre=1\r\nAne=2\r\nmouton=3\r\n") << "S"
            << QStringList{"zebre", "Ane", "mouton"};
        QTest::newRow("odd lines are no keys")
            << QByteArray("[S]\r\n; comment\r\n\r\nno equals sign\r\nk=v\r\n") << "S"
            << QStringList{"k"};
        QTest::newRow("empty name kept")
            << QByteArray("[S]\r\n=x\r\nb=2\r\n") << "S" << QStringList{"", "b"};
        QTest::newRow("only its own section")
            << QByteArray("[A]\r\na=1\r\n[B]\r\nb=1\r\n[C]\r\nc=1\r\n") << "b" << QStringList{"b"};
        QTest::newRow("names differing in case listed once")
            << QByteArray("[S]\r\nk=1\r\nK=2\r\n") << "S" << QStringList{"k"};
        QTest::newRow("section without keys")
            << QByteArray("[S]\r\n[T]\r\nk=1\r\n") << "S" << QStringList{};
        QTest::newRow("missing section") << QByteArray("[S]\r\nk=1\r\n") << "T" << QStringList{};
    }
    void listKeys() {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QStringList, expected);
        writeBytes(m_path, file);
        // ListIniKeys leaves its result in the module's sIniKeys and lIniKeyCount rather than
        // returning it.
        ListIniKeys(m_path, section);
        QCOMPARE(sIniKeys, expected);
        QCOMPARE(lIniKeyCount, expected.size());

        cInifile ini;
        ini.setPath(m_path);
        ini.setSection(section);
        // The same list through cInifile: INISection joins the names with a NUL after each, so an
        // empty section reads as an empty string.
        QCOMPARE(ini.INISection(), nulList(expected));
    }

    void emptySectionNames() {
        // The file holds a header with an empty name, an entry with an empty key and a section
        // with no keys, so the raw list and the enumerating routines can be compared on them.
        writeBytes(m_path, "[]\r\n[A]\r\n=1\r\nb=2\r\n[B]\r\n");
        cInifile ini;
        ini.setPath(m_path);
        // The raw list keeps the empty section name, first, in file order.
        QCOMPARE(ini.Sections(), nulList({"", "A", "B"}));

        // Seeded with a stale entry and a count of -1 to show the enumerators replace both rather
        // than add to them.
        QStringList sections{"stale"};
        qint32 lCount = -1;
        ini.EnumerateAllSections(sections, lCount);
        // Enumeration drops the empty section name that Sections() kept: three raw names give two.
        QCOMPARE(sections, (QStringList{"A", "B"}));
        QCOMPARE(lCount, 2);

        QStringList keys{"stale"};
        ini.setSection(QStringLiteral("A"));
        ini.EnumerateCurrentSection(keys, lCount);
        // Within a section the empty key name is kept, unlike the empty section name.
        QCOMPARE(keys, (QStringList{"", "b"}));
        QCOMPARE(lCount, 2);

        ListIniSections(m_path);
        // The module routine applies the same rule as EnumerateAllSections and skips the empty
        // section name.
        QCOMPARE(sIniSections, (QStringList{"A", "B"}));
        QCOMPARE(lIniSectionCount, 2);
    }

    // A list read with 8192 characters of room: names of the given lengths,
    // each followed by a NUL, then the final NUL. The class asks again with
    // more room when a list fills its buffer, so it lists every name.
    void nameListCapacity_data() {
        // Each name takes its length plus one NUL, so 80 names of 99 take 8000. Adding 190 gives
        // 8191 and the closing NUL fills 8192 exactly; adding 191 gives 8192 with no room for the
        // closing NUL, so the reply is cut to 8190 characters of text followed by two NULs.
        QTest::addColumn<bool>("sections");
        QTest::addColumn<QList<int>>("lengths");
        QTest::addColumn<int>("expectedCount");

        const QList<int> eighty(80, 99);
        QTest::newRow("fits with its final NUL") << false << (eighty + QList<int>{190}) << 8191;
        QTest::newRow("one character over: last name dropped")
            << false << (eighty + QList<int>{191}) << 8190;
        // 8000 + 100 + 100 = 8200 is over, and the cut at 8190 falls 90 characters into the last
        // name.
        QTest::newRow("last name cut in its middle")
            << false << (eighty + QList<int>{99, 99}) << 8190;
        // 91 names of 90 take 91 each; 90 × 91 = 8190, so the cut lands exactly after the
        // ninetieth name's NUL.
        QTest::newRow("cut on a name boundary") << false << QList<int>(91, 90) << 8190;
        QTest::newRow("sections: fits") << true << (eighty + QList<int>{190}) << 8191;
        QTest::newRow("sections: last name dropped") << true << (eighty + QList<int>{191}) << 8190;
        // 3000 names of 12 take 13 each, 39000 in all, far past one buffer; 630 × 13 = 8190, again
        // a cut on a name boundary.
        QTest::newRow("3,000 names") << false << QList<int>(3000, 12) << 8190;
        QTest::newRow("sections: 3,000 names") << true << QList<int>(3000, 12) << 8190;
    }
    void nameListCapacity() {
        QFETCH(bool, sections);
        QFETCH(QList<int>, lengths);
        QFETCH(int, expectedCount);

        QStringList names;
        // Without an [S] header the names are written as section headers, and the list asked for
        // is the list of sections.
        QByteArray file = sections ? QByteArray() : QByteArray("[S]\r\n");
        for (int i = 0; i < lengths.size(); ++i) {
            // Each name is n, the index in four digits, then x up to the row's length; index 7 at
            // length 12 gives n0007xxxxxxx, so names are distinct and exactly as long as the row
            // says.
            const QString name = QStringLiteral("n%1")
                                     .arg(i, 4, 10, QChar('0'))
                                     .leftJustified(lengths[i], QChar('x'));
            names.append(name);
            file += sections ? "[" + name.toLatin1() + "]\r\n" : name.toLatin1() + "=v\r\n";
        }
        writeBytes(m_path, file);

        // No section asks for the section list, a section with no key asks for its key list; the
        // last argument is the room in characters.
        const settings::ProfileReply reply = settings::readProfileString(
            m_path, sections ? std::nullopt : std::optional<QString>(QStringLiteral("S")),
            std::nullopt, QString(), 8192);
        // count is the number of text characters before the closing NUL or NULs.
        QCOMPARE(reply.count, expectedCount);
        QVERIFY(reply.buffer.size() <= 8192);
        const QString all = nulList(names);
        // text() is compared with the head of the full list, so a cut name shows as its first
        // characters.
        QCOMPARE(reply.text(), all.left(expectedCount));
        if (expectedCount == 8190) {
            // Cut: two NULs close the buffer.
            QCOMPARE(reply.buffer.size(), 8192);
            QCOMPARE(reply.buffer.right(2), nul() + nul());
        } else {
            // Nothing cut: the buffer is the whole list plus one closing NUL, 8191 + 1 = 8192 for
            // the fitting rows.
            QCOMPARE(reply.buffer, all + nul());
        }

        // Unlike the single reply above, the class result must hold every name, the cut rows
        // included.
        cInifile ini;
        ini.setPath(m_path);
        ini.setSection(QStringLiteral("S"));
        QStringList listed;
        qint32 lCount = 0;
        if (sections)
            ini.EnumerateAllSections(listed, lCount);
        else
            ini.EnumerateCurrentSection(listed, lCount);
        QCOMPARE(lCount, names.size());
        QCOMPARE(listed, names);
    }

    // A section read in one go gives what listing its keys and reading each
    // listed key whole gives, odd names included.
    void readSection_data() {
        // Each row gives file bytes and a section; expected is what a one-go read gives, as name
        // and value pairs flattened.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("expected"); // name, value, name, value...

        // The 4000-character value checks that a one-go read is not cut where a single reply would
        // be, and m= 3 checks that the value is trimmed.
        QTest::newRow("file order, whole values")
            << QByteArray("[S]\r\nz=1\r\nA=" + QByteArray(4000, 'a') + "\r\nm= 3 \r\n") << "S"
            << QStringList{"z", "1", "A", QString(4000, 'a'), "m", "3"};
        QTest::newRow("first of names differing in case")
            << QByteArray("[S]\r\nk=1\r\nK=2\r\n") << "S" << QStringList{"k", "1"};
        // Asking for s gathers the [S] and [s] blocks, skips the commented and equals-less lines
        // and keeps the empty key name.
        QTest::newRow("sections of one name, odd lines left out")
            << QByteArray("[S]\r\na=1\r\n;b=2\r\nrien\r\n[T]\r\nc=3\r\n[s]\r\n=4\r\n") << "s"
            << QStringList{"a", "1", "", "4"};
        // The explicit length 17 keeps the NUL inside the key name. Listing splits it into a and
        // b; a then reads as missing and b reads as the later b=2, and the one-go read must give
        // the same six strings.
        QTest::newRow("name holding a NUL read as its pieces")
            << QByteArray("[S]\r\na\0b=1\r\nb=2\r\n", 17) << "S"
            << QStringList{"a", "", "b", "2", "b", "2"};
        QTest::newRow("code page bytes") << QByteArray("[Th\xe8mes]\r\n\xc9t\xe9=c\x9cur\r\n")
                                         << QStringLiteral("thèmes") << QStringList{"Été", "cœur"};
        QTest::newRow("missing section") << QByteArray("[S]\r\nk=1\r\n") << "T" << QStringList{};
    }
    void readSection() {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QStringList, expected);
        writeBytes(m_path, file);

        // ReadIniSection returns name and value pairs and, as checked next, also leaves the names
        // in sIniKeys and their count in lIniKeyCount.
        QStringList got;
        for (const auto& [key, value] : ReadIniSection(m_path, section))
            got << key << value;
        QCOMPARE(got, expected);
        QStringList names;
        // The even positions of expected hold the names.
        for (qsizetype i = 0; i < expected.size(); i += 2)
            names << expected[i];
        QCOMPARE(sIniKeys, names);
        QCOMPARE(lIniKeyCount, names.size());

        // The same as the key list and one read per listed key.
        QStringList oneByOne;
        // The one-by-one path starts from a fresh ListIniKeys, so it does not depend on the lists
        // ReadIniSection just set.
        ListIniKeys(m_path, section);
        for (const QString& key : sIniKeys)
            oneByOne << key << ReadIniValue(m_path, section, key);
        QCOMPARE(oneByOne, expected);
    }

    // A 300-character value asked for with 255 characters of room gives 254 characters of text and
    // the NUL closing the buffer, never more than the room.
    void valueReplyCapacity() {
        writeBytes(m_path, "[S]\r\nk=" + QByteArray(300, 'x') + "\r\n");
        const settings::ProfileReply reply = settings::readProfileString(
            m_path, QStringLiteral("S"), QStringLiteral("k"), QString(), 255);
        QCOMPARE(reply.count, 254);
        QCOMPARE(reply.buffer.size(), 255);
        QCOMPARE(reply.buffer.back(), QChar(0));
    }

    // ----- Writing -----------------------------------------------------------

    void writeRules_data() {
        // Each row is a file before, one operation on one name pair, and the exact bytes after; a
        // null before means no file is written first.
        QTest::addColumn<QByteArray>("before"); // a null array: no file
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after"); // a null array: still no file

        QTest::newRow("missing file created") << QByteArray() << int(Set) << "S"
                                              << "k"
                                              << "v" << QByteArray("[S]\r\nk=v\r\n");
        // Lookup ignores case on section and key, but the line keeps the name as the file spelt
        // it; only the text after '=' changes.
        QTest::newRow("existing key keeps its name and line")
            << QByteArray("[S]\r\nMyKey=old\r\nz=1\r\n") << int(Set) << "s"
            << "MYKEY"
            << "new" << QByteArray("[S]\r\nMyKey=new\r\nz=1\r\n");
        // Everything up to and including '=' stays as it was, blanks included; the new value
        // follows '=' directly.
        QTest::newRow("existing key keeps its spacing")
            << QByteArray("[S]\r\n  k = old\r\n") << int(Set) << "S"
            << "k"
            << "new" << QByteArray("[S]\r\n  k =new\r\n");
        // A new key goes right after the section's last entry, ahead of the blank line before [B].
        QTest::newRow("new key at the end of its section")
            << QByteArray("[A]\r\na=1\r\n\r\n[B]\r\nb=2\r\n") << int(Set) << "A"
            << "c"
            << "3" << QByteArray("[A]\r\na=1\r\nc=3\r\n\r\n[B]\r\nb=2\r\n");
        QTest::newRow("new key in the last section")
            << QByteArray("[A]\r\na=1\r\n") << int(Set) << "A"
            << "b"
            << "2" << QByteArray("[A]\r\na=1\r\nb=2\r\n");
        QTest::newRow("new key in an empty section")
            << QByteArray("[A]\r\n[B]\r\n") << int(Set) << "A"
            << "a"
            << "1" << QByteArray("[A]\r\na=1\r\n[B]\r\n");
        QTest::newRow("new section at the end of the file")
            << QByteArray("[A]\r\na=1\r\n") << int(Set) << "B"
            << "b"
            << "2" << QByteArray("[A]\r\na=1\r\n[B]\r\nb=2\r\n");
        // Any change writes every line back with CR LF, including lines the change did not touch.
        QTest::newRow("LF file rewritten with CR LF") << QByteArray("[A]\na=1\n") << int(Set) << "A"
                                                      << "a"
                                                      << "2" << QByteArray("[A]\r\na=2\r\n");
        // Comments, entries above the first header and lines without '=' are copied through
        // unchanged.
        QTest::newRow("odd lines kept")
            << QByteArray("; top\r\nstray=1\r\n[A]\r\n; note\r\na=1\r\nno equals\r\n\r\n")
            << int(Set) << "A"
            << "a"
            << "2" << QByteArray("; top\r\nstray=1\r\n[A]\r\n; note\r\na=2\r\nno equals\r\n\r\n");
        // Writing the value a key already has leaves the bytes alone, so the LF line ends and the
        // missing final line end that a rewrite would change survive.
        QTest::newRow("same value leaves the file as it was")
            << QByteArray("[A]\na=1") << int(Set) << "A"
            << "a"
            << "1" << QByteArray("[A]\na=1");
        QTest::newRow("section found ignoring case, accents included")
            << QByteArray("[TH\xc8MES]\r\nx=1\r\n") << int(Set) << QStringLiteral("Thèmes") << "y"
            << "2" << QByteArray("[TH\xc8MES]\r\nx=1\r\ny=2\r\n");
        // With no file, section, key and value are written as the code page bytes the row lists,
        // one byte per character.
        QTest::newRow("code page bytes written")
            << QByteArray() << int(Set) << QStringLiteral("Thèmes") << QStringLiteral("Été")
            << QStringLiteral("cœur €") << QByteArray("[Th\xe8mes]\r\n\xc9t\xe9=c\x9cur \x80\r\n");
        // Characters the code page lacks become '?', one per character, including the one Qt holds
        // as two code units: a☃b😀c becomes a?b?c.
        QTest::newRow("character outside the code page written as ?")
            << QByteArray() << int(Set) << "S" << QStringLiteral("Δ") << QStringLiteral("a☃b😀c")
            << QByteArray("[S]\r\n?=a?b?c\r\n");
        // Value blanks are kept when writing, though reading trims them; names lose theirs, so ' S
        // ' and ' k ' are stored as S and k.
        QTest::newRow("value blanks written as given") << QByteArray() << int(Set) << "S"
                                                       << "k"
                                                       << " x " << QByteArray("[S]\r\nk= x \r\n");
        QTest::newRow("name blanks dropped") << QByteArray() << int(Set) << " S "
                                             << " k "
                                             << "v" << QByteArray("[S]\r\nk=v\r\n");

        // Deleting matches the key ignoring case: A removes a.
        QTest::newRow("delete key") << QByteArray("[A]\r\na=1\r\nb=2\r\n") << int(RemoveKey) << "A"
                                    << "A"
                                    << "" << QByteArray("[A]\r\nb=2\r\n");
        // Every entry of that name in the section goes, not just the first.
        QTest::newRow("delete key with its duplicates")
            << QByteArray("[A]\r\na=1\r\nb=2\r\nA=3\r\n") << int(RemoveKey) << "A"
            << "a"
            << "" << QByteArray("[A]\r\nb=2\r\n");
        QTest::newRow("delete missing key changes nothing")
            << QByteArray("[A]\na=1\n[B]\nx=1\n") << int(RemoveKey) << "A"
            << "x"
            << "" << QByteArray("[A]\na=1\n[B]\nx=1\n");
        // Deleting from a missing file reports success but creates no file, as the null after
        // array shows.
        QTest::newRow("delete key of missing file creates nothing")
            << QByteArray() << int(RemoveKey) << "A"
            << "a"
            << "" << QByteArray();
        // The header, its keys and its comment line all go, matched by a lowercase name.
        QTest::newRow("delete section with header and keys")
            << QByteArray("[A]\r\na=1\r\n; c\r\nb=2\r\n[B]\r\nb=2\r\n") << int(RemoveSection) << "a"
            << ""
            << "" << QByteArray("[B]\r\nb=2\r\n");
        QTest::newRow("delete last section")
            << QByteArray("; top\r\n[A]\r\na=1\r\n[B]\r\nb=2\r\n") << int(RemoveSection) << "B"
            << ""
            << "" << QByteArray("; top\r\n[A]\r\na=1\r\n");
        // Both blocks headed [A] are removed together.
        QTest::newRow("delete section with its duplicates")
            << QByteArray("[A]\r\na=1\r\n[B]\r\nb=2\r\n[A]\r\nc=3\r\n") << int(RemoveSection) << "A"
            << ""
            << "" << QByteArray("[B]\r\nb=2\r\n");
        QTest::newRow("delete missing section changes nothing")
            << QByteArray("[A]\na=1\n") << int(RemoveSection) << "B"
            << ""
            << "" << QByteArray("[A]\na=1\n");
    }
    void writeRules() {
        QFETCH(QByteArray, before);
        QFETCH(int, op);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);

        // A null before array means the operation starts with no file at all.
        if (!before.isNull())
            writeBytes(m_path, before);
        cInifile ini;
        ini.setPath(m_path);
        ini.setSection(section);
        ini.setKey(key);
        switch (op) {
        case Set:
            ini.setValue(value);
            break;
        case RemoveKey:
            ini.DeleteKey();
            break;
        case RemoveSection:
            ini.DeleteSection();
            break;
        }
        // Every row, the no-change ones included, reports success with a non-zero return code.
        QVERIFY(ini.Success());
        QVERIFY(ini.LastReturnCode() != 0);
        // Existence is checked apart from the bytes, since readBytes gives an empty array for a
        // missing file.
        QCOMPARE(QFile::exists(m_path), !after.isNull());
        QCOMPARE(readBytes(m_path), after);
    }

    // Writing Δ stores '?', and the lookup name is converted the same way, so both Δ and ? find
    // the entry.
    void charactersOutsideCodePageMatchAsQuestionMark() {
        WriteIniValue(m_path, QStringLiteral("S"), QStringLiteral("Δ"), QStringLiteral("1"));
        QCOMPARE(ReadIniValue(m_path, QStringLiteral("S"), QStringLiteral("Δ")),
                 QStringLiteral("1"));
        QCOMPARE(ReadIniValue(m_path, QStringLiteral("S"), QStringLiteral("?")),
                 QStringLiteral("1"));
        // toAnsi keeps characters the code page has and turns each of the rest into '?'.
        QCOMPARE(settings::toAnsi(QStringLiteral("é€Δ")), QStringLiteral("é€?"));
        // One after the other, each text converts on its own: a character the
        // code page lacks leaves nothing behind for the next conversion.
        for (int round = 0; round < 2; ++round) {
            // The replacement character U+FFFD is itself outside the code page and becomes '?',
            // with the backslash and a after it kept.
            QCOMPARE(settings::toAnsi(QStringLiteral("\uFFFD\\a")), QStringLiteral("?\\a"));
            QCOMPARE(settings::encodeAnsi(QStringLiteral("Δ\\a")), QByteArray("?\\a"));
            QCOMPARE(settings::toAnsi(QStringLiteral("è\\a")), QStringLiteral("è\\a"));
            QCOMPARE(settings::encodeAnsi(QStringLiteral("è\\a")), QByteArray("\xe8\\a"));
            QCOMPARE(settings::decodeAnsi(QByteArray("\xe8\x80")), QStringLiteral("è€"));
        }
    }

    void nulsRemovedBeforeWrite_data() {
        // Rows put NULs inside, at both ends and alone; what is stored is the text with every NUL
        // taken out, so only NULs store an empty value.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("inside") << QString("ab" + nul() + "cd") << QByteArray("abcd");
        QTest::newRow("at both ends") << QString(nul() + "ab" + nul()) << QByteArray("ab");
        QTest::newRow("only NULs") << QString(nul() + nul() + nul()) << QByteArray("");
    }
    void nulsRemovedBeforeWrite() {
        QFETCH(QString, value);
        QFETCH(QByteArray, stored);
        WriteIniValue(m_path, QStringLiteral("S"), QStringLiteral("k"), value);
        QVERIFY(oIniFile().Success());
        // The file holds only the stripped value, and reading and listing agree with it.
        QCOMPARE(readBytes(m_path), QByteArray("[S]\r\nk=" + stored + "\r\n"));
        QCOMPARE(ReadIniValue(m_path, QStringLiteral("S"), QStringLiteral("k")),
                 QString::fromLatin1(stored));
        ListIniKeys(m_path, QStringLiteral("S"));
        QCOMPARE(sIniKeys, QStringList{"k"});
    }

    // Setting INISection removes the whole section and writes none of the text given, so reading
    // it afterwards gives an empty string while section B stays.
    void writingINISectionRemovesIt() {
        writeBytes(m_path, "[A]\r\na=1\r\nb=2\r\n[B]\r\nc=3\r\n");
        cInifile ini;
        ini.setPath(m_path);
        ini.setSection(QStringLiteral("A"));
        QCOMPARE(ini.INISection(), nulList({"a", "b"}));
        ini.setINISection(QStringLiteral("x=1"));
        QVERIFY(ini.Success());
        QCOMPARE(readBytes(m_path), QByteArray("[B]\r\nc=3\r\n"));
        QCOMPARE(ini.INISection(), QString());
    }

    // Each row would, if written, put into the file a line that reads back as
    // a section or key that was never written as such (or lose the key).
    void unsafeWritesRefused_data() {
        // Rows cover '=' and line breaks in keys, keys that begin with '[' or ';' after any
        // blanks, empty or blank keys, a NUL in a key, ']' or line breaks in section names, and
        // line breaks in values.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");

        QTest::newRow("key with =") << "S"
                                    << "a=b"
                                    << "v";
        QTest::newRow("key with CR") << "S"
                                     << "a\rb"
                                     << "v";
        QTest::newRow("key with LF") << "S"
                                     << "a\nb"
                                     << "v";
        QTest::newRow("key with CR LF and a header") << "S"
                                                     << "a\r\n[Evil]\r\nk"
                                                     << "v";
        QTest::newRow("key starting with [") << "S"
                                             << "[Evil]"
                                             << "v";
        QTest::newRow("key starting with [ after blanks") << "S"
                                                          << "  [Evil"
                                                          << "v";
        QTest::newRow("key starting with ;") << "S"
                                             << ";k"
                                             << "v";
        QTest::newRow("empty key") << "S"
                                   << ""
                                   << "v";
        QTest::newRow("key of blanks") << "S"
                                       << "  \t"
                                       << "v";
        QTest::newRow("key with NUL") << "S" << QString("a" + nul() + "b") << "v";
        QTest::newRow("section with ]") << "A]x"
                                        << "k"
                                        << "v";
        QTest::newRow("section with CR") << "A\rB"
                                         << "k"
                                         << "v";
        QTest::newRow("section with LF and a header") << "A\n[B"
                                                      << "k"
                                                      << "v";
        QTest::newRow("value with CR") << "S"
                                       << "k"
                                       << "a\rb";
        QTest::newRow("value with LF") << "S"
                                       << "k"
                                       << "a\nb";
        QTest::newRow("value with a header and a key") << "S"
                                                       << "k"
                                                       << "x\r\n[Evil]\r\nk=v";
    }
    void unsafeWritesRefused() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QByteArray before("[S]\r\nk=old\r\n");
        writeBytes(m_path, before);

        // A good write first leaves the shared object reporting success, so the checks below show
        // that a refused write clears it.
        WriteIniValue(m_path, QStringLiteral("S"), QStringLiteral("ok"), QStringLiteral("1"));
        QVERIFY(oIniFile().Success());
        // Puts back the bytes the good write changed, so the refused write is compared with the
        // original file.
        writeBytes(m_path, before);

        WriteIniValue(m_path, section, key, value);
        // A refused write returns code 0 and changes no byte.
        QCOMPARE(oIniFile().LastReturnCode(), 0);
        QVERIFY(!oIniFile().Success());
        QCOMPARE(readBytes(m_path), before);

        // Nor is a missing file created for it.
        QFile::remove(m_path);
        WriteIniValue(m_path, section, key, value);
        QCOMPARE(oIniFile().LastReturnCode(), 0);
        QVERIFY(!QFile::exists(m_path));
    }

    // Characters that look special but cannot change how the file splits.
    void oddButSafeNamesRoundTrip_data() {
        // A ']' or an inner '[' or ';' in a key, a section starting with '[' or holding '=' and
        // ';', a value shaped like header and key text, and an empty section name all come back as
        // written.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("key with ]") << "S"
                                    << "a]b"
                                    << "v";
        QTest::newRow("key with [ inside") << "S"
                                           << "x[y"
                                           << "v";
        QTest::newRow("key with ; inside") << "S"
                                           << "k;"
                                           << "v";
        QTest::newRow("section starting with [") << "[A"
                                                 << "k"
                                                 << "v";
        QTest::newRow("section with = and ;") << ";A=B"
                                              << "k"
                                              << "v";
        QTest::newRow("value that looks like lines") << "S"
                                                     << "k"
                                                     << "=[x]; [y]=z";
        QTest::newRow("empty section name") << ""
                                            << "k"
                                            << "v";
    }
    void oddButSafeNamesRoundTrip() {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        // Writing another section first shows that the odd names neither absorb nor split it:
        // Other keeps exactly its key o.
        WriteIniValue(m_path, QStringLiteral("Other"), QStringLiteral("o"), QStringLiteral("1"));
        WriteIniValue(m_path, section, key, value);
        QVERIFY(oIniFile().Success());
        QCOMPARE(ReadIniValue(m_path, section, key), value);
        ListIniKeys(m_path, section);
        QCOMPARE(sIniKeys, QStringList{key});
        cInifile ini;
        ini.setPath(m_path);
        // Sections() lists the names in file order, the odd one second, the empty name included.
        QCOMPARE(ini.Sections(), nulList({"Other", section}));
        ListIniKeys(m_path, QStringLiteral("Other"));
        QCOMPARE(sIniKeys, QStringList{"o"});
    }

    // ----- Failed writes --------------------------------------------------------

    // A write cut short by the file-size limit (which binds root too): the old
    // file must come through whole and no temporary file may stay behind.
    void interruptedWriteLeavesOldFile() {
        // A small file, well under the 4096-byte limit set below; the 20000-character value is
        // what pushes the write past it.
        WriteIniValue(m_path, QStringLiteral("Thèmes"), QStringLiteral("a"), QStringLiteral("1"));
        QVERIFY(oIniFile().Success());
        const QByteArray before = readBytes(m_path);

        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Going past RLIMIT_FSIZE sends SIGXFSZ, whose default action ends the process; ignoring
        // it makes the write call fail with an error instead, which the code under test must
        // handle.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        WriteIniValue(m_path, QStringLiteral("Thèmes"), QStringLiteral("b"), QString(20000, 'x'));
        const qint32 code = oIniFile().LastReturnCode();
        // Limit and handler are restored before any check, since a failed QCOMPARE returns at once
        // and would leave them in force for the remaining tests.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QCOMPARE(code, 0);
        QCOMPARE(readBytes(m_path), before);
        // Hidden files are listed too, so any other file left beside the target, dotted or not,
        // would show.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Cartapareil.ini"});
        QCOMPARE(ReadIniValue(m_path, QStringLiteral("Thèmes"), QStringLiteral("a")),
                 QStringLiteral("1"));
    }

    // A file smaller than the write buffer, cut short in its last flush.
    void smallWriteCutShortLeavesOldFile() {
        // 8000 bytes exceed the 4096-byte limit, and the same limit then applies to
        // ReplaceIniSection, which must return false.
        WriteIniValue(m_path, QStringLiteral("Thèmes"), QStringLiteral("a"), QStringLiteral("1"));
        const QByteArray before = readBytes(m_path);
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        WriteIniValue(m_path, QStringLiteral("Thèmes"), QStringLiteral("b"), QString(8000, 'x'));
        const qint32 code = oIniFile().LastReturnCode();
        // Both failures happen under the limit before it is lifted; neither may change the file.
        const bool replaced = ReplaceIniSection(m_path, QStringLiteral("Thèmes"),
                                                {{QStringLiteral("c"), QString(8000, 'y')}});
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        QCOMPARE(code, 0);
        QVERIFY(!replaced);
        QCOMPARE(readBytes(m_path), before);
    }

    // With write permission taken from the folder while the file itself stays writable, the write
    // must fail with code 0 and leave the file as it was.
    void writeIntoReadOnlyFolderLeavesOldFile() {
        WriteIniValue(m_path, QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("1"));
        const QByteArray before = readBytes(m_path);
        QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner);
        // The probe tells whether the permission change binds this process; if a file can still be
        // made, the folder is made writable again before skipping so cleanup can remove it.
        QFile probe(m_dir->filePath(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            QFile::setPermissions(m_dir->path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("running with rights that ignore folder permissions");
        }
        WriteIniValue(m_path, QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("2"));
        const qint32 code = oIniFile().LastReturnCode();
        // Permissions come back before the checks, so a failing check cannot leave a folder
        // cleanup is unable to empty.
        QFile::setPermissions(m_dir->path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(code, 0);
        QCOMPARE(readBytes(m_path), before);
    }

    // A path that is there but cannot be read as a file is never replaced.
    void unreadableTargetIsNotReplaced() {
        // A folder bearing the file's name: writing and deleting both fail with code 0, the folder
        // stays, and reading gives empty.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Cartapareil.ini")));
        WriteIniValue(m_path, QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("1"));
        QCOMPARE(oIniFile().LastReturnCode(), 0);
        QVERIFY(QFileInfo(m_path).isDir());
        DeleteIniSection(m_path, QStringLiteral("S"));
        QCOMPARE(oIniFile().LastReturnCode(), 0);
        QVERIFY(QFileInfo(m_path).isDir());
        QCOMPARE(ReadIniValue(m_path, QStringLiteral("S"), QStringLiteral("a")), QString());
    }

    void folderThatCannotExistFails() {
        // A path below a regular file names a folder that cannot be made.
        const QString blocker = m_dir->filePath(QStringLiteral("plain-file"));
        writeBytes(blocker, "data");
        const QString path = blocker + QStringLiteral("/Cartapareil.ini");
        // A good write first, so the failure below is seen to reset Success from true.
        WriteIniValue(m_path, QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("1"));
        QVERIFY(oIniFile().Success());
        WriteIniValue(path, QStringLiteral("S"), QStringLiteral("a"), QStringLiteral("1"));
        QCOMPARE(oIniFile().LastReturnCode(), 0);
        QVERIFY(!oIniFile().Success());
        // The blocking file is not changed by the attempt.
        QCOMPARE(readBytes(blocker), QByteArray("data"));
    }

    // ----- Files as Windows writes them ------------------------------------------

    void windowsFileReadAndKeptByteForByte() {
        // Bytes with a comment line, code page letters, a blank line and a second section of high
        // bytes, all with CR LF line ends.
        const QByteArray windows("; r\xe9glages\r\n"
                                 "[Th\xe8mes]\r\n"
                                 "Chiffres=Arial;GI;50;0,0,0/255,0,0;[1-20];\r\n"
                                 "Animaux=Comic Sans MS;G;40;0,0,128/128,0,0;chat,chien,z\xe8"
                                 "bre,ours,loup,lynx,lion,puma,yak,gnou;\r\n"
                                 "\r\n"
                                 "[Autre]\r\n"
                                 "x=\x80\x81\x8d\xff\r\n");
        writeBytes(m_path, windows);

        // ListIniKeys leaves the shared object on this path and section, so setting just the key
        // is enough for Value() to read it.
        ListIniKeys(m_path, QStringLiteral("Thèmes"));
        QCOMPARE(sIniKeys, (QStringList{"Chiffres", "Animaux"}));
        QCOMPARE(lIniKeyCount, 2);
        oIniFile().setKey(sIniKeys[1]);
        QCOMPARE(oIniFile().Value(),
                 QStringLiteral("Comic Sans MS;G;40;0,0,128/128,0,0;chat,chien,zèbre,ours,loup,"
                                "lynx,lion,puma,yak,gnou;"));

        // Changing a value and putting it back gives the very same bytes.
        WriteIniValue(m_path, QStringLiteral("Thèmes"), QStringLiteral("chiffres"),
                      QStringLiteral("x"));
        // chiffres finds Chiffres ignoring case while the line keeps Chiffres, which is why
        // writing back the old value restores the exact bytes.
        QVERIFY(readBytes(m_path) != windows);
        WriteIniValue(m_path, QStringLiteral("Thèmes"), QStringLiteral("chiffres"),
                      QStringLiteral("Arial;GI;50;0,0,0/255,0,0;[1-20];"));
        QCOMPARE(readBytes(m_path), windows);
    }

    // ----- The module -----------------------------------------------------------

    void sharedObjectKeepsWhatTheLastRoutineSet() {
        // oIniFile() hands back the one object every module routine works through; its address
        // must stay the same across calls.
        cInifile* const shared = &oIniFile();
        // A section with no keys, so the two writes put B then A in file order.
        writeBytes(m_path, "[Th\xe8mes]\r\n");
        WriteIniValue(m_path, QStringLiteral("Thèmes"), QStringLiteral("B"), QStringLiteral("2"));
        WriteIniValue(m_path, QStringLiteral("Thèmes"), QStringLiteral("A"), QStringLiteral("1"));
        QCOMPARE(&oIniFile(), shared);

        // ReadIniValue clears the default before reading, so a missing key reads as empty rather
        // than as the default left here.
        oIniFile().setDefault(QStringLiteral("not empty"));
        QCOMPARE(ReadIniValue(m_path, QStringLiteral("Thèmes"), QStringLiteral("missing")),
                 QString());
        QCOMPARE(oIniFile().Default(), QString());

        ListIniKeys(m_path, QStringLiteral("Thèmes"));
        // Listing sets the shared object's path and section, so a key set afterwards reads from
        // them.
        QCOMPARE(oIniFile().Path(), m_path);
        QCOMPARE(oIniFile().Section(), QStringLiteral("Thèmes"));
        QCOMPARE(sIniKeys, (QStringList{"B", "A"}));
        QCOMPARE(lIniKeyCount, 2);
        oIniFile().setKey(sIniKeys[0]);
        QCOMPARE(oIniFile().Value(), QStringLiteral("2"));

        // The lowercase b deletes B, and the object keeps the key as passed.
        DeleteIniKey(m_path, QStringLiteral("Thèmes"), QStringLiteral("b"));
        QCOMPARE(oIniFile().Key(), QStringLiteral("b"));
        QVERIFY(oIniFile().Success());
        ListIniKeys(m_path, QStringLiteral("Thèmes"));
        QCOMPARE(sIniKeys, QStringList{"A"});

        // Section removal matches THÈMES to Thèmes, accented capital included; with it the last
        // section goes and the section list is empty.
        DeleteIniSection(m_path, QStringLiteral("THÈMES"));
        QVERIFY(oIniFile().Success());
        ListIniKeys(m_path, QStringLiteral("Thèmes"));
        QCOMPARE(lIniKeyCount, 0);
        QVERIFY(sIniKeys.isEmpty());
        ListIniSections(m_path);
        QCOMPARE(lIniSectionCount, 0);
    }

    // The 254-character value is the longest that fits a 255-character reply with its NUL; the
    // empty value and the inner blanks check what trimming leaves.
    void roundTrip_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("theme value") << "Chiffres"
                                     << "Arial;GI;50;0,0,0/255,0,0;[1-20];";
        QTest::newRow("accented text")
            << QStringLiteral("Thème d'été") << QStringLiteral("Éléphant,garçon,cœur,€,Œuvre,ÿ");
        QTest::newRow("254 characters") << "long" << QString(254, QChar(0xE9));
        QTest::newRow("empty value") << "vide"
                                     << "";
        QTest::newRow("inner blanks") << "k"
                                      << "a  ;  b";
    }
    void roundTrip() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        // Keys before and after place the tested key in the middle, so its line must not swallow
        // or shift its neighbours; sIniKeys then checks the file order.
        WriteIniValue(m_path, QStringLiteral("Thèmes"), QStringLiteral("avant"),
                      QStringLiteral("0"));
        WriteIniValue(m_path, QStringLiteral("Thèmes"), key, value);
        WriteIniValue(m_path, QStringLiteral("Thèmes"), QStringLiteral("après"),
                      QStringLiteral("9"));
        QCOMPARE(ReadIniValue(m_path, QStringLiteral("Thèmes"), key), value);
        ListIniKeys(m_path, QStringLiteral("Thèmes"));
        QCOMPARE(sIniKeys, (QStringList{"avant", key, QStringLiteral("après")}));
    }

    // The editor's save: remove the section, then write every theme in order.
    void savePatternRoundTrip() {
        // An old theme and another section exist first, so the removal must take only Thèmes and
        // the rewrite must start a new section.
        WriteIniValue(m_path, QStringLiteral("Thèmes"), QStringLiteral("ancien"),
                      QStringLiteral("x"));
        WriteIniValue(m_path, QStringLiteral("Autre"), QStringLiteral("k"), QStringLiteral("v"));
        DeleteIniSection(m_path, QStringLiteral("Thèmes"));
        QStringList names;
        for (int i = 0; i < 40; ++i) {
            // Names Thème 00 to Thème 39; two digits keep list order and numeric order the same.
            names.append(QStringLiteral("Thème %1").arg(i, 2, 10, QChar('0')));
            WriteIniValue(m_path, QStringLiteral("Thèmes"), names.last(), themeValue(i));
            QVERIFY(oIniFile().Success());
        }
        ListIniKeys(m_path, QStringLiteral("Thèmes"));
        QCOMPARE(sIniKeys, names);
        for (int i = 0; i < names.size(); ++i) {
            // Value() reads through the shared object, left on the Thèmes section by ListIniKeys.
            oIniFile().setKey(sIniKeys[i]);
            QCOMPARE(oIniFile().Value(), themeValue(i));
        }
        QCOMPARE(ReadIniValue(m_path, QStringLiteral("Autre"), QStringLiteral("k")),
                 QStringLiteral("v"));
        ListIniSections(m_path);
        // Thèmes now comes after Autre, since it was made anew at the end of the file.
        QCOMPARE(sIniSections, (QStringList{"Autre", QStringLiteral("Thèmes")}));
    }

    // ----- Numbers and window positions ----------------------------------------

    // ----- Section replaced in one write ---------------------------------------

    void replaceSectionKeepsOtherLines() {
        // The target section appears twice under different case, with a comment and a blank line
        // inside, between other sections.
        writeBytes(m_path, "; notes\r\n[Avant]\r\na=1\r\n[Th\xe8mes]\r\nZ=old\r\n; gone\r\n"
                           "B=old\r\n\r\n[Apr\xe8s]\r\nb=2\r\n[TH\xc8MES]\r\nX=dup\r\n");
        const QList<std::pair<QString, QString>> entries{{"Alpha", "Arial;;50;0,0,0/0,0,0;a;"},
                                                         {"Zoé", "v2"}};
        QVERIFY(ReplaceIniSection(m_path, QStringLiteral("Thèmes"), entries));
        // Both old blocks go with every line in them, comment and blank line included, and the new
        // section is written once at the end, under the spelling passed, with keys in the order
        // given.
        QCOMPARE(readBytes(m_path), QByteArray("; notes\r\n[Avant]\r\na=1\r\n[Apr\xe8s]\r\nb=2\r\n"
                                               "[Th\xe8mes]\r\nAlpha=Arial;;50;0,0,0/0,0,0;a;\r\n"
                                               "Zo\xe9=v2\r\n"));
        ListIniKeys(m_path, QStringLiteral("Thèmes"));
        QCOMPARE(sIniKeys, (QStringList{"Alpha", "Zoé"}));
    }

    void replaceSectionWithNothingRemovesIt() {
        writeBytes(m_path, "[Th\xe8mes]\r\na=1\r\n[S]\r\nk=v\r\n");
        // An empty list of entries removes the section and writes no header.
        QVERIFY(ReplaceIniSection(m_path, QStringLiteral("Thèmes"), {}));
        QCOMPARE(readBytes(m_path), QByteArray("[S]\r\nk=v\r\n"));
    }

    void replaceSectionRefusesWhatWouldReadBackOtherwise_data() {
        // Each row adds one entry after b=1 that would not read back as given: '=' in the key, a
        // leading ';' or '[', blanks that reading trims, a character the code page lacks, a line
        // break, or a name equal to b ignoring case. Where WriteIniValue trims names and writes
        // '?', here the whole replacement is refused.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("equals in key") << "a=b"
                                       << "v";
        QTest::newRow("semicolon first") << ";a"
                                         << "v";
        QTest::newRow("bracket first") << "[a"
                                       << "v";
        QTest::newRow("blank at end") << "a "
                                      << "v";
        QTest::newRow("blank at start") << " a"
                                        << "v";
        QTest::newRow("blanks only") << "   "
                                     << "v";
        QTest::newRow("empty") << ""
                               << "v";
        QTest::newRow("outside code page") << "\u4e2d"
                                           << "v";
        QTest::newRow("line break in value") << "a"
                                             << "x\ny";
        QTest::newRow("duplicate ignoring case") << "B"
                                                 << "v";
    }
    void replaceSectionRefusesWhatWouldReadBackOtherwise() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        writeBytes(m_path, "[Th\xe8mes]\r\nold=1\r\n");
        const QByteArray before = readBytes(m_path);
        const QList<std::pair<QString, QString>> entries{{"b", "1"}, {key, value}};
        // Refusal returns false and leaves the bytes as before.
        QVERIFY(!ReplaceIniSection(m_path, QStringLiteral("Thèmes"), entries));
        QCOMPARE(readBytes(m_path), before);
    }

    // The section of three hundred themes goes in one write: cut short by the
    // file-size limit, it must leave the old file whole, every old theme in it.
    void interruptedReplaceLeavesOldSection() {
        // Five themes make the old section; the 300 below, each line over a hundred bytes, far
        // exceed the 4096-byte limit.
        QList<std::pair<QString, QString>> old;
        for (int i = 0; i < 5; ++i)
            old.append({QStringLiteral("Ancien %1").arg(i), themeValue(i)});
        QVERIFY(ReplaceIniSection(m_path, QStringLiteral("Thèmes"), old));
        const QByteArray before = readBytes(m_path);
        QList<std::pair<QString, QString>> many;
        for (int i = 0; i < 300; ++i)
            many.append({QStringLiteral("Thème %1").arg(i, 3, 10, QChar('0')), themeValue(i)});

        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const bool done = ReplaceIniSection(m_path, QStringLiteral("Thèmes"), many);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!done);
        QCOMPARE(readBytes(m_path), before);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Cartapareil.ini"});
        // With the limit lifted the same 300 entries go in, and all 300 keys list.
        QVERIFY(ReplaceIniSection(m_path, QStringLiteral("Thèmes"), many));
        ListIniKeys(m_path, QStringLiteral("Thèmes"));
        QCOMPARE(lIniKeyCount, 300);
    }

    // ----- Key renamed in one write ------------------------------------------------

    void renameKeyKeepsLineAndWholeValue() {
        // A 400-character value that must come through the rename whole.
        const QByteArray longValue(400, 'x');
        writeBytes(m_path, "[Th\xe8mes]\r\nChiffres=" + longValue +
                               "\r\nLettres=abc\r\n[S]\r\n"
                               "Chiffres=other\r\n[TH\xc8MES]\r\nchiffres=hidden\r\n");
        QVERIFY(RenameIniKey(m_path, QStringLiteral("Thèmes"), QStringLiteral("Chiffres"),
                             QStringLiteral("Nombres")));
        // Only the key in the first Thèmes block is renamed; Chiffres in [S] is untouched, and the
        // chiffres entry of the duplicate [THÈMES] block is removed, leaving only its header.
        QCOMPARE(readBytes(m_path), "[Th\xe8mes]\r\nNombres=" + longValue +
                                        "\r\nLettres=abc\r\n[S]\r\nChiffres=other\r\n"
                                        "[TH\xc8MES]\r\n");
    }

    void renameKeyToOtherCase() {
        writeBytes(m_path, "[Th\xe8mes]\r\nChiffres=v\r\n");
        QVERIFY(RenameIniKey(m_path, QStringLiteral("Thèmes"), QStringLiteral("Chiffres"),
                             QStringLiteral("chiffres")));
        // A rename that changes only case is allowed and keeps the value.
        QCOMPARE(readBytes(m_path), QByteArray("[Th\xe8mes]\r\nchiffres=v\r\n"));
    }

    void renameMissingKeyAddsEmptyValue() {
        writeBytes(m_path, "[Th\xe8mes]\r\na=1\r\n");
        QVERIFY(RenameIniKey(m_path, QStringLiteral("Thèmes"), QStringLiteral("Nouveau"),
                             QStringLiteral("Neuf")));
        // Renaming a missing key adds the new name with an empty value at the end of the section.
        QCOMPARE(readBytes(m_path), QByteArray("[Th\xe8mes]\r\na=1\r\nNeuf=\r\n"));
    }

    void renameOntoAnotherKeyRefused() {
        writeBytes(m_path, "[Th\xe8mes]\r\nA=1\r\nB=2\r\n");
        const QByteArray before = readBytes(m_path);
        // b clashes with the existing B ignoring case, and x=y cannot be stored as a key; both are
        // refused, changing nothing.
        QVERIFY(!RenameIniKey(m_path, QStringLiteral("Thèmes"), QStringLiteral("A"),
                              QStringLiteral("b")));
        QVERIFY(!RenameIniKey(m_path, QStringLiteral("Thèmes"), QStringLiteral("A"),
                              QStringLiteral("x=y")));
        QCOMPARE(readBytes(m_path), before);
    }

    // Every change a write can make, in one batch: one write of the file, the
    // same bytes as the batch gives in memory, and the single requests are
    // batches of one change.
    void batchMakesEveryKindOfChange() {
        using Kind = settings::ProfileEdit::Kind;
        // The batch removes b, which matches [B], sets x in A, renames Z in C to w, matching z and
        // keeping its value, removes a missing key and replaces a new section D. The fourth field
        // carries the value for SetKey and the new name for RenameKey.
        const QByteArray before("; haut\r\n[A]\r\nx=1\r\n[B]\r\ny=2\r\n[C]\r\nz=3\r\n");
        writeBytes(m_path, before);
        const QList<settings::ProfileEdit> edits{
            {Kind::RemoveSection, "b", {}, {}, {}},
            {Kind::SetKey, "A", "x", "9", {}},
            {Kind::RenameKey, "C", "Z", "w", {}},
            {Kind::RemoveKey, "A", "absent", {}, {}},
            {Kind::ReplaceSection, "D", {}, {}, {{"k", "v"}}},
        };
        // Traced: [B] and its line go, x becomes 9, z=3 becomes w=3, the absent key changes
        // nothing, and [D] with k=v is added at the end.
        const QByteArray after("; haut\r\n[A]\r\nx=9\r\n[C]\r\nw=3\r\n[D]\r\nk=v\r\n");
        // editProfileBytes works on bytes alone and returns the new file, and editProfile must
        // write exactly those bytes.
        QCOMPARE(settings::editProfileBytes(before, edits), std::optional<QByteArray>(after));
        QVERIFY(settings::editProfile(m_path, edits));
        QCOMPARE(readBytes(m_path), after);

        // A refused change refuses the batch, whatever its place.
        QList<settings::ProfileEdit> refused = edits;
        refused.append({Kind::SetKey, "A", "bad", "line\nbreak", {}});
        QCOMPARE(settings::editProfileBytes(before, refused), std::nullopt);
        writeBytes(m_path, before);
        // The reason starts at None, so Refused shows that editProfile set it.
        settings::WriteFailure why = settings::WriteFailure::None;
        QVERIFY(!settings::editProfile(m_path, refused, &why));
        QCOMPARE(why, settings::WriteFailure::Refused);
        QCOMPARE(readBytes(m_path), before);

        // A section removed by the single request is the batch's RemoveSection.
        QCOMPARE(settings::writeProfileBytes(before, "b", std::nullopt, std::nullopt),
                 settings::editProfileBytes(before, {edits.first()}));
    }

    void storableKeyNames_data() {
        // The rule the refusals above apply: no '=', no leading ';' or '[', no blank at either
        // end, not empty, and every character in the code page; the euro row shows € is in it.
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("storable");
        QTest::newRow("plain") << "Chiffres" << true;
        QTest::newRow("accents") << "Thème été" << true;
        QTest::newRow("inner blank and semicolon") << "a b;c" << true;
        QTest::newRow("bracket inside") << "a[1]" << true;
        QTest::newRow("equals") << "a=b" << false;
        QTest::newRow("semicolon first") << ";a" << false;
        QTest::newRow("bracket first") << "[a" << false;
        QTest::newRow("blank first") << " a" << false;
        QTest::newRow("tab last") << "a\t" << false;
        QTest::newRow("blanks only") << "  " << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("euro is in the code page") << "5 €" << true;
        QTest::newRow("outside code page") << "\u0141odz" << false;
    }
    void storableKeyNames() {
        QFETCH(QString, key);
        QFETCH(bool, storable);
        QCOMPARE(IsStorableIniKey(key), storable);
    }

    void cLngDefault_data() {
        // CLngDefault returns the fallback -99 for text that is not wholly a number or lies
        // outside the 32-bit range; blanks around are trimmed and halves round to the even
        // neighbour, 2.5 to 2 and 3.5 to 4.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("whole number") << "12" << 12;
        QTest::newRow("FAIL") << "FAIL" << -99;
        QTest::newRow("empty") << "" << -99;
        QTest::newRow("three thousand million") << "3000000000" << -99;
        QTest::newRow("blanks around") << " 7 " << 7;
        QTest::newRow("half to even down") << "2.5" << 2;
        QTest::newRow("half to even up") << "3.5" << 4;
        QTest::newRow("negative") << "-15" << -15;
        QTest::newRow("largest") << "2147483647" << 2147483647;
        // -2147483647 - 1 spells the smallest int without an out-of-range literal.
        QTest::newRow("smallest") << "-2147483648" << int(-2147483647 - 1);
        QTest::newRow("number then text") << "12abc" << -99;
    }
    void cLngDefault() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(cInifile::CLngDefault(text, -99), expected);
    }

    void loadFormPosition_data() {
        // Stored positions are 15 times the pixel values, as Left 1500, Top 1200, Width 4500 and
        // Height 3000 giving 100, 80, 300 and 200 show; the minimums use the same units.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QRect>("start");
        QTest::addColumn<int>("minWidth");
        QTest::addColumn<int>("minHeight");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<bool>("maximised");

        // Rows are built against the primary screen, so the clamping rows hold at any screen size.
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        const int w = screen.width();
        const int h = screen.height();
        QTest::newRow("nothing stored, inside the screen")
            << QByteArray() << QRect(100, 80, 300, 200) << 0 << 0 << QRect(100, 80, 300, 200)
            << false;
        // A window sticking out is pulled back to leave 4 pixels at the right and bottom: x = w -
        // 4 - 300, y = h - 4 - 200.
        QTest::newRow("nothing stored, sticking out right and below")
            << QByteArray() << QRect(w - 100, h - 50, 300, 200) << 0 << 0
            << QRect(w - 4 - 300, h - 4 - 200, 300, 200) << false;
        QTest::newRow("nothing stored, left of and above the screen")
            << QByteArray() << QRect(-50, -20, 300, 200) << 0 << 0 << QRect(4, 4, 300, 200)
            << false;
        // Too large both ways, the window is shrunk to the screen less 4 pixels on each side.
        QTest::newRow("wider and taller than the screen")
            << QByteArray() << QRect(0, 0, w + 100, h + 100) << 0 << 0 << QRect(4, 4, w - 8, h - 8)
            << false;
        QTest::newRow("stored place and size")
            << QByteArray("[Fen]\r\nLeft=1500\r\nTop=1200\r\nWidth=4500\r\nHeight=3000\r\n")
            << QRect(10, 10, 50, 50) << 0 << 0 << QRect(100, 80, 300, 200) << false;
        // Minimums 3000 and 1500 are 200 and 100 pixels, and the stored 150, 10 pixels, is raised
        // to them.
        QTest::newRow("stored size below the minimum")
            << QByteArray("[Fen]\r\nLeft=1500\r\nTop=1200\r\nWidth=150\r\nHeight=150\r\n")
            << QRect(10, 10, 50, 50) << 3000 << 1500 << QRect(100, 80, 200, 100) << false;
        // A minimum width wider than the screen leaves the window exactly where and as large as it
        // was.
        QTest::newRow("minimum larger than the screen: left alone")
            << QByteArray() << QRect(10, 10, 50, 50) << (w + 10) * 15 << 0 << QRect(10, 10, 50, 50)
            << false;
        // A Left that is no number and an empty Top leave the window at its starting place.
        QTest::newRow("stored text that is no number falls back")
            << QByteArray("[Fen]\r\nLeft=abc\r\nTop=\r\n") << QRect(100, 80, 300, 200) << 0 << 0
            << QRect(100, 80, 300, 200) << false;
        // Maximised=1 maximises the window and leaves its place and size as they started.
        QTest::newRow("maximised")
            << QByteArray("[Fen]\r\nMaximised=1\r\n") << QRect(100, 80, 300, 200) << 0 << 0
            << QRect(100, 80, 300, 200) << true;
    }
    void loadFormPosition() {
        QFETCH(QByteArray, stored);
        QFETCH(QRect, start);
        QFETCH(int, minWidth);
        QFETCH(int, minHeight);
        QFETCH(QRect, expected);
        QFETCH(bool, maximised);
        if (!stored.isNull())
            writeBytes(m_path, stored);

        QWidget window;
        window.move(start.topLeft());
        window.resize(start.size());
        cInifile ini;
        ini.setPath(m_path);
        ini.setSection(QStringLiteral("Fen"));
        ini.setKey(QStringLiteral("myKey"));
        ini.setDefault(QStringLiteral("myDefault"));
        // The load reads several keys of its own, yet must leave Key and Default as the caller set
        // them and must not create a missing file.
        ini.LoadFormPosition(window, minWidth, minHeight);

        QCOMPARE(QRect(window.pos(), window.size()), expected);
        QCOMPARE(window.isMaximized(), maximised);
        QCOMPARE(ini.Key(), QStringLiteral("myKey"));
        QCOMPARE(ini.Default(), QStringLiteral("myDefault"));
        QCOMPARE(QFile::exists(m_path), !stored.isNull());
    }

    void saveFormPosition_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QByteArray>("expected");
        // A normal window writes Maximised=0 and the four values times 15; a maximised one writes
        // only Maximised=1; a minimised one writes nothing, so no file is made.
        QTest::newRow("normal") << int(Qt::WindowNoState)
                                << QByteArray("[Fen]\r\nMaximised=0\r\nLeft=1500\r\nTop=1200\r\n"
                                              "Width=4500\r\nHeight=3000\r\n");
        QTest::newRow("maximised")
            << int(Qt::WindowMaximized) << QByteArray("[Fen]\r\nMaximised=1\r\n");
        QTest::newRow("minimised") << int(Qt::WindowMinimized) << QByteArray();
    }
    void saveFormPosition() {
        QFETCH(int, state);
        QFETCH(QByteArray, expected);
        QWidget window;
        window.move(100, 80);
        window.resize(300, 200);
        window.setWindowState(Qt::WindowStates(state));
        cInifile ini;
        ini.setPath(m_path);
        ini.setSection(QStringLiteral("Fen"));
        ini.setKey(QStringLiteral("myKey"));
        // Saving uses its own keys and leaves the caller's Key as it was.
        ini.SaveFormPosition(window);
        QCOMPARE(ini.Key(), QStringLiteral("myKey"));
        QCOMPARE(readBytes(m_path), expected);
    }

    // A good write first, then a path below a regular file: the save must report code 0 and keep
    // Key k.
    void saveFormPositionFailure() {
        const QString blocker = m_dir->filePath(QStringLiteral("plain-file"));
        writeBytes(blocker, "data");
        QWidget window;
        cInifile ini;
        ini.setPath(m_path);
        ini.setSection(QStringLiteral("Fen"));
        ini.setKey(QStringLiteral("k"));
        ini.setValue(QStringLiteral("1"));
        QVERIFY(ini.Success());
        ini.setPath(blocker + QStringLiteral("/Cartapareil.ini"));
        ini.SaveFormPosition(window);
        QCOMPARE(ini.LastReturnCode(), 0);
        QCOMPARE(ini.Key(), QStringLiteral("k"));
    }

    // Saving and then loading into a second window with no minimums restores its place and size
    // exactly and does not maximise it.
    void formPositionRoundTrip() {
        QWidget first;
        first.move(120, 90);
        first.resize(320, 240);
        cInifile ini;
        ini.setPath(m_path);
        ini.setSection(QStringLiteral("Fen"));
        ini.SaveFormPosition(first);
        QVERIFY(ini.Success());

        QWidget second;
        second.move(5, 5);
        second.resize(20, 20);
        ini.LoadFormPosition(second, 0, 0);
        QCOMPARE(second.pos(), QPoint(120, 90));
        QCOMPARE(second.size(), QSize(320, 240));
        QVERIFY(!second.isMaximized());
    }
};

// QTEST_MAIN makes a full QApplication because QWidget is used, which the form-position tests
// need.
QTEST_MAIN(tst_Settings)
#include "tst_settings.moc"
