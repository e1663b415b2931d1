#pragma once

#include <cstdint>

// The entry into the decoding libraries (FFmpeg) that every sound decoder goes through, in place of entering a
// media system: it checks once that the demuxers and decoders of the supported sound formats are present and keeps
// the libraries quiet (their messages would flood the error output on damaged files).
class MMX_AVLibrary
{
public:
    MMX_AVLibrary() = delete;

    // 0 when sounds can be decoded; otherwise QT_Exception::s_noCodec. A success is kept.
    static int Enter();
    // The demuxing library's version (major in the top byte, then minor and micro one byte each); 0 when Enter fails.
    static std::uint32_t GetVersion();
};
