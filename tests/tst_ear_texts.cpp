// What the game says at each step when it is played by ear, as a table: the
// step, what it knows, and the words, language and kind of what is said; and
// the words of the board's size, the controls and the boxes.

#include "game/BoardLayout.h"
#include "game/EarTexts.h"

#include <QTest>

using game::CardSight;
using game::ControlKind;
using game::ControlView;
using game::EarFacts;
using game::EarStep;

// Q_DECLARE_METATYPE lets QTest::addColumn and QFETCH carry these game types through the data
// tables. Without it, the columns for step, sight and control will not compile.
Q_DECLARE_METATYPE(EarStep)
Q_DECLARE_METATYPE(CardSight)
Q_DECLARE_METATYPE(ControlView)

class TestEarTexts : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs the facts fed to EarSpeech with the saying expected back: its text, its
    // language, its verdict flag, and an optional follow-up text with its own language.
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

        // Nearly every expected saying is in this language. That includes the face-down and place
        // words when the card itself is English, because those words belong to the game, not to
        // the card.
        const QString fr = QStringLiteral("fr");
        // follow and followLanguage default to empty QStrings. Rows that expect no follow-up can
        // leave them out and still match an empty followText and followLanguage.
        const auto row = [&](const char* name, EarStep step, const QString& text,
                             const QString& language, int r, int c, CardSight sight, bool on,
                             const QString& said, const QString& saidLanguage, bool verdict,
                             const QString& follow = {}, const QString& followLanguage = {}) {
            // Values go in exactly the order the columns were declared. QTest checks each value's
            // type against its column, so a swapped argument fails when the table is built.
            QTest::newRow(name) << step << text << language << r << c << sight << on << said
                                << saidLanguage << verdict << follow << followLanguage;
        };
        // The input language is empty here, yet the saying comes back as "fr". The same fallback
        // holds for every row that passes {} as the language.
        row("start prompt", EarStep::StartPrompt, "Clique sur le bouton « Jouer »...", {}, 0, 0,
            CardSight::FaceDown, false, "Clique sur le bouton « Jouer »...", fr, false);
        row("game list line", EarStep::ListLine, "Animaux (thème)", {}, 0, 0, CardSight::FaceDown,
            false, "Animaux (thème)", fr, false);
        // ListChosen puts "Jeu choisi : " in front of the name and marks the saying a verdict.
        // With an empty name, as in the "nothing chosen" row, it says nothing and is no verdict.
        row("game chosen", EarStep::ListChosen, "Animaux", {}, 0, 0, CardSight::FaceDown, false,
            "Jeu choisi : Animaux", fr, true);
        // An arrow says only what the card shows: the tones tell its place.
        row("card face down", EarStep::CardReached, "chat", fr, 1, 2, CardSight::FaceDown, false,
            "cachée", fr, false);
        // CardReached reads a turned card's name in the card's own language. A face-down card
        // gives "cachée" and a found card gives "trouvée", both in French.
        row("card turned", EarStep::CardReached, "chat", fr, 0, 4, CardSight::Turned, false, "chat",
            fr, false);
        row("card found", EarStep::CardReached, "chat", fr, 3, 0, CardSight::Found, false,
            "trouvée", fr, false);
        // A turned card with an empty name falls back to "retournée" rather than saying nothing.
        row("card turned without a name", EarStep::CardReached, "", fr, 0, 4, CardSight::Turned,
            false, "retournée", fr, false);
        row("card turned in English", EarStep::CardReached, "dog", "en", 2, 1, CardSight::Turned,
            false, "dog", "en", false);
        // The English card gives no English here: the face-down word is French and no name is
        // spoken.
        row("card face down in English", EarStep::CardReached, "dog", "en", 2, 1,
            CardSight::FaceDown, false, "cachée", fr, false);
        // The whole place: the first card of a deal, the board entered by Tab.
        row("place face down", EarStep::CardPlace, "chat", fr, 1, 2, CardSight::FaceDown, false,
            "ligne 2, colonne 3, face cachée", fr, false);
        // Row and column are zero-based in the facts and one-based when spoken. Row 0, column 4 is
        // said as "ligne 1, colonne 5".
        row("place turned", EarStep::CardPlace, "chat", fr, 0, 4, CardSight::Turned, false,
            "ligne 1, colonne 5, chat", fr, false);
        row("place found", EarStep::CardPlace, "chat", fr, 3, 0, CardSight::Found, false,
            "ligne 4, colonne 1, trouvée", fr, false);
        // When the card's language is not French, the place and the name are split. The French
        // place goes in text, and the English name goes in followText with "en", so each can be
        // spoken in its own language. The French row above joins the name to the place instead.
        row("place turned in English", EarStep::CardPlace, "dog", "en", 2, 1, CardSight::Turned,
            false, "ligne 3, colonne 2", fr, false, "dog", "en");
        // Face down in English stays a single French saying with no follow-up, since no name is
        // spoken.
        row("place face down in English", EarStep::CardPlace, "dog", "en", 2, 1,
            CardSight::FaceDown, false, "ligne 3, colonne 2, face cachée", fr, false);
        row("card turned", EarStep::CardTurned, "dog", "en", 0, 0, CardSight::Turned, false, "dog",
            "en", false);
        row("picture turned", EarStep::CardTurned, "chat", {}, 0, 0, CardSight::Turned, false,
            "chat", fr, false);
        // Verdict is expected true only for the Verdict, Final, ListChosen (with a name),
        // BoardDealt, Replay and BoxOpened rows; every other step expects false.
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
        // Switch adds ": activé" or ": désactivé" to the text, chosen by facts.on.
        row("switched on", EarStep::Switch, "Rideau noir", {}, 0, 0, CardSight::FaceDown, true,
            "Rideau noir : activé", fr, false);
        row("switched off", EarStep::Switch, "Jouer à l'oreille", {}, 0, 0, CardSight::FaceDown,
            false, "Jouer à l'oreille : désactivé", fr, false);
        row("nothing chosen", EarStep::ListChosen, "", {}, 0, 0, CardSight::FaceDown, false, "", fr,
            false);
        // What the next key is about is never cut off by it.
        row("board dealt", EarStep::BoardDealt, "6 cartes, 2 lignes de 3", {}, 0, 0,
            CardSight::FaceDown, false, "6 cartes, 2 lignes de 3", fr, true);
        row("how to play again", EarStep::Replay, "Pour rejouer, appuie sur Entrée.", {}, 0, 0,
            CardSight::FaceDown, false, "Pour rejouer, appuie sur Entrée.", fr, true);
        row("box opened", EarStep::BoxOpened, "On arrête cette partie ? Entrée : Annuler.", {}, 0,
            0, CardSight::FaceDown, false, "On arrête cette partie ? Entrée : Annuler.", fr, true);
        row("focus", EarStep::Focus, "Un joueur, choisi", {}, 0, 0, CardSight::FaceDown, false,
            "Un joueur, choisi", fr, false);
        row("menu opened", EarStep::MenuOpened, "Menu", {}, 0, 0, CardSight::FaceDown, false,
            "Menu", fr, false);
    }

    // Copies each column into EarFacts and calls EarSpeech once. It then compares all five fields
    // of the saying, so an unexpected follow-up fails even on rows that expect none.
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
        // facts.place is left at its default here. The "state key" row therefore expects the state
        // text on its own, with no follow-up.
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
        // The empty face is still run through EarSpeech for both steps, but nothing is checked for
        // it.
        for (const char* face : {"chat", "dog", ""}) {
            for (EarStep step : {EarStep::CardReached, EarStep::CardPlace}) {
                EarFacts facts;
                facts.text = QString::fromUtf8(face);
                // Sight is left at EarFacts' default. This checks face-down wording only as long
                // as that default is CardSight::FaceDown.
                facts.language = QStringLiteral("en");
                const QString said = game::EarSpeech(step, facts).text;
                // The check is skipped for the empty face, because every string contains the empty
                // string and the check would always fail.
                if (*face)
                    QVERIFY2(!said.contains(QString::fromUtf8(face)), qPrintable(said));
            }
        }
    }

    // The state key on a card: its whole place, then the state after it.
    void stateAfterThePlace() {
        // With a place set, State speaks the place first as text and the state as a French
        // follow-up, and it is not a verdict. Compare the "state key" row, where no place is set
        // and the state itself is the text.
        EarFacts facts;
        facts.text = QStringLiteral("Coups : 5.");
        facts.place = QStringLiteral("ligne 2, colonne 3, face cachée");
        const game::EarSaying saying = game::EarSpeech(EarStep::State, facts);
        QCOMPARE(saying.text, facts.place);
        QCOMPARE(saying.followText, facts.text);
        QCOMPARE(saying.followLanguage, QStringLiteral("fr"));
        QVERIFY(!saying.verdict);
    }

    // Card count is twice the pair count; rows and columns come from BoardShapeFor. For example, 6
    // pairs gives 12 cards laid out as 3 rows of 4, not 2 rows of 6, while 5 pairs stays at 2 rows
    // of 5.
    void boardSize_data() {
        QTest::addColumn<int>("pairs");
        QTest::addColumn<QString>("said");
        for (auto [pairs, said] : {std::pair{3, "6 cartes, 2 lignes de 3"},
                                   {4, "8 cartes, 2 lignes de 4"},
                                   {5, "10 cartes, 2 lignes de 5"},
                                   {6, "12 cartes, 3 lignes de 4"},
                                   {8, "16 cartes, 4 lignes de 4"},
                                   {10, "20 cartes, 4 lignes de 5"}})
            QTest::addRow("%d pairs", pairs) << pairs << QString::fromUtf8(said);
    }
    void boardSize() {
        QFETCH(int, pairs);
        QFETCH(QString, said);
        const game::BoardShape shape = game::BoardShapeFor(pairs);
        // BoardSizeText takes the number of cards, not pairs, hence 2 * pairs. This ties the shape
        // rule and the words together, so changing either changes these strings.
        QCOMPARE(game::BoardSizeText(2 * pairs, shape.rows, shape.columns), said);
    }

    void controls_data() {
        QTest::addColumn<ControlView>("control");
        QTest::addColumn<QString>("said");
        // Builds a ControlView with everything off except enabled, which defaults to true. Rows
        // then only spell out the flags they test.
        const auto control = [](ControlKind kind, const QString& name, const QString& value = {},
                                bool checkable = false, bool checked = false,
                                bool exclusive = false, bool enabled = true) {
            ControlView view;
            view.kind = kind;
            view.name = name;
            view.value = value;
            view.checkable = checkable;
            view.checked = checked;
            view.exclusive = exclusive;
            view.enabled = enabled;
            return view;
        };
        QTest::newRow("button") << control(ControlKind::Button, "Jouer") << "Jouer";
        QTest::newRow("mode chosen")
            << control(ControlKind::Button, "Un joueur", {}, true, true) << "Un joueur, choisi";
        QTest::newRow("mode not chosen")
            << control(ControlKind::Button, "Deux joueurs", {}, true, false) << "Deux joueurs";
        // A single & marks an access key and is dropped; a doubled && is spoken as one literal &.
        QTest::newRow("access key") << control(ControlKind::Button, "&Annuler") << "Annuler";
        QTest::newRow("doubled ampersand")
            << control(ControlKind::Button, "Pile && face") << "Pile & face";
        // A disabled control ends with ", grisé". As the greyed menu item row shows, this comes
        // after any check state.
        QTest::newRow("greyed") << control(ControlKind::Button, "OK", {}, false, false, false,
                                           false)
                                << "OK, grisé";
        // A checkable check box says "coché" or "pas coché". A checkable button instead says ",
        // choisi" when checked and adds nothing when unchecked.
        QTest::newRow("check box on")
            << control(ControlKind::CheckBox, "&Deux contacteurs", {}, true, true)
            << "Deux contacteurs, coché";
        QTest::newRow("check box off")
            << control(ControlKind::CheckBox, "Son", {}, true, false) << "Son, pas coché";
        // An unnamed text field says "Case à écrire : " and its value, or ", vide" when empty. A
        // named field says its name, a space, then the value.
        QTest::newRow("field") << control(ControlKind::TextField, {}, "Paul")
                               << "Case à écrire : Paul";
        QTest::newRow("empty field")
            << control(ControlKind::TextField, {}) << "Case à écrire, vide";
        QTest::newRow("named field")
            << control(ControlKind::TextField, "Qui est le joueur 1 ?", "Paul")
            << "Qui est le joueur 1 ? Paul";
        // A choice says its name without the & and then its value. With no name, only the value is
        // said.
        QTest::newRow("choice") << control(ControlKind::Choice, "&Temps :", "2 secondes")
                                << "Temps : 2 secondes";
        QTest::newRow("choice without a name")
            << control(ControlKind::Choice, {}, "Robot (facile)") << "Robot (facile)";
        QTest::newRow("menu item on")
            << control(ControlKind::MenuItem, "Lire les cartes à voix haute", {}, true, true)
            << "Lire les cartes à voix haute, coché";
        QTest::newRow("menu item off")
            << control(ControlKind::MenuItem, "Rideau noir", {}, true) << "Rideau noir, pas coché";
        // An exclusive menu item speaks like a mode button, "choisi" or nothing. A non-exclusive
        // checkable item says "coché" or "pas coché".
        QTest::newRow("menu choice chosen")
            << control(ControlKind::MenuItem, "3 paires", {}, true, true, true)
            << "3 paires, choisi";
        QTest::newRow("menu choice not chosen")
            << control(ControlKind::MenuItem, "4 paires", {}, true, false, true) << "4 paires";
        // A trailing ellipsis character is dropped from the spoken name.
        QTest::newRow("menu item, dots")
            << control(ControlKind::MenuItem, "Accès par contacteur…") << "Accès par contacteur";
        QTest::newRow("menu item greyed")
            << control(ControlKind::MenuItem, "Jouer à l'oreille", {}, true, false, false, false)
            << "Jouer à l'oreille, pas coché, grisé";
        QTest::newRow("sub-menu") << control(ControlKind::SubMenu, "Nombre de paires")
                                  << "Nombre de paires, menu";
        // A control with neither name nor value gives an empty string.
        QTest::newRow("nothing to say") << control(ControlKind::Button, {}) << "";
    }
    void controls() {
        QFETCH(ControlView, control);
        QFETCH(QString, said);
        QCOMPARE(game::ControlText(control), said);
    }

    // With a field, the question is followed by "Déjà écrit : " and the text, or by "Rien n'est
    // écrit." when nothing is written. Otherwise an Enter button adds "Entrée : " and its label
    // without the &, ending in a full stop.
    void boxes_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("field");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("enterButton");
        QTest::addColumn<QString>("said");
        QTest::newRow("name") << "Qui est le joueur 1 ?" << true << "Joueur 1"
                              << ""
                              << "Qui est le joueur 1 ? Déjà écrit : Joueur 1.";
        QTest::newRow("nothing written") << "Qui est le joueur 2 ?" << true << ""
                                         << ""
                                         << "Qui est le joueur 2 ? Rien n'est écrit.";
        QTest::newRow("question") << "On arrête cette partie ?" << false << ""
                                  << "Annuler"
                                  << "On arrête cette partie ? Entrée : Annuler.";
        QTest::newRow("warning") << "Ce choix vaut jusqu'à la fin du jeu." << false << ""
                                 << "&OK"
                                 << "Ce choix vaut jusqu'à la fin du jeu. Entrée : OK.";
        // With no field and no button, the question comes back unchanged, and no full stop is
        // added.
        QTest::newRow("title only") << "Accès par contacteur" << false << ""
                                    << ""
                                    << "Accès par contacteur";
        // The doubled space is collapsed to one, and a full stop is added before the Enter part
        // when the question lacks one.
        QTest::newRow("no full stop") << "Jeu  enregistré" << false << ""
                                      << "OK"
                                      << "Jeu enregistré. Entrée : OK.";
    }
    void boxes() {
        QFETCH(QString, question);
        QFETCH(bool, field);
        QFETCH(QString, written);
        QFETCH(QString, enterButton);
        QFETCH(QString, said);
        game::BoxView box;
        box.question = question;
        box.field = field;
        box.written = written;
        box.enterButton = enterButton;
        // The "box opened" row above shows EarSpeech passing such a text through unchanged as a
        // verdict.
        QCOMPARE(game::BoxOpenedText(box), said);
    }
};

// The class is declared in this .cpp with Q_OBJECT, so the moc output must be included here.
// QTEST_MAIN supplies main.
QTEST_MAIN(TestEarTexts)
#include "tst_ear_texts.moc"
