// Whole frames of the software renderer compared bit for bit with checksums taken before its inner loops were made
// faster: discs filled with linear and radial gradients and solid colours with thick outlines, a ring with a hole,
// thick open curves across them, hair lines and a stencil, drawn plainly, mirrored, without edge antialiasing and with
// exact transparency and translucent strokes. Any change of a pixel shows here.
#include "graphics/renderer/SR_BitMapRenderer.h"

#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/SR_BitMapCanvas.h"

#include "../support/Checksum.h"
#include "../support/DrawingTestSupport.h"
#include "../vector/PaletteTestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

using namespace DrawingTestSupport;

namespace {

constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 200;
constexpr int kSolids = 6;
constexpr int64_t kFirstSolid = 100;
constexpr int64_t kLinear = 200;
constexpr int64_t kRadial = 201;
constexpr int64_t kTranslucent = 202;
constexpr int64_t kMaskFill = 203;

CM_Rgba SolidColour(int i)
{
    return CM_Rgba(uint8_t(40 + 37 * i), uint8_t(200 - 29 * i), uint8_t(90 + 23 * i), 255);
}

uint64_t ChecksumOf(const QImage& image)
{
    Checksum sum;
    for (int y = 0; y < image.height(); ++y)
        sum.Add(image.constScanLine(y), std::size_t(image.width()) * 4);
    return sum.Value();
}

UT_SharedPtr<GR_Color> DiscFill(int kind, int colour, double x, double y, double r)
{
    if (kind == 2)
        return MakeColor(kFirstSolid + colour);
    GR_Matrix2x3 placement;
    if (kind == 0) {
        placement = GR_Matrix2x3::CreateScale(GR_Vector2d(2 * r, 2 * r));
        placement.Translate(GR_Vector2d(x - r, y));
    } else {
        placement = GR_Matrix2x3::CreateScale(GR_Vector2d(r, r));
        placement.Translate(GR_Vector2d(x, y));
    }
    return UT_SharedPtr<GR_Color>(new GR_Color(CM_ColorId_t::FromValue(kind == 0 ? kLinear : kRadial), placement));
}

class SoftwareRendererFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_palettes.AddSolid(-1, CM_Rgba(0, 0, 0, 255));
        for (int i = 0; i < kSolids; ++i)
            m_palettes.AddSolid(kFirstSolid + i, SolidColour(i));
        for (int64_t id : {kLinear, kRadial}) {
            m_palettes
                .AddColor(id, id == kLinear ? CM_Color::kLinearGradient : CM_Color::kRadialGradient,
                          CM_Rgba(250, 220, 40, 255))
                ->AddColorMarker(CM_GradientData(1.0, CM_Rgba(30, 60, 200, 255)));
        }
        m_palettes.AddSolid(kMaskFill, CM_Rgba(10, 10, 10, 255));
        BuildDrawing();
        BuildMask();
    }

    void BuildDrawing()
    {
        GR_Layer* fills = AddLayerOnTop(m_drawing);
        for (int i = 0; i < 40; ++i) {
            const double x = 18.0 + (i % 8) * 39.0 + (i / 8) * 3.3;
            const double y = 20.0 + (i / 8) * 37.0;
            const double r = 9.0 + (i % 5) * 2.3;
            AddStroke(*fills,
                      MakeStrokeData(MakeCirclePath({x, y}, r, 0.1 * i), DiscFill(i % 3, i % kSolids, x, y, r), {},
                                     MakeThickLine(kFirstSolid + (i + 3) % kSolids, 0.75f + 0.25f * (i % 4))));
        }
        // A ring: the outer circle filled, the inner one a hole of the same fill.
        AddStroke(*fills, MakeStrokeData(MakeCirclePath({160, 100}, 45), MakeColor(kFirstSolid + 1), {},
                                         MakeHairLine(kFirstSolid)));
        AddStroke(*fills, MakeStrokeData(MakeCirclePath({160, 100}, 20, 0.0, false), MakeColor(kFirstSolid + 1), {},
                                         MakeHairLine(kFirstSolid)));

        GR_Layer* lines = AddLayerOnTop(m_drawing);
        for (int i = 0; i < 60; ++i) {
            const double y0 = std::fmod(i * 37.0, double(kFrameHeight));
            const double x0 = std::fmod(i * 91.0, double(kFrameWidth - 60)) - 10.0;
            GR_BezierPath2d path;
            for (int k = 0; k < 6; ++k)
                path.Append(GR_Point2d(x0 + k * 13.0, y0 + 9.0 * std::sin(i * 0.7 + k)), true);
            const GR_LineStyle style = i % 4 == 0   ? MakeHairLine(kFirstSolid + i % kSolids)
                                       : i % 4 == 1 ? MakeThickLine(kTranslucent, 2.5f)
                                                    : MakeThickLine(kFirstSolid + i % kSolids, 0.6f + 0.4f * (i % 5));
            AddStroke(*lines, MakeStrokeData(path, {}, {}, style));
        }
        // Curves given as cubics, and a line leaving the picture.
        AddStroke(*lines,
                  MakeStrokeData(MakeArcPath({60, 150}, 40, 0.2, 4.0), {}, {}, MakeThickLine(kFirstSolid, 3.0f)));
        AddStroke(*lines,
                  MakeStrokeData(MakePolylinePath({{-30, 10}, {350, 190}}), {}, {}, MakeThickLine(kRadial, 1.2f)));
    }

    void BuildMask()
    {
        GR_Layer* layer = AddLayerOnTop(m_mask);
        AddStroke(*layer, MakeStrokeData(MakeCirclePath({240, 60}, 50), MakeColor(kMaskFill), {},
                                         MakeThickLine(kFirstSolid, 4.0f)));
        GR_Layer* masked = AddLayerOnTop(m_masked);
        AddStroke(*masked, MakeStrokeData(MakeRectanglePath(180, 0, 320, 120), MakeColor(kFirstSolid + 4)));
        AddStroke(*masked,
                  MakeStrokeData(MakePolylinePath({{170, 5}, {330, 115}}), {}, {}, MakeThickLine(kTranslucent, 5.0f)));
    }

    uint64_t Frame(bool exactTransparency, bool antialiasEdges, bool mirrored)
    {
        SR_BitMapCanvasQImage canvas;
        return Frame(canvas, 1, exactTransparency, antialiasEdges, mirrored);
    }

    // The frame enlarged by the zoom, on the canvas given.
    uint64_t Frame(SR_BitMapCanvasQImage& canvas, int zoom, bool exactTransparency, bool antialiasEdges, bool mirrored)
    {
        // Without exact transparency a translucent surface is thinned by screen-door patterns whose arrangement
        // follows a counter shared by the whole process: only exact frames draw the translucent colour.
        m_palettes.AddSolid(kTranslucent, CM_Rgba(220, 30, 160, exactTransparency ? 110 : 255));
        SR_BitMapRenderer renderer(false, exactTransparency, false, false, antialiasEdges, true, false);
        CGraphicOps ops(&renderer);
        const int width = kFrameWidth * zoom;
        const int height = kFrameHeight * zoom;
        EXPECT_TRUE(canvas.Create(unsigned(width), unsigned(height), 32));
        canvas.SetBackground(VS_RGBA(255, 255, 255, 255));
        ops.AttachPalettes(&m_palettes);
        ops.SetWindowCoord(UT_Rect(0, 0, width, height));
        ops.SetViewMatrix(VS_Matrix::CreateScale(VS_Vector(2.0f / kFrameWidth, 2.0f / kFrameHeight, 1.0f)) *
                          VS_Matrix::CreateTranslate(VS_Vector(-1.0f, -1.0f, 0.0f)));
        if (mirrored) {
            ops.SetModelMatrix(VS_Matrix::CreateScale(VS_Vector(-1.0f, 1.0f, 1.0f)) *
                               VS_Matrix::CreateTranslate(VS_Vector(float(kFrameWidth), 0.0f, 0.0f)));
        }
        ops.SetVisualCanvas(&canvas);
        canvas.BeginDraw(false, true);
        renderer.StartNewImage();
        m_drawing.Draw(ops);
        renderer.BeginStencil(false);
        m_mask.Draw(ops);
        renderer.EndStencil();
        m_masked.Draw(ops);
        renderer.ClearStencil();
        renderer.FinishImage();
        canvas.EndDraw(true);
        ops.SetVisualCanvas(nullptr);
        return ChecksumOf(*canvas.GetImage());
    }

    TestPalettes m_palettes{false};
    GR_VectorDrawingObj m_drawing;
    GR_VectorDrawingObj m_mask;
    GR_VectorDrawingObj m_masked;
};

TEST_F(SoftwareRendererFrameTest, FramesAreUnchangedToTheBit)
{
    struct Case
    {
        const char* name;
        bool exactTransparency;
        bool antialiasEdges;
        bool mirrored;
        uint64_t checksum;
    };
    const Case cases[] = {
        {"plain", false, true, false, 17511124343843489278ull},
        {"exact transparency", true, true, false, 13930430663719531725ull},
        {"without edge antialiasing", false, false, false, 902268105961196800ull},
        {"mirrored", false, true, true, 2171308536996928660ull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Frame(c.exactTransparency, c.antialiasEdges, c.mirrored), c.checksum) << c.name;
}

// The share of pixels that are not the white background.
double DrawnShare(const QImage& image)
{
    long drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            drawn += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    }
    return double(drawn) / (double(image.width()) * image.height());
}

// A canvas whose rows may not be composed at once: the renderer shades its pictures row by row on one thread.
class RowByRowCanvas : public SR_BitMapCanvasQImage
{
public:
    bool ComposesRowsApart() const override { return false; }
};

// A canvas that tells which threads composed its rows. The first thread to compose a row waits there until a second
// one has composed one too, so that under any load the helpers take rows before the first thread has taken them all.
class ThreadCountingCanvas : public SR_BitMapCanvasQImage
{
public:
    void Compose(const SR_Options& options, int row, const SR_Sampling& sampling) override
    {
        {
            std::unique_lock<std::mutex> lock(m_guard);
            m_threads.insert(std::this_thread::get_id());
            m_anotherCame.notify_all();
            // Bounded only so that a renderer that shades alone fails instead of hanging.
            constexpr auto kLongerThanAnyHelperTakesToStart = std::chrono::seconds(60);
            m_anotherCame.wait_for(lock, kLongerThanAnyHelperTakesToStart, [this] { return m_threads.size() > 1; });
        }
        SR_BitMapCanvasQImage::Compose(options, row, sampling);
    }

    std::size_t Threads() const
    {
        std::lock_guard<std::mutex> lock(m_guard);
        return m_threads.size();
    }

private:
    mutable std::mutex m_guard;
    std::condition_variable m_anotherCame;
    std::set<std::thread::id> m_threads;
};

// A large frame is shaded by several threads, each taking runs of rows; every pixel must come out as shaded row by
// row (stencil, strokes spanning runs, exact transparency, edges without antialiasing, a mirrored layer). The
// renderer counts on four cores, so that the rows are shared on a machine of one core too.
TEST_F(SoftwareRendererFrameTest, LargeFramesShadedOnSeveralThreadsMatchTheRowByRowFrame)
{
    const UT_Hook<std::function<int()>>::ScopedOverride fourCores(SR_BitMapRenderer::CoresHook(), [] { return 4; });
    struct Case
    {
        const char* name;
        bool exactTransparency;
        bool antialiasEdges;
        bool mirrored;
    };
    const Case cases[] = {
        {"plain", false, true, false},
        {"exact transparency", true, true, false},
        {"without edge antialiasing", false, false, false},
        {"mirrored", false, true, true},
    };
    constexpr int kZoom = 4;
    for (const Case& c : cases) {
        ThreadCountingCanvas threaded;
        RowByRowCanvas rowByRow;
        const uint64_t expected = Frame(rowByRow, kZoom, c.exactTransparency, c.antialiasEdges, c.mirrored);
        EXPECT_EQ(Frame(threaded, kZoom, c.exactTransparency, c.antialiasEdges, c.mirrored), expected) << c.name;
        EXPECT_GT(threaded.Threads(), 1u) << c.name << ": no helper shaded a row";
        // Not two blank pictures compared.
        EXPECT_GT(DrawnShare(*threaded.GetImage()), 0.2) << c.name;
    }
}

} // namespace
