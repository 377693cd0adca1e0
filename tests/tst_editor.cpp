// The theme editor window: its list commands, its property handlers and the
// chains of handlers that setting a control from code runs, driven on a
// settings file of the test's own with scripted boxes and colour chooser.
#include "decks/ThemeDeal.h"
#include "platform/ImageCell.h"
#include "platform/PictureBox.h"
#include "platform/ProgramPaths.h"
#include "platform/SortedListBox.h"
#include "settings/modReadWriteINI.h"
#include "support/Fakes.h"
#include "support/Files.h"
#include "themes/ElementList.h"
#include "themes/ThemeFile.h"
#include "themes/ThemeStore.h"
#include "themes/frmEditeur.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <csignal>
#include <map>
#include <memory>
#include <sys/resource.h>

using namespace themes;
using platform::kAnswerNo;
using platform::kAnswerYes;

namespace {

// Drives the theme editor window through the Editor helper, which points app::sIniPath at a
// temporary settings file, gives the window scripted dialogs from fakes::Platform and a host whose
// callbacks count reloads and folder refreshes. A typical slot calls writeThemes, then open to
// load that file and show the window, then selects a line, drives controls or command handlers,
// and checks three things: the shared globals aThemes, iCurrentTheme and bThemesDirty, the file's
// bytes, and the calls the fake dialogs recorded. The globals outlive each Editor, so init clears
// the dirty flag before every slot, and writeThemes must run before open, which reads the file.
// The last slots call the free routines on their own, with no window.
QPixmap facePicture() {
    // 109 by 109 is the size the card boxes must have, as windowAndControls checks, so the picture
    // fills a card exactly.
    QPixmap face(109, 109);
    // One flat colour gives a picture that addAsksAgainForANameDifferingInCase can compare pixel
    // for pixel with what a new theme's first card shows.
    face.fill(QColor(200, 230, 200));
    return face;
}

// The editor on a settings file of its own, with the fonts the tests name, as
// the main window creates it and opens it with F9.
class Editor {
public:
    Editor() {
        // Set before the window is built, so every load and save made through this helper reads
        // and writes inside the temporary folder.
        app::sIniPath = dir.path() + QStringLiteral("/Cartapareil.ini");
        EditorHost host;
        // The editor calls this when it hides. Each call adds one to loads, which the close checks
        // count, and reloads the file into both the game list and the editor's list.
        host.LoadThemes = [this] {
            ++loads;
            LoadTargets targets;
            targets.sIniPath = app::sIniPath;
            // A font counts as installed when installedExtra names it or the font list holds it,
            // both compared without regard to case.
            targets.isInstalledFont = [this](const QString& name) {
                return installedExtra.contains(name, Qt::CaseInsensitive) ||
                       w->cbxPoliceGrille->findText(name, Qt::MatchFixedString) >= 0;
            };
            // The game list is cleared and then rebuilt on each host load, one line per text
            // passed in; the number that comes with each text is not kept.
            targets.clearGameList = [this] { gameList.clear(); };
            targets.xTempAddItem = [this](const QString& text, std::int32_t) { gameList << text; };
            // w is read when the lambda runs, not when it is made, so it is already set by the
            // time the editor can call the host.
            targets.editorList = w.get();
            LoadThemes(targets);
        };
        // Counts folder refreshes; the close checks expect one per hide.
        host.xUpdateDossiers = [this] { ++folderUpdates; };
        // The window takes the scripted dialogs and the host; it must exist before the face
        // picture and fonts are given to it below.
        w = std::make_unique<frmEditeur>(platform.dialogs, host);
        w->imgDefautFace->setPicture(facePicture());
        // The names go in unsorted, yet windowAndControls finds Arial at index 0 and Tahoma at
        // index 3, so the list sorts what it is given.
        for (const char* font : {"Tahoma", "Arial", "Comic Sans MS", "Courier New"})
            w->addFontName(QString::fromLatin1(font));
        // The dirty flag is a global the editor shares; setting it to 0 here gives each Editor a
        // clean start whatever building the window or an earlier slot left.
        bThemesDirty = 0;
    }

    // A "Thèmes" section of these entries, Latin-1 text being the file's bytes.
    void writeThemes(const QList<QByteArray>& entries) {
        // Each line ends in CR LF, as the save tests expect byte for byte. The "[Autre]" section
        // placed before the themes lets those tests check that a save leaves the other sections as
        // they were.
        QByteArray bytes = "[Autre]\r\nk=v\r\n[Th\xe8mes]\r\n";
        for (const QByteArray& entry : entries)
            bytes += entry + "\r\n";
        QFile file(app::sIniPath);
        // Inside a helper, a failed QVERIFY returns from the helper alone; the calling slot
        // carries on and fails at a later check.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // What opening the editor does before showing it.
    void open() {
        // Hidden first, so every open starts from the state a close leaves.
        w->hide();
        ++loads;
        --loads; // counted by the host only when the editor asks for it
        // Unlike the host's load, these targets leave the game-list callbacks unset: only aThemes
        // and the editor's list are filled, and gameList stays as the last close left it.
        LoadTargets targets;
        targets.sIniPath = app::sIniPath;
        targets.isInstalledFont = [this](const QString& name) {
            return installedExtra.contains(name, Qt::CaseInsensitive) ||
                   w->cbxPoliceGrille->findText(name, Qt::MatchFixedString) >= 0;
        };
        targets.editorList = w.get();
        LoadThemes(targets);
        // The load must not count as an edit; several slots expect the flag at 0 straight after
        // open.
        bThemesDirty = 0;
        // Emptied so that a reopened window shows no list left over from a theme selected before
        // it was hidden.
        for (QLineEdit* box : {w->txtData1, w->txtData2})
            box->clear();
        w->txtDataFormat1->clear();
        w->txtDataFormat2->clear();
        // The fake shows the window modally but returns at once, so the calling slot can go on to
        // drive it.
        platform.dialogs.showModal(*w);
        // Focus checks such as hasFocus, and key clicks sent to controls, need the window to be
        // the active one.
        QApplication::setActiveWindow(w.get());
    }

    void select(const QString& name) {
        // findExact gives -1 when no line matches the whole name; the QVERIFY then stops the
        // helper before any selection is made.
        const int line = w->lstThemes->findExact(name);
        QVERIFY(line >= 0);
        // Selecting a line by index runs the same chain of handlers that loads the controls from
        // the theme, as selectLoadsTheControls shows.
        w->selectThemeLine(line);
    }
    // The theme the controls edit, as the global index names it; callers use this only once a
    // select or an add has set that index.
    ThemeRecord& current() { return aThemes.at(static_cast<std::size_t>(iCurrentTheme)); }
    // Reads straight from the file, so it sees only what a save or rename wrote, never edits held
    // in memory; callers take an empty result to mean the key is absent.
    QString stored(const QString& key) {
        return modReadWriteINI::ReadIniValue(app::sIniPath, kThemesSection, key);
    }
    // Names in the list's own order, which is alphabetical: an added "Nombres" comes after
    // "Chiffres".
    QStringList listed() const {
        QStringList names;
        for (int i = 0; i < w->lstThemes->count(); ++i)
            names << w->lstThemes->lineText(i);
        return names;
    }
    // A pixmap's cacheKey changes when the box is given a new picture, so comparing keys shows
    // whether a card was drawn again, not whether it looks different.
    qint64 card(int i) const {
        return (i == 1 ? w->pctCarte1 : w->pctCarte2)->picture().cacheKey();
    }

    // Declared first, so it is destroyed last, after the window that writes into its folder.
    QTemporaryDir dir;
    // Declared before w, so it is built before the window takes its dialogs and destroyed after
    // it.
    fakes::Platform platform;
    std::unique_ptr<frmEditeur> w;
    // Filled only by the host's load, which runs when the editor hides.
    QStringList gameList;
    // Fonts the installed-font test accepts even though the font list lacks them.
    QStringList installedExtra;
    // Host loads counted; the open helper leaves this count unchanged, so only the editor's own
    // calls to the host raise it.
    int loads = 0;
    int folderUpdates = 0;
};

// After the name, the fields are split by ";": font, style letters, size, the two cards' colours
// as "r,g,b/r,g,b", list 1 and list 2. This theme is bold (G), its second card is red, list 1 is
// the range 1 to 12 and list 2 is empty.
const QByteArray kChiffres = "Chiffres=Arial;G;40;0,0,0/255,0,0;[1-12];";
// No style letters, size 20, a blue first card, and five letters in list 1, each with its capital
// in list 2; selectLoadsTheControls finds list 1 expanded to "a,b,c,d,e".
const QByteArray kLettres = "Lettres=Tahoma;;20;0,0,255/0,0,0;[a-e];[A-E]";

} // namespace

// Qt Test runs each private slot in the order declared. A slot ending in _data fills the table of
// rows for the slot of the same name, which is then run once per row.
class tst_Editor : public QObject {
    Q_OBJECT

private slots:
    // Runs before every slot; many slots compare the global dirty flag with 0, and an earlier slot
    // may have left it at -1.
    void init() { bThemesDirty = 0; }

    // ----- The window -------------------------------------------------------------

    void windowAndControls() {
        Editor e;
        frmEditeur& w = *e.w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Éditeur de thèmes"));
        QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(w.windowModality(), Qt::ApplicationModal);
        // The fixed sizes and positions below pin down the layout the editor builds for itself.
        QCOMPARE(w.size(), QSize(529, 585));
        QCOMPARE(w.font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(w.lstThemes->geometry(), QRect(8, 8, 265, 242));
        QCOMPARE(w.cmdAjouter->text(), QStringLiteral("&Ajouter un thème"));
        QCOMPARE(w.cmdSupprimer->text(), QStringLiteral("&Supprimer le thème (Suppr)"));
        QCOMPARE(w.cmdRenommer->text(), QStringLiteral("&Renommer le thème (F2)"));
        QVERIFY(w.cmdAjouter->font().bold());
        QVERIFY(!w.cmdFermer->font().bold());
        QCOMPARE(w.cmdEnregistrer->geometry(), QRect(148, 552, 105, 25));
        QCOMPARE(w.pctCarte1->size(), QSize(109, 109));
        QCOMPARE(w.pctCarte2->geometry(), QRect(408, 432, 109, 109));
        QCOMPARE(w.lblData1->text(), QStringLiteral("Liste &1 : éléments uniques"));
        QCOMPARE(w.lblData1->buddy(), w.txtData1);
        QCOMPARE(w.lblData2->text(), QStringLiteral("Liste &2 : éléments complémentaires"));
        QCOMPARE(w.chkStyle[0]->toolTip(), QStringLiteral("Gras"));
        QCOMPARE(w.chkStyle[1]->toolTip(), QStringLiteral("Italique"));
        QCOMPARE(w.chkStyle[2]->toolTip(), QStringLiteral("Souligné"));
        QVERIFY(w.chkStyle[1]->font().italic());
        QVERIFY(w.chkStyle[2]->font().underline());
        // The style toggles use a font of 14.25 points, against the window's own Tahoma.
        QCOMPARE(w.chkStyle[0]->font().pointSizeF(), 14.25);
        QCOMPARE(w.txtTailleGrille->maxLength(), 2);
        QVERIFY(w.txtDataFormat1->isReadOnly());
        // Sizes run from 6 to 80, and the size bar starts at 8 before any theme is chosen.
        QCOMPARE(w.iSizeLow, 6);
        QCOMPARE(w.iSizeHigh, 80);
        QCOMPARE(w.sizeValue(), 8);
        // With no theme loaded, the element scroller already reaches 50, and a page step moves it
        // by 5.
        QCOMPARE(w.elementMax(), 50);
        QCOMPARE(w.hscElement->pageStep(), 5);
        // BitmapCursor means the control shows a cursor made from a picture, not one of Qt's stock
        // shapes.
        QCOMPARE(w.cmdCouleur1->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(w.hscElement->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(w.cbxPoliceGrille->cursor().shape(), Qt::BitmapCursor);
        // The upper arrow of the size bar raises the size.
        QCOMPARE(w.vscTailleGrille->orientation(), Qt::Vertical);
        // The single-step-sub action takes the shown size from 8 to 9.
        w.vscTailleGrille->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(w.sizeValue(), 9);
        // The font list keeps its names in order.
        QCOMPARE(w.cbxPoliceGrille->itemText(0), QStringLiteral("Arial"));
        QCOMPARE(w.cbxPoliceGrille->itemText(3), QStringLiteral("Tahoma"));
    }

    // Each style toggle shows its own style, and only that one.
    void styleCaptionsShowTheirOwnStyle_data() {
        // Each row gives a toggle's index, the caption it should show and the single font flag
        // that should be on.
        QTest::addColumn<int>("toggle");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::newRow("G") << 0 << "G" << true << false << false;
        QTest::newRow("I") << 1 << "I" << false << true << false;
        QTest::newRow("S") << 2 << "S" << false << false << true;
    }
    void styleCaptionsShowTheirOwnStyle() {
        QFETCH(int, toggle);
        QFETCH(QString, caption);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        Editor e;
        // chkStyle is indexed with std::size_t, hence the cast from the row's int.
        const QPushButton* button = e.w->chkStyle[static_cast<std::size_t>(toggle)];
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(button->font().pointSizeF(), 14.25);
        QCOMPARE(button->font().bold(), bold);
        QCOMPARE(button->font().italic(), italic);
        QCOMPARE(button->font().underline(), underline);
    }

    // Before a theme is chosen the font and size boxes show nothing; a theme
    // whose size is the one the bar starts at still shows it.
    void fontAndSizeBlankUntilAThemeIsChosen() {
        Editor e;
        e.writeThemes({"Huit=Courier New;;8;0,0,0/0,0,0;a;"});
        e.open();
        frmEditeur& w = *e.w;
        // The four fonts the constructor added, none of them current.
        QCOMPARE(w.cbxPoliceGrille->count(), 4);
        QCOMPARE(w.cbxPoliceGrille->currentIndex(), -1);
        QCOMPARE(w.cbxPoliceGrille->currentText(), QString());
        QCOMPARE(w.txtTailleGrille->text(), QString());
        // The bar already holds 8 while the box is empty, so when "Huit" is selected at size 8 the
        // box must still be filled even though the bar's value does not change.
        QCOMPARE(w.sizeValue(), 8);
        e.select(QStringLiteral("Huit"));
        QCOMPARE(w.cbxPoliceGrille->currentText(), QStringLiteral("Courier New"));
        QCOMPARE(w.txtTailleGrille->text(), QStringLiteral("8"));
        QCOMPARE(e.current().sngFontSize, 8.0f);
        // Loading a theme into the controls is not an edit.
        QCOMPARE(bThemesDirty, 0);
        // Adding fonts to a filled list keeps what it shows.
        w.addFontName(QStringLiteral("Aaa"));
        QCOMPARE(w.cbxPoliceGrille->currentText(), QStringLiteral("Courier New"));
        QCOMPARE(e.current().sFontName, QStringLiteral("Courier New"));
    }

    // Enter presses the command button that has the focus, as Space does.
    void enterPressesTheFocusedButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // QTest columns hold keys and modifiers as ints; the slot casts them back before the key
        // click.
        QTest::newRow("Ajouter, Return") << "cmdAjouter" << int(Qt::Key_Return) << 0;
        QTest::newRow("Supprimer, Return") << "cmdSupprimer" << int(Qt::Key_Return) << 0;
        QTest::newRow("Renommer, keypad Enter")
            << "cmdRenommer" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Couleur 1, Return") << "cmdCouleur1" << int(Qt::Key_Return) << 0;
        QTest::newRow("Couleur 2, Return") << "cmdCouleur2" << int(Qt::Key_Return) << 0;
        QTest::newRow("Enregistrer, Return") << "cmdEnregistrer" << int(Qt::Key_Return) << 0;
        QTest::newRow("Fermer, Return") << "cmdFermer" << int(Qt::Key_Return) << 0;
        QTest::newRow("Fermer, space") << "cmdFermer" << int(Qt::Key_Space) << 0;
    }
    void enterPressesTheFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Editor e;
        e.writeThemes({kChiffres});
        e.open();
        const std::map<QString, QPushButton*> buttons{
            {"cmdAjouter", e.w->cmdAjouter},   {"cmdSupprimer", e.w->cmdSupprimer},
            {"cmdRenommer", e.w->cmdRenommer}, {"cmdCouleur1", e.w->cmdCouleur1},
            {"cmdCouleur2", e.w->cmdCouleur2}, {"cmdEnregistrer", e.w->cmdEnregistrer},
            {"cmdFermer", e.w->cmdFermer}};
        QPushButton* pressed = buttons.at(button);
        // Not an auto-default button, so any click must come from the button's own handling of the
        // key and not from the dialog's default-button handling.
        QVERIFY(!pressed->autoDefault());
        QSignalSpy clicks(pressed, &QPushButton::clicked);
        pressed->setFocus();
        // Ajouter and Renommer find no scripted answer and stop after one ask; Enregistrer and
        // Fermer hide the window, so for those the repeat check below is skipped.
        QTest::keyClick(pressed, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(clicks.size(), 1);
        // A key held down presses the button once.
        if (e.w->isVisible()) {
            // The last argument marks the event as auto-repeated, as the system sends while a key
            // is held.
            QKeyEvent repeat(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(),
                             true);
            QApplication::sendEvent(pressed, &repeat);
            QCOMPARE(clicks.size(), 1);
        }
    }

    // Enter in a text box, in the list or with Shift on a button presses nothing.
    void enterElsewherePressesNothing() {
        Editor e;
        e.writeThemes({kChiffres});
        e.open();
        e.select(QStringLiteral("Chiffres"));
        QList<std::shared_ptr<QSignalSpy>> spies;
        // A spy on every push button in the window, found by type, so no button can slip through
        // unwatched.
        for (QPushButton* button : e.w->findChildren<QPushButton*>())
            spies << std::make_shared<QSignalSpy>(button, &QPushButton::clicked);
        // Return and keypad Enter are sent to each text box and to the list in turn.
        for (QWidget* box : std::initializer_list<QWidget*>{e.w->txtData1, e.w->txtData2,
                                                            e.w->txtTailleGrille, e.w->lstThemes}) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return);
            QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier);
        }
        e.w->cmdFermer->setFocus();
        // Shift with Return on a focused button must not press it either.
        QTest::keyClick(e.w->cmdFermer, Qt::Key_Return, Qt::ShiftModifier);
        for (const auto& spy : spies)
            QCOMPARE(spy->size(), 0);
        QVERIFY(e.w->isVisible());
        // The list typed in earlier is unchanged: Enter neither cleared nor altered the box.
        QCOMPARE(e.w->txtData1->text(), QStringLiteral("[1-12]"));
        QVERIFY(e.platform.dialogs.messages.isEmpty());
        QVERIFY(e.platform.dialogs.inputs.isEmpty());
    }

    void escAndCloseBoxHideAfterClosing() {
        Editor e;
        e.writeThemes({kChiffres});
        e.open();
        QVERIFY(e.w->isVisible());
        // Escape in the list hides the window; the hide calls the host once to reload and once to
        // refresh folders.
        QTest::keyClick(e.w->lstThemes, Qt::Key_Escape);
        QVERIFY(!e.w->isVisible());
        QCOMPARE(e.loads, 1);
        QCOMPARE(e.folderUpdates, 1);

        e.open();
        e.select(QStringLiteral("Chiffres"));
        // The close box: the request is refused, and Close hides the window.
        QVERIFY(!e.w->Form_QueryUnload(true));
        QVERIFY(!e.w->isVisible());
        QCOMPARE(e.loads, 2);
        QCOMPARE(e.folderUpdates, 2);
        // Hidden, not destroyed; reopened it shows no selection.
        e.open();
        // The list's selection and the global index are both reset on the hide, so a reopened
        // editor edits no theme until one is picked.
        QCOMPARE(e.w->selectedThemeLine(), -1);
        QCOMPARE(iCurrentTheme, -1);

        // A request to close from the program's own code runs nothing.
        QVERIFY(e.w->Form_QueryUnload(false));
        // After a request from code was allowed, closing runs no reload, so loads stays at 2.
        e.w->close();
        QVERIFY(!e.w->isVisible());
        QCOMPARE(e.loads, 2);
    }

    // ----- Selecting a theme --------------------------------------------------------

    void selectLoadsTheControls() {
        Editor e;
        e.writeThemes({kChiffres, kLettres});
        e.open();
        e.select(QStringLiteral("Lettres"));
        frmEditeur& w = *e.w;
        QCOMPARE(e.current().sName, QStringLiteral("Lettres"));
        QCOMPARE(w.cbxPoliceGrille->currentText(), QStringLiteral("Tahoma"));
        QCOMPARE(w.sizeValue(), 20);
        QCOMPARE(w.txtTailleGrille->text(), QStringLiteral("20"));
        QVERIFY(!w.chkStyle[0]->isChecked());
        QCOMPARE(w.txtData1->text(), QStringLiteral("[a-e]"));
        // The grey box under each list shows the list with its ranges expanded.
        QCOMPARE(w.txtDataFormat1->toPlainText(), QStringLiteral("a,b,c,d,e"));
        QCOMPARE(w.txtDataFormat2->toPlainText(), QStringLiteral("A,B,C,D,E"));
        // The scroller's last value is the last element's index: five letters give 4, and
        // Chiffres's twelve numbers give 11 below.
        QCOMPARE(w.elementMax(), 4);
        QCOMPARE(w.elementValue(), 0);
        QCOMPARE(w.pctCarte1->foreColor(), QColor(0, 0, 255));
        QCOMPARE(w.pctCarte1->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(w.pctCarte1->font().pointSizeF(), 20.0);
        // Selecting leaves the focus in the list.
        QVERIFY(w.lstThemes->hasFocus());
        QCOMPARE(bThemesDirty, 0);

        e.select(QStringLiteral("Chiffres"));
        // The G in Chiffres's style turns on the first toggle and makes card 1's font bold.
        QVERIFY(w.chkStyle[0]->isChecked());
        QVERIFY(w.pctCarte1->font().bold());
        QCOMPARE(w.pctCarte2->foreColor(), QColor(255, 0, 0));
        QCOMPARE(w.elementMax(), 11);
        QCOMPARE(bThemesDirty, 0);
    }

    // Loading a theme writes back what the controls can show, without counting
    // as an edit.
    void selectWritesBackWhatTheControlsShow() {
        Editor e;
        e.installedExtra << QStringLiteral("Verdana");
        // A has an unknown style letter X and a size of 200, outside 6 to 80; B spells its font in
        // lower case; C carries two style letters.
        e.writeThemes({"A=Verdana;X;200;0,0,0/0,0,0;a;", "B=arial;G;30;0,0,0/0,0,0;b;",
                       "C=Arial;IG;12;0,0,0/0,0,0;c;"});
        e.open();
        e.select(QStringLiteral("B"));
        // The G in B's style is read whatever case its font name is in.
        QVERIFY(e.w->chkStyle[0]->isChecked());
        // The list writes the font name in its own case when its selection changes.
        QCOMPARE(e.current().sFontName, QStringLiteral("Arial"));
        // A font the list lacks becomes Arial; the size out of range 12, and the
        // code that is none of the seven empty, since a toggle changed.
        e.select(QStringLiteral("A"));
        QCOMPARE(e.current().sFontName, QStringLiteral("Arial"));
        QCOMPARE(e.w->sizeValue(), 12);
        QCOMPARE(e.current().sngFontSize, 12.0f);
        QCOMPARE(e.current().sStyle, QString());
        QCOMPARE(bThemesDirty, 0);
        // With the bar already at 12, nothing is written back: the size stays.
        e.select(QStringLiteral("C"));
        QCOMPARE(e.current().sStyle, QStringLiteral("IG"));
        // aThemes[0] is A. It gets its size of 200 back, and a font the list already shows, so
        // that only the size can change when A is selected again next.
        aThemes[0].sngFontSize = 200;
        aThemes[0].sFontName = QStringLiteral("Arial");
        e.select(QStringLiteral("A"));
        QCOMPARE(e.current().sngFontSize, 200.0f);
        QCOMPARE(bThemesDirty, 0);
    }

    void editThenSelectAnotherKeepsDirty() {
        Editor e;
        e.writeThemes({kChiffres, kLettres});
        e.open();
        e.select(QStringLiteral("Chiffres"));
        // Setting the bar's value from code runs the same handlers as moving it: the size reaches
        // the theme and the flag becomes -1, which marks unsaved edits.
        e.w->setSizeValue(41);
        QCOMPARE(bThemesDirty, -1);
        QCOMPARE(e.current().sngFontSize, 41.0f);
        e.select(QStringLiteral("Lettres"));
        // Selecting another theme neither saves the edit nor clears the flag.
        QCOMPARE(bThemesDirty, -1);
        // Fermer finds the flag set and asks; the scripted No discards the edits and hides the
        // window.
        e.platform.dialogs.messageAnswers = {kAnswerNo};
        e.w->cmdFermer_Click();
        QCOMPARE(e.platform.dialogs.messages.size(), 1);
        QCOMPARE(e.platform.dialogs.messages[0].text,
                 QStringLiteral("Enregistrer les modifications ?"));
        QCOMPARE(e.platform.dialogs.messages[0].title, QStringLiteral("Attention !"));
        QCOMPARE(e.platform.dialogs.messages[0].style, platform::kYesNo | platform::kQuestion);
        // The file still holds size 40 after the No.
        QVERIFY(e.stored(QStringLiteral("Chiffres")).contains(QStringLiteral(";40;")));
        QVERIFY(!e.w->isVisible());
    }

    // The list never loses its selected line to a click: Ctrl+click or
    // Ctrl+Space on it, or a click below the last line, leaves it selected.
    void selectedLineStaysSelected() {
        Editor e;
        e.writeThemes({kChiffres, kLettres});
        e.open();
        platform::SortedListBox* list = e.w->lstThemes;
        // The line's rectangle in the viewport's coordinates, where the mouse clicks below are
        // sent.
        const QRect line = list->visualItemRect(list->item(0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
        QCOMPARE(e.w->selectedThemeLine(), 0);
        QCOMPARE(e.current().sName, QStringLiteral("Chiffres"));

        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, line.center());
        QCOMPARE(e.w->selectedThemeLine(), 0);
        // Ctrl+click on the selected line would toggle it off in an ordinary multi-select list;
        // here exactly one line stays selected.
        QCOMPARE(list->selectedItems().size(), 1);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(e.w->selectedThemeLine(), 0);
        // A point three line-heights below the second line, which the next check confirms lies
        // under no line.
        const QRect below = list->visualItemRect(list->item(1)).translated(0, 3 * line.height());
        QVERIFY(!list->itemAt(below.center()));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below.center());
        QCOMPARE(e.w->selectedThemeLine(), 0);
        QCOMPARE(e.current().sName, QStringLiteral("Chiffres"));

        // Ctrl+click on another line selects that one alone.
        const QRect second = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
        QCOMPARE(e.w->selectedThemeLine(), 1);
        QCOMPARE(list->selectedItems().size(), 1);
        QCOMPARE(e.current().sName, QStringLiteral("Lettres"));
        // The commands still act on the selected theme.
        e.w->cmdRenommer_Click();
        QCOMPARE(e.platform.dialogs.inputs.size(), 1);
        QCOMPARE(e.platform.dialogs.inputs[0].defaultAnswer, QStringLiteral("Lettres"));
        QCOMPARE(bThemesDirty, 0);
    }

    // A click on the line already selected selects its theme anew: the
    // scroller goes back to 0 and the cards are drawn again.
    void clickOnTheSelectedLineSelectsItAgain_data() {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("click") << 0;
        QTest::newRow("Ctrl+click") << int(Qt::ControlModifier);
    }
    void clickOnTheSelectedLineSelectsItAgain() {
        QFETCH(int, modifiers);
        Editor e;
        e.writeThemes({kChiffres, kLettres});
        e.open();
        e.select(QStringLiteral("Lettres"));
        // Moves the scroller to the fourth element, so the click below can be seen to bring it
        // back to 0.
        e.w->setElementValue(3);
        QCOMPARE(e.w->elementValue(), 3);
        // Focus is moved away, so the check after the click shows the click brought it back to the
        // list.
        e.w->txtData1->setFocus();
        const qint64 card1 = e.card(1);
        const qint64 card2 = e.card(2);
        // The picture of element 3, to compare with what the click leaves on card 1.
        const QImage shown = e.w->pctCarte1->picture().toImage();

        platform::SortedListBox* list = e.w->lstThemes;
        const QRect line = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers),
                          line.center());
        QCOMPARE(e.w->selectedThemeLine(), 1);
        QCOMPARE(e.w->elementValue(), 0);
        QVERIFY(e.card(1) != card1);
        QVERIFY(e.card(2) != card2);
        QVERIFY(e.w->pctCarte1->picture().toImage() != shown);
        QVERIFY(list->hasFocus());
        QCOMPARE(bThemesDirty, 0);
        // Already at 0, the cards are drawn again all the same.
        const qint64 again = e.card(1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
        QVERIFY(e.card(1) != again);
        QCOMPARE(e.current().sName, QStringLiteral("Lettres"));
    }

    // ----- Add ------------------------------------------------------------------------

    void addAsksAgainForANameDifferingInCase() {
        Editor e;
        e.writeThemes({kChiffres});
        e.open();
        auto& d = e.platform.dialogs;
        // The first answer differs from the stored "Chiffres" only in case, so the name is asked
        // for again, with no message; the second answer is taken.
        d.inputAnswers = {QStringLiteral("chiffres"), QStringLiteral("Nombres")};
        e.w->cmdAjouter_Click();
        QCOMPARE(d.inputs.size(), 2);
        for (const fakes::InputCall& call : d.inputs) {
            QCOMPARE(call.title, QStringLiteral("Ajouter un thème"));
            QCOMPARE(call.prompt, QStringLiteral("Entrez le nom du nouveau thème :"));
            // Each ask for a name that only clashes in case starts empty, unlike an ask after a
            // refused name, which starts from the refused text.
            QCOMPARE(call.defaultAnswer, QString());
        }
        QVERIFY(d.messages.isEmpty());
        QCOMPARE(e.listed(), (QStringList{"Chiffres", "Nombres"}));
        const ThemeRecord& added = e.current();
        QCOMPARE(added.sName, QStringLiteral("Nombres"));
        // A new theme takes Arial, size 50, no style, two black cards and empty lists.
        QCOMPARE(added.sFontName, QStringLiteral("Arial"));
        QCOMPARE(added.sngFontSize, 50.0f);
        QCOMPARE(added.sStyle, QString());
        QCOMPARE(added.sColours, QStringLiteral("0,0,0/0,0,0"));
        QCOMPARE(e.w->cbxPoliceGrille->currentText(), QStringLiteral("Arial"));
        QCOMPARE(e.w->sizeValue(), 50);
        QCOMPARE(e.w->selectedThemeLine(), 1);
        for (QPushButton* toggle : e.w->chkStyle)
            QVERIFY(!toggle->isChecked());
        QVERIFY(e.w->txtData1->text().isEmpty());
        QVERIFY(e.w->txtData1->hasFocus());
        // With list 1 empty, the first card shows the face picture set by the constructor.
        QCOMPARE(e.w->pctCarte1->picture().toImage(), facePicture().toImage());
        QCOMPARE(bThemesDirty, -1);
        // Only in memory until saved; closing with No drops it.
        d.messageAnswers = {kAnswerNo};
        e.w->cmdFermer_Click();
        QCOMPARE(e.stored(QStringLiteral("Nombres")), QString());
        QCOMPARE(FindTheme(QStringLiteral("Nombres")), -1);
    }

    void addCancelledChangesNothing() {
        Editor e;
        e.writeThemes({kChiffres});
        e.open();
        // No answer is scripted, so the single ask ends without a name and nothing is added.
        e.w->cmdAjouter_Click();
        QCOMPARE(e.platform.dialogs.inputs.size(), 1);
        QCOMPARE(e.listed(), QStringList{"Chiffres"});
        QCOMPARE(bThemesDirty, 0);
    }

    void addRefusesNamesTheFileCannotHold_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("says");
        // Each row pairs a refused name with part of the message it draws.
        QTest::newRow("equals") << "a=b"
                                << "contient le signe « = »";
        QTest::newRow("semicolon first") << ";a"
                                         << "ne peut pas commencer par « ; »";
        QTest::newRow("bracket first") << "[a]"
                                       << "ni par « [ »";
        QTest::newRow("blank at end") << "Nombres "
                                      << "commence ou finit par un espace";
        QTest::newRow("blank at start") << " Nombres"
                                        << "commence ou finit par un espace";
        QTest::newRow("blanks only")
            << "   "
            << "Le nom d'un thème ne peut pas être fait uniquement d'espaces.";
        // Two of these characters lie above U+00FF, outside the Latin-1 text that writeThemes
        // writes.
        QTest::newRow("outside the code page") << "\u0141\u00f3d\u017a"
                                               << "un caractère que le fichier des thèmes";
    }
    void addRefusesNamesTheFileCannotHold() {
        QFETCH(QString, name);
        QFETCH(QString, says);
        Editor e;
        e.writeThemes({kChiffres});
        e.open();
        auto& d = e.platform.dialogs;
        d.inputAnswers = {name, QStringLiteral("Nombres")};
        e.w->cmdAjouter_Click();
        QCOMPARE(d.messages.size(), 1);
        QCOMPARE(d.messages[0].title, QStringLiteral("Ajouter un thème"));
        // QVERIFY2 prints the whole message when the expected part is missing.
        QVERIFY2(d.messages[0].text.contains(says), qPrintable(d.messages[0].text));
        QCOMPARE(d.inputs.size(), 2);
        // The second ask starts from the name just refused, so it can be corrected in place.
        QCOMPARE(d.inputs[1].defaultAnswer, name);
        QCOMPARE(e.listed(), (QStringList{"Chiffres", "Nombres"}));
    }

    // ----- Rename and delete ---------------------------------------------------------

    void renameToAnotherCaseRewritesTheKey() {
        Editor e;
        e.writeThemes({kChiffres, kLettres});
        e.open();
        e.select(QStringLiteral("Chiffres"));
        // Renaming a theme to its own name in another case is allowed, unlike adding a name that
        // differs from another theme's only in case.
        e.platform.dialogs.inputAnswers = {QStringLiteral("chiffres")};
        e.w->cmdRenommer_Click();
        const fakes::InputCall call = e.platform.dialogs.inputs.value(0);
        QCOMPARE(call.title, QStringLiteral("Renommer"));
        QCOMPARE(call.prompt, QStringLiteral("Entrez le nouveau nom pour « Chiffres » :"));
        QCOMPARE(call.defaultAnswer, QStringLiteral("Chiffres"));
        // Fills the global sIniKeys with the section's keys in file order.
        modReadWriteINI::ListIniKeys(app::sIniPath, kThemesSection);
        // The renamed key keeps its place at the head of the section, and its value is unchanged.
        QCOMPARE(modReadWriteINI::sIniKeys, (QStringList{"chiffres", "Lettres"}));
        QCOMPARE(e.stored(QStringLiteral("chiffres")),
                 QStringLiteral("Arial;G;40;0,0,0/255,0,0;[1-12];"));
        QCOMPARE(e.listed(), (QStringList{"chiffres", "Lettres"}));
        // After a rename no line is selected, and the flag reads -1 even though the file was
        // already written.
        QCOMPARE(e.w->selectedThemeLine(), -1);
        QCOMPARE(bThemesDirty, -1);
    }

    void renameToTheSameTextWritesNothing() {
        Editor e;
        e.writeThemes({kChiffres});
        e.open();
        const QByteArray before = readBytes(app::sIniPath);
        e.select(QStringLiteral("Chiffres"));
        // kTakeDefault answers with the ask's default, the current name, so the rename changes
        // nothing.
        e.platform.dialogs.inputAnswers = {fakes::Dialogs::kTakeDefault};
        e.w->cmdRenommer_Click();
        e.w->cmdRenommer_Click(); // cancelled
        // The file is byte for byte as before: no rewrite took place.
        QCOMPARE(readBytes(app::sIniPath), before);
        QCOMPARE(bThemesDirty, 0);
        QVERIFY(e.w->lstThemes->hasFocus());
    }

    void renameOntoAnotherThemeIsRefused() {
        Editor e;
        e.writeThemes({kChiffres, kLettres});
        e.open();
        const QByteArray before = readBytes(app::sIniPath);
        e.select(QStringLiteral("Chiffres"));
        auto& d = e.platform.dialogs;
        // "LETTRES" matches the other theme without regard to case and is refused, with a message
        // giving that theme's stored spelling; "a=b" is then refused for its "="; the third ask
        // finds no scripted answer and ends the rename.
        d.inputAnswers = {QStringLiteral("LETTRES"), QStringLiteral("a=b")};
        e.w->cmdRenommer_Click();
        QCOMPARE(d.messages.size(), 2);
        QCOMPARE(d.messages[0].text,
                 QStringLiteral("Un autre thème s'appelle déjà « Lettres ». Choisissez un autre "
                                "nom."));
        QCOMPARE(d.inputs.size(), 3);
        // The second ask starts from the refused text, as on add.
        QCOMPARE(d.inputs[1].defaultAnswer, QStringLiteral("LETTRES"));
        QCOMPARE(readBytes(app::sIniPath), before);
        QCOMPARE(bThemesDirty, 0);
    }

    void renameDropsUnsavedEditsAndKeepsFileValue() {
        Editor e;
        e.writeThemes({kChiffres, kLettres});
        e.open();
        e.select(QStringLiteral("Lettres"));
        // An unsaved size on Lettres, 70 against the file's 20.
        e.w->setSizeValue(70);
        e.select(QStringLiteral("Chiffres"));
        e.platform.dialogs.inputAnswers = {QStringLiteral("Nombres")};
        // The rename reloads the themes from the file: Lettres is back at 20, and the renamed
        // theme carries the value the file held for Chiffres.
        e.w->cmdRenommer_Click();
        QCOMPARE(e.listed(), (QStringList{"Lettres", "Nombres"}));
        QCOMPARE(
            aThemes[static_cast<std::size_t>(FindTheme(QStringLiteral("Lettres")))].sngFontSize,
            20.0f);
        QCOMPARE(e.stored(QStringLiteral("Nombres")),
                 QStringLiteral("Arial;G;40;0,0,0/255,0,0;[1-12];"));
        QCOMPARE(bThemesDirty, -1);
    }

    void renameAnAddedThemeLeavesAnEmptyValue() {
        Editor e;
        e.writeThemes({kChiffres});
        e.open();
        // "Neuf" is added only in memory, then renamed to "Nouveau"; the file has no key for it,
        // so the reloaded theme has an empty font and a size of 0.
        e.platform.dialogs.inputAnswers = {QStringLiteral("Neuf"), QStringLiteral("Nouveau")};
        e.w->cmdAjouter_Click();
        e.w->cmdRenommer_Click();
        QCOMPARE(e.listed(), (QStringList{"Chiffres", "Nouveau"}));
        const ThemeRecord& renamed = aThemes[static_cast<std::size_t>(FindTheme("Nouveau"))];
        QCOMPARE(renamed.sFontName, QString());
        QCOMPARE(renamed.sngFontSize, 0.0f);
    }

    void deleteAsksWithNoAsDefault() {
        Editor e;
        e.writeThemes({kChiffres, kLettres});
        e.open();
        e.select(QStringLiteral("Lettres"));
        // An unsaved size on the other theme, to show what the deletion's reload does to it.
        e.w->setSizeValue(70);
        e.select(QStringLiteral("Chiffres"));
        auto& d = e.platform.dialogs;
        e.w->cmdSupprimer_Click(); // No, the default
        QCOMPARE(d.messages.size(), 1);
        QCOMPARE(d.messages[0].text,
                 QStringLiteral("Voulez-vous vraiment supprimer « Chiffres » ?"));
        QCOMPARE(d.messages[0].title, QStringLiteral("Cartapareil"));
        QCOMPARE(d.messages[0].style,
                 platform::kYesNo | platform::kQuestion | platform::kDefaultButton2);
        QCOMPARE(e.listed(), (QStringList{"Chiffres", "Lettres"}));
        d.messageAnswers = {kAnswerYes};
        // Delete pressed in the list runs the same command, this time answered Yes.
        QTest::keyClick(e.w->lstThemes, Qt::Key_Delete);
        QCOMPARE(e.listed(), QStringList{"Lettres"});
        QCOMPARE(e.stored(QStringLiteral("Chiffres")), QString());
        // The other theme's unsaved size went with the reload.
        QCOMPARE(aThemes[0].sngFontSize, 20.0f);
        QCOMPARE(bThemesDirty, -1);
    }

    void keysAndButtonsWithNoSelectionOnlyMoveTheFocus() {
        Editor e;
        e.writeThemes({kChiffres});
        e.open();
        // Focus is put elsewhere first, to show that each key and button sends it back to the
        // list.
        e.w->txtData1->setFocus();
        QTest::keyClick(e.w->lstThemes, Qt::Key_F2);
        QTest::keyClick(e.w->lstThemes, Qt::Key_Delete);
        e.w->cmdRenommer_Click();
        e.w->txtData1->setFocus();
        e.w->cmdSupprimer_Click();
        QVERIFY(e.platform.dialogs.inputs.isEmpty());
        QVERIFY(e.platform.dialogs.messages.isEmpty());
        QVERIFY(e.w->lstThemes->hasFocus());
        // F2 and a double-click on a line rename it.
        e.select(QStringLiteral("Chiffres"));
        QTest::keyClick(e.w->lstThemes, Qt::Key_F2);
        QCOMPARE(e.platform.dialogs.inputs.size(), 1);
        const QRect line = e.w->lstThemes->visualItemRect(e.w->lstThemes->item(0));
        // A click comes before the double-click, as a user's double-click brings one; only the
        // double-click asks for a new name.
        QTest::mouseClick(e.w->lstThemes->viewport(), Qt::LeftButton, {}, line.center());
        QTest::mouseDClick(e.w->lstThemes->viewport(), Qt::LeftButton, {}, line.center());
        QCOMPARE(e.platform.dialogs.inputs.size(), 2);
        QCOMPARE(e.platform.dialogs.inputs[1].title, QStringLiteral("Renommer"));
    }

    // ----- Save and close -----------------------------------------------------------

    void saveWritesTheSectionInOrderAndReports() {
        Editor e;
        // Zoo has nine numbers in list 1 and an empty list 2; Vide has both lists empty; Douze has
        // twelve numbers in each.
        e.writeThemes({"Zoo=Arial;;30;0,0,0/0,0,0;[1-9];", kLettres, "Vide=Arial;;30;0,0,0/0,0,0;;",
                       "Douze=Arial;;30;0,0,0/0,0,0;[1-12];[1-12]"});
        e.open();
        e.platform.dialogs.inputAnswers = {QStringLiteral("Alpha")};
        e.w->cmdAjouter_Click();
        // Alpha's list 1 gets two elements straight in its box, not through the theme.
        e.w->txtData1->setText(QStringLiteral("a,b"));
        // The save returns true, reports, writes the file and hides the window.
        QVERIFY(e.w->cmdEnregistrer_Click());
        auto& d = e.platform.dialogs;
        QCOMPARE(d.messages.size(), 1);
        QCOMPARE(d.messages[0].title, QStringLiteral("Attention !"));
        QCOMPARE(d.messages[0].style, platform::kOkOnly | platform::kInformation);
        // The report names, in alphabetical order, each list too short to play: Alpha's two,
        // Lettres's five and Zoo's nine are named, Douze's twelve are not, and neither an empty
        // list 2 nor Vide with both lists empty is named.
        QCOMPARE(d.messages[0].text, QStringLiteral("Les thèmes suivants sont incomplets :\r\n"
                                                    "- Alpha (Liste 1)\r\n"
                                                    "- Lettres (Liste 1)\r\n"
                                                    "- Lettres (Liste 2)\r\n"
                                                    "- Zoo (Liste 1)\r\n"));
        // The other section is left as it was; the themes are rewritten sorted, and Alpha with the
        // default size of 50.
        QCOMPARE(readBytes(app::sIniPath),
                 QByteArray("[Autre]\r\nk=v\r\n[Th\xe8mes]\r\n"
                            "Alpha=Arial;;50;0,0,0/0,0,0;a,b;\r\n"
                            "Douze=Arial;;30;0,0,0/0,0,0;[1-12];[1-12]\r\n" +
                            kLettres +
                            "\r\nVide=Arial;;30;0,0,0/0,0,0;;\r\n"
                            "Zoo=Arial;;30;0,0,0/0,0,0;[1-9];\r\n"));
        QCOMPARE(bThemesDirty, 0);
        QVERIFY(!e.w->isVisible());
        // Hiding after the save reloaded the file through the host, so the game list holds the
        // complete theme.
        QVERIFY(e.gameList.contains(QStringLiteral("Douze")));
        QVERIFY(e.folderUpdates >= 1);
    }

    void saveWithNothingChangedStillRewritesAndCloses() {
        Editor e;
        e.writeThemes({kLettres, kChiffres});
        e.open();
        // Nothing was edited, yet the save rewrites the section in sorted order and hides the
        // window.
        QVERIFY(e.w->cmdEnregistrer_Click());
        modReadWriteINI::ListIniKeys(app::sIniPath, kThemesSection);
        QCOMPARE(modReadWriteINI::sIniKeys, (QStringList{"Chiffres", "Lettres"}));
        QVERIFY(!e.w->isVisible());
    }

    // A collection saved with nothing changed is written back byte for byte
    // as an editor's save writes it: every theme, every value whole, in the
    // list's alphabetical order, however long the values and however many or
    // long the names (744 names like "Thème 0001" fill a key list of 8,192
    // characters, the 745th runs over it).
    void saveKeepsEveryThemeWhole_data() {
        QTest::addColumn<int>("themeCount");
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<int>("valueLength");
        QTest::newRow("values of 255 characters") << 3 << 10 << 255;
        QTest::newRow("values of 400 characters") << 3 << 10 << 400;
        QTest::newRow("values of 4,000 characters") << 3 << 10 << 4000;
        QTest::newRow("744 themes") << 744 << 10 << 80;
        QTest::newRow("745 themes") << 745 << 10 << 80;
        QTest::newRow("3,000 themes of 400 characters") << 3000 << 10 << 400;
        QTest::newRow("names of 60 characters") << 400 << 60 << 80;
    }
    void saveKeepsEveryThemeWhole() {
        QFETCH(int, themeCount);
        QFETCH(int, nameLength);
        QFETCH(int, valueLength);

        // A playable value of exactly valueLength characters: list 1 of numbers,
        // the rest in list 2.
        const QString head = QStringLiteral("Arial;GI;50;0,0,0/255,0,0;");
        QString list1;
        // List 1 takes numbers up to half the room left after the head. For 255 characters the
        // head takes 26, half of the remaining 229 is 114, and "1," through "41," reach exactly
        // 114; dropping the last comma leaves 113.
        for (int n = 1; list1.size() < (valueLength - head.size()) / 2; ++n)
            list1 += QString::number(n) + u',';
        list1.chop(1);
        QString list2;
        // List 2 fills the rest but for the ";" between the lists: 255 - 26 - 113 - 1 = 115
        // characters, cut exactly.
        for (int n = 1; list2.size() < valueLength - head.size() - list1.size() - 1; ++n)
            list2 += QStringLiteral("mot%1,").arg(n);
        list2.truncate(valueLength - head.size() - list1.size() - 1);
        const QString value = head + list1 + u';' + list2;
        QCOMPARE(value.size(), valueLength);
        // List 1 is long enough to play, so every theme counts as complete.
        QVERIFY(CountElements(ExpandRanges(list1)) >= kPlayableElementCount);

        QList<QByteArray> entries; // in alphabetical order
        for (int i = 1; i <= themeCount; ++i) {
            // Four digits padded with zeros make text order match number order up to 9,999; "Thème
            // 0001" is already 10 characters, so only the 60-character rows get x's added.
            const QString name = QStringLiteral("Thème %1")
                                     .arg(i, 4, 10, QChar('0'))
                                     .leftJustified(nameLength, QChar('x'));
            // toLatin1 turns è into the single byte the file holds.
            entries << (name + u'=' + value).toLatin1();
        }
        // Stored the other way round: the save puts them in order.
        QList<QByteArray> stored(entries.rbegin(), entries.rend());
        Editor e;
        e.writeThemes(stored);
        e.open();
        // The load read every theme, even when the section runs past an 8,192-character key list.
        QCOMPARE(qsizetype(aThemes.size()), qsizetype(themeCount));
        QCOMPARE(e.listed().size(), themeCount);
        QVERIFY(e.w->cmdEnregistrer_Click());
        // The close reloads the file: every theme is in the game list.
        QCOMPARE(e.gameList.size(), themeCount + 1);
        // The same header, then each theme in ascending order, each value whole.
        QByteArray expected = "[Autre]\r\nk=v\r\n[Th\xe8mes]\r\n";
        for (const QByteArray& entry : entries)
            expected += entry + "\r\n";
        QCOMPARE(readBytes(app::sIniPath), expected);
    }

    // A long list typed into a new theme is saved whole, comes back whole,
    // is saved again whole, and the deal draws from all its elements, the
    // last ones included.
    void typedLongThemeKeepsAllItsElements() {
        Editor e;
        // A section with no themes, so that the typed theme is the only one.
        e.writeThemes({});
        e.open();
        e.platform.dialogs.inputAnswers = {QStringLiteral("Vocabulaire")};
        e.w->cmdAjouter_Click();
        QStringList words;
        QStringList partners;
        // Sixty words such as mot000, each six characters, give a list 1 of 60 × 7 - 1 = 419
        // characters, checked below to be at least 400.
        for (int i = 0; i < 60; ++i) {
            words << QStringLiteral("mot%1").arg(i, 3, 10, QChar('0'));
            partners << QStringLiteral("word%1").arg(i, 2, 10, QChar('0'));
        }
        const QString list1 = words.join(u',');
        const QString list2 = partners.join(u',');
        QVERIFY(list1.size() >= 400);
        // Typed key by key, so the text passes through the box's keystroke handling and not only
        // through setText.
        QTest::keyClicks(e.w->txtData1, list1);
        e.w->txtData2->setText(list2);
        const QString value = QStringLiteral("Arial;;50;0,0,0/0,0,0;") + list1 + u';' + list2;
        QVERIFY(e.w->cmdEnregistrer_Click());
        QCOMPARE(e.stored(QStringLiteral("Vocabulaire")), value);

        // Reloaded and saved again, untouched, then once more after selecting it.
        e.open();
        QVERIFY(e.w->cmdEnregistrer_Click());
        QCOMPARE(e.stored(QStringLiteral("Vocabulaire")), value);
        e.open();
        e.select(QStringLiteral("Vocabulaire"));
        QCOMPARE(e.w->txtData1->text(), list1);
        QCOMPARE(e.w->txtData2->text(), list2);
        QVERIFY(e.w->cmdEnregistrer_Click());
        QCOMPARE(e.stored(QStringLiteral("Vocabulaire")), value);
        QVERIFY(e.gameList.contains(QStringLiteral("Vocabulaire")));

        // The theme as the last close's reload left it, read from the table.
        const ThemeRecord& theme =
            aThemes.at(std::size_t(FindTheme(QStringLiteral("Vocabulaire"))));
        QCOMPARE(CountElements(theme.sList1Expanded), 60L);
        for (int last : {59, 58}) {
            fakes::Random random;
            // One scripted draw at the middle of the last-th of sixty equal slices, 59.5 / 60 for
            // element 59, which the checks below expect the deal to take first.
            random.script = {(last + 0.5) / 60};
            // The third argument is a callback that does nothing.
            const decks::ThemeDeal deal = decks::DealTheme(theme, random, [] {});
            QVERIFY(deal.complete);
            QCOMPARE(deal.pairs[0].element, words[last]);
            QCOMPARE(deal.pairs[0].partnerText, partners[last]);
        }
    }

    // A list longer than a line box holds unless told otherwise survives its
    // theme being selected (which writes the box back into the theme) and saved.
    void selectedLongListIsSavedWhole_data() {
        QTest::addColumn<int>("length");
        QTest::newRow("400 characters") << 400;
        QTest::newRow("40,000 characters") << 40000;
    }
    void selectedLongListIsSavedWhole() {
        QFETCH(int, length);
        Editor e;
        QString list;
        // Numbers joined by commas, cut to exactly the length asked for; the same text serves as
        // both lists.
        for (int n = 1; list.size() < length; ++n)
            list += QString::number(n) + u',';
        list.truncate(length);
        const QString value = QStringLiteral("Arial;;30;0,0,0/0,0,0;") + list + u';' + list;
        e.writeThemes({"Long=" + value.toLatin1()});
        e.open();
        e.select(QStringLiteral("Long"));
        // The box holds every character, with no cut at a default line length.
        QCOMPARE(e.w->txtData1->text().size(), length);
        // A size change makes the theme dirty, so the save must write it back with its lists
        // whole.
        e.w->setSizeValue(31);
        QVERIFY(e.w->cmdEnregistrer_Click());
        QCOMPARE(e.stored(QStringLiteral("Long")),
                 QStringLiteral("Arial;;31;0,0,0/0,0,0;") + list + u';' + list);
    }

    void closeAnsweredYesSaves() {
        Editor e;
        e.writeThemes({kChiffres});
        e.open();
        e.select(QStringLiteral("Chiffres"));
        e.w->setSizeValue(33);
        // The ask after Fermer is answered Yes, so the close saves first.
        e.platform.dialogs.messageAnswers = {kAnswerYes};
        e.w->cmdFermer_Click();
        QCOMPARE(e.stored(QStringLiteral("Chiffres")),
                 QStringLiteral("Arial;G;33;0,0,0/255,0,0;[1-12];"));
        QVERIFY(!e.w->isVisible());
        // The ask is the only message: a save with every theme playable reports nothing.
        QCOMPARE(e.platform.dialogs.messages.size(), 1);
    }

    void closeNotDirtyAsksNothing() {
        Editor e;
        e.writeThemes({kChiffres});
        e.open();
        e.select(QStringLiteral("Chiffres"));
        e.w->cmdFermer_Click();
        QVERIFY(e.platform.dialogs.messages.isEmpty());
        QVERIFY(!e.w->isVisible());
    }

    // A save the file refuses is told, and the editor stays open with its
    // edits: the selected line, the theme the controls edit and what they
    // show still agree, whatever theme sorts last, so the next edit goes to
    // the selected theme.
    void failedSaveKeepsTheEditorAndTheEdits_data() {
        QTest::addColumn<bool>("viaClose");
        QTest::newRow("Enregistrer") << false;
        QTest::newRow("Fermer, then Oui") << true;
    }
    void failedSaveKeepsTheEditorAndTheEdits() {
        QFETCH(bool, viaClose);
        Editor e;
        // A file larger than the size limit below, so that its write is cut
        // short; the edited theme sorts first, "Zzz" last.
        QList<QByteArray> entries{"Aaa=Arial;G;40;0,0,0/255,0,0;[1-12];",
                                  "Zzz=Tahoma;;30;0,0,0/0,0,0;z;"};
        // A hundred filler themes of over a hundred bytes each make the file far larger than the
        // 4,096-byte limit set below.
        for (int i = 0; i < 100; ++i)
            entries << "Autre " + QByteArray::number(i) + "=Arial;;30;0,0,0/0,0,0;" +
                           QByteArray(80, 'x') + ";";
        e.writeThemes(entries);
        e.open();
        e.select(QStringLiteral("Aaa"));
        // An unsaved edit to the selected theme, which must survive the failed save.
        e.w->txtData1->setText(QStringLiteral("[1-20]"));
        const QByteArray before = readBytes(app::sIniPath);
        QStringList themesBefore;
        // Each theme as name and value text, to show afterwards that the failure changed none of
        // them.
        for (const ThemeRecord& theme : aThemes)
            themesBefore << theme.sName + u'=' + ThemeValueText(theme);

        // RLIMIT_FSIZE caps the size of any file this process writes; a write past it fails and
        // raises SIGXFSZ, ignored here so the process is not ended.
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // 4,096 bytes, less than the file takes, so the save's write is cut short.
        limited.rlim_cur = 4096;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        bool saveResult = false;
        if (viaClose) {
            e.platform.dialogs.messageAnswers = {kAnswerYes};
            e.w->cmdFermer_Click();
        } else {
            saveResult = e.w->cmdEnregistrer_Click();
        }
        // The limit and handler are put back straight after the save, before any check can return
        // from the slot early and leave them in force.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        auto& d = e.platform.dialogs;
        QVERIFY(!saveResult);
        QCOMPARE(d.messages.size(), viaClose ? 2 : 1);
        if (viaClose)
            QCOMPARE(d.messages[0].text, QStringLiteral("Enregistrer les modifications ?"));
        const fakes::MessageCall told = d.messages.last();
        QCOMPARE(told.title, QStringLiteral("Attention !"));
        QVERIFY(told.text.startsWith(QStringLiteral("Les thèmes n'ont pas pu être enregistrés.")));
        QVERIFY(told.text.contains(QStringLiteral("disque plein")));
        QCOMPARE(told.style, platform::kOkOnly | platform::kExclamation);
        // The file is byte for byte as before, despite the write that was cut short.
        QCOMPARE(readBytes(app::sIniPath), before);
        // No other file, hidden ones included, is left in the folder beside the settings file.
        QCOMPARE(QDir(e.dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Cartapareil.ini"});
        QVERIFY(e.w->isVisible());
        QCOMPARE(bThemesDirty, -1);
        // No hide took place, so the host was never asked to reload.
        QCOMPARE(e.loads, 0);

        // Nothing changed in any theme, and the selection is as it was.
        QStringList themesAfter;
        for (const ThemeRecord& theme : aThemes)
            themesAfter << theme.sName + u'=' + ThemeValueText(theme);
        QCOMPARE(themesAfter, themesBefore);
        QCOMPARE(e.w->lstThemes->lineText(e.w->selectedThemeLine()), QStringLiteral("Aaa"));
        QCOMPARE(iCurrentTheme, FindTheme(QStringLiteral("Aaa")));
        QCOMPARE(e.w->txtData1->text(), e.current().sList1);
        QCOMPARE(e.w->sizeValue(), 40);

        // The next edit goes to the selected theme, and "Zzz" keeps its size.
        e.w->setSizeValue(41);
        QCOMPARE(e.current().sName, QStringLiteral("Aaa"));
        QCOMPARE(e.current().sngFontSize, 41.0f);
        QCOMPARE(aThemes[static_cast<std::size_t>(FindTheme(QStringLiteral("Zzz")))].sngFontSize,
                 30.0f);

        // Once the file can be written again, the same edits are saved.
        QVERIFY(e.w->cmdEnregistrer_Click());
        QCOMPARE(e.stored(QStringLiteral("Aaa")),
                 QStringLiteral("Arial;G;41;0,0,0/255,0,0;[1-20];"));
        QCOMPARE(e.stored(QStringLiteral("Zzz")), QStringLiteral("Tahoma;;30;0,0,0/0,0,0;z;"));
    }

    // A save that leaves the file as it was says why, as the write found it,
    // and blames neither the folder nor the disk when they are not the cause.
    void saveFailureSaysWhatHappened_data() {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("says");
        QTest::newRow("file over 4 MB") << "huge file"
                                        << "dépasse 4 Mo : le programme n'en lit que le début";
        QTest::newRow("file that cannot be read") << "folder"
                                                  << "ne peut pas être lu en entier";
        QTest::newRow("themes over 4 MB together")
            << "huge theme"
            << "Ensemble, les thèmes dépasseraient 4 Mo, la plus grande taille que le "
               "programme relit en entier";
    }
    void saveFailureSaysWhatHappened() {
        QFETCH(QString, cause);
        QFETCH(QString, says);
        Editor e;
        QList<QByteArray> entries{"Aaa=Arial;G;40;0,0,0/255,0,0;[1-12];"};
        if (cause == u"huge file") {
            // The themes come first; the file runs on past 4 MB.
            const QByteArray line = "Autre " + QByteArray(4090, 'x');
            for (int i = 0; i < 4 * 1024 * 1024 / 4100 + 10; ++i)
                entries << line + QByteArray::number(i) + "=y";
        }
        e.writeThemes(entries);
        e.open();
        e.select(QStringLiteral("Aaa"));
        e.w->setSizeValue(41);
        if (cause == u"folder") {
            // A folder of the same name takes the file's place, so the file cannot be read.
            QVERIFY(QFile::remove(app::sIniPath));
            QVERIFY(QDir().mkdir(app::sIniPath));
        } else if (cause == u"huge theme") {
            // One list of 4 MiB characters alone makes the themes together pass 4 MB.
            e.current().sList1 = QString(4 * 1024 * 1024, u'x');
        }
        const QByteArray before = readBytes(app::sIniPath);

        QVERIFY(!e.w->cmdEnregistrer_Click());
        auto& d = e.platform.dialogs;
        QCOMPARE(d.messages.size(), 1);
        const fakes::MessageCall told = d.messages[0];
        QCOMPARE(told.title, QStringLiteral("Attention !"));
        QCOMPARE(told.style, platform::kOkOnly | platform::kExclamation);
        QVERIFY2(told.text.startsWith(QStringLiteral("Les thèmes n'ont pas pu être enregistrés.")),
                 qPrintable(told.text));
        QVERIFY2(told.text.contains(says), qPrintable(told.text));
        // The message says the file was not modified, and names no disk as the cause.
        QVERIFY2(told.text.contains(QStringLiteral("n'a pas été modifié")), qPrintable(told.text));
        QVERIFY(!told.text.contains(QStringLiteral("disque")));
        QCOMPARE(readBytes(app::sIniPath), before);
        QVERIFY(e.w->isVisible());
        QCOMPARE(bThemesDirty, -1);
        QCOMPARE(e.current().sngFontSize, 41.0f);
    }

    // A theme the file cannot hold as it stands is named with the reason, and
    // nothing is written: the disk is not blamed.
    void saveRefusedForAValueNamesTheTheme_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("says");
        QTest::newRow("list 1") << "list1"
                                << "sa liste 1 contient un saut de ligne";
        QTest::newRow("list 2") << "list2"
                                << "sa liste 2 contient un saut de ligne";
        QTest::newRow("font") << "font"
                              << "le nom de sa police contient un saut de ligne";
        QTest::newRow("name") << "name"
                              << "ne peut pas être enregistré. Le nom";
        QTest::newRow("names differing in case")
            << "twin"
            << "Les thèmes « Mmm » et « mmm » ne diffèrent que par";
    }
    void saveRefusedForAValueNamesTheTheme() {
        QFETCH(QString, field);
        QFETCH(QString, says);
        Editor e;
        e.writeThemes({"Aaa=Arial;;30;0,0,0/0,0,0;a;", "Mmm=Arial;;30;0,0,0/0,0,0;m;",
                       "Zzz=Arial;;30;0,0,0/0,0,0;z;"});
        e.open();
        e.select(QStringLiteral("Aaa"));
        e.w->setSizeValue(20);
        const QByteArray before = readBytes(app::sIniPath);
        // What no box of the editor lets through, put straight into the table.
        const QString brokenName = field == u"name"   ? QStringLiteral("Mm=m")
                                   : field == u"twin" ? QStringLiteral("mmm")
                                                      : QStringLiteral("Mmm");
        if (field == u"name" || field == u"twin") {
            // A copy of the first theme under the new name, added to the table and to the list, as
            // the editor's own add would not let it through.
            ThemeRecord named = aThemes.front();
            named.sName = brokenName;
            aThemes.push_back(named);
            e.w->addThemeName(named.sName);
        }
        ThemeRecord& broken = aThemes[static_cast<std::size_t>(FindTheme(brokenName))];
        // A line break in a list or a lone CR in the font name cannot be held on one line of the
        // file.
        if (field == u"list1")
            broken.sList1 = QStringLiteral("m\nn");
        else if (field == u"list2")
            broken.sList2 = QStringLiteral("m\r\nn");
        else if (field == u"font")
            broken.sFontName = QStringLiteral("Ari\ral");

        QVERIFY(!e.w->cmdEnregistrer_Click());
        auto& d = e.platform.dialogs;
        QCOMPARE(d.messages.size(), 1);
        QCOMPARE(d.messages[0].title, QStringLiteral("Attention !"));
        QCOMPARE(d.messages[0].style, platform::kOkOnly | platform::kExclamation);
        QVERIFY2(
            d.messages[0].text.contains(QStringLiteral("« ") + broken.sName + QStringLiteral(" »")),
            qPrintable(d.messages[0].text));
        QVERIFY2(d.messages[0].text.contains(says), qPrintable(d.messages[0].text));
        QVERIFY(!d.messages[0].text.contains(QStringLiteral("disque")));
        QCOMPARE(readBytes(app::sIniPath), before);
        QVERIFY(e.w->isVisible());
        QCOMPARE(bThemesDirty, -1);
        // The selection and the theme the controls edit both stay on Aaa.
        QCOMPARE(e.current().sName, QStringLiteral("Aaa"));
        QCOMPARE(e.w->lstThemes->lineText(e.w->selectedThemeLine()), QStringLiteral("Aaa"));
    }

    // ----- Routines -------------------------------------------------------------------

    void validateInRange_data() {
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("expected");
        // Halves round to the even neighbour before the range check: 6.5 gives 6, 13.5 gives 14
        // and 80.5 gives 80, so 5.5 becomes 6 and counts as in range while 80.6 rounds to 81 and
        // takes the default 12; NaN also takes the default.
        QTest::newRow("5.5") << 5.5f << 6;
        QTest::newRow("6.5") << 6.5f << 6;
        QTest::newRow("12.5") << 12.5f << 12;
        QTest::newRow("13.5") << 13.5f << 14;
        QTest::newRow("80.5") << 80.5f << 80;
        QTest::newRow("80.6") << 80.6f << 12;
        QTest::newRow("0") << 0.0f << 12;
        QTest::newRow("40000") << 40000.0f << 12;
        QTest::newRow("-40000") << -40000.0f << 12;
        QTest::newRow("1e30") << 1e30f << 12;
        QTest::newRow("nan") << std::numeric_limits<float>::quiet_NaN() << 12;
    }
    void validateInRange() {
        QFETCH(float, value);
        QFETCH(int, expected);
        QCOMPARE(int(ValidateInRange(value, 6, 80, 12)), expected);
    }

    void validateInRangeWithoutDefaultTakesTheBound() {
        // With no default given, a value out of range takes the nearer bound: 2 gives 6, 90 and
        // 40,000 give 80.
        QCOMPARE(int(ValidateInRange(2, 6, 80)), 6);
        QCOMPARE(int(ValidateInRange(90, 6, 80)), 80);
        QCOMPARE(int(ValidateInRange(40000, 6, 80)), 80);
    }

    void selectComboItem() {
        QComboBox list;
        list.addItems({"Arial", "Tahoma"});
        list.setCurrentIndex(-1);
        QStringList seen;
        // Records each index the combo passes through, "-" for no selection.
        connect(&list, &QComboBox::currentIndexChanged, &list,
                [&](int i) { seen << (i < 0 ? QStringLiteral("-") : list.itemText(i)); });
        SelectComboItem(list, QStringLiteral("tahoma"), QStringLiteral("Arial"));
        SelectComboItem(list, QStringLiteral("Verdana"), QStringLiteral("Arial"));
        SelectComboItem(list, QStringLiteral("Verdana"), QStringLiteral("Nothing"));
        // "tahoma" finds Tahoma without regard to case. "Verdana" is missing, so the combo goes to
        // -1 and then to the fallback Arial. With the fallback missing as well it stays at -1:
        // four changes in all.
        QCOMPARE(seen, (QStringList{"Tahoma", "-", "Arial", "-"}));
    }

    // ----- Properties -------------------------------------------------------------------

    void sizeKeysStopAtTheBounds() {
        Editor e;
        e.writeThemes({"T=Arial;;80;0,0,0/0,0,0;a;", "U=Arial;;6;0,0,0/0,0,0;a;"});
        e.open();
        e.select(QStringLiteral("T"));
        frmEditeur& w = *e.w;
        // Up at 80 stays at 80, and a size that does not change is no edit.
        QTest::keyClick(w.txtTailleGrille, Qt::Key_Up);
        QCOMPARE(w.sizeValue(), 80);
        QCOMPARE(bThemesDirty, 0);
        QTest::keyClick(w.txtTailleGrille, Qt::Key_Down);
        QCOMPARE(w.sizeValue(), 79);
        QCOMPARE(e.current().sngFontSize, 79.0f);
        QCOMPARE(w.txtTailleGrille->text(), QStringLiteral("79"));
        QCOMPARE(bThemesDirty, -1);
        e.select(QStringLiteral("U"));
        // Down at 6 stays at 6; Up then gives 7 and draws the card again.
        QTest::keyClick(w.txtTailleGrille, Qt::Key_Down);
        QCOMPARE(w.sizeValue(), 6);
        const qint64 before = e.card(1);
        QTest::keyClick(w.txtTailleGrille, Qt::Key_Up);
        QCOMPARE(w.sizeValue(), 7);
        QVERIFY(e.card(1) != before);
        // Typed digits change nothing.
        w.txtTailleGrille->selectAll();
        QTest::keyClicks(w.txtTailleGrille, QStringLiteral("20"));
        QCOMPARE(e.current().sngFontSize, 7.0f);
        QCOMPARE(w.sizeValue(), 7);
    }

    void styleToggles() {
        Editor e;
        e.writeThemes({"T=Arial;G;30;0,0,0/0,0,0;a;"});
        e.open();
        e.select(QStringLiteral("T"));
        // Italic adds its letter after the G already there; clicking bold next removes the G.
        e.w->chkStyle[1]->click();
        QCOMPARE(e.current().sStyle, QStringLiteral("GI"));
        QVERIFY(e.w->pctCarte1->font().italic());
        e.w->chkStyle[0]->click();
        QCOMPARE(e.current().sStyle, QStringLiteral("I"));
        QVERIFY(!e.w->pctCarte2->font().bold());
        QCOMPARE(bThemesDirty, -1);
    }

    void colours_data() {
        QTest::addColumn<QString>("colours");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("expected");
        // Colours are ints with red in the low byte and blue in the high byte, as the last check
        // reads them: 0x0000FF is red, 0xFF0000 blue.
        QTest::newRow("red into part 1")
            << "0,0,0/0,0,255" << 1 << 0 << 0x0000FF << "255,0,0/0,0,255";
        // With no "/", part 2 starts from part 1's black, and the blue chosen becomes "0,0,255".
        QTest::newRow("blue into part 2 without slash")
            << "0,0,0" << 2 << 0 << 0xFF0000 << "0,0,0/0,0,255";
        // A component of 300 lies outside 0 to 255, so the chooser starts on pure red; 0x010203 is
        // written as "3,2,1".
        QTest::newRow("300 starts on pure red")
            << "300,0,0/1,2,3" << 1 << 0x0000FF << 0x010203 << "3,2,1/1,2,3";
        // 10 + 256 × 20 + 65,536 × 30 is part 2's "10,20,30" as the chooser's start value.
        QTest::newRow("part 2 start")
            << "0,0,0/10,20,30" << 2 << (10 + 256 * 20 + 65536 * 30) << 0x00FF00 << "0,0,0/0,255,0";
    }
    void colours() {
        QFETCH(QString, colours);
        QFETCH(int, button);
        QFETCH(int, start);
        QFETCH(int, chosen);
        QFETCH(QString, expected);
        Editor e;
        e.writeThemes({"T=Arial;;30;" + colours.toLatin1() + ";a;b"});
        e.open();
        e.select(QStringLiteral("T"));
        // One scripted answer for the chooser; colourStarts records the colour each call opened
        // on.
        e.platform.dialogs.colourAnswers = {chosen};
        (button == 1 ? e.w->cmdCouleur1 : e.w->cmdCouleur2)->click();
        QCOMPARE(e.platform.dialogs.colourStarts, QList<std::int32_t>{start});
        QCOMPARE(e.current().sColours, expected);
        QCOMPARE(bThemesDirty, -1);
        QCOMPARE((button == 1 ? e.w->pctCarte1 : e.w->pctCarte2)->foreColor(),
                 QColor(chosen & 0xFF, (chosen >> 8) & 0xFF, (chosen >> 16) & 0xFF));
    }

    void colourCancelledOrUnchanged() {
        Editor e;
        e.writeThemes({"T=Arial;;30;0,0,255;a;b", "U=Arial;;30;bad/0,0,0;a;b"});
        e.open();
        e.select(QStringLiteral("T"));
        // No answer is scripted, so the chooser is cancelled. Loading the theme already made a
        // single part into two, and that did not mark the theme dirty.
        e.w->cmdCouleur1->click(); // cancelled
        QCOMPARE(e.current().sColours, QStringLiteral("0,0,255/0,0,255"));
        QCOMPARE(bThemesDirty, 0);
        e.platform.dialogs.colourAnswers = {0xFF0000};
        // 0xFF0000 is the blue already in part 2, so nothing changes and the flag stays at 0.
        e.w->cmdCouleur2->click(); // the same colour
        QCOMPARE(bThemesDirty, 0);
        // A part that is no colour: the chooser starts on its last colour.
        e.select(QStringLiteral("U"));
        e.w->cmdCouleur1->click();
        QCOMPARE(e.platform.dialogs.colourStarts,
                 (QList<std::int32_t>{0xFF0000, 0xFF0000, 0xFF0000}));
        // With no theme selected only the focus moves.
        e.w->selectNoTheme();
        iCurrentTheme = -1;
        e.w->cmdCouleur1->click();
        // No fourth start: the chooser never opened.
        QCOMPARE(e.platform.dialogs.colourStarts.size(), 3);
    }

    void semicolonTypedOrPastedBecomesComma() {
        Editor e;
        e.writeThemes({"T=Arial;;30;0,0,0/0,0,0;;"});
        e.open();
        e.select(QStringLiteral("T"));
        QLineEdit* box = e.w->txtData1;
        box->setFocus();
        // A typed ";" appears as ",", and the theme follows the box.
        QTest::keyClicks(box, QStringLiteral("x;y"));
        QCOMPARE(box->text(), QStringLiteral("x,y"));
        QCOMPARE(e.current().sList1, QStringLiteral("x,y"));
        box->setCursorPosition(1);
        box->insert(QStringLiteral("a;b")); // a paste
        QCOMPARE(box->text(), QStringLiteral("xa,b,y"));
        // The caret lands after the three characters pasted at position 1, at 4.
        QCOMPARE(box->cursorPosition(), 4);
        QCOMPARE(e.current().sList1, QStringLiteral("xa,b,y"));
        QCOMPARE(e.w->txtDataFormat1->toPlainText(), QStringLiteral("xa,b,y"));
    }

    // A list pasted one element to a line: each line break, CR LF included,
    // becomes one ",", at the caret or over a selection, and the caret ends
    // where the paste left it.
    void lineBreaksPastedBecomeCommas_data() {
        // Each row names the list, the box's text, the selection to paste over, the clipboard
        // text, the result expected and where the caret should end.
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caret");
        QTest::newRow("LF at the caret") << 1 << "ab" << 1 << 0 << "x\ny"
                                         << "ax,yb" << 4;
        QTest::newRow("CR LF at the caret") << 1 << "ab" << 1 << 0 << "x\r\ny"
                                            << "ax,yb" << 4;
        QTest::newRow("CR alone at the end") << 1 << "ab" << 2 << 0 << "x\ry"
                                             << "abx,y" << 5;
        QTest::newRow("several in a row") << 1 << "" << 0 << 0 << "un\r\n\r\ndeux\n\ntrois\r\n"
                                          << "un,,deux,,trois," << 16;
        // LF followed by CR counts as two breaks, whereas CR LF counts as one.
        QTest::newRow("LF CR is two breaks") << 1 << "" << 0 << 0 << "a\n\rb"
                                             << "a,,b" << 4;
        QTest::newRow("over a selection") << 1 << "abcdef" << 1 << 3 << "x\r\ny\nz"
                                          << "ax,y,zef" << 6;
        // The semicolon and the CR LF each become a comma, and the whole paste lands before "q".
        QTest::newRow("with a semicolon") << 1 << "q" << 0 << 0 << "a;b\r\nc,"
                                          << "a,b,c,q" << 6;
        // The paste opens with CR LF, so a comma joins it to the "a,b" before the caret: "a,b"
        // then ",c,d", caret at 7.
        QTest::newRow("after an earlier CR LF, list 2") << 2 << "a,b" << 3 << 0 << "\r\nc\r\nd"
                                                        << "a,b,c,d" << 7;
        QTest::newRow("selection over the whole, list 2")
            << 2 << "old" << 0 << 3 << "1\r\n2\r\n3\r\n"
            << "1,2,3," << 6;
    }
    void lineBreaksPastedBecomeCommas() {
        QFETCH(int, list);
        QFETCH(QString, before);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QFETCH(int, caret);
        Editor e;
        e.writeThemes({"Aaa=Arial;;30;0,0,0/0,0,0;;", "Zzz=Arial;;30;0,0,0/0,0,0;;"});
        e.open();
        e.select(QStringLiteral("Aaa"));
        QLineEdit* box = list == 1 ? e.w->txtData1 : e.w->txtData2;
        // Filling the box from code marks the theme dirty, hence the reset just below; only the
        // paste should set the flag.
        box->setText(before);
        bThemesDirty = 0;
        box->setFocus();
        box->setSelection(selStart, selLength);
        QGuiApplication::clipboard()->setText(pasted);
        // Ctrl+V pastes through the box's own key handling, the way a user would.
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);

        QCOMPARE(box->text(), after);
        QCOMPARE(box->cursorPosition(), caret);
        QVERIFY(!box->hasSelectedText());
        const ThemeRecord& theme = e.current();
        QCOMPARE(theme.sName, QStringLiteral("Aaa"));
        QCOMPARE(list == 1 ? theme.sList1 : theme.sList2, after);
        // With no ranges in the text, the expanded list is the same as the typed one.
        QCOMPARE(list == 1 ? theme.sList1Expanded : theme.sList2Expanded, after);
        QCOMPARE((list == 1 ? e.w->txtDataFormat1 : e.w->txtDataFormat2)->toPlainText(), after);
        QCOMPARE(bThemesDirty, -1);
        // What reached the theme is saved as shown.
        QVERIFY(e.w->cmdEnregistrer_Click());
        // Fields 4 and 5 of the stored value, counted from 0 after the font, are list 1 and list
        // 2.
        QCOMPARE(e.stored(QStringLiteral("Aaa")).split(u';').value(list == 1 ? 4 : 5), after);
    }

    void listWithCommasAndPositions() {
        const QString text = QStringLiteral("a\r\nb;c\nd\re");
        QCOMPARE(ListWithCommas(text), QStringLiteral("a,b,c,d,e"));
        QCOMPARE(PositionWithCommas(text, 0), 0);
        // The text's characters sit at indices 0 to 9: a, CR, LF, b, ";", c, LF, d, CR, e. A
        // position between CR and LF maps to 2, just after the comma that pair becomes, and so
        // does the position before b; the end, 10, maps to 9, the length of "a,b,c,d,e".
        QCOMPARE(PositionWithCommas(text, 2), 2); // between CR and LF: after the ","
        QCOMPARE(PositionWithCommas(text, 3), 2);
        QCOMPARE(PositionWithCommas(text, int(text.size())), 9);
        // CR, then CR LF, then LF: three breaks, three commas.
        QCOMPARE(ListWithCommas(QStringLiteral("\r\r\n\n")), QStringLiteral(",,,"));
        QCOMPARE(ListWithCommas(QStringLiteral("plain")), QStringLiteral("plain"));
    }

    void expandedListFollowsTyping() {
        Editor e;
        e.writeThemes({"T=Arial;;30;0,0,0/0,0,0;;"});
        e.open();
        e.select(QStringLiteral("T"));
        e.w->txtData1->setFocus();
        // "[1-3],x" expands to four elements, so the scroller reaches 3.
        QTest::keyClicks(e.w->txtData1, QStringLiteral("[1-3],x"));
        QCOMPARE(e.w->txtDataFormat1->toPlainText(), QStringLiteral("1,2,3,x"));
        QCOMPARE(e.current().sList1Expanded, QStringLiteral("1,2,3,x"));
        QCOMPARE(e.w->elementMax(), 3);
        // The grey box takes no typing, and Tab into it selects its text.
        e.w->txtDataFormat1->setFocus();
        // The grey box is read-only, so typing into it leaves its text unchanged.
        QTest::keyClicks(e.w->txtDataFormat1, QStringLiteral("zz"));
        QCOMPARE(e.w->txtDataFormat1->toPlainText(), QStringLiteral("1,2,3,x"));
        e.w->txtData1->setFocus();
        QTest::keyClick(e.w->txtData1, Qt::Key_Tab);
        QVERIFY(e.w->txtDataFormat1->hasFocus());
        QCOMPARE(e.w->txtDataFormat1->textCursor().selectedText(), QStringLiteral("1,2,3,x"));
    }

    // ----- The element scroller ------------------------------------------------------------

    void elementsThreeAndThree() {
        Editor e;
        e.writeThemes({"T=Arial;;30;0,0,0/0,0,0;a,b,c;x,y,z"});
        e.open();
        e.select(QStringLiteral("T"));
        QCOMPARE(e.w->elementMin(), 0);
        QCOMPARE(e.w->elementMax(), 2);
        // Setting the scroller's value runs its change handler, which draws element 2, c and z, on
        // the cards.
        e.w->hscElement->setValue(2);
        QCOMPARE(e.w->elementValue(), 2);
        // The cards show c and z: the same pictures as drawing them directly.
        const QImage shown1 = e.w->pctCarte1->picture().toImage();
        e.w->setElementValue(0);
        QVERIFY(e.w->pctCarte1->picture().toImage() != shown1);
        e.w->setElementValue(2);
        // Drawing the same element again gives the same picture.
        QCOMPARE(e.w->pctCarte1->picture().toImage(), shown1);
    }

    void elementsFiveAndThreeLeaveTheCards() {
        Editor e;
        e.writeThemes({"T=Arial;;30;0,0,0/0,0,0;a,b,c,d,e;x,y,z"});
        e.open();
        e.select(QStringLiteral("T"));
        const qint64 card1 = e.card(1);
        const qint64 card2 = e.card(2);
        // At 3, list 1 has d but list 2 has only three elements, and neither card gets a new
        // picture.
        e.w->hscElement->setValue(3);
        QCOMPARE(e.w->elementValue(), 3);
        QCOMPARE(e.card(1), card1);
        QCOMPARE(e.card(2), card2);
    }

    void elementsFiveAndOne() {
        Editor e;
        e.writeThemes({"T=Arial;;30;0,0,0/0,0,0;a,b,c,d,e;x"});
        e.open();
        e.select(QStringLiteral("T"));
        const qint64 card2 = e.card(2);
        const qint64 card1 = e.card(1);
        // With list 2 holding only x, moving to 3 draws card 1 again and leaves card 2's picture
        // object as it was.
        e.w->hscElement->setValue(3);
        QVERIFY(e.card(1) != card1);
        QCOMPARE(e.card(2), card2);
    }

    void emptyListOneShowsNoElement() {
        Editor e;
        e.writeThemes({"T=Arial;;30;0,0,0/0,0,0;;x,y", "U=Arial;;30;0,0,0/0,0,0;a,b;"});
        e.open();
        // U is selected first, so the scroller has a range before T, with its empty list 1, is
        // loaded.
        e.select(QStringLiteral("U"));
        e.select(QStringLiteral("T"));
        // An empty list 1 sets the scroller to -1 and disables it; calling its handler directly
        // then draws nothing.
        QCOMPARE(e.w->elementMax(), -1);
        QCOMPARE(e.w->elementValue(), -1);
        QVERIFY(!e.w->hscElement->isEnabled());
        const qint64 card2 = e.card(2);
        e.w->hscElement_Change();
        QCOMPARE(e.card(2), card2);
        // Typing a first element brings the scroller back to 0.
        e.w->txtData1->setText(QStringLiteral("a"));
        // One element in list 1 and two in list 2 give a range up to 1, starting at 0.
        QCOMPARE(e.w->elementMax(), 1);
        QCOMPARE(e.w->elementValue(), 0);
        QVERIFY(e.w->hscElement->isEnabled());
        // Emptied again, the range follows list 2; the next move of the
        // scroller finds list 1 empty and goes back to -1.
        e.w->txtData1->setText(QString());
        QCOMPARE(e.w->elementMax(), 1);
        e.w->hscElement->setValue(1);
        QCOMPARE(e.w->elementValue(), -1);
        QCOMPARE(e.w->elementMax(), -1);
    }

    void growingListLeavesTheCards() {
        Editor e;
        e.writeThemes({"T=Arial;;30;0,0,0/0,0,0;a,b;"});
        e.open();
        e.select(QStringLiteral("T"));
        const qint64 card1 = e.card(1);
        e.w->txtData1->setFocus();
        // end(false) puts the caret after the text without selecting it, so the typed ",c" is
        // appended.
        e.w->txtData1->end(false);
        QTest::keyClicks(e.w->txtData1, QStringLiteral(",c"));
        // The range grows to 2 while the scroller stays on 0, and card 1 keeps its picture object.
        QCOMPARE(e.w->elementMax(), 2);
        QCOMPARE(e.w->elementValue(), 0);
        QCOMPARE(e.card(1), card1);
    }

    // Typing a range into an empty list: the card first shows "[", then the
    // range's first element once the range is complete.
    void cardFollowsTheElementItShows() {
        Editor e;
        e.writeThemes({"T=Arial;;30;0,0,0/0,0,0;;"});
        e.open();
        e.select(QStringLiteral("T"));
        e.w->txtData1->setFocus();
        // An unfinished range is shown as it is typed, "[" on the card.
        QTest::keyClicks(e.w->txtData1, QStringLiteral("["));
        const QImage bracket = e.w->pctCarte1->picture().toImage();
        QTest::keyClicks(e.w->txtData1, QStringLiteral("1-3]"));
        const QImage typed = e.w->pctCarte1->picture().toImage();
        QVERIFY(typed != bracket);
        // Moving away and back draws element 0, "1", again and gives the same picture the
        // completed range produced.
        e.w->setElementValue(1);
        e.w->setElementValue(0);
        QCOMPARE(e.w->pctCarte1->picture().toImage(), typed);
        // A new last element leaves the card's picture object as it was.
        const qint64 card1 = e.card(1);
        QTest::keyClicks(e.w->txtData1, QStringLiteral(",x"));
        QCOMPARE(e.card(1), card1);
    }

    // The preview expands what is typed only within what a theme may cost:
    // a list at the bound is shown whole, its scroller reaching the last
    // element; a list past it, however long, shows nothing (the game would not
    // play it), the typed text kept as typed.
    void previewStaysWithinTheCostBound_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<qsizetype>("ranges");
        QTest::addColumn<long>("shown");
        // Ten ranges of 1,000 give 10,000 elements, the most a preview expands; eleven give
        // 11,000, past the bound, and the preview then shows none.
        QTest::newRow("list 1 at the bound") << 1 << qsizetype(10) << 10000L;
        QTest::newRow("list 1 one range past it") << 1 << qsizetype(11) << 0L;
        QTest::newRow("list 2 one range past it") << 2 << qsizetype(11) << 0L;
        // "[1-1000]," repeated over the longest value a theme file holds, then
        // over a megabyte typed or pasted: millions of elements once expanded.
        QTest::newRow("list 1 of a theme file's longest value")
            << 1 << kMaxThemeFileValue / 9 << 0L;
        QTest::newRow("list 2 of a megabyte") << 2 << qsizetype(1024 * 1024 / 9) << 0L;
    }
    void previewStaysWithinTheCostBound() {
        QFETCH(int, list);
        QFETCH(qsizetype, ranges);
        QFETCH(long, shown);
        Editor e;
        e.writeThemes({"T=Arial;;30;0,0,0/0,0,0;a,b,c;"});
        e.open();
        e.select(QStringLiteral("T"));
        // Nine characters per range, with the last comma dropped.
        const QString typed = QStringLiteral("[1-1000],").repeated(ranges).chopped(1);
        (list == 1 ? e.w->txtData1 : e.w->txtData2)->setText(typed);
        const ThemeRecord& theme = e.current();
        // The theme keeps the typed text even when the preview shows nothing.
        QCOMPARE(list == 1 ? theme.sList1 : theme.sList2, typed);
        const QString& expanded = list == 1 ? theme.sList1Expanded : theme.sList2Expanded;
        QCOMPARE(CountElements(expanded), shown);
        QCOMPARE((list == 1 ? e.w->txtDataFormat1 : e.w->txtDataFormat2)->toPlainText(), expanded);
        // At the bound, the scroller reaches and can take the index of the very last element.
        if (shown > 0) {
            QCOMPARE(e.w->elementMax(), int(shown - 1));
            e.w->hscElement->setValue(int(shown - 1));
            QCOMPARE(e.w->elementValue(), int(shown - 1));
        }
    }

    void elementAt() {
        // An empty element between two commas is an empty string, not a missing one; an index past
        // the end, a negative index or an empty list gives nullopt.
        QCOMPARE(ElementAt(QStringLiteral("a,,c"), 1), std::optional<QString>(QString()));
        QCOMPARE(ElementAt(QStringLiteral("a,,c"), 2), std::optional<QString>("c"));
        QCOMPARE(ElementAt(QStringLiteral("a,,c"), 3), std::nullopt);
        QCOMPARE(ElementAt(QStringLiteral("a"), -1), std::nullopt);
        QCOMPARE(ElementAt(QString(), 0), std::nullopt);
    }
};

// Builds the application object the window needs and runs every private slot in declared order,
// init before each; the moc include supplies the meta-object code for the Q_OBJECT class defined
// in this source file.
QTEST_MAIN(tst_Editor)
#include "tst_editor.moc"
