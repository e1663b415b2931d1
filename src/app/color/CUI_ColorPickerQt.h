#pragma once

#include "app/color/CUI_ColorPickerCtrl.h"
#include "foundation/strings/UT_String.h"
#include "graphics/color/CM_Rgba.h"

#include <memory>

class CUI_ColorPanelController;

// Carries the controller's requests to the colour panel window and the window's changes back to the controller.
class CUI_ColorPickerQt : public CUI_ColorPickerInterf
{
public:
    explicit CUI_ColorPickerQt(CUI_ColorPickerCtrl* ctrl);
    ~CUI_ColorPickerQt() override;

    void ControllerDeleted() override { m_ctrl = nullptr; }
    void SetCurrentColor(CM_Color const& color, bool gradient) override;
    void Enable(bool enable) override;
    void EnableGradientAndName(bool enable) override;
    void Show() override;
    void Hide() override;
    void RedrawGradient() override;

    // From the window.
    void OnColorChange(CM_Rgba const& color);
    void NotifyCtrl();
    CM_Color::enColorType GetColorType() const;
    void OnGradient(bool on);
    // The controller's working gradient; null once the controller is gone.
    CM_Color* GetGrad();
    int GetSelectedMarkerID() const;
    void SetSelectedMarker(int id);
    void GetSelectedGradientData(CM_GradientData& out) const;

    CUI_ColorPanelController* Panel() const { return m_panelController.get(); }

private:
    CUI_ColorPickerCtrl* m_ctrl;
    std::unique_ptr<CUI_ColorPanelController> m_panelController;
    // Set while a colour is pushed into the window, whose change report must not come back as the user's.
    bool m_updating = false;
    CM_Rgba m_color{0, 0, 0, 255};
    UT_String m_name;
};
