#pragma once

#include "graphics/context/GR_GraphicOpsColorTransform.h"

// The plain kind of colour transform: with its default multipliers and offsets it is the identity, which lets
// drawing skip colour processing. Every new drawing context starts with the process-wide instance.
class GR_GraphicNormalColorTransform : public GR_GraphicOpsColorTransform
{
public:
    bool IsNormalColorTransform() const override;

    // The identity shared by all drawing contexts. Nobody changes its multipliers or offsets.
    static GR_GraphicNormalColorTransform& GetIdentity();
};
