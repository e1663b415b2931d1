#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"

DD_DEFINE_DRAG_OBJECT_TYPE(DD_DragVectorLevelDescriptor, DD_DragLevelDescriptor)

DD_DragVectorLevelDescriptor::DD_DragVectorLevelDescriptor() = default;

DD_DragVectorLevelDescriptor::DD_DragVectorLevelDescriptor(int depth) : DD_DragLevelDescriptor(depth) {}

DD_DragVectorLevelDescriptor::~DD_DragVectorLevelDescriptor() = default;

std::string DD_DragVectorLevelDescriptor::GetDragCompareInfo() const
{
    return "VEC";
}
