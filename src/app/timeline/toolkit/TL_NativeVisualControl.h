#pragma once

#include "app/timeline/toolkit/TL_VisualControl.h"

class TL_VisualControlImplementation;

// A control that stands for a native widget: geometry goes to the implementation, the widget draws itself and takes
// its own events, and the control keeps no window.
class TL_NativeVisualControl : public TL_VisualControl
{
public:
    explicit TL_NativeVisualControl(TL_VisualControl* parent);
    // Takes the implementation over.
    TL_NativeVisualControl(TL_VisualControl* parent, TL_VisualControlImplementation* implementation);
    ~TL_NativeVisualControl() override;

    void SetBasicWindow(TL_BasicWindow*) override {}
    void SetSize(int width, int height) override;
    void SetPosition(int x, int y) override;
    void Draw(TL_GraphicToolbox*, int, int, int, int, int, int) override {}
    // Deletes the one held when it differs; the control owns the new one.
    virtual void SetImplementation(TL_VisualControlImplementation* implementation);
    TL_VisualControlImplementation* GetImplementation() const { return m_implementation; }

private:
    TL_VisualControlImplementation* m_implementation = nullptr;
};
