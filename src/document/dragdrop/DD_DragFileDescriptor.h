#pragma once

#include "document/dragdrop/DD_DragObjectDescriptor.h"

#include <string>

// A dragged file, from the template library or the desktop. Its class is all it says: the body is empty in every
// version. The plain class is made only by loading.
class DD_DragFileDescriptor : public DD_DragObjectDescriptor
{
    DD_DECLARE_DRAG_OBJECT_TYPE

public:
    DD_DragFileDescriptor();
    ~DD_DragFileDescriptor() override;

    virtual std::string GetDragCompareInfo() const;

    // A new descriptor for a file extension (without the dot) by the fixed format table: template, image, sound or
    // movie, in that order of precedence; null for any other extension. The caller owns the result.
    static DD_DragFileDescriptor* CreateFileDescriptor(const UT_String& extension);
    // A new descriptor of the same class for a template, movie, sound or image file descriptor; null for any other
    // class (the catalog and the plain class included). The caller owns the result.
    static DD_DragFileDescriptor* CopyFileDescriptor(const DD_DragFileDescriptor& descriptor);
};
