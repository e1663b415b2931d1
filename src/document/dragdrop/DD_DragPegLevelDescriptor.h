#pragma once

#include "document/dragdrop/DD_DragLevelDescriptor.h"

// A dragged column of a peg level.
class DD_DragPegLevelDescriptor : public DD_DragLevelDescriptor
{
    DD_DECLARE_DRAG_OBJECT_TYPE

public:
    DD_DragPegLevelDescriptor();
    explicit DD_DragPegLevelDescriptor(int depth);
    ~DD_DragPegLevelDescriptor() override;

    std::string GetDragCompareInfo() const override;
};
