#include "decks/DeckSettings.h"

#include "platform/OutsideFile.h"
#include "themes/ThemeLanguages.h"

#include <QDir>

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
    // The two keys, each read on its own: a deck's file may hold a section
    // of a million keys, whose list would cost far more than the file. The
    // reader opens regular files only, and no link.
    const QString path = SettingsPath(folderPath);
    const auto read = [&path](const QString& key) {
        return settings::readValueWhole([&](int capacity) {
            return settings::readProfileString(path, kDeckSettingsSection, key, QString(),
                                               capacity);
        });
    };
    const QString words = read(kPicturesAndWordsKey);
    if (words == QLatin1String("1"))
        deck.picturesAndWords = true;
    const QString code = themes::LanguageCode(read(kWordLanguageKey));
    if (IsLanguageCode(code))
        deck.wordLanguage = code;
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
    const QString path = SettingsPath(folderPath);
    // Anything else in its place is left behind: a link may point anywhere,
    // and a file of that size is no settings file of the game's.
    const platform::OpenedFile opened =
        platform::openOutsideFile(path, platform::Links::Refuse, kDeckSettingsMaxBytes);
    return opened.file ? path : QString();
}

} // namespace decks
