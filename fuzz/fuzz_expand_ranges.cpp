// ExpandRanges and the element count on any text of up to 8 KB.
//
// Bound on the result: at most 600 characters per character of the input (plus
// a few). A range stands for at most 1,000 elements; bounds are whole numbers
// without a sign (a "-" separates them), so the densest range is "[0-999]":
// 7 typed characters for 3,889 expanded ones, about 556 per character. A
// character range gives at most 256 characters and 255 commas from 5 typed
// ones, and the only brackets it can put back into the text to be read again
// are one "[" and one "]" of its own, which pair with each other or with typed
// text, so no bracket is ever used twice and no chain of ranges multiplies.
// 8 KB of input thus expands to less than 5 million characters.
//
// Bound on the time: libFuzzer's -timeout (a few seconds per input in
// tools/fuzz.sh) stops any input that takes longer; the work grows with the
// size of the result.

#include "FuzzCheck.h"
#include "settings/AnsiText.h"
#include "themes/ElementList.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t kMaxInputBytes = 8192;
constexpr qsizetype kGrowthPerCharacter = 600;
constexpr qsizetype kGrowthSlack = 600;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > kMaxInputBytes)
        return 0;
    // The first byte says how the rest is read: from the settings file (its
    // code page), typed into the editor (any character, UTF-8 here), or as
    // UTF-16 code units, lone surrogates included.
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    QString text;
    switch (data[0] % 3) {
    case 0:
        text = settings::decodeAnsi(QByteArrayView(bytes, length));
        break;
    case 1:
        text = QString::fromUtf8(bytes, length);
        break;
    default:
        // Copied, since the bytes need not be aligned for 16-bit units.
        text = QString(length / 2, Qt::Uninitialized);
        std::memcpy(text.data(), bytes, std::size_t(length / 2) * 2);
        break;
    }

    const QString copy = text;
    const QString expanded = themes::ExpandRanges(text);
    FUZZ_CHECK(text == copy); // the argument is not changed
    FUZZ_CHECK(expanded.size() <= text.size() * kGrowthPerCharacter + kGrowthSlack);

    // Without a "[" followed by a "]" there is no range: the text comes back as written.
    const qsizetype open = text.indexOf(QLatin1Char('['));
    if (open < 0 || text.indexOf(QLatin1Char(']'), open) < 0)
        FUZZ_CHECK(expanded == text);

    const long count = themes::CountElements(expanded);
    FUZZ_CHECK(count == (expanded.isEmpty() ? 0 : expanded.split(QLatin1Char(',')).size()));
    FUZZ_CHECK(themes::CountElements(QString()) == 0);
    return 0;
}
