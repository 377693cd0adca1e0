#include "themes/ThemeFile.h"

#include "settings/AnsiText.h"
#include "settings/ProfileFile.h"
#include "settings/modReadWriteINI.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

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

QStringList namesOfList(const QString& list) {
    QStringList names = list.split(QChar(0));
    while (!names.isEmpty() && names.last().isEmpty())
        names.removeLast();
    return names;
}

ThemeFileContents refused(const QString& why) {
    return {{}, why};
}

} // namespace

QString ThemeEntryProblem(const ThemeFileEntry& entry) {
    const QString shown = QStringLiteral("« ") + entry.name + QStringLiteral(" »");
    if (entry.name.contains(u'/') || entry.name.contains(u'\\'))
        return QStringLiteral("le nom du thème %1 contient une barre oblique (/ ou \\)").arg(shown);
    if (!modReadWriteINI::IsStorableIniKey(entry.name))
        return QStringLiteral("le nom du thème %1 ne peut pas être enregistré dans le fichier des "
                              "thèmes")
            .arg(shown);
    // A lone CR inside a line is kept by the reader, but no settings file can hold it.
    if (entry.value.contains(u'\r') || entry.value.contains(u'\n') ||
        entry.value.contains(QChar(0)))
        return QStringLiteral("la valeur du thème %1 contient un saut de ligne, que le fichier "
                              "des thèmes ne sait pas garder")
            .arg(shown);
    // Ranges multiply a list several hundred times when it is expanded: a
    // file from someone else is held to what a real theme needs, so that
    // bringing it in cannot exhaust the memory.
    if (entry.value.size() > kMaxThemeFileValue)
        return QStringLiteral("la valeur du thème %1 est trop longue (%2 caractères ; un thème "
                              "en a au plus %3)")
            .arg(shown)
            .arg(entry.value.size())
            .arg(kMaxThemeFileValue);
    const qsizetype fields = entry.value.count(u';') + 1;
    if (fields < 5 || fields > 6)
        return QStringLiteral("la valeur du thème %1 n'est pas celle d'un thème (police;style;"
                              "taille;couleurs;liste 1;liste 2)")
            .arg(shown);
    return {};
}

ThemeFileContents ReadThemeFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return refused(QStringLiteral("le fichier n'existe pas"));
    if (!info.isFile())
        return refused(QStringLiteral("ce n'est pas un fichier"));
    if (info.size() > kMaxThemeFileBytes)
        return refused(QStringLiteral("le fichier est trop gros (%1 octets ; un fichier de thèmes "
                                      "en a au plus %2)")
                           .arg(info.size())
                           .arg(kMaxThemeFileBytes));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(
            QStringLiteral("le fichier ne peut pas être lu (%1)").arg(file.errorString()));
    const QByteArray bytes = file.read(kMaxThemeFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return refused(
            QStringLiteral("le fichier ne peut pas être lu (%1)").arg(file.errorString()));
    if (bytes.size() > kMaxThemeFileBytes)
        return refused(QStringLiteral("le fichier est trop gros (un fichier de thèmes a au plus "
                                      "%1 octets)")
                           .arg(kMaxThemeFileBytes));
    if (bytes.trimmed().isEmpty())
        return refused(QStringLiteral("le fichier est vide"));
    if (looksBinary(bytes))
        return refused(QStringLiteral("ce n'est pas un fichier texte"));

    // Read by the settings file's own rules, with room for the whole file so
    // that no name and no value is ever cut, from the very bytes checked
    // above: the file is read once, whatever happens to it meanwhile.
    const settings::ProfileText text(bytes);
    const int capacity = static_cast<int>(bytes.size()) + 2;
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

    ThemeFileContents contents;
    for (const auto& [name, value] : entries) {
        const ThemeFileEntry entry{name, value};
        if (const QString problem = ThemeEntryProblem(entry); !problem.isEmpty())
            return refused(problem);
        contents.themes.append(entry);
    }
    return contents;
}

QString WriteThemeFile(const QString& path, const QList<ThemeRecord>& themes) {
    QString text = u'[' + kThemesSection + QStringLiteral("]\r\n");
    for (const ThemeRecord& theme : themes) {
        const ThemeFileEntry entry{theme.sName, ThemeValueText(theme)};
        if (settings::toAnsi(entry.name) != entry.name ||
            settings::toAnsi(entry.value) != entry.value || entry.value.contains(u'\r') ||
            entry.value.contains(u'\n') || entry.value.contains(QChar(0)))
            return QStringLiteral("le thème « %1 » contient un caractère que le fichier ne sait "
                                  "pas garder")
                .arg(theme.sName);
        if (const QString problem = ThemeEntryProblem(entry); !problem.isEmpty())
            return problem;
        text += entry.name + u'=' + entry.value + QStringLiteral("\r\n");
    }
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

QString DefaultThemeFileName(const QString& themeName) {
    QString name = themeName.trimmed();
    for (QChar& c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20)
            c = u'-';
    }
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("theme");
    return name + u'.' + kThemeFileSuffix;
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
            continue;
        }
        const QString numbered =
            NumberedName(theme.name, [&find](const QString& name) { return find(name) >= 0; });
        if (written.contains(clash)) {
            written.insert(names.size());
            names.append(numbered);
            plan.entries.append({numbered, theme.value});
            continue;
        }
        switch (ask(theme.name, numbered)) {
        case ClashAnswer::Replace:
            // The settings file keeps the spelling the name has there.
            written.insert(clash);
            plan.replaced.append(names[clash]);
            plan.entries.append({names[clash], theme.value});
            break;
        case ClashAnswer::AddNumbered:
            written.insert(names.size());
            names.append(numbered);
            plan.entries.append({numbered, theme.value});
            break;
        case ClashAnswer::Cancel:
            return {true, {}, {}};
        }
    }
    return plan;
}

} // namespace themes
