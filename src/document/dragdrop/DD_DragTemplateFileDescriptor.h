#pragma once

#include "document/dragdrop/DD_DragFileDescriptor.h"

// A dragged template file.
class DD_DragTemplateFileDescriptor : public DD_DragFileDescriptor
{
    DD_DECLARE_DRAG_OBJECT_TYPE

public:
    DD_DragTemplateFileDescriptor();
    ~DD_DragTemplateFileDescriptor() override;

    std::string GetDragCompareInfo() const override;
};
