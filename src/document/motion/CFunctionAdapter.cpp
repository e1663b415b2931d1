/*
 * Passes editing calls on to the function in the holder, which Held looks up anew for each
 * operation, so the function can be exchanged between calls. Moves take a longer path: the derived
 * class may adjust the value first, the held function then moves the key or handle, and
 * ClipKeyPoint brings the key and both its handles back within the bounds. Both bounds start at 0,
 * so a derived class has to set them before the first move, or the moved key and its handles end
 * at 0.
 */
#include "document/motion/CFunctionAdapter.h"

#include "document/motion/CFunctionBox.h"

#include <algorithm>

namespace {

// Raised to the minimum first, then lowered to the maximum.
double Clip(double value, double minimum, double maximum)
{
    // If the minimum lies above the maximum, the maximum wins: Clip(5, 10, 0) gives 0. std::clamp
    // would be undefined for such bounds.
    return std::min(std::max(value, minimum), maximum);
}

} // namespace

CFunctionBase* CFunctionAdapter::Held() const
{
    // A missing holder and an empty one both give null, so callers need a single test.
    return m_function ? m_function->Get() : nullptr;
}

void CFunctionAdapter::SetBounds(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void CFunctionAdapter::SetClippingValues() {}

void CFunctionAdapter::ValidateKeyPointMove(short /*number*/, double& /*value*/) {}

int CFunctionAdapter::GetDuration() const
{
    CFunctionBase* const held = Held();
    return held ? held->GetDuration() : 0;
}

bool CFunctionAdapter::AllowReshape() const
{
    CFunctionBase* const held = Held();
    return held && held->AllowReshape();
}

void CFunctionAdapter::Reshape(short preset)
{
    if (CFunctionBase* const held = Held())
        held->Reshape(preset);
}

void CFunctionAdapter::ReshapeOneSegment(short preset, short keyNumber)
{
    if (CFunctionBase* const held = Held())
        held->ReshapeOneSegment(preset, keyNumber);
}

void CFunctionAdapter::ReshapeConstant(double value)
{
    if (CFunctionBase* const held = Held())
        held->ReshapeConstant(value);
}

void CFunctionAdapter::ReshapeConstantOneSegment(short keyNumber, double value)
{
    if (CFunctionBase* const held = Held())
        held->ReshapeConstantOneSegment(keyNumber, value);
}

CUIControlPoint* CFunctionAdapter::GetControlPoint(short id)
{
    CFunctionBase* const held = Held();
    return held ? held->GetControlPoint(id) : nullptr;
}

CFunctionPoint* CFunctionAdapter::GetKeyPoint(short number)
{
    CFunctionBase* const held = Held();
    return held ? held->GetKeyPoint(number) : nullptr;
}

C2DPoint CFunctionAdapter::MoveControlPoint(short id, enPointMode mode, double frame, double value)
{
    CFunctionBase* const held = Held();
    // There is no handle to report a position for, so the answer is (-1, -1).
    if (!held)
        return C2DPoint(-1.0, -1.0);
    C2DPoint const moved = held->MoveControlPoint(id, mode, frame, value);
    // Handles 2n and 2n + 1 belong to key n, as CFunctionBase::Resequence numbers them: ids 6 and
    // 7 both clip key 3.
    ClipKeyPoint(static_cast<short>(id / 2));
    // Read again because clipping may have changed the handle after moved was returned; moved is
    // the answer only if the function has no handle with this id.
    const CUIControlPoint* const handle = held->GetControlPoint(id);
    return handle ? C2DPoint(*handle) : moved;
}

short CFunctionAdapter::GetControlPointID(double frame, double value)
{
    CFunctionBase* const held = Held();
    return held ? held->GetControlPointID(frame, value) : 0;
}

void CFunctionAdapter::AddPoint(bool linearHandles, bool constant, double frame, double value, bool splitNeighbours)
{
    // Added values are passed on as given; the bounds come into play when a key or handle is
    // moved.
    if (CFunctionBase* const held = Held())
        held->AddPoint(linearHandles, constant, frame, value, splitNeighbours);
}

void CFunctionAdapter::RemovePoint(short number)
{
    if (CFunctionBase* const held = Held())
        held->RemovePoint(number);
}

CFunctionPoint* CFunctionAdapter::GetFunctionPoint(short number)
{
    CFunctionBase* const held = Held();
    return held ? held->GetFunctionPoint(number) : nullptr;
}

std::unique_ptr<CFunctionBase> CFunctionAdapter::Duplicate(bool withKeys)
{
    CFunctionBase* const held = Held();
    return held ? held->Duplicate(withKeys) : nullptr;
}

void CFunctionAdapter::MakeCopy(CFunctionBase* source, bool withKeys)
{
    if (CFunctionBase* const held = Held())
        held->MakeCopy(source, withKeys);
}

double CFunctionAdapter::ValueAt(double frame) const
{
    CFunctionBase* const held = Held();
    return held ? held->ValueAt(frame) : 0.0;
}

void CFunctionAdapter::DiscretizeCurve(CDiscretizedCurve& curve, double samplesPerSegment) const
{
    if (CFunctionBase* const held = Held())
        held->DiscretizeCurve(curve, samplesPerSegment);
}

double CFunctionAdapter::CurveValue(int left, int right, double frame) const
{
    CFunctionBase* const held = Held();
    return held ? held->CurveValue(left, right, frame) : 0.0;
}

void CFunctionAdapter::AddNewCurvePoint(CDiscretizedCurve& curve, double frame, double value, bool constant) const
{
    if (CFunctionBase* const held = Held())
        held->AddNewCurvePoint(curve, frame, value, constant);
}

CFunctionBase::PointList& CFunctionAdapter::GetPointList()
{
    CFunctionBase* const held = Held();
    // A reference has to refer to something, so without a function the caller gets the adapter's
    // own list. Keys put into it would not reach a function held later.
    return held ? held->GetPointList() : m_points;
}

short CFunctionAdapter::GetKeyPointNumber(double frame) const
{
    CFunctionBase* const held = Held();
    return held ? held->GetKeyPointNumber(frame) : static_cast<short>(-1);
}

int CFunctionAdapter::DuplicatePoint(int from, int to, bool makeSource)
{
    CFunctionBase* const held = Held();
    return held ? held->DuplicatePoint(from, to, makeSource) : -1;
}

void CFunctionAdapter::MovePoint(short number, double& value, double& frameOut)
{
    CFunctionBase* const held = Held();
    if (!held)
        return;
    // The value is passed by reference, so the adjustment also reaches the caller. The clipping
    // below changes the key but not this variable; whoever needs the final value should read it
    // from the key.
    ValidateKeyPointMove(number, value);
    held->MovePoint(number, value, frameOut);
    ClipKeyPoint(number);
}

void CFunctionAdapter::SetConstantKeyFrame(short number, bool constant)
{
    // This asks GetFunctionPoint rather than GetKeyPoint. CFunctionBase answers null there, so the
    // flag changes only for functions that override it.
    if (CFunctionPoint* const key = GetFunctionPoint(number))
        key->SetConstantKeyFrame(constant);
}

void CFunctionAdapter::ChangeDuration(short duration)
{
    if (CFunctionBase* const held = Held())
        held->ChangeDuration(duration, false, false, false);
}

void CFunctionAdapter::ClipKeyPoint(short number)
{
    CFunctionBase* const held = Held();
    CFunctionPoint* const key = held ? held->GetKeyPoint(number) : nullptr;
    if (!key)
        return;
    // Only values are clamped, not frames: with bounds 0 and 100, a handle at (12, 130) ends at
    // (12, 100), which also changes the slope at the key.
    key->SetNS(Clip(key->GetNS(), m_minimum, m_maximum));
    for (CUIControlPoint* handle : {key->GetLeftControlPoint(), key->GetRightControlPoint()}) {
        if (handle)
            handle->SetNS(Clip(handle->GetNS(), m_minimum, m_maximum));
    }
}
