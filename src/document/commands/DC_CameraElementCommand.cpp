/*
 * Implements the undoable edits of a camera's settings, of an element's placement and of which
 * camera is current. Execute finds its target by id, refuses what it cannot apply, builds the
 * inverse, and only then changes the object and notifies. The inverse is a command of the same
 * class handed back to the caller, and executing it in turn yields the redo. The update commands
 * read the old values from the object itself, so the inverse has to be built before the change;
 * the current-camera command swaps its two stored ids instead.
 */
#include "document/commands/DC_CameraElementCommand.h"

#include "document/commands/DC_ScenePlanningSupport.h"
#include "document/motion/CFunctionBase.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"

#include <cmath>

namespace {

using Kind = AS_DopeSheetUpdateData;

// The magnitude with the sign of another scale; a scale of 0 counts as positive.
double WithSignOf(double magnitude, double scale)
{
    // Lets a mirrored axis stay mirrored when its size is taken from the other axis: magnitude 2.0
    // with scale -0.5 gives -2.0, and magnitude -2.0 with scale 0.5 gives 2.0.
    return scale < 0.0 ? -std::abs(magnitude) : std::abs(magnitude);
}

C3DPoint PointOf(double x, double y, double z)
{
    // Coordinates arrive as doubles and the point is built from floats, so digits beyond float
    // precision are dropped here.
    return C3DPoint(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------------

DC_UpdateCameraCommand::DC_UpdateCameraCommand(CAnimationSetObj* animationSet, DopeSheetLevelId camera,
                                               enCameraDataType kind, stCAMERA_DATA_t data, const AS_DopeSheetId& scene)
    : DC_ScenePlanningCommand(animationSet, GUT_CommandContext(scene)), m_kind(kind), m_level(camera)
{
    // The text is copied because data.name may point to a string that lives only as long as the
    // caller, as it does in GetReverseCommand. Nothing else in the data is kept for a rename.
    if (kind == eRename) {
        if (data.name)
            m_name = *data.name;
        return;
    }
    // Both pointers are cleared in the stored copy: the name is not used by these kinds, and a
    // function is to be owned by m_function alone.
    m_data = data;
    m_data.name = nullptr;
    m_data.function = nullptr;
    // Only these three kinds take ownership of the function, so the caller must pass one it is
    // ready to give up. For the other kinds the pointer is ignored and stays the caller's.
    if (kind == eZoom || kind == eRestoreDuration || kind == eRestoreRange)
        m_function.reset(data.function);
}

// Defined here, where CFunctionBase is a complete type, as deleting the function held by
// m_function requires.
DC_UpdateCameraCommand::~DC_UpdateCameraCommand() = default;

bool DC_UpdateCameraCommand::ValidName(const UT_String& name) const
{
    return DC_ScenePlanning::NameFree(GetAnimationSet(), name);
}

UT_String DC_UpdateCameraCommand::GetLabel() const
{
    // Indexed by the kind, so the order must follow the enumeration. The null entry makes Label
    // receive null for that kind, the same as for a kind out of range.
    static constexpr const char* kLabels[] = {
        "IDS_SC_MOVE_CAMERA",     "IDS_SC_RENAME_CAMERA",   "IDS_SC_RESIZE_CAMERA",
        "IDS_SC_RESIZE_CAMERA",   "IDS_SC_ZOOM_CAMERA",     nullptr,
        "IDS_SC_CHANGE_DURATION", "IDS_SC_CHANGE_DURATION", "IDS_SC_CHANGE_DURATION",
        "IDS_SC_CHANGE_DURATION",
    };
    return DC_ScenePlanning::Label(m_kind >= eMove && m_kind <= eRestoreRange ? kLabels[m_kind] : nullptr);
}

UT_Command* DC_UpdateCameraCommand::Execute()
{
    m_executed = 1;
    auto* camera = DC_ScenePlanning::CurrentLevelAs<AS_CameraLevelObj>(GetAnimationSet(), m_level);
    // Besides a missing level or one that is not a camera, this stops a kind the two switches
    // below do not know, which would otherwise produce an inverse and a notification for no
    // change.
    if (!camera || m_kind < eMove || m_kind > eRestoreRange)
        return UT_Command::Refused();
    if (m_kind == eRename && !ValidName(m_name))
        return UT_Command::Refused();
    // Must come before Apply, which overwrites the values the inverse reads.
    UT_Command* inverse = GetReverseCommand(*camera);
    Apply(*camera);
    DC_ScenePlanning::Notify(GetAnimationSet(), camera, Kind::kCameraUpdated);
    return inverse;
}

UT_Command* DC_UpdateCameraCommand::GetReverseCommand(AS_CameraLevelObj& camera) const
{
    stCAMERA_DATA_t r;
    enCameraDataType kind = m_kind;
    // A local copy, since r.name points to it for a rename; it lasts until the new command's
    // constructor has copied the text.
    const UT_String name = camera.GetLevelName();
    CFunctionBase* fov = camera.GetFOVFunctionBox().Get();
    // Gives up ownership of the duplicate, so it may be used only for the kinds whose constructor
    // branch adopts the function; otherwise the copy would leak. Null when the camera has no FOV
    // function.
    auto copyOfFOV = [&] { return fov ? fov->Duplicate(true).release() : nullptr; };
    // The flags travel along even though a restore does not use them: its own inverse is a change
    // again and needs them to reshape the keys as the first time. Zoom replaces flagA with the
    // constant FOV state.
    r.flagA = m_data.flagA;
    r.flagB = m_data.flagB;
    switch (m_kind) {
    case eMove:
        r.offsetEW = camera.GetOffsetEW();
        r.offsetNS = camera.GetOffsetNS();
        r.offsetFB = camera.GetOffsetFB();
        break;
    case eRename:
        r.name = &name;
        break;
    case eHeight:
        r.value = camera.GetHeight();
        break;
    case eWidth:
        r.value = camera.GetWidth();
        break;
    case eZoom:
        r.value = camera.GetFOVValue();
        r.flagA = camera.IsConstantFOV();
        r.function = copyOfFOV();
        break;
    case eStartFrame:
        // This kind carries the start in frames, not in startFrame, which only the range kinds
        // use.
        r.frames = camera.FirstFrame();
        break;
    case eChangeDuration:
    case eChangeRange:
        // Changing back to the old length would reshape the keys a second time instead of bringing
        // back the former ones, so the inverse is a restore that carries a copy of them. For a
        // camera of 40 frames cut to 25, the inverse is eRestoreDuration with frames 40 and the
        // old function.
        kind = m_kind == eChangeDuration ? eRestoreDuration : eRestoreRange;
        r.frames = camera.Range();
        r.startFrame = camera.FirstFrame();
        r.function = copyOfFOV();
        break;
    case eRestoreDuration:
    case eRestoreRange:
        // Redoing is the plain change again, so no copy of the function is needed. In the example
        // above this gives eChangeDuration with frames 25.
        kind = m_kind == eRestoreDuration ? eChangeDuration : eChangeRange;
        r.frames = camera.Range();
        r.startFrame = camera.FirstFrame();
        break;
    }
    return new DC_UpdateCameraCommand(GetAnimationSet(), m_level, kind, r, GetSceneId());
}

void DC_UpdateCameraCommand::Apply(AS_CameraLevelObj& camera)
{
    CFunctionBase* fov = camera.GetFOVFunctionBox().Get();
    // Without a function on either side the keys stay as they are, so a zoom given no function
    // changes only the value and the constant state.
    auto takeKeys = [&] {
        if (fov && m_function)
            fov->MakeCopy(m_function.get(), true);
    };
    // Sets the length of the camera and of its FOV function together. The function's length is
    // cast to short, so frames must not exceed 32767.
    auto reshape = [&] {
        camera.SetDuration(m_data.frames);
        if (fov)
            fov->ChangeDuration(static_cast<short>(m_data.frames), false, m_data.flagA != 0, m_data.flagB != 0);
    };
    switch (m_kind) {
    case eMove:
        camera.SetOffset(m_data.offsetNS, m_data.offsetEW, m_data.offsetFB);
        break;
    case eRename:
        camera.SetLevelName(m_name);
        break;
    case eHeight:
        camera.SetHeight(m_data.value);
        break;
    case eWidth:
        camera.SetWidth(m_data.value);
        break;
    case eZoom:
        // The value is clipped by the camera first, so what is stored can differ from what was
        // asked for; the inverse is unaffected, as it holds the value read before.
        camera.SetFOVValue(camera.ClipFOV(m_data.value));
        camera.SetConstantFOV(m_data.flagA != 0);
        takeKeys();
        break;
    case eStartFrame:
        camera.SetStartFrame(m_data.frames);
        break;
    case eChangeDuration:
        reshape();
        break;
    // The function is not reshaped here: the saved copy is put back in its place after the camera
    // has its old length.
    case eRestoreDuration:
        camera.SetDuration(m_data.frames);
        takeKeys();
        break;
    case eChangeRange:
        camera.SetStartFrame(m_data.startFrame);
        reshape();
        break;
    case eRestoreRange:
        camera.SetStartFrame(m_data.startFrame);
        camera.SetDuration(m_data.frames);
        takeKeys();
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------------------

DC_SetCurrentCameraCommand::DC_SetCurrentCameraCommand(CAnimationSetObj* animationSet, const AS_DopeSheetId& scene,
                                                       DopeSheetLevelId previousCamera, DopeSheetLevelId newCamera)
    : DC_ScenePlanningCommand(animationSet, GUT_CommandContext(scene)), m_scene(scene),
      m_previousCamera(previousCamera), m_newCamera(newCamera)
{
}

unsigned DC_SetCurrentCameraCommand::GetSize() const
{
    // Counts the object itself, which holds its scene id and two camera ids as members.
    return static_cast<unsigned>(sizeof(*this));
}

UT_String DC_SetCurrentCameraCommand::GetLabel() const
{
    return DC_ScenePlanning::Label("IDS_SC_CAMERA_CHANGE");
}

UT_Command* DC_SetCurrentCameraCommand::GetReverseCommand() const
{
    // Swaps the ids: the inverse of going from camera 3 to camera 5 goes from 5 to 3. What undo
    // selects is therefore the previous camera the caller named, not the one found to be current
    // at execution.
    return new DC_SetCurrentCameraCommand(GetAnimationSet(), m_scene, m_newCamera, m_previousCamera);
}

UT_Command* DC_SetCurrentCameraCommand::Execute()
{
    CDopeSheetObj* scene = GetAnimationSet()->GetDopeSheet(m_scene);
    AS_CameraLevelObj* camera = scene ? scene->FindCamera(m_newCamera) : nullptr;
    // Refuses only when the id belongs to a level that is not a camera. A scene or level that
    // cannot be found is not refused: the inverse is returned below with nothing changed, so the
    // undo sequence carries on.
    if (!camera && scene && scene->GetLevelPtr(m_newCamera))
        return UT_Command::Refused();
    UT_Command* inverse = GetReverseCommand();
    if (!camera)
        return inverse;
    scene->SetCurrentCamera(camera);
    // The camera of another scene is changed without a notification.
    if (scene == GetAnimationSet()->GetCurrentDopeSheet())
        DC_ScenePlanning::Notify(GetAnimationSet(), camera, Kind::kCurrentCameraSet);
    return inverse;
}

// ---------------------------------------------------------------------------------------------------------------------

DC_UpdateElementCommand::DC_UpdateElementCommand(CAnimationSetObj* animationSet, DopeSheetLevelId element,
                                                 enElementDataType kind, stElementData_t data,
                                                 const AS_DopeSheetId& scene)
    : DC_UpdateElementCommand(animationSet, element, kind, data, GUT_CommandContext(scene))
{
}

// Takes a whole context instead of just a scene id, so that GetReverseCommand can pass its own
// context on to the inverse. The constructor above delegates to this one.
DC_UpdateElementCommand::DC_UpdateElementCommand(CAnimationSetObj* animationSet, DopeSheetLevelId element,
                                                 enElementDataType kind, stElementData_t data,
                                                 const GUT_CommandContext& context)
    : DC_ScenePlanningCommand(animationSet, context), m_kind(kind), m_level(element)
{
    // As with the camera, the name is copied because the pointer may not outlive the call.
    if (kind == eRename) {
        if (data.name)
            m_name = *data.name;
        return;
    }
    m_data = data;
    m_data.name = nullptr;
}

bool DC_UpdateElementCommand::ValidName(const UT_String& name) const
{
    return DC_ScenePlanning::NameFree(GetAnimationSet(), name);
}

UT_String DC_UpdateElementCommand::GetLabel() const
{
    // Indexed by the kind, so a new kind needs its entry at the matching position. The last entry
    // is null and gives Label no text id.
    static constexpr const char* kLabels[] = {
        "IDS_SC_MOVE_DRAWING",        "IDS_SC_ROTATE_DRAWING",      "IDS_SC_MOVE_ROTATION_PIVOT",
        "IDS_SC_MOVE_ROTATION_PIVOT", "IDS_SC_MOVE_ROTATION_PIVOT", "IDS_SC_MOVE_ROTATION_PIVOT",
        "IDS_SC_MOVE_SCALING_PIVOT",  "IDS_SC_MOVE_SCALING_PIVOT",  "IDS_SC_MOVE_SCALING_PIVOT",
        "IDS_SC_MOVE_SCALING_PIVOT",  "IDS_SC_MOVE_PEG_GHOST",      "IDS_SC_FLIP_VERTICAL",
        "IDS_SC_FLIP_HORIZONTAL",     "IDS_SC_SCALE_DRAWING",       "IDS_SC_SCALE_DRAWING",
        "IDS_SC_CHANGE_ELEMENT_TYPE", "IDS_SC_KEEP_PROPORTIONS",    nullptr,
    };
    return DC_ScenePlanning::Label(m_kind >= eMove && m_kind <= eRename ? kLabels[m_kind] : nullptr);
}

UT_Command* DC_UpdateElementCommand::Execute()
{
    auto* element = DC_ScenePlanning::CurrentLevelAs<AS_BaseLevelElement>(GetAnimationSet(), m_level);
    if (!element || m_kind < eMove || m_kind > eRename)
        return UT_Command::Refused();
    if (m_kind == eRename && !ValidName(m_name))
        return UT_Command::Refused();
    // Reads the element as it is now, so it has to precede Apply.
    UT_Command* inverse = GetReverseCommand(*element);
    Apply(*element);
    DC_ScenePlanning::Notify(GetAnimationSet(), element, Kind::kElementPlacementUpdated);
    return inverse;
}

UT_Command* DC_UpdateElementCommand::GetReverseCommand(const AS_BaseLevelElement& element) const
{
    stElementData_t r;
    const UT_String name = element.GetLevelName();
    auto pointOf = [&r](const C3DPoint& point) {
        r.x = point.GetX();
        r.y = point.GetY();
        r.z = point.GetZ();
    };
    switch (m_kind) {
    case eMove:
        pointOf(element.GetOffset());
        break;
    case eRotate:
        r.value = element.GetRotation();
        break;
    // In the pivots NS is the Y coordinate, EW is X and FB is Z; Apply uses the same mapping.
    case eRotationPivotNS:
        r.value = element.GetRotationPivot().GetY();
        break;
    case eRotationPivotEW:
        r.value = element.GetRotationPivot().GetX();
        break;
    case eRotationPivotFB:
        r.value = element.GetRotationPivot().GetZ();
        break;
    case eRotationPivot:
        pointOf(element.GetRotationPivot());
        break;
    case eScalingPivotNS:
        r.value = element.GetScalePivot().GetY();
        break;
    case eScalingPivotEW:
        r.value = element.GetScalePivot().GetX();
        break;
    case eScalingPivotFB:
        r.value = element.GetScalePivot().GetZ();
        break;
    case eScalingPivot:
        pointOf(element.GetScalePivot());
        break;
    case ePegGhost:
        pointOf(element.GetFourthPoint());
        break;
    // A flip needs no data, being its own inverse: a scale of 1.5 becomes -1.5 and then 1.5 again.
    case eFlipVertical:
    case eFlipHorizontal:
        break;
    // One scale is enough even with proportional scaling on, as long as both have the same
    // magnitude. With NS 2 and EW -2, setting NS to 3 gives 3 and -3, and the inverse with value 2
    // gives 2 and -2.
    case eVerticalScale:
        r.value = element.GetScaleNS();
        break;
    case eHorizontalScale:
        r.value = element.GetScaleEW();
        break;
    case eElementType:
        r.elementType = element.GetElementType();
        break;
    // If proportions are kept now, the inverse switches them on again and takes the EW size from
    // the NS scale, so the 1.0 is never read. If they are not, the old EW scale has to be saved,
    // because switching on overwrites it.
    case eKeepProportions:
        r.keepProportions = element.IsProportionalScaling();
        r.value = element.IsProportionalScaling() ? 1.0 : element.GetScaleEW();
        break;
    case eRename:
        r.name = &name;
        break;
    }
    return new DC_UpdateElementCommand(GetAnimationSet(), m_level, m_kind, r, GetContext());
}

void DC_UpdateElementCommand::Apply(AS_BaseLevelElement& element) const
{
    const stElementData_t& d = m_data;
    // Works on a copy of the pivot and replaces one coordinate, so the other two are written back
    // unchanged.
    auto withCoordinate = [&d](C3DPoint point, void (C3DPoint::*set)(float)) {
        (point.*set)(static_cast<float>(d.value));
        return point;
    };
    switch (m_kind) {
    case eMove:
        element.SetOffset(PointOf(d.x, d.y, d.z));
        break;
    case eRotate:
        element.SetRotation(d.value);
        break;
    case eRotationPivotNS:
        element.SetRotationPivot(withCoordinate(element.GetRotationPivot(), &C3DPoint::SetY));
        break;
    case eRotationPivotEW:
        element.SetRotationPivot(withCoordinate(element.GetRotationPivot(), &C3DPoint::SetX));
        break;
    case eRotationPivotFB:
        element.SetRotationPivot(withCoordinate(element.GetRotationPivot(), &C3DPoint::SetZ));
        break;
    case eRotationPivot:
        element.SetRotationPivot(PointOf(d.x, d.y, d.z));
        break;
    case eScalingPivotNS:
        element.SetScalePivot(withCoordinate(element.GetScalePivot(), &C3DPoint::SetY));
        break;
    case eScalingPivotEW:
        element.SetScalePivot(withCoordinate(element.GetScalePivot(), &C3DPoint::SetX));
        break;
    case eScalingPivotFB:
        element.SetScalePivot(withCoordinate(element.GetScalePivot(), &C3DPoint::SetZ));
        break;
    case eScalingPivot:
        element.SetScalePivot(PointOf(d.x, d.y, d.z));
        break;
    case ePegGhost:
        element.SetFourthPoint(PointOf(d.x, d.y, d.z));
        break;
    case eFlipVertical:
        element.SetScaleNS(-element.GetScaleNS());
        break;
    case eFlipHorizontal:
        element.SetScaleEW(-element.GetScaleEW());
        break;
    case eVerticalScale:
        // With proportional scaling the other axis takes over the size but keeps its own sign, so
        // scaling does not undo a flip.
        element.SetScaleNS(d.value);
        if (element.IsProportionalScaling())
            element.SetScaleEW(WithSignOf(d.value, element.GetScaleEW()));
        break;
    case eHorizontalScale:
        element.SetScaleEW(d.value);
        if (element.IsProportionalScaling())
            element.SetScaleNS(WithSignOf(d.value, element.GetScaleNS()));
        break;
    case eElementType:
        element.SetElementType(d.elementType);
        break;
    case eKeepProportions:
        element.SetProportionalScaling(d.keepProportions != 0);
        // Switching on makes the EW size equal to the NS size; switching off sets it from the
        // value. With NS 2 and EW -0.5, switching on gives EW -2, and the inverse, carrying -0.5,
        // gives -0.5 again, since the sign is taken from the element both times.
        element.SetScaleEW(WithSignOf(d.keepProportions ? element.GetScaleNS() : d.value, element.GetScaleEW()));
        break;
    case eRename:
        element.SetLevelName(m_name);
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------------------

DC_UpdateElementProportionalScaling::DC_UpdateElementProportionalScaling(CAnimationSetObj* animationSet,
                                                                         DopeSheetLevelId element,
                                                                         double horizontalScale, double verticalScale,
                                                                         const AS_DopeSheetId& scene)
    : DC_ScenePlanningCommand(animationSet, GUT_CommandContext(scene)), m_horizontalScale(horizontalScale),
      m_verticalScale(verticalScale), m_level(element)
{
}

UT_String DC_UpdateElementProportionalScaling::GetLabel() const
{
    return DC_ScenePlanning::Label("IDS_SC_SCALE_DRAWING");
}

UT_Command* DC_UpdateElementProportionalScaling::Execute()
{
    auto* element = DC_ScenePlanning::CurrentLevelAs<AS_BaseLevelElement>(GetAnimationSet(), m_level);
    if (!element)
        return UT_Command::Refused();
    // Both scales are saved with their signs, horizontal (EW) first and vertical (NS) second, as
    // the constructor expects.
    auto* inverse = new DC_UpdateElementProportionalScaling(GetAnimationSet(), m_level, element->GetScaleEW(),
                                                            element->GetScaleNS(), GetSceneId());
    // Both values are passed on as given, without matching sizes or signs between the axes, so the
    // inverse can also bring back a pair with different magnitudes.
    element->SetScaleEW(m_horizontalScale);
    element->SetScaleNS(m_verticalScale);
    DC_ScenePlanning::Notify(GetAnimationSet(), element, Kind::kCameraUpdated);
    return inverse;
}
