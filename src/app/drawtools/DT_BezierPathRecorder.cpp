/*
 * Keeps a gesture as device points and converts them only when a path is asked for, so the context
 * passed then must have the view the gesture was drawn in.
 */
#include "app/drawtools/DT_BezierPathRecorder.h"

#include "app/drawtools/DT_Util.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/vector/GR_BezierPath2d.h"

DT_BezierPathRecorder::~DT_BezierPathRecorder() = default;

void DT_BezierPathRecorder::OnLButtonDown(const UT_Point&) {}

void DT_BezierPathRecorder::OnMouseMove(const UT_Point*, unsigned int) {}

void DT_BezierPathRecorder::OnLButtonUp(const UT_Point&) {}

void DT_BezierPathRecorder::AddPoint(const UT_Point& point)
{
    // Only neighbours are compared: A, A, B, A is kept as A, B, A.
    if (m_points.empty() || m_points.back() != point)
        m_points.push_back(point);
}

void DT_BezierPathRecorder::AddPoints(const UT_Point* points, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i)
        AddPoint(points[i]);
}

void DT_BezierPathRecorder::SetRectPath(const UT_Point& a, const UT_Point& b)
{
    // Replaces earlier points and bypasses AddPoint, which would drop coinciding corners. Corners
    // (0,0) and (4,3) give (0,0), (0,3), (4,3), (4,0), (0,0).
    m_points = {a, UT_Point(a.x, b.y), b, UT_Point(b.x, a.y), a};
}

void DT_BezierPathRecorder::GetPath(const CGraphicOps& ops, GR_BezierPath2d& path) const
{
    path.Clear();
    for (const UT_Point& point : m_points) {
        GR_Point2d model;
        ops.DeviceToModel(point, model);
        path.Append(model, true);
    }
}

void DT_BezierPathRecorder::GetFittedPath(const CGraphicOps& ops, double tolerance, GR_BezierPath2d& path) const
{
    GetPath(ops, path);
    DT_Util::FitGesturePath(ops, tolerance, path);
}
