/*
 * Evaluates, edits and builds a function of the frame made of cubic Bezier segments, each shaped
 * by its left key's right handle and its right key's left handle. Since frame and value both
 * depend on a curve parameter, a value is found by searching for the parameter and then
 * interpolating between two nearby curve points. Lookup does the same on cached points for
 * repeated queries. Handle moves go through the G0, G1 and C1 rules, which rely on handle ids: key
 * n has 2n on its left and 2n + 1 on its right, so edits to the key list must keep the ids in
 * step.
 */
#include "document/motion/CSpline.h"

#include "document/motion/CDiscretizedCurve.h"
#include "document/motion/CSplinePoint.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// Seven halvings cut a segment into 128 steps, so a bracket covers 1/128 of the parameter range.
// Raising this refines the values but doubles the size of each Lookup grid per extra halving.
constexpr int kSegmentHalvings = 7;
// Applied to frame and value separately, so the area that picks a handle is a square around it,
// not a circle.
constexpr double kPickDistance = 0.1;

// The four control points of one segment. A key without handles (of another kind, copied in by a range edit) acts
// as if its handles sat on it.
struct Segment
{
    C2DPoint p0;
    C2DPoint p1;
    C2DPoint p2;
    C2DPoint p3;

    static double Bezier(double t, double a0, double a1, double a2, double a3)
    {
        // Turns the control values into the polynomial's coefficients and evaluates them in nested
        // form. For 0, 0, 1, 1 they are c = 0, b = 3 and a = -2, which gives 0.5 at t = 0.5.
        double const c = 3.0 * (a1 - a0);
        double const b = 3.0 * (a2 - a1) - c;
        double const a = a3 - a0 - c - b;
        return ((a * t + b) * t + c) * t + a0;
    }
    double X(double t) const { return Bezier(t, p0.GetEW(), p1.GetEW(), p2.GetEW(), p3.GetEW()); }
    double Y(double t) const { return Bezier(t, p0.GetNS(), p1.GetNS(), p2.GetNS(), p3.GetNS()); }
};

C2DPoint RightOf(CFunctionPoint& key)
{
    const CUIControlPoint* const handle = key.GetRightControlPoint();
    return handle ? C2DPoint(*handle) : C2DPoint(key);
}

C2DPoint LeftOf(CFunctionPoint& key)
{
    const CUIControlPoint* const handle = key.GetLeftControlPoint();
    return handle ? C2DPoint(*handle) : C2DPoint(key);
}

Segment SegmentBetween(CFunctionPoint& left, CFunctionPoint& right)
{
    // The points are copies, so DiscretizeCurve can pull them about without changing the keys.
    return Segment{C2DPoint(left), RightOf(left), LeftOf(right), C2DPoint(right)};
}

// The halvings visit the parameters step / kSplineSteps (exact in binary, whatever order they come in).
constexpr int kSplineSteps = 1 << kSegmentHalvings;

double SplineStepParameter(int step)
{
    return static_cast<double>(step) / kSplineSteps;
}

// Brackets frame between two of the segment's points by halving the parameter range kSegmentHalvings times; frameAt
// and valueAt give the curve's point at a step, x0 and x1 the frames the range starts from.
template <class FrameAt, class ValueAt>
void SplineBracket(double frame, double x0, double x1, FrameAt frameAt, ValueAt valueAt, C2DPoint& before,
                   C2DPoint& after)
{
    // The range of 128 steps shrinks to exactly one, so lo and hi end as neighbours. If frames run
    // evenly from 0 to 128, frame 50.5 tests 64, 32, 48, 56, 52, 50 and 51 and ends between 50 and
    // 51. The search presumes that frames rise with the step.
    int lo = 0;
    int hi = kSplineSteps;
    double loX = x0;
    double hiX = x1;
    for (int i = 0; i < kSegmentHalvings; ++i) {
        int const mid = (lo + hi) / 2;
        double const midX = frameAt(mid);
        // A frame equal to the middle one goes to the upper half, so a point hit exactly becomes
        // the start of the bracket.
        if (frame < midX) {
            hi = mid;
            hiX = midX;
        } else {
            lo = mid;
            loX = midX;
        }
    }
    before.SetPoint(loX, valueAt(lo));
    after.SetPoint(hiX, valueAt(hi));
}

// The value at frame within a bracket of GetSegmentAt.
double SplineBracketValue(const C2DPoint& before, const C2DPoint& after, double frame)
{
    // A frame outside the bracket takes the nearer end's value instead of following the slope
    // beyond it.
    if (after.GetEW() < frame)
        return after.GetNS();
    if (before.GetEW() > frame)
        return before.GetNS();
    // A bracket without width (handles folding the segment back on itself) has no slope to follow.
    if (after.GetEW() == before.GetEW())
        return before.GetNS();
    return before.GetNS() +
           (after.GetNS() - before.GetNS()) / (after.GetEW() - before.GetEW()) * (frame - before.GetEW());
}

void SetHandle(CUIControlPoint* handle, double frame, double value)
{
    // Keys of another kind may return no handle, so the edits can call this without testing first.
    if (handle)
        handle->SetPoint(frame, value);
}

void SetHandleValue(CUIControlPoint* handle, double value)
{
    if (handle)
        handle->SetNS(value);
}

// Raised to the low end first, then lowered to the high end.
double ClampFrame(double frame, double low, double high)
{
    // If the range is inverted the high end wins: low 10 and high 8 give 8 for whatever frame
    // comes in.
    return std::min(std::max(frame, low), high);
}

// A handle's frame range: a right handle between its key and the next key's left handle, a left handle between the
// previous key's right handle and its key. An end key's outer handle has no neighbour to bound it and is kept only on
// its side of its key.
struct FrameRange
{
    double low;
    double high;
};

FrameRange RightRange(CFunctionPoint& key, CFunctionPoint* next)
{
    return {key.GetEW(), next ? LeftOf(*next).GetEW() : std::numeric_limits<double>::infinity()};
}

FrameRange LeftRange(CFunctionPoint& key, CFunctionPoint* previous)
{
    return {previous ? RightOf(*previous).GetEW() : -std::numeric_limits<double>::infinity(), key.GetEW()};
}

// Slides a point along the line through the key until its frame lies within the range.
C2DPoint SlideIntoRange(C2DPoint point, const C2DPoint& key, const FrameRange& range)
{
    // For a key at (10, 0), a point at (4, 6) and a low end of 7, the value becomes -3 * 6 / -6 =
    // 3 and the point moves to (7, 3). The value is set first because it needs the old frame. A
    // point directly above or below the key has no slope per frame and is left alone, which also
    // avoids dividing by zero.
    if (point.GetEW() < range.low && point.GetEW() != key.GetEW()) {
        point.SetNS(key.GetNS() +
                    (range.low - key.GetEW()) * (point.GetNS() - key.GetNS()) / (point.GetEW() - key.GetEW()));
        point.SetEW(range.low);
    }
    if (point.GetEW() > range.high && point.GetEW() != key.GetEW()) {
        point.SetNS(key.GetNS() +
                    (range.high - key.GetEW()) * (point.GetNS() - key.GetNS()) / (point.GetEW() - key.GetEW()));
        point.SetEW(range.high);
    }
    return point;
}

// An offset from a key as the single-precision vector of the canvas, which the handle positions pass through.
struct FloatOffset
{
    float x;
    float y;

    FloatOffset(const C2DPoint& point, const C2DPoint& key)
        : x(static_cast<float>(point.GetEW() - key.GetEW())), y(static_cast<float>(point.GetNS() - key.GetNS()))
    {
    }
    // Scaled divides by this single-precision length, whereas G0 passes the double-precision one
    // as the target, so a handle can come back with a slightly rounded value.
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    double PreciseLength() const { return std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y); }
    // The direction scaled to length; a zero offset stays zero rather than become not-a-number.
    C2DPoint Scaled(const C2DPoint& key, double length) const
    {
        float const magnitude = Magnitude();
        if (magnitude == 0.0f)
            return key;
        float const scale = static_cast<float>(length);
        return C2DPoint(key.GetEW() + static_cast<double>(x / magnitude * scale),
                        key.GetNS() + static_cast<double>(y / magnitude * scale));
    }
};

bool InUnitRange(double t)
{
    // A root that is not a number fails both comparisons, so FindParameter passes over it.
    return t >= 0.0 && t <= 1.0;
}

} // namespace

CSpline::CSpline() = default;

CSpline::CSpline(short frame1, double value1, short frame2, double value2, bool linear)
    : CFunctionBase(frame1, value1, frame2, value2)
{
    // Whole-number division: frames 1 and 11 give 10 / 3 = 3, so the inner handles stand at 4 and
    // 8. With linear set, the handles sit on their keys and the segment is straight.
    int const h = linear ? 0 : (frame2 - frame1) / 3;
    auto first = std::make_unique<CSplinePoint>();
    first->SetPoint(frame1, value1);
    auto last = std::make_unique<CSplinePoint>();
    last->SetPoint(frame2, value2);
    for (CSplinePoint* key : {first.get(), last.get()}) {
        key->GetLeftControlPoint()->SetPoint(key->GetEW() - h, key->GetNS());
        key->GetRightControlPoint()->SetPoint(key->GetEW() + h, key->GetNS());
    }
    m_points.push_back(std::move(first));
    m_points.push_back(std::move(last));
    Resequence();
}

CSpline::~CSpline() = default;

std::unique_ptr<CFunctionPoint> CSpline::MakeNewPointObject() const
{
    return std::make_unique<CSplinePoint>();
}

std::unique_ptr<CFunctionBase> CSpline::Duplicate(bool withKeys)
{
    auto copy = std::make_unique<CSpline>();
    copy->MakeCopy(this, withKeys);
    return copy;
}

void CSpline::MakeCopy(CFunctionBase* source, bool withKeys)
{
    // Clearing first would empty the source as well when a function is copied onto itself.
    if (source == this)
        return;
    m_points.clear();
    if (!withKeys || !source)
        return;
    for (const auto& point : source->GetPointList()) {
        auto key = std::make_unique<CSplinePoint>();
        key->Convert(*point);
        // Handles are taken over exactly where the source has them; Convert, by contrast, works
        // out new ones from the source's values.
        if (const CUIControlPoint* const left = point->GetLeftControlPoint())
            key->SetLeftControlPoint(*left);
        if (const CUIControlPoint* const right = point->GetRightControlPoint())
            key->SetRightControlPoint(*right);
        m_points.push_back(std::move(key));
    }
}

void CSpline::GetSegmentAt(int left, int right, double frame, C2DPoint& before, C2DPoint& after) const
{
    // The indices are not checked here, so callers must first make sure that they name two
    // neighbouring keys.
    Segment const segment =
        SegmentBetween(KeyAt(static_cast<std::size_t>(left)), KeyAt(static_cast<std::size_t>(right)));
    SplineBracket(
        frame, segment.p0.GetEW(), segment.p3.GetEW(), [&](int step) { return segment.X(SplineStepParameter(step)); },
        [&](int step) { return segment.Y(SplineStepParameter(step)); }, before, after);
}

double CSpline::CurveValue(int left, int right, double frame) const
{
    if (left < 0 || right >= KeyCount() || right != left + 1)
        return 0.0;
    C2DPoint before;
    C2DPoint after;
    GetSegmentAt(left, right, frame, before, after);
    // The result lies on the straight line between two curve points 1/128 of the parameter range
    // apart, not exactly on the curve. The left key's constant flag is not consulted here.
    return SplineBracketValue(before, after, frame);
}

// Sets aside an empty grid for each segment, to be filled on first use. A grid is not rebuilt once
// made, so a Lookup holds good only while the spline stays unchanged; make a new one after an
// edit.
CSpline::Lookup::Lookup(const CSpline& spline)
    : m_spline(spline), m_grids(static_cast<std::size_t>(std::max(spline.KeyCount() - 1, 0))),
      m_rising(m_grids.size(), false)
{
    // A frame that is not a number also fails this comparison, and the keys then count as out of
    // order.
    for (std::size_t key = 1; key < static_cast<std::size_t>(std::max(spline.KeyCount(), 0)) && m_keysInOrder; ++key)
        m_keysInOrder = spline.KeyAt(key - 1).GetEW() <= spline.KeyAt(key).GetEW();
}

double CSpline::Lookup::ValueAt(double frame)
{
    // Successive frames often fall in the same segment, which skips the search for it. The bounds
    // are strict so that a frame lying on a key goes back to SegmentOfValue, which settles what
    // counts there.
    if (m_segment >= 0 && frame > m_segmentStart && frame < m_segmentEnd)
        return m_risingGrid ? RisingValue(*m_risingGrid, frame) : CurveValue(m_segment, m_segment + 1, frame);
    double value = 0.0;
    int const left = m_spline.SegmentOfValue(frame, value);
    // A negative index means that no segment has to be evaluated and value already holds the
    // answer.
    if (left < 0)
        return value;
    // This has to run before m_rising is read below, because building the grid is what sets that
    // flag.
    double const found = CurveValue(left, left + 1, frame);
    // With keys out of order, another segment could span the same frames, so the shortcut would
    // not be sure to agree with a fresh search.
    if (m_keysInOrder) {
        m_segment = left;
        m_segmentStart = m_spline.KeyAt(static_cast<std::size_t>(left)).GetEW();
        m_segmentEnd = m_spline.KeyAt(static_cast<std::size_t>(left) + 1).GetEW();
        // The pointer stays valid because m_grids gets its size in the constructor and a filled
        // grid is not altered again.
        m_risingGrid = m_rising[static_cast<std::size_t>(left)] ? &Grid(left) : nullptr;
    }
    return found;
}

double CSpline::Lookup::CurveValue(int left, int right, double frame)
{
    if (left < 0 || right >= m_spline.KeyCount() || right != left + 1)
        return 0.0;
    // Fetched before the flag is tested, since the first call for a segment also decides whether
    // its frames rise.
    const std::vector<C2DPoint>& grid = Grid(left);
    // A frame that is not a number would leave the cursor wherever the last query put it, and the
    // result would depend on earlier calls. The halvings always treat such a frame alike.
    if (m_rising[static_cast<std::size_t>(left)] && !std::isnan(frame))
        return RisingValue(grid, frame);
    const auto at = [&grid](int step) -> const C2DPoint& { return grid[static_cast<std::size_t>(step)]; };
    C2DPoint before;
    C2DPoint after;
    SplineBracket(
        frame, grid.front().GetEW(), grid.back().GetEW(), [&](int step) { return at(step).GetEW(); },
        [&](int step) { return at(step).GetNS(); }, before, after);
    return SplineBracketValue(before, after, frame);
}

// Over rising frames the halvings end on the last inner step at or before frame (the first step when none is), and
// the step after it.
double CSpline::Lookup::RisingValue(const std::vector<C2DPoint>& grid, double frame)
{
    const auto at = [&grid](int step) -> const C2DPoint& { return grid[static_cast<std::size_t>(step)]; };
    // The cursor keeps its place between calls, so nearby frames cost a step or two instead of a
    // full search. It is shared by all the segments, and a position left by another one is merely
    // a poor starting point.
    int& step = m_cursor;
    step = std::clamp(step, 0, kSplineSteps - 1);
    // Stops at step 127 so that step + 1 is still in the grid. Neither loop compares the first or
    // last grid point, just as the halvings do not, so both ways choose the same bracket.
    while (step < kSplineSteps - 1 && at(step + 1).GetEW() <= frame)
        ++step;
    while (step > 0 && at(step).GetEW() > frame)
        --step;
    return SplineBracketValue(at(step), at(step + 1), frame);
}

// The ends keep the keys' own frames, as the halvings start from them; the curve's own values everywhere else.
const std::vector<C2DPoint>& CSpline::Lookup::Grid(int left)
{
    std::vector<C2DPoint>& grid = m_grids[static_cast<std::size_t>(left)];
    // A filled grid has 129 points, so an empty one can only mean that it is not built yet.
    if (!grid.empty())
        return grid;
    Segment const segment = SegmentBetween(m_spline.KeyAt(static_cast<std::size_t>(left)),
                                           m_spline.KeyAt(static_cast<std::size_t>(left) + 1));
    grid.reserve(kSplineSteps + 1);
    for (int step = 0; step <= kSplineSteps; ++step) {
        double const t = SplineStepParameter(step);
        double const frame = step == 0 ? segment.p0.GetEW() : step == kSplineSteps ? segment.p3.GetEW() : segment.X(t);
        grid.emplace_back(frame, segment.Y(t));
    }
    // The halvings visit the inner steps only; a frame that is not a number is not rising.
    bool rising = true;
    for (int step = 1; step + 1 < kSplineSteps && rising; ++step)
        rising = grid[static_cast<std::size_t>(step)].GetEW() <= grid[static_cast<std::size_t>(step) + 1].GetEW();
    m_rising[static_cast<std::size_t>(left)] = rising;
    return grid;
}

C2DPoint CSpline::GetTangentAtFrame(int left, int right, double frame) const
{
    if (left < 0 || right >= KeyCount() || right != left + 1)
        return C2DPoint();
    C2DPoint before;
    C2DPoint after;
    GetSegmentAt(left, right, frame, before, after);
    // A frame that the bracket does not contain, such as one outside the segment, has no direction
    // to report.
    if (before.GetEW() > frame || frame > after.GetEW())
        return C2DPoint();
    double const dx = after.GetEW() - before.GetEW();
    double const dy = after.GetNS() - before.GetNS();
    double const length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0)
        return C2DPoint();
    // The direction has length 1 in frame and value units: a bracket 3 frames wide that rises by 4
    // gives (0.6, 0.8).
    return C2DPoint(dx / length, dy / length);
}

void CSpline::DiscretizeCurve(CDiscretizedCurve& curve, double samplesPerSegment) const
{
    curve.ClearAll();
    if (KeyCount() < 2)
        return;
    const CFunctionPoint& first = KeyAt(0);
    // The first key is added once here, and each segment then adds its samples up to and including
    // its right key. Three keys with 10 samples per segment therefore add 1 + 2 * 10 = 21 points,
    // with no key added twice.
    AddNewCurvePoint(curve, first.GetEW(), first.GetNS(), first.GetConstantKeyFrame());
    for (std::size_t k = 0; k + 1 < static_cast<std::size_t>(KeyCount()); ++k) {
        CFunctionPoint& key = KeyAt(k);
        CFunctionPoint& next = KeyAt(k + 1);
        Segment segment = SegmentBetween(key, next);
        // Handles reaching beyond the segment's frames would fold the samples back; the copies are pulled inside.
        C2DPoint& p0 = segment.p0;
        C2DPoint& p1 = segment.p1;
        C2DPoint& p2 = segment.p2;
        C2DPoint& p3 = segment.p3;
        if (p1.GetEW() > p3.GetEW()) {
            // The handle slides back along its line from the key, which keeps the curve's starting
            // direction: from (0, 0), a handle at (20, 10) with the next key at frame 10 becomes
            // (10, 5). The value comes first because it uses the old frame.
            p1.SetNS(p0.GetNS() + (p1.GetNS() - p0.GetNS()) * (p3.GetEW() - p0.GetEW()) / (p1.GetEW() - p0.GetEW()));
            p1.SetEW(p3.GetEW());
        }
        // A handle behind its own key is moved to the key's frame and keeps its value.
        if (p1.GetEW() < p0.GetEW())
            p1.SetEW(p0.GetEW());
        if (p2.GetEW() < p0.GetEW()) {
            // The mirror case for the left handle, sliding along its line to the right key.
            p2.SetNS(p3.GetNS() + (p2.GetNS() - p3.GetNS()) * (p0.GetEW() - p3.GetEW()) / (p2.GetEW() - p3.GetEW()));
            p2.SetEW(p0.GetEW());
        }
        if (p2.GetEW() > p3.GetEW())
            p2.SetEW(p3.GetEW());

        for (int i = 1; i <= samplesPerSegment; ++i) {
            double const t = (1.0 / samplesPerSegment) * i;
            // In a constant segment the samples before the last keep the left key's value at the
            // curve's frames. The last one is the next key itself with its own flag, so the jump
            // happens exactly there.
            if (!key.GetConstantKeyFrame())
                AddNewCurvePoint(curve, segment.X(t), segment.Y(t), false);
            else if (i < samplesPerSegment)
                AddNewCurvePoint(curve, segment.X(t), p0.GetNS(), true);
            else if (i == samplesPerSegment)
                AddNewCurvePoint(curve, next.GetEW(), next.GetNS(), next.GetConstantKeyFrame());
        }
    }
}

void CSpline::FindQuadRealRoots(double a, double b, double c, double& r1, double& r2, int& count)
{
    // The coefficient a must not be zero. With no real roots the square root is not a number and
    // count is still 2, so callers must test each root, as FindParameter does by its range check.
    double const s = std::sqrt(b * b - 4.0 * a * c);
    // The root enters with the sign opposite to b's; both quotients are still the two roots.
    double const q = b >= 0.0 ? -(b - s) / 2.0 : -(b + s) / 2.0;
    r1 = q / a;
    r2 = c / q;
    count = 2;
}

void CSpline::FindCubicRealRoots(double a, double b, double c, double d, double& r1, double& r2, double& r3, int& count)
{
    // Dividing by the leading coefficient requires it to be nonzero; FindParameter sends lower
    // degrees elsewhere.
    double const bn = b / a;
    double const cn = c / a;
    double const dn = d / a;
    double const q = (bn * bn - 3.0 * cn) / 9.0;
    double const r = (2.0 * bn * bn * bn - 9.0 * bn * cn + 27.0 * dn) / 54.0;
    // Here there are three different real roots, found through the cosine. For x³ - 6x² + 11x - 6,
    // q is 1/3 and r is 0, so theta is a quarter turn and the roots come out as 1, 3 and 2, in no
    // sorted order.
    if (r * r < q * q * q) {
        double const theta = std::acos(r / std::sqrt(q * q * q));
        double const m = -2.0 * std::sqrt(q);
        r1 = m * std::cos(theta / 3.0) - bn / 3.0;
        r2 = m * std::cos((theta + 2.0 * std::numbers::pi) / 3.0) - bn / 3.0;
        r3 = m * std::cos((theta - 2.0 * std::numbers::pi) / 3.0) - bn / 3.0;
        count = 3;
    } else {
        // One root is reported and r2 and r3 are left untouched. Adding the two magnitudes avoids
        // losing digits to cancellation, and the sign is put back afterwards. For x³ - 8, r is -4
        // and q is 0, so big is the cube root of 8 and the root is 2.
        double big = std::cbrt(std::fabs(r) + std::sqrt(r * r - q * q * q));
        if (r >= 0.0)
            big = -big;
        // big is zero when q and r both are, which is a triple root at -bn / 3; the test avoids 0
        // / 0.
        double const small = big == 0.0 ? 0.0 : q / big;
        r1 = big + small - bn / 3.0;
        count = 1;
    }
}

double CSpline::FindParameter(CFunctionPoint* left, CFunctionPoint* right, double frame) const
{
    double const a = left->GetEW();
    double const b = RightOf(*left).GetEW();
    double const c = LeftOf(*right).GetEW();
    double const d = right->GetEW();
    // These are the coefficients of the segment's frame polynomial minus the wanted frame, so its
    // roots are the parameters at which the curve passes that frame.
    double const ca = 3.0 * (b - c) + d - a;
    double const cb = 3.0 * (a - 2.0 * b + c);
    double const cc = 3.0 * (b - a);
    double const cd = a - frame;

    double roots[3] = {0.0, 0.0, 0.0};
    int count = 1;
    // The degree drops for common shapes. Handles at a third of the way, as with frames 0, 10, 20
    // and 30, make ca and cb zero and cc 30, so frame 15 gives -(-15) / 30 = 0.5. The cubic and
    // quadratic formulas would divide by zero there.
    if (ca != 0.0)
        FindCubicRealRoots(ca, cb, cc, cd, roots[0], roots[1], roots[2], count);
    else if (cb != 0.0)
        FindQuadRealRoots(cb, cc, cd, roots[0], roots[1], count);
    else if (cc != 0.0)
        roots[0] = -cd / cc;
    else
        roots[0] = cd;
    // If the handles fold the curve and it passes the frame more than once, the first root within
    // range in the solver's order is taken.
    for (int i = 0; i < count; ++i) {
        if (InUnitRange(roots[i]))
            return roots[i];
    }
    // Rounding can push the root of a frame at the very end of the segment just outside [0, 1].
    return std::fabs(frame - a) <= std::fabs(frame - d) ? 0.0 : 1.0;
}

void CSpline::SetControlPoints(double t, CFunctionPoint* left, CFunctionPoint* middle, CFunctionPoint* right,
                               bool splitNeighbours) const
{
    C2DPoint const p0(*left);
    C2DPoint const p1 = RightOf(*left);
    C2DPoint const p2 = LeftOf(*right);
    C2DPoint const p3(*right);
    C2DPoint a;
    C2DPoint bm;
    C2DPoint c;
    C2DPoint d;
    C2DPoint e;
    // Splits the curve at t by repeated interpolation. With frames 0, 10, 20 and 30 and t = 0.5,
    // the first round gives 5, 15 and 25 and the second 10 and 20, which become the handles of a
    // new key at 15.
    a.Interpolate(&p0, &p1, t);
    bm.Interpolate(&p1, &p2, t);
    c.Interpolate(&p2, &p3, t);
    d.Interpolate(&a, &bm, t);
    e.Interpolate(&bm, &c, t);
    SetHandle(middle->GetLeftControlPoint(), d.GetEW(), d.GetNS());
    SetHandle(middle->GetRightControlPoint(), e.GetEW(), e.GetNS());
    // Shortening the neighbours' handles makes the two new segments retrace the old curve,
    // provided the new key lies on it. Without this the neighbours keep their long handles and the
    // curve changes shape around the new key.
    if (splitNeighbours) {
        SetHandle(left->GetRightControlPoint(), a.GetEW(), a.GetNS());
        SetHandle(right->GetLeftControlPoint(), c.GetEW(), c.GetNS());
    }
}

void CSpline::AddPoint(bool linearHandles, bool constant, double frame, double value, bool splitNeighbours)
{
    auto const beyond = std::upper_bound(m_points.begin(), m_points.end(), frame,
                                         [](double f, const auto& point) { return f < point->GetEW(); });
    // Refuses a frame that already has a key or lies outside the first and last key. This also
    // guarantees the neighbours on both sides that are read after the insertion.
    if (beyond == m_points.end() || beyond == m_points.begin() || (*(beyond - 1))->GetEW() == frame)
        return;
    auto key = std::make_unique<CSplinePoint>();
    key->SetPoint(frame, value);
    key->SetPointMode(ePointModeG0);
    key->SetConstantKeyFrame(constant);
    CSplinePoint* const middle = key.get();
    // Inserting invalidates beyond, so the neighbours are reached from the returned position.
    auto const at = m_points.insert(beyond, std::move(key));
    CFunctionPoint* const left = (at - 1)->get();
    CFunctionPoint* const right = (at + 1)->get();
    if (linearHandles) {
        SetHandle(middle->GetLeftControlPoint(), frame, value);
        SetHandle(middle->GetRightControlPoint(), frame, value);
    } else {
        // The handles come from the curve as it was between the neighbours, even if value puts the
        // new key off that curve.
        SetControlPoints(FindParameter(left, right, frame), left, middle, right, splitNeighbours);
    }
    Resequence();
}

void CSpline::RemovePoint(short number)
{
    // The end keys cannot be removed, so at least two keys remain.
    if (KeyCount() < 3 || number <= KeyAt(0).GetPointNumber() ||
        number >= KeyAt(static_cast<std::size_t>(KeyCount() - 1)).GetPointNumber())
        return;
    for (std::size_t i = 1; i + 1 < m_points.size(); ++i) {
        if (m_points[i]->GetPointNumber() != number)
            continue;
        m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(i));
        for (std::size_t j = i; j < m_points.size(); ++j) {
            CFunctionPoint& key = *m_points[j];
            key.SetPointNumber(static_cast<short>(key.GetPointNumber() - 1));
            // Each later key moves down by one, and its ids by two: key 3 with ids 6 and 7 becomes
            // key 2 with 4 and 5. Left ids stay even and right ids odd, which the handle moves
            // depend on.
            auto const leftId = static_cast<short>(key.GetLeftControlPointID() - 2);
            key.SetLeftControlPointID(leftId);
            key.SetRightControlPointID(static_cast<short>(leftId + 1));
        }
        return;
    }
}

CFunctionPoint* CSpline::GetFunctionPoint(short number)
{
    return KeyByNumber(number);
}

void CSpline::MovePoint(short number, double& value, double& frameOut)
{
    CFunctionPoint* const key = GetFunctionPoint(number);
    if (!key)
        return;
    // Taken before the key moves, so both handles shift by the same amount and the slopes at the
    // key are kept: a key going from 5 to 8 takes a handle at 6 to 9.
    double const delta = value - key->GetNS();
    for (CUIControlPoint* handle : {key->GetLeftControlPoint(), key->GetRightControlPoint()}) {
        if (handle)
            handle->SetNS(handle->GetNS() + delta);
    }
    key->SetNS(value);
    frameOut = key->GetEW();
}

void CSpline::SetConstantKeyFrame(short number, bool constant)
{
    if (CFunctionPoint* const key = GetFunctionPoint(number))
        key->SetConstantKeyFrame(constant);
}

int CSpline::DuplicatePoint(int from, int to, bool makeSource)
{
    int const result = CFunctionBase::DuplicatePoint(from, to, makeSource);
    short const source = GetKeyPointNumber(from);
    short const target = GetKeyPointNumber(to);
    if (source >= 0 && target >= 0) {
        CFunctionPoint& sourceKey = KeyAt(static_cast<std::size_t>(source));
        CFunctionPoint& targetKey = KeyAt(static_cast<std::size_t>(target));
        // The handles keep their offsets from the key: a source at (10, 5) with a handle at (13,
        // 7) gives a target at (20, 5) a handle at (23, 7). A source key without handles puts the
        // target's on the target itself.
        double const dFrame = targetKey.GetEW() - sourceKey.GetEW();
        double const dValue = targetKey.GetNS() - sourceKey.GetNS();
        C2DPoint const left = LeftOf(sourceKey);
        C2DPoint const right = RightOf(sourceKey);
        SetHandle(targetKey.GetLeftControlPoint(), left.GetEW() + dFrame, left.GetNS() + dValue);
        SetHandle(targetKey.GetRightControlPoint(), right.GetEW() + dFrame, right.GetNS() + dValue);
        Resequence();
    }
    return result;
}

CUIControlPoint* CSpline::GetControlPoint(short id)
{
    for (auto& point : m_points) {
        for (CUIControlPoint* handle : {point->GetLeftControlPoint(), point->GetRightControlPoint()}) {
            if (handle && handle->GetControlPointID() == id)
                return handle;
        }
    }
    return nullptr;
}

short CSpline::GetControlPointID(double frame, double value)
{
    for (auto& point : m_points) {
        for (CUIControlPoint* handle : {point->GetLeftControlPoint(), point->GetRightControlPoint()}) {
            // The left handle is tested first, so it wins where both handles of a key lie
            // together.
            if (handle && std::fabs(handle->GetEW() - frame) < kPickDistance &&
                std::fabs(handle->GetNS() - value) < kPickDistance)
                return handle->GetControlPointID();
        }
    }
    return 0;
}

C2DPoint CSpline::MoveControlPoint(short id, enPointMode mode, double frame, double value)
{
    std::size_t index = 0;
    bool found = false;
    for (; index < m_points.size() && !found; ++index) {
        for (CUIControlPoint* handle :
             {m_points[index]->GetLeftControlPoint(), m_points[index]->GetRightControlPoint()})
            found = found || (handle && handle->GetControlPointID() == id);
    }
    if (!found)
        return C2DPoint(-1.0, -1.0);
    // The loop advances once more after the match before its condition ends it, so the index is
    // one too far.
    --index;
    CFunctionPoint* const key = m_points[index].get();
    CFunctionPoint* const previous = index > 0 ? m_points[index - 1].get() : nullptr;
    CFunctionPoint* const next = index + 1 < m_points.size() ? m_points[index + 1].get() : nullptr;
    // G1 and C1 tie the two handles of a key together, which is applied only between two
    // neighbours; an end key falls back to the G0 rule.
    bool const interior = previous && next;

    double x = frame;
    double y = value;
    switch (mode) {
    case ePointModeG1:
        if (interior)
            MoveControlPointValidateG1(id, x, y, previous, key, next);
        else
            MoveControlPointValidateG0(id, x, y, previous, key, next);
        break;
    case ePointModeG0:
        MoveControlPointValidateG0(id, x, y, previous, key, next);
        break;
    case ePointModeC1:
        if (interior)
            MoveControlPointValidateC1(id, x, y, previous, key, next);
        else
            MoveControlPointValidateG0(id, x, y, previous, key, next);
        break;
    default:
        // An unknown mode moves nothing: an inner key gets the requested position back, an end key
        // the same (-1, -1) as an id that was not found.
        return interior ? C2DPoint(x, y) : C2DPoint(-1.0, -1.0);
    }
    return C2DPoint(x, y);
}

C2DPoint CSpline::GetControlPointForG1(double x, double y, double oppositeX, double oppositeY, double keyX, double keyY)
{
    double const a = x - keyX;
    double const b = y - keyY;
    double const h = std::sqrt(a * a + b * b);
    // A handle lying on its key gives no direction to line up with, so the opposite one stays
    // where it is.
    if (h == 0.0)
        return C2DPoint(oppositeX, oppositeY);
    double const l = std::hypot(oppositeX - keyX, oppositeY - keyY);
    // Turns the opposite handle to point directly away while keeping its own length. With the key
    // at (10, 10), the handle at (13, 14) and an opposite one 10 long, the result is (10 - 3 * 10
    // / 5, 10 - 4 * 10 / 5) = (4, 2).
    return C2DPoint(keyX - a * l / h, keyY - b * l / h);
}

C2DPoint CSpline::GetControlPointForC1(double x, double y, double keyX, double keyY)
{
    return C2DPoint(2.0 * keyX - x, 2.0 * keyY - y);
}

bool CSpline::MoveControlPointValidateG0(short id, double& frame, double& value, CFunctionPoint* previous,
                                         CFunctionPoint* key, CFunctionPoint* next)
{
    bool const right = (id % 2) != 0;
    FrameRange const range = right ? RightRange(*key, next) : LeftRange(*key, previous);
    // Only the frame is limited and the value stays as asked, so a handle dragged too far changes
    // its slope rather than sliding along its line.
    frame = ClampFrame(frame, range.low, range.high);
    C2DPoint const keyPoint(*key);
    FloatOffset const offset(C2DPoint(frame, value), keyPoint);
    // The value takes on the rounding of the single-precision offset, while frame keeps its
    // clamped value. Both are references, so the caller learns the position actually used.
    value = offset.Scaled(keyPoint, offset.PreciseLength()).GetNS();
    SetHandle(right ? key->GetRightControlPoint() : key->GetLeftControlPoint(), frame, value);
    return true;
}

bool CSpline::MoveControlPointValidateG1(short id, double& frame, double& value, CFunctionPoint* previous,
                                         CFunctionPoint* key, CFunctionPoint* next)
{
    bool const right = (id % 2) != 0;
    // Runs first because it corrects frame and value in place; the opposite handle must line up
    // with the corrected position, not with the requested one.
    MoveControlPointValidateG0(id, frame, value, previous, key, next);
    CUIControlPoint* const opposite = right ? key->GetLeftControlPoint() : key->GetRightControlPoint();
    if (!opposite)
        return true;
    FrameRange const range = right ? LeftRange(*key, previous) : RightRange(*key, next);
    C2DPoint const keyPoint(*key);
    // The opposite handle keeps its length unless that would take it out of its own range. Then it
    // is shortened along the line, so the common direction survives.
    C2DPoint const aligned = SlideIntoRange(
        GetControlPointForG1(frame, value, opposite->GetEW(), opposite->GetNS(), key->GetEW(), key->GetNS()), keyPoint,
        range);
    opposite->SetPoint(aligned.GetEW(), aligned.GetNS());
    return true;
}

bool CSpline::MoveControlPointValidateC1(short id, double& frame, double& value, CFunctionPoint* previous,
                                         CFunctionPoint* key, CFunctionPoint* next)
{
    bool const right = (id % 2) != 0;
    FrameRange const range = right ? RightRange(*key, next) : LeftRange(*key, previous);
    FrameRange const oppositeRange = right ? LeftRange(*key, previous) : RightRange(*key, next);
    frame = ClampFrame(frame, range.low, range.high);
    C2DPoint const keyPoint(*key);
    C2DPoint const mirror =
        SlideIntoRange(GetControlPointForC1(frame, value, key->GetEW(), key->GetNS()), keyPoint, oppositeRange);
    FloatOffset const moved(C2DPoint(frame, value), keyPoint);
    FloatOffset const opposed(mirror, keyPoint);
    // Both handles get the shorter length, so they stay symmetrical and neither leaves its range.
    // For a key at (10, 0) dragged to (16, 0), with the previous key's handle at frame 8, the
    // mirror slides from 4 to 8; lengths 6 and 2 give handles at 12 and 8.
    double const length = std::min(moved.Magnitude(), opposed.Magnitude());
    C2DPoint handle = keyPoint;
    C2DPoint oppositeHandle = keyPoint;
    // If either handle has no length, both end up on the key.
    if (length > 0.0) {
        handle = moved.Scaled(keyPoint, length);
        oppositeHandle = opposed.Scaled(keyPoint, length);
    }
    frame = handle.GetEW();
    value = handle.GetNS();
    SetHandle(right ? key->GetRightControlPoint() : key->GetLeftControlPoint(), frame, value);
    CUIControlPoint* const opposite = right ? key->GetLeftControlPoint() : key->GetRightControlPoint();
    SetHandle(opposite, oppositeHandle.GetEW(), oppositeHandle.GetNS());
    return true;
}

void CSpline::ReshapeSegment(short preset, std::size_t index)
{
    CFunctionPoint& key = KeyAt(index);
    CFunctionPoint& next = KeyAt(index + 1);
    double const x0 = key.GetEW();
    double const y0 = key.GetNS();
    double const x1 = next.GetEW();
    double const y1 = next.GetNS();
    double const dx = x1 - x0;
    double const dy = y1 - y0;
    C2DPoint right;
    C2DPoint left;
    switch (preset) {
    case 0:
        // Handles on the chord at its thirds make a straight line at even speed: from (0, 0) to
        // (30, 9) they are (10, 3) and (20, 6).
        right.SetPoint(x0 + dx / 3.0, y0 + dy / 3.0);
        left.SetPoint(x1 - dx / 3.0, y1 - dy / 3.0);
        break;
    case 1:
        // Level handles let the curve leave and arrive flat; the next preset reaches twice as far
        // and bends more sharply in the middle.
        right.SetPoint(x0 + dx * 0.25, y0);
        left.SetPoint(x1 - dx * 0.25, y1);
        break;
    case 2:
        right.SetPoint(x0 + dx * 0.5, y0);
        left.SetPoint(x1 - dx * 0.5, y1);
        break;
    case 3:
        // Nearly all of the change happens at the start of the segment, and the curve then levels
        // out at the second value. The next preset is the reverse, staying near the first value
        // until close to the end.
        right.SetPoint(x0, y1);
        left.SetPoint(0.9 * x0 + 0.1 * x1, y1);
        break;
    case 4:
        right.SetPoint(0.1 * x0 + 0.9 * x1, y0);
        left.SetPoint(x1, y0);
        break;
    case 5:
        // Upright handles make the curve leave and arrive steeply and flatten in between; the next
        // preset doubles their reach.
        right.SetPoint(x0, y0 + dy * 0.25);
        left.SetPoint(x1, y1 - dy * 0.25);
        break;
    case 6:
        right.SetPoint(x0, y0 + dy * 0.5);
        left.SetPoint(x1, y1 - dy * 0.5);
        break;
    default:
        // An unknown preset returns before the handles are written, so the segment keeps its
        // shape.
        return;
    }
    SetHandle(key.GetRightControlPoint(), right.GetEW(), right.GetNS());
    SetHandle(next.GetLeftControlPoint(), left.GetEW(), left.GetNS());
}

void CSpline::Reshape(short preset)
{
    // The first key's left handle and the last key's right one belong to no segment and are not
    // touched. Writing the bound as k + 1 keeps an empty list from wrapping around.
    for (std::size_t k = 0; k + 1 < m_points.size(); ++k)
        ReshapeSegment(preset, k);
}

void CSpline::ReshapeOneSegment(short preset, short keyNumber)
{
    if (keyNumber < 0 || KeyCount() < 2 || keyNumber >= KeyCount())
        return;
    auto const index = static_cast<std::size_t>(keyNumber);
    // The last key opens no segment, so the one before it is reshaped: with three keys, key 2
    // reshapes the segment from key 1. The check for two keys keeps index - 1 valid.
    ReshapeSegment(preset, index + 1 < m_points.size() ? index : index - 1);
}

void CSpline::ReshapeConstant(double value)
{
    for (std::size_t i = 0; i < m_points.size(); ++i) {
        CFunctionPoint& key = *m_points[i];
        key.SetNS(value);
        // The outer handles of the end keys are skipped, and handle frames stay as they are, since
        // a level line needs equal values only.
        if (i > 0)
            SetHandleValue(key.GetLeftControlPoint(), value);
        if (i + 1 < m_points.size())
            SetHandleValue(key.GetRightControlPoint(), value);
    }
}

void CSpline::ReshapeConstantOneSegment(short keyNumber, double value)
{
    // Unlike ReshapeOneSegment, this does nothing for the last key.
    if (keyNumber < 0 || keyNumber + 1 >= KeyCount())
        return;
    CFunctionPoint& key = KeyAt(static_cast<std::size_t>(keyNumber));
    CFunctionPoint& next = KeyAt(static_cast<std::size_t>(keyNumber) + 1);
    // Both keys move, so the adjoining segments change too, while their own handles keep their
    // values.
    key.SetNS(value);
    next.SetNS(value);
    SetHandleValue(key.GetRightControlPoint(), value);
    SetHandleValue(next.GetLeftControlPoint(), value);
}

void CSpline::MakeCopyFromValues(std::vector<double>& values, int firstFrame, int count, bool linearHandles)
{
    m_points.clear();
    count = std::min(count, static_cast<int>(values.size()));
    if (count <= 0)
        return;
    m_points.reserve(static_cast<std::size_t>(count));
    // Whole-number division again: 10 values give 9 / 3 = 3 frames of reach.
    int const h = linearHandles ? 0 : (count - 1) / 3;
    for (int i = 0; i < count; ++i) {
        auto key = std::make_unique<CSplinePoint>();
        double const frame = firstFrame + i;
        double const value = values[static_cast<std::size_t>(i)];
        key->SetPoint(frame, value);
        key->SetPointMode(ePointModeG0);
        // Interior keys get their handles from a later reshape.
        if (i == 0) {
            key->GetLeftControlPoint()->SetPoint(frame, value);
            key->GetRightControlPoint()->SetPoint(frame + h, value);
        }
        // A single value is both first and last; it keeps the handles set above, which lie on the
        // key because h is then 0.
        if (i == count - 1 && i > 0) {
            key->GetLeftControlPoint()->SetPoint(frame - h, value);
            key->GetRightControlPoint()->SetPoint(frame, value);
        }
        m_points.push_back(std::move(key));
    }
    Resequence();
}

void CSpline::Convert(const CFunctionBase& source)
{
    if (&source == this)
        return;
    m_points.clear();
    const PointList& keys = source.GetConstPointList();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto key = std::make_unique<CSplinePoint>();
        key->Convert(*keys[i]);
        // Numbers are reset to the index because the source's own may differ, and the ids given
        // below rest on the same index.
        key->SetPointNumber(static_cast<short>(i));
        m_points.push_back(std::move(key));
    }
    if (m_points.empty())
        return;
    m_points.front()->GetLeftControlPoint()->SetPoint(0.0, 0.0);
    m_points.front()->SetLeftControlPointID(0);
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        CFunctionPoint& previous = *m_points[i - 1];
        CFunctionPoint& key = *m_points[i];
        double const h = (key.GetEW() - previous.GetEW()) / 3.0;
        // Slopes per frame, estimated half a frame inside the segment.
        double const dRight = source.ValueAt(previous.GetEW() + 0.5) - previous.GetNS();
        double const dLeft = key.GetNS() - source.ValueAt(key.GetEW() - 0.5);
        // dRight is the change over half a frame, hence the factor 2. For a line from (0, 0) to
        // (30, 60), h is 10 and dRight is 1, so the handle lands at (10, 20), on the line; the
        // left one likewise lands at (20, 40).
        previous.GetRightControlPoint()->SetPoint(previous.GetEW() + h, previous.GetNS() + 2.0 * dRight * h);
        // The right handle of key i - 1 gets 2 * (i - 1) + 1, so the first pair of keys gets ids 1
        // and 2 for its inner handles.
        previous.SetRightControlPointID(static_cast<short>(2 * i - 1));
        key.GetLeftControlPoint()->SetPoint(key.GetEW() - h, key.GetNS() - 2.0 * dLeft * h);
        key.SetLeftControlPointID(static_cast<short>(2 * i));
    }
    m_points.back()->GetRightControlPoint()->SetPoint(0.0, 0.0);
    m_points.back()->SetRightControlPointID(static_cast<short>(2 * (m_points.size() - 1) + 1));
}
