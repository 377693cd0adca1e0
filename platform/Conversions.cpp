#include "platform/Conversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace conv {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The number part of a text without its surrounding blanks, or an empty view
// when the text is no number. Shared by isNumeric and toNumber so that the two
// can never disagree.
QStringView numberPart(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;

    qsizetype i = begin;
    if (i < end && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < end && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < end && text[i] == u'.') {
        ++i;
        while (i < end && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (i != end || digits == 0)
        return {};
    return text.mid(begin, end - begin);
}

} // namespace

bool isNumeric(QStringView text) {
    return !numberPart(text).isEmpty();
}

std::optional<double> toNumber(const QString& text) {
    return toNumber(QStringView(text));
}

std::optional<double> toNumber(QStringView text) {
    const QStringView part = numberPart(text);
    if (part.isEmpty())
        return std::nullopt;

    // Only ASCII digits, sign and "." are left, so Latin-1 is exact; from_chars
    // reads them the same way whatever the process locale says.
    std::string ascii(std::size_t(part.size()), '\0');
    std::transform(part.begin(), part.end(), ascii.begin(),
                   [](QChar c) { return static_cast<char>(c.unicode()); });
    const bool negative = ascii.front() == '-';
    if (ascii.front() == '+' || ascii.front() == '-')
        ascii.erase(0, 1);

    double value = 0.0;
    const auto [end, error] =
        std::from_chars(ascii.data(), ascii.data() + ascii.size(), value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Either too large for a double or so small that it is zero for us.
        const bool large = ascii.find_first_of("123456789") < ascii.find('.');
        value = large ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc() || end != ascii.data() + ascii.size()) {
        return std::nullopt; // cannot happen after numberPart, but never guess
    }
    return negative ? -value : value;
}

double roundHalfEven(double value) {
    if (!std::isfinite(value))
        return value;
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction < 0.5)
        return below;
    if (fraction > 0.5)
        return below + 1.0;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

std::optional<std::int32_t> toInt32(QStringView text) {
    const std::optional<double> number = toNumber(text);
    if (!number)
        return std::nullopt;
    const double rounded = roundHalfEven(*number);
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
          rounded <= std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

QString format00(long long value) {
    if (value < 0) {
        // Negating the smallest long long would overflow; go through unsigned.
        const unsigned long long magnitude = 0ULL - static_cast<unsigned long long>(value);
        return u'-' + QString::number(magnitude).rightJustified(2, u'0');
    }
    return QString::number(value).rightJustified(2, u'0');
}

QString formatAt2(long long value) {
    return QString::number(value).rightJustified(2, u' ');
}

QString properCase(const QString& text) {
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    qsizetype i = 0;
    while (i < text.size()) {
        // Whole code points, so that a letter outside the basic plane is cased
        // as one letter rather than as two halves.
        char32_t codePoint = text[i].unicode();
        qsizetype units = 1;
        if (QChar::isHighSurrogate(codePoint) && i + 1 < text.size() &&
            text[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text[i], text[i + 1]);
            units = 2;
        }
        if (QChar::isSpace(codePoint)) {
            result.append(QStringView(text).mid(i, units));
            wordStart = true;
        } else {
            const char32_t cased =
                wordStart ? QChar::toUpper(codePoint) : QChar::toLower(codePoint);
            if (QChar::requiresSurrogates(cased)) {
                result.append(QChar(QChar::highSurrogate(cased)));
                result.append(QChar(QChar::lowSurrogate(cased)));
            } else {
                result.append(QChar(cased));
            }
            wordStart = false;
        }
        i += units;
    }
    return result;
}

} // namespace conv
