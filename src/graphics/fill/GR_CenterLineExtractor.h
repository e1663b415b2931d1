#pragma once

#include "graphics/color/CM_ColorId_t.h"
#include "graphics/fill/GR_ConstrainedDelaunay.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Point2d.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class GR_CMUTriangulateIOWrapper;
class GR_DrawingAccess;
class GR_Layer;
class GR_LineStyle;
class GR_StrokeAccess;
class GR_StrokeData;
class GR_VectorStroke;

// Finds the lines that run along the middle of filled shapes.
//
// A shape is triangulated; every triangle adds short segments between the midpoints of its edges (or its centroid,
// or a corner), each with the local width of the shape, to a graph whose vertices are snapped to the model grid.
// Short branches from the ends of limbs (hairs) are removed, the mean width is measured, and the graph is walked
// chain by chain into paths, which may be split where the colour under them changes and smoothed by curve fitting.
class GR_CenterLineExtractor
{
public:
    struct VertexInfo
    {
        GR_Point2d m_point;
        // The local width of the shape here.
        double m_width = 0.0;
        // -1 until a colour is assigned.
        CM_ColorId_t m_color = CM_ColorId_t(-1);
    };

    // One piece of centre line: the path of a stroke, the colour it is drawn in and the thickness of its line (half
    // the mean width of the shape).
    struct CenterLinePath
    {
        GR_BezierPath2d m_path;
        CM_ColorId_t m_color = CM_ColorId_t(-1);
        double m_thickness = 0.0;
    };

    // The colour under a point: false when no filled region contains the point; otherwise true, with `color` set to
    // the region's fill colour when it has one and left empty when it has none.
    using ColorLookup = std::function<bool(const GR_Point2d& point, std::optional<CM_ColorId_t>& color)>;

    using Edge = std::pair<int32_t, int32_t>;

    // Strokes by creation serial, so that the order of placing never depends on where strokes lie in memory.
    struct StrokeLess
    {
        bool operator()(const GR_VectorStroke* a, const GR_VectorStroke* b) const;
    };
    using StrokeSet = std::set<GR_VectorStroke*, StrokeLess>;
    // Drawing-order constraints of one stroke.
    struct ConstraintGraphNode
    {
        // Strokes to be placed after this one.
        StrokeSet m_successors;
        // Strokes to be placed before it.
        StrokeSet m_predecessors;
    };
    using StrokeOrderGraph = std::map<GR_VectorStroke*, ConstraintGraphNode, StrokeLess>;

    GR_CenterLineExtractor() = default;

    // Writes the centre lines of the shape layer's filled shapes into the drawing. Must be called with an operation
    // bracket of the editing interface open (std::logic_error otherwise); it closes and reopens brackets itself and
    // returns with one open.
    //
    // Each filled contour of the shape layer (read only) becomes polyline strokes in the line style in the target
    // layer, created on top of the drawing as a centre-line layer when null or gone; the line style's thickness
    // becomes half the contour's mean width. With a colour layer the strokes are then cut by copies of the colour
    // layer's strokes, coloured by the colour layer's region under their middle, ordered so that short pieces at
    // junctions go in with the stroke they continue, smoothed when `smoothing` is 2 or more, and moved into an
    // output layer of their own on top of the drawing; the emptied target layer goes away. A debug layer receives
    // copies of the colour layer's strokes and the outlines of the junction triangles where centre lines branch.
    void ExtractCenterLine(const GR_Layer* colorLayer, const GR_Layer* shapeLayer, GR_Layer* targetLayer,
                           GR_LineStyle& lineStyle, GR_DrawingAccess& access, double tolerance, int smoothing,
                           GR_Layer* debugLayer);
    // Consumes the graph into strokes of the target layer (see CollectCenterLineStrokes), inside an open bracket
    // (std::logic_error otherwise). The second layer is not consulted.
    void FillLayerWithStrokes(const GR_Layer* colorLayer, const GR_Layer* shapeLayer, GR_Layer* targetLayer,
                              GR_LineStyle& lineStyle, GR_DrawingAccess& access);
    // The second half of one contour's extraction, inside an open bracket: cuts the target layer's strokes with
    // copies of the colour layer's strokes (closing the bracket), colours them by the region under their middle,
    // ties short strokes at junctions to the strokes they continue and places every stroke, refitted when
    // `smoothing` is 2 or more, in a new output layer on top (closing the bracket again). Returns with a bracket
    // open; the result is the target layer, or null when closing a bracket removed it.
    GR_Layer* ColorOrderAndSmooth(const GR_Layer* colorLayer, GR_Layer* targetLayer, GR_DrawingAccess& access,
                                  int smoothing);

    // The whole extraction of one shape, without a drawing: builds the graph of the triangulation input, removes
    // hairs and collects the paths with `smoothing` (3 fits curves to the paths and lets chains run through
    // junctions; any other level keeps polylines that stop at junctions). With a colour lookup the paths are split
    // where the colour under them changes, and a path with no colour under it takes `defaultColor`; without one
    // every path is one piece of colour -1.
    void ExtractCenterLinePaths(const GR_CMUTriangulateIOWrapper& input, double tolerance, int smoothing,
                                const ColorLookup* colors, CM_ColorId_t defaultColor,
                                std::vector<CenterLinePath>& paths);

    // The strokes the centre lines of a layer's filled shapes are made of: for each filled contour of the shape
    // layer (an inner contour with an inside colour), in contour order, the polylines of its centre-line graph in the
    // line style, with no side colours. When the measured-thickness switch is on, the line style's thickness becomes
    // half the contour's mean width first. A contour whose input has two points or fewer is passed over. The
    // tolerance and smoothing level are kept for the later smoothing of the strokes.
    void ExtractCenterLineStrokeData(const GR_Layer* shapeLayer, GR_LineStyle& lineStyle, double tolerance,
                                     int smoothing, std::vector<std::vector<GR_StrokeData>>& contours);
    // Consumes the graph into stroke data in the line style, setting the style's colour id to each piece's colour
    // as it goes (see CollectPaths); with a colour layer, the colour under each vertex is that of the innermost
    // inner contour of the layer containing it.
    void CollectCenterLineStrokes(const GR_Layer* colorLayer, GR_LineStyle& lineStyle,
                                  std::vector<GR_StrokeData>& strokes);
    // The colour lookup of a layer: the inside colour of its innermost inner contour containing the point.
    static ColorLookup LayerColors(const GR_Layer* layer);

    // Drawing order. ConnectNodes records that a goes before b. FindSinkingNode gives the next stroke to place: the
    // first without predecessors, or, when every stroke waits for another (a cycle), the first with the fewest,
    // freed of its predecessors; the end when the graph is empty.
    void ConnectNodes(GR_VectorStroke* a, GR_VectorStroke* b);
    StrokeOrderGraph::iterator FindSinkingNode();
    StrokeOrderGraph& GetStrokeOrderGraph() { return m_strokeOrderGraph; }

    // Graph building. InitMaps empties the graph of the previous shape; BuildGraph triangulates an input of more
    // than two points and classifies the triangles; ClassifyTriangles does the second half on given triangles.
    void InitMaps();
    void BuildGraph(const GR_CMUTriangulateIOWrapper& input);
    void ClassifyTriangles(const std::vector<GR_Point2d>& points,
                           const std::vector<GR_ConstrainedDelaunay::Triangle>& triangles);
    // Adds a segment from p to q of width w, snapping both points to the grid in place.
    void AddCenterLineStroke(GR_Point2d& p, GR_Point2d& q, double w);
    // A limb's end: t is the corner opposite the shared edge a-b.
    void Process1NeighbourTriangle(int t, int a, int b);
    // Inside a limb: a-b lies on the outline, p is the corner opposite it.
    void Process2NeighbourTriangle(int p, int a, int b);
    // Where limbs meet: not isolated when the neighbour across b-c has three neighbours itself.
    void Process3NeighbourTriangle(int a, int b, int c, bool isolated);
    // Longest side over shortest side above 2.
    static bool IsSkinnyTriangle(const GR_Point2d& a, const GR_Point2d& b, const GR_Point2d& c);
    // The edge continuing e through its end vertex: true with the only other edge there (or e itself at a dead
    // end), false with e itself when the end vertex branches.
    bool GetNextEdge(const Edge& e, Edge& next) const;
    // Removes hairs and measures the mean width.
    void HairRemoval();

    // Path building: consumes the graph chain by chain into paths (see ExtractCenterLinePaths for the arguments).
    void CollectPaths(const ColorLookup* colors, CM_ColorId_t defaultColor, std::vector<CenterLinePath>& paths);
    // The colour pieces of a path of vertex indices: (first position, colour) per piece, then (length, last colour).
    void SplitPathAtColorBreaks(const std::deque<int32_t>& path,
                                std::vector<std::pair<int32_t, CM_ColorId_t>>& pieces) const;
    // Keeps the diagnostic outline of the junction at vertex v when v still branches.
    void Tag3NeighbourTriangleIfNecessary(int32_t v);

    // Settings and results.
    void SetTolerance(double tolerance) { m_tolerance = tolerance; }
    double GetTolerance() const { return m_tolerance; }
    void SetSmoothing(int smoothing) { m_smoothing = smoothing; }
    int GetSmoothing() const { return m_smoothing; }
    void SetDiagnostics(bool on) { m_diagnostics = on ? 1 : 0; }
    double GetMeanWidth() const { return m_meanWidth; }
    const std::vector<GR_Point2d>& GetTriangulationPoints() const { return m_triangulationPoints; }
    const std::vector<VertexInfo>& GetVertices() const { return m_vertices; }
    const std::set<Edge>& GetEdges() const { return m_edges; }
    const std::vector<int32_t>& GetTips() const { return m_tips; }
    const std::set<int32_t>& GetJunctions() const { return m_junctions; }
    // Vertex index of a snapped point, -1 when it is no vertex.
    int32_t FindVertex(const GR_Point2d& point) const;

    using OutlineMap = std::map<GR_Point2d, GR_BezierPath2d, GR_Point2d::PointLessXY>;
    const OutlineMap& GetJunctionOutlines() const { return m_junctionOutlines; }
    const OutlineMap& GetKeptJunctionOutlines() const { return m_keptJunctionOutlines; }

private:
    // The triangulation inputs of the layer's filled contours (inner contours with an inside colour), in contour
    // order. Taken before the drawing is edited, so that no contour of the layer is held while brackets close.
    static std::vector<GR_CMUTriangulateIOWrapper> FilledContourInputs(const GR_Layer* shapeLayer);
    // Builds the graph of one input and removes its hairs; with the measured-thickness switch on, the line style's
    // thickness becomes half the mean width. False, with nothing built, for an input of two points or fewer.
    bool BuildContourGraph(const GR_CMUTriangulateIOWrapper& input, GR_LineStyle& lineStyle);
    // Fits curves to a polyline with the fitting tolerance.
    void FitPath(const GR_BezierPath2d& polyline, GR_BezierPath2d& fitted) const;
    void ColorStrokes(const GR_Layer* colorLayer, const std::vector<GR_VectorStroke*>& strokes,
                      GR_DrawingAccess& access);
    void OrderShortStrokes(const std::vector<GR_VectorStroke*>& strokes, GR_DrawingAccess& access);
    // A short stroke whose free end continues another stroke and whose other end lies at a junction.
    void TieShortStroke(GR_VectorStroke* stroke, const GR_StrokeAccess& continued, const GR_StrokeAccess& junction,
                        GR_DrawingAccess& access);
    void PlaceStrokes(GR_Layer* outputLayer, GR_DrawingAccess& access, int smoothing);
    void InsertJunctionOutlines(GR_Layer* debugLayer, const GR_LineStyle& lineStyle, GR_DrawingAccess& access) const;

    int32_t VertexOf(const GR_Point2d& snapped, double width);
    void AssignVertexColors(const ColorLookup& colors);
    void WalkChain(const Edge& start, bool forward, std::deque<int32_t>& path, std::vector<Edge>& walked,
                   bool& closed) const;
    void PropagateColors(const std::deque<int32_t>& path, CM_ColorId_t defaultColor);
    void AddPieces(const std::deque<int32_t>& path, const std::vector<std::pair<int32_t, CM_ColorId_t>>& pieces,
                   std::vector<CenterLinePath>& paths) const;
    double MeasureMeanWidth() const;

    StrokeOrderGraph m_strokeOrderGraph;
    std::vector<GR_Point2d> m_triangulationPoints;
    std::map<GR_Point2d, int32_t, GR_Point2d::PointLessXY> m_vertexIndexMap;
    std::vector<VertexInfo> m_vertices;
    std::set<Edge> m_edges;
    std::vector<int32_t> m_tips;
    std::set<int32_t> m_junctions;
    int32_t m_measuredThickness = 1;
    double m_meanWidth = 5.0;
    double m_tolerance = 10.0;
    int32_t m_smoothing = 3;
    OutlineMap m_junctionOutlines;
    OutlineMap m_keptJunctionOutlines;
    int32_t m_diagnostics = 0;
    int32_t m_singleColor = 0;
};
