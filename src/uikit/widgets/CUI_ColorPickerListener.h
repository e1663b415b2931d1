#pragma once

class CM_Color;

// What a colour picker tells the widget that opened it.
class CUI_ColorPickerListener
{
public:
    virtual ~CUI_ColorPickerListener() = default;

    // The user picked a colour.
    virtual void OnColorPickerChange(CM_Color const& color) = 0;
    // The picked colour turned solid or gradient.
    virtual void OnColorTypeChange(bool gradient) = 0;
};
