#pragma once

#include <cstdint>

// Mixes a value into a running 64-bit hash with the finaliser of splitmix64: a value that differs in one bit changes
// about half of the hash's bits.
inline std::uint64_t UT_MixInto(std::uint64_t hash, std::uint64_t value)
{
    std::uint64_t mixed = hash + 0x9e3779b97f4a7c15ull + value;
    mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111ebull;
    return mixed ^ (mixed >> 31);
}
