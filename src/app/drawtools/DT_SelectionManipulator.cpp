/*
 * Turns a drawing selection into heap-allocated stroke copies and applies the drawing edits that
 * delete or duplicate what is selected. Copying runs from the selected layers through
 * GetTransformedStrokesPriv to TransformContour and TransformStroke, where a flag decides whether
 * points pass through the virtual TransformPoint. The resulting map holds raw pointers, so a
 * filled map has to end in ClearContainer or in a hand-over to the drawing access. Regions refer
 * to strokes by index, which ties them to the order in which copies were appended. Picking is
 * separate: it draws the drawing and then the handles into one pass and reads back a single
 * object.
 */
#include "app/drawtools/DT_SelectionManipulator.h"

#include "app/drawtools/DT_Picking.h"
#include "app/drawtools/DT_SwapTextLayerCommand.h"
#include "app/drawtools/DT_ToolContext.h"
#include "app/selection/DT_SelectionContext.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_String.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeAccess.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/vector/GR_Matrix2x3.h"
#include "render/editor/CCanvasObj.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

// The invisible line a copied region boundary carries, and a removed line becomes.
GR_LineStyle SelectionManipulatorInvisibleLine()
{
    // BoundaryLine is not one of the types SelectionManipulatorIsVisibleLine accepts, so a stroke
    // given this style is not replaced again when it is copied later.
    return GR_LineStyle(GR_LineStyle::BoundaryLine, CM_ColorId_t(0), 1.0f);
}

// Any line type outside these three counts as not visible, and TransformContour then leaves the
// stroke's style as it is.
bool SelectionManipulatorIsVisibleLine(const GR_LineStyle& style)
{
    const auto type = style.GetLineType();
    return type == GR_LineStyle::KeptLine || type == GR_LineStyle::HairLine || type == GR_LineStyle::ThickLine;
}

// Returns the index of the appended copy, which is what a region stores: with three strokes
// already present the result is 3. Indices hold only while the vector is neither reordered nor
// shortened.
unsigned SelectionManipulatorAppend(DT_DrawingSelection::StrokeDataContainer& container, GR_StrokeData* copy)
{
    container.m_strokes.push_back(copy);
    return static_cast<unsigned>(container.m_strokes.size() - 1);
}

} // namespace

// Defined here because the header only forward-declares DT_Picking, and the unique_ptr needs the
// complete type to create and destroy it.
DT_SelectionManipulator::DT_SelectionManipulator() : m_picking(std::make_unique<DT_Picking>()) {}

DT_SelectionManipulator::~DT_SelectionManipulator()
{
    // Has to run in the destructor body, while m_picking still exists; the member itself is
    // destroyed afterwards.
    FlushPicking();
}

bool DT_SelectionManipulator::StoreSelection(CPersistentStore& store, const DT_DrawingSelection& selection,
                                             DT_ToolContext& context) const
{
    auto* selectionContext = dynamic_cast<DT_SelectionContext*>(&context);
    if (!selectionContext)
        return false;
    StrokeCopyMap copies;
    // Takes untransformed copies, so a derived class's TransformPoint has no effect on what gets
    // stored.
    GetOriginalStrokes(selection, copies);
    bool written = false;
    try {
        written = DT_DrawingSelection::StoreStrokes(*selectionContext, store, copies);
    } catch (...) {
        // The map does not own its strokes, so an exception while writing would leak the copies
        // unless they are freed before it is passed on.
        ClearContainer(copies);
        throw;
    }
    ClearContainer(copies);
    return written;
}

bool DT_SelectionManipulator::RestoreSelection(CPersistentStore& store, DT_DrawingSelection& selection,
                                               DT_ToolContext& context)
{
    auto* selectionContext = dynamic_cast<DT_SelectionContext*>(&context);
    if (!selectionContext)
        return false;
    return selection.RestoreStrokes(*selectionContext, store, nullptr);
}

GR_Point2d DT_SelectionManipulator::TransformPoint(const GR_Point2d& point) const
{
    return point;
}

// --- Copies ----------------------------------------------------------------------------------------------------------

void DT_SelectionManipulator::GetOriginalStrokes(const DT_DrawingSelection& selection, StrokeCopyMap& map) const
{
    // The map is not cleared first. Filling the same map twice appends a second set of copies to
    // each layer's entry, with region indices continuing from the strokes already there.
    for (const auto& [layer, entry] : selection.GetLayers())
        GetTransformedStrokesPriv(map[UT_NodePosition(layer->GetLayerNode())], entry, false);
}

void DT_SelectionManipulator::GetOriginalStrokes(const DT_DrawingSelection& selection, const GR_Layer& layer,
                                                 StrokeCopyMap& map) const
{
    const auto found = selection.FindLayer(&layer);
    // Returning before map[...] is used keeps an unselected layer from gaining an empty entry.
    if (found == selection.GetLayers().end())
        return;
    GetTransformedStrokesPriv(map[UT_NodePosition(layer.GetLayerNode())], found->second, false);
}

void DT_SelectionManipulator::GetTransformedStrokes(const DT_DrawingSelection& selection, StrokeCopyMap& map) const
{
    GetTransformedStrokesPriv(selection, map, true);
}

void DT_SelectionManipulator::GetTransformedStrokes(const StrokeCopyMap& source, StrokeCopyMap& target) const
{
    // Source and target must be different maps, since this frees the target's strokes before the
    // source is read.
    ClearContainer(target);
    for (const auto& [position, container] : source) {
        DT_DrawingSelection::StrokeDataContainer& copy = target[position];
        for (const GR_StrokeData* stroke : container.m_strokes)
            copy.m_strokes.push_back(TransformStroke(*stroke, true));
        // The indices stay valid because the loop above made exactly one copy per source stroke,
        // in the same order.
        copy.m_regions = container.m_regions;
    }
}

void DT_SelectionManipulator::GetTransformedStrokes(const DT_DrawingSelection& selection, StrokeCopyMap& map,
                                                    const GR_Matrix2x3& matrix) const
{
    ClearContainer(map);
    // Copies are taken untransformed and then moved in place, so the matrix is the only change
    // applied and TransformPoint is not involved.
    GetOriginalStrokes(selection, map);
    // Keyed by colour object: the copies of one contour (and of its children) keep sharing one colour.
    std::map<const GR_Color*, UT_SharedPtr<GR_Color>> moved;
    for (auto& [position, container] : map) {
        for (GR_StrokeData* copy : container.m_strokes) {
            copy->m_path *= matrix;
            for (UT_SharedPtr<GR_Color>& side : copy->m_color) {
                // A null side is normal: line copies have no colours, and contour copies have one
                // on the inner side only.
                if (!side.Get())
                    continue;
                // The lookup uses the old colour's address. For a contour walk of four strokes the
                // first one creates the moved colour and the other three find it. The old colour
                // may be freed once its last side is replaced, but the key is only compared, never
                // dereferenced.
                auto found = moved.find(side.Get());
                if (found == moved.end())
                    found = moved.emplace(side.Get(), GR_Color::CopyMovedVersion(side.Get(), matrix)).first;
                side = found->second;
            }
        }
    }
}

void DT_SelectionManipulator::GetTransformedStrokesPriv(const DT_DrawingSelection& selection, StrokeCopyMap& map,
                                                        bool transform) const
{
    // Drops the entries without deleting their strokes, so copies still in the map would leak;
    // that is why the caller must pass it empty or freed.
    map.clear();
    for (const auto& [layer, entry] : selection.GetLayers())
        GetTransformedStrokesPriv(map[UT_NodePosition(layer->GetLayerNode())], entry, transform);
}

void DT_SelectionManipulator::GetTransformedStrokesPriv(DT_DrawingSelection::StrokeDataContainer& container,
                                                        const DT_DrawingSelection::LayerEntry& entry,
                                                        bool transform) const
{
    for (const GR_Contour* contour : entry.first) {
        const UT_SharedPtr<GR_Color> inside = contour->GetInsideColor();
        // A contour without an inside colour yields no copies, and its children are skipped with
        // it.
        if (!inside.Get())
            continue;
        GR_Matrix2x3 matrix = *inside->GetMatrix();
        if (transform) {
            // Rebuilds the colour's matrix from the images of its origin and its two unit points.
            // With an identity matrix and a TransformPoint that shifts by (10, 0), the points are
            // (10, 0), (11, 0) and (10, 1), giving axes (1, 0) and (0, 1) and origin (10, 0). If
            // TransformPoint is not affine, the matrix agrees with it only at these three points.
            const GR_Point2d p0 = TransformPoint(matrix.Transform(GR_Point2d(0.0, 0.0)));
            const GR_Point2d p1 = TransformPoint(matrix.Transform(GR_Point2d(1.0, 0.0)));
            const GR_Point2d p2 = TransformPoint(matrix.Transform(GR_Point2d(0.0, 1.0)));
            matrix = GR_Matrix2x3(p1 - p0, p2 - p0, p0);
        }
        // One new colour object per contour, shared by the copies of its outline and of its
        // children. The matrix overload of GetTransformedStrokes relies on this identity to keep
        // them sharing.
        const UT_SharedPtr<GR_Color> color(new GR_Color(inside->GetColorID(), matrix));
        TransformContour(*contour, color, container, transform);
        // Each child outline is walked into a region of its own, but with the parent's colour,
        // because the parent's fill is what borders it.
        for (const GR_Component* child : contour->GetChildren()) {
            if (child && child->GetOutlineContour())
                TransformContour(*child->GetOutlineContour(), color, container, transform);
        }
    }
    for (const GR_VectorStroke* stroke : entry.second) {
        const GR_StrokeData data(*stroke);
        GR_StrokeData* copy = TransformStroke(data, transform);
        // A line is copied without the fills beside it, so both sides are emptied whatever the
        // original stroke carried.
        copy->m_color[0] = UT_SharedPtr<GR_Color>();
        copy->m_color[1] = UT_SharedPtr<GR_Color>();
        DT_DrawingSelection::Region region;
        region.m_isLineStyle = true;
        // Each line forms a region of its own holding a single index, unlike a contour, whose
        // region gathers the whole walk.
        region.m_strokeIndices.insert(SelectionManipulatorAppend(container, copy));
        container.m_regions.insert(region);
    }
}

void DT_SelectionManipulator::TransformContour(const GR_Contour& contour, const UT_SharedPtr<GR_Color>& insideColor,
                                               DT_DrawingSelection::StrokeDataContainer& container,
                                               bool transform) const
{
    DT_DrawingSelection::Region region;
    region.m_isLineStyle = false;
    contour.ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
        const GR_StrokeData data(*end.GetStroke());
        GR_StrokeData* copy = TransformStroke(data, transform);
        // Seen from the end the walk leaves by, the region lies on the stroke's second side; from its start, on the
        // first.
        const bool fromEnd = end.GetExtremity() == GR_StrokeAccess::LastEnd;
        copy->m_color[fromEnd ? 1 : 0] = insideColor;
        // The outer side is emptied, so the colour of a neighbouring area does not travel with the
        // copy.
        copy->m_color[fromEnd ? 0 : 1] = UT_SharedPtr<GR_Color>();
        // A visible line on the boundary is not part of the fill. If it is selected too, it
        // arrives as a separate copy through the entry's line list, with its style kept.
        if (SelectionManipulatorIsVisibleLine(copy->m_lineStyle))
            copy->m_lineStyle = SelectionManipulatorInvisibleLine();
        region.m_strokeIndices.insert(SelectionManipulatorAppend(container, copy));
    });
    // A walk that visits no stroke adds no region, so regions in the map are never empty.
    if (!region.m_strokeIndices.empty())
        container.m_regions.insert(region);
}

// The caller owns the returned stroke. Only the path is transformed; line style and colours are
// those of the source.
GR_StrokeData* DT_SelectionManipulator::TransformStroke(const GR_StrokeData& data, bool transform) const
{
    auto* copy = new GR_StrokeData(data);
    if (transform)
        TransformBezierPath(copy->m_path, data.m_path);
    return copy;
}

void DT_SelectionManipulator::TransformBezierPath(GR_BezierPath2d& target, const GR_BezierPath2d& source) const
{
    // Assigning first gives the target the right number of points, which the loop then overwrites
    // one by one. Moving the control points moves the curve exactly when TransformPoint is affine;
    // otherwise the result is an approximation.
    target = source;
    for (unsigned i = 0; i < target.GetNumPoints(); ++i)
        target.SetPoint(i, TransformPoint(source.GetPoint(i)));
}

// --- Text layers -----------------------------------------------------------------------------------------------------

void DT_SelectionManipulator::TransformTextLayers(const DT_DrawingSelection& selection, const GR_Matrix2x3& matrix,
                                                  DT_ToolContext& context,
                                                  std::vector<GR_TextLayer*>& transformed) const
{
    auto* selectionContext = dynamic_cast<DT_SelectionContext*>(&context);
    GR_VectorDrawingObj* drawing =
        selectionContext ? selectionContext->GetCurrentDrawingAccess().GetCurrentDrawing() : nullptr;
    // Without a selection context or a current drawing there is nothing to build the undo command
    // on, so no text layer is changed.
    if (!drawing)
        return;
    for (GR_TextLayerInterface* each : selection.GetTextLayers()) {
        auto* textLayer = dynamic_cast<GR_TextLayer*>(each);
        GR_TextNode* node = textLayer ? textLayer->GetTextNode() : nullptr;
        // Text layers of another type, or without a node, are left unchanged and do not appear in
        // the output.
        if (!node)
            continue;
        // The command keeps the text layer as it is now: undoing puts that back.
        auto command = std::make_unique<DT_SwapTextLayerCommand>(*node, UT_NodePosition(node), *drawing,
                                                                 DT_SwapTextLayerCommand::Move, nullptr);
        textLayer->applyTransform(matrix);
        transformed.push_back(textLayer);
        // The transform has already been applied here. Without an undo manager it stays applied,
        // and the command is simply destroyed at the end of the iteration.
        if (UT_UndoRedoManager* undo = context.GetUndoRedoManager())
            undo->AddUndo(std::move(command), UT_String("Move Text"));
    }
}

// --- Drawing edits ---------------------------------------------------------------------------------------------------

void DT_SelectionManipulator::DeleteSelection(GR_DrawingAccess& access, const DT_DrawingSelection& selection)
{
    for (const auto& [layer, entry] : selection.GetLayers())
        DeleteSelection(access, entry);
}

void DT_SelectionManipulator::DeleteSelection(GR_DrawingAccess& access, const DT_DrawingSelection& selection,
                                              const GR_Layer& layer)
{
    const auto found = selection.FindLayer(&layer);
    if (found != selection.GetLayers().end())
        DeleteSelection(access, found->second);
}

void DT_SelectionManipulator::DeleteSelection(GR_DrawingAccess& access, const DT_DrawingSelection& selection,
                                              const GR_TextLayerInterface& textLayer)
{
    if (selection.FindTextLayer(&textLayer) == selection.GetTextLayers().end() || !textLayer.GetTextNode())
        return;
    // The erase goes by position, so the position is taken from the node immediately before the
    // call.
    access.EraseTextNodeAt(UT_NodePosition(textLayer.GetTextNode()));
}

void DT_SelectionManipulator::DeleteSelection(GR_DrawingAccess& access, const DT_DrawingSelection::LayerEntry& entry)
{
    for (const GR_Contour* contour : entry.first)
        DeleteContour(access, *contour);
    // The stroke is kept and only restyled, because the same stroke may still bound a filled area.
    for (GR_VectorStroke* stroke : entry.second)
        access.SetLineStyle(stroke, SelectionManipulatorInvisibleLine());
}

void DT_SelectionManipulator::DeleteContour(GR_DrawingAccess& access, const GR_Contour& contour)
{
    // A null colour means unpainted.
    access.SetContourAndChildrenColor(&contour, UT_SharedPtr<GR_Color>());
    // Recursion follows the nesting: for a contour A with child B that has child C, the calls run
    // A, B, C and stop at C, which has no children.
    for (const GR_Component* child : contour.GetChildren()) {
        if (child && child->GetOutlineContour())
            DeleteContour(access, *child->GetOutlineContour());
    }
}

void DT_SelectionManipulator::ClearContainer(StrokeCopyMap& map)
{
    for (auto& [position, container] : map) {
        // A stroke is listed once per region walk; free each copy once.
        std::sort(container.m_strokes.begin(), container.m_strokes.end());
        // Sorting brings equal pointers together so that unique can drop them. It also breaks the
        // match between strokes and region indices, which does no harm because the whole map is
        // emptied below.
        container.m_strokes.erase(std::unique(container.m_strokes.begin(), container.m_strokes.end()),
                                  container.m_strokes.end());
        for (GR_StrokeData* copy : container.m_strokes)
            delete copy;
    }
    map.clear();
}

GR_LayerNode* DT_SelectionManipulator::CreateLayerNodeAt(const UT_NodePosition& position, const GR_Layer& layer,
                                                         const DT_DrawingSelection& selection, GR_DrawingAccess& access)
{
    DT_SelectionManipulator copier;
    StrokeCopyMap copies;
    copier.GetOriginalStrokes(selection, layer, copies);
    GR_LayerNode* node = access.CreateLayerNodeAt(layer.GetLayerType(), position);
    if (node && node->GetLayer()) {
        // The map has at most one entry, since only this layer was copied. Its key is the source
        // layer's position and is not needed for the insertion.
        for (auto& [key, container] : copies)
            access.Insert(container.m_strokes, node->GetLayer());
    }
    // Also covers the case where no node or layer was made: nothing was inserted then, and the
    // copies are freed here.
    ClearContainer(copies);
    return node;
}

GR_TextNode* DT_SelectionManipulator::CreateTextLayerNodeAt(const UT_NodePosition& position,
                                                            const GR_TextLayerInterface& textLayer,
                                                            const DT_DrawingSelection&, GR_DrawingAccess& access)
{
    const auto* source = dynamic_cast<const GR_TextLayer*>(&textLayer);
    // Checked before the node is created, so an unsupported kind of text layer leaves the drawing
    // unchanged.
    if (!source)
        return nullptr;
    GR_TextNode* node = access.CreateTextNodeAt(position);
    if (auto* target = node ? dynamic_cast<GR_TextLayer*>(node->GetTextLayer()) : nullptr)
        *target = *source;
    return node;
}

GR_Box2d DT_SelectionManipulator::GetApropriateBoundingBox(const CGraphicOps& ops, const DT_DrawingSelection& selection)
{
    return GetApropriateBoundingBox(ops, selection.GetBoundingBox());
}

GR_Box2d DT_SelectionManipulator::GetApropriateBoundingBox(const CGraphicOps& ops, const GR_Box2d& box)
{
    GR_Box2d result = box;
    // An empty box stays empty rather than growing into a square around a meaningless centre.
    if (box.IsEmpty())
        return result;
    const double unit = ops.DeviceToModel(1.0);
    // The side is cut down to whole model units. At 0.25 model units per device unit it is 8; at
    // 0.02 the product 0.64 becomes 0 and the box is returned as it was.
    const auto side = static_cast<double>(static_cast<long long>(unit * 32.0));
    if (side == 0.0)
        return result;
    const GR_Point2d centre = box.GetCenter();
    // Adding two opposite corners can only enlarge the box. With side 8, a box from (0, 0) to (2,
    // 20) has centre (1, 10) and takes in (-3, 6) and (5, 14), so it ends as (-3, 0) to (5, 20):
    // the long direction is unchanged.
    result.AddClosed(GR_Point2d(centre.x - side / 2.0, centre.y - side / 2.0));
    result.AddClosed(GR_Point2d(centre.x + side / 2.0, centre.y + side / 2.0));
    return result;
}

// --- Picking ---------------------------------------------------------------------------------------------------------

GR_ManipulableObj* DT_SelectionManipulator::GetFrontMostObject(const UT_Point& point, DT_ToolContext& context,
                                                               CCanvasObj& handles)
{
    if (!m_picking->Begin(context.GetPickingCanvas(), context.GetGrOps()))
        return nullptr;
    m_picking->Draw(context.GetDrawingObj());
    // Handles lie above the drawing.
    CGraphicOps handleOps = m_picking->GetGrOps();
    handles.Draw(handleOps);
    // Drawing must be finished before PickAt reads the result, and the result must be read before
    // Terminate closes the pass.
    m_picking->End();
    GR_ManipulableObj* picked = m_picking->PickAt(point);
    m_picking->Terminate();
    return picked;
}

void DT_SelectionManipulator::FlushPicking()
{
    if (m_picking)
        m_picking->Flush();
}

// Replaces the previous contents of the set. Layers at [0, 3, 1] and [0, 3, 2] both reduce to [0,
// 3], which the set keeps once.
void Sg_GetAllPrimaryPositions(std::set<UT_NodePosition>& positions, const DT_DrawingSelection& selection)
{
    positions.clear();
    for (const auto& [layer, entry] : selection.GetLayers()) {
        const UT_NodePosition position(layer->GetLayerNode());
        const std::vector<uint32_t>& indexes = position.GetIndexes();
        // A position with fewer than two indexes has no second level to report and is left out.
        if (indexes.size() < 2)
            continue;
        UT_NodePosition primary;
        primary.Append(indexes[0]);
        primary.Append(indexes[1]);
        positions.insert(primary);
    }
}
