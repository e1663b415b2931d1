/*
 * Bridges the picker controller and the panel window, passing calls both ways. The controller and
 * this object point at each other, and whichever is destroyed first deletes the other after
 * cutting the link back. Once the controller is gone, calls from the window do nothing or return
 * neutral values.
 */
#include "app/color/CUI_ColorPickerQt.h"

#include "app/color/CUI_ColorPanelController.h"

CUI_ColorPickerInterf* CUI_ColorPickerInterf::CreateUI(CUI_ColorPickerCtrl* ctrl)
{
    // Ownership passes to the controller, which deletes the window in its destructor.
    return new CUI_ColorPickerQt(ctrl);
}

// m_ctrl is declared before m_panelController, so it is already set when the panel is constructed
// with a pointer to this object.
CUI_ColorPickerQt::CUI_ColorPickerQt(CUI_ColorPickerCtrl* ctrl)
    : m_ctrl(ctrl), m_panelController(std::make_unique<CUI_ColorPanelController>(this))
{
}

CUI_ColorPickerQt::~CUI_ColorPickerQt()
{
    // The window goes before the controller it reads its gradient from.
    m_panelController.reset();
    if (m_ctrl != nullptr) {
        CUI_ColorPickerCtrl* ctrl = m_ctrl;
        m_ctrl = nullptr;
        // Clears the controller's pointer before the controller is deleted; otherwise its
        // destructor would delete this object again.
        ctrl->InterfaceDeleted();
        delete ctrl;
    }
}

void CUI_ColorPickerQt::SetCurrentColor(CM_Color const& color, bool gradient)
{
    m_name = color.GetName();
    m_color = color.GetColor();
    // The flag stays up only during the push, so NotifyCtrl drops reports the panel makes from
    // inside this call.
    m_updating = true;
    m_panelController->SetCurrentColor(color, gradient);
    m_updating = false;
}

void CUI_ColorPickerQt::Enable(bool enable)
{
    m_panelController->SetPickerEnabled(enable);
}

void CUI_ColorPickerQt::EnableGradientAndName(bool enable)
{
    m_panelController->EnableGradientAndName(enable);
}

void CUI_ColorPickerQt::Show()
{
    m_panelController->Show();
}

void CUI_ColorPickerQt::Hide()
{
    m_panelController->Hide();
}

void CUI_ColorPickerQt::RedrawGradient()
{
    m_panelController->RedrawGradient();
}

void CUI_ColorPickerQt::OnColorChange(CM_Rgba const& color)
{
    m_color = color;
    NotifyCtrl();
}

void CUI_ColorPickerQt::NotifyCtrl()
{
    if (m_updating || m_ctrl == nullptr)
        return;
    // The window reports bare channel values, so the name from the last push is put back on the
    // solid colour handed to the controller.
    CM_Color solid(m_name, CM_Color::kSolid, -1, true);
    solid.AddColorMarker(CM_GradientData(0.0, m_color));
    m_ctrl->OnColorChange(solid);
}

CM_Color::enColorType CUI_ColorPickerQt::GetColorType() const
{
    return m_ctrl != nullptr ? m_ctrl->GetColorType() : CM_Color::kSolid;
}

void CUI_ColorPickerQt::OnGradient(bool on)
{
    if (m_ctrl != nullptr)
        m_ctrl->OnGradient(on);
}

CM_Color* CUI_ColorPickerQt::GetGrad()
{
    return m_ctrl != nullptr ? &m_ctrl->GetGradient() : nullptr;
}

int CUI_ColorPickerQt::GetSelectedMarkerID() const
{
    return m_ctrl != nullptr ? m_ctrl->GetSelectedMarkerID() : -1;
}

void CUI_ColorPickerQt::SetSelectedMarker(int id)
{
    if (m_ctrl != nullptr)
        m_ctrl->SetSelectedMarker(id);
}

void CUI_ColorPickerQt::GetSelectedGradientData(CM_GradientData& out) const
{
    // Without a controller, out keeps whatever the caller put in it.
    if (m_ctrl != nullptr)
        m_ctrl->GetSelectedGradientData(out);
}
