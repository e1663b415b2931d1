/*
 * Reads a SWF movie into frames, characters, bitmaps, sounds and fonts, and writes such a movie as
 * an uncompressed SWF. Both read entry points turn reader exceptions into m_readFailure and go
 * through ReadMovie, which checks the header, sets the frame size and unit scale, and walks the
 * tags. Placement tags change the display list, and each ShowFrame copies that list into the
 * current frame. A first pass indexes the definitions, so a placement can pull in a character
 * defined later. After the tags, surplus frames go, fonts are joined with their info tags, and
 * placements are moved to frame-centred coordinates. Writing needs an empty writer, since the file
 * length is patched into the header at the end.
 */
#include "document/swfmodel/flaMovie.h"

#include "document/swfmodel/flaAction.h"
#include "document/swfmodel/flaActionSetTarget.h"
#include "document/swfmodel/flaActionStopSounds.h"
#include "document/swfmodel/flaBitsJpeg.h"
#include "document/swfmodel/flaBitsJpeg2.h"
#include "document/swfmodel/flaBitsJpeg3.h"
#include "document/swfmodel/flaCharacterInfoIterator.h"
#include "document/swfmodel/flaCharacterMatrices.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaGeometryBackground.h"
#include "document/swfmodel/flaImportFont.h"
#include "document/swfmodel/flaPlaceFlags.h"
#include "document/swfmodel/flaRead.h"
#include "document/swfmodel/flaSprite.h"
#include "document/swfmodel/flaStroke.h"
#include "document/swfmodel/flaStyle.h"
#include "document/swfmodel/flaSubGeometry.h"
#include "document/swfmodel/flaTextGeometry.h"
#include "foundation/files/PL_FileSpec.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr std::uint8_t kExportVersion = 4;
// Compared with the length the header declares, not with the bytes present: 20 is refused as
// TooShort and 21 passes.
constexpr std::uint32_t kShortestFile = 20;
// The header counts frames in 16 bits; a movie that shows more is cut there.
constexpr int kMostFrames = 0xFFFF;

// Tag codes as SWF numbers them, unscoped so that they compare directly with the int from GetTag.
// A code listed here need not have a case in HandleTag: kDefineBitsJPEG4 serves just the index, so
// that placing such a bitmap is reported as a placed bitmap and not as an undefined character.
enum TagCode
{
    kEnd = 0,
    kShowFrame = 1,
    kDefineShape = 2,
    kFreeCharacter = 3,
    kPlaceObject = 4,
    kRemoveObject = 5,
    kDefineBits = 6,
    kDefineButton = 7,
    kJPEGTables = 8,
    kSetBackgroundColor = 9,
    kDefineFont = 10,
    kDefineText = 11,
    kDoAction = 12,
    kDefineFontInfo = 13,
    kDefineSound = 14,
    kStartSound = 15,
    kDefineButtonSound = 17,
    kSoundStreamHead = 18,
    kSoundStreamBlock = 19,
    kDefineBitsLossless = 20,
    kDefineBitsJPEG2 = 21,
    kDefineShape2 = 22,
    kDefineButtonCxform = 23,
    kPlaceObject2 = 26,
    kRemoveObject2 = 28,
    kDefineShape3 = 32,
    kDefineText2 = 33,
    kDefineButton2 = 34,
    kDefineBitsJPEG3 = 35,
    kDefineBitsLossless2 = 36,
    kDefineEditText = 37,
    kDefineSprite = 39,
    kSoundStreamHead2 = 45,
    kDefineMorphShape = 46,
    kDefineFont2 = 48,
    kDefineVideoStream = 60,
    kVideoFrame = 61,
    kDefineFontInfo2 = 62,
    kPlaceObject3 = 70,
    kDefineFont3 = 75,
    kDefineShape4 = 83,
    kDefineMorphShape2 = 84,
    kDefineBitsJPEG4 = 90,
};

// The tags that define a character a placement may name, its id first in the body.
bool DefinesCharacter(int code)
{
    switch (code) {
    case kDefineShape:
    case kDefineShape2:
    case kDefineShape3:
    case kDefineShape4:
    case kDefineSprite:
    case kDefineText:
    case kDefineText2:
    case kDefineButton:
    case kDefineButton2:
    case kDefineEditText:
    case kDefineMorphShape:
    case kDefineMorphShape2:
    case kDefineVideoStream:
        return true;
    default:
        return false;
    }
}

// Kept apart from DefinesCharacter because a placement that names a bitmap is never read ahead;
// PlaceUndefined reports it as UnsupportedPlacedBitmap.
bool DefinesBitmap(int code)
{
    switch (code) {
    case kDefineBits:
    case kDefineBitsJPEG2:
    case kDefineBitsJPEG3:
    case kDefineBitsJPEG4:
    case kDefineBitsLossless:
    case kDefineBitsLossless2:
        return true;
    default:
        return false;
    }
}

flaMatrix MovieTranslation(double x, double y)
{
    return flaMatrix(1, 0, 0, 1, static_cast<float>(x), static_cast<float>(y));
}

// Builds the result in a fresh matrix, so the caller may assign it to one of the operands, as in
// *matrix = Product(*matrix, centring). Multiply itself does not allow that.
flaMatrix Product(flaMatrix const& first, flaMatrix const& second)
{
    flaMatrix product;
    product.Multiply(first, second);
    return product;
}

} // namespace

// Not owning. It points to the movie last made with the public constructor, and for the length of
// DumpMovieToBuffer to the movie being written.
flaMovie* flaMovie::pCurrentMovie = nullptr;

flaMovie::Progress::~Progress() = default;

// Only this constructor registers the movie as current; one made with Nested leaves pCurrentMovie
// as it was.
flaMovie::flaMovie() : flaMovie(Nested{})
{
    pCurrentMovie = this;
}

flaMovie::flaMovie(Nested) : m_displayList(std::make_unique<flaDisplayList>()) {}

flaMovie::~flaMovie()
{
    // The import lists hold tags of kinds this file knows; their destructors run here.
    for (auto& list : m_importFonts)
        list.clear();
    // Destroying an older movie must not unset a newer one. When the current movie goes, the
    // pointer becomes null; it does not fall back to an earlier movie.
    if (pCurrentMovie == this)
        pCurrentMovie = nullptr;
}

// --- Frames ------------------------------------------------------------------------------------------------------

void flaMovie::SetFrameRate(int rate)
{
    // A rate outside 1 to 100 leaves the earlier rate in place, so a header rate of 0 changes
    // nothing.
    if (rate >= 1 && rate <= 100)
        m_frameRate = static_cast<unsigned>(rate);
}

// Sizes are in pixels. If either is not positive, nothing changes, which keeps m_aspectRatio
// usable as a divisor.
void flaMovie::SetFrameSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    m_frameWidth = width;
    m_frameHeight = height;
    m_aspectRatio = static_cast<double>(width) / height;
}

void flaMovie::GetFrameSize(int& width, int& height) const
{
    width = m_frameWidth;
    height = m_frameHeight;
}

// Appends frames built with the present width and aspect ratio, so the frame size has to be set
// first. A zero or negative count adds none, which CreateFrameUpTo depends on.
void flaMovie::CreateFrames(int count)
{
    for (int frame = 0; frame < count; ++frame)
        m_frames.push_back(std::make_unique<flaFrame>(m_frameWidth, m_aspectRatio));
}

void flaMovie::CreateFrameUpTo(int count)
{
    // With 3 frames, a count of 5 adds 2; a count of 2 gives −1 and the loop in CreateFrames does
    // not run. Frames are never removed here.
    CreateFrames(count - GetFrameCount());
}

flaFrame* flaMovie::GetFrame(int index)
{
    // An index outside the movie gives null, which callers use to ignore frames beyond the limit.
    return index >= 0 && index < GetFrameCount() ? m_frames[static_cast<std::size_t>(index)].get() : nullptr;
}

flaFrame const* flaMovie::GetFrame(int index) const
{
    return index >= 0 && index < GetFrameCount() ? m_frames[static_cast<std::size_t>(index)].get() : nullptr;
}

void flaMovie::AssociateCharacterMatrices(flaCharacterMatrices& matrices, int level)
{
    for (auto& frame : m_frames)
        frame->AssociateCharacterMatrices(matrices, level);
}

// --- Characters, sounds, bitmaps ---------------------------------------------------------------------------------

int flaMovie::AddNewCharacter(std::unique_ptr<flaCharacter> character)
{
    int const id = character->GetId();
    // When an id is defined twice, the first character keeps the lookup. The later one is still
    // owned by m_characters but GetCharacter does not return it. The raw pointer stays valid after
    // the move below because the vector owns the object through its unique_ptr.
    m_characterById.try_emplace(id, character.get());
    m_characters.push_back(std::move(character));
    return id;
}

flaCharacter* flaMovie::GetCharacter(int id) const
{
    // Negative ids stand for "no character" and are answered without a search.
    if (id < 0)
        return nullptr;
    auto const found = m_characterById.find(id);
    return found == m_characterById.end() ? nullptr : found->second;
}

bool flaMovie::SoundAlreadyInsert(flaSound const* sound) const
{
    // Compares addresses, not ids: two sound objects with the same id both count as new.
    return std::any_of(m_sounds.begin(), m_sounds.end(), [sound](auto const& held) { return held.get() == sound; });
}

// Takes ownership of the pointer the first time it is added. Adding the same pointer again just
// returns its id; holding it in two unique_ptrs would delete it twice. An id of −1 means none was
// given yet, and one is drawn from the numbering shared with bitmaps and fonts.
int flaMovie::AddSound(flaSound* sound)
{
    if (!SoundAlreadyInsert(sound)) {
        if (sound->GetId() == -1)
            sound->SetId(GetNewCharacterId());
        m_sounds.emplace_back(sound);
    }
    return sound->GetId();
}

flaSound* flaMovie::GetSound(int id) const
{
    if (id < 0)
        return nullptr;
    for (auto const& sound : m_sounds)
        if (sound->GetId() == id)
            return sound.get();
    return nullptr;
}

int flaMovie::PlaceSoundInFrame(flaSoundInfo const& sound, int frame)
{
    // Frame 4 in a movie of 2 frames makes 3 more, so that index 4 exists. A negative frame adds
    // none, finds no target and returns 0.
    CreateFrameUpTo(frame + 1);
    flaFrame* const target = GetFrame(frame);
    if (!target)
        return 0;
    target->PlaceSoundInFrame(sound);
    return 1;
}

void flaMovie::AddJPEG(std::unique_ptr<flaBitsJpegBase> bitmap)
{
    // Bitmaps read from a file arrive with their own id; −1 marks one that still needs a number.
    if (bitmap->GetId() == -1)
        bitmap->SetId(GetNewCharacterId());
    m_jpegs.Add(std::move(bitmap));
}

int flaMovie::AddBitsLossless(std::unique_ptr<flaBitsLossless> bitmap)
{
    if (!bitmap)
        return -1;
    if (bitmap->GetId() == -1)
        bitmap->SetId(GetNewCharacterId());
    m_lossless.push_back(std::move(bitmap));
    return m_lossless.back()->GetId();
}

int flaMovie::AddBitsLossless2(std::unique_ptr<flaBitsLossless2> bitmap)
{
    if (!bitmap)
        return -1;
    if (bitmap->GetId() == -1)
        bitmap->SetId(GetNewCharacterId());
    m_lossless2.push_back(std::move(bitmap));
    return m_lossless2.back()->GetId();
}

// The table without its last two bytes, which in a complete JPEG stream are the end-of-image
// marker. A table of 574 bytes gives 572, and an empty one gives −2, so test for more than 0
// before using the result as a size.
int flaMovie::JPEGCopyTableSize() const
{
    return static_cast<int>(m_jpegTables.size()) - 2;
}

// The buffer must have room for JPEGCopyTableSize() bytes. Nothing is written when that size is
// not positive.
void flaMovie::JPEGCopyTable(std::uint8_t* out) const
{
    int const size = JPEGCopyTableSize();
    if (size > 0)
        std::memcpy(out, m_jpegTables.data(), static_cast<std::size_t>(size));
}

void flaMovie::AddToUnsupportedList(flaUnsupported::UnsupportedElement element)
{
    GetUnsupported().AddUnsupportedElement(element);
}

// Null until m_hasPaletteData is set. GetExistingPaletteInformation asks the private data without
// looking at that flag.
flaPalette* flaMovie::GetPaletteInformation()
{
    return m_hasPaletteData ? m_privateData.GetPaletteInformation() : nullptr;
}

flaPalette const* flaMovie::GetExistingPaletteInformation() const
{
    return m_privateData.GetExistingPaletteInformation();
}

void flaMovie::ActivateStreamedSoundExport(int samplesPerBlock)
{
    // The count is narrowed to 16 bits, so it has to lie between 0 and 65535.
    m_streamedSound.Activate(static_cast<std::uint16_t>(samplesPerBlock));
}

// Gives a later frame a background that differs from the first frame's by placing a shape at depth
// 1. Frame 0 is left out, being the frame the others are compared with, and so is a frame of the
// same colour.
void flaMovie::ForceBackgroundColour(int frame)
{
    flaFrame* const target = frame > 0 ? GetFrame(frame) : nullptr;
    flaFrame const* const first = GetFrame(0);
    if (!target || !first || target->GetBackGroundColor() == first->GetBackGroundColor())
        return;
    // One shape serves every frame that needs it, as the colour sits in the placement's transform
    // and not in the shape. m_backgroundCharacter is a plain pointer; m_characters owns the shape.
    if (!m_backgroundCharacter) {
        auto background = std::make_unique<flaGeometryBackground>(GetNewCharacterId());
        m_backgroundCharacter = background.get();
        AddNewCharacter(std::move(background));
    }
    flaRGBA const colour = target->GetBackGroundColor();
    flaCharacterInfo placement(m_backgroundCharacter, 1);
    placement.SetColorTransform(flaColorXForm(1, 1, 1, 1, colour.r, colour.g, colour.b, colour.a));
    target->PlaceNewCharacterInFrame(placement);
}

// Turns the colour of the first SetBackgroundColor tag into a rectangle placed in each frame. The
// rectangle is centred on the origin, which is where PreProsessStaticCharacters leaves the frame's
// centre, so this belongs after reading: done earlier, the centring would shift the rectangle too.
void flaMovie::PlaceReadBackground()
{
    // Below any depth a file can give.
    constexpr std::int32_t kBackgroundDepth = -1;
    flaRGBA const white(255, 255, 255, 255);
    bool const shows = std::any_of(m_frames.begin(), m_frames.end(),
                                   [](auto const& frame) { return !frame->GetPlacements().empty(); });
    // Without a background tag, with a white one, or with no placement in any frame, the movie
    // gets no extra character.
    if (!m_readBackground || *m_readBackground == white || !shows)
        return;
    auto shape = std::make_unique<flaGeometry>(m_rebinding.nextId++);
    flaSubGeometry* const part = shape->AddChildGeometry();
    flaColor* const fill = part->CreateSolidColour(*m_readBackground, 0);
    // Lengths are in frame widths, so x runs from −0.5 to 0.5 and y to half the height over the
    // width. At 550×400 the ratio is 1.375 and the half height about 0.364. The first corner is
    // repeated at the end to close the outline.
    auto const halfWidth = 0.5f;
    auto const halfHeight = static_cast<float>(0.5 / m_aspectRatio);
    auto frame = std::make_unique<flaStroke>(std::initializer_list<flaPoint>{
        flaPoint(-halfWidth, -halfHeight), flaPoint(halfWidth, -halfHeight), flaPoint(halfWidth, halfHeight),
        flaPoint(-halfWidth, halfHeight), flaPoint(-halfWidth, -halfHeight)});
    part->AddStroke(std::move(frame), std::make_unique<flaStyle>(true, fill, nullptr, nullptr));
    // Taken before the move, since the placements below still need the pointer.
    flaCharacter* const background = shape.get();
    AddNewCharacter(std::move(shape));
    for (auto const& shown : m_frames)
        shown->PlaceNewCharacterInFrame(flaCharacterInfo(background, kBackgroundDepth));
}

// --- Reading -----------------------------------------------------------------------------------------------------

int flaMovie::ReadMovieFromFile(PL_FileSpec const& file, Progress* progress)
{
    try {
        std::unique_ptr<flaRead> const reader = flaRead::FromFile(file);
        if (!reader) {
            m_readFailure = ReadFailure::CannotOpen;
            return 0;
        }
        return ReadMovie(*reader, progress);
    } catch (flaRead::tooLargeError const&) {
        m_readFailure = ReadFailure::TooLarge;
    } catch (flaRead::dekompressError const&) {
        m_readFailure = ReadFailure::CannotInflate;
    } catch (std::bad_alloc const&) {
        m_readFailure = ReadFailure::TooLarge;
    }
    return 0;
}

int flaMovie::ReadMovieFromBuffer(std::uint8_t const* data, int length, Progress* progress)
{
    try {
        // A negative length is treated as 0; cast directly to size_t it would become a huge size.
        std::unique_ptr<flaRead> const reader =
            flaRead::FromFileImage(data, static_cast<std::size_t>(std::max(length, 0)));
        return ReadMovie(*reader, progress);
    } catch (flaRead::tooLargeError const&) {
        m_readFailure = ReadFailure::TooLarge;
    } catch (flaRead::dekompressError const&) {
        m_readFailure = ReadFailure::CannotInflate;
    } catch (std::bad_alloc const&) {
        m_readFailure = ReadFailure::TooLarge;
    }
    return 0;
}

// Maps twips to frame widths, the unit of all coordinates read. At 550 pixels the scale is
// 1/11000, so 5500 twips become 0.5. It uses m_frameWidth, so the frame size must be set before.
void flaMovie::SetUnitScaleOf(flaRead& reader) const
{
    reader.SetUnitScale(1.0f / (static_cast<float>(m_frameWidth) * 20.0f));
}

// Fails only on the header and the frame size. Once the tags are reached it returns 1, also when
// the data is cut short or the progress object stops the reading; damage is then found in
// GetUnsupported().
int flaMovie::ReadMovie(flaRead& reader, Progress* progress)
{
    m_readFailure = ReadFailure::None;
    std::uint8_t header[8];
    reader.GetHeader(header);
    if (reader.Failed() || header[0] != 'F' || header[1] != 'W' || header[2] != 'S') {
        bool const lzma = header[0] == 'Z' && header[1] == 'W' && header[2] == 'S';
        m_readFailure = reader.Failed() ? ReadFailure::TooShort : lzma ? ReadFailure::Lzma : ReadFailure::NotAMovie;
        return 0;
    }
    reader.SetVersion(header[3]);
    // Little-endian: the bytes 10 27 00 00 (hex) give 10000. Each byte is widened to 32 unsigned
    // bits first, as shifting a promoted int left by 24 could reach its sign bit.
    std::uint32_t const length = std::uint32_t{header[4]} | std::uint32_t{header[5]} << 8 |
                                 std::uint32_t{header[6]} << 16 | std::uint32_t{header[7]} << 24;
    if (length <= kShortestFile) {
        m_readFailure = ReadFailure::TooShort;
        return 0;
    }
    SRECT frame;
    reader.GetRect(&frame);
    // An 8.8 fixed-point number with the fraction in the low byte: 0x0C80 is 12.5 frames a second,
    // and the shift by 8 below keeps 12.
    std::uint16_t const rate = reader.GetWord();
    reader.GetWord(); // the header's frame count: the ShowFrame tags decide
    // Subtracted in 64 bits, because the difference of two 32-bit edges may not fit in 32.
    std::int64_t const width = std::int64_t{frame.xmax} - frame.xmin;
    std::int64_t const height = std::int64_t{frame.ymax} - frame.ymin;
    // Without width or height the aspect ratio and the unit scale have no value.
    if (reader.Failed() || width <= 0 || height <= 0) {
        m_readFailure = ReadFailure::NoFrameSize;
        return 0;
    }
    SetFrameRate(rate >> 8);
    SetFrameSize(static_cast<int>(width / 20), static_cast<int>(height / 20));
    // SetFrameSize derived the ratio from whole pixels; this replaces it with the exact one. A
    // frame of 11010×8000 twips is stored as 550×400 pixels, whose ratio is 1.375, while the true
    // one is 1.37625.
    m_aspectRatio = static_cast<double>(width) / static_cast<double>(height);
    // After SetFrameSize, whose width it uses, and before ParseTags, whose matrices and shapes are
    // read at this scale.
    SetUnitScaleOf(reader);
    ParseTags(reader, progress);
    if (reader.IsCutShort())
        GetUnsupported().AddDamage(flaUnsupported::DamageCutShort);
    // Before the centring pass, so that matrices in frames that were never shown have no say in
    // whether a character is static.
    DropUnshownFrames();
    buildBloatedFonts();
    PreProsessStaticCharacters();
    return 1;
}

// Walks the top-level tags once and notes where each character and bitmap is defined, without
// reading the definitions. Tags inside a sprite are not visited, as each step jumps to the end of
// the tag. The Detour takes the reader back afterwards, so that ParseTags starts on the same tags.
void flaMovie::IndexDefinitions(flaRead& reader)
{
    flaRead::Detour const back(reader, reader.GetPosition());
    for (;;) {
        int const code = reader.GetTag();
        if (code == kEnd || reader.Failed())
            break;
        std::size_t const start = reader.GetTagStart();
        std::size_t const end = reader.GetTagEnd();
        bool const bitmap = DefinesBitmap(code);
        // Both groups of tags start with a 16-bit id, so 0 is a valid id and −1 can mark a tag
        // that defines nothing.
        std::int32_t const id = bitmap || DefinesCharacter(code) ? reader.GetWord() : -1;
        if (id >= 0 && !reader.Failed()) {
            m_definitions.ids.insert(id);
            if (bitmap) {
                m_definitions.bitmaps.insert(id);
            } else {
                m_definitions.idAt.emplace(start, id);
                // Ordered by id, then by position, which lets ReadDefinitionAhead find the
                // earliest unread definition of an id.
                m_definitions.unread.emplace(id, start);
            }
        }
        // An id that could not be read costs just this tag; the walk goes on at the next.
        reader.ClearFailure();
        reader.SetPosition(end);
    }
}

// Tells whether the tag still has to be handled: false for one that ReadDefinitionAhead has
// already read. Otherwise the definition is struck from the unread ones before it is handled, so
// that a sprite placing its own id cannot start reading itself again.
bool flaMovie::TakeTurnOf(std::size_t tagStart)
{
    if (m_definitions.readAhead.contains(tagStart))
        return false;
    if (auto const defined = m_definitions.idAt.find(tagStart); defined != m_definitions.idAt.end())
        m_definitions.unread.erase({defined->second, tagStart});
    return true;
}

// Reads the first unread definition of an id out of turn. With unread entries (5, 300), (7, 120)
// and (7, 900), id 7 takes the tag at 120. True means that a tag was handled, not that a character
// came of it: a button, for example, leaves none.
bool flaMovie::ReadDefinitionAhead(std::int32_t id, flaRead& reader)
{
    auto const next = m_definitions.unread.lower_bound({id, 0});
    // lower_bound lands on the next higher id when this one has no entry, hence the comparison.
    // The depth limit bounds the recursion of sprites whose definitions each place another one not
    // yet read.
    if (next == m_definitions.unread.end() || next->first != id ||
        m_definitions.depth >= flaCharacterInfoIterator::kMaxDepth)
        return false;
    std::size_t const start = next->second;
    // Struck off and marked before the reading starts: the first stops a definition that leads
    // back to itself, the second makes ParseTags skip the tag when it gets there.
    m_definitions.unread.erase(next);
    m_definitions.readAhead.insert(start);
    ++m_definitions.depth;
    {
        flaRead::Detour const detour(reader, start);
        HandleTag(reader.GetTag(), reader);
        // Inside the detour, while the reader still carries the state this tag left.
        NoteRecordDamage(reader);
    }
    --m_definitions.depth;
    return true;
}

// Looks the character up and, if it is not there yet, has the root movie, which holds the index,
// read its definition ahead. Null means that the id has no unread definition, that the nesting is
// too deep, or that the definition gives no character. It moves the reader for a while, so callers
// read their own record completely first.
flaCharacter* flaMovie::CharacterToPlace(std::int32_t id, flaRead& reader)
{
    flaCharacter* const character = GetCharacter(id);
    if (character || !GetRootMovie().ReadDefinitionAhead(id, reader))
        return character;
    return GetCharacter(id);
}

void flaMovie::ParseTags(flaRead& reader, Progress* progress)
{
    IndexDefinitions(reader);
    for (;;) {
        if (progress) {
            // An empty file counts as finished, which avoids dividing by zero.
            float const fraction =
                reader.GetTotalLength() ? float(reader.GetPosition()) / float(reader.GetTotalLength()) : 1.0f;
            // When Step returns false the reading stops, but ReadMovie still finishes the movie
            // from the tags read so far.
            if (!progress->Step(std::min(fraction, 1.0f)))
                break;
        }
        int const code = reader.GetTag();
        // No End tag: the end of the data ends the movie.
        if (code == kEnd || reader.Failed())
            break;
        // Noted before the tag is handled, because handlers may read less or more than the body
        // and the next tag must be found regardless.
        std::size_t const end = reader.GetTagEnd();
        if (TakeTurnOf(reader.GetTagStart()))
            HandleTag(code, reader);
        // Has to precede ClearFailure, which wipes the state it looks at.
        NoteRecordDamage(reader);
        reader.ClearFailure();
        reader.SetPosition(end);
    }
}

// Counts a character of a kind that is not imported and remembers its id. PlaceUndefined then
// keeps silent about placements of it, which would otherwise look like damage.
void flaMovie::DefineUnconverted(flaRead& reader, flaUnsupported::UnsupportedElement element)
{
    AddToUnsupportedList(element);
    std::int32_t const id = reader.GetWord();
    if (!reader.Failed())
        m_unconverted.insert(id);
}

bool flaMovie::IsUnconvertedCharacter(int id) const
{
    return m_unconverted.contains(id);
}

// Finds the reason why a placement has no character. An unconverted one was counted at its
// definition; a bitmap cannot be placed directly; an id that the index knows but that gave no
// character is taken for too deep a nesting. What is left was never defined, and is noted as
// damage.
void flaMovie::PlaceUndefined(int id)
{
    if (IsUnconvertedCharacter(id))
        return;
    Definitions const& definitions = GetRootMovie().m_definitions;
    if (definitions.bitmaps.contains(id))
        AddToUnsupportedList(flaUnsupported::UnsupportedPlacedBitmap);
    else if (definitions.ids.contains(id))
        AddToUnsupportedList(flaUnsupported::UnsupportedDeepSprite);
    else
        GetUnsupported().AddDamage(flaUnsupported::DamageUndefinedCharacter);
}

void flaMovie::NoteRecordDamage(flaRead const& reader)
{
    if (reader.Failed())
        GetUnsupported().AddDamage(flaUnsupported::DamageRecordCut);
}

// Handles the tags that act on the timeline and returns true for them, even when one had no
// effect. False leaves the tag to the definitions in HandleTag.
bool flaMovie::HandleTimelineTag(int code, flaRead& reader)
{
    switch (code) {
    case kShowFrame:
        ShowFrame();
        return true;
    case kPlaceObject:
        PlaceObject(reader);
        return true;
    case kPlaceObject2:
        PlaceObject2(reader);
        return true;
    case kRemoveObject: {
        std::int32_t const id = reader.GetWord();
        std::int32_t const depth = reader.GetWord();
        // The depth alone selects what is removed; the id just has to name a known character.
        if (!reader.Failed() && GetCharacter(id))
            m_displayList->Remove(depth);
        return true;
    }
    case kRemoveObject2: {
        std::int32_t const depth = reader.GetWord();
        if (!reader.Failed())
            m_displayList->Remove(depth);
        return true;
    }
    case kStartSound:
        StartSound(reader);
        return true;
    case kSoundStreamHead:
    case kSoundStreamHead2: {
        auto sound = std::make_unique<flaSound>();
        sound->ReadSoundStreamFromFile(code == kSoundStreamHead2, reader);
        // Replaces the head of an earlier stream; the blocks that follow are read with this one.
        m_streamSound = std::move(sound);
        return true;
    }
    case kSoundStreamBlock:
        StreamBlock(reader);
        return true;
    case kDoAction:
        AddToUnsupportedList(flaUnsupported::UnsupportedAction);
        return true;
    case kVideoFrame:
        // The stream is counted where it is defined, not once per frame.
        if (!GetUnsupported().UnsupportedElementAlreadyInserted(flaUnsupported::UnsupportedVideo))
            AddToUnsupportedList(flaUnsupported::UnsupportedVideo);
        return true;
    case kPlaceObject3:
        AddToUnsupportedList(flaUnsupported::UnsupportedPlacement3);
        return true;
    default:
        return false;
    }
}

void flaMovie::HandleTag(int code, flaRead& reader)
{
    if (HandleTimelineTag(code, reader))
        return;
    switch (code) {
    case kDefineShape:
    case kDefineShape2:
    case kDefineShape3: {
        std::int32_t const id = reader.GetWord();
        // The flag marks DefineShape3, whose colours carry alpha in SWF.
        AddNewCharacter(std::make_unique<flaGeometry>(id, reader, code == kDefineShape3));
        break;
    }
    case kSetBackgroundColor: {
        std::array<std::uint8_t, 4> const colour = reader.GetColor(false);
        if (reader.Failed())
            break;
        // The movie keeps the first colour it meets, for PlaceReadBackground. Later tags change
        // just the frame they stand in.
        if (!m_readBackground)
            m_readBackground = flaRGBA(colour[0], colour[1], colour[2], 255);
        if (flaFrame* const frame = CurrentFrame())
            frame->SetBackGroundColor(colour[0], colour[1], colour[2], 255);
        break;
    }
    case kDefineBits: {
        auto bitmap = std::make_unique<flaBitsJpeg>(this);
        bitmap->ReadFromFile(reader);
        // Must come before the bitmap is added: afterwards IsBitmapDefined would find the new
        // bitmap itself and take it for an earlier one.
        BindRedefinedBitmap(*bitmap);
        AddJPEG(std::move(bitmap));
        break;
    }
    case kFreeCharacter: {
        std::int32_t const id = reader.GetWord();
        // The character is not deleted, since frames already shown may use it. The mark matters
        // when a bitmap is defined again under this id.
        if (!reader.Failed())
            m_rebinding.freed.insert(id);
        break;
    }
    case kJPEGTables:
        // Sized first, since the next call copies into the buffer. A second JPEGTables tag
        // replaces the first.
        m_jpegTables.assign(reader.GetBytesLeftInTag(), 0);
        reader.ReadRestOfTagData(m_jpegTables.data());
        m_hasJpegTables = true;
        break;
    case kDefineBitsJPEG2:
    case kDefineBitsJPEG3: {
        std::unique_ptr<flaBitsJpegBase> bitmap;
        if (code == kDefineBitsJPEG2)
            bitmap = std::make_unique<flaBitsJpeg2>();
        else
            bitmap = std::make_unique<flaBitsJpeg3>();
        bitmap->ReadFromFile(reader);
        BindRedefinedBitmap(*bitmap);
        AddJPEG(std::move(bitmap));
        break;
    }
    case kDefineBitsLossless: {
        auto bitmap = std::make_unique<flaBitsLossless>();
        bitmap->ReadFromFile(reader);
        BindRedefinedBitmap(*bitmap);
        AddBitsLossless(std::move(bitmap));
        AddToUnsupportedList(flaUnsupported::UnsupportedLossless);
        break;
    }
    case kDefineBitsLossless2: {
        auto bitmap = std::make_unique<flaBitsLossless2>();
        bitmap->ReadFromFile(reader);
        BindRedefinedBitmap(*bitmap);
        AddBitsLossless2(std::move(bitmap));
        AddToUnsupportedList(flaUnsupported::UnsupportedLossless);
        break;
    }
    case kDefineSound: {
        auto sound = std::make_unique<flaSound>();
        sound->ReadSoundFromFile(reader);
        m_sounds.push_back(std::move(sound));
        break;
    }
    case kDefineSprite: {
        std::int32_t const id = reader.GetWord();
        // The sprite is read completely before it is added, so while its own tags are read
        // GetCharacter does not find it.
        AddNewCharacter(std::make_unique<flaSprite>(id, this, reader));
        break;
    }
    case kDefineButton:
    case kDefineButtonSound:
    case kDefineButtonCxform:
    case kDefineButton2:
        DefineUnconverted(reader, flaUnsupported::UnsupportedButton);
        break;
    case kDefineVideoStream:
        DefineUnconverted(reader, flaUnsupported::UnsupportedVideo);
        break;
    case kDefineFont:
    case kDefineFont2:
    case kDefineFontInfo:
    case kDefineFontInfo2: {
        std::unique_ptr<ImportFont> tag;
        if (code == kDefineFont)
            tag = std::make_unique<ImportDefineFont>();
        else if (code == kDefineFont2)
            tag = std::make_unique<ImportDefineFont2>();
        else if (code == kDefineFontInfo)
            tag = std::make_unique<ImportDefineFontInfo>();
        else
            tag = std::make_unique<ImportDefineFontInfo2>();
        tag->ReadFromFile(reader);
        // Font tags are just collected here. They are joined in buildBloatedFonts once the whole
        // movie is read, so an info tag may stand before its font.
        AddImportFont(tag.release(), code);
        break;
    }
    case kDefineText:
    case kDefineText2: {
        std::int32_t const id = reader.GetWord();
        AddNewCharacter(std::make_unique<flaTextGeometry>(id, reader, code == kDefineText2));
        break;
    }
    case kDefineEditText:
        DefineUnconverted(reader, flaUnsupported::UnsupportedFont);
        break;
    case kDefineMorphShape:
    case kDefineMorphShape2:
        DefineUnconverted(reader, flaUnsupported::UnsupportedShape);
        break;
    case kDefineShape4:
        DefineUnconverted(reader, flaUnsupported::UnsupportedShape4);
        break;
    case kDefineFont3:
        DefineUnconverted(reader, flaUnsupported::UnsupportedFont3);
        break;
    case flaQDData::kTagCode:
        m_privateData.Read(reader);
        break;
    default:
        // Other tags are of no use to import.
        break;
    }
}

// Copies the display list into the current frame. The list itself stays, so a character shows in
// each following frame until it is removed or replaced.
void flaMovie::ShowFrame()
{
    flaFrame* const frame = CurrentFrame();
    for (flaCharacterInfo& placement : m_displayList->GetPlacements()) {
        if (frame) {
            // The bitmaps are replaced in a copy. The display list keeps the shape as it was
            // defined, so that the next frame can resolve it again with the bindings valid then.
            flaCharacterInfo shown = placement;
            shown.SetCharacter(WithCurrentBitmaps(placement.GetCharacter()));
            frame->PlaceNewCharacterInFrame(shown);
        }
        placement.IncrementFramesShown();
    }
    // Counts on past kMostFrames too. CurrentFrame then finds no frame, and further ShowFrames add
    // nothing to the movie.
    ++m_currentFrame;
}

// Makes the frame when a tag first needs it, before its ShowFrame. Indices up to 65534 are
// created, 65535 frames in all; beyond that the result is null.
flaFrame* flaMovie::CurrentFrame()
{
    if (m_currentFrame >= GetFrameCount() && m_currentFrame < kMostFrames)
        CreateFrameUpTo(m_currentFrame + 1);
    return GetFrame(m_currentFrame);
}

void flaMovie::DropUnshownFrames()
{
    // m_currentFrame equals the number of ShowFrame tags. If a StartSound follows the third and
    // last ShowFrame, it has made a fourth frame, which goes here.
    if (GetFrameCount() > m_currentFrame)
        m_frames.resize(static_cast<std::size_t>(m_currentFrame));
}

bool flaMovie::IsBitmapDefined(std::int32_t id) const
{
    auto const same = [id](auto const& bitmap) { return bitmap->GetId() == id; };
    return m_jpegs.Find(id) || std::any_of(m_lossless.begin(), m_lossless.end(), same) ||
           std::any_of(m_lossless2.begin(), m_lossless2.end(), same);
}

// Keeps the earlier bitmap for frames already shown when its id was freed and is now defined
// again. The new bitmap gets an id of its own and the old id is bound to it: with nextId at 900, a
// redefined 7 becomes 900 and bound[7] is 900. A redefinition without a preceding FreeCharacter
// keeps its id and binds nothing.
void flaMovie::BindRedefinedBitmap(flaBitsBase& bitmap)
{
    std::int32_t const id = bitmap.GetId();
    // erase also uses up the mark, so one FreeCharacter serves one definition.
    if (!m_rebinding.freed.erase(id) || !IsBitmapDefined(id))
        return;
    bitmap.SetId(m_rebinding.nextId++);
    m_rebinding.bound[id] = bitmap.GetId();
}

// Gives the character to show for a placement: itself, or for a shape with rebound bitmaps a copy
// that uses the new ids. A null character or one that is not a shape passes through unchanged.
flaCharacter* flaMovie::WithCurrentBitmaps(flaCharacter* character)
{
    auto* const shape = dynamic_cast<flaGeometry*>(character);
    if (m_rebinding.bound.empty() || !shape || !shape->GetStoredTag())
        return character;
    // The bitmap ids of a shape are read from its stored tag once and kept, as this runs for each
    // placement of each frame.
    auto known = m_rebinding.shapeBitmaps.find(shape);
    if (known == m_rebinding.shapeBitmaps.end())
        known = m_rebinding.shapeBitmaps.emplace(shape, shape->ReadBitmapIds()).first;
    std::map<std::int32_t, std::int32_t> bitmapIds;
    std::vector<std::int32_t> shown;
    for (std::int32_t const id : known->second) {
        auto const bound = m_rebinding.bound.find(id);
        // For a shape that uses 7 and 8, with 7 bound to 900, shown becomes {900, 8} while
        // bitmapIds holds just 7 → 900.
        shown.push_back(bound == m_rebinding.bound.end() ? id : bound->second);
        if (bound != m_rebinding.bound.end())
            bitmapIds.emplace(id, bound->second);
    }
    if (bitmapIds.empty())
        return character;
    // Keyed by the shape and the ids it shows, so frames with the same bindings share one copy,
    // and a later rebinding makes another. The new entry starts as null and is filled below;
    // m_characters owns the copy.
    flaCharacter*& copy = m_rebinding.copies[{shape, shown}];
    if (!copy) {
        auto made = std::make_unique<flaGeometry>(m_rebinding.nextId++, *shape, std::move(bitmapIds));
        copy = made.get();
        AddNewCharacter(std::move(made));
    }
    return copy;
}

void flaMovie::PlaceObject(flaRead& reader)
{
    std::int32_t const id = reader.GetWord();
    std::int32_t const depth = reader.GetWord();
    flaMatrix matrix;
    matrix.ReadFromFile(reader);
    flaColorXForm transform;
    // The colour transform is optional and has no flag in this tag: bytes left after the matrix
    // mean that it is there. It is read without alpha, unlike the one in PlaceObject2.
    if (reader.GetBytesLeftInTag() > 0)
        transform.ReadFromFile(reader, false);
    if (reader.Failed())
        return;
    flaCharacter* const character = CharacterToPlace(id, reader);
    if (!character) {
        PlaceUndefined(id);
        return;
    }
    flaCharacterInfo placement(character, depth, matrix, -1);
    placement.SetColorTransform(transform);
    m_displayList->Add(placement);
}

// Adds, changes or replaces a placement, depending on the flags. The fields come in a fixed order,
// so the ratio and the name are read merely to get to the clip depth behind them.
void flaMovie::PlaceObject2(flaRead& reader)
{
    std::uint8_t const flags = reader.GetByte();
    std::int32_t const depth = reader.GetWord();
    std::int32_t const id = (flags & flaPlaceFlag::kHasCharacter) ? reader.GetWord() : -1;
    flaMatrix matrix;
    if (flags & flaPlaceFlag::kHasMatrix)
        matrix.ReadFromFile(reader);
    flaColorXForm transform;
    if (flags & flaPlaceFlag::kHasColorTransform)
        transform.ReadFromFile(reader, true);
    if (flags & flaPlaceFlag::kHasRatio)
        reader.GetWord();
    if (flags & flaPlaceFlag::kHasName)
        reader.GetString();
    std::int32_t clipDepth = 0;
    if (flags & flaPlaceFlag::kHasClipDepth) {
        clipDepth = reader.GetWord();
        AddToUnsupportedList(flaUnsupported::UnsupportedMask);
    }
    // A record cut short changes nothing.
    if (reader.Failed())
        return;
    // Sets just what the record carried; the rest of the placement keeps its earlier values.
    auto update = [&](flaCharacterInfo& placement) {
        if (flags & flaPlaceFlag::kHasMatrix)
            placement.SetMatrix(matrix);
        if (flags & flaPlaceFlag::kHasColorTransform)
            placement.SetColorTransform(transform);
        if (flags & flaPlaceFlag::kHasClipDepth)
            placement.SetClipDepth(clipDepth);
    };
    // Without a character the record changes what is at the depth already, and an empty depth is
    // ignored.
    if (!(flags & flaPlaceFlag::kHasCharacter)) {
        if (flaCharacterInfo* const placement = m_displayList->Get(depth))
            update(*placement);
        return;
    }
    flaCharacter* const character = CharacterToPlace(id, reader);
    if (!character) {
        PlaceUndefined(id);
        return;
    }
    // A new character takes over the place of the old one. If the record has no matrix, it appears
    // with the matrix the old one had.
    if (flags & flaPlaceFlag::kMove) {
        if (flaCharacterInfo* const placement = m_displayList->Get(depth)) {
            placement->SetCharacter(character);
            update(*placement);
        }
        return;
    }
    // A new placement takes nothing over: fields the record left out have their defaults, such as
    // the identity matrix and clip depth 0.
    flaCharacterInfo placement(character, depth, matrix, -1);
    placement.SetColorTransform(transform);
    placement.SetClipDepth(clipDepth);
    m_displayList->Add(placement);
}

void flaMovie::StartSound(flaRead& reader)
{
    flaSoundInfo sound;
    sound.Read(reader);
    // Stop requests and sounds that were not defined are dropped before CurrentFrame is called, so
    // that they do not create a frame.
    if (reader.Failed() || (sound.GetSyncFlags() & flaSoundInfo::kSyncStop) || !GetSound(sound.GetSoundId()))
        return;
    if (flaFrame* const frame = CurrentFrame())
        frame->PlaceSoundInFrame(sound);
}

void flaMovie::StreamBlock(flaRead& reader)
{
    flaFrame* const frame = CurrentFrame();
    // Blocks that come before any stream head are ignored, as there is no sound to read them with.
    if (frame && m_streamSound)
        frame->PlaceStreamedSoundInFrame(m_streamSound->ReadSoundStreamBlockFromFile(reader));
}

// Moves the frame's centre to the origin and, for a character placed with one matrix throughout,
// moves that matrix from the placements into the character. The result is 0 in any case.
int flaMovie::PreProsessStaticCharacters()
{
    // Half the frame height in frame widths: about 0.364 at 550×400, so centring shifts by (−0.5,
    // −0.364) and back undoes exactly that.
    double const centreY = 0.5 / m_aspectRatio;
    flaMatrix const centring = MovieTranslation(-0.5, -centreY);
    flaMatrix const back = MovieTranslation(0.5, centreY);
    flaCharacterMatrices matrices;
    // Collects pointers to the matrices inside the placements, which the loop writes through. No
    // placement may be added or removed until it is done.
    AssociateCharacterMatrices(matrices, 0);
    for (auto const& character : m_characters) {
        flaMatrices const* const placed = matrices.Find(character.get());
        if (!placed || placed->GetEntries().empty())
            continue;
        if (character->IsSprite() || !placed->Static()) {
            // Only placements directly in the movie's frames, level 0, are centred. Deeper ones
            // are relative to their sprite, which is centred itself; shifting them too would count
            // the offset twice.
            for (auto const& [matrix, level] : placed->GetEntries())
                if (level == 0)
                    *matrix = Product(*matrix, centring);
            continue;
        }
        flaMatrix const shared = placed->GetStaticMatrix();
        // At 550×400, a shared translation of (0.6, 0.4) becomes about (0.1, 0.036) in the
        // character. Level 0 placements get the identity and show it there. Nested ones get back,
        // which returns it to (0.6, 0.4) within the sprite.
        character->SetTransformation(Product(shared, centring));
        for (auto const& [matrix, level] : placed->GetEntries())
            *matrix = level == 0 ? flaMatrix() : back;
    }
    return 0;
}

// --- Fonts -------------------------------------------------------------------------------------------------------

flaFont& flaMovie::getFont(fontInfo const& face)
{
    auto found = m_fonts.find(face);
    if (found == m_fonts.end())
        found = m_fonts.emplace(face, flaFont(GetNewCharacterId(), face)).first;
    return found->second;
}

flaFont const* flaMovie::getFont(fontInfo const& face) const
{
    auto const found = m_fonts.find(face);
    return found == m_fonts.end() ? nullptr : &found->second;
}

flaFont const* flaMovie::getFont(int id) const
{
    for (auto const& [face, font] : m_fonts)
        if (font.getId() == id)
            return &font;
    return nullptr;
}

// Takes ownership; null is ignored, so the result of buildBloated can be passed on unchecked.
void flaMovie::AddFont(flaFont* font)
{
    if (font)
        m_bloatedFonts.emplace_back(font);
}

void flaMovie::AddImportFont(ImportFont* font, int tagCode)
{
    // Owned from the first line, so the tag is also freed on the return for an unknown code.
    std::unique_ptr<ImportFont> owned(font);
    int list = -1;
    // The list index stands for the type of the tag: buildBloatedFonts casts by it without a
    // check, so code and type must agree.
    switch (tagCode) {
    case kDefineFont:
        list = 0;
        break;
    case kDefineFont2:
        list = 1;
        break;
    case kDefineFontInfo:
        list = 2;
        break;
    case kDefineFontInfo2:
        list = 3;
        break;
    default:
        std::fprintf(stderr, "Invalid SWF font tag code\n");
        return;
    }
    if (owned)
        m_importFonts[static_cast<std::size_t>(list)].push_back(std::move(owned));
}

// Builds the fonts first and then adds the info tags to them by id, which makes their order in the
// movie irrelevant. An info tag without a font is reported on stderr and dropped.
void flaMovie::buildBloatedFonts()
{
    for (auto& tag : m_importFonts[0])
        AddFont(static_cast<ImportDefineFont&>(*tag).buildBloated().release());
    for (auto& tag : m_importFonts[1])
        AddFont(static_cast<ImportDefineFont2&>(*tag).buildBloated().release());
    for (std::size_t list : {2u, 3u}) {
        for (auto& tag : m_importFonts[list]) {
            if (flaFont* const font = getBloatedFont(tag->getId())) {
                // Both info lists are cast to ImportDefineFontInfo, so ImportDefineFontInfo2 has
                // to derive from it.
                static_cast<ImportDefineFontInfo&>(*tag).buildBloated(*font);
                continue;
            }
            std::fprintf(stderr,
                         list == 2 ? "Cannot match DefineFontInfo (font id %d) to any previously defined font\n"
                                   : "Cannot match DefineFontInfo2 (font id %d) to any previously defined font\n",
                         tag->getId());
        }
    }
    // The tags have served their purpose; left in place, a second call would build the same fonts
    // again.
    for (auto& list : m_importFonts)
        list.clear();
}

flaFont* flaMovie::getBloatedFont(int id) const
{
    for (auto const& font : m_bloatedFonts)
        if (font->getId() == id)
            return font.get();
    return nullptr;
}

// Writes the fonts made through getFont. Those read from a movie are in m_bloatedFonts and are not
// written here.
void flaMovie::DumpAllFonts(flaDump& writer) const
{
    for (auto const& [face, font] : m_fonts)
        font.DumpCharacterInFile(writer);
}

// --- Writing -----------------------------------------------------------------------------------------------------

void flaMovie::DumpAllBitmap(flaDump& writer) const
{
    // An empty tag too: the DefineBits bitmaps of a movie read with one need it.
    if (m_hasJpegTables) {
        // The body length is filled in by FixLength32 once the bytes are written. The tables
        // precede the DefineBits bitmaps, which are decoded with them.
        std::int32_t const length = writer.BeginLongTag(kJPEGTables);
        writer.ChunkDump(m_jpegTables.data(), m_jpegTables.size());
        writer.FixLength32(length);
    }
    for (std::size_t index = 0; index < m_jpegs.size(); ++index)
        m_jpegs[index]->DumpInFile(writer);
    for (auto const& bitmap : m_lossless)
        bitmap->DumpInFile(writer);
    for (auto const& bitmap : m_lossless2)
        bitmap->DumpInFile(writer);
}

int flaMovie::DumpMovieToBuffer(flaDump& writer)
{
    // Texts look their fonts up in the current movie: while written, that is this one, also when another movie was
    // made (or the last one destroyed) since this one was.
    struct Restore
    {
        flaMovie* previous;
        // Done in a destructor so that the pointer is also put back when writing throws.
        ~Restore() { pCurrentMovie = previous; }
    } const restore{std::exchange(pCurrentMovie, this)};
    writer.ChunkDump("FWS", 3);
    writer.DataU8(kExportVersion);
    // Room for the file length, patched at the end.
    writer.DataU32(std::uint32_t{0});
    std::int32_t const width = m_frameWidth * 20;
    std::int32_t const height = m_frameHeight * 20;
    // The bits of the larger side plus one for the sign, as RECT fields are signed. At 550×400 the
    // sides are 11000 and 8000 twips; 11000 takes 14 bits, so each field has 15, and with the
    // 5-bit count the record is 65 bits, padded to 9 bytes.
    int const bits = flaDump::GetBitNumber(std::max(width, height)) + 1;
    writer.Bits(bits, 5);
    for (std::int32_t const side : {0, width, 0, height})
        writer.Bits(side, bits);
    writer.PadLastByte();
    // 8.8 fixed point again, with a zero fraction: 12 frames a second is written as 0x0C00.
    writer.DataU16(static_cast<std::uint16_t>((m_frameRate & 0xFF) << 8));
    writer.DataU16(static_cast<std::uint16_t>(m_frames.size()));

    // Bitmaps and fonts go before the frames, since a SWF player needs a definition before its
    // first use.
    DumpAllBitmap(writer);
    DumpAllFonts(writer);
    m_streamedSound.DumpHeader(writer);
    flaFrame const* previous = nullptr;
    for (auto const& frame : m_frames) {
        if (m_streamedSound.IsActive() && frame->GetStreamedSound())
            m_streamedSound.DumpBlock(writer, *frame->GetStreamedSound());
        for (std::size_t index = 0; index < frame->GetSoundCount(); ++index) {
            flaSoundInfo const& start = frame->GetSound(index);
            // The sound itself is written ahead of the tag that starts it.
            if (flaSound* const sound = GetSound(start.GetSoundId()))
                sound->DumpSoundInFile(writer);
            start.DumpSoundStartInFile(writer);
        }
        // Each frame is given the one before it, null for the first.
        frame->DumpFrameInFile(writer, previous, true);
        previous = frame.get();
    }
    if (m_hasPaletteData)
        m_privateData.Dump(writer);
    // The End tag: code 0 and length 0 share one 16-bit word.
    writer.DataU16(std::uint16_t{0});
    // Measured after the End tag so that it is included. The position equals the file length, and
    // offset 4 is the length field, only if the writer was empty at the start.
    auto const length = static_cast<std::uint32_t>(writer.GetCurrentPosition());
    writer.FixData(4, &length, 32, 32, false);
    return 1;
}

bool flaMovie::DumpMovieToFile(PL_FileSpec const& file, flaDump& writer, bool& compressed)
{
    // The result is not tested because DumpMovieToBuffer returns 1 in any case; a failure to write
    // shows in WriteFileOnDisk.
    DumpMovieToBuffer(writer);
    return writer.WriteFileOnDisk(file, compressed);
}

// Writes one DoAction tag with two records that run in this order: the target is set before the
// sounds are stopped.
void flaMovie::BuildAndDumpStopSoundsActionOfMovie(flaDump& writer)
{
    flaAction actions;
    actions.AddActionRecord(std::make_unique<flaActionSetTarget>());
    actions.AddActionRecord(std::make_unique<flaActionStopSounds>());
    actions.DumpDoActionTag(writer);
}
