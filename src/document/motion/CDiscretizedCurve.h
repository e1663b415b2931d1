#pragma once

#include "document/motion/CCurvePoint.h"

#include <memory>
#include <vector>

// The samples of a function of the frame in frame order, for drawing it and for looking frames up by value.
// Indexes outside the samples read nothing and write nothing.
class CDiscretizedCurve
{
public:
    CDiscretizedCurve() = default;
    virtual ~CDiscretizedCurve() = default;
    CDiscretizedCurve(const CDiscretizedCurve&) = default;
    CDiscretizedCurve& operator=(const CDiscretizedCurve&) = default;

    virtual std::unique_ptr<CDiscretizedCurve> Duplicate() const;
    virtual void ClearAll();
    // The number of samples.
    virtual int GetCurveLength() const;
    virtual void AppendCurvePoint(const CCurvePoint& point);
    // Leaves point untouched for an index outside the samples.
    virtual void GetCurvePoint(int index, CCurvePoint& point) const;
    virtual void SetCurvePoint(int index, const CCurvePoint& point);
    // The smallest and largest value over the samples; 0 for an empty curve.
    virtual double GetMin() const;
    virtual double GetMax() const;

protected:
    double Extreme(bool largest) const;

private:
    std::vector<CCurvePoint> m_points;
};
