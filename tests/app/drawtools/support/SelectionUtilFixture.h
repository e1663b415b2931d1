#pragma once

#include "app/drawtools/DT_VectorToolContext.h"
#include "app/drawtools/support/DrawToolsFixture.h"
#include "app/selection/DT_Selection.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

// Drawing 1 of "Ink" under a manager, with the means to lay out filled squares and text layers, to select them and
// to read the stacking order back.
class SelectionUtilFixture : public DrawToolsFixture
{
protected:
    void SetUp() override
    {
        DrawToolsFixture::SetUp();
        Host().drawingViewInFocus = true;
        BuildManager();
        bool existed = false;
        ASSERT_NE(Manager().LoadDrawingObj(&existed), nullptr);
    }

    DT_VectorToolContext& Context()
    {
        return dynamic_cast<DT_VectorToolContext&>(*Manager().GetToolContext(ToolTypeEnum::VectorToolType));
    }
    GR_DrawingAccess& Access() { return Context().GetCurrentDrawingAccess(); }
    GR_VectorDrawingObj& Drawing() { return *Access().GetCurrentDrawing(); }
    DT_Selection& Holder() { return Context().GetSelection(); }
    DT_DrawingSelection& Selection() { return Holder().GetPaintedZoneSelection(); }
    UT_UndoRedoManager& History() { return *Project().GetUndoRedoManager(); }

    // A filled square drawn with a hair line in a new layer on top (inside the group when one is given).
    GR_Layer* AddSquare(double x0, double y0, double size, UT_SharedPtr<GR_Color> fill, UT_Node* group = nullptr)
    {
        GR_Layer* layer = group ? DrawingTestSupport::AddLayerOnTop(Drawing(), GR_Layer::RectangleLayer, group)
                                : Access().CreateLayerAbove(GR_Layer::RectangleLayer, nullptr);
        GR_DrawingAccess::EditGuard guard(Access(), GR_DrawingAccess::TopologicalResolution);
        Access().Insert(
            DrawingTestSupport::MakeStrokeData(DrawingTestSupport::MakeRectanglePath(x0, y0, x0 + size, y0 + size),
                                               fill, {}, DrawingTestSupport::MakeHairLine(1)),
            layer);
        guard.Commit(true);
        return layer;
    }

    // A square painted in the colour with an invisible outline, into the layer (a new one on top of the tree, or of
    // the group, when null): a zone alone, selected as one contour.
    GR_Layer* AddZone(GR_Layer* layer, double x0, double y0, double size, int64_t colorId,
                      GR_Layer::LayerType type = GR_Layer::RectangleLayer, UT_Node* group = nullptr)
    {
        if (!layer)
            layer = group ? DrawingTestSupport::AddLayerOnTop(Drawing(), type, group)
                          : Access().CreateLayerAbove(type, nullptr);
        GR_DrawingAccess::EditGuard guard(Access(), GR_DrawingAccess::TopologicalResolution);
        Access().Insert(
            DrawingTestSupport::MakeStrokeData(DrawingTestSupport::MakeRectanglePath(x0, y0, x0 + size, y0 + size),
                                               DrawingTestSupport::MakeColor(colorId)),
            layer);
        guard.Commit(true);
        return layer;
    }

    // An empty group on top of the tree, or as the last child of the parent.
    UT_Node* AddGroup(UT_Node* parent = nullptr)
    {
        auto group = std::make_unique<UT_Node>();
        if (parent)
            parent->AppendChild(*group);
        else if (!Drawing().InsertNodeAt(DrawingTestSupport::TopPosition(Drawing().GetRootnode()), *group))
            return nullptr;
        return group.release();
    }

    // A real text layer in a new node on top of the text tree, placed by the matrix.
    GR_TextLayer* AddText(const GR_Matrix2x3& placement)
    {
        auto* textLayer = new GR_TextLayer();
        textLayer->applyTransform(placement);
        auto node = std::make_unique<GR_TextNode>(textLayer);
        if (!Drawing().InsertTextNodeAt(DrawingTestSupport::TopPosition(Drawing().GetTextRootnode()), *node))
            return nullptr;
        node.release();
        return textLayer;
    }
    // A text layer told apart by its horizontal offset.
    GR_TextLayer* AddTextAt(double x) { return AddText(GR_Matrix2x3::CreateTranslate(GR_Vector2d(x, 0.0))); }

    std::vector<GR_TextLayer*> TextLayers()
    {
        std::vector<GR_TextLayer*> layers;
        for (GR_TextNode* node = Drawing().GetBottomTextNode(); node; node = node->GetNextTextNode())
            layers.push_back(dynamic_cast<GR_TextLayer*>(node->GetTextLayer()));
        return layers;
    }
    // The offsets of the text layers from the bottom of the text tree up, as "1 2 3".
    std::string TextOrder()
    {
        std::string order;
        for (GR_TextLayer* layer : TextLayers())
            order += (order.empty() ? "" : " ") + std::to_string(static_cast<int>(layer->getTransform().m20));
        return order;
    }

    // The layer tree from the bottom up: a layer as the ids of the fills it holds joined by '+', a group as its
    // children in brackets, as "21 [22+25 [23]]".
    std::string Stack() { return StackOf(Drawing().GetRootnode()); }

    static std::string LayerFills(const GR_Layer& layer)
    {
        std::set<int64_t> ids;
        for (const GR_VectorStroke* stroke : layer.GetStrokes()) {
            for (const auto side : {GR_VectorStroke::Side0, GR_VectorStroke::Side1}) {
                if (stroke->GetColor(side).Get())
                    ids.insert(stroke->GetColor(side)->GetColorID().Value());
            }
        }
        std::string text;
        for (int64_t id : ids)
            text += (text.empty() ? "" : "+") + std::to_string(id);
        return text;
    }

    // Selects the layer, then keeps of its filled contours only those painted in the colour.
    void SelectZone(GR_Layer& layer, int64_t colorId)
    {
        Selection().AddToSelection(layer);
        auto found = Selection().FindLayer(&layer);
        ASSERT_NE(found, Selection().GetLayers().end());
        DT_DrawingSelection::ContourSet& contours = found->second.first;
        for (auto it = contours.begin(); it != contours.end();) {
            const UT_SharedPtr<GR_Color> inside = (*it)->GetInsideColor();
            if (inside.Get() && inside->GetColorID().Value() == colorId)
                ++it;
            else
                it = contours.erase(it);
        }
        found->second.second.clear();
    }

private:
    static std::string StackOf(const UT_Node* parent)
    {
        std::string text;
        for (const UT_Node* child = parent ? parent->GetFirstChild() : nullptr; child; child = child->GetNext()) {
            if (!text.empty())
                text += " ";
            const auto* layerNode = dynamic_cast<const GR_LayerNode*>(child);
            if (layerNode && layerNode->GetLayer())
                text += LayerFills(*layerNode->GetLayer());
            else
                text += "[" + StackOf(child) + "]";
        }
        return text;
    }
};
