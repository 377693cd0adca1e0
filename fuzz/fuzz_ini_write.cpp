// The settings-file writer: a file of any bytes, then writes and deletes
// decoded from the input, made on the bytes in memory. After every step, what
// was written reads back, every key that was not touched reads as before, and
// only what the file's lines cannot carry is refused. The first step is also
// made on a file on disk, which must end as the bytes in memory do, or stay
// byte for byte as it was when the write is refused.

#include "FuzzCheck.h"
#include "settings/AnsiText.h"
#include "settings/ProfileFile.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fuzzer/FuzzedDataProvider.h>
#include <optional>
#include <string>

namespace {

// Room for any list or value of the texts written here, which stay small.
constexpr int kWhole = 1 << 16;
const QString kMissing = QStringLiteral("\x01missing\x01");

// Names that meet the reader's rules at their edges: letter case, accents
// (and a character Windows-1252 lacks), blanks, brackets, "=", ";".
const QStringList kNames = {
    QStringLiteral("Thèmes"),
    QStringLiteral("THÈMES"),
    QStringLiteral("a"),
    QStringLiteral("A"),
    QStringLiteral(" a "),
    QStringLiteral("b"),
    QStringLiteral("é"),
    QStringLiteral("É"),
    QStringLiteral("[x"),
    QStringLiteral("x]"),
    QStringLiteral("k=v"),
    QStringLiteral(";c"),
    QString(),
    QStringLiteral("Ω"),
    QStringLiteral("\t"),
    QStringLiteral("a\nb"),
};

QString takeText(FuzzedDataProvider& input, std::size_t maxLength) {
    const std::string bytes = input.ConsumeRandomLengthString(maxLength);
    // Half the texts as UTF-8 (any character), half as the file's code page.
    if (input.ConsumeBool())
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    return settings::decodeAnsi(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

QString takeName(FuzzedDataProvider& input) {
    if (input.ConsumeBool())
        return kNames[input.ConsumeIntegralInRange<qsizetype>(0, kNames.size() - 1)];
    return takeText(input, 12);
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// A text as the file gives it back: in the code page, blanks gone at both ends.
QString asStored(const QString& text) {
    const QString ansi = settings::toAnsi(text);
    qsizetype first = 0;
    qsizetype last = ansi.size();
    while (first < last && isBlank(ansi[first]))
        ++first;
    while (last > first && isBlank(ansi[last - 1]))
        --last;
    return ansi.mid(first, last - first);
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QStringList namesOf(settings::ProfileReply whole) {
    QStringList names = std::move(whole).text().split(QChar(0));
    if (!names.isEmpty())
        names.removeLast();
    return names;
}

struct Entry {
    QString section;
    QString key;
    QString value;
};

// Every key of every section with its value, as the program reads a section
// whole.
QList<Entry> snapshot(const settings::ProfileText& text) {
    QList<Entry> entries;
    const QStringList sections = namesOf(text.read(std::nullopt, std::nullopt, QString(), kWhole));
    for (const QString& section : sections) {
        // Held const: a loop over the shared list as a temporary would copy it.
        const QList<std::pair<QString, QString>> listed = text.section(section);
        for (const auto& [key, value] : listed)
            entries.append({section, key, value});
    }
    return entries;
}

// The values of a snapshot by section and key, as listed.
QHash<std::pair<QString, QString>, QString> valuesOf(const QList<Entry>& entries) {
    QHash<std::pair<QString, QString>, QString> values;
    for (const Entry& entry : entries)
        values.insert({entry.section, entry.key}, entry.value);
    return values;
}

// Whether a name or value holds nothing the file's lines could not carry: such
// a write has no reason to fail on a file that can be read and written.
bool fitsLine(const QString& text) {
    return !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')) &&
           !text.contains(QChar(0));
}
bool isWritableSection(const QString& section) {
    return fitsLine(section) && !section.contains(QLatin1Char(']'));
}
bool isWritableKey(const QString& key) {
    const QString stored = asStored(key);
    return fitsLine(key) && !stored.isEmpty() && stored[0] != QLatin1Char('[') &&
           stored[0] != QLatin1Char(';') && !key.contains(QLatin1Char('='));
}

enum class Step { Set, RemoveKey, RemoveSection };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString path = fuzz::scratchPath("write.ini");
    FuzzedDataProvider input(data, size);
    const std::string file = input.ConsumeRandomLengthString(4096);
    QByteArray bytes(file.data(), qsizetype(file.size()));
    // What the reader makes of the bytes, kept from one step to the next.
    QList<Entry> entries = snapshot(settings::ProfileText(bytes));

    for (int stepNumber = 0; stepNumber < 8 && input.remaining_bytes() > 0; ++stepNumber) {
        const auto step = static_cast<Step>(input.ConsumeIntegralInRange<int>(0, 2));
        const QString section = takeName(input);
        const QString key = step == Step::RemoveSection ? QString() : takeName(input);
        const QString value = step == Step::Set ? takeText(input, 40) : QString();
        const std::optional<QString> keyArgument =
            step == Step::RemoveSection ? std::nullopt : std::optional(key);
        const std::optional<QString> valueArgument =
            step == Step::Set ? std::optional(value) : std::nullopt;

        const QByteArray before = bytes;

        static const bool trace = qEnvironmentVariableIsSet("FUZZ_TRACE");
        if (trace) {
            std::fprintf(stderr, "step %d section %s key %s value %s\nfile before:\n%s\n",
                         int(step), QByteArray(section.toUtf8()).toPercentEncoding().constData(),
                         QByteArray(key.toUtf8()).toPercentEncoding().constData(),
                         QByteArray(value.toUtf8()).toPercentEncoding().constData(),
                         before.toPercentEncoding(" =[];\r").constData());
        }

        const std::optional<QByteArray> written =
            settings::writeProfileBytes(before, section, keyArgument, valueArgument);

        // The first step on a file too: the same outcome, and a refused write
        // leaves the file as it was.
        if (stepNumber == 0) {
            fuzz::writeFile(path, before);
            settings::WriteFailure why = settings::WriteFailure::None;
            const bool done =
                settings::writeProfileString(path, section, keyArgument, valueArgument, &why);
            FUZZ_CHECK(done == written.has_value());
            FUZZ_CHECK(done == (why == settings::WriteFailure::None));
            FUZZ_CHECK(fuzz::readFile(path) == (written ? *written : before));
        }

        if (!written) {
            // Only what the file's lines cannot carry is refused.
            FUZZ_CHECK(step == Step::Set);
            FUZZ_CHECK(!isWritableSection(section) || !isWritableKey(key) || !fitsLine(value));
            continue;
        }
        bytes = *written;
        const settings::ProfileText after(bytes);

        const QString sectionName = asStored(section);
        const QString keyName = asStored(key);
        switch (step) {
        case Step::Set:
            FUZZ_CHECK(after.read(section, key, kMissing, kWhole).text() == asStored(value));
            break;
        case Step::RemoveKey:
            FUZZ_CHECK(after.read(section, key, kMissing, kWhole).text() == kMissing);
            break;
        case Step::RemoveSection:
            FUZZ_CHECK(after.read(section, std::nullopt, QString(), kWhole).count == 0);
            break;
        }

        const QList<Entry> afterEntries = snapshot(after);
        const QHash<std::pair<QString, QString>, QString> afterValues = valuesOf(afterEntries);
        for (const Entry& entry : entries) {
            // Names compared as a request takes them: a listed name may carry
            // blanks (a piece of a name cut at a NUL) that a request drops.
            const bool touched =
                sameName(asStored(entry.section), sectionName) &&
                (step == Step::RemoveSection || sameName(asStored(entry.key), keyName));
            if (touched)
                continue;
            // A name the section no longer lists (a piece of a name cut at a
            // NUL, the name gone) reads as a read with an empty default does.
            const auto listed = afterValues.constFind({entry.section, entry.key});
            const QString now =
                listed != afterValues.cend()
                    ? *listed
                    : after.read(entry.section, entry.key, QString(), kWhole).text();
            if (trace && now != entry.value) {
                std::fprintf(stderr, "entry %s / %s was %s, reads %s\nfile after:\n%s\n",
                             QByteArray(entry.section.toUtf8()).toPercentEncoding().constData(),
                             QByteArray(entry.key.toUtf8()).toPercentEncoding().constData(),
                             QByteArray(entry.value.toUtf8()).toPercentEncoding().constData(),
                             QByteArray(now.toUtf8()).toPercentEncoding().constData(),
                             bytes.toPercentEncoding(" =[];\r").constData());
            }
            FUZZ_CHECK(now == entry.value);
        }
        entries = afterEntries;
    }
    return 0;
}
