/*
 * Loads tool bar definitions from XML text and checks either the exact error message or the tool
 * bar that comes out. Each fixture test writes its text to the same bar.xml and runs a loader,
 * which resolves action ids through the fixture's shortcut table. The window loader fills a tool
 * bar that the test owns, so its state can be examined after a throw. The floating loader returns
 * a new tool bar, which is also registered as a command target under its id. The last test does
 * without the fixture and loads the bundle's own files.
 */
#include "uikit/toolbars/RM_LoadToolBars.h"

#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/definitions/RM_LoadDefinitions.h"
#include "uikit/resources/ResourceFolder.h"
#include "uikit/toolbars/ToolFixture.h"
#include "uikit/toolbars/UI_CarbonFloatingToolBar.h"
#include "uikit/toolbars/UI_CarbonToolBar.h"

#include <QFile>

#include <stdexcept>

namespace {

class RM_LoadToolBarsTest : public ToolFixture
{
protected:
    // These three ids are the only ones in the shortcut table, so an element with another action,
    // such as "nope", is undefined. Pencil and brush are toggles, undo is a plain push.
    RM_LoadToolBarsTest()
    {
        AddTool("pencil", true);
        AddTool("brush", true);
        AddTool("undo", false);
    }

    // Opening with WriteOnly truncates, so a short text leaves no tail of a longer one before it.
    // The file is closed, and so flushed, when it leaves the scope, hence the loader can read it
    // as soon as this returns. A failed ASSERT leaves only this function; the caller still goes on
    // to load.
    void Put(char const* text) const
    {
        // QFile creates a file but not its folder.
        QDir().mkpath(m_folder.Root());
        QFile file(m_folder.Root() + QStringLiteral("/bar.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // Returns the message of the error, or an empty string when nothing was thrown, so comparing
    // with "" means the load succeeded. Other exception types pass through and fail the test. The
    // tool bar belongs to the caller, who can then check what a failed load left in it.
    std::string WindowError(char const* text, UI_CarbonToolBar& toolBar)
    {
        Put(text);
        try {
            RM_LoadToolBars(UT_String("bar.xml"), m_accelerators, &toolBar);
        } catch (std::runtime_error const& error) {
            return error.what();
        }
        return {};
    }

    // Same convention as WindowError. The returned tool bar is a temporary that dies within the
    // statement, so even a load that succeeds leaves no tool bar behind.
    std::string FloatingError(char const* text)
    {
        Put(text);
        try {
            RM_LoadFloatingToolBar(nullptr, m_accelerators, UT_String("bar.xml"));
        } catch (std::runtime_error const& error) {
            return error.what();
        }
        return {};
    }

    // The loaders get bare file names such as "bar.xml", which have to resolve to the files
    // written under its Root().
    ResourceFolder m_folder;
};

} // namespace

// An error anywhere in the file must come before the tool bar is created. In the row with the ids
// "t" and "second", the first tool bar is valid by itself, yet Created() stays false because the
// second one is refused.
TEST_F(RM_LoadToolBarsTest, WindowToolBarErrorsStopTheLoadUncreated)
{
    struct Case
    {
        char const* file;
        char const* error;
    };
    // The id "default" means a list of default names only after another tool bar. In the row where
    // it comes second, its element lacks a name; in the next row it is the first tool bar, so its
    // element is read as an ordinary one and the missing action is reported instead.
    Case const cases[] = {
        {"<toolbar-def><toolbar/></toolbar-def>", "toolbar with no id"},
        {"<toolbar-def><toolbar id=\"t\"><element/></toolbar></toolbar-def>", "toolbar element with no action"},
        {"<toolbar-def><toolbar id=\"t\"><element action=\"nope\"/></toolbar></toolbar-def>",
         "toolbar element with undefined action"},
        {"<toolbar-def><toolbar id=\"t\"><group_tool><element action=\"pencil\"/></group_tool></toolbar></toolbar-def>",
         "group_tool with no id"},
        {"<toolbar-def><toolbar id=\"t\"><group_tool id=\"g\"><element action=\"nope\"/></group_tool></toolbar>"
         "</toolbar-def>",
         "toolbar element with undefined action"},
        {"<toolbar-def><toolbar id=\"t\"><button action=\"pencil\"/></toolbar></toolbar-def>",
         "error while parsing toolbar definition file, invalid element"},
        {"<toolbar-def><toolbar id=\"t\"/><toolbar id=\"second\"/></toolbar-def>",
         "error while parsing toolbar definition file, invalid element"},
        {"<toolbar-def><toolbar id=\"t\"/><toolbar id=\"default\"><element/></toolbar></toolbar-def>",
         "default toolbar element with no name"},
        {"<toolbar-def><toolbar id=\"default\"><element name=\"pencil\"/></toolbar></toolbar-def>",
         "toolbar element with no action"},
        {"<menu-def/>", "error while parsing toolbar definition file, invalid root element"},
        {"<toolbar-def><toolbar", "error while parsing toolbar definition file"},
    };
    for (Case const& c : cases) {
        // A new tool bar for each row, so that a row which did create one could not affect the
        // next.
        UI_CarbonToolBar toolBar(nullptr, "window carbon toolbar");
        EXPECT_EQ(WindowError(c.file, toolBar), c.error) << c.file;
        EXPECT_FALSE(toolBar.Created()) << c.file;
    }
    UI_CarbonToolBar toolBar(nullptr, "missing");
    try {
        // No test writes absent.xml, so this reaches the error for opening, which has its own text
        // apart from the parse errors.
        RM_LoadToolBars(UT_String("absent.xml"), m_accelerators, &toolBar);
        ADD_FAILURE() << "a missing file loads";
    } catch (std::runtime_error const& error) {
        EXPECT_STREQ(error.what(), "cannot open toolbar definition file");
    }
    RM_LoadToolBars(UT_String("absent.xml"), m_accelerators, nullptr); // no tool bar: the file is not even opened
}

// One file mixes what is kept with what is passed over. The first tool bar is filtered out whole,
// so its bogus child raises no error, and "main" becomes the tool bar. Unknown children inside the
// group and inside the default list are ignored.
TEST_F(RM_LoadToolBarsTest, WindowToolBarReadsItemsDefaultsAndFilters)
{
    UI_CarbonToolBar toolBar(nullptr, "window carbon toolbar");
    EXPECT_EQ(WindowError("<toolbar-def>"
                          "<toolbar id=\"skipped\" platform=\"macos\"><bogus/></toolbar>"
                          "<toolbar id=\"main\">"
                          "<element action=\"undo\" platform=\"macos\"/>"
                          "<group_tool id=\"draw\" text=\"IDS_NO_SUCH_LABEL\"><element action=\"pencil\"/><other/>"
                          "<element action=\"brush\"/></group_tool>"
                          "<popup/><!-- comment -->"
                          "</toolbar>"
                          "<toolbar id=\"default\"><element name=\"undo\"/><x/><element name=\"separator\"/>"
                          "<element name=\"nothing\"/></toolbar>"
                          "</toolbar-def>",
                          toolBar),
              "");
    ASSERT_TRUE(toolBar.Created());
    EXPECT_EQ(toolBar.Identifier(), QStringLiteral("org.quendala.studio.main"));
    auto const& elements = toolBar.AllowedElements();
    // The three are undo, the draw group and the pop-up; the XML comment counts for nothing.
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0].identifier, "undo") << "filters inside a tool bar have no effect";
    EXPECT_EQ(elements[1].identifier, "draw");
    EXPECT_EQ(elements[1].label, UT_String("IDS_NO_SUCH_LABEL")) << "a label without text shows its id";
    // Pencil and brush; the unknown element between them neither counts nor ends the group.
    EXPECT_EQ(elements[1].actions.size(), 2u);
    // The pop-up carries no actions and no icon names, which is what KindOf takes for a camera
    // list.
    EXPECT_EQ(UI_CarbonToolBar::KindOf(elements[2]), UI_CarbonToolBar::eCameraList);
    EXPECT_EQ(elements[2].identifier, "") << "a pop-up without id is no error";
    // Names are kept in file order without being checked against the elements: "nothing" stays
    // although no element has that id.
    EXPECT_EQ(toolBar.DefaultNames(), (std::vector<std::string>{"undo", "separator", "nothing"}));
}

TEST_F(RM_LoadToolBarsTest, FileWithOnlyTheDefaultIdMakesAToolBarOfThatId)
{
    UI_CarbonToolBar toolBar(nullptr, "window carbon toolbar");
    EXPECT_EQ(
        WindowError("<toolbar-def><toolbar id=\"default\"><element action=\"undo\"/></toolbar></toolbar-def>", toolBar),
        "");
    EXPECT_TRUE(toolBar.Created());
    EXPECT_EQ(toolBar.Identifier(), QStringLiteral("org.quendala.studio.default"));
    // With no tool bar in the file the unknown menu element is passed over, whereas an unknown
    // button inside a tool bar is an error in the table above.
    UI_CarbonToolBar empty(nullptr, "empty");
    EXPECT_EQ(WindowError("<toolbar-def><menu/></toolbar-def>", empty), "");
    EXPECT_FALSE(empty.Created()) << "no tool bar in the file: nothing created, no error";
}

TEST_F(RM_LoadToolBarsTest, FloatingToolBarErrors)
{
    struct Case
    {
        char const* file;
        char const* error;
    };
    // In the second and third rows a valid pencil element comes before the faulty one, so the
    // error strikes when the tool bar already exists and has to be undone. The third row also
    // shows that a floating group needs no id: the undefined action is reported, not the group.
    Case const cases[] = {
        {"<toolbar-def><toolbar/></toolbar-def>", "toolbar with no id"},
        {"<toolbar-def><toolbar id=\"fb\"><element action=\"pencil\"/><element/></toolbar></toolbar-def>",
         "toolbar element with no action"},
        {"<toolbar-def><toolbar id=\"fb\"><element action=\"pencil\"/><group_tool><element action=\"nope\"/>"
         "</group_tool></toolbar></toolbar-def>",
         "toolbar element with undefined action"},
        {"<action-def/>", "error while parsing toolbar definition file, invalid root element"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(FloatingError(c.file), c.error) << c.file;
        // The tool bar made before the error is gone with its target name (and LeakSanitizer sees no leak).
        EXPECT_EQ(GUT_ActionTargetList::GetInstance()->FindTarget("fb"), nullptr) << c.file;
    }
}

// The tool bars before and after "tools" both hold the undefined action "nope". The load succeeds
// only if the "lite" one is filtered out before its elements are read and reading stops after the
// first tool bar accepted.
TEST_F(RM_LoadToolBarsTest, FloatingToolBarTakesTheFirstToolBarAndSkipsPopups)
{
    Put("<toolbar-def>"
        "<toolbar id=\"lite\" product=\"lite\"><element action=\"nope\"/></toolbar>"
        "<toolbar id=\"tools\"><element action=\"undo\"/><popup id=\"p\"/>"
        "<group_tool><element action=\"pencil\"/><element action=\"brush\"/></group_tool>"
        "<group_tool><element action=\"brush\"/></group_tool><group_tool/></toolbar>"
        "<toolbar id=\"ignored\"><element action=\"nope\"/></toolbar>"
        "</toolbar-def>");
    std::unique_ptr<UI_CarbonFloatingToolBar> toolBar =
        RM_LoadFloatingToolBar(nullptr, m_accelerators, UT_String("bar.xml"));
    ASSERT_TRUE(toolBar);
    EXPECT_EQ(toolBar->objectName(), QStringLiteral("tools"));
    EXPECT_EQ(GUT_ActionTargetList::GetInstance()->FindTarget("tools"), toolBar.get());
    ASSERT_EQ(toolBar->Buttons().size(), 3u) << "one single, one group, a group of one as a single; empty: none";
    // A menu is what sets a group button apart: undo has none, pencil with brush has one, and the
    // group holding brush alone is made like a single button.
    EXPECT_EQ(toolBar->Buttons()[0]->GetMenuHandle(), nullptr);
    EXPECT_NE(toolBar->Buttons()[1]->GetMenuHandle(), nullptr);
    EXPECT_EQ(toolBar->Buttons()[2]->GetMenuHandle(), nullptr);

    // When every tool bar is filtered out the result is a null pointer, not an error, so callers
    // have to test for it.
    Put("<toolbar-def><toolbar id=\"lite\" product=\"lite\"/></toolbar-def>");
    EXPECT_EQ(RM_LoadFloatingToolBar(nullptr, m_accelerators, UT_String("bar.xml")), nullptr);
}

TEST(RM_LoadBundleToolBarsTest, TheBundleFilesLoadAgainstTheBundleActions)
{
    ScratchHome home;
    // Cleared here and again at the end, so that this test neither sees preferences held from
    // another test nor leaves its own behind.
    PR_Preferences::ClearInstance();
    UI_Accelerators accelerators;
    QObject owner;
    // The actions have to be loaded first: a tool bar element whose action is not in the table
    // makes the load throw.
    RM_LoadActions(UT_String("actions.xml"), accelerators, &owner);
    {
        UI_CarbonToolBar toolBar(nullptr, "editor carbon toolbar");
        RM_LoadToolBars(UT_String("default_tool_bar.xml"), accelerators, &toolBar);
        ASSERT_TRUE(toolBar.Created());
        // The loader accepts default names that match nothing, so a misspelt name in the bundle
        // file would pass silently. Each name must therefore be one of the four standard items or
        // have a shown item.
        for (std::string const& name : toolBar.DefaultNames()) {
            bool const standard =
                name == "separator" || name == "space" || name == "flexible_space" || name == "customize";
            EXPECT_TRUE(standard || toolBar.FindShownItem(name)) << name << " makes an item";
        }
        // Checked by itself because the loop above would also pass if the default list did not
        // name it.
        EXPECT_NE(toolBar.FindShownItem("camera_list"), nullptr);
    }
    struct Bar
    {
        char const* file;
        char const* name;
        // A group counts as one button, however many tools its menu holds.
        std::size_t buttons;
    };
    for (Bar const& bar :
         {Bar{"drawing_tool_bar.xml", "drawing_toolbar", 8}, Bar{"scene_tool_bar.xml", "scene_toolbar", 5}}) {
        std::unique_ptr<UI_CarbonFloatingToolBar> toolBar =
            RM_LoadFloatingToolBar(nullptr, accelerators, UT_String(bar.file));
        ASSERT_TRUE(toolBar) << bar.file;
        EXPECT_EQ(toolBar->objectName(), QString::fromLatin1(bar.name));
        EXPECT_EQ(toolBar->Buttons().size(), bar.buttons) << bar.file;
        for (UI_BevelToolButton* button : toolBar->Buttons()) {
            EXPECT_FALSE(button->icon().isNull()) << bar.file << " " << button->toolTip().toStdString();
        }
        GUT_CmdUI state;
        toolBar->OnUpdateShowToolBar(&state);
        // The bar has not been shown yet, so the command offers to show it. An underscore in the
        // text would mean that the raw name, such as drawing_toolbar, stands where its label
        // belongs.
        EXPECT_EQ(state.GetText().ToQString().startsWith(QStringLiteral("Show ")), true);
        EXPECT_FALSE(state.GetText().ToQString().contains(QLatin1Char('_'))) << "the name has its text";
    }
    PR_Preferences::ClearInstance();
}
