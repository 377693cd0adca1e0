#pragma once

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>

// The faces of a folder deal, decoded off the GUI thread while the game is
// already in play.
namespace decks {

// Decodes one picture in the background.
class IFaceDecoder {
public:
    virtual ~IFaceDecoder() = default;
    // Starts decoding the picture of path at about deviceSize. done runs later
    // on the GUI thread with the decoded image (null when the file cannot be
    // decoded); never inside decode() itself.
    virtual void decode(const QString& path, QSize deviceSize,
                        std::function<void(QImage)> done) = 0;
    // How many decodes are worth running at once.
    virtual int parallelism() const = 0;
    // The decodes under way give up as soon as they can: each still answers,
    // with a null image when it stopped.
    virtual void stopRunning() {}
};

// How the real decoder decodes one picture: it may give up, with a null
// image, once stop is set.
using DecodeFunction =
    std::function<QImage(const QString& path, QSize deviceSize, const std::atomic<bool>& stop)>;

// Decodes run side by side on at most this many threads. A decode may take
// up to the program's picture memory limit (a BMP is read whole before it is
// scaled), so a folder of huge pictures takes at most this many times that
// limit, 2 x 128 MB, however many cores the machine has.
constexpr int kMostDecodingThreads = 2;

// The decoding threads for a machine of that many cores: one per core, at
// least one, at most kMostDecodingThreads.
int DecodingThreads(int cores);

// The real decoder: decodes run on the program's DecodingThreads() decoding
// threads, shared by every decoder. Destroying it waits for nothing: every
// answer not yet delivered is dropped, and the decodes under way are told to
// stop. A picture that claims to be huge can take seconds to decode between
// two reads of its file; it goes on by itself, holding nothing of the
// decoder, and the program ends without waiting for it (DecodesUnderWay()).
class ThreadFaceDecoder final : public QObject, public IFaceDecoder {
    Q_OBJECT
public:
    // Decodes with DecodeFaceImage.
    explicit ThreadFaceDecoder(QObject* parent = nullptr);
    explicit ThreadFaceDecoder(DecodeFunction decode, QObject* parent = nullptr);
    ~ThreadFaceDecoder() override;
    void decode(const QString& path, QSize deviceSize, std::function<void(QImage)> done) override;
    int parallelism() const override;
    void stopRunning() override;

private:
    struct Mailbox;
    DecodeFunction m_decode;
    std::shared_ptr<Mailbox> m_mailbox;
    std::shared_ptr<std::atomic<bool>> m_stop;
};

// Decodes handed to the decoding threads and not finished yet, of every
// decoder, those of decoders already gone included.
int DecodesUnderWay();

// Keeps the decoder busy with the faces of one game at a time. Only as many
// decodes as the decoder runs at once are handed to it; the rest wait here in
// order, so a card the player turns goes to the front of the queue. Every
// answer carries the game it was asked for: once a new game starts or the
// work is dropped, a late answer is thrown away.
class FaceLoader final : public QObject {
    Q_OBJECT
public:
    // Called on the GUI thread with the index of a file in the game's list and
    // its decoded image (null when the file cannot be decoded).
    using FaceHandler = std::function<void(int file, QImage image)>;

    explicit FaceLoader(QObject* parent = nullptr);
    ~FaceLoader() override;

    // Replaces the decoder (tests script one); drops the work in hand.
    void setDecoder(std::unique_ptr<IFaceDecoder> decoder);
    IFaceDecoder& decoder() { return *m_decoder; }

    // A new game: every file of paths is to be decoded at the card's size times
    // ratio, in order but for firstFile, when given, which goes first; the work
    // of the game before is dropped.
    void start(const QStringList& paths, qreal ratio, FaceHandler onFace, int firstFile = -1);
    // The file goes to the front of the queue; nothing when it is decoded or
    // being decoded.
    void prioritise(int file);
    // Drops the work still to do and the answers still to come.
    void drop();

    // Files of the game not yet delivered (queued or being decoded).
    int remaining() const { return m_remaining; }
    // Decodes handed to the decoder and not answered yet, of any game.
    int running() const { return m_running; }

private:
    void feed();

    std::unique_ptr<IFaceDecoder> m_decoder;
    QStringList m_paths;
    qreal m_ratio = 1;
    FaceHandler m_onFace;
    std::deque<int> m_queue;
    std::shared_ptr<int> m_game; // one per game; answers hold it weakly
    int m_remaining = 0;
    int m_running = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace decks
