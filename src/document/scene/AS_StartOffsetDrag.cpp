/*
 * Turns a level's start frame into an offset that travels with a drag, and back into a start frame
 * at the drop.
 */
#include "document/scene/AS_StartOffsetDrag.h"

#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragOffset.h"

CPersistentObjBase* AS_StartOffsetDrag::CreateSequence(std::int32_t startFrame, long first, const DD_DragMode& mode)
{
    if (mode.IsNamesOnly())
        return nullptr;
    auto* offset = new DD_DragOffset();
    // A start of 10 dragged from frame 4 carries 6, so a drop at 20 starts the level at 26.
    offset->SetStartOffset(static_cast<int>(startFrame - first));
    return offset;
}

std::int32_t AS_StartOffsetDrag::DroppedStart(std::int32_t startFrame, long frame, CPersistentObjBase& payload)
{
    if (auto* offset = dynamic_cast<DD_DragOffset*>(&payload))
        return static_cast<std::int32_t>(frame + offset->GetStartOffset());
    return static_cast<std::int32_t>(startFrame + frame);
}
