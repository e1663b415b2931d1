/*
 * Carries out one edit of a peg level, chosen by kind: its functions over time, static values,
 * placement, loop or frame range. Execute first has GetReverseCommand record the old state, then
 * Apply makes the change and hands functions it replaced to the inverse. Functions travel as raw
 * pointers between the command data and the peg, and the kind decides which of them a command
 * owns. ReleaseOwned, GetReverseCommand and Apply must therefore agree on every kind. A command
 * that installs functions gives them away, so it can run only once; redo uses the inverse of the
 * inverse.
 */
#include "document/commands/DC_UpdatePegCommand.h"

#include "document/commands/DC_ScenePlanningSupport.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/CCatmullCurve.h"
#include "document/motion/CCatmullPoint.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/CSpline.h"
#include "document/motion/CSplinePoint.h"
#include "document/motion/SP_Utils.h"
#include "document/motion/SceneKeyPreferences.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Command = DC_UpdatePegCommand;
using Data = DC_UpdatePegCommand::stPegData_t;
using Functions = AS_CommonPegLevel::Attributes;
using Peg = AS_PegLevelObj;
using Kind = AS_DopeSheetUpdateData;

// Undo labels by kind; null where the caller labels the step.
constexpr const char* kLabels[Command::eKindCount] = {
    "IDS_SC_MOVE_PEG",
    "IDS_SC_OFFSET_PEG",
    "IDS_SC_OFFSET_PEG",
    "IDS_SC_OFFSET_PEG",
    "IDS_SC_OFFSET_PEG",
    "IDS_SC_LOOP_PEG",
    "IDS_SC_CHANGE_LOOP_TYPE",
    "IDS_SC_CHANGE_LOOP",
    "IDS_SC_EXTEND_PEG",
    "IDS_SC_EXTEND_PEG",
    "IDS_SC_ROTATE_PEG",
    "IDS_SC_SHEAR_PEG",
    "IDS_SC_SCALE_PEG",
    "IDS_SC_SCALE_PEG",
    "IDS_SC_CHANGE_VELOCITY",
    "IDS_SC_MOVE_PIVOT_POINT",
    "IDS_SC_ROTATE_PEG",
    "IDS_SC_SHEAR_PEG",
    "IDS_SC_SCALE_PEG",
    "IDS_SC_SCALE_PEG",
    "IDS_SC_MOVE_PIVOT_POINT",
    "IDS_SC_LINK_VELOCITY_TO_SCALING",
    "IDS_SC_CURVE_SMOOTHNESS",
    "IDS_SC_CHANGE_MOTION",
    "IDS_SC_CHANGE_MOTION",
    "IDS_SC_TRANSFORM",
    "IDS_SC_TRANSFORM",
    "IDS_SC_SCALE_PEG",
    "IDS_SC_SCALE_PEG",
    "IDS_SC_ROTATE_PEG",
    "IDS_SC_SHEAR_PEG",
    "IDS_SC_KEEP_PROPORTIONS",
    "IDS_SC_SCALE_PEG",
    nullptr,
    nullptr,
    "IDS_SC_CHANGE_PIVOT_TYPE",
    "IDS_SC_DUP_FRAME_PROPERTIES",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "IDS_SC_GROUP_ON_EXPORT",
    "IDS_SC_ADD_COMPOSITE_FOR_GROUP",
    "IDS_SC_USE_DRAWING_PIVOT",
    "IDS_SC_ADD_REMOVE_EXPOSURE",
    "IDS_SC_ADD_REMOVE_EXPOSURE",
    "IDS_SC_CONSTANT_Z",
};

// Depends on the order of the enum. A kind inserted inside either range becomes an owner of
// newFunction, and ReleaseOwned will delete what that field holds.
bool OwnsNewFunction(Command::enPegDataType kind)
{
    return (kind >= Command::eRotation && kind <= Command::eVelocity) ||
           (kind >= Command::eRotationNoSnap && kind <= Command::eScaleEWNoSnap);
}

// The path kinds carry their function in new3DFunction, one-dimensional kinds in newFunction. A
// new path kind must be listed here, or a path it still holds is never freed.
bool OwnsNew3DFunction(Command::enPegDataType kind)
{
    return kind == Command::ePivotPath || kind == Command::ePivotPathNoSnap || kind == Command::eMotionPath ||
           kind == Command::eMotionPathNoSnap;
}

// The kinds that undo by putting back copies of all seven functions.
bool OwnsFunctionSet(Command::enPegDataType kind)
{
    switch (kind) {
    case Command::eRestoreDuration:
    case Command::eRestoreRange:
    case Command::eRestoreDuplicatedFrame:
    case Command::eRestoreReset:
    case Command::eRestoreKeyFrame:
    case Command::eRestoreClearedKeyFrame:
    case Command::eRestoreExposure:
        return true;
    default:
        return false;
    }
}

// These kinds carry five functions; the pivot path and the velocity are not part of a transform.
bool IsTransform(Command::enPegDataType kind)
{
    return kind == Command::eTransform || kind == Command::eTransformNoSnap;
}

// Clearing the field makes a second release harmless, since deleting null does nothing.
template <class T> void DeleteField(T*& field)
{
    delete field;
    field = nullptr;
}

// Installs the field's function in the holder, clearing the field; returns what the holder held.
template <class Box, class T> auto Replace(Box& box, T*& field)
{
    // The old function is taken out before the new one goes in. A null field leaves the holder
    // empty. The result owns the old function, so a caller that ignores it destroys that function.
    auto previous = box.Release();
    box.Set(std::unique_ptr<T>(field));
    field = nullptr;
    return previous;
}

template <class T> unsigned SizeOf(const T* function)
{
    return function ? static_cast<unsigned>(function->GetSize()) : 0u;
}

// Extends every function to the duration, at the start or the end.
void ExtendFunctions(Functions& f, short duration, bool atStart)
{
    // The duration is the new total, not the number of frames added, and callers set it on the peg
    // first. Functions the peg does not have are skipped.
    if (f.motionPath.Get())
        f.motionPath.Get()->ExtendDuration(duration, atStart);
    for (CFunctionBox* box : {&f.rotationAngle, &f.skewingAngle, &f.scaleEW, &f.scaleNS}) {
        if (box->Get())
            box->Get()->ExtendDuration(duration, atStart);
    }
    if (f.velocity.Get())
        f.velocity.Get()->ExtendDurationAndScale(duration, atStart);
    if (f.pivotPath.Get())
        f.pivotPath.Get()->ExtendDuration(duration, atStart);
}

// The stored form of a function, to tell whether two functions are the same.
template <class T> std::vector<unsigned char> StoredForm(const T* function)
{
    // A null function writes nothing and gives an empty form, so two missing functions compare
    // equal.
    DB_MemFile file;
    if (function) {
        CPersistentStore store(file, false);
        store.StoreObject(function);
    }
    return std::vector<unsigned char>(file.GetBuffer(), file.GetBuffer() + file.GetLength());
}

// Snaps the function's last key when the function it replaced held its end and the edit allows it.
class Snapper
{
public:
    // Has to be made before the function is replaced or gets a key, because the peg is asked about
    // the function it holds at that moment. Snap comes after the change. Made too late, it would
    // judge the new function by itself.
    Snapper(Peg& peg, const Data& data, Peg::enSPFunctionType type)
        : m_peg(peg), m_type(type), m_due(!data.noSnap && peg.ShouldSnapLastFrame(type))
    {
    }
    void Snap()
    {
        if (m_due)
            m_peg.SnapLastFrame(m_type);
    }

private:
    Peg& m_peg;
    Peg::enSPFunctionType m_type;
    bool m_due;
};

} // namespace

// The data is copied with its raw pointers. For the kinds that ReleaseOwned covers, the command
// owns those functions from here on and the caller must not delete them.
DC_UpdatePegCommand::DC_UpdatePegCommand(CAnimationSetObj* animationSet, DopeSheetLevelId level, enPegDataType kind,
                                         const stPegData_t& data, const AS_DopeSheetId& scene)
    : DC_ScenePlanningCommand(animationSet, GUT_CommandContext(scene)), m_kind(kind), m_data(data), m_level(level)
{
}

DC_UpdatePegCommand::~DC_UpdatePegCommand()
{
    ReleaseOwned();
}

// Frees what the command still holds. Functions that Apply installed in the peg have had their
// fields cleared, so they are not deleted a second time. A kind that is given a function to carry
// needs a case here too.
void DC_UpdatePegCommand::ReleaseOwned()
{
    if (OwnsNewFunction(m_kind))
        DeleteField(m_data.newFunction);
    if (OwnsNew3DFunction(m_kind))
        DeleteField(m_data.new3DFunction);
    const bool all = OwnsFunctionSet(m_kind);
    if (all || IsTransform(m_kind)) {
        DeleteField(m_data.motionPath);
        DeleteField(m_data.rotation);
        DeleteField(m_data.skew);
        DeleteField(m_data.scaleEW);
        DeleteField(m_data.scaleNS);
    }
    if (all) {
        DeleteField(m_data.pivotPath);
        DeleteField(m_data.velocity);
    }
    // Turning proportions on or off replaces the north-south scale function alone.
    if (m_kind == eKeepProportions)
        DeleteField(m_data.scaleNS);
    // Without flagB, ApplyUseDrawingPivot returns before it touches a path, so there is none to
    // own.
    if (m_kind == eUseDrawingPivot && m_data.flagB)
        DeleteField(m_data.pivotPath);
}

// Counts the functions held at the moment of the call. One already handed to the peg has a null
// field and adds nothing.
unsigned DC_UpdatePegCommand::GetSize() const
{
    return static_cast<unsigned>(sizeof(*this)) + SizeOf(m_data.newFunction) + SizeOf(m_data.new3DFunction) +
           SizeOf(m_data.motionPath) + SizeOf(m_data.pivotPath) + SizeOf(m_data.rotation) + SizeOf(m_data.skew) +
           SizeOf(m_data.scaleEW) + SizeOf(m_data.scaleNS) + SizeOf(m_data.velocity);
}

UT_String DC_UpdatePegCommand::GetLabel() const
{
    return GetLabel(m_kind);
}

UT_String DC_UpdatePegCommand::GetLabel(enPegDataType kind)
{
    // A kind outside the table gets the same null as the kinds whose label comes from the caller.
    return DC_ScenePlanning::Label(kind >= 0 && kind < eKindCount ? kLabels[kind] : nullptr);
}

bool DC_UpdatePegCommand::ValidName(const UT_String& name) const
{
    return DC_ScenePlanning::NameFree(GetAnimationSet(), name);
}

UT_Command* DC_UpdatePegCommand::Execute()
{
    m_executed = 1;
    // The level is found again by its id on each run, so a peg that has gone, or an id that now
    // names another type of level, ends in a refusal rather than a stale pointer.
    auto* peg = DC_ScenePlanning::CurrentLevelAs<AS_PegLevelObj>(GetAnimationSet(), m_level);
    if (!peg || !peg->GetPegCommon() || m_kind < 0 || m_kind >= eKindCount)
        return UT_Command::Refused();
    // A reset that would change nothing is refused, so it leaves no empty undo step.
    if (m_kind == eReset && IsAtDefaults(*peg))
        return UT_Command::Refused();
    // The inverse has to come first, because it reads the values that Apply overwrites. Apply then
    // fills in the functions it takes out of the peg. The smart pointer frees the inverse and its
    // copies if Apply throws.
    std::unique_ptr<DC_UpdatePegCommand> inverse(GetReverseCommand(*peg));
    Apply(*peg, inverse->m_data);
    Kind::enNotifKind kind = Kind::kKeyFramesChanged;
    if (m_kind == eCurveResolution || m_kind == eMotionPath)
        kind = Kind::kPegUpdated;
    else if (m_kind == ePivotPath || m_kind == ePivotAppliesToScaling)
        kind = Kind::kPivotChanged;
    DC_ScenePlanning::Notify(GetAnimationSet(), peg, kind);
    return inverse.release();
}

void DC_UpdatePegCommand::BackupAllFunctions(stPegData_t& data, AS_PegLevelObj& peg)
{
    Functions& f = peg.GetPegCommon()->GetAttributes();
    // Copies rather than pointers, because the edits that use this backup change the peg's
    // functions in place. A missing function is recorded as null, and restoring puts that absence
    // back.
    data.motionPath = f.motionPath.Get() ? f.motionPath.Get()->Duplicate(true).release() : nullptr;
    data.pivotPath = f.pivotPath.Get() ? f.pivotPath.Get()->Duplicate(true).release() : nullptr;
    data.rotation = f.rotationAngle.Get() ? f.rotationAngle.Get()->Duplicate(true).release() : nullptr;
    data.skew = f.skewingAngle.Get() ? f.skewingAngle.Get()->Duplicate(true).release() : nullptr;
    data.scaleEW = f.scaleEW.Get() ? f.scaleEW.Get()->Duplicate(true).release() : nullptr;
    data.scaleNS = f.scaleNS.Get() ? f.scaleNS.Get()->Duplicate(true).release() : nullptr;
    data.velocity = f.velocity.Get() ? f.velocity.Get()->Duplicate(true).release() : nullptr;
    // Samples in the copied paths may depend on the peg as it is now, which will no longer hold
    // when they are put back.
    for (C3DFunction* path : {data.motionPath, data.pivotPath}) {
        if (path)
            path->ClearDiscretization();
    }
}

// Takes the seven functions out of this command's data and destroys the ones the peg held, since
// the results of Replace are ignored. To be undoable, a restore needs an inverse that repeats the
// edit, or one that took its own backup as eRestoreExposure does.
void DC_UpdatePegCommand::RestoreAllFunctions(AS_PegLevelObj& peg)
{
    Functions& f = peg.GetPegCommon()->GetAttributes();
    Replace(f.rotationAngle, m_data.rotation);
    Replace(f.skewingAngle, m_data.skew);
    Replace(f.scaleEW, m_data.scaleEW);
    Replace(f.scaleNS, m_data.scaleNS);
    Replace(f.velocity, m_data.velocity);
    Replace(f.motionPath, m_data.motionPath);
    Replace(f.pivotPath, m_data.pivotPath);
    // The connections are made once, after all seven functions are in place, so none of them
    // refers to a function just destroyed.
    f.InitFunctionConnections();
}

void DC_UpdatePegCommand::CopyControlPoints(CFunctionBase* function, int key, CUIControlPoint left,
                                            CUIControlPoint right)
{
    // Only splines have control points. A null function fails the cast as well, and so does a key
    // that is missing.
    if (!dynamic_cast<CSpline*>(function))
        return;
    auto* point = dynamic_cast<CSplinePoint*>(function->GetKeyPoint(static_cast<short>(key)));
    if (!point)
        return;
    // The points come in as offsets from the key and are stored as positions: for a key at (12,
    // 30), a left offset of (-2, 1) becomes (10, 31). They are parameters by value, so the
    // command's data keeps the offsets for a redo. The ids of the key's present control points are
    // kept.
    left.SetPoint(left.GetEW() + point->GetEW(), left.GetNS() + point->GetNS());
    left.SetControlPointID(point->GetLeftControlPointID());
    right.SetPoint(right.GetEW() + point->GetEW(), right.GetNS() + point->GetNS());
    right.SetControlPointID(point->GetRightControlPointID());
    point->SetLeftControlPoint(left);
    point->SetRightControlPoint(right);
}

// Compares the same values that eRestoreReset puts back: placement offsets, static values, three
// flags and the seven functions. A value added to the reset belongs in both places, or a reset
// that matters could be refused.
bool DC_UpdatePegCommand::IsAtDefaults(AS_PegLevelObj& peg)
{
    const AS_PegLevelObj::Attributes& placement = peg.GetAttributes();
    if (placement.offsetEW != 0.0 || placement.offsetNS != 0.0 || placement.offsetFB != 0.0)
        return false;
    AS_CommonPegLevel* common = peg.GetPegCommon();
    const Functions& f = common->GetAttributes();
    if (f.staticRotation != 0.0 || f.staticSkewing != 0.0 || f.staticScale.GetEW() != 1.0 ||
        f.staticScale.GetNS() != 1.0 || f.velocityScalingLink || f.pivotAppliesToScaling || f.proportionalScaling)
        return false;
    // The reference peg gets the same duration, because default functions of another length would
    // differ in stored form without having been edited.
    AS_CommonPegLevel fresh(UT_String(), AS_CommonLevelId(), common->GetPegDuration());
    const Functions& d = fresh.GetAttributes();
    return StoredForm(f.rotationAngle.Get()) == StoredForm(d.rotationAngle.Get()) &&
           StoredForm(f.skewingAngle.Get()) == StoredForm(d.skewingAngle.Get()) &&
           StoredForm(f.scaleEW.Get()) == StoredForm(d.scaleEW.Get()) &&
           StoredForm(f.scaleNS.Get()) == StoredForm(d.scaleNS.Get()) &&
           StoredForm(f.velocity.Get()) == StoredForm(d.velocity.Get()) &&
           StoredForm(f.motionPath.Get()) == StoredForm(d.motionPath.Get()) &&
           StoredForm(f.pivotPath.Get()) == StoredForm(d.pivotPath.Get());
}

// Runs before the change and picks the kind that undoes it, often the same kind with the old
// value. Functions that Apply will replace are left null here and filled in by Apply; functions
// that an edit changes in place are copied now.
DC_UpdatePegCommand* DC_UpdatePegCommand::GetReverseCommand(AS_PegLevelObj& peg)
{
    const Functions& f = peg.GetPegCommon()->GetAttributes();
    const AS_PegLevelObj::Attributes& a = peg.GetAttributes();
    stPegData_t r;
    r.noSnap = m_data.noSnap;
    enPegDataType kind = m_kind;
    // The key-frame kinds and their restores carry the key edit both ways.
    auto copyKeyEdit = [&] {
        r.frame = m_data.frame;
        r.flagA = m_data.flagA;
        r.flagB = m_data.flagB;
        r.flagC = m_data.flagC;
        r.keyPosition = m_data.keyPosition;
        r.value = m_data.value;
        r.secondValue = m_data.secondValue;
        r.scaleEWValue = m_data.scaleEWValue;
        r.scaleNSValue = m_data.scaleNSValue;
        r.offsetEW = m_data.offsetEW;
        r.offsetNS = m_data.offsetNS;
        r.offsetFB = m_data.offsetFB;
        r.controlPoints = m_data.controlPoints;
    };
    auto rangeOf = [&] {
        // For range kinds secondNumber is the start frame and firstNumber the duration. The
        // stretch and side flags are passed on unchanged so that a redo repeats the same edit;
        // flagC carries the loop flag for the undo.
        r.secondNumber = peg.GetStartFrame();
        r.firstNumber = peg.GetPegDuration();
        r.flagA = m_data.flagA;
        r.flagB = m_data.flagB;
        r.flagC = peg.GetLoopFlag();
        r.loopType = peg.GetLoopType();
        r.value = peg.GetLoopValue();
    };
    switch (m_kind) {
    case eMovePeg:
        r.offsetEW = a.offsetEW;
        r.offsetNS = a.offsetNS;
        r.offsetFB = a.offsetFB;
        break;
    case eSplineOffsetNS:
        r.value = a.splineOffsetNS;
        break;
    case eSplineOffsetEW:
        r.value = a.splineOffsetEW;
        break;
    case eSplineOffsetFB:
        r.value = a.splineOffsetFB;
        break;
    case eSplineOffsets:
        r.offsetEW = a.splineOffsetEW;
        r.offsetNS = a.splineOffsetNS;
        r.offsetFB = a.splineOffsetFB;
        break;
    case eLoopFlag:
        r.flagA = peg.GetLoopFlag();
        break;
    case eLoopType:
        r.loopType = peg.GetLoopType();
        break;
    case eLoopValue:
        r.value = peg.GetLoopValue();
        break;
    case eExtend:
        // Extending changes the functions in place, so the old duration alone could not undo it.
        kind = eRestoreDuration;
        r.firstNumber = peg.GetPegDuration();
        BackupAllFunctions(r, peg);
        break;
    case eRestoreDuration:
        // The peg still has its extended length at this point. After an extension from 20 to 30
        // frames the undo holds 20, and its own inverse records 30 and extends again.
        kind = eExtend;
        r.firstNumber = peg.GetPegDuration();
        break;
    case eRotation:
    case eRotationNoSnap:
        // The undo puts back a finished function, which must return exactly as it was, so it uses
        // the kind that does not snap. Its inverse is of that kind too, because the function it
        // gets back has been snapped already. Skew, scales, paths and transforms follow the same
        // pattern.
        kind = eRotationNoSnap;
        break;
    case eSkew:
    case eSkewNoSnap:
        kind = eSkewNoSnap;
        break;
    case eScaleNS:
    case eScaleNSNoSnap:
        kind = eScaleNSNoSnap;
        break;
    case eScaleEW:
    case eScaleEWNoSnap:
        kind = eScaleEWNoSnap;
        // Tells the undo whether the north-south scale has to be copied again from the restored
        // east-west one.
        r.flagA = f.proportionalScaling;
        break;
    case ePivotPath:
    case ePivotPathNoSnap:
        kind = ePivotPathNoSnap;
        break;
    case eVelocity:
        // Velocity is not snapped, so one kind serves both ways.
        break;
    case eVelocityScalingLink:
        r.flagA = f.velocityScalingLink;
        break;
    case eCurveResolution:
        r.firstNumber = f.motionPath.Get() ? f.motionPath.Get()->GetFunctionResolution() : 0;
        break;
    case eMotionPath:
    case eMotionPathNoSnap:
        kind = eMotionPathNoSnap;
        break;
    case eTransform:
    case eTransformNoSnap:
        kind = eTransformNoSnap;
        r.flagA = f.proportionalScaling;
        break;
    case eStaticScaleEW:
        r.value = f.staticScale.GetEW();
        break;
    case eStaticScaleNS:
        r.value = f.staticScale.GetNS();
        break;
    case eStaticRotation:
        r.value = f.staticRotation;
        break;
    case eStaticSkew:
        r.value = f.staticSkewing;
        break;
    case eKeepProportions:
        // The value matters only when the undo turns proportions off. With proportions on,
        // ApplyKeepProportions does not read it, and 1.0 just fills the field.
        r.flagA = f.proportionalScaling;
        r.value = f.proportionalScaling ? 1.0 : f.staticScale.GetEW();
        break;
    case eStaticScales:
        r.scaleEWValue = f.staticScale.GetEW();
        r.scaleNSValue = f.staticScale.GetNS();
        break;
    case eChangeRange:
        kind = eRestoreRange;
        rangeOf();
        BackupAllFunctions(r, peg);
        break;
    case eRestoreRange:
        // The redo computes the change again from the flags, so it needs no copies. The duration
        // and start recorded are those the edit had reached.
        kind = eChangeRange;
        rangeOf();
        break;
    case ePivotAppliesToScaling:
        r.flagA = f.pivotAppliesToScaling;
        break;
    case eDuplicateFrame:
    case eRestoreDuplicatedFrame:
        kind = m_kind == eDuplicateFrame ? eRestoreDuplicatedFrame : eDuplicateFrame;
        r.firstNumber = m_data.firstNumber;
        r.secondNumber = m_data.secondNumber;
        r.flagA = m_data.flagA;
        r.flagB = m_data.flagB;
        if (m_kind == eDuplicateFrame)
            BackupAllFunctions(r, peg);
        break;
    case eReset:
        // The static values, offsets and flags are stored beside the functions. The proportional
        // flag goes into firstNumber, and eRestoreReset must read it from there.
        kind = eRestoreReset;
        r.value = f.staticRotation;
        r.secondValue = f.staticSkewing;
        r.scaleEWValue = f.staticScale.GetEW();
        r.scaleNSValue = f.staticScale.GetNS();
        r.offsetEW = a.offsetEW;
        r.offsetNS = a.offsetNS;
        r.offsetFB = a.offsetFB;
        r.flagA = f.velocityScalingLink;
        r.flagB = f.pivotAppliesToScaling;
        r.firstNumber = f.proportionalScaling;
        BackupAllFunctions(r, peg);
        break;
    case eRestoreReset:
        // A reset needs no data, so the redo carries none.
        kind = eReset;
        break;
    case eSetKeyFrame:
        // Setting a key outside the peg's frames also extends the peg, so the start and duration
        // are saved along with the functions.
        kind = eRestoreKeyFrame;
        copyKeyEdit();
        r.firstNumber = peg.GetStartFrame();
        r.secondNumber = peg.GetPegDuration();
        BackupAllFunctions(r, peg);
        break;
    case eRestoreKeyFrame:
        kind = eSetKeyFrame;
        copyKeyEdit();
        break;
    case eClearKeyFrame:
    case eRestoreClearedKeyFrame:
        // The redo clears the same key again, and only the undo needs copies of the functions.
        kind = m_kind == eClearKeyFrame ? eRestoreClearedKeyFrame : eClearKeyFrame;
        r.frame = m_data.frame;
        r.flagA = m_data.flagA;
        r.flagB = m_data.flagB;
        r.flagC = m_data.flagC;
        if (m_kind == eClearKeyFrame)
            BackupAllFunctions(r, peg);
        break;
    case eGroupOnExport:
        r.flagA = a.runtimeFlagA;
        break;
    case eAddCompositeForGroup:
        r.flagA = a.runtimeFlagB;
        break;
    case eUseDrawingPivot:
        r.flagA = a.pivotFollowsChild;
        r.flagB = m_data.flagB;
        break;
    case eAddRemoveExposure:
    case eRestoreExposure:
        // Both directions work from backups: the inverse of a restore is another restore. Here
        // firstNumber is the start frame and secondNumber the duration, while in
        // eAddRemoveExposure firstNumber is the number of frames to add or remove.
        kind = eRestoreExposure;
        r.firstNumber = peg.GetStartFrame();
        r.secondNumber = peg.GetPegDuration();
        BackupAllFunctions(r, peg);
        break;
    case eConstantZ: {
        // Constant Z exists only on a Catmull curve. For another kind of path, or none, the flag
        // reads 0 and Apply does nothing.
        auto* curve = dynamic_cast<CCatmullCurve*>(f.motionPath.Get());
        r.flagA = curve ? curve->IsConstantZ() : 0;
        break;
    }
    case eKindCount:
        break;
    }
    // The pointers in r now belong to the new command; r itself frees nothing.
    return new DC_UpdatePegCommand(GetAnimationSet(), m_level, kind, r, GetSceneId());
}

// Makes the change for the command's kind. The cases that swap functions also write the old ones
// into inverse, which is the data of the command that will be returned. The kinds without a case
// of their own go to ApplyFunctionEdit.
void DC_UpdatePegCommand::Apply(AS_PegLevelObj& peg, stPegData_t& inverse)
{
    AS_CommonPegLevel& common = *peg.GetPegCommon();
    Functions& f = common.GetAttributes();
    AS_PegLevelObj::Attributes& a = peg.GetAttributes();
    const stPegData_t& d = m_data;
    switch (m_kind) {
    case eMovePeg:
        peg.SetOffsetEW(d.offsetEW);
        peg.SetOffsetNS(d.offsetNS);
        peg.SetOffsetFB(d.offsetFB);
        break;
    case eSplineOffsetNS:
        peg.SetSplineOffsetNS(d.value);
        break;
    case eSplineOffsetEW:
        peg.SetSplineOffsetEW(d.value);
        break;
    case eSplineOffsetFB:
        peg.SetSplineOffsetFB(d.value);
        break;
    case eSplineOffsets:
        peg.SetSplineOffsetEW(d.offsetEW);
        peg.SetSplineOffsetNS(d.offsetNS);
        peg.SetSplineOffsetFB(d.offsetFB);
        break;
    case eLoopFlag:
        peg.SetLoopFlag(d.flagA != 0);
        break;
    case eLoopType:
        peg.SetLoopType(d.loopType);
        break;
    case eLoopValue:
        peg.SetLoopValue(static_cast<int>(d.value));
        break;
    case eVelocityScalingLink:
        f.velocityScalingLink = d.flagA != 0;
        break;
    case eCurveResolution:
        if (f.motionPath.Get())
            f.motionPath.Get()->SetFunctionResolution(static_cast<short>(d.firstNumber));
        break;
    case eStaticScaleEW:
        // While proportions are kept, setting either static scale sets both.
        f.staticScale.SetEW(d.value);
        if (f.proportionalScaling)
            f.staticScale.SetNS(d.value);
        break;
    case eStaticScaleNS:
        f.staticScale.SetNS(d.value);
        if (f.proportionalScaling)
            f.staticScale.SetEW(d.value);
        break;
    case eStaticRotation:
        f.staticRotation = d.value;
        break;
    case eStaticSkew:
        f.staticSkewing = d.value;
        break;
    case eStaticScales:
        f.staticScale.SetEW(d.scaleEWValue);
        f.staticScale.SetNS(d.scaleNSValue);
        break;
    case ePivotAppliesToScaling:
        f.pivotAppliesToScaling = d.flagA != 0;
        break;
    case eDuplicateFrame:
        peg.DuplicateFrameProperties(d.firstNumber, d.secondNumber, d.flagA != 0, d.flagB != 0);
        break;
    case eRestoreDuplicatedFrame:
    case eRestoreClearedKeyFrame:
        RestoreAllFunctions(peg);
        break;
    case eReset:
        // The common part is rebuilt at the peg's present duration. The offsets belong to the
        // level itself and are cleared separately.
        common.InitializePegCommon(common.GetPegDuration(), true);
        peg.SetOffsetEW(0.0);
        peg.SetOffsetNS(0.0);
        peg.SetOffsetFB(0.0);
        break;
    case eRestoreReset:
        RestoreAllFunctions(peg);
        f.staticRotation = d.value;
        f.staticSkewing = d.secondValue;
        f.staticScale.SetPoint(d.scaleEWValue, d.scaleNSValue);
        peg.SetOffsetEW(d.offsetEW);
        peg.SetOffsetNS(d.offsetNS);
        peg.SetOffsetFB(d.offsetFB);
        f.velocityScalingLink = d.flagA != 0;
        f.pivotAppliesToScaling = d.flagB != 0;
        f.proportionalScaling = d.firstNumber != 0;
        break;
    case eSetKeyFrame:
        ApplySetKeyFrame(peg);
        break;
    case eRestoreKeyFrame:
        peg.SetStartFrame(d.firstNumber);
        peg.SetPegDuration(d.secondNumber);
        RestoreAllFunctions(peg);
        break;
    case eClearKeyFrame: {
        // Functions count frames from the peg's start: frame 15 of a peg starting at 11 is time 4.
        // The flags choose the functions: flagA the motion path, flagB rotation and skew, flagC
        // both scales.
        const double t = d.frame - peg.GetStartFrame();
        if (d.flagA && f.motionPath.Get())
            f.motionPath.Get()->ClearKeyPoint(t);
        for (auto [flag, box] : {std::pair{d.flagB, &f.rotationAngle}, std::pair{d.flagB, &f.skewingAngle},
                                 std::pair{d.flagC, &f.scaleEW}, std::pair{d.flagC, &f.scaleNS}}) {
            if (flag && box->Get())
                box->Get()->ClearKeyPoint(t);
        }
        break;
    }
    case eGroupOnExport:
        a.runtimeFlagA = d.flagA != 0;
        break;
    case eAddCompositeForGroup:
        a.runtimeFlagB = d.flagA != 0;
        break;
    case eUseDrawingPivot:
        ApplyUseDrawingPivot(peg, inverse);
        break;
    case eAddRemoveExposure:
        ApplyAddRemoveExposure(peg);
        break;
    case eRestoreExposure:
        // Puts back the backup with the start and duration it was taken with; the three belong
        // together.
        RestoreAllFunctions(peg);
        peg.SetStartFrame(d.firstNumber);
        peg.SetPegDuration(d.secondNumber);
        break;
    case eConstantZ:
        if (auto* curve = dynamic_cast<CCatmullCurve*>(f.motionPath.Get()))
            curve->SetConstantZ(d.flagA != 0);
        break;
    case eKeepProportions:
        ApplyKeepProportions(peg, inverse);
        break;
    case eExtend:
    case eRestoreDuration:
    case eChangeRange:
    case eRestoreRange:
        ApplyRangeEdit(peg);
        break;
    default:
        ApplyFunctionEdit(peg, inverse);
        break;
    }
}

void DC_UpdatePegCommand::ApplyFunctionEdit(AS_PegLevelObj& peg, stPegData_t& inverse)
{
    AS_CommonPegLevel& common = *peg.GetPegCommon();
    Functions& f = common.GetAttributes();
    // The kinds made for undo are left out, as is velocity.
    const bool snapping = m_kind == eRotation || m_kind == eSkew || m_kind == eScaleNS || m_kind == eScaleEW ||
                          m_kind == ePivotPath || m_kind == eMotionPath || m_kind == eTransform;
    // A replaced path may hold samples of the peg it leaves; the inverse recomputes them when it installs it.
    auto clearDiscretization = [](C3DFunction* path) {
        if (path)
            path->ClearDiscretization();
        return path;
    };
    auto replace1D = [&](CFunctionBox& box, Peg::enSPFunctionType type, CFunctionBase*& field) {
        // The order counts: the snapper asks about the old function, the new one is installed and
        // connected, and only then is its last key snapped. The old function goes to the inverse,
        // which becomes its owner.
        Snapper snapper(peg, m_data, type);
        auto previous = Replace(box, field);
        f.InitFunctionConnections();
        if (snapping)
            snapper.Snap();
        return previous.release();
    };
    auto replace3D = [&](C3DFunctionBox& box, Peg::enSPFunctionType type, C3DFunction*& field) {
        Snapper snapper(peg, m_data, type);
        auto previous = Replace(box, field);
        f.InitFunctionConnections();
        if (snapping)
            snapper.Snap();
        return clearDiscretization(previous.release());
    };
    // The north-south scale follows the east-west one when proportional.
    auto proportionalCopy = [&] {
        // Called after the east-west scale has been snapped, so the copy has the same last key.
        // The inverse keeps no north-south function; it makes this copy again from the scale it
        // restores, if proportions were kept before the edit.
        if (m_data.flagA && f.scaleEW.Get()) {
            f.scaleNS.Set(f.scaleEW.Get()->Duplicate(true));
            f.InitFunctionConnections();
        }
    };
    switch (m_kind) {
    case eRotation:
    case eRotationNoSnap:
        inverse.newFunction = replace1D(f.rotationAngle, Peg::eSPRotationAngle, m_data.newFunction);
        break;
    case eSkew:
    case eSkewNoSnap:
        inverse.newFunction = replace1D(f.skewingAngle, Peg::eSPSkewingAngle, m_data.newFunction);
        break;
    case eScaleNS:
    case eScaleNSNoSnap:
        inverse.newFunction = replace1D(f.scaleNS, Peg::eSPScaleNS, m_data.newFunction);
        break;
    case eScaleEW:
    case eScaleEWNoSnap:
        inverse.newFunction = replace1D(f.scaleEW, Peg::eSPScaleEW, m_data.newFunction);
        proportionalCopy();
        break;
    case eVelocity:
        inverse.newFunction = Replace(f.velocity, m_data.newFunction).release();
        f.InitFunctionConnections();
        // Keeps the path from using results worked out with the velocity just replaced.
        if (f.motionPath.Get())
            f.motionPath.Get()->MakeDirty();
        break;
    case ePivotPath:
    case ePivotPathNoSnap:
        inverse.new3DFunction = replace3D(f.pivotPath, Peg::eSPPivotPath, m_data.new3DFunction);
        break;
    case eMotionPath:
    case eMotionPathNoSnap:
        inverse.new3DFunction = replace3D(f.motionPath, Peg::eSPMotionPath, m_data.new3DFunction);
        break;
    case eTransform:
    case eTransformNoSnap: {
        f.proportionalScaling = m_data.flagA != 0;
        // All five are made before the first function is replaced, so each judges the function the
        // peg had before the transform.
        Snapper motion(peg, m_data, Peg::eSPMotionPath), rotation(peg, m_data, Peg::eSPRotationAngle),
            skew(peg, m_data, Peg::eSPSkewingAngle), scaleNS(peg, m_data, Peg::eSPScaleNS),
            scaleEW(peg, m_data, Peg::eSPScaleEW);
        inverse.motionPath = clearDiscretization(Replace(f.motionPath, m_data.motionPath).release());
        inverse.rotation = Replace(f.rotationAngle, m_data.rotation).release();
        inverse.skew = Replace(f.skewingAngle, m_data.skew).release();
        inverse.scaleEW = Replace(f.scaleEW, m_data.scaleEW).release();
        inverse.scaleNS = Replace(f.scaleNS, m_data.scaleNS).release();
        // Connected once, with all five functions in place, and snapped only after that, so no
        // snap works on a half-replaced set.
        f.InitFunctionConnections();
        if (snapping) {
            for (Snapper* snapper : {&motion, &rotation, &skew, &scaleNS, &scaleEW})
                snapper->Snap();
        }
        break;
    }
    default:
        break;
    }
}

void DC_UpdatePegCommand::ApplyRangeEdit(AS_PegLevelObj& peg)
{
    AS_CommonPegLevel& common = *peg.GetPegCommon();
    Functions& f = common.GetAttributes();
    const stPegData_t& d = m_data;
    switch (m_kind) {
    case eExtend:
        // The edit only lengthens: a peg that already reaches the wanted length, loops included,
        // is left alone.
        if (peg.Range() >= d.firstNumber)
            break;
        // A looping peg grows by repeating longer. Its loop becomes one of fixed length, and its
        // functions stay as they are.
        if (peg.GetLoopFlag()) {
            peg.ChangeLoopTypeToFixedLength();
            peg.SetLoopValue(d.firstNumber);
        } else if (peg.SetPegDuration(d.firstNumber)) {
            ExtendFunctions(f, static_cast<short>(d.firstNumber), false);
        }
        break;
    case eRestoreDuration:
        // The duration goes back first, then the functions that were copied at that length.
        peg.SetPegDuration(d.firstNumber);
        RestoreAllFunctions(peg);
        break;
    case eChangeRange: {
        // Looping is off while the start and duration change, and goes back on at the end only if
        // the new values still describe a loop.
        peg.SetLoopFlag(false);
        peg.SetStartFrame(d.secondNumber);
        peg.SetPegDuration(d.firstNumber);
        const auto duration = static_cast<short>(d.firstNumber);
        // flagA stretches the functions to the new duration; flagB applies the change at the start
        // instead of the end.
        const bool stretch = d.flagA != 0, atStart = d.flagB != 0;
        for (CFunctionBox* box : {&f.rotationAngle, &f.skewingAngle, &f.scaleEW, &f.scaleNS}) {
            if (box->Get())
                box->Get()->ChangeDuration(duration, false, stretch, atStart);
        }
        if (f.velocity.Get())
            f.velocity.Get()->ChangeDuration(duration, true, stretch, atStart);
        for (C3DFunctionBox* box : {&f.motionPath, &f.pivotPath}) {
            if (box->Get())
                box->Get()->ChangeDuration(duration, stretch, atStart);
        }
        peg.SetLoopType(d.loopType);
        peg.SetLoopValue(static_cast<int>(d.value));
        // Rounded, because the value is a double. A loop that adds nothing to a single pass stays
        // off: with start 11 and duration 10, that is a count of 1, an end frame of 20 or a fixed
        // length of 10. An end frame of 30 turns the loop on.
        const int rounded = static_cast<int>(d.value + 0.5);
        const bool loops = (d.loopType == Peg::eLoopCount && rounded > 1) ||
                           (d.loopType == Peg::eLoopUntilFrame && rounded != d.secondNumber + d.firstNumber - 1) ||
                           (d.loopType == Peg::eFixedLength && rounded != d.firstNumber);
        if (loops)
            peg.SetLoopFlag(true);
        break;
    }
    case eRestoreRange:
        peg.SetLoopFlag(false);
        peg.SetStartFrame(d.secondNumber);
        peg.SetPegDuration(d.firstNumber);
        RestoreAllFunctions(peg);
        peg.SetLoopType(d.loopType);
        peg.SetLoopValue(static_cast<int>(d.value));
        // The saved flag is used as it was, not worked out again from the loop value.
        peg.SetLoopFlag(d.flagC != 0);
        break;
    default:
        break;
    }
}

void DC_UpdatePegCommand::ApplyKeepProportions(AS_PegLevelObj& peg, stPegData_t& inverse)
{
    Functions& f = peg.GetPegCommon()->GetAttributes();
    // The inverse puts the north-south function back only when it restores proportions off; with proportions on it
    // rebuilds that function from the east-west one, so a function replaced here would have no owner.
    const bool inverseRestoresFunction = !inverse.flagA;
    std::unique_ptr<CFunctionBase> replaced;
    f.proportionalScaling = m_data.flagA != 0;
    if (m_data.flagA) {
        // Among the static values north-south wins, while among the functions east-west is copied
        // over north-south. With static scales of 2 east-west and 3 north-south, turning
        // proportions on gives 3 and 3; the undo sets east-west back to 2.
        f.staticScale.SetEW(f.staticScale.GetNS());
        if (f.scaleEW.Get()) {
            replaced = f.scaleNS.Release();
            f.scaleNS.Set(f.scaleEW.Get()->Duplicate(true));
        }
        DeleteField(m_data.scaleNS);
    } else {
        f.staticScale.SetEW(m_data.value);
        // Without a function to put back, the peg keeps the north-south one it has.
        if (m_data.scaleNS)
            replaced = Replace(f.scaleNS, m_data.scaleNS);
    }
    f.InitFunctionConnections();
    if (inverseRestoresFunction)
        inverse.scaleNS = replaced.release();
}

void DC_UpdatePegCommand::ApplyUseDrawingPivot(AS_PegLevelObj& peg, stPegData_t& inverse)
{
    Functions& f = peg.GetPegCommon()->GetAttributes();
    peg.GetAttributes().pivotFollowsChild = m_data.flagA != 0;
    // Without flagB only the setting changes and the pivot path stays as it is.
    if (!m_data.flagB)
        return;
    // An undo or redo carries the path to install. The first run has none, so it makes one from a
    // copy of the present path. Clearing the field keeps the destructor from deleting a path that
    // the peg now owns.
    std::unique_ptr<C3DFunction> path(std::exchange(m_data.pivotPath, nullptr));
    if (!path && f.pivotPath.Get()) {
        path = f.pivotPath.Get()->Duplicate(true);
        CDopeSheetObj* scene = GetAnimationSet()->GetCurrentDopeSheet();
        C3DPoint pivot;
        if (SP_Utils::GetChildPivot(scene->GetSPCompositionOrder(), m_level, m_data.firstNumber, pivot)) {
            // Turning the setting on subtracts the child's pivot from the path and turning it off
            // adds it, so the two balance. With a child pivot of 2, a path value of 5 becomes 3,
            // and 3 becomes 5 again. If no child pivot is found the copy is installed unshifted.
            const float sign = m_data.flagA ? -1.0f : 1.0f;
            path->OffsetFunction(C3DPoint(sign * pivot.GetX(), sign * pivot.GetY(), sign * pivot.GetZ()));
        }
    }
    auto previous = f.pivotPath.Release();
    f.pivotPath.Set(std::move(path));
    if (previous)
        previous->ClearDiscretization();
    inverse.pivotPath = previous.release();
}

// First extends the peg until the frame lies inside it, then sets keys in the functions that the
// flags choose. Extending first matters because key times are counted from the start frame, which
// can move.
void DC_UpdatePegCommand::ApplySetKeyFrame(AS_PegLevelObj& peg)
{
    Functions& f = peg.GetPegCommon()->GetAttributes();
    const stPegData_t& d = m_data;
    const int start = peg.GetStartFrame();
    const int duration = peg.GetPegDuration();
    if (d.frame > start + duration - 1) {
        // A peg on frames 11 to 20 with a key at 25 grows to 15 frames at its end.
        const int newDuration = d.frame - start + 1;
        peg.SetPegDuration(newDuration);
        ExtendFunctions(f, static_cast<short>(newDuration), false);
    } else if (d.frame < start) {
        // For the same peg a key at frame 5 gives 11 + 10 - 5 = 16 frames, 5 to 20. The functions
        // are extended at their start, so the existing keys keep their scene frames.
        const int newDuration = start + duration - d.frame;
        peg.SetPegDuration(newDuration);
        peg.SetStartFrame(d.frame);
        ExtendFunctions(f, static_cast<short>(newDuration), true);
    }
    // The start is read again because it may just have changed: for the key at frame 5 the time is
    // now 0, not -6.
    const int t = d.frame - peg.GetStartFrame();
    if (d.flagA && f.motionPath.Get()) {
        C3DFunction& path = *f.motionPath.Get();
        const AS_PegLevelObj::Attributes& a = peg.GetAttributes();
        // The key position includes the peg's placement, but the path is stored without it:
        // position 7 with an offset of 2 is stored as 5.
        const C3DPoint point(static_cast<float>(d.keyPosition.GetX() - a.offsetEW),
                             static_cast<float>(d.keyPosition.GetY() - a.offsetNS),
                             static_cast<float>(d.keyPosition.GetZ() - a.offsetFB));
        Snapper snapper(peg, d, Peg::eSPMotionPath);
        short number = -1;
        path.AddPoint(SceneKeyPreferences::CreateConstantKeyFrame(), point, t, number, true, true, 0.1);
        // The key is looked up by its time and moved, so it ends on the exact point whatever
        // AddPoint did about a key already there.
        const short key = path.GetKeyPointNumber(t);
        if (key != -1) {
            double frame = 0;
            path.MovePoint(key, point, frame);
            if (auto* catmull = dynamic_cast<CCatmullPoint*>(path.GetFunctionPoint(key))) {
                // In this kind the three offset fields carry tension, continuity and bias, not a
                // placement.
                catmull->SetTension(static_cast<float>(d.offsetEW));
                catmull->SetContinuity(static_cast<float>(d.offsetNS));
                catmull->SetBias(static_cast<float>(d.offsetFB));
            }
        }
        snapper.Snap();
    }
    // The left argument is the index of the left control point in controlPoints; the right one
    // must follow it directly. The snapper is made before the key so that it judges the function
    // as it was.
    auto key = [&](CFunctionBox& box, Peg::enSPFunctionType type, double value, double tolerance, int left) {
        if (!box.Get())
            return;
        Snapper snapper(peg, d, type);
        const int number = box.Get()->MakeKeyPoint(t, value, true, tolerance, false);
        CopyControlPoints(box.Get(), number, d.controlPoints[static_cast<std::size_t>(left)],
                          d.controlPoints[static_cast<std::size_t>(left + 1)]);
        snapper.Snap();
    };
    if (d.flagB)
        key(f.rotationAngle, Peg::eSPRotationAngle, d.value, 0.01, eRotationLeft);
    if (d.flagC) {
        key(f.scaleEW, Peg::eSPScaleEW, d.scaleEWValue, 0.0001, eScaleEWLeft);
        key(f.scaleNS, Peg::eSPScaleNS, d.scaleNSValue, 0.0001, eScaleNSLeft);
    }
    // Skew has no flag of its own and gets a key only when position, rotation and scale are all
    // being set.
    if (d.flagA && d.flagB && d.flagC)
        key(f.skewingAngle, Peg::eSPSkewingAngle, d.secondValue, 0.01, eSkewLeft);
}

// A positive count inserts frames at the given frame and a negative one removes them. The place
// decides what changes: ahead of the peg its start moves, within its own frames the keys and
// duration change, and in its repeats only the loop length does.
void DC_UpdatePegCommand::ApplyAddRemoveExposure(AS_PegLevelObj& peg)
{
    AS_CommonPegLevel& common = *peg.GetPegCommon();
    Functions& f = common.GetAttributes();
    const int frame = m_data.frame;
    const int count = m_data.firstNumber;
    const int start = peg.GetStartFrame();
    int t = frame - start;
    int n = count;
    // Read before the start or duration changes, because it decides below how a key at the cut is
    // treated.
    const bool atEnd = peg.LastFrame() == frame;
    if (t < 0) {
        // A peg starting at 10, with 6 frames removed from frame 6: four lie ahead of it, so the
        // start moves to 6 and n becomes -2, cut at time 0. Removing only 3 moves the start to 7
        // and leaves n at 0. An insertion just moves the start, and t stays negative.
        peg.SetStartFrame(std::max(frame, start + count));
        if (count < 0) {
            n = std::min(count - t, 0);
            t = std::min(t - count, 0);
        }
    }
    if (t < 0 || n == 0)
        return;
    const int duration = peg.GetPegDuration();
    if (t < duration) {
        // A key at t whose segment holds up to t + 1 stays with the frames before the cut.
        auto offsetFrom = [&](auto* function) {
            if (!function)
                return;
            // An insertion moves points from t + 1 on, so inserting 3 frames at time 5 leaves a
            // key at 5 in place and moves one at 6 to 9. A removal starts at t itself, unless the
            // key there has to stay.
            int c = n > 0 ? 1 : 0;
            if (!atEnd && function->IsKeyPoint(t) && !function->IsKeyPoint(t + 1))
                c = 1;
            function->OffsetPoints(t + c, n);
        };
        offsetFrom(f.motionPath.Get());
        offsetFrom(f.pivotPath.Get());
        for (CFunctionBox* box : {&f.scaleEW, &f.scaleNS, &f.skewingAngle, &f.rotationAngle, &f.velocity})
            offsetFrom(box->Get());
        // Never shorter than t, so a removal takes no more than the frames from the cut to the
        // end: 10 frames with 5 removed at time 8 leave 8, not 5.
        const int newDuration = std::max(duration + n, t);
        if (peg.GetLoopFlag()) {
            // The loop is turned into a fixed length and grows or shrinks by as much as the
            // duration, so the frames after the first pass are not lost or added to.
            peg.ChangeLoopTypeToFixedLength();
            peg.SetLoopValue(peg.GetLoopValue() + newDuration - duration);
        }
        peg.SetPegDuration(newDuration);
        // Comes last, once the keys have moved and the peg has its new duration, so that the
        // functions are fitted to that length.
        common.ResequenceFunctions(newDuration);
    } else if (t < peg.Range() && peg.GetLoopFlag()) {
        // The frame lies in a repeat, so the functions stay as they are and only the total length
        // changes, down to one full pass at the least. Frames past the peg's range change nothing.
        peg.ChangeLoopTypeToFixedLength();
        peg.SetLoopValue(std::max(peg.GetLoopValue() + n, peg.GetPegDuration()));
    }
}
