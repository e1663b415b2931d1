/*
 * Registers the catalog's drag type under the file descriptor and answers with "CAT" in place of
 * the base's "MML".
 */
#include "document/dragdrop/DD_DragCatalogFileDescriptor.h"

DD_DEFINE_DRAG_OBJECT_TYPE(DD_DragCatalogFileDescriptor, DD_DragFileDescriptor)

DD_DragCatalogFileDescriptor::DD_DragCatalogFileDescriptor() = default;

DD_DragCatalogFileDescriptor::~DD_DragCatalogFileDescriptor() = default;

std::string DD_DragCatalogFileDescriptor::GetDragCompareInfo() const
{
    return "CAT";
}
