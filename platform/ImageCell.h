#pragma once

#include <QLabel>
#include <QPixmap>
#include <QString>

namespace platform {

// An image control: shows one picture object stretched to its size, keeps a
// text tag, and reports a click. picture() gives back the very object it shows,
// so that picture identity can tell a card's back from its face.
class ImageCell : public QLabel {
    Q_OBJECT
public:
    explicit ImageCell(QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return m_picture; }
    bool showsSameObject(const QPixmap& other) const;

    QString tag;

signals:
    void clicked();
    // The cell shows another picture object (or the same one set again).
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap m_picture;
    bool m_pressed = false;
};

} // namespace platform
