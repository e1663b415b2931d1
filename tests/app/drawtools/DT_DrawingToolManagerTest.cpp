/*
 * Builds a drawing tool manager over stub tools and checks which tool is current, which commands
 * are enabled, what the settings keep and what remains once a manager is gone. Commands run as Qt
 * slots found by name, and two local helpers turn such a name into a call or into the state of a
 * button. Moving to another cell is enough to make the manager look its tool up again, in the
 * context of the new level's kind. Factories are registered before BuildManager is called, because
 * the tools are made while the manager is built. The tests with a twin manager link both sides
 * first and cut the manager's link before the twin is destroyed.
 */
#include "app/drawtools/DT_ToolsSettings.h"
#include "app/drawtools/support/DrawToolsFixture.h"

#include "foundation/messages/UT_MessageHandler.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_String.h"
#include "graphics/canvas/VS_CanvasObj.h"
#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "graphics/font/FUI_FontPropObservable.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <QMetaObject>

#include <stdexcept>
#include <string>

namespace {

using ToolEnum = DT_DrawingToolManager::ToolEnum;
using ToolTypeEnum = DT_DrawingToolManager::ToolTypeEnum;

// The scene-planning manager's place in a pair: it only has to be a manager.
class TwinManager : public DT_ToolManager
{
public:
    TwinManager() : DT_ToolManager("ScenePlanningToolManager") {}
    bool OnKeyUp(PL_Keyboard::Key) override { return false; }
    bool OnKeyDown(PL_Keyboard::Key, bool, UT_String const&) override { return false; }
    bool HandleToolMessage(DrawingViewToolMessage, PL_Keyboard::Flags, UT_Point const*, float*, int,
                           PL_Window const&) override
    {
        return false;
    }
    // The empty bodies are enough because the pair tests ask only who holds the current role, and
    // that answer comes from the base class.
    void ResetCurrentTool() override {}
    void SetCurrentCursor(UT_Point const&) override {}
    void OnInteractivePlaybackStart() override {}
    void OnInteractivePlaybackStop() override {}
};

// Keeps the third argument of each message in order of arrival, so a test can check both how many
// messages came and their wording.
class RecordingHandler : public UT_MessageHandler
{
public:
    int HandleMessage(MessageType, UT_String const&, UT_String const& text, UT_String const&, UT_String const&,
                      UT_String const&) override
    {
        // The text is copied into a std::string, so the record does not depend on the argument
        // after the call ends.
        texts.push_back(text.utf8());
        return 1;
    }
    std::vector<std::string> texts;
};

// A tool that fails whenever it is made current.
class FailingTool : public StubTool
{
public:
    using StubTool::StubTool;
    // The throw comes from activation and not from the constructor, so a manager can be built with
    // this tool registered and fails only when the tool is selected.
    void ActivateTool() override { throw std::runtime_error("the tool could not start"); }
};

// Runs an update slot on a fresh command state and returns what the slot left there. The direct
// connection makes the call synchronous, which is why passing the address of a local is allowed.
GUT_CmdUI Update(DT_DrawingToolManager& manager, std::string const& slot)
{
    GUT_CmdUI cmdUI;
    // invokeMethod returns false when no slot has this name and signature. Without the check, a
    // misspelled name would hand back an untouched state that looks like a real answer of
    // "disabled".
    bool const found =
        QMetaObject::invokeMethod(&manager, slot.c_str(), Qt::DirectConnection, Q_ARG(GUT_CmdUI*, &cmdUI));
    EXPECT_TRUE(found) << slot;
    return cmdUI;
}

// The slot has finished when this returns, so the caller can check its effects on the next line.
void Invoke(DT_DrawingToolManager& manager, std::string const& slot)
{
    // True means only that the slot was found and called. Whether the command changed anything is
    // for the caller to check.
    EXPECT_TRUE(QMetaObject::invokeMethod(&manager, slot.c_str(), Qt::DirectConnection)) << slot;
}

// The tool commands and the number each selects.
struct ToolCommand
{
    char const* name;
    ToolEnum tool;
};
// Each name is the middle of two slot names: "Grabber" gives OnGrabberTool and
// OnUpdateGrabberTool. The spelling has to match the slots exactly, since they are looked up as
// strings at run time.
std::vector<ToolCommand> const kToolCommands = {
    {"Grabber", ToolEnum::Grabber},
    {"CloseGap", ToolEnum::CloseGap},
    {"ContourEditor", ToolEnum::ContourEditor},
    {"EditTexture", ToolEnum::EditTexture},
    {"Ellipse", ToolEnum::Ellipse},
    {"Eraser", ToolEnum::Eraser},
    {"Brush", ToolEnum::Brush},
    {"Line", ToolEnum::Line},
    {"Paint", ToolEnum::Paint},
    {"PaintUnpainted", ToolEnum::PaintUnpainted},
    {"Pencil", ToolEnum::Pencil},
    {"Perspective", ToolEnum::Perspective},
    {"Dropper", ToolEnum::Dropper},
    {"Polyline", ToolEnum::Polyline},
    {"Rectangle", ToolEnum::Rectangle},
    {"RepositionAll", ToolEnum::RepositionAll},
    {"Select", ToolEnum::Select},
    {"Stroke", ToolEnum::Stroke},
    {"Unpaint", ToolEnum::Unpaint},
    {"Cutter", ToolEnum::Cutter},
    {"Scissor", ToolEnum::Scissor},
    {"Zoom", ToolEnum::Zoom},
    {"Text", ToolEnum::Text},
};

} // namespace

class DT_DrawingToolManagerTest : public DrawToolsFixture
{
};

TEST_F(DT_DrawingToolManagerTest, BuildsEveryRegisteredToolAndStartsWithTheBrush)
{
    DT_DrawingToolManager& manager = BuildManager();
    EXPECT_EQ(manager.objectName(), "DrawingToolManager");
    // The manager can be found in the global target list under its object name, and the entry has
    // to be this very object.
    EXPECT_EQ(GUT_ActionTargetList::GetInstance()->FindTarget("DrawingToolManager"), &manager);
    EXPECT_EQ(manager.GetRememberedTool(), ToolEnum::Brush);
    EXPECT_EQ(manager.GetDrawingTool(), Stub(ToolTypeEnum::VectorToolType, ToolEnum::Brush));
    ASSERT_NE(CurrentStub(), nullptr);
    // Building the manager makes the brush current exactly once. A second activation during set-up
    // would show here as 2.
    EXPECT_EQ(CurrentStub()->activations, 1);

    // A number listed in the vector tool order without a tool behind it would fail here, and the
    // message gives the number.
    for (ToolEnum tool : DT_DrawingToolManager::GetVectorToolOrder())
        EXPECT_NE(Stub(ToolTypeEnum::VectorToolType, tool), nullptr) << static_cast<int>(tool);
    for (ToolTypeEnum type : {ToolTypeEnum::BitmapToolType, ToolTypeEnum::SoundToolType, ToolTypeEnum::MediaToolType}) {
        for (ToolEnum tool : {ToolEnum::Zoom, ToolEnum::Grabber, ToolEnum::CanvasRotate})
            EXPECT_NE(Stub(type, tool), nullptr);
        // Only the navigation tools are built there, whatever else is registered.
        EXPECT_EQ(manager.GetTool(type, ToolEnum::Brush), nullptr);
    }
    // Asking for "no tool" or "no tool type" gives null instead of failing. The feature test below
    // relies on this when it looks up NoTool as its expected value.
    EXPECT_EQ(manager.GetTool(ToolTypeEnum::VectorToolType, ToolEnum::NoTool), nullptr);
    EXPECT_EQ(manager.GetTool(ToolTypeEnum::NoToolType, ToolEnum::Zoom), nullptr);
    EXPECT_EQ(manager.GetToolContext(ToolTypeEnum::NoToolType), nullptr);
}

TEST_F(DT_DrawingToolManagerTest, ToolTypeFollowsTheKindOfTheCurrentLevel)
{
    DT_DrawingToolManager& manager = BuildManager();
    EXPECT_EQ(manager.GetToolType(), ToolTypeEnum::VectorToolType);
    // Nothing is called on the manager between the checks: going to a cell of another level is
    // enough to change the type it reports.
    GoTo(Scan(), 0);
    EXPECT_EQ(manager.GetToolType(), ToolTypeEnum::BitmapToolType);
    GoTo(Voice(), 0);
    EXPECT_EQ(manager.GetToolType(), ToolTypeEnum::SoundToolType);
    // With no level there is neither a tool type nor a context, so callers of
    // GetCurrentToolContext have to expect null.
    GoNowhere();
    EXPECT_EQ(manager.GetToolType(), ToolTypeEnum::NoToolType);
    EXPECT_EQ(manager.GetCurrentToolContext(), nullptr);
}

// Which tool commands are enabled, by the level current and what has the focus.
TEST_F(DT_DrawingToolManagerTest, ToolCommandsAreEnabledByLevelKindAndFocus)
{
    enum class Level
    {
        None,
        Vector,
        Bitmap,
        Sound
    };
    enum class Focus
    {
        Nothing,
        DrawingView,
        XSheet
    };
    struct Case
    {
        Level level;
        Focus focus;
        ToolEnum tool;
        bool enabled;
    };
    // On a vector or bitmap level these rows need no focus at all. Without a level the focus
    // decides for the navigation tools: Zoom is off with nothing focused and on when the drawing
    // view has the focus, while Brush stays off in both cases.
    Case const cases[] = {
        {Level::None, Focus::Nothing, ToolEnum::Zoom, false},
        {Level::None, Focus::Nothing, ToolEnum::Brush, false},
        {Level::None, Focus::Nothing, ToolEnum::Grabber, false},
        {Level::None, Focus::DrawingView, ToolEnum::Zoom, true},
        {Level::None, Focus::XSheet, ToolEnum::Grabber, true},
        {Level::None, Focus::DrawingView, ToolEnum::Brush, false},
        {Level::Vector, Focus::Nothing, ToolEnum::Brush, true},
        {Level::Vector, Focus::Nothing, ToolEnum::Text, true},
        {Level::Bitmap, Focus::Nothing, ToolEnum::Zoom, true},
        {Level::Bitmap, Focus::Nothing, ToolEnum::Grabber, true},
        {Level::Bitmap, Focus::Nothing, ToolEnum::Brush, false},
        {Level::Bitmap, Focus::Nothing, ToolEnum::Select, false},
        {Level::Sound, Focus::DrawingView, ToolEnum::Pencil, false},
        {Level::Sound, Focus::Nothing, ToolEnum::Zoom, true},
    };
    // One manager serves all the rows, so each row sets the level and the focus afresh and does
    // not depend on the row before it.
    DT_DrawingToolManager& manager = BuildManager();
    for (Case const& c : cases) {
        switch (c.level) {
        case Level::None:
            GoNowhere();
            break;
        case Level::Vector:
            GoTo(Ink(), 0);
            break;
        case Level::Bitmap:
            GoTo(Scan(), 0);
            break;
        case Level::Sound:
            GoTo(Voice(), 0);
            break;
        }
        // Both flags are written for each row, so Focus::Nothing clears what an earlier row had
        // set.
        Host().drawingViewInFocus = c.focus == Focus::DrawingView;
        Host().xSheetInFocus = c.focus == Focus::XSheet;
        std::string name;
        // Finds the slot name that belongs to the row's number. A tool absent from the command
        // table would leave the name empty, and the slot asked for would be "OnUpdateTool".
        for (ToolCommand const& command : kToolCommands) {
            if (command.tool == c.tool)
                name = command.name;
        }
        SCOPED_TRACE(name + " level " + std::to_string(static_cast<int>(c.level)) + " focus " +
                     std::to_string(static_cast<int>(c.focus)));
        // The manager's own answer and the state of the button are checked against the same value,
        // so the two cannot drift apart unnoticed.
        EXPECT_EQ(manager.ToolShouldBeEnabled(c.tool), c.enabled);
        EXPECT_EQ(Update(manager, "OnUpdate" + name + "Tool").IsEnabled(), c.enabled);
    }
}

TEST_F(DT_DrawingToolManagerTest, EveryToolCommandSelectsItsToolAndChecksOnlyItsOwnButton)
{
    DT_DrawingToolManager& manager = BuildManager();
    // The commands run one after another on the same manager, so each starts from the tool the
    // previous one selected.
    for (ToolCommand const& command : kToolCommands) {
        SCOPED_TRACE(command.name);
        Invoke(manager, std::string("On") + command.name + "Tool");
        EXPECT_EQ(manager.GetRememberedTool(), command.tool);
        EXPECT_EQ(manager.GetDrawingTool(), Stub(ToolTypeEnum::VectorToolType, command.tool));
        GUT_CmdUI const own = Update(manager, std::string("OnUpdate") + command.name + "Tool");
        EXPECT_TRUE(own.IsEnabled());
        EXPECT_TRUE(own.IsOn());
        EXPECT_TRUE(own.IsChecked());
        // One other button is sampled each time: Brush, or Line when Brush itself is being tested.
        // After OnPaintTool, for example, the Brush button has to be off.
        std::string const other = command.tool == ToolEnum::Brush ? "Line" : "Brush";
        EXPECT_FALSE(Update(manager, "OnUpdate" + other + "Tool").IsOn());
    }
}

TEST_F(DT_DrawingToolManagerTest, SelectingAToolResetsTheOldOneAndActivatesTheNew)
{
    DT_DrawingToolManager& manager = BuildManager();
    // Taken before the switch, because CurrentStub means the line tool afterwards.
    StubTool* brush = CurrentStub();
    manager.SelectTool(ToolEnum::Line);
    StubTool* line = Stub(ToolTypeEnum::VectorToolType, ToolEnum::Line);
    EXPECT_EQ(brush->resets, 1);
    EXPECT_EQ(line->activations, 1);
    // The new tool is activated without being reset first; the reset belongs to the tool that is
    // left.
    EXPECT_EQ(line->resets, 0);
    // The group records its member chosen last. A cycle command that comes from outside the group
    // starts from this record.
    EXPECT_EQ(manager.GetToolGroup(DT_DrawingToolManager::BrushGroup).GetActive(), ToolEnum::Line);
}

TEST_F(DT_DrawingToolManagerTest, BrushOnASoundCellHandsTheCurrentRoleToTheTwinAndComesBackOnAVectorCell)
{
    DT_DrawingToolManager& manager = BuildManager();
    TwinManager twin;
    // The link is made in both directions, and the role is then given explicitly, so the test does
    // not depend on who held it before.
    manager.SetTwinToolManager(&twin);
    twin.SetTwinToolManager(&manager);
    manager.SetCurrentToolManager(true);
    // If the twin already had the role, the handover checked below would prove nothing.
    ASSERT_FALSE(twin.IsCurrentToolManager());

    // No brush is built for sound levels, so the lookup gives null and the role passes to the
    // twin. The number stays remembered, which is what brings the brush back later.
    GoTo(Voice(), 0);
    EXPECT_EQ(manager.GetDrawingTool(), nullptr);
    EXPECT_EQ(manager.GetRememberedTool(), ToolEnum::Brush);
    EXPECT_FALSE(manager.IsCurrentToolManager());
    EXPECT_TRUE(twin.IsCurrentToolManager());

    GoTo(Ink(), 1);
    EXPECT_EQ(manager.GetDrawingTool(), Stub(ToolTypeEnum::VectorToolType, ToolEnum::Brush));
    // The twin keeps the role until a command of this manager runs.
    EXPECT_TRUE(twin.IsCurrentToolManager());
    // Being the manager's tool is not enough for a button to show as on. Brush is the drawing tool
    // again here, yet its button is off while the twin holds the role.
    EXPECT_FALSE(Update(manager, "OnUpdateBrushTool").IsOn());

    // A tool command takes the role back as well as selecting its tool.
    Invoke(manager, "OnPencilTool");
    EXPECT_TRUE(manager.IsCurrentToolManager());
    EXPECT_FALSE(twin.IsCurrentToolManager());
    // The twin is a local and ends with this test, while the fixture still holds the manager, so
    // neither may keep a pointer to the other.
    manager.SetTwinToolManager(nullptr);
    twin.SetTwinToolManager(nullptr);
}

TEST_F(DT_DrawingToolManagerTest, TheSameNumberIsLookedUpAgainInTheContextOfANewLevel)
{
    DT_DrawingToolManager& manager = BuildManager();
    // Zoom suits this test because both the vector and the bitmap context have one: the same
    // number then stands for two different objects.
    manager.SelectTool(ToolEnum::Zoom);
    EXPECT_EQ(manager.GetDrawingTool(), Stub(ToolTypeEnum::VectorToolType, ToolEnum::Zoom));
    GoTo(Scan(), 0);
    EXPECT_EQ(manager.GetDrawingTool(), Stub(ToolTypeEnum::BitmapToolType, ToolEnum::Zoom));
    // The number did not change, but the vector tool was still left and has to be reset once.
    EXPECT_EQ(Stub(ToolTypeEnum::VectorToolType, ToolEnum::Zoom)->resets, 1);
}

// The cycle commands, from the remembered tool and the current-manager state before the command.
TEST_F(DT_DrawingToolManagerTest, CycleCommandsStepThroughTheirGroups)
{
    struct Case
    {
        char const* name;
        std::vector<ToolEnum> chosenBefore; // tools chosen in order before the command
        bool twinCurrent;
        char const* command;
        ToolEnum expected;
    };
    // A step happens only from inside the group. Pencil is a member, so the brush cycle moves on
    // to Rectangle. With Ellipse and then Paint chosen, the manager stands outside the group, so
    // the cycle returns to Ellipse, the member chosen last, without stepping past it.
    Case const cases[] = {
        {"pencil steps to rectangle", {ToolEnum::Pencil}, false, "OnCycleBrush", ToolEnum::Rectangle},
        {"line wraps to brush", {ToolEnum::Line}, false, "OnCycleBrush", ToolEnum::Brush},
        {"from outside the group, the brush", {ToolEnum::Paint}, false, "OnCycleBrush", ToolEnum::Brush},
        {"from outside, the member chosen last",
         {ToolEnum::Ellipse, ToolEnum::Paint},
         false,
         "OnCycleBrush",
         ToolEnum::Ellipse},
        {"back from the twin, the same tool", {ToolEnum::Pencil}, true, "OnCycleBrush", ToolEnum::Pencil},
        {"select group", {ToolEnum::Select}, false, "OnCycleSelect", ToolEnum::ContourEditor},
        {"paint group wraps", {ToolEnum::EditTexture}, false, "OnCyclePaint", ToolEnum::Paint},
        {"eraser group", {ToolEnum::Eraser}, false, "OnCycleEraser", ToolEnum::Cutter},
        {"zoom group", {ToolEnum::Zoom}, false, "OnCycleZoom", ToolEnum::Grabber},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each row clears what the groups remember. The row that chooses only
        // Paint expects Brush, and an Ellipse left over from another row would break it.
        DT_DrawingToolManager& manager = BuildManager();
        TwinManager twin;
        manager.SetTwinToolManager(&twin);
        twin.SetTwinToolManager(&manager);
        for (ToolEnum tool : c.chosenBefore)
            manager.SelectTool(tool);
        // Set after the selections, so that nothing they do to the role can alter the row. With
        // the twin current, OnCycleBrush only takes the role back and Pencil stays; with this
        // manager current, the same command gives Rectangle.
        manager.SetCurrentToolManager(!c.twinCurrent);
        Invoke(manager, c.command);
        EXPECT_EQ(manager.GetRememberedTool(), c.expected);
        EXPECT_EQ(manager.GetDrawingTool(), Stub(ToolTypeEnum::VectorToolType, c.expected));
        EXPECT_TRUE(manager.IsCurrentToolManager());
        // The twin ends with each pass, but the manager lives until the next one is built, so its
        // pointer has to be cleared here.
        manager.SetTwinToolManager(nullptr);
    }
}

TEST_F(DT_DrawingToolManagerTest, ACycleWhoseOtherMembersAreDisabledChangesNothing)
{
    DT_DrawingToolManager::ScopedToolFactories missing;
    // A null factory leaves the number without a tool, and a command without a tool is disabled.
    // With Cutter and Scissor gone, the eraser cycle has nowhere to go.
    missing.Register(ToolTypeEnum::VectorToolType, ToolEnum::Cutter, nullptr);
    missing.Register(ToolTypeEnum::VectorToolType, ToolEnum::Scissor, nullptr);
    DT_DrawingToolManager& manager = BuildManager();
    manager.SelectTool(ToolEnum::Eraser);
    StubTool* eraser = CurrentStub();
    Invoke(manager, "OnCycleEraser");
    EXPECT_EQ(manager.GetDrawingTool(), eraser);
    // No reset means that the cycle did not select the eraser anew: coming round to the starting
    // tool counts as no change.
    EXPECT_EQ(eraser->resets, 0);

    // Nothing attended: zoom and grabber are both disabled.
    manager.SelectTool(ToolEnum::Zoom);
    GoNowhere();
    Invoke(manager, "OnCycleZoom");
    EXPECT_EQ(manager.GetRememberedTool(), ToolEnum::Zoom);
}

TEST_F(DT_DrawingToolManagerTest, ToolForFeatureIsTheCurrentToolOrTheSelectTool)
{
    // Select claims the bits 1 to 16, 31 in all, and the contour editor three of them, 11 in all.
    // A feature among the two bits left over, 4 and 16, has to be answered by Select even while
    // the contour editor is current.
    constexpr uint32_t kSelectMask = 1 | 2 | 4 | 8 | 16;
    constexpr uint32_t kContourMask = 1 | 2 | 8;
    struct Case
    {
        ToolEnum current;
        CDrawTool::Feature feature;
        ToolEnum expected; // NoTool: none
    };
    // The current tool is asked first and Select second. The contour editor answers for two
    // features at once because it has both; neither it nor Select has view navigation, so that row
    // gives none. NoFeature asks for nothing, so Brush itself qualifies.
    Case const cases[] = {
        {ToolEnum::ContourEditor, CDrawTool::DeleteFeature, ToolEnum::ContourEditor},
        {ToolEnum::ContourEditor, CDrawTool::DeleteFeature | CDrawTool::SelectionFeature, ToolEnum::ContourEditor},
        {ToolEnum::ContourEditor, CDrawTool::ClipboardFeature, ToolEnum::Select},
        {ToolEnum::ContourEditor, CDrawTool::ViewNavigationFeature, ToolEnum::NoTool},
        {ToolEnum::Brush, CDrawTool::TransformFeature, ToolEnum::Select},
        {ToolEnum::Brush, CDrawTool::NoFeature, ToolEnum::Brush},
        {ToolEnum::Zoom, CDrawTool::ViewNavigationFeature, ToolEnum::Zoom},
    };
    // These replace the plain stubs and have to be added before the manager is built, which is
    // when the tools are made.
    Toolbox().Add(ToolTypeEnum::VectorToolType, ToolEnum::Select, kSelectMask);
    Toolbox().Add(ToolTypeEnum::VectorToolType, ToolEnum::ContourEditor, kContourMask);
    Toolbox().Add(ToolTypeEnum::VectorToolType, ToolEnum::Zoom, CDrawTool::ViewNavigationFeature);
    DT_DrawingToolManager& manager = BuildManager();
    for (Case const& c : cases) {
        manager.SelectTool(c.current);
        SCOPED_TRACE(static_cast<int>(c.current));
        EXPECT_EQ(manager.GetToolForFeature(c.feature), manager.GetTool(ToolTypeEnum::VectorToolType, c.expected));
    }
    manager.SelectTool(ToolEnum::Brush);
    EXPECT_EQ(manager.GetCurrentSelectionTool(), Stub(ToolTypeEnum::VectorToolType, ToolEnum::Select));
    // The bitmap context has no Select tool, so there is nothing to fall back on and the result is
    // null.
    GoTo(Scan(), 0);
    EXPECT_EQ(manager.GetCurrentSelectionTool(), nullptr);
}

TEST_F(DT_DrawingToolManagerTest, AFailingToolIsReportedAndNoExceptionLeavesTheSlot)
{
    DT_DrawingToolManager::ScopedToolFactories failing;
    failing.Register(ToolTypeEnum::VectorToolType, ToolEnum::Line,
                     [](DT_ToolContext& context) { return new FailingTool(context, ToolEnum::Line); });
    DT_DrawingToolManager& manager = BuildManager();
    RecordingHandler handler;
    // Declared after the handler and so destroyed before it: the setter does not outlive the
    // object it points to.
    UT_MsgHandlerSetter setter(&handler);
    // That this call returns is half of the check, since an exception leaving the slot would end
    // the test here.
    Invoke(manager, "OnLineTool");
    // A fatal check, because the next line reads the first element.
    ASSERT_EQ(handler.texts.size(), 1u);
    EXPECT_EQ(handler.texts[0], "the tool could not start");
}

TEST_F(DT_DrawingToolManagerTest, TheCurrentDrawingFollowsTheCell)
{
    DT_DrawingToolManager& manager = BuildManager();
    // A copy of the key, so it still names the first drawing after the cell has changed.
    AS_DrawingKey const first = manager.GetCurrentDrawingId();
    EXPECT_EQ(first.GetDopeSheetId(), Scene().GetId());
    EXPECT_NE(first.GetDrawingId(), -1);
    EXPECT_NE(CurrentVectorDrawing(), nullptr);
    EXPECT_FALSE(manager.IsLocked());

    GoTo(Ink(), 2);
    EXPECT_NE(manager.GetCurrentDrawingId().GetDrawingId(), first.GetDrawingId());

    // This cell is empty: the key is a default one, there is no drawing object, and IsLocked has
    // to answer false without one.
    GoTo(Ink(), 3);
    EXPECT_EQ(manager.GetCurrentDrawingId(), AS_DrawingKey());
    EXPECT_EQ(manager.GetDrawingObj(), nullptr);
    EXPECT_FALSE(manager.IsLocked());
    // A tool about to draw there gets a new drawing, made as an undo step of its own.
    bool existed = true;
    // Unlike GetDrawingObj, this call makes the missing drawing. The flag starts as true, so a
    // call that forgot to write it would fail the next check.
    EXPECT_NE(manager.LoadDrawingObj(&existed), nullptr);
    EXPECT_FALSE(existed);

    // Back to a cell that has a drawing, because the lock is set on the drawing object itself.
    GoTo(Ink(), 0);
    manager.GetDopeSheetDrawingObj()->LockDrawing(true);
    EXPECT_TRUE(manager.IsLocked());
    EXPECT_TRUE(manager.GetCurrentToolContext()->IsLocked());
}

TEST_F(DT_DrawingToolManagerTest, SettingsCommandsAreStoredAndANewManagerStartsWithThem)
{
    {
        // Both references point into a manager that the second BuildManager replaces. The inner
        // block keeps them out of reach afterwards.
        DT_DrawingToolManager& manager = BuildManager();
        DT_ToolsSettings& settings = manager.GrabToolSettings();
        // The starting values when nothing is stored: snapping on, merging off and gap closing
        // disabled. The commands below change all three, so a value that was not stored would
        // show.
        EXPECT_TRUE(settings.GetSnapToContour());
        EXPECT_FALSE(settings.GetMergeWithTopLayer());
        EXPECT_EQ(settings.GetGapValue(), DT_ToolsSettings::GapDisabled);
        EXPECT_TRUE(Update(manager, "OnUpdateAutoGapDisabled").IsChecked());
        EXPECT_TRUE(Update(manager, "OnUpdateCommandSnapContour").IsChecked());
        EXPECT_FALSE(Update(manager, "OnUpdateMergeToTopLayer").IsChecked());

        Invoke(manager, "OnMergeToTopLayer");
        Invoke(manager, "OnCommandSnapContour");
        Invoke(manager, "OnAutoGapLarge");
        // These two go through setters and not through commands, and they are not carried over:
        // the next manager has show strokes off and draw on top on, the opposite of what is set
        // here.
        settings.SetShowStrokes(true);
        settings.SetDrawOnTop(false);
        EXPECT_TRUE(Update(manager, "OnUpdateMergeToTopLayer").IsChecked());
        EXPECT_FALSE(Update(manager, "OnUpdateCommandSnapContour").IsChecked());
        EXPECT_TRUE(Update(manager, "OnUpdateAutoGapLarge").IsChecked());
        EXPECT_FALSE(Update(manager, "OnUpdateAutoGapDisabled").IsChecked());
        // The toggles are shown checked only on a vector level, and leave the enabled state alone.
        GoTo(Scan(), 0);
        // The merge setting is still on at this point; only its display depends on the level.
        GUT_CmdUI const merge = Update(manager, "OnUpdateMergeToTopLayer");
        EXPECT_FALSE(merge.IsChecked());
        EXPECT_FALSE(merge.IsEnabled());
    }
    GoTo(Ink(), 0);
    DT_DrawingToolManager& next = BuildManager();
    DT_ToolsSettings const& settings = next.GrabToolSettings();
    EXPECT_TRUE(settings.GetMergeWithTopLayer());
    EXPECT_FALSE(settings.GetSnapToContour());
    EXPECT_EQ(settings.GetGapValue(), DT_ToolsSettings::GapLarge);
    EXPECT_FALSE(settings.GetShowStrokes());
    EXPECT_TRUE(settings.GetDrawOnTop());
    EXPECT_EQ(next.GetRememberedTool(), ToolEnum::Brush);
}

TEST_F(DT_DrawingToolManagerTest, AStoredGapValueOutsideTheMenuIsKept)
{
    PR_Preferences::GetInstance()->StoreUserPref(UT_String("DrawingTools"), UT_String("GapClosing"), 7);
    // The preference called DrawOnTop backs the merge setting: the 1 stored here is what makes
    // GetMergeWithTopLayer true below.
    PR_Preferences::GetInstance()->StoreUserPref(UT_String("DrawingTools"), UT_String("DrawOnTop"), 1);
    // Made after the two stores, because it takes its starting values from the preferences.
    DT_ToolsSettings settings;
    // The stored 7 comes through unchanged although the enum has no menu entry for it, so code
    // that switches on the gap value has to cope with unnamed values.
    EXPECT_EQ(static_cast<int>(settings.GetGapValue()), 7);
    EXPECT_TRUE(settings.GetMergeWithTopLayer());
    settings.SetDrawOnTop(false);
    // SetDrawOnTop does not write to the preference of that name, so the stored 1 stays. The
    // default of -1 would show up if the entry were missing.
    EXPECT_EQ(PR_Preferences::GetInstance()->LoadUserPref(UT_String("DrawingTools"), UT_String("DrawOnTop"), -1), 1);
}

TEST_F(DT_DrawingToolManagerTest, DestroyingTheManagerLeavesNoObserverNorTarget)
{
    // Zoom is selected in both managers because it also exists for bitmap levels, so the level
    // change below has a tool to switch to.
    BuildManager().SelectTool(ToolEnum::Zoom);
    // The first manager goes; the notices below must reach only the second (the sanitizer sees any other call).
    BuildManager().SelectTool(ToolEnum::Zoom);
    GoTo(Scan(), 0);
    // After the level change, this notice is a second path by which a forgotten registration of
    // the first manager would be called.
    GR_GlobalPenStyleObservable().UpdateAllObserver(nullptr, OB_PenStyleUpdateData());
    // Both managers use the same name, so an entry left by the first one could be found here in
    // place of the second.
    EXPECT_EQ(GUT_ActionTargetList::GetInstance()->FindTarget("DrawingToolManager"), &Manager());
    EXPECT_EQ(Manager().GetDrawingTool(), Stub(ToolTypeEnum::BitmapToolType, ToolEnum::Zoom));
}

TEST_F(DT_DrawingToolManagerTest, AFontPropertyNoticeReachesTheCurrentToolOnly)
{
    DT_DrawingToolManager& manager = BuildManager();
    manager.SelectTool(ToolEnum::Text);
    // A null sender stands for a change made elsewhere, which the manager passes on to its current
    // tool.
    FUI_GlobalFontPropObservable().Notify(nullptr, OB_FontPropUpdateData::kBold, 1);
    FUI_GlobalFontPropObservable().Notify(nullptr, OB_FontPropUpdateData::kSize, 1);
    EXPECT_EQ(CurrentStub()->fontNotices,
              (std::vector<int32_t>{OB_FontPropUpdateData::kBold, OB_FontPropUpdateData::kSize}));
    EXPECT_TRUE(Stub(ToolTypeEnum::VectorToolType, ToolEnum::Brush)->fontNotices.empty());
    // A notice the manager sent itself does not come back to its tool.
    FUI_GlobalFontPropObservable().Notify(&manager, OB_FontPropUpdateData::kItalic, 1);
    // The count stays at 2: the italic notice named the manager as its sender and was dropped, so
    // a tool does not hear its own change again.
    EXPECT_EQ(CurrentStub()->fontNotices.size(), 2u);
}

// A tool's own tests take the real class under its number and stubs for every other.
TEST_F(DT_DrawingToolManagerTest, AToolboxGivesANumberBackToItsRealTool)
{
    // Adds nothing to the stub. It is a type of its own only so that dynamic_cast can tell which
    // factory made the tool.
    struct RealLine : StubTool
    {
        using StubTool::StubTool;
    };
    // Registered before the toolbox, so the box's stub covers it at first and UseRealTool has
    // something to uncover.
    DT_DrawingToolManager::ScopedToolFactories real;
    real.Register(ToolTypeEnum::VectorToolType, ToolEnum::Line,
                  [](DT_ToolContext& context) { return new RealLine(context, ToolEnum::Line); });
    {
        StubToolbox box = StubToolbox::Everything();
        EXPECT_EQ(dynamic_cast<RealLine*>(BuildManager().GetTool(ToolTypeEnum::VectorToolType, ToolEnum::Line)),
                  nullptr);
        // This affects managers built from now on, hence the new BuildManager on the next line.
        box.UseRealTool(ToolTypeEnum::VectorToolType, ToolEnum::Line);
        EXPECT_NE(dynamic_cast<RealLine*>(BuildManager().GetTool(ToolTypeEnum::VectorToolType, ToolEnum::Line)),
                  nullptr);
        EXPECT_NE(StubToolbox::Find(Manager(), ToolTypeEnum::VectorToolType, ToolEnum::Brush), nullptr);
    }
    // The box gone, the registry is as it was before it.
    EXPECT_NE(dynamic_cast<RealLine*>(BuildManager().GetTool(ToolTypeEnum::VectorToolType, ToolEnum::Line)), nullptr);
}

// Recorded drawings keep the colours they were recorded with until they are told to recolour themselves.
TEST_F(DT_DrawingToolManagerTest, AnEditedColourMarksEveryRecordedDrawingForRecolouring)
{
    DT_DrawingToolManager& manager = BuildManager();
    VS_CanvasObjManager* cache = VS_CanvasObjManager::Instance();
    VS_CanvasObjId const id = cache->GetUniqueId();
    SmPtr<VS_Shader> const recorded(new VS_CanvasObj(false));
    ASSERT_TRUE(cache->AddCanvasObj(id, recorded, 1.0f));
    // Both marks are cleared first, so whatever is set afterwards comes from the colour change.
    recorded->SetDirty(false);
    recorded->SetColorDirty(false);
    // The test never gives the recorded object a colour, so the marking does not depend on whether
    // a drawing uses the edited one.
    manager.OnColorChange(CM_ColorId_t(5));
    EXPECT_TRUE(recorded->IsColorDirty());
    // Only the colour mark is set: the recording itself stays valid and need not be made again.
    EXPECT_FALSE(recorded->IsDirty());
    // The cache is a shared instance that outlives the test, so the entry is taken out again.
    cache->DestroyAllCanvasObj(id);
}
