/*
 * Lets contours be walked curve by curve by pairing a stroke end with a curve index. Inside a
 * stroke a turn steps to the adjacent curve; at the stroke's own ends it follows the joint ring of
 * the stroke end. The orderings start from serials rather than addresses, so they do not depend on
 * where objects were allocated. The path queries use the stroke unchecked and need a non-null one,
 * while operator< and BezierLess accept a null stroke.
 */
#include "graphics/drawing/GR_BezierAccess.h"

#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_Bezier2d.h"
#include "graphics/vector/GR_BezierPath2d.h"

namespace {

uint64_t LayerSerial(const GR_BezierAccess& access)
{
    // A null stroke or one without a layer counts as serial 0, which sorts it ahead of higher
    // serials.
    const GR_Layer* layer = access.GetLayer();
    return layer ? layer->GetSerial() : 0;
}

uint64_t StrokeSerial(const GR_BezierAccess& access)
{
    return access.GetStroke() ? access.GetStroke()->GetSerial() : 0;
}

} // namespace

GR_BezierAccess::GR_BezierAccess(const GR_StrokeAccess& end) : m_end(end)
{
    // The stroke is tested because GetNumBezier dereferences it. A path with 4 boundaries has 3
    // curves, so its last end gets curve 2; a path without curves stays at 0.
    if (end.GetExtremity() == GR_StrokeAccess::LastEnd && end.GetStroke()) {
        const int curves = GetNumBezier();
        m_curve = curves > 0 ? static_cast<uint32_t>(curves - 1) : 0;
    }
}

// The index is stored unchecked; it must lie between 0 and GetNumBezier() - 1 for the path
// queries.
GR_BezierAccess::GR_BezierAccess(const GR_StrokeAccess& end, int curve)
    : m_end(end), m_curve(static_cast<uint32_t>(curve))
{
}

bool GR_BezierAccess::operator<(const GR_BezierAccess& other) const
{
    if (LayerSerial(*this) != LayerSerial(other))
        return LayerSerial(*this) < LayerSerial(other);
    if (StrokeSerial(*this) != StrokeSerial(other))
        return StrokeSerial(*this) < StrokeSerial(other);
    if (m_curve != other.m_curve)
        return m_curve < other.m_curve;
    return GetStrokeExtremity() < other.GetStrokeExtremity();
}

GR_Layer* GR_BezierAccess::GetLayer() const
{
    return m_end.GetStroke() ? m_end.GetStroke()->GetCurrentLayer() : nullptr;
}

int GR_BezierAccess::GetNumBezier() const
{
    const unsigned boundaries = m_end.GetStroke()->GetPath().GetNumBoundaries();
    // Consecutive curves share a boundary, hence one curve fewer than boundaries. The test keeps
    // an empty path from giving -1.
    return boundaries > 0 ? static_cast<int>(boundaries) - 1 : 0;
}

int GR_BezierAccess::GetDegree() const
{
    const GR_BezierPath2d& path = m_end.GetStroke()->GetPath();
    // Boundaries are indexes into the path's points, so their distance is the degree: boundaries
    // at points 3 and 6 enclose a cubic.
    return static_cast<int>(path.GetBoundaryIndex(m_curve + 1)) - static_cast<int>(path.GetBoundaryIndex(m_curve));
}

void GR_BezierAccess::GetBezier(GR_Bezier2d& bezier) const
{
    m_end.GetStroke()->GetPath().GetBezier(m_curve, bezier);
}

bool GR_BezierAccess::IsStrokeExtremity() const
{
    if (GetStrokeExtremity() == 0)
        return m_curve == 0;
    return static_cast<int>(m_curve) == GetNumBezier() - 1;
}

GR_Point2d GR_BezierAccess::GetJointPosition() const
{
    const GR_BezierPath2d& path = m_end.GetStroke()->GetPath();
    return path.GetBoundaryPoint(GetStrokeExtremity() == 0 ? m_curve : m_curve + 1);
}

int GR_BezierAccess::GetJointDegree() const
{
    return IsStrokeExtremity() ? m_end.GetJointDegree() : 2;
}

// Names the same end point from the other side: the last end of curve 2 becomes the first end of
// curve 3, both end point 3. Must not be called at an end of the stroke, where the index would
// leave the path; both turns check that first.
GR_BezierAccess GR_BezierAccess::GetNeighbour() const
{
    if (GetStrokeExtremity() == 1)
        return GR_BezierAccess(GR_StrokeAccess(m_end.GetStroke(), 0), static_cast<int>(m_curve) + 1);
    return GR_BezierAccess(GR_StrokeAccess(m_end.GetStroke(), 1), static_cast<int>(m_curve) - 1);
}

GR_BezierAccess GR_BezierAccess::GetRightTurn() const
{
    // Between two curves the joint has just two members, so right and left turn give the same
    // result. At a stroke end the one-argument constructor picks the curve beside the end that the
    // ring returns.
    return IsStrokeExtremity() ? GR_BezierAccess(m_end.GetRightTurn()) : GetNeighbour();
}

GR_BezierAccess GR_BezierAccess::GetLeftTurn() const
{
    return IsStrokeExtremity() ? GR_BezierAccess(m_end.GetLeftTurn()) : GetNeighbour();
}

GR_BezierAccess GR_BezierAccess::GetOtherExtremity() const
{
    // Keeps the curve index, so this crosses one curve and not the whole stroke.
    return GR_BezierAccess(m_end.GetOtherEnd(), static_cast<int>(m_curve));
}

GR_Point2d GR_BezierAccess::GetControlPoint() const
{
    const GR_BezierPath2d& path = m_end.GetStroke()->GetPath();
    const unsigned first = path.GetBoundaryIndex(m_curve);
    const unsigned last = path.GetBoundaryIndex(m_curve + 1);
    const unsigned degree = last - first;
    if (degree < 2)
        return path.GetPoint(GetStrokeExtremity() == 0 ? first : last);
    // For a cubic on points 3 to 6 this is point 4 at the first end and 5 at the last; a quadratic
    // on points 3 to 5 gives point 4 from both.
    return path.GetPoint(GetStrokeExtremity() == 0 ? first + 1 : last - 1);
}

bool GR_BezierAccess::IsSameBezier(const GR_BezierAccess& other) const
{
    return m_end.GetStroke() == other.m_end.GetStroke() && m_curve == other.m_curve;
}

bool GR_BezierAccess::HaveSameStroke(const GR_BezierAccess& other) const
{
    return GetLayer() == other.GetLayer() && m_end.GetStroke() == other.m_end.GetStroke();
}

bool GR_BezierAccess::JointPointLessXY::operator()(const GR_BezierAccess& a, const GR_BezierAccess& b) const
{
    if (LayerSerial(a) != LayerSerial(b))
        return LayerSerial(a) < LayerSerial(b);
    // Ends of different strokes that meet at one point of a layer compare as equivalent, so
    // sorting brings them together, but a set would keep just one.
    return GR_Point2d::PointLessXY()(a.GetJointPosition(), b.GetJointPosition());
}

bool GR_BezierAccess::BezierLess::operator()(const GR_BezierAccess& a, const GR_BezierAccess& b) const
{
    if (LayerSerial(a) != LayerSerial(b))
        return LayerSerial(a) < LayerSerial(b);
    if (StrokeSerial(a) != StrokeSerial(b))
        return StrokeSerial(a) < StrokeSerial(b);
    return a.m_curve < b.m_curve;
}
