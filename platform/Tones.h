#pragma once

#include <QByteArray>

// The game's own short sounds, made as samples rather than shipped as files:
// the sound of a cell of the board (its pitch says the row, its place between
// the left and right speakers the column), the sound of a pair found, of the
// end of a game, and the soft knock of an arrow against the board's edge.
// Every sound is signed 16-bit stereo PCM, left sample first, at kSampleRate.
namespace platform {

constexpr int kSampleRate = 22050;
constexpr int kChannels = 2;
// No sound of the game is longer, so that a step of play never waits on one.
constexpr int kLongestToneMs = 150;
// The loudest sample of any sound, as a share of full scale: well under a
// voice's level, so that the speech is always heard above the sounds.
constexpr double kToneLevel = 0.3;

// The pitch of a row, in hertz: the top row highest, each row below a
// perfect fourth lower, so that rows are told apart by ear at once.
double rowFrequency(int row);
// Where a column sits between the speakers: -1 far left, 0 centre, +1 far
// right; columns spread evenly over the whole width.
double columnBalance(int column, int columns);

// The sound of a cell of a board of that many columns.
QByteArray cellTone(int row, int column, int columns);
// Two rising notes: a pair was found.
QByteArray pairFoundTone();
// Three rising notes: the game is over.
QByteArray endTone();
// A short, low and quiet knock: the arrow met the board's edge.
QByteArray edgeKnockTone();

// How long a sound of this format lasts, in milliseconds.
int toneDurationMs(const QByteArray& samples);

} // namespace platform
