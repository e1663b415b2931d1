/*
 * Keeps the exposure of a drawing level as a row of cells indexed by scene frame, each holding a
 * drawing id (-1 for none) and an annotation. The drawings live in the shared data behind
 * GetCommonDrawing, so a frame is resolved in two steps: cell to id, then id to drawing. A frame
 * beyond the row reads as an empty cell; writers of ids and names grow the row as needed. Timing
 * edits work on runs, that is, neighbouring cells with the same id. Loading and storing must
 * mirror each other in both file layouts, the older of which puts the cells before the properties.
 */
#include "document/scene/AS_DrawingLevelObj.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DropMode.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/drawing/GR_DrawingObj.h"

#include <algorithm>
#include <climits>

namespace {

// The stored size of the smallest cell: the id and an empty string's length.
constexpr std::uint64_t kMinCellSize = 8;
// Files up to this version hold the cells before the element properties.
constexpr int kCellsFirstVersion = 31;

} // namespace

AS_DrawingLevelObj::AS_DrawingLevelObj(AS_DopeSheetLevelType type, DopeSheetLevelId id, AS_CommonLevel* common)
    : AS_BaseLevelElement(type, id, common)
{
}

AS_DrawingLevelObj::~AS_DrawingLevelObj() = default;

// The cast is unchecked: Load proves the class with a dynamic_cast before its first use here. A
// level without shared data gives null, which many callers test for.
AS_CommonDrawingLevel* AS_DrawingLevelObj::GetCommonDrawing() const
{
    return static_cast<AS_CommonDrawingLevel*>(GetCommon());
}

// --- Stored form ---------------------------------------------------------------------------------------------------

void AS_DrawingLevelObj::Load(CPersistentStore& store)
{
    // Set ahead of the base Load, so the palettes are already in place while the level and its
    // shared data are read.
    m_palettes = store.GetPalettes();
    // The clonable level's Load reads the level part through LoadWithoutCommon, then the shared data; the
    // properties follow the shared data here.
    m_loadingWithCommon = true;
    // The flag has to be reset on failure too. Left on, it would make a later LoadWithoutCommon
    // skip the properties and cells and leave them unread in the stream.
    try {
        AS_BaseLevelElement::Load(store);
    } catch (...) {
        m_loadingWithCommon = false;
        throw;
    }
    m_loadingWithCommon = false;
    // The factory makes the level before it knows the shared data's class.
    if (!dynamic_cast<AS_CommonDrawingLevel*>(GetCommon()))
        throw DB_Exception(store.UnexpectedDataMessage());
    // Has to wait until the shared data has been read, since Store writes the properties after it.
    LoadProperties(store);
    GetCommonDrawing()->SetCreator();
}

void AS_DrawingLevelObj::Store(CPersistentStore& store) const
{
    AS_BaseLevelElement::Store(store);
    StoreProperties(store);
}

void AS_DrawingLevelObj::StoreWithoutCommon(CPersistentStore& store)
{
    AS_BaseLevelElement::StoreWithoutCommon(store);
    StoreProperties(store);
}

// Called on its own, this reads the properties right after the level part, matching
// StoreWithoutCommon. Called from within Load it leaves them out, because there the shared data
// comes in between.
void AS_DrawingLevelObj::LoadWithoutCommon(CPersistentStore& store)
{
    AS_BaseLevelElement::LoadWithoutCommon(store);
    if (!m_loadingWithCommon)
        LoadProperties(store);
}

void AS_DrawingLevelObj::StoreProperties(CPersistentStore& store) const
{
    // Written in the layout the store's version reads, so that a level survives a round trip at any version.
    if (store.GetFileVersion() > kCellsFirstVersion) {
        PropertyStore(store);
        StoreCells(store);
        return;
    }
    // The layout for versions up to 31: cells, the level type as an i32, then the element
    // properties. LoadProperties reads in exactly this order.
    StoreCells(store);
    store << static_cast<std::int32_t>(GetType());
    PropertyStore(store);
}

void AS_DrawingLevelObj::LoadProperties(CPersistentStore& store)
{
    if (store.GetFileVersion() > kCellsFirstVersion) {
        PropertyLoad(store);
        LoadCells(store);
        return;
    }
    LoadCells(store);
    // The type was already given to the constructor. The value is read only to move the stream on
    // to the properties.
    std::int32_t droppedType = 0;
    store >> droppedType;
    PropertyLoad(store);
}

void AS_DrawingLevelObj::StoreCells(CPersistentStore& store) const
{
    store << static_cast<std::uint32_t>(m_cells.size());
    for (const CDopeSheetCellObj& cell : m_cells)
        store << cell.m_drawingId << cell.m_annotation;
}

void AS_DrawingLevelObj::LoadCells(CPersistentStore& store)
{
    std::uint32_t count = 0;
    store >> count;
    // The count is checked before memory is taken for it. The product is computed in 64 bits, so
    // even the largest u32 count times 8 does not overflow.
    store.CheckBytesLeft(count * kMinCellSize);
    std::vector<CDopeSheetCellObj> cells(count);
    for (CDopeSheetCellObj& cell : cells)
        store >> cell.m_drawingId >> cell.m_annotation;
    // The cells are read into a local vector first, so a read that throws leaves the level's
    // existing row unchanged.
    m_cells = std::move(cells);
}

// Reads one cell as StoreCell writes it. A frame beyond the row grows the row up to that frame,
// with empty cells in the gap.
void AS_DrawingLevelObj::LoadCell(CPersistentStore& store, unsigned frame)
{
    if (frame >= m_cells.size())
        m_cells.resize(std::size_t(frame) + 1);
    store >> m_cells[frame].m_drawingId >> m_cells[frame].m_annotation;
}

void AS_DrawingLevelObj::StoreCell(CPersistentStore& store, unsigned frame) const
{
    const CDopeSheetCellObj* cell = CellAt(frame);
    // A frame beyond the row is written as an empty cell, so the stream holds an id and an
    // annotation in either case and LoadCell needs no special form.
    CDopeSheetCellObj const empty;
    store << (cell ? cell : &empty)->m_drawingId << (cell ? cell : &empty)->m_annotation;
}

// --- Level life ----------------------------------------------------------------------------------------------------

void AS_DrawingLevelObj::ClearModifiedFlag(bool flag)
{
    if (AS_CommonDrawingLevel* common = GetCommonDrawing())
        common->ClearModifiedFlag(flag);
    AS_BaseLevelElement::ClearModifiedFlag(flag);
}

void AS_DrawingLevelObj::SetRootDir(const PL_FileSpec& folder)
{
    AS_BaseLevelElement::SetRootDir(folder);
    if (AS_CommonDrawingLevel* common = GetCommonDrawing())
        common->SetRoot(folder);
}

UT_String AS_DrawingLevelObj::GetExtension() const
{
    return GetCommonDrawing() ? GetCommonDrawing()->GetExtension() : UT_String();
}

UT_String AS_DrawingLevelObj::GetSubDir() const
{
    return GetCommonDrawing() ? GetCommonDrawing()->GetSubDir() : UT_String();
}

// Passes the purge on only when this level is the last holder of the shared data. With a count of
// 2 or more, other levels still use the drawings.
void AS_DrawingLevelObj::PurgeForDelete()
{
    AS_CommonDrawingLevel* common = GetCommonDrawing();
    if (common && common->GetRefCount() == 1)
        common->PurgeForDelete();
}

// Acts whatever the reference count, unlike PurgeForDelete, so it also reaches the levels that
// share this data.
void AS_DrawingLevelObj::DeleteAllFiles()
{
    if (AS_CommonDrawingLevel* common = GetCommonDrawing())
        common->DeleteAllDrawingFiles();
}

void AS_DrawingLevelObj::SetPalList(CM_PaletteList* palettes)
{
    m_palettes = palettes;
    if (AS_CommonDrawingLevel* common = GetCommonDrawing())
        common->SetPalettes(palettes);
}

// The cells carry ids, not drawings, so the target shows the same pictures only if its shared data
// knows the same ids.
void AS_DrawingLevelObj::CloneData(AS_DrawingLevelObj* target) const
{
    AS_BaseLevelElement::CloneData(target);
    target->m_cells = m_cells;
}

// Completes a level built by the caller and returns that same object. The palettes and root folder
// are set before the drawings are cloned into it. copyDrawings counts only together with
// withCells: without cells the copy gets neither.
AS_ClonableLevel* AS_DrawingLevelObj::FinishCopy(AS_DrawingLevelObj* copy, bool withCells, bool copyDrawings) const
{
    CloneCore(copy);
    copy->SetPalList(m_palettes);
    copy->SetRootDir(GetRootDir());
    if (withCells) {
        CloneData(copy);
        if (copyDrawings)
            copy->GetCommonDrawing()->CloneDrawings(GetCommonDrawing());
    }
    return copy;
}

GR_Box2d AS_DrawingLevelObj::GetBBox(int frame) const
{
    // The unsigned cast chooses the GetDrawing overload that takes a frame; the other numeric
    // overload takes a drawing id. Draw and IsIntersecting rely on the same cast.
    AS_DopeSheetDrawingObj* drawing = frame < 0 ? nullptr : GetDrawing(unsigned(frame));
    GR_DrawingObj* content = drawing ? drawing->GetDrawingObj() : nullptr;
    return content ? content->GetWorldBBox() : GR_Box2d();
}

void AS_DrawingLevelObj::Draw(CGraphicOps& ops, int frame)
{
    AS_DopeSheetDrawingObj* drawing = frame < 0 ? nullptr : GetDrawing(unsigned(frame));
    if (GR_DrawingObj* content = drawing ? drawing->GetDrawingObj() : nullptr)
        content->Draw(ops);
}

bool AS_DrawingLevelObj::IsIntersecting(int frame, const GR_BezierPath2d& path) const
{
    AS_DopeSheetDrawingObj* drawing = frame < 0 ? nullptr : GetDrawing(unsigned(frame));
    GR_DrawingObj* content = drawing ? drawing->GetDrawingObj() : nullptr;
    return content && content->IsIntersecting(path);
}

// --- Frames --------------------------------------------------------------------------------------------------------

const CDopeSheetCellObj* AS_DrawingLevelObj::CellAt(unsigned frame) const
{
    return frame < m_cells.size() ? &m_cells[frame] : nullptr;
}

// Gives 0 both when the first cell is filled and when no cell is, so 0 alone does not prove that
// there is a drawing.
int AS_DrawingLevelObj::FirstFrame() const
{
    auto const found = std::find_if(m_cells.begin(), m_cells.end(), [](const auto& cell) { return !cell.IsEmpty(); });
    return found == m_cells.end() ? 0 : int(found - m_cells.begin());
}

int AS_DrawingLevelObj::LastFrame() const
{
    auto const found = std::find_if(m_cells.rbegin(), m_cells.rend(), [](const auto& cell) { return !cell.IsEmpty(); });
    // Turns the reverse position into an index: with three cells and the last filled one at index
    // 1, rend() - found is 2 and the result is 1.
    return found == m_cells.rend() ? 0 : int(m_cells.rend() - found) - 1;
}

int AS_DrawingLevelObj::LastDrawableFrame() const
{
    return LastFrame();
}

int AS_DrawingLevelObj::Range() const
{
    // Needed because FirstFrame and LastFrame both give 0 for a row without drawings, which would
    // otherwise count as a range of 1.
    bool const anyDrawing = std::any_of(m_cells.begin(), m_cells.end(), [](const auto& c) { return !c.IsEmpty(); });
    return anyDrawing ? LastFrame() - FirstFrame() + 1 : 0;
}

// Both ends are inclusive. Frames before 0 or beyond the row count as empty, and so does a range
// whose last frame lies before its first.
bool AS_DrawingLevelObj::IsEmpty(int firstFrame, int lastFrame)
{
    for (int frame = std::max(firstFrame, 0); frame <= lastFrame && frame < int(m_cells.size()); ++frame) {
        if (!m_cells[std::size_t(frame)].IsEmpty())
            return false;
    }
    return true;
}

// The index of the last cell even if it is empty, whereas LastFrame stops at the last filled one.
int AS_DrawingLevelObj::ComputeMaxRange() const
{
    return m_cells.empty() ? 0 : int(m_cells.size()) - 1;
}

// --- Cells ---------------------------------------------------------------------------------------------------------

void AS_DrawingLevelObj::CreateCells(int frame, bool insert, int count)
{
    auto const at = std::size_t(unsigned(frame));
    auto const n = std::size_t(std::max(count, 0));
    // Fills the gap with empty cells, so that begin() + at is a valid position for the insert or
    // fill below.
    if (at > m_cells.size())
        m_cells.resize(at + 1);
    if (insert) {
        m_cells.insert(m_cells.begin() + std::ptrdiff_t(at), n, CDopeSheetCellObj());
    } else if (at + n > m_cells.size()) {
        // Cutting first makes the second resize create every cell from the frame on as empty. With
        // 5 cells, frame 3 and count 4, the row goes to 3 cells and then to 7; growing alone would
        // keep the old cells 3 and 4.
        m_cells.resize(at);
        m_cells.resize(at + n);
    } else {
        std::fill_n(m_cells.begin() + std::ptrdiff_t(at), n, CDopeSheetCellObj());
    }
}

// With remove, later cells move up; otherwise the cells are blanked in place and the row keeps its
// length. The count is cut at the end of the row.
void AS_DrawingLevelObj::DeleteCells(int frame, int count, bool remove)
{
    if (frame < 0 || std::size_t(frame) >= m_cells.size() || count <= 0)
        return;
    auto const first = m_cells.begin() + frame;
    auto const last = first + std::min<std::ptrdiff_t>(count, m_cells.end() - first);
    if (remove)
        m_cells.erase(first, last);
    else
        std::fill(first, last, CDopeSheetCellObj());
}

// Deletes by the drop mode and, when the gap stays open, may let the drawing before it run on over
// the gap. That needs auto-extend and a previous cell whose drawing can still be found.
void AS_DrawingLevelObj::DeleteCells(int frame, int count, const DD_DropMode& mode, int moveTarget)
{
    if (!mode.m_drawingTiming && mode.m_removeMode != DD_DropMode::eRemoveAndShift)
        return;
    int extension = 0;
    DopeSheetDrawingId const previous = frame > 0 ? GetCellDrawingId(unsigned(frame - 1)) : -1;
    if (mode.m_removeMode != DD_DropMode::eRemoveAndShift && previous != -1 && GetDrawing(previous) &&
        mode.m_autoExtendExposure)
        extension = mode.m_keyframeMode ? GetNumberFrameToRemove(frame, count, moveTarget) : count;
    DeleteCells(frame, count, mode.m_removeMode == DD_DropMode::eRemoveAndShift);
    // Only ids are written, so the blanked annotations stay empty. In keyframe mode the extension
    // can be longer than count and then also covers the rest of the last drawing's run.
    if (extension > 0)
        SetCellDrawingId(previous, unsigned(frame), unsigned(extension));
}

// Tells how many frames from the given one an edit covers. It may read the cells through
// GetNumberFrameToRemove, so ask before deleting. Frame 0 has no cell before it to extend and
// gives the plain count.
int AS_DrawingLevelObj::ComputeDeleteCellsRange(int frame, int count, const DD_DropMode& mode, int moveTarget)
{
    if (!mode.m_drawingTiming)
        return 0;
    if (mode.m_removeMode != DD_DropMode::eRemoveAndShift && frame > 0 && mode.m_autoExtendExposure &&
        mode.m_keyframeMode)
        return GetNumberFrameToRemove(frame, count, moveTarget);
    return count;
}

// Stretches count to the end of the run that the range's last cell belongs to. With ids 1 1 2 2 2
// 3, frame 2, count 1 and no target, n grows from 1 to 3, so drawing 1 can take over all of
// drawing 2's cells. The plain count is returned if the cell before the range or its last cell is
// empty.
int AS_DrawingLevelObj::GetNumberFrameToRemove(int frame, int count, int moveTarget) const
{
    auto const drawingAt = [this](long long x) { return x < 0 || x > INT_MAX ? -1 : GetCellDrawingId(unsigned(x)); };
    long long target = moveTarget;
    long long k = 0;
    if (target < 0) {
        // A negative target means nothing is being moved. INT_MAX places it behind any usual
        // range, so the overlap tests below do not hold; the wider type keeps sums with it from
        // overflowing.
        target = INT_MAX;
    } else {
        k = count;
        DopeSheetDrawingId const moved = drawingAt(target + count - 1);
        if (moved != -1) {
            // Widens the moved block by the cells behind it that show the same drawing as its last
            // cell, since they read as one run with it.
            while (drawingAt(target + k) == moved && target + k < (long long)m_cells.size())
                ++k;
        }
    }
    if (drawingAt(frame - 1) == -1)
        return count;
    // When the moved block lands on or right before the range, the count is not stretched.
    if (target < frame + count && target + k >= frame)
        return count;
    DopeSheetDrawingId const last = drawingAt(frame + count - 1);
    if (last == -1)
        return count;
    long long n = count;
    // Stops at the end of the row, where drawingAt gives -1, or as soon as the stretch would reach
    // the target, so that moved cells are not overwritten.
    while (drawingAt(frame + n) == last && !(target >= frame && target <= frame + n))
        ++n;
    return int(n);
}

int AS_DrawingLevelObj::CountRun(int frame, DopeSheetDrawingId id) const
{
    int n = 0;
    while (frame + n < int(m_cells.size()) && m_cells[std::size_t(frame + n)].m_drawingId == id)
        ++n;
    return n;
}

// Returns the length of the run at a frame and moves the frame back to the run's first cell. Empty
// cells are counted forward from the frame without moving it, and those that reach the end of the
// row count as 1. For 5 5 - - 7, frame 1 becomes 0 with length 2, while frame 2 stays with length
// 2.
int AS_DrawingLevelObj::GetCurrentExposure(int& frame)
{
    if (frame < 0 || frame >= int(m_cells.size()))
        return 1;
    DopeSheetDrawingId const id = m_cells[std::size_t(frame)].m_drawingId;
    if (id != -1) {
        while (frame > 0 && m_cells[std::size_t(frame - 1)].m_drawingId == id)
            --frame;
        return CountRun(frame, id);
    }
    int const empties = CountRun(frame, -1);
    return frame + empties < int(m_cells.size()) ? empties : 1;
}

void AS_DrawingLevelObj::GetRangeTiming(const int& from, const int& to, std::vector<int>& lengths)
{
    int frame = from;
    while (frame >= 0 && frame < int(m_cells.size()) && frame <= to) {
        // Moves frame back to the start of its run, so a start in mid-run still yields the whole
        // length. For 5 5 5 7 from 1 to 3 this appends 3 and 1. The length is at least 1, so the
        // loop ends.
        int const length = GetCurrentExposure(frame);
        lengths.push_back(length);
        frame += length;
    }
}

// Gives each drawing run touched by the range the same number of cells, and reports the resulting
// stretch as first and end, with end exclusive; both are -1 if the frame is beyond the row. For 5
// 5 5 7 with frame 1, count 3 and timing 2, the row becomes 5 5 7 7, first is 0 and end is 4.
void AS_DrawingLevelObj::SetTiming(unsigned frame, int count, int timing, int& first, int& end)
{
    if (frame >= m_cells.size()) {
        first = end = -1;
        return;
    }
    int start = int(frame);
    if (!m_cells[frame].IsEmpty()) {
        GetCurrentExposure(start);
        // The start moved back to the head of its run, so the count grows by the same distance and
        // the range still ends at the same old cell.
        count += int(frame) - start;
    }
    int cursor = start;
    int remaining = count;
    while (remaining > 0 && cursor < int(m_cells.size())) {
        DopeSheetDrawingId const id = m_cells[std::size_t(cursor)].m_drawingId;
        if (id == -1) {
            // Empty cells keep their number; each uses up one frame of the range.
            ++cursor;
            --remaining;
            continue;
        }
        int const run = CountRun(cursor, id);
        // Counted in old cells, before the run is resized. It may drop below 0 when the range ends
        // inside a run, which is still retimed whole.
        remaining -= run;
        // Worked out afresh for each run, since erase and insert invalidate iterators. Cells are
        // cut or added at the run's end, so the annotations at its head survive; added cells have
        // none.
        auto const runEnd = m_cells.begin() + cursor + run;
        if (timing < run)
            m_cells.erase(runEnd - (run - timing), runEnd);
        else
            m_cells.insert(runEnd, std::size_t(timing - run), CDopeSheetCellObj{UT_String(), id});
        cursor += timing;
    }
    first = start;
    end = cursor;
}

// Changes ids only and leaves annotations alone. The row grows to frame + count if it is shorter.
void AS_DrawingLevelObj::SetCellDrawingId(DopeSheetDrawingId id, unsigned frame, unsigned count)
{
    std::size_t const end = std::size_t(frame) + count;
    if (m_cells.size() < end)
        m_cells.resize(end);
    for (std::size_t i = frame; i < end; ++i)
        m_cells[i].m_drawingId = id;
}

DopeSheetDrawingId AS_DrawingLevelObj::GetCellDrawingId(unsigned frame) const
{
    const CDopeSheetCellObj* cell = CellAt(frame);
    return cell ? cell->m_drawingId : -1;
}

UT_String AS_DrawingLevelObj::GetCellAnnotation(int frame) const
{
    const CDopeSheetCellObj* cell = frame < 0 ? nullptr : CellAt(unsigned(frame));
    return cell ? cell->m_annotation : UT_String();
}

// Does not grow the row: text for a frame beyond it is dropped, unlike an id set through
// SetCellDrawingId.
void AS_DrawingLevelObj::SetCellAnnotation(int frame, const UT_String& text)
{
    if (frame >= 0 && std::size_t(frame) < m_cells.size())
        m_cells[std::size_t(frame)].m_annotation = text;
}

// Shifts the cells from the frame on by one. A null drawing leaves the new cell empty.
void AS_DrawingLevelObj::Insert(int frame, AS_DopeSheetDrawingObj* drawing)
{
    CreateCells(frame, true, 1);
    if (drawing)
        SetCellDrawingId(drawing->GetDrawingId(), unsigned(frame));
}

// --- Drawings ------------------------------------------------------------------------------------------------------

AS_DopeSheetDrawingObj* AS_DrawingLevelObj::GetDrawing(unsigned frame) const
{
    DopeSheetDrawingId const id = GetCellDrawingId(frame);
    return id == -1 ? nullptr : GetDrawing(id);
}

AS_DopeSheetDrawingObj* AS_DrawingLevelObj::GetDrawing(DopeSheetDrawingId id) const
{
    return GetCommonDrawing() ? GetCommonDrawing()->GetDrawing(id) : nullptr;
}

AS_DopeSheetDrawingObj* AS_DrawingLevelObj::GetDrawing(const UT_String& name) const
{
    return GetCommonDrawing() ? GetCommonDrawing()->GetDrawing(name) : nullptr;
}

DopeSheetDrawingId AS_DrawingLevelObj::FindDrawing(const UT_String& name) const
{
    AS_DopeSheetDrawingObj* drawing = GetDrawing(name);
    return drawing ? drawing->GetDrawingId() : -1;
}

AS_DopeSheetDrawingObj* AS_DrawingLevelObj::CreateDopeSheetDrawingObj(const UT_String& name)
{
    AS_CommonDrawingLevel* common = GetCommonDrawing();
    // A second drawing of one name would share the first one's file.
    if (!common || !AS_CommonDrawingLevel::IsUsableName(name) || common->GetDrawing(name))
        return nullptr;
    AS_DopeSheetDrawingObj* drawing = common->CreateDrawing();
    drawing->SetNameSuffix(name);
    return drawing;
}

AS_DopeSheetDrawingObj* AS_DrawingLevelObj::CreateDopeSheetDrawingObj()
{
    return CreateDopeSheetDrawingObj(GetNextDrawingName());
}

DopeSheetDrawingId AS_DrawingLevelObj::CreateDrawing(const UT_String& name)
{
    AS_DopeSheetDrawingObj* drawing = CreateDopeSheetDrawingObj(name);
    return drawing ? drawing->GetDrawingId() : -1;
}

DopeSheetDrawingId AS_DrawingLevelObj::CreateDrawing()
{
    return CreateDrawing(GetNextDrawingName());
}

// Refuses a name held by another drawing, but accepts the drawing's own present name.
bool AS_DrawingLevelObj::RenameDrawing(const DopeSheetDrawingId& id, const UT_String& name)
{
    AS_DopeSheetDrawingObj* drawing = GetDrawing(id);
    AS_DopeSheetDrawingObj* holder = GetDrawing(name);
    if (!drawing || !AS_CommonDrawingLevel::IsUsableName(name) || (holder && holder != drawing))
        return false;
    drawing->Rename(name);
    return true;
}

// Overwrites the cell at the frame without shifting others, and enters the drawing in the shared
// data under the id the caller gives. Needs shared data to be present.
void AS_DrawingLevelObj::InsertDrawing(int frame, DopeSheetDrawingId id, const UT_String& name, GR_DrawingObj* content)
{
    CreateCells(frame, false, 1);
    SetCellDrawingId(id, unsigned(frame));
    AS_DopeSheetDrawingObj* drawing = GetCommonDrawing()->InsertDrawing(id);
    drawing->SetDrawingObj(content);
    CopyPivotToDrawing(content);
    drawing->SetNameSuffix(name);
}

// Cells that show the drawing keep its id; emptying them is left to the caller.
void AS_DrawingLevelObj::DeleteDrawing(const DopeSheetDrawingId& id)
{
    if (AS_CommonDrawingLevel* common = GetCommonDrawing())
        common->DeleteDrawing(id);
}

void AS_DrawingLevelObj::LockDrawing(const DopeSheetDrawingId& id, bool locked)
{
    if (AS_DopeSheetDrawingObj* drawing = GetDrawing(id))
        drawing->LockDrawing(locked);
}

// Does nothing at this level; InsertDrawing calls it once the content is set.
void AS_DrawingLevelObj::CopyPivotToDrawing(GR_DrawingObj*) {}

// Walks the drawings of the shared data, not the cells, so drawings that no cell exposes are
// included. Needs shared data, as does EndDrawing.
AS_DrawingLevelObj::DrawingIterator AS_DrawingLevelObj::BeginDrawing() const
{
    return GetCommonDrawing()->BeginDrawing();
}

AS_DrawingLevelObj::DrawingIterator AS_DrawingLevelObj::EndDrawing() const
{
    return GetCommonDrawing()->EndDrawing();
}

UT_String AS_DrawingLevelObj::GetNextDrawingName() const
{
    return GetCommonDrawing() ? GetCommonDrawing()->GetNextDrawingName() : UT_String("1");
}

DopeSheetDrawingId AS_DrawingLevelObj::LoadDrawing(CPersistentStore& store)
{
    return GetCommonDrawing()->LoadDrawing(store);
}

void AS_DrawingLevelObj::StoreDrawing(CPersistentStore& store, const DopeSheetDrawingId& id)
{
    GetCommonDrawing()->StoreDrawing(store, id);
}

// --- Cell names ----------------------------------------------------------------------------------------------------

UT_String AS_DrawingLevelObj::GetCellName(unsigned frame) const
{
    AS_DopeSheetDrawingObj* drawing = GetDrawing(frame);
    return drawing ? drawing->GetName() : UT_String();
}

void AS_DrawingLevelObj::GetCellName(unsigned frame, AS_MediaName& out) const
{
    out = AS_MediaName();
    out.m_name = GetCommonDrawing() ? GetCommonDrawing()->GetLevelName() : UT_String();
    AS_DopeSheetDrawingObj* drawing = GetDrawing(frame);
    // One item is added even for an empty cell, so that index 0 can be handed to the SetCellName
    // that takes an AS_MediaName.
    out.m_items.push_back(drawing ? drawing->GetNameSuffix() : UT_String());
}

void AS_DrawingLevelObj::SetCellName(const UT_String& name, unsigned frame, unsigned count)
{
    std::size_t const end = std::size_t(frame) + count;
    if (m_cells.size() < end)
        m_cells.resize(end);
    // Emptied before the lookup, so an unknown name leaves the cells without a drawing instead of
    // keeping the old one.
    EmptyCells(frame, count);
    if (AS_DopeSheetDrawingObj* drawing = GetDrawing(name))
        SetCellDrawingId(drawing->GetDrawingId(), frame, count);
}

void AS_DrawingLevelObj::SetCellName(const AS_MediaName& name, int index, unsigned frame, unsigned count)
{
    if (index >= 0 && std::size_t(index) < name.m_items.size())
        SetCellName(name.m_items[std::size_t(index)], frame, count);
}

// Adds one entry with the sorted names of all drawings, or nothing for a level that has none.
void AS_DrawingLevelObj::GetNameCol(std::vector<AS_MediaName>& col) const
{
    AS_CommonDrawingLevel* common = GetCommonDrawing();
    if (!common || common->GetDrawingCount() == 0)
        return;
    AS_MediaName names;
    names.m_name = common->GetLevelName();
    for (auto it = common->BeginDrawing(); it != common->EndDrawing(); ++it)
        names.m_items.push_back(it->second.GetNameSuffix());
    std::sort(names.m_items.begin(), names.m_items.end(), DrawingNameSortPred);
    col.push_back(std::move(names));
}

// Differing positive numbers are compared by value, which puts 2 before 10. Other pairs go
// character by character, and if one name begins the other, the shorter comes first.
bool AS_DrawingLevelObj::DrawingNameSortPred(const UT_String& a, const UT_String& b)
{
    int const numberA = UT_W2Int(a);
    int const numberB = UT_W2Int(b);
    if (numberA != numberB && numberA > 0 && numberB > 0)
        return numberA < numberB;
    std::size_t const common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i];
    }
    return a.size() < b.size();
}

// The caller takes over the new store. Both base classes add their part, which DropProperties
// reads back in the same order.
DD_DragDataStore* AS_DrawingLevelObj::CreateLevelProperties()
{
    auto* store = new DD_DragDataStore();
    AS_DopeSheetLevelObj::CreateDragProperties(store);
    AS_BaseLevelElement::CreateDragProperties(store);
    return store;
}

// Does nothing unless apply is set. The store is not deleted here.
void AS_DrawingLevelObj::DropProperties(DD_DragDataStore* store, bool apply)
{
    if (!apply || !store)
        return;
    AS_DopeSheetLevelObj::DropProperties(store, true);
    AS_BaseLevelElement::DropProperties(store, true);
}
