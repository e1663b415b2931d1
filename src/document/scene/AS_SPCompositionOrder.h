#pragma once

#include "document/scene/AS_CompositionOrder.h"

// The scene-planning composition order: the one order a scene keeps.
class AS_SPCompositionOrder : public AS_CompositionOrder
{
public:
    AS_SPCompositionOrder() = default;
};
