#pragma once

#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Point2d.h"
#include "render/editor/CCanvasObj.h"

#include <cstdint>

class CGraphicOps;

// Small helpers the drawing tools share: the fitting of recorded gestures, and drawables for construction
// feedback that a tool puts into a canvas's object list.
namespace DT_Util {

// Fits cubic curves onto a recorded polyline in place, within `tolerance` device pixels at the context's zoom,
// keeping sharp corners. Fewer than two points leave an empty path.
void FitGesturePath(const CGraphicOps& ops, double tolerance, GR_BezierPath2d& path);

// A path drawn as a thin feedback-blue line. The path is copied: later changes of the original do not show.
class DT_DrawBezierPath : public CCanvasObj
{
public:
    explicit DT_DrawBezierPath(const GR_BezierPath2d& path);
    ~DT_DrawBezierPath() override;
    void Draw(CGraphicOps& ops) override;

private:
    GR_BezierPath2d m_path;
};

// A marker of a fixed screen size at a model position: a square for anchors, a circle for handles.
class DT_DrawPoint : public CCanvasObj
{
public:
    enum Style : int32_t
    {
        // Outlined in feedback blue, filled white.
        kOutlinedStyle = 0,
        // Solid feedback blue. Unknown styles draw this way too.
        kSolidStyle = 1,
        // Solid red: the anchor being edited.
        kCurrentStyle = 2,
    };

    DT_DrawPoint(const GR_Point2d& position, Style style, bool circle);
    ~DT_DrawPoint() override;
    void Draw(CGraphicOps& ops) override;

private:
    Style m_style;
    bool m_circle;
    GR_Point2d m_position;
};

// An anchor with its two tangent handles: the line through first handle, anchor and second handle, a circle on
// each handle and the anchor's square on top.
class DT_DrawAnchorPoint : public CCanvasObj
{
public:
    enum Style : int32_t
    {
        kPlainAnchor = 0,
        // Marked red.
        kCurrentAnchor = 1,
    };

    DT_DrawAnchorPoint(const GR_Point2d& anchor, const GR_Point2d& firstHandle, const GR_Point2d& secondHandle,
                       Style style);
    ~DT_DrawAnchorPoint() override;
    void Draw(CGraphicOps& ops) override;

private:
    DT_DrawBezierPath m_handleLine;
    DT_DrawPoint m_firstHandle;
    DT_DrawPoint m_secondHandle;
    DT_DrawPoint m_anchor;
};

} // namespace DT_Util
