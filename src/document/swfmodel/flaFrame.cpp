/*
 * Looks up, edits and writes one frame's placements, which are kept in a map sorted by depth.
 * DumpFrameInFile compares each placement with the one at the same depth in the previous frame and
 * writes a fresh placement, a move, a removal followed by a placement, or no record. A character's
 * definition goes out ahead of the record that refers to it. Goto actions for sprites gather in
 * one flaAction during that walk and are written after the display-list records, just before
 * ShowFrame. Sound collection is separate: it recurses through nested sprites with one running
 * visit count.
 */
#include "document/swfmodel/flaFrame.h"

#include "document/swfmodel/flaAction.h"
#include "document/swfmodel/flaActionGotoFrame.h"
#include "document/swfmodel/flaActionPlay.h"
#include "document/swfmodel/flaActionSetTarget.h"
#include "document/swfmodel/flaCharacter.h"
#include "document/swfmodel/flaCharacterInfoIterator.h"
#include "document/swfmodel/flaCharacterMatrices.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaPlaceFlags.h"

#include <set>
#include <string>

namespace {

// A short tag header holds the tag code above the low six bits and the body length in them: 9 << 6
// | 3 is 579, tag 9 with three bytes to follow. The functions that use these words must write
// exactly that many bytes. PlaceObject2 has a varying length, so only its code is kept here.
constexpr std::uint16_t kShowFrameTag = 1 << 6;
constexpr std::uint16_t kSetBackgroundColorTag = 9 << 6 | 3;
constexpr std::uint16_t kRemoveObject2Tag = 28 << 6 | 2;
constexpr std::uint16_t kPlaceObject2Code = 26;

bool IsSprite(flaCharacterInfo const& placement)
{
    return placement.GetCharacter() && placement.GetCharacter()->IsSprite();
}

// Placements without a character give -1, so two of them at one depth compare as the same
// character in DumpFrameInFile.
std::int32_t IdOf(flaCharacterInfo const& placement)
{
    return placement.GetCharacter() ? placement.GetCharacter()->GetId() : -1;
}

// The sounds of the frame and of the sprites on it; `visits` bounds the placements looked at.
void CollectSounds(flaFrame const& frame, std::vector<flaSoundInfo const*>& sounds, int level, std::size_t& visits)
{
    for (std::size_t index = 0; index < frame.GetSoundCount() && sounds.size() < flaFrame::kMaxSoundEvents; ++index)
        sounds.push_back(&frame.GetSound(index));
    if (level >= flaCharacterMatrices::kMaxLevel)
        return;
    for (auto const& [depth, placement] : frame.GetPlacements()) {
        // The count is shared by reference through the whole recursion, so it limits the
        // placements seen in the entire walk and not those of one frame. Sprites nested many times
        // over therefore can't make the walk explode.
        if (++visits > flaCharacterInfoIterator::kMaxLeaves || sounds.size() >= flaFrame::kMaxSoundEvents)
            return;
        flaCharacter const* const character = placement.GetCharacter();
        int const frameCount = character && character->IsSprite() ? character->GetSpriteFrameCount() : 0;
        if (frameCount <= 0)
            continue;
        // C++ keeps the sign of the dividend, so the remainder is shifted and taken again to land
        // in 0 to frameCount - 1. With 5 frames, 7 shown gives 2, and -1 gives -1, then 4.
        int const shown = ((placement.GetFramesShown() % frameCount) + frameCount) % frameCount;
        if (flaFrame const* const inner = character->GetSpriteFrame(shown))
            CollectSounds(*inner, sounds, level + 1, visits);
    }
}

} // namespace

void flaFrame::PlaceNewCharacterInFrame(flaCharacterInfo const& placement)
{
    m_placements.try_emplace(placement.GetDepth(), placement);
}

flaCharacterInfo* flaFrame::GetCharacterByDepth(std::int32_t depth)
{
    auto const found = m_placements.find(depth);
    return found == m_placements.end() ? nullptr : &found->second;
}

flaCharacterInfo const* flaFrame::GetCharacterByDepth(std::int32_t depth) const
{
    auto const found = m_placements.find(depth);
    return found == m_placements.end() ? nullptr : &found->second;
}

bool flaFrame::ReplaceMatrixInFrame(flaMatrix const& matrix, std::int32_t depth)
{
    flaCharacterInfo* const placement = GetCharacterByDepth(depth);
    if (placement)
        placement->SetMatrix(matrix);
    return placement != nullptr;
}

bool flaFrame::PlaceColorXFormAtDepth(flaColorXForm const& transform, std::int32_t depth)
{
    flaCharacterInfo* const placement = GetCharacterByDepth(depth);
    if (placement)
        placement->SetColorTransform(transform);
    return placement != nullptr;
}

flaCharacterInfo const* flaFrame::GetCharacterById(std::int32_t id) const
{
    for (auto const& [depth, placement] : m_placements)
        if (placement.GetCharacter() && placement.GetCharacter()->GetId() == id)
            return &placement;
    return nullptr;
}

std::int32_t flaFrame::GetMinDepth() const
{
    return m_placements.empty() ? 0 : m_placements.begin()->first;
}

std::int32_t flaFrame::GetMaxDepth() const
{
    return m_placements.empty() ? 1 : m_placements.rbegin()->first;
}

// Appends to the list without clearing it, and entries already there count toward the limit. The
// pointers lead into the frames' own sound vectors, so placing another sound in one of those
// frames may leave them dangling.
void flaFrame::GetAllSoundEvent(std::vector<flaSoundInfo const*>& sounds) const
{
    std::size_t visits = 0;
    CollectSounds(*this, sounds, 0, visits);
}

void flaFrame::AssociateCharacterMatrices(flaCharacterMatrices& matrices, int level)
{
    // The matrices are handed over by address. Map nodes stay put when other depths are added or
    // removed, so an address holds as long as its own placement stays in the frame.
    for (auto& [depth, placement] : m_placements)
        if (placement.GetCharacter())
            matrices.Add(placement.GetCharacter(), &placement.GetMatrix(), level);
}

void flaFrame::TransformAllPlaceObjects(flaMatrix const& matrix)
{
    for (auto& [depth, placement] : m_placements) {
        // The product is written into the placement's own matrix, so the left factor has to be a
        // copy taken beforehand.
        flaMatrix const own = placement.GetMatrix();
        placement.GetMatrix().Multiply(own, matrix);
    }
}

bool flaFrame::FrameContainsColorXForm() const
{
    for (flaCharacterInfoIterator leaf(CharacterBeginIter()); !leaf.End(); leaf.Next())
        if (leaf.ContainsColorXForm())
            return true;
    return false;
}

void flaFrame::DumpAllCharactersInFile(flaDump& writer) const
{
    for (auto const& [depth, placement] : m_placements)
        if (placement.GetCharacter())
            placement.GetCharacter()->DumpInFile(writer);
}

void flaFrame::DumpFrameInFile(flaDump& writer, flaFrame const* previous, bool writeBackground) const
{
    flaAction actions;
    std::set<std::int32_t> kept;
    for (auto const& [depth, placement] : m_placements) {
        // The definition must stand in the file before a placement record names its id. It is also
        // written before the size report item is set, so that item covers the records that follow.
        if (placement.GetCharacter())
            placement.GetCharacter()->DumpInFile(writer);
        writer.SetCurrentItem(m_sizeReportItem);
        flaCharacterInfo const* const before = previous ? previous->GetCharacterByDepth(depth) : nullptr;
        if (!before) {
            DumpMatrixCharacterInFrame(writer, placement, false, false);
            SetSpriteFrame(placement, nullptr, actions);
        } else if (IdOf(placement) == IdOf(*before) && placement.GetClipDepth() == before->GetClipDepth() &&
                   placement.GetColorTransform().Equal(before->GetColorTransform())) {
            if (placement.GetMatrix() != before->GetMatrix())
                DumpMatrixCharacterInFrame(writer, placement, true, false);
            SetSpriteFrame(placement, before, actions);
        } else {
            // The depth is still occupied by the old placement, so it is freed before the new one
            // goes in. The sprite then counts as new, hence the null previous placement and an
            // explicit goto.
            RemoveOneCharacter(writer, depth);
            DumpMatrixCharacterInFrame(writer, placement, false, false);
            SetSpriteFrame(placement, nullptr, actions);
        }
        if (previous)
            kept.insert(depth);
        writer.SetCurrentItem(0);
    }
    writer.SetCurrentItem(m_sizeReportItem);
    // Depths that the previous frame used and this one doesn't are cleared here. If depths 1, 2
    // and 5 become 1 and 5, only 2 is removed.
    if (previous)
        for (auto const& [depth, placement] : previous->m_placements)
            if (!kept.contains(depth))
                RemoveOneCharacter(writer, depth);
    if (writeBackground && (!previous || m_background != previous->m_background))
        DumpBGColourInFile(writer);
    // The actions address sprites by the names given in the placement records above, and ShowFrame
    // closes the frame, so it has to come last.
    actions.DumpDoActionTag(writer);
    writer.DataU16(kShowFrameTag);
    writer.SetCurrentItem(0);
}

void flaFrame::DumpMatrixCharacterInFrame(flaDump& writer, flaCharacterInfo const& placement, bool move,
                                          bool forceColorTransform) const
{
    // The length isn't known until the body is written, so a header with length 0 goes out first
    // and is overwritten at the end. A 20-byte body gives 26 << 6 | 20, or 1684; the subtracted 2
    // is the header itself.
    std::int32_t const tagPosition = writer.GetCurrentPosition();
    writer.DataU16(static_cast<std::uint16_t>(kPlaceObject2Code << 6));
    bool const hasTransform = forceColorTransform || placement.CharacterInfoContainsColorXForm();
    bool const sprite = IsSprite(placement);
    // The flags tell the reader which optional fields follow, so each condition here must match
    // the one that guards its field below. A move leaves out the character id, and the player
    // keeps the character already at that depth.
    std::uint8_t flags = (move ? flaPlaceFlag::kMove : flaPlaceFlag::kHasCharacter) | flaPlaceFlag::kHasMatrix;
    flags |= hasTransform ? flaPlaceFlag::kHasColorTransform : 0;
    flags |= sprite ? flaPlaceFlag::kHasName : 0;
    flags |= placement.GetClipDepth() != 0 ? flaPlaceFlag::kHasClipDepth : 0;
    writer.DataU8(flags);
    writer.DataU16(static_cast<std::uint16_t>(placement.GetDepth()));
    if (!move)
        writer.DataU16(static_cast<std::uint16_t>(IdOf(placement)));
    placement.GetMatrix().DumpInFile(writer);
    if (hasTransform)
        placement.GetColorTransform().DumpInFile(writer);
    // The matrix and colour transform are packed in bits, while the name and clip depth start on a
    // byte boundary.
    writer.PadLastByte();
    // A sprite is named by its depth, which the frame actions target.
    if (sprite)
        writer.StringPrint(std::to_string(placement.GetDepth()).c_str());
    if (placement.GetClipDepth() != 0)
        writer.DataU16(static_cast<std::uint16_t>(placement.GetClipDepth()));
    // Clamped matrix and transform terms keep the record under 63 bytes: the short header always holds.
    auto const word =
        static_cast<std::uint16_t>(kPlaceObject2Code << 6 | (writer.GetCurrentPosition() - tagPosition - 2));
    writer.FixData(tagPosition, &word, 16, 16, false);
}

void flaFrame::RemoveOneCharacter(flaDump& writer, std::int32_t depth) const
{
    writer.DataU16(kRemoveObject2Tag);
    writer.DataU16(static_cast<std::uint16_t>(depth));
}

// Alpha isn't written: the tag's fixed length of three bytes has room for red, green and blue
// alone.
void flaFrame::DumpBGColourInFile(flaDump& writer) const
{
    writer.DataU16(kSetBackgroundColorTag);
    writer.DataU8(m_background.r);
    writer.DataU8(m_background.g);
    writer.DataU8(m_background.b);
}

// A null previous placement forces the goto. Otherwise going from sprite frame 4 to 5 adds
// nothing, while staying on 4 or wrapping back to 0 adds a goto.
void flaFrame::SetSpriteFrame(flaCharacterInfo const& placement, flaCharacterInfo const* previous,
                              flaAction& actions) const
{
    if (!IsSprite(placement))
        return;
    // A sprite that plays on by one frame a frame needs no telling.
    if (previous && placement.GetSpriteFrame() == previous->GetSpriteFrame() + 1)
        return;
    BuiltAndDumpDoAction(actions, placement.GetSpriteFrame(), std::to_string(placement.GetDepth()));
}

void flaFrame::BuiltAndDumpDoAction(flaAction& actions, std::int32_t frameIndex, std::string const& name) const
{
    // The target comes first so that the goto and play reach the named sprite and not the timeline
    // that holds the actions. Play follows because a bare goto leaves the sprite stopped.
    auto target = std::make_unique<flaActionSetTarget>();
    target->SetTargetName(name);
    actions.AddActionRecord(std::move(target));
    auto goTo = std::make_unique<flaActionGotoFrame>();
    goTo->SetFrameIndex(frameIndex);
    actions.AddActionRecord(std::move(goTo));
    actions.AddActionRecord(std::make_unique<flaActionPlay>());
}
