// Access keys: within one window, and within one menu, each letter marked by
// "&" is used once, so that Alt with a letter reaches one control and never
// lands by turns on two. Every window, box and menu the game opens is walked.

#include "GameFixture.h"
#include "about/frmMessageBox.h"
#include "game/DeckMenu.h"
#include "game/PairCount.h"
#include "game/SwitchSettings.h"
#include "platform/Dialogs.h"
#include "platform/Timer.h"
#include "platform/Translations.h"
#include "support/Fakes.h"
#include "themes/NameClash.h"
#include "themes/frmEditeur.h"
#include "themes/frmEditeurMenu.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QtTest>

using fixture::Game;

namespace {

// The letter a caption marks as its access key, lower case; none when it has none.
QString accessKey(const QString& caption) {
    // The loop stops one character short of the end, so a trailing lone "&" marks nothing. In
    // "R&&&D", the "&" at index 1 is paired with the next one, which is skipped, and the "&" at
    // index 3 then marks "d".
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i; // "&&" shows one "&"
            continue;
        }
        // Lower case, so that "&O" and "&o" count as the same key.
        return caption[i + 1].toLower();
    }
    return {};
}

// Each access key of a window's own controls with the captions that mark it.
QMultiMap<QString, QString> windowKeys(const QWidget& window) {
    // A multimap keeps every caption of a key, so a clash can list all the controls that share it.
    QMultiMap<QString, QString> keys;
    const auto add = [&keys](const QString& caption) {
        if (const QString key = accessKey(caption); !key.isEmpty())
            keys.insert(key, caption);
    };
    // findChildren searches the whole tree, so the window() test leaves out controls that belong
    // to a child window with its own keys.
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->window() == &window)
            add(button->text());
    }
    // A label's key moves to its buddy; a label without one has none.
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // A label counts only when it has a buddy, since only then does Alt with its letter reach
        // a control.
        if (label->window() == &window && label->buddy())
            add(label->text());
    }
    for (const QGroupBox* group : window.findChildren<QGroupBox*>()) {
        if (group->window() == &window)
            add(group->title());
    }
    return keys;
}

// Only this menu's own actions are counted; a submenu's title counts here, and its items are
// checked separately by menuClashes.
QMultiMap<QString, QString> menuKeys(const QMenu& menu) {
    QMultiMap<QString, QString> keys;
    for (const QAction* action : menu.actions()) {
        if (const QString key = accessKey(action->text()); !key.isEmpty())
            keys.insert(key, action->text());
    }
    return keys;
}

// The keys used more than once, each with its captions: empty when all are unique.
QString clashes(const QMultiMap<QString, QString>& keys) {
    QStringList found;
    // Each key found more than once gives one line, "Alt+" with the key in capitals, followed by
    // its captions joined by " | ".
    for (const QString& key : keys.uniqueKeys()) {
        if (keys.count(key) > 1)
            found << QStringLiteral("Alt+%1: %2").arg(key.toUpper(), keys.values(key).join(" | "));
    }
    return found.join(u'\n');
}

// A menu and the menus it opens, each on its own.
QString menuClashes(const QMenu& menu) {
    // Each menu is checked on its own, since a submenu's letters do not clash with those of its
    // parent.
    QString found = clashes(menuKeys(menu));
    for (const QAction* action : menu.actions()) {
        if (action->menu())
            found += menuClashes(*action->menu());
    }
    return found;
}

} // namespace

// Walks each window, box or menu named in the data rows and fails with the list of clashing keys.
class TestAccessKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        platform::Timer::setManualMode(true);
        // The standard buttons' own keys ("&Oui", "&Non") are in the French texts.
        QVERIFY(platform::installQtTranslations(*qApp));
    }

    // Each row names one window; the test function branches on that name.
    void everyWindowHasUniqueKeys_data() {
        QTest::addColumn<QString>("window");
        for (const char* name :
             {"main window", "window menu", "deck menu", "switch settings, one switch",
              "switch settings, two switches", "theme editor", "theme list menu", "About box",
              "name box", "name box with choices", "Yes/No box", "OK/Cancel box", "name clash box",
              "name clash box, nothing to replace"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyWindowHasUniqueKeys() {
        QFETCH(QString, window);
        // Each row gets its own Game with a folder named "Photos", so that the deck list has a
        // line to open the deck menu on.
        Game g;
        QVERIFY(g.addPlainFolder("Photos", 10));
        auto& w = g.load();
        QString found;
        int keysSeen = 0;
        // The walkers replace found rather than add to it; each row walks one window or menu, so
        // the last walk is the one that counts. keysSeen adds up across walks.
        const auto walkWindow = [&](const QWidget& shown) {
            const auto keys = windowKeys(shown);
            keysSeen += int(keys.size());
            found = clashes(keys);
        };
        const auto walkMenu = [&](const QMenu& menu) {
            keysSeen += int(menuKeys(menu).size());
            found = menuClashes(menu);
        };
        // AskNameClash runs against fake dialogs that record the request. The recorded text,
        // title, buttons, escape button and default button are then given to the real
        // buildChoiceBox, so that the box checked is built from what the game asks for. The name
        // passed contains an "&".
        const auto clash = [&](bool canReplace) {
            fakes::Dialogs asked;
            themes::AskNameClash(asked, nullptr, QStringLiteral("Vous avez déjà un thème."),
                                 QStringLiteral("Importer des thèmes"), QStringLiteral("R&D (2)"),
                                 canReplace);
            // This reads the first recorded request, so the ask above is expected to record one.
            const auto& call = asked.choices.first();
            const auto box =
                platform::QtDialogs::buildChoiceBox(nullptr, call.text, call.title, call.buttons,
                                                    call.escapeButton, call.defaultButton);
            walkWindow(*box);
        };
        if (window == "main window") {
            walkWindow(w);
        } else if (window == "window menu") {
            // The menu is opened at the window's centre and closed after the walk, so it does not
            // outlive the row.
            w.showWindowMenu(w.mapToGlobal(w.rect().center()));
            QVERIFY(w.windowMenu());
            walkMenu(*w.windowMenu());
            w.windowMenu()->close();
        } else if (window == "deck menu") {
            g.openList();
            // show() returns whether the menu opened for that line; the list is opened first so
            // that the line exists.
            QVERIFY(w.deckMenu().show(g.lineOf("Photos"), w.mapToGlobal(w.rect().center())));
            QVERIFY(w.deckMenu().menu());
            walkMenu(*w.deckMenu().menu());
            w.deckMenu().menu()->close();
        } else if (window.startsWith("switch settings")) {
            // Both settings are walked, one row each, so the window's keys are checked in either
            // state.
            game::frmContacteur settings(&w);
            (window.endsWith("one switch") ? settings.optUn : settings.optDeux)->setChecked(true);
            walkWindow(settings);
        } else if (window == "theme editor") {
            // F9 on the main window opens the theme editor, and F1 opens the About box below.
            QTest::keyClick(&w, Qt::Key_F9);
            QVERIFY(w.editorWindow());
            walkWindow(*w.editorWindow());
        } else if (window == "theme list menu") {
            QMenu menu;
            // The two callbacks do nothing; only the captions of the menu's actions are checked.
            themes::BuildThemeListMenu(menu, {[] {}, [] {}});
            walkMenu(menu);
        } else if (window == "About box") {
            QTest::keyClick(&w, Qt::Key_F1);
            QVERIFY(w.aboutDialog());
            walkWindow(*w.aboutDialog());
        } else if (window.startsWith("name box")) {
            const QStringList choices = window.endsWith("choices")
                                            ? QStringList{QStringLiteral("Robot (facile)")}
                                            : QStringList();
            const auto box = platform::QtDialogs::buildInputBox(
                nullptr, QStringLiteral("Qui est le joueur 2 ?"), QStringLiteral("Joueur 2"),
                QStringLiteral("Joueur 2"), choices);
            // The box is shown for the walk and rejected afterwards.
            box->show();
            walkWindow(*box);
            box->reject();
        } else if (window == "Yes/No box" || window == "OK/Cancel box") {
            const auto box = platform::QtDialogs::buildMessageBox(
                nullptr, QStringLiteral("Le remplacer ?"),
                (window == "Yes/No box" ? platform::kYesNo : platform::kOkCancel) |
                    platform::kQuestion,
                QStringLiteral("Cartapareil"));
            // The message box is not shown: its buttons and their captions exist once it is built.
            walkWindow(*box);
        } else {
            clash(window == "name clash box");
        }
        // On failure, found lists each clashing key with its captions.
        QVERIFY2(found.isEmpty(), qPrintable(found));
        // The walk reaches the keys of the windows that have some.
        const QStringList withKeys{"switch settings, one switch",
                                   "switch settings, two switches",
                                   "theme editor",
                                   "theme list menu",
                                   "Yes/No box",
                                   "name clash box",
                                   "name clash box, nothing to replace"};
        // The rows listed have at least one marked key, so for them a walk that found no keys at
        // all would be a pass with nothing checked; other rows may have no keys.
        if (withKeys.contains(window))
            QVERIFY(keysSeen > 0);
    }
};

// Same entry point as the other tests; the moc include is needed for the Q_OBJECT class in this
// file.
QTEST_MAIN(TestAccessKeys)
#include "tst_access_keys.moc"
