/*
 * Evaluates and samples a function whose segments copy the pacing of a reference function.
 * CurveValue and DiscretizeCurve both ask ReferenceAt for the reference at the two keys and at the
 * wanted frame, then hand the differences to SegmentValue, so a single value and a sampled curve
 * follow the same formula. The reference is looked up through its holder on each call, and nothing
 * of it is cached here.
 */
#include "document/motion/CVelocityBased.h"

#include "document/motion/CDiscretizedCurve.h"
#include "document/motion/CFunctionBox.h"
#include "document/motion/CVelocityBasedPoint.h"

namespace {

// The value at offset frames into the segment from (frame0, value0) to (frame1, value1), given how far the reference
// has moved (progress) of its whole move across the segment (span). A reference that does not move gives a line.
double SegmentValue(double frame0, double value0, double frame1, double value1, double offset, double progress,
                    double span)
{
    // A zero span cannot be divided by, so the value goes by frames instead; two keys on the same
    // frame give a zero slope. Otherwise, with values 10 to 30 and a reference that has moved 50
    // of 200, the result is 10 + 0.25 · 20 = 15.
    if (span == 0.0) {
        double const slope = frame1 == frame0 ? 0.0 : (value1 - value0) / (frame1 - frame0);
        return value0 + slope * offset;
    }
    return value0 + progress / span * (value1 - value0);
}

} // namespace

CVelocityBased::CVelocityBased() = default;

CVelocityBased::CVelocityBased(short frame1, double value1, short frame2, double value2)
    : CHandlelessFunction(frame1, value1, frame2, value2)
{
    MakeEndKeys(frame1, value1, frame2, value2);
}

CVelocityBased::~CVelocityBased() = default;

std::unique_ptr<CFunctionPoint> CVelocityBased::MakeNewPointObject() const
{
    return std::make_unique<CVelocityBasedPoint>();
}

void CVelocityBased::ReshapeConstant(double value)
{
    for (auto& point : m_points)
        point->SetNS(value);
}

void CVelocityBased::ReshapeConstantOneSegment(short keyNumber, double value)
{
    // The last key starts no segment, so with three keys only 0 and 1 are accepted; other numbers
    // change nothing.
    if (keyNumber < 0 || keyNumber + 1 >= KeyCount())
        return;
    KeyAt(static_cast<std::size_t>(keyNumber)).SetNS(value);
    KeyAt(static_cast<std::size_t>(keyNumber) + 1).SetNS(value);
}

std::unique_ptr<CFunctionBase> CVelocityBased::Duplicate(bool withKeys)
{
    auto copy = std::make_unique<CVelocityBased>();
    copy->MakeCopy(this, withKeys);
    return copy;
}

void CVelocityBased::MakeCopy(CFunctionBase* source, bool withKeys)
{
    if (source == this)
        return;
    // A null source empties the keys but leaves the reference as it was.
    if (!source) {
        m_points.clear();
        return;
    }
    CopyKeys(source->GetPointList(), withKeys);
    // Only the pointer to the holder is copied, so both functions then follow the same reference.
    // A source of another kind leaves this function's reference alone.
    if (auto* const velocityBased = dynamic_cast<CVelocityBased*>(source))
        m_reference = velocityBased->m_reference;
}

bool CVelocityBased::ReferenceAt(double frame, double& value) const
{
    CFunctionBase* const reference = m_reference ? m_reference->Get() : nullptr;
    if (!reference)
        return false;
    value = reference->ValueAt(frame);
    return true;
}

double CVelocityBased::CurveValue(int left, int right, double frame) const
{
    // Only two neighbouring keys form a segment; any other pair gives 0.
    if (left < 0 || right >= KeyCount() || right != left + 1)
        return 0.0;
    const CFunctionPoint& key = KeyAt(static_cast<std::size_t>(left));
    const CFunctionPoint& next = KeyAt(static_cast<std::size_t>(right));
    double start = 0.0;
    double end = 0.0;
    double now = 0.0;
    // Without a reference the segment runs straight, as under a reference that does not move.
    if (ReferenceAt(key.GetEW(), start)) {
        // When the first lookup fails, start, end and now all stay 0, and the zero span selects
        // the straight line.
        ReferenceAt(next.GetEW(), end);
        ReferenceAt(frame, now);
    }
    return SegmentValue(key.GetEW(), key.GetNS(), next.GetEW(), next.GetNS(), frame - key.GetEW(), now - start,
                        end - start);
}

void CVelocityBased::DiscretizeCurve(CDiscretizedCurve& curve, double samplesPerSegment) const
{
    curve.ClearAll();
    if (KeyCount() < 1)
        return;
    const CFunctionPoint& first = KeyAt(0);
    AddNewCurvePoint(curve, first.GetEW(), first.GetNS(), first.GetConstantKeyFrame());
    for (std::size_t k = 1; k < static_cast<std::size_t>(KeyCount()); ++k) {
        const CFunctionPoint& previous = KeyAt(k - 1);
        const CFunctionPoint& key = KeyAt(k);
        double start = 0.0;
        double end = 0.0;
        bool const referenced = ReferenceAt(previous.GetEW(), start);
        if (referenced)
            ReferenceAt(key.GetEW(), end);
        // Counting from 1 avoids repeating the previous key, already added as the end of the
        // segment before. With 4 samples the offsets are a quarter, a half, three quarters and the
        // whole of the segment, the last falling on the key.
        for (int m = 1; m <= samplesPerSegment; ++m) {
            double const offset = (1.0 / samplesPerSegment) * m * (key.GetEW() - previous.GetEW());
            double const frame = previous.GetEW() + offset;
            double now = 0.0;
            if (referenced)
                ReferenceAt(frame, now);
            AddNewCurvePoint(curve, frame,
                             SegmentValue(previous.GetEW(), previous.GetNS(), key.GetEW(), key.GetNS(), offset,
                                          now - start, end - start),
                             key.GetConstantKeyFrame());
        }
    }
}

void CVelocityBased::ChangeDuration(short duration)
{
    if (CFunctionBase* const reference = m_reference ? m_reference->Get() : nullptr)
        reference->ChangeDuration(duration, false, false, false);
    // The four-argument form is the inherited one, made visible by the using-declaration in the
    // class; without that, this one-argument method would hide it.
    ChangeDuration(duration, false, false, false);
}
