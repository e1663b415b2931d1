#pragma once

#include "document/motion/C3DFunctionAdapter.h"
#include "document/motion/CDiscretizedCurve.h"

#include <vector>

class C3DFunction;
class C3DPoint;

// A read-only sampled curve that shows one axis of a 3D path's samples against the frame, for the function
// editor's view of a path. It refers to the path and never owns it; appends and point changes are ignored.
class CDiscretized3DCurveAdapter : public CDiscretizedCurve
{
public:
    void SetSelectedAxis(C3DFunctionAdapter::eAxis axis) { m_axis = axis; }
    // The selected coordinate of a position; 0 for an axis that is none of x, y, z.
    double GetNSAxis(const C3DPoint* point) const;
    // Samples the path when it changed and takes its samples on the selected axis; a constant segment shows as a
    // flat run followed by a step at the next sample.
    void SetAdaptedCurve(C3DFunction* path);

    std::unique_ptr<CDiscretizedCurve> Duplicate() const override { return nullptr; }
    // Empties the path's sample cache too, so that it samples again on the next use.
    void ClearAll() override;
    int GetCurveLength() const override { return static_cast<int>(m_points.size()); }
    void AppendCurvePoint(const CCurvePoint& /*point*/) override {}
    void GetCurvePoint(int index, CCurvePoint& point) const override;
    void SetCurvePoint(int /*index*/, const CCurvePoint& /*point*/) override {}

private:
    C3DFunction* m_path = nullptr;
    C3DFunctionAdapter::eAxis m_axis = C3DFunctionAdapter::eAxisX;
    std::vector<CCurvePoint> m_points;
};
