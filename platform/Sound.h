#pragma once

#include <QByteArray>
#include <QString>

// The desktop's sound output, as the game reaches it: short sounds of its
// own, given as samples (platform/Tones.h), each cutting off the one before.
namespace platform {

class ISound {
public:
    virtual ~ISound() = default;
    // Whether there is an output to play to; asks the system the first time.
    virtual bool hasOutput() = 0;
    // Plays samples in the tones' format; returns at once.
    virtual void play(const QByteArray& samples) = 0;
    virtual void stop() = 0;
    // Why there is no output when the cause is the program's own (its media
    // module could not be loaded); empty otherwise.
    virtual QString problem() const { return {}; }
};

} // namespace platform
