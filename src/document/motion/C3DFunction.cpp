/*
 * Keeps the keys of a 3D path in a list ordered by frame and edits them: inserting, removing,
 * stretching, cutting and copying ranges. Lookups by frame are binary searches, so edits must
 * leave the order intact. Keys also carry a number, and callers that use it as an index rely on it
 * being the key's place in the list; Resequence restores this after bulk edits. Edits of the path
 * set m_dirty, and GetBracketedFramePoint rebuilds the sampled cache when it finds the flag set.
 */
#include "document/motion/C3DFunction.h"

#include "document/motion/SceneKeyPreferences.h"
#include "foundation/persist/CPersistentStore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Files of this version and older hold two dropped values where the resolution now is.
constexpr int kLastVersionWithoutResolution = 31;
// How far a holding key added by ExtendDuration may lie from the path before it counts as a change.
constexpr double kHoldingKeyTolerance = 0.01;

} // namespace

C3DFunction::~C3DFunction() = default;

void C3DFunction::Load(CPersistentStore& store)
{
    // LoadPointList appends, so the old keys must go first.
    m_points.clear();
    m_cache.ClearAll();
    LoadPointList(store);
    store >> m_depthLocked;
    // Version 31 still reads two 32-bit values to move the stream past them, and m_resolution
    // keeps the value it had; version 32 reads the resolution itself.
    if (store.GetFileVersion() <= kLastVersionWithoutResolution) {
        std::int32_t dropped[2] = {0, 0};
        store >> dropped[0] >> dropped[1];
    } else {
        store >> m_resolution;
    }
    m_dirty = true;
}

void C3DFunction::Store(CPersistentStore& store) const
{
    // The order must match Load: the count, the keys, the depth lock, then the resolution.
    store << static_cast<std::uint32_t>(m_points.size());
    for (const auto& point : m_points)
        point->Store(store);
    store << m_depthLocked << m_resolution;
}

void C3DFunction::LoadPointList(CPersistentStore& store)
{
    std::uint32_t count = 0;
    store >> count;
    // The count comes from outside: it must fit in what the stream still holds before room is made for it.
    store.CheckBytesLeft(static_cast<std::uint64_t>(count) * C3DFunctionPoint::kMinStoredSize);
    m_points.reserve(m_points.size() + count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<C3DFunctionPoint> point = MakeNewPointObject();
        point->Load(store);
        m_points.push_back(std::move(point));
    }
}

int C3DFunction::GetSize() const
{
    // An estimate: it counts each key at the size of C3DFunctionPoint, without the list's own
    // pointers.
    return static_cast<int>(sizeof(C3DFunction) + m_points.size() * sizeof(C3DFunctionPoint)) + m_cache.GetSize();
}

C3DFunctionPoint* C3DFunction::GetFunctionPoint(short index) const
{
    if (index < 0 || index >= KeyCount())
        return nullptr;
    // Takes a place in the list, not a key number. Callers that pass a number depend on the two
    // being equal. The -1 of a failed lookup gives null.
    return m_points[static_cast<std::size_t>(index)].get();
}

void C3DFunction::ClearDiscretization()
{
    m_cache.ClearAll();
    m_dirty = true;
}

void C3DFunction::CopySettings(const C3DFunction& other)
{
    m_depthLocked = other.m_depthLocked;
    m_resolution = other.m_resolution;
}

// The place of the first key at or after the frame; the size of the list when all keys lie before
// it.
std::size_t C3DFunction::LowerBound(double frame) const
{
    auto const it = std::lower_bound(m_points.begin(), m_points.end(), frame,
                                     [](const auto& point, double f) { return point->GetFrame() < f; });
    return static_cast<std::size_t>(it - m_points.begin());
}

short C3DFunction::GetKeyPointNumber(double frame) const
{
    std::size_t const index = LowerBound(frame);
    // The frames must be exactly equal: a key at 5.25 is not found by asking for 5.
    if (index < m_points.size() && m_points[index]->GetFrame() == frame)
        return m_points[index]->GetPointNumber();
    return -1;
}

bool C3DFunction::IsKeyPoint(double frame) const
{
    return GetKeyPointNumber(frame) >= 0;
}

bool C3DFunction::GetFramePoint(int frame, C3DPoint& position)
{
    C3DPoint before;
    C3DPoint after;
    return GetBracketedFramePoint(frame, position, before, after);
}

bool C3DFunction::GetBracketedFramePoint(int frame, C3DPoint& position, C3DPoint& before, C3DPoint& after)
{
    if (frame < 0)
        return false;
    // The rebuild has to come before the range check, because the number of cached frames depends
    // on the current keys.
    if (m_dirty)
        DiscretizeCurve(false);
    if (frame >= m_cache.GetNumberOfFramePoints())
        return false;
    m_cache.GetFramePoint(frame, position);
    m_cache.GetFramePointBrackets(frame, before, after);
    return true;
}

// The last key locked in time at or before the frame, the one that opens the segment. Keys not
// locked in time are passed over. Null when no such key exists.
C3DFunctionPoint* C3DFunction::GetSegmentKeyPoint(int frame) const
{
    if (frame < 0)
        return nullptr;
    C3DFunctionPoint* found = nullptr;
    for (const auto& point : m_points) {
        if (!point->GetLockedInTime())
            continue;
        if (point->GetFrame() > frame)
            break;
        found = point.get();
        if (point->GetFrame() == frame)
            break;
    }
    return found;
}

// The number of the first key strictly after the frame, so a key at the frame itself does not
// count; -1 from the last key on.
short C3DFunction::GetNextPoint(double frame) const
{
    auto const it = std::upper_bound(m_points.begin(), m_points.end(), frame,
                                     [](double f, const auto& point) { return f < point->GetFrame(); });
    return it == m_points.end() ? short(-1) : (*it)->GetPointNumber();
}

short C3DFunction::GetPreviousPoint(double frame) const
{
    // One less than the next key's number, which requires consecutive numbers. The answer is -1
    // before the first key, and also from the last key on, where there is no next key.
    short const next = GetNextPoint(frame);
    return next < 0 ? short(-1) : static_cast<short>(next - 1);
}

C3DFunctionPoint* C3DFunction::FindByNumber(short number) const
{
    // Searches by number, so numbers must rise along the list just as frames do.
    auto const it = std::lower_bound(m_points.begin(), m_points.end(), number,
                                     [](const auto& point, short n) { return point->GetPointNumber() < n; });
    if (it == m_points.end() || (*it)->GetPointNumber() != number)
        return nullptr;
    return it->get();
}

void C3DFunction::SetLockedInTime(short number, double frame, bool lock)
{
    if (C3DFunctionPoint* const key = FindByNumber(number)) {
        key->SetLockInTime(lock);
        // A key locked in time stands on a whole frame: 7.8 becomes 7. Nothing sorts the list
        // again, so the frame has to stay between those of the neighbouring keys.
        if (lock)
            key->SetFrame(std::floor(frame));
    }
    m_dirty = true;
}

void C3DFunction::SetLockedInSpace(short number, double frame, bool lock)
{
    if (C3DFunctionPoint* const key = FindByNumber(number)) {
        key->SetLockInSpace(lock);
        if (lock)
            key->SetFrame(frame);
    }
    m_dirty = true;
}

void C3DFunction::RemovePoint(short number)
{
    // The first and last key bound the path and are never removed here, so a list of fewer than
    // three keys has nothing to remove.
    if (m_points.size() < 3 || number <= m_points.front()->GetPointNumber() ||
        number >= m_points.back()->GetPointNumber())
        return;
    auto const it = std::find_if(m_points.begin(), m_points.end(),
                                 [number](const auto& point) { return point->GetPointNumber() == number; });
    if (it == m_points.end())
        return;
    // The keys after the gap move down by one, which keeps the numbers consecutive without a full
    // Resequence.
    for (auto after = m_points.erase(it); after != m_points.end(); ++after)
        (*after)->SetPointNumber(static_cast<short>((*after)->GetPointNumber() - 1));
    m_dirty = true;
}

bool C3DFunction::ClearKeyPoint(double frame)
{
    short const number = GetKeyPointNumber(frame);
    if (number < 0)
        return false;
    RemovePoint(number);
    return true;
}

void C3DFunction::InsertPoint(std::unique_ptr<C3DFunctionPoint> point)
{
    std::size_t const index = LowerBound(point->GetFrame());
    // A key at exactly the same frame is replaced, so no second key appears there. Numbers are not
    // assigned here; lookups by number need a Resequence afterwards.
    if (index < m_points.size() && m_points[index]->GetFrame() == point->GetFrame())
        m_points[index] = std::move(point);
    else
        m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(index), std::move(point));
    m_dirty = true;
}

void C3DFunction::Resequence()
{
    for (std::size_t i = 0; i < m_points.size(); ++i)
        m_points[i]->SetPointNumber(static_cast<short>(i));
}

void C3DFunction::OffsetFunction(const C3DPoint& delta)
{
    for (auto& point : m_points)
        point->Offset(delta);
    m_dirty = true;
}

bool C3DFunction::DiffersFrom(const C3DPoint& position, double frame, double tolerance)
{
    C3DPoint const current = ValueAt(frame);
    // Each axis is compared on its own: one coordinate that is off by the tolerance or more is
    // enough.
    return std::fabs(current.GetX() - position.GetX()) >= tolerance ||
           std::fabs(current.GetY() - position.GetY()) >= tolerance ||
           std::fabs(current.GetZ() - position.GetZ()) >= tolerance;
}

// Finds where a new key may go: strictly between the first and last key and not on an existing
// one. The place is the first key after the frame, or the end of the list when the frame lies
// outside.
bool C3DFunction::FindInnerPlace(double frame, PointIterator& place)
{
    place = m_points.end();
    if (m_points.size() < 2 || frame <= m_points.front()->GetFrame() || frame >= m_points.back()->GetFrame())
        return false;
    place = std::upper_bound(m_points.begin(), m_points.end(), frame,
                             [](double f, const auto& point) { return f < point->GetFrame(); });
    // The step back is valid because the frame lies after the first key.
    return (*(place - 1))->GetFrame() != frame;
}

bool C3DFunction::AcceptsNewKey(double frame, const C3DPoint& position, bool checkTolerance, double tolerance)
{
    PointIterator place;
    // The place is tested first, so the path is evaluated only for frames strictly inside it.
    return FindInnerPlace(frame, place) && (!checkTolerance || DiffersFrom(position, frame, tolerance));
}

short C3DFunction::InsertNumberedKey(std::unique_ptr<C3DFunctionPoint> key)
{
    auto const place = std::upper_bound(m_points.begin(), m_points.end(), key->GetFrame(),
                                        [](double f, const auto& point) { return f < point->GetFrame(); });
    // The new key takes the number of the key it pushes back. With keys 0, 1 and 2 at frames 0, 10
    // and 20, a key at 15 becomes 2 and the old 2 becomes 3.
    short const number = place == m_points.end() ? static_cast<short>(m_points.size()) : (*place)->GetPointNumber();
    key->SetPointNumber(number);
    for (auto it = place; it != m_points.end(); ++it)
        (*it)->SetPointNumber(static_cast<short>((*it)->GetPointNumber() + 1));
    m_points.insert(place, std::move(key));
    m_dirty = true;
    return number;
}

// The factor that brings the path to a duration in frames. Keys from 0 to 10 cover 11 frames; for
// a duration of 21 the ratio is 20 / 10 = 2. False means there is nothing to rescale, and the
// ratio is then left unset.
bool C3DFunction::RescaleRatio(int duration, int& firstFrame, double& ratio) const
{
    if (m_points.empty())
        return false;
    firstFrame = static_cast<int>(m_points.front()->GetFrame());
    int const span = static_cast<int>(m_points.back()->GetFrame()) - firstFrame;
    // A function of one frame has no span to rescale.
    if (duration == span + 1 || duration < 2 || span <= 0)
        return false;
    ratio = static_cast<double>(duration - 1) / span;
    return true;
}

short C3DFunction::MakeKeyPoint(const C3DPoint& position, double frame, short& number, bool lockInTime,
                                bool checkTolerance, double tolerance)
{
    AddPoint(SceneKeyPreferences::CreateConstantKeyFrame(), position, frame, number, lockInTime, checkTolerance,
             tolerance);
    // Looking the key up by frame finds it whether it was just added or stood there before, and it
    // is then moved to the position. The answer -1 means that no key stands at the frame.
    short const key = GetKeyPointNumber(frame);
    if (key >= 0) {
        double keyFrame = 0.0;
        MovePoint(key, position, keyFrame);
    }
    return key;
}

void C3DFunction::DuplicatePoint(int sourceFrame, int targetFrame, bool keySource)
{
    // Read before any key is added or moved, so the copied position is that of the unchanged path.
    C3DPoint const position = ValueAt(sourceFrame);
    bool const constant = SceneKeyPreferences::CreateConstantKeyFrame();
    // Locks the key at frame in time, or adds one there with the given position.
    auto lockOrAdd = [&](int frame, const C3DPoint& where) {
        short number = GetKeyPointNumber(frame);
        if (C3DFunctionPoint* const key = GetFunctionPoint(number))
            key->SetLockInTime(true);
        else
            AddPoint(constant, where, frame, number, true, false, 0.0);
    };
    if (keySource)
        lockOrAdd(sourceFrame, position);
    // The target key is first placed on the path as it runs there, then moved to the source
    // position below.
    lockOrAdd(targetFrame, ValueAt(targetFrame));
    short const target = GetKeyPointNumber(targetFrame);
    if (target >= 0) {
        double frame = 0.0;
        MovePoint(target, position, frame);
    }
    m_dirty = true;
}

int C3DFunction::GetDuration() const
{
    if (m_points.empty())
        return 0;
    // Both end frames count: keys at 0 and 10 give 11.
    return static_cast<int>(m_points.back()->GetFrame() - m_points.front()->GetFrame()) + 1;
}

void C3DFunction::ChangeDuration(short duration, bool stretch, bool atStart)
{
    if (stretch)
        StretchDuration(duration);
    else
        ExtendDuration(duration, atStart);
    m_dirty = true;
}

// Scales the key frames about the first key, which stays put. Keys locked in time land on whole
// frames, others may fall between. With keys at 0, 5 and 10 and a duration of 21, the ratio is 2
// and they end at 0, 10 and 20.
void C3DFunction::StretchDuration(short duration)
{
    int f0 = 0;
    double ratio = 0.0;
    if (!RescaleRatio(duration, f0, ratio))
        return;
    double const lastFrame = f0 + duration - 1;
    std::size_t kept = 0;
    for (std::size_t i = 1; i < m_points.size();) {
        C3DFunctionPoint& key = *m_points[i];
        double const offset = key.GetFrame() - f0;
        double frame = 0.0;
        if (i + 1 == m_points.size())
            frame = lastFrame;
        else if (key.GetLockedInTime())
            frame = f0 + std::trunc(ratio * offset + 0.5);
        else
            frame = ratio * offset + f0;
        key.SetFrame(std::min(frame, lastFrame));

        // When shrinking, two time-locked keys can round to one frame: at a ratio of 0.5, keys at
        // 1 and 2 both land on 1. The later one then replaces the earlier, except that the first
        // key of the path always stays.
        if (key.GetLockedInTime() && key.GetFrame() == m_points[kept]->GetFrame()) {
            if (kept == 0) {
                m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(kept));
                // The erase moved the current key down by one place, so i already points at the
                // next key and must not advance.
                kept = i - 1;
            }
            continue;
        }
        if (key.GetLockedInTime())
            kept = i;
        ++i;
    }
    m_dirty = true;
}

bool C3DFunction::CutDuration(short duration, bool atStart)
{
    int const current = GetDuration();
    if (duration < 1 || duration >= current || m_points.empty())
        return false;
    int const cut = current - duration;
    // The frame that becomes the new border, counted from frame 0. Cutting 11 frames to 6 gives 5
    // either way: at the start, 5 to 10 become 0 to 5; at the end, 0 to 5 remain.
    double const edge = atStart ? cut : duration - 1;
    if (C3DFunctionPoint* const there = GetFunctionPoint(GetKeyPointNumber(edge))) {
        there->SetLockInTime(true);
    } else {
        // A key has to stand on the border before the others go, or the path would lose its value
        // there. It takes over the holding flag of the segment it splits, so a held stretch stays
        // held.
        C3DFunctionPoint const* const opening = GetSegmentKeyPoint(static_cast<int>(edge));
        short number = -1;
        AddPoint(opening && opening->GetConstantKeyFrame(), ValueAt(edge), edge, number, true, false, 0.0);
        // Without a border key, the cut is given up before any key is erased.
        if (GetKeyPointNumber(edge) < 0)
            return false;
    }
    std::erase_if(m_points,
                  [&](const auto& point) { return atStart ? point->GetFrame() < edge : point->GetFrame() > edge; });
    if (atStart) {
        for (const auto& point : m_points)
            point->SetFrame(point->GetFrame() - cut);
    }
    Resequence();
    m_dirty = true;
    return true;
}

void C3DFunction::ExtendDuration(short duration, bool atStart)
{
    int const current = GetDuration();
    int const delta = duration - current;
    // The first frame to move. At the start this is 1, so the first key stays at 0; at the end it
    // is the last frame, or the new last frame when the path gets shorter.
    int const from = atStart ? 1 : current - 1 + std::min(delta, 0);
    // Also ends the call for an empty path, whose duration is 0, so the first and last key used
    // below exist.
    if (from < 0 || from > current - 1)
        return;
    if (delta < 0 && CutDuration(duration, atStart))
        return;
    // Growing 11 frames to 16 at the end moves the last key from 10 to 15, and a key with the same
    // position is then asked for at 16 - 5 - 1 = 10. At the start, the keys from frame 1 on move
    // by 5 and the first position is repeated at 5.
    OffsetPoints(from, delta);
    if (delta > 0) {
        short number = -1;
        if (atStart)
            MakeKeyPoint(m_points.front()->GetPosition(), delta, number, true, true, kHoldingKeyTolerance);
        else
            MakeKeyPoint(m_points.back()->GetPosition(), duration - delta - 1, number, true, true,
                         kHoldingKeyTolerance);
    }
    Resequence();
    m_dirty = true;
}

// Moves the keys from a frame on. With a negative delta, keys that would land before that frame
// are dropped: from 10 by -3, a key at 12 goes and one at 13 lands on 10.
void C3DFunction::OffsetPoints(int from, int delta)
{
    std::size_t const first = LowerBound(from);
    std::size_t kept = first;
    while (kept < m_points.size() && m_points[kept]->GetFrame() + delta < from)
        ++kept;
    for (std::size_t i = kept; i < m_points.size(); ++i)
        m_points[i]->SetFrame(m_points[i]->GetFrame() + delta);
    m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(first),
                   m_points.begin() + static_cast<std::ptrdiff_t>(kept));
    m_dirty = true;
}

// Removes the keys from the first frame up to, but not including, from + count. Later keys neither
// move nor get new numbers. The sum is formed in double, so it cannot overflow an int.
int C3DFunction::ClearPoints(int from, int count)
{
    if (count > 0) {
        std::erase_if(m_points, [from, count](const auto& point) {
            return point->GetFrame() >= from && point->GetFrame() < static_cast<double>(from) + count;
        });
    }
    m_dirty = true;
    return GetDuration();
}

void C3DFunction::InsertFunctionRange(C3DFunction* source, int sourceStart, int count, int targetStart, bool addEndKeys,
                                      bool insert, float dx, float dy, float dz)
{
    if (count <= 0 || !source || source->m_points.empty())
        return;
    // Source frames 5 to 7 inserted at 20 have a shift of 15 and land on 20 to 22. All copies and
    // end values are taken before this function's keys change, so the source may be this same
    // function.
    double const shift = targetStart - sourceStart;
    PointList clones;
    for (const auto& point : source->m_points) {
        if (point->GetFrame() < sourceStart || point->GetFrame() >= static_cast<double>(sourceStart) + count)
            continue;
        std::unique_ptr<C3DFunctionPoint> clone = point->Clone();
        // The offset applies only when the range replaces existing keys, not when it is inserted
        // between them.
        if (!insert)
            clone->Offset(C3DPoint(dx, dy, dz));
        clone->SetFrame(clone->GetFrame() + shift);
        clones.push_back(std::move(clone));
    }
    if (addEndKeys) {
        // The added end keys carry the source's own values, without the offset.
        auto endKey = [source](const C3DFunctionPoint& model, int frame, int sourceFrame) {
            std::unique_ptr<C3DFunctionPoint> key = model.Clone();
            key->SetFrame(frame);
            key->SetPoint(source->ValueAt(sourceFrame));
            return key;
        };
        if (clones.empty() || clones.front()->GetFrame() != targetStart)
            clones.insert(clones.begin(), endKey(*source->m_points.front(), targetStart, sourceStart));
        int const targetEnd = targetStart + count - 1;
        // The list cannot be empty here, because the step above added a start key if there was
        // none.
        if (clones.back()->GetFrame() != targetEnd)
            clones.push_back(endKey(*source->m_points.back(), targetEnd, sourceStart + count - 1));
    }

    std::size_t place = LowerBound(targetStart);
    if (insert) {
        // Inserting makes room by moving the later keys back by count; replacing instead erases
        // the keys within the target range.
        for (std::size_t i = place; i < m_points.size(); ++i)
            m_points[i]->SetFrame(m_points[i]->GetFrame() + count);
    } else {
        std::size_t end = place;
        while (end < m_points.size() && m_points[end]->GetFrame() < static_cast<double>(targetStart) + count)
            ++end;
        m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(place),
                       m_points.begin() + static_cast<std::ptrdiff_t>(end));
    }
    // The copies are in frame order, so placing them one after another keeps the list sorted.
    // Their numbers are still those of the source keys until Resequence runs.
    for (auto& clone : clones)
        m_points.insert(m_points.begin() + static_cast<std::ptrdiff_t>(place++), std::move(clone));
    m_dirty = true;
}

void C3DFunction::FixFunctionEnds(int duration)
{
    // At least 1, so the two ends never share a frame, even for a duration of 0 or 1.
    double const last = std::max(duration - 1, 1);
    if (m_points.empty()) {
        for (double frame : {0.0, last}) {
            std::unique_ptr<C3DFunctionPoint> key = MakeNewPointObject();
            key->SetFrame(frame);
            key->SetLockInTime(true);
            key->SetLockInSpace(true);
            m_points.push_back(std::move(key));
        }
    } else {
        const C3DFunctionPoint& first = *m_points.front();
        if (first.GetFrame() != 0.0 || !first.GetLockedInTime()) {
            // The added end key is a copy, so the path has the same position at frame 0 as at its
            // former first key. The last end is treated the same way.
            std::unique_ptr<C3DFunctionPoint> key = first.Clone();
            key->SetFrame(0.0);
            key->SetLockInTime(true);
            m_points.insert(m_points.begin(), std::move(key));
        }
        const C3DFunctionPoint& end = *m_points.back();
        if (end.GetFrame() != last || !end.GetLockedInTime()) {
            std::unique_ptr<C3DFunctionPoint> key = end.Clone();
            key->SetFrame(last);
            key->SetLockInTime(true);
            m_points.push_back(std::move(key));
        }
    }
    Resequence();
    m_dirty = true;
}
