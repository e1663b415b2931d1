#include "app/media/MMX_QtAudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

MMX_QtAudioFeed::MMX_QtAudioFeed(MMX_AudioOutput::PlayedReport played, PlayedBytes playedBytes)
    : m_played(std::move(played)), m_playedBytes(std::move(playedBytes))
{
}

void MMX_QtAudioFeed::Append(std::uint64_t tag, const void* frames, std::size_t frameCount)
{
    // A played buffer's storage takes the next one, so that the player's thread allocates nothing while it streams;
    // the copy is made outside the lock, which the sink's reads need.
    std::vector<char> storage;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_spare.empty()) {
            storage = std::move(m_spare.back());
            m_spare.pop_back();
        }
    }
    const auto* bytes = static_cast<const char*>(frames);
    storage.assign(bytes, bytes + frameCount * MMX_AudioOutput::s_bytesPerFrame);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_chunks.push_back(Chunk{tag, std::move(storage)});
    }
    // A sink that found the feed empty waits for this before it reads again.
    emit readyRead();
}

void MMX_QtAudioFeed::Recycle(Chunk& chunk)
{
    // The player keeps at most two buffers queued; a few spares cover a buffer in flight beside them.
    constexpr std::size_t kMostSpares = 4;
    if (m_spare.size() < kMostSpares)
        m_spare.push_back(std::move(chunk.bytes));
}

void MMX_QtAudioFeed::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Chunk& chunk : m_chunks)
        Recycle(chunk);
    m_chunks.clear();
    m_handed.clear();
}

void MMX_QtAudioFeed::Hold()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holding = true;
}

void MMX_QtAudioFeed::Restarted()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_holding = false;
    m_handedBytes = 0;
    m_handed.clear();
}

std::vector<std::pair<std::uint64_t, std::size_t>> MMX_QtAudioFeed::TakeRemaining()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::pair<std::uint64_t, std::size_t>> remaining;
    for (const Handed& handed : m_handed)
        remaining.emplace_back(handed.tag, 0);
    for (const Chunk& chunk : m_chunks)
        remaining.emplace_back(chunk.tag, (chunk.bytes.size() - chunk.taken) / MMX_AudioOutput::s_bytesPerFrame);
    m_handed.clear();
    m_chunks.clear();
    return remaining;
}

qint64 MMX_QtAudioFeed::bytesAvailable() const
{
    qint64 queued = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const Chunk& chunk : m_chunks)
            queued += static_cast<qint64>(chunk.bytes.size() - chunk.taken);
    }
    return queued + QIODevice::bytesAvailable();
}

std::vector<std::uint64_t> MMX_QtAudioFeed::TakePlayed(qint64 playedBytes)
{
    std::vector<std::uint64_t> played;
    while (!m_handed.empty() && m_handed.front().end <= playedBytes) {
        played.push_back(m_handed.front().tag);
        m_handed.pop_front();
    }
    return played;
}

void MMX_QtAudioFeed::ReportPlayed()
{
    if (!m_playedBytes)
        return;
    const qint64 playedBytes = m_playedBytes();
    std::vector<std::uint64_t> played;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        played = TakePlayed(playedBytes);
    }
    // The player takes its own lock in the report.
    for (std::uint64_t tag : played)
        m_played(tag);
}

qint64 MMX_QtAudioFeed::readData(char* data, qint64 maxSize)
{
    ReportPlayed();
    std::vector<std::uint64_t> played;
    qint64 written = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_holding)
            return 0;
        while (written < maxSize && !m_chunks.empty()) {
            Chunk& chunk = m_chunks.front();
            const std::size_t count =
                std::min(chunk.bytes.size() - chunk.taken, static_cast<std::size_t>(maxSize - written));
            std::memcpy(data + written, chunk.bytes.data() + chunk.taken, count);
            chunk.taken += count;
            written += static_cast<qint64>(count);
            if (chunk.taken == chunk.bytes.size()) {
                m_handed.push_back({chunk.tag, m_handedBytes + written});
                Recycle(chunk);
                m_chunks.pop_front();
            }
        }
        if (m_playedBytes && written < maxSize && !m_handed.empty()) {
            // Silence while the device plays the rest, keeping it from stopping on an empty feed.
            const qint64 frame = MMX_AudioOutput::s_bytesPerFrame;
            const qint64 padding = (maxSize - written) / frame * frame;
            std::memset(data + written, 0, static_cast<std::size_t>(padding));
            written += padding;
        }
        m_handedBytes += written;
        if (!m_playedBytes)
            played = TakePlayed(m_handedBytes);
    }
    for (std::uint64_t tag : played)
        m_played(tag);
    return written;
}

qint64 MMX_QtAudioFeed::writeData(const char*, qint64)
{
    return -1;
}

MMX_QtAudioOutput::MMX_QtAudioOutput() = default;

MMX_QtAudioOutput::~MMX_QtAudioOutput()
{
    if (m_thread) {
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                if (m_sink)
                    m_sink->stop();
                delete m_sink;
                delete m_feed;
            },
            Qt::BlockingQueuedConnection);
        m_thread->quit();
        m_thread->wait();
        delete m_context;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fallback.reset();
}

namespace MMX_QtAudioOutputParts {

std::function<void()>& NoDeviceNotice()
{
    static std::function<void()> notice;
    return notice;
}

std::atomic<bool> s_noDeviceTold{false};

} // namespace MMX_QtAudioOutputParts

void MMX_QtAudioOutput::SetNoDeviceNotice(std::function<void()> notice)
{
    MMX_QtAudioOutputParts::NoDeviceNotice() = std::move(notice);
    MMX_QtAudioOutputParts::s_noDeviceTold = false;
}

void MMX_QtAudioOutput::TellNoDevice()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || MMX_QtAudioOutputParts::s_noDeviceTold.exchange(true))
        return;
    QMetaObject::invokeMethod(
        application,
        [] {
            if (const std::function<void()>& notice = MMX_QtAudioOutputParts::NoDeviceNotice())
                notice();
        },
        Qt::QueuedConnection);
}

void MMX_QtAudioOutput::Open(PlayedReport played)
{
    m_played = std::move(played);
    if (!QCoreApplication::instance() || QMediaDevices::audioOutputs().isEmpty()) {
        TellNoDevice();
        FallBack();
        return;
    }
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("sound output"));
    m_thread->start();
    m_context = new QObject;
    m_context->moveToThread(m_thread.get());
    QMetaObject::invokeMethod(
        m_context, [this] { StartSink(); }, Qt::BlockingQueuedConnection);
}

void MMX_QtAudioOutput::StartSink()
{
    QAudioFormat format;
    format.setSampleRate(static_cast<int>(s_rate));
    format.setChannelCount(s_channels);
    format.setSampleFormat(QAudioFormat::Int16);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(format)) {
        TellNoDevice();
        FallBack();
        return;
    }
    // The feed runs on this thread, as the sink does, so it may ask the sink how far it has played.
    m_feed = new MMX_QtAudioFeed(m_played, [this]() -> qint64 {
        const qint64 frames = m_sink ? m_sink->processedUSecs() * qint64(s_rate) / 1000000 : 0;
        return frames * s_bytesPerFrame;
    });
    m_feed->open(QIODevice::ReadOnly);
    m_sink = new QAudioSink(device, format);
    QObject::connect(m_sink, &QAudioSink::stateChanged, m_context, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && m_sink->error() != QAudio::NoError &&
            m_sink->error() != QAudio::UnderrunError)
            OnSinkFailed();
    });
    StartFeeding();
    if (m_sink->error() != QAudio::NoError && m_sink->error() != QAudio::UnderrunError)
        OnSinkFailed();
}

void MMX_QtAudioOutput::StartFeeding()
{
    // A short device buffer: a sound starts soon after it is queued and a quiet cuts it off at once. It is asked for
    // at every start: a sink started again asks the sound server for the buffer it was given the time before, which
    // the server cuts down at every start, until after a few quiets the buffer holds less than the sink writes at a
    // time and the sink never writes to it again, silent for good.
    constexpr qint64 kBufferMilliseconds = 100;
    m_sink->setBufferSize(static_cast<qsizetype>(kBufferMilliseconds * qint64(s_rate) / 1000 * s_bytesPerFrame));
    m_sink->start(m_feed);
}

void MMX_QtAudioOutput::FallBack()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    MakeFallback();
}

bool MMX_QtAudioOutput::MakeFallback()
{
    if (m_fallback)
        return false;
    m_fallback = std::make_unique<MMX_NullAudioOutput>();
    m_fallback->Open(m_played);
    return true;
}

void MMX_QtAudioOutput::OnSinkFailed()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!MakeFallback())
        return;
    // What the device did not take still plays, silently, so that its player hears of it.
    std::vector<char> silence;
    for (const auto& [tag, frames] : m_feed->TakeRemaining()) {
        silence.assign(frames * s_bytesPerFrame, 0);
        m_fallback->Queue(tag, silence.data(), frames);
    }
}

void MMX_QtAudioOutput::Queue(std::uint64_t tag, const void* frames, std::size_t frameCount)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fallback)
        m_fallback->Queue(tag, frames, frameCount);
    else if (m_feed)
        m_feed->Append(tag, frames, frameCount);
}

void MMX_QtAudioOutput::Quiet()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fallback) {
        m_fallback->Quiet();
        return;
    }
    if (!m_feed)
        return;
    // What is queued from now on waits for the device to start again, so that its restart does not drop it.
    m_feed->Hold();
    m_feed->Clear();
    // The sink drops what it has buffered; it runs on its own thread, which the caller must not wait for.
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            if (!m_sink)
                return;
            if (m_sink->state() != QAudio::StoppedState)
                m_sink->reset();
            m_feed->Restarted();
            StartFeeding();
        },
        Qt::QueuedConnection);
}

bool MMX_QtAudioOutput::HasDevice() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_fallback && m_feed;
}

void MMX_QtAudioOutput::Install()
{
    MMX_AudioOutput::FactoryHook().Install([]() -> std::unique_ptr<MMX_AudioOutput> {
        if (!QCoreApplication::instance())
            return nullptr;
        return std::make_unique<MMX_QtAudioOutput>();
    });
}
