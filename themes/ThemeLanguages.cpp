/*
 * Handles the languages of a theme's two lists: it cuts codes to their language part, reads and
 * rewrites the stored "list1,list2" value, names languages in French and orders codes by those
 * names. Every reader and writer goes through `LanguageCode`, so "EN-gb" and "en" compare equal.
 * `LanguageName` looks in the fixed French table first and asks `QLocale` only for codes missing
 * from it, and `SortedByName` orders codes through `LanguageName`.
 */
#include "themes/ThemeLanguages.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <algorithm>

namespace themes {

namespace {

// The languages espeak-ng speaks best known to French speakers.
const QHash<QString, QString>& frenchNames() {
    // The table is built once, on the first call, and is shared by every later call.
    static const QHash<QString, QString> names{
        {QStringLiteral("af"), QStringLiteral("Afrikaans")},
        {QStringLiteral("ar"), QStringLiteral("Arabe")},
        {QStringLiteral("bg"), QStringLiteral("Bulgare")},
        {QStringLiteral("br"), QStringLiteral("Breton")},
        {QStringLiteral("ca"), QStringLiteral("Catalan")},
        {QStringLiteral("cs"), QStringLiteral("Tchèque")},
        {QStringLiteral("cy"), QStringLiteral("Gallois")},
        {QStringLiteral("da"), QStringLiteral("Danois")},
        {QStringLiteral("de"), QStringLiteral("Allemand")},
        {QStringLiteral("el"), QStringLiteral("Grec")},
        {QStringLiteral("en"), QStringLiteral("Anglais")},
        {QStringLiteral("eo"), QStringLiteral("Espéranto")},
        {QStringLiteral("es"), QStringLiteral("Espagnol")},
        {QStringLiteral("et"), QStringLiteral("Estonien")},
        {QStringLiteral("eu"), QStringLiteral("Basque")},
        {QStringLiteral("fa"), QStringLiteral("Persan")},
        {QStringLiteral("fi"), QStringLiteral("Finnois")},
        {QStringLiteral("fr"), QStringLiteral("Français")},
        {QStringLiteral("ga"), QStringLiteral("Irlandais")},
        {QStringLiteral("he"), QStringLiteral("Hébreu")},
        {QStringLiteral("hi"), QStringLiteral("Hindi")},
        {QStringLiteral("hr"), QStringLiteral("Croate")},
        {QStringLiteral("hu"), QStringLiteral("Hongrois")},
        {QStringLiteral("id"), QStringLiteral("Indonésien")},
        {QStringLiteral("is"), QStringLiteral("Islandais")},
        {QStringLiteral("it"), QStringLiteral("Italien")},
        {QStringLiteral("ja"), QStringLiteral("Japonais")},
        {QStringLiteral("ko"), QStringLiteral("Coréen")},
        {QStringLiteral("la"), QStringLiteral("Latin")},
        {QStringLiteral("lb"), QStringLiteral("Luxembourgeois")},
        {QStringLiteral("lt"), QStringLiteral("Lituanien")},
        {QStringLiteral("lv"), QStringLiteral("Letton")},
        {QStringLiteral("nb"), QStringLiteral("Norvégien")},
        {QStringLiteral("nl"), QStringLiteral("Néerlandais")},
        {QStringLiteral("oc"), QStringLiteral("Occitan")},
        {QStringLiteral("pl"), QStringLiteral("Polonais")},
        {QStringLiteral("pt"), QStringLiteral("Portugais")},
        {QStringLiteral("ro"), QStringLiteral("Roumain")},
        {QStringLiteral("ru"), QStringLiteral("Russe")},
        {QStringLiteral("sk"), QStringLiteral("Slovaque")},
        {QStringLiteral("sl"), QStringLiteral("Slovène")},
        {QStringLiteral("sq"), QStringLiteral("Albanais")},
        {QStringLiteral("sr"), QStringLiteral("Serbe")},
        {QStringLiteral("sv"), QStringLiteral("Suédois")},
        {QStringLiteral("sw"), QStringLiteral("Swahili")},
        {QStringLiteral("tr"), QStringLiteral("Turc")},
        {QStringLiteral("uk"), QStringLiteral("Ukrainien")},
        {QStringLiteral("vi"), QStringLiteral("Vietnamien")},
        {QStringLiteral("zh"), QStringLiteral("Chinois")},
    };
    return names;
}

} // namespace

// The code is trimmed and lowered, then cut at its first "-" or "_". For example, " EN_us " gives
// "en". An empty code, or one starting with "-", gives an empty string.
QString LanguageCode(const QString& code) {
    const QString trimmed = code.trimmed().toLower();
    qsizetype end = 0;
    while (end < trimmed.size() && trimmed[end] != u'-' && trimmed[end] != u'_')
        ++end;
    return trimmed.left(end);
}

// List 2 reads the second comma part, and any other list number reads the first. A missing or
// empty part is French: "en" read for list 2 gives "fr", and ",de" read for list 1 gives "fr".
QString ListLanguage(const QString& stored, int list) {
    const QStringList parts = stored.split(u',');
    const qsizetype index = list == 2 ? 1 : 0;
    const QString code = index < parts.size() ? LanguageCode(parts[index]) : QString();
    return code.isEmpty() ? kFrench : code;
}

// Both parts are read back through `ListLanguage` first, so the result always has exactly two
// normalised parts, and any parts after the second are dropped.
QString WithListLanguage(const QString& stored, int list, const QString& language) {
    QString first = ListLanguage(stored, 1);
    QString second = ListLanguage(stored, 2);
    // An empty or blank language means French.
    const QString code = LanguageCode(language).isEmpty() ? kFrench : LanguageCode(language);
    (list == 2 ? second : first) = code;
    // When both lists are French the line is removed. For example, stored "" with list 2 set to
    // "EN-GB" gives "fr,en", and setting list 2 back to "fr" gives the empty value.
    if (first == kFrench && second == kFrench)
        return QString();
    return first + u',' + second;
}

QString LanguageName(const QString& code) {
    const QString language = LanguageCode(code);
    if (const auto found = frenchNames().constFind(language); found != frenchNames().constEnd())
        return *found;
    // A code outside the table is handed to `QLocale`. When it resolves to the C locale, the code
    // itself is shown.
    const QLocale locale(language);
    QString name = locale.language() == QLocale::C ? language : locale.nativeLanguageName();
    // The locale may have no native name, and the code then stands in its place.
    if (name.isEmpty())
        name = language;
    // This guards against an empty code, which has no first letter to raise.
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

QStringList SortedByName(QStringList codes) {
    // French collation, ignoring case, orders accented names such as "Espéranto" where a French
    // reader expects them.
    QCollator collator{QLocale(QLocale::French)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(codes.begin(), codes.end(), [&collator](const QString& a, const QString& b) {
        // The French code comes before every other code, whatever its name.
        if ((a == kFrench) != (b == kFrench))
            return a == kFrench;
        // Names are looked up on each comparison. Codes with equal names end up in no fixed order,
        // since `std::sort` is not stable.
        return collator.compare(LanguageName(a), LanguageName(b)) < 0;
    });
    return codes;
}

} // namespace themes
