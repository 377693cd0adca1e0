/*
 * Builds the game's sounds as raw samples by appending enveloped, panned sine notes into one
 * buffer. A row sets a note's pitch, a column its place between the speakers, and toneDurationMs
 * reads the length back from the byte count. endTone's 45 + 45 + 60 ms make exactly
 * kLongestToneMs.
 */
#include "platform/Tones.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

// Pitch of row 0; each row below is five semitones lower.
constexpr double kTopRowHz = 880.0;
// Attack and release, in milliseconds: without them a tone clicks.
constexpr double kAttackMs = 6.0;
constexpr double kReleaseMs = 30.0;

struct Note {
    double hz = 0;
    int ms = 0;
    double level = kToneLevel;
    double balance = 0;
};

// Appends one note: a sine with a soft start and end, placed between the
// speakers at equal power.
void appendNote(QByteArray& out, const Note& note) {
    // A 120 ms cell note gives 120 × 22050 / 1000 = 2646 frames.
    const int frames = note.ms * kSampleRate / 1000;
    // Balance −1 gives angle 0, so left gain √2 and right 0; balance 0 gives π/4, so both gains
    // are 1.
    const double angle = (note.balance + 1.0) * std::numbers::pi / 4.0;
    const double leftGain = std::cos(angle) * std::numbers::sqrt2;
    const double rightGain = std::sin(angle) * std::numbers::sqrt2;
    const double attack = kAttackMs * kSampleRate / 1000.0;
    // Capped at half the note: the 40 ms knock has 882 frames, so its release is 441 frames
    // instead of 661.5.
    const double release = std::min(kReleaseMs * kSampleRate / 1000.0, frames / 2.0);
    const qsizetype start = out.size();
    // Four bytes per frame: two channels of two bytes.
    out.resize(start + qsizetype(frames) * kChannels * 2);
    char* at = out.data() + start;
    for (int i = 0; i < frames; ++i) {
        double envelope = 1.0;
        if (i < attack)
            envelope = i / attack;
        else if (frames - i < release)
            envelope = (frames - i) / release;
        const double wave = std::sin(2.0 * std::numbers::pi * note.hz * i / kSampleRate);
        const double value = wave * envelope * note.level * 32767.0;
        // Panned at equal power, neither side louder than the level allows.
        const auto sample = [](double v) {
            return static_cast<qint16>(std::lround(std::clamp(v, -32767.0, 32767.0)));
        };
        // Dividing by the larger gain puts the louder side at exactly the note's level; a centred
        // note has both gains 1, so nothing changes.
        const double scale = std::max(leftGain, rightGain);
        qToLittleEndian<qint16>(sample(value * leftGain / scale), at);
        qToLittleEndian<qint16>(sample(value * rightGain / scale), at + 2);
        at += 4;
    }
}

} // namespace

double rowFrequency(int row) {
    // Row 1 gives 880 × 2^(−5/12) ≈ 659 Hz.
    return kTopRowHz * std::pow(2.0, -5.0 * row / 12.0);
}

double columnBalance(int column, int columns) {
    if (columns <= 1)
        return 0;
    // With 4 columns, column 0 is −1, column 1 is −1/3 and column 3 is +1.
    return std::clamp(-1.0 + 2.0 * column / (columns - 1), -1.0, 1.0);
}

QByteArray cellTone(int row, int column, int columns) {
    QByteArray out;
    appendNote(out, {rowFrequency(row), 120, kToneLevel, columnBalance(column, columns)});
    return out;
}

QByteArray pairFoundTone() {
    QByteArray out;
    appendNote(out, {1046.5, 60});
    appendNote(out, {1568.0, 80});
    return out;
}

QByteArray endTone() {
    QByteArray out;
    appendNote(out, {523.25, 45});
    appendNote(out, {659.25, 45});
    appendNote(out, {1046.5, 60});
    return out;
}

QByteArray edgeKnockTone() {
    QByteArray out;
    appendNote(out, {110.0, 40, kToneLevel / 2});
    return out;
}

int toneDurationMs(const QByteArray& samples) {
    const qsizetype frames = samples.size() / (kChannels * 2);
    // Integer division truncates: 2646 frames give 2646000 / 22050 = 120 ms.
    return static_cast<int>(frames * 1000 / kSampleRate);
}

} // namespace platform
