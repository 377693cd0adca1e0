#pragma once

#include "decks/FaceLoader.h"
#include "decks/Faces.h"

#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

// A face decoder that finishes only when the test says: each decode is held
// until finish() decodes that file and answers, on the test's own thread.
namespace fakes {

class ScriptedDecoder final : public decks::IFaceDecoder {
public:
    struct Request {
        QString path;
        QSize deviceSize;
        std::function<void(QImage)> done;
    };

    void decode(const QString& path, QSize deviceSize, std::function<void(QImage)> done) override {
        started.append(QFileInfo(path).fileName());
        held.append({path, deviceSize, std::move(done)});
    }
    int parallelism() const override { return parallel; }

    // The file names of the decodes held now, oldest first.
    QStringList heldFiles() const {
        QStringList files;
        for (const Request& request : held)
            files.append(QFileInfo(request.path).fileName());
        return files;
    }

    // Decodes the held file of that name and answers; false when none is held.
    bool finish(const QString& fileName) {
        for (qsizetype i = 0; i < held.size(); ++i) {
            if (QFileInfo(held[i].path).fileName() != fileName)
                continue;
            const Request request = held.takeAt(i);
            request.done(decks::DecodeFaceImage(request.path, request.deviceSize));
            return true;
        }
        return false;
    }

    // Finishes the oldest held decode; false when none is held.
    bool finishNext() { return !held.isEmpty() && finish(QFileInfo(held.first().path).fileName()); }

    // Finishes everything, the decodes started meanwhile included.
    void finishAll() {
        while (finishNext()) {
        }
    }

    int parallel = 2;
    QStringList started; // every decode started, in order
    QList<Request> held;
};

} // namespace fakes
