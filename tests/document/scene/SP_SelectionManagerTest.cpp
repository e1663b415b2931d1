/*
 * Checks how the selection manager turns notices about the dope sheet into changes of the global
 * cell iterator. A test selects a level or a motion path point, sends a notice through the
 * project's proxy and reads the selection back. The iterator and the manager used in most tests
 * are global objects, so muting, disconnecting or selecting changes state that is shared beyond
 * one test.
 */
#include "SceneTestSupport.h"

#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/SP_SelectionMgrObservable.h"

#include <string>

namespace {

using SelectionManagerData = AS_DopeSheetUpdateData;

// The default scene holds a camera (2002), a peg (2003) and a vector drawing level (2004).
class SelectionManager : public OpenProject
{
protected:
    // Looked up on each call, so after a scene switch this and Level refer to the new current
    // scene.
    CDopeSheetObj& Scene() { return *m_project->GetCurrentDopeSheet(); }
    AS_DopeSheetLevelObj* Level(DopeSheetLevelId id) { return Scene().GetLevelPtr(id); }
    AS_CellIteratorObservable& Global() { return AS_GlobalCellIteratorObservable; }

    // The notice carries the scene that is current when it is sent. Point notices fill the level,
    // removal notices fill the ids.
    void Send(SelectionManagerData::enNotifKind kind, int category, AS_DopeSheetLevelObj* level = nullptr,
              std::vector<DopeSheetLevelId> ids = {})
    {
        SelectionManagerData data(kind, category);
        data.m_dopeSheet = &Scene();
        data.m_level = level;
        data.m_levelIds = std::move(ids);
        m_project->GetDopeSheetNotifProxy()->UpdateAllObserver(nullptr, data);
    }
};

TEST_F(SelectionManager, DeletedPointOfTheCurrentPegLeavesThePegSelected)
{
    Global().SelectSplinePoint(Level(2003), 4);
    Send(SelectionManagerData::kMotionPathPointDeleted, SelectionManagerData::kScenePlanningCategory, Level(2003));
    // Only the point is lost: its index becomes -1, for none, and the selection falls back to the
    // peg that owned it.
    EXPECT_EQ(Global().GetSelectedSplinePointIndex(), -1);
    EXPECT_EQ(Global().GetSelectionType(), AS_CellIterator::kPegSelection);
    EXPECT_TRUE(Global().IsLevelSelected(DopeSheetLevelId(2003)));

    // A point of a peg that is not current changes nothing.
    Global().SelectSplinePoint(Level(2003), 4);
    // The new peg takes an unused id, so the notice names a level other than the selected 2003.
    auto* other = AS_PegLevelObj::BuildPeg(UT_String("Other"), Scene().GetNextLevelId(), 5);
    Scene().AddLevel(other);
    Send(SelectionManagerData::kMotionPathPointDeleted, SelectionManagerData::kScenePlanningCategory, other);
    EXPECT_EQ(Global().GetSelectedSplinePointIndex(), 4);
}

TEST_F(SelectionManager, RemovingTheCurrentLevelEmptiesTheSelectionFirst)
{
    Global().SetSelection(Level(2004));
    // This list spares the selected 2004, so the selection stays; the next one contains it.
    Send(SelectionManagerData::kLevelsAboutToBeRemoved, SelectionManagerData::kLevelCategory, nullptr, {2002, 2003});
    EXPECT_FALSE(Global().IsEmptySelection());
    Send(SelectionManagerData::kLevelsAboutToBeRemoved, SelectionManagerData::kLevelCategory, nullptr, {2002, 2004});
    EXPECT_TRUE(Global().IsEmptySelection());
}

TEST_F(SelectionManager, MutedManagerLeavesTheSelectionUntilHeardAgain)
{
    Global().SetSelection(Level(2004));
    SP_GlobalSelectionMgrObservable.AcceptNotif(false);
    Send(SelectionManagerData::kLevelsAboutToBeRemoved, SelectionManagerData::kLevelCategory, nullptr, {2004});
    EXPECT_FALSE(Global().IsEmptySelection());
    // Hearing is switched on again before the second notice, which also keeps the global manager
    // from staying muted.
    SP_GlobalSelectionMgrObservable.AcceptNotif(true);
    Send(SelectionManagerData::kLevelsAboutToBeRemoved, SelectionManagerData::kLevelCategory, nullptr, {2004});
    EXPECT_TRUE(Global().IsEmptySelection());
}

TEST_F(SelectionManager, SceneSwitchStartsWithNothingSelected)
{
    CDopeSheetObj* second = AddScene("Second");
    Global().SetSelection(Level(2004));
    // Only the notice is sent here, and the current scene stays the same. The real switch follows
    // below.
    Send(SelectionManagerData::kCurrentSceneChanged, SelectionManagerData::kSceneCategory);
    EXPECT_TRUE(Global().IsEmptySelection());

    Global().SetSelection(Level(2004));
    m_project->SetCurrentDopeSheet(second, CAnimationSetObj::kProjectScene);
    // A real switch also points the manager at the composition order of the new scene.
    EXPECT_EQ(SP_GlobalSelectionMgrObservable.GetCompositionOrder(), second->GetSPCompositionOrder());
    EXPECT_TRUE(Global().IsEmptySelection());
}

TEST_F(SelectionManager, DisconnectedManagerNoLongerObservesTheIterator)
{
    SP_GlobalSelectionMgrObservable.Disconnect();
    Global().SetSelection(Level(2004));
    Send(SelectionManagerData::kCurrentSceneChanged, SelectionManagerData::kSceneCategory);
    EXPECT_FALSE(Global().IsEmptySelection());
    {
        // The block ends the life of the local manager before the update below, which would
        // otherwise reach it while it is still alive.
        SP_SelectionManager local;
        // Initialize attaches to the same global iterator and empties the selection that survived
        // the notice above.
        local.Initialize(m_project.get());
        EXPECT_EQ(local.GetCellIterator(), &Global());
        EXPECT_TRUE(Global().IsEmptySelection());
    }
    // The local manager left the observers when it went.
    Global().UpdateAllObserver(nullptr, AS_CellIteratorObserverData{1, -1});
}

} // namespace
