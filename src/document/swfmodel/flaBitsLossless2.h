#pragma once

#include "document/swfmodel/flaBitsLossless.h"

// DefineBitsLossless2: the same with alpha in its pixels.
class flaBitsLossless2 : public flaBitsLossless
{
public:
    static constexpr std::uint16_t kTagWord = 0x093F;

protected:
    std::uint16_t TagWord() const override { return kTagWord; }
};
