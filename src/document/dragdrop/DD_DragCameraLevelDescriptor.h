/*
 * Gives camera columns a drag type of their own on top of the level descriptor, adding a compare
 * tag and no data.
 */
#pragma once

#include "document/dragdrop/DD_DragLevelDescriptor.h"

// A dragged column of a camera level.
class DD_DragCameraLevelDescriptor : public DD_DragLevelDescriptor
{
    DD_DECLARE_DRAG_OBJECT_TYPE

public:
    DD_DragCameraLevelDescriptor();
    explicit DD_DragCameraLevelDescriptor(int depth);
    ~DD_DragCameraLevelDescriptor() override;

    std::string GetDragCompareInfo() const override;
};
