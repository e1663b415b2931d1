/*
 * Stores samples in the order they are appended and never sorts them, so frame order is up to the
 * code that appends. The extremes are found by a fresh scan on each call, which leaves no cached
 * value to update when a sample changes.
 */
#include "document/motion/CDiscretizedCurve.h"

#include <algorithm>

std::unique_ptr<CDiscretizedCurve> CDiscretizedCurve::Duplicate() const
{
    // Copies a CDiscretizedCurve only; a derived class that needs a full copy of itself has to
    // override this.
    return std::make_unique<CDiscretizedCurve>(*this);
}

void CDiscretizedCurve::ClearAll()
{
    m_points.clear();
}

int CDiscretizedCurve::GetCurveLength() const
{
    return static_cast<int>(m_points.size());
}

void CDiscretizedCurve::AppendCurvePoint(const CCurvePoint& point)
{
    m_points.push_back(point);
}

void CDiscretizedCurve::GetCurvePoint(int index, CCurvePoint& point) const
{
    if (index >= 0 && index < GetCurveLength())
        point = m_points[static_cast<std::size_t>(index)];
}

void CDiscretizedCurve::SetCurvePoint(int index, const CCurvePoint& point)
{
    if (index >= 0 && index < GetCurveLength())
        m_points[static_cast<std::size_t>(index)] = point;
}

double CDiscretizedCurve::GetMin() const
{
    return Extreme(false);
}

double CDiscretizedCurve::GetMax() const
{
    return Extreme(true);
}

// Only sampled values count, so a peak between two samples is not found.
double CDiscretizedCurve::Extreme(bool largest) const
{
    // Read through the virtual accessors, so that curves that hold their samples elsewhere are scanned alike.
    int const count = GetCurveLength();
    if (count == 0)
        return 0.0;
    CCurvePoint point;
    GetCurvePoint(0, point);
    double result = point.GetNS();
    for (int i = 1; i < count; ++i) {
        GetCurvePoint(i, point);
        result = largest ? std::max(result, point.GetNS()) : std::min(result, point.GetNS());
    }
    return result;
}
