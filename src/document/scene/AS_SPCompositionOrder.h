#pragma once

#include "document/scene/AS_CompositionOrder.h"

// The scene-planning composition order: the one order a scene keeps.
class AS_SPCompositionOrder : public AS_CompositionOrder
{
public:
    explicit AS_SPCompositionOrder(CDopeSheetObj* scene = nullptr) : AS_CompositionOrder(scene) {}

    virtual bool ChangeParent(int child, int parent) { return AS_CompositionOrder::ChangeParent(child, parent); }
};
