#pragma once

#include "document/scene/AS_DopeSheetNotifProxy.h"
#include "document/scene/AS_DopeSheetObserverInterface.h"
#include "document/scene/SceneTestSupport.h"
#include "foundation/commands/UT_UndoRedoManager.h"

#include <vector>

// A project with an observer that records the notification kinds, and edits run through its undo history.
class CommandTest : public OpenProject
{
protected:
    struct Recorder : AS_DopeSheetObserverInterface
    {
        void OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data) override { kinds.push_back(data.m_kind); }
        std::vector<int> kinds;
    };

    void SetUp() override
    {
        OpenProject::SetUp();
        Proxy().AttachObserver(&m_recorder);
    }
    void TearDown() override
    {
        Proxy().DetachObserver(&m_recorder);
        OpenProject::TearDown();
    }

    AS_DopeSheetNotifProxy& Proxy() { return *m_project->GetDopeSheetNotifProxy(); }
    UT_UndoRedoManager& History() { return *m_project->GetUndoRedoManager(); }
    bool Run(UT_Command& command) { return History().ExecuteCommand(&command, UT_String("Edit")); }
    // Files a reversible edit that the refusal tests can check survives.
    void FileEarlierSteps();
    // Whether the history still holds the steps FileEarlierSteps filed.
    void ExpectEarlierStepsKept();

    Recorder m_recorder;
};
