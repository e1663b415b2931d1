/*
 * Ties the movie descriptor's type object to DD_DragFileDescriptor as its direct base and answers
 * compare requests with "MOV".
 */
#include "document/dragdrop/DD_DragMovieFileDescriptor.h"

DD_DEFINE_DRAG_OBJECT_TYPE(DD_DragMovieFileDescriptor, DD_DragFileDescriptor)

DD_DragMovieFileDescriptor::DD_DragMovieFileDescriptor() = default;

DD_DragMovieFileDescriptor::~DD_DragMovieFileDescriptor() = default;

std::string DD_DragMovieFileDescriptor::GetDragCompareInfo() const
{
    return "MOV";
}
