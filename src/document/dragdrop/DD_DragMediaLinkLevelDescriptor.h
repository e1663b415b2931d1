#pragma once

#include "document/dragdrop/DD_DragLevelDescriptor.h"

// A dragged column of a media-link level (library templates placed in the scene).
class DD_DragMediaLinkLevelDescriptor : public DD_DragLevelDescriptor
{
    DD_DECLARE_DRAG_OBJECT_TYPE

public:
    DD_DragMediaLinkLevelDescriptor();
    explicit DD_DragMediaLinkLevelDescriptor(int depth);
    ~DD_DragMediaLinkLevelDescriptor() override;

    std::string GetDragCompareInfo() const override;
};
