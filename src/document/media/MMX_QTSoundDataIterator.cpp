/*
 * Decodes a sound held in memory and delivers interleaved samples in the rate, depth and channel
 * count the caller asks for. Open lets FFmpeg read the bytes through callbacks, then finds the
 * stream's start time and length and ends in Reset. From there data is pulled: FillNextBuffer
 * empties m_pending, and when that runs dry ProduceOutput decodes a frame, drops what lies before
 * m_nativeStart, converts the rest and appends it. Positions exist in two units, output frames
 * (m_position, m_outputSkip) and native frames (m_nativeStart, m_nativeNext), and Seek translates
 * between them.
 */
#include "document/media/MMX_QTSoundDataIterator.h"

#include "document/media/MMX_SoundData.h"
#include "graphics/imagecodec/QT_Exception.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <numeric>
#include <string>

namespace {

constexpr int kInputBufferSize = 32768;
// Packets decoded and dropped before a seek target in a frame-based stream: their decoder state (overlaps, bit
// reservoirs) is rebuilt by then.
constexpr std::size_t kPrimingPackets = 7;
// Bounds of the formats taken from a file or asked of the decoder.
constexpr std::uint32_t kMaxRate = 768000;
constexpr int kMaxChannels = 64;
// The demuxers of the supported sound formats and of the movies whose sound is imported (MPEG and AVI included);
// no other may read the bytes (some would open further files).
constexpr char kDemuxers[] = "wav,aiff,mp3,au,mov,mpeg,avi";
// The most a frame-based decoder delivers beyond its stream's stated length: the rest of the last packet, padding
// that the encoder added (about 1024 frames for AAC, twice that for its high-efficiency kind).
constexpr std::int64_t kMostEndPadding = 4096;

// Installed as the demuxer's io_open, so a file that refers to other files cannot have them
// opened. The sound itself comes through pb and does not pass here.
int RefuseOpen(AVFormatContext*, AVIOContext**, char const*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

// Relies on the order of FFmpeg's codec numbers, where the PCM kinds lie between these two. PCM
// can be decoded from any packet on its own; other codecs, ADPCM included, count as frame-based
// and need the packets before.
bool IsSampleBased(AVCodecID codec)
{
    return codec >= AV_CODEC_ID_PCM_S16LE && codec < AV_CODEC_ID_ADPCM_IMA_QT;
}

// 24 bits share the 32-bit format with 32, since the converter has no packed 24-bit one;
// ProduceOutput cuts the samples down.
AVSampleFormat OutputSampleFormat(int bits)
{
    switch (bits) {
    case 8:
        return AV_SAMPLE_FMT_U8;
    case 16:
        return AV_SAMPLE_FMT_S16;
    default:
        return AV_SAMPLE_FMT_S32;
    }
}

// Gives the depth offered as the sound's own. Compressed sound has no real depth and counts as 16.
// PCM uses the decoder's sample size, lowered to the raw size in whole bytes: 24-bit sound decoded
// into 32-bit samples gives 24, and 20 raw bits give (20 + 7) / 8 * 8 = 24. Wider samples are
// capped at 32, and an unknown format, with size 0, ends at 16.
int NativeBits(AVCodecContext const& codec, bool frameBased)
{
    if (frameBased)
        return 16;
    int bits = av_get_bytes_per_sample(codec.sample_fmt) * 8;
    if (codec.bits_per_raw_sample > 0 && codec.bits_per_raw_sample < bits)
        bits = (codec.bits_per_raw_sample + 7) / 8 * 8;
    if (bits > 32)
        bits = 32;
    return bits >= 8 ? bits : 16;
}

// A layout that is unspecified, inconsistent or made for another channel count is replaced by the
// default one for that count. The result may own memory, so the caller has to uninit it.
void LayoutOf(AVChannelLayout const& source, int channels, AVChannelLayout& out)
{
    if (source.order != AV_CHANNEL_ORDER_UNSPEC && source.nb_channels == channels && av_channel_layout_check(&source) &&
        av_channel_layout_copy(&out, &source) == 0)
        return;
    av_channel_layout_default(&out, channels);
}

} // namespace

MMX_QTSoundDataIterator::MMX_QTSoundDataIterator(UT_SharedPtr<MMX_SoundData> const& sound) : m_sound(sound)
{
    // The destructor does not run for an object whose constructor throws, so whatever Open had
    // made by then is freed here.
    try {
        Open();
    } catch (...) {
        Close();
        throw;
    }
}

MMX_QTSoundDataIterator::~MMX_QTSoundDataIterator()
{
    Close();
}

// FFmpeg's read callback. It copies at most what is left: with 100000 bytes and the position at
// 98304, a request for 32768 gives 1696, and the next one gives end of file.
int MMX_QTSoundDataIterator::ReadPacket(void* opaque, std::uint8_t* buffer, int size)
{
    auto& input = *static_cast<MemoryInput*>(opaque);
    unsigned long length = 0;
    QT_Handle const data = input.sound->GetSoundDataHandle(length);
    if (!data || size <= 0 || input.position < 0 || input.position >= static_cast<std::int64_t>(length))
        return AVERROR_EOF;
    std::int64_t const count = std::min<std::int64_t>(size, static_cast<std::int64_t>(length) - input.position);
    std::memcpy(buffer, data->constData() + input.position, static_cast<std::size_t>(count));
    input.position += count;
    return static_cast<int>(count);
}

std::int64_t MMX_QTSoundDataIterator::SeekInput(void* opaque, std::int64_t offset, int whence)
{
    auto& input = *static_cast<MemoryInput*>(opaque);
    unsigned long length = 0;
    input.sound->GetSoundDataHandle(length);
    auto const size = static_cast<std::int64_t>(length);
    std::int64_t base = 0;
    // AVSEEK_FORCE is a hint that may be mixed into whence and is masked off. AVSEEK_SIZE asks for
    // the length and must leave the position alone.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return size;
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = input.position;
        break;
    case SEEK_END:
        base = size;
        break;
    default:
        return AVERROR(EINVAL);
    }
    std::int64_t target = 0;
    // A target equal to the size is allowed; the next read then reports the end. A refused seek
    // leaves the position as it was.
    if (__builtin_add_overflow(base, offset, &target) || target < 0 || target > size)
        return AVERROR(EINVAL);
    input.position = target;
    return target;
}

void MMX_QTSoundDataIterator::Open()
{
    unsigned long length = 0;
    if (!m_sound || !m_sound->GetSoundDataHandle(length) || length == 0)
        throw QT_Exception(QT_Exception::s_fileNotFound);
    m_name = m_sound->GetName();
    m_input.sound = m_sound.Get();

    // The buffer must come from av_malloc because FFmpeg may free or replace it. Once the context
    // exists it holds the buffer; until then it has to be freed by hand.
    auto* const inputBuffer = static_cast<unsigned char*>(av_malloc(kInputBufferSize));
    if (!inputBuffer)
        throw QT_Exception(QT_Exception::s_memoryFull);
    m_io = avio_alloc_context(inputBuffer, kInputBufferSize, 0, &m_input, ReadPacket, nullptr, SeekInput);
    if (!m_io) {
        av_free(inputBuffer);
        throw QT_Exception(QT_Exception::s_memoryFull);
    }
    m_format = avformat_alloc_context();
    if (!m_format)
        throw QT_Exception(QT_Exception::s_memoryFull);
    m_format->pb = m_io;
    // With this flag avformat_close_input leaves pb alone, so Close frees m_io itself.
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // A copy from FFmpeg's allocator, because the format context frees its option strings itself.
    m_format->format_whitelist = av_strdup(kDemuxers);
    m_format->io_open = RefuseOpen;
    // The name's extension guides the probe, as a file name would.
    std::string const url = m_name.utf8();
    if (avformat_open_input(&m_format, url.c_str(), nullptr, nullptr) < 0) {
        m_format = nullptr; // freed by the failed open
        throw QT_Exception(QT_Exception::s_noCodec);
    }
    if (avformat_find_stream_info(m_format, nullptr) < 0)
        throw QT_Exception(QT_Exception::s_noCodec);
    // The first audio stream is taken; further ones, and a movie's pictures, are ignored.
    for (unsigned i = 0; i < m_format->nb_streams; ++i) {
        if (m_format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            m_streamIndex = static_cast<int>(i);
            break;
        }
    }
    if (m_streamIndex < 0)
        throw QT_Exception(QT_Exception::s_nilPointer);
    AVStream* const stream = m_format->streams[m_streamIndex];
    OpenDecoder();
    // The rate and the time base become divisors in the time conversions below, so zero or
    // negative values must stop here.
    if (m_codec->sample_rate <= 0 || static_cast<std::uint32_t>(m_codec->sample_rate) > kMaxRate ||
        m_codec->ch_layout.nb_channels <= 0 || m_codec->ch_layout.nb_channels > kMaxChannels ||
        stream->time_base.num <= 0 || stream->time_base.den <= 0)
        throw QT_Exception(QT_Exception::s_parameter);
    m_packet = av_packet_alloc();
    m_frame = av_frame_alloc();
    if (!m_packet || !m_frame)
        throw QT_Exception(QT_Exception::s_memoryFull);

    m_frameBased = !IsSampleBased(m_codec->codec_id);
    m_nativeSampleRate = m_sampleRate = static_cast<std::uint32_t>(m_codec->sample_rate);
    m_nativeChannels = m_channels = m_codec->ch_layout.nb_channels;
    m_nativeBitsPerSample = m_bitsPerSample = NativeBits(*m_codec, m_frameBased);
    // Packets have to be collected before FindStartTime, since a frame-based stream is decoded
    // from m_packets from here on and no longer from the demuxer.
    if (m_frameBased)
        ReadAllPackets();
    FindStartTime();

    MMX_SoundData::SoundFormat format;
    // When the sound states no format, the whole stream is decoded once just to count its frames,
    // which takes time on a long sound.
    m_nativeFrameCount = m_sound->GetSoundFormat(format) ? format.sampleCount : WithoutEndPadding(CountNativeFrames());
    // Finding the start and counting have used up the stream; Reset takes it back to the
    // beginning.
    Reset(m_sampleRate, m_bitsPerSample, m_channels);
}

void MMX_QTSoundDataIterator::OpenDecoder()
{
    // Freeing first lets RestartDecoder call this again and again on the same stream.
    avcodec_free_context(&m_codec);
    AVStream const* const stream = m_format->streams[m_streamIndex];
    AVCodec const* const decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        throw QT_Exception(QT_Exception::s_noCodec);
    m_codec = avcodec_alloc_context3(decoder);
    if (!m_codec)
        throw QT_Exception(QT_Exception::s_memoryFull);
    if (avcodec_parameters_to_context(m_codec, stream->codecpar) < 0)
        throw QT_Exception(QT_Exception::s_noCodec);
    m_codec->pkt_timebase = stream->time_base;
    m_codec->thread_count = 1;
    if (avcodec_open2(m_codec, decoder, nullptr) < 0)
        throw QT_Exception(QT_Exception::s_noCodec);
}

void MMX_QTSoundDataIterator::RestartDecoder()
{
    // A fresh decoder, not a flushed one: some decoders keep state across a flush (window shapes, predictors), and
    // the same position must always give the same samples.
    try {
        OpenDecoder();
    } catch (QT_Exception const&) {
        // No exception leaves here: with the decoder marked as ended, DecodeNextFrame reports the
        // end and FillNextBuffer fills up with silence.
        m_decoderEnded = true;
    }
}

// Keeps the chosen stream's packets in memory, so that a seek in a frame-based stream is just a
// change of index. Reading stops at the first error as it does at the end, and what was read until
// then is used.
void MMX_QTSoundDataIterator::ReadAllPackets()
{
    while (av_read_frame(m_format, m_packet) >= 0) {
        if (m_packet->stream_index == m_streamIndex && m_packet->size > 0) {
            AVPacket* const kept = av_packet_alloc();
            if (!kept) {
                av_packet_unref(m_packet);
                throw QT_Exception(QT_Exception::s_memoryFull);
            }
            // The move leaves m_packet blank, so the unref below does nothing to the kept data.
            av_packet_move_ref(kept, m_packet);
            m_packets.push_back(kept);
        }
        av_packet_unref(m_packet);
    }
}

// The first decoded frame's time stamp becomes native index 0, because streams need not start at
// time 0. Without a time stamp the start stays 0.
void MMX_QTSoundDataIterator::FindStartTime()
{
    m_startPts = 0;
    PositionSource(0);
    if (DecodeNextFrame() == Decoded::Frame) {
        std::int64_t const pts = m_frame->pts != AV_NOPTS_VALUE ? m_frame->pts : m_frame->best_effort_timestamp;
        if (pts != AV_NOPTS_VALUE)
            m_startPts = pts;
        av_frame_unref(m_frame);
    }
}

// Leaves the decoder at the end of the stream, so the caller must reposition before reading. The
// sum is kept in 64 bits and capped at the 32-bit maximum.
std::uint32_t MMX_QTSoundDataIterator::CountNativeFrames()
{
    PositionSource(0);
    std::uint64_t count = 0;
    while (DecodeNextFrame() == Decoded::Frame) {
        count += static_cast<std::uint64_t>(std::max(m_frame->nb_samples, 0));
        av_frame_unref(m_frame);
    }
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(count, std::numeric_limits<std::uint32_t>::max()));
}

std::uint32_t MMX_QTSoundDataIterator::WithoutEndPadding(std::uint32_t decoded) const
{
    // Only a length the container states for the stream itself is trusted: one estimated from the bit rate is not.
    AVStream const* const stream = m_format->streams[m_streamIndex];
    if (!m_frameBased || m_format->duration_estimation_method != AVFMT_DURATION_FROM_STREAM ||
        stream->duration == AV_NOPTS_VALUE || stream->duration <= 0)
        return decoded;
    std::int64_t const stated =
        av_rescale_q(stream->duration, stream->time_base, AVRational{1, static_cast<int>(m_nativeSampleRate)});
    // With 100000 frames stated and 101376 decoded, the surplus of 1376 counts as padding and the
    // result is 100000. A surplus of 5000 is too much for padding, and a negative one means fewer
    // frames came than stated; both keep the decoded count.
    std::int64_t const surplus = std::int64_t(decoded) - stated;
    return surplus > 0 && surplus <= kMostEndPadding ? static_cast<std::uint32_t>(stated) : decoded;
}

// Works from any stage of a broken-off Open, since FFmpeg's free functions accept null and reset
// the pointers. The format goes before m_io, because the demuxer reads through it until it is
// closed.
void MMX_QTSoundDataIterator::Close()
{
    for (AVPacket*& packet : m_packets)
        av_packet_free(&packet);
    m_packets.clear();
    swr_free(&m_converter);
    avcodec_free_context(&m_codec);
    av_packet_free(&m_packet);
    av_frame_free(&m_frame);
    if (m_format)
        avformat_close_input(&m_format);
    if (m_io) {
        // Freeing the context does not free its buffer. The pointer is taken from the context
        // because FFmpeg may have replaced the one Open allocated.
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
}

// Converts a time stamp to a native frame counted from the stream's start. With a time base of
// 1/90000 and a rate of 48000, a stamp 1920 units after the start gives frame 1024. A negative
// result means the time is unknown or lies before the start, and callers treat both alike.
std::int64_t MMX_QTSoundDataIterator::NativeIndexOf(std::int64_t pts) const
{
    std::int64_t offset = 0;
    if (pts == AV_NOPTS_VALUE || __builtin_sub_overflow(pts, m_startPts, &offset))
        return -1;
    AVRational const native{1, static_cast<int>(m_nativeSampleRate)};
    return av_rescale_q(offset, m_format->streams[m_streamIndex]->time_base, native);
}

void MMX_QTSoundDataIterator::RewindSource()
{
    // Both flags must be cleared before RestartDecoder, which sets m_decoderEnded again when it
    // fails.
    m_sentEnd = false;
    m_decoderEnded = false;
    RestartDecoder();
    // At the start the position is known to be 0, so ProduceOutput counts frames from there
    // without looking at time stamps.
    m_synchronised = true;
    m_nativeNext = 0;
    if (m_frameBased) {
        m_nextPacket = 0;
        return;
    }
    // Back to the first byte, where the demuxer found the first packet when it opened the sound.
    AVStream const* const stream = m_format->streams[m_streamIndex];
    std::int64_t const start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    if (av_seek_frame(m_format, m_streamIndex, start, AVSEEK_FLAG_BACKWARD) < 0)
        m_decoderEnded = true;
}

// Prepares decoding at or before nativeStart, not exactly on it; ProduceOutput drops the frames in
// between. The rewind comes first because it supplies a fresh decoder and a state that is already
// right when no better position is found.
void MMX_QTSoundDataIterator::PositionSource(std::int64_t nativeStart)
{
    m_nativeStart = nativeStart;
    RewindSource();
    if (nativeStart <= 0 || m_decoderEnded)
        return;
    if (m_frameBased) {
        std::size_t found = 0;
        // Finds the last packet that starts at or before the target. With 1024 frames to a packet
        // and a target of 50000 that is packet 48 (frame 49152), and decoding starts 7 packets
        // earlier, at 41.
        for (std::size_t i = 0; i < m_packets.size(); ++i) {
            std::int64_t const index = NativeIndexOf(m_packets[i]->pts);
            if (index < 0)
                return; // positions unknown: decode from the start and count
            if (index > nativeStart)
                break;
            found = i;
        }
        m_nextPacket = found > kPrimingPackets ? found - kPrimingPackets : 0;
        // From the first packet the decoder counts on from 0; elsewhere the first frame's time tells.
        m_synchronised = m_nextPacket == 0;
        return;
    }
    AVStream const* const stream = m_format->streams[m_streamIndex];
    AVRational const native{1, static_cast<int>(m_nativeSampleRate)};
    // Time stamps in the stream count from m_startPts, not from 0, so it is added back after the
    // conversion.
    std::int64_t const target = m_startPts + av_rescale_q(nativeStart, native, stream->time_base);
    if (av_seek_frame(m_format, m_streamIndex, target, AVSEEK_FLAG_BACKWARD) >= 0) {
        // The demuxer may land on an earlier packet than asked for, so the first frame's own time
        // stamp has to tell the position.
        m_synchronised = false;
    } else {
        // A failed seek can leave the demuxer anywhere. Decoding from the start is slower but
        // gives the same samples, since m_nativeStart still says what to drop.
        RewindSource();
    }
}

// Asks the decoder for a frame first and sends one packet when it wants more, so a packet is not
// sent while finished frames are waiting. On Frame, m_frame holds the samples until the caller
// unrefs it.
MMX_QTSoundDataIterator::Decoded MMX_QTSoundDataIterator::DecodeNextFrame()
{
    while (!m_decoderEnded && m_codec) {
        int const received = avcodec_receive_frame(m_codec, m_frame);
        if (received == 0) {
            if (m_frame->nb_samples > 0)
                return Decoded::Frame;
            av_frame_unref(m_frame);
            continue;
        }
        // Wanting more input after the end was sent would loop forever, so that too counts as the
        // end, like any real error.
        if (received != AVERROR(EAGAIN) || m_sentEnd) {
            m_decoderEnded = true;
            break;
        }
        int sent = 0;
        if (m_frameBased) {
            if (m_nextPacket < m_packets.size()) {
                sent = avcodec_send_packet(m_codec, m_packets[m_nextPacket++]);
            } else {
                // A null packet makes the decoder hand out the frames it still holds back. It is
                // sent once, and m_sentEnd records it.
                sent = avcodec_send_packet(m_codec, nullptr);
                m_sentEnd = true;
            }
        } else {
            int const read = av_read_frame(m_format, m_packet);
            if (read < 0) {
                sent = avcodec_send_packet(m_codec, nullptr);
                m_sentEnd = true;
            } else {
                // Packets of other streams are dropped with sent still 0, so the loop simply reads
                // on.
                if (m_packet->stream_index == m_streamIndex)
                    sent = avcodec_send_packet(m_codec, m_packet);
                av_packet_unref(m_packet);
            }
        }
        // A damaged packet is skipped; the decoder goes on with the next one.
        if (sent == AVERROR_EOF)
            m_decoderEnded = true;
    }
    return Decoded::End;
}

// Begin takes its values unchecked, so Seek and FillNextBuffer ask here before they divide by the
// rate or size a buffer.
bool MMX_QTSoundDataIterator::IsOutputFormatValid() const
{
    return m_sampleRate > 0 && m_sampleRate <= kMaxRate && m_channels > 0 && m_channels <= kMaxChannels &&
           (m_bitsPerSample == 8 || m_bitsPerSample == 16 || m_bitsPerSample == 24 || m_bitsPerSample == 32);
}

// Takes the input format from m_frame, so a decoded frame must be in it. The previous converter is
// freed first, together with any samples it still held.
bool MMX_QTSoundDataIterator::OpenConverter()
{
    swr_free(&m_converter);
    AVChannelLayout input{};
    AVChannelLayout output{};
    int const inputChannels = m_frame->ch_layout.nb_channels;
    LayoutOf(m_frame->ch_layout, inputChannels, input);
    av_channel_layout_default(&output, m_channels);
    int result =
        swr_alloc_set_opts2(&m_converter, &output, OutputSampleFormat(m_bitsPerSample), static_cast<int>(m_sampleRate),
                            &input, static_cast<AVSampleFormat>(m_frame->format), m_frame->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&input);
    av_channel_layout_uninit(&output);
    if (result < 0 || !m_converter)
        return false;
    // A mono sound plays at full level on every output channel, and a mono output is the mean of the inputs, as a
    // listener expects; the library's own mixing would lower both by 3 dB.
    if (inputChannels == 1 || m_channels == 1) {
        // Every weight is the same, so the order of rows and columns does not matter: stereo to
        // mono takes 0.5 of each channel, mono to stereo takes 1.0 twice. The matrix has to be set
        // before swr_init, which builds the mixing from it.
        std::vector<double> matrix(static_cast<std::size_t>(inputChannels) * m_channels,
                                   inputChannels == 1 ? 1.0 : 1.0 / inputChannels);
        result = swr_set_matrix(m_converter, matrix.data(), inputChannels);
        if (result < 0)
            return false;
    }
    return swr_init(m_converter) >= 0;
}

// Adds at least one output frame to m_pending and returns true, or returns false when nothing more
// will come. It loops because a decoded frame may give nothing: it can lie before the start, or be
// held back in the converter's filter.
bool MMX_QTSoundDataIterator::ProduceOutput()
{
    int const sampleBytes = av_get_bytes_per_sample(OutputSampleFormat(m_bitsPerSample));
    auto const append = [&](int frames) {
        // The converter writes 32-bit samples for 24-bit output; each keeps its three high bytes.
        std::uint8_t const* source = m_converted.data();
        std::size_t const samples = static_cast<std::size_t>(frames) * static_cast<std::size_t>(m_channels);
        // The skip left by Seek may span several calls. With 100 to drop and 64 converted, all 64
        // go, 36 remain to be dropped and the result is false, so the loop goes on.
        std::int64_t const dropped = std::min<std::int64_t>(m_outputSkip, frames);
        m_outputSkip -= dropped;
        std::size_t const first = static_cast<std::size_t>(dropped) * static_cast<std::size_t>(m_channels);
        if (m_bitsPerSample == 24) {
            for (std::size_t i = first; i < samples; ++i) {
                std::int32_t value = 0;
                std::memcpy(&value, source + i * 4, 4);
                // 0x12345678 becomes 0x00123456. Its three low bytes come first in memory on a
                // little-endian machine and after one zero byte on a big-endian one, hence the
                // offset; the output keeps the machine's byte order.
                value >>= 8;
                std::uint8_t bytes[4];
                std::memcpy(bytes, &value, 4);
                int const offset = std::endian::native == std::endian::little ? 0 : 1;
                m_pending.insert(m_pending.end(), bytes + offset, bytes + offset + 3);
            }
        } else {
            m_pending.insert(m_pending.end(), source + first * sampleBytes, source + samples * sampleBytes);
        }
        return samples > first;
    };

    while (true) {
        if (m_converterFlushed)
            return false;
        if (m_decoderEnded || DecodeNextFrame() == Decoded::End) {
            // The tail is drawn once; later calls return false until Reset clears the flag.
            m_converterFlushed = true;
            if (!m_converter)
                return false;
            int const room = swr_get_out_samples(m_converter, 0);
            if (room <= 0)
                return false;
            m_converted.resize(static_cast<std::size_t>(room) * m_channels * sampleBytes);
            std::uint8_t* out = m_converted.data();
            // Null input makes the resampler give out the samples still in its filter. Without
            // this the end of a resampled sound would be cut off.
            int const made = swr_convert(m_converter, &out, room, nullptr, 0);
            return made > 0 && append(made);
        }

        std::int64_t const frames = m_frame->nb_samples;
        std::int64_t index = m_nativeNext;
        if (!m_synchronised) {
            std::int64_t const pts = m_frame->pts != AV_NOPTS_VALUE ? m_frame->pts : m_frame->best_effort_timestamp;
            std::int64_t const found = NativeIndexOf(pts);
            // Without a usable time stamp the seek is taken to have landed exactly on the target.
            // Later frames are counted on from this one by their lengths.
            index = found >= 0 ? found : m_nativeStart;
            m_synchronised = true;
        }
        m_nativeNext = index + frames;
        // For a start at 50000, a frame of 1024 samples at index 49152 loses its first 848 and
        // keeps 176. Once the start is passed, the clamp gives 0.
        std::int64_t const skip = std::clamp<std::int64_t>(m_nativeStart - index, 0, frames);
        if (skip == frames) {
            av_frame_unref(m_frame);
            continue;
        }
        // The decoder may change its format within a stream; the converter follows it.
        bool const sameInput = m_converter && swr_is_initialized(m_converter) &&
                               m_frame->sample_rate == m_converterRate && m_frame->format == m_converterFormat &&
                               m_frame->ch_layout.nb_channels == m_converterChannels;
        if (!sameInput) {
            if (!OpenConverter()) {
                av_frame_unref(m_frame);
                m_decoderEnded = true;
                continue;
            }
            m_converterRate = m_frame->sample_rate;
            m_converterFormat = m_frame->format;
            m_converterChannels = m_frame->ch_layout.nb_channels;
        }
        auto const format = static_cast<AVSampleFormat>(m_frame->format);
        int const inputSampleBytes = av_get_bytes_per_sample(format);
        // Planar samples have one plane for each channel, so a skipped frame is one sample long
        // there. Interleaved samples share one plane, where it spans all channels: 848 frames of
        // 16-bit stereo are 3392 bytes.
        int const planes = av_sample_fmt_is_planar(format) ? m_frame->ch_layout.nb_channels : 1;
        int const planeStride =
            av_sample_fmt_is_planar(format) ? inputSampleBytes : inputSampleBytes * m_frame->ch_layout.nb_channels;
        std::vector<std::uint8_t const*> input(static_cast<std::size_t>(planes));
        for (int plane = 0; plane < planes; ++plane)
            input[plane] = m_frame->extended_data[plane] + skip * planeStride;
        int const count = static_cast<int>(frames - skip);
        // This is an upper bound that includes samples the converter has buffered. The number
        // really written is made, and append must use that one.
        int const room = swr_get_out_samples(m_converter, count);
        int made = 0;
        if (room > 0) {
            m_converted.resize(static_cast<std::size_t>(room) * m_channels * sampleBytes);
            std::uint8_t* out = m_converted.data();
            made = swr_convert(m_converter, &out, room, input.data(), count);
        }
        av_frame_unref(m_frame);
        if (made > 0 && append(made))
            return true;
    }
}

// Returns to the first frame with a new output format; the native values stay. The converter is
// dropped too, as its filter still holds sound from the old position.
void MMX_QTSoundDataIterator::Reset(unsigned long rate, int bits, int channels)
{
    swr_free(&m_converter);
    m_pending.clear();
    m_pendingOffset = 0;
    m_converterFlushed = false;
    m_outputSkip = 0;
    m_position = 0;
    // An oversized rate is capped, not cut to its low 32 bits, so it stays above kMaxRate and is
    // refused later instead of passing as some valid rate.
    m_sampleRate = static_cast<std::uint32_t>(std::min<unsigned long>(rate, std::numeric_limits<std::uint32_t>::max()));
    m_bitsPerSample = bits;
    m_channels = channels;
    PositionSource(0);
}

void MMX_QTSoundDataIterator::Begin(unsigned long rate, int bits, int channels)
{
    Reset(rate, bits, channels);
}

void MMX_QTSoundDataIterator::Seek(unsigned long frame)
{
    Reset(m_sampleRate, m_bitsPerSample, m_channels);
    m_position = static_cast<std::uint32_t>(std::min<unsigned long>(frame, std::numeric_limits<std::uint32_t>::max()));
    if (!IsOutputFormatValid() || m_position == 0)
        return;
    // The converter starts on a native sample that falls exactly on an output sample, early enough for its filter
    // to be filled with real sound at the target; the output before the target is dropped. Started so, it gives
    // the very samples a stream read from the start gives.
    std::int64_t const nativeRate = m_nativeSampleRate;
    std::int64_t const outputRate = m_sampleRate;
    // From 44100 to 48000 the common divisor is 300, so 147 native frames match 160 output frames
    // exactly. A seek to output frame 48000 has target 44100 and margin 128; rounding 43972 down
    // to a multiple of 147 gives start 43953. That is output frame 47840, so 160 frames are
    // dropped.
    std::int64_t const common = std::gcd(nativeRate, outputRate);
    std::int64_t const nativeStep = nativeRate / common;
    std::int64_t const outputStep = outputRate / common;
    std::int64_t const target = static_cast<std::int64_t>(m_position) * nativeRate / outputRate;
    // Equal rates need no filter and no margin. Otherwise the margin grows with the ratio, as the
    // filter covers more native samples when the rate is lowered: 96000 to 8000 gives 64 + 64 * 12
    // = 832.
    std::int64_t const margin = nativeRate == outputRate ? 0 : 64 + 64 * ((nativeRate + outputRate - 1) / outputRate);
    std::int64_t const start = std::max<std::int64_t>(target - margin, 0) / nativeStep * nativeStep;
    m_outputSkip = static_cast<std::int64_t>(m_position) - start / nativeStep * outputStep;
    PositionSource(start);
}

unsigned long MMX_QTSoundDataIterator::GetSampleCount() const
{
    if (m_nativeSampleRate == 0)
        return 0;
    // The product of two 32-bit values fits into 64 bits. The division rounds down: 100 frames at
    // 44100 count as 108 at 48000.
    std::uint64_t const count = std::uint64_t(m_nativeFrameCount) * m_sampleRate / m_nativeSampleRate;
    return static_cast<unsigned long>(std::min<std::uint64_t>(count, std::numeric_limits<std::uint32_t>::max()));
}

// On entry frames is the room in the buffer, on return the number delivered. Asking for 0 succeeds
// at once, even at the end; otherwise false with 0 frames means the end, a null buffer or an
// invalid format.
bool MMX_QTSoundDataIterator::FillNextBuffer(void* buffer, unsigned long& frames)
{
    if (frames == 0)
        return true;
    unsigned long const total = GetSampleCount();
    if (!IsOutputFormatValid() || !buffer || m_position >= total) {
        frames = 0;
        return false;
    }
    std::size_t const frameSize = static_cast<std::size_t>(GetFrameSize());
    // The last buffer is cut to the length: with 1000 frames in all and the position at 900, a
    // request for 256 gives 100.
    unsigned long const wanted = std::min<unsigned long>(frames, total - m_position);
    auto* out = static_cast<std::uint8_t*>(buffer);
    unsigned long written = 0;
    while (written < wanted) {
        std::size_t const available = (m_pending.size() - m_pendingOffset) / frameSize;
        if (available > 0) {
            std::size_t const count = std::min<std::size_t>(available, wanted - written);
            std::memcpy(out + written * frameSize, m_pending.data() + m_pendingOffset, count * frameSize);
            m_pendingOffset += count * frameSize;
            written += static_cast<unsigned long>(count);
            // The offset moves through m_pending and the vector is cleared once it is used up,
            // which saves shifting the remaining bytes after each copy.
            if (m_pendingOffset == m_pending.size()) {
                m_pending.clear();
                m_pendingOffset = 0;
            }
            continue;
        }
        if (!ProduceOutput()) {
            // The stream is as long as its count says: what the decoder did not deliver is silence.
            std::memset(out + written * frameSize, m_bitsPerSample == 8 ? 0x80 : 0, (wanted - written) * frameSize);
            written = wanted;
        }
    }
    frames = written;
    // Cannot overflow: wanted stops at the total, which GetSampleCount caps at 32 bits.
    m_position += static_cast<std::uint32_t>(written);
    return written > 0;
}
