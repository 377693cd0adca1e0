/*
 * Checks the French messages the game builds from random draws, and the fixed texts around them:
 * captions, prompts, and "de" before a name. Each test scripts a fakes::Random with the exact
 * values to hand out, so every expected string follows from a known draw. It also checks that each
 * message takes exactly the draws it needs. RandomPhrase and CoinFlip are pinned down first, by
 * their rounding and parity rules. The message rows then reuse those rules, so a value such as
 * 0.02 means tails and 0.999 means the last piece wherever it appears.
 */
#include "game/AccessibleTexts.h"
#include "game/French.h"
#include "game/Messages.h"
#include "support/Fakes.h"

#include <QMap>
#include <QSet>
#include <QTest>
#include <cmath>
#include <functional>
#include <map>

using game::CoinFlip;
using game::RandomPhrase;

namespace {

// Builds a fake random source whose draws come from `values` in order; the tests then compare its
// `draws` counter with how many values they scripted.
fakes::Random scripted(const QList<double>& values) {
    fakes::Random random;
    random.script.assign(values.begin(), values.end());
    return random;
}

// The messages that draw, by name, so that one table covers them all.
const std::map<QString, std::function<QString(platform::IRandom&)>>& drawingMessages() {
    // Function-local static, built on first call. `drawnMessages` looks entries up with at(),
    // which throws std::out_of_range for a name missing here, so every "message" column value must
    // be a key of this map.
    static const std::map<QString, std::function<QString(platform::IRandom&)>> messages{
        {"MsgOpening", [](platform::IRandom& r) { return game::MsgOpening(r, "Paul"); }},
        {"MsgPairFound", [](platform::IRandom& r) { return game::MsgPairFound(r); }},
        {"MsgMiss", [](platform::IRandom& r) { return game::MsgMiss(r); }},
        {"MsgWinner", [](platform::IRandom& r) { return game::MsgWinner(r, "Paul"); }},
        {"MsgTie", [](platform::IRandom& r) { return game::MsgTie(r); }},
        {"MsgTurnPasses", [](platform::IRandom& r) { return game::MsgTurnPasses(r, "Paul"); }},
        {"MsgPlaysAgain", [](platform::IRandom& r) { return game::MsgPlaysAgain(r, "Paul"); }},
    };
    return messages;
}

} // namespace

// Built with QTEST_APPLESS_MAIN: every test here is pure string work and needs no application
// object.
class TestMessages : public QObject {
    Q_OBJECT

private slots:
    // Rows pin down the index rule of RandomPhrase: split `list` on `separator`, then round r
    // times (piece count minus one), with halves going to the even neighbour.
    void randomPhrase_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<double>("r");
        QTest::addColumn<QString>("expected");
        // Three pieces: the index is r x 2 rounded, halves to the even neighbour.
        QTest::newRow("0.24 -> 0.48 -> first") << "a;b;c"
                                               << ";" << 0.24 << "a";
        // 0.25 x 2 = 0.5 is an exact half, so it rounds down to the even 0, not up to 1.
        QTest::newRow("0.25 -> 0.5 -> even 0") << "a;b;c"
                                               << ";" << 0.25 << "a";
        QTest::newRow("0.26 -> 0.52 -> inner") << "a;b;c"
                                               << ";" << 0.26 << "b";
        QTest::newRow("0.74 -> 1.48 -> inner") << "a;b;c"
                                               << ";" << 0.74 << "b";
        // 0.75 x 2 = 1.5 rounds to the even 2, so an exact half can reach the last piece too.
        QTest::newRow("0.75 -> 1.5 -> even 2") << "a;b;c"
                                               << ";" << 0.75 << "c";
        QTest::newRow("0.999 -> last") << "a;b;c"
                                       << ";" << 0.999 << "c";
        // The largest double below 1 times 2 stays below 2 and rounds to 2, the last index; no r
        // in [0, 1) can index past the end.
        QTest::newRow("r just below 1 -> last, never past it")
            << "a;b;c"
            << ";" << std::nextafter(1.0, 0.0) << "c";
        // Ten pieces: nearly 1 x 9 rounds to 9, the last index, never 10.
        QTest::newRow("r just below 1, long list") << "0;1;2;3;4;5;6;7;8;9"
                                                   << ";" << std::nextafter(1.0, 0.0) << "9";
        // Four pieces: 0.5 x 3 = 1.5 goes to 2, not 1.
        QTest::newRow("four pieces, 1.5 -> 2") << "a;b;c;d"
                                               << ";" << 0.5 << "c";
        // A list with no separator is one piece; r x 0 = 0 picks it whatever r is.
        QTest::newRow("no separator yields itself") << "seul"
                                                    << ";" << 0.7 << "seul";
        QTest::newRow("no separator, r = 0") << "Bravo !"
                                             << ";" << 0.0 << "Bravo !";
        // Splitting an empty list keeps one empty piece, so the result is empty rather than a
        // failure.
        QTest::newRow("empty list") << ""
                                    << ";" << 0.5 << "";
        // "a;;c" has three pieces, the middle one empty; 0.5 x 2 = 1 picks it.
        QTest::newRow("empty inner piece counts") << "a;;c"
                                                  << ";" << 0.5 << "";
        QTest::newRow("empty first piece counts") << ";b"
                                                  << ";" << 0.0 << "";
        QTest::newRow("empty last piece counts") << "a;"
                                                 << ";" << 0.9 << "";
        // Nothing is trimmed: the leading space of " !" comes back with the piece.
        QTest::newRow("spaces belong to the pieces") << " !;.;..."
                                                     << ";" << 0.0 << " !";
        // The whole of " - " separates: three pieces, and 0.5 x 2 = 1 gives "deux".
        QTest::newRow("separator of several characters") << "un - deux - trois"
                                                         << " - " << 0.5 << "deux";
        // Splitting on lowercase "x" leaves "aXb;" and ";c", so r = 0 gives "aXb;" and the capital
        // X does not split.
        QTest::newRow("separator is case-sensitive") << "aXb;x;c"
                                                     << "x" << 0.0 << "aXb;";
    }
    void randomPhrase() {
        QFETCH(QString, list);
        QFETCH(QString, separator);
        QFETCH(double, r);
        QFETCH(QString, expected);
        auto random = scripted({r});
        QCOMPARE(RandomPhrase(random, list, separator), expected);
        // One phrase costs one draw, whatever the list.
        QCOMPARE(random.draws, 1);
    }

    // Over an even grid of draws the end pieces come out half as often as the
    // inner ones: 1/4, 1/2, 1/4 for the three endings.
    void randomPhraseEndsAreHalfAsLikely() {
        // The draws are the midpoints (i + 0.5) / 1000, which avoid the exact halves 0.25 and
        // 0.75. So r < 0.25 gives piece 0 (250 draws), r up to 0.7495 gives piece 1 (500) and the
        // rest give piece 2 (250).
        QMap<QString, int> counts;
        fakes::Random random;
        for (int i = 0; i < 1000; ++i) {
            random.script.push_back((i + 0.5) / 1000.0);
            ++counts[RandomPhrase(random, " !;.;...", ";")];
        }
        // Exactly three distinct results: no draw produced an empty or out-of-range piece.
        QCOMPARE(counts.size(), 3);
        QCOMPARE(counts.value(" !"), 250);
        QCOMPARE(counts.value("."), 500);
        QCOMPARE(counts.value("..."), 250);
    }

    // The rows expect CoinFlip to take floor(r x 50) and answer true when that number is even;
    // e.g. 0.5 x 50 = 25 is odd, so false.
    void coinFlip_data() {
        QTest::addColumn<double>("r");
        QTest::addColumn<bool>("expected");
        QTest::newRow("0.0 -> 0, even") << 0.0 << true;
        QTest::newRow("0.0199 -> 0, even") << 0.0199 << true;
        // 0.02 is the smallest r in the rows to reach 1, the first odd value; the message rows
        // below use it for tails.
        QTest::newRow("0.02 -> 1, odd") << 0.02 << false;
        QTest::newRow("0.04 -> 2, even") << 0.04 << true;
        QTest::newRow("0.5 -> 25, odd") << 0.5 << false;
        // 0.97 x 50 = 48.5, floored to 48, is even; 0.999 gives 49 and is odd.
        QTest::newRow("0.97 -> 48, even") << 0.97 << true;
        QTest::newRow("0.999 -> 49, odd") << 0.999 << false;
    }
    void coinFlip() {
        QFETCH(double, r);
        QFETCH(bool, expected);
        auto random = scripted({r});
        QCOMPARE(CoinFlip(random), expected);
        QCOMPARE(random.draws, 1);
    }

    // Each message with its draws scripted: the exact text, and exactly the
    // draws the message makes (each coin flip and each phrase drawn anew).
    void drawnMessages_data() {
        // `draws` holds every value the message consumes, in order: first its coin flip (if it has
        // one), then one value per phrase drawn.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<double>>("draws");
        QTest::addColumn<QString>("expected");
        using L = QList<double>;
        // Heads takes three draws and tails two, as the row pairs below show. The first 0.0 is the
        // coin (even, heads) and the other two pick first pieces.
        QTest::newRow("opening, heads, first pieces")
            << "MsgOpening" << L{0.0, 0.0, 0.0} << "Prêts ? Paul commence !";
        QTest::newRow("opening, heads, inner and last")
            << "MsgOpening" << L{0.04, 0.5, 0.999} << "Attention : Paul joue !";
        // 0.02 flips tails, and tails then needs only one more draw, so this list is one shorter
        // than the heads rows.
        QTest::newRow("opening, tails, first")
            << "MsgOpening" << L{0.02, 0.0} << "Prêts ? À Paul de commencer !";
        QTest::newRow("opening, tails, inner")
            << "MsgOpening" << L{0.999, 0.5} << "Attention : à Paul de commencer !";
        QTest::newRow("opening, tails, last")
            << "MsgOpening" << L{0.02, 0.999} << "Attention... À Paul de commencer !";
        // "Bravo" comes back with " !" appended: MsgPairFound adds the ending to its phrase.
        QTest::newRow("pair found, Bravo gets its ending") << "MsgPairFound" << L{0.0} << "Bravo !";
        // Ten phrases: 0.5 x 9 = 4.5 rounds to the even 4, the fifth phrase.
        QTest::newRow("pair found, 4.5 -> 4") << "MsgPairFound" << L{0.5} << "Très bien !";
        QTest::newRow("pair found, last") << "MsgPairFound" << L{0.999} << "Parfait !";
        QTest::newRow("miss, first") << "MsgMiss" << L{0.0} << "Eh non !";
        QTest::newRow("miss, 4.5 -> 4") << "MsgMiss" << L{0.5} << "Presque !";
        QTest::newRow("miss, inner") << "MsgMiss" << L{0.56} << "Encore un effort !";
        QTest::newRow("miss, last") << "MsgMiss" << L{0.999} << "Non !";
        QTest::newRow("winner, first") << "MsgWinner" << L{0.0} << "Bravo ! Paul gagne !";
        QTest::newRow("winner, inner") << "MsgWinner" << L{0.5} << "Bravo ! Paul a gagné !";
        QTest::newRow("winner, last") << "MsgWinner" << L{0.999} << "Bravo ! Paul vainqueur !";
        QTest::newRow("tie, first") << "MsgTie" << L{0.0} << "Bravo ! Scores à égalité !";
        QTest::newRow("tie, inner") << "MsgTie" << L{0.5} << "Bravo ! Égalité parfaite !";
        QTest::newRow("tie, last") << "MsgTie" << L{0.999} << "Bravo ! Ex-aequo !";
        // The second draw picks the ending of an ending list, so "!" and "..." here come from
        // separate draws, not from the phrase.
        QTest::newRow("turn passes, heads, !")
            << "MsgTurnPasses" << L{0.0, 0.0} << "C'est à Paul !";
        QTest::newRow("turn passes, heads, ...")
            << "MsgTurnPasses" << L{0.0, 0.999} << "C'est à Paul...";
        QTest::newRow("turn passes, tails, ...")
            << "MsgTurnPasses" << L{0.02, 0.999} << "À Paul de jouer...";
        QTest::newRow("turn passes, tails, .")
            << "MsgTurnPasses" << L{0.02, 0.5} << "À Paul de jouer.";
        QTest::newRow("plays again, heads, !")
            << "MsgPlaysAgain" << L{0.0, 0.0} << "C'est encore à Paul !";
        QTest::newRow("plays again, heads, .")
            << "MsgPlaysAgain" << L{0.0, 0.5} << "C'est encore à Paul.";
        QTest::newRow("plays again, tails, ...")
            << "MsgPlaysAgain" << L{0.02, 0.999} << "Paul joue encore...";
        QTest::newRow("plays again, tails, !")
            << "MsgPlaysAgain" << L{0.02, 0.0} << "Paul joue encore !";
    }
    void drawnMessages() {
        QFETCH(QString, message);
        QFETCH(QList<double>, draws);
        QFETCH(QString, expected);
        auto random = scripted(draws);
        // The message runs against the scripted source; unknown names throw in at().
        QCOMPARE(drawingMessages().at(message)(random), expected);
        // Catches a message that draws more or fewer times than scripted, which would shift every
        // later draw in the game.
        QCOMPARE(random.draws, int(draws.size()));
    }

    // Whatever phrase is drawn, a found pair ends with " !" and a miss is the
    // bare phrase, which carries its own ending.
    void pairFoundAlwaysEndsWithBang() {
        // An empty script to which the loop adds one value before each call.
        fakes::Random random;
        QSet<QString> seen;
        for (int i = 0; i <= 90; ++i) {
            // 91 draws i / 91 spread across [0, 1), so each of the ten phrases is reached by
            // several of them.
            random.script.push_back(i / 91.0);
            const QString text = game::MsgPairFound(random);
            QVERIFY2(text.endsWith(" !"), qPrintable(text));
            QVERIFY2(!text.endsWith(" ! !"), qPrintable(text));
            seen.insert(text);
        }
        // Ten distinct texts show that the grid reached every phrase of MsgPairFound.
        QCOMPARE(seen.size(), 10);
    }
    void missAddsNothing() {
        // The expected texts in list order; each already carries its own ending.
        const QStringList phrases{
            "Eh non !",           "Dommage...", "Raté !",    "Aïe !",           "Presque !",
            "Encore un effort !", "Perdu !",    "Dommage !", "Pas de chance !", "Non !"};
        fakes::Random random;
        for (int i = 0; i < phrases.size(); ++i) {
            // i / 9 times 9 is i, so each draw lands exactly on phrase i and the text must come
            // back unchanged.
            random.script.push_back(i / 9.0);
            QCOMPARE(game::MsgMiss(random), phrases.at(i));
        }
    }

    void fixedMessages() {
        // Fixed texts take no random source at all.
        QCOMPARE(game::MsgSoloWin(), QString("Bravo ! Tu as trouvé toutes les paires !"));
        // The start prompt uses "Clique" (tu) and the names prompt "Cliquez" (vous), each quoting
        // the button caption it is given.
        QCOMPARE(game::MsgStartPrompt("Jouer"), QString("Clique sur le bouton « Jouer »..."));
        QCOMPARE(game::MsgStartPrompt("Rejouer"), QString("Clique sur le bouton « Rejouer »..."));
        QCOMPARE(game::MsgNamesPrompt("Jouer"), QString("Cliquez sur le bouton « Jouer »..."));
        QCOMPARE(game::MsgNamesPrompt("Rejouer"), QString("Cliquez sur le bouton « Rejouer »..."));
    }

    void windowCaption_data() {
        QTest::addColumn<QString>("deck");
        QTest::addColumn<int>("players");
        QTest::addColumn<QString>("player1");
        QTest::addColumn<QString>("player2");
        QTest::addColumn<QString>("expected");
        // Zero players and no deck leave only the program name: each missing piece is dropped
        // together with its " - ".
        QTest::newRow("start-up") << "" << 0 << ""
                                  << ""
                                  << "Cartapareil 1.91";
        QTest::newRow("one player, no deck") << "" << 1 << ""
                                             << ""
                                             << "[1 joueur] - Cartapareil 1.91";
        // With one player the names are ignored and the count "1 joueur" is shown instead.
        QTest::newRow("one player ignores known names") << "" << 1 << "Paul"
                                                        << "Marie"
                                                        << "[1 joueur] - Cartapareil 1.91";
        QTest::newRow("two players, no deck") << "" << 2 << "Joueur 1"
                                              << "Joueur 2"
                                              << "[Joueur 1 et Joueur 2] - Cartapareil 1.91";
        QTest::newRow("two players with a deck") << "Animaux" << 2 << "Paul"
                                                 << "Marie"
                                                 << "Animaux - [Paul et Marie] - Cartapareil 1.91";
        QTest::newRow("one player with a deck") << "Animaux" << 1 << ""
                                                << ""
                                                << "Animaux - [1 joueur] - Cartapareil 1.91";
        // A deck with no mode yet: the player piece is dropped, not left empty between separators.
        QTest::newRow("deck, no mode yet") << "Animaux" << 0 << ""
                                           << ""
                                           << "Animaux - Cartapareil 1.91";
    }
    void windowCaption() {
        QFETCH(QString, deck);
        QFETCH(int, players);
        QFETCH(QString, player1);
        QFETCH(QString, player2);
        QFETCH(QString, expected);
        const QString caption = game::WindowCaption(deck, players, player1, player2);
        QCOMPARE(caption, expected);
        // Guards against a dangling separator whenever a piece is dropped.
        QVERIFY(!caption.endsWith(" - "));
    }

    // "de" before a name, elided before a vowel sound, whatever its accents
    // and case; the score a screen reader hears is written with it.
    void nameAfterDe_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // Elision rows. A vowel, an accented or capital vowel, Œ and H take "d'". Y takes "d'"
        // before a consonant (Yves, Ysé) but "de" before a vowel or alone. A digit or other sign
        // takes "de". "Al%1" must come back literally, with no argument substituted.
        const QList<std::pair<const char*, const char*>> rows{
            {"Anne", "d'Anne"},
            {"Léo", "de Léo"},
            {"Hugo", "d'Hugo"},
            {"hélène", "d'hélène"},
            {"Élodie", "d'Élodie"},
            {"Èva", "d'Èva"},
            {"Îlona", "d'Îlona"},
            {"Ôdile", "d'Ôdile"},
            {"Œdipe", "d'Œdipe"},
            {"Ugo", "d'Ugo"},
            {"Émile", "d'Émile"},
            {"ines", "d'ines"},
            {"Yves", "d'Yves"},
            {"Ysé", "d'Ysé"},
            {"Yann", "de Yann"},
            {"Yasmine", "de Yasmine"},
            {"Y", "de Y"},
            {"Robot", "de Robot"},
            {"Joueur 2", "de Joueur 2"},
            {"Al%1", "d'Al%1"},
            {"2 Anne", "de 2 Anne"},
            {"", "de "},
        };
        // The row name is passed as a "%s" argument, so a "%" in a name is not read as a format;
        // the empty name gets a readable label.
        for (const auto& [name, expected] : rows)
            QTest::addRow("%s", name[0] ? name : "(empty)") << QString(name) << QString(expected);
    }
    void nameAfterDe() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // OfName alone; the empty name gives "de " with its trailing space.
        QCOMPARE(game::OfName(name), expected);
        // The score a screen reader hears is written with it.
        if (!name.isEmpty())
            QCOMPARE(game::PlayerScoreText(0, name, 4), "Score " + expected + " : 4");
    }
};

// No QCoreApplication is created; none of these tests needs one.
QTEST_APPLESS_MAIN(TestMessages)
#include "tst_messages.moc"
