#pragma once

#include <cstdlib>
#include <cstring>

// True when QD_FULL_SWEEPS=1 asks for the exhaustive form of the tests that sweep every byte or case (as
// scripts/check-slow runs them); the default run strides over bulk data whose layout is swept elsewhere.
inline bool FullSweeps()
{
    char const* const asked = std::getenv("QD_FULL_SWEEPS");
    return asked != nullptr && std::strcmp(asked, "1") == 0;
}
