/*
 * Declares a file descriptor subclass that adds no data, just its identity and compare code.
 */
#pragma once

#include "document/dragdrop/DD_DragFileDescriptor.h"

// A dragged movie file.
class DD_DragMovieFileDescriptor : public DD_DragFileDescriptor
{
    DD_DECLARE_DRAG_OBJECT_TYPE

public:
    DD_DragMovieFileDescriptor();
    ~DD_DragMovieFileDescriptor() override;

    std::string GetDragCompareInfo() const override;
};
