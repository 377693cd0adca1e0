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
    CardReached, // a card is reached by the arrows or the scan
    CardTurned,  // a card is turned: its face
    Verdict,     // the message line after an attempt
    Turn,        // whose turn it is, with two players
    Final,       // the message line at the end of a game
    State,       // the state key
    Control,     // a control reached by the scan: its name
    Switch,      // a way of playing switched on or off
};

// What a step knows.
struct EarFacts {
    QString text;     // the message, line, control, face or switch's name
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

EarSaying EarSpeech(EarStep step, const EarFacts& facts);

} // namespace game
