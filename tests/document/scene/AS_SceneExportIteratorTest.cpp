/*
 * Checks which scenes and frames an export walks through. Shape gives a scene's drawings and
 * cameras different lengths, InitIterator starts a sequence over the project, and Blocks drains it
 * into pairs of scene and frame range to compare. Frames inside a block count from 0, while the
 * range given to InitIterator counts from 1. Draining uses the sequence up, so another pass needs
 * a new InitIterator.
 */
#include "SceneTestSupport.h"

#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SceneExportIterator.h"
#include "document/scene/CDopeSheetObj.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class ExportIteratorTest : public OpenProject
{
protected:
    // Gives the scene's drawing levels cells on frames 0 .. lastDrawable and stretches its cameras to lastFrame.
    static void Shape(CDopeSheetObj& scene, int lastDrawable, int lastFrame)
    {
        // Levels are reached through the composition order; a level that is neither a drawing nor
        // a camera level is left as it is.
        AS_SPCompositionOrder& order = *scene.GetSPCompositionOrder();
        for (int i = 0; i < order.GetSize(); ++i) {
            AS_DopeSheetLevelObj* level = order.GetLevelPtr(static_cast<unsigned>(i));
            if (auto* drawing = dynamic_cast<AS_DrawingLevelObj*>(level))
                drawing->SetCellDrawingId(1002, 0, static_cast<unsigned>(lastDrawable + 1));
            if (auto* camera = dynamic_cast<AS_CameraLevelObj*>(level))
                camera->SetDuration(lastFrame + 1);
        }
        // The levels changed length without the order being told, so its frame range is dropped
        // before an iterator asks for it.
        order.InvalidateFrameRange();
    }

    // The scene and frames of every iterator the sequence yields.
    static std::vector<std::pair<CDopeSheetObj*, std::pair<int, int>>> Blocks(AS_SceneExportIterator& sequence)
    {
        std::vector<std::pair<CDopeSheetObj*, std::pair<int, int>>> blocks;
        AS_CellIterator iterator;
        while (sequence.GetNextIterator(iterator)) {
            // An empty block is recorded as -1, -1, which no real range can equal, and its frames
            // are not read.
            if (iterator.IsEmptySelection())
                blocks.push_back({iterator.GetDopeSheet(), {-1, -1}});
            else
                blocks.push_back({iterator.GetDopeSheet(), {iterator.GetTopFrame(), iterator.GetBottomFrame()}});
        }
        return blocks;
    }

    CDopeSheetObj* First() { return m_project->GetDopeSheetAt(0); }
};

} // namespace

TEST_F(ExportIteratorTest, AWholeProjectYieldsEveryVisibleSceneClippedToWhatItDraws)
{
    CDopeSheetObj* hidden = AddScene("Hidden");
    CDopeSheetObj* third = AddScene("Third");
    hidden->SetVisible(false);
    // The camera runs to frame 60 but the drawings end at 40, so the expected block is 0 to 40.
    Shape(*First(), 40, 60);
    Shape(*hidden, 10, 10);
    Shape(*third, 11, 11);
    AS_SceneExportIterator sequence;
    sequence.InitIterator(m_project.get());
    EXPECT_TRUE(sequence.ExportFullAnimation());
    using Block = std::pair<CDopeSheetObj*, std::pair<int, int>>;
    EXPECT_EQ(Blocks(sequence), (std::vector<Block>{{First(), {0, 40}}, {third, {0, 11}}}));
    AS_CellIterator iterator;
    // A drained sequence keeps answering false instead of starting over.
    EXPECT_FALSE(sequence.GetNextIterator(iterator));
}

TEST_F(ExportIteratorTest, TheTotalCountsEveryBlockAndLeavesTheSequenceAsItWas)
{
    CDopeSheetObj* second = AddScene("Second");
    Shape(*First(), 23, 30);
    Shape(*second, 11, 11);
    AS_SceneExportIterator sequence;
    sequence.InitIterator(m_project.get());
    // Frames 0 to 23 give 24 and 0 to 11 give 12, together 36; the camera's frames 24 to 30 add
    // nothing.
    EXPECT_EQ(sequence.GetTotalNbOfFrames(), 36);
    AS_CellIterator iterator;
    ASSERT_TRUE(sequence.GetNextIterator(iterator));
    // Counting must not advance the sequence, so the first block handed out is still the first
    // scene.
    EXPECT_EQ(iterator.GetDopeSheet(), First());
}

TEST_F(ExportIteratorTest, ARangeThatStartsAfterTheLastDrawableFrameIsEmpty)
{
    Shape(*First(), 20, 60);
    AS_SceneExportIterator sequence;
    // Frame 31 is index 30, past the last drawable index 20. The scene still yields one block, an
    // empty one, rather than none.
    sequence.InitIterator(m_project.get(), true, 31, 50);
    EXPECT_FALSE(sequence.ExportFullAnimation());
    using Block = std::pair<CDopeSheetObj*, std::pair<int, int>>;
    EXPECT_EQ(Blocks(sequence), (std::vector<Block>{{First(), {-1, -1}}}));

    // Frames 11 to 50 are indexes 10 to 49, cut at 20. Calling InitIterator again restarts the
    // drained sequence.
    sequence.InitIterator(m_project.get(), true, 11, 50);
    EXPECT_EQ(Blocks(sequence), (std::vector<Block>{{First(), {10, 20}}}));
}

TEST_F(ExportIteratorTest, TheUsersEmptySelectionExportsTheWholeScene)
{
    Shape(*First(), 15, 15);
    // This selection is global, so the test sets it itself rather than rely on what ran before.
    AS_GlobalCellIteratorObservable.SetEmptySelection();
    AS_SceneExportIterator sequence;
    sequence.InitIterator(m_project.get(), false, 0, 0);
    using Block = std::pair<CDopeSheetObj*, std::pair<int, int>>;
    EXPECT_EQ(Blocks(sequence), (std::vector<Block>{{First(), {0, 15}}}));
}

// Export shows what the scene shows: a level hidden in the exposure sheet but shown in the scene takes part.
TEST_F(ExportIteratorTest, ALevelHiddenInTheExposureSheetIsExportedInScenePlanning)
{
    Shape(*First(), 25, 25);
    AS_SPCompositionOrder& order = *First()->GetSPCompositionOrder();
    for (int i = 0; i < order.GetSize(); ++i)
        order.SetLevelVisible(i, false);
    AS_SceneExportIterator sequence;
    // A range of -1 to 0 sets no limit here: the whole scene, 0 to 25, is expected.
    sequence.InitIterator(m_project.get(), true, -1, 0);
    using Block = std::pair<CDopeSheetObj*, std::pair<int, int>>;
    EXPECT_EQ(Blocks(sequence), (std::vector<Block>{{First(), {0, 25}}}));
    for (int i = 0; i < order.GetSize(); ++i)
        EXPECT_FALSE(order.IsLevelVisible(i));
}
