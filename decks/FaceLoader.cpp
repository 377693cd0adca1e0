#include "decks/FaceLoader.h"

#include "decks/Faces.h"

#include <QMetaObject>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <utility>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace decks {

namespace {

// The decoders keep both cores busy; the window's own thread must still run
// at once when the player clicks, so a decoding thread gives way to it.
void YieldToTheWindow() {
#ifdef Q_OS_LINUX
    thread_local const bool lowered = [] {
        // On Linux a nice value set for a thread's own id holds for that thread alone.
        return setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10) == 0;
    }();
    Q_UNUSED(lowered);
#endif
}

std::atomic<int> g_underWay{0};

// Never destroyed: destroying a pool waits for its threads, and a decode still
// under way must not hold up the end of the program.
QThreadPool& decodingPool() {
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(DecodingThreads(QThread::idealThreadCount()));
        return made;
    }();
    return *pool;
}

} // namespace

// Where a decode delivers its answer: the decoder while it lives, nothing once
// it is gone. The lock keeps the decoder from going while an answer is posted.
struct ThreadFaceDecoder::Mailbox {
    QMutex mutex;
    ThreadFaceDecoder* receiver = nullptr;
};

int DecodesUnderWay() {
    return g_underWay.load();
}

int DecodingThreads(int cores) {
    return std::clamp(cores, 1, kMostDecodingThreads);
}

ThreadFaceDecoder::ThreadFaceDecoder(QObject* parent)
    : ThreadFaceDecoder(
          [](const QString& path, QSize deviceSize, const std::atomic<bool>& stop) {
              return DecodeFaceImage(path, deviceSize, stop);
          },
          parent) {}

ThreadFaceDecoder::ThreadFaceDecoder(DecodeFunction decode, QObject* parent)
    : QObject(parent), m_decode(std::move(decode)), m_mailbox(std::make_shared<Mailbox>()),
      m_stop(std::make_shared<std::atomic<bool>>(false)) {
    m_mailbox->receiver = this;
}

ThreadFaceDecoder::~ThreadFaceDecoder() {
    {
        const QMutexLocker lock(&m_mailbox->mutex);
        m_mailbox->receiver = nullptr;
    }
    m_stop->store(true);
}

void ThreadFaceDecoder::decode(const QString& path, QSize deviceSize,
                               std::function<void(QImage)> done) {
    ++g_underWay;
    decodingPool().start([decode = m_decode, mailbox = m_mailbox, stop = m_stop, path, deviceSize,
                          done = std::move(done)]() mutable {
        YieldToTheWindow();
        QImage image = stop->load() ? QImage() : decode(path, deviceSize, *stop);
        {
            const QMutexLocker lock(&mailbox->mutex);
            // Delivered through the decoder's event queue: when it is gone, so
            // is the answer.
            if (mailbox->receiver)
                QMetaObject::invokeMethod(
                    mailbox->receiver,
                    [done = std::move(done), image = std::move(image)]() mutable {
                        done(std::move(image));
                    },
                    Qt::QueuedConnection);
        }
        --g_underWay;
    });
}

int ThreadFaceDecoder::parallelism() const {
    return decodingPool().maxThreadCount();
}

void ThreadFaceDecoder::stopRunning() {
    // The decodes under way keep the flag they were given; later ones get a new one.
    m_stop->store(true);
    m_stop = std::make_shared<std::atomic<bool>>(false);
}

FaceLoader::FaceLoader(QObject* parent)
    : QObject(parent), m_decoder(std::make_unique<ThreadFaceDecoder>()) {}

FaceLoader::~FaceLoader() {
    *m_alive = false;
    drop();
    // The decoder goes first, so that no answer reaches a half-destroyed loader.
    m_decoder.reset();
}

void FaceLoader::setDecoder(std::unique_ptr<IFaceDecoder> decoder) {
    drop();
    m_decoder = std::move(decoder);
    m_running = 0;
}

void FaceLoader::start(const QStringList& paths, qreal ratio, FaceHandler onFace, int firstFile) {
    drop();
    m_game = std::make_shared<int>(0);
    m_paths = paths;
    m_ratio = ratio;
    m_onFace = std::move(onFace);
    for (int i = 0; i < paths.size(); ++i)
        m_queue.push_back(i);
    m_remaining = static_cast<int>(paths.size());
    prioritise(firstFile);
    feed();
}

void FaceLoader::prioritise(int file) {
    const auto found = std::find(m_queue.begin(), m_queue.end(), file);
    if (found == m_queue.end())
        return;
    m_queue.erase(found);
    m_queue.push_front(file);
}

void FaceLoader::drop() {
    // Their answers still come, and are thrown away.
    if (m_decoder)
        m_decoder->stopRunning();
    m_queue.clear();
    m_game.reset();
    m_onFace = nullptr;
    m_remaining = 0;
}

void FaceLoader::feed() {
    while (!m_queue.empty() && m_running < qMax(1, m_decoder->parallelism())) {
        const int file = m_queue.front();
        m_queue.pop_front();
        ++m_running;
        const std::weak_ptr<int> game = m_game;
        const std::weak_ptr<bool> alive = m_alive;
        m_decoder->decode(m_paths.at(file), cardDeviceSize(m_ratio),
                          [this, alive, game, file](QImage image) {
                              if (alive.expired() || !*alive.lock())
                                  return;
                              --m_running;
                              if (!game.expired()) {
                                  --m_remaining;
                                  // A copy: the handler may start a new game.
                                  const FaceHandler onFace = m_onFace;
                                  if (onFace)
                                      onFace(file, std::move(image));
                              }
                              feed();
                          });
    }
}

} // namespace decks
