/*
 * Checks once that the linked FFmpeg libraries have the demuxers and decoders needed, and reports
 * their version. Success is remembered in an atomic flag, while a failure is not, so the next call
 * checks again.
 */
#include "document/media/MMX_AVLibrary.h"

#include "graphics/imagecodec/QT_Exception.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <atomic>

namespace {

std::atomic<bool> s_entered{false};

bool HasEverything()
{
    for (char const* demuxer : {"wav", "aiff", "mp3", "au", "mov", "mpeg", "avi"}) {
        if (!av_find_input_format(demuxer))
            return false;
    }
    for (AVCodecID codec : {AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_PCM_S16BE, AV_CODEC_ID_PCM_U8, AV_CODEC_ID_PCM_MULAW,
                            AV_CODEC_ID_MP3, AV_CODEC_ID_MP2, AV_CODEC_ID_AAC}) {
        if (!avcodec_find_decoder(codec))
            return false;
    }
    return true;
}

} // namespace

int MMX_AVLibrary::Enter()
{
    if (s_entered)
        return 0;
    // The level holds for the whole process, and stays quiet even when the check below fails.
    av_log_set_level(AV_LOG_QUIET);
    if (!HasEverything())
        return QT_Exception::s_noCodec;
    s_entered = true;
    return 0;
}

std::uint32_t MMX_AVLibrary::GetVersion()
{
    if (Enter() != 0)
        return 0;
    unsigned const version = avformat_version();
    // Major, minor and micro take one byte each from the top, and the lowest byte stays 0:
    // 60.16.100 gives 0x3C106400.
    return std::uint32_t(AV_VERSION_MAJOR(version)) << 24 | std::uint32_t(AV_VERSION_MINOR(version) & 0xFF) << 16 |
           std::uint32_t(AV_VERSION_MICRO(version) & 0xFF) << 8;
}
