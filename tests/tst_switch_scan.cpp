// The scanning of switch users, driven by its step handler and a scripted
// clock: one switch (the offer moves by itself, resting after its passes),
// two switches (one moves, one chooses), the release delay against double
// hits, and the longer pause on the first item.

#include "game/SwitchScan.h"
#include "platform/Timer.h"

#include <QSignalSpy>
#include <QTest>

using game::ScanSettings;
using game::SwitchScan;

namespace {

struct Scripted {
    qint64 now = 10000;
    ScanSettings settings;
    SwitchScan scan{nullptr, [this] { return now; }};
    QList<int> offers, choices;
    int rests = 0;

    explicit Scripted(ScanSettings s = {}) : settings(s) {
        scan.setSettings(settings);
        QObject::connect(&scan, &SwitchScan::offered, [this](int i) { offers << i; });
        QObject::connect(&scan, &SwitchScan::chosen, [this](int i) { choices << i; });
        QObject::connect(&scan, &SwitchScan::rested, [this] { ++rests; });
    }
    // Time passes by a step, and the step timer ticks.
    void tick(qint64 ms = 1000) {
        now += ms;
        QVERIFY(scan.stepTimer()->isEnabled());
        scan.step();
    }
    bool press(int key) { return scan.press(key); }
};

ScanSettings twoSwitches() {
    ScanSettings s;
    s.twoSwitches = true;
    return s;
}

} // namespace

class TestSwitchScan : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::Timer::setManualMode(true); }

    // One switch: the offer moves at each step and the switch chooses the
    // item offered; the first item is offered longer.
    void oneSwitchChoosesTheItemOffered() {
        Scripted s;
        s.scan.begin(4);
        QCOMPARE(s.offers, QList<int>{0});
        QCOMPARE(s.scan.stepTimer()->interval(), 2000);
        s.tick(2000);
        QCOMPARE(s.scan.stepTimer()->interval(), 1000);
        s.tick();
        QCOMPARE(s.offers, (QList<int>{0, 1, 2}));
        QVERIFY(s.press(Qt::Key_Space));
        QCOMPARE(s.choices, QList<int>{2});
        // Only the one switch counts: the second key is any other key.
        QVERIFY(!s.press(Qt::Key_Return));
        QCOMPARE(s.choices.size(), 1);
        // Wrapping back to the first item gives it the long pause again.
        s.tick();
        s.tick();
        QCOMPARE(s.scan.current(), 0);
        QCOMPARE(s.scan.stepTimer()->interval(), 2000);
    }

    // After the passes without a choice the scan rests: nothing offered, no
    // step pending; a press wakes it at the first item and chooses nothing.
    void restsAfterItsPasses_data() {
        QTest::addColumn<int>("passes");
        QTest::newRow("three passes") << 3;
        QTest::newRow("one pass") << 1;
    }

    void restsAfterItsPasses() {
        QFETCH(int, passes);
        ScanSettings settings;
        settings.passes = passes;
        Scripted s(settings);
        s.scan.begin(3);
        for (int i = 0; i < 3 * passes - 1; ++i)
            s.tick();
        QCOMPARE(s.rests, 0);
        QCOMPARE(s.offers.size(), 3 * passes);
        s.tick();
        QCOMPARE(s.rests, 1);
        QVERIFY(s.scan.isResting());
        QCOMPARE(s.scan.current(), -1);
        QVERIFY(!s.scan.stepTimer()->isEnabled());
        s.now += 5000;
        QVERIFY(s.press(Qt::Key_Space));
        QVERIFY(s.choices.isEmpty());
        QCOMPARE(s.scan.current(), 0);
        QVERIFY(s.scan.isScanning());
        QVERIFY(s.scan.stepTimer()->isEnabled());
    }

    // Two switches: the first moves the offer, the second chooses; nothing
    // moves by itself and nothing rests.
    void twoSwitchesMoveAndChoose() {
        Scripted s(twoSwitches());
        s.scan.begin(3);
        QVERIFY(!s.scan.stepTimer()->isEnabled());
        for (int i = 0; i < 4; ++i) {
            s.now += 600;
            QVERIFY(s.press(Qt::Key_Space));
        }
        QCOMPARE(s.offers, (QList<int>{0, 1, 2, 0, 1}));
        s.now += 600;
        QVERIFY(s.press(Qt::Key_Enter));
        QCOMPARE(s.choices, QList<int>{1});
        QCOMPARE(s.rests, 0);
    }

    // Any two keys may be the switches.
    void otherKeysAsSwitches() {
        ScanSettings settings = twoSwitches();
        settings.firstKey = Qt::Key_1;
        settings.secondKey = Qt::Key_2;
        Scripted s(settings);
        s.scan.begin(2);
        QVERIFY(!s.press(Qt::Key_Space));
        QVERIFY(!s.press(Qt::Key_Return));
        QVERIFY(s.press(Qt::Key_1));
        s.now += 600;
        QVERIFY(s.press(Qt::Key_2));
        QCOMPARE(s.choices, QList<int>{1});
    }

    // A second hit sooner than the release delay is a double hit: ignored,
    // though used up; one after it counts.
    void releaseDelayIgnoresDoubleHits_data() {
        QTest::addColumn<int>("releaseMs");
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<int>("choices");
        QTest::newRow("bounce") << 500 << 80 << 1;
        QTest::newRow("just inside") << 500 << 499 << 1;
        QTest::newRow("just after") << 500 << 500 << 2;
        QTest::newRow("no delay") << 0 << 0 << 2;
    }

    void releaseDelayIgnoresDoubleHits() {
        QFETCH(int, releaseMs);
        QFETCH(int, gapMs);
        QFETCH(int, choices);
        ScanSettings settings;
        settings.releaseMs = releaseMs;
        Scripted s(settings);
        s.scan.begin(5);
        QVERIFY(s.press(Qt::Key_Space));
        s.now += gapMs;
        QVERIFY(s.press(Qt::Key_Space));
        QCOMPARE(s.choices.size(), choices);
        // A held switch repeats; its repeats never count.
        s.now += 5000;
        QVERIFY(s.scan.press(Qt::Key_Space, true));
        QCOMPARE(s.choices.size(), choices);
    }

    // The settings are kept within their bounds; a new step time applies at once.
    void settingsBounded() {
        ScanSettings wild;
        wild.stepMs = 100;
        wild.passes = 0;
        wild.firstPauseMs = 10;
        wild.releaseMs = -5;
        const ScanSettings b = wild.bounded();
        QCOMPARE(b.stepMs, ScanSettings::kMinStepMs);
        QCOMPARE(b.passes, 1);
        QCOMPARE(b.firstPauseMs, b.stepMs);
        QCOMPARE(b.releaseMs, 0);
        wild.stepMs = 60000;
        QCOMPARE(wild.bounded().stepMs, ScanSettings::kMaxStepMs);

        Scripted s;
        s.scan.begin(3);
        s.tick(2000);
        ScanSettings slower;
        slower.stepMs = 3000;
        slower.firstPauseMs = 4000;
        s.scan.setSettings(slower);
        QCOMPARE(s.scan.stepTimer()->interval(), 3000);
    }

    // Nothing to scan: nothing offered, and a press does nothing but is used up.
    void emptyLevel() {
        Scripted s;
        s.scan.begin(0);
        QVERIFY(s.offers.isEmpty());
        QVERIFY(!s.scan.isScanning());
        QVERIFY(s.press(Qt::Key_Space));
        QVERIFY(s.choices.isEmpty());
        s.scan.begin(2);
        s.scan.stop();
        QVERIFY(!s.scan.stepTimer()->isEnabled());
        QCOMPARE(s.scan.current(), -1);
    }
};

QTEST_MAIN(TestSwitchScan)
#include "tst_switch_scan.moc"
