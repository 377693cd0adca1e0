#pragma once

#include "settings/ProfileFile.h"
#include "themes/ThemeStore.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

namespace platform {
class IDialogs;
class ImageCell;
class PictureBox;
class SortedListBox;
} // namespace platform

namespace themes {

// What the editor asks of the main window when it closes or reloads.
struct EditorHost {
    // Rebuilds the theme table, the editor's list and the hidden game list.
    std::function<void()> LoadThemes;
    // Rebuilds the visible game list.
    std::function<void()> xUpdateDossiers;
    // The default face at a device pixel ratio, to draw the previews on.
    std::function<QPixmap(qreal)> facePicture;
    // The languages the speech service has voices for ("fr", "en"); nothing
    // while it has not answered yet. Asking starts it.
    std::function<std::optional<QStringList>()> voiceLanguages;
};

// The value brought to the nearest whole number (half to even), or the
// default when it falls outside low..high; with no default (-32768) the
// nearer bound instead.
std::int16_t ValidateInRange(float value, std::int16_t low, std::int16_t high,
                             std::int16_t defaultValue = -32768);
// Selects the first item equal to text ignoring case, else the first equal to
// fallback, else none; each change of selection runs the list's handler.
void SelectComboItem(QComboBox& list, const QString& text, const QString& fallback);
void SelectAllText(QLineEdit& box);
void SelectAllText(QPlainTextEdit& box);
// Why the settings file cannot hold this theme as it stands, naming it, in
// the player's words; empty when it can.
QString ThemeSaveProblem(const ThemeRecord& theme);
// What the player is told when the settings file at iniPath was left as it
// was: `what` (the command that failed), then why, as the write found it.
QString WriteFailureText(const QString& what, settings::WriteFailure failure,
                         const QString& iniPath);
// A list as its box keeps it: each ";" and each line break (CR, LF or CR LF)
// becomes one ",".
QString ListWithCommas(const QString& text);
// Where a position in the text lands once ListWithCommas has changed it.
int PositionWithCommas(const QString& text, int position);
// The last index of an expanded list (-1 when empty), at most the last index
// the element scroller can take.
int LastElementIndex(const QString& expanded);
// Element k (from 0) of an expanded list split at ","; nothing beyond its end.
std::optional<QString> ElementAt(const QString& expanded, long k);

// The theme editor: the theme list with its commands, the properties of the
// selected theme and two preview cards. Created once, then only shown and hidden.
class frmEditeur : public QDialog, public IThemeList {
    Q_OBJECT
public:
    frmEditeur(platform::IDialogs& dialogs, EditorHost host, QWidget* parent = nullptr);

    // The theme list as the store fills it.
    void setThemeListEnabled(bool enabled) override;
    void clearThemeList() override;
    void addThemeName(const QString& name) override;
    void selectNoTheme() override;

    // The installed fonts, kept in the order of their names.
    void clearFontNames();
    void addFontName(const QString& name);

    // Theme list and commands.
    void lstThemes_Click();
    bool lstThemes_KeyDown(int key); // true when the key was one of the list's commands
    void cmdAjouter_Click();
    void cmdRenommer_Click();
    void cmdSupprimer_Click();
    // False when the themes could not be written: the editor then stays open.
    bool cmdEnregistrer_Click();
    void cmdFermer_Click();
    // A request to close the window: from its close box or system menu it runs
    // Close and is refused (false), so that the window is only hidden; any
    // other request is accepted untouched.
    bool Form_QueryUnload(bool bFromCloseBox);

    // The theme list's context menu, opened at a point of the list without
    // waiting (by a right click, the menu key or Shift+F10); its commands are
    // built afresh at each opening: those given below, then the languages.
    void lstThemes_ContextMenu(const QPoint& viewportPos);
    // Commands the menu offers above the language sub-menus (the theme files,
    // where the game offers them).
    void setThemeListCommands(std::function<void(QMenu&)> addCommands);
    QMenu* themeListMenu() const { return m_themeListMenu; }
    // "Langue de la liste 1" and "Langue de la liste 2": sub-menus of the
    // languages there are voices for, checked on the selected theme's.
    void addLanguageMenus(QMenu& menu);
    // The selected theme's list 1 or 2 takes a language: an edit, saved by Enregistrer.
    void setListLanguage(int list, const QString& language);

    // Properties of the selected theme.
    void cbxPoliceGrille_Click();
    void vscTailleGrille_Change();
    bool txtTailleGrille_KeyDown(int key); // true when the key is cancelled
    void chkStyle_Click(int index);
    void cmdCouleur_Click(int part); // 1 or 2
    void txtData_Change(int list);   // 1 or 2
    void hscElement_Change();

    void ApplyThemeToPreviews();
    void ApplyThemeFontToPreviews();
    void ApplyThemeStyleToPreviews();
    void SetPreviewFontStyle(bool bBold, bool bItalic, bool bUnderline);
    void DrawPreviews();
    void UpdateElementRange();

    // The selected line of lstThemes, -1 for none; selecting runs lstThemes_Click
    // when the selection changes.
    int selectedThemeLine() const;
    void selectThemeLine(int line);

    // vscTailleGrille's value: 80 at its top end, 6 at its bottom end.
    int sizeValue() const;
    void setSizeValue(int value);

    // hscElement's value and range. The upper end may lie below the lower
    // end 0 (-1 for an empty list 1): the value is then -1 and shows nothing.
    int elementValue() const { return m_hscValue; }
    int elementMin() const { return 0; }
    int elementMax() const { return m_hscMax; }
    void setElementValue(int value);
    void setElementMax(int upper);

    // The device pixel ratio the previews and the face picture are drawn at.
    qreal pictureRatio() const { return m_pictureRatio; }
    // Draws the face picture and both previews again at a device pixel ratio
    // (the window moved to a screen of another density), each preview with
    // the text it shows.
    void RedrawAtRatio(qreal ratio);

    // The colour the chooser shows next when no start colour can be read.
    std::int32_t chooserColour() const { return m_dlgColour; }

    bool bLoadingTheme = false;
    std::int16_t iSizeLow = 0;
    std::int16_t iSizeHigh = 0;

    // Controls, named as the form names them.
    platform::SortedListBox* lstThemes = nullptr;
    QPushButton* cmdAjouter = nullptr;
    QPushButton* cmdSupprimer = nullptr;
    QPushButton* cmdRenommer = nullptr;
    QComboBox* cbxPoliceGrille = nullptr;
    QLineEdit* txtTailleGrille = nullptr;
    QScrollBar* vscTailleGrille = nullptr;
    std::array<QPushButton*, 3> chkStyle{};
    QScrollBar* hscElement = nullptr;
    QPushButton* cmdCouleur1 = nullptr;
    QLabel* lblData1 = nullptr;
    platform::PictureBox* pctCarte1 = nullptr;
    QLineEdit* txtData1 = nullptr;
    QPlainTextEdit* txtDataFormat1 = nullptr;
    QPushButton* cmdCouleur2 = nullptr;
    QLabel* lblData2 = nullptr;
    platform::PictureBox* pctCarte2 = nullptr;
    QLineEdit* txtData2 = nullptr;
    QPlainTextEdit* txtDataFormat2 = nullptr;
    QPushButton* cmdEnregistrer = nullptr;
    QPushButton* cmdFermer = nullptr;
    platform::ImageCell* imgDefautFace = nullptr;

    // The most elements the element scroller can step through.
    static constexpr int kMaxElementIndex = 32767;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void reject() override;

private:
    // A reader opening the editor lands on the first theme, selected and told.
    void meetThemeList();
    void tellCurrentTheme();
    bool m_themeToTell = false;
    void buildControls();
    void connectEvents();
    void Form_Load();
    ThemeRecord* currentTheme();
    void markDirty();
    void focusThemeList();
    void installThemeListMenu();
    void showElementScroller();
    void tellWriteFailure(const QString& what, settings::WriteFailure failure);
    void tellSaveRefused(const QString& why);

    platform::IDialogs& m_dialogs;
    EditorHost m_host;
    int m_hscValue = 0;
    int m_hscMax = 50;
    bool m_showingElement = false; // the scroll bar widget is being set from the values above
    int m_lineAtPress = -1;        // the line of lstThemes selected when the mouse went down
    std::int32_t m_dlgColour = 0;  // the chooser's colour of its last use
    qreal m_pictureRatio = 1;
    QMenu* m_themeListMenu = nullptr;
    std::function<void(QMenu&)> m_addThemeListCommands;
};

} // namespace themes
