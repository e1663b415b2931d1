#pragma once

#include "document/swfmodel/flaBitsJpegBase.h"

// DefineBitsJPEG3: a 32-bit little-endian JPEG length L, L bytes of JPEG data, then the zlib-compressed alpha.
class flaBitsJpeg3 : public flaBitsJpegBase
{
public:
    static constexpr std::uint16_t kTagWord = 0x08FF;

    using flaBitsJpegBase::flaBitsJpegBase;

    void DumpInFile(flaDump& writer) const override { DumpInFileBase(writer, kTagWord); }
    // The JPEG part and the alpha part; none when L runs past the body.
    void InitJpegData(JPEGData& data) const override;
};
