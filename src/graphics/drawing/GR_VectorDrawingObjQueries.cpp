// Drawing-wide queries of a vector drawing: box, hit test, colour use and coherence, drawing.

#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_RendererAdaptor.h"
#include "graphics/context/GR_TextLayerInterface.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"

namespace {

// Ids are compared, not GR_Color objects, so two separate objects with the same id both match. A
// contour without an inside colour matches no id.
bool UsesFillColor(const GR_Layer& layer, const CM_ColorId_t& id)
{
    for (const GR_Contour* contour : layer.GetContours()) {
        const UT_SharedPtr<GR_Color> color = contour->GetInsideColor();
        if (color && color->GetColorID() == id)
            return true;
    }
    return false;
}

bool UsesLineColor(const GR_Layer& layer, const CM_ColorId_t& id)
{
    for (const GR_VectorStroke* stroke : layer.GetStrokes()) {
        const GR_LineStyle& style = stroke->GetLineStyle();
        // A colour id held by a style of another line type does not count. AddLayerColors in the
        // record applies the same test when it gathers the colours to store, so the two must
        // change together.
        const bool visible =
            style.GetLineType() == GR_LineStyle::HairLine || style.GetLineType() == GR_LineStyle::ThickLine;
        if (visible && style.GetColorID() == id)
            return true;
    }
    return false;
}

// A colour is in use when a region is filled with it or a visible line is drawn in it; a colour that only lines use
// must not look unused, or deleting it from the palette would silently change the drawing.
bool UsesColor(const GR_Layer& layer, const CM_ColorId_t& id)
{
    return UsesFillColor(layer, id) || UsesLineColor(layer, id);
}

// Text is hit by its box, not by the shapes of its glyphs. The corners are used as getTransfoBox
// gives them, not widened to an upright box.
GR_BezierPath2d TextBoxPath(const GR_TextLayerInterface& textLayer)
{
    GR_Point2d corners[4];
    textLayer.getTransfoBox(corners);
    GR_BezierPath2d path;
    for (const GR_Point2d& corner : corners)
        path.Append(corner, true);
    return path;
}

bool TouchesPath(const GR_BezierPath2d& shape, const GR_BezierPath2d& path)
{
    // Containment needs its own test: when one shape lies wholly within the other, their outlines
    // need not cross and the intersection count can be zero.
    if (shape.IsInside(path, GR_Constants::NonZeroWinding))
        return true;
    std::vector<GR_Segment2d::Intersection> intersections;
    return shape.GetIntersections(path, true, intersections) > 0;
}

} // namespace

// Nodes without a layer or text layer are skipped; when nothing contributes, the result is a
// default-constructed box.
GR_Box2d GR_VectorDrawingObj::GetBox() const
{
    GR_Box2d box;
    for (const GR_LayerNode* node = GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        if (const GR_Layer* layer = node->GetLayer())
            box.Add(layer->GetControlBox());
    }
    for (const GR_TextNode* node = GetBottomTextNode(); node; node = node->GetNextTextNode()) {
        if (const GR_TextLayerInterface* textLayer = node->GetTextLayer()) {
            GR_Point2d corners[4];
            textLayer->getTransfoBox(corners);
            // All four corners are needed because the text may be turned: corners (0,0), (3,3),
            // (0,6) and (-3,3) span x from -3 to 3, which no two neighbouring corners would show.
            for (const GR_Point2d& corner : corners)
                box.AddClosed(corner);
        }
    }
    return box;
}

GR_Box2d GR_VectorDrawingObj::GetWorldBBox() const
{
    return GetBox();
}

GR_Box2d GR_VectorDrawingObj::GetDeviceBBox(CGraphicOps& /*context*/) const
{
    return GR_Box2d();
}

bool GR_VectorDrawingObj::IsIntersecting(const GR_BezierPath2d& path) const
{
    // The loop runs over stored paths instead of strokes, so a path that several strokes share is
    // tested once.
    for (const auto& [stored, strokes] : m_pathStore) {
        if (TouchesPath(stored, path))
            return true;
    }
    // A path inside a filled region may touch no stroke, such as a small square in the middle of a
    // large filled one. Since no stored path was touched by now, one boundary point stands for the
    // whole path. The count check keeps an empty path from being asked for point 0.
    if (path.GetNumBoundaries() > 0) {
        const GR_Contour* contour = FindContainingContour(path.GetBoundaryPoint(0));
        if (contour)
            return true;
    }
    for (const GR_TextNode* node = GetBottomTextNode(); node; node = node->GetNextTextNode()) {
        if (const GR_TextLayerInterface* textLayer = node->GetTextLayer()) {
            if (TouchesPath(TextBoxPath(*textLayer), path))
                return true;
        }
    }
    return false;
}

void GR_VectorDrawingObj::Draw(CGraphicOps& context)
{
    GR_RendererAdaptor* renderer = context.GetRenderer();
    if (!renderer)
        return;
    // A false result from DrawLayers means the layers are still to be drawn. They then go one by
    // one from the bottom, so that upper layers cover lower ones. Text follows in both cases and
    // so lies over the layers.
    if (!renderer->DrawLayers(context, *this)) {
        for (const GR_LayerNode* node = GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
            if (node->GetLayer())
                renderer->DrawVector(context, node->GetLayer());
        }
    }
    for (const GR_TextNode* node = GetBottomTextNode(); node; node = node->GetNextTextNode()) {
        if (node->GetTextLayer())
            renderer->DrawText(context, node->GetTextLayer());
    }
}

void GR_VectorDrawingObj::DrawOutline(CGraphicOps& context, VS_RGBA color) const
{
    GR_RendererAdaptor* renderer = CGraphicOps::DefaultRenderer();
    for (const GR_LayerNode* node = GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        if (!node->GetLayer())
            continue;
        // The line type is not looked at, so strokes without a visible line show their centre line
        // too.
        for (const GR_VectorStroke* stroke : node->GetLayer()->GetStrokes())
            renderer->DrawStrokeCenterLine(context, stroke, color);
    }
    for (const GR_TextNode* node = GetBottomTextNode(); node; node = node->GetNextTextNode()) {
        if (node->GetTextLayer())
            renderer->DrawTextLayerOutline(context, node->GetTextLayer(), color);
    }
}

bool GR_VectorDrawingObj::IsColorUsed(const CM_ColorId_t& id) const
{
    for (const GR_LayerNode* node = GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        if (node->GetLayer() && UsesColor(*node->GetLayer(), id))
            return true;
    }
    return false;
}

// The previous content of the vector is dropped. Layers come in order from bottom to top, each at
// most once, and still belong to their nodes, so the caller must not delete them.
void GR_VectorDrawingObj::GetLayersUsingColor(const CM_ColorId_t& id, std::vector<GR_Layer*>& layers) const
{
    layers.clear();
    for (const GR_LayerNode* node = GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        if (node->GetLayer() && UsesColor(*node->GetLayer(), id))
            layers.push_back(node->GetLayer());
    }
}

// Each colour is held in several places: at the contour, at the outlines of the components inside
// it and at the stroke ends along it. The drawing is coherent when these agree.
// MergeIncoherentDrawing skips the merge on loading when this returns true.
bool GR_VectorDrawingObj::IsColorCoherent() const
{
    for (const GR_LayerNode* node = GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        const GR_Layer* layer = node->GetLayer();
        if (!layer)
            continue;
        for (const GR_Contour* contour : layer->GetContours()) {
            const UT_SharedPtr<GR_Color> color = contour->GetInsideColor();
            // An outline contour takes its colour from the contour that its component lies in. A
            // component with no parent contour must have no colour there, hence the null pointer
            // as the expected value.
            if (contour->IsOutlineContour()) {
                const GR_Contour* parent = contour->GetComponent()->GetParentContour();
                const UT_SharedPtr<GR_Color> expected = parent ? parent->GetInsideColor() : UT_SharedPtr<GR_Color>();
                if (color != expected)
                    return false;
            }
            // The same relation seen from the parent: a component lying in a red contour must have
            // a red outline contour.
            for (const GR_Component* child : contour->GetChildren()) {
                if (child->GetOutlineContour() && child->GetOutlineContour()->GetInsideColor() != color)
                    return false;
            }
            // The callback cannot end the walk over the stroke ends, so the flag keeps the first
            // disagreement and the remaining ends are no longer compared.
            bool agrees = true;
            contour->ForEachStrokeEnd(
                [&](const GR_StrokeAccess& end) { agrees = agrees && end.GetInsideColor() == color; });
            if (!agrees)
                return false;
        }
    }
    return true;
}

// The search runs from the top layer down, so the uppermost filled contour wins.
GR_Contour* GR_VectorDrawingObj::FindContainingContour(const GR_Point2d& point) const
{
    for (const GR_LayerNode* node = GetTopLayerNode(); node; node = node->GetPreviousLayerNode()) {
        if (!node->GetLayer())
            continue;
        GR_Contour* contour = node->GetLayer()->FindContainingContour(point);
        // An unfilled contour does not end the search: with an unfilled region above a blue one,
        // the blue contour is returned. IsIntersecting relies on this to count only filled regions
        // as hits.
        if (contour && contour->GetInsideColor())
            return contour;
    }
    return nullptr;
}

// Every element is a new GR_StrokeData that the caller owns and must delete. Clearing the vector
// drops old pointers without deleting what they point to, so a reused vector must have its
// elements deleted first.
void GR_VectorDrawingObj::GetAllDataStrokes(std::vector<GR_StrokeData*>& strokes) const
{
    strokes.clear();
    for (const GR_LayerNode* node = GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        if (!node->GetLayer())
            continue;
        for (const GR_VectorStroke* stroke : node->GetLayer()->GetStrokes())
            strokes.push_back(std::make_unique<GR_StrokeData>(*stroke).release());
    }
}
