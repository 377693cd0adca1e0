#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

class QDialog;
class QFontMetrics;
class QInputDialog;
class QMessageBox;
class QWidget;

// Modal message and input boxes. The program shows Qt's boxes; tests script a fake.
namespace platform {

// Button and icon styles, and answers, with the values of the classic message-box call.
enum MsgStyle : int {
    kOkOnly = 0,
    kOkCancel = 1,
    kYesNo = 4,
    kCritical = 16,
    kQuestion = 32,
    kExclamation = 48,
    kInformation = 64,
    kDefaultButton2 = 256,
};

enum MsgAnswer : int { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };

class IDialogs {
public:
    virtual ~IDialogs() = default;
    // Returns one of MsgAnswer.
    virtual int messageBox(QWidget* parent, const QString& text, int style,
                           const QString& title) = 0;
    // Cancel gives the empty text.
    virtual QString inputBox(QWidget* parent, const QString& prompt, const QString& title,
                             const QString& defaultAnswer) = 0;
    // The same box with an editable drop-down list in place of its text field:
    // the choices are offered, and any text may be typed as in inputBox.
    virtual QString inputBoxWithChoices(QWidget* parent, const QString& prompt,
                                        const QString& title, const QString& defaultAnswer,
                                        const QStringList& choices) = 0;
    // Shows a window modally: returns once the window has been hidden.
    virtual void showModal(QDialog& window) = 0;
    // The colour chooser, opened in full on the start colour (red in the low
    // byte); the chosen colour, or nothing when the person cancels.
    virtual std::optional<std::int32_t> chooseColour(QWidget* parent, std::int32_t startColour) = 0;
    // A question answered by buttons of its own, Enter pressing defaultButton;
    // the index of the button pressed, escapeButton when the box is closed.
    virtual int choiceBox(QWidget* parent, const QString& text, const QString& title,
                          const QStringList& buttons, int escapeButton, int defaultButton) = 0;
    // The save dialog, starting on a path; the chosen path, empty on cancel.
    // A name typed without a suffix takes `defaultSuffix` in the box itself,
    // so that the box's question about a file already there is about the
    // file that will be written.
    virtual QString saveFileBox(QWidget* parent, const QString& title, const QString& startPath,
                                const QString& filter, const QString& defaultSuffix) = 0;
    // The open dialog for several files; none on cancel.
    virtual QStringList openFilesBox(QWidget* parent, const QString& title,
                                     const QString& startFolder, const QString& filter) = 0;
};

class QtDialogs final : public IDialogs {
public:
    int messageBox(QWidget* parent, const QString& text, int style, const QString& title) override;
    QString inputBox(QWidget* parent, const QString& prompt, const QString& title,
                     const QString& defaultAnswer) override;
    QString inputBoxWithChoices(QWidget* parent, const QString& prompt, const QString& title,
                                const QString& defaultAnswer, const QStringList& choices) override;
    void showModal(QDialog& window) override;

    // The boxes as they are shown, before they run; with choices, the text
    // field is an editable drop-down list holding them.
    static std::unique_ptr<QMessageBox> buildMessageBox(QWidget* parent, const QString& text,
                                                        int style, const QString& title);
    static std::unique_ptr<QMessageBox> buildChoiceBox(QWidget* parent, const QString& text,
                                                       const QString& title,
                                                       const QStringList& buttons, int escapeButton,
                                                       int defaultButton);
    static std::unique_ptr<QInputDialog> buildInputBox(QWidget* parent, const QString& prompt,
                                                       const QString& title,
                                                       const QString& defaultAnswer,
                                                       const QStringList& choices = {});

    std::optional<std::int32_t> chooseColour(QWidget* parent, std::int32_t startColour) override;
    int choiceBox(QWidget* parent, const QString& text, const QString& title,
                  const QStringList& buttons, int escapeButton, int defaultButton) override;
    QString saveFileBox(QWidget* parent, const QString& title, const QString& startPath,
                        const QString& filter, const QString& defaultSuffix) override;
    QStringList openFilesBox(QWidget* parent, const QString& title, const QString& startFolder,
                             const QString& filter) override;
};

// A box's text as it is shown in a text area of `room` (device-independent
// pixels) with `metrics`: unchanged when it fits. Otherwise each line too wide
// for the area is cut in its middle, and when there are still more lines than
// the area holds, the first ones and the closing question (the last paragraph,
// when short) are kept around a line that counts the others. A list of
// thousands of names so stays a box whose buttons are on the screen.
QString FitBoxText(const QString& text, const QFontMetrics& metrics, QSize room);

} // namespace platform
