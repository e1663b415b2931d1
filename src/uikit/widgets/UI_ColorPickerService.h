#pragma once

#include "foundation/shared/UT_Hook.h"

class CM_Color;
class CUI_ColorPickerListener;

// The one colour picker that panels and swatch buttons share: it reports picks to one listener at a time. The
// colour editor installs its own picker at start-up; until then a plain Qt colour dialog serves.
class UI_ColorPickerService
{
public:
    virtual ~UI_ColorPickerService() = default;

    // The installed picker, else the Qt colour dialog picker, made on first use.
    static UI_ColorPickerService* GetInstance();
    static UT_Hook<UI_ColorPickerService*>& Hook();
    // Deletes the fallback picker and the installed one, which the service owns from its installation on and which
    // leaves the hook; called at teardown, before the application object goes.
    static void Destroy();

    // Makes the listener (or none) the one told of picks, with the colour as the picker's current one. Without
    // gradient permission the colour becomes solid.
    virtual void SetListener(CUI_ColorPickerListener* listener, CM_Color const& color, bool allowGradient) = 0;
    // The same, keeping the current colour.
    virtual void SetListener(CUI_ColorPickerListener* listener, bool allowGradient) = 0;
    // The listener told of picks now, or none.
    virtual CUI_ColorPickerListener* GetListener() const = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};
