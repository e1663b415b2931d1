#pragma once

#include "document/swfmodel/flaActionRecord.h"

// Play: the targeted timeline plays on.
class flaActionPlay : public flaActionRecord
{
public:
    static constexpr std::int32_t kCode = 0x06;
    flaActionPlay() : flaActionRecord(kCode) {}
};
