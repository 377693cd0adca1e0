// A picture paired with its written word in the main window: the deck's menu
// in the game list, the settings kept in the deck's folder, a whole game of
// pictures and words, and what is read aloud and named.
#include "GameFixture.h"
#include "decks/DeckSettings.h"
#include "platform/Timer.h"
#include "support/Files.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSettings>
#include <QTest>

using fixture::Game;

namespace {

const QString kDeck = QStringLiteral("Objets");
const QStringList kFiles{"chat.bmp",  "lune.bmp",         "pomme.bmp", "vélo.bmp",   "maison.bmp",
                         "arbre.bmp", "ballon_rouge.bmp", "fleur.bmp", "soleil.bmp", "bateau.bmp"};
const QStringList kWords{"chat",  "lune",         "pomme", "vélo",   "maison",
                         "arbre", "ballon rouge", "fleur", "soleil", "bateau"};
const QByteArray kTheme = "[Th\xe8mes]\r\nNombres=Arial;;40;0,0,0/0,0,0;[1-12];\r\n";

struct WordGame : Game {
    bool ready = false;
    explicit WordGame(const QByteArray& deckSettings = "[Jeu]\r\nImagesEtMots=1\r\n") {
        ready = addFolder(kDeck, kFiles) &&
                fixture::writeBytes(programDir() + "/Cartapareil.ini", kTheme);
        if (ready && !deckSettings.isNull())
            ready =
                fixture::writeBytes(deckFolder() + "/" + decks::kDeckSettingsFile, deckSettings);
        if (!ready)
            return;
        load();
        window().activateWindow();
        ready = QTest::qWaitForWindowActive(&window());
    }

    QString deckFolder() const { return programDir() + "/" + kDeck; }

    // A right click on a line of the open list.
    void rightClickLine(const QString& entry) {
        openList();
        const QPoint at = linePoint(lineOf(entry));
        QWidget* viewport = window().lstDossiers->viewport();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
    }

    QAction* menuItem(const QString& text) const {
        QMenu* menu = window_const().deckMenu().menu();
        if (!menu)
            return nullptr;
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    game::frmMemory& window_const() const { return const_cast<WordGame*>(this)->window(); }

    // Whether a cell's face is its file's own picture.
    bool showsPicture(int cell) {
        const QString file = window().imgCase[cell]->tag;
        return fixture::sameColour(fixture::colourOf(window().state().aFaces[cell]),
                                   colourOfFile(kDeck, file));
    }

    QString shownName(int cell) {
        return window()
            .imgCase[cell]
            ->spokenName()
            .section(QStringLiteral(" : "), 1)
            .remove(QStringLiteral(", paire trouvée"));
    }
};

} // namespace

class TestGameWords : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        platform::Timer::setManualMode(true);
        QVERIFY(m_config.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
    }

    void init() {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Cartapareil"),
                  QStringLiteral("Cartapareil"))
            .clear();
    }

    // Four pairs of a picture and its word: each pair one picture and one word
    // card, both named by the word, and the game ends with "Bravo".
    void wholeGameOfWords() {
        WordGame g;
        QVERIFY(g.ready);
        auto& w = g.window();
        QVERIFY(w.pairCount().setPairs(4));
        QVERIFY(g.deal(kDeck));
        const auto pairs = g.pairList();
        QCOMPARE(pairs.size(), 4);
        for (const auto& [a, b] : pairs) {
            QVERIFY(g.showsPicture(a) != g.showsPicture(b));
            const int word = g.showsPicture(a) ? b : a;
            // The word card is the light face of word cards, not a picture.
            const QImage face = w.state().aFaces[word].toImage();
            QVERIFY(face.pixelColor(10, 10).lightness() > 235);
            if (w.tmrCache->isEnabled())
                w.tmrCache_Timer();
            g.click(a);
            g.click(b);
            const QString expected = kWords[kFiles.indexOf(w.imgCase[a]->tag)];
            QCOMPARE(g.shownName(a), expected);
            QCOMPARE(g.shownName(b), expected);
        }
        QCOMPARE(w.lblMessage->text(), QStringLiteral("Bravo ! Tu as trouvé toutes les paires !"));
        QVERIFY(!w.fraJeu->isEnabled());
    }

    // Without the file, pictures pair with themselves as before.
    void noFileNoWords() {
        WordGame g{QByteArray()};
        QVERIFY(g.ready);
        QVERIFY(g.deal(kDeck));
        for (const auto& [a, b] : g.pairList()) {
            QVERIFY(g.showsPicture(a));
            QVERIFY(g.showsPicture(b));
        }
    }

    // With reading aloud on, both cards are read in the deck's language.
    void readInTheDecksLanguage() {
        WordGame g{"[Jeu]\r\nImagesEtMots=1\r\nLangueDesMots=en\r\n"};
        QVERIFY(g.ready);
        auto& w = g.window();
        w.readAloudAction()->trigger();
        g.platform.speech.answer(platform::SpeechStatus::Ready, {"en", "fr"});
        QVERIFY(w.pairCount().setPairs(3));
        QVERIFY(g.deal(kDeck));
        const auto [a, b] = g.pairList().first();
        g.click(a);
        g.click(b);
        const auto& said = g.platform.speech.said;
        QVERIFY(said.size() >= 2);
        const QString word = kWords[kFiles.indexOf(w.imgCase[a]->tag)];
        QCOMPARE(said[0].text, word);
        QCOMPARE(said[0].language, QStringLiteral("en"));
        QCOMPARE(said[1].text, word);
        QCOMPARE(said[1].language, QStringLiteral("en"));
    }

    // The menu of a picture deck's line: the switch as the file has it, and the
    // languages with a voice; changing them writes the deck's file.
    void deckMenuWritesTheFile() {
        WordGame g{QByteArray()};
        QVERIFY(g.ready);
        auto& w = g.window();
        g.platform.speech.answer(platform::SpeechStatus::Ready, {"en", "fr", "de"});
        g.rightClickLine(kDeck);
        QVERIFY(w.deckMenu().menu());
        QVERIFY(w.deckMenu().menu()->isVisible());
        QAction* words = g.menuItem(QStringLiteral("Images et mots"));
        QVERIFY(words);
        QVERIFY(words->isCheckable());
        QVERIFY(!words->isChecked());
        QAction* languageItem = g.menuItem(QStringLiteral("Langue des mots"));
        QVERIFY(languageItem && languageItem->menu());
        QStringList languages;
        for (QAction* action : languageItem->menu()->actions()) {
            languages << action->text();
            QCOMPARE(action->isChecked(), action->text() == QStringLiteral("Français"));
        }
        QCOMPARE(languages, (QStringList{"Français", "Allemand", "Anglais"}));

        words->trigger();
        const QString path = g.deckFolder() + "/" + decks::kDeckSettingsFile;
        QCOMPARE(readBytes(path), QByteArray("[Jeu]\r\nImagesEtMots=1\r\nLangueDesMots=fr\r\n"));
        languageItem->menu()->actions().at(2)->trigger();
        QCOMPARE(readBytes(path), QByteArray("[Jeu]\r\nImagesEtMots=1\r\nLangueDesMots=en\r\n"));
        QVERIFY(g.platform.dialogs.messages.isEmpty());
        w.deckMenu().menu()->hide();
        // The list stays open on the line, and the game deals words.
        QVERIFY(w.lstDossiers->isVisible());
        QVERIFY(w.deckMenu().settings(g.deckFolder()).picturesAndWords);
    }

    // Nothing of this for a text theme or the random entry.
    void noMenuForOtherLines_data() {
        QTest::addColumn<QString>("entry");
        QTest::newRow("theme") << "Nombres";
        QTest::newRow("random") << "(Au hasard)";
    }
    void noMenuForOtherLines() {
        QFETCH(QString, entry);
        WordGame g{QByteArray()};
        QVERIFY(g.ready);
        auto& w = g.window();
        QVERIFY(g.lineOf(entry) >= 0);
        QVERIFY(!w.deckMenu().show(g.lineOf(entry), QPoint()));
        g.rightClickLine(entry);
        QVERIFY(!w.deckMenu().menu());
    }

    // The menu key on the list's current line opens the same menu.
    void menuKeyOnTheLine() {
        WordGame g{QByteArray()};
        QVERIFY(g.ready);
        auto& w = g.window();
        w.chkStart->setFocus();
        QTest::keyClick(w.chkStart, Qt::Key_Return);
        QVERIFY(w.lstDossiers->isVisible());
        while (g.lineOf(kDeck) != w.lstDossiers->currentRow())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Menu);
        QVERIFY(w.deckMenu().menu());
        QVERIFY(w.deckMenu().menu()->isVisible());
        QVERIFY(g.menuItem(QStringLiteral("Images et mots")));
        w.deckMenu().menu()->hide();
    }

    // The menu key and Shift+F10 on a deck's line open that line's menu, not
    // the window's, whether the list was opened from the keys or the mouse.
    // Under X11 the menu key comes first as a context-menu event sent to the
    // focused control, then as the key, sent to the menu that event opened.
    void menuKeysOnTheLine_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("asX11");
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("menu key, as X11 sends it")
            << int(Qt::Key_Menu) << int(Qt::NoModifier) << true << false;
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << false << false;
        QTest::newRow("menu key, list opened by the mouse")
            << int(Qt::Key_Menu) << int(Qt::NoModifier) << false << true;
        QTest::newRow("menu key as X11 sends it, list opened by the mouse")
            << int(Qt::Key_Menu) << int(Qt::NoModifier) << true << true;
        QTest::newRow("Shift+F10, list opened by the mouse")
            << int(Qt::Key_F10) << int(Qt::ShiftModifier) << false << true;
    }
    void menuKeysOnTheLine() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, asX11);
        QFETCH(bool, byMouse);
        WordGame g{QByteArray()};
        QVERIFY(g.ready);
        auto& w = g.window();
        if (byMouse) {
            QTest::mouseClick(w.chkStart, Qt::LeftButton);
        } else {
            w.chkStart->setFocus();
            QTest::keyClick(w.chkStart, Qt::Key_Return);
        }
        QVERIFY(w.lstDossiers->isVisible());
        while (g.lineOf(kDeck) != w.lstDossiers->currentRow())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        if (asX11) {
            QContextMenuEvent asked(QContextMenuEvent::Keyboard, QPoint(), QPoint());
            QApplication::sendEvent(QApplication::focusWidget(), &asked);
        }
        QWidget* popup = QApplication::activePopupWidget();
        QTest::keyClick(popup ? popup : QApplication::focusWidget(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        QVERIFY(w.deckMenu().menu());
        QVERIFY(w.deckMenu().menu()->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), w.deckMenu().menu());
        QVERIFY(!w.windowMenu() || !w.windowMenu()->isVisible());
        w.deckMenu().menu()->hide();
        QVERIFY(w.lstDossiers->isVisible());
    }

    // A folder whose file cannot be written: told, and the choice holds for the run.
    void unwritableFolderToldAndKeptForTheRun() {
        WordGame g{QByteArray()};
        QVERIFY(g.ready);
        auto& w = g.window();
        // Something that is no file in the file's place: no user may replace it.
        QVERIFY(QDir().mkpath(g.deckFolder() + "/" + decks::kDeckSettingsFile));
        g.rightClickLine(kDeck);
        g.menuItem(QStringLiteral("Images et mots"))->trigger();
        QCOMPARE(g.platform.dialogs.messages.size(), 1);
        // What stands in the file's place is told, not a folder that could be written.
        QCOMPARE(g.platform.dialogs.messages[0].text,
                 QStringLiteral("Ce choix vaut jusqu'à la fin du jeu, mais il n'a pas pu être "
                                "enregistré avec le jeu « Objets ».\n\nLe fichier "
                                "Cartapareil-jeu.ini de ce jeu n'est pas un vrai fichier, mais un "
                                "dossier, un tube ou un périphérique : il ne peut pas être lu en "
                                "entier, et il n'a pas été modifié."));
        QVERIFY(w.deckMenu().settings(g.deckFolder()).picturesAndWords);
        w.deckMenu().menu()->hide();
        // The menu shows it on, and the game deals words.
        g.rightClickLine(kDeck);
        QVERIFY(g.menuItem(QStringLiteral("Images et mots"))->isChecked());
        w.deckMenu().menu()->hide();
        w.lstDossiers->hide();
        w.chkStart->setChecked(false);
        QVERIFY(g.deal(kDeck));
        const auto [a, b] = g.pairList().first();
        QVERIFY(g.showsPicture(a) != g.showsPicture(b));
    }

private:
    QTemporaryDir m_config;
};

QTEST_MAIN(TestGameWords)
#include "tst_game_words.moc"
