#pragma once

#include "platform/Sound.h"

#include <QObject>
#include <memory>

class QAudioSink;
class QBuffer;

namespace media {

// Sounds through Qt Multimedia: one audio sink in the tones' format, made at
// the first sound (or the first question about the output), so that a game
// that never plays a sound never loads the multimedia backend.
class QtSound final : public QObject, public platform::ISound {
    Q_OBJECT
public:
    explicit QtSound(QObject* parent = nullptr);
    ~QtSound() override;

    bool hasOutput() override;
    void play(const QByteArray& samples) override;
    void stop() override;

private:
    bool makeSink();

    bool m_asked = false;
    bool m_hasOutput = false;
    bool m_played = false;
    QAudioSink* m_sink = nullptr;
    QBuffer* m_buffer = nullptr;
};

} // namespace media
