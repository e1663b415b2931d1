// Merging the selected parts of several layers into fewer layers.

#include "app/drawtools/DT_SelectionUtil.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_SelectionManipulator.h"
#include "app/drawtools/DT_SelectionUtilSupport.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/selection/DT_Selection.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/strings/UT_String.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/fill/GR_Merge.h"

#include <memory>
#include <set>
#include <vector>

namespace SelectionUtilMerge {

// Frees the copies however the merge ends.
class CopyMap
{
public:
    CopyMap() = default;
    CopyMap(const CopyMap&) = delete;
    CopyMap& operator=(const CopyMap&) = delete;
    // Both merges also clear the map themselves once the strokes are inserted, so on a full run
    // this meets a map already cleared. It matters on early returns and exceptions.
    ~CopyMap() { DT_SelectionManipulator::ClearContainer(m_map); }

    DT_SelectionManipulator::StrokeCopyMap& Get() { return m_map; }

private:
    DT_SelectionManipulator::StrokeCopyMap m_map;
};

// The scratch drawing of a merge to N, bound to an editing interface of its own for the scope.
class Scratch
{
public:
    explicit Scratch(CGraphicOps* ops) : m_access(ops) { m_access.SetCurrentDrawing(&m_drawing); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    // Unbinds the drawing while both members are still alive, so that the interface never points
    // at a drawing being destroyed.
    ~Scratch() { m_access.SetCurrentDrawing(nullptr); }

    GR_DrawingAccess& Access() { return m_access; }
    const GR_VectorDrawingObj& Drawing() const { return m_drawing; }

private:
    // Declared before the interface that points at it: members are destroyed in reverse order, so
    // the drawing outlives the interface.
    GR_VectorDrawingObj m_drawing;
    GR_DrawingAccess m_access;
};

// Replaces whatever the holder had selected with the given nodes. An empty list leaves nothing
// selected. The backup comes last, so that it sees the finished selection and not the cleared one.
void SelectOnly(DT_VectorToolContext& context, DT_Selection& holder, const std::vector<UT_Node*>& nodes)
{
    holder.Clear();
    for (UT_Node* node : nodes)
        holder.GetPaintedZoneSelection().AddToSelection(*node);
    holder.Backup(context);
}

} // namespace SelectionUtilMerge

// Copies the selected strokes into new layers above the selection, moves them all into one target
// layer, then deletes the originals and selects the target. Without a drawing or a selected
// position it returns before the undo bracket opens, so no undo entry is made.
void DT_SelectionUtil::MergeSelectionIntoOneLayer(DT_VectorToolContext& context, DT_Selection& holder)
{
    // Held by value, because the holder is cleared and refilled at the end while the deletion
    // still needs the selection as it was at the start.
    const DT_DrawingSelection selection = holder.GetPaintedZoneSelection();
    GR_DrawingAccess& access = context.GetCurrentDrawingAccess();
    GR_VectorDrawingObj* drawing = access.GetCurrentDrawing();
    std::set<UT_NodePosition> positions;
    Sg_GetAllPrimaryPositions(positions, selection);
    if (!drawing || positions.empty())
        return;
    // Just above the topmost selected object.
    UT_NodePosition place;
    // The set is ordered, so its last element is the topmost position; only its index directly
    // under the root counts, even for an object inside a group. With the topmost at 0,4 the place
    // becomes 0,5.
    place.Append(0u);
    place.Append(positions.rbegin()->GetIndexes()[1] + 1);

    SelectionUtilNodeTracker tracker;
    {
        DT_DrawingToolManager::UndoRedo::Scope const bracket(
            &context.GetToolManager().GetUndoRedo(access), UT_LoadString(UT_String("IDS_DT_MERGE_X_1"), "DT_Strings"));
        SelectionUtilListening listening(access, tracker);
        GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
        SelectionUtilMerge::CopyMap copies;
        DT_SelectionManipulator().GetOriginalStrokes(selection, copies.Get());
        GR_DrawingAccess::LayerSet sources;
        std::vector<GR_VectorStroke*> strokes;
        // Each source's copies pass through a layer of their own, which the bracket removes once emptied.
        for (auto& [position, container] : copies.Get()) {
            // The source positions lie below the insertion place, so the layers created there do
            // not shift them and the lookup stays valid through the loop. The collected layers
            // later decide the type of the target.
            if (GR_Layer* source = drawing->GetLayerAt(position))
                sources.insert(source);
            GR_LayerNode* node = access.CreateLayerNodeAt(GR_Layer::GeneralLayer, place);
            if (!node)
                continue;
            // Moves one up only after a layer was really made; a failed creation leaves the place
            // for the next source. Starting from 0,5 with three sources, the copies take 5, 6 and
            // 7 and the target goes to 8.
            UT_NodePosition next;
            next.Append(0u);
            next.Append(place.GetIndexes()[1] + 1);
            place = next;
            for (const GR_StrokeData* copy : container.m_strokes)
                strokes.push_back(access.Insert(*copy, node->GetLayer()));
        }
        DT_SelectionManipulator::ClearContainer(copies.Get());
        GR_LayerNode* target = access.CreateLayerNodeAt(access.GetLayerType(sources), place);
        if (target) {
            // Tracking starts before the moves and the deletion, since these can change the tree
            // and the tracker follows only events that come after this call.
            tracker.Track(target);
            for (GR_VectorStroke* stroke : strokes) {
                if (stroke)
                    access.Move(stroke, target->GetLayer());
            }
        }
        DT_SelectionManipulator::DeleteSelection(access, selection);
        guard.Commit(true);
    }
    SelectionUtilMerge::SelectOnly(context, holder, tracker.Resolve(*drawing));
}

// Builds the merged result in a scratch drawing first and touches the real one only to delete the
// sources and paste the result. The layers reported as new then become the selection.
void DT_SelectionUtil::MergeSelectionIntoNLayer(DT_VectorToolContext& context, DT_Selection& holder)
{
    const DT_DrawingSelection selection = holder.GetPaintedZoneSelection();
    GR_DrawingAccess& access = context.GetCurrentDrawingAccess();
    GR_VectorDrawingObj* drawing = access.GetCurrentDrawing();
    if (!drawing)
        return;
    SelectionUtilMerge::CopyMap copies;
    DT_SelectionManipulator().GetOriginalStrokes(selection, copies.Get());
    // Nothing copied means nothing to merge; returning here leaves the drawing, the holder and the
    // undo list as they were.
    if (copies.Get().empty())
        return;

    SelectionUtilMerge::Scratch scratch(context.GetGrOps());
    {
        GR_DrawingAccess::EditGuard guard(scratch.Access(), GR_DrawingAccess::TopologicalResolution);
        // One scratch layer for each source, keeping the source's layer type so that the merge
        // sees the same kinds of layer as in the real drawing. A position that yields no layer
        // falls back to the general type.
        for (auto& [position, container] : copies.Get()) {
            const GR_Layer* source = drawing->GetLayerAt(position);
            GR_Layer* layer =
                scratch.Access().CreateLayerAbove(source ? source->GetLayerType() : GR_Layer::GeneralLayer, nullptr);
            if (layer)
                scratch.Access().Insert(container.m_strokes, layer);
        }
        guard.Commit(true);
    }
    DT_SelectionManipulator::ClearContainer(copies.Get());
    GR_Merge(scratch.Access()).Merge(nullptr);

    // Declared outside the bracket's scope, because it is asked for the new layers after the
    // bracket has closed.
    GR_DrawingAccess::GR_ChangeListener listener;
    {
        DT_DrawingToolManager::UndoRedo::Scope const bracket(
            &context.GetToolManager().GetUndoRedo(access), UT_LoadString(UT_String("IDS_DT_MERGE_X_N"), "DT_Strings"));
        SelectionUtilListening listening(access, listener);
        // The sources go first: the paste renews the drawing's colour references, and the selection names the
        // contours as they are now.
        {
            GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
            DT_SelectionManipulator::DeleteSelection(access, selection);
            guard.Commit(true);
        }
        // Outside the guard, so the deletion is already committed, but still inside the bracket:
        // deletion and paste are undone together.
        access.Paste(&scratch.Drawing());
    }
    std::vector<GR_Layer*> layers;
    listener.GetAllNewLayers(*drawing, layers);
    holder.Clear();
    for (GR_Layer* layer : layers) {
        if (layer)
            holder.GetPaintedZoneSelection().AddToSelection(*layer);
    }
    holder.Backup(context);
}
