#pragma once

#include <cstdint>

// The flags byte of a PlaceObject2 tag: which of the optional fields follow.
namespace flaPlaceFlag {

enum : std::uint8_t
{
    kMove = 0x01,
    kHasCharacter = 0x02,
    kHasMatrix = 0x04,
    kHasColorTransform = 0x08,
    kHasRatio = 0x10,
    kHasName = 0x20,
    kHasClipDepth = 0x40,
};

} // namespace flaPlaceFlag
