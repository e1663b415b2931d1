#pragma once

#include "graphics/color/CM_Color.h"
#include "uikit/widgets/CUI_ColorPickerListener.h"
#include "uikit/widgets/UI_ColorPickerService.h"

// The shared colour picker as a test drives it: it records what its client asked and reports picks on demand.
// Install it with a UT_Hook<UI_ColorPickerService*>::ScopedOverride on UI_ColorPickerService::Hook().
class FakeColorPicker : public UI_ColorPickerService
{
public:
    void SetListener(CUI_ColorPickerListener* listener, CM_Color const& color, bool allowGradient) override
    {
        m_listener = listener;
        m_color = color.GetColor();
        m_allowGradient = allowGradient;
    }
    void SetListener(CUI_ColorPickerListener* listener, bool) override { m_listener = listener; }
    CUI_ColorPickerListener* GetListener() const override { return m_listener; }
    void Show() override { m_shown = true; }
    void Hide() override { m_shown = false; }

    // The user picks a solid colour.
    void Pick(const CM_Rgba& rgba) const
    {
        CM_Color picked;
        picked.AddColorMarker(CM_GradientData(0.0, rgba));
        m_listener->OnColorPickerChange(picked);
    }

    CUI_ColorPickerListener* m_listener = nullptr;
    CM_Rgba m_color;
    bool m_allowGradient = true;
    bool m_shown = false;
};
