/*
 * Defaults for an effect without timed functions: zero range, no keys.
 */
#include "document/scene/FX_Base.h"

FX_Base::~FX_Base() = default;

void FX_Base::SetAllFunctionDuration(int) {}

int FX_Base::Range()
{
    return 0;
}

bool FX_Base::IsKeyFrame(int)
{
    return false;
}
