#pragma once

#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_StrokeAccess.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_StrokeTable.h"
#include "graphics/fill/GR_Merge.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Point2d.h"

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

class GR_Layer;
class GR_PaletteResolver;
class GR_VectorDrawingObj;
class GR_VectorStroke;

// Prepares a copy of a vector drawing for output as an SWF shape, so that the shape is small and cheap to draw:
// strokes nobody can see go, every stroke gets a simplified copy of its path (curves of degree at most 2, nearly
// straight curves as lines, needless points dropped), the drawing is rebuilt from those copies with its layers
// merged, and each layer's strokes are put into an order that keeps style changes and pen moves, counted in SWF
// bits, low.
//
// Besides model units it measures in output pixels: a model x or y times the frame width or height in pixels times
// the x or y scale (output units per model unit at the drawing's largest magnification). Pen moves cost twips.
class FL_DrawingOptimizer
{
public:
    // Orders line styles by colour id (high 32 bits signed, then low 32 bits unsigned), then type, then thickness.
    struct LineStyleComp
    {
        bool operator()(GR_LineStyle const& a, GR_LineStyle const& b) const;
    };

    // The simplified copy of each stroke, in the order the copies were made. The merge asks for them in that order,
    // so a lookup first tries the entry after the last one found; any other is found through an open-addressed table
    // by stroke, filled by the first lookup that needs it. Walked only to change every copy alike, never in an order
    // that reaches the output.
    class SimplifiedMap
    {
    public:
        using Entry = std::pair<GR_VectorStroke*, GR_StrokeData>;

        // The copy of a stroke that has none yet, made from `initial`.
        GR_StrokeData& Add(GR_VectorStroke* stroke, GR_StrokeData const& initial);
        // The copy of the stroke; null when it has none.
        GR_StrokeData* Find(GR_VectorStroke const* stroke);
        void Reserve(std::size_t count) { m_entries.reserve(count); }
        // Forgets every copy, keeping the room for the next drawing's.
        void Clear();
        std::size_t Size() const { return m_entries.size(); }
        std::vector<Entry>::iterator begin() { return m_entries.begin(); }
        std::vector<Entry>::iterator end() { return m_entries.end(); }

    private:
        std::vector<Entry> m_entries;
        std::size_t m_next = 0;
        GR_StrokeTable<std::uint32_t> m_places;
        bool m_placesFilled = false;
    };

    // Hands the merger the simplified copy of each stroke, moved out of the map: the merger asks once per stroke. A
    // stroke without one gets the default description.
    class StrokeMap : public GR_Merge::StrokeMap
    {
    public:
        explicit StrokeMap(SimplifiedMap* simplified) : m_simplified(simplified) {}
        GR_StrokeData Convert(GR_VectorStroke* stroke) override;

    private:
        SimplifiedMap* m_simplified;
    };

    explicit FL_DrawingOptimizer(GR_PaletteResolver const* palettes);
    FL_DrawingOptimizer(FL_DrawingOptimizer const&) = delete;
    FL_DrawingOptimizer& operator=(FL_DrawingOptimizer const&) = delete;
    virtual ~FL_DrawingOptimizer();

    void SetPaletteList(GR_PaletteResolver const* palettes);
    // The drawing edited from now on (the caller's, which it keeps); forgets the simplified copies.
    void SetCurrentDrawing(GR_VectorDrawingObj* drawing, double scale);

    void SetFrameSize(int width, int height)
    {
        m_frameWidth = width;
        m_frameHeight = height;
    }
    void SetScales(double scaleX, double scaleY)
    {
        m_scaleX = scaleX;
        m_scaleY = scaleY;
    }
    double GetDrawingScale() const { return m_drawingScale; }
    int GetLineStyleBits() const { return m_lineStyleBits; }

    // In one edit: cutting lines become boundary lines, kept lines with the same colour on both sides go.
    void CleanUpInvisibleStrokes();
    // Rebuilds the simplified copies from the drawing's strokes: mode 2 lowers every curve to degree 2, mode 1
    // flattens every path (finely for a whole-field drawing when `fine`); any other mode does nothing.
    void ReduceDegreeAndCopyToSimplifiedMap(int mode, bool fine);
    // The tolerance (model units) mode 2 lowers curves with at the drawing's scale.
    double GetDegreeReductionTolerance() const;
    // Straightens nearly straight quadratics of every copy.
    void FilterLinearBeziers();
    // Thins runs of nearly colinear straight segments of every copy.
    void FilterColinearities();
    // The copies to change or take: the merge then no longer counts on the copies keeping their strokes' paths.
    SimplifiedMap& GetSimplifiedMap()
    {
        m_copiesKeepPaths = false;
        return m_simplified;
    }

    // Replaces the drawing's strokes by their copies and merges its layers, into one layer when `singleLayer`. The
    // copies are used up.
    void Merge(bool singleLayer);

    // One end per stroke of the layer, in drawing order: the stroke is travelled so that it arrives at that end.
    void FindOptimalTraversalOrder(GR_Layer const* layer, std::vector<GR_StrokeAccess>& order);
    // The next end after `current`, travelling a stroke not ordered yet.
    GR_StrokeAccess GetBestNextStrokeAccess(GR_Layer const* layer, GR_StrokeAccess& current);
    // Whether jumps to loose ends are found through an index of the unvisited ends (the default) or by trying
    // every unvisited stroke; both choose the same end.
    void SetUseLooseEndIndex(bool use) { m_useLooseEndIndex = use; }
    // Estimated SWF bits of the style change that goes from the end of one to the start of the other.
    int Cost(GR_StrokeAccess& from, GR_StrokeAccess& to);

    void FilterLinearBeziers(GR_BezierPath2d const& path, GR_BezierPath2d& out, bool flatten);
    void FilterColinearities(GR_BezierPath2d const& path, GR_BezierPath2d& out);

private:
    // An unvisited end in the loose-end index: its joint, kept so that costs and ties read no stroke, its place in
    // the full scan (stroke place in the layer times 2, last end before first end) and its cell.
    struct LooseEnd
    {
        double m_x = 0.0;
        double m_y = 0.0;
        std::uint32_t m_scanOrder = 0;
        std::uint32_t m_cell = 0;
    };
    // A candidate of the jump to a loose end: the end travelled away from, its joint and its cost.
    struct JumpCandidate
    {
        GR_StrokeAccess m_from;
        int m_cost = 0;
        std::uint32_t m_scanOrder = 0;
        double m_x = 0.0;
        double m_y = 0.0;
    };
    // A grid cell of about 64 twips: its run of the index, whose first m_count places hold its unvisited ends, and
    // while it holds any, its place in the list of filled cells.
    struct LooseEndCell
    {
        std::uint32_t m_first = 0;
        std::uint32_t m_count = 0;
        std::uint32_t m_filledPlace = 0;
    };
    // A stroke of the layer being ordered, by its place in the layer: the stroke, whether it is visited, and while its
    // ends are indexed, where its last end (0) and first end (1) are in the index.
    struct StrokeState
    {
        GR_VectorStroke* m_stroke = nullptr;
        std::uint32_t m_slot[2] = {0, 0};
        bool m_visited = false;
    };
    static constexpr std::uint32_t kNoPlace = ~std::uint32_t{0};
    // The bits of a pen move from p to q after a style change of styleBits.
    int JumpCost(GR_Point2d const& p, GR_Point2d const& q, int styleBits) const;
    bool IsBetterJump(JumpCandidate const& candidate, JumpCandidate const& best) const;
    // As GetBestNextStrokeAccess; place is the chosen stroke's place in the layer when known, else kNoPlace.
    GR_StrokeAccess NextStrokeAccess(GR_Layer const* layer, GR_StrokeAccess& current, std::uint32_t& place);
    GR_StrokeAccess BestAroundJoint(GR_StrokeAccess& current, std::size_t ringLimit, bool& found, std::uint32_t& place);
    GR_StrokeAccess BestJump(GR_Layer const* layer, GR_StrokeAccess& current);
    GR_StrokeAccess BestJumpByIndex(GR_StrokeAccess& current, std::uint32_t& place);
    void NumberLooseEndCells();
    void BuildLooseEndIndex();
    // The cell at the column and row; null where no end was indexed.
    LooseEndCell const* FindLooseEndCell(std::int64_t column, std::int64_t row) const;
    void ClearLooseEndIndex();
    std::int64_t LooseEndColumn(double x) const;
    std::int64_t LooseEndRow(double y) const;
    // Gives the layer's strokes their places and states and gathers its line styles, and while the index is on,
    // lists every end with its cell; forgets all of it for null. Returns the place of `start`.
    std::uint32_t IndexStrokes(GR_Layer const* layer, GR_VectorStroke const* start);
    // The end of the index the scan order names.
    GR_StrokeAccess LooseEndAccess(std::uint32_t scanOrder) const;
    // The place of a stroke of the layer being ordered; kNoPlace for any other.
    std::uint32_t PlaceOf(GR_VectorStroke const* stroke);
    bool IsVisited(GR_VectorStroke const* stroke);
    void Visit(GR_VectorStroke* stroke, std::uint32_t place);
    void RemoveLooseEnd(std::uint32_t slot);
    void AppendFlattened(GR_Bezier2d const& bezier, GR_BezierPath2d& out) const;
    void MergeIntoOneLayer();
    // The merge of a lone layer whose copies all keep their paths, made without re-creating its strokes; false,
    // with nothing changed, when the drawing is not such a one.
    bool TakeCopiesInPlace();

    CGraphicOps m_graphicOps;
    GR_DrawingAccess m_access;
    // The strokes of the layer being ordered, by place, the table of their places, and how many are visited in all;
    // a stroke reached outside the layer (only through a broken ring) is counted apart. Flat arrays kept with their
    // room between layers and drawings.
    std::vector<StrokeState> m_strokeStates;
    // Filled by the first lookup: a layer of loose strokes is ordered without any.
    GR_StrokeTable<std::uint32_t> m_strokePlaces;
    bool m_strokePlacesFilled = false;
    GR_StrokeTable<bool> m_visitedElsewhere;
    std::size_t m_visitedCount = 0;
    std::set<GR_LineStyle, LineStyleComp> m_lineStyles;
    SimplifiedMap m_simplified;
    // Whether every copy is known to have its stroke's path: found by the reduction while each stroke's path was at
    // hand, kept by the filters while they change none, dropped when the copies are handed out to be changed.
    bool m_copiesKeepPaths = false;
    int m_lineStyleBits = 4;
    int m_frameWidth = 500;
    int m_frameHeight = 500;
    double m_scaleX = 0.0002;
    double m_scaleY = 0.0002;
    double m_drawingScale = 1.0;
    // The unvisited stroke ends of the layer being ordered, grouped by the cell of their joint: one array sorted by
    // cell, each cell's run found by its place in a grid over the ends' box, or where that grid would be too sparse,
    // through a table from its key. The ends are listed in scan order first, then counted into their cells' runs.
    bool m_useLooseEndIndex = true;
    GR_Layer const* m_indexedLayer = nullptr;
    std::vector<LooseEnd> m_looseEnds;
    std::vector<LooseEnd> m_scannedEnds;
    std::vector<LooseEndCell> m_cells;
    std::vector<std::uint32_t> m_filledCells;
    // By cell key (column and row) taken as an address: the table hashes the bits, never reads through them.
    GR_StrokeTable<std::uint32_t> m_cellNumbers;
    // The grid's first column and row and its size in cells; no columns when cells are found through the table.
    std::int64_t m_gridLeft = 0;
    std::int64_t m_gridBottom = 0;
    std::int64_t m_gridColumns = 0;
    std::int64_t m_gridRows = 0;
    // The box size, in bits of distance, the next jump's search starts from; where the last jump arrived.
    int m_jumpStartBits = 0;
    GR_StrokeAccess m_arrival;
    GR_Point2d m_arrivalJoint;
    // The cells' sides in model units.
    double m_cellWidth = 1.0;
    double m_cellHeight = 1.0;
};
