/*
 * Adds, evens out and deletes keys on the curves of a peg, and switches keys between constant and
 * not. An edit finds the peg by its index in the current scene's composition order, turns the
 * scene frame into a frame counted from the peg's start, and changes a duplicate of each chosen
 * curve. DC_UpdatePegCommand puts the duplicate in place, executed at once through the
 * DC_ExecutedEdits passed along, and a notice follows after the last curve. The forms without that
 * parameter run the same edits and return them as one group. SetConstantInterval differs: it adds
 * commands to the caller's group without executing them.
 */
#include "document/commands/SP_Keyframe.h"

#include "document/commands/DC_ExecutedEdits.h"
#include "document/commands/DC_ScenePlanningSupport.h"
#include "document/commands/DC_UpdatePegCommand.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/C3DFunctionPoint.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/CFunctionPoint.h"
#include "document/motion/SceneKeyPreferences.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_ComplexCommand.h"

#include <type_traits>

namespace SP_KeyframeImpl {

using Kind = DC_UpdatePegCommand::enPegDataType;
using Attributes = AS_CommonPegLevel::Attributes;

// The peg at the index of the current scene's composition order when the scene frame lies in it.
AS_PegLevelObj* PegAt(CAnimationSetObj* animationSet, int level, int frame)
{
    CDopeSheetObj* scene = animationSet ? animationSet->GetCurrentDopeSheet() : nullptr;
    const AS_SPCompositionOrder* order = scene ? scene->GetSPCompositionOrder() : nullptr;
    // The index is checked before the unsigned cast below, which would turn -1 into a huge number.
    if (!order || level < 0 || level >= order->GetSize())
        return nullptr;
    auto* peg = dynamic_cast<AS_PegLevelObj*>(order->GetLevelPtr(static_cast<unsigned>(level)));
    // Both ends belong to the peg: one on frames 10 to 20 accepts 10 and 20 and refuses 9 and 21.
    // Frames counted from FirstFrame are therefore never negative in the callers.
    if (!peg || frame < peg->FirstFrame() || frame > peg->LastFrame())
        return nullptr;
    return peg;
}

int KeyCountOf(const CFunctionBase& function)
{
    // Returned as int because the walks compare it with signed indices that may reach -1.
    return static_cast<int>(function.GetConstPointList().size());
}

Attributes& FunctionsOf(AS_PegLevelObj& peg)
{
    // These are the peg's live curves, not copies; whoever wants to change one duplicates it
    // first.
    return peg.GetPegCommon()->GetAttributes();
}

AS_DopeSheetId SceneId(CAnimationSetObj* animationSet)
{
    // Needs an animation set with a current scene and checks neither. PegAt has made sure of both
    // for edits by level index; SetConstantInterval gets its peg directly and relies on its
    // caller.
    return animationSet->GetCurrentDopeSheet()->GetId();
}

// A neighbour next to the edited frame needs no hold key: the change already happens within one frame.
void ClearSidesAtEnds(const AS_PegLevelObj& peg, int frame, bool& left, bool& right)
{
    // On the first frame there is no room to the left, on the last none to the right. For a peg on
    // frames 10 to 20, frame 10 drops left and frame 20 drops right.
    if (frame <= peg.FirstFrame())
        left = false;
    if (frame >= peg.LastFrame())
        right = false;
}

void Collapse(CFunctionPoint& key, CUIControlPoint* handle)
{
    // EW is the key's frame and NS its value. A handle lying on its key no longer bends the curve
    // on that side; a key without that handle is left as it is.
    if (handle)
        handle->SetPoint(key.GetEW(), key.GetNS());
}

void CollapseLeft(CFunctionPoint& key)
{
    Collapse(key, key.GetLeftControlPoint());
}

void CollapseRight(CFunctionPoint& key)
{
    Collapse(key, key.GetRightControlPoint());
}

void AddKey(CFunctionBase& function, double frame, double value)
{
    // Whether the key is linear or constant comes from the user's preferences, not from the
    // neighbouring keys.
    function.AddPoint(SceneKeyPreferences::UseLinearSpline(), SceneKeyPreferences::CreateConstantKeyFrame(), frame,
                      value, true);
}

// The number of the key at the frame, added with the curve's value there when missing.
short EnsureKey(CFunctionBase& function, int frame)
{
    // The new key takes the value the curve already has there, so the value at that frame does not
    // change. Callers treat a negative number as failure.
    if (!function.IsKeyPoint(frame))
        AddKey(function, frame, function.ValueAt(frame));
    return function.GetKeyPointNumber(frame);
}

short EnsureKey(C3DFunction& path, int frame, bool constant)
{
    short number = path.GetKeyPointNumber(frame);
    // constant counts only for a key made here; an existing key keeps its own setting.
    if (number < 0)
        path.AddPoint(constant, path.ValueAt(frame), frame, number, true, false, 0);
    return path.GetKeyPointNumber(frame);
}

// A key at the frame with the value, both handles on it.
void AddHoldKey(CFunctionBase& function, int frame, double value)
{
    AddKey(function, frame, value);
    // The key is fetched again by frame, since adding it does not tell its number.
    CFunctionPoint* hold = function.GetKeyPoint(function.GetKeyPointNumber(frame));
    if (hold) {
        CollapseLeft(*hold);
        CollapseRight(*hold);
    }
}

void Execute(CAnimationSetObj* animationSet, AS_PegLevelObj& peg, std::unique_ptr<CFunctionBase> copy, Kind kind,
             bool lastFrame, DC_ExecutedEdits& edits)
{
    DC_UpdatePegCommand::stPegData_t data;
    // The copy's ownership passes to the command data.
    data.newFunction = copy.release();
    // noSnap is 1 when the edited frame is the last one of the peg.
    data.noSnap = lastFrame ? 1 : 0;
    // The command is a local that is run right here; what has to outlive it is in the hands of
    // edits.
    DC_UpdatePegCommand command(animationSet, peg.GetLevelId(), kind, data, SceneId(animationSet));
    edits.Execute(command);
}

void Execute(CAnimationSetObj* animationSet, AS_PegLevelObj& peg, std::unique_ptr<C3DFunction> copy, Kind kind,
             bool lastFrame, DC_ExecutedEdits& edits)
{
    DC_UpdatePegCommand::stPegData_t data;
    data.new3DFunction = copy.release();
    data.noSnap = lastFrame ? 1 : 0;
    DC_UpdatePegCommand command(animationSet, peg.GetLevelId(), kind, data, SceneId(animationSet));
    edits.Execute(command);
}

// Copies the function, lets edit change the copy and hands it to the peg.
template <class Box, class Edit>
void EditCopy(CAnimationSetObj* animationSet, AS_PegLevelObj& peg, Box Attributes::*box, Kind kind, bool lastFrame,
              DC_ExecutedEdits& edits, Edit edit)
{
    // The live curve stays as it was until the command replaces it; changing it directly would go
    // past the undo. box and kind must name the same curve, and nothing checks that they do.
    auto copy = (FunctionsOf(peg).*box).Get()->Duplicate(true);
    edit(*copy);
    Execute(animationSet, peg, std::move(copy), kind, lastFrame, edits);
}

void NotifyPegChanged(CAnimationSetObj* animationSet, AS_PegLevelObj& peg)
{
    // Sent once per edit, after all its curves, so that views do not see a half-changed peg.
    DC_ScenePlanning::Notify(animationSet, &peg, AS_DopeSheetUpdateData::kKeyFramesChanged);
}

bool SameValue(CFunctionPoint& a, CFunctionPoint& b)
{
    return a.GetNS() == b.GetNS();
}

// One side of the uniform walk of a 1D function; step is +1 (right) or -1 (left).
void UniformSide(CFunctionBase& function, short keyNumber, int step)
{
    // Walks away from the edited key. Keys with the same value are removed, and the first with
    // another value takes this one, which makes the stretch between them level. Going right from
    // frame 0 with value 1, past keys 5 and 10 also at 1 to key 15 at 4, keys 5 and 10 go and key
    // 15 becomes 1.
    const double value = function.GetKeyPoint(keyNumber)->GetNS();
    int i = keyNumber + step;
    while (i >= 0 && i < KeyCountOf(function)) {
        CFunctionPoint& neighbour = *function.GetKeyPoint(static_cast<short>(i));
        if (neighbour.GetNS() != value) {
            neighbour.SetNS(value);
            // This is the edited key itself, since the equal keys between are gone. The handles
            // facing each other are collapsed, as otherwise the curve could bulge between two
            // equal values.
            CFunctionPoint& inner = *function.GetKeyPoint(static_cast<short>(i - step));
            if (step > 0) {
                CollapseLeft(neighbour);
                CollapseRight(inner);
            } else {
                CollapseRight(neighbour);
                CollapseLeft(inner);
            }
            // The walk stops at the first key it changes; keys further out keep their values.
            return;
        }
        // The outermost key of the function is never removed, even when its value is equal.
        const bool atEnd = step > 0 ? i == KeyCountOf(function) - 1 : i == 0;
        if (atEnd)
            return;
        // Going right, the next key moves into index i, so i stays. Going left, the keys before i
        // keep their numbers, so i has to step down.
        function.RemovePoint(static_cast<short>(i));
        if (step < 0)
            --i;
    }
}

void UniformSide3D(C3DFunction& path, int frame, int step)
{
    short number = path.GetKeyPointNumber(frame);
    // A copy, because points are changed and removed during the walk.
    const C3DPoint position = path.GetFunctionPoint(number)->GetPosition();
    int i = number + step;
    // Counted anew at each use, as removals shorten the list.
    const auto count = [&] { return static_cast<int>(path.GetPointList().size()); };
    while (i >= 0 && i < count()) {
        C3DFunctionPoint& neighbour = *path.GetFunctionPoint(static_cast<short>(i));
        // Here the first differing point ends the walk as well. One locked in time keeps its frame
        // and takes the position; any other is removed. MakeDirty follows each change to the
        // points.
        if (!(neighbour.GetPosition() == position)) {
            if (neighbour.GetLockedInTime())
                neighbour.SetPoint(position.GetX(), position.GetY(), position.GetZ());
            else
                path.RemovePoint(static_cast<short>(i));
            path.MakeDirty();
            return;
        }
        const bool atEnd = step > 0 ? i == count() - 1 : i == 0;
        if (atEnd)
            return;
        path.RemovePoint(static_cast<short>(i));
        path.MakeDirty();
        // As in the 1D walk, a removal shifts the next point into place when going right only.
        if (step < 0)
            --i;
    }
}

template <class Operation> std::unique_ptr<UT_ComplexCommand> Detached(Operation operation)
{
    // The operation runs before this returns, so the edits are already carried out when the caller
    // gets the group. Null means that the operation refused.
    DC_ExecutedEdits edits;
    if (!operation(edits))
        return nullptr;
    return edits.Release();
}

template <class Box, class Function>
void AppendConstant(CAnimationSetObj* animationSet, AS_PegLevelObj& peg, Box Attributes::*box, Kind kind, int f,
                    bool constant, UT_ComplexCommand& group)
{
    Function* function = (FunctionsOf(peg).*box).Get();
    // Makes no key: a negative frame or one without a key adds nothing to the group.
    if (f < 0 || function->GetKeyPointNumber(f) < 0)
        return;
    auto copy = function->Duplicate(true);
    // The number is looked up in the copy, as that is the curve about to change.
    const short number = copy->GetKeyPointNumber(f);
    DC_UpdatePegCommand::stPegData_t data;
    // The two curve types set the flag differently and use different fields of the data. The
    // branch is chosen at compile time, because neither would compile for the other type.
    if constexpr (std::is_same_v<Function, C3DFunction>) {
        copy->GetFunctionPoint(number)->SetConstantKeyFrame(constant);
        copy->MakeDirty();
        data.new3DFunction = copy.release();
    } else {
        copy->SetConstantKeyFrame(number, constant);
        data.newFunction = copy.release();
    }
    // Added but not executed; the curve changes when the group runs.
    group.AddCommand(
        std::make_unique<DC_UpdatePegCommand>(animationSet, peg.GetLevelId(), kind, data, SceneId(animationSet)));
}

} // namespace SP_KeyframeImpl

namespace SPK = SP_KeyframeImpl;

void SP_Keyframe::AddKeyframeToFunction(CFunctionBase& function, int f, bool left, bool right)
{
    short n = SPK::EnsureKey(function, f);
    if (n < 0)
        return;
    // The right side goes first: its hold key lands after n, so n still numbers the edited key
    // when the left side is done.
    if (right && n + 1 < SPK::KeyCountOf(function)) {
        CFunctionPoint& next = *function.GetKeyPoint(static_cast<short>(n + 1));
        // A next key already at f + 1 leaves no room for a hold key, and the change takes place
        // within one frame anyway.
        if (next.GetEW() > f + 1) {
            SPK::CollapseRight(*function.GetKeyPoint(n));
            SPK::CollapseLeft(next);
            // With a linear curve from 0 at frame 0 to 10 at frame 20 and f at 8, the key at 8
            // gets 4 and the hold key at 9 gets 10. The curve jumps between 8 and 9 and stays at
            // 10 until 20.
            SPK::AddHoldKey(function, f + 1, next.GetNS());
        }
    }
    if (left && n > 0) {
        CFunctionPoint& previous = *function.GetKeyPoint(static_cast<short>(n - 1));
        // The mirror case: the curve holds the previous key's value up to f - 1 and changes within
        // the frame before f.
        if (previous.GetEW() < f - 1) {
            SPK::CollapseLeft(*function.GetKeyPoint(n));
            SPK::CollapseRight(previous);
            SPK::AddHoldKey(function, f - 1, previous.GetNS());
        }
    }
}

void SP_Keyframe::AddKeyframeTo3DFunction(C3DFunction& path, int f, bool left, bool right, bool constant)
{
    const short n = SPK::EnsureKey(path, f, constant);
    if (n < 0)
        return;
    const int count = static_cast<int>(path.GetPointList().size());
    short number = -1;
    if (right && n + 1 < count) {
        // Copied, since AddPoint may move the points that a reference would refer to.
        const C3DFunctionPoint next = *path.GetFunctionPoint(static_cast<short>(n + 1));
        // The hold point takes the neighbour's position and also its constant setting; the
        // parameter constant concerns the key at f only.
        if (next.GetFrame() > f + 1)
            path.AddPoint(next.GetConstantKeyFrame(), next.GetPosition(), f + 1, number, true, false, 0);
    }
    if (left && n > 0) {
        const C3DFunctionPoint previous = *path.GetFunctionPoint(static_cast<short>(n - 1));
        if (previous.GetFrame() < f - 1)
            path.AddPoint(previous.GetConstantKeyFrame(), previous.GetPosition(), f - 1, number, true, false, 0);
    }
}

void SP_Keyframe::UniformKeyframeToFunction(CFunctionBase& function, int f, bool left, bool right)
{
    const short n = SPK::EnsureKey(function, f);
    if (n < 0)
        return;
    if (right)
        SPK::UniformSide(function, n, +1);
    // Removals on the right lie after the edited key, and the number is read again before the left
    // walk.
    if (left)
        SPK::UniformSide(function, function.GetKeyPointNumber(f), -1);
}

void SP_Keyframe::UniformKeyframeTo3DFunction(C3DFunction& path, int f, bool left, bool right)
{
    // A key made here is not constant. The 3D walk takes the frame and finds the number itself, so
    // none has to be carried from one side to the other.
    if (SPK::EnsureKey(path, f, false) < 0)
        return;
    if (right)
        SPK::UniformSide3D(path, f, +1);
    if (left)
        SPK::UniformSide3D(path, f, -1);
}

bool SP_Keyframe::AddKeyFrame(DC_ExecutedEdits& edits, CAnimationSetObj* animationSet, int frame, int level,
                              bool atFrame, bool left, bool right, const Functions& functions, bool constant)
{
    AS_PegLevelObj* peg = SPK::PegAt(animationSet, level, frame);
    if (!peg)
        return false;
    // Has to come before the test below: on the peg's first frame a request for the left side
    // alone becomes an empty one and is refused with no edit made.
    SPK::ClearSidesAtEnds(*peg, frame, left, right);
    // atFrame matters for this test only. With left or right set, the key at the frame is made
    // even when atFrame is false.
    if (!atFrame && !left && !right)
        return false;
    const bool last = frame == peg->LastFrame();
    // Curves count frames from the peg's start: frame 14 of a peg that begins at 10 is 4.
    const int f = frame - peg->FirstFrame();
    const auto add1D = [&](CFunctionBase& function) { AddKeyframeToFunction(function, f, left, right); };
    const auto add3D = [&](C3DFunction& path) { AddKeyframeTo3DFunction(path, f, left, right, constant); };
    if (functions.rotation)
        SPK::EditCopy(animationSet, *peg, &SPK::Attributes::rotationAngle, SPK::Kind::eRotation, last, edits, add1D);
    if (functions.scale) {
        // Scale is kept in two curves, which are edited with the same frames so that their keys
        // stay in step.
        SPK::EditCopy(animationSet, *peg, &SPK::Attributes::scaleEW, SPK::Kind::eScaleEW, last, edits, add1D);
        SPK::EditCopy(animationSet, *peg, &SPK::Attributes::scaleNS, SPK::Kind::eScaleNS, last, edits, add1D);
    }
    if (functions.motionPath)
        SPK::EditCopy(animationSet, *peg, &SPK::Attributes::motionPath, SPK::Kind::eMotionPath, last, edits, add3D);
    if (functions.skew)
        SPK::EditCopy(animationSet, *peg, &SPK::Attributes::skewingAngle, SPK::Kind::eSkew, last, edits, add1D);
    if (functions.velocity)
        SPK::EditCopy(animationSet, *peg, &SPK::Attributes::velocity, SPK::Kind::eVelocity, last, edits, add1D);
    if (functions.pivot)
        SPK::EditCopy(animationSet, *peg, &SPK::Attributes::pivotPath, SPK::Kind::ePivotPath, last, edits, add3D);
    SPK::NotifyPegChanged(animationSet, *peg);
    // True says that the peg was found and the request was not empty, even if no function was
    // chosen.
    return true;
}

bool SP_Keyframe::UniformKeyframe(DC_ExecutedEdits& edits, CAnimationSetObj* animationSet, int frame, int level,
                                  bool left, bool right, const Functions& functions)
{
    AS_PegLevelObj* peg = SPK::PegAt(animationSet, level, frame);
    if (!peg)
        return false;
    SPK::ClearSidesAtEnds(*peg, frame, left, right);
    // There is no atFrame here: without a side to even out there is nothing to do.
    if (!left && !right)
        return false;
    const bool last = frame == peg->LastFrame();
    const int f = frame - peg->FirstFrame();
    const auto uniform1D = [&](CFunctionBase& function) { UniformKeyframeToFunction(function, f, left, right); };
    const auto uniform3D = [&](C3DFunction& path) { UniformKeyframeTo3DFunction(path, f, left, right); };
    if (functions.rotation)
        SPK::EditCopy(animationSet, *peg, &SPK::Attributes::rotationAngle, SPK::Kind::eRotation, last, edits,
                      uniform1D);
    if (functions.scale) {
        SPK::EditCopy(animationSet, *peg, &SPK::Attributes::scaleEW, SPK::Kind::eScaleEW, last, edits, uniform1D);
        SPK::EditCopy(animationSet, *peg, &SPK::Attributes::scaleNS, SPK::Kind::eScaleNS, last, edits, uniform1D);
    }
    if (functions.motionPath)
        SPK::EditCopy(animationSet, *peg, &SPK::Attributes::motionPath, SPK::Kind::eMotionPath, last, edits, uniform3D);
    // The skew choice is not read here. Skew is evened out when motion path, rotation and scale
    // are chosen together; velocity and pivot are left alone.
    if (functions.motionPath && functions.rotation && functions.scale)
        SPK::EditCopy(animationSet, *peg, &SPK::Attributes::skewingAngle, SPK::Kind::eSkew, last, edits, uniform1D);
    SPK::NotifyPegChanged(animationSet, *peg);
    return true;
}

bool SP_Keyframe::DeleteKeyframe(DC_ExecutedEdits& edits, CAnimationSetObj* animationSet, int frame, int level,
                                 const Functions& functions)
{
    AS_PegLevelObj* peg = SPK::PegAt(animationSet, level, frame);
    if (!peg)
        return false;
    const int f = frame - peg->GetStartFrame();
    const auto clear1D = [&](CFunctionBase& function) { function.ClearKeyPoint(f); };
    const auto clear3D = [&](C3DFunction& path) { path.ClearKeyPoint(f); };
    // Deleting passes false for the last frame, so noSnap stays 0 even on the peg's last frame.
    if (functions.motionPath)
        SPK::EditCopy(animationSet, *peg, &SPK::Attributes::motionPath, SPK::Kind::eMotionPath, false, edits, clear3D);
    if (functions.rotation)
        SPK::EditCopy(animationSet, *peg, &SPK::Attributes::rotationAngle, SPK::Kind::eRotation, false, edits, clear1D);
    if (functions.scale) {
        SPK::EditCopy(animationSet, *peg, &SPK::Attributes::scaleEW, SPK::Kind::eScaleEW, false, edits, clear1D);
        SPK::EditCopy(animationSet, *peg, &SPK::Attributes::scaleNS, SPK::Kind::eScaleNS, false, edits, clear1D);
    }
    if (functions.skew)
        SPK::EditCopy(animationSet, *peg, &SPK::Attributes::skewingAngle, SPK::Kind::eSkew, false, edits, clear1D);
    if (functions.velocity)
        SPK::EditCopy(animationSet, *peg, &SPK::Attributes::velocity, SPK::Kind::eVelocity, false, edits, clear1D);
    if (functions.pivot)
        SPK::EditCopy(animationSet, *peg, &SPK::Attributes::pivotPath, SPK::Kind::ePivotPath, false, edits, clear3D);
    SPK::NotifyPegChanged(animationSet, *peg);
    // True means that the peg was found, not that there was a key at the frame.
    return true;
}

std::unique_ptr<UT_ComplexCommand> SP_Keyframe::AddKeyFrame(CAnimationSetObj* animationSet, int frame, int level,
                                                            bool atFrame, bool left, bool right,
                                                            const Functions& functions, bool constant)
{
    // Capturing by reference is sound here, because Detached calls the lambda before it returns.
    return SPK::Detached([&](DC_ExecutedEdits& edits) {
        return AddKeyFrame(edits, animationSet, frame, level, atFrame, left, right, functions, constant);
    });
}

std::unique_ptr<UT_ComplexCommand> SP_Keyframe::UniformKeyframe(CAnimationSetObj* animationSet, int frame, int level,
                                                                bool left, bool right, const Functions& functions)
{
    return SPK::Detached([&](DC_ExecutedEdits& edits) {
        return UniformKeyframe(edits, animationSet, frame, level, left, right, functions);
    });
}

std::unique_ptr<UT_ComplexCommand> SP_Keyframe::DeleteKeyframe(CAnimationSetObj* animationSet, int frame, int level,
                                                               const Functions& functions)
{
    return SPK::Detached(
        [&](DC_ExecutedEdits& edits) { return DeleteKeyframe(edits, animationSet, frame, level, functions); });
}

void SP_Keyframe::SetConstantInterval(CAnimationSetObj* animationSet, AS_PegLevelObj* peg, int f, bool constant,
                                      const Functions& functions, UT_ComplexCommand& group)
{
    // A null peg adds nothing. f already counts from the peg's start, unlike the scene frames the
    // other edits take.
    if (!peg)
        return;
    // Both template arguments are written out because Function appears in no parameter and cannot
    // be deduced.
    if (functions.motionPath)
        SPK::AppendConstant<C3DFunctionBox, C3DFunction>(animationSet, *peg, &SPK::Attributes::motionPath,
                                                         SPK::Kind::eMotionPath, f, constant, group);
    if (functions.rotation)
        SPK::AppendConstant<CFunctionBox, CFunctionBase>(animationSet, *peg, &SPK::Attributes::rotationAngle,
                                                         SPK::Kind::eRotation, f, constant, group);
    if (functions.scale) {
        SPK::AppendConstant<CFunctionBox, CFunctionBase>(animationSet, *peg, &SPK::Attributes::scaleNS,
                                                         SPK::Kind::eScaleNS, f, constant, group);
        SPK::AppendConstant<CFunctionBox, CFunctionBase>(animationSet, *peg, &SPK::Attributes::scaleEW,
                                                         SPK::Kind::eScaleEW, f, constant, group);
    }
    // Velocity and pivot are not handled, and no notice is sent, since nothing has changed until
    // the group is executed.
    if (functions.skew)
        SPK::AppendConstant<CFunctionBox, CFunctionBase>(animationSet, *peg, &SPK::Attributes::skewingAngle,
                                                         SPK::Kind::eSkew, f, constant, group);
}
