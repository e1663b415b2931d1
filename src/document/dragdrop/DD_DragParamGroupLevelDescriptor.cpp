#include "document/dragdrop/DD_DragParamGroupLevelDescriptor.h"

DD_DEFINE_DRAG_OBJECT_TYPE(DD_DragParamGroupLevelDescriptor, DD_DragLevelDescriptor)

DD_DragParamGroupLevelDescriptor::DD_DragParamGroupLevelDescriptor() = default;

DD_DragParamGroupLevelDescriptor::DD_DragParamGroupLevelDescriptor(int depth) : DD_DragLevelDescriptor(depth) {}

DD_DragParamGroupLevelDescriptor::~DD_DragParamGroupLevelDescriptor() = default;

std::string DD_DragParamGroupLevelDescriptor::GetDragCompareInfo() const
{
    return "PRM";
}
