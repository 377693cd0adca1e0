#include "themes/ThemeLook.h"

#include "platform/Conversions.h"

#include <QStringList>
#include <cstdint>
#include <limits>

namespace themes {

StyleFlags StyleFromCode(const QString& sStyle) {
    // Only these seven exact texts take effect: "gi" or "IG" draw plain.
    if (sStyle == QLatin1String("G"))
        return {true, false, false};
    if (sStyle == QLatin1String("I"))
        return {false, true, false};
    if (sStyle == QLatin1String("S"))
        return {false, false, true};
    if (sStyle == QLatin1String("GI"))
        return {true, true, false};
    if (sStyle == QLatin1String("GS"))
        return {true, false, true};
    if (sStyle == QLatin1String("IS"))
        return {false, true, true};
    if (sStyle == QLatin1String("GIS"))
        return {true, true, true};
    return {};
}

QString FirstColourPart(const QString& sColours) {
    const qsizetype slash = sColours.indexOf(u'/');
    return slash < 0 ? sColours : sColours.left(slash);
}

QString SecondColourPart(const QString& sColours) {
    const qsizetype slash = sColours.indexOf(u'/');
    return slash < 0 ? sColours : sColours.mid(slash + 1);
}

std::optional<std::int32_t> ReadColourPart(const QString& part) {
    // The first three pieces between commas; what follows the third is not read.
    QStringView pieces[3];
    QStringView rest(part);
    for (int i = 0; i < 3; ++i) {
        const qsizetype comma = rest.indexOf(u',');
        if (comma < 0 && i < 2)
            return std::nullopt;
        pieces[i] = comma < 0 ? rest : rest.first(comma);
        rest = comma < 0 ? QStringView() : rest.sliced(comma + 1);
    }
    std::int32_t components[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> number = conv::toNumber(pieces[i]);
        if (!number)
            return std::nullopt;
        const double whole = conv::roundHalfEven(*number);
        // A component is a 16-bit whole number; one too large for that is no
        // colour at all, one above 255 is as bright as a component gets.
        if (!(whole >= 0 && whole <= std::numeric_limits<std::int16_t>::max()))
            return std::nullopt;
        components[i] = whole > 255 ? 255 : static_cast<std::int32_t>(whole);
    }
    return components[0] + 256 * components[1] + 65536 * components[2];
}

} // namespace themes
