/*
 * Stores a chain of curves as one run of points in which neighbouring curves share their joint,
 * and keeps the joints in one of two forms: a list of boundary indices, or a single uniform degree
 * with an empty list. GetNumBoundaries and GetBoundaryIndex read both forms, so reading code need
 * not care which is in use. Code that adds to or edits the list first goes through
 * RecomputeIndices, which turns the uniform form into the list form. Splitting, cutting and
 * inserting are built from the append and boundary-removal methods, while evaluation copies one
 * curve out into a GR_Bezier2d and works at its local parameter.
 */
#include "graphics/vector/GR_BezierPath2d.h"

#include "graphics/vector/GR_Grid.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Points are rounded to single precision on their way in, so a point read back may differ slightly
// from the double that was written.
GR_BezierPath2d::Point Narrow(const GR_Point2d& p)
{
    return GR_BezierPath2d::Point{static_cast<float>(p.x), static_cast<float>(p.y)};
}

GR_Point2d Widen(const GR_BezierPath2d::Point& p)
{
    return GR_Point2d(p.x, p.y);
}

// A whole number names a boundary point, which callers handle without touching a curve. NaN fails
// this test because it is unequal to itself.
bool IsInteger(double t)
{
    return std::floor(t) == t;
}

// Boundary and point indices are 16 bits wide: a path in memory holds at most 65536 points (indices 0 to 65535).
constexpr size_t kMaxIndex = 65535;

} // namespace

// The degree is reset along with the list: a path left uniform would ignore boundaries added to
// its list later.
void GR_BezierPath2d::Clear()
{
    m_points.clear();
    m_boundaries.clear();
    m_uniformDegree = 0;
}

void GR_BezierPath2d::SetPoint(unsigned index, const GR_Point2d& point)
{
    m_points[index] = Narrow(point);
}

// The uniform form tests divisibility alone, so the index must lie within the path. The list form
// is a linear search, costly when asked for every point of a long path.
bool GR_BezierPath2d::IsBoundary(unsigned index) const
{
    if (m_uniformDegree > 0)
        return index % static_cast<unsigned>(m_uniformDegree) == 0;
    return std::find(m_boundaries.begin(), m_boundaries.end(), index) != m_boundaries.end();
}

void GR_BezierPath2d::ThrowNoSuchCurve()
{
    throw std::out_of_range("GR_BezierPath2d: no such curve");
}

void GR_BezierPath2d::ThrowUnsupportedDegree()
{
    throw std::logic_error("GR_BezierPath2d: curve of unsupported degree");
}

unsigned GR_BezierPath2d::GetCurvePoints(unsigned curve, GR_Point2d* points) const
{
    return CopyCurvePoints(GetCurveSpan(curve), points);
}

// `points` needs room for four entries, the most a span from GetCurveSpan covers. Span 3 to 6
// fills entries 0 to 3 and returns degree 3, one less than the number of points copied.
unsigned GR_BezierPath2d::CopyCurvePoints(CurveSpan span, GR_Point2d* points) const
{
    for (unsigned i = span.first; i <= span.last; ++i)
        points[i - span.first] = GetPoint(i);
    return span.last - span.first;
}

// The curve gets the range [0, 1], so its parameter is the local one, t - floor(t), unlike
// GetRangeBezier, whose curves carry path parameters.
void GR_BezierPath2d::GetBezier(unsigned curve, GR_Bezier2d& bezier) const
{
    GR_Point2d points[4];
    const unsigned degree = GetCurvePoints(curve, points);
    bezier = GR_Bezier2d(degree, points, GR_Constants::Closed, GR_Constants::Closed, 0.0, 1.0);
}

GR_Bezier2d GR_BezierPath2d::GetRangeBezier(unsigned curve, GR_Constants::Boundary startKind,
                                            GR_Constants::Boundary endKind) const
{
    // Most curves the searches ask for are lines: two points, copied without the general loop.
    const CurveSpan span = GetCurveSpan(curve);
    if (span.IsLine()) {
        const GR_Point2d ends[2] = {GetPoint(span.first), GetPoint(span.last)};
        return GR_Bezier2d(1, ends, startKind, endKind, curve, curve + 1.0);
    }
    GR_Point2d points[4];
    const unsigned degree = CopyCurvePoints(span, points);
    return GR_Bezier2d(degree, points, startKind, endKind, curve, curve + 1.0);
}

// Writes the implied boundaries out as a list: degree 3 with 7 points gives 0, 3, 6. Does nothing
// when the list form is already in use, so callers can invoke it freely before an edit.
void GR_BezierPath2d::RecomputeIndices()
{
    if (m_uniformDegree <= 0)
        return;
    // Count and degree must be read while the path is still uniform; once m_uniformDegree is 0
    // both would come from the list.
    const unsigned count = GetNumBoundaries();
    const unsigned degree = static_cast<unsigned>(m_uniformDegree);
    m_boundaries.clear();
    m_boundaries.reserve(count);
    for (unsigned k = 0; k < count; ++k)
        m_boundaries.push_back(static_cast<uint16_t>(k * degree));
    m_uniformDegree = 0;
}

// Swaps the boundary list for a single degree when the boundaries are evenly spaced, and returns
// that degree, or 0 when the list has to stay. Boundaries 0, 3, 6 over 7 points become degree 3;
// 0, 1, 4 stay a list. The next structural edit expands the list again.
int GR_BezierPath2d::OptimizeMemory()
{
    if (m_uniformDegree > 0)
        return m_uniformDegree;
    // The uniform form implies a boundary at point 0 and, for evenly divided points, at the last
    // one. A path with loose points before its first or after its last boundary cannot be
    // expressed that way.
    if (m_boundaries.size() < 2 || m_boundaries.front() != 0 || m_boundaries.back() + 1u != m_points.size())
        return 0;
    const int step = m_boundaries[1] - m_boundaries[0];
    for (size_t k = 1; k < m_boundaries.size(); ++k) {
        if (m_boundaries[k] - m_boundaries[k - 1] != step)
            return 0;
    }
    m_boundaries.clear();
    // clear() alone keeps the vector's block, which is the memory this method is meant to give
    // back.
    m_boundaries.shrink_to_fit();
    m_uniformDegree = step;
    return step;
}

// Coordinates are compared exactly, with no tolerance. The form is not part of the value: a
// uniform path equals one listing the same boundaries.
bool GR_BezierPath2d::operator==(const GR_BezierPath2d& other) const
{
    if (this == &other)
        return true;
    if (m_points.size() != other.m_points.size())
        return false;
    for (size_t i = 0; i < m_points.size(); ++i) {
        if (m_points[i].x != other.m_points[i].x || m_points[i].y != other.m_points[i].y)
            return false;
    }
    // Cheap early exit for two uniform paths; a mixed pair falls through to the comparison by
    // boundary.
    if (m_uniformDegree > 0 && other.m_uniformDegree > 0 && m_uniformDegree != other.m_uniformDegree)
        return false;
    const unsigned boundaries = GetNumBoundaries();
    if (boundaries != other.GetNumBoundaries())
        return false;
    for (unsigned k = 0; k < boundaries; ++k) {
        if (GetBoundaryIndex(k) != other.GetBoundaryIndex(k))
            return false;
    }
    return true;
}

bool GR_BezierPath2d::BezierPath2dLessXY::operator()(const GR_BezierPath2d& a, const GR_BezierPath2d& b) const
{
    if (&a == &b)
        return false;
    if (a.m_points.size() != b.m_points.size())
        return a.m_points.size() < b.m_points.size();
    // As many points in one uniform degree: as many curves of the same degrees, told without counting them. The
    // store's searches compare such paths most of the time.
    const bool sameForm = a.m_uniformDegree > 0 && a.m_uniformDegree == b.m_uniformDegree;
    // With the same form the count stays 0, which also skips the degree loop at the end: once the
    // points are equal, such paths are equivalent.
    const unsigned curves = sameForm ? 0u : a.GetNumBezier();
    if (!sameForm && curves != b.GetNumBezier())
        return curves < b.GetNumBezier();
    for (size_t i = 0; i < a.m_points.size(); ++i) {
        const Point& p = a.m_points[i];
        const Point& q = b.m_points[i];
        if (p.x != q.x)
            return p.x < q.x;
        if (p.y != q.y)
            return p.y < q.y;
    }
    // Reached only when points and curve counts agree. Four points cut as degrees 1, 2 sort before
    // the same points cut as 2, 1.
    for (unsigned k = 0; k < curves; ++k) {
        const unsigned degreeA = a.GetBoundaryIndex(k + 1) - a.GetBoundaryIndex(k);
        const unsigned degreeB = b.GetBoundaryIndex(k + 1) - b.GetBoundaryIndex(k);
        if (degreeA != degreeB)
            return degreeA < degreeB;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------------------
// Building

void GR_BezierPath2d::CheckRoomFor(size_t addedPoints) const
{
    // Checked before anything changes, so that a refused append leaves the path as it was.
    if (m_points.size() + addedPoints > kMaxIndex + 1)
        throw std::length_error("GR_BezierPath2d: too many points for 16-bit point indices");
}

// The path must be in list form and the caller must have checked the room first: the cast to 16
// bits would otherwise wrap. Indices are to be added in ascending order, since EndsOnBoundary
// looks only at the last entry.
void GR_BezierPath2d::AddBoundary(size_t index)
{
    // A path built point by point would otherwise grow its list at the first, second and fourth boundary; the smallest
    // block the allocator hands out holds eight.
    if (m_boundaries.capacity() == 0)
        m_boundaries.reserve(8);
    m_boundaries.push_back(static_cast<uint16_t>(index));
}

// Tells the append methods whether the path has a finished end that the next curve can share. An
// empty path, or one ending in a loose control point, has none.
bool GR_BezierPath2d::EndsOnBoundary() const
{
    if (m_points.empty())
        return false;
    const unsigned last = GetNumPoints() - 1;
    if (m_uniformDegree > 0)
        return last % static_cast<unsigned>(m_uniformDegree) == 0;
    return !m_boundaries.empty() && m_boundaries.back() == last;
}

bool GR_BezierPath2d::StartsOnBoundary() const
{
    return GetNumBoundaries() > 0 && GetBoundaryIndex(0) == 0;
}

void GR_BezierPath2d::Append(const GR_Point2d& point, bool boundary)
{
    CheckRoomFor(1);
    RecomputeIndices();
    // The size before the push is the index the new point is about to get, so the boundary has to
    // be recorded first.
    if (boundary)
        AddBoundary(m_points.size());
    m_points.push_back(Narrow(point));
}

// When the path already ends on a boundary, that point serves as the segment's start and m_start
// is dropped without being compared. The caller must therefore pass a segment that begins where
// the path ends, or the joined line will start elsewhere.
void GR_BezierPath2d::Append(const GR_Segment2d& segment)
{
    // The whole need is checked up front. Otherwise the start could be appended and the end
    // refused, leaving half a segment behind.
    CheckRoomFor(EndsOnBoundary() ? 1 : 2);
    RecomputeIndices();
    if (!EndsOnBoundary())
        Append(segment.m_start, true);
    Append(segment.m_end, true);
}

void GR_BezierPath2d::Append(const GR_Bezier2d& bezier)
{
    const unsigned degree = bezier.GetDegree();
    CheckRoomFor(EndsOnBoundary() ? degree : degree + 1);
    RecomputeIndices();
    if (!EndsOnBoundary())
        Append(bezier.GetPoint(0), true);
    // Only the last control point is a boundary; marking an inner one would cut the curve into
    // pieces of lower degree.
    for (unsigned i = 1; i <= degree; ++i)
        Append(bezier.GetPoint(i), i == degree);
}

void GR_BezierPath2d::Append(const GR_BezierPath2d& other)
{
    // Appending a path to itself would read points and boundaries from containers that are
    // growing, so a copy serves as the source.
    if (&other == this) {
        const GR_BezierPath2d copy(other);
        Append(copy);
        return;
    }
    // When one path ends and the other starts on a boundary, the two points become one joint and
    // the path's own end point is the one kept.
    const size_t dropped = EndsOnBoundary() && other.StartsOnBoundary() ? 1 : 0;
    CheckRoomFor(other.m_points.size() - dropped);
    RecomputeIndices();
    const size_t oldCount = m_points.size();
    const unsigned boundaries = other.GetNumBoundaries();
    for (unsigned k = 0; k < boundaries; ++k) {
        const unsigned b = other.GetBoundaryIndex(k);
        if (dropped && b == 0)
            continue;
        // Moves the other path's index to its new place. With 4 points here and boundaries 0, 1, 4
        // there, one point is dropped: 0 is skipped because joint 3 is already listed, 1 becomes 4
        // and 4 becomes 7.
        AddBoundary(b + oldCount - dropped);
    }
    m_points.insert(m_points.end(), other.m_points.begin() + static_cast<std::ptrdiff_t>(dropped),
                    other.m_points.end());
}

void GR_BezierPath2d::AppendReverse(const GR_BezierPath2d& other)
{
    if (&other == this) {
        const GR_BezierPath2d copy(other);
        AppendReverse(copy);
        return;
    }
    // Without this exit, the size minus one below would wrap around for an empty path.
    if (other.m_points.empty())
        return;
    CheckRoomFor(other.m_points.size());
    RecomputeIndices();
    const size_t oldCount = m_points.size();
    const size_t dropped = EndsOnBoundary() && other.EndsOnBoundary() ? 1 : 0;
    const size_t last = other.m_points.size() - 1;
    // Walks the boundaries backwards so that the mirrored indices come out ascending. With 4
    // points here and boundaries 0, 1, 4 over 5 points there, 4 is the shared joint and is
    // skipped, 1 becomes 6 and 0 becomes 7.
    for (unsigned k = other.GetNumBoundaries(); k-- > 0;) {
        const unsigned b = other.GetBoundaryIndex(k);
        if (dropped && b == last)
            continue;
        AddBoundary(oldCount - dropped + (last - b));
    }
    m_points.insert(m_points.end(), other.m_points.rbegin() + static_cast<std::ptrdiff_t>(dropped),
                    other.m_points.rend());
}

void GR_BezierPath2d::AppendFrom(const GR_BezierPath2d& other, int curve)
{
    if (&other == this) {
        const GR_BezierPath2d copy(other);
        AppendFrom(copy, curve);
        return;
    }
    // `curve` is really a boundary number: the number of curves itself is accepted and stands for
    // the end point alone. Split relies on this when it cuts the last curve. Numbers outside the
    // path append nothing.
    const unsigned boundaries = other.GetNumBoundaries();
    if (curve < 0 || static_cast<unsigned>(curve) >= boundaries)
        return;
    const unsigned start = other.GetBoundaryIndex(static_cast<unsigned>(curve));
    CheckRoomFor(other.m_points.size() - start);
    RecomputeIndices();
    const size_t oldCount = m_points.size();
    // The copied part starts on a boundary by construction, so only this path's end decides
    // whether the joint is shared.
    const size_t dropped = EndsOnBoundary() ? 1 : 0;
    for (unsigned k = static_cast<unsigned>(curve); k < boundaries; ++k) {
        if (dropped && k == static_cast<unsigned>(curve))
            continue;
        // Subtracting `start` makes the indices relative to the copied part: boundary 1 of 0, 1, 4
        // appended to an empty path gives 0 and 3.
        AddBoundary(other.GetBoundaryIndex(k) - start + oldCount - dropped);
    }
    m_points.insert(m_points.end(), other.m_points.begin() + static_cast<std::ptrdiff_t>(start + dropped),
                    other.m_points.end());
}

void GR_BezierPath2d::AppendTo(const GR_BezierPath2d& other, int curve)
{
    if (&other == this) {
        const GR_BezierPath2d copy(other);
        AppendTo(copy, curve);
        return;
    }
    // Copies from the first point up to and including boundary `curve`, so 0 gives the first point
    // alone and the number of curves gives everything up to the last boundary.
    const unsigned boundaries = other.GetNumBoundaries();
    if (curve < 0 || static_cast<unsigned>(curve) >= boundaries)
        return;
    const unsigned end = other.GetBoundaryIndex(static_cast<unsigned>(curve));
    CheckRoomFor(static_cast<size_t>(end) + 1);
    RecomputeIndices();
    const size_t oldCount = m_points.size();
    const size_t dropped = EndsOnBoundary() && other.StartsOnBoundary() ? 1 : 0;
    for (unsigned k = 0; k <= static_cast<unsigned>(curve); ++k) {
        const unsigned b = other.GetBoundaryIndex(k);
        if (dropped && b == 0)
            continue;
        AddBoundary(b + oldCount - dropped);
    }
    m_points.insert(m_points.end(), other.m_points.begin() + static_cast<std::ptrdiff_t>(dropped),
                    other.m_points.begin() + static_cast<std::ptrdiff_t>(end) + 1);
}

// ---------------------------------------------------------------------------------------------------------------
// Editing

void GR_BezierPath2d::SetBezier(unsigned curve, const GR_Bezier2d& bezier)
{
    // Replaces a curve in place, resizing the point run when the degree changes. The end points
    // are shared, so writing them also moves the adjoining ends of the neighbouring curves.
    const unsigned degree = bezier.GetDegree();
    const unsigned first = GetBoundaryIndex(curve);
    const unsigned end = GetBoundaryIndex(curve + 1);
    // Putting a line in place of a cubic gives 1 - 3 = -2: two points go and every later boundary
    // moves down by 2. The reverse opens two slots and moves them up by 2.
    const int difference = static_cast<int>(degree) - static_cast<int>(end - first);
    if (difference != 0) {
        if (difference > 0)
            CheckRoomFor(static_cast<size_t>(difference));
        RecomputeIndices();
        // Points are inserted or removed just before the curve's end point, leaving the following
        // curves' points intact. Whatever ends up inside the curve is overwritten by the final
        // loop.
        const auto position = m_points.begin() + end;
        if (difference > 0)
            m_points.insert(position, static_cast<size_t>(difference), Point{});
        else
            m_points.erase(position + difference, position);
        for (size_t k = curve + 1; k < m_boundaries.size(); ++k)
            m_boundaries[k] = static_cast<uint16_t>(m_boundaries[k] + difference);
    }
    for (unsigned i = 0; i <= degree; ++i)
        m_points[first + i] = Narrow(bezier.GetPoint(i));
}

void GR_BezierPath2d::Erase(unsigned first, unsigned last)
{
    // Removes points [first, last), clamped to the path. Boundary marks are kept per point and
    // erased alongside, so surviving marks slide with their points: erasing [1, 3) from 7 points
    // with boundaries 0, 3, 6 leaves 5 points with 0, 1, 4. Curves on either side of the gap merge
    // or change degree accordingly.
    const size_t count = m_points.size();
    std::vector<bool> marks(count, false);
    for (unsigned k = 0, boundaries = GetNumBoundaries(); k < boundaries; ++k) {
        const unsigned b = GetBoundaryIndex(k);
        if (b < count)
            marks[b] = true;
    }
    const size_t from = std::min<size_t>(first, count);
    const size_t to = std::clamp<size_t>(last, from, count);
    marks.erase(marks.begin() + static_cast<std::ptrdiff_t>(from), marks.begin() + static_cast<std::ptrdiff_t>(to));
    m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(from),
                   m_points.begin() + static_cast<std::ptrdiff_t>(to));
    m_boundaries.clear();
    m_uniformDegree = 0;
    for (size_t i = 0; i < marks.size(); ++i) {
        if (marks[i])
            AddBoundary(i);
    }
}

void GR_BezierPath2d::Reverse()
{
    std::reverse(m_points.begin(), m_points.end());
    if (m_uniformDegree > 0 || m_points.empty())
        return;
    const unsigned last = GetNumPoints() - 1;
    std::reverse(m_boundaries.begin(), m_boundaries.end());
    // Mirrors each index; the list was reversed first so that it ends up ascending. Boundaries 0,
    // 1, 4 over 5 points become 0, 3, 4.
    for (uint16_t& b : m_boundaries)
        b = static_cast<uint16_t>(last - b);
}

void GR_BezierPath2d::GetReverse(GR_BezierPath2d& reversed) const
{
    reversed = *this;
    reversed.Reverse();
}

void GR_BezierPath2d::Straighten()
{
    GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
    // SetBezier may change the number of points but never the number of curves, so k stays valid
    // through the loop.
    for (unsigned k = 0; k < GetNumBezier(); ++k) {
        // A line is straight already; only its curve would be made to be told so.
        if (GetBoundaryIndex(k + 1) - GetBoundaryIndex(k) == 1)
            continue;
        GetBezier(k, bezier);
        if (bezier.Straighten())
            SetBezier(k, bezier);
    }
}

bool GR_BezierPath2d::InsertPoint(double t)
{
    // Only a parameter strictly inside a curve can add a joint. The negated comparisons also turn
    // NaN away.
    if (IsInteger(t) || !(t > 0.0) || !(t < GetNumBezier()))
        return false;
    GR_BezierPath2d first;
    GR_BezierPath2d second;
    Split(t, first, second);
    // Both copies of the cut point are snapped alike, then Append merges them into one joint.
    first.SetPoint(first.GetNumPoints() - 1, GR_Grid::Snap(first.GetPoint(first.GetNumPoints() - 1)));
    second.SetPoint(0, GR_Grid::Snap(second.GetPoint(0)));
    first.Append(second);
    *this = std::move(first);
    return true;
}

bool GR_BezierPath2d::InsertPoints(std::vector<double>& parameters)
{
    bool inserted = false;
    for (size_t i = 0; i < parameters.size(); ++i) {
        // Copied by value because the remapping below overwrites this very entry while ti is still
        // needed.
        const double ti = parameters[i];
        if (!InsertPoint(ti))
            continue;
        inserted = true;
        // Curve a was cut at ti into [a, a + 1] and [a + 1, a + 2]: map every parameter into the new numbering.
        const double a = std::floor(ti);
        // Inserting at 0.5 into the list 0.5, 0.75, 1.5 turns it into 1, 1.5, 2.5, so the
        // remaining entries still name the same places on the longer path. A duplicate of ti
        // becomes a + 1 too and is then refused as an integer. On return, each inserted parameter
        // holds the number of its new boundary.
        for (double& tj : parameters) {
            const double floorJ = std::floor(tj);
            if (floorJ == a) {
                if (tj < ti)
                    tj = a + (tj - a) / (ti - a);
                else
                    tj = (a + 1.0) + (tj - ti) / ((a + 1.0) - ti);
            } else if (floorJ > a) {
                tj += 1.0;
            }
        }
    }
    return inserted;
}

// ---------------------------------------------------------------------------------------------------------------
// Evaluation

GR_Point2d GR_BezierPath2d::Evaluate(double t) const
{
    const unsigned curves = GetNumBezier();
    if (curves == 0)
        return m_points.empty() ? GR_Point2d() : GetPoint(0);
    t = std::clamp(t, 0.0, static_cast<double>(curves));
    if (IsInteger(t))
        return GetBoundaryPoint(static_cast<unsigned>(t));
    // The path's end was answered above as an integer, so k always names an existing curve here.
    const unsigned k = static_cast<unsigned>(std::floor(t));
    GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
    GetBezier(k, bezier);
    return bezier.Evaluate(t - k);
}

void GR_BezierPath2d::EvaluateAndRound(double t, GR_Segment2d::PointInfo& info) const
{
    const unsigned curves = GetNumBezier();
    if (curves == 0) {
        info = GR_Segment2d::PointInfo();
        if (!m_points.empty())
            info.m_point = GR_Grid::Snap(GetPoint(0));
        info.m_t = t;
        return;
    }
    // The clamped value picks the place, but info.m_t reports the caller's t unchanged.
    const double clamped = std::clamp(t, 0.0, static_cast<double>(curves));
    if (IsInteger(clamped)) {
        const unsigned k = static_cast<unsigned>(clamped);
        info.m_point = GR_Grid::Snap(GetBoundaryPoint(k));
        // Both directions point away from the boundary, hence the negated arrival tangent of the
        // curve before it. At the path's start there is no curve behind and at its end none ahead,
        // so that side is zero.
        info.m_backward = k >= 1 ? -GetCurveTangent(k - 1, CurveEnd::Last) : GR_Vector2d();
        info.m_forward = k < curves ? GetCurveTangent(k, CurveEnd::First) : GR_Vector2d();
    } else {
        const unsigned k = static_cast<unsigned>(std::floor(clamped));
        const double local = clamped - k;
        const CurveSpan span = GetCurveSpan(k);
        if (span.IsLine()) {
            EvaluateLineAndRound(GetPoint(span.first), GetPoint(span.last), local, info);
        } else {
            GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
            GetBezier(k, bezier);
            bezier.EvaluateAndRound(local, info);
        }
    }
    // The evaluation inside a curve works with the local parameter; this puts the path parameter
    // back.
    info.m_t = t;
}

// The curve's own evaluation of a line with range [0, 1], without building the curve: the point on the grid and the
// line as both directions (zero at its ends). The operations are the curve's, in its order, so the results are the
// same to the bit.
void GR_BezierPath2d::EvaluateLineAndRound(const GR_Point2d& first, const GR_Point2d& last, double t,
                                           GR_Segment2d::PointInfo& info)
{
    info.m_point = GR_Grid::Snap(first + t * (last - first));
    info.m_backward = t > 0.0 ? first - last : GR_Vector2d();
    info.m_forward = t < 1.0 ? last - first : GR_Vector2d();
    info.m_t = t;
}

// Both ends give the direction of travel along the curve; callers wanting to look back from its
// end must negate it.
GR_Vector2d GR_BezierPath2d::GetCurveTangent(unsigned curve, CurveEnd end) const
{
    // A line leaves its first point and reaches its last in one direction.
    const CurveSpan span = GetCurveSpan(curve);
    if (span.IsLine())
        return GetPoint(span.last) - GetPoint(span.first);
    GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
    GetBezier(curve, bezier);
    return end == CurveEnd::First ? bezier.GetFromTangent() : bezier.GetToTangent();
}

// Skips leading curves whose start tangent is zero, such as those collapsed to a point, and
// returns the first usable direction. Zero comes back for an empty path or when no curve has one.
GR_Vector2d GR_BezierPath2d::GetFromTangent() const
{
    GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
    for (unsigned k = 0, curves = GetNumBezier(); k < curves; ++k) {
        GetBezier(k, bezier);
        const GR_Vector2d tangent = bezier.GetFromTangent();
        if (tangent != GR_Vector2d())
            return tangent;
    }
    return GR_Vector2d();
}

// ---------------------------------------------------------------------------------------------------------------
// Splitting and truncation

void GR_BezierPath2d::Split(double t, GR_BezierPath2d& first, GR_BezierPath2d& second) const
{
    // The outputs are cleared before the source is read, so a path split into itself has to be
    // read from a copy.
    if (&first == this || &second == this) {
        const GR_BezierPath2d copy(*this);
        copy.Split(t, first, second);
        return;
    }
    first.Clear();
    second.Clear();
    const unsigned curves = GetNumBezier();
    if (curves == 0)
        return;
    t = std::clamp(t, 0.0, static_cast<double>(curves));
    // At a boundary the curves are only shared out, and the boundary point goes to both halves.
    if (IsInteger(t)) {
        const int k = static_cast<int>(t);
        first.AppendTo(*this, k);
        second.AppendFrom(*this, k);
        return;
    }
    const unsigned k = static_cast<unsigned>(std::floor(t));
    GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
    GR_Bezier2d left(bezier);
    GR_Bezier2d right(bezier);
    GetBezier(k, bezier);
    bezier.Split(t - k, left, right);
    // Each append joins on the boundary left by the one before, so no point is doubled. With t =
    // 1.5 on three curves, the first path gets curve 0 and the left half of curve 1, the second
    // gets the right half and curve 2.
    first.AppendTo(*this, static_cast<int>(k));
    first.Append(left);
    second.Append(right);
    second.AppendFrom(*this, static_cast<int>(k + 1));
}

// The boundary must exist, as the list is indexed unchecked. Its own point is kept and becomes the
// last one.
void GR_BezierPath2d::RemovePointsAfterBoundary(unsigned boundary)
{
    RecomputeIndices();
    m_points.resize(static_cast<size_t>(m_boundaries[boundary]) + 1);
    m_boundaries.resize(static_cast<size_t>(boundary) + 1);
}

void GR_BezierPath2d::RemovePointsBeforeBoundary(unsigned boundary)
{
    RecomputeIndices();
    if (boundary == 0)
        return;
    const uint16_t start = m_boundaries[boundary];
    m_points.erase(m_points.begin(), m_points.begin() + start);
    m_boundaries.erase(m_boundaries.begin(), m_boundaries.begin() + boundary);
    // Indices count from the new first point: cutting 0, 3, 6 before boundary 1 leaves 3, 6, which
    // become 0, 3.
    for (uint16_t& b : m_boundaries)
        b = static_cast<uint16_t>(b - start);
}

void GR_BezierPath2d::TruncateFrom(double t)
{
    // Keeps the part from the start up to t. A path without curves is left alone, and a t outside
    // the path is clamped to an end.
    const unsigned curves = GetNumBezier();
    if (curves == 0)
        return;
    t = std::clamp(t, 0.0, static_cast<double>(curves));
    if (IsInteger(t)) {
        RemovePointsAfterBoundary(static_cast<unsigned>(t));
        return;
    }
    const unsigned k = static_cast<unsigned>(std::floor(t));
    GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
    GetBezier(k, bezier);
    bezier.TruncateFrom(t - k);
    // The cut curve keeps its degree and its first point: its other points are written where they were, as
    // appending them after the boundary would, without a room check and an index check for each.
    RecomputeIndices();
    const unsigned first = m_boundaries[k];
    for (unsigned i = 1; i <= bezier.GetDegree(); ++i)
        m_points[first + i] = Narrow(bezier.GetPoint(i));
    RemovePointsAfterBoundary(k + 1);
}

void GR_BezierPath2d::TruncateTo(double t)
{
    const unsigned curves = GetNumBezier();
    if (curves == 0)
        return;
    t = std::clamp(t, 0.0, static_cast<double>(curves));
    if (IsInteger(t)) {
        RemovePointsBeforeBoundary(static_cast<unsigned>(t));
        return;
    }
    const unsigned k = static_cast<unsigned>(std::floor(t));
    GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
    GetBezier(k, bezier);
    bezier.TruncateTo(t - k);
    // The curves before k go first, which makes the cut curve number 0; it was copied out earlier,
    // while k was still its number.
    RemovePointsBeforeBoundary(k);
    SetBezier(0, bezier);
}

void GR_BezierPath2d::Truncate(double a, double b)
{
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    // The upper end is cut first because TruncateTo renumbers the curves, which would make `high`
    // wrong. Cutting at `high` leaves `low` valid when it lies in an earlier curve or on a
    // boundary.
    if (std::floor(low) != std::floor(high) || IsInteger(low)) {
        TruncateFrom(high);
        TruncateTo(low);
        return;
    }
    const unsigned curves = GetNumBezier();
    if (curves == 0 || !(low > 0.0) || !(high < curves)) {
        TruncateFrom(high);
        TruncateTo(low);
        return;
    }
    // Both ends lie inside one curve. Cutting at `high` first would stretch that curve's parameter
    // and shift `low`, so the curve is cut at both ends in one step and becomes the whole path.
    const unsigned k = static_cast<unsigned>(std::floor(low));
    GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
    GetBezier(k, bezier);
    bezier.Truncate(low - k, high - k);
    Clear();
    Append(bezier);
}

GR_BezierPath2d GR_BezierPath2d::GetPiece(double a, double b) const
{
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    const unsigned curves = GetNumBezier();
    // Parameters outside the path (or not numbers) are clamped by the truncation; such a call cuts a whole copy.
    if (curves == 0 || !(low >= 0.0) || !(high <= curves)) {
        GR_BezierPath2d piece(*this);
        piece.Truncate(a, b);
        return piece;
    }
    // Truncation keeps nothing outside boundaries floor(low) and ceil(high). The curves between them, with the
    // parameters moved by a whole number of curves, are cut in the same branches at the same local parameters: an
    // integer below a parameter under 2^52 is subtracted from it exactly.
    const unsigned first = static_cast<unsigned>(std::floor(low));
    const unsigned last = std::min(curves, static_cast<unsigned>(std::ceil(high)));
    const unsigned start = GetBoundaryIndex(first);
    const unsigned end = GetBoundaryIndex(last);
    if (end >= m_points.size()) {
        GR_BezierPath2d piece(*this);
        piece.Truncate(a, b);
        return piece;
    }
    GR_BezierPath2d piece;
    piece.m_points.assign(m_points.begin() + start, m_points.begin() + end + 1);
    piece.m_boundaries.reserve(last - first + 1);
    // The list is written out whatever form the source has, with indices counted from the piece's
    // first point.
    for (unsigned k = first; k <= last; ++k)
        piece.m_boundaries.push_back(static_cast<uint16_t>(GetBoundaryIndex(k) - start));
    piece.Truncate(low - first, high - first);
    return piece;
}

// ---------------------------------------------------------------------------------------------------------------
// Transformation

GR_BezierPath2d GR_BezierPath2d::operator*(const GR_Matrix2x3& matrix) const
{
    // Transforming the control points transforms the curves. The result holds an explicit boundary
    // list even when this path is uniform; OptimizeMemory can compact it again.
    GR_BezierPath2d result;
    result.m_points.reserve(m_points.size());
    for (const Point& p : m_points)
        result.m_points.push_back(Narrow(matrix.Transform(Widen(p))));
    const unsigned boundaries = GetNumBoundaries();
    result.m_boundaries.reserve(boundaries);
    for (unsigned k = 0; k < boundaries; ++k)
        result.m_boundaries.push_back(static_cast<uint16_t>(GetBoundaryIndex(k)));
    return result;
}

// Only coordinates change, so the boundaries stay in whichever form they have.
GR_BezierPath2d& GR_BezierPath2d::operator*=(const GR_Matrix2x3& matrix)
{
    for (Point& p : m_points)
        p = Narrow(matrix.Transform(Widen(p)));
    return *this;
}
