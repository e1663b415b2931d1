#include "graphics/bitmap/BM_PixelBgra32.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/canvas/VS_CanvasObj.h"
#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_GraphicOpsColorTransform.h"
#include "graphics/context/GR_PickingCanvas.h"
#include "graphics/context/GR_SolidContourData.h"
#include "graphics/context/GR_StyledStrokeData.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/fill/GR_Bitmap2Vector.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "graphics/renderer/VS_PickingCanvas.h"
#include "graphics/renderer/VS_VectorizationCanvas.h"

#include "../canvas/LoggingCanvas.h"
#include "../support/DrawingTestSupport.h"
#include "../support/PixelProjection.h"
#include "../vector/PaletteTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

using namespace DrawingTestSupport;

namespace {

constexpr int kSize = 100;
constexpr int64_t kLayerRendererRed = 11;
constexpr int64_t kLayerRendererGreen = 12;
constexpr int64_t kLayerRendererBlue = 13;

// Two filled squares, red on the left and green on the right, and a blue hair line across the top.
void LayerRendererBuildScene(GR_Layer& layer)
{
    AddStroke(layer, MakeStrokeData(MakeRectanglePath(10, 10, 40, 40), MakeColor(kLayerRendererRed), {},
                                    MakeHairLine(kLayerRendererBlue)));
    AddStroke(layer, MakeStrokeData(MakeRectanglePath(60, 10, 90, 40), MakeColor(kLayerRendererGreen), {},
                                    MakeHairLine(kLayerRendererBlue)));
    AddStroke(layer, MakeStrokeData(MakePolylinePath({{10, 70}, {90, 70}}), {}, {}, MakeHairLine(kLayerRendererBlue)));
}

class LayerRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_palettes.AddSolid(kLayerRendererRed, CM_Rgba(200, 0, 0, 255));
        m_palettes.AddSolid(kLayerRendererGreen, CM_Rgba(0, 200, 0, 255));
        m_palettes.AddSolid(kLayerRendererBlue, CM_Rgba(0, 0, 200, 255));
        m_ops.AttachPalettes(&m_palettes);
        m_ops.SetRenderMode(true);
        m_ops.SetWindowCoord(UT_Rect(0, 0, kSize, kSize));
        m_ops.SetProjectionMatrix(ModelToNormalisedDevice(kSize));
        m_ops.SetVisualCanvas(&m_canvas);
        m_layer = AddLayerOnTop(m_drawing);
        LayerRendererBuildScene(*m_layer);
    }
    void TearDown() override { m_ops.SetVisualCanvas(nullptr); }

    VS_RGBA At(int x, int y) { return m_canvas.GetPixel(static_cast<unsigned>(x), static_cast<unsigned>(kSize - y)); }
    void DrawNormally()
    {
        m_canvas.BeginDraw(true, true);
        m_layer->Draw(m_ops);
        m_canvas.EndDraw(true);
    }
    SmPtr<VS_Shader> Cached()
    {
        return VS_CanvasObjManager::Instance()->GetCanvasObj(
            m_layer->GetCanvasObjId(), m_adaptor.GetLayerRenderer().GetDiscretizationScale(m_ops), 1.0f);
    }

    TestPalettes m_palettes;
    GR_CanvasRendererAdaptor m_adaptor;
    UT_Hook<GR_RendererAdaptor*>::ScopedOverride m_installed{CGraphicOps::DefaultRendererHook(), &m_adaptor};
    CGraphicOps m_ops{&m_adaptor};
    VS_PickingCanvas m_canvas{kSize, kSize, false};
    GR_VectorDrawingObj m_drawing;
    GR_Layer* m_layer = nullptr;
};

TEST_F(LayerRendererTest, LayerReplaysIntoThePickingCanvasInPaletteColours)
{
    DrawNormally();
    EXPECT_EQ(At(25, 25), VS_RGBA(200, 0, 0, 255));
    EXPECT_EQ(At(75, 25), VS_RGBA(0, 200, 0, 255));
    EXPECT_EQ(At(50, 70), VS_RGBA(0, 0, 200, 255));
    EXPECT_EQ(At(50, 55), VS_RGBA(0, 0, 0, 0));
}

TEST_F(LayerRendererTest, DrawingPickNamesTheContourOrStrokeUnderThePixel)
{
    GR_PickingCanvas picker;
    ASSERT_TRUE(picker.BeginDrawForPicking(&m_canvas, m_ops));
    m_ops.SetPickingMode(CGraphicOps::DrawingPicking);
    m_layer->Draw(m_ops);
    m_ops.SetPickingMode(CGraphicOps::NoPicking);
    picker.EndDraw();

    const auto* red = dynamic_cast<GR_SolidContourData*>(picker.PickAt(25, kSize - 25, 0));
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->GetContour(), m_layer->FindContainingContour({25, 25}));
    const auto* green = dynamic_cast<GR_SolidContourData*>(picker.PickAt(75, kSize - 25, 0));
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->GetContour(), m_layer->FindContainingContour({75, 25}));
    const auto* line = dynamic_cast<GR_StyledStrokeData*>(picker.PickAt(50, kSize - 70, 1));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetStroke()->GetPath().GetBoundaryPoint(0), GR_Point2d(10, 70));
    EXPECT_EQ(picker.PickAt(50, kSize - 55, 0), nullptr);
    picker.EndPicking();

    // The pass left pick colours in the recording; the next normal draw puts the palette back.
    DrawNormally();
    EXPECT_EQ(At(25, 25), VS_RGBA(200, 0, 0, 255));
}

TEST_F(LayerRendererTest, PaletteChangeRecoloursTheCachedObjectWithoutRebuilding)
{
    DrawNormally();
    const SmPtr<VS_Shader> before = Cached();
    ASSERT_TRUE(before.IsValid());
    m_palettes.AddSolid(kLayerRendererRed, CM_Rgba(10, 20, 30, 255));
    before->SetColorDirty(true);
    DrawNormally();
    EXPECT_EQ(Cached().Get(), before.Get());
    EXPECT_FALSE(before->IsColorDirty());
    EXPECT_EQ(At(25, 25), VS_RGBA(10, 20, 30, 255));
    EXPECT_EQ(At(75, 25), VS_RGBA(0, 200, 0, 255));
}

TEST_F(LayerRendererTest, DirtyObjectIsRebuilt)
{
    DrawNormally();
    const SmPtr<VS_Shader> before = Cached();
    ASSERT_TRUE(before.IsValid());
    before->SetDirty(true);
    DrawNormally();
    EXPECT_NE(Cached().Get(), before.Get());
    EXPECT_EQ(At(25, 25), VS_RGBA(200, 0, 0, 255));
}

// Stroke groups used to follow stroke addresses and contours an unstable sort: two builds of one drawing could
// record different streams. Two separately allocated copies of one drawing must record the same one.
TEST_F(LayerRendererTest, TwoBuildsOfOneDrawingRecordTheSameStream)
{
    GR_VectorDrawingObj copy;
    GR_Layer* other = AddLayerOnTop(copy);
    // Same colour for several contours, so their relative order is up to the sort.
    AddStroke(*m_layer, MakeStrokeData(MakeRectanglePath(10, 50, 20, 60), MakeColor(kLayerRendererRed), {},
                                       MakeHairLine(kLayerRendererBlue)));
    AddStroke(*m_layer, MakeStrokeData(MakeRectanglePath(30, 50, 40, 60), MakeColor(kLayerRendererRed), {},
                                       MakeHairLine(kLayerRendererRed)));
    LayerRendererBuildScene(*other);
    AddStroke(*other, MakeStrokeData(MakeRectanglePath(10, 50, 20, 60), MakeColor(kLayerRendererRed), {},
                                     MakeHairLine(kLayerRendererBlue)));
    AddStroke(*other, MakeStrokeData(MakeRectanglePath(30, 50, 40, 60), MakeColor(kLayerRendererRed), {},
                                     MakeHairLine(kLayerRendererRed)));

    GR_LayerRenderer renderer;
    const std::unique_ptr<VS_CanvasObj> first(renderer.BuildCanvasObj(m_ops, m_layer, true, true, 2.0));
    const std::unique_ptr<VS_CanvasObj> second(renderer.BuildCanvasObj(m_ops, other, true, true, 2.0));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetCommands(), second->GetCommands());
    EXPECT_EQ(first->GetColors(), second->GetColors());
    EXPECT_EQ(first->GetVertices().size(), second->GetVertices().size());
}

// Without a colour on any side no contour fills, so recording a line layer does not build its topology; the strokes
// keep the numbers they have when the topology is there.
TEST_F(LayerRendererTest, ALayerWithoutSideColoursIsRecordedWithoutItsTopology)
{
    GR_Layer* lines = AddLayerOnTop(m_drawing);
    AddStroke(*lines, MakeStrokeData(MakeRectanglePath(10, 10, 40, 40), {}, {}, MakeHairLine(kLayerRendererBlue)));
    AddStroke(*lines, MakeStrokeData(MakePolylinePath({{10, 70}, {90, 70}}), {}, {}, MakeHairLine(kLayerRendererRed)));
    GR_LayerRenderer renderer;
    const std::unique_ptr<VS_CanvasObj> unbuilt(renderer.BuildCanvasObj(m_ops, lines, true, true, 2.0));
    EXPECT_FALSE(lines->IsTopologyBuilt());
    lines->UpdateTopology();
    ASSERT_FALSE(lines->GetContours().empty());
    const std::unique_ptr<VS_CanvasObj> built(renderer.BuildCanvasObj(m_ops, lines, true, true, 2.0));
    ASSERT_TRUE(unbuilt && built);
    EXPECT_EQ(unbuilt->GetCommands(), built->GetCommands());
    EXPECT_EQ(unbuilt->GetColors(), built->GetColors());
    GR_LayerRendererColorRefData data;
    renderer.InitColorRefDataForLayer(m_ops, data, lines);
    EXPECT_EQ(data.m_numbers, (std::vector<uint32_t>{1, 2}));
}

TEST_F(LayerRendererTest, ContoursOfOneColourKeepTheirNumbersAndLayerOrder)
{
    AddStroke(*m_layer, MakeStrokeData(MakeRectanglePath(10, 50, 20, 60), MakeColor(kLayerRendererRed)));
    GR_LayerRenderer renderer;
    GR_LayerRenderer::ContourCol contours;
    uint32_t counter = 0;
    renderer.GetSortedDrawableContours(m_layer, contours, counter);
    ASSERT_EQ(contours.size(), 3u);
    EXPECT_EQ(counter, 3u);
    // Numbers follow the layer's contour list; the sort puts red (11) before green (12) and keeps the two red ones
    // in that list's order.
    std::vector<const GR_Contour*> listed;
    for (const GR_Contour* contour : m_layer->GetContours()) {
        if (!contour->IsOutlineContour() && contour->GetInsideColor())
            listed.push_back(contour);
    }
    ASSERT_EQ(listed.size(), 3u);
    const GR_Contour* green = m_layer->FindContainingContour({75, 25});
    std::vector<const GR_Contour*> expected;
    for (const GR_Contour* contour : listed) {
        if (contour != green)
            expected.push_back(contour);
    }
    expected.push_back(green);
    for (size_t i = 0; i < contours.size(); ++i) {
        EXPECT_EQ(contours[i].m_contour, expected[i]) << i;
        const auto position = std::find(listed.begin(), listed.end(), contours[i].m_contour) - listed.begin();
        EXPECT_EQ(contours[i].m_number, static_cast<uint32_t>(position + 1)) << i;
    }
}

// A transform that needs to know the palette colour of what it transforms, recording the ids it is given.
class IdRecordingTransform : public GR_GraphicOpsColorTransform
{
public:
    bool NeedColorId() const override { return true; }
    bool IsNormalColorTransform() const override { return false; }
    VS_RGBA ApplyColorTransform(const CM_ColorId_t& id, VS_RGBA color) const override
    {
        m_seen.insert(id.Value());
        return color;
    }
    mutable std::set<int64_t> m_seen;
};

TEST_F(LayerRendererTest, ColourIdTransformSeesThePaletteColourOfEveryFlatObject)
{
    IdRecordingTransform transform;
    m_ops.SetColorTransform(&transform);
    DrawNormally();
    m_ops.SetColorTransform(nullptr);
    EXPECT_TRUE(transform.m_seen.count(kLayerRendererRed));
    EXPECT_TRUE(transform.m_seen.count(kLayerRendererGreen));
    EXPECT_TRUE(transform.m_seen.count(kLayerRendererBlue));
    EXPECT_EQ(At(25, 25), VS_RGBA(200, 0, 0, 255));
}

TEST_F(LayerRendererTest, LayerWithNothingDrawsNothing)
{
    GR_VectorDrawingObj empty;
    GR_Layer* layer = AddLayerOnTop(empty);
    GR_LayerRenderer renderer;
    const std::unique_ptr<VS_CanvasObj> object(renderer.BuildCanvasObj(m_ops, layer, true, true, 2.0));
    ASSERT_NE(object, nullptr);
    m_canvas.BeginDraw(true, true);
    layer->Draw(m_ops);
    for (int y = 1; y <= kSize; y += 5)
        for (int x = 0; x < kSize; x += 5)
            ASSERT_EQ(At(x, y), VS_RGBA(0, 0, 0, 0));
}

TEST_F(LayerRendererTest, VectorisationCanvasGivesTheOneBitPictureOfAThickStroke)
{
    VS_VectorizationCanvas bits(64, 64);
    CGraphicOps ops(&m_adaptor);
    ops.SetWindowCoord(UT_Rect(0, 0, 64, 64));
    ops.SetRenderMode(true);
    ops.SetVisualCanvas(&bits);
    ASSERT_TRUE(bits.BeginDraw(false, true));
    GR_LayerRenderer renderer;
    renderer.DrawBezierPath(ops, MakePolylinePath({{10, 32}, {50, 32}}), VS_RGBA(0, 0, 0, 0), false, 4.0f, 1.0f);
    bits.EndDraw(false);
    ops.SetVisualCanvas(nullptr);
    EXPECT_EQ(bits.GetPixel(30, 32).r, 1);
    EXPECT_EQ(bits.GetPixel(30, 29).r, 1);
    EXPECT_EQ(bits.GetPixel(8, 32).r, 1); // the round cap
    EXPECT_EQ(bits.GetPixel(30, 40).r, 0);
    EXPECT_EQ(bits.GetPixel(60, 32).r, 0);
    // The tracer turns the picture into one closed boundary: the outline of the stroke.
    std::vector<GR_TracedEdge> edges;
    GR_Bitmap2Vector<BM_Pixel1> tracer(*bits.GetBitmap());
    EXPECT_GE(tracer.Vectorize(edges), 1);
}

// The device width decides between a polyline (up to 1.2) and round-capped triangle fans whose polygon gains a
// corner every 4 device units up to 27: a two-point stroke is one capsule of the polygon's corners and four more.
TEST_F(LayerRendererTest, DeviceWidthChoosesPolylineOrCapsuleOfGrowingPolygon)
{
    struct Case
    {
        float deviceWidth;
        std::string expected;
    };
    const Case cases[] = {
        {1.2f, "render 32 n2 "},   {1.3f, "render 29 n7 "},    {9.0f, "render 29 n9 "},
        {96.0f, "render 29 n31 "}, {400.0f, "render 29 n31 "},
    };
    for (const Case& c : cases) {
        LoggingCanvas log;
        m_ops.SetVisualCanvas(&log);
        GR_LayerRenderer renderer;
        const float scale = renderer.GetDiscretizationScale(m_ops);
        const float width = c.deviceWidth * 0.5f / scale;
        renderer.DrawBezierPath(m_ops, MakePolylinePath({{10, 50}, {40, 50}}), VS_RGBA(1, 2, 3, 255), false, width,
                                1.0f);
        m_ops.SetVisualCanvas(&m_canvas);
        std::vector<std::string> renders;
        for (const std::string& line : log.m_log) {
            if (line.rfind("render ", 0) == 0)
                renders.push_back(line);
        }
        ASSERT_EQ(renders.size(), 1u) << c.deviceWidth;
        EXPECT_EQ(renders[0].rfind(c.expected, 0), 0u) << c.deviceWidth << ": " << renders[0];
    }
}

// The context's scale is 1.25 device units per model unit at zoom 1; the renderer lowers it (× 0.8 outside the
// drawing view) to a power of two, so that nearby zooms share one recording.
TEST_F(LayerRendererTest, DiscretisationScaleIsLoweredToAPowerOfTwo)
{
    struct Case
    {
        double zoom;
        bool drawingMode;
        float expected;
    };
    const Case cases[] = {
        {3.7 / 1.25, true, 2.0f}, {3.0 / 1.25, false, 2.0f}, {0.3 / 1.25, true, 0.25f},
        {1.0, true, 1.0f},        {1.0, false, 1.0f},        {0.7 / 1.25, false, 0.5f},
    };
    GR_LayerRenderer renderer;
    for (const Case& c : cases) {
        const float zoom = static_cast<float>(c.zoom);
        m_ops.SetProjectionMatrix(VS_Matrix::CreateScale(VS_Vector(zoom, zoom, 1.0f)) * ModelToNormalisedDevice(kSize));
        m_ops.SetRenderMode(c.drawingMode);
        EXPECT_EQ(renderer.GetDiscretizationScale(m_ops), c.expected) << c.zoom << " " << c.drawingMode;
    }
}

// A back end that fills and strokes paths itself.
class PathCanvas : public LoggingCanvas
{
public:
    bool SupportHighLevelContour() const override { return true; }
    void StrokePathImpl() override { Log("stroke path"); }
};

TEST_F(LayerRendererTest, PathBackEndsGetOnePathPerContourAndPerStrokeGroup)
{
    PathCanvas paths;
    m_ops.SetVisualCanvas(&paths);
    GR_LayerRenderer renderer;
    const std::unique_ptr<VS_CanvasObj> object(renderer.BuildCanvasObj(m_ops, m_layer, true, true, 2.0));
    ASSERT_NE(object, nullptr);
    object->Draw(&paths, nullptr, false, VS_Vector(), VS_Vector(), GR_LayerRenderer::s_drawMask);
    m_ops.SetVisualCanvas(&m_canvas);
    const auto count = [&paths](const char* text) { return std::count(paths.m_log.begin(), paths.m_log.end(), text); };
    EXPECT_EQ(count("fill path"), 2);
    // The two squares' outlines and the line share one hair-line style but are not connected: three groups.
    EXPECT_EQ(count("stroke path"), 3);
}

// A layer of lines large enough for the renderer to keep its recording: separate strokes, chains of three joined
// strokes and kept lines. After each edit, the renderer that recorded the layer before records exactly what a new
// renderer records of the edited layer, whether it could keep the groups before the edit or had to start over.
struct LineLayerEdit
{
    const char* name;
    void (*edit)(GR_Layer& layer);
};

constexpr int kLineLayerStrokes = 1200;

GR_StrokeData LineLayerStroke(int i, const GR_LineStyle& style)
{
    const double x = 2.0 + (i % 40) * 2.3;
    const double y = 2.0 + (i / 40) * 2.9;
    return MakeStrokeData(MakePolylinePath({{x, y}, {x + 1.1, y + 0.7}, {x + 2.0, y + 0.2}}), {}, {}, style);
}

void LineLayerBuild(GR_Layer& layer)
{
    for (int i = 0; i < kLineLayerStrokes; ++i) {
        const GR_LineStyle style =
            i % 7 == 3   ? GR_LineStyle(GR_LineStyle::KeptLine, CM_ColorId_t::FromValue(kLayerRendererRed), 1.0f)
            : i % 5 == 0 ? MakeThickLine(kLayerRendererGreen, 0.4f)
                         : MakeHairLine(kLayerRendererBlue);
        AddStroke(layer, LineLayerStroke(i, style));
        if (i % 50 == 10) {
            // Two more strokes of the same style joined end to end to the one just added.
            const double x = 2.0 + (i % 40) * 2.3 + 2.0;
            const double y = 2.0 + (i / 40) * 2.9 + 0.2;
            AddStroke(layer, MakeStrokeData(MakePolylinePath({{x, y}, {x + 0.1, y + 1.0}}), {}, {}, style));
            AddStroke(layer, MakeStrokeData(MakePolylinePath({{x + 0.1, y + 1.0}, {x - 0.5, y + 1.5}}), {}, {}, style));
        }
    }
}

GR_VectorStroke* LineLayerStrokeAt(GR_Layer& layer, int index)
{
    return layer.GetStrokeSnapshot().at(static_cast<std::size_t>(index));
}

void LineLayerErase(GR_Layer& layer, GR_VectorStroke* stroke)
{
    ASSERT_TRUE(layer.Erase(stroke));
    delete stroke;
}

const LineLayerEdit kLineLayerEdits[] = {
    {"Nothing", [](GR_Layer&) {}},
    {"AStrokeDrawnLast",
     [](GR_Layer& layer) {
         AddStroke(layer, LineLayerStroke(kLineLayerStrokes + 3, MakeHairLine(kLayerRendererBlue)));
     }},
    {"TheLastStrokeCutInTwo",
     [](GR_Layer& layer) {
         LineLayerErase(layer, LineLayerStrokeAt(layer, layer.GetStrokeCount() - 1));
         AddStroke(layer, MakeStrokeData(MakePolylinePath({{40, 96}, {45, 97}}), {}, {}, MakeHairLine(13)));
         AddStroke(layer, MakeStrokeData(MakePolylinePath({{45, 97}, {50, 96}}), {}, {}, MakeHairLine(13)));
     }},
    {"TheLastStrokeTakenAway",
     [](GR_Layer& layer) { LineLayerErase(layer, LineLayerStrokeAt(layer, layer.GetStrokeCount() - 1)); }},
    {"AStrokeJoiningAnEarlyChain",
     [](GR_Layer& layer) {
         // The end of the chain of kept lines started at stroke 10, which now takes a kept line from the end of the
         // list.
         const double x = 2.0 + 10 * 2.3 + 2.0;
         const double y = 2.0 + 0.2;
         AddStroke(layer, MakeStrokeData(
                              MakePolylinePath({{x - 0.5, y + 1.5}, {x - 1.0, y + 2.5}}), {}, {},
                              GR_LineStyle(GR_LineStyle::KeptLine, CM_ColorId_t::FromValue(kLayerRendererRed), 1.0f)));
     }},
    {"AStrokeInTheMiddleTakenAway", [](GR_Layer& layer) { LineLayerErase(layer, LineLayerStrokeAt(layer, 600)); }},
    {"AStrokeInTheMiddleRestyled",
     [](GR_Layer& layer) { LineLayerStrokeAt(layer, 601)->SetLineStyle(MakeHairLine(kLayerRendererRed)); }},
    {"AThickStrokeInTheMiddleMadeThicker",
     [](GR_Layer& layer) { LineLayerStrokeAt(layer, 700)->SetLineStyle(MakeThickLine(kLayerRendererGreen, 0.8f)); }},
};

class LineLayerRecordTest : public LayerRendererTest, public ::testing::WithParamInterface<LineLayerEdit>
{
};

TEST_P(LineLayerRecordTest, AnEditedLayerRecordsWhatANewRendererRecords)
{
    PathCanvas paths;
    m_ops.SetVisualCanvas(&paths);
    GR_Layer* lines = AddLayerOnTop(m_drawing);
    LineLayerBuild(*lines);
    ASSERT_FALSE(lines->HasSideColor());
    GR_LayerRenderer kept;
    const std::unique_ptr<VS_CanvasObj> before(kept.BuildCanvasObj(m_ops, lines, true, true, 2.0));
    ASSERT_NE(before, nullptr);

    GetParam().edit(*lines);
    const std::unique_ptr<VS_CanvasObj> again(kept.BuildCanvasObj(m_ops, lines, true, true, 2.0));
    GR_LayerRenderer fresh;
    const std::unique_ptr<VS_CanvasObj> whole(fresh.BuildCanvasObj(m_ops, lines, true, true, 2.0));
    // And once more from the kept recording of the edited layer, as the next paint does.
    const std::unique_ptr<VS_CanvasObj> third(kept.BuildCanvasObj(m_ops, lines, true, true, 2.0));
    m_ops.SetVisualCanvas(&m_canvas);
    ASSERT_TRUE(again && whole && third);
    for (const VS_CanvasObj* object : {again.get(), third.get()}) {
        EXPECT_EQ(object->GetCommands(), whole->GetCommands());
        EXPECT_EQ(object->GetVertices(), whole->GetVertices());
        EXPECT_EQ(object->GetColors(), whole->GetColors());
        EXPECT_EQ(object->GetIndices(), whole->GetIndices());
    }
    if (std::string(GetParam().name) != "Nothing") {
        EXPECT_NE(before->GetCommands(), whole->GetCommands());
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, LineLayerRecordTest, ::testing::ValuesIn(kLineLayerEdits),
                         [](const ::testing::TestParamInfo<LineLayerEdit>& info) { return info.param.name; });

// A large layer of filled cells in three colours, every 97th holding a smaller cell, a large cell holding an
// uncoloured ring, and a long line in the open below them.
constexpr int kCellLayerCells = 1100;

GR_BezierPath2d CellLayerCell(int i, double inset = 0.0)
{
    const double x = 2.0 + (i % 40) * 2.3;
    const double y = 6.0 + (i / 40) * 2.9;
    return MakeRectanglePath(x + inset, y + inset, x + 1.8 - inset, y + 1.8 - inset);
}

void CellLayerBuild(GR_Layer& layer)
{
    const int64_t colors[] = {kLayerRendererRed, kLayerRendererGreen, kLayerRendererBlue};
    for (int i = 0; i < kCellLayerCells; ++i) {
        AddStroke(layer,
                  MakeStrokeData(CellLayerCell(i), MakeColor(colors[i % 3]), {}, MakeHairLine(kLayerRendererBlue)));
        if (i % 97 == 5)
            AddStroke(layer, MakeStrokeData(CellLayerCell(i, 0.5), MakeColor(kLayerRendererRed), {},
                                            MakeHairLine(kLayerRendererGreen)));
    }
    // A large cell beside the others holding an uncoloured ring: a hole in its fill that is no fill of its own.
    AddStroke(layer, MakeStrokeData(MakeRectanglePath(100, 6, 130, 36), MakeColor(kLayerRendererRed), {},
                                    MakeHairLine(kLayerRendererBlue)));
    AddStroke(layer, MakeStrokeData(MakeRectanglePath(105, 10, 115, 20), {}, {}, MakeHairLine(kLayerRendererBlue)));
    AddStroke(layer, MakeStrokeData(MakePolylinePath({{2, 2}, {90, 2}}), {}, {}, MakeHairLine(kLayerRendererBlue)));
}

// The stroke of the layer whose path starts at the point (as the layer's grid keeps it).
GR_VectorStroke* CellLayerStrokeFrom(GR_Layer& layer, const GR_Point2d& start)
{
    for (GR_VectorStroke* stroke : layer.GetStrokeSnapshot()) {
        const GR_Point2d first = stroke->GetPath().GetPoint(0);
        if (std::abs(first.x - start.x) < 0.01 && std::abs(first.y - start.y) < 0.01)
            return stroke;
    }
    return nullptr;
}

GR_VectorStroke* CellLayerCellStroke(GR_Layer& layer, int i, double inset = 0.0)
{
    return CellLayerStrokeFrom(layer, CellLayerCell(i, inset).GetPoint(0));
}

const LineLayerEdit kCellLayerEdits[] = {
    {"Nothing", [](GR_Layer&) {}},
    {"TheLineCutWithASegmentHungFromTheCut",
     [](GR_Layer& layer) {
         LineLayerErase(layer, CellLayerStrokeFrom(layer, {2, 2}));
         AddStroke(layer,
                   MakeStrokeData(MakePolylinePath({{2, 2}, {40, 2}}), {}, {}, MakeHairLine(kLayerRendererBlue)));
         AddStroke(layer,
                   MakeStrokeData(MakePolylinePath({{40, 2}, {90, 2}}), {}, {}, MakeHairLine(kLayerRendererBlue)));
         AddStroke(layer,
                   MakeStrokeData(MakePolylinePath({{40, 2}, {41, 1}}), {}, {}, MakeHairLine(kLayerRendererBlue)));
     }},
    {"ACellDrawnLast",
     [](GR_Layer& layer) {
         AddStroke(layer, MakeStrokeData(MakeRectanglePath(95, 95, 97, 97), MakeColor(kLayerRendererGreen), {},
                                         MakeHairLine(kLayerRendererBlue)));
     }},
    {"ACellInTheMiddleTakenAway", [](GR_Layer& layer) { LineLayerErase(layer, CellLayerCellStroke(layer, 600)); }},
    {"AHeldCellTakenAway", [](GR_Layer& layer) { LineLayerErase(layer, CellLayerCellStroke(layer, 5 + 97 * 6, 0.5)); }},
    {"ACellDrawnInsideACellInTheMiddle",
     [](GR_Layer& layer) {
         AddStroke(layer, MakeStrokeData(CellLayerCell(700, 0.6), MakeColor(kLayerRendererGreen), {},
                                         MakeHairLine(kLayerRendererRed)));
     }},
    {"AnUncolouredRingDrawnInTheLargeCell",
     [](GR_Layer& layer) {
         AddStroke(layer,
                   MakeStrokeData(MakeRectanglePath(118, 24, 126, 32), {}, {}, MakeHairLine(kLayerRendererBlue)));
     }},
    {"TheRingInTheLargeCellTakenAway",
     [](GR_Layer& layer) {
         LineLayerErase(layer, CellLayerStrokeFrom(layer, {105, 10}));
     }},
    {"ACellInTheMiddleRecoloured",
     [](GR_Layer& layer) {
         CellLayerCellStroke(layer, 601)->SetColor(GR_VectorStroke::Side0, MakeColor(kLayerRendererBlue));
     }},
    {"ACellInTheMiddleTakenAwayAndPutBackAsItWas",
     [](GR_Layer& layer) {
         GR_VectorStroke* cell = CellLayerCellStroke(layer, 650);
         GR_VectorStroke* next = CellLayerCellStroke(layer, 651);
         const GR_StrokeData data(*cell);
         const uint64_t serial = cell->GetSerial();
         LineLayerErase(layer, cell);
         ASSERT_TRUE(layer.InsertBefore(new GR_VectorStroke(data, &layer, serial), next));
     }},
};

class CellLayerRecordTest : public LayerRendererTest, public ::testing::WithParamInterface<LineLayerEdit>
{
};

// The edited layer is recorded by the renderer that recorded it before (taking up what it kept) and by a new one,
// from a topology brought up to date, then from one built from scratch: the same bytes every time.
TEST_P(CellLayerRecordTest, AnEditedLayerRecordsWhatANewRendererRecords)
{
    PathCanvas paths;
    m_ops.SetVisualCanvas(&paths);
    GR_Layer* cells = AddLayerOnTop(m_drawing);
    CellLayerBuild(*cells);
    GR_LayerRenderer kept;
    const std::unique_ptr<VS_CanvasObj> before(kept.BuildCanvasObj(m_ops, cells, true, true, 2.0));
    ASSERT_NE(before, nullptr);

    GetParam().edit(*cells);
    const std::unique_ptr<VS_CanvasObj> again(kept.BuildCanvasObj(m_ops, cells, true, true, 2.0));
    GR_LayerRenderer fresh;
    const std::unique_ptr<VS_CanvasObj> whole(fresh.BuildCanvasObj(m_ops, cells, true, true, 2.0));
    cells->ResetTopology();
    const std::unique_ptr<VS_CanvasObj> third(kept.BuildCanvasObj(m_ops, cells, true, true, 2.0));
    GR_LayerRenderer fromScratch;
    const std::unique_ptr<VS_CanvasObj> scratch(fromScratch.BuildCanvasObj(m_ops, cells, true, true, 2.0));
    m_ops.SetVisualCanvas(&m_canvas);
    ASSERT_TRUE(again && whole && third && scratch);
    for (const VS_CanvasObj* object : {again.get(), whole.get(), third.get()}) {
        EXPECT_EQ(object->GetCommands(), scratch->GetCommands());
        EXPECT_EQ(object->GetVertices(), scratch->GetVertices());
        EXPECT_EQ(object->GetColors(), scratch->GetColors());
        EXPECT_EQ(object->GetIndices(), scratch->GetIndices());
    }
    const std::string name = GetParam().name;
    if (name != "Nothing" && !name.ends_with("AsItWas")) {
        EXPECT_NE(before->GetCommands(), scratch->GetCommands());
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, CellLayerRecordTest, ::testing::ValuesIn(kCellLayerEdits),
                         [](const ::testing::TestParamInfo<LineLayerEdit>& info) { return info.param.name; });

// Large layers recorded in turn by one renderer, more of them than it keeps: each is edited and recorded again
// after the others (as a paint fill records its new layer between two recordings of the layer it fills), and each
// recording is the bytes a new renderer records.
TEST_F(LayerRendererTest, LargeLayersRecordedInTurnEachRecordWhatANewRendererRecords)
{
    PathCanvas paths;
    m_ops.SetVisualCanvas(&paths);
    std::vector<GR_Layer*> layers;
    for (int i = 0; i < 6; ++i) {
        layers.push_back(AddLayerOnTop(m_drawing));
        CellLayerBuild(*layers.back());
        // Each layer its own: a cell recoloured, so that a recording taken for another layer would show.
        CellLayerCellStroke(*layers.back(), 3 + 2 * i)->SetColor(GR_VectorStroke::Side0,
                                                                 MakeColor(kLayerRendererBlue));
    }
    GR_LayerRenderer kept;
    for (GR_Layer* layer : layers)
        ASSERT_NE(std::unique_ptr<VS_CanvasObj>(kept.BuildCanvasObj(m_ops, layer, true, true, 2.0)), nullptr);
    // The order of a paint fill and its undo: the filled layer, the new one, the filled one again; then the rest,
    // the oldest kept recordings given up for the newest.
    const int order[] = {1, 0, 1, 2, 3, 4, 5, 0, 1, 5, 4};
    for (std::size_t step = 0; step < std::size(order); ++step) {
        GR_Layer* layer = layers[static_cast<std::size_t>(order[step])];
        LineLayerErase(*layer, CellLayerCellStroke(*layer, 300 + static_cast<int>(step)));
        const std::unique_ptr<VS_CanvasObj> again(kept.BuildCanvasObj(m_ops, layer, true, true, 2.0));
        GR_LayerRenderer fresh;
        const std::unique_ptr<VS_CanvasObj> whole(fresh.BuildCanvasObj(m_ops, layer, true, true, 2.0));
        ASSERT_TRUE(again && whole);
        EXPECT_EQ(again->GetCommands(), whole->GetCommands()) << "step " << step;
        EXPECT_EQ(again->GetVertices(), whole->GetVertices()) << "step " << step;
        EXPECT_EQ(again->GetColors(), whole->GetColors()) << "step " << step;
    }
    m_ops.SetVisualCanvas(&m_canvas);
}

// A recording kept for one layer is never taken for another, nor once the layer has colours to fill.
TEST_F(LayerRendererTest, AKeptLineLayerRecordingServesOnlyItsOwnLayerWithoutFills)
{
    PathCanvas paths;
    m_ops.SetVisualCanvas(&paths);
    GR_Layer* lines = AddLayerOnTop(m_drawing);
    GR_Layer* other = AddLayerOnTop(m_drawing);
    LineLayerBuild(*lines);
    LineLayerBuild(*other);
    AddStroke(*other, LineLayerStroke(kLineLayerStrokes + 3, MakeHairLine(kLayerRendererRed)));
    GR_LayerRenderer kept;
    GR_LayerRenderer fresh;
    const std::unique_ptr<VS_CanvasObj> first(kept.BuildCanvasObj(m_ops, lines, true, true, 2.0));
    const std::unique_ptr<VS_CanvasObj> second(kept.BuildCanvasObj(m_ops, other, true, true, 2.0));
    const std::unique_ptr<VS_CanvasObj> secondWhole(fresh.BuildCanvasObj(m_ops, other, true, true, 2.0));
    AddStroke(*lines, MakeStrokeData(MakeRectanglePath(60, 60, 70, 70), MakeColor(kLayerRendererRed), {},
                                     MakeHairLine(kLayerRendererBlue)));
    const std::unique_ptr<VS_CanvasObj> filled(kept.BuildCanvasObj(m_ops, lines, true, true, 2.0));
    const std::unique_ptr<VS_CanvasObj> filledWhole(fresh.BuildCanvasObj(m_ops, lines, true, true, 2.0));
    m_ops.SetVisualCanvas(&m_canvas);
    ASSERT_TRUE(first && second && secondWhole && filled && filledWhole);
    EXPECT_EQ(second->GetCommands(), secondWhole->GetCommands());
    EXPECT_EQ(second->GetVertices(), secondWhole->GetVertices());
    EXPECT_EQ(filled->GetCommands(), filledWhole->GetCommands());
    EXPECT_EQ(filled->GetVertices(), filledWhole->GetVertices());
    EXPECT_EQ(filled->GetColors(), filledWhole->GetColors());
}

TEST_F(LayerRendererTest, ThickStrokesDrawInsideTheirClippingMaskAndArePickable)
{
    GR_VectorStroke* thick = AddStroke(*m_layer, MakeStrokeData(MakePolylinePath({{10, 85}, {90, 85}}), {}, {},
                                                                MakeThickLine(kLayerRendererGreen, 3.0f)));
    ASSERT_NE(thick, nullptr);
    DrawNormally();
    EXPECT_EQ(At(50, 85), VS_RGBA(0, 200, 0, 255));
    EXPECT_EQ(At(50, 87), VS_RGBA(0, 200, 0, 255));
    EXPECT_EQ(At(50, 92), VS_RGBA(0, 0, 0, 0));
    EXPECT_EQ(At(50, 70), VS_RGBA(0, 0, 200, 255)); // a hair line drawn after the thick one, inside the mask

    GR_PickingCanvas picker;
    ASSERT_TRUE(picker.BeginDrawForPicking(&m_canvas, m_ops));
    m_ops.SetPickingMode(CGraphicOps::DrawingPicking);
    m_layer->Draw(m_ops);
    m_ops.SetPickingMode(CGraphicOps::NoPicking);
    picker.EndDraw();
    const auto* picked = dynamic_cast<GR_StyledStrokeData*>(picker.PickAt(50, kSize - 86, 0));
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->GetStroke(), thick);
    picker.EndPicking();
}

// Regions filled with a gradient or a texture are picked as solid ones are: the dropper and the selection find them.
TEST_F(LayerRendererTest, GradientAndTextureRegionsArePicked)
{
    constexpr int64_t kGradient = 20;
    constexpr int64_t kTexture = 30;
    m_palettes.AddColor(kGradient, CM_Color::kLinearGradient, CM_Rgba(255, 200, 0, 255))
        ->AddColorMarker(CM_GradientData(1.0, CM_Rgba(0, 200, 255, 255)));
    auto* picture = new BM_PixelMap<BM_PixelBgra32>(2, 2);
    std::fill_n(picture->GetPixelBuffer(), 16, static_cast<unsigned char>(255));
    m_palettes.AddTexture(kTexture, std::make_unique<CM_Texture>(UT_String("checks"), picture, false, kTexture));
    GR_Layer* filled = AddLayerOnTop(m_drawing);
    UT_SharedPtr<GR_Color> gradient(new GR_Color(CM_ColorId_t::FromValue(kGradient)));
    UT_SharedPtr<GR_Color> texture(new GR_Color(CM_ColorId_t::FromValue(kTexture)));
    AddStroke(*filled, MakeStrokeData(MakeRectanglePath(10, 50, 40, 90), gradient));
    AddStroke(*filled, MakeStrokeData(MakeRectanglePath(60, 50, 90, 90), texture));
    // Drawn once normally first, as a view shows it before the user picks.
    m_canvas.BeginDraw(true, true);
    filled->Draw(m_ops);
    m_canvas.EndDraw(true);

    GR_PickingCanvas picker;
    ASSERT_TRUE(picker.BeginDrawForPicking(&m_canvas, m_ops));
    m_ops.SetPickingMode(CGraphicOps::DrawingPicking);
    filled->Draw(m_ops);
    m_ops.SetPickingMode(CGraphicOps::NoPicking);
    picker.EndDraw();
    for (auto [x, y] : {std::pair{25, 70}, std::pair{75, 70}}) {
        const auto* zone = dynamic_cast<GR_SolidContourData*>(picker.PickAt(x, kSize - y, 0));
        ASSERT_NE(zone, nullptr) << x << ", " << y;
        EXPECT_EQ(zone->GetContour(), filled->FindContainingContour({double(x), double(y)})) << x << ", " << y;
    }
    picker.EndPicking();
}

} // namespace

// A kept flattening is given back only for a path equal to the one it was kept for, point for point, at the same
// scale: a stored path let go and another made at the same address, or a copy elsewhere, finds nothing.
TEST(GR_FlattenedPaths, AKeptPolylineServesOnlyAnEqualPathAtTheSameScale)
{
    GR_BezierPath2d path = MakePolylinePath({{0, 0}, {10, 5}, {20, 0}});
    const std::vector<GR_Point2d> kept{{0, 0}, {5, 2.5}, {10, 5}, {20, 0}};
    GR_FlattenedPaths flattened;
    flattened.Keep(path, 1.0, kept.data(), kept.size());
    std::vector<GR_Point2d> out{{7, 7}};
    ASSERT_TRUE(flattened.AppendKept(path, 1.0, out));
    ASSERT_EQ(out.size(), 1 + kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(out[1 + i].x, kept[i].x) << i;
        EXPECT_EQ(out[1 + i].y, kept[i].y) << i;
    }
    out.resize(1);
    const GR_BezierPath2d copy = path;
    EXPECT_FALSE(flattened.AppendKept(path, 0.5, out));
    EXPECT_FALSE(flattened.AppendKept(copy, 1.0, out));
    path.SetPoint(1, GR_Point2d(10, 6));
    EXPECT_FALSE(flattened.AppendKept(path, 1.0, out));
    path = MakePolylinePath({{0, 0}, {10, 5}});
    EXPECT_FALSE(flattened.AppendKept(path, 1.0, out));
    EXPECT_EQ(out.size(), 1u);
    path = MakePolylinePath({{0, 0}, {10, 5}, {20, 0}});
    EXPECT_TRUE(flattened.AppendKept(path, 1.0, out));
    flattened.Clear();
    EXPECT_FALSE(flattened.AppendKept(path, 1.0, out));
}
