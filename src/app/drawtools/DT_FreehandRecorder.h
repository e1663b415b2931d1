#pragma once

#include "foundation/units/UT_Rect.h"
#include "graphics/context/CPressureMap.h"
#include "graphics/vector/GR_BezierPath2d.h"

class CGraphicOps;
class GR_Point2d;
class UT_Point;
class VS_CanvasObjBuilder;

// One freehand gesture of the brush: the points in model space with the pressure along the stroke, drawn as a
// trail of discs whose radius follows the pressure. The brush draws the recorder into its vectorisation canvas and
// traces the result, so this drawing is the geometry of the final stroke, not only feedback.
//
// While points come in the path is a polyline and each new segment can be drawn on its own; after FitBezierPath
// it holds cubic curves and Draw flattens them.
class DT_FreehandRecorder
{
public:
    DT_FreehandRecorder() = default;

    // A point equal to the last one is dropped. So are points past the most a path can hold, which ends the
    // stroke there rather than failing in the middle of a gesture.
    void AddPoint(const CGraphicOps& ops, const UT_Point& point);
    // The pressure (0 to 1, 1 for a mouse) is sampled at the stroke length reached, even for a dropped point.
    void AddPoint(const CGraphicOps& ops, const UT_Point& point, float pressure);
    // Disc radii in model units: the minimum at pressure 0, the maximum at pressure 1.
    void SetLineWidth(int minimum, int maximum);
    int GetMinWidth() const { return m_minWidth; }
    int GetMaxWidth() const { return m_maxWidth; }

    // The whole stroke, into the context's visual canvas in its current colour.
    void Draw(CGraphicOps& ops) const;
    // Only the segment that ends at the newest point, so that feedback costs one shape per point.
    void DrawLastSegment(CGraphicOps& ops);
    // The convex hull of the disc of radius radiusFrom at `from` and the disc of radius radiusTo at `to` (the
    // larger disc alone when it holds the other), then a one-pixel line between the centres.
    static void DrawOneSegment(VS_CanvasObjBuilder* builder, const GR_Point2d& from, const GR_Point2d& to,
                               double radiusFrom, double radiusTo);

    // Replaces the points by cubic curves within `tolerance` device pixels at the context's zoom; a path of fewer
    // than two points stays as it is.
    void FitBezierPath(const CGraphicOps& ops, double tolerance);
    void SmoothPressureMap(int passes, int halfWidth);
    // The device pixels the stroke covers, its widest disc and two pixels of slack included.
    UT_Rect GetDeviceBBox(const CGraphicOps& ops) const;

    const GR_BezierPath2d& GetPath() const { return m_path; }
    const CPressureMap& GetPressureMap() const { return m_pressureMap; }
    double GetPathLength() const { return m_pathLength; }

private:
    double WidthAt(float pressure) const;

    CPressureMap m_pressureMap;
    GR_BezierPath2d m_path;
    // Of the polyline through the recorded points, in model units.
    double m_pathLength = 0.0;
    int m_minWidth = 0;
    int m_maxWidth = 0;
};
