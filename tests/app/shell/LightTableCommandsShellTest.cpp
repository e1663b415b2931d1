// The onion-skin, light-table, outline and snapping commands as the menus reach them: by slot name through the chain
// of command, ending at the application, which keeps the overlays' state.

#include "ShellTestSupport.h"

#include "app/views/CCanvasView.h"
#include "app/views/CLightTableHost.h"
#include "app/views/QDSEditorEnvironment.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_ActionTarget.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>

namespace {

// The commands are never called directly, only by slot name. A test therefore fails as well when a
// slot is renamed or the chain no longer reaches the application.
class LightTableCommands : public ShellTest
{
protected:
    // The command's signature as an action names it.
    static void Perform(const std::string& slot) { GUT_NullTarget::PerformAction(nullptr, "1" + slot + "()"); }
    // Asks the chain for the item's state under a name such as "1OnAutoLightTable()". The leading
    // 1 is what Qt's SLOT macro puts before a slot's signature. Each call starts from a fresh
    // GUT_CmdUI, so no mark is left over from an earlier query.
    static GUT_CmdUI Update(const std::string& slot)
    {
        GUT_CmdUI cmdUI;
        GUT_NullTarget::ValidateAction(nullptr, "1" + slot + "()", cmdUI);
        return cmdUI;
    }
};

// Counts the paints of a widget.
class LightTableCommandsShellPaintCounter : public QObject
{
public:
    explicit LightTableCommandsShellPaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // The event must still reach the widget, so it is counted but not consumed.
        return false;
    }
    int paints = 0;
};

// Lets pending paints happen.
void Drain()
{
    // Handling one event can post others, so the queue is run several times, for at most about 200
    // ms in all.
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST_F(LightTableCommands, TheApplicationIsTheOverlaysHostWhileItRuns)
{
    QDSApplication& application = Start();
    // The cast turns the application's address into that of its host part, which is the pointer
    // the hook holds.
    EXPECT_EQ(CLightTableHost::Hook().Get(), static_cast<CLightTableHost*>(&application));
    Stop();
    // An entry left behind would lead the overlays to an application that has stopped.
    EXPECT_FALSE(CLightTableHost::Hook().IsInstalled());
}

TEST_F(LightTableCommands, CountCommandsSetTheOnionSkinAndCheckOnlyTheirOwnItem)
{
    StartWithNewProject();
    QDSApplication& application = *m_application;
    struct Case
    {
        const char* slot;
        int previous;
        int next;
    };
    // The cases run as one sequence, so each row also checks that the other count stays. After {2,
    // 0} and {2, 3}, setting previous to one gives {1, 3}: the 3 for next must survive.
    const Case cases[] = {
        {"OnPreviousDrawingTwo", 2, 0},  {"OnNextDrawingThree", 2, 3},     {"OnPreviousDrawingOne", 1, 3},
        {"OnNextDrawingOne", 1, 1},      {"OnPreviousDrawingThree", 3, 1}, {"OnNextDrawingTwo", 3, 2},
        {"OnPreviousDrawingNone", 0, 2}, {"OnNextDrawingNone", 0, 0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.slot);
        Perform(entry.slot);
        EXPECT_EQ(application.GetPreviousDrawings(), entry.previous);
        EXPECT_EQ(application.GetNextDrawings(), entry.next);
        const GUT_CmdUI own = Update(entry.slot);
        EXPECT_TRUE(own.IsEnabled());
        EXPECT_TRUE(own.IsChecked());
    }
    // The sequence ended with both counts at 0, so the item for three drawings is enabled but not
    // on.
    const GUT_CmdUI other = Update("OnPreviousDrawingThree");
    EXPECT_TRUE(other.IsEnabled());
    EXPECT_FALSE(other.IsOn());
}

// Previous starts at 0, and five steps give 1, 2, 3, 0, 1, so the wrap-around and the start of a
// second round are both seen.
TEST_F(LightTableCommands, CyclingGoesOneTwoThreeAndBackToNone)
{
    StartWithNewProject();
    QDSApplication& application = *m_application;
    EXPECT_TRUE(Update("OnPreviousDrawingCycle").IsEnabled());
    for (int expected : {1, 2, 3, 0, 1}) {
        Perform("OnPreviousDrawingCycle");
        EXPECT_EQ(application.GetPreviousDrawings(), expected);
    }
    Perform("OnNextDrawingThree");
    // One step from 3 leads to 0 for next, while previous keeps the 1 from the loop: the two
    // cycles are independent.
    Perform("OnNextDrawingCycle");
    EXPECT_EQ(application.GetNextDrawings(), 0);
    EXPECT_EQ(application.GetPreviousDrawings(), 1);
}

// Next is set to 2 before the project closes. The commands given afterwards would change both
// counts if they took effect, so 0 and 2 show that they do nothing and that the counts outlive the
// project.
TEST_F(LightTableCommands, WithoutAProjectNothingChangesAndTheItemsAreDisabled)
{
    StartWithNewProject();
    QDSApplication& application = *m_application;
    Perform("OnNextDrawingTwo");
    Perform("OnFileClose");
    ASSERT_EQ(application.GetWorkingDoc(), nullptr);

    for (const char* slot : {"OnPreviousDrawingOne", "OnPreviousDrawingCycle", "OnNextDrawingNone"})
        Perform(slot);
    EXPECT_EQ(application.GetPreviousDrawings(), 0);
    EXPECT_EQ(application.GetNextDrawings(), 2);
    // OnNextDrawingTwo matches the count still kept, so it would be checked if the missing project
    // were not looked at first.
    for (const char* slot : {"OnPreviousDrawingOne", "OnNextDrawingTwo", "OnNextDrawingCycle", "OnAutoLightTable",
                             "OnShowOutlineOnSelection", "OnSnapLastKeyFrame"}) {
        SCOPED_TRACE(slot);
        const GUT_CmdUI cmdUI = Update(slot);
        EXPECT_FALSE(cmdUI.IsEnabled());
        EXPECT_FALSE(cmdUI.IsChecked());
    }
}

// The onion skin and light table commands redraw the drawing editor showing them; the preference toggles do not.
TEST_F(LightTableCommands, OverlayCommandsRedrawTheShownDrawingEditor)
{
    StartWithNewProject();
    QDSEditorEnvironment* drawing = m_application->GetEditorEnvironment(QDS_ViewWiring::kDrawing);
    ASSERT_NE(drawing, nullptr);
    ASSERT_NE(drawing->GetEditorWindow(), nullptr);
    QWidget* canvas = drawing->GetCanvasView()->GetWidget();
    ASSERT_NE(canvas, nullptr);
    LightTableCommandsShellPaintCounter counter(canvas);
    // Paints still pending from opening the project are let through first, so they are not taken
    // for the effect of a command.
    Drain();

    for (const char* slot : {"OnPreviousDrawingTwo", "OnNextDrawingCycle", "OnAutoLightTable"}) {
        SCOPED_TRACE(slot);
        counter.paints = 0;
        Perform(slot);
        EXPECT_TRUE(Settle([&counter] { return counter.paints > 0; }));
    }
    // Here the absence of a paint is tested, for which there is no condition to wait on. Drain
    // gives a wrongly requested paint time to arrive before the count is read.
    counter.paints = 0;
    Perform("OnShowOutlineOnSelection");
    Perform("OnSnapLastKeyFrame");
    Drain();
    EXPECT_EQ(counter.paints, 0);
}

TEST_F(LightTableCommands, TheLightTableTurnsOnAndOffAndItsItemOffersTheOtherState)
{
    StartWithNewProject();
    QDSApplication& application = *m_application;
    // The name is loaded from the same string resource the item uses, so only the "Turn On" and
    // "Turn Off" before it are fixed by the test.
    const UT_String name = UT_LoadString(UT_String("IDS_AUTOLIGHTTABLE_TURNONOFF"), nullptr);
    ASSERT_FALSE(application.IsAutoLightTableOn());

    Perform("OnAutoLightTable");
    EXPECT_TRUE(application.IsAutoLightTableOn());
    GUT_CmdUI on = Update("OnAutoLightTable");
    EXPECT_TRUE(on.IsEnabled());
    EXPECT_TRUE(on.IsOn());
    EXPECT_FALSE(on.IsChecked()); // the button only
    EXPECT_EQ(on.GetText().ToQString(), QStringLiteral("Turn Off ") + name.ToQString());

    Perform("OnAutoLightTable");
    EXPECT_FALSE(application.IsAutoLightTableOn());
    EXPECT_EQ(Update("OnAutoLightTable").GetText().ToQString(), QStringLiteral("Turn On ") + name.ToQString());
}

// The starting value is read and not assumed. Each command is given twice, so the mark is seen in
// both states and the shared preference ends as it began.
TEST_F(LightTableCommands, TheTogglesFlipTheirPreferenceAndShowItWithAMenuMark)
{
    StartWithNewProject();
    PR_Preferences& preferences = *PR_Preferences::GetInstance();
    struct Case
    {
        const char* slot;
        // A pointer to the member, so that one loop can read either flag from the preferences.
        bool PR_Preferences::*flag;
    };
    for (const Case& entry : {Case{"OnShowOutlineOnSelection", &PR_Preferences::m_outlineOnSelection},
                              Case{"OnSnapLastKeyFrame", &PR_Preferences::m_shouldSnapLastFrame}}) {
        SCOPED_TRACE(entry.slot);
        const bool before = preferences.*entry.flag;
        Perform(entry.slot);
        EXPECT_NE(preferences.*entry.flag, before);
        EXPECT_EQ(Update(entry.slot).IsChecked(), !before);
        Perform(entry.slot);
        EXPECT_EQ(preferences.*entry.flag, before);
        EXPECT_EQ(Update(entry.slot).IsChecked(), before);
    }
}

} // namespace
