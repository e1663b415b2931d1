/*
 * Registers the effect column's drag type under the level descriptor and answers with the fixed
 * tag "EFF", while the base constructor takes the depth.
 */
#include "document/dragdrop/DD_DragEffectLevelDescriptor.h"

DD_DEFINE_DRAG_OBJECT_TYPE(DD_DragEffectLevelDescriptor, DD_DragLevelDescriptor)

DD_DragEffectLevelDescriptor::DD_DragEffectLevelDescriptor() = default;

DD_DragEffectLevelDescriptor::DD_DragEffectLevelDescriptor(int depth) : DD_DragLevelDescriptor(depth) {}

DD_DragEffectLevelDescriptor::~DD_DragEffectLevelDescriptor() = default;

std::string DD_DragEffectLevelDescriptor::GetDragCompareInfo() const
{
    return "EFF";
}
