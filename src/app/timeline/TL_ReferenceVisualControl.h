/*
 * Declares a forwarding layer for derived controls to build on. Calls go to one stored pointer,
 * and since SetReference is virtual, a derived class can direct the caller's control to a deeper
 * level. As a listener, this control also receives the reference's notifications.
 */
#pragma once

#include "app/timeline/toolkit/TL_GenericVisualControl.h"
#include "app/timeline/toolkit/TL_Listener.h"

// Stands in for another control, its reference, and passes everything on to it unchanged. The reference is not
// owned; it takes this control as its parent and listener.
class TL_ReferenceVisualControl : public TL_GenericVisualControl, public TL_Listener
{
public:
    explicit TL_ReferenceVisualControl(TL_VisualControl* parent) : TL_GenericVisualControl(parent) {}

    void SetBasicWindow(TL_BasicWindow* window) override;
    void SetSize(int width, int height) override;
    void SetPosition(int x, int y) override;
    void Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width, int height) override;
    TL_VisualControl* OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags) override;
    void OnRightButtonDown(int x, int y, PL_Keyboard::Flags flags) override;
    void OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnLeftDoubleClick(int x, int y, PL_Keyboard::Flags flags) override;
    void OnMouseMove(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnMouseTimer(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnContinueMouseOperation(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnPauseMouseOperation(TL_VisualControl* capture) override;
    void FillMenu(TL_Menu& menu, int x, int y) override;
    void ExecuteMenuCommand(int id) override;
    void OnExternalDrop(unsigned long dropKinds) override;

    // Null clears the reference; GetReference then returns null as well.
    virtual void SetReference(TL_VisualControl* reference);
    TL_VisualControl* GetReference() const { return m_reference; }

    using TL_Listener::OnNotified;
    // Notifications end here unless a derived class overrides this.
    void OnNotified(TL_Notifier*) override {}

private:
    // A plain pointer that the overrides call through, so the control must stay alive for as long
    // as it is set here.
    TL_VisualControl* m_reference = nullptr;
};
