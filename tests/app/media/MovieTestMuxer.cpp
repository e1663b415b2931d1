/*
 * Writes a movie from a video source and an optional sound source by asking them for one sample
 * after another until they stop answering s_noErr. Pictures are encoded as PNG, which loses
 * nothing, and sound is stored as plain 16-bit samples, so a test can compare what it reads back
 * exactly. The steps share one format context, encoder and pair of streams and must run in order:
 * Open, PullVideo, PullSound, Finish. Each answers an error text, empty on success, and the first
 * error stops the rest.
 */
#include "MovieTestMuxer.h"

#include "app/media/MMX_TrackSource.h"

#include <QImage>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstring>
#include <memory>

namespace MovieTestMuxerParts {

struct FormatCloser
{
    void operator()(AVFormatContext* context) const
    {
        // Freeing the context does not close its output file, so that comes first. The pointer is
        // still null when opening failed before the file was reached.
        if (context->pb != nullptr)
            avio_closep(&context->pb);
        avformat_free_context(context);
    }
};
struct CodecCloser
{
    // The FFmpeg call takes the address of a pointer in order to null it; here that is just the
    // deleter's own parameter. The frame and packet deleters work the same way.
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameCloser
{
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketCloser
{
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

class Muxer
{
public:
    QString Open(const QString& path, const MMX_TimeRecord& videoDuration, int width, int height, bool withSound);
    QString PullVideo(MMX_VideoTrackSource& video, const MMX_TimeRecord& duration, int& samples);
    QString PullSound(MMX_AudioTrackSource& sound, std::int64_t& samples);
    QString Finish();

private:
    QString EncodeFrame(const AVFrame* frame, std::int64_t duration);
    QString Write(AVPacket& packet, AVStream& stream, AVRational from);

    std::unique_ptr<AVFormatContext, FormatCloser> m_format;
    std::unique_ptr<AVCodecContext, CodecCloser> m_encoder;
    // Both streams belong to the format context and are freed with it. The sound stream stays null
    // unless Open was asked for sound, so PullSound may only follow such an Open.
    AVStream* m_video = nullptr;
    AVStream* m_sound = nullptr;
};

QString Muxer::Open(const QString& path, const MMX_TimeRecord& videoDuration, int width, int height, bool withSound)
{
    AVFormatContext* format = nullptr;
    const QByteArray file = path.toLocal8Bit();
    if (avformat_alloc_output_context2(&format, nullptr, "mov", file.constData()) < 0)
        return QStringLiteral("no mov muxer");
    // Handed over at once, so that each early return below frees it. The plain pointer stays in
    // use as a shorthand.
    m_format.reset(format);
    const AVCodec* png = avcodec_find_encoder(AV_CODEC_ID_PNG);
    if (png == nullptr)
        return QStringLiteral("no png encoder");
    m_encoder.reset(avcodec_alloc_context3(png));
    m_encoder->width = width;
    m_encoder->height = height;
    m_encoder->pix_fmt = AV_PIX_FMT_RGBA;
    // One tick is one unit of the source's time scale, so the source's times serve as timestamps
    // unchanged: frame 12 at scale 1200 has timestamp 1200.
    m_encoder->time_base = AVRational{1, videoDuration.scale};
    if (avcodec_open2(m_encoder.get(), png, nullptr) < 0)
        return QStringLiteral("png encoder refused %1 x %2").arg(width).arg(height);
    m_video = avformat_new_stream(format, nullptr);
    avcodec_parameters_from_context(m_video->codecpar, m_encoder.get());
    m_video->time_base = m_encoder->time_base;
    if (withSound) {
        m_sound = avformat_new_stream(format, nullptr);
        // Filled in by hand because no encoder is involved: the samples go into packets as they
        // are. The block of 4 bytes is two channels of 16 bits.
        AVCodecParameters& parameters = *m_sound->codecpar;
        parameters.codec_type = AVMEDIA_TYPE_AUDIO;
        parameters.codec_id = AV_CODEC_ID_PCM_S16LE;
        parameters.sample_rate = MMX_AudioTrackSource::s_rate;
        parameters.format = AV_SAMPLE_FMT_S16;
        parameters.bits_per_coded_sample = 16;
        parameters.block_align = 4;
        av_channel_layout_default(&parameters.ch_layout, 2);
        m_sound->time_base = AVRational{1, MMX_AudioTrackSource::s_rate};
    }
    if (avio_open(&format->pb, file.constData(), AVIO_FLAG_WRITE) < 0)
        return QStringLiteral("cannot write %1").arg(path);
    AVDictionary* options = nullptr;
    // Keep the video source's own time scale, so that durations read back unscaled.
    av_dict_set_int(&options, "video_track_timescale", videoDuration.scale, 0);
    const int written = avformat_write_header(format, &options);
    av_dict_free(&options);
    return written < 0 ? QStringLiteral("cannot write the header") : QString();
}

QString Muxer::Write(AVPacket& packet, AVStream& stream, AVRational from)
{
    packet.stream_index = stream.index;
    // Writing the header may give a stream another time base than the one asked for, so the times
    // are converted from the sender's. With equal bases they stay as they are.
    av_packet_rescale_ts(&packet, from, stream.time_base);
    // The call takes over the packet's data and may hold it back to order the streams by time,
    // which is why all the video can be written before any sound.
    return av_interleaved_write_frame(m_format.get(), &packet) < 0 ? QStringLiteral("cannot write a packet")
                                                                   : QString();
}

// PNG has no delay: every frame comes out at once as one packet of the frame's duration.
QString Muxer::EncodeFrame(const AVFrame* frame, std::int64_t duration)
{
    // A null frame tells the encoder that no more will come, and the loop below then collects
    // whatever is left.
    if (avcodec_send_frame(m_encoder.get(), frame) < 0)
        return QStringLiteral("the encoder refused a frame");
    std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
    while (avcodec_receive_packet(m_encoder.get(), packet.get()) == 0) {
        packet->dts = packet->pts;
        packet->duration = duration;
        const QString error = Write(*packet, *m_video, m_encoder->time_base);
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

QString Muxer::PullVideo(MMX_VideoTrackSource& video, const MMX_TimeRecord& duration, int& samples)
{
    // One frame serves the whole loop. Its format and size must be set before its buffer is
    // requested, since they determine how large it is.
    std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_RGBA;
    frame->width = m_encoder->width;
    frame->height = m_encoder->height;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return QStringLiteral("no frame buffer");
    MMX_ExportDataRequest request;
    request.timeScale = duration.scale;
    while (video.GetData(request) == MMX_TrackSource::s_noErr) {
        const auto& description = *static_cast<const MMX_ImageDescription*>(request.description);
        // The source's pixels are 32-bit ARGB values whose byte order depends on the machine,
        // while the encoder wants the bytes as R, G, B, A. The conversion also makes a copy that
        // no longer depends on the source's memory.
        const QImage pixels = QImage(static_cast<const uchar*>(request.dataPtr), description.width, description.height,
                                     description.bytesPerRow, QImage::Format_ARGB32)
                                  .convertToFormat(QImage::Format_RGBA8888);
        // The encoder may still hold a reference to the buffer from the previous round; in that
        // case the frame gets a new one, so a picture already sent is not overwritten.
        if (av_frame_make_writable(frame.get()) < 0)
            return QStringLiteral("no frame buffer");
        // Copied row by row because the frame's rows may be padded: 64 pixels are 256 bytes, but
        // linesize can be larger.
        for (int y = 0; y < pixels.height(); ++y)
            std::memcpy(frame->data[0] + std::ptrdiff_t(y) * frame->linesize[0], pixels.constScanLine(y),
                        std::size_t(pixels.width()) * 4);
        frame->pts = request.actualTime;
        // The last sample is cut to the track's duration.
        const QString error = EncodeFrame(
            frame.get(), std::min<std::int64_t>(request.durationPerSample, duration.value - request.actualTime));
        if (!error.isEmpty())
            return error;
        ++samples;
        // The next request starts where this sample ends. For 24 frames of 100 units the last one
        // asks for 2400, which the source answers with the end of data.
        request.requestedTime = request.actualTime + request.durationPerSample;
    }
    return EncodeFrame(nullptr, 0);
}

QString Muxer::PullSound(MMX_AudioTrackSource& sound, std::int64_t& samples)
{
    MMX_ExportDataRequest request;
    request.timeScale = MMX_AudioTrackSource::s_rate;
    std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
    while (sound.GetData(request) == MMX_TrackSource::s_noErr) {
        if (av_new_packet(packet.get(), int(request.dataSize)) < 0)
            return QStringLiteral("no packet");
        // The packet needs a copy of its own, as the muxer may keep it beyond the next GetData
        // call.
        std::memcpy(packet->data, request.dataPtr, std::size_t(request.dataSize));
        // The time scale is the sample rate, so a sample frame's position is its timestamp and the
        // run's length its duration.
        packet->pts = packet->dts = request.actualTime;
        packet->duration = request.actualSampleCount;
        const QString error = Write(*packet, *m_sound, m_sound->time_base);
        av_packet_unref(packet.get());
        if (!error.isEmpty())
            return error;
        samples += request.actualSampleCount;
        request.requestedTime = request.actualTime + request.actualSampleCount;
    }
    return QString();
}

QString Muxer::Finish()
{
    // The trailer completes the index without which a mov file cannot be read. The file itself is
    // closed when the Muxer is destroyed, as MuxMovieTestFile returns.
    return av_write_trailer(m_format.get()) < 0 ? QStringLiteral("cannot write the trailer") : QString();
}

} // namespace MovieTestMuxerParts

MovieTestMuxResult MuxMovieTestFile(const QString& path, MMX_VideoTrackSource& video, MMX_AudioTrackSource* sound)
{
    MovieTestMuxResult result;
    MMX_TimeRecord duration;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The scale must be positive because it becomes the denominator of the encoder's time base.
    if (video.GetProperty(MMX_TrackSource::s_duration, &duration) != MMX_TrackSource::s_noErr ||
        video.GetProperty(QT_FourCharCode("wdth"), &width) != MMX_TrackSource::s_noErr ||
        video.GetProperty(QT_FourCharCode("hegt"), &height) != MMX_TrackSource::s_noErr || duration.scale <= 0) {
        result.error = QStringLiteral("the video source has no duration or size");
        return result;
    }
    MovieTestMuxerParts::Muxer muxer;
    // Width and height arrive in 16.16 fixed point; the shift drops the fraction, so 4194304
    // becomes 64.
    result.error = muxer.Open(path, duration, width >> 16, height >> 16, sound != nullptr);
    if (result.error.isEmpty())
        result.error = muxer.PullVideo(video, duration, result.videoSamples);
    if (result.error.isEmpty() && sound != nullptr)
        result.error = muxer.PullSound(*sound, result.soundSamples);
    if (result.error.isEmpty())
        result.error = muxer.Finish();
    return result;
}
