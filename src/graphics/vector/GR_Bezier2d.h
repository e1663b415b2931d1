#pragma once

#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Constants.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/GR_Segment2d.h"
#include "graphics/vector/GR_Vector2d.h"

#include <cstdint>
#include <vector>

class GR_Matrix2x3;

// One Bezier curve of degree 0 to 3 in double precision, with the kind of each end, the parameter range it occupies
// in the curve it was cut from, and a lazily computed control box.
//
// Two rules shape every curve computation:
// - Size. The size of a curve is the perimeter of its control box. A curve of degree 2 or more whose size is at
//   least 32 model units is large and is subdivided further; a smaller one, or any curve of degree 0 or 1, stands
//   for its chord from the first to the last control point. (A curve whose size is not finite also stands for its
//   chord, so that garbage coordinates cannot make a subdivision endless.) A search also stops halving a curve after
//   s_maxSplitDepth halvings, or when halving no longer makes the pieces smaller: at coordinates far beyond any
//   drawing, rounding keeps pieces large for ever, and the recursion must stay bounded.
// - Grid. Every point created by subdivision is put on the 1/1024 grid (GR_Grid), so that the halves of a curve meet
//   exactly and repeated computations are reproducible.
//
// Range parameters are those of [m_tFrom, m_tTo]; a path sets [k, k + 1] on its curve k so that every result comes
// out as a path parameter. Local parameters run over [0, 1].
//
// Curves are small value objects (four points, no heap); the control box is a cache that every change of points,
// degree or end kinds marks for recomputation, so it is mutable state of an otherwise const object. A curve must not
// be searched from two threads at once.
class GR_Bezier2d
{
public:
    // The largest size of a curve that stands for its chord.
    static constexpr double s_largeSize = 32.0;
    // The most times a subdivision halves one curve. A piece at depth d spans 2^-d of the curve and its size is at
    // most 3 * 2^-d times the curve's (up to grid rounding), so any curve whose coordinates the 1/1024 grid can still
    // resolve (below 2^43) is small by depth 45; the bound only cuts the subdivision of curves where rounding has taken
    // over.
    static constexpr unsigned s_maxSplitDepth = 64;
    // The most halvings one search does in all. Without it a search on a curve far larger than any drawing could
    // visit up to 2^s_maxSplitDepth pieces. A search on curves of drawing size needs a small fraction: one on a curve
    // 100000 units wide lying on top of itself, the costliest case, halves about 150000 times.
    static constexpr unsigned s_maxSplits = 1u << 20;

    // A predicate on candidate gaps. The base accepts every record; fills derive stricter tests. A gap search asks
    // it only for a candidate that would become the new best.
    class GapTest
    {
    public:
        virtual ~GapTest() = default;
        virtual bool IsValid(GR_Segment2d::Intersection& /*candidate*/) const { return true; }
    };

    // The state of one first/last meeting search, shared by every level of its recursion. m_fromT is the
    // first-curve parameter of the record the search starts from; m_best is both the bound of the window and the
    // answer: the caller's record, written in place only with a record that sorts before (after) it.
    struct IntersectionInfo
    {
        const GR_Bezier2d* m_bezier1 = nullptr; // the whole curve along which the search runs
        const GR_Bezier2d* m_bezier2 = nullptr; // the whole other curve
        const GapTest* m_gapTest = nullptr;
        double m_gapDistance = 0.0; // 0 for intersection searches
        double m_gapDistanceSq = 0.0;
        double m_fromT = 0.0;
        GR_Segment2d::Intersection& m_best;
        // The order sides of m_best; forgotten whenever m_best changes.
        GR_Segment2d::Intersection::OrderSides m_bestSides;
    };

    // Range [0, 1], every point at the origin. The degree is at most 3 (four points); a larger one is taken as 3.
    // The small members are inline: a search makes, fills and boxes pieces by the thousand.
    GR_Bezier2d(unsigned degree, GR_Constants::Boundary startKind, GR_Constants::Boundary endKind)
        : m_degree(degree < 3u ? degree : 3u), m_startKind(startKind), m_endKind(endKind)
    {
    }
    // A curve of degree + 1 control points (degree at most 3) and range [tFrom, tTo]: how a path hands out its
    // curves, many thousand times in one search, without marking the box once per point.
    GR_Bezier2d(unsigned degree, const GR_Point2d* points, GR_Constants::Boundary startKind,
                GR_Constants::Boundary endKind, double tFrom, double tTo)
        : m_degree(degree < 3u ? degree : 3u), m_tFrom(tFrom), m_tTo(tTo), m_startKind(startKind), m_endKind(endKind)
    {
        for (unsigned i = 0; i <= m_degree; ++i)
            m_points[i] = points[i];
    }
    // Copies the control points; the unused points of a new curve are zero.
    GR_Bezier2d(const GR_Bezier2d& other)
        : m_degree(other.m_degree), m_tFrom(other.m_tFrom), m_tTo(other.m_tTo), m_startKind(other.m_startKind),
          m_endKind(other.m_endKind), m_box(other.m_box)
    {
        CopyPointsOf(other);
    }
    // Copies degree, range, kinds, box and control points; the unused points of this curve stay as they were.
    GR_Bezier2d& operator=(const GR_Bezier2d& other)
    {
        m_degree = other.m_degree;
        m_tFrom = other.m_tFrom;
        m_tTo = other.m_tTo;
        m_startKind = other.m_startKind;
        m_endKind = other.m_endKind;
        m_box = other.m_box;
        CopyPointsOf(other);
        return *this;
    }

    // Same degree, same end kinds and exactly equal control points; range and box do not count.
    bool operator==(const GR_Bezier2d& other) const;
    bool operator!=(const GR_Bezier2d& other) const { return !(*this == other); }

    unsigned GetDegree() const { return m_degree; }
    const GR_Point2d& GetPoint(unsigned index) const { return m_points[index]; }
    void SetPoint(unsigned index, const GR_Point2d& p)
    {
        m_points[index] = p;
        MarkBox();
    }
    const GR_Point2d& GetFirstPoint() const { return m_points[0]; }
    const GR_Point2d& GetLastPoint() const { return m_points[m_degree]; }
    GR_Constants::Boundary GetStartKind() const { return m_startKind; }
    GR_Constants::Boundary GetEndKind() const { return m_endKind; }
    void SetStartKind(GR_Constants::Boundary kind)
    {
        m_startKind = kind;
        MarkBox();
    }
    void SetEndKind(GR_Constants::Boundary kind)
    {
        m_endKind = kind;
        MarkBox();
    }
    double GetTFrom() const { return m_tFrom; }
    double GetTTo() const { return m_tTo; }
    void SetRange(double tFrom, double tTo)
    {
        m_tFrom = tFrom;
        m_tTo = tTo;
    }

    // The control box: the first and last points added closed or open by the end kinds, the inner points closed.
    const GR_Box2d& GetBox() const
    {
        if (m_box.IsEmpty())
            ComputeBox();
        return m_box;
    }
    // The perimeter of the control box.
    double GetSize() const;
    // Degree 2 or more and a finite size of at least s_largeSize: such a curve is subdivided rather than taken as its
    // chord.
    bool IsLarge() const;
    // The segment from the first to the last control point, with the curve's end kinds.
    GR_Segment2d GetChord() const { return GR_Segment2d(m_points[0], m_points[m_degree], m_startKind, m_endKind); }
    // Split(0.5) with the split point put on the grid in both halves: the subdivision step of every search.
    void SplitInHalf(GR_Bezier2d& left, GR_Bezier2d& right) const;
    // One subdivision step of a search that has already halved this curve `depth` times and may halve splitsLeft
    // more times: SplitInHalf (counted) when the curve is large, depth is below s_maxSplitDepth, splitsLeft is not
    // zero and both halves come out smaller than the curve. False otherwise; the curve then stands for its chord.
    bool SplitForSearch(unsigned depth, unsigned& splitsLeft, GR_Bezier2d& left, GR_Bezier2d& right) const;
    // The range parameter of a local parameter s: (1 - s) * m_tFrom + s * m_tTo.
    double MapParameter(double s) const { return (1.0 - s) * m_tFrom + s * m_tTo; }

    // A new curve with every control point mapped; range [0, 1], both ends closed.
    GR_Bezier2d operator*(const GR_Matrix2x3& m) const;
    // Maps the control points in place; degree, range and kinds stay.
    GR_Bezier2d& operator*=(const GR_Matrix2x3& m);
    // Every coordinate v becomes floor(v / step + 0.5) * step.
    void Round(double step);

    // The point at a local parameter (de Casteljau; neither mapped through the range nor clamped).
    GR_Point2d Evaluate(double t) const;
    // The record of the point at range parameter t: on the grid, with the backward and forward directions of the
    // curve there, each the chord of a small piece (zero at the curve's own ends). Requires m_tFrom != m_tTo.
    void EvaluateAndRound(double t, GR_Segment2d::PointInfo& info) const;
    // The chord of the first small piece: the direction in which the curve leaves its first point.
    GR_Vector2d GetFromTangent() const;
    // The chord of the last small piece, pointing in the direction of travel.
    GR_Vector2d GetToTangent() const;
    // The hodograph; its kinds and range are not touched.
    void GetDerivative(GR_Bezier2d& out) const;

    // Keep the part [x, 1]; the start becomes closed and the range follows.
    void TruncateTo(double x);
    // Keep the part [0, x]; the end becomes closed and the range follows.
    void TruncateFrom(double x);
    // Keep the part between min(a, b) and max(a, b).
    void Truncate(double a, double b);
    // The parts [0, x] and [x, 1]: left keeps the start kind and gets a closed end, right gets a closed start and
    // keeps the end kind.
    void Split(double x, GR_Bezier2d& left, GR_Bezier2d& right) const;
    // The curve run backwards: points reversed, kinds exchanged, range [1 - m_tTo, 1 - m_tFrom].
    void GetReverse(GR_Bezier2d& out) const;
    void Reverse();
    // Raise the degree k times; the degree stops at 3, the most four points hold.
    void IncrementDegree(unsigned k);
    // Lower the degree k times by the mean of a forward and a backward reduction; it stops at 0.
    void DecrementDegree(int k);
    // Turns a curve whose control points all lie on its chord into a degree-1 curve; false when it does not.
    bool Straighten();
    // Degree <= 1, or every inner control point exactly on the chord between its ends (no tolerance).
    bool IsSegment() const;

    // One step of a nearest-point search shared by many curves: lowers bestSq and sets bestT (a range parameter)
    // when some point of this curve is nearer to p than sqrt(bestSq). Exact up to the chords of small pieces.
    bool GetClosestPoint(const GR_Point2d& p, double& bestSq, double& bestT) const;
    // The shape class of a cubic: 0 no inflection and no loop, 1 one inflection, 2 two inflections, 3 a cusp, 4 a
    // loop. 0 for degree below 3 and for degenerate control legs.
    int GetCurveCharacteristic() const;

    // --- Intersections and gap searches -----------------------------------------------------------------------
    // Results are records whose parameters are range parameters of the curves given; this curve is the first side.
    // Collecting functions append to the caller's vector and return how many records they appended. A meeting that
    // falls exactly on a subdivision point may be reported by both halves; callers that need distinct points sort
    // and merge.

    int GetIntersections(const GR_Bezier2d& other, std::vector<GR_Segment2d::Intersection>& result) const;
    // The second side's parameter is the segment's own parameter.
    int GetIntersections(const GR_Segment2d& segment, std::vector<GR_Segment2d::Intersection>& result) const;
    // The self-crossing of a cubic with a loop.
    int GetIntersections(std::vector<GR_Segment2d::Intersection>& result) const;

    bool IsIntersecting(const GR_Bezier2d& other) const;
    bool IsIntersecting(const GR_Segment2d& segment) const;
    // The sum of the signed crossing kinds (+-1, +-2, +-4) of the segment with this curve; sets touched when an end
    // of the segment lies on the curve and lowers minT to the smallest segment parameter of a crossing. The caller
    // initialises touched and minT.
    int RecursiveCountDirectedIntersections(const GR_Segment2d& segment, bool& touched, double& minT) const;

    // What the chords of two lines give, as GR_Segment2d::GetIntersection or, at a gap search's distance, GetGap
    // returns it; the chords have the lines' own end kinds. A search between two lines offers exactly these records,
    // so a caller that has worked them out already hands them over instead of having them worked out again. The
    // search works on them in place.
    struct ChordRecords
    {
        GR_Segment2d::Intersection m_records[2];
        int m_count = 0;
    };

    // The meeting with `other` that comes first along this curve after `from` and not after `best` (the window is
    // open at from, closed at best). `best` is written only on success. `chords`, when given, are the records of the
    // chords of this line and the other line (see ChordRecords); they are not read for curves of higher degree.
    bool GetMinIntersection(const GR_Bezier2d& other, const GR_Segment2d::Intersection& from,
                            GR_Segment2d::Intersection& best, ChordRecords* chords = nullptr) const;
    // The meeting that comes last before `from` and not before `best`.
    bool GetMaxIntersection(const GR_Bezier2d& other, const GR_Segment2d::Intersection& from,
                            GR_Segment2d::Intersection& best, ChordRecords* chords = nullptr) const;
    // The first crossing or gap of at most `distance` after `from`, accepted by the test.
    bool GetMinGap(const GR_Bezier2d& other, const GR_Segment2d::Intersection& from, const double& distance,
                   const GapTest& test, GR_Segment2d::Intersection& best, ChordRecords* chords = nullptr) const;
    // The last one before `from`.
    bool GetMaxGap(const GR_Bezier2d& other, const GR_Segment2d::Intersection& from, const double& distance,
                   const GapTest& test, GR_Segment2d::Intersection& best, ChordRecords* chords = nullptr) const;

    // Whether a proof on the control polygons shows that a gap search of at most `distance` after `curve`'s start
    // finds nothing in `other`, which has that start point as one of its ends: the curves leave the point at least a
    // right angle apart, never along one line, and the pieces a search makes away from the point lie farther apart
    // than the distance. False when the proof does not hold; the search must then be run.
    static bool ProvesNoGapAfterSharedStart(const GR_Bezier2d& curve, const GR_Bezier2d& other, double distance);
    // The same proof at whichever end of `curve` the two share, where a gap search of at most `distance` either way
    // can meet `other` only at that point, and the record its subdivision would make there is known to the bit:
    // such a search is decided from that one record, without halving. False when it must run.
    static bool ProvesOnlyTheSharedPointMeets(const GR_Bezier2d& curve, const GR_Bezier2d& other, double distance);
    // Whether a proof shows that a search of at most `distance` between a line and a bowed curve finds nothing: the
    // curve lies farther than the distance beyond the line's supporting line, or before its start or past its end
    // along it. False when the search must run.
    static bool ProvesApart(const GR_Bezier2d& line, const GR_Bezier2d& curve, double distance);

    // The recursive workers of the four searches, on a piece a of info.m_bezier1 and a piece b of info.m_bezier2.
    static bool GetMinIntersection(const GR_Bezier2d& a, const GR_Bezier2d& b, IntersectionInfo& info);
    static bool GetMaxIntersection(const GR_Bezier2d& a, const GR_Bezier2d& b, IntersectionInfo& info);
    static bool GetMinGap(const GR_Bezier2d& a, const GR_Bezier2d& b, IntersectionInfo& info);
    static bool GetMaxGap(const GR_Bezier2d& a, const GR_Bezier2d& b, IntersectionInfo& info);

private:
    void MarkBox() const { m_box.Clear(); }
    void ComputeBox() const;
    // Split through curves built aside, for outputs that are this curve or each other.
    void SplitAside(double x, GR_Bezier2d& left, GR_Bezier2d& right) const;
    // What Split leaves in a half besides its points: degree, range and end kinds, and its box to be worked out.
    void SetHalf(unsigned degree, double tFrom, double tTo, GR_Constants::Boundary startKind,
                 GR_Constants::Boundary endKind)
    {
        m_degree = degree;
        m_tFrom = tFrom;
        m_tTo = tTo;
        m_startKind = startKind;
        m_endKind = endKind;
        MarkBox();
    }
    void CopyPointsOf(const GR_Bezier2d& other)
    {
        for (unsigned i = 0; i <= m_degree; ++i)
            m_points[i] = other.m_points[i];
    }

    uint32_t m_degree;
    double m_tFrom = 0.0;
    double m_tTo = 1.0;
    GR_Point2d m_points[4];
    GR_Constants::Boundary m_startKind;
    GR_Constants::Boundary m_endKind;
    mutable GR_Box2d m_box; // empty = not computed
};
