#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace game {

// The black curtain: black pieces laid over the controls a sighted player
// reads (the board, the counters, the message line, the scores), so that a
// sighted child plays by ear as a blind one does. The game goes on below:
// clicks pass through the pieces, and screen readers never meet them.
class Curtain : public QObject {
    Q_OBJECT
public:
    // The pieces lie over covered, under the widget kept above them (the
    // game list, which opens over the board).
    Curtain(QList<QWidget*> covered, QWidget* keptAbove, QObject* parent = nullptr);

    void setDrawn(bool drawn);
    bool isDrawn() const { return m_drawn; }
    // The black piece over each covered control, once the curtain was first drawn.
    const QList<QPointer<QWidget>>& pieces() const { return m_pieces; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placePieces();

    QList<QWidget*> m_covered;
    QPointer<QWidget> m_keptAbove;
    QList<QPointer<QWidget>> m_pieces;
    bool m_drawn = false;
};

} // namespace game
