// The theme editor's properties: font, size, style, colours and lists of the
// selected theme, and the two preview cards.
#include "themes/frmEditeur.h"

#include "decks/TextCard.h"
#include "platform/Colour.h"
#include "platform/Dialogs.h"
#include "platform/ImageCell.h"
#include "platform/PictureBox.h"
#include "themes/ElementList.h"
#include "themes/ThemeLook.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace themes {

namespace {

// Beyond this a size shows nothing on a 109-pixel card, and the font engine
// is better kept from sizes a hand-edited file may hold.
constexpr double kLargestPreviewSize = 1000;

} // namespace

void frmEditeur::cbxPoliceGrille_Click() {
    ThemeRecord* theme = currentTheme();
    if (!theme)
        return;
    theme->sFontName =
        cbxPoliceGrille->currentIndex() < 0 ? QString() : cbxPoliceGrille->currentText();
    ApplyThemeFontToPreviews();
    DrawPreviews();
    markDirty();
}

void frmEditeur::vscTailleGrille_Change() {
    txtTailleGrille->setText(QString::number(sizeValue()));
    ThemeRecord* theme = currentTheme();
    if (!theme)
        return;
    theme->sngFontSize = static_cast<float>(sizeValue());
    ApplyThemeFontToPreviews();
    DrawPreviews();
    markDirty();
}

bool frmEditeur::txtTailleGrille_KeyDown(int key) {
    switch (key) {
    case Qt::Key_Up:
        if (sizeValue() < iSizeHigh)
            setSizeValue(sizeValue() + 1);
        return true;
    case Qt::Key_Down:
        if (sizeValue() > iSizeLow)
            setSizeValue(sizeValue() - 1);
        return false;
    default:
        return false;
    }
}

void frmEditeur::chkStyle_Click(int /*index*/) {
    ThemeRecord* theme = currentTheme();
    if (!theme)
        return;
    QString sStyle;
    for (QPushButton* toggle : chkStyle) {
        if (toggle->isChecked())
            sStyle += toggle->text().left(1);
    }
    theme->sStyle = sStyle;
    ApplyThemeStyleToPreviews();
    DrawPreviews();
    markDirty();
}

void frmEditeur::cmdCouleur_Click(int part) {
    if (ThemeRecord* theme = currentTheme()) {
        const QString part1 = FirstColourPart(theme->sColours);
        const QString part2 = SecondColourPart(theme->sColours);
        theme->sColours = part1 + u'/' + part2;
        // A part that reads as no colour leaves the chooser on its last colour.
        if (const auto start = ReadColourPart(part == 1 ? part1 : part2))
            m_dlgColour = *start;
        const std::optional<std::int32_t> chosen = m_dialogs.chooseColour(this, m_dlgColour);
        if (chosen) {
            m_dlgColour = *chosen;
            const std::int32_t c = *chosen & 0xFFFFFF;
            const QString newPart =
                QStringLiteral("%1,%2,%3").arg(c % 256).arg((c / 256) % 256).arg((c / 65536) % 256);
            const QString newText = part == 1 ? newPart + u'/' + part2 : part1 + u'/' + newPart;
            // The chooser is modal: look the theme up again after it.
            theme = currentTheme();
            if (theme && newText != theme->sColours) {
                theme->sColours = newText;
                ApplyThemeToPreviews();
                bThemesDirty = -1;
            }
        }
    }
    if (isVisible())
        focusThemeList();
}

void frmEditeur::txtData_Change(int list) {
    ThemeRecord* theme = currentTheme();
    if (!theme)
        return;
    QLineEdit* box = list == 1 ? txtData1 : txtData2;
    QPlainTextEdit* expandedBox = list == 1 ? txtDataFormat1 : txtDataFormat2;
    const int shownIndex = elementValue();
    const std::optional<QString> shownBefore =
        ElementAt(list == 1 ? theme->sList1Expanded : theme->sList2Expanded, shownIndex);

    int selStart = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    int selLength = box->hasSelectedText() ? box->selectionLength() : 0;
    const bool caretAtStart = selLength > 0 && box->cursorPosition() == selStart;

    // A ";" or a line break (a list pasted one element to a line) never
    // reaches the theme: the file could not hold it.
    const QString typed = box->text();
    const QString corrected = ListWithCommas(typed);
    if (corrected != typed) {
        const int selEnd = PositionWithCommas(typed, selStart + selLength);
        selStart = PositionWithCommas(typed, selStart);
        selLength = selEnd - selStart;
        // Runs this handler again on the corrected text.
        box->setText(corrected);
    }

    theme = currentTheme();
    if (theme) {
        QString& sList = list == 1 ? theme->sList1 : theme->sList2;
        const QString text = box->text();
        if (text != sList) {
            sList = text;
            // The expansion lets events run: a key typed meanwhile runs this
            // handler again, and its newer text must not be overwritten here.
            // A list past what a theme may cost shows nothing: the game would
            // not play it, and its preview would fill the memory.
            const QString expanded = ExpandRangesWithinBounds(text);
            theme = currentTheme();
            if (theme && (list == 1 ? theme->sList1 : theme->sList2) == text)
                (list == 1 ? theme->sList1Expanded : theme->sList2Expanded) = expanded;
            markDirty();
        }
        // Also when the text is the theme's own (a theme being loaded): the
        // grey box always shows the selected theme's expanded list.
        if (theme) {
            const QString& expanded = list == 1 ? theme->sList1Expanded : theme->sList2Expanded;
            if (expandedBox->toPlainText() != expanded)
                expandedBox->setPlainText(expanded);
        }
    }

    if (selLength > 0) {
        if (caretAtStart)
            box->setSelection(selStart + selLength, -selLength);
        else
            box->setSelection(selStart, selLength);
    } else {
        box->setCursorPosition(selStart);
    }
    UpdateElementRange();

    // The card follows a keystroke that changes the very element it shows
    // (typing "[1-12]" first shows "[", then must show "1"); a change elsewhere
    // in the list leaves it, and a scroller that moved has already redrawn it.
    theme = currentTheme();
    if (!theme || elementValue() != shownIndex || shownIndex < 0)
        return;
    const int last1 = LastElementIndex(theme->sList1Expanded);
    const int last2 = LastElementIndex(theme->sList2Expanded);
    if (last2 > 0 && last2 < last1)
        return;
    const std::optional<QString> shownNow =
        ElementAt(list == 1 ? theme->sList1Expanded : theme->sList2Expanded, shownIndex);
    if (shownNow && shownNow != shownBefore)
        decks::DrawTextCard(*imgDefautFace, list == 1 ? *pctCarte1 : *pctCarte2, *shownNow);
}

void frmEditeur::UpdateElementRange() {
    const ThemeRecord* theme = currentTheme();
    if (!theme)
        return;
    const int last1 = LastElementIndex(theme->sList1Expanded);
    const int last2 = LastElementIndex(theme->sList2Expanded);
    const int upper = std::max(last1, last2);
    setElementMax(upper);
    if (elementValue() > upper)
        setElementValue(upper);
}

void frmEditeur::hscElement_Change() {
    const ThemeRecord* theme = currentTheme();
    if (!theme)
        return;
    const int last1 = LastElementIndex(theme->sList1Expanded);
    const int last2 = LastElementIndex(theme->sList2Expanded);
    if (last2 > 0 && last2 < last1)
        return;
    if (elementValue() > last1 || last1 > elementMax()) {
        setElementMax(last1);
        setElementValue(elementMax());
    }
    if (elementValue() >= 0)
        DrawPreviews();
}

void frmEditeur::ApplyThemeToPreviews() {
    const ThemeRecord* theme = currentTheme();
    if (!theme)
        return;
    ApplyThemeFontToPreviews();
    if (!theme->sColours.isEmpty()) {
        // A part that reads as no colour leaves that card's colour as it was.
        const QStringList parts = theme->sColours.split(u'/');
        const QString part1 = parts.value(0);
        const QString part2 = parts.size() > 1 ? parts[1] : part1;
        if (const auto colour = ReadColourPart(part1))
            pctCarte1->setForeColor(platform::toQColor(*colour));
        if (const auto colour = ReadColourPart(part2))
            pctCarte2->setForeColor(platform::toQColor(*colour));
    }
    ApplyThemeStyleToPreviews();
    DrawPreviews();
}

void frmEditeur::ApplyThemeFontToPreviews() {
    const ThemeRecord* theme = currentTheme();
    if (!theme)
        return;
    for (platform::PictureBox* card : {pctCarte1, pctCarte2}) {
        QFont font = card->font();
        if (!theme->sFontName.isEmpty())
            font.setFamily(theme->sFontName);
        if (theme->sngFontSize > 0)
            font.setPointSizeF(std::min<double>(theme->sngFontSize, kLargestPreviewSize));
        card->setFont(font);
    }
}

void frmEditeur::ApplyThemeStyleToPreviews() {
    const ThemeRecord* theme = currentTheme();
    if (!theme)
        return;
    const StyleFlags flags = StyleFromCode(theme->sStyle);
    SetPreviewFontStyle(flags.bold, flags.italic, flags.underline);
}

void frmEditeur::SetPreviewFontStyle(bool bBold, bool bItalic, bool bUnderline) {
    for (platform::PictureBox* card : {pctCarte1, pctCarte2}) {
        QFont font = card->font();
        font.setBold(bBold);
        font.setItalic(bItalic);
        font.setUnderline(bUnderline);
        card->setFont(font);
    }
}

void frmEditeur::DrawPreviews() {
    const ThemeRecord* theme = currentTheme();
    if (!theme)
        return;
    const int k = elementValue();
    // An index beyond a list's end leaves that card as it was.
    if (const auto element = ElementAt(theme->sList1Expanded, k))
        decks::DrawTextCard(*imgDefautFace, *pctCarte1, *element);
    if (const auto element = ElementAt(theme->sList2Expanded, k))
        decks::DrawTextCard(*imgDefautFace, *pctCarte2, *element);
}

} // namespace themes
