#pragma once

#include "app/shell/QDSApplication.h"
#include "app/shell/QDS_PanelCreators.h"
#include "app/shell/QDS_TemplateLibrary.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/support/ScratchHome.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Records every message and answers the save questions from a script (then cancels).
class ScriptedMessages : public UT_RecordingMessageHandler
{
public:
    void QueueSaveAnswers(std::initializer_list<int> answers) { m_saveAnswers.insert(m_saveAnswers.end(), answers); }
    int AskSaveChange(bool quitting, UT_String const& documentName, UT_String const& message) override
    {
        UT_RecordingMessageHandler::AskSaveChange(quitting, documentName, message);
        if (m_saveAnswers.empty())
            return kCancelClose;
        int const answer = m_saveAnswers.front();
        m_saveAnswers.pop_front();
        return answer;
    }
    // Whether a message whose text holds the piece was shown.
    bool Shown(UT_String const& piece) const;

private:
    std::deque<int> m_saveAnswers;
};

// A template library whose global templates are modified, and whose save fails when told to.
class FakeTemplateLibrary : public QDS_TemplateLibrary
{
public:
    bool AreGlobalsTemplateModified() const override { return m_modified; }
    bool IsSomethingModified() const override { return m_modified; }
    void SaveTemplates(bool globalsOnly, bool ask) override;
    void LoadPreferedGlobals() override;

    bool m_modified = true;
    bool m_failSave = false;
    bool m_throwOnLoad = false;
    int m_saves = 0;
};

// The makers of the panels as a test found them, put back when the test ends: what one test installs or removes
// never reaches the tests after it, so a test runs alike alone and in its shard.
class PanelCreatorsKept
{
public:
    PanelCreatorsKept();
    ~PanelCreatorsKept();
    PanelCreatorsKept(PanelCreatorsKept const&) = delete;
    PanelCreatorsKept& operator=(PanelCreatorsKept const&) = delete;

private:
    std::vector<std::pair<char const*, QDS_PanelCreators::Creator>> m_kept;
};

// A scratch home, recorded messages, and the application object made on demand with the given arguments.
class ShellTest : public ::testing::Test
{
protected:
    ShellTest();
    ~ShellTest() override;

    QDSApplication& Start(std::vector<std::string> const& arguments = {});
    void Stop();
    // Runs the event loop until the condition holds, however long that takes; the answer is the condition's.
    static bool Settle(std::function<bool()> const& condition);
    // Starts and waits for the first project.
    QDSDocument& StartWithNewProject();
    // A saved project with two scenes and its own settings, in Film.qdpd under the scratch home.
    PL_FileSpec SaveSampleProject(QDSDocument& document, std::string const& folderName = "Film.qdpd");
    // A press in the drawing view with the hand tool, handed to the drawing tool manager as the view does: the
    // gesture stays in progress until it is ended.
    void BeginDrawingGesture();
    void EndDrawingGesture();

    PanelCreatorsKept m_panelCreators;
    ScratchHome m_home;
    ScriptedMessages m_messages;
    UT_MsgHandlerSetter m_handlerSetter{&m_messages};
    std::unique_ptr<QDSApplication> m_application;

private:
    std::vector<std::string> m_arguments;
    std::vector<char*> m_argv;
    int m_argc = 0;
};
