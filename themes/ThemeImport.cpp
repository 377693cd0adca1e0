/*
 * Brings themes in from theme files in four steps: it reads every file, asks once whether to add
 * all the themes found, settles each name clash with a question, and then writes all the themes
 * into the settings file at once. The names already taken are the settings file's keys plus
 * `moreNames`, matched ignoring case, and `PlanThemeImport` decides each final name through the
 * clash callback. Any refusal, unreadable file, cancellation or failed write returns an empty
 * result whose `written` is false.
 */
#include "themes/ThemeImport.h"

#include "platform/Dialogs.h"
#include "settings/ProfileFile.h"
#include "settings/WriteFailureText.h"
#include "settings/modReadWriteINI.h"
#include "themes/NameClash.h"
#include "themes/ThemeFile.h"
#include "themes/ThemeLanguages.h"

#include <QDir>
#include <QFileInfo>

namespace themes {

QStringList StoredThemeNames(const QString& iniPath) {
    // Room for every name the file can hold, so that none is missed and
    // replaced without a question.
    const qint64 size = QFileInfo(iniPath).size();
    // The capacity is the file's size plus two characters for the closing terminators, kept
    // between 16 and 64 MiB. For example, a 1,000-byte file asks for 1,002 characters, and a
    // 3-byte file asks for 16.
    const int capacity = static_cast<int>(qBound(qint64(16), size + 2, qint64(64 * 1024 * 1024)));
    // With no key given, the read returns every key name of the section joined by NUL characters.
    QStringList names =
        settings::readProfileString(iniPath, kThemesSection, std::nullopt, QString(), capacity)
            .text()
            .split(QChar(0));
    // This drops the empty pieces that the terminators leave behind, so an empty section yields an
    // empty list.
    names.removeAll(QString());
    return names;
}

ThemeImportResult ImportThemeFiles(platform::IDialogs& dialogs, QWidget* parent,
                                   const QStringList& paths, const QString& iniPath,
                                   const QStringList& moreNames) {
    QList<ThemeFileEntry> incoming;
    for (const QString& path : paths) {
        const ThemeFileContents contents = ReadThemeFile(path);
        if (!contents.problem.isEmpty()) {
            dialogs.messageBox(parent,
                               QStringLiteral("Le fichier « %1 » n'a pas été importé : %2.\n\n"
                                              "Aucun thème n'a été ajouté.")
                                   .arg(QDir::toNativeSeparators(path), contents.problem),
                               platform::kOkOnly | platform::kExclamation, kImportTitle);
            // One bad file stops the whole import, even when earlier files were read without
            // trouble.
            return {};
        }
        incoming += contents.themes;
    }
    // Files that hold no theme end the import quietly, without any question.
    if (incoming.isEmpty())
        return {};

    QString list;
    for (const ThemeFileEntry& theme : incoming)
        list += QStringLiteral("\n- ") + theme.name;
    // The wording follows the counts: one file is named, and several are "Ces fichiers". One theme
    // reads "un thème", and 3 themes read "3 thèmes".
    const bool oneFile = paths.size() == 1;
    const QString from =
        oneFile
            ? QStringLiteral("Le fichier « %1 » contient").arg(QFileInfo(paths.first()).fileName())
            : QStringLiteral("Ces fichiers contiennent");
    const QString askText =
        incoming.size() == 1
            ? QStringLiteral("%1 un thème :%2\n\nL'ajouter à vos thèmes ?").arg(from, list)
            : QStringLiteral("%1 %2 thèmes :%3\n\nLes ajouter à vos thèmes ?")
                  .arg(from, QString::number(incoming.size()), list);
    // Any answer but Yes, including closing the box, ends the import before anything is planned.
    if (dialogs.messageBox(parent, askText, platform::kYesNo | platform::kQuestion, kImportTitle) !=
        platform::kAnswerYes)
        return {};

    QStringList existing = StoredThemeNames(iniPath);
    // Each extra name is added only when no stored name matches it ignoring case, so the clash
    // check sees every taken name once.
    for (const QString& name : moreNames) {
        if (!existing.contains(name, Qt::CaseInsensitive))
            existing.append(name);
    }
    const ThemeImportPlan plan =
        PlanThemeImport(existing, incoming, [&](const QString& name, const QString& numbered) {
            return AskNameClash(
                dialogs, parent,
                QStringLiteral("Vous avez déjà un thème « %1 ».\n\nRemplacer votre thème par "
                               "celui du fichier, ou ajouter celui du fichier sous le nom « %2 » ?")
                    .arg(name, numbered),
                kImportTitle, numbered);
        });
    // A cancel at any clash question discards the whole plan, including the choices already made.
    if (plan.cancelled || plan.entries.isEmpty())
        return {};

    using Edit = modReadWriteINI::IniEdit;
    QList<Edit> edits;
    // `plan.languages` is read at the same index as `plan.entries`, one language value per theme.
    for (qsizetype i = 0; i < plan.entries.size(); ++i) {
        const auto& [name, value] = plan.entries[i];
        const QString& languages = plan.languages[i];
        edits.append({Edit::Kind::SetKey, kThemesSection, name, value, {}});
        // An empty language value removes the key. Without this, a replaced theme's old language
        // line would stay attached to the new theme.
        edits.append({languages.isEmpty() ? Edit::Kind::RemoveKey : Edit::Kind::SetKey,
                      kLanguagesSection,
                      name,
                      languages,
                      {}});
    }
    settings::WriteFailure failure = settings::WriteFailure::None;
    // Every key change goes in one call, and `failure` receives the reason that the message
    // reports.
    if (!modReadWriteINI::EditIniFile(iniPath, edits, &failure)) {
        dialogs.messageBox(parent,
                           QStringLiteral("Les thèmes n'ont pas pu être importés.\n\n") +
                               settings::WriteFailureSentence(
                                   failure, QStringLiteral("le fichier des thèmes « %1 »")
                                                .arg(QDir::toNativeSeparators(iniPath))),
                           platform::kOkOnly | platform::kExclamation, kImportTitle);
        return {};
    }
    return {true, plan.entries, plan.replaced, plan.languages};
}

} // namespace themes
