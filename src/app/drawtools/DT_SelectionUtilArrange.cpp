// Grouping and stacking commands of the selection.

#include "app/drawtools/DT_SelectionUtil.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_SelectionManipulator.h"
#include "app/drawtools/DT_SelectionUtilSupport.h"
#include "app/drawtools/DT_SwapTextLayerCommand.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/selection/DT_Selection.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/strings/UT_String.h"
#include "graphics/context/GR_TextLayerInterface.h"
#include "graphics/drawing/GR_ChangeListener.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "render/editor/CCanvas.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace SelectionUtilArrange {

// A position here is a path of child indexes whose first entry is 0, so index 3 gives {0, 3};
// SecondLevel reads that second entry back. An index equal to the child count names the slot past
// the last child, which SendTo uses for the front. The same form serves the layer tree and the
// text tree.
UT_NodePosition TopLevel(unsigned index)
{
    UT_NodePosition position;
    position.Append(0u);
    position.Append(index);
    return position;
}

// The position of the sibling slot just above the node.
UT_NodePosition Above(const UT_NodePosition& position)
{
    // Only the last index grows, so the slot stays under the same parent: {0, 2, 1} becomes {0, 2,
    // 2}. An empty position stays empty.
    UT_NodePosition above;
    const std::vector<uint32_t>& indexes = position.GetIndexes();
    for (std::size_t i = 0; i + 1 < indexes.size(); ++i)
        above.Append(indexes[i]);
    if (!indexes.empty())
        above.Append(indexes.back() + 1);
    return above;
}

// A missing root counts as having no children, which makes the front target slot 0 and leaves
// StepRuns nothing to move upwards.
unsigned ChildCount(const UT_Node* root)
{
    return root ? static_cast<unsigned>(root->CountImmediateChildren()) : 0u;
}

// For a nested node this is the index of its top-level ancestor: {0, 3, 1} gives 3. A position
// with fewer than two entries gives 0.
unsigned SecondLevel(const UT_Node* node)
{
    const UT_NodePosition position(node);
    return position.GetIndexes().size() >= 2 ? position.GetIndexes()[1] : 0u;
}

// Membership is decided by comparing root pointers. A null node, or a drawing that has no text
// root, gives false, so such a node is handled as part of the layer tree.
bool InTextTree(const GR_VectorDrawingObj& drawing, const UT_Node* node)
{
    return node && drawing.GetTextRootnode() && node->GetRootnode() == drawing.GetTextRootnode();
}

void Invalidate(DT_VectorToolContext& context)
{
    if (CCanvas* canvas = context.GetCanvas())
        canvas->Invalidate();
}

// Moves runs of top-level indexes (ascending, distinct) one step: up, each run from the lowest, changes place with
// the node above it; down, each run from the highest, with the node below it. A run already at the top (bottom)
// stays. `move(to, from)` gives the destination as a position before the removal.
void StepRuns(const std::vector<unsigned>& indexes, unsigned count, bool up,
              const std::function<void(unsigned to, unsigned from)>& move)
{
    if (up) {
        for (std::size_t i = 0; i < indexes.size();) {
            std::size_t j = i;
            // Extends j to the last index of the run. A repeated index would break the run in two,
            // which is why the callers remove duplicates first.
            while (j + 1 < indexes.size() && indexes[j + 1] == indexes[j] + 1)
                ++j;
            const unsigned k = indexes[i];
            const unsigned m = static_cast<unsigned>(j - i);
            // k + m + 1 is the index of the node just above the run; when it equals count there is
            // no such node and the run stays.
            if (k + m + 1 < count) {
                // The source index stays k because each removal lets the next member slide down
                // into it. With A B C D E, indexes {1, 2} and count 5, move(4, 1) runs twice: A C
                // D B E, then A D B C E. Only slots k to k + m + 1 are rearranged, so the indexes
                // of the higher runs still hold.
                for (unsigned r = 0; r <= m; ++r)
                    move(k + m + 2, k);
            }
            i = j + 1;
        }
        return;
    }
    for (std::size_t end = indexes.size(); end > 0;) {
        const unsigned t = indexes[end - 1];
        // The indexes are ascending and distinct, so a run whose highest member is 0 is the last
        // one left and is already at the bottom.
        if (t == 0)
            break;
        std::size_t first = end - 1;
        while (first > 0 && indexes[first - 1] + 1 == indexes[first])
            --first;
        const unsigned k = indexes[first];
        if (k > 0) {
            // Mirror of the upward case: each insertion at k - 1 pushes the rest of the run up by
            // one, so the next member is found at t again. With A B C D E and indexes {2, 3},
            // move(1, 3) runs twice: A D B C E, then A C D B E.
            for (std::size_t r = first; r < end; ++r)
                move(k - 1, t);
        }
        end = first;
    }
}

// The frame of one stacking command: the undo group and bracket around one edit operation, the copies made and the
// nodes moved, the undo entries of the text tree, and the selection of the result.
class Stacking
{
public:
    // Splits the selected primary nodes by tree and sorts both lists by ascending position. SendTo
    // relies on this order when it walks them backwards. The layer list holds groups as well as
    // layer nodes, so users of it must test the node type.
    Stacking(DT_VectorToolContext& context, DT_Selection& holder, GR_VectorDrawingObj& drawing)
        : m_context(context), m_holder(holder), m_access(context.GetCurrentDrawingAccess()), m_drawing(drawing),
          m_selection(holder.GetPaintedZoneSelection()), m_history(context.GetUndoRedoManager())
    {
        DT_DrawingSelection::NodeSet primaries;
        m_selection.GetSelectedPrimaryNodes(primaries);
        for (UT_Node* node : primaries)
            (InTextTree(drawing, node) ? m_textPrimaries : m_layerPrimaries).push_back(node);
        const auto byPosition = [](const UT_Node* a, const UT_Node* b) {
            return UT_NodePosition(a) < UT_NodePosition(b);
        };
        std::sort(m_layerPrimaries.begin(), m_layerPrimaries.end(), byPosition);
        std::sort(m_textPrimaries.begin(), m_textPrimaries.end(), byPosition);
    }

    const std::vector<UT_Node*>& LayerPrimaries() const { return m_layerPrimaries; }
    const std::vector<UT_Node*>& TextPrimaries() const { return m_textPrimaries; }
    GR_DrawingAccess& Access() { return m_access; }
    GR_VectorDrawingObj& Drawing() { return m_drawing; }
    SelectionUtilNodeTracker& Tracker() { return m_tracker; }
    std::vector<UT_Node*>& NewTextNodes() { return m_newTextNodes; }

    // A new layer node at the position with copies of the layer's selected parts; the source loses them in Clear.
    UT_Node* CopyLayer(GR_Layer& source, const UT_NodePosition& position)
    {
        // The source is recorded only once its copy exists. If the copy fails, ClearSources does
        // not touch that layer and its selected parts stay where they are.
        GR_LayerNode* node = DT_SelectionManipulator::CreateLayerNodeAt(position, source, m_selection, m_access);
        if (!node)
            return nullptr;
        m_sourceLayers.push_back(&source);
        m_tracker.Track(node);
        return node;
    }

    // A copy of the text layer in a new text node at the position; undoing removes it again.
    UT_Node* CopyText(GR_TextLayerInterface& source, const UT_NodePosition& position)
    {
        GR_TextNode* node = DT_SelectionManipulator::CreateTextLayerNodeAt(position, source, m_selection, m_access);
        if (!node)
            return nullptr;
        // The entry is built after the node has been inserted, because it stores the position the
        // new node actually has. As in CopyLayer, the source is queued for clearing only after the
        // copy has succeeded.
        AddTextUndo(std::make_unique<DT_SwapTextLayerCommand>(*node, UT_NodePosition(node), m_drawing,
                                                              DT_SwapTextLayerCommand::Remove, nullptr),
                    "Delete Text");
        m_sourceTexts.push_back(&source);
        m_newTextNodes.push_back(node);
        return node;
    }

    // Copy-and-clear of a primary node of either tree to the position, or a whole group moved there.
    UT_Node* Place(UT_Node& primary, const UT_NodePosition& position)
    {
        if (auto* layerNode = dynamic_cast<GR_LayerNode*>(&primary))
            return layerNode->GetLayer() ? CopyLayer(*layerNode->GetLayer(), position) : nullptr;
        if (auto* textNode = dynamic_cast<GR_TextNode*>(&primary))
            return textNode->GetTextLayer() ? CopyText(*textNode->GetTextLayer(), position) : nullptr;
        // What is neither a layer node nor a text node is treated as a group. Its present position
        // is computed from the node at the time of the move, since earlier placements may have
        // shifted it.
        if (InTextTree(m_drawing, &primary)) {
            UT_Node* moved = MoveText(position, UT_NodePosition(&primary));
            if (moved)
                m_newTextNodes.push_back(moved);
            return moved;
        }
        if (!m_access.MoveNode(position, UT_NodePosition(&primary)))
            return nullptr;
        m_tracker.Track(&primary);
        return &primary;
    }

    // Moves a node of the text tree, recording the way back.
    UT_Node* MoveText(const UT_NodePosition& to, const UT_NodePosition& from)
    {
        // The place where the node ends up can differ from `to`, which is counted before the
        // removal, so the node is looked up at the position reported back. An empty result counts
        // as failure.
        UT_NodePosition result;
        if (!m_access.MoveTextNode(to, from, result) || result.GetIndexes().empty())
            return nullptr;
        UT_Node* node = m_drawing.GetTextNodeAt(result);
        // A move that ends where it began records no undo entry, but the node is still returned so
        // that the caller can go on using it.
        if (node && result != from)
            AddTextUndo(std::make_unique<DT_SwapTextLayerCommand>(*node, from, m_drawing,
                                                                  DT_SwapTextLayerCommand::Reorder, nullptr, result),
                        "Move Text Layer");
        return node;
    }

    // The sources lose their selected parts; each copied text layer's node goes, undoing puts it back.
    void ClearSources()
    {
        for (GR_Layer* layer : m_sourceLayers)
            DT_SelectionManipulator::DeleteSelection(m_access, m_selection, *layer);
        for (GR_TextLayerInterface* textLayer : m_sourceTexts) {
            UT_Node* node = textLayer->GetTextNode();
            if (!node)
                continue;
            // The undo entry must come before the deletion, because it needs the node and its
            // position while the node is still in the tree.
            AddTextUndo(std::make_unique<DT_SwapTextLayerCommand>(*node, UT_NodePosition(node), m_drawing,
                                                                  DT_SwapTextLayerCommand::Insert, nullptr),
                        "Delete Text");
            DT_SelectionManipulator::DeleteSelection(m_access, m_selection, *textLayer);
        }
        m_sourceLayers.clear();
        m_sourceTexts.clear();
    }

    // Selects what was made or moved, snapshots the selection and redraws.
    void SelectResult()
    {
        m_holder.Clear();
        DT_DrawingSelection& selection = m_holder.GetPaintedZoneSelection();
        for (UT_Node* node : m_tracker.Resolve(m_drawing))
            selection.AddToSelection(*node);
        for (UT_Node* node : m_newTextNodes)
            selection.AddToSelection(*node);
        m_holder.Backup(m_context);
        Invalidate(m_context);
    }

private:
    // Without an undo manager the command is simply destroyed; the edit itself still stands.
    void AddTextUndo(std::unique_ptr<UT_Command> command, const char* label)
    {
        if (m_history)
            m_history->AddUndo(std::move(command), UT_String(label));
    }

    DT_VectorToolContext& m_context;
    DT_Selection& m_holder;
    GR_DrawingAccess& m_access;
    GR_VectorDrawingObj& m_drawing;
    // A copy taken at construction. The copying and deleting steps read it, and it must not change
    // when SelectResult clears the holder.
    const DT_DrawingSelection m_selection;
    // May be null, in which case no text undo entries are recorded.
    UT_UndoRedoManager* m_history;
    std::vector<UT_Node*> m_layerPrimaries;
    std::vector<UT_Node*> m_textPrimaries;
    std::vector<GR_Layer*> m_sourceLayers;
    std::vector<GR_TextLayerInterface*> m_sourceTexts;
    // Text nodes to select at the end: new copies, moved text groups, and the text groups that
    // StepOne adds directly.
    std::vector<UT_Node*> m_newTextNodes;
    SelectionUtilNodeTracker m_tracker;
};

// Runs one stacking command when the drawing can take it: one undo step holding the bracket's drawing command and
// every text entry.
void RunStacking(DT_VectorToolContext& context, DT_Selection& holder, const char* labelKey,
                 const std::function<void(Stacking&, GR_DrawingAccess::EditGuard&)>& moves)
{
    // The context and the drawing access must agree on the drawing. If they do not, or if the
    // drawing is locked or the selection empty, the command ends before an undo mark is opened.
    auto* drawing = dynamic_cast<GR_VectorDrawingObj*>(context.GetDrawingObj());
    if (!drawing || context.IsLocked() || holder.Empty())
        return;
    GR_DrawingAccess& access = context.GetCurrentDrawingAccess();
    if (access.GetCurrentDrawing() != drawing)
        return;
    UT_UndoRedoManager* history = context.GetUndoRedoManager();
    const UT_String label = UT_LoadString(UT_String(labelKey), "DT_Strings");
    Stacking stacking(context, holder, *drawing);
    // The mark opens before the bracket and closes after it, so the bracket's drawing command and
    // the separate text entries fall within one step.
    if (history)
        history->OpenUndoMark();
    try {
        // The order of these three objects matters, since they are destroyed in reverse: the guard
        // ends first, then the listening, then the bracket. All are gone before the undo mark is
        // closed, on the normal path and on an exception alike.
        DT_DrawingToolManager::UndoRedo::Scope const bracket(&context.GetToolManager().GetUndoRedo(access), label);
        SelectionUtilListening listening(access, stacking.Tracker());
        GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
        moves(stacking, guard);
        // Commits whichever guard is current: StepOne replaces the one it was handed through the
        // reference.
        guard.Commit(true);
    } catch (...) {
        // What was done stays undoable.
        if (history)
            history->CloseUndoMark(label);
        throw;
    }
    if (history)
        history->CloseUndoMark(UT_LoadString(UT_String(labelKey), "DT_Strings"));
    stacking.SelectResult();
}

// Send to front or back: every object goes to one target slot while the walk runs downwards, so they keep their
// order.
void SendTo(Stacking& stacking, bool front)
{
    GR_VectorDrawingObj& drawing = stacking.Drawing();
    // For the front this is the slot past the last child. With A B C D and B and D selected, D is
    // copied to slot 4 and then B to slot 4, which pushes the copy of D up; clearing the sources
    // leaves A C B D.
    unsigned layerTarget = front ? ChildCount(drawing.GetRootnode()) : 0u;
    const unsigned textTarget = front ? ChildCount(drawing.GetTextRootnode()) : 0u;
    const std::vector<UT_Node*>& layers = stacking.LayerPrimaries();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        const bool group = !dynamic_cast<GR_LayerNode*>(*it);
        stacking.Place(**it, TopLevel(layerTarget));
        // A copied layer leaves its source below the target, but a moved top-level group takes one
        // child away from there, so everything above it slides down by one. In A G C D, moving G
        // to slot 4 gives A C D G, and the next object must go to slot 3 to land below G. At the
        // back nothing lies below slot 0, so no adjustment is needed.
        if (group && front && layerTarget > 0)
            --layerTarget;
    }
    const std::vector<UT_Node*>& texts = stacking.TextPrimaries();
    for (auto it = texts.rbegin(); it != texts.rend(); ++it)
        stacking.Place(**it, TopLevel(textTarget));
    // Clearing waits until both trees are done, so that sources which vanish cannot shift the
    // target slots during the walk.
    stacking.ClearSources();
}

// One step up or down: copies go next to their sources first, then the runs they form move past one node.
void StepOne(Stacking& stacking, GR_DrawingAccess::EditGuard& guard, bool up)
{
    // Groups are set aside because they need no copy; they join the runs further down.
    std::vector<UT_Node*> groups;
    for (UT_Node* primary : stacking.LayerPrimaries()) {
        if (!dynamic_cast<GR_LayerNode*>(primary)) {
            groups.push_back(primary);
            continue;
        }
        const UT_NodePosition position(primary);
        // For a step up the copy goes just above its source. For a step down it takes the source's
        // own position and pushes the source up, so it lies just below. Selected parts of a layer
        // are thus already separated from the rest before the run moves.
        stacking.Place(*primary, up ? Above(position) : position);
    }
    for (UT_Node* primary : stacking.TextPrimaries()) {
        const UT_NodePosition position(primary);
        if (dynamic_cast<GR_TextNode*>(primary))
            stacking.Place(*primary, up ? Above(position) : position);
        else
            stacking.NewTextNodes().push_back(primary);
    }
    stacking.ClearSources();
    guard.Commit(true);
    // The copying stage is committed before the indexes are read, and the moves run under a fresh
    // guard. Assigning through the reference leaves RunStacking holding the new guard for its
    // final commit.
    guard = GR_DrawingAccess::EditGuard(stacking.Access(), GR_DrawingAccess::TopologicalResolution);

    // Groups move whole and take their places in the runs of the layer tree.
    for (UT_Node* group : groups)
        stacking.Tracker().Track(group);
    GR_VectorDrawingObj& drawing = stacking.Drawing();
    std::vector<unsigned> layerIndexes;
    for (UT_Node* node : stacking.Tracker().Resolve(drawing))
        layerIndexes.push_back(SecondLevel(node));
    std::sort(layerIndexes.begin(), layerIndexes.end());
    // Two copies inside the same group give the same top-level index: {0, 3, 1} and {0, 3, 2} both
    // give 3. StepRuns needs distinct indexes, or it would step that node twice.
    layerIndexes.erase(std::unique(layerIndexes.begin(), layerIndexes.end()), layerIndexes.end());
    GR_DrawingAccess& access = stacking.Access();
    // The child count is read once; the moves stay within the top level and do not change it.
    StepRuns(layerIndexes, ChildCount(drawing.GetRootnode()), up,
             [&access](unsigned to, unsigned from) { access.MoveNode(TopLevel(to), TopLevel(from)); });

    std::vector<unsigned> textIndexes;
    for (UT_Node* node : stacking.NewTextNodes())
        textIndexes.push_back(SecondLevel(node));
    std::sort(textIndexes.begin(), textIndexes.end());
    textIndexes.erase(std::unique(textIndexes.begin(), textIndexes.end()), textIndexes.end());
    // Text goes through MoveText rather than the drawing access directly, so that each step
    // records its own undo entry.
    StepRuns(textIndexes, ChildCount(drawing.GetTextRootnode()), up,
             [&stacking](unsigned to, unsigned from) { stacking.MoveText(TopLevel(to), TopLevel(from)); });
}

// The highest primary position's slot just above it.
UT_NodePosition AboveHighest(const std::set<UT_NodePosition>& positions)
{
    // The set is ordered, so its last element is the highest position. It must not be empty; Group
    // checks this before calling.
    return Above(*positions.rbegin());
}

} // namespace SelectionUtilArrange

bool DT_SelectionUtil::Group(DT_VectorToolContext& context, DT_Selection& holder)
{
    // A copy, because the holder is cleared further down while the selected parts are still needed
    // for copying and deleting.
    const DT_DrawingSelection selection = holder.GetPaintedZoneSelection();
    GR_DrawingAccess& access = context.GetCurrentDrawingAccess();
    GR_VectorDrawingObj* drawing = access.GetCurrentDrawing();
    if (!drawing || selection.CountPrimaryObjects() < 2)
        return false;
    std::set<UT_NodePosition> positions;
    Sg_GetAllPrimaryPositions(positions, selection);
    if (positions.empty())
        return false;

    // Declared outside the block because it is resolved after the listening and the edit have
    // ended.
    SelectionUtilNodeTracker tracker;
    {
        DT_DrawingToolManager::UndoRedo::Scope const bracket(
            &context.GetToolManager().GetUndoRedo(access),
            UT_LoadString(UT_String("IDS_DT_GROUP_SELECTION"), "DT_Strings"));
        SelectionUtilListening listening(access, tracker);
        GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
        // Creating the group above every selected object leaves all the collected positions valid.
        UT_Node* group = access.CreateGroupNodeAt(SelectionUtilArrange::AboveHighest(positions));
        if (!group)
            return false;
        // Only the group is tracked, so it alone is selected afterwards, not the objects inside
        // it.
        tracker.Track(group);
        std::vector<GR_Layer*> sources;
        // Every object goes to the group's first slot while the walk runs downwards: the stacking order stays.
        for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
            // The slot is worked out anew on each pass, because moving a node out from below the
            // group shifts the group itself. With positions {0, 1} and {0, 3} the group starts at
            // {0, 4}; if a group at {0, 3} moves in, the new group slides down to {0, 3} and the
            // next slot is {0, 3, 0}.
            UT_NodePosition slot(group);
            slot.Append(0u);
            UT_Node* node = drawing->GetNodeAt(*it);
            if (auto* layerNode = dynamic_cast<GR_LayerNode*>(node)) {
                if (layerNode->GetLayer() &&
                    DT_SelectionManipulator::CreateLayerNodeAt(slot, *layerNode->GetLayer(), selection, access))
                    sources.push_back(layerNode->GetLayer());
            } else if (node) {
                access.MoveNode(slot, *it);
            }
        }
        // Only layers whose copy was made lose their selected parts.
        for (GR_Layer* layer : sources)
            DT_SelectionManipulator::DeleteSelection(access, selection, *layer);
        guard.Commit(true);
    }
    holder.Clear();
    for (UT_Node* node : tracker.Resolve(*drawing))
        holder.GetPaintedZoneSelection().AddToSelection(*node);
    holder.Backup(context);
    return true;
}

bool DT_SelectionUtil::Ungroup(DT_VectorToolContext& context, DT_Selection& holder)
{
    const DT_DrawingSelection selection = holder.GetPaintedZoneSelection();
    GR_DrawingAccess& access = context.GetCurrentDrawingAccess();
    GR_VectorDrawingObj* drawing = access.GetCurrentDrawing();
    if (!drawing || !selection.DetermineIfHasGroups())
        return false;
    std::set<UT_NodePosition> positions;
    Sg_GetAllPrimaryPositions(positions, selection);

    // Nodes are kept by pointer, since their positions change as groups are dissolved.
    std::vector<UT_Node*> noted;
    unsigned moved = 0;
    {
        DT_DrawingToolManager::UndoRedo::Scope const bracket(
            &context.GetToolManager().GetUndoRedo(access),
            UT_LoadString(UT_String("IDS_DT_UNGROUP_SELECTION"), "DT_Strings"));
        auto guard = std::make_optional<GR_DrawingAccess::EditGuard>(access, GR_DrawingAccess::TopologicalResolution);
        // Going from the highest position down keeps the rest valid: children land above their old
        // group and erasing it shifts only what lies above it.
        for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
            UT_Node* node = drawing->GetNodeAt(*it);
            if (!node)
                continue;
            // A layer selected beside the groups is left in place and stays selected.
            if (dynamic_cast<GR_LayerNode*>(node)) {
                noted.push_back(node);
                continue;
            }
            // The children follow the group in their old order; the emptied group goes in a bracket of its own.
            for (UT_Node* child = node->GetFirstChild(); child; child = child->GetNext())
                noted.push_back(child);
            // The last child goes first and all go to the same slot. For a group at {0, 2} with
            // children a b c, c, b and a go to {0, 3} in turn, giving a b c above the group.
            // Taking the last one first also keeps the indexes of the remaining children valid.
            for (int child = node->CountImmediateChildren() - 1; child >= 0; --child) {
                UT_NodePosition from(*it);
                from.Append(static_cast<unsigned>(child));
                if (access.MoveNode(SelectionUtilArrange::Above(*it), from))
                    ++moved;
            }
            guard->Commit(true);
            guard.reset();
            // The pointer comparison comes first, so the node is read only if it still stands at
            // that position. A group with a child that could not be moved is kept.
            if (drawing->GetNodeAt(*it) == node && !node->GetFirstChild())
                access.EraseNodeAt(*it);
            // Each pass ends with an open guard, so the commit after the loop has one to act on
            // even if the last node was a group.
            guard.emplace(access, GR_DrawingAccess::TopologicalResolution);
        }
        guard->Commit(true);
    }
    holder.Clear();
    for (UT_Node* node : noted)
        holder.GetPaintedZoneSelection().AddToSelection(*node);
    holder.Backup(context);
    return moved > 0;
}

void DT_SelectionUtil::SendToFront(DT_VectorToolContext& context, DT_Selection& holder)
{
    // SendTo does its work within a single edit, so the guard passed to the lambda is not used.
    SelectionUtilArrange::RunStacking(context, holder, "IDS_DT_BRING_TO_FRONT",
                                      [](SelectionUtilArrange::Stacking& stacking, GR_DrawingAccess::EditGuard&) {
                                          SelectionUtilArrange::SendTo(stacking, true);
                                      });
}

void DT_SelectionUtil::SendToBack(DT_VectorToolContext& context, DT_Selection& holder)
{
    // The target is slot 0 of each tree, the lowest position.
    SelectionUtilArrange::RunStacking(context, holder, "IDS_DT_SEND_TO_BACK",
                                      [](SelectionUtilArrange::Stacking& stacking, GR_DrawingAccess::EditGuard&) {
                                          SelectionUtilArrange::SendTo(stacking, false);
                                      });
}

void DT_SelectionUtil::UpOneLayer(DT_VectorToolContext& context, DT_Selection& holder)
{
    // The guard is passed on because StepOne commits halfway and continues under a new one.
    SelectionUtilArrange::RunStacking(context, holder, "IDS_DT_BRING_FORWARD",
                                      [](SelectionUtilArrange::Stacking& stacking, GR_DrawingAccess::EditGuard& guard) {
                                          SelectionUtilArrange::StepOne(stacking, guard, true);
                                      });
}

void DT_SelectionUtil::DownOneLayer(DT_VectorToolContext& context, DT_Selection& holder)
{
    // Whole layers selected at indexes 2 and 3 end at 1 and 2, and the node that was at 1 goes to
    // 3.
    SelectionUtilArrange::RunStacking(context, holder, "IDS_DT_SEND_BACKWARD",
                                      [](SelectionUtilArrange::Stacking& stacking, GR_DrawingAccess::EditGuard& guard) {
                                          SelectionUtilArrange::StepOne(stacking, guard, false);
                                      });
}
