// Frames written as display-list changes against the previous frame, and the placements and display list behind
// them.
#include "SwfTestCharacters.h"
#include "SwfTestSupport.h"

#include "document/swfmodel/flaDisplayList.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaRead.h"

#include <gtest/gtest.h>

#include <string>

using Bytes = SwfTest::Bytes;
using SwfTest::CountingCharacter;
using SwfTest::FramesSprite;

namespace {

// One tag as read back: its code and its body without the tag header.
struct WrittenTag
{
    int code;
    Bytes body;
};

// Splits a bare run of tags, with no movie header in front. The loop ends when the reader fails to
// get another tag at the end of the data, so the bytes need no End tag.
std::vector<WrittenTag> TagsOf(Bytes const& bytes)
{
    std::vector<WrittenTag> tags;
    flaRead reader(static_cast<int>(bytes.size()), bytes.data());
    for (int code = reader.GetTag(); !reader.Failed(); code = reader.GetTag()) {
        // The body is sized from the reader's count of remaining bytes before the read fills it.
        Bytes body(reader.GetBytesLeftInTag());
        reader.ReadRestOfTagData(body.data());
        tags.push_back({code, body});
    }
    return tags;
}

std::vector<int> CodesOf(std::vector<WrittenTag> const& tags)
{
    std::vector<int> codes;
    for (WrittenTag const& tag : tags)
        codes.push_back(tag.code);
    return codes;
}

// The tags of the frame written after the previous one (whose own tags are dropped).
std::vector<WrittenTag> FrameTags(flaFrame& frame, flaFrame* previous, bool background = false)
{
    // The previous frame goes into the same writer first, in full, so that its characters are
    // already defined there. Otherwise their definitions could turn up among the tags of the frame
    // under test.
    flaDump writer(550);
    if (previous)
        previous->DumpFrameInFile(writer, nullptr, background);
    // Whatever is appended beyond this size belongs to the frame under test.
    std::size_t const start = writer.GetSize();
    frame.DumpFrameInFile(writer, previous, background);
    return TagsOf(Bytes(writer.GetBuffer().begin() + static_cast<std::ptrdiff_t>(start), writer.GetBuffer().end()));
}

// Tag codes of the SWF format. The tests also use two definition codes as plain numbers: 2 is
// DefineShape and 39 is DefineSprite.
constexpr int kShowFrameCode = 1;
constexpr int kSetBackgroundColor = 9;
constexpr int kDoAction = 12;
constexpr int kPlaceObject2 = 26;
constexpr int kRemoveObject2 = 28;

} // namespace

TEST(SwfFrameWriter, AFrameLikeThePreviousOneWritesOnlyShowFrame)
{
    CountingCharacter shape(3);
    flaFrame first;
    flaFrame second;
    // Each frame gets a placement built separately, so the match rests on equal values, not on a
    // shared object. Neither frame sets a background, so asking for it adds no tag either.
    for (flaFrame* frame : {&first, &second})
        frame->PlaceNewCharacterInFrame(flaCharacterInfo(&shape, 1, flaMatrix(1, 0, 0, 1, 0.5f, 0), -1));
    EXPECT_EQ(CodesOf(FrameTags(second, &first, true)), (std::vector<int>{kShowFrameCode}));
}

TEST(SwfFrameWriter, NewPlacementsAndTheirCharactersDefinitions)
{
    CountingCharacter shape(3);
    flaFrame first;
    flaFrame second;
    first.PlaceNewCharacterInFrame(flaCharacterInfo(&shape, 1));
    second.PlaceNewCharacterInFrame(flaCharacterInfo(&shape, 1));
    second.PlaceNewCharacterInFrame(flaCharacterInfo(&shape, 2));
    // Both frames are written here directly, because FrameTags would drop the first frame's tags
    // and with them the one definition to be counted.
    flaDump writer(550);
    first.DumpFrameInFile(writer, nullptr, false);
    second.DumpFrameInFile(writer, &first, false);
    std::vector<WrittenTag> const tags = TagsOf(writer.GetBuffer());
    EXPECT_EQ(shape.definitions, 1);
    EXPECT_EQ(CodesOf(tags), (std::vector<int>{2, kPlaceObject2, kShowFrameCode, kPlaceObject2, kShowFrameCode}));
    // New: has character and matrix, the depth, the id, the identity matrix.
    EXPECT_EQ(tags[1].body, (Bytes{0x06, 1, 0, 3, 0, 0x04, 0x00}));
    // 0x06 is character (0x02) plus matrix (0x04). The matrix 0x04 0x00 is no scale, no rotation,
    // a width of 2 bits and two zero translations: 11 bits, padded to 2 bytes.
    EXPECT_EQ(tags[3].body, (Bytes{0x06, 2, 0, 3, 0, 0x04, 0x00}));
}

TEST(SwfFrameWriter, ChangedPlacementsAreMovedOrReplacedAndGoneOnesRemoved)
{
    CountingCharacter shape(3);
    CountingCharacter other(4);
    flaFrame previous;
    // One character at four depths, so that each depth can go through a different change in the
    // next frame.
    previous.PlaceNewCharacterInFrame(flaCharacterInfo(&shape, 1));
    previous.PlaceNewCharacterInFrame(flaCharacterInfo(&shape, 2));
    previous.PlaceNewCharacterInFrame(flaCharacterInfo(&shape, 3));
    previous.PlaceNewCharacterInFrame(flaCharacterInfo(&shape, 4));

    flaFrame frame;
    frame.PlaceNewCharacterInFrame(flaCharacterInfo(&shape, 1, flaMatrix(1, 0, 0, 1, 0.1f, 0), -1)); // moved
    // Only the color transform differs from the previous frame: one multiplier is 128, half of the
    // 256 that leaves a channel as it is.
    flaCharacterInfo tinted(&shape, 2);
    tinted.SetColorTransform(flaColorXForm(128, 256, 256, 256, 0, 0, 0, 0));
    frame.PlaceNewCharacterInFrame(tinted);                      // another transform: replaced
    frame.PlaceNewCharacterInFrame(flaCharacterInfo(&other, 3)); // another character: replaced
    // depth 4 is gone

    std::vector<WrittenTag> const tags = FrameTags(frame, &previous);
    // The other character's definition comes where it is first placed.
    EXPECT_EQ(CodesOf(tags), (std::vector<int>{kPlaceObject2, kRemoveObject2, kPlaceObject2, 2, kRemoveObject2,
                                               kPlaceObject2, kRemoveObject2, kShowFrameCode}));
    // A move: the move and matrix flags, the depth, no character id.
    EXPECT_EQ(tags[0].body.at(0), 0x05);
    // The low byte of the 16-bit depth that follows the flags.
    EXPECT_EQ(tags[0].body.at(1), 1);
    // One flag byte and two depth bytes, then the matrix and nothing else. Its length comes from
    // writing the same matrix alone.
    EXPECT_EQ(tags[0].body.size(),
              3u + SwfTest::Written([](flaDump& w) { flaMatrix(1, 0, 0, 1, 0.1f, 0).DumpInFile(w); }).size());
    // RemoveObject2 holds just the 16-bit depth, low byte first.
    EXPECT_EQ(tags[1].body, (Bytes{2, 0}));
    // Character, matrix and color transform (0x02 + 0x04 + 0x08). The move flag 0x01 is not set,
    // because the removal before it has emptied the depth.
    EXPECT_EQ(tags[2].body.at(0), 0x0E);
    EXPECT_EQ(tags[4].body, (Bytes{3, 0}));
    // The character id starts after the flag byte and the two depth bytes, so index 3 is its low
    // byte.
    EXPECT_EQ(tags[5].body.at(3), 4);
    EXPECT_EQ(tags[6].body, (Bytes{4, 0}));
}

TEST(SwfFrameWriter, TheBackgroundIsWrittenFirstAndThenOnlyWhenItChanges)
{
    flaFrame first;
    first.SetBackGroundColor(10, 20, 30, 255);
    flaFrame same;
    same.SetBackGroundColor(10, 20, 30, 255);
    flaFrame otherAlpha;
    otherAlpha.SetBackGroundColor(10, 20, 30, 0);
    flaDump writer(550);
    first.DumpFrameInFile(writer, nullptr, true);
    // The header 0x0243 is code 9 shifted left by 6 plus the length 3, stored low byte first. The
    // color follows without its alpha, then an empty ShowFrame, 0x0040.
    EXPECT_EQ(writer.GetBuffer(), (Bytes{0x43, 0x02, 10, 20, 30, 0x40, 0x00}));
    EXPECT_EQ(CodesOf(FrameTags(same, &first, true)), (std::vector<int>{kShowFrameCode}));
    // Alpha is not part of the written tag, yet a change in alpha alone counts as a new
    // background.
    EXPECT_EQ(CodesOf(FrameTags(otherAlpha, &first, true)), (std::vector<int>{kSetBackgroundColor, kShowFrameCode}));
    // With the background switched off in the call, even a changed one is not written.
    EXPECT_EQ(CodesOf(FrameTags(otherAlpha, &first, false)), (std::vector<int>{kShowFrameCode}));
}

TEST(SwfFrameWriter, SpritesAreNamedByTheirDepthAndToldTheirFrame)
{
    FramesSprite sprite(5, 10);
    // The frames share one sprite and differ only in the frame number they ask of it, so any
    // difference in tags comes from that number.
    auto placed = [&](int spriteFrame) {
        auto frame = std::make_unique<flaFrame>();
        frame->PlaceNewCharacterInFrame(flaCharacterInfo(&sprite, 12, flaMatrix(), spriteFrame));
        return frame;
    };
    auto const atFour = placed(4);
    auto const atFive = placed(5);
    auto const atNine = placed(9);

    flaDump writer(550);
    atFour->DumpFrameInFile(writer, nullptr, false);
    std::vector<WrittenTag> const first = TagsOf(writer.GetBuffer());
    // A newly placed sprite is told its frame at once, after the placement that gives it the name
    // the action targets.
    EXPECT_EQ(CodesOf(first), (std::vector<int>{39, kPlaceObject2, kDoAction, kShowFrameCode}));
    // Has name: the depth in decimal after the matrix.
    EXPECT_EQ(first[1].body, (Bytes{0x26, 12, 0, 5, 0, 0x04, 0x00, '1', '2', 0}));
    Bytes const jump{0x8B, 3, 0, '1', '2', 0, 0x81, 2, 0, 9, 0, 0x06, 0x00};
    // From 4 the sprite would play on to 5, so 9 has to be requested. The placement itself is
    // unchanged and writes nothing.
    std::vector<WrittenTag> const jumped = FrameTags(*atNine, atFour.get());
    EXPECT_EQ(CodesOf(jumped), (std::vector<int>{kDoAction, kShowFrameCode}));
    EXPECT_EQ(jumped[0].body, jump);
    EXPECT_EQ(CodesOf(FrameTags(*atFive, atFour.get())), (std::vector<int>{kShowFrameCode}));
    // Held on its frame, the sprite is told again.
    EXPECT_EQ(CodesOf(FrameTags(*atFour, atFour.get())), (std::vector<int>{kDoAction, kShowFrameCode}));
}

TEST(SwfFrameWriter, ClipDepthsAndForcedTransforms)
{
    CountingCharacter shape(3);
    flaCharacterInfo mask(&shape, 2);
    mask.SetClipDepth(9);
    flaFrame frame;
    // The placement is written directly, without being put into the frame, so no definition comes
    // before it. The header 0x068A is code 26 with length 10: one flag byte, depth, id and matrix
    // of 2 bytes each, 1 byte of transform and 2 of clip depth.
    Bytes const bytes = SwfTest::Written([&](flaDump& w) { frame.DumpMatrixCharacterInFrame(w, mask, false, true); });
    // Has clip depth, a transform (forced, without terms: 6 bits), the clip depth after the records.
    EXPECT_EQ(bytes, (Bytes{0x8A, 0x06, 0x4E, 2, 0, 3, 0, 0x04, 0x00, 0x08, 9, 0}));
}

TEST(SwfFramePlacements, DepthsAndLookups)
{
    CountingCharacter first(3);
    CountingCharacter second(4);
    flaFrame frame;
    // An empty frame answers with the fixed range 0 to 1.
    EXPECT_EQ(frame.GetMinDepth(), 0);
    EXPECT_EQ(frame.GetMaxDepth(), 1);
    frame.PlaceNewCharacterInFrame(flaCharacterInfo(&first, 7));
    // Depth 7 is already taken, so this placement is refused and the first one stays. That is why
    // the count below is 2.
    frame.PlaceNewCharacterInFrame(flaCharacterInfo(&second, 7));
    frame.PlaceNewCharacterInFrame(flaCharacterInfo(&second, -2));
    EXPECT_EQ(frame.GetCharacterCount(), 2u);
    EXPECT_EQ(frame.GetCharacterByDepth(7)->GetCharacter(), &first);
    EXPECT_EQ(frame.GetMinDepth(), -2);
    EXPECT_EQ(frame.GetMaxDepth(), 7);
    // The second character is found only at -2, as its placement at 7 was refused.
    EXPECT_EQ(frame.GetCharacterById(4)->GetDepth(), -2);
    EXPECT_EQ(frame.GetCharacterById(5), nullptr);
    // The result tells whether something stands at the depth; at 8 nothing does.
    EXPECT_TRUE(frame.ReplaceMatrixInFrame(flaMatrix(2, 0, 0, 2, 0, 0), 7));
    EXPECT_FALSE(frame.ReplaceMatrixInFrame(flaMatrix(), 8));
    EXPECT_EQ(frame.GetMatrixByDepth(7), flaMatrix(2, 0, 0, 2, 0, 0));
    EXPECT_FALSE(frame.FrameContainsColorXForm());
    EXPECT_TRUE(frame.PlaceColorXFormAtDepth(flaColorXForm(1, 1, 1, 1, 0, 0, 0, 0), -2));
    EXPECT_TRUE(frame.FrameContainsColorXForm());
    frame.TransformAllPlaceObjects(flaMatrix(1, 0, 0, 1, 3, 0));
    // The given matrix is applied after the placement's own, so the translation stays 3. In the
    // other order the scale of 2 would turn it into 6.
    EXPECT_EQ(frame.GetMatrixByDepth(7), flaMatrix(2, 0, 0, 2, 3, 0));

    flaDisplayList list;
    list.Add(flaCharacterInfo(&first, 1));
    // Unlike a frame, the list accepts a second placement at an occupied depth, and lookups return
    // the earlier one.
    list.Add(flaCharacterInfo(&second, 1));
    EXPECT_EQ(list.Get(1)->GetCharacter(), &first);
    EXPECT_EQ(list.Get(2), nullptr);
    // Removing from a depth without placements changes nothing.
    list.Remove(2);
    EXPECT_EQ(list.GetPlacements().size(), 2u);
    // One removal takes away only the earlier placement, and the later one then answers for the
    // depth.
    list.Remove(1);
    EXPECT_EQ(list.Get(1)->GetCharacter(), &second);
}
