#pragma once

#include <QString>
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
    // Shows a window modally: returns once the window has been hidden.
    virtual void showModal(QDialog& window) = 0;
    // The colour chooser, opened in full on the start colour (red in the low
    // byte); the chosen colour, or nothing when the person cancels.
    virtual std::optional<std::int32_t> chooseColour(QWidget* parent, std::int32_t startColour) = 0;
};

class QtDialogs final : public IDialogs {
public:
    int messageBox(QWidget* parent, const QString& text, int style, const QString& title) override;
    QString inputBox(QWidget* parent, const QString& prompt, const QString& title,
                     const QString& defaultAnswer) override;
    void showModal(QDialog& window) override;

    // The boxes as they are shown, before they run.
    static std::unique_ptr<QMessageBox> buildMessageBox(QWidget* parent, const QString& text,
                                                        int style, const QString& title);
    static std::unique_ptr<QInputDialog> buildInputBox(QWidget* parent, const QString& prompt,
                                                       const QString& title,
                                                       const QString& defaultAnswer);

    std::optional<std::int32_t> chooseColour(QWidget* parent, std::int32_t startColour) override;
};

} // namespace platform
