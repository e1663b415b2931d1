/*
 * Runs scene and project commands against a project of four scenes and checks the resulting order,
 * the notifications recorded and the state after undo and redo. The fixture prepares the scenes,
 * empties the recorder and reads the order back as one string of names. Commands go through Run,
 * and History then undoes or redoes what the run filed. Notification lists are mostly compared
 * whole, so an extra notification fails a test just as a missing one does.
 */
#include "document/commands/DC_SceneCommands.h"

#include "document/commands/CommandTestSupport.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"

#include <string>

namespace {

using Kind = AS_DopeSheetUpdateData;

class DC_SceneCommands : public CommandTest
{
protected:
    // The project holds scenes "A", "B", "C" and "D", in this order.
    void SetUp() override
    {
        // Must come first: the next line already needs the project and its first scene, which
        // becomes "A" by renaming.
        CommandTest::SetUp();
        m_project->GetDopeSheetAt(0)->Rename(UT_String("A"));
        AddScene("B");
        AddScene("C");
        AddScene("D");
        // Drops what adding the scenes recorded, so that a test sees the notifications of its own
        // command alone.
        m_recorder.kinds.clear();
    }

    // Joins the names without a separator, so one comparison covers both the number of scenes and
    // their order.
    std::string Order() const
    {
        std::string names;
        for (std::size_t i = 0; i < m_project->GetNumberOfDopeSheets(); ++i)
            names += m_project->GetDopeSheetAt(i)->GetName().utf8();
        return names;
    }
    AS_DopeSheetId IdAt(std::size_t index) const { return m_project->GetDopeSheetAt(index)->GetId(); }
};

TEST_F(DC_SceneCommands, DeletingTheCurrentSceneMakesItsNeighbourCurrentAndUndoPutsItBack)
{
    m_project->SetCurrentDopeSheet(IdAt(1));
    // Taken before the run, because afterwards index 1 belongs to "C".
    const AS_DopeSheetId id = IdAt(1);
    DC_DeleteSceneCommand command(m_project.get(), id, false, nullptr);
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(Order(), "ACD");
    EXPECT_EQ(m_project->GetCurrentDopeSheet()->GetName(), UT_String("C"));
    // The whole list: the current scene changes here without a kCurrentSceneChanged of its own.
    EXPECT_EQ(m_recorder.kinds, (std::vector<int>{Kind::kSceneAboutToBeDeleted, Kind::kSceneDeleted}));

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Order(), "ABCD");
    // The restored scene keeps its id, so whatever refers to the scene by id still finds it.
    EXPECT_EQ(IdAt(1), id);
    EXPECT_EQ(m_recorder.kinds.back(), Kind::kSceneAdded);

    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Order(), "ACD");
}

TEST_F(DC_SceneCommands, AddingPastTheEndAppendsAndRedoAddsTheSameSceneAgain)
{
    CDopeSheetObj scene;
    scene.Initialize(m_project->GetNextDopeSheetId(), UT_String("E"), m_project->GetMainPaletteList());
    scene.AddDefaultLevelsForNewScene(m_project->GetCameraWidth(), m_project->GetCameraHeight());
    // The index lies far beyond the four scenes and is taken as the end, not refused. The scene is
    // a local of the test and is still read after the run.
    DC_AddSceneCommand command(m_project.get(), 1000000, &scene, nullptr);
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(Order(), "ABCDE");
    EXPECT_EQ(IdAt(4), scene.GetId());
    EXPECT_EQ(m_project->GetDopeSheetAt(4)->GetNumberOfLevel(), scene.GetNumberOfLevel());

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Order(), "ABCD");
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Order(), "ABCDE");
    EXPECT_EQ(IdAt(4), scene.GetId());
}

struct ReorderCase
{
    // Both are indexes into the order before the move. The scene lands in front of the one at
    // "to", and 4, one past the last scene, means the end.
    unsigned from;
    unsigned to;
    const char* after;
};

class DC_SceneReorder : public DC_SceneCommands, public ::testing::WithParamInterface<ReorderCase>
{
};

TEST_P(DC_SceneReorder, MovesBeforeTheTargetAndUndoPutsTheOrderBack)
{
    DC_ReorderScene command(m_project.get(), GetParam().from, GetParam().to, nullptr);
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(Order(), GetParam().after);
    // Holds for the case {1, 2} too: "B" already stands before "C", yet the command succeeds,
    // notifies and can be undone.
    EXPECT_EQ(m_recorder.kinds, std::vector<int>{Kind::kSceneOrderChanged});
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Order(), "ABCD");
    ASSERT_TRUE(History().Redo());
    EXPECT_EQ(Order(), GetParam().after);
}

// For {0, 3}, "A" goes before "D"; once "A" has left its old place that is index 2, hence "BCAD".
INSTANTIATE_TEST_SUITE_P(Cases, DC_SceneReorder,
                         ::testing::Values(ReorderCase{0, 3, "BCAD"}, ReorderCase{3, 0, "DABC"},
                                           ReorderCase{1, 2, "ABCD"}, ReorderCase{0, 4, "BCDA"}));

TEST_F(DC_SceneCommands, RenameAndUndo)
{
    DC_RenameScene command(m_project.get(), IdAt(2), UT_String("Forest"));
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(Order(), "ABForestD");
    EXPECT_EQ(m_recorder.kinds, std::vector<int>{Kind::kSceneRenamed});
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Order(), "ABCD");
}

// A refused edit changes nothing, tells nobody and leaves the history as it was.
TEST_F(DC_SceneCommands, RefusedSceneEditsKeepTheHistory)
{
    FileEarlierSteps();
    m_recorder.kinds.clear();
    const AS_DopeSheetId gone(999);
    DC_RenameScene nameInUse(m_project.get(), IdAt(2), UT_String("B"));
    DC_ChangeSceneProperties propertiesNameInUse(m_project.get(), IdAt(2), UT_String("A"), 255);
    DC_RenameScene renameGone(m_project.get(), gone, UT_String("E"));
    DC_DeleteSceneCommand deleteGone(m_project.get(), gone, true, nullptr);
    DC_ToggleSceneVisibility toggleGone(m_project.get(), gone);
    // As a source, index 4 is outside 0 to 3, although the same number is accepted as a target.
    DC_ReorderScene reorderOutside(m_project.get(), 4, 0, nullptr);
    for (UT_Command* command : std::vector<UT_Command*>{&nameInUse, &propertiesNameInUse, &renameGone, &deleteGone,
                                                        &toggleGone, &reorderOutside}) {
        EXPECT_FALSE(Run(*command));
        // Checked after each command, so one refusal cannot hide behind the next.
        ExpectEarlierStepsKept();
    }
    EXPECT_EQ(Order(), "ABCD");
    EXPECT_TRUE(m_recorder.kinds.empty());
}

// The name check must leave out the scene being edited, or its properties could not change without
// a new name.
TEST_F(DC_SceneCommands, KeepingTheSceneOwnNameIsNoConflict)
{
    DC_ChangeSceneProperties command(m_project.get(), IdAt(1), UT_String("B"), 255);
    EXPECT_TRUE(Run(command));
}

TEST_F(DC_SceneCommands, BackgroundColourIsSetOpaqueAndUndoRestoresTheOldOneOpaque)
{
    CDopeSheetObj* scene = m_project->GetDopeSheetAt(0);
    scene->SetBackgroundColor(VS_RGBA(10, 20, 30, 40));
    DC_ChangeSceneProperties command(m_project.get(), scene->GetId(), UT_String("A"), 255);
    ASSERT_TRUE(Run(command));
    // The lowest byte of the colour argument is red, so 255 gives pure red. The argument brings no
    // opacity and the alpha becomes 255.
    EXPECT_EQ(scene->GetBackgroundColor(), VS_RGBA(255, 0, 0, 255));
    EXPECT_EQ(m_recorder.kinds, std::vector<int>{Kind::kScenePropertiesChanged});
    ASSERT_TRUE(History().Undo());
    // Undo brings back red, green and blue exactly, but the alpha of 40 returns as 255.
    EXPECT_EQ(scene->GetBackgroundColor(), VS_RGBA(10, 20, 30, 255));
}

TEST_F(DC_SceneCommands, ToggleVisibilityIsItsOwnInverse)
{
    CDopeSheetObj* scene = m_project->GetDopeSheetAt(0);
    DC_ToggleSceneVisibility command(m_project.get(), scene->GetId());
    ASSERT_TRUE(Run(command));
    EXPECT_FALSE(scene->IsVisible());
    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(scene->IsVisible());
}

TEST_F(DC_SceneCommands, ProjectSettingsAndUndo)
{
    DC_ChangeASPropertiesCommand command(m_project.get(), 24, 640, 480);
    ASSERT_TRUE(Run(command));
    EXPECT_EQ(m_project->GetFrameRate(), 24);
    EXPECT_EQ(m_project->GetCameraWidth(), 640);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(m_project->GetFrameRate(), 12);
    EXPECT_EQ(m_project->GetCameraWidth(), 500);
    EXPECT_EQ(m_project->GetCameraHeight(), 375);
}

TEST_F(DC_SceneCommands, SceneVisibleFlagUndoneInTheEditsSceneAfterMakingItCurrent)
{
    CDopeSheetObj* scene = m_project->GetDopeSheetAt(0);
    AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
    ASSERT_TRUE(order->IsSceneVisible(0));
    DC_SetSceneVisibleCommand command(m_project.get(), true, AS_GlobalCellIteratorObservable, 0, false, scene->GetId());
    ASSERT_TRUE(Run(command));
    EXPECT_FALSE(order->IsSceneVisible(0));
    EXPECT_EQ(m_recorder.kinds, std::vector<int>{Kind::kLevelSceneVisibleSet});

    // Another scene is current when undo runs, so undo has to go by the scene id of the edit and
    // switch back to that scene.
    m_project->SetCurrentDopeSheet(IdAt(2));
    m_recorder.kinds.clear();
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(m_project->GetCurrentDopeSheet(), scene);
    EXPECT_TRUE(order->IsSceneVisible(0));
    EXPECT_EQ(m_recorder.kinds, (std::vector<int>{Kind::kCurrentSceneChanged, Kind::kLevelSceneVisibleSet}));

    m_recorder.kinds.clear();
    // The edited scene is already current after the undo, so redo records no change of scene.
    ASSERT_TRUE(History().Redo());
    EXPECT_FALSE(order->IsSceneVisible(0));
    EXPECT_EQ(m_recorder.kinds, std::vector<int>{Kind::kLevelSceneVisibleSet});
}

TEST_F(DC_SceneCommands, SettingTheSceneVisibleFlagItHasStillFilesAnInverse)
{
    CDopeSheetObj* scene = m_project->GetDopeSheetAt(0);
    DC_SetSceneVisibleCommand command(m_project.get(), false, AS_GlobalCellIteratorObservable, 0, true, scene->GetId());
    ASSERT_TRUE(Run(command));
    // The flag was already set, so nobody is told, yet the run succeeds and undo has a step to
    // take.
    EXPECT_TRUE(m_recorder.kinds.empty());
    ASSERT_TRUE(History().Undo());
    EXPECT_TRUE(scene->GetSPCompositionOrder()->IsSceneVisible(0));
}

} // namespace
