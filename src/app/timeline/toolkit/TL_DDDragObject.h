#pragma once

#include "app/timeline/toolkit/TL_DragObject.h"
#include "document/scene/AS_COVisIdx.h"

class AS_SPCompositionOrder;
class CAnimationSetObj;
class CDopeSheetObj;
class DD_DragObject;
class DD_DragObjectDescriptor;
class DD_DropReceiver;

// The timeline's drag object: the drag-and-drop payload with what the timeline needs beside it (its descriptor, the
// drop receiver that got it, the animation set it came from). Three kinds: a drag of a timeline selection, a
// received drop, and the preview of a drag passing over a window (its descriptor only).
class TL_DDDragObject : public TL_DragObject
{
public:
    // A drag of the cells of the columns over the frames; every drawing of the dragged levels travels, exposed or
    // not.
    TL_DDDragObject(const CDopeSheetObj& scene, const AS_SPCompositionOrder& order, const AS_COVisIdxCol& columns,
                    int topFrame, int bottomFrame, CAnimationSetObj* set);
    // A received drop: the payload is taken over.
    TL_DDDragObject(DD_DragObject& payload, const DD_DropReceiver& receiver);
    // A preview; the descriptor is not owned.
    explicit TL_DDDragObject(const DD_DragObjectDescriptor& descriptor);
    ~TL_DDDragObject() override;

    DD_DragObject* GetNativeDragObject() const { return m_payload; }
    const DD_DragObjectDescriptor* GetDescriptor() const { return m_descriptor; }
    const DD_DropReceiver* GetDropReceiver() const { return m_receiver; }
    CAnimationSetObj* GetAnimationSet() const { return m_set; }

private:
    DD_DragObject* m_payload = nullptr;
    const DD_DragObjectDescriptor* m_descriptor = nullptr;
    const DD_DropReceiver* m_receiver = nullptr;
    CAnimationSetObj* m_set = nullptr;
};
