#pragma once

#include "app/drawtools/CDrawTool.h"

#include <memory>
#include <utility>
#include <vector>

class DT_LassoRecorder;
class GR_BezierPath2d;
class GR_VectorStroke;

// Closes the gaps a free gesture sweeps across. Wherever the gesture passes near strokes it finds the runs of stroke
// points it met, and joins every two consecutive runs with a straight closing stroke between their nearest points.
// Closing strokes bound zones but draw no line (the show-strokes overlay makes them visible); they go into a new
// layer on top, and the strokes they touch get a joint exactly where a closing stroke ends. One undo entry.
class DT_CloseGapTool : public CDrawTool
{
public:
    // A stroke and a path parameter on it: the whole part is the Bezier, the fraction the place within it.
    using NearPoint = std::pair<GR_VectorStroke*, double>;

    // How close, in screen pixels, the gesture must pass to a stroke.
    static constexpr double s_nearPixels = 20.0;

    explicit DT_CloseGapTool(DT_ToolContext& context);
    ~DT_CloseGapTool() override;

    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const* pressures, unsigned count) override;
    void ResetTool() override;
    void Draw(CGraphicOps& ops) override;
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;

    // Appends, for each flattened point of the gesture, the closest stroke point within the radius (model units).
    void GetNearStrokePoints(double radius, GR_BezierPath2d const& gesture, std::vector<NearPoint>& result) const;
    // Whether two consecutive near points belong to different runs.
    bool IsABreak(NearPoint const& a, NearPoint const& b) const;

private:
    // One end of a closing stroke: its stroke and its place in that stroke's list of new joints.
    struct BridgeEnd
    {
        GR_VectorStroke* stroke = nullptr;
        std::size_t split = 0;
    };
    using Bridge = std::pair<NearPoint, NearPoint>;

    void CloseGaps();
    std::vector<std::vector<NearPoint>> SplitIntoRuns(std::vector<NearPoint> const& nearPoints) const;
    static std::vector<Bridge> FindBridges(std::vector<std::vector<NearPoint>> const& runs);
    void AddClosingStrokes(std::vector<Bridge> const& bridges);

    std::unique_ptr<DT_LassoRecorder> m_recorder;
};
