#include "document/flash/FL_DrawingOptimizer.h"

#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/GR_Bezier2d.h"
#include "graphics/vector/GR_BezierDiscretizer.h"
#include "graphics/vector/GR_BezierPath2dOperator.h"
#include "graphics/vector/GR_BezierPathDiscretizer.h"
#include "graphics/vector/GR_Box2d.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

constexpr double kOptimizerTwipsPerPixel = 20.0;
// The side of a cell of the loose-end index in twips, and the farthest cell index kept apart.
constexpr double kOptimizerCellTwips = 64.0;
constexpr double kOptimizerCellLimit = 1e9;

std::uint64_t OptimizerCellKey(std::int64_t column, std::int64_t row)
{
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32 | static_cast<std::uint32_t>(row);
}

// A cell key as the key of a table by address; the table only hashes and compares it.
void const* OptimizerCellTableKey(std::uint64_t key)
{
    return reinterpret_cast<void const*>(static_cast<std::uintptr_t>(key));
}
// A quadratic whose control point lies this close (output pixels) to its chord is drawn as a line.
constexpr double kOptimizerLineTolerance = 0.3;
// A point this close (output pixels) to the run's direction, and beyond its reference point, is dropped.
constexpr double kOptimizerColinearTolerance = 0.1;
constexpr double kOptimizerColinearMinT = 0.99;
// Control points placed this unevenly (ratio of the squared arm lengths) make a quadratic draw badly.
constexpr double kOptimizerMaxArmRatio = 7.0;

GR_StrokeData OptimizerDefaultEntry()
{
    GR_StrokeData data;
    data.m_lineStyle = GR_LineStyle(GR_LineStyle::BoundaryLine, CM_ColorId_t::FromValue(0), 1.0f);
    return data;
}

// Number of bits needed to write the value; 0 for 0.
int OptimizerBitLength(std::uint32_t value)
{
    int bits = 0;
    for (; value != 0; value >>= 1)
        ++bits;
    return bits;
}

// Distance from p to the segment a-b (to a when the segment has no length).
double OptimizerDistanceToSegment(double px, double py, double ax, double ay, double bx, double by)
{
    double const dx = bx - ax;
    double const dy = by - ay;
    double const lengthSq = dx * dx + dy * dy;
    double t = lengthSq > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / lengthSq : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

std::vector<GR_Layer*> OptimizerLayers(GR_VectorDrawingObj* drawing)
{
    std::vector<GR_Layer*> layers;
    if (!drawing)
        return layers;
    for (GR_LayerNode* node = drawing->GetBottomLayerNode(); node; node = node->GetNextLayerNode())
        layers.push_back(node->GetLayer());
    return layers;
}

} // namespace

bool FL_DrawingOptimizer::LineStyleComp::operator()(GR_LineStyle const& a, GR_LineStyle const& b) const
{
    auto const idA = static_cast<std::uint64_t>(a.GetColorID().Value());
    auto const idB = static_cast<std::uint64_t>(b.GetColorID().Value());
    auto const highA = static_cast<std::int32_t>(idA >> 32);
    auto const highB = static_cast<std::int32_t>(idB >> 32);
    if (highA != highB)
        return highA < highB;
    auto const lowA = static_cast<std::uint32_t>(idA);
    auto const lowB = static_cast<std::uint32_t>(idB);
    if (lowA != lowB)
        return lowA < lowB;
    if (a.GetLineType() != b.GetLineType())
        return a.GetLineType() < b.GetLineType();
    return a.GetThickness() < b.GetThickness();
}

GR_StrokeData& FL_DrawingOptimizer::SimplifiedMap::Add(GR_VectorStroke* stroke, GR_StrokeData const& initial)
{
    if (m_placesFilled)
        *m_places.TryEmplace(stroke).first = static_cast<std::uint32_t>(m_entries.size());
    return m_entries.emplace_back(stroke, initial).second;
}

GR_StrokeData* FL_DrawingOptimizer::SimplifiedMap::Find(GR_VectorStroke const* stroke)
{
    if (m_next < m_entries.size() && m_entries[m_next].first == stroke)
        return &m_entries[m_next++].second;
    if (!m_placesFilled) {
        m_places.Reserve(m_entries.size());
        // A stroke listed twice keeps its first copy.
        for (std::size_t place = 0; place < m_entries.size(); ++place) {
            auto const [slot, added] = m_places.TryEmplace(m_entries[place].first);
            if (added)
                *slot = static_cast<std::uint32_t>(place);
        }
        m_placesFilled = true;
    }
    std::uint32_t const* const place = m_places.Find(stroke);
    if (!place)
        return nullptr;
    m_next = *place + 1;
    return &m_entries[*place].second;
}

void FL_DrawingOptimizer::SimplifiedMap::Clear()
{
    m_entries.clear();
    m_next = 0;
    m_places.Clear();
    m_placesFilled = false;
}

GR_StrokeData FL_DrawingOptimizer::StrokeMap::Convert(GR_VectorStroke* stroke)
{
    GR_StrokeData* const found = m_simplified->Find(stroke);
    return found ? std::move(*found) : OptimizerDefaultEntry();
}

GR_StrokeAccess FL_DrawingOptimizer::LooseEndAccess(std::uint32_t scanOrder) const
{
    return GR_StrokeAccess(m_strokeStates[scanOrder / 2].m_stroke, scanOrder % 2 == 0 ? 1 : 0);
}

FL_DrawingOptimizer::FL_DrawingOptimizer(GR_PaletteResolver const* palettes)
    : m_graphicOps(CGraphicOps::DefaultRenderer()), m_access(&m_graphicOps)
{
    m_graphicOps.AttachPalettes(palettes);
}

FL_DrawingOptimizer::~FL_DrawingOptimizer() = default;

void FL_DrawingOptimizer::SetPaletteList(GR_PaletteResolver const* palettes)
{
    m_graphicOps.AttachPalettes(palettes);
}

void FL_DrawingOptimizer::SetCurrentDrawing(GR_VectorDrawingObj* drawing, double scale)
{
    m_access.SetCurrentDrawing(drawing);
    m_simplified.Clear();
    m_copiesKeepPaths = false;
    m_drawingScale = scale;
}

void FL_DrawingOptimizer::CleanUpInvisibleStrokes()
{
    GR_VectorDrawingObj* const drawing = m_access.GetCurrentDrawing();
    if (!drawing)
        return;
    GR_DrawingAccess::EditGuard edit(m_access, GR_DrawingAccess::TopologicalResolution);
    for (GR_Layer* layer : OptimizerLayers(drawing)) {
        for (GR_VectorStroke* stroke : layer->GetStrokeSnapshot()) {
            GR_LineStyle::LineType const type = stroke->GetLineStyle().GetLineType();
            if (type == GR_LineStyle::CuttingLine)
                m_access.SetLineStyle(stroke, OptimizerDefaultEntry().m_lineStyle);
            else if (type == GR_LineStyle::KeptLine &&
                     stroke->GetColor(GR_VectorStroke::Side0).Get() == stroke->GetColor(GR_VectorStroke::Side1).Get())
                m_access.Erase(stroke);
        }
    }
    edit.Commit(true);
}

double FL_DrawingOptimizer::GetDegreeReductionTolerance() const
{
    return m_drawingScale <= 10.0 ? 100.0 : 100.0 / std::log(m_drawingScale);
}

void FL_DrawingOptimizer::ReduceDegreeAndCopyToSimplifiedMap(int mode, bool fine)
{
    if (mode != 1 && mode != 2)
        return;
    m_simplified.Clear();
    m_copiesKeepPaths = true;
    GR_VectorDrawingObj* const drawing = m_access.GetCurrentDrawing();
    double flattenScale = 0.0;
    if (mode == 1) {
        double side = 5000.0;
        if (!fine && drawing) {
            GR_Box2d const box = drawing->GetBox();
            side = box.IsEmpty() ? 0.0 : std::max(box.GetMax().x - box.GetMin().x, box.GetMax().y - box.GetMin().y);
            if (side == 0.0)
                side = 1.0;
        }
        flattenScale = std::sqrt(static_cast<double>(m_frameWidth) * m_frameHeight) / side;
    }
    GR_BezierPath2dOperator::DegreeReducer const reducer(2, GetDegreeReductionTolerance());
    std::size_t strokes = 0;
    for (GR_Layer* layer : OptimizerLayers(drawing))
        strokes += static_cast<std::size_t>(layer->GetStrokeCount());
    m_simplified.Reserve(strokes);
    GR_StrokeData const initial = OptimizerDefaultEntry();
    for (GR_Layer* layer : OptimizerLayers(drawing)) {
        for (GR_VectorStroke* stroke : layer->GetStrokeSnapshot()) {
            GR_StrokeData& entry = m_simplified.Add(stroke, initial);
            if (mode == 2) {
                reducer.ComputeApproximation(stroke->GetPath(), entry.m_path);
            } else {
                GR_BezierPathDiscretizer flattener(flattenScale, nullptr);
                flattener.Init(stroke->GetPath());
                GR_Point2d point;
                while (flattener.GetNextPoint(point))
                    entry.m_path.Append(
                        GR_Point2d(std::round(point.x * 1024.0) / 1024.0, std::round(point.y * 1024.0) / 1024.0), true);
            }
            m_copiesKeepPaths = m_copiesKeepPaths && entry.m_path == stroke->GetPath();
            entry.m_color[0] = stroke->GetColor(GR_VectorStroke::Side0);
            entry.m_color[1] = stroke->GetColor(GR_VectorStroke::Side1);
            entry.m_lineStyle = stroke->GetLineStyle();
        }
    }
}

void FL_DrawingOptimizer::AppendFlattened(GR_Bezier2d const& bezier, GR_BezierPath2d& out) const
{
    double const scale = std::sqrt(static_cast<double>(m_frameWidth) * m_frameHeight / 5000.0) * m_drawingScale;
    GR_BezierDiscretizer flattener(scale, nullptr);
    flattener.Init(bezier);
    GR_Point2d point;
    while (flattener.GetNextPoint(point)) {
        // The start is already the path's last knot when the path goes on from it; a second copy would be an edge
        // of no length.
        if (out.GetNumPoints() > 0 && out.GetPoint(out.GetNumPoints() - 1) == point)
            continue;
        out.Append(point, true);
    }
}

void FL_DrawingOptimizer::FilterLinearBeziers(GR_BezierPath2d const& path, GR_BezierPath2d& out, bool flatten)
{
    double const sx = m_frameWidth * m_scaleX;
    double const sy = m_frameHeight * m_scaleY;
    double const area = static_cast<double>(m_frameWidth) * m_frameHeight * m_scaleX * m_scaleY;
    unsigned const curves = path.GetNumBezier();
    for (unsigned curve = 0; curve < curves; ++curve) {
        unsigned const degree = path.GetBoundaryIndex(curve + 1) - path.GetBoundaryIndex(curve);
        if (degree == 0 || degree >= 3)
            continue;
        GR_Bezier2d bezier(degree, GR_Constants::Closed, GR_Constants::Closed);
        path.GetBezier(curve, bezier);
        if (degree == 1) {
            out.Append(bezier);
            continue;
        }
        GR_Point2d const& p0 = bezier.GetPoint(0);
        GR_Point2d const& p1 = bezier.GetPoint(1);
        GR_Point2d const& p2 = bezier.GetPoint(2);
        double const x0 = std::floor(p0.x * sx + 0.5), y0 = std::floor(p0.y * sy + 0.5);
        double const x1 = std::floor(p1.x * sx + 0.5), y1 = std::floor(p1.y * sy + 0.5);
        double const x2 = std::floor(p2.x * sx + 0.5), y2 = std::floor(p2.y * sy + 0.5);
        double const r = ((p1.x - p0.x) * (p1.x - p0.x) + (p1.y - p0.y) * (p1.y - p0.y)) * area;
        double const q = ((p2.x - p1.x) * (p2.x - p1.x) + (p2.y - p1.y) * (p2.y - p1.y)) * area;
        double const chordSq = (x2 - x0) * (x2 - x0) + (y2 - y0) * (y2 - y0);
        double const t = chordSq > 0.0 ? ((x1 - x0) * (x2 - x0) + (y1 - y0) * (y2 - y0)) / chordSq : 0.0;
        bool const nearChord =
            t >= 0.0 && t <= 1.0 && OptimizerDistanceToSegment(x1, y1, x0, y0, x2, y2) < kOptimizerLineTolerance;
        if (nearChord || r < 1.0 || q < 1.0)
            out.Append(GR_Segment2d(p0, p2, GR_Constants::Closed, GR_Constants::Closed));
        else if (flatten && (r / q < 1.0 / kOptimizerMaxArmRatio || r / q > kOptimizerMaxArmRatio))
            AppendFlattened(bezier, out);
        else
            out.Append(bezier);
    }
}

void FL_DrawingOptimizer::FilterLinearBeziers()
{
    // One scratch path for every stroke: swapping hands its buffers on instead of allocating a path per stroke.
    GR_BezierPath2d filtered;
    for (auto& [stroke, entry] : m_simplified) {
        filtered.Clear();
        FilterLinearBeziers(entry.m_path, filtered, true);
        m_copiesKeepPaths = m_copiesKeepPaths && filtered == entry.m_path;
        std::swap(entry.m_path, filtered);
    }
}

void FL_DrawingOptimizer::FilterColinearities(GR_BezierPath2d const& path, GR_BezierPath2d& out)
{
    unsigned const count = path.GetNumPoints();
    if (count < 3) {
        out = path;
        return;
    }
    out.Clear();
    double const sx = m_frameWidth * m_scaleX;
    double const sy = m_frameHeight * m_scaleY;
    GR_Point2d anchor = path.GetPoint(0);
    GR_Point2d reference = path.GetPoint(1);
    GR_Point2d candidate = reference;
    out.Append(anchor, true);
    for (unsigned index = 2; index < count; ++index) {
        GR_Point2d const next = path.GetPoint(index);
        double const ax = anchor.x * sx, ay = anchor.y * sy;
        double const rx = reference.x * sx, ry = reference.y * sy;
        double const cx = next.x * sx, cy = next.y * sy;
        double const lengthSq = (rx - ax) * (rx - ax) + (ry - ay) * (ry - ay);
        double const t = lengthSq > 0.0 ? ((cx - ax) * (rx - ax) + (cy - ay) * (ry - ay)) / lengthSq : 0.0;
        if (t >= kOptimizerColinearMinT &&
            OptimizerDistanceToSegment(cx, cy, ax, ay, rx, ry) < kOptimizerColinearTolerance) {
            candidate = next;
            continue;
        }
        out.Append(candidate, true);
        anchor = candidate;
        reference = next;
        candidate = next;
    }
    out.Append(candidate, true);
}

void FL_DrawingOptimizer::FilterColinearities()
{
    // Scratch paths shared by every stroke, as in FilterLinearBeziers.
    GR_BezierPath2d rebuilt;
    GR_BezierPath2d run;
    GR_BezierPath2d filtered;
    for (auto& [stroke, entry] : m_simplified) {
        GR_BezierPath2d const& path = entry.m_path;
        rebuilt.Clear();
        run.Clear();
        unsigned runLength = 0;
        auto flushRun = [&] {
            if (runLength >= 2) {
                FilterColinearities(run, filtered);
                rebuilt.Append(filtered);
            } else if (runLength == 1) {
                rebuilt.Append(run);
            }
            run.Clear();
            runLength = 0;
        };
        unsigned const curves = path.GetNumBezier();
        for (unsigned curve = 0; curve < curves; ++curve) {
            unsigned const degree = path.GetBoundaryIndex(curve + 1) - path.GetBoundaryIndex(curve);
            if (degree == 0 || degree > 3)
                continue;
            GR_Bezier2d bezier(degree, GR_Constants::Closed, GR_Constants::Closed);
            path.GetBezier(curve, bezier);
            if (degree == 1) {
                run.Append(bezier);
                ++runLength;
                continue;
            }
            flushRun();
            rebuilt.Append(bezier);
        }
        flushRun();
        m_copiesKeepPaths = m_copiesKeepPaths && rebuilt == entry.m_path;
        std::swap(entry.m_path, rebuilt);
    }
}

void FL_DrawingOptimizer::Merge(bool singleLayer)
{
    if (!m_access.GetCurrentDrawing())
        return;
    if (singleLayer) {
        MergeIntoOneLayer();
    } else if (!TakeCopiesInPlace()) {
        StrokeMap map(&m_simplified);
        GR_Merge(m_access).Merge(&map);
    }
    // The room of the used copies goes now, before the layers are written: their records and order search take it
    // back instead of growing the heap.
    m_simplified = SimplifiedMap();
    m_copiesKeepPaths = false;
}

// The merge of a drawing of one layer re-creates every stroke from its copy, in list order, in a new layer of the
// same type, and resolves and cleans up that layer. When every copy keeps its stroke's path and the list is in
// creation order, the new strokes would stand exactly where the old ones do: the same joints, and the same order in
// every ring, where coincident ends go by creation order. Giving each stroke its copy's colours, line style and cut
// flags where it is, then resolving and cleaning up the layer in a bracket as the merge does, builds the same layer
// without making and deleting a stroke, its joints and two journal entries for every stroke of the drawing. Whether
// the copies keep their paths was found by the reduction and the filters while each path was at hand: comparing them
// here would read every stroke's stored path once more, from memory on a large drawing.
bool FL_DrawingOptimizer::TakeCopiesInPlace()
{
    GR_LayerNode const* const node = m_access.GetCurrentDrawing()->GetBottomLayerNode();
    GR_Layer* const layer = node && !node->GetNextLayerNode() ? node->GetLayer() : nullptr;
    if (!layer || layer->GetStrokeCount() == 0 || !m_copiesKeepPaths)
        return false;
    std::vector<std::pair<GR_VectorStroke*, GR_StrokeData*>> copies;
    copies.reserve(static_cast<std::size_t>(layer->GetStrokeCount()));
    GR_VectorStroke const* previous = nullptr;
    for (GR_VectorStroke const* listed : layer->GetStrokes()) {
        auto* const stroke = const_cast<GR_VectorStroke*>(listed);
        GR_StrokeData* const found = m_simplified.Find(stroke);
        if (!found || (previous && previous->GetSerial() >= stroke->GetSerial()))
            return false;
        copies.emplace_back(stroke, found);
        previous = stroke;
    }
    GR_DrawingAccess::EditGuard edit(m_access, GR_DrawingAccess::TopologicalResolution);
    m_access.Notify(layer, GR_DrawingAccess::GR_Listener::Event::LayerChanged);
    for (auto const& [stroke, copy] : copies) {
        // A re-created stroke carries no marks once its bracket has let it go.
        stroke->SetFlags(0);
        stroke->SetColor(GR_VectorStroke::Side0, copy->m_color[0]);
        stroke->SetColor(GR_VectorStroke::Side1, copy->m_color[1]);
        stroke->SetLineStyle(copy->m_lineStyle);
        stroke->SetEndFlag(GR_StrokeAccess::FirstEnd, copy->m_startFlag);
        stroke->SetEndFlag(GR_StrokeAccess::LastEnd, copy->m_endFlag);
    }
    edit.Commit();
    return true;
}

void FL_DrawingOptimizer::MergeIntoOneLayer()
{
    std::vector<GR_Layer*> const layers = OptimizerLayers(m_access.GetCurrentDrawing());
    GR_DrawingAccess::EditGuard edit(m_access, GR_DrawingAccess::TopologicalResolution);
    GR_Layer* const target = m_access.CreateLayerAbove(GR_Layer::GeneralLayer, nullptr);
    for (GR_Layer* layer : layers) {
        if (layer == target)
            continue;
        for (GR_VectorStroke* stroke : layer->GetStrokeSnapshot()) {
            GR_StrokeData* const found = m_simplified.Find(stroke);
            GR_StrokeData const data = found ? std::move(*found) : OptimizerDefaultEntry();
            if (GR_VectorStroke* replacement = m_access.Insert(data, layer))
                m_access.Move(replacement, target);
            m_access.Erase(stroke);
        }
    }
    edit.Commit(true);
}

void FL_DrawingOptimizer::FindOptimalTraversalOrder(GR_Layer const* layer, std::vector<GR_StrokeAccess>& order)
{
    IndexStrokes(nullptr, nullptr);
    order.clear();
    if (!layer || layer->GetStrokeCount() == 0 || layer->GetJoints().empty())
        return;
    GR_StrokeAccess access = layer->GetJoints().begin()->second.GetRepresentative();
    for (auto const& [position, joint] : layer->GetJoints()) {
        GR_StrokeAccess const end = joint.GetRepresentative();
        int const degree = end.GetJointDegree();
        if (degree % 2 == 0)
            continue;
        access = end.GetOtherEnd();
        if (degree == 1)
            break;
    }
    auto const strokeCount = static_cast<std::size_t>(layer->GetStrokeCount());
    order.reserve(strokeCount);
    std::uint32_t const startPlace = IndexStrokes(layer, access.GetStroke());
    m_lineStyleBits = std::max(1, OptimizerBitLength(static_cast<std::uint32_t>(m_lineStyles.size())));
    BuildLooseEndIndex();
    order.push_back(access);
    Visit(access.GetStroke(), startPlace);
    while (m_visitedCount < strokeCount) {
        std::uint32_t place = kNoPlace;
        access = NextStrokeAccess(layer, access, place);
        if (access.IsNull())
            break;
        order.push_back(access);
        Visit(access.GetStroke(), place);
    }
    IndexStrokes(nullptr, nullptr);
}

void FL_DrawingOptimizer::ClearLooseEndIndex()
{
    m_indexedLayer = nullptr;
    m_looseEnds.clear();
    m_scannedEnds.clear();
    m_cells.clear();
    m_filledCells.clear();
    m_cellNumbers.Clear();
    m_gridColumns = 0;
    m_gridRows = 0;
}

std::uint32_t FL_DrawingOptimizer::IndexStrokes(GR_Layer const* layer, GR_VectorStroke const* start)
{
    ClearLooseEndIndex();
    m_strokeStates.clear();
    m_strokePlaces.Clear();
    m_strokePlacesFilled = false;
    m_visitedElsewhere.Clear();
    m_visitedCount = 0;
    m_jumpStartBits = 0;
    m_arrival = GR_StrokeAccess();
    if (!layer)
        return kNoPlace;
    m_lineStyles.clear();
    auto const count = static_cast<std::size_t>(layer->GetStrokeCount());
    m_strokeStates.resize(count);
    if (m_useLooseEndIndex) {
        // Cells of about 64 twips: the first searches, which reach a few twips, look at one cell or four.
        double const twipsX = std::abs(m_frameWidth * kOptimizerTwipsPerPixel * m_scaleX);
        double const twipsY = std::abs(m_frameHeight * kOptimizerTwipsPerPixel * m_scaleY);
        m_cellWidth = twipsX > 0.0 && std::isfinite(twipsX) ? kOptimizerCellTwips / twipsX : 1.0;
        m_cellHeight = twipsY > 0.0 && std::isfinite(twipsY) ? kOptimizerCellTwips / twipsY : 1.0;
        m_scannedEnds.reserve(2 * count);
    }
    // One walk reads each stroke once: in a large layer every walk of the strokes waits on memory at each one.
    std::uint32_t startPlace = kNoPlace;
    std::uint32_t place = 0;
    for (GR_VectorStroke const* listed : layer->GetStrokes()) {
        // The order hands strokes on to the caller for writing; the optimiser itself changes none of them.
        auto* const stroke = const_cast<GR_VectorStroke*>(listed);
        m_strokeStates[place].m_stroke = stroke;
        if (stroke == start)
            startPlace = place;
        m_lineStyles.insert(stroke->GetLineStyle());
        if (m_useLooseEndIndex) {
            // The scan meets the last end of a stroke before its first.
            for (std::uint32_t const end : {0u, 1u}) {
                std::uint32_t const scanOrder = 2 * place + end;
                GR_Point2d const joint = LooseEndAccess(scanOrder).GetJointPosition();
                m_scannedEnds.push_back(LooseEnd{joint.x, joint.y, scanOrder, 0});
            }
        }
        ++place;
    }
    if (m_useLooseEndIndex)
        NumberLooseEndCells();
    m_indexedLayer = m_useLooseEndIndex ? layer : nullptr;
    return startPlace;
}

// Numbers each scanned end's cell and counts every cell's ends. When the grid over the ends' box is not much larger
// than the ends are many, a cell's number is its place in that grid, column by column, so that the cells a search
// box covers lie together; otherwise cells are numbered as the scan first meets them and found through a table.
void FL_DrawingOptimizer::NumberLooseEndCells()
{
    if (m_scannedEnds.empty())
        return;
    // A cell's column and row grow with x and y, so the box's corners give the grid's. A joint that is not a number
    // would fall outside any grid: such a layer's cells go through the table.
    double minX = m_scannedEnds.front().m_x;
    double maxX = minX;
    double minY = m_scannedEnds.front().m_y;
    double maxY = minY;
    bool numbers = true;
    for (LooseEnd const& end : m_scannedEnds) {
        minX = std::min(minX, end.m_x);
        maxX = std::max(maxX, end.m_x);
        minY = std::min(minY, end.m_y);
        maxY = std::max(maxY, end.m_y);
        numbers = numbers && !std::isnan(end.m_x) && !std::isnan(end.m_y);
    }
    std::int64_t const left = LooseEndColumn(minX);
    std::int64_t const right = LooseEndColumn(maxX);
    std::int64_t const bottom = LooseEndRow(minY);
    std::int64_t const top = LooseEndRow(maxY);
    double const gridCells = (static_cast<double>(right - left) + 1.0) * (static_cast<double>(top - bottom) + 1.0);
    if (numbers && gridCells <= 4.0 * static_cast<double>(m_scannedEnds.size()) + 1024.0) {
        m_gridLeft = left;
        m_gridBottom = bottom;
        m_gridColumns = right - left + 1;
        m_gridRows = top - bottom + 1;
        m_cells.resize(static_cast<std::size_t>(m_gridColumns * m_gridRows));
    } else {
        m_cellNumbers.Reserve(m_scannedEnds.size() / 2);
    }
    for (LooseEnd& end : m_scannedEnds) {
        std::int64_t const column = LooseEndColumn(end.m_x);
        std::int64_t const row = LooseEndRow(end.m_y);
        if (m_gridColumns > 0) {
            end.m_cell = static_cast<std::uint32_t>((column - m_gridLeft) * m_gridRows + (row - m_gridBottom));
        } else {
            auto const [number, added] = m_cellNumbers.TryEmplace(OptimizerCellTableKey(OptimizerCellKey(column, row)));
            if (added) {
                *number = static_cast<std::uint32_t>(m_cells.size());
                m_cells.emplace_back();
            }
            end.m_cell = *number;
        }
        ++m_cells[end.m_cell].m_count;
    }
}

FL_DrawingOptimizer::LooseEndCell const* FL_DrawingOptimizer::FindLooseEndCell(std::int64_t column,
                                                                               std::int64_t row) const
{
    if (m_gridColumns > 0) {
        if (column < m_gridLeft || column - m_gridLeft >= m_gridColumns || row < m_gridBottom ||
            row - m_gridBottom >= m_gridRows)
            return nullptr;
        return &m_cells[static_cast<std::size_t>((column - m_gridLeft) * m_gridRows + (row - m_gridBottom))];
    }
    std::uint32_t const* const number = m_cellNumbers.Find(OptimizerCellTableKey(OptimizerCellKey(column, row)));
    return number ? &m_cells[*number] : nullptr;
}

// Counts the scanned ends into their cells' runs, each cell's in scan order.
void FL_DrawingOptimizer::BuildLooseEndIndex()
{
    if (!m_indexedLayer)
        return;
    std::uint32_t first = 0;
    for (std::uint32_t number = 0; number < m_cells.size(); ++number) {
        LooseEndCell& cell = m_cells[number];
        cell.m_first = first;
        first += cell.m_count;
        if (cell.m_count > 0) {
            cell.m_filledPlace = static_cast<std::uint32_t>(m_filledCells.size());
            m_filledCells.push_back(number);
        }
        cell.m_count = 0;
    }
    m_looseEnds.resize(m_scannedEnds.size());
    for (LooseEnd const& end : m_scannedEnds) {
        LooseEndCell& cell = m_cells[end.m_cell];
        std::uint32_t const slot = cell.m_first + cell.m_count++;
        m_looseEnds[slot] = end;
        m_strokeStates[end.m_scanOrder / 2].m_slot[end.m_scanOrder % 2] = slot;
    }
    m_scannedEnds.clear();
}

std::uint32_t FL_DrawingOptimizer::PlaceOf(GR_VectorStroke const* stroke)
{
    if (!m_strokePlacesFilled) {
        m_strokePlaces.Reserve(m_strokeStates.size());
        for (std::uint32_t place = 0; place < m_strokeStates.size(); ++place)
            *m_strokePlaces.TryEmplace(m_strokeStates[place].m_stroke).first = place;
        m_strokePlacesFilled = true;
    }
    std::uint32_t const* const place = m_strokePlaces.Find(stroke);
    return place ? *place : kNoPlace;
}

bool FL_DrawingOptimizer::IsVisited(GR_VectorStroke const* stroke)
{
    std::uint32_t const place = PlaceOf(stroke);
    if (place == kNoPlace)
        return m_visitedElsewhere.Find(stroke) != nullptr;
    return m_strokeStates[place].m_visited;
}

std::int64_t FL_DrawingOptimizer::LooseEndColumn(double x) const
{
    return static_cast<std::int64_t>(
        std::clamp(std::floor(x / m_cellWidth), -kOptimizerCellLimit, kOptimizerCellLimit));
}

std::int64_t FL_DrawingOptimizer::LooseEndRow(double y) const
{
    return static_cast<std::int64_t>(
        std::clamp(std::floor(y / m_cellHeight), -kOptimizerCellLimit, kOptimizerCellLimit));
}

void FL_DrawingOptimizer::RemoveLooseEnd(std::uint32_t slot)
{
    LooseEndCell& cell = m_cells[m_looseEnds[slot].m_cell];
    std::uint32_t const last = cell.m_first + cell.m_count - 1;
    // The order within a cell does not matter: ties are broken by scan order.
    if (slot != last) {
        LooseEnd const& moved = m_looseEnds[slot] = m_looseEnds[last];
        m_strokeStates[moved.m_scanOrder / 2].m_slot[moved.m_scanOrder % 2] = slot;
    }
    if (--cell.m_count > 0)
        return;
    // The emptied cell leaves the list of filled ones; the list's last takes its place.
    std::uint32_t const lastFilled = m_filledCells.back();
    m_filledCells[cell.m_filledPlace] = lastFilled;
    m_cells[lastFilled].m_filledPlace = cell.m_filledPlace;
    m_filledCells.pop_back();
}

void FL_DrawingOptimizer::Visit(GR_VectorStroke* stroke, std::uint32_t place)
{
    if (place == kNoPlace) {
        if (m_visitedElsewhere.TryEmplace(stroke).second)
            ++m_visitedCount;
        return;
    }
    StrokeState& state = m_strokeStates[place];
    if (state.m_visited)
        return;
    state.m_visited = true;
    ++m_visitedCount;
    if (m_indexedLayer) {
        RemoveLooseEnd(state.m_slot[0]);
        RemoveLooseEnd(state.m_slot[1]);
    }
}

int FL_DrawingOptimizer::JumpCost(GR_Point2d const& p, GR_Point2d const& q, int styleBits) const
{
    if (p == q)
        return styleBits;
    auto const dx =
        static_cast<std::uint32_t>(std::abs((p.x - q.x) * m_frameWidth * kOptimizerTwipsPerPixel * m_scaleX + 0.5));
    auto const dy =
        static_cast<std::uint32_t>(std::abs((p.y - q.y) * m_frameHeight * kOptimizerTwipsPerPixel * m_scaleY + 0.5));
    return styleBits + 5 + std::max(OptimizerBitLength(dx), OptimizerBitLength(dy));
}

int FL_DrawingOptimizer::Cost(GR_StrokeAccess& from, GR_StrokeAccess& to)
{
    int const styleBits = from.GetStroke()->GetLineStyle() == to.GetStroke()->GetLineStyle() ? 0 : m_lineStyleBits;
    return JumpCost(from.GetJointPosition(), to.GetJointPosition(), styleBits);
}

GR_StrokeAccess FL_DrawingOptimizer::BestAroundJoint(GR_StrokeAccess& current, std::size_t ringLimit, bool& found,
                                                     std::uint32_t& place)
{
    found = false;
    GR_StrokeAccess best;
    int bestCost = 0;
    GR_StrokeAccess end = current.GetRightTurn();
    // A ring is never longer than the layer has stroke ends; the bound only guards against a broken one.
    for (std::size_t steps = 0; !end.IsNull() && end != current && steps < ringLimit; ++steps) {
        std::uint32_t const endPlace = PlaceOf(end.GetStroke());
        bool const visited = endPlace == kNoPlace ? m_visitedElsewhere.Find(end.GetStroke()) != nullptr
                                                  : m_strokeStates[endPlace].m_visited;
        if (!visited) {
            int const cost = Cost(current, end);
            if (!found || cost < bestCost) {
                found = true;
                best = end.GetOtherEnd();
                bestCost = cost;
                place = endPlace;
                if (bestCost == 0)
                    return best;
            }
        }
        end = end.GetRightTurn();
    }
    return best;
}

bool FL_DrawingOptimizer::IsBetterJump(JumpCandidate const& candidate, JumpCandidate const& best) const
{
    if (candidate.m_cost != best.m_cost)
        return candidate.m_cost < best.m_cost;
    if (candidate.m_y != best.m_y)
        return candidate.m_y < best.m_y;
    if (candidate.m_x != best.m_x)
        return candidate.m_x < best.m_x;
    return GR_Vector2d::VectorLessSignedAngle()(candidate.m_from.GetTangent(), best.m_from.GetTangent());
}

GR_StrokeAccess FL_DrawingOptimizer::BestJump(GR_Layer const* layer, GR_StrokeAccess& current)
{
    bool found = false;
    JumpCandidate best;
    for (GR_VectorStroke const* listed : layer->GetStrokes()) {
        // The order hands strokes on to the caller for writing; the optimiser itself changes none of them.
        auto* const stroke = const_cast<GR_VectorStroke*>(listed);
        if (IsVisited(stroke))
            continue;
        for (int const extremity : {1, 0}) {
            JumpCandidate candidate{GR_StrokeAccess(stroke, extremity)};
            GR_Point2d const joint = candidate.m_from.GetJointPosition();
            candidate.m_x = joint.x;
            candidate.m_y = joint.y;
            candidate.m_cost = Cost(current, candidate.m_from);
            if (!found || IsBetterJump(candidate, best)) {
                best = candidate;
                found = true;
            }
        }
    }
    return found ? best.m_from.GetOtherEnd() : GR_StrokeAccess();
}

// Every end whose cost has k bits of distance or fewer lies within (2^k + 1) twips of the current joint along each
// axis, and every end outside costs at least 6 + k bits. So the boxes grow until the best end inside costs at most
// 5 + k: nothing outside can then equal it, and the choice is the scan's, ties broken in the scan's order. That rule
// alone makes the choice the best of all ends, whatever box the search starts from; it starts near the size the
// last jumps needed, so that the boxes too small to hold any end are mostly skipped.
GR_StrokeAccess FL_DrawingOptimizer::BestJumpByIndex(GR_StrokeAccess& current, std::uint32_t& place)
{
    double const twipsX = std::abs(m_frameWidth * kOptimizerTwipsPerPixel * m_scaleX);
    double const twipsY = std::abs(m_frameHeight * kOptimizerTwipsPerPixel * m_scaleY);
    // The joint a jump arrives at is indexed with the stroke's other end: the search from it need not read the path.
    GR_Point2d const centre = current == m_arrival ? m_arrivalJoint : current.GetJointPosition();
    GR_LineStyle const& currentStyle = current.GetStroke()->GetLineStyle();
    // With one line style in the layer every end has the same style bits, and no candidate's stroke is read for them.
    bool const oneStyle = m_lineStyles.size() == 1;
    int const commonStyleBits = oneStyle && currentStyle == *m_lineStyles.begin() ? 0 : m_lineStyleBits;
    bool found = false;
    JumpCandidate best;
    auto consider = [&](LooseEndCell const& cell, bool everything, double reachX, double reachY) {
        for (std::uint32_t slot = cell.m_first; slot < cell.m_first + cell.m_count; ++slot) {
            LooseEnd const& end = m_looseEnds[slot];
            if (!everything && (std::abs(end.m_x - centre.x) > reachX || std::abs(end.m_y - centre.y) > reachY))
                continue;
            int const styleBits = oneStyle ? commonStyleBits
                                  : currentStyle == m_strokeStates[end.m_scanOrder / 2].m_stroke->GetLineStyle()
                                      ? 0
                                      : m_lineStyleBits;
            int const cost = JumpCost(centre, GR_Point2d(end.m_x, end.m_y), styleBits);
            if (found && cost > best.m_cost)
                continue;
            JumpCandidate const candidate{LooseEndAccess(end.m_scanOrder), cost, end.m_scanOrder, end.m_x, end.m_y};
            bool const better = !found || IsBetterJump(candidate, best) ||
                                (!IsBetterJump(best, candidate) && candidate.m_scanOrder < best.m_scanOrder);
            if (better) {
                best = candidate;
                found = true;
            }
        }
    };
    int bits = m_jumpStartBits;
    for (; bits <= 64 && !m_filledCells.empty(); ++bits) {
        bool const everything = bits == 64 || !(twipsX > 0.0) || !(twipsY > 0.0);
        double const reach = everything ? 0.0 : static_cast<double>(std::uint64_t{1} << bits) + 1.0;
        double const reachX = everything ? 0.0 : reach / twipsX;
        double const reachY = everything ? 0.0 : reach / twipsY;
        found = false;
        std::int64_t const left = everything ? 0 : LooseEndColumn(centre.x - reachX);
        std::int64_t const right = everything ? 0 : LooseEndColumn(centre.x + reachX);
        std::int64_t const bottom = everything ? 0 : LooseEndRow(centre.y - reachY);
        std::int64_t const top = everything ? 0 : LooseEndRow(centre.y + reachY);
        // A box of more cells than there are filled ones is searched through the filled ones.
        double const boxCells = (static_cast<double>(right - left) + 1.0) * (static_cast<double>(top - bottom) + 1.0);
        if (everything || boxCells > static_cast<double>(m_filledCells.size())) {
            for (std::uint32_t const number : m_filledCells)
                consider(m_cells[number], everything, reachX, reachY);
        } else {
            for (std::int64_t column = left; column <= right; ++column)
                for (std::int64_t row = bottom; row <= top; ++row) {
                    if (LooseEndCell const* const cell = FindLooseEndCell(column, row))
                        consider(*cell, false, reachX, reachY);
                }
        }
        if (found && (everything || best.m_cost <= 5 + bits))
            break;
    }
    if (!found)
        return GR_StrokeAccess();
    // Down at once to just below this jump's size, up by one size a jump: one long jump among short ones costs the
    // next few a larger first box rather than a long run of empty ones.
    m_jumpStartBits = std::min(m_jumpStartBits + 1, std::max(0, bits - 1));
    place = best.m_scanOrder / 2;
    LooseEnd const& arrival = m_looseEnds[m_strokeStates[place].m_slot[(best.m_scanOrder % 2) ^ 1]];
    m_arrival = best.m_from.GetOtherEnd();
    m_arrivalJoint = GR_Point2d(arrival.m_x, arrival.m_y);
    return m_arrival;
}

GR_StrokeAccess FL_DrawingOptimizer::NextStrokeAccess(GR_Layer const* layer, GR_StrokeAccess& current,
                                                      std::uint32_t& place)
{
    place = kNoPlace;
    bool found = false;
    GR_StrokeAccess const aroundJoint =
        BestAroundJoint(current, 2 * static_cast<std::size_t>(layer->GetStrokeCount()) + 1, found, place);
    if (found)
        return aroundJoint;
    if (m_indexedLayer == layer)
        return BestJumpByIndex(current, place);
    GR_StrokeAccess const jump = BestJump(layer, current);
    place = jump.IsNull() ? kNoPlace : PlaceOf(jump.GetStroke());
    return jump;
}

GR_StrokeAccess FL_DrawingOptimizer::GetBestNextStrokeAccess(GR_Layer const* layer, GR_StrokeAccess& current)
{
    std::uint32_t place = kNoPlace;
    return NextStrokeAccess(layer, current, place);
}
