#pragma once

#include "document/media/MMX_AudioOutput.h"

#include <QIODevice>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class QAudioSink;
class QObject;
class QThread;

// What the sink pulls: the queued buffers, handed out byte by byte. A buffer is reported played when its last byte
// is taken. Read on the sink's thread, filled from the player's.
class MMX_QtAudioFeed : public QIODevice
{
    Q_OBJECT

public:
    explicit MMX_QtAudioFeed(MMX_AudioOutput::PlayedReport played);

    void Append(std::uint64_t tag, const void* frames, std::size_t frameCount);
    void Clear();
    // Empties the feed and answers what was still to play, oldest first, each with its frames left.
    std::vector<std::pair<std::uint64_t, std::size_t>> TakeRemaining();

    // Always unbuffered: QIODevice's own read-ahead would hold bytes that Clear cannot drop (they would still sound
    // after a quiet) and would report buffers played before the sink has taken them.
    bool open(OpenMode mode) override { return QIODevice::open(mode | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    struct Chunk
    {
        std::uint64_t tag;
        std::vector<char> bytes;
        std::size_t taken = 0;
    };

    // With m_mutex held: keeps the chunk's storage for a later buffer.
    void Recycle(Chunk& chunk);

    MMX_AudioOutput::PlayedReport m_played;
    mutable std::mutex m_mutex;
    std::deque<Chunk> m_chunks;
    std::vector<std::vector<char>> m_spare;
};

// The device output: a QAudioSink in pull mode, living on a thread of its own so that a busy user interface never
// starves it. Without a device, or once the sink fails, the buffers go to the silent output, which still reports
// them played in real time.
class MMX_QtAudioOutput : public MMX_AudioOutput
{
public:
    MMX_QtAudioOutput();
    ~MMX_QtAudioOutput() override;

    void Open(PlayedReport played) override;
    void Queue(std::uint64_t tag, const void* frames, std::size_t frameCount) override;
    void Quiet() override;

    // Whether the buffers go to a device.
    bool HasDevice() const;

    // New players get this output from now on; nothing changes for players that exist.
    static void Install();

private:
    void StartSink();
    void OnSinkFailed();
    void FallBack();
    // With m_mutex held: true when the silent output was made now.
    bool MakeFallback();

    PlayedReport m_played;
    mutable std::mutex m_mutex;
    std::unique_ptr<MMX_AudioOutput> m_fallback;
    std::unique_ptr<QThread> m_thread;
    // Both live on m_thread.
    QObject* m_context = nullptr;
    QAudioSink* m_sink = nullptr;
    MMX_QtAudioFeed* m_feed = nullptr;
};
