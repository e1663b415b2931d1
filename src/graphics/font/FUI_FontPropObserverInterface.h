#pragma once

#include "graphics/font/OB_FontPropUpdateData.h"

// An observer of the current font properties (the font panel, the drawing tool manager).
class FUI_FontPropObserverInterface
{
public:
    virtual ~FUI_FontPropObserverInterface() = default;
    virtual void OnUpdateFontProperties(const OB_FontPropUpdateData& data) = 0;
};
