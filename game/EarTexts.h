#pragma once

#include "game/AccessibleTexts.h"

#include <QString>

// What the game says aloud when it is played by ear, step by step, as plain
// texts: the window says nothing that is not one of these.
namespace game {

// A step of play that is said.
enum class EarStep {
    StartPrompt, // the message line asks for the start button
    ListLine,    // a line of the game list is reached
    ListChosen,  // a line of the game list is chosen
    BoardDealt,  // the board is dealt: its size
    CardReached, // a card is reached by the arrows or the scan: what it shows
    CardPlace,   // a card's whole place: the first card after a deal, the
                 // board entered with Tab
    CardTurned,  // a card is turned: its face
    Verdict,     // the message line after an attempt
    Turn,        // whose turn it is, with two players
    Final,       // the message line at the end of a game
    Replay,      // after the end: how to play again
    State,       // the state key, after the place of the card under the keys
    Control,     // a control reached by the scan: its name
    Focus,       // a control the keys reach: its name and state
    BoxOpened,   // a box opened over the window: its question and its answer
    MenuOpened,  // a menu opened over the window
    Switch,      // a way of playing switched on or off
};

// What a step knows.
struct EarFacts {
    QString text;     // the message, line, control, face or switch's name
    QString place;    // for the state key: the place of the card under the keys
    QString language; // the face's language; French when none
    int row = 0;      // a card's place, from 0
    int column = 0;
    CardSight sight = CardSight::FaceDown;
    bool on = false; // a switch's new state
};

// What is said, in which language, and whether the next thing said may cut
// it off (a verdict, the final message and the game chosen are never cut
// off by the next card).
struct EarSaying {
    QString text;
    QString language;
    bool verdict = false;
    // Said right after, in its own language: a face of another language
    // than the place before it.
    QString followText;
    QString followLanguage;
    bool isEmpty() const { return text.isEmpty(); }
};

// "ligne 2, colonne 3, face cachée", "ligne 2, colonne 3, chat",
// "ligne 2, colonne 3, trouvée"; rows and columns counted from 1.
QString CardPlaceText(int row, int column, CardSight sight, const QString& faceName);

// What a card reached with an arrow says, short enough for the next arrow:
// "cachée", its face ("chat"), "trouvée". The tones already tell the row and
// the column; the whole place is one key away (S).
QString CardSightText(CardSight sight, const QString& faceName);

// "6 cartes, 2 lignes de 3".
QString BoardSizeText(int cards, int rows, int columns);

// The words after the end of a game: how to play again.
QString ReplayText();

// What a control is, as the keys meet it.
enum class ControlKind {
    Button,    // pressed; a checked one is "choisi"
    CheckBox,  // "coché" or "pas coché"
    TextField, // what is written in it
    Choice,    // the choice it shows (a drop-down list, a number)
    MenuItem,  // an item of a menu; a checkable one says whether it is on
    SubMenu,   // an item that opens a menu
};

struct ControlView {
    ControlKind kind = ControlKind::Button;
    QString name;  // as written on it or beside it; mnemonics and "…" are not said
    QString value; // a field's text, a list's choice
    bool checkable = false;
    bool checked = false;
    bool exclusive = false; // one of a group of which one is chosen
    bool enabled = true;
};

// "Jouer", "Un joueur, choisi", "Case à écrire : Paul", "Rideau noir, pas
// coché", "Nombre de paires, menu", "Jouer à l'oreille, grisé".
QString ControlText(const ControlView& control);

// A box opened over the window: its question, then the answer it proposes.
struct BoxView {
    QString question;    // the box's text, or its title when it has none
    bool field = false;  // the answer is written in a field
    QString written;     // what the field holds
    QString enterButton; // else the button Enter presses; none for neither
};

// "Qui est le joueur 1 ? Déjà écrit : Joueur 1.", "On arrête cette partie ?
// Entrée : Annuler."
QString BoxOpenedText(const BoxView& box);

// A menu opened: how to go over it.
QString MenuOpenedText();

EarSaying EarSpeech(EarStep step, const EarFacts& facts);

} // namespace game
