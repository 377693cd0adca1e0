#pragma once

#include <QColor>
#include <QLabel>

namespace platform {

// A label with a single border: a thin dark line around it, whatever the
// label's own text and back colours are.
class BorderedLabel : public QLabel {
    Q_OBJECT
public:
    explicit BorderedLabel(const QString& text, QWidget* parent = nullptr);

    static QColor borderColour() { return QColor(64, 64, 64); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
