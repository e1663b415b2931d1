#pragma once

#include "document/dragdrop/DD_DragLevelDescriptor.h"

// A dragged column of a bitmap drawing level.
class DD_DragBitmapLevelDescriptor : public DD_DragLevelDescriptor
{
    DD_DECLARE_DRAG_OBJECT_TYPE

public:
    DD_DragBitmapLevelDescriptor();
    explicit DD_DragBitmapLevelDescriptor(int depth);
    ~DD_DragBitmapLevelDescriptor() override;

    std::string GetDragCompareInfo() const override;
};
