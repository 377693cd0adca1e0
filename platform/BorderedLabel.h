#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

namespace platform {

// A label with a single border: a thin dark line around it, whatever the
// label's own text and back colours are. Its one line of text is always read
// whole: a text wider than the label is drawn in a font just small enough.
class BorderedLabel : public QLabel {
    Q_OBJECT
public:
    explicit BorderedLabel(const QString& text, QWidget* parent = nullptr);

    static QColor borderColour() { return QColor(64, 64, 64); }

    // The font the text is drawn in: the label's own when the text fits.
    QFont shownFont() const;
    // The font, made smaller as far as needed for the text to fit the width.
    static QFont fittedFont(const QFont& font, const QString& text, int width);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace platform
