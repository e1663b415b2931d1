/*
 * Checks the marks in the timeline's cells in two ways. Symbols are drawn into a small image with
 * a known background, where tests read single pixels or count those of one colour. Cursors are
 * stepped frame by frame and their results compared: 2 at a key, 1 on a moving segment between
 * keys, 0 where nothing is shown, held segments included. For keys of nested pegs, a fixture
 * builds a scene and loads its hierarchy through a memory stream.
 */
#include "app/timeline/TL_FrameSymbol.h"
#include "app/timeline/TL_FrameTypeCursor.h"
#include "app/timeline/toolkit/TL_GraphicToolbox.h"
#include "document/motion/CCatmullCurve.h"
#include "document/motion/CCatmullPoint.h"
#include "document/motion/CInterpolation.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kFrameSymbolCellHeight = 19;
constexpr QRgb kFrameSymbolWhite = 0xFFFFFF;

// One cell of a track, 2 pixels in from the image's corner, with the symbol drawn in it on grey.
class FrameSymbolCell
{
public:
    // Drawing happens once, here, so position and selection must be set before Draw. The painter
    // ends with the constructor, which leaves the image complete before any pixel is read.
    FrameSymbolCell(TL_FrameSymbol& symbol, int width, bool selected)
        : m_image(width + 4, kFrameSymbolCellHeight + 4, QImage::Format_RGB32)
    {
        m_image.fill(QColor(128, 128, 255));
        symbol.SetPosition(2, 0);
        symbol.SetSelectMode(selected);
        QWidget widget;
        QPainter painter(&m_image);
        TL_GraphicToolbox toolbox(&painter, &widget);
        symbol.Draw(&toolbox, 0, 2, 0, 0, width, kFrameSymbolCellHeight);
    }
    // In the cell's own coordinates.
    QRgb Pixel(int x, int y) const { return m_image.pixel(x + 2, y + 2) & 0xFFFFFF; }
    // Covers the whole image, margin included, so a mark that spills out of its cell changes the
    // count. Masking drops the alpha byte, which lets colours be written as plain 0xRRGGBB.
    int CountOf(QRgb colour) const
    {
        int count = 0;
        for (int y = 0; y < m_image.height(); ++y) {
            for (int x = 0; x < m_image.width(); ++x)
                count += (m_image.pixel(x, y) & 0xFFFFFF) == colour ? 1 : 0;
        }
        return count;
    }

private:
    QImage m_image;
};

// Takes its own copy of the cursor and steps it once per frame. The first result belongs to the
// start frame itself.
std::vector<int> FrameSymbolWalk2D(TL_FrameTypeCursor2D cursor, int frames)
{
    std::vector<int> types;
    for (int i = 0; i < frames; ++i)
        types.push_back(cursor.NextSymbol());
    return types;
}

// Spells out runs of type and count: {{2, 1}, {1, 9}} becomes one 2 followed by nine 1s.
std::vector<int> FrameSymbolExpected(std::initializer_list<std::pair<int, int>> runs)
{
    std::vector<int> types;
    for (const auto& [type, count] : runs)
        types.insert(types.end(), static_cast<size_t>(count), type);
    return types;
}

} // namespace

TEST(TimelineFrameSymbol, ADrawingStartHasOnePostUpToSevenPixelsAndTwoFromEight)
{
    // 7 and 8 lie on either side of the width at which the second post appears.
    for (const auto& [width, posts] : std::vector<std::pair<int, int>>{{7, 1}, {8, 2}, {20, 2}}) {
        TL_DrawingSymbol start(nullptr, TL_DrawingSymbol::kStart);
        FrameSymbolCell cell(start, width, false);
        // Row 6 is above the bar, which is checked at row 19 / 2 = 9, so the black pixels met here
        // belong to posts only, one column each.
        int columns = 0;
        for (int x = 0; x < width; ++x)
            columns += cell.Pixel(x, 6) == 0 ? 1 : 0;
        EXPECT_EQ(columns, posts) << width;
        // The bar runs to the cell's right edge.
        EXPECT_EQ(cell.Pixel(width - 1, kFrameSymbolCellHeight / 2), 0u) << width;
    }
}

TEST(TimelineFrameSymbol, RepeatAndKeyFrameMarks)
{
    TL_DrawingSymbol repeat(nullptr, TL_DrawingSymbol::kRepeat);
    FrameSymbolCell repeated(repeat, 10, true);
    EXPECT_EQ(repeated.Pixel(1, 9), kFrameSymbolWhite);
    EXPECT_EQ(repeated.Pixel(8, 9), kFrameSymbolWhite);
    // Counted over the whole image, so there is no white beyond the marks sampled near the two
    // edges.
    EXPECT_EQ(repeated.CountOf(kFrameSymbolWhite), 8);

    TL_KeyFrameSymbol key(nullptr);
    FrameSymbolCell keyed(key, 10, false);
    // The count fixes the area of the block at 36 pixels, and the pixel below ties it to its place
    // in the cell.
    EXPECT_EQ(keyed.CountOf(0), 6 * 6);
    EXPECT_EQ(keyed.Pixel(2, 6), 0u);

    TL_DrawingSymbol none(nullptr, TL_DrawingSymbol::kNone);
    FrameSymbolCell empty(none, 10, false);
    EXPECT_EQ(empty.CountOf(0), 0);
}

// One combination of frame types and the rows where marks must cross the cell's middle column. The
// child type has no row of its own: the last case looks for its mark in the motion row, 8.
struct PegSymbolCase
{
    TL_PegSymbol::FrameType motion, rotation, scale, child;
    bool selected;
    // A pixel of each mark (-1: none expected) and the colour there.
    int motionY, rotationY, scaleY;
    QRgb colour;
};

class TimelinePegSymbol : public ::testing::TestWithParam<PegSymbolCase>
{
};

TEST_P(TimelinePegSymbol, DrawsEachFunctionsMark)
{
    const PegSymbolCase& c = GetParam();
    TL_PegSymbol symbol(nullptr, c.motion, c.rotation, c.scale, c.child);
    constexpr int kWidth = 12;
    FrameSymbolCell cell(symbol, kWidth, c.selected);
    const QRgb background = QColor(128, 128, 255).rgb() & 0xFFFFFF;
    int marked = 0;
    for (int y : {c.motionY, c.rotationY, c.scaleY}) {
        if (y < 0)
            continue;
        ++marked;
        EXPECT_EQ(cell.Pixel(kWidth / 2, y), c.colour) << y;
    }
    // With no mark expected, all 16 * 23 = 368 pixels must still have the background colour.
    if (marked == 0) {
        EXPECT_EQ(cell.CountOf(background), (kWidth + 4) * (kFrameSymbolCellHeight + 4));
    }
}

// Kind and selection together decide the colour: black for keys and grey for movement, but white
// for both on a selected cell. Keys and movement also sit on slightly different rows, such as 8
// and 9 for motion.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TimelinePegSymbol,
    ::testing::Values(PegSymbolCase{TL_PegSymbol::kNothing, TL_PegSymbol::kNothing, TL_PegSymbol::kNothing,
                                    TL_PegSymbol::kNothing, false, -1, -1, -1, 0},
                      PegSymbolCase{TL_PegSymbol::kKey, TL_PegSymbol::kKey, TL_PegSymbol::kKey, TL_PegSymbol::kNothing,
                                    false, 8, 4, 13, 0x000000},
                      PegSymbolCase{TL_PegSymbol::kMoving, TL_PegSymbol::kMoving, TL_PegSymbol::kMoving,
                                    TL_PegSymbol::kNothing, false, 9, 5, 12, 0x646464},
                      PegSymbolCase{TL_PegSymbol::kKey, TL_PegSymbol::kMoving, TL_PegSymbol::kNothing,
                                    TL_PegSymbol::kNothing, true, 8, 5, -1, kFrameSymbolWhite},
                      // A key of a peg below keeps its colour on a selected cell.
                      PegSymbolCase{TL_PegSymbol::kNothing, TL_PegSymbol::kNothing, TL_PegSymbol::kNothing,
                                    TL_PegSymbol::kKey, true, 8, -1, -1, 0xC00000}));

TEST(TimelinePegSymbolMarks, AChildKeyAloneIsTheKeySizedBlockAndNothingElse)
{
    TL_PegSymbol symbol(nullptr, TL_PegSymbol::kNothing, TL_PegSymbol::kNothing, TL_PegSymbol::kNothing,
                        TL_PegSymbol::kKey);
    FrameSymbolCell cell(symbol, 12, false);
    // 0x0000C0 in the toolbox's blue-green-red order is red 192.
    EXPECT_EQ(cell.CountOf(0xC00000), (12 - 4) * (kFrameSymbolCellHeight - 15));
    // The block's 8 * 4 = 32 pixels and the background must add up to the whole image, which rules
    // out any third colour.
    EXPECT_EQ(cell.CountOf(0xC00000) + cell.CountOf(QColor(128, 128, 255).rgb() & 0xFFFFFF),
              16 * (kFrameSymbolCellHeight + 4));
}

TEST(TimelineFrameTypeCursor, KeysAtZeroAndTenWithAMovingOrAConstantSegment)
{
    CInterpolation function(0, 0.0, 10, 1.0);
    EXPECT_EQ(FrameSymbolWalk2D(TL_FrameTypeCursor2D(&function, 0), 13),
              FrameSymbolExpected({{2, 1}, {1, 9}, {2, 1}, {0, 2}}));
    // The flag on a point governs the segment that follows it: the nine frames between the keys
    // turn from 1 to 0, while both keys stay 2.
    function.GetPointList().front()->SetConstantKeyFrame(true);
    EXPECT_EQ(FrameSymbolWalk2D(TL_FrameTypeCursor2D(&function, 0), 13),
              FrameSymbolExpected({{2, 1}, {0, 9}, {2, 1}, {0, 2}}));
    // Started part-way, the walk picks up the segment it is in.
    EXPECT_EQ(FrameSymbolWalk2D(TL_FrameTypeCursor2D(&function, 8), 3), (std::vector<int>{0, 0, 2}));
}

TEST(TimelineFrameTypeCursor, AfterTheLastKeyNothingIsShown)
{
    CInterpolation function(0, 0.0, 10, 1.0);
    // A walk that starts on the last key does not report it, although one that arrives there from
    // an earlier frame gives 2.
    EXPECT_EQ(FrameSymbolWalk2D(TL_FrameTypeCursor2D(&function, 10), 4), (std::vector<int>{0, 0, 0, 0}));
    // A null function is accepted and gives 0 for each frame.
    EXPECT_EQ(FrameSymbolWalk2D(TL_FrameTypeCursor2D(nullptr, 0), 2), (std::vector<int>{0, 0}));
    // Before the first key.
    EXPECT_EQ(FrameSymbolWalk2D(TL_FrameTypeCursor2D(&function, -2), 3), (std::vector<int>{0, 0, 2}));
}

TEST(TimelineFrameTypeCursor, OnlyPointsLockedInTimeAreKeysOfAPath)
{
    CCatmullCurve path;
    for (const auto& [frame, locked] : std::vector<std::pair<double, bool>>{{0.0, false}, {4.0, false}, {8.0, true}}) {
        // The second argument is the lock in time. The point at frame 4 lacks it and so disappears
        // into the moving run from 1 to 7.
        auto point = std::make_unique<CCatmullPoint>(false, locked);
        point->SetFrame(frame);
        path.InsertPoint(std::move(point));
    }
    // Done once, after all the points have their frames and are in the path.
    path.Resequence();
    TL_FrameTypeCursor3D cursor(&path, 0);
    std::vector<int> types;
    for (int i = 0; i < 10; ++i)
        types.push_back(cursor.NextSymbol());
    EXPECT_EQ(types, FrameSymbolExpected({{2, 1}, {1, 7}, {2, 1}, {0, 1}}))
        << "the first point counts although it is not locked";
}

namespace {

// A scene with peg A holding peg B, which holds drawing level C; peg D stands alone.
class FrameSymbolPegTree : public ::testing::Test
{
protected:
    static constexpr DopeSheetLevelId A = 3101;
    static constexpr DopeSheetLevelId B = 3102;
    static constexpr DopeSheetLevelId C = 3103;
    static constexpr DopeSheetLevelId D = 3104;

    void SetUp() override
    {
        m_scene.Initialize(AS_DopeSheetId(1), UT_String("Pegs"), nullptr);
        m_scene.AddLevel(AS_PegLevelObj::BuildPeg(UT_String("A"), A, 10));
        m_scene.AddLevel(AS_PegLevelObj::BuildPeg(UT_String("B"), B, 10));
        m_scene.AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String("C"), C));
        m_scene.AddLevel(AS_PegLevelObj::BuildPeg(UT_String("D"), D, 10));
        // The numbers are depths, and a level belongs to the nearest earlier one with a smaller
        // depth. 1, 2, 3 thus nests A, B and C, and the next 1 puts D back at the top.
        const std::vector<std::pair<DopeSheetLevelId, int>> tree = {{A, 1}, {B, 2}, {C, 3}, {D, 1}};
        // Update takes its hierarchy from a store, so the tree is written to memory first: the
        // count, then six values for each level, in the order in which they are read back.
        DB_MemFile stream;
        CPersistentStore writer(stream, true);
        writer << static_cast<std::int32_t>(tree.size());
        for (const auto& [id, depth] : tree)
            writer << id << true << static_cast<std::int32_t>(depth) << false << true << true;
        CPersistentStore reader(stream, true);
        Order().Update(reader);
    }

    AS_SPCompositionOrder& Order() { return *m_scene.GetSPCompositionOrder(); }
    // Gives null for a level that is not a peg, such as C, as well as for an unknown id.
    AS_PegLevelObj* Peg(DopeSheetLevelId id) { return dynamic_cast<AS_PegLevelObj*>(m_scene.GetLevelPtr(id)); }
    // Results are indexed by the given peg's frames, starting at 0.
    std::vector<int> Walk(AS_PegLevelObj* peg, int frames)
    {
        TL_FrameTypeChildPegCursor cursor(&Order(), peg);
        std::vector<int> types;
        for (int i = 0; i < frames; ++i)
            types.push_back(cursor.NextSymbol());
        return types;
    }

    CDopeSheetObj m_scene;
};

} // namespace

TEST_F(FrameSymbolPegTree, ChildPegKeysShowOnTheParentsTimeAxis)
{
    ASSERT_NE(Peg(A), nullptr);
    ASSERT_NE(Peg(B), nullptr);
    Peg(B)->SetStartFrame(2);
    // Only the key at 3 is added here; those at 0 and 9 come from building the peg with a length
    // of 10.
    Peg(B)->GetPegCommon()->GetAttributes().rotationAngle.Get()->AddPoint(false, false, 3.0, 45.0, false);

    // B's keys at its frames 0, 3 and 9 stand at A's frames 2, 5 and 11.
    std::vector<int> expected(13, 0);
    // The frames between child keys stay 0, unlike the moving 1 of the other cursors, and frame 12
    // checks that nothing follows the last key.
    expected[2] = expected[5] = expected[11] = 2;
    EXPECT_EQ(Walk(Peg(A), 13), expected);
}

TEST_F(FrameSymbolPegTree, APegWithoutPegsBelowShowsNoChildKeys)
{
    // B's own keys are not reported, and the level below it is a drawing, which does not count as
    // a peg.
    EXPECT_EQ(Walk(Peg(B), 12), std::vector<int>(12, 0));
    EXPECT_EQ(Walk(Peg(D), 12), std::vector<int>(12, 0));
}
