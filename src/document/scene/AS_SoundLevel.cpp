/*
 * Keeps a level's sound cells in one list sorted by start frame and does its edits, lip-sync and
 * waveform queries on it. Lookups by frame go through the binary search in GetSoundCellAt, so an
 * edit that moves cells must sort before the next lookup. The level owns the cells' buffers
 * through raw pointers: assigning a cell shares its buffer, Clone gives the copy its own, and
 * dropping a cell means deleting its buffer by hand. Spans are half open: a cell from 5 to 10
 * covers frames 5 to 9.
 */
#include "document/scene/AS_SoundLevel.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/scene/AS_CommonSoundLevel.h"
#include "document/scene/AS_SoundFileManager.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/persist/CPersistentStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace {

// The rate of a project before it has set one.
constexpr int kDefaultFrameRate = 12;
// One sample at 22050 Hz: how far apart the sound times of two cells may be and still play on from each other.
constexpr float kJoinTolerance = 4.5351473e-5f;
// Waveform pairs per second of silence: at 12 frames a second, one frame takes 1500 / 12 = 125
// pairs.
constexpr long kLevelWaveFormRate = 1500;
// The streamed flag is stored from this file version on.
constexpr int kStreamedFlagVersion = 37;

bool SameEnvelope(const MMX_EnvelopeDesc& a, const MMX_EnvelopeDesc& b)
{
    return a.m_points == b.m_points;
}

} // namespace

// One hook serves all levels, and the local static is built on first use, so it can be reached
// during static initialisation. While it is empty, ComputeLipSync answers false and UpdateLipSync
// does nothing.
UT_Hook<AS_SoundLevel::LipSyncComputer>& AS_SoundLevel::LipSyncHook()
{
    static UT_Hook<LipSyncComputer> hook;
    return hook;
}

AS_SoundLevel::AS_SoundLevel() : AS_SoundLevel(kNoLevelId, nullptr) {}

AS_SoundLevel::AS_SoundLevel(DopeSheetLevelId id, AS_CommonLevel* common)
    : AS_ClonableLevel(kSoundLevelType, id, common)
{
}

AS_SoundLevel::~AS_SoundLevel()
{
    PurgeForDelete();
}

// The level and its new common part get the same id, unlike in Clone, where a new id goes with the
// existing common part.
AS_SoundLevel* AS_SoundLevel::BuildLevel(const UT_String& name, const DopeSheetLevelId& id)
{
    auto* common = new AS_CommonSoundLevel(name);
    common->SetId(AS_CommonLevelId(id));
    return new AS_SoundLevel(id, common);
}

int AS_SoundLevel::GetFrameRate()
{
    const CAnimationSetObj* project = CAnimationSetObj::s_pAS;
    const int rate = project ? project->GetFrameRate() : kDefaultFrameRate;
    // The result is always above zero, as the time calculations divide by it.
    return rate > 0 ? rate : kDefaultFrameRate;
}

AS_CommonSoundLevel* AS_SoundLevel::GetCommon() const
{
    return dynamic_cast<AS_CommonSoundLevel*>(AS_ClonableLevel::GetCommon());
}

// --- Stored form ---

void AS_SoundLevel::DeleteBuffers()
{
    for (AS_DopeSheetSoundCell& cell : m_cells)
        delete cell.GetSoundBuffer();
    // Emptying the list leaves no dangling pointers, so PurgeForDelete may run before the
    // destructor runs it again.
    m_cells.clear();
}

void AS_SoundLevel::SortCells()
{
    std::stable_sort(m_cells.begin(), m_cells.end());
}

void AS_SoundLevel::LoadCells(CPersistentStore& store)
{
    // Cells read before an error keep their buffers in the list, where the destructor finds them.
    store >> m_cells;
    // Older files hold no flag. Reading one anyway would eat into the data that follows, so the
    // level counts as not streamed.
    m_streamed = false;
    if (store.GetFileVersion() >= kStreamedFlagVersion)
        store >> m_streamed;
    SortCells();
}

void AS_SoundLevel::Load(CPersistentStore& store)
{
    // The old buffers go before the list is refilled, because nothing else would delete them.
    DeleteBuffers();
    AS_ClonableLevel::Load(store);
    LoadCells(store);
}

void AS_SoundLevel::Store(CPersistentStore& store) const
{
    AS_ClonableLevel::Store(store);
    // LoadCells reads in this same order, cells and then flag; change both together.
    store << m_cells << m_streamed;
}

void AS_SoundLevel::StoreWithoutCommon(CPersistentStore& store)
{
    AS_ClonableLevel::StoreWithoutCommon(store);
    store << m_cells << m_streamed;
}

void AS_SoundLevel::LoadWithoutCommon(CPersistentStore& store)
{
    DeleteBuffers();
    AS_ClonableLevel::LoadWithoutCommon(store);
    LoadCells(store);
}

void AS_SoundLevel::ClearModifiedFlag(bool flag)
{
    if (AS_CommonLevel* common = AS_ClonableLevel::GetCommon())
        common->ClearModifiedFlag(flag);
}

// --- Frames ---

int AS_SoundLevel::FirstFrame() const
{
    return m_cells.empty() ? 0 : static_cast<int>(m_cells.front().GetStartFrame());
}

int AS_SoundLevel::LastFrame() const
{
    // Relies on the sort order: the last cell ends last. An empty level also gives 0, the same
    // answer as a cell covering only frame 0.
    return m_cells.empty() ? 0 : static_cast<int>(m_cells.back().GetStopFrame()) - 1;
}

int AS_SoundLevel::Range() const
{
    // Cells reaching from start 5 to stop 20 give 19 - 5 + 1 = 15, with any gaps between them
    // counted.
    return m_cells.empty() ? 0 : LastFrame() - FirstFrame() + 1;
}

int AS_SoundLevel::ComputeMaxRange() const
{
    return m_cells.empty()
               ? 0
               : static_cast<int>(m_cells.back().GetStopFrame()) - static_cast<int>(m_cells.front().GetStartFrame());
}

bool AS_SoundLevel::IsEmpty(int firstFrame, int lastFrame)
{
    for (const AS_DopeSheetSoundCell& cell : m_cells) {
        // The range asked for includes both ends, while the cell's stop frame is outside it: for a
        // cell from 5 to 10, frames 10 to 12 are empty and 9 to 12 are not.
        if (static_cast<long>(cell.GetStartFrame()) <= lastFrame && static_cast<long>(cell.GetStopFrame()) > firstFrame)
            return false;
    }
    return true;
}

bool AS_SoundLevel::IsEditable(int firstFrame, int lastFrame)
{
    for (const AS_DopeSheetSoundCell& cell : m_cells) {
        if (cell.IsEditable())
            continue;
        const auto inside = [&cell](long frame) {
            return static_cast<long>(cell.GetStartFrame()) <= frame && frame < static_cast<long>(cell.GetStopFrame());
        };
        // A locked cell may only be touched as a whole when an end of the range falls in it. For
        // one from 5 to 10, the range 5 to 9 passes and 5 to 7 fails; 3 to 12 has neither end
        // inside, so this cell does not object.
        if (inside(firstFrame) || inside(lastFrame))
            return firstFrame == static_cast<long>(cell.GetStartFrame()) &&
                   lastFrame + 1 == static_cast<long>(cell.GetStopFrame());
    }
    return true;
}

// Gives -1 past the last cell, 0 on a cell, and otherwise the frames left before the next cell.
// With cells 0 to 5 and 12 to 20, frame 7 gives 5.
int AS_SoundLevel::GetFreeSpaceLength(long frame) const
{
    const int last = LastFrame();
    if (frame > last || last == 0)
        return -1;
    if (GetSoundCellAt(static_cast<int>(frame)))
        return 0;
    for (const AS_DopeSheetSoundCell& cell : m_cells) {
        if (static_cast<long>(cell.GetStartFrame()) > frame)
            return static_cast<int>(static_cast<long>(cell.GetStartFrame()) - frame);
    }
    return 0;
}

void AS_SoundLevel::Draw(CGraphicOps&, int) {}

// --- Queries ---

AS_DopeSheetSoundCell* AS_SoundLevel::GetSoundCellAt(int frame)
{
    // The cast is sound because this object is not const here. The pointer leads into the vector,
    // so inserting or erasing cells invalidates it.
    return const_cast<AS_DopeSheetSoundCell*>(std::as_const(*this).GetSoundCellAt(frame));
}

const AS_DopeSheetSoundCell* AS_SoundLevel::GetSoundCellAt(int frame) const
{
    // Cast to unsigned, a negative frame would turn into a huge one and match the wrong place in
    // the list.
    if (frame < 0)
        return nullptr;
    // The cells are sorted and apart: only the last one starting at or before the frame can cover it.
    const auto at = static_cast<std::uint32_t>(frame);
    const auto after =
        std::upper_bound(m_cells.begin(), m_cells.end(), at,
                         [](std::uint32_t f, const AS_DopeSheetSoundCell& cell) { return f < cell.GetStartFrame(); });
    if (after == m_cells.begin())
        return nullptr;
    const AS_DopeSheetSoundCell& cell = *std::prev(after);
    // With cells 0 to 5 and 12 to 20, frame 7 finds the first cell, whose stop lies before it, so
    // the frame is a gap.
    return at < cell.GetStopFrame() ? &cell : nullptr;
}

int AS_SoundLevel::FindSoundStartFrame(int frame) const
{
    const AS_DopeSheetSoundCell* cell = GetSoundCellAt(frame);
    return cell ? static_cast<int>(cell->GetStartFrame()) : -1;
}

// The last frame handed back is the final one covered, not the stop frame. Both outputs stay
// untouched when the frame has no cell.
bool AS_SoundLevel::GetSoundRangeAt(long frame, long& first, long& last) const
{
    const AS_DopeSheetSoundCell* cell = GetSoundCellAt(static_cast<int>(frame));
    if (!cell)
        return false;
    first = cell->GetStartFrame();
    last = static_cast<long>(cell->GetStopFrame()) - 1;
    return true;
}

MMX_SoundBuffer* AS_SoundLevel::GetBufferAt(int frame) const
{
    const AS_DopeSheetSoundCell* cell = GetSoundCellAt(frame);
    return cell ? cell->GetSoundBuffer() : nullptr;
}

UT_SharedPtr<MMX_SoundData> AS_SoundLevel::GetSoundData(int frame) const
{
    const AS_DopeSheetSoundCell* cell = GetSoundCellAt(frame);
    return cell ? cell->GetSoundData() : UT_SharedPtr<MMX_SoundData>();
}

int AS_SoundLevel::GetLoop(int frame) const
{
    const MMX_SoundBuffer* buffer = GetBufferAt(frame);
    return buffer ? static_cast<int>(buffer->GetLoop()) : 0;
}

bool AS_SoundLevel::GetCellName(int frame, UT_String& name) const
{
    const AS_DopeSheetSoundCell* cell = GetSoundCellAt(frame);
    name = cell ? cell->GetSoundName() : UT_String();
    return cell != nullptr;
}

bool AS_SoundLevel::GetSoundDesc(long frame, MMX_SoundBufferDesc* desc) const
{
    const AS_DopeSheetSoundCell* cell = GetSoundCellAt(static_cast<int>(frame));
    return cell && cell->GetProperties(desc);
}

// The list is not sorted again here, so a new start frame must keep the cell in its place between
// its neighbours.
bool AS_SoundLevel::SetSoundDesc(long frame, MMX_SoundBufferDesc* desc)
{
    AS_DopeSheetSoundCell* cell = GetSoundCellAt(static_cast<int>(frame));
    return cell && cell->SetProperties(desc);
}

// Answers 0 for a cell in lip-sync mode, 1 for any other cell and 2 for a frame without one.
int AS_SoundLevel::GetSoundCellType(int frame) const
{
    const AS_DopeSheetSoundCell* cell = GetSoundCellAt(frame);
    if (!cell)
        return 2;
    return cell->InLipSyncMode() ? 0 : 1;
}

void AS_SoundLevel::GetBuffers(std::vector<MMX_SoundBuffer*>& buffers) const
{
    // One entry per cell, null where a cell has no buffer. The level goes on owning them.
    for (const AS_DopeSheetSoundCell& cell : m_cells)
        buffers.push_back(cell.GetSoundBuffer());
}

// Hands out clones, so later edits to this level leave them alone. Their buffers belong to the
// caller until SetSoundCellList takes them over.
void AS_SoundLevel::GetSoundCellList(std::vector<AS_DopeSheetSoundCell>& cells) const
{
    cells.clear();
    cells.reserve(m_cells.size());
    for (const AS_DopeSheetSoundCell& cell : m_cells) {
        cells.emplace_back();
        cell.Clone(cells.back());
    }
}

// Takes the buffers over without cloning: the caller must not delete them or give the same list to
// a second level. The list must not hold this level's present buffers, which are deleted first.
void AS_SoundLevel::SetSoundCellList(const std::vector<AS_DopeSheetSoundCell>& cells)
{
    DeleteBuffers();
    m_cells = cells;
    // Searches rely on the order; a list already in order stays as it is.
    SortCells();
}

// --- Import ---

AS_SoundLevel::CellIterator AS_SoundLevel::FirstCellAfter(std::uint32_t frame)
{
    return std::upper_bound(
        m_cells.begin(), m_cells.end(), frame,
        [](std::uint32_t f, const AS_DopeSheetSoundCell& cell) { return f < cell.GetStartFrame(); });
}

long AS_SoundLevel::Place(std::unique_ptr<MMX_SoundBuffer> buffer)
{
    const MMX_SoundBufferDesc& desc = buffer->GetProperties();
    const long frames = static_cast<long>(desc.m_stopFrame) - static_cast<long>(desc.m_startFrame);
    // Ownership passes from the unique_ptr to the list. The frame count is what the Import methods
    // return, with 0 left to mean that nothing was placed.
    m_cells.insert(FirstCellAfter(desc.m_startFrame), AS_DopeSheetSoundCell(buffer.release()));
    return frames;
}

long AS_SoundLevel::Import(const UT_SharedPtr<MMX_SoundData>& sound, long frame)
{
    if (!sound || frame < 0 || GetSoundCellAt(static_cast<int>(frame)))
        return 0;
    std::unique_ptr<MMX_SoundBuffer> buffer = MMX_SoundBuffer::Create(sound, GetFrameRate());
    if (!buffer)
        return 0;
    MMX_SoundBufferDesc desc = buffer->GetProperties();
    const auto start = static_cast<std::uint32_t>(frame);
    desc.m_startFrame = start;
    // The fresh buffer's stop frame serves as the sound's length: 30 frames placed at 10 would
    // stop at 40, and a next cell at 25 cuts that to 25.
    desc.m_stopFrame = start + buffer->GetProperties().m_stopFrame;
    // The new cell ends where the next one begins.
    const CellIterator next = FirstCellAfter(start);
    if (next != m_cells.end() && desc.m_stopFrame >= next->GetStartFrame())
        desc.m_stopFrame = next->GetStartFrame();
    buffer->SetProperties(desc);
    return Place(std::move(buffer));
}

// Uses the span in desc as given. Only its start frame is checked against existing cells and
// nothing is cut at the next one, so the caller must pass a span that fits the gap.
long AS_SoundLevel::Import(const UT_SharedPtr<MMX_SoundData>& sound, MMX_SoundBufferDesc& desc)
{
    if (!sound || GetSoundCellAt(static_cast<int>(desc.m_startFrame)))
        return 0;
    std::unique_ptr<MMX_SoundBuffer> buffer = MMX_SoundBuffer::Create(sound, desc);
    if (!buffer)
        return 0;
    return Place(std::move(buffer));
}

long AS_SoundLevel::Import(const PL_FileSpec& file, long frame)
{
    AS_SoundFileManager* manager = AS_SoundFileManager::GetInstance();
    // A file that cannot be read gives a null sound, which Import turns into 0. If the frame is
    // taken, a newly made entry stays with the manager until a completed save finds it unshared.
    return manager ? Import(manager->CreateImportedFile(file), frame) : 0;
}

long AS_SoundLevel::Import(const char* bytes, unsigned int length, const UT_String& name, long frame)
{
    AS_SoundFileManager* manager = AS_SoundFileManager::GetInstance();
    if (!manager)
        return 0;
    return Import(manager->CreateWithPtr(name, reinterpret_cast<const unsigned char*>(bytes), length), frame);
}

// --- Cell edits ---

void AS_SoundLevel::ShiftSoundCell(AS_DopeSheetSoundCell* cell, int offset)
{
    MMX_SoundBufferDesc desc;
    if (!cell || !cell->GetProperties(&desc))
        return;
    // Signed arithmetic lets a negative offset move the cell back; the result must not fall below
    // 0. Both ends move alike, so the length stays. Sorting is left to the caller.
    desc.m_startFrame = static_cast<std::uint32_t>(static_cast<long>(desc.m_startFrame) + offset);
    desc.m_stopFrame = static_cast<std::uint32_t>(static_cast<long>(desc.m_stopFrame) + offset);
    cell->SetProperties(&desc);
}

int AS_SoundLevel::MoveAllSoundCellAfterFrame(int from, int to, int offset)
{
    for (AS_DopeSheetSoundCell& cell : m_cells) {
        const auto start = static_cast<long>(cell.GetStartFrame());
        // Cells are chosen by their start frame alone: one that begins before the span and reaches
        // into it stays put. That is why DeleteCells and CreateCells split at the edge first.
        if (cell.GetSoundBuffer() && from <= start && start <= to)
            ShiftSoundCell(&cell, offset);
    }
    // Cells outside the span stay where they are: the moved ones may have passed them.
    SortCells();
    return offset;
}

void AS_SoundLevel::SplitSoundCell(AS_DopeSheetSoundCell* cell, long frame)
{
    // Null is accepted, so callers can pass the result of a lookup straight in.
    if (!cell)
        return;
    const auto start = static_cast<long>(cell->GetStartFrame());
    const auto stop = static_cast<long>(cell->GetStopFrame());
    // A cut at either end would leave a piece without frames.
    if (!(start < frame && frame < stop))
        return;
    AS_DopeSheetSoundCell copy;
    cell->Clone(copy);
    // Cutting a cell from 0 to 20 at 8 trims 12 frames off its end and 8 off the copy's start,
    // which gives 0 to 8 and 8 to 20.
    cell->TrimFrameAtEnd(stop - frame);
    copy.TrimFrameAtStart(frame - start);
    // The cell may move in memory with the insertion: nothing touches it after this.
    m_cells.insert(FirstCellAfter(static_cast<std::uint32_t>(start)), copy);
}

bool AS_SoundLevel::CanJoin(const AS_DopeSheetSoundCell& first, const AS_DopeSheetSoundCell& second) const
{
    const MMX_SoundBuffer* p = first.GetSoundBuffer();
    const MMX_SoundBuffer* q = second.GetSoundBuffer();
    // Cells without a sound have nothing that could play on.
    if (!p || !q || p->GetSoundData() != q->GetSoundData())
        return false;
    const MMX_SoundBufferDesc& a = p->GetProperties();
    const MMX_SoundBufferDesc& b = q->GetProperties();
    // The cells must touch and sound alike; a gap of a single frame keeps them apart.
    if (a.m_stopFrame != b.m_startFrame || a.m_loopCount != b.m_loopCount || a.m_volume != b.m_volume ||
        !SameEnvelope(a.m_envelope, b.m_envelope))
        return false;
    // The sound time at which the first cell leaves off: at 12 frames a second, 24 frames from
    // time 0 end at 2.0 seconds, and the second cell has to start there.
    const float end =
        a.m_startTime + static_cast<float>(a.m_stopFrame - a.m_startFrame) / static_cast<float>(GetFrameRate());
    return std::fabs(end - b.m_startTime) <= kJoinTolerance;
}

void AS_SoundLevel::JoinLipSync(AS_DopeSheetSoundCell& into, const AS_DopeSheetSoundCell& from)
{
    if (!from.LipSyncInfoExist())
        return;
    const bool clearValid = !from.LipSyncIsValid();
    // Frames are scene frames in both cells, so each entry keeps its number. Frames without an
    // entry are passed over.
    for (long frame = from.GetStartFrame(); frame < static_cast<long>(from.GetStopFrame()); ++frame) {
        int mouth = 0;
        UT_String name;
        if (!from.GetLipSyncInfo(frame, mouth, name))
            continue;
        into.SetLipSyncInfo(frame, mouth, clearValid);
        into.SetLipSyncInfo(frame, name);
    }
}

void AS_SoundLevel::MergeSoundCells()
{
    if (m_cells.size() < 2)
        return;
    // A join never changes whether the pairs before it join, so one pass that keeps joining into the cell before
    // gives what restarting from the front after every join would, in linear time.
    std::size_t kept = 0;
    for (std::size_t next = 1; next < m_cells.size(); ++next) {
        AS_DopeSheetSoundCell& into = m_cells[kept];
        AS_DopeSheetSoundCell& from = m_cells[next];
        if (!CanJoin(into, from)) {
            // Closes the gap that earlier joins left. The slot copied from still points to the
            // same buffer, so it must not be deleted there.
            m_cells[++kept] = from;
            continue;
        }
        MMX_SoundBufferDesc desc = into.GetSoundBuffer()->GetProperties();
        // The joined cell keeps its own start and takes over the end of the later one, in sound
        // time and in frames.
        desc.m_stopTime = from.GetSoundBuffer()->GetProperties().m_stopTime;
        desc.m_stopFrame = from.GetStopFrame();
        into.SetProperties(&desc);
        // Comes after the span has grown, so that the copied frames lie inside the joined cell,
        // and before the buffer of the cell being read is deleted.
        JoinLipSync(into, from);
        delete from.GetSoundBuffer();
    }
    // Drops the leftover slots without deleting buffers: those were either moved forward or
    // deleted on joining. If the first two of three cells join, the third moves to slot 1 and two
    // remain.
    m_cells.resize(kept + 1);
}

void AS_SoundLevel::EmptyCells(int first, int count)
{
    // Cutting at both edges leaves each cell wholly inside or outside: emptying 10 frames from 5
    // in a cell from 0 to 20 gives 0 to 5, 5 to 15 and 15 to 20, and the middle one goes. The
    // second lookup has to follow the first cut, which may move cells in memory.
    SplitSoundCell(GetSoundCellAt(first), first);
    SplitSoundCell(GetSoundCellAt(first + count), first + count);
    std::erase_if(m_cells, [first, count](const AS_DopeSheetSoundCell& cell) {
        const auto start = static_cast<long>(cell.GetStartFrame());
        if (!cell.GetSoundBuffer() || start < first || start >= static_cast<long>(first) + count)
            return false;
        // The removal tests each cell exactly once, so deleting inside the test frees each buffer
        // once.
        delete cell.GetSoundBuffer();
        return true;
    });
}

void AS_SoundLevel::DeleteCells(int frame, int count, bool remove)
{
    EmptyCells(frame, count);
    if (!remove)
        return;
    // Closes the gap. In a cell from 0 to 20 that lost frames 5 to 14, the rest moves from 15 to
    // 5. The merge then leaves the two pieces apart, since their sound times do not follow on.
    MoveAllSoundCellAfterFrame(frame, LastFrame(), -count);
    MergeSoundCells();
}

void AS_SoundLevel::CreateCells(int frame, bool, int count)
{
    // Splitting lets the later part move away: 3 frames inserted at 4 in a cell from 0 to 10 give
    // 0 to 4 and 7 to 13, with silence between.
    SplitSoundCell(GetSoundCellAt(frame), frame);
    MoveAllSoundCellAfterFrame(frame, LastFrame(), count);
}

bool AS_SoundLevel::Remove(AS_DopeSheetSoundCell* cell)
{
    // Matches by address, so the pointer must come from this level's own list; a copy of a cell is
    // not found. The answer is true either way.
    const auto found =
        std::find_if(m_cells.begin(), m_cells.end(), [cell](const AS_DopeSheetSoundCell& c) { return &c == cell; });
    if (found != m_cells.end()) {
        delete found->GetSoundBuffer();
        m_cells.erase(found);
    }
    return true;
}

bool AS_SoundLevel::Remove(int frame)
{
    if (AS_DopeSheetSoundCell* cell = GetSoundCellAt(frame))
        Remove(cell);
    return true;
}

void AS_SoundLevel::PurgeForDelete()
{
    DeleteBuffers();
}

// --- Lip-sync ---

bool AS_SoundLevel::SetActiveLipSync(int frame, bool on)
{
    AS_DopeSheetSoundCell* cell = GetSoundCellAt(frame);
    if (!cell)
        return false;
    // Mouths shown without having been detected would all read as rest.
    if (on && !cell->LipSyncInfoExist() && !ComputeLipSync(frame))
        return false;
    cell->SetLipSyncMode(on);
    return true;
}

bool AS_SoundLevel::ComputeLipSync(int frame)
{
    AS_DopeSheetSoundCell* cell = GetSoundCellAt(frame);
    const LipSyncComputer& compute = LipSyncHook().Get();
    return cell && compute && compute(*cell, GetFrameRate());
}

bool AS_SoundLevel::SetLipSyncName(int frame, const UT_String& name)
{
    AS_DopeSheetSoundCell* cell = GetSoundCellAt(frame);
    if (cell)
        cell->SetLipSyncInfo(frame, name);
    return cell != nullptr;
}

bool AS_SoundLevel::GetLipSyncName(int frame, UT_String& name) const
{
    name.clear();
    const AS_DopeSheetSoundCell* cell = GetSoundCellAt(frame);
    int mouth = 0;
    return cell && cell->GetLipSyncInfo(frame, mouth, name);
}

bool AS_SoundLevel::SetLipSyncInfo(int frame, int mouth)
{
    AS_DopeSheetSoundCell* cell = GetSoundCellAt(frame);
    if (cell)
        cell->SetLipSyncInfo(frame, mouth, true);
    return cell != nullptr;
}

int AS_SoundLevel::GetLipSyncInfo(int frame) const
{
    const AS_DopeSheetSoundCell* cell = GetSoundCellAt(frame);
    int mouth = 0;
    UT_String name;
    // 0 stands both for mouth 0 and for a frame without lip-sync data.
    return cell && cell->GetLipSyncInfo(frame, mouth, name) ? mouth : 0;
}

bool AS_SoundLevel::InLipSyncMode(int frame) const
{
    const AS_DopeSheetSoundCell* cell = GetSoundCellAt(frame);
    return cell && cell->InLipSyncMode();
}

bool AS_SoundLevel::IsLipSyncValid(int frame) const
{
    const AS_DopeSheetSoundCell* cell = GetSoundCellAt(frame);
    return cell && cell->LipSyncIsValid();
}

bool AS_SoundLevel::ValidateLipSync(int frame)
{
    AS_DopeSheetSoundCell* cell = GetSoundCellAt(frame);
    if (cell)
        cell->ValidateLipSync();
    return cell != nullptr;
}

void AS_SoundLevel::UpdateLipSync()
{
    const LipSyncComputer& compute = LipSyncHook().Get();
    if (!compute)
        return;
    for (AS_DopeSheetSoundCell& cell : m_cells) {
        // Only cells that show mouths and are out of date are computed. The result is ignored, so
        // one failure does not stop the others.
        if (cell.InLipSyncMode() && !cell.LipSyncIsValid())
            compute(cell, GetFrameRate());
    }
}

bool AS_SoundLevel::CheckLipSync() const
{
    // True when UpdateLipSync would have nothing to compute, which includes a level without cells.
    return std::none_of(m_cells.begin(), m_cells.end(), [](const AS_DopeSheetSoundCell& cell) {
        return cell.InLipSyncMode() && !cell.LipSyncIsValid();
    });
}

bool AS_SoundLevel::ContainLipSync() const
{
    return std::any_of(m_cells.begin(), m_cells.end(),
                       [](const AS_DopeSheetSoundCell& cell) { return cell.LipSyncInfoExist(); });
}

void AS_SoundLevel::DeactivateLipSyncMode()
{
    for (AS_DopeSheetSoundCell& cell : m_cells)
        cell.SetLipSyncMode(false);
}

// --- Waveform ---

void AS_SoundLevel::GetWaveFormAmplitude(long first, long last, MMX_SoundData::WaveForm& pairs, bool& stereo) const
{
    pairs.clear();
    stereo = false;
    const long rate = GetFrameRate();
    const long end = last + 1;
    const auto padTo = [&](long frame) {
        // Fills with zero pairs up to the frame's place: at 12 frames a second, 4 frames after the
        // first is 4 * 1500 / 12 = 500 pairs. It only lengthens the list, so it also makes up for
        // a cell that gave too few pairs.
        const auto count = static_cast<std::size_t>(std::max(0L, (frame - first) * kLevelWaveFormRate / rate));
        if (pairs.size() < count)
            pairs.resize(count, MMX_SoundData::WaveFormPair(0, 0));
    };
    long i = first;
    while (i < end) {
        const AS_DopeSheetSoundCell* cell = GetSoundCellAt(static_cast<int>(i));
        if (!cell) {
            ++i;
            continue;
        }
        padTo(i);
        const MMX_SoundBufferDesc& desc = cell->GetSoundBuffer()->GetProperties();
        const auto frameRate = static_cast<float>(rate);
        const float loopLength = desc.m_stopTime - desc.m_startTime;
        const float time = static_cast<float>(i - static_cast<long>(desc.m_startFrame)) / frameRate;
        const long stopFrame = std::min<long>(desc.m_stopFrame, end);
        const float until = static_cast<float>(stopFrame - static_cast<long>(desc.m_startFrame)) / frameRate;
        // The end of what is heard, in seconds from the cell's start: after all loops, or where
        // the cell or the requested range stops, whichever comes first.
        const float limit = std::min(loopLength * static_cast<float>(desc.m_loopCount), until);
        // A sound without length would be divided by below. It is passed over, and the next
        // padding fills its frames with silence.
        if (loopLength > 0) {
            // Finds the loop pass that is playing: 5 seconds into a cell with a 2 second loop is
            // pass 2, 1 second in. Later passes begin at offset 0.
            auto j = static_cast<long>(time / loopLength);
            float offset = time - static_cast<float>(j) * loopLength;
            for (; j < static_cast<long>(desc.m_loopCount); ++j, offset = 0) {
                const float from = desc.m_startTime + offset;
                // A pass ends with the loop or at the limit: with a limit of 5.5 seconds, pass 2
                // of a 2 second loop stops 1.5 seconds in.
                const float to = std::min(desc.m_startTime + loopLength,
                                          desc.m_startTime + limit - static_cast<float>(j) * loopLength);
                // The limit fell in an earlier pass, so the remaining loops are not heard.
                if (to < from)
                    break;
                MMX_SoundBuffer::WaveFormRange range;
                float duration = 0;
                bool twoChannels = false;
                if (cell->GetSoundBuffer()->GetWaveFormAmplitude(range, from, to, duration, twoChannels)) {
                    pairs.insert(pairs.end(), range.first, range.second);
                    stereo = stereo || twoChannels;
                }
            }
        }
        // Jumps to the end of the cell. Since the cell covers i, this always moves forward.
        i = std::min<long>(end, desc.m_stopFrame);
    }
    // Covers silence after the last cell, so the pairs reach to the end of the range.
    padTo(i);
}

bool AS_SoundLevel::GetInfoForWaveCell(int frame, double& start, double& next, double& end) const
{
    const AS_DopeSheetSoundCell* cell = GetSoundCellAt(frame);
    if (!cell)
        return false;
    const MMX_SoundBufferDesc& desc = cell->GetSoundBuffer()->GetProperties();
    const auto rate = static_cast<float>(GetFrameRate());
    // For a cell at frame 10 with start time 0.5 and 12 frames a second, frame 16 starts at 0.5 +
    // 6 / 12 = 1.0 seconds. The end is held to the sound's stop time.
    start = desc.m_startTime + static_cast<float>(static_cast<std::uint32_t>(frame) - desc.m_startFrame) / rate;
    next = start + 1.0 / rate;
    end = std::min<double>(next, desc.m_stopTime);
    return true;
}

// --- Clones and properties ---

void AS_SoundLevel::CloneCore(AS_SoundLevel* target) const
{
    AS_DopeSheetLevelObj::CloneCore(target);
}

void AS_SoundLevel::CloneData(AS_SoundLevel* target) const
{
    AS_DopeSheetLevelObj::CloneData(target);
    for (const AS_DopeSheetSoundCell& cell : m_cells) {
        target->m_cells.emplace_back();
        // Each level deletes its own buffers, so the target needs clones rather than shared
        // pointers.
        cell.Clone(target->m_cells.back());
    }
}

AS_ClonableLevel* AS_SoundLevel::Clone(const DopeSheetLevelId& id, bool withCells)
{
    // A clone shares this level's common part, while Duplicate builds a new one under the given
    // name.
    auto* clone = new AS_SoundLevel(id, AS_ClonableLevel::GetCommon());
    CloneCore(clone);
    if (withCells)
        CloneData(clone);
    return clone;
}

bool AS_SoundLevel::IsClonable() const
{
    return true;
}

AS_ClonableLevel* AS_SoundLevel::Duplicate(const UT_String& name, DopeSheetLevelId id, bool withCells)
{
    AS_SoundLevel* duplicate = BuildLevel(name, id);
    CloneCore(duplicate);
    if (withCells)
        CloneData(duplicate);
    return duplicate;
}

bool AS_SoundLevel::IsDuplicatable() const
{
    return true;
}

void AS_SoundLevel::CreateDragProperties(DD_DragDataStore* store) const
{
    AS_DopeSheetLevelObj::CreateDragProperties(store);
    // DropProperties reads in this order, the base properties and then the flag.
    store->GetStore() << m_streamed;
}

DD_DragDataStore* AS_SoundLevel::CreateLevelProperties()
{
    auto* store = new DD_DragDataStore();
    CreateDragProperties(store);
    return store;
}

void AS_SoundLevel::DropProperties(DD_DragDataStore* store, bool apply)
{
    if (!apply || !store)
        return;
    CPersistentStore& data = store->GetStore();
    if (data.GetFileVersion() <= 31) {
        // Data up to version 31 starts with a number that is no longer used. It must be read to
        // bring the stream to the base properties.
        double ignored = 0;
        data >> ignored;
    }
    AS_DopeSheetLevelObj::DropProperties(store, true);
    if (data.GetFileVersion() >= kStreamedFlagVersion)
        data >> m_streamed;
}
