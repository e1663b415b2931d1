/*
 * Renders a movie's pictures and sound from two track sources and writes them through FFmpeg as
 * QuickTime, AVI, DV or a numbered PNG sequence. Write checks the numbers and runs one Export,
 * which opens the encoders and the muxer, then alternates a picture with the sound up to that
 * picture's end. The muxer's files are opened, written and closed through callbacks that work on
 * hidden temporary files. Finish renames these to their final names only after the movie is
 * complete. A cancel or an exception leaves the rest to the destructor, which removes whatever was
 * not renamed.
 */
#include "app/export/EX_MovieWriter.h"

#include "app/media/MMX_TrackSource.h"
#include "document/media/MMX_AVLibrary.h"
#include "foundation/database/DB_FileSystem.h"
#include "foundation/messages/UT_Progress.h"

#include <QImage>
#include <QPainter>
#include <QSysInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

namespace EX_MovieWriterDetail {

// The rate at which the sound source is asked for samples, whatever rate is written. DV's 48000 is
// reached by resampling.
constexpr int kSoundRate = 44100;
constexpr int kDvSoundRate = 48000;
constexpr int kChannels = 2;
constexpr int kIoBufferSize = 1 << 16;
// Picture times are asked for in hundredths of a frame, so the request's time scale must be the
// frame rate times this same 100.
constexpr std::int64_t kVideoUnitsPerFrame = 100;
constexpr int kProgressRange = 65536;

// --- the files, under temporary names, written through DB_FileSystem ---

struct Output
{
    // Emptied once the file has its final name. A name still here tells Abandon to remove the
    // file.
    std::string temporary;
    std::string final;
    // -1 when there is no open descriptor, so a file is closed only once.
    int handle = -1;
    int error = 0; // the first failure of a write or seek, kept: it cannot be thrown through FFmpeg
};

// Shared with the muxer through its opaque pointer, so it has to outlive the format context.
struct Outputs
{
    std::string target;
    // A deque: FFmpeg holds pointers to its elements.
    std::deque<Output> files;
    // Kept apart from the files' own errors, because a file that could not be created is taken off
    // the list again.
    int openError = 0;
};

std::string Folder(std::string const& path)
{
    std::size_t const slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string NameOf(std::string const& path)
{
    std::size_t const slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A fresh name beside the target, hidden, that no one else uses.
std::string TemporaryBeside(std::string const& path)
{
    // The process id keeps two running programs apart and the counter two files of one program.
    // For /a/m.mov the name is like /a/.m.mov.1234-0.part. Being in the target's folder, it can be
    // renamed into place without copying between file systems.
    static std::atomic<unsigned> counter{0};
    DB_FileSystem& files = DB_FileSystem::Get();
    for (;;) {
        std::string const candidate = Folder(path) + "/." + NameOf(path) + "." + std::to_string(::getpid()) + "-" +
                                      std::to_string(counter++) + ".part";
        if (!files.Exists(candidate))
            return candidate;
    }
}

int WritePacket(void* opaque, std::uint8_t* bytes, int size)
{
    auto* output = static_cast<Output*>(opaque);
    // After the first failure nothing more is written, and later calls return that same error.
    if (output->error == 0)
        output->error = DB_FileSystem::Get().Write(output->handle, bytes, static_cast<std::size_t>(size));
    return output->error == 0 ? size : AVERROR(output->error);
}

std::int64_t SeekOutput(void* opaque, std::int64_t offset, int whence)
{
    auto* output = static_cast<Output*>(opaque);
    // Only moves from the start are asked of a file written from the start; its size is not known here.
    if ((whence & ~AVSEEK_FORCE) != SEEK_SET)
        return AVERROR(ENOSYS);
    if (output->error == 0)
        output->error = DB_FileSystem::Get().Seek(output->handle, offset);
    return output->error == 0 ? offset : AVERROR(output->error);
}

// The muxer opens its files through here (an image sequence one per picture).
int OpenOutput(AVFormatContext* format, AVIOContext** io, char const* url, int flags, AVDictionary**)
{
    auto* outputs = static_cast<Outputs*>(format->opaque);
    if (!(flags & AVIO_FLAG_WRITE))
        return AVERROR(EPERM);
    // The entry is made before the file, because the I/O context below needs an address that stays
    // valid until the file is closed.
    Output& output = outputs->files.emplace_back();
    output.final = url;
    output.temporary = TemporaryBeside(output.final);
    if (int const error = DB_FileSystem::Get().CreateFile(output.temporary, output.handle); error != 0) {
        // Nothing was created, so the entry must go: Abandon would otherwise try to remove that
        // name.
        outputs->files.pop_back();
        outputs->openError = error;
        return AVERROR(error);
    }
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    *io = buffer ? avio_alloc_context(buffer, kIoBufferSize, 1, &output, nullptr, WritePacket, SeekOutput) : nullptr;
    // The file exists by now. Its entry stays on the list with an open handle, and Abandon closes
    // and removes it.
    if (!*io) {
        av_free(buffer);
        return AVERROR(ENOMEM);
    }
    return 0;
}

// Closes the descriptor once FFmpeg is done with it; a late failure is kept like the others.
int CloseOutput(AVFormatContext*, AVIOContext* io)
{
    if (!io)
        return 0;
    // The flush may still call WritePacket, so it has to run before the error is looked at and the
    // descriptor closed.
    avio_flush(io);
    auto* output = static_cast<Output*>(io->opaque);
    if (output->handle >= 0) {
        DB_FileSystem& files = DB_FileSystem::Get();
        // On the disk before it may replace anything.
        if (output->error == 0)
            output->error = files.Sync(output->handle);
        int const error = files.Close(output->handle);
        output->handle = -1;
        if (output->error == 0)
            output->error = error;
    }
    // The buffer is freed through the context, since FFmpeg may have replaced the one allocated in
    // OpenOutput. avio_context_free does not free it.
    av_freep(&io->buffer);
    avio_context_free(&io);
    return 0;
}

// --- FFmpeg's objects, freed whatever happens ---

struct CodecFree
{
    // FFmpeg's free functions take the address of a pointer and set it to null. Here that is the
    // parameter, a copy, which suits unique_ptr.
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct FrameFree
{
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree
{
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerFree
{
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
struct ResamplerFree
{
    void operator()(SwrContext* resampler) const { swr_free(&resampler); }
};
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFree>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFree>;

std::string ErrorText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

// What a format writes.
struct Layout
{
    // FFmpeg's short name of the container.
    char const* muxer;
    AVCodecID video;
    AVPixelFormat pixels;
    // The size in the encoder's own pixels, which may differ from the size in the settings.
    int width;
    int height;
    // How long one written picture lasts, in seconds. It is also the encoder's time base, so a
    // picture's timestamp is simply its number.
    AVRational frameTime;
    AVCodecID sound; // AV_CODEC_ID_NONE: no sound
    int soundRate;
};

// The codec type decides first, whatever the container. Both DV types give the same encoder, as
// the choice between the two standards is made by settings.ntsc in LayoutOf.
AVCodecID VideoCodecOf(EX_MovieWriter::Settings const& settings)
{
    switch (settings.codecType) {
    case 0x726C6520: // 'rle '
        return AV_CODEC_ID_QTRLE;
    case 0x63766964: // 'cvid'
        return AV_CODEC_ID_CINEPAK;
    case 0x64766320: // 'dvc '
    case 0x64766370: // 'dvcp'
        return AV_CODEC_ID_DVVIDEO;
    case 0x706E6720: // 'png '
        return AV_CODEC_ID_PNG;
    default:
        break;
    }
    // A codec type not listed above falls back to the container's usual codec.
    switch (settings.subtype) {
    case EX_MovieWriter::s_avi:
        return AV_CODEC_ID_CINEPAK;
    case EX_MovieWriter::s_dvStream:
        return AV_CODEC_ID_DVVIDEO;
    case EX_MovieWriter::s_imageSequence:
        return AV_CODEC_ID_PNG;
    default:
        return AV_CODEC_ID_QTRLE;
    }
}

// Turns the settings into what FFmpeg is told. LayoutOf and WrittenSize call each other:
// WrittenSize comes here only for DV, and the DV case does not call it back. That split must stay,
// or the two would recurse without end.
Layout LayoutOf(EX_MovieWriter::Settings const& settings)
{
    // Write refuses a rate of 0, but WrittenSize can be called without that check, so the
    // denominator is held at 1 or more.
    AVRational const sceneFrame{1, std::max(1, settings.frameRate)};
    switch (settings.subtype) {
    case EX_MovieWriter::s_dvStream:
        // DV fixes its size, rate and pixel format by the standard. The width, height and frame
        // rate of the settings do not enter here; the pictures are fitted in later.
        if (settings.ntsc)
            return {"dv", AV_CODEC_ID_DVVIDEO, AV_PIX_FMT_YUV411P,    720,
                    480,  {1001, 30000},       AV_CODEC_ID_PCM_S16LE, kDvSoundRate};
        return {"dv", AV_CODEC_ID_DVVIDEO, AV_PIX_FMT_YUV420P, 720, 576, {1, 25}, AV_CODEC_ID_PCM_S16LE, kDvSoundRate};
    case EX_MovieWriter::s_imageSequence:
        return {"image2",
                AV_CODEC_ID_PNG,
                settings.depth == 32 ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB24,
                settings.width,
                settings.height,
                sceneFrame,
                AV_CODEC_ID_NONE,
                0};
    case EX_MovieWriter::s_avi: {
        AVCodecID const codec = VideoCodecOf(settings);
        EX_MovieWriter::Size const size = EX_MovieWriter::WrittenSize(settings);
        return {"avi",
                codec,
                codec == AV_CODEC_ID_PNG ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB24,
                size.width,
                size.height,
                sceneFrame,
                AV_CODEC_ID_PCM_S16LE,
                kSoundRate};
    }
    default: {
        AVCodecID const codec = VideoCodecOf(settings);
        // The formats follow what the encoders accept: QuickTime RLE takes alpha first (ARGB), PNG
        // takes it last (RGBA), and Cinepak gets no alpha at any depth.
        AVPixelFormat pixels = settings.depth == 32 ? AV_PIX_FMT_ARGB : AV_PIX_FMT_RGB24;
        if (codec == AV_CODEC_ID_PNG)
            pixels = settings.depth == 32 ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB24;
        if (codec == AV_CODEC_ID_CINEPAK)
            pixels = AV_PIX_FMT_RGB24;
        EX_MovieWriter::Size const size = EX_MovieWriter::WrittenSize(settings);
        return {"mov", codec, pixels, size.width, size.height, sceneFrame, AV_CODEC_ID_PCM_S16BE, kSoundRate};
    }
    }
}

// One export: the muxer, its encoders and the conversions, with the first failure kept to be thrown afterwards.
class Export
{
public:
    // Only stores its arguments; the work that can fail waits for Run. An exception there meets a
    // complete object, so the destructor runs and cleans up. The sources and the progress are not
    // owned and must outlive the export. A format without sound drops the sound source here.
    Export(std::string const& target, EX_MovieWriter::Settings const& settings, MMX_TrackSource& video, int sceneFrames,
           MMX_TrackSource* sound, UT_Progress* progress)
        : m_settings(settings), m_layout(LayoutOf(settings)), m_video(video), m_sceneFrames(sceneFrames),
          m_sound(m_layout.sound == AV_CODEC_ID_NONE ? nullptr : sound), m_progress(progress)
    {
        m_outputs.target = target;
    }
    ~Export() { Abandon(); }

    // Returns false when the user cancelled and throws when something failed. In both cases the
    // destructor removes the temporary files.
    bool Run()
    {
        Open();
        int const frames = EX_MovieWriter::OutputFrameCount(m_settings, m_sceneFrames);
        if (m_progress)
            m_progress->SetRange(0, kProgressRange, kProgressRange);
        for (int frame = 0; frame < frames; ++frame) {
            if (Cancelled())
                return false;
            WriteVideoFrame(frame);
            // The end is counted from the movie's start, not added up picture by picture, so
            // rounding does not build up. At 25 pictures a second and 44100 Hz the first picture
            // asks for 1764 samples and the second for 3528. For NTSC DV at 48000 Hz the first end
            // is 1601.6, rounded to 1602.
            if (m_soundStream)
                WriteSoundUpTo(av_rescale_q(frame + 1, m_layout.frameTime, AVRational{1, m_soundCodec->sample_rate}));
            // The product is taken in 64 bits, as 32768 frames times 65536 would already overflow
            // an int. Frame 3 of 4 gives 49152.
            if (m_progress)
                m_progress->SetPos(static_cast<unsigned>(std::int64_t(frame + 1) * kProgressRange / frames));
        }
        // The last chance to cancel: Finish replaces the user's file.
        if (Cancelled())
            return false;
        Finish();
        return true;
    }

private:
    bool Cancelled()
    {
        // An export without a progress object cannot be cancelled.
        if (!m_progress)
            return false;
        m_progress->PeekAndPump();
        return m_progress->Cancelled();
    }

    // Names the target the user chose, not the temporary file or the numbered picture in which the
    // failure happened.
    [[noreturn]] void Fail(std::string const& reason) const
    {
        throw std::runtime_error("The movie \"" + m_outputs.target + "\" could not be written: " + reason);
    }

    // For FFmpeg's results, where a negative number is a failure. The callbacks can only pass an
    // error code through FFmpeg, so the reason they kept is looked up here.
    void Check(int result, char const* what) const
    {
        if (result >= 0)
            return;
        // A failure of the file system says more than FFmpeg's code for it.
        for (Output const& output : m_outputs.files)
            if (output.error != 0)
                Fail(std::strerror(output.error));
        if (m_outputs.openError != 0)
            Fail(std::strerror(m_outputs.openError));
        Fail(std::string(what) + ": " + ErrorText(result));
    }

    // The order is fixed: the callbacks are set before anything opens a file, and the streams are
    // complete before the header, which describes them.
    void Open()
    {
        if (MMX_AVLibrary::Enter() != 0)
            Fail("the movie libraries are missing");
        std::string const url =
            m_settings.subtype == EX_MovieWriter::s_imageSequence ? ImagePattern(m_outputs.target) : m_outputs.target;
        Check(avformat_alloc_output_context2(&m_format, nullptr, m_layout.muxer, url.c_str()), "no muxer");
        // OpenOutput gets the list of files back from this pointer, so it must be set before the
        // first open.
        m_format->opaque = &m_outputs;
        m_format->io_open = OpenOutput;
        m_format->io_close2 = CloseOutput;
        OpenVideo();
        if (m_sound)
            OpenSound();
        AVDictionary* options = nullptr;
        // Gives a QuickTime picture a whole number of ticks: at 25 pictures a second the time
        // scale is 2500 and a picture lasts 100.
        if (m_settings.subtype == EX_MovieWriter::s_quickTimeMovie)
            av_dict_set_int(&options, "video_track_timescale", std::int64_t(m_settings.frameRate) * 100, 0);
        // The first picture on disk is number 0001, although ImagePattern is built from the name
        // of number 0.
        if (m_settings.subtype == EX_MovieWriter::s_imageSequence)
            av_dict_set_int(&options, "start_number", 1, 0);
        // The image muxer carries AVFMT_NOFILE and opens its files itself. The others expect an
        // open file, which goes through the same callback and so gets a temporary name too.
        if (!(m_format->oformat->flags & AVFMT_NOFILE)) {
            int const opened = m_format->io_open(m_format, &m_format->pb, url.c_str(), AVIO_FLAG_WRITE, nullptr);
            if (opened < 0) {
                // Check throws, so the options have to be freed before it, here and after the
                // header.
                av_dict_free(&options);
                Check(opened, "cannot create the file");
            }
        }
        // The muxer may change the streams' time bases here, which is why Encode converts the
        // timestamps of every packet.
        int const header = avformat_write_header(m_format, &options);
        av_dict_free(&options);
        Check(header, "cannot begin the movie");
        m_packet.reset(av_packet_alloc());
        if (!m_packet)
            Fail("out of memory");
    }

    static std::string ImagePattern(std::string const& target)
    {
        std::string pattern = EX_MovieWriter::ImageSequenceName(target, 0);
        // The search runs from the end, so zeros in a folder's name stay as they are:
        // /a/0000/pic.png becomes /a/0000/pic%04d.png.
        std::size_t const digits = pattern.rfind("0000");
        return pattern.replace(digits, 4, "%04d");
    }

    void OpenVideo()
    {
        AVCodec const* codec = avcodec_find_encoder(m_layout.video);
        if (!codec)
            Fail(std::string("no encoder for ") + avcodec_get_name(m_layout.video));
        m_videoCodec.reset(avcodec_alloc_context3(codec));
        AVCodecContext* context = m_videoCodec.get();
        context->width = m_layout.width;
        context->height = m_layout.height;
        context->pix_fmt = m_layout.pixels;
        context->time_base = m_layout.frameTime;
        context->framerate = av_inv_q(m_layout.frameTime);
        context->sample_aspect_ratio = PixelAspect();
        // Without a key frame distance in the settings the encoder keeps its default.
        if (m_settings.keyFrameRate > 0)
            context->gop_size = m_settings.keyFrameRate;
        // Quality 0x400 is the best the encoder gives, 0 its least.
        int const quality = std::clamp(m_settings.spatialQuality, 0, 0x400);
        // Maps the scale linearly to a quantizer from 1 to 31: 0x400 gives 1, 0x200 gives 1 + 512
        // * 30 / 1024 = 16, and 0 gives 31.
        context->global_quality = FF_QP2LAMBDA * (1 + (0x400 - quality) * 30 / 0x400);
        // Containers with this flag keep the codec's headers once for the stream, and the encoder
        // must know that before it is opened.
        if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
            context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // Encoders that can share pictures (PNG) or slices (DV) out over threads get one per core.
        if (codec->capabilities & (AV_CODEC_CAP_FRAME_THREADS | AV_CODEC_CAP_SLICE_THREADS)) {
            // 0 lets FFmpeg choose the number of threads.
            context->thread_count = 0;
            context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        }
        Check(avcodec_open2(context, codec, nullptr), "the video encoder refused its settings");
        m_videoStream = avformat_new_stream(m_format, nullptr);
        if (!m_videoStream)
            Fail("out of memory");
        m_videoStream->time_base = m_layout.frameTime;
        // The containers take the pixel shape from the stream.
        m_videoStream->sample_aspect_ratio = context->sample_aspect_ratio;
        // The parameters are copied after the encoder is opened, because opening can add header
        // data that the container needs.
        Check(avcodec_parameters_from_context(m_videoStream->codecpar, context), "video parameters");
        m_picture.reset(av_frame_alloc());
        if (!m_picture)
            Fail("out of memory");
        // One picture buffer serves the whole movie. Format and size must be set before
        // av_frame_get_buffer, which works out the planes from them.
        m_picture->format = context->pix_fmt;
        m_picture->width = context->width;
        m_picture->height = context->height;
        Check(av_frame_get_buffer(m_picture.get(), 0), "picture buffer");
    }

    void OpenSound()
    {
        AVCodec const* codec = avcodec_find_encoder(m_layout.sound);
        if (!codec)
            Fail(std::string("no encoder for ") + avcodec_get_name(m_layout.sound));
        m_soundCodec.reset(avcodec_alloc_context3(codec));
        AVCodecContext* context = m_soundCodec.get();
        context->sample_fmt = AV_SAMPLE_FMT_S16;
        context->sample_rate = m_layout.soundRate;
        av_channel_layout_default(&context->ch_layout, kChannels);
        // One tick is one sample, so a sound frame's timestamp is the number of samples written
        // before it.
        context->time_base = AVRational{1, m_layout.soundRate};
        if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
            context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        Check(avcodec_open2(context, codec, nullptr), "the sound encoder refused its settings");
        m_soundStream = avformat_new_stream(m_format, nullptr);
        if (!m_soundStream)
            Fail("out of memory");
        m_soundStream->time_base = context->time_base;
        Check(avcodec_parameters_from_context(m_soundStream->codecpar, context), "sound parameters");
        // Needed for DV alone, whose 48000 Hz differs from the 44100 Hz of the mix. Otherwise
        // m_resampler stays null and the samples pass unchanged.
        if (m_layout.soundRate != kSoundRate) {
            AVChannelLayout stereo{};
            av_channel_layout_default(&stereo, kChannels);
            SwrContext* resampler = nullptr;
            Check(swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, m_layout.soundRate, &stereo,
                                      AV_SAMPLE_FMT_S16, kSoundRate, 0, nullptr),
                  "resampler");
            // The pointer takes over before swr_init, so a failure there still frees the
            // resampler.
            m_resampler.reset(resampler);
            Check(swr_init(resampler), "resampler");
        }
    }

    // The scene frame a movie frame shows: the same one, or for DV the one at the DV frame's time.
    int SceneFrameOf(int frame) const
    {
        if (m_settings.subtype != EX_MovieWriter::s_dvStream)
            return frame;
        // Rounding down picks the scene frame showing at that moment. For a 24 frame project in
        // PAL, movie frame 10 is at 0.4 s, which is scene frame 9.6, so frame 9 is shown.
        std::int64_t const scene =
            av_rescale_q_rnd(frame, m_layout.frameTime, AVRational{1, m_settings.frameRate}, AV_ROUND_DOWN);
        return static_cast<int>(std::min<std::int64_t>(scene, m_sceneFrames - 1));
    }

    void WriteVideoFrame(int frame)
    {
        MMX_ExportDataRequest request;
        // In seconds this is the scene frame divided by the frame rate: frame 50 at 25 a second
        // asks for 5000 / 2500 = 2 s.
        request.requestedTime = std::int64_t(SceneFrameOf(frame)) * kVideoUnitsPerFrame;
        request.timeScale = m_settings.frameRate * 100;
        if (int const result = m_video.GetData(request); result != 0)
            Fail("the frame " + std::to_string(SceneFrameOf(frame) + 1) + " could not be rendered (error " +
                 std::to_string(result) + ")");
        auto const* description = static_cast<MMX_ImageDescription const*>(request.description);
        // The encoder may still hold the buffer of an earlier picture, above all when it works in
        // threads. This gives the frame a buffer of its own again, so the next picture does not
        // overwrite one that is still waiting.
        Check(av_frame_make_writable(m_picture.get()), "picture buffer");
        Convert(*description, static_cast<std::uint8_t const*>(request.dataPtr));
        m_picture->pts = frame;
        Encode(m_videoCodec.get(), m_picture.get(), m_videoStream);
    }

    // The rendered picture into the encoder's frame: converted, scaled to the written size or, for DV, fitted into
    // the standard's frame.
    void Convert(MMX_ImageDescription const& description, std::uint8_t const* pixels)
    {
        bool const alpha = description.depth == 32;
        bool const littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
        // The renderer leaves the background clear: unless the settings keep the alpha, the picture is opaque, its
        // background the scene's colour.
        AVPixelFormat source = AV_PIX_FMT_RGB24;
        // The renderer's 32-bit pixels are machine words, so their bytes in memory are B, G, R, A
        // on a little-endian machine and A, R, G, B on a big-endian one. The formats with a 0
        // ignore the alpha byte.
        if (alpha && m_settings.depth == 32)
            source = littleEndian ? AV_PIX_FMT_BGRA : AV_PIX_FMT_ARGB;
        else if (alpha)
            source = littleEndian ? AV_PIX_FMT_BGR0 : AV_PIX_FMT_0RGB;
        int width = description.width;
        int height = description.height;
        int stride = description.bytesPerRow;
        // Declared outside the branch because pixels points into it until sws_scale has run.
        QImage fitted;
        // DV has no alpha: the picture is taken as opaque, as the formats without alpha take it.
        if (m_settings.subtype == EX_MovieWriter::s_dvStream) {
            fitted =
                FitInto(QImage(pixels, width, height, stride, alpha ? QImage::Format_RGB32 : QImage::Format_RGB888));
            pixels = fitted.constBits();
            width = fitted.width();
            height = fitted.height();
            stride = int(fitted.bytesPerLine());
            source = littleEndian ? AV_PIX_FMT_BGR0 : AV_PIX_FMT_0RGB;
        }
        // A picture of another size than the codec takes is scaled to it, never padded.
        bool const sameSize = width == m_picture->width && height == m_picture->height;
        // sws_getCachedContext reuses the old scaler when nothing changed, and otherwise frees it
        // and makes another. The pointer must therefore be released to it, or the old scaler would
        // be freed twice. At equal size only the pixel format changes, and point sampling is
        // enough.
        m_scaler.reset(sws_getCachedContext(m_scaler.release(), width, height, source, m_picture->width,
                                            m_picture->height, static_cast<AVPixelFormat>(m_picture->format),
                                            sameSize ? SWS_POINT : SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!m_scaler)
            Fail("no conversion to the encoder's pictures");
        // The source formats are packed, so all the pixels are in the first plane.
        std::uint8_t const* planes[4] = {pixels, nullptr, nullptr, nullptr};
        int const strides[4] = {stride, 0, 0, 0};
        sws_scale(m_scaler.get(), planes, strides, 0, height, m_picture->data, m_picture->linesize);
    }

    // DV's pixels are not square: its frame shows 4:3, or 16:9 for a camera nearer that shape.
    bool Widescreen() const
    {
        // The limit is halfway between the two shapes, about 1.556: 1920 by 1080 (1.78) is wide,
        // 720 by 480 (1.5) is not.
        return m_settings.subtype == EX_MovieWriter::s_dvStream && m_settings.height > 0 &&
               double(m_settings.width) / m_settings.height > (4.0 / 3.0 + 16.0 / 9.0) / 2;
    }

    AVRational PixelAspect() const
    {
        if (m_settings.subtype != EX_MovieWriter::s_dvStream)
            return ShownPixelAspect();
        // Each ratio stretches the 720 stored pixels to the shape shown. For PAL, 720 * 16 / 15 =
        // 768 by 576 is 4:3, and 720 * 64 / 45 = 1024 by 576 is 16:9.
        if (m_settings.ntsc)
            return Widescreen() ? AVRational{32, 27} : AVRational{8, 9};
        return Widescreen() ? AVRational{64, 45} : AVRational{16, 15};
    }

    // The pixel shape that shows the written picture at the shape asked for: square unless the codec's sizes
    // differ from it.
    AVRational ShownPixelAspect() const
    {
        // Without a shown size the settings' own size is the shape asked for.
        int const shownWidth = m_settings.shownWidth > 0 ? m_settings.shownWidth : m_settings.width;
        int const shownHeight = m_settings.shownHeight > 0 ? m_settings.shownHeight : m_settings.height;
        AVRational aspect{1, 1};
        // If Cinepak writes 324 by 240 for a wanted 322 by 240, the result is 322:324, reduced to
        // 161:162. The products are taken in 64 bits, and av_reduce brings them back into the
        // range of an int.
        av_reduce(&aspect.num, &aspect.den, std::int64_t(shownWidth) * m_layout.height,
                  std::int64_t(shownHeight) * m_layout.width, INT_MAX);
        return aspect;
    }

    // The picture over the whole DV frame at its pixel aspect; a camera of another shape than the frame's fills it
    // one way and is centred between black bars the other.
    QImage FitInto(QImage const& picture) const
    {
        QImage fitted(m_layout.width, m_layout.height, QImage::Format_ARGB32);
        fitted.fill(Qt::black);
        AVRational const aspect = PixelAspect();
        // In square pixels the frame is this wide.
        double const shownWidth = double(fitted.width()) * aspect.num / aspect.den;
        // The picture is first fitted in square pixels, and its width then turned back into stored
        // ones. A square picture in 4:3 PAL fits as 576 by 576 in 768 by 576, which is 576 * 15 /
        // 16 = 540 stored pixels, with 90 black ones on either side.
        QSizeF const shown = QSizeF(picture.size()).scaled(QSizeF(shownWidth, fitted.height()), Qt::KeepAspectRatio);
        double const width = std::min<double>(fitted.width(), shown.width() * aspect.den / aspect.num);
        double const height = std::min<double>(fitted.height(), shown.height());
        QPainter painter(&fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF((fitted.width() - width) / 2, (fitted.height() - height) / 2, width, height), picture);
        return fitted;
    }

    // Sound up to the time (in samples of the written rate): the mix, then silence where it ends before the movie.
    void WriteSoundUpTo(std::int64_t until)
    {
        // Blocks from the source are written whole, so the count may pass the requested end. The
        // next call then writes less or nothing.
        while (m_soundWritten < until) {
            std::vector<std::int16_t> samples;
            if (!m_soundEnded) {
                samples = NextSamples();
                // In the round in which the mix ends, the empty block still goes to the resampler
                // and takes out its remainder. Later rounds skip this and give silence.
                if (m_resampler && (!samples.empty() || m_soundEnded))
                    samples = Resample(samples);
            }
            auto count = static_cast<std::int64_t>(samples.size()) / kChannels;
            if (count == 0 && !m_soundEnded)
                continue; // the resampler holds the samples back for now
            if (count == 0) {
                // Silence goes out in blocks of at most 4096 samples per channel and stops exactly
                // at the requested end.
                count = std::min<std::int64_t>(until - m_soundWritten, 4096);
                samples.assign(std::size_t(count) * kChannels, 0);
            }
            WriteSamples(samples.data(), static_cast<int>(count));
        }
    }

    // Returns the next block of interleaved stereo samples at 44100 Hz. An empty result means the
    // mix has ended, and m_soundEnded is set.
    std::vector<std::int16_t> NextSamples()
    {
        if (m_soundEnded)
            return {};
        MMX_ExportDataRequest request;
        request.requestedTime = m_soundRead;
        request.timeScale = kSoundRate;
        int const result = m_sound->GetData(request);
        // A success without samples also counts as the end; otherwise the loop in WriteSoundUpTo
        // would ask for the same time forever.
        if (result == MMX_TrackSource::s_endOfData || (result == 0 && request.actualSampleCount <= 0)) {
            m_soundEnded = true;
            return {};
        }
        if (result != 0)
            Fail("the sound could not be mixed (error " + std::to_string(result) + ")");
        // Moves on by what the source delivered, which decides the time of the next request.
        m_soundRead += request.actualSampleCount;
        // The mix is in the machine's own byte order, whatever its description says.
        auto const* data = static_cast<std::int16_t const*>(request.dataPtr);
        return std::vector<std::int16_t>(data, data + std::size_t(request.actualSampleCount) * kChannels);
    }

    // Empty samples at the mix's end take out what the resampler still holds.
    std::vector<std::int16_t> Resample(std::vector<std::int16_t> const& samples)
    {
        auto const count = static_cast<int>(samples.size() / kChannels);
        // An upper limit that includes what the resampler still holds. The vector is cut to the
        // true count afterwards.
        int const room = swr_get_out_samples(m_resampler.get(), count);
        std::vector<std::int16_t> out(std::size_t(std::max(room, 0)) * kChannels);
        std::uint8_t* outPlanes[1] = {reinterpret_cast<std::uint8_t*>(out.data())};
        std::uint8_t const* inPlanes[1] = {reinterpret_cast<std::uint8_t const*>(samples.data())};
        // A null input tells the resampler that no more samples come and that it should give out
        // the rest.
        int const made = swr_convert(m_resampler.get(), outPlanes, room, count > 0 ? inPlanes : nullptr, count);
        Check(made, "resampling");
        out.resize(std::size_t(made) * kChannels);
        return out;
    }

    void WriteSamples(std::int16_t const* samples, int count)
    {
        FramePtr frame(av_frame_alloc());
        if (!frame)
            Fail("out of memory");
        frame->format = AV_SAMPLE_FMT_S16;
        frame->sample_rate = m_soundCodec->sample_rate;
        frame->nb_samples = count;
        Check(av_channel_layout_copy(&frame->ch_layout, &m_soundCodec->ch_layout), "sound layout");
        Check(av_frame_get_buffer(frame.get(), 0), "sound buffer");
        // The samples are interleaved, so one plane holds both channels: 1024 samples take 1024 *
        // 2 * 2 = 4096 bytes.
        std::memcpy(frame->data[0], samples, std::size_t(count) * kChannels * sizeof(std::int16_t));
        // The timestamp is the count before this block, so it must be set before the count moves
        // on.
        frame->pts = m_soundWritten;
        m_soundWritten += count;
        Encode(m_soundCodec.get(), frame.get(), m_soundStream);
    }

    // Sends one frame and writes the packets that are ready. An encoder may keep frames back, so a
    // call can write no packet or several. A null frame tells it that the stream has ended, and
    // the loop then runs until it is empty.
    void Encode(AVCodecContext* codec, AVFrame* frame, AVStream* stream)
    {
        Check(avcodec_send_frame(codec, frame), "encoding");
        for (;;) {
            int const received = avcodec_receive_packet(codec, m_packet.get());
            // EAGAIN means the encoder wants another frame first, EOF that it has been emptied.
            // Neither is a failure.
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
                return;
            Check(received, "encoding");
            // Each picture lasts one frame; without it the last would last nothing and players would drop it.
            if (m_packet->duration == 0 && codec->codec_type == AVMEDIA_TYPE_VIDEO)
                m_packet->duration = 1;
            // Converts the duration as well, so it must follow the setting of the duration, which
            // is in the encoder's ticks. In a 25 frame QuickTime movie with a stream base of
            // 1/2500, picture 3 goes from 3 to 300.
            av_packet_rescale_ts(m_packet.get(), codec->time_base, stream->time_base);
            m_packet->stream_index = stream->index;
            // The muxer takes over the packet's data and leaves the packet blank, so the one
            // m_packet can be filled again.
            Check(av_interleaved_write_frame(m_format, m_packet.get()), "writing");
        }
    }

    // The order matters: the encoders give out their last packets, the trailer ends the movie, and
    // the file is closed. Only then are the errors checked and the files renamed.
    void Finish()
    {
        Encode(m_videoCodec.get(), nullptr, m_videoStream);
        if (m_soundStream)
            Encode(m_soundCodec.get(), nullptr, m_soundStream);
        Check(av_write_trailer(m_format), "ending the movie");
        // The errors are checked after the close, since the last flush, the sync and the close can
        // each add one.
        CloseMainFile();
        for (Output const& output : m_outputs.files)
            if (output.error != 0)
                Fail(std::strerror(output.error));
        DB_FileSystem& files = DB_FileSystem::Get();
        // Only a complete movie replaces what the user had.
        for (std::size_t i = 0; i < m_outputs.files.size(); ++i) {
            Output& output = m_outputs.files[i];
            if (int const error = files.Rename(output.temporary, output.final); error != 0)
                Fail(std::strerror(error));
            // Tells Abandon that this file is finished and must not be removed.
            output.temporary.clear();
        }
        files.SyncFolder(Folder(m_outputs.target));
    }

    void CloseMainFile()
    {
        if (m_format && m_format->pb && !(m_format->oformat->flags & AVFMT_NOFILE)) {
            CloseOutput(m_format, m_format->pb);
            // With no context left here, the second call, from Abandon, does nothing. An image
            // sequence has no main file, and its muxer closes the pictures itself.
            m_format->pb = nullptr;
        }
    }

    // Frees everything and removes every temporary left (all of them, unless the export succeeded).
    void Abandon()
    {
        // The main file is closed while the format context still exists, as it is reached through
        // it.
        CloseMainFile();
        if (m_format) {
            avformat_free_context(m_format);
            m_format = nullptr;
        }
        DB_FileSystem& files = DB_FileSystem::Get();
        for (Output& output : m_outputs.files) {
            // For a file whose context was never closed, such as one that got no buffer.
            if (output.handle >= 0)
                files.Close(output.handle);
            output.handle = -1;
            if (!output.temporary.empty())
                files.Remove(output.temporary);
        }
    }

    EX_MovieWriter::Settings m_settings;
    // Must stay declared before m_sound, whose initializer reads it.
    Layout m_layout;
    MMX_TrackSource& m_video;
    int m_sceneFrames = 0;
    MMX_TrackSource* m_sound = nullptr;
    UT_Progress* m_progress = nullptr;
    Outputs m_outputs;
    AVFormatContext* m_format = nullptr;
    CodecPtr m_videoCodec;
    CodecPtr m_soundCodec;
    // Both streams belong to m_format and are freed with it. A null m_soundStream means the movie
    // is written without sound.
    AVStream* m_videoStream = nullptr;
    AVStream* m_soundStream = nullptr;
    FramePtr m_picture;
    PacketPtr m_packet;
    ScalerPtr m_scaler;
    ResamplerPtr m_resampler;
    std::int64_t m_soundRead = 0;    // samples asked of the source, at 44100 Hz
    std::int64_t m_soundWritten = 0; // samples encoded, at the written rate
    bool m_soundEnded = false;
};

} // namespace EX_MovieWriterDetail

// Puts the number before the extension: /a/pic.png with frame 7 gives /a/pic0007.png. A name
// without a dot, or with only a leading one, gets it at the end. From 10000 on the number takes
// five digits.
std::string EX_MovieWriter::ImageSequenceName(std::string const& target, int frame)
{
    using EX_MovieWriterDetail::NameOf;
    std::string const name = NameOf(target);
    std::size_t const dot = name.rfind('.');
    std::size_t const cut = target.size() - name.size() + (dot == std::string::npos || dot == 0 ? name.size() : dot);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", frame);
    return target.substr(0, cut) + digits + target.substr(cut);
}

// The size the file will really have, used by the settings dialog as well as by the writer.
EX_MovieWriter::Size EX_MovieWriter::WrittenSize(Settings const& settings)
{
    using namespace EX_MovieWriterDetail;
    if (settings.subtype == s_dvStream) {
        Layout const layout = LayoutOf(settings);
        return {layout.width, layout.height};
    }
    if (VideoCodecOf(settings) != AV_CODEC_ID_CINEPAK)
        return {settings.width, settings.height};
    // Cinepak works in blocks of 4 by 4 pixels, so a side goes to the nearest multiple of 4,
    // halves upwards: 321 gives 320, 322 gives 324, and 1 gives the least, 4.
    auto const nearest = [](int length) { return std::max(4, (length + 2) / 4 * 4); };
    return {nearest(settings.width), nearest(settings.height)};
}

// DV runs at its own rate, so the same length takes another number of pictures; the other formats
// write one per scene frame.
int EX_MovieWriter::OutputFrameCount(Settings const& settings, int sceneFrames)
{
    if (settings.subtype != s_dvStream || settings.frameRate <= 0)
        return sceneFrames;
    AVRational const dvFrame = settings.ntsc ? AVRational{1001, 30000} : AVRational{1, 25};
    // Rounding up keeps the end of the scene: 10 frames at 24 a second last 10.42 PAL frames, so
    // 11 are written.
    return static_cast<int>(av_rescale_q_rnd(sceneFrames, AVRational{1, settings.frameRate}, dvFrame, AV_ROUND_UP));
}

bool EX_MovieWriter::Write(std::string const& target, Settings const& settings, MMX_TrackSource& video, int frameCount,
                           MMX_TrackSource* sound, UT_Progress* progress)
{
    // Checked before any file is created. The code below divides by the frame rate and the height
    // and relies on this.
    if (frameCount <= 0 || settings.width <= 0 || settings.height <= 0 || settings.frameRate <= 0)
        throw std::runtime_error("The movie \"" + target + "\" could not be written: it has no pictures");
    EX_MovieWriterDetail::Export movie(target, settings, video, frameCount, sound, progress);
    return movie.Run();
}
