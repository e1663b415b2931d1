/*
 * Tests how the camera view picks its context menu and how its toggle commands report and change
 * their state. The fixture makes a vector level current, loads the actions and connects the
 * accelerators and drawing tools, and only then does a test build its view, so whatever a view
 * needs at construction is in place. Tests call the view's handlers directly and read the outcome
 * from the preferences, the drawing tools and the update counter in the environment.
 */
#include "app/views/CMainSceneView.h"

#include "app/views/SceneViewTestSupport.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonVectorDrawingLevel.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/preferences/PR_Preferences.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/actions/UI_Accelerators.h"
#include "uikit/definitions/RM_LoadDefinitions.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <gtest/gtest.h>

#include <memory>

using namespace scene_test;

namespace {

// The camera view with a vector level current and the application's actions, so that its menus load.
class MainSceneViewTest : public SceneViewFixture
{
protected:
    MainSceneViewTest()
    {
        CDopeSheetObj* scene = m_project->GetDopeSheetAt(0);
        DopeSheetLevelId const id = scene->GetNextLevelId();
        scene->AddLevel(new AS_VectorGraphicLevelObj(
            id, new AS_CommonVectorDrawingLevel(UT_String("Drawing"), AS_CommonLevelId(id))));
        // SetCurrentPos takes an index in the composition order, not a level id, so the level has
        // to be in the scene before its index can be looked up.
        AS_GlobalCellIteratorObservable.SetCurrentPos(
            0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, scene->GetSPCompositionOrder()->GetIdxFromLevelId(id)));
        RM_LoadActions(UT_String("actions.xml"), accelerators, &actionOwner);
        m_host.accelerators = &accelerators;
        environment.drawing = &drawing;
    }

    std::unique_ptr<CMainSceneView> MakeCameraView() { return MakeView<CMainSceneView>(&cameraView, "CameraView"); }

    // The menu the context menu event opened, closed again; null when none opened.
    static QMenu* ShownMenu(CMainSceneView& view)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(50, 60));
        // Qt creates events already accepted. Clearing the flag first makes the check below prove
        // that the view accepted the event itself, which it must do even when it shows no menu.
        event.ignore();
        view.contextMenuEvent(&event);
        EXPECT_TRUE(event.isAccepted());
        // This relies on contextMenuEvent returning while the menu is still open. Either pointer
        // may be null when no actions were loaded. The menu found is hidden again so that a later
        // call in the same test does not mistake it for a new one.
        for (QMenu* menu : {view.GetCameraPopupMenu(), view.GetDrawingPopupMenu()}) {
            if (menu && menu->isVisible()) {
                menu->hide();
                return menu;
            }
        }
        return nullptr;
    }

    // The host and the environment are given the addresses of accelerators and drawing, so both
    // must outlive the view. A view is a local of its test and is destroyed before these members.
    UI_Accelerators accelerators;
    QObject actionOwner;
    DrawingTools drawing;
};

} // namespace

TEST_F(MainSceneViewTest, TheDrawingMenuShowsWhileTheDrawingToolsCanDrawHere)
{
    auto view = MakeCameraView();
    ASSERT_NE(view->GetCameraPopupMenu(), nullptr);
    ASSERT_NE(view->GetDrawingPopupMenu(), nullptr);
    EXPECT_EQ(view->GetCameraPopupMenu()->objectName(), QStringLiteral("camera"));
    EXPECT_EQ(view->GetDrawingPopupMenu()->objectName(), QStringLiteral("drawing"));

    EXPECT_EQ(ShownMenu(*view), view->GetCameraPopupMenu());
    drawing.toolId = 4;
    drawing.SetCurrentToolManager(true);
    EXPECT_EQ(ShownMenu(*view), view->GetDrawingPopupMenu());
    // Putting the tool id back to 0 is enough to return to the camera menu; the
    // SetCurrentToolManager(true) call is not undone.
    drawing.toolId = 0;
    EXPECT_EQ(ShownMenu(*view), view->GetCameraPopupMenu());
}

TEST_F(MainSceneViewTest, WithoutTheApplicationsActionsNoMenuIsShown)
{
    m_host.accelerators = nullptr;
    auto view = MakeCameraView();
    EXPECT_EQ(view->GetCameraPopupMenu(), nullptr);
    EXPECT_EQ(view->GetDrawingPopupMenu(), nullptr);
    EXPECT_EQ(ShownMenu(*view), nullptr);
}

TEST_F(MainSceneViewTest, SceneBackgroundCommandTogglesThePreferenceAndRedrawsEveryView)
{
    PR_Preferences& preferences = *PR_Preferences::GetInstance();
    // The preferences are one shared instance, so the test sets its own starting value instead of
    // relying on what ran before.
    preferences.m_useSceneBGColorInSV = false;
    auto view = MakeCameraView();
    auto top = MakeView<CSceneView>(&topView);

    // The item reads opposite to the flag: while the flag is false the item is on and offers to
    // hide the colour, and once it is true the item is off and offers to show it. The text carries
    // the state, so no check mark is set.
    GUT_CmdUI shown;
    view->OnUpdateShowSceneBGColor(&shown);
    EXPECT_TRUE(shown.IsOn());
    EXPECT_FALSE(shown.IsChecked());
    EXPECT_EQ(shown.GetText(), UT_String("Hide Scene Background Colour"));

    // Building the views may already have counted updates, so the counter restarts here. The
    // second view is never called directly; it exists so that at least two updates are due.
    environment.updates = 0;
    view->OnShowSceneBGColor();
    EXPECT_TRUE(preferences.m_useSceneBGColorInSV);
    EXPECT_GE(environment.updates, 2) << "both views hear of the preference";
    GUT_CmdUI hidden;
    view->OnUpdateShowSceneBGColor(&hidden);
    EXPECT_FALSE(hidden.IsOn());
    EXPECT_EQ(hidden.GetText(), UT_String("Show Scene Background Colour"));

    view->OnShowSceneBGColor();
    EXPECT_FALSE(preferences.m_useSceneBGColorInSV);
}

TEST_F(MainSceneViewTest, DrawOnTopTogglesTheDrawingToolsSettingWithAMenuCheck)
{
    auto view = MakeCameraView();
    environment.updates = 0;
    view->OnShowCurrentDrawingOnTop();
    EXPECT_TRUE(drawing.onTop);
    EXPECT_GT(environment.updates, 0);
    GUT_CmdUI on;
    view->OnUpdateShowCurrentDrawingOnTop(&on);
    EXPECT_TRUE(on.IsOn());
    EXPECT_TRUE(on.IsChecked());
    view->OnShowCurrentDrawingOnTop();
    EXPECT_FALSE(drawing.onTop);

    // Only the environment's pointer is cleared, while the drawing object lives on with onTop
    // false from the last toggle. It would turn true if the command still reached it, and the
    // update handler must leave a fresh item as it was.
    environment.drawing = nullptr;
    view->OnShowCurrentDrawingOnTop();
    GUT_CmdUI untouched;
    view->OnUpdateShowCurrentDrawingOnTop(&untouched);
    EXPECT_FALSE(untouched.IsOn());
    EXPECT_FALSE(drawing.onTop);
}

TEST_F(MainSceneViewTest, TheCommandsAreSlotsOfTheCameraView)
{
    auto view = MakeCameraView();
    QMetaObject const* meta = view->metaObject();
    // indexOfSlot matches the signature text and returns -1 when nothing fits, so a method that
    // stops being a slot fails here even though the direct calls above still compile. Inherited
    // slots are found too.
    for (char const* slot :
         {"OnShowSceneBGColor()", "OnUpdateShowSceneBGColor(GUT_CmdUI*)", "OnShowCurrentDrawingOnTop()",
          "OnUpdateShowCurrentDrawingOnTop(GUT_CmdUI*)", "OnSceneSwitchviews()"})
        EXPECT_GE(meta->indexOfSlot(slot), 0) << slot;
}
