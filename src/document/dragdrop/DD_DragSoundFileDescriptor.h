#pragma once

#include "document/dragdrop/DD_DragFileDescriptor.h"

// A dragged sound file.
class DD_DragSoundFileDescriptor : public DD_DragFileDescriptor
{
    DD_DECLARE_DRAG_OBJECT_TYPE

public:
    DD_DragSoundFileDescriptor();
    ~DD_DragSoundFileDescriptor() override;

    std::string GetDragCompareInfo() const override;
};
