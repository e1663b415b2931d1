#include "graphics/vector/GR_BezierPathDiscretizer.h"

#include "graphics/vector/GR_Bezier2d.h"
#include "graphics/vector/GR_BezierPath2d.h"

GR_BezierPathDiscretizer::GR_BezierPathDiscretizer(double scale, const double* tolerances) : m_scale(scale)
{
    const double* source = tolerances ? tolerances : GR_BezierDiscretizer::s_defaultTolerances;
    for (int i = 0; i < 3; ++i)
        m_tolerance[i] = source[i];
}

GR_BezierPathDiscretizer::~GR_BezierPathDiscretizer() = default;

void GR_BezierPathDiscretizer::Init(const GR_BezierPath2d& path)
{
    m_done = false;
    m_path = &path;
    if (m_curveDiscretizer)
        *m_curveDiscretizer = GR_BezierDiscretizer(m_scale, m_tolerance);
    else
        m_curveDiscretizer = std::make_unique<GR_BezierDiscretizer>(m_scale, m_tolerance);
    m_curveIndex = 0;
    m_curveCount = static_cast<int>(path.GetNumBezier());
    if (m_curveCount <= 0) {
        m_done = true;
        return;
    }
    StartCurve(0);
}

void GR_BezierPathDiscretizer::StartCurve(int curve)
{
    GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
    m_path->GetBezier(static_cast<unsigned>(curve), bezier);
    m_curveDiscretizer->Init(bezier);
}

bool GR_BezierPathDiscretizer::GetNextPoint(GR_Point2d& point)
{
    if (m_done)
        return false;
    while (!m_curveDiscretizer->GetNextPoint(point)) {
        ++m_curveIndex;
        if (m_curveIndex >= m_curveCount) {
            m_done = true;
            return false;
        }
        StartCurve(m_curveIndex);
    }
    return true;
}

int GR_BezierPathDiscretizer::Discretize(const GR_BezierPath2d& path, std::vector<GR_Point2d>& out) const
{
    const unsigned boundaries = path.GetNumBoundaries();
    if (boundaries < 2)
        return 0;
    const size_t before = out.size();
    const GR_BezierDiscretizer discretizer(m_scale, m_tolerance);
    GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
    for (unsigned k = 0; k + 1 < boundaries; ++k) {
        // A line gives its two ends, the second being the next curve's start: its first point is all it adds. Outlines
        // of straight strokes are flattened by the thousand in a paint click.
        const unsigned start = path.GetBoundaryIndex(k);
        if (path.GetBoundaryIndex(k + 1) == start + 1) {
            out.push_back(path.GetPoint(start));
            continue;
        }
        path.GetBezier(k, bezier);
        // Both ends are closed, so the curve's end is the last point appended; the next curve starts with it.
        if (discretizer.Discretize(bezier, out) > 0)
            out.pop_back();
    }
    out.push_back(path.GetBoundaryPoint(boundaries - 1));
    return static_cast<int>(out.size() - before);
}
