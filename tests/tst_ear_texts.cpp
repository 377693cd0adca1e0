// What the game says at each step when it is played by ear, as a table: the
// step, what it knows, and the words, language and kind of what is said.

#include "game/EarTexts.h"

#include <QTest>

using game::CardSight;
using game::EarFacts;
using game::EarStep;

Q_DECLARE_METATYPE(EarStep)
Q_DECLARE_METATYPE(CardSight)

class TestEarTexts : public QObject {
    Q_OBJECT

private slots:
    void saidAtEachStep_data() {
        QTest::addColumn<EarStep>("step");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<CardSight>("sight");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("saidLanguage");
        QTest::addColumn<bool>("verdict");
        QTest::addColumn<QString>("follow");
        QTest::addColumn<QString>("followLanguage");

        const QString fr = QStringLiteral("fr");
        const auto row = [&](const char* name, EarStep step, const QString& text,
                             const QString& language, int r, int c, CardSight sight, bool on,
                             const QString& said, const QString& saidLanguage, bool verdict,
                             const QString& follow = {}, const QString& followLanguage = {}) {
            QTest::newRow(name) << step << text << language << r << c << sight << on << said
                                << saidLanguage << verdict << follow << followLanguage;
        };
        row("start prompt", EarStep::StartPrompt, "Clique sur le bouton « Jouer »...", {}, 0, 0,
            CardSight::FaceDown, false, "Clique sur le bouton « Jouer »...", fr, false);
        row("game list line", EarStep::ListLine, "Animaux (thème)", {}, 0, 0, CardSight::FaceDown,
            false, "Animaux (thème)", fr, false);
        row("game chosen", EarStep::ListChosen, "Animaux", {}, 0, 0, CardSight::FaceDown, false,
            "Jeu choisi : Animaux", fr, true);
        row("card face down", EarStep::CardReached, "chat", fr, 1, 2, CardSight::FaceDown, false,
            "ligne 2, colonne 3, face cachée", fr, false);
        row("card turned", EarStep::CardReached, "chat", fr, 0, 4, CardSight::Turned, false,
            "ligne 1, colonne 5, chat", fr, false);
        row("card found", EarStep::CardReached, "chat", fr, 3, 0, CardSight::Found, false,
            "ligne 4, colonne 1, trouvée", fr, false);
        row("card turned in English", EarStep::CardReached, "dog", "en", 2, 1, CardSight::Turned,
            false, "ligne 3, colonne 2", fr, false, "dog", "en");
        row("card face down in English", EarStep::CardReached, "dog", "en", 2, 1,
            CardSight::FaceDown, false, "ligne 3, colonne 2, face cachée", fr, false);
        row("card turned", EarStep::CardTurned, "dog", "en", 0, 0, CardSight::Turned, false, "dog",
            "en", false);
        row("picture turned", EarStep::CardTurned, "chat", {}, 0, 0, CardSight::Turned, false,
            "chat", fr, false);
        row("verdict", EarStep::Verdict, "Raté !", {}, 0, 0, CardSight::FaceDown, false, "Raté !",
            fr, true);
        row("whose turn", EarStep::Turn, "À Marie de jouer !", {}, 0, 0, CardSight::FaceDown, false,
            "À Marie de jouer !", fr, false);
        row("final message", EarStep::Final, "Bravo !", {}, 0, 0, CardSight::FaceDown, false,
            "Bravo !", fr, true);
        row("state key", EarStep::State, "Coups : 5.", {}, 0, 0, CardSight::FaceDown, false,
            "Coups : 5.", fr, false);
        row("control", EarStep::Control, "Deux joueurs", {}, 0, 0, CardSight::FaceDown, false,
            "Deux joueurs", fr, false);
        row("switched on", EarStep::Switch, "Rideau noir", {}, 0, 0, CardSight::FaceDown, true,
            "Rideau noir : activé", fr, false);
        row("switched off", EarStep::Switch, "Jouer à l'oreille", {}, 0, 0, CardSight::FaceDown,
            false, "Jouer à l'oreille : désactivé", fr, false);
        row("nothing chosen", EarStep::ListChosen, "", {}, 0, 0, CardSight::FaceDown, false, "", fr,
            false);
    }

    void saidAtEachStep() {
        QFETCH(EarStep, step);
        QFETCH(QString, text);
        QFETCH(QString, language);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(CardSight, sight);
        QFETCH(bool, on);
        QFETCH(QString, said);
        QFETCH(QString, saidLanguage);
        QFETCH(bool, verdict);
        QFETCH(QString, follow);
        QFETCH(QString, followLanguage);
        EarFacts facts;
        facts.text = text;
        facts.language = language;
        facts.row = row;
        facts.column = column;
        facts.sight = sight;
        facts.on = on;
        const game::EarSaying saying = game::EarSpeech(step, facts);
        QCOMPARE(saying.text, said);
        QCOMPARE(saying.language, saidLanguage);
        QCOMPARE(saying.verdict, verdict);
        QCOMPARE(saying.followText, follow);
        QCOMPARE(saying.followLanguage, followLanguage);
    }

    // A face-down card never names its face, whatever it is.
    void faceDownNeverNamesTheFace() {
        for (const char* face : {"chat", "dog", ""}) {
            EarFacts facts;
            facts.text = QString::fromUtf8(face);
            facts.language = QStringLiteral("en");
            const QString said = game::EarSpeech(EarStep::CardReached, facts).text;
            if (*face)
                QVERIFY2(!said.contains(QString::fromUtf8(face)), qPrintable(said));
        }
    }
};

QTEST_MAIN(TestEarTexts)
#include "tst_ear_texts.moc"
