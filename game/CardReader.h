#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class QAction;
class QWidget;

namespace platform {
class IDialogs;
class ISpeech;
} // namespace platform

namespace game {

// Cards read aloud: the switch "Lire les cartes à voix haute" (Ctrl+L) with
// what it says of the speech service, and what is said of the game in play,
// in which language, handed to the speech service. None of it waits for the
// service.
class CardReader : public QObject {
    Q_OBJECT
public:
    // The switch is an action of the window, so that its shortcut works there.
    CardReader(platform::ISpeech* speech, platform::IDialogs& dialogs, QWidget* window);
    ~CardReader() override;

    QAction* action() const { return m_action; }

    // The window is on screen: the service is started then when the switch
    // is on, so that start-up never waits for it.
    void windowShown();
    // The window's menu opens: the service is asked now, and the switch
    // follows its answer while the menu is open.
    void menuOpening();

    // The language a dealt card is read in ("fr", "en"); none for a picture.
    void setCardLanguage(int cell, const QString& language);
    QString cardLanguage(int cell) const {
        return cell >= 0 && cell < static_cast<int>(m_cardLanguages.size()) ? m_cardLanguages[cell]
                                                                            : QString();
    }
    // A card turned face up, named as its face is; a theme's card is read
    // in its list's language, any other in French.
    void cardTurned(int cell, const QString& faceName, bool themeCard);
    // The final message, said after the last card's name.
    void gameEnded(const QString& message);

    // The languages with a voice, for the theme editor's choice: none when
    // the service cannot read; nothing yet while it has not answered.
    std::optional<QStringList> voiceLanguages();

signals:
    // The speech service has answered, or its answer changed.
    void speechAnswered();

private:
    void setReadingAloud(bool on);
    void updateAction();
    bool canSay(const QString& language) const;

    platform::ISpeech* m_speech;
    platform::IDialogs& m_dialogs;
    QWidget* m_window;
    QAction* m_action = nullptr;
    std::array<QString, 20> m_cardLanguages;
    bool m_shown = false;
};

} // namespace game
