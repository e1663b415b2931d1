#pragma once

#include "document/dragdrop/DD_DragLevelDescriptor.h"

// A dragged column of a vector drawing level.
class DD_DragVectorLevelDescriptor : public DD_DragLevelDescriptor
{
    DD_DECLARE_DRAG_OBJECT_TYPE

public:
    DD_DragVectorLevelDescriptor();
    explicit DD_DragVectorLevelDescriptor(int depth);
    ~DD_DragVectorLevelDescriptor() override;

    std::string GetDragCompareInfo() const override;
};
