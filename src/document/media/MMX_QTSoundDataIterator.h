#pragma once

#include "document/media/MMX_SoundDataIterator.h"

#include <cstdint>
#include <vector>

class MMX_SoundData;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwrContext;

// The decoder of a sound file held in memory: demuxes and decodes it with FFmpeg and converts it to any requested
// rate, sample size (8, 16, 24 or 32 bits) and channel count.
//
// Positions are exact: the output frame n of a stream begun at some format is the same after Seek(n) as after
// reading n frames, and every stream holds exactly GetSampleCount() frames (a decoder that delivers less is padded
// with silence, one that delivers more is cut). Frame-based streams (MP3, AAC and the like) keep their packets in
// memory, indexed by their position in the sound, so that a seek starts decoding seven packets before the target
// and drops what comes before it; sample-based streams seek in the file directly.
class MMX_QTSoundDataIterator : public MMX_SoundDataIterator
{
public:
    // Throws QT_Exception: -43 for a sound without bytes, 'nilp' without a sound stream, kNoCodec when no decoder
    // takes the stream, -50 for a stream whose format is out of bounds.
    explicit MMX_QTSoundDataIterator(UT_SharedPtr<MMX_SoundData> const& sound);
    ~MMX_QTSoundDataIterator() override;
    MMX_QTSoundDataIterator(MMX_QTSoundDataIterator const&) = delete;
    MMX_QTSoundDataIterator& operator=(MMX_QTSoundDataIterator const&) = delete;

    void Begin(unsigned long rate, int bits, int channels) override;
    void Seek(unsigned long frame) override;
    bool FillNextBuffer(void* buffer, unsigned long& frames) override;
    unsigned long GetSampleCount() const override;
    // Ends the conversion running, rewinds, and takes the output format.
    void Reset(unsigned long rate, int bits, int channels);

    // Whether the stream is frame-based (its length comes from decoding it once).
    bool IsFrameBased() const { return m_frameBased; }

private:
    struct MemoryInput
    {
        MMX_SoundData* sound = nullptr;
        std::int64_t position = 0;
    };
    enum class Decoded
    {
        Frame,
        End,
    };

    static int ReadPacket(void* opaque, std::uint8_t* buffer, int size);
    static std::int64_t SeekInput(void* opaque, std::int64_t offset, int whence);

    void Open();
    void OpenDecoder();
    void RestartDecoder();
    void ReadAllPackets();
    void FindStartTime();
    std::uint32_t CountNativeFrames();
    // The decoded length less the padding decoded past the stream's stated length.
    std::uint32_t WithoutEndPadding(std::uint32_t decoded) const;
    void Close();

    // Positions the source so that the next native sample fed to the converter is `nativeStart`.
    void PositionSource(std::int64_t nativeStart);
    void RewindSource();
    Decoded DecodeNextFrame();
    bool ProduceOutput();
    bool OpenConverter();
    bool IsOutputFormatValid() const;
    std::int64_t NativeIndexOf(std::int64_t pts) const;

    UT_SharedPtr<MMX_SoundData> m_sound;
    MemoryInput m_input;
    AVIOContext* m_io = nullptr;
    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    SwrContext* m_converter = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    int m_streamIndex = -1;
    bool m_frameBased = false;

    // Frame-based streams: every packet of the stream, in order, with its native start (or -1 when unknown).
    std::vector<AVPacket*> m_packets;
    std::size_t m_nextPacket = 0;
    bool m_sentEnd = false;
    bool m_decoderEnded = false;
    bool m_converterFlushed = false;

    // Presentation time of the sound's first sample, in the stream's time base.
    std::int64_t m_startPts = 0;
    // The native sample index of the next decoded sample once synchronised; before that the next frame's own time
    // tells where it lies.
    bool m_synchronised = false;
    std::int64_t m_nativeNext = 0;
    std::int64_t m_nativeStart = 0;
    // Converted frames to drop before the position is reached.
    std::int64_t m_outputSkip = 0;
    std::vector<std::uint8_t> m_pending;
    std::size_t m_pendingOffset = 0;
    std::vector<std::uint8_t> m_converted;
    // The input format the converter was opened for.
    int m_converterRate = 0;
    int m_converterFormat = -1;
    int m_converterChannels = 0;
};
