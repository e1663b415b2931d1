#include "document/scene/AS_MediaLinkLevelObj.h"

#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_CommonSoundLevel.h"
#include "document/scene/AS_LevelIds.h"
#include "document/scene/AS_MediaLinkComposition.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "graphics/color/CM_PaletteList.h"

#include <algorithm>
#include <cstdint>

namespace {

// A stored stop frame beyond this is damage: the frame column holds one entry per frame.
constexpr unsigned kMaxStoredFrame = 1u << 24;

// Answers the compositor with the nested scene of the media a media-link level shows at a frame.
class LevelComposition final : public AS_MediaLinkComposition
{
public:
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
    SequenceList sequences(count);
    unsigned previousStop = 0;
    for (AS_MediaSequence& sequence : sequences) {
        store >> sequence;
        // The column and every edit rely on ascending sequences that never overlap.
        if (sequence.GetStartFrame() < previousStop || sequence.GetStopFrame() > kMaxStoredFrame)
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

bool AS_MediaLinkLevelObj::IsEmpty(int firstFrame, int lastFrame)
{
    return GetMediaSequenceUnderSeq(firstFrame, lastFrame - firstFrame + 1) == nullptr;
}

int AS_MediaLinkLevelObj::FirstFrame() const
{
    return m_sequences.empty() ? 0 : static_cast<int>(m_sequences.front().GetStartFrame());
}

int AS_MediaLinkLevelObj::ComputeMaxRange() const
{
    return m_cellCol.empty() ? 0 : static_cast<int>(m_cellCol.size()) - 1;
}

void AS_MediaLinkLevelObj::PurgeForDelete()
{
    m_sequences.clear();
    BuildCellCol();
    CleanupMedia();
}

void AS_MediaLinkLevelObj::CleanupMedia()
{
    if (m_mediaManager)
        m_mediaManager->Cleanup();
}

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

void AS_MediaLinkLevelObj::CopyDataTo(AS_MediaLinkLevelObj* target) const
{
    AS_BaseLevelElement::CloneData(target);
    target->m_sequences = m_sequences;
    target->m_cellCol = m_cellCol;
    target->m_mediaManager = m_mediaManager;
}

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
    const AS_MediaSequence* previous = frame > 0 ? CoveringSequence(frame - 1) : nullptr;
    if (previous && previous->GetMediaObj() == sequence->GetMediaObj())
        text = UT_FormatMessage("| %d", sequence->GetFrameInMediaObj(frame) + 1);
    else
        text = sequence->GetName();
    return true;
}

std::size_t AS_MediaLinkLevelObj::InsertionIndex(unsigned frame) const
{
    auto const found = std::find_if(m_sequences.begin(), m_sequences.end(), [&](const AS_MediaSequence& sequence) {
        return sequence.GetStartFrame() >= frame;
    });
    return static_cast<std::size_t>(found - m_sequences.begin());
}

bool AS_MediaLinkLevelObj::DropMedia(const TB_TemplateNode& node, int frame, const DD_DropMode& mode, unsigned& length)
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

void AS_MediaLinkLevelObj::CreateCells(int frame, bool insert, int count)
{
    if (insert)
        MoveAllMediaSequenceAfterFrame(frame, count);
}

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
