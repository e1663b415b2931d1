#include "app/drawtools/DT_DrawingPivotCommand.h"
#include "app/drawtools/DT_UndoListener.h"
#include "app/drawtools/DT_VectorDrawingCommand.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/drawtools/support/DrawToolsFixture.h"
#include "app/selection/DT_Selection.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/context/OB_PenStyleUpdateData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/support/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace DrawingTestSupport;

class CellNoticeCounter : public AS_CellIteratorObserverInterface
{
public:
    void OnUpdateCellIterator(AS_CellIteratorObserverData const& data) override
    {
        if (data.m_code == 1 && data.m_value == -1)
            ++refreshes;
    }
    int refreshes = 0;
};

// A text tool stand-in that counts the pens it is given and has a selection when told.
class PenCountingTool : public StubTool
{
public:
    explicit PenCountingTool(DT_ToolContext& context) : StubTool(context, DT_ToolEnum::Text) {}
    void SetPenStyle(CPenStyle const&, OB_PenStyleUpdateData const&) const override { ++pens; }
    bool SelectionExist() const override { return selected; }
    mutable int pens = 0;
    bool selected = false;
};

class DT_ManagerUndoTest : public DrawToolsFixture
{
protected:
    void SetUp() override
    {
        DrawToolsFixture::SetUp();
        Host().drawingViewInFocus = true;
        BuildManager();
    }

    DT_VectorToolContext& Context()
    {
        return dynamic_cast<DT_VectorToolContext&>(*Manager().GetToolContext(ToolTypeEnum::VectorToolType));
    }
    GR_DrawingAccess& Access() { return Context().GetCurrentDrawingAccess(); }
    DT_DrawingToolManager::UndoRedo& Bracket() { return Manager().GetUndoRedo(Access()); }
    UT_UndoRedoManager& History() { return *Project().GetUndoRedoManager(); }
    void DrawALayer(double y) { AddLayerOfPaths(Access(), {MakePolylinePath({{0, y}, {100, y}})}); }
};

TEST_F(DT_ManagerUndoTest, ABracketIsOneEntryUnderItsLabel)
{
    ASSERT_TRUE(Bracket().BeginUndo("Two Layers"));
    DrawALayer(10);
    DrawALayer(20);
    Bracket().EndUndo();
    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_EQ(LastUndoLabel(), UT_String("Two Layers"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(CountLayers(*CurrentVectorDrawing()), 0);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(CountLayers(*CurrentVectorDrawing()), 2);
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_ManagerUndoTest, ABracketWithoutChangeAddsNothing)
{
    ASSERT_TRUE(Bracket().BeginUndo("Nothing"));
    Bracket().EndUndo();
    EXPECT_EQ(UndoCount(), 0u);
}

TEST_F(DT_ManagerUndoTest, BracketsDoNotNestAndLeaveNoListenerBehind)
{
    ASSERT_TRUE(Bracket().BeginUndo("Outer"));
    EXPECT_FALSE(Bracket().BeginUndo("Inner"));
    DrawALayer(10);
    Bracket().EndUndo();
    EXPECT_FALSE(Bracket().IsOpen());
    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_EQ(LastUndoLabel(), UT_String("Outer"));
    // Nothing still listens: an edit outside any bracket files nothing.
    DrawALayer(20);
    EXPECT_EQ(UndoCount(), 1u);
    Bracket().EndUndo();
    EXPECT_EQ(UndoCount(), 1u);
}

TEST_F(DT_ManagerUndoTest, DrawingInAnEmptyCellIsOneCreateDrawingEntry)
{
    GoTo(Ink(), 3);
    bool existed = true;
    ASSERT_NE(Manager().LoadDrawingObj(&existed), nullptr);
    EXPECT_FALSE(existed);
    ASSERT_NE(AS_GlobalCellIteratorObservable.GetDrawing(), nullptr);
    // The tool draws without a bracket of its own: the creation's entry takes the content with it.
    DrawALayer(10);
    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_CREATE_DRAWING", "DT_Strings"));
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Ink().GetCellDrawingId(3), -1);
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetDrawing(), nullptr);
}

TEST_F(DT_ManagerUndoTest, ADrawingMadeForNothingGoesWithoutATrace)
{
    GoTo(Ink(), 3);
    bool existed = true;
    ASSERT_NE(Manager().LoadDrawingObj(&existed), nullptr);
    std::size_t const entries = UndoCount();
    Manager().UnloadDrawingObj(false);
    EXPECT_EQ(UndoCount(), entries);
    EXPECT_EQ(Ink().GetCellDrawingId(3), -1);
}

TEST_F(DT_ManagerUndoTest, AnExistingDrawingIsUsedAsItIs)
{
    bool existed = false;
    GR_DrawingObj* drawing = Manager().LoadDrawingObj(&existed);
    EXPECT_TRUE(existed);
    EXPECT_EQ(drawing, Ink().GetDrawing(0u)->GetDrawingObj());
    EXPECT_EQ(UndoCount(), 0u);
}

TEST_F(DT_ManagerUndoTest, DrawingPastTheEndFromAnotherViewLengthensTheLastExposureFirst)
{
    Host().drawingViewInFocus = false;
    GoTo(Ink(), 5);
    bool existed = true;
    ASSERT_NE(Manager().LoadDrawingObj(&existed), nullptr);
    EXPECT_EQ(UndoCount(), 2u);
    EXPECT_EQ(Ink().GetCellDrawingId(3), Ink().GetCellDrawingId(2));
    EXPECT_EQ(Ink().GetCellDrawingId(4), Ink().GetCellDrawingId(2));
    EXPECT_NE(Ink().GetCellDrawingId(5), -1);
    EXPECT_NE(Ink().GetCellDrawingId(5), Ink().GetCellDrawingId(2));
}

TEST_F(DT_ManagerUndoTest, AfterAnEditTheHolderIsEmptyAndComesBackFromItsBackup)
{
    DrawALayer(10);
    GR_Layer* layer = CurrentVectorDrawing()->GetLayerAt(0u);
    ASSERT_NE(layer, nullptr);
    Manager().GetSelection().GetPaintedZoneSelection().AddToSelection(*layer);
    ASSERT_TRUE(Bracket().BeginUndo("Another"));
    DrawALayer(20);
    Bracket().EndUndo();
    EXPECT_TRUE(Manager().GetSelection().Empty());
    Manager().RestoreSelection();
    ASSERT_FALSE(Manager().GetSelection().Empty());
    EXPECT_EQ(Manager().GetSelection().GetPaintedZoneSelection().CountPrimaryObjects(), 1u);
}

TEST_F(DT_ManagerUndoTest, AToolAwareUndoResetsTheToolRefreshesTheCellObserversAndBringsTheSelectionBack)
{
    DrawALayer(5);
    CurrentManagerHost host;
    host.drawingViewInFocus = true;
    host.manager = &Manager();
    UT_Hook<DT_ToolHost*>::ScopedOverride installed(DT_ToolHost::Hook(), &host);
    Manager().SetCurrentToolManager(true);
    Manager().SelectTool(ToolEnum::Brush);
    StubTool* tool = CurrentStub();
    ASSERT_NE(tool, nullptr);
    Manager().GetSelection().GetPaintedZoneSelection().AddToSelection(*CurrentVectorDrawing()->GetLayerAt(0u));
    CellNoticeCounter counter;
    AS_GlobalCellIteratorObservable.AttachObserver(&counter);
    ASSERT_TRUE(Bracket().BeginUndo("Stroke"));
    DrawALayer(10);
    Bracket().EndUndo();
    Manager().FlushSelection();
    int const resets = tool->resets;
    ASSERT_TRUE(History().Undo());
    AS_GlobalCellIteratorObservable.DetachObserver(&counter);
    EXPECT_GT(tool->resets, resets);
    EXPECT_EQ(counter.refreshes, 1);
    // The selection taken when the bracket opened, although the holder had dropped everything since.
    Manager().RestoreSelection();
    EXPECT_EQ(Manager().GetSelection().GetPaintedZoneSelection().CountPrimaryObjects(), 1u);
    // The redo carries the (empty) selection of the moment of the undo.
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(CountLayers(*CurrentVectorDrawing()), 2);
}

// --- Following the document --------------------------------------------------------------------------------------

TEST_F(DT_ManagerUndoTest, LevelsGoingAwayLeaveNoCurrentDrawingUntilTheCellChanges)
{
    ASSERT_NE(Manager().GetDopeSheetDrawingObj(), nullptr);
    AS_DopeSheetUpdateData const notice(AS_DopeSheetUpdateData::kLevelsAboutToBeRemoved, 1);
    Project().GetDopeSheetNotifProxy()->UpdateAllObserver(nullptr, notice);
    EXPECT_EQ(Manager().GetDopeSheetDrawingObj(), nullptr);
    EXPECT_EQ(Manager().GetDrawingObj(), nullptr);
    GoTo(Ink(), 2);
    EXPECT_EQ(Manager().GetDopeSheetDrawingObj(), Ink().GetDrawing(2u));
}

TEST_F(DT_ManagerUndoTest, AnotherDrawingEmptiesTheHolderWithoutBackup)
{
    DrawALayer(10);
    Manager().GetSelection().GetPaintedZoneSelection().AddToSelection(*CurrentVectorDrawing()->GetLayerAt(0u));
    GoTo(Ink(), 2);
    EXPECT_TRUE(Manager().GetSelection().Empty());
    Manager().RestoreSelection();
    EXPECT_TRUE(Manager().GetSelection().Empty());
}

TEST_F(DT_ManagerUndoTest, APenAppliedWithTheTextToolReachesItOnceMoreWhenTextIsSelected)
{
    DT_DrawingToolManager::ScopedToolFactories factories;
    factories.Register(ToolTypeEnum::VectorToolType, ToolEnum::Text,
                       [](DT_ToolContext& context) { return new PenCountingTool(context); });
    BuildManager();
    Manager().SelectTool(ToolEnum::Text);
    auto* tool = dynamic_cast<PenCountingTool*>(Manager().GetDrawingTool());
    ASSERT_NE(tool, nullptr);
    OB_PenStyleUpdateData data;
    data.m_updateType = 2;
    data.m_applyToSelection = 1;
    Manager().OnUpdatePenstyleEditor(data);
    EXPECT_EQ(tool->pens, 1);
    tool->selected = true;
    Manager().OnUpdatePenstyleEditor(data);
    EXPECT_EQ(tool->pens, 3);
    data.m_applyToSelection = 0;
    Manager().OnUpdatePenstyleEditor(data);
    EXPECT_EQ(tool->pens, 3);
}

// --- The pivot command -------------------------------------------------------------------------------------------

TEST_F(DT_ManagerUndoTest, AClearedPivotComesBackExactly)
{
    auto* drawing = CurrentVectorDrawing();
    GR_Point2d const pivot(12.0009765625, -3.1);
    drawing->SetPivot(pivot);
    AS_DrawingKey key = Manager().GetCurrentDrawingId();
    DT_DrawingPivotCommand clear(Scene().GetId(), key, false, GR_Point2d());
    ASSERT_TRUE(History().ExecuteCommand(&clear, DT_DrawingPivotCommand::GetLabel()));
    EXPECT_FALSE(drawing->HasPivot());
    EXPECT_EQ(drawing->GetPivot(), GR_Point2d());
    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(drawing->HasPivot());
    EXPECT_EQ(drawing->GetPivot().x, pivot.x);
    EXPECT_EQ(drawing->GetPivot().y, pivot.y);
}

TEST_F(DT_ManagerUndoTest, ClearingAnAbsentPivotStaysAbsent)
{
    auto* drawing = CurrentVectorDrawing();
    AS_DrawingKey key = Manager().GetCurrentDrawingId();
    DT_DrawingPivotCommand clear(Scene().GetId(), key, false, GR_Point2d(5, 5));
    std::unique_ptr<UT_Command> inverse(clear.Execute());
    std::unique_ptr<UT_Command> again(inverse->Execute());
    EXPECT_FALSE(drawing->HasPivot());
    EXPECT_EQ(drawing->GetPivot(), GR_Point2d());
}

TEST_F(DT_ManagerUndoTest, APivotWithoutTargetThrowsAndChangesNothing)
{
    AS_DrawingKey key(Scene().GetId(), Ink().GetCommonLevelId(), 999);
    DT_DrawingPivotCommand command(Scene().GetId(), key, true, GR_Point2d(1, 1));
    try {
        std::unique_ptr<UT_Command> inverse(command.Execute());
        FAIL() << "no error";
    } catch (std::runtime_error const& error) {
        EXPECT_EQ(std::string(error.what()), "DT_DrawingPivotCommand: Invalid drawing target");
    }
}

} // namespace
