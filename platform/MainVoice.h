#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// Which of a speech service's voices reads a language: its main one, not the
// first the service happens to list (for English, a British or American
// voice rather than a Caribbean or Scottish one).
namespace platform {

struct VoiceEntry {
    QString name;   // as the service names it: "English (America)"
    QLocale locale; // the locale the service files it under
};

// The countries whose voice reads a language, best first, after the
// system's own country when the system speaks that language: English from
// Great Britain, then the United States, Ireland, Australia, New Zealand,
// Canada, South Africa, India; French from France, Belgium, Switzerland,
// Canada; German from Germany, Austria, Switzerland; Spanish from Spain,
// Mexico; Portuguese from Portugal, Brazil; Italian from Italy; Dutch from
// the Netherlands, Belgium; any other language from its own main country.
QList<QLocale::Territory> VoiceCountryOrder(const QString& language, const QLocale& system);

// The index in `voices` of the voice that reads `language` ("en"): among the
// voices of that language, the one of the first country in the order above,
// and among several of one country, the one whose name names that country
// ("English (Great Britain)" before "English (Scotland)"), then the first
// listed. -1 when no voice speaks the language.
int MainVoiceIndex(const QList<VoiceEntry>& voices, const QString& language, const QLocale& system);

} // namespace platform
