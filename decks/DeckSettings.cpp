#include "decks/DeckSettings.h"

#include "themes/ThemeLanguages.h"

#include <QDir>
#include <QFileInfo>

namespace decks {

namespace {

const QString kPicturesAndWordsKey = QStringLiteral("ImagesEtMots");
const QString kWordLanguageKey = QStringLiteral("LangueDesMots");

QString SettingsPath(const QString& folderPath) {
    return QDir(folderPath).filePath(kDeckSettingsFile);
}

// A language code is letters only, two or three of them once made small.
bool IsLanguageCode(const QString& code) {
    if (code.size() < 2 || code.size() > 3)
        return false;
    for (QChar c : code) {
        if (c < u'a' || c > u'z')
            return false;
    }
    return true;
}

} // namespace

DeckSettings ReadDeckSettings(const QString& folderPath) {
    DeckSettings deck;
    // One reading of the whole section; the reader opens regular files only.
    const auto entries =
        settings::readProfileSection(SettingsPath(folderPath), kDeckSettingsSection);
    for (const auto& [key, value] : entries) {
        if (key.compare(kPicturesAndWordsKey, Qt::CaseInsensitive) == 0) {
            if (value == QLatin1String("1"))
                deck.picturesAndWords = true;
            else if (value == QLatin1String("0"))
                deck.picturesAndWords = false;
        } else if (key.compare(kWordLanguageKey, Qt::CaseInsensitive) == 0) {
            const QString code = themes::LanguageCode(value);
            if (IsLanguageCode(code))
                deck.wordLanguage = code;
        }
    }
    return deck;
}

bool WriteDeckSettings(const QString& folderPath, const DeckSettings& deckSettings,
                       settings::WriteFailure* failure) {
    using settings::ProfileEdit;
    const auto set = [](const QString& key, const QString& value) {
        return ProfileEdit{ProfileEdit::Kind::SetKey, kDeckSettingsSection, key, value, {}};
    };
    return settings::editProfile(
        SettingsPath(folderPath),
        {set(kPicturesAndWordsKey,
             deckSettings.picturesAndWords ? QStringLiteral("1") : QStringLiteral("0")),
         set(kWordLanguageKey, deckSettings.wordLanguage)},
        failure);
}

QString DeckSettingsFileToCopy(const QString& folderPath) {
    const QFileInfo file(SettingsPath(folderPath));
    // Anything else in its place is left behind: a link may point anywhere,
    // and a file of that size is no settings file of the game's.
    if (file.isSymLink() || !file.isFile() || file.size() > kDeckSettingsMaxBytes)
        return QString();
    return file.filePath();
}

} // namespace decks
