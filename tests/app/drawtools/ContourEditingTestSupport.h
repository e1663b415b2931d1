#pragma once

#include "app/drawtools/DT_ContourEditingTool.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/drawtools/support/DrawToolsFixture.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorDrawingRecord.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/support/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// The contour editor as the current tool of a manager over the fixture's project, with drawing "1" of "Ink" current
// and the means to lay out strokes, select them and compare whole drawings.
class ContourEditingFixture : public DrawToolsFixture
{
protected:
    using Tool = DT_ContourEditingTool;
    using Bytes = std::vector<unsigned char>;

    void SetUp() override
    {
        DrawToolsFixture::SetUp();
        Host().drawingViewInFocus = true;
        m_factories.Register(ToolTypeEnum::VectorToolType, ToolEnum::ContourEditor,
                             [](DT_ToolContext& context) { return new DT_ContourEditingTool(context); });
        BuildManager();
        m_managerHost.drawingViewInFocus = true;
        m_managerHost.manager = &Manager();
        m_hostOverride.emplace(DT_ToolHost::Hook(), &m_managerHost);
        Manager().SelectTool(ToolEnum::ContourEditor);
        ASSERT_NE(dynamic_cast<DT_ContourEditingTool*>(Manager().GetDrawingTool()), nullptr);
    }

    void TearDown() override
    {
        m_hostOverride.reset();
        DrawToolsFixture::TearDown();
    }

    DT_ContourEditingTool& Editor() { return dynamic_cast<DT_ContourEditingTool&>(*Manager().GetDrawingTool()); }
    DT_VectorToolContext& Context()
    {
        return dynamic_cast<DT_VectorToolContext&>(*Manager().GetToolContext(ToolTypeEnum::VectorToolType));
    }
    GR_DrawingAccess& Access() { return Context().GetCurrentDrawingAccess(); }
    GR_VectorDrawingObj& Drawing() { return *Access().GetCurrentDrawing(); }
    UT_UndoRedoManager& History() { return *Project().GetUndoRedoManager(); }

    // A new layer on top holding one stroke per path.
    GR_Layer* AddLayer(std::vector<GR_BezierPath2d> const& paths,
                       GR_LineStyle const& style = DrawingTestSupport::MakeHairLine(1))
    {
        return DrawingTestSupport::AddLayerOfPaths(Access(), paths, GR_Layer::PencilLayer, style);
    }

    // Selects the component of the layer that holds its first stroke.
    void SelectFirstComponent(GR_Layer* layer)
    {
        ASSERT_NE(layer, nullptr);
        GR_Component* component = layer->FindComponent(*layer->GetStrokes().begin());
        ASSERT_NE(component, nullptr);
        Editor().AddSelectedComponent(layer, component, false);
    }
    // Flags the anchor at the position selected, as a click on it does.
    void SelectAnchor(GR_Point2d const& point)
    {
        Editor().SelectAllComponentsContainingThisPoint(point);
        ASSERT_EQ(Editor().GetAnchors().count(point), 1u) << point.x << "," << point.y;
    }

    Bytes StoredDrawing()
    {
        DB_MemFile file;
        CPersistentStore store(file, true);
        GR_VectorDrawingRecord::Store(Drawing(), store);
        return Bytes(file.GetBuffer(), file.GetBuffer() + file.GetLength());
    }

    // The strokes of every layer, bottom to top.
    std::vector<GR_VectorStroke const*> AllStrokes()
    {
        std::vector<GR_VectorStroke const*> strokes;
        for (GR_Layer* layer : DrawingTestSupport::LayersOf(Drawing()))
            for (GR_VectorStroke const* stroke : layer->GetStrokes())
                strokes.push_back(stroke);
        return strokes;
    }
    // The visible strokes (any line but a boundary) of the drawing.
    std::vector<GR_VectorStroke const*> VisibleStrokes()
    {
        std::vector<GR_VectorStroke const*> visible;
        for (GR_VectorStroke const* stroke : AllStrokes())
            if (stroke->GetLineStyle().GetLineType() != GR_LineStyle::BoundaryLine)
                visible.push_back(stroke);
        return visible;
    }
    // Whether a stroke of the list runs between the two points, either way.
    static bool Joins(std::vector<GR_VectorStroke const*> const& strokes, GR_Point2d const& a, GR_Point2d const& b)
    {
        for (GR_VectorStroke const* stroke : strokes) {
            const GR_BezierPath2d& path = stroke->GetPath();
            const GR_Point2d first = path.GetPoint(0);
            const GR_Point2d last = path.GetPoint(path.GetNumPoints() - 1);
            if ((first == a && last == b) || (first == b && last == a))
                return true;
        }
        return false;
    }
    static bool Touches(std::vector<GR_VectorStroke const*> const& strokes, GR_Point2d const& p)
    {
        for (GR_VectorStroke const* stroke : strokes) {
            const GR_BezierPath2d& path = stroke->GetPath();
            for (unsigned b = 0; b < path.GetNumBoundaries(); ++b)
                if (path.GetBoundaryPoint(b) == p)
                    return true;
        }
        return false;
    }

private:
    DT_DrawingToolManager::ScopedToolFactories m_factories;
    CurrentManagerHost m_managerHost;
    std::optional<UT_Hook<DT_ToolHost*>::ScopedOverride> m_hostOverride;
};
