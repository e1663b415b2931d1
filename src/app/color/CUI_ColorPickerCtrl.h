#pragma once

#include "graphics/color/CM_Color.h"
#include "uikit/widgets/UI_ColorPickerService.h"

#include <QPointer>

class CUI_ColorPickerCtrl;
class CUI_ColorPickerListener;
class QObject;

// What the colour picker's controller asks of the window that shows it.
class CUI_ColorPickerInterf
{
public:
    virtual ~CUI_ColorPickerInterf() = default;

    // The controller is going; the interface must not call it again.
    virtual void ControllerDeleted() = 0;
    virtual void SetCurrentColor(CM_Color const& color, bool gradient) = 0;
    // False hides the window: nobody listens any more.
    virtual void Enable(bool enable) = 0;
    // Shows or hides the gradient controls and the alpha control.
    virtual void EnableGradientAndName(bool enable) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void RedrawGradient() = 0;

    // The window of this platform: a Qt colour dialog with our gradient editor under it.
    static CUI_ColorPickerInterf* CreateUI(CUI_ColorPickerCtrl* ctrl);
};

// The one colour picker of the process. A client takes it over with a colour and itself as listener and is told of
// every change until another client takes it over. A client that allows gradients edits a working gradient whose
// selected marker follows the colour chosen in the window; the listener is always handed the solid colour and reads
// the gradient from GetGradient().
class CUI_ColorPickerCtrl : public UI_ColorPickerService
{
public:
    // The instance, made on first use; its window is built the first time it is needed.
    static CUI_ColorPickerCtrl* GetInstance();
    static void Destroy();
    // Makes the instance the process's colour picker (again, after a teardown removed it).
    static void Install();

    // Owns the interface; without one the platform's window is built on first need.
    explicit CUI_ColorPickerCtrl(CUI_ColorPickerInterf* ui = nullptr);
    ~CUI_ColorPickerCtrl() override;
    CUI_ColorPickerCtrl(CUI_ColorPickerCtrl const&) = delete;
    CUI_ColorPickerCtrl& operator=(CUI_ColorPickerCtrl const&) = delete;

    void SetListener(CUI_ColorPickerListener* listener, CM_Color const& color, bool allowGradient) override;
    void SetListener(CUI_ColorPickerListener* listener, bool allowGradient) override;
    CUI_ColorPickerListener* GetListener() const override;
    void SetCurrentColor(CM_Color const& color);
    CM_Color::enColorType GetColorType() const { return m_currentColor.GetColorType(); }
    CM_Color const& GetCurrentColor() const { return m_currentColor; }
    bool IsGradientMode() const { return m_gradientMode; }
    bool IsGradientAllowed() const { return m_allowGradient; }

    CM_Color& GetGradient() { return m_gradient; }
    CM_Color const& GetGradient() const { return m_gradient; }
    int GetSelectedMarkerID() const { return m_selectedMarkerId; }
    void SetSelectedMarker(int id);
    // The selected marker; the first marker when the id names none.
    void GetSelectedGradientData(CM_GradientData& out) const;
    void SetMarkerColor(CM_Rgba const& color);

    // From the window: the user chose a colour, or switched gradient mode.
    void OnColorChange(CM_Color const& color);
    void OnGradient(bool on);

    void Show() override;
    void Hide() override;
    void Enable(bool enable);
    // The window is gone from its own side.
    void InterfaceDeleted() { m_interface = nullptr; }
    // The window, null until first needed or once gone.
    CUI_ColorPickerInterf* GetInterface() const { return m_interface; }

private:
    CUI_ColorPickerInterf* Ui();
    // The id of the selected marker when the working gradient holds it, else of its first marker (-1 for none).
    int SelectedIdOrFirst() const;
    // A solid colour named like the current one in the colour of the selected marker.
    void MakeSolidOfSelected(CM_Color& solid) const;
    // The working gradient follows a colour picked while the colour being edited is solid.
    void FollowSolidColour(CM_Color const& color);

    static CUI_ColorPickerCtrl* s_instance;

    CUI_ColorPickerInterf* m_interface = nullptr;
    bool m_interfaceBuilt = false;
    bool m_allowGradient = true;
    bool m_gradientMode = false;
    CM_Color m_currentColor;
    int m_selectedMarkerId = 1;
    CM_Color m_gradient;
    // The working gradient is only the solid colour being edited, made a gradient: a colour picked while solid
    // makes it anew, so that a gradient the user starts begins with the picked colour.
    bool m_gradientOfSolid = true;
    CUI_ColorPickerListener* m_listener = nullptr;
    // Set for a listener that is a QObject: its destruction is noticed even when it never lets go of the picker.
    QPointer<QObject> m_listenerObject;
    bool m_listenerGuarded = false;
};
