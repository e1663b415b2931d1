#pragma once

#include <cstdint>

// A level's id, unique within its scene and never reused; scenes hand them out from 2001 on. -1 means none.
using DopeSheetLevelId = std::int32_t;
// A drawing's id within the shared data of a drawing level. -1 means none (the empty cell).
using DopeSheetDrawingId = std::int32_t;

inline constexpr DopeSheetLevelId kNoLevelId = -1;

// The kind of a level, stored as one i32. 6 is not used. Vector, bitmap, sound and media-link levels (0, 1, 2, 5)
// form the group of levels that carry cells; a scene keeps at least one of them.
enum AS_DopeSheetLevelType : std::int32_t
{
    kVectorLevelType = 0,
    kBitmapLevelType = 1,
    kSoundLevelType = 2,
    kPegLevelType = 3,
    kCameraLevelType = 4,
    kMediaLinkLevelType = 5,
    kEffectLevelType = 7,
    kParamGroupLevelType = 8,
};

// True for the kinds that carry cells (vector, bitmap, sound, media link).
constexpr bool AS_IsCellLevelType(AS_DopeSheetLevelType type)
{
    return type == kVectorLevelType || type == kBitmapLevelType || type == kSoundLevelType ||
           type == kMediaLinkLevelType;
}
