// What a large layer records must not change when the renderer gets faster: the stroke groups, their order and the
// recorded streams of a 50,000-stroke layer are compared with checksums taken from the renderer as it was before its
// grouping was made linear. A change of any of them changes what the layer looks like, how it is picked or how it is
// recoloured.
#include "graphics/canvas/VS_CanvasObj.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "graphics/renderer/GR_LayerRenderer.h"
#include "graphics/renderer/VS_PickingCanvas.h"

#include "../canvas/LoggingCanvas.h"
#include "../support/Checksum.h"
#include "../support/DrawingTestSupport.h"
#include "../vector/PaletteTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

using namespace DrawingTestSupport;

namespace {

constexpr int kStrokes = 50000;
constexpr int kCanvasSize = 512;
constexpr double kPitch = 10.0;
constexpr double kSide = 6.0;
constexpr int kChains = 20;
constexpr int kChainLength = 100;

constexpr int64_t kHair = 1;
constexpr int64_t kThick = 2;
constexpr int64_t kChainThick = 3;
constexpr int64_t kRing = 4;
constexpr int64_t kChain = 5;
constexpr int64_t kFirstFill = 11;
constexpr int kFills = 3;
constexpr uint64_t kTriangulatedChecksum = 6074951054667694020ull;

uint64_t ChecksumOf(const VS_CanvasObj& object)
{
    Checksum sum;
    sum.AddAll(object.GetCommands());
    for (const VS_RGBA& c : object.GetColors())
        sum.AddValue(uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24);
    for (const VS_Vector& v : object.GetVertices()) {
        sum.AddValue(v.x);
        sum.AddValue(v.y);
        sum.AddValue(v.z);
    }
    sum.AddAll(object.GetIndices());
    return sum.Value();
}

UT_SharedPtr<GR_Color> FillOf(int cell)
{
    return MakeColor(kFirstFill + cell % kFills);
}

// Chains of strokes joined end to end in one style, as long as rows of the drawing, listed interleaved so that each
// chain's strokes are far apart in the list.
void AddChains(GR_Layer& layer, int& count)
{
    for (int k = 0; k < kChainLength; ++k) {
        for (int c = 0; c < kChains; ++c) {
            const double y = -10.0 - 3.0 * c;
            AddStroke(layer, MakeStrokeData(MakePolylinePath({{2.0 * k, y}, {2.0 * (k + 1), y + (k % 2)}}), {}, {},
                                            MakeHairLine(kChain)));
            ++count;
        }
    }
}

// One small figure per cell, of six kinds: a filled square of four strokes of one style; a filled square whose sides
// alternate two styles; an open chain of three thick strokes whose first-made stroke is listed last; a filled
// rectangle of an unseen boundary line crossed by a kept line and a hair line; a star of three hair lines and a thick
// one around one joint, one of them not reaching on at the joint; a filled thick ring of one stroke.
void AddCell(GR_Layer& layer, int cell, int columns, int& count, std::vector<GR_VectorStroke*>& listedLast)
{
    const double x0 = (cell % columns) * kPitch;
    const double y0 = (cell / columns) * kPitch;
    const double x1 = x0 + kSide;
    const double y1 = y0 + kSide;
    auto add = [&](const GR_BezierPath2d& path, UT_SharedPtr<GR_Color> inside, const GR_LineStyle& style) {
        GR_VectorStroke* stroke =
            count < kStrokes ? AddStroke(layer, MakeStrokeData(path, inside, {}, style)) : nullptr;
        if (stroke)
            ++count;
        return stroke;
    };
    const GR_Point2d corners[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    switch (cell % 6) {
    case 0:
        for (int side = 0; side < 4; ++side)
            add(MakePolylinePath({corners[side], corners[(side + 1) % 4]}), FillOf(cell), MakeHairLine(kHair));
        break;
    case 1:
        for (int side = 0; side < 4; ++side)
            add(MakePolylinePath({corners[side], corners[(side + 1) % 4]}), FillOf(cell),
                side % 2 == 0 ? MakeHairLine(kHair) : MakeThickLine(kThick, 0.5f));
        break;
    case 2: {
        GR_VectorStroke* first =
            add(MakePolylinePath({{x0, y0}, {x0 + 2.0, y1}}), {}, MakeThickLine(kChainThick, 0.75f));
        add(MakePolylinePath({{x0 + 2.0, y1}, {x0 + 4.0, y0}}), {}, MakeThickLine(kChainThick, 0.75f));
        add(MakePolylinePath({{x0 + 4.0, y0}, {x1, y1}}), {}, MakeThickLine(kChainThick, 0.75f));
        if (first)
            listedLast.push_back(first);
        break;
    }
    case 3:
        add(MakeRectanglePath(x0, y0, x1, y1), FillOf(cell),
            GR_LineStyle(GR_LineStyle::BoundaryLine, CM_ColorId_t(0), 1.0f));
        add(MakePolylinePath({{x0 - 1.0, y0 - 1.0}, {x1 + 1.0, y1 + 1.0}}), {},
            GR_LineStyle(GR_LineStyle::KeptLine, CM_ColorId_t::FromValue(kHair), 1.0f));
        add(MakePolylinePath({{x0 - 1.0, y1 + 1.0}, {x1 + 1.0, y0 - 1.0}}), {}, MakeHairLine(kHair));
        break;
    case 4: {
        const GR_Point2d centre((x0 + x1) / 2.0, (y0 + y1) / 2.0);
        GR_VectorStroke* flagged = add(MakePolylinePath({centre, corners[0]}), {}, MakeHairLine(kHair));
        add(MakePolylinePath({centre, corners[1]}), {}, MakeHairLine(kHair));
        add(MakePolylinePath({centre, corners[2]}), {}, MakeThickLine(kThick, 0.5f));
        add(MakePolylinePath({centre, corners[3]}), {}, MakeHairLine(kHair));
        // On every other star the stroke listed first stops at the joint; the others still reach it from there.
        if (flagged && (cell / 6) % 2 == 0)
            flagged->SetEndFlag(GR_StrokeAccess::FirstEnd, true);
        break;
    }
    default:
        add(MakeCirclePath({(x0 + x1) / 2.0, (y0 + y1) / 2.0}, kSide / 2.0, 0.3 * (cell % 7)), FillOf(cell),
            MakeThickLine(kRing, 0.4f));
        break;
    }
}

class LargeLayerRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_palettes.AddSolid(kHair, CM_Rgba(10, 10, 10, 255));
        m_palettes.AddSolid(kThick, CM_Rgba(200, 20, 20, 255));
        m_palettes.AddSolid(kChainThick, CM_Rgba(20, 200, 20, 255));
        m_palettes.AddSolid(kRing, CM_Rgba(20, 20, 200, 128));
        m_palettes.AddSolid(kChain, CM_Rgba(90, 90, 90, 255));
        for (int i = 0; i < kFills; ++i)
            m_palettes.AddSolid(kFirstFill + i, CM_Rgba(uint8_t(60 * i), 180, uint8_t(250 - 60 * i), 255));
        m_ops.AttachPalettes(&m_palettes);
        m_ops.SetRenderMode(true);
        m_ops.SetWindowCoord(UT_Rect(0, 0, kCanvasSize, kCanvasSize));

        m_layer = AddLayerOnTop(m_drawing);
        int count = 0;
        AddChains(*m_layer, count);
        std::vector<GR_VectorStroke*> listedLast;
        const int columns = static_cast<int>(std::ceil(std::sqrt(kStrokes / 3.0)));
        for (int cell = 0; count < kStrokes; ++cell)
            AddCell(*m_layer, cell, columns, count, listedLast);
        for (GR_VectorStroke* stroke : listedLast) {
            ASSERT_TRUE(m_layer->Erase(stroke));
            ASSERT_TRUE(m_layer->Insert(stroke));
        }
        ASSERT_EQ(m_layer->GetStrokeCount(), kStrokes);
        m_layer->UpdateTopology();

        const float scale = static_cast<float>(2.0 / (columns * kPitch));
        m_ops.SetProjectionMatrix(VS_Matrix::CreateScale(VS_Vector(scale, scale, 1.0f)) *
                                  VS_Matrix::CreateTranslate(VS_Vector(-1.0f, -1.0f, 0.0f)));
    }

    uint64_t RecordingChecksum(VS_Canvas& builder)
    {
        m_ops.SetVisualCanvas(&builder);
        GR_LayerRenderer renderer;
        const std::unique_ptr<VS_CanvasObj> object(renderer.BuildCanvasObj(m_ops, m_layer, true, true, 2.0));
        m_ops.SetVisualCanvas(nullptr);
        return object ? ChecksumOf(*object) : 0;
    }

    TestPalettes m_palettes;
    GR_CanvasRendererAdaptor m_adaptor;
    CGraphicOps m_ops{&m_adaptor};
    GR_VectorDrawingObj m_drawing;
    GR_Layer* m_layer = nullptr;
};

// A back end that fills and strokes paths itself.
class RecordPathCanvas : public LoggingCanvas
{
public:
    bool SupportHighLevelContour() const override { return true; }
};

TEST_F(LargeLayerRecordTest, StrokeGroupsKeepTheirMembersAndOrder)
{
    std::unordered_map<const GR_VectorStroke*, uint32_t> listIndex;
    for (const GR_VectorStroke* stroke : m_layer->GetStrokes())
        listIndex.emplace(stroke, static_cast<uint32_t>(listIndex.size()));
    GR_LayerRenderer::StrokeGroups groups;
    GR_LayerRenderer::FillAndSortStrokeCol(groups, m_layer);
    Checksum sum;
    std::size_t members = 0;
    for (const std::vector<GR_VectorStroke*>& group : groups) {
        sum.AddValue(static_cast<uint32_t>(group.size()));
        for (const GR_VectorStroke* stroke : group)
            sum.AddValue(listIndex.at(stroke));
        members += group.size();
    }
    EXPECT_EQ(groups.size(), 30052u);
    EXPECT_EQ(members, 47474u);
    EXPECT_EQ(sum.Value(), 16733416596024815459ull);
}

TEST_F(LargeLayerRecordTest, TriangulatedRecordingIsUnchanged)
{
    VS_PickingCanvas canvas(kCanvasSize, kCanvasSize, false);
    EXPECT_EQ(RecordingChecksum(canvas), kTriangulatedChecksum);
}

// After an edit the layer is recorded again by the same renderer and canvas, whose pools were given to the last
// recording and are made again at its size: the same bytes, and the earlier recording left as it was.
TEST_F(LargeLayerRecordTest, RecordingAgainIsUnchangedAndLeavesTheLastRecordingAlone)
{
    VS_PickingCanvas canvas(kCanvasSize, kCanvasSize, false);
    m_ops.SetVisualCanvas(&canvas);
    GR_LayerRenderer renderer;
    const std::unique_ptr<VS_CanvasObj> first(renderer.BuildCanvasObj(m_ops, m_layer, true, true, 2.0));
    const std::unique_ptr<VS_CanvasObj> second(renderer.BuildCanvasObj(m_ops, m_layer, true, true, 2.0));
    const std::unique_ptr<VS_CanvasObj> third(renderer.BuildCanvasObj(m_ops, m_layer, true, true, 2.0));
    m_ops.SetVisualCanvas(nullptr);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(ChecksumOf(*first), kTriangulatedChecksum);
    EXPECT_EQ(ChecksumOf(*second), kTriangulatedChecksum);
    EXPECT_EQ(ChecksumOf(*third), kTriangulatedChecksum);
}

TEST_F(LargeLayerRecordTest, PathRecordingIsUnchanged)
{
    RecordPathCanvas canvas;
    EXPECT_EQ(RecordingChecksum(canvas), 2284241416642549306ull);
}

// A renderer keeps its last recording of a large layer and takes up what an edit left as it was; recorded again
// unedited, the whole recording comes from that copy: the same bytes.
TEST_F(LargeLayerRecordTest, PathRecordingTakenUpFromTheKeptOneIsUnchanged)
{
    RecordPathCanvas canvas;
    m_ops.SetVisualCanvas(&canvas);
    GR_LayerRenderer renderer;
    const std::unique_ptr<VS_CanvasObj> first(renderer.BuildCanvasObj(m_ops, m_layer, true, true, 2.0));
    const std::unique_ptr<VS_CanvasObj> second(renderer.BuildCanvasObj(m_ops, m_layer, true, true, 2.0));
    m_ops.SetVisualCanvas(nullptr);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(ChecksumOf(*first), 2284241416642549306ull);
    EXPECT_EQ(ChecksumOf(*second), 2284241416642549306ull);
}

} // namespace
