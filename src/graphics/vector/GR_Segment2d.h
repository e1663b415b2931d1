#pragma once

#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Constants.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/GR_Vector2d.h"

// The straight piece between two points, each end open or closed, and the leaf of every curve computation: curves
// are cut until each piece can stand for its chord, and the chords meet here.
//
// Parameters run from 0 at m_start to 1 at m_end along d = m_end - m_start. For two segments S1 (this, start P1,
// direction d1) and S2 (start Q1, direction d2) every test uses the same quantities:
//   w = P1 - Q1,  D = Cross(d1, d2),  tn = Cross(d2, w),  sn = Cross(d1, w),
// with all three negated when D < 0 so that D > 0. The crossing lies at t = tn / D on S1 and s = sn / D on S2, and
// a numerator equal to D gives exactly 1. End tests compare the numerators with 0 and D, so no parameter is divided
// out before it is accepted. No test has a tolerance: parallel means D == 0, collinear tn == sn == 0.
class GR_Segment2d
{
public:
    // A point on a curve with the directions that leave it there. Directions are not normalised: on a segment they
    // are +-d, on a curve the chords of small pieces.
    struct PointInfo
    {
        GR_Point2d m_point;
        GR_Vector2d m_backward; // back along the curve; zero at its start
        GR_Vector2d m_forward;  // on towards the curve's end; zero at its end
        double m_t = 0.0;       // curve parameter of m_point
    };

    // The meeting of a first curve (the one along which a search runs) with a second curve: a crossing, or for gap
    // searches a near miss. Besides the two points it carries the directions that leave them, whose fan, sorted by
    // angle, decides the two orders of records along the first curve.
    struct Intersection
    {
        // Names of the five vectors of a record, and "none".
        enum Direction : int32_t
        {
            FirstBackward = 0,
            FirstForward = 1,
            SecondBackward = 2,
            SecondForward = 3,
            GapVector = 4,
            NoDirection = 5,
        };

        struct DirectionEntry
        {
            Direction m_direction = FirstBackward;
            bool m_alignedWithNext = false; // the next entry points exactly the same way
        };

        // The fan of a record: its non-zero directions in signed-angle order. It is not kept in the record, which
        // every hit, walk step and search copies; the order tests build what they read of it on the stack.
        struct DirectionTable
        {
            DirectionEntry m_entries[4];
            int32_t m_count = 0;
        };

        PointInfo m_first;
        PointInfo m_second;
        double m_gapSq = 0.0;    // squared distance of the two points for a gap, 0 for a crossing
        GR_Vector2d m_gapVector; // m_second.m_point - m_first.m_point for a gap, zero otherwise

        // The vector a direction names; NoDirection names the zero vector and other out-of-range values the first
        // curve's backward direction.
        GR_Vector2d GetVector(Direction direction) const;

        // The record's fan: a gap's has the gap vector in place of the second curve's directions.
        DirectionTable GetDirectionTable() const;
        // Inserts one direction of this record into `table` in angle order, before directions of the same angle.
        // Zero vectors and a full table are left out.
        void AddDirection(DirectionTable& table, Direction direction) const;
        // The direction after `direction` in the fan, cyclically; NoDirection when it is not there.
        Direction GetNextDirection(Direction direction) const;
        // The first direction counter-clockwise from `direction` that does not point the same way; NoDirection when
        // `direction` is absent or every direction points the same way.
        Direction GetNextNonAlignedDirection(Direction direction) const;

        // What the order tests read from the record they compare with: GetNextNonAlignedDirection(FirstBackward)
        // for IsLess, (FirstForward) for IsGreater, each worked out on first use. A search tests every candidate
        // against one best record; it keeps these beside the best and forgets them whenever the best changes, so
        // that the best's fan is not built again for each candidate.
        class OrderSides
        {
        public:
            void Forget()
            {
                m_less = s_unknown;
                m_greater = s_unknown;
            }
            Direction GetLessSide(const Intersection& record) const;
            Direction GetGreaterSide(const Intersection& record) const;

        private:
            static constexpr int32_t s_unknown = -1;
            mutable int32_t m_less = s_unknown;
            mutable int32_t m_greater = s_unknown;
        };

        // Orders of records along the first curve. At equal parameters the record whose second curve turns first
        // counter-clockwise from the first curve's backward (IsLess) or forward (IsGreater) direction comes first.
        // A record whose second curve stays on the other side is never less (greater): first-meeting searches see
        // crossings and meetings on the right of the direction of travel, last-meeting searches those on the left.
        bool IsLess(const Intersection& other) const;
        bool IsGreater(const Intersection& other) const;
        // The same tests with the sides of `other` kept by the caller; they must be those of `other` as it is now.
        bool IsLess(const Intersection& other, const OrderSides& otherSides) const;
        bool IsGreater(const Intersection& other, const OrderSides& otherSides) const;
        // Whether the order tests read the same from both records: the same first-curve parameter and the same values
        // of every vector the direction table is built from (a zero's sign aside, which no test of the table sees). A
        // record is neither less nor greater than one that reads the same, so the tests answer such a pair without
        // building either table: a walk meets its own joint again in every search of the wall it turns onto.
        // Inline: asked before every order test, mostly of records that differ at once.
        bool HasSameOrderKey(const Intersection& other) const
        {
            const bool gap = m_gapSq > 0.0;
            if (m_first.m_t != other.m_first.m_t || gap != (other.m_gapSq > 0.0) ||
                m_first.m_backward != other.m_first.m_backward || m_first.m_forward != other.m_first.m_forward)
                return false;
            if (gap)
                return m_gapVector == other.m_gapVector;
            return m_second.m_backward == other.m_second.m_backward && m_second.m_forward == other.m_second.m_forward;
        }
        // On which side of the first curve the second one lies.
        bool IsLessFrom() const;
        bool IsGreaterFrom() const;

        // Exchanges the roles of the two curves; applying it twice restores the record exactly.
        void Swap();
    };

    struct IntersectionLess
    {
        bool operator()(const Intersection& a, const Intersection& b) const { return a.IsLess(b); }
    };
    struct IntersectionGreater
    {
        bool operator()(const Intersection& a, const Intersection& b) const { return a.IsGreater(b); }
    };

    // The classification of a non-collinear crossing, used for point-in-region counting. m_kind is 4 for a proper
    // crossing, 2 when an end of one segment lies inside the other, 1 when two ends meet; negative when the other
    // segment crosses this one from its left to its right (y up). Summed over the crossings of a ray with a closed
    // outline this gives +-4 per crossing, so a ray through a vertex where two pieces meet counts once.
    struct IntersectionType
    {
        int32_t m_kind = 0;
        GR_Point2d m_point;
        double m_t1 = 0.0; // on this segment
        double m_t2 = 0.0; // on the other segment
        bool m_otherAtEnd = false;
        bool m_thisAtEnd = false;
    };

    // The quantities of the class comment for a first segment S1 against a second S2, normalised so that D > 0
    // (D == 0 for parallel segments). Every crossing test of segments starts from them.
    struct CrossingTerms
    {
        CrossingTerms(const GR_Segment2d& first, const GR_Segment2d& second);

        // The crossing's parameter on the first segment and on the second: numerator / D, exactly 1 for a numerator
        // equal to D.
        double GetT() const;
        double GetS() const;

        double m_D = 0.0;
        double m_tn = 0.0;
        double m_sn = 0.0;
        // D was negative: the second segment crosses from the left of the first to its right.
        bool m_flipped = false;
    };

    GR_Point2d m_start;
    GR_Point2d m_end;
    GR_Constants::Boundary m_startKind = GR_Constants::Closed;
    GR_Constants::Boundary m_endKind = GR_Constants::Closed;

    GR_Segment2d() = default;
    GR_Segment2d(const GR_Point2d& start, const GR_Point2d& end, GR_Constants::Boundary startKind,
                 GR_Constants::Boundary endKind)
        : m_start(start), m_end(end), m_startKind(startKind), m_endKind(endKind)
    {
    }

    GR_Vector2d GetDirection() const { return m_end - m_start; }

    // The box of the two ends, each as open or closed as the end is.
    GR_Box2d GetBox() const;
    // Whether the segments share a point, honouring end kinds.
    bool IsIntersecting(const GR_Segment2d& other) const;
    // 0: none; 1: one point, in a; 2: a collinear overlap, its start along this segment in a and its end in b (a
    // collinear touch in one point gives two equal records). This segment is the first curve of the records.
    int GetIntersection(const GR_Segment2d& other, Intersection& a, Intersection& b) const;
    // The crossing of non-parallel segments with its kind; false for parallel segments or no crossing. End kinds
    // count as closed when they are not 0.
    bool GetNonColinearIntersection(const GR_Segment2d& other, IntersectionType& result) const;
    // Squared distance from p to the segment; t receives the parameter of the nearest point (0 for a zero-length
    // segment).
    double GetDistanceSq(const GR_Point2d& p, double& t) const;
    // The nearest approach of the two segments when it is at most sqrt(maxGapSq): 1 or 2 records (two only for
    // parallel segments that approach along a stretch), 0 otherwise. End kinds play no part. Gap ends that lie
    // inside a segment are pushed onto the 1/1024 grid away from the other segment, so that a line drawn between
    // them really crosses both.
    int GetGap(const GR_Segment2d& other, const double& maxGapSq, Intersection& a, Intersection& b) const;
};
