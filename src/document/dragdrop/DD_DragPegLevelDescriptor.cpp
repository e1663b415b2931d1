#include "document/dragdrop/DD_DragPegLevelDescriptor.h"

DD_DEFINE_DRAG_OBJECT_TYPE(DD_DragPegLevelDescriptor, DD_DragLevelDescriptor)

DD_DragPegLevelDescriptor::DD_DragPegLevelDescriptor() = default;

DD_DragPegLevelDescriptor::DD_DragPegLevelDescriptor(int depth) : DD_DragLevelDescriptor(depth) {}

DD_DragPegLevelDescriptor::~DD_DragPegLevelDescriptor() = default;

std::string DD_DragPegLevelDescriptor::GetDragCompareInfo() const
{
    return "PEG";
}
