#pragma once

#include "app/timeline/toolkit/TL_GenericVisualControl.h"

// The visibility toggle of a row, drawn as a check box. Its row decides whether a press hits it.
class TL_RadioButton : public TL_GenericVisualControl
{
public:
    explicit TL_RadioButton(TL_VisualControl* parent);

    void Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width, int height) override;
    // Flips the state, redraws and tells the listeners (code 0); takes no capture.
    TL_VisualControl* OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags) override;

    // true: the row is shown.
    bool GetState() const { return m_state; }
    void SetState(bool state) { m_state = state; }
    // Kept for the row; the drawing does not show it.
    void SetSelected(bool selected) { m_selected = selected; }
    bool IsSelected() const { return m_selected; }

private:
    bool m_state = false;
    bool m_selected = false;
};

// The two toggles at the left of a row with children: a square that shows or hides the child elements (columns 0
// to 9) and a triangle that collapses or expands the child rows (columns 10 to 22). The row tests the hits and acts.
class TL_CollapseExpandControl : public TL_GenericVisualControl
{
public:
    enum State : int
    {
        kNoChildren = 0,
        kExpanded = 1,
        kCollapsed = 2,
    };
    enum ChildState : int
    {
        kNoChildElements = 0,
        kChildElementsShown = 1,
        kChildElementsHidden = 2,
    };
    static constexpr int kWidth = 23;
    static constexpr int kHeight = 13;
    static constexpr int kSquareWidth = 10;

    explicit TL_CollapseExpandControl(TL_VisualControl* parent);

    void Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width, int height) override;
    TL_VisualControl* OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags) override;

    State GetState() const { return m_state; }
    void SetState(State state) { m_state = state; }
    ChildState GetShowChildState() const { return m_showChildState; }
    void SetShowChildState(ChildState state) { m_showChildState = state; }

    // Points in the parent's coordinates; nothing is hit on a row without children.
    bool TestCollapseControlHit(int x, int y) const;
    bool TestShowChildControlHit(int x, int y, bool) const;

private:
    void DrawChildSquare(TL_GraphicToolbox& toolbox, int x, int y) const;
    static void DrawCollapsedTriangle(TL_GraphicToolbox& toolbox, int x, int y);
    static void DrawExpandedTriangle(TL_GraphicToolbox& toolbox, int x, int y);

    State m_state = kNoChildren;
    ChildState m_showChildState = kNoChildElements;
};
