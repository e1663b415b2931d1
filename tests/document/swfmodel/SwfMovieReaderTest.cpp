// Reading movies: the header's rules, the tag loop and its handlers, sprites, the static-character pass, and damaged
// movies that must end cleanly.
#include "SwfShapeSupport.h"
#include "SwfTestSupport.h"

#include "document/swfmodel/flaCharacterInfoIterator.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaPalette.h"
#include "document/swfmodel/flaRead.h"
#include "document/swfmodel/flaSprite.h"
#include "document/swfmodel/flaSubGeometry.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

using Bytes = SwfTest::Bytes;
using SwfTest::Join;
using SwfTest::U32;

namespace {

// The length field is taken from the body itself, so a tag made here has a consistent length. A
// test that needs a false length writes SwfTest::TagHeader by hand, as the tag length past the end
// does further down.
Bytes TagBytes(int code, Bytes const& body)
{
    return Join({SwfTest::TagHeader(code, static_cast<std::uint32_t>(body.size())), body});
}

// SWF numbers are little-endian, so the low byte goes first: 1002 (0x3EA) becomes 0xEA, 0x03. Bits
// above the sixteenth are dropped, which is why the ids in the test movies stay below 65536.
Bytes U16(int value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
}

Bytes const kShowFrameTag = TagBytes(1, {});
Bytes const kIdentity = {0x04, 0x00};

// A DefineShape3 of our writer: a filled triangle.
Bytes ReaderShapeTag(int id)
{
    // The triangle has legs of 400 and 300 twips, which is 20 by 15 pixels. Its last point repeats
    // the first, because a filled outline has to close on itself.
    flaGeometry shape(id);
    SwfShape::AddTwipStroke(shape, {{0, 0}, {400, 0}, {0, 300}, {0, 0}}, true);
    return SwfShape::ShapeTag(shape, 550);
}

// PlaceObject2 of a new placement with a matrix.
Bytes Place(int id, int depth, Bytes const& matrix = kIdentity)
{
    // Bit 0x02 of the flags says that a character id follows and bit 0x04 that a matrix follows.
    // The move bit 0x01 is clear, so the depth is expected to be free. Tests that change an
    // occupied depth build their own tag with 0x05 or 0x03. The fields must stand in this order:
    // flags, depth, id, matrix.
    return TagBytes(26, Join({{0x06}, U16(depth), U16(id), matrix}));
}

// The matrix goes through the writer's own encoder, so tests can state placements in the model's
// units. There both axes are measured in frame widths: 0.5 across is the middle of the movie, and
// half its height is 0.5 divided by the aspect ratio.
Bytes MatrixBytes(flaMatrix const& matrix)
{
    return SwfTest::Written([&](flaDump& w) { matrix.DumpInFile(w); });
}

// A movie of 550 × 400 pixels around the tags.
Bytes ReaderMovieOf(Bytes const& tags, std::uint16_t frames = 1)
{
    // The frame size is given in twips, 20 to the pixel: 11000 / 20 = 550 and 8000 / 20 = 400. The
    // aspect ratio of these movies is therefore 1.375.
    return SwfTest::Movie(tags, frames, 11000, 8000);
}

// One read movie with the reader's return value (1 when read, 0 when refused) and what it printed
// meanwhile. It is handed around by pointer, so the movie keeps its address; a later test compares
// that address with flaMovie::pCurrentMovie.
struct ReadMovie
{
    flaMovie movie;
    int result = 0;
    std::string output;
};

std::unique_ptr<ReadMovie> ReadTestMovie(Bytes const& file)
{
    auto read = std::make_unique<ReadMovie>();
    // GoogleTest allows one capture of stdout at a time, so this helper must not be called while a
    // capture is already open. Nothing between the two capture calls returns early, which keeps
    // them paired.
    testing::internal::CaptureStdout();
    read->result = read->movie.ReadMovieFromBuffer(file.data(), static_cast<int>(file.size()), nullptr);
    read->output = testing::internal::GetCapturedStdout();
    return read;
}

// Turns a plain movie into a compressed one. The first 8 bytes (signature, version, length) stay
// as they are in the file and only the rest is deflated, so the length field goes on stating the
// uncompressed size. The movie must have at least those 8 bytes, or the subtraction of sizes would
// wrap around.
Bytes CompressedMovie(Bytes const& movie)
{
    // compressBound gives the worst case for the buffer; compress then overwrites the variable
    // with the size it really used.
    uLongf length = compressBound(static_cast<uLong>(movie.size() - 8));
    Bytes body(length);
    compress(body.data(), &length, movie.data() + 8, static_cast<uLong>(movie.size() - 8));
    // Without this cut the unused end of the worst-case buffer would follow the deflated data as
    // stray zeros.
    body.resize(length);
    Bytes file(movie.begin(), movie.begin() + 8);
    file[0] = 'C';
    return Join({file, body});
}

// Every leaf of every frame, with the sounds: what import walks.
std::size_t WalkEverything(flaMovie& movie)
{
    // Sprites themselves are not counted, only what stands at the bottom of them. A sprite holding
    // a text and another sprite with one shape gives 2. A character shown on several frames counts
    // once for each frame.
    std::size_t leaves = 0;
    for (int index = 0; index < movie.GetFrameCount(); ++index) {
        flaFrame const& frame = *movie.GetFrame(index);
        for (flaCharacterInfoIterator leaf(frame.CharacterBeginIter()); !leaf.End(); leaf.Next())
            ++leaves;
        // The sounds are collected only so that this path runs on every movie too; the list is
        // dropped and does not affect the count.
        std::vector<flaSoundInfo const*> sounds;
        frame.GetAllSoundEvent(sounds);
    }
    return leaves;
}

} // namespace

TEST(SwfMovieReader, TheHeaderDecidesWhetherAMovieIsRead)
{
    // The good movie has 25 bytes: 8 of fixed header, 9 of frame rectangle, 4 of rate and frame
    // count, 2 of ShowFrame and 2 of End. The bad ones are copies of it with few bytes changed, so
    // each row fails for one reason.
    Bytes const good = ReaderMovieOf(kShowFrameTag);
    using Failure = flaMovie::ReadFailure;
    struct Row
    {
        char const* name;
        Bytes file;
        Failure failure;
    };
    Bytes notSwf = good;
    notSwf[0] = 'G';
    Bytes shortLength = good;
    // The upper three length bytes are already 0 in so small a movie, so changing the lowest makes
    // the whole field 20. The bytes are all present; it is the claimed length, ending before the
    // 21 bytes of header, rectangle, rate and count are complete, that has the movie refused.
    shortLength[4] = 20;
    // A length field that claims 4 GB: the body is read as far as it goes.
    Bytes claimsMore = good;
    std::fill(claimsMore.begin() + 4, claimsMore.begin() + 8, 0xFF);
    Bytes const compressedClaimsMore = [&] {
        // The length field lies in the part that is not compressed, so it can be overwritten after
        // deflating without spoiling the zlib stream.
        Bytes file = CompressedMovie(good);
        std::fill(file.begin() + 4, file.begin() + 8, 0xFF);
        return file;
    }();
    // The place where a file breaks off decides the answer: 3 bytes are TooShort, while 8 bytes
    // hold a whole fixed header and fail at the missing rectangle. In the last row the body is
    // 0x55 repeated, which zlib refuses at its first byte, as the low four bits there must be 8
    // for deflate.
    std::vector<Row> const rows = {
        {"a movie", good, Failure::None},
        {"compressed, from bytes", CompressedMovie(good), Failure::None},
        {"a length of 4 GB", claimsMore, Failure::None},
        {"compressed, a length of 4 GB", compressedClaimsMore, Failure::None},
        {"not FWS", notSwf, Failure::NotAMovie},
        {"three bytes", Bytes(good.begin(), good.begin() + 3), Failure::TooShort},
        {"a length of 20", shortLength, Failure::TooShort},
        {"no width", SwfTest::Movie(kShowFrameTag, 1, 0, 8000), Failure::NoFrameSize},
        {"a negative height", SwfTest::Movie(kShowFrameTag, 1, 11000, -20), Failure::NoFrameSize},
        {"eight bytes", Bytes(good.begin(), good.begin() + 8), Failure::NoFrameSize},
        {"compressed, not deflated", Join({{'C', 'W', 'S', 6}, U32(40), Bytes(32, 0x55)}), Failure::CannotInflate},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        auto const read = ReadTestMovie(row.file);
        EXPECT_EQ(read->result, row.failure == Failure::None ? 1 : 0);
        EXPECT_EQ(read->movie.GetReadFailure(), row.failure);
        EXPECT_EQ(read->output, "") << "the reader's failure goes to the user, not to the output";
        if (row.failure != Failure::None) {
            // A refused movie must not be left half filled: it has no frames that a caller might
            // go on to walk.
            EXPECT_EQ(read->movie.GetFrameCount(), 0);
        } else {
            EXPECT_EQ(read->movie.GetFrameCount(), 1);
            // A length field that claims too much is tolerated silently. It does not count as
            // damage when the tags themselves are whole.
            EXPECT_TRUE(read->movie.GetUnsupported().GetDamage().empty());
        }
    }
}

TEST(SwfMovieReader, FrameRateSizeAndFrames)
{
    // The width is 10 twips more than 550 pixels and the header counts one frame more than the
    // tags show, so rounding and counting can both be seen in the results.
    Bytes movie = SwfTest::Movie(Join({kShowFrameTag, kShowFrameTag}), 3, 11010, 8000);
    // The rate word follows the 9 bytes of the frame rectangle: 12.5 in 8.8.
    movie[17] = 0x80;
    // The high byte of the 8.8 number is the whole part and the low byte the fraction: 0x80 / 256
    // = 0.5, together 12.5. The word starts at byte 17, which is 8 bytes of header plus 9 of
    // rectangle.
    movie[18] = 12;
    auto const read = ReadTestMovie(movie);
    ASSERT_EQ(read->result, 1);
    // The fraction is dropped, not rounded up: 12.5 is reported as 12.
    EXPECT_EQ(read->movie.GetFrameRate(), 12u);
    int width = 0;
    int height = 0;
    read->movie.GetFrameSize(width, height);
    // 11010 / 20 is 550.5, and the half pixel is lost here. The aspect ratio below is taken from
    // the twips instead: 11010 / 8000 = 1.37625, where whole pixels would give 1.375.
    EXPECT_EQ(width, 550);
    EXPECT_EQ(height, 400);
    EXPECT_DOUBLE_EQ(read->movie.GetAspectRatio(), 11010.0 / 8000.0);
    // The header counts 3 frames; the movie shows 2.
    EXPECT_EQ(read->movie.GetFrameCount(), 2);
    // Two frames mean the valid indices are 0 and 1. An index outside them gives null in both the
    // const and the non-const form, also when it is negative.
    EXPECT_EQ(read->movie.GetFrame(2), nullptr);
    EXPECT_EQ(static_cast<flaMovie const&>(read->movie).GetFrame(2), nullptr);
    EXPECT_EQ(read->movie.GetFrame(-1), nullptr);
    // A rate of 0 and one of 101 are both replaced by the default of 24, so callers never get 0 to
    // divide by from such a header.
    for (std::uint8_t const rate : {0, 101}) {
        Bytes other = movie;
        other[17] = 0;
        other[18] = rate;
        EXPECT_EQ(ReadTestMovie(other)->movie.GetFrameRate(), 24u);
    }
}

TEST(SwfMovieReader, UnsupportedElementsAreReportedOnceEach)
{
    // The action tag (12) comes twice but must be listed once. A morph shape (46) is reported as a
    // shape and an editable text (37) as a font. The placement's flags are 0x46, the usual 0x06
    // plus the clip depth bit, so the depth 5 follows its matrix.
    Bytes const tags = Join({TagBytes(12, {0}), TagBytes(7, {1, 0}), TagBytes(12, {0}), TagBytes(46, {2, 0}),
                             TagBytes(37, {3, 0}), TagBytes(20, {4, 0, 5, 1, 0, 1, 0}), ReaderShapeTag(1),
                             TagBytes(26, Join({{0x46}, U16(1), U16(1), kIdentity, U16(5)})), kShowFrameTag});
    auto const read = ReadTestMovie(ReaderMovieOf(tags));
    ASSERT_EQ(read->result, 1);
    flaUnsupported const& unsupported = read->movie.GetUnsupported();
    std::vector<flaUnsupported::UnsupportedElement> const reported(unsupported.GetUnsupportedElementBegin(),
                                                                   unsupported.GetUnsupportedElementEnd());
    EXPECT_EQ(reported, (std::vector<flaUnsupported::UnsupportedElement>{
                            flaUnsupported::UnsupportedAction, flaUnsupported::UnsupportedButton,
                            flaUnsupported::UnsupportedShape, flaUnsupported::UnsupportedFont,
                            flaUnsupported::UnsupportedLossless, flaUnsupported::UnsupportedMask}));
    // Being reported does not mean being dropped: the clip depth is still on the placement, and
    // the lossless bitmap is still in the movie's list.
    EXPECT_EQ(read->movie.GetFrame(0)->GetCharacterByDepth(1)->GetClipDepth(), 5);
    EXPECT_EQ(read->movie.GetLosslessBitmaps().size(), 1u);
}

TEST(SwfMovieReader, ATagReadShortLeavesTheNextWhereItStarts)
{
    // A placement with a name (not read) and a shape with bytes after its records, then the background.
    Bytes shape = ReaderShapeTag(1);
    // Three bytes that belong to no shape record are added, then the tag's length is raised to
    // include them. The reader finishes the shape before the tag ends and has to skip the rest.
    shape.insert(shape.end(), {9, 9, 9});
    // The header in its long form takes 6 bytes: 2 of code and 4 of length. Only the lower two
    // length bytes are rewritten below, which is enough while the shape stays under 65536 bytes.
    auto const length = static_cast<std::uint32_t>(shape.size() - 6);
    shape[2] = static_cast<std::uint8_t>(length);
    shape[3] = static_cast<std::uint8_t>(length >> 8);
    // Flag 0x20, added to the usual 0x06, announces a name after the matrix. The name and the two
    // bytes after it are left unread, so the background tag is found only if the reader jumps to
    // the tag's end.
    Bytes const tags =
        Join({shape, TagBytes(26, Join({{0x26}, U16(2), U16(1), kIdentity, {'n', 'a', 'm', 'e', 0}, U16(7)})),
              TagBytes(9, {10, 20, 30}), kShowFrameTag});
    auto const read = ReadTestMovie(ReaderMovieOf(tags));
    ASSERT_EQ(read->result, 1);
    flaFrame const& frame = *read->movie.GetFrame(0);
    // A reader that went on from where it stopped, and not from the tag's end, would take leftover
    // bytes for a tag header and miss this colour.
    EXPECT_EQ(frame.GetBackGroundColor(), flaRGBA(10, 20, 30, 255));
    ASSERT_NE(frame.GetCharacterByDepth(2), nullptr);
    EXPECT_EQ(frame.GetCharacterByDepth(2)->GetCharacter()->GetId(), 1);
}

TEST(SwfMovieReader, PlacementsFollowTheDisplayList)
{
    flaMatrix const moved(1, 0, 0, 1, 0.1f, 0.2f);
    // Each part between two ShowFrame tags changes what the previous one left. Flags 0x05 mean
    // move with a matrix and 0x03 move with a new character. Tag 28 removes by depth alone, while
    // tag 5 names both character and depth, so a pair that does not match can be tested.
    Bytes const tags = Join({
        ReaderShapeTag(1), ReaderShapeTag(2), Place(1, 1), Place(2, 2), Place(99, 3),
        kShowFrameTag,                                            // unknown 99: nothing
        TagBytes(26, Join({{0x05}, U16(1), MatrixBytes(moved)})), // move without a character
        TagBytes(26, Join({{0x03}, U16(2), U16(1)})),             // depth 2 becomes character 1
        TagBytes(28, U16(1)), kShowFrameTag,                      // depth 1 removed
        TagBytes(5, Join({U16(7), U16(2)})), kShowFrameTag,       // unknown character: nothing
        TagBytes(5, Join({U16(1), U16(2)})), kShowFrameTag,       // removed
    });
    auto const read = ReadTestMovie(ReaderMovieOf(tags, 4));
    ASSERT_EQ(read->result, 1);
    flaMovie& movie = read->movie;
    EXPECT_EQ(movie.GetFrame(0)->GetCharacterCount(), 2u);
    // Depth 1 is moved and then removed within the same frame, so only depth 2 is left when the
    // frame is shown.
    EXPECT_EQ(movie.GetFrame(1)->GetCharacterCount(), 1u);
    EXPECT_EQ(movie.GetFrame(1)->GetCharacterByDepth(2)->GetCharacter()->GetId(), 1);
    // Character 7 is not the one at depth 2, so the removal is ignored and the depth stays
    // occupied until the matching pair arrives for the last frame.
    EXPECT_EQ(movie.GetFrame(2)->GetCharacterCount(), 1u);
    EXPECT_EQ(movie.GetFrame(2)->GetCharacterByDepth(2)->GetFramesShown(), 2);
    EXPECT_EQ(movie.GetFrame(3)->GetCharacterCount(), 0u);
}

// Placements resolve against every definition of the file, wherever it stands, as players resolve them when the
// placing sprite is placed: a definition further on is read when a placement needs it. Only an id that nothing in
// the file defines is damage; a bitmap placed by itself, and a sprite placing itself, are named as not imported.
TEST(SwfMovieReader, PlacementsFindDefinitionsThatStandFurtherOn)
{
    // A DefineText of no records.
    auto const text = [](int id) { return TagBytes(11, Join({U16(id), {0x00, 0x00, 1, 1, 0}})); };
    // A sprite body is its id, its declared frame count and its own list of tags closed by an End.
    // These sprites have one frame holding all the placements passed in.
    auto const sprite = [](int id, Bytes const& placements) {
        return TagBytes(39, Join({U16(id), U16(1), placements, kShowFrameTag, TagBytes(0, {})}));
    };
    // The data is just the JPEG start and end markers. That is enough here, as these rows look at
    // whether the bitmap can be placed and do not decode it.
    Bytes const jpeg = TagBytes(21, Join({U16(7), {0xFF, 0xD8, 0xFF, 0xD9}}));
    // Sprites 1000 deep, each placing the one defined after it.
    Bytes chain;
    // Sprite 2 places 3, 3 places 4, and so on until 1001 places shape 1002. None of the targets
    // is defined yet when it is needed, so reading ahead would nest once per sprite. This is the
    // hard case for the call stack; in the 10000 deep movie further down each target is already
    // defined.
    for (int id = 2; id <= 1001; ++id)
        chain = Join({chain, sprite(id, Place(id + 1, 1))});
    chain = Join({chain, ReaderShapeTag(1002), Place(2, 1), kShowFrameTag});
    struct Row
    {
        char const* name;
        Bytes tags;
        // The number of leaves over all frames, as WalkEverything counts them.
        std::size_t leaves;
        std::vector<flaUnsupported::UnsupportedElement> reported;
        bool damaged;
    };
    // In the row of two sprites placing each other, 3 places 4, and 4 places 3 again and shape 1.
    // The second visit to 3 is refused and the shape stays, so one leaf is left and the sprite is
    // named as too deep. Refusing one placement must not lose its neighbours.
    std::vector<Row> const rows = {
        {"a sprite placing a sprite and a text defined after it",
         Join({sprite(3, Join({Place(4, 1), Place(5, 2)})), ReaderShapeTag(1), sprite(4, Place(1, 1)), text(5),
               Place(3, 1), kShowFrameTag}),
         2,
         {},
         false},
        {"a frame placing a shape defined after it",
         Join({Place(1, 1), ReaderShapeTag(1), kShowFrameTag}),
         1,
         {},
         false},
        {"a bitmap placed by itself",
         Join({jpeg, Place(7, 1), kShowFrameTag}),
         0,
         {flaUnsupported::UnsupportedPlacedBitmap},
         false},
        {"a bitmap placed before it is defined",
         Join({sprite(3, Place(7, 1)), Place(3, 1), kShowFrameTag, jpeg}),
         0,
         {flaUnsupported::UnsupportedPlacedBitmap},
         false},
        {"a sprite placing itself",
         Join({sprite(3, Place(3, 1)), Place(3, 1), kShowFrameTag}),
         0,
         {flaUnsupported::UnsupportedDeepSprite},
         false},
        {"two sprites placing each other",
         Join({sprite(3, Place(4, 1)), sprite(4, Join({Place(3, 1), Place(1, 2)})), ReaderShapeTag(1), Place(3, 1),
               kShowFrameTag}),
         1,
         {flaUnsupported::UnsupportedDeepSprite},
         false},
        {"a button placed before it is defined",
         Join({Place(6, 1), kShowFrameTag, TagBytes(7, Join({U16(6), {0}}))}),
         0,
         {flaUnsupported::UnsupportedButton},
         false},
        {"an id that nothing defines",
         Join({ReaderShapeTag(1), sprite(3, Place(9, 1)), Place(3, 1), kShowFrameTag}),
         0,
         {},
         true},
        {"sprites 1000 deep, each defined after the one placing it",
         chain,
         0,
         {flaUnsupported::UnsupportedDeepSprite},
         false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        auto const read = ReadTestMovie(ReaderMovieOf(row.tags));
        ASSERT_EQ(read->result, 1);
        EXPECT_EQ(WalkEverything(read->movie), row.leaves);
        flaUnsupported const& unsupported = read->movie.GetUnsupported();
        EXPECT_EQ(std::vector(unsupported.GetUnsupportedElementBegin(), unsupported.GetUnsupportedElementEnd()),
                  row.reported);
        // Of these rows only the id that nothing defines counts as damage; the elements that are
        // not imported appear in the other list. Both lists are checked in each row, so a problem
        // that lands in the wrong one is noticed.
        EXPECT_EQ(unsupported.GetDamage(), row.damaged
                                               ? flaUnsupported::Damages{flaUnsupported::DamageUndefinedCharacter}
                                               : flaUnsupported::Damages{});
    }
    // Each definition is read once: the sprite read ahead is the one the tag loop would have made.
    auto const read = ReadTestMovie(ReaderMovieOf(rows[0].tags));
    auto* const outer = dynamic_cast<flaSprite*>(read->movie.GetCharacter(3));
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->GetFrameCount(), 1);
    // Comparing pointers, not ids, shows that the sprite holds the very object the movie owns. A
    // second reading of the definition would give an equal but separate object.
    EXPECT_EQ(outer->GetFrame(0)->GetCharacterByDepth(1)->GetCharacter(), read->movie.GetCharacter(4));
    EXPECT_EQ(outer->GetFrame(0)->GetCharacterByDepth(2)->GetCharacter(), read->movie.GetCharacter(5));
    // Sprite 3, shape 1, sprite 4 and text 5. A definition read ahead and then added again by the
    // tag loop would make this larger.
    EXPECT_EQ(read->movie.GetCharacterCount(), 4u);

    // Every cut of these movies reads and walks without crashing.
    for (Row const& row : rows) {
        Bytes const whole = ReaderMovieOf(row.tags);
        // The step grows with the length: 1 byte up to 63, 2 from 64, 16 at 1000. Cuts are dense
        // where the header and first tags lie, and the long chain of sprites still takes a bounded
        // number of readings.
        for (std::size_t length = 8; length < whole.size(); length += 1 + length / 64) {
            auto const cut = ReadTestMovie(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)));
            // The count is ignored, since a cut may fall anywhere; the walk only has to come to an
            // end.
            WalkEverything(cut->movie);
        }
    }
}

TEST(SwfMovieReader, TheStaticPassCentresTheOriginAndBakesSharedMatrices)
{
    // Character 1 gets this matrix once and keeps it on both frames. Character 2 starts at the
    // identity and is moved on the second frame, so the two fall on different sides of the static
    // pass.
    flaMatrix const still(2, 0, 0, 2, 0.25f, 0.25f);
    Bytes const tags = Join({
        ReaderShapeTag(1),
        ReaderShapeTag(2),
        TagBytes(26, Join({{0x06}, U16(1), U16(1), MatrixBytes(still)})),
        Place(2, 2),
        kShowFrameTag,
        TagBytes(26, Join({{0x05}, U16(2), MatrixBytes(flaMatrix(1, 0, 0, 1, 0.5f, 0))})),
        kShowFrameTag,
    });
    auto const read = ReadTestMovie(ReaderMovieOf(tags, 2));
    ASSERT_EQ(read->result, 1);
    flaMovie& movie = read->movie;
    double const aspect = movie.GetAspectRatio();
    // The file measures from the top left corner and the model from the centre of the frame. In
    // units of the width that is a shift of -0.5 across and -0.5 / 1.375, about -0.364, down.
    flaMatrix centring(1, 0, 0, 1, -0.5f, static_cast<float>(-0.5 / aspect));

    // The still one: its geometry takes the matrix and the centring, its placements are the identity.
    auto* const stillShape = dynamic_cast<flaGeometry*>(movie.GetCharacter(1));
    ASSERT_NE(stillShape, nullptr);
    flaMatrix stillRead;
    stillRead.a = 2;
    stillRead.d = 2;
    stillRead.tx = 0.25f;
    stillRead.ty = 0.25f;
    flaMatrix expected;
    // The scale of 2 makes the order of the two factors visible: a centring applied before the
    // placement's matrix would be doubled by it.
    expected.Multiply(stillRead, centring);
    ASSERT_TRUE(stillShape->HasTransformation());
    // One twip is 1/11000 of the width, about 0.00009, so this tolerance allows for the rounding
    // to whole twips in the file.
    EXPECT_NEAR(stillShape->GetTransformation().tx, expected.tx, 1e-4f);
    EXPECT_NEAR(stillShape->GetTransformation().ty, expected.ty, 1e-4f);
    EXPECT_FLOAT_EQ(stillShape->GetTransformation().a, 2);
    // Once the geometry has taken the matrix, the placements have to become the identity on every
    // frame, or the shape would be moved and scaled twice.
    EXPECT_EQ(movie.GetFrame(0)->GetMatrixByDepth(1), flaMatrix());
    EXPECT_EQ(movie.GetFrame(1)->GetMatrixByDepth(1), flaMatrix());

    // The moving one keeps its geometry; every placement takes the centring after its own matrix.
    auto* const movingShape = dynamic_cast<flaGeometry*>(movie.GetCharacter(2));
    EXPECT_FALSE(movingShape->HasTransformation());
    EXPECT_NEAR(movie.GetFrame(0)->GetMatrixByDepth(2).tx, -0.5f, 1e-6f);
    // The placement's own 0.5 and the centring's -0.5 cancel out. Down the frame it has no shift
    // of its own, so only the centring is left there.
    EXPECT_NEAR(movie.GetFrame(1)->GetMatrixByDepth(2).tx, 0.0f, 1e-4f);
    EXPECT_NEAR(movie.GetFrame(1)->GetMatrixByDepth(2).ty, centring.ty, 1e-6f);
}

TEST(SwfMovieReader, SpritesReadTheirFramesWithTheMoviesCharactersAndSounds)
{
    Bytes const sound = TagBytes(14, Join({U16(8), {0x00}, U32(4), {1, 2, 3, 4}}));
    // The body starts with a declared count of 3 frames. Frame 0 places the shape, starts sound 8
    // and has an action, frame 1 changes nothing, and frame 2 removes the shape. The sprite's id
    // is put in front when the tag is built.
    Bytes const spriteBody = Join({U16(3), Place(1, 1), TagBytes(15, {8, 0, 0}), TagBytes(12, {0}), kShowFrameTag,
                                   kShowFrameTag, TagBytes(28, U16(1)), kShowFrameTag, TagBytes(0, {})});
    Bytes const emptySprite = Join({U16(1), kShowFrameTag, TagBytes(0, {})});
    Bytes const tags = Join({ReaderShapeTag(1), sound, TagBytes(39, Join({U16(5), spriteBody})),
                             TagBytes(39, Join({U16(6), emptySprite})), Place(5, 1), Place(6, 2), kShowFrameTag});
    auto const read = ReadTestMovie(ReaderMovieOf(tags));
    ASSERT_EQ(read->result, 1);
    auto* const sprite = dynamic_cast<flaSprite*>(read->movie.GetCharacter(5));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->IsSprite());
    EXPECT_EQ(sprite->GetDeclaredFrameCount(), 3);
    ASSERT_EQ(sprite->GetFrameCount(), 3);
    // The sprite's placements use the movie's own characters: this is the same object, not a copy
    // made for the sprite.
    EXPECT_EQ(sprite->GetFrame(0)->GetCharacterByDepth(1)->GetCharacter(), read->movie.GetCharacter(1));
    EXPECT_EQ(sprite->GetFrame(0)->GetSoundCount(), 1u);
    EXPECT_EQ(sprite->GetFrame(2)->GetCharacterCount(), 0u);
    EXPECT_TRUE(read->movie.GetUnsupported().UnsupportedElementAlreadyInserted(flaUnsupported::UnsupportedAction));
    // The action inside the sprite is noted on the sprite and also passed on to the movie, so
    // asking the movie alone is enough to learn of it.
    EXPECT_EQ(sprite->GetUnsupported().GetUnsupportedElementCount(), 1u);
    auto* const empty = dynamic_cast<flaSprite*>(read->movie.GetCharacter(6));
    ASSERT_NE(empty, nullptr);
    ASSERT_EQ(empty->GetFrameCount(), 1);
    EXPECT_EQ(empty->GetFrame(0)->GetCharacterCount(), 0u);
    // The shape is only ever placed inside the sprite: its geometry takes the centring, which the placement inside
    // the sprite takes back, as the sprite is placed relative to the frame's centre itself.
    flaMatrix const back(1, 0, 0, 1, 0.5f, static_cast<float>(0.5 / read->movie.GetAspectRatio()));
    EXPECT_EQ(sprite->GetFrame(0)->GetMatrixByDepth(1), back);
    // The sprite's placement on the main timeline is centred like any other. Inside, the
    // geometry's -0.5 and the placement's +0.5 cancel, so the shape is shifted once and not twice.
    EXPECT_NEAR(read->movie.GetFrame(0)->GetMatrixByDepth(1).tx, -0.5f, 1e-6f);
    // The static pointer names the movie read last. The check holds because no other movie is read
    // after this one in the test.
    EXPECT_EQ(flaMovie::pCurrentMovie, &read->movie);
}

TEST(SwfMovieReader, SoundStartsAndStreamBlocksGoToTheirFrame)
{
    Bytes const sound = TagBytes(14, Join({U16(8), {0x00}, U32(4), {1, 2, 3, 4}}));
    // Order matters here: a stream block needs the stream head (18) before it and belongs to the
    // frame closed by the next ShowFrame. The last block has no such frame. In the third
    // StartSound, flag 0x20 asks for the sound to stop, so it starts nothing.
    Bytes const tags = Join({
        TagBytes(19, {9, 9}),                                    // a block before any stream head: nothing
        sound, TagBytes(15, {8, 0, 0}), TagBytes(15, {9, 0, 0}), // the unknown sound 9: nothing
        TagBytes(15, {8, 0, 0x20}),                              // a start that stops its sound: nothing
        TagBytes(18, {0x00, 0x0F, 10, 0}), TagBytes(19, {1, 2, 3}), kShowFrameTag, TagBytes(19, {4, 5}), kShowFrameTag,
        TagBytes(19, {6}) // after the last frame: nothing
    });
    auto const read = ReadTestMovie(ReaderMovieOf(tags, 2));
    ASSERT_EQ(read->result, 1);
    flaMovie& movie = read->movie;
    ASSERT_EQ(movie.GetSoundCount(), 1u);
    EXPECT_EQ(movie.GetSound(8)->GetSize(), 4u);
    // Of the three StartSound tags only the first leaves a sound on the frame.
    ASSERT_EQ(movie.GetFrame(0)->GetSoundCount(), 1u);
    EXPECT_EQ(movie.GetFrame(0)->GetSound(0).GetSoundId(), 8);
    ASSERT_NE(movie.GetStreamSound(), nullptr);
    EXPECT_EQ(movie.GetStreamSound()->GetSampleCount(), 10u);
    EXPECT_EQ(movie.GetFrame(0)->GetStreamedSound()->GetBytes(), (Bytes{1, 2, 3}));
    EXPECT_EQ(movie.GetFrame(1)->GetStreamedSound()->GetBytes(), (Bytes{4, 5}));
}

// Writers that cannot seek back (FFmpeg's among them) leave the header's count at 0, and a cut or damaged header
// may claim more than there is: the ShowFrame tags decide.
TEST(SwfMovieReader, TheFramesAreThoseTheShowFrameTagsShowWhateverTheHeaderCounts)
{
    struct Case
    {
        std::uint16_t declared;
        int shows;
        int frames;
    };
    // A header counting more frames than the movie shows adds none: the frames are those shown.
    for (Case const& c : {Case{0, 3, 3}, Case{1, 3, 3}, Case{5, 2, 2}, Case{65535, 2, 2}, Case{0, 0, 0}}) {
        // The shape is placed once, before the first ShowFrame, and must then stay on the display
        // list of every frame after it.
        Bytes tags = Join({ReaderShapeTag(1), Place(1, 1)});
        // The blue part of the background is the frame's index, so a frame that is lost, doubled
        // or out of order shows up in the colours checked below.
        for (int show = 0; show < c.shows; ++show)
            tags = Join({tags, TagBytes(9, {10, 20, static_cast<std::uint8_t>(show)}), kShowFrameTag});
        // A frame begun after the last ShowFrame is never shown.
        tags = Join({tags, TagBytes(9, {1, 2, 3})});
        auto const read = ReadTestMovie(ReaderMovieOf(tags, c.declared));
        ASSERT_EQ(read->result, 1);
        ASSERT_EQ(read->movie.GetFrameCount(), c.frames) << c.declared << " declared, " << c.shows << " shown";
        for (int frame = 0; frame < c.shows; ++frame) {
            EXPECT_EQ(read->movie.GetFrame(frame)->GetCharacterCount(), 1u) << frame;
            EXPECT_EQ(read->movie.GetFrame(frame)->GetBackGroundColor(),
                      flaRGBA(10, 20, static_cast<std::uint8_t>(frame), 255));
        }
    }
}

namespace {

// A DefineShape as FFmpeg's SWF writer makes it for MJPEG video: a rectangle filled with bitmap 0, clipped.
Bytes const kReaderBitmapShape = {0x01, 0x00, 0x40, 0x02, 0x00, 0x01, 0x80, 0x01, 0x41, 0x00, 0x00,
                                  0xc9, 0x00, 0x00, 0x40, 0x00, 0x21, 0x02, 0x00, 0x00, 0x10, 0x0c,
                                  0x27, 0x61, 0x03, 0x55, 0x86, 0xc6, 0x06, 0xad, 0x00, 0x00};

// The one bitmap the shape's fills name.
std::int32_t ReaderShownBitmap(flaMovie& movie, int frame)
{
    // The answer is -1 when depth 1 holds something other than a shape, or when its fills do not
    // name exactly one bitmap. No bitmap is expected under that id, so the caller's check for null
    // then fails on the right frame.
    auto* const shape = dynamic_cast<flaGeometry*>(movie.GetFrame(frame)->GetCharacterByDepth(1)->GetCharacter());
    if (!shape)
        return -1;
    std::vector<std::int32_t> const ids = shape->ReadBitmapIds();
    return ids.size() == 1 ? ids.front() : -1;
}

} // namespace

// Each frame frees bitmap 0 and defines it again; the shape naming it shows the bitmap of its frame.
TEST(SwfMovieReader, ABitmapDefinedAgainUnderAFreedIdIsTheOneShapesShowFromThen)
{
    // The first two bytes are the bitmap's id 0 and are not part of the stored data. The mark
    // therefore ends up at index 2, after the two bytes of the start marker, where the test picks
    // it up.
    auto const jpeg = [](std::uint8_t mark) { return TagBytes(21, {0x00, 0x00, 0xFF, 0xD8, mark, 0xFF, 0xD9}); };
    Bytes const place = TagBytes(4, Join({U16(1), U16(1), {0x00}}));
    Bytes const remove = TagBytes(5, Join({U16(1), U16(1)}));
    Bytes const free = TagBytes(3, U16(0));
    for (bool const freed : {true, false}) {
        Bytes const again = freed ? Join({remove, free}) : remove;
        // With the id freed, frame 0 shows bitmap 1 and frame 1 bitmap 2. Frame 2 has no tags of
        // its own and still shows 2, and frame 3 shows 3. The shape is defined only once, so what
        // changes is the bitmap its fills refer to.
        Bytes const tags = Join({TagBytes(2, kReaderBitmapShape), jpeg(1), place, kShowFrameTag, again, jpeg(2), place,
                                 kShowFrameTag, kShowFrameTag, again, jpeg(3), place, kShowFrameTag});
        auto const read = ReadTestMovie(ReaderMovieOf(tags, 0));
        ASSERT_EQ(read->result, 1);
        flaMovie& movie = read->movie;
        ASSERT_EQ(movie.GetFrameCount(), 4);
        std::vector<std::uint8_t> marks;
        for (int frame = 0; frame < 4; ++frame) {
            flaBitsJpegBase const* const bitmap = movie.GetJPEGs().Find(ReaderShownBitmap(movie, frame));
            ASSERT_NE(bitmap, nullptr) << frame;
            marks.push_back(bitmap->GetData()[2]);
        }
        // Without FreeCharacter a second definition of an id changes nothing: the first one stays.
        EXPECT_EQ(marks, freed ? (std::vector<std::uint8_t>{1, 2, 2, 3}) : (std::vector<std::uint8_t>{1, 1, 1, 1}))
            << (freed ? "freed" : "not freed");
        // One copy of the shape serves every frame showing the same bitmap.
        EXPECT_EQ(movie.GetFrame(1)->GetCharacterByDepth(1)->GetCharacter(),
                  movie.GetFrame(2)->GetCharacterByDepth(1)->GetCharacter());
    }
}

TEST(SwfMovieReader, DamagedMoviesEndCleanly)
{
    // The checks differ from row to row, so each one brings a function that runs after its file
    // has been read.
    struct Row
    {
        char const* name;
        Bytes file;
        std::function<void(ReadMovie&)> check;
    };
    // Sprites nested 10000 deep: each holds the one defined before it.
    Bytes deep = ReaderShapeTag(1);
    // Each sprite is appended in place. Joining the growing movie anew 10000 times, as the shorter
    // movies do, would copy all of it at every step.
    for (int id = 2; id <= 10001; ++id) {
        Bytes const sprite = TagBytes(39, Join({U16(id), U16(1), Place(id - 1, 1), kShowFrameTag, TagBytes(0, {})}));
        deep.insert(deep.end(), sprite.begin(), sprite.end());
    }
    deep = Join({deep, Place(10001, 1), kShowFrameTag});
    // Sprites doubling 40 times: each holds the one before it twice.
    Bytes doubling = ReaderShapeTag(1);
    // Sprite 2 holds 2 shapes, sprite 3 holds 4, and sprite 41 holds 2 to the power of 40, about a
    // million million. The file itself is tiny, so only a limit in the walk can keep this from
    // running practically forever.
    for (int id = 2; id <= 41; ++id)
        doubling = Join({doubling, TagBytes(39, Join({U16(id), U16(1), Place(id - 1, 1), Place(id - 1, 2),
                                                      kShowFrameTag, TagBytes(0, {})}))});
    doubling = Join({doubling, Place(41, 1), kShowFrameTag});
    Bytes noEnd = ReaderMovieOf(Join({ReaderShapeTag(1), Place(1, 1), kShowFrameTag}));
    // The helper closes each movie with an End tag of two bytes; cutting them off leaves the tags
    // before it whole.
    noEnd.resize(noEnd.size() - 2);
    Bytes pastEnd =
        ReaderMovieOf(Join({ReaderShapeTag(1), Place(1, 1), kShowFrameTag, SwfTest::TagHeader(9, 100000), {1, 2, 3}}));
    // The End is cut off here too, so just three bytes follow a header that promises 100000.
    pastEnd.resize(pastEnd.size() - 2);
    // Two frames are declared, one is shown and the End is left out. The sprite's reader has to
    // stop at the end of its own tag: if it ran on, it would swallow the background that the row
    // then looks for on the main timeline.
    Bytes spriteWithoutEnd = Join({U16(2), Place(1, 1), kShowFrameTag});
    // Claims inside a tag are held against the bytes present. A sound claiming 0xFFFFFFFF samples
    // of 4 bytes keeps the 2 bytes it has, and a JPEG3 with an alpha offset of 5000 in a body of 2
    // bytes is kept but yields no JPEG. The nested sprites give no leaves, and the doubling ones
    // stop at the iterator's limit.
    std::vector<Row> const rows = {
        {"no End", noEnd,
         [](ReadMovie& read) {
             EXPECT_EQ(read.result, 1);
             EXPECT_EQ(read.movie.GetFrame(0)->GetCharacterCount(), 1u);
         }},
        {"a tag length past the end", pastEnd,
         [](ReadMovie& read) {
             EXPECT_EQ(read.result, 1);
             EXPECT_EQ(read.movie.GetFrame(0)->GetCharacterCount(), 1u);
         }},
        {"a zero rectangle", SwfTest::Movie(kShowFrameTag, 1, 0, 0),
         [](ReadMovie& read) { EXPECT_EQ(read.result, 0); }},
        {"a sample count of 16 GiB", ReaderMovieOf(TagBytes(14, Join({U16(1), {0x0F}, U32(0xFFFFFFFF), {1, 2}}))),
         [](ReadMovie& read) {
             ASSERT_EQ(read.movie.GetSoundCount(), 1u);
             EXPECT_EQ(read.movie.GetSoundAt(0)->GetSize(), 2u);
         }},
        {"a JPEG3 offset past the data", ReaderMovieOf(TagBytes(35, Join({U16(3), U32(5000), {0xFF, 0xD8}}))),
         [](ReadMovie& read) {
             ASSERT_NE(read.movie.GetJPEGs().Find(3), nullptr);
             flaBitsJpegBase::JPEGData data;
             read.movie.GetJPEGs().Find(3)->InitJpegData(data);
             EXPECT_EQ(data.jpegSize, 0);
         }},
        {"a sprite without End",
         ReaderMovieOf(Join({ReaderShapeTag(1), TagBytes(39, Join({U16(4), spriteWithoutEnd})), Place(4, 1),
                             TagBytes(9, {1, 2, 3}), kShowFrameTag})),
         [](ReadMovie& read) {
             auto* const sprite = dynamic_cast<flaSprite*>(read.movie.GetCharacter(4));
             ASSERT_NE(sprite, nullptr);
             EXPECT_EQ(sprite->GetFrame(0)->GetCharacterCount(), 1u);
             EXPECT_EQ(read.movie.GetFrame(0)->GetBackGroundColor(), flaRGBA(1, 2, 3, 255));
         }},
        {"sprites nested 10000 deep", ReaderMovieOf(deep),
         [](ReadMovie& read) {
             EXPECT_EQ(read.result, 1);
             EXPECT_EQ(WalkEverything(read.movie), 0u);
         }},
        {"sprites doubling 40 times", ReaderMovieOf(doubling),
         [](ReadMovie& read) {
             EXPECT_EQ(read.result, 1);
             EXPECT_EQ(WalkEverything(read.movie), flaCharacterInfoIterator::kMaxLeaves);
         }},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        auto const read = ReadTestMovie(row.file);
        row.check(*read);
    }
}

// A colour key holds 16 bits of the character id and 15 of the style index: a colour whose id or index does not fit
// shares its key with another's and has no key of its own; a shape shown again under a new id (above 16 bits) keeps
// the keys of the shape it copies.
TEST(SwfMovieReader, ColourKeysBelongToOneColourOnlyAndCopiedShapesKeepTheirs)
{
    // One case with the character id, the style index and whether the two fit the key. 0x1FFFF has
    // the same low 16 bits as 0xFFFF and 0x8000 needs a sixteenth bit, so neither may claim a key.
    // 0xFFFF and 0x7FFF are the largest values that do.
    struct Case
    {
        int character;
        int style;
        bool own;
    };
    for (Case const& c : {Case{0xFFFF, 1, true}, Case{0x1FFFF, 1, false}, Case{0x10000, 0, false},
                          Case{5, 0x7FFF, true}, Case{5, 0x8000, false}}) {
        flaColor const colour(c.character, c.style, 0, flaColor::kSolid, flaRGBA(1, 2, 3, 255));
        EXPECT_EQ(colour.HasOwnKey(), c.own) << c.character << " " << c.style;
    }
    Bytes const tags = Join({ReaderShapeTag(7), Place(7, 1), kShowFrameTag});
    auto const read = ReadTestMovie(ReaderMovieOf(tags));
    ASSERT_EQ(read->result, 1);
    auto* const shape = dynamic_cast<flaGeometry*>(read->movie.GetCharacter(7));
    ASSERT_NE(shape, nullptr);
    // The id 0x10007 is too large for a key, but the copy goes on using 7, the id of the shape it
    // was made from. A colour change made for the original therefore applies to its copies as
    // well.
    flaGeometry copy(0x10007, *shape, {});
    EXPECT_EQ(copy.GetKeyId(), 7);
    // The parts and their colours are looked at only after this call, and the original and the
    // copy each need their own.
    shape->BuildBloated();
    copy.BuildBloated();
    ASSERT_GT(shape->GetPartCount(), 0u);
    ASSERT_EQ(copy.GetPartCount(), shape->GetPartCount());
    flaColorList const& original = shape->GetPart(0)->GetFillStyles();
    flaColorList const& fills = copy.GetPart(0)->GetFillStyles();
    ASSERT_GT(fills.size(), 0u);
    ASSERT_EQ(fills.size(), original.size());
    EXPECT_TRUE(fills[0]->HasOwnKey());
    EXPECT_EQ(fills[0]->GetKey(), original[0]->GetKey());
    // The character id fills the low 16 bits of the key, so masking them gives back 7.
    EXPECT_EQ(fills[0]->GetKey() & 0xFFFFu, 7u);
}
