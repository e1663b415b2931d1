// Writing centre lines into a drawing: inserting them, cutting and colouring them by a colour layer, ordering and
// smoothing them, all through the editing interface.
#include "graphics/fill/GR_CenterLineExtractor.h"

#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerListener.h"
#include "graphics/drawing/GR_StrokeAccess.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/fill/GR_CMUTriangulateIOWrapper.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void RequireBracket(const GR_DrawingAccess& access, const char* operation)
{
    if (!access.IsBracketOpen())
        throw std::logic_error(std::string("GR_CenterLineExtractor: ") + operation +
                               " needs an open operation bracket");
}

// Keeps track of a layer across bracket closes, which remove it once it is empty.
class LayerWatch
{
public:
    LayerWatch(GR_DrawingAccess& access, GR_Layer* layer) : m_access(access), m_layer(layer)
    {
        if (m_layer) {
            m_listener = std::make_unique<GR_DrawingAccess::GR_LayerListener>(m_layer);
            m_access.AddListener(m_listener.get());
        }
    }
    LayerWatch(const LayerWatch&) = delete;
    LayerWatch& operator=(const LayerWatch&) = delete;
    ~LayerWatch()
    {
        if (m_listener)
            m_access.RemoveListener(m_listener.get());
    }

    // Applies the caller's bracket and opens the next one in its place; the layer, or null once it has been removed.
    GR_Layer* CloseAndReopen()
    {
        m_access.ApplyAndReopen(true, GR_DrawingAccess::TopologicalResolution);
        if (m_listener && m_listener->GetLastEvent().m_type == GR_DrawingAccess::GR_Listener::Event::NodeErased) {
            m_access.RemoveListener(m_listener.get());
            m_listener.reset();
            m_layer = nullptr;
        }
        return m_layer;
    }

private:
    GR_DrawingAccess& m_access;
    GR_Layer* m_layer;
    std::unique_ptr<GR_DrawingAccess::GR_LayerListener> m_listener;
};

} // namespace

void GR_CenterLineExtractor::ExtractCenterLine(const GR_Layer* colorLayer, const GR_Layer* shapeLayer,
                                               GR_Layer* targetLayer, GR_LineStyle& lineStyle, GR_DrawingAccess& access,
                                               double tolerance, int smoothing, GR_Layer* debugLayer)
{
    RequireBracket(access, "ExtractCenterLine");
    m_tolerance = tolerance;
    m_smoothing = smoothing;
    if (debugLayer) {
        if (colorLayer) {
            for (const GR_VectorStroke* stroke : colorLayer->GetStrokes())
                access.Copy(stroke, debugLayer);
        }
        m_diagnostics = 1;
    }
    // The copies that cut the centre lines share their paths with the colour layer's strokes, and those may share
    // theirs with the shape layer's; a cut splits every stroke of a path, so a closing bracket can rebuild the shape
    // layer's contours. Their inputs are therefore all taken before anything is edited.
    for (const GR_CMUTriangulateIOWrapper& input : FilledContourInputs(shapeLayer)) {
        if (!targetLayer)
            targetLayer = access.CreateLayerAbove(GR_Layer::CenterLineLayer, nullptr);
        if (!BuildContourGraph(input, lineStyle))
            continue;
        // Polylines that stop at junctions: they are cut and coloured before any smoothing.
        const int32_t remembered = m_smoothing;
        m_smoothing = 1;
        FillLayerWithStrokes(nullptr, shapeLayer, targetLayer, lineStyle, access);
        m_smoothing = remembered;
        if (colorLayer)
            targetLayer = ColorOrderAndSmooth(colorLayer, targetLayer, access, m_smoothing);
        if (m_diagnostics && debugLayer)
            InsertJunctionOutlines(debugLayer, lineStyle, access);
    }
}

void GR_CenterLineExtractor::FillLayerWithStrokes(const GR_Layer* colorLayer, const GR_Layer* /*shapeLayer*/,
                                                  GR_Layer* targetLayer, GR_LineStyle& lineStyle,
                                                  GR_DrawingAccess& access)
{
    RequireBracket(access, "FillLayerWithStrokes");
    std::vector<GR_StrokeData> strokes;
    CollectCenterLineStrokes(colorLayer, lineStyle, strokes);
    for (const GR_StrokeData& data : strokes)
        access.Insert(data, targetLayer);
}

GR_Layer* GR_CenterLineExtractor::ColorOrderAndSmooth(const GR_Layer* colorLayer, GR_Layer* targetLayer,
                                                      GR_DrawingAccess& access, int smoothing)
{
    RequireBracket(access, "ColorOrderAndSmooth");
    // Cutting lines without colours: they cut the centre lines where they cross, and the clean-up of the closing
    // bracket removes them again.
    GR_StrokeData cutter;
    cutter.m_lineStyle = GR_LineStyle(GR_LineStyle::CuttingLine, CM_ColorId_t(0), 1.0f);
    if (colorLayer && targetLayer) {
        for (const GR_VectorStroke* stroke : colorLayer->GetStrokes()) {
            cutter.m_path = stroke->GetPath();
            access.Insert(cutter, targetLayer);
        }
    }
    LayerWatch watch(access, targetLayer);
    targetLayer = watch.CloseAndReopen();
    m_strokeOrderGraph.clear();
    if (!targetLayer)
        return nullptr;

    const std::vector<GR_VectorStroke*> strokes = targetLayer->GetStrokeSnapshot();
    ColorStrokes(colorLayer, strokes, access);
    OrderShortStrokes(strokes, access);
    GR_Layer* outputLayer = access.CreateLayerAbove(GR_Layer::GeneralLayer, nullptr);
    PlaceStrokes(outputLayer, access, smoothing);
    return watch.CloseAndReopen();
}

void GR_CenterLineExtractor::ColorStrokes(const GR_Layer* colorLayer, const std::vector<GR_VectorStroke*>& strokes,
                                          GR_DrawingAccess& access)
{
    for (GR_VectorStroke* stroke : strokes) {
        const GR_BezierPath2d& path = stroke->GetPath();
        const GR_Point2d middle = path.Evaluate(path.GetNumBezier() * 0.5);
        const GR_Contour* contour = colorLayer ? colorLayer->FindContainingContour(middle) : nullptr;
        GR_LineStyle style = stroke->GetLineStyle();
        if (contour && contour->GetInsideColor())
            style.SetColorID(contour->GetInsideColor()->GetColorID());
        else
            style.SetLineType(GR_LineStyle::KeptLine); // nothing to draw it in: it stays, drawing no line
        access.SetLineStyle(stroke, style);
        m_strokeOrderGraph[stroke];
    }
}

void GR_CenterLineExtractor::OrderShortStrokes(const std::vector<GR_VectorStroke*>& strokes, GR_DrawingAccess& access)
{
    for (GR_VectorStroke* stroke : strokes) {
        const float length = static_cast<float>(stroke->GetPath().GetPolygonLength());
        if (!(length < 2.0f * stroke->GetLineStyle().GetThickness()))
            continue;
        const GR_StrokeAccess start(stroke, GR_StrokeAccess::FirstEnd);
        const GR_StrokeAccess end(stroke, GR_StrokeAccess::LastEnd);
        const int startDegree = start.GetJointDegree();
        const int endDegree = end.GetJointDegree();
        if (startDegree == 2 && endDegree > 2)
            TieShortStroke(stroke, start, end, access);
        else if (endDegree == 2 && startDegree > 2)
            TieShortStroke(stroke, end, start, access);
    }
}

void GR_CenterLineExtractor::TieShortStroke(GR_VectorStroke* stroke, const GR_StrokeAccess& continued,
                                            const GR_StrokeAccess& junction, GR_DrawingAccess& access)
{
    // A piece this short would show as a blot of another colour where its lines meet: it takes the colour of the
    // stroke it continues, and both go in before the strokes that leave the junction, which then cover them.
    GR_VectorStroke* neighbour = continued.GetRightTurn().GetStroke();
    GR_LineStyle style = stroke->GetLineStyle();
    style.SetColorID(neighbour->GetLineStyle().GetColorID());
    access.SetLineStyle(stroke, style);
    GR_VectorStroke* right = junction.GetRightTurn().GetStroke();
    GR_VectorStroke* left = junction.GetLeftTurn().GetStroke();
    ConnectNodes(stroke, right);
    ConnectNodes(stroke, left);
    ConnectNodes(neighbour, right);
    ConnectNodes(neighbour, left);
}

void GR_CenterLineExtractor::PlaceStrokes(GR_Layer* outputLayer, GR_DrawingAccess& access, int smoothing)
{
    StrokeSet placed;
    while (!m_strokeOrderGraph.empty()) {
        const auto entry = FindSinkingNode();
        GR_VectorStroke* stroke = entry->first;
        if (placed.insert(stroke).second) {
            for (GR_VectorStroke* successor : entry->second.m_successors)
                m_strokeOrderGraph[successor].m_predecessors.erase(stroke);
            entry->second.m_successors.clear();
            GR_BezierPath2d path;
            if (smoothing >= 2)
                FitPath(stroke->GetPath(), path);
            else
                path = stroke->GetPath();
            access.Insert(GR_StrokeData(*stroke, std::move(path)), outputLayer);
            access.Erase(stroke);
        }
        m_strokeOrderGraph.erase(entry);
    }
}

void GR_CenterLineExtractor::InsertJunctionOutlines(GR_Layer* debugLayer, const GR_LineStyle& lineStyle,
                                                    GR_DrawingAccess& access) const
{
    GR_StrokeData data;
    data.m_lineStyle = lineStyle;
    data.m_lineStyle.SetLineType(GR_LineStyle::KeptLine);
    for (const auto& [junction, outline] : m_keptJunctionOutlines) {
        data.m_path = outline;
        access.Insert(data, debugLayer);
    }
}
