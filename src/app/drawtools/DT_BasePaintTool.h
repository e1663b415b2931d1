#pragma once

#include "app/drawtools/CDrawTool.h"
#include "graphics/vector/GR_Matrix2x3.h"
#include "graphics/vector/GR_Point2d.h"

#include <cstdint>

class GR_Contour;
class GR_DrawingObj;
class GR_VectorStroke;

// Paint and unpaint: a press on the visible line of a stroke recolours it, with every line joined to it end to end
// in the same style (unpaint hides them); a press in a zone or in open space fills the zone the paint-bucket fill
// finds there (unpaint takes its colour away). The fill closes gaps of a few screen pixels as the gap setting asks.
// A gradient or texture is placed by dragging from the press; everything else paints on the press.
class DT_BasePaintTool : public CDrawTool
{
public:
    enum PaintTool : int32_t
    {
        kPaint = 0,
        kUnpaint = 1,
    };
    class RadiusCanvasObj;

    // The largest gap the fill closes, in model units, however far out the view is zoomed.
    static constexpr double s_maxGapSize = 100.0;
    // The second limit of the fill's gap closing.
    static constexpr double s_minGapArea = 100.0;

    // The gap parameters of the last fill; shared by every paint tool of the process.
    static bool m_forceNoAutogapClosing;
    static bool m_useLineThickness;
    static double m_epsilon;
    static double m_minGapArea;

    DT_BasePaintTool(PaintTool kind, DT_ToolContext& context);
    ~DT_BasePaintTool() override;

    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const* pressures, unsigned count) override;
    void ResetTool() override;
    bool OnKeyDown(PL_Keyboard::Key key, bool autoRepeat) override;
    void Draw(CGraphicOps& ops) override;
    RM_CursorManager::Cursor GetCursor(UT_Point const& point) override;

    // The paint action: one undo entry for the current drawing, or with Shift and Option for every drawing of the
    // current level.
    void OnLButtonUpIntern(PL_Keyboard::Flags flags, UT_Point const& point);

    PaintTool GetKind() const { return m_kind; }
    bool IsDragging() const { return m_drag; }

    // Paints in one drawing at the press pixel; press and release in device pixels.
    static void PaintRegionAt(DT_ToolContext& context, GR_DrawingObj& drawing, UT_Point const& press,
                              UT_Point const& release, PaintTool kind);
    // Fills the zone of the current drawing at a model point with the current colour, without closing gaps when
    // asked. Opens no undo bracket: the caller holds one.
    static void PaintRegionAt(DT_ToolContext& context, GR_Point2d const& point, bool noGapClosing);
    static void PaintLineStyle(DT_ToolContext& context, GR_DrawingObj& drawing, GR_VectorStroke* stroke,
                               PaintTool kind);
    // The picked zone may be null (open space); press and release in model coordinates.
    static void PaintContour(DT_ToolContext& context, GR_DrawingObj& drawing, GR_Contour* picked,
                             GR_Point2d const& press, GR_Point2d const& release, PaintTool kind);
    static GR_Matrix2x3 ComputeGradientMatrix(DT_ToolContext& context, GR_Contour const* zone, GR_Point2d const& press,
                                              GR_Point2d const& release);

private:
    GR_Point2d ToModel(UT_Point const& point) const;
    void DrawRadius(UT_Point const& end);

    PaintTool m_kind;
    bool m_drag = false;
};
