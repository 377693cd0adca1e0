#include "platform/Dialogs.h"

#include "platform/BoxReading.h"
#include "platform/Colour.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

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

} // namespace

std::unique_ptr<QMessageBox> QtDialogs::buildMessageBox(QWidget* parent, const QString& text,
                                                        int style, const QString& title) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(title);
    box->setText(text);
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

int QtDialogs::choiceBox(QWidget* parent, const QString& text, const QString& title,
                         const QStringList& buttons, int escapeButton) {
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    box.setIcon(QMessageBox::Question);
    QList<QPushButton*> pushes;
    for (const QString& caption : buttons)
        pushes.append(box.addButton(caption, QMessageBox::ActionRole));
    if (!pushes.isEmpty())
        box.setDefaultButton(pushes.first());
    if (escapeButton >= 0 && escapeButton < pushes.size())
        box.setEscapeButton(pushes[escapeButton]);
    overWindow(parent, [&] { return box.exec(); });
    const qsizetype pressed = pushes.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    return pressed >= 0 ? int(pressed) : escapeButton;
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
