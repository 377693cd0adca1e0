// Every text the program puts on a label is read whole: each one measured in
// the real window, with the label's own font, against the label's width.

#include "GameFixture.h"
#include "about/frmMessageBox.h"
#include "game/Messages.h"
#include "platform/BorderedLabel.h"
#include "platform/Fonts.h"
#include "platform/Timer.h"
#include "themes/frmEditeur.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>

using fixture::Game;

namespace {

using Compose = std::function<QString(platform::IRandom& random, const QString& name)>;

// Every text a message can take: each side of the coin and each phrase of
// every list, through draws that land on each index of lists of up to ten
// phrases.
QStringList everyVariant(const std::function<QString(platform::IRandom&)>& compose) {
    QList<double> draws{0.0, 0.02, 0.5, 0.9999};
    for (int i = 1; i < 9; ++i)
        draws << i / 9.0;
    QStringList texts;
    for (double a : draws) {
        for (double b : draws) {
            for (double c : draws) {
                fakes::Random random;
                random.script = {a, b, c};
                const QString text = compose(random);
                if (!texts.contains(text))
                    texts << text;
            }
        }
    }
    return texts;
}

const QMap<QString, Compose>& namedMessages() {
    static const QMap<QString, Compose> messages{
        {"MsgOpening", [](auto& r, const QString& n) { return game::MsgOpening(r, n); }},
        {"MsgWinner", [](auto& r, const QString& n) { return game::MsgWinner(r, n); }},
        {"MsgTurnPasses", [](auto& r, const QString& n) { return game::MsgTurnPasses(r, n); }},
        {"MsgPlaysAgain", [](auto& r, const QString& n) { return game::MsgPlaysAgain(r, n); }},
    };
    return messages;
}

const QMap<QString, std::function<QString(platform::IRandom&)>>& plainMessages() {
    static const QMap<QString, std::function<QString(platform::IRandom&)>> messages{
        {"MsgStartPrompt Jouer", [](auto&) { return game::MsgStartPrompt("Jouer"); }},
        {"MsgStartPrompt Rejouer", [](auto&) { return game::MsgStartPrompt("Rejouer"); }},
        {"MsgNamesPrompt Jouer", [](auto&) { return game::MsgNamesPrompt("Jouer"); }},
        {"MsgNamesPrompt Rejouer", [](auto&) { return game::MsgNamesPrompt("Rejouer"); }},
        {"MsgPairFound", [](auto& r) { return game::MsgPairFound(r); }},
        {"MsgMiss", [](auto& r) { return game::MsgMiss(r); }},
        {"MsgSoloWin", [](auto&) { return game::MsgSoloWin(); }},
        {"MsgTie", [](auto& r) { return game::MsgTie(r); }},
        {"MsgFolderTooSmall", [](auto&) { return game::MsgFolderTooSmall(); }},
        {"MsgThemeTooSmall", [](auto&) { return game::MsgThemeTooSmall(); }},
    };
    return messages;
}

const platform::BorderedLabel& messageLine(game::frmMemory& w) {
    return w.lblMessage->face();
}

qreal widthOf(const QFont& font, const QString& text) {
    return QFontMetricsF(font).horizontalAdvance(text);
}

// A label's caption as it shows: a mnemonic "&" is not drawn.
QString shownCaption(const QLabel& label) {
    QString caption = label.text();
    return label.buddy() ? caption.remove(QLatin1Char('&')) : caption;
}

} // namespace

class TestTextsFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        platform::Timer::setManualMode(true);
        platform::installFontSubstitutions();
    }

    // Messages without a name fit the line in its own font.
    void messagesFitTheLine_data() {
        QTest::addColumn<QString>("message");
        for (auto it = plainMessages().cbegin(); it != plainMessages().cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key();
    }

    void messagesFitTheLine() {
        QFETCH(QString, message);
        Game game;
        auto& w = game.load();
        auto& line = messageLine(w);
        const QStringList texts = everyVariant(plainMessages().value(message));
        QVERIFY(!texts.isEmpty());
        for (const QString& text : texts) {
            w.lblMessage->setText(text);
            QVERIFY2(widthOf(line.font(), text) <= line.contentsRect().width(), qPrintable(text));
            QCOMPARE(line.shownFont(), line.font());
        }
    }

    // A name is shown whole as long as the line, drawn a little smaller, can
    // hold it; a longer one is cut short with "…". Either way the whole line
    // is read.
    void namedMessagesFitTheLine_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("name");
        // "whole" or "cut" in every phrase; "either" as the phrase leaves room.
        QTest::addColumn<QString>("expected");
        const QList<std::pair<QString, QString>> names{
            {"Joueur 1", "whole"},
            {"Marie-Charlotte", "whole"},
            {"Jean-Christophe Dupont", "whole"},
            {"Marie-Charlotte-Éléonore De La Tour D'Auvergne", "either"},
            {QString(60, QLatin1Char('W')), "cut"},
        };
        for (const QString& message : namedMessages().keys()) {
            for (const auto& [name, expected] : names)
                QTest::addRow("%s, %s", qPrintable(message), qPrintable(name.left(24)))
                    << message << name << expected;
        }
    }

    void namedMessagesFitTheLine() {
        QFETCH(QString, message);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        Game game;
        auto& w = game.load();
        auto& line = messageLine(w);
        const Compose compose = namedMessages().value(message);
        const QStringList texts = everyVariant([&](platform::IRandom& random) {
            return game::MessageWithName(
                [&](const QString& shown) { return compose(random, shown); }, name, line);
        });
        QVERIFY(texts.size() >= 2);
        for (const QString& text : texts) {
            w.lblMessage->setText(text);
            const QFont shown = line.shownFont();
            QVERIFY2(widthOf(shown, text) <= line.contentsRect().width(), qPrintable(text));
            QVERIFY2(shown.pointSizeF() >=
                         line.font().pointSizeF() * game::kSmallestLineScale - 0.01,
                     qPrintable(text));
            const bool whole = text.contains(name);
            QCOMPARE(text.contains(QStringLiteral("…")), !whole);
            if (expected != QLatin1String("either"))
                QCOMPARE(whole, expected == QLatin1String("whole"));
        }
    }

    // The window itself shortens a long name in the message it shows, and
    // keeps a short one whole.
    void theWindowShortensALongName() {
        Game game;
        QVERIFY(game.addPlainFolder("Images"));
        auto& w = game.load();
        game.platform.dialogs.inputAnswers = {"Marie-Charlotte-Éléonore De La Tour D'Auvergne",
                                              "Paul"};
        QTest::mouseClick(w.optJoueur[1], Qt::LeftButton);
        QCOMPARE(w.state().iPlayerCount, 2);
        const QString longName = w.state().aPlayers[0].sPlayerName;
        const QString shortName = w.state().aPlayers[1].sPlayerName;
        QCOMPARE(shortName, QStringLiteral("Paul"));
        auto& line = messageLine(w);
        // The deal draws who starts: deal until each player has opened once.
        bool openedBy[2] = {false, false};
        for (int tries = 0; tries < 40 && !(openedBy[0] && openedBy[1]); ++tries) {
            QVERIFY(game.deal("Images"));
            const int starter = w.state().iCurrentPlayer;
            openedBy[starter] = true;
            const QString text = w.lblMessage->text();
            QVERIFY2(widthOf(line.shownFont(), text) <= line.contentsRect().width(),
                     qPrintable(text));
            QCOMPARE(text.contains(longName), false);
            QCOMPARE(text.contains(QStringLiteral("…")), starter == 0);
            QCOMPARE(text.contains(shortName), starter == 1);
        }
        QVERIFY(openedBy[0] && openedBy[1]);
        // The caption keeps the whole names.
        QVERIFY(w.windowTitle().contains(longName));
    }

    // The chronometer and the attempt counter: a count past what the label
    // was drawn for still shows whole, in a slightly smaller font.
    void countersFit_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ownFont");
        for (const char* text : {"00:00", "09:59", "59:59", "99:59"})
            QTest::addRow("chronometer %s", text) << "lblChrono" << text << true;
        // Past 100 minutes, up to the last second it counts.
        for (const char* text : {"100:00", "546:07"})
            QTest::addRow("chronometer %s", text) << "lblChrono" << text << false;
        for (const char* text : {"00", "09", "99"})
            QTest::addRow("attempts %s", text) << "lblScore" << text << true;
        for (const char* text : {"100", "999"})
            QTest::addRow("attempts %s", text) << "lblScore" << text << false;
    }

    void countersFit() {
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(bool, ownFont);
        Game game;
        auto& w = game.load();
        game::CounterLabel* written = label == "lblChrono" ? w.lblChrono : w.lblScore;
        written->setText(text);
        const platform::BorderedLabel* counter = &written->face();
        const QFont shown = counter->shownFont();
        QVERIFY(widthOf(shown, text) <= counter->contentsRect().width());
        QCOMPARE(shown == counter->font(), ownFont);
        QVERIFY(shown.pointSizeF() >= counter->font().pointSizeF() * 0.75);
    }

    // The chronometer's last text is the one the tick shows.
    void chronometerStopsAtItsLastText() {
        Game game;
        auto& w = game.load();
        w.state().iSeconds = 32766;
        w.tmrChrono_Timer();
        w.tmrChrono_Timer();
        QCOMPARE(w.lblChrono->text(), QStringLiteral("546:07"));
    }

    // The captions of the editor and the About dialog.
    void editorCaptionsFit() {
        fakes::Platform platform;
        themes::frmEditeur editorWindow(platform.dialogs, themes::EditorHost{});
        themes::frmEditeur* editor = &editorWindow;
        // The colour buttons overlap the ends of the list captions.
        const std::array<std::pair<QLabel*, QPushButton*>, 2> captions{
            std::pair{editor->lblData1, editor->cmdCouleur1},
            std::pair{editor->lblData2, editor->cmdCouleur2}};
        for (const auto& [caption, button] : captions) {
            const int room = std::min(caption->contentsRect().width(), button->x() - caption->x());
            QVERIFY2(widthOf(caption->font(), shownCaption(*caption)) <= room,
                     qPrintable(caption->text()));
        }
    }

    void aboutTextsFit() {
        fakes::UrlOpener urls;
        frmMessageBox about(nullptr, urls, [] {});
        about.prepare();
        QVERIFY(about.lblMessage->wordWrap());
        QVERIFY(about.lblMessage->heightForWidth(about.lblMessage->contentsRect().width()) <=
                about.lblMessage->contentsRect().height());
        QVERIFY(widthOf(about.lblURL->font(), about.lblURL->text()) <=
                about.lblURL->contentsRect().width());
    }
};

QTEST_MAIN(TestTextsFit)
#include "tst_texts_fit.moc"
