/*
 * Runs the layer list's exposure and cell commands on levels with known exposures and checks the
 * resulting cells, the undo label and the number of undo steps. A test adds its levels, exposes
 * drawings on them, connects the list and makes a selection with a current frame before it calls a
 * command. Cells gives a level's frames as text, one character for each, with '-' for an empty
 * cell. Where a command opens a dialog, a ModalScript callback answers it in the user's place.
 * UndoLast then shows that a single step takes the whole command back.
 */
#include "app/timeline/support/WebQuenLayerCommandsFixture.h"
#include "document/commands/DC_ClipBoardInfo.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "uikit/support/ModalScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The timeline's exposure and cell commands, each one step of the undo list (copying none).
class WebQuenLayerCellsTest : public WebQuenLayerCommandsTest
{
public:
    // The clipboard belongs to the application and not to the fixture, so cells copied by one test
    // would still be there for the next. The base class still has its own cleaning up to do
    // afterwards.
    void TearDown() override
    {
        QApplication::clipboard()->clear();
        WebQuenLayerCommandsTest::TearDown();
    }
};

} // namespace

TEST_F(WebQuenLayerCellsTest, BlankFrameExposureAndCellCommandsAreOfferedWhereTheyApply)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("A");
    auto* other = Add<AS_VectorGraphicLevelObj>("B");
    auto* peg = Add<AS_PegLevelObj>("P");
    // Frame 0 is empty, frames 1 and 2 show drawing 1, frame 3 is a gap and frame 4 shows drawing
    // 2. The cases below pick their cells from this layout.
    Expose(*ink, {-1, 1, 1, -1, 2});
    Expose(*other, {1});
    Connect();
    struct Case
    {
        const char* what;
        std::vector<std::pair<const AS_DopeSheetLevelObj*, TL_CellsSelection>> selected;
        bool insertBlank, removeBlank, editExposure, insertCells, cycle, deleteCells;
    };
    // Each cell range is a start and a count, and {} stands for a whole row. Blank frames and
    // exposure depend on what the cell shows, cell insertion and cycles need a single drawing
    // layer, and deletion needs cells rather than a row.
    const std::vector<Case> cases{
        {"a filled cell", {{ink, {1, 1}}}, true, false, true, true, true, true},
        {"an empty cell inside the exposure", {{ink, {3, 1}}}, true, true, false, true, true, true},
        {"an empty cell before the first drawing", {{ink, {0, 1}}}, false, true, false, true, true, true},
        {"a cell after the last drawing", {{ink, {7, 1}}}, false, true, false, true, true, true},
        {"two cells", {{ink, {1, 2}}}, false, false, true, true, true, true},
        {"two layers", {{ink, {1, 1}}, {other, {0, 1}}}, false, false, false, false, false, true},
        {"a peg", {{peg, {1, 1}}}, false, false, false, false, false, true},
        {"a whole row, at a filled cell", {{ink, {}}}, true, false, true, true, true, false},
    };
    for (const Case& test : cases) {
        // A whole row has no start cell, so frame 1 becomes the current one. That frame is filled,
        // which is why the row gets the same answers as a filled cell except for deletion.
        Select(test.selected, test.selected.front().second.IsCell() ? test.selected.front().second.GetStartCell() : 1);
        EXPECT_EQ(m_list->IsInsertBlankFramePossible(), test.insertBlank) << test.what;
        EXPECT_EQ(m_list->IsRemoveBlankFramePossible(), test.removeBlank) << test.what;
        EXPECT_EQ(m_list->IsEditExposurePossible(), test.editExposure) << test.what;
        EXPECT_EQ(m_list->IsInsertCellsPossible(), test.insertCells) << test.what;
        EXPECT_EQ(m_list->IsCreateCyclePossible(), test.cycle) << test.what;
        EXPECT_EQ(m_list->IsDeleteCellsPossible(), test.deleteCells) << test.what;
        EXPECT_TRUE(m_list->IsCopyCellsPossible()) << test.what;
    }
    // Without dope-sheet data on the clipboard there is nothing to paste.
    QApplication::clipboard()->clear();
    // The same filled cell as in the first case, so the selection is not what rules out pasting.
    Select({{ink, {1, 1}}}, 1);
    EXPECT_FALSE(m_list->IsPasteCellsPossible());
}

TEST_F(WebQuenLayerCellsTest, BlankFramesGoInAndOutAtTheSelectedCell)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("A");
    Expose(*ink, {1, 2, -1, 3});
    Connect();
    Select({{ink, {1, 1}}}, 1);
    m_list->InsertBlankFrame();
    // The last frame passed to Cells is included, so 5 gives six characters. The blank takes frame
    // 1, and drawing 2 and all after it move one frame later.
    EXPECT_EQ(Cells(*ink, 5), "1-2-3-");
    EXPECT_EQ(LastLabel(), Text("IDS_ADD_EMPTY_CELL", "DS_Strings"));
    // Frame 3 is the gap that was there from the start, moved from frame 2 by the insertion.
    // Removing it pulls drawing 3 back to frame 3 and leaves the new blank at frame 1.
    Select({{ink, {3, 1}}}, 3);
    ASSERT_TRUE(m_list->IsRemoveBlankFramePossible());
    m_list->RemoveBlankFrame();
    EXPECT_EQ(Cells(*ink, 5), "1-23--");
    EXPECT_EQ(History().GetUndoCount(), 2U);
    UndoLast();
    UndoLast();
    EXPECT_EQ(Cells(*ink, 5), "12-3--");
}

TEST_F(WebQuenLayerCellsTest, ExposureTwoOverARangeHoldsEachDrawingTwoFramesInOneStep)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("A");
    Expose(*ink, {1, 2, 3, 4});
    Connect();
    Select({{ink, {1, 2}}}, 1);
    ASSERT_TRUE(m_list->IsEditExposurePossible());
    // The range covers drawings 2 and 3, which now take frames 1 to 4. Drawing 4 is not in the
    // range; it keeps its single frame and moves from frame 3 to frame 5.
    m_list->SetExposureTo(2);
    EXPECT_EQ(Cells(*ink, 6), "122334-");
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(LastLabel(), Text("IDS_CHANGE_EXPOSURE", "DS_Strings"));
    UndoLast();
    EXPECT_EQ(Cells(*ink, 6), "1234---");
}

TEST_F(WebQuenLayerCellsTest, TheCustomExposureIsAskedFromTheExposureAtTheTopFrame)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("A");
    Expose(*ink, {1, 1, 1, 2});
    Connect();
    // Cancel comes first, so that the second round starts from an unchanged level and must be
    // shown the same value again.
    for (const bool ok : {false, true}) {
        Select({{ink, {1, 1}}}, 1);
        int shown = 0;
        ModalScript script({[&](QWidget* modal) {
            auto* frames = Field<QSpinBox>(modal, "m_framesEdit");
            shown = frames->value();
            frames->setValue(5);
            Press(modal, ok);
        }});
        // A value of -1 makes the command ask for the exposure. The dialog starts from the full
        // hold of the drawing at frame 1, three frames, and not from what is left of it after that
        // frame.
        m_list->SetExposureTo(-1);
        // Pending counts the callbacks not used yet, so 0 proves that the dialog did open.
        EXPECT_EQ(script.Pending(), 0U);
        EXPECT_EQ(shown, 3) << "the exposure of drawing 1";
        EXPECT_EQ(History().GetUndoCount(), ok ? 1U : 0U);
    }
    // Drawing 2 is pushed from frame 3 to frame 5 rather than overwritten.
    EXPECT_EQ(Cells(*ink, 7), "111112--") << "drawing 1 held five frames";
}

TEST_F(WebQuenLayerCellsTest, AddingExposureOnThreeLayersIsOneAddFrameStep)
{
    auto* a = Add<AS_VectorGraphicLevelObj>("A");
    auto* b = Add<AS_VectorGraphicLevelObj>("B");
    auto* c = Add<AS_VectorGraphicLevelObj>("C");
    for (auto* level : {a, b, c})
        Expose(*level, {1, 2});
    Connect();
    SelectRows({a, b, c}, 1);
    // The current frame is 1, so drawing 2 is held for one more frame on each of the three levels.
    m_list->AddExposure();
    for (auto* level : {a, b, c})
        EXPECT_EQ(Cells(*level, 3), "122-") << level->GetLevelName().utf8();
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(LastLabel(), "Add Frame");
    EXPECT_EQ(m_list->GetInternalSelection().GetNumberOfLayers(), 3) << "the rows stay selected";
    UndoLast();
    for (auto* level : {a, b, c})
        EXPECT_EQ(Cells(*level, 3), "12--");

    // Nothing selected: the current element alone.
    SelectRows({}, 0);
    // With no rows selected the command falls back on the iterator's position, here frame 0 of B.
    // Drawing 1 loses its only frame there and drawing 2 moves up, while A stays as it was.
    AS_GlobalCellIteratorObservable.SetCurrentPos(0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, Entry(*b)));
    m_list->RemoveExposure();
    EXPECT_EQ(Cells(*b, 2), "2--");
    EXPECT_EQ(Cells(*a, 2), "12-");
    EXPECT_EQ(LastLabel(), "Remove Frame");
}

TEST_F(WebQuenLayerCellsTest, ExposureThatChangesNothingLeavesNoStep)
{
    auto* camera = Add<AS_CameraLevelObj>("C");
    Connect();
    // A camera has no cells to add or take.
    SelectRows({camera}, 1);
    m_list->AddExposure();
    m_list->RemoveExposure();
    // The commands may be called on a camera, but one that changes nothing must not leave an empty
    // step for the user to undo.
    EXPECT_EQ(History().GetUndoCount(), 0U);
}

TEST_F(WebQuenLayerCellsTest, InsertingCellsOverFourFramesDependsOnTheKindOfDrawing)
{
    auto* scan = Add<AS_BitmapLevelObj>("S");
    auto* ink = Add<AS_VectorGraphicLevelObj>("A");
    Expose(*scan, {1, 2, 3, 4, 5, 6});
    Expose(*ink, {1, 2, 3, 4, 5, 6});
    Connect();
    struct Case
    {
        AS_DrawingLevelObj* level;
        const char* after;
        const char* label;
    };
    // The four new cells start at frame 1 and push drawings 2 to 6 on. A bitmap level gets empty
    // cells, a vector level new drawings; '*' marks a cell whose drawing name is not fixed by the
    // test.
    const std::vector<Case> cases{{scan, "1----23456", "IDS_ADD_EMPTY_CELL"},
                                  {ink, "1****23456", "IDS_CREATE_NAMED_CELL"}};
    for (const Case& test : cases) {
        // With several cells selected their number is already known, so nothing is asked. A single
        // cell brings up the dialog used in the next test.
        Select({{test.level, {1, 4}}}, 1);
        // No dialog: a dialog nobody answers would fail the script.
        ModalScript none({});
        m_list->InsertCells();
        EXPECT_TRUE(Matches(Cells(*test.level, 9), test.after))
            << test.level->GetLevelName().utf8() << " " << Cells(*test.level, 9);
        EXPECT_EQ(LastLabel(), Text(test.label, "DS_Strings"));
        // The step is taken back in each round and the six original frames are checked, along with
        // the cell after them.
        UndoLast();
        EXPECT_EQ(Cells(*test.level, 6), "123456-");
    }
}

TEST_F(WebQuenLayerCellsTest, CellsAskedOnOneFrameGoAfterItInEveryElement)
{
    auto* a = Add<AS_VectorGraphicLevelObj>("A");
    auto* b = Add<AS_VectorGraphicLevelObj>("B");
    Expose(*a, {1, 2, 3});
    Expose(*b, {4, 5, 6});
    Connect();
    Select({{a, {1, 1}}}, 1);
    ModalScript script({[](QWidget* modal) {
        // Two cells after frame 1 land on frames 2 and 3. The check box makes B follow although
        // only A is selected, and one undo step covers both.
        Field<QSpinBox>(modal, "m_numberEdit")->setValue(2);
        Field<QCheckBox>(modal, "m_inAllElementsCheckBox")->setChecked(true);
        Field<QRadioButton>(modal, "m_afterButton")->setChecked(true);
        Press(modal, true);
    }});
    m_list->InsertCells();
    EXPECT_EQ(script.Pending(), 0U);
    EXPECT_EQ(Cells(*a, 5), "12--3-");
    EXPECT_EQ(Cells(*b, 5), "45--6-");
    ASSERT_EQ(History().GetUndoCount(), 1U);
    UndoLast();
    EXPECT_EQ(Cells(*a, 4), "123--");
    EXPECT_EQ(Cells(*b, 4), "456--");
}

TEST_F(WebQuenLayerCellsTest, PasteSpecialAsksTheFirstTimeAndKeepsTheSelection)
{
    auto* a = Add<AS_VectorGraphicLevelObj>("A");
    auto* b = Add<AS_VectorGraphicLevelObj>("B");
    Expose(*a, {1, 2});
    Expose(*b, {3, 4, 5, 6});
    Connect();
    // Takes both cells of A, so each paste below writes two cells from the selected one on.
    Select({{a, {0, 2}}}, 0);
    m_list->CopyCells();
    EXPECT_EQ(History().GetUndoCount(), 0U) << "copying changes nothing";
    ASSERT_TRUE(DC_ClipBoardInfo::IsClipboardDataAvailable());

    int asked = 0;
    const auto accept = [&asked](QWidget* modal) {
        ++asked;
        Press(modal, true);
    };
    const auto cancel = [&asked](QWidget* modal) {
        ++asked;
        Press(modal, false);
    };
    // Cancelled: nothing pasted, and the next special paste asks again.
    Select({{b, {1, 1}}}, 1);
    {
        // The callback cancels, and the options must not count as chosen after that. The next
        // paste would otherwise run without a dialog.
        ModalScript script({cancel});
        m_list->PasteCells(true, false);
    }
    EXPECT_EQ(History().GetUndoCount(), 0U);
    {
        ModalScript script({accept});
        m_list->PasteCells(true, false);
    }
    // The two copied cells replace drawings 4 and 5 at frames 1 and 2; drawings 3 and 6 stay where
    // they are.
    EXPECT_TRUE(Matches(Cells(*b, 4), "3**6-")) << Cells(*b, 4);
    // Again: the options chosen are used without asking.
    Select({{b, {3, 1}}}, 3);
    // Taken before the paste, to be compared with the state after it: the selection must not move
    // to, or grow over, the pasted cells.
    const TL_Selection before = m_list->GetInternalSelection();
    const int top = AS_GlobalCellIteratorObservable.GetTopFrame();
    const int bottom = AS_GlobalCellIteratorObservable.GetBottomFrame();
    {
        ModalScript script({accept});
        m_list->PasteCells(true, false);
        // The callback is still unused, so the paste just made opened no dialog. The call with
        // true as its second argument then uses it up.
        EXPECT_EQ(script.Pending(), 1U) << "asked again";
        // Pasting always asks.
        m_list->PasteCells(true, true);
        EXPECT_EQ(script.Pending(), 0U);
    }
    // One cancelled dialog and two accepted ones. The paste that did not ask adds nothing here but
    // does file a step, which makes three steps below.
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(Matches(Cells(*b, 5), "3****-")) << Cells(*b, 5);
    EXPECT_EQ(History().GetUndoCount(), 3U);
    // The timeline and the iterator keep the selection the paste started from.
    const TL_Selection after = m_list->GetInternalSelection();
    ASSERT_EQ(after.GetNumberOfLayers(), 1);
    EXPECT_EQ(after.GetLayerIndex(0), before.GetLayerIndex(0));
    EXPECT_EQ(after.GetCellsAt(0), before.GetCellsAt(0));
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetTopFrame(), top);
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetBottomFrame(), bottom);
    // The last two pastes wrote to the same cells, 3 and 4. Undoing the later one leaves those
    // cells filled but under other names, so the text has to differ while the pattern still
    // matches.
    const std::string second = Cells(*b, 5);
    UndoLast();
    EXPECT_NE(Cells(*b, 5), second);
    EXPECT_TRUE(Matches(Cells(*b, 5), "3****-")) << Cells(*b, 5);
}

TEST_F(WebQuenLayerCellsTest, CutAndDeleteAreOneStepEach)
{
    auto* a = Add<AS_VectorGraphicLevelObj>("A");
    Expose(*a, {1, 2, 3, 4});
    Connect();
    Select({{a, {1, 1}}}, 1);
    ASSERT_TRUE(m_list->IsCutCellsPossible());
    // The cut cell is left empty and the row is not closed up: drawings 3 and 4 keep their frames.
    // DeleteCells below does the same.
    m_list->CutCells(false);
    EXPECT_EQ(Cells(*a, 3), "1-34");
    EXPECT_EQ(LastLabel(), Text("IDS_EDIT_CUT", "DS_Strings"));
    Select({{a, {2, 1}}}, 2);
    m_list->DeleteCells();
    EXPECT_EQ(Cells(*a, 3), "1--4");
    EXPECT_EQ(LastLabel(), Text("IDS_DELETE_CELLS", "DS_Strings"));
    EXPECT_EQ(History().GetUndoCount(), 2U);
    UndoLast();
    UndoLast();
    EXPECT_EQ(Cells(*a, 3), "1234");
}

TEST_F(WebQuenLayerCellsTest, ACycleRepeatsTheSelectedCellsAsAsked)
{
    auto* a = Add<AS_VectorGraphicLevelObj>("A");
    Expose(*a, {1, 2});
    Connect();
    Select({{a, {0, 2}}}, 0);
    ASSERT_TRUE(m_list->IsCreateCyclePossible());
    ModalScript script({[](QWidget* modal) {
        // The number is the total of passes, the existing one included: two cells taken three
        // times fill frames 0 to 5.
        Field<QSpinBox>(modal, "m_cycleEdit")->setValue(3);
        Press(modal, true);
    }});
    m_list->CreateCycle();
    EXPECT_EQ(script.Pending(), 0U);
    EXPECT_EQ(Cells(*a, 6), "121212-");
    EXPECT_EQ(LastLabel(), Text("IDS_TL_CREATE_CYCLE", "TL_Strings"));
    UndoLast();
    EXPECT_EQ(Cells(*a, 3), "12--");
}
