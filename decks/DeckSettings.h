#pragma once

#include "settings/ProfileFile.h"

#include <QString>

// A picture deck's own settings, kept in a small file inside the deck's
// folder, so that they travel with the folder when it is shared. The file
// has the format of the game's settings file (Windows-1252, CR LF) and goes
// through the same reader and writer.
namespace decks {

inline const QString kDeckSettingsFile = QStringLiteral("Cartapareil-jeu.ini");
inline const QString kDeckSettingsSection = QStringLiteral("Jeu");

struct DeckSettings {
    // Each pair is a picture and a card with its written word.
    bool picturesAndWords = false;
    // The language the words are written and read in ("fr", "en").
    QString wordLanguage = QStringLiteral("fr");

    bool operator==(const DeckSettings&) const = default;
};

// The settings of the deck in that folder, read whole from its file. A
// missing file, one that is no regular file, and values that do not read
// give today's behaviour: pictures paired with themselves, in French.
DeckSettings ReadDeckSettings(const QString& folderPath);

// Writes the file anew in one go, through a temporary file renamed into
// place; false (the old file whole) when it could not be written, with why.
bool WriteDeckSettings(const QString& folderPath, const DeckSettings& deckSettings,
                       settings::WriteFailure* failure = nullptr);

// The deck's settings file to copy with its pictures when the folder is
// brought in as a new deck: its path when it is a regular file (no link) of
// at most kDeckSettingsMaxBytes; empty otherwise.
constexpr qint64 kDeckSettingsMaxBytes = 64 * 1024;
QString DeckSettingsFileToCopy(const QString& folderPath);

} // namespace decks
