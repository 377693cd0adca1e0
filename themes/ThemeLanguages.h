#pragma once

#include <QString>
#include <QStringList>

// The languages a theme's two lists are read aloud in. They live in a section
// of their own, one key per theme name, with a value such as "en,fr" (list 1,
// then list 2), so that the themes' own values keep their format. A theme
// without a line, or a list without a part, is French.
namespace themes {

inline const QString kLanguagesSection = QStringLiteral("Langues");
inline const QString kFrench = QStringLiteral("fr");

// A language code as the game compares it: the language part of a code
// ("en" for "en-GB" or "en_US"), in small letters; empty for an empty code.
QString LanguageCode(const QString& code);

// The language of list 1 or list 2 in a stored value.
QString ListLanguage(const QString& stored, int list);

// The stored value once list 1 or list 2 takes a language; the empty value
// (no line) when both lists are French.
QString WithListLanguage(const QString& stored, int list, const QString& language);

// How the game names a language in French: "Anglais" for "en". A language
// the game has no French name for keeps the name it gives itself.
QString LanguageName(const QString& code);

// Codes ordered by their French names, French first.
QStringList SortedByName(QStringList codes);

} // namespace themes
