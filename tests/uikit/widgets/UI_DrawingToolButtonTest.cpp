/*
 * Tests a tool button that stands for several tool actions. Each action asks a registered receiver
 * whether its tool is on; validateToolAction then makes the tool that is on the current one, and a
 * click on the button activates the current action. The test goes through one button's life in
 * order, so each step relies on the state left by the one before.
 */
#include "uikit/widgets/UI_DrawingToolButton.h"
#include "uikit/actions/CommandReceiver.h"
#include "uikit/actions/GUT_Action.h"

#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A two-state tool action whose state its receiver reports.
std::unique_ptr<GUT_Action> ToolAction(CommandReceiver& receiver, QString const& tip)
{
    auto action = std::make_unique<GUT_Action>(nullptr, "tool");
    action->setToggleAction(true);
    action->setToolTip(tip);
    GUT_ActionTargetList::RegisterTarget(&receiver);
    // The leading 1 is the code that Qt's SLOT() macro puts before a slot's signature.
    action->Connect(GUT_ActionTarget(receiver.objectName().toStdString()), "1OnCheck()");
    return action;
}

} // namespace

TEST(UI_DrawingToolButton, ShowsTheToolThatIsOnAndActivatesTheCurrentOne)
{
    CommandReceiver pencil("pencilTool");
    CommandReceiver brush("brushTool");
    auto pencilAction = ToolAction(pencil, QStringLiteral("Pencil"));
    auto brushAction = ToolAction(brush, QStringLiteral("Brush"));
    UI_DrawingToolButton button(nullptr, true);
    button.addTool(pencilAction.get());
    button.addTool(brushAction.get());
    EXPECT_EQ(button.CurrentAction(), pencilAction.get()) << "the first tool added is current";
    EXPECT_EQ(button.toolTip(), QStringLiteral("Pencil"));
    ASSERT_TRUE(button.menu());

    brush.m_on = true;
    // The slot is invoked by name and runs at once, as the button lives in this thread.
    QMetaObject::invokeMethod(&button, "validateToolAction");
    EXPECT_EQ(button.CurrentAction(), brushAction.get());
    EXPECT_EQ(button.toolTip(), QStringLiteral("Brush"));
    EXPECT_TRUE(button.isChecked());

    // The log is shared by the receivers, so entries from the earlier steps are cleared before the
    // click.
    CommandReceiver::Log().clear();
    button.click();
    ASSERT_FALSE(CommandReceiver::Log().empty());
    EXPECT_EQ(CommandReceiver::Log().back(), "brushTool.OnCheck");

    brush.m_on = false;
    QMetaObject::invokeMethod(&button, "validateToolAction");
    EXPECT_FALSE(button.isChecked()) << "no tool on: the button is up";
    EXPECT_EQ(button.CurrentAction(), brushAction.get()) << "the last tool on stays current";

    brushAction.reset();
    EXPECT_EQ(button.CurrentAction(), nullptr) << "a deleted action is forgotten";
    // The receivers are local objects, so they must leave the target list before the function
    // ends.
    GUT_ActionTargetList::UnregisterTarget(&pencil);
    GUT_ActionTargetList::UnregisterTarget(&brush);
}
