/*
 * Reads a sprite's nested timeline from its tag and writes it back out. Reading hands each inner
 * tag to the movie base class, while lookups of characters and sounds go to the parent. Writing
 * makes two passes over the frames: definitions first, then the sprite's own tag with its control
 * tags.
 */
#include "document/swfmodel/flaSprite.h"

#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaRead.h"

namespace {

constexpr int kDefineSpriteCode = 39;

} // namespace

flaSprite::flaSprite(std::int32_t id, flaMovie* parent) : flaCharacter(id), flaMovie(Nested{}), m_parent(parent) {}

// Parsing runs after the delegated constructor, so m_parent is set and the overrides that forward
// to it are already in force.
flaSprite::flaSprite(std::int32_t id, flaMovie* parent, flaRead& reader) : flaSprite(id, parent)
{
    ParseTags(reader);
}

flaSprite::~flaSprite() = default;

void flaSprite::ParseTags(flaRead& reader)
{
    m_frameCount = reader.GetWord();
    // The sprite's tags lie inside its own tag: none may reach past it.
    flaRead::ContainerScope scope(reader);
    for (;;) {
        int const code = reader.GetTag();
        if (code == 0 || reader.Failed())
            break;
        // The end is taken before the handler moves the reader. Jumping to it afterwards keeps the
        // loop on tag boundaries, however much the handler read.
        std::size_t const end = reader.GetTagEnd();
        HandleTimelineTag(code, reader);
        // Must come before ClearFailure, which resets the failed state so that one damaged tag
        // does not end the loop.
        NoteRecordDamage(reader);
        reader.ClearFailure();
        reader.SetPosition(end);
    }
    reader.ClearFailure();
    DropUnshownFrames();
}

void flaSprite::SetTransformation(flaMatrix const& matrix)
{
    for (int index = 0; index < GetFrameCount(); ++index)
        GetFrame(index)->TransformAllPlaceObjects(matrix);
}

void flaSprite::DumpCharacterInFile(flaDump& writer) const
{
    DumpSpriteInFile(writer);
}

void flaSprite::DumpSpriteInFile(flaDump& writer) const
{
    // Everything the frames name is defined before the sprite's own tag.
    for (int index = 0; index < GetFrameCount(); ++index) {
        flaFrame const* const frame = GetFrame(index);
        for (std::size_t sound = 0; sound < frame->GetSoundCount(); ++sound)
            if (flaSound* const defined = GetSound(frame->GetSound(sound).GetSoundId()))
                defined->DumpSoundInFile(writer);
        frame->DumpAllCharactersInFile(writer);
    }
    writer.SetCurrentItem(GetSizeReportItem());
    // The body's size is not known yet; FixLength32 fills in the length once the End tag is
    // written.
    std::int32_t const length = writer.BeginLongTag(kDefineSpriteCode);
    writer.DataU16(static_cast<std::uint16_t>(GetId()));
    writer.DataU16(static_cast<std::uint16_t>(GetFrameCount()));
    GetStreamedSound().DumpHeader(writer);
    flaFrame const* previous = nullptr;
    for (int index = 0; index < GetFrameCount(); ++index) {
        flaFrame const* const frame = GetFrame(index);
        if (GetStreamedSound().IsActive() && frame->GetStreamedSound())
            GetStreamedSound().DumpBlock(writer, *frame->GetStreamedSound());
        for (std::size_t sound = 0; sound < frame->GetSoundCount(); ++sound)
            frame->GetSound(sound).DumpSoundStartInFile(writer);
        frame->DumpFrameInFile(writer, previous, false);
        previous = frame;
    }
    // The End tag: code 0 and length 0 make a zero word.
    writer.DataU16(std::uint16_t{0});
    writer.FixLength32(length);
    writer.SetCurrentItem(0);
}
