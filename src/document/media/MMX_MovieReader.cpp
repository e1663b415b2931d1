/*
 * Reads a movie's pictures through FFmpeg and converts them to RGB rows or images. Opening chooses
 * a video and an audio stream but sets up a decoder for the video alone; ReadFrame feeds it
 * packets until a usable picture comes out, and ConvertFrame or ReadPicture turns pictures into
 * pixels. Common 8-bit planar YUV is converted here, in bands shared among kept threads, other
 * formats by a cached libswscale context. The reader's decoder, packet and scaler have no lock, so
 * calls on one reader must not overlap.
 */
#include "document/media/MMX_MovieReader.h"

#include "graphics/imagecodec/QT_Exception.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <QFileInfo>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace MMX_MovieReaderParts {

// The containers the movie import offers; no other demuxer may read the bytes, and only local files are opened.
constexpr char kDemuxers[] = "mov,mpeg,avi";
constexpr char kProtocols[] = "file";
// Largest width or height accepted, checked when the decoder opens and again on each decoded
// picture, because a stream can change size midway.
constexpr int kMaxSide = 16384;

bool HasAlphaChannel(AVPixelFormat format)
{
    // An unknown format has no descriptor and counts as having no alpha.
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    return descriptor != nullptr && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA) != 0;
}

// QImage's ARGB32 as bytes in memory.
constexpr AVPixelFormat kImageFormat = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? AV_PIX_FMT_BGRA : AV_PIX_FMT_ARGB;

constexpr unsigned kMaxThreads = 8;
constexpr int kMinBandRows = 64;

unsigned ThreadCount()
{
    // hardware_concurrency may return 0 when it can't tell; the clamp makes that 1.
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
}

struct FrameFree
{
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

// Free callback for rows that belong to the caller. It has to exist though it does nothing: given
// a null callback, FFmpeg would release the memory with its own default.
void KeepBorrowedRows(void*, std::uint8_t*) {}

// 8-bit planar YUV, converted here rather than by libswscale, whose general path (the one 4:4:4 sources such as
// motion JPEG take) costs more per picture than decoding it.
struct PlanarYuv
{
    // Right shifts that turn a pixel's position into that of its chroma sample: with both at 1
    // (4:2:0), pixel (5, 3) uses sample (2, 1).
    int chromaShiftX = 0;
    int chromaShiftY = 0;
    bool fullRange = false;
    bool bt709 = false;
};

// Only BT.601 (also what an untagged stream is taken to be, as libswscale takes it) and BT.709 are converted here;
// other matrices go through libswscale with their own coefficients.
std::optional<PlanarYuv> PlanarYuvOf(const AVFrame& frame)
{
    bool bt709 = false;
    switch (frame.colorspace) {
    case AVCOL_SPC_UNSPECIFIED:
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
        break;
    case AVCOL_SPC_BT709:
        bt709 = true;
        break;
    default:
        return std::nullopt;
    }
    // An untagged range counts as limited here; the J formats below are full range by definition,
    // whatever the tag says.
    const bool full = frame.color_range == AVCOL_RANGE_JPEG;
    switch (frame.format) {
    case AV_PIX_FMT_YUV420P:
        return PlanarYuv{1, 1, full, bt709};
    case AV_PIX_FMT_YUVJ420P:
        return PlanarYuv{1, 1, true, bt709};
    case AV_PIX_FMT_YUV422P:
        return PlanarYuv{1, 0, full, bt709};
    case AV_PIX_FMT_YUVJ422P:
        return PlanarYuv{1, 0, true, bt709};
    case AV_PIX_FMT_YUV444P:
        return PlanarYuv{0, 0, full, bt709};
    case AV_PIX_FMT_YUVJ444P:
        return PlanarYuv{0, 0, true, bt709};
    default:
        return std::nullopt;
    }
}

// The BT.601 or BT.709 terms per byte value, with 16 fraction bits. Their sum is truncated, not rounded:
// libswscale's converter for 4:2:0 and 4:2:2 (what players and the ffmpeg tool show) truncates each of its terms and
// lands up to 3 levels below the exact colour, so a rounded sum would be up to 3 levels above it and a truncated one
// stays within 2.
struct YuvTerms
{
    std::array<std::int32_t, 256> luma{};
    std::array<std::int32_t, 256> redFromV{};
    std::array<std::int32_t, 256> greenFromU{};
    std::array<std::int32_t, 256> greenFromV{};
    std::array<std::int32_t, 256> blueFromU{};
};

// Builds the tables that let YuvToRgb work with lookups and additions alone. Limited range
// stretches luma 16 to 235 and chroma 16 to 240 over the full scale: luma 235 becomes 219 * 255 /
// 219 = 255, luma 16 becomes 0. Chroma is centred on 128, so a grey pixel gets no colour terms.
YuvTerms MakeYuvTerms(bool fullRange, bool bt709)
{
    // From the luma weights of red (kr) and blue (kb).
    const double kr = bt709 ? 0.2126 : 0.299;
    const double kb = bt709 ? 0.0722 : 0.114;
    const double kg = 1.0 - kr - kb;
    const double redFromV = 2.0 * (1.0 - kr);
    const double blueFromU = 2.0 * (1.0 - kb);
    const double lumaScale = fullRange ? 1.0 : 255.0 / 219.0;
    const double chromaScale = fullRange ? 1.0 : 255.0 / 224.0;
    const int black = fullRange ? 0 : 16;
    const auto fixed = [](double value) { return std::int32_t(std::lround(value * 65536.0)); };
    YuvTerms terms;
    for (int i = 0; i < 256; ++i) {
        terms.luma[i] = fixed((i - black) * lumaScale);
        const double chroma = (i - 128) * chromaScale;
        terms.redFromV[i] = fixed(redFromV * chroma);
        // Green follows from solving the luma equation for it, which is why both chroma parts are
        // negative. For BT.601 the U factor is 1.772 * 0.114 / 0.587, about 0.344.
        terms.greenFromU[i] = fixed(-blueFromU * kb / kg * chroma);
        terms.greenFromV[i] = fixed(-redFromV * kr / kg * chroma);
        terms.blueFromU[i] = fixed(blueFromU * chroma);
    }
    return terms;
}

// Tables for one range and matrix. The statics are built once, on the first call; the language
// guards that step, which matters because several bands may get here together.
const YuvTerms& YuvTermsFor(bool fullRange, bool bt709)
{
    static const YuvTerms video = MakeYuvTerms(false, false);
    static const YuvTerms full = MakeYuvTerms(true, false);
    static const YuvTerms video709 = MakeYuvTerms(false, true);
    static const YuvTerms full709 = MakeYuvTerms(true, true);
    if (bt709)
        return fullRange ? full709 : video709;
    return fullRange ? full : video;
}

inline std::uint8_t ToByte(std::int32_t fixed)
{
    // The shift drops the 16 fraction bits. Sums can leave the byte range: limited-range luma 255
    // with neutral chroma comes to 278 and is cut to 255.
    return std::uint8_t(std::clamp(fixed >> 16, 0, 255));
}

// Maps the whole pages of fresh rows in one call where writing them would fault page by page. Failing (older
// kernels), the rows fault their pages in as they are written.
void PrefaultRows(unsigned char* begin, unsigned char* end)
{
#ifdef MADV_POPULATE_WRITE
    static const auto page = std::uintptr_t(sysconf(_SC_PAGE_SIZE));
    // The masks below need a power of two. This also turns away a failed sysconf, whose -1 becomes
    // a value with all bits set.
    if (page == 0 || (page & (page - 1)) != 0)
        return;
    // The start is rounded up and the end down, leaving out pages shared with a neighbouring band
    // or other memory. With 4096-byte pages, 5000 to 20000 becomes 8192 to 16384, two pages.
    const std::uintptr_t first = (std::uintptr_t(begin) + page - 1) & ~(page - 1);
    const std::uintptr_t last = std::uintptr_t(end) & ~(page - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)end;
#endif
}

// Rows first to last of the picture as RGB (pixelBytes 3) or RGBA with opaque alpha (4), rows rowBytes apart. A
// chroma sample stands for all the pixels it covers, unblended and whatever the stream's siting, as in libswscale's
// own converter for these layouts.
template <int pixelBytes>
void YuvToRgb(const AVFrame* source, const PlanarYuv& layout, int first, int last, unsigned char* rows,
              std::size_t rowBytes)
{
    const YuvTerms& terms = YuvTermsFor(layout.fullRange, layout.bt709);
    for (int y = first; y < last; ++y) {
        // The offsets are signed because FFmpeg allows a negative linesize, for pictures stored
        // bottom-up.
        const std::uint8_t* lumas = source->data[0] + std::ptrdiff_t(y) * source->linesize[0];
        const std::uint8_t* us = source->data[1] + std::ptrdiff_t(y >> layout.chromaShiftY) * source->linesize[1];
        const std::uint8_t* vs = source->data[2] + std::ptrdiff_t(y >> layout.chromaShiftY) * source->linesize[2];
        // Counted from the top of the picture, not of the band: callers pass the same rows pointer
        // for each band, and bands write to separate rows.
        unsigned char* out = rows + std::size_t(y) * rowBytes;
        for (int x = 0; x < source->width; ++x, out += pixelBytes) {
            const int u = us[x >> layout.chromaShiftX];
            const int v = vs[x >> layout.chromaShiftX];
            const std::int32_t luma = terms.luma[lumas[x]];
            out[0] = ToByte(luma + terms.redFromV[v]);
            out[1] = ToByte(luma + terms.greenFromU[u] + terms.greenFromV[v]);
            out[2] = ToByte(luma + terms.blueFromU[u]);
            if constexpr (pixelBytes == 4)
                out[3] = 255;
        }
    }
}

} // namespace MMX_MovieReaderParts

// Runs a job over bands of rows on threads kept for the reader's life, the caller's thread taking band 0: the first
// writes to a picture's fresh memory and its conversion cost more than decoding it.
class MMX_MovieReader::BandWorkers
{
public:
    // Starts one thread fewer than the count, since the caller's thread does band 0. m_threads is
    // declared last, so the mutex, conditions and counters exist before a thread uses them.
    explicit BandWorkers(unsigned count) : m_count(std::max(1u, count))
    {
        for (unsigned band = 1; band < m_count; ++band)
            m_threads.emplace_back([this, band] { Run(band); });
    }
    ~BandWorkers()
    {
        {
            // The flag is set under the lock so that a worker can't test it, miss the change and
            // then sleep through the notification.
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    unsigned GetCount() const { return m_count; }

    // job(band) for every band at once; returns when all are done. The job must not throw.
    void RunBands(const std::function<void(unsigned)>& job)
    {
        {
            // Workers get a pointer to the caller's function, not a copy. That holds because this
            // call doesn't return before the pending count is back to 0, and the count is set
            // before any worker can see the new generation.
            const std::lock_guard lock(m_mutex);
            m_job = &job;
            m_pending = m_count - 1;
            ++m_generation;
        }
        m_wake.notify_all();
        job(0);
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [this] { return m_pending == 0; });
        m_job = nullptr;
    }

private:
    void Run(unsigned band)
    {
        std::uint64_t seen = 0;
        for (;;) {
            const std::function<void(unsigned)>* job = nullptr;
            {
                std::unique_lock lock(m_mutex);
                // Comparing generations makes a worker run each job once: one that wakes late
                // still finds the new number, and one that finishes early goes back to waiting.
                // None can be skipped, as RunBands waits for all workers before another job can
                // start.
                m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
                if (m_stop)
                    return;
                seen = m_generation;
                job = m_job;
            }
            (*job)(band);
            const std::lock_guard lock(m_mutex);
            if (--m_pending == 0)
                m_finished.notify_one();
        }
    }

    const unsigned m_count;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_finished;
    const std::function<void(unsigned)>* m_job = nullptr;
    unsigned m_pending = 0;
    std::uint64_t m_generation = 0;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

MMX_MovieReader::MMX_MovieReader(const UT_String& path)
{
    // This setting is global to the process, not limited to this reader.
    av_log_set_level(AV_LOG_QUIET);
    try {
        Open(path);
    } catch (...) {
        // A constructor that throws gets no destructor call, so what Open has acquired so far must
        // be released here.
        Close();
        throw;
    }
}

MMX_MovieReader::~MMX_MovieReader()
{
    Close();
}

// Works on a half-opened reader as well, because these FFmpeg calls accept null. sws_freeContext
// takes the pointer by value and can't clear it, hence the reset by hand; the other three clear
// theirs.
void MMX_MovieReader::Close()
{
    sws_freeContext(m_scaler);
    m_scaler = nullptr;
    av_packet_free(&m_packet);
    avcodec_free_context(&m_codec);
    avformat_close_input(&m_format);
}

void MMX_MovieReader::Open(const UT_String& path)
{
    const std::string file = path.utf8();
    // Turns away folders and missing paths before FFmpeg sees them, so they are reported as file
    // not found and not as an unsupported format.
    if (!QFileInfo(QString::fromStdString(file)).isFile())
        throw QT_Exception(QT_Exception::s_fileNotFound);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", MMX_MovieReaderParts::kDemuxers, 0);
    av_dict_set(&options, "protocol_whitelist", MMX_MovieReaderParts::kProtocols, 0);
    const int opened = avformat_open_input(&m_format, file.c_str(), nullptr, &options);
    // FFmpeg leaves the options it didn't use in the dictionary, so it is freed on success and
    // failure alike, before anything can throw.
    av_dict_free(&options);
    if (opened < 0) {
        m_format = nullptr;
        throw QT_Exception(opened == AVERROR(ENOENT) || opened == AVERROR(EACCES) ? QT_Exception::s_fileNotFound
                                                                                  : QT_Exception::s_noCodec);
    }
    if (avformat_find_stream_info(m_format, nullptr) < 0)
        throw QT_Exception(QT_Exception::s_noCodec);
    m_video = av_find_best_stream(m_format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    m_audio = av_find_best_stream(m_format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // A missing stream comes back as an FFmpeg error code; -1 becomes the single mark for it. One
    // of the two streams is enough: a movie with sound alone opens without a decoder, has width
    // and height 0 and yields no frames.
    if (m_video < 0)
        m_video = -1;
    if (m_audio < 0)
        m_audio = -1;
    if (m_video < 0 && m_audio < 0)
        throw QT_Exception(QT_Exception::s_noCodec);
    // FFmpeg gives the duration in units of 1/1000000 second; an unknown one is negative and
    // leaves m_duration as it was.
    if (m_format->duration > 0)
        m_duration = double(m_format->duration) / AV_TIME_BASE;
    m_packet = av_packet_alloc();
    if (!m_packet)
        throw QT_Exception(QT_Exception::s_memoryFull);
    if (m_video >= 0)
        OpenDecoder();
}

void MMX_MovieReader::OpenDecoder()
{
    AVStream* stream = m_format->streams[m_video];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        throw QT_Exception(QT_Exception::s_noCodec);
    m_codec = avcodec_alloc_context3(decoder);
    if (!m_codec)
        throw QT_Exception(QT_Exception::s_memoryFull);
    if (avcodec_parameters_to_context(m_codec, stream->codecpar) < 0)
        throw QT_Exception(QT_Exception::s_noCodec);
    // Tells the decoder the unit of the packets' timestamps, which it can't learn from the codec
    // parameters.
    m_codec->pkt_timebase = stream->time_base;
    // 0 lets FFmpeg choose the number of decoding threads.
    m_codec->thread_count = 0;
    if (avcodec_open2(m_codec, decoder, nullptr) < 0)
        throw QT_Exception(QT_Exception::s_noCodec);
    // The time base is checked along with the size because ReadFrame divides by its denominator.
    if (m_codec->width <= 0 || m_codec->height <= 0 || m_codec->width > MMX_MovieReaderParts::kMaxSide ||
        m_codec->height > MMX_MovieReaderParts::kMaxSide || stream->time_base.num <= 0 || stream->time_base.den <= 0)
        throw QT_Exception(QT_Exception::s_parameter);
    m_hasAlpha = MMX_MovieReaderParts::HasAlphaChannel(m_codec->pix_fmt);
    // Picture times count from here, so a stream whose timestamps begin above 0 still starts at 0
    // seconds.
    m_startTime = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
}

int MMX_MovieReader::GetWidth() const
{
    return m_codec ? m_codec->width : 0;
}

int MMX_MovieReader::GetHeight() const
{
    return m_codec ? m_codec->height : 0;
}

std::int64_t MMX_MovieReader::GetFrameCountEstimate() const
{
    if (m_video < 0)
        return 0;
    const AVStream* stream = m_format->streams[m_video];
    // The container's own count comes first. Otherwise duration times average rate is rounded up:
    // 2.5 s at 25 frames per second is 62.5, so 63. With neither known the result is 0.
    if (stream->nb_frames > 0)
        return stream->nb_frames;
    if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
        return std::int64_t(std::ceil(m_duration * av_q2d(stream->avg_frame_rate)));
    return 0;
}

MMX_MovieReader::Frame::Frame() : m_frame(av_frame_alloc())
{
    if (!m_frame)
        throw QT_Exception(QT_Exception::s_memoryFull);
}

MMX_MovieReader::Frame::~Frame()
{
    av_frame_free(&m_frame);
}

// Leaves the source without an AVFrame. Such a frame reports size 0, ConvertFrame refuses it, and
// ReadFrame gives it a new AVFrame.
MMX_MovieReader::Frame::Frame(Frame&& other) noexcept : PictureTime(other), m_frame(other.m_frame)
{
    other.m_frame = nullptr;
}

MMX_MovieReader::Frame& MMX_MovieReader::Frame::operator=(Frame&& other) noexcept
{
    if (this != &other) {
        PictureTime::operator=(other);
        // Swapping hands the old picture to the other frame, whose destructor frees it.
        std::swap(m_frame, other.m_frame);
    }
    return *this;
}

int MMX_MovieReader::Frame::GetWidth() const
{
    return m_frame ? m_frame->width : 0;
}

int MMX_MovieReader::Frame::GetHeight() const
{
    return m_frame ? m_frame->height : 0;
}

// Takes the next usable picture from the decoder. False means it wants more packets, is drained or
// failed on a picture; a failure is added to the skipped count. Pictures of a bad size or a format
// libswscale can't read are counted and passed over within the loop.
bool MMX_MovieReader::ReceiveFrame(AVFrame* frame)
{
    for (;;) {
        const int received = avcodec_receive_frame(m_codec, frame);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return false;
        if (received < 0) {
            ++m_skippedPictures;
            return false;
        }
        const int width = frame->width;
        const int height = frame->height;
        if (width > 0 && height > 0 && width <= MMX_MovieReaderParts::kMaxSide &&
            height <= MMX_MovieReaderParts::kMaxSide && sws_isSupportedInput(AVPixelFormat(frame->format)) > 0)
            return true;
        ++m_skippedPictures;
        // Gives the refused picture's buffers back before the next attempt.
        av_frame_unref(frame);
    }
}

bool MMX_MovieReader::ReadFrame(Frame& frame)
{
    if (m_video < 0)
        return false;
    if (!frame.m_frame)
        frame = Frame();
    av_frame_unref(frame.m_frame);
    for (;;) {
        // The decoder is emptied before it is fed, since one packet may yield several pictures or
        // none.
        if (ReceiveFrame(frame.m_frame))
            break;
        if (m_flushed)
            return false;
        const int read = av_read_frame(m_format, m_packet);
        // Any read failure counts as the end, a damaged file's included. The null packet puts the
        // decoder into draining, and the loop goes on until ReceiveFrame has nothing left;
        // m_flushed then makes the call return false.
        if (read < 0) {
            // The decoder still holds pictures it delayed.
            avcodec_send_packet(m_codec, nullptr);
            m_flushed = true;
            continue;
        }
        // Packets of other streams, such as sound, are dropped. The unref below is needed for
        // those too, because each av_read_frame hands over a new reference.
        if (m_packet->stream_index == m_video) {
            const int sent = avcodec_send_packet(m_codec, m_packet);
            if (sent < 0 && sent != AVERROR(EAGAIN))
                ++m_skippedPictures;
        }
        av_packet_unref(m_packet);
    }
    const AVStream* stream = m_format->streams[m_video];
    std::int64_t pts = frame.m_frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE)
        pts = m_startTime;
    // Pictures stamped before the start are moved to 0. With a start of 1000, a timestamp of 4600
    // and a time base of 1/90000, there are 3600 ticks, which is 0.04 s. timeNum and timeDen keep
    // the exact fraction beside the rounded seconds.
    const std::int64_t ticks = std::max<std::int64_t>(0, pts - m_startTime);
    frame.timeNum = ticks * stream->time_base.num;
    frame.timeDen = stream->time_base.den;
    frame.seconds = double(frame.timeNum) / double(frame.timeDen);
    return true;
}

void MMX_MovieReader::ConvertFrame(const Frame& frame, PixelLayout layout, unsigned char* rows, std::size_t rowBytes)
{
    // Covers a moved-from frame and one that no picture has been read into.
    if (!frame.m_frame || !frame.m_frame->data[0])
        throw QT_Exception(QT_Exception::s_parameter);
    Convert(frame.m_frame, layout == PixelLayout::kRgba32 ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB24, rows, rowBytes);
}

// Returns the context for this kind of picture, building a new one only when size, format, target,
// matrix or range differ from the last. The reader owns it, and the next call with another key
// frees it.
SwsContext* MMX_MovieReader::Scaler(const AVFrame* source, int target)
{
    const ScalerKey key{source->width, source->height, source->format, target, source->colorspace, source->color_range};
    if (m_scaler && key == m_scalerKey)
        return m_scaler;
    sws_freeContext(m_scaler);
    m_scaler = sws_alloc_context();
    if (!m_scaler)
        throw QT_Exception(QT_Exception::s_memoryFull);
    // Rows are converted on several threads: at large sizes converting takes longer than decoding.
    const unsigned threads = MMX_MovieReaderParts::ThreadCount();
    // Source and target have the same size, so only the pixel format changes. Options are set one
    // by one because sws_getContext has no parameter for the thread count.
    const bool set = av_opt_set_int(m_scaler, "srcw", source->width, 0) >= 0 &&
                     av_opt_set_int(m_scaler, "srch", source->height, 0) >= 0 &&
                     av_opt_set_pixel_fmt(m_scaler, "src_format", AVPixelFormat(source->format), 0) >= 0 &&
                     av_opt_set_int(m_scaler, "dstw", source->width, 0) >= 0 &&
                     av_opt_set_int(m_scaler, "dsth", source->height, 0) >= 0 &&
                     av_opt_set_pixel_fmt(m_scaler, "dst_format", AVPixelFormat(target), 0) >= 0 &&
                     av_opt_set_int(m_scaler, "sws_flags", SWS_POINT, 0) >= 0 &&
                     av_opt_set_int(m_scaler, "threads", threads, 0) >= 0;
    if (!set || sws_init_context(m_scaler, nullptr, nullptr) < 0) {
        sws_freeContext(m_scaler);
        m_scaler = nullptr;
        throw QT_Exception(QT_Exception::s_memoryFull);
    }
    // The stream's own matrix and range, not the BT.601 libswscale takes by default.
    const int matrix = source->colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : int(source->colorspace);
    const int* coefficients = sws_getCoefficients(matrix);
    // The target is full range, as RGB uses 0 to 255. Brightness 0 and contrast and saturation of
    // 1 << 16, which is 1.0 in 16.16 fixed point, leave the picture unadjusted.
    sws_setColorspaceDetails(m_scaler, coefficients, source->color_range == AVCOL_RANGE_JPEG ? 1 : 0, coefficients, 1,
                             0, 1 << 16, 1 << 16);
    // Recorded last, once the context is ready, so that a failed setup can't be taken for a match.
    m_scalerKey = key;
    return m_scaler;
}

void MMX_MovieReader::Convert(const AVFrame* source, int target, unsigned char* rows, std::size_t rowBytes)
{
    const auto yuv = MMX_MovieReaderParts::PlanarYuvOf(*source);
    if (yuv && (target == AV_PIX_FMT_RGB24 || target == AV_PIX_FMT_RGBA)) {
        const auto convert =
            target == AV_PIX_FMT_RGB24 ? MMX_MovieReaderParts::YuvToRgb<3> : MMX_MovieReaderParts::YuvToRgb<4>;
        // At least 64 rows a band: 100 rows make one band, 1080 rows make 16, cut to the thread
        // count. Bands must not outnumber the pool built below with that same count, or rows would
        // stay unconverted.
        const unsigned bands = std::clamp(unsigned(source->height / MMX_MovieReaderParts::kMinBandRows), 1u,
                                          MMX_MovieReaderParts::ThreadCount());
        const int height = source->height;
        const auto convertBand = [&](unsigned band) {
            // The pool calls the job for each of its threads, even when the picture has fewer
            // bands.
            if (band >= bands)
                return;
            // One band's end is computed like the next one's start, so no row is lost or done
            // twice: 1000 rows in 3 bands split at 333 and 666. The product is taken in 64 bits.
            const int first = int(std::int64_t(height) * band / bands);
            const int last = int(std::int64_t(height) * (band + 1) / bands);
            MMX_MovieReaderParts::PrefaultRows(rows + std::size_t(first) * rowBytes,
                                               rows + std::size_t(last) * rowBytes);
            convert(source, *yuv, first, last, rows, rowBytes);
        };
        if (bands == 1) {
            convertBand(0);
            return;
        }
        // Threads only for pictures large enough to share out.
        if (!m_workers)
            m_workers = std::make_unique<BandWorkers>(MMX_MovieReaderParts::ThreadCount());
        // The job refers to this function's locals, which is sound because RunBands returns after
        // the last band.
        m_workers->RunBands(convertBand);
        return;
    }
    SwsContext* scaler = Scaler(source, target);
    // An AVFrame keeps its row distance in an int.
    if (rowBytes > std::size_t(INT_MAX))
        throw QT_Exception(QT_Exception::s_parameter);
    // The rows are the caller's: the frame only borrows them.
    std::unique_ptr<AVFrame, MMX_MovieReaderParts::FrameFree> rowsFrame(av_frame_alloc());
    if (!rowsFrame)
        throw QT_Exception(QT_Exception::s_memoryFull);
    // With no buffer in buf[0], sws_scale_frame would allocate rows of its own and the caller's
    // would stay unwritten.
    rowsFrame->buf[0] = av_buffer_create(rows, rowBytes * std::size_t(source->height),
                                         MMX_MovieReaderParts::KeepBorrowedRows, nullptr, 0);
    if (!rowsFrame->buf[0])
        throw QT_Exception(QT_Exception::s_memoryFull);
    rowsFrame->data[0] = rows;
    rowsFrame->linesize[0] = int(rowBytes);
    rowsFrame->width = source->width;
    rowsFrame->height = source->height;
    rowsFrame->format = target;
    if (sws_scale_frame(scaler, rowsFrame.get(), source) < 0)
        throw QT_Exception(QT_Exception::s_memoryFull);
}

bool MMX_MovieReader::ReadPicture(Picture& picture)
{
    // Pictures without alpha come as RGB888, pictures with alpha as ARGB32 (BGRA in memory on little-endian
    // machines).
    Frame frame;
    if (!ReadFrame(frame))
        return false;
    // Asked of the decoded picture, not taken from m_hasAlpha, because the format can differ from
    // the one known at opening.
    const bool alpha = MMX_MovieReaderParts::HasAlphaChannel(AVPixelFormat(frame.m_frame->format));
    QImage image(frame.GetWidth(), frame.GetHeight(), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    if (image.isNull())
        throw QT_Exception(QT_Exception::s_memoryFull);
    // QImage pads its rows to 4 bytes: 101 RGB pixels take 303 bytes but the rows are 304 apart,
    // so the distance must come from the image.
    Convert(frame.m_frame, alpha ? MMX_MovieReaderParts::kImageFormat : AV_PIX_FMT_RGB24, image.bits(),
            std::size_t(image.bytesPerLine()));
    // Assigned after the conversion, so an exception leaves the caller's picture as it was. Only
    // the time part of the frame is copied.
    static_cast<PictureTime&>(picture) = frame;
    picture.image = std::move(image);
    return true;
}

// Moves to a key frame at or before the time, so the next frames read may be earlier than asked
// for; a caller that wants an exact time reads on to it.
void MMX_MovieReader::SeekToKeyFrame(double seconds)
{
    if (m_video < 0)
        return;
    const AVStream* stream = m_format->streams[m_video];
    // Negative times count as 0. With a time base of 1/90000, 2.5 s becomes 2500000 microseconds
    // and then 225000 ticks, added to the stream's start.
    const std::int64_t target = m_startTime + av_rescale_q(std::int64_t(std::max(0.0, seconds) * AV_TIME_BASE),
                                                           AV_TIME_BASE_Q, stream->time_base);
    av_seek_frame(m_format, m_video, target, AVSEEK_FLAG_BACKWARD);
    // Discards pictures held from the old position and ends draining; a drained decoder would
    // otherwise refuse new packets. Clearing m_flushed lets ReadFrame go on after the end had been
    // reached.
    avcodec_flush_buffers(m_codec);
    m_flushed = false;
}
