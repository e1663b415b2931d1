#pragma once

#include "app/drawtools/DT_VectorToolContext.h"
#include "app/drawtools/ShapeToolTestSupport.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "graphics/renderer/VS_PickingCanvas.h"

#include <gtest/gtest.h>

#include <optional>

// A tool of the given class and number on drawing 1 of "Ink". The view draws through the canvas renderer, which also
// draws the picking passes, and picks on a canvas of the widget's size as the editor window gives it; the tool host
// answers for the manager with the drawing view in focus.
template <class ToolClass, DT_DrawingToolManager::ToolEnum kTool> class PickingToolFixture : public ShapeToolFixture
{
protected:
    void SetUp() override
    {
        ShapeToolFixture::SetUp();
        Window().picking = &m_picking;
        PrepareToolbox();
        Use<ToolClass>(kTool);
        m_managerHost.drawingViewInFocus = true;
        m_managerHost.manager = &Manager();
        m_hostOverride.emplace(DT_ToolHost::Hook(), &m_managerHost);
        bool existed = false;
        ASSERT_NE(Manager().LoadDrawingObj(&existed), nullptr);
    }

    void TearDown() override
    {
        m_hostOverride.reset();
        ShapeToolFixture::TearDown();
    }

    // Runs before the tool is chosen: a fixture whose tool hands over to another makes that one real here.
    virtual void PrepareToolbox() {}

    ToolClass& Tool() { return dynamic_cast<ToolClass&>(*Manager().GetDrawingTool()); }
    DT_VectorToolContext& Context()
    {
        return dynamic_cast<DT_VectorToolContext&>(*Manager().GetToolContext(ToolTypeEnum::VectorToolType));
    }
    GR_DrawingAccess& Access() { return Context().GetCurrentDrawingAccess(); }

private:
    GR_CanvasRendererAdaptor m_adaptor;
    UT_Hook<GR_RendererAdaptor*>::ScopedOverride m_installed{CGraphicOps::DefaultRendererHook(), &m_adaptor};
    VS_PickingCanvas m_picking{200, 100, false};
    CurrentManagerHost m_managerHost;
    std::optional<UT_Hook<DT_ToolHost*>::ScopedOverride> m_hostOverride;
};
