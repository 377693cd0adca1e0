// Pictures and themes brought in from outside: files and folders dropped on
// the window, given on the command line or handed over by a later start.
#include "game/frmMemory.h"

#include "about/ProgramInfo.h"
#include "decks/EntryKind.h"
#include "decks/Folder.h"
#include "decks/FolderDeal.h"
#include "decks/FolderImport.h"
#include "decks/Names.h"
#include "platform/ProgramPaths.h"
#include "themes/ThemeImport.h"
#include "themes/frmEditeur.h"
#include "themes/frmEditeurMenu.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace game {

namespace {

const QString kAddDeckTitle = QStringLiteral("Ajouter un jeu");

QStringList localPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            return {};
        paths.append(QDir::cleanPath(url.toLocalFile()));
    }
    return paths;
}

// Files and folders dropped anywhere on the editor, text boxes included
// (which would otherwise take the files' addresses as text).
class EditorDrops : public QObject {
public:
    EditorDrops(QWidget& editor, std::function<void(const QStringList&)> open)
        : QObject(&editor), m_open(std::move(open)) {
        editor.setAcceptDrops(true);
        editor.installEventFilter(this);
        for (QWidget* child : editor.findChildren<QWidget*>()) {
            if (child->acceptDrops())
                child->installEventFilter(this);
        }
    }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (localPaths(drag->mimeData()).isEmpty())
                return false;
            drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList paths = localPaths(drop->mimeData());
            if (paths.isEmpty())
                return false;
            drop->acceptProposedAction();
            QMetaObject::invokeMethod(
                this, [this, paths] { m_open(paths); }, Qt::QueuedConnection);
            return true;
        }
        default:
            return false;
        }
    }

private:
    std::function<void(const QStringList&)> m_open;
};

QString shown(const QString& path) {
    return QStringLiteral("« ") + QDir::toNativeSeparators(path) + QStringLiteral(" »");
}

} // namespace

bool frmMemory::isGameRunning() const {
    return tmrChrono->isEnabled() || m_dealing;
}

void frmMemory::dragEnterEvent(QDragEnterEvent* event) {
    if (!localPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void frmMemory::dropEvent(QDropEvent* event) {
    const QStringList paths = localPaths(event->mimeData());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // The source of the drag waits for the drop to end: the questions come after.
    QMetaObject::invokeMethod(
        this, [this, paths] { xOpenPaths(paths); }, Qt::QueuedConnection);
}

void frmMemory::xBringForward() {
    QWidget* front = (m_editor && m_editor->isVisible()) ? static_cast<QWidget*>(m_editor)
                                                         : static_cast<QWidget*>(this);
    if (isMinimized())
        showNormal();
    front->raise();
    front->activateWindow();
}

void frmMemory::xOpenPaths(const QStringList& paths) {
    if (paths.isEmpty())
        return;
    QWidget* parent = (m_editor && m_editor->isVisible()) ? static_cast<QWidget*>(m_editor)
                                                          : static_cast<QWidget*>(this);
    if (isGameRunning()) {
        m_services.dialogs.messageBox(
            parent,
            QStringLiteral("Une partie est en cours : on ne peut pas ajouter de jeu ni de thème "
                           "pendant une partie.\n\nFinissez-la (ou arrêtez-la avec Échap), puis "
                           "recommencez."),
            platform::kOkOnly | platform::kExclamation, about::kProgramTitle);
        return;
    }

    QStringList problems, themeFiles, folders, pictures;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (!info.exists())
            problems << QStringLiteral("%1 n'existe pas.").arg(shown(path));
        else if (!info.isReadable() || (info.isDir() && !info.isExecutable()))
            problems << QStringLiteral("%1 ne peut pas être lu (droits d'accès).").arg(shown(path));
        else if (info.isDir())
            folders << path;
        else if (decks::IsPictureName(info.fileName()))
            pictures << path;
        else
            themeFiles << path;
    }
    if (!problems.isEmpty())
        m_services.dialogs.messageBox(parent, problems.join(u'\n'),
                                      platform::kOkOnly | platform::kExclamation,
                                      about::kProgramTitle);
    if (!themeFiles.isEmpty())
        ImportThemes(themeFiles, parent);
    for (const QString& folder : folders)
        AddDeckFromFolder(folder, parent);
    if (!pictures.isEmpty())
        AddDeckFromPictures(pictures, parent);
}

void frmMemory::ImportThemes(const QStringList& paths, QWidget* parent) {
    const bool editorOpen = m_editor && m_editor->isVisible();
    QStringList listed;
    if (editorOpen) {
        for (int i = 0; i < m_editor->lstThemes->lineCount(); ++i)
            listed << m_editor->lstThemes->lineText(i);
    }
    const themes::ThemeImportResult imported =
        themes::ImportThemeFiles(m_services.dialogs, parent, paths, app::sIniPath, listed);
    if (!imported.written)
        return;
    if (editorOpen) {
        // The game list is rebuilt when the editor closes.
        themes::MergeImportedThemes(*m_editor, imported, [this](const QString& fontName) {
            return lstFonts->findExact(fontName) >= 0;
        });
        return;
    }
    LoadThemes();
    xUpdateDossiers();
    if (imported.entries.size() == 1) {
        const QString name = imported.entries.first().first;
        const int line = GameListLineOf(name, kThemeEntry);
        lblMessage->setText(
            line > 0
                ? QStringLiteral("Thème « %1 » ajouté : ligne %2.").arg(name, QString::number(line))
                : QStringLiteral("Thème « %1 » ajouté (pas assez d'éléments "
                                 "pour la liste).")
                      .arg(name));
    } else {
        lblMessage->setText(QStringLiteral("%1 thèmes ajoutés.").arg(imported.entries.size()));
    }
}

int frmMemory::GameListLineOf(const QString& name, std::int32_t kind) const {
    for (int i = 0; i < lstDossiers->lineCount(); ++i) {
        if (lstDossiers->lineData(i) == kind &&
            decks::NameFromGameListLine(lstDossiers->lineText(i)) == name)
            return i + 1;
    }
    return 0;
}

bool frmMemory::RefuseFewPictures(const QString& what, const QStringList& names, QWidget* parent) {
    const int pairs = decks::PairsOfPictures(names);
    if (pairs >= decks::kPairCount)
        return false;
    const int pictures = decks::CountFacePictures(names);
    const QString count =
        pictures == pairs
            ? QStringLiteral(
                  "%1 contient %2 image(s) (hors dos de carte) ; il en faut au moins %3.")
                  .arg(what, QString::number(pictures), QString::number(decks::kPairCount))
            : QStringLiteral("%1 contient %2 image(s) (hors dos de carte), qui font %3 paire(s) ; "
                             "il faut au moins %4 paires.")
                  .arg(what, QString::number(pictures), QString::number(pairs),
                       QString::number(decks::kPairCount));
    m_services.dialogs.messageBox(parent, count + QStringLiteral("\n\nAucun jeu n'a été ajouté."),
                                  platform::kOkOnly | platform::kExclamation, kAddDeckTitle);
    return true;
}

void frmMemory::AddDeckFromFolder(const QString& folder, QWidget* parent) {
    const QStringList names = decks::PictureFiles(folder);
    if (RefuseFewPictures(QStringLiteral("Le dossier %1").arg(shown(folder)), names, parent))
        return;
    QStringList files;
    for (const QString& name : names)
        files << QDir(folder).filePath(name);
    // The deck's own settings ("Images et mots") travel with its pictures.
    if (const QString settings = decks::DeckSettingsFileToCopy(folder); !settings.isEmpty())
        files << settings;
    AddDeck(files, decks::DeckFolderName(QFileInfo(folder).fileName()), folder, parent);
}

void frmMemory::AddDeckFromPictures(const QStringList& pictures, QWidget* parent) {
    // Files of the same name from two folders would be one file in the deck.
    QStringList files, names;
    for (const QString& picture : pictures) {
        const QString name = QFileInfo(picture).fileName();
        if (!names.contains(name)) {
            names << name;
            files << picture;
        }
    }
    const QString what = files.size() == 1 ? QStringLiteral("L'image déposée")
                                           : QStringLiteral("Les images déposées");
    if (RefuseFewPictures(what, names, parent))
        return;
    const QString name = m_services.dialogs.inputBox(
        parent, QStringLiteral("Nom du nouveau jeu :"), kAddDeckTitle,
        decks::DeckFolderName(QFileInfo(QFileInfo(files.first()).absolutePath()).fileName()));
    if (name.trimmed().isEmpty())
        return;
    AddDeck(files, decks::DeckFolderName(name), QString(), parent);
}

void frmMemory::AddDeck(const QStringList& files, const QString& wantedName,
                        const QString& sourceFolder, QWidget* parent) {
    const QString decksFolder = app::sAppPath;
    QString name = wantedName;
    bool replace = false;
    const QFileInfo existing(QDir(decksFolder).filePath(name));
    if (existing.exists() || existing.isSymLink()) {
        if (!sourceFolder.isEmpty() &&
            existing.canonicalFilePath() == QFileInfo(sourceFolder).canonicalFilePath()) {
            m_services.dialogs.messageBox(
                parent,
                QStringLiteral("Le dossier %1 est déjà un jeu de la liste.").arg(shown(name)),
                platform::kOkOnly | platform::kInformation, kAddDeckTitle);
            return;
        }
        const QString numbered = decks::FreeDeckName(decksFolder, name);
        const QString addCaption = QStringLiteral("&Ajouter « %1 »")
                                       .arg(QString(numbered).replace(u'&', QStringLiteral("&&")));
        // A name taken by a file (the settings file, a default picture) is
        // never offered for replacing.
        const bool isDeck = existing.isDir();
        const int answer =
            isDeck ? m_services.dialogs.choiceBox(
                         parent,
                         QStringLiteral("Vous avez déjà un jeu « %1 ».\n\nLe remplacer par ces "
                                        "images, ou les ajouter comme un nouveau jeu « %2 » ?")
                             .arg(name, numbered),
                         kAddDeckTitle,
                         {QStringLiteral("&Remplacer"), addCaption, QStringLiteral("Annuler")}, 2)
                   : 1 + m_services.dialogs.choiceBox(
                             parent,
                             QStringLiteral("Le nom « %1 » est déjà pris dans le dossier des "
                                            "jeux.\n\nAjouter ces images comme un nouveau jeu "
                                            "« %2 » ?")
                                 .arg(name, numbered),
                             kAddDeckTitle, {addCaption, QStringLiteral("Annuler")}, 1);
        if (answer == 0)
            replace = true;
        else if (answer == 1)
            name = numbered;
        else
            return;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const decks::DeckCopy copy = decks::CopyDeck(files, decksFolder, name, replace);
    QApplication::restoreOverrideCursor();
    if (!copy.done) {
        m_services.dialogs.messageBox(
            parent,
            QStringLiteral("Le jeu « %1 » n'a pas été ajouté : %2.\n\nRien n'a été copié dans le "
                           "dossier des jeux.")
                .arg(name, copy.problem),
            platform::kOkOnly | platform::kExclamation, kAddDeckTitle);
        return;
    }
    if (m_editor && m_editor->isVisible()) {
        // Rebuilding the list now would drop the editor's unsaved edits; its closing does it.
        m_services.dialogs.messageBox(
            parent,
            QStringLiteral("Le jeu « %1 » a été ajouté ; il sera dans la liste à la fermeture de "
                           "l'éditeur.")
                .arg(name),
            platform::kOkOnly | platform::kInformation, kAddDeckTitle);
        return;
    }
    LoadThemes();
    xUpdateDossiers();
    lblMessage->setText(QStringLiteral("Jeu « %1 » ajouté : ligne %2.")
                            .arg(name, QString::number(GameListLineOf(name, kFolderEntry))));
}

void frmMemory::setUpThemeFileCommands(themes::frmEditeur& editor) {
    themes::ThemeListCommands commands;
    commands.exportTheme = [this, &editor] {
        themes::ExportSelectedTheme(editor, m_services.dialogs);
    };
    commands.importThemes = [this, &editor] {
        const QStringList files = themes::AskThemeFiles(&editor, m_services.dialogs);
        if (!files.isEmpty())
            ImportThemes(files, &editor);
    };
    themes::OfferThemeFileCommands(editor, commands);
    // Theme files dropped on the editor are imported into it.
    new EditorDrops(editor, [this](const QStringList& paths) { xOpenPaths(paths); });
}

} // namespace game
