/*
 * Runs imports of outside paths one request at a time on the interface thread. runRequest sorts a
 * request into theme files, which are imported at once, and deck sources (folders, plus one group
 * of loose pictures), which are queued in m_decks. nextDeck takes each deck source in turn:
 * prepareDeck checks its pictures and settles its name with the player, then startCopy runs
 * CopyDeck on a worker thread behind the progress box. copyFinished reports the result and calls
 * nextDeck again; once no deck is left, m_running is cleared and runNext takes the next request.
 * m_cancel is the only state read by both threads while a copy runs.
 */
#include "decks/PathImporter.h"

#include "about/ProgramInfo.h"
#include "decks/DeckSettings.h"
#include "decks/EntryKind.h"
#include "decks/Folder.h"
#include "decks/FolderDeal.h"
#include "platform/Dialogs.h"
#include "themes/NameClash.h"
#include "themes/ThemeImport.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace decks {

namespace {

const QString kAddDeckTitle = QStringLiteral("Ajouter un jeu");

// Wraps a path in French quotes with the platform's separators, for the messages.
QString shown(const QString& path) {
    return QStringLiteral("« ") + QDir::toNativeSeparators(path) + QStringLiteral(" »");
}

} // namespace

PathImporter::PathImporter(platform::IDialogs& dialogs, ImportHost host, QObject* parent)
    : QObject(parent), m_dialogs(dialogs), m_host(std::move(host)),
      m_box(std::make_unique<platform::QtProgressBox>()) {}

// Setting m_cancel makes CopyDeck stop at its next check, and waiting keeps the worker from
// writing m_copied after the members are gone.
PathImporter::~PathImporter() {
    if (m_worker) {
        m_cancel = true;
        m_worker->wait();
        delete m_worker;
    }
}

void PathImporter::setProgressBox(std::unique_ptr<platform::IProgressBox> box) {
    m_box = std::move(box);
}

void PathImporter::setCopyHooks(FileCopier copier, Trasher trash) {
    m_copier = std::move(copier);
    m_trash = std::move(trash);
}

void PathImporter::open(const QStringList& paths) {
    if (paths.isEmpty())
        return;
    m_queue.push_back({paths, false});
    runNext();
}

void PathImporter::importThemes(const QStringList& paths) {
    if (paths.isEmpty())
        return;
    m_queue.push_back({paths, true});
    runNext();
}

// Called again when a request ends; a request that arrives while another
// one's boxes are open (their loops let it in) only waits in the queue.
void PathImporter::runNext() {
    // m_running is set before any dialog opens, so a request that arrives through a dialog's event
    // loop only waits in the queue.
    if (m_running)
        return;
    if (m_queue.empty()) {
        emit idle();
        return;
    }
    m_running = true;
    const Request request = m_queue.front();
    m_queue.pop_front();
    runRequest(request);
    // runRequest has filled m_decks by now; nextDeck works through them, or ends the request at
    // once when there are none.
    nextDeck();
}

void PathImporter::runRequest(const Request& request) {
    QWidget* parent = m_host.boxParent();
    // Theme-only requests skip the game-running check and the sorting of paths.
    if (request.themesOnly) {
        importThemeFiles(request.paths, parent);
        return;
    }
    if (m_host.gameRunning()) {
        m_dialogs.messageBox(
            parent,
            QStringLiteral("Une partie est en cours : on ne peut pas ajouter de jeu ni de thème "
                           "pendant une partie.\n\nFinissez-la (ou arrêtez-la avec Échap), puis "
                           "recommencez."),
            platform::kOkOnly | platform::kExclamation, about::kProgramTitle);
        return;
    }

    QStringList problems, themeFiles, pictures;
    for (const QString& path : request.paths) {
        const QFileInfo info(path);
        if (info.isDir()) {
            // Listing a folder needs read permission and entering it needs execute permission;
            // each folder that has both becomes its own deck source.
            if (!info.isReadable() || !info.isExecutable())
                problems
                    << QStringLiteral("%1 ne peut pas être lu (droits d'accès).").arg(shown(path));
            else
                m_decks.push_back({path, {}});
            continue;
        }
        // The kind is judged by the file name alone; every other file is taken as a theme file
        // once FileKindProblem passes it.
        const bool picture = IsPictureName(info.fileName());
        // A theme file has limits of its own, checked as it is read.
        const QString problem = picture ? PictureFileProblem(path) : FileKindProblem(path);
        if (!problem.isEmpty())
            problems << QStringLiteral("%1 %2.").arg(shown(path), problem);
        else if (picture)
            pictures << path;
        else
            themeFiles << path;
    }
    // All refused paths are named in one box, and the rest of the request still goes on.
    if (!problems.isEmpty())
        m_dialogs.messageBox(parent, problems.join(u'\n'),
                             platform::kOkOnly | platform::kExclamation, about::kProgramTitle);
    if (!themeFiles.isEmpty())
        importThemeFiles(themeFiles, parent);
    // All loose pictures of one request make a single deck, queued after the folders.
    if (!pictures.isEmpty())
        m_decks.push_back({QString(), pictures});
}

void PathImporter::importThemeFiles(const QStringList& paths, QWidget* parent) {
    const bool editorOpen = m_host.editorOpen();
    const themes::ThemeImportResult imported =
        themes::ImportThemeFiles(m_dialogs, parent, paths, m_host.iniPath(),
                                 editorOpen ? m_host.editorThemeNames() : QStringList());
    if (!imported.written)
        return;
    // When the editor takes the themes, the game list is not rebuilt now, so the editor's unsaved
    // edits are kept.
    if (editorOpen && m_host.mergeIntoEditor(imported))
        return;
    m_host.rebuildGameList();
    const int count = static_cast<int>(imported.entries.size());
    if (count == 1) {
        const QString name = imported.entries.first().first;
        const int line = m_host.gameListLine(name, kThemeEntry);
        const QString what =
            imported.replaced.isEmpty() ? QStringLiteral("ajouté") : QStringLiteral("remplacé");
        m_host.showMessage(line > 0 ? QStringLiteral("Thème « %1 » %2 : ligne %3.")
                                          .arg(name, what, QString::number(line))
                                    : QStringLiteral("Thème « %1 » %2 (pas assez d'éléments "
                                                     "pour la liste).")
                                          .arg(name, what));
    } else if (imported.replaced.isEmpty()) {
        m_host.showMessage(QStringLiteral("%1 thèmes ajoutés.").arg(count));
    } else {
        // With 5 themes of which 2 replaced, the text reads "5 thèmes importés : 3 ajouté(s), 2
        // remplacé(s)".
        const auto replaced = imported.replaced.size();
        m_host.showMessage(QStringLiteral("%1 thèmes importés : %2 ajouté(s), %3 remplacé(s).")
                               .arg(QString::number(count), QString::number(count - replaced),
                                    QString::number(replaced)));
    }
}

void PathImporter::nextDeck() {
    QWidget* parent = m_host.boxParent();
    // A refused or cancelled source moves on to the next one; the first accepted source starts its
    // copy and returns, and copyFinished calls this method again.
    while (!m_decks.empty()) {
        const DeckSource source = m_decks.front();
        m_decks.pop_front();
        CopyOrder order;
        if (prepareDeck(source, parent, order)) {
            startCopy(order);
            return; // goes on when the copy has finished
        }
    }
    m_running = false;
    runNext();
}

bool PathImporter::refuseFewPictures(const QString& what, const QStringList& names,
                                     const QString& refused, QWidget* parent) {
    const int pairs = PairsOfPictures(names);
    // A deck with at least kPairCount pairs is accepted and no box is shown.
    if (pairs >= kPairCount)
        return false;
    const int pictures = CountFacePictures(names);
    const QString count =
        pictures == pairs
            ? QStringLiteral(
                  "%1 contient %2 image(s) (hors dos de carte) ; il en faut au moins %3.")
                  .arg(what, QString::number(pictures), QString::number(kPairCount))
            : QStringLiteral("%1 contient %2 image(s) (hors dos de carte), qui font %3 paire(s) ; "
                             "il faut au moins %4 paires.")
                  .arg(what, QString::number(pictures), QString::number(pairs),
                       QString::number(kPairCount));
    // The refused-files text goes into the same box, so the player sees both why the deck is short
    // and which files were left out.
    m_dialogs.messageBox(parent, count + refused + QStringLiteral("\n\nAucun jeu n'a été ajouté."),
                         platform::kOkOnly | platform::kExclamation, kAddDeckTitle);
    return true;
}

bool PathImporter::prepareDeck(const DeckSource& source, QWidget* parent, CopyOrder& order) {
    if (!source.folder.isEmpty()) {
        // Only regular files of a bearable size are taken; the rest is named.
        const QList<RefusedPicture> refusedPictures = RefusedPictures(source.folder);
        QStringList names = PictureFiles(source.folder);
        QString refused; // one line a file
        for (const RefusedPicture& picture : refusedPictures) {
            // Refused names are removed before counting, so the pairs counted are those of the
            // files that will really be copied.
            names.removeAll(picture.name);
            refused += QStringLiteral("\n« %1 » %2.").arg(picture.name, picture.reason);
        }
        const QString what = QStringLiteral("Le dossier %1").arg(shown(source.folder));
        if (refuseFewPictures(what, names,
                              refused.isEmpty()
                                  ? refused
                                  : QStringLiteral("\n\nCes fichiers ne sont pas pris :") + refused,
                              parent))
            return false;
        // A deck with enough pictures still tells the player which files it left out, then goes on
        // without them.
        if (!refused.isEmpty())
            m_dialogs.messageBox(parent,
                                 QStringLiteral("Dans le dossier %1, ces fichiers ne sont pas "
                                                "pris :%2\n\nLe jeu est fait des autres images.")
                                     .arg(shown(source.folder), refused),
                                 platform::kOkOnly | platform::kInformation, kAddDeckTitle);
        for (const QString& name : names)
            order.files << QDir(source.folder).filePath(name);
        // The deck's own settings ("Images et mots") travel with its pictures.
        if (const QString settings = DeckSettingsFileToCopy(source.folder); !settings.isEmpty())
            order.files << settings;
        // The default name is the folder's last component, made into a name a deck folder can
        // carry.
        order.name = DeckFolderName(QFileInfo(source.folder).fileName());
        return askName(source.folder, parent, order);
    }

    // Files of the same name from two folders would be one file in the deck.
    QStringList names;
    for (const QString& picture : source.pictures) {
        const QString name = QFileInfo(picture).fileName();
        // The first path of each file name wins: with "a/x.jpg" and "b/x.jpg" given, only
        // "a/x.jpg" is copied.
        if (!names.contains(name)) {
            names << name;
            order.files << picture;
        }
    }
    const QString what = order.files.size() == 1 ? QStringLiteral("L'image déposée")
                                                 : QStringLiteral("Les images déposées");
    if (refuseFewPictures(what, names, QString(), parent))
        return false;
    const QString name = m_dialogs.inputBox(
        parent, QStringLiteral("Nom du nouveau jeu :"), kAddDeckTitle,
        DeckFolderName(QFileInfo(QFileInfo(order.files.first()).absolutePath()).fileName()));
    // An empty or all-space answer drops this deck.
    if (name.trimmed().isEmpty())
        return false;
    // The typed name goes through DeckFolderName as well, so the folder's name may differ from
    // what was typed.
    order.name = DeckFolderName(name);
    return askName(QString(), parent, order);
}

bool PathImporter::askName(const QString& sourceFolder, QWidget* parent, CopyOrder& order) {
    const QString decksFolder = m_host.decksFolder();
    const QFileInfo existing(QDir(decksFolder).filePath(order.name));
    // isSymLink is also checked because a broken link is reported as not existing, yet it still
    // holds the name.
    if (!existing.exists() && !existing.isSymLink())
        return true;
    // Equal canonical paths mean the folder dropped is already the deck in the decks folder, so
    // there is nothing to copy.
    if (!sourceFolder.isEmpty() &&
        existing.canonicalFilePath() == QFileInfo(sourceFolder).canonicalFilePath()) {
        m_dialogs.messageBox(
            parent,
            QStringLiteral("Le dossier %1 est déjà un jeu de la liste.").arg(shown(order.name)),
            platform::kOkOnly | platform::kInformation, kAddDeckTitle);
        return false;
    }
    const QString numbered = FreeDeckName(decksFolder, order.name);
    // A name taken by a file (the settings file, a default picture) is never
    // offered for replacing; nor is the deck of the game on the board, whose
    // faces may still be read from its folder.
    const bool isDeck = existing.isDir();
    const QString inPlay = m_host.deckInPlay();
    // Canonical paths are compared, so a link to the folder in play, or another spelling of its
    // path, still counts as the deck in play.
    const bool playing = isDeck && !inPlay.isEmpty() &&
                         existing.canonicalFilePath() == QFileInfo(inPlay).canonicalFilePath();
    const QString addText =
        QStringLiteral("Ajouter ces images comme un nouveau jeu « %1 » ?").arg(numbered);
    const QString text =
        !isDeck ? QStringLiteral("Le nom « %1 » est déjà pris dans le dossier des jeux.\n\n%2")
                      .arg(order.name, addText)
        : playing
            ? QStringLiteral("Le jeu « %1 » est celui de la partie en cours : il ne peut pas être "
                             "remplacé avant la fin de la partie.\n\n%2")
                  .arg(order.name, addText)
            : QStringLiteral("Vous avez déjà un jeu « %1 ».\n\nLe remplacer par ces images, ou "
                             "les ajouter comme un nouveau jeu « %2 » ?")
                  .arg(order.name, numbered);
    // The last argument offers Replace only for a real deck folder that is not in play.
    switch (themes::AskNameClash(m_dialogs, parent, text, kAddDeckTitle, numbered,
                                 isDeck && !playing)) {
    case themes::ClashAnswer::Replace:
        order.replace = true;
        return true;
    case themes::ClashAnswer::AddNumbered:
        order.name = numbered;
        return true;
    case themes::ClashAnswer::Cancel:
        return false;
    }
    // Any other answer is taken as a cancel.
    return false;
}

void PathImporter::startCopy(const CopyOrder& order) {
    // A previous copy may have left m_cancel set; it is cleared before the new worker reads it.
    m_cancel = false;
    // m_copying keeps the order for the progress text and for copyFinished's messages.
    m_copying = order;
    const int total = static_cast<int>(order.files.size());
    // The box's cancel button only sets m_cancel; CopyDeck sees it through hooks.cancelled between
    // pieces.
    m_box->start(m_host.boxParent(), kAddDeckTitle, total, [this] { m_cancel = true; });
    m_box->update(0, QString());

    DeckCopyHooks hooks;
    hooks.copier = m_copier;
    hooks.trash = m_trash;
    hooks.cancelled = [this] { return m_cancel.load(); };
    // Told on the interface thread, where the box lives.
    hooks.progress = [this, total](int done, const QString& name) {
        // The worker calls this, so the update is queued onto this object's thread. With 12 files,
        // done 0 shows "Image 1 sur 12", and a call with done equal to 12 shows the placing text.
        QMetaObject::invokeMethod(
            this,
            [this, done, total, name] {
                // A null m_worker means copyFinished has already run, so a late update is dropped
                // instead of touching the finished box.
                if (!m_worker)
                    return;
                m_box->update(
                    done, done < total
                              ? QStringLiteral("Image %1 sur %2 : « %3 »")
                                    .arg(QString::number(done + 1), QString::number(total), name)
                              : QStringLiteral("Mise en place du jeu « %1 »").arg(m_copying.name));
            },
            Qt::QueuedConnection);
    };
    const QString decksFolder = m_host.decksFolder();
    // The order and the hooks are captured by value, so the worker never reads the importer's
    // queues; its only result goes into m_copied.
    m_worker = QThread::create([this, order, decksFolder, hooks] {
        m_copied = CopyDeck(order.files, decksFolder, order.name, order.replace, hooks);
    });
    // The queued connection makes copyFinished run on this object's thread after the worker has
    // ended.
    connect(m_worker, &QThread::finished, this, &PathImporter::copyFinished, Qt::QueuedConnection);
    m_worker->start();
}

void PathImporter::copyFinished() {
    // The wait makes sure the thread's function has returned before the thread is deleted and
    // m_copied is read.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    m_box->finish();
    // m_copied is copied out before nextDeck may start another copy that writes it again.
    const DeckCopy copy = m_copied;
    const QString name = m_copying.name;
    QWidget* parent = m_host.boxParent();
    if (copy.cancelled) {
        m_host.showMessage(
            QStringLiteral("Ajout du jeu « %1 » annulé : rien n'a été copié.").arg(name));
    } else if (!copy.done) {
        m_dialogs.messageBox(
            parent,
            QStringLiteral("Le jeu « %1 » n'a pas été ajouté : %2.\n\nRien n'a été copié dans le "
                           "dossier des jeux.")
                .arg(name, copy.problem),
            platform::kOkOnly | platform::kExclamation, kAddDeckTitle);
    } else if (m_host.editorOpen()) {
        // Rebuilding the list now would drop the editor's unsaved edits; its closing does it.
        const QString replaced = copy.replacedNote.isEmpty()
                                     ? QString()
                                     : QStringLiteral(" (%1)").arg(copy.replacedNote);
        m_dialogs.messageBox(parent,
                             QStringLiteral("Le jeu « %1 » a été ajouté%2 ; il sera dans la liste "
                                            "à la fermeture de l'éditeur.")
                                 .arg(name, replaced),
                             platform::kOkOnly | platform::kInformation, kAddDeckTitle);
    } else {
        // The list is rebuilt first so that gameListLine finds the new deck's line.
        m_host.rebuildGameList();
        const QString line = QString::number(m_host.gameListLine(name, kFolderEntry));
        m_host.showMessage(copy.replacedNote.isEmpty()
                               ? QStringLiteral("Jeu « %1 » ajouté : ligne %2.").arg(name, line)
                               : QStringLiteral("Jeu « %1 » remplacé : ligne %2 ; %3.")
                                     .arg(name, line, copy.replacedNote));
    }
    // The next deck of the same request follows, or the request ends when there is none.
    nextDeck();
}

} // namespace decks
