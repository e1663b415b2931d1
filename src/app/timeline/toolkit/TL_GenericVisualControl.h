#pragma once

#include "app/timeline/toolkit/TL_VisualControl.h"

// A control the timeline draws itself, keeping its own position (in its parent's coordinates) and size.
class TL_GenericVisualControl : public TL_VisualControl
{
public:
    explicit TL_GenericVisualControl(TL_VisualControl* parent) : TL_VisualControl(parent) {}

    void SetSize(int width, int height) override
    {
        m_width = width;
        m_height = height;
    }
    void SetPosition(int x, int y) override
    {
        m_x = x;
        m_y = y;
    }
    int GetWidth() const override { return m_width; }
    int GetHeight() const override { return m_height; }
    int GetPositionX() const override { return m_x; }
    int GetPositionY() const override { return m_y; }

private:
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
};
