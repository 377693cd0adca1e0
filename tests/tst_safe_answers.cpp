// Every box in which one answer destroys what a player made: Enter and Esc
// both give an answer that keeps it. Each box is asked the way a player
// meets it, then built for real from what was asked.

#include "GameFixture.h"
#include "decks/PathImporter.h"
#include "platform/Dialogs.h"
#include "platform/Timer.h"
#include "platform/Translations.h"
#include "support/Fakes.h"
#include "support/Files.h"
#include "themes/ThemeImport.h"
#include "themes/ThemeStore.h"
#include "themes/frmEditeur.h"
#include "themes/frmEditeurMenu.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using fixture::Game;

namespace {

// Turns text into the settings file's one-byte encoding: 'è' becomes the byte E8 and every other
// character goes through toLatin1, so "[Thèmes]" gives the section header the game reads.
QByteArray ini(const QString& text) {
    QByteArray bytes;
    for (const QChar c : text)
        bytes.append(char(c == u'è' ? 0xe8 : c.toLatin1()));
    return bytes;
}

// One theme value, with the range [1-20] as its list, serves both the game's settings file and the
// file imported in box 0, so that import meets a theme already called "Couleurs".
const QString kCouleurs = QStringLiteral("Arial;G;40;0,0,0/255,0,0;[1-20];");

// The box a row asked last, either kind.
struct Asked {
    // Tells which of the two recorded calls below is filled in; the other keeps its default value.
    bool choice = false;
    fakes::MessageCall message;
    fakes::Dialogs::ChoiceCall choiceCall;
};

// Takes the last recorded call of the requested kind. If there is none, the field stays default,
// and the checks after the switch catch that through empty buttons or empty text.
Asked lastAsked(const fakes::Dialogs& dialogs, bool choice) {
    Asked asked;
    asked.choice = choice;
    if (choice && !dialogs.choices.isEmpty())
        asked.choiceCall = dialogs.choices.last();
    if (!choice && !dialogs.messages.isEmpty())
        asked.message = dialogs.messages.last();
    return asked;
}

// Runs the editor's action once the editor is up (F9), as the player would.
void inEditor(Game& g, std::function<void(themes::frmEditeur&)> action) {
    // The action is queued before F9 is pressed so it is waiting when the editor opens as a modal
    // window; the cast takes that modal window to be the editor.
    g.platform.dialogs.modalActions.push_back([action = std::move(action)](QDialog& window) {
        action(static_cast<themes::frmEditeur&>(window));
    });
    QTest::keyClick(&g.window(), Qt::Key_F9);
}

} // namespace

class TestSafeAnswers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        platform::Timer::setManualMode(true);
        // The boxes rebuilt below are compared with French button texts such as "Annuler" and
        // "Non", so this installation has to succeed before any case runs.
        QVERIFY(platform::installQtTranslations(*qApp));
    }

    void keepingIsTheDefault_data() {
        // Selects a case of the switch in keepingIsTheDefault: 0 to 3 by number, and any other
        // value falls to the default case, which is the game itself.
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("keeping"); // Enter's answer as shown, without "&"
        QTest::newRow("theme import: a theme of that name") << 0 << "Ajouter « Couleurs (2) »";
        QTest::newRow("deck import: a deck of that name") << 1 << "Ajouter « Photos (2) »";
        QTest::newRow("editor: delete a theme") << 2 << "Non";
        QTest::newRow("editor: export over a file") << 3 << "Non";
        QTest::newRow("game: stop the game in play") << 4 << "Annuler";
    }
    void keepingIsTheDefault() {
        QFETCH(int, box);
        QFETCH(QString, keeping);
        Game g;
        // The existing "Photos" deck gives box 1 a name clash and gives box 4 a deck to deal.
        QVERIFY(g.addPlainFolder("Photos", 10));
        const QString iniPath = g.programDir() + "/Cartapareil.ini";
        QVERIFY(writeBytes(iniPath, ini(QStringLiteral("[Thèmes]\r\nCouleurs=") + kCouleurs +
                                        QStringLiteral("\r\n"))));
        auto& w = g.load();
        auto& dialogs = g.platform.dialogs;
        QTemporaryDir outside;
        Asked asked;
        switch (box) {
        case 0: {
            const QString file = outside.filePath("envoi.cartapareil");
            QVERIFY(writeBytes(file, ini(QStringLiteral("[Thèmes]\r\nCouleurs=") + kCouleurs +
                                         QStringLiteral("\r\n"))));
            // Any message box the import raises is answered Yes; only the last choice box is
            // examined afterwards.
            dialogs.messageAnswers = {platform::kAnswerYes};
            themes::ImportThemeFiles(dialogs, &w, {file}, iniPath);
            asked = lastAsked(dialogs, true);
            break;
        }
        case 1: {
            QVERIFY(QDir().mkpath(outside.filePath("Photos")));
            for (int i = 0; i < 10; ++i)
                QVERIFY(fixture::writePicture(
                    outside.filePath(QStringLiteral("Photos/image%1.bmp").arg(i)),
                    fixture::distinctColour(100 + i)));
            // The spy is created before the import starts. The import may already be finished when
            // xOpenPaths returns (busy is false); otherwise the test waits up to a minute for
            // idle.
            QSignalSpy idle(&w.importer(), &decks::PathImporter::idle);
            w.xOpenPaths({outside.filePath("Photos")});
            QVERIFY(!w.importer().busy() || idle.wait(60000));
            asked = lastAsked(dialogs, true);
            break;
        }
        case 2:
            inEditor(g, [](themes::frmEditeur& editor) {
                editor.selectThemeLine(editor.lstThemes->findExact("Couleurs"));
                editor.cmdSupprimer_Click();
            });
            asked = lastAsked(dialogs, false);
            break;
        case 3: {
            const QString existing = outside.filePath("X.cartapareil");
            QVERIFY(writeBytes(existing, "à garder"));
            dialogs.saveAnswers = {outside.filePath("X")};
            // The lambda captures by reference; this is valid because it runs during the F9 key
            // press, while outside and dialogs are still alive.
            inEditor(g, [&](themes::frmEditeur& editor) {
                editor.selectThemeLine(editor.lstThemes->findExact("Couleurs"));
                themes::ExportSelectedTheme(editor, dialogs);
            });
            asked = lastAsked(dialogs, false);
            // Whatever the overwrite question received, the export must leave the existing file's
            // bytes as they were.
            QCOMPARE(readBytes(existing), QByteArray("à garder"));
            break;
        }
        default:
            QVERIFY(g.deal("Photos"));
            g.click(0);
            // The first turned card starts the chrono, and it must still be running after Esc, so
            // the game in play was not stopped.
            QVERIFY(w.tmrChrono->isEnabled());
            g.pressKey(Qt::Key_Escape);
            asked = lastAsked(dialogs, false);
            QVERIFY(w.tmrChrono->isEnabled());
            break;
        }

        // The box as the player meets it: Enter and Esc each keep.
        std::unique_ptr<QMessageBox> real;
        if (asked.choice) {
            const auto& call = asked.choiceCall;
            QVERIFY2(!call.buttons.isEmpty(), "no choice box was asked");
            QCOMPARE(call.buttons.first(), QString("&Remplacer"));
            QVERIFY(call.defaultButton != 0);
            QVERIFY(call.escapeButton != 0);
            // The real box is rebuilt from the recorded arguments, so the checks cover what Qt
            // shows the player and not only what was asked.
            real = platform::QtDialogs::buildChoiceBox(nullptr, call.text, call.title, call.buttons,
                                                       call.escapeButton, call.defaultButton);
            QVERIFY(real->escapeButton());
            QCOMPARE(real->escapeButton()->text(), QString("Annuler"));
        } else {
            QVERIFY2(!asked.message.text.isEmpty(), "no message box was asked");
            real = platform::QtDialogs::buildMessageBox(nullptr, asked.message.text,
                                                        asked.message.style, asked.message.title);
            QVERIFY(real->escapeButton());
            // In a message box, Enter and Esc must land on the same button.
            QCOMPARE(real->escapeButton(), real->defaultButton());
        }
        QVERIFY(real->defaultButton());
        // The '&' mnemonic markers are removed before the text is compared with the data column.
        QCOMPARE(real->defaultButton()->text().remove(u'&'), keeping);
    }
};

QTEST_MAIN(TestSafeAnswers)
#include "tst_safe_answers.moc"
