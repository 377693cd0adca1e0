#pragma once

#include "game/EarTexts.h"
#include "platform/ScreenReader.h"
#include "platform/Sound.h"
#include "platform/Speech.h"

#include <QObject>
#include <functional>

namespace game {

// Playing by ear without a screen reader: what the game says through the
// speech service and the sounds it plays. While a screen reader runs the
// game's own speech is silent (the reader already says the same), and only
// the sounds play; a reader that starts or stops during the game is followed. A new thing said cuts
// off the old one, except a verdict, which the next thing said waits for.
class EarPlay : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<qint64()>;
    // Without a screen reader service, none is known to run.
    EarPlay(platform::ISpeech* speech, platform::ISound* sound,
            platform::IScreenReader* screenReader, QObject* parent = nullptr, Clock clock = {});
    ~EarPlay() override;

    void setOn(bool on);
    bool isOn() const { return m_on; }

    // Whether a screen reader is running now.
    bool screenReaderActive() const;

    // Says a step of play, while on and without a screen reader.
    void say(EarStep step, const EarFacts& facts);
    // Says a saying even while off (a way of playing switched on or off);
    // said once the service answers, when it has not yet.
    void announce(const EarSaying& saying);
    // Plays a sound while on.
    void play(const QByteArray& samples);

    // The service answered: what was waiting for it is said.
    void speechAnswered();

    // What is missing to play by ear, as the switch's tooltip says it; none
    // when nothing is. The speech service is asked the first time.
    QString missing();

    // How long a verdict of that text is kept from being cut off, in ms.
    static qint64 verdictMs(const QString& text);

private:
    void speak(const EarSaying& saying);
    void screenReaderChanged();

    platform::ISpeech* m_speech;
    platform::ISound* m_sound;
    Clock m_clock;
    platform::IScreenReader* m_screenReader;
    bool m_on = false;
    qint64 m_verdictUntil = 0;
    EarSaying m_waiting;
};

} // namespace game
