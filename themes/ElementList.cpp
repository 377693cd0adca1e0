#include "themes/ElementList.h"

#include "platform/Conversions.h"
#include "settings/AnsiText.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

namespace themes {

namespace {

// The most elements one range may stand for; a range with more expands to
// nothing, like any other inside that is no range. A deal needs 10 elements and
// a card shows a few characters, so no real theme comes near this: the limit
// only keeps a slip such as [1-100000000] from filling the
// memory or freezing the editor, whose preview expands the list at every key.
// It also bounds the whole expansion: "[1-1000]" spends 8 typed characters on
// 3,893 expanded ones, so a list grows at most about 500-fold even when every
// range in it sits at the limit, and a list of a few thousand characters still
// expands in milliseconds. Character ranges never reach the limit (at most 256
// codes).
constexpr std::int64_t kMaxRangeElements = 1000;

// The characters whose Windows-1252 codes run from that of the lower bound's
// first character to that of the upper bound's, joined by ",". The settings file
// is in that code page, so the order of the letters follows it (é, ê, ë are
// neighbours there). A bound character that has no Windows-1252 code makes the
// range expand to nothing: it cannot be placed in that order, and a character
// the settings file cannot hold could not have been typed into a stored list.
QString characterRange(QStringView lowerBound, QStringView upperBound) {
    // The first character as a whole code point, so that a character outside the
    // basic plane is refused as one character, not encoded as two halves.
    const auto firstCharacter = [](QStringView bound) {
        const qsizetype units =
            bound.size() > 1 && bound[0].isHighSurrogate() && bound[1].isLowSurrogate() ? 2 : 1;
        return bound.left(units);
    };

    // Windows-1252 gives the characters below 128 and from 160 to 255 the codes
    // Latin-1 gives them, both ways; only the rest needs the code page's table,
    // which the settings layer keeps looked up.
    const auto isCommon = [](int code) { return code < 0x80 || (code >= 0xA0 && code <= 0xFF); };
    const auto codeOf = [&](QStringView bound) -> std::optional<int> {
        const QStringView character = firstCharacter(bound);
        if (character.size() == 1 && isCommon(character[0].unicode()))
            return character[0].unicode();
        // Outside the common part, "?" can only stand for a character the
        // code page lacks.
        const QByteArray code = settings::encodeAnsi(character);
        if (code.size() != 1 || code[0] == '?')
            return std::nullopt;
        return static_cast<unsigned char>(code[0]);
    };
    const std::optional<int> lowerCode = codeOf(lowerBound);
    const std::optional<int> upperCode = codeOf(upperBound);
    if (!lowerCode || !upperCode)
        return {};
    const int lower = *lowerCode;
    const int upper = *upperCode;
    if (lower > upper)
        return {};

    QString expansion(2 * (upper - lower) + 1, Qt::Uninitialized);
    const auto put = [&expansion, lower](int code, QChar character) {
        const qsizetype at = 2 * (code - lower);
        if (at != 0)
            expansion[at - 1] = u',';
        expansion[at] = character;
    };
    if (upper < 0x80 || lower >= 0xA0) {
        for (int code = lower; code <= upper; ++code)
            put(code, QChar(code));
        return expansion;
    }
    QByteArray codes;
    codes.reserve(upper - lower + 1);
    for (int code = lower; code <= upper; ++code)
        codes.append(static_cast<char>(code));
    // Every byte decodes to one character; the five codes Windows-1252
    // leaves unassigned come back as the control characters of the same
    // number, as on Windows itself.
    const QString characters = settings::decodeAnsi(codes);
    if (characters.size() != codes.size())
        return {};
    for (int code = lower; code <= upper; ++code)
        put(code, characters[code - lower]);
    return expansion;
}

// What one bracket's inside stands for: a range of numbers (kept as its
// bounds, so that it can be measured without being written out), a range of
// characters, or nothing.
struct RangeOf {
    bool numbers = false;
    std::int32_t lower = 0;
    std::int32_t upper = 0;
    QString characters; // of a character range; empty for nothing
};

RangeOf expandInside(QStringView inside) {
    const qsizetype dash = inside.indexOf(u'-');
    if (dash < 0 || inside.indexOf(u'-', dash + 1) >= 0)
        return {}; // not exactly two bounds
    const QStringView lowerBound = inside.left(dash);
    const QStringView upperBound = inside.mid(dash + 1);
    if (upperBound.isEmpty())
        return {};

    const bool lowerIsNumber = conv::isNumeric(lowerBound);
    const bool upperIsNumber = conv::isNumeric(upperBound);
    if (lowerIsNumber && upperIsNumber) {
        // A bound beyond the 32-bit range is no usable number; the range then
        // stands for nothing, as a range too large does.
        const std::optional<std::int32_t> lower = conv::toInt32(lowerBound);
        const std::optional<std::int32_t> upper = conv::toInt32(upperBound);
        if (!lower || !upper)
            return {};
        const std::int64_t count = std::int64_t{*upper} - *lower + 1;
        if (count < 1 || count > kMaxRangeElements)
            return {};
        return {true, *lower, *upper, {}};
    }
    if (!lowerIsNumber && !upperIsNumber && !lowerBound.isEmpty())
        return {false, 0, 0, characterRange(lowerBound, upperBound)};
    return {};
}

// The characters of the decimal numbers from 1 to n (n >= 0), without separators.
std::int64_t digitsUpTo(std::int64_t n) {
    std::int64_t total = 0;
    std::int64_t first = 1;
    for (int digits = 1; first <= n; ++digits, first *= 10)
        total += (std::min(n, first * 10 - 1) - first + 1) * digits;
    return total;
}

// The characters of the integers lower..upper written in decimal and joined by ",".
std::int64_t numberRangeSize(std::int64_t lower, std::int64_t upper) {
    const std::int64_t count = upper - lower + 1;
    std::int64_t digits = 0;
    if (upper >= 0)
        digits += digitsUpTo(upper) - digitsUpTo(std::max<std::int64_t>(lower, 1) - 1) +
                  (lower <= 0 ? 1 : 0); // the 0
    if (lower < 0) {
        // -n takes the characters of n and its sign.
        const std::int64_t high = -lower;
        const std::int64_t low = upper < 0 ? -upper : 1;
        digits += digitsUpTo(high) - digitsUpTo(low - 1) + (high - low + 1);
    }
    return digits + count - 1;
}

void letPendingEventsRun() {
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
}

} // namespace

// Every pass takes the first "[" of the text and the first "]" after it, and
// replaces the pair and what stands between by the expansion. Characters that a
// range produced are read again by the following passes, as any typed text is.
//
// A "]" that stands before the first "[" (typed so, or produced by a character
// range such as [\-a]) closes nothing: it stays in the text as written, exactly
// as a "]" does in a list with no "[" at all, and the pass pairs the "[" with
// the first "]" after it. Dropping the stray "]" instead would change the text
// the user wrote; stopping there would leave the ranges after it unexpanded.
//
// Why the loop ends: a pass removes one "[" and one "]". A number range adds no
// bracket. A character range holds every code at most once, so it adds at most
// one "[" and one "]", and adds both only when it runs from "[" or below to "]"
// or above; it then reads "...[,\,]..." and, since nothing before it holds a
// "[", the very next pass takes exactly that "[,\,]", whose inside has no "-",
// and removes it for nothing. So the number of brackets falls by at least two
// over every two passes, and there are never more passes than about the
// brackets of the typed list.
//
// The text before the current "[" holds no "[" any more and no later pass can
// change it, so it moves to the finished part at once. The part still to read
// is kept back to front, so that putting an expansion back in front of it for
// another reading is an append, not a copy of everything after it: every
// character is moved a bounded number of times and the time grows with the
// size of the output, however many ranges the list holds.
namespace {

// Walks the ranges of a text as described above and hands the sink the finished
// text piece by piece, in order: plain text, and number ranges by their bounds.
template <typename Sink> void WalkRanges(const QString& text, Sink& sink) {
    const auto reversed = [](QStringView forwards) {
        QString backwards(forwards.size(), Qt::Uninitialized);
        std::reverse_copy(forwards.begin(), forwards.end(), backwards.begin());
        return backwards;
    };

    const auto appendReversed = [](QString& to, QStringView forwards) {
        const qsizetype at = to.size();
        to.resize(at + forwards.size());
        std::reverse_copy(forwards.begin(), forwards.end(), to.begin() + at);
    };

    QString unread = reversed(text); // its last character is the next to read
    QString inside;                  // of the current brackets, kept for the next ones

    for (;;) {
        const qsizetype open = unread.lastIndexOf(u'[');
        const qsizetype close = open > 0 ? unread.lastIndexOf(u']', open - 1) : -1;
        if (open < 0 || close < 0)
            break;

        sink.text(reversed(QStringView(unread).mid(open + 1)));
        inside.resize(0);
        appendReversed(inside, QStringView(unread).mid(close + 1, open - close - 1));
        const RangeOf range = expandInside(inside);
        unread.truncate(close);
        if (range.numbers)
            sink.numbers(range.lower, range.upper);
        else if (range.characters.contains(u'['))
            appendReversed(unread, range.characters); // to be read again
        else
            sink.text(range.characters); // a "]" in it can only be a stray one
        sink.rangeDone();
    }
    sink.text(reversed(unread));
}

// Builds the expansion.
struct ExpansionText {
    QString finished; // holds no "["

    void text(QStringView piece) { finished.append(piece); }
    void numbers(std::int32_t lower, std::int32_t upper) {
        char digits[16];
        for (std::int64_t n = lower; n <= upper; ++n) {
            if (n != lower)
                finished.append(u',');
            const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
            finished.append(QLatin1StringView(digits, end - digits));
        }
    }
    void rangeDone() { letPendingEventsRun(); }
};

// Only counts it: number ranges, the only ones that grow large, are counted
// from their bounds; no event runs, so that a count is cheap and safe anywhere.
struct ExpansionCount {
    ExpansionSize size;
    std::int64_t commas = 0;

    void text(QStringView piece) {
        size.characters += piece.size();
        commas += piece.count(u',');
    }
    void numbers(std::int32_t lower, std::int32_t upper) {
        size.characters += numberRangeSize(lower, upper);
        commas += std::int64_t{upper} - lower;
    }
    void rangeDone() {}
};

} // namespace

QString ExpandRanges(const QString& text) {
    // Most lists hold no range at all: they are their own expansion.
    if (!text.contains(u'['))
        return text;
    ExpansionText expansion;
    WalkRanges(text, expansion);
    return expansion.finished;
}

ExpansionSize MeasureExpansion(const QString& text) {
    ExpansionCount count;
    if (!text.contains(u'['))
        count.text(text);
    else
        WalkRanges(text, count);
    count.size.elements = count.size.characters == 0 ? 0 : count.commas + 1;
    return count.size;
}

QString ThemeCostProblem(const QString& list1, const QString& list2, std::int64_t* characters) {
    const ExpansionSize first = MeasureExpansion(list1);
    const ExpansionSize second = MeasureExpansion(list2);
    if (characters)
        *characters = first.characters + second.characters;
    const QLocale french(QLocale::French);
    for (const auto& [list, size] : {std::pair{1, first}, std::pair{2, second}}) {
        if (size.elements > kMaxListElements)
            return QStringLiteral("sa liste %1 compte %2 éléments une fois ses plages "
                                  "développées ; une liste en a au plus %3")
                .arg(list)
                .arg(french.toString(qint64(size.elements)), french.toString(kMaxListElements));
    }
    if (first.characters + second.characters > kMaxThemeCharacters)
        return QStringLiteral("ses listes font %1 caractères une fois leurs plages développées ; "
                              "un thème en a au plus %2")
            .arg(french.toString(qint64(first.characters + second.characters)),
                 french.toString(kMaxThemeCharacters));
    return {};
}

QString ExpandRangesWithinBounds(const QString& text) {
    const ExpansionSize size = MeasureExpansion(text);
    if (size.elements > kMaxListElements || size.characters > kMaxThemeCharacters)
        return {};
    return ExpandRanges(text);
}

long CountElements(const QString& expanded) {
    if (expanded.isEmpty())
        return 0;
    return static_cast<long>(expanded.count(u',')) + 1;
}

} // namespace themes
