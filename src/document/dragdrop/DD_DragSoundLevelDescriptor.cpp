#include "document/dragdrop/DD_DragSoundLevelDescriptor.h"

DD_DEFINE_DRAG_OBJECT_TYPE(DD_DragSoundLevelDescriptor, DD_DragLevelDescriptor)

DD_DragSoundLevelDescriptor::DD_DragSoundLevelDescriptor() = default;

DD_DragSoundLevelDescriptor::DD_DragSoundLevelDescriptor(int depth) : DD_DragLevelDescriptor(depth) {}

DD_DragSoundLevelDescriptor::~DD_DragSoundLevelDescriptor() = default;

std::string DD_DragSoundLevelDescriptor::GetDragCompareInfo() const
{
    return "SND";
}
