#include "app/drawtools/DT_RectRecorder.h"

namespace {

// The outline runs a, (a.x, b.y), b, ...: its first and third points are opposite corners.
constexpr std::size_t kFirstCorner = 0;
constexpr std::size_t kOppositeCorner = 2;

bool HasCorners(const std::vector<UT_Point>& outline)
{
    return outline.size() > kOppositeCorner;
}

} // namespace

DT_RectRecorder::~DT_RectRecorder() = default;

void DT_RectRecorder::OnLButtonDown(const UT_Point& point)
{
    m_startPoint = point;
    Clear();
    SetRectPath(m_startPoint, point);
}

void DT_RectRecorder::OnMouseMove(const UT_Point* points, unsigned int count)
{
    if (count != 0)
        SetRectPath(m_startPoint, points[count - 1]);
}

void DT_RectRecorder::Draw(const CGraphicOps& ops, Overlay& overlay)
{
    if (HasCorners(m_drawnPoints)) {
        const UT_Point& a = m_drawnPoints[kFirstCorner];
        const UT_Point& b = m_drawnPoints[kOppositeCorner];
        overlay.EraseSelectRect(ops, a.x, a.y, b.x, b.y, false);
    }
    if (HasCorners(m_points)) {
        const UT_Point& a = m_points[kFirstCorner];
        const UT_Point& b = m_points[kOppositeCorner];
        overlay.DrawSelectRect(ops, a.x, a.y, b.x, b.y, true);
    }
    m_drawnPoints = m_points;
}
