// The theme editor's list: selecting a theme, and the add, rename, delete,
// save and close commands.
#include "themes/frmEditeur.h"

#include "decks/TextCard.h"
#include "platform/Dialogs.h"
#include "platform/ImageCell.h"
#include "platform/PictureBox.h"
#include "platform/ProgramPaths.h"
#include "platform/SortedListBox.h"
#include "settings/modReadWriteINI.h"
#include "themes/ElementList.h"
#include "themes/ThemeLanguages.h"
#include "themes/ThemeLook.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>

namespace themes {

namespace {

const QString kTitleAttention = QStringLiteral("Attention !");

} // namespace

void frmEditeur::lstThemes_Click() {
    const int line = selectedThemeLine();
    if (line < 0)
        return;
    bLoadingTheme = true;
    iCurrentTheme = FindTheme(lstThemes->lineText(line));
    if (ThemeRecord* theme = currentTheme()) {
        // Each setting below runs its control's handler when it changes the
        // control, which writes the value back into the theme: hence the copy.
        const ThemeRecord loaded = *theme;
        SelectComboItem(*cbxPoliceGrille, loaded.sFontName, QStringLiteral("Arial"));
        setSizeValue(ValidateInRange(loaded.sngFontSize, iSizeLow, iSizeHigh, 12));
        // The bar may already stand at this size while its box is still blank.
        txtTailleGrille->setText(QString::number(sizeValue()));
        const StyleFlags flags = StyleFromCode(loaded.sStyle);
        chkStyle[0]->setChecked(flags.bold);
        chkStyle[1]->setChecked(flags.italic);
        chkStyle[2]->setChecked(flags.underline);
        txtData1->setText(loaded.sList1);
        txtData2->setText(loaded.sList2);
        decks::DrawTextCard(*imgDefautFace, *pctCarte1, QString());
        decks::DrawTextCard(*imgDefautFace, *pctCarte2, QString());
        ApplyThemeToPreviews();
        if (const ThemeRecord* shown = currentTheme())
            setElementMax(LastElementIndex(shown->sList1Expanded));
        setElementValue(0);
        hscElement_Change();
    }
    bLoadingTheme = false;
    focusThemeList();
}

bool frmEditeur::lstThemes_KeyDown(int key) {
    switch (key) {
    case Qt::Key_F2:
        cmdRenommer_Click();
        return true;
    case Qt::Key_Delete:
        cmdSupprimer_Click();
        return true;
    default:
        return false;
    }
}

void frmEditeur::cmdAjouter_Click() {
    QString sName;
    QString sDefault;
    for (;;) {
        sName = m_dialogs.inputBox(this, QStringLiteral("Entrez le nom du nouveau thème :"),
                                   QStringLiteral("Ajouter un thème"), sDefault);
        if (sName.isEmpty())
            return;
        if (lstThemes->findExact(sName) >= 0) {
            sDefault.clear();
            QCoreApplication::processEvents();
            continue;
        }
        // A name the settings file would read back otherwise is asked again,
        // with what was typed, so that it can be mended.
        const QString problem = ThemeNameProblem(sName);
        if (!problem.isEmpty()) {
            m_dialogs.messageBox(this, problem, platform::kOkOnly | platform::kExclamation,
                                 QStringLiteral("Ajouter un thème"));
            sDefault = sName;
            continue;
        }
        break;
    }

    const int line = lstThemes->addLine(sName);
    ThemeRecord theme;
    theme.sName = sName;
    theme.sFontName = QStringLiteral("Arial");
    theme.sngFontSize = 50;
    theme.sColours = QStringLiteral("0,0,0/0,0,0");
    aThemes.push_back(theme);
    iCurrentTheme = static_cast<std::int16_t>(aThemes.size() - 1);
    decks::DrawTextCard(*imgDefautFace, *pctCarte1, QString());
    decks::DrawTextCard(*imgDefautFace, *pctCarte2, QString());
    selectThemeLine(line);
    txtData1->setFocus();
    bThemesDirty = -1;
}

void frmEditeur::cmdRenommer_Click() {
    const int line = selectedThemeLine();
    if (line >= 0) {
        const QString sOld = lstThemes->lineText(line);
        QString sDefault = sOld;
        for (;;) {
            const QString sNew = m_dialogs.inputBox(
                this,
                QStringLiteral("Entrez le nouveau nom pour « ") + sOld + QStringLiteral(" » :"),
                QStringLiteral("Renommer"), sDefault);
            if (sNew.isEmpty() || sNew == sOld)
                break;
            // Another theme's stored data is never replaced: its name is refused.
            const int other = lstThemes->findExact(sNew);
            QString problem;
            if (other >= 0 && other != line)
                problem = QStringLiteral("Un autre thème s'appelle déjà « %1 ». Choisissez un "
                                         "autre nom.")
                              .arg(lstThemes->lineText(other));
            else
                problem = ThemeNameProblem(sNew);
            if (!problem.isEmpty()) {
                m_dialogs.messageBox(this, problem, platform::kOkOnly | platform::kExclamation,
                                     QStringLiteral("Renommer"));
                sDefault = sNew;
                continue;
            }
            // One write: the file never holds the theme under neither name,
            // and its languages go with it.
            const QString sLanguages =
                modReadWriteINI::ReadIniValue(app::sIniPath, kLanguagesSection, sOld);
            QList<modReadWriteINI::IniEdit> edits{
                {modReadWriteINI::IniEdit::Kind::RenameKey, kThemesSection, sOld, sNew, {}},
                {modReadWriteINI::IniEdit::Kind::RemoveKey, kLanguagesSection, sOld, {}, {}},
                {modReadWriteINI::IniEdit::Kind::RemoveKey, kLanguagesSection, sNew, {}, {}}};
            if (!sLanguages.isEmpty())
                edits.append({modReadWriteINI::IniEdit::Kind::SetKey,
                              kLanguagesSection,
                              sNew,
                              sLanguages,
                              {}});
            settings::WriteFailure failure = settings::WriteFailure::None;
            if (!modReadWriteINI::EditIniFile(app::sIniPath, edits, &failure)) {
                tellWriteFailure(
                    QStringLiteral("Le thème « %1 » n'a pas pu être renommé.").arg(sOld), failure);
                break;
            }
            m_host.LoadThemes();
            bThemesDirty = -1;
            break;
        }
    }
    focusThemeList();
}

void frmEditeur::cmdSupprimer_Click() {
    const int line = selectedThemeLine();
    if (line >= 0) {
        const QString sName = lstThemes->lineText(line);
        const int answer = m_dialogs.messageBox(
            this,
            QStringLiteral("Voulez-vous vraiment supprimer « ") + sName + QStringLiteral(" » ?"),
            platform::kYesNo | platform::kQuestion | platform::kDefaultButton2,
            QStringLiteral("Cartapareil"));
        if (answer == platform::kAnswerYes) {
            // The theme and its languages in one write.
            const QList<modReadWriteINI::IniEdit> edits{
                {modReadWriteINI::IniEdit::Kind::RemoveKey, kThemesSection, sName, {}, {}},
                {modReadWriteINI::IniEdit::Kind::RemoveKey, kLanguagesSection, sName, {}, {}}};
            settings::WriteFailure failure = settings::WriteFailure::None;
            if (modReadWriteINI::EditIniFile(app::sIniPath, edits, &failure)) {
                m_host.LoadThemes();
                bThemesDirty = -1;
            } else {
                tellWriteFailure(
                    QStringLiteral("Le thème « %1 » n'a pas pu être supprimé.").arg(sName),
                    failure);
            }
        }
    }
    focusThemeList();
}

bool frmEditeur::cmdEnregistrer_Click() {
    // The selected theme stays the one the controls edit: the themes are
    // read here without moving iCurrentTheme, so that a save that fails
    // leaves the editor as it was.
    QList<std::pair<QString, QString>> entries;
    QList<modReadWriteINI::IniEdit> languageEdits;
    QHash<QString, QString> namesSeen; // the file tells names apart ignoring case
    QString sReport;
    for (int i = 0; i < lstThemes->lineCount(); ++i) {
        const std::int16_t found = FindTheme(lstThemes->lineText(i));
        if (found < 0 || static_cast<std::size_t>(found) >= aThemes.size())
            continue;
        const ThemeRecord& theme = aThemes[static_cast<std::size_t>(found)];
        QString problem = ThemeSaveProblem(theme);
        const QString folded = theme.sName.toCaseFolded();
        if (problem.isEmpty() && namesSeen.contains(folded))
            problem = QStringLiteral("Les thèmes « %1 » et « %2 » ne diffèrent que par les "
                                     "majuscules, que le fichier des thèmes ne distingue pas : "
                                     "renommez l'un d'eux.")
                          .arg(namesSeen.value(folded), theme.sName);
        if (!problem.isEmpty()) {
            tellSaveRefused(problem);
            return false;
        }
        namesSeen.insert(folded, theme.sName);
        entries.append({theme.sName, ThemeValueText(theme)});
        // A French theme has no line; lines of names the editor does not
        // list are left as they are.
        if (theme.sLanguages.isEmpty())
            languageEdits.append({modReadWriteINI::IniEdit::Kind::RemoveKey,
                                  kLanguagesSection,
                                  theme.sName,
                                  {},
                                  {}});
        else
            languageEdits.append({modReadWriteINI::IniEdit::Kind::SetKey,
                                  kLanguagesSection,
                                  theme.sName,
                                  theme.sLanguages,
                                  {}});
        // Counted from the lists as typed: a theme past the bounds of what a
        // theme may cost is loaded without its expansion, yet is not incomplete.
        const auto incomplete = [](const QString& list) {
            return !list.isEmpty() && MeasureExpansion(list).elements < kPlayableElementCount;
        };
        if (incomplete(theme.sList1))
            sReport += QStringLiteral("- ") + theme.sName + QStringLiteral(" (Liste ") +
                       QStringLiteral("1)") + QStringLiteral("\r\n");
        if (incomplete(theme.sList2))
            sReport += QStringLiteral("- ") + theme.sName + QStringLiteral(" (Liste ") +
                       QStringLiteral("2)") + QStringLiteral("\r\n");
    }
    // The whole section, and the lists' languages, in one write: a failed or
    // cut write leaves the file as it was, and the edits stay here to be
    // saved again.
    QList<modReadWriteINI::IniEdit> edits{
        {modReadWriteINI::IniEdit::Kind::ReplaceSection, kThemesSection, {}, {}, entries}};
    edits.append(languageEdits);
    settings::WriteFailure failure = settings::WriteFailure::None;
    if (!modReadWriteINI::EditIniFile(app::sIniPath, edits, &failure)) {
        tellWriteFailure(QStringLiteral("Les thèmes n'ont pas pu être enregistrés."), failure);
        return false;
    }
    if (!sReport.isEmpty())
        m_dialogs.messageBox(this,
                             QStringLiteral("Les thèmes suivants sont incomplets :") +
                                 QStringLiteral("\r\n") + sReport,
                             platform::kOkOnly | platform::kInformation, kTitleAttention);
    bThemesDirty = 0;
    cmdFermer_Click();
    return true;
}

void frmEditeur::cmdFermer_Click() {
    if (bThemesDirty) {
        const int answer =
            m_dialogs.messageBox(this, QStringLiteral("Enregistrer les modifications ?"),
                                 platform::kYesNo | platform::kQuestion, kTitleAttention);
        // A save that failed keeps the editor open with the edits.
        if (answer == platform::kAnswerYes && !cmdEnregistrer_Click())
            return;
    }
    if (m_host.LoadThemes)
        m_host.LoadThemes();
    if (m_host.xUpdateDossiers)
        m_host.xUpdateDossiers();
    hide();
}

void frmEditeur::tellSaveRefused(const QString& why) {
    m_dialogs.messageBox(this,
                         QStringLiteral("Les thèmes n'ont pas pu être enregistrés.\r\n\r\n") + why +
                             QStringLiteral("\r\n\r\nLe fichier des thèmes n'a pas été modifié. "
                                            "Vos modifications restent dans l'éditeur."),
                         platform::kOkOnly | platform::kExclamation, kTitleAttention);
}

void frmEditeur::tellWriteFailure(const QString& what, settings::WriteFailure failure) {
    m_dialogs.messageBox(this, WriteFailureText(what, failure, app::sIniPath),
                         platform::kOkOnly | platform::kExclamation, kTitleAttention);
}

} // namespace themes
