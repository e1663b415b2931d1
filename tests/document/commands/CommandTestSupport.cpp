/*
 * Leaves one step to undo and one to redo, so a refused command that files itself or drops the
 * redo step shows up in the counts.
 */
#include "document/commands/CommandTestSupport.h"

#include "document/commands/DC_SceneCommands.h"
#include "document/scene/CDopeSheetObj.h"

void CommandTest::FileEarlierSteps()
{
    const AS_DopeSheetId id = m_project->GetDopeSheetAt(0)->GetId();
    DC_ToggleSceneVisibility first(m_project.get(), id);
    DC_ToggleSceneVisibility second(m_project.get(), id);
    ASSERT_TRUE(Run(first));
    ASSERT_TRUE(Run(second));
    ASSERT_TRUE(History().Undo());
}

void CommandTest::ExpectEarlierStepsKept()
{
    EXPECT_EQ(History().GetUndoCount(), 1u);
    EXPECT_EQ(History().GetRedoCount(), 1u);
}
