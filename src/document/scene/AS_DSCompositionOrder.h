#pragma once

#include "document/scene/AS_CompositionOrder.h"

// The dope-sheet order that files before version 53 keep beside the scene-planning one; read and dropped. It has
// no parent chain of its own to edit.
class AS_DSCompositionOrder : public AS_CompositionOrder
{
public:
    explicit AS_DSCompositionOrder(CDopeSheetObj* scene = nullptr) : AS_CompositionOrder(scene) {}

    bool ChangeParent(int, int) { return false; }
};
