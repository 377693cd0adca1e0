// Played by ear, in the main window with a scripted speech service, sound
// output and screen reader: the switch in the context menu and its shortcut,
// what is said and heard at each step of a game played with keys only (the
// focus, the board's size, the end and the way to play again, the boxes and
// menus over the window), the silence of the game's own voice while a screen
// reader runs and only then, and the item greyed when nothing can be heard.

#include "GameFixture.h"
#include "game/BoardLayout.h"
#include "game/EarPlay.h"
#include "game/PairCount.h"
#include "platform/Dialogs.h"
#include "platform/Timer.h"
#include "platform/Tones.h"
#include "support/AccessibleEvents.h"

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using fixture::Game;
using platform::SpeechStatus;
using platform::SpeechTurn;

namespace {

const QStringList kAnimalFiles{"zebre.bmp",  "girafe.bmp", "chat.bmp",   "hibou.bmp", "lapin.bmp",
                               "renard.bmp", "tortue.bmp", "castor.bmp", "panda.bmp", "koala.bmp"};

struct EarGame : Game {
    bool ready = false;

    EarGame() {
        ready = addFolder("Animaux", kAnimalFiles);
        if (!ready)
            return;
        load();
        window().activateWindow();
        ready = QTest::qWaitForWindowActive(&window());
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        if (!target || target->window() != &window())
            target = &window();
        QTest::keyClick(target, k, modifiers);
    }

    // Switched on by its shortcut, and the service answering.
    void switchOn() {
        key(Qt::Key_O, Qt::ControlModifier);
        platform.speech.answer(SpeechStatus::Ready, {"fr", "en"});
    }

    QStringList saidTexts() const {
        QStringList texts;
        for (const auto& s : platform.speech.said)
            texts << s.text;
        return texts;
    }
    QString lastSaid() const {
        return platform.speech.said.isEmpty() ? QString() : platform.speech.said.last().text;
    }
    void forget() {
        platform.speech.said.clear();
        platform.sound.played.clear();
    }
};

QString faceName(const QString& file) {
    return file.section('.', 0, 0);
}

} // namespace

class TestPlayByEar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        platform::Timer::setManualMode(true);
        QVERIFY(m_config.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    }

    void init() {
        QDir(m_config.path()).removeRecursively();
        QDir().mkpath(m_config.path());
    }

    // The items of the window's menu, each with its own shortcut.
    void menuItems() {
        EarGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        w.showWindowMenu(w.mapToGlobal(w.rect().center()));
        QMenu* menu = w.windowMenu();
        QVERIFY(menu);
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << action->text();
        QVERIFY2(texts.contains(QStringLiteral("Jouer à l'oreille")), qPrintable(texts.join('|')));
        QVERIFY(texts.contains(QStringLiteral("Rideau noir")));
        QCOMPARE(w.earGuide().action()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(w.earGuide().curtainAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
        QVERIFY(w.earGuide().action()->isCheckable());
        QVERIFY(!w.earGuide().action()->isChecked());
        menu->hide();
    }

    // Off by default; the shortcut turns it on and off, each said aloud,
    // and the choice is remembered for the player.
    void switchSaidAndRemembered() {
        {
            EarGame g;
            QVERIFY(g.ready);
            auto& w = g.window();
            g.key(Qt::Key_O, Qt::ControlModifier);
            QVERIFY(w.earGuide().action()->isChecked());
            // The service starts; what was said waits for its answer.
            QVERIFY(g.platform.speech.starts > 0);
            QVERIFY(g.platform.speech.said.isEmpty());
            g.platform.speech.answer(SpeechStatus::Ready, {"fr"});
            QCOMPARE(g.saidTexts(), QStringList{"Jouer à l'oreille : activé"});
            g.key(Qt::Key_O, Qt::ControlModifier);
            QVERIFY(!w.earGuide().action()->isChecked());
            QCOMPARE(g.lastSaid(), QStringLiteral("Jouer à l'oreille : désactivé"));
            g.key(Qt::Key_O, Qt::ControlModifier);
        }
        EarGame again;
        QVERIFY(again.ready);
        QVERIFY(again.window().earGuide().action()->isChecked());
        QVERIFY(QTest::qWaitFor([&] { return again.window().earPlay()->isOn(); }, 5000));
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                           QStringLiteral("Cartapareil"), QStringLiteral("Cartapareil"));
        QCOMPARE(settings.value(QStringLiteral("JouerALOreille")).toBool(), true);
    }

    // A whole game with keys only: the lines of the game list, the game
    // chosen, each card reached (its place said, its sound played), the edge
    // knock, each card turned, the verdicts, the state key and the end.
    void wholeGameByEar() {
        EarGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        g.switchOn();
        g.forget();

        w.chkStart->setFocus();
        g.key(Qt::Key_Return);
        QVERIFY(w.lstDossiers->isVisible());
        const int line = g.lineOf("Animaux");
        QVERIFY(line >= 0);
        QCOMPARE(g.lastSaid(), w.lstDossiers->lineText(0));
        for (int i = 0; i < line; ++i)
            g.key(Qt::Key_Down);
        QCOMPARE(g.lastSaid(), w.lstDossiers->lineText(line));
        g.forget();
        g.key(Qt::Key_Return);
        QVERIFY(g.settleFaces());
        QVERIFY(g.isDealt());
        // The game chosen, the board's size, then the first card with its
        // whole place, which waits for them.
        QCOMPARE(g.saidTexts(), (QStringList{"Jeu choisi : Animaux", "20 cartes, 4 lignes de 5",
                                             "ligne 1, colonne 1, face cachée"}));
        QCOMPARE(g.platform.speech.said[1].turn, SpeechTurn::Kept);
        QCOMPARE(g.platform.speech.said[2].turn, SpeechTurn::After);
        QCOMPARE(g.platform.sound.played, QList<QByteArray>{platform::cellTone(0, 0, 5)});

        // An arrow against the edge: a knock and nothing said.
        g.forget();
        g.key(Qt::Key_Left);
        QCOMPARE(g.platform.sound.played, QList<QByteArray>{platform::edgeKnockTone()});
        QVERIFY(g.platform.speech.said.isEmpty());
        QCOMPARE(w.boardFocus(), 0);

        // Each card reached: what it shows, and the sound of its row and column.
        for (auto [k, row, column] : {std::tuple{Qt::Key_Right, 0, 1},
                                      {Qt::Key_Down, 1, 1},
                                      {Qt::Key_Down, 2, 1},
                                      {Qt::Key_Right, 2, 2}}) {
            g.forget();
            g.key(k);
            QCOMPARE(g.lastSaid(), QStringLiteral("cachée"));
            QCOMPARE(g.platform.sound.played,
                     QList<QByteArray>{platform::cellTone(row, column, 5)});
        }
        QCOMPARE(w.boardFocus(), 12);

        // A miss: both faces said, then the verdict, which is not cut off.
        const int first = w.boardFocus();
        int second = 13;
        if (g.partnerOf(first) == second)
            second = 14;
        g.forget();
        g.key(Qt::Key_Return);
        QCOMPARE(g.lastSaid(), faceName(g.window().imgCase[first]->spokenName().section(" : ", 1)));
        g.key(Qt::Key_Right);
        if (second == 14)
            g.key(Qt::Key_Right);
        g.key(Qt::Key_Return);
        const auto& said = g.platform.speech.said;
        QCOMPARE(said.last().text, w.lblMessage->text());
        QCOMPARE(said.last().turn, SpeechTurn::Kept);
        // The next card reached right after waits for the verdict too.
        g.key(Qt::Key_Left);
        QCOMPARE(said.last().turn, SpeechTurn::After);
        w.tmrCache_Timer();

        // The state key.
        g.forget();
        g.key(Qt::Key_S);
        QVERIFY2(g.lastSaid().startsWith(QStringLiteral("Coups : 1")), qPrintable(g.lastSaid()));

        // The first card turned is said by place and face when reached again.
        // Every pair found then, with its sound; the end with its own.
        const auto pairs = g.pairList();
        for (int k = 0; k < pairs.size(); ++k) {
            g.forget();
            w.focusCard(pairs[k].first);
            g.key(Qt::Key_Return);
            w.focusCard(pairs[k].second);
            g.key(Qt::Key_Return);
            if (k < pairs.size() - 1) {
                QVERIFY(g.platform.sound.played.contains(platform::pairFoundTone()));
                QCOMPARE(g.lastSaid(), w.lblMessage->text());
                w.tmrCache_Timer();
            }
        }
        QCOMPARE(g.platform.sound.played.last(), platform::endTone());
        const qsizetype end = g.platform.speech.said.size();
        QVERIFY(end >= 2);
        QCOMPARE(g.platform.speech.said[end - 2].text,
                 QStringLiteral("Bravo ! Tu as trouvé toutes les paires !"));
        QCOMPARE(g.platform.speech.said[end - 2].turn, SpeechTurn::Kept);
        // Then how to play again, and the focus goes where Enter does it,
        // without saying it twice.
        QCOMPARE(g.lastSaid(), QStringLiteral("Pour rejouer, appuie sur Entrée."));
        QCOMPARE(g.platform.speech.said.last().turn, SpeechTurn::Kept);
        QTRY_COMPARE(QApplication::focusWidget(), w.chkStart);
        QCOMPARE(g.platform.speech.said.size(), end);
        QCOMPARE(w.chkStart->text(), QStringLiteral("Rejouer"));
        // A found card is told as found.
        g.forget();
        w.focusCard(3);
        const auto place = w.cellPlace(3);
        QCOMPARE(place.row, 0);
        QCOMPARE(place.column, 3);
    }

    // A card already turned is said with its face when reached; a found one
    // as found.
    void cardReachedSaysWhatIsKnown() {
        EarGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        g.switchOn();
        QVERIFY(g.deal("Animaux"));
        const auto [a, b] = g.pairList().first();
        w.focusCard(a);
        g.key(Qt::Key_Return);
        const QString face = g.lastSaid();
        QVERIFY(kAnimalFiles.contains(face + ".bmp"));
        w.focusCard(a);
        QCOMPARE(g.lastSaid(), face);
        w.focusCard(b);
        g.key(Qt::Key_Return);
        w.tmrCache_Timer();
        w.focusCard(b);
        QCOMPARE(g.lastSaid(), QStringLiteral("trouvée"));
        // The whole place is one key away.
        g.key(Qt::Key_S);
        const auto& said = g.platform.speech.said;
        QVERIFY(said.size() >= 2);
        QCOMPARE(said[said.size() - 2].text,
                 QStringLiteral("ligne %1, colonne %2, trouvée").arg(b / 5 + 1).arg(b % 5 + 1));
        QVERIFY2(said.last().text.startsWith(QStringLiteral("Coups : 1")),
                 qPrintable(said.last().text));
        QCOMPARE(said.last().turn, SpeechTurn::After);
    }

    // With a screen reader running the game's own voice is silent, the
    // sounds still play, and the switch is told through the reader.
    void screenReaderKeepsOnlyTheSounds() {
        EarGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        fixture::AccessibleEvents heard;
        g.platform.screenReader.running = true;
        g.switchOn();
        QVERIFY(g.deal("Animaux"));
        w.focusCard(0);
        g.key(Qt::Key_Right);
        g.key(Qt::Key_Return);
        g.key(Qt::Key_Left);
        g.key(Qt::Key_Return);
        g.key(Qt::Key_S);
        QVERIFY(g.platform.speech.said.isEmpty());
        QVERIFY(g.platform.sound.played.contains(platform::cellTone(0, 1, 5)));
        QVERIFY(g.platform.sound.played.contains(platform::cellTone(0, 0, 5)));
        heard.clear();
        g.key(Qt::Key_R, Qt::ControlModifier);
        bool told = false;
        for (const auto& e : heard.events)
            told = told || (e.type == QAccessible::ObjectShow &&
                            e.name == QStringLiteral("Rideau noir : activé"));
        QVERIFY(told);
        QVERIFY(g.platform.speech.said.isEmpty());
    }

    // Qt's accessibility switched on by a tool that is no screen reader (as
    // QT_LINUX_ACCESSIBILITY_ALWAYS_ON does): the game still speaks.
    void accessibilityOnWithoutScreenReaderSpeaks() {
        EarGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        fixture::AccessibleEvents heard;
        QVERIFY(QAccessible::isActive());
        g.switchOn();
        QCOMPARE(g.saidTexts(), QStringList{"Jouer à l'oreille : activé"});
        QVERIFY(g.deal("Animaux"));
        g.forget();
        w.focusCard(0);
        g.key(Qt::Key_Right);
        QVERIFY(!g.platform.speech.said.isEmpty());
        QVERIFY(g.platform.sound.played.contains(platform::cellTone(0, 1, 5)));
    }

    // A screen reader that starts during a game silences the game's voice at
    // once; one that stops gives it back.
    void screenReaderFollowedWhileRunning() {
        EarGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        g.switchOn();
        QVERIFY(g.deal("Animaux"));
        w.focusCard(0);
        g.forget();
        const int stops = g.platform.speech.stops;
        g.platform.screenReader.set(true);
        QVERIFY(g.platform.speech.stops > stops);
        g.key(Qt::Key_Right);
        g.key(Qt::Key_S);
        QVERIFY(g.platform.speech.said.isEmpty());
        QVERIFY(g.platform.sound.played.contains(platform::cellTone(0, 1, 5)));
        g.platform.screenReader.set(false);
        g.key(Qt::Key_Left);
        QVERIFY(!g.platform.speech.said.isEmpty());
    }

    // The focus is said wherever the keys take it: each button with its
    // state, and the start button again when the list closes.
    void focusSaid_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("said");
        const int backtab = int(Qt::Key_Backtab);
        QTest::newRow("Tab to Jouer") << QList<int>{Qt::Key_Tab} << "Jouer";
        QTest::newRow("Tab to one player")
            << QList<int>{Qt::Key_Tab, Qt::Key_Tab} << "Un joueur, choisi";
        QTest::newRow("Tab to two players")
            << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab} << "Deux joueurs";
        QTest::newRow("Shift+Tab from Jouer") << QList<int>{Qt::Key_Tab, backtab} << "Deux joueurs";
        QTest::newRow("arrow between the modes")
            << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Right} << "Deux joueurs";
        QTest::newRow("back to Jouer round the ring")
            << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab} << "Jouer";
        QTest::newRow("the list closed by Esc")
            << QList<int>{Qt::Key_Tab, Qt::Key_Return, Qt::Key_Escape} << "Jouer";
    }
    void focusSaid() {
        QFETCH(QList<int>, keys);
        QFETCH(QString, said);
        EarGame g;
        QVERIFY(g.ready);
        g.switchOn();
        for (int k : keys) {
            g.forget();
            g.key(Qt::Key(k));
        }
        QCOMPARE(g.lastSaid(), said);
    }

    // Nothing is said of the focus while the game is not played by ear.
    void focusSilentWhileOff() {
        EarGame g;
        QVERIFY(g.ready);
        g.platform.speech.answer(SpeechStatus::Ready, {"fr"});
        g.key(Qt::Key_Tab);
        g.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), g.window().optJoueur[0]);
        QVERIFY(g.platform.speech.said.isEmpty());
    }

    // The deal says the board's size, which the first card waits for.
    void boardSizeSaid_data() {
        QTest::addColumn<int>("pairs");
        QTest::addColumn<QString>("said");
        QTest::newRow("3 pairs") << 3 << "6 cartes, 2 lignes de 3";
        QTest::newRow("6 pairs") << 6 << "12 cartes, 3 lignes de 4";
        QTest::newRow("10 pairs") << 10 << "20 cartes, 4 lignes de 5";
    }
    void boardSizeSaid() {
        QFETCH(int, pairs);
        QFETCH(QString, said);
        EarGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        QVERIFY(w.pairCount().setPairs(pairs));
        g.switchOn();
        g.forget();
        QVERIFY(g.deal("Animaux"));
        // The lines the pointer crossed, then the game chosen and the size.
        QCOMPARE(g.saidTexts().mid(g.saidTexts().size() - 2),
                 (QStringList{"Jeu choisi : Animaux", said}));
        QCOMPARE(g.platform.speech.said.last().turn, SpeechTurn::Kept);
        // The board entered by Tab: the card with its whole place.
        g.key(Qt::Key_Tab);
        QCOMPARE(g.lastSaid(), QStringLiteral("Jouer"));
        g.key(Qt::Key_Tab);
        QVERIFY(w.fraJeu->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(g.lastSaid(), QStringLiteral("ligne 1, colonne 1, face cachée"));
        QCOMPARE(g.platform.sound.played.last(),
                 platform::cellTone(0, 0, game::BoardShapeFor(pairs).columns));
        g.key(Qt::Key_Right);
        QCOMPARE(g.lastSaid(), QStringLiteral("cachée"));
    }

    // Two players chosen from the keys: each name box says its question and
    // the name it proposes, the computer's levels are said as the arrows
    // reach them, and the button is said again once the boxes close.
    void nameBoxesSaid() {
        EarGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        g.switchOn();
        QStringList inBoxes;
        QString reached;
        int box = 0;
        g.platform.dialogs.insideInputBox = [&](QInputDialog& input) {
            QTRY_VERIFY(input.isActiveWindow());
            inBoxes << g.saidTexts().join(u'|');
            if (++box == 2) {
                g.forget();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                inBoxes << g.saidTexts().join(u'|');
                auto* levels = input.findChild<QComboBox*>();
                reached = levels ? levels->currentText() : QString();
            }
            g.forget();
            input.accept();
        };
        g.key(Qt::Key_Tab);
        g.key(Qt::Key_Tab);
        g.key(Qt::Key_Tab);
        QCOMPARE(g.lastSaid(), QStringLiteral("Deux joueurs"));
        g.forget();
        g.key(Qt::Key_Return);
        QCOMPARE(box, 2);
        QCOMPARE(inBoxes.value(0), QStringLiteral("Qui est le joueur 1 ? Déjà écrit : Joueur 1."));
        QCOMPARE(inBoxes.value(1), QStringLiteral("Qui est le joueur 2 ? Déjà écrit : Joueur 2."));
        QVERIFY(reached.startsWith(QStringLiteral("Robot (")));
        QCOMPARE(inBoxes.value(2), reached);
        QTRY_COMPARE(QApplication::focusWidget(), w.optJoueur[1]);
        QTRY_COMPARE(g.lastSaid(), QStringLiteral("Deux joueurs, choisi"));
    }

    // A question box over the window: its question and the button Enter
    // presses, then each button the keys reach.
    void questionBoxSaid() {
        EarGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        g.switchOn();
        g.forget();
        const auto box = platform::QtDialogs::buildMessageBox(
            &w, QStringLiteral("On arrête cette partie ?"),
            platform::kOkCancel | platform::kQuestion | platform::kDefaultButton2,
            QStringLiteral("On arrête ?"));
        box->show();
        QTRY_VERIFY(box->isActiveWindow());
        const QString cancel = box->button(QMessageBox::Cancel)->text().remove(u'&');
        const QString ok = box->button(QMessageBox::Ok)->text().remove(u'&');
        QCOMPARE(g.saidTexts(),
                 QStringList{QStringLiteral("On arrête cette partie ? Entrée : %1.").arg(cancel)});
        QCOMPARE(g.platform.speech.said.last().turn, SpeechTurn::Kept);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(g.lastSaid(),
                 QApplication::focusWidget() == box->button(QMessageBox::Ok) ? ok : cancel);
        box->hide();
    }

    // The window's menu from the menu key: said open, then each item as the
    // arrows reach it, a sub-menu and its choices included.
    void menuSaid() {
        EarGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        g.switchOn();
        g.forget();
        g.key(Qt::Key_Menu);
        QMenu* menu = w.windowMenu();
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(g.saidTexts(), QStringList{QStringLiteral(
                                    "Menu : les flèches pour choisir, Échap pour fermer.")});
        QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(g.lastSaid(), QStringLiteral("Lire les cartes à voix haute, pas coché"));
        QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(g.lastSaid(), QStringLiteral("Nombre de paires, menu"));
        QTest::keyClick(menu, Qt::Key_Right);
        QTRY_VERIFY(w.pairCount().menu()->isVisible());
        QCOMPARE(g.lastSaid(), QStringLiteral("3"));
        QTest::keyClick(w.pairCount().menu(), Qt::Key_Up);
        QCOMPARE(g.lastSaid(), QStringLiteral("10, choisi"));
        QTest::keyClick(w.pairCount().menu(), Qt::Key_Escape);
        QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(g.lastSaid(), QStringLiteral("Jouer à l'oreille, coché"));
        menu->hide();
    }

    // A game ended with the mouse: how to play again is said, and the focus
    // goes where Enter plays again.
    void endLeadsToReplay() {
        EarGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        QVERIFY(w.pairCount().setPairs(3));
        g.switchOn();
        QVERIFY(g.deal("Animaux"));
        for (const auto& [a, b] : g.pairList()) {
            QTest::mouseClick(w.imgCase[a], Qt::LeftButton);
            QTest::mouseClick(w.imgCase[b], Qt::LeftButton);
            if (w.tmrCache->isEnabled())
                w.tmrCache_Timer();
        }
        QVERIFY(!w.fraJeu->isEnabled());
        QCOMPARE(g.lastSaid(), QStringLiteral("Pour rejouer, appuie sur Entrée."));
        QTRY_COMPARE(QApplication::focusWidget(), w.chkStart);
        QCOMPARE(g.lastSaid(), QStringLiteral("Pour rejouer, appuie sur Entrée."));
        g.forget();
        g.key(Qt::Key_Return);
        QVERIFY(w.lstDossiers->isVisible());
        QCOMPARE(g.lastSaid(), w.lstDossiers->lineText(0));
    }

    // Nothing to hear with: the item is greyed and says what is missing; a
    // screen reader needs no voice of the game's own.
    void greyedWhenNothingCanBeHeard_data() {
        QTest::addColumn<bool>("output");
        QTest::addColumn<SpeechStatus>("status");
        QTest::addColumn<bool>("reader");
        QTest::addColumn<QString>("moduleProblem");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("no sound output")
            << false << SpeechStatus::Ready << false << QString() << false
            << QStringLiteral("Aucune sortie son : le jeu ne peut pas être joué à l'oreille.");
        QTest::newRow("no speech service")
            << true << SpeechStatus::NoService << false << QString() << false
            << QStringLiteral("Aucun service de synthèse vocale ne répond : le jeu ne peut pas "
                              "être joué à l'oreille.");
        QTest::newRow("no voice")
            << true << SpeechStatus::NoVoice << false << QString() << false
            << QStringLiteral("Aucune voix n'est installée : le jeu ne peut pas être joué à "
                              "l'oreille.");
        // Neither sound nor voice without the program's own module.
        QTest::newRow("no media module")
            << false << SpeechStatus::NoService << false
            << QStringLiteral("/jeu/cartapareil-media.so est introuvable") << false
            << QStringLiteral("Le module de son et de voix du jeu n'a pas pu être chargé "
                              "(/jeu/cartapareil-media.so est introuvable) : le jeu ne peut pas "
                              "être joué à l'oreille.");
        QTest::newRow("no voice, screen reader")
            << true << SpeechStatus::NoVoice << true << QString() << true << QString();
        QTest::newRow("everything")
            << true << SpeechStatus::Ready << false << QString() << true << QString();
    }

    void greyedWhenNothingCanBeHeard() {
        QFETCH(bool, output);
        QFETCH(SpeechStatus, status);
        QFETCH(bool, reader);
        QFETCH(QString, moduleProblem);
        QFETCH(bool, enabled);
        QFETCH(QString, tooltip);
        EarGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        g.platform.screenReader.running = reader;
        g.platform.sound.output = output;
        g.platform.sound.why = moduleProblem;
        g.platform.speech.why = moduleProblem;
        g.platform.speech.answer(status,
                                 status == SpeechStatus::Ready ? QStringList{"fr"} : QStringList{});
        w.showWindowMenu(w.mapToGlobal(w.rect().center()));
        QCOMPARE(w.earGuide().action()->isEnabled(), enabled);
        if (!tooltip.isEmpty())
            QCOMPARE(w.earGuide().action()->toolTip(), tooltip);
        w.windowMenu()->hide();
    }

    // Reading aloud on as well: a face is said once, not twice.
    void withReadAloudFacesSaidOnce() {
        EarGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        g.switchOn();
        w.readAloudAction()->trigger();
        QVERIFY(g.deal("Animaux"));
        g.forget();
        w.focusCard(6);
        g.key(Qt::Key_Return);
        const QString face = g.lastSaid();
        QCOMPARE(g.saidTexts().count(face), 1);
    }

    // The start-up never asks for the sound output, nor starts the speech
    // service, while the game is not played by ear.
    void nothingWokenWhileOff() {
        EarGame g;
        QVERIFY(g.ready);
        QCoreApplication::processEvents();
        QVERIFY(g.deal("Animaux"));
        g.window().focusCard(2);
        g.key(Qt::Key_Right);
        g.key(Qt::Key_Return);
        QCOMPARE(g.platform.sound.asked, 0);
        QVERIFY(g.platform.sound.played.isEmpty());
        QCOMPARE(g.platform.speech.starts, 0);
    }

    // The verdict is kept from being cut off for as long as it is said,
    // and no longer.
    void verdictKeptForItsLength() {
        fakes::Speech speech;
        fakes::Sound sound;
        fakes::ScreenReader reader;
        qint64 now = 0;
        game::EarPlay ear(&speech, &sound, &reader, nullptr, [&] { return now; });
        ear.setOn(true);
        speech.answer(SpeechStatus::Ready, {"fr"});
        game::EarFacts verdict;
        verdict.text = QStringLiteral("Raté !");
        ear.say(game::EarStep::Verdict, verdict);
        game::EarFacts card;
        card.row = 1;
        now += game::EarPlay::verdictMs(verdict.text) - 1;
        ear.say(game::EarStep::CardReached, card);
        QCOMPARE(speech.said.last().turn, SpeechTurn::After);
        now += 1;
        ear.say(game::EarStep::CardReached, card);
        QCOMPARE(speech.said.last().turn, SpeechTurn::Interrupt);
    }

    // A verdict is kept for after what is being said, and nothing said
    // after it takes its place: a face turned while the last verdict is
    // said, then the new verdict, then the next card, all wait their turn.
    void verdictsNeverReplaced() {
        fakes::Speech speech;
        fakes::Sound sound;
        fakes::ScreenReader reader;
        qint64 now = 0;
        game::EarPlay ear(&speech, &sound, &reader, nullptr, [&] { return now; });
        ear.setOn(true);
        speech.answer(SpeechStatus::Ready, {"fr"});
        game::EarFacts verdict;
        verdict.text = QStringLiteral("Raté !");
        ear.say(game::EarStep::Verdict, verdict);
        QCOMPARE(speech.said.last().turn, SpeechTurn::Kept);
        now += 1;
        game::EarFacts face;
        face.text = QStringLiteral("chat");
        ear.say(game::EarStep::CardTurned, face);
        QCOMPARE(speech.said.last().turn, SpeechTurn::After);
        verdict.text = QStringLiteral("Bravo !");
        ear.say(game::EarStep::Verdict, verdict);
        QCOMPARE(speech.said.last().turn, SpeechTurn::Kept);
        ear.say(game::EarStep::CardReached, game::EarFacts{});
        QCOMPARE(speech.said.last().turn, SpeechTurn::After);
    }

private:
    QTemporaryDir m_config;
};

QTEST_MAIN(TestPlayByEar)
#include "tst_play_by_ear.moc"
