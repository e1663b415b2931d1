// The contour editor's controls: outlines of the selected components, the preview of the curves a drag changes,
// every anchor with its shown handles, the pivot marker; and the same drawing as a picking pass, where every
// component, anchor and handle is a pickable object of its own.
#include "app/drawtools/DT_ContourEditingTool.h"

#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_AnchorData.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/context/GR_PickingColorTransform.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/renderer/GR_LayerRenderer.h"
#include "graphics/renderer/VU_Utils.h"
#include "graphics/vector/GR_BezierPath2d.h"

#include <optional>

namespace {

constexpr VS_RGBA kContourFeedbackBlue(64, 128, 255, 255);
constexpr VS_RGBA kContourWhite(255, 255, 255, 255);
constexpr VS_RGBA kHandleRed(255, 64, 64, 255);
constexpr VS_RGBA kPivotGreen(32, 200, 32, 255);
// Each picking size is larger than its drawn counterpart: an anchor grows from 5 to 6, a handle
// from 6 to 7 and an outline from 1 to 5, so a near miss still hits.
constexpr float kAnchorSize = 5.0f;
constexpr float kPickingAnchorSize = 6.0f;
constexpr float kHandleSize = 6.0f;
constexpr float kPickingHandleSize = 7.0f;
constexpr float kPivotSize = 5.0f;
constexpr float kOutlineWidth = 1.0f;
constexpr float kPickingOutlineWidth = 5.0f;

// Picking modes other than DrawingPicking count as ordinary drawing here, so they get the display
// sizes and no pickable objects.
bool IsPicking(CGraphicOps const& ops)
{
    return ops.GetPickingMode() == CGraphicOps::DrawingPicking;
}

// Narrows to float for drawing only; comparisons between positions are made on the GR_Point2d
// values before this conversion.
VS_Vector At(GR_Point2d const& p)
{
    return VS_Vector(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
}

// Outlines and previews: a zero-width line of the built-in colour.
GR_LineStyle OutlineStyle()
{
    return GR_LineStyle(GR_LineStyle::HairLine, CM_ColorId_t(-1), 1.0f);
}

void DrawOutline(CGraphicOps& ops, GR_BezierPath2d const& path)
{
    GR_LayerRenderer renderer;
    renderer.DrawBezierPath(ops, path, OutlineStyle(), 1.0f);
}

// Draws between BeginPickableObj and EndPickableObj in a picking pass; the object is the transform's from then on.
// Outside a picking pass the object is not made at all.
class PickableScope
{
public:
    // Takes a callable rather than a finished object, so the allocation happens only once a
    // transform is there to receive it.
    template <class Make> PickableScope(CGraphicOps const& ops, Make const& make)
    {
        if (!IsPicking(ops))
            return;
        // Without a transform the scope stays inert: make() is not called, and the drawing inside
        // still runs but belongs to no object.
        m_transform = ops.GetPickingTransform();
        if (m_transform)
            m_context = m_transform->BeginPickableObj(make());
    }
    // A copy would end the same pickable object a second time in its destructor.
    PickableScope(PickableScope const&) = delete;
    PickableScope& operator=(PickableScope const&) = delete;
    ~PickableScope()
    {
        // m_context has a value whenever m_transform is set, because the constructor fills it
        // right after the null check; this makes the dereference valid.
        if (m_transform)
            m_transform->EndPickableObj(*m_context);
    }

private:
    GR_PickingColorTransform* m_transform = nullptr;
    std::optional<GR_PickingColorTransform::Context> m_context;
};

} // namespace

void DT_ContourEditingTool::DrawToolControls(CGraphicOps& ops)
{
    bool const picking = IsPicking(ops);
    // A picking pass offers unselected components too, so they can be hit; the selected ones are
    // then drawn again by the loop below.
    if (picking)
        DrawEveryComponent(ops);
    // Draw() is not const while the elements are reached as const, so a temporary copy does the
    // drawing.
    for (SelectedComponentCanvasObj const& selected : m_selectedComponents)
        SelectedComponentCanvasObj(selected).Draw(ops);
    // The preview belongs to no pickable object, so it is left out of picking. Outside picking it
    // needs a picked handle or anchor.
    if (!picking && (m_pickedHandle || m_pickedAnchor)) {
        AnchorPointsCanvasObj::ChangedBeziers changed;
        ComputeDragPreview(changed);
        for (auto const& [access, reached] : changed) {
            GR_BezierPath2d path;
            path.Append(reached.second);
            DrawOutline(ops, path);
        }
    }
    for (auto& [position, anchor] : m_anchors)
        anchor.Draw(ops);
    if (!picking && PL_Keyboard::Flags(true).IsShiftPressed())
        VU_Utils::DrawFixedSizeFilledSquare(ops, At(m_pivot), 0.0f, kPivotGreen, kPivotGreen, kPivotSize);
}

void DT_ContourEditingTool::DrawEveryComponent(CGraphicOps& ops) const
{
    GR_DrawingAccess* access = VectorDrawingAccess();
    GR_VectorDrawingObj* drawing = access ? access->GetCurrentDrawing() : nullptr;
    if (!drawing)
        return;
    // Walks from the bottom layer upwards, so components of higher layers are drawn later.
    for (GR_LayerNode* node = drawing->GetBottomLayerNode(); node; node = node->GetNextLayerNode()) {
        GR_Layer* layer = node->GetLayer();
        if (!layer)
            continue;
        // Has to precede GetComponents(), so that the list is read from up-to-date topology.
        layer->UpdateTopology();
        for (GR_Component* component : layer->GetComponents())
            SelectedComponentCanvasObj(layer, component).Draw(ops);
    }
}

void DT_ContourEditingTool::SelectedComponentCanvasObj::Draw(CGraphicOps& ops)
{
    VS_Canvas* builder = ops.GetVisualBuilder();
    if (!m_layer || !m_component || !builder)
        return;
    bool const picking = IsPicking(ops);
    // The width is state of the shared builder and outlasts this call, hence the reset at the end.
    // The early return above comes before any change and needs none.
    builder->SetLineWidth(picking ? kPickingOutlineWidth : kOutlineWidth);
    {
        // One scope spans all strokes of the component, so a hit on any of them gives the same
        // layer and component pair.
        PickableScope const pickable(ops, [this] {
            return new GR_AnchorData<std::pair<GR_Layer*, GR_Component*>>(std::make_pair(m_layer, m_component));
        });
        GR_StrokeSet strokes;
        m_component->GetComponentStrokes(strokes);
        for (GR_VectorStroke const* stroke : strokes)
            DrawOutline(ops, stroke->GetPath());
    }
    builder->SetLineWidth(kOutlineWidth);
}

void DT_ContourEditingTool::AnchorPointsCanvasObj::Draw(CGraphicOps& ops)
{
    // Runs before the anchor's own scope opens, so handle scopes are never nested inside it, and
    // the square is drawn after the handles.
    DrawControlPoints(ops);
    bool const picking = IsPicking(ops);
    PickableScope const pickable(ops, [this] { return new GR_AnchorData<AnchorPointsCanvasObj>(*this); });
    // The square stays at the unmoved position during a drag; handle lines and previews show the moved geometry.
    VU_Utils::DrawFixedSizeFilledSquare(ops, At(GetPoint()), 0.0f, kContourFeedbackBlue,
                                        m_selected ? kContourWhite : kContourFeedbackBlue,
                                        picking ? kPickingAnchorSize : kAnchorSize);
}

void DT_ContourEditingTool::AnchorPointsCanvasObj::DrawControlPoints(CGraphicOps& ops)
{
    DirectionGroups groups;
    GetControlPoints(groups);
    if (groups.empty())
        return;
    // One handle per leaving direction: the group's first entry decides whether it shows and where.
    std::vector<GR_Point2d> handles;
    // Relies on each group holding at least one access. If a direction has two accesses and the
    // first one's entry is hidden or missing, no handle appears, even when the second one's is
    // shown.
    for (auto const& [direction, accesses] : groups) {
        auto const first = m_entries.find(accesses.front());
        if (first != m_entries.end() && first->second.first)
            handles.push_back(first->second.second);
    }
    GR_Point2d const anchor = GetPoint();
    bool const picking = IsPicking(ops);
    VS_Canvas* builder = ops.GetVisualBuilder();
    // Connecting lines are display only; in a picking pass they would be drawn outside every
    // handle's scope.
    if (!picking && builder && !handles.empty()) {
        builder->AddColor(kContourFeedbackBlue);
        // The list takes two vertices per line: three handles, one of them on the anchor, give
        // four vertices and two lines.
        builder->BeginLineList();
        for (GR_Point2d const& handle : handles) {
            if (handle == anchor)
                continue;
            builder->AddVertice(At(m_position));
            builder->AddVertice(At(handle));
        }
        builder->EndObject();
    }
    for (GR_Point2d const& handle : handles) {
        PickableScope const pickable(ops, [anchor] {
            return new GR_AnchorData<std::pair<GR_Point2d, GR_Point2d>>(std::make_pair(anchor, anchor));
        });
        VU_Utils::DrawFixedSizeFilledCircle(ops, At(anchor), kContourFeedbackBlue, kHandleRed,
                                            picking ? kPickingHandleSize : kHandleSize);
        if (!picking && handle != anchor)
            VU_Utils::DrawFixedSizeFilledCircle(ops, At(handle), kContourFeedbackBlue, kHandleRed, kHandleSize);
    }
}
