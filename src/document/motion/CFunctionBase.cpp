/*
 * Keeps the keys of a function of the frame in a list ordered by frame and answers values,
 * tangents and reverse lookups from it. ValueAt settles the ends, constant segments and nearly all
 * exact hits on keys by itself and leaves the rest to the virtual CurveValue; FrameFromValue goes
 * the other way, from a value through a sampled curve to a frame. The binary searches rely on the
 * order that InsertPoint maintains, and lookups by number also on Resequence, which has to run
 * after keys are inserted or removed.
 */
#include "document/motion/CFunctionBase.h"

#include "document/motion/CCurvePoint.h"
#include "document/motion/CDiscretizedCurve.h"
#include "document/motion/SceneKeyPreferences.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The refinements of FrameFromValue inside one pair of samples before it interpolates.
constexpr int kFrameLookupHalvings = 3;

// The largest stored key frame taken as such; frames are whole frames of a scene.
constexpr double kMaxStoredFunctionFrame = 2147483520.0;

// The index of the segment (0 .. count - 2) whose frames hold frame. The list may be another function's: adapters
// hand on the list of the function they hold.
int SegmentOf(const CFunctionBase::PointList& keys, double frame)
{
    // The key before the first one beyond frame starts the segment. Clamping sends frames outside
    // the keys to the nearest segment: with keys at 0, 10 and 20, frame 10 gives 1 and frame 25
    // also gives 1. With fewer than two keys the result is 0, although no segment exists.
    auto const beyond = std::upper_bound(keys.begin(), keys.end(), frame,
                                         [](double f, const auto& point) { return f < point->GetEW(); });
    int const index = static_cast<int>(beyond - keys.begin()) - 1;
    return std::clamp(index, 0, std::max(0, static_cast<int>(keys.size()) - 2));
}

} // namespace

// The arguments are not used and the list starts empty; a call to MakeNewPointObject from here
// could not reach the derived class that knows the key type.
CFunctionBase::CFunctionBase(short /*frame1*/, double /*value1*/, short /*frame2*/, double /*value2*/) {}

CFunctionBase::~CFunctionBase() = default;

void CFunctionBase::Load(CPersistentStore& store)
{
    // LoadPointList appends, so the old keys have to go first for Load to replace them.
    m_points.clear();
    LoadPointList(store);
}

void CFunctionBase::Store(CPersistentStore& store) const
{
    store << static_cast<std::uint32_t>(m_points.size());
    for (const auto& point : m_points)
        point->Store(store);
}

void CFunctionBase::LoadPointList(CPersistentStore& store)
{
    std::int32_t count = 0;
    store >> count;
    // Zero and negative counts both mean no keys. Store writes the count unsigned, which gives the
    // same four bytes for any count up to 2147483647.
    if (count < 1)
        return;
    // The count comes from outside: it must fit in what the stream still holds before room is made for it.
    store.CheckBytesLeft(static_cast<std::uint64_t>(count) * CFunctionPoint::kMinStoredSize);
    m_points.reserve(m_points.size() + static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        // The derived class chooses the key type. One that makes no keys, as CFunctionAdapter
        // does, cannot read a stream that announces some, so that counts as unexpected data.
        std::unique_ptr<CFunctionPoint> point = MakeNewPointObject();
        if (!point)
            throw DB_Exception(store.UnexpectedDataMessage());
        point->Load(store);
        // Frames become whole frames by conversion to int (GetDuration, the range edits): a frame that is not a
        // number or lies outside that range is damaged data, not a key.
        if (!(std::fabs(point->GetEW()) < kMaxStoredFunctionFrame))
            throw DB_Exception(store.UnexpectedDataMessage());
        // Keys stay in stream order and are not sorted here, so the searches rely on their having
        // been stored by frame.
        m_points.push_back(std::move(point));
    }
}

int CFunctionBase::GetSize() const
{
    int size = 20;
    for (const auto& point : m_points)
        size += point->GetSize();
    return size;
}

int CFunctionBase::GetDuration() const
{
    if (m_points.empty())
        return 0;
    // Frames count from 0, so a last key at frame 24 makes a duration of 25; a fraction is
    // dropped.
    return static_cast<int>(m_points.back()->GetEW()) + 1;
}

CFunctionPoint* CFunctionBase::GetKeyPoint(short number)
{
    // A binary search by number works only while the numbers ascend along the list, as they do
    // after Resequence.
    auto const it = std::lower_bound(m_points.begin(), m_points.end(), number,
                                     [](const auto& point, short n) { return point->GetPointNumber() < n; });
    if (it == m_points.end() || (*it)->GetPointNumber() != number)
        return nullptr;
    return it->get();
}

CFunctionPoint* CFunctionBase::GetFunctionPoint(short /*number*/)
{
    return nullptr;
}

CFunctionPoint* CFunctionBase::KeyByNumber(short number) const
{
    // A plain scan, which unlike GetKeyPoint also finds the key while the numbers are out of
    // order.
    for (const auto& point : m_points) {
        if (point->GetPointNumber() == number)
            return point.get();
    }
    return nullptr;
}

// Gives the index of the first key at or after frame, or the list's size if there is none, so
// callers must test it before indexing.
std::size_t CFunctionBase::LowerBound(double frame) const
{
    auto const it = std::lower_bound(m_points.begin(), m_points.end(), frame,
                                     [](const auto& point, double f) { return point->GetEW() < f; });
    return static_cast<std::size_t>(it - m_points.begin());
}

bool CFunctionBase::IsKeyPoint(double frame) const
{
    // This function's own list, not GetKeyPointNumber: an adapter holds no keys of its own and answers false.
    std::size_t const index = LowerBound(frame);
    return index < m_points.size() && m_points[index]->GetEW() == frame;
}

// Returns the position in the list, which matches the key's own number only once Resequence has
// run. The comparison is exact: a frame of 10.5 does not find the key at 10.
short CFunctionBase::GetKeyPointNumber(double frame) const
{
    std::size_t const index = LowerBound(frame);
    if (index < m_points.size() && m_points[index]->GetEW() == frame)
        return static_cast<short>(index);
    return -1;
}

// Gives the key at frame or else the last one before it, and -1 for negative frames and frames
// outside the keys. With keys at 0, 10 and 20, frames 10 and 15 both give 1, and frame 21 gives
// -1.
int CFunctionBase::SegmentKeyIndex(double frame) const
{
    if (frame < 0.0)
        return -1;
    std::size_t const index = LowerBound(frame);
    if (index == m_points.size())
        return -1;
    if (m_points[index]->GetEW() == frame)
        return static_cast<int>(index);
    return static_cast<int>(index) - 1;
}

CFunctionPoint* CFunctionBase::GetSegmentKeyPoint(double frame)
{
    int const index = SegmentKeyIndex(frame);
    return index < 0 ? nullptr : m_points[static_cast<std::size_t>(index)].get();
}

CFunctionBase::PointList& CFunctionBase::GetPointList()
{
    return m_points;
}

double CFunctionBase::ValueAt(double frame) const
{
    double value = 0.0;
    int const left = SegmentOfValue(frame, value);
    return left < 0 ? value : CurveValue(left, left + 1, frame);
}

// Returns the index of the left key if the value has to be interpolated; otherwise returns -1 with
// the finished answer in value, so -1 is not a failure here.
int CFunctionBase::SegmentOfValue(double frame, double& value) const
{
    value = 0.0;
    if (m_points.empty())
        return -1;
    if (m_points.size() == 1) {
        value = m_points.front()->GetNS();
        return -1;
    }
    if (frame > m_points.back()->GetEW()) {
        value = m_points.back()->GetNS();
        return -1;
    }
    if (frame < m_points.front()->GetEW()) {
        value = m_points.front()->GetNS();
        return -1;
    }

    // The tests above leave at least two keys with frame between the first and the last. The loop
    // ends with neighbours lo and hi, where frame lies after key lo and not after key hi, except
    // that lo is 0 when frame is exactly on the first key.
    std::size_t lo = 0;
    std::size_t hi = m_points.size() - 1;
    while (lo + 1 < hi) {
        std::size_t const mid = lo + (hi - lo) / 2;
        if (frame > m_points[mid]->GetEW())
            lo = mid;
        else
            hi = mid;
    }
    // This has to precede the constant test, because a held value ends where the next key begins:
    // a constant key (0, 3) followed by (10, 7) gives 3 at frame 9 and 7 at frame 10.
    if (m_points[hi]->GetEW() == frame) {
        value = m_points[hi]->GetNS();
        return -1;
    }
    if (m_points[lo]->GetConstantKeyFrame()) {
        value = m_points[lo]->GetNS();
        return -1;
    }
    return static_cast<int>(lo);
}

C2DPoint CFunctionBase::GetTangentAtFrame(double frame) const
{
    int const key = SegmentKeyIndex(frame);
    if (key < 0)
        return C2DPoint();
    // On a key, the segment that ends there supplies the tangent; the first key has no such
    // segment and uses the one that starts at it.
    if (frame == m_points[static_cast<std::size_t>(key)]->GetEW()) {
        if (key >= 1)
            return GetTangentAtFrame(key - 1, key, frame);
        return GetTangentAtFrame(0, 1, frame);
    }
    // Key + 1 exists here, since SegmentKeyIndex gives -1 beyond the last key and an exact hit was
    // handled above.
    return GetTangentAtFrame(key, key + 1, frame);
}

C2DPoint CFunctionBase::GetTangentAtFrame(int /*left*/, int /*right*/, double /*frame*/) const
{
    return C2DPoint();
}

void CFunctionBase::AddNewCurvePoint(CDiscretizedCurve& curve, double frame, double value, bool constant) const
{
    curve.AppendCurvePoint(CCurvePoint(frame, value, constant));
}

double CFunctionBase::FrameFromValue(CDiscretizedCurve& curve, double value, double startFrame)
{
    return FrameFromValueThrough(curve, value, startFrame,
                                 [this](int left, int right, double frame) { return CurveValue(left, right, frame); });
}

// Takes the first pair of neighbouring samples whose values enclose value, narrows it by halving
// and interpolates linearly in what is left. If the curve passes the value several times, the
// earliest pair from the starting point wins; without any such pair the result is -1.
double CFunctionBase::FrameFromValueThrough(CDiscretizedCurve& curve, double value, double startFrame,
                                            const SegmentReader& curveValue)
{
    int count = curve.GetCurveLength();
    // An empty curve is sampled here and stays filled, so a caller can reuse it for further
    // lookups; it must be cleared once the function changes.
    if (count < 1) {
        DiscretizeCurve(curve, kFrameLookupSamples);
        count = curve.GetCurveLength();
    }

    int lo = 0;
    if (startFrame != 0.0) {
        int hi = count - 1;
        CCurvePoint sample;
        // Leaves lo at the last sample before startFrame, or at 0. The pair around startFrame is
        // therefore searched too, and the result can lie slightly before startFrame.
        while (lo < hi - 1) {
            int const mid = (lo + hi) / 2;
            curve.GetCurvePoint(mid, sample);
            if (sample.GetEW() < startFrame)
                lo = mid;
            else
                hi = mid;
        }
    }

    for (int i = lo; i < count - 1; ++i) {
        CCurvePoint a;
        CCurvePoint b;
        curve.GetCurvePoint(i, a);
        curve.GetCurvePoint(i + 1, b);
        if (value < std::min(a.GetNS(), b.GetNS()) || value > std::max(a.GetNS(), b.GetNS()))
            continue;
        // The segment is the one the pair lies in, found by frame rather than by the sample's index, so that
        // curves sampled more or less densely than kFrameLookupSamples per segment are refined on the right one.
        int const segment = SegmentOf(GetPointList(), (a.GetEW() + b.GetEW()) / 2.0);
        // Three halvings leave an eighth of the pair, so samples at frames 8 and 16 close in to a
        // span of one frame before the straight line is used.
        for (int halving = 0; halving < kFrameLookupHalvings; ++halving) {
            double const midFrame = (a.GetEW() + b.GetEW()) / 2.0;
            C2DPoint const middle(midFrame, curveValue(segment, segment + 1, midFrame));
            if (middle.GetNS() <= value)
                a.SetPoint(middle.GetEW(), middle.GetNS());
            else
                b.SetPoint(middle.GetEW(), middle.GetNS());
        }
        // Equal values at both ends would divide by zero, so the left frame is taken.
        double const t = b.GetNS() == a.GetNS() ? 0.0 : (value - a.GetNS()) / (b.GetNS() - a.GetNS());
        return a.GetEW() + t * (b.GetEW() - a.GetEW());
    }
    return -1.0;
}

bool CFunctionBase::NewKeysConstant() const
{
    // The exemption outranks the preference for constant keys.
    return !m_constantKeyExempt && SceneKeyPreferences::CreateConstantKeyFrame();
}

int CFunctionBase::MakeKeyPoint(int frame, double value, bool checkTolerance, double tolerance, bool splitNeighbours)
{
    if (!IsKeyPoint(frame)) {
        double const current = ValueAt(frame);
        // Only a frame without a key is tested: if the curve gives 5.0 there, a wanted 5.05 with
        // tolerance 0.1 adds nothing and returns -1.
        if (checkTolerance && std::fabs(current - value) < tolerance)
            return -1;
        // The key goes in at the curve's present value, and MovePoint below gives it the new one.
        // New and existing keys thus take the same path, including the checks a derived MovePoint
        // makes.
        AddPoint(SceneKeyPreferences::UseLinearSpline(), NewKeysConstant(), frame, current, splitNeighbours);
    }
    short const number = GetKeyPointNumber(frame);
    if (number < 0)
        return -1;
    double newValue = value;
    double frameOut = 0.0;
    MovePoint(number, newValue, frameOut);
    return number;
}

int CFunctionBase::DuplicatePoint(int from, int to, bool makeSource)
{
    // Read before any key is added, since an added key may reshape the curve.
    double const value = ValueAt(from);
    bool const linear = SceneKeyPreferences::UseLinearSpline();
    bool const constant = NewKeysConstant();
    if (makeSource && !IsKeyPoint(from))
        AddPoint(linear, constant, from, value, true);

    // Looked up after the insertion, so that a source key just added also passes on its constant
    // flag; without a source key the setting for new keys applies.
    short const source = GetKeyPointNumber(from);
    bool const targetConstant = source >= 0 ? KeyAt(static_cast<std::size_t>(source)).GetConstantKeyFrame() : constant;
    short const existing = GetKeyPointNumber(to);
    if (existing >= 0)
        KeyAt(static_cast<std::size_t>(existing)).SetConstantKeyFrame(targetConstant);
    else
        AddPoint(linear, targetConstant, to, ValueAt(to), false);

    // The number is looked up afresh because inserting a key shifts the positions of those after
    // it.
    short const number = GetKeyPointNumber(to);
    if (number < 0)
        return -1;
    double newValue = value;
    double frameOut = 0.0;
    MovePoint(number, newValue, frameOut);
    return number;
}

void CFunctionBase::MakeCopyFromValues(std::vector<double>& /*values*/, int /*firstFrame*/, int /*count*/,
                                       bool /*linearHandles*/)
{
}

void CFunctionBase::OffsetFunction(double delta)
{
    for (auto& point : m_points)
        point->SetNS(point->GetNS() + delta);
}

bool CFunctionBase::ClearKeyPoint(double frame)
{
    short const number = GetKeyPointNumber(frame);
    if (number == -1)
        return false;
    RemovePoint(number);
    return true;
}

// Keeps the list ordered with one key per frame: a key already at that frame is destroyed and
// replaced, so pointers to it become invalid. Numbers and handle ids are left alone, which is why
// Resequence has to follow.
void CFunctionBase::InsertPoint(std::unique_ptr<CFunctionPoint> point)
{
    if (!point)
        return;
    double const frame = point->GetEW();
    for (auto it = m_points.begin(); it != m_points.end(); ++it) {
        if ((*it)->GetEW() == frame) {
            *it = std::move(point);
            return;
        }
        if ((*it)->GetEW() > frame) {
            m_points.insert(it, std::move(point));
            // The insertion invalidates the iterator, so the loop must not go on.
            return;
        }
    }
    m_points.push_back(std::move(point));
}

// Key n gets handle ids 2n and 2n + 1, so key 3 owns 6 and 7. A missing handle leaves its id
// unused instead of shifting the later ones, which lets id / 2 find the key.
void CFunctionBase::Resequence()
{
    short index = 0;
    for (auto& point : m_points) {
        point->SetPointNumber(index);
        if (point->GetLeftControlPoint())
            point->SetLeftControlPointID(static_cast<short>(2 * index));
        if (point->GetRightControlPoint())
            point->SetRightControlPointID(static_cast<short>(2 * index + 1));
        ++index;
    }
}
