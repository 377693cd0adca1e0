#include "game/SwitchAccess.h"

#include "game/EarPlay.h"
#include "game/ScanOutline.h"
#include "game/frmMemory.h"
#include "platform/ShortcutKeys.h"
#include "platform/Tones.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <map>

namespace game {

SwitchAccess::SwitchAccess(frmMemory& window, QObject* parent)
    : QObject(parent), m_window(window), m_scan(new SwitchScan(this)) {
    connect(m_scan, &SwitchScan::offered, this, &SwitchAccess::offered);
    connect(m_scan, &SwitchScan::chosen, this, &SwitchAccess::chosen);
    connect(m_scan, &SwitchScan::rested, this, &SwitchAccess::rested);
    // The game moves on by itself too: a delay ends, the computer plays.
    for (platform::Timer* timer : {window.tmrCache, window.computer().tmrRobot}) {
        connect(timer, &platform::Timer::tick, this,
                [this] { QTimer::singleShot(0, this, &SwitchAccess::followGame); });
    }
    // Boxes opened over the window, and closed: Qt tells the window.
    window.installEventFilter(this);
    // Made with the window and gone with it: the computer may outlive it.
    window.computer().setHold(
        [self = QPointer<SwitchAccess>(this)] { return self && self->isChoosing(); });
}

bool SwitchAccess::isChoosing() const {
    if (!m_on)
        return false;
    return (m_level == Level::Cards && m_scan->isScanning()) ||
           (m_level == Level::Box && m_scan->count() > 0);
}

void SwitchAccess::noteChoosing() {
    const bool now = isChoosing();
    const bool ended = m_wasChoosing && !now;
    m_wasChoosing = now;
    if (ended)
        m_window.computer().holdEnded();
}

bool SwitchAccess::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window) {
        if (event->type() == QEvent::WindowBlocked)
            refresh();
        else if (event->type() == QEvent::WindowUnblocked)
            // A box closing may open the next one at once: the names are
            // asked one after the other.
            QTimer::singleShot(0, this, &SwitchAccess::boxMayHaveClosed);
        return false;
    }
    if (event->type() != QEvent::KeyPress || !m_box)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_box)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // As in the window: shortcuts keep working, and other keys type.
    if (platform::IsShortcutModified(key))
        return false;
    return keyPressed(key->key(), key->isAutoRepeat());
}

void SwitchAccess::boxMayHaveClosed() {
    // A choice of the window that opened the box scans the window again
    // itself once it is over.
    if (m_on && m_level == Level::Box && m_windowChoices == 0)
        refresh();
}

std::vector<SwitchAccess::Answer> SwitchAccess::answersOf(QWidget* box) {
    auto* input = qobject_cast<QInputDialog*>(box);
    if (!input && !qobject_cast<QMessageBox*>(box))
        return {};
    auto* buttonBox = box->findChild<QDialogButtonBox*>();
    if (!buttonBox)
        return {};
    std::vector<QAbstractButton*> buttons;
    for (QAbstractButton* button : buttonBox->buttons()) {
        if (button->isVisibleTo(box) && button->isEnabled())
            buttons.push_back(button);
    }
    // In the order they are seen, the answer that goes on first.
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](QAbstractButton* a, QAbstractButton* b) { return a->x() < b->x(); });
    const auto goesOn = [buttonBox](QAbstractButton* button) {
        const auto role = buttonBox->buttonRole(button);
        return role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::YesRole;
    };
    std::vector<Answer> answers;
    for (QAbstractButton* button : buttons) {
        if (goesOn(button))
            answers.push_back({button, -1});
    }
    // A name box's list: each choice is an answer of its own.
    if (input && input->findChild<QComboBox*>()) {
        for (int choice = 0; choice < input->comboBoxItems().size(); ++choice)
            answers.push_back({nullptr, choice});
    }
    for (QAbstractButton* button : buttons) {
        if (!goesOn(button))
            answers.push_back({button, -1});
    }
    return answers;
}

void SwitchAccess::boxOpened(QWidget* box) {
    if (box == m_box && m_level == Level::Box && m_scan->count() > 0)
        return;
    leaveBox();
    m_outline->surround({});
    // Only the game's own questions: a box of another window is a person's.
    std::vector<Answer> answers;
    if (box->parentWidget() && box->parentWidget()->window() == &m_window)
        answers = answersOf(box);
    if (answers.empty()) {
        // Nothing offered until it closes; the window's scan then starts again.
        m_level = Level::Box;
        m_scan->stop();
        return;
    }
    m_box = box;
    m_answers = std::move(answers);
    if (auto* input = qobject_cast<QInputDialog*>(box))
        m_proposed = input->textValue();
    m_boxOutline = new ScanOutline(box);
    // The switches are pressed on the box now, whatever has its keyboard.
    qApp->installEventFilter(this);
    m_watchingKeys = true;
    m_level = Level::Box;
    m_scan->begin(int(m_answers.size()));
}

void SwitchAccess::leaveBox() {
    if (m_watchingKeys) {
        qApp->removeEventFilter(this);
        m_watchingKeys = false;
    }
    delete m_boxOutline.data();
    m_box = nullptr;
    m_answers.clear();
    m_proposed.clear();
    if (m_level == Level::Box) {
        m_level = Level::Controls;
        m_scan->stop();
    }
}

QAbstractButton* SwitchAccess::acceptButton() const {
    return !m_answers.empty() ? m_answers.front().button : nullptr;
}

QString SwitchAccess::offeredAnswer() const {
    const int at = m_scan->current();
    if (m_level != Level::Box || at < 0 || at >= int(m_answers.size()))
        return {};
    const Answer& answer = m_answers[std::size_t(at)];
    if (answer.button)
        return answer.button->text().remove(QLatin1Char('&'));
    auto* input = qobject_cast<QInputDialog*>(m_box.data());
    return input ? input->comboBoxItems().value(answer.choice) : QString();
}

void SwitchAccess::offeredInBox(int index) {
    auto* input = qobject_cast<QInputDialog*>(m_box.data());
    const Answer& answer = m_answers[std::size_t(index)];
    QWidget* target = answer.button;
    EarFacts facts;
    facts.text = offeredAnswer();
    if (answer.button) {
        // The name proposed is the one a button gives, whatever was offered before.
        if (input && !input->comboBoxItems().isEmpty())
            input->setTextValue(m_proposed);
        if (input && answer.button == acceptButton() && !m_proposed.isEmpty())
            facts.text += QStringLiteral(", ") + m_proposed;
    } else {
        input->setTextValue(facts.text);
        target = input->findChild<QComboBox*>();
    }
    if (!target)
        return;
    target->setFocus(Qt::OtherFocusReason);
    m_boxOutline->surround(QRect(target->mapTo(m_box, QPoint()), target->size()));
    m_window.earPlay()->say(EarStep::Control, facts);
}

void SwitchAccess::chosenInBox(int index) {
    auto* input = qobject_cast<QInputDialog*>(m_box.data());
    const Answer answer = m_answers[std::size_t(index)];
    if (answer.button) {
        if (input && !input->comboBoxItems().isEmpty())
            input->setTextValue(m_proposed);
        answer.button->click();
        return;
    }
    // A choice of the list goes on as the box's own button would.
    input->setTextValue(input->comboBoxItems().value(answer.choice));
    if (QAbstractButton* accept = acceptButton())
        accept->click();
    else
        input->accept();
}

void SwitchAccess::followGame() {
    if (!m_on)
        return;
    const bool computer = m_window.isDealing() || m_window.computer().isToPlay();
    // A scan in progress goes on; one stopped for the computer, or on a
    // level the game has left, starts again.
    if (computer ? m_scan->count() > 0 : (m_scan->count() == 0 || !sameLevel(levelNow())))
        refresh();
}

bool SwitchAccess::sameLevel(Level now) const {
    return now == m_level || (now == Level::Rows && m_level == Level::Cards);
}

void SwitchAccess::setOn(bool on) {
    m_on = on;
    if (!on) {
        leaveBox();
        m_scan->stop();
        if (m_outline)
            m_outline->surround({});
        noteChoosing();
        return;
    }
    // Made the first time only: a game without switches never draws it.
    if (!m_outline)
        m_outline = new ScanOutline(&m_window);
    refresh();
}

void SwitchAccess::setSettings(const ScanSettings& settings) {
    m_scan->setSettings(settings);
}

bool SwitchAccess::keyPressed(int key, bool autoRepeat) {
    if (!m_on)
        return false;
    // A scan that stopped (the computer played, a box was up) starts again
    // where the game is now; the press itself wakes it.
    if (!m_scan->isScanning() && !m_scan->isResting() &&
        (sameSwitchKey(key, settings().firstKey) ||
         (settings().twoSwitches && sameSwitchKey(key, settings().secondKey)))) {
        if (!autoRepeat)
            refresh();
        return true;
    }
    return m_scan->press(key, autoRepeat);
}

SwitchAccess::Level SwitchAccess::levelNow() const {
    if (m_window.lstDossiers->isVisible())
        return Level::GameList;
    if (m_window.game().isBoardInPlay() && m_window.fraJeu->isVisible())
        return Level::Rows;
    return Level::Controls;
}

void SwitchAccess::refresh() {
    if (!m_on)
        return;
    if (QWidget* box = QApplication::activeModalWidget()) {
        boxOpened(box);
        noteChoosing();
        return;
    }
    leaveBox();
    // The computer plays its own turn; the child's scan waits for it.
    if (m_window.isDealing() || m_window.computer().isToPlay()) {
        m_scan->stop();
        m_outline->surround({});
        noteChoosing();
        return;
    }
    beginLevel(levelNow());
}

std::vector<QWidget*> SwitchAccess::controls() const {
    std::vector<QWidget*> list;
    for (QWidget* control :
         {static_cast<QWidget*>(m_window.chkStart), static_cast<QWidget*>(m_window.optJoueur[0]),
          static_cast<QWidget*>(m_window.optJoueur[1])}) {
        if (control->isEnabled() && control->isVisibleTo(&m_window))
            list.push_back(control);
    }
    return list;
}

bool SwitchAccess::isCardToTurn(int cell) const {
    const auto* card = m_window.imgCase[std::size_t(cell)];
    if (!card->isVisibleTo(m_window.fraJeu) || !card->isEnabled())
        return false;
    return m_window.game().isToTurn(cell);
}

std::vector<SwitchAccess::Row> SwitchAccess::rows() const {
    // The board's rows as it lays them out, and in each the cards still to
    // turn; cells go along a row in reading order.
    std::map<int, std::vector<int>> byRow;
    for (int cell = 0; cell < int(m_window.imgCase.size()); ++cell) {
        if (isCardToTurn(cell))
            byRow[m_window.cellPlace(cell).row].push_back(cell);
    }
    std::vector<Row> list;
    for (auto& [row, cells] : byRow)
        list.push_back({row, cells});
    return list;
}

void SwitchAccess::beginLevel(Level level) {
    m_level = level;
    switch (level) {
    case Level::Controls:
        m_controls = controls();
        m_scan->begin(int(m_controls.size()));
        break;
    case Level::GameList:
        m_scan->begin(m_window.lstDossiers->lineCount());
        break;
    case Level::Rows:
        m_rows = rows();
        // A board with a single row left goes straight to its cards.
        if (m_rows.size() == 1) {
            m_level = Level::Cards;
            m_row = 0;
            m_rowCells = m_rows[0].cells;
            m_scan->begin(int(m_rowCells.size()));
        } else {
            m_scan->begin(int(m_rows.size()));
        }
        break;
    case Level::Cards:
        m_rowCells = m_row >= 0 && m_row < int(m_rows.size()) ? m_rows[std::size_t(m_row)].cells
                                                              : std::vector<int>{};
        m_scan->begin(int(m_rowCells.size()));
        break;
    case Level::Box:
        // A box's answers are begun when it opens, not as a level of the window.
        m_scan->stop();
        break;
    }
    if (!m_scan->isScanning())
        m_outline->surround({});
    noteChoosing();
}

int SwitchAccess::offeredCell() const {
    const int at = m_scan->current();
    return m_level == Level::Cards && at >= 0 && at < int(m_rowCells.size())
               ? m_rowCells[std::size_t(at)]
               : -1;
}

std::vector<int> SwitchAccess::offeredCells() const {
    const int at = m_scan->current();
    if (m_level == Level::Rows && at >= 0 && at < int(m_rows.size()))
        return m_rows[std::size_t(at)].cells;
    if (const int cell = offeredCell(); cell >= 0)
        return {cell};
    return {};
}

QRect SwitchAccess::inWindow(const QWidget* widget, const QRect& rect) const {
    return QRect(widget->mapTo(&m_window, rect.topLeft()), rect.size());
}

void SwitchAccess::offered(int index) {
    EarPlay* ear = m_window.earPlay();
    switch (m_level) {
    case Level::Controls: {
        QWidget* control = m_controls[std::size_t(index)];
        m_outline->surround(inWindow(control, control->rect()));
        // The focus follows, so that a screen reader says the control too.
        control->setFocus(Qt::OtherFocusReason);
        EarFacts facts;
        facts.text = control->accessibleName().isEmpty()
                         ? static_cast<QAbstractButton*>(control)->text()
                         : control->accessibleName();
        if (control == m_window.chkStart)
            facts.text = m_window.chkStart->text();
        ear->say(EarStep::Control, facts);
        break;
    }
    case Level::GameList: {
        auto* list = m_window.lstDossiers;
        // The current line is said as it changes (the game list's own voice).
        list->setCurrentRow(index);
        list->scrollToItem(list->item(index));
        m_outline->surround(inWindow(list->viewport(), list->visualItemRect(list->item(index))));
        break;
    }
    case Level::Rows: {
        const Row& row = m_rows[std::size_t(index)];
        QRect area;
        for (int cell : row.cells)
            area |= m_window.imgCase[std::size_t(cell)]->geometry();
        m_outline->surround(inWindow(m_window.fraJeu, area));
        const frmMemory::CellPlace place = m_window.cellPlace(row.cells.front());
        ear->play(platform::cellTone(place.row, place.columns / 2, place.columns));
        EarFacts facts;
        facts.text = QStringLiteral("ligne %1").arg(place.row + 1);
        ear->say(EarStep::Control, facts);
        break;
    }
    case Level::Cards: {
        const int cell = m_rowCells[std::size_t(index)];
        const QWidget* card = m_window.imgCase[std::size_t(cell)];
        m_outline->surround(inWindow(m_window.fraJeu, card->geometry()));
        // As the arrows reach it: its sound and its place.
        m_window.focusCard(cell);
        break;
    }
    case Level::Box:
        offeredInBox(index);
        break;
    }
}

void SwitchAccess::chosen(int index) {
    if (m_level == Level::Box) {
        // Its closing brings the scan back to the window.
        chosenInBox(index);
        return;
    }
    if (m_level == Level::Rows) {
        m_row = index;
        beginLevel(Level::Cards);
        return;
    }
    ++m_windowChoices;
    switch (m_level) {
    case Level::Controls: {
        QWidget* control = m_controls[std::size_t(index)];
        if (control == m_window.chkStart) {
            m_window.openGameListFromKeyboard();
        } else {
            static_cast<QAbstractButton*>(control)->click();
        }
        break;
    }
    case Level::GameList:
        m_window.lstDossiers->setCurrentRow(index);
        // The same start sequence as the left button released on the line.
        m_window.lstDossiers_MouseUp(Qt::LeftButton);
        break;
    case Level::Cards:
        m_window.pressCard(m_rowCells[std::size_t(index)]);
        break;
    case Level::Rows:
    case Level::Box:
        break;
    }
    --m_windowChoices;
    if (m_on)
        refresh();
}

void SwitchAccess::rested() {
    // A row left without a choice: back to the rows, which rest in their turn.
    if (m_level == Level::Cards && m_rows.size() > 1) {
        beginLevel(Level::Rows);
        return;
    }
    if (m_level == Level::Box && m_boxOutline)
        m_boxOutline->surround({});
    m_outline->surround({});
    noteChoosing();
}

} // namespace game
