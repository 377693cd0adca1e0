#pragma once

#include "platform/BorderedLabel.h"
#include "platform/ImageCell.h"

#include <QFrame>
#include <QPushButton>
#include <QString>

// The main window's controls as a screen reader meets them: each class has an
// accessible object of its own (Accessible.cpp), built by Qt from the class.
// None of them knows the window; what they say is given to them.
namespace game {

// A card of the board: a button named by what may be known of it (the window
// decides that and tells it through setSpokenName). Pressed by a screen
// reader, it is clicked; focused by one, it asks the window to move there.
class CardCell : public platform::ImageCell {
    Q_OBJECT
public:
    explicit CardCell(QWidget* parent = nullptr);

    const QString& spokenName() const { return m_spokenName; }
    // A new name is told to assistive technology at once.
    void setSpokenName(const QString& name);

    // The press of assistive technology: a click, refused as a click is.
    void press();

signals:
    void focusRequested();
    // The card was named anew under the keyboard, then disabled (the game
    // ended with it) before that name could be told through the focus.
    void nameLeftUntold(const QString& name);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void renewForReader();

    QString m_spokenName;
    bool m_renewalQueued = false;
    // The focus left because the card was disabled under it, not for another control.
    bool m_disabledUnderFocus = false;
};

// "Jouer": a button that drops the game list down, expanded while the list is
// open (the button is checked then).
class StartButton : public QPushButton {
    Q_OBJECT
public:
    explicit StartButton(const QString& caption, QWidget* parent = nullptr);

signals:
    // Pressed by assistive technology: the list opens as from the keyboard.
    void openRequested();
};

// A player-mode button, drawn as a push button: a radio button to a screen
// reader, named and described by what the window sets.
class ModeButton : public QPushButton {
    Q_OBJECT
public:
    explicit ModeButton(const QString& caption, QWidget* parent = nullptr);
};

// The bordered label a told control shows its text on. It is no control of
// its own to a screen reader: the control that owns it says what it shows.
class LabelFace : public platform::BorderedLabel {
    Q_OBJECT
public:
    explicit LabelFace(QWidget* parent);
};

// A line of text whose every change a screen reader is told: the text is
// shown on a bordered label the control owns and alone writes, so no text
// can reach the screen without being told (as one written through a QLabel
// pointer would). Colours and font are set on the control; the label takes them.
class ToldLabel : public QWidget {
    Q_OBJECT
public:
    QString text() const;
    void setText(const QString& text);
    void clear() { setText(QString()); }

    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment alignment);
    Qt::TextFormat textFormat() const;
    void setTextFormat(Qt::TextFormat format);

    // What the text is shown on, to read (fitted font, margins): never written.
    const platform::BorderedLabel& face() const { return *m_face; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    explicit ToldLabel(QWidget* parent);
    // After each write, the same text again included; `before` is the text
    // that was shown.
    virtual void written(const QString& before) = 0;
    void resizeEvent(QResizeEvent* event) override;

private:
    LabelFace* m_face;
};

// The chronometer and the attempt counter: named by what they count, their
// figure as value and description, told as each new figure is written.
class CounterLabel : public ToldLabel {
    Q_OBJECT
public:
    explicit CounterLabel(QWidget* parent = nullptr);

protected:
    void written(const QString& before) override;
};

// The message line: a notification whose every new text is told as it
// appears, without moving the focus.
class MessageLine : public ToldLabel {
    Q_OBJECT
public:
    explicit MessageLine(QWidget* parent = nullptr);
    // Writes the text and tells it at once, before what is waiting to be told.
    void tell(const QString& text);

protected:
    void written(const QString& before) override;

private:
    void appear();

    bool m_appearanceQueued = false;
    bool m_tellNow = false;
};

// A frame that groups controls (the board, the player modes): a grouping to
// a screen reader, never a window of its own.
class GroupFrame : public QFrame {
    Q_OBJECT
public:
    explicit GroupFrame(QWidget* parent = nullptr);
};

// A drawing that only shows something the controls already say (the turn
// markers' outlines): nothing a screen reader presents.
class Decoration : public QFrame {
    Q_OBJECT
public:
    explicit Decoration(QWidget* parent = nullptr);
};

// The off-screen box that holds the focus after clicks: not presented either.
class FocusParking : public QWidget {
    Q_OBJECT
public:
    explicit FocusParking(QWidget* parent = nullptr);
};

} // namespace game
