// Fills with gap closing held against what they gave when every gap stroke was put into a layer node of its own by a
// bracket and taken out by another: the strokes of every layer afterwards (the fill cuts the strokes it copies at the
// gap strokes' crossings, sources included), the fill layer's topology, and the picture of the drawing with the
// filled region coloured, for rooms with gaps, nested rooms, a hall of rooms and a drawing with crossings. The
// figures were taken from fills made that way. Listeners hear of the fill's own layer only.
#include "../support/Checksum.h"
#include "../support/DrawingInvariants.h"
#include "../support/DrawingTestSupport.h"
#include "../support/RegionMeasures.h"
#include "../support/SoftwarePicture.h"
#include "../vector/PaletteTestSupport.h"

#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_GeometricHashTable.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_Listener.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/fill/GR_Paint.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

using namespace DrawingTestSupport;

namespace {

constexpr int kRecordedPictureSize = 256;
constexpr long long kRecordedFillColor = 7;

int64_t FilledColorIdOf(const UT_SharedPtr<GR_Color>& color)
{
    return color ? color->GetColorID().Value() : INT64_MIN;
}

// Every stroke of every layer, bottom to top and in list order: its points, boundary marks, end flags, line type and
// side colours.
uint64_t ChecksumOfAllStrokes(const GR_VectorDrawingObj& drawing)
{
    Checksum sum;
    for (const GR_Layer* layer : LayersOf(drawing)) {
        sum.AddValue(static_cast<int32_t>(layer->GetLayerType()));
        sum.AddValue(layer->GetStrokeCount());
        for (const GR_VectorStroke* stroke : layer->GetStrokes()) {
            AddPathPoints(sum, stroke->GetPath());
            sum.AddValue(stroke->GetEndFlag(GR_StrokeAccess::FirstEnd));
            sum.AddValue(stroke->GetEndFlag(GR_StrokeAccess::LastEnd));
            sum.AddValue(static_cast<int32_t>(stroke->GetLineStyle().GetLineType()));
            sum.AddValue(FilledColorIdOf(stroke->GetColor(GR_VectorStroke::Side0)));
            sum.AddValue(FilledColorIdOf(stroke->GetColor(GR_VectorStroke::Side1)));
        }
    }
    return sum.Value();
}

// The fill layer's contours and components, and for each contour its stroke ends (stroke index in the list and
// extremity) in walk order with its inside colour.
uint64_t ChecksumOfTopology(const GR_Layer& layer)
{
    std::vector<const GR_VectorStroke*> strokes = StrokesOf(layer);
    const auto indexOf = [&strokes](const GR_VectorStroke* stroke) {
        for (std::size_t i = 0; i < strokes.size(); ++i) {
            if (strokes[i] == stroke)
                return static_cast<int64_t>(i);
        }
        return int64_t(-1);
    };
    Checksum sum;
    sum.AddValue(layer.GetContours().size());
    sum.AddValue(layer.GetComponents().size());
    sum.AddValue(layer.GetTopLevelComponents().size());
    for (const GR_Contour* contour : layer.GetContours()) {
        sum.AddValue(contour->GetChildren().size());
        sum.AddValue(FilledColorIdOf(contour->GetInsideColor()));
        contour->ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
            sum.AddValue(indexOf(end.GetStroke()));
            sum.AddValue(static_cast<int32_t>(end.GetExtremity()));
        });
    }
    return sum.Value();
}

// Pixels drawn in exactly the fill colour.
int CountPixelsOfFill(const QImage& picture)
{
    const QRgb fill = qRgb(0, 160, 0);
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if ((picture.pixel(x, y) & 0xffffffu) == (fill & 0xffffffu))
                ++count;
        }
    }
    return count;
}

// One room of side `size` at (x0, y0): bottom, right, the top in two halves with a gap of `gap` between them, left.
void AddSquareRoom(std::vector<GR_BezierPath2d>& walls, double x0, double y0, double size, double gap)
{
    const double x1 = x0 + size;
    const double y1 = y0 + size;
    const double middle = (x0 + x1) / 2.0;
    walls.push_back(MakePolylinePath({{x0, y0}, {x1, y0}}));
    walls.push_back(MakePolylinePath({{x1, y0}, {x1, y1}}));
    walls.push_back(MakePolylinePath({{x1, y1}, {middle + gap / 2.0, y1}}));
    walls.push_back(MakePolylinePath({{middle - gap / 2.0, y1}, {x0, y1}}));
    walls.push_back(MakePolylinePath({{x0, y1}, {x0, y0}}));
}

// Counts the node events listeners hear.
class NodeEventCounter : public GR_DrawingAccess::GR_Listener
{
public:
    void Notify(const GR_VectorDrawingObj& /*drawing*/, const UT_Node& /*node*/, const Event& event) override
    {
        ++m_counts[event.m_type];
    }
    int m_counts[4] = {0, 0, 0, 0};
};

// Refuses the first layer made while it listens.
class LayerCreationRefuser : public GR_DrawingAccess::GR_Listener
{
public:
    void Notify(const GR_VectorDrawingObj& /*drawing*/, const UT_Node& /*node*/, const Event& event) override
    {
        if (event.m_type == Event::NodeCreated)
            throw std::runtime_error("no new layer");
    }
};

using LayerPaths = std::vector<std::vector<GR_BezierPath2d>>;

LayerPaths RoomWithGap()
{
    return {{MakeRectangleWithTopGap(20, 20, 220, 220, 3)}};
}

LayerPaths NestedRoomsWithGaps()
{
    return {{MakeRectangleWithTopGap(20, 20, 220, 220, 3), MakeRectangleWithTopGap(80, 80, 160, 160, 3)}};
}

// Nine rooms with gaps in a frame, all of one layer.
LayerPaths HallOfNineRooms()
{
    std::vector<GR_BezierPath2d> walls;
    for (int i = 0; i < 9; ++i)
        AddSquareRoom(walls, 30.0 + (i % 3) * 70.0, 30.0 + (i / 3) * 70.0, 50.0, 3.0);
    walls.push_back(MakeRectanglePath(10, 10, 240, 240));
    return {walls};
}

// Nine rooms with gaps, and above them a layer of a circle around them all and a long diagonal line across them:
// strokes of one or four curves whose boxes reach over most of the drawing.
LayerPaths NineRoomsInACircleCrossedByADiagonal()
{
    std::vector<GR_BezierPath2d> walls;
    for (int i = 0; i < 9; ++i)
        AddSquareRoom(walls, 30.0 + (i % 3) * 70.0, 30.0 + (i / 3) * 70.0, 50.0, 3.0);
    return {walls, {MakeCirclePath({135, 135}, 160), MakePolylinePath({{-20, 240}, {250, 10}})}};
}

// A room with a gap, and above it a layer of two lines crossing the room and each other.
LayerPaths RoomCrossedByLines()
{
    return {{MakeRectangleWithTopGap(20, 20, 220, 220, 3)},
            {MakePolylinePath({{0, 100.5}, {240, 100.5}}), MakePolylinePath({{100.5, 0}, {100.5, 240}})}};
}

struct RecordedFill
{
    const char* name;
    LayerPaths (*drawing)();
    GR_Point2d click;
    // Fill into the layer of this index (bottom first), or into a new bottom layer for -1.
    int paintLayer;
    std::size_t holes;
    uint64_t strokes;
    uint64_t topology;
    int fillPixels;
};

class PaintRecordedFillsTest : public ::testing::Test
{
protected:
    PaintRecordedFillsTest()
    {
        m_access.SetCurrentDrawing(&m_drawing);
        m_palettes.AddSolid(kRecordedFillColor, CM_Rgba(0, 160, 0, 255));
    }

    GR_VectorDrawingObj m_drawing;
    GR_DrawingAccess m_access{nullptr};
    TestPalettes m_palettes;
};

TEST_F(PaintRecordedFillsTest, FillsAcrossGapsAreThoseOfGapLayersInTheTree)
{
    const RecordedFill fills[] = {
        {"inside a room with a gap",
         RoomWithGap,
         {120, 120},
         -1,
         0u,
         14427559474851514335ull,
         1935798761003170800ull,
         39206},
        {"between nested rooms with gaps",
         NestedRoomsWithGaps,
         {50, 120},
         -1,
         1u,
         17371045797946016916ull,
         14058818461336248483ull,
         32484},
        {"inside the inner of nested rooms",
         NestedRoomsWithGaps,
         {120, 120},
         -1,
         0u,
         4196449284774481998ull,
         1935798761003170800ull,
         6086},
        {"the hall around nine rooms",
         HallOfNineRooms,
         {20, 120},
         -1,
         9u,
         2267155085565155703ull,
         9345428285881994658ull,
         27666},
        {"the hall around nine rooms, into their layer",
         HallOfNineRooms,
         {20, 120},
         0,
         9u,
         7620726706972598141ull,
         4194889337576813394ull,
         27666},
        {"the hall of nine rooms in a circle, above a diagonal",
         NineRoomsInACircleCrossedByADiagonal,
         {20, 120},
         -1,
         3u,
         16920377663371914784ull,
         18416241647302210346ull,
         16547},
        {"the hall of nine rooms in a circle, below a diagonal, into the rooms' layer",
         NineRoomsInACircleCrossedByADiagonal,
         {200, 60},
         0,
         0u,
         3592800430884352040ull,
         5757597861800664264ull,
         993},
        {"a room with a gap crossed by lines",
         RoomCrossedByLines,
         {160, 160},
         -1,
         0u,
         15107201011882112423ull,
         10338344289192102049ull,
         13926},
        {"a room with a gap crossed by lines, into the room's layer",
         RoomCrossedByLines,
         {160, 160},
         0,
         0u,
         12267636551726631171ull,
         15437279872008459665ull,
         13926},
    };
    for (const RecordedFill& fill : fills) {
        SCOPED_TRACE(fill.name);
        m_access.Clear();
        std::vector<GR_Layer*> layers;
        for (const std::vector<GR_BezierPath2d>& paths : fill.drawing())
            layers.push_back(AddLayerOfPaths(m_access, paths));
        for (GR_Layer* layer : layers)
            ASSERT_NE(layer, nullptr);
        const int layersBefore = CountLayers(m_drawing);
        GR_Layer* paintLayer = fill.paintLayer < 0 ? nullptr : layers[static_cast<std::size_t>(fill.paintLayer)];

        NodeEventCounter events;
        m_access.AddListener(&events);
        GR_Paint paint(m_access, true, 4.0, 100.0);
        GR_Contour* contour = paint.Paint(fill.click, paintLayer);
        m_access.RemoveListener(&events);
        ASSERT_NE(contour, nullptr);
        EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
        // The fill's own layer is all a listener hears of: made, and taken into the paint layer when there is one.
        EXPECT_EQ(events.m_counts[GR_DrawingAccess::GR_Listener::Event::NodeCreated], 1);
        EXPECT_EQ(events.m_counts[GR_DrawingAccess::GR_Listener::Event::NodeErased], paintLayer ? 1 : 0);
        EXPECT_EQ(CountLayers(m_drawing), layersBefore + (paintLayer ? 0 : 1));
        EXPECT_EQ(contour->GetChildren().size(), fill.holes);

        GR_Layer* filled = contour->GetStartAccess().GetStroke()->GetCurrentLayer();
        GR_DrawingAccess::EditGuard colouring(m_access, GR_DrawingAccess::TopologicalResolution);
        m_access.SetContourAndChildrenColor(contour, MakeColor(kRecordedFillColor));
        colouring.Commit();
        EXPECT_EQ(ChecksumOfAllStrokes(m_drawing), fill.strokes);
        EXPECT_EQ(ChecksumOfTopology(*filled), fill.topology);
        EXPECT_EQ(CountPixelsOfFill(SoftwarePicture(m_drawing, m_palettes, kRecordedPictureSize)), fill.fillPixels);
    }
}

// The walks have bridged every gap by the time the fill makes its own layer; a failure there must take the gap strokes
// away with it, leaving neither a layer nor a stroke in the grid index behind.
TEST_F(PaintRecordedFillsTest, FillEndingByAnExceptionLeavesNoGapStrokeBehind)
{
    for (const std::vector<GR_BezierPath2d>& paths : HallOfNineRooms())
        ASSERT_NE(AddLayerOfPaths(m_access, paths), nullptr);
    const std::vector<const GR_VectorStroke*> wallsBefore = StrokesOf(*LayersOf(m_drawing).front());
    LayerCreationRefuser refuser;
    m_access.AddListener(&refuser);
    {
        GR_Paint paint(m_access, true, 4.0, 100.0);
        EXPECT_THROW(paint.Paint(GR_Point2d(20, 120), nullptr), std::runtime_error);
        // While the fill object lives its gap strokes are still indexed.
    }
    m_access.RemoveListener(&refuser);

    EXPECT_FALSE(m_access.IsBracketOpen());
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
    // The walls are as they were, and no other layer holds a stroke (nor is a gap layer).
    EXPECT_EQ(StrokesOf(*LayersOf(m_drawing).back()), wallsBefore);
    for (const GR_Layer* layer : LayersOf(m_drawing)) {
        EXPECT_NE(layer->GetLayerType(), GR_Layer::GapClosingLayer);
        if (layer != LayersOf(m_drawing).back()) {
            EXPECT_EQ(layer->GetStrokeCount(), 0);
        }
    }
    // Every stroke the grid index names lies in a layer of the drawing.
    std::vector<const GR_VectorStroke*> held;
    for (const GR_Layer* layer : LayersOf(m_drawing)) {
        const std::vector<const GR_VectorStroke*> strokes = StrokesOf(*layer);
        held.insert(held.end(), strokes.begin(), strokes.end());
    }
    const GR_GeometricHashTable* grid = m_access.GetGridIndex();
    ASSERT_NE(grid, nullptr);
    std::vector<GR_VectorStroke*> indexed;
    GR_Box2d drawingArea;
    drawingArea.AddClosed(GR_Point2d(0, 0));
    drawingArea.AddClosed(GR_Point2d(250, 250));
    grid->RangeQuery(drawingArea, indexed);
    EXPECT_FALSE(indexed.empty());
    for (const GR_VectorStroke* stroke : indexed)
        EXPECT_NE(std::find(held.begin(), held.end(), stroke), held.end());

    // And the same fill made afterwards is the one recorded above.
    GR_Paint again(m_access, true, 4.0, 100.0);
    GR_Contour* contour = again.Paint(GR_Point2d(20, 120), nullptr);
    ASSERT_NE(contour, nullptr);
    EXPECT_EQ(contour->GetChildren().size(), 9u);
}

} // namespace
