/*
 * Collects drawings by key, together with the cells that expose them, and moves that list and the
 * drawings' stored content through a persistent store. A selection is filled from a cell range or
 * key by key; both ways append to one vector, and the scene scan then adds cells to the entry just
 * appended. Each entry owns its content pointer, and copying an entry hands that pointer over.
 * Persistence takes two passes: the stream operators carry keys and cells, and StoreDrawings and
 * LoadDrawings carry content by entry position, so the entries must exist before their content is
 * loaded.
 */
#include "document/commands/DC_DrawingSelection.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_RegisterObjList.h"
#include "foundation/streams/DB_Exception.h"

#include <algorithm>
#include <cstdint>

namespace {

// Callers iterate over the cells of a single drawing without testing how many the selection holds.
const DC_DrawingSelection::CellCol dummyCellCol;

constexpr std::uint64_t kMinDrawingRecordSize = 16;
// Matches the cell operator below, which writes the level and the frame as two 32-bit values.
constexpr std::uint64_t kCellRecordSize = 8;

// Reads a stored count and checks that the stream can hold that many records, so that a damaged count is refused
// before anything is allocated.
std::size_t ReadCount(CPersistentStore& store, std::uint64_t recordSize)
{
    std::int32_t count = 0;
    store >> count;
    // The count is made unsigned before it is widened, so a negative one turns into a huge request
    // instead of wrapping: -1 becomes 4294967295, and times 16 that is 68719476720 bytes, which
    // still fits 64 bits.
    store.CheckBytesLeft(static_cast<std::uint64_t>(static_cast<std::uint32_t>(count)) * recordSize);
    return static_cast<std::size_t>(static_cast<std::uint32_t>(count));
}

} // namespace

// Takes the content from a const source, which works because m_data is mutable. The class declares
// no move constructor, so the vector also uses this one when it grows, and the old elements are
// then destroyed holding null.
DC_DrawingSelection::DrawingInfo::DrawingInfo(const DrawingInfo& source)
    : key(source.key), cells(source.cells), m_data(source.m_data)
{
    source.ReleaseDrawing();
}

DC_DrawingSelection::DrawingInfo& DC_DrawingSelection::DrawingInfo::operator=(const DrawingInfo& source)
{
    // Without this test, a self-assignment would reach ReleaseDrawing and lose the entry's own
    // content without deleting it.
    if (this == &source)
        return *this;
    key = source.key;
    cells = source.cells;
    SetDrawingData(source.m_data);
    source.ReleaseDrawing();
    return *this;
}

DC_DrawingSelection::DrawingInfo::~DrawingInfo()
{
    delete m_data;
}

void DC_DrawingSelection::DrawingInfo::SetDrawingData(DD_DragDataStore* data)
{
    // Setting the pointer already held must not delete it, or the entry would keep a dangling one.
    if (data != m_data)
        delete m_data;
    m_data = data;
}

void DC_DrawingSelection::BuildSelectionFromIterator(const AS_CellIterator& iterator, bool withCells)
{
    CDopeSheetObj* scene = iterator.GetDopeSheet();
    const AS_SPCompositionOrder* order = iterator.GetCompositionOrder();
    if (!scene || !order || iterator.IsEmptySelection())
        return;
    const AS_COVisIdx::eVisGroup group = iterator.GetSelectionGroup();
    // Frames are cast to unsigned below, so a top frame of -1 would otherwise become 4294967295.
    const int firstFrame = std::max(iterator.GetTopFrame(), 0);
    for (int index = iterator.GetLeftIdx().GetIndex(); index <= iterator.GetRightIdx().GetIndex(); ++index) {
        const AS_COVisIdx column(group, index);
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(order->GetLevelVisiblePtr(column));
        if (!level || !iterator.IsLevelSelected(column))
            continue;
        for (int frame = firstFrame; frame <= iterator.GetBottomFrame(); ++frame) {
            const AS_DopeSheetDrawingObj* drawing = level->GetDrawing(static_cast<unsigned>(frame));
            if (!drawing)
                continue;
            const AS_DrawingKey key(scene->GetId(), level->GetCommonLevelId(), drawing->GetDrawingId());
            // Clones yield the same key, as does a drawing held over several frames; the first
            // exposure fixes its place in the list.
            if (Find(key))
                continue;
            AddDrawing(key);
            if (withCells)
                BuildSelectionFromDrawing(scene, m_drawings.back());
        }
    }
}

void DC_DrawingSelection::BuildSelectionFromDrawing(CAnimationSetObj* project, const AS_DrawingKey& key)
{
    CDopeSheetObj* scene = project ? project->GetDopeSheet(key.GetDopeSheetId()) : nullptr;
    if (!scene)
        return;
    // Unlike the iterator version, this does not look for the key first, so adding a listed key
    // gives a second entry.
    AddDrawing(key);
    BuildSelectionFromDrawing(scene, m_drawings.back());
}

void DC_DrawingSelection::BuildSelectionFromDrawing(CDopeSheetObj* scene, DrawingInfo& entry)
{
    const AS_CommonLevelId common = entry.key.GetCommonLevelId();
    if (!scene || !dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelPtr(common)))
        return;
    // Walks the whole level list because clones share the common id but have their own level ids.
    // If levels 5 and 9 are clones in that order, and the drawing shows at frames 0 and 1 of the
    // first and 3 of the second, the entry gains {5,0}, {5,1}, {9,3}. Cells already in the entry
    // are kept, so a second call would list them twice.
    for (std::size_t index = 0; index < scene->GetNumberOfLevel(); ++index) {
        auto* level = dynamic_cast<AS_DrawingLevelObj*>(scene->GetLevelListElem(index).GetLevel());
        if (!level || level->GetCommonLevelId() != common)
            continue;
        for (unsigned frame = 0; frame < level->GetCellCount(); ++frame) {
            if (level->GetCellDrawingId(frame) == entry.key.GetDrawingId())
                entry.cells.push_back({level->GetLevelId(), frame});
        }
    }
}

void DC_DrawingSelection::AddDrawing(const AS_DrawingKey& key)
{
    AddDrawing(key, nullptr);
}

void DC_DrawingSelection::AddDrawing(const AS_DrawingKey& key, DD_DragDataStore* data)
{
    m_drawings.emplace_back(key, data);
}

void DC_DrawingSelection::AddDrawing(const AS_CellIterator& iterator, DopeSheetDrawingId drawing)
{
    const AS_DopeSheetLevelObj* level = iterator.GetCurrentLevelPtr();
    const CDopeSheetObj* scene = iterator.GetDopeSheet();
    // With no scene or no current level, an entry is still added, its key holding a default id in
    // that place.
    AddDrawing(AS_DrawingKey(scene ? scene->GetId() : AS_DopeSheetId(),
                             level ? level->GetCommonLevelId() : AS_CommonLevelId(), drawing));
}

DC_DrawingSelection::CellCol::const_iterator DC_DrawingSelection::BeginCell() const
{
    // EndCell must make the same test, or a loop would compare iterators of two different vectors.
    return m_drawings.size() == 1 ? m_drawings.front().BeginCell() : dummyCellCol.begin();
}

DC_DrawingSelection::CellCol::const_iterator DC_DrawingSelection::EndCell() const
{
    return m_drawings.size() == 1 ? m_drawings.front().EndCell() : dummyCellCol.end();
}

void DC_DrawingSelection::StoreDrawings(CPersistentStore& store) const
{
    // Neither a count nor keys are written here, so the reader needs a selection with as many
    // entries in the same order.
    for (const DrawingInfo& entry : m_drawings)
        store.StoreRegisteredObj(entry.GetDrawingData());
}

void DC_DrawingSelection::LoadDrawings(CPersistentStore& store)
{
    for (DrawingInfo& entry : m_drawings) {
        auto* data = store.GetRegisterObjList().LoadRegisteredObjAs<DD_DragDataStore>(store);
        // Each entry owns its content, so a stream naming one content twice is damaged.
        const bool owned = data && std::any_of(m_drawings.begin(), m_drawings.end(), [&](const DrawingInfo& other) {
                               // The entry itself is left out, so reading back the very object it
                               // already holds is accepted. Null may repeat, since there is
                               // nothing to delete twice.
                               return &other != &entry && other.GetDrawingData() == data;
                           });
        if (owned)
            throw DB_Exception(store.UnexpectedDataMessage());
        entry.SetDrawingData(data);
    }
}

CPersistentStore& operator<<(CPersistentStore& store, const DC_DrawingSelection::CellInfo& cell)
{
    return store << static_cast<std::int32_t>(cell.level) << static_cast<std::uint32_t>(cell.frame);
}

CPersistentStore& operator>>(CPersistentStore& store, DC_DrawingSelection::CellInfo& cell)
{
    std::int32_t level = -1;
    std::uint32_t frame = 0;
    store >> level >> frame;
    cell.level = level;
    cell.frame = frame;
    return store;
}

CPersistentStore& operator<<(CPersistentStore& store, const DC_DrawingSelection::DrawingInfo& entry)
{
    store << entry.key << static_cast<std::uint32_t>(entry.cells.size());
    for (const DC_DrawingSelection::CellInfo& cell : entry.cells)
        store << cell;
    return store;
}

CPersistentStore& operator>>(CPersistentStore& store, DC_DrawingSelection::DrawingInfo& entry)
{
    store >> entry.key;
    entry.cells.resize(ReadCount(store, kCellRecordSize));
    for (DC_DrawingSelection::CellInfo& cell : entry.cells)
        store >> cell;
    return store;
}

CPersistentStore& operator<<(CPersistentStore& store, const DC_DrawingSelection& selection)
{
    store << static_cast<std::uint32_t>(selection.m_drawings.size());
    for (const DC_DrawingSelection::DrawingInfo& entry : selection.m_drawings)
        store << entry;
    return store;
}

CPersistentStore& operator>>(CPersistentStore& store, DC_DrawingSelection& selection)
{
    // Entries that survive the resize get new keys and cells, but their content is untouched until
    // LoadDrawings runs.
    selection.m_drawings.resize(ReadCount(store, kMinDrawingRecordSize));
    for (DC_DrawingSelection::DrawingInfo& entry : selection.m_drawings)
        store >> entry;
    return store;
}

DC_DrawingSelection::DrawingInfo* DC_DrawingSelection::Find(const AS_DrawingKey& key)
{
    auto found = std::find_if(m_drawings.begin(), m_drawings.end(),
                              [&key](const DrawingInfo& entry) { return entry.key == key; });
    // The pointer leads into the vector and is good only until an entry is added.
    return found == m_drawings.end() ? nullptr : &*found;
}
