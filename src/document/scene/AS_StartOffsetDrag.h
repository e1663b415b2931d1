#pragma once

#include <cstdint>

class CPersistentObjBase;
class DD_DragMode;

// The drag sequence of levels that carry no cells but start at a scene frame (cameras, effects): the offset of the
// start from the first dragged frame.
namespace AS_StartOffsetDrag {

// A new sequence (the caller's) holding the offset; null for a drag of names only.
CPersistentObjBase* CreateSequence(std::int32_t startFrame, long first, const DD_DragMode& mode);
// The start after a drop at frame: the carried offset from frame, or, without one, the old start moved by frame.
std::int32_t DroppedStart(std::int32_t startFrame, long frame, CPersistentObjBase& payload);

} // namespace AS_StartOffsetDrag
