#pragma once

#include "foundation/strings/UT_String.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

// The pictures of a movie file, decoded in order. Each comes with its presentation time from the file's time stamps
// (so a still held for five seconds is one picture), counted from the movie's start. Only movie containers are read
// (QuickTime, MPEG, AVI), from local files only. Failures to open throw QT_Exception.
class MMX_MovieReader
{
public:
    // Throws QT_Exception: s_fileNotFound when the file cannot be read, s_noCodec when it is no movie we can read.
    explicit MMX_MovieReader(const UT_String& path);
    ~MMX_MovieReader();
    MMX_MovieReader(const MMX_MovieReader&) = delete;
    MMX_MovieReader& operator=(const MMX_MovieReader&) = delete;

    bool HasVideo() const { return m_video >= 0; }
    bool HasSound() const { return m_audio >= 0; }
    // The picture size; 0 × 0 without video.
    int GetWidth() const;
    int GetHeight() const;
    // Whether the pictures carry their own alpha (a 32-bit source).
    bool HasAlpha() const { return m_hasAlpha; }
    // The whole movie's length in seconds, sound included.
    double GetDuration() const { return m_duration; }
    // How many pictures the file says it holds, or an estimate from the frame rate; 0 when unknown.
    std::int64_t GetFrameCountEstimate() const;

    // When a picture starts: as a fraction num/den seconds and in seconds, counted from the movie's start.
    struct PictureTime
    {
        std::int64_t timeNum = 0;
        std::int64_t timeDen = 1;
        double seconds = 0.0;
    };
    // The next picture (ARGB32 when the source has alpha, else RGB888) and its time. False at the end; a picture the
    // decoder rejects is skipped.
    struct Picture : PictureTime
    {
        QImage image;
    };
    bool ReadPicture(Picture& picture);

    // A decoded picture not yet converted, so that a caller can convert only the pictures it keeps, straight into
    // their final rows. Holds the decoder's buffer until it is read into again or destroyed.
    class Frame : public PictureTime
    {
    public:
        Frame();
        ~Frame();
        Frame(Frame&& other) noexcept;
        Frame& operator=(Frame&& other) noexcept;
        int GetWidth() const;
        int GetHeight() const;

    private:
        friend class MMX_MovieReader;
        AVFrame* m_frame = nullptr;
    };
    // The pixel layouts a frame converts into, named by their bytes in memory.
    enum class PixelLayout
    {
        kRgb24,
        kRgba32,
    };
    // The next picture, decoded only; false at the end. Pictures that cannot be converted are skipped.
    bool ReadFrame(Frame& frame);
    // Writes the frame's rows (width × pixel size bytes each, rowBytes apart); bytes beyond a row's pixels are left
    // as they were. Throws QT_Exception(s_memoryFull) when the converter cannot be made. It shares nothing with
    // ReadFrame: one thread may convert while another decodes.
    void ConvertFrame(const Frame& frame, PixelLayout layout, unsigned char* rows, std::size_t rowBytes);

    // How many pictures the decoder rejected or gave in a form that cannot be converted: they were skipped. Read it
    // on the thread that reads the frames, or once it has stopped.
    int GetSkippedPictureCount() const { return m_skippedPictures; }

    // Goes back to the last key frame at or before the time, so that reading forward from there reaches it.
    void SeekToKeyFrame(double seconds);

private:
    void Open(const UT_String& path);
    void OpenDecoder();
    bool ReceiveFrame(AVFrame* frame);
    // target: an AVPixelFormat.
    SwsContext* Scaler(const AVFrame* source, int target);
    void Convert(const AVFrame* source, int target, unsigned char* rows, std::size_t rowBytes);
    void Close();

    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVPacket* m_packet = nullptr;
    // The converter and the sizes and formats it was made for.
    struct ScalerKey
    {
        int width = 0;
        int height = 0;
        int source = -1;
        int target = -1;
        int colorspace = -1;
        int range = -1;
        bool operator==(const ScalerKey&) const = default;
    };
    class BandWorkers;
    std::unique_ptr<BandWorkers> m_workers;
    SwsContext* m_scaler = nullptr;
    ScalerKey m_scalerKey;
    int m_video = -1;
    int m_audio = -1;
    bool m_hasAlpha = false;
    bool m_flushed = false;
    int m_skippedPictures = 0;
    double m_duration = 0.0;
    std::int64_t m_startTime = 0;
};
