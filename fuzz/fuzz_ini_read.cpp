// The settings-file reader on any bytes, held in memory: every read request
// must answer within its capacity, with its terminating NULs where the profile
// rules put them; the program's whole reads give what a read with room enough
// gives; and a file on disk reads as the same bytes in memory.

#include "FuzzCheck.h"
#include "settings/ProfileFile.h"
#include "settings/cInifile.h"

#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

using settings::ProfileReply;

namespace {

// The capacities a reply is checked at: the smallest ones, and those at the
// edge where the whole reply `count` just fits or just does not (a list needs
// count + 1, a value count + 1, with their last NUL). The program's own
// capacities (255, 8192 and their doublings) are those of the whole reads.
std::array<int, 5> capacitiesAround(int count) {
    return {1, 2, 3, qMax(count, 1), count + 1};
}

// The names of a whole list (read with room enough), the NUL after each
// dropped: a name never holds a NUL, a key whose name does is listed as its
// pieces. The names look into the reply's buffer.
QList<QStringView> namesOf(const ProfileReply& whole) {
    QList<QStringView> names = whole.view().split(QChar(0));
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
    static constexpr char16_t kTwoNuls[] = {0, 0};
    FUZZ_CHECK(whole.count == 0 || whole.buffer.endsWith(QStringView(kTwoNuls, 2)));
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
        FUZZ_CHECK(QStringView(reply.buffer).left(capacity - 2) ==
                   QStringView(whole.buffer).left(capacity - 2));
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
    FUZZ_CHECK(whole.view().startsWith(reply.view()));
    FUZZ_CHECK(reply.count == qMin<qsizetype>(whole.count, capacity - 1));
}

// A value as the reader gives it: one line of the file, blanks gone at both ends.
void checkValueText(QStringView value) {
    FUZZ_CHECK(!value.contains(QLatin1Char('\n')));
    if (!value.isEmpty()) {
        FUZZ_CHECK(value.front() != QLatin1Char(' ') && value.front() != QLatin1Char('\t'));
        FUZZ_CHECK(value.back() != QLatin1Char(' ') && value.back() != QLatin1Char('\t'));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const settings::ProfileText text(bytes);
    const QString fallback = QStringLiteral("défaut");
    // Room for any list or value of this input, and for the default: every
    // character of the file is one of the text.
    const int whole = int(size) + int(fallback.size()) + 2;

    const ProfileReply allSections = text.read(std::nullopt, std::nullopt, QString(), whole);
    for (int capacity : capacitiesAround(allSections.count))
        checkList(text.read(std::nullopt, std::nullopt, QString(), capacity), allSections,
                  capacity);
    FUZZ_CHECK(settings::readListWhole([&text](int capacity) {
                   return text.read(std::nullopt, std::nullopt, QString(), capacity);
               }) == allSections.view());

    // A few sections and keys of each input are read in every way: the first,
    // and one more picked by the input's size, so that the runs go over all
    // of them while each stays short.
    const QList<QStringView> sectionNames = namesOf(allSections);
    QStringList sections;
    if (!sectionNames.isEmpty())
        sections << sectionNames.first().toString();
    if (sectionNames.size() > 1)
        sections << sectionNames[qsizetype(size % std::size_t(sectionNames.size()))].toString();
    sections << QStringLiteral("Thèmes") << QStringLiteral("absente");
    for (const QString& section : sections) {
        const ProfileReply allKeys = text.read(section, std::nullopt, QString(), whole);
        for (int capacity : capacitiesAround(allKeys.count))
            checkList(text.read(section, std::nullopt, QString(), capacity), allKeys, capacity);
        // The program's whole read of the list, and of the section in one go.
        FUZZ_CHECK(settings::readListWhole([&text, &section](int capacity) {
                       return text.read(section, std::nullopt, QString(), capacity);
                   }) == allKeys.view());
        const QList<QStringView> pieces = namesOf(allKeys);
        const QList<std::pair<QString, QString>> entries = text.section(section);
        FUZZ_CHECK(entries.size() == pieces.size());

        for (qsizetype i = 0; i < entries.size(); ++i) {
            FUZZ_CHECK(entries[i].first == pieces[i]);
            FUZZ_CHECK(!entries[i].first.contains(QChar(0)));
            if (i != 0 && i != qsizetype((size / 3) % std::size_t(entries.size())))
                continue;
            const QString key = pieces[i].toString();
            const auto readValue = [&](int capacity) {
                return text.read(section, key, fallback, capacity);
            };
            const ProfileReply value = readValue(whole);
            checkValueText(value.view());
            for (int capacity : {1, 2, qMax(value.count, 1), value.count + 1})
                checkValue(readValue(capacity), value, capacity);
            FUZZ_CHECK(settings::readValueWhole(std::ref(readValue)) == value.view());
            // The section read gives each name what a read with an empty
            // default gives (a piece of a name cut at a NUL may be no key).
            if (value.view() != fallback)
                FUZZ_CHECK(entries[i].second == value.view());
            else
                FUZZ_CHECK(entries[i].second == text.read(section, key, QString(), whole).view());
        }
    }

    // The same bytes in a file read as they do in memory, through the class
    // the program uses. One file per input keeps the run quick.
    static const QString path = fuzz::scratchPath("read.ini");
    fuzz::writeFile(path, bytes);
    cInifile ini;
    ini.setPath(path);
    QStringList listedSections;
    qint32 sectionCount = -1;
    ini.EnumerateAllSections(listedSections, sectionCount);
    FUZZ_CHECK(sectionCount == listedSections.size());
    for (const QString& section : listedSections)
        FUZZ_CHECK(!section.isEmpty() && !section.contains(QChar(0)));
    FUZZ_CHECK(ini.Sections() == allSections.view());
    ini.setSection(sections.first());
    FUZZ_CHECK(ini.INISection() ==
               text.read(sections.first(), std::nullopt, QString(), whole).view());
    FUZZ_CHECK(settings::readProfileSection(path, sections.first()) ==
               text.section(sections.first()));
    return 0;
}
