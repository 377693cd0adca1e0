#pragma once

#include "platform/Services.h"

#include <QDialog>
#include <QInputDialog>
#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

// Scripted stand-ins for the platform services, shared by every window test.
namespace fakes {

struct MessageCall {
    QString text;
    int style = 0;
    QString title;
};

struct InputCall {
    QString prompt;
    QString title;
    QString defaultAnswer;
    QStringList choices; // those of a box with a drop-down list; none otherwise
};

class Dialogs final : public platform::IDialogs {
public:
    int messageBox(QWidget* parent, const QString& text, int style, const QString& title) override;
    QString inputBox(QWidget* parent, const QString& prompt, const QString& title,
                     const QString& defaultAnswer) override;
    // Answered from the same script as inputBox.
    QString inputBoxWithChoices(QWidget* parent, const QString& prompt, const QString& title,
                                const QString& defaultAnswer, const QStringList& choices) override;
    // Shows the window without a nested loop and runs the scripted action, if any,
    // which stands for what the person does while the window is up.
    void showModal(QDialog& window) override;
    std::optional<std::int32_t> chooseColour(QWidget* parent, std::int32_t startColour) override;
    int choiceBox(QWidget* parent, const QString& text, const QString& title,
                  const QStringList& buttons, int escapeButton, int defaultButton) override;
    QString saveFileBox(QWidget* parent, const QString& title, const QString& startPath,
                        const QString& filter, const QString& defaultSuffix) override;
    QStringList openFilesBox(QWidget* parent, const QString& title, const QString& startFolder,
                             const QString& filter) override;

    // The index of the button each choice box gets; an empty script closes the box.
    std::deque<int> choiceAnswers;
    struct ChoiceCall {
        QString text;
        QString title;
        QStringList buttons;
        int escapeButton = -1;
        int defaultButton = -1; // the one Enter presses
    };
    QList<ChoiceCall> choices;
    // Runs once while the next choice box is up: what arrives meanwhile.
    std::function<void()> whileChoosing;
    // The file dialogs' answers; an empty script is a cancel. Each call's start path is kept.
    std::deque<QString> saveAnswers;
    std::deque<QStringList> openAnswers;
    QStringList fileDialogStarts;
    QStringList saveSuffixes; // the default suffix each save box was given

    std::deque<int> messageAnswers; // an empty script answers Cancel (or No, or OK)
    // An input answer of std::nullopt-like meaning "take the default" is written as
    // kTakeDefault; an empty string stands for Cancel.
    std::deque<QString> inputAnswers;
    std::deque<std::function<void(QDialog&)>> modalActions;
    // The colour chooser's answers; nothing (or an empty script) is a cancel.
    std::deque<std::optional<std::int32_t>> colourAnswers;

    QList<MessageCall> messages;
    QList<InputCall> inputs;
    QList<QDialog*> modalWindows;
    QList<std::int32_t> colourStarts; // the start colour of each chooser opened

    static const QString kTakeDefault;

    // When set, the input boxes are the program's own (QtDialogs), run in
    // their real modal loop; this runs inside it, the box open, and what
    // closes the box gives the answer. A box it left open is cancelled.
    std::function<void(QInputDialog&)> insideInputBox;

    // When set, every message box and modal window runs a real modal loop
    // (QDialog::exec) and this runs inside it, the box open, before the box
    // closes with its scripted answer.
    std::function<void()> insideModalLoop;

private:
    void runModalLoop(QDialog& box, std::function<void()> whileOpen);
    QString runInputBox(QWidget* parent, const QString& prompt, const QString& title,
                        const QString& defaultAnswer, const QStringList& choices);
};

// Gives the scripted values first, then values of a fixed seeded sequence.
class Random final : public platform::IRandom {
public:
    double next() override;
    void seedFromTime() override { ++seeds; }

    std::deque<double> script;
    int seeds = 0;
    int draws = 0;
    // Runs after each draw, with the draw's number (from 1): a test acts there
    // on what happens inside a deal.
    std::function<void(int)> onDraw;
    // Past this many draws (0: no limit) the test ends at once: a draw loop
    // that never ends fails instead of hanging.
    int drawLimit = 0;

private:
    unsigned long long m_state = 0x9E3779B97F4A7C15ull;
};

class FontSmoothing final : public platform::IFontSmoothing {
public:
    long get() override { return value; }
    void set(bool on) override {
        value = on ? 1 : 0;
        changes.append(on);
    }
    long value = 1;
    QList<bool> changes;
};

class UrlOpener final : public platform::IUrlOpener {
public:
    bool open(const QString& address) override {
        opened.append(address);
        return succeed;
    }
    QStringList opened;
    bool succeed = true;
};

// A speech service that answers as scripted and keeps what it was asked to say.
class Speech final : public platform::ISpeech {
public:
    struct Said {
        QString text;
        QString language;
        platform::SpeechTurn turn = platform::SpeechTurn::Interrupt;
    };
    void start() override {
        ++starts;
        if (state == platform::SpeechStatus::NotStarted)
            state = platform::SpeechStatus::Starting;
    }
    platform::SpeechStatus status() const override { return state; }
    QStringList languages() const override { return voices; }
    QString problem() const override { return why; }
    void say(const QString& text, const QString& language, platform::SpeechTurn turn) override {
        said.append({text, language, turn});
    }
    void stop() override { ++stops; }
    void setStatusListener(std::function<void()> listener) override {
        m_listener = std::move(listener);
    }
    // The service answers: the status and the voices' languages it reports.
    void answer(platform::SpeechStatus answered, QStringList languages) {
        state = answered;
        voices = std::move(languages);
        if (m_listener)
            m_listener();
    }

    platform::SpeechStatus state = platform::SpeechStatus::NotStarted;
    QStringList voices;
    QString why;
    QList<Said> said;
    int starts = 0;
    int stops = 0;

private:
    std::function<void()> m_listener;
};

// A sound output that keeps what it was given to play.
class Sound final : public platform::ISound {
public:
    bool hasOutput() override {
        ++asked;
        return output;
    }
    void play(const QByteArray& samples) override { played.append(samples); }
    void stop() override { ++stops; }
    QString problem() const override { return why; }

    bool output = true;
    QString why;
    QList<QByteArray> played;
    int asked = 0;
    int stops = 0;
};

// A screen reader the test starts and stops.
class ScreenReader final : public platform::IScreenReader {
public:
    bool isRunning() override { return running; }
    void setListener(std::function<void()> listener) override { m_listener = std::move(listener); }
    // Starts or stops, and says so as the desktop would.
    void set(bool on) {
        running = on;
        if (m_listener)
            m_listener();
    }

    bool running = false;

private:
    std::function<void()> m_listener;
};

// All the fakes together, with the Services view a window takes.
struct Platform {
    Dialogs dialogs;
    Random random;
    FontSmoothing smoothing;
    UrlOpener urls;
    Speech speech;
    Sound sound;
    ScreenReader screenReader;
    platform::Services services() {
        return {dialogs, random, smoothing, urls, &speech, &sound, &screenReader};
    }
};

} // namespace fakes
