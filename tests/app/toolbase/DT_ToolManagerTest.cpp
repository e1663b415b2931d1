/*
 * Checks how two paired tool managers pass the role of current manager between them when it is
 * taken, given up or its holder is destroyed. It also calls the edit command slots by name through
 * Qt's meta-object system, to see that the base disables what a subclass does not take over and
 * that overrides are reached. The last test asks the tool host for its answers when no application
 * has installed one.
 */
#include "app/toolbase/DT_ToolManager.h"
#include "app/toolbase/DT_ToolHost.h"

#include "foundation/strings/UT_String.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <QMetaObject>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A manager that overrides nothing of the base's edit commands.
class PlainManager : public DT_ToolManager
{
public:
    using DT_ToolManager::DT_ToolManager;
    bool OnKeyUp(PL_Keyboard::Key) override { return false; }
    bool OnKeyDown(PL_Keyboard::Key, bool, UT_String const&) override { return false; }
    bool HandleToolMessage(DrawingViewToolMessage, PL_Keyboard::Flags, UT_Point const*, float*, int,
                           PL_Window const&) override
    {
        return false;
    }
    void ResetCurrentTool() override {}
    void SetCurrentCursor(UT_Point const&) override {}
    void OnInteractivePlaybackStart() override {}
    void OnInteractivePlaybackStop() override {}
};

// One that takes over the clear command, to show the slot reaches the override.
class ClearingManager : public PlainManager
{
public:
    using PlainManager::PlainManager;
    void OnClear() override { ++cleared; }
    void OnUpdateClear(GUT_CmdUI* cmdUI) override { cmdUI->SetEnabled(true); }
    int cleared = 0;
};

// Two managers linked by bare pointers in both directions. The members are destroyed in reverse
// order, planning before drawing, so a dying manager has to detach itself or its twin would be
// left with a pointer to a deleted object.
struct Pair
{
    std::unique_ptr<PlainManager> drawing = std::make_unique<PlainManager>("DrawingToolManager");
    std::unique_ptr<PlainManager> planning = std::make_unique<PlainManager>("ScenePlanningToolManager");
    Pair()
    {
        drawing->SetTwinToolManager(planning.get());
        planning->SetTwinToolManager(drawing.get());
    }
};

} // namespace

TEST(DT_ToolManager, IsNamedAndCurrentFromConstruction)
{
    PlainManager manager("DrawingToolManager");
    EXPECT_EQ(manager.objectName(), "DrawingToolManager");
    EXPECT_TRUE(manager.IsCurrentToolManager());
    EXPECT_EQ(manager.GetTwinToolManager(), nullptr);
}

TEST(DT_ToolManager, TwinsKeepExactlyOneCurrent)
{
    Pair pair; // both were current before pairing: pairing touches no flag
    EXPECT_TRUE(pair.drawing->IsCurrentToolManager());
    EXPECT_TRUE(pair.planning->IsCurrentToolManager());

    // Both flags are set at this point. Taking the role clears the twin's flag in the same call,
    // which leaves planning as the one current manager.
    pair.planning->SetCurrentToolManager(true);
    EXPECT_TRUE(pair.planning->IsCurrentToolManager());
    EXPECT_FALSE(pair.drawing->IsCurrentToolManager());

    pair.planning->SetCurrentToolManager(true); // again: nothing moves
    EXPECT_TRUE(pair.planning->IsCurrentToolManager());
    EXPECT_FALSE(pair.drawing->IsCurrentToolManager());

    pair.planning->SetCurrentToolManager(false); // giving the role up hands it over
    EXPECT_FALSE(pair.planning->IsCurrentToolManager());
    EXPECT_TRUE(pair.drawing->IsCurrentToolManager());
}

TEST(DT_ToolManager, AManagerWithoutTwinKeepsWhatItIsGiven)
{
    PlainManager manager("DrawingToolManager");
    // There is no twin to hand the role to, so the flag simply goes down and no manager is
    // current.
    manager.SetCurrentToolManager(false);
    EXPECT_FALSE(manager.IsCurrentToolManager());
}

TEST(DT_ToolManager, DestroyingOneOfAPairLeavesTheOtherCurrentAndAlone)
{
    Pair pair;
    pair.drawing->SetCurrentToolManager(true);
    ASSERT_FALSE(pair.planning->IsCurrentToolManager());
    // The current manager is the one destroyed: its role passes to the twin, and the twin's link
    // is cleared.
    pair.drawing.reset();
    EXPECT_TRUE(pair.planning->IsCurrentToolManager());
    EXPECT_EQ(pair.planning->GetTwinToolManager(), nullptr);
}

TEST(DT_ToolManager, EditCommandsTheManagerDoesNotTakeOverStayDisabled)
{
    ClearingManager manager("DrawingToolManager");
    // The slots are looked up by these exact strings, whose spelling follows two styles; a changed
    // slot name makes invokeMethod return false.
    const char* updates[] = {"updateCut",       "updateCopy",    "updatePaste", "OnUpdateEditPasteSpecial",
                             "updateSelectAll", "updateDeselect"};
    for (const char* update : updates) {
        GUT_CmdUI cmdUI;
        // Starts enabled, so a slot that did nothing would fail the check below.
        cmdUI.SetEnabled(true);
        // The manager lives in the calling thread, so Qt calls the slot directly and cmdUI holds
        // the answer on return.
        ASSERT_TRUE(QMetaObject::invokeMethod(&manager, update, Q_ARG(GUT_CmdUI*, &cmdUI))) << update;
        EXPECT_FALSE(cmdUI.IsEnabled()) << update;
    }

    GUT_CmdUI clear;
    // The subclass declares no meta-object of its own, so the lookup finds the base's slot and the
    // virtual call leads from there to the override.
    ASSERT_TRUE(QMetaObject::invokeMethod(&manager, "OnUpdateClear", Q_ARG(GUT_CmdUI*, &clear)));
    EXPECT_TRUE(clear.IsEnabled());
    ASSERT_TRUE(QMetaObject::invokeMethod(&manager, "OnClear"));
    EXPECT_EQ(manager.cleared, 1);
}

TEST(DT_ToolHost, WithoutAnApplicationTheNullHostAnswers)
{
    // Get returns a reference even when nothing is installed, so callers can ask without testing
    // for a host first.
    DT_ToolHost& host = DT_ToolHost::Get();
    EXPECT_EQ(host.GetCurrentToolManager(), nullptr);
    EXPECT_EQ(host.GetMainWindow(), nullptr);
    EXPECT_FALSE(host.DrawingViewInFocus());
    EXPECT_FALSE(host.IsInteractivePlaybackRunning());
    host.RefreshAllEditors(nullptr); // ignored, no crash
}
