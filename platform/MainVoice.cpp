/*
 * Picks the main voice for a language from a speech service's list. VoiceCountryOrder ranks
 * countries, putting the system's own first when it speaks the language, then a fixed list per
 * language with no repeats. MainVoiceIndex ranks each voice of that language by three things in
 * turn: its country's place in that order, whether its name names the country, and its place in
 * the list. It keeps the smallest rank.
 */
#include "platform/MainVoice.h"

#include <tuple>

namespace platform {

namespace {

// The language part of a locale's name, as the game compares languages.
QString LanguageOf(const QLocale& locale) {
    // "en_GB" gives "en"; a name with no underscore is returned whole, lowercased.
    return locale.name().section(u'_', 0, 0).toLower();
}

// Names a voice may give its country by, besides the country's own English name.
QStringList CountryNames(QLocale::Territory country) {
    QStringList names{QLocale::territoryToString(country)};
    switch (country) {
    case QLocale::UnitedKingdom:
        names << QStringLiteral("Great Britain") << QStringLiteral("British")
              << QStringLiteral("UK") << QStringLiteral("GB");
        break;
    case QLocale::UnitedStates:
        names << QStringLiteral("America") << QStringLiteral("US");
        break;
    default:
        break;
    }
    return names;
}

bool NamesCountry(const QString& voiceName, QLocale::Territory country) {
    for (const QString& name : CountryNames(country)) {
        // A whole word: "US" in "English (US)", not in "Russian".
        qsizetype at = voiceName.indexOf(name, 0, Qt::CaseInsensitive);
        while (at >= 0) {
            const qsizetype end = at + name.size();
            const bool startsWord = at == 0 || !voiceName[at - 1].isLetter();
            // Only letters break a word, so "US" matches in "English (US)" and "en-US" but not in
            // "Russian", where "us" follows "R".
            const bool endsWord = end >= voiceName.size() || !voiceName[end].isLetter();
            if (startsWord && endsWord)
                return true;
            // Searching again from one past the last hit finds any later occurrence; the loop ends
            // when indexOf gives -1.
            at = voiceName.indexOf(name, at + 1, Qt::CaseInsensitive);
        }
    }
    return false;
}

} // namespace

QList<QLocale::Territory> VoiceCountryOrder(const QString& language, const QLocale& system) {
    QList<QLocale::Territory> order;
    // AnyTerritory is skipped, so an unset country never heads the order.
    if (LanguageOf(system) == language && system.territory() != QLocale::AnyTerritory)
        order << system.territory();
    QList<QLocale::Territory> fixed;
    if (language == QLatin1String("en"))
        fixed = {QLocale::UnitedKingdom, QLocale::UnitedStates, QLocale::Ireland,
                 QLocale::Australia,     QLocale::NewZealand,   QLocale::Canada,
                 QLocale::SouthAfrica,   QLocale::India};
    else if (language == QLatin1String("fr"))
        fixed = {QLocale::France, QLocale::Belgium, QLocale::Switzerland, QLocale::Canada};
    else if (language == QLatin1String("de"))
        fixed = {QLocale::Germany, QLocale::Austria, QLocale::Switzerland};
    else if (language == QLatin1String("es"))
        fixed = {QLocale::Spain, QLocale::Mexico};
    else if (language == QLatin1String("pt"))
        fixed = {QLocale::Portugal, QLocale::Brazil};
    else if (language == QLatin1String("it"))
        fixed = {QLocale::Italy};
    else if (language == QLatin1String("nl"))
        fixed = {QLocale::Netherlands, QLocale::Belgium};
    else
        fixed = {QLocale(language).territory()};
    // A country already taken from the system stays first: a Canadian system with "fr" gives
    // Canada, France, Belgium, Switzerland.
    for (QLocale::Territory country : fixed) {
        if (!order.contains(country))
            order << country;
    }
    return order;
}

int MainVoiceIndex(const QList<VoiceEntry>& voices, const QString& language,
                   const QLocale& system) {
    const QList<QLocale::Territory> order = VoiceCountryOrder(language, system);
    int best = -1;
    std::tuple<qsizetype, int, int> bestRank;
    for (int i = 0; i < voices.size(); ++i) {
        const VoiceEntry& voice = voices[i];
        if (LanguageOf(voice.locale) != language)
            continue;
        const QLocale::Territory country = voice.locale.territory();
        qsizetype countryRank = order.indexOf(country);
        // A country outside the order ranks after every listed one.
        if (countryRank < 0)
            countryRank = order.size();
        // Tuples compare field by field, so (1,0,4) beats (1,1,2): a later voice named for its
        // country wins over an earlier one of the same country that is not.
        const std::tuple<qsizetype, int, int> rank{countryRank,
                                                   NamesCountry(voice.name, country) ? 0 : 1, i};
        // best < 0 marks the first voice of the language, when bestRank holds nothing yet; ties
        // cannot happen, since i differs.
        if (best < 0 || rank < bestRank) {
            best = i;
            bestRank = rank;
        }
    }
    return best;
}

} // namespace platform
