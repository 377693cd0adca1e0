#pragma once

#include <QListWidget>
#include <QString>
#include <cstdint>

namespace platform {

// A list box that keeps its lines in the order of their text (CompareNames:
// French order, letter case ignored), and keeps one 32-bit number per line.
class SortedListBox : public QListWidget {
    Q_OBJECT
public:
    explicit SortedListBox(QWidget* parent = nullptr);

    // Adds a line where the order puts it and returns its index.
    int addLine(const QString& text, std::int32_t data = 0);
    QString lineText(int index) const;
    std::int32_t lineData(int index) const;
    void setLineData(int index, std::int32_t data);
    // First line equal to the text, ignoring case, from the first line on; -1 when none.
    int findExact(const QString& text) const;
    int lineCount() const { return count(); }
    // Index of the line nearest a point of the viewport: the line under it,
    // or the nearest one when the point lies beyond the lines; -1 for an empty list.
    int lineNearest(const QPoint& viewportPoint) const;

protected:
    // A single-selection list never loses its selected line to the user:
    // Ctrl with a click, or with Space, on that line leaves it selected, and
    // so does a click beside the lines.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
};

} // namespace platform
