#pragma once

#include "document/swfmodel/flaBitsJpegBase.h"

// DefineBitsJPEG2: complete JPEG data, possibly behind the marker pair FF D9 FF D8.
class flaBitsJpeg2 : public flaBitsJpegBase
{
public:
    static constexpr std::uint16_t kTagWord = 0x057F;

    using flaBitsJpegBase::flaBitsJpegBase;

    void DumpInFile(flaDump& writer) const override { DumpInFileBase(writer, kTagWord); }
    // The data, without a leading FF D9 FF D8.
    void InitJpegData(JPEGData& data) const override;
};
