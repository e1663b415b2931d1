/*
 * Runs libavcodec's SWF ADPCM decoder and encoder on whole buffers, so that tests have results to
 * compare with. Both directions open a codec context the same way, send data in and then receive
 * until nothing more is ready. Samples go in and come out as interleaved 16-bit values. Contexts,
 * frames and packets are held by unique_ptr, so early returns release them too.
 */
#include "document/flash/support/SwfAdpcmReference.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace SwfAdpcmReference {
namespace {

// The libavcodec free functions take the address of a pointer and set it to null. Here that is the
// deleter's own parameter, which is why a small wrapper is needed for each type.
struct CodecFree
{
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFree
{
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFree
{
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using Context = std::unique_ptr<AVCodecContext, CodecFree>;

Context Open(AVCodec const* codec, int channels, int rate)
{
    if (!codec)
        return {};
    Context context(avcodec_alloc_context3(codec));
    // Layout, rate and sample format must be set before avcodec_open2, which reads them to
    // configure the codec.
    av_channel_layout_default(&context->ch_layout, channels);
    context->sample_rate = rate;
    context->sample_fmt = AV_SAMPLE_FMT_S16;
    if (avcodec_open2(context.get(), codec, nullptr) < 0)
        return {};
    return context;
}

void AppendFrame(AVFrame const& frame, int channels, std::vector<std::int16_t>& out)
{
    auto const count = static_cast<std::size_t>(frame.nb_samples) * static_cast<std::size_t>(channels);
    // Packed stereo already lies as L0 R0 L1 R1 in data[0] and is appended in one go. Any other
    // format is read as 16-bit samples with one plane per channel.
    if (frame.format == AV_SAMPLE_FMT_S16) {
        auto const* samples = reinterpret_cast<std::int16_t const*>(frame.data[0]);
        out.insert(out.end(), samples, samples + count);
        return;
    }
    // Planar: interleave.
    for (int i = 0; i < frame.nb_samples; ++i)
        for (int channel = 0; channel < channels; ++channel)
            out.push_back(reinterpret_cast<std::int16_t const*>(frame.extended_data[channel])[i]);
}

} // namespace

std::vector<std::int16_t> Decode(std::vector<std::uint8_t> const& packetBytes, int channels, int rate)
{
    Context context = Open(avcodec_find_decoder(AV_CODEC_ID_ADPCM_SWF), channels, rate);
    std::vector<std::int16_t> out;
    if (!context || packetBytes.empty())
        return out;
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    // av_new_packet allocates the padding that decoders require after the data, which the caller's
    // vector does not promise; hence the copy.
    av_new_packet(packet.get(), static_cast<int>(packetBytes.size()));
    std::memcpy(packet->data, packetBytes.data(), packetBytes.size());
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    if (avcodec_send_packet(context.get(), packet.get()) < 0)
        return out;
    while (avcodec_receive_frame(context.get(), frame.get()) == 0)
        AppendFrame(*frame, channels, out);
    return out;
}

std::vector<std::vector<std::uint8_t>> Encode(std::vector<std::int16_t> const& samples, int channels, int rate,
                                              int* frameSize)
{
    std::vector<std::vector<std::uint8_t>> packets;
    Context context = Open(avcodec_find_encoder(AV_CODEC_ID_ADPCM_SWF), channels, rate);
    if (!context)
        return packets;
    // The encoder sets frame_size when it is opened, so it can be read only now.
    int const size = context->frame_size;
    if (frameSize)
        *frameSize = size;
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    // Counts samples per channel: 10000 interleaved stereo values make 5000.
    std::size_t const total = samples.size() / static_cast<std::size_t>(channels);
    auto drain = [&] {
        while (avcodec_receive_packet(context.get(), packet.get()) == 0) {
            packets.emplace_back(packet->data, packet->data + packet->size);
            av_packet_unref(packet.get());
        }
    };
    for (std::size_t first = 0; first < total; first += static_cast<std::size_t>(size)) {
        frame->nb_samples = size;
        frame->format = AV_SAMPLE_FMT_S16;
        frame->sample_rate = rate;
        av_channel_layout_default(&frame->ch_layout, channels);
        // The buffer is sized from the sample count, format and layout, so those must be set
        // first.
        av_frame_get_buffer(frame.get(), 0);
        auto* target = reinterpret_cast<std::int16_t*>(frame->data[0]);
        std::size_t const count = std::min<std::size_t>(static_cast<std::size_t>(size), total - first);
        // Zeros fill what the input does not cover. With a size of 4096 and a total of 5000, the
        // second block holds 904 samples per channel and 3192 of silence.
        std::fill(target, target + static_cast<std::size_t>(size) * channels, std::int16_t{0});
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(first * channels), count * channels, target);
        avcodec_send_frame(context.get(), frame.get());
        // This also resets the frame's fields, so each round sets them again.
        av_frame_unref(frame.get());
        drain();
    }
    // A null frame tells the encoder that the input has ended; the last drain collects what it
    // still held back.
    avcodec_send_frame(context.get(), nullptr);
    drain();
    return packets;
}

double Snr(std::vector<std::int16_t> const& reference, std::vector<std::int16_t> const& test)
{
    double signal = 0;
    double noise = 0;
    for (std::size_t i = 0; i < std::min(reference.size(), test.size()); ++i) {
        double const error = double(reference[i]) - test[i];
        signal += double(reference[i]) * reference[i];
        noise += error * error;
    }
    // The noise is at least 1, so identical samples do not divide by zero: a signal sum of 1000000
    // then gives 60 dB.
    return 10 * std::log10(signal / std::max(noise, 1.0));
}

} // namespace SwfAdpcmReference
