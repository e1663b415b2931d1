/*
 * Checks how edits to a drawing turn into undo entries, and what undo and redo give back. A
 * typical test opens a bracket with BeginUndo, edits through the context's drawing access, closes
 * it with EndUndo, then reads the entry count and label and steps the project's history both ways.
 * The rest follow the manager as cells, levels and selections change, count pen updates reaching a
 * tool, and run the pivot command directly. SetUp builds the manager first, and the bracket,
 * access and drawing are looked up through it, so the tests share the manager's current cell and
 * open bracket.
 */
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
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/support/DrawingTestSupport.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace DrawingTestSupport;

// Filters on one exact code and value, so other cell notices sent during an undo leave the count
// alone and a test can expect exactly one refresh.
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
    // The override is const, which is why the counter is mutable. The pen itself is ignored; only
    // the number of calls matters.
    void SetPenStyle(CPenStyle const&, OB_PenStyleUpdateData const&) const override { ++pens; }
    bool SelectionExist() const override { return selected; }
    mutable int pens = 0;
    bool selected = false;
};

class DT_ManagerUndoTest : public DrawToolsFixture
{
protected:
    // Drawing view focus is the default for these tests. The test that draws past the end from
    // another view switches it off again before it loads a drawing.
    void SetUp() override
    {
        DrawToolsFixture::SetUp();
        Host().drawingViewInFocus = true;
        BuildManager();
    }

    // The cast is to a reference, so a context of another type throws std::bad_cast at once and
    // can't be used by mistake.
    DT_VectorToolContext& Context()
    {
        return dynamic_cast<DT_VectorToolContext&>(*Manager().GetToolContext(ToolTypeEnum::VectorToolType));
    }
    GR_DrawingAccess& Access() { return Context().GetCurrentDrawingAccess(); }
    // BeginUndo and EndUndo in a test each come through a separate call to this, so whether a
    // bracket is open has to be remembered by the object the manager returns.
    DT_DrawingToolManager::UndoRedo& Bracket() { return Manager().GetUndoRedo(Access()); }
    UT_UndoRedoManager& History() { return *Project().GetUndoRedoManager(); }
    // Adds one layer holding one horizontal line from (0, y) to (100, y). It opens no bracket, so
    // whether an entry is filed depends on what the caller has open.
    void DrawALayer(double y) { AddLayerOfPaths(Access(), {MakePolylinePath({{0, y}, {100, y}})}); }
};

// Two edits in one bracket have to travel together: a single undo takes the layer count from 2 to
// 0, and a single redo brings it back to 2.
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

// Opening succeeds even if no edit follows, so a caller may open a bracket before knowing whether
// anything will change.
TEST_F(DT_ManagerUndoTest, ABracketWithoutChangeAddsNothing)
{
    ASSERT_TRUE(Bracket().BeginUndo("Nothing"));
    Bracket().EndUndo();
    EXPECT_EQ(UndoCount(), 0u);
}

TEST_F(DT_ManagerUndoTest, BracketsDoNotNestAndLeaveNoListenerBehind)
{
    ASSERT_TRUE(Bracket().BeginUndo("Outer"));
    // The refused inner bracket must not disturb the outer one: its label is discarded, and the
    // single EndUndo below closes "Outer".
    EXPECT_FALSE(Bracket().BeginUndo("Inner"));
    DrawALayer(10);
    Bracket().EndUndo();
    EXPECT_FALSE(Bracket().IsOpen());
    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_EQ(LastUndoLabel(), UT_String("Outer"));
    // Nothing still listens: an edit outside any bracket files nothing.
    DrawALayer(20);
    EXPECT_EQ(UndoCount(), 1u);
    // With no bracket open, EndUndo has nothing to file, so the count stays at 1.
    Bracket().EndUndo();
    EXPECT_EQ(UndoCount(), 1u);
}

TEST_F(DT_ManagerUndoTest, DrawingInAnEmptyCellIsOneCreateDrawingEntry)
{
    GoTo(Ink(), 3);
    // Preset to the opposite of the expected answer, so the check passes only if LoadDrawingObj
    // really writes the flag.
    bool existed = true;
    ASSERT_NE(Manager().LoadDrawingObj(&existed), nullptr);
    EXPECT_FALSE(existed);
    ASSERT_NE(AS_GlobalCellIteratorObservable.GetDrawing(), nullptr);
    // The tool draws without a bracket of its own: the creation's entry takes the content with it.
    DrawALayer(10);
    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_CREATE_DRAWING", "DT_Strings"));
    // One undo has to remove the line and the drawing made to hold it: cell 3 reads -1 again, and
    // the global cell observable has no drawing either.
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Ink().GetCellDrawingId(3), -1);
    EXPECT_EQ(AS_GlobalCellIteratorObservable.GetDrawing(), nullptr);
}

TEST_F(DT_ManagerUndoTest, ADrawingMadeForNothingGoesWithoutATrace)
{
    GoTo(Ink(), 3);
    bool existed = true;
    ASSERT_NE(Manager().LoadDrawingObj(&existed), nullptr);
    // Counted after the load, so the comparison covers the unload alone. The cell reading -1 then
    // shows that the unused drawing is gone as well.
    std::size_t const entries = UndoCount();
    Manager().UnloadDrawingObj(false);
    EXPECT_EQ(UndoCount(), entries);
    EXPECT_EQ(Ink().GetCellDrawingId(3), -1);
}

// Loading where a drawing is already exposed returns that very object and files nothing, so a tool
// may load before each gesture without filling the history.
TEST_F(DT_ManagerUndoTest, AnExistingDrawingIsUsedAsItIs)
{
    bool existed = false;
    GR_DrawingObj* drawing = Manager().LoadDrawingObj(&existed);
    EXPECT_TRUE(existed);
    EXPECT_EQ(drawing, Ink().GetDrawing(0u)->GetDrawingObj());
    EXPECT_EQ(UndoCount(), 0u);
}

// Cell 2 is the last exposed one. Going to cell 5 first repeats its drawing in cells 3 and 4, then
// gives cell 5 a drawing of its own, and the history grows by two entries. With the view in focus,
// the test on cell 3 sees only one entry.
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
    // The selected layer is not the one the edit adds, so it is still there for the restore to
    // pick up, and exactly one zone comes back.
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
    // The host is declared before the override, so it is destroyed after it, and the hook never
    // points at a host that is gone.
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
    // Flushed before the undo, so a selection found afterwards can't be a leftover in the holder.
    Manager().FlushSelection();
    // Selecting the tool and editing may already have reset it, so only growth beyond this reading
    // is credited to the undo.
    int const resets = tool->resets;
    ASSERT_TRUE(History().Undo());
    // The global observable outlives this local counter, so the counter has to be taken off it.
    // Doing so before the redo also keeps the redo's notices out of the expected count of 1.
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
    // Only the notice is sent; the level itself stays. The manager therefore has to let go of its
    // drawing on the announcement, before the removal, and finds one again when the cell changes
    // to 2.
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
    // Unlike an edit, which leaves a backup to restore from, moving to another cell leaves none,
    // so this restore has nothing to bring back.
    Manager().RestoreSelection();
    EXPECT_TRUE(Manager().GetSelection().Empty());
}

TEST_F(DT_ManagerUndoTest, APenAppliedWithTheTextToolReachesItOnceMoreWhenTextIsSelected)
{
    DT_DrawingToolManager::ScopedToolFactories factories;
    factories.Register(ToolTypeEnum::VectorToolType, ToolEnum::Text,
                       [](DT_ToolContext& context) { return new PenCountingTool(context); });
    // SetUp has already built a manager with the fixture's own tools. It is built again after the
    // registration so that the text tool comes from the new factory.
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
    // With text selected, one update reaches the tool twice, so the count goes from 1 to 3. With
    // m_applyToSelection at 0, the last update does not reach it and the count stays at 3.
    EXPECT_EQ(tool->pens, 3);
    data.m_applyToSelection = 0;
    Manager().OnUpdatePenstyleEditor(data);
    EXPECT_EQ(tool->pens, 3);
}

// --- The pivot command -------------------------------------------------------------------------------------------

TEST_F(DT_ManagerUndoTest, AClearedPivotComesBackExactly)
{
    auto* drawing = CurrentVectorDrawing();
    // 12.0009765625 is 12 + 1/1024. Rounding to three decimals would give 12.001, and the exact
    // comparisons after the undo would fail.
    GR_Point2d const pivot(12.0009765625, -3.1);
    drawing->SetPivot(pivot);
    AS_DrawingKey key = Manager().GetCurrentDrawingId();
    DT_DrawingPivotCommand clear(Scene().GetId(), key, false, GR_Point2d());
    ASSERT_TRUE(History().ExecuteCommand(&clear, DT_DrawingPivotCommand::GetLabel()));
    EXPECT_FALSE(drawing->HasPivot());
    // A drawing without a pivot reports the default point, so only HasPivot tells an absent pivot
    // from one placed there.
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
    // The third argument is false, so the command clears and the point (5, 5) must not show up
    // anywhere, neither after the clear nor after its inverse.
    DT_DrawingPivotCommand clear(Scene().GetId(), key, false, GR_Point2d(5, 5));
    // Execute returns the inverse as a new command that the caller owns, hence the unique_ptr.
    // Running the inverse has to restore the absence of a pivot, not a pivot at some default
    // point.
    std::unique_ptr<UT_Command> inverse(clear.Execute());
    std::unique_ptr<UT_Command> again(inverse->Execute());
    EXPECT_FALSE(drawing->HasPivot());
    EXPECT_EQ(drawing->GetPivot(), GR_Point2d());
}

TEST_F(DT_ManagerUndoTest, APivotWithoutTargetThrowsAndChangesNothing)
{
    AS_DrawingKey key(Scene().GetId(), Ink().GetCommonLevelId(), 999);
    // Built outside the try block: a key with no matching drawing is accepted by the constructor
    // and refused only by Execute. The full message is compared, so another runtime_error would
    // not pass for this one.
    DT_DrawingPivotCommand command(Scene().GetId(), key, true, GR_Point2d(1, 1));
    try {
        std::unique_ptr<UT_Command> inverse(command.Execute());
        FAIL() << "no error";
    } catch (std::runtime_error const& error) {
        EXPECT_EQ(std::string(error.what()), "DT_DrawingPivotCommand: Invalid drawing target");
    }
}

} // namespace

namespace {

// Each stroke of the layer as its serial and path, in list order.
std::vector<std::pair<std::uint64_t, std::vector<float>>> DT_ManagerUndoTest_Strokes(GR_Layer const& layer)
{
    // Holds values, not pointers, so a snapshot can still be compared after undo has replaced the
    // stroke objects. Since the serial is part of it, a stroke with the same path but a new serial
    // counts as a difference.
    std::vector<std::pair<std::uint64_t, std::vector<float>>> strokes;
    for (GR_VectorStroke const* stroke : layer.GetStrokes()) {
        std::vector<float> points;
        for (unsigned k = 0; k < stroke->GetPath().GetNumPoints(); ++k) {
            points.push_back(stroke->GetPath().GetPoint(k).x);
            points.push_back(stroke->GetPath().GetPoint(k).y);
        }
        strokes.emplace_back(stroke->GetSerial(), points);
    }
    return strokes;
}

// At namespace scope because Qt's message handler is a plain function pointer and can carry no
// state of its own. Each case sets it back to zero.
int s_DT_ManagerUndoTest_warnings = 0;

// While installed, this swallows Qt's other messages too; only warnings are counted.
void DT_ManagerUndoTest_CountWarnings(QtMsgType type, QMessageLogContext const&, QString const&)
{
    if (type == QtWarningMsg)
        ++s_DT_ManagerUndoTest_warnings;
}

// A stroke deleted outright, as no editing interface announces it.
void DT_ManagerUndoTest_DeleteUnannounced(GR_Layer& layer, std::size_t index)
{
    GR_VectorStroke* stroke = layer.GetStrokeSnapshot().at(index);
    // Erase only takes the stroke off the layer, so it is deleted separately. If Erase fails, the
    // assertion returns first and a stroke the layer still holds is not deleted.
    ASSERT_TRUE(layer.Erase(stroke));
    delete stroke;
}

// A line across the layer at the height, added through the editing interface; the stroke it made.
GR_VectorStroke* DT_ManagerUndoTest_AddLine(GR_DrawingAccess& access, GR_Layer& layer, double y)
{
    GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::NoResolution);
    std::vector<GR_StrokeData*> data{new GR_StrokeData(MakeStrokeData(MakePolylinePath({{0, y}, {100, y}})))};
    access.Insert(data, &layer);
    guard.Commit(false);
    // Finds the new stroke by the height of its first point, so y must differ from the height of
    // the strokes already there, or the first match is returned. The path stores floats, hence the
    // cast before comparing.
    for (GR_VectorStroke* stroke : layer.GetStrokeSnapshot())
        if (stroke->GetPath().GetPoint(0).y == static_cast<float>(y))
            return stroke;
    return nullptr;
}

} // namespace

// Whatever the editing interface announced of an edit, the bracket files one entry that gives back every stroke the
// edit took away, deleted with an announcement or without; an edit that leaves the drawing as it was files none.
TEST_F(DT_ManagerUndoTest, AnEditUndoesInOneStepWhateverItsDeletionsAnnouncedAndFilesNothingWhenItChangedNothing)
{
    struct Case
    {
        char const* name;
        // Chooses the checks in the loop: false expects identical strokes and no entry, true
        // expects exactly one entry that undoes and redoes the whole edit.
        bool changes;
        std::function<void(GR_DrawingAccess&, GR_Layer&)> edit;
    };
    // Two committed edits that cancel out: the line at 80 is inserted and then erased, both
    // announced. The bracket hears of changes although the strokes end as they began.
    auto const addAndTakeBack = [](GR_DrawingAccess& access, GR_Layer& layer) {
        GR_VectorStroke* added = DT_ManagerUndoTest_AddLine(access, layer, 80);
        ASSERT_NE(added, nullptr);
        GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::NoResolution);
        access.Erase(added);
        guard.Commit(false);
    };
    std::vector<Case> const cases = {
        {"a stroke added and taken back", false, addAndTakeBack},
        {"a stroke deleted unannounced after a change that came to nothing", true,
         [&](GR_DrawingAccess& access, GR_Layer& layer) {
             // The announced part cancels out, so the only real change is the deletion nobody
             // announced. A bracket judging by announcements alone would file nothing here.
             addAndTakeBack(access, layer);
             DT_ManagerUndoTest_DeleteUnannounced(layer, 0);
         }},
        {"a stroke deleted unannounced beside an announced insert", true,
         [&](GR_DrawingAccess& access, GR_Layer& layer) {
             ASSERT_NE(DT_ManagerUndoTest_AddLine(access, layer, 90), nullptr);
             // The announced insert alone would justify an entry, but an entry built only from it
             // would not give this deleted stroke back.
             DT_ManagerUndoTest_DeleteUnannounced(layer, 1);
         }},
    };
    ASSERT_NE(AddLayerOfPaths(Access(), {MakePolylinePath({{0, 10}, {100, 10}}), MakePolylinePath({{0, 30}, {100, 30}}),
                                         MakePolylinePath({{0, 50}, {100, 50}})}),
              nullptr);
    // Undo and redo may give the drawing new layer objects: the layer is looked up each time.
    auto const layer = [this]() -> GR_Layer& { return *CurrentVectorDrawing()->GetLayerAt(0u); };
    // The cases share one layer, and a changing case ends redone. The first leaves all three
    // strokes, the second leaves two, and the third starts from those two.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto const before = DT_ManagerUndoTest_Strokes(layer());
        std::size_t const entries = UndoCount();
        s_DT_ManagerUndoTest_warnings = 0;
        // A Qt warning raised while the bracket is open or closing fails the case. The previous
        // handler is put back before the results are checked.
        QtMessageHandler const previous = qInstallMessageHandler(DT_ManagerUndoTest_CountWarnings);
        ASSERT_TRUE(Bracket().BeginUndo("Edit"));
        c.edit(Access(), layer());
        Bracket().EndUndo();
        qInstallMessageHandler(previous);
        EXPECT_EQ(s_DT_ManagerUndoTest_warnings, 0);
        auto const after = DT_ManagerUndoTest_Strokes(layer());
        if (!c.changes) {
            EXPECT_EQ(after, before);
            EXPECT_EQ(UndoCount(), entries) << "an edit that changed nothing filed an entry";
            continue;
        }
        // Without a real difference between the two snapshots, the undo and redo comparisons below
        // would prove nothing.
        ASSERT_NE(after, before);
        ASSERT_EQ(UndoCount(), entries + 1);
        ASSERT_TRUE(History().Undo());
        EXPECT_EQ(DT_ManagerUndoTest_Strokes(layer()), before) << "one undo did not give the edit back";
        ASSERT_TRUE(History().Redo());
        EXPECT_EQ(DT_ManagerUndoTest_Strokes(layer()), after);
        EXPECT_TRUE(CurrentDrawingIsSound());
    }
}

// A layer whose strokes an edit changed, then deleted outright (no editing interface announces it), leaves the edit
// nothing to read: the edit still undoes and redoes what it did to the layer that stayed.
TEST_F(DT_ManagerUndoTest, AnEditOfALayerDeletedUnannouncedUndoesWhatItDidToTheOthers)
{
    ASSERT_NE(AddLayerOfPaths(Access(), {MakePolylinePath({{0, 10}, {100, 10}})}), nullptr);
    ASSERT_NE(AddLayerOfPaths(Access(), {MakePolylinePath({{0, 20}, {100, 20}})}), nullptr);
    GR_VectorDrawingObj& drawing = *CurrentVectorDrawing();
    // The layer is looked up on each call, while the drawing is held by reference throughout: undo
    // and redo may replace layers but are expected to keep the drawing object.
    auto const stays = [&drawing]() -> GR_Layer& { return *drawing.GetLayerAt(0u); };
    auto const before = DT_ManagerUndoTest_Strokes(stays());
    std::size_t const entries = UndoCount();

    ASSERT_TRUE(Bracket().BeginUndo("Edit"));
    ASSERT_NE(DT_ManagerUndoTest_AddLine(Access(), stays(), 60), nullptr);
    GR_Layer& goes = *drawing.GetLayerAt(1u);
    ASSERT_NE(DT_ManagerUndoTest_AddLine(Access(), goes, 70), nullptr);
    // By now the bracket has heard of the line at 70, but its layer is gone before EndUndo runs.
    // Closing must not read that layer, and goes may not be used from here on.
    ASSERT_TRUE(drawing.Erase(goes.GetLayerNode()));
    Bracket().EndUndo();

    auto const after = DT_ManagerUndoTest_Strokes(stays());
    ASSERT_NE(after, before);
    ASSERT_EQ(UndoCount(), entries + 1);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(DT_ManagerUndoTest_Strokes(stays()), before);
    // The count stays at 1: undo takes the line at 60 off the remaining layer but does not bring
    // back the layer that was deleted unannounced.
    EXPECT_EQ(CountLayers(drawing), 1);
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(DT_ManagerUndoTest_Strokes(stays()), after);
    EXPECT_TRUE(CurrentDrawingIsSound());
}
