#include "document/dragdrop/DD_DragTemplateFileDescriptor.h"

DD_DEFINE_DRAG_OBJECT_TYPE(DD_DragTemplateFileDescriptor, DD_DragFileDescriptor)

DD_DragTemplateFileDescriptor::DD_DragTemplateFileDescriptor() = default;

DD_DragTemplateFileDescriptor::~DD_DragTemplateFileDescriptor() = default;

std::string DD_DragTemplateFileDescriptor::GetDragCompareInfo() const
{
    return "QDT";
}
