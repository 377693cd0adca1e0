// The game list: filling it, the drop-down under the start button, and
// turning the released line into a deck to deal.
#include "game/frmMemory.h"

#include "decks/EntryKind.h"
#include "decks/Folder.h"
#include "decks/Names.h"
#include "game/EarGuide.h"
#include "game/Messages.h"
#include "platform/ProgramPaths.h"
#include "platform/Twips.h"
#include "themes/ThemeStore.h"

#include <QApplication>
#include <QCoreApplication>
#include <algorithm>

namespace game {

void frmMemory::xTempAddItem(const QString& sItemText, std::int32_t lItemData) {
    lstTemp->addLine(sItemText, lItemData);
}

void frmMemory::xUpdateDossiers() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Dir1.path = app::sAppPath;
    Dir1.names = decks::SubFolders(Dir1.path);
    for (const QString& folder : Dir1.names) {
        PointFile1At(Dir1.path + "/" + folder);
        if (decks::CountFacePictures(File1.names) >= decks::kMinimumPictures)
            xTempAddItem(decks::AfterLastSeparator(File1.path, "/"), kFolderEntry);
    }

    lstDossiers->clear();
    for (m_state.iLoop = 1; m_state.iLoop <= lstTemp->lineCount(); ++m_state.iLoop) {
        const int line = lstDossiers->addLine(
            decks::GameListLine(m_state.iLoop, lstTemp->lineText(m_state.iLoop - 1)));
        lstDossiers->setLineData(line, lstTemp->lineData(m_state.iLoop - 1));
    }

    setMessageFore(kMsgWhite);
    lblMessage->setText(MsgStartPrompt(chkStart->text()));
    m_earGuide->message(EarStep::StartPrompt);
    SetStartButtonFlashing(true);
    QApplication::restoreOverrideCursor();
}

void frmMemory::PointFile1At(const QString& folderPath) {
    File1.path = folderPath;
    File1.names = decks::PictureFiles(folderPath);
}

void frmMemory::chkStart_MouseDown() {
    // A new game never starts inside a running deal.
    if (m_dealing)
        return;
    chkStart->setChecked(true);
    pctDummy->setFocus();
    lstDossiers->update();
    const int height = static_cast<int>(m_state.sngLineHeight * 20 + 120);
    lstDossiers->setFixedHeight(platform::twips(height));
    lstDossiers->setCurrentRow(-1);
    lstDossiers->clearSelection();
    lstDossiers->show();
    lstDossiers->raise();
    // The list's handle is the widget itself: asking for a native window here
    // would restack the siblings above it and steal its mouse events.
    m_state.lGameListHwnd = reinterpret_cast<std::intptr_t>(lstDossiers);
}

void frmMemory::lstDossiers_MouseMove(const QPoint& viewportPoint) {
    const int line = lstDossiers->lineNearest(viewportPoint);
    if (line >= 0)
        lstDossiers->setCurrentRow(line);
}

namespace {
// The index and count of the choice are 16-bit numbers; past 32767 lines they
// hold the largest value instead of wrapping to a negative one.
std::int16_t saturated16(int value) {
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}
} // namespace

bool frmMemory::ResolveChoice() {
    const int chosenLine = lstDossiers->currentRow();
    m_state.iChosenIndex = saturated16(chosenLine);
    lstDossiers->hide();
    // The random draw runs over this count: with more than 32767 entries it
    // draws among the first 32767, all of them decks but the random entry.
    m_state.iEntryCount = saturated16(lstTemp->lineCount());
    const QString line = lstDossiers->lineText(chosenLine);
    m_state.sChosenName = decks::NameFromGameListLine(line);
    if (m_state.sChosenName.isEmpty())
        return false;
    if (m_state.sChosenName == QStringLiteral("(Au hasard)"))
        return RandomChoice();

    m_state.lDeckKind = lstDossiers->lineData(chosenLine);
    if (m_state.lDeckKind == kFolderEntry) {
        PointFile1At(Dir1.path + "/" + m_state.sChosenName);
        return true;
    }
    if (m_state.lDeckKind == kThemeEntry) {
        themes::iCurrentTheme = themes::FindTheme(m_state.sChosenName);
        return true;
    }
    return false;
}

bool frmMemory::RandomChoice() {
    // With no theme and no folder in the list, the draw could never end: nothing starts.
    bool anyDeck = false;
    for (int i = 0; i < lstTemp->lineCount() && !anyDeck; ++i)
        anyDeck = lstTemp->lineData(i) == kThemeEntry || lstTemp->lineData(i) == kFolderEntry;
    if (!anyDeck) {
        // Back to waiting for a choice, as before the button was pressed.
        chkStart->setChecked(false);
        fraJoueurs->setEnabled(true);
        SetStartButtonFlashing(true);
        return false;
    }

    int drawn = 0;
    do {
        drawn = platform::drawIndex(m_services.random, m_state.iEntryCount);
        QCoreApplication::processEvents();
    } while (lstTemp->lineData(drawn) != kThemeEntry && lstTemp->lineData(drawn) != kFolderEntry);

    m_state.lDeckKind = lstTemp->lineData(drawn);
    if (m_state.lDeckKind == kFolderEntry) {
        PointFile1At(Dir1.path + "/" + lstTemp->lineText(drawn));
        return true;
    }
    themes::iCurrentTheme = themes::FindTheme(lstTemp->lineText(drawn));
    return true;
}

} // namespace game
