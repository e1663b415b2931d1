#include "app/media/MMX_QtAudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <utility>

MMX_QtAudioFeed::MMX_QtAudioFeed(MMX_AudioOutput::PlayedReport played) : m_played(std::move(played)) {}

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
    std::lock_guard<std::mutex> lock(m_mutex);
    m_chunks.push_back(Chunk{tag, std::move(storage)});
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
}

std::vector<std::pair<std::uint64_t, std::size_t>> MMX_QtAudioFeed::TakeRemaining()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::pair<std::uint64_t, std::size_t>> remaining;
    for (const Chunk& chunk : m_chunks)
        remaining.emplace_back(chunk.tag, (chunk.bytes.size() - chunk.taken) / MMX_AudioOutput::s_bytesPerFrame);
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

qint64 MMX_QtAudioFeed::readData(char* data, qint64 maxSize)
{
    std::vector<std::uint64_t> played;
    qint64 written = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        while (written < maxSize && !m_chunks.empty()) {
            Chunk& chunk = m_chunks.front();
            const std::size_t count =
                std::min(chunk.bytes.size() - chunk.taken, static_cast<std::size_t>(maxSize - written));
            std::memcpy(data + written, chunk.bytes.data() + chunk.taken, count);
            chunk.taken += count;
            written += static_cast<qint64>(count);
            if (chunk.taken == chunk.bytes.size()) {
                played.push_back(chunk.tag);
                Recycle(chunk);
                m_chunks.pop_front();
            }
        }
    }
    // The player takes its own lock in the report.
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

void MMX_QtAudioOutput::Open(PlayedReport played)
{
    m_played = std::move(played);
    if (!QCoreApplication::instance() || QMediaDevices::audioOutputs().isEmpty()) {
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
        FallBack();
        return;
    }
    m_feed = new MMX_QtAudioFeed(m_played);
    m_feed->open(QIODevice::ReadOnly);
    m_sink = new QAudioSink(device, format);
    QObject::connect(m_sink, &QAudioSink::stateChanged, m_context, [this](QAudio::State state) {
        if (state == QAudio::StoppedState && m_sink->error() != QAudio::NoError &&
            m_sink->error() != QAudio::UnderrunError)
            OnSinkFailed();
    });
    m_sink->start(m_feed);
    if (m_sink->error() != QAudio::NoError && m_sink->error() != QAudio::UnderrunError)
        OnSinkFailed();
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
    m_feed->Clear();
    // The sink drops what it has buffered; it runs on its own thread, which the caller must not wait for.
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            if (m_sink && m_sink->state() != QAudio::StoppedState) {
                m_sink->reset();
                m_sink->start(m_feed);
            }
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
