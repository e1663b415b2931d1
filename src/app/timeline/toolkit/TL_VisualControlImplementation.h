#pragma once

class TL_VisualControl;

// The platform half of a native control (a button or a scroll bar made by the window system).
class TL_VisualControlImplementation
{
public:
    TL_VisualControlImplementation() = default;
    TL_VisualControlImplementation(const TL_VisualControlImplementation&) = delete;
    TL_VisualControlImplementation& operator=(const TL_VisualControlImplementation&) = delete;
    virtual ~TL_VisualControlImplementation() = default;

    virtual void SetSize(int width, int height) = 0;
    virtual void SetPosition(int x, int y) = 0;
    // The kind the window back end matches: "ScrollBar" or "Button".
    virtual const char* GetType() const = 0;

    void SetVisualControl(TL_VisualControl* control) { m_control = control; }
    TL_VisualControl* GetVisualControl() const { return m_control; }

private:
    TL_VisualControl* m_control = nullptr;
};
