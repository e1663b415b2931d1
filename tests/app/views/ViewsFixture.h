/*
 * Builds the surroundings a view test needs before its body runs: fresh preferences, a painter
 * framework, an empty project made current, and a host that records calls. Members are set up
 * before the constructor body, so the scratch home and host hook are already in place when
 * preferences and project are created. The destructor undoes the global state so that the next
 * test starts anew.
 */
#pragma once

#include "app/toolbase/DT_ToolHost.h"
#include "app/views/FakeDrawingToolManager.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/support/ScratchHome.h"
#include "graphics/canvas/VS_Framework.h"
#include "render/qpainter/VS_FrameworkCG.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CScrollDrawView;
class UI_Accelerators;

// The application as the editor windows see it: it records the switch requests, retitles and window departures.
class FakeToolHost : public DT_ToolHost
{
public:
    UI_Accelerators* GetAccelerators() override { return accelerators; }
    void SetupMainWindowTitle() override { ++retitles; }
    void switchToDrawing(CScrollDrawView* window) override { Record("drawing", window); }
    void switchToCamera(CScrollDrawView* window) override { Record("camera", window); }
    void switchToTop(CScrollDrawView* window) override { Record("top", window); }
    void switchToSide(CScrollDrawView* window) override { Record("side", window); }
    void editorWindowDestroyed(CScrollDrawView* window) override { destroyed.push_back(window); }

    // Both lists grow together, so the same index in each gives the editor asked for and the
    // window that asked.
    void Record(char const* editor, CScrollDrawView* window)
    {
        switches.push_back(editor);
        switchWindows.push_back(window);
    }

    UI_Accelerators* accelerators = nullptr;
    int retitles = 0;
    std::vector<std::string> switches;
    std::vector<CScrollDrawView*> switchWindows;
    std::vector<CScrollDrawView*> destroyed;
};

// A new project, the painter canvases, preferences in a scratch home and the fake host installed.
class ViewsFixture : public ::testing::Test
{
protected:
    ViewsFixture()
    {
        PR_Preferences::ClearInstance();
        VS_FrameworkCG::Install();
        VS_Framework::CreateCoreGraphicsFramework();
        m_project = std::make_unique<CAnimationSetObj>();
        m_project->InitializeEmptyAnim(UT_String());
        // The global is a plain pointer; m_project keeps ownership.
        CAnimationSetObj::s_pAS = m_project.get();
        m_project->SetCurrentDopeSheet(m_project->GetDopeSheetAt(0), CAnimationSetObj::kProjectScene);
    }
    ~ViewsFixture() override
    {
        // Reset by hand so the project goes while the framework, preferences and host hook still
        // exist; members would otherwise be destroyed after this body.
        m_project.reset();
        VS_Framework::m_pInst = VS_Framework::GetNullFramework();
        PR_Preferences::ClearInstance();
    }

    ScratchHome m_home;
    FakeToolHost m_host;
    // Declared after m_host, so the override ends before the host it points to is destroyed.
    UT_Hook<DT_ToolHost*>::ScopedOverride m_hostOverride{DT_ToolHost::Hook(), &m_host};
    std::unique_ptr<CAnimationSetObj> m_project;
};
