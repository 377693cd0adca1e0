#pragma once

#include "platform/Random.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <set>

// The computer opponent's memory and its choice of cards. It is told only what
// every player sees: each card shown face up (its cell and its face key) and,
// when it must choose, the cells still in play. Nothing dealt reaches it, so it
// cannot know a face it has not been shown.
namespace game {

enum class ComputerLevel { Easy, Medium, Strong };

// How well a memory holds what it is shown: each card shown is remembered with
// the first probability; at the start of each attempt, by either player, each
// card remembered is forgotten with the second.
struct MemoryModel {
    double remember = 1.0;
    double forget = 0.0;
};

MemoryModel ModelOf(ComputerLevel level);

// The name the computer plays under, and the three answers of player 2's box
// that choose it: "Robot (facile)", "Robot (moyen)", "Robot (fort)".
QString ComputerName();
QStringList ComputerChoices();
// The level an answer of player 2's box chooses, compared exactly as typed.
std::optional<ComputerLevel> ComputerLevelOfChoice(const QString& answer);

class ComputerMemory {
public:
    ComputerMemory(MemoryModel model, platform::IRandom& random);

    // A new deal: nothing has been shown.
    void newGame();
    // A card turned face up, by either player. Every two cards make an attempt.
    void cardShown(int cell, const QString& faceKey);
    // The next card to turn among the cells in play (those face down): the
    // first card of an attempt, or its second once one card has been shown.
    // -1 when none can be turned.
    int chooseCard(const QList<int>& cellsInPlay);

    bool attemptOpen() const { return m_attemptOpen; }
    bool wasShown(int cell) const { return m_shown.count(cell) > 0; }
    bool remembers(int cell) const { return m_remembered.count(cell) > 0; }
    int rememberedCount() const { return static_cast<int>(m_remembered.size()); }

private:
    int chooseFirst(const QList<int>& cellsInPlay);
    int chooseSecond(const QList<int>& cellsInPlay);
    int drawAmong(const QList<int>& cells);
    bool chance(double probability);

    MemoryModel m_model;
    platform::IRandom& m_random;
    // Ordered, so that the same draws forget the same cards in every run.
    std::set<int> m_shown;
    std::map<int, QString> m_remembered;
    bool m_attemptOpen = false;
    int m_firstCell = -1;
    QString m_firstFace;
};

} // namespace game
