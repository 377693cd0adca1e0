#pragma once

#include "decks/FaceLoader.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QList>
#include <QStringList>
#include <utility>

namespace fixture {

// Every file decoded at the card's size times ratio the way a folder deal has
// its faces decoded: by the background decoder, side by side. Lets events run
// until the last answer has arrived; a file that cannot be decoded gives a
// null image.
inline QList<QImage> DecodeInBackground(const QStringList& paths, qreal ratio = 1) {
    QList<QImage> images(paths.size());
    decks::FaceLoader loader;
    loader.start(paths, ratio,
                 [&images](int file, QImage image) { images[file] = std::move(image); });
    // Each answer is an event of this thread.
    while (loader.remaining() > 0 || loader.running() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return images;
}

} // namespace fixture
