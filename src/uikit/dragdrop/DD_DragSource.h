#pragma once

#include "document/dragdrop/DD_DropMode.h"

#include <memory>

class DD_DragObject;
class DD_NativeDragSource;

// Where a view starts a drag: it hands the payload and the drop modes it permits to the source, which runs the drag
// and answers the action the target took. A move is the view's to complete (deleting what was moved); a result with
// copy, move and link all false means nothing was dropped in this program. The payload stays the view's.
//
//     DD_DragSource source;
//     source.SetNativeDragSource(new DD_QtDragSource(source));
//     const DD_DropMode taken = source.DoDragAndDrop(permitted, payload);
class DD_DragSource
{
public:
    DD_DragSource();
    virtual ~DD_DragSource();
    DD_DragSource(const DD_DragSource&) = delete;
    DD_DragSource& operator=(const DD_DragSource&) = delete;

    // Takes the native source over; the one held before is deleted.
    void SetNativeDragSource(DD_NativeDragSource* native);
    DD_NativeDragSource* GetNativeDragSource() const { return m_native.get(); }

    // Returns when the drag has ended; without a native source nothing is dragged.
    virtual DD_DropMode DoDragAndDrop(const DD_DropMode& permitted, const DD_DragObject& payload);
    // The source sets no cursor of its own: false.
    virtual bool GiveCursorFeedback(const DD_DropMode& mode);

private:
    std::unique_ptr<DD_NativeDragSource> m_native;
};
