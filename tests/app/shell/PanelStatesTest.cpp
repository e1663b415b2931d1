/*
 * Saves and loads the places of panels, editor windows and tool bars through the application's own
 * load and save methods. The usual pattern is to put a window somewhere, save it, disturb it, load
 * it and compare, so that an unchanged window cannot pass for a restored one. A table pairs each
 * panel with its methods and preference section, so the same loop covers them all. The name handed
 * to a method decides the source: a layout name means fixed places, while an empty name or a "User
 * Position" prefix means the preferences.
 */
#include "LayoutTestSupport.h"

#include "app/shell/QDS_PanelCreators.h"
#include "app/views/CScrollDrawView.h"
#include "uikit/toolbars/UI_CarbonFloatingToolBar.h"

#include <QMainWindow>
#include <QSplitter>

#include <functional>

namespace {

using Member = void (QDSApplication::*)(UT_String const&);

// One panel with its loader, saver and preference section.
struct PanelCase
{
    // The panel's key and its preference section are two separate names: the first finds the
    // widget, the second the stored values.
    char const* panel;
    char const* section;
    Member load;
    Member save;
};

// The exposure sheet goes through the methods named after the dope sheet. A panel added here is
// covered by each test that loops over the table.
PanelCase const kPanels[] = {
    {QDS_PanelCreators::s_propertyBar, "Property Bar", &QDSApplication::LoadPropertyBarState,
     &QDSApplication::SavePropertyBarState},
    {QDS_PanelCreators::s_sceneList, "Scene List", &QDSApplication::LoadSceneListDlgState,
     &QDSApplication::SaveSceneListState},
    {QDS_PanelCreators::s_templateBrowser, "Template Browser", &QDSApplication::LoadTemplateBrowserState,
     &QDSApplication::SaveTemplateBrowserState},
    {QDS_PanelCreators::s_exposureSheet, "Exposure Sheet", &QDSApplication::LoadDopeSheetState,
     &QDSApplication::SaveDopeSheetState},
    {QDS_PanelCreators::s_functionEditor, "Function Editor", &QDSApplication::LoadFunctionEditorState,
     &QDSApplication::SaveFunctionEditorState},
    {QDS_PanelCreators::s_timeline, "TimeLine", &QDSApplication::LoadTimelineState, &QDSApplication::SaveTimelineState},
};

class PanelStatesTest : public LayoutTest
{
protected:
    // Calls through a pointer to member on the running application, so StartWithPanels must have
    // come first.
    void Call(Member member, char const* name) { (m_application.get()->*member)(UT_String(name)); }
};

} // namespace

// The prefix goes directly before the section, as in "User Position1/Property Bar". The empty
// prefix gives the plain section, so both rounds store under different names.
TEST_F(PanelStatesTest, EveryPanelGetsBackThePlaceItWasSavedAtUnderItsOwnNameOrAPrefix)
{
    StartWithPanels();
    for (char const* prefix : {"", "User Position1/"}) {
        for (PanelCase const& c : kPanels) {
            SCOPED_TRACE(std::string(c.panel) + " under '" + prefix + "'");
            QWidget* frame = Frame(Panel(c.panel));
            frame->show();
            // A window of its own is placed on the screen, a panel in the workspace relative to
            // the workspace, so each kind gets a rectangle that fits its surroundings.
            frame->setGeometry(frame->isWindow() ? QRect(100, 120, 420, 400) : QRect(10, 20, 250, 160));
            QRect const saved = frame->frameGeometry();
            // Hidden before saving, so that the stored state is 0 and loading has to restore the
            // hidden state as well as the place.
            frame->hide();
            Call(c.save, prefix);
            EXPECT_EQ(StoredInt(UT_String(prefix) + UT_String(c.section), "State"), 0);

            // Both things to be restored are undone first: the frame moves 7 to the right and 9
            // down and becomes visible.
            frame->setGeometry(saved.translated(7, 9));
            frame->show();
            Call(c.load, prefix);
            EXPECT_EQ(frame->frameGeometry(), saved);
            EXPECT_FALSE(frame->isVisible());
        }
    }
}

TEST_F(PanelStatesTest, SplittersAreSavedAndLoadedWithTheirPanels)
{
    StartWithPanels();
    for (PanelCase const& c : kPanels) {
        QWidget* panel = Panel(c.panel);
        std::vector<QSplitter*> const splitters = UI_WindowState::FindSplitters(panel);
        if (splitters.empty())
            continue;
        SCOPED_TRACE(c.panel);
        Frame(panel)->setGeometry(0, 0, 400, 300);
        Frame(panel)->show();
        // A single splitter is the timeline's with three panes; panels with two splitters have two
        // panes in each. The number of sizes has to match the number of panes.
        QList<int> const wanted = splitters.size() == 1 ? QList<int>{60, 100, 140} : QList<int>{70, 200};
        splitters.front()->setSizes(wanted);
        // QSplitter scales the wanted sizes to the room it has, so the sizes it really took are
        // read back and compared, not the wanted ones.
        QList<int> const saved = splitters.front()->sizes();
        Call(c.save, "");
        // Equal shares for all panes, unlike the saved sizes, so the load has to change something.
        splitters.front()->setSizes(QList<int>(saved.size(), 10));

        Call(c.load, "");
        EXPECT_EQ(splitters.front()->sizes(), saved);
        // The entry "Splitterij" holds the size of the first pane of the first splitter.
        EXPECT_EQ(StoredInt(UT_String(c.section), "Splitterij"), saved.front());
    }
}

TEST_F(PanelStatesTest, ALayoutNameReadsNoPreferenceWhileTheEmptyNameReadsThemWithTheDefaultLayoutForWhatIsMissing)
{
    StartWithPanels();
    QWidget* bar = Panel(QDS_PanelCreators::s_propertyBar);
    QDS_WindowInfo const& place = m_application->FittedLayout(UT_String("default")).windows[Entry::kPropertyBar];
    UT_String const section("Property Bar");
    // Only left and top are stored; width and height stay missing on purpose. The layout name must
    // ignore the 500 and 400, and the empty name must use them with the size from the default
    // layout.
    StoreInt(section, "AreaLeft", 500);
    StoreInt(section, "AreaTop", 400);

    m_application->LoadPropertyBarState(UT_String("default"));
    EXPECT_EQ(bar->frameGeometry(), ExpectedPlace(bar, place));
    EXPECT_TRUE(bar->isVisible());

    m_application->LoadPropertyBarState(UT_String());
    EXPECT_EQ(bar->frameGeometry(), QRect(QPoint(500, 400), ExpectedPlace(bar, place).size()));
}

// Place and size fall back separately. On the 1200 x 900 screen, a left of -5000 loses the place
// but keeps the 100 x 80 size, and a size of 90000 falls back while the place 100, 100 stays. At
// 1100, 800 even the default size does not fit, so both are replaced.
TEST_F(PanelStatesTest, StoredPlacesOutOfSightFallBackToTheDefaultLayout)
{
    StartWithPanels();
    struct
    {
        char const* what;
        int left, top, width, height;
        bool defaultPlace, defaultSize;
    } const cases[] = {
        {"off every screen", -5000, 40, 100, 80, true, false},
        {"larger than the screens", 100, 100, 90000, 90000, false, true},
        {"too large even at the default size", 1100, 800, 5000, 5000, true, true},
        {"within the screen", 100, 100, 300, 200, false, false},
    };
    QWidget* bar = Panel(QDS_PanelCreators::s_sceneList);
    QRect const fallback =
        ExpectedPlace(bar, m_application->FittedLayout(UT_String("default")).windows[Entry::kSceneList]);
    UT_String const section("Scene List");
    for (auto const& c : cases) {
        // All four values are written for each case, so nothing from the case before takes part.
        StoreInt(section, "AreaLeft", c.left);
        StoreInt(section, "AreaTop", c.top);
        StoreInt(section, "AreaWidth", c.width);
        StoreInt(section, "AreaHeight", c.height);
        m_application->LoadSceneListDlgState(UT_String());
        QRect const place = bar->frameGeometry();
        EXPECT_EQ(place.topLeft(), c.defaultPlace ? fallback.topLeft() : QPoint(c.left, c.top)) << c.what;
        EXPECT_EQ(place.size(), c.defaultSize ? fallback.size() : QSize(c.width, c.height)) << c.what;
    }
    // A state no window takes leaves the list as it is.
    bar->hide();
    StoreInt(section, "State", 9);
    m_application->LoadSceneListDlgState(UT_String());
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(PanelStatesTest, ClosedEditorsAreSavedAsStateZeroAndStayClosed)
{
    StartWithPanels();
    // This layout closes the drawing editor and shows the side editor, which gives the save one
    // closed and one open editor to record.
    m_application->OnRestoreScenePlanningWindowPositions();
    ASSERT_EQ(EditorWindow(kDrawing), nullptr);
    Frame(EditorWindow(kSide))->setGeometry(20, 30, 200, 150);
    UT_String const prefix("User Position3/");
    m_application->SaveEditorWindowState(prefix);
    EXPECT_EQ(StoredInt(prefix + UT_String("Editor drawing"), "State"), 0);
    EXPECT_EQ(StoredInt(prefix + UT_String("Editor side"), "State"), 2);

    // The default layout opens the drawing editor again, so the load below has to close it and not
    // merely leave it closed.
    m_application->OnRestoreDefaultWindowPositions();
    ASSERT_NE(EditorWindow(kDrawing), nullptr);
    m_application->LoadEditorWindowState(prefix);

    EXPECT_EQ(EditorWindow(kDrawing), nullptr);
    for (std::size_t which : {kCamera, kTop, kSide})
        ASSERT_NE(EditorWindow(which), nullptr) << which;
    EXPECT_EQ(Frame(EditorWindow(kSide))->frameGeometry(), QRect(20, 30, 200, 150));
    // Three windows in all: the editors the load opened are not joined by leftovers of the default
    // layout.
    EXPECT_EQ(m_application->GetEditorWindows().size(), 3u);
}

// Nothing was stored before, so a save that is skipped in full screen leaves the entry at the
// fallback of -12345, while one that takes place writes 11. The function editor is saved along
// with the timeline; the other four panels are not.
TEST_F(PanelStatesTest, InFullScreenTheHiddenPanelsKeepTheirEarlierPlacesButTheTimelineIsSaved)
{
    StartWithPanels();
    for (PanelCase const& c : kPanels)
        Frame(Panel(c.panel))->move(11, 12);
    m_application->SetFullScreen(true);
    for (PanelCase const& c : kPanels)
        Call(c.save, "");
    m_application->SetFullScreen(false);

    for (PanelCase const& c : kPanels) {
        bool const saved =
            c.save == &QDSApplication::SaveTimelineState || c.save == &QDSApplication::SaveFunctionEditorState;
        EXPECT_EQ(StoredInt(UT_String(c.section), "AreaLeft"), saved ? 11 : -12345) << c.panel;
    }
}

TEST_F(PanelStatesTest, TheFloatingBarsGoToTheirFixedPlacesForALayoutAndToTheirStoredOnesOtherwise)
{
    StartWithPanels();
    m_drawingBar->Window()->move(200, 210);
    m_drawingBar->Window()->hide();
    // The name given makes no difference for the bars: what is saved here under "ignored" is
    // loaded below under "User Position1/".
    m_application->SaveDrawingBarState(UT_String("ignored"));
    m_sceneBar->Window()->move(220, 230);
    m_sceneBar->Window()->show();
    m_application->SaveSceneOpBarState(UT_String());

    // Loading a layout moves and shows the bars but must not overwrite what was stored; the second
    // pair of loads depends on that.
    m_application->LoadDrawingBarState(UT_String("drawing"));
    m_application->LoadSceneOpBarState(UT_String("drawing"));
    EXPECT_EQ(m_drawingBar->Window()->pos(), QPoint(5, 124));
    EXPECT_TRUE(m_drawingBar->Window()->isVisible());
    // The scene bar stands below the drawing bar, a gap apart, in one column at the screen's left.
    EXPECT_EQ(m_sceneBar->Window()->x(), 5);
    // The scene bar's top is at least the drawing bar's 124 plus that bar's height plus the gap of
    // 8, so the two cannot overlap whatever height the drawing bar has.
    EXPECT_GE(m_sceneBar->Window()->y(), 124 + m_drawingBar->Window()->frameGeometry().height() + 8);

    m_application->LoadDrawingBarState(UT_String("User Position1/"));
    m_application->LoadSceneOpBarState(UT_String());
    EXPECT_EQ(m_drawingBar->Window()->pos(), QPoint(200, 210));
    EXPECT_FALSE(m_drawingBar->Window()->isVisible());
    EXPECT_EQ(m_sceneBar->Window()->pos(), QPoint(220, 230));
    EXPECT_TRUE(m_sceneBar->Window()->isVisible());
}

TEST_F(PanelStatesTest, TheDefaultDockingPutsTheNamedToolBarsInOneRowPerAreaAndShowsEveryDockedBar)
{
    StartWithNewProject();
    QMainWindow& mainWindow = *m_application->GetMainWindow();
    // Made in an order unlike their places, scattered over the areas.
    char const* const names[] = {"scene-view_toolbar", "grid_toolbar",    "scene-operation_toolbar",
                                 "main_toolbar",       "peg_toolbar",     "drawing_toolbar",
                                 "onionSkin_toolbar",  "playback_toolbar"};
    Qt::ToolBarArea const scattered[] = {Qt::BottomToolBarArea, Qt::RightToolBarArea, Qt::TopToolBarArea,
                                         Qt::LeftToolBarArea};
    std::map<QString, GUT_ToolBar*> bars;
    int index = 0;
    for (char const* name : names) {
        auto* bar = new GUT_ToolBar(QString::fromLatin1(name), &mainWindow);
        // The index steps on within this line, so the break goes into the next area: the first bar
        // lands at the bottom and its break at the right. The docking thus has both wrong areas
        // and breaks to clear up.
        mainWindow.addToolBar(scattered[index++ % 4], bar);
        mainWindow.addToolBarBreak(scattered[index % 4]);
        bar->hide();
        bars[bar->objectName()] = bar;
    }
    // The name differs from a listed one only in case. The comparison is exact, so this bar stays
    // in its area and is merely shown, like any docked bar without a fixed place.
    auto* other = new GUT_ToolBar(QStringLiteral("Main_Toolbar"), &mainWindow);
    mainWindow.addToolBar(Qt::BottomToolBarArea, other);
    other->hide();
    // The right name but not a GUT_ToolBar: the default docking must neither move nor show it.
    auto* plain = new QToolBar(QStringLiteral("main_toolbar"), &mainWindow);
    plain->setObjectName(QStringLiteral("main_toolbar"));
    mainWindow.addToolBar(Qt::RightToolBarArea, plain);
    plain->hide();

    m_application->LoadDefaultToolbarPos();
    // The bars get their positions when the main window lays itself out, so events are handled
    // before coordinates are compared.
    QCoreApplication::processEvents();

    // Checks one area in the given order. In the top area neighbours share y and x grows; in the
    // left area they share x and y grows. A break before a bar would start a second row, so none
    // may remain. The first bar has no neighbour to compare with.
    auto const inRow = [&](Qt::ToolBarArea area, std::vector<char const*> const& order) {
        for (std::size_t i = 0; i < order.size(); ++i) {
            GUT_ToolBar* bar = bars.at(QString::fromLatin1(order[i]));
            EXPECT_EQ(mainWindow.toolBarArea(bar), area) << order[i];
            EXPECT_TRUE(bar->isVisible()) << order[i];
            EXPECT_FALSE(mainWindow.toolBarBreak(bar)) << order[i];
            if (i == 0)
                continue;
            GUT_ToolBar* before = bars.at(QString::fromLatin1(order[i - 1]));
            if (area == Qt::TopToolBarArea) {
                EXPECT_EQ(bar->y(), before->y()) << order[i];
                EXPECT_GT(bar->x(), before->x()) << order[i];
            } else {
                EXPECT_EQ(bar->x(), before->x()) << order[i];
                EXPECT_GT(bar->y(), before->y()) << order[i];
            }
        }
    };
    inRow(Qt::TopToolBarArea, {"main_toolbar", "playback_toolbar", "onionSkin_toolbar", "grid_toolbar", "peg_toolbar",
                               "scene-view_toolbar"});
    inRow(Qt::LeftToolBarArea, {"drawing_toolbar", "scene-operation_toolbar"});
    EXPECT_EQ(mainWindow.toolBarArea(other), Qt::BottomToolBarArea);
    EXPECT_TRUE(other->isVisible());
    EXPECT_EQ(mainWindow.toolBarArea(plain), Qt::RightToolBarArea);
    EXPECT_FALSE(plain->isVisible());
}

TEST_F(PanelStatesTest, AnEditorSavedMaximisedIsReopenedMaximisedWithItsNormalPlaceKept)
{
    StartWithPanels();
    QWidget* drawing = Frame(EditorWindow(kDrawing));
    drawing->setGeometry(15, 25, 300, 200);
    // Taken before maximising, as the frame's geometry afterwards is the maximised one.
    QRect const normal = drawing->frameGeometry();
    drawing->showMaximized();
    UT_String const prefix("User Position1/");
    m_application->SaveEditorWindowState(prefix);
    // State 3 stands for a maximised window, while the stored width is still that of the normal
    // place, so both can be restored.
    EXPECT_EQ(StoredInt(prefix + UT_String("Editor drawing"), "State"), 3);
    EXPECT_EQ(StoredInt(prefix + UT_String("Editor drawing"), "AreaWidth"), normal.width());

    // Puts the editors into another arrangement, so that the maximised state can only come from
    // the load.
    m_application->OnRestoreDefaultWindowPositions();
    m_application->LoadEditorWindowState(prefix);

    ASSERT_NE(EditorWindow(kDrawing), nullptr);
    // The frame is looked up again, because the earlier pointer may belong to a window that has
    // since been closed.
    drawing = Frame(EditorWindow(kDrawing));
    EXPECT_TRUE(drawing->isMaximized());
    // Leaving the maximised state brings out the normal place, which shows that the load restored
    // it underneath.
    drawing->showNormal();
    EXPECT_EQ(drawing->frameGeometry(), normal);
}
