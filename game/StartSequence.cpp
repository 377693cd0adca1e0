// Starting a game: from the released line of the game list to a dealt board.
#include "game/frmMemory.h"

#include "decks/EntryKind.h"
#include "decks/Faces.h"
#include "decks/Folder.h"
#include "decks/FolderDeal.h"
#include "decks/Names.h"
#include "decks/PictureWords.h"
#include "game/AccessibleTexts.h"
#include "game/Colours.h"
#include "game/DeckMenu.h"
#include "game/EarGuide.h"
#include "game/FaceDisplay.h"
#include "game/Messages.h"
#include "game/PairCount.h"
#include "platform/Dialogs.h"
#include "platform/Pictures.h"

#include <QScopeGuard>

#include <QCoreApplication>

namespace game {

namespace {

QString PairCountInWords(int pairs) {
    static const QStringList words{
        QStringLiteral("zéro"),  QStringLiteral("une"),    QStringLiteral("deux"),
        QStringLiteral("trois"), QStringLiteral("quatre"), QStringLiteral("cinq"),
        QStringLiteral("six"),   QStringLiteral("sept"),   QStringLiteral("huit"),
        QStringLiteral("neuf"),  QStringLiteral("dix")};
    return pairs >= 0 && pairs < words.size() ? words[pairs] : QString::number(pairs);
}

} // namespace

void frmMemory::lstDossiers_MouseUp(Qt::MouseButton button) {
    if (button != Qt::LeftButton || m_dealing)
        return;
    StartSequence();
}

void frmMemory::StartSequence() {
    // The deal lets window events run; this flag keeps a second start, the
    // editor and the About dialog out until the board is dealt.
    m_dealing = true;
    const auto done = qScopeGuard([this] { m_dealing = false; });
    m_computer->newGame();

    SetStartButtonFlashing(false);
    fraJoueurs->setEnabled(false);
    m_game.newGame();
    for (int player = 0; player < 2; ++player)
        ShowPlayerScore(player);
    m_services.random.seedFromTime();

    if (!ResolveChoice())
        return;
    m_earGuide->gameChosen(m_state.sChosenName);

    // Every count of the game starts again; the chronometer stops.
    m_game.beginDeal();
    fraJeu->setEnabled(false);
    fraJeu->hide();
    tmrCache->setEnabled(false);
    tmrFlash->setEnabled(false);
    lblChrono->setText(QStringLiteral("00:00"));
    chkStart->setChecked(false);

    // No face of the game before may land on this one.
    m_faces->drop();
    for (int cell = 0; cell < 20; ++cell) {
        imgCase[cell]->tag.clear();
        m_state.aFaces[cell] = QPixmap();
        m_reader->setCardLanguage(cell, QString());
    }
    m_services.random.seedFromTime();

    if (m_state.lDeckKind == kFolderEntry && !DealFolder()) {
        AbandonStart(MsgFolderTooSmall(),
                     QStringLiteral("Pas assez d'images dans « %1 » pour %2 paires.")
                         .arg(decks::AfterLastSeparator(File1.path, "/"),
                              PairCountInWords(m_pairCount->pairs())));
        return;
    }
    if (m_state.lDeckKind == kThemeEntry && !DealTheme()) {
        AbandonStart(MsgThemeTooSmall(),
                     QStringLiteral("Pas assez d'éléments différents dans « %1 » pour %2 paires.")
                         .arg(ChosenThemeName(), PairCountInWords(m_pairCount->pairs())));
        return;
    }

    m_faces->showBack(m_state.lDeckKind == kFolderEntry ? decks::FindBackFile(File1.names)
                                                        : QString());
    for (m_state.iLoop = 0; m_state.iLoop < 20; ++m_state.iLoop)
        imgCase[m_state.iLoop]->setPicture(imgDos->picture());
    if (m_state.lDeckKind == kFolderEntry)
        m_faces->startDecoding();

    fraJeu->show();
    tmrCache->setEnabled(false);
    handDealToGame();
    fraJeu->setEnabled(true);

    setMessageBack(kMsgGrey);
    setMessageFore(kMsgWhite);
    if (m_state.iPlayerCount == 1) {
        tmrCache->setInterval(4000);
        lblMessage->clear();
    } else {
        tmrCache->setInterval(2000);
        m_game.setCurrentPlayer(platform::drawIndex(m_services.random, 2));
        lblMessage->setText(MessageWithName(
            [this](const QString& name) { return MsgOpening(m_services.random, name); },
            m_state.aPlayers[m_state.iCurrentPlayer].sPlayerName, lblMessage->face()));
        SetPlayerBlinking(true);
    }

    if (m_state.lDeckKind == kFolderEntry)
        m_state.sDeckName = decks::AfterLastSeparator(File1.path, "/");
    else if (m_state.lDeckKind == kThemeEntry)
        m_state.sDeckName = ChosenThemeName();
    UpdateWindowCaption();
    m_earGuide->boardDealt(m_pairCount->pairs());
    pctDummy->setFocus();
    // After the deal: the computer starts its first turn once the board is in play.
    m_dealing = false;
    m_computer->takeTurnIfDue();
}

bool frmMemory::DealFolder() {
    const decks::DeckSettings deck = m_deckMenu->settings(File1.path);
    const decks::FolderDeal deal = decks::DealFolder(
        File1.path, File1.names, m_services.random, [] { QCoreApplication::processEvents(); },
        m_pairCount->pairs(), deck.picturesAndWords);
    m_state.lElementCount = static_cast<std::int32_t>(deal.elementCount);
    if (!deal.complete)
        return false;
    // Each file is decoded once, in the background, all of them side by side;
    // the two cards of a plain pair share its picture. Until a face is decoded
    // its cells hold the pending face, so the board is in play at once.
    QStringList files;
    for (int cell = 0; cell < deal.pairCount * 2; ++cell) {
        const QString& file = deal.faceFiles[cell];
        if (!deal.wordCards[cell] && !files.contains(file))
            files.append(file);
    }
    // A word card is drawn at once: it needs no file decoded.
    for (int cell = 0; cell < decks::kCellCount; ++cell) {
        imgCase[cell]->tag = deal.tags[cell];
        // The picture's card says what it shows, the word card its word: the same name.
        setCardFaceName(cell, FaceNameOfPictureFile(deal.faceFiles[cell]));
        m_state.sCurrentName = deal.tags[cell];
        if (deck.picturesAndWords && m_pairCount->isCellInPlay(cell))
            m_reader->setCardLanguage(cell, deck.wordLanguage);
        if (deal.wordCards[cell]) {
            m_state.aFaces[cell] =
                m_faces->drawWordCard(cell, decks::PictureWord(deal.faceFiles[cell]));
        } else {
            m_faces->setFaceFile(cell, static_cast<int>(files.indexOf(deal.faceFiles[cell])));
        }
    }
    // Decoded once the back is known (startDecoding). The folder is kept
    // apart: File1 moves on with every scan of the program's folder, and a
    // game's faces are drawn again from its own folder long after the deal.
    m_faces->dealFolder(File1.path, files);
    return true;
}

void frmMemory::AbandonStart(const QString& shortReason, const QString& reason) {
    // The chosen deck cannot give ten pairs: back to the idle board, saying
    // why on the line, and in a box with the deck's name, which a random
    // choice did not show.
    m_faces->drop();
    ShowDefaultBacks();
    fraJeu->show();
    fraJoueurs->setEnabled(true);
    // Outside a game the marker shows the selected mode.
    m_game.abandonDeal();
    SetPlayerBlinking(false);
    m_state.sDeckName.clear();
    UpdateWindowCaption();
    setMessageBack(kMsgGrey);
    setMessageFore(kMsgWhite);
    lblMessage->setText(shortReason);
    SetStartButtonFlashing(true);
    m_services.dialogs.messageBox(this, reason, platform::kOkOnly | platform::kExclamation,
                                  QStringLiteral("Attention !"));
}

} // namespace game
