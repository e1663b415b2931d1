/*
 * Turns keys in space into a smooth curve and decides when the peg reaches each part of it.
 * DiscretizeCurve first lays out samples along the curve, segment by segment, and ApplyVelocity
 * then gives them frames and fills one frame point per whole frame. Timing works in runs from one
 * locked key to the next; unlocked keys inside a run have their frames rewritten by the sampling.
 * ValueAt samples a dirty path on demand and then reads the cache, so an edit to the keys has to
 * mark the path dirty to be seen.
 */
#include "document/motion/CCatmullCurve.h"

#include "document/motion/CCatmullPoint.h"
#include "document/motion/CDiscretizedCurve.h"
#include "document/motion/CFunctionBox.h"
#include "document/motion/CSpline.h"
#include "foundation/persist/CPersistentStore.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <typeinfo>

namespace {

// Files older than this hold a dropped double after the function's fields.
constexpr int kFirstVersionWithoutDroppedValue = 32;
// The version that added constant z.
constexpr int kConstantZVersion = 52;
// Below this rise of the velocity between two locked keys, the peg travels the run by arc length alone.
constexpr double kFlatVelocity = 0.000001;
// The most samples or frame points reserved ahead of a sampling.
constexpr long long kMostReserved = 1 << 20;

C3DPoint Difference(const C3DPoint& a, const C3DPoint& b)
{
    return C3DPoint(a.GetX() - b.GetX(), a.GetY() - b.GetY(), a.GetZ() - b.GetZ());
}

// The sum of the terms weight·vector, each component rounded to a float.
C3DPoint Combine(std::initializer_list<std::pair<double, C3DPoint>> terms)
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    for (const auto& [weight, vector] : terms) {
        x += weight * vector.GetX();
        y += weight * vector.GetY();
        z += weight * vector.GetZ();
    }
    return C3DPoint(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

// a + (b - a)·w, in floats.
C3DPoint Toward(const C3DPoint& a, const C3DPoint& b, float w)
{
    return C3DPoint(a.GetX() + (b.GetX() - a.GetX()) * w, a.GetY() + (b.GetY() - a.GetY()) * w,
                    a.GetZ() + (b.GetZ() - a.GetZ()) * w);
}

// The share of near in the two lengths together: 3 and 1 give 0.75. Two zero lengths, from keys
// that coincide, give 0 instead of a division of zero by zero.
double ChordWeight(double near, double far)
{
    double const sum = near + far;
    return sum == 0.0 ? 0.0 : near / sum;
}

} // namespace

// The peg's velocity function as the timing reads it: the value at a frame and the frame at which a value is
// reached. Without a function the velocity rises evenly, one unit a frame. A timing asks the function once or twice
// per sample and once per frame of the path; a spline (what a peg's velocity is made as) answers through a lookup of
// the same values, the function staying as it is while the path is timed.
class CCatmullCurve::Timing
{
public:
    // A missing holder and a holder without a function are treated alike. The velocity is sampled
    // once here, and FrameOf searches those samples, so a Timing must not outlive a change to the
    // function.
    explicit Timing(CFunctionBox* holder) : m_function(holder ? holder->Get() : nullptr)
    {
        if (!m_function)
            return;
        m_function->DiscretizeCurve(m_curve, s_velocitySamples);
        // Only the spline's own ValueAt and FrameFromValue are the ones the lookup answers for.
        if (typeid(*m_function) == typeid(CSpline))
            m_lookup.emplace(static_cast<const CSpline&>(*m_function));
    }

    double At(double frame)
    {
        if (!m_function)
            return frame;
        return m_lookup ? m_lookup->ValueAt(frame) : m_function->ValueAt(frame);
    }
    // -1 when the velocity never reaches value.
    double FrameOf(double value, double startFrame)
    {
        // Matches At, which without a function returns the frame itself, so value and frame are
        // the same number.
        if (!m_function)
            return value;
        if (!m_lookup)
            return m_function->FrameFromValue(m_curve, value, startFrame);
        return m_function->FrameFromValueThrough(m_curve, value, startFrame, [this](int left, int right, double frame) {
            return m_lookup->CurveValue(left, right, frame);
        });
    }

private:
    CFunctionBase* m_function;
    CDiscretizedCurve m_curve;
    std::optional<CSpline::Lookup> m_lookup;
};

CCatmullCurve::CCatmullCurve() = default;

CCatmullCurve::CCatmullCurve(short firstFrame, const C3DPoint& firstPosition, short lastFrame,
                             const C3DPoint& lastPosition, CFunctionBox* velocity, bool depthLocked)
    : C3DFunction(depthLocked), m_velocity(velocity)
{
    // Both end keys are locked, so the path starts and ends at the given frames whatever is added
    // between them.
    auto first = std::make_unique<CCatmullPoint>(true, true);
    first->SetPoint(firstPosition);
    first->SetFrame(firstFrame);
    auto last = std::make_unique<CCatmullPoint>(true, true);
    last->SetPoint(lastPosition);
    last->SetFrame(lastFrame);
    m_points.push_back(std::move(first));
    m_points.push_back(std::move(last));
    Resequence();
}

CCatmullCurve::~CCatmullCurve() = default;

void CCatmullCurve::Load(CPersistentStore& store)
{
    C3DFunction::Load(store);
    // The old value has to be read even though it is not kept, or the reads after it would start
    // eight bytes too early.
    if (store.GetFileVersion() < kFirstVersionWithoutDroppedValue) {
        double dropped = 0.0;
        store >> dropped;
    }
    // Files from before the flag existed load with it off, even into an object that had it on.
    m_constantZ = false;
    if (store.GetFileVersion() >= kConstantZVersion)
        store >> m_constantZ;
}

void CCatmullCurve::Store(CPersistentStore& store) const
{
    // Writes the layout that Load expects from version 52 on: the shared fields, then the flag,
    // with no dropped double between them.
    C3DFunction::Store(store);
    store << m_constantZ;
}

std::unique_ptr<C3DFunctionPoint> CCatmullCurve::MakeNewPointObject() const
{
    return std::make_unique<CCatmullPoint>();
}

std::unique_ptr<C3DFunction> CCatmullCurve::Duplicate(bool withPoints)
{
    auto copy = std::make_unique<CCatmullCurve>();
    copy->SetFunctionResolution(GetFunctionResolution());
    copy->m_constantZ = m_constantZ;
    // A copy without points gets the resolution and the constant z flag but no velocity. With
    // points, it refers to the same velocity holder as this path, so both follow one function.
    if (withPoints) {
        copy->m_velocity = m_velocity;
        copy->MakeCopy(this);
    }
    return copy;
}

void CCatmullCurve::MakeCopy(C3DFunction* source)
{
    // Clearing the keys of a path that is its own source would destroy what is to be copied.
    if (!source || source == this)
        return;
    m_points.clear();
    for (const auto& point : source->GetPointList()) {
        if (const auto* const key = dynamic_cast<const CCatmullPoint*>(point.get())) {
            m_points.push_back(std::make_unique<CCatmullPoint>(*key));
        } else {
            // A key of another kind of path keeps its own fields and takes a plain shape.
            auto copy = std::make_unique<CCatmullPoint>(false, false, 0.0f, 0.0f, 0.0f);
            static_cast<C3DFunctionPoint&>(*copy) = *point;
            m_points.push_back(std::move(copy));
        }
    }
    CopySettings(*source);
    m_cache.MakeCopy(&source->GetDiscretizedCurve());
    // The samples just copied are not relied on for long: being dirty, the path is sampled again
    // from its own keys at the next lookup that needs the cache.
    MakeDirty();
}

// Builds one locked key per frame from a list of positions: with firstFrame 5, the first three
// land on frames 5, 6 and 7. Keys and velocity of the path are replaced, and a count larger than
// the list is cut to its size.
void CCatmullCurve::MakeCopyFromPoints(const std::vector<C3DPoint>& positions, int firstFrame, int count,
                                       CFunctionBox* velocity)
{
    m_points.clear();
    m_velocity = velocity;
    count = std::min(count, static_cast<int>(positions.size()));
    for (int i = 0; i < count; ++i) {
        auto key = std::make_unique<CCatmullPoint>(true, true, 0.0f, 0.0f, 0.0f);
        key->SetPointNumber(static_cast<short>(i));
        key->SetPoint(positions[static_cast<std::size_t>(i)]);
        key->SetFrame(firstFrame + i);
        m_points.push_back(std::move(key));
    }
    // Only the two end keys take the preferred shape; the ones between keep the zeros they were
    // made with. With a single position, front and back are the same key.
    if (!m_points.empty()) {
        static_cast<CCatmullPoint&>(*m_points.front()).SetShapeFromPreferences();
        static_cast<CCatmullPoint&>(*m_points.back()).SetShapeFromPreferences();
    }
    ClearDiscretization();
    Resequence();
}

bool CCatmullCurve::IsOKToAddPoint(const C3DPoint& /*position*/, double frame, PointIterator& place)
{
    return FindInnerPlace(frame, place);
}

void CCatmullCurve::AddPoint(bool constantKeyFrame, const C3DPoint& position, double frame, short& number,
                             bool lockInTime, bool checkTolerance, double tolerance)
{
    // A refused key leaves number unchanged. For an unlocked key that is accepted, frame is
    // provisional: the next sampling works out a new one from the path around it.
    if (!AcceptsNewKey(frame, position, checkTolerance, tolerance))
        return;
    auto key = std::make_unique<CCatmullPoint>();
    key->SetPoint(position);
    key->SetLockInTime(lockInTime);
    key->SetFrame(frame);
    key->SetConstantKeyFrame(constantKeyFrame);
    number = InsertNumberedKey(std::move(key));
}

void CCatmullCurve::MovePoint(short number, const C3DPoint& position, double& frame)
{
    C3DFunctionPoint* const key = GetFunctionPoint(number);
    // An unknown number leaves frame as the caller passed it. For an unlocked key the frame handed
    // back is the one before resampling, which may move it, since its time depends on distances.
    if (!key)
        return;
    key->SetPoint(position);
    frame = key->GetFrame();
    MakeDirty();
}

// The flag acts on the run that starts at the key: the peg holds there until the next locked key.
// On an unlocked key it has no effect on the run, which takes the flag of the key it starts from.
void CCatmullCurve::SetConstantInterval(short number, double /*frame*/, bool constant)
{
    if (C3DFunctionPoint* const key = GetFunctionPoint(number))
        key->SetConstantKeyFrame(constant);
    MakeDirty();
}

void CCatmullCurve::SetConstantZ(bool constantZ)
{
    m_constantZ = constantZ;
    MakeDirty();
}

void CCatmullCurve::AddNewCurvePoint(double x, double y, double z, bool constantKeyFrame)
{
    // The frame 0 is a placeholder; samples get their real frames in ApplyVelocity, once the whole
    // curve is laid out and its length can be measured.
    C3DCurvePoint sample(C3DPoint(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)), 0.0);
    sample.SetConstant(constantKeyFrame);
    m_cache.AppendCurvePoint(sample);
}

// Finds where the run starting at index ends. The last key ends a run even when it is unlocked.
// With keys locked, unlocked, unlocked, locked, index 0 gives 3. The index must not be that of the
// last key, as the result would lie past the list.
std::size_t CCatmullCurve::NextLockedKey(std::size_t index) const
{
    std::size_t next = index + 1;
    while (next + 1 < m_points.size() && !m_points[next]->GetLockedInTime())
        ++next;
    return next;
}

// Spreads the unlocked keys of a run over its time by straight distance, a first estimate that
// sets how many samples each segment gets. ApplyVelocity later replaces these frames with the
// timed ones.
void CCatmullCurve::PlaceUnlockedKeys(std::size_t first)
{
    std::size_t const locked = NextLockedKey(first);
    double total = 0.0;
    for (std::size_t i = first + 1; i <= locked; ++i) {
        total += m_points[i]->Distance(m_points[i - 1].get());
        // Until the second loop runs, the frame field holds the distance travelled so far. The
        // locked key is skipped because its real frame is still needed for the span.
        if (i < locked)
            m_points[i]->SetFrame(total);
    }
    double const start = m_points[first]->GetFrame();
    double const span = m_points[locked]->GetFrame() - start;
    std::size_t const inner = locked - first - 1;
    for (std::size_t i = first + 1; i < locked; ++i) {
        // Keys that all lie at one place share the run's time evenly.
        double const share = total > 0.0 ? m_points[i]->GetFrame() / total
                                         : static_cast<double>(i - first) / static_cast<double>(inner + 1);
        // For chords of 2, 3 and 5 in a run from frame 10 to 30, the shares are 0.2 and 0.5 and
        // the keys land on frames 14 and 20.
        m_points[i]->SetFrame(span * share + start);
    }
}

// Appends the samples after the segment's start key, up to and including its end key; the start
// key's sample is already there from the caller or the previous segment. Returns the step count,
// which can be 0 although one sample was added.
int CCatmullCurve::AppendSegmentSamples(std::size_t segment)
{
    const auto& p0 = static_cast<const CCatmullPoint&>(*m_points[segment]);
    const auto& p1 = static_cast<const CCatmullPoint&>(*m_points[segment + 1]);
    // At either end of the path the missing neighbour is the key itself. Its chord is then zero
    // and the other chord's weight becomes zero too, so the curve has a zero tangent at the first
    // and last keys.
    const C3DPoint& pp = segment > 0 ? static_cast<const C3DPoint&>(*m_points[segment - 1]) : p0;
    const C3DPoint& p2 = segment + 2 < m_points.size() ? static_cast<const C3DPoint&>(*m_points[segment + 2]) : p1;

    // Two steps for each started frame, up to the resolution: 4.5 frames give 10 steps, and 30
    // frames give 40 when the resolution is 40.
    int const steps = std::clamp(static_cast<int>(2.0 * std::ceil(p1.GetFrame() - p0.GetFrame())), 0,
                                 std::max<int>(GetFunctionResolution(), 0));
    // The shorter chord weighs more in the tangent: with 1 unit arriving and 3 leaving, a0 is
    // 0.75, so the arriving chord counts three times as much as the leaving one. This keeps a long
    // segment from swinging the curve around a nearby key.
    double const a0 = ChordWeight(p1.Distance(&p0), p0.Distance(&pp));
    double const a1 = ChordWeight(p2.Distance(&p1), p1.Distance(&p0));
    C3DPoint const in0 = Difference(p0, pp);
    C3DPoint const out = Difference(p1, p0);
    C3DPoint const out1 = Difference(p2, p1);
    double const t0 = 1.0 - p0.GetTension();
    double const c0 = p0.GetContinuity();
    double const b0 = p0.GetBias();
    double const t1 = 1.0 - p1.GetTension();
    double const c1 = p1.GetContinuity();
    double const b1 = p1.GetBias();
    C3DPoint const tangent0 =
        Combine({{a0 * t0 * (1 + c0) * (1 + b0), in0}, {(1 - a0) * t0 * (1 - c0) * (1 - b0), out}});
    C3DPoint const tangent1 =
        Combine({{a1 * t1 * (1 - c1) * (1 + b1), out}, {(1 - a1) * t1 * (1 + c1) * (1 - b1), out1}});

    for (int s = 1; s < steps; ++s) {
        double const u = static_cast<double>(s) / steps;
        double const u2 = u * u;
        double const u3 = u2 * u;
        auto hermite = [&](double k0, double k1, double m0, double m1) {
            // A cubic that equals k0 at u = 0 and k1 at u = 1, with slopes m0 and m1 there. From 0
            // to 8 with zero slopes, u = 0.5 gives 6 - 2 = 4.
            return k0 + m0 * u + (3.0 * (k1 - k0) - 2.0 * m0 - m1) * u2 + (2.0 * (k0 - k1) + m0 + m1) * u3;
        };
        AddNewCurvePoint(static_cast<float>(hermite(p0.GetX(), p1.GetX(), tangent0.GetX(), tangent1.GetX())),
                         static_cast<float>(hermite(p0.GetY(), p1.GetY(), tangent0.GetY(), tangent1.GetY())),
                         static_cast<float>(hermite(p0.GetZ(), p1.GetZ(), tangent0.GetZ(), tangent1.GetZ())), false);
    }
    // The end key is added from its own coordinates rather than the cubic, so the curve passes
    // through it without rounding error.
    AddNewCurvePoint(p1.GetX(), p1.GetY(), p1.GetZ(), p1.GetConstantKeyFrame());
    return steps;
}

void CCatmullCurve::DiscretizeCurve(bool force)
{
    if (!IsDirty() && !force)
        return;
    m_cache.ClearAll();
    // The cache stays empty and the path dirty; ValueAt answers from the keys when there are fewer
    // than two.
    if (m_points.size() < 2)
        return;
    // The reservation only spares reallocations; a path of far-apart keys must not overflow it.
    long long const duration = GetDuration();
    m_cache.Prepare(static_cast<int>(std::min((duration + KeyCount()) * 3, kMostReserved)),
                    static_cast<int>(std::min(duration, kMostReserved)));

    const C3DFunctionPoint& first = *m_points.front();
    AddNewCurvePoint(first.GetX(), first.GetY(), first.GetZ(), first.GetConstantKeyFrame());
    m_cache.PointAt(0)->SetFrame(first.GetFrame());
    // Maps each key to its sample, which is how ApplyVelocity finds the runs. Segments of 10 and
    // then 0 steps give 0, 10, 11.
    std::vector<unsigned> indices;
    indices.reserve(m_points.size());
    indices.push_back(0);

    unsigned count = 0;
    bool runConstant = false;
    for (std::size_t segment = 0; segment + 1 < m_points.size(); ++segment) {
        const C3DFunctionPoint& p0 = *m_points[segment];
        const C3DFunctionPoint& p1 = *m_points[segment + 1];
        // Only the key that starts a run decides whether it is held. Unlocked keys must get their
        // frames before the segment is sampled, because the step count comes from those frames.
        if (segment == 0 || p0.GetLockedInTime()) {
            runConstant = p0.GetConstantKeyFrame();
            if (!runConstant && !p1.GetLockedInTime())
                PlaceUnlockedKeys(segment);
        }
        if (!runConstant) {
            int const steps = AppendSegmentSamples(segment);
            // A segment without steps still has its end key's sample.
            count += static_cast<unsigned>(std::max(steps, 1));
        } else if (p1.GetLockedInTime()) {
            AddNewCurvePoint(p1.GetX(), p1.GetY(), p1.GetZ(), p1.GetConstantKeyFrame());
            ++count;
        }
        // In a held run the unlocked keys add no sample and repeat the index of the run's start:
        // locked, unlocked, locked gives 0, 0, 1.
        indices.push_back(count);
    }
    ApplyVelocity(indices);
    ClearDirty();
}

// Walks the runs between locked keys, giving samples and unlocked keys their frames and appending
// the frame points. It needs the complete samples and their key indices, so it comes last in a
// sampling.
void CCatmullCurve::ApplyVelocity(const std::vector<unsigned>& indices)
{
    if (m_points.size() < 2 || indices.size() < m_points.size() || m_cache.GetCurveLength() == 0)
        return;
    Timing velocity(m_velocity);
    // Starts at 0 whatever the first key's frame and carries on from run to run, because ValueAt
    // uses the whole frame as the index of its frame point.
    int frame = 0;
    auto sample = [this](unsigned index) -> C3DCurvePoint& { return *m_cache.PointAt(static_cast<int>(index)); };

    for (std::size_t k = 0; k + 1 < m_points.size();) {
        std::size_t const l = NextLockedKey(k);
        const C3DFunctionPoint& runStart = *m_points[k];
        const C3DFunctionPoint& runEnd = *m_points[l];
        int const f0 = static_cast<int>(runStart.GetFrame());
        int const fL = static_cast<int>(runEnd.GetFrame());
        int const span = fL - f0;
        unsigned const i0 = indices[k];
        unsigned const iEnd = std::min<unsigned>(indices[l], static_cast<unsigned>(m_cache.GetCurveLength() - 1));
        sample(i0).SetFrame(f0);

        if (!runStart.GetConstantKeyFrame()) {
            double const vs = velocity.At(f0);
            double const ve = velocity.At(fL);
            double length = 0.0;
            // The length is the sum of the straight steps between samples, so a higher resolution
            // measures the curve more closely.
            for (unsigned i = i0 + 1; i <= iEnd; ++i)
                length += sample(i).Distance(&sample(i - 1));
            double travelled = 0.0;
            std::size_t inner = k + 1;
            // A sample's velocity is the one its predecessor's step ended on: the velocity curve is searched once per
            // sample instead of twice, which counts when a drag re-times every path it moves.
            double velocityBefore = vs;
            for (unsigned i = i0 + 1; i <= iEnd; ++i) {
                travelled += sample(i).Distance(&sample(i - 1));
                double share = 1.0;
                // The last sample skips the search and gets the full share, so the run ends on its
                // locked key's frame. A run without any span puts its samples on that one frame.
                if (i != iEnd && span != 0) {
                    share = length > 0.0 ? travelled / length : 1.0;
                    if (ve - vs > kFlatVelocity) {
                        // Converts distance into time: in a run over frames 0 to 20 with velocity
                        // from 0 to 10, half the distance asks when the velocity reaches 5. If
                        // that is frame 14, the share becomes 14 / 20 = 0.7. When the value is
                        // never reached, the share of the distance stands.
                        double const reached = velocity.FrameOf(vs + share * (ve - vs), f0);
                        if (reached >= 0.0)
                            share = (reached - f0) / span;
                    }
                    share = std::clamp(share, 0.0, 1.0);
                }
                double const fb = f0 + share * span;
                sample(i).SetFrame(fb);
                for (; inner < l && indices[inner] <= i; ++inner) {
                    // An unlocked key takes the time of the sample that lies on it, so sampling
                    // writes to the keys as well as to the cache.
                    if (indices[inner] == i)
                        m_points[inner]->SetFrame(fb);
                }

                const C3DCurvePoint& a = sample(i - 1);
                const C3DCurvePoint& b = sample(i);
                double const velocityAfter = velocity.At(fb);
                float const va = static_cast<float>(velocityBefore);
                float const vb = static_cast<float>(velocityAfter);
                velocityBefore = velocityAfter;
                // Places the whole frames up to this sample. Equal velocities would divide by
                // zero, so such a frame takes one of the two samples as it is. Otherwise the
                // velocity sets the mix: between 2 and 4, a frame with velocity 3 lies halfway.
                for (; frame <= fb; ++frame) {
                    C3DPoint position;
                    if (va == vb) {
                        position = frame == fb ? b : a;
                    } else {
                        position = Toward(a, b, (static_cast<float>(velocity.At(frame)) - va) / (vb - va));
                    }
                    if (m_constantZ && frame < fb)
                        position.SetZ(runStart.GetZ());
                    m_cache.AppendFramePoint(position, i - 1, i);
                }
            }
            // The samples are flattened after the timing, since doing it earlier would shorten the
            // measured distances and shift the frames. The run's end sample keeps its own z.
            if (m_constantZ) {
                float const z = sample(i0).GetZ();
                for (unsigned i = i0 + 1; i < iEnd; ++i)
                    sample(i).SetZ(z);
            }
        } else {
            // Nothing moves in a held run, so its unlocked keys collapse onto the start frame. In
            // a first run from frame 0 to 4, frames 0 to 3 stand at the start key and frame 4 is
            // already at the end key.
            for (std::size_t inner = k + 1; inner < l; ++inner)
                m_points[inner]->SetFrame(f0);
            for (; frame < fL; ++frame)
                m_cache.AppendFramePoint(runStart, i0, i0);
            // The limit matters when the path ends on an unlocked key: that held run added no
            // sample of its own, so the index stays on the start's.
            unsigned const next = std::min(i0 + 1, iEnd);
            m_cache.AppendFramePoint(runEnd, next, next);
            ++frame;
        }
        k = l;
    }
    // Earlier samples on locked keys get their frame when the next run starts from them. The last
    // one has no run after it, and here it takes the key's frame without the cut to a whole
    // number.
    sample(static_cast<unsigned>(m_cache.GetCurveLength() - 1)).SetFrame(m_points.back()->GetFrame());
}

C3DPoint CCatmullCurve::ValueAt(double frame, bool /*flag*/, C3DPoint* before, C3DPoint* after)
{
    if (m_points.empty())
        return C3DPoint();
    // This is the one case in which before and after are written; on longer paths they stay as the
    // caller left them.
    if (m_points.size() == 1) {
        C3DPoint const only = *m_points.front();
        if (before)
            *before = only;
        if (after)
            *after = only;
        return only;
    }
    // A frame that is not a number stands at the start.
    if (frame <= m_points.front()->GetFrame() || std::isnan(frame))
        return *m_points.front();
    if (frame >= m_points.back()->GetFrame())
        return *m_points.back();
    // A dirty path can still answer for a locked key without sampling, as its frame is fixed. An
    // unlocked key's frame may change in the sampling, so it cannot be used yet.
    if (IsDirty()) {
        std::size_t const index = LowerBound(frame);
        if (index < m_points.size() && m_points[index]->GetFrame() == frame && m_points[index]->GetLockedInTime())
            return *m_points[index];
        DiscretizeCurve(false);
    }

    double const whole = std::floor(frame);
    int const current = static_cast<int>(whole);
    C3DPoint position;
    m_cache.GetFramePoint(current, position);
    if (frame == whole || current + 1 >= m_cache.GetNumberOfFramePoints())
        return position;

    // These are the samples on the outer sides of the two whole frames. When they are the same or
    // neighbours, no bend lies between the frames and a straight blend of the two frame points is
    // enough.
    unsigned const first = m_cache.GetFramePointBefore(current);
    unsigned const second = m_cache.GetFramePointAfter(current + 1);
    if (second <= first + 1) {
        C3DPoint next;
        m_cache.GetFramePoint(current + 1, next);
        C3DPoint result;
        result.Interpolate(&position, &next, frame - whole);
        return result;
    }
    // Several samples lie between the two frames, so the step containing the frame is searched to
    // follow the bend. With samples at 6.5, 7.2, 7.6 and 8.1, frame 7.3 falls between 7.2 and 7.6
    // at t = 0.1 / 0.4 = 0.25.
    for (unsigned i = first + 1; i <= second && static_cast<int>(i) < m_cache.GetCurveLength(); ++i) {
        const C3DCurvePoint& b = *m_cache.PointAt(static_cast<int>(i));
        if (b.GetFrame() <= frame)
            continue;
        const C3DCurvePoint& a = *m_cache.PointAt(static_cast<int>(i - 1));
        double const gap = b.GetFrame() - a.GetFrame();
        C3DPoint result;
        result.Interpolate(&a, &b, gap > 0.0 ? (frame - a.GetFrame()) / gap : 0.0);
        return result;
    }
    return position;
}
