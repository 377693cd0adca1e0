#include "game/ComputerPlayer.h"

#include <array>

namespace game {

MemoryModel ModelOf(ComputerLevel level) {
    // Set by playing many simulated games (bench/bench_computer.cpp) against a
    // player who remembers half of what is shown: the easy robot loses most of
    // them, the medium one about half, the strong one most, yet it loses most
    // games against a player who forgets nothing.
    switch (level) {
    case ComputerLevel::Easy:
        return {0.45, 0.10};
    case ComputerLevel::Medium:
        return {0.70, 0.05};
    case ComputerLevel::Strong:
        return {0.85, 0.02};
    }
    return {};
}

QString ComputerName() {
    return QStringLiteral("Robot");
}

QStringList ComputerChoices() {
    return {QStringLiteral("Robot (facile)"), QStringLiteral("Robot (moyen)"),
            QStringLiteral("Robot (fort)")};
}

std::optional<ComputerLevel> ComputerLevelOfChoice(const QString& answer) {
    const QStringList choices = ComputerChoices();
    const std::array<ComputerLevel, 3> levels{ComputerLevel::Easy, ComputerLevel::Medium,
                                              ComputerLevel::Strong};
    for (int i = 0; i < 3; ++i) {
        if (answer == choices.at(i))
            return levels[i];
    }
    return std::nullopt;
}

ComputerMemory::ComputerMemory(MemoryModel model, platform::IRandom& random)
    : m_model(model), m_random(random) {}

void ComputerMemory::newGame() {
    m_shown.clear();
    m_remembered.clear();
    m_attemptOpen = false;
    m_firstCell = -1;
    m_firstFace.clear();
}

bool ComputerMemory::chance(double probability) {
    // A certainty takes no draw: a memory that forgets nothing uses none.
    if (probability >= 1.0)
        return true;
    if (probability <= 0.0)
        return false;
    return m_random.next() < probability;
}

void ComputerMemory::cardShown(int cell, const QString& faceKey) {
    if (!m_attemptOpen) {
        // A new attempt: what was remembered fades a little.
        for (auto it = m_remembered.begin(); it != m_remembered.end();) {
            if (chance(m_model.forget))
                it = m_remembered.erase(it);
            else
                ++it;
        }
        m_firstCell = cell;
        m_firstFace = faceKey;
    }
    m_attemptOpen = !m_attemptOpen;
    m_shown.insert(cell);
    // A card seen again while still remembered stays remembered.
    if (m_remembered.count(cell) == 0 && chance(m_model.remember))
        m_remembered[cell] = faceKey;
}

int ComputerMemory::drawAmong(const QList<int>& cells) {
    if (cells.isEmpty())
        return -1;
    return cells.at(platform::drawIndex(m_random, static_cast<int>(cells.size())));
}

int ComputerMemory::chooseCard(const QList<int>& cellsInPlay) {
    return m_attemptOpen ? chooseSecond(cellsInPlay) : chooseFirst(cellsInPlay);
}

int ComputerMemory::chooseFirst(const QList<int>& cellsInPlay) {
    QList<int> unshown;
    QList<int> remembered;
    for (const int cell : cellsInPlay) {
        if (!wasShown(cell))
            unshown.append(cell);
        else if (remembers(cell))
            remembered.append(cell);
    }
    // A pair remembered whole, the first one met on the board.
    for (const int cell : remembered) {
        for (const int other : remembered) {
            if (other != cell && m_remembered.at(other) == m_remembered.at(cell))
                return cell;
        }
    }
    if (!unshown.isEmpty())
        return drawAmong(unshown);
    if (!remembered.isEmpty())
        return drawAmong(remembered);
    return drawAmong(cellsInPlay);
}

int ComputerMemory::chooseSecond(const QList<int>& cellsInPlay) {
    QList<int> unshown;
    QList<int> forgotten;
    QList<int> others;
    for (const int cell : cellsInPlay) {
        if (cell == m_firstCell)
            continue;
        others.append(cell);
        if (remembers(cell) && m_remembered.at(cell) == m_firstFace)
            return cell;
        if (!wasShown(cell))
            unshown.append(cell);
        else if (!remembers(cell))
            forgotten.append(cell);
    }
    if (!unshown.isEmpty())
        return drawAmong(unshown);
    // Every card left was shown and the partner is not remembered: each card
    // remembered is known not to match, so the guess is among the forgotten.
    if (!forgotten.isEmpty())
        return drawAmong(forgotten);
    return drawAmong(others);
}

} // namespace game
