/*
 * Registers the camera column's drag type under the level descriptor and answers with the fixed
 * tag "CAM", while the base constructor takes the depth.
 */
#include "document/dragdrop/DD_DragCameraLevelDescriptor.h"

DD_DEFINE_DRAG_OBJECT_TYPE(DD_DragCameraLevelDescriptor, DD_DragLevelDescriptor)

DD_DragCameraLevelDescriptor::DD_DragCameraLevelDescriptor() = default;

DD_DragCameraLevelDescriptor::DD_DragCameraLevelDescriptor(int depth) : DD_DragLevelDescriptor(depth) {}

DD_DragCameraLevelDescriptor::~DD_DragCameraLevelDescriptor() = default;

std::string DD_DragCameraLevelDescriptor::GetDragCompareInfo() const
{
    return "CAM";
}
