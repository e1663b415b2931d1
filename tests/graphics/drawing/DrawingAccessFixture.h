#pragma once

#include "../support/DrawingInvariants.h"
#include "../support/DrawingTestSupport.h"
#include "../vector/PaletteTestSupport.h"

#include "foundation/tree/UT_Node.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Hears every event, LayerChanged included, with the layer's first stroke colour at the moment of the event (so that
// a test can tell whether an event came before or after a change).
class RecordingListener : public GR_DrawingAccess::GR_Listener
{
public:
    using Event = GR_DrawingAccess::GR_Listener::Event;

    void Notify(const GR_VectorDrawingObj& /*drawing*/, const UT_Node& node, const Event& event) override
    {
        m_events.push_back(event);
        m_nodes.push_back(&node);
    }

    int Count(Event::Type type) const
    {
        int count = 0;
        for (const Event& event : m_events)
            count += event.m_type == type ? 1 : 0;
        return count;
    }

    std::vector<Event> m_events;
    std::vector<const UT_Node*> m_nodes;
};

// Colour ids 10 (red), 11 (green), 12 (blue) and 13 (yellow) are solid; 20 a linear and 21 a radial gradient.
class DrawingAccessTest : public ::testing::Test
{
protected:
    DrawingAccessTest() : m_context(nullptr), m_access(&m_context)
    {
        m_palettes.AddSolid(10, CM_Rgba(255, 0, 0, 255));
        m_palettes.AddSolid(11, CM_Rgba(0, 255, 0, 255));
        m_palettes.AddSolid(12, CM_Rgba(0, 0, 255, 255));
        m_palettes.AddSolid(13, CM_Rgba(255, 255, 0, 255));
        m_palettes.AddColor(20, CM_Color::kLinearGradient, CM_Rgba(10, 20, 30, 255));
        m_palettes.AddColor(21, CM_Color::kRadialGradient, CM_Rgba(40, 50, 60, 255));
        m_context.AttachPalettes(&m_palettes);
        m_access.SetCurrentDrawing(&m_drawing);
    }
    ~DrawingAccessTest() override { m_access.RemoveListener(&m_listener); }

    // A layer on top, made outside any bracket.
    GR_Layer* NewLayer() { return DrawingTestSupport::AddLayerOnTop(m_drawing); }

    // Inserts one stroke in a bracket of its own.
    void InsertInBracket(GR_Layer* layer, const GR_StrokeData& data,
                         GR_DrawingAccess::FillType fill = GR_DrawingAccess::TopologicalResolution)
    {
        m_access.BeginOperations(fill);
        m_access.Insert(data, layer);
        m_access.EndOperations(true);
    }

    static GR_StrokeData Line(const GR_Point2d& a, const GR_Point2d& b, UT_SharedPtr<GR_Color> side0 = {},
                              UT_SharedPtr<GR_Color> side1 = {})
    {
        return DrawingTestSupport::MakeStrokeData(DrawingTestSupport::MakePolylinePath({a, b}), side0, side1);
    }
    static GR_StrokeData Styled(GR_StrokeData data, GR_LineStyle::LineType type, int64_t colorId = 0)
    {
        data.m_lineStyle = GR_LineStyle(type, CM_ColorId_t::FromValue(colorId), 1.0f);
        return data;
    }

    // The strokes of a layer in list order.
    static std::vector<GR_VectorStroke*> Strokes(const GR_Layer* layer) { return layer->GetStrokeSnapshot(); }

    // The colour id of the innermost coloured region of the layer around the point; -1 for none.
    static int64_t RegionColorAt(const GR_Layer* layer, const GR_Point2d& point)
    {
        const GR_Contour* contour = layer->FindContainingContour(point);
        if (!contour || !contour->GetInsideColor())
            return -1;
        return contour->GetInsideColor()->GetColorID().Value();
    }

    // The colour id a user sees at the point: the topmost layer with a coloured region there.
    int64_t VisibleColorAt(const GR_Point2d& point) const
    {
        const GR_Contour* contour = m_drawing.FindContainingContour(point);
        return contour && contour->GetInsideColor() ? contour->GetInsideColor()->GetColorID().Value() : -1;
    }

    static UT_SharedPtr<GR_Color> Color(int64_t id) { return DrawingTestSupport::MakeColor(id); }

    TestPalettes m_palettes;
    CGraphicOps m_context;
    GR_VectorDrawingObj m_drawing;
    GR_DrawingAccess m_access;
    RecordingListener m_listener;
};
