/*
 * Flattens one axis of a 3D path into (frame, value) points of its own, so that code written for
 * plain sampled curves can read a path. SetAdaptedCurve takes a snapshot with the axis selected at
 * that moment: select the axis first, and call it again after the path or the axis changes.
 */
#include "document/motion/CDiscretized3DCurveAdapter.h"

#include "document/motion/C3DFunction.h"

double CDiscretized3DCurveAdapter::GetNSAxis(const C3DPoint* point) const
{
    switch (m_axis) {
    case C3DFunctionAdapter::eAxisX:
        return point->GetX();
    case C3DFunctionAdapter::eAxisY:
        return point->GetY();
    case C3DFunctionAdapter::eAxisZ:
        return point->GetZ();
    }
    return 0.0;
}

void CDiscretized3DCurveAdapter::SetAdaptedCurve(C3DFunction* path)
{
    m_path = path;
    m_points.clear();
    if (!path)
        return;
    path->DiscretizeCurve(false);
    CDiscretized3DCurve& samples = path->GetDiscretizedCurve();
    // A sample yields at most two points, its own and the repeated value of a constant sample
    // before it.
    m_points.reserve(static_cast<std::size_t>(samples.GetCurveLength()) * 2);
    C3DCurvePoint previous;
    for (int i = 0; i < samples.GetCurveLength(); ++i) {
        const C3DCurvePoint& sample = *samples.PointAt(i);
        // Values 3 (constant) at frame 0 and 7 at frame 10 become (0, 3), (10, 3), (10, 7).
        if (previous.IsConstant())
            m_points.emplace_back(sample.GetFrame(), GetNSAxis(&previous), false);
        m_points.emplace_back(sample.GetFrame(), GetNSAxis(&sample), false);
        previous = sample;
    }
}

void CDiscretized3DCurveAdapter::ClearAll()
{
    if (m_path)
        m_path->ClearDiscretization();
    m_points.clear();
}

void CDiscretized3DCurveAdapter::GetCurvePoint(int index, CCurvePoint& point) const
{
    if (index >= 0 && index < GetCurveLength())
        point = m_points[static_cast<std::size_t>(index)];
}
