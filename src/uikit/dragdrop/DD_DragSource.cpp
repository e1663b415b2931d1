/*
 * Forwards a drag to the native source it owns, or answers with no action when none is set.
 */
#include "uikit/dragdrop/DD_DragSource.h"

#include "uikit/dragdrop/DD_NativeDragSource.h"

DD_DragSource::DD_DragSource() = default;

DD_DragSource::~DD_DragSource() = default;

void DD_DragSource::SetNativeDragSource(DD_NativeDragSource* native)
{
    // Resetting a unique_ptr to the pointer it already holds would delete the object and keep its
    // address.
    if (native != m_native.get())
        m_native.reset(native);
}

DD_DropMode DD_DragSource::DoDragAndDrop(const DD_DropMode& permitted, const DD_DragObject& payload)
{
    if (!m_native)
        return DD_DropMode(false, false, false);
    return m_native->DoDragAndDrop(permitted, payload);
}

bool DD_DragSource::GiveCursorFeedback(const DD_DropMode&)
{
    return false;
}
