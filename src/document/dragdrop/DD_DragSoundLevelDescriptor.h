#pragma once

#include "document/dragdrop/DD_DragLevelDescriptor.h"

// A dragged column of a sound level.
class DD_DragSoundLevelDescriptor : public DD_DragLevelDescriptor
{
    DD_DECLARE_DRAG_OBJECT_TYPE

public:
    DD_DragSoundLevelDescriptor();
    explicit DD_DragSoundLevelDescriptor(int depth);
    ~DD_DragSoundLevelDescriptor() override;

    std::string GetDragCompareInfo() const override;
};
