/*
 * Sets up a project with its first scene as the target and runs the import command on bytes held
 * by the fixture, while a recording handler collects the messages.
 */
#pragma once

#include "document/scene/SceneTestSupport.h"

#include "document/flash/FL_FlashImport.h"
#include "document/flash/FL_SwfImportService.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_Progress.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"

#include <memory>
#include <vector>

// An import into the first scene of a new project, through the command, with the screen recorded.
class ImportCommandFixture : public OpenProject
{
protected:
    void SetUp() override
    {
        // The base comes first, because it provides the project whose first scene is fetched next.
        OpenProject::SetUp();
        m_scene = m_project->GetDopeSheetAt(0);
        m_setter = std::make_unique<UT_MsgHandlerSetter>(&m_screen);
    }
    void TearDown() override
    {
        m_setter.reset();
        OpenProject::TearDown();
    }

    // The command's inverse, or null.
    std::unique_ptr<UT_Command> Run(std::vector<char> bytes, char const* name = "Clip.swf")
    {
        // The command gets a bare pointer to the bytes, so they are kept in a member and outlive
        // this call, until the next Run replaces them.
        m_bytes = std::move(bytes);
        std::unique_ptr<UT_Progress> const progress = FL_MakeSilentProgress();
        FL_FlashImportCommand command(m_bytes.data(), static_cast<int>(m_bytes.size()), UT_String(name), *m_scene,
                                      *m_project, *progress);
        return std::unique_ptr<UT_Command>(command.Execute());
    }

    // The texts the screen was shown, in order.
    std::vector<UT_String> Warnings() const
    {
        std::vector<UT_String> texts;
        for (auto const& message : m_screen.GetMessages())
            texts.push_back(message.text);
        return texts;
    }

    CDopeSheetObj* m_scene = nullptr;
    UT_RecordingMessageHandler m_screen;
    // Declared after m_screen and so destroyed before it, even if TearDown did not run.
    std::unique_ptr<UT_MsgHandlerSetter> m_setter;
    std::vector<char> m_bytes;
};
