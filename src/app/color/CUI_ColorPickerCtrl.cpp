/*
 * Keeps the state behind one shared colour picker: the colour being edited, a working gradient
 * with a selected marker, and the client that listens. Clients push a colour in through
 * SetListener or SetCurrentColor, which update the window without telling the listener. User
 * changes come back through OnColorChange and OnGradient, which update the same state first and
 * then call the listener. The window is reached through Ui(), which may return null, so calls to
 * it are guarded.
 */
#include "app/color/CUI_ColorPickerCtrl.h"

#include "uikit/widgets/CUI_ColorPickerListener.h"

#include <QObject>

#include <algorithm>

CUI_ColorPickerCtrl* CUI_ColorPickerCtrl::s_instance = nullptr;

CUI_ColorPickerCtrl* CUI_ColorPickerCtrl::GetInstance()
{
    // Creating the instance does not hook it into the service; Install does that.
    if (s_instance == nullptr)
        s_instance = new CUI_ColorPickerCtrl();
    return s_instance;
}

void CUI_ColorPickerCtrl::Destroy()
{
    // The destructor resets s_instance, so a later GetInstance builds a new picker, and a second
    // Destroy deletes null, which does nothing.
    delete s_instance;
}

void CUI_ColorPickerCtrl::Install()
{
    UI_ColorPickerService::Hook().Install(GetInstance());
}

// Passing an interface marks it as built, so Ui() returns that one and does not create the
// platform window.
CUI_ColorPickerCtrl::CUI_ColorPickerCtrl(CUI_ColorPickerInterf* ui)
    : m_interface(ui), m_interfaceBuilt(ui != nullptr),
      m_gradient(UT_String("Gradient editor data"), CM_Color::kLinearGradient, -1, true)
{
}

CUI_ColorPickerCtrl::~CUI_ColorPickerCtrl()
{
    // The constructor is public, so a picker other than the shared instance may be dying here; the
    // pointer and the hook are cleared only when they refer to this object.
    if (s_instance == this)
        s_instance = nullptr;
    if (UI_ColorPickerService::Hook().Get() == this)
        UI_ColorPickerService::Hook().Install(nullptr);
    if (m_interface != nullptr) {
        // Must precede the delete: it makes the window drop its pointer back, otherwise the
        // window's destructor would delete this controller a second time.
        m_interface->ControllerDeleted();
        delete m_interface;
    }
}

CUI_ColorPickerInterf* CUI_ColorPickerCtrl::Ui()
{
    // Built on first need, not with the controller: the controller exists before the application object does.
    if (!m_interfaceBuilt) {
        // Set before CreateUI runs, so a call that re-enters Ui() during construction gets null
        // and not a second window. It also stays set after InterfaceDeleted, so a window that is
        // gone is not rebuilt.
        m_interfaceBuilt = true;
        m_interface = CUI_ColorPickerInterf::CreateUI(this);
    }
    return m_interface;
}

void CUI_ColorPickerCtrl::SetListener(CUI_ColorPickerListener* listener, CM_Color const& color, bool allowGradient)
{
    // Stored first because SetCurrentColor below chooses between its gradient and solid-only paths
    // by this flag.
    m_allowGradient = allowGradient;
    if (CUI_ColorPickerInterf* ui = Ui())
        ui->Enable(listener != nullptr);
    if (!allowGradient) {
        m_gradientMode = false;
        // The overload without a colour passes m_currentColor by reference, so here color can be
        // the very object whose type is changed.
        m_currentColor.ChangeColorType(CM_Color::kSolid);
    }
    if (CUI_ColorPickerInterf* ui = Ui())
        ui->EnableGradientAndName(allowGradient);
    SetCurrentColor(color);
    m_listener = listener;
    // The cast of a null listener gives null, so clearing the listener also clears the guard.
    auto* object = dynamic_cast<QObject*>(listener);
    m_listenerObject = object;
    m_listenerGuarded = object != nullptr;
}

void CUI_ColorPickerCtrl::SetListener(CUI_ColorPickerListener* listener, bool allowGradient)
{
    SetListener(listener, m_currentColor, allowGradient);
}

CUI_ColorPickerListener* CUI_ColorPickerCtrl::GetListener() const
{
    // A QObject listener destroyed without letting go is no listener any more.
    if (m_listenerGuarded && m_listenerObject.isNull())
        return nullptr;
    // A listener that is not a QObject is returned as stored, so it has to take itself off the
    // picker before it is destroyed.
    return m_listener;
}

void CUI_ColorPickerCtrl::SetCurrentColor(CM_Color const& color)
{
    // A colour without markers is ignored and the previous colour stays, although SetListener
    // still changes the listener.
    if (color.GetCurrentVersion().empty())
        return;
    m_currentColor.ModifyColor(color);
    m_currentColor.SetName(color.GetName());
    if (m_allowGradient) {
        m_gradient.ModifyColor(color);
        m_gradientMode = color.GetColorType() != CM_Color::kSolid;
        m_gradientOfSolid = !m_gradientMode;
        // The working gradient is never left solid: for a solid colour it becomes linear, ready
        // for the user to switch gradient mode on.
        m_gradient.ChangeColorType(m_gradientMode ? m_currentColor.GetColorType() : CM_Color::kLinearGradient);
    } else {
        m_currentColor.ChangeColorType(CM_Color::kSolid);
        m_gradientMode = false;
    }
    if (CUI_ColorPickerInterf* ui = Ui()) {
        ui->SetCurrentColor(color, m_gradientMode);
        ui->RedrawGradient();
    }
    if (m_gradientMode && !m_gradient.GetCurrentVersion().empty())
        m_selectedMarkerId = m_gradient.GetCurrentVersion().front().m_markerId;
}

int CUI_ColorPickerCtrl::SelectedIdOrFirst() const
{
    auto const& markers = m_gradient.GetCurrentVersion();
    if (markers.empty())
        return -1;
    bool const held = std::any_of(markers.begin(), markers.end(), [this](CM_GradientData const& marker) {
        return marker.m_markerId == m_selectedMarkerId;
    });
    // With markers 3 and 5 and a selected id of 1, the result is 3.
    return held ? m_selectedMarkerId : markers.front().m_markerId;
}

void CUI_ColorPickerCtrl::GetSelectedGradientData(CM_GradientData& out) const
{
    out = m_gradient.GetCurrentVersion().empty() ? CM_GradientData() : m_gradient.GetColorMarker(SelectedIdOrFirst());
}

void CUI_ColorPickerCtrl::SetMarkerColor(CM_Rgba const& color)
{
    if (m_gradient.GetCurrentVersion().empty())
        return;
    // Works on a copy of the marker and writes it back under the same id, so only the colour
    // differs.
    CM_GradientData marker = m_gradient.GetColorMarker(SelectedIdOrFirst());
    marker.m_color = color;
    m_gradient.ModifyColorMarker(marker, true);
}

void CUI_ColorPickerCtrl::MakeSolidOfSelected(CM_Color& solid) const
{
    CM_GradientData selected;
    GetSelectedGradientData(selected);
    // Adds a marker and removes none, so callers pass a freshly made colour.
    solid.AddColorMarker(CM_GradientData(0.0, selected.m_color));
}

void CUI_ColorPickerCtrl::SetSelectedMarker(int id)
{
    // The id is stored unchecked; readers go through SelectedIdOrFirst, which falls back to the
    // first marker. The window then shows that marker's colour, while m_currentColor and the
    // listener are left alone.
    m_selectedMarkerId = id;
    CM_Color solid(m_currentColor.GetName(), CM_Color::kSolid, -1, true);
    MakeSolidOfSelected(solid);
    if (CUI_ColorPickerInterf* ui = Ui())
        ui->SetCurrentColor(solid, m_gradientMode);
}

void CUI_ColorPickerCtrl::OnColorChange(CM_Color const& color)
{
    if (m_gradientMode) {
        SetMarkerColor(color.GetColor());
        m_currentColor.ModifyColor(m_gradient);
        // The name comes from the picked colour, since the working gradient was constructed with
        // an internal one.
        m_currentColor.SetName(color.GetName());
        if (CUI_ColorPickerInterf* ui = Ui())
            ui->RedrawGradient();
    } else {
        m_currentColor.ModifyColor(color);
        m_currentColor.SetName(color.GetName());
        FollowSolidColour(color);
    }
    if (CUI_ColorPickerListener* listener = GetListener())
        listener->OnColorPickerChange(color);
}

// A gradient switched off keeps its markers, the selected one taking the colours picked meanwhile; one that never
// was a gradient is the picked colour anew.
void CUI_ColorPickerCtrl::FollowSolidColour(CM_Color const& color)
{
    if (!m_allowGradient)
        return;
    if (!m_gradientOfSolid) {
        SetMarkerColor(color.GetColor());
        return;
    }
    // Read before ModifyColor so that the kind of gradient survives the new colour: a radial one
    // is set back to radial.
    CM_Color::enColorType const type = m_gradient.GetColorType();
    m_gradient.ModifyColor(color);
    m_gradient.ChangeColorType(type == CM_Color::kSolid ? CM_Color::kLinearGradient : type);
}

void CUI_ColorPickerCtrl::OnGradient(bool on)
{
    if (!m_allowGradient)
        return;
    m_gradientMode = on;
    if (on) {
        // From here on the markers count as the user's own, so colours picked while solid recolour
        // the selected marker and no longer replace the gradient.
        m_gradientOfSolid = false;
        // The id kept from an earlier gradient may name no marker of this one.
        m_selectedMarkerId = SelectedIdOrFirst();
        m_currentColor.ModifyColor(m_gradient);
    } else {
        // m_gradient is not touched here. With markers red and blue and blue selected, switching
        // off edits solid blue; picking green then recolours that marker, and switching on again
        // gives red and green.
        CM_Color solid(m_currentColor.GetName(), CM_Color::kSolid, -1, true);
        MakeSolidOfSelected(solid);
        m_currentColor.ModifyColor(solid);
    }
    if (CUI_ColorPickerListener* listener = GetListener())
        listener->OnColorTypeChange(m_gradientMode);
}

void CUI_ColorPickerCtrl::Show()
{
    if (CUI_ColorPickerInterf* ui = Ui())
        ui->Show();
}

void CUI_ColorPickerCtrl::Hide()
{
    // Hiding never builds the window.
    if (m_interface != nullptr)
        m_interface->Hide();
}

void CUI_ColorPickerCtrl::Enable(bool enable)
{
    if (CUI_ColorPickerInterf* ui = Ui())
        ui->Enable(enable);
}
