/*
 * Builds the three kinds of drag object, which differ in the members they fill; whichever payload
 * is held is deleted at the end.
 */
#include "app/timeline/toolkit/TL_DDDragObject.h"

#include "document/commands/DD_CellItrDragAdapter.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragObject.h"

namespace {
DD_DragMode DDDragObjectAllDrawings()
{
    DD_DragMode mode;
    mode.SetAllDrawings(true);
    return mode;
}
} // namespace

// Creates its own payload and leaves the descriptor and receiver null.
TL_DDDragObject::TL_DDDragObject(const CDopeSheetObj& scene, const AS_SPCompositionOrder& order,
                                 const AS_COVisIdxCol& columns, int topFrame, int bottomFrame, CAnimationSetObj* set)
    : m_payload(new DD_CellItrDragAdapter(scene, order, columns, topFrame, bottomFrame, DDDragObjectAllDrawings())),
      m_set(set)
{
}

// The descriptor comes from the payload, while the receiver is only referenced and must outlive
// this object's use of it.
TL_DDDragObject::TL_DDDragObject(DD_DragObject& payload, const DD_DropReceiver& receiver)
    : m_payload(&payload), m_descriptor(payload.GetDragObjectDescriptor()), m_receiver(&receiver)
{
}

TL_DDDragObject::TL_DDDragObject(const DD_DragObjectDescriptor& descriptor) : m_descriptor(&descriptor) {}

TL_DDDragObject::~TL_DDDragObject()
{
    // Null for a preview, where this does nothing.
    delete m_payload;
}
