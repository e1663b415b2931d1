/*
 * Declares a file descriptor subclass that adds no data, just its identity and compare code.
 */
#pragma once

#include "document/dragdrop/DD_DragFileDescriptor.h"

// A dragged image file.
class DD_DragImageFileDescriptor : public DD_DragFileDescriptor
{
    DD_DECLARE_DRAG_OBJECT_TYPE

public:
    DD_DragImageFileDescriptor();
    ~DD_DragImageFileDescriptor() override;

    std::string GetDragCompareInfo() const override;
};
