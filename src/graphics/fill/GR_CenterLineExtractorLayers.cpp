// Centre lines of the filled shapes of a layer, as the stroke data they are made of.
#include "graphics/fill/GR_CenterLineExtractor.h"

#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/fill/GR_CMUTriangulateIOWrapper.h"

// The lookup keeps the bare layer pointer, so the layer must outlive it. It returns false only
// where no contour contains the point. A contour without an inside colour returns true and leaves
// the optional as it was, so AssignVertexColors does not try a second point there.
GR_CenterLineExtractor::ColorLookup GR_CenterLineExtractor::LayerColors(const GR_Layer* layer)
{
    return [layer](const GR_Point2d& point, std::optional<CM_ColorId_t>& color) {
        const GR_Contour* contour = layer->FindContainingContour(point);
        if (!contour)
            return false;
        if (const UT_SharedPtr<GR_Color> inside = contour->GetInsideColor())
            color = inside->GetColorID();
        return true;
    };
}

// Appends one stroke per piece. The style serves as the template: its colour is overwritten before
// each copy, so the caller gets it back with the colour of the last piece.
void GR_CenterLineExtractor::CollectCenterLineStrokes(const GR_Layer* colorLayer, GR_LineStyle& lineStyle,
                                                      std::vector<GR_StrokeData>& strokes)
{
    std::vector<CenterLinePath> paths;
    if (colorLayer) {
        const ColorLookup colors = LayerColors(colorLayer);
        CollectPaths(&colors, lineStyle.GetColorID(), paths);
    } else {
        CollectPaths(nullptr, lineStyle.GetColorID(), paths);
    }
    for (CenterLinePath& piece : paths) {
        lineStyle.SetColorID(piece.m_color);
        GR_StrokeData& stroke = strokes.emplace_back();
        stroke.m_path = std::move(piece.m_path);
        stroke.m_lineStyle = lineStyle;
    }
}

std::vector<GR_CMUTriangulateIOWrapper> GR_CenterLineExtractor::FilledContourInputs(const GR_Layer* shapeLayer)
{
    std::vector<GR_CMUTriangulateIOWrapper> inputs;
    if (!shapeLayer)
        return inputs;
    // The contours below come from the topology, so it is brought up to date before they are read.
    shapeLayer->UpdateTopology();
    for (const GR_Contour* contour : shapeLayer->GetContours()) {
        if (!contour->IsOutlineContour() && contour->GetInsideColor())
            inputs.emplace_back(contour);
    }
    return inputs;
}

// Returns false for an input of two points or fewer, which encloses no area. A measured thickness
// is stored as half the mean width, so a mean width of 8 gives 4; otherwise the style keeps the
// thickness it came with.
bool GR_CenterLineExtractor::BuildContourGraph(const GR_CMUTriangulateIOWrapper& input, GR_LineStyle& lineStyle)
{
    InitMaps();
    if (input.GetPoints().size() <= 2)
        return false;
    BuildGraph(input);
    HairRemoval();
    if (m_measuredThickness)
        lineStyle.SetThickness(static_cast<float>(m_meanWidth * 0.5));
    return true;
}

// Adds one entry per contour that BuildContourGraph accepts. A rejected contour leaves no empty
// entry, so positions in the result need not match those of the layer's contours.
void GR_CenterLineExtractor::ExtractCenterLineStrokeData(const GR_Layer* shapeLayer, GR_LineStyle& lineStyle,
                                                         double tolerance, int smoothing,
                                                         std::vector<std::vector<GR_StrokeData>>& contours)
{
    m_tolerance = tolerance;
    m_smoothing = smoothing;
    for (const GR_CMUTriangulateIOWrapper& input : FilledContourInputs(shapeLayer)) {
        if (!BuildContourGraph(input, lineStyle))
            continue;
        // The centre lines first become polylines; smoothing them comes after they are cut and coloured.
        const int32_t remembered = m_smoothing;
        // Any value but 3 makes AddPieces keep the plain polyline and WalkChain stop at junctions.
        // The caller's value is put back before the next contour's graph is built.
        m_smoothing = 1;
        CollectCenterLineStrokes(nullptr, lineStyle, contours.emplace_back());
        m_smoothing = remembered;
    }
}

bool GR_CenterLineExtractor::StrokeLess::operator()(const GR_VectorStroke* a, const GR_VectorStroke* b) const
{
    return a->GetSerial() < b->GetSerial();
}

// Records the edge at both ends, creating missing entries. FindSinkingNode relies on the two sides
// mirroring each other when it cuts edges.
void GR_CenterLineExtractor::ConnectNodes(GR_VectorStroke* a, GR_VectorStroke* b)
{
    m_strokeOrderGraph[a].m_successors.insert(b);
    m_strokeOrderGraph[b].m_predecessors.insert(a);
}

// Returns the first stroke without predecessors, or end() for an empty graph. If a precedes b and
// b precedes a, both have one predecessor; the first in map order wins the tie and its incoming
// edge is removed from both sides.
GR_CenterLineExtractor::StrokeOrderGraph::iterator GR_CenterLineExtractor::FindSinkingNode()
{
    auto fewest = m_strokeOrderGraph.end();
    for (auto entry = m_strokeOrderGraph.begin(); entry != m_strokeOrderGraph.end(); ++entry) {
        if (entry->second.m_predecessors.empty())
            return entry;
        if (fewest == m_strokeOrderGraph.end() ||
            entry->second.m_predecessors.size() < fewest->second.m_predecessors.size())
            fewest = entry;
    }
    if (fewest == m_strokeOrderGraph.end())
        return fewest;
    // A cycle: break it at the remembered stroke.
    StrokeSet& predecessors = fewest->second.m_predecessors;
    while (!predecessors.empty()) {
        GR_VectorStroke* p = *predecessors.begin();
        predecessors.erase(predecessors.begin());
        m_strokeOrderGraph[p].m_successors.erase(fewest->first);
    }
    return fewest;
}
