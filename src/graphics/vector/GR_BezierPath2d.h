#pragma once

#include "graphics/vector/GR_Bezier2d.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Constants.h"
#include "graphics/vector/GR_Matrix2x3.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/GR_Segment2d.h"
#include "graphics/vector/GR_SmallVector.h"
#include "graphics/vector/GR_Vector2d.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CPersistentStore;

// A chain of Bezier curves joined end to end: the geometry of every stroke,
// contour and traced edge. Control points are kept in single precision; the
// boundary points mark where one curve ends and the next begins. A path
// parameter t in [0, N] selects curve floor(t) and its local parameter
// t - floor(t); an integer t is boundary point t.
//
// Point and boundary indices are 16 bits wide, so a path in memory holds at
// most 65536 points; growing it further throws std::length_error rather than
// letting an index wrap. The stored record counts points in 16 bits as well:
// storing a path of more than s_maxPoints points throws DB_Exception.
//
// A path of at most s_inlinePoints points keeps them inside the path object
// (a line, a curve, two lines): such a path allocates nothing of its own.
class GR_BezierPath2d
{
public:
    struct Point
    {
        float x = 0.0f;
        float y = 0.0f;
    };

    // A contiguous range of curves [m_first, m_last) with the kind of its two
    // end points.
    struct Interval
    {
        uint16_t m_first = 0;
        uint16_t m_last = 0;
        GR_Constants::Boundary m_startKind = GR_Constants::Closed;
        GR_Constants::Boundary m_endKind = GR_Constants::Closed;
    };

    // State of one first/last intersection or gap search over two paths.
    struct IntersectionInfo
    {
        const GR_BezierPath2d* m_path1 = nullptr;
        const GR_BezierPath2d* m_path2 = nullptr;
        // The record the search starts from, the caller's: only its first parameter is read.
        const GR_Segment2d::Intersection* m_from = nullptr;
        // The caller's result, the best so far: written in place, and only with a record that sorts before (after)
        // it. A from record that is the result itself leaves no window, so nothing is written while it is read.
        GR_Segment2d::Intersection& m_best;
        // The order sides of m_best; forgotten whenever m_best changes.
        GR_Segment2d::Intersection::OrderSides m_bestSides;
        const GR_Bezier2d::GapTest* m_gapTest = nullptr;
        double m_gapDistance[2] = {0.0, 0.0};
        std::vector<double> m_cumulativeLength;
        bool m_samePath = false;
        // The curve search can accept one record at most, tested against m_best as given (two single lines).
        bool m_oneOffer = false;
        // Two single lines: the records of their chords, worked out before the search was set up, for the curve
        // search to offer instead of working them out again.
        GR_Bezier2d::ChordRecords* m_lineChords = nullptr;
    };

    // Strict weak order of paths for sets and maps: sizes first, then the
    // coordinates, then the curve degrees.
    struct BezierPath2dLessXY
    {
        bool operator()(const GR_BezierPath2d& a, const GR_BezierPath2d& b) const;
    };

    static constexpr unsigned s_maxPoints = 65535;
    // With six points a path is 88 bytes, which the heap serves from the same block size as 80; a seventh would make
    // every stored path a block larger.
    static constexpr unsigned s_inlinePoints = 6;

    GR_BezierPath2d() = default;
    GR_BezierPath2d(const GR_BezierPath2d&) = default;
    GR_BezierPath2d(GR_BezierPath2d&&) = default;
    GR_BezierPath2d& operator=(const GR_BezierPath2d&) = default;
    GR_BezierPath2d& operator=(GR_BezierPath2d&&) = default;
    ~GR_BezierPath2d() = default;

    bool operator==(const GR_BezierPath2d& other) const;
    bool operator!=(const GR_BezierPath2d& other) const { return !(*this == other); }

    // Points, boundaries and curves.
    bool IsEmpty() const { return m_points.empty(); }
    void Clear();
    unsigned GetNumPoints() const { return static_cast<unsigned>(m_points.size()); }
    const Point& GetStoredPoint(unsigned index) const { return m_points[index]; }
    GR_Point2d GetPoint(unsigned index) const { return GR_Point2d(m_points[index].x, m_points[index].y); }
    void SetPoint(unsigned index, const GR_Point2d& point);
    // Inline: every box, curve and search over a path reads these per point.
    unsigned GetNumBoundaries() const
    {
        if (m_uniformDegree <= 0)
            return static_cast<unsigned>(m_boundaries.size());
        if (m_points.empty())
            return 0;
        return static_cast<unsigned>((m_points.size() - 1) / static_cast<size_t>(m_uniformDegree) + 1);
    }
    unsigned GetBoundaryIndex(unsigned boundary) const
    {
        if (m_uniformDegree <= 0)
            return m_boundaries[boundary];
        return boundary * static_cast<unsigned>(m_uniformDegree);
    }
    GR_Point2d GetBoundaryPoint(unsigned boundary) const { return GetPoint(GetBoundaryIndex(boundary)); }
    bool IsBoundary(unsigned index) const;
    unsigned GetNumBezier() const
    {
        const unsigned boundaries = GetNumBoundaries();
        return boundaries == 0 ? 0 : boundaries - 1;
    }
    void GetBezier(unsigned curve, GR_Bezier2d& bezier) const;
    // Curve `curve` with range [curve, curve + 1] and the given end kinds: the curve as the range searches see it, so
    // that their results come out as path parameters. Throws as GetBezier does.
    GR_Bezier2d GetRangeBezier(unsigned curve, GR_Constants::Boundary startKind, GR_Constants::Boundary endKind) const;
    int GetUniformDegree() const { return m_uniformDegree; }
    void RecomputeIndices();
    int OptimizeMemory();

    // Building.
    void Append(const GR_Point2d& point, bool boundary);
    void Append(const GR_Segment2d& segment);
    void Append(const GR_Bezier2d& bezier);
    void Append(const GR_BezierPath2d& other);
    void AppendReverse(const GR_BezierPath2d& other);
    void AppendFrom(const GR_BezierPath2d& other, int curve);
    void AppendTo(const GR_BezierPath2d& other, int curve);

    // Editing.
    void SetBezier(unsigned curve, const GR_Bezier2d& bezier);
    void Erase(unsigned first, unsigned last);
    void Reverse();
    void GetReverse(GR_BezierPath2d& reversed) const;
    void Straighten();
    bool InsertPoint(double t);
    bool InsertPoints(std::vector<double>& parameters);

    // Evaluation.
    GR_Point2d Evaluate(double t) const;
    void EvaluateAndRound(double t, GR_Segment2d::PointInfo& info) const;
    GR_Vector2d GetFromTangent() const;

    // Splitting and truncation.
    void Split(double t, GR_BezierPath2d& first, GR_BezierPath2d& second) const;
    void TruncateFrom(double t);
    void TruncateTo(double t);
    void Truncate(double a, double b);
    // The path between two parameters, point for point what a copy truncated to them would be, made by copying only
    // the curves it takes: cutting a long path into many pieces then costs the pieces' length, not the path's for each.
    GR_BezierPath2d GetPiece(double a, double b) const;

    // Transformation.
    GR_BezierPath2d operator*(const GR_Matrix2x3& matrix) const;
    GR_BezierPath2d& operator*=(const GR_Matrix2x3& matrix);

    // Intersections.
    int GetIntersections(const GR_Segment2d& segment, std::vector<GR_Segment2d::Intersection>& result) const;
    bool IsIntersecting(const GR_Segment2d& segment) const;
    int GetIntersections(const GR_BezierPath2d& other, bool includeEnds,
                         std::vector<GR_Segment2d::Intersection>& result) const;
    // The box of a range that the search between two whole paths halves a path into, kept for the next search of the
    // same path: a path searched against many others is halved the same way each time. Only ranges closed at both
    // ends are kept (those of a search whose ends are open at a shared end point are worked out each time).
    struct HalvedBox
    {
        GR_Box2d m_box;
        bool m_known = false;
    };
    // The room the kept boxes of a path take: one for each range the halving can make.
    unsigned GetHalvedBoxCount() const { return GetNumBezier() == 0 ? 0 : 2 * GetNumBezier() - 1; }
    // As above, with the kept boxes of each path (GetHalvedBoxCount() of them; a search fills in those it works out).
    int GetIntersections(const GR_BezierPath2d& other, bool includeEnds,
                         std::vector<GR_Segment2d::Intersection>& result, HalvedBox* boxes,
                         HalvedBox* otherBoxes) const;
    int GetIntersections(const GR_BezierPath2d& other, Interval& range, Interval& otherRange,
                         std::vector<GR_Segment2d::Intersection>& result) const;
    int GetIntersections(Interval& range, std::vector<GR_Segment2d::Intersection>& result) const;

    bool GetMinIntersection(const GR_BezierPath2d& other, const GR_Segment2d::Intersection& from,
                            GR_Segment2d::Intersection& result) const;
    // As above, with the kept boxes of each path (GetHalvedBoxCount() of them, or none): a search halves the ranges of
    // a path the same way against every other path, and fills in the boxes it works out for the next.
    bool GetMinIntersection(const GR_BezierPath2d& other, const GR_Segment2d::Intersection& from,
                            GR_Segment2d::Intersection& result, HalvedBox* boxes, HalvedBox* otherBoxes) const;
    bool GetMaxIntersection(const GR_BezierPath2d& other, const GR_Segment2d::Intersection& from,
                            GR_Segment2d::Intersection& result) const;
    bool GetMinGap(const GR_BezierPath2d& other, const GR_Segment2d::Intersection& from, const double& distance,
                   const GR_Bezier2d::GapTest& test, GR_Segment2d::Intersection& result) const;
    bool GetMaxGap(const GR_BezierPath2d& other, const GR_Segment2d::Intersection& from, const double& distance,
                   const GR_Bezier2d::GapTest& test, GR_Segment2d::Intersection& result) const;

    // Containment. The fill rule is 0 for even-odd; any other value is the non-zero winding rule.
    int CountDirectedIntersections(const GR_Segment2d& segment, bool& touched, double& minT) const;
    bool IsContaining(const GR_Point2d& point, GR_Constants::FillType fill) const;
    bool IsInside(const GR_BezierPath2d& other, GR_Constants::FillType fill) const;
    bool IsOutside(const GR_BezierPath2d& other, GR_Constants::FillType fill) const;

    // Closest point, boxes and measures.
    bool GetClosestPoint(const GR_Point2d& point, double& distanceSq, double& t) const;
    GR_Box2d GetBox(Interval& range) const;
    // Closed box of every point, control points included; it holds the whole path. Inline: searches and contour walks
    // ask it of every stroke they pass.
    GR_Box2d GetControlBox() const
    {
        GR_Box2d box;
        if (m_points.empty())
            return box;
        const Point* points = m_points.data();
        box.AddClosed(GR_Point2d(points[0].x, points[0].y));
        box.AddClosedRun(points + 1, m_points.size() - 1);
        return box;
    }
    // Closed box of the points where curves meet.
    GR_Box2d GetBoundaryBox() const;
    double GetPolygonLength() const;
    double GetPolygonArea() const;
    bool IsClockwisePolygon() const { return GetPolygonArea() < 0.0; }

private:
    friend CPersistentStore& operator>>(CPersistentStore& store, GR_BezierPath2d& path);

    // The indices of the first and last control points of a curve.
    struct CurveSpan
    {
        unsigned first;
        unsigned last;
        bool IsLine() const { return last - first == 1; }
    };

    void CheckRoomFor(std::size_t addedPoints) const;
    // Inline, with the throws out of line: the searches ask for a curve of a path tens of thousands of times a click.
    // A curve of a uniform path exists when its last point does, which spares counting the boundaries by a division.
    CurveSpan GetCurveSpan(unsigned curve) const
    {
        if (m_uniformDegree > 0) {
            const std::size_t degree = static_cast<std::size_t>(m_uniformDegree);
            const std::size_t last = (static_cast<std::size_t>(curve) + 1) * degree;
            if (last >= m_points.size())
                ThrowNoSuchCurve();
            if (degree > 3)
                ThrowUnsupportedDegree();
            return CurveSpan{static_cast<unsigned>(last - degree), static_cast<unsigned>(last)};
        }
        if (static_cast<std::size_t>(curve) + 1 >= m_boundaries.size())
            ThrowNoSuchCurve();
        const unsigned first = m_boundaries[curve];
        const unsigned last = m_boundaries[curve + 1];
        // A curve holds at most four control points; a longer run can only come from misuse of Append(point, false).
        if (last <= first || last - first > 3 || last >= m_points.size())
            ThrowUnsupportedDegree();
        return CurveSpan{first, last};
    }
    [[noreturn]] static void ThrowNoSuchCurve();
    [[noreturn]] static void ThrowUnsupportedDegree();
    // The control points of a curve and its degree; throws as GetBezier does.
    unsigned GetCurvePoints(unsigned curve, GR_Point2d* points) const;
    unsigned CopyCurvePoints(CurveSpan span, GR_Point2d* points) const;
    enum class CurveEnd
    {
        First,
        Last
    };
    // The direction in which curve `curve` leaves its first point or reaches its last, as GR_Bezier2d gives it.
    GR_Vector2d GetCurveTangent(unsigned curve, CurveEnd end) const;
    static void EvaluateLineAndRound(const GR_Point2d& first, const GR_Point2d& last, double t,
                                     GR_Segment2d::PointInfo& info);
    void AddBoundary(std::size_t index);
    bool EndsOnBoundary() const;
    bool StartsOnBoundary() const;
    void RemovePointsAfterBoundary(unsigned boundary);
    void RemovePointsBeforeBoundary(unsigned boundary);

    // The box of a range, worked out when first asked for (defined with the searches).
    struct RangeBox;
    // As RangeBox, taking and keeping the box in the path's kept halved boxes where it has them.
    struct KeptRangeBox;
    int GetIntersections(const GR_BezierPath2d& other, Interval& range, Interval& otherRange, KeptRangeBox& box,
                         KeptRangeBox& otherBox, std::vector<GR_Segment2d::Intersection>& result) const;
    static bool GetMinIntersection(Interval& range, Interval& otherRange, IntersectionInfo& info);
    // With the boxes of the ranges as a RangeBox or a KeptRangeBox gives them.
    template <class Box>
    static bool GetMinIntersection(Interval& range, Interval& otherRange, IntersectionInfo& info, Box& box,
                                   Box& otherBox);
    static bool GetMaxIntersection(Interval& range, Interval& otherRange, IntersectionInfo& info);
    static bool GetMinGap(Interval& range, Interval& otherRange, IntersectionInfo& info);
    static bool GetMaxGap(Interval& range, Interval& otherRange, IntersectionInfo& info);
    static double GetIntervalDistance(const Interval& range, const Interval& otherRange, IntersectionInfo& info);

    // The degree first, next to the points' count and place: an ordered lookup among stored paths of as many points
    // compares both at each step down, and reads them from one cache line.
    int32_t m_uniformDegree = 0;
    GR_SmallVector<Point, s_inlinePoints> m_points;
    std::vector<uint16_t> m_boundaries;
};

CPersistentStore& operator<<(CPersistentStore& store, const GR_BezierPath2d& path);
CPersistentStore& operator>>(CPersistentStore& store, GR_BezierPath2d& path);
