// One-player games played through the main window: attempts, the delay and its
// resolution, the attempt counter, the chronometer, the end of a game, and the
// keys Esc, F1 and F9.

#include "GameFixture.h"
#include "about/frmMessageBox.h"
#include "game/Colours.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Timer.h"

#include <QTest>

using fixture::Game;

namespace {

// Expected colours of the message label, packed by platform::rgb into one int32 so they compare
// directly with what game::backColour and game::foreColour return. The tests below use grey on
// white for the idle label, white on dark green after a pair, light green on dark green at the end
// of a game, and red on dark red after a miss.
constexpr std::int32_t kGrey = platform::rgb(128, 128, 128);
constexpr std::int32_t kWhite = platform::rgb(255, 255, 255);
constexpr std::int32_t kDarkGreen = platform::rgb(0, 128, 0);
constexpr std::int32_t kLightGreen = platform::rgb(68, 255, 0);
constexpr std::int32_t kDarkRed = platform::rgb(128, 0, 0);
constexpr std::int32_t kRed = platform::rgb(255, 0, 0);

// Each list splits on ';' into ten phrases. Pair phrases are stored without the trailing " !" that
// the label shows, so they are matched through isPairPhrase. Miss phrases are stored exactly as
// shown and are matched with contains.
const QStringList kPairPhrases = QString("Bravo;C'est bien;Oui;C'est bien ça;Très bien;Super;Bien;"
                                         "Excellent;C'est ça;Parfait")
                                     .split(';');
const QStringList kMissPhrases = QString("Eh non !;Dommage...;Raté !;Aïe !;Presque !;Encore un "
                                         "effort !;Perdu !;Dommage !;Pas de chance !;Non !")
                                     .split(';');

// Accepts a text only if it ends in " !" and the part before it is a pair phrase. For example,
// "Bravo !" chops to "Bravo" and passes, while "Bravo" alone fails the suffix test.
bool isPairPhrase(const QString& text) {
    return text.endsWith(" !") && kPairPhrases.contains(text.chopped(2));
}

// A program directory with one plain folder, the window loaded and the folder dealt.
struct Dealt : Game {
    // False if the folder could not be added or the deal failed. The comma expression runs load()
    // only for its effect and keeps deal's result. The && skips both when addPlainFolder fails, so
    // every test checks ready before using the window.
    bool ready = false;
    Dealt() { ready = addPlainFolder("Animaux") && (load(), deal("Animaux")); }
};

} // namespace

class TestGameTurns : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests. Afterwards the tests drive time themselves by calling tick
    // handlers such as tmrCache_Timer and tmrChrono_Timer.
    void initTestCase() {
        platform::Timer::setManualMode(true);
        platform::installFontSubstitutions();
    }

    // After a deal the board holds 10 pairs keyed by names starting with "image", and 20 face-down
    // cells that each have a loaded face. All three timers are stopped, both counters read zero
    // and iPairsFound is at -1.
    void dealLeavesBoardReady() {
        Dealt g;
        QVERIFY(g.ready);
        auto& w = g.window();
        QCOMPARE(w.windowTitle(), QString("Animaux - [1 joueur] - Cartapareil 1.91"));
        const auto pairs = g.pairs();
        QCOMPARE(pairs.size(), 10);
        for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
            QVERIFY(it.key().startsWith("image"));
            QVERIFY(it->second >= 0);
        }
        // 20 cells: two for each of the 10 pairs.
        for (int i = 0; i < 20; ++i) {
            QVERIFY(g.faceDown(i));
            QVERIFY(!w.state().aFaces[i].isNull());
        }
        QVERIFY(w.fraJeu->isEnabled());
        QVERIFY(!w.fraJoueurs->isEnabled());
        QVERIFY(!w.chkStart->isChecked());
        QVERIFY(!w.lstDossiers->isVisible());
        QVERIFY(!w.tmrFlash->isEnabled());
        QVERIFY(!w.tmrChrono->isEnabled());
        QVERIFY(!w.tmrCache->isEnabled());
        QCOMPARE(w.tmrCache->interval(), 4000);
        QCOMPARE(w.lblChrono->text(), QString("00:00"));
        QCOMPARE(w.lblScore->text(), QString("00"));
        QCOMPARE(w.lblMessage->text(), QString());
        QCOMPARE(game::backColour(w.lblMessage), kGrey);
        QCOMPARE(game::foreColour(w.lblMessage), kWhite);
        QCOMPARE(w.optJoueur[0]->text(), QString("0"));
        QCOMPARE(w.state().iPairsFound, std::int16_t(-1));
        // Seeded from the clock before the choice and again before the deal.
        QCOMPARE(g.platform.random.seeds, 2);
    }

    // Opening with a miss keeps the attempt counter one ahead of the pairs found. After pair k
    // (counting from 0) the score is k + 2, zero-padded to two digits, so k = 0 gives "02", and
    // the player's pair count is k + 1.
    void wholeGame() {
        Dealt g;
        QVERIFY(g.ready);
        auto& w = g.window();
        const auto pairs = g.pairList();
        QCOMPARE(pairs.size(), 10);

        // A miss first, then the ten pairs.
        const auto [a, b] = g.missPair();
        g.click(a);
        QVERIFY(w.tmrChrono->isEnabled());
        g.click(b);
        // Resolves the miss so its two cards turn back before the pairs are played.
        w.tmrCache_Timer();

        // Counts chronometer ticks; each pair gets one tick between its two clicks.
        int seconds = 0;
        for (int k = 0; k < 10; ++k) {
            g.click(pairs[k].first);
            w.tmrChrono_Timer();
            ++seconds;
            g.click(pairs[k].second);
            QCOMPARE(w.lblScore->text(), QString("%1").arg(k + 2, 2, 10, QLatin1Char('0')));
            QCOMPARE(w.optJoueur[0]->text(), QString::number(k + 1));
            // The tenth pair ends the game, so the pair phrase and the delay checks no longer
            // apply.
            if (k == 9)
                break;
            QVERIFY2(isPairPhrase(w.lblMessage->text()), qPrintable(w.lblMessage->text()));
            QCOMPARE(game::backColour(w.lblMessage), kDarkGreen);
            QCOMPARE(game::foreColour(w.lblMessage), kWhite);
            QVERIFY(w.tmrCache->isEnabled());
            w.tmrCache_Timer();
            QCOMPARE(w.lblMessage->text(), QString());
            QCOMPARE(game::backColour(w.lblMessage), kGrey);
            QVERIFY(g.showsFace(pairs[k].first) && g.showsFace(pairs[k].second));
            // The last pair's own tick brings the clock to 75 seconds.
            if (k == 8) {
                // After pair index 8, seconds is 9. This loop adds 65 ticks to reach 74, and pair
                // 9's own tick makes 75, which the clock shows as "01:15".
                for (; seconds < 74; ++seconds)
                    w.tmrChrono_Timer();
            }
        }

        QCOMPARE(w.lblMessage->text(), QString("Bravo ! Tu as trouvé toutes les paires !"));
        QCOMPARE(game::backColour(w.lblMessage), kDarkGreen);
        QCOMPARE(game::foreColour(w.lblMessage), kLightGreen);
        // 11 attempts: the opening miss plus the ten pairs.
        QCOMPARE(w.lblScore->text(), QString("11"));
        QCOMPARE(w.lblChrono->text(), QString("01:15"));
        QCOMPARE(w.optJoueur[0]->text(), QString("10"));
        QVERIFY(!w.tmrChrono->isEnabled());
        QVERIFY(!w.tmrCache->isEnabled());
        QCOMPARE(w.chkStart->text(), QString("Rejouer"));
        QVERIFY(!w.chkStart->isChecked());
        QVERIFY(w.tmrFlash->isEnabled());
        QVERIFY(!w.fraJeu->isEnabled());
        QVERIFY(w.fraJoueurs->isEnabled());
        for (int i = 0; i < 20; ++i)
            QVERIFY2(g.showsFace(i), qPrintable(QString("cell %1").arg(i)));
        // The keys are free again once the game is over.
        g.platform.dialogs.messageAnswers = {platform::kAnswerOk};
        g.pressKey(Qt::Key_Escape);
        QVERIFY(g.platform.dialogs.messages.isEmpty());
        QCOMPARE(w.lblChrono->text(), QString("01:15"));
    }

    // The first card starts the clock but counts no attempt. The second card counts the attempt,
    // shows a miss phrase in red on dark red and starts the 4000 ms delay. The delay's tick turns
    // both cards back and restores the idle label, while the score and the running clock stay as
    // they were.
    void missResolvedByTimerTick() {
        Dealt g;
        QVERIFY(g.ready);
        auto& w = g.window();
        const auto [a, b] = g.missPair();

        g.click(a);
        QVERIFY(g.showsFace(a));
        QVERIFY(w.tmrChrono->isEnabled());
        QVERIFY(!w.tmrCache->isEnabled());
        QCOMPARE(w.lblScore->text(), QString("00"));

        g.click(b);
        QVERIFY(g.showsFace(b));
        QCOMPARE(g.faceUpCount(), 2);
        QCOMPARE(w.lblScore->text(), QString("01"));
        QVERIFY2(kMissPhrases.contains(w.lblMessage->text()), qPrintable(w.lblMessage->text()));
        QCOMPARE(game::backColour(w.lblMessage), kDarkRed);
        QCOMPARE(game::foreColour(w.lblMessage), kRed);
        QVERIFY(w.tmrCache->isEnabled());
        QCOMPARE(w.tmrCache->interval(), 4000);

        w.tmrCache_Timer();
        QVERIFY(g.faceDown(a));
        QVERIFY(g.faceDown(b));
        QVERIFY(!w.tmrCache->isEnabled());
        QCOMPARE(w.lblMessage->text(), QString());
        QCOMPARE(game::backColour(w.lblMessage), kGrey);
        QCOMPARE(game::foreColour(w.lblMessage), kWhite);
        QCOMPARE(w.lblScore->text(), QString("01"));
        QVERIFY(w.tmrChrono->isEnabled());
    }

    void missResolvedByNextClick_data() {
        // The row value picks the third card: 0 is a card of the sixth pair, 1 and 2 are the
        // miss's own cards.
        QTest::addColumn<int>("third"); // 0 another card, 1 the miss's first, 2 its second
        QTest::newRow("another card") << 0;
        QTest::newRow("the first card of the miss") << 1;
        QTest::newRow("the second card of the miss") << 2;
    }
    // A click during the delay after a miss first turns the miss back, then turns the clicked
    // card. That holds even when the clicked card is one of the miss's own cards. Only one card is
    // face up and the score stays at 01, because the click opens a new attempt rather than ending
    // one.
    void missResolvedByNextClick() {
        QFETCH(int, third);
        Dealt g;
        QVERIFY(g.ready);
        auto& w = g.window();
        const auto [a, b] = g.missPair(0);
        const int other = g.pairList().at(5).first;
        const int c = third == 0 ? other : third == 1 ? a : b;

        g.click(a);
        g.click(b);
        QVERIFY(w.tmrCache->isEnabled());
        g.click(c);

        // The miss was turned back first, then the click turned its card.
        QVERIFY(!w.tmrCache->isEnabled());
        QCOMPARE(w.lblMessage->text(), QString());
        QCOMPARE(game::backColour(w.lblMessage), kGrey);
        QVERIFY(g.showsFace(c));
        QCOMPARE(g.faceUpCount(), 1);
        QCOMPARE(w.lblScore->text(), QString("01"));

        // The clicked card is the first card of the new attempt.
        g.click(g.partnerOf(c));
        QCOMPARE(w.lblScore->text(), QString("02"));
        QVERIFY(isPairPhrase(w.lblMessage->text()));
        QCOMPARE(g.faceUpCount(), 2);
        QCOMPARE(w.optJoueur[0]->text(), QString("1"));
    }

    // A second click on the card already turned is not taken as the attempt's second card. No
    // attempt is counted, no delay starts and the label stays empty.
    void clickOnTheCardAlreadyTurned() {
        Dealt g;
        QVERIFY(g.ready);
        auto& w = g.window();
        const int a = g.pairList().at(3).first;

        g.click(a);
        g.click(a);
        QVERIFY(g.showsFace(a));
        QCOMPARE(g.faceUpCount(), 1);
        QCOMPARE(w.lblScore->text(), QString("00"));
        QVERIFY(!w.tmrCache->isEnabled());
        QCOMPARE(w.lblMessage->text(), QString());

        // The attempt still waits for its second card.
        g.click(g.partnerOf(a));
        QCOMPARE(w.lblScore->text(), QString("01"));
        QVERIFY(isPairPhrase(w.lblMessage->text()));
    }

    // Once a pair's delay is resolved, a click on one of its cards changes nothing. Only the found
    // pair is face up, and iTurnedInAttempt stays at 0.
    void clickOnAFoundCardIsIgnored() {
        Dealt g;
        QVERIFY(g.ready);
        auto& w = g.window();
        const auto pairs = g.pairList();
        g.click(pairs[0].first);
        g.click(pairs[0].second);
        w.tmrCache_Timer();

        g.click(pairs[0].first);
        QCOMPARE(g.faceUpCount(), 2);
        QCOMPARE(w.state().iTurnedInAttempt, std::int16_t(0));
        QVERIFY(!w.tmrCache->isEnabled());

        // The found card did not count as a first card.
        g.click(pairs[1].first);
        g.click(pairs[1].second);
        QCOMPARE(w.lblScore->text(), QString("02"));
        QVERIFY(isPairPhrase(w.lblMessage->text()));
    }

    // During the delay after a pair, a click on a card of that pair ends the delay and clears the
    // label. It turns nothing over and leaves iTurnedInAttempt at 0. The next two clicks therefore
    // form a whole new attempt: the score moves from 01 to 02 only on the second card, and the
    // pair count reaches 2.
    void clickOnAFoundCardDuringTheDelay() {
        Dealt g;
        QVERIFY(g.ready);
        auto& w = g.window();
        const auto pairs = g.pairList();
        const auto [a, a2] = pairs.at(2);

        g.click(a);
        g.click(a2);
        QVERIFY(w.tmrCache->isEnabled());
        QCOMPARE(game::backColour(w.lblMessage), kDarkGreen);

        g.click(a);
        QVERIFY(!w.tmrCache->isEnabled());
        QCOMPARE(w.lblMessage->text(), QString());
        QCOMPARE(game::backColour(w.lblMessage), kGrey);
        QCOMPARE(g.faceUpCount(), 2);
        QVERIFY(g.showsFace(a) && g.showsFace(a2));
        QCOMPARE(w.lblScore->text(), QString("01"));
        QCOMPARE(w.state().iTurnedInAttempt, std::int16_t(0));

        // Nothing was turned: the next card opens a fresh attempt.
        const auto [b, b2] = pairs.at(4);
        g.click(b);
        QCOMPARE(w.lblScore->text(), QString("01"));
        g.click(b2);
        QCOMPARE(w.lblScore->text(), QString("02"));
        QCOMPARE(w.optJoueur[0]->text(), QString("2"));
    }

    void cardClickWithTheListOpen_data() {
        QTest::addColumn<bool>("running");
        QTest::newRow("before the first card: ignored") << false;
        QTest::newRow("during the game: the list closes, the card turns") << true;
    }
    // With the folder list open before the first card, a card click is ignored: the list stays,
    // the card stays down and the clock does not start. In a running game the same click closes
    // the list and turns the card. In both cases chkStart remains checked.
    void cardClickWithTheListOpen() {
        QFETCH(bool, running);
        Dealt g;
        QVERIFY(g.ready);
        auto& w = g.window();
        const auto pairs = g.pairList();
        if (running) {
            g.click(pairs[0].first);
            g.click(pairs[0].second);
            w.tmrCache_Timer();
        }
        g.openList();
        QVERIFY(w.lstDossiers->isVisible());
        const int card = pairs[1].first;
        g.click(card);

        QCOMPARE(w.lstDossiers->isVisible(), !running);
        QVERIFY(w.chkStart->isChecked());
        QCOMPARE(g.showsFace(card), running);
        QCOMPARE(w.tmrChrono->isEnabled(), running);
    }

    // Esc during a game asks for confirmation with the shown text, title and style value. Cancel
    // leaves everything running: the turned card, the clock at one tick ("00:01"), and the pending
    // attempt, which the partner card then completes as a pair.
    void escapeAnsweredCancelKeepsTheGame() {
        Dealt g;
        QVERIFY(g.ready);
        auto& w = g.window();
        const int a = g.pairList().at(1).first;
        g.click(a);
        w.tmrChrono_Timer();
        g.platform.dialogs.messageAnswers = {platform::kAnswerCancel};

        g.pressKey(Qt::Key_Escape);

        QCOMPARE(g.platform.dialogs.messages.size(), 1);
        const auto& box = g.platform.dialogs.messages.first();
        QCOMPARE(box.text, QString("On arrête cette partie ?"));
        QCOMPARE(box.title, QString("On arrête ?"));
        QCOMPARE(box.style, 289);
        QVERIFY(w.tmrChrono->isEnabled());
        QVERIFY(w.fraJeu->isEnabled());
        QVERIFY(g.showsFace(a));
        QCOMPARE(w.lblChrono->text(), QString("00:01"));
        g.click(g.partnerOf(a));
        QCOMPARE(w.lblScore->text(), QString("01"));
        QVERIFY(isPairPhrase(w.lblMessage->text()));
    }

    void escapeAnsweredOkStopsTheGame_data() {
        QTest::addColumn<int>("moment"); // 0 one card up, 1 delay after a miss, 2 after a pair
        QTest::newRow("one card up") << 0;
        QTest::newRow("during the delay after a miss") << 1;
        QTest::newRow("during the delay after a pair") << 2;
    }
    // Setup: the first cards of two different pairs form a miss, which counts one attempt and is
    // resolved by the delay's tick, and then three clock ticks run. Each row then leaves the game
    // in a different state before Esc. Answering OK resets the cells to the default back, the
    // clock to "00:00", the score to "00" and the label to empty on grey. It stops both game
    // timers, disables the board and starts tmrFlash.
    void escapeAnsweredOkStopsTheGame() {
        QFETCH(int, moment);
        Dealt g;
        QVERIFY(g.ready);
        auto& w = g.window();
        const auto pairs = g.pairList();
        // One attempt already counted and some time gone.
        g.click(pairs[0].first);
        g.click(pairs[1].first);
        w.tmrCache_Timer();
        for (int i = 0; i < 3; ++i)
            w.tmrChrono_Timer();
        if (moment == 0) {
            g.click(pairs[2].first);
        } else if (moment == 1) {
            g.click(pairs[2].first);
            g.click(pairs[3].first);
        } else {
            g.click(pairs[2].first);
            g.click(pairs[2].second);
        }
        // Captured before Esc because the stop restores the label's back colour but leaves its
        // fore colour. After a miss, for example, that fore colour is still red.
        const std::int32_t foreBefore = game::foreColour(w.lblMessage);
        g.platform.dialogs.messageAnswers = {platform::kAnswerOk};

        g.pressKey(Qt::Key_Escape);

        QCOMPARE(g.platform.dialogs.messages.size(), 1);
        QCOMPARE(g.platform.dialogs.messages.first().style, 289);
        for (int i = 0; i < 20; ++i)
            QVERIFY2(g.showsDefaultBack(i), qPrintable(QString("cell %1").arg(i)));
        QCOMPARE(w.lblChrono->text(), QString("00:00"));
        QCOMPARE(w.lblScore->text(), QString("00"));
        QCOMPARE(w.lblMessage->text(), QString());
        QCOMPARE(game::backColour(w.lblMessage), kGrey);
        QCOMPARE(game::foreColour(w.lblMessage), foreBefore);
        QVERIFY(!w.tmrChrono->isEnabled());
        QVERIFY(!w.tmrCache->isEnabled());
        QVERIFY(!w.fraJeu->isEnabled());
        QVERIFY(w.fraJoueurs->isEnabled());
        QCOMPARE(w.chkStart->text(), QString("Rejouer"));
        QVERIFY(!w.chkStart->isChecked());
        QVERIFY(w.tmrFlash->isEnabled());

        // The stopped board ignores the mouse.
        g.click(pairs[5].first);
        QVERIFY(g.showsDefaultBack(pairs[5].first));
        QVERIFY(!w.tmrChrono->isEnabled());
    }

    void escapeWithoutAGameOnlyClosesTheList_data() {
        QTest::addColumn<bool>("dealt");
        QTest::newRow("idle after start-up") << false;
        QTest::newRow("dealt, before the first card") << true;
    }
    // The fixture is built by hand so one row can stay undealt. Esc with the list open and no
    // running game closes the list and unchecks chkStart. It asks no question and leaves the dealt
    // state unchanged.
    void escapeWithoutAGameOnlyClosesTheList() {
        QFETCH(bool, dealt);
        Game g;
        QVERIFY(g.addPlainFolder("Animaux"));
        auto& w = g.load();
        if (dealt)
            QVERIFY(g.deal("Animaux"));
        g.openList();
        QVERIFY(w.lstDossiers->isVisible());
        QVERIFY(w.chkStart->isChecked());

        g.pressKey(Qt::Key_Escape);

        QVERIFY(!w.lstDossiers->isVisible());
        QVERIFY(!w.chkStart->isChecked());
        QVERIFY(g.platform.dialogs.messages.isEmpty());
        QCOMPARE(g.isDealt(), dealt);
    }

    // F1 opens the dialog only while no card of a running game is up or pending. Rows 2 and 3 are
    // refused; rows 0, 1 and 4 open it.
    void aboutKeyOnlyOutsideARunningGame_data() {
        QTest::addColumn<int>("moment"); // 0 idle, 1 dealt, 2 one card up, 3 delay, 4 game over
        QTest::addColumn<bool>("opens");
        QTest::newRow("idle after start-up") << 0 << true;
        QTest::newRow("dealt, before the first card") << 1 << true;
        QTest::newRow("one card up") << 2 << false;
        QTest::newRow("during the delay") << 3 << false;
        QTest::newRow("game over") << 4 << true;
    }
    void aboutKeyOnlyOutsideARunningGame() {
        QFETCH(int, moment);
        QFETCH(bool, opens);
        Game g;
        QVERIFY(g.addPlainFolder("Animaux"));
        auto& w = g.load();
        if (moment >= 1)
            QVERIFY(g.deal("Animaux"));
        // In the undealt row this list is taken but only read from row 2 onwards.
        const auto pairs = g.pairList();
        if (moment == 2)
            g.click(pairs[0].first);
        if (moment == 3) {
            g.click(pairs[0].first);
            // Cards of two different pairs form a miss, which leaves its delay pending.
            g.click(pairs[1].first);
        }
        if (moment == 4) {
            // No delay tick is called between pairs: each next click resolves the pending delay,
            // as missResolvedByNextClick shows.
            for (const auto& [first, second] : pairs) {
                g.click(first);
                g.click(second);
            }
            QCOMPARE(w.chkStart->text(), QString("Rejouer"));
        }

        g.pressKey(Qt::Key_F1);

        const auto& shown = g.platform.dialogs.modalWindows;
        if (opens) {
            QCOMPARE(shown.size(), 1);
            // The one modal window shown is the main window's own about dialog.
            QCOMPARE(shown.first(), static_cast<QDialog*>(w.aboutDialog()));
            QCOMPARE(w.aboutDialog()->windowTitle(), QString("Cartapareil 1.91"));
            // Hidden here so the dialog does not stay open after the check.
            w.aboutDialog()->hide();
        } else {
            QVERIFY(shown.isEmpty());
            // The dialog is made at its first showing: refused, there is none to see.
            QVERIFY(!w.aboutDialog() || !w.aboutDialog()->isVisible());
        }
    }

    // F9 is refused once the first card has started the clock. lstTemp keeps its two lines, no
    // modal window appears and the board stays playable.
    void editorKeyRefusedWhileTheClockRuns() {
        Dealt g;
        QVERIFY(g.ready);
        auto& w = g.window();
        g.click(g.pairList().at(0).first);
        QVERIFY(w.tmrChrono->isEnabled());
        const int entries = w.lstTemp->lineCount();
        QCOMPARE(entries, 2);

        g.pressKey(Qt::Key_F9);

        // Nothing reloaded, nothing shown, the game goes on.
        QCOMPARE(w.lstTemp->lineCount(), entries);
        QVERIFY(g.platform.dialogs.modalWindows.isEmpty());
        QVERIFY(w.tmrChrono->isEnabled());
        QVERIFY(w.fraJeu->isEnabled());
    }

    // The clock shows minutes:seconds and lets minutes grow past two digits: 6000 s is "100:00",
    // and 32767 s is 546 × 60 + 7, shown as "546:07". 32767 is the largest signed 16-bit value;
    // further ticks leave both the display and iSeconds there.
    void chronometerDisplay_data() {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("seconds");
        QTest::newRow("1 s") << 1 << "00:01" << 1;
        QTest::newRow("59 s") << 59 << "00:59" << 59;
        QTest::newRow("60 s") << 60 << "01:00" << 60;
        QTest::newRow("75 s") << 75 << "01:15" << 75;
        QTest::newRow("6000 s: three digits of minutes") << 6000 << "100:00" << 6000;
        QTest::newRow("32767 s: the last second") << 32767 << "546:07" << 32767;
        QTest::newRow("one more: holds") << 32768 << "546:07" << 32767;
        QTest::newRow("many more: still holds") << 33000 << "546:07" << 32767;
    }
    void chronometerDisplay() {
        QFETCH(int, ticks);
        QFETCH(QString, shown);
        QFETCH(int, seconds);
        Dealt g;
        QVERIFY(g.ready);
        auto& w = g.window();
        // Turning cell 0 is enough to start the clock.
        g.click(0);
        QVERIFY(w.tmrChrono->isEnabled());
        QCOMPARE(w.lblChrono->text(), QString("00:00"));
        for (int i = 0; i < ticks; ++i)
            w.tmrChrono_Timer();
        QCOMPARE(w.lblChrono->text(), shown);
        QCOMPARE(int(w.state().iSeconds), seconds);
    }

    // Plays 100 misses, each resolved by its delay's tick. The score stays zero-padded to two
    // digits up to 99 ("09", "99") and shows three digits at 100. Every miss is turned back, so no
    // card is face up at the end.
    void hundredthAttemptShowsThreeDigits() {
        Dealt g;
        QVERIFY(g.ready);
        auto& w = g.window();
        const QMap<int, QString> checkpoints{
            {1, "01"}, {9, "09"}, {10, "10"}, {99, "99"}, {100, "100"}};
        for (int attempt = 1; attempt <= 100; ++attempt) {
            const auto [a, b] = g.missPair(attempt);
            g.click(a);
            g.click(b);
            if (checkpoints.contains(attempt))
                QCOMPARE(w.lblScore->text(), checkpoints.value(attempt));
            w.tmrCache_Timer();
        }
        QCOMPARE(g.faceUpCount(), 0);
    }
};

// QTEST_MAIN supplies main() and runs every private slot as a test. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestGameTurns)
#include "tst_game_turns.moc"
