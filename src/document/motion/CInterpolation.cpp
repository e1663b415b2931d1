/*
 * Evaluates and samples a function whose keys are joined by straight lines. CurveValue works on
 * one pair of neighbouring keys, while DiscretizeCurve hands the keys themselves to the curve. Key
 * editing is inherited; what is added here is the key type, copying and the building of one key
 * per value.
 */
#include "document/motion/CInterpolation.h"

#include "document/motion/CDiscretizedCurve.h"
#include "document/motion/CInterpolationPoint.h"

#include <algorithm>

CInterpolation::CInterpolation() = default;

CInterpolation::CInterpolation(short frame1, double value1, short frame2, double value2)
    : CHandlelessFunction(frame1, value1, frame2, value2)
{
    MakeEndKeys(frame1, value1, frame2, value2);
}

CInterpolation::~CInterpolation() = default;

std::unique_ptr<CFunctionPoint> CInterpolation::MakeNewPointObject() const
{
    return std::make_unique<CInterpolationPoint>();
}

std::unique_ptr<CFunctionBase> CInterpolation::Duplicate(bool withKeys)
{
    auto copy = std::make_unique<CInterpolation>();
    copy->MakeCopy(this, withKeys);
    return copy;
}

void CInterpolation::MakeCopy(CFunctionBase* source, bool withKeys)
{
    if (source == this)
        return;
    if (!source) {
        m_points.clear();
        return;
    }
    CopyKeys(source->GetPointList(), withKeys);
}

double CInterpolation::CurveValue(int left, int right, double frame) const
{
    if (left < 0 || right >= KeyCount() || right != left + 1)
        return 0.0;
    const CFunctionPoint& key = KeyAt(static_cast<std::size_t>(left));
    const CFunctionPoint& next = KeyAt(static_cast<std::size_t>(right));
    // A frame outside the segment yields 0 rather than an extended line.
    if (frame < key.GetEW() || frame > next.GetEW())
        return 0.0;
    // Answering the key frames directly also keeps the division below from meeting a zero width:
    // if both keys share a frame, a frame that passed the range check equals it and returns here.
    if (frame == key.GetEW())
        return key.GetNS();
    if (frame == next.GetEW())
        return next.GetNS();
    C2DPoint point;
    // Between keys at 10 and 20, frame 15 gives the fraction 0.5.
    point.Interpolate(&key, &next, (frame - key.GetEW()) / (next.GetEW() - key.GetEW()));
    return point.GetNS();
}

void CInterpolation::DiscretizeCurve(CDiscretizedCurve& curve, double /*samplesPerSegment*/) const
{
    curve.ClearAll();
    if (KeyCount() < 2)
        return;
    for (int i = 0; i < KeyCount(); ++i) {
        const CFunctionPoint& key = KeyAt(static_cast<std::size_t>(i));
        AddNewCurvePoint(curve, key.GetEW(), key.GetNS(), key.GetConstantKeyFrame());
    }
}

void CInterpolation::MakeCopyFromValues(std::vector<double>& values, int firstFrame, int count, bool /*linearHandles*/)
{
    m_points.clear();
    // The count never reads past the values: 3 values with a count of 5 and first frame 10 give
    // keys at 10, 11 and 12, numbered 0 to 2. A count of zero or less leaves the function empty.
    count = std::min(count, static_cast<int>(values.size()));
    if (count <= 0)
        return;
    m_points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto key = std::make_unique<CInterpolationPoint>();
        key->SetPoint(firstFrame + i, values[static_cast<std::size_t>(i)]);
        key->SetPointMode(ePointModeG0);
        key->SetPointNumber(static_cast<short>(i));
        m_points.push_back(std::move(key));
    }
}
