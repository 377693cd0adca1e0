// The voice that reads a language: its main one, by the system's country,
// then a fixed order of countries, then the voice that names its country.
#include "platform/MainVoice.h"

#include <QtTest>

using platform::VoiceEntry;

namespace {

// What a speech service offers for English and French, in its own order:
// the Caribbean voice comes first and is filed under the United States.
const QList<VoiceEntry> kVoices{
    {"English (Caribbean)", QLocale(QLocale::English, QLocale::UnitedStates)},
    {"English (America)", QLocale(QLocale::English, QLocale::UnitedStates)},
    {"English (Scotland)", QLocale(QLocale::English, QLocale::UnitedKingdom)},
    {"English (Great Britain)", QLocale(QLocale::English, QLocale::UnitedKingdom)},
    {"English (India)", QLocale(QLocale::English, QLocale::India)},
    {"French (Belgium)", QLocale(QLocale::French, QLocale::Belgium)},
    {"French (France)", QLocale(QLocale::French, QLocale::France)},
    {"German", QLocale(QLocale::German, QLocale::Germany)},
    {"Russian (US)", QLocale(QLocale::Russian, QLocale::Russia)},
};

} // namespace

// Checks which voice MainVoiceIndex picks from a service's list for a language and a system
// locale, and the country order VoiceCountryOrder gives for it.
class TestMainVoice : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a language code, a system locale name and the expected voice name; an empty
    // name means no voice is expected.
    void mainVoice_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("voice");
        QTest::newRow("English on a French system: British") << "en"
                                                             << "fr_FR"
                                                             << "English (Great Britain)";
        // The Caribbean voice is listed first and filed under the United States, so this row
        // expects the voice naming that country rather than the first listed.
        QTest::newRow("English on an American system: American, not Caribbean")
            << "en"
            << "en_US"
            << "English (America)";
        QTest::newRow("English on an Indian system") << "en"
                                                     << "en_IN"
                                                     << "English (India)";
        QTest::newRow("English on a British system") << "en"
                                                     << "en_GB"
                                                     << "English (Great Britain)";
        // The system's country, the United States, has no French voice here, so the fixed order
        // decides: France before Belgium.
        QTest::newRow("French: France before Belgium") << "fr"
                                                       << "en_US"
                                                       << "French (France)";
        QTest::newRow("French on a Belgian system") << "fr"
                                                    << "fr_BE"
                                                    << "French (Belgium)";
        // The only German entry names no country, and it is still expected.
        QTest::newRow("German, a voice without a country in its name") << "de"
                                                                       << "fr_FR"
                                                                       << "German";
        // kVoices holds no Japanese entry, so the index is expected below zero.
        QTest::newRow("no voice") << "ja"
                                  << "fr_FR"
                                  << "";
    }

    void mainVoice() {
        QFETCH(QString, language);
        QFETCH(QString, system);
        QFETCH(QString, voice);
        // The result is a position in kVoices, or negative when no voice fits; QLocale(system)
        // reads names such as "fr_FR".
        const int index = platform::MainVoiceIndex(kVoices, language, QLocale(system));
        // A negative index becomes an empty string, which matches the empty expected name and
        // avoids indexing kVoices with it.
        QCOMPARE(index < 0 ? QString() : kVoices[index].name, voice);
    }

    // Without British voices, an American one, whatever the service lists first.
    void americanWithoutBritish() {
        // Caribbean, America and India; the expected 1 is America's position in this shorter list.
        const QList<VoiceEntry> voices{kVoices[0], kVoices[1], kVoices[4]};
        QCOMPARE(platform::MainVoiceIndex(voices, "en", QLocale("fr_FR")), 1);
    }

    // Of one country's voices none naming it: the first listed.
    void firstOfACountry() {
        // Both voices are British and neither name mentions a country, so index 0 is expected.
        const QList<VoiceEntry> voices{
            {"mb-en1", QLocale(QLocale::English, QLocale::UnitedKingdom)},
            {"rp", QLocale(QLocale::English, QLocale::UnitedKingdom)}};
        QCOMPARE(platform::MainVoiceIndex(voices, "en", QLocale("fr_FR")), 0);
    }

    void countryOrder() {
        // Only the head of each order is checked: with English on a French system, the United
        // Kingdom then the United States.
        QCOMPARE(platform::VoiceCountryOrder("en", QLocale("fr_FR")).mid(0, 2),
                 (QList<QLocale::Territory>{QLocale::UnitedKingdom, QLocale::UnitedStates}));
        // An Australian system puts Australia ahead of both.
        QCOMPARE(platform::VoiceCountryOrder("en", QLocale("en_AU")).mid(0, 3),
                 (QList<QLocale::Territory>{QLocale::Australia, QLocale::UnitedKingdom,
                                            QLocale::UnitedStates}));
        // For Japanese the whole order is Japan alone.
        QCOMPARE(platform::VoiceCountryOrder("ja", QLocale("fr_FR")),
                 (QList<QLocale::Territory>{QLocale::Japan}));
    }
};

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestMainVoice)
#include "tst_main_voice.moc"
