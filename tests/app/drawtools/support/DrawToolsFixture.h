#pragma once

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_ToolContext.h"
#include "app/drawtools/support/StubTool.h"
#include "app/toolbase/DT_ToolHost.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/support/ScratchHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

class GR_VectorDrawingObj;

// A tool host whose focus answers the test sets.
class FocusToolHost : public DT_ToolHost
{
public:
    bool DrawingViewInFocus() const override { return drawingViewInFocus; }
    bool XSheetInFocus() const override { return xSheetInFocus; }
    bool IsInteractivePlaybackRunning() const override { return playback; }

    bool drawingViewInFocus = false;
    bool xSheetInFocus = false;
    bool playback = false;
};

// A focus host that also names the drawing tool manager as the current one, as the application does while the
// drawing view has the focus: undo and redo then reset the current tool and hand it its snapshots back.
class CurrentManagerHost : public FocusToolHost
{
public:
    DT_ToolManager* GetCurrentToolManager() override { return manager; }
    DT_ToolManager* manager = nullptr;
};

// A project whose current scene holds a vector level "Ink" exposing drawings 1 1 2 - (frame 3 empty), a bitmap
// level "Scan" and a sound level "Voice", the global cell iterator on frame 0 of "Ink", preferences in a scratch
// home, and a tool host whose focus the test sets. The drawing tool manager is built by the test (BuildManager), so
// that it can register stub tools first: Toolbox() starts with a stub under every number of every context.
class DrawToolsFixture : public ::testing::Test
{
protected:
    using ToolEnum = DT_DrawingToolManager::ToolEnum;
    using ToolTypeEnum = DT_DrawingToolManager::ToolTypeEnum;

    void SetUp() override;
    void TearDown() override;

    StubToolbox& Toolbox() { return m_toolbox; }
    DT_DrawingToolManager& BuildManager();
    DT_DrawingToolManager& Manager() { return *m_manager; }
    StubTool* Stub(ToolTypeEnum type, ToolEnum tool) const;
    StubTool* CurrentStub() const;

    // Makes the cell current and tells the cell iterator's observers, as the exposure sheet does.
    void GoTo(AS_DopeSheetLevelObj const& level, int frame);
    // No current level: the cell iterator points at no column.
    void GoNowhere();

    CAnimationSetObj& Project() { return *m_project; }
    CDopeSheetObj& Scene() { return *m_scene; }
    AS_DrawingLevelObj& Ink() { return *m_ink; }
    AS_DopeSheetLevelObj& Scan() { return *m_scan; }
    AS_DopeSheetLevelObj& Voice() { return *m_voice; }
    FocusToolHost& Host() { return m_host; }

    // The vector drawing of the current cell, or null.
    GR_VectorDrawingObj* CurrentVectorDrawing() const;
    // The project's undo list: how many steps it holds and the label of the last.
    std::size_t UndoCount() const;
    UT_String LastUndoLabel() const;
    // The invariant checker of vector drawings on the current drawing (success without one).
    ::testing::AssertionResult CurrentDrawingIsSound() const;

private:
    ScratchHome m_home;
    FocusToolHost m_host;
    std::optional<UT_Hook<DT_ToolHost*>::ScopedOverride> m_hostOverride;
    StubToolbox m_toolbox = StubToolbox::Everything();
    std::unique_ptr<CAnimationSetObj> m_project;
    CDopeSheetObj* m_scene = nullptr;
    AS_DrawingLevelObj* m_ink = nullptr;
    AS_DopeSheetLevelObj* m_scan = nullptr;
    AS_DopeSheetLevelObj* m_voice = nullptr;
    std::unique_ptr<DT_DrawingToolManager> m_manager;
};
