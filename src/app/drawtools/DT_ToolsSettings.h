#pragma once

#include "app/drawtools/DT_ToolEnum.h"

#include <cstdint>

// The options the drawing tools share. Snapping, merging new strokes into the layer below and gap closing are the
// user's preferences (section "DrawingTools"), read when a manager is built and written at once on every change, so
// no save step is needed; the others live as long as the manager.
class DT_ToolsSettings
{
public:
    enum enGapValues : int32_t
    {
        GapDisabled = 0,
        GapSmall = 1,
        GapMedium = 2,
        GapLarge = 3,
    };

    DT_ToolsSettings();

    bool GetSnapToContour() const { return m_snapToContour; }
    void SetSnapToContour(bool snap);
    // Stored under "DrawOnTop": the key predates the scene view's own draw-on-top flag below.
    bool GetMergeWithTopLayer() const { return m_mergeWithTopLayer; }
    void SetMergeWithTopLayer(bool merge);
    // A stored value outside the four is kept as it is: the paint tools clamp it where they use it.
    enGapValues GetGapValue() const { return m_gapValue; }
    void SetGapValue(enGapValues gap);

    bool GetShowStrokes() const { return m_showStrokes; }
    void SetShowStrokes(bool show) { m_showStrokes = show; }
    DT_ToolEnum GetDrawingModeTool() const { return m_drawingModeTool; }
    void SetDrawingModeTool(DT_ToolEnum tool) { m_drawingModeTool = tool; }
    // Whether the scene view shows the current drawing above the other levels; never stored.
    bool GetDrawOnTop() const { return m_drawOnTop; }
    void SetDrawOnTop(bool onTop) { m_drawOnTop = onTop; }

    static char const* const s_section;
    static char const* const s_snapToContourKey;
    static char const* const s_mergeWithTopLayerKey;
    static char const* const s_gapClosingKey;

private:
    bool m_snapToContour = true;
    bool m_mergeWithTopLayer = false;
    bool m_showStrokes = false;
    enGapValues m_gapValue = GapDisabled;
    DT_ToolEnum m_drawingModeTool = DT_ToolEnum::Brush;
    bool m_drawOnTop = true;
};
