/*
 * Builds, copies, edits, measures and stores the motion that a peg shares with its clones.
 * Construction and loading both fill a set of function holders and finish by linking the motion
 * path and a velocity-based scale to the velocity holder of that same set, so a step that replaces
 * those functions has to link again. Frame edits shift or clear keys but leave the stored duration
 * alone; SetPegDuration or ResequenceFunctions records it. Loading fills either the peg's own set
 * or the dropped set, so a drop can be read in full without disturbing the peg.
 */
#include "document/scene/AS_CommonPegLevel.h"

#include "document/dragdrop/DD_DropMode.h"
#include "document/motion/C3DInterpolation.h"
#include "document/motion/CCatmullCurve.h"
#include "document/motion/CSpline.h"
#include "document/motion/CVelocityBased.h"
#include "document/motion/SceneKeyPreferences.h"
#include "document/scene/AS_CommonLevelId.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/vector/VS_Matrix.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kSkewingVersion = 52;
constexpr int kCommonIdVersion = 32;

// A Bezier function from first to last over frames 0 … duration - 1, shaped by the user's key preferences.
std::unique_ptr<CFunctionBase> FlatSpline(int duration, double first, double last)
{
    auto spline = std::make_unique<CSpline>(0, first, static_cast<short>(duration - 1), last,
                                            SceneKeyPreferences::UseLinearSpline());
    bool const constant = SceneKeyPreferences::CreateConstantKeyFrame();
    for (auto& key : spline->GetPointList())
        key->SetConstantKeyFrame(constant);
    return spline;
}

void MarkKeysConstant(C3DFunction& function, bool constant)
{
    for (auto& key : function.GetPointList())
        key->SetConstantKeyFrame(constant);
}

template <class Box> void ForEachFunction(AS_CommonPegLevel::Attributes& set, Box&& each)
{
    // Empty holders are skipped, so the callback receives a live reference and the edits built on
    // this also work on a partly filled set.
    for (CFunctionBox* box : {&set.rotationAngle, &set.scaleNS, &set.scaleEW, &set.skewingAngle, &set.velocity}) {
        if (box->Get())
            each(*box->Get());
    }
}

template <class Each> void ForEachPath(AS_CommonPegLevel::Attributes& set, Each&& each)
{
    for (C3DFunctionBox* box : {&set.motionPath, &set.pivotPath}) {
        if (box->Get())
            each(*box->Get());
    }
}

void StoreFunction(CPersistentStore& store, const CPersistentObjBase* function)
{
    store.StoreObject(function);
}

} // namespace

AS_CommonPegLevel::Attributes& AS_CommonPegLevel::Attributes::operator=(Attributes& other)
{
    if (this == &other)
        return *this;
    duration = other.duration;
    createdEmpty = other.createdEmpty;
    for (auto [mine, theirs] : {std::pair{&rotationAngle, &other.rotationAngle}, std::pair{&scaleNS, &other.scaleNS},
                                std::pair{&scaleEW, &other.scaleEW}, std::pair{&skewingAngle, &other.skewingAngle},
                                std::pair{&velocity, &other.velocity}})
        mine->Set(theirs->Release());
    motionPath.Set(other.motionPath.Release());
    pivotPath.Set(other.pivotPath.Release());
    CopyStaticAttributes(other);
    // The motion path and scale just taken may still point at the other set's velocity holder,
    // which is now empty and may be destroyed first.
    InitFunctionConnections();
    return *this;
}

void AS_CommonPegLevel::Attributes::CopyStaticAttributes(const Attributes& other)
{
    velocityScalingLink = other.velocityScalingLink;
    staticScale = other.staticScale;
    staticSkewing = other.staticSkewing;
    staticRotation = other.staticRotation;
    proportionalScaling = other.proportionalScaling;
    pivotAppliesToScaling = other.pivotAppliesToScaling;
}

void AS_CommonPegLevel::Attributes::InitFunctionConnections()
{
    if (auto* curve = dynamic_cast<CCatmullCurve*>(motionPath.Get()))
        curve->SetVelocityFunction(&velocity);
    // Only one scale is linked: east-west is looked at just when north-south is not
    // velocity-based.
    if (auto* scale = dynamic_cast<CVelocityBased*>(scaleNS.Get()))
        scale->SetReferenceFunction(&velocity);
    else if (auto* other = dynamic_cast<CVelocityBased*>(scaleEW.Get()))
        other->SetReferenceFunction(&velocity);
}

AS_CommonPegLevel::AS_CommonPegLevel()
{
    InitializePegCommon(3, true);
}

AS_CommonPegLevel::AS_CommonPegLevel(const UT_String& name, AS_CommonLevelId id, int duration) : AS_CommonLevel(name)
{
    SetId(id);
    InitializePegCommon(duration, true);
}

AS_CommonPegLevel::AS_CommonPegLevel(const UT_String& name, AS_CommonLevelId id, AS_CommonPegLevel* source)
    : AS_CommonLevel(name)
{
    SetId(id);
    Attributes& from = source->m_attributes;
    InitializePegCommon(from.duration, false);
    for (auto [mine, theirs] :
         {std::pair{&m_attributes.rotationAngle, &from.rotationAngle}, std::pair{&m_attributes.scaleNS, &from.scaleNS},
          std::pair{&m_attributes.scaleEW, &from.scaleEW}, std::pair{&m_attributes.skewingAngle, &from.skewingAngle},
          std::pair{&m_attributes.velocity, &from.velocity}}) {
        if (theirs->Get())
            mine->Set(theirs->Get()->Duplicate(true));
    }
    if (from.motionPath.Get())
        m_attributes.motionPath.Set(from.motionPath.Get()->Duplicate(true));
    if (from.pivotPath.Get())
        m_attributes.pivotPath.Set(from.pivotPath.Get()->Duplicate(true));
    m_attributes.CopyStaticAttributes(from);
    // Has to follow the duplication: the copied path and scale must be timed by this peg's
    // velocity, not the source's.
    m_attributes.InitFunctionConnections();
}

AS_CommonPegLevel::~AS_CommonPegLevel() = default;

void AS_CommonPegLevel::InitializePegCommon(int duration, bool createFunctions)
{
    // Judged on the requested duration, before it is raised to the minimum: 0 gives an empty peg
    // of 2 frames, while 1 gives a peg of 2 frames that does not count as empty.
    m_attributes.createdEmpty = duration < 1;
    m_attributes.duration = std::max(duration, s_minDuration);
    if (createFunctions)
        CreateDefaultFunctions(m_attributes.duration);
    m_attributes.velocityScalingLink = false;
    m_attributes.staticRotation = 0;
    m_attributes.staticScale = C2DPoint(1, 1);
    m_cubeValid = false;
    m_attributes.staticSkewing = 0;
    m_attributes.proportionalScaling = false;
    m_attributes.pivotAppliesToScaling = false;
}

void AS_CommonPegLevel::CreateDefaultFunctions(int duration)
{
    auto const last = static_cast<short>(duration - 1);
    m_attributes.rotationAngle.Set(FlatSpline(duration, 0, 0));
    m_attributes.scaleNS.Set(FlatSpline(duration, 1, 1));
    m_attributes.scaleEW.Set(FlatSpline(duration, 1, 1));
    m_attributes.skewingAngle.Set(FlatSpline(duration, 0, 0));
    m_attributes.velocity.Set(FlatSpline(duration, 0, 100));
    bool const constant = SceneKeyPreferences::CreateConstantKeyFrame();
    auto motion = std::make_unique<CCatmullCurve>(0, C3DPoint(), last, C3DPoint(), &m_attributes.velocity, false);
    MarkKeysConstant(*motion, constant);
    m_attributes.motionPath.Set(std::move(motion));
    auto pivot = std::make_unique<C3DInterpolation>(0, C3DPoint(), last, C3DPoint(), false);
    MarkKeysConstant(*pivot, constant);
    m_attributes.pivotPath.Set(std::move(pivot));
    m_attributes.InitFunctionConnections();
    m_cubeValid = false;
}

bool AS_CommonPegLevel::SetPegDuration(int duration)
{
    if (duration < s_minDuration)
        return false;
    // An empty peg still holds the default functions it was made with, which end at its old last frame. They are
    // made again over the new duration, as for a peg made that long: left as they were, the functions nobody
    // rewrites afterwards (skewing, velocity) would end early, and loading replaces a skewing function that ends
    // early, so a stored and reloaded peg would not be the peg that was stored. A peg with motion of its own keeps
    // its functions: every command that changes its length fits them by its own rule (extend at either end,
    // stretch, restore).
    if (m_attributes.createdEmpty)
        CreateDefaultFunctions(duration);
    m_attributes.duration = duration;
    // The peg stops counting as empty, so the functions are remade only once here: an empty peg
    // set to 10 gets keys at 0 and 9, and a later call with 15 changes the duration but leaves
    // those keys in place.
    m_attributes.createdEmpty = false;
    return true;
}

void AS_CommonPegLevel::ResequenceFunctions(int duration)
{
    // A duration of 0, which DeleteFrames can return when everything was removed, turns the peg
    // back into an empty one of 2 frames.
    m_attributes.createdEmpty = duration < 1;
    m_attributes.duration = std::max(duration, s_minDuration);
    int const d = m_attributes.duration;
    ForEachFunction(m_attributes, [&](CFunctionBase& function) {
        // Velocity is recognised by address because its ends are fixed by a different rule from
        // those of the other functions.
        function.FixFunctionEnds(d, &function == m_attributes.velocity.Get());
        function.Resequence();
    });
    ForEachPath(m_attributes, [&](C3DFunction& path) {
        path.FixFunctionEnds(d);
        path.Resequence();
    });
}

void AS_CommonPegLevel::SetConstantPivot(const C3DPoint& pivot)
{
    C3DFunction* path = m_attributes.pivotPath.Get();
    if (!path)
        return;
    for (auto& key : path->GetPointList())
        key->SetPoint(pivot);
    // The samples are derived from the keys, so they are rebuilt at once; otherwise readers of the
    // curve could still get the old pivot.
    path->MakeDirty();
    path->DiscretizeCurve(true);
}

// A negative count takes frames out, which is how DeleteFrames uses it. The duration stays as it
// was, so the caller has to set it.
void AS_CommonPegLevel::CreateFrames(int from, int count)
{
    ForEachFunction(m_attributes, [&](CFunctionBase& function) { function.OffsetPoints(from, count); });
    ForEachPath(m_attributes, [&](C3DFunction& path) { path.OffsetPoints(from, count); });
}

int AS_CommonPegLevel::DeleteFrames(int from, int count, const DD_DropMode& mode)
{
    int const duration = m_attributes.duration;
    if (from >= duration)
        return duration;
    bool const allFour = mode.m_motion && mode.m_rotation && mode.m_scaling && mode.m_skew;
    // Two cases close the gap: an explicit shift, and a removal from frame 0 with motion,
    // rotation, scaling and skew all selected.
    if (mode.m_removeMode == DD_DropMode::eRemoveAndShift || (from == 0 && allFour)) {
        CreateFrames(from, -count);
        // A range reaching past the end removes only the frames that exist. With duration 10,
        // removing 3 from frame 2 gives 7, while removing 5 from frame 8 gives max(8, 5) = 8.
        return std::max(from, duration - count);
    }
    // Velocity and pivot path go along when motion, rotation and scaling are all selected, even if
    // their own flags are off.
    bool const timing = mode.m_motion && mode.m_rotation && mode.m_scaling;
    int longest = 0;
    // An unselected function still spans the old length, so it holds the duration; a missing one
    // counts for neither side. With duration 10 and clears that yield 6 and 4, the result is 6, or
    // 10 if an existing skewing function was not selected.
    bool leftAlone = false;
    auto clear = [&](auto* function, bool selected) {
        if (!function)
            return;
        if (selected)
            longest = std::max(longest, function->ClearPoints(from, count));
        else
            leftAlone = true;
    };
    clear(m_attributes.rotationAngle.Get(), mode.m_rotation);
    clear(m_attributes.scaleNS.Get(), mode.m_scaling);
    clear(m_attributes.scaleEW.Get(), mode.m_scaling);
    clear(m_attributes.skewingAngle.Get(), mode.m_skew);
    clear(m_attributes.motionPath.Get(), mode.m_motion);
    clear(m_attributes.velocity.Get(), mode.m_velocity || timing);
    clear(m_attributes.pivotPath.Get(), mode.m_pivotPath || timing);
    return leftAlone ? duration : longest;
}

void AS_CommonPegLevel::GetBoundingCube(SP_Cube& cube, const VS_Matrix& matrix)
{
    RecalcBoundingCube(matrix);
    cube = m_cube;
}

void AS_CommonPegLevel::RecalcBoundingCube(const VS_Matrix& matrix)
{
    m_cube.Reset();
    if (C3DFunction* path = m_attributes.motionPath.Get()) {
        CDiscretized3DCurve& samples = path->GetDiscretizedCurve();
        for (int i = 0; i < samples.GetCurveLength(); ++i) {
            C3DCurvePoint sample;
            samples.GetCurvePoint(i, sample);
            VS_Vector point(sample.GetX(), sample.GetY(), sample.GetZ());
            // Each sample is transformed before the cube grows, which can fit tighter under a
            // rotation than transforming a finished cube would.
            m_cube.ExtendToInclude(matrix.TransformVector(point));
        }
    }
    m_cubeValid = true;
}

void AS_CommonPegLevel::Load(CPersistentStore& store)
{
    AS_CommonLevel::Load(store);
    PropertyLoad(store, false);
}

void AS_CommonPegLevel::Store(CPersistentStore& store) const
{
    AS_CommonLevel::Store(store);
    PropertyStore(store);
}

void AS_CommonPegLevel::PropertyStore(CPersistentStore& store) const
{
    const Attributes& a = m_attributes;
    // The order here is the file format, and PropertyLoad reads it step for step; a new field
    // needs a version test there, as skewing has.
    store << static_cast<std::int32_t>(a.duration);
    StoreFunction(store, a.rotationAngle.Get());
    StoreFunction(store, a.scaleNS.Get());
    StoreFunction(store, a.scaleEW.Get());
    StoreFunction(store, a.skewingAngle.Get());
    StoreFunction(store, a.velocity.Get());
    StoreFunction(store, a.motionPath.Get());
    StoreFunction(store, a.pivotPath.Get());
    store << a.velocityScalingLink;
    a.staticScale.Store(store);
    store << a.staticRotation << a.staticSkewing << a.proportionalScaling << a.pivotAppliesToScaling;
}

void AS_CommonPegLevel::PropertyLoad(CPersistentStore& store, bool dropped)
{
    Attributes& a = dropped ? m_dropped : m_attributes;
    int const version = store.GetFileVersion();
    std::int32_t duration = 0;
    store >> duration;
    // Checked before anything in the set changes, so a rejected record leaves the previous values
    // in place.
    if (duration < s_minDuration)
        throw DB_Exception(store.UnexpectedDataMessage());
    a.duration = duration;
    a.createdEmpty = false;
    LoadFunction(store, a.rotationAngle);
    LoadFunction(store, a.scaleNS);
    LoadFunction(store, a.scaleEW);
    bool const hasSkewing = version >= kSkewingVersion;
    if (hasSkewing)
        LoadFunction(store, a.skewingAngle);
    LoadFunction(store, a.velocity);
    Load3DFunction(store, a.motionPath);
    Load3DFunction(store, a.pivotPath);
    store >> a.velocityScalingLink;
    a.staticScale.Load(store);
    store >> a.staticRotation;
    // The set may hold a value from an earlier load, which a file without static skewing would
    // otherwise leave standing.
    a.staticSkewing = 0;
    if (hasSkewing)
        store >> a.staticSkewing;
    store >> a.proportionalScaling;
    if (version < kCommonIdVersion) {
        std::int32_t levelId = 0;
        // Read only to move past it; the flag that follows would otherwise be taken from the wrong
        // bytes.
        store >> levelId;
    }
    store >> a.pivotAppliesToScaling;
    // A flat zero function covers three cases: a version below 52, no function held, and one whose
    // duration differs from the peg's, such as 20 against 30.
    if (!hasSkewing || !a.skewingAngle.Get() || a.skewingAngle.Get()->GetDuration() != a.duration)
        a.skewingAngle.Set(FlatSpline(a.duration, 0, 0));
    a.InitFunctionConnections();
}

void AS_CommonPegLevel::LoadFunction(CPersistentStore& store, CFunctionBox& box)
{
    std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
    // An object that is null or of another type leaves the box with the function it held before,
    // although the store has already moved past that object.
    if (auto* function = dynamic_cast<CFunctionBase*>(object.get())) {
        object.release();
        box.Set(std::unique_ptr<CFunctionBase>(function));
    }
}

void AS_CommonPegLevel::Load3DFunction(CPersistentStore& store, C3DFunctionBox& box)
{
    std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
    if (auto* function = dynamic_cast<C3DFunction*>(object.get())) {
        object.release();
        box.Set(std::unique_ptr<C3DFunction>(function));
    }
}
