#include "platform/Dialogs.h"

#include "platform/BoxReading.h"
#include "platform/Colour.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace platform {

namespace {

// Runs a modal box over the window of `parent`, then gives that window the
// keyboard back, with the control that had it. A window manager does it
// when the box closes; without one nothing else does, and a player who
// cancels a box would be left with no window to type in and a screen reader
// saying nothing of where the keys go.
template <typename Run> auto overWindow(QWidget* parent, Run run) {
    const QPointer<QWidget> window = parent ? parent->window() : QApplication::activeWindow();
    struct GiveBack {
        QPointer<QWidget> window;
        ~GiveBack() {
            if (window && window->isVisible() && QApplication::activeWindow() != window)
                window->activateWindow();
        }
    } giveBack{window};
    return run();
}

// The room a box's text may take on the screen it opens on: about the width
// Qt gives a box's text before it widens it, and half the height, so that
// the icon, the buttons and the frame fit around it.
QSize textRoom(QWidget* parent) {
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect available = screen->availableGeometry();
    return {qMax(120, qMin(available.width() / 2, 500) - 100), qMax(60, available.height() / 2)};
}

// Names in a box come from files and folders: one that reads like markup is
// shown as typed. A text too long for the screen is shortened.
void setBoxText(QMessageBox& box, QWidget* parent, const QString& text) {
    box.setTextFormat(Qt::PlainText);
    const QSize room = textRoom(parent);
    box.setText(room.isValid() ? FitBoxText(text, QFontMetrics(box.font()), room) : text);
}

// Each button of a choice box carries its place in the list it was given.
constexpr char kChoiceIndex[] = "choiceIndex";

} // namespace

QString FitBoxText(const QString& text, const QFontMetrics& metrics, QSize room) {
    const int lineHeight = qMax(1, metrics.lineSpacing());
    const int width = qMax(1, room.width());
    const int mostLines = qMax(3, room.height() / lineHeight);
    QStringList lines = text.split(u'\n');
    // A word wider than the room (a path, a name without spaces) cannot be
    // wrapped at a word's end, and would widen the box past the screen.
    const auto wordTooWide = [&](const QString& line) {
        for (const QStringView word : QStringView(line).split(u' ')) {
            if (metrics.horizontalAdvance(word.toString()) > width)
                return true;
        }
        return false;
    };
    // Measured as wrapped at the room's width; beyond the most lines a box
    // can show, the count alone decides.
    qint64 shownLines = 0;
    bool tooWide = false;
    for (const QString& line : std::as_const(lines)) {
        if (shownLines > mostLines)
            break;
        tooWide = tooWide || wordTooWide(line);
        shownLines += qMax(1, (metrics.horizontalAdvance(line) + width - 1) / width);
    }
    const bool tooTall = shownLines > mostLines;
    if (!tooTall && !tooWide)
        return text;
    for (QString& line : lines) {
        if (tooTall ? metrics.horizontalAdvance(line) > width : wordTooWide(line))
            line = metrics.elidedText(line, Qt::ElideMiddle, width);
    }
    if (lines.size() <= mostLines)
        return lines.join(u'\n');
    // The closing question, after the last blank line, stays under the list.
    QStringList tail;
    qsizetype blank = lines.size() - 1;
    while (blank > 0 && !lines[blank].isEmpty() && lines[blank] != u"\r")
        --blank;
    if (blank > 0 && lines.size() - blank <= mostLines / 3)
        tail = lines.mid(blank);
    const qsizetype head = mostLines - tail.size() - 1;
    const qsizetype left = lines.size() - head - tail.size();
    QStringList shown = lines.mid(0, head);
    shown << QStringLiteral("… et %1 autres").arg(QLocale(QLocale::French).toString(left));
    shown << tail;
    return shown.join(u'\n');
}

std::unique_ptr<QMessageBox> QtDialogs::buildMessageBox(QWidget* parent, const QString& text,
                                                        int style, const QString& title) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(title);
    setBoxText(*box, parent, text);
    switch (style & 0x70) {
    case kCritical:
        box->setIcon(QMessageBox::Critical);
        break;
    case kQuestion:
        box->setIcon(QMessageBox::Question);
        break;
    case kExclamation:
        box->setIcon(QMessageBox::Warning);
        break;
    case kInformation:
        box->setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    switch (style & 0x7) {
    case kOkCancel:
        first = box->addButton(QMessageBox::Ok);
        second = box->addButton(QMessageBox::Cancel);
        box->setEscapeButton(QMessageBox::Cancel);
        break;
    case kYesNo:
        first = box->addButton(QMessageBox::Yes);
        second = box->addButton(QMessageBox::No);
        box->setEscapeButton(QMessageBox::No);
        break;
    default:
        first = box->addButton(QMessageBox::Ok);
        break;
    }
    auto* preferred = (style & kDefaultButton2) && second ? second : first;
    box->setDefaultButton(preferred);
    return box;
}

int QtDialogs::messageBox(QWidget* parent, const QString& text, int style, const QString& title) {
    const auto box = buildMessageBox(parent, text, style, title);
    overWindow(parent, [&] { return box->exec(); });
    const bool twoButtons = (style & 0x7) == kOkCancel || (style & 0x7) == kYesNo;
    switch (box->standardButton(box->clickedButton())) {
    case QMessageBox::Ok:
        return kAnswerOk;
    case QMessageBox::Yes:
        return kAnswerYes;
    case QMessageBox::No:
        return kAnswerNo;
    case QMessageBox::Cancel:
        return kAnswerCancel;
    default:
        return twoButtons ? (style & 0x7) == kYesNo ? kAnswerNo : kAnswerCancel : kAnswerOk;
    }
}

std::unique_ptr<QInputDialog> QtDialogs::buildInputBox(QWidget* parent, const QString& prompt,
                                                       const QString& title,
                                                       const QString& defaultAnswer,
                                                       const QStringList& choices) {
    installInputBoxReading();
    auto box = std::make_unique<ReadableInputBox>(parent);
    box->setWindowTitle(title);
    box->setLabelText(prompt);
    if (!choices.isEmpty()) {
        box->setComboBoxItems(choices);
        box->setComboBoxEditable(true);
    }
    box->setTextValue(defaultAnswer);
    box->setTextEchoMode(QLineEdit::Normal);
    return box;
}

QString QtDialogs::inputBox(QWidget* parent, const QString& prompt, const QString& title,
                            const QString& defaultAnswer) {
    const auto box = buildInputBox(parent, prompt, title, defaultAnswer);
    return overWindow(parent, [&] { return box->exec(); }) == QDialog::Accepted ? box->textValue()
                                                                                : QString();
}

QString QtDialogs::inputBoxWithChoices(QWidget* parent, const QString& prompt, const QString& title,
                                       const QString& defaultAnswer, const QStringList& choices) {
    const auto box = buildInputBox(parent, prompt, title, defaultAnswer, choices);
    return overWindow(parent, [&] { return box->exec(); }) == QDialog::Accepted ? box->textValue()
                                                                                : QString();
}

void QtDialogs::showModal(QDialog& window) {
    overWindow(window.parentWidget(), [&] { return window.exec(); });
}

std::optional<std::int32_t> QtDialogs::chooseColour(QWidget* parent, std::int32_t startColour) {
    QColorDialog chooser(toQColor(startColour), parent);
    if (overWindow(parent, [&] { return chooser.exec(); }) != QDialog::Accepted)
        return std::nullopt;
    return fromQColor(chooser.selectedColor());
}

namespace {

// A caption too wide for the screen, cut in its middle. An access-key mark
// ("&") cut from its pair ("&&") goes with it: it would mark the "…".
QString fitCaption(const QString& caption, const QFontMetrics& metrics, int width) {
    if (width <= 0 || metrics.horizontalAdvance(caption) <= width)
        return caption;
    QString cut = metrics.elidedText(caption, Qt::ElideMiddle, width);
    const qsizetype dots = cut.indexOf(u'…');
    if (dots < 0)
        return cut;
    qsizetype after = dots + 1;
    while (after < cut.size() && cut[after] == u'&')
        ++after;
    if ((after - dots - 1) % 2 == 1)
        cut.remove(dots + 1, 1);
    qsizetype before = dots;
    while (before > 0 && cut[before - 1] == u'&')
        --before;
    if ((dots - before) % 2 == 1)
        cut.remove(dots - 1, 1);
    return cut;
}

} // namespace

std::unique_ptr<QMessageBox> QtDialogs::buildChoiceBox(QWidget* parent, const QString& text,
                                                       const QString& title,
                                                       const QStringList& buttons, int escapeButton,
                                                       int defaultButton) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(title);
    setBoxText(*box, parent, text);
    box->setIcon(QMessageBox::Question);
    QList<QPushButton*> pushes;
    // The buttons side by side take at most the screen's width.
    const int captionWidth =
        buttons.isEmpty() ? 0 : (textRoom(parent).width() + 100) * 2 / int(buttons.size()) - 40;
    const QFontMetrics metrics(box->font());
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        pushes.append(
            box->addButton(fitCaption(buttons[i], metrics, captionWidth), QMessageBox::ActionRole));
        pushes.last()->setProperty(kChoiceIndex, int(i));
    }
    if (defaultButton >= 0 && defaultButton < pushes.size())
        box->setDefaultButton(pushes[defaultButton]);
    if (escapeButton >= 0 && escapeButton < pushes.size())
        box->setEscapeButton(pushes[escapeButton]);
    return box;
}

int QtDialogs::choiceBox(QWidget* parent, const QString& text, const QString& title,
                         const QStringList& buttons, int escapeButton, int defaultButton) {
    const auto box = buildChoiceBox(parent, text, title, buttons, escapeButton, defaultButton);
    overWindow(parent, [&] { return box->exec(); });
    const QAbstractButton* pressed = box->clickedButton();
    const QVariant index = pressed ? pressed->property(kChoiceIndex) : QVariant();
    return index.isValid() ? index.toInt() : escapeButton;
}

QString QtDialogs::saveFileBox(QWidget* parent, const QString& title, const QString& startPath,
                               const QString& filter, const QString& defaultSuffix) {
    return overWindow(parent, [&] {
        // The box's own default suffix: the name it asks about before
        // replacing a file is the one with the suffix.
        QFileDialog box(parent, title, startPath, filter);
        box.setAcceptMode(QFileDialog::AcceptSave);
        box.setFileMode(QFileDialog::AnyFile);
        box.setDefaultSuffix(defaultSuffix);
        if (box.exec() != QDialog::Accepted)
            return QString();
        return box.selectedFiles().value(0);
    });
}

QStringList QtDialogs::openFilesBox(QWidget* parent, const QString& title,
                                    const QString& startFolder, const QString& filter) {
    return overWindow(
        parent, [&] { return QFileDialog::getOpenFileNames(parent, title, startFolder, filter); });
}

} // namespace platform
