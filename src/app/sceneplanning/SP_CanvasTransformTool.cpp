/*
 * Turns mouse drags, arrow keys and flip requests in the camera view into one matrix that moves,
 * turns, scales or skews the selected levels. A press picks a handle or a level and starts the
 * interactive command, each move hands it a matrix computed afresh from the press point, and the
 * release finalises it, stores a dragged pivot or closes the rubber band. The selection itself is
 * kept in the global cell iterator; the pivot, bounding box and press flags are members derived
 * from it. The pivot has to be locked before the command starts, and m_applying keeps Refresh from
 * re-reading the selection while the tool itself edits.
 */
#include "app/sceneplanning/SP_CanvasTransformTool.h"

#include "app/sceneplanning/SP_ScenePlanningToolManager.h"
#include "document/commands/DC_InteractiveCommand.h"
#include "document/commands/DC_InteractiveTransformCommand.h"
#include "document/commands/DC_UpdatePegCommand.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/SP_Utils.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/canvas/VS_LiveEdit.h"
#include "graphics/context/CGraphicOps.h"
#include "render/editor/CCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace SP_CanvasTransformToolNs {

using Tool = SP_CanvasTransformTool;

// Lengths and distances up to this size count as zero, so that nothing is divided by them.
constexpr double kTiny = 1e-15;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr double kShiftRotationStep = 15.0;

AS_CellIteratorObservable& Cells()
{
    return AS_GlobalCellIteratorObservable;
}

AS_SPCompositionOrder* Order()
{
    return Cells().GetCompositionOrder();
}

int CurrentFrame()
{
    return Cells().GetCurrentFrame();
}

// A level's entry in the composition order, which is also its index among all levels; -1 when it has none.
int EntryOf(AS_DopeSheetLevelObj const* level)
{
    AS_SPCompositionOrder* order = Order();
    return order && level ? order->GetIdxFromLevelId(level->GetLevelId()) : -1;
}

// An unknown or null level gives an index of -1, so callers test GetIndex() >= 0 before they ask
// the iterator about it.
AS_COVisIdx IndexOf(AS_DopeSheetLevelObj const* level)
{
    return AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, EntryOf(level));
}

// Null when the level stands under something other than a peg, as well as when it has no parent or
// there is no composition order.
AS_PegLevelObj* ParentPeg(AS_DopeSheetLevelObj const* level)
{
    AS_SPCompositionOrder* order = Order();
    return order && level ? dynamic_cast<AS_PegLevelObj*>(order->GetParent(level)) : nullptr;
}

double Length(VS_Vector const& v)
{
    // Each product is widened to double before it is summed, because the components are compared
    // against a threshold far below float precision.
    return std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y + static_cast<double>(v.z) * v.z);
}

// Subtract the pivot, apply the operation, add the pivot back.
template <class Operation> VS_Matrix AboutPivot(VS_Vector const& pivot, Operation operation)
{
    // For example, x = 14 scaled by 2 about a pivot at 10 goes to 4, then 8, then 18; the pivot
    // itself stays at 10.
    VS_Matrix matrix;
    matrix.TranslateMatrix(VS_Vector(-pivot.x, -pivot.y, -pivot.z));
    operation(matrix);
    matrix.Translate(pivot);
    return matrix;
}

// The pointer's offset from the pivot over the press's on one axis. A press level with the pivot on that axis
// leaves the factor at 1 rather than dividing by zero; no ratio comes nearer to zero than the smallest one.
double Ratio(double pointer, double down, double pivot)
{
    // With the pivot at 10, a press at 20 and the pointer at 40, the factor is 30 / 10 = 3; with
    // the pointer at 0 it is -1, a mirror image. The clamp below returns the positive smallest
    // ratio for a tiny negative one too, so a scale matrix never collapses to zero on an axis.
    double const from = down - pivot;
    if (std::abs(from) <= kTiny)
        return 1.0;
    double const ratio = (pointer - pivot) / from;
    return std::abs(ratio) < Tool::s_smallestRatio ? Tool::s_smallestRatio : ratio;
}

bool IsModifier(PL_Keyboard::Key key)
{
    return key.modifierKey();
}

bool IsArrow(PL_Keyboard::Key key)
{
    return key.upArrowKey() || key.downArrowKey() || key.leftArrowKey() || key.rightArrowKey();
}

} // namespace SP_CanvasTransformToolNs

namespace transformtool = SP_CanvasTransformToolNs;

SP_CanvasTransformTool::SP_CanvasTransformTool() : m_command(std::make_unique<DC_InteractiveTransformCommand>()) {}

// Defined here, where the command's type is complete, since the owning pointer has to be able to
// delete it.
SP_CanvasTransformTool::~SP_CanvasTransformTool() = default;

bool SP_CanvasTransformTool::InCameraView(SP_CanvasToolContext const& context)
{
    // The graphics object is part of the condition because the mouse handlers go on to
    // DeviceToWorldAtPivot, which dereferences it without a check of its own.
    return context.m_viewType == VL_View::CameraView && context.m_grOps;
}

void SP_CanvasTransformTool::PointAtCanvas(SP_CanvasToolContext& context)
{
    if (context.m_grOps && context.m_canvas)
        context.m_grOps->SetVisualCanvas(context.m_canvas->GetVisualCanvas());
}

// --- Selection ---------------------------------------------------------------------------------------------------

std::vector<AS_DopeSheetLevelObj*> SP_CanvasTransformTool::SelectedLevels()
{
    // The result is a snapshot of pointers that the caller does not own. Loops over it do not
    // depend on the iterator standing still, but the list does not follow later changes of the
    // selection.
    std::vector<AS_DopeSheetLevelObj*> levels;
    if (transformtool::Cells().IsEmptySelection())
        return levels;
    AS_CellIterator it(transformtool::Cells());
    for (bool more = it.FirstLevel(); more; more = it.NextLevel())
        levels.push_back(it.GetCurrentLevelPtr());
    return levels;
}

// Composes the level's own matrix at the frame with that of its parents. Points given in the
// level's space go to world space through it, and SetWorldPivot inverts it for the way back.
VS_Matrix SP_CanvasTransformTool::LevelToWorld(AS_DopeSheetLevelObj* level, int frame)
{
    VS_Matrix own;
    level->GetMatrix(own, frame);
    VS_Matrix parent;
    SP_Utils::GetParentMatrix(parent, frame, level);
    return own * parent;
}

// Decides whether the level can be part of a selection this tool transforms. A level under a
// selected parent is refused, since the parent's transform already carries it and it would be
// moved twice. With adding set, the level must also get along with what is selected now;
// ValidateExistingSelection passes false because it checks the members of the selection
// themselves.
bool SP_CanvasTransformTool::IsValidForSelection(AS_DopeSheetLevelObj* level, bool adding)
{
    if (!level || transformtool::EntryOf(level) < 0 ||
        transformtool::Cells().HasSelectedParent(transformtool::IndexOf(level)))
        return false;
    if (auto* peg = dynamic_cast<AS_PegLevelObj*>(level)) {
        // HasChildren requires this output, but only its return value counts here: a peg that
        // carries nothing is refused.
        bool childSelected = false;
        AS_CellIterator cells(transformtool::Cells());
        if (!cells.HasChildren(transformtool::IndexOf(peg), childSelected, false))
            return false;
        return !adding || ValidateForPeg(peg);
    }
    if (!dynamic_cast<AS_BaseLevelElement*>(level) || level->IsScenePlanningLocked())
        return false;
    // A drawing is moved through a peg, so one without a parent peg cannot be selected, and the
    // compatibility test is made for that peg.
    AS_PegLevelObj* parent = transformtool::ParentPeg(level);
    return parent && (!adding || ValidateForPeg(parent));
}

// Checks a peg against each selected level, with a drawing represented by its parent. It fails if
// the peg is already selected, if either peg is an ancestor of the other, or if both share the
// same peg data, as one transform would then reach the same levels twice. With peg A above peg B,
// for instance, B is refused while A is selected, and A while B is.
bool SP_CanvasTransformTool::ValidateForPeg(AS_PegLevelObj* peg)
{
    AS_SPCompositionOrder* order = transformtool::Order();
    int const pegEntry = transformtool::EntryOf(peg);
    if (!order || pegEntry < 0)
        return false;
    for (AS_DopeSheetLevelObj* selected : SelectedLevels()) {
        if (selected == peg)
            return false;
        AS_DopeSheetLevelObj* standing = selected;
        if (dynamic_cast<AS_BaseLevelElement*>(selected))
            standing = order->GetParent(selected);
        // A selected level without a parent or an entry yields -1 here and makes the whole check
        // fail below.
        int const entry = transformtool::EntryOf(standing);
        // A selected drawing of the peg itself.
        if (entry == pegEntry)
            continue;
        if (entry < 0 || order->IsAncestorOf(entry, pegEntry) || order->IsAncestorOf(pegEntry, entry))
            return false;
        auto* other = dynamic_cast<AS_PegLevelObj*>(standing);
        if (other && other->GetPegCommon() == peg->GetPegCommon())
            return false;
    }
    return true;
}

// An empty selection passes, because there is nothing to object to. Callers that need something to
// transform, such as OnLButtonDown, test for emptiness as well.
bool SP_CanvasTransformTool::ValidateExistingSelection()
{
    for (AS_DopeSheetLevelObj* level : SelectedLevels())
        if (!IsValidForSelection(level, false))
            return false;
    return true;
}

// Applies a press on a level, using the shift state recorded at the press. On a selected level,
// shift removes it and a plain press grabs the selection for a drag. On any other valid level,
// shift adds it to a selection that is not empty, and a plain press makes it the only one and the
// current level. A refused level leaves the selection as it was.
void SP_CanvasTransformTool::SetSelectedLevel(AS_DopeSheetLevelObj* level)
{
    AS_CellIteratorObservable& cells = transformtool::Cells();
    AS_COVisIdx const index = transformtool::IndexOf(level);
    bool const selected = index.GetIndex() >= 0 && cells.IsLevelSelected(index);
    if (selected) {
        if (m_shiftAtDown) {
            cells.RemoveFromSelection(index);
            m_selectionChanged = 1;
            // The offset belonged to the selection before this change, so the pivot starts again
            // from the peg's own.
            InitPivotPoint(true);
        } else {
            m_clickedOnSelection = 1;
        }
    } else if (IsValidForSelection(level, m_shiftAtDown != 0)) {
        m_selectionChanged = 1;
        if (m_shiftAtDown && !cells.IsEmptySelection()) {
            cells.AddToSelection(index);
        } else {
            cells.SetSelection(index);
            cells.SetCurrentPos(cells.GetCurrentFrame(), index);
            InitPivotPoint(true);
        }
    }
    // A press on what a selected peg carries grabs the selection.
    if (!selected && !m_shiftAtDown && index.GetIndex() >= 0 && cells.HasSelectedParent(index))
        m_clickedOnSelection = 1;
    // The box is computed before the observers are told, so that they do not find the old one.
    if (m_selectionChanged) {
        CalcBoundingBox();
        NotifyForNewSelection();
    }
}

void SP_CanvasTransformTool::SetEmptySelection()
{
    AS_CellIteratorObservable& cells = transformtool::Cells();
    // Three cases leave the selection alone: shift is held, where a miss must not lose what was
    // gathered; the press lies inside the selection's box and grabs it as a whole; or nothing is
    // selected, where there is no change to announce.
    if (m_shiftAtDown || m_pressInsideBox || cells.IsEmptySelection())
        return;
    cells.SetEmptySelection();
    InitPivotPoint(true);
    m_boundingBox.Clear();
    m_selectionChanged = 1;
    NotifyForNewSelection();
}

void SP_CanvasTransformTool::SetSelectedHandle(int handle)
{
    // A real handle belongs to the present selection, so hitting one counts as a press on that
    // selection. The body value is also used as the reset and must not set the flag.
    m_selectedHandle = handle;
    if (handle != kBody)
        m_clickedOnSelection = 1;
}

void SP_CanvasTransformTool::SetSelectedPeg(AS_PegLevelObj* peg)
{
    SetSelectedLevel(peg);
}

void SP_CanvasTransformTool::SetSelectedFramePoint(AS_PegLevelObj* peg, int)
{
    SetSelectedLevel(peg);
}

void SP_CanvasTransformTool::SetSelectedBaseLevelElement(AS_BaseLevelElement* element)
{
    // A drawing that is itself selected is treated as itself, so that shift can remove it or a
    // plain press can grab it. Otherwise the press goes to its parent peg, and a locked or
    // parentless drawing counts as a press on nothing.
    AS_COVisIdx const index = transformtool::IndexOf(element);
    if (index.GetIndex() >= 0 && transformtool::Cells().IsLevelSelected(index)) {
        SetSelectedLevel(element);
        return;
    }
    AS_PegLevelObj* parent = element && !element->IsScenePlanningLocked() ? transformtool::ParentPeg(element) : nullptr;
    if (parent)
        SetSelectedLevel(parent);
    else
        SetEmptySelection();
}

bool SP_CanvasTransformTool::PickHandleUnderPointer(SP_CanvasToolContext& context, SP_CanvasTool& tool,
                                                    UT_Point const& point)
{
    // Looks for a handle alone, so that one lying over a drawing wins the press before
    // OnLButtonDown starts the general picking. Anything else found here is left untouched and
    // false is returned. The tool to inform is a parameter, separate from the view's context.
    CSceneView* view = context.m_toolManager ? context.m_toolManager->GetCurrentView() : nullptr;
    auto* handle = view ? dynamic_cast<SP_PickableHandle*>(view->PerformPicking(point, false)) : nullptr;
    if (!handle)
        return false;
    handle->PerformSelection(&tool);
    tool.NotifyForNewSelection();
    return true;
}

// --- Pivot -------------------------------------------------------------------------------------------------------

AS_PegLevelObj* SP_CanvasTransformTool::GetReferenceLevel()
{
    // The pivot is expressed in this peg's space. A current drawing stands for its parent peg;
    // null means that there is no peg to refer to, and the pivot functions then do without a
    // matrix.
    AS_CellIteratorObservable& cells = transformtool::Cells();
    if (AS_PegLevelObj* peg = cells.GetCurrentPegLevelPtr())
        return peg;
    if (auto* element = dynamic_cast<AS_BaseLevelElement*>(cells.GetCurrentLevelPtr()))
        return transformtool::ParentPeg(element);
    return nullptr;
}

VS_Vector SP_CanvasTransformTool::GetWorldBasePivot() const
{
    // Without a reference peg the sum is returned as it stands, with no matrix applied.
    VS_Vector const pivot = m_basePivot + m_pivotOffset;
    AS_PegLevelObj* peg = GetReferenceLevel();
    if (!peg)
        return pivot;
    return LevelToWorld(peg, transformtool::CurrentFrame()).TransformVector(pivot);
}

VS_Vector SP_CanvasTransformTool::GetWorldPivot()
{
    // While a turn, scale or skew is under way, the levels' matrices change at every step. Reading
    // the pivot through them would let the centre drift under the pointer, so the position locked
    // at the press is used. Body and pivot drags read the live position.
    if (InInteractiveMode() && m_selectedHandle != kBody && m_selectedHandle != kPivot)
        return m_lockedWorldPivot;
    return GetWorldBasePivot();
}

// Stores a world position as an offset from the peg's own pivot in the peg's space, so the pivot
// follows the peg afterwards. The offset stays as it was when there is no peg or its matrix cannot
// be inverted, for instance after a scale to nothing.
void SP_CanvasTransformTool::SetWorldPivot(VS_Vector const& world)
{
    AS_PegLevelObj* peg = GetReferenceLevel();
    if (!peg)
        return;
    VS_Matrix inverse;
    if (!inverse.MatrixInverse(LevelToWorld(peg, transformtool::CurrentFrame())))
        return;
    m_pivotOffset = inverse.TransformVector(world) - m_basePivot;
}

// Reads the peg's pivot at the current frame again and refreshes the locked position. With reset
// the user's offset is dropped; without it the offset is kept on top of the new base. If there is
// no reference peg, the previous base pivot remains.
void SP_CanvasTransformTool::InitPivotPoint(bool reset)
{
    if (reset)
        m_pivotOffset = VS_Vector();
    if (AS_PegLevelObj* peg = GetReferenceLevel()) {
        C3DPoint const pivot = peg->GetPegPivotPointValueAt(transformtool::CurrentFrame(), false);
        m_basePivot = VS_Vector(pivot.GetX(), pivot.GetY(), pivot.GetZ());
    }
    m_lockedWorldPivot = GetWorldPivot();
}

// The pivot the user drags is the peg's own, one undoable edit: the rotate tool then turns about it too, and every
// frame, exported or shown, turns the peg about it. The pivot path moves as a whole, as the rotate tool moves it.
void SP_CanvasTransformTool::StorePivot(SP_CanvasToolContext& context)
{
    AS_PegLevelObj* peg = GetReferenceLevel();
    C3DFunction* path = peg ? DC_Interactive::PegFunctions(*peg).pivotPath.Get() : nullptr;
    // An offset of zero means the pivot was not moved, and leaving here keeps an empty step out of
    // the undo history.
    if (!path || m_pivotOffset == VS_Vector())
        return;
    // The peg's matrix holds its pivot where the pivot point itself is: the new pivot is the dragged point there.
    VS_Matrix own;
    peg->GetMatrix(own, transformtool::CurrentFrame());
    // Taking the difference of two transformed points cancels the translation in the matrix and
    // leaves the pure movement in the space of the pivot path. The copied path is then shifted by
    // x and y only; its depth stays.
    VS_Vector const shift = own.TransformVector(m_basePivot + m_pivotOffset) - own.TransformVector(m_basePivot);
    std::unique_ptr<C3DFunction> moved = DC_Interactive::CopyOf(path);
    moved->OffsetFunction(C3DPoint(shift.x, shift.y, 0.0));
    DC_UpdatePegCommand::stPegData_t data;
    data.new3DFunction = moved.release();
    DC_UpdatePegCommand command(context.GetAnimationSet(), peg->GetLevelId(), DC_UpdatePegCommand::ePivotPath, data,
                                DC_Interactive::CurrentSceneId(context.GetAnimationSet()));
    DC_Interactive::ExecuteLabelled(context.GetUndoRedoManager(), command);
    // The peg now holds the dragged pivot itself. Keeping the offset as well would count the
    // movement twice.
    InitPivotPoint(true);
}

// Has to run before the command is initialised: once the command is active and a turn, scale or
// skew handle is held, GetWorldPivot merely returns the locked value, and the one from an earlier
// drag would remain.
void SP_CanvasTransformTool::LockPivotForTransform()
{
    m_lockedWorldPivot = GetWorldPivot();
}

VS_Vector SP_CanvasTransformTool::GetDevicePivot(SP_CanvasToolContext& context)
{
    VS_Vector device;
    if (context.m_grOps)
        context.m_grOps->WorldToDevice(GetWorldPivot(), device);
    return device;
}

// A screen point fits a whole line of world points. Taking the pivot's device depth picks the one
// at the depth of the pivot, so pointer, press point and pivot can be compared.
VS_Vector SP_CanvasTransformTool::DeviceToWorldAtDepth(CGraphicOps& ops, VS_Vector const& devicePivot,
                                                       UT_Point const& point)
{
    VS_Vector world;
    ops.DeviceToWorld(VS_Vector(static_cast<float>(point.x), static_cast<float>(point.y), devicePivot.z), world);
    return world;
}

VS_Vector SP_CanvasTransformTool::DeviceToWorldAtPivot(SP_CanvasToolContext& context, UT_Point const& point)
{
    return DeviceToWorldAtDepth(*context.m_grOps, GetDevicePivot(context), point);
}

// --- The matrix of a handle --------------------------------------------------------------------------------------

VS_Matrix SP_CanvasTransformTool::Translation(DragInput const& in)
{
    return VS_Matrix::CreateTranslate(in.pointer - in.down);
}

// The signed angle between the directions from the pivot to the press and to the pointer, in
// degrees. With the pivot at the origin, a press at (1, 0) and the pointer at (0, 1) give
// atan2(-1, 0), which is -90. If either point lies on the pivot there is no direction, and the
// angle is 0.
double SP_CanvasTransformTool::RotationAngle(DragInput const& in)
{
    VS_Vector const v = in.pointer - in.pivot;
    VS_Vector const u = in.down - in.pivot;
    double const lv = transformtool::Length(v);
    double const lu = transformtool::Length(u);
    if (lv <= transformtool::kTiny || lu <= transformtool::kTiny)
        return 0.0;
    double const vx = v.x / lv;
    double const vy = v.y / lv;
    double const ux = u.x / lu;
    double const uy = u.y / lu;
    double degrees = std::atan2(vx * uy - vy * ux, vx * ux + vy * uy) * transformtool::kDegreesPerRadian;
    // The step is taken downwards, not to the nearest: 44 becomes 30, and -1 becomes -15.
    if (in.shift)
        degrees = std::floor(degrees / transformtool::kShiftRotationStep) * transformtool::kShiftRotationStep;
    return degrees;
}

VS_Matrix SP_CanvasTransformTool::RotationHandle(DragInput const& in, double& angleDegrees)
{
    angleDegrees = RotationAngle(in);
    auto const radians = static_cast<float>(angleDegrees / transformtool::kDegreesPerRadian);
    return transformtool::AboutPivot(in.pivot, [radians](VS_Matrix& m) { m.RotateZ(radians); });
}

// Gives the factors the handle controls and leaves the others at 1. Both stay at 1 while the
// pointer is on the pivot.
void SP_CanvasTransformTool::ScaleFactors(DragInput const& in, double& x, double& y)
{
    x = y = 1.0;
    if (transformtool::Length(in.pointer - in.pivot) <= transformtool::kTiny)
        return;
    double const rx = transformtool::Ratio(in.pointer.x, in.down.x, in.pivot.x);
    double const ry = transformtool::Ratio(in.pointer.y, in.down.y, in.pivot.y);
    switch (in.handle) {
    case kVerticalScale:
        y = ry;
        return;
    case kHorizontalScale:
        x = rx;
        return;
    case kCornerScale:
    case kOtherCornerScale:
        x = rx;
        y = ry;
        if (in.shift) {
            // Uniform scaling takes the larger size for both axes but keeps each axis's sign, so a
            // mirrored axis stays mirrored: -0.5 and 2 become -2 and 2.
            double const larger = std::max(std::abs(rx), std::abs(ry));
            x = rx < 0.0 ? -larger : larger;
            y = ry < 0.0 ? -larger : larger;
        }
        return;
    default:
        return;
    }
}

VS_Matrix SP_CanvasTransformTool::ScalingHandle(DragInput const& in)
{
    double x = 1.0;
    double y = 1.0;
    ScaleFactors(in, x, y);
    return transformtool::AboutPivot(
        in.pivot, [x, y](VS_Matrix& m) { m.Scale(static_cast<float>(x), static_cast<float>(y), 1.0f); });
}

// Skews along one axis and holds the press point's distance from the pivot on the other. For a
// horizontal skew with the pivot at (0, 0), a press at (0, 10) and the pointer at (10, 10), d is
// (10, 10), the angle 45 degrees and the stretch 14.14 / 10 = 1.414. That is 1 / cos 45, which
// makes up for the length lost when the axis is tilted.
VS_Matrix SP_CanvasTransformTool::SkewingHandle(DragInput const& in)
{
    VS_Vector const& P = in.pivot;
    VS_Vector const& D = in.down;
    VS_Vector const& w = in.pointer;
    bool const horizontal = in.handle == kHorizontalSkew;
    // R is the press point projected onto the pivot's axis, so D - R is the untilted arm that the
    // stretch is measured against.
    VS_Vector const R = horizontal ? VS_Vector(D.x, P.y, P.z) : VS_Vector(P.x, D.y, P.z);
    VS_Vector d = horizontal ? VS_Vector(w.x - D.x, D.y - P.y, w.z - P.z) : VS_Vector(D.x - P.x, w.y - D.y, w.z - P.z);
    // A press below or left of the pivot has its arm pointing the negative way. Turning it round
    // measures the angle from the positive axis in both cases: a press at (0, -10) dragged to (10,
    // -10) gives -45 degrees, not 135.
    if (horizontal ? D.y < P.y : D.x < P.x)
        d = VS_Vector(-d.x, -d.y, -d.z);
    double const length = transformtool::Length(d);
    double angle = 0.0;
    if (length > transformtool::kTiny) {
        double const along = (horizontal ? d.y : d.x) / length;
        // Rounding can push the quotient slightly past 1, where acos returns no number, hence the
        // clamp. The arc cosine has no sign, so the sideways component supplies it below.
        angle = std::acos(std::clamp(along, -1.0, 1.0));
        if ((horizontal ? d.x : d.y) < 0.0)
            angle = -angle;
    }
    // A press level with the pivot has no start distance to stretch from: the stretch stays 1.
    double const start = transformtool::Length(D - R);
    double const f = start > transformtool::kTiny ? length / start : 1.0;
    auto const a = static_cast<float>(angle);
    auto const stretch = static_cast<float>(f);
    return transformtool::AboutPivot(P, [=](VS_Matrix& m) {
        if (horizontal) {
            m.Scale(1.0f, stretch, 1.0f);
            m.SkewX(a);
        } else {
            m.Scale(stretch, 1.0f, 1.0f);
            m.SkewY(a);
        }
    });
}

VS_Matrix SP_CanvasTransformTool::HandleMatrix(DragInput const& in, double& angleDegrees)
{
    angleDegrees = 0.0;
    switch (in.handle) {
    case kBody:
        return Translation(in);
    case kRotation:
        return RotationHandle(in, angleDegrees);
    case kVerticalScale:
    case kHorizontalScale:
    case kCornerScale:
    case kOtherCornerScale:
        return ScalingHandle(in);
    case kHorizontalSkew:
    case kVerticalSkew:
        return SkewingHandle(in);
    default:
        return VS_Matrix();
    }
}

// Builds the whole transform from the press to the given pointer, not the step since the last
// event, so skipped mouse moves do no harm. Both flip flags come back false; a drag across the
// pivot mirrors through negative scale factors instead.
void SP_CanvasTransformTool::CalculateCurrentTransform(VS_Matrix& matrix, VS_Vector const& pointer, bool& flipH,
                                                       bool& flipV)
{
    flipH = flipV = false;
    DragInput in;
    in.pivot = GetWorldPivot();
    in.down = m_worldDownPoint;
    in.pointer = pointer;
    in.handle = m_selectedHandle;
    // The event's own modifiers count too: input that reaches the window without the window system's key state
    // (synthesised or remote) still scales uniformly and turns in steps.
    in.shift = PL_Keyboard::Flags(true).IsShiftPressed() || m_lastFlags.IsShiftPressed();
    double angle = 0.0;
    matrix = HandleMatrix(in, angle);
    if (m_selectedHandle == kRotation)
        m_rotationAngle = angle;
}

// --- Mouse -------------------------------------------------------------------------------------------------------

bool SP_CanvasTransformTool::InInteractiveMode()
{
    // A pivot drag runs without the command and has to be recognised by its handle. The handle
    // must therefore return to the body when the drag ends, or the tool would seem busy for good.
    return m_selectedHandle == kPivot || m_command->IsActive();
}

void SP_CanvasTransformTool::OnLButtonDown(SP_CanvasToolContext& context, PL_Keyboard::Flags flags,
                                           UT_Point const& point, float)
{
    if (!InCameraView(context))
        return;
    m_downPoint = point;
    m_movedSinceDown = 0;
    m_worldDownPoint = DeviceToWorldAtPivot(context, point);
    SetSelectedHandle(kBody);
    m_clickedOnSelection = 0;
    m_selectionChanged = 0;
    m_shiftAtDown = flags.IsShiftPressed() ? 1 : 0;
    if (context.m_toolManager) {
        FlagScope const applying(m_applying);
        if (!PickHandleUnderPointer(context, *this, point)) {
            // Set before the general picking, because the selection callbacks run inside it and
            // SetEmptySelection consults the flag to keep the selection. It is cleared right
            // after, so that later calls can empty the selection again.
            m_pressInsideBox = IsInsideBox(context, point) ? 1 : 0;
            context.m_toolManager->PerformPicking(context, this, point, true);
            // Off the drawings but inside their box: the press takes the selection as a whole.
            if (m_pressInsideBox && !m_selectionChanged)
                m_clickedOnSelection = 1;
            m_pressInsideBox = 0;
        }
    }
    if (m_clickedOnSelection && ValidateExistingSelection() && !transformtool::Cells().IsEmptySelection()) {
        if (m_selectedHandle != kBody)
            m_altAtDown = flags.IsAlternatePressed() ? 1 : 0;
        // Dragging the pivot transforms no level: only the offset changes until StorePivot makes
        // it an edit on release.
        if (m_selectedHandle != kPivot) {
            LockPivotForTransform();
            m_command->Initialize();
        }
        RedrawNow(context);
    } else {
        // A press on a handle of a selection that no longer holds does not move the pivot either.
        m_selectedHandle = kBody;
        m_rubberBand = 1;
        m_showWidgets = 0;
        m_rubberBandStarted = 0;
    }
    m_lastPoint = point;
    m_lastFlags = flags;
}

void SP_CanvasTransformTool::OnMouseMove(SP_CanvasToolContext& context, PL_Keyboard::Flags flags,
                                         UT_Point const* points, float const*, unsigned count)
{
    if (count == 0 || !InCameraView(context))
        return;
    // The last point of the batch is enough, as the transform depends only on the press and the
    // present position. The test for zero above also keeps count - 1 from wrapping round.
    UT_Point const& point = points[count - 1];
    m_lastPoint = point;
    m_lastFlags = flags;
    if (m_rubberBand) {
        RubberBandDrag(context);
        return;
    }
    if (!InInteractiveMode())
        return;
    VS_Vector const w = DeviceToWorldAtPivot(context, point);
    if (m_selectedHandle == kPivot) {
        SetWorldPivot(w);
    } else {
        bool flipH = false;
        bool flipV = false;
        CalculateCurrentTransform(m_transform, w, flipH, flipV);
        // Once set, the release finalises the edit even if the pointer has come back to the press
        // point; only a press without any move is treated as a click.
        m_movedSinceDown = 1;
        FlagScope const applying(m_applying);
        m_command->ApplyTransform(context, m_transform, flipH, flipV, false, false);
        // Every step redraws what it moved: the views draw for speed until the release.
        VS_LiveEdit::Set(true);
    }
    RedrawNow(context);
}

void SP_CanvasTransformTool::OnLButtonUp(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point)
{
    // The views draw the edit's result in full.
    VS_LiveEdit::Set(false);
    if (!InCameraView(context))
        return;
    m_lastPoint = point;
    m_lastFlags = flags;
    if (m_rubberBand) {
        RubberBandRelease(context, point);
    } else if (m_selectedHandle == kPivot) {
        StorePivot(context);
        SetSelectedHandle(kBody);
    } else if (InInteractiveMode() && !m_movedSinceDown && point == m_downPoint) {
        // A click on the selection changed nothing: the manipulator's start copies go without an undo step.
        m_command = std::make_unique<DC_InteractiveTransformCommand>();
        EndEdit(context);
    } else if (InInteractiveMode()) {
        bool flipH = false;
        bool flipV = false;
        CalculateCurrentTransform(m_transform, DeviceToWorldAtPivot(context, point), flipH, flipV);
        {
            FlagScope const applying(m_applying);
            m_command->Finalize(context, m_transform, flipH, flipV, false);
        }
        // A turn, scale or skew has changed the peg's matrix, so the old offset would now lead to
        // another world point. It is recomputed to keep the pivot where the edit turned about;
        // after a body drag the pivot moves along with the peg.
        if (m_selectedHandle != kBody)
            SetWorldPivot(m_lockedWorldPivot);
        EndEdit(context);
    }
    m_clickedOnSelection = 0;
}

// The common end of drags, nudges and flips. Going back to the body handle makes GetWorldPivot
// read the live pivot again, and the cleared transform keeps the finished edit out of the next
// one.
void SP_CanvasTransformTool::EndEdit(SP_CanvasToolContext& context)
{
    SetSelectedHandle(kBody);
    m_transform = VS_Matrix();
    CalcBoundingBox();
    m_rotationAngle = 0.0;
    RedrawNow(context);
}

void SP_CanvasTransformTool::OnLButtonDblClk(SP_CanvasToolContext&, PL_Keyboard::Flags, UT_Point const&) {}

void SP_CanvasTransformTool::OnRButtonUp(SP_CanvasToolContext&, PL_Keyboard::Flags, UT_Point const&) {}

void SP_CanvasTransformTool::ResetTool(SP_CanvasToolContext& context)
{
    OnLButtonUp(context, m_lastFlags, m_lastPoint);
    if (m_keyNudge)
        OnKeyUp(context, PL_Keyboard::Key(0));
}

// --- Keys --------------------------------------------------------------------------------------------------------

void SP_CanvasTransformTool::CalculateOffset(PL_Keyboard::Key key, bool option, double step, double& dY, double& dX,
                                             double& dZ)
{
    dX = dY = dZ = 0.0;
    // With option, up and down move in depth instead of height: up gives dZ = -step and leaves dY
    // at 0. Left and right ignore option. The outputs are ordered dY, dX, dZ, which callers must
    // match.
    if (key.upArrowKey()) {
        (option ? dZ : dY) = option ? -step : step;
    } else if (key.downArrowKey()) {
        (option ? dZ : dY) = option ? step : -step;
    } else if (key.rightArrowKey()) {
        dX = step;
    } else if (key.leftArrowKey()) {
        dX = -step;
    }
}

bool SP_CanvasTransformTool::OnKeyDown(SP_CanvasToolContext& context, PL_Keyboard::Key key, bool)
{
    if (transformtool::IsModifier(key)) {
        // Option shows the skew handles in place of the others at once.
        RedrawNow(context);
        return true;
    }
    if (!transformtool::IsArrow(key))
        return true;
    // The first arrow press starts one command, and repeats add to the same transform until a key
    // is released, so a held arrow becomes a single edit.
    if (!m_keyNudge) {
        m_keyNudge = 1;
        PointAtCanvas(context);
        m_command->Initialize();
        m_transform = VS_Matrix();
    }
    CSceneView* view = context.m_toolManager ? context.m_toolManager->GetViewWithFocus() : nullptr;
    VL_View const* parameters = view ? view->GetViewParameters() : nullptr;
    if (!parameters || parameters->GetViewType() != VL_View::CameraView)
        return true;
    PL_Keyboard::Flags const held(true);
    // Dividing by the zoom keeps the movement about equal on screen: at zoom 2 a press moves 2.5
    // units, or 25 with shift.
    double const step = (held.IsShiftPressed() ? 1.0 : 0.1) * 50.0 / parameters->GetCurrentZoomFactor();
    double dX = 0.0;
    double dY = 0.0;
    double dZ = 0.0;
    CalculateOffset(key, held.IsAlternatePressed(), step, dY, dX, dZ);
    // Unlike a drag, which recomputes the transform, a nudge accumulates it; the command receives
    // the total since the first arrow press.
    m_transform.Translate(static_cast<float>(dX), static_cast<float>(dY), static_cast<float>(dZ));
    {
        FlagScope const applying(m_applying);
        m_command->ApplyTransform(context, m_transform, false, false, true, false);
    }
    RedrawNow(context);
    return true;
}

bool SP_CanvasTransformTool::OnKeyUp(SP_CanvasToolContext& context, PL_Keyboard::Key key)
{
    if (transformtool::IsModifier(key))
        RedrawNow(context);
    // The release of any key ends the nudge, a modifier included, because the test above only
    // redraws and does not return.
    if (!m_keyNudge)
        return true;
    {
        FlagScope const applying(m_applying);
        m_command->Finalize(context, m_transform, false, false, true);
    }
    m_keyNudge = 0;
    EndEdit(context);
    return true;
}

// --- Flip --------------------------------------------------------------------------------------------------------

void SP_CanvasTransformTool::FlipSelection(SP_CanvasToolContext& context, bool horizontal, bool vertical)
{
    // Mirrors through a scale of -1 about the pivot: with the pivot at x = 10, a point at 14 lands
    // on 6. The command is also told which axes are flipped, and it starts, applies and finalises
    // in one go, since no drag follows.
    float const sx = horizontal ? -1.0f : 1.0f;
    float const sy = vertical ? -1.0f : 1.0f;
    m_transform = transformtool::AboutPivot(GetWorldPivot(), [sx, sy](VS_Matrix& m) { m.Scale(sx, sy, 1.0f); });
    PointAtCanvas(context);
    {
        FlagScope const applying(m_applying);
        m_command->Initialize();
        m_command->ApplyTransform(context, m_transform, sx < 0, sy < 0, true, false);
        m_command->Finalize(context, m_transform, sx < 0, sy < 0, false);
    }
    EndEdit(context);
}

// --- Life cycle --------------------------------------------------------------------------------------------------

void SP_CanvasTransformTool::OnEnterTool()
{
    // Coming back from a temporary tool keeps the pivot offset as long as the current level is the
    // one remembered; another level starts from its own pivot. A fresh entry resets the pivot if
    // the selection is valid for this tool.
    if (m_returningFromOverride) {
        m_returningFromOverride = 0;
        AS_DopeSheetLevelObj* current = transformtool::Cells().GetCurrentLevelPtr();
        if (current != m_pivotLevel) {
            m_pivotLevel = current;
            InitPivotPoint(true);
        }
        CalcBoundingBox();
        return;
    }
    m_lastLevelIndex = transformtool::Cells().GetCurrentLevelIdx(AS_COVisIdx::kAllLevelsGroup).GetIndex();
    if (ValidateExistingSelection()) {
        InitPivotPoint(true);
        CalcBoundingBox();
    }
}

void SP_CanvasTransformTool::OnExitTool()
{
    m_returningFromOverride = 0;
    // Leaving in the middle of a drag must not leave the views in their fast drawing mode.
    VS_LiveEdit::Set(false);
}

void SP_CanvasTransformTool::OnEnterOverride()
{
    m_returningFromOverride = 1;
}

void SP_CanvasTransformTool::OnExitOverride()
{
    // Set again here, because an OnExitTool since the override began would have cleared the flag
    // and the next entry would drop the user's pivot.
    m_returningFromOverride = 1;
}

void SP_CanvasTransformTool::Refresh(SP_CanvasToolContext&, bool)
{
    // The tool's own edits and picks can lead back here. Reading the pivot and box again in the
    // middle of a drag would disturb it, so nothing happens while m_applying is set; a selection
    // this tool cannot transform leaves the old values too.
    if (m_applying || !ValidateExistingSelection())
        return;
    AS_CellIteratorObservable& cells = transformtool::Cells();
    int const index = cells.GetCurrentLevelIdx(AS_COVisIdx::kAllLevelsGroup).GetIndex();
    // The peg's pivot is read again at every refresh: an undo or redo of a pivot move changes it in place.
    InitPivotPoint(index != m_lastLevelIndex);
    m_lastLevelIndex = index;
    CalcBoundingBox();
}
