#pragma once

#include "foundation/strings/UT_String.h"

#include <QImage>

#include <cstdint>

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

    // The next picture (ARGB32 when the source has alpha, else RGB888) and its time: as a fraction num/den seconds
    // and in seconds. False at the end; a picture the decoder rejects is skipped.
    struct Picture
    {
        QImage image;
        std::int64_t timeNum = 0;
        std::int64_t timeDen = 1;
        double seconds = 0.0;
    };
    bool ReadPicture(Picture& picture);
    // Goes back to the last key frame at or before the time, so that reading forward from there reaches it.
    void SeekToKeyFrame(double seconds);

private:
    void Open(const UT_String& path);
    void OpenDecoder();
    bool ReceivePicture(Picture& picture);
    void Close();

    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVPacket* m_packet = nullptr;
    AVFrame* m_frame = nullptr;
    SwsContext* m_scaler = nullptr;
    int m_video = -1;
    int m_audio = -1;
    bool m_hasAlpha = false;
    bool m_flushed = false;
    double m_duration = 0.0;
    std::int64_t m_startTime = 0;
};
