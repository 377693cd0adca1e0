#include "themes/ThemeFile.h"

#include "platform/DataFolder.h"
#include "platform/FileNames.h"
#include "platform/OutsideFile.h"
#include "settings/AnsiText.h"
#include "settings/ProfileFile.h"
#include "settings/modReadWriteINI.h"
#include "themes/ElementList.h"
#include "themes/ThemeLanguages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSaveFile>
#include <QSet>
#include <algorithm>

namespace themes {

namespace {

// Bytes a text file does not hold: NUL and the control characters other than
// tab and the line ends.
bool looksBinary(const QByteArray& bytes) {
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && u != '\t' && u != '\r' && u != '\n')
            return true;
    }
    return false;
}

// Nothing but blanks and line ends, looked at in place: a copy of a large
// file costs its size again.
bool isBlankText(const QByteArray& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    });
}

QStringList namesOfList(const QString& list) {
    QStringList names = list.split(QChar(0));
    while (!names.isEmpty() && names.last().isEmpty())
        names.removeLast();
    return names;
}

ThemeFileContents refused(const QString& why) {
    return {{}, why};
}

// A "Langues" value as the editor writes it: empty, or two language codes of
// two or three small letters.
bool IsLanguagesLine(const QString& line) {
    if (line.isEmpty())
        return true;
    const QStringList codes = line.split(u',');
    if (codes.size() != 2)
        return false;
    for (const QString& code : codes) {
        if (code.size() < 2 || code.size() > 3)
            return false;
        for (const QChar c : code) {
            if (c < u'a' || c > u'z')
                return false;
        }
    }
    return true;
}

// The languages line as the editor writes it: none when both lists are French.
QString LanguagesLine(const QString& stored) {
    return stored.isEmpty() ? QString() : WithListLanguage(stored, 1, ListLanguage(stored, 1));
}

} // namespace

QString ThemeEntryProblem(const ThemeFileEntry& entry, std::int64_t* characters) {
    const QString shown = QStringLiteral("« ") + entry.name + QStringLiteral(" »");
    // The editor's own rule: a name it takes travels intact, "/" included;
    // only the file's name is made safe.
    if (!ThemeNameProblem(entry.name).isEmpty())
        return QStringLiteral("le nom du thème %1 ne peut pas être enregistré dans le fichier des "
                              "thèmes")
            .arg(shown);
    // A lone CR inside a line is kept by the reader, but no settings file can hold it.
    if (entry.value.contains(u'\r') || entry.value.contains(u'\n') ||
        entry.value.contains(QChar(0)))
        return QStringLiteral("la valeur du thème %1 contient un saut de ligne, que le fichier "
                              "des thèmes ne sait pas garder")
            .arg(shown);
    // Checked before anything is split or measured: a real theme is far shorter.
    if (entry.value.size() > kMaxThemeFileValue)
        return QStringLiteral("la valeur du thème %1 est trop longue (%2 caractères ; un thème "
                              "en a au plus %3)")
            .arg(shown)
            .arg(entry.value.size())
            .arg(kMaxThemeFileValue);
    const QList<QStringView> fields = QStringView(entry.value).split(u';');
    if (fields.size() < 5 || fields.size() > 6)
        return QStringLiteral("la valeur du thème %1 n'est pas celle d'un thème (police;style;"
                              "taille;couleurs;liste 1;liste 2)")
            .arg(shown);
    // Ranges multiply a list up to a thousand times when it is expanded: a
    // theme that would cost more than any real one is refused here, so that
    // bringing it in cannot fill the memory, now or at a later start.
    const QString list2 = fields.size() == 6 ? fields[5].toString() : QString();
    if (const QString cost = ThemeCostProblem(fields[4].toString(), list2, characters);
        !cost.isEmpty())
        return QStringLiteral("le thème %1 est trop grand : %2").arg(shown, cost);
    if (!IsLanguagesLine(entry.languages))
        return QStringLiteral("la langue du thème %1 (« %2 ») n'est pas un code de langue")
            .arg(shown, entry.languages.left(40));
    return {};
}

ThemeFileContents ReadThemeFile(const QString& path) {
    // The player named this file: a link to it is followed, but only a
    // regular file is read, as the file opened shows it.
    const platform::OpenedFile opened =
        platform::openOutsideFile(path, platform::Links::Follow, kMaxThemeFileBytes);
    switch (opened.problem) {
    case platform::FileProblem::None:
        break;
    case platform::FileProblem::Missing:
        return refused(QStringLiteral("le fichier n'existe pas"));
    case platform::FileProblem::Directory:
        return refused(QStringLiteral("ce n'est pas un fichier, mais un dossier"));
    case platform::FileProblem::NotRegular:
        return refused(QStringLiteral("ce n'est pas un fichier ordinaire (un tube, une prise ou "
                                      "un périphérique)"));
    case platform::FileProblem::NoPermission:
        return refused(QStringLiteral("vous n'avez pas le droit de lire ce fichier"));
    case platform::FileProblem::TooLarge:
        return refused(QStringLiteral("le fichier est trop gros (%1 octets ; un fichier de thèmes "
                                      "en a au plus %2)")
                           .arg(opened.size)
                           .arg(kMaxThemeFileBytes));
    default:
        return refused(
            QStringLiteral("le fichier ne peut pas être lu (%1)").arg(opened.errorText()));
    }
    // A file that grew past the limit since it was opened is still refused.
    QByteArray bytes = opened.file->read(kMaxThemeFileBytes + 1);
    if (opened.file->error() != QFileDevice::NoError)
        return refused(
            QStringLiteral("le fichier ne peut pas être lu (%1)").arg(opened.file->errorString()));
    if (bytes.size() > kMaxThemeFileBytes)
        return refused(QStringLiteral("le fichier est trop gros (un fichier de thèmes a au plus "
                                      "%1 octets)")
                           .arg(kMaxThemeFileBytes));
    if (isBlankText(bytes))
        return refused(QStringLiteral("le fichier est vide"));
    if (looksBinary(bytes))
        return refused(QStringLiteral("ce n'est pas un fichier texte"));

    // Read by the settings file's own rules, with room for the whole file so
    // that no name and no value is ever cut, from the very bytes checked
    // above: the file is read once, whatever happens to it meanwhile.
    const int capacity = static_cast<int>(bytes.size()) + 2;
    const settings::ProfileText text(std::move(bytes));
    const QString sections = text.read(std::nullopt, std::nullopt, QString(), capacity).text();
    bool hasSection = false;
    for (const QString& section : namesOfList(sections))
        hasSection = hasSection || section.compare(kThemesSection, Qt::CaseInsensitive) == 0;
    if (!hasSection)
        return refused(QStringLiteral("il ne contient pas de section « %1 »").arg(kThemesSection));
    const QList<std::pair<QString, QString>> entries = text.section(kThemesSection);
    if (entries.isEmpty())
        return refused(
            QStringLiteral("sa section « %1 » ne contient aucun thème").arg(kThemesSection));

    // A theme's line is found as the game finds it: ignoring case, the first
    // of equal names.
    QHash<QString, QString> languageOf;
    for (const auto& [name, line] : text.section(kLanguagesSection)) {
        if (!languageOf.contains(name.toCaseFolded()))
            languageOf.insert(name.toCaseFolded(), line);
    }

    ThemeFileContents contents;
    std::int64_t budget = kMaxCollectionCharacters;
    for (const auto& [name, value] : entries) {
        const ThemeFileEntry entry{name, value,
                                   LanguagesLine(languageOf.value(name.toCaseFolded()))};
        std::int64_t characters = 0;
        if (const QString problem = ThemeEntryProblem(entry, &characters); !problem.isEmpty())
            return refused(problem);
        budget -= characters;
        if (budget < 0)
            return refused(
                QStringLiteral("avec le thème « %1 », ses thèmes font ensemble plus "
                               "de %2 caractères une fois leurs plages développées, "
                               "plus que le jeu n'en garde")
                    .arg(name, QLocale(QLocale::French).toString(kMaxCollectionCharacters)));
        contents.themes.append(entry);
    }
    return contents;
}

QString WriteThemeFile(const QString& path, const QList<ThemeRecord>& themes) {
    QString text = u'[' + kThemesSection + QStringLiteral("]\r\n");
    QString languages;
    for (const ThemeRecord& theme : themes) {
        const ThemeFileEntry entry{theme.sName, ThemeValueText(theme),
                                   LanguagesLine(theme.sLanguages)};
        if (settings::toAnsi(entry.name) != entry.name ||
            settings::toAnsi(entry.value) != entry.value || entry.value.contains(u'\r') ||
            entry.value.contains(u'\n') || entry.value.contains(QChar(0)))
            return QStringLiteral("le thème « %1 » contient un caractère que le fichier ne sait "
                                  "pas garder")
                .arg(theme.sName);
        if (const QString problem = ThemeEntryProblem(entry); !problem.isEmpty())
            return problem;
        text += entry.name + u'=' + entry.value + QStringLiteral("\r\n");
        if (!entry.languages.isEmpty())
            languages += entry.name + u'=' + entry.languages + QStringLiteral("\r\n");
    }
    if (!languages.isEmpty())
        text += u'[' + kLanguagesSection + QStringLiteral("]\r\n") + languages;
    const QByteArray bytes = settings::encodeAnsi(text);
    QSaveFile file(path);
    // Unbuffered, so that a write cut short shows in what write() returns.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

namespace {

// The path with links and ".." resolved, as far as it exists: a file not yet
// there is named in its folder's resolved path.
QString resolved(const QString& path) {
    const QFileInfo info(path);
    if (const QString canonical = info.canonicalFilePath(); !canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                            : folder + u'/' + info.fileName();
}

} // namespace

QString KeptFileProblem(const QString& path, const QString& programFolder,
                        const QString& settingsFile) {
    const QString target = resolved(path);
    if (!settingsFile.isEmpty() && target == resolved(settingsFile))
        return QStringLiteral("c'est le fichier des thèmes du jeu, qui garde tous vos thèmes ; "
                              "choisissez un autre nom");
    if (programFolder.isEmpty())
        return {};
    const QString folder = resolved(programFolder);
    if (QFileInfo(target).absolutePath() == folder &&
        platform::seededFileNames().contains(QFileInfo(target).fileName(), Qt::CaseInsensitive))
        return QStringLiteral("c'est un fichier que le jeu lit à son démarrage ; choisissez un "
                              "autre nom");
    const QFileInfo info(target);
    if ((info.exists() || info.isSymLink()) && target.startsWith(folder + u'/'))
        return QStringLiteral("ce fichier est dans le dossier du jeu, qui le garde ; choisissez "
                              "un autre nom ou un autre dossier");
    return {};
}

QString DefaultThemeFileName(const QString& themeName) {
    return platform::SafeFileName(themeName, QStringLiteral("theme")) + u'.' + kThemeFileSuffix;
}

QString NumberedName(const QString& name, const std::function<bool(const QString&)>& taken) {
    for (int n = 2;; ++n) {
        const QString candidate = name + QStringLiteral(" (%1)").arg(n);
        if (!taken(candidate))
            return candidate;
    }
}

ThemeImportPlan PlanThemeImport(
    const QStringList& existingNames, const QList<ThemeFileEntry>& incoming,
    const std::function<ClashAnswer(const QString& name, const QString& numbered)>& ask) {
    ThemeImportPlan plan;
    QStringList names = existingNames; // grows with every name the import takes
    const auto find = [&names](const QString& name) {
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (names[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return qsizetype(-1);
    };
    // The names this import writes: a later theme of the same name is not
    // "already there" (it would overwrite the first one and be counted twice);
    // it comes in under the next free number, which the count then tells.
    QSet<qsizetype> written;
    for (const ThemeFileEntry& theme : incoming) {
        const qsizetype clash = find(theme.name);
        if (clash < 0) {
            written.insert(names.size());
            names.append(theme.name);
            plan.entries.append({theme.name, theme.value});
            plan.languages.append(theme.languages);
            continue;
        }
        const QString numbered =
            NumberedName(theme.name, [&find](const QString& name) { return find(name) >= 0; });
        if (written.contains(clash)) {
            written.insert(names.size());
            names.append(numbered);
            plan.entries.append({numbered, theme.value});
            plan.languages.append(theme.languages);
            continue;
        }
        switch (ask(theme.name, numbered)) {
        case ClashAnswer::Replace:
            // The settings file keeps the spelling the name has there.
            written.insert(clash);
            plan.replaced.append(names[clash]);
            plan.entries.append({names[clash], theme.value});
            plan.languages.append(theme.languages);
            break;
        case ClashAnswer::AddNumbered:
            written.insert(names.size());
            names.append(numbered);
            plan.entries.append({numbered, theme.value});
            plan.languages.append(theme.languages);
            break;
        case ClashAnswer::Cancel:
            return {true, {}, {}, {}};
        }
    }
    return plan;
}

} // namespace themes
