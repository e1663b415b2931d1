/*
 * Checks the window tool bar: which kind of item an element makes, how identifiers map back to
 * elements, and how items follow their actions, the camera list and the stored settings. Tests
 * build a tool bar with MakeToolBar, change flags on the fixture's receivers and call Validate to
 * bring the items up to date. Shown items and visibility are stored under the tool bar's
 * identifier, so a later tool bar made with the same id starts from them and not from its default
 * set.
 */
#include "uikit/toolbars/UI_CarbonToolBar.h"

#include "uikit/toolbars/CameraListWidget.h"
#include "uikit/toolbars/ToolFixture.h"
#include "uikit/toolbars/UI_CustomizeToolBarDialog.h"

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

using Element = UI_CarbonToolBar::CarbonToolBarElement;

class UI_CarbonToolBarTest : public ToolFixture
{
protected:
    UI_CarbonToolBarTest()
    {
        AddTool("undo", false, "icons/undo.png");
        AddTool("grid", true, "icons/grid.png");
        AddTool("pencil", true, "icons/pencil.png");
        AddTool("brush", true, "icons/brush.png");
    }

    // A tool bar with a push, a toggle, a group and a camera list, created with the default set given.
    std::unique_ptr<UI_CarbonToolBar> MakeToolBar(std::vector<std::string> const& defaults, char const* id = "main")
    {
        // The allowed elements and the default names go in before Create, which settles the items
        // to show: those stored under the identifier if there are any, otherwise the defaults.
        auto toolBar = std::make_unique<UI_CarbonToolBar>(nullptr, "editor carbon toolbar");
        toolBar->AddAllowedAction(m_accelerators.GetAction(QStringLiteral("undo")), UT_String());
        toolBar->AddAllowedAction(m_accelerators.GetAction(QStringLiteral("grid")), UT_String("Grid"));
        toolBar->AddAllowedActionPopup(
            "draw", UT_String(),
            {m_accelerators.GetAction(QStringLiteral("pencil")), m_accelerators.GetAction(QStringLiteral("brush"))});
        toolBar->AddAllowedCameraList("cameras", UT_String("Camera"));
        toolBar->SetDefaultAction(defaults);
        // The id becomes part of the identifier, "main" giving org.quendala.studio.main. Tool bars
        // meant to be independent need different ids, or they share their stored items.
        toolBar->Create(UT_String(id));
        return toolBar;
    }

    // Runs the update at a moment the test chooses, without waiting for the application to become
    // idle.
    static void Validate(UI_CarbonToolBar& toolBar) { QMetaObject::invokeMethod(&toolBar, "validate"); }
};

} // namespace

TEST_F(UI_CarbonToolBarTest, KindFollowsActionsAndIconNames)
{
    GUT_Action* undo = m_accelerators.GetAction(QStringLiteral("undo"));
    GUT_Action* grid = m_accelerators.GetAction(QStringLiteral("grid"));
    struct Case
    {
        Element element;
        UI_CarbonToolBar::ItemKind kind;
    };
    // The braces hold identifier, label, actions and icon names. One action makes a push or a
    // toggle, whatever the number of names; two actions make a pop-up with two names but no item
    // with one. Without actions an element is a camera list, unless it has an icon name, which
    // leaves it without an item.
    Case const cases[] = {
        {{"a", {}, {undo}, {}}, UI_CarbonToolBar::ePush},
        {{"a", {}, {undo}, {UT_String("x"), UT_String("y")}}, UI_CarbonToolBar::ePush},
        {{"a", {}, {grid}, {}}, UI_CarbonToolBar::eToggle},
        {{"a", {}, {undo, grid}, {UT_String("x"), UT_String("y")}}, UI_CarbonToolBar::ePopup},
        {{"a", {}, {undo, grid}, {UT_String("x")}}, UI_CarbonToolBar::eNoItem},
        {{"a", {}, {}, {}}, UI_CarbonToolBar::eCameraList},
        {{"a", {}, {}, {UT_String("x")}}, UI_CarbonToolBar::eNoItem},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(UI_CarbonToolBar::KindOf(cases[i].element), cases[i].kind) << "case " << i;
    }
}

TEST_F(UI_CarbonToolBarTest, IdentifiersAndLookupByTheTextAfterTheLastDot)
{
    auto toolBar = MakeToolBar({"undo", "separator", "nowhere", "customize"});
    // Adding undo a second time, after creation, changes neither the default identifiers nor the
    // number of items checked below.
    toolBar->AddAllowedAction(m_accelerators.GetAction(QStringLiteral("undo")), UT_String());
    EXPECT_EQ(toolBar->ItemIdentifier("undo"), QStringLiteral("org.quendala.studio.main.undo"));
    // Standard items keep their bare names; other names get the tool bar's prefix, even "nowhere",
    // which matches no element.
    EXPECT_EQ(toolBar->FillDefaultIdentifiers(), (QStringList{"org.quendala.studio.main.undo", "separator",
                                                              "org.quendala.studio.main.nowhere", "customize"}));
    // The four standard items come before the tool bar's own elements; the row number in the
    // customize test counts on this.
    EXPECT_EQ(toolBar->FillAllowedIdentifiers().mid(0, 5),
              (QStringList{"customize", "separator", "space", "flexible_space", "org.quendala.studio.main.undo"}));
    struct Case
    {
        char const* identifier;
        char const* found;
    };
    // Only the text after the last dot is compared, so "anything.cameras" is found despite its
    // foreign prefix. There must be a dot with text on both sides: "undo", ".undo" and
    // "main.undo." all find nothing.
    Case const cases[] = {
        {"org.quendala.studio.main.draw", "draw"},
        {"anything.cameras", "cameras"},
        {"x.undo", "undo"},
        {"undo", nullptr},
        {".undo", nullptr},
        {"", nullptr},
        {"org.quendala.studio.main.nowhere", nullptr},
        {"main.undo.", nullptr},
    };
    for (Case const& c : cases) {
        Element const* element = toolBar->FindItemByIdetifier(QString::fromLatin1(c.identifier));
        // The "(none)" text stands for a null result on both sides, so a miss can be compared and
        // printed like a name.
        EXPECT_EQ(element ? element->identifier : std::string("(none)"), c.found ? c.found : "(none)") << c.identifier;
    }
    // An element whose own identifier holds a "." never gets an item.
    toolBar->AddAllowedCameraList("with.dot", UT_String());
    // The full identifier ends in "with.dot", so the lookup sees only "dot", which is no element's
    // identifier.
    EXPECT_EQ(toolBar->CreateToolbarItemForIdentifier(toolBar->ItemIdentifier("with.dot")), nullptr);
    // The unknown default name stands among the identifiers but makes no item.
    EXPECT_EQ(toolBar->FindShownItem("nowhere"), nullptr);
    EXPECT_NE(toolBar->FindShownItem("undo"), nullptr);
    EXPECT_EQ(toolBar->GetToolBar()->actions().size(), 3) << "undo, separator, customize";
}

TEST_F(UI_CarbonToolBarTest, IdleValidationFollowsTheActions)
{
    auto toolBar = MakeToolBar({"undo", "grid", "draw", "cameras"});
    TToolbarItem* grid = toolBar->FindShownItem("grid");
    TToolbarItem* draw = toolBar->FindShownItem("draw");
    TToolbarItem* undo = toolBar->FindShownItem("undo");
    ASSERT_TRUE(grid && draw && undo);
    QIcon const gridOff = UI_CarbonToolBar::LoadIconRef(UT_String("icons/grid.png"), false);
    QIcon const gridOn = UI_CarbonToolBar::LoadIconRef(UT_String("icons/grid.png"), true);
    // A toggle starts with its off picture, before any validation.
    EXPECT_EQ(grid->ShownIcon().cacheKey(), gridOff.cacheKey());

    Receiver("grid").m_on = true;
    Receiver("undo").m_enabled = false;
    Validate(*toolBar);
    EXPECT_EQ(grid->ShownIcon().cacheKey(), gridOn.cacheKey()) << "a toggle without its own on icon shows the shadow";
    EXPECT_FALSE(undo->Widget()->isEnabled());
    EXPECT_EQ(draw->CurrentChoice(), -1) << "no tool on: no choice yet";

    Receiver("pencil").m_on = true;
    Receiver("brush").m_on = true;
    Validate(*toolBar);
    // Both tools are on; pencil is index 0 and brush index 1, and the later one is kept.
    EXPECT_EQ(draw->CurrentChoice(), 1) << "the last action on wins";
    // The pop-up shows brush's plain picture although the tool is on, whereas a group on the
    // floating tool bar shows the toggled one.
    EXPECT_EQ(draw->ShownIcon().cacheKey(),
              UI_CarbonToolBar::LoadIconRef(UT_String("icons/brush.png"), false).cacheKey());

    Receiver("pencil").m_on = false;
    Receiver("brush").m_on = false;
    Validate(*toolBar);
    EXPECT_EQ(draw->CurrentChoice(), 1) << "all off keeps the choice";

    // Enabled again so that undo can be disabled inside the dialog only because of the dialog.
    Receiver("undo").m_enabled = true;
    bool sawDisabled = false;
    QDialog dialog;
    // Runs inside the loop of exec(), while the dialog is modal, and ends that loop with reject().
    QTimer::singleShot(0, &dialog, [&] {
        Validate(*toolBar);
        sawDisabled = !undo->Widget()->isEnabled() && !grid->Widget()->isEnabled() && !draw->Widget()->isEnabled() &&
                      !toolBar->FindShownItem("cameras")->Widget()->isEnabled();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(sawDisabled) << "every item is disabled while a modal dialog is open";
    Validate(*toolBar);
    EXPECT_TRUE(undo->Widget()->isEnabled());
    // The camera list has no action to report a state, so this shows that validation alone enables
    // it again.
    EXPECT_TRUE(toolBar->FindShownItem("cameras")->Widget()->isEnabled());
}

TEST_F(UI_CarbonToolBarTest, ClicksAndMenuPicksRunTheirActionsAfterTheEvent)
{
    auto toolBar = MakeToolBar({"undo", "draw"});
    auto* undo = qobject_cast<QToolButton*>(toolBar->FindShownItem("undo")->Widget());
    auto* draw = qobject_cast<QToolButton*>(toolBar->FindShownItem("draw")->Widget());
    ASSERT_TRUE(undo && draw && draw->menu());
    // The action is posted to the event queue, so the count stays 0 until processEvents() delivers
    // it. A group pick on the floating tool bar, by contrast, has run when trigger() returns.
    undo->click();
    EXPECT_EQ(Receiver("undo").m_runs, 0) << "posted, not run at once";
    draw->menu()->actions().at(1)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(Receiver("undo").m_runs, 1);
    EXPECT_EQ(Receiver("brush").m_runs, 1);
    EXPECT_EQ(Receiver("pencil").m_runs, 0);
}

TEST_F(UI_CarbonToolBarTest, CameraPickedInOneChooserIsSelectedInAll)
{
    CameraListWidget cameras(nullptr);
    // The choosers reach the camera list through this hook, so it is set before any tool bar is
    // made. Locals are destroyed in reverse order, so both tool bars go before the override ends
    // and the list is destroyed.
    UT_Hook<CameraListWidget*>::ScopedOverride const installed(CameraListWidget::Hook(), &cameras);
    int changes = 0;
    QObject::connect(&cameras, &CameraListWidget::selectionChanged, [&changes] { ++changes; });
    // Made while the list is still empty, so its chooser has to follow the later insertions; the
    // second tool bar is made afterwards and has to fill its chooser on creation.
    auto first = MakeToolBar({"cameras"}, "first");
    cameras.insertItem(UT_String("Default camera"));
    cameras.insertItem(UT_String("Close-up"));
    cameras.setCurrentItem(0);
    auto second = MakeToolBar({"cameras", "cameras"}, "second");
    auto* a = qobject_cast<QComboBox*>(first->FindShownItem("cameras")->Widget());
    auto* b = qobject_cast<QComboBox*>(second->FindShownItem("cameras")->Widget());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(b->count(), 2) << "a chooser added later is filled at once";
    EXPECT_EQ(b->currentIndex(), 0);

    // Emitting the signal stands for a user's pick but does not move the index of the box itself.
    // That both boxes end at 1 shows that the choice went to the camera list and came back to
    // each.
    emit a->activated(1);
    EXPECT_EQ(cameras.currentItem(), 1);
    EXPECT_EQ(b->currentIndex(), 1);
    EXPECT_EQ(a->currentIndex(), 1);
    EXPECT_GE(changes, 1);

    cameras.clear();
    // Emptying the list empties the choosers too, although the list's own index stays at 1.
    EXPECT_EQ(a->count(), 0);
    EXPECT_EQ(cameras.currentItem(), 1) << "clearing keeps the index until it is set";
    cameras.insertItem(UT_String("Only"));
    // The cast wraps -1 to the largest unsigned long, which the list takes for no current camera;
    // the combo box shows that as index -1.
    cameras.setCurrentItem(static_cast<unsigned long>(-1));
    EXPECT_EQ(b->currentIndex(), -1) << "no current camera: nothing selected";

    // The list must let go of a chooser that has been deleted, or the next insertion would reach a
    // destroyed widget. The count of 2 is "Only" and "After".
    delete second->GetToolBar(); // as its window does when it goes first
    cameras.insertItem(UT_String("After"));
    EXPECT_EQ(a->count(), 2) << "the other tool bar's chooser still follows";
}

TEST_F(UI_CarbonToolBarTest, VisibilityAndItemsAreSavedWhenTheWindowCloses)
{
    {
        // The block ends the first window and tool bar before the second pair is made, so the
        // state can reach the second pair only through the preferences.
        QMainWindow window;
        auto toolBar = MakeToolBar({"undo", "grid"});
        toolBar->AddToWindow(&window);
        window.show();
        EXPECT_TRUE(toolBar->IsShown()) << "nothing stored: shown";
        toolBar->OnShowHideToolbar();
        // The new order and the added standard item differ from the defaults, so finding them
        // again proves they were stored.
        toolBar->SetItemNames({"grid", "space", "undo"});
        window.close();
    }
    QMainWindow window;
    auto toolBar = MakeToolBar({"undo", "grid"});
    // The items are back as soon as the tool bar is created; the hidden state is checked only
    // after it has joined a window.
    EXPECT_EQ(toolBar->ItemNames(), (std::vector<std::string>{"grid", "space", "undo"}));
    toolBar->AddToWindow(&window);
    EXPECT_FALSE(toolBar->IsShown()) << "the stored hidden state comes back";
}

TEST_F(UI_CarbonToolBarTest, CommandStatesInAndOutOfFullScreen)
{
    QMainWindow window;
    auto toolBar = MakeToolBar({"undo"});
    toolBar->AddToWindow(&window);
    GUT_CmdUI shown;
    toolBar->OnUpdateShowHideToolbar(&shown);
    EXPECT_TRUE(shown.IsEnabled());
    EXPECT_TRUE(shown.IsOn());
    EXPECT_FALSE(shown.IsChecked()) << "the text tells the state, a tick beside Hide would read as hidden";
    EXPECT_FALSE(shown.GetText().empty());
    toolBar->EnterFullScreen();
    GUT_CmdUI inFullScreen;
    GUT_CmdUI customize;
    toolBar->OnUpdateShowHideToolbar(&inFullScreen);
    toolBar->OnUpdateCustomizeToolbar(&customize);
    // Both commands are off in full screen, and leaving it makes customizing possible again.
    EXPECT_FALSE(inFullScreen.IsEnabled());
    EXPECT_FALSE(customize.IsEnabled());
    toolBar->ExitFullScreen();
    GUT_CmdUI after;
    toolBar->OnUpdateCustomizeToolbar(&after);
    EXPECT_TRUE(after.IsEnabled());

    // Without Create there is nothing to show or hide, so the command is disabled.
    UI_CarbonToolBar uncreated(nullptr, "uncreated");
    GUT_CmdUI none;
    uncreated.OnUpdateShowHideToolbar(&none);
    EXPECT_FALSE(none.IsEnabled());
}

TEST_F(UI_CarbonToolBarTest, CustomizeDialogChoosesAndStoresTheItems)
{
    QMainWindow window;
    auto toolBar = MakeToolBar({"undo", "grid"});
    toolBar->AddToWindow(&window);
    // Queued first because OnCustomizeToolbar does not return until the dialog closes; the timer
    // fires in the dialog's own loop.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<UI_CustomizeToolBarDialog*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only this lambda, not the test.
        ASSERT_TRUE(dialog);
        dialog->ShownList()->setCurrentRow(0);
        dialog->RemoveItem();                    // grid left
        // Rows 0 to 3 are the standard items, so undo is 4, grid 5 and draw 6.
        dialog->AllowedList()->setCurrentRow(6); // after the four standard items: undo, grid, draw
        dialog->AddItem();
        dialog->accept();
    });
    toolBar->OnCustomizeToolbar();
    EXPECT_EQ(toolBar->ItemNames(), (std::vector<std::string>{"grid", "draw"}));
    EXPECT_NE(toolBar->FindShownItem("draw"), nullptr);
    // Same id but a different default set: the stored choice wins over {"undo"}.
    auto again = MakeToolBar({"undo"});
    EXPECT_EQ(again->ItemNames(), (std::vector<std::string>{"grid", "draw"})) << "stored under the identifier";
}
