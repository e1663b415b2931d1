// The duration and range edits of CFunctionBase: what pegs, cameras and effects call when their length changes or
// frames are inserted, deleted, dropped or pasted. They work on every kind through the kinds' virtual operations;
// handles are touched only where a key has them.

#include "document/motion/CFunctionBase.h"
#include "document/motion/MotionLimits.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Passed to MakeKeyPoint when a function grows: if the curve at the seam already lies within this
// distance of the held value, no key is made there and the handles stay as they are.
constexpr double kHoldTolerance = 0.01;

// Keeps the handles between two neighbouring keys within the keys' frames.
void FixAdjacentControlPoint(CFunctionPoint& a, CFunctionPoint& b)
{
    // Only the handles' frames are clamped, their values stay. The edits below call this for two
    // keys that have just become neighbours or moved closer, where a handle could otherwise reach
    // past the other key. A kind without handles returns null and is passed over.
    if (CUIControlPoint* const right = a.GetRightControlPoint()) {
        if (right->GetEW() < a.GetEW())
            right->SetEW(a.GetEW());
        if (right->GetEW() > b.GetEW())
            right->SetEW(b.GetEW());
    }
    if (CUIControlPoint* const left = b.GetLeftControlPoint()) {
        if (left->GetEW() > b.GetEW())
            left->SetEW(b.GetEW());
        if (left->GetEW() < a.GetEW())
            left->SetEW(a.GetEW());
    }
}

// Scales a key's or a handle's value about reference.
void ScalePoint(C2DPoint* point, double reference, double ratio)
{
    // With reference 100 and ratio 0.5, a value of 40 becomes (40 - 100) * 0.5 + 100 = 70. A null
    // point, from a key without that handle, is skipped.
    if (point)
        point->SetNS((point->GetNS() - reference) * ratio + reference);
}

// Raised to low first, then lowered to high, so that a range whose ends cross still gives high.
double Clamp(double value, double low, double high)
{
    return std::min(std::max(value, low), high);
}

void ClampHandleValue(CUIControlPoint* handle, double low, double high)
{
    if (handle)
        handle->SetNS(Clamp(handle->GetNS(), low, high));
}

} // namespace

// A stretch wins over scaleValues and takes no notice of atStart. The results of the two extending
// edits are dropped here, so a caller that must know whether the edit took effect has to call them
// directly or compare GetDuration.
void CFunctionBase::ChangeDuration(short duration, bool scaleValues, bool stretch, bool atStart)
{
    if (stretch)
        StretchDuration(duration);
    else if (scaleValues)
        ExtendDurationAndScale(duration, atStart);
    else
        ExtendDuration(duration, atStart);
}

void CFunctionBase::OffsetPoints(int frame, int offset)
{
    if (frame < 0 || offset == 0)
        return;
    // Because the list is sorted, the keys to delete form one run from start on. With keys at 0,
    // 5, 8 and 12, frame 4 and offset -3, key 5 would land on 2 and goes, while 8 and 12 move to 5
    // and 9. A positive offset deletes nothing. Keys before frame stay below it and moved keys
    // land at or after it, so order and uniqueness hold.
    auto const start = m_points.begin() + static_cast<std::ptrdiff_t>(LowerBound(frame));
    auto const end =
        std::find_if(start, m_points.end(), [&](const auto& point) { return point->GetEW() + offset >= frame; });
    // The keys in [start, end) would land before frame.
    auto const kept = m_points.erase(start, end);
    for (auto it = kept; it != m_points.end(); ++it)
        (*it)->Offset(offset, 0.0, 1.0);
    // Only a negative offset brings the first moved key closer to the key before it, so only then
    // can their facing handles overreach. Both keys must exist for the pair to be formed.
    if (kept != m_points.end() && kept != m_points.begin() && offset < 0)
        FixAdjacentControlPoint(**std::prev(kept), **kept);
}

// Walks the keys once, rescaling each and merging it at once with its predecessor, which already
// has its new frame, if both fall on the same frame. Fewer than two keys, or two end keys on one
// frame, give no span to scale and leave the function unchanged; this also keeps the factor's
// divisor from being 0.
void CFunctionBase::StretchDuration(short duration)
{
    if (duration <= 1 || m_points.size() < 2)
        return;
    int const first = static_cast<int>(m_points.front()->GetEW());
    int const last = static_cast<int>(m_points.back()->GetEW());
    if (last == first)
        return;
    double const factor = static_cast<double>(duration - 1) / (last - first);

    std::size_t index = 0;
    while (index < m_points.size()) {
        CFunctionPoint& key = *m_points[index];
        double const oldFrame = key.GetEW();
        // Adding 0.5 before truncating rounds to a whole frame: with keys at 0, 5 and 20 and a new
        // duration of 11, factor is 0.5 and key 5 goes to 3. Handles are placed from the rounded
        // frame, so a left handle at 3 ends at 3 - 2 * 0.5 = 2 and its distance from the key is
        // not distorted by the rounding.
        auto const newFrame = static_cast<short>(static_cast<int>((oldFrame - first) * factor + first + 0.5));
        if (CUIControlPoint* const left = key.GetLeftControlPoint())
            left->SetEW(newFrame - (oldFrame - left->GetEW()) * factor);
        if (CUIControlPoint* const right = key.GetRightControlPoint())
            right->SetEW(newFrame + (right->GetEW() - oldFrame) * factor);
        key.SetEW(newFrame);

        if (index == 0) {
            ++index;
            continue;
        }
        CFunctionPoint& previous = *m_points[index - 1];
        if (static_cast<int>(previous.GetEW() + 0.5) != static_cast<int>(key.GetEW() + 0.5)) {
            ++index;
            continue;
        }
        // Two keys on one frame: the later one goes, unless it is the last key, which must keep the end.
        std::size_t const countBefore = m_points.size();
        // Keys at 0, 10, 11 and 20 cut to duration 5 have factor 0.2, so 10 and 11 both land on 2
        // and the key from 11 goes. After a removal index is not advanced, since the next key,
        // still on its old frame, has slid into this position. Removing the predecessor of the
        // last key ends the walk, as the last key is already scaled.
        bool const keyIsLast = index + 1 == m_points.size();
        RemovePoint(keyIsLast ? previous.GetPointNumber() : key.GetPointNumber());
        if (m_points.size() == countBefore)
            ++index; // the kind refused; go on rather than meet the same pair again
        else if (keyIsLast)
            break;
    }
}

bool CFunctionBase::CutDuration(short duration, bool atStart)
{
    int const oldDuration = GetDuration();
    if (duration < 1 || duration >= oldDuration || m_points.empty())
        return false;
    int const cut = oldDuration - duration;
    // edge is the old frame that becomes the new end. Cutting 10 frames to 6 gives edge 5 at the
    // end, or edge 4 at the start, where old frames 4 to 9 then become 0 to 5.
    double const edge = atStart ? cut : duration - 1;
    if (!IsKeyPoint(edge)) {
        // Split where the cut falls, so that the frames kept show the curve they showed.
        CFunctionPoint const* const opening = GetSegmentKeyPoint(edge);
        // The new key takes over the constant flag of the key that opens its segment, so a held
        // segment is still held after the split.
        AddPoint(false, opening && opening->GetConstantKeyFrame(), edge, ValueAt(edge), true);
        // Asked again before anything is erased, because AddPoint reports no refusal itself.
        if (!IsKeyPoint(edge))
            return false;
    }
    // The key on edge passes neither comparison, so it survives as the new first or last key and
    // the list cannot become empty.
    std::erase_if(m_points, [&](const auto& point) { return atStart ? point->GetEW() < edge : point->GetEW() > edge; });
    if (atStart) {
        for (const auto& point : m_points)
            point->Offset(-cut, 0.0, 1.0);
    }
    Resequence();
    return true;
}

bool CFunctionBase::ExtendDuration(short duration, bool atStart)
{
    int const oldDuration = GetDuration();
    int const delta = duration - oldDuration;
    // A function keeps at least one frame: shrinking to nothing would delete every key but one.
    if (duration < 1)
        return false;
    // The first frame whose keys move. At the start it is 1, so the key at frame 0 stays put. At
    // the end it is the old last frame when growing and the new last frame when shrinking: from 10
    // to 15 frames only the key at 9 moves, to 14.
    int const from = atStart ? 1 : oldDuration - 1 + std::min(delta, 0);
    // An empty function has duration 0 and is turned away here in both directions, so front() and
    // back() below have a key to return. A one-frame function is refused at the start, having no
    // frame 1 to move.
    if (from < 0 || oldDuration - 1 < from)
        return false;
    if (delta < 0 && CutDuration(duration, atStart))
        return true;

    // When shrinking, this is the fallback for a cut the kind refused. From 10 to 6 frames at the
    // end, the last key moves from 9 to 5 and keys at 5 to 8 are deleted, so here the kept frames
    // may change their values.
    OffsetPoints(from, delta);
    Resequence();
    if (delta <= 0)
        return true;

    if (atStart) {
        CFunctionPoint& firstKey = *m_points.front();
        CUIControlPoint* const firstRight = firstKey.GetRightControlPoint();
        // Copied by value before MakeKeyPoint puts a key beside it and before firstRight is
        // levelled below. The copy, moved on by delta, becomes the added key's right handle, so
        // the old curve keeps its opening shape after the held frames. The handles facing the
        // added stretch take the held value to keep it flat.
        C2DPoint const handle = firstRight ? C2DPoint(*firstRight) : C2DPoint();
        int const number = MakeKeyPoint(delta, firstKey.GetNS(), true, kHoldTolerance, false);
        CFunctionPoint* const added = number >= 0 ? GetKeyPoint(static_cast<short>(number)) : nullptr;
        if (added && added->GetLeftControlPoint() && added->GetRightControlPoint() && firstRight) {
            added->GetRightControlPoint()->SetPoint(handle.GetEW() + delta, handle.GetNS());
            added->GetLeftControlPoint()->SetNS(added->GetNS());
            firstRight->SetNS(firstKey.GetNS());
        }
    } else {
        CFunctionPoint& lastKey = *m_points.back();
        CUIControlPoint* const lastLeft = lastKey.GetLeftControlPoint();
        C2DPoint const handle = lastLeft ? C2DPoint(*lastLeft) : C2DPoint();
        // duration - delta - 1 is the old last frame, where the hold begins; the last key itself
        // already sits on duration - 1. Its left handle was read after that move, hence the shift
        // back by delta for the added key.
        int const number = MakeKeyPoint(duration - delta - 1, lastKey.GetNS(), true, kHoldTolerance, false);
        CFunctionPoint* const added = number >= 0 ? GetKeyPoint(static_cast<short>(number)) : nullptr;
        if (added && added->GetLeftControlPoint() && added->GetRightControlPoint() && lastLeft) {
            added->GetLeftControlPoint()->SetPoint(handle.GetEW() - delta, handle.GetNS());
            added->GetRightControlPoint()->SetNS(added->GetNS());
            lastLeft->SetNS(lastKey.GetNS());
        }
    }
    return true;
}

bool CFunctionBase::ExtendDurationAndScale(short duration, bool atStart)
{
    int const oldDuration = GetDuration();
    if (duration == oldDuration || duration < 1)
        return false;
    int const delta = duration - oldDuration;
    int const from = atStart ? 1 : oldDuration - 1 + std::min(delta, 0);
    if (from < 0 || oldDuration - 1 < from)
        return false;

    if (delta < 0 && CutDuration(duration, atStart)) {
        // The cut leaves values such as 20 to 70, which no longer run over the whole share, so
        // they are mapped back before returning.
        RescaleToShare();
        return true;
    }

    OffsetPoints(from, delta);
    Resequence();
    if (m_points.size() < 2)
        return true;

    double ratio = static_cast<double>(oldDuration) / duration;
    // Growing at the end scales about the first key, growing at the start about the last. From 10
    // to 20 frames the ratio is 0.5: an interior value of 60 in a function from 0 to 100 becomes
    // 30 in the first case and 80 in the second. A ratio above 1 is inverted, so values are drawn
    // towards the reference and not pushed beyond it.
    bool const referenceIsFirst = atStart == (ratio > 1.0);
    if (ratio > 1.0)
        ratio = 1.0 / ratio;
    CFunctionPoint& firstKey = *m_points.front();
    CFunctionPoint& lastKey = *m_points.back();
    double const reference = referenceIsFirst ? firstKey.GetNS() : lastKey.GetNS();

    ScalePoint(referenceIsFirst ? firstKey.GetRightControlPoint() : lastKey.GetLeftControlPoint(), reference, ratio);
    // The loop leaves out both end keys, so the function still starts and ends on the values it
    // had.
    for (std::size_t i = 1; i + 1 < m_points.size(); ++i) {
        CFunctionPoint& key = *m_points[i];
        ScalePoint(&key, reference, ratio);
        ScalePoint(key.GetLeftControlPoint(), reference, ratio);
        ScalePoint(key.GetRightControlPoint(), reference, ratio);
    }
    return true;
}

void CFunctionBase::RescaleToShare()
{
    if (m_points.size() < 2)
        return;
    double const first = m_points.front()->GetNS();
    double const span = m_points.back()->GetNS() - first;
    // A flat or falling function has no share to map to and is left as it is, which also avoids a
    // division by zero. Otherwise values from 20 to 70 have span 50, and 45 becomes 25 * 100 / 50
    // = 50.
    if (span <= 0.0)
        return;
    // The peg's timing reads only the ratios of these values, so a linear map keeps it.
    auto const toShare = [&](C2DPoint* point) {
        if (point)
            point->SetNS((point->GetNS() - first) * 100.0 / span);
    };
    for (const auto& key : m_points) {
        toShare(key.get());
        toShare(key->GetLeftControlPoint());
        toShare(key->GetRightControlPoint());
    }
    // Set outright because rounding in the division may leave the last value slightly off, and
    // FixFunctionEnds compares the end values for exact equality.
    m_points.front()->SetNS(0.0);
    m_points.back()->SetNS(100.0);
}

int CFunctionBase::ClearPoints(int start, int length)
{
    if (length > 0) {
        // The range is half open: start 3 and length 4 delete the keys on frames 3 to 6. Unlike
        // RemovePoint this takes end keys too, so the returned duration can shrink, down to 0 when
        // no key is left.
        std::erase_if(m_points, [&](const auto& point) {
            return point->GetEW() >= start && point->GetEW() < static_cast<double>(start) + length;
        });
    }
    return GetDuration();
}

void CFunctionBase::InsertFunctionRange(CFunctionBase* source, int sourceStart, int length, int targetStart,
                                        bool addEndKeys, bool insert, float valueOffset, float valueScale)
{
    if (length <= 0 || !source)
        return;
    // Copied first: the source may be this function, whose keys the insertion shifts.
    PointList copies;
    // valueOffset and valueScale apply to copied keys only when they are written over the target;
    // an insertion copies their values unchanged.
    double const dValue = insert ? 0.0 : valueOffset;
    double const scale = insert ? 1.0 : valueScale;
    double const sourceEnd = static_cast<double>(sourceStart) + length;
    PointList& sourcePoints = source->GetPointList();
    for (const auto& point : sourcePoints) {
        if (point->GetEW() < sourceStart || point->GetEW() >= sourceEnd)
            continue;
        if (std::unique_ptr<CFunctionPoint> copy = point->Clone()) {
            copy->Offset(targetStart - sourceStart, dValue, scale);
            copies.push_back(std::move(copy));
        }
    }

    if (addEndKeys && !sourcePoints.empty()) {
        if (copies.empty() || copies.front()->GetEW() != targetStart) {
            // The clone only supplies a key of the right kind; its frame, value and direction are
            // then replaced by those of the source curve at the edge of the range. With length 1
            // the first and last frame coincide, and the key made here serves as both.
            if (std::unique_ptr<CFunctionPoint> copy = sourcePoints.front()->Clone()) {
                copy->SetKeyPointValue(targetStart, source->ValueAt(sourceStart),
                                       source->GetTangentAtFrame(sourceStart));
                copies.insert(copies.begin(), std::move(copy));
            }
        }
        int const lastFrame = targetStart + length - 1;
        if (!copies.empty() && copies.back()->GetEW() != lastFrame) {
            if (std::unique_ptr<CFunctionPoint> copy = sourcePoints.back()->Clone()) {
                int const sourceLast = sourceStart + length - 1;
                copy->SetKeyPointValue(lastFrame, source->ValueAt(sourceLast), source->GetTangentAtFrame(sourceLast));
                copies.push_back(std::move(copy));
            }
        }
    }

    double const targetEnd = static_cast<double>(targetStart) + length;
    // The keys in [start, end) are the ones replaced. An insertion leaves end equal to start and
    // moves the later keys on by length, so nothing is erased. Otherwise the keys inside the
    // target range go, even when there are no copies to take their place.
    std::size_t const start = LowerBound(targetStart);
    std::size_t end = start;
    if (insert) {
        for (std::size_t i = start; i < m_points.size(); ++i)
            m_points[i]->Offset(length, 0.0, 1.0);
    } else {
        while (end < m_points.size() && m_points[end]->GetEW() < targetEnd)
            ++end;
    }

    if (!copies.empty()) {
        // Done before the erase, while start and end still index the neighbours of the copied
        // range.
        if (start > 0)
            FixAdjacentControlPoint(*m_points[start - 1], *copies.front());
        if (end < m_points.size())
            FixAdjacentControlPoint(*copies.back(), *m_points[end]);
    }
    auto const at = m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(start),
                                   m_points.begin() + static_cast<std::ptrdiff_t>(end));
    m_points.insert(at, std::make_move_iterator(copies.begin()), std::make_move_iterator(copies.end()));
}

void CFunctionBase::FixFunctionEnds(int duration, bool velocity)
{
    // At least 1, so that the first and last keys get different frames even for a duration of 0 or
    // 1.
    int const lastFrame = duration > 1 ? duration - 1 : 1;
    if (m_points.empty()) {
        std::unique_ptr<CFunctionPoint> first = MakeNewPointObject();
        std::unique_ptr<CFunctionPoint> last = MakeNewPointObject();
        if (!first || !last)
            return;
        last->Offset(lastFrame, 0.0, 1.0);
        m_points.push_back(std::move(first));
        m_points.push_back(std::move(last));
    } else {
        CFunctionPoint& firstKey = *m_points.front();
        if (firstKey.GetEW() != 0.0) {
            // A copy at frame 0 holds the first value up to the original key, which stays. A
            // velocity key that already has value 0 is moved instead, since a copy would open a
            // flat stretch before it; its right handle is then collapsed onto it.
            if (!velocity || firstKey.GetNS() != 0.0) {
                if (std::unique_ptr<CFunctionPoint> copy = firstKey.Clone()) {
                    copy->Offset(-firstKey.GetEW(), 0.0, 1.0);
                    InsertPoint(std::move(copy));
                }
            } else {
                firstKey.Offset(-firstKey.GetEW(), 0.0, 1.0);
                if (CUIControlPoint* const right = firstKey.GetRightControlPoint())
                    right->SetPoint(0.0, 0.0);
            }
        }
        CFunctionPoint& lastKey = *m_points.back();
        if (lastKey.GetEW() != lastFrame) {
            // The same choice at the other end: a key already on the end value is moved to
            // lastFrame, and any other is copied there so that its value is held.
            if (velocity && lastKey.GetNS() == MotionLimits::kVelocityEnd) {
                lastKey.Offset(lastFrame - lastKey.GetEW(), 0.0, 1.0);
                if (CUIControlPoint* const left = lastKey.GetLeftControlPoint())
                    left->SetPoint(lastKey.GetEW(), MotionLimits::kVelocityEnd);
            } else if (std::unique_ptr<CFunctionPoint> copy = lastKey.Clone()) {
                copy->Offset(lastFrame - lastKey.GetEW(), 0.0, 1.0);
                // In frame order, so that an end beyond lastFrame cannot leave the list unsorted.
                InsertPoint(std::move(copy));
            }
        }
    }

    if (velocity) {
        CFunctionPoint& firstKey = *m_points.front();
        if (firstKey.GetNS() != 0.0) {
            firstKey.SetNS(0.0);
            if (CUIControlPoint* const right = firstKey.GetRightControlPoint())
                right->SetPoint(0.0, 0.0);
        }
        CFunctionPoint& lastKey = *m_points.back();
        if (lastKey.GetNS() != MotionLimits::kVelocityEnd) {
            lastKey.SetNS(MotionLimits::kVelocityEnd);
            if (CUIControlPoint* const left = lastKey.GetLeftControlPoint())
                left->SetPoint(lastKey.GetEW(), MotionLimits::kVelocityEnd);
        }
        // Runs after the end values are set, because they are the limits for the outer segments.
        // If a key is lower than its predecessor, Clamp puts both handles on the later key's
        // value.
        for (std::size_t i = 1; i < m_points.size(); ++i) {
            CFunctionPoint& previous = *m_points[i - 1];
            CFunctionPoint& key = *m_points[i];
            ClampHandleValue(key.GetLeftControlPoint(), previous.GetNS(), key.GetNS());
            ClampHandleValue(previous.GetRightControlPoint(), previous.GetNS(), key.GetNS());
        }
    }
    Resequence();
}

void CFunctionBase::FixVelocityScale()
{
    auto const outside = [](const CUIControlPoint* handle, double low, double high) {
        return handle && (handle->GetNS() < low || handle->GetNS() > high);
    };
    bool broken = false;
    for (std::size_t i = 1; i < m_points.size() && !broken; ++i) {
        CFunctionPoint& previous = *m_points[i - 1];
        CFunctionPoint& key = *m_points[i];
        // A falling value, or a handle outside the values of its two keys, is enough to reset the
        // whole function; if no segment has either, nothing is changed.
        broken = key.GetNS() < previous.GetNS() ||
                 outside(previous.GetRightControlPoint(), previous.GetNS(), key.GetNS()) ||
                 outside(key.GetLeftControlPoint(), previous.GetNS(), key.GetNS());
    }
    if (!broken)
        return;
    // A one-frame function has no share to give its keys.
    int const duration = GetDuration();
    if (duration < 2)
        return;

    double previousValue = 0.0;
    double previousDelta = 0.0;
    CUIControlPoint* previousRight = nullptr;
    for (auto& point : m_points) {
        double const oldValue = point->GetNS();
        // In a function of 11 frames the key on frame 5 gets 5 / 10 * 100 = 50. The early return
        // for durations below 2 keeps the divisor from being 0.
        double const newValue = point->GetEW() / (duration - 1) * MotionLimits::kVelocityEnd;
        double const delta = newValue - oldValue;
        point->SetNS(newValue);
        double const span = newValue - previousValue;
        double const factor = span == 0.0 ? 1.0 : (delta - previousDelta) / span;
        if (CUIControlPoint* const left = point->GetLeftControlPoint())
            left->SetNS(Clamp(newValue + (left->GetNS() - oldValue) * factor, previousValue, newValue));
        // A key's right handle is set one round late, because its upper limit, the next key's new
        // value, is known only then.
        if (previousRight)
            previousRight->SetNS(
                Clamp(previousValue + (previousRight->GetNS() - previousValue) * factor, previousValue, newValue));
        previousValue = newValue;
        previousDelta = delta;
        previousRight = point->GetRightControlPoint();
    }
}
