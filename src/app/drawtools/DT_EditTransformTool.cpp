/*
 * Lets the pointer pick a painted zone, drag a handle of its colour frame and write the resulting
 * matrix back to the drawing. m_manipulator holds the committed frame and m_dragManipulator, of
 * the same kind, the frame under the pointer. A press fixes anchor and handle, moves recompute the
 * drag matrix, and the release commits it through ModifySelectionPermenantly. m_contour is a plain
 * pointer into the drawing, so it is looked up among the drawing's contours before it is
 * dereferenced.
 */
#include "app/drawtools/DT_EditTransformTool.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_GestureFeedback.h"
#include "app/drawtools/DT_GradientMatrix.h"
#include "app/drawtools/DT_SelectionManipulator.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/selection/DT_DrawingSelection.h"
#include "app/views/CCanvasObjAdapter.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_BaseColorObj.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_AnchorData.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_SolidContourData.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "render/editor/CCanvas.h"

#include <typeinfo>

namespace {

// The manipulator class a colour's frame needs; null for colours without a frame (solid colours among them).
std::unique_ptr<DT_TransformManipulator> EditTransformManipulatorFor(const CM_BaseColorObj* color,
                                                                     const GR_Matrix2x3& matrix)
{
    switch (DT_GradientMatrix::ClassifyColor(color)) {
    case DT_GradientMatrix::kLinearGradient:
        return std::make_unique<DT_LinearGradientManipulator>(matrix);
    case DT_GradientMatrix::kRadialGradient:
        return std::make_unique<DT_RadialGradientManipulator>(matrix);
    case DT_GradientMatrix::kTiledTexture:
    case DT_GradientMatrix::kStretchedTexture:
        return std::make_unique<DT_TextureManipulator>(matrix);
    default:
        return nullptr;
    }
}

} // namespace

DT_EditTransformTool::DT_EditTransformTool(DT_ToolContext& context)
    : CDrawTool(context), m_picking(std::make_unique<DT_SelectionManipulator>())
{
}

DT_EditTransformTool::~DT_EditTransformTool()
{
    ResetTool();
}

GR_VectorDrawingObj* DT_EditTransformTool::CurrentVectorDrawing() const
{
    return dynamic_cast<GR_VectorDrawingObj*>(GetCurrentToolContext().GetDrawingObj());
}

void DT_EditTransformTool::ResetTool()
{
    DropEdit();
    m_dragging = 0;
}

// Clears both manipulators together, since the pointer handlers rely on them as a pair. m_dragging
// stays as it is: a drag whose edit is gone stops at the null checks in OnMouseMove and
// OnLButtonUp.
void DT_EditTransformTool::DropEdit()
{
    m_contour = nullptr;
    m_manipulator.reset();
    m_dragManipulator.reset();
}

// Compares addresses only and never reads through m_contour, which may point to freed memory by
// now.
bool DT_EditTransformTool::ContourIsLive() const
{
    const GR_VectorDrawingObj* drawing = CurrentVectorDrawing();
    if (!drawing || !m_contour)
        return false;
    for (const GR_LayerNode* node = drawing->GetBottomLayerNode(); node; node = node->GetNextLayerNode())
        if (const GR_Layer* layer = node->GetLayer())
            for (const GR_Contour* contour : layer->GetContours())
                if (contour == m_contour)
                    return true;
    return false;
}

// Matches the reference object itself, not its colour ID, so other zones painted with the same
// palette entry are not mistaken for the edited one. A null colour is refused early, as it would
// match a contour without a reference.
GR_Contour* DT_EditTransformTool::FindContourWithColor(const GR_Color* color) const
{
    const GR_VectorDrawingObj* drawing = CurrentVectorDrawing();
    if (!drawing || !color)
        return nullptr;
    for (const GR_LayerNode* node = drawing->GetBottomLayerNode(); node; node = node->GetNextLayerNode())
        if (const GR_Layer* layer = node->GetLayer())
            for (GR_Contour* contour : layer->GetContours())
                if (contour->GetInsideColor().Get() == color)
                    return contour;
    return nullptr;
}

// --- Picking and choosing ----------------------------------------------------------------------------------------

GR_ManipulableObj* DT_EditTransformTool::GetFrontMostObject(UT_Point const& point)
{
    CCanvasObjAdapter<DT_TransformManipulator> handles(m_manipulator.get());
    return m_picking->GetFrontMostObject(point, GetCurrentToolContext(), handles);
}

// A null contour leaves the current edit as it is; a missing colour reference or missing graphics
// ops ends it.
void DT_EditTransformTool::SelectContour(GR_Contour* contour)
{
    if (!contour)
        return;
    const UT_SharedPtr<GR_Color> reference = contour->GetInsideColor();
    CGraphicOps* ops = GetCurrentGrOps();
    const CM_BaseColorObj* color = reference.Get() && ops ? ops->GetColor(reference->GetColorID()) : nullptr;
    std::unique_ptr<DT_TransformManipulator> needed =
        color ? EditTransformManipulatorFor(color, *reference->GetMatrix()) : nullptr;
    if (!needed) {
        DropEdit();
        return;
    }
    DT_TransformManipulator const* current = m_manipulator.get();
    DT_TransformManipulator const& neededKind = *needed;
    // typeid is applied to the objects, not the pointers, to compare run-time classes. The same
    // kind keeps the existing pair; otherwise both are replaced by separate instances, so a
    // preview can change one without the other.
    if (!current || typeid(*current) != typeid(neededKind)) {
        m_dragManipulator = EditTransformManipulatorFor(color, *reference->GetMatrix());
        m_manipulator = std::move(needed);
    }
    m_contour = contour;
    m_manipulator->m_matrix = *reference->GetMatrix();
    m_dragManipulator->m_matrix = *reference->GetMatrix();
}

// --- Pointer -----------------------------------------------------------------------------------------------------

void DT_EditTransformTool::OnLButtonDown(PL_Keyboard::Flags, UT_Point const& point, float)
{
    // Done before picking, so that the handles of a zone that is gone cannot be picked.
    if (m_contour && !ContourIsLive())
        DropEdit();
    GR_ManipulableObj* picked = GetFrontMostObject(point);
    bool drop = true;
    if (const auto* handle = dynamic_cast<const GR_AnchorData<DT_TransformManipulator::Pickable>*>(picked)) {
        m_pickable = handle->GetData();
        SetAnchor(point);
        m_dragging = 1;
        drop = false;
    } else if (DT_DrawingSelection::IsSelectable(picked)) {
        ResetTool();
        if (const auto* zone = dynamic_cast<const GR_SolidContourData*>(picked)) {
            SelectContour(zone->GetContour());
            drop = m_contour == nullptr;
        }
    }
    m_picking->FlushPicking();
    if (drop)
        DropEdit();
    // Opened on each press, whether or not a drag begins; OnLButtonUp likewise closes it without
    // looking at m_dragging.
    if (CCanvas* canvas = GetCurrentToolContext().GetCanvas())
        canvas->BeginOverlay();
}

// Needs m_manipulator, which both callers check. Without graphics ops it returns the committed
// matrix, and the commit then finds nothing to change.
GR_Matrix2x3 DT_EditTransformTool::DragMatrix(UT_Point const& point) const
{
    CGraphicOps* ops = GetCurrentGrOps();
    if (!ops)
        return m_manipulator->m_matrix;
    GR_Point2d from;
    GR_Point2d to;
    // The move is applied to the committed frame. With the anchor at x = 10 and moves to 14 and
    // then 17, the second call covers 10 to 17, not 14 to 17, so nothing accumulates.
    ops->DeviceToModel(GetAnchor(), from);
    ops->DeviceToModel(point, to);
    return m_manipulator->MoveManipulator(m_pickable, from, to);
}

void DT_EditTransformTool::OnMouseMove(PL_Keyboard::Flags, UT_Point const* points, float const*, unsigned count)
{
    // The count test comes first because points[count - 1] would be out of range for zero. Only
    // the newest point of a batch is needed, as the matrix is measured from the anchor.
    if (count == 0 || !m_manipulator || !m_dragManipulator || m_dragging != 1 || !TestDelta(points[count - 1]))
        return;
    m_dragManipulator->m_matrix = DragMatrix(points[count - 1]);
    CGraphicOps* ops = GetCurrentGrOps();
    if (CCanvas* canvas = GetCurrentToolContext().GetCanvas(); canvas && ops) {
        CCanvasObjAdapter<DT_TransformManipulator> preview(m_dragManipulator.get());
        canvas->DrawOverlay(*ops, *ops, preview, false);
    }
}

void DT_EditTransformTool::OnLButtonUp(PL_Keyboard::Flags, UT_Point const& point)
{
    CCanvas* canvas = GetCurrentToolContext().GetCanvas();
    if (canvas)
        canvas->EndOverlay();
    // The matrix is worked out again from the release point, which may differ from the last move's
    // point.
    if (m_manipulator && m_dragManipulator && m_dragging == 1 && TestDelta(point)) {
        m_dragManipulator->m_matrix = DragMatrix(point);
        ModifySelectionPermenantly();
        // The commit can drop the edit and free both manipulators, hence the second test; they go
        // together, so testing one is enough.
        if (m_manipulator)
            m_manipulator->m_matrix = m_dragManipulator->m_matrix;
    }
    m_dragging = 0;
    if (canvas)
        canvas->Invalidate();
}

bool DT_EditTransformTool::OnKeyDown(PL_Keyboard::Key key, bool)
{
    if (!key.escapeKey())
        return false;
    // With m_dragging cleared, the release that follows an Escape in mid-drag closes the overlay
    // but commits nothing.
    ResetTool();
    DT_GestureFeedback::InvalidateCanvas(*this);
    return true;
}

// --- Commit ------------------------------------------------------------------------------------------------------

void DT_EditTransformTool::ModifySelectionPermenantly()
{
    // Equal matrices stop here, so a drag that ends where it began adds no undo entry.
    if (!m_manipulator || !m_dragManipulator || !m_contour || m_manipulator->m_matrix == m_dragManipulator->m_matrix)
        return;
    // Must precede GetInsideColor, the first read through m_contour.
    if (!ContourIsLive()) {
        DropEdit();
        return;
    }
    const UT_SharedPtr<GR_Color> reference = m_contour->GetInsideColor();
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&GetCurrentToolContext());
    if (!reference.Get() || !vector)
        return;
    // This local reference lives to the end of the method, so its address can still identify the
    // zone in the search after the commit.
    const UT_SharedPtr<GR_Color> moved(new GR_Color(reference->GetColorID(), m_dragManipulator->m_matrix));
    GR_DrawingAccess& access = vector->GetCurrentDrawingAccess();
    {
        DT_DrawingToolManager::UndoRedo::Scope bracket(&GetCurrentToolContext().GetToolManager().GetUndoRedo(access),
                                                       UT_LoadString("IDS_DT_EDIT_TRANSFORM_TOOL", "DT_Strings"));
        access.BeginOperations(GR_DrawingAccess::FillType(1));
        access.SetContourAndChildrenColor(m_contour, moved);
        access.EndOperations(true);
    }
    // The edit may have rebuilt the zones: go on with the one that now carries the new frame.
    m_contour = FindContourWithColor(moved.Get());
    if (!m_contour)
        DropEdit();
}

// --- Feedback ----------------------------------------------------------------------------------------------------

void DT_EditTransformTool::Draw(CGraphicOps& ops)
{
    // Checked on each repaint, so the handles disappear once their zone is gone. Only the
    // committed frame is drawn here; the preview goes through the overlay.
    if (m_contour && !ContourIsLive())
        DropEdit();
    if (m_manipulator)
        m_manipulator->Draw(ops);
}

RM_CursorManager::Cursor DT_EditTransformTool::GetCursor(UT_Point const& point)
{
    CGraphicOps* ops = GetCurrentGrOps();
    DT_TransformManipulator::Id handle = 0;
    if (m_dragging)
        handle = m_pickable.m_id;
    else if (m_manipulator && ops)
        handle = m_manipulator->IsOverManipulator(point, *ops);
    switch (handle) {
    case 1:
        return RM_CursorManager::Drag;
    case 2:
        return RM_CursorManager::RotateCorner;
    case 3:
    case 4:
    case 5:
        // The angle comes from the drag manipulator, so the cursor turns with the previewed frame.
        return RM_CursorManager::GetClosestDirectionnalCursor(
            m_dragManipulator && ops ? m_dragManipulator->GetAngleInDegreeForManipulator(handle, *ops) : 0.0);
    case 6:
    case 7:
        return RM_CursorManager::PerspectiveAction;
    default:
        return RM_CursorManager::Select;
    }
}
