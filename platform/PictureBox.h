#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace platform {

// A picture box: a font (the widget's own), a text colour, and a picture it
// shows and keeps. Drawing on it leaves a new picture object each time, so a
// picture taken from it earlier never changes.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    const QPixmap& picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);

    // The text last drawn on the picture, for those who cannot see it.
    const QString& shownText() const { return m_shownText; }
    void setShownText(const QString& text);

    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor& colour) { m_foreColor = colour; }

signals:
    void shownTextChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    QString m_shownText;
    QColor m_foreColor = Qt::black;
};

} // namespace platform
