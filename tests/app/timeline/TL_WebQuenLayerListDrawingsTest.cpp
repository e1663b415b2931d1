/*
 * Checks that DuplicateDrawing replaces the rest of an exposure, from the current frame on, with a
 * copy of the drawing, and that UpdateDrawingFromTemplate leaves things alone when there is
 * nothing to update. Cells shows which frames changed, DrawingCount whether undo also removes the
 * copied drawing, and the history whether the command filed one step or none. In the expected text
 * '*' marks a frame showing a drawing whose name is not fixed by the test.
 */
#include "app/timeline/support/WebQuenLayerCommandsFixture.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "uikit/support/ModalScript.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

// The timeline's drawing commands on the drawing exposed at the current frame.
class WebQuenLayerDrawingsTest : public WebQuenLayerCommandsTest
{
public:
    // Counts the drawings the level holds, whether a frame shows them or not. Cells alone could
    // not tell a removed copy from one left behind without exposure.
    static std::size_t DrawingCount(const AS_DrawingLevelObj& level)
    {
        return static_cast<std::size_t>(std::distance(level.BeginDrawing(), level.EndDrawing()));
    }
    // The frame is converted to unsigned, so it must not be negative.
    static DopeSheetDrawingId At(const AS_DrawingLevelObj& level, int frame)
    {
        return level.GetCellDrawingId(static_cast<unsigned>(frame));
    }
};

} // namespace

TEST_F(WebQuenLayerDrawingsTest, TheRestOfTheExposureFromTheCurrentFrameShowsACopy)
{
    struct Case
    {
        const char* what;
        int frame;
        const char* after;
    };
    // Drawing 1 is held over frames 3 to 8. From frame 5 the copy takes 5 to 8 and leaves 3 and 4;
    // from frame 3 it takes all six; from frame 8 just the one.
    for (const Case& test : {Case{"inside the exposure", 5, "---11****-"}, Case{"on its first frame", 3, "---******-"},
                             Case{"on its last frame", 8, "---11111*-"}}) {
        // Each round builds its own level, with TearDown at the end of the round. The SetUp after
        // the loop leaves a state for the test framework's own TearDown to take down.
        SetUp();
        auto* ink = Add<AS_VectorGraphicLevelObj>("A");
        Expose(*ink, {-1, -1, -1, 1, 1, 1, 1, 1, 1, -1});
        // Gives drawing 1 content, so that the copy has something to duplicate and the two
        // contents can be told apart by address.
        ink->GetDrawing(At(*ink, 3))->SetDrawingObj(new GR_VectorDrawingObj());
        Connect();
        SelectRows({ink}, test.frame);
        m_list->DuplicateDrawing();

        EXPECT_TRUE(Matches(Cells(*ink, 9), test.after)) << test.what << ": " << Cells(*ink, 9);
        const DopeSheetDrawingId copy = At(*ink, test.frame);
        EXPECT_NE(copy, ink->FindDrawing(UT_String("1"))) << test.what;
        // Frame 8 ends the exposure, so the same id there shows one copy held to the end and not a
        // new drawing for each frame.
        EXPECT_EQ(At(*ink, 8), copy) << test.what;
        // The copy has content of its own, not the original's.
        const GR_DrawingObj* content = ink->GetDrawing(copy)->GetDrawingObj();
        EXPECT_NE(dynamic_cast<const GR_VectorDrawingObj*>(content), nullptr) << test.what;
        // The original must still be in the level, even when the copy has taken all its frames.
        EXPECT_NE(content, ink->GetDrawing(UT_String("1"))->GetDrawingObj()) << test.what;
        EXPECT_EQ(History().GetUndoCount(), 1U) << test.what;
        EXPECT_EQ(LastLabel(), "Duplicate Drawing") << test.what;

        UndoLast();
        EXPECT_EQ(Cells(*ink, 9), "---111111-") << test.what;
        EXPECT_EQ(DrawingCount(*ink), 1U) << test.what;
        TearDown();
    }
    SetUp();
}

TEST_F(WebQuenLayerDrawingsTest, EachSelectedDrawingLevelGetsItsCopyInOneUndoStepAndAPegIsSkipped)
{
    auto* a = Add<AS_VectorGraphicLevelObj>("A");
    auto* peg = Add<AS_PegLevelObj>("P");
    auto* b = Add<AS_VectorGraphicLevelObj>("B");
    Expose(*a, {1, 1, 1, 1});
    Expose(*b, {-1, 2, 2, 2});
    Connect();
    // The peg stands between the two drawing levels, so B is reached only if the command passes
    // over the peg and goes on.
    SelectRows({a, peg, b}, 2);
    m_list->DuplicateDrawing();

    EXPECT_TRUE(Matches(Cells(*a, 3), "11**")) << Cells(*a, 3);
    EXPECT_TRUE(Matches(Cells(*b, 3), "-2**")) << Cells(*b, 3);
    // The copy has no content to copy: it starts empty.
    EXPECT_EQ(a->GetDrawing(At(*a, 2))->GetLoadedDrawingObj(), nullptr);
    EXPECT_EQ(History().GetUndoCount(), 1U);
    // The row selection the command started from is given back.
    EXPECT_EQ(m_list->GetInternalSelection().GetNumberOfLayers(), 3);

    UndoLast();
    EXPECT_EQ(Cells(*a, 3), "1111");
    EXPECT_EQ(Cells(*b, 3), "-222");
    EXPECT_EQ(DrawingCount(*a), 1U);
    EXPECT_EQ(DrawingCount(*b), 1U);
    // Redo has to bring back the copies on both levels, as undo removed them together.
    ASSERT_TRUE(History().Redo());
    EXPECT_TRUE(Matches(Cells(*a, 3), "11**")) << Cells(*a, 3);
    EXPECT_TRUE(Matches(Cells(*b, 3), "-2**")) << Cells(*b, 3);
}

TEST_F(WebQuenLayerDrawingsTest, NothingShownAtTheCurrentFrameFilesNothing)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("A");
    auto* peg = Add<AS_PegLevelObj>("P");
    // Frame 1 is a gap between two frames of drawing 1. The drawing next to the gap must not be
    // taken in its place.
    Expose(*ink, {1, -1, 1});
    Connect();
    SelectRows({ink, peg}, 1);
    m_list->DuplicateDrawing();
    EXPECT_EQ(Cells(*ink, 2), "1-1");
    EXPECT_EQ(History().GetUndoCount(), 0U);
}

TEST_F(WebQuenLayerDrawingsTest, TheValidationDialogDecidesAndCancelChangesNothing)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("A");
    Expose(*ink, {1, 1, 2});
    Connect();
    // Cancel and accept are expected to end alike here: same cells, no undo step, and the row
    // still selected.
    for (bool ok : {false, true}) {
        SelectRows({ink}, 1);
        ModalScript script({[ok](QWidget* modal) { Press(modal, ok); }});
        m_list->UpdateDrawingFromTemplate();
        EXPECT_EQ(script.Pending(), 0U) << ok;
        // No drawing came from a template: even accepted, there is nothing to update.
        EXPECT_EQ(Cells(*ink, 2), "112") << ok;
        EXPECT_EQ(History().GetUndoCount(), 0U) << ok;
        EXPECT_EQ(m_list->GetInternalSelection().GetNumberOfLayers(), 1) << ok;
    }
}
