#pragma once

#include "document/scene/AS_CompositionOrder.h"

// The dope-sheet order that files before version 53 keep beside the scene-planning one; read and dropped.
class AS_DSCompositionOrder : public AS_CompositionOrder
{
public:
    AS_DSCompositionOrder() = default;
};
