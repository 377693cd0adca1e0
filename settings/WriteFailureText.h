#pragma once

#include "settings/ProfileFile.h"

#include <QString>

namespace settings {

// Why a write left a settings file as it was, in one plain French sentence or
// two that every box reporting a write uses. `file` names the file as a
// sentence would, without a capital: « le fichier des thèmes « … » », « le
// fichier Cartapareil-jeu.ini de ce jeu ». Empty for WriteFailure::None.
QString WriteFailureSentence(WriteFailure failure, const QString& file);

} // namespace settings
