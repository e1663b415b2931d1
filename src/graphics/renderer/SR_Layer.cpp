/*
 * Turns the tree of drawn layers into pixel rows. Preparing comes first and runs down the whole
 * tree: it cuts the shapes to the canvas size and files them by the rows they span. Shading then
 * takes one row per SR_Sampling, front to back, so that a shape adds only where nearer ones left
 * the pixel open. A second Shade overload gathers coverage alone into an SR_MaskLine, from which a
 * stencil builds its clip before shading its content. Containers own what is added to them.
 */
#include "graphics/renderer/SR_Layer.h"

#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/renderer/SR_Sampling.h"

#include <algorithm>

namespace {

// A null canvas counts as zero rows (and, below, zero columns), so shapes are then prepared
// against an empty area.
int HeightOf(const SR_BitMapCanvas* canvas)
{
    return canvas ? int(canvas->GetHeight()) : 0;
}

int WidthOf(const SR_BitMapCanvas* canvas)
{
    return canvas ? int(canvas->GetWidth()) : 0;
}

// Marks partial masks without a bit empty; true when some mask of the touched range still covers something.
bool AnyCoverage(SR_MaskLine& line)
{
    bool any = false;
    // Both ends are inclusive. The loop runs on after the first covered pixel because every mask
    // in the range has to be normalised, not just enough of them to know the answer.
    for (int x = line.GetMin(); x <= line.GetMax(); ++x) {
        line[x].Normalise();
        any = any || !line[x].IsEmpty();
    }
    return any;
}

} // namespace

SR_Layer::~SR_Layer() = default;

SR_LayerContainer::~SR_LayerContainer() = default;

void SR_LayerContainer::Add(SR_Layer* layer)
{
    m_layers.emplace_back(layer);
}

void SR_LayerContainer::Shade(SR_Sampling& sampling)
{
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
        (*it)->Shade(sampling);
        if (sampling.Full())
            return;
    }
}

void SR_LayerContainer::Shade(SR_MaskLine& line, SR_Sampling* sampling) const
{
    // There is no early stop as in the colour pass: the result is a union, and the sampling, which
    // may be null, is only passed along.
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it)
        (*it)->Shade(line, sampling);
}

void SR_LayerContainer::Prepare(SR_BitMapCanvas* canvas, const SR_Options& options)
{
    for (const std::unique_ptr<SR_Layer>& layer : m_layers)
        layer->Prepare(canvas, options);
}

bool SR_LayerContainer::CanShadeLayersRowsApart(bool exactTransparency) const
{
    // True for an empty container; a single refusing layer decides it for all.
    return std::all_of(m_layers.begin(), m_layers.end(), [exactTransparency](const std::unique_ptr<SR_Layer>& layer) {
        return layer->CanShadeRowsApart(exactTransparency);
    });
}

SR_StencilLayer::~SR_StencilLayer() = default;

void SR_StencilLayer::Add(SR_Layer* layer)
{
    // Until EndStencil the layer goes to the mask, afterwards to the content. Either way the
    // stencil takes ownership of the pointer.
    if (m_buildingMask)
        m_mask.Add(layer);
    else
        SR_LayerContainer::Add(layer);
}

void SR_StencilLayer::Prepare(SR_BitMapCanvas* canvas, const SR_Options& options)
{
    m_mask.Prepare(canvas, options);
    SR_LayerContainer::Prepare(canvas, options);
}

bool SR_StencilLayer::CanShadeRowsApart(bool exactTransparency) const
{
    return m_mask.CanShadeLayersRowsApart(exactTransparency) && CanShadeLayersRowsApart(exactTransparency);
}

void SR_StencilLayer::Shade(SR_Sampling& sampling)
{
    // Up to the Invert below, the line holds what lies inside the stencil, despite its name.
    SR_MaskLine outside(sampling.GetWidth(), sampling.GetRow());
    m_mask.Shade(outside, &sampling);
    // A row the mask does not cover can show no content. IsTouched is asked first, since
    // AnyCoverage walks the touched range.
    if (!outside.IsTouched() || !AnyCoverage(outside))
        return;
    // Pixels beyond the touched range count as outside without being stored.
    for (int x = outside.GetMin(); x <= outside.GetMax(); ++x) {
        // This call takes the mask while it still means inside, so it has to come before Invert.
        sampling.ClipWithClippingPlane(x, outside[x]);
        outside[x].Invert();
    }
    // With edge smoothing off the cut at one half is made after the inversion, on the outside
    // share of each pixel.
    if (!sampling.IsAntialiasEdges())
        outside.Threshold(0.5f);
    // Push and pop bracket the content, so layers behind this stencil are not clipped by it, while
    // a stencil within the content adds its mask on top.
    sampling.PushMask(outside);
    SR_LayerContainer::Shade(sampling);
    sampling.PopMask();
}

void SR_PolygonContainer::Prepare(SR_BitMapCanvas* canvas, const SR_Options& options)
{
    m_prepared = true;
    m_rows.Clear();
    for (const std::unique_ptr<SR_Polygon>& polygon : m_polygons) {
        polygon->Prepare(HeightOf(canvas), WidthOf(canvas), options);
        // The extent starts out reversed (largest value, smallest value), so a container without
        // polygons contains no row. Polygons on rows 3 to 10 and 8 to 20 give 3 to 20, and row 2
        // is then turned away without asking the schedule.
        m_ymin = std::min(m_ymin, polygon->GetYMin());
        m_ymax = std::max(m_ymax, polygon->GetYMax());
        // The schedule hands back positions in m_polygons, so every polygon is added, in vector
        // order, before Order is called.
        m_rows.Add(polygon->GetYMin(), polygon->GetYMax());
    }
    m_rows.Order();
}

bool SR_PolygonContainer::CanShadeRowsApart(bool exactTransparency) const
{
    return std::all_of(m_polygons.begin(), m_polygons.end(), [exactTransparency](const std::unique_ptr<SR_Polygon>& p) {
        return p->CanShadeRowsApart(exactTransparency);
    });
}

void SR_PolygonContainer::Shade(SR_Sampling& sampling) const
{
    const int row = sampling.GetRow();
    if (!Contains(row))
        return;
    // In the order they were drawn: a polygon adds only where the ones before it left the pixel open.
    for (uint32_t polygon : m_rows.At(row, sampling.GetWalk()))
        m_polygons[polygon]->Shade(sampling);
}

void SR_PolygonContainer::Shade(SR_MaskLine& line, SR_Sampling* sampling) const
{
    const int row = line.GetRow();
    if (!Contains(row))
        return;
    // A mask may be gathered without a sampling; the schedule is then asked with walk 0.
    for (uint32_t polygon : m_rows.At(row, sampling ? sampling->GetWalk() : 0))
        m_polygons[polygon]->Shade(line, sampling);
}

void SR_PolyLineContainer::Prepare(SR_BitMapCanvas* canvas, const SR_Options& options)
{
    // The list holds plain pointers to polygons the polylines own, so it is emptied before their
    // segments are cut anew.
    m_pieces.clear();
    m_rows.Clear();
    for (const std::unique_ptr<SR_PolyLine>& polyline : m_polylines) {
        polyline->Prepare(HeightOf(canvas), WidthOf(canvas), options);
        m_ymin = std::min(m_ymin, polyline->GetYMin());
        m_ymax = std::max(m_ymax, polyline->GetYMax());
        for (const std::unique_ptr<SR_Polygon>& piece : polyline->GetSegmentPolygons()) {
            // Each push here is paired with one Add, which keeps the schedule's numbers valid as
            // positions in m_pieces across all the strokes.
            m_pieces.push_back(piece.get());
            m_rows.Add(piece->GetYMin(), piece->GetYMax());
        }
    }
    m_rows.Order();
}

void SR_PolyLineContainer::Shade(SR_Sampling& sampling) const
{
    const int row = sampling.GetRow();
    if (!Contains(row))
        return;
    // The sampling lends the same line to every stroke group, so it is reset first and its
    // coverage is turned into colour before the next group shades.
    SR_MaskLine& line = sampling.GetStrokeLine();
    line.Reset(row);
    for (uint32_t piece : m_rows.At(row, sampling.GetWalk()))
        m_pieces[piece]->Shade(line, &sampling);
    if (!line.IsTouched() || !AnyCoverage(line))
        return;
    // Each piece was clipped by the open stencils already, and so is their union.
    if (!sampling.IsAntialiasEdges())
        line.Threshold(0.5f);
    // CanShadeRowsApart draws its limit at the same alpha of 1. If the two tests drifted apart,
    // translucent strokes could be shaded on several threads without exact transparency.
    const bool translucent = m_colour.alpha < 1.0f;
    for (int x = line.GetMin(); x <= line.GetMax(); ++x) {
        if (translucent)
            sampling.AddWithAlpha(x, line[x], m_colour);
        else
            sampling.AddNoAlpha(x, line[x], m_colour);
    }
}

SR_DrawingLayer::SR_DrawingLayer() = default;

SR_DrawingLayer::~SR_DrawingLayer() = default;

SR_PolyLineContainer& SR_DrawingLayer::StrokeGroupFor(uint32_t key, const SR_Colour& colour)
{
    // Only the last group is compared: red, blue, red makes three groups, which keeps the second
    // red in front of the blue.
    if (m_groups.empty() || m_groups.back()->key != key)
        m_groups.push_back(std::make_unique<StrokeGroup>(StrokeGroup{key, SR_PolyLineContainer(colour)}));
    // A stroke joining an existing group resets the colour of the whole group. Groups are held by
    // pointer, so the returned reference stays valid when more are added.
    m_groups.back()->strokes.SetColour(colour);
    return m_groups.back()->strokes;
}

void SR_DrawingLayer::Prepare(SR_BitMapCanvas* canvas, const SR_Options& options)
{
    m_polygons.Prepare(canvas, options);
    for (const std::unique_ptr<StrokeGroup>& group : m_groups)
        group->strokes.Prepare(canvas, options);
}

bool SR_DrawingLayer::CanShadeRowsApart(bool exactTransparency) const
{
    return m_polygons.CanShadeRowsApart(exactTransparency) &&
           std::all_of(m_groups.begin(), m_groups.end(), [exactTransparency](const std::unique_ptr<StrokeGroup>& g) {
               return g->strokes.CanShadeRowsApart(exactTransparency);
           });
}

void SR_DrawingLayer::Shade(SR_Sampling& sampling)
{
    // The group drawn last lies in front.
    for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it)
        (*it)->strokes.Shade(sampling);
    // Fills lie behind the strokes, so they come last and add only where the strokes left pixels
    // open.
    m_polygons.Shade(sampling);
}

void SR_DrawingLayer::Shade(SR_MaskLine& line, SR_Sampling* sampling) const
{
    m_polygons.Shade(line, sampling);
}
