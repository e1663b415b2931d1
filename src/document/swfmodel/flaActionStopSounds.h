#pragma once

#include "document/swfmodel/flaActionRecord.h"

// StopSounds: every sound playing stops.
class flaActionStopSounds : public flaActionRecord
{
public:
    static constexpr std::int32_t kCode = 0x09;
    flaActionStopSounds() : flaActionRecord(kCode) {}
};
