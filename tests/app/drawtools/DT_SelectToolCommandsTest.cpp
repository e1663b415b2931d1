// The drawing tool manager's Edit menu and the select tool's commands, as the menus reach them.
#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/SelectToolCommandFixture.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/platform/PL_Clipboard.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

// Tests with two squares paint the second with this value plus one, so the squares can be told
// apart by colour.
constexpr int64_t kCommandsRed = 21;

using DT_SelectToolCommandsTest = SelectToolCommandFixture;
using CommandsUpdate = void (DT_DrawingToolManager::*)(GUT_CmdUI*);

// Runs one update handler on a fresh command state and returns the result. The state starts out
// enabled, so a disabled result can only come from the handler itself.
GUT_CmdUI CommandsTest_State(DT_DrawingToolManager& manager, CommandsUpdate update)
{
    GUT_CmdUI cmdUI;
    cmdUI.SetEnabled(true);
    (manager.*update)(&cmdUI);
    return cmdUI;
}

// Visible lines of the drawing, counted over all its layers.
int CommandsTest_Lines(const GR_VectorDrawingObj& drawing)
{
    int lines = 0;
    for (const GR_LayerNode* node = drawing.GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        for (const GR_VectorStroke* stroke : node->GetLayer()->GetStrokes()) {
            const auto type = stroke->GetLineStyle().GetLineType();
            // The comparison adds 1 for a hairline or a thick line and 0 for any other line type,
            // so strokes that merely bound a fill don't count. A square adds 1, since its outline
            // is a single stroke.
            lines += type == GR_LineStyle::HairLine || type == GR_LineStyle::ThickLine;
        }
    }
    return lines;
}

} // namespace

TEST_F(DT_SelectToolCommandsTest, ALockedDrawingKeepsCopyOnly)
{
    AddSquare({20, 20}, {40, 40}, kCommandsRed);
    SelectEverything();
    // Copying before the lock puts something pasteable on the clipboard, so a disabled paste below
    // is due to the lock and not to an empty clipboard.
    Manager().copy();
    Manager().GetDopeSheetDrawingObj()->LockDrawing(true);
    struct Case
    {
        const char* name;
        CommandsUpdate update;
        bool enabled;
    };
    const Case cases[] = {
        {"copy", &DT_DrawingToolManager::updateCopy, true},
        {"cut", &DT_DrawingToolManager::updateCut, false},
        {"paste", &DT_DrawingToolManager::updatePaste, false},
        {"smooth", &DT_DrawingToolManager::OnUpdateCommandSmoothSelection, false},
        {"flip", &DT_DrawingToolManager::OnUpdateFlipHorizontal, false},
        {"rotate", &DT_DrawingToolManager::OnUpdateRotate180, false},
        {"break apart", &DT_DrawingToolManager::OnUpdateBreakTextApart, false},
        {"paste special", &DT_DrawingToolManager::OnUpdateEditPasteSpecial, false},
        // Clear's state leaves the lock to the command.
        {"clear", &DT_DrawingToolManager::OnUpdateClear, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandsTest_State(Manager(), c.update).IsEnabled(), c.enabled) << c.name;
    // The copy entry still names the drawing object, so the lock changes neither its state nor its
    // text.
    EXPECT_EQ(CommandsTest_State(Manager(), &DT_DrawingToolManager::updateCopy).GetText(),
              UT_LoadString("IDS_DT_COPY_DRAWING_OBJECT", "DT_Strings"));
    // Clear is enabled above even though the drawing is locked, so the command has to refuse by
    // itself. An unchanged undo count shows that it does, as do cut and flip.
    const std::size_t undo = UndoCount();
    Manager().OnClear();
    Manager().cut();
    Manager().OnFlipHorizontal();
    EXPECT_EQ(UndoCount(), undo);
}

TEST_F(DT_SelectToolCommandsTest, WithTheTextToolCopyAndCutFollowItsSelectionAndPasteTheClipboardText)
{
    GR_TextLayer* text = AddText(UT_String(u"Hello"));
    ASSERT_NE(text, nullptr);
    Manager().OnTextTool();
    DT_TextAccess& access = Context().GetCurrentTextAccess();
    // The text tool's commands work on the text access's current layer, so the layer is set there
    // before any state is asked for.
    access.SetCurrentTextLayer(text);
    // A current text layer isn't enough: with no characters selected there is nothing to copy.
    EXPECT_FALSE(CommandsTest_State(Manager(), &DT_DrawingToolManager::updateCopy).IsEnabled());
    text->selectAll();
    for (CommandsUpdate update : {&DT_DrawingToolManager::updateCopy, &DT_DrawingToolManager::updateCut}) {
        const GUT_CmdUI state = CommandsTest_State(Manager(), update);
        EXPECT_TRUE(state.IsEnabled());
        // One check serves both commands of the loop, so it accepts the label of either.
        EXPECT_TRUE(state.GetText() == UT_LoadString("IDS_DT_COPY_NOTHING", "DT_Strings") ||
                    state.GetText() == UT_LoadString("IDS_DT_CUT_NOTHING", "DT_Strings"));
    }
    Manager().copy();
    // The characters arrive as plain text that other programs can read, not only in the tool's own
    // format.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString("Hello"));
    EXPECT_TRUE(CommandsTest_State(Manager(), &DT_DrawingToolManager::updatePaste).IsEnabled());
    // Emptying the clipboard is the only change between the two paste checks, so the state must
    // follow the clipboard and not the text selection.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(CommandsTest_State(Manager(), &DT_DrawingToolManager::updatePaste).IsEnabled());
}

TEST_F(DT_SelectToolCommandsTest, APenSizeRunIsOneUndoEntry)
{
    AddSquare({20, 20}, {40, 40}, kCommandsRed);
    SelectEverything();
    const std::size_t undo = UndoCount();
    // This is a local copy of the pen, so the growing sizes below reach the tool only through
    // SetPenStyle.
    CPenStyle pen = GR_GlobalPenStyleObservable().GetPenStyle();
    // The run has a first step, two middle steps and a last one, each adding 2 to the size: a pen
    // of 4 would pass through 6, 8 and 10 to 12. The four changes must end up as one undo entry.
    for (auto status : {OB_PenStyleUpdateData::FirstDragStep, OB_PenStyleUpdateData::DragStep,
                        OB_PenStyleUpdateData::DragStep, OB_PenStyleUpdateData::LastDragStep}) {
        pen.SetMaxSize(pen.GetMaxSize() + 2);
        OB_PenStyleUpdateData change;
        change.m_updateType = 0;
        change.m_status = status;
        Tool().SetPenStyle(pen, change);
    }
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_SET_PENSTYLE", "DT_Strings"));
    // The square's line took the pen's size.
    Manager().RestoreSelection();
    unsigned width = 0;
    ASSERT_TRUE(Selection().GetLineWidth(width));
    // The line must have the size of the last step, not of the first.
    EXPECT_EQ(width, pen.GetMaxSize());
}

TEST_F(DT_SelectToolCommandsTest, DeletingStrokesAndTextIsOneEntryThatUndoBringsBack)
{
    AddSquare({20, 20}, {40, 40}, kCommandsRed);
    // The text goes in beside the square so that a single delete has to cover both kinds of
    // object.
    ASSERT_NE(AddText(UT_String(u"T")), nullptr);
    SelectEverything();
    const std::size_t undo = UndoCount();
    Manager().OnClear();
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_DELETE_OBJECT", "DT_Strings"));
    // Strokes and text are stored apart, so each is checked separately, here and again after the
    // undo.
    EXPECT_EQ(CommandsTest_Lines(*CurrentVectorDrawing()), 0);
    EXPECT_EQ(CurrentVectorDrawing()->GetTopTextNode(), nullptr);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(CommandsTest_Lines(*CurrentVectorDrawing()), 1);
    EXPECT_NE(CurrentVectorDrawing()->GetTopTextNode(), nullptr);
}

TEST_F(DT_SelectToolCommandsTest, CutPutsTheSelectionOnTheClipboardThenDeletesIt)
{
    AddSquare({20, 20}, {40, 40}, kCommandsRed);
    SelectEverything();
    // Emptying the clipboard first means that the data found after the cut was put there by the
    // cut.
    QGuiApplication::clipboard()->clear();
    Manager().cut();
    EXPECT_TRUE(PL_Clipboard::IsDataAvailable(DT_DrawingToolManager::GetClipboardFormat()));
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_CUT_OBJECT", "DT_Strings"));
    EXPECT_EQ(CommandsTest_Lines(*CurrentVectorDrawing()), 0);
    // The first paste after a cut lands in place.
    Manager().paste();
    EXPECT_EQ(CommandsTest_Lines(*CurrentVectorDrawing()), 1);
    // The point (30, 30) is the middle of the square that was cut, so its fill has to be back
    // along with its line.
    EXPECT_EQ(ColorAt({30, 30}), kCommandsRed);
}

TEST_F(DT_SelectToolCommandsTest, SmoothingIsOneEntryAndLosesNoStroke)
{
    // A straight line has no corners to refit between, and a square of few points shrinks to its corner under
    // repeated smoothing: both stay.
    GR_BezierPath2d line;
    line.Append(Model(20, 50), true);
    line.Append(Model(120, 50), true);
    std::vector<GR_StrokeData*> data{
        new GR_StrokeData(DrawingTestSupport::MakeStrokeData(line, {}, {}, DrawingTestSupport::MakeHairLine(1)))};
    // The line goes straight into a layer of its own, without the fill that AddSquare paints.
    Access().CreateLayerAbove(data, GR_Layer::LineLayer, nullptr);
    // Pointers still in the vector after the call belong to the test and are freed here.
    for (GR_StrokeData* left : data)
        delete left;
    AddSquare({140, 20}, {180, 60}, kCommandsRed);
    SelectEverything();
    const int lines = CommandsTest_Lines(*CurrentVectorDrawing());
    const std::size_t undo = UndoCount();
    Manager().OnCommandSmoothSelection();
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_SMOOTH_SELECTION", "DT_Strings"));
    // Smoothing may split a stroke into several, so the count may grow but not shrink. After the
    // undo it must match exactly.
    EXPECT_GE(CommandsTest_Lines(*CurrentVectorDrawing()), lines);
    EXPECT_FALSE(Selection().IsEmpty());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(CommandsTest_Lines(*CurrentVectorDrawing()), lines);
}

TEST_F(DT_SelectToolCommandsTest, FlipsAndRotationsTurnTheSelectionAboutItsCentre)
{
    AddSquare({20, 20}, {40, 40}, kCommandsRed);
    // The squares differ in width, 20 against 10, so a flip moves their edges to new places
    // instead of just swapping colours.
    AddSquare({60, 20}, {70, 40}, kCommandsRed + 1);
    SelectEverything();
    Manager().OnFlipHorizontal();
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_FLIP_HORIZONTAL", "DT_Strings"));
    // The selection spans x from 20 to 70, so its centre is 45 and a flip sends x to 90 - x. The
    // narrow square moves from 60..70 to 20..30 and the wide one from 20..40 to 50..70, which puts
    // 25 in the narrow square and 60 in the wide one.
    EXPECT_EQ(ColorAt({25, 30}), kCommandsRed + 1);
    EXPECT_EQ(ColorAt({60, 30}), kCommandsRed);
    Manager().OnRotate180();
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_ROT_180", "DT_Strings"));
    // A half turn about the same centre sends x back through 90 - x. The squares are symmetric top
    // to bottom, so the wide one covers (25, 30) again.
    EXPECT_EQ(ColorAt({25, 30}), kCommandsRed);
}

TEST_F(DT_SelectToolCommandsTest, ShowStrokesTogglesWithItsMenuText)
{
    // The starting value is read rather than assumed, so the test holds whichever way the setting
    // stands.
    const bool shown = Manager().GetShowStroke();
    Manager().OnCommandShowHideStroke();
    EXPECT_NE(Manager().GetShowStroke(), shown);
    const GUT_CmdUI state = CommandsTest_State(Manager(), &DT_DrawingToolManager::OnUpdateCommandShowHideStroke);
    // The check mark must show the new state, which is the opposite of the one read at the start.
    EXPECT_EQ(state.IsOn(), !shown);
    EXPECT_FALSE(state.GetText().empty());
    // A second toggle puts the setting back as it was found.
    Manager().OnCommandShowHideStroke();
}

TEST_F(DT_SelectToolCommandsTest, ArrangeGroupMergeAndCentreLineFollowTheSelection)
{
    struct Case
    {
        const char* name;
        CommandsUpdate update;
        // 1 enabled, 0 disabled, -1 not looked at: two painted squares selected, a single square, a square and a
        // text layer, the two squares on a locked drawing.
        int twoSquares;
        int oneSquare;
        int withText;
        int locked;
    };
    // The columns are integers so that true and false can stand beside -1. Ungroup is disabled
    // throughout because no group is ever made here.
    const Case cases[] = {
        {"front", &DT_DrawingToolManager::OnUpdateSendToFront, true, true, true, false},
        {"back", &DT_DrawingToolManager::OnUpdateSendToBack, true, true, true, false},
        {"forward", &DT_DrawingToolManager::OnUpdateSendUpOneLayer, true, true, true, false},
        {"backward", &DT_DrawingToolManager::OnUpdateSendDownOneLayer, true, true, true, false},
        {"merge to one", &DT_DrawingToolManager::OnUpdateMergeXLayersTo1, true, true, true, false},
        {"merge to n", &DT_DrawingToolManager::OnUpdateMergeXLayersToN, true, true, true, false},
        // Group wants two objects of one kind.
        {"group", &DT_DrawingToolManager::OnUpdateGroupSelection, true, -1, false, -1},
        {"ungroup", &DT_DrawingToolManager::OnUpdateUnGroupSelection, false, false, false, false},
        {"centre line", &DT_DrawingToolManager::OnUpdateCommandExtractCenterline, true, true, true, false},
    };
    // The column is passed as a pointer to member, so one loop can check the table for each
    // situation. The situation and the command name go into the message, because the line number
    // is the same for all rows.
    const auto check = [&](const char* situation, int Case::*expected) {
        for (const Case& c : cases) {
            if (c.*expected < 0)
                continue;
            EXPECT_EQ(CommandsTest_State(Manager(), c.update).IsEnabled(), c.*expected == 1)
                << situation << ": " << c.name;
        }
    };
    // This layer is kept because the single-square situation selects it alone.
    GR_Layer* first = AddSquare({20, 20}, {40, 40}, kCommandsRed);
    AddSquare({60, 20}, {80, 40}, kCommandsRed + 1);
    // With nothing selected the whole table must be disabled, so this needs no column of its own.
    for (const Case& c : cases)
        EXPECT_FALSE(CommandsTest_State(Manager(), c.update).IsEnabled()) << "nothing selected: " << c.name;
    SelectEverything();
    check("two squares", &Case::twoSquares);
    // The selection is emptied first: adding the first square to the two already selected would
    // leave both in it.
    Manager().deselect();
    Selection().AddToSelection(*first);
    check("one square", &Case::oneSquare);
    GR_TextLayer* text = AddText(UT_String(u"T"));
    ASSERT_NE(text, nullptr);
    // The text joins the selection through its own overload, giving two objects of different
    // kinds, which is the case where group must stay disabled.
    Selection().AddToSelection(*text);
    check("square and text", &Case::withText);
    Manager().deselect();
    SelectEverything();
    // The lock comes after the selection is made, so the commands are disabled by the lock and not
    // for want of a selection.
    Manager().GetDopeSheetDrawingObj()->LockDrawing(true);
    check("locked", &Case::locked);
}

TEST_F(DT_SelectToolCommandsTest, ArrangeGroupMergeAndCentreLineAreOneUndoEntryEach)
{
    using Command = void (DT_DrawingToolManager::*)();
    struct Case
    {
        Command command;
        const char* label;
    };
    // Each command is paired with the string id of its undo label, which also names the row when a
    // check fails.
    const Case cases[] = {
        {&DT_DrawingToolManager::OnSendToFront, "IDS_DT_BRING_TO_FRONT"},
        {&DT_DrawingToolManager::OnSendToBack, "IDS_DT_SEND_TO_BACK"},
        {&DT_DrawingToolManager::OnSendUpOneLayer, "IDS_DT_BRING_FORWARD"},
        {&DT_DrawingToolManager::OnSendDownOneLayer, "IDS_DT_SEND_BACKWARD"},
        {&DT_DrawingToolManager::OnGroupSelection, "IDS_DT_GROUP_SELECTION"},
        {&DT_DrawingToolManager::OnMergeXLayersTo1, "IDS_DT_MERGE_X_1"},
        {&DT_DrawingToolManager::OnMergeXLayersToN, "IDS_DT_MERGE_X_N"},
        {&DT_DrawingToolManager::OnCommandExtractCenterline, "IDS_DT_EXTRACT_CENTER_LINE"},
    };
    AddSquare({20, 20}, {40, 40}, kCommandsRed);
    AddSquare({60, 20}, {80, 40}, kCommandsRed + 1);
    const int lines = CommandsTest_Lines(*CurrentVectorDrawing());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The undo at the end of each round restores the two squares, and everything is selected
        // afresh, so each command starts from the same drawing and the order of the rows doesn't
        // matter.
        SelectEverything();
        // The count is read again in each round, since the undo in the round before has changed
        // it.
        const std::size_t undo = UndoCount();
        (Manager().*c.command)();
        EXPECT_EQ(UndoCount(), undo + 1);
        EXPECT_EQ(LastUndoLabel(), UT_LoadString(c.label, "DT_Strings"));
        ASSERT_TRUE(Undo());
        EXPECT_EQ(CommandsTest_Lines(*CurrentVectorDrawing()), lines);
        // The points are the middles of the two squares. Line count and both colours together show
        // that the undo brought back strokes, fills and places.
        EXPECT_EQ(ColorAt({30, 30}), kCommandsRed);
        EXPECT_EQ(ColorAt({70, 30}), kCommandsRed + 1);
        // Leaves no selection from this round for the next one to build on.
        Manager().deselect();
    }
}

TEST_F(DT_SelectToolCommandsTest, UngroupUndoesAGroupFromTheMenuCommands)
{
    AddSquare({20, 20}, {40, 40}, kCommandsRed);
    AddSquare({60, 20}, {80, 40}, kCommandsRed + 1);
    SelectEverything();
    Manager().OnGroupSelection();
    // Ungroup is enabled only if the group command left the new group selected, so without this
    // the test would have nothing to ungroup.
    ASSERT_TRUE(CommandsTest_State(Manager(), &DT_DrawingToolManager::OnUpdateUnGroupSelection).IsEnabled());
    // Read after the grouping, so that the difference below counts the ungroup alone.
    const std::size_t undo = UndoCount();
    Manager().OnUnGroupSelection();
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_UNGROUP_SELECTION", "DT_Strings"));
    // The pieces are no longer a group, so the same menu entry must be disabled again.
    EXPECT_FALSE(CommandsTest_State(Manager(), &DT_DrawingToolManager::OnUpdateUnGroupSelection).IsEnabled());
    // Grouping and ungrouping must leave both squares in place with their own colours.
    EXPECT_EQ(ColorAt({30, 30}), kCommandsRed);
    EXPECT_EQ(ColorAt({70, 30}), kCommandsRed + 1);
}
