/*
 * Gives catalogs a drag type of their own on top of the file descriptor, adding no data.
 */
#pragma once

#include "document/dragdrop/DD_DragFileDescriptor.h"

// A dragged template catalog.
class DD_DragCatalogFileDescriptor : public DD_DragFileDescriptor
{
    DD_DECLARE_DRAG_OBJECT_TYPE

public:
    DD_DragCatalogFileDescriptor();
    ~DD_DragCatalogFileDescriptor() override;

    std::string GetDragCompareInfo() const override;
};
