/*
 * Turns a press, drag and release into a cut of the current drawing, then into a move of the piece
 * that came out. The recorder's outline becomes m_recordedPath, CutCurrentDrawing applies it to a
 * private copy, and the piece is remembered as node positions in that copy. While the piece is
 * dragged only m_offset changes; on release the offset is written into the copy's strokes and the
 * copy's content replaces the drawing's. m_cutLayers has meaning only together with the tree of
 * m_cutDrawing, so the two have to change together.
 */
#include "app/drawtools/DT_CutterTool.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_GestureFeedback.h"
#include "app/drawtools/DT_LassoRecorder.h"
#include "app/drawtools/DT_Picking.h"
#include "app/drawtools/DT_RectRecorder.h"
#include "app/drawtools/DT_ToolContext.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_GraphicOpsWashColorTransform.h"
#include "graphics/context/GR_RendererAdaptor.h"
#include "graphics/drawing/GR_ChangeListener.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_LayerListener.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorDrawingRecord.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/renderer/GR_LayerRenderer.h"
#include "graphics/vector/GR_Box2d.h"
#include "render/editor/CCanvas.h"

#include <cstdint>

namespace {

// How far the piece is washed out while it is shown apart from the drawing.
constexpr float kCutterWashAmount = 0.65f;
// Layers this far (model units) outside the outline's box are left uncut.
constexpr double kCutterBoxMargin = 1.0;

// Keeps a listener on an access for one scope, however the scope ends.
class CutterListening
{
public:
    // Both arguments are kept by reference, so the listener has to be declared before this object:
    // it is then destroyed after the destructor here has unregistered it.
    CutterListening(GR_DrawingAccess& access, GR_DrawingAccess::GR_Listener& listener)
        : m_access(access), m_listener(listener)
    {
        m_access.AddListener(&m_listener);
    }
    ~CutterListening() { m_access.RemoveListener(&m_listener); }
    CutterListening(CutterListening const&) = delete;
    CutterListening& operator=(CutterListening const&) = delete;

private:
    GR_DrawingAccess& m_access;
    GR_DrawingAccess::GR_Listener& m_listener;
};

// Puts back the model matrix and colour transform a drawing pass found.
class CutterOpsState
{
public:
    // The matrix is kept by value, the transform only as a pointer, so the transform found here
    // has to outlive the scope.
    explicit CutterOpsState(CGraphicOps& ops)
        : m_ops(ops), m_model(ops.GetModelMatrix()), m_transform(ops.GetColorTransform())
    {
    }
    ~CutterOpsState()
    {
        m_ops.SetModelMatrix(m_model);
        m_ops.SetColorTransform(m_transform);
    }
    CutterOpsState(CutterOpsState const&) = delete;
    CutterOpsState& operator=(CutterOpsState const&) = delete;

    // The matrix as it was found. Offsets are put on this one and not on the matrix currently set,
    // so they never add up over several layers.
    VS_Matrix const& Model() const { return m_model; }
    GR_GraphicOpsColorTransform* Transform() const { return m_transform; }

private:
    CGraphicOps& m_ops;
    VS_Matrix m_model;
    GR_GraphicOpsColorTransform* m_transform;
};

} // namespace

DT_CutterTool::DT_CutterTool(DT_ToolContext& context) : CDrawTool(context) {}

// The header only forward-declares the recorder and the drawing, and a unique_ptr needs the
// complete type to delete its object, so the destructor has to be defined here.
DT_CutterTool::~DT_CutterTool()
{
    m_recorder.reset();
    m_cutDrawing.reset();
}

// --- Gesture and drag ------------------------------------------------------------------------------------------------

GR_Point2d DT_CutterTool::ToModel(UT_Point const& point) const
{
    // Without graphic ops this default-constructed point is the answer; callers get no sign that
    // nothing was converted.
    GR_Point2d model;
    if (CGraphicOps const* ops = GetCurrentGrOps())
        ops->DeviceToModel(point, model);
    return model;
}

// Renders the piece into the picking canvas and asks whether anything lies under the point. When
// picking cannot begin, that counts as a miss, and the press starts a new outline.
bool DT_CutterTool::HitsPiece(UT_Point const& point)
{
    DT_ToolContext& context = GetCurrentToolContext();
    DT_Picking picking;
    if (!picking.Begin(context.GetPickingCanvas(), context.GetGrOps()))
        return false;
    // The picking pass draws only the piece, where it is now.
    DrawCurrentDrawing(picking.GetGrOps());
    picking.End();
    // The result is reduced to a bool here, before Terminate ends the pass the picked object came
    // from.
    const bool hit = picking.PickAt(point) != nullptr;
    picking.Terminate();
    return hit;
}

void DT_CutterTool::OnLButtonDown(PL_Keyboard::Flags, UT_Point const& point, float)
{
    // No recorder means a drag: OnMouseMove and EndGesture tell recording and dragging apart by
    // this pointer, so one left from an earlier gesture must not survive a press on the piece.
    m_recorder.reset();
    SetAnchor(point);
    // The state is tested first, so the picking pass is run only when there is a piece to hit.
    const bool onPiece = (m_state == Cut || m_state == Moved) && HitsPiece(point);
    if (onPiece) {
        // A piece in Moved keeps that state while it is pressed and dragged again, because
        // StoreSelection reads it to decide what the undo snapshot must hold.
        if (m_state == Cut)
            m_state = Picked;
    } else {
        // The piece already cut stays until the new gesture ends.
        m_lassoRecorder = PL_Keyboard::Flags(true).IsLassoKeyPressed();
        if (m_lassoRecorder)
            m_recorder = std::make_unique<DT_LassoRecorder>();
        else
            m_recorder = std::make_unique<DT_RectRecorder>();
        m_recorder->OnLButtonDown(point);
        // Idle keeps OnMouseMove out of its drag branch, so the points reach the recorder.
        // m_cutLayers is still filled, so the old piece goes on being drawn and reported as a
        // selection.
        m_state = Idle;
    }
    // OnLButtonUp ends this overlay, for a drag as well as for a recording.
    if (CCanvas* canvas = GetCurrentToolContext().GetCanvas())
        canvas->BeginOverlay();
}

void DT_CutterTool::OnMouseMove(PL_Keyboard::Flags, UT_Point const* points, float const*, unsigned count)
{
    if (count == 0)
        return;
    // A drag needs only the newest point of the batch; the recorder further down gets all of them,
    // since each one shapes a lasso.
    const UT_Point& last = points[count - 1];
    if (m_state == Picked || m_state == Dragging || m_state == Moved) {
        if (TestDelta(last)) {
            // Measured from the anchor each time and not added up: with the anchor at model (10,
            // 10), a pointer at (14, 13) gives (4, 3), and a next one at (15, 13) gives (5, 3).
            m_offset = ToModel(last) - ToModel(GetAnchor());
            CCanvas* canvas = GetCurrentToolContext().GetCanvas();
            if (CGraphicOps* ops = GetCurrentGrOps(); canvas && ops)
                canvas->Draw(*ops);
            if (m_state == Picked)
                m_state = Dragging;
            return;
        }
    }
    // Also reached in a drag whose point TestDelta refused; there is no recorder then, so the
    // piece stays where it is.
    if (!m_recorder)
        return;
    m_recorder->OnMouseMove(points, count);
    DT_GestureFeedback::DrawOnTemporaryOverlay(*this, *m_recorder);
}

void DT_CutterTool::OnLButtonUp(PL_Keyboard::Flags, UT_Point const& point)
{
    CCanvas* canvas = GetCurrentToolContext().GetCanvas();
    if (!canvas)
        return;
    // Ended before the cut or commit, so that an exception from EndGesture does not leave the
    // overlay open.
    canvas->EndOverlay();
    try {
        EndGesture(point);
    } catch (...) {
        // A failure half way could leave the copy, positions and paths out of step, so all are
        // dropped before the exception goes on to the caller.
        ResetTool();
        canvas->Invalidate();
        throw;
    }
    // An outline that caught nothing still leaves a copy and a recorded path behind; the reset
    // drops them, and the view draws the drawing itself again.
    if (m_cutLayers.empty())
        ResetTool();
    canvas->Invalidate();
}

// Ends either kind of gesture: with a recorder the outline is taken and cut, without one the drag
// is committed.
void DT_CutterTool::EndGesture(UT_Point const& point)
{
    if (m_recorder) {
        m_recorder->OnLButtonUp(point);
        // Cleared before it is filled, so that without graphic ops the path stays empty and
        // nothing is cut, instead of the previous outline being used again.
        m_recordedPath.Clear();
        if (CGraphicOps const* ops = GetCurrentGrOps())
            m_recorder->GetPath(*ops, m_recordedPath);
        m_recorder.reset();
        if (m_recordedPath.GetNumPoints() > 0) {
            CutCurrentDrawing(m_cutDrawing, m_cutLayers);
            if (!m_cutLayers.empty())
                m_state = Cut;
        }
        return;
    }
    // Picked is not among these states, so a press and release without a drag commits nothing.
    if (m_state != Dragging && m_state != Moved)
        return;
    DT_DrawingToolManager& manager = GetCurrentToolContext().GetToolManager();
    if (!manager.IsSelectionEmpty())
        manager.FlushSelection();
    // Taken again from the release point, which need not be the point of the last mouse move.
    m_offset = ToModel(point) - ToModel(GetAnchor());
    ModifyDrawingPermenantly();
    // Set only after the commit. The snapshot taken inside it for a first move thus still sees
    // Dragging and stores just the outline, while the one for a second move sees Moved and stores
    // positions too.
    m_state = Moved;
}

// Returns to having no piece. The empty m_recordedPath matters beyond this method: CopyOfPiece
// takes a piece without an outline to be a pasted one.
void DT_CutterTool::ResetTool()
{
    m_recorder.reset();
    m_state = Idle;
    m_cutDrawing.reset();
    m_cutLayers.clear();
    m_cuttingPaths.clear();
    m_offset = GR_Vector2d();
    m_recordedPath.Clear();
}

RM_CursorManager::Cursor DT_CutterTool::GetCursor(UT_Point const&)
{
    // While recording, the cursor follows the recorder chosen at the press, even if the key has
    // changed since; otherwise it shows what a press would start now.
    const bool lasso = m_recorder ? m_lassoRecorder : PL_Keyboard::Flags(true).IsLassoKeyPressed();
    return lasso ? RM_CursorManager::SelectLasso : RM_CursorManager::Perspective;
}

bool DT_CutterTool::IsSupportingFeature(Feature feature) const
{
    constexpr uint32_t kSupported = DeleteFeature | ClipboardFeature | SelectionFeature;
    // True only when every bit asked for is in the mask: Delete with Clipboard leaves no bit over,
    // while one further bit makes the answer false.
    return (static_cast<uint32_t>(feature) & ~kSupported) == 0;
}

bool DT_CutterTool::SelectionExist() const
{
    // Asks for the layers and not the state, because the state is Idle while a new outline is
    // recorded over an existing piece.
    return !m_cutLayers.empty();
}

void DT_CutterTool::SetEmptySelection()
{
    ResetTool();
    DT_GestureFeedback::InvalidateCanvas(*this);
}

// --- Cutting the current drawing -------------------------------------------------------------------------------------

void DT_CutterTool::CutCurrentDrawing(std::unique_ptr<GR_VectorDrawingObj>& copy, Positions& positions)
{
    copy.reset();
    auto const* current = dynamic_cast<GR_VectorDrawingObj const*>(GetCurrentToolContext().GetDrawingObj());
    if (!current)
        return;
    copy = GR_VectorDrawingRecord::CopyWithoutPalettes(*current);
    if (!copy)
        return;
    // A separate access bound to the copy, so that nothing the cut does reaches the drawing being
    // shown.
    GR_DrawingAccess access(GetCurrentGrOps());
    access.SetCurrentDrawing(copy.get());
    GR_DrawingAccess::GR_ChangeListener listener;
    {
        // The listener has to be on the access before the first layer is created, as the new
        // layers are known only from the events it receives.
        CutterListening const listening(access, listener);
        CutDrawingWithRecordedPath(access);
    }
    // The layers the cut made that are still there hold what lies inside the outline.
    positions.clear();
    // Positions and not pointers are kept, so that the same layers can be found again in another
    // copy of the drawing, as RestoreSelection does.
    listener.GetAllNewLayerPosition(positions);
}

// Works in three steps: the outline goes into the layers, what lies inside moves to new layers,
// and the helper layer is erased. m_cuttingPaths stays empty unless a cutting layer came out of
// the first step.
void DT_CutterTool::CutDrawingWithRecordedPath(GR_DrawingAccess& access)
{
    m_cuttingPaths.clear();
    // An outline of one point encloses nothing.
    if (m_recordedPath.GetNumPoints() < 2)
        return;
    GR_StrokeData data;
    data.m_path = m_recordedPath;
    data.m_lineStyle = GR_LineStyle(GR_LineStyle::CuttingLine, CM_ColorId_t(0), 1.0f);
    GR_Layer* cutting = CutLayersWithStroke(access, data);
    if (!cutting)
        return;
    SplitDrawingIn2WithCuttingLayer(access, *cutting);
    // Read after the commit, when the outline may have been divided into several strokes, and
    // before the erase, which takes the strokes away.
    for (GR_VectorStroke const* stroke : cutting->GetStrokes())
        m_cuttingPaths.push_back(stroke->GetPath());
    // The cutting layer is itself new to the listener; unless it goes before the positions are
    // read, it would count as part of the piece.
    access.Erase(cutting);
}

GR_Layer* DT_CutterTool::CutLayersWithStroke(GR_DrawingAccess& access, GR_StrokeData const& data)
{
    GR_VectorDrawingObj* drawing = access.GetCurrentDrawing();
    if (!drawing)
        return nullptr;
    GR_DrawingAccess::EditGuard edit(access, GR_DrawingAccess::TopologicalResolution);
    GR_Layer* cutting = access.CreateLayerAbove(GR_Layer::GeneralLayer, nullptr);
    if (!cutting) {
        edit.Commit();
        return nullptr;
    }
    GR_VectorStroke* outline = access.Insert(data, cutting);
    // Watches the cutting layer through the commit below. If the clean-up erases it, the pointer
    // must not be used again, and this event is the only sign of that.
    GR_DrawingAccess::GR_LayerListener watch(cutting);
    CutterListening const listening(access, watch);
    GR_Box2d box;
    for (unsigned i = 0; i < data.m_path.GetNumPoints(); ++i)
        box.AddClosed(data.m_path.GetPoint(i));
    // An outline from (10, 10) to (50, 40) gives a box from (9, 9) to (51, 41), so a layer that
    // begins at x = 52 is left alone.
    if (!box.IsEmpty())
        box.Inflate(kCutterBoxMargin);
    for (GR_LayerNode* node = drawing->GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        GR_Layer* layer = node->GetLayer();
        // The walk also meets nodes without a layer, and the cutting layer, which already holds
        // the outline.
        if (!layer || layer == cutting)
            continue;
        layer->UpdateTopology();
        if (layer->GetBox().IsIntersecting(box))
            access.Copy(outline, layer);
    }
    // A colour on one side marks the inside of the outline for the split; the copies stay cutting lines.
    access.SetColor(outline, UT_SharedPtr<GR_Color>(new GR_Color(CM_ColorId_t(-1))), GR_VectorStroke::Side0);
    // Colour and style are changed only after the loop, since copies taken later would carry them
    // into the drawing's layers.
    access.SetLineStyle(outline, GR_LineStyle(GR_LineStyle::BoundaryLine, CM_ColorId_t(0), 1.0f));
    edit.Commit(true);
    const bool removed = watch.GetLastEvent().m_type == GR_DrawingAccess::GR_Listener::Event::NodeErased;
    return removed ? nullptr : cutting;
}

void DT_CutterTool::SplitDrawingIn2WithCuttingLayer(GR_DrawingAccess& access, GR_Layer const& cuttingLayer)
{
    GR_VectorDrawingObj* drawing = access.GetCurrentDrawing();
    if (!drawing)
        return;
    // Expects CutLayersWithStroke to have run: strokes are already divided where the outline
    // crosses them, so each one belongs wholly to one side.
    cuttingLayer.UpdateTopology();
    const GR_Box2d cuttingBox = cuttingLayer.GetBox();
    // Collected before anything is created, because the loop below adds layers to the same node
    // list and a single walk would come across its own new layers.
    std::vector<GR_Layer*> crossed;
    for (GR_LayerNode* node = drawing->GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        GR_Layer* layer = node->GetLayer();
        if (!layer || layer == &cuttingLayer)
            continue;
        layer->UpdateTopology();
        if (layer->GetBox().IsIntersecting(cuttingBox))
            crossed.push_back(layer);
    }
    const UT_SharedPtr<GR_Color> none;
    GR_DrawingAccess::EditGuard edit(access, GR_DrawingAccess::TopologicalResolution);
    for (GR_Layer* layer : crossed) {
        GR_Layer* inside = access.CreateLayerAbove(layer->GetLayerType(), layer->GetLayerNode());
        // A snapshot, since strokes are moved out of the layer while the loop runs.
        for (GR_VectorStroke* stroke : layer->GetStrokeSnapshot()) {
            if (GR_VectorStroke const* outline = cuttingLayer.FindStroke(stroke)) {
                // A stroke on the outline goes to both parts, each copy keeping only the colour facing its part.
                GR_VectorStroke* copy = access.Copy(stroke, inside);
                // With the outline coloured on Side0 only, the original loses its Side0 colour and
                // the copy its Side1 colour. The copy inside keeps the fill facing inwards and the
                // original keeps the one facing out.
                for (auto side : {GR_VectorStroke::Side0, GR_VectorStroke::Side1})
                    access.SetColor(outline->GetColor(side) ? stroke : copy, none, side);
                continue;
            }
            // The middle of the stroke stands for all of it, as no stroke crosses the outline any
            // more. A contour without an inside colour is not the inside of the outline.
            GR_Contour const* contour = cuttingLayer.FindContainingContour(stroke->GetPath().Evaluate(0.5));
            if (contour && contour->GetInsideColor())
                access.Move(stroke, inside);
        }
    }
    edit.Commit(true);
}

std::vector<GR_LayerNode*> DT_CutterTool::PieceLayerNodes(GR_VectorDrawingObj& drawing) const
{
    std::vector<GR_LayerNode*> nodes;
    for (GR_LayerNode* node = drawing.GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        if (!node->GetLayer())
            continue;
        // The node itself, or one of the groups holding it, is a position of the piece.
        const UT_NodePosition position(node);
        UT_NodePosition prefix;
        for (std::uint32_t index : position.GetIndexes()) {
            // For a node at 2/0/1 the prefixes are 2, then 2/0, then 2/0/1. If 2 is a position of
            // the piece the first one matches, and the break keeps the node from being added
            // twice.
            prefix.Append(index);
            if (m_cutLayers.count(prefix)) {
                nodes.push_back(node);
                break;
            }
        }
    }
    return nodes;
}

// --- Drawing the piece -----------------------------------------------------------------------------------------------

bool DT_CutterTool::DrawCurrentDrawing(CGraphicOps& ops)
{
    return DrawCurrentDrawing(ops, m_offset);
}

// Also serves as the picking pass for HitsPiece, where the piece alone is drawn and colours are
// left as they are.
bool DT_CutterTool::DrawCurrentDrawing(CGraphicOps& ops, GR_Vector2d const& offset)
{
    if (!m_cutDrawing || !m_cutDrawing->GetRootnode() || m_cutLayers.empty())
        return false;
    GR_RendererAdaptor* renderer = ops.GetRenderer();
    // Nothing can be drawn, but the answer is still true, so the view does not draw the uncut
    // drawing in the piece's place.
    if (!renderer)
        return true;
    const bool picking = ops.GetPickingMode() == CGraphicOps::DrawingPicking;
    CutterOpsState const saved(ops);
    const VS_Matrix moved =
        VS_Matrix::CreateTranslate(VS_Vector(static_cast<float>(offset.x), static_cast<float>(offset.y), 0.0f)) *
        saved.Model();
    GR_GraphicOpsWashColorTransform wash(kCutterWashAmount);
    // Draws from the first node up to, but not including, the second; a null end means up to the
    // top.
    auto drawUpTo = [&](GR_LayerNode* from, GR_LayerNode const* to) {
        for (GR_LayerNode* node = from; node && node != to; node = node->GetNextLayerNode()) {
            if (node->GetLayer())
                renderer->DrawVector(ops, node->GetLayer());
        }
    };
    // With layers A, B, P, C, Q, D and the piece made of P and Q, this draws A and B, P washed, C,
    // Q washed, and D after the loop. It relies on PieceLayerNodes answering in the order of this
    // same walk.
    GR_LayerNode* cursor = m_cutDrawing->GetBottomLayerNode();
    for (GR_LayerNode* node : PieceLayerNodes(*m_cutDrawing)) {
        if (!picking) {
            // The rest of the drawing in place and as it looks, below and between the piece's layers.
            ops.SetModelMatrix(saved.Model());
            ops.SetColorTransform(saved.Transform());
            drawUpTo(cursor, node);
            ops.SetColorTransform(&wash);
            cursor = node->GetNextLayerNode();
        }
        ops.SetModelMatrix(moved);
        renderer->DrawVector(ops, node->GetLayer());
    }
    // Leaving here keeps the other layers and the text out of the picking pass, so only the piece
    // can be hit.
    if (picking)
        return true;
    ops.SetColorTransform(saved.Transform());
    ops.SetModelMatrix(saved.Model());
    drawUpTo(cursor, nullptr);
    // Text is not cut: it is drawn in place, above all vector layers.
    for (GR_TextNode const* node = m_cutDrawing->GetBottomTextNode(); node; node = node->GetNextTextNode()) {
        if (node->GetTextLayer())
            renderer->DrawText(ops, node->GetTextLayer());
    }
    return true;
}

void DT_CutterTool::Draw(CGraphicOps& ops)
{
    // A pasted piece has no cutting paths, so no outline is drawn for it.
    if (m_cuttingPaths.empty())
        return;
    CutterOpsState const saved(ops);
    ops.SetModelMatrix(
        VS_Matrix::CreateTranslate(VS_Vector(static_cast<float>(m_offset.x), static_cast<float>(m_offset.y), 0.0f)) *
        saved.Model());
    GR_LayerRenderer renderer;
    for (GR_BezierPath2d const& path : m_cuttingPaths)
        renderer.DrawBezierPath(ops, path, GR_LayerRenderer::s_defaultStrokeColor, false, 0.0f, 1.0f);
}

// --- Committing ------------------------------------------------------------------------------------------------------

GR_Matrix2x3 DT_CutterTool::GetCurrentTransformMatrix() const
{
    return GR_Matrix2x3::CreateTranslate(m_offset);
}

// The recorded path moves along with the cutting paths because later cuts, for the clipboard or
// after undo, are made along it. Has to run while m_offset still holds the move.
void DT_CutterTool::TransformCuttingPaths()
{
    const GR_Matrix2x3 move = GetCurrentTransformMatrix();
    m_recordedPath *= move;
    for (GR_BezierPath2d& path : m_cuttingPaths)
        path *= move;
}

// Opens no undo scope itself: both callers hold one, which makes the clear and the paste a single
// entry.
void DT_CutterTool::ReplaceDrawingWithCopy()
{
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&GetCurrentToolContext());
    if (!vector || !m_cutDrawing)
        return;
    GR_DrawingAccess& current = vector->GetCurrentDrawingAccess();
    if (!current.GetCurrentDrawing())
        return;
    current.Clear();
    // RestoreSelection looks up stored positions in a fresh copy of the drawing, so the content
    // has to keep the places it has in m_cutDrawing.
    current.Paste(m_cutDrawing.get());
}

void DT_CutterTool::ModifyDrawingPermenantly()
{
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&GetCurrentToolContext());
    if (!m_cutDrawing || !vector)
        return;
    GR_DrawingAccess& current = vector->GetCurrentDrawingAccess();
    // Opening the bracket takes the snapshot that undo brings back: the piece before this move.
    DT_DrawingToolManager::UndoRedo::Scope const bracket(&GetCurrentToolContext().GetToolManager().GetUndoRedo(current),
                                                         UT_LoadString("IDS_DT_CUTTER_TOOL", "DT_Strings"));
    const GR_Matrix2x3 move = GetCurrentTransformMatrix();
    // Two accesses are in use: this one edits the private copy, while current stays on the drawing
    // and is touched only at the end.
    GR_DrawingAccess access(GetCurrentGrOps());
    access.SetCurrentDrawing(m_cutDrawing.get());
    {
        GR_DrawingAccess::EditGuard edit(access, GR_DrawingAccess::TopologicalResolution);
        // Maps each original colour to its moved version, so that contours sharing a gradient go
        // on sharing one colour.
        DT_SelectToolClipboard::MovedColorMap movedColors;
        for (GR_LayerNode* node : PieceLayerNodes(*m_cutDrawing)) {
            GR_Layer* layer = node->GetLayer();
            layer->UpdateTopology();
            // Placed gradients and textures go with the piece; a fill not placed yet follows its contour anyway.
            for (GR_Contour const* contour : layer->GetContours()) {
                const UT_SharedPtr<GR_Color> color = contour->GetInsideColor();
                if (contour->IsOutlineContour() || !color || !color->IsMatrixInitialized())
                    continue;
                auto found = movedColors.find(color);
                if (found == movedColors.end())
                    found = movedColors.emplace(color, GR_Color::CopyMovedVersion(color.Get(), move)).first;
                access.SetContourAndChildrenColor(contour, found->second);
            }
            // Comes after the fills: the contours are made of the strokes erased here, and the
            // data copied from each stroke then already carries the moved colour.
            for (GR_VectorStroke* stroke : layer->GetStrokeSnapshot()) {
                // Copied before the erase, after which the stroke can no longer be read.
                GR_StrokeData data(*stroke);
                data.m_path *= move;
                access.Erase(stroke);
                access.Insert(data, layer);
            }
            if (GetCurrentToolContext().GetCanvas())
                VS_CanvasObjManager::Instance()->RemoveCanvasObj(layer->GetCanvasObjId());
        }
        edit.Commit(true);
    }
    access.SetCurrentDrawing(nullptr);
    TransformCuttingPaths();
    // The strokes now contain the move. An offset of (4, 3) left standing would show the piece at
    // (8, 6) from where it started.
    m_offset = GR_Vector2d();
    ReplaceDrawingWithCopy();
}

// --- Select All and Delete -------------------------------------------------------------------------------------------

bool DT_CutterTool::SelectAll()
{
    auto const* drawing = dynamic_cast<GR_VectorDrawingObj const*>(GetCurrentToolContext().GetDrawingObj());
    if (!drawing)
        return false;
    GR_Box2d box = drawing->GetBox();
    // An outline along the outermost strokes would cut along them, leaving each side's colour to chance; a little
    // outside them it takes everything whole.
    if (!box.IsEmpty())
        box.Inflate(kCutterBoxMargin);
    // Empties m_recordedPath, to which the corners are then appended. An empty drawing gets no
    // further than this and still answers true.
    ResetTool();
    if (!box.IsEmpty()) {
        const GR_Point2d low = box.GetMin();
        const GR_Point2d high = box.GetMax();
        // The low corner is repeated to close the outline: a drawing box from (0, 0) to (10, 5)
        // gives (-1, -1), (-1, 6), (11, 6), (11, -1), (-1, -1).
        for (GR_Point2d const& corner : {low, GR_Point2d(low.x, high.y), high, GR_Point2d(high.x, low.y), low})
            m_recordedPath.Append(corner, true);
        CutCurrentDrawing(m_cutDrawing, m_cutLayers);
        if (!m_cutLayers.empty())
            m_state = Cut;
    }
    DT_GestureFeedback::InvalidateCanvas(*this);
    return true;
}

void DT_CutterTool::DeleteSelection(UT_String const&)
{
    if (m_cutLayers.empty() || !m_cutDrawing)
        return;
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&GetCurrentToolContext());
    if (!vector)
        return;
    {
        GR_DrawingAccess access(GetCurrentGrOps());
        access.SetCurrentDrawing(m_cutDrawing.get());
        // Gathered before the first erase, as m_cutLayers no longer fits the tree once layers
        // begin to go.
        const std::vector<GR_LayerNode*> piece = PieceLayerNodes(*m_cutDrawing);
        for (auto node = piece.rbegin(); node != piece.rend(); ++node)
            access.Erase((*node)->GetLayer());
    }
    {
        // Opened while the outline and positions still describe the piece, so that undo can bring
        // it back; this is why ResetTool comes last.
        DT_DrawingToolManager::UndoRedo::Scope const bracket(
            &GetCurrentToolContext().GetToolManager().GetUndoRedo(vector->GetCurrentDrawingAccess()),
            UT_LoadString("IDS_DT_CUTTER_TOOL", "DT_Strings"));
        ReplaceDrawingWithCopy();
    }
    ResetTool();
    DT_GestureFeedback::InvalidateCanvas(*this);
}
