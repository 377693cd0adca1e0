// The order of names in the sorted lists: the game list, the editor's theme
// list and the order its save writes, the editor's font list. Each table row
// is a run of names in the order a French dictionary gives them.

#include "GameFixture.h"
#include "platform/NameOrder.h"
#include "platform/ProgramPaths.h"
#include "platform/SortedListBox.h"
#include "platform/Timer.h"
#include "settings/modReadWriteINI.h"
#include "support/Fakes.h"
#include "themes/ThemeStore.h"
#include "themes/frmEditeur.h"

#include <QComboBox>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The names in an order far from the sorted one: reversed, then its halves
// swapped, so that no name is added where it belongs by chance.
QStringList scrambled(const QStringList& names) {
    QStringList reversed(names.rbegin(), names.rend());
    const qsizetype half = reversed.size() / 2;
    return reversed.mid(half) + reversed.mid(0, half);
}

// Of names equal but for case, the first only: a settings file keeps one key
// for them.
QStringList oneOfEachKey(const QStringList& names) {
    QStringList kept;
    for (const QString& name : names) {
        if (!kept.contains(name, Qt::CaseInsensitive))
            kept << name;
    }
    return kept;
}

bool writeTextAsWindows1252(const QString& path, const QString& text) {
    QStringEncoder encoder("windows-1252");
    const QByteArray bytes = encoder.encode(text);
    return !encoder.hasError() && fixture::writeBytes(path, bytes);
}

} // namespace

class TestNameOrder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { platform::Timer::setManualMode(true); }

    void frenchOrder_data() {
        QTest::addColumn<QStringList>("names");
        QTest::newRow("accented letters stand with their letter") << QStringList{
            "Abeille", "Âne", "Arbre", "Éclair", "École", "Éléphants", "Escargot", "Zoo"};
        QTest::newRow("a ligature is its two letters")
            << QStringList{"Bœuf", "Boire", "Cœur", "Coffre", "Œil", "Oeillet", "Œuvre", "Olive"};
        QTest::newRow("letter case ignored")
            << QStringList{"abricot", "Banane", "cerise", "DATTE", "Figue", "GROSEILLE"};
        QTest::newRow("names equal but for case or accent")
            << QStringList{"Ecole", "ecole", "École", "ÉCOLES"};
        QTest::newRow("digits are text, before letters") << QStringList{
            "(Au hasard)", "1 2 3", "10 tables", "100", "2 mains", "9 vies", "Alphabet"};
        QTest::newRow("(Au hasard) before signs and accented first letters")
            << QStringList{"(Au hasard)", "-Vacances", "_Photos", "À la ferme",
                           "Abeilles",    "Ânes",      "Œufs",    "Zèbres"};
        QTest::newRow("apostrophes and spaces")
            << QStringList{"L'eau", "Le chat", "Leçon", "Lecture", "Lettres de l'alphabet"};
    }

    void frenchOrder() {
        QFETCH(QStringList, names);
        platform::SortedListBox list;
        for (const QString& name : scrambled(names))
            list.addLine(name, static_cast<std::int32_t>(names.indexOf(name)));
        QStringList listed;
        for (int i = 0; i < list.lineCount(); ++i) {
            listed << list.lineText(i);
            QCOMPARE(list.lineData(i), i); // each line kept its number
        }
        QCOMPARE(listed, names);

        // The searches still find a name whatever its case, and only an equal one.
        for (const QString& name : names) {
            const int line = list.findExact(name.toUpper());
            QVERIFY2(line >= 0, qPrintable(name));
            QCOMPARE(list.lineText(line).compare(name, Qt::CaseInsensitive), 0);
            QCOMPARE(list.findExact(name + QLatin1Char('x')), -1);
        }

        // A strict order: each pair compares one way, zero only for equal texts.
        for (const QString& a : names) {
            for (const QString& b : names) {
                const int ab = platform::CompareNames(a, b);
                const int ba = platform::CompareNames(b, a);
                QVERIFY((ab < 0) == (ba > 0));
                QCOMPARE(ab == 0, a == b);
            }
        }
    }

    // The editor lists the themes, and its save writes them, in that order;
    // its font list keeps the same order.
    void editorListAndSave_data() { frenchOrder_data(); }

    void editorListAndSave() {
        QFETCH(QStringList, names);
        names = oneOfEachKey(names);
        QTemporaryDir dir;
        app::sIniPath = dir.path() + QStringLiteral("/Cartapareil.ini");
        QString text = QStringLiteral("[Thèmes]\r\n");
        for (const QString& name : scrambled(names))
            text += name + QStringLiteral("=Arial;;30;0,0,0/0,0,0;[1-12];\r\n");
        QVERIFY(writeTextAsWindows1252(app::sIniPath, text));

        fakes::Platform platform;
        std::unique_ptr<themes::frmEditeur> editor;
        const auto load = [&] {
            themes::LoadTargets targets;
            targets.sIniPath = app::sIniPath;
            targets.isInstalledFont = [](const QString&) { return true; };
            targets.editorList = editor.get();
            themes::LoadThemes(targets);
        };
        themes::EditorHost host;
        host.LoadThemes = load;
        editor = std::make_unique<themes::frmEditeur>(platform.dialogs, host);
        load();
        themes::bThemesDirty = 0;

        QStringList listed;
        for (int i = 0; i < editor->lstThemes->lineCount(); ++i)
            listed << editor->lstThemes->lineText(i);
        QCOMPARE(listed, names);

        QVERIFY(editor->cmdEnregistrer_Click());
        modReadWriteINI::ListIniKeys(app::sIniPath, themes::kThemesSection);
        QCOMPARE(modReadWriteINI::sIniKeys, names);

        editor->clearFontNames();
        for (const QString& name : scrambled(names))
            editor->addFontName(name);
        QStringList fonts;
        for (int i = 0; i < editor->cbxPoliceGrille->count(); ++i)
            fonts << editor->cbxPoliceGrille->itemText(i);
        QCOMPARE(fonts, names);
    }

    // The game list of the main window: "(Au hasard)" first, then themes and
    // folders mixed in French order, numbered in that order.
    void gameListInFrenchOrder() {
        fixture::Game game;
        QVERIFY(game.addPlainFolder(QStringLiteral("École")));
        QVERIFY(game.addPlainFolder(QStringLiteral("_Photos")));
        QVERIFY(game.addPlainFolder(QStringLiteral("animaux")));
        QVERIFY(writeTextAsWindows1252(game.programDir() + QStringLiteral("/Cartapareil.ini"),
                                       QStringLiteral("[Thèmes]\r\n"
                                                      "Zoo=Arial;;30;0,0,0;[1-12];\r\n"
                                                      "Œufs=Arial;;30;0,0,0;[1-12];\r\n"
                                                      "Éléphants=Arial;;30;0,0,0;[1-12];\r\n"
                                                      "Ours=Arial;;30;0,0,0;[1-12];\r\n")));
        auto& w = game.load();
        const QStringList expected{"(Au hasard)", "_Photos", "animaux", "École",
                                   "Éléphants",   "Œufs",    "Ours",    "Zoo"};
        QCOMPARE(w.lstTemp->lineCount(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(w.lstTemp->lineText(i), expected.at(i));
            QCOMPARE(w.lstDossiers->lineText(i), decks::GameListLine(i + 1, expected.at(i)));
        }
        // Each line still starts its own deck.
        QVERIFY(game.deal(QStringLiteral("Œufs")));
        QCOMPARE(w.state().sDeckName, QStringLiteral("Œufs"));
        QVERIFY(game.deal(QStringLiteral("École")));
        QCOMPARE(w.state().sDeckName, QStringLiteral("École"));
    }
};

QTEST_MAIN(TestNameOrder)
#include "tst_name_order.moc"
