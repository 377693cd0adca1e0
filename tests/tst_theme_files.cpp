// Theme files: written by the editor's export, read back by the import, and
// brought into the settings file with its questions; refusals leave the
// settings file as it was.
#include "GameFixture.h"
#include "platform/ProgramPaths.h"
#include "platform/SortedListBox.h"
#include "settings/AnsiText.h"
#include "support/Fakes.h"
#include "support/Files.h"
#include "themes/ThemeFile.h"
#include "themes/ThemeImport.h"
#include "themes/ThemeStore.h"
#include "themes/frmEditeur.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/inotify.h>
#include <unistd.h>

using platform::kAnswerNo;
using platform::kAnswerYes;

namespace {

// A settings file written byte by byte, in the code page the game keeps.
QByteArray ini(const QString& text) {
    return settings::encodeAnsi(text);
}

const QString kChiffres = QStringLiteral("Arial;G;40;0,0,0/255,0,0;[1-20];");
const QString kLettres = QStringLiteral("Arial;;50;0,0,128/0,0,0;[A-Z];[a-z]");

// Counts the times a file is put in place in its folder: every whole write
// of the settings file (a temporary file renamed onto it) counts one.
class WriteCounter {
public:
    WriteCounter(const QString& folder, const QString& name) : m_name(name.toLocal8Bit()) {
        m_fd = inotify_init1(IN_NONBLOCK);
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                              IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~WriteCounter() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool valid() const { return m_fd >= 0; }
    int count() {
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && m_name == event->name)
                    ++m_count;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return m_count;
    }

private:
    int m_fd = -1;
    int m_count = 0;
    QByteArray m_name;
};

} // namespace

class tst_ThemeFiles : public QObject {
    Q_OBJECT

private slots:
    // --- Export, then import: the same value, byte for byte -------------------

    void roundTrip_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << QStringLiteral("Chiffres") << kChiffres;
        QTest::newRow("accents and two lists")
            << QStringLiteral("Animaux en anglais")
            << QStringLiteral("Comic Sans MS;GIS;36;10,20,30/200,100,0;chat,chien,éléphant,"
                              "zèbre,ours,loup,renard,hibou,âne,bœuf;cat,dog,elephant,zebra,"
                              "bear,wolf,fox,owl,donkey,ox");
        QTest::newRow("long lists, whole")
            << QStringLiteral("Longue")
            << QStringLiteral("Arial;;50;0,0,0/0,0,0;") + QStringLiteral("mot,").repeated(300) +
                   QStringLiteral(";") + QStringLiteral("autre,").repeated(200);
        QTest::newRow("fractional size, brackets and dashes")
            << QStringLiteral("Plages [a-b]")
            << QStringLiteral("Arial;I;12.5;1,2,3/4,5,6;[1-9],"
                              "[A-C],-,=;");
    }
    void roundTrip() {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const themes::ThemeRecord theme =
            themes::ThemeFromValue(name, value, [](const QString&) { return true; });
        QCOMPARE(themes::ThemeValueText(theme), value);
        const QString path = dir.filePath(themes::DefaultThemeFileName(name));
        QCOMPARE(themes::WriteThemeFile(path, {theme}), QString());

        // The settings file's own format: its section, Windows-1252, CR LF.
        const QByteArray bytes = readBytes(path);
        QCOMPARE(bytes, ini(QStringLiteral("[Thèmes]\r\n") + name + u'=' + value +
                            QStringLiteral("\r\n")));

        const themes::ThemeFileContents read = themes::ReadThemeFile(path);
        QCOMPARE(read.problem, QString());
        QCOMPARE(read.themes.size(), 1);
        QCOMPARE(read.themes.first().name, name);
        QCOMPARE(read.themes.first().value, value);
    }

    void defaultFileName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "Nombres de 1 à 20"
                               << "Nombres de 1 à 20.cartapareil";
        QTest::newRow("slashes") << "1/2 et 3\\4"
                                 << "1-2 et 3-4.cartapareil";
        QTest::newRow("leading dots") << "..caché"
                                      << "caché.cartapareil";
    }
    void defaultFileName() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(themes::DefaultThemeFileName(name), file);
    }

    // --- Refusals: told with the file and the reason, nothing written -------

    void refusals_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << QByteArray() << "vide";
        QTest::newRow("blank lines only") << QByteArray("\r\n \r\n") << "vide";
        QTest::newRow("binary") << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452")
                                << "pas un fichier texte";
        QTest::newRow("NUL inside a theme")
            << QByteArray("[Th\xe8mes]\r\nA=Arial;;50;0,0,0/0,0,0;a\0b;\r\n", 40)
            << "pas un fichier texte";
        QTest::newRow("10 MB")
            << QByteArray("[Th\xe8mes]\r\n") +
                   QByteArray("A=Arial;;50;0,0,0/0,0,0;x;\r\n").repeated(10 * 1024 * 1024 / 28 + 1)
            << "trop gros";
        QTest::newRow("no section")
            << QByteArray("[Autre]\r\nA=Arial;;50;0,0,0/0,0,0;x;\r\n") << "pas de section";
        QTest::newRow("no section header at all")
            << QByteArray("A=Arial;;50;0,0,0/0,0,0;x;\r\n") << "pas de section";
        QTest::newRow("section without themes")
            << QByteArray("[Th\xe8mes]\r\n; rien\r\n") << "aucun thème";
        QTest::newRow("seven fields")
            << QByteArray("[Th\xe8mes]\r\nA=Arial;;50;0,0,0/0,0,0;x;y;z\r\n")
            << "n'est pas celle d'un thème";
        QTest::newRow("three fields")
            << QByteArray("[Th\xe8mes]\r\nA=Arial;;50\r\n") << "n'est pas celle d'un thème";
        QTest::newRow("a lone CR inside a value")
            << QByteArray("[Th\xe8mes]\r\nA=Arial;;50;0,0,0/0,0,0;x\ry;\r\n") << "saut de ligne";
        QTest::newRow("empty value")
            << QByteArray("[Th\xe8mes]\r\nA=\r\n") << "n'est pas celle d'un thème";
        QTest::newRow("one bad theme among good ones")
            << QByteArray("[Th\xe8mes]\r\nBon=Arial;;50;0,0,0/0,0,0;x;\r\nMauvais=Arial\r\n")
            << "« Mauvais »";
        QTest::newRow("a value longer than a theme needs")
            << QByteArray("[Th\xe8mes]\r\nA=Arial;;50;0,0,0/0,0,0;") +
                   QByteArray("[1-1000],").repeated(64 * 1024 / 9 + 1) + QByteArray(";\r\n")
            << "trop longue";
        // A line with no name cannot be kept, wherever it stands in the section.
        QTest::newRow("a theme without a name, between two")
            << QByteArray("[Th\xe8mes]\r\nA=Arial;;50;0,0,0/0,0,0;x;\r\n=Arial;;50;0,0,0/0,0,0;y;"
                          "\r\nB=Arial;;50;0,0,0/0,0,0;z;\r\n")
            << "ne peut pas être enregistré";
        QTest::newRow("a theme without a name, last")
            << QByteArray(
                   "[Th\xe8mes]\r\nA=Arial;;50;0,0,0/0,0,0;x;\r\n=Arial;;50;0,0,0/0,0,0;y;\r\n")
            << "ne peut pas être enregistré";
        QTest::newRow("name with a slash")
            << QByteArray("[Th\xe8mes]\r\n1/2=Arial;;50;0,0,0/0,0,0;x;\r\n") << "barre oblique";
        QTest::newRow("name with a backslash")
            << QByteArray("[Th\xe8mes]\r\n..\\x=Arial;;50;0,0,0/0,0,0;x;\r\n") << "barre oblique";
    }
    void refusals() {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString iniPath = dir.filePath("Cartapareil.ini");
        const QByteArray before =
            ini(QStringLiteral("[Thèmes]\r\nChiffres=") + kChiffres + QStringLiteral("\r\n"));
        QVERIFY(writeBytes(iniPath, before));
        const QString file = dir.filePath("envoi.cartapareil");
        QVERIFY(writeBytes(file, content));

        fakes::Dialogs dialogs;
        dialogs.messageAnswers = {kAnswerYes, kAnswerYes};
        const themes::ThemeImportResult result =
            themes::ImportThemeFiles(dialogs, nullptr, {file}, iniPath);
        QVERIFY(!result.written);
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.messages.first().text.contains(file),
                 qPrintable(dialogs.messages.first().text));
        QVERIFY2(dialogs.messages.first().text.contains(reason),
                 qPrintable(dialogs.messages.first().text));
        QCOMPARE(readBytes(iniPath), before);
    }

    void missingFileIsRefused() {
        QTemporaryDir dir;
        const themes::ThemeFileContents read =
            themes::ReadThemeFile(dir.filePath("absent.cartapareil"));
        QVERIFY(read.themes.isEmpty());
        QVERIFY(read.problem.contains("n'existe pas"));
    }

    // --- Names already taken -------------------------------------------------

    void clash_data() {
        QTest::addColumn<int>("choice");          // button of the clash box: 0, 1, 2
        QTest::addColumn<QString>("expectedIni"); // the settings file afterwards
        const QString head = QStringLiteral("[Thèmes]\r\nChiffres=") + kChiffres +
                             QStringLiteral("\r\nChiffres (2)=") + kChiffres +
                             QStringLiteral("\r\n");
        QTest::newRow("replace, keeping the stored spelling")
            << 0
            << QStringLiteral("[Thèmes]\r\nChiffres=") + kLettres +
                   QStringLiteral("\r\nChiffres (2)=") + kChiffres +
                   QStringLiteral("\r\nNouveau=") + kLettres + QStringLiteral("\r\n");
        QTest::newRow("add with the next free number")
            << 1
            << head + QStringLiteral("chiffres (3)=") + kLettres + QStringLiteral("\r\nNouveau=") +
                   kLettres + QStringLiteral("\r\n");
        QTest::newRow("cancel: nothing at all") << 2 << head;
    }
    void clash() {
        QFETCH(int, choice);
        QFETCH(QString, expectedIni);
        QTemporaryDir dir;
        const QString iniPath = dir.filePath("Cartapareil.ini");
        QVERIFY(writeBytes(iniPath, ini(QStringLiteral("[Thèmes]\r\nChiffres=") + kChiffres +
                                        QStringLiteral("\r\nChiffres (2)=") + kChiffres +
                                        QStringLiteral("\r\n"))));
        const QString file = dir.filePath("envoi.cartapareil");
        QVERIFY(writeBytes(file, ini(QStringLiteral("[Thèmes]\r\nchiffres=") + kLettres +
                                     QStringLiteral("\r\nNouveau=") + kLettres +
                                     QStringLiteral("\r\n"))));
        fakes::Dialogs dialogs;
        dialogs.messageAnswers = {kAnswerYes};
        dialogs.choiceAnswers = {choice};
        const themes::ThemeImportResult result =
            themes::ImportThemeFiles(dialogs, nullptr, {file}, iniPath);

        // The box listing the themes, then one question for the name taken.
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages.first().text.contains("- chiffres\n- Nouveau"));
        QCOMPARE(dialogs.choices.size(), 1);
        QCOMPARE(dialogs.choices.first().buttons,
                 QStringList({"&Remplacer", "&Ajouter « chiffres (3) »", "Annuler"}));
        QCOMPARE(result.written, choice != 2);
        QCOMPARE(settings::decodeAnsi(readBytes(iniPath)), expectedIni);
    }

    void answeringNoToTheListWritesNothing() {
        QTemporaryDir dir;
        const QString iniPath = dir.filePath("Cartapareil.ini");
        const QString file = dir.filePath("envoi.cartapareil");
        QVERIFY(writeBytes(
            file, ini(QStringLiteral("[Thèmes]\r\nNouveau=") + kLettres + QStringLiteral("\r\n"))));
        fakes::Dialogs dialogs;
        dialogs.messageAnswers = {kAnswerNo};
        QVERIFY(!themes::ImportThemeFiles(dialogs, nullptr, {file}, iniPath).written);
        QVERIFY(!QFile::exists(iniPath));
    }

    // Several themes, one of them replacing a stored one: one write of the file.
    void importWritesTheSettingsFileOnce() {
        QTemporaryDir dir;
        const QString iniPath = dir.filePath("Cartapareil.ini");
        QVERIFY(writeBytes(iniPath, ini(QStringLiteral("; à moi\r\n[Thèmes]\r\nChiffres=") +
                                        kChiffres + QStringLiteral("\r\n[Autre]\r\nx=1\r\n"))));
        QTemporaryDir elsewhere;
        const QString file = elsewhere.filePath("trois.cartapareil");
        QVERIFY(
            writeBytes(file, ini(QStringLiteral("[Thèmes]\r\nChiffres=") + kLettres +
                                 QStringLiteral("\r\nA=") + kLettres + QStringLiteral("\r\nB=") +
                                 kChiffres + QStringLiteral("\r\n"))));
        WriteCounter writes(dir.path(), "Cartapareil.ini");
        QVERIFY(writes.valid());
        fakes::Dialogs dialogs;
        dialogs.messageAnswers = {kAnswerYes};
        dialogs.choiceAnswers = {0};
        QVERIFY(themes::ImportThemeFiles(dialogs, nullptr, {file}, iniPath).written);
        QCOMPARE(writes.count(), 1);
        QCOMPARE(settings::decodeAnsi(readBytes(iniPath)),
                 QStringLiteral("; à moi\r\n[Thèmes]\r\nChiffres=") + kLettres +
                     QStringLiteral("\r\nA=") + kLettres + QStringLiteral("\r\nB=") + kChiffres +
                     QStringLiteral("\r\n[Autre]\r\nx=1\r\n"));
    }

    void failedWriteIsToldAndLeavesTheFile() {
        QTemporaryDir dir;
        // A settings file the reader does not read whole is never replaced.
        const QString iniPath = dir.filePath("Cartapareil.ini");
        const QByteArray big = ini(QStringLiteral("[Thèmes]\r\n")) +
                               QByteArray("; remplissage\r\n").repeated(5 * 1024 * 1024 / 15);
        QVERIFY(writeBytes(iniPath, big));
        const QString file = dir.filePath("envoi.cartapareil");
        QVERIFY(writeBytes(
            file, ini(QStringLiteral("[Thèmes]\r\nNouveau=") + kLettres + QStringLiteral("\r\n"))));
        fakes::Dialogs dialogs;
        dialogs.messageAnswers = {kAnswerYes};
        QVERIFY(!themes::ImportThemeFiles(dialogs, nullptr, {file}, iniPath).written);
        QCOMPARE(dialogs.messages.size(), 2);
        QVERIFY(dialogs.messages.last().text.contains(iniPath));
        QVERIFY(readBytes(iniPath) == big);
    }

    // --- In the windows ------------------------------------------------------

    // Dropped on the main window: the game list has the new theme at once.
    void droppedThemeFileJoinsTheGameList() {
        fixture::Game g;
        QVERIFY(writeBytes(
            g.programDir() + "/Cartapareil.ini",
            ini(QStringLiteral("[Thèmes]\r\nChiffres=") + kChiffres + QStringLiteral("\r\n"))));
        auto& w = g.load();
        QTemporaryDir outside;
        const QString file = outside.filePath("Lettres.cartapareil");
        QVERIFY(writeBytes(
            file, ini(QStringLiteral("[Thèmes]\r\nLettres=") + kLettres + QStringLiteral("\r\n"))));
        g.platform.dialogs.messageAnswers = {kAnswerYes};
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        QDragEnterEvent enter(QPoint(50, 300), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(50, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &drop);
        QVERIFY(drop.isAccepted());
        QTRY_VERIFY(g.lineOf("Lettres") >= 0);
        QCOMPARE(
            w.lblMessage->text(),
            QStringLiteral("Thème « Lettres » ajouté : ligne %1.").arg(g.lineOf("Lettres") + 1));
    }

    // The editor's menu: export the selected theme with its unsaved edits, and
    // import into an editor holding unsaved edits, which stay.
    void editorMenuExportsAndImports() {
        fixture::Game g;
        QVERIFY(writeBytes(
            g.programDir() + "/Cartapareil.ini",
            ini(QStringLiteral("[Thèmes]\r\nChiffres=") + kChiffres + QStringLiteral("\r\n"))));
        auto& w = g.load();
        QTemporaryDir outside;
        const QString exported = outside.filePath("Chiffres exportés.cartapareil");
        const QString incoming = outside.filePath("Lettres.cartapareil");
        QVERIFY(writeBytes(incoming, ini(QStringLiteral("[Thèmes]\r\nLettres=") + kLettres +
                                         QStringLiteral("\r\n"))));
        const QByteArray iniBefore = readBytes(g.programDir() + "/Cartapareil.ini");

        QStringList menuTexts;
        g.platform.dialogs.saveAnswers = {exported};
        g.platform.dialogs.openAnswers = {{incoming}};
        g.platform.dialogs.messageAnswers = {kAnswerYes};
        g.platform.dialogs.modalActions.push_back([&](QDialog& window) {
            auto& editor = static_cast<themes::frmEditeur&>(window);
            editor.selectThemeLine(editor.lstThemes->findExact("Chiffres"));
            editor.txtData1->setText("[1-12]"); // an unsaved edit
            QVERIFY(themes::bThemesDirty);
            // The menu key, then Shift+F10, on the list open its menu.
            const auto runMenu = [&](int action) {
                QMenu* menu = editor.themeListMenu();
                QVERIFY(menu && menu->isVisible());
                menuTexts.clear();
                for (QAction* item : menu->actions())
                    menuTexts << item->text();
                menu->close();
                menu->actions().at(action)->trigger();
            };
            QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                  editor.lstThemes->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(editor.lstThemes, &key);
            runMenu(0);
            QTest::keyClick(editor.lstThemes, Qt::Key_F10, Qt::ShiftModifier);
            runMenu(1);
        });
        QTest::keyClick(&w, Qt::Key_F9);

        QCOMPARE(menuTexts, QStringList({"&Exporter le thème...", "&Importer des thèmes...", "",
                                         "Langue de la liste 1", "Langue de la liste 2"}));
        // The export starts in the documents folder, named after the theme.
        QVERIFY(g.platform.dialogs.fileDialogStarts.first().endsWith("/Chiffres.cartapareil"));
        const themes::ThemeFileContents out = themes::ReadThemeFile(exported);
        QCOMPARE(out.problem, QString());
        QCOMPARE(out.themes.first().value, QStringLiteral("Arial;G;40;0,0,0/255,0,0;[1-12];"));

        // The import went into the file and the editor's list; the edit stays unsaved.
        auto* editor = w.editorWindow();
        QVERIFY(editor->lstThemes->findExact("Lettres") >= 0);
        QVERIFY(themes::bThemesDirty);
        QCOMPARE(themes::aThemes[std::size_t(themes::FindTheme("Chiffres"))].sList1,
                 QStringLiteral("[1-12]"));
        QCOMPARE(settings::decodeAnsi(readBytes(g.programDir() + "/Cartapareil.ini")),
                 settings::decodeAnsi(iniBefore) + QStringLiteral("Lettres=") + kLettres +
                     QStringLiteral("\r\n"));
    }
};

QTEST_MAIN(tst_ThemeFiles)
#include "tst_theme_files.moc"
