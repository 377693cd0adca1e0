// The theme editor window: its controls, their events and the small routines
// it shares.
#include "themes/frmEditeur.h"

#include <QAccessible>

#include "decks/TextCard.h"
#include "platform/Artwork.h"
#include "platform/Conversions.h"
#include "platform/EnterPresses.h"
#include "platform/Fonts.h"
#include "platform/ImageCell.h"
#include "platform/NameOrder.h"
#include "platform/PictureBox.h"
#include "platform/ScreenRatioWatch.h"
#include "platform/SortedListBox.h"
#include "platform/Twips.h"
#include "settings/WriteFailureText.h"
#include "themes/ElementList.h"
#include "themes/frmEditeurAccess.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <cmath>
#include <limits>

namespace themes {

using platform::twips;
using platform::twipsRect;
using platform::windowsFont;

namespace {

// The size scroll bar runs from this value at its top end to the lower one
// at its bottom end, so that its upper arrow raises the size.
constexpr int kSizeTop = 80;
constexpr int kSizeBottom = 6;

} // namespace

// ----- Routines ------------------------------------------------------------------

std::int16_t ValidateInRange(float value, std::int16_t low, std::int16_t high,
                             std::int16_t defaultValue) {
    const double n = conv::roundHalfEven(static_cast<double>(value));
    // A value that no 16-bit number holds, NaN included, is out of range on
    // the side its sign gives.
    if (std::isnan(n) || n < low || n < -32768)
        return defaultValue == -32768 ? low : defaultValue;
    if (n > high || n > 32767)
        return defaultValue == -32768 ? high : defaultValue;
    return static_cast<std::int16_t>(n);
}

void SelectComboItem(QComboBox& list, const QString& text, const QString& fallback) {
    // Each change runs the list's handler, as selecting from code does.
    list.setCurrentIndex(list.findText(text, Qt::MatchFixedString));
    if (list.currentIndex() < 0)
        list.setCurrentIndex(list.findText(fallback, Qt::MatchFixedString));
}

void SelectAllText(QLineEdit& box) {
    box.setSelection(0, static_cast<int>(box.text().size()));
}

void SelectAllText(QPlainTextEdit& box) {
    box.selectAll();
}

QString ThemeSaveProblem(const ThemeRecord& theme) {
    const QString shown = QStringLiteral("« ") + theme.sName + QStringLiteral(" »");
    if (const QString problem = ThemeNameProblem(theme.sName); !problem.isEmpty())
        return QStringLiteral("Le thème %1 ne peut pas être enregistré. %2").arg(shown, problem);
    // The file keeps one theme to a line: a line break would cut its value.
    const std::array<std::pair<const QString*, QString>, 5> fields{{
        {&theme.sFontName, QStringLiteral("le nom de sa police")},
        {&theme.sStyle, QStringLiteral("son style")},
        {&theme.sColours, QStringLiteral("ses couleurs")},
        {&theme.sList1, QStringLiteral("sa liste 1")},
        {&theme.sList2, QStringLiteral("sa liste 2")},
    }};
    for (const auto& [value, what] : fields) {
        if (value->contains(u'\r') || value->contains(u'\n'))
            return QStringLiteral("Le thème %1 ne peut pas être enregistré : %2 contient un saut "
                                  "de ligne, que le fichier des thèmes ne sait pas garder.")
                .arg(shown, what);
    }
    return {};
}

QString WriteFailureText(const QString& what, settings::WriteFailure failure,
                         const QString& iniPath) {
    const QString file =
        QStringLiteral("le fichier des thèmes « ") + iniPath + QStringLiteral(" »");
    const QString kept = QStringLiteral(" Vos modifications restent dans l'éditeur.");
    QString why;
    if (failure == settings::WriteFailure::ResultTooLarge)
        // The themes, not the file, are what the player can shorten.
        why = QStringLiteral("Ensemble, les thèmes dépasseraient 4 Mo, la plus grande taille "
                             "que le programme relit en entier : raccourcissez des listes ou "
                             "supprimez des thèmes, puis réessayez. Le fichier des thèmes « ") +
              iniPath + QStringLiteral(" » n'a pas été modifié.");
    else
        why = settings::WriteFailureSentence(failure, file);
    return what + QStringLiteral("\r\n\r\n") + why + kept;
}

QString ListWithCommas(const QString& text) {
    QString fixed;
    fixed.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue; // the LF that follows gives the one ","
        fixed += (c == u';' || c == u'\r' || c == u'\n') ? QChar(u',') : c;
    }
    return fixed;
}

int PositionWithCommas(const QString& text, int position) {
    // Each CR LF before the position shrinks to one character; a position
    // between its CR and its LF lands after the ",".
    int moved = position;
    for (int i = 1; i < position && i < text.size(); ++i) {
        if (text[i] == u'\n' && text[i - 1] == u'\r')
            --moved;
    }
    return moved;
}

int LastElementIndex(const QString& expanded) {
    return static_cast<int>(
        std::min<long>(CountElements(expanded) - 1, frmEditeur::kMaxElementIndex));
}

std::optional<QString> ElementAt(const QString& expanded, long k) {
    if (k < 0 || expanded.isEmpty())
        return std::nullopt;
    qsizetype start = 0;
    for (long i = 0; i < k; ++i) {
        const qsizetype comma = expanded.indexOf(u',', start);
        if (comma < 0)
            return std::nullopt;
        start = comma + 1;
    }
    const qsizetype end = expanded.indexOf(u',', start);
    return expanded.mid(start, end < 0 ? -1 : end - start);
}

// ----- The window ------------------------------------------------------------------

frmEditeur::frmEditeur(platform::IDialogs& dialogs, EditorHost host, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_host(std::move(host)) {
    InstallEditorAccessibleFactory();
    m_pictureRatio = devicePixelRatioF();
    buildControls();
    connectEvents();
    Form_Load();
    SetUpEditorAccessibility(*this);
    new platform::ScreenRatioWatch(this, [this](qreal ratio) { RedrawAtRatio(ratio); });
}

void frmEditeur::RedrawAtRatio(qreal ratio) {
    if (ratio <= 0 || qFuzzyCompare(ratio, m_pictureRatio))
        return;
    m_pictureRatio = ratio;
    if (m_host.facePicture)
        imgDefautFace->setPicture(m_host.facePicture(ratio));
    // Each card with its own font, colour and text, on the new face.
    for (platform::PictureBox* card : {pctCarte1, pctCarte2})
        decks::DrawTextCard(*imgDefautFace, *card, card->shownText(), ratio);
    setWindowIcon(platform::programIcon(ratio));
}

void frmEditeur::buildControls() {
    setWindowTitle(QStringLiteral("Éditeur de thèmes"));
    setWindowIcon(platform::programIcon(devicePixelRatioF()));
    // A fixed single border: a close box, no maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // Shown modally: the main window takes no input meanwhile.
    setWindowModality(Qt::ApplicationModal);
    // The client area holds the controls with the form's margins around them.
    setFixedSize(twips(7935), twips(8775));
    const QFont windowFont = windowsFont(QStringLiteral("Tahoma"), 9);
    setFont(windowFont);
    QFont bold = windowFont;
    bold.setBold(true);
    const QCursor& hand = platform::pointingHand();

    lstThemes = new platform::SortedListBox(this);
    lstThemes->setGeometry(twipsRect(120, 120, 3975, 3630));
    lstThemes->setSelectionMode(QAbstractItemView::SingleSelection);

    const auto makeButton = [&](const QString& caption, QRect place, const QFont& font) {
        auto* button = new QPushButton(caption, this);
        button->setGeometry(place);
        button->setFont(font);
        button->setCursor(hand);
        button->setAutoDefault(false);
        return button;
    };
    cmdAjouter =
        makeButton(QStringLiteral("&Ajouter un thème"), twipsRect(4200, 120, 3615, 495), bold);
    cmdSupprimer = makeButton(QStringLiteral("&Supprimer le thème (Suppr)"),
                              twipsRect(4200, 600, 3615, 495), bold);
    cmdRenommer = makeButton(QStringLiteral("&Renommer le thème (F2)"),
                             twipsRect(4200, 1080, 3615, 495), bold);

    cbxPoliceGrille = new QComboBox(this);
    cbxPoliceGrille->setGeometry(twipsRect(4200, 2970, 2895, 330));
    cbxPoliceGrille->setEditable(false);
    cbxPoliceGrille->setCursor(hand);

    txtTailleGrille = new QLineEdit(this);
    txtTailleGrille->setGeometry(twipsRect(7155, 2970, 405, 330));
    txtTailleGrille->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtTailleGrille->setMaxLength(2);

    vscTailleGrille = new QScrollBar(Qt::Vertical, this);
    vscTailleGrille->setGeometry(twipsRect(7560, 2970, 255, 330));
    vscTailleGrille->setRange(0, kSizeTop - kSizeBottom);
    vscTailleGrille->setSingleStep(1);
    vscTailleGrille->setCursor(hand);

    const std::array<QString, 3> styleCaptions{QStringLiteral("G"), QStringLiteral("I"),
                                               QStringLiteral("S")};
    const std::array<QString, 3> styleTips{QStringLiteral("Gras"), QStringLiteral("Italique"),
                                           QStringLiteral("Souligné")};
    const std::array<int, 3> styleLefts{4200, 4635, 5070};
    for (int i = 0; i < 3; ++i) {
        // Each caption shows the style it stands for, and only that one.
        QFont font = windowsFont(QStringLiteral("Tahoma"), 14.25, i == 0);
        font.setItalic(i == 1);
        font.setUnderline(i == 2);
        chkStyle[i] = makeButton(styleCaptions[i], twipsRect(styleLefts[i], 3345, 450, 405), font);
        chkStyle[i]->setCheckable(true);
        chkStyle[i]->setToolTip(styleTips[i]);
    }

    hscElement = new QScrollBar(Qt::Horizontal, this);
    hscElement->setGeometry(twipsRect(6120, 4080, 1635, 345));
    hscElement->setPageStep(5);
    hscElement->setCursor(hand);

    const auto makePreview = [&](QRect place) {
        auto* box = new platform::PictureBox(this);
        box->setGeometry(place);
        box->setFont(windowsFont(QStringLiteral("Comic Sans MS"), 8.25));
        return box;
    };
    const auto makeExpanded = [&](QRect place) {
        auto* box = new QPlainTextEdit(this);
        box->setGeometry(place);
        box->setReadOnly(true);
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        box->setFocusPolicy(Qt::StrongFocus);
        box->setTabChangesFocus(true);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QPalette grey = box->palette();
        grey.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
        box->setPalette(grey);
        return box;
    };
    const auto makeLabel = [&](const QString& caption, QRect place, QWidget* buddy) {
        auto* label = new QLabel(caption, this);
        label->setGeometry(place);
        label->setFont(bold);
        label->setBuddy(buddy);
        return label;
    };

    cmdCouleur1 = makeButton(QStringLiteral("Couleur..."), twipsRect(4440, 4140, 1575, 345), bold);
    pctCarte1 = makePreview(twipsRect(6120, 4440, 1635, 1635));
    txtData1 = new QLineEdit(this);
    txtData1->setGeometry(twipsRect(120, 4515, 5895, 315));
    // A line box keeps 32,767 characters unless told otherwise, and would cut a
    // longer list at selection, the cut list then being saved.
    txtData1->setMaxLength(std::numeric_limits<int>::max());
    lblData1 = makeLabel(QStringLiteral("Liste &1 : éléments uniques"),
                         twipsRect(120, 4200, 5895, 255), txtData1);
    txtDataFormat1 = makeExpanded(twipsRect(120, 4920, 5895, 1155));

    cmdCouleur2 = makeButton(QStringLiteral("Couleur..."), twipsRect(4440, 6180, 1575, 345), bold);
    pctCarte2 = makePreview(twipsRect(6120, 6480, 1635, 1635));
    txtData2 = new QLineEdit(this);
    txtData2->setGeometry(twipsRect(120, 6555, 5895, 315));
    txtData2->setMaxLength(std::numeric_limits<int>::max());
    lblData2 = makeLabel(QStringLiteral("Liste &2 : éléments complémentaires"),
                         twipsRect(120, 6240, 5895, 255), txtData2);
    txtDataFormat2 = makeExpanded(twipsRect(120, 6960, 5895, 1155));

    cmdEnregistrer =
        makeButton(QStringLiteral("Enregistrer"), twipsRect(2220, 8280, 1575, 375), bold);
    cmdFermer = makeButton(QStringLiteral("Fermer"), twipsRect(4020, 8280, 1575, 375), windowFont);
    // Enter presses the command button that has the focus; the style toggles
    // keep Space alone, as check boxes do.
    for (QPushButton* command : {cmdAjouter, cmdSupprimer, cmdRenommer, cmdCouleur1, cmdCouleur2,
                                 cmdEnregistrer, cmdFermer})
        platform::pressOnEnter(*command);
    // The captions sit left of the colour buttons, which overlap their ends.
    cmdCouleur1->raise();
    cmdCouleur2->raise();

    imgDefautFace = new platform::ImageCell(this);
    imgDefautFace->setGeometry(twipsRect(0, 0, 1635, 1635));
    imgDefautFace->hide();

    // The order of the form: Tab runs through the controls as they were laid out.
    const std::array<QWidget*, 17> order{
        lstThemes,   cmdAjouter,  cmdSupprimer,   cmdRenommer,    cbxPoliceGrille, txtTailleGrille,
        chkStyle[0], chkStyle[1], chkStyle[2],    cmdCouleur1,    txtData1,        txtDataFormat1,
        cmdCouleur2, txtData2,    txtDataFormat2, cmdEnregistrer, cmdFermer};
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmEditeur::connectEvents() {
    connect(lstThemes, &QListWidget::itemSelectionChanged, this, &frmEditeur::lstThemes_Click);
    // A click on the line already selected changes no selection, yet selects
    // its theme anew.
    connect(lstThemes, &QListWidget::clicked, this, [this](const QModelIndex& index) {
        if (index.row() == m_lineAtPress && index.row() == selectedThemeLine())
            lstThemes_Click();
    });
    connect(lstThemes, &QListWidget::itemDoubleClicked, this, &frmEditeur::cmdRenommer_Click);
    installThemeListMenu();
    connect(cmdAjouter, &QPushButton::clicked, this, &frmEditeur::cmdAjouter_Click);
    connect(cmdRenommer, &QPushButton::clicked, this, &frmEditeur::cmdRenommer_Click);
    connect(cmdSupprimer, &QPushButton::clicked, this, &frmEditeur::cmdSupprimer_Click);
    connect(cmdEnregistrer, &QPushButton::clicked, this, [this] { cmdEnregistrer_Click(); });
    connect(cmdFermer, &QPushButton::clicked, this, &frmEditeur::cmdFermer_Click);

    connect(cbxPoliceGrille, &QComboBox::currentIndexChanged, this,
            &frmEditeur::cbxPoliceGrille_Click);
    connect(vscTailleGrille, &QScrollBar::valueChanged, this, &frmEditeur::vscTailleGrille_Change);
    for (int i = 0; i < 3; ++i)
        connect(chkStyle[i], &QPushButton::toggled, this, [this, i] { chkStyle_Click(i); });
    connect(cmdCouleur1, &QPushButton::clicked, this, [this] { cmdCouleur_Click(1); });
    connect(cmdCouleur2, &QPushButton::clicked, this, [this] { cmdCouleur_Click(2); });
    connect(txtData1, &QLineEdit::textChanged, this, [this] { txtData_Change(1); });
    connect(txtData2, &QLineEdit::textChanged, this, [this] { txtData_Change(2); });
    connect(hscElement, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_showingElement)
            setElementValue(value);
    });

    for (QWidget* watched :
         {static_cast<QWidget*>(lstThemes), static_cast<QWidget*>(cmdRenommer),
          static_cast<QWidget*>(cmdSupprimer), static_cast<QWidget*>(txtTailleGrille),
          static_cast<QWidget*>(chkStyle[0]), static_cast<QWidget*>(chkStyle[1]),
          static_cast<QWidget*>(chkStyle[2]), static_cast<QWidget*>(cmdCouleur1),
          static_cast<QWidget*>(cmdCouleur2), static_cast<QWidget*>(txtData1),
          static_cast<QWidget*>(txtData2), static_cast<QWidget*>(txtDataFormat1),
          static_cast<QWidget*>(txtDataFormat2), lstThemes->viewport()})
        watched->installEventFilter(this);
}

void frmEditeur::Form_Load() {
    iSizeLow = static_cast<std::int16_t>(kSizeTop - vscTailleGrille->maximum());
    iSizeHigh = static_cast<std::int16_t>(kSizeTop - vscTailleGrille->minimum());
    // The bar starts at 8, but until a theme is chosen its box stays blank,
    // as the font list shows no font.
    {
        const QSignalBlocker quiet(vscTailleGrille);
        setSizeValue(8);
    }
    showElementScroller();
}

int frmEditeur::sizeValue() const {
    return kSizeTop - vscTailleGrille->value();
}

void frmEditeur::setSizeValue(int value) {
    vscTailleGrille->setValue(kSizeTop - value);
}

void frmEditeur::setElementValue(int value) {
    // A value stays within the range; with the upper end below the lower end
    // the range holds the values between them.
    const int low = std::min(0, m_hscMax);
    const int high = std::max(0, m_hscMax);
    value = std::clamp(value, low, high);
    if (value == m_hscValue) {
        showElementScroller();
        return;
    }
    m_hscValue = value;
    showElementScroller();
    hscElement_Change();
}

void frmEditeur::setElementMax(int upper) {
    m_hscMax = std::clamp(upper, -1, kMaxElementIndex);
    showElementScroller();
    // The value follows a range that no longer holds it, and that change runs
    // the handler like any other.
    if (m_hscValue > std::max(0, m_hscMax) || m_hscValue < std::min(0, m_hscMax))
        setElementValue(m_hscValue);
}

// The scroll bar shows the range and value above; the empty range (upper end
// -1) shows as a bar that cannot move.
void frmEditeur::showElementScroller() {
    m_showingElement = true;
    hscElement->setRange(0, std::max(0, m_hscMax));
    hscElement->setValue(std::max(0, m_hscValue));
    hscElement->setEnabled(m_hscMax >= 0);
    m_showingElement = false;
}

int frmEditeur::selectedThemeLine() const {
    const QModelIndexList selected = lstThemes->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void frmEditeur::selectThemeLine(int line) {
    if (line < 0 || line >= lstThemes->count()) {
        lstThemes->clearSelection();
        return;
    }
    lstThemes->setCurrentRow(line, QItemSelectionModel::ClearAndSelect);
}

void frmEditeur::setThemeListEnabled(bool enabled) {
    lstThemes->setEnabled(enabled);
}

void frmEditeur::clearThemeList() {
    lstThemes->clear();
}

void frmEditeur::addThemeName(const QString& name) {
    lstThemes->addLine(name);
}

void frmEditeur::selectNoTheme() {
    selectThemeLine(-1);
}

void frmEditeur::clearFontNames() {
    cbxPoliceGrille->clear();
}

void frmEditeur::addFontName(const QString& name) {
    int at = 0;
    while (at < cbxPoliceGrille->count() &&
           platform::CompareNames(cbxPoliceGrille->itemText(at), name) <= 0)
        ++at;
    // The first name is not a choice: the box stays blank until a theme is
    // chosen, and filling the list runs no handler.
    if (cbxPoliceGrille->count() == 0) {
        const QSignalBlocker quiet(cbxPoliceGrille);
        cbxPoliceGrille->insertItem(at, name);
        cbxPoliceGrille->setCurrentIndex(-1);
        return;
    }
    cbxPoliceGrille->insertItem(at, name);
}

ThemeRecord* frmEditeur::currentTheme() {
    if (iCurrentTheme < 0 || static_cast<std::size_t>(iCurrentTheme) >= aThemes.size())
        return nullptr;
    return &aThemes[static_cast<std::size_t>(iCurrentTheme)];
}

void frmEditeur::markDirty() {
    if (!bLoadingTheme)
        bThemesDirty = -1;
}

void frmEditeur::focusThemeList() {
    lstThemes->setFocus();
}

void frmEditeur::showEvent(QShowEvent* event) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
    // Shown on a screen of another density than the one it was drawn for.
    RedrawAtRatio(devicePixelRatioF());
    // Once the window has settled its focus.
    QMetaObject::invokeMethod(this, &frmEditeur::meetThemeList, Qt::QueuedConnection);
}

void frmEditeur::meetThemeList() {
    if (!isVisible() || lstThemes->count() == 0)
        return;
    if (selectedThemeLine() < 0)
        selectThemeLine(0);
    lstThemes->setFocus(Qt::OtherFocusReason);
    // A screen reader listens to the window once it is active.
    m_themeToTell = true;
    if (isActiveWindow())
        tellCurrentTheme();
}

void frmEditeur::tellCurrentTheme() {
    m_themeToTell = false;
    if (!lstThemes->hasFocus() || lstThemes->currentRow() < 0)
        return;
    // The list is told focused after the line it made current; the selected
    // line is told last, so that it is what a screen reader reads.
    QAccessibleEvent line(lstThemes, QAccessible::Focus);
    line.setChild(lstThemes->currentRow());
    QAccessible::updateAccessibility(&line);
}

void frmEditeur::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_themeToTell)
        QMetaObject::invokeMethod(this, &frmEditeur::tellCurrentTheme, Qt::QueuedConnection);
}

// Esc presses "Fermer".
void frmEditeur::reject() {
    cmdFermer_Click();
}

void frmEditeur::closeEvent(QCloseEvent* event) {
    // The close box and the system menu close the editor like "Fermer", and
    // the window stays, hidden. Any other request is let through untouched.
    if (Form_QueryUnload(event->spontaneous()))
        event->accept();
    else
        event->ignore();
}

bool frmEditeur::Form_QueryUnload(bool bFromCloseBox) {
    if (!bFromCloseBox)
        return true;
    cmdFermer_Click();
    return false;
}

bool frmEditeur::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == lstThemes) {
            // The key goes on to the list after the command.
            lstThemes_KeyDown(key->key());
            return false;
        }
        if (watched == txtTailleGrille)
            return txtTailleGrille_KeyDown(key->key());
        if ((watched == txtData1 || watched == txtData2) && key->text() == u";") {
            static_cast<QLineEdit*>(watched)->insert(QStringLiteral(","));
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        if (watched == lstThemes->viewport())
            m_lineAtPress = selectedThemeLine();
        break;
    case QEvent::MouseButtonDblClick:
        // The second click of a double-click renames; it selects nothing anew.
        if (watched == lstThemes->viewport())
            m_lineAtPress = -1;
        break;
    case QEvent::MouseButtonRelease:
        if (watched == cmdRenommer || watched == cmdSupprimer)
            focusThemeList();
        else if ((watched == cmdCouleur1 || watched == cmdCouleur2 || watched == chkStyle[0] ||
                  watched == chkStyle[1] || watched == chkStyle[2]) &&
                 isVisible())
            focusThemeList();
        break;
    case QEvent::FocusIn:
        if (watched == txtTailleGrille || watched == txtData1 || watched == txtData2) {
            SelectAllText(*static_cast<QLineEdit*>(watched));
        } else if (watched == txtDataFormat1 || watched == txtDataFormat2) {
            SelectAllText(*static_cast<QPlainTextEdit*>(watched));
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace themes
