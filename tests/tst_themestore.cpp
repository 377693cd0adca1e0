// The theme store: loading the themes from settings files written byte by
// byte, the lookup by name, the stored value text, and the style and colour
// readings shared by the deal and the editor.
#include "platform/Fonts.h"
#include "settings/modReadWriteINI.h"
#include "themes/ElementList.h"
#include "themes/ThemeLook.h"
#include "themes/ThemeStore.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <utility>

using namespace themes;

namespace {

// What LoadThemes did to the editor's list, call by call.
class RecordingThemeList final : public IThemeList {
public:
    void setThemeListEnabled(bool enabled) override {
        calls << (enabled ? QStringLiteral("enable") : QStringLiteral("disable"));
        this->enabled = enabled;
    }
    void clearThemeList() override {
        calls << QStringLiteral("clear");
        names.clear();
    }
    void addThemeName(const QString& name) override {
        calls << QStringLiteral("add ") + name;
        // The list is disabled while the table is rebuilt.
        addedWhileEnabled = addedWhileEnabled || enabled;
        names << name;
    }
    void selectNoTheme() override { calls << QStringLiteral("select none"); }

    QStringList calls;
    QStringList names;
    bool enabled = true;
    bool addedWhileEnabled = false;
};

// A settings file, the installed fonts and the two lists that a load fills.
class Store {
public:
    Store() { iniPath = dir.path() + QStringLiteral("/Cartapareil.ini"); }

    // The file in Windows-1252 with CR LF line ends, as the program keeps it:
    // every line given is Latin-1 text here, so its bytes are the file's.
    bool writeFile(const QList<QByteArray>& lines) {
        QByteArray bytes;
        for (const QByteArray& line : lines)
            bytes += line + "\r\n";
        QFile file(iniPath);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    // A file with a "Thèmes" section of these entries.
    bool writeThemes(const QList<QByteArray>& entries) {
        QList<QByteArray> lines{QByteArray("[Th\xe8mes]")};
        lines += entries;
        return writeFile(lines);
    }

    LoadTargets targets() {
        LoadTargets t;
        t.sIniPath = iniPath;
        t.isInstalledFont = [this](const QString& name) {
            for (const QString& font : fonts) {
                if (font.compare(name, Qt::CaseInsensitive) == 0)
                    return true;
            }
            return false;
        };
        t.clearGameList = [this] {
            gameList.clear();
            ++clears;
        };
        t.xTempAddItem = [this](const QString& text, std::int32_t data) {
            gameList.append({text, data});
        };
        t.editorList = &editor;
        return t;
    }

    void load() { LoadThemes(targets()); }

    QStringList gameNames() const {
        QStringList names;
        for (const auto& entry : gameList)
            names << entry.first;
        return names;
    }

    QTemporaryDir dir;
    QString iniPath;
    QStringList fonts{QStringLiteral("Arial"), QStringLiteral("Comic Sans MS"),
                      QStringLiteral("DejaVu Sans")};
    QList<std::pair<QString, std::int32_t>> gameList;
    int clears = 0;
    RecordingThemeList editor;
};

const QString kRandom = QStringLiteral("(Au hasard)");

ThemeRecord named(const QString& name) {
    ThemeRecord theme;
    theme.sName = name;
    return theme;
}

} // namespace

class tst_ThemeStore : public QObject {
    Q_OBJECT

private slots:
    void emptySectionLeavesOneBlankRecord_data();
    void emptySectionLeavesOneBlankRecord();
    void keysLoadInFileOrderWithTheirFields();
    void emptyValueIsOnlyInTheEditorList();
    void fontCheck_data();
    void fontCheck();
    void playableFromTenElements_data();
    void playableFromTenElements();
    void fieldCount_data();
    void fieldCount();
    void shortValueKeepsTheOtherThemes();
    void themesPastTheBoundsLoadUnexpanded();
    void themesPastTheFileBoundLoadUnexpanded();
    void sizeField_data();
    void sizeField();
    void editorListIsDisabledWhileLoading();
    void loadResetsTheSelectionAndLeavesTheDirtyFlag();
    void loadReplacesTheWholeTable();
    void findThemeIsExactAndFindsTheFirst();
    void fontSizeText_data();
    void fontSizeText();
    void valueTextReadsBackAsTheSameTheme();
    void styleCodes_data();
    void styleCodes();
    void colourParts_data();
    void colourParts();
    void readColourPart_data();
    void readColourPart();
    void windowsFontNamesAreInstalledThroughTheirSubstitutes_data();
    void windowsFontNamesAreInstalledThroughTheirSubstitutes();
};

void tst_ThemeStore::emptySectionLeavesOneBlankRecord_data() {
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::newRow("no file") << QList<QByteArray>();
    QTest::newRow("empty section") << QList<QByteArray>{"[Th\xe8mes]"};
    QTest::newRow("other section only")
        << QList<QByteArray>{"[Autres]", "Chiffres=Arial;;50;0,0,0;[1-20];"};
    QTest::newRow("section in UTF-8 is another section")
        << QList<QByteArray>{"[Th\xc3\xa8mes]", "Chiffres=Arial;;50;0,0,0;[1-20];"};
}

void tst_ThemeStore::emptySectionLeavesOneBlankRecord() {
    QFETCH(QList<QByteArray>, lines);
    Store store;
    if (!lines.isEmpty())
        QVERIFY(store.writeFile(lines));
    aThemes.assign(3, named(QStringLiteral("ancien")));
    store.load();

    QCOMPARE(store.gameList.size(), 1);
    QCOMPARE(store.gameList[0].first, kRandom);
    QCOMPARE(store.gameList[0].second, 0);
    QVERIFY(store.editor.names.isEmpty());
    QCOMPARE(aThemes.size(), std::size_t(1));
    QVERIFY(aThemes[0].sName.isEmpty());
    QVERIFY(aThemes[0].sFontName.isEmpty());
    QCOMPARE(aThemes[0].sngFontSize, 0.0f);
    QCOMPARE(FindTheme(QString()), std::int16_t(0));
}

void tst_ThemeStore::keysLoadInFileOrderWithTheirFields() {
    Store store;
    QVERIFY(store.writeThemes({
        "Z\xe8"
        "bres=Comic Sans MS;GI;24;0,0,128/255,0,0;[1-12];un,deux,[3-4]",
        "Animaux=Arial;S;50;10,20,30;chat,chien,loup,ours,lion,rat,pie,coq,oie,cerf;",
        "Lettres=DejaVu Sans;;12;0,0,0/0,0,0;[A-J];",
    }));
    store.load();

    QCOMPARE(aThemes.size(), std::size_t(3));
    const ThemeRecord& zebres = aThemes[0];
    QCOMPARE(zebres.sName, QStringLiteral("Zèbres"));
    QCOMPARE(zebres.sFontName, QStringLiteral("Comic Sans MS"));
    QCOMPARE(zebres.sStyle, QStringLiteral("GI"));
    QCOMPARE(zebres.sngFontSize, 24.0f);
    QCOMPARE(zebres.sColours, QStringLiteral("0,0,128/255,0,0"));
    QCOMPARE(zebres.sList1, QStringLiteral("[1-12]"));
    QCOMPARE(zebres.sList1Expanded, QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12"));
    QCOMPARE(zebres.sList2, QStringLiteral("un,deux,[3-4]"));
    QCOMPARE(zebres.sList2Expanded, QStringLiteral("un,deux,3,4"));
    QCOMPARE(aThemes[1].sName, QStringLiteral("Animaux"));
    QCOMPARE(aThemes[1].sColours, QStringLiteral("10,20,30"));
    QCOMPARE(aThemes[2].sName, QStringLiteral("Lettres"));
    QCOMPARE(aThemes[2].sList1Expanded, QStringLiteral("A,B,C,D,E,F,G,H,I,J"));
    QVERIFY(aThemes[2].sList2.isEmpty());

    // The editor's list in file order (it sorts itself); the game list gets
    // the random entry first, then the playable themes as they come.
    QCOMPARE(store.editor.names, QStringList({QStringLiteral("Zèbres"), QStringLiteral("Animaux"),
                                              QStringLiteral("Lettres")}));
    QCOMPARE(store.gameNames(),
             QStringList({kRandom, QStringLiteral("Zèbres"), QStringLiteral("Animaux"),
                          QStringLiteral("Lettres")}));
    for (int i = 1; i < store.gameList.size(); ++i)
        QCOMPARE(store.gameList[i].second, 1);
    QCOMPARE(store.clears, 1);
}

// A theme that would cost more than any real one is listed and kept whole,
// but is not expanded, so it is not dealt: the others load as ever.
void tst_ThemeStore::themesPastTheBoundsLoadUnexpanded() {
    Store store;
    const QByteArray huge = QByteArray("[1-1000],").repeated(11);
    QVERIFY(store.writeThemes({"Immense=Arial;;50;0,0,0/0,0,0;" + huge + ";",
                               "Chiffres=Arial;;50;0,0,0/0,0,0;[1-20];",
                               "Seconde=Arial;;50;0,0,0/0,0,0;[1-20];" + huge}));
    store.load();
    QCOMPARE(store.editor.names, QStringList({"Immense", "Chiffres", "Seconde"}));
    QCOMPARE(store.gameNames(), QStringList({kRandom, QStringLiteral("Chiffres")}));
    for (const char* name : {"Immense", "Seconde"}) {
        const ThemeRecord& theme = aThemes[FindTheme(QString::fromLatin1(name))];
        QVERIFY(theme.sList1Expanded.isEmpty());
        QVERIFY(theme.sList2Expanded.isEmpty());
    }
    QCOMPARE(aThemes[FindTheme("Immense")].sList1, QString::fromLatin1(huge));
    QCOMPARE(aThemes[FindTheme("Seconde")].sList2, QString::fromLatin1(huge));
    QCOMPARE(CountElements(aThemes[FindTheme("Chiffres")].sList1Expanded), 20L);
}

// All the themes of a file together expand to a bounded size: past it, the
// last themes are kept unexpanded.
void tst_ThemeStore::themesPastTheFileBoundLoadUnexpanded() {
    Store store;
    // 10,000 elements and 79,999 characters each: 209 of them fit in the 16 Mi
    // characters.
    const QByteArray list =
        QByteArray("[1000000-1000999],").repeated(9) + QByteArray("[1000000-1000999]");
    QList<QByteArray> entries;
    for (int i = 0; i < 220; ++i)
        entries << "T" + QByteArray::number(i) + "=Arial;;50;0,0,0/0,0,0;" + list + ";";
    QVERIFY(store.writeThemes(entries));
    store.load();
    QCOMPARE(store.editor.names.size(), 220);
    const qsizetype playable = store.gameNames().size() - 1;
    QCOMPARE(playable, qsizetype(kMaxCollectionCharacters / 79999));
    QCOMPARE(store.gameNames().last(), QStringLiteral("T%1").arg(playable - 1));
    qint64 characters = 0;
    for (const ThemeRecord& theme : aThemes)
        characters += theme.sList1Expanded.size() + theme.sList2Expanded.size();
    QVERIFY(characters <= kMaxCollectionCharacters);
    QVERIFY(aThemes[FindTheme("T219")].sList1Expanded.isEmpty());
    QCOMPARE(aThemes[FindTheme("T219")].sList1, QString::fromLatin1(list));
}

void tst_ThemeStore::emptyValueIsOnlyInTheEditorList() {
    Store store;
    QVERIFY(store.writeThemes({"Vide=", "Chiffres=Arial;;50;0,0,0;[1-20];"}));
    store.load();

    QCOMPARE(store.editor.names, QStringList({QStringLiteral("Vide"), QStringLiteral("Chiffres")}));
    QCOMPARE(store.gameNames(), QStringList({kRandom, QStringLiteral("Chiffres")}));
    const ThemeRecord& empty = aThemes[FindTheme(QStringLiteral("Vide"))];
    QCOMPARE(empty.sngFontSize, 0.0f);
    QVERIFY(empty.sFontName.isEmpty());
    QVERIFY(empty.sStyle.isEmpty());
    QVERIFY(empty.sColours.isEmpty());
    QVERIFY(empty.sList1.isEmpty());
    QVERIFY(empty.sList1Expanded.isEmpty());
    QVERIFY(empty.sList2.isEmpty());
}

void tst_ThemeStore::fontCheck_data() {
    QTest::addColumn<QByteArray>("fontField");
    QTest::addColumn<QByteArray>("sizeField");
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<float>("size");

    QTest::newRow("installed") << QByteArray("Comic Sans MS") << QByteArray("20") << "Comic Sans MS"
                               << 20.0f;
    QTest::newRow("missing font and size 20: Arial 50")
        << QByteArray("Wingdings Extra") << QByteArray("20") << "Arial" << 50.0f;
    QTest::newRow("installed in other case: kept as stored, with its size")
        << QByteArray("cOMIC sans ms") << QByteArray("20") << "cOMIC sans ms" << 20.0f;
    QTest::newRow("empty font: Arial 50") << QByteArray("") << QByteArray("0") << "Arial" << 50.0f;
    QTest::newRow("missing font, no size")
        << QByteArray("Nulle") << QByteArray("") << "Arial" << 50.0f;
    QTest::newRow("name with blanks is another name")
        << QByteArray("Arial ") << QByteArray("12") << "Arial" << 50.0f;
}

void tst_ThemeStore::fontCheck() {
    QFETCH(QByteArray, fontField);
    QFETCH(QByteArray, sizeField);
    QFETCH(QString, fontName);
    QFETCH(float, size);
    Store store;
    QVERIFY(store.writeThemes({"T=" + fontField + ";G;" + sizeField + ";0,0,0;[1-10];"}));
    store.load();
    QCOMPARE(aThemes[0].sFontName, fontName);
    QCOMPARE(aThemes[0].sngFontSize, size);
    // The font never decides whether a theme is played.
    QCOMPARE(store.gameNames(), QStringList({kRandom, QStringLiteral("T")}));
}

void tst_ThemeStore::playableFromTenElements_data() {
    QTest::addColumn<QByteArray>("list1");
    QTest::addColumn<bool>("playable");
    QTest::newRow("9 elements") << QByteArray("[1-9]") << false;
    QTest::newRow("[1-10]") << QByteArray("[1-10]") << true;
    QTest::newRow("nine and a comma") << QByteArray("a,b,c,d,e,f,g,h,i,") << true;
    QTest::newRow("ten empty elements") << QByteArray(",,,,,,,,,") << true;
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("no range: [a-]") << QByteArray("[a-],b,c") << false;
}

void tst_ThemeStore::playableFromTenElements() {
    QFETCH(QByteArray, list1);
    QFETCH(bool, playable);
    Store store;
    QVERIFY(store.writeThemes({"T=Arial;;50;0,0,0;" + list1 + ";"}));
    store.load();
    QCOMPARE(store.editor.names, QStringList({QStringLiteral("T")}));
    QCOMPARE(store.gameNames().contains(QStringLiteral("T")), playable);
}

void tst_ThemeStore::fieldCount_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("colours");
    QTest::addColumn<QString>("list1");
    QTest::addColumn<QString>("list2");
    QTest::addColumn<QString>("list2Expanded");

    QTest::newRow("six fields") << QByteArray("Arial;G;50;1,2,3;[1-10];[a-j]") << "1,2,3"
                                << "[1-10]"
                                << "[a-j]"
                                << "a,b,c,d,e,f,g,h,i,j";
    QTest::newRow("five fields: no list 2") << QByteArray("Arial;G;50;1,2,3;[1-10]") << "1,2,3"
                                            << "[1-10]" << QString() << QString();
    QTest::newRow("seven fields: first five, no list 2")
        << QByteArray("Arial;G;50;1,2,3;[1-10];[a-j];x") << "1,2,3"
        << "[1-10]" << QString() << QString();
    QTest::newRow("six fields, empty list 2") << QByteArray("Arial;G;50;1,2,3;[1-10];") << "1,2,3"
                                              << "[1-10]" << QString() << QString();
}

void tst_ThemeStore::fieldCount() {
    QFETCH(QByteArray, value);
    QFETCH(QString, colours);
    QFETCH(QString, list1);
    QFETCH(QString, list2);
    QFETCH(QString, list2Expanded);
    Store store;
    QVERIFY(store.writeThemes({"T=" + value}));
    store.load();
    const ThemeRecord& theme = aThemes[0];
    QCOMPARE(theme.sFontName, QStringLiteral("Arial"));
    QCOMPARE(theme.sStyle, QStringLiteral("G"));
    QCOMPARE(theme.sngFontSize, 50.0f);
    QCOMPARE(theme.sColours, colours);
    QCOMPARE(theme.sList1, list1);
    QCOMPARE(theme.sList2, list2);
    QCOMPARE(theme.sList2Expanded, list2Expanded);
    QCOMPARE(store.gameNames(), QStringList({kRandom, QStringLiteral("T")}));
}

void tst_ThemeStore::shortValueKeepsTheOtherThemes() {
    // Values written by hand with fewer than five fields: what is there is
    // read, the rest is empty, and the themes around them load whole.
    Store store;
    QVERIFY(store.writeThemes({
        "Avant=Arial;;50;0,0,0;[1-10];",
        "Deux=Comic Sans MS;GI",
        "Un=Comic Sans MS",
        "Quatre=Comic Sans MS;I;30;0,0,255",
        "Point-virgule=;",
        "Apres=Arial;;50;0,0,0;[a-j];",
    }));
    store.load();

    QCOMPARE(aThemes.size(), std::size_t(6));
    QCOMPARE(store.editor.names.size(), 6);
    QCOMPARE(store.gameNames(),
             QStringList({kRandom, QStringLiteral("Avant"), QStringLiteral("Apres")}));

    const ThemeRecord& deux = aThemes[1];
    QCOMPARE(deux.sFontName, QStringLiteral("Comic Sans MS"));
    QCOMPARE(deux.sStyle, QStringLiteral("GI"));
    QCOMPARE(deux.sngFontSize, 0.0f); // no size field: no size
    QVERIFY(deux.sColours.isEmpty());
    QVERIFY(deux.sList1Expanded.isEmpty());
    const ThemeRecord& un = aThemes[2];
    QCOMPARE(un.sFontName, QStringLiteral("Comic Sans MS"));
    QVERIFY(un.sStyle.isEmpty());
    QCOMPARE(un.sngFontSize, 0.0f);
    const ThemeRecord& quatre = aThemes[3];
    QCOMPARE(quatre.sngFontSize, 30.0f);
    QCOMPARE(quatre.sColours, QStringLiteral("0,0,255"));
    QVERIFY(quatre.sList1.isEmpty());
    // An empty font name is not installed: the fallback.
    QCOMPARE(aThemes[4].sFontName, QStringLiteral("Arial"));
    QCOMPARE(aThemes[4].sngFontSize, 50.0f);
    QCOMPARE(aThemes[5].sList1Expanded, QStringLiteral("a,b,c,d,e,f,g,h,i,j"));
}

void tst_ThemeStore::sizeField_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<float>("size");
    QTest::newRow("whole") << QByteArray("36") << 36.0f;
    QTest::newRow("fraction with a point") << QByteArray("12.5") << 12.5f;
    QTest::newRow("fraction read as a float") << QByteArray("10.1") << 10.1f;
    QTest::newRow("blanks around") << QByteArray(" 14 ") << 14.0f;
    QTest::newRow("comma is no separator") << QByteArray("12,5") << 0.0f;
    QTest::newRow("not a number") << QByteArray("grand") << 0.0f;
    QTest::newRow("empty") << QByteArray("") << 0.0f;
    QTest::newRow("exponent is no number") << QByteArray("1e2") << 0.0f;
    QTest::newRow("too large for a float") << QByteArray("1" + QByteArray(40, '0')) << 0.0f;
    QTest::newRow("negative kept: users see no size") << QByteArray("-8") << -8.0f;
}

void tst_ThemeStore::sizeField() {
    QFETCH(QByteArray, field);
    QFETCH(float, size);
    // The user's locale never changes how the file reads.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Store store;
    QVERIFY(store.writeThemes({"T=Arial;;" + field + ";0,0,0;[1-10];"}));
    store.load();
    QLocale::setDefault(before);
    QCOMPARE(aThemes[0].sFontName, QStringLiteral("Arial"));
    QCOMPARE(aThemes[0].sngFontSize, size);
    QCOMPARE(store.gameNames(), QStringList({kRandom, QStringLiteral("T")}));
}

void tst_ThemeStore::editorListIsDisabledWhileLoading() {
    Store store;
    QVERIFY(store.writeThemes({"B=Arial;;50;0,0,0;[1-10];", "A=", "C=Arial"}));
    store.editor.names << QStringLiteral("ancien");
    store.load();
    QCOMPARE(store.editor.calls,
             QStringList({"disable", "clear", "add B", "add A", "add C", "enable", "select none"}));
    QVERIFY(!store.editor.addedWhileEnabled);
    QCOMPARE(store.editor.names, QStringList({"B", "A", "C"}));

    // Without an editor the load does the rest alike.
    LoadTargets targets = store.targets();
    targets.editorList = nullptr;
    LoadThemes(targets);
    QCOMPARE(aThemes.size(), std::size_t(3));
    QCOMPARE(store.gameNames(), QStringList({kRandom, QStringLiteral("B")}));
}

void tst_ThemeStore::loadResetsTheSelectionAndLeavesTheDirtyFlag() {
    Store store;
    QVERIFY(store.writeThemes({"A=Arial;;50;0,0,0;[1-10];"}));
    iCurrentTheme = 0;
    bThemesDirty = -1;
    store.load();
    QCOMPARE(iCurrentTheme, std::int16_t(-1));
    QCOMPARE(bThemesDirty, std::int16_t(-1));
    bThemesDirty = 0;
    store.load();
    QCOMPARE(bThemesDirty, std::int16_t(0));
}

void tst_ThemeStore::loadReplacesTheWholeTable() {
    Store store;
    QVERIFY(store.writeThemes({"A=Arial;;50;0,0,0;[1-10];", "B=Arial;;50;0,0,0;[1-10];"}));
    store.load();
    aThemes[0].sList1 = QStringLiteral("modifié");
    aThemes.push_back(named(QStringLiteral("Nouveau")));
    QVERIFY(store.writeThemes({"B=Arial;;20;0,0,0;[1-10];"}));
    store.load();
    QCOMPARE(aThemes.size(), std::size_t(1));
    QCOMPARE(aThemes[0].sName, QStringLiteral("B"));
    QCOMPARE(aThemes[0].sngFontSize, 20.0f);
    QCOMPARE(FindTheme(QStringLiteral("Nouveau")), std::int16_t(-1));
}

void tst_ThemeStore::findThemeIsExactAndFindsTheFirst() {
    aThemes.assign(4, ThemeRecord{});
    aThemes[0].sName = QStringLiteral("Chiffres");
    aThemes[1].sName = QStringLiteral("Éléments");
    aThemes[2].sName = QStringLiteral("chiffres");
    aThemes[3].sName = QStringLiteral("Chiffres");
    QCOMPARE(FindTheme(QStringLiteral("Chiffres")), std::int16_t(0));
    QCOMPARE(FindTheme(QStringLiteral("chiffres")), std::int16_t(2));
    QCOMPARE(FindTheme(QStringLiteral("CHIFFRES")), std::int16_t(-1));
    QCOMPARE(FindTheme(QStringLiteral("éléments")), std::int16_t(-1));
    QCOMPARE(FindTheme(QStringLiteral("Éléments")), std::int16_t(1));
    QCOMPARE(FindTheme(QStringLiteral("Chiffres ")), std::int16_t(-1));
    QCOMPARE(FindTheme(QString()), std::int16_t(-1));
}

void tst_ThemeStore::fontSizeText_data() {
    QTest::addColumn<float>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("50") << 50.0f << "50";
    QTest::newRow("6") << 6.0f << "6";
    QTest::newRow("80") << 80.0f << "80";
    QTest::newRow("0") << 0.0f << "0";
    QTest::newRow("12.5") << 12.5f << "12.5";
    QTest::newRow("10.1 as a float") << 10.1f << "10.1";
    QTest::newRow("8.25") << 8.25f << "8.25";
    QTest::newRow("large whole") << 1e9f << "1000000000";
}

void tst_ThemeStore::fontSizeText() {
    QFETCH(float, size);
    QFETCH(QString, text);
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QString written = FontSizeText(size);
    QLocale::setDefault(before);
    QCOMPARE(written, text);
}

void tst_ThemeStore::valueTextReadsBackAsTheSameTheme() {
    ThemeRecord theme;
    theme.sName = QStringLiteral("Écrit");
    theme.sFontName = QStringLiteral("Comic Sans MS");
    theme.sStyle = QStringLiteral("GIS");
    theme.sngFontSize = 13.7f;
    theme.sColours = QStringLiteral("0,0,0/255,0,0");
    theme.sList1 = QStringLiteral("[1-20]");
    theme.sList2 = QStringLiteral("un,deux,trois");
    QCOMPARE(ThemeValueText(theme),
             QStringLiteral("Comic Sans MS;GIS;13.7;0,0,0/255,0,0;[1-20];un,deux,trois"));

    ThemeRecord plain;
    plain.sFontName = QStringLiteral("Arial");
    plain.sngFontSize = 50;
    plain.sColours = QStringLiteral("0,0,0/255,0,0");
    plain.sList1 = QStringLiteral("[1-20]");
    QCOMPARE(ThemeValueText(plain), QStringLiteral("Arial;;50;0,0,0/255,0,0;[1-20];"));

    Store store;
    modReadWriteINI::WriteIniValue(store.iniPath, kThemesSection, theme.sName,
                                   ThemeValueText(theme));
    QVERIFY(modReadWriteINI::oIniFile().Success());
    store.load();
    const ThemeRecord& read = aThemes[0];
    QCOMPARE(read.sName, theme.sName);
    QCOMPARE(read.sFontName, theme.sFontName);
    QCOMPARE(read.sStyle, theme.sStyle);
    QCOMPARE(read.sngFontSize, theme.sngFontSize);
    QCOMPARE(read.sColours, theme.sColours);
    QCOMPARE(read.sList1, theme.sList1);
    QCOMPARE(read.sList2, theme.sList2);
}

void tst_ThemeStore::styleCodes_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::newRow("G") << "G" << true << false << false;
    QTest::newRow("I") << "I" << false << true << false;
    QTest::newRow("S") << "S" << false << false << true;
    QTest::newRow("GI") << "GI" << true << true << false;
    QTest::newRow("GS") << "GS" << true << false << true;
    QTest::newRow("IS") << "IS" << false << true << true;
    QTest::newRow("GIS") << "GIS" << true << true << true;
    QTest::newRow("empty") << "" << false << false << false;
    QTest::newRow("lower case gi") << "gi" << false << false << false;
    QTest::newRow("other order IG") << "IG" << false << false << false;
    QTest::newRow("SG") << "SG" << false << false << false;
    QTest::newRow("with a blank") << "G " << false << false << false;
    QTest::newRow("letter twice") << "GG" << false << false << false;
    QTest::newRow("B (bold in English)") << "B" << false << false << false;
}

void tst_ThemeStore::styleCodes() {
    QFETCH(QString, code);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(bool, underline);
    const StyleFlags flags = StyleFromCode(code);
    QCOMPARE(flags.bold, bold);
    QCOMPARE(flags.italic, italic);
    QCOMPARE(flags.underline, underline);
}

void tst_ThemeStore::colourParts_data() {
    QTest::addColumn<QString>("colours");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("two colours") << "0,0,0/255,0,0"
                                 << "0,0,0"
                                 << "255,0,0";
    QTest::newRow("no slash: both") << "1,2,3"
                                    << "1,2,3"
                                    << "1,2,3";
    QTest::newRow("split at the first slash") << "1,2,3/4,5,6/7,8,9"
                                              << "1,2,3"
                                              << "4,5,6/7,8,9";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("slash alone") << "/"
                                 << ""
                                 << "";
}

void tst_ThemeStore::colourParts() {
    QFETCH(QString, colours);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QCOMPARE(FirstColourPart(colours), first);
    QCOMPARE(SecondColourPart(colours), second);
}

void tst_ThemeStore::readColourPart_data() {
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("colour");
    QTest::newRow("black") << "0,0,0" << true << 0;
    QTest::newRow("red") << "255,0,0" << true << 255;
    QTest::newRow("green") << "0,255,0" << true << 255 * 256;
    QTest::newRow("blue") << "0,0,255" << true << 255 * 65536;
    QTest::newRow("mixed") << "10,20,30" << true << 10 + 20 * 256 + 30 * 65536;
    QTest::newRow("blanks") << " 10 , 20 ,30 " << true << 10 + 20 * 256 + 30 * 65536;
    QTest::newRow("fourth piece ignored") << "1,2,3,x" << true << 1 + 2 * 256 + 3 * 65536;
    QTest::newRow("halves to even") << "2.5,3.5,0.4" << true << 2 + 4 * 256;
    QTest::newRow("above 255 is 255") << "300,0,32767" << true << 255 + 255 * 65536;
    QTest::newRow("two pieces") << "0,0" << false << 0;
    QTest::newRow("one piece") << "128" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("not a number") << "rouge,0,0" << false << 0;
    QTest::newRow("empty piece") << "0,,0" << false << 0;
    QTest::newRow("negative") << "0,-1,0" << false << 0;
    QTest::newRow("beyond 16 bits") << "0,0,32768" << false << 0;
    QTest::newRow("hexadecimal") << "&HFF,0,0" << false << 0;
    QTest::newRow("small negative rounds to 0") << "-0.4,0,0" << true << 0;
}

void tst_ThemeStore::readColourPart() {
    QFETCH(QString, part);
    QFETCH(bool, readable);
    QFETCH(int, colour);
    const std::optional<std::int32_t> read = ReadColourPart(part);
    QCOMPARE(read.has_value(), readable);
    if (readable)
        QCOMPARE(*read, colour);
}

void tst_ThemeStore::windowsFontNamesAreInstalledThroughTheirSubstitutes_data() {
    QTest::addColumn<QString>("windowsName");
    QTest::addColumn<QString>("freeFamily");
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    QTest::newRow("Times New Roman") << "Times New Roman"
                                     << "Liberation Serif";
    QTest::newRow("Courier New") << "Courier New"
                                 << "Liberation Mono";
    QTest::newRow("Comic Sans MS") << "Comic Sans MS"
                                   << "Comic Neue";
    QTest::newRow("Verdana") << "Verdana"
                             << "DejaVu Sans";
    QTest::newRow("Tahoma") << "Tahoma"
                            << "DejaVu Sans";
    QTest::newRow("Calibri") << "Calibri"
                             << "Carlito";
    QTest::newRow("Cambria") << "Cambria"
                             << "Caladea";
    QTest::newRow("Arial Narrow") << "Arial Narrow"
                                  << "Liberation Sans Narrow";
}

void tst_ThemeStore::windowsFontNamesAreInstalledThroughTheirSubstitutes() {
    QFETCH(QString, windowsName);
    QFETCH(QString, freeFamily);
    platform::installFontSubstitutions();
    if (!QFontDatabase::hasFamily(freeFamily))
        QSKIP(qPrintable(freeFamily +
                         QStringLiteral(" is not installed (tools/setup.sh installs it)")));

    const QStringList names = platform::installedFontNames();
    QVERIFY2(names.contains(windowsName), qPrintable(windowsName));
    QVERIFY(names.contains(freeFamily));
    QCOMPARE(names.count(windowsName), 1);
    // The name draws with the free family.
    QCOMPARE(QFontInfo(QFont(windowsName)).family(), freeFamily);

    // A theme stored with the Windows name keeps its font and size.
    Store store;
    store.fonts = names;
    QVERIFY(store.writeThemes({"T=" + windowsName.toLatin1() + ";;33;0,0,0;[1-10];"}));
    store.load();
    QCOMPARE(aThemes[0].sFontName, windowsName);
    QCOMPARE(aThemes[0].sngFontSize, 33.0f);
}

QTEST_MAIN(tst_ThemeStore)
#include "tst_themestore.moc"
