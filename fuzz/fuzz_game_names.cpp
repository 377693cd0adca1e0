// The names of the game list and of the folder deal on any file name, bytes
// that are not valid UTF-8 included: AfterLastSeparator, NameUpToLastDot, the
// partner-name rule, the numbered "@@ : " lines, and a folder deal over a
// picture list of such names.

#include "FuzzCheck.h"
#include "decks/Folder.h"
#include "decks/FolderDeal.h"
#include "decks/Names.h"
#include "platform/Random.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

// Draws from the input while it lasts, then from a fixed sequence, so that
// every draw loop of the deal ends.
class InputRandom final : public platform::IRandom {
public:
    explicit InputRandom(FuzzedDataProvider& input) : m_input(input) {}
    double next() override {
        if (m_input.remaining_bytes() > 0)
            return m_input.ConsumeProbability<double>();
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return double(m_state >> 11) / double(1ull << 53);
    }
    void seedFromTime() override {}

private:
    FuzzedDataProvider& m_input;
    unsigned long long m_state = 1;
};

// A name as the folder listing gives it, from the bytes the file system holds.
QString nameFromBytes(const std::string& bytes) {
    return QFile::decodeName(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

void checkName(const QString& name, int position) {
    for (const QString& separator :
         {QStringLiteral("/"), QStringLiteral("\\"), QStringLiteral(" : ")}) {
        const QString last = decks::AfterLastSeparator(name, separator);
        FUZZ_CHECK(name.endsWith(last));
        FUZZ_CHECK(!last.contains(separator));
        FUZZ_CHECK(name.isEmpty() == last.isEmpty() || name.endsWith(separator));
        if (!name.contains(separator))
            FUZZ_CHECK(last == name);
    }

    const QString upToDot = decks::NameUpToLastDot(name);
    FUZZ_CHECK(name.startsWith(upToDot));
    if (name.contains(QLatin1Char('.'))) {
        FUZZ_CHECK(upToDot.endsWith(QLatin1Char('.')));
        FUZZ_CHECK(!name.mid(upToDot.size()).contains(QLatin1Char('.')));
    } else {
        FUZZ_CHECK(upToDot.isEmpty());
    }

    const QString suffix = decks::PairSuffix(name);
    const QString partner = decks::PartnerName(name);
    if (suffix == QLatin1String("_1") || suffix == QLatin1String("_2")) {
        const QString other =
            suffix == QLatin1String("_1") ? QStringLiteral("_2") : QStringLiteral("_1");
        FUZZ_CHECK(partner.size() == name.size());
        FUZZ_CHECK(decks::PairSuffix(partner) == other);
        // Each "_1" of the name became "_2" (or the reverse), nothing else moved.
        QString back = partner;
        for (qsizetype i = 0; i + 1 < name.size(); ++i) {
            if (name.mid(i, 2) == suffix && partner.mid(i, 2) == other)
                back.replace(i, 2, suffix);
        }
        FUZZ_CHECK(back == name);
    } else {
        FUZZ_CHECK(partner.isEmpty());
    }

    // A visible line gives back the name it was made from, whatever the name holds.
    const QString line = decks::GameListLine(position, name);
    FUZZ_CHECK(decks::NameFromGameListLine(line) == name);
    FUZZ_CHECK(line.startsWith(position < 10 ? QStringLiteral(" %1 : ").arg(position)
                                             : QStringLiteral("%1 : ").arg(position)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int position = input.ConsumeIntegralInRange<int>(1, 999);

    // A picture list of up to 24 names, each a file name of any bytes.
    QStringList pictures;
    const int count = input.ConsumeIntegralInRange<int>(0, 24);
    for (int i = 0; i < count && input.remaining_bytes() > 0; ++i) {
        const QString name = nameFromBytes(input.ConsumeRandomLengthString(40));
        checkName(name, position);
        // A folder listing never holds a file without a name, nor one with a
        // NUL or a "/" in it.
        if (!name.isEmpty() && !name.contains(QChar(0)) && !name.contains(QLatin1Char('/')))
            pictures.append(name);
    }

    // The deal takes what it can and never loops for ever; each dealt file goes
    // on two cells, with itself or its partner as faces.
    InputRandom random(input);
    int draws = 0;
    const decks::FolderDeal deal = decks::DealFolder(
        QStringLiteral("/nonexistent-cartapareil-folder"), pictures, random, [&draws] { ++draws; });
    FUZZ_CHECK(deal.elementCount == pictures.size());
    // Without partners every file that is no back gives one pair: ten of them deal.
    const auto faces = std::count_if(pictures.cbegin(), pictures.cend(), [](const QString& name) {
        return !decks::IsBackInDeal(name);
    });
    FUZZ_CHECK(deal.complete == (faces >= decks::kPairCount));
    QHash<QString, int> cellsPerTag;
    for (int cell = 0; cell < decks::kCellCount; ++cell) {
        const QString& tag = deal.tags[std::size_t(cell)];
        if (deal.complete)
            FUZZ_CHECK(!tag.isEmpty());
        if (tag.isEmpty())
            continue;
        FUZZ_CHECK(pictures.contains(tag));
        FUZZ_CHECK(!decks::IsBackInDeal(tag));
        ++cellsPerTag[tag];
        // No partner exists in a folder that does not exist: both faces are the file.
        FUZZ_CHECK(deal.faceFiles[std::size_t(cell)] == tag);
    }
    for (auto it = cellsPerTag.cbegin(); it != cellsPerTag.cend(); ++it)
        FUZZ_CHECK(it.value() % 2 == 0);
    return 0;
}
