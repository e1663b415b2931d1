/*
 * Evaluates, cuts, splits and searches Bezier curves of degree 0 to 3. Most of it rests on
 * repeated interpolation of the control points and on a cached box that is marked for
 * recomputation when they change. Searches and rounded evaluation halve a curve until its box is
 * small and then let the chord stand for it, snapping each halving point to the grid. Every curve
 * also carries the range m_tFrom to m_tTo it covers of the curve it was cut from, so a result
 * found on a piece can be given in the parameter of the whole.
 */
#include "graphics/vector/GR_Bezier2d.h"

#include "graphics/vector/GR_Grid.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <algorithm>
#include <cmath>

namespace {

GR_Point2d Lerp(const GR_Point2d& a, const GR_Point2d& b, double x)
{
    return GR_Point2d(a.x + x * (b.x - a.x), a.y + x * (b.y - a.y));
}

} // namespace

// Parameter range and box are not compared: two pieces with the same points and end kinds are
// equal wherever they were cut.
bool GR_Bezier2d::operator==(const GR_Bezier2d& other) const
{
    if (m_degree != other.m_degree || m_startKind != other.m_startKind || m_endKind != other.m_endKind)
        return false;
    return std::equal(m_points, m_points + m_degree + 1, other.m_points);
}

// The box of the control points encloses the curve but may be larger than the curve itself. Inner
// points count as closed, whatever the end kinds are.
void GR_Bezier2d::ComputeBox() const
{
    const auto add = [this](const GR_Point2d& p, GR_Constants::Boundary kind) {
        if (kind == GR_Constants::Open)
            m_box.AddOpen(p);
        else
            m_box.AddClosed(p);
    };
    // Degree 0 adds its one point twice, once per end kind.
    add(m_points[0], m_startKind);
    for (unsigned i = 1; i < m_degree; ++i)
        m_box.AddClosed(m_points[i]);
    add(m_points[m_degree], m_endKind);
}

// The perimeter of the box: 14 for a box of 3 by 4.
double GR_Bezier2d::GetSize() const
{
    const GR_Box2d& box = GetBox();
    return 2.0 * ((box.GetMax().x - box.GetMin().x) + (box.GetMax().y - box.GetMin().y));
}

bool GR_Bezier2d::IsLarge() const
{
    if (m_degree < 2)
        return false;
    const double size = GetSize();
    // An infinite or NaN size is not large, so halving ends there.
    return size >= s_largeSize && std::isfinite(size);
}

void GR_Bezier2d::SplitInHalf(GR_Bezier2d& left, GR_Bezier2d& right) const
{
    // Split leaves both boxes to be worked out again: the middle goes in without marking them once more.
    Split(0.5, left, right);
    const GR_Point2d middle = GR_Grid::Snap(right.m_points[0]);
    // Both halves take the same snapped point, so they still meet exactly, though they may now lie
    // slightly off the curve.
    right.m_points[0] = middle;
    left.m_points[left.m_degree] = middle;
}

// False means the caller has to treat the curve as a leaf. The split budget is shared by a whole
// search, and it is spent even when the halves turn out not to be smaller, so left and right may
// hold data after a false result.
bool GR_Bezier2d::SplitForSearch(unsigned depth, unsigned& splitsLeft, GR_Bezier2d& left, GR_Bezier2d& right) const
{
    if (depth >= s_maxSplitDepth || splitsLeft == 0 || !IsLarge())
        return false;
    --splitsLeft;
    SplitInHalf(left, right);
    // Exactly, each half's box is at most 7/8 of the curve's; only rounding at huge coordinates can stop that.
    const double size = GetSize();
    return left.GetSize() < size && right.GetSize() < size;
}

// Transforming the control points transforms the curve. The image gets closed ends and does not
// take over this curve's range, whereas operator*= keeps both.
GR_Bezier2d GR_Bezier2d::operator*(const GR_Matrix2x3& m) const
{
    GR_Bezier2d image(m_degree, GR_Constants::Closed, GR_Constants::Closed);
    for (unsigned i = 0; i <= m_degree; ++i)
        image.m_points[i] = m.Transform(m_points[i]);
    return image;
}

GR_Bezier2d& GR_Bezier2d::operator*=(const GR_Matrix2x3& m)
{
    for (unsigned i = 0; i <= m_degree; ++i)
        m_points[i] = m.Transform(m_points[i]);
    MarkBox();
    return *this;
}

void GR_Bezier2d::Round(double step)
{
    MarkBox();
    for (unsigned i = 0; i <= m_degree; ++i)
        m_points[i] = GR_Grid::Snap(m_points[i], step);
}

// De Casteljau on a copy, with t from 0 to 1 over this piece and not in its range. Control values
// 0, 0, 8, 8 at 0.5 become 0, 4, 8, then 2, 6, then 4.
GR_Point2d GR_Bezier2d::Evaluate(double t) const
{
    GR_Point2d p[4];
    std::copy(m_points, m_points + m_degree + 1, p);
    for (unsigned level = m_degree; level > 0; --level) {
        for (unsigned j = 0; j < level; ++j)
            p[j] = Lerp(p[j], p[j + 1], t);
    }
    return p[0];
}

namespace {

// The point at range parameter t of a curve small enough to stand for its chord, on the grid, with the chord as both
// directions (zero at the curve's own ends).
void EvaluateOnChord(const GR_Bezier2d& piece, double t, GR_Segment2d::PointInfo& info)
{
    const GR_Point2d& first = piece.GetFirstPoint();
    const GR_Point2d& last = piece.GetLastPoint();
    // t is a range parameter: in a piece from 0.5 to 0.75, t 0.6 lies at 0.4 of the chord.
    const double h = (t - piece.GetTFrom()) / (piece.GetTTo() - piece.GetTFrom());
    info.m_point = GR_Grid::Snap(first + h * (last - first));
    info.m_backward = t > piece.GetTFrom() ? first - last : GR_Vector2d();
    info.m_forward = t < piece.GetTTo() ? last - first : GR_Vector2d();
    info.m_t = t;
}

} // namespace

void GR_Bezier2d::EvaluateAndRound(double t, GR_Segment2d::PointInfo& info) const
{
    // A line is its own chord: searches ask this of every meeting at a line's end, so no piece is copied for it.
    if (m_degree <= 1) {
        EvaluateOnChord(*this, t, info);
        return;
    }
    // Halve towards t until the piece is small; its chord then stands for the curve. When t falls exactly on a
    // halving point, the directions are those of the pieces on either side of it.
    GR_Bezier2d piece(*this);
    for (unsigned depth = 0; depth < s_maxSplitDepth && piece.IsLarge(); ++depth) {
        const double middle = (piece.m_tFrom + piece.m_tTo) * 0.5;
        if (t < middle) {
            piece.TruncateFrom(0.5);
            // Snaps the same point SplitInHalf would, so evaluation follows the same pieces as a
            // search and arrives at the same grid points.
            piece.SetPoint(m_degree, GR_Grid::Snap(piece.m_points[m_degree]));
        } else if (t > middle) {
            piece.TruncateTo(0.5);
            piece.SetPoint(0, GR_Grid::Snap(piece.m_points[0]));
        } else {
            GR_Bezier2d left(m_degree, GR_Constants::Closed, GR_Constants::Closed);
            GR_Bezier2d right(m_degree, GR_Constants::Closed, GR_Constants::Closed);
            piece.SplitInHalf(left, right);
            info.m_point = right.m_points[0];
            // GetToTangent points along the curve into the middle, so it is negated to look back.
            info.m_backward = -left.GetToTangent();
            info.m_forward = right.GetFromTangent();
            info.m_t = t;
            return;
        }
    }
    EvaluateOnChord(piece, t, info);
}

// The chord of a small piece at the start gives the direction even where the first two control
// points coincide. Its length is that of the piece's chord and not the size of the derivative.
GR_Vector2d GR_Bezier2d::GetFromTangent() const
{
    if (m_degree <= 1)
        return m_points[m_degree] - m_points[0];
    GR_Bezier2d piece(*this);
    for (unsigned depth = 0; depth < s_maxSplitDepth && piece.IsLarge(); ++depth) {
        piece.TruncateFrom(0.5);
        piece.SetPoint(m_degree, GR_Grid::Snap(piece.m_points[m_degree]));
    }
    return piece.m_points[m_degree] - piece.m_points[0];
}

// The counterpart at the end, also pointing forwards along the curve.
GR_Vector2d GR_Bezier2d::GetToTangent() const
{
    if (m_degree <= 1)
        return m_points[m_degree] - m_points[0];
    GR_Bezier2d piece(*this);
    for (unsigned depth = 0; depth < s_maxSplitDepth && piece.IsLarge(); ++depth) {
        piece.TruncateTo(0.5);
        piece.SetPoint(0, GR_Grid::Snap(piece.m_points[0]));
    }
    return piece.m_points[m_degree] - piece.m_points[0];
}

void GR_Bezier2d::GetDerivative(GR_Bezier2d& out) const
{
    out.MarkBox();
    if (m_degree == 0) {
        out.m_degree = 0;
        out.m_points[0] = GR_Point2d();
        return;
    }
    const unsigned n = m_degree;
    // Built aside because out may be this curve. The derivative is by the piece's own 0 to 1
    // parameter: a line from (0, 0) to (3, 4) gives the single point (3, 4).
    GR_Point2d hodograph[3];
    for (unsigned i = 0; i < n; ++i)
        hodograph[i] = (static_cast<double>(n) * (m_points[i + 1] - m_points[i])).GetPoint();
    out.m_degree = n - 1;
    std::copy(hodograph, hodograph + n, out.m_points);
}

// Keeps the part from x to the end, so it is the start that moves. With range 0 to 1 and x 0.25,
// m_tFrom becomes 0.25.
void GR_Bezier2d::TruncateTo(double x)
{
    const unsigned n = m_degree;
    for (unsigned i = 0; i < n; ++i) {
        // Ascending, as each point needs its right neighbour before that one is overwritten.
        for (unsigned j = 0; j < n - i; ++j)
            m_points[j] = Lerp(m_points[j], m_points[j + 1], x);
    }
    m_startKind = GR_Constants::Closed;
    MarkBox();
    m_tFrom = (1.0 - x) * m_tFrom + x * m_tTo;
}

// Keeps the part from the start to x.
void GR_Bezier2d::TruncateFrom(double x)
{
    const unsigned n = m_degree;
    for (unsigned i = 0; i < n; ++i) {
        // Descending, as each point needs its left neighbour before that one is overwritten.
        for (unsigned j = n; j > i; --j)
            m_points[j] = Lerp(m_points[j - 1], m_points[j], x);
    }
    m_endKind = GR_Constants::Closed;
    MarkBox();
    m_tTo = (1.0 - x) * m_tFrom + x * m_tTo;
}

void GR_Bezier2d::Truncate(double a, double b)
{
    const double low = std::min(a, b);
    TruncateTo(low);
    // The remaining part runs from 0 to 1 again, so the upper bound is restated in it: 0.25 and
    // 0.75 give 0.5 / 0.75, or 2/3. At low 1 just the end point is left and the division would be
    // by zero.
    if (low != 1.0)
        TruncateFrom((std::max(a, b) - low) / (1.0 - low));
}

void GR_Bezier2d::Split(double x, GR_Bezier2d& left, GR_Bezier2d& right) const
{
    // The halves are written while this curve's kinds and range are still needed. SplitAside calls
    // back with two separate locals, so this branch is not taken twice.
    if (&left == this || &right == this || &left == &right) {
        SplitAside(x, left, right);
        return;
    }
    // Written into the halves in place: the searches split curves by the hundred thousand a click.
    const unsigned n = m_degree;
    GR_Point2d triangle[4];
    std::copy(m_points, m_points + n + 1, triangle);
    left.m_points[0] = triangle[0];
    right.m_points[n] = triangle[n];
    // The first value of each level belongs to the left half, the last to the right. Control
    // values 0, 0, 8, 8 split at 0.5 give 0, 0, 2, 4 and 4, 6, 8, 8.
    for (unsigned level = 1; level <= n; ++level) {
        for (unsigned j = 0; j + level <= n; ++j)
            triangle[j] = Lerp(triangle[j], triangle[j + 1], x);
        left.m_points[level] = triangle[0];
        right.m_points[n - level] = triangle[n - level];
    }
    const double middle = MapParameter(x);
    left.SetHalf(n, m_tFrom, middle, m_startKind, GR_Constants::Closed);
    right.SetHalf(n, middle, m_tTo, GR_Constants::Closed, m_endKind);
}

void GR_Bezier2d::SplitAside(double x, GR_Bezier2d& left, GR_Bezier2d& right) const
{
    // Built aside so that an output may be this curve.
    GR_Bezier2d l(m_degree, m_startKind, GR_Constants::Closed);
    GR_Bezier2d r(m_degree, GR_Constants::Closed, m_endKind);
    Split(x, l, r);
    left = l;
    right = r;
}

void GR_Bezier2d::GetReverse(GR_Bezier2d& out) const
{
    GR_Bezier2d reversed(*this);
    reversed.Reverse();
    reversed.MarkBox();
    out = reversed;
}

void GR_Bezier2d::Reverse()
{
    // The box keeps its side kinds: the first point now carries the old end kind.
    std::reverse(m_points, m_points + m_degree + 1);
    std::swap(m_startKind, m_endKind);
    const double from = m_tFrom;
    // The range is mirrored within 0 to 1: 0.25 to 0.5 becomes 0.5 to 0.75.
    m_tFrom = 1.0 - m_tTo;
    m_tTo = 1.0 - from;
}

// Raises the degree without changing the shape, and stops at 3. A line from 0 to 6 becomes 0, 3, 6
// and then 0, 2, 4, 6.
void GR_Bezier2d::IncrementDegree(unsigned k)
{
    MarkBox();
    for (unsigned step = 0; step < k && m_degree < 3; ++step) {
        const unsigned n = m_degree + 1;
        m_points[n] = m_points[n - 1];
        // Descending, because each new point needs the old value of the one before it.
        for (unsigned j = n - 1; j >= 1; --j)
            m_points[j] = m_points[j] + (static_cast<double>(j) / n) * (m_points[j - 1] - m_points[j]);
        m_degree = n;
    }
}

// Exact for a curve whose degree was raised before, otherwise an approximation that keeps both
// ends. 0, 2, 4, 6 gives 3 from either side and so 0, 3, 6. Going from degree 1 to 0 keeps the
// last point.
void GR_Bezier2d::DecrementDegree(int k)
{
    MarkBox();
    for (int step = 0; step < k && m_degree > 0; ++step) {
        const unsigned n = m_degree;
        // Reduce once from the start and once from the end, then take the mean of the two inner points.
        GR_Point2d backward[4];
        std::copy(m_points, m_points + n + 1, backward);
        for (unsigned j = 1; j + 2 <= n; ++j) {
            const double factor = 1.0 / (1.0 - static_cast<double>(j) / n);
            m_points[j] = m_points[j - 1] + factor * (m_points[j] - m_points[j - 1]);
        }
        for (unsigned j = 1; j + 2 <= n; ++j) {
            const double factor = 1.0 / (1.0 - static_cast<double>(j) / n);
            backward[n - j] = backward[n - j + 1] + factor * (backward[n - j] - backward[n - j + 1]);
        }
        for (unsigned j = 1; j + 2 <= n; ++j)
            m_points[j] = m_points[j] + 0.5 * (backward[j + 1] - m_points[j]);
        m_points[n - 1] = m_points[n];
        m_degree = n - 1;
    }
}

// Exact comparisons without a tolerance. A curve whose ends coincide has no chord to test against
// and is not a segment.
bool GR_Bezier2d::IsSegment() const
{
    if (m_degree <= 1)
        return true;
    const GR_Point2d& first = m_points[0];
    const GR_Vector2d chord = m_points[m_degree] - first;
    const double L = Dot(chord, chord);
    if (L == 0.0)
        return false;
    for (unsigned i = 1; i < m_degree; ++i) {
        const GR_Vector2d v = m_points[i] - first;
        if (Cross(v, chord) != 0.0)
            return false;
        const double along = Dot(v, chord);
        // A control point on the line but beyond an end is refused: for a chord from (0, 0) to (4,
        // 0), the point (5, 0) gives 20 against L 16.
        if (along < 0.0 || along > L)
            return false;
    }
    return true;
}

// The set of points stays the same but the parameter may not: values 0, 0, 4 give 1 at 0.5, the
// line gives 2.
bool GR_Bezier2d::Straighten()
{
    MarkBox();
    if (m_degree < 2 || !IsSegment())
        return false;
    m_points[1] = m_points[m_degree];
    m_degree = 1;
    return true;
}

namespace {

// GetClosestPoint on a piece that subdivision has already halved `depth` times.
bool ClosestPointOfPiece(const GR_Bezier2d& piece, unsigned depth, unsigned& splitsLeft, const GR_Point2d& p,
                         double& bestSq, double& bestT)
{
    // The box encloses the piece, so nothing in it can be nearer than the box. An improvement
    // found in the left half therefore lets more of the right half be skipped.
    if (piece.GetBox().GetDistanceSq(p) >= bestSq)
        return false;
    GR_Bezier2d left(piece.GetDegree(), GR_Constants::Closed, GR_Constants::Closed);
    GR_Bezier2d right(piece.GetDegree(), GR_Constants::Closed, GR_Constants::Closed);
    if (piece.SplitForSearch(depth, splitsLeft, left, right)) {
        const bool improvedLeft = ClosestPointOfPiece(left, depth + 1, splitsLeft, p, bestSq, bestT);
        const bool improvedRight = ClosestPointOfPiece(right, depth + 1, splitsLeft, p, bestSq, bestT);
        return improvedLeft || improvedRight;
    }
    double s = 0.0;
    const double distanceSq = piece.GetChord().GetDistanceSq(p, s);
    if (bestSq <= distanceSq)
        return false;
    bestSq = distanceSq;
    // Beyond either end of the chord the exact range bound is returned, free of rounding from the
    // mapping.
    bestT = s <= 0.0 ? piece.GetTFrom() : (s >= 1.0 ? piece.GetTTo() : piece.MapParameter(s));
    return true;
}

} // namespace

// bestSq comes in as the squared distance to beat and is lowered with bestT when a nearer point is
// found. On false both are unchanged, so one pair can be carried over several curves.
bool GR_Bezier2d::GetClosestPoint(const GR_Point2d& p, double& bestSq, double& bestT) const
{
    unsigned splitsLeft = s_maxSplits;
    return ClosestPointOfPiece(*this, 0, splitsLeft, p, bestSq, bestT);
}

int GR_Bezier2d::GetCurveCharacteristic() const
{
    if (m_degree < 3)
        return 0;
    const GR_Point2d* P = m_points;
    const GR_Vector2d firstLeg = P[1] - P[0];
    const GR_Vector2d lastLeg = P[2] - P[3];
    const GR_Vector2d closing = P[0] - P[3];
    const double h = Cross(firstLeg, lastLeg);
    const double e = Cross(firstLeg, closing);
    const double g = Cross(lastLeg, closing);
    // Parallel legs, or a leg along the line through the ends, are answered with 0, which also
    // keeps the divisions below from dividing by zero.
    if (h == 0.0 || g == 0.0 || e == 0.0)
        return 0;
    const double alpha = h / g;
    const double beta = h / e;
    // Alpha picks 0, 1 or 2 and beta adds 0, 3 or 6, split below 0, up to 1 and above 1. Alpha 0.5
    // and beta 2 give 7.
    const int code = (alpha < 0.0 ? 0 : (alpha <= 1.0 ? 1 : 2)) + (beta < 0.0 ? 0 : (beta <= 1.0 ? 3 : 6));
    const double o = (alpha - 4.0 / 3.0) * (beta - 4.0 / 3.0);
    const double limit = 4.0 / 9.0;
    switch (code) {
    case 1:
    case 3:
    case 5:
    case 7:
        return 1;
    case 8:
        // Points (0, 0), (2, 2), (-1, 2), (1, 0) have alpha and beta 4, so o is 64/9, above 4/9,
        // and the result is 4.
        return o < limit ? 2 : (o > limit ? 4 : 3);
    case 2:
    case 6: {
        // Codes 2 and 6 mirror each other with alpha and beta exchanged. The comparison with the
        // limit below runs the opposite way to code 8.
        const double r = code == 2 ? 3.0 * alpha * (alpha - 1.0) + beta : 3.0 * beta * (beta - 1.0) + alpha;
        if (r >= 0.0)
            return 0;
        return o > limit ? 2 : (o < limit ? 4 : 3);
    }
    default:
        return 0;
    }
}
