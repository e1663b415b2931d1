/*
 * Undoable edits on drawings: clearing, removing, locking and renaming, each with the command that
 * turns it back. Execute looks its targets up afresh, refuses when it finds nothing to act on,
 * makes the change and returns the inverse for the caller to run later. Where content is at stake
 * the inverse writes it into its own memory stream while being constructed, so it has to be built
 * before the scene is touched. A stream starts with the selection, followed by records in the
 * selection's drawing order, and reading must consume them in exactly the order they were written.
 */
#include "document/commands/DC_DrawingCommand.h"

#include "document/commands/DC_DrawingSelection.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/tree/UT_Node.h"
#include "graphics/drawing/GR_DrawingObj.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorDrawingRecord.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include <utility>

namespace {

using Kind = AS_DopeSheetUpdateData;

// Raw pointers filled front to back by the lookups, so a level implies a scene and a drawing
// implies both; callers test only the deepest one they need. They are looked up again for each use
// rather than kept in a command, since other edits may run between an execution and its undo.
struct FoundDrawing
{
    CDopeSheetObj* scene = nullptr;
    AS_DrawingLevelObj* level = nullptr;
    AS_DopeSheetDrawingObj* drawing = nullptr;
};

// A level that is no longer a drawing level counts as gone.
FoundDrawing FindDrawing(const CAnimationSetObj& project, const AS_DrawingKey& key)
{
    // The scene comes from the key itself, so one selection can reach drawings of several scenes.
    // Each step runs only if the one before succeeded, and a missing link leaves the rest null.
    FoundDrawing found;
    found.scene = project.GetDopeSheet(key.GetDopeSheetId());
    if (found.scene)
        found.level = dynamic_cast<AS_DrawingLevelObj*>(found.scene->GetLevelPtr(key.GetCommonLevelId()));
    if (found.level)
        found.drawing = found.level->GetDrawing(key.GetDrawingId());
    return found;
}

// What an undo of a removal found of each drawing when it was built.
enum RemovedState : std::uint16_t
{
    // Written to the snapshot as 16-bit values, one for each drawing of the selection.
    // kDrawingMissing has to stay the largest, because reading takes anything above it as damaged
    // data.
    kSceneOrLevelMissing = 0,
    kDrawingExisted = 1,
    kDrawingMissing = 2,
};

// Lends the scene's palettes to the store while drawing content is written or read, so that colours are stored as
// references into them.
class PaletteScope
{
public:
    // SetPalettes returns the list that was in use, which is kept for the destructor to put back,
    // so scopes can nest. Without a scene the store gets no palettes.
    PaletteScope(CPersistentStore& store, const CDopeSheetObj* scene)
        : m_store(store), m_previous(store.SetPalettes(scene ? scene->GetPalList() : nullptr))
    {
    }
    // A copy would put the previous palettes back a second time, possibly while another scope is
    // still in force.
    PaletteScope(const PaletteScope&) = delete;
    PaletteScope& operator=(const PaletteScope&) = delete;
    ~PaletteScope() { m_store.SetPalettes(m_previous); }

private:
    CPersistentStore& m_store;
    CM_PaletteList* m_previous;
};

// The drawing of the key in the iterator's scene: clearing acts on the scene the selection was made in.
FoundDrawing FindInScene(CDopeSheetObj* scene, const AS_DrawingKey& key)
{
    // Unlike FindDrawing, this ignores the scene id inside the key and searches only the scene
    // passed in; a null scene gives an empty result.
    FoundDrawing found;
    found.scene = scene;
    if (scene)
        found.level = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelPtr(key.GetCommonLevelId()));
    if (found.level)
        found.drawing = found.level->GetDrawing(key.GetDrawingId());
    return found;
}

// Rewinds first, so a command can read its stream whatever position writing left it at. Afterwards
// the stream stands just behind the selection, where the caller goes on with the records that
// belong to its drawings.
DC_DrawingSelection ReadSelection(DB_MemFile& snapshot, CPersistentStore& store)
{
    snapshot.Reset();
    DC_DrawingSelection selection;
    store >> selection;
    return selection;
}

// Empties the listed cells, each in its own level, keeping their frames.
void EmptyListedCells(const CDopeSheetObj& scene, const DC_DrawingSelection::DrawingInfo& entry)
{
    // A listed cell names its own level, which need not be the drawing's: clones share drawings,
    // so one drawing can show in cells of several levels. Levels that have gone are skipped.
    for (const DC_DrawingSelection::CellInfo& cell : entry.cells) {
        if (auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene.GetLevelPtr(cell.level)))
            level->EmptyCells(cell.frame, 1);
    }
}

// Deletes the entry's drawing, or replaces its content when the entry carries some, and empties its listed cells.
// Notifies through proxy when one is given.
void RemoveDrawing(const DC_DrawingSelection::DrawingInfo& entry, const FoundDrawing& found,
                   AS_DopeSheetNotifProxy* proxy)
{
    // The scene and level must be present, which both callers check; the drawing may be null.
    // These two notifications come before the change, while the drawing pointer is still good, and
    // the one after it passes null instead.
    if (proxy) {
        proxy->NotifyDrawingLevel(nullptr, Kind::kDrawingRemovedOrRestored, entry.key, *found.scene, found.level,
                                  found.drawing);
        proxy->NotifyDrawingLevel(nullptr, Kind::kDrawingAboutToBeCleared, entry.key, *found.scene, found.level,
                                  found.drawing);
    }
    if (entry.GetDrawingData())
        found.level->SetDrawingFromDataStore(entry.key.GetDrawingId(), entry.GetDrawingData());
    else
        found.level->DeleteDrawing(entry.key.GetDrawingId());
    // Done after the drawing itself is dealt with, and also when its content was only replaced.
    EmptyListedCells(*found.scene, entry);
    if (proxy)
        proxy->NotifyDrawingLevel(nullptr, Kind::kDrawingsCleared, entry.key, *found.scene, found.level, nullptr);
}

// Reads back a drawing and its listed cells where they were; what has no level to go back to any more is read and
// dropped, so that the entries after it still read.
DopeSheetDrawingId LoadDrawingAndCells(CPersistentStore& store, const DC_DrawingSelection::DrawingInfo& entry,
                                       const FoundDrawing& found)
{
    // Reads in the order the undo's constructor wrote: the drawing, then one record for each
    // listed cell. The id returned is the one the level reports after loading, and the caller uses
    // it to find the drawing again.
    DopeSheetDrawingId id = entry.key.GetDrawingId();
    if (found.level) {
        id = found.level->LoadDrawing(store);
    } else {
        // Loading into a temporary moves the stream past the drawing's record; skipping the read
        // would make the next cell or state be read from the middle of this one.
        AS_DopeSheetDrawingObj dropped;
        dropped.Load(store);
    }
    for (const DC_DrawingSelection::CellInfo& cell : entry.cells) {
        auto* level = found.scene ? dynamic_cast<AS_DrawingLevelObj*>(found.scene->GetLevelPtr(cell.level)) : nullptr;
        if (level) {
            level->LoadCell(store, cell.frame);
            continue;
        }
        // A cell's record is a drawing id followed by an annotation, and both must be read to
        // reach the next record.
        DopeSheetDrawingId droppedId = -1;
        UT_String droppedAnnotation;
        store >> droppedId >> droppedAnnotation;
    }
    return id;
}

// The serials of a loaded vector drawing's strokes; none for a drawing not loaded, whose strokes nothing names yet.
std::vector<std::uint64_t> StrokeSerials(const AS_DopeSheetDrawingObj& drawing)
{
    // Bitmap or other content that is not a vector drawing fails the cast and gives an empty list,
    // just as a missing root does.
    const auto* content = dynamic_cast<const GR_VectorDrawingObj*>(drawing.GetLoadedDrawingObj());
    const UT_Node* root = content ? content->GetConstRootnode() : nullptr;
    return root ? GR_VectorDrawingRecord::StrokeSerials(*root) : std::vector<std::uint64_t>();
}

// Does nothing for a null drawing, for content that is not a loaded vector drawing or for an empty
// list; the strokes then keep the serials they were read back with.
void GiveStrokeSerialsBack(AS_DopeSheetDrawingObj* drawing, const std::vector<std::uint64_t>& serials)
{
    auto* content = drawing ? dynamic_cast<GR_VectorDrawingObj*>(drawing->GetLoadedDrawingObj()) : nullptr;
    UT_Node* root = content ? content->GetNonConstRootnode() : nullptr;
    if (root && !serials.empty())
        GR_VectorDrawingRecord::GiveStrokeSerialsBack(*root, serials);
}

} // namespace

// The stream is created here, so the derived constructors can write to it at once and the other
// methods use it without a null check.
DC_DrawingSnapshotCommand::DC_DrawingSnapshotCommand(CAnimationSetObj* animationSet, bool notify,
                                                     const AS_CellIterator& iterator, const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_iterator(iterator), m_snapshot(std::make_unique<DB_MemFile>())
{
}

// Defined here because the header only declares DB_MemFile, and destroying the owning pointer
// needs the complete type.
DC_DrawingSnapshotCommand::~DC_DrawingSnapshotCommand() = default;

unsigned DC_DrawingSnapshotCommand::GetSize() const
{
    // The stream's length is added because the snapshot lives outside the object and can be far
    // larger than it.
    return m_snapshot->GetLength() + static_cast<unsigned>(sizeof(*this));
}

void DC_DrawingSnapshotCommand::RestoreContext()
{
    // The iterator has to be set up again as well as the base's context, since the clearing
    // commands take their scene from it when they execute.
    DC_Command::RestoreContext();
    InitCellIterator(m_iterator);
}

void DC_DrawingSnapshotCommand::Reselect() const
{
    AS_GlobalCellIteratorObservable.CopySelection(m_iterator);
}

DC_ClearDrawingCommand::DC_ClearDrawingCommand(CAnimationSetObj* animationSet, bool notify,
                                               const AS_CellIterator& iterator, AS_DopeSheetId scene)
    : DC_DrawingSnapshotCommand(animationSet, notify, iterator, scene)
{
    // False leaves out the cells that show each drawing, which clearing does not touch. Only the
    // selection is stored here; the content is saved by the inverse at the moment of execution.
    DC_DrawingSelection selection;
    selection.BuildSelectionFromIterator(iterator, false);
    CPersistentStore store(*m_snapshot, true);
    store << selection;
}

DC_ClearDrawingCommand::DC_ClearDrawingCommand(CAnimationSetObj* animationSet, const DC_DrawingSelection& selection,
                                               bool notify, const AS_CellIterator& iterator, AS_DopeSheetId scene)
    : DC_DrawingSnapshotCommand(animationSet, notify, iterator, scene)
{
    // Used for redo: it takes over the undone command's selection as it is, so the same drawings
    // are cleared again even if the cells expose others by then.
    CPersistentStore store(*m_snapshot, true);
    store << selection;
}

UT_Command* DC_ClearDrawingCommand::Execute()
{
    CPersistentStore store(*m_snapshot, true);
    const DC_DrawingSelection selection = ReadSelection(*m_snapshot, store);
    CDopeSheetObj* scene = m_iterator.GetDopeSheet();
    // This first pass changes nothing. It finds out whether at least one drawing has content, so
    // that a refusal leaves no trace and builds no inverse. It also settles that the scene is not
    // null, because without one nothing is found.
    std::vector<FoundDrawing> toClear;
    for (auto entry = selection.BeginDrawing(); entry != selection.EndDrawing(); ++entry) {
        const FoundDrawing found = FindInScene(scene, entry->key);
        if (found.drawing && found.drawing->GetDrawingObj())
            toClear.push_back(found);
    }
    if (toClear.empty())
        return UT_Command::Refused();

    // Must come before the loop below, as its constructor copies the content that the loop
    // deletes. The smart pointer frees it should a later step throw.
    auto inverse =
        std::make_unique<DC_UnClearDrawingCommand>(GetAnimationSet(), selection, IsNotify(), m_iterator, GetSceneId());
    for (auto entry = selection.BeginDrawing(); entry != selection.EndDrawing(); ++entry) {
        const FoundDrawing found = FindInScene(scene, entry->key);
        if (!found.drawing)
            continue;
        // Sent before the deletion, so that listeners can still look at the drawing's content.
        if (IsNotify())
            GetNotifProxy()->NotifyDrawingLevel(nullptr, Kind::kDrawingAboutToBeCleared, entry->key, *scene,
                                                found.level, found.drawing);
        found.drawing->DeleteDrawing();
    }
    if (IsNotify()) {
        Reselect();
        // One closing notification with an empty key and no level or drawing stands for the whole
        // selection.
        GetNotifProxy()->NotifyDrawingLevel(nullptr, Kind::kDrawingsCleared, AS_DrawingKey(), *scene, nullptr, nullptr);
    }
    return inverse.release();
}

DC_UnClearDrawingCommand::DC_UnClearDrawingCommand(CAnimationSetObj* animationSet, const DC_DrawingSelection& selection,
                                                   bool notify, const AS_CellIterator& iterator,
                                                   const AS_DopeSheetId& scene)
    : DC_DrawingSnapshotCommand(animationSet, notify, iterator, scene)
{
    CPersistentStore store(*m_snapshot, true);
    store << selection;
    CDopeSheetObj* drawingScene = m_iterator.GetDopeSheet();
    // Declared after the store and therefore destroyed before it, so the previous palettes are put
    // back while the store still exists.
    const PaletteScope palettes(store, drawingScene);
    for (auto entry = selection.BeginDrawing(); entry != selection.EndDrawing(); ++entry) {
        const FoundDrawing found = FindInScene(drawingScene, entry->key);
        GR_DrawingObj* content = found.drawing ? found.drawing->GetDrawingObj() : nullptr;
        // Each drawing gets a flag, followed by its content only when the flag is 1. With three
        // drawings of which the second is empty, the stream holds the selection, 1, content, 0, 1,
        // content.
        store << static_cast<std::int32_t>(content ? 1 : 0);
        if (content)
            store.StoreObject(content);
        // Added for missing drawings too, as an empty list, so that the position in m_serials
        // matches the position in the selection.
        m_serials.push_back(found.drawing ? StrokeSerials(*found.drawing) : std::vector<std::uint64_t>());
    }
}

UT_Command* DC_UnClearDrawingCommand::Execute()
{
    CPersistentStore store(*m_snapshot, true);
    CDopeSheetObj* scene = m_iterator.GetDopeSheet();
    const PaletteScope palettes(store, scene);
    const DC_DrawingSelection selection = ReadSelection(*m_snapshot, store);
    if (!scene || selection.IsEmpty())
        return UT_Command::Refused();
    for (auto entry = selection.BeginDrawing(); entry != selection.EndDrawing(); ++entry) {
        std::int32_t hasContent = 0;
        // The flag is read for each entry before anything can skip it, and a 0 means no content
        // follows, so the drawing is left as it is.
        store >> hasContent;
        if (hasContent == 0)
            continue;
        // The content is read before checking that its drawing still exists. If the drawing has
        // gone, the object is freed at the end of the pass and the stream stands at the next flag.
        std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
        auto* content = dynamic_cast<GR_DrawingObj*>(object.get());
        if (!content)
            throw DB_Exception(store.UnexpectedDataMessage());
        const FoundDrawing found = FindInScene(scene, entry->key);
        if (!found.drawing)
            continue;
        // Ownership goes to the drawing, and the smart pointer lets go only after the call has
        // returned, so an exception thrown before then does not leak the content.
        found.drawing->SetDrawingObj(content);
        object.release();
        // The iterator's distance from the start is the index under which the constructor stored
        // this drawing's serials. They are given back only now because the strokes must exist
        // first.
        const auto index = static_cast<std::size_t>(std::distance(selection.BeginDrawing(), entry));
        if (index < m_serials.size())
            GiveStrokeSerialsBack(found.drawing, m_serials[index]);
        if (IsNotify())
            GetNotifProxy()->NotifyDrawingLevel(nullptr, Kind::kDrawingContentRestored, entry->key, *scene, found.level,
                                                nullptr);
    }
    if (IsNotify())
        GetNotifProxy()->NotifyDrawingLevel(nullptr, Kind::kClearingUndone, AS_DrawingKey(), *scene, nullptr, nullptr);
    // Can be built after the change, unlike the inverse of a clearing, because it stores just the
    // selection and no content.
    return new DC_ClearDrawingCommand(GetAnimationSet(), selection, IsNotify(), m_iterator, GetSceneId());
}

DC_RemoveDrawingCommand::DC_RemoveDrawingCommand(CAnimationSetObj* animationSet, bool notify,
                                                 const AS_CellIterator& iterator, const AS_DopeSheetId& scene)
    : DC_DrawingSnapshotCommand(animationSet, notify, iterator, scene)
{
    DC_DrawingSelection selection;
    // True also lists every cell that shows each drawing, since removal empties them all and not
    // only the selected ones.
    selection.BuildSelectionFromIterator(iterator, true);
    CPersistentStore store(*m_snapshot, true);
    store << selection;
    // Writes the replacement content that entries may carry, behind the selection; Execute loads
    // it back in the same order.
    selection.StoreDrawings(store);
}

DC_RemoveDrawingCommand::DC_RemoveDrawingCommand(CAnimationSetObj* animationSet, const DC_DrawingSelection& selection,
                                                 bool notify, const AS_CellIterator& iterator,
                                                 const AS_DopeSheetId& scene)
    : DC_DrawingSnapshotCommand(animationSet, notify, iterator, scene)
{
    CPersistentStore store(*m_snapshot, true);
    store << selection;
    selection.StoreDrawings(store);
}

UT_Command* DC_RemoveDrawingCommand::Execute()
{
    CPersistentStore store(*m_snapshot, true);
    DC_DrawingSelection selection = ReadSelection(*m_snapshot, store);
    selection.LoadDrawings(store);
    // A single drawing that still exists is enough to go on. Entries are looked up by the scene in
    // their key, not by the iterator's scene.
    const bool anyLeft = std::any_of(selection.BeginDrawing(), selection.EndDrawing(), [this](const auto& entry) {
        return FindDrawing(*GetAnimationSet(), entry.key).drawing != nullptr;
    });
    if (!anyLeft)
        return UT_Command::Refused();

    // Captures the drawings and their cells as they are now, which must happen before the loop
    // deletes them.
    auto inverse =
        std::make_unique<DC_UnRemoveDrawingCommand>(GetAnimationSet(), selection, IsNotify(), m_iterator, GetSceneId());
    if (IsNotify())
        Reselect();
    for (auto entry = selection.BeginDrawing(); entry != selection.EndDrawing(); ++entry) {
        const FoundDrawing found = FindDrawing(*GetAnimationSet(), entry->key);
        // Another edit may have taken this level away since the selection was made; the remaining
        // drawings are still handled.
        if (!found.level)
            continue;
        RemoveDrawing(*entry, found, IsNotify() ? GetNotifProxy() : nullptr);
    }
    // Sent once after the loop, when all listed cells have been emptied, rather than for each
    // drawing.
    if (IsNotify())
        GetNotifProxy()->NotifyTiming(nullptr, Kind::kTimingChanged, m_iterator);
    return inverse.release();
}

DC_UnRemoveDrawingCommand::DC_UnRemoveDrawingCommand(CAnimationSetObj* animationSet,
                                                     const DC_DrawingSelection& selection, bool notify,
                                                     const AS_CellIterator& iterator, const AS_DopeSheetId& scene)
    : DC_DrawingSnapshotCommand(animationSet, notify, iterator, scene)
{
    CPersistentStore store(*m_snapshot, true);
    store << selection;
    // Each entry gets a state, and only an existing drawing is followed by its content and cells.
    // For a drawing that exists with two listed cells the stream holds 1, the drawing, cell, cell;
    // for one that does not exist just 2, or 0 when its level is gone.
    for (auto entry = selection.BeginDrawing(); entry != selection.EndDrawing(); ++entry) {
        const FoundDrawing found = FindDrawing(*animationSet, entry->key);
        if (!found.level) {
            store << static_cast<std::uint16_t>(kSceneOrLevelMissing);
            continue;
        }
        if (!found.drawing) {
            store << static_cast<std::uint16_t>(kDrawingMissing);
            continue;
        }
        store << static_cast<std::uint16_t>(kDrawingExisted);
        found.level->StoreDrawing(store, entry->key.GetDrawingId());
        // Fills the gap left by entries that were passed over: if the first two drawings are
        // missing and the third exists, the list grows to three, with the first two empty. Missing
        // drawings at the end add nothing, so the list can be shorter than the selection and
        // readers must check the index.
        m_serials.resize(static_cast<std::size_t>(std::distance(selection.BeginDrawing(), entry)) + 1);
        m_serials.back() = StrokeSerials(*found.drawing);
        // Writes exactly one record for each listed cell, because reading counts on the length of
        // the same list. The drawing's own level, known to exist here, writes the record for a
        // level that has gone.
        for (const DC_DrawingSelection::CellInfo& cell : entry->cells) {
            auto* level = dynamic_cast<AS_DrawingLevelObj*>(found.scene->GetLevelPtr(cell.level));
            // A cell whose level has gone is kept as an empty cell (what a frame past the cells reads as).
            (level ? level : found.level)->StoreCell(store, level ? cell.frame : ~0u);
        }
    }
    m_snapshot->Reset();
}

UT_Command* DC_UnRemoveDrawingCommand::Execute()
{
    CPersistentStore store(*m_snapshot, true);
    const DC_DrawingSelection selection = ReadSelection(*m_snapshot, store);
    if (selection.IsEmpty())
        return UT_Command::Refused();
    if (IsNotify())
        Reselect();
    // Records the present state before anything is restored, which makes redo work. After a
    // removal the drawing is missing, so this inverse stores state 2; once the undo has brought
    // the drawing back, executing the inverse finds state 2 and deletes it again.
    auto inverse =
        std::make_unique<DC_UnRemoveDrawingCommand>(GetAnimationSet(), selection, IsNotify(), m_iterator, GetSceneId());
    for (auto entry = selection.BeginDrawing(); entry != selection.EndDrawing(); ++entry) {
        std::uint16_t state = kSceneOrLevelMissing;
        // Read for every entry, even when its level no longer exists, to stay in step with what
        // the constructor wrote.
        store >> state;
        const FoundDrawing found = FindDrawing(*GetAnimationSet(), entry->key);
        if (state == kDrawingExisted) {
            // Called without checking the level first, since the records have to be consumed
            // either way; the check afterwards only skips the work that needs a level.
            const DopeSheetDrawingId id = LoadDrawingAndCells(store, *entry, found);
            if (!found.level)
                continue;
            // The drawing is fetched again by the loaded id, because the pointer found before
            // loading is null for a drawing that had been removed.
            const auto index = static_cast<std::size_t>(std::distance(selection.BeginDrawing(), entry));
            if (index < m_serials.size())
                GiveStrokeSerialsBack(found.level->GetDrawing(id), m_serials[index]);
            if (IsNotify())
                GetNotifProxy()->NotifyDrawingLevel(nullptr, Kind::kDrawingContentRestored, entry->key, *found.scene,
                                                    found.level, found.level->GetDrawing(id));
        } else if (state == kDrawingMissing && found.level) {
            // The drawing did not exist when the snapshot was taken, so it goes, along with its
            // listed cells. A missing scene or level at that time, or a level that is gone now,
            // leaves nothing to do.
            RemoveDrawing(*entry, found, IsNotify() ? GetNotifProxy() : nullptr);
        } else if (state > kDrawingMissing) {
            // A value such as 3 was not written by the constructor, so the stream is out of step
            // and nothing after it can be read reliably.
            throw DB_Exception(store.UnexpectedDataMessage());
        }
    }
    if (IsNotify()) {
        // Selected again after the restoring, ahead of the timing notification, so listeners see
        // the selection together with the final cells.
        Reselect();
        GetNotifProxy()->NotifyTiming(nullptr, Kind::kTimingChanged, m_iterator);
    }
    return inverse.release();
}

DC_LockDrawingCommand::DC_LockDrawingCommand(CAnimationSetObj* animationSet, bool notify, bool lock,
                                             AS_CellIterator iterator, const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_lock(lock), m_iterator(iterator)
{
}

// Marks the command as working from its list, so that undoing does not depend on what the selected
// cells expose by then.
DC_LockDrawingCommand::DC_LockDrawingCommand(CAnimationSetObj* animationSet, bool notify, bool lock,
                                             const AS_CellIterator& iterator, std::vector<AS_DrawingKey> drawings,
                                             const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_lock(lock), m_iterator(iterator), m_drawings(std::move(drawings)),
      m_fromSelection(false)
{
}

void DC_LockDrawingCommand::RestoreContext()
{
    DC_Command::RestoreContext();
    InitCellIterator(m_iterator);
}

std::vector<AS_DrawingKey> DC_LockDrawingCommand::DrawingsToLock() const
{
    if (!m_fromSelection)
        return m_drawings;
    // Evaluated at each execution, so the drawings are those exposed at that moment; cells are not
    // needed for locking.
    DC_DrawingSelection selection;
    selection.BuildSelectionFromIterator(m_iterator, false);
    std::vector<AS_DrawingKey> keys;
    for (auto entry = selection.BeginDrawing(); entry != selection.EndDrawing(); ++entry)
        keys.push_back(entry->key);
    return keys;
}

UT_Command* DC_LockDrawingCommand::Execute()
{
    std::vector<AS_DrawingKey> changed;
    for (const AS_DrawingKey& key : DrawingsToLock()) {
        const FoundDrawing found = FindDrawing(*GetAnimationSet(), key);
        // Drawings already in the wanted state are left out of the changed list, and so out of the
        // inverse. Locking A (locked) and B (unlocked) records only B, and the inverse unlocks B
        // alone.
        if (!found.drawing || found.drawing->IsDrawingLocked() == m_lock)
            continue;
        found.drawing->LockDrawing(m_lock);
        changed.push_back(key);
    }
    if (changed.empty())
        return UT_Command::Refused();
    if (IsNotify()) {
        // One notification covers the whole selection.
        const FoundDrawing first = FindDrawing(*GetAnimationSet(), changed.front());
        AS_GlobalCellIteratorObservable.CopySelection(m_iterator);
        GetNotifProxy()->NotifyDrawingLevel(nullptr, Kind::kDrawingLockChanged, changed.front(), *first.scene,
                                            first.level, first.drawing);
    }
    // The list is moved only after the notification above has used its first key.
    return new DC_LockDrawingCommand(GetAnimationSet(), IsNotify(), !m_lock, m_iterator, std::move(changed),
                                     GetSceneId());
}

DC_RenameDrawingCommand::DC_RenameDrawingCommand(CAnimationSetObj* animationSet, bool notify,
                                                 AS_DopeSheetId drawingScene, DopeSheetLevelId level,
                                                 DopeSheetDrawingId drawing, const UT_String& name,
                                                 const AS_CellIterator& iterator, const AS_DopeSheetId& scene)
    : DC_Command(animationSet, notify, scene), m_iterator(iterator), m_name(name), m_drawingScene(drawingScene),
      m_level(level), m_drawing(drawing)
{
}

void DC_RenameDrawingCommand::RestoreContext()
{
    DC_Command::RestoreContext();
    InitCellIterator(m_iterator);
}

UT_Command* DC_RenameDrawingCommand::Execute()
{
    // The drawing's scene is stored apart from the scene id handed to the base, and the lookup
    // goes by the former.
    CDopeSheetObj* scene = GetAnimationSet()->GetDopeSheet(m_drawingScene);
    auto* level = scene ? dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelPtr(m_level)) : nullptr;
    AS_DopeSheetDrawingObj* drawing = level ? level->GetDrawing(m_drawing) : nullptr;
    if (!drawing)
        return UT_Command::Refused();
    // A copy of the suffix taken before renaming, because the inverse needs the old text after the
    // drawing has changed.
    const UT_String old = drawing->GetNameSuffix();
    drawing->Rename(m_name);
    auto* inverse = new DC_RenameDrawingCommand(GetAnimationSet(), IsNotify(), m_drawingScene, m_level, m_drawing, old,
                                                m_iterator, GetSceneId());
    if (IsNotify()) {
        // The selection is copied back only when the global one is in the renamed drawing's scene,
        // so that a rename made elsewhere does not disturb it.
        if (scene == AS_GlobalCellIteratorObservable.GetDopeSheet())
            AS_GlobalCellIteratorObservable.CopySelection(m_iterator);
        // Drawing keys use the common level id, while this command stores the level's own id, so
        // the key is put together from the level found.
        const AS_DrawingKey key(m_drawingScene, level->GetCommonLevelId(), m_drawing);
        GetNotifProxy()->NotifyDrawingLevel(nullptr, Kind::kDrawingRenamed, key, *scene, level, drawing);
    }
    return inverse;
}
