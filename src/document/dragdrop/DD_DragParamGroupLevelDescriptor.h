#pragma once

#include "document/dragdrop/DD_DragLevelDescriptor.h"

// A dragged column of a parameter-group level.
class DD_DragParamGroupLevelDescriptor : public DD_DragLevelDescriptor
{
    DD_DECLARE_DRAG_OBJECT_TYPE

public:
    DD_DragParamGroupLevelDescriptor();
    explicit DD_DragParamGroupLevelDescriptor(int depth);
    ~DD_DragParamGroupLevelDescriptor() override;

    std::string GetDragCompareInfo() const override;
};
