/*
 * Builds the About dialog and the link label inside it. The constructor lays out the message, the
 * link and OK. It widens the layout when the address is wide, and it installs the dialog as event
 * filter on all three controls, so their keys go through handleKey first. prepare fills the
 * caption and the message at construction and again before every showing. A click, a key or a
 * screen reader's press on the link all reach lblURL_Click, which hands the address to the
 * IUrlOpener. Closing only hides the window, so the same object is shown again later.
 */
#include "about/frmMessageBox.h"

#include "about/ProgramInfo.h"
#include "platform/Artwork.h"
#include "platform/Twips.h"
#include "platform/UrlOpener.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

using platform::twips;
using platform::twipsRect;

namespace {

// The link as a screen reader meets it: a link named by its address,
// described by its tooltip, that can be pressed.
class LinkAccessible : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    // The cast holds because linkFactory builds this interface only for objects whose class name
    // is LinkLabel.
    LinkLabel* link() const { return static_cast<LinkLabel*>(widget()); }

    // Name and Description come from the label itself, so a changed address or tooltip is read
    // anew; every other kind of text falls back to the widget default.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return link()->text();
        if (t == QAccessible::Description)
            return link()->toolTip();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override {
        return {QAccessibleActionInterface::pressAction(),
                QAccessibleActionInterface::setFocusAction()};
    }

    // Press emits activated, which the dialog connects to lblURL_Click, so it takes the same path
    // as a click; an unknown action name does nothing.
    void doAction(const QString& actionName) override {
        if (actionName == QAccessibleActionInterface::pressAction())
            emit link()->activated();
        else if (actionName == QAccessibleActionInterface::setFocusAction())
            link()->setFocus(Qt::OtherFocusReason);
    }
};

// Qt asks the installed factories for each class name; nullptr leaves every other class to the
// default interfaces.
QAccessibleInterface* linkFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("LinkLabel"))
        return new LinkAccessible(static_cast<LinkLabel*>(object));
    return nullptr;
}

} // namespace

LinkLabel::LinkLabel(const QString& address, QWidget* parent) : QLabel(parent) {
    // The static local runs the lambda once per process, when the first LinkLabel is built, so the
    // factory is never installed twice.
    static const bool installed = [] {
        QAccessible::installFactory(linkFactory);
        return true;
    }();
    Q_UNUSED(installed);
    setText(address);
    // TabFocus lets Tab reach the link, while a mouse click does not move the focus onto it.
    setFocusPolicy(Qt::TabFocus);
}

void LinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // Where the keyboard is: a dotted frame around the address.
    QPainter painter(this);
    QPen pen(palette().color(QPalette::WindowText));
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    // A drawn rectangle covers one pixel more than its size in each direction, so shrinking it by
    // one keeps the right and bottom dots inside the label.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

frmMessageBox::frmMessageBox(QWidget* parent, platform::IUrlOpener& urls,
                             std::function<void()> showEditor, const QString& address)
    : QDialog(parent), m_urls(urls), m_showEditor(std::move(showEditor)) {
    // A Qt::Dialog window stays out of the task bar; no help, minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips(5415), twips(2400));
    setWindowIcon(platform::programIcon(devicePixelRatioF()));
    setFont(QFont(QStringLiteral("Tahoma"), 9));

    lblMessage = new QLabel(this);
    lblMessage->setGeometry(twipsRect(120, 120, 5175, 1215));
    // Plain text keeps the message as written, with its CR LF line ends, and never read as markup.
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMessage->setWordWrap(true);

    lblURL = new LinkLabel(address, this);
    lblURL->setTextFormat(Qt::PlainText);
    lblURL->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont linkFont = font();
    linkFont.setUnderline(true);
    lblURL->setFont(linkFont);
    QPalette linkPalette = lblURL->palette();
    // Pure blue text; paintEvent takes the focus frame from this same WindowText colour.
    linkPalette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    lblURL->setPalette(linkPalette);
    lblURL->setCursor(platform::pointingHand());
    lblURL->setToolTip(QStringLiteral("Visiter le site de l'auteur"));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(twipsRect(2093, 1920, 1215, 375));
    QFont buttonFont = font();
    buttonFont.setBold(true);
    OKButton->setFont(buttonFont);
    OKButton->setCursor(platform::pointingHand());
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &frmMessageBox::OKButton_Click);
    // lblURL is declared as QLabel, so it must be cast for connect to see the activated signal.
    connect(static_cast<LinkLabel*>(lblURL), &LinkLabel::activated, this,
            &frmMessageBox::lblURL_Click);
    // Tab goes from the link to OK and back; OK has the focus at first.
    setTabOrder(lblURL, OKButton);
    // This measures with the link's underlined font and moves OK and the message, so it must
    // follow all three controls being set up.
    fitAddress();

    // The dialog sees every key before its controls, and the link's clicks.
    for (QWidget* control : {static_cast<QWidget*>(lblMessage), static_cast<QWidget*>(lblURL),
                             static_cast<QWidget*>(OKButton)})
        control->installEventFilter(this);

    // The caption and message are filled here as well as in showEvent, so they are present even
    // before the first showing.
    prepare();
}

// Worked example: if the link rectangle is W pixels wide and the text needs W + 40, the link, the
// dialog and the message all grow by 40, and OK moves 20 right so it stays centred.
void frmMessageBox::fitAddress() {
    // The address is read whole: its label spans the width of the message,
    // centred where the form centres the link, and an address wider still
    // widens the dialog.
    QRect link = twipsRect(120, 1440, 5175, 255);
    const QMargins frame = lblURL->contentsMargins();
    const int needed = QFontMetrics(lblURL->font()).horizontalAdvance(lblURL->text()) +
                       frame.left() + frame.right() + 2 * lblURL->margin() + 2;
    const int extra = std::max(0, needed - link.width());
    link.setWidth(link.width() + extra);
    lblURL->setGeometry(link);
    if (extra == 0)
        return;
    setFixedSize(width() + extra, height());
    lblMessage->resize(lblMessage->width() + extra, lblMessage->height());
    // Half the growth keeps OK centred; with an odd growth, integer division leaves OK one pixel
    // left of centre.
    OKButton->move(OKButton->x() + extra / 2, OKButton->y());
}

QString frmMessageBox::messageText() {
    return QStringLiteral("Appuyez sur F9 pour accéder à l'éditeur de thèmes.\r\n\r\n"
                          "Pour toute information, suggestion ou don, "
                          "n'hésitez pas à contacter l'auteur :");
}

void frmMessageBox::prepare() {
    setWindowTitle(about::ProgramTitleAndVersion(about::kVersionMajor, about::kVersionMinor));
    lblMessage->setText(messageText());
}

// Hiding instead of ending keeps the object alive for the next showing; the close button reaches
// here through QDialog.
void frmMessageBox::reject() {
    hide();
}

void frmMessageBox::OKButton_Click() {
    hide();
}

void frmMessageBox::lblURL_Click() {
    // A link that cannot be opened is not reported; the dialog simply stays.
    m_urls.open(lblURL->text());
}

// Used both by the filter, for keys on the controls, and by keyPressEvent, for keys on the dialog;
// true means the key was used. Esc goes through OK's click, so it takes the same path as pressing
// OK. F9 hides first, so the editor opens with the dialog gone; an empty m_showEditor is skipped.
bool frmMessageBox::handleKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        OKButton->click();
        return true;
    case Qt::Key_F9:
        hide();
        if (m_showEditor)
            m_showEditor();
        return true;
    default:
        return false;
    }
}

bool frmMessageBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == lblURL && event->type() == QEvent::KeyPress) {
        // On the link, the keys that press a button open it.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            key->key() == Qt::Key_Space) {
            // Holding the key opens the link once; the repeats are still swallowed, so they do not
            // reach the label.
            if (!key->isAutoRepeat())
                lblURL_Click();
            return true;
        }
    }
    if (watched == lblURL && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a left release inside the label opens it, so a press dragged off the link cancels;
        // every release on the link is swallowed.
        if (mouse->button() == Qt::LeftButton &&
            lblURL->rect().contains(mouse->position().toPoint()))
            lblURL_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Keys not used here go to QDialog, which presses the default OK button on Enter.
void frmMessageBox::keyPressEvent(QKeyEvent* event) {
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}

void frmMessageBox::showEvent(QShowEvent* event) {
    prepare();
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
    QDialog::showEvent(event);
    // OK first, as the form has it; Tab reaches the link.
    OKButton->setFocus(Qt::OtherFocusReason);
}
