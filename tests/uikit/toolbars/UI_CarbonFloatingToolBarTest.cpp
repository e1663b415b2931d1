/*
 * Checks the floating tool bar's layout, its stored place and visibility, and how its buttons
 * follow and run their actions. Tests set flags on the fixture's receivers, call Validate to make
 * the buttons take them over, then look at the buttons. Place and visibility pass through the
 * preferences under the tool bar's name, so a second tool bar of the same name reads what the
 * first one saved.
 */
#include "uikit/toolbars/UI_CarbonFloatingToolBar.h"

#include "uikit/toolbars/ToolFixture.h"
#include "uikit/toolbars/UI_CarbonToolBar.h"
#include "uikit/windows/UI_QuenDalaStyle.h"

#include <QCloseEvent>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QTimer>

#include <stdexcept>

namespace {

class UI_CarbonFloatingToolBarTest : public ToolFixture
{
protected:
    UI_CarbonFloatingToolBarTest()
    {
        AddTool("select", true, "icons/select.png");
        AddTool("pencil", true, "icons/pencil.png");
        AddTool("brush", true, "icons/brush.png");
    }

    GUT_Action* Action(char const* id) const { return m_accelerators.GetAction(QString::fromLatin1(id)); }

    // The slot is looked up by name at run time, so a rename has to be matched here. Called from
    // the tool bar's own thread it runs at once, and the buttons are up to date on return.
    static void Validate(UI_CarbonFloatingToolBar& toolBar) { QMetaObject::invokeMethod(&toolBar, "validate"); }

    // Writes the three values RestoreState reads, under the tool bar's name as section; it has to
    // run before RestoreState.
    static void Store(char const* section, int x, int y, int visible)
    {
        PR_Preferences& preferences = *PR_Preferences::GetInstance();
        preferences.StoreUserPref(UT_String(section), UT_String("x"), x);
        preferences.StoreUserPref(UT_String(section), UT_String("y"), y);
        preferences.StoreUserPref(UT_String(section), UT_String("visible"), visible);
    }
};

} // namespace

TEST_F(UI_CarbonFloatingToolBarTest, ButtonsStackInOneColumnOfSquares)
{
    UI_CarbonFloatingToolBar toolBar("drawing_toolbar");
    // The height of 20 belongs to the empty window only: the first button makes it 40, not 60.
    EXPECT_EQ(toolBar.Window()->size(), QSize(40, 20));
    toolBar.AddAction(Action("select"));
    EXPECT_EQ(toolBar.Window()->height(), 40);
    EXPECT_EQ(toolBar.Buttons()[0]->geometry(), QRect(0, 0, 40, 40));
    // Nine groups join the single button, and each group is one button: 10 buttons of 40 make a
    // height of 400, and the last one starts at 9 * 40 = 360.
    for (int i = 1; i < 10; ++i) {
        toolBar.AddActions({Action("pencil"), Action("brush")});
    }
    EXPECT_EQ(toolBar.Window()->size(), QSize(40, 400));
    EXPECT_EQ(toolBar.Buttons()[9]->geometry(), QRect(0, 360, 40, 40));
}

TEST_F(UI_CarbonFloatingToolBarTest, ButtonThatCannotBeMadeThrowsAndAddsNothing)
{
    UI_CarbonFloatingToolBar toolBar("drawing_toolbar");
    toolBar.AddAction(Action("select"));
    EXPECT_THROW(toolBar.AddAction(nullptr), std::runtime_error);
    // One null action spoils the whole group: the valid pencil gets no button of its own either.
    EXPECT_THROW(toolBar.AddActions({Action("pencil"), nullptr}), std::runtime_error);
    EXPECT_EQ(toolBar.Buttons().size(), 1u);
    EXPECT_EQ(toolBar.Window()->height(), 40) << "the window does not grow for a button that was not made";
    EXPECT_THROW(UI_BevelToolButton(std::vector<GUT_Action*>{}, nullptr, QRect()), std::runtime_error);
}

// Without a drawing bar, another bar's default place is below the drawing bar's, a gap apart.
TEST_F(UI_CarbonFloatingToolBarTest, RestoresStoredPlacesOrTheDefaults)
{
    struct Case
    {
        char const* name;
        bool store;
        int x, y, visible;
        bool useDefaults;
        QPoint place;
        bool shown;
    };
    // One bad value discards the whole stored state. With visible 7, or x 40000, the stored y of
    // 200 is dropped too and the bar is shown at its default place, (5, 132). A visible of 0 is
    // valid and keeps the bar hidden at (300, 200), unless the defaults are asked for.
    Case const cases[] = {
        {"drawing_toolbar", false, 0, 0, 0, false, QPoint(5, 124), true},
        {"scene_toolbar", false, 0, 0, 0, false, QPoint(5, 132), true},
        {"scene_toolbar", true, 300, 200, 0, false, QPoint(300, 200), false},
        {"scene_toolbar", true, 300, 200, 1, false, QPoint(300, 200), true},
        {"scene_toolbar", true, 300, 200, 0, true, QPoint(5, 132), true},
        {"scene_toolbar", true, 300, 200, 7, false, QPoint(5, 132), true},
        {"scene_toolbar", true, 40000, 200, 1, false, QPoint(5, 132), true},
    };
    for (Case const& c : cases) {
        // The rows share names, so what an earlier row stored must go before a row that expects
        // nothing stored.
        PR_Preferences::GetInstance()->DeleteUserPref(UT_String(c.name));
        if (c.store) {
            Store(c.name, c.x, c.y, c.visible);
        }
        UI_CarbonFloatingToolBar toolBar(c.name);
        toolBar.RestoreState(c.useDefaults);
        EXPECT_EQ(toolBar.Window()->pos(), c.place) << c.name << " " << c.x << " " << c.visible;
        EXPECT_EQ(toolBar.Window()->isVisible(), c.shown) << c.name << " " << c.x << " " << c.visible;
    }
}

TEST_F(UI_CarbonFloatingToolBarTest, CloseHidesAndTheShowCommandBringsItBackWhereItWas)
{
    UI_CarbonFloatingToolBar toolBar("drawing_toolbar");
    toolBar.RestoreState(true);
    toolBar.Window()->move(60, 70);
    // close() returns false because the window refuses the close event and only hides, which is
    // why the same window can come back at (60, 70) below.
    EXPECT_FALSE(toolBar.Window()->close());
    EXPECT_FALSE(toolBar.Window()->isVisible());
    GUT_CmdUI hidden;
    toolBar.OnUpdateShowToolBar(&hidden);
    EXPECT_TRUE(hidden.IsEnabled());
    EXPECT_FALSE(hidden.IsChecked());
    toolBar.OnShowToolBar();
    EXPECT_TRUE(toolBar.Window()->isVisible());
    EXPECT_EQ(toolBar.Window()->pos(), QPoint(60, 70));
    GUT_CmdUI shown;
    toolBar.OnUpdateShowToolBar(&shown);
    EXPECT_TRUE(shown.IsOn());
    EXPECT_FALSE(shown.IsChecked()) << "the text tells the state, a tick beside Hide would read as hidden";
    toolBar.SaveState();
    UI_CarbonFloatingToolBar again("drawing_toolbar");
    // Passing false reads the stored state; true, as above, would put the bar at its default
    // place.
    again.RestoreState(false);
    EXPECT_EQ(again.Window()->pos(), QPoint(60, 70));
    EXPECT_TRUE(again.Window()->isVisible());
}

TEST_F(UI_CarbonFloatingToolBarTest, GroupMenuPickRunsTheToolAndMakesItCurrentWithItsOnPicture)
{
    UI_CarbonFloatingToolBar toolBar("drawing_toolbar");
    toolBar.AddActions({Action("pencil"), Action("brush")});
    UI_BevelToolButton* button = toolBar.Buttons().front();
    ASSERT_TRUE(button->GetMenuHandle());
    EXPECT_EQ(button->CurrentAction(), Action("pencil"));
    Receiver("brush").m_on = true; // the tool manager turns the chosen tool on
    // Menu entries follow the order given to AddActions, so index 1 is brush. The action has run
    // when trigger() returns, and no Validate call follows: the pick itself has to refresh the
    // button's state and picture.
    button->GetMenuHandle()->actions().at(1)->trigger();
    EXPECT_EQ(Receiver("brush").m_runs, 1);
    EXPECT_EQ(button->CurrentAction(), Action("brush"));
    EXPECT_TRUE(button->IsGroupOn());
    EXPECT_TRUE(button->property("isOn").toBool());
    // QIcon has no equality operator, so the cache keys are compared. They match only if
    // LoadIconRef hands out the same icon again for the same name and flag.
    EXPECT_EQ(button->icon().cacheKey(), UI_CarbonToolBar::LoadIconRef(UT_String("icons/brush.png"), true).cacheKey());
    EXPECT_TRUE(button->GetMenuHandle()->actions().at(1)->isChecked());
    button->click();
    EXPECT_EQ(Receiver("brush").m_runs, 2) << "the button runs the current tool";
}

TEST_F(UI_CarbonFloatingToolBarTest, SingleButtonShowsTheToggledPictureAndModalDialogsDisableAll)
{
    UI_CarbonFloatingToolBar toolBar("drawing_toolbar");
    toolBar.AddAction(Action("select"));
    toolBar.AddActions({Action("pencil"), Action("brush")});
    UI_BevelToolButton* select = toolBar.Buttons()[0];
    Receiver("select").m_on = true;
    Validate(toolBar);
    EXPECT_TRUE(select->isChecked());
    EXPECT_EQ(select->icon().cacheKey(), UI_CarbonToolBar::LoadIconRef(UT_String("icons/select.png"), true).cacheKey());
    Receiver("pencil").m_enabled = false;
    Receiver("brush").m_enabled = false;
    Validate(toolBar);
    EXPECT_FALSE(toolBar.Buttons()[1]->isEnabled()) << "a group with no enabled tool is disabled";
    // Enabled again so that the group's disabled state inside the dialog can come only from the
    // dialog.
    Receiver("brush").m_enabled = true;

    bool sawDisabled = false;
    QDialog dialog;
    // Runs inside the event loop of exec(), when the dialog is already modal; reject() then ends
    // that loop.
    QTimer::singleShot(0, &dialog, [&] {
        Validate(toolBar);
        sawDisabled = !select->isEnabled() && !toolBar.Buttons()[1]->isEnabled();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(sawDisabled);
    // Closing the dialog is not enough for this check: the buttons are validated again before they
    // are expected to be enabled.
    Validate(toolBar);
    EXPECT_TRUE(select->isEnabled());
    EXPECT_TRUE(toolBar.Buttons()[1]->isEnabled());
}

TEST_F(UI_CarbonFloatingToolBarTest, TheChosenToolsButtonShowsPressedInTheApplicationsStyle)
{
    // Declared before the tool bar so that it outlives the buttons; QWidget::setStyle does not
    // take ownership.
    UI_QuenDalaStyle style;
    UI_CarbonFloatingToolBar toolBar("drawing_toolbar");
    toolBar.AddAction(Action("select"));
    toolBar.AddActions({Action("pencil"), Action("brush")});
    for (UI_BevelToolButton* button : toolBar.Buttons())
        button->setStyle(&style);
    Validate(toolBar);
    std::vector<QImage> plain;
    for (UI_BevelToolButton* button : toolBar.Buttons())
        plain.push_back(button->grab().toImage());
    Receiver("select").m_on = true;
    // Brush is not the group's first tool, so the group button has to make it current as well as
    // look pressed.
    Receiver("brush").m_on = true;
    Validate(toolBar);
    for (std::size_t k = 0; k < plain.size(); ++k) {
        QImage const chosen = toolBar.Buttons()[k]->grab().toImage();
        // The pixel loop reads both pictures by the same coordinates, so they must be equal in
        // size.
        ASSERT_EQ(chosen.size(), plain[k].size());
        // The ring around the icon, where only a bevel draws: the toggled picture alone changes nothing there.
        int differing = 0;
        for (int y = 0; y < chosen.height(); ++y)
            for (int x = 0; x < chosen.width(); ++x) {
                bool const ring = x < 4 || y < 4 || x >= chosen.width() - 4 || y >= chosen.height() - 4;
                differing += ring && chosen.pixel(x, y) != plain[k].pixel(x, y) ? 1 : 0;
            }
        // For a picture of 40 by 40 pixels the ring holds 1600 - 32 * 32 = 576 pixels, and more
        // than 80 of them have to change. A few stray pixels are therefore not taken for a bevel.
        EXPECT_GT(differing, 2 * chosen.width()) << "button " << k;
    }
}

TEST_F(UI_CarbonFloatingToolBarTest, ShowCommandReachesTheToolBarByName)
{
    UI_CarbonFloatingToolBar toolBar("drawing_toolbar");
    GUT_Action show(QStringLiteral("show"), QKeySequence(), nullptr, "showDrawingToolBar");
    // The action knows the tool bar only by this name, which has to match the one given to the
    // constructor. Validating first lets the tool bar report that the command is enabled.
    show.Connect(GUT_ActionTarget(std::string("drawing_toolbar")), "1OnShowToolBar()");
    show.validateAction();
    EXPECT_TRUE(show.isEnabled());
    show.activateAction();
    EXPECT_TRUE(toolBar.Window()->isVisible());
}
