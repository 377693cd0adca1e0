#pragma once

class QCoreApplication;

namespace platform {

// Loads Qt's own French texts, so that the standard buttons and boxes of the
// toolkit ("Annuler", "Oui", the colour chooser...) speak the program's
// language. Returns false when the translations are not installed; the boxes
// then keep their English texts.
bool installQtTranslations(QCoreApplication& application);

} // namespace platform
