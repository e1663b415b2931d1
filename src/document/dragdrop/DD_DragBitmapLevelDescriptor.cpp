/*
 * Registers the bitmap column's drag type under the level descriptor and answers with the fixed
 * tag "BMP", while the base constructor takes the depth.
 */
#include "document/dragdrop/DD_DragBitmapLevelDescriptor.h"

DD_DEFINE_DRAG_OBJECT_TYPE(DD_DragBitmapLevelDescriptor, DD_DragLevelDescriptor)

DD_DragBitmapLevelDescriptor::DD_DragBitmapLevelDescriptor() = default;

DD_DragBitmapLevelDescriptor::DD_DragBitmapLevelDescriptor(int depth) : DD_DragLevelDescriptor(depth) {}

DD_DragBitmapLevelDescriptor::~DD_DragBitmapLevelDescriptor() = default;

std::string DD_DragBitmapLevelDescriptor::GetDragCompareInfo() const
{
    return "BMP";
}
