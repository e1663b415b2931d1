// Every contour edit ends here: the strokes it replaces go out and the new data goes in, layer by layer, as one undo
// entry; layers that share the edited geometry keep holding it.
#include "app/drawtools/DT_ContourEditingTool.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_BezierPath2d.h"

#include <algorithm>
#include <map>

namespace {

struct LayerLess
{
    bool operator()(GR_Layer const* a, GR_Layer const* b) const
    {
        const uint64_t serialA = a ? a->GetSerial() : 0;
        const uint64_t serialB = b ? b->GetSerial() : 0;
        return serialA != serialB ? serialA < serialB : a < b;
    }
};

// What one layer loses and gains in an edit.
struct LayerEdit
{
    GR_StrokeSet erase;
    std::vector<std::unique_ptr<GR_StrokeData>> insert;
};
using EditsByLayer = std::map<GR_Layer*, LayerEdit, LayerLess>;

bool HoldsPath(std::vector<std::unique_ptr<GR_StrokeData>> const& data, GR_BezierPath2d const& path)
{
    return std::any_of(data.begin(), data.end(), [&](auto const& each) { return each->m_path == path; });
}

// Whether a stroke the layer keeps through the edit runs along the path. The strokes the edit erases do not count:
// a new stroke dropped because of one of those would leave the edit without its replacement.
bool KeepsStrokeWithPath(GR_Layer const* layer, GR_StrokeSet const& erased, GR_BezierPath2d const& path)
{
    if (!layer)
        return false;
    for (GR_VectorStroke const* stroke : layer->GetStrokes()) {
        if (erased.count(const_cast<GR_VectorStroke*>(stroke)) == 0 && stroke->GetPath() == path)
            return true;
    }
    return false;
}

// The data goes under its layer unless the layer already has, or gets in this edit, the same curve run the other way.
EditsByLayer GroupByLayer(DT_ContourEditingTool::StrokesToErase const& toErase,
                          DT_ContourEditingTool::NewStrokes& newStrokes)
{
    EditsByLayer edits;
    for (auto const& [layer, stroke] : toErase)
        edits[layer].erase.insert(stroke);
    for (auto& [layer, data] : newStrokes) {
        if (!data)
            continue;
        GR_BezierPath2d reversed;
        data->m_path.GetReverse(reversed);
        LayerEdit& edit = edits[layer];
        if (HoldsPath(edit.insert, reversed) || KeepsStrokeWithPath(layer, edit.erase, reversed))
            continue;
        edit.insert.push_back(std::move(data));
    }
    newStrokes.clear();
    return edits;
}

// The geometry without anything to show: it only keeps the layer's regions in step with the edited layer.
GR_StrokeData InvisibleCopy(GR_BezierPath2d const& path)
{
    GR_StrokeData copy;
    copy.m_path = path;
    copy.m_lineStyle = GR_LineStyle(GR_LineStyle::BoundaryLine, CM_ColorId_t(0), 1.0f);
    return copy;
}

// The layers that will hold a stroke with the new stroke's geometry once the edit is applied.
std::set<GR_Layer*> LayersHoldingGeometry(GR_VectorStroke const* stroke, GR_StrokeSet const& erased)
{
    std::set<GR_Layer*> layers;
    for (GR_VectorStroke* sharing : DT_ContourEditingTool::StrokesSharingPath(stroke)) {
        if (erased.count(sharing) == 0)
            layers.insert(sharing->GetDestinationLayer());
    }
    return layers;
}

void ApplyEdits(GR_DrawingAccess& access, EditsByLayer& edits)
{
    GR_StrokeSet erased;
    for (auto const& [layer, edit] : edits)
        erased.insert(edit.erase.begin(), edit.erase.end());
    for (auto& [layer, edit] : edits) {
        for (GR_VectorStroke* stroke : edit.erase)
            access.Erase(stroke);
        for (auto& data : edit.insert) {
            GR_VectorStroke* inserted = access.Insert(*data, layer);
            if (!inserted)
                continue;
            const std::set<GR_Layer*> holding = LayersHoldingGeometry(inserted, erased);
            for (auto const& [other, otherEdit] : edits) {
                // A layer that gets the same geometry of its own in this edit needs no copy.
                if (!other || holding.count(other) > 0 || HoldsPath(otherEdit.insert, data->m_path))
                    continue;
                access.Insert(InvisibleCopy(data->m_path), other);
            }
        }
        edit.insert.clear();
    }
}

} // namespace

void DT_ContourEditingTool::UpdateEachLayer(StrokesToErase const& toErase, NewStrokes& newStrokes)
{
    EditsByLayer edits = GroupByLayer(toErase, newStrokes);
    GR_DrawingAccess* access = VectorDrawingAccess();
    auto* vector = dynamic_cast<DT_VectorToolContext*>(&GetCurrentToolContext());
    if (!access || !vector)
        return;
    DT_DrawingToolManager& manager = GetCurrentToolContext().GetToolManager();
    if (!manager.IsSelectionEmpty())
        manager.FlushSelection();
    DT_DrawingToolManager::UndoRedo::Scope const bracket(
        &vector->GetToolManager().GetUndoRedo(vector->GetCurrentDrawingAccess()),
        UT_LoadString("IDS_DT_CONTOUR_EDITING", "DT_Strings"));
    // The selection points into strokes about to go; the caller has recorded it by position.
    FlushSelection(true, true, true, true);
    GR_DrawingAccess::EditGuard guard(*access, GR_DrawingAccess::TopologicalMajorityResolution);
    ApplyEdits(*access, edits);
    guard.Commit(true);
}

void DT_ContourEditingTool::CommitStrokes(StrokesToErase const& toErase, NewStrokes& newStrokes)
{
    SelectionItems items;
    StoreSelection(items);
    UpdateEachLayer(toErase, newStrokes);
    RestoreSelection(items);
    NoteSelectionDrawing();
}

void DT_ContourEditingTool::AddAnAnchorPoint(GR_VectorStroke* stroke, double t)
{
    if (!stroke)
        return;
    StrokesToErase toErase;
    NewStrokes newStrokes;
    // Every layer holding this geometry gets the anchor.
    for (GR_VectorStroke* sharing : StrokesSharingPath(stroke)) {
        GR_Layer* layer = sharing->GetCurrentLayer();
        GR_BezierPath2d first;
        GR_BezierPath2d second;
        sharing->GetPath().Split(t, first, second);
        if (first.IsEmpty() || second.IsEmpty())
            continue;
        first.SetPoint(first.GetNumPoints() - 1, Quantize(first.GetPoint(first.GetNumPoints() - 1)));
        second.SetPoint(0, Quantize(second.GetPoint(0)));
        first.Append(second);
        toErase.insert({layer, sharing});
        newStrokes.emplace_back(layer, std::make_unique<GR_StrokeData>(*sharing, first));
    }
    CommitStrokes(toErase, newStrokes);
}
