// Theme files: written by the editor's export, read back by the import, and
// brought into the settings file with its questions; refusals leave the
// settings file as it was.
#include "GameFixture.h"
#include "decks/FolderImport.h"
#include "platform/Dialogs.h"
#include "platform/ProgramPaths.h"
#include "platform/SortedListBox.h"
#include "settings/AnsiText.h"
#include "support/Fakes.h"
#include "support/Files.h"
#include "themes/ThemeFile.h"
#include "themes/ThemeImport.h"
#include "themes/ThemeLanguages.h"
#include "themes/ThemeStore.h"
#include "themes/frmEditeur.h"
#include "themes/frmEditeurMenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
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
    // Converts the text to the bytes the settings file holds. Every expected file and every
    // fixture in these tests goes through it, so comparisons are made byte for byte and not on
    // decoded text.
    return settings::encodeAnsi(text);
}

// A stored theme value with six semicolon-separated fields, the sixth empty. The refusal rows with
// seven or three fields are measured against this shape.
const QString kChiffres = QStringLiteral("Arial;G;40;0,0,0/255,0,0;[1-20];");
// A second valid value, different from kChiffres, so a replaced theme shows in the settings file
// as kLettres where kChiffres was.
const QString kLettres = QStringLiteral("Arial;;50;0,0,128/0,0,0;[A-Z];[a-z]");

// Counts the times a file is put in place in its folder: every whole write
// of the settings file (a temporary file renamed onto it) counts one.
class WriteCounter {
public:
    // The watch is on the folder, not the file. A rename onto the name replaces the file's inode,
    // and a watch on the old inode would not see it. IN_MOVED_TO catches the rename and
    // IN_CLOSE_WRITE catches a file written in place. IN_NONBLOCK lets count() stop when the queue
    // is empty. If inotify_init1 fails, m_fd stays negative and valid() reports it.
    WriteCounter(const QString& folder, const QString& name) : m_name(name.toLocal8Bit()) {
        m_fd = inotify_init1(IN_NONBLOCK);
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(folder).constData(),
                              IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    // Closes the inotify descriptor, which also drops its watch. It is skipped when initialisation
    // failed and m_fd is still -1.
    ~WriteCounter() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Tests check this before trusting count(). With no descriptor, count() would read nothing and
    // return 0, and a test expecting one write would fail for the wrong reason.
    bool valid() const { return m_fd >= 0; }
    // Drains every event queued since the last call and returns the running total. Calls add up,
    // so a second call counts only new writes on top of the first. Writes made before the counter
    // was built are never seen.
    int count() {
        // Aligned for inotify_event because the loop below reinterprets the buffer at each event's
        // offset.
        alignas(inotify_event) char buffer[8192];
        for (;;) {
            // A non-blocking read with nothing queued returns -1 rather than waiting. That, or a
            // zero, ends the drain.
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            // Events have variable length: a fixed header followed by len bytes of name, padded
            // with NULs. The step is sizeof(inotify_event) + len. With a len of 16 the next event
            // starts 16 bytes after the header ends.
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // len is non-zero only for events on entries inside the watched folder. The name
                // is NUL-terminated, so the comparison stops at the padding. A temporary file
                // written and closed under another name is not counted; only its rename onto
                // m_name is.
                if (event->len > 0 && m_name == event->name)
                    ++m_count;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return m_count;
    }

private:
    // The inotify descriptor, or -1 when initialisation failed.
    int m_fd = -1;
    // Running total of matching events over every count() call.
    int m_count = 0;
    // The watched file's name in local 8-bit form, matching the raw bytes inotify reports.
    QByteArray m_name;
};

} // namespace

// Each private slot is one test, and Qt Test runs them in order. A slot ending in _data supplies
// the rows for the slot of the same name without the suffix. Each test builds its own temporary
// folder, so no test sees another's files.
class tst_ThemeFiles : public QObject {
    Q_OBJECT

private slots:
    // --- Export, then import: the same value, byte for byte -------------------

    void roundTrip_data() {
        // The theme's name, written as the key of its line.
        QTest::addColumn<QString>("name");
        // The full theme value, which must come back unchanged through parsing, writing and
        // reading.
        QTest::addColumn<QString>("value");
        // The simplest case: a short name and the shared value.
        QTest::newRow("plain") << QStringLiteral("Chiffres") << kChiffres;
        // Non-ASCII letters in both lists and a name with spaces. They must survive the encoding
        // to the settings file's code page and back.
        QTest::newRow("accents and two lists")
            << QStringLiteral("Animaux en anglais")
            << QStringLiteral("Comic Sans MS;GIS;36;10,20,30/200,100,0;chat,chien,éléphant,"
                              "zèbre,ours,loup,renard,hibou,âne,bœuf;cat,dog,elephant,zebra,"
                              "bear,wolf,fox,owl,donkey,ox");
        // 22 characters of fixed fields, then 300 "mot," and 200 "autre,": about 2,400 characters
        // in all. Any cut in writing or reading would show as a mismatch.
        QTest::newRow("long lists, whole")
            << QStringLiteral("Longue")
            << QStringLiteral("Arial;;50;0,0,0/0,0,0;") + QStringLiteral("mot,").repeated(300) +
                   QStringLiteral(";") + QStringLiteral("autre,").repeated(200);
        // A fractional size and brackets, dashes and an equals sign inside a list. None of them
        // may be taken for syntax by the writer or the reader.
        QTest::newRow("fractional size, brackets and dashes")
            << QStringLiteral("Plages [a-b]")
            << QStringLiteral("Arial;I;12.5;1,2,3/4,5,6;[1-9],"
                              "[A-C],-,=;");
    }
    // Parsing comes first: ThemeValueText must rebuild the exact value, so a later mismatch points
    // at the file code and not at parsing. The callback passed to ThemeFromValue returns true for
    // every string it is given.
    void roundTrip() {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const themes::ThemeRecord theme =
            themes::ThemeFromValue(name, value, [](const QString&) { return true; });
        QCOMPARE(themes::ThemeValueText(theme), value);
        // The file is named by the same rule the export uses, so a name with brackets or spaces
        // also has to give a usable path.
        const QString path = dir.filePath(themes::DefaultThemeFileName(name));
        // WriteThemeFile returns an empty string on success and a message otherwise.
        QCOMPARE(themes::WriteThemeFile(path, {theme}), QString());

        // The settings file's own format: its section, Windows-1252, CR LF.
        const QByteArray bytes = readBytes(path);
        QCOMPARE(bytes, ini(QStringLiteral("[Thèmes]\r\n") + name + u'=' + value +
                            QStringLiteral("\r\n")));

        // The reader must give back exactly one theme, with the same name and value, and no
        // problem text.
        const themes::ThemeFileContents read = themes::ReadThemeFile(path);
        QCOMPARE(read.problem, QString());
        QCOMPARE(read.themes.size(), 1);
        QCOMPARE(read.themes.first().name, name);
        QCOMPARE(read.themes.first().value, value);
    }

    // Each row pairs a theme name with the file name expected for it. The deck-folder test below
    // reuses these rows.
    void defaultFileName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        // Spaces and accented letters are kept as they are.
        QTest::newRow("plain") << "Nombres de 1 à 20"
                               << "Nombres de 1 à 20.cartapareil";
        // Both kinds of slash become a dash, so the name cannot reach another folder.
        QTest::newRow("slashes") << "1/2 et 3\\4"
                                 << "1-2 et 3-4.cartapareil";
        // Leading dots are dropped, so the file is neither hidden nor a parent-folder step.
        QTest::newRow("leading dots") << "..caché"
                                      << "caché.cartapareil";
        // A line break and a tab each become a dash.
        QTest::newRow("line break and tab") << "Une\nligne\tde plus"
                                            << "Une-ligne-de plus.cartapareil";
        // DEL and a C1 control character are replaced like the other control characters.
        QTest::newRow("DEL and a C1 control")
            << QStringLiteral("a\u007fb\u0085c") << "a-b-c.cartapareil";
        // Once spaces and dots are trimmed nothing is left, so the fixed fallback name is used.
        QTest::newRow("nothing left") << " .. "
                                      << "theme.cartapareil";
    }
    // The name only is computed; nothing is written to disk.
    void defaultFileName() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(themes::DefaultThemeFileName(name), file);
    }

    // Decks and themes name their files by one rule: a deck's folder is named
    // as a theme's file, less the suffix.
    void deckFolderNameFollowsTheSameRule_data() { defaultFileName_data(); }
    // The rows come from defaultFileName_data. A deck folder must equal the theme file name
    // without ".cartapareil", except for the fallback: there the deck rule gives "Images" where
    // the theme rule gives "theme".
    void deckFolderNameFollowsTheSameRule() {
        QFETCH(QString, name);
        QFETCH(QString, file);
        const QString deck = decks::DeckFolderName(name);
        if (file == "theme.cartapareil")
            QCOMPARE(deck, QStringLiteral("Images"));
        else
            QCOMPARE(deck + QStringLiteral(".cartapareil"), file);
    }

    // A name the editor takes travels whole: exported, then imported into
    // another game; only the file's name is made safe.
    void namesTheEditorTakesComeBackIntact_data() {
        // Names the editor accepts (ThemeNameProblem returns empty) but which contain path
        // characters or syntax characters.
        QTest::addColumn<QString>("name");
        QTest::newRow("slash") << "Maths 1/2";
        QTest::newRow("backslash and dots") << "..\\x";
        QTest::newRow("brackets inside") << "Plages [a-b] ; fin";
    }
    // The stored name must stay exactly as typed, while the file name is the only thing made safe.
    void namesTheEditorTakesComeBackIntact() {
        QFETCH(QString, name);
        QCOMPARE(themes::ThemeNameProblem(name), QString());
        QTemporaryDir dir;
        const themes::ThemeRecord theme =
            themes::ThemeFromValue(name, kChiffres, [](const QString&) { return true; });
        const QString file = dir.filePath(themes::DefaultThemeFileName(name));
        // The file lands directly in the temporary folder. Even "..\x" does not move it into a
        // parent or another folder.
        QCOMPARE(QFileInfo(file).dir().path(), dir.path());
        QCOMPARE(themes::WriteThemeFile(file, {theme}), QString());

        // This settings file does not exist yet; the import must create it.
        const QString iniPath = dir.filePath("Cartapareil.ini");
        fakes::Dialogs dialogs;
        // One Yes answers the box that lists the themes about to be imported. No clash question is
        // expected, since the settings file is new.
        dialogs.messageAnswers = {kAnswerYes};
        const themes::ThemeImportResult result =
            themes::ImportThemeFiles(dialogs, nullptr, {file}, iniPath);
        QVERIFY(result.written);
        // readProfileSection reads back the key exactly as written, brackets, slashes and
        // semicolons included.
        QCOMPARE(settings::readProfileSection(iniPath, themes::kThemesSection),
                 (QList<std::pair<QString, QString>>{{name, kChiffres}}));
    }

    // --- Refusals: told with the file and the reason, nothing written -------

    void refusals_data() {
        // The raw bytes of the file offered for import.
        QTest::addColumn<QByteArray>("content");
        // A fragment the refusal message must contain. Matching a fragment and not the whole text
        // keeps each row to the part that says why the file was refused.
        QTest::addColumn<QString>("reason");
        // Zero bytes count as empty.
        QTest::newRow("empty") << QByteArray() << "vide";
        // Lines holding only whitespace also count as empty.
        QTest::newRow("blank lines only") << QByteArray("\r\n \r\n") << "vide";
        // Bytes that are not text, in place of a theme file.
        QTest::newRow("binary") << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452")
                                << "pas un fichier texte";
        QTest::newRow("NUL inside a theme")
            << QByteArray("[Th\xe8mes]\r\nA=Arial;;50;0,0,0/0,0,0;a\0b;\r\n", 40)
            << "pas un fichier texte";
        // Each line is 28 bytes. 10 * 1024 * 1024 / 28 + 1 = 374,492 lines make 10,485,776 bytes,
        // which with the 10-byte header is just past 10 MiB.
        QTest::newRow("10 MB")
            << QByteArray("[Th\xe8mes]\r\n") +
                   QByteArray("A=Arial;;50;0,0,0/0,0,0;x;\r\n").repeated(10 * 1024 * 1024 / 28 + 1)
            << "trop gros";
        // A well-formed line, but under another section.
        QTest::newRow("no section")
            << QByteArray("[Autre]\r\nA=Arial;;50;0,0,0/0,0,0;x;\r\n") << "pas de section";
        // A well-formed line with no section header before it.
        QTest::newRow("no section header at all")
            << QByteArray("A=Arial;;50;0,0,0/0,0,0;x;\r\n") << "pas de section";
        // The right section, holding only a comment line.
        QTest::newRow("section without themes")
            << QByteArray("[Th\xe8mes]\r\n; rien\r\n") << "aucun thème";
        // One field too many: the value has seven fields where a theme has six.
        QTest::newRow("seven fields")
            << QByteArray("[Th\xe8mes]\r\nA=Arial;;50;0,0,0/0,0,0;x;y;z\r\n")
            << "n'est pas celle d'un thème";
        // Only three fields.
        QTest::newRow("three fields")
            << QByteArray("[Th\xe8mes]\r\nA=Arial;;50\r\n") << "n'est pas celle d'un thème";
        // A bare CR inside the value, not part of a CR LF pair. It is refused as a line break and
        // not split into two lines.
        QTest::newRow("a lone CR inside a value")
            << QByteArray("[Th\xe8mes]\r\nA=Arial;;50;0,0,0/0,0,0;x\ry;\r\n") << "saut de ligne";
        // An empty value after the equals sign.
        QTest::newRow("empty value")
            << QByteArray("[Th\xe8mes]\r\nA=\r\n") << "n'est pas celle d'un thème";
        // The message must name the bad theme. Since refusals() also checks the settings file is
        // unchanged, the good theme "Bon" is not imported either.
        QTest::newRow("one bad theme among good ones")
            << QByteArray("[Th\xe8mes]\r\nBon=Arial;;50;0,0,0/0,0,0;x;\r\nMauvais=Arial\r\n")
            << "« Mauvais »";
        // Each "[1-1000]," is 9 bytes, and 7,282 of them make 65,538 bytes, just past 64 KiB. The
        // ranges would also pass the element bound, but the expected reason is the length.
        QTest::newRow("a value longer than a theme needs")
            << QByteArray("[Th\xe8mes]\r\nA=Arial;;50;0,0,0/0,0,0;") +
                   QByteArray("[1-1000],").repeated(64 * 1024 / 9 + 1) + QByteArray(";\r\n")
            << "trop longue";
        // A line with no name cannot be kept, wherever it stands in the section.
        QTest::newRow("a theme without a name, between two")
            << QByteArray("[Th\xe8mes]\r\nA=Arial;;50;0,0,0/0,0,0;x;\r\n=Arial;;50;0,0,0/0,0,0;y;"
                          "\r\nB=Arial;;50;0,0,0/0,0,0;z;\r\n")
            << "ne peut pas être enregistré";
        // The same nameless line as the row above, here as the last line of the section.
        QTest::newRow("a theme without a name, last")
            << QByteArray(
                   "[Th\xe8mes]\r\nA=Arial;;50;0,0,0/0,0,0;x;\r\n=Arial;;50;0,0,0/0,0,0;y;\r\n")
            << "ne peut pas être enregistré";
        // Ranges a thousand times over: 11,001 elements from 99 characters.
        QTest::newRow("a list past ten thousand elements")
            << QByteArray("[Th\xe8mes]\r\nPetit=Arial;;50;0,0,0/0,0,0;x;\r\nImmense=Arial;;50;"
                          "0,0,0/0,0,0;") +
                   QByteArray("[1-1000],").repeated(11) + QByteArray(";\r\n")
            << "le thème « Immense » est trop grand : sa liste 1 compte";
        // The oversized list is in the sixth field. With no trailing semicolon it ends the value,
        // so the message must name list 2.
        QTest::newRow("list 2 past ten thousand elements")
            << QByteArray("[Th\xe8mes]\r\nImmense=Arial;;50;0,0,0/0,0,0;x;") +
                   QByteArray("[1-1000],").repeated(11) + QByteArray("\r\n")
            << "sa liste 2 compte";
        // Each theme within its bounds (10,000 elements, 79,999 characters),
        // 220 of them past what all the themes of a file may hold.
        QTest::newRow("themes together past the bound of a file") << [] {
            // Theme Tn for n from 0 to 219. Each theme has ten ranges of a thousand seven-digit
            // numbers.
            QByteArray file("[Th\xe8mes]\r\n");
            // The refusal names T209, the 210th theme. The file bound therefore lies above what
            // 209 of these themes expand to and below what 210 do.
            for (int i = 0; i < 220; ++i)
                file += "T" + QByteArray::number(i) + "=Arial;;50;0,0,0/0,0,0;" +
                        QByteArray("[1000000-1000999],").repeated(9) + "[1000000-1000999];\r\n";
            return file;
        }() << "avec le thème « T209 », ses thèmes font ensemble plus de";
        // The languages key "a" is matched to theme "A" regardless of case, and the message must
        // name the theme whose language line is refused.
        QTest::newRow("a languages line that names no language")
            << QByteArray("[Th\xe8mes]\r\nA=Arial;;50;0,0,0/0,0,0;x;\r\n[Langues]\r\na=anglais,"
                          "fr\r\n")
            << "la langue du thème « A »";
    }
    // Each row from refusals_data is offered against an existing settings file holding one theme.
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
        // Two Yes answers are queued, so a refusal cannot come from running out of answers.
        // refusals() then checks that only one message was shown.
        dialogs.messageAnswers = {kAnswerYes, kAnswerYes};
        const themes::ThemeImportResult result =
            themes::ImportThemeFiles(dialogs, nullptr, {file}, iniPath);
        // Refused means nothing written and exactly one message, naming both the file and the
        // reason.
        QVERIFY(!result.written);
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY2(dialogs.messages.first().text.contains(file),
                 qPrintable(dialogs.messages.first().text));
        QVERIFY2(dialogs.messages.first().text.contains(reason),
                 qPrintable(dialogs.messages.first().text));
        // The settings file must still hold the same bytes, not just the same themes.
        QCOMPARE(readBytes(iniPath), before);
    }

    // Only reading is tried here; no import and no dialog.
    void missingFileIsRefused() {
        QTemporaryDir dir;
        const themes::ThemeFileContents read =
            themes::ReadThemeFile(dir.filePath("absent.cartapareil"));
        // No themes are returned, and the problem text says the file does not exist.
        QVERIFY(read.themes.isEmpty());
        QVERIFY(read.problem.contains("n'existe pas"));
    }

    // --- Names already taken -------------------------------------------------

    void clash_data() {
        // Index of the button answered to the clash question, matching the order checked in
        // clash(): replace, add under a new number, cancel.
        QTest::addColumn<int>("choice");          // button of the clash box: 0, 1, 2
        QTest::addColumn<QString>("expectedIni"); // the settings file afterwards
        // The stored state: Chiffres and "Chiffres (2)" both taken. The next free number is 3.
        const QString head = QStringLiteral("[Thèmes]\r\nChiffres=") + kChiffres +
                             QStringLiteral("\r\nChiffres (2)=") + kChiffres +
                             QStringLiteral("\r\n");
        // Replacing keeps the stored key "Chiffres" and its place, and puts the incoming value in
        // it. Nouveau is added at the end.
        QTest::newRow("replace, keeping the stored spelling")
            << 0
            << QStringLiteral("[Thèmes]\r\nChiffres=") + kLettres +
                   QStringLiteral("\r\nChiffres (2)=") + kChiffres +
                   QStringLiteral("\r\nNouveau=") + kLettres + QStringLiteral("\r\n");
        // Adding uses the incoming spelling "chiffres" with the first free number, 3, and keeps
        // file order: it comes before Nouveau.
        QTest::newRow("add with the next free number")
            << 1
            << head + QStringLiteral("chiffres (3)=") + kLettres + QStringLiteral("\r\nNouveau=") +
                   kLettres + QStringLiteral("\r\n");
        // Cancelling the clash stops the whole import, so Nouveau is not written either.
        QTest::newRow("cancel: nothing at all") << 2 << head;
    }
    // The incoming file's "chiffres" clashes with the stored "Chiffres" only when names are
    // compared without regard to case.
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
        // One Yes for the list box, and one choice for the single clash.
        fakes::Dialogs dialogs;
        dialogs.messageAnswers = {kAnswerYes};
        dialogs.choiceAnswers = {choice};
        const themes::ThemeImportResult result =
            themes::ImportThemeFiles(dialogs, nullptr, {file}, iniPath);

        // The box listing the themes, then one question for the name taken.
        QCOMPARE(dialogs.messages.size(), 1);
        // The list box names the themes in the file's order and with the file's spelling.
        QVERIFY(dialogs.messages.first().text.contains("- chiffres\n- Nouveau"));
        QCOMPARE(dialogs.choices.size(), 1);
        // The second button shows the name the add would use.
        QCOMPARE(dialogs.choices.first().buttons,
                 QStringList({"&Remplacer", "&Ajouter « chiffres (3) »", "Annuler"}));
        // A write happens for replace and for add, and not for cancel.
        QCOMPARE(result.written, choice != 2);
        QCOMPARE(settings::decodeAnsi(readBytes(iniPath)), expectedIni);
    }

    // No settings file exists beforehand. A No to the list must not create one.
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
        // The settings file has a comment line before the section and another section after it.
        // Both must survive in place.
        QTemporaryDir dir;
        const QString iniPath = dir.filePath("Cartapareil.ini");
        QVERIFY(writeBytes(iniPath, ini(QStringLiteral("; à moi\r\n[Thèmes]\r\nChiffres=") +
                                        kChiffres + QStringLiteral("\r\n[Autre]\r\nx=1\r\n"))));
        // The incoming file sits in another folder, so writing it does not reach the watched
        // folder.
        QTemporaryDir elsewhere;
        const QString file = elsewhere.filePath("trois.cartapareil");
        QVERIFY(
            writeBytes(file, ini(QStringLiteral("[Thèmes]\r\nChiffres=") + kLettres +
                                 QStringLiteral("\r\nA=") + kLettres + QStringLiteral("\r\nB=") +
                                 kChiffres + QStringLiteral("\r\n"))));
        // The counter is built after both files are written, so their own writes are not counted.
        WriteCounter writes(dir.path(), "Cartapareil.ini");
        QVERIFY(writes.valid());
        fakes::Dialogs dialogs;
        dialogs.messageAnswers = {kAnswerYes};
        // Replace is answered for Chiffres, the only name already taken.
        dialogs.choiceAnswers = {0};
        QVERIFY(themes::ImportThemeFiles(dialogs, nullptr, {file}, iniPath).written);
        // Three themes, one of them a replacement, and still one write of the settings file.
        QCOMPARE(writes.count(), 1);
        // Chiffres is replaced where it stood. A and B are added at the end of the section, before
        // "[Autre]".
        QCOMPARE(settings::decodeAnsi(readBytes(iniPath)),
                 QStringLiteral("; à moi\r\n[Thèmes]\r\nChiffres=") + kLettres +
                     QStringLiteral("\r\nA=") + kLettres + QStringLiteral("\r\nB=") + kChiffres +
                     QStringLiteral("\r\n[Autre]\r\nx=1\r\n"));
    }

    void failedWriteIsToldAndLeavesTheFile() {
        QTemporaryDir dir;
        // A settings file the reader does not read whole is never replaced.
        const QString iniPath = dir.filePath("Cartapareil.ini");
        // "; remplissage\r\n" is 15 bytes. 349,525 of them make about 5 MiB of comment lines,
        // which the import will not replace.
        const QByteArray big = ini(QStringLiteral("[Thèmes]\r\n")) +
                               QByteArray("; remplissage\r\n").repeated(5 * 1024 * 1024 / 15);
        QVERIFY(writeBytes(iniPath, big));
        const QString file = dir.filePath("envoi.cartapareil");
        QVERIFY(writeBytes(
            file, ini(QStringLiteral("[Thèmes]\r\nNouveau=") + kLettres + QStringLiteral("\r\n"))));
        fakes::Dialogs dialogs;
        dialogs.messageAnswers = {kAnswerYes};
        QVERIFY(!themes::ImportThemeFiles(dialogs, nullptr, {file}, iniPath).written);
        // Two messages: the list box answered Yes, then the failure, which names the settings
        // file.
        QCOMPARE(dialogs.messages.size(), 2);
        QVERIFY(dialogs.messages.last().text.contains(iniPath));
        // The settings file keeps its original bytes, so the failed write changed nothing.
        QVERIFY(readBytes(iniPath) == big);
    }

    // --- Languages travel with their themes -----------------------------------

    void languagesRoundTrip_data() {
        // The value put in the theme's sLanguages before export.
        QTest::addColumn<QString>("languages"); // of the exported theme
        // The text expected after "Animaux=" under "[Langues]" in the written file.
        QTest::addColumn<QString>("line");      // its line in the theme file; empty: none
        // A theme with language "en,fr" is written with a languages line.
        QTest::newRow("list 1 in English") << "en,fr"
                                           << "en,fr";
        // Two other languages, one for each list.
        QTest::newRow("both lists") << "de,es"
                                    << "de,es";
        // No languages: no "[Langues]" section at all.
        QTest::newRow("French, no line") << ""
                                         << "";
        // French for both lists is written as nothing, the same as an empty value.
        QTest::newRow("written French, no line") << "fr,fr"
                                                 << "";
    }
    // Writes one theme with the given languages, then reads the file back.
    void languagesRoundTrip() {
        QFETCH(QString, languages);
        QFETCH(QString, line);
        QTemporaryDir dir;
        themes::ThemeRecord theme =
            themes::ThemeFromValue("Animaux", kLettres, [](const QString&) { return true; });
        theme.sLanguages = languages;
        const QString file = dir.filePath("Animaux.cartapareil");
        QCOMPARE(themes::WriteThemeFile(file, {theme}), QString());
        // The expected file: the themes section, then a "[Langues]" section only when line is not
        // empty.
        const QString expected =
            QStringLiteral("[Thèmes]\r\nAnimaux=") + kLettres + QStringLiteral("\r\n") +
            (line.isEmpty()
                 ? QString()
                 : QStringLiteral("[Langues]\r\nAnimaux=") + line + QStringLiteral("\r\n"));
        QCOMPARE(settings::decodeAnsi(readBytes(file)), expected);
        const themes::ThemeFileContents read = themes::ReadThemeFile(file);
        QCOMPARE(read.problem, QString());
        // Read back, the languages equal the written line, so "fr,fr" comes back empty.
        QCOMPARE(read.themes.first().languages, line);
    }

    // Import writes the languages with the themes, in the same single write:
    // a line for a theme read in another language, none for a French one,
    // even where the theme it replaces had one.
    void importWritesTheLanguagesInTheSameWrite() {
        // The stored Chiffres has a language line, keyed "chiffres" in lower case, which the
        // import must drop.
        QTemporaryDir dir;
        const QString iniPath = dir.filePath("Cartapareil.ini");
        QVERIFY(writeBytes(iniPath, ini(QStringLiteral("[Thèmes]\r\nChiffres=") + kChiffres +
                                        QStringLiteral("\r\nLettres=") + kLettres +
                                        QStringLiteral("\r\n[Langues]\r\nchiffres=de,de\r\n"))));
        QTemporaryDir elsewhere;
        const QString file = elsewhere.filePath("deux.cartapareil");
        // In the incoming file, Chiffres has no languages line, so it is French. lettres has a
        // line in mixed case, "EN-gb,fr", and Nouveau has "fr,it".
        QVERIFY(writeBytes(file, ini(QStringLiteral("[Thèmes]\r\nChiffres=") + kLettres +
                                     QStringLiteral("\r\nLettres=") + kChiffres +
                                     QStringLiteral("\r\nNouveau=") + kLettres +
                                     QStringLiteral("\r\n[Langues]\r\nlettres=EN-gb,fr\r\n"
                                                    "Nouveau=fr,it\r\n"))));
        WriteCounter writes(dir.path(), "Cartapareil.ini");
        QVERIFY(writes.valid());
        fakes::Dialogs dialogs;
        dialogs.messageAnswers = {kAnswerYes};
        // Two clashes, Chiffres and Lettres, both answered Replace.
        dialogs.choiceAnswers = {0, 0};
        const themes::ThemeImportResult result =
            themes::ImportThemeFiles(dialogs, nullptr, {file}, iniPath);
        QVERIFY(result.written);
        // One entry per imported theme, in file order. French is empty, and "EN-gb" comes back as
        // "en".
        QCOMPARE(result.languages, QStringList({"", "en,fr", "fr,it"}));
        QCOMPARE(writes.count(), 1);
        // The language line is keyed by the stored spelling "Lettres". The old chiffres line is
        // gone.
        QCOMPARE(settings::decodeAnsi(readBytes(iniPath)),
                 QStringLiteral("[Thèmes]\r\nChiffres=") + kLettres +
                     QStringLiteral("\r\nLettres=") + kChiffres + QStringLiteral("\r\nNouveau=") +
                     kLettres +
                     QStringLiteral("\r\n[Langues]\r\nLettres=en,fr\r\nNouveau=fr,it\r\n"));
    }

    // --- Export writes over nothing the game keeps -----------------------------

    // A name typed without the suffix: the box is given the suffix, and when
    // the box still gave the name without it, the file that would be replaced
    // is asked about.
    void exportAsksAboutTheFileItWrites() {
        // Sets up the game with one theme. F9 on the main window opens the editor as a modal
        // dialog, where the queued modal action runs.
        fixture::Game g;
        QVERIFY(writeBytes(
            g.programDir() + "/Cartapareil.ini",
            ini(QStringLiteral("[Thèmes]\r\nChiffres=") + kChiffres + QStringLiteral("\r\n"))));
        auto& w = g.load();
        QTemporaryDir outside;
        const QString existing = outside.filePath("X.cartapareil");
        // An existing file outside the game; its bytes must survive the first export.
        QVERIFY(writeBytes(existing, "à garder"));
        // The save box gives the name without its suffix twice. The first replace question is
        // answered No, the second Yes.
        g.platform.dialogs.saveAnswers = {outside.filePath("X"), outside.filePath("X")};
        g.platform.dialogs.messageAnswers = {kAnswerNo, kAnswerYes};
        g.platform.dialogs.modalActions.push_back([&](QDialog& window) {
            auto& editor = static_cast<themes::frmEditeur&>(window);
            editor.selectThemeLine(editor.lstThemes->findExact("Chiffres"));
            themes::ExportSelectedTheme(editor, g.platform.dialogs);
            // After the No, the existing file still holds its bytes.
            QCOMPARE(readBytes(existing), QByteArray("à garder"));
            themes::ExportSelectedTheme(editor, g.platform.dialogs);
        });
        QTest::keyClick(&w, Qt::Key_F9);
        // Each of the two save boxes was given "cartapareil" as its default suffix.
        QCOMPARE(g.platform.dialogs.saveSuffixes, QStringList({"cartapareil", "cartapareil"}));
        QCOMPARE(g.platform.dialogs.messages.size(), 2);
        // The first question names the full path, suffix included.
        QCOMPARE(g.platform.dialogs.messages.first().text,
                 QStringLiteral("Le fichier « %1 » existe déjà.\n\nLe remplacer ?").arg(existing));
        // After the Yes, the file holds the exported Chiffres theme.
        QCOMPARE(themes::ReadThemeFile(existing).themes.first().value, kChiffres);
    }

    // The real save box: a name typed without a suffix is asked about with the
    // suffix the box is given, before anything is chosen.
    void realSaveBoxAsksAboutTheNameWithItsSuffix() {
        // The file already exists, so the real dialog has to ask before overwriting it.
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath("X.cartapareil"), "à garder"));
        QString asked;
        bool typed = false;
        // Queued so it runs inside the dialog's own event loop, once saveFileBox below has opened
        // it.
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                // The line edit is found by its object name. If no widget dialog is active, the
                // call returns and typed stays false, which fails the test.
                auto* name = box ? box->findChild<QLineEdit*>("fileNameEdit") : nullptr;
                if (!name)
                    return;
                name->setText("X");
                typed = true;
                // The question the box asks, answered No; then the box is closed.
                QMetaObject::invokeMethod(
                    qApp,
                    [&] {
                        if (auto* question =
                                qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                            asked = question->text();
                            question->reject();
                        }
                        // Queued once more, so the file dialog is rejected only after the question
                        // is gone.
                        QMetaObject::invokeMethod(
                            qApp,
                            [] {
                                if (auto* still = qobject_cast<QFileDialog*>(
                                        QApplication::activeModalWidget()))
                                    still->reject();
                            },
                            Qt::QueuedConnection);
                    },
                    Qt::QueuedConnection);
                static_cast<QDialog*>(box)->accept(); // the box's own accept, with its checks
            },
            Qt::QueuedConnection);
        // The real Qt dialog, given "cartapareil" as default suffix, so "X" is checked as
        // "X.cartapareil".
        platform::QtDialogs dialogs;
        const QString chosen = dialogs.saveFileBox(
            nullptr, QStringLiteral("Exporter le thème"), dir.filePath("Chiffres.cartapareil"),
            QStringLiteral("Thèmes Cartapareil (*.cartapareil)"), "cartapareil");
        QVERIFY(typed);
        QVERIFY2(asked.contains("X.cartapareil"), qPrintable(asked));
        // The No and the closed box give an empty result, and the file keeps its bytes.
        QCOMPARE(chosen, QString());
        QCOMPARE(readBytes(dir.filePath("X.cartapareil")), QByteArray("à garder"));
    }

    void exportNeverWritesOverWhatTheGameKeeps_data() {
        // "@" stands for the program folder. "link" builds a symbolic link outside it that points
        // at the settings file.
        QTest::addColumn<QString>("target"); // in the program folder, "@" for it
        QTest::addColumn<QString>("reason");
        // The reason fragment differs by row: the settings file, a file the game reads at start,
        // or a file in the game's folder.
        QTest::newRow("the settings file") << "@/Cartapareil.ini"
                                           << "fichier des thèmes du jeu";
        QTest::newRow("through ..") << "@/Animaux/../Cartapareil.ini"
                                    << "fichier des thèmes";
        QTest::newRow("through a link") << "link"
                                        << "fichier des thèmes du jeu";
        // The target does not exist yet; the export must still refuse it.
        QTest::newRow("a default picture, before it exists") << "@/dos_defaut.jpg"
                                                             << "lit à son démarrage";
        QTest::newRow("a picture of a deck") << "@/Animaux/chat.jpg"
                                             << "dossier du jeu";
    }
    // Every row is refused with one message, and neither the settings file nor the target changes.
    void exportNeverWritesOverWhatTheGameKeeps() {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        fixture::Game g;
        const QString iniPath = g.programDir() + "/Cartapareil.ini";
        const QByteArray before =
            ini(QStringLiteral("[Thèmes]\r\nChiffres=") + kChiffres +
                QStringLiteral("\r\nLettres=") + kLettres + QStringLiteral("\r\n"));
        QVERIFY(writeBytes(iniPath, before));
        QVERIFY(QDir(g.programDir()).mkdir("Animaux"));
        QVERIFY(writeBytes(g.programDir() + "/Animaux/chat.jpg", "une image"));
        QTemporaryDir outside;
        // The link is made before the "@" replacement, so its path holds no "@" and is left as it
        // is.
        if (target == "link") {
            target = outside.filePath("lien.cartapareil");
            QVERIFY(QFile::link(iniPath, target));
        }
        target.replace("@", g.programDir());
        // What the target holds before the export, for comparison afterwards.
        const QByteArray targetBefore = readBytes(target);
        auto& w = g.load();
        g.platform.dialogs.saveAnswers = {target};
        // Yes to any replace question, so a refusal has to come from the export's own check.
        g.platform.dialogs.messageAnswers = {kAnswerYes};
        g.platform.dialogs.modalActions.push_back([&](QDialog& window) {
            auto& editor = static_cast<themes::frmEditeur&>(window);
            editor.selectThemeLine(editor.lstThemes->findExact("Chiffres"));
            themes::ExportSelectedTheme(editor, g.platform.dialogs);
        });
        QTest::keyClick(&w, Qt::Key_F9);
        // Both the settings file and the target keep the bytes they had.
        QCOMPARE(readBytes(iniPath), before);
        QCOMPARE(readBytes(target), targetBefore);
        QCOMPARE(g.platform.dialogs.messages.size(), 1);
        QVERIFY2(g.platform.dialogs.messages.first().text.contains(reason),
                 qPrintable(g.platform.dialogs.messages.first().text));
    }

    // --- In the windows ------------------------------------------------------

    // Dropped on the main window: the game list has the new theme at once.
    void droppedThemeFileJoinsTheGameList() {
        // The game starts with Chiffres only; Lettres comes from a dropped file.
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
        // Drag enter and drop are sent straight to the main window at the same point. Each must be
        // accepted for the import to run.
        QDragEnterEvent enter(QPoint(50, 300), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&w, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(50, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &drop);
        QVERIFY(drop.isAccepted());
        // Waits until the game list shows the new theme, in case the update comes after the drop
        // event returns.
        QTRY_VERIFY(g.lineOf("Lettres") >= 0);
        // The message gives the line one-based: lineOf is zero-based, so one is added.
        QCOMPARE(
            w.lblMessage->text(),
            QStringLiteral("Thème « Lettres » ajouté : ligne %1.").arg(g.lineOf("Lettres") + 1));
    }

    // The editor's menu: export the selected theme with its unsaved edits, and
    // import into an editor holding unsaved edits, which stay.
    void editorMenuExportsAndImports() {
        // The same single-theme game, with an outside folder for the exported and the incoming
        // file.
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
        // The settings file's bytes before the editor opens. The import must only append Lettres,
        // and the unsaved edit must not be written.
        const QByteArray iniBefore = readBytes(g.programDir() + "/Cartapareil.ini");

        QStringList menuTexts;
        g.platform.dialogs.saveAnswers = {exported};
        g.platform.dialogs.openAnswers = {{incoming}};
        g.platform.dialogs.messageAnswers = {kAnswerYes};
        g.platform.dialogs.modalActions.push_back([&](QDialog& window) {
            auto& editor = static_cast<themes::frmEditeur&>(window);
            editor.selectThemeLine(editor.lstThemes->findExact("Chiffres"));
            // Marks the editor dirty without saving, so both menu actions run with an unsaved edit
            // pending.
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
            // A keyboard-reason context event, as the menu key sends, aimed at the theme list.
            QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                  editor.lstThemes->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(editor.lstThemes, &key);
            runMenu(0);
            // Shift+F10 must open the same menu.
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
        // The export carries the unsaved "[1-12]" in place of the stored list.
        QCOMPARE(out.themes.first().value, QStringLiteral("Arial;G;40;0,0,0/255,0,0;[1-12];"));

        // The import went into the file and the editor's list; the edit stays unsaved.
        auto* editor = w.editorWindow();
        // The imported Lettres is in the editor's list, and the editor is still dirty.
        QVERIFY(editor->lstThemes->findExact("Lettres") >= 0);
        QVERIFY(themes::bThemesDirty);
        // The unsaved edit to Chiffres is still held in memory after the import.
        QCOMPARE(themes::aThemes[std::size_t(themes::FindTheme("Chiffres"))].sList1,
                 QStringLiteral("[1-12]"));
        // The settings file gained only the Lettres line, appended to the section. Chiffres keeps
        // its stored value.
        QCOMPARE(settings::decodeAnsi(readBytes(g.programDir() + "/Cartapareil.ini")),
                 settings::decodeAnsi(iniBefore) + QStringLiteral("Lettres=") + kLettres +
                     QStringLiteral("\r\n"));
    }
};

// Creates the application the widget tests need and runs each slot in order. The generated moc
// file is included because the test class is declared in this file.
QTEST_MAIN(tst_ThemeFiles)
#include "tst_theme_files.moc"
