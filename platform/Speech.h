#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The desktop's speech service, as the game reaches it: started in the
// background, asked for the languages it has voices for, and given texts to
// say. Nothing here waits for the service.
namespace platform {

enum class SpeechStatus {
    NotStarted, // nothing asked of the service yet
    Starting,   // asked; no answer yet
    Ready,      // voices are there
    NoVoice,    // the service answered, with no voice at all
    NoService,  // no speech service, or none that answers
};

// How a text takes its turn with what is still being said.
enum class SpeechTurn {
    Interrupt, // cuts off what is being said
    After,     // waits for it to end (dropped by the next interruption)
    Kept,      // waits for it as well, and a text after it never takes its place
};

class ISpeech {
public:
    virtual ~ISpeech() = default;
    // Starts the service in the background the first time; returns at once.
    virtual void start() = 0;
    virtual SpeechStatus status() const = 0;
    // The languages that have a voice, as codes ("fr", "en"), once Ready.
    virtual QStringList languages() const = 0;
    // Says a text in a language that has a voice; nothing before Ready.
    virtual void say(const QString& text, const QString& language, SpeechTurn turn) = 0;
    // Stops whatever is being said.
    virtual void stop() = 0;
    // With NoService, why, when the cause is the program's own (its media
    // module could not be loaded); empty otherwise.
    virtual QString problem() const { return {}; }
    // Runs on the window's thread each time the status or the languages change.
    virtual void setStatusListener(std::function<void()> listener) = 0;
};

} // namespace platform
