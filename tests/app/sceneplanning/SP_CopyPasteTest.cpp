/*
 * Builds a small tree of pegs and drawings, selects levels in it and checks which ones
 * SP_CopyPaste gathers, that Cut() needs a current level, and that a cancelled paste dialog
 * changes nothing. SP_CopyPaste::GetLayers() takes no selection argument, so Select() must set the
 * global one before Gathered() is called.
 */
#include "app/sceneplanning/SP_CopyPaste.h"
#include "app/timeline/support/WebQuenLayerListFixture.h"

#include "document/commands/DC_ClipBoardInfo.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "uikit/widgets/UI_OKCancelButtons.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A scene of a peg P carrying the drawings A and B and a peg Q, which carries the drawing C.
class SPCopyPasteTest : public WebQuenLayerListTest
{
protected:
    void SetUp() override
    {
        WebQuenLayerListTest::SetUp();
        // Added from the bottom up: the order expected from a full gather, p, a, b, q, c, is this
        // sequence reversed.
        c = Add<AS_VectorGraphicLevelObj>("C");
        q = Peg("Q");
        b = Add<AS_VectorGraphicLevelObj>("B");
        a = Add<AS_VectorGraphicLevelObj>("A");
        p = Peg("P");
        for (auto [child, parent] :
             {std::pair<AS_DopeSheetLevelObj*, AS_DopeSheetLevelObj*>{a, p}, {b, p}, {q, p}, {c, q}})
            Order()->ChangeParent(Order()->GetIdxFromLevelId(child->GetLevelId()),
                                  Order()->GetIdxFromLevelId(parent->GetLevelId()));
        // Has to follow the changes of parent, since Vis() and the selection work with indices of
        // visible levels.
        Order()->UpdateVisibleLevels();
        AS_GlobalCellIteratorObservable.Initialize(m_scene, Order(), CSelection(), CSelection(), CSelection());
    }

    AS_DopeSheetLevelObj* Peg(char const* name)
    {
        auto* peg = Add<AS_PegLevelObj>(name);
        peg->GetPegCommon()->InitializePegCommon(10, true);
        return peg;
    }
    // The index describes the order as it is now, so it is looked up when needed and not stored.
    AS_COVisIdx Vis(AS_DopeSheetLevelObj* level) const
    {
        return Order()->GetVisIdxFromLevelId(AS_COVisIdx::kAllLevelsGroup, level->GetLevelId());
    }
    // The list must not be empty, since its first level also becomes the current one, at frame 0.
    void Select(std::vector<AS_DopeSheetLevelObj*> const& levels)
    {
        AS_COVisIdxCol col;
        for (AS_DopeSheetLevelObj* level : levels)
            col.push_back(Vis(level));
        AS_GlobalCellIteratorObservable.SetSelection(col);
        AS_GlobalCellIteratorObservable.SetCurrentPos(0, col.front());
    }
    std::vector<AS_DopeSheetLevelObj*> Gathered() const
    {
        AS_COVisIdxCol col;
        EXPECT_TRUE(SP_CopyPaste::GetLayers(col));
        std::vector<AS_DopeSheetLevelObj*> levels;
        // Indices are turned back into level pointers, so the tests can compare levels without
        // knowing their positions.
        for (AS_COVisIdx const& index : col)
            levels.push_back(Order()->GetLevelVisiblePtr(index));
        return levels;
    }
    // Answers the next modal dialog with Cancel, counting the dialogs.
    void CancelNextDialog()
    {
        // The timer fires once an event loop runs, which happens inside the modal dialog. It must
        // therefore be set before the call that opens the dialog, as that call returns only after
        // the dialog closes.
        QTimer::singleShot(0, [this] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            ++dialogs;
            dialog->findChild<UI_OKCancelButtons*>(QStringLiteral("m_OKCancelButtons"))->CancelButton()->click();
        });
    }

    AS_DopeSheetLevelObj* a = nullptr;
    AS_DopeSheetLevelObj* b = nullptr;
    AS_DopeSheetLevelObj* c = nullptr;
    AS_DopeSheetLevelObj* p = nullptr;
    AS_DopeSheetLevelObj* q = nullptr;
    int dialogs = 0;
};

} // namespace

TEST_F(SPCopyPasteTest, APegIsTakenWithTheElementsDirectlyUnderItButNotANestedPegUnlessThatIsSelected)
{
    Select({p});
    EXPECT_EQ(Gathered(), (std::vector<AS_DopeSheetLevelObj*>{p, a, b}));
    // With p alone, q is left out and c with it. Selecting q as well adds both after p's own
    // drawings, each level once.
    Select({p, q});
    EXPECT_EQ(Gathered(), (std::vector<AS_DopeSheetLevelObj*>{p, a, b, q, c}));
    Select({a});
    EXPECT_EQ(Gathered(), (std::vector<AS_DopeSheetLevelObj*>{a}));
}

TEST_F(SPCopyPasteTest, WithoutACurrentLevelCutDoesNothing)
{
    AS_GlobalCellIteratorObservable.SetEmptySelection();
    // The current position is set apart from the selection, so emptying the selection is not
    // relied on to clear it; index -1 names no level.
    AS_GlobalCellIteratorObservable.SetCurrentPos(0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, -1));
    ASSERT_EQ(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr(), nullptr);
    SP_CopyPaste copyPaste(m_project.get());
    EXPECT_FALSE(SP_CopyPaste::CanCut());
    std::size_t const undo = m_project->GetUndoRedoManager()->GetUndoCount();
    // Called although CanCut() is false, to show that Cut() itself leaves the history and the five
    // levels alone.
    copyPaste.Cut();
    EXPECT_EQ(m_project->GetUndoRedoManager()->GetUndoCount(), undo);
    EXPECT_EQ(Order()->GetSize(), 5);
}

TEST_F(SPCopyPasteTest, PasteSpecialAgainAsksUntilOptionsWereConfirmedOnce)
{
    Select({a});
    SP_CopyPaste copyPaste(m_project.get());
    copyPaste.Copy();
    ASSERT_TRUE(SP_CopyPaste::CanPaste());
    // Counted after the copy, so that only the paste can change it.
    std::size_t const undo = m_project->GetUndoRedoManager()->GetUndoCount();

    CancelNextDialog();
    copyPaste.Paste(true, false);
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(copyPaste.HasPasteMode()) << "a cancel confirms nothing";
    EXPECT_EQ(m_project->GetUndoRedoManager()->GetUndoCount(), undo) << "and pastes nothing";
    // The mode can be read even though none was confirmed; it then holds these values.
    DD_DropMode const remembered = copyPaste.GetPasteMode();
    EXPECT_TRUE(remembered.m_autoExtendExposure);
    EXPECT_FALSE(remembered.m_velocity);
}
