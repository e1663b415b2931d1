#pragma once

#include "graphics/context/OB_PenStyleUpdateData.h"

// An observer of the current pen style (the pen style editor, the colour panel, the drawing tool manager).
class GR_PenStyleObserverInterface
{
public:
    virtual ~GR_PenStyleObserverInterface() = default;
    virtual void OnUpdatePenstyleEditor(const OB_PenStyleUpdateData& data) = 0;
};
