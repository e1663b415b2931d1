/*
 * Checks how window layouts are defined, fitted, applied, saved and restored. The predefined
 * tables give places as percentages of the usable screen area; fitting adjusts them to the least
 * sizes of the panels, and applying them moves the real windows. User layouts go through the
 * preferences under a slot prefix, with their name asked in a modal dialog that a ModalScript
 * answers. The fixture tests need a running application, while the WindowLayoutFitting tests work
 * on the tables alone.
 */
#include "LayoutTestSupport.h"

#include "app/shell/QDS_PanelCreators.h"
#include "foundation/preferences/PR_Preferences.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/support/ModalScript.h"
#include "uikit/toolbars/UI_CarbonFloatingToolBar.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <QValidator>

#include <stdexcept>
#include <tuple>

namespace {

// The prefix ends in a slash because section names such as "User Position2/Toolbar/" are made by
// appending to it. RestoreUserWindowPositions is also called below without the slash and must find
// the same slot.
UT_String const kSlot2("User Position2/");

// Types the text key by key into the name field (so that the validator filters it), then presses OK.
ModalScript::Step TypeName(QString const& text, QString* shown = nullptr)
{
    // The step runs later, when the dialog is open: the text is captured by value, but shown is a
    // bare pointer whose target must outlive the script.
    return [text, shown](QWidget* window) {
        auto* edit = window->findChild<QLineEdit*>(QStringLiteral("value"));
        ASSERT_TRUE(edit);
        // The field may already hold a name. It is emptied by hand because typing an empty text
        // sends no keys and would leave the old name standing.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        // The text is read before the click on OK, which ends the dialog.
        if (shown)
            *shown = edit->text();
        window->findChild<QPushButton*>(QStringLiteral("default"))->click();
    };
}

void PressCancel(QWidget* window)
{
    window->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
}

UT_String StoredName(UT_String const& section)
{
    return PR_Preferences::GetInstance()->LoadUserPref(section, UT_String("layountName"), UT_String("<none>"));
}

class WindowLayoutsTest : public LayoutTest
{
protected:
    // Every panel, editor and bar where the layout puts it.
    void ExpectLayoutApplied(char const* layoutName)
    {
        SCOPED_TRACE(layoutName);
        // The fitted layout is compared, not the raw table, because panels that need more room
        // than the table gives them are grown and their neighbours moved.
        QDS_PresetLayout const& layout = m_application->FittedLayout(UT_String(layoutName));
        struct
        {
            char const* panel;
            std::size_t entry;
        } const panels[] = {
            {QDS_PanelCreators::s_propertyBar, Entry::kPropertyBar},
            {QDS_PanelCreators::s_sceneList, Entry::kSceneList},
            {QDS_PanelCreators::s_templateBrowser, Entry::kTemplateBrowser},
            {QDS_PanelCreators::s_exposureSheet, Entry::kExposureSheet},
            {QDS_PanelCreators::s_functionEditor, Entry::kFunctionEditor},
            {QDS_PanelCreators::s_timeline, Entry::kTimeline},
        };
        for (auto const& [name, entry] : panels) {
            QWidget* panel = Panel(name);
            QDS_WindowInfo const& place = layout.windows[entry];
            // The frame's place; the size is the frame's, or the inside's for a window shown the first time on a
            // platform that tells its frame only then.
            QRect const expected = ExpectedPlace(panel, place);
            EXPECT_EQ(Frame(panel)->frameGeometry().topLeft(), expected.topLeft()) << name;
            EXPECT_TRUE(Frame(panel)->frameGeometry().size() == expected.size() ||
                        Frame(panel)->geometry().size() == expected.size())
                << name;
            // Any visibility other than 0 counts as shown. A hidden panel still exists and its
            // place is checked too, as for the timeline in "drawing", whose visibility is 0.
            EXPECT_EQ(Frame(panel)->isVisible(), place.visibility != 0) << name;
        }
        for (std::size_t which : {kDrawing, kCamera, kTop, kSide}) {
            QDS_WindowInfo const& place = layout.windows[which];
            QWidget* window = EditorWindow(which);
            // Unlike a panel, an editor that the layout hides must have no window at all. The
            // assertion ends the helper on a mismatch, so the remaining checks are skipped.
            ASSERT_EQ(window != nullptr, place.visibility != 0) << which;
            if (window) {
                EXPECT_EQ(Frame(window)->frameGeometry(), ExpectedPlace(window, place)) << which;
                EXPECT_TRUE(window->isVisible()) << which;
            }
        }
        // The bars are not placed by the percentages: the drawing bar has a fixed pixel position
        // in each predefined layout.
        EXPECT_EQ(m_drawingBar->Window()->pos(), QPoint(5, 124));
        // The scene bar stands below the drawing bar, a gap apart, in one column at the screen's left.
        EXPECT_EQ(m_sceneBar->Window()->x(), 5);
        // This is a lower bound, as the bar's height depends on the platform. A drawing bar 300
        // pixels high with its frame puts the scene bar at 432 or lower.
        EXPECT_GE(m_sceneBar->Window()->y(), 124 + m_drawingBar->Window()->frameGeometry().height() + 8);
        EXPECT_TRUE(m_drawingBar->Window()->isVisible());
    }
};

} // namespace

TEST_F(WindowLayoutsTest, TheThreePredefinedLayoutsHoldTheirTables)
{
    StartWithNewProject();
    struct
    {
        char const* layout;
        std::size_t entry;
        // The values are the name, x, y, width, height, visibility and splitter sizes. The
        // exposure sheet of "default" thus starts 62 percent across and 41 percent down, and ends
        // at 99 both ways.
        QDS_WindowInfo expected;
    } const cases[] = {
        {"default", Entry::kDrawingEditor, {UT_String(), 1, 1, 60, 64, 2, {}}},
        {"default", Entry::kExposureSheet, {UT_String("Exposure Sheet"), 62, 41, 37, 58, 2, {-1, 114, -1, 110}}},
        {"default", Entry::kTimeline, {UT_String("TimeLine"), 1, 66, 60, 33, 2, {250, -1, -1, 0}}},
        {"drawing", Entry::kTemplateBrowser, {UT_String("Template Browser"), 1, 70, 60, 28, 2, {150, -1, 200, -1}}},
        {"drawing", Entry::kTimeline, {UT_String("TimeLine"), 1, 66, 78, 32, 0, {400, -1, -1, 0}}},
        {"sceneplanning", Entry::kCameraEditor, {UT_String(), 1, 1, 56, 64, 2, {}}},
        {"sceneplanning", Entry::kPropertyBar, {UT_String("Property Bar"), 80, 1, 19, 35, 2, {}}},
        {"sceneplanning", Entry::kSceneList, {UT_String("Scene List"), 80, 64, 19, 34, 2, {}}},
    };
    for (auto const& c : cases) {
        QDS_PresetLayout const& layout = m_application->GetPresetLayout(UT_String(c.layout));
        EXPECT_EQ(layout.name, UT_String(c.layout));
        // An entry beyond the table throws here and fails the test, where plain indexing would
        // read past the end.
        QDS_WindowInfo const& window = layout.windows.at(c.entry);
        EXPECT_EQ(window.name, c.expected.name) << c.layout << " " << c.entry;
        EXPECT_EQ(std::tie(window.x, window.y, window.width, window.height, window.visibility),
                  std::tie(c.expected.x, c.expected.y, c.expected.width, c.expected.height, c.expected.visibility))
            << c.layout << " " << c.entry;
        EXPECT_EQ(window.splitterSizes, c.expected.splitterSizes) << c.layout << " " << c.entry;
    }
    EXPECT_EQ(m_application->GetPresetLayout(UT_String("Scene operation")).windows[Entry::kSceneOperationBar].name,
              UT_String("Scene operation"));
    // A user prefix is never a layout: it takes the "default" values.
    EXPECT_EQ(m_application->GetPresetLayout(kSlot2).name, UT_String("default"));
}

TEST_F(WindowLayoutsTest, EachPredefinedLayoutPlacesEveryWindowByItsTable)
{
    StartWithPanels();
    // Stored places that a predefined layout must not read.
    StoreInt(UT_String("Property Bar"), "AreaLeft", 3);
    // If these were read, the camera editor would be missing from "sceneplanning", which shows it,
    // and the property bar would not stand at its 80 percent.
    StoreInt(UT_String("Editor camera"), "State", 0);
    // The bar is moved and saved away from (5, 124), the place that ExpectLayoutApplied demands,
    // so a stored position that was read would show.
    m_drawingBar->Window()->move(300, 300);
    m_drawingBar->SaveState();

    // Each layout is applied over the one before, so windows must also be hidden and brought back:
    // "drawing" hides the timeline that "default" then shows again.
    m_application->OnRestoreScenePlanningWindowPositions();
    ExpectLayoutApplied("sceneplanning");
    m_application->OnRestoreDrawingWindowPositions();
    ExpectLayoutApplied("drawing");
    m_application->OnRestoreDefaultWindowPositions();
    ExpectLayoutApplied("default");
}

TEST_F(WindowLayoutsTest, ALayoutAppliedWithoutAProjectChangesNothing)
{
    StartWithPanels();
    m_application->DeletePanel(UT_String(QDS_PanelCreators::s_propertyBar));
    QWidget* bar = Frame(Panel(QDS_PanelCreators::s_timeline));
    bar->setGeometry(40, 50, 200, 100);
    bar->show();
    ASSERT_TRUE(m_application->CloseWorkingDoc(false));
    // The place is taken after the project is closed, so whatever closing does to the windows is
    // not put down to the layout.
    QRect const before = bar->frameGeometry();

    m_application->OnRestoreScenePlanningWindowPositions();

    EXPECT_EQ(bar->frameGeometry(), before);
    EXPECT_TRUE(bar->isVisible());
    // "sceneplanning" shows editors, but without a project there is nothing for them to edit, and
    // none may be opened.
    EXPECT_TRUE(m_application->GetEditorWindows().empty());
}

TEST_F(WindowLayoutsTest, AUserLayoutIsSavedUnderItsNameAndRestoredAsItWas)
{
    StartWithPanels();
    QMainWindow& mainWindow = *m_application->GetMainWindow();
    auto* playback = new GUT_ToolBar(QStringLiteral("playback_toolbar"), &mainWindow);
    auto* grid = new GUT_ToolBar(QStringLiteral("grid_toolbar"), &mainWindow);
    // Neither bar is put in the top area, where the default layout docks them, so a restored
    // docking can be told from the default one.
    mainWindow.addToolBar(Qt::BottomToolBarArea, playback);
    mainWindow.addToolBar(Qt::RightToolBarArea, grid);
    // This layout opens the camera, top and side editors but not the drawing editor, which gives
    // the saved layout a set of editors that differs from that of "default".
    m_application->OnRestoreScenePlanningWindowPositions();
    QWidget* bar = Panel(QDS_PanelCreators::s_propertyBar);
    bar->move(120, 140);
    QWidget* top = EditorWindow(kTop);
    ASSERT_TRUE(top);
    Frame(top)->setGeometry(30, 40, 200, 150);
    // The place is taken before saving, as the later default layout moves the same panel.
    QRect const barPlace = bar->frameGeometry();

    {
        // The script must exist before the save command, which opens the name dialog and returns
        // when it is closed. That no step is left pending proves the dialog did open.
        ModalScript script({TypeName(QStringLiteral("Inking"))});
        m_application->OnSaveWindowPositions2();
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(StoredName(kSlot2), UT_String("Inking"));
    GUT_CmdUI save, load;
    m_application->OnUpdateSaveWindowPositions2(&save);
    m_application->OnUpdateRestoreSavedWindowPositions2(&load);
    EXPECT_EQ(save.GetText(), UT_String("Save Layout: Inking"));
    EXPECT_EQ(load.GetText(), UT_String("Load Layout: Inking"));

    m_application->OnRestoreDefaultWindowPositions();
    // These two assertions show that the default layout really changed the docking and the
    // editors; without them the checks after the restore could pass on windows that were never
    // disturbed.
    ASSERT_EQ(mainWindow.toolBarArea(playback), Qt::TopToolBarArea);
    ASSERT_TRUE(EditorWindow(kDrawing));
    m_application->OnRestoreSavedWindowPositions2();

    EXPECT_EQ(mainWindow.toolBarArea(playback), Qt::BottomToolBarArea);
    EXPECT_EQ(mainWindow.toolBarArea(grid), Qt::RightToolBarArea);
    EXPECT_EQ(bar->frameGeometry(), barPlace);
    // Restoring must also close what the saved layout did not hold, so the drawing editor goes and
    // exactly three editors remain.
    EXPECT_EQ(EditorWindow(kDrawing), nullptr);
    ASSERT_TRUE(EditorWindow(kCamera));
    ASSERT_TRUE(EditorWindow(kSide));
    ASSERT_TRUE(EditorWindow(kTop));
    EXPECT_EQ(Frame(EditorWindow(kTop))->frameGeometry(), QRect(30, 40, 200, 150));
    EXPECT_EQ(m_application->GetEditorWindows().size(), 3u);
}

TEST_F(WindowLayoutsTest, TheNameDialogRefusesSlashesAndDotsAndAnEmptyNameIsTheSlotsDefault)
{
    StartWithPanels();
    // Each row gives the keys typed, the text left in the field and the name stored. For "a/b.c"
    // the slash and the dot are refused one key at a time and "abc" remains. The rows share one
    // slot, so "./" also shows that the default name replaces the "Ink-2_x y" stored just before.
    struct
    {
        char const* typed;
        char const* shown;
        char const* stored;
    } const cases[] = {
        {"a/b.c", "abc", "abc"},
        {"Ink-2_x y", "Ink-2_x y", "Ink-2_x y"},
        {"./", "", "Layout 1"},
        {"", "", "Layout 1"},
    };
    for (auto const& c : cases) {
        QString shown;
        {
            // A new script is made for each row, and the block ends it before the results are
            // read.
            ModalScript script({TypeName(QString::fromUtf8(c.typed), &shown)});
            m_application->OnSaveWindowPositions1();
        }
        EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(StoredName(UT_String("User Position1/")), UT_String(c.stored)) << c.typed;
    }

    std::unique_ptr<QValidator> const validator = QDS_WindowLayouts::MakeLayoutNameValidator();
    // The empty text is intermediate and not invalid, because a line edit refuses a change that
    // its validator calls invalid and the field could then not be cleared.
    for (auto const& [text, state] :
         {std::pair{"Ink/1", QValidator::Invalid}, std::pair{"v1.2", QValidator::Invalid},
          std::pair{"", QValidator::Intermediate}, std::pair{"Clean up 2", QValidator::Acceptable}}) {
        // validate takes the text and the cursor position by reference, so both need variables of
        // their own.
        QString input = QString::fromUtf8(text);
        int position = 0;
        EXPECT_EQ(validator->validate(input, position), state) << text;
    }
}

TEST_F(WindowLayoutsTest, ACancelledNameDialogStoresNothing)
{
    StartWithPanels();
    {
        ModalScript script({PressCancel});
        m_application->OnSaveWindowPositions3();
    }
    // Name, window place and docking are stored separately, so each is checked for having been
    // left out.
    EXPECT_EQ(StoredName(UT_String("User Position3/")), UT_String("<none>"));
    EXPECT_EQ(StoredInt(UT_String("User Position3/Property Bar"), "AreaLeft"), -12345);
    EXPECT_TRUE(PR_Preferences::GetInstance()
                    ->LoadUserBinaryPref(UT_String("User Position3/Toolbar/"), UT_String("location"))
                    .empty());
    GUT_CmdUI load;
    // The item is enabled first, so that finding it disabled proves the update did it.
    load.SetEnabled(true);
    m_application->OnUpdateRestoreSavedWindowPositions3(&load);
    EXPECT_FALSE(load.IsEnabled());
    EXPECT_EQ(load.GetText(), UT_String("No Layout Saved"));
    GUT_CmdUI save;
    m_application->OnUpdateSaveWindowPositions3(&save);
    // With nothing stored, the save item still offers the slot under its default name.
    EXPECT_EQ(save.GetText(), UT_String("Save Layout: Layout 3"));
}

TEST_F(WindowLayoutsTest, TheUserLayoutItemsAreDisabledWithoutAProject)
{
    StartWithNewProject();
    ASSERT_TRUE(m_application->CloseWorkingDoc(false));
    GUT_CmdUI save, load;
    // Both items start enabled, so the disabled state below can come only from the update
    // handlers.
    save.SetEnabled(true);
    load.SetEnabled(true);
    m_application->OnUpdateSaveWindowPositions1(&save);
    m_application->OnUpdateRestoreSavedWindowPositions1(&load);
    EXPECT_FALSE(save.IsEnabled());
    EXPECT_FALSE(load.IsEnabled());
}

TEST_F(WindowLayoutsTest, AnEmptyPrefixIsRefused)
{
    StartWithNewProject();
    EXPECT_THROW(m_application->RestoreUserWindowPositions(UT_String()), std::out_of_range);
    EXPECT_THROW(m_application->SaveUserWindowPositions(UT_String()), std::out_of_range);
}

TEST_F(WindowLayoutsTest, AStoredDockLayoutThatDoesNotReadGivesTheDefaultDocking)
{
    StartWithPanels();
    QMainWindow& mainWindow = *m_application->GetMainWindow();
    auto* playback = new GUT_ToolBar(QStringLiteral("playback_toolbar"), &mainWindow);
    mainWindow.addToolBar(Qt::BottomToolBarArea, playback);
    // Saving by prefix needs no name dialog, so no script is set up. It yields real dock bytes for
    // the damaged copies below.
    m_application->SaveUserWindowPositions(kSlot2);
    std::string const good =
        PR_Preferences::GetInstance()->LoadUserBinaryPref(UT_String("User Position2/Toolbar/"), UT_String("location"));
    // With more than 16 bytes, both the half and the first three bytes are true cuts of the stored
    // layout.
    ASSERT_GT(good.size(), 16u);

    // The garbage is built with its length of 22 because its second byte is zero; without the
    // length the string would end after the first byte.
    struct
    {
        char const* what;
        std::string bytes;
    } const cases[] = {
        {"truncated", good.substr(0, good.size() / 2)},
        {"first bytes only", good.substr(0, 3)},
        {"garbage", std::string("\xff\x00\x12\x34 not a dock layout", 22)},
        {"bytes flipped", std::string(good.rbegin(), good.rend())},
    };
    for (auto const& c : cases) {
        // The previous round left the bar in the top area. It is put back at the bottom, or the
        // check would pass even if the restore did nothing.
        mainWindow.addToolBar(Qt::BottomToolBarArea, playback);
        PR_Preferences::GetInstance()->StoreUserBinaryPref(UT_String("User Position2/Toolbar/"), UT_String("location"),
                                                           c.bytes);
        m_application->RestoreUserWindowPositions(UT_String("User Position2"));
        EXPECT_EQ(mainWindow.toolBarArea(playback), Qt::TopToolBarArea) << c.what;
    }
    // Text that is not hexadecimal reads as no dock layout at all.
    mainWindow.addToolBar(Qt::BottomToolBarArea, playback);
    // The value is stored as plain text, because StoreUserBinaryPref would encode it and the
    // reader would never meet characters that are not hexadecimal.
    PR_Preferences::GetInstance()->StoreUserPref(UT_String("User Position2/Toolbar/"), UT_String("location"),
                                                 UT_String("zz-not-hex"));
    m_application->RestoreUserWindowPositions(kSlot2);
    EXPECT_EQ(mainWindow.toolBarArea(playback), Qt::TopToolBarArea);
}

// The main window stands where the layout's shown editors stand together, and panels too small for what they hold
// grow, the windows beside them giving way, the editors together with the main window.
TEST(WindowLayoutFitting, TheMainWindowHoldsTheShownEditorsAndPanelsGrowToTheirLeastSizes)
{
    QDS_WindowLayouts::LayoutMap layouts;
    QDS_WindowLayouts::AddPredefinedLayouts(layouts);
    // Just the place is compared; names, visibility and splitter sizes are left out.
    auto const box = [](QDS_WindowInfo const& w) { return std::tuple(w.x, w.y, w.width, w.height); };
    EXPECT_EQ(box(QDS_WindowLayouts::MainWindowPlace(layouts[UT_String("default")])), std::tuple(1, 1, 60, 64));
    // The camera editor is 56 wide, but the box around all shown editors reaches from 1 to 79, one
    // short of the property bar at 80.
    EXPECT_EQ(box(QDS_WindowLayouts::MainWindowPlace(layouts[UT_String("sceneplanning")])), std::tuple(1, 1, 78, 64));

    // Nothing asked: the tables stand as they are.
    QDS_WindowLayouts::MinimumSizes none{};
    for (char const* name : {"default", "drawing", "sceneplanning"}) {
        QDS_PresetLayout const fitted = QDS_WindowLayouts::FittedToMinimumSizes(layouts[UT_String(name)], none);
        // The loop ends before the drawing bar's entry, so the bars are not compared.
        for (std::size_t entry = 0; entry < Entry::kDrawingBar; ++entry)
            EXPECT_EQ(box(fitted.windows[entry]), box(layouts[UT_String(name)].windows[entry])) << name << entry;
    }

    // A tall property bar pushes the exposure sheet below it down.
    QDS_WindowLayouts::MinimumSizes tallBar{};
    // Least sizes are a width and a height in the tables' percentages. The width of 10 is already
    // met, so the bar keeps its 21, while its height grows to 52.
    tallBar[Entry::kPropertyBar] = {10, 52};
    QDS_PresetLayout const pushed = QDS_WindowLayouts::FittedToMinimumSizes(layouts[UT_String("default")], tallBar);
    EXPECT_EQ(box(pushed.windows[Entry::kPropertyBar]), std::tuple(62, 1, 21, 52));
    // The bar now ends at 53 and a gap of 1 puts the sheet at 54. Its lower edge stays at 99, so
    // its height shrinks from 58 to 45. The timeline stands in another column and keeps its place.
    EXPECT_EQ(box(pushed.windows[Entry::kExposureSheet]), std::tuple(62, 54, 37, 45));
    EXPECT_EQ(box(pushed.windows[Entry::kTimeline]), std::tuple(1, 66, 60, 33));

    // A tall library at the bottom grows upwards, and the main window with its drawing editor gives way.
    QDS_WindowLayouts::MinimumSizes tallLibrary{};
    tallLibrary[Entry::kTemplateBrowser] = {30, 46};
    QDS_PresetLayout const raised = QDS_WindowLayouts::FittedToMinimumSizes(layouts[UT_String("drawing")], tallLibrary);
    // The library must end by 99, so a height of 46 makes it start at 53. The drawing editor gives
    // way to end at 52, one short of it, which leaves 51 of height, and the main window follows
    // its editor.
    EXPECT_EQ(box(raised.windows[Entry::kTemplateBrowser]), std::tuple(1, 53, 60, 46));
    EXPECT_EQ(box(raised.windows[Entry::kDrawingEditor]), std::tuple(1, 1, 60, 51));
    EXPECT_EQ(box(QDS_WindowLayouts::MainWindowPlace(raised)), std::tuple(1, 1, 60, 51));
}

// Two panels of one row that need more than the row: the one beside the main window pushes it back, and all stand
// side by side at their least widths.
TEST(WindowLayoutFitting, APanelThatGivesWayButNeedsItsRoomPushesOnToTheMainWindow)
{
    QDS_WindowLayouts::LayoutMap layouts;
    QDS_WindowLayouts::AddPredefinedLayouts(layouts);
    QDS_WindowLayouts::MinimumSizes wide{};
    // With both least widths met and 99 as the right limit, the list starts at 83 at the latest,
    // the bar at 57 and the main window ends by 56. The checks below are bounds, so the fitting
    // may share out any spare room differently.
    wide[Entry::kPropertyBar] = {25, 10};
    wide[Entry::kSceneList] = {16, 10};
    QDS_PresetLayout const fitted = QDS_WindowLayouts::FittedToMinimumSizes(layouts[UT_String("drawing")], wide);
    QDS_WindowInfo const& bar = fitted.windows[Entry::kPropertyBar];
    QDS_WindowInfo const& list = fitted.windows[Entry::kSceneList];
    QDS_WindowInfo const main = QDS_WindowLayouts::MainWindowPlace(fitted);
    EXPECT_GE(bar.width, 25);
    EXPECT_GE(list.width, 16);
    EXPECT_LE(list.x + list.width, 99);
    // The strict comparisons demand a gap between neighbours, not mere contact.
    EXPECT_LT(bar.x + bar.width, list.x);
    EXPECT_LT(main.x + main.width, bar.x);
    // The drawing editor must shrink together with the main window, whose place is the box of the
    // shown editors.
    EXPECT_EQ(fitted.windows[Entry::kDrawingEditor].width, main.width);
    // Below the row, the exposure sheet still starts beside the timeline's column.
    EXPECT_LE(fitted.windows[Entry::kTemplateBrowser].x + fitted.windows[Entry::kTemplateBrowser].width,
              fitted.windows[Entry::kExposureSheet].x);
}

// One area for every window: the screen's available area right of the floating bars' column. The main window
// stands at the box of the shown editors, and the drawing editor fills its workspace.
TEST_F(WindowLayoutsTest, TheMainWindowStandsAtItsEditorsBoxAndTheDrawingEditorFillsItsWorkspace)
{
    StartWithPanels();
    m_application->OnRestoreDefaultWindowPositions();
    QRect const area = m_screens.PrimaryAvailableGeometry();
    QMainWindow* main = m_application->GetMainWindow();
    QRect const frame = main->frameGeometry();
    // The column ends at the drawing bar's right edge, and the percentages apply to what is left
    // of the area beyond it.
    int const column = m_drawingBar->Window()->x() + m_drawingBar->Window()->width();
    // Beside the bars, as wide as the drawing editor's share of the area less the bars.
    EXPECT_GT(frame.left(), column);
    EXPECT_EQ(frame.top(), area.top() + area.height() / 100);
    // For an area 1920 wide and a column ending at 70, the share is 1850 * 60 / 100 = 1110 pixels.
    // The tolerance of 4 takes up rounding.
    EXPECT_NEAR(frame.width(), (area.width() - column) * 60 / 100, 4);
    QWidget* editor = EditorWindow(kDrawing);
    ASSERT_NE(editor, nullptr);
    // The editor's frame is a child of the workspace, so its geometry is in the workspace's own
    // coordinates and starts at (0, 0), whatever the percentages say.
    EXPECT_EQ(Frame(editor)->geometry(), QRect(QPoint(0, 0), Frame(editor)->parentWidget()->size()));
    // The panels stand beside it, not over it.
    EXPECT_GT(Panel(QDS_PanelCreators::s_propertyBar)->frameGeometry().left(), frame.right());
}
