#pragma once

#include "graphics/renderer/SR_Colour.h"
#include "graphics/renderer/SR_PolyLine.h"
#include "graphics/renderer/SR_Polygon.h"
#include "graphics/renderer/SR_RowSchedule.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

class SR_BitMapCanvas;
class SR_MaskLine;
class SR_Sampling;

// One drawing call of a picture. Layers are shaded front to back, so each adds only where the row is not yet
// covered.
class SR_Layer
{
public:
    SR_Layer() = default;
    SR_Layer(const SR_Layer&) = delete;
    SR_Layer& operator=(const SR_Layer&) = delete;
    virtual ~SR_Layer();

    // Adds the layer's colours to the row.
    virtual void Shade(SR_Sampling& sampling) = 0;
    // Unites the layer's coverage of the line's row into the line (for stencil masks).
    virtual void Shade(SR_MaskLine& line, SR_Sampling* sampling) const = 0;
    // Cuts the layer's shapes into the canvas's rows.
    virtual void Prepare(SR_BitMapCanvas* canvas, const SR_Options& options) = 0;
    // Whether the prepared layer's rows may be shaded on several threads at once, each row by one sampling, and come
    // out as shaded one by one: true when no colour goes through the screen-door patterns (their arrangement follows
    // the process-wide order of every transparent surface shaded) and no texture is read (textures keep caches of
    // their own). Exact transparency keeps each pixel's fragments in its own row.
    virtual bool CanShadeRowsApart(bool exactTransparency) const = 0;
};

// The layers of a picture, or of a stencil's content, in the order they were drawn.
class SR_LayerContainer
{
public:
    SR_LayerContainer() = default;
    SR_LayerContainer(const SR_LayerContainer&) = delete;
    SR_LayerContainer& operator=(const SR_LayerContainer&) = delete;
    virtual ~SR_LayerContainer();

    virtual void Add(SR_Layer* layer);
    // From the last added to the first, until the row is fully covered.
    virtual void Shade(SR_Sampling& sampling);
    virtual void Shade(SR_MaskLine& line, SR_Sampling* sampling) const;
    virtual void Prepare(SR_BitMapCanvas* canvas, const SR_Options& options);
    virtual bool IsBuildingMask() const { return false; }
    // Every layer's answer (SR_Layer::CanShadeRowsApart).
    bool CanShadeLayersRowsApart(bool exactTransparency) const;

    size_t GetLayerCount() const { return m_layers.size(); }
    SR_Layer* GetLayer(size_t i) const { return m_layers[i].get(); }

private:
    std::vector<std::unique_ptr<SR_Layer>> m_layers;
};

// Content clipped to the union of the fills of its mask layers. It collects the mask first, then, after
// EndStencil, the content.
class SR_StencilLayer : public SR_Layer, public SR_LayerContainer
{
public:
    SR_StencilLayer() = default;
    ~SR_StencilLayer() override;

    void Shade(SR_Sampling& sampling) override;
    // A stencil inside another stencil's mask adds nothing to it.
    void Shade(SR_MaskLine& /*line*/, SR_Sampling* /*sampling*/) const override {}
    void Prepare(SR_BitMapCanvas* canvas, const SR_Options& options) override;
    bool CanShadeRowsApart(bool exactTransparency) const override;
    void Add(SR_Layer* layer) override;
    bool IsBuildingMask() const override { return m_buildingMask; }
    void EndStencil() { m_buildingMask = false; }

    const SR_LayerContainer& GetMask() const { return m_mask; }

private:
    SR_LayerContainer m_mask;
    bool m_buildingMask = true;
};

// The fills of one drawing layer with their vertical extent.
class SR_PolygonContainer
{
public:
    void Add(SR_Polygon* polygon) { m_polygons.emplace_back(polygon); }
    void Prepare(SR_BitMapCanvas* canvas, const SR_Options& options);
    void Shade(SR_Sampling& sampling) const;
    void Shade(SR_MaskLine& line, SR_Sampling* sampling) const;
    bool CanShadeRowsApart(bool exactTransparency) const;

    bool IsPrepared() const { return m_prepared; }
    bool IsEmpty() const { return m_polygons.empty(); }
    size_t GetCount() const { return m_polygons.size(); }
    bool Contains(int row) const { return row >= m_ymin && row <= m_ymax; }

private:
    std::vector<std::unique_ptr<SR_Polygon>> m_polygons;
    // The polygons by their rows, made when prepared.
    mutable SR_RowSchedule m_rows;
    bool m_prepared = false;
    int32_t m_ymin = std::numeric_limits<int32_t>::max();
    int32_t m_ymax = std::numeric_limits<int32_t>::min();
};

// Strokes of one colour drawn one after another: their coverage is united before the colour is added, so a
// translucent colour does not darken where they overlap.
class SR_PolyLineContainer
{
public:
    explicit SR_PolyLineContainer(const SR_Colour& colour) : m_colour(colour) {}

    void Add(SR_PolyLine* polyline) { m_polylines.emplace_back(polyline); }
    void Prepare(SR_BitMapCanvas* canvas, const SR_Options& options);
    void Shade(SR_Sampling& sampling) const;
    bool CanShadeRowsApart(bool exactTransparency) const { return exactTransparency || m_colour.alpha >= 1.0f; }

    const SR_Colour& GetColour() const { return m_colour; }
    void SetColour(const SR_Colour& colour) { m_colour = colour; }
    size_t GetCount() const { return m_polylines.size(); }
    bool Contains(int row) const { return row >= m_ymin && row <= m_ymax; }

private:
    std::vector<std::unique_ptr<SR_PolyLine>> m_polylines;
    // The segment polygons of all the strokes, by their rows, made when prepared: their coverage is united, in any
    // order.
    std::vector<const SR_Polygon*> m_pieces;
    mutable SR_RowSchedule m_rows;
    SR_Colour m_colour;
    int32_t m_ymin = std::numeric_limits<int32_t>::max();
    int32_t m_ymax = std::numeric_limits<int32_t>::min();
};

// A vector layer: its fills, and its strokes in front of them. Strokes stack in the order they were drawn, later
// ones in front, as the editor shows them; a run of strokes of one colour forms one group.
class SR_DrawingLayer : public SR_Layer
{
public:
    struct StrokeGroup
    {
        // The colour's bytes red, green, blue, alpha read as one big-endian number.
        uint32_t key = 0;
        SR_PolyLineContainer strokes;
    };

    SR_DrawingLayer();
    ~SR_DrawingLayer() override;

    void Shade(SR_Sampling& sampling) override;
    // Fills only: strokes never take part in a mask.
    void Shade(SR_MaskLine& line, SR_Sampling* sampling) const override;
    void Prepare(SR_BitMapCanvas* canvas, const SR_Options& options) override;
    bool CanShadeRowsApart(bool exactTransparency) const override;

    void AddPolygon(SR_Polygon* polygon) { m_polygons.Add(polygon); }
    // The group the next stroke of that colour joins: the last group when it has the colour, else a new one on top.
    SR_PolyLineContainer& StrokeGroupFor(uint32_t key, const SR_Colour& colour);

    const SR_PolygonContainer& GetPolygons() const { return m_polygons; }
    const std::vector<std::unique_ptr<StrokeGroup>>& GetStrokeGroups() const { return m_groups; }

private:
    SR_PolygonContainer m_polygons;
    std::vector<std::unique_ptr<StrokeGroup>> m_groups;
};
