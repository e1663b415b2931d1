#include "document/dragdrop/DD_DragSoundFileDescriptor.h"

DD_DEFINE_DRAG_OBJECT_TYPE(DD_DragSoundFileDescriptor, DD_DragFileDescriptor)

DD_DragSoundFileDescriptor::DD_DragSoundFileDescriptor() = default;

DD_DragSoundFileDescriptor::~DD_DragSoundFileDescriptor() = default;

std::string DD_DragSoundFileDescriptor::GetDragCompareInfo() const
{
    return "SND";
}
