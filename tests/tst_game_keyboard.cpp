// The main window played from the keyboard alone, and read as a screen reader
// reads it: the Tab order, the keys of the start button, the game list and the
// board, the keyboard's mark on the board, and the accessible objects of the
// controls and the cards with the events they send.

#include "GameFixture.h"
#include "game/AccessibleTexts.h"
#include "game/FocusRing.h"
#include "game/Messages.h"
#include "platform/Fonts.h"
#include "platform/PictureBox.h"
#include "platform/SortedListBox.h"
#include "platform/Timer.h"
#include "support/AccessibleEvents.h"
#include "themes/frmEditeur.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <type_traits>

using fixture::Game;

namespace {

// Picture files whose names a face-down card must never give away; two of
// them are the halves of one pair.
const QStringList kAnimalFiles{"zebre.bmp",  "girafe.bmp", "chat_1.bmp", "chat_2.bmp",
                               "hibou.bmp",  "lapin.bmp",  "renard.bmp", "tortue.bmp",
                               "castor.bmp", "panda.bmp",  "koala.bmp"};
// Each file above gives one of these ten names: the two halves chat_1.bmp and chat_2.bmp both
// become "chat". Eleven files therefore make ten pairs, which fill the 20 cells.
// checkFaceDownCardsTellNothing searches for each of these names in all that a face-down card
// says.
const QStringList kAnimalNames{"zebre",  "girafe", "chat",   "hibou", "lapin",
                               "renard", "tortue", "castor", "panda", "koala"};

// Callers dereference the result without a null check, so each widget passed here must have an
// accessible interface in Qt's accessibility framework.
QAccessibleInterface* accessible(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

// The Name text is what a screen reader announces first. Most of the checks below compare it.
QString nameOf(QWidget* widget) {
    return accessible(widget)->text(QAccessible::Name);
}

// Everything an accessible object says of itself, its children included.
QStringList allTexts(QAccessibleInterface* iface) {
    // Gathers the five text roles of this object, then those of its descendants, depth first. A
    // face leaked by any child is caught as well. An object with no children yields exactly five
    // strings, some of them possibly empty.
    QStringList texts;
    // The five roles are read even when empty. Callers join the result with '|' and search the
    // whole string, so empty entries cannot hide a match.
    for (auto t : {QAccessible::Name, QAccessible::Description, QAccessible::Value,
                   QAccessible::Help, QAccessible::Accelerator})
        texts << iface->text(t);
    // Recursion through child(i) follows the accessible tree, not the QObject tree. Only what a
    // screen reader can reach is collected.
    for (int i = 0; i < iface->childCount(); ++i)
        texts << allTexts(iface->child(i));
    return texts;
}

// A window loaded on a folder of animals, shown and active so that the
// keyboard focus behaves as on a desktop.
struct KeyGame : Game {
    // False when the folder could not be written or the window did not become active within
    // qWaitForWindowActive's wait. Each test checks it before touching the window.
    bool ready = false;
    // Made once the window is built, so that nothing is asked of it half-made.
    std::unique_ptr<fixture::AccessibleEvents> heard;

    // The folder is added before load() so the window finds it when it builds its game list. If it
    // cannot be added, the window is not loaded and heard stays empty.
    explicit KeyGame(const QStringList& files = kAnimalFiles) {
        // The "ready" result of addFolder is overwritten below by the activation result. A failure
        // at either step leaves it false.
        ready = addFolder("Animaux", files);
        if (!ready)
            return;
        load();
        // The window must really be active, not merely shown. Otherwise QApplication::focusWidget
        // stays empty and keys fall back to the window itself.
        window().activateWindow();
        ready = QTest::qWaitForWindowActive(&window());
        heard = std::make_unique<fixture::AccessibleEvents>();
    }

    // Sends the key to whichever widget holds the application focus, as a real keyboard would.
    // When the focus is nowhere or in another top-level window, such as the theme editor, the key
    // goes to this game's window instead.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != &window())
            target = &window();
        QTest::keyClick(target, k, modifiers);
    }

    // Application-wide, so it may return a widget of another window, for example the editor opened
    // by F9.
    QWidget* focus() const { return QApplication::focusWidget(); }

    // Deals the folder from the keyboard: Tab to "Jouer", Enter, down to its line, Enter.
    bool dealByKeys(const QString& entry = QStringLiteral("Animaux")) {
        // The focus is set directly instead of tabbing, so the route does not depend on where it
        // rested. Return on the start button opens the list with row 0 current, as
        // startButtonKeysOpenList checks.
        window().chkStart->setFocus();
        key(Qt::Key_Return);
        // lineOf gives a negative line when the entry is not listed. The visibility check catches
        // a Return that did not open the list. Either way the method returns false rather than
        // sending Down keys to another control.
        const int line = lineOf(entry);
        if (line < 0 || !window().lstDossiers->isVisible())
            return false;
        for (int i = 0; i < line; ++i)
            key(Qt::Key_Down);
        key(Qt::Key_Return);
        settleFaces();
        return isDealt();
    }

    // Moves the board's focus onto a card with the arrows only.
    void walkTo(int cell) {
        // Cells run row by row, five to a row: cell = row * 5 + column. The walk fixes the column
        // first, then the row. From 0 to 13 it presses Right three times (to 3), then Down twice
        // (to 8, then 13). Each loop relies on every arrow moving the board focus one step, so the
        // board must be dealt and taking arrows.
        while (window().boardFocus() % 5 < cell % 5)
            key(Qt::Key_Right);
        while (window().boardFocus() % 5 > cell % 5)
            key(Qt::Key_Left);
        while (window().boardFocus() / 5 < cell / 5)
            key(Qt::Key_Down);
        while (window().boardFocus() / 5 > cell / 5)
            key(Qt::Key_Up);
    }

    // Counts the NameChanged events recorded for this object since heard was last cleared.
    int nameEvents(QObject* object) const { return heard->count(object, QAccessible::NameChanged); }

    // The name of each face-down card tells nothing of any face.
    void checkFaceDownCardsTellNothing() {
        // The board has 20 cells. Cells that show a face, whether turned, found or a miss not yet
        // turned back, are skipped; only face-down cards are checked.
        for (int i = 0; i < 20; ++i) {
            if (showsFace(i))
                continue;
            QAccessibleInterface* iface = accessible(window().imgCase[i]);
            // The name must match exactly, with a 1-based number, so the cell at index 0 reads
            // "Carte 1". An extra word would already fail.
            QCOMPARE(iface->text(QAccessible::Name), QString("Carte %1, face cachée").arg(i + 1));
            // With no children, no hidden child object can carry the face where the card's own
            // texts do not.
            QCOMPARE(iface->childCount(), 0);
            // The search is case-insensitive, so "Chat" or "ZEBRE" in any role of the card also
            // fails the check. The message shows all that was said.
            const QString said = allTexts(iface).join('|');
            for (const QString& face : kAnimalNames)
                QVERIFY2(!said.contains(face, Qt::CaseInsensitive), qPrintable(said));
        }
    }
};

} // namespace

// Each test slot builds its own KeyGame, so windows, folders and recorded events do not carry over
// from one slot to the next. Only the settings made in initTestCase last for the whole run.
class TestGameKeyboard : public QObject {
    Q_OBJECT

private slots:
    // Every way the window has to write the counters and the message line
    // tells what was written: the counter's new figure as its description,
    // the message as the line's new name and a notification that appears; an
    // emptied line says nothing. None of them is a label a pointer could
    // write untold.
    void everyWriteIsTold_data() {
        // Each row names one of the three labels, the way it is written and the text written.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("text");
        // Three labels times three writes make nine rows. The row that uses tell, which only the
        // message line has, makes ten.
        for (const char* control : {"lblChrono", "lblScore", "lblMessage"}) {
            QTest::addRow("%s written", control) << control << "setText"
                                                 << "12";
            // Clearing and writing an empty string are separate rows, because they reach the label
            // by different methods.
            QTest::addRow("%s cleared", control) << control << "clear" << QString();
            QTest::addRow("%s written empty", control) << control << "setText" << QString();
        }
        QTest::newRow("lblMessage told at once") << "lblMessage"
                                                 << "tell"
                                                 << "Fin";
    }
    void everyWriteIsTold() {
        // Checked at compile time. QLabel::setText is not virtual, so a pointer converted to
        // QLabel* would call QLabel's own setText and skip the announcement. Making the conversion
        // impossible keeps that route closed.
        static_assert(!std::is_convertible_v<game::CounterLabel*, QLabel*> &&
                          !std::is_convertible_v<game::MessageLine*, QLabel*>,
                      "a label pointer would write the text without telling it");
        QFETCH(QString, control);
        QFETCH(QString, route);
        QFETCH(QString, text);
        KeyGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        // All three labels are reached through their common ToldLabel type. Each row therefore
        // goes through the same setText and clear that any caller would use.
        game::ToldLabel* label = w.lblMessage;
        if (control == "lblChrono")
            label = w.lblChrono;
        else if (control == "lblScore")
            label = w.lblScore;
        // "avant" is written first so that every row's write is a real change from a non-empty
        // text. The queued events of that first write are delivered before heard is cleared, so
        // none of them is counted against the row.
        label->setText(QStringLiteral("avant"));
        QCoreApplication::processEvents();
        g.heard->clear();

        if (route == "clear")
            label->clear();
        else if (route == "tell")
            w.lblMessage->tell(text);
        else
            label->setText(text);
        // Counted before processEvents, this separates what the call told synchronously from what
        // it queued. Only tell is expected to show its text at once (1); setText shows it later
        // (0).
        const int shownAtOnce = g.heard->count(label, QAccessible::ObjectShow);
        QCoreApplication::processEvents();

        // A cleared label holds an empty text, which compares equal to the QString() given in the
        // data.
        QCOMPARE(label->text(), text);
        QAccessibleInterface* iface = accessible(label);
        QCOMPARE(iface->childCount(), 0);
        // The message line carries its text as its Name. An empty write tells nothing: no name
        // change and no notification.
        if (label == w.lblMessage) {
            QCOMPARE(iface->text(QAccessible::Name), text);
            if (text.isEmpty()) {
                QCOMPARE(g.heard->count(label, QAccessible::NameChanged), 0);
                QCOMPARE(g.heard->count(label, QAccessible::ObjectShow), 0);
            } else {
                // A non-empty write is told once as a name change and once as a notification that
                // appears, both carrying the new text.
                QCOMPARE(g.heard->names(label, QAccessible::NameChanged), QStringList{text});
                QCOMPARE(g.heard->names(label, QAccessible::ObjectShow), QStringList{text});
                QCOMPARE(shownAtOnce, route == "tell" ? 1 : 0);
            }
        } else {
            // The counters keep their fixed Name and carry the figure both as Description and as
            // Value. Each write, even an empty one, gives exactly one DescriptionChanged.
            QCOMPARE(iface->text(QAccessible::Description), text);
            QCOMPARE(iface->text(QAccessible::Value), text);
            QCOMPARE(g.heard->count(label, QAccessible::DescriptionChanged), 1);
        }
        // What shows the text tells nothing of its own.
        for (const auto& e : g.heard->events)
            QVERIFY2(e.object == label || !label->isAncestorOf(qobject_cast<QWidget*>(e.object)),
                     e.object->metaObject()->className());
    }

    // Qt Test runs initTestCase before any other slot whatever its place in the class. The data
    // and test slots of everyWriteIsTold, declared above it, therefore also run with the manual
    // timers and the font substitutions.
    void initTestCase() {
        platform::Timer::setManualMode(true);
        platform::installFontSubstitutions();
    }

    // --- Texts ----------------------------------------------------------------

    void faceNameOfPictureFile_data() {
        // The rows set the rules of a face name. The extension goes at the last dot; a final _1 or
        // _2 is dropped, but _3 stays as " 3"; underscores and dashes become single blanks; a run
        // of them becomes one blank; trailing ones go.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "chat.jpg"
                               << "chat";
        QTest::newRow("first half") << "chat_1.jpg"
                                    << "chat";
        QTest::newRow("second half") << "chat_2.GIF"
                                     << "chat";
        QTest::newRow("other number kept") << "chat_3.jpg"
                                           << "chat 3";
        // Only the last dot ends the name, so "le.chat.bmp" keeps its inner dot.
        QTest::newRow("two dots") << "le.chat.bmp"
                                  << "le.chat";
        QTest::newRow("blank inside") << "chat noir_1.jpeg"
                                      << "chat noir";
        // With nothing before the suffix, the "1" is kept as the name: no card is left unnamed.
        QTest::newRow("only the suffix") << "_1.jpg"
                                         << "1";
        QTest::newRow("accents and blanks") << "carré bleu.jpg"
                                            << "carré bleu";
        QTest::newRow("dashes") << "goutte-bleu-ciel.jpg"
                                << "goutte bleu ciel";
        QTest::newRow("underscores and a half") << "chat_noir_2.jpg"
                                                << "chat noir";
        QTest::newRow("number's word") << "sept_1.jpg"
                                       << "sept";
        // Runs of dashes and underscores collapse: "arc--en__ciel-" becomes "arc en ciel", with
        // the trailing dash dropped.
        QTest::newRow("runs of them") << "arc--en__ciel-.bmp"
                                      << "arc en ciel";
        // A name made only of a dash keeps it, so the result is never empty for this file.
        QTest::newRow("nothing but a dash") << "-.jpg"
                                            << "-";
    }
    void faceNameOfPictureFile() {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QCOMPARE(game::FaceNameOfPictureFile(file), name);
    }

    void cardAndScoreTexts() {
        using game::CardSight;
        // The card number is printed as given, with no 1-based shift inside the function. The face
        // passed with FaceDown does not appear in the name.
        QCOMPARE(game::CardAccessibleName(7, CardSight::FaceDown, "chat"),
                 QString("Carte 7, face cachée"));
        QCOMPARE(game::CardAccessibleName(7, CardSight::Turned, "chat"), QString("Carte 7 : chat"));
        QCOMPARE(game::CardAccessibleName(20, CardSight::Found, "chat"),
                 QString("Carte 20 : chat, paire trouvée"));
        QCOMPARE(game::PlayerScoreText(0, "Paul", 3), QString("Score de Paul : 3"));
        // The player index is 0-based. With an empty name, index 1 is shown as "Joueur 2".
        QCOMPARE(game::PlayerScoreText(1, QString(), 0), QString("Score de Joueur 2 : 0"));
    }

    // --- Tab order and the start button ---------------------------------------

    void tabGoesThroughControlsThenBoard() {
        KeyGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        // After start-up the focus rests off-screen and nothing shows a mark.
        QCOMPARE(g.focus(), w.pctDummy);
        QVERIFY(!w.keyboardFocusShown());
        // The board is disabled: Tab goes round the three buttons.
        const QList<QWidget*> idle{w.chkStart, w.optJoueur[0], w.optJoueur[1], w.chkStart};
        for (QWidget* expected : idle) {
            g.key(Qt::Key_Tab);
            QCOMPARE(g.focus(), expected);
        }
        // The mark appears only once the keyboard has moved the focus. Before the first Tab it was
        // hidden.
        QVERIFY(w.keyboardFocusShown());
        g.key(Qt::Key_Backtab);
        QCOMPARE(g.focus(), w.optJoueur[1]);

        // A dealt board is one stop after the buttons (disabled during a game).
        QVERIFY(g.deal("Animaux"));
        // The focus is parked again so that the next Tab starts the cycle from its beginning, as
        // after start-up.
        w.pctDummy->setFocus();
        g.key(Qt::Key_Tab);
        QCOMPARE(g.focus(), w.chkStart);
        g.key(Qt::Key_Tab);
        // During a game the mode buttons are disabled and skipped, so the second Tab reaches the
        // board at its only stop, card 0.
        QCOMPARE(g.focus(), w.imgCase[0]);
        g.key(Qt::Key_Right);
        g.key(Qt::Key_Down);
        // Right then Down from card 0 gives 1, then 1 + 5 = 6, since a row holds five cards.
        QCOMPARE(g.focus(), w.imgCase[6]);
        g.key(Qt::Key_Tab);
        // Tab from the board wraps round to "Jouer", as it is the last stop.
        QCOMPARE(g.focus(), w.chkStart);
        // The board's stop is the card the arrows left it on.
        g.key(Qt::Key_Tab);
        QCOMPARE(g.focus(), w.imgCase[6]);
        g.key(Qt::Key_Backtab);
        QCOMPARE(g.focus(), w.chkStart);
    }

    // Four keys open the list from the start button; Down is one of them.
    void startButtonKeysOpenList_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Down") << int(Qt::Key_Down);
    }
    void startButtonKeysOpenList() {
        QFETCH(int, key);
        KeyGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        g.key(Qt::Key_Tab);
        QCOMPARE(g.focus(), w.chkStart);
        g.key(Qt::Key(key));
        QVERIFY(w.lstDossiers->isVisible());
        QVERIFY(w.chkStart->isChecked());
        // Opened from the keyboard, the list starts with row 0 current. Opened by the mouse, it
        // starts with none (-1).
        QCOMPARE(w.lstDossiers->currentRow(), 0);
        QCOMPARE(g.focus(), w.lstDossiers);
        // Up and Down move over the lines and stop at both ends.
        g.key(Qt::Key_Up);
        QCOMPARE(w.lstDossiers->currentRow(), 0);
        g.key(Qt::Key_Down);
        g.key(Qt::Key_Down);
        QCOMPARE(w.lstDossiers->currentRow(), 1);
        g.key(Qt::Key_Up);
        QCOMPARE(w.lstDossiers->currentRow(), 0);
        // Esc closes the list as before; the focus is back on the button.
        g.key(Qt::Key_Escape);
        QVERIFY(!w.lstDossiers->isVisible());
        QVERIFY(!w.chkStart->isChecked());
        QCOMPARE(g.focus(), w.chkStart);
        // Esc only closes the list: no message box is asked and the board stays disabled.
        QVERIFY(g.platform.dialogs.messages.isEmpty());
        QVERIFY(!w.fraJeu->isEnabled());
    }

    void enterOnListLineDealsIt_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void enterOnListLineDealsIt() {
        QFETCH(int, key);
        KeyGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        w.chkStart->setFocus();
        g.key(Qt::Key_Return);
        const int line = g.lineOf("Animaux");
        QVERIFY(line > 0);
        for (int i = 0; i < line; ++i)
            g.key(Qt::Key_Down);
        g.key(Qt::Key(key));
        QVERIFY(g.isDealt());
        QCOMPARE(w.windowTitle(), QString("Animaux - [1 joueur] - Cartapareil 1.91"));
        QVERIFY(!w.lstDossiers->isVisible());
        // A deal leaves the clock stopped; it starts with the first card turned.
        QVERIFY(!w.tmrChrono->isEnabled());
        // The keyboard player lands on the first card.
        QCOMPARE(g.focus(), w.imgCase[0]);
        // The focus ring follows the first card at once, since the deal came from the keyboard.
        QCOMPARE(w.focusRing()->target(), w.imgCase[0]);
    }

    void listOpenedByMouseTakesKeysToo() {
        KeyGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        g.openList();
        QCOMPARE(w.lstDossiers->currentRow(), -1);
        g.key(Qt::Key_Down);
        QCOMPARE(w.lstDossiers->currentRow(), 0);
        for (int i = 0; i < g.lineOf("Animaux"); ++i)
            g.key(Qt::Key_Down);
        g.key(Qt::Key_Return);
        QVERIFY(g.isDealt());
        // Esc on a list the mouse opened leaves the focus where the mouse left it.
        g.openList();
        g.key(Qt::Key_Escape);
        QVERIFY(!w.lstDossiers->isVisible());
        // Unlike a list opened by keys, whose Esc returns the focus to "Jouer", the mouse's list
        // hands it back to pctDummy, where the mouse left it.
        QCOMPARE(g.focus(), w.pctDummy);
    }

    void tabClosesList() {
        KeyGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        g.key(Qt::Key_Tab);
        g.key(Qt::Key_Space);
        QVERIFY(w.lstDossiers->isVisible());
        // Tab on the open list closes it and unchecks the button. The focus goes on to the next
        // stop, the first mode button, rather than back to "Jouer".
        g.key(Qt::Key_Tab);
        QVERIFY(!w.lstDossiers->isVisible());
        QVERIFY(!w.chkStart->isChecked());
        QCOMPARE(g.focus(), w.optJoueur[0]);
    }

    void arrowsBetweenModeButtonsChangeNoMode() {
        KeyGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        g.key(Qt::Key_Tab);
        g.key(Qt::Key_Tab);
        QCOMPARE(g.focus(), w.optJoueur[0]);
        // The arrows only move the focus between the mode buttons. Nothing is checked, so no names
        // are asked.
        g.key(Qt::Key_Right);
        QCOMPARE(g.focus(), w.optJoueur[1]);
        g.key(Qt::Key_Down);
        g.key(Qt::Key_Left);
        QCOMPARE(g.focus(), w.optJoueur[0]);
        QCOMPARE(w.state().iPlayerCount, std::int16_t(1));
        QVERIFY(w.optJoueur[0]->isChecked());
        // Choosing two players asks for two names, as twoPlayersChosenWithKeys shows. An empty
        // list of inputs proves that no mode change started.
        QVERIFY(g.platform.dialogs.inputs.isEmpty());
    }

    // --- The board --------------------------------------------------------------

    void arrowAfterMouseDealReachesBoard() {
        KeyGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        QVERIFY(g.deal("Animaux"));
        // A mouse deal leaves the focus parked. The first arrow brings it onto card 0 instead of
        // moving it, and turns no card.
        QCOMPARE(g.focus(), w.pctDummy);
        g.key(Qt::Key_Down);
        QCOMPARE(g.focus(), w.imgCase[0]);
        QCOMPARE(g.faceUpCount(), 0);
    }

    void arrowsMoveOverBoard_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        // The board is four rows of five. An arrow at an edge stays put: card 5 begins a row, 4
        // ends one, 17 is on the last row (15 to 19) and 2 is on the first.
        QTest::newRow("right") << 0 << int(Qt::Key_Right) << 1;
        QTest::newRow("left edge") << 5 << int(Qt::Key_Left) << 5;
        QTest::newRow("right edge") << 4 << int(Qt::Key_Right) << 4;
        QTest::newRow("left") << 8 << int(Qt::Key_Left) << 7;
        // Down adds a row: 4 + 5 = 9.
        QTest::newRow("down") << 4 << int(Qt::Key_Down) << 9;
        QTest::newRow("bottom edge") << 17 << int(Qt::Key_Down) << 17;
        QTest::newRow("up") << 15 << int(Qt::Key_Up) << 10;
        QTest::newRow("top edge") << 2 << int(Qt::Key_Up) << 2;
        // Home and End jump to the first and the last card, 0 and 19, from anywhere.
        QTest::newRow("Home") << 13 << int(Qt::Key_Home) << 0;
        QTest::newRow("End") << 6 << int(Qt::Key_End) << 19;
    }
    void arrowsMoveOverBoard() {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        KeyGame g;
        QVERIFY(g.ready);
        QVERIFY(g.dealByKeys());
        auto& w = g.window();
        // The start card is set directly, so each row tests a single key.
        w.focusCard(from);
        g.key(Qt::Key(key));
        QCOMPARE(w.boardFocus(), to);
        QCOMPARE(g.focus(), w.imgCase[to]);
        // Only the card the focus rests on is a Tab stop.
        for (int i = 0; i < 20; ++i)
            QCOMPARE(w.imgCase[i]->focusPolicy(), i == to ? Qt::TabFocus : Qt::NoFocus);
        // Moving turns nothing.
        QCOMPARE(g.faceUpCount(), 0);
    }

    void enterAndSpaceActAsClicks() {
        KeyGame g;
        QVERIFY(g.ready);
        QVERIFY(g.dealByKeys());
        auto& w = g.window();
        // The two cells must make a miss when turned, as the score and the delay timer below show.
        const auto [a, b] = g.missPair();
        g.walkTo(a);
        g.key(Qt::Key_Return);
        QVERIFY(g.showsFace(a));
        QVERIFY(w.tmrChrono->isEnabled());
        // A second press on the same card does nothing, as a second click.
        g.key(Qt::Key_Space);
        QCOMPARE(g.faceUpCount(), 1);
        QCOMPARE(w.lblScore->text(), QString("00"));
        g.walkTo(b);
        g.key(Qt::Key_Space);
        // The score counts attempts: "01" once two cards are up. tmrCache is then running to turn
        // the miss back.
        QCOMPARE(w.lblScore->text(), QString("01"));
        QVERIFY(w.tmrCache->isEnabled());
        // The next press resolves the miss first, then turns its own card.
        g.walkTo(a);
        // Keypad Enter acts as a click too. Pressing before tmrCache fires ends the miss at once:
        // the timer stops, b goes face down, and a is turned as the new attempt's first card.
        g.key(Qt::Key_Enter);
        QVERIFY(!w.tmrCache->isEnabled());
        QVERIFY(g.showsFace(a));
        QVERIFY(g.faceDown(b));
        QCOMPARE(w.state().iTurnedInAttempt, std::int16_t(1));
    }

    void pressRefusedWhereClickIs() {
        KeyGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        // The idle board is disabled: no card can take the focus or be pressed.
        w.focusCard(3);
        QVERIFY(g.focus() != w.imgCase[3]);
        w.pressCard(3);
        QVERIFY(!w.tmrChrono->isEnabled());
        QVERIFY(g.showsDefaultBack(3));
        // The list open before the game's first card: the press is ignored.
        QVERIFY(g.dealByKeys());
        // With the list open after a deal but before the first card, the press is ignored and the
        // clock does not start.
        g.openList();
        w.pressCard(3);
        QCOMPARE(g.faceUpCount(), 0);
        QVERIFY(!w.tmrChrono->isEnabled());
    }

    void wholeGameWithKeysOnly() {
        KeyGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        // Tab reaches "Jouer", Space opens the list, the Downs reach the folder and Space deals
        // it. This is the whole route without the mouse.
        g.key(Qt::Key_Tab);
        g.key(Qt::Key_Space);
        for (int i = 0; i < g.lineOf("Animaux"); ++i)
            g.key(Qt::Key_Down);
        g.key(Qt::Key_Space);
        QVERIFY(g.isDealt());
        g.checkFaceDownCardsTellNothing();
        // One miss, then every pair.
        const auto [m1, m2] = g.missPair();
        for (int cell : {m1, m2}) {
            g.walkTo(cell);
            g.key(Qt::Key_Return);
            g.checkFaceDownCardsTellNothing();
        }
        // tmrCache_Timer is called directly to end the miss at once, instead of waiting for the
        // timer.
        w.tmrCache_Timer();
        g.checkFaceDownCardsTellNothing();
        // All ten pairs follow the miss. One miss plus ten pairs makes the 11 attempts checked
        // below.
        for (const auto& [first, second] : g.pairList()) {
            for (int cell : {first, second}) {
                g.walkTo(cell);
                g.key(Qt::Key_Return);
                g.checkFaceDownCardsTellNothing();
            }
            // A found pair may also start tmrCache, so the timer's end is called only when it
            // runs. cardsAreNamedButtons shows that this end changes nothing a found pair says.
            if (w.tmrCache->isEnabled())
                w.tmrCache_Timer();
        }
        QCOMPARE(g.faceUpCount(), 20);
        QCOMPARE(w.lblMessage->text(), game::MsgSoloWin());
        QCOMPARE(nameOf(w.lblMessage), game::MsgSoloWin());
        QCOMPARE(w.lblScore->text(), QString("11"));
        // The board is disabled: the focus moves on to "Rejouer", once the
        // final message was told.
        QCoreApplication::processEvents();
        QCOMPARE(g.focus(), w.chkStart);
        QCOMPARE(nameOf(w.chkStart), QString("Rejouer"));
        for (int i = 0; i < 20; ++i) {
            QVERIFY2(nameOf(w.imgCase[i]).endsWith(", paire trouvée"),
                     qPrintable(nameOf(w.imgCase[i])));
        }
        // A stopped game leaves default backs, which name nothing either.
        QVERIFY(g.dealByKeys());
        g.walkTo(0);
        g.key(Qt::Key_Return);
        g.platform.dialogs.messageAnswers = {platform::kAnswerOk};
        g.key(Qt::Key_Escape);
        QVERIFY(!w.tmrChrono->isEnabled());
        QVERIFY(g.showsDefaultBack(0));
        g.checkFaceDownCardsTellNothing();
    }

    // --- The keyboard's mark --------------------------------------------------

    void markOnlyAfterKeys() {
        KeyGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        QVERIFY(g.deal("Animaux"));
        g.click(0);
        // The frame is grabbed with one card up. Any later change of pixels can only come from the
        // mark.
        const QImage before = w.fraJeu->grab().toImage();
        // A mouse player never sees it, even where the keyboard focus rests.
        w.focusCard(7);
        QVERIFY(!w.keyboardFocusShown());
        QCOMPARE(w.focusRing()->target(), nullptr);
        // A click on the card already up changes nothing, so an identical image proves that no
        // mark was drawn.
        g.click(0);
        QCOMPARE(w.fraJeu->grab().toImage(), before);

        // Right from card 7 gives card 8. A key shows the mark.
        g.key(Qt::Key_Right);
        QCOMPARE(g.focus(), w.imgCase[8]);
        QCOMPARE(w.focusRing()->target(), w.imgCase[8]);
        const QImage marked = w.fraJeu->grab().toImage();
        QVERIFY(marked != before);
        // Drawn in the free space around the card, not over it (in device
        // pixels, for a screen of any density).
        const qreal ratio = marked.devicePixelRatio();
        const QRect logical = w.imgCase[8]->geometry();
        // The grab is in device pixels, so logical geometry is scaled. With a ratio of 2, a card
        // at (10,10) of 50 by 50 covers (20,20) to 100 by 100 in the image.
        const QRect card(logical.topLeft() * ratio, logical.size() * ratio);
        QCOMPARE(marked.copy(card), before.copy(card));
        // Two logical pixels up and left of the card's corner lie in the margin, where the ring
        // must be drawn.
        const QPoint ringPoint = (logical.topLeft() - QPoint(2, 2)) * ratio;
        QVERIFY(marked.pixelColor(ringPoint) != before.pixelColor(ringPoint));

        // The mouse hides it again.
        g.click(0);
        QVERIFY(!w.keyboardFocusShown());
        QCOMPARE(w.focusRing()->target(), nullptr);
        QCOMPARE(w.fraJeu->grab().toImage(), before);
    }

    // --- Two players ------------------------------------------------------------

    void twoPlayersChosenWithKeys() {
        KeyGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        // The dialogs answer in order: the first name, then the second.
        g.platform.dialogs.inputAnswers = {"paul", "marie"};
        g.key(Qt::Key_Tab);
        g.key(Qt::Key_Tab);
        // The third Tab from the parking box reaches the second mode button: "Jouer", then the
        // first mode button, then it.
        g.key(Qt::Key_Tab);
        QCOMPARE(g.focus(), w.optJoueur[1]);
        // Return checks the button, asks both names and leaves the focus where it was.
        g.key(Qt::Key_Return);
        QCOMPARE(w.state().iPlayerCount, std::int16_t(2));
        QCOMPARE(g.platform.dialogs.inputs.size(), 2);
        QCOMPARE(g.focus(), w.optJoueur[1]);
        QAccessibleInterface* two = accessible(w.optJoueur[1]);
        QVERIFY(two->state().checked);
        // Names typed in lower case are described with a capital. The second button carries the
        // second player's score.
        QCOMPARE(two->text(QAccessible::Description), QString("Paul et Marie. Score de Marie : 0"));
        // Space on the other button goes back to one player.
        g.key(Qt::Key_Backtab);
        g.key(Qt::Key_Space);
        QCOMPARE(w.state().iPlayerCount, std::int16_t(1));
        QVERIFY(accessible(w.optJoueur[0])->state().checked);
        QVERIFY(!two->state().checked);
    }

    // --- What a screen reader reads ---------------------------------------------

    void controlsAreNamed() {
        KeyGame g;
        QVERIFY(g.ready);
        auto& w = g.window();

        QAccessibleInterface* start = accessible(w.chkStart);
        QCOMPARE(start->role(), QAccessible::Button);
        QCOMPARE(start->text(QAccessible::Name), QString("Jouer"));
        QVERIFY(start->state().focusable);
        // The start button says it opens a popup and reports whether that popup is open. It is
        // collapsed until the list shows, expanded afterwards.
        QVERIFY(start->state().hasPopup);
        QVERIFY(start->state().collapsed);
        QVERIFY(!start->state().focused);
        g.key(Qt::Key_Tab);
        QVERIFY(start->state().focused);

        const QStringList modeNames{"Un joueur", "Deux joueurs"};
        for (int i = 0; i < 2; ++i) {
            QAccessibleInterface* mode = accessible(w.optJoueur[i]);
            QCOMPARE(mode->role(), QAccessible::RadioButton);
            QCOMPARE(mode->text(QAccessible::Name), modeNames[i]);
            // One player plays: the second button shows no score of his.
            QCOMPARE(mode->text(QAccessible::Description),
                     i == 0 ? QString("1 joueur. Score de Joueur 1 : 0") : QString("2 joueurs"));
            QVERIFY(mode->state().focusable);
            QVERIFY(mode->state().checkable);
            QCOMPARE(bool(mode->state().checked), i == 0);
        }

        // The clock's figure is read from Description and the score's from Value. everyWriteIsTold
        // shows that both roles carry it on both counters.
        QAccessibleInterface* chrono = accessible(w.lblChrono);
        QCOMPARE(chrono->text(QAccessible::Name), QString("Temps écoulé"));
        QCOMPARE(chrono->text(QAccessible::Description), QString("00:00"));
        QAccessibleInterface* score = accessible(w.lblScore);
        QCOMPARE(score->text(QAccessible::Name), QString("Nombre de coups"));
        QCOMPARE(score->text(QAccessible::Value), QString("00"));
        QCOMPARE(nameOf(w.lblMessage), w.lblMessage->text());
        QVERIFY(!w.lblMessage->text().isEmpty());

        // The list and its lines.
        g.key(Qt::Key_Return);
        QVERIFY(start->state().expanded);
        QAccessibleInterface* list = accessible(w.lstDossiers);
        QCOMPARE(list->text(QAccessible::Name), QString("Liste des jeux"));
        QStringList lines;
        for (int i = 0; i < list->childCount(); ++i)
            lines << list->child(i)->text(QAccessible::Name);
        // The list's lines are accessible children whose names are the visible line texts, with
        // their leading blank.
        QVERIFY2(lines.contains(" 1 : (Au hasard)"), qPrintable(lines.join('|')));
        QVERIFY2(lines.contains(w.lstDossiers->lineText(g.lineOf("Animaux"))),
                 qPrintable(lines.join('|')));
    }

    void cardsAreNamedButtons() {
        KeyGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        // Before any deal: face-down buttons of a disabled board.
        for (int i = 0; i < 20; ++i) {
            QAccessibleInterface* card = accessible(w.imgCase[i]);
            QCOMPARE(card->role(), QAccessible::Button);
            QCOMPARE(card->text(QAccessible::Name), QString("Carte %1, face cachée").arg(i + 1));
            QVERIFY(card->state().focusable);
            QVERIFY(card->state().disabled);
            QVERIFY(card->actionInterface());
            QVERIFY(card->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::pressAction()));
        }
        QVERIFY(g.dealByKeys());
        const int first = g.pairList().front().first;
        const int second = g.pairList().front().second;
        // The tag holds the picture's file name. The expected face name is derived from it by the
        // same function the window uses.
        const QString face = game::FaceNameOfPictureFile(w.imgCase[first]->tag);
        QAccessibleInterface* card = accessible(w.imgCase[first]);
        QVERIFY(!card->state().disabled);
        w.focusCard(first);
        QVERIFY(card->state().focused);
        QVERIFY(!accessible(w.imgCase[second])->state().focused);

        // Turned by the screen reader's own press action.
        g.heard->clear();
        // The screen reader's press acts as a click. It causes exactly one event in all: the
        // card's name change.
        card->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(card->text(QAccessible::Name), QString("Carte %1 : %2").arg(first + 1).arg(face));
        QCOMPARE(g.nameEvents(w.imgCase[first]), 1);
        QCOMPARE(g.heard->events.size(), 1);
        // The second card completes the pair. Both names end with ", paire trouvée", so the first
        // card has changed its name twice and the second once.
        w.pressCard(second);
        QCOMPARE(card->text(QAccessible::Name),
                 QString("Carte %1 : %2, paire trouvée").arg(first + 1).arg(face));
        QCOMPARE(nameOf(w.imgCase[second]),
                 QString("Carte %1 : %2, paire trouvée").arg(second + 1).arg(face));
        QCOMPARE(g.nameEvents(w.imgCase[first]), 2);
        QCOMPARE(g.nameEvents(w.imgCase[second]), 1);
        // The delay's end changes nothing a found pair says.
        g.heard->clear();
        w.tmrCache_Timer();
        QVERIFY(g.heard->events.isEmpty());

        // A miss turned back is face down again, and says so.
        const auto [a, b] = g.missPair(1);
        w.pressCard(a);
        w.pressCard(b);
        QVERIFY(nameOf(w.imgCase[a]).startsWith(QString("Carte %1 : ").arg(a + 1)));
        g.heard->clear();
        // Turning the miss back gives exactly two events, one name change for each of the two
        // cards.
        w.tmrCache_Timer();
        QCOMPARE(nameOf(w.imgCase[a]), QString("Carte %1, face cachée").arg(a + 1));
        QCOMPARE(nameOf(w.imgCase[b]), QString("Carte %1, face cachée").arg(b + 1));
        QCOMPARE(g.nameEvents(w.imgCase[a]), 1);
        QCOMPARE(g.nameEvents(w.imgCase[b]), 1);
        QCOMPARE(g.heard->events.size(), 2);
    }

    void pairOfTwoPicturesIsNamedOnce() {
        KeyGame g;
        QVERIFY(g.ready);
        QVERIFY(g.dealByKeys());
        auto& w = g.window();
        // The two halves show different pictures but one name, without "_1" or "_2".
        const QList<int> cats = g.cellsTagged(
            g.cellsTagged("chat_1.bmp").isEmpty() ? QString("chat_2.bmp") : QString("chat_1.bmp"));
        QCOMPARE(cats.size(), 2);
        // Different cache keys show that the two cells hold different pictures, yet both are named
        // "chat".
        QVERIFY(w.state().aFaces[cats[0]].cacheKey() != w.state().aFaces[cats[1]].cacheKey());
        w.pressCard(cats[0]);
        QCOMPARE(nameOf(w.imgCase[cats[0]]), QString("Carte %1 : chat").arg(cats[0] + 1));
        w.pressCard(cats[1]);
        QCOMPARE(nameOf(w.imgCase[cats[1]]),
                 QString("Carte %1 : chat, paire trouvée").arg(cats[1] + 1));
    }

    void textCardsNamedByTheirText() {
        KeyGame g;
        QVERIFY(g.ready);
        // The settings file holds one theme, "Traduction": a font, the size 30, colours and two
        // comma lists of ten words. Word i of the first list pairs with word i of the second.
        QVERIFY(fixture::writeBytes(g.programDir() + "/Cartapareil.ini",
                                    "[Th\xe8mes]\r\nTraduction=Arial;;30;0,0,0/200,0,0;"
                                    "chat,chien,loup,ours,lion,vache,cheval,poule,canard,mouton;"
                                    "cat,dog,wolf,bear,lion,cow,horse,hen,duck,sheep\r\n"));
        auto& w = g.window();
        // The themes are read again and the game list rebuilt, so that the new theme's line can be
        // chosen.
        w.LoadThemes();
        w.xUpdateDossiers();
        QVERIFY(g.dealByKeys("Traduction"));
        // value(i, -1) gives -1 when fewer than two cells carry the tag, which the next check
        // rejects. The first cell shows the first list's word and the second its partner.
        const int first = g.cellsTagged("loup").value(0, -1);
        const int second = g.cellsTagged("loup").value(1, -1);
        QVERIFY(first >= 0 && second >= 0);
        QCOMPARE(nameOf(w.imgCase[first]), QString("Carte %1, face cachée").arg(first + 1));
        const QString said = allTexts(accessible(w.imgCase[first])).join('|');
        QVERIFY(!said.contains("loup") && !said.contains("wolf"));
        w.pressCard(first);
        w.pressCard(second);
        QCOMPARE(nameOf(w.imgCase[first]),
                 QString("Carte %1 : loup, paire trouvée").arg(first + 1));
        QCOMPARE(nameOf(w.imgCase[second]),
                 QString("Carte %1 : wolf, paire trouvée").arg(second + 1));
    }

    // --- What a card may say, and where the game stands -----------------------

    void cardNames_data() {
        QTest::addColumn<QStringList>("faces");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("names");
        // Three cards: a pair (cells 1 and 2) and a third of another pair.
        const QStringList faces{"chat", "chien", "chien"};
        const QStringList keys{"chat.jpg", "chien.jpg", "chien.jpg"};
        QTest::newRow("all face down")
            << faces << keys << "---"
            << QStringList{"Carte 1, face cachée", "Carte 2, face cachée", "Carte 3, face cachée"};
        QTest::newRow("one turned")
            << faces << keys << "-x-"
            << QStringList{"Carte 1, face cachée", "Carte 2 : chien", "Carte 3, face cachée"};
        // Two shown cards with different keys are a miss: neither name says "paire trouvée".
        QTest::newRow("a miss shown")
            << faces << keys << "xx-"
            << QStringList{"Carte 1 : chat", "Carte 2 : chien", "Carte 3, face cachée"};
        // Two shown cards with the same key make a found pair, named so on both.
        QTest::newRow("a pair found")
            << faces << keys << "-xx"
            << QStringList{"Carte 1, face cachée", "Carte 2 : chien, paire trouvée",
                           "Carte 3 : chien, paire trouvée"};
        QTest::newRow("before any deal")
            << QStringList{"", "", ""} << QStringList{"", "", ""} << "xxx"
            << QStringList{"Carte 1, face cachée", "Carte 2, face cachée", "Carte 3, face cachée"};
        // Pairs are matched by key, not by face: two shown "sept" with keys "a" and "b" are a
        // miss.
        QTest::newRow("equal names, other pairs")
            << QStringList{"sept", "sept", "huit"} << QStringList{"a", "b", "c"} << "xx-"
            << QStringList{"Carte 1 : sept", "Carte 2 : sept", "Carte 3, face cachée"};
    }
    void cardNames() {
        QFETCH(QStringList, faces);
        QFETCH(QStringList, keys);
        QFETCH(QString, shown);
        QFETCH(QStringList, names);
        // One CardView per face. A cell is shown where the pattern has 'x', and face down where it
        // has '-'.
        std::vector<game::CardView> board(std::size_t(faces.size()));
        for (int i = 0; i < faces.size(); ++i)
            board[std::size_t(i)] = {faces[i], keys[i], shown[i] == 'x'};
        QCOMPARE(game::CardNames(board), names);
    }

    void gameStateText_data() {
        QTest::addColumn<int>("players");
        QTest::addColumn<bool>("inGame");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        // 75 seconds read as "1 minute 15 secondes". A single unit stays singular ("0 seconde", "1
        // minute 1 seconde"); 120 seconds give whole minutes with no seconds part.
        QTest::newRow("one player")
            << 1 << true << 5 << 75 << "Coups : 5. Temps : 1 minute 15 secondes.";
        QTest::newRow("no time yet") << 1 << true << 0 << 0 << "Coups : 0. Temps : 0 seconde.";
        QTest::newRow("whole minutes")
            << 1 << false << 12 << 120 << "Coups : 12. Temps : 2 minutes.";
        // With two players, both scores follow the time. While the game runs, the player at index
        // 1, the second name, is told to play.
        QTest::newRow("two players, Marie's turn")
            << 2 << true << 7 << 59
            << "Coups : 7. Temps : 59 secondes. Score de Paul : 3. Score de Marie : 1. "
               "À Marie de jouer.";
        // A game over has no one to play, so the last sentence is dropped.
        QTest::newRow("two players, game over")
            << 2 << false << 20 << 61
            << "Coups : 20. Temps : 1 minute 1 seconde. Score de Paul : 3. Score de Marie : 1.";
    }
    void gameStateText() {
        QFETCH(int, players);
        QFETCH(bool, inGame);
        QFETCH(int, attempts);
        QFETCH(int, seconds);
        QFETCH(QString, text);
        game::GameStateView view;
        view.playerCount = players;
        view.inGame = inGame;
        view.attempts = attempts;
        view.seconds = seconds;
        view.currentPlayer = 1;
        view.names = {"Paul", "Marie"};
        view.scores = {3, 1};
        QCOMPARE(game::GameStateText(view), text);
    }

    // --- What a screen reader meets in the window ------------------------------

    void rolesAndWhatIsPresented() {
        KeyGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        QAccessibleInterface* window = accessible(&w);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(accessible(w.fraJeu)->role(), QAccessible::Grouping);
        QCOMPARE(nameOf(w.fraJeu), QString("Plateau"));
        // The board's description tells of the S key, which stateKeyAndModeDescriptions checks.
        QVERIFY(accessible(w.fraJeu)->text(QAccessible::Description).contains("la touche S"));
        QCOMPARE(accessible(w.fraJoueurs)->role(), QAccessible::Grouping);
        QCOMPARE(accessible(w.lblMessage)->role(), QAccessible::Notification);
        QCOMPARE(nameOf(w.lblMessage), w.lblMessage->text());

        // Walk the tree as a reader does: the outlines and the box that holds
        // the focus after clicks are not met; every focusable object is named.
        QList<QObject*> met;
        QStringList unnamed;
        // Each object met is recorded. indexOfChild must give back the index child(i) was asked
        // with, or a reader's navigation would jump. Focusable, visible objects with an empty name
        // are collected by class.
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* iface) {
            met << iface->object();
            if (iface->state().focusable && !iface->state().invisible &&
                iface->text(QAccessible::Name).isEmpty())
                unnamed << iface->object()->metaObject()->className();
            for (int i = 0; i < iface->childCount(); ++i) {
                QAccessibleInterface* child = iface->child(i);
                QCOMPARE(iface->indexOfChild(child), i);
                walk(child);
            }
        };
        walk(window);
        QVERIFY(met.contains(w.imgCase[19]) && met.contains(w.optJoueur[1]));
        // The player outlines and the parking box are absent from the tree, so a reader never
        // lands on them.
        QVERIFY(!met.contains(w.shpJoueur[0]) && !met.contains(w.shpJoueur[1]));
        QVERIFY(!met.contains(w.pctDummy));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
        // The parking box holds the focus at start, yet offers nothing to present.
        QCOMPARE(g.focus(), w.pctDummy);
        QAccessibleInterface* parking = accessible(w.pctDummy);
        // The parking box holds Qt's focus at start, yet tells a reader it is invisible and not
        // focusable, and gives no name to present.
        QVERIFY(parking->state().invisible);
        QVERIFY(!parking->state().focusable);
        QVERIFY(parking->text(QAccessible::Name).isEmpty());
    }

    void listTellsItsLineAndKeepsNoneOnceClosed() {
        KeyGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        g.key(Qt::Key_Tab);
        g.heard->clear();
        g.key(Qt::Key_Return);
        // The line made current is the last thing told focused, after the list.
        QList<fixture::AccessibleEvents::Event> focus;
        // Only the Focus events are kept. The last must be the list's child 0, carrying that
        // line's text.
        for (const auto& e : g.heard->events) {
            if (e.type == QAccessible::Focus)
                focus << e;
        }
        QVERIFY(!focus.isEmpty());
        QCOMPARE(focus.last().object, static_cast<QObject*>(w.lstDossiers));
        QCOMPARE(focus.last().child, 0);
        QCOMPARE(focus.last().name, QString(" 1 : (Au hasard)"));
        // Closed by a choice, by Esc or by Tab: no line stays current.
        for (int i = 0; i < g.lineOf("Animaux"); ++i)
            g.key(Qt::Key_Down);
        g.key(Qt::Key_Return);
        QVERIFY(g.isDealt());
        // After a choice no line stays current, and the focus is on card 0.
        QCOMPARE(w.lstDossiers->currentRow(), -1);
        QCOMPARE(g.focus(), w.imgCase[0]);
        // Reopened by the mouse, Down makes row 0 current and Esc clears it again. No child then
        // reports itself focused.
        g.openList();
        g.key(Qt::Key_Down);
        g.key(Qt::Key_Escape);
        QCOMPARE(w.lstDossiers->currentRow(), -1);
        QAccessibleInterface* list = accessible(w.lstDossiers);
        for (int i = 0; i < list->childCount(); ++i)
            QVERIFY(!list->child(i)->state().focused);
    }

    void readerHearsTheTurnTheVerdictAndTheEnd() {
        KeyGame g;
        QVERIFY(g.ready);
        QVERIFY(g.dealByKeys());
        auto& w = g.window();
        const auto [a, b] = g.missPair();
        g.walkTo(a);
        QAccessibleInterface* before = accessible(w.imgCase[a]);
        // The interface's id is kept so that the test can tell whether the card was given anew.
        const auto beforeId = QAccessible::uniqueId(before);
        g.heard->clear();
        g.key(Qt::Key_Return);
        QCoreApplication::processEvents();
        // The card turned under the focus is given anew, focused, with its new name.
        const QString turned = nameOf(w.imgCase[a]);
        QVERIFY(turned.startsWith(QString("Carte %1 : ").arg(a + 1)));
        QCOMPARE(g.heard->names(w.imgCase[a], QAccessible::Focus), QStringList{turned});
        // A new interface id means the card is presented as a new object. A reader therefore
        // re-reads it with its face.
        QVERIFY(QAccessible::uniqueId(accessible(w.imgCase[a])) != beforeId);

        // The verdict appears on the message line, told after the card.
        g.walkTo(b);
        g.heard->clear();
        g.key(Qt::Key_Return);
        QCoreApplication::processEvents();
        // The verdict is told as a notification carrying the message line's text.
        QCOMPARE(g.heard->names(w.lblMessage, QAccessible::ObjectShow),
                 QStringList{w.lblMessage->text()});
        int cardAt = -1, verdictAt = -1;
        for (int i = 0; i < g.heard->events.size(); ++i) {
            const auto& e = g.heard->events[i];
            if (e.object == w.imgCase[b] && e.type == QAccessible::Focus)
                cardAt = i;
            if (e.object == w.lblMessage && e.type == QAccessible::ObjectShow)
                verdictAt = i;
        }
        // The card's focus event must come before the verdict, so the reader hears the second
        // card, then the verdict.
        QVERIFY(cardAt >= 0 && cardAt < verdictAt);
        w.tmrCache_Timer();

        // The end: the last card's new name, told although the board is
        // disabled under it, then the final message, then the focus on "Rejouer".
        for (const auto& [first, second] : g.pairList()) {
            for (int cell : {first, second}) {
                g.walkTo(cell);
                // Cleared just before the last card, so heard holds only the end: the last name,
                // the final message and the move to "Rejouer".
                if (cell == g.pairList().back().second)
                    g.heard->clear();
                g.key(Qt::Key_Return);
                // What each key queued is told before the next key, as in play.
                if (cell != g.pairList().back().second)
                    QCoreApplication::processEvents();
            }
            if (w.tmrCache->isEnabled())
                w.tmrCache_Timer();
        }
        QCoreApplication::processEvents();
        QCOMPARE(g.focus(), w.chkStart);
        int endAt = -1, rejouerAt = -1;
        for (int i = 0; i < g.heard->events.size(); ++i) {
            const auto& e = g.heard->events[i];
            if (e.object == w.lblMessage && e.type == QAccessible::ObjectShow &&
                e.name == game::MsgSoloWin())
                endAt = i;
            if (e.object == w.chkStart && e.type == QAccessible::Focus && e.name == "Rejouer")
                rejouerAt = i;
        }
        QVERIFY(endAt >= 0);
        QVERIFY(endAt < rejouerAt);
        const int last = g.pairList().back().second;
        const QString lastName = nameOf(w.imgCase[last]);
        QVERIFY(lastName.startsWith(QString("Carte %1 : ").arg(last + 1)));
        QVERIFY(lastName.endsWith(", paire trouvée"));
        // The disabled last card cannot take the focus, so its new name must be told by a
        // notification object carrying that name.
        int lastAt = -1;
        for (int i = 0; i < g.heard->events.size(); ++i) {
            const auto& e = g.heard->events[i];
            if (e.type == QAccessible::ObjectShow && e.name == lastName &&
                QAccessible::queryAccessibleInterface(e.object)->role() ==
                    QAccessible::Notification)
                lastAt = i;
        }
        QVERIFY2(lastAt >= 0, "the last card's new name was not told");
        QVERIFY(lastAt < endAt);
        // Told once: nothing gives the disabled card the focus afterwards.
        for (int i = lastAt; i < g.heard->events.size(); ++i) {
            const auto& e = g.heard->events[i];
            QVERIFY(!(e.object == w.imgCase[last] && e.type == QAccessible::Focus));
        }
    }

    void stateKeyAndModeDescriptions() {
        KeyGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        // A one-player game scores a pair.
        QVERIFY(g.dealByKeys());
        // The front pair is found at once: one attempt, which the first mode button's description
        // then counts as a score of 1.
        const auto [first, second] = g.pairList().front();
        w.pressCard(first);
        w.pressCard(second);
        QCOMPARE(accessible(w.optJoueur[0])->text(QAccessible::Description),
                 QString("1 joueur. Score de Joueur 1 : 1"));
        // S tells where the game stands, without moving the focus.
        QCoreApplication::processEvents();
        QWidget* focus = g.focus();
        g.heard->clear();
        // S tells the state as a single notification. The focus stays where it was.
        g.key(Qt::Key_S);
        QCoreApplication::processEvents();
        QCOMPARE(g.focus(), focus);
        const QStringList said = [&] {
            QStringList all;
            for (const auto& e : g.heard->events) {
                if (e.type == QAccessible::ObjectShow)
                    all << e.name;
            }
            return all;
        }();
        // One attempt and no seconds elapsed on the clock. With one player no score or turn is
        // added.
        QCOMPARE(said, QStringList{"Coups : 1. Temps : 0 seconde."});

        // Stopped, then two players named: no button describes the old score.
        g.platform.dialogs.messageAnswers = {platform::kAnswerOk};
        // Esc stops the game, answered Ok. The click then asks both names, and the descriptions
        // lose any score.
        g.key(Qt::Key_Escape);
        g.platform.dialogs.inputAnswers = {"anne", "paul"};
        w.optJoueur[1]->click();
        QCOMPARE(w.state().iPlayerCount, std::int16_t(2));
        QCOMPARE(accessible(w.optJoueur[0])->text(QAccessible::Description), QString("1 joueur"));
        QCOMPARE(accessible(w.optJoueur[1])->text(QAccessible::Description),
                 QString("Anne et Paul"));
        // A two-player deal: both buttons describe their player's score.
        QVERIFY(g.dealByKeys());
        QCOMPARE(accessible(w.optJoueur[0])->text(QAccessible::Description),
                 QString("1 joueur. Score d'Anne : 0"));
        QCOMPARE(accessible(w.optJoueur[1])->text(QAccessible::Description),
                 QString("Anne et Paul. Score de Paul : 0"));
        QCoreApplication::processEvents();
        g.heard->clear();
        g.key(Qt::Key_S);
        QCoreApplication::processEvents();
        // The name of whoever plays first is read from the state, since the test does not choose
        // who starts.
        const QString name = w.state().aPlayers[w.state().iCurrentPlayer].sPlayerName;
        bool told = false;
        for (const auto& e : g.heard->events)
            told = told || (e.type == QAccessible::ObjectShow &&
                            e.name == QString("Coups : 0. Temps : 0 seconde. Score d'Anne : 0. "
                                              "Score de Paul : 0. À %1 de jouer.")
                                          .arg(name));
        QVERIFY(told);
    }

    // --- The theme editor -----------------------------------------------------

    void editorReachedWithTabAndNamed() {
        KeyGame g;
        QVERIFY(g.ready);
        // A theme of three words in each list, enough to step the element scroller to its end and
        // back.
        QVERIFY(fixture::writeBytes(g.programDir() + "/Cartapareil.ini",
                                    "[Th\xe8mes]\r\nCouleurs=Arial;;30;0,0,0/200,0,0;"
                                    "rouge,vert,bleu;red,green,blue\r\n"));
        auto& w = g.window();
        // F9 opens the editor. It is made active so that Tab moves within it.
        g.key(Qt::Key_F9);
        themes::frmEditeur* e = w.editorWindow();
        QVERIFY(e->isVisible());
        QApplication::setActiveWindow(e);
        e->selectThemeLine(0);

        // Every control in the order of the form.
        const QList<QWidget*> order{
            e->lstThemes,       e->cmdAjouter,      e->cmdSupprimer,    e->cmdRenommer,
            e->cbxPoliceGrille, e->txtTailleGrille, e->vscTailleGrille, e->chkStyle[0],
            e->chkStyle[1],     e->chkStyle[2],     e->hscElement,      e->cmdCouleur1,
            e->txtData1,        e->txtDataFormat1,  e->cmdCouleur2,     e->txtData2,
            e->txtDataFormat2,  e->cmdEnregistrer,  e->cmdFermer,       e->lstThemes};
        e->lstThemes->setFocus();
        // Starting on lstThemes, 19 Tabs must reach each control of the list in turn, the last one
        // wrapping round to lstThemes. A failure names the index reached.
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(QApplication::focusWidget() == order[i], qPrintable(QString::number(i)));
        }
        // An access key of the form still leads to its list.
        QTest::keyClick(e, Qt::Key_2, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), e->txtData2);

        // G, I and S toggle with Space, and say so.
        for (int i = 0; i < 3; ++i) {
            e->chkStyle[i]->setFocus();
            QAccessibleInterface* style = accessible(e->chkStyle[i]);
            QVERIFY(style->state().checkable);
            const bool before = e->chkStyle[i]->isChecked();
            QTest::keyClick(e->chkStyle[i], Qt::Key_Space);
            QCOMPARE(e->chkStyle[i]->isChecked(), !before);
            QCOMPARE(bool(style->state().checked), !before);
        }
        QCOMPARE(nameOf(e->chkStyle[0]), QString("Gras"));
        QCOMPARE(nameOf(e->chkStyle[1]), QString("Italique"));
        QCOMPARE(nameOf(e->chkStyle[2]), QString("Souligné"));

        QCOMPARE(nameOf(e->lstThemes), QString("Thèmes"));
        QCOMPARE(accessible(e->cbxPoliceGrille)->text(QAccessible::Description), QString("Police"));
        QCOMPARE(nameOf(e->txtTailleGrille), QString("Taille"));
        QCOMPARE(nameOf(e->txtData1), QString("Liste 1 : éléments uniques"));
        QCOMPARE(nameOf(e->txtData2), QString("Liste 2 : éléments complémentaires"));
        QCOMPARE(nameOf(e->txtDataFormat1), QString("Liste 1 développée"));
        QCOMPARE(nameOf(e->cmdCouleur1), QString("Couleur de la liste 1"));
        QCOMPARE(nameOf(e->cmdCouleur2), QString("Couleur de la liste 2"));
        QCOMPARE(nameOf(e->hscElement), QString("Élément montré sur les cartes"));

        // The previews say which element they show, and follow the scroller.
        QAccessibleInterface* first = accessible(e->pctCarte1);
        QAccessibleInterface* second = accessible(e->pctCarte2);
        QCOMPARE(first->text(QAccessible::Name), QString("Aperçu de la liste 1"));
        QCOMPARE(second->text(QAccessible::Name), QString("Aperçu de la liste 2"));
        // The previews describe element 0 of each list. Right moves to element 1; End to the last,
        // element 2; Left back to 1.
        QCOMPARE(first->text(QAccessible::Description), QString("rouge"));
        QCOMPARE(second->text(QAccessible::Description), QString("red"));
        e->hscElement->setFocus();
        QTest::keyClick(e->hscElement, Qt::Key_Right);
        QCOMPARE(first->text(QAccessible::Description), QString("vert"));
        QCOMPARE(second->text(QAccessible::Description), QString("green"));
        QTest::keyClick(e->hscElement, Qt::Key_End);
        QCOMPARE(first->text(QAccessible::Description), QString("bleu"));
        QTest::keyClick(e->hscElement, Qt::Key_Left);
        QCOMPARE(second->text(QAccessible::Description), QString("green"));
        // The size scroller: Up is the larger size, as its top end is.
        const QString size = e->txtTailleGrille->text();
        e->vscTailleGrille->setFocus();
        QTest::keyClick(e->vscTailleGrille, Qt::Key_Up);
        QCOMPARE(e->txtTailleGrille->text().toInt(), size.toInt() + 1);
        QTest::keyClick(e->vscTailleGrille, Qt::Key_Down);
        QCOMPARE(e->txtTailleGrille->text(), size);
    }

    // Each key and the wheel move the editor's scroll bars the way they point:
    // the element scroller forwards with Right, Page Down and the wheel turned
    // down; the size scroller to a larger size with Up, Page Up and the wheel
    // turned up, as its top end is the larger size.
    void editorScrollBarsStepTheWayTheyPoint_data() {
        QTest::addColumn<bool>("elements");
        // A key of 0 means the row turns the wheel instead. 120 is one notch up and -120 one notch
        // down.
        QTest::addColumn<int>("key"); // none: the wheel
        QTest::addColumn<int>("wheel");
        // The expected sign of the change: +1 for a larger shown value, -1 for a smaller one.
        QTest::addColumn<int>("direction");
        QTest::newRow("element, Right") << true << int(Qt::Key_Right) << 0 << 1;
        QTest::newRow("element, Left") << true << int(Qt::Key_Left) << 0 << -1;
        QTest::newRow("element, Page Down") << true << int(Qt::Key_PageDown) << 0 << 1;
        QTest::newRow("element, Page Up") << true << int(Qt::Key_PageUp) << 0 << -1;
        QTest::newRow("element, End") << true << int(Qt::Key_End) << 0 << 1;
        QTest::newRow("element, Home") << true << int(Qt::Key_Home) << 0 << -1;
        QTest::newRow("element, wheel down") << true << 0 << -120 << 1;
        QTest::newRow("element, wheel up") << true << 0 << 120 << -1;
        QTest::newRow("size, Up") << false << int(Qt::Key_Up) << 0 << 1;
        QTest::newRow("size, Down") << false << int(Qt::Key_Down) << 0 << -1;
        QTest::newRow("size, Page Up") << false << int(Qt::Key_PageUp) << 0 << 1;
        QTest::newRow("size, Page Down") << false << int(Qt::Key_PageDown) << 0 << -1;
        QTest::newRow("size, wheel up") << false << 0 << 120 << 1;
        QTest::newRow("size, wheel down") << false << 0 << -120 << -1;
    }
    void editorScrollBarsStepTheWayTheyPoint() {
        QFETCH(bool, elements);
        QFETCH(int, key);
        QFETCH(int, wheel);
        QFETCH(int, direction);
        KeyGame g;
        QVERIFY(g.ready);
        QVERIFY(fixture::writeBytes(g.programDir() + "/Cartapareil.ini",
                                    "[Th\xe8mes]\r\nNombres=Arial;;30;0,0,0;[1-20];\r\n"));
        g.key(Qt::Key_F9);
        themes::frmEditeur* e = g.window().editorWindow();
        QVERIFY(e->isVisible());
        QApplication::setActiveWindow(e);
        e->selectThemeLine(0);
        // Value 10 puts the element scroller in the middle, so that both directions can move. It
        // shows "11", the value plus one.
        if (elements)
            e->setElementValue(10);
        QScrollBar* bar = elements ? e->hscElement : e->vscTailleGrille;
        const auto shown = [&] {
            return elements ? e->pctCarte1->shownText().toInt()
                            : e->txtTailleGrille->text().toInt();
        };
        const int before = shown();
        // The start values: element 11, size 30 from the theme.
        QCOMPARE(before, elements ? 11 : 30);

        bar->setFocus();
        if (key) {
            QTest::keyClick(bar, Qt::Key(key));
        } else {
            // One vertical wheel step at the bar's centre, sent straight to the bar.
            const QPointF middle = QRectF(bar->rect()).center();
            QWheelEvent turn(middle, bar->mapToGlobal(middle), QPoint(), QPoint(0, wheel),
                             Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(bar, &turn);
        }
        const int after = shown();
        // The product is positive only if the value moved the expected way. Home from 11 to 1
        // gives (1 - 11) * -1 = 10.
        QVERIFY2((after - before) * direction > 0,
                 qPrintable(QString("%1 to %2").arg(before).arg(after)));
    }
};

// QTEST_MAIN creates the QApplication that the widgets need, then runs the slots.
QTEST_MAIN(TestGameKeyboard)
#include "tst_game_keyboard.moc"
