#pragma once

#include "app/timeline/TL_ScaleFactorSelector.h"
#include "app/timeline/toolkit/TL_GenericVisualControl.h"
#include "app/timeline/toolkit/TL_Listener.h"

class TL_LayerList;

// The time-scale bar in the corner of a tracks pane: a magnifier and the scale slider, whose value (0 to 100)
// becomes a cell width of 5 to 30 pixels. Tells its listeners (code 0) whenever the slider moves.
class TL_TimelineBar : public TL_GenericVisualControl, public TL_Listener
{
public:
    static constexpr int kSliderX = 21;

    explicit TL_TimelineBar(TL_VisualControl* parent);

    void SetBasicWindow(TL_BasicWindow* window) override;
    void SetSize(int width, int height) override;
    void Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width, int height) override;
    TL_VisualControl* OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags) override;
    void OnLeftButtonUp(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnMouseMove(int x, int y, PL_Keyboard::Flags flags, TL_VisualControl* capture) override;
    void OnNotified(TL_Notifier* notifier) override;

    int GetCellWidth() const;
    // Moves the slider without redrawing or telling anyone.
    void SetCellWidth(int cellWidth);
    int GetFramesPerCell() const { return 1; }
    // 0 (continuous), 2, 3, 4 or 5 evenly spread steps; other values leave the slider as it was.
    void SetNumberOfSteps(int steps);
    // 0 while the slider is continuous.
    int GetNumberOfSteps() const;
    TL_ScaleFactorSelector& GetSlider() { return m_slider; }

private:
    TL_ScaleFactorSelector m_slider;
};

// Four command icons over a layer list: add a peg and re-parent, add a peg, delete, add an element.
class TL_LayersBar : public TL_GenericVisualControl
{
public:
    explicit TL_LayersBar(TL_VisualControl* parent);

    void Draw(TL_GraphicToolbox* toolbox, int originX, int originY, int x, int y, int width, int height) override;
    // Runs the command of the icon under x; never takes the mouse.
    TL_VisualControl* OnLeftButtonDown(int x, int y, PL_Keyboard::Flags flags) override;
    void OnLeftButtonUp(int, int, PL_Keyboard::Flags, TL_VisualControl*) override {}
    void OnMouseMove(int, int, PL_Keyboard::Flags, TL_VisualControl*) override {}

    void SetLayerList(TL_LayerList* list) { m_layerList = list; }

private:
    // The left edge of each icon, and its width.
    struct Icon
    {
        int left;
        int width;
    };
    Icon IconAt(int index) const;

    TL_LayerList* m_layerList = nullptr;
};
