#pragma once

#include <cstdint>

namespace LS {

// Speech data in memory, samples or frames of parameters, with the description of the file it stands for. The data
// block comes from the recogniser's allocator (SpCreate, SpOp, SpOpen) unless the front end lends its caller's
// samples; the caller owns the description.
struct DataFile
{
    std::int32_t nSamples = 0;   // samples (frames)
    std::int32_t sampPeriod = 0; // in units of 100 ns
    std::int32_t sampSize = 0;   // bytes per sample (frame)
    std::int32_t hdrSize = 0;    // header bytes of the file it came from; 12 for the in-memory form
    std::int16_t format = 0;     // file format code
    std::int16_t sampKind = 0;   // parameter kind code
    std::int32_t dataSize = 0;   // bytes of the data block
    void* data = nullptr;

    float* Floats() { return static_cast<float*>(data); }
    float const* Floats() const { return static_cast<float const*>(data); }
};

} // namespace LS
