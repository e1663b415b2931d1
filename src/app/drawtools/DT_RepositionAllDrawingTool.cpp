#include "app/drawtools/DT_RepositionAllDrawingTool.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_SwapTextLayerCommand.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "foundation/commands/UT_UndoMarkGuard.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_StrokeTable.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Matrix2x3.h"
#include "render/editor/CCanvas.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

UT_String RepositionAllLabel()
{
    return UT_LoadString("IDS_DT_REPOSITION_TOOL", "DT_Strings");
}

constexpr VS_RGBA kOutlineColor{255, 128, 0, 255};

// The key of the drawing's outline drawn through the context: the drawing and its content. Text boxes move with
// their layers' transforms, which leave the drawing's content as it was: a drawing with text is not keyed (0).
std::uint64_t OutlineKey(CGraphicOps& ops, const GR_VectorDrawingObj& drawing)
{
    if (drawing.GetBottomTextNode())
        return 0;
    DT_RecordedOutline::Key content(ops, kOutlineColor);
    content.Mix(reinterpret_cast<std::uintptr_t>(&drawing));
    content.Mix(drawing.GetModificationStamp().GetValue());
    return content.Value();
}

// The moved copies of a layer's colours, one for each colour, so that strokes that shared a colour share its copy.
// A layer of many shapes may give each its own colour: the copies are found by address in one block rather than in a
// tree of a node per colour, and a layer of one colour needs no table at all.
class MovedColors
{
public:
    explicit MovedColors(const GR_Matrix2x3& transform) : m_transform(transform) {}

    const UT_SharedPtr<GR_Color>& Of(const GR_Color* source)
    {
        // Most strokes of a layer share one or two colours: the last one found is asked first.
        if (source == m_lastSource)
            return m_lastMoved;
        if (m_lastSource && m_table.Size() == 0)
            *m_table.TryEmplace(m_lastSource).first = m_lastMoved;
        if (!m_lastSource) {
            m_lastMoved = GR_Color::CopyMovedVersion(source, m_transform);
        } else {
            const auto [found, added] = m_table.TryEmplace(source);
            if (added)
                *found = GR_Color::CopyMovedVersion(source, m_transform);
            m_lastMoved = *found;
        }
        m_lastSource = source;
        return m_lastMoved;
    }

private:
    const GR_Matrix2x3& m_transform;
    GR_StrokeTable<UT_SharedPtr<GR_Color>> m_table;
    const GR_Color* m_lastSource = nullptr;
    UT_SharedPtr<GR_Color> m_lastMoved;
};

// The attributes of the moved copies of a layer's strokes (their paths are the editing interface's to move);
// strokes that shared a colour share its moved copy, so gradients and textures follow the drawing.
std::vector<GR_StrokeData> RepositionAllMovedStrokes(const GR_Layer& layer, const GR_Matrix2x3& transform)
{
    std::vector<GR_StrokeData> moved;
    moved.reserve(static_cast<std::size_t>(layer.GetStrokeCount()));
    MovedColors colors(transform);
    for (const GR_VectorStroke* stroke : layer.GetStrokes()) {
        GR_StrokeData& copy = moved.emplace_back(*stroke, GR_BezierPath2d());
        for (UT_SharedPtr<GR_Color>& side : copy.m_color) {
            if (side.Get())
                side = colors.Of(side.Get());
        }
    }
    return moved;
}

// A new layer just above the source holding its moved copies, in a bracket of its own; null when none was made. A
// nudge moves a whole layer by a grid step: each copy takes its source's stored path moved, and the copies of a layer
// known to be planar cross none of each other, as the source's strokes did, and go in without a search for crossings
// among them (any other move is searched in full).
GR_Layer* RepositionAllMovedLayer(GR_DrawingAccess& access, const std::vector<GR_StrokeData>& moved,
                                  const GR_Layer& source, const GR_Matrix2x3& transform)
{
    GR_DrawingAccess::EditGuard edit(access, GR_DrawingAccess::TopologicalResolution);
    GR_Layer* layer = access.CreateLayerAbove(source.GetLayerType(), source.GetLayerNode());
    if (layer)
        access.InsertMovedLayer(moved, layer, source, transform);
    edit.Commit();
    return layer;
}

} // namespace

DT_RepositionAllDrawingTool::DT_RepositionAllDrawingTool(DT_ToolContext& context) : DT_BaseSelectionTool(context) {}

DT_RepositionAllDrawingTool::~DT_RepositionAllDrawingTool() = default;

GR_VectorDrawingObj* DT_RepositionAllDrawingTool::CurrentVectorDrawing() const
{
    return dynamic_cast<GR_VectorDrawingObj*>(GetCurrentToolContext().GetDrawingObj());
}

// --- The selection: the whole current drawing ------------------------------------------------------------------

bool DT_RepositionAllDrawingTool::IsSelectionEmpty() const
{
    const GR_VectorDrawingObj* drawing = CurrentVectorDrawing();
    if (!drawing)
        return true;
    const GR_Layer* first = drawing->GetBottomLayer();
    return (!first || first->GetStrokeCount() == 0) && !drawing->GetBottomTextNode();
}

GR_Box2d DT_RepositionAllDrawingTool::GetSelectionBoundingBox() const
{
    const GR_VectorDrawingObj* drawing = CurrentVectorDrawing();
    if (!drawing)
        return GR_Box2d();
    // Text boxes move with their layers' transforms, which leave the drawing's stamp as it was; a drawing not yet
    // changed has no stamp of its own.
    const std::uint64_t stamp = drawing->GetModificationStamp().GetValue();
    if (drawing->GetBottomTextNode() || stamp == 0)
        return drawing->GetBox();
    if (m_box.m_drawing != drawing || m_box.m_stamp != stamp)
        m_box = KeptBox{drawing, stamp, drawing->GetBox()};
    return m_box.m_box;
}

// Every stroke of the drawing, recorded once for each content of the drawing: a drag and the frames after a nudge
// draw it at every pass.
void DT_RepositionAllDrawingTool::DrawSelectionOutline(CGraphicOps& ops)
{
    const GR_VectorDrawingObj* drawing = CurrentVectorDrawing();
    if (!drawing)
        return;
    m_outline.Draw(ops, OutlineKey(ops, *drawing),
                   [drawing](CGraphicOps& context) { drawing->DrawOutline(context, kOutlineColor); });
}

// --- Pointer -----------------------------------------------------------------------------------------------------

void DT_RepositionAllDrawingTool::OnLButtonDown(PL_Keyboard::Flags, UT_Point const& point, float)
{
    SetLastPoint(point);
    DT_ToolContext& context = GetCurrentToolContext();
    CGraphicOps* ops = GetCurrentGrOps();
    if (!ops)
        return;
    DT_SelectableObjectManipulator& manipulator = GetManipulator();
    const GR_Box2d box = GetSelectionBoundingBox();
    CCanvas* canvas = context.GetCanvas();
    bool start = !IsSelectionEmpty() && manipulator.GeometricPicking(point, *ops, box);
    if (!start && !IsSelectionEmpty()) {
        // The box around the drawing promises the whole of it: a press anywhere inside grabs everything, as a
        // press on a stroke does.
        GR_Point2d model;
        ops->DeviceToModel(point, model);
        DrawManipulator handles(manipulator, box);
        start = box.IsContaining(model) ||
                DT_DrawingSelection::IsSelectable(manipulator.GetFrontMostObject(point, context, handles));
    }
    if (start) {
        manipulator.OnButtonDown(point, canvas, *ops, IsSelectionEmpty());
        if (context.IsLocked())
            manipulator.SetMode(DT_SelectableObjectManipulator::Idle);
    }
    manipulator.FlushPicking();
    if (canvas)
        canvas->BeginOverlay();
}

void DT_RepositionAllDrawingTool::OnLButtonUp(PL_Keyboard::Flags, UT_Point const& point)
{
    SetLastPoint(point);
    DT_ToolContext& context = GetCurrentToolContext();
    if (CCanvas* canvas = context.GetCanvas())
        canvas->EndOverlay();
    DT_SelectableObjectManipulator& manipulator = GetManipulator();
    if (context.GetDrawingObj() && manipulator.GetMode() != DT_SelectableObjectManipulator::Idle) {
        if (!manipulator.GetTransform().IsIdentity())
            ModifySelectionPermenantly(manipulator.GetTransform(), true);
        manipulator.OnButtonUp(GetSelectionBoundingBox());
    }
    manipulator.SetMode(DT_SelectableObjectManipulator::Idle);
    InvalidateCanvas();
}

RM_CursorManager::Cursor DT_RepositionAllDrawingTool::GetCursor(UT_Point const& point)
{
    const RM_CursorManager::Cursor cursor = DT_BaseSelectionTool::GetCursor(point);
    return cursor == RM_CursorManager::NoCursor ? RM_CursorManager::Select : cursor;
}

// --- Applying the transform to the level ------------------------------------------------------------------------

std::vector<GR_VectorDrawingObj*> DT_RepositionAllDrawingTool::GetLevelDrawings() const
{
    std::vector<GR_VectorDrawingObj*> drawings;
    AS_CellIterator cells(AS_GlobalCellIteratorObservable);
    const CSelection current = cells.GetCurrentPos();
    // Both answer whether the position moved, not whether there is a cell.
    cells.BeginVisibleFullIteration(true);
    cells.SetCurrentPos(current.GetFrame(), current.GetLevel());
    cells.FirstFrame();
    do {
        const AS_DopeSheetDrawingObj* exposed = cells.GetDrawing();
        if (!exposed || exposed->IsDrawingLocked())
            continue;
        auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(exposed->GetDrawingObj());
        if (drawing && std::find(drawings.begin(), drawings.end(), drawing) == drawings.end())
            drawings.push_back(drawing);
    } while (cells.NextFrame());
    return drawings;
}

void DT_RepositionAllDrawingTool::TransformLayers(GR_VectorDrawingObj& drawing, GR_Matrix2x3 const& transform,
                                                  bool erase)
{
    GR_DrawingAccess& access = GetDrawingAccess();
    access.SetCurrentDrawing(&drawing);
    std::vector<GR_LayerNode*> nodes;
    for (GR_LayerNode* node = drawing.GetBottomLayerNode(); node; node = node->GetNextLayerNode())
        nodes.push_back(node);
    // Layer by layer, each source gone as soon as its copy stands: the copies come out in the sources' order.
    for (GR_LayerNode* node : nodes) {
        GR_Layer* layer = node->GetLayer();
        if (!layer || layer->GetStrokeCount() == 0)
            continue;
        RepositionAllMovedLayer(access, RepositionAllMovedStrokes(*layer, transform), *layer, transform);
        // What erasing the node at its position does for a layer with strokes, without finding the node again.
        if (erase)
            access.Erase(layer);
    }
}

void DT_RepositionAllDrawingTool::TransformTextLayers(GR_VectorDrawingObj& drawing, GR_Matrix2x3 const& transform)
{
    UT_UndoRedoManager* undo = GetCurrentToolContext().GetUndoRedoManager();
    for (GR_TextNode* node = drawing.GetBottomTextNode(); node; node = node->GetNextTextNode()) {
        auto* textLayer = dynamic_cast<GR_TextLayer*>(node->GetTextLayer());
        if (!textLayer)
            continue;
        auto command = std::make_unique<DT_SwapTextLayerCommand>(*node, UT_NodePosition(node), drawing,
                                                                 DT_SwapTextLayerCommand::Move, nullptr);
        textLayer->applyTransform(transform);
        if (undo)
            undo->AddUndo(std::move(command), RepositionAllLabel());
    }
}

void DT_RepositionAllDrawingTool::ModifySelectionPermenantly(GR_Matrix2x3 const& transform, bool erase)
{
    if (IsSelectionEmpty())
        return;
    DT_ToolContext& context = GetCurrentToolContext();
    const std::vector<GR_VectorDrawingObj*> drawings = GetLevelDrawings();
    const UT_String label = RepositionAllLabel();
    UT_UndoRedoManager* undo = context.GetUndoRedoManager();
    std::optional<UT_UndoMarkGuard> mark;
    if (undo)
        mark.emplace(*undo);
    GR_DrawingAccess& access = GetDrawingAccess();
    {
        DT_DrawingToolManager::UndoRedo::Scope bracket(&context.GetToolManager().GetUndoRedo(access), label);
        for (GR_VectorDrawingObj* drawing : drawings)
            TransformLayers(*drawing, transform, erase);
    }
    for (GR_VectorDrawingObj* drawing : drawings)
        TransformTextLayers(*drawing, transform);
    // The editing interface goes back to the drawing the user looks at.
    access.SetCurrentDrawing(context.GetDrawingObj());
    if (mark)
        mark->Close(label);
}
