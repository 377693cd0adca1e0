// The sample themes the build writes beside the program: what the file holds,
// and that a settings file already there is never touched.

#include "decks/TextCard.h"
#include "platform/Fonts.h"
#include "settings/modReadWriteINI.h"
#include "support/Files.h"
#include "themes/ElementList.h"
#include "themes/ThemeLanguages.h"
#include "themes/ThemeLook.h"
#include "themes/ThemeStore.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the generator on a folder; its exit code, and what it printed.
int runGenerator(const QString& folder, QString* output = nullptr) {
    QProcess tool;
    // SAMPLE_THEMES_TOOL is the generator's path, supplied at build time as a macro.
    tool.start(QStringLiteral(SAMPLE_THEMES_TOOL), {folder});
    // A run longer than 30 seconds, or one that ends in a crash, gives -1, so a caller that
    // expects 0 fails in both cases.
    if (!tool.waitForFinished(30000))
        return -1;
    if (output)
        *output = QString::fromLocal8Bit(tool.readAllStandardOutput());
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// Loads the sample themes into the theme table, with the fonts this machine
// has (or stands in for), as the game does.
bool loadSamples(const QString& folder) {
    // If the generator fails, the theme table is left as it was and the caller's QVERIFY stops the
    // test.
    if (runGenerator(folder) != 0)
        return false;
    const QStringList installed = platform::installedFontNames();
    themes::LoadTargets targets;
    targets.sIniPath = folder + QStringLiteral("/Cartapareil.ini");
    // The lambda captures the installed names by reference. It is only called inside LoadThemes,
    // while that list is still alive. Font names are matched without regard to case.
    targets.isInstalledFont = [&](const QString& name) {
        return installed.contains(name, Qt::CaseInsensitive);
    };
    themes::LoadThemes(targets);
    return true;
}

QStringList elementsOf(const QString& expanded) {
    // An empty string gives no elements, not QString::split's single empty element; for example ""
    // gives {} and "a,b" gives {"a","b"}.
    return expanded.isEmpty() ? QStringList() : expanded.split(QLatin1Char(','));
}

} // namespace

class TestSampleThemes : public QObject {
    Q_OBJECT

private slots:
    // Substitutions are installed once, before any theme is loaded or text is measured, so fonts
    // missing on the machine still measure as something.
    void initTestCase() { platform::installFontSubstitutions(); }

    void writesPlayableThemesInTheFileFormat() {
        QTemporaryDir dir;
        QString said;
        QCOMPARE(runGenerator(dir.path(), &said), 0);
        // The generator prints "written" when it creates the file and "kept" when a file is
        // already there (see anExistingFileIsKept).
        QVERIFY2(said.contains(QStringLiteral("written")), qPrintable(said));
        const QString path = dir.path() + QStringLiteral("/Cartapareil.ini");
        const QByteArray bytes = readBytes(path);

        // Windows-1252 and CR LF: the section name's "è" is the one byte E8.
        QVERIFY(bytes.startsWith("[Th\xe8mes]\r\n"));
        // Equal counts mean every LF is preceded by a CR, so no line ends with a bare LF.
        QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
        QVERIFY(bytes.endsWith("\r\n"));

        QList<std::pair<QString, std::int32_t>> gameList;
        themes::LoadTargets targets;
        targets.sIniPath = path;
        // Every font counts as installed here, so this load does not depend on the machine's
        // fonts.
        targets.isInstalledFont = [](const QString&) { return true; };
        targets.clearGameList = [&] { gameList.clear(); };
        targets.xTempAddItem = [&](const QString& text, std::int32_t data) {
            gameList.append({text, data});
        };
        themes::LoadThemes(targets);

        QVERIFY(themes::aThemes.size() >= 4);
        // The game list must hold one entry per theme plus one extra entry.
        QCOMPARE(gameList.size(), static_cast<qsizetype>(themes::aThemes.size()) + 1);
        bool numberRange = false, letterRange = false, partners = false, styled = false;
        for (const themes::ThemeRecord& theme : themes::aThemes) {
            // Counted after range expansion, so "[1-20]" counts as twenty elements.
            QVERIFY2(themes::CountElements(theme.sList1Expanded) >= 10, qPrintable(theme.sName));
            // Loaded whole: the record gives back the stored value.
            QCOMPARE(themes::ThemeValueText(theme),
                     modReadWriteINI::ReadIniValue(path, themes::kThemesSection, theme.sName));
            QVERIFY(themes::ReadColourPart(themes::FirstColourPart(theme.sColours)).has_value());
            QVERIFY(themes::ReadColourPart(themes::SecondColourPart(theme.sColours)).has_value());
            // These flags collect results across all themes. Together the samples must include a
            // number range, a letter range, a theme with a second list, and a bold or italic
            // style.
            numberRange = numberRange || theme.sList1.contains(QStringLiteral("[1-"));
            letterRange = letterRange || theme.sList1.contains(QStringLiteral("[A-"));
            if (!theme.sList2.isEmpty()) {
                partners = true;
                // A second list must have as many elements as the first, and the two colour parts
                // must differ.
                QCOMPARE(themes::CountElements(theme.sList2Expanded),
                         themes::CountElements(theme.sList1Expanded));
                QVERIFY(themes::FirstColourPart(theme.sColours) !=
                        themes::SecondColourPart(theme.sColours));
            }
            const themes::StyleFlags style = themes::StyleFromCode(theme.sStyle);
            styled = styled || style.bold || style.italic;
        }
        QVERIFY(numberRange);
        QVERIFY(letterRange);
        QVERIFY(partners);
        QVERIFY(styled);
        QVERIFY(themes::FindTheme(QStringLiteral("Nombres de 1 à 20")) >= 0);
    }

    // The animals' English words are read in English, their French names and
    // every other sample theme in French.
    void sampleLanguages_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("animals") << QStringLiteral("Animaux en anglais") << "fr"
                                 << "en";
        QTest::newRow("number words") << QStringLiteral("Nombres en lettres") << "fr"
                                      << "fr";
        QTest::newRow("letters") << QStringLiteral("Lettres de l'alphabet") << "fr"
                                 << "fr";
    }

    void sampleLanguages() {
        QFETCH(QString, theme);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QTemporaryDir dir;
        QVERIFY(loadSamples(dir.path()));
        // A negative result means the theme was not found; the index is cast to size_t only after
        // that check.
        const std::int16_t found = themes::FindTheme(theme);
        QVERIFY(found >= 0);
        const QString stored = themes::aThemes.at(std::size_t(found)).sLanguages;
        // Index 1 and index 2 give the language of the first list and of the second list.
        QCOMPARE(themes::ListLanguage(stored, 1), first);
        QCOMPARE(themes::ListLanguage(stored, 2), second);
    }

    // Young readers see big texts: the widest element of each sample theme,
    // of either list, fills most of the card's width in the card font the deal
    // sets, and every element fits inside the card.
    void elementsFillTheCard_data() {
        QTest::addColumn<QString>("theme");
        for (const char* name : {"Animaux en anglais", "Couleurs", "Lettres de l'alphabet",
                                 "Nombres de 1 à 20", "Nombres en lettres"})
            QTest::newRow(name) << QString::fromUtf8(name);
    }

    void elementsFillTheCard() {
        QFETCH(QString, theme);
        QTemporaryDir dir;
        QVERIFY(loadSamples(dir.path()));
        const std::int16_t found = themes::FindTheme(theme);
        QVERIFY(found >= 0);
        const themes::ThemeRecord& record = themes::aThemes.at(std::size_t(found));

        // The font is built from the record's name, size and style code, the same way the card
        // font is set at the deal.
        QFont font(record.sFontName);
        font.setPointSizeF(record.sngFontSize);
        const themes::StyleFlags style = themes::StyleFromCode(record.sStyle);
        font.setBold(style.bold);
        font.setItalic(style.italic);
        font.setUnderline(style.underline);
        // Measured on a card as the renderer draws it.
        const QImage card(decks::kTextCardSize, decks::kTextCardSize,
                          QImage::Format_ARGB32_Premultiplied);
        // Metrics are taken against a card-sized image, so they use that device's resolution
        // rather than the screen's.
        const QFontMetricsF metrics(font, &card);
        QVERIFY(metrics.height() <= decks::kTextCardSize);

        qreal widest = 0;
        for (const QString& element :
             elementsOf(record.sList1Expanded) + elementsOf(record.sList2Expanded)) {
            const qreal width = metrics.horizontalAdvance(element);
            // Both the advance and the ink bounds are checked, since an italic glyph's ink can
            // reach past its advance.
            const QRectF ink = metrics.tightBoundingRect(element);
            QVERIFY2(width <= decks::kTextCardSize && ink.width() <= decks::kTextCardSize,
                     qPrintable(QStringLiteral("%1: %2 px").arg(element).arg(width)));
            widest = std::max(widest, width);
        }
        // For a card 200 px wide, for example, the widest element would have to reach 140 px.
        QVERIFY2(widest >= 0.7 * decks::kTextCardSize,
                 qPrintable(QStringLiteral("widest element %1 px").arg(widest)));
    }

    // Each capital letter is paired with its small letter.
    void lettersPairWithTheirSmallLetter() {
        QTemporaryDir dir;
        QVERIFY(loadSamples(dir.path()));
        const std::int16_t found = themes::FindTheme(QStringLiteral("Lettres de l'alphabet"));
        QVERIFY(found >= 0);
        const themes::ThemeRecord& record = themes::aThemes.at(std::size_t(found));
        const QStringList capitals = elementsOf(record.sList1Expanded);
        const QStringList small = elementsOf(record.sList2Expanded);
        QCOMPARE(capitals.size(), 26);
        QCOMPARE(small.size(), 26);
        for (int i = 0; i < 26; ++i) {
            // The expected letters are built as 'A'+i and 'a'+i, so index i pairs the i-th capital
            // with its small letter, in alphabet order.
            QCOMPARE(capitals.at(i), QString(QChar('A' + i)));
            QCOMPARE(small.at(i), QString(QChar('a' + i)));
        }
    }

    void anExistingFileIsKept() {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Cartapareil.ini");
        // The player's own theme file, in the game's Windows-1252 bytes with CR LF line ends.
        const QByteArray mine("[Th\xe8mes]\r\nMon th\xe8me=Arial;;50;0,0,0;[1-10];\r\n");
        {
            // The inner scope closes the file before the generator runs.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(mine), mine.size());
        }
        QString said;
        QCOMPARE(runGenerator(dir.path(), &said), 0);
        QVERIFY2(said.contains(QStringLiteral("kept")), qPrintable(said));
        QCOMPARE(readBytes(path), mine);

        // Even an empty file is the player's.
        QFile::remove(path);
        // This creates a file of zero bytes; the temporary QFile closes it at the end of the
        // statement.
        QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        QCOMPARE(runGenerator(dir.path()), 0);
        // A zero-length file must be left alone and not treated as missing.
        QCOMPARE(readBytes(path), QByteArray());
    }
};

QTEST_MAIN(TestSampleThemes)
#include "tst_sample_themes.moc"
