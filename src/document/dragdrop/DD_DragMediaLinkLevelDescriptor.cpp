/*
 * Sets a media-link column apart by its own type object and the code "MML" in place of "LEV";
 * depth, runs and persistence are inherited.
 */
#include "document/dragdrop/DD_DragMediaLinkLevelDescriptor.h"

DD_DEFINE_DRAG_OBJECT_TYPE(DD_DragMediaLinkLevelDescriptor, DD_DragLevelDescriptor)

DD_DragMediaLinkLevelDescriptor::DD_DragMediaLinkLevelDescriptor() = default;

DD_DragMediaLinkLevelDescriptor::DD_DragMediaLinkLevelDescriptor(int depth) : DD_DragLevelDescriptor(depth) {}

DD_DragMediaLinkLevelDescriptor::~DD_DragMediaLinkLevelDescriptor() = default;

std::string DD_DragMediaLinkLevelDescriptor::GetDragCompareInfo() const
{
    return "MML";
}
