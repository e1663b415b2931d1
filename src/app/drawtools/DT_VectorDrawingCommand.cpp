#include "app/drawtools/DT_VectorDrawingCommand.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/selection/DT_Selection.h"
#include "app/toolbase/DT_ToolHost.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/tree/UT_Node.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_Utilities.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorDrawingRecord.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_SmallVector.h"

#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

using Event = DT_VectorDrawingCommand::Event;

const AS_DrawingKey kNoDrawing{AS_DopeSheetId(-1), AS_CommonLevelId(), -1};

constexpr std::uint32_t kSnapshotFirstBlock = 256;

// Most snapshots are one layer of a few strokes: a small first block, which the allocator hands out without first
// sorting its freed blocks, as it does for one of the stream's usual 4096 bytes.
std::unique_ptr<DB_MemFile> NewSnapshotFile()
{
    auto file = std::make_unique<DB_MemFile>();
    file->Reserve(kSnapshotFirstBlock);
    return file;
}

AS_DopeSheetId CurrentSceneId()
{
    CAnimationSetObj* project = CAnimationSetObj::s_pAS;
    CDopeSheetObj* scene = project ? project->GetCurrentDopeSheet() : nullptr;
    return scene ? scene->GetId() : AS_DopeSheetId(-1);
}

bool IsDrawingOf(const AS_DopeSheetDrawingObj* cell, const GR_VectorDrawingObj& drawing)
{
    // Only a drawing in memory can be the one being edited: nothing is read from disk to find out.
    return cell && cell->GetLoadedDrawingObj() == &drawing;
}

// The drawing of the level whose content is the given drawing; -1 when none.
DopeSheetDrawingId FindLoadedDrawing(const AS_DrawingLevelObj& level, const GR_VectorDrawingObj& drawing)
{
    for (auto it = level.BeginDrawing(); it != level.EndDrawing(); ++it) {
        if (IsDrawingOf(&it->second, drawing))
            return it->first;
    }
    return -1;
}

GR_VectorDrawingObj* VectorContentOf(AS_DopeSheetDrawingObj& cell)
{
    if (auto* vector = dynamic_cast<GR_VectorDrawingObj*>(cell.GetDrawingObj()))
        return vector;
    if (!cell.GetDrawingObj())
        cell.CreateDrawing();
    return dynamic_cast<GR_VectorDrawingObj*>(cell.GetDrawingObj());
}

// The kind of listener event an entry stands for, for moving positions across it: a strokes-changed entry moves
// none, as a layer change.
Event::Type TypeOf(const DT_VectorDrawingCommand::Info& entry)
{
    return entry.m_type == DT_VectorDrawingCommand::s_strokesChanged ? Event::LayerChanged
                                                                     : static_cast<Event::Type>(entry.m_type);
}

Event EventOf(const DT_VectorDrawingCommand::Info& entry)
{
    return Event(TypeOf(entry), entry.m_position, entry.m_secondPosition);
}

} // namespace

namespace DT_VectorDrawingCommandSnapshot {

// The colour references the node's strokes had when the snapshot was taken, given back to the strokes read from it
// where they still name the same colour and layout.
void GiveColorsBack(UT_Node& node, const std::vector<UT_SharedPtr<GR_Color>>& colors)
{
    std::size_t next = 0;
    GR_ForEachLayer(node, [&](GR_Layer& layer) {
        for (GR_VectorStroke* stroke : layer.GetStrokeSnapshot()) {
            for (const auto side : {GR_VectorStroke::Side0, GR_VectorStroke::Side1}) {
                if (next >= colors.size())
                    return;
                const UT_SharedPtr<GR_Color>& kept = colors[next++];
                const UT_SharedPtr<GR_Color>& read = stroke->GetColor(side);
                if (kept && read && kept->GetColorID() == read->GetColorID() &&
                    kept->IsMatrixInitialized() == read->IsMatrixInitialized() &&
                    *kept->GetMatrix() == *read->GetMatrix())
                    stroke->SetColor(side, kept);
            }
        }
    });
}

} // namespace DT_VectorDrawingCommandSnapshot

// The layers an edit watches, and those of them deleted since they were first watched.
class DT_VectorDrawingCommand::WatchedLayers : public GR_LayerDeletionWatch
{
public:
    void Add(const GR_Layer& layer)
    {
        ++m_watched[&layer];
        // A new layer may take the address of one deleted before.
        m_gone.erase(&layer);
    }
    void Remove(const GR_Layer* layer)
    {
        const auto found = m_watched.find(layer);
        if (found != m_watched.end() && --found->second == 0) {
            m_watched.erase(found);
            m_gone.erase(layer);
        }
    }
    bool IsEmpty() const { return m_watched.empty(); }
    // Whether the layer, watched and not deleted, is one of the drawing's layers.
    bool IsIn(const GR_Layer* layer, const GR_VectorDrawingObj& drawing) const
    {
        if (m_gone.count(layer))
            return false;
        const GR_LayerNode* node = layer->GetLayerNode();
        return node && node->GetLayer() == layer && !node->GetFirstChild() && node->GetParent() &&
               node->GetRootnode() == drawing.GetRootnode();
    }
    void LayerDeleting(const GR_Layer& layer) override
    {
        if (m_watched.count(&layer))
            m_gone.insert(&layer);
    }

private:
    std::unordered_map<const GR_Layer*, int> m_watched;
    std::unordered_set<const GR_Layer*> m_gone;
};

// --- Construction ------------------------------------------------------------------------------------------------

DT_VectorDrawingCommand::DT_VectorDrawingCommand() : DT_VectorDrawingCommand(CurrentSceneId()) {}

DT_VectorDrawingCommand::DT_VectorDrawingCommand(const AS_DopeSheetId& scene) : m_context(scene) {}

DT_VectorDrawingCommand::DT_VectorDrawingCommand(DB_MemFile* toolSelection, const AS_DopeSheetId& scene, bool toolAware)
    : m_toolAware(toolAware), m_toolSelection(toolSelection), m_context(scene)
{
}

DT_VectorDrawingCommand::~DT_VectorDrawingCommand() = default;

// --- Recorded level selections ------------------------------------------------------------------------------------

namespace {

const std::shared_ptr<const AS_LevelsSelection>& NoLevels()
{
    static const auto none = std::make_shared<const AS_LevelsSelection>();
    return none;
}

} // namespace

DT_RecordedLevels::DT_RecordedLevels() : m_levels(NoLevels()) {}

DT_RecordedLevels& DT_RecordedLevels::operator=(const AS_LevelsSelection& levels)
{
    m_levels = std::make_shared<const AS_LevelsSelection>(levels);
    return *this;
}

DT_RecordedLevels& DT_RecordedLevels::operator=(AS_LevelsSelection&& levels)
{
    m_levels = std::make_shared<const AS_LevelsSelection>(std::move(levels));
    return *this;
}

void DT_RecordedLevels::Record(const AS_LevelsSelection& levels, const DT_RecordedLevels& recent)
{
    // The comparison of selections leaves the cursor out; the record keeps it.
    if (recent.Get() == levels && recent.Get().GetCursor() == levels.GetCursor())
        m_levels = recent.m_levels;
    else
        *this = levels;
}

CPersistentStore& operator<<(CPersistentStore& store, const DT_RecordedLevels& recorded)
{
    return store << recorded.Get();
}

CPersistentStore& operator>>(CPersistentStore& store, DT_RecordedLevels& recorded)
{
    AS_LevelsSelection levels;
    store >> levels;
    recorded = std::move(levels);
    return store;
}

// --- Recording ---------------------------------------------------------------------------------------------------

void DT_VectorDrawingCommand::AddEvent(const GR_VectorDrawingObj& drawing, const UT_Node& node, const Event& event)
{
    const AS_DrawingKey key = KeyOf(drawing);
    if (event.m_type == Event::NodeMoved || event.m_type == Event::NodeCreated) {
        Append(key, event, nullptr);
        Claim(node);
        return;
    }
    // A layer about to go (itself or with a group) is watched no longer: what it changed so far becomes its delta,
    // and the erase keeps the node as it stands now.
    if (event.m_type == Event::NodeErased) {
        const auto* layerNode = dynamic_cast<const GR_LayerNode*>(&node);
        SealWatched(&drawing, layerNode ? layerNode->GetLayer() : nullptr);
    }
    const Journal::iterator previous = GetPreviousEventOf(key, node, event.m_position);
    if (event.m_type == Event::NodeErased)
        ForgetClaims(node);
    if (previous == m_journal.end()) {
        if (event.m_type == Event::LayerChanged) {
            AppendLayerChange(key, event, drawing, node);
            Claim(node);
        } else {
            AppendWithSnapshot(key, event, node);
        }
        return;
    }
    if (event.m_type == Event::LayerChanged) {
        // After an insertion or a modification the node's earlier state is already recoverable. After a move it is
        // not: replaying the move alone would leave the new content in place. A delta sealed already covers the
        // changes up to its sealing only.
        if (previous->m_type == Event::NodeMoved || (previous->m_type == s_strokesChanged && !IsWatched(previous))) {
            AppendLayerChange(key, event, drawing, node);
            Claim(node);
        }
        return;
    }
    if (!AdjustEvents(previous, event, drawing))
        AppendWithSnapshot(key, event, node);
}

bool DT_VectorDrawingCommand::AdjustEvents(Journal::iterator previous, const Event& event,
                                           const GR_VectorDrawingObj& drawing)
{
    if (previous->m_type == Event::LayerChanged) {
        // The erase takes over the node's state from before the command.
        UT_SharedPtr<DB_MemFile> before = previous->m_snapshot;
        auto colors = previous->m_colors;
        const AS_DrawingKey key = previous->m_key;
        EraseEvent(previous);
        Append(key, event, before);
        m_journal.back().m_colors = std::move(colors);
        return true;
    }
    if (previous->m_type == Event::NodeCreated && drawing.GetLayerAt(event.m_position)) {
        // A layer inserted and erased within one command leaves no trace.
        EraseEvent(previous);
        return true;
    }
    return false;
}

DT_VectorDrawingCommand::Journal::iterator DT_VectorDrawingCommand::GetPreviousEvent(const AS_DrawingKey& key,
                                                                                     const UT_NodePosition& position)
{
    // Each event of an edit of hundreds of layers looks back through all the earlier ones: the position is carried
    // back in place.
    GR_Utilities::Indexes sought = position.GetIndexes();
    for (auto it = m_journal.end(); it != m_journal.begin();) {
        --it;
        if (!(it->m_key == key))
            continue;
        if (it->m_type == Event::NodeCreated && sought == it->m_position.GetIndexes())
            return it;
        if (!GR_Utilities::MapBackward(TypeOf(*it), it->m_position, it->m_secondPosition, sought))
            return m_journal.end();
        if (it->m_type != Event::NodeCreated && it->m_type != Event::NodeErased &&
            sought == it->m_position.GetIndexes())
            return it;
    }
    return m_journal.end();
}

DT_VectorDrawingCommand::Journal::iterator DT_VectorDrawingCommand::GetPreviousEventOf(const AS_DrawingKey& key,
                                                                                       const UT_Node& node,
                                                                                       const UT_NodePosition& position)
{
    if (!m_claimsKnown)
        return GetPreviousEvent(key, position);
    const NodeClaim* claim = FindClaim(&node);
    if (!claim)
        return m_journal.end();
    // A node journaled under another key is left to the positions, which pass over the entries of other keys.
    if (!(claim->m_entry->m_key == key))
        return GetPreviousEvent(key, position);
    return claim->m_entry;
}

DT_VectorDrawingCommand::NodeClaim* DT_VectorDrawingCommand::FindClaim(const UT_Node* node)
{
    NodeClaim* claim = m_claims.Find(node);
    return claim && claim->m_claimed ? claim : nullptr;
}

void DT_VectorDrawingCommand::Claim(const UT_Node& node)
{
    if (!m_claimsKnown)
        return;
    const auto entry = std::prev(m_journal.end());
    entry->m_node = &node;
    *m_claims.TryEmplace(&node).first = NodeClaim{entry, true};
}

void DT_VectorDrawingCommand::ForgetClaims(const UT_Node& node)
{
    if (!m_claimsKnown || m_claims.Size() == 0)
        return;
    // Most nodes that go are one layer node: the list stays off the heap for them.
    GR_SmallVector<const UT_Node*, 16> pending;
    pending.push_back(&node);
    while (!pending.empty()) {
        const UT_Node* current = pending.back();
        pending.resize(pending.size() - 1);
        if (NodeClaim* claim = FindClaim(current))
            claim->m_claimed = false;
        for (const UT_Node* child = current->GetFirstChild(); child; child = child->GetNext())
            pending.push_back(child);
    }
}

void DT_VectorDrawingCommand::Unclaim(Journal::iterator entry)
{
    if (!m_claimsKnown || !entry->m_node)
        return;
    NodeClaim* claim = FindClaim(entry->m_node);
    if (!claim || claim->m_entry != entry)
        return;
    for (auto earlier = entry; earlier != m_journal.begin();) {
        --earlier;
        if (earlier->m_node == entry->m_node) {
            claim->m_entry = earlier;
            return;
        }
    }
    claim->m_claimed = false;
}

void DT_VectorDrawingCommand::PassClaims(const UT_Node& from, const UT_Node& to)
{
    if (!m_claimsKnown)
        return;
    NodeClaim* claim = FindClaim(&from);
    if (!claim)
        return;
    const Journal::iterator last = claim->m_entry;
    claim->m_claimed = false;
    *m_claims.TryEmplace(&to).first = NodeClaim{last, true};
    for (Info& entry : m_journal) {
        if (entry.m_node == &from)
            entry.m_node = &to;
    }
}

void DT_VectorDrawingCommand::DropClaims()
{
    // The entries' node names stay behind unread: every use of them asks whether the claims are known first.
    m_claims = GR_StrokeTable<NodeClaim>();
    m_claimsKnown = false;
}

void DT_VectorDrawingCommand::EraseEvent(Journal::iterator entry)
{
    for (auto later = std::next(entry); later != m_journal.end(); ++later) {
        if (!(later->m_key == entry->m_key))
            continue;
        const Event removed = EventOf(*entry);
        const Event next = EventOf(*later);
        const UT_NodePosition carried = GR_Utilities::TransformForwardWithEvent(next, entry->m_position);
        if (carried.GetIndexes().empty())
            break; // the node went with a later change: nothing further depends on it
        later->m_position = GR_Utilities::TransformBackwardWithEvent(removed, later->m_position);
        if (later->m_type == Event::NodeMoved)
            later->m_secondPosition = GR_Utilities::TransformBackwardWithEvent(removed, later->m_secondPosition);
        entry->m_position = carried;
    }
    Unclaim(entry);
    m_size -= SizeOf(*entry);
    m_journal.erase(entry);
}

void DT_VectorDrawingCommand::Append(const AS_DrawingKey& key, const Event& event, UT_SharedPtr<DB_MemFile> snapshot)
{
    Info entry;
    entry.m_key = key;
    entry.m_type = static_cast<std::uint32_t>(event.m_type);
    entry.m_position = event.m_position;
    entry.m_secondPosition = event.m_secondPosition;
    entry.m_snapshot = std::move(snapshot);
    m_lastLevels.Record(AS_GlobalCellIteratorObservable.GetAbsoluteSelection(), m_lastLevels);
    entry.m_levels = m_lastLevels;
    entry.m_cell = AS_GlobalCellIteratorObservable.GetCurrentPos();
    m_journal.push_back(std::move(entry));
    m_size += SizeOf(m_journal.back());
}

void DT_VectorDrawingCommand::SetDelta(Info& entry, std::shared_ptr<DT_StrokeDelta> delta)
{
    m_size -= SizeOf(entry);
    entry.m_delta = std::move(delta);
    m_size += SizeOf(entry);
}

unsigned DT_VectorDrawingCommand::SizeOf(const Info& entry)
{
    return s_entrySize + (entry.m_snapshot ? entry.m_snapshot->GetLength() : 0) +
           static_cast<unsigned>(entry.m_delta ? entry.m_delta->GetSize() : 0);
}

void DT_VectorDrawingCommand::AppendWithSnapshot(const AS_DrawingKey& key, const Event& event, const UT_Node& node)
{
    Append(key, event, StoreNode(node));
    std::vector<UT_SharedPtr<GR_Color>> colors;
    GR_ForEachLayer(node, [&colors](const GR_Layer& layer) {
        for (const GR_VectorStroke* stroke : layer.GetStrokes()) {
            colors.push_back(stroke->GetColor(GR_VectorStroke::Side0));
            colors.push_back(stroke->GetColor(GR_VectorStroke::Side1));
        }
    });
    // A node without strokes (a layer emptied before it goes) has no references to give back.
    if (!colors.empty())
        m_journal.back().m_colors = std::make_shared<const std::vector<UT_SharedPtr<GR_Color>>>(std::move(colors));
}

void DT_VectorDrawingCommand::AppendLayerChange(const AS_DrawingKey& key, const Event& event,
                                                const GR_VectorDrawingObj& drawing, const UT_Node& node)
{
    const auto* layerNode = dynamic_cast<const GR_LayerNode*>(&node);
    const GR_Layer* layer = layerNode ? layerNode->GetLayer() : nullptr;
    if (!layer) {
        AppendWithSnapshot(key, event, node);
        return;
    }
    Append(key, event, nullptr);
    m_journal.back().m_type = s_strokesChanged;
    m_watched.push_back(Watched{std::prev(m_journal.end()), &drawing, std::make_unique<DT_StrokeCapture>(*layer)});
    if (!m_watchedLayers)
        m_watchedLayers = std::make_unique<WatchedLayers>();
    m_watchedLayers->Add(*layer);
}

void DT_VectorDrawingCommand::Seal()
{
    SealWatched(nullptr);
    // The edit is over: the nodes named may go, and their addresses be taken again.
    DropClaims();
}

void DT_VectorDrawingCommand::SealWatched(const GR_VectorDrawingObj* drawing, const GR_Layer* erasing)
{
    std::erase_if(m_watched, [this, drawing, erasing](Watched& watched) {
        if (drawing && watched.m_drawing != drawing)
            return false;
        // A layer taken away without the erase being announced leaves nothing to compare with: its entry stays
        // empty rather than read freed memory. Each layer is looked up by itself: an edit of hundreds of layers in a
        // drawing of thousands must not walk them all.
        const GR_Layer* layer = watched.m_capture->GetLayer();
        const bool present = layer == erasing || m_watchedLayers->IsIn(layer, *watched.m_drawing);
        m_watchedLayers->Remove(layer);
        auto delta = std::make_shared<DT_StrokeDelta>(present ? watched.m_capture->Seal() : DT_StrokeDelta());
        // Strokes that came back to where they were leave nothing to undo: no entry, so that an edit that changed
        // nothing files nothing.
        if (delta->IsEmpty()) {
            Unclaim(watched.m_entry);
            m_size -= SizeOf(*watched.m_entry);
            m_journal.erase(watched.m_entry);
        } else {
            SetDelta(*watched.m_entry, std::move(delta));
        }
        return true;
    });
    // While the edit goes on the table stays for the next layer watched (a nudge watches thousands in turn, one at a
    // time); once everything is sealed it goes, and with it its watch of every layer deletion.
    if (!drawing && m_watchedLayers && m_watchedLayers->IsEmpty())
        m_watchedLayers.reset();
}

bool DT_VectorDrawingCommand::IsWatched(Journal::const_iterator entry) const
{
    for (const Watched& watched : m_watched) {
        if (watched.m_entry == entry)
            return true;
    }
    return false;
}

AS_DrawingKey DT_VectorDrawingCommand::KeyOf(const GR_VectorDrawingObj& drawing)
{
    // One edit sends many events for one drawing; the key found first stays valid while the edit lasts.
    if (m_lastDrawing != &drawing) {
        m_lastKey = GetDrawingId(drawing);
        m_lastDrawing = &drawing;
    }
    return m_lastKey;
}

AS_DrawingKey DT_VectorDrawingCommand::GetDrawingId(const GR_VectorDrawingObj& drawing)
{
    CDopeSheetObj* scene = AS_GlobalCellIteratorObservable.GetDopeSheet();
    if (!scene)
        return kNoDrawing;
    auto keyIn = [&](const AS_DopeSheetLevelObj* level) -> AS_DrawingKey {
        const auto* vector = dynamic_cast<const AS_VectorGraphicLevelObj*>(level);
        if (!vector)
            return kNoDrawing;
        const DopeSheetDrawingId id = FindLoadedDrawing(*vector, drawing);
        return id == -1 ? kNoDrawing : AS_DrawingKey(scene->GetId(), vector->GetCommonLevelId(), id);
    };
    // The drawing being edited is nearly always the current cell's: found without a search.
    AS_DopeSheetLevelObj* current = AS_GlobalCellIteratorObservable.GetCurrentLevelPtr();
    if (auto* level = dynamic_cast<AS_VectorGraphicLevelObj*>(current)) {
        AS_DopeSheetDrawingObj* cell = AS_GlobalCellIteratorObservable.GetDrawing();
        if (IsDrawingOf(cell, drawing))
            return AS_DrawingKey(scene->GetId(), level->GetCommonLevelId(), cell->GetDrawingId());
    }
    AS_DrawingKey key = keyIn(current);
    if (!(key == kNoDrawing))
        return key;
    const AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
    for (int i = 0, count = order ? order->GetSize() : 0; i < count; ++i) {
        const AS_DopeSheetLevelObj* level = order->GetLevelPtr(static_cast<unsigned>(i));
        if (level == current)
            continue;
        key = keyIn(level);
        if (!(key == kNoDrawing))
            return key;
    }
    return kNoDrawing;
}

// --- Node snapshots ----------------------------------------------------------------------------------------------

DB_MemFile* DT_VectorDrawingCommand::StoreNode(const UT_Node& node)
{
    std::unique_ptr<DB_MemFile> file = NewSnapshotFile();
    CPersistentStore store(*file, true);
    GR_VectorDrawingRecord::StoreNode(node, store);
    // The node record keeps no serials; the strokes' serials follow it.
    const std::vector<std::uint64_t> serials = GR_VectorDrawingRecord::StrokeSerials(node);
    store << static_cast<std::uint32_t>(serials.size());
    for (std::uint64_t serial : serials)
        store << static_cast<unsigned long long>(serial);
    // Kept for the life of the undo step: a nudge of a drawing of thousands of layers keeps one for each layer.
    file->ShrinkToFit();
    file->Reset();
    return file.release();
}

std::unique_ptr<UT_Node> DT_VectorDrawingCommand::LoadNode(DB_MemFile& snapshot, GR_VectorDrawingObj& drawing,
                                                           const std::vector<UT_SharedPtr<GR_Color>>* colors)
{
    snapshot.Reset();
    CPersistentStore store(snapshot, true);
    std::unique_ptr<UT_Node> node = GR_VectorDrawingRecord::LoadNode(drawing, store);
    if (node && snapshot.GetBytesLeft() >= 4) {
        std::uint32_t count = 0;
        store >> count;
        store.CheckBytesLeft(static_cast<std::uint64_t>(count) * 8);
        std::vector<std::uint64_t> serials(count);
        for (std::uint64_t& serial : serials) {
            unsigned long long value = 0;
            store >> value;
            serial = value;
        }
        // A snapshot whose serials do not fit its layers keeps the new serials from the first that does not.
        GR_VectorDrawingRecord::GiveStrokeSerialsBack(*node, serials);
    }
    if (node && colors)
        DT_VectorDrawingCommandSnapshot::GiveColorsBack(*node, *colors);
    snapshot.Reset();
    return node;
}

std::unique_ptr<UT_Node> DT_VectorDrawingCommand::LoadTextNode(DB_MemFile& snapshot, GR_VectorDrawingObj& drawing)
{
    snapshot.Reset();
    CPersistentStore store(snapshot, true);
    std::unique_ptr<UT_Node> node = GR_VectorDrawingRecord::LoadTextNode(drawing, store);
    snapshot.Reset();
    return node;
}

// --- Replay ------------------------------------------------------------------------------------------------------

UT_Command* DT_VectorDrawingCommand::Execute()
{
    Seal();
    if (m_journal.empty())
        return nullptr;
    // Every target is found first, so a missing one fails the undo before anything changed.
    std::map<std::pair<DopeSheetLevelId, DopeSheetDrawingId>, GR_VectorDrawingObj*> drawings;
    for (auto it = m_journal.rbegin(); it != m_journal.rend(); ++it) {
        auto id = std::make_pair(it->m_key.GetCommonLevelId().GetId(), it->m_key.GetDrawingId());
        if (!drawings.count(id))
            drawings[id] = &GetDrawingWithInfo(*it, false);
    }
    DT_DrawingToolManager* manager = GetToolManager();
    DB_MemFile* selection = manager ? StoreCurrentToolSelection(*manager) : nullptr;
    // The replay may delete what the current manager's selection holds: the holder lets go now, without reading what
    // it holds, and keeps its backup. A snapshot restored below adds to the holder, and a later member of the same
    // undo step takes its snapshot from it: neither may find deleted strokes there.
    if (DT_DrawingToolManager* current = GetCurrentManager())
        current->GetSelection().Clear();
    auto redo = std::make_unique<DT_VectorDrawingCommand>(selection, m_context.GetSceneId(), m_toolAware);
    GetDrawingWithInfo(*m_journal.rbegin(), true);
    // The strokes each drawing loses and gains are noted as they go, so that the editing interface keeps its index of
    // the strokes instead of indexing the whole drawing again.
    for (auto& [id, drawing] : drawings)
        drawing->OpenStrokeLedger();
    try {
        for (auto it = m_journal.rbegin(); it != m_journal.rend(); ++it) {
            GR_VectorDrawingObj& drawing =
                *drawings.at({it->m_key.GetCommonLevelId().GetId(), it->m_key.GetDrawingId()});
            Replay(*it, drawing, *redo);
        }
    } catch (...) {
        for (auto& [id, drawing] : drawings)
            drawing->AbandonStrokeLedger();
        throw;
    }
    for (auto& [id, drawing] : drawings)
        drawing->CloseStrokeLedger();
    redo->Seal();
    // Every view and tool manager showing a drawing hears of its change, not only the one whose view has the focus:
    // they may hold strokes and caches of the content the replay replaced. The manager whose view has the focus is
    // left out: a tool-aware command deals with it below, and otherwise its own tool replays the journal.
    NotifyDrawingsChanged(GetCurrentManager());
    if (manager) {
        manager->ResetCurrentTool();
        AS_CellIteratorObserverData data{1, -1};
        AS_GlobalCellIteratorObservable.UpdateAllObserver(nullptr, data);
        if (m_toolSelection)
            RestoreCurrentToolSelection(*manager, *m_toolSelection);
    }
    return redo.release();
}

void DT_VectorDrawingCommand::NotifyDrawingsChanged(AS_DopeSheetObserverInterface* sender) const
{
    CAnimationSetObj* project = CAnimationSetObj::s_pAS;
    CDopeSheetObj* scene = AS_GlobalCellIteratorObservable.GetDopeSheet();
    if (!project || !scene)
        return;
    std::set<std::pair<DopeSheetLevelId, DopeSheetDrawingId>> told;
    for (const Info& entry : m_journal) {
        DopeSheetLevelId const level = entry.m_key.GetCommonLevelId().GetId();
        if (!told.emplace(level, entry.m_key.GetDrawingId()).second)
            continue;
        auto* drawingLevel = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelPtr(entry.m_key.GetCommonLevelId()));
        AS_DopeSheetDrawingObj* drawing = drawingLevel ? drawingLevel->GetDrawing(entry.m_key.GetDrawingId()) : nullptr;
        project->GetDopeSheetNotifProxy()->NotifyDrawingLevel(sender, AS_DopeSheetUpdateData::kDrawingContentRestored,
                                                              entry.m_key, *scene, drawingLevel, drawing);
    }
}

void DT_VectorDrawingCommand::Replay(const Info& entry, GR_VectorDrawingObj& drawing,
                                     DT_VectorDrawingCommand& redo) const
{
    // The redo journal names the drawing by this entry's key; its look-up is never needed.
    redo.m_lastDrawing = &drawing;
    redo.m_lastKey = entry.m_key;
    switch (entry.m_type) {
    case Event::NodeCreated: {
        UT_Node* node = drawing.GetNodeAt(entry.m_position);
        if (!node)
            return;
        redo.AddEvent(drawing, *node, Event(Event::NodeErased, entry.m_position));
        drawing.Erase(node);
        return;
    }
    case Event::NodeErased: {
        std::unique_ptr<UT_Node> node =
            entry.m_snapshot ? LoadNode(*entry.m_snapshot, drawing, entry.m_colors.get()) : std::make_unique<UT_Node>();
        if (!drawing.InsertNodeAt(entry.m_position, *node))
            return;
        UT_Node& inserted = *node.release();
        redo.AddEvent(drawing, inserted, Event(Event::NodeCreated, entry.m_position));
        return;
    }
    case Event::LayerChanged: {
        UT_Node* present = drawing.GetNodeAt(entry.m_position);
        if (!present || !entry.m_snapshot)
            return;
        redo.AddEvent(drawing, *present, Event(Event::LayerChanged, entry.m_position));
        std::unique_ptr<UT_Node> before = LoadNode(*entry.m_snapshot, drawing, entry.m_colors.get());
        UT_Node& restored = *before.release();
        present->AddBefore(restored);
        redo.PassClaims(*present, restored);
        drawing.Erase(present);
        // Noted after the strokes left: the snapshot's strokes may carry the serials of those it replaces.
        drawing.NoteStrokesCame(restored);
        return;
    }
    case s_strokesChanged: {
        GR_Layer* layer = drawing.GetLayerAt(entry.m_position);
        if (!layer || !entry.m_delta)
            return;
        // The layer's strokes are noted whole: the delta deletes, makes and changes strokes of it.
        const UT_Node* node = drawing.GetNodeAt(entry.m_position);
        drawing.NoteStrokesLeaving(*node);
        auto inverse = std::make_shared<DT_StrokeDelta>(entry.m_delta->Revert(*layer));
        drawing.NoteStrokesCame(*node);
        redo.Append(entry.m_key, Event(Event::LayerChanged, entry.m_position), nullptr);
        redo.m_journal.back().m_type = s_strokesChanged;
        redo.SetDelta(redo.m_journal.back(), std::move(inverse));
        redo.Claim(*node);
        return;
    }
    case Event::NodeMoved: {
        UT_Node* node = drawing.GetNodeAt(entry.m_secondPosition);
        if (!node)
            return;
        node->DetachFromGraph();
        if (!drawing.InsertNodeAt(entry.m_position, *node)) {
            // Put back where it was rather than lose it.
            drawing.InsertNodeAt(entry.m_secondPosition, *node);
            return;
        }
        redo.AddEvent(drawing, *node, Event(Event::NodeMoved, entry.m_secondPosition, entry.m_position));
        return;
    }
    default:
        return;
    }
}

GR_VectorDrawingObj& DT_VectorDrawingCommand::GetDrawingWithInfo(const Info& entry, bool restoreCell)
{
    CDopeSheetObj* scene = AS_GlobalCellIteratorObservable.GetDopeSheet();
    AS_DopeSheetLevelObj* level = scene ? scene->GetLevelPtr(entry.m_key.GetCommonLevelId()) : nullptr;
    auto* drawingLevel = dynamic_cast<AS_DrawingLevelObj*>(level);
    if (!drawingLevel)
        throw std::runtime_error("DT_VectorDrawingCommand::GetDrawingWithInfo invalid level");
    AS_DopeSheetDrawingObj* cell = drawingLevel->GetDrawing(entry.m_key.GetDrawingId());
    if (!cell)
        throw std::runtime_error("DT_VectorDrawingCommand::GetDrawingWithInfo invalid drawing");
    GR_VectorDrawingObj* drawing = VectorContentOf(*cell);
    if (!drawing)
        throw std::runtime_error("DT_VectorDrawingCommand::GetDrawingWithInfo invalid retval");
    if (restoreCell) {
        if (!(entry.m_levels == AS_GlobalCellIteratorObservable.GetAbsoluteSelection()))
            AS_GlobalCellIteratorObservable.SetAbsoluteSelection(entry.m_levels);
        if (!(entry.m_cell == AS_GlobalCellIteratorObservable.GetCurrentPos()))
            AS_GlobalCellIteratorObservable.SetCurrentPos(entry.m_cell.GetFrame(), entry.m_cell.GetLevel());
    }
    return *drawing;
}

unsigned DT_VectorDrawingCommand::GetSize() const
{
    return m_size;
}

void DT_VectorDrawingCommand::RestoreContext()
{
    m_context.Restore();
}

// --- The current tool --------------------------------------------------------------------------------------------

DT_DrawingToolManager* DT_VectorDrawingCommand::GetToolManager() const
{
    return m_toolAware ? GetCurrentManager() : nullptr;
}

DT_DrawingToolManager* DT_VectorDrawingCommand::GetCurrentManager()
{
    if (!DT_ToolHost::Hook().Get())
        return nullptr;
    return dynamic_cast<DT_DrawingToolManager*>(DT_ToolHost::Get().GetCurrentToolManager());
}

DB_MemFile* DT_VectorDrawingCommand::StoreCurrentToolSelection(DT_DrawingToolManager& manager)
{
    if (!manager.GetDrawingTool() || !manager.IsCurrentToolManager())
        return nullptr;
    std::unique_ptr<DB_MemFile> file = NewSnapshotFile();
    CPersistentStore store(*file, true);
    manager.StoreSelection(store);
    file->Reset();
    return file.release();
}

DB_MemFile* DT_VectorDrawingCommand::StoreCurrentToolSelection(DT_DrawingToolManager& manager,
                                                               const DB_MemFile& holderRecord)
{
    if (!manager.GetDrawingTool() || !manager.IsCurrentToolManager())
        return nullptr;
    auto file = std::make_unique<DB_MemFile>();
    // The holder's record registers no objects: the tool's part may follow it under a store of its own.
    file->Write(holderRecord.GetBuffer(), holderRecord.GetLength());
    CPersistentStore store(*file, true);
    manager.StoreToolSelection(store);
    file->Reset();
    return file.release();
}

void DT_VectorDrawingCommand::RestoreCurrentToolSelection(DT_DrawingToolManager& manager, DB_MemFile& file)
{
    if (!manager.GetDrawingTool() || !manager.IsCurrentToolManager())
        return;
    file.Reset();
    CPersistentStore store(file, true);
    manager.RestoreSelection(store);
    file.Reset();
}

// --- Stored form -------------------------------------------------------------------------------------------------

bool DT_VectorDrawingCommand::Store(CPersistentStore& store) const
{
    store << m_toolAware << (m_toolSelection != nullptr);
    if (m_toolSelection)
        m_toolSelection->Store(store);
    store << m_context.GetSceneId().GetId() << static_cast<std::uint32_t>(m_journal.size());
    for (const Info& entry : m_journal)
        store << entry;
    return true;
}

bool DT_VectorDrawingCommand::Load(CPersistentStore& store)
{
    bool hasSelection = false;
    store >> m_toolAware >> hasSelection;
    m_toolSelection.reset();
    if (hasSelection) {
        auto file = std::make_unique<DB_MemFile>();
        file->Load(store);
        m_toolSelection = std::move(file);
    }
    std::int32_t scene = -1;
    std::uint32_t count = 0;
    store >> scene >> count;
    m_context = GUT_CommandContext(AS_DopeSheetId(scene));
    m_journal.clear();
    m_size = 0;
    m_watched.clear();
    m_watchedLayers.reset();
    m_lastDrawing = nullptr;
    DropClaims();
    for (std::uint32_t i = 0; i < count; ++i) {
        m_journal.emplace_back();
        store >> m_journal.back();
        m_size += SizeOf(m_journal.back());
    }
    return true;
}

namespace {

void StorePosition(CPersistentStore& store, const UT_NodePosition& position)
{
    store << static_cast<std::uint32_t>(position.GetIndexes().size());
    for (std::uint32_t index : position.GetIndexes())
        store << index;
}

UT_NodePosition LoadPosition(CPersistentStore& store)
{
    std::uint32_t count = 0;
    store >> count;
    store.CheckBytesLeft(static_cast<std::uint64_t>(count) * 4);
    UT_NodePosition position;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t index = 0;
        store >> index;
        position.Append(index);
    }
    return position;
}

} // namespace

CPersistentStore& operator<<(CPersistentStore& store, const DT_VectorDrawingCommand::Info& entry)
{
    store << entry.m_key << entry.m_type;
    StorePosition(store, entry.m_position);
    StorePosition(store, entry.m_secondPosition);
    store.StoreRegisteredObj(entry.m_snapshot.Get());
    store << entry.m_levels << entry.m_cell;
    if (entry.m_type == DT_VectorDrawingCommand::s_strokesChanged)
        (entry.m_delta ? *entry.m_delta : DT_StrokeDelta()).Store(store);
    return store;
}

CPersistentStore& operator>>(CPersistentStore& store, DT_VectorDrawingCommand::Info& entry)
{
    store >> entry.m_key >> entry.m_type;
    if (entry.m_type > DT_VectorDrawingCommand::s_strokesChanged)
        throw DB_Exception(store.UnexpectedDataMessage());
    entry.m_position = LoadPosition(store);
    entry.m_secondPosition = LoadPosition(store);
    entry.m_snapshot = store.GetRegisterObjList().LoadRegisteredObjAs<DB_MemFile>(store);
    store >> entry.m_levels >> entry.m_cell;
    if (entry.m_type == DT_VectorDrawingCommand::s_strokesChanged) {
        auto delta = std::make_shared<DT_StrokeDelta>();
        delta->Load(store);
        entry.m_delta = std::move(delta);
    }
    return store;
}
