// Dealing a text theme on the main window: the card font, and drawing the
// faces of the pairs that the deal chose.
#include "game/frmMemory.h"

#include "decks/ThemeDeal.h"
#include "game/FaceDisplay.h"
#include "game/PairCount.h"
#include "platform/Colour.h"
#include "themes/ThemeLanguages.h"
#include "themes/ThemeLook.h"
#include "themes/ThemeStore.h"

#include <QCoreApplication>

namespace game {

namespace {

// A colour part that does not read as a colour draws its cards in black.
QColor CardColour(const QString& part) {
    return platform::toQColor(themes::ReadColourPart(part).value_or(0));
}

bool ValidThemeIndex(std::int16_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < themes::aThemes.size();
}

} // namespace

void frmMemory::ApplyThemeFontToCard() {
    if (!ValidThemeIndex(themes::iCurrentTheme))
        return;
    const themes::ThemeRecord& theme = themes::aThemes[themes::iCurrentTheme];
    // An empty name or a size of 0 leaves what the last game set.
    QFont font = pctCarte->font();
    if (!theme.sFontName.isEmpty())
        font.setFamily(theme.sFontName);
    if (theme.sngFontSize > 0)
        font.setPointSizeF(theme.sngFontSize);
    pctCarte->setFont(font);
    const themes::StyleFlags style = themes::StyleFromCode(theme.sStyle);
    SetCardFontStyle(style.bold, style.italic, style.underline);
}

void frmMemory::SetCardFontStyle(bool bBold, bool bItalic, bool bUnderline) {
    QFont font = pctCarte->font();
    font.setBold(bBold);
    font.setItalic(bItalic);
    font.setUnderline(bUnderline);
    pctCarte->setFont(font);
}

QString frmMemory::ChosenThemeName() const {
    return ValidThemeIndex(themes::iCurrentTheme) ? themes::aThemes[themes::iCurrentTheme].sName
                                                  : m_state.sChosenName;
}

bool frmMemory::DealTheme() {
    if (!ValidThemeIndex(themes::iCurrentTheme))
        return false;
    // A copy: the draws let window events run, and the table is only ever
    // replaced whole.
    const themes::ThemeRecord theme = themes::aThemes[themes::iCurrentTheme];
    ApplyThemeFontToCard();

    const decks::ThemeDeal deal = decks::DealTheme(
        theme, m_services.random, [] { QCoreApplication::processEvents(); }, m_pairCount->pairs());
    m_state.lElementCount = static_cast<std::int32_t>(deal.elementCount);
    m_state.bAlreadyOnBoard = deal.alreadyOnBoard ? kTrue : kFalse;
    if (!deal.complete)
        return false;

    const QColor firstColour = CardColour(themes::FirstColourPart(theme.sColours));
    const QColor secondColour = CardColour(themes::SecondColourPart(theme.sColours));
    // What each card shows is kept, to draw it again for a screen of another density.
    m_faces->dealTexts(pctCarte->font());
    for (const decks::ThemePair& pair : deal.pairs) {
        m_state.sCurrentName = pair.element;
        m_state.aFaces[pair.firstCell] =
            m_faces->drawTextCard(pair.firstCell, m_state.sCurrentName, firstColour);
        imgCase[pair.firstCell]->tag = pair.element;
        imgCase[pair.secondCell]->tag = pair.element;
        setCardFaceName(pair.firstCell, pair.element);
        setCardFaceName(pair.secondCell, deal.withPartners ? pair.partnerText : pair.element);
        m_reader->setCardLanguage(pair.firstCell, themes::ListLanguage(theme.sLanguages, 1));
        m_reader->setCardLanguage(
            pair.secondCell, themes::ListLanguage(theme.sLanguages, deal.withPartners ? 2 : 1));
        // Without a list 2 both cells share the one picture.
        if (deal.withPartners) {
            m_state.aFaces[pair.secondCell] =
                m_faces->drawTextCard(pair.secondCell, pair.partnerText, secondColour);
        } else {
            m_faces->keepTextCard(pair.secondCell, m_state.sCurrentName, firstColour);
            m_state.aFaces[pair.secondCell] = m_state.aFaces[pair.firstCell];
        }
    }
    return true;
}

} // namespace game
