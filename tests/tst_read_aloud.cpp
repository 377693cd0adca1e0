// Cards read aloud in the main window, with a scripted speech service: what a
// turned card and the end of a game say and in which language, the switch in
// the window's context menu, its shortcut, and where the choice is kept.

#include "GameFixture.h"
#include "game/CardReader.h"
#include "platform/Timer.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using fixture::Game;
using platform::SpeechStatus;
using platform::SpeechTurn;

namespace {

const QString kSoloWin = QStringLiteral("Bravo ! Tu as trouvé toutes les paires !");

// A program directory with a settings file of these lines (Latin-1 text is
// the file's Windows-1252 bytes), and a picture deck.
struct SpeakingGame : Game {
    bool writeIni(const QByteArray& text) {
        return fixture::writeBytes(programDir() + "/Cartapareil.ini", text);
    }

    // Reading switched on as the player does it, and the service answering.
    void switchOn(const QStringList& voices = {"en", "fr"}) {
        window().readAloudAction()->trigger();
        platform.speech.answer(SpeechStatus::Ready, voices);
    }

    // What the card shows, as a screen reader names it.
    QString shownName(int cell) {
        QString name =
            window().imgCase[std::size_t(cell)]->spokenName().section(QStringLiteral(" : "), 1);
        name.remove(QStringLiteral(", paire trouvée"));
        return name;
    }

    const QList<fakes::Speech::Said>& said() { return platform.speech.said; }
};

const QByteArray kAnimals =
    "[Th\xe8mes]\r\n"
    "Animaux=Arial;;20;0,0,0/255,0,0;chat,chien,cheval,vache,cochon,mouton,poule,canard,lapin,"
    "souris;cat,dog,horse,cow,pig,sheep,hen,duck,rabbit,mouse\r\n"
    "Nombres=Arial;;40;0,0,0/0,0,0;[1-12];\r\n"
    "[Langues]\r\n"
    "Animaux=fr,en\r\n";

const QStringList kFrenchAnimals{"chat",   "chien", "cheval", "vache", "cochon",
                                 "mouton", "poule", "canard", "lapin", "souris"};
const QStringList kEnglishAnimals{"cat",   "dog", "horse", "cow",    "pig",
                                  "sheep", "hen", "duck",  "rabbit", "mouse"};

} // namespace

class TestReadAloud : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        platform::Timer::setManualMode(true);
        QVERIFY(m_config.isValid());
        // The player's preferences go to a folder of the test's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    }

    void init() {
        QDir(m_config.path()).removeRecursively();
        QDir().mkpath(m_config.path());
    }

    // Each card of a pair speaks its own face in its own list's language: the
    // word of list 1 in French, its partner of list 2 in English.
    void partnersSpeakInTheirListsLanguages() {
        SpeakingGame g;
        QVERIFY(g.writeIni(kAnimals));
        g.load();
        g.switchOn();
        QVERIFY(g.deal("Animaux"));
        const auto [first, second] = g.pairList().at(3);
        g.click(first);
        g.click(second);
        QCOMPARE(g.said().size(), 2);
        QCOMPARE(g.said()[0].text, g.shownName(first));
        QCOMPARE(g.said()[1].text, g.shownName(second));
        for (const auto& said : g.said()) {
            QCOMPARE(said.turn, SpeechTurn::Interrupt);
            const bool french = kFrenchAnimals.contains(said.text);
            QVERIFY2(french || kEnglishAnimals.contains(said.text), qPrintable(said.text));
            QCOMPARE(said.language, french ? QStringLiteral("fr") : QStringLiteral("en"));
        }
        // One word and its own translation.
        const QString frenchWord =
            kFrenchAnimals.contains(g.said()[0].text) ? g.said()[0].text : g.said()[1].text;
        const QString englishWord =
            frenchWord == g.said()[0].text ? g.said()[1].text : g.said()[0].text;
        QCOMPARE(kEnglishAnimals.indexOf(englishWord), kFrenchAnimals.indexOf(frenchWord));
    }

    // A theme without a line in "Langues", and a picture deck, speak French:
    // a range element as shown, a picture by its name.
    void otherDecksSpeakFrench_data() {
        QTest::addColumn<QString>("deck");
        QTest::addColumn<QStringList>("faces");
        QTest::newRow("range theme")
            << QStringLiteral("Nombres")
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
        QTest::newRow("pictures") << QStringLiteral("Animaux en images")
                                  << QStringList{"chat",   "chien", "cheval", "vache", "cochon",
                                                 "mouton", "poule", "canard", "lapin", "souris"};
    }

    void otherDecksSpeakFrench() {
        QFETCH(QString, deck);
        QFETCH(QStringList, faces);
        SpeakingGame g;
        QVERIFY(g.writeIni(kAnimals));
        QStringList files;
        for (const QString& animal : kFrenchAnimals)
            files << animal +
                         (animal == "chat" ? QStringLiteral("_1.bmp") : QStringLiteral(".bmp"));
        files << QStringLiteral("chat_2.bmp");
        QVERIFY(g.addFolder(QStringLiteral("Animaux en images"), files));
        g.load();
        g.switchOn();
        QVERIFY(g.deal(deck));
        for (int cell : {0, 7, 19}) {
            g.click(cell);
            QCOMPARE(g.said().last().text, g.shownName(cell));
            QVERIFY2(faces.contains(g.said().last().text), qPrintable(g.said().last().text));
            QCOMPARE(g.said().last().language, QStringLiteral("fr"));
            if (g.window().tmrCache->isEnabled())
                g.window().tmrCache_Timer();
        }
        QCOMPARE(g.said().size(), 3);
    }

    // Every card speaks as it is turned; the commentary after an attempt
    // never does; the final message follows the last card without cutting it.
    void wholeGameSpeaksCardsThenTheFinalMessage() {
        SpeakingGame g;
        QVERIFY(g.writeIni(kAnimals));
        auto& w = g.load();
        g.switchOn();
        QVERIFY(g.deal("Animaux"));
        const auto [a, b] = g.missPair();
        g.click(a);
        g.click(b);
        QVERIFY(!w.lblMessage->text().isEmpty());
        w.tmrCache_Timer();
        const auto pairs = g.pairList();
        for (int k = 0; k < 10; ++k) {
            g.click(pairs[k].first);
            g.click(pairs[k].second);
            if (k < 9)
                w.tmrCache_Timer();
        }
        QCOMPARE(w.lblMessage->text(), kSoloWin);
        QCOMPARE(g.said().size(), 2 + 20 + 1);
        const auto& last = g.said().last();
        QCOMPARE(last.text, kSoloWin);
        QCOMPARE(last.language, QStringLiteral("fr"));
        QCOMPARE(last.turn, SpeechTurn::After);
        QCOMPARE(g.said()[g.said().size() - 2].text, g.shownName(pairs[9].second));
    }

    // Off, as it is until chosen: nothing is said and the service is not
    // even started, whatever the game does.
    void nothingSpokenWhileOff() {
        SpeakingGame g;
        QVERIFY(g.writeIni(kAnimals));
        auto& w = g.load();
        QVERIFY(!w.readAloudAction()->isChecked());
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCoreApplication::processEvents();
        QVERIFY(g.deal("Animaux"));
        const auto [a, b] = g.missPair();
        g.click(a);
        g.click(b);
        QCOMPARE(g.platform.speech.starts, 0);
        // Switched on and off again mid-game: silent once more.
        g.switchOn();
        w.readAloudAction()->trigger();
        QVERIFY(!w.readAloudAction()->isChecked());
        QCOMPARE(g.platform.speech.stops, 1);
        w.tmrCache_Timer();
        g.click(a);
        QVERIFY(g.said().isEmpty());
    }

    // Without a service or a voice the switch is greyed and says why; the
    // game plays on silently. A language without a voice stays silent too.
    void noVoiceMeansSilentPlay_data() {
        QTest::addColumn<SpeechStatus>("status");
        QTest::addColumn<QStringList>("voices");
        QTest::addColumn<QString>("moduleProblem");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("no service")
            << SpeechStatus::NoService << QStringList() << QString() << false
            << QStringLiteral("Aucun service de synthèse vocale ne "
                              "répond : les cartes ne peuvent pas être "
                              "lues.");
        QTest::newRow("no voice") << SpeechStatus::NoVoice << QStringList() << QString() << false
                                  << QStringLiteral("Aucune voix n'est installée : les cartes ne "
                                                    "peuvent pas être lues.");
        QTest::newRow("no media module")
            << SpeechStatus::NoService << QStringList()
            << QStringLiteral("/jeu/cartapareil-media.so : Cannot load library") << false
            << QStringLiteral("Le module de son et de voix du jeu n'a pas pu être chargé "
                              "(/jeu/cartapareil-media.so : Cannot load library) : les cartes ne "
                              "peuvent pas être lues.");
        // An item with nothing to explain shows its own name, as Qt gives it.
        QTest::newRow("French only") << SpeechStatus::Ready << QStringList{"fr"} << QString()
                                     << true << QStringLiteral("Lire les cartes à voix haute");
    }

    void noVoiceMeansSilentPlay() {
        QFETCH(SpeechStatus, status);
        QFETCH(QStringList, voices);
        QFETCH(QString, moduleProblem);
        QFETCH(bool, enabled);
        QFETCH(QString, tooltip);
        SpeakingGame g;
        QVERIFY(g.writeIni(kAnimals));
        auto& w = g.load();
        g.platform.speech.why = moduleProblem;
        w.readAloudAction()->trigger();
        g.platform.speech.answer(status, voices);
        QCOMPARE(w.readAloudAction()->isEnabled(), enabled);
        QCOMPARE(w.readAloudAction()->toolTip(), tooltip);
        QVERIFY(g.deal("Animaux"));
        for (int cell = 0; cell < 20; ++cell) {
            if (g.window().tmrCache->isEnabled())
                g.window().tmrCache_Timer();
            g.click(cell);
        }
        for (const auto& said : g.said()) {
            QCOMPARE(said.language, QStringLiteral("fr"));
            QVERIFY2(kFrenchAnimals.contains(said.text), qPrintable(said.text));
        }
        QCOMPARE(g.said().size(), enabled ? 10 : 0);
    }

    // The switch is in the window's context menu: a right click on the board
    // or on the window, the menu key, or Shift+F10; its shortcut shows beside it.
    void contextMenuOpens_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("right click on a card") << QStringLiteral("card");
        QTest::newRow("right click on the window") << QStringLiteral("window");
        QTest::newRow("menu key") << QStringLiteral("menu");
        QTest::newRow("Shift+F10") << QStringLiteral("shiftF10");
    }

    void contextMenuOpens() {
        QFETCH(QString, how);
        SpeakingGame g;
        QVERIFY(g.writeIni(kAnimals));
        auto& w = g.load();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        if (how == "card" || how == "window") {
            QWidget* target = how == "card" ? static_cast<QWidget*>(w.imgCase[6]) : &w;
            const QPoint at = target->rect().center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
            QApplication::sendEvent(target, &event);
        } else if (how == "menu") {
            g.pressKey(Qt::Key_Menu);
        } else {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w,
                            Qt::Key_F10, Qt::ShiftModifier);
        }
        QMenu* menu = w.windowMenu();
        QVERIFY(menu);
        QVERIFY(menu->isVisible());
        // Reading aloud comes first, the sub-menu of the pair counts beside
        // it; the other ways of playing follow.
        QVERIFY(menu->actions().size() >= 2);
        QCOMPARE(menu->actions().at(1)->menu(), w.pairCount().menu());
        QAction* item = menu->actions().first();
        QCOMPARE(item->text(), QStringLiteral("Lire les cartes à voix haute"));
        QVERIFY(item->isCheckable());
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
        // Opening the menu asks the service whether it can speak.
        QCOMPARE(g.platform.speech.starts, 1);
        menu->hide();
    }

    // The shortcut switches reading on and off, and the choice is kept in the
    // player's preferences, never in the game's settings file: a new start
    // finds it on, and starts the service once the window is painted.
    void switchRememberedAcrossARestart() {
        SpeakingGame g;
        QVERIFY(g.writeIni(kAnimals));
        auto& w = g.load();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(w.readAloudAction()->isChecked());
        QCOMPARE(g.platform.speech.starts, 1);
        g.unload();

        const QString kept = m_config.path() + QStringLiteral("/Cartapareil/Cartapareil.conf");
        QVERIFY2(QFile::exists(kept), qPrintable(kept));
        QFile ini(g.programDir() + "/Cartapareil.ini");
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QCOMPARE(ini.readAll(), kAnimals);

        g.platform.speech.starts = 0;
        auto& again = g.load();
        QVERIFY(again.readAloudAction()->isChecked());
        QVERIFY(QTest::qWaitFor([&] { return g.platform.speech.starts > 0; }, 5000));
        QApplication::setActiveWindow(&again);
        QVERIFY(QTest::qWaitForWindowActive(&again));
        QTest::keyClick(&again, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(!again.readAloudAction()->isChecked());
        g.unload();
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                           QStringLiteral("Cartapareil"), QStringLiteral("Cartapareil"));
        QCOMPARE(settings.value(QStringLiteral("LireLesCartesAVoixHaute")).toBool(), false);
    }

    // A preference that cannot be written is told, and reading stays as chosen
    // for the rest of the game.
    void unwritablePreferencesAreTold() {
        SpeakingGame g;
        QVERIFY(g.writeIni(kAnimals));
        // A folder that cannot be made, whoever runs the test: its parent is a file.
        const QString blocker = m_config.path() + QStringLiteral("/fichier");
        QVERIFY(fixture::writeBytes(blocker, "x"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocker + "/config");
        auto& w = g.load();
        w.readAloudAction()->trigger();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
        QVERIFY(w.readAloudAction()->isChecked());
        QCOMPARE(g.platform.dialogs.messages.size(), 1);
        QVERIFY(g.platform.dialogs.messages[0].text.contains(QStringLiteral("pas pu être retenu")));
    }

    // The reader on its own, without the window: what a card turned says and
    // in which language, handed to the speech service.
    void readerDecidesWhatIsSaid_data() {
        QTest::addColumn<QString>("language"); // the card's, as the deal set it
        QTest::addColumn<bool>("themeCard");
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("saidIn"); // none: nothing said
        QTest::newRow("picture: French") << "" << false << "chat"
                                         << "fr";
        QTest::newRow("word card of an English deck") << "en" << false << "cat"
                                                      << "en";
        QTest::newRow("theme card in English") << "en" << true << "cat"
                                               << "en";
        QTest::newRow("theme card without a language") << "" << true << "chat"
                                                       << "fr";
        QTest::newRow("no voice for its language") << "de" << true << "Katze"
                                                   << "";
        QTest::newRow("face without a name") << "fr" << true << ""
                                             << "";
    }
    void readerDecidesWhatIsSaid() {
        QFETCH(QString, language);
        QFETCH(bool, themeCard);
        QFETCH(QString, face);
        QFETCH(QString, saidIn);
        fakes::Platform fake;
        QWidget window;
        game::CardReader reader(&fake.speech, fake.dialogs, &window);
        reader.action()->setChecked(true);
        fake.speech.answer(SpeechStatus::Ready, {"en", "fr"});
        reader.setCardLanguage(7, language);
        reader.cardTurned(7, face, themeCard);
        if (saidIn.isEmpty()) {
            QVERIFY(fake.speech.said.isEmpty());
            return;
        }
        QCOMPARE(fake.speech.said.size(), 1);
        QCOMPARE(fake.speech.said[0].text, face);
        QCOMPARE(fake.speech.said[0].language, saidIn);
        QCOMPARE(fake.speech.said[0].turn, SpeechTurn::Interrupt);
        // The final message waits for the card's name, in French.
        reader.gameEnded(kSoloWin);
        QCOMPARE(fake.speech.said.size(), 2);
        QCOMPARE(fake.speech.said[1].language, QString("fr"));
        QCOMPARE(fake.speech.said[1].turn, SpeechTurn::After);
        // Switched off, nothing more is said.
        reader.action()->setChecked(false);
        reader.cardTurned(7, face, themeCard);
        QCOMPARE(fake.speech.said.size(), 2);
    }

private:
    QTemporaryDir m_config;
};

QTEST_MAIN(TestReadAloud)
#include "tst_read_aloud.moc"
