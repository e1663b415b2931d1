/*
 * Builds vector drawings from a stream of calls that set a current style, open layers and add
 * strokes. A drawing runs from BeginDrawing through its layers to EndDrawing, which moves it to
 * m_finished if it has layers. Side colours wait in m_template and reach the artwork as region
 * fills when a layer closes, not when a stroke is added. The first layer closed after BeginClip
 * becomes a clip path and stays on m_clipStack until EndClip cuts the layers above it. Edits are
 * bracketed by BeginOperations and EndOperations; closing a bracket can erase a layer, so
 * listeners watch for that.
 */
#include "document/import/IM_DrawingFactoryImpl.h"

#include "document/import/IM_FrameworkImpl.h"
#include "document/import/IM_MessageHandlerImpl.h"
#include "document/import/IM_PaletteManagerImpl.h"
#include "foundation/messages/UT_Progress.h"
#include "graphics/color/CM_BaseColorObj.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerListener.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <cmath>
#include <cstring>

static_assert(sizeof(GR_Matrix2x3) == sizeof(SDK_Matrix2x3), "placements are copied byte for byte");

namespace IM_DrawingFactoryImpl_Local {

// A NaN or an infinity in any of the six numbers rejects the whole placement.
bool IsFinitePlacement(const SDK_Matrix2x3& m)
{
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

GR_Matrix2x3 ToMatrix(const SDK_Matrix2x3& placement)
{
    GR_Matrix2x3 matrix;
    // Copying bytes needs both types to hold their members in the same order; the assertion above
    // checks the size alone.
    std::memcpy(static_cast<void*>(&matrix), &placement, sizeof matrix);
    return matrix;
}

bool IsEmptyColor(const UT_SharedPtr<GR_Color>& color)
{
    return !color;
}

// Whether the layer is still among the drawing's layers.
bool IM_HasLayer(const GR_VectorDrawingObj& drawing, const GR_Layer* layer)
{
    // The pointer is compared and not followed, so the question may be asked about a layer that
    // has since been destroyed.
    for (int i = 0; i < drawing.GetLayerCount(); ++i)
        if (drawing.GetLayerAt(unsigned(i)) == layer)
            return true;
    return false;
}

} // namespace IM_DrawingFactoryImpl_Local

using namespace IM_DrawingFactoryImpl_Local;

IM_DrawingFactoryImpl::IM_DrawingFactoryImpl(UT_Progress* progress, IM_FrameworkImpl* framework)
    : m_framework(framework), m_context(std::make_unique<CGraphicOps>(CGraphicOps::DefaultRenderer())),
      m_access(std::make_unique<GR_DrawingAccess>(nullptr)), m_progress(progress)
{
    // Until the plug-in sets a style, strokes are boundary lines of thickness 1 with colour id 0.
    m_template.m_lineStyle = GR_LineStyle(GR_LineStyle::BoundaryLine, CM_ColorId_t(0), 1.0f);
}

IM_DrawingFactoryImpl::~IM_DrawingFactoryImpl()
{
    try {
        DiscardDrawing();
    } catch (...) {
    }
    // Drawings still in the list belong to the factory. A driver that takes them has to clear the
    // list, or they are deleted here as well.
    for (GR_VectorDrawingObj* drawing : m_finished)
        delete drawing;
}

void IM_DrawingFactoryImpl::DiscardDrawing()
{
    // The order matters: the open bracket is ended while its drawing still exists, and the access
    // lets go of the drawing before it is destroyed.
    if (m_access->IsBracketOpen())
        m_access->EndOperations(false);
    m_access->SetCurrentDrawing(nullptr);
    m_drawing.reset();
    m_layer = nullptr;
    m_clipStack.clear();
    m_clipPending = false;
}

void IM_DrawingFactoryImpl::ReportBadData() const
{
    if (m_framework && m_framework->GetMessageHandlerImpl())
        m_framework->GetMessageHandlerImpl()->ReportBadData();
}

// Nothing thrown while building may reach the plug-in: the call is dropped and the file marked as failed.
template <class Operation> void IM_DrawingFactoryImpl::Guarded(Operation operation)
{
    try {
        // An operation returns false to have the file reported. Calls that are ignored on purpose
        // return true.
        if (!operation())
            ReportBadData();
    } catch (...) {
        ReportBadData();
    }
}

SDK_Framework* IM_DrawingFactoryImpl::GetFramework()
{
    return m_framework;
}

void IM_DrawingFactoryImpl::BeginDrawing()
{
    Guarded([&] {
        if (m_drawing)
            return false; // a drawing is already open
        // Clip state is reset so that nothing pending from before applies to the new drawing.
        m_clipStack.clear();
        m_clipPending = false;
        CM_PaletteList* const palettes = m_framework ? m_framework->GetPaletteList() : nullptr;
        m_context->AttachPalettes(palettes);
        m_access->SetGrOps(m_context.get());
        m_drawing = std::make_unique<GR_VectorDrawingObj>();
        m_access->SetCurrentDrawing(m_drawing.get());
        return true;
    });
}

void IM_DrawingFactoryImpl::EndDrawing()
{
    Guarded([&] {
        if (!m_drawing)
            return false;
        // A layer left open is closed and its content kept, but the missing EndLayer is still
        // reported through the return value.
        bool const inOrder = m_layer == nullptr;
        if (m_layer)
            CloseLayer();
        m_access->SetCurrentDrawing(nullptr);
        // A drawing without layers is dropped by the reset below. After release() that reset finds
        // an empty pointer and does nothing.
        if (m_drawing->GetLayerCount() > 0)
            m_finished.push_back(m_drawing.release());
        m_drawing.reset();
        m_clipStack.clear();
        m_clipPending = false;
        return inOrder;
    });
}

void IM_DrawingFactoryImpl::SetSideColor(StrokeSide side, UT_SharedPtr<GR_Color> color)
{
    // Any side other than kOtherSide goes to slot 0, so an unexpected value cannot index outside
    // the two slots.
    m_template.m_color[side == kOtherSide ? 1 : 0] = std::move(color);
}

void IM_DrawingFactoryImpl::SetCurrentColor(StrokeSide side, const SDK_ColorID* handle)
{
    Guarded([&] {
        // A null handle is a valid request to clear the side, unlike a handle the palette manager
        // does not find, which is reported and leaves the old colour.
        if (!handle) {
            SetSideColor(side, UT_SharedPtr<GR_Color>());
            return true;
        }
        CM_BaseColorObj* const color =
            m_framework->GetPaletteManagerImpl()->LookUpColor(handle, IM_PaletteManagerImpl::HandleKind::kColor);
        if (!color)
            return false;
        SetSideColor(side, UT_SharedPtr<GR_Color>(new GR_Color(color)));
        return true;
    });
}

void IM_DrawingFactoryImpl::SetCurrentColor(StrokeSide side, const SDK_GradientID* handle,
                                            const SDK_Matrix2x3& placement)
{
    SetPlacedColor(side, handle, IM_PaletteManagerImpl::HandleKind::kGradient, placement);
}

void IM_DrawingFactoryImpl::SetCurrentColor(StrokeSide side, const SDK_TextureID* handle,
                                            const SDK_Matrix2x3& placement)
{
    SetPlacedColor(side, handle, IM_PaletteManagerImpl::HandleKind::kTexture, placement);
}

void IM_DrawingFactoryImpl::SetPlacedColor(StrokeSide side, const void* handle, IM_PaletteManagerImpl::HandleKind kind,
                                           const SDK_Matrix2x3& placement)
{
    Guarded([&] {
        if (!handle) {
            SetSideColor(side, UT_SharedPtr<GR_Color>());
            return true;
        }
        CM_BaseColorObj* const color = m_framework->GetPaletteManagerImpl()->LookUpColor(handle, kind);
        // Checked before the colour is built, so a refused placement leaves the current colour of
        // the side unchanged.
        if (!color || !IsFinitePlacement(placement))
            return false;
        SetSideColor(side, UT_SharedPtr<GR_Color>(new GR_Color(color->GetColorID(), ToMatrix(placement))));
        return true;
    });
}

void IM_DrawingFactoryImpl::SetCurrentStrokeStyle(StrokeStyle style)
{
    // The value is cast straight to a LineType, so the two enumerations must keep matching
    // numbers. A style outside the range is ignored and the previous one stays.
    if (style >= kLineType0 && style <= kThickLine)
        m_template.m_lineStyle.SetLineType(GR_LineStyle::LineType(style));
}

void IM_DrawingFactoryImpl::SetCurrentStrokeColor(const SDK_ColorID* handle)
{
    Guarded([&] {
        if (!handle) {
            // A null handle sets the id -1 instead of leaving the previous line colour in place.
            m_template.m_lineStyle.SetColorID(CM_ColorId_t(-1));
            return true;
        }
        CM_BaseColorObj* const color =
            m_framework->GetPaletteManagerImpl()->LookUpColor(handle, IM_PaletteManagerImpl::HandleKind::kColor);
        if (!color)
            return false;
        m_template.m_lineStyle.SetColorID(color->GetColorID());
        return true;
    });
}

void IM_DrawingFactoryImpl::SetCurrentStrokeWidth(float width)
{
    Guarded([&] {
        if (!std::isfinite(width))
            return false;
        m_template.m_lineStyle.SetThickness(width);
        return true;
    });
}

// Checks everything before reading a point: the knots increase, no segment is above cubic, the points fit a path
// and every coordinate is finite.
bool IM_DrawingFactoryImpl::BuildPath(int knotCount, const int* knots, const SDK_Point* points,
                                      GR_BezierPath2d& path) const
{
    if (knotCount > kMaxPoints || !knots || !points || knots[0] < 0)
        return false;
    for (int k = 1; k < knotCount; ++k) {
        // The distance between neighbouring knots is the degree of the segment: knots 0, 3, 4
        // describe a cubic followed by a straight line.
        long const degree = long(knots[k]) - long(knots[k - 1]);
        if (degree < 1 || degree > 3)
            return false;
    }
    // Knots are indices from zero, so a last knot of 65534 means at most 65535 points.
    if (knots[knotCount - 1] >= kMaxPoints)
        return false;
    for (int i = knots[0]; i <= knots[knotCount - 1]; ++i)
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return false;
    // Points at a knot are flagged as segment boundaries, those between as control points. For
    // knots 0, 3, 4 this appends 0 (boundary), 1, 2, 3 (boundary) and 4 (boundary); the last knot
    // has no successor, so its range is made one point long.
    for (int k = 0; k < knotCount; ++k) {
        int const end = k + 1 < knotCount ? knots[k + 1] : knots[k] + 1;
        for (int i = knots[k]; i < end; ++i)
            path.Append(GR_Point2d(points[i].x, points[i].y), i == knots[k]);
    }
    return true;
}

void IM_DrawingFactoryImpl::AddStroke(int knotCount, int* knots, SDK_Point* points)
{
    Guarded([&] {
        if (!m_layer)
            return false; // outside a layer
        // CloseLayer pushes null for a clip layer that was erased. Nothing can lie inside such a
        // clip, so the stroke is dropped without a report.
        if (!m_clipStack.empty() && !m_clipStack.back())
            return true; // inside a clip whose region vanished
        // A stroke of zero or one knot has no segment and is skipped quietly; a negative count is
        // reported. BuildPath therefore gets at least two knots, which its access to the first and
        // last one needs.
        if (knotCount < 2)
            return knotCount >= 0;
        GR_BezierPath2d path;
        if (!BuildPath(knotCount, knots, points, path))
            return false;
        if (m_clipPending || !m_clipStack.empty()) {
            // Clip paths and clipped strokes go in one segment at a time, and never as strokes that merely mark
            // cuts or vanish: the clipping needs every piece of outline.
            GR_LineStyle style = m_template.m_lineStyle;
            if (style.GetLineType() == GR_LineStyle::BoundaryLine || style.GetLineType() == GR_LineStyle::CuttingLine)
                style.SetLineType(GR_LineStyle::KeptLine);
            for (unsigned curve = 0; curve < path.GetNumBezier(); ++curve) {
                GR_StrokeData piece;
                unsigned const from = path.GetBoundaryIndex(curve), to = path.GetBoundaryIndex(curve + 1);
                // Both ends of the piece are boundaries and the points between are control points,
                // so a cubic gives four points with the first and last flagged.
                for (unsigned i = from; i <= to; ++i)
                    piece.m_path.Append(path.GetPoint(i), i == from || i == to);
                piece.m_lineStyle = style;
                m_access->Insert(piece, m_layer);
            }
            return true;
        }
        // Line style comes from the template, but both side colours are removed: CloseLayer fills
        // the finished regions with the colour current at that time.
        GR_StrokeData stroke = m_template;
        stroke.m_path = std::move(path);
        stroke.m_color[0] = UT_SharedPtr<GR_Color>();
        stroke.m_color[1] = UT_SharedPtr<GR_Color>();
        m_access->Insert(stroke, m_layer);
        return true;
    });
}

void IM_DrawingFactoryImpl::BeginLayer()
{
    Guarded([&] {
        // Layers do not nest. The bracket opened below stays open across the AddStroke calls until
        // CloseLayer ends it.
        if (!m_drawing || m_layer)
            return false;
        m_access->BeginOperations(GR_DrawingAccess::TopologicalResolution);
        m_layer = m_access->CreateLayerAbove(GR_Layer::GeneralLayer, nullptr);
        return m_layer != nullptr;
    });
}

void IM_DrawingFactoryImpl::EndLayer()
{
    Guarded([&] {
        if (!m_layer)
            return false;
        CloseLayer();
        return true;
    });
}

void IM_DrawingFactoryImpl::CloseLayer()
{
    // The listener has to be registered before the bracket ends, because ending it may erase the
    // layer. In that case m_layer is cleared, so the code below does not touch a dead layer.
    GR_DrawingAccess::GR_LayerListener listener(m_layer);
    m_access->AddListener(&listener);
    m_access->EndOperations(false);
    if (listener.GetLastEvent().m_type == GR_DrawingAccess::GR_Listener::Event::NodeErased)
        m_layer = nullptr;
    if (m_layer)
        ColorLayerRegions(m_layer);
    // The pending clip takes this layer as its path, even when it is null. The null entry keeps
    // BeginClip and EndClip paired and tells AddStroke to drop the clipped strokes.
    if (m_clipPending) {
        m_clipStack.push_back(m_layer);
        m_clipPending = false;
    }
    // The listener lives on the stack and must be unregistered before this method returns.
    m_access->RemoveListener(&listener);
    m_layer = nullptr;
}

void IM_DrawingFactoryImpl::ColorLayerRegions(GR_Layer* layer)
{
    m_access->BeginOperations(GR_DrawingAccess::TopologicalResolution);
    // The regions come from the topology, which has to reflect the strokes just inserted before
    // the components are read.
    layer->UpdateTopology();
    for (GR_Component* component : layer->GetTopLevelComponents())
        for (GR_Contour* contour : component->GetInnerContours())
            m_access->SetContourAndChildrenColor(contour, m_template.m_color[0]);
    m_access->EndOperations(false);
}

void IM_DrawingFactoryImpl::BeginClip()
{
    Guarded([&] {
        // The clip path is itself a layer, so the clip must be announced between layers:
        // BeginClip, BeginLayer, strokes, EndLayer, then the clipped layers and EndClip.
        if (!m_drawing || m_layer)
            return false;
        m_clipPending = true;
        // The id -1 is wrapped in a real GR_Color, so IsEmptyColor sees the regions of the clip
        // path as filled; a null pointer would make them count as outside. The former template
        // colours are not put back afterwards.
        m_template.m_color[0] = UT_SharedPtr<GR_Color>(new GR_Color(CM_ColorId_t(-1)));
        m_template.m_color[1] = UT_SharedPtr<GR_Color>();
        m_template.m_lineStyle.SetLineType(GR_LineStyle::BoundaryLine);
        return true;
    });
}

void IM_DrawingFactoryImpl::EndClip()
{
    Guarded([&] {
        if (!m_drawing || m_layer || m_clipStack.empty())
            return false;
        // Clips nest, and the innermost ends first. The entry is popped before the clipping, so it
        // is gone even if that throws.
        GR_Layer* const clip = m_clipStack.back();
        m_clipStack.pop_back();
        // The layer may have been erased since it was pushed, so the drawing is asked before the
        // pointer is used.
        if (clip && IM_HasLayer(*m_drawing, clip))
            ClipAllLayersAboveThisLayerWithIt(clip);
        return true;
    });
}

bool IM_DrawingFactoryImpl::CancelImport()
{
    try {
        if (!m_progress)
            return false;
        // Pending messages are handled first, so that a cancel just requested can show in the
        // answer below. An exception counts as not cancelled.
        m_progress->PeekAndPump();
        return m_progress->Cancelled();
    } catch (...) {
        return false;
    }
}

namespace IM_DrawingFactoryImpl_Local {

// Where a stroke of a clipped layer lies against the clip outline: a copy of it for the clipped layer, or nothing
// when it lies outside. Sides facing an unfilled side of the outline lose their colour.
bool IM_KeepClippedStroke(const GR_Layer& clip, const GR_VectorStroke& stroke, GR_StrokeData& kept)
{
    kept = GR_StrokeData(stroke);
    const GR_BezierPath2d& path = stroke.GetPath();
    // First case: the stroke has the same path as a piece of the outline and is kept, with the
    // colour removed on the sides where the outline has none.
    for (const GR_VectorStroke* outline : clip.GetStrokes()) {
        if (outline->GetPath() != path)
            continue;
        for (auto side : {GR_VectorStroke::Side0, GR_VectorStroke::Side1})
            if (IsEmptyColor(outline->GetColor(side)))
                kept.m_color[side == GR_VectorStroke::Side0 ? 0 : 1] = UT_SharedPtr<GR_Color>();
        return true;
    }
    // Second case: the stroke lies inside a filled region. One point can stand for the stroke
    // because the layer was cut along the outline beforehand.
    if (GR_Contour* inside = clip.FindContainingContour(path.Evaluate(0.5)))
        if (!IsEmptyColor(inside->GetInsideColor()))
            return true;
    for (const GR_VectorStroke* outline : clip.GetStrokes()) {
        const GR_BezierPath2d& other = outline->GetPath();
        std::vector<GR_Segment2d::Intersection> meetings;
        path.GetIntersections(other, true, meetings);
        // Third case: the stroke meets an outline piece exactly twice, at positions within the
        // range of that piece.
        if (meetings.size() != 2)
            continue;
        double const last = double(other.GetNumBezier());
        double const first = meetings[0].m_second.m_t, second = meetings[1].m_second.m_t;
        if (first < 0.0 || first > last || second < 0.0 || second > last)
            continue;
        // Meeting at both ends of the outline is not enough, since another curve may join the same
        // two points. Here the path must be the exact reverse; the equal path was handled in the
        // first case.
        if ((first == 0.0 && second == last) || (first == last && second == 0.0)) {
            GR_BezierPath2d reversed;
            other.GetReverse(reversed);
            if (path != reversed)
                continue;
        }
        // Tells whether the two paths run in opposite directions. If the stroke's parameters at
        // the meetings are 1 and then 0, facing is 1, so an empty Side0 of the outline clears side
        // 1 of the stroke, and an empty Side1 clears side 0.
        bool const against = meetings[1].m_first.m_t <= meetings[0].m_first.m_t;
        int const facing = against ? 1 : 0;
        if (IsEmptyColor(outline->GetColor(GR_VectorStroke::Side0)))
            kept.m_color[facing] = UT_SharedPtr<GR_Color>();
        if (IsEmptyColor(outline->GetColor(GR_VectorStroke::Side1)))
            kept.m_color[1 - facing] = UT_SharedPtr<GR_Color>();
        return true;
    }
    return false;
}

} // namespace IM_DrawingFactoryImpl_Local

// The clipped content moves into new layers (type 101), each right above the layer it came from, keeping only the
// strokes inside the clip region and the pieces of the clip outline; then the clipped layers and the clip path
// are emptied.
void IM_DrawingFactoryImpl::ClipAllLayersAboveThisLayerWithIt(GR_Layer* clip)
{
    clip->UpdateTopology();
    GR_Box2d box = clip->GetBox();
    // The margin of 1 lets layers that just touch the outline take part. With an empty box no
    // layer intersects, so everything above the clip is emptied at the end.
    if (!box.IsEmpty())
        box.Inflate(1.0);
    std::vector<GR_Layer*> above;
    bool found = false;
    for (int i = 0; i < m_drawing->GetLayerCount(); ++i) {
        GR_Layer* const layer = m_drawing->GetLayerAt(unsigned(i));
        // The test comes before the update of found, so the clip layer itself is left out.
        if (found)
            above.push_back(layer);
        found = found || layer == clip;
    }

    std::vector<std::unique_ptr<GR_DrawingAccess::GR_LayerListener>> listeners;
    std::vector<GR_Layer*> intersecting;
    m_access->BeginOperations(GR_DrawingAccess::TopologicalResolution);
    // First bracket: copies of the outline go into the layers as cutting lines, so that their
    // strokes are split where they cross it. Layers clear of the box are not cut but still get a
    // listener, since they are emptied later.
    for (GR_Layer* layer : above) {
        listeners.push_back(std::make_unique<GR_DrawingAccess::GR_LayerListener>(layer));
        layer->UpdateTopology();
        if (box.IsEmpty() || !layer->GetBox().IsIntersecting(box))
            continue;
        for (GR_VectorStroke* outline : clip->GetStrokeSnapshot()) {
            GR_StrokeData cut;
            cut.m_path = outline->GetPath();
            cut.m_lineStyle = GR_LineStyle(GR_LineStyle::CuttingLine, CM_ColorId_t(0), 1.0f);
            m_access->Insert(cut, layer);
        }
        intersecting.push_back(layer);
    }
    // Registered before the bracket ends, to catch layers that are erased as it closes.
    for (auto& listener : listeners)
        m_access->AddListener(listener.get());
    m_access->EndOperations(false);

    auto const stillThere = [&](GR_Layer* layer) {
        // Compares pointers with those the listeners hold and reads the last event, so an erased
        // layer is not touched.
        for (auto& listener : listeners)
            if (listener->GetLayer() == layer)
                return listener->GetLastEvent().m_type != GR_DrawingAccess::GR_Listener::Event::NodeErased;
        return false;
    };
    m_access->BeginOperations(GR_DrawingAccess::TopologicalResolution);
    // The regions of the clip must be current before IM_KeepClippedStroke looks for the contour
    // around a point.
    clip->UpdateTopology();
    for (GR_Layer* layer : intersecting) {
        if (!stillThere(layer))
            continue;
        // The new layers are not in the list of layers above, so the emptying below passes them
        // by.
        GR_Layer* const target = m_access->CreateLayerAbove(GR_Layer::IllustratorLayer, layer->GetLayerNode());
        for (GR_VectorStroke* stroke : layer->GetStrokeSnapshot()) {
            GR_StrokeData kept;
            if (IM_KeepClippedStroke(*clip, *stroke, kept))
                m_access->Insert(kept, target);
        }
    }
    m_access->EndOperations(false);

    m_access->BeginOperations(GR_DrawingAccess::TopologicalResolution);
    // Last bracket: every surviving layer above the clip is emptied, including those that did not
    // meet the box and so lie outside it. The listener objects outlive their registration, so
    // stillThere can still read their last event.
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
        m_access->RemoveListener(it->get());
        GR_Layer* const layer = (*it)->GetLayer();
        // Snapshots are walked here because erasing changes the layer's own strokes during the
        // loop.
        if (stillThere(layer))
            for (GR_VectorStroke* stroke : layer->GetStrokeSnapshot())
                m_access->Erase(stroke);
    }
    // The clip path goes last, as the bracket before this one still needed its strokes and
    // regions.
    for (GR_VectorStroke* stroke : clip->GetStrokeSnapshot())
        m_access->Erase(stroke);
    m_access->EndOperations(false);
}
