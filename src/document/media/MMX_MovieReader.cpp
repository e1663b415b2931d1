#include "document/media/MMX_MovieReader.h"

#include "graphics/imagecodec/QT_Exception.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <QFileInfo>

#include <cmath>
#include <string>

namespace MMX_MovieReaderParts {

// The containers the movie import offers; no other demuxer may read the bytes, and only local files are opened.
constexpr char kDemuxers[] = "mov,mpeg,avi";
constexpr char kProtocols[] = "file";
constexpr int kMaxSide = 16384;

bool HasAlphaChannel(AVPixelFormat format)
{
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(format);
    return descriptor != nullptr && (descriptor->flags & AV_PIX_FMT_FLAG_ALPHA) != 0;
}

// QImage's ARGB32 as bytes in memory.
constexpr AVPixelFormat kImageFormat = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? AV_PIX_FMT_BGRA : AV_PIX_FMT_ARGB;

} // namespace MMX_MovieReaderParts

MMX_MovieReader::MMX_MovieReader(const UT_String& path)
{
    av_log_set_level(AV_LOG_QUIET);
    try {
        Open(path);
    } catch (...) {
        Close();
        throw;
    }
}

MMX_MovieReader::~MMX_MovieReader()
{
    Close();
}

void MMX_MovieReader::Close()
{
    sws_freeContext(m_scaler);
    m_scaler = nullptr;
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
    avcodec_free_context(&m_codec);
    avformat_close_input(&m_format);
}

void MMX_MovieReader::Open(const UT_String& path)
{
    const std::string file = path.utf8();
    if (!QFileInfo(QString::fromStdString(file)).isFile())
        throw QT_Exception(QT_Exception::s_fileNotFound);
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", MMX_MovieReaderParts::kDemuxers, 0);
    av_dict_set(&options, "protocol_whitelist", MMX_MovieReaderParts::kProtocols, 0);
    const int opened = avformat_open_input(&m_format, file.c_str(), nullptr, &options);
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
    if (m_video < 0)
        m_video = -1;
    if (m_audio < 0)
        m_audio = -1;
    if (m_video < 0 && m_audio < 0)
        throw QT_Exception(QT_Exception::s_noCodec);
    if (m_format->duration > 0)
        m_duration = double(m_format->duration) / AV_TIME_BASE;
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (!m_packet || !m_frame)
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
    m_codec->pkt_timebase = stream->time_base;
    m_codec->thread_count = 0;
    if (avcodec_open2(m_codec, decoder, nullptr) < 0)
        throw QT_Exception(QT_Exception::s_noCodec);
    if (m_codec->width <= 0 || m_codec->height <= 0 || m_codec->width > MMX_MovieReaderParts::kMaxSide ||
        m_codec->height > MMX_MovieReaderParts::kMaxSide || stream->time_base.num <= 0 || stream->time_base.den <= 0)
        throw QT_Exception(QT_Exception::s_parameter);
    m_hasAlpha = MMX_MovieReaderParts::HasAlphaChannel(m_codec->pix_fmt);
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
    if (stream->nb_frames > 0)
        return stream->nb_frames;
    if (stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0)
        return std::int64_t(std::ceil(m_duration * av_q2d(stream->avg_frame_rate)));
    return 0;
}

bool MMX_MovieReader::ReceivePicture(Picture& picture)
{
    if (avcodec_receive_frame(m_codec, m_frame) < 0)
        return false;
    const AVStream* stream = m_format->streams[m_video];
    const int width = m_frame->width;
    const int height = m_frame->height;
    bool converted = false;
    if (width > 0 && height > 0 && width <= MMX_MovieReaderParts::kMaxSide &&
        height <= MMX_MovieReaderParts::kMaxSide) {
        // Pictures without alpha come as RGB888, the byte order the level's 24-bit bitmaps keep, so that they are
        // copied row by row; pictures with alpha as ARGB32.
        const bool alpha = MMX_MovieReaderParts::HasAlphaChannel(AVPixelFormat(m_frame->format));
        const AVPixelFormat target = alpha ? MMX_MovieReaderParts::kImageFormat : AV_PIX_FMT_RGB24;
        m_scaler = sws_getCachedContext(m_scaler, width, height, AVPixelFormat(m_frame->format), width, height, target,
                                        SWS_POINT, nullptr, nullptr, nullptr);
        QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
        if (m_scaler && !image.isNull()) {
            uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
            int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
            converted = sws_scale(m_scaler, m_frame->data, m_frame->linesize, 0, height, planes, strides) == height;
            picture.image = std::move(image);
        }
    }
    std::int64_t pts = m_frame->best_effort_timestamp;
    av_frame_unref(m_frame);
    if (!converted)
        return ReceivePicture(picture);
    if (pts == AV_NOPTS_VALUE)
        pts = m_startTime;
    const std::int64_t ticks = std::max<std::int64_t>(0, pts - m_startTime);
    picture.timeNum = ticks * stream->time_base.num;
    picture.timeDen = stream->time_base.den;
    picture.seconds = double(picture.timeNum) / double(picture.timeDen);
    return true;
}

bool MMX_MovieReader::ReadPicture(Picture& picture)
{
    if (m_video < 0)
        return false;
    for (;;) {
        if (ReceivePicture(picture))
            return true;
        if (m_flushed)
            return false;
        const int read = av_read_frame(m_format, m_packet);
        if (read < 0) {
            // The decoder still holds pictures it delayed.
            avcodec_send_packet(m_codec, nullptr);
            m_flushed = true;
            continue;
        }
        if (m_packet->stream_index == m_video)
            avcodec_send_packet(m_codec, m_packet);
        av_packet_unref(m_packet);
    }
}

void MMX_MovieReader::SeekToKeyFrame(double seconds)
{
    if (m_video < 0)
        return;
    const AVStream* stream = m_format->streams[m_video];
    const std::int64_t target = m_startTime + av_rescale_q(std::int64_t(std::max(0.0, seconds) * AV_TIME_BASE),
                                                           AV_TIME_BASE_Q, stream->time_base);
    av_seek_frame(m_format, m_video, target, AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(m_codec);
    m_flushed = false;
}
