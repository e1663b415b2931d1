/*
 * Resolves one end of a stroke into data held by the stroke itself: ring links, side colours and
 * marks live there, so every copy of a handle reads and changes the same state. Only right turns
 * are stored; the left turn and the joint degree come from following them around the ring. Turning
 * right from a null access is allowed, while positions, tangents, colours and marks need a stroke.
 * The comparators fall back on creation serials, never on addresses, so equal input sorts alike in
 * every run.
 */
#include "graphics/drawing/GR_StrokeAccess.h"

#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_BezierPath2d.h"

GR_StrokeAccess GR_StrokeAccess::GetRightTurn() const
{
    return m_stroke ? m_stroke->GetRightTurn(m_extremity) : GR_StrokeAccess();
}

void GR_StrokeAccess::SetRightTurn(const GR_StrokeAccess& next) const
{
    if (m_stroke)
        m_stroke->SetRightTurn(m_extremity, next);
}

GR_StrokeAccess GR_StrokeAccess::GetLeftTurn() const
{
    // Costs one step per end in the ring. A free end is its own right turn, so it is returned at
    // once as its own left turn. The walk stops only at this end or at a null link, so the ring
    // must lead back here.
    GR_StrokeAccess current = *this;
    for (;;) {
        const GR_StrokeAccess next = current.GetRightTurn();
        if (next.IsNull())
            return GR_StrokeAccess();
        if (next == *this)
            return current;
        current = next;
    }
}

int GR_StrokeAccess::GetJointDegree() const
{
    if (GetRightTurn().IsNull())
        return 0;
    // Counts this end first, then the others: in a ring A, B, C the walk from A passes B and C and
    // stops at A with 3.
    int degree = 1;
    for (GR_StrokeAccess a = GetRightTurn(); a != *this && !a.IsNull(); a = a.GetRightTurn())
        ++degree;
    return degree;
}

GR_Point2d GR_StrokeAccess::GetJointPosition() const
{
    const GR_BezierPath2d& path = m_stroke->GetPath();
    // A path without boundaries has no end point, and the count minus one would not be a valid
    // index.
    if (path.GetNumBoundaries() == 0)
        return GR_Point2d();
    return m_extremity == FirstEnd ? path.GetBoundaryPoint(0) : path.GetBoundaryPoint(path.GetNumBoundaries() - 1);
}

GR_Vector2d GR_StrokeAccess::GetTangent() const
{
    return m_stroke->GetTangent(m_extremity);
}

UT_SharedPtr<GR_Color>& GR_StrokeAccess::GetInsideColor() const
{
    return m_stroke->GetColor(m_extremity == FirstEnd ? GR_VectorStroke::Side0 : GR_VectorStroke::Side1);
}

UT_SharedPtr<GR_Color>& GR_StrokeAccess::GetOutsideColor() const
{
    return m_stroke->GetColor(m_extremity == FirstEnd ? GR_VectorStroke::Side1 : GR_VectorStroke::Side0);
}

void GR_StrokeAccess::SetInsideColor(const UT_SharedPtr<GR_Color>& color) const
{
    GetInsideColor() = color;
}

void GR_StrokeAccess::SetOutsideColor(const UT_SharedPtr<GR_Color>& color) const
{
    GetOutsideColor() = color;
}

namespace {

uint16_t MarkBit(GR_StrokeAccess::StrokeExtremity extremity)
{
    return extremity == GR_StrokeAccess::FirstEnd ? GR_VectorStroke::FirstEndMark : GR_VectorStroke::LastEndMark;
}

uint64_t SerialOf(const GR_VectorStroke* stroke)
{
    return stroke ? stroke->GetSerial() : 0;
}

} // namespace

bool GR_StrokeAccess::IsMarked() const
{
    return m_stroke->HasFlag(MarkBit(m_extremity));
}

void GR_StrokeAccess::Mark() const
{
    m_stroke->SetFlag(MarkBit(m_extremity));
}

void GR_StrokeAccess::Unmark() const
{
    m_stroke->ClearFlag(MarkBit(m_extremity));
}

bool GR_StrokeAccess::StrokeAccessLessAngle::operator()(const GR_StrokeAccess& a, const GR_StrokeAccess& b) const
{
    const GR_Vector2d ta = a.GetTangent();
    const GR_Vector2d tb = b.GetTangent();
    // A zero cross product alone also fits opposite directions, which the dot product separates:
    // (1,0) and (-2,0) give cross 0 and dot -2 and are ordered by angle, while (1,0) and (3,0)
    // give dot 3 and go on to the tie-break.
    if (Cross(ta, tb) != 0.0 || Dot(ta, tb) < 0.0)
        return GR_Vector2d::VectorLessSignedAngle()(ta, tb);
    // Same direction: the ends are told apart by a fixed order that does not depend on where strokes live.
    if (a.m_extremity != b.m_extremity)
        return a.m_extremity == FirstEnd;
    // With serials 5 and 9, two first ends sort 5 before 9, and two last ends 9 before 5.
    if (a.m_extremity == FirstEnd)
        return SerialOf(a.m_stroke) < SerialOf(b.m_stroke);
    return SerialOf(a.m_stroke) > SerialOf(b.m_stroke);
}

bool GR_StrokeAccess::StrokeAccessLessColinearAngle::operator()(const GR_StrokeAccess& a,
                                                                const GR_StrokeAccess& b) const
{
    const GR_Vector2d ta = a.GetTangent();
    const GR_Vector2d tb = b.GetTangent();
    if (Cross(ta, tb) != 0.0 || Dot(ta, tb) < 0.0)
        return false;
    return StrokeAccessLessAngle()(a, b);
}

bool GR_StrokeAccess::JointLessXY::operator()(const GR_StrokeAccess& a, const GR_StrokeAccess& b) const
{
    const GR_Point2d pa = a.GetJointPosition();
    const GR_Point2d pb = b.GetJointPosition();
    return GR_Point2d::PointLessXY()(pa, pb);
}

bool GR_StrokeAccess::StrokeAccessLess::operator()(const GR_StrokeAccess& a, const GR_StrokeAccess& b) const
{
    const uint64_t serialA = SerialOf(a.m_stroke);
    const uint64_t serialB = SerialOf(b.m_stroke);
    if (serialA != serialB)
        return serialA < serialB;
    return a.m_extremity < b.m_extremity;
}
