/*
 * Keeps a level as half-open frame spans [start, stop) of nested media and answers drawing, cell
 * text and timing questions from them. The sequence list holds the data and the frame column is an
 * index derived from it: frame lookups read the column, edits change the list. Since column
 * entries are positions in the list, an edit must end in BuildCellCol, directly or through
 * MergeAdjacentSequences, before the next lookup. Retiming, naming and dropping cells build on the
 * steps that delete frames or open a gap.
 */
#include "document/scene/AS_MediaLinkLevelObj.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/motion/SP_Cube.h"
#include "document/scene/AS_CommonSoundLevel.h"
#include "document/scene/AS_LevelIds.h"
#include "document/scene/AS_MediaLinkComposition.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_PaletteList.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

// A stored stop frame beyond this is damage: the frame column holds one entry per frame.
constexpr unsigned kMaxStoredMediaFrame = 1u << 24;

// Answers the compositor with the nested scene of the media a media-link level shows at a frame.
class LevelComposition final : public AS_MediaLinkComposition
{
public:
    // The lookup stops at the first missing link, so another level type, an uncovered frame or a
    // media without a dope sheet all end in false with the scene left untouched.
    bool FindNestedScene(AS_DopeSheetLevelObj& level, int frame, NestedScene& scene) override
    {
        auto* mediaLevel = dynamic_cast<AS_MediaLinkLevelObj*>(&level);
        const AS_MediaSequence* sequence = mediaLevel ? mediaLevel->GetMediaSequenceUnderSeq(frame, 1) : nullptr;
        AS_MediaObj* media = sequence ? sequence->GetMediaObj() : nullptr;
        CDopeSheetObj* nested = media ? media->GetDopeSheet() : nullptr;
        if (!nested)
            return false;
        scene.m_order = nested->GetSPCompositionOrder();
        scene.m_palettes = media->GetPaletteList();
        scene.m_frame = sequence->GetFrameInMediaObj(frame);
        return true;
    }
};

} // namespace

AS_MediaLinkComposition* AS_MediaLinkLevelObj::Composition()
{
    static LevelComposition s_composition;
    return &s_composition;
}

AS_MediaLinkLevelObj::AS_MediaLinkLevelObj() : AS_BaseLevelElement(kMediaLinkLevelType, DopeSheetLevelId(), nullptr) {}

AS_MediaLinkLevelObj::AS_MediaLinkLevelObj(const DopeSheetLevelId& id, AS_CommonSoundLevel* common)
    : AS_BaseLevelElement(kMediaLinkLevelType, id, common)
{
}

AS_MediaLinkLevelObj::~AS_MediaLinkLevelObj() = default;

AS_MediaLinkLevelObj* AS_MediaLinkLevelObj::BuildLevel(const UT_String& name, const DopeSheetLevelId& id)
{
    auto* common = new AS_CommonSoundLevel(name);
    common->SetId(AS_CommonLevelId(id));
    return new AS_MediaLinkLevelObj(id, common);
}

void AS_MediaLinkLevelObj::Load(CPersistentStore& store)
{
    AS_BaseLevelElement::Load(store);
    // GetCommon is null both for a missing common part and for one of another class, so either is
    // rejected before the sequences are read.
    if (!GetCommon())
        throw DB_Exception(store.UnexpectedDataMessage());
    LoadSequences(store);
    PropertyLoad(store);
}

void AS_MediaLinkLevelObj::Store(CPersistentStore& store) const
{
    AS_BaseLevelElement::Store(store);
    StoreSequences(store);
    PropertyStore(store);
}

void AS_MediaLinkLevelObj::StoreWithoutCommon(CPersistentStore& store)
{
    AS_BaseLevelElement::StoreWithoutCommon(store);
    StoreSequences(store);
    PropertyStore(store);
}

void AS_MediaLinkLevelObj::LoadWithoutCommon(CPersistentStore& store)
{
    AS_BaseLevelElement::LoadWithoutCommon(store);
    LoadSequences(store);
    PropertyLoad(store);
}

void AS_MediaLinkLevelObj::LoadSequences(CPersistentStore& store)
{
    std::uint32_t count = 0;
    store >> count;
    // Three frames and a registered reference at least.
    store.CheckBytesLeft(static_cast<std::uint64_t>(count) * 18);
    // Filled aside and moved in only after the last check, so a throw halfway leaves the level's
    // sequences and column as they were.
    SequenceList sequences(count);
    unsigned previousStop = 0;
    for (AS_MediaSequence& sequence : sequences) {
        store >> sequence;
        // The column and every edit rely on ascending sequences that never overlap.
        if (sequence.GetStartFrame() < previousStop || sequence.GetStopFrame() > kMaxStoredMediaFrame)
            throw DB_Exception(store.UnexpectedDataMessage());
        previousStop = sequence.GetStopFrame();
    }
    m_sequences = std::move(sequences);
    BuildCellCol();
}

void AS_MediaLinkLevelObj::StoreSequences(CPersistentStore& store) const
{
    store << static_cast<std::uint32_t>(m_sequences.size());
    for (const AS_MediaSequence& sequence : m_sequences)
        store << sequence;
}

AS_CommonSoundLevel* AS_MediaLinkLevelObj::GetCommon() const
{
    return dynamic_cast<AS_CommonSoundLevel*>(AS_BaseLevelElement::GetCommon());
}

int AS_MediaLinkLevelObj::Range() const
{
    return m_sequences.empty() ? 0 : LastFrame() - FirstFrame() + 1;
}

// lastFrame is inclusive, hence the + 1. With sequences [2, 5) and [8, 10), frames 5 to 7 give a
// count of 3; the column names the second sequence, whose start 8 is not below 5 + 3, so the range
// is empty.
bool AS_MediaLinkLevelObj::IsEmpty(int firstFrame, int lastFrame)
{
    return GetMediaSequenceUnderSeq(firstFrame, lastFrame - firstFrame + 1) == nullptr;
}

int AS_MediaLinkLevelObj::FirstFrame() const
{
    return m_sequences.empty() ? 0 : static_cast<int>(m_sequences.front().GetStartFrame());
}

// The column ends at the last sequence's stop, so its size minus one is the last covered frame. An
// empty level also gives 0, the same as a level ending at frame 0; Range therefore tests the list
// itself.
int AS_MediaLinkLevelObj::ComputeMaxRange() const
{
    return m_cellCol.empty() ? 0 : static_cast<int>(m_cellCol.size()) - 1;
}

void AS_MediaLinkLevelObj::Draw(CGraphicOps& ops, int frame)
{
    if (const AS_MediaSequence* sequence = CoveringSequence(frame))
        sequence->Draw(ops, frame);
}

void AS_MediaLinkLevelObj::GetBoundingCube(int frame, SP_Cube& cube) const
{
    if (const AS_MediaSequence* sequence = CoveringSequence(frame))
        sequence->GetBoundingCube(frame, cube);
}

GR_Box2d AS_MediaLinkLevelObj::GetBBox(int frame) const
{
    SP_Cube cube;
    GetBoundingCube(frame, cube);
    GR_Box2d box;
    // A cube that nothing extended holds no box, not the point at the origin.
    if (cube.IsEmpty())
        return box;
    VS_Vector low;
    VS_Vector high;
    cube.GetMinCorner(low);
    cube.GetMaxCorner(high);
    box.AddClosed(GR_Point2d(low.x, low.y));
    box.AddClosed(GR_Point2d(high.x, high.y));
    return box;
}

bool AS_MediaLinkLevelObj::IsIntersecting(int frame, const GR_BezierPath2d& path) const
{
    const AS_MediaSequence* sequence = CoveringSequence(frame);
    return sequence && sequence->IsIntersecting(frame, path);
}

void AS_MediaLinkLevelObj::PurgeForDelete()
{
    // The list is emptied first so that the manager cleans up when this level no longer refers to
    // its media.
    m_sequences.clear();
    BuildCellCol();
    CleanupMedia();
}

void AS_MediaLinkLevelObj::CleanupMedia()
{
    if (m_mediaManager)
        m_mediaManager->Cleanup();
}

// BuildLevel gives the copy a common part of its own, whereas Clone passes on the one this level
// uses.
AS_ClonableLevel* AS_MediaLinkLevelObj::Duplicate(const UT_String& name, DopeSheetLevelId id, bool withData)
{
    AS_MediaLinkLevelObj* copy = BuildLevel(name, id);
    CloneCore(copy);
    if (withData)
        CopyDataTo(copy);
    return copy;
}

AS_ClonableLevel* AS_MediaLinkLevelObj::Clone(const DopeSheetLevelId& id, bool withData)
{
    auto* clone = new AS_MediaLinkLevelObj(id, GetCommon());
    CloneCore(clone);
    if (withData)
        CopyDataTo(clone);
    return clone;
}

// The column is copied along with the list it indexes, so the target needs no rebuild. Both levels
// then point to the same media manager.
void AS_MediaLinkLevelObj::CopyDataTo(AS_MediaLinkLevelObj* target) const
{
    AS_BaseLevelElement::CloneData(target);
    target->m_sequences = m_sequences;
    target->m_cellCol = m_cellCol;
    target->m_mediaManager = m_mediaManager;
}

// The column gives the first sequence that stops after the frame, and the start test decides
// whether it begins soon enough. With [2, 5) and [8, 10), frame 6 names the second sequence: count
// 1 yields null as 8 < 7 fails, count 3 yields the sequence as 8 < 9 holds.
const AS_MediaSequence* AS_MediaLinkLevelObj::GetMediaSequenceUnderSeq(int frame, int count) const
{
    if (frame < 0 || static_cast<std::size_t>(frame) >= m_cellCol.size())
        return nullptr;
    const AS_MediaSequence& sequence =
        m_sequences[static_cast<std::size_t>(m_cellCol[static_cast<std::size_t>(frame)])];
    return static_cast<long long>(sequence.GetStartFrame()) < static_cast<long long>(frame) + count ? &sequence
                                                                                                    : nullptr;
}

const AS_MediaSequence* AS_MediaLinkLevelObj::CoveringSequence(int frame) const
{
    return GetMediaSequenceUnderSeq(frame, 1);
}

bool AS_MediaLinkLevelObj::GetCellFrameSequence(int frame, int& mediaFrame) const
{
    const AS_MediaSequence* sequence = CoveringSequence(frame);
    if (!sequence)
        return false;
    mediaFrame = sequence->GetFrameInMediaObj(frame) + 1;
    return true;
}

bool AS_MediaLinkLevelObj::GetCellName(int frame, UT_String& text) const
{
    const AS_MediaSequence* sequence = CoveringSequence(frame);
    if (!sequence) {
        text.clear();
        return false;
    }
    // The comparison is by media and not by sequence, so two touching sequences of one media read
    // as a single run, while a gap before the frame brings the name back.
    const AS_MediaSequence* previous = frame > 0 ? CoveringSequence(frame - 1) : nullptr;
    if (previous && previous->GetMediaObj() == sequence->GetMediaObj())
        text = UT_FormatMessage("| %d", sequence->GetFrameInMediaObj(frame) + 1);
    else
        text = sequence->GetName();
    return true;
}

// Searches the list and not the column, so it also works midway through an edit when the column is
// stale. A frame beyond every start gives the list size, which is the append position.
std::size_t AS_MediaLinkLevelObj::InsertionIndex(unsigned frame) const
{
    auto const found = std::find_if(m_sequences.begin(), m_sequences.end(), [&](const AS_MediaSequence& sequence) {
        return sequence.GetStartFrame() >= frame;
    });
    return static_cast<std::size_t>(found - m_sequences.begin());
}

// Insert mode opens a gap as long as the new sequence; another mode takes only an uncovered frame
// and shortens the sequence to the room left. If 10 frames are dropped at frame 5 before a
// sequence starting at 12, they become [5, 12) and length is 7.
bool AS_MediaLinkLevelObj::DropMedia(const TB_TemplateNodeInterface& node, int frame, const DD_DropMode& mode,
                                     unsigned& length)
{
    if (mode.m_writeMode == DD_DropMode::eNoCell || !m_mediaManager || frame < 0)
        return false;
    AS_MediaObj* media = m_mediaManager->FindOrAddTemplate(node);
    if (!media)
        return false;
    AS_MediaSequence sequence(media, static_cast<unsigned>(frame), -1, 0);
    if (mode.m_writeMode == DD_DropMode::eInsert) {
        MoveAllMediaSequenceAfterFrame(frame, static_cast<int>(sequence.Length()));
    } else if (CoveringSequence(frame)) {
        length = 0;
        return true;
    }
    std::size_t const at = InsertionIndex(sequence.GetStartFrame());
    if (at < m_sequences.size() && m_sequences[at].GetStartFrame() < sequence.GetStopFrame())
        sequence.SetStopFrame(m_sequences[at].GetStartFrame());
    m_sequences.insert(m_sequences.begin() + static_cast<std::ptrdiff_t>(at), sequence);
    MergeAdjacentSequences();
    length = sequence.Length();
    return true;
}

// Opens a gap of count frames at the frame. With [2, 8) at link offset 0, frame 5 and count 3, the
// sequence is cut into [2, 5) and a tail [5, 8) at offset 3, and the tail moves to [8, 11), still
// showing the media frames it showed before.
void AS_MediaLinkLevelObj::MoveAllMediaSequenceAfterFrame(int frame, int count)
{
    if (frame < 0)
        return;
    auto const f = static_cast<unsigned>(frame);
    auto const shift = static_cast<unsigned>(count);
    SequenceList moved;
    moved.reserve(m_sequences.size() + 1);
    for (AS_MediaSequence sequence : m_sequences) {
        if (sequence.GetStartFrame() < f && sequence.GetStopFrame() > f) {
            AS_MediaSequence tail(sequence.GetMediaObj(), f, static_cast<int>(sequence.GetStopFrame()),
                                  sequence.GetLinkOffset() + (f - sequence.GetStartFrame()));
            sequence.SetStopFrame(f);
            moved.push_back(sequence);
            // The tail takes the place of the loop's copy, so the shift below applies to it and
            // not to the head already pushed.
            sequence = tail;
        }
        if (sequence.GetStartFrame() >= f) {
            sequence.SetStartFrame(sequence.GetStartFrame() + shift);
            sequence.SetStopFrame(sequence.GetStopFrame() + shift);
        }
        moved.push_back(sequence);
    }
    m_sequences = std::move(moved);
    BuildCellCol();
}

// Blank cells have no record of their own; they are the gaps between sequences, so without insert
// there is nothing to do.
void AS_MediaLinkLevelObj::CreateCells(int frame, bool insert, int count)
{
    if (insert)
        MoveAllMediaSequenceAfterFrame(frame, count);
}

// Removes [f, e) from each sequence; shift closes the hole by moving what follows back by count.
// Deleting 3 frames at 4 from [2, 10) at link offset 0 leaves [2, 4) and a rest at offset 7 - 2 =
// 5, which lies at [7, 10) without shift and at [4, 7) with it.
void AS_MediaLinkLevelObj::DeleteCells(int frame, int count, bool shift)
{
    if (frame < 0 || count <= 0)
        return;
    auto const f = static_cast<unsigned>(frame);
    auto const n = static_cast<unsigned>(count);
    unsigned const e = f + n;
    bool removedAny = false;
    SequenceList kept;
    kept.reserve(m_sequences.size() + 1);
    for (AS_MediaSequence sequence : m_sequences) {
        unsigned const s = sequence.GetStartFrame();
        unsigned const t = sequence.GetStopFrame();
        if (s < f && e < t) {
            sequence.SetStopFrame(f);
            kept.push_back(sequence);
            kept.emplace_back(sequence.GetMediaObj(), shift ? f : e, static_cast<int>(shift ? t - n : t),
                              sequence.GetLinkOffset() + (e - s));
        } else if (s < f) {
            sequence.SetStopFrame(std::min(t, f));
            kept.push_back(sequence);
        } else if (t <= e) {
            removedAny = true;
        } else if (s < e) {
            // Losing its head must not change what the remaining frames show: [5, 10) at offset 0
            // with frames 4 to 6 deleted goes on from offset 2.
            sequence.SetLinkOffset(sequence.GetLinkOffset() + (e - s));
            sequence.SetStartFrame(shift ? f : e);
            sequence.SetStopFrame(shift ? t - n : t);
            kept.push_back(sequence);
        } else {
            if (shift) {
                sequence.SetStartFrame(s - n);
                sequence.SetStopFrame(t - n);
            }
            kept.push_back(sequence);
        }
    }
    m_sequences = std::move(kept);
    MergeAdjacentSequences();
    // A shortened sequence still shows its media, so cleanup is requested only when a whole one
    // went.
    if (removedAny)
        CleanupMedia();
}

void AS_MediaLinkLevelObj::SetFirstFrame(int frame)
{
    int const delta = frame - FirstFrame();
    for (AS_MediaSequence& sequence : m_sequences) {
        sequence.SetStartFrame(static_cast<unsigned>(static_cast<int>(sequence.GetStartFrame()) + delta));
        sequence.SetStopFrame(static_cast<unsigned>(static_cast<int>(sequence.GetStopFrame()) + delta));
    }
    BuildCellCol();
}

// After a merge the index stays, so the grown sequence is tested against its new neighbour too and
// a chain collapses in one pass. The column is rebuilt even when nothing merged, which callers
// that insert straight into the list rely on.
void AS_MediaLinkLevelObj::MergeAdjacentSequences()
{
    for (std::size_t i = 0; i + 1 < m_sequences.size();) {
        if (m_sequences[i].IsAdjacentCompatible(m_sequences[i + 1])) {
            m_sequences[i].MergeAdjacent(m_sequences[i + 1]);
            m_sequences.erase(m_sequences.begin() + static_cast<std::ptrdiff_t>(i + 1));
        } else {
            ++i;
        }
    }
    BuildCellCol();
}

// Each sequence fills the column from the previous stop up to its own, gaps included: [2, 5) and
// [8, 10) give ten entries, 0 for frames 0 to 4 and 1 for frames 5 to 9.
void AS_MediaLinkLevelObj::BuildCellCol()
{
    m_cellCol.clear();
    if (m_sequences.empty())
        return;
    m_cellCol.assign(m_sequences.back().GetStopFrame(), 0);
    unsigned from = 0;
    for (std::size_t k = 0; k < m_sequences.size(); ++k) {
        unsigned const to = std::clamp(m_sequences[k].GetStopFrame(), from, static_cast<unsigned>(m_cellCol.size()));
        std::fill(m_cellCol.begin() + from, m_cellCol.begin() + to, static_cast<int>(k));
        from = to;
    }
}

// A hold is stored as separate one-frame sequences with the same link offset, because a longer
// sequence would advance through the media. The range must already be free, and the caller must
// rebuild the column afterwards.
void AS_MediaLinkLevelObj::InsertHeldFrames(AS_MediaObj* media, unsigned mediaFrame, unsigned frame, int count)
{
    auto at = m_sequences.begin() + static_cast<std::ptrdiff_t>(InsertionIndex(frame));
    for (int i = 0; i < count; ++i) {
        unsigned const start = frame + static_cast<unsigned>(i);
        at = m_sequences.insert(at, AS_MediaSequence(media, start, static_cast<int>(start + 1), mediaFrame)) + 1;
    }
}

// Each pass replaces one exposure by timing held frames and goes on behind it; gaps are passed
// over unchanged. Suppose one media frame is held on 4 to 6: a call at frame 5 with count 2 and
// timing 2 finds s = 4, n = 3 and remaining 2, leaves the hold on 4 and 5, and returns first 4 and
// end 6.
void AS_MediaLinkLevelObj::SetTiming(unsigned frame, int count, int timing, int& first, int& end)
{
    if (frame >= m_cellCol.size()) {
        first = -1;
        end = -1;
        return;
    }
    int f = static_cast<int>(frame);
    bool firstFound = false;
    while (count > 0) {
        int s = f;
        int const n = GetCurrentExposure(s);
        int const remaining = n - (f - s);
        if (!firstFound) {
            first = s;
            firstFound = true;
        }
        if (s < 0 || static_cast<std::size_t>(s) >= m_cellCol.size())
            break;
        const AS_MediaSequence& sequence =
            m_sequences[static_cast<std::size_t>(m_cellCol[static_cast<std::size_t>(s)])];
        if (static_cast<int>(sequence.GetStartFrame()) > f) {
            f += remaining;
            count -= remaining;
            continue;
        }
        // Media and media frame are read now because DeleteCells replaces the list that the
        // sequence reference points into.
        AS_MediaObj* media = sequence.GetMediaObj();
        auto const mediaFrame = static_cast<unsigned>(sequence.GetFrameInMediaObj(s));
        // Kept alive while the sequences that show it are rebuilt.
        UT_SharedPtr<AS_MediaObj> const keep(media);
        DeleteCells(s, n, true);
        CreateCells(s, true, timing);
        InsertHeldFrames(media, mediaFrame, static_cast<unsigned>(s), timing);
        MergeAdjacentSequences();
        count -= remaining;
        f = s + timing;
    }
    end = f;
}

// Walks back over touching sequences that end on the same media frame, then forward over one-frame
// sequences showing it. With a media frame held on 5, 6 and 7, asking for 6 sets frame to 5 and
// returns 3. Frames outside the column return 1 and stay unmoved.
int AS_MediaLinkLevelObj::GetCurrentExposure(int& frame) const
{
    if (frame < 0 || static_cast<std::size_t>(frame) >= m_cellCol.size())
        return 1;
    auto current = static_cast<std::size_t>(m_cellCol[static_cast<std::size_t>(frame)]);
    const AS_MediaSequence& under = m_sequences[current];
    if (static_cast<int>(under.GetStartFrame()) > frame)
        return static_cast<int>(under.GetStartFrame()) - frame;
    int const mediaFrame = under.GetFrameInMediaObj(frame);
    int f = frame;
    while (current > 0) {
        const AS_MediaSequence& before = m_sequences[current - 1];
        if (static_cast<int>(before.GetStopFrame()) != f || before.GetMediaObj() != under.GetMediaObj() ||
            before.GetFrameInMediaObj(f - 1) != mediaFrame)
            break;
        --f;
        --current;
    }
    int end = f + 1;
    for (std::size_t k = current; k + 1 < m_sequences.size(); ++k) {
        const AS_MediaSequence& next = m_sequences[k + 1];
        if (static_cast<int>(m_sequences[k].GetStopFrame()) != end || static_cast<int>(next.GetStartFrame()) != end ||
            next.GetMediaObj() != under.GetMediaObj() || static_cast<int>(next.GetLinkOffset()) != mediaFrame ||
            next.Length() != 1)
            break;
        ++end;
    }
    frame = f;
    return end - f;
}

// Lengths are whole exposures, not cut to the range: holds on 4 to 6 and 7 to 8 with from 5 and to
// 7 append 3 and 2. A gap contributes the frames left up to the next sequence.
void AS_MediaLinkLevelObj::GetRangeTiming(int from, int to, std::vector<int>& lengths) const
{
    int f = std::max(from, 0);
    while (static_cast<std::size_t>(f) < m_cellCol.size() && f <= to) {
        int start = f;
        int const length = GetCurrentExposure(start);
        lengths.push_back(length);
        f = std::max(start + length, f + 1);
    }
}

void AS_MediaLinkLevelObj::GetNameCol(std::vector<AS_MediaName>& col) const
{
    for (const AS_MediaSequence& sequence : m_sequences) {
        AS_MediaObj* media = sequence.GetMediaObj();
        bool const known =
            std::any_of(col.begin(), col.end(), [&](const AS_MediaName& name) { return name.m_media == media; });
        if (!media || known || media->GetLength() < 1)
            continue;
        AS_MediaName name;
        name.m_name = media->GetName();
        name.m_media = media;
        for (int i = 1; i <= media->GetLength(); ++i)
            name.m_items.push_back(UT_FormatMessage("%i", i));
        col.push_back(std::move(name));
    }
}

void AS_MediaLinkLevelObj::SetCellName(AS_MediaObj* media, int mediaFrame, int frame, int count)
{
    if (!media || frame < 0 || count <= 0 || mediaFrame < 0)
        return;
    // Deleting the cells can remove the last sequence showing this media and trigger the manager's
    // cleanup before it is inserted again.
    UT_SharedPtr<AS_MediaObj> const keep(media);
    DeleteCells(frame, count, false);
    InsertHeldFrames(media, static_cast<unsigned>(mediaFrame), static_cast<unsigned>(frame), count);
    MergeAdjacentSequences();
}

void AS_MediaLinkLevelObj::SetCellName(const AS_MediaName& name, int item, unsigned frame, unsigned count)
{
    SetCellName(name.m_media, item, static_cast<int>(frame), static_cast<int>(count));
}

void AS_MediaLinkLevelObj::GetCellName(unsigned frame, AS_MediaName& name) const
{
    name = AS_MediaName();
    const AS_MediaSequence* sequence =
        frame <= static_cast<unsigned>(INT32_MAX) ? CoveringSequence(static_cast<int>(frame)) : nullptr;
    if (!sequence)
        return;
    name.m_name = sequence->GetName();
    name.m_media = sequence->GetMediaObj();
    name.m_items.push_back(UT_FormatMessage("%i", sequence->GetFrameInMediaObj(static_cast<int>(frame)) + 1));
}

UT_String AS_MediaLinkLevelObj::GetMediaAnnotation(int frame) const
{
    const AS_MediaSequence* sequence = CoveringSequence(frame);
    if (!sequence)
        return UT_String();
    AS_MediaObj* media = sequence->GetMediaObj();
    UT_String path("unknown");
    if (media)
        media->GetFullPath(path);
    UT_String const length = media && media->IsLoaded()
                                 ? UT_FormatMessage("%d", media->GetLength())
                                 : UT_LoadString(UT_String("IDS_AS_MEDIA_NOT_LOADED"), "AS_Strings");
    // Frames are shown from 1. The start and link offset get + 1, while the exclusive stop already
    // equals the last frame counted that way: [4, 10) reads 5 to 10. The argument order must match
    // the loaded format text.
    return UT_FormatMessage(UT_LoadString(UT_String("IDS_AS_MEDIA_ANNOT"), "AS_Strings"), sequence->GetName(), path,
                            static_cast<int>(sequence->GetStartFrame()) + 1, static_cast<int>(sequence->GetStopFrame()),
                            static_cast<int>(sequence->Length()), static_cast<int>(sequence->GetLinkOffset()) + 1,
                            length);
}

void AS_MediaLinkLevelObj::GetSoundBufferIds(AS_SoundCol& list, bool streamedOnly) const
{
    for (const AS_MediaSequence& sequence : m_sequences)
        sequence.GetSoundBufferIds(list, streamedOnly);
}

// The start stays put while the link offset returns to 0 and the stop moves to the media's end or
// the next start, whichever comes first. With a 10-frame media, [3, 6) at offset 2 followed by a
// sequence at 9 becomes [3, 9) at offset 0.
bool AS_MediaLinkLevelObj::ExtendSequenceUnderSeq(int frame, int count)
{
    auto const from = static_cast<unsigned>(frame);
    unsigned const to = from + static_cast<unsigned>(count);
    bool changed = false;
    for (std::size_t k = 0; k < m_sequences.size(); ++k) {
        AS_MediaSequence& sequence = m_sequences[k];
        if (sequence.GetStopFrame() <= from || sequence.GetStartFrame() > to)
            continue;
        AS_MediaObj* media = sequence.GetMediaObj();
        unsigned stop = sequence.GetStartFrame() + static_cast<unsigned>(media ? media->GetLength() : 0);
        if (k + 1 < m_sequences.size())
            stop = std::min(stop, m_sequences[k + 1].GetStartFrame());
        changed = changed || sequence.GetLinkOffset() != 0 || sequence.GetStopFrame() != stop;
        sequence.SetLinkOffset(0);
        sequence.SetStopFrame(stop);
    }
    BuildCellCol();
    return changed;
}

DD_DragDataStore* AS_MediaLinkLevelObj::CreateLevelProperties()
{
    auto* store = new DD_DragDataStore();
    AS_DopeSheetLevelObj::CreateDragProperties(store);
    AS_BaseLevelElement::CreateDragProperties(store);
    return store;
}

void AS_MediaLinkLevelObj::DropProperties(DD_DragDataStore* store, bool apply)
{
    if (!apply || !store)
        return;
    AS_DopeSheetLevelObj::DropProperties(store, true);
    AS_BaseLevelElement::DropProperties(store, true);
}

// Writes the count, then for each overlapping sequence its media followed by its record, the
// layout DropSequence reads. One predicate serves both the count and the loop so that the number
// matches the entries.
CPersistentObjBase* AS_MediaLinkLevelObj::CreateSequence(long from, long count, DB_RegisterObjList&, const DD_DragMode&)
{
    auto data = std::make_unique<DD_DragDataStore>();
    CPersistentStore& store = data->GetStore();
    auto const first = static_cast<unsigned>(from);
    auto const span = static_cast<unsigned>(count);
    auto const overlapping = [&](const AS_MediaSequence& sequence) { return sequence.Overlapping(first, span); };
    store << static_cast<std::int32_t>(std::count_if(m_sequences.begin(), m_sequences.end(), overlapping));
    for (const AS_MediaSequence& sequence : m_sequences) {
        if (!overlapping(sequence))
            continue;
        sequence.GetMediaObj()->Store(store);
        sequence.CreateSequence(store, first, span);
    }
    return data.release();
}

bool AS_MediaLinkLevelObj::DropSequence(long from, long count, CPersistentObjBase& data, const DD_DropMode& mode,
                                        DD_SharedCellsBankList&, DB_RegisterObjList&, bool)
{
    if (mode.m_writeMode == DD_DropMode::eNoCell || from < 0 || count < 0)
        return false;
    if (mode.m_writeMode == DD_DropMode::eOverwrite)
        DeleteCells(static_cast<int>(from), static_cast<int>(count), false);
    else
        MoveAllMediaSequenceAfterFrame(static_cast<int>(from), static_cast<int>(count));
    auto* payload = dynamic_cast<DD_DragDataStore*>(&data);
    if (!payload)
        return false;
    CPersistentStore& store = payload->GetStore();
    std::int32_t entries = 0;
    store >> entries;
    if (entries < 0)
        throw DB_Exception(store.UnexpectedDataMessage());
    for (std::int32_t i = 0; i < entries; ++i) {
        AS_MediaObj dropped;
        // The media must be read even if the entry is later left out, because its record follows
        // in the same stream.
        dropped.Load(store);
        if (!m_mediaManager)
            return false;
        AS_MediaSequence sequence;
        sequence.DropSequence(m_mediaManager->FindOrAddMedia(dropped), static_cast<unsigned>(from), store);
        std::size_t const at = InsertionIndex(sequence.GetStartFrame());
        // Damaged data must not break the order the frame column relies on.
        bool const fits = (at == 0 || m_sequences[at - 1].GetStopFrame() <= sequence.GetStartFrame()) &&
                          (at == m_sequences.size() || sequence.GetStopFrame() <= m_sequences[at].GetStartFrame()) &&
                          sequence.GetStopFrame() <= kMaxStoredMediaFrame;
        if (fits)
            m_sequences.insert(m_sequences.begin() + static_cast<std::ptrdiff_t>(at), sequence);
    }
    // The inserts above left the column stale; this rebuilds it.
    MergeAdjacentSequences();
    return true;
}
