#pragma once

#include <QString>

namespace game {

// "de" before a name, elided as French writes it before a vowel sound:
// "d'Anne", "d'Élodie", "d'Hugo", "d'Yves", but "de Léo", "de Yann",
// "de Joueur 2". Every h counts as mute: names with an aspirated h are too
// few to list, and "d'Henri" reads right. A Y followed by a consonant is a
// vowel ("Yves"); followed by a vowel it is a consonant ("Yann", "Yasmine").
QString OfName(const QString& name);

} // namespace game
