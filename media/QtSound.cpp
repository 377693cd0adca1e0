#include "media/QtSound.h"

#include "platform/Tones.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

namespace media {

QtSound::QtSound(QObject* parent) : QObject(parent) {}

QtSound::~QtSound() {
    if (m_sink)
        m_sink->stop();
}

bool QtSound::hasOutput() {
    if (!m_asked) {
        m_asked = true;
        m_hasOutput = !QMediaDevices::defaultAudioOutput().isNull();
    }
    return m_hasOutput;
}

bool QtSound::makeSink() {
    if (m_sink)
        return true;
    if (!hasOutput())
        return false;
    QAudioFormat format;
    format.setSampleRate(platform::kSampleRate);
    format.setChannelCount(platform::kChannels);
    format.setSampleFormat(QAudioFormat::Int16);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (!device.isFormatSupported(format))
        return false;
    m_sink = new QAudioSink(device, format, this);
    m_buffer = new QBuffer(this);
    return true;
}

void QtSound::play(const QByteArray& samples) {
    if (samples.isEmpty() || !makeSink())
        return;
    // The sound before is cut off: the newest step is the one that matters.
    // A sink stopped and started again drops some of the sounds it is then
    // given on PulseAudio: each sound after the first has a sink of its own.
    m_sink->stop();
    if (m_played) {
        const QAudioFormat format = m_sink->format();
        m_sink->deleteLater();
        m_sink = new QAudioSink(QMediaDevices::defaultAudioOutput(), format, this);
    }
    m_played = true;
    m_buffer->close();
    m_buffer->setData(samples);
    m_buffer->open(QIODevice::ReadOnly);
    m_sink->start(m_buffer);
}

void QtSound::stop() {
    if (m_sink)
        m_sink->stop();
}

} // namespace media
