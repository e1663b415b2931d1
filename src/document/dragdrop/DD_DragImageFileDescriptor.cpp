/*
 * Ties the image descriptor's type object to DD_DragFileDescriptor as its direct base and answers
 * compare requests with "BMP".
 */
#include "document/dragdrop/DD_DragImageFileDescriptor.h"

DD_DEFINE_DRAG_OBJECT_TYPE(DD_DragImageFileDescriptor, DD_DragFileDescriptor)

DD_DragImageFileDescriptor::DD_DragImageFileDescriptor() = default;

DD_DragImageFileDescriptor::~DD_DragImageFileDescriptor() = default;

std::string DD_DragImageFileDescriptor::GetDragCompareInfo() const
{
    return "BMP";
}
