#pragma once

#include "graphics/vector/GR_BezierDiscretizer.h"
#include "graphics/vector/GR_Point2d.h"

#include <memory>
#include <vector>

class GR_BezierPath2d;

// Walks the curves of a path through a GR_BezierDiscretizer: all at once into a vector, or point by point.
//
// Streaming delivers each curve's points as the curve discretizer produced them, both ends included, so the point
// that consecutive curves share comes twice; Discretize gives it once.
class GR_BezierPathDiscretizer
{
public:
    // As GR_BezierDiscretizer: `tolerances` points to three values (copied), null gives the defaults.
    GR_BezierPathDiscretizer(double scale, const double* tolerances);
    ~GR_BezierPathDiscretizer();

    GR_BezierPathDiscretizer(const GR_BezierPathDiscretizer&) = delete;
    GR_BezierPathDiscretizer& operator=(const GR_BezierPathDiscretizer&) = delete;

    // Starts streaming the path, which must outlive the walk.
    void Init(const GR_BezierPath2d& path);
    bool GetNextPoint(GR_Point2d& point);

    // Appends the polyline of the whole path and returns how many points it appended; nothing for a path with fewer
    // than two boundary points. Independent of the streaming state.
    int Discretize(const GR_BezierPath2d& path, std::vector<GR_Point2d>& out) const;

private:
    void StartCurve(int curve);

    double m_scale;
    double m_tolerance[3];
    const GR_BezierPath2d* m_path = nullptr;
    std::unique_ptr<GR_BezierDiscretizer> m_curveDiscretizer;
    int m_curveIndex = 0;
    int m_curveCount = 0;
    bool m_done = false;
};
