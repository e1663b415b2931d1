/*
 * Edits a peg's animation functions through commands: keys of its rotation, pivot and scale
 * functions, points of its motion path, and a reset of its static offsets and scales. Each Execute
 * looks the peg up again from its level id, refuses if it cannot go on, makes the change and sends
 * a notification. The undoable commands build their inverse before the change, because the inverse
 * reads old values, or copies the whole path, from the live peg. Key and point updates are undone
 * by the same command with old values, while adding or deleting a path point is undone by putting
 * a saved path back. Frames arrive absolute and are made relative to the peg's start before they
 * reach a function.
 */
#include "document/commands/DC_SplineCommand.h"

#include "document/commands/DC_ScenePlanningSupport.h"
#include "document/motion/CCatmullCurve.h"
#include "document/motion/CCatmullPoint.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/CFunctionPoint.h"
#include "document/motion/SceneKeyPreferences.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"

#include <functional>

namespace {

using Kind = AS_DopeSheetUpdateData;
using Peg = AS_PegLevelObj;

// Gives null both for a null peg and for a peg without common data, so callers test one pointer
// for the two cases. The result points into the peg's common data and is not the caller's to free.
AS_CommonPegLevel::Attributes* FunctionsOf(Peg* peg)
{
    AS_CommonPegLevel* common = peg ? peg->GetPegCommon() : nullptr;
    return common ? &common->GetAttributes() : nullptr;
}

// The peg of the current scene when the level is one with its motion.
Peg* CurrentPeg(CAnimationSetObj* animationSet, DopeSheetLevelId level)
{
    // Pegs without common data are turned away here, which is why the commands below can
    // dereference FunctionsOf(peg) once they have a peg.
    Peg* peg = DC_ScenePlanning::CurrentLevelAs<Peg>(animationSet, level);
    return FunctionsOf(peg) ? peg : nullptr;
}

// One key edit by frame: which key, whether to remove it and the value it takes.
template <class Value> struct KeyEdit
{
    // The members are references into the caller's data, so a key number that EditKey finds or
    // makes lands in the command's own m_data, even through a const KeyEdit.
    short& number;
    int& remove;
    Value& value;
};

// The inverse of a key edit on a function: undoing a key the edit makes removes it, undoing a move moves it back.
template <class Function, class Value>
void ReverseKeyEdit(Function* function, double t, const KeyEdit<Value>& edit, KeyEdit<Value> reverse,
                    Value (*keyValue)(Function&, short), Value (*valueAt)(Function&, double))
{
    // reverse comes by value, but its members are references, so these writes fill the data of the
    // inverse command. A number of -1 is kept: the inverse then finds its key by frame, since a
    // key still to be made has no number yet.
    reverse.number = edit.number;
    if (!function)
        return;
    if (edit.number == -1) {
        // With no key at t the edit is about to make one, and the inverse must remove it. With a
        // key there, the inverse sets the function's present value: an edit from 30.0 to 45.0 is
        // undone with remove 0 and value 30.0, and a key that the edit removes is made again with
        // the value it had.
        reverse.remove = function->GetKeyPointNumber(t) == -1 ? 1 : 0;
        if (!reverse.remove)
            reverse.value = valueAt(*function, t);
    } else {
        // EditKey heeds remove only with number -1, so a key given by number is only ever moved
        // and its present value is all the inverse needs.
        reverse.value = keyValue(*function, edit.number);
    }
}

// A 1D key holds its value in the NS coordinate of its point; a number without a key gives 0.0.
// Together with ValueAt1D this fits the function pointers of ReverseKeyEdit, so that one template
// serves both function classes.
double KeyValue1D(CFunctionBase& function, short number)
{
    CFunctionPoint* key = function.GetKeyPoint(number);
    return key ? key->GetNS() : 0.0;
}

double ValueAt1D(CFunctionBase& function, double t)
{
    return function.ValueAt(t);
}

// The counterpart for the pivot path, where a number without a key gives a default-constructed
// point.
C3DPoint KeyValue3D(C3DFunction& function, short number)
{
    C3DFunctionPoint* key = function.GetFunctionPoint(number);
    return key ? key->GetPosition() : C3DPoint();
}

C3DPoint ValueAt3D(C3DFunction& function, double t)
{
    return function.ValueAt(t);
}

// Performs a key edit on a 1D function; current is the function's value at the frame for a key it must make.
void EditKey(CFunctionBase* function, double t, const KeyEdit<double>& edit, double current)
{
    if (!function)
        return;
    // Removal finds the key by frame and does nothing when there is none. edit.number stays at -1,
    // as no key is left for it to name.
    if (edit.number == -1 && edit.remove) {
        const short key = function->GetKeyPointNumber(t);
        if (key != -1)
            function->RemovePoint(key);
        return;
    }
    if (edit.number == -1) {
        // A new key first takes the function's current value, and the move below then gives it the
        // wanted one. A key already at t is reused, so the frame does not get a second key.
        if (function->GetKeyPointNumber(t) == -1)
            function->AddPoint(SceneKeyPreferences::UseLinearSpline(), SceneKeyPreferences::CreateConstantKeyFrame(), t,
                               current, true);
        // Reading the number back by frame covers a new key and an existing one alike; the write
        // goes through the reference, which is how GetData can report it.
        edit.number = function->GetKeyPointNumber(t);
    }
    // Still -1 here means that no key exists at t even after AddPoint, so there is nothing to
    // move.
    if (edit.number == -1)
        return;
    double value = edit.value, frame = 0.0;
    function->MovePoint(edit.number, value, frame);
}

// Takes the same steps as the 1D overload, for the pivot path.
void EditKey(C3DFunction* function, double t, const KeyEdit<C3DPoint>& edit, const C3DPoint& current)
{
    if (!function)
        return;
    if (edit.number == -1 && edit.remove) {
        const short key = function->GetKeyPointNumber(t);
        if (key != -1)
            function->RemovePoint(key);
        return;
    }
    if (edit.number == -1) {
        if (function->GetKeyPointNumber(t) == -1) {
            // The number handed to AddPoint is a local that is dropped; the lookup by frame below
            // supplies the key number in both cases.
            short number = -1;
            function->AddPoint(SceneKeyPreferences::CreateConstantKeyFrame(), current, t, number, true, false, 0.0);
        }
        edit.number = function->GetKeyPointNumber(t);
    }
    if (edit.number == -1)
        return;
    double frame = 0.0;
    function->MovePoint(edit.number, edit.value, frame);
}

// eBothScales passes this test and the one in EditsEW, so one command can edit both scale
// functions, each with its own key number, remove flag and value.
bool EditsNS(DC_UpdateSplineCommand::enSplineDataType kind)
{
    return kind == DC_UpdateSplineCommand::eBothScales || kind == DC_UpdateSplineCommand::eScaleNS;
}

bool EditsEW(DC_UpdateSplineCommand::enSplineDataType kind)
{
    return kind == DC_UpdateSplineCommand::eBothScales || kind == DC_UpdateSplineCommand::eScaleEW;
}

// Puts back the saved path in place of the peg's.
void InstallPath(AS_CommonPegLevel::Attributes& functions, std::unique_ptr<C3DFunction> path)
{
    // The path is handed over and not copied, so a saved path can be installed only once. The
    // connections are initialised after Set because the peg then holds a different path object.
    functions.motionPath.Set(std::move(path));
    functions.InitFunctionConnections();
}

// Adds or removes a motion-path point, or with restore puts the saved path back in place of the peg's; the inverse
// is built first, so that an inverse that restores copies the path before the change.
UT_Command* EditMotionPath(CAnimationSetObj* animationSet, DopeSheetLevelId level, bool restore,
                           std::unique_ptr<C3DFunction>& savedPath, const std::function<UT_Command*()>& makeInverse,
                           const std::function<void(Peg&, C3DFunction&)>& edit, Kind::enNotifKind kind)
{
    Peg* peg = CurrentPeg(animationSet, level);
    AS_CommonPegLevel::Attributes* functions = FunctionsOf(peg);
    // A restore needs its saved path, which is missing when no copy could be made at construction
    // or when this command has already put it back. All refusals come before the first change.
    if (!functions || !functions->motionPath.Get() || (restore && !savedPath))
        return UT_Command::Refused();
    // The inverse of an edit copies the live path in its constructor; built any later, it would
    // save a path with the edit already in it. The unique_ptr owns the inverse until it is
    // released to the caller.
    std::unique_ptr<UT_Command> inverse(makeInverse());
    if (restore)
        InstallPath(*functions, std::move(savedPath));
    else
        edit(*peg, *functions->motionPath.Get());
    // The path is fetched again, since a restore has replaced the object that Get returned
    // earlier.
    functions->motionPath.Get()->DiscretizeCurve(false);
    DC_ScenePlanning::Notify(animationSet, peg, kind);
    return inverse.release();
}

// Gives null when the peg or its path is missing; a restoring command that was built with that
// null refuses later in EditMotionPath.
std::unique_ptr<C3DFunction> CopyOfPath(CAnimationSetObj* animationSet, DopeSheetLevelId level)
{
    AS_CommonPegLevel::Attributes* functions = FunctionsOf(CurrentPeg(animationSet, level));
    C3DFunction* path = functions ? functions->motionPath.Get() : nullptr;
    return path ? path->Duplicate(true) : nullptr;
}

// Any kind other than tension and continuity reads the bias, so eBias needs no test of its own.
float ShapeOf(const CCatmullPoint& point, DC_UpdateSplinePointCommand::enSplinePointDataType kind)
{
    if (kind == DC_UpdateSplinePointCommand::eTension)
        return point.GetTension();
    if (kind == DC_UpdateSplinePointCommand::eContinuity)
        return point.GetContinuity();
    return point.GetBias();
}

} // namespace

void DC_UpdateSplinePointCommand::SetShape(CCatmullPoint& point, enSplinePointDataType kind, float value)
{
    // Mirrors ShapeOf, including the fallback to bias, so a value read with some kind goes back
    // into the same property.
    if (kind == eTension)
        point.SetTension(value);
    else if (kind == eContinuity)
        point.SetContinuity(value);
    else
        point.SetBias(value);
}

// ---------------------------------------------------------------------------------------------------------------------

DC_UpdateSplineCommand::DC_UpdateSplineCommand(CAnimationSetObj* animationSet, DopeSheetLevelId peg,
                                               enSplineDataType kind, const unSplineData_t& data,
                                               const AS_DopeSheetId& scene)
    : DC_ScenePlanningCommand(animationSet, GUT_CommandContext(scene)), m_kind(kind), m_data(data), m_level(peg)
{
}

UT_String DC_UpdateSplineCommand::GetLabel() const
{
    switch (m_kind) {
    case eRotation:
        return DC_ScenePlanning::Label("IDS_SC_ROTATE_PEG");
    case ePivot:
        return DC_ScenePlanning::Label("IDS_SC_MOVE_PIVOT_POINT");
    case eBothScales:
    case eScaleEW:
    case eScaleNS:
        return DC_ScenePlanning::Label("IDS_SC_SCALE_PEG");
    }
    // Reached only with a kind outside the enum, which Execute refuses as well.
    return UT_String();
}

// Reads the live functions, so it has to run before any EditKey. Only the fields of the edited
// kind are filled in r. The frame in r stays absolute, because the inverse makes it relative
// itself when executed: frame 25 on a peg that starts at 10 gives t = 15.
UT_Command* DC_UpdateSplineCommand::GetReverseCommand(AS_PegLevelObj& peg) const
{
    AS_CommonPegLevel::Attributes& f = *FunctionsOf(&peg);
    const double t = m_data.frame - peg.GetStartFrame();
    unSplineData_t r;
    // KeyEdit needs references to non-const fields and m_data is const in this method, so the edit
    // is read from a copy.
    unSplineData_t edit = m_data;
    r.frame = m_data.frame;
    if (m_kind == eRotation)
        ReverseKeyEdit<CFunctionBase, double>(f.rotationAngle.Get(), t, {edit.keyNumber, edit.remove, edit.value},
                                              {r.keyNumber, r.remove, r.value}, KeyValue1D, ValueAt1D);
    if (m_kind == ePivot)
        ReverseKeyEdit<C3DFunction, C3DPoint>(f.pivotPath.Get(), t, {edit.keyNumber, edit.remove, edit.pivot},
                                              {r.keyNumber, r.remove, r.pivot}, KeyValue3D, ValueAt3D);
    if (EditsNS(m_kind))
        ReverseKeyEdit<CFunctionBase, double>(f.scaleNS.Get(), t, {edit.nsKeyNumber, edit.nsRemove, edit.nsValue},
                                              {r.nsKeyNumber, r.nsRemove, r.nsValue}, KeyValue1D, ValueAt1D);
    if (EditsEW(m_kind))
        ReverseKeyEdit<CFunctionBase, double>(f.scaleEW.Get(), t, {edit.ewKeyNumber, edit.ewRemove, edit.ewValue},
                                              {r.ewKeyNumber, r.ewRemove, r.ewValue}, KeyValue1D, ValueAt1D);
    return new DC_UpdateSplineCommand(GetAnimationSet(), m_level, m_kind, r, GetSceneId());
}

UT_Command* DC_UpdateSplineCommand::Execute()
{
    Peg* peg = CurrentPeg(GetAnimationSet(), m_level);
    // Within this range at least one of the branches below applies; eBothScales takes two of them.
    if (!peg || m_kind < eRotation || m_kind > eScaleNS)
        return UT_Command::Refused();
    UT_Command* inverse = GetReverseCommand(*peg);
    AS_CommonPegLevel::Attributes& f = *FunctionsOf(peg);
    // The peg's value getters are asked with the absolute frame, the functions with t, so the two
    // must not be swapped.
    const double frame = m_data.frame;
    const double t = frame - peg->GetStartFrame();
    // The edits write the key numbers they find into m_data through d. The inverse holds data of
    // its own, built earlier, and keeps its -1.
    unSplineData_t& d = m_data;
    // The last argument is evaluated before EditKey runs, so it is the peg's value from before the
    // new key exists. The other kinds depend on this too.
    if (m_kind == eRotation)
        EditKey(f.rotationAngle.Get(), t, KeyEdit<double>{d.keyNumber, d.remove, d.value},
                peg->GetPegRotationAngleValueAt(frame));
    if (m_kind == ePivot)
        EditKey(f.pivotPath.Get(), t, KeyEdit<C3DPoint>{d.keyNumber, d.remove, d.pivot},
                peg->GetPegPivotPointValueAt(frame, false));
    if (EditsNS(m_kind))
        EditKey(f.scaleNS.Get(), t, KeyEdit<double>{d.nsKeyNumber, d.nsRemove, d.nsValue},
                peg->GetPegScaleNSValueAt(frame));
    if (EditsEW(m_kind))
        EditKey(f.scaleEW.Get(), t, KeyEdit<double>{d.ewKeyNumber, d.ewRemove, d.ewValue},
                peg->GetPegScaleEWValueAt(frame));
    DC_ScenePlanning::Notify(GetAnimationSet(), peg, Kind::kKeyFramesChanged);
    return inverse;
}

// ---------------------------------------------------------------------------------------------------------------------

DC_ResetSplineCommand::DC_ResetSplineCommand(CAnimationSetObj* animationSet, DopeSheetLevelId peg,
                                             const AS_DopeSheetId& scene)
    : DC_ScenePlanningCommand(animationSet, GUT_CommandContext(scene)), m_level(peg)
{
}

UT_String DC_ResetSplineCommand::GetLabel() const
{
    return DC_ScenePlanning::Label("IDS_SC_RESET_PEG");
}

UT_Command* DC_ResetSplineCommand::Execute()
{
    Peg* peg = CurrentPeg(GetAnimationSet(), m_level);
    if (!peg)
        return UT_Command::Refused();
    Peg::Attributes& a = peg->GetAttributes();
    C2DPoint& scale = FunctionsOf(peg)->staticScale;
    // The offsets sit on the peg level and the static scale in its common data, so both are looked
    // at. The comparison is exact: one offset of 0.01 is enough to go on with the reset.
    if (a.splineOffsetEW == 0.0 && a.splineOffsetNS == 0.0 && a.splineOffsetFB == 0.0 && scale.GetEW() == 1.0 &&
        scale.GetNS() == 1.0)
        return UT_Command::Refused();
    peg->SetSplineOffsetEW(0.0);
    peg->SetSplineOffsetNS(0.0);
    peg->SetSplineOffsetFB(0.0);
    // scale is a reference into the peg's common data, so this changes the peg and not a copy.
    scale.SetPoint(1.0, 1.0);
    DC_ScenePlanning::Notify(GetAnimationSet(), peg, Kind::kKeyFramesChanged);
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------------------

DC_AddSplinePointCommand::DC_AddSplinePointCommand(CAnimationSetObj* animationSet, DopeSheetLevelId peg,
                                                   const C3DPoint& point, double frame, bool lockInTime,
                                                   const AS_DopeSheetId& scene, bool constant, bool thirdFlag,
                                                   bool restore)
    : DC_ScenePlanningCommand(animationSet, GUT_CommandContext(scene)), m_restore(restore), m_point(point),
      m_frame(frame), m_lockInTime(lockInTime), m_constant(constant), m_thirdFlag(thirdFlag), m_level(peg)
{
    // The copy is taken at construction and not in Execute, so a restoring command must be built
    // while the path is still as undo should leave it.
    if (restore)
        m_savedPath = CopyOfPath(animationSet, peg);
}

DC_AddSplinePointCommand::~DC_AddSplinePointCommand() = default;

UT_String DC_AddSplinePointCommand::GetLabel() const
{
    return DC_ScenePlanning::Label("IDS_SC_ADD_POINT");
}

UT_Command* DC_AddSplinePointCommand::Execute()
{
    m_executed = 1;
    // The inverse flips the restore flag: an added point is undone by a restore, and that restore
    // is undone by adding the same point with the same arguments. Undo and redo go on alternating
    // this way.
    auto inverse = [this] {
        return new DC_AddSplinePointCommand(GetAnimationSet(), m_level, m_point, m_frame, m_lockInTime, GetSceneId(),
                                            m_constant, m_thirdFlag, !m_restore);
    };
    auto add = [this](Peg& peg, C3DFunction& path) {
        // Asked before AddPoint, so that the answer describes the path without the new point; the
        // snap itself comes after the point is in.
        const bool snap = peg.ShouldSnapLastFrame(Peg::eSPMotionPath);
        // A point for frame 40 on a peg that starts at 10 goes in at 30. A restoring command does
        // not run this lambda, so its GetKeyNumber stays at -1.
        path.AddPoint(m_constant, m_point, m_frame - peg.GetStartFrame(), m_keyNumber, m_lockInTime, false, 0.0);
        if (snap)
            peg.SnapLastFrame(Peg::eSPMotionPath);
    };
    return EditMotionPath(GetAnimationSet(), m_level, m_restore, m_savedPath, inverse, add, Kind::kPegUpdated);
}

// ---------------------------------------------------------------------------------------------------------------------

DC_DeleteSplinePointCommand::DC_DeleteSplinePointCommand(CAnimationSetObj* animationSet, DopeSheetLevelId peg,
                                                         short keyNumber, const AS_DopeSheetId& scene, bool restore)
    : DC_ScenePlanningCommand(animationSet, GUT_CommandContext(scene)), m_restore(restore), m_keyNumber(keyNumber),
      m_level(peg)
{
    if (restore)
        m_savedPath = CopyOfPath(animationSet, peg);
}

DC_DeleteSplinePointCommand::~DC_DeleteSplinePointCommand() = default;

UT_String DC_DeleteSplinePointCommand::GetLabel() const
{
    return DC_ScenePlanning::Label("IDS_SC_REMOVE_POINT");
}

UT_Command* DC_DeleteSplinePointCommand::Execute()
{
    m_executed = 1;
    // Redo removes by the same number again, which fits because the restore has put back the path
    // as it was when that number was first used.
    auto inverse = [this] {
        return new DC_DeleteSplinePointCommand(GetAnimationSet(), m_level, m_keyNumber, GetSceneId(), !m_restore);
    };
    auto remove = [this](Peg&, C3DFunction& path) { path.RemovePoint(m_keyNumber); };
    return EditMotionPath(GetAnimationSet(), m_level, m_restore, m_savedPath, inverse, remove,
                          Kind::kMotionPathPointDeleted);
}

// ---------------------------------------------------------------------------------------------------------------------

DC_UpdateSplinePointCommand::DC_UpdateSplinePointCommand(CAnimationSetObj* animationSet, DopeSheetLevelId peg,
                                                         enSplinePointDataType kind, bool allPoints,
                                                         const splinePointData_t& data, const AS_DopeSheetId& scene)
    : DC_ScenePlanningCommand(animationSet, GUT_CommandContext(scene)), m_kind(kind), m_allPoints(allPoints),
      m_data(data), m_level(peg)
{
}

UT_String DC_UpdateSplinePointCommand::GetLabel() const
{
    static constexpr const char* kLabels[] = {
        "IDS_SC_MOVE_POINT",   "IDS_SC_CHANGE_BIAS",   "IDS_SC_CHANGE_TENSION",    "IDS_SC_CHANGE_CONTINUITY",
        "IDS_SC_LOCK_IN_TIME", "IDS_SC_LOCK_IN_SPACE", "IDS_SC_CONSTANT_INTERVAL",
    };
    // The kind is the index into kLabels, so the table must keep the order of the enum: eTension
    // is 2 and picks IDS_SC_CHANGE_TENSION. A kind outside the enum is kept from indexing past the
    // table.
    return DC_ScenePlanning::Label(m_kind >= eMove && m_kind <= eConstantInterval ? kLabels[m_kind] : nullptr);
}

void DC_UpdateSplinePointCommand::CopyAllPointParams(const C3DFunction::PointList& points,
                                                     std::vector<singleSplinePointData_t>& out,
                                                     enSplinePointDataType kind)
{
    out.clear();
    // A point that is not a Catmull point still gets an entry, with value 0, so that entries and
    // points stay aligned by position. Tensions 0.3, none and -0.2 give the values 0.3, 0 and
    // -0.2.
    for (const auto& point : points) {
        singleSplinePointData_t entry;
        entry.keyNumber = point->GetPointNumber();
        if (const auto* catmull = dynamic_cast<const CCatmullPoint*>(point.get()))
            entry.value = ShapeOf(*catmull, kind);
        out.push_back(entry);
    }
}

void DC_UpdateSplinePointCommand::ApplyAllPointParams(const C3DFunction::PointList& points,
                                                      const std::vector<singleSplinePointData_t>& in,
                                                      enSplinePointDataType kind)
{
    // Matching goes by position, and the key numbers in the entries are not consulted. The loop
    // ends with the shorter list.
    for (std::size_t i = 0; i < points.size() && i < in.size(); ++i) {
        if (auto* catmull = dynamic_cast<CCatmullPoint*>(points[i].get()))
            SetShape(*catmull, kind, in[i].value);
    }
}

void DC_UpdateSplinePointCommand::RestoreAndSetAllPointParams(const C3DFunction::PointList& points,
                                                              std::vector<singleSplinePointData_t>& list,
                                                              enSplinePointDataType kind, float value)
{
    // The saved values must be applied before the list is cleared, as the list is their only
    // source here. Afterwards the points have their saved shape back, while the list holds the new
    // value for each point, ready to be applied later.
    ApplyAllPointParams(points, list, kind);
    list.clear();
    for (const auto& point : points) {
        singleSplinePointData_t entry;
        entry.keyNumber = point->GetPointNumber();
        entry.value = value;
        list.push_back(entry);
    }
}

// Builds a command of the same kind for the same point, holding what the path has now, so its own
// inverse in turn redoes the edit. The frame is kept because the lock and constant-interval edits
// need it.
UT_Command* DC_UpdateSplinePointCommand::GetReverseCommand(AS_PegLevelObj& peg) const
{
    C3DFunction& path = *FunctionsOf(&peg)->motionPath.Get();
    const C3DFunctionPoint* point = path.GetFunctionPoint(m_data.keyNumber);
    splinePointData_t r;
    r.keyNumber = m_data.keyNumber;
    r.frame = m_data.frame;
    switch (m_kind) {
    case eMove:
        // Execute has refused the move of a missing point, so point is not null here; the other
        // cases allow for null themselves.
        r.position = point->GetPosition();
        break;
    case eBias:
    case eTension:
    case eContinuity:
        if (m_allPoints) {
            // Each point may have a different value, so undoing an edit of all points needs the
            // whole list and not a single value.
            CopyAllPointParams(path.GetPointList(), r.points, m_kind);
        } else if (const auto* catmull = dynamic_cast<const CCatmullPoint*>(point)) {
            r.value = ShapeOf(*catmull, m_kind);
        }
        break;
    // The inverse puts the point's own flag back, so that setting a flag it already had is undone as nothing.
    case eLockInTime:
        r.lock = point && point->GetLockedInTime();
        break;
    case eLockInSpace:
        r.lock = point && point->GetLockedInSpace();
        break;
    case eConstantInterval:
        r.constant = point && point->GetConstantKeyFrame();
        break;
    }
    return new DC_UpdateSplinePointCommand(GetAnimationSet(), m_level, m_kind, m_allPoints, r, GetSceneId());
}

UT_Command* DC_UpdateSplinePointCommand::Execute()
{
    Peg* peg = CurrentPeg(GetAnimationSet(), m_level);
    C3DFunction* path = peg ? FunctionsOf(peg)->motionPath.Get() : nullptr;
    // Everything after this test, GetReverseCommand and Apply included, dereferences the motion
    // path without checking it again.
    if (!path || m_kind < eMove || m_kind > eConstantInterval)
        return UT_Command::Refused();
    // A point that is not there is neither moved nor undone.
    if (m_kind == eMove && !path->GetFunctionPoint(m_data.keyNumber))
        return UT_Command::Refused();
    UT_Command* inverse = GetReverseCommand(*peg);
    Apply(*peg);
    DC_ScenePlanning::Notify(GetAnimationSet(), peg, Kind::kPegUpdated);
    return inverse;
}

void DC_UpdateSplinePointCommand::Apply(AS_PegLevelObj& peg)
{
    C3DFunction& path = *FunctionsOf(&peg)->motionPath.Get();
    const short number = m_data.keyNumber;
    const double t = m_data.frame - peg.GetStartFrame();
    switch (m_kind) {
    case eMove: {
        // When the last point itself is moved, snapping would override the place just given to it,
        // so the snap is left to moves of other points. As with adding, the question is put before
        // the path changes.
        const bool isLast = !path.GetPointList().empty() && path.GetPointList().back()->GetPointNumber() == number;
        const bool snap = !isLast && peg.ShouldSnapLastFrame(Peg::eSPMotionPath);
        double frame = 0.0;
        path.MovePoint(number, m_data.position, frame);
        if (snap)
            peg.SnapLastFrame(Peg::eSPMotionPath);
        break;
    }
    case eBias:
    case eTension:
    case eContinuity:
        if (m_allPoints)
            ApplyAllPointParams(path.GetPointList(), m_data.points, m_kind);
        else if (auto* catmull = dynamic_cast<CCatmullPoint*>(path.GetFunctionPoint(number)))
            SetShape(*catmull, m_kind, m_data.value);
        // The shape values were set on the points directly and not through the path, so the path
        // has to be marked as changed here.
        path.MakeDirty();
        break;
    case eLockInTime:
        path.SetLockedInTime(number, t, m_data.lock != 0);
        path.DiscretizeCurve(true);
        break;
    case eLockInSpace:
        path.SetLockedInSpace(number, t, m_data.lock != 0);
        path.DiscretizeCurve(true);
        break;
    case eConstantInterval:
        // Only a CCatmullCurve takes a constant interval; a path of another class keeps its state
        // and is just discretized again.
        if (auto* curve = dynamic_cast<CCatmullCurve*>(&path))
            curve->SetConstantInterval(number, t, m_data.constant != 0);
        path.DiscretizeCurve(true);
        break;
    }
}
