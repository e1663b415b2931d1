// Drop mode, drag mode and drag message: defaults, the tests on them, the write-mode inversions and the 46-byte
// stored form.
#include "PayloadTestSupport.h"

#include "document/dragdrop/DD_DragMessage.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DropMode.h"
#include "foundation/streams/DB_Exception.h"

#include <gtest/gtest.h>

using namespace PayloadTest;

namespace {

TEST(DD_DropMode, DefaultIsNoDropButTheClipboardDefaultIs)
{
    const DD_DropMode mode;
    EXPECT_FALSE(mode.IsDrop());
    EXPECT_EQ(mode.m_writeMode, 1);
    EXPECT_EQ(mode.m_removeMode, 1);
    EXPECT_EQ(mode.m_drawingMode, 2);
    EXPECT_EQ(mode.m_templateSource, 0);
    // The clipboard preset is a drop because it is a copy; a plain mode has to be given one of the
    // drop flags first.
    const DD_DropMode clipboard = DD_DropMode::GetClipBoardDefault();
    EXPECT_TRUE(clipboard.IsDrop());
    EXPECT_TRUE(clipboard.m_copy);
    EXPECT_EQ(clipboard.m_writeMode, 2);
    const DD_DropMode planning = DD_DropMode::GetSPDefault();
    // This preset fills in options without making the mode a drop, so IsDrop cannot be used to
    // tell it from an empty mode.
    EXPECT_FALSE(planning.IsDrop());
    EXPECT_EQ(planning.m_writeMode, 2);
    EXPECT_TRUE(planning.m_autoExtendExposure);
    EXPECT_TRUE(planning.m_keyframeMode);
    // The third constructor flag is enough by itself to make a drop.
    EXPECT_TRUE(DD_DropMode(false, false, true).IsDrop());
    EXPECT_EQ(DD_DropMode(DD_DropMode::eNoCell).m_writeMode, 3);
}

TEST(DD_DropMode, PegFunctionTests)
{
    DD_DropMode mode;
    EXPECT_TRUE(mode.IsAllPegFunctions());
    EXPECT_TRUE(mode.IsAnyPegFunction());
    // Velocity and pivot path are cleared first because the "all" test does not require them;
    // losing motion is what makes it fail.
    mode.m_velocity = false;
    mode.m_pivotPath = false;
    EXPECT_TRUE(mode.IsAllPegFunctions());
    mode.m_motion = false;
    EXPECT_FALSE(mode.IsAllPegFunctions());
    EXPECT_TRUE(mode.IsAnyPegFunction());
    mode.m_scaling = mode.m_rotation = mode.m_skew = false;
    EXPECT_FALSE(mode.IsAnyPegFunction());
    // Pivot path counts for the "any" test though not for the "all" test, so the two tests do not
    // look at the same set of flags.
    mode.m_pivotPath = true;
    EXPECT_TRUE(mode.IsAnyPegFunction());
}

TEST(DD_DropMode, InitKeepsTheTemplateIdsAndSetTemplateSourceAlwaysGivesOne)
{
    DD_DropMode mode;
    // A source of 2 is set beforehand to show that SetTemplateSource overwrites it with 1 rather
    // than keeping what was there.
    mode.m_templateSource = 2;
    mode.SetTemplateSource(UT_Id(5), UT_Id(6));
    EXPECT_EQ(mode.m_templateSource, 1);
    mode.m_copy = true;
    mode.m_writeMode = 3;
    // Init resets the flags and modes but leaves both ids. Afterwards the ids 5 and 6 are still
    // present while the source is 0, so the ids alone do not say that a template is in use.
    mode.Init();
    EXPECT_FALSE(mode.m_copy);
    EXPECT_EQ(mode.m_writeMode, 1);
    EXPECT_EQ(mode.m_templateSource, 0);
    EXPECT_EQ(mode.m_templateId, UT_Id(5));
    EXPECT_EQ(mode.m_templateVersionId, UT_Id(6));
}

struct ModePair
{
    int m_write;
    int m_remove;
};

// One row of the table: the modes set on the source, then the modes expected from ReflectWrite and
// from Reverse.
struct InversionCase
{
    ModePair m_from;
    ModePair m_reflected;
    ModePair m_reversed;
};

class DD_DropModeInversion : public ::testing::TestWithParam<InversionCase>
{
};

// ReflectWrite swaps write modes 1 and 3 and leaves 2; it is not its own inverse, as {1, 1} gives
// {3, 0}, which in turn gives {1, 2}. For pairs outside the known modes the two calls differ: {7,
// 9} passes through ReflectWrite unchanged, but Reverse falls back to {1, 0}.
TEST_P(DD_DropModeInversion, ReflectAndReverseMapWriteAndRemoveModes)
{
    DD_DropMode mode(true, false, false);
    mode.m_writeMode = GetParam().m_from.m_write;
    mode.m_removeMode = GetParam().m_from.m_remove;
    mode.m_velocity = false;

    DD_DropMode reflected;
    mode.ReflectWrite(reflected);
    EXPECT_EQ(reflected.m_writeMode, GetParam().m_reflected.m_write);
    EXPECT_EQ(reflected.m_removeMode, GetParam().m_reflected.m_remove);
    DD_DropMode reversed;
    mode.Reverse(reversed);
    EXPECT_EQ(reversed.m_writeMode, GetParam().m_reversed.m_write);
    EXPECT_EQ(reversed.m_removeMode, GetParam().m_reversed.m_remove);
    // Everything else is copied.
    EXPECT_TRUE(reflected.m_copy && reversed.m_copy);
    EXPECT_FALSE(reflected.m_velocity || reversed.m_velocity);
}

INSTANTIATE_TEST_SUITE_P(Table, DD_DropModeInversion,
                         ::testing::Values(InversionCase{{1, 0}, {3, 0}, {1, 0}}, InversionCase{{1, 1}, {3, 0}, {2, 0}},
                                           InversionCase{{2, 1}, {2, 1}, {2, 1}}, InversionCase{{3, 2}, {1, 2}, {3, 2}},
                                           InversionCase{{3, 0}, {1, 2}, {1, 2}}, InversionCase{{7, 9}, {7, 9}, {1, 0}},
                                           InversionCase{{0, -1}, {0, -1}, {1, 0}}));

TEST(DD_DropMode, StoredFormIs46BytesAndReadsBackEqual)
{
    DD_DropMode mode(false, true, false);
    mode.m_writeMode = 3;
    mode.m_removeMode = 0;
    mode.m_drawingMode = 1;
    // Both ids need more than 32 bits to survive, one being negative and the other having high
    // bits set, so a narrowed write or read would break the comparison at the end.
    mode.SetTemplateSource(UT_Id::FromValue(-2), UT_Id::FromValue(0x7fff000011112222));
    mode.m_rotation = false;
    mode.m_createKeyframe = true;
    mode.m_updateColors = true;

    DB_MemFile stream;
    CPersistentStore store(stream, true);
    store << mode;
    // The length is fixed by the stored format, so a field added to the mode without a version
    // check would show up here.
    ASSERT_EQ(stream.GetLength(), 46u);
    DD_DropMode copy;
    store >> copy;
    EXPECT_EQ(copy, mode);
}

TEST(DD_DropMode, AnyNonZeroByteReadsAsASetFlag)
{
    Bytes bytes(46, 0);
    // The first and last bytes are used, with values other than 1, so the reader has to test for
    // non-zero and has to reach the end of the form.
    bytes[0] = 0x80;  // copy
    bytes[45] = 0x02; // update colours
    DB_MemFile stream;
    stream.Write(bytes.data(), bytes.size());
    CPersistentStore store(stream, true);
    DD_DropMode mode;
    store >> mode;
    EXPECT_TRUE(mode.m_copy);
    EXPECT_TRUE(mode.m_updateColors);
    EXPECT_FALSE(mode.m_velocity);
}

TEST(DD_DropMode, TruncatedFormThrows)
{
    // One byte short of the 46, so every field but the last flag can still be read before the
    // stream runs out.
    Bytes bytes(45, 1);
    DB_MemFile stream;
    stream.Write(bytes.data(), bytes.size());
    CPersistentStore store(stream, true);
    DD_DropMode mode;
    EXPECT_THROW(store >> mode, DB_Exception);
}

TEST(DD_DragMode, ConstructorsSetTheirFlagsOnly)
{
    const DD_DragMode none;
    EXPECT_FALSE(none.IsNamesOnly() || none.IsAllDrawings() || none.IsKeepPegOffset());
    const DD_DragMode names(true);
    EXPECT_TRUE(names.IsNamesOnly());
    EXPECT_FALSE(names.IsKeepPegOffset());
    // The second argument is the peg offset flag. All drawings has no part in these constructor
    // calls and is switched on through its setter.
    DD_DragMode pegs(true, true);
    EXPECT_TRUE(pegs.IsKeepPegOffset());
    EXPECT_FALSE(pegs.IsAllDrawings());
    pegs.SetAllDrawings(true);
    EXPECT_TRUE(pegs.IsAllDrawings());
}

TEST(DD_DragMessage, ShiftComesBeforeTheLinkKey)
{
    // The arguments are copy, shift, link, x and y. Shift is off and link is on, so swapping the
    // two would fail both checks.
    const DD_DragMessage message(true, false, true, 10, 20);
    EXPECT_TRUE(message.IsCopyKey());
    EXPECT_TRUE(message.IsLinkKey());
    EXPECT_FALSE(message.IsShift());
    EXPECT_EQ(message.GetX(), 10);
    EXPECT_EQ(message.GetY(), 20);
    EXPECT_EQ(message.GetState(), 1);
    const DD_DragMessage unset;
    EXPECT_EQ(unset.GetX(), -1);
    EXPECT_EQ(unset.GetY(), -1);
    EXPECT_EQ(unset.GetState(), 1);
}

} // namespace
