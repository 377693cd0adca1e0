// The languages of a theme's two lists: how they are stored in their own
// section of the settings file, chosen in the theme editor's context menu,
// and written, renamed and removed with their theme in the same write.
#include "platform/ImageCell.h"
#include "platform/ProgramPaths.h"
#include "platform/SortedListBox.h"
#include "settings/ProfileFile.h"
#include "settings/modReadWriteINI.h"
#include "support/Fakes.h"
#include "support/Files.h"
#include "themes/ThemeLanguages.h"
#include "themes/ThemeStore.h"
#include "themes/frmEditeur.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace themes;

namespace {

// The editor on a settings file of its own, with a speech service that has
// voices for these languages.
class Editor {
public:
    explicit Editor(std::optional<QStringList> voices = QStringList{"de", "en", "fr"})
        : m_voices(std::move(voices)) {
        app::sIniPath = dir.path() + QStringLiteral("/Cartapareil.ini");
        EditorHost host;
        host.LoadThemes = [this] { load(); };
        host.xUpdateDossiers = [] {};
        host.voiceLanguages = [this] { return m_voices; };
        w = std::make_unique<frmEditeur>(platform.dialogs, host);
        QPixmap face(109, 109);
        face.fill(Qt::white);
        w->imgDefautFace->setPicture(face);
        w->addFontName(QStringLiteral("Arial"));
        bThemesDirty = 0;
    }

    void load() {
        LoadTargets targets;
        targets.sIniPath = app::sIniPath;
        targets.isInstalledFont = [](const QString&) { return true; };
        targets.editorList = w.get();
        LoadThemes(targets);
    }

    void open() {
        load();
        bThemesDirty = 0;
        platform.dialogs.showModal(*w);
    }

    void select(const QString& name) {
        const int line = w->lstThemes->findExact(name);
        QVERIFY(line >= 0);
        w->selectThemeLine(line);
    }

    // The theme list's context menu, opened on the selected line.
    QMenu* contextMenu() {
        w->lstThemes_ContextMenu(QPoint(5, 5));
        return w->themeListMenu();
    }

    // The sub-menu of a list's language in the context menu.
    QMenu* languageMenu(int list) {
        QMenu* menu = contextMenu();
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("Langue de la liste %1").arg(list))
                return action->menu();
        }
        return nullptr;
    }

    // Chooses a language by its French name in a list's sub-menu.
    bool choose(int list, const QString& name) {
        QMenu* languages = languageMenu(list);
        if (!languages)
            return false;
        for (QAction* action : languages->actions()) {
            if (action->text() == name && action->isEnabled()) {
                action->trigger();
                languages->parentWidget()->close();
                return true;
            }
        }
        return false;
    }

    QString stored(const QString& section, const QString& key) {
        return modReadWriteINI::ReadIniValue(app::sIniPath, section, key);
    }

    QTemporaryDir dir;
    fakes::Platform platform;
    std::unique_ptr<frmEditeur> w;

private:
    std::optional<QStringList> m_voices;
};

const QByteArray kFile = "[Th\xe8mes]\r\n"
                         "Animaux=Arial;;20;0,0,0/0,0,0;chat,chien;cat,dog\r\n"
                         "Chiffres=Arial;G;40;0,0,0/255,0,0;[1-12];\r\n"
                         "[Langues]\r\n"
                         "animaux=fr,en\r\n"
                         "Absent=de,fr\r\n";

} // namespace

class TestThemeLanguages : public QObject {
    Q_OBJECT

private slots:
    void listLanguage_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("no line") << QString() << "fr"
                                 << "fr";
        QTest::newRow("both") << "fr,en"
                              << "fr"
                              << "en";
        QTest::newRow("list 1 only") << "en"
                                     << "en"
                                     << "fr";
        QTest::newRow("empty list 1") << ",de"
                                      << "fr"
                                      << "de";
        QTest::newRow("regions, blanks, capitals") << " en-GB , DE_at"
                                                   << "en"
                                                   << "de";
    }

    void listLanguage() {
        QFETCH(QString, stored);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QCOMPARE(ListLanguage(stored, 1), first);
        QCOMPARE(ListLanguage(stored, 2), second);
    }

    void withListLanguage_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("result");
        QTest::newRow("first choice") << QString() << 2 << "en"
                                      << "fr,en";
        QTest::newRow("back to French drops the line") << "fr,en" << 2 << "fr" << QString();
        QTest::newRow("list 1") << "fr,en" << 1 << "de"
                                << "de,en";
    }

    void withListLanguage() {
        QFETCH(QString, stored);
        QFETCH(int, list);
        QFETCH(QString, language);
        QFETCH(QString, result);
        QCOMPARE(WithListLanguage(stored, list, language), result);
    }

    void frenchNames() {
        QCOMPARE(LanguageName("fr"), QStringLiteral("Français"));
        QCOMPARE(LanguageName("en"), QStringLiteral("Anglais"));
        QCOMPARE(LanguageName("de"), QStringLiteral("Allemand"));
        QCOMPARE(LanguageName("es"), QStringLiteral("Espagnol"));
        QCOMPARE(SortedByName({"es", "en", "fr", "de"}), (QStringList{"fr", "de", "en", "es"}));
    }

    // Each theme reads its line, its name matched ignoring case as every key
    // of the file; a file without the section reads as before: all French.
    void loadReadsTheSection() {
        Editor e;
        QVERIFY(writeBytes(app::sIniPath, kFile));
        e.load();
        QCOMPARE(aThemes.size(), std::size_t(2));
        QCOMPARE(aThemes[0].sLanguages, QStringLiteral("fr,en"));
        QCOMPARE(aThemes[1].sLanguages, QString());

        QByteArray without = kFile.left(kFile.indexOf("[Langues]"));
        QVERIFY(writeBytes(app::sIniPath, without));
        e.load();
        QCOMPARE(aThemes[0].sName, QStringLiteral("Animaux"));
        QCOMPARE(aThemes[0].sList2, QStringLiteral("cat,dog"));
        QCOMPARE(aThemes[0].sLanguages, QString());
        QCOMPARE(ListLanguage(aThemes[0].sLanguages, 2), kFrench);
    }

    // The sub-menus list the languages with a voice by their French names,
    // checked on the theme's own; a choice is an unsaved edit.
    void menuShowsVoicesAndMarksAnEdit() {
        Editor e;
        QVERIFY(writeBytes(app::sIniPath, kFile));
        e.open();
        e.select(QStringLiteral("Animaux"));
        QMenu* second = e.languageMenu(2);
        QVERIFY(second);
        QStringList names;
        QString checked;
        for (QAction* action : second->actions()) {
            names << action->text();
            if (action->isChecked())
                checked = action->text();
        }
        QCOMPARE(names, (QStringList{"Français", "Allemand", "Anglais"}));
        QCOMPARE(checked, QStringLiteral("Anglais"));
        QCOMPARE(bThemesDirty, 0);
        QVERIFY(e.choose(2, QStringLiteral("Allemand")));
        QCOMPARE(bThemesDirty, -1);
        QCOMPARE(aThemes[0].sLanguages, QStringLiteral("fr,de"));
        // Nothing is written before Enregistrer.
        QCOMPARE(readBytes(app::sIniPath), kFile);
    }

    // With no voice, or before the service has answered, the menus still
    // show and change the theme's language, and say why no other is offered.
    void menuWithoutVoices_data() {
        QTest::addColumn<std::optional<QStringList>>("voices");
        QTest::addColumn<QString>("why");
        QTest::newRow("no voice") << std::optional<QStringList>(QStringList())
                                  << QStringLiteral("Aucune voix n'est installée");
        QTest::newRow("not answered yet")
            << std::optional<QStringList>() << QStringLiteral("Recherche des voix installées...");
    }

    void menuWithoutVoices() {
        QFETCH(std::optional<QStringList>, voices);
        QFETCH(QString, why);
        Editor e(voices);
        QVERIFY(writeBytes(app::sIniPath, kFile));
        e.open();
        e.select(QStringLiteral("Chiffres"));
        QMenu* first = e.languageMenu(1);
        QVERIFY(first);
        QCOMPARE(first->actions().first()->text(), why);
        QVERIFY(!first->actions().first()->isEnabled());
        QVERIFY(e.choose(1, QStringLiteral("Français")));
        QCOMPARE(bThemesDirty, 0);
    }

    // Enregistrer writes the themes and their languages together; a theme
    // back to French loses its line; a line of a name the editor does not
    // list stays.
    void saveWritesLanguagesWithTheThemes() {
        Editor e;
        QVERIFY(writeBytes(app::sIniPath, kFile));
        e.open();
        e.select(QStringLiteral("Chiffres"));
        QVERIFY(e.choose(1, QStringLiteral("Anglais")));
        e.select(QStringLiteral("Animaux"));
        QVERIFY(e.choose(2, QStringLiteral("Français")));
        QVERIFY(e.w->cmdEnregistrer_Click());
        QCOMPARE(e.stored(kLanguagesSection, "Chiffres"), QStringLiteral("en,fr"));
        QCOMPARE(e.stored(kLanguagesSection, "Animaux"), QString());
        QCOMPARE(e.stored(kLanguagesSection, "Absent"), QStringLiteral("de,fr"));
        QCOMPARE(e.stored(kThemesSection, "Chiffres"),
                 QStringLiteral("Arial;G;40;0,0,0/255,0,0;[1-12];"));
        QVERIFY(!readBytes(app::sIniPath).contains("animaux="));
    }

    // A file without the section is saved as before: no section appears.
    void saveWithoutLanguagesWritesNoSection() {
        Editor e;
        const QByteArray without = kFile.left(kFile.indexOf("[Langues]"));
        QVERIFY(writeBytes(app::sIniPath, without));
        e.open();
        QVERIFY(e.w->cmdEnregistrer_Click());
        QCOMPARE(readBytes(app::sIniPath), without);
    }

    // A failed save writes neither the themes nor their languages.
    void failedSaveWritesNothing() {
        Editor e;
        QVERIFY(writeBytes(app::sIniPath, kFile));
        e.open();
        e.select(QStringLiteral("Chiffres"));
        QVERIFY(e.choose(1, QStringLiteral("Anglais")));
        QVERIFY(QFile::remove(app::sIniPath));
        // A folder where the file should be: nothing can be written there.
        QVERIFY(QDir().mkdir(app::sIniPath));
        QVERIFY(!e.w->cmdEnregistrer_Click());
        QVERIFY(QFileInfo(app::sIniPath).isDir());
        QCOMPARE(aThemes[static_cast<std::size_t>(FindTheme("Chiffres"))].sLanguages,
                 QStringLiteral("en,fr"));
        QCOMPARE(bThemesDirty, -1);
    }

    // Renaming moves the line, deleting removes it, each in the theme's own
    // write; a stale line under the new name gives way.
    void renameAndDeleteCarryTheLine() {
        Editor e;
        QByteArray file = kFile;
        file += "B\xeates=en,en\r\n";
        QVERIFY(writeBytes(app::sIniPath, file));
        e.open();
        e.select(QStringLiteral("Animaux"));
        e.platform.dialogs.inputAnswers = {QString::fromLatin1("B\xeates")};
        e.w->cmdRenommer_Click();
        QCOMPARE(e.stored(kLanguagesSection, QString::fromLatin1("B\xeates")),
                 QStringLiteral("fr,en"));
        QCOMPARE(e.stored(kLanguagesSection, "Animaux"), QString());
        QCOMPARE(aThemes[static_cast<std::size_t>(FindTheme(QString::fromLatin1("B\xeates")))]
                     .sLanguages,
                 QStringLiteral("fr,en"));

        e.select(QString::fromLatin1("B\xeates"));
        e.platform.dialogs.messageAnswers = {platform::kAnswerYes};
        e.w->cmdSupprimer_Click();
        QCOMPARE(e.stored(kLanguagesSection, QString::fromLatin1("B\xeates")), QString());
        QCOMPARE(e.stored(kThemesSection, QString::fromLatin1("B\xeates")), QString());
        QCOMPARE(e.stored(kLanguagesSection, "Absent"), QStringLiteral("de,fr"));
    }

    // A batch of changes is made whole or not at all: one refused change
    // leaves every section as it was.
    void batchIsAllOrNothing_data() {
        QTest::addColumn<int>("refused");
        QTest::newRow("value with a line break") << 0;
        QTest::newRow("rename onto another key") << 1;
        QTest::newRow("section entry with an unstorable key") << 2;
    }

    void batchIsAllOrNothing() {
        QFETCH(int, refused);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Cartapareil.ini");
        QVERIFY(writeBytes(path, kFile));
        using Kind = settings::ProfileEdit::Kind;
        QList<settings::ProfileEdit> edits{
            {Kind::ReplaceSection, kThemesSection, {}, {}, {{"Seul", "Arial;;20;;a;"}}},
            {Kind::SetKey, kLanguagesSection, "Seul", "en,fr", {}}};
        if (refused == 0)
            edits.append({Kind::SetKey, kLanguagesSection, "Autre", "en\nfr", {}});
        else if (refused == 1)
            edits.append({Kind::RenameKey, kLanguagesSection, "animaux", "ABSENT", {}});
        else
            edits.append({Kind::ReplaceSection, "Autre", {}, {}, {{"[x", "y"}}});
        QVERIFY(!settings::editProfile(path, edits));
        QCOMPARE(readBytes(path), kFile);
        edits.removeLast();
        QVERIFY(settings::editProfile(path, edits));
        QCOMPARE(readBytes(path),
                 QByteArray("[Langues]\r\nanimaux=fr,en\r\nAbsent=de,fr\r\n"
                            "Seul=en,fr\r\n[Th\xe8mes]\r\nSeul=Arial;;20;;a;\r\n"));
    }
};

QTEST_MAIN(TestThemeLanguages)
#include "tst_theme_languages.moc"
