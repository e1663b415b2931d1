/*
 * Collects lasso points and counts those not yet drawn, so that Draw can pass the overlay just the
 * new part.
 */
#include "app/drawtools/DT_LassoRecorder.h"

DT_LassoRecorder::~DT_LassoRecorder() = default;

void DT_LassoRecorder::OnLButtonDown(const UT_Point& point)
{
    m_startPoint = point;
    Clear();
    AddPoint(point);
    // Zeroed after the start point is added, so that point is not counted as pending.
    m_pendingCount = 0;
}

void DT_LassoRecorder::OnMouseMove(const UT_Point* points, unsigned int count)
{
    AddPoints(points, count);
    m_pendingCount += static_cast<int>(count);
}

void DT_LassoRecorder::OnLButtonUp(const UT_Point&)
{
    AddPoint(m_startPoint);
}

void DT_LassoRecorder::Draw(const CGraphicOps& ops, Overlay& overlay)
{
    overlay.DrawLassoPath(ops, m_points, m_pendingCount, true);
    m_pendingCount = 0;
}
