// The game's own sounds, checked on the samples they are made of: the pitch
// of a cell's sound says its row and its place between the speakers its
// column; every sound is short, soft at both ends and never loud.

#include "platform/Tones.h"

#include <QTest>
#include <QtEndian>
#include <cmath>
#include <vector>

using namespace platform;

namespace {

struct Channels {
    std::vector<double> left, right;
};

Channels split(const QByteArray& pcm) {
    Channels c;
    for (qsizetype i = 0; i + 3 < pcm.size(); i += 4) {
        c.left.push_back(qFromLittleEndian<qint16>(pcm.constData() + i));
        c.right.push_back(qFromLittleEndian<qint16>(pcm.constData() + i + 2));
    }
    return c;
}

double rms(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v)
        sum += x * x;
    return v.empty() ? 0 : std::sqrt(sum / double(v.size()));
}

double peak(const std::vector<double>& v) {
    double p = 0;
    for (double x : v)
        p = std::max(p, std::abs(x));
    return p;
}

// The pitch of a stretch of samples, from its rising zero crossings.
double pitchOf(const std::vector<double>& v, std::size_t from, std::size_t to) {
    int rises = 0;
    std::size_t first = 0, last = 0;
    for (std::size_t i = from + 1; i < to && i < v.size(); ++i) {
        if (v[i - 1] < 0 && v[i] >= 0) {
            if (rises == 0)
                first = i;
            last = i;
            ++rises;
        }
    }
    return rises < 2 ? 0 : (rises - 1) * double(kSampleRate) / double(last - first);
}

std::vector<double> mono(const Channels& c) {
    std::vector<double> m(c.left.size());
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = c.left[i] + c.right[i];
    return m;
}

} // namespace

class TestTones : public QObject {
    Q_OBJECT

private slots:
    // Each row sounds at its own pitch, the top row highest, a clear step
    // (a fourth, about a third more) between neighbours.
    void rowsSoundAtTheirPitch_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<double>("hz");
        QTest::newRow("row 1") << 0 << 880.0;
        QTest::newRow("row 2") << 1 << 659.3;
        QTest::newRow("row 3") << 2 << 493.9;
        QTest::newRow("row 4") << 3 << 370.0;
    }

    void rowsSoundAtTheirPitch() {
        QFETCH(int, row);
        QFETCH(double, hz);
        QVERIFY(std::abs(rowFrequency(row) - hz) < 1.0);
        for (int column = 0; column < 5; ++column) {
            const std::vector<double> m = mono(split(cellTone(row, column, 5)));
            const double heard = pitchOf(m, 0, m.size());
            QVERIFY2(std::abs(heard - hz) / hz < 0.02,
                     qPrintable(QStringLiteral("row %1 column %2: %3 Hz heard, %4 Hz wanted")
                                    .arg(row)
                                    .arg(column)
                                    .arg(heard)
                                    .arg(hz)));
        }
        if (row > 0)
            QVERIFY(rowFrequency(row - 1) / rowFrequency(row) > 1.3);
    }

    // Columns spread from the left speaker to the right one, evenly; a board
    // of fewer columns spans the whole width too.
    void columnsSpreadFromLeftToRight_data() {
        QTest::addColumn<int>("columns");
        QTest::newRow("five columns") << 5;
        QTest::newRow("three columns") << 3;
        QTest::newRow("two columns") << 2;
    }

    void columnsSpreadFromLeftToRight() {
        QFETCH(int, columns);
        double lastShare = -1;
        for (int column = 0; column < columns; ++column) {
            const Channels c = split(cellTone(1, column, columns));
            const double share = rms(c.right) / (rms(c.left) + rms(c.right));
            QVERIFY2(share > lastShare + 0.1,
                     qPrintable(QStringLiteral("column %1: right share %2 after %3")
                                    .arg(column)
                                    .arg(share)
                                    .arg(lastShare)));
            lastShare = share;
            if (column == 0)
                QCOMPARE(peak(c.right), 0.0);
            if (column == columns - 1)
                QCOMPARE(peak(c.left), 0.0);
            if (2 * column == columns - 1)
                QVERIFY(std::abs(rms(c.left) - rms(c.right)) < 1.0);
        }
        QCOMPARE(columnBalance(0, columns), -1.0);
        QCOMPARE(columnBalance(columns - 1, columns), 1.0);
    }

    // Every sound is short, starts and ends softly (no click), and is never
    // louder than the level kept under speech.
    void everySoundIsShortSoftAndQuiet_data() {
        QTest::addColumn<QByteArray>("sound");
        QTest::newRow("top left cell") << cellTone(0, 0, 5);
        QTest::newRow("bottom right cell") << cellTone(3, 4, 5);
        QTest::newRow("pair found") << pairFoundTone();
        QTest::newRow("end") << endTone();
        QTest::newRow("edge knock") << edgeKnockTone();
    }

    void everySoundIsShortSoftAndQuiet() {
        QFETCH(QByteArray, sound);
        QVERIFY(!sound.isEmpty());
        QCOMPARE(sound.size() % (kChannels * 2), 0);
        QVERIFY(toneDurationMs(sound) >= 30);
        QVERIFY2(toneDurationMs(sound) <= kLongestToneMs,
                 qPrintable(QString::number(toneDurationMs(sound))));
        const Channels c = split(sound);
        const double loudest = std::max(peak(c.left), peak(c.right));
        QVERIFY(loudest > 1000);
        QVERIFY2(loudest <= kToneLevel * 32767 + 1, qPrintable(QString::number(loudest)));
        const double edge = 0.02 * 32767;
        QVERIFY(std::abs(c.left.front()) < edge && std::abs(c.right.front()) < edge);
        QVERIFY(std::abs(c.left.back()) < edge && std::abs(c.right.back()) < edge);
    }

    // The pair, the end and the knock are told apart from each other and
    // from any cell: by their notes, their length and their loudness.
    void eventSoundsAreDistinct() {
        const QByteArray pair = pairFoundTone(), end = endTone(), knock = edgeKnockTone();
        QVERIFY(pair != end && end != knock && pair != knock);
        // The pair rises: its second note is higher than its first.
        const std::vector<double> p = mono(split(pair));
        const std::size_t half = p.size() * 60 / 140;
        QVERIFY(pitchOf(p, half + 200, p.size()) > pitchOf(p, 0, half) * 1.4);
        // The end has three notes, rising, its last an octave over its first.
        const std::vector<double> e = mono(split(end));
        const std::size_t third = e.size() * 45 / 150;
        const double n1 = pitchOf(e, 0, third), n2 = pitchOf(e, third + 50, 2 * third),
                     n3 = pitchOf(e, 2 * third + 50, e.size());
        QVERIFY(n1 < n2 && n2 < n3);
        QVERIFY(std::abs(n3 / n1 - 2.0) < 0.05);
        // The knock: low, short and softer than any cell.
        const std::vector<double> k = mono(split(knock));
        QVERIFY(pitchOf(k, 0, k.size()) < rowFrequency(3) / 2);
        QVERIFY(toneDurationMs(knock) < toneDurationMs(cellTone(0, 0, 5)));
        QVERIFY(peak(k) < peak(mono(split(cellTone(3, 2, 5)))));
    }
};

QTEST_MAIN(TestTones)
#include "tst_tones.moc"
