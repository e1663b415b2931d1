/*
 * Previews position drags of elements, pegs, cameras and motion-path keys on the live objects,
 * along with changes to a camera's field of view, and files the result through the undo history at
 * the end. Initialize casts the level to the expected kind and records its starting state,
 * ChangePosition or ChangeFOV writes the new value, notifies and sets m_moved, and Finalize puts
 * the starting state back before it runs the command holding the result. The two motion-path
 * manipulators work on a duplicate of the path saved at the start, renewed at each step, so
 * temporary keys do not pile up. A level of the wrong kind leaves a null target, and the drag then
 * changes nothing.
 */
#include "document/commands/DC_InteractiveSelectCommand.h"

#include "document/commands/DC_CameraElementCommand.h"
#include "document/commands/DC_SplineCommand.h"
#include "document/commands/DC_UpdatePegCommand.h"
#include "document/commands/SP_ToolContext.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/SP_Utils.h"
#include "document/motion/SceneKeyPreferences.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/input/PL_Keyboard.h"
#include "graphics/vector/GR_Box2d.h"
using ElementData = DC_UpdateElementCommand::stElementData_t;

namespace {

// Also sent for drags of a peg's offsets and of its ghost, not only for changes to the motion
// path.
constexpr int kPathKind = AS_DopeSheetUpdateData::kKeyFramesChanged;
constexpr int kCameraKind = AS_DopeSheetUpdateData::kCameraUpdated;

// Packs a point for the element commands, which read x, y and z alike for a move and for a ghost
// change.
ElementData PointData(const C3DPoint& point)
{
    ElementData data;
    data.x = point.GetX();
    data.y = point.GetY();
    data.z = point.GetZ();
    return data;
}

C3DPoint Transformed(const VS_Matrix& matrix, const C3DPoint& point)
{
    const VS_Vector v = matrix.TransformVector(VS_Vector(point.GetX(), point.GetY(), point.GetZ()));
    return C3DPoint(v.x, v.y, v.z);
}

VS_Matrix MatrixAt(AS_DopeSheetLevelObj& level, int frame)
{
    VS_Matrix matrix;
    level.GetMatrix(matrix, frame);
    return matrix;
}

} // namespace

// Element ------------------------------------------------------------------------------------------------------------

void DC_InteractiveSelectElementCommand::Initialize(CAnimationSetObj* animationSet, AS_DopeSheetLevelObj* level)
{
    SetAnimationSet(animationSet);
    m_element = dynamic_cast<AS_BaseLevelElement*>(level);
    if (m_element) {
        m_startPosition = m_element->GetOffset();
        // The ghost is kept along with the position because Finalize restores and files both.
        m_startGhost = m_element->GetFourthPoint();
    }
    m_moved = 0;
    SetActive(true);
}

void DC_InteractiveSelectElementCommand::ChangePosition(const C3DPoint& point)
{
    if (!m_element)
        return;
    m_element->SetOffset(point);
    NotifyChange(m_element, DC_Interactive::kElementKind);
    // Set only once a position has been written, so a press and release without a drag files
    // nothing.
    m_moved = 1;
}

void DC_InteractiveSelectElementCommand::Finalize(SP_ToolContext& context)
{
    if (m_element && m_moved) {
        // Both points are read before the restore below; afterwards the element holds its starting
        // values again.
        const ElementData position = PointData(m_element->GetOffset());
        const ElementData ghost = PointData(m_element->GetFourthPoint());
        m_element->SetOffset(m_startPosition);
        m_element->SetFourthPoint(m_startGhost);
        const AS_DopeSheetId scene = DC_Interactive::CurrentSceneId(GetAnimationSet());
        const DopeSheetLevelId id = m_element->GetLevelId();
        auto move = std::make_unique<DC_UpdateElementCommand>(GetAnimationSet(), id, DC_UpdateElementCommand::eMove,
                                                              position, scene);
        // The label has to be read before the move goes into the group, since the pointer is empty
        // after std::move.
        const UT_String label = move->GetLabel();
        UT_ComplexCommand group;
        group.AddCommand(std::move(move));
        // Position and ghost go into one group under the move's label, so a single undo takes back
        // both.
        group.AddCommand(std::make_unique<DC_UpdateElementCommand>(GetAnimationSet(), id,
                                                                   DC_UpdateElementCommand::ePegGhost, ghost, scene));
        context.GetUndoRedoManager().ExecuteCommand(&group, label);
        m_moved = 0;
    }
    m_element = nullptr;
    SetActive(false);
}

// Peg ----------------------------------------------------------------------------------------------------------------

DC_InteractiveSelectPegCommand::DC_InteractiveSelectPegCommand(SPO_SettingsMgr* settings, bool moveElement,
                                                               AS_BaseLevelElement* ghostElement)
    : DC_InteractiveSelectCommand(settings), m_ghostElement(ghostElement), m_moveElement(moveElement ? 1 : 0)
{
}

bool DC_InteractiveSelectPegCommand::IsMoveElementKeyHeld()
{
    return PL_Keyboard::Flags(true).IsAlternatePressed();
}

void DC_InteractiveSelectPegCommand::Initialize(CAnimationSetObj* animationSet, AS_DopeSheetLevelObj* level)
{
    SetAnimationSet(animationSet);
    m_peg = dynamic_cast<AS_PegLevelObj*>(level);
    // Without a ghost element the drag moves the peg's own offsets. With one, the peg is only the
    // target of the notifications and the drag works on the element or its ghost.
    if (m_peg && !m_ghostElement) {
        const AS_PegLevelObj::Attributes& a = m_peg->GetAttributes();
        m_startOffsets = {a.offsetEW, a.offsetNS, a.offsetFB};
        m_startPosition = C3DPoint(a.offsetEW, a.offsetNS, a.offsetFB);
    } else if (m_peg) {
        m_savedGhost = m_ghostElement->GetFourthPoint();
        m_startElementPosition = m_ghostElement->GetOffset();
        // The ghost is stored in the element's own space; the element's matrix at the current
        // frame brings it to the space in which the dragged points arrive.
        m_startPosition = Transformed(MatrixAt(*m_ghostElement, DC_Interactive::CurrentFrame()), m_savedGhost);
        m_ghostToPosition = m_startElementPosition;
        // The vector from the ghost to the element's position. It stays fixed during the drag, so
        // that the element can follow a pointer that holds the ghost.
        m_ghostToPosition.Subtract(m_startPosition);
    }
    m_moved = 0;
    SetActive(true);
}

void DC_InteractiveSelectPegCommand::ChangePosition(const C3DPoint& point)
{
    if (!m_peg)
        return;
    if (!m_ghostElement) {
        m_peg->SetOffsetEW(point.GetX());
        m_peg->SetOffsetNS(point.GetY());
        m_peg->SetOffsetFB(point.GetZ());
    } else if (m_moveElement) {
        C3DPoint position = m_ghostElement->GetOffset();
        // With the element at (4, 2) and the ghost at (6, 3) the stored vector is (-2, -1), so
        // dragging the ghost to (10, 5) puts the element at (8, 4). The element's z is kept.
        position.SetX(point.GetX() + m_ghostToPosition.GetX());
        position.SetY(point.GetY() + m_ghostToPosition.GetY());
        m_ghostElement->SetOffset(position);
    } else {
        // The ghost stays on the element: a point dragged outside lands on the border of its box.
        const int frame = DC_Interactive::CurrentFrame();
        const VS_Matrix matrix = MatrixAt(*m_ghostElement, frame);
        const GR_Point2d clamped =
            m_ghostElement->GetTransformedBBox(frame, matrix).GetClip(GR_Point2d(point.GetX(), point.GetY()));
        VS_Matrix inverse;
        // A matrix that cannot be inverted, such as one that flattens the element, gives no way
        // back to its own space. The step is dropped before anything is written, notified or
        // marked as moved.
        if (!inverse.MatrixInverse(matrix))
            return;
        const float z = m_ghostElement->GetOffset().GetZ();
        // The clamped point goes back through the inverse because the fourth point is stored in
        // the element's own space, the opposite of the conversion in Initialize.
        m_ghostElement->SetFourthPoint(
            Transformed(inverse, C3DPoint(static_cast<float>(clamped.x), static_cast<float>(clamped.y), z)));
    }
    NotifyChange(m_peg, kPathKind);
    m_moved = 1;
}

void DC_InteractiveSelectPegCommand::Finalize(SP_ToolContext& context)
{
    if (m_peg && m_moved && !m_ghostElement) {
        DC_UpdatePegCommand::stPegData_t data;
        // The attributes are a reference to the live peg, so the dragged offsets have to be copied
        // into data before the setters below put the starting ones back.
        const AS_PegLevelObj::Attributes& a = m_peg->GetAttributes();
        data.offsetEW = a.offsetEW;
        data.offsetNS = a.offsetNS;
        data.offsetFB = a.offsetFB;
        m_peg->SetOffsetEW(m_startOffsets.eastWest);
        m_peg->SetOffsetNS(m_startOffsets.northSouth);
        m_peg->SetOffsetFB(m_startOffsets.frontBack);
        DC_UpdatePegCommand command(GetAnimationSet(), m_peg->GetLevelId(), DC_UpdatePegCommand::eMovePeg, data,
                                    DC_Interactive::CurrentSceneId(GetAnimationSet()));
        DC_Interactive::ExecuteLabelled(context.GetUndoRedoManager(), command);
    } else if (m_peg && m_moved) {
        FinalizeGhost(context);
    }
    m_moved = 0;
    m_peg = nullptr;
    SetActive(false);
}

// Files the drag of a ghost or of the element that carries it. Finalize calls it only when there
// was a move and a ghost element is set, so neither is tested here.
void DC_InteractiveSelectPegCommand::FinalizeGhost(SP_ToolContext& context)
{
    const AS_DopeSheetId scene = DC_Interactive::CurrentSceneId(GetAnimationSet());
    const DopeSheetLevelId id = m_ghostElement->GetLevelId();
    if (m_moveElement) {
        // The drag moved the element and left its ghost alone: the move is the one step to undo.
        const ElementData position = PointData(m_ghostElement->GetOffset());
        m_ghostElement->SetOffset(m_startElementPosition);
        DC_UpdateElementCommand command(GetAnimationSet(), id, DC_UpdateElementCommand::eMove, position, scene);
        DC_Interactive::ExecuteLabelled(context.GetUndoRedoManager(), command);
        return;
    }
    const ElementData ghost = PointData(m_ghostElement->GetFourthPoint());
    m_ghostElement->SetFourthPoint(m_savedGhost);
    DC_UpdateElementCommand command(GetAnimationSet(), id, DC_UpdateElementCommand::ePegGhost, ghost, scene);
    // The label is given explicitly so that the step is named for the peg's ghost rather than by
    // the element command's own label.
    context.GetUndoRedoManager().ExecuteCommand(&command, DC_ScenePlanning::Label("IDS_SC_MOVE_PEG_GHOST"));
}

// Camera -------------------------------------------------------------------------------------------------------------

DC_InteractiveSelectCameraCommand::DC_InteractiveSelectCameraCommand(SPO_SettingsMgr* settings)
    : DC_InteractiveSelectCommand(settings)
{
}

DC_InteractiveSelectCameraCommand::~DC_InteractiveSelectCameraCommand() = default;

void DC_InteractiveSelectCameraCommand::Initialize(CAnimationSetObj* animationSet, AS_DopeSheetLevelObj* level)
{
    SetAnimationSet(animationSet);
    m_camera = dynamic_cast<AS_CameraLevelObj*>(level);
    if (m_camera) {
        m_startOffsets = {m_camera->GetOffsetEW(), m_camera->GetOffsetNS(), m_camera->GetOffsetFB()};
        m_startPosition = C3DPoint(m_camera->GetOffsetEW(), m_camera->GetOffsetNS(), m_camera->GetOffsetFB());
        // Both the function and the static value are kept, since ChangeFOV edits whichever of the
        // two the camera uses.
        m_savedFOVFunction = DC_Interactive::CopyOf(m_camera->GetFOVFunctionBox().Get());
        m_startStaticFOV = m_camera->GetFOVValue();
    }
    m_moved = 0;
    SetActive(true);
}

void DC_InteractiveSelectCameraCommand::ChangePosition(const C3DPoint& point)
{
    if (!m_camera)
        return;
    // SetOffset takes north-south before east-west, so y is passed first. Finalize keeps the same
    // order when it restores.
    m_camera->SetOffset(point.GetY(), point.GetX(), point.GetZ());
    NotifyChange(m_camera, kCameraKind);
    m_moved = 1;
}

// Edits the field of view in place, without restoring the saved function first. While the current
// frame stays the same this does not pile up keys: the first step adds a key there and the
// following ones find it and move it. A constant value is clipped to the camera's limits before it
// is stored.
void DC_InteractiveSelectCameraCommand::ChangeFOV(double fov)
{
    if (!m_camera)
        return;
    CFunctionBase* function = m_camera->GetFOVFunctionBox().Get();
    if (m_camera->IsConstantFOV()) {
        m_camera->SetFOVValue(m_camera->ClipFOV(fov));
    } else if (function) {
        // Function frames count from the camera's first frame: with a first frame of 5, scene
        // frame 15 is key position 10.
        double frame = DC_Interactive::CurrentFrame() - m_camera->FirstFrame();
        if (function->IsKeyPoint(frame)) {
            double value = fov;
            function->MovePoint(function->GetKeyPointNumber(frame), value, frame);
        } else {
            function->AddPoint(SceneKeyPreferences::UseLinearSpline(), SceneKeyPreferences::CreateConstantKeyFrame(),
                               frame, fov, true);
        }
    }
    NotifyChange(m_camera, s_cameraFOVKind);
    m_moved = 1;
}

void DC_InteractiveSelectCameraCommand::Finalize(SP_ToolContext& context)
{
    if (m_camera && m_moved) {
        const AS_DopeSheetId scene = DC_Interactive::CurrentSceneId(GetAnimationSet());
        DC_UpdateCameraCommand::stCAMERA_DATA_t data;
        auto kind = DC_UpdateCameraCommand::eMove;
        if (m_fovMode) {
            kind = DC_UpdateCameraCommand::eZoom;
            data.flagA = m_camera->IsConstantFOV() ? 1 : 0;
            data.value = m_camera->GetFOVValue();
            // The box gives up the dragged function and the raw pointer goes on with the data.
            // This has to come before the Set below, which fills the box with the saved function.
            data.function = m_camera->GetFOVFunctionBox().Release().release();
            m_camera->GetFOVFunctionBox().Set(std::move(m_savedFOVFunction));
            m_camera->SetFOVValue(m_camera->ClipFOV(m_startStaticFOV));
        } else {
            data.offsetEW = m_camera->GetOffsetEW();
            data.offsetNS = m_camera->GetOffsetNS();
            data.offsetFB = m_camera->GetOffsetFB();
            // Reached only for a position drag; the offsets are already in data, so the camera can
            // return to its start before the command moves it again.
            m_camera->SetOffset(m_startOffsets.northSouth, m_startOffsets.eastWest, m_startOffsets.frontBack);
        }
        DC_UpdateCameraCommand command(GetAnimationSet(), m_camera->GetLevelId(), kind, data, scene);
        DC_Interactive::ExecuteLabelled(context.GetUndoRedoManager(), command);
    }
    m_moved = 0;
    m_camera = nullptr;
    SetActive(false);
}

namespace {

// Puts a fresh copy of the path saved at button down in the peg, so that every step starts from it.
void ResetMotionPath(AS_PegLevelObj* peg, const std::unique_ptr<C3DFunction>& saved)
{
    if (peg && saved) {
        // A duplicate goes in, so the saved path stays untouched for the next step and for
        // Finalize. The peg then holds a new path object, which is why its function connections
        // are set up again; pointers to the earlier path must not be used after this.
        DC_Interactive::PegFunctions(*peg).motionPath.Set(saved->Duplicate(true));
        DC_Interactive::PegFunctions(*peg).InitFunctionConnections();
    }
}

// Files the new path point: a new key where the drag had to make one, else the moved key.
void FileMovedPoint(SP_ToolContext& context, AS_PegLevelObj& peg, bool addKey, int pointIndex, const C3DPoint& position,
                    int frame)
{
    CAnimationSetObj* animationSet = context.GetAnimationSet();
    const AS_DopeSheetId scene = DC_Interactive::CurrentSceneId(animationSet);
    // An added key takes precedence over an index, since the index would name a key that the
    // restored path does not have. With neither a key to add nor an index, nothing is filed.
    if (addKey) {
        // The frame given here is the scene frame, not one counted from the peg's start as the
        // path calls use.
        DC_AddSplinePointCommand command(animationSet, peg.GetLevelId(), position, frame, true, scene,
                                         SceneKeyPreferences::CreateConstantKeyFrame(),
                                         SceneKeyPreferences::UseLinearSpline(), false);
        DC_Interactive::ExecuteLabelled(context.GetUndoRedoManager(), command);
    } else if (pointIndex != -1) {
        DC_UpdateSplinePointCommand::splinePointData_t data;
        data.keyNumber = static_cast<short>(pointIndex);
        data.position = position;
        DC_UpdateSplinePointCommand command(animationSet, peg.GetLevelId(), DC_UpdateSplinePointCommand::eMove, false,
                                            data, scene);
        DC_Interactive::ExecuteLabelled(context.GetUndoRedoManager(), command);
    }
}

} // namespace

// Motion-path point --------------------------------------------------------------------------------------------------

DC_InteractiveSelectSplinePointCommand::DC_InteractiveSelectSplinePointCommand(SPO_SettingsMgr* settings,
                                                                               int pointIndex)
    : DC_InteractiveSelectCommand(settings), m_pointIndex(pointIndex)
{
}

DC_InteractiveSelectSplinePointCommand::~DC_InteractiveSelectSplinePointCommand() = default;

void DC_InteractiveSelectSplinePointCommand::Initialize(CAnimationSetObj* animationSet, AS_DopeSheetLevelObj* level)
{
    SetAnimationSet(animationSet);
    m_peg = dynamic_cast<AS_PegLevelObj*>(level);
    m_addKey = 0;
    m_moved = 0;
    // Done before the early return below, so a level without a motion path still gives an active
    // manipulator whose null peg makes the drag do nothing.
    SetActive(true);
    C3DFunction* path = m_peg ? DC_Interactive::PegFunctions(*m_peg).motionPath.Get() : nullptr;
    if (!path) {
        m_peg = nullptr;
        return;
    }
    const int frame = DC_Interactive::CurrentFrame() - m_peg->GetStartFrame();
    // When no key was picked, one lying on the current frame is taken. The range test comes first:
    // for a peg of duration 20 only frames 0 to 19, counted from its start, are looked up.
    if (m_pointIndex == -1 && frame >= 0 && frame < m_peg->GetPegDuration() && path->IsKeyPoint(frame))
        m_pointIndex = path->GetKeyPointNumber(frame);
    const C3DFunctionPoint* key =
        m_pointIndex == -1 ? nullptr : path->GetFunctionPoint(static_cast<short>(m_pointIndex));
    // Without a key the drag starts from the value of the path at the current frame, so that
    // Finalize can still tell whether the point ended up somewhere else.
    m_startPosition = key ? C3DPoint(*key) : m_peg->GetPegMotionPathValueAt(DC_Interactive::CurrentFrame());
    m_position = m_startPosition;
    m_savedMotionPath = DC_Interactive::CopyOf(path);
}

void DC_InteractiveSelectSplinePointCommand::ResetPath()
{
    ResetMotionPath(m_peg, m_savedMotionPath);
}

// Finds the key at the current frame or adds one, and returns its number, or -1 outside the peg's
// range. A new key takes the path's own value there, ready for ChangePosition to move. It runs
// again at each step while m_pointIndex is -1, because the reset has removed the key added before.
// The peg and its path must exist.
int DC_InteractiveSelectSplinePointCommand::GetKeyFrame()
{
    C3DFunction* path = DC_Interactive::PegFunctions(*m_peg).motionPath.Get();
    const int frame = DC_Interactive::CurrentFrame() - m_peg->GetStartFrame();
    if (frame < 0 || frame >= m_peg->GetPegDuration())
        return -1;
    if (path->IsKeyPoint(frame))
        return path->GetKeyPointNumber(frame);
    // Tells Finalize to file a new key instead of moving one; the flag outlives the resets, while
    // the key itself does not.
    m_addKey = 1;
    short number = -1;
    path->AddPoint(SceneKeyPreferences::CreateConstantKeyFrame(), path->ValueAt(frame, false), frame, number, true,
                   false, 0.0);
    return number;
}

void DC_InteractiveSelectSplinePointCommand::ChangePosition(const C3DPoint& point)
{
    if (!m_peg)
        return;
    // Each step starts from the saved path, so the result depends on the latest point only and not
    // on the steps before it.
    ResetPath();
    const int number = m_pointIndex != -1 ? m_pointIndex : GetKeyFrame();
    if (number == -1)
        return;
    // The path is fetched only now because the reset has replaced the object.
    C3DFunction* path = DC_Interactive::PegFunctions(*m_peg).motionPath.Get();
    m_position = point;
    // Computed after a key may have been added, so the size includes it: with four keys, number 3
    // is the last. When the last key is the one being dragged, it is not snapped away from the
    // pointer.
    const bool last = number == static_cast<int>(path->GetPointList().size()) - 1;
    const bool snap = !last && m_peg->ShouldSnapLastFrame(AS_PegLevelObj::eSPMotionPath);
    double frame = 0.0;
    path->MovePoint(static_cast<short>(number), point, frame);
    if (snap)
        m_peg->SnapLastFrame(AS_PegLevelObj::eSPMotionPath);
    NotifyChange(m_peg, kPathKind);
    m_moved = 1;
}

void DC_InteractiveSelectSplinePointCommand::Finalize(SP_ToolContext& context)
{
    if (m_peg) {
        // The live path must be back at its starting state before the command runs, otherwise the
        // preview key or position would already be in it.
        ResetPath();
        // A drag that ends exactly where it began counts as no change, even though m_moved is set.
        if (m_moved && !(m_position == m_startPosition))
            FileMovedPoint(context, *m_peg, m_addKey != 0, m_pointIndex, m_position, DC_Interactive::CurrentFrame());
    }
    m_moved = 0;
    m_addKey = 0;
    m_savedMotionPath.reset();
    m_peg = nullptr;
    SetActive(false);
}

// Motion-path point through a child ---------------------------------------------------------------------------------

DC_InteractiveSelectSplinePointByChildCommand::DC_InteractiveSelectSplinePointByChildCommand(SPO_SettingsMgr* settings)
    : DC_InteractiveSelectCommand(settings), m_frame(DC_Interactive::CurrentFrame())
{
}

// The saved path is held by a smart pointer and is freed with the manipulator if Finalize has not
// released it.
DC_InteractiveSelectSplinePointByChildCommand::~DC_InteractiveSelectSplinePointByChildCommand() = default;

void DC_InteractiveSelectSplinePointByChildCommand::Initialize(CAnimationSetObj* animationSet,
                                                               AS_DopeSheetLevelObj* level)
{
    SetAnimationSet(animationSet);
    SetActive(true);
    m_moved = 0;
    m_level = level;
    m_peg = nullptr;
    const AS_SPCompositionOrder* order = AS_GlobalCellIteratorObservable.GetCompositionOrder();
    AS_DopeSheetLevelObj* current = AS_GlobalCellIteratorObservable.GetCurrentLevelPtr();
    if (!level || !current || !order)
        return;
    // The peg to edit is the current level, and it must be an ancestor of the dragged child in the
    // composition order. An index below 0 means that one of them is not in that order; in both
    // cases the peg stays null and the drag does nothing.
    const int currentEntry = order->GetIdxFromLevelId(current->GetLevelId());
    const int levelEntry = order->GetIdxFromLevelId(level->GetLevelId());
    if (currentEntry < 0 || levelEntry < 0 || !order->IsAncestorOf(currentEntry, levelEntry))
        return;
    m_peg = dynamic_cast<AS_PegLevelObj*>(current);
    C3DFunction* path = m_peg ? DC_Interactive::PegFunctions(*m_peg).motionPath.Get() : nullptr;
    if (!path) {
        m_peg = nullptr;
        return;
    }
    // The copy is made before any step, since the resets and the final restore both start from it.
    m_savedMotionPath = DC_Interactive::CopyOf(path);
    // The frame was fixed when the manipulator was made, so a later change of the current frame
    // does not move the edit. For frame 12 and a peg whose first frame is 5, d is 7: a key there
    // is picked by number, otherwise one is to be added.
    const int d = m_frame - m_peg->FirstFrame();
    if (d >= 0 && d < m_peg->Range()) {
        m_pathPosition = m_peg->GetPegMotionPathValueAt(m_frame);
        if (path->IsKeyPoint(d))
            m_pointIndex = path->GetKeyPointNumber(d);
        else
            m_addKey = 1;
    }
    // The child's own offset is the origin from which the drag is measured; the child itself is
    // never moved here.
    if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(level))
        m_startPosition = C3DPoint(camera->GetOffsetEW(), camera->GetOffsetNS(), camera->GetOffsetFB());
    else if (auto* element = dynamic_cast<AS_BaseLevelElement*>(level))
        m_startPosition = element->GetOffset();
    m_position = m_startPosition;
}

void DC_InteractiveSelectSplinePointByChildCommand::ResetPath()
{
    ResetMotionPath(m_peg, m_savedMotionPath);
}

// Moves the peg's path so that the dragged child follows the pointer. The child's displacement
// since the start is carried into the peg's space and added to the path position recorded in
// Initialize. As both are measured from the start, steps do not add up.
void DC_InteractiveSelectSplinePointByChildCommand::ChangePosition(const C3DPoint& point)
{
    if (!m_peg)
        return;
    ResetPath();
    C3DFunction* path = DC_Interactive::PegFunctions(*m_peg).motionPath.Get();
    VS_Matrix toPeg;
    // Gathers the transforms between the child and the peg, so that a drag in the child's space
    // becomes one in the peg's.
    SP_Utils::GetParentMatrix(nullptr, m_frame, m_level->GetLevelId(), SP_Utils::eFullMatrix, toPeg,
                              m_peg->GetLevelId());
    // The difference is transformed rather than the two points, since only the displacement is
    // added to the path.
    const VS_Vector moved = toPeg.TransformFloatingVector(VS_Vector(point.GetX() - m_startPosition.GetX(),
                                                                    point.GetY() - m_startPosition.GetY(),
                                                                    point.GetZ() - m_startPosition.GetZ()));
    // With the path at (2, 0, 0) and a carried displacement of (3, 1, 0), the key goes to (5, 1,
    // 0).
    const C3DPoint position(m_pathPosition.GetX() + moved.x, m_pathPosition.GetY() + moved.y,
                            m_pathPosition.GetZ() + moved.z);
    const bool last = m_pointIndex == static_cast<int>(path->GetPointList().size()) - 1;
    // Asked before the key is made, so the answer refers to the restored path; dragging the last
    // key itself leaves out the snap.
    const bool snap = !last && m_peg->ShouldSnapLastFrame(AS_PegLevelObj::eSPMotionPath);
    short number = m_pointIndex;
    path->MakeKeyPoint(position, m_frame - m_peg->FirstFrame(), number, true, false, 0.0);
    if (snap)
        m_peg->SnapLastFrame(AS_PegLevelObj::eSPMotionPath);
    // The path position is kept, not the child's, because Finalize files it as the new place of
    // the key.
    m_position = position;
    NotifyChange(m_peg, kPathKind);
    m_moved = 1;
}

void DC_InteractiveSelectSplinePointByChildCommand::Finalize(SP_ToolContext& context)
{
    if (m_peg) {
        // Takes the preview key or moved key out again, so that the command makes the change on
        // the path as it was at the start.
        ResetPath();
        if (m_moved && !(m_position == m_startPosition))
            FileMovedPoint(context, *m_peg, m_addKey != 0, m_pointIndex, m_position, m_frame);
    }
    m_savedMotionPath.reset();
    m_moved = 0;
    m_peg = nullptr;
    SetActive(false);
}
