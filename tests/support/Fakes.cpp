/*
 * Scripted dialogs and a seeded random source for the window tests. Each dialog call first records
 * its arguments in a public list, then answers from the front of a matching deque, or gives a
 * cancel-like answer when that deque is empty. When insideModalLoop or insideInputBox is set, a
 * real modal loop runs instead: a queued call, posted before the box starts, runs the test's
 * action while the box is open, then rejects the box if it is still visible. Random::next gives
 * scripted values first, then a fixed splitmix64 sequence.
 */
#include "support/Fakes.h"

#include "platform/Dialogs.h"

#include <QApplication>

#include <utility>

namespace fakes {

const QString Dialogs::kTakeDefault = QStringLiteral("\x01take-default");

void Dialogs::runModalLoop(QDialog& box, std::function<void()> whileOpen) {
    // Posted before exec() so that it runs inside the box's own event loop.
    QMetaObject::invokeMethod(
        &box,
        [&box, whileOpen] {
            whileOpen();
            if (box.isVisible())
                box.done(QDialog::Rejected);
        },
        Qt::QueuedConnection);
    box.exec();
}

int Dialogs::messageBox(QWidget* parent, const QString& text, int style, const QString& title) {
    messages.append({text, style, title});
    if (insideModalLoop) {
        QDialog box(parent);
        box.setWindowTitle(title);
        runModalLoop(box, insideModalLoop);
    }
    if (!messageAnswers.empty()) {
        const int answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    // The low three bits of style choose the button set. With an empty script, OK/Cancel answers
    // Cancel, Yes/No answers No, and any other set answers OK.
    switch (style & 0x7) {
    case platform::kOkCancel:
        return platform::kAnswerCancel;
    case platform::kYesNo:
        return platform::kAnswerNo;
    default:
        return platform::kAnswerOk;
    }
}

QString Dialogs::runInputBox(QWidget* parent, const QString& prompt, const QString& title,
                             const QString& defaultAnswer, const QStringList& choices) {
    // Posted before the box runs, so that it runs inside the box's own event
    // loop, where the box is the modal one.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [inside = insideInputBox] {
            // The real box is created inside QtDialogs, so the queued call finds it as the active
            // modal widget. If none is open, the test stops at once.
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (!box)
                qFatal("the input box was not open when its script ran");
            inside(*box);
            if (box->isVisible())
                box->done(QDialog::Rejected);
        },
        Qt::QueuedConnection);
    // The program's own box, as the program runs it.
    platform::QtDialogs real;
    // The answer is whatever closing the box gave; a box the script left open is rejected.
    return choices.isEmpty()
               ? real.inputBox(parent, prompt, title, defaultAnswer)
               : real.inputBoxWithChoices(parent, prompt, title, defaultAnswer, choices);
}

QString Dialogs::inputBox(QWidget* parent, const QString& prompt, const QString& title,
                          const QString& defaultAnswer) {
    // Recorded even when the real box runs, so inputs lists every prompt in either mode.
    inputs.append({prompt, title, defaultAnswer, {}});
    if (insideInputBox)
        return runInputBox(parent, prompt, title, defaultAnswer, {});
    if (inputAnswers.empty())
        return QString();
    QString answer = inputAnswers.front();
    inputAnswers.pop_front();
    // kTakeDefault is replaced by the default the program offered. An empty script returns a null
    // string, which stands for Cancel.
    return answer == kTakeDefault ? defaultAnswer : answer;
}

QString Dialogs::inputBoxWithChoices(QWidget* parent, const QString& prompt, const QString& title,
                                     const QString& defaultAnswer, const QStringList& choices) {
    if (insideInputBox) {
        inputs.append({prompt, title, defaultAnswer, choices});
        return runInputBox(parent, prompt, title, defaultAnswer, choices);
    }
    // inputBox records the call without choices, so the choices are set on that last record
    // afterwards.
    const QString answer = inputBox(parent, prompt, title, defaultAnswer);
    inputs.last().choices = choices;
    return answer;
}

void Dialogs::showModal(QDialog& window) {
    modalWindows.append(&window);
    std::function<void(QDialog&)> action;
    if (!modalActions.empty()) {
        // One action is taken per window in either mode, so modalActions lines up with
        // modalWindows.
        action = modalActions.front();
        modalActions.pop_front();
    }
    if (insideModalLoop) {
        // In loop mode insideModalLoop runs first, then the scripted action, both inside exec. The
        // return skips show, because runModalLoop has already closed the window.
        runModalLoop(window, [this, action, &window] {
            insideModalLoop();
            if (action)
                action(window);
        });
        return;
    }
    window.show();
    if (action)
        action(window);
}

std::optional<std::int32_t> Dialogs::chooseColour(QWidget*, std::int32_t startColour) {
    colourStarts.append(startColour);
    if (colourAnswers.empty())
        return std::nullopt;
    const std::optional<std::int32_t> answer = colourAnswers.front();
    colourAnswers.pop_front();
    return answer;
}

int Dialogs::choiceBox(QWidget*, const QString& text, const QString& title,
                       const QStringList& buttons, int escapeButton, int defaultButton) {
    choices.append({text, title, buttons, escapeButton, defaultButton});
    // Clearing whileChoosing before calling it makes it run once, even if it opens another choice
    // box.
    if (whileChoosing)
        std::exchange(whileChoosing, {})();
    // An empty script answers as if the box were closed with Escape.
    if (choiceAnswers.empty())
        return escapeButton;
    const int answer = choiceAnswers.front();
    choiceAnswers.pop_front();
    return answer;
}

QString Dialogs::saveFileBox(QWidget*, const QString&, const QString& startPath, const QString&,
                             const QString& defaultSuffix) {
    fileDialogStarts.append(startPath);
    saveSuffixes.append(defaultSuffix);
    if (saveAnswers.empty())
        return QString();
    const QString answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

QStringList Dialogs::openFilesBox(QWidget*, const QString&, const QString& startFolder,
                                  const QString&) {
    fileDialogStarts.append(startFolder);
    if (openAnswers.empty())
        return {};
    const QStringList answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
}

double Random::next() {
    ++draws;
    // draws is counted before the check, so with drawLimit 5 the sixth call stops the test.
    if (drawLimit > 0 && draws > drawLimit)
        qFatal("more than %d random draws: a draw loop does not end", drawLimit);
    if (onDraw)
        onDraw(draws);
    // Scripted values do not advance m_state, so the seeded sequence depends only on the number of
    // unscripted draws.
    if (!script.empty()) {
        const double value = script.front();
        script.pop_front();
        return value;
    }
    // splitmix64: a fixed sequence, the same in every run.
    m_state += 0x9E3779B97F4A7C15ull;
    unsigned long long z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits divided by 2^53 give a value in [0, 1).
    return static_cast<double>(z >> 11) / 9007199254740992.0;
}

} // namespace fakes
