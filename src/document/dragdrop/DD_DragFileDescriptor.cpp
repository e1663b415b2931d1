/*
 * Chooses concrete file descriptors in two ways: from an extension, through the format table, and
 * from an existing descriptor, through its registered type. Both return a fresh object made by a
 * default constructor, which is enough because the class carries the whole meaning. A new file
 * kind needs a branch in both functions.
 */
#include "document/dragdrop/DD_DragFileDescriptor.h"

#include "document/dragdrop/DD_DragImageFileDescriptor.h"
#include "document/dragdrop/DD_DragMovieFileDescriptor.h"
#include "document/dragdrop/DD_DragSoundFileDescriptor.h"
#include "document/dragdrop/DD_DragTemplateFileDescriptor.h"
#include "document/dragdrop/DD_FileFormatTable.h"

DD_DEFINE_DRAG_OBJECT_TYPE(DD_DragFileDescriptor, DD_DragObjectDescriptor)

DD_DragFileDescriptor::DD_DragFileDescriptor() = default;

DD_DragFileDescriptor::~DD_DragFileDescriptor() = default;

std::string DD_DragFileDescriptor::GetDragCompareInfo() const
{
    return "MML";
}

DD_DragFileDescriptor* DD_DragFileDescriptor::CreateFileDescriptor(const UT_String& extension)
{
    switch (DD_FileFormatTable::KindOf(extension)) {
    case DD_FileFormatTable::eTemplate:
        return new DD_DragTemplateFileDescriptor();
    case DD_FileFormatTable::eImage:
        return new DD_DragImageFileDescriptor();
    case DD_FileFormatTable::eSound:
        return new DD_DragSoundFileDescriptor();
    case DD_FileFormatTable::eMovie:
        return new DD_DragMovieFileDescriptor();
    // A file of no known kind ends in null, so callers must test the result.
    case DD_FileFormatTable::eNoKind:
        break;
    }
    return nullptr;
}

DD_DragFileDescriptor* DD_DragFileDescriptor::CopyFileDescriptor(const DD_DragFileDescriptor& descriptor)
{
    // The registered type decides, not the compare text, so subclasses may change that text
    // freely. Nothing is copied from the argument.
    if (descriptor.IsKindOf(DD_DragTemplateFileDescriptor::s_pObjectType))
        return new DD_DragTemplateFileDescriptor();
    if (descriptor.IsKindOf(DD_DragMovieFileDescriptor::s_pObjectType))
        return new DD_DragMovieFileDescriptor();
    if (descriptor.IsKindOf(DD_DragSoundFileDescriptor::s_pObjectType))
        return new DD_DragSoundFileDescriptor();
    if (descriptor.IsKindOf(DD_DragImageFileDescriptor::s_pObjectType))
        return new DD_DragImageFileDescriptor();
    return nullptr;
}
