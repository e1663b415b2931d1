/*
 * Places a peg in time and space: it turns scene frames into local ones, evaluates the shared
 * motion functions there, and combines the results with static values into matrices. The functions
 * live in the common part that clones share, while the start frame, offsets and loop belong to
 * each level. GetClippedFrameNumber and CycleLength carry the loop rules, and the value queries
 * add what the finished cycles have gained. Edits that create or delete frames change the common
 * functions and then resequence them.
 */
#include "document/scene/AS_PegLevelObj.h"

#include "document/dragdrop/DD_DropMode.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/C3DPoint.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/SP_Utils.h"
#include "document/motion/SceneKeyPreferences.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/vector/VS_Matrix.h"

#include <algorithm>
#include <cmath>

namespace {

// First and last file version whose loop value is stored as a double.
constexpr int kFloatLoopValueFirst = 30;
constexpr int kFloatLoopValueLast = 31;

VS_Vector Vector(const C3DPoint& point)
{
    return VS_Vector(point.GetX(), point.GetY(), point.GetZ());
}

} // namespace

// Static and animated values combined for one frame, ready for SP_Utils. The pivot goes into one
// of the two pivot fields and the other stays zero.
struct AS_PegLevelObj::Placement
{
    VS_Vector translation;
    VS_Vector scale;
    VS_Vector scalingPivot;
    VS_Vector rotationPivot;
    double angle = 0.0;
    double skew = 0.0;
};

AS_PegLevelObj::AS_PegLevelObj() : AS_PegLevelObj(kNoLevelId, nullptr) {}

AS_PegLevelObj::AS_PegLevelObj(DopeSheetLevelId id, AS_CommonPegLevel* common)
    : AS_ClonableLevel(kPegLevelType, id, common)
{
}

// The new level shares the source's common part, so a change to the functions shows in both.
AS_PegLevelObj::AS_PegLevelObj(AS_PegLevelObj* source, DopeSheetLevelId id) : AS_PegLevelObj(id, source->GetPegCommon())
{
}

AS_PegLevelObj::~AS_PegLevelObj() = default;

AS_PegLevelObj* AS_PegLevelObj::BuildPeg(const UT_String& name, DopeSheetLevelId id, int duration)
{
    return new AS_PegLevelObj(id, new AS_CommonPegLevel(name, AS_CommonLevelId(id), duration));
}

AS_PegLevelObj* AS_PegLevelObj::BuildLevel(const UT_String& name, DopeSheetLevelId id)
{
    return BuildPeg(name, id, 0);
}

AS_CommonPegLevel* AS_PegLevelObj::GetPegCommon() const
{
    // The cast is unchecked: it rests on the constructors taking no other kind of common part and
    // on Load refusing one.
    return static_cast<AS_CommonPegLevel*>(GetCommon());
}

void AS_PegLevelObj::Load(CPersistentStore& store)
{
    AS_ClonableLevel::Load(store);
    // Has to come before PropertyLoad, which treats the common part as a peg's to work out the
    // loop length.
    if (!dynamic_cast<AS_CommonPegLevel*>(GetCommon()))
        throw DB_Exception(store.UnexpectedDataMessage());
    PropertyLoad(store, false, true);
}

void AS_PegLevelObj::Store(CPersistentStore& store) const
{
    AS_ClonableLevel::Store(store);
    PropertyStore(store);
}

void AS_PegLevelObj::StoreWithoutCommon(CPersistentStore& store)
{
    AS_ClonableLevel::StoreWithoutCommon(store);
    PropertyStore(store);
}

void AS_PegLevelObj::LoadWithoutCommon(CPersistentStore& store)
{
    AS_ClonableLevel::LoadWithoutCommon(store);
    PropertyLoad(store, false, true);
}

void AS_PegLevelObj::PropertyStore(CPersistentStore& store) const
{
    const Attributes& a = m_attributes;
    // PropertyLoad and the partial branch of DropProperties read these fields in this order, so
    // the three must change together.
    store << a.startFrame << a.offsetNS << a.offsetEW << a.offsetFB << a.splineOffsetNS << a.splineOffsetEW
          << a.splineOffsetFB << a.loop << static_cast<std::int32_t>(a.loopType) << a.loopValue << a.reserved;
}

// intoDrop sends the start frame to dropStartFrame and leaves the current one alone. Without full,
// the offsets, loop settings and reserved value go to a temporary and are lost, but the stream
// still moves past them.
void AS_PegLevelObj::PropertyLoad(CPersistentStore& store, bool intoDrop, bool full)
{
    Attributes& a = m_attributes;
    store >> (intoDrop ? a.dropStartFrame : a.startFrame);
    Attributes read;
    Attributes& target = full ? a : read;
    store >> target.offsetNS >> target.offsetEW >> target.offsetFB >> target.splineOffsetNS >> target.splineOffsetEW >>
        target.splineOffsetFB >> target.loop;
    std::int32_t type = 0;
    store >> type;
    // Checked before the cast, so no stored value outside the enumeration reaches the switches on
    // the loop type.
    if (type < eLoopCount || type > eFixedLength)
        throw DB_Exception(store.UnexpectedDataMessage());
    target.loopType = static_cast<enPegLoopTypes_t>(type);
    int const version = store.GetFileVersion();
    if (version >= kFloatLoopValueFirst && version <= kFloatLoopValueLast) {
        double value = 0;
        store >> value;
        target.loopValue = static_cast<std::int32_t>(value);
    } else {
        store >> target.loopValue;
    }
    // Needs the loop type and value just read, and the duration from the common part.
    if (full && GetCommon())
        ChangeLoopTypeToFixedLength();
    store >> target.reserved;
    // These flags are not part of the stored record, so each load resets them.
    a.runtimeFlagA = false;
    a.runtimeFlagB = true;
    a.pivotFollowsChild = false;
}

// The clone works on the same common part. CloneCore copies the per-level values, and CloneData
// runs only on request.
AS_ClonableLevel* AS_PegLevelObj::Clone(const DopeSheetLevelId& id, bool copyData)
{
    auto* clone = new AS_PegLevelObj(this, id);
    clone->CloneCore(this);
    if (copyData)
        CloneData(clone);
    return clone;
}

AS_ClonableLevel* AS_PegLevelObj::Duplicate(const UT_String& name, DopeSheetLevelId id, bool)
{
    // Unlike a clone, the copy gets a common part of its own, made from this peg's.
    auto* common = new AS_CommonPegLevel(name, AS_CommonLevelId(id), GetPegCommon());
    auto* copy = new AS_PegLevelObj(id, common);
    copy->CloneCore(this);
    CloneData(copy);
    return copy;
}

void AS_PegLevelObj::CloneCore(AS_PegLevelObj* source)
{
    // The base method copies from the object it is called on into its argument, the reverse of
    // this one.
    source->AS_DopeSheetLevelObj::CloneCore(this);
    const Attributes& from = source->m_attributes;
    m_attributes.loopType = from.loopType;
    // Takes the clamped value, so a loop end that lies before the last frame is not carried over.
    m_attributes.loopValue = source->GetLoopValue();
    m_attributes.loop = from.loop;
    m_attributes.startFrame = from.startFrame;
    m_attributes.offsetNS = from.offsetNS;
    m_attributes.offsetEW = from.offsetEW;
    m_attributes.offsetFB = from.offsetFB;
    m_attributes.splineOffsetNS = from.splineOffsetNS;
    m_attributes.splineOffsetEW = from.splineOffsetEW;
    m_attributes.splineOffsetFB = from.splineOffsetFB;
    m_attributes.runtimeFlagA = from.runtimeFlagA;
    m_attributes.runtimeFlagB = from.runtimeFlagB;
    m_attributes.pivotFollowsChild = from.pivotFollowsChild;
}

void AS_PegLevelObj::PropertyCopy(AS_PegLevelObj* source)
{
    m_attributes = source->m_attributes;
}

void AS_PegLevelObj::ClearModifiedFlag(bool) {}

void AS_PegLevelObj::Draw(CGraphicOps&, int) {}

int AS_PegLevelObj::GetPegDuration() const
{
    AS_CommonPegLevel const* common = GetPegCommon();
    return common ? common->GetPegDuration() : AS_CommonPegLevel::s_minDuration;
}

bool AS_PegLevelObj::SetPegDuration(int duration)
{
    AS_CommonPegLevel* common = GetPegCommon();
    return common && common->SetPegDuration(duration);
}

int AS_PegLevelObj::CycleLength() const
{
    // The last frame of a cycle is also the first of the next, so 10 frames repeat every 9. The
    // lower bound of 1 keeps the loop arithmetic from dividing by zero.
    return std::max(GetPegDuration() - 1, 1);
}

int AS_PegLevelObj::FirstFrame() const
{
    return m_attributes.startFrame;
}

int AS_PegLevelObj::LastFrame() const
{
    return m_attributes.startFrame + GetPegDuration() - 1;
}

int AS_PegLevelObj::LastFrameWithLoops() const
{
    return m_attributes.startFrame + Range() - 1;
}

int AS_PegLevelObj::GetLoopValue() const
{
    // An end frame of 12 reads as 14 when the functions run to 14. Clamping again on reading
    // matters because the start or duration may have changed since SetLoopValue.
    if (m_attributes.loopType == eLoopUntilFrame)
        return std::max(m_attributes.loopValue, LastFrame());
    return m_attributes.loopValue;
}

void AS_PegLevelObj::SetLoopValue(int value)
{
    m_attributes.loopValue = m_attributes.loopType == eLoopUntilFrame ? std::max(value, LastFrame()) : value;
}

// Length in frames with loops included. With duration 10 and start 5, three counted cycles give 9
// * 3 + 1 = 28, and looping until frame 30 gives 26.
int AS_PegLevelObj::Range() const
{
    if (!m_attributes.loop)
        return GetPegDuration();
    switch (m_attributes.loopType) {
    case eLoopCount:
        return CycleLength() * m_attributes.loopValue + 1;
    case eLoopUntilFrame:
        return GetLoopValue() - m_attributes.startFrame + 1;
    default:
        return GetLoopValue();
    }
}

void AS_PegLevelObj::ChangeLoopTypeToFixedLength()
{
    if (m_attributes.loopType == eFixedLength)
        return;
    // Range still depends on the old type here, so the type changes last. Three counted cycles of
    // a 10-frame peg become a fixed length of 28; with looping off, the plain duration is kept.
    m_attributes.loopValue = Range();
    m_attributes.loopType = eFixedLength;
}

void AS_PegLevelObj::SetConstantPivot(const C3DPoint& pivot)
{
    if (AS_CommonPegLevel* common = GetPegCommon())
        common->SetConstantPivot(pivot);
}

// Turns a scene frame into a local one. Frames before the start hold at 0, and without a loop the
// upper end is left to the function. With start 5, looping until frame 30 stops at local 25, as
// does a fixed length of 26.
double AS_PegLevelObj::GetClippedFrameNumber(double frame, bool loop, enPegLoopTypes_t type) const
{
    double const local = std::max(frame - m_attributes.startFrame, 0.0);
    if (!loop)
        return local;
    double const value = GetLoopValue();
    switch (type) {
    case eLoopCount:
        return std::min(local, value * CycleLength() + 1);
    case eLoopUntilFrame:
        return std::min(local, value - m_attributes.startFrame);
    default:
        return std::min(local, value - 1);
    }
}

// Evaluates within one cycle, then adds the function's whole rise once per finished cycle, so that
// looped motion goes on instead of jumping back. With duration 10, local frame 20 is frame 2 after
// two cycles; a rise of 90 adds 180.
double AS_PegLevelObj::GetPegFunctionValue(CFunctionBase* function, double frame) const
{
    if (!function)
        return 0.0;
    double const local = GetClippedFrameNumber(frame, m_attributes.loop, m_attributes.loopType);
    if (!m_attributes.loop)
        return function->ValueAt(local);
    int const cycle = CycleLength();
    double const within = std::fmod(local, cycle);
    int const cycles = static_cast<int>(local) / cycle;
    double const rise = function->ValueAt(GetPegDuration()) - function->ValueAt(0);
    return function->ValueAt(within) + cycles * rise;
}

// Moves a point by the path's travel from start to end for each finished cycle: at local 20 with
// duration 10, twice that distance. position must already be evaluated within a cycle, while local
// must be the unwrapped frame.
C3DPoint AS_PegLevelObj::AdjustPointForLoops(C3DFunction* function, const C3DPoint& position, double local) const
{
    int const cycles = static_cast<int>(local) / CycleLength();
    C3DPoint const end = function->ValueAt(GetPegDuration());
    C3DPoint const start = function->ValueAt(0);
    auto const n = static_cast<float>(cycles);
    C3DPoint moved = position;
    moved.Offset(
        C3DPoint(n * (end.GetX() - start.GetX()), n * (end.GetY() - start.GetY()), n * (end.GetZ() - start.GetZ())));
    return moved;
}

C3DPoint AS_PegLevelObj::GetPegFunctionPoint(C3DFunction* function, double frame, bool brackets, C3DPoint* before,
                                             C3DPoint* after) const
{
    if (!function)
        return C3DPoint();
    double const local = GetClippedFrameNumber(frame, m_attributes.loop, m_attributes.loopType);
    if (!m_attributes.loop)
        return function->ValueAt(local, brackets, before, after);
    C3DPoint const position = function->ValueAt(std::fmod(local, CycleLength()), brackets, before, after);
    // The neighbouring points belong to the same cycle as the position and need the same shift.
    if (brackets && before && after) {
        *before = AdjustPointForLoops(function, *before, local);
        *after = AdjustPointForLoops(function, *after, local);
    }
    return AdjustPointForLoops(function, position, local);
}

// box picks the function in the common attributes. withoutMotion is the answer when there is no
// common part: 1 for scales and 0 for the other functions.
double AS_PegLevelObj::SharedFunctionValue(CFunctionBox AS_CommonPegLevel::Attributes::*box, double frame,
                                           double withoutMotion) const
{
    AS_CommonPegLevel* common = GetPegCommon();
    return common ? GetPegFunctionValue((common->GetAttributes().*box).Get(), frame) : withoutMotion;
}

double AS_PegLevelObj::GetPegRotationAngleValueAt(double frame) const
{
    return SharedFunctionValue(&AS_CommonPegLevel::Attributes::rotationAngle, frame, 0.0);
}

double AS_PegLevelObj::GetPegScaleNSValueAt(double frame) const
{
    return SharedFunctionValue(&AS_CommonPegLevel::Attributes::scaleNS, frame, 1.0);
}

double AS_PegLevelObj::GetPegScaleEWValueAt(double frame) const
{
    return SharedFunctionValue(&AS_CommonPegLevel::Attributes::scaleEW, frame, 1.0);
}

double AS_PegLevelObj::GetPegSkewingAngleValueAt(double frame) const
{
    return SharedFunctionValue(&AS_CommonPegLevel::Attributes::skewingAngle, frame, 0.0);
}

double AS_PegLevelObj::GetPegVelocityValueAt(double frame) const
{
    return SharedFunctionValue(&AS_CommonPegLevel::Attributes::velocity, frame, 0.0);
}

C3DPoint AS_PegLevelObj::GetPegMotionPathValueAt(double frame) const
{
    AS_CommonPegLevel* common = GetPegCommon();
    return common ? GetPegFunctionPoint(common->GetAttributes().motionPath.Get(), frame, false, nullptr, nullptr)
                  : C3DPoint();
}

C3DPoint AS_PegLevelObj::GetPegPivotPointValueAt(double frame, bool noChild) const
{
    AS_CommonPegLevel* common = GetPegCommon();
    if (!common)
        return C3DPoint();
    C3DPoint pivot = GetPegFunctionPoint(common->GetAttributes().pivotPath.Get(), frame, false, nullptr, nullptr);
    C3DPoint child;
    // The child's pivot comes on top of the peg's own. Its lookup takes whole frames, so the frame
    // is truncated there, while the own pivot is taken at the exact frame.
    if (!noChild && m_attributes.pivotFollowsChild &&
        SP_Utils::GetChildPivot(dynamic_cast<AS_SPCompositionOrder*>(m_compositionOrder), GetLevelId(),
                                static_cast<int>(std::trunc(frame)), child)) {
        pivot.SetPoint(pivot.GetX() + child.GetX(), pivot.GetY() + child.GetY(), pivot.GetZ() + child.GetZ());
    }
    return pivot;
}

// Offsets add to the motion path (EW on x, NS on y, FB on z), static angles add to the animated
// ones, and scales multiply. A static rotation of 30 with 15 from the function gives 45; a static
// scale of 2 with 1.5 gives 3. Without a common part it returns false and leaves placement as it
// was.
bool AS_PegLevelObj::PlacementAt(double frame, Placement& placement) const
{
    AS_CommonPegLevel* common = GetPegCommon();
    if (!common)
        return false;
    const AS_CommonPegLevel::Attributes& shared = common->GetAttributes();
    C3DPoint const path = GetPegMotionPathValueAt(frame);
    placement.translation = VS_Vector(static_cast<float>(m_attributes.offsetEW + path.GetX()),
                                      static_cast<float>(m_attributes.offsetNS + path.GetY()),
                                      static_cast<float>(m_attributes.offsetFB + path.GetZ()));
    VS_Vector const pivot = Vector(GetPegPivotPointValueAt(frame, false));
    placement.scale = VS_Vector(static_cast<float>(shared.staticScale.GetEW() * GetPegScaleEWValueAt(frame)),
                                static_cast<float>(shared.staticScale.GetNS() * GetPegScaleNSValueAt(frame)), 0.0f);
    placement.skew = shared.staticSkewing + GetPegSkewingAngleValueAt(frame);
    placement.angle = shared.staticRotation + GetPegRotationAngleValueAt(frame);
    placement.scalingPivot = shared.pivotAppliesToScaling ? pivot : VS_Vector(0, 0, 0);
    placement.rotationPivot = shared.pivotAppliesToScaling ? VS_Vector(0, 0, 0) : pivot;
    return true;
}

void AS_PegLevelObj::GetMatrix(VS_Matrix& matrix, double frame)
{
    Placement p;
    if (!PlacementAt(frame, p)) {
        // A peg without a common part moves nothing.
        matrix.IdentityMatrix();
        return;
    }
    SP_Utils::ComposeStandardMatrix(matrix, p.translation, p.angle, p.skew, p.scale, p.scalingPivot, p.rotationPivot);
}

void AS_PegLevelObj::GetTranslationRotationMatrix(VS_Matrix& matrix, double frame)
{
    Placement p;
    if (!PlacementAt(frame, p)) {
        matrix.IdentityMatrix();
        return;
    }
    // Neutral skew and scale leave translation and rotation, still around the pivot.
    SP_Utils::ComposeStandardMatrix(matrix, p.translation, p.angle, 0.0, VS_Vector(1, 1, 1), p.scalingPivot,
                                    p.rotationPivot);
}

void AS_PegLevelObj::GetInvTranslationRotationMatrix(VS_Matrix& matrix, double frame)
{
    Placement p;
    if (!PlacementAt(frame, p)) {
        matrix.IdentityMatrix();
        return;
    }
    // Takes the same inputs as GetTranslationRotationMatrix; a change to one belongs in both, or
    // they no longer undo each other.
    SP_Utils::ComposeStandardMatrixInverse(matrix, p.translation, p.angle, 0.0, VS_Vector(1, 1, 1), p.scalingPivot,
                                           p.rotationPivot);
}

void AS_PegLevelObj::GetTranslationMatrix(VS_Matrix& matrix, double frame)
{
    Placement p;
    if (!PlacementAt(frame, p)) {
        matrix.IdentityMatrix();
        return;
    }
    VS_Vector const none(0, 0, 0);
    SP_Utils::ComposeStandardMatrix(matrix, p.translation, 0.0, 0.0, VS_Vector(1, 1, 1), none, none);
}

// Uses this level's offsets alone, so the frame is ignored and no common part is needed.
void AS_PegLevelObj::GetStaticTranslationMatrix(VS_Matrix& matrix, double) const
{
    VS_Vector const none(0, 0, 0);
    VS_Vector const offsets(static_cast<float>(m_attributes.offsetEW), static_cast<float>(m_attributes.offsetNS),
                            static_cast<float>(m_attributes.offsetFB));
    SP_Utils::ComposeStandardMatrix(matrix, offsets, 0.0, 0.0, VS_Vector(1, 1, 1), none, none);
}

// Frames inserted before the peg push it later, inside it they lengthen the functions, and after
// its end they change nothing. With start 5 and duration 10, 3 frames at 8 open at local 3 and
// give duration 13.
void AS_PegLevelObj::CreateCells(int frame, bool insert, int count)
{
    AS_CommonPegLevel* common = GetPegCommon();
    if (!insert || !common || count <= 0)
        return;
    int const start = m_attributes.startFrame;
    int const duration = common->GetPegDuration();
    if (frame < start) {
        m_attributes.startFrame += count;
    } else if (frame < start + duration) {
        common->CreateFrames(frame - start, count);
        common->ResequenceFunctions(duration + count);
    }
}

void AS_PegLevelObj::DeleteCells(int frame, int count, bool shift)
{
    DD_DropMode mode;
    mode.m_removeMode = shift ? DD_DropMode::eRemoveAndShift : DD_DropMode::eEmptyInPlace;
    DeleteCells(frame, count, mode, 0);
}

void AS_PegLevelObj::DeleteCells(int frame, int count, const DD_DropMode& mode, int)
{
    AS_CommonPegLevel* common = GetPegCommon();
    if (mode.m_removeMode == DD_DropMode::eRemoveNothing || !common || count <= 0)
        return;
    int local = frame - m_attributes.startFrame;
    if (frame <= m_attributes.startFrame) {
        // Splits off the part of the range before the peg. Deleting 10 frames from 6 on a peg
        // starting at 10 has 4 before it and 6 left. With shifting, the start moves back to 6;
        // emptying all functions in place moves it on to 16. The remaining 6 are then deleted from
        // local 0.
        int const before = std::min(m_attributes.startFrame - frame, count);
        count -= before;
        if (mode.m_removeMode == DD_DropMode::eRemoveAndShift)
            m_attributes.startFrame -= before;
        else if (mode.IsAllPegFunctions())
            m_attributes.startFrame += count;
        local = 0;
        if (count <= 0)
            return;
    }
    // A range that starts past the end touches nothing.
    if (local < common->GetPegDuration())
        common->ResequenceFunctions(common->DeleteFrames(local, count, mode));
}

bool AS_PegLevelObj::GetPegMotionPathBracketedFramePoint(int frame, C3DPoint& position, C3DPoint& before,
                                                         C3DPoint& after)
{
    AS_CommonPegLevel* common = GetPegCommon();
    C3DFunction* path = common ? common->GetAttributes().motionPath.Get() : nullptr;
    if (!path)
        return false;
    auto const local = static_cast<int>(GetClippedFrameNumber(frame, m_attributes.loop, m_attributes.loopType));
    if (!m_attributes.loop)
        return path->GetBracketedFramePoint(local, position, before, after);
    bool const found = path->GetBracketedFramePoint(local % CycleLength(), position, before, after);
    // All three points get the same shift, taken from the unwrapped local frame; the wrapped one
    // would count no cycles.
    position = AdjustPointForLoops(path, position, local);
    before = AdjustPointForLoops(path, before, local);
    after = AdjustPointForLoops(path, after, local);
    return found;
}

// Null for the two path types, which makes the snapping methods go on to PathFunction.
CFunctionBase* AS_PegLevelObj::OneDimensionalFunction(enSPFunctionType type) const
{
    AS_CommonPegLevel* common = GetPegCommon();
    if (!common)
        return nullptr;
    AS_CommonPegLevel::Attributes& a = common->GetAttributes();
    switch (type) {
    case eSPScaleNS:
        return a.scaleNS.Get();
    case eSPScaleEW:
        return a.scaleEW.Get();
    case eSPRotationAngle:
        return a.rotationAngle.Get();
    case eSPSkewingAngle:
        return a.skewingAngle.Get();
    case eSPVelocity:
        return a.velocity.Get();
    default:
        return nullptr;
    }
}

C3DFunction* AS_PegLevelObj::PathFunction(enSPFunctionType type) const
{
    AS_CommonPegLevel* common = GetPegCommon();
    if (!common)
        return nullptr;
    if (type == eSPMotionPath)
        return common->GetAttributes().motionPath.Get();
    if (type == eSPPivotPath)
        return common->GetAttributes().pivotPath.Get();
    return nullptr;
}

// True when the preference is on and the last two keys hold the same value within 0.0001, per
// coordinate for a path, so that the function ends flat. 5.00005 after 5 counts as equal; fewer
// than two keys never do.
bool AS_PegLevelObj::ShouldSnapLastFrame(enSPFunctionType type) const
{
    constexpr double kTolerance = 0.0001;
    if (!SceneKeyPreferences::ShouldSnapLastFrame())
        return false;
    if (CFunctionBase* function = OneDimensionalFunction(type)) {
        const auto& keys = function->GetConstPointList();
        return keys.size() >= 2 && std::abs(keys.back()->GetNS() - keys[keys.size() - 2]->GetNS()) < kTolerance;
    }
    if (C3DFunction* path = PathFunction(type)) {
        const auto& keys = path->GetPointList();
        if (keys.size() < 2)
            return false;
        const C3DPoint& last = *keys.back();
        const C3DPoint& previous = *keys[keys.size() - 2];
        return std::abs(last.GetX() - previous.GetX()) < kTolerance &&
               std::abs(last.GetY() - previous.GetY()) < kTolerance &&
               std::abs(last.GetZ() - previous.GetZ()) < kTolerance;
    }
    return false;
}

// Gives the last key the value of the key before it, which makes the end flat; with a single key
// there is nothing to copy from.
void AS_PegLevelObj::SnapLastFrame(enSPFunctionType type)
{
    if (CFunctionBase* function = OneDimensionalFunction(type)) {
        auto& keys = function->GetPointList();
        if (keys.size() < 2)
            return;
        double value = keys[keys.size() - 2]->GetNS();
        double frame = 0;
        function->MovePoint(keys.back()->GetPointNumber(), value, frame);
        return;
    }
    if (C3DFunction* path = PathFunction(type)) {
        auto& keys = path->GetPointList();
        if (keys.size() < 2)
            return;
        // A copy, so that moving the last key cannot change the value it is given.
        C3DPoint const previous = *keys[keys.size() - 2];
        double frame = 0;
        path->MovePoint(keys.back()->GetPointNumber(), previous, frame);
    }
}

void AS_PegLevelObj::RecalcBoundingCube(const VS_Matrix& matrix)
{
    if (AS_CommonPegLevel* common = GetPegCommon())
        common->RecalcBoundingCube(matrix);
}

void AS_PegLevelObj::GetBoundingCube(SP_Cube& cube, const VS_Matrix& matrix)
{
    AS_CommonPegLevel* common = GetPegCommon();
    if (!common)
        return;
    common->GetBoundingCube(cube, matrix);
    C3DFunction* path = common->GetAttributes().motionPath.Get();
    // Without a loop or a motion path the cube of one run is the answer, and an empty cube has no
    // corners to move.
    if (!m_attributes.loop || !path || path->GetPointList().empty() || cube.IsEmpty())
        return;
    int const duration = common->GetPegDuration();
    int copies = m_attributes.loopValue;
    if (m_attributes.loopType == eLoopUntilFrame)
        copies = (m_attributes.loopValue - m_attributes.startFrame) / duration;
    else if (m_attributes.loopType == eFixedLength)
        copies = m_attributes.loopValue / duration;
    if (copies <= 0)
        return;
    // The corners moved 1 … copies times lie on straight lines, so the last copies bound the others.
    C3DPoint const first = *path->GetPointList().front();
    C3DPoint const last = *path->GetPointList().back();
    auto const n = static_cast<float>(copies);
    // A path from x 0 to x 4 with 3 copies moves both corners by 12 in x.
    VS_Vector const shift(n * (last.GetX() - first.GetX()), n * (last.GetY() - first.GetY()),
                          n * (last.GetZ() - first.GetZ()));
    VS_Vector low;
    VS_Vector high;
    cube.GetMinCorner(low);
    cube.GetMaxCorner(high);
    cube.ExtendToInclude(low + shift);
    cube.ExtendToInclude(high + shift);
}
