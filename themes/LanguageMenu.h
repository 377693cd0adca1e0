#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QMenu;

namespace themes {

// Fills a language sub-menu: every language the speech service has a voice
// for, and the one chosen and French even without a voice, so that the menu
// always shows what is chosen. `answer` is the service's list, none while it
// has not answered; a language without a voice carries `mutedTip`.
void FillLanguageMenu(QMenu& menu, const std::optional<QStringList>& answer, const QString& current,
                      const QString& mutedTip,
                      const std::function<void(const QString& code)>& choose);

} // namespace themes
