/*
 * Keeps a path's samples and its per-frame points in two vectors, where each frame point refers to
 * its samples by index. The code that samples the path appends to both; lookups then check the
 * index before they read, and MakeConstantSegments rewrites sample positions in place. Indexes
 * stay valid when a vector reallocates or the cache is copied, but removing or reordering samples
 * without rebuilding the frame points would make them refer to the wrong ones.
 */
#include "document/motion/CDiscretized3DCurve.h"

#include <cstddef>

namespace {

constexpr int kSampleBytes = 32;
constexpr int kFramePointBytes = 20;

} // namespace

CDiscretized3DCurve::~CDiscretized3DCurve() = default;

int CDiscretized3DCurve::GetSize() const
{
    // Computed from fixed sizes, not from sizeof or the reserved capacity: 10 samples and 5 frame
    // points give 10 * 32 + 5 * 20 = 420.
    return GetCurveLength() * kSampleBytes + GetNumberOfFramePoints() * kFramePointBytes;
}

void CDiscretized3DCurve::Prepare(int samples, int frames)
{
    // A negative count reserves nothing; converted to size_t it could ask for an enormous block.
    if (samples >= 0)
        m_samples.reserve(static_cast<std::size_t>(samples) + 1);
    if (frames >= 0)
        m_framePoints.reserve(static_cast<std::size_t>(frames) + 1);
}

void CDiscretized3DCurve::GetCurvePoint(int index, C3DCurvePoint& point) const
{
    if (index >= 0 && index < GetCurveLength())
        point = m_samples[static_cast<std::size_t>(index)];
}

void CDiscretized3DCurve::SetCurvePoint(int index, const C3DCurvePoint& point)
{
    if (C3DCurvePoint* const sample = PointAt(index))
        *sample = point;
}

C3DCurvePoint* CDiscretized3DCurve::PointAt(int index)
{
    if (index < 0 || index >= GetCurveLength())
        return nullptr;
    return &m_samples[static_cast<std::size_t>(index)];
}

void CDiscretized3DCurve::AppendFramePoint(const C3DPoint& position, unsigned before, unsigned after)
{
    m_framePoints.push_back(t_FramePoint{position, before, after});
}

const t_FramePoint* CDiscretized3DCurve::FramePointAt(int index) const
{
    if (index < 0 || index >= GetNumberOfFramePoints())
        return nullptr;
    return &m_framePoints[static_cast<std::size_t>(index)];
}

void CDiscretized3DCurve::GetFramePoint(int index, C3DPoint& position) const
{
    if (const t_FramePoint* const framePoint = FramePointAt(index))
        position = framePoint->m_position;
}

void CDiscretized3DCurve::GetFramePointBrackets(int index, C3DPoint& before, C3DPoint& after) const
{
    const t_FramePoint* const framePoint = FramePointAt(index);
    if (!framePoint)
        return;
    // Each index is checked on its own, so one output can be set while the other keeps its value.
    if (framePoint->m_before < m_samples.size())
        before = m_samples[framePoint->m_before];
    if (framePoint->m_after < m_samples.size())
        after = m_samples[framePoint->m_after];
}

unsigned CDiscretized3DCurve::GetFramePointBefore(int index) const
{
    const t_FramePoint* const framePoint = FramePointAt(index);
    return framePoint ? framePoint->m_before : 0;
}

unsigned CDiscretized3DCurve::GetFramePointAfter(int index) const
{
    const t_FramePoint* const framePoint = FramePointAt(index);
    return framePoint ? framePoint->m_after : 0;
}

void CDiscretized3DCurve::ClearAll()
{
    m_samples.clear();
    m_framePoints.clear();
}

void CDiscretized3DCurve::MakeCopy(const CDiscretized3DCurve* other)
{
    // Copying onto itself must stop here, because ClearAll would empty the source before it is
    // read.
    if (other == this)
        return;
    ClearAll();
    m_samples = other->m_samples;
    m_framePoints = other->m_framePoints;
}

void CDiscretized3DCurve::MakeConstantSegments(std::vector<int>& keyFrames, bool flattenZ)
{
    if (keyFrames.empty() || m_samples.empty())
        return;
    keyFrames.push_back(static_cast<int>(m_samples.back().GetFrame()));

    std::size_t cursor = 0;
    C3DPoint heldPosition;
    bool heldConstant = false;
    for (C3DCurvePoint& sample : m_samples) {
        // The cursor advances only on an exact match, so the samples have to hit the listed frames
        // in order. With a constant key at 0 and the next key at 10, a sample at 5 takes the
        // position of the one at 0, while the sample at 10 matches and keeps its own.
        if (cursor < keyFrames.size() && sample.GetFrame() == keyFrames[cursor]) {
            heldPosition = sample;
            heldConstant = sample.IsConstant();
            ++cursor;
        } else if (heldConstant) {
            // The cast assigns the C3DPoint part alone, so what C3DCurvePoint adds to it stays as
            // it was.
            static_cast<C3DPoint&>(sample) = heldPosition;
        } else if (flattenZ) {
            sample.SetZ(heldPosition.GetZ());
        }
    }
}
