/*
 * Keeps a velocity function rising from 0 to 100 while its keys and handles are edited. Moves of
 * keys are checked before they happen: ValidateKeyPointMove corrects the proposed value and
 * already adjusts the handles for the move to come. Moves of handles are clamped first, passed to
 * the held function, and then followed by the same check on the handle's key. New keys are added
 * by the held function first, and the handles around them are clamped afterwards.
 */
#include "document/motion/CVelocityFunctionAdapter.h"

#include "document/motion/MotionLimits.h"

#include <algorithm>
#include <cmath>

namespace {

// An interior key keeps clear of the ends, so that the path neither starts nor arrives before its end keys.
constexpr double kInteriorMargin = 0.01;

// Halves go up, towards positive infinity: 12.5 gives 13 and -2.5 gives -2.
int RoundHalfUp(double frame)
{
    return static_cast<int>(std::floor(frame + 0.5));
}

} // namespace

CVelocityFunctionAdapter::CVelocityFunctionAdapter()
{
    CVelocityFunctionAdapter::SetClippingValues();
}

CVelocityFunctionAdapter::CVelocityFunctionAdapter(CFunctionBox* velocity) : CFunctionAdapter(velocity)
{
    CVelocityFunctionAdapter::SetClippingValues();
}

void CVelocityFunctionAdapter::SetClippingValues()
{
    SetBounds(MotionLimits::kVelocityStart, MotionLimits::kVelocityEnd);
}

void CVelocityFunctionAdapter::ValidateKeyPointMove(short number, double& value)
{
    CFunctionBase* const held = Held();
    if (!held || held->GetPointList().empty())
        return;
    // The end keys are pinned whatever value is proposed. The last key is recognised by its point
    // number, so the numbering has to be up to date here.
    if (number == 0) {
        value = MotionLimits::kVelocityStart;
        return;
    }
    if (number == held->GetPointList().back()->GetPointNumber()) {
        value = MotionLimits::kVelocityEnd;
        return;
    }
    if (value < MotionLimits::kVelocityStart + kInteriorMargin)
        value = MotionLimits::kVelocityStart + kInteriorMargin;
    else if (value > MotionLimits::kVelocityEnd - kInteriorMargin)
        value = MotionLimits::kVelocityEnd - kInteriorMargin;

    CFunctionPoint* const key = held->GetKeyPoint(number);
    CFunctionPoint* const next = held->GetKeyPoint(static_cast<short>(number + 1));
    CFunctionPoint* const previous = held->GetKeyPoint(static_cast<short>(number - 1));
    // The neighbours narrow the range after the margin has been applied: with a next key at 60, a
    // proposed 75 becomes 60. A left handle of the next key that lies below the new value is
    // raised to it, or the segment would dip under its starting key.
    if (next) {
        value = std::min(value, next->GetNS());
        if (CUIControlPoint* const left = next->GetLeftControlPoint(); left && left->GetNS() < value)
            left->SetNS(value);
    }
    // The mirror case: the value cannot fall below the previous key, whose right handle is lowered
    // if it lies above the new value.
    if (previous) {
        value = std::max(value, previous->GetNS());
        if (CUIControlPoint* const right = previous->GetRightControlPoint(); right && right->GetNS() > value)
            right->SetNS(value);
    }
    if (!key)
        return;
    // The key's handles move with it by this much in the move that follows.
    double const shift = value - key->GetNS();
    // The limit is set against where the handle will end up, not where it is. With the previous
    // key at 30, this key going from 50 to 42 and its left handle at 35, the shift of -8 would
    // take the handle to 27; it is set to 38 so that it lands on 30.
    if (CUIControlPoint* const left = key->GetLeftControlPoint(); left && previous) {
        if (left->GetNS() + shift < previous->GetNS())
            left->SetNS(previous->GetNS() - shift);
    }
    if (CUIControlPoint* const right = key->GetRightControlPoint(); right && next) {
        if (right->GetNS() + shift > next->GetNS())
            right->SetNS(next->GetNS() - shift);
    }
}

C2DPoint CVelocityFunctionAdapter::MoveControlPoint(short id, enPointMode mode, double frame, double value)
{
    CFunctionBase* const held = Held();
    if (!held)
        return C2DPoint(-1.0, -1.0);
    PointList& keys = held->GetPointList();
    std::size_t index = 0;
    bool right = false;
    for (; index < keys.size(); ++index) {
        const CUIControlPoint* const leftHandle = keys[index]->GetLeftControlPoint();
        const CUIControlPoint* const rightHandle = keys[index]->GetRightControlPoint();
        if (leftHandle && leftHandle->GetControlPointID() == id)
            break;
        if (rightHandle && rightHandle->GetControlPointID() == id) {
            right = true;
            break;
        }
    }
    // An id that no handle carries goes to the held function with its value unclamped.
    if (index == keys.size())
        return held->MoveControlPoint(id, mode, frame, value);

    CFunctionPoint& key = *keys[index];
    // A right handle stays between its key's value and the next key's, a left handle between the previous key's
    // value and its key's. An end key's outer handle has only its key to bound it.
    if (right) {
        if (index + 1 < keys.size())
            value = std::min(value, keys[index + 1]->GetNS());
        value = std::max(value, key.GetNS());
    } else {
        if (index > 0)
            value = std::max(value, keys[index - 1]->GetNS());
        value = std::min(value, key.GetNS());
    }
    C2DPoint const moved = held->MoveControlPoint(id, mode, frame, value);
    // The check is called for its effect on the handles around the key. It works on a copy of the
    // key's present value, and the corrected copy is dropped, so the key itself does not move
    // here.
    double keyValue = key.GetNS();
    ValidateKeyPointMove(key.GetPointNumber(), keyValue);
    return moved;
}

void CVelocityFunctionAdapter::AddPoint(bool linearHandles, bool /*constant*/, double frame, double value,
                                        bool /*splitNeighbours*/)
{
    CFunctionBase* const held = Held();
    if (!held)
        return;
    // The caller's constant and split arguments are ignored: the key is added as not constant and
    // with its neighbours split.
    held->AddPoint(linearHandles, false, frame, value, true);

    PointList& keys = held->GetPointList();
    // Only interior keys are searched, since both neighbours are needed below; a key added at
    // either end gets no handle clamping. Frames are compared after rounding, so 12.4 finds the
    // key at 12.
    for (std::size_t i = 1; i + 1 < keys.size(); ++i) {
        CFunctionPoint& key = *keys[i];
        if (RoundHalfUp(key.GetEW()) != RoundHalfUp(frame))
            continue;
        CFunctionPoint& previous = *keys[i - 1];
        CFunctionPoint& next = *keys[i + 1];
        if (CUIControlPoint* const left = key.GetLeftControlPoint())
            left->SetNS(std::min(std::max(left->GetNS(), previous.GetNS()), key.GetNS()));
        if (CUIControlPoint* const right = key.GetRightControlPoint())
            right->SetNS(std::min(std::max(right->GetNS(), key.GetNS()), next.GetNS()));
        // The neighbours' facing handles are held to the new value as well: the next key's left
        // handle not below it, the previous key's right handle not above it.
        if (CUIControlPoint* const left = next.GetLeftControlPoint(); left && left->GetNS() < value)
            left->SetNS(value);
        if (CUIControlPoint* const right = previous.GetRightControlPoint(); right && right->GetNS() > value)
            right->SetNS(value);
        return;
    }
}
