// The settings-file reader on any bytes: every read request must answer within
// its capacity, with its terminating NULs where the profile rules put them.

#include "FuzzCheck.h"
#include "settings/ProfileFile.h"
#include "settings/cInifile.h"

#include <QStringList>
#include <cstddef>
#include <cstdint>

using settings::ProfileReply;

namespace {

// The capacities the program and its callers use, and the smallest ones.
constexpr int kCapacities[] = {1, 2, 3, 255, 8192};
// Large enough to hold any list or value of the inputs read here whole.
constexpr int kWhole = 1 << 22;

// The names of a whole list (taken with kWhole), the NUL after each dropped.
QStringList namesOf(const ProfileReply& whole) {
    QStringList names = whole.text().split(QChar(0));
    if (!names.isEmpty())
        names.removeLast(); // the text ends with the NUL after the last name
    return names;
}

// A NUL-separated list read with `capacity`, against the same list read whole.
void checkList(const ProfileReply& reply, const ProfileReply& whole, int capacity) {
    FUZZ_CHECK(reply.buffer.size() <= capacity);
    FUZZ_CHECK(reply.count >= 0 && reply.count <= reply.buffer.size());
    // The whole list: the names each followed by a NUL, then one more NUL.
    FUZZ_CHECK(whole.count == whole.buffer.size() - 1);
    FUZZ_CHECK(whole.count == 0 || whole.buffer.endsWith(QString(2, QChar(0))));
    if (whole.count == 0) {
        FUZZ_CHECK(reply.count == 0);
        return;
    }
    if (whole.count + 1 <= capacity) {
        FUZZ_CHECK(reply.buffer == whole.buffer && reply.count == whole.count);
        return;
    }
    // Cut: the last name begun, then two NULs, and a count of capacity - 2.
    if (capacity >= 2) {
        FUZZ_CHECK(reply.count == capacity - 2);
        FUZZ_CHECK(reply.buffer.size() == capacity);
        FUZZ_CHECK(reply.buffer.left(capacity - 2) == whole.buffer.left(capacity - 2));
        FUZZ_CHECK(reply.buffer[capacity - 1] == QChar(0) &&
                   reply.buffer[capacity - 2] == QChar(0));
    } else {
        FUZZ_CHECK(reply.count == 0);
    }
}

// A value read with `capacity`, against the same value read whole.
void checkValue(const ProfileReply& reply, const ProfileReply& whole, int capacity) {
    FUZZ_CHECK(reply.buffer.size() <= capacity);
    FUZZ_CHECK(reply.count >= 0 && reply.count <= capacity - 1);
    FUZZ_CHECK(reply.buffer.size() == reply.count + 1);
    FUZZ_CHECK(reply.buffer[reply.count] == QChar(0));
    FUZZ_CHECK(whole.text().startsWith(reply.text()));
    FUZZ_CHECK(reply.count == qMin<qsizetype>(whole.count, capacity - 1));
}

// A value as the reader gives it: one line of the file, blanks gone at both ends.
void checkValueText(const QString& value) {
    FUZZ_CHECK(!value.contains(QLatin1Char('\n')));
    if (!value.isEmpty()) {
        FUZZ_CHECK(value.front() != QLatin1Char(' ') && value.front() != QLatin1Char('\t'));
        FUZZ_CHECK(value.back() != QLatin1Char(' ') && value.back() != QLatin1Char('\t'));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString path = fuzz::scratchPath("read.ini");
    fuzz::writeFile(path, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    const ProfileReply allSections =
        settings::readProfileString(path, std::nullopt, std::nullopt, QString(), kWhole);
    for (int capacity : kCapacities)
        checkList(
            settings::readProfileString(path, std::nullopt, std::nullopt, QString(), capacity),
            allSections, capacity);

    QStringList sections = namesOf(allSections).mid(0, 4);
    sections << QStringLiteral("Thèmes") << QStringLiteral("absente");
    const QString fallback = QStringLiteral("défaut");
    for (const QString& section : sections) {
        const ProfileReply allKeys =
            settings::readProfileString(path, section, std::nullopt, QString(), kWhole);
        for (int capacity : kCapacities)
            checkList(settings::readProfileString(path, section, std::nullopt, QString(), capacity),
                      allKeys, capacity);

        QStringList keys = namesOf(allKeys).mid(0, 5);
        keys << QStringLiteral("absente");
        for (const QString& key : keys) {
            const ProfileReply whole =
                settings::readProfileString(path, section, key, fallback, kWhole);
            checkValueText(whole.text());
            for (int capacity : {1, 2, 255, 8192})
                checkValue(settings::readProfileString(path, section, key, fallback, capacity),
                           whole, capacity);
        }

        // The class the program uses reads whole: every name of the list, and
        // each value as a read with room enough gives it; the section read in
        // one go gives the same names and values.
        cInifile ini;
        ini.setPath(path);
        ini.setSection(section);
        QStringList listed;
        qint32 count = -1;
        ini.EnumerateCurrentSection(listed, count);
        FUZZ_CHECK(count == listed.size());
        FUZZ_CHECK(ini.INISection() == allKeys.text());
        const QList<std::pair<QString, QString>> entries =
            settings::readProfileSection(path, section);
        FUZZ_CHECK(entries.size() == listed.size());
        for (qsizetype i = 0; i < listed.size(); ++i) {
            const QString& key = listed[i];
            FUZZ_CHECK(!key.contains(QChar(0)));
            FUZZ_CHECK(entries[i].first == key);
            if (i >= 8)
                continue;
            ini.setKey(key);
            const QString value = ini.Value();
            FUZZ_CHECK(value ==
                       settings::readProfileString(path, section, key, QString(), kWhole).text());
            FUZZ_CHECK(entries[i].second == value);
        }
    }

    cInifile ini;
    ini.setPath(path);
    QStringList listedSections;
    qint32 sectionCount = -1;
    ini.EnumerateAllSections(listedSections, sectionCount);
    FUZZ_CHECK(sectionCount == listedSections.size());
    for (const QString& section : listedSections)
        FUZZ_CHECK(!section.isEmpty() && !section.contains(QChar(0)));
    return 0;
}
