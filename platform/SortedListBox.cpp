/*
 * Keeps a single-selection list sorted by CompareNames through its own item class, and stores one
 * integer per line in the Qt::UserRole data. Lines are reached by their current row, and an
 * insertion shifts the rows after it, so a row index holds only until the next addLine.
 */
#include "platform/SortedListBox.h"

#include "platform/NameOrder.h"

namespace platform {

namespace {

class NameOrderedItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    // The view's sorting calls this on each pair it compares, so only lines made as
    // NameOrderedItem follow the name order.
    bool operator<(const QListWidgetItem& other) const override {
        return CompareNames(text(), other.text()) < 0;
    }
};

} // namespace

SortedListBox::SortedListBox(QWidget* parent) : QListWidget(parent) {
    setSortingEnabled(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

int SortedListBox::addLine(const QString& text, std::int32_t data) {
    auto* item = new NameOrderedItem(text);
    item->setData(Qt::UserRole, data);
    addItem(item);
    // With sorting on, addItem has already moved the line into place, so row() gives its sorted
    // index, not the last one.
    return row(item);
}

QString SortedListBox::lineText(int index) const {
    const QListWidgetItem* line = item(index);
    return line ? line->text() : QString();
}

std::int32_t SortedListBox::lineData(int index) const {
    const QListWidgetItem* line = item(index);
    // A missing line reads as 0, the same as a line that stores 0.
    return line ? line->data(Qt::UserRole).toInt() : 0;
}

void SortedListBox::setLineData(int index, std::int32_t data) {
    if (QListWidgetItem* line = item(index))
        line->setData(Qt::UserRole, data);
}

// Compares case-insensitively, not with CompareNames, so two texts the order treats as equal may
// still differ here.
int SortedListBox::findExact(const QString& text) const {
    for (int i = 0; i < count(); ++i) {
        if (item(i)->text().compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QItemSelectionModel::SelectionFlags SortedListBox::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const {
    // Any deselection, or a press on no index, becomes NoUpdate, so the current line stays
    // selected.
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    // A press beside the lines would clear the selection as well.
    if (selectionMode() == QAbstractItemView::SingleSelection &&
        (command.testFlag(QItemSelectionModel::Deselect) || !index.isValid()))
        return QItemSelectionModel::NoUpdate;
    return command;
}

int SortedListBox::lineNearest(const QPoint& viewportPoint) const {
    if (count() == 0)
        return -1;
    if (QListWidgetItem* under = itemAt(viewportPoint))
        return row(under);
    // Between or beyond the lines: the nearest by vertical distance.
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < count(); ++i) {
        const QRect box = visualItemRect(item(i));
        // Zero when the point is level with the line but outside it sideways. With lines spanning
        // y 0–19 and 20–39, a point at y 50 is 31 and 11 away, so the second line is chosen; the
        // strict comparison below keeps the first of equal distances.
        const int distance = viewportPoint.y() < box.top()      ? box.top() - viewportPoint.y()
                             : viewportPoint.y() > box.bottom() ? viewportPoint.y() - box.bottom()
                                                                : 0;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

} // namespace platform
