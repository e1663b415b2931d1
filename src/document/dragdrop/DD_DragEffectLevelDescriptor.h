/*
 * Gives effect columns a drag type of their own on top of the level descriptor, adding a compare
 * tag and no data.
 */
#pragma once

#include "document/dragdrop/DD_DragLevelDescriptor.h"

// A dragged column of an effect level.
class DD_DragEffectLevelDescriptor : public DD_DragLevelDescriptor
{
    DD_DECLARE_DRAG_OBJECT_TYPE

public:
    DD_DragEffectLevelDescriptor();
    explicit DD_DragEffectLevelDescriptor(int depth);
    ~DD_DragEffectLevelDescriptor() override;

    std::string GetDragCompareInfo() const override;
};
