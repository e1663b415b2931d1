/*
 * Keeps a path as a list of keys and finds the position at a frame on the straight line between
 * the two keys around it. ValueAt works from the keys alone, while DiscretizeCurve fills the cache
 * with the same positions for readers that go by sample or by whole frame. Adding or moving a key
 * refills the cache at once; ChangeDuration only marks the path dirty, leaving the work to the
 * next DiscretizeCurve. Both lookup and sampling rely on the keys being in frame order.
 */
#include "document/motion/C3DInterpolation.h"

#include "document/motion/C3DInterpolationPoint.h"

#include <algorithm>
#include <cmath>

namespace {

// Bounds only the memory set aside up front: a path longer than 1,048,576 frames still gets its
// frame points, the cache growing as they are appended.
constexpr int kMostReservedFrames = 1 << 20;

} // namespace

C3DInterpolation::C3DInterpolation(short firstFrame, const C3DPoint& first, short lastFrame, const C3DPoint& last,
                                   bool depthLocked)
    : C3DFunction(depthLocked)
{
    for (auto [frame, position] : {std::pair{firstFrame, first}, std::pair{lastFrame, last}}) {
        auto key = std::make_unique<C3DInterpolationPoint>();
        key->SetPoint(position);
        key->SetFrame(frame);
        m_points.push_back(std::move(key));
    }
    Resequence();
    SetFunctionResolution(1);
    DiscretizeCurve(true);
}

C3DInterpolation::~C3DInterpolation() = default;

std::unique_ptr<C3DFunctionPoint> C3DInterpolation::MakeNewPointObject() const
{
    return std::make_unique<C3DInterpolationPoint>();
}

std::unique_ptr<C3DFunction> C3DInterpolation::Duplicate(bool withPoints)
{
    auto copy = std::make_unique<C3DInterpolation>();
    if (withPoints)
        copy->MakeCopy(this);
    return copy;
}

void C3DInterpolation::MakeCopy(C3DFunction* source)
{
    // Copying a path onto itself would clear the very keys about to be read.
    if (!source || source == this)
        return;
    m_points.clear();
    for (const auto& point : source->GetPointList()) {
        auto key = std::make_unique<C3DInterpolationPoint>();
        // Assigns just the part that every kind of path key shares, so a key with shape fields of
        // its own arrives here without them.
        static_cast<C3DFunctionPoint&>(*key) = *point;
        m_points.push_back(std::move(key));
    }
    CopySettings(*source);
    m_cache.MakeCopy(&source->GetDiscretizedCurve());
}

C3DPoint C3DInterpolation::ValueAt(double frame, bool /*flag*/, C3DPoint* /*before*/, C3DPoint* /*after*/)
{
    if (m_points.empty())
        return C3DPoint();
    if (frame >= m_points.back()->GetFrame())
        return *m_points.back();
    if (frame <= m_points.front()->GetFrame())
        return *m_points.front();
    std::size_t const index = LowerBound(frame);
    // A frame that is not a number, or keys out of order in damaged data, find no pair of keys around the frame.
    if (index == 0 || index >= m_points.size())
        return *m_points.front();
    const C3DFunctionPoint& next = *m_points[index];
    if (next.GetFrame() == frame)
        return next;
    const C3DFunctionPoint& key = *m_points[index - 1];
    C3DPoint result;
    // With keys at frames 10 and 30, frame 15 gives t = 5 / 20 = 0.25, a quarter of the way to the
    // later key.
    result.Interpolate(&key, &next, (frame - key.GetFrame()) / (next.GetFrame() - key.GetFrame()));
    return result;
}

void C3DInterpolation::AddNewCurvePoint(double x, double y, double z, double frame)
{
    m_cache.AppendCurvePoint(
        C3DCurvePoint(C3DPoint(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)), frame));
}

void C3DInterpolation::DiscretizeCurve(bool force)
{
    // Every frame lookup asks for the samples; sampling again each time made a path's lookups quadratic.
    if (!IsDirty() && !force)
        return;
    m_cache.ClearAll();
    if (m_points.empty())
        return;
    int const lastFrame = static_cast<int>(m_points.back()->GetFrame());
    // The reservation only spares reallocations; far-apart keys must not make it huge.
    m_cache.Prepare(KeyCount(), std::min(lastFrame, kMostReservedFrames));
    for (const auto& key : m_points)
        AddNewCurvePoint(key->GetX(), key->GetY(), key->GetZ(), key->GetFrame());

    // One frame point per whole frame from 0, as every path's cache is read by frame; its brackets are the keys
    // around the frame, or the key itself on a key.
    std::size_t next = 0;
    // With keys at 0, 10 and 20, frame 4 gets the brackets 0 and 1, frame 10 gets 1 and 1, and
    // frame 11 gets 1 and 2. Frames before the first key have that key as both brackets.
    for (int frame = 0; frame <= lastFrame; ++frame) {
        while (next + 1 < m_points.size() && m_points[next]->GetFrame() < frame)
            ++next;
        unsigned const after = static_cast<unsigned>(next);
        unsigned const before = m_points[next]->GetFrame() == frame || next == 0 ? after : after - 1;
        m_cache.AppendFramePoint(ValueAt(frame), before, after);
    }
    ClearDirty();
}

bool C3DInterpolation::IsOKToAddPoint(const C3DPoint& /*position*/, double frame, PointIterator& place)
{
    return FindInnerPlace(frame, place);
}

void C3DInterpolation::AddPoint(bool constantKeyFrame, const C3DPoint& position, double frame, short& number,
                                bool /*lockInTime*/, bool checkTolerance, double tolerance)
{
    // A refused key leaves number as the caller passed it and the cache as it was.
    if (!AcceptsNewKey(frame, position, checkTolerance, tolerance))
        return;
    auto key = std::make_unique<C3DInterpolationPoint>();
    key->SetPoint(position);
    key->SetFrame(frame);
    key->SetConstantKeyFrame(constantKeyFrame);
    number = InsertNumberedKey(std::move(key));
    DiscretizeCurve(true);
}

void C3DInterpolation::MovePoint(short number, const C3DPoint& position, double& frame)
{
    // frame is purely an output: the key moves in space and keeps its place in time.
    frame = -1.0;
    auto const it = std::find_if(m_points.begin(), m_points.end(),
                                 [number](const auto& point) { return point->GetPointNumber() == number; });
    if (it == m_points.end())
        return;
    (*it)->SetPoint(position);
    MakeDirty();
    DiscretizeCurve(true);
    frame = (*it)->GetFrame();
}

void C3DInterpolation::ChangeDuration(int duration)
{
    int f0 = 0;
    double ratio = 0.0;
    if (!RescaleRatio(duration, f0, ratio))
        return;
    // The end keys are left out: the first stays where it is, and the last gets its exact frame
    // below.
    for (std::size_t i = 1; i + 1 < m_points.size(); ++i) {
        C3DFunctionPoint& key = *m_points[i];
        // Adding 0.5 before the floor rounds halves up: with f0 = 1 and a ratio of 0.5, a key at
        // frame 4 comes to 2.5 and lands on 3.
        key.SetFrame(std::floor(ratio * (key.GetFrame() - f0) + f0 + 0.5));
    }
    // The duration counts both end frames: 20 frames from frame 1 end at frame 20.
    m_points.back()->SetFrame(f0 + duration - 1);
    // The earlier key of a pair survives. The index stays put after an erase, so a third key on
    // the same frame goes too.
    for (std::size_t i = 0; i + 1 < m_points.size();) {
        if (m_points[i + 1]->GetFrame() == m_points[i]->GetFrame())
            m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(i + 1));
        else
            ++i;
    }
    Resequence();
    MakeDirty();
}
