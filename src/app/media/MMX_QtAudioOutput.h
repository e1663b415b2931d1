#pragma once

#include "document/media/MMX_AudioOutput.h"

#include <QIODevice>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QAudioSink;
class QObject;
class QThread;

// What the sink pulls: the queued buffers, handed out byte by byte. A buffer is reported played once the device has
// played its last byte (once that byte is taken, for a feed that is not told how far the device has played). While
// a handed-out buffer waits for its report, an empty feed hands out silence, so that the device keeps running and
// starts playing a short sound at once instead of waiting to fill its buffer. Read on the sink's thread, filled
// from the player's.
class MMX_QtAudioFeed : public QIODevice
{
    Q_OBJECT

public:
    // The bytes the device has played since its start.
    using PlayedBytes = std::function<qint64()>;

    explicit MMX_QtAudioFeed(MMX_AudioOutput::PlayedReport played, PlayedBytes playedBytes = PlayedBytes());

    // Tells the sink that there is something to take, also when it had gone idle.
    void Append(std::uint64_t tag, const void* frames, std::size_t frameCount);
    void Clear();
    // Empties the feed and answers what was still to play, oldest first, each with its frames left.
    std::vector<std::pair<std::uint64_t, std::size_t>> TakeRemaining();
    // Nothing is handed out until the device starts again (Restarted): what it holds is about to be dropped.
    void Hold();
    // The device starts from nothing: its played bytes count from 0 again.
    void Restarted();
    // Reports the buffers the device has played by now.
    void ReportPlayed();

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
    // A buffer handed out whole, waiting until the device has played up to its end.
    struct Handed
    {
        std::uint64_t tag;
        qint64 end;
    };

    // With m_mutex held: keeps the chunk's storage for a later buffer.
    void Recycle(Chunk& chunk);
    // With m_mutex held: takes the buffers played by then off the list.
    std::vector<std::uint64_t> TakePlayed(qint64 playedBytes);

    MMX_AudioOutput::PlayedReport m_played;
    PlayedBytes m_playedBytes;
    mutable std::mutex m_mutex;
    std::deque<Chunk> m_chunks;
    std::deque<Handed> m_handed;
    // The bytes handed out since the device started, silence included.
    qint64 m_handedBytes = 0;
    bool m_holding = false;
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
    // Called on the user interface thread the first time in a run that sound plays silently for want of a device.
    static void SetNoDeviceNotice(std::function<void()> notice);

private:
    void StartSink();
    // On m_thread: the sink starts pulling from the feed.
    void StartFeeding();
    void OnSinkFailed();
    void FallBack();
    static void TellNoDevice();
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
