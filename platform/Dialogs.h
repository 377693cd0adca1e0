#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

class QDialog;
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
    // A question answered by buttons of its own, the first being the default;
    // the index of the button pressed, escapeButton when the box is closed.
    virtual int choiceBox(QWidget* parent, const QString& text, const QString& title,
                          const QStringList& buttons, int escapeButton) = 0;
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
    static std::unique_ptr<QInputDialog> buildInputBox(QWidget* parent, const QString& prompt,
                                                       const QString& title,
                                                       const QString& defaultAnswer,
                                                       const QStringList& choices = {});

    std::optional<std::int32_t> chooseColour(QWidget* parent, std::int32_t startColour) override;
    int choiceBox(QWidget* parent, const QString& text, const QString& title,
                  const QStringList& buttons, int escapeButton) override;
    QString saveFileBox(QWidget* parent, const QString& title, const QString& startPath,
                        const QString& filter, const QString& defaultSuffix) override;
    QStringList openFilesBox(QWidget* parent, const QString& title, const QString& startFolder,
                             const QString& filter) override;
};

} // namespace platform
