#pragma once

#include "app/drawtools/DT_StrokeDelta.h"
#include "document/scene/AS_DrawingKey.h"
#include "document/scene/AS_LevelsSelection.h"
#include "document/scene/CSelection.h"
#include "foundation/commands/GUT_CommandContext.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/shared/UT_SharedPtr.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_StrokeTable.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class AS_DopeSheetObserverInterface;
class AS_DopeSheetDrawingObj;
class CPersistentStore;
class DT_DrawingToolManager;
class GR_Color;
class GR_VectorDrawingObj;
class GR_VectorStroke;
class UT_Node;

// The level selection a journal entry was recorded with. The entries recorded with one selection, cursor included,
// share a single copy of it: an edit of thousands of layers records it for each of their changes.
class DT_RecordedLevels
{
public:
    DT_RecordedLevels();
    DT_RecordedLevels& operator=(const AS_LevelsSelection& levels);
    DT_RecordedLevels& operator=(AS_LevelsSelection&& levels);
    // The selection, shared with the recent one when it is the same.
    void Record(const AS_LevelsSelection& levels, const DT_RecordedLevels& recent);

    const AS_LevelsSelection& Get() const { return *m_levels; }
    operator const AS_LevelsSelection&() const { return *m_levels; }

    friend bool operator==(const DT_RecordedLevels& recorded, const AS_LevelsSelection& levels)
    {
        return recorded.Get() == levels;
    }
    friend CPersistentStore& operator<<(CPersistentStore& store, const DT_RecordedLevels& recorded);
    friend CPersistentStore& operator>>(CPersistentStore& store, DT_RecordedLevels& recorded);

private:
    std::shared_ptr<const AS_LevelsSelection> m_levels;
};

// One tool edit of vector drawings as an undoable command. It does not keep the drawings: it keeps a journal of the
// changes made to nodes of their layer trees, with a snapshot of a node wherever its earlier state is needed. A
// change of the strokes of a layer keeps only the strokes the edit removed, added or recoloured: the layer is watched
// from its first announced change until the command is sealed, when the edit is over.
// Executing it replays the journal backwards, which takes the edit back, and journals what it changes into the
// command that redoes it.
//
// A command made by the tool manager's undo bracket is tool-aware: replaying it resets the current tool, tells the
// cell iterator's observers and gives the current tool back the selection it held before.
class DT_VectorDrawingCommand : public UT_Command
{
public:
    using Event = GR_DrawingAccess::GR_Listener::Event;
    // A journal entry beyond the listener's events: the strokes of the layer node at the position changed as the
    // entry's delta says.
    static constexpr std::uint32_t s_strokesChanged = 4;

    // One change of one node. Positions are valid in the drawing's tree as it stood at the change: after every
    // earlier entry of the same drawing, before every later one.
    struct Info
    {
        AS_DrawingKey m_key{AS_DopeSheetId(-1), AS_CommonLevelId(), -1};
        std::uint32_t m_type = Event::NodeCreated;
        UT_NodePosition m_position;
        UT_NodePosition m_secondPosition;
        // The node as it was before the command; shared between an entry and the erase entry replacing it.
        UT_SharedPtr<DB_MemFile> m_snapshot;
        // The colour references of the snapshot's strokes, side by side in record order, which its record can only
        // copy: what the node shared with the strokes of other entries' deltas it shares again when it is put back.
        // Kept in memory only.
        std::shared_ptr<const std::vector<UT_SharedPtr<GR_Color>>> m_colors;
        // Of a strokes-changed entry; null until the command is sealed.
        std::shared_ptr<DT_StrokeDelta> m_delta;
        DT_RecordedLevels m_levels;
        CSelection m_cell;
        // The node the entry speaks of while the command records: a name for it, never followed. Kept in memory
        // only.
        const UT_Node* m_node = nullptr;
    };
    using Journal = std::list<Info>;

    // Stored sizes, for the undo history's limit.
    static constexpr unsigned s_entrySize = 84;

    // Not tool-aware, the current scene.
    DT_VectorDrawingCommand();
    explicit DT_VectorDrawingCommand(const AS_DopeSheetId& scene);
    // Takes the tool-selection snapshot (null allowed).
    DT_VectorDrawingCommand(DB_MemFile* toolSelection, const AS_DopeSheetId& scene, bool toolAware);
    ~DT_VectorDrawingCommand() override;

    void AddEvent(const GR_VectorDrawingObj& drawing, const UT_Node& node, const Event& event);
    // Turns what the watched layers changed into deltas and stops watching. Whoever journals into the command seals
    // it when the edit is over, while the layers are still those it watched.
    void Seal();

    // Null for an empty journal. Every entry's drawing is found before the first one is replayed: a missing level
    // or drawing throws and leaves every drawing as it was.
    UT_Command* Execute() override;
    unsigned GetSize() const override;
    void RestoreContext() override;

    bool Store(CPersistentStore& store) const;
    bool Load(CPersistentStore& store);

    bool IsEmpty() const { return m_journal.empty(); }
    const Journal& GetJournal() const { return m_journal; }
    bool IsToolAware() const { return m_toolAware; }
    const AS_DopeSheetId& GetSceneId() const { return m_context.GetSceneId(); }
    const DB_MemFile* GetToolSelection() const { return m_toolSelection.get(); }

    // The manager's selection in a new memory stream; null unless it has a current tool and is the current manager.
    static DB_MemFile* StoreCurrentToolSelection(DT_DrawingToolManager& manager);
    // The same snapshot, made of a record of the holder the holder's backup already is: the same bytes without
    // walking the selection again.
    static DB_MemFile* StoreCurrentToolSelection(DT_DrawingToolManager& manager, const DB_MemFile& holderRecord);
    static void RestoreCurrentToolSelection(DT_DrawingToolManager& manager, DB_MemFile& file);

    // The key under which a drawing is journaled: searched among the drawings already loaded in the current scene,
    // never loading one; (-1, -1, -1) when none is it.
    static AS_DrawingKey GetDrawingId(const GR_VectorDrawingObj& drawing);

    // A node in its stored form, in a new rewound stream; and a new node read from such a stream, which is rewound
    // again so that it can be read any number of times.
    static DB_MemFile* StoreNode(const UT_Node& node);
    // With the colour references kept beside the snapshot, its strokes share them again.
    static std::unique_ptr<UT_Node> LoadNode(DB_MemFile& snapshot, GR_VectorDrawingObj& drawing,
                                             const std::vector<UT_SharedPtr<GR_Color>>* colors = nullptr);
    // The same for a node of the text tree.
    static std::unique_ptr<UT_Node> LoadTextNode(DB_MemFile& snapshot, GR_VectorDrawingObj& drawing);
    // The entry's drawing in the current scene, made when its cell has no content yet; with restoreCell, the cell
    // iterator is brought back to the entry's levels and cell. A missing level or drawing throws std::runtime_error.
    static GR_VectorDrawingObj& GetDrawingWithInfo(const Info& entry, bool restoreCell);

private:
    Journal::iterator GetPreviousEvent(const AS_DrawingKey& key, const UT_NodePosition& position);
    // The entry GetPreviousEvent finds for the node at the position, found by the node itself while the command
    // records: an edit of hundreds of layers would otherwise look back through all the earlier entries for each.
    Journal::iterator GetPreviousEventOf(const AS_DrawingKey& key, const UT_Node& node,
                                         const UT_NodePosition& position);
    // The entry just appended speaks of the node from now on.
    void Claim(const UT_Node& node);
    // The node and every node inside it are about to go: no later event speaks of them.
    void ForgetClaims(const UT_Node& node);
    // The entry is about to leave the journal: its node falls back on its earlier entry, if any.
    void Unclaim(Journal::iterator entry);
    // A node that takes another's place without an event (a replay putting a node's earlier state back) takes its
    // entries too.
    void PassClaims(const UT_Node& from, const UT_Node& to);
    // The journal is what it is without the nodes it speaks of (read from a store, or sealed): entries are found by
    // their positions from now on.
    void DropClaims();
    bool AdjustEvents(Journal::iterator previous, const Event& event, const GR_VectorDrawingObj& drawing);
    void EraseEvent(Journal::iterator entry);
    void Append(const AS_DrawingKey& key, const Event& event, UT_SharedPtr<DB_MemFile> snapshot);
    // Gives the entry its delta, counted in the command's size.
    void SetDelta(Info& entry, std::shared_ptr<DT_StrokeDelta> delta);
    static unsigned SizeOf(const Info& entry);
    // Appends the entry with a snapshot of the node and its colour references.
    void AppendWithSnapshot(const AS_DrawingKey& key, const Event& event, const UT_Node& node);
    // Journals the coming change of a layer node's content: watched stroke by stroke where the node holds a layer,
    // kept whole otherwise.
    void AppendLayerChange(const AS_DrawingKey& key, const Event& event, const GR_VectorDrawingObj& drawing,
                           const UT_Node& node);
    // Seals the watched layers of one drawing (all for null).
    // The layer of the node about to be erased, when given, is known to be in its drawing still.
    void SealWatched(const GR_VectorDrawingObj* drawing, const GR_Layer* erasing = nullptr);
    bool IsWatched(Journal::const_iterator entry) const;
    AS_DrawingKey KeyOf(const GR_VectorDrawingObj& drawing);
    void Replay(const Info& entry, GR_VectorDrawingObj& drawing, DT_VectorDrawingCommand& redo) const;
    // Tells the scene's observers but the sender, once for each drawing the journal names, that its content changed.
    void NotifyDrawingsChanged(AS_DopeSheetObserverInterface* sender) const;
    // The drawing tool manager the host names current, when this command is tool-aware; null otherwise.
    DT_DrawingToolManager* GetToolManager() const;
    // The drawing tool manager the host names current, whether or not this command is tool-aware.
    static DT_DrawingToolManager* GetCurrentManager();

    bool m_toolAware = false;
    std::unique_ptr<DB_MemFile> m_toolSelection;
    GUT_CommandContext m_context;
    Journal m_journal;
    // The sum of the entries' sizes, kept as entries come, go and get their deltas: the history asks for it as soon
    // as an edit of thousands of layers is filed, when its entries are no longer in the cache.
    unsigned m_size = 0;
    // The level selection of the last entry appended, which the next entries share while it stays the same.
    DT_RecordedLevels m_lastLevels;
    // The last drawing journaled and its key, so that one edit looks its drawing up once.
    const GR_VectorDrawingObj* m_lastDrawing = nullptr;
    AS_DrawingKey m_lastKey;
    // The layers watched until the command is sealed, each with its strokes-changed entry. Each capture is a deletion
    // watch: it hears of a stroke deleted from the stroke itself, announced or not.
    struct Watched
    {
        Journal::iterator m_entry;
        const GR_VectorDrawingObj* m_drawing = nullptr;
        std::unique_ptr<DT_StrokeCapture> m_capture;
    };
    std::vector<Watched> m_watched;
    // Which watched layers were deleted meanwhile, announced or not; there while layers are watched.
    class WatchedLayers;
    std::unique_ptr<WatchedLayers> m_watchedLayers;
    // The last entry that speaks of each node while the command records. Every change of the tree reaches the
    // command as an event, so the entry a node's position leads back to is the node's own last one. In one block:
    // a nudge of a drawing of thousands of layers claims one node for each, and a table of a node per claim grew
    // by walking them all again at each growth. A claim given up stays as an unclaimed slot.
    struct NodeClaim
    {
        Journal::iterator m_entry;
        bool m_claimed = false;
    };
    GR_StrokeTable<NodeClaim> m_claims;
    // The node's claim; null when it has none.
    NodeClaim* FindClaim(const UT_Node* node);
    bool m_claimsKnown = true;
};

CPersistentStore& operator<<(CPersistentStore& store, const DT_VectorDrawingCommand::Info& entry);
CPersistentStore& operator>>(CPersistentStore& store, DT_VectorDrawingCommand::Info& entry);
