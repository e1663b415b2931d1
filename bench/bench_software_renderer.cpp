// One 1920 x 1080 frame of a 2000-stroke drawing through the software renderer, beside Qt's antialiased painter
// drawing the same paths on a Qt image in the same run. The drawing has 500 discs filled with linear and radial
// gradients and solid colours, each with a thick outline, and 1500 thick open curves across them. Both sides start
// each frame from a cleared image; the ratio (ours / Qt) is printed after the runs.
//
// Qt's painter hands the spans of a large fill to the threads of its pool and waits for them, and our renderer shades
// the rows of a large picture on as many threads as there are cores: the wall times compare a frame as the user waits
// for it, and the CPU times, taken over the whole process (every thread), compare the work on the same cores.
#include "RatioReporter.h"

#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/renderer/SR_BitMapRenderer.h"
#include "support/DrawingTestSupport.h"
#include "vector/PaletteTestSupport.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace DrawingTestSupport;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kDiscs = 500;
constexpr int kCurves = 1500;
constexpr int kSolidColours = 8;
constexpr int64_t kFirstSolid = 100;
constexpr int64_t kLinear = 200;
constexpr int64_t kRadial = 201;
constexpr float kOutline = 1.5f;
constexpr float kCurveHalfWidth = 2.0f;

CM_Rgba SolidColour(int i)
{
    return CM_Rgba(uint8_t(40 + 27 * i), uint8_t(200 - 19 * i), uint8_t(90 + 13 * i), 255);
}

struct Disc
{
    double x, y, r;
    int kind; // 0 linear, 1 radial, 2 solid
    int colour;
};

struct Curve
{
    std::vector<GR_Point2d> points;
    int colour;
};

// The same scene as our drawing and as the painter's paths, model y up.
struct Scene
{
    Scene()
    {
        palettes.AddSolid(-1, CM_Rgba(0, 0, 0, 255));
        for (int i = 0; i < kSolidColours; ++i)
            palettes.AddSolid(kFirstSolid + i, SolidColour(i));
        for (int64_t id : {kLinear, kRadial}) {
            CM_Color* gradient = palettes.AddColor(
                id, id == kLinear ? CM_Color::kLinearGradient : CM_Color::kRadialGradient, CM_Rgba(250, 220, 40, 255));
            gradient->AddColorMarker(CM_GradientData(1.0, CM_Rgba(30, 60, 200, 255)));
        }
        GR_Layer* fills = AddLayerOnTop(drawing);
        const int columns = 25;
        for (int i = 0; i < kDiscs; ++i) {
            const Disc disc{40.0 + (i % columns) * 76.0, 40.0 + (i / columns) * 52.0, 22.0, i % 3, i % kSolidColours};
            discs.push_back(disc);
            AddStroke(*fills, MakeStrokeData(MakeCirclePath({disc.x, disc.y}, disc.r), FillOf(disc), {},
                                             MakeThickLine(kFirstSolid + (disc.colour + 3) % kSolidColours, kOutline)));
        }
        GR_Layer* lines = AddLayerOnTop(drawing);
        for (int i = 0; i < kCurves; ++i) {
            Curve curve{{}, i % kSolidColours};
            const double y0 = std::fmod(i * 37.0, double(kHeight));
            const double x0 = std::fmod(i * 91.0, double(kWidth - 300));
            for (int k = 0; k < 6; ++k)
                curve.points.emplace_back(x0 + k * 50.0, y0 + 30.0 * std::sin(i * 0.7 + k));
            curves.push_back(curve);
            GR_BezierPath2d path;
            for (const GR_Point2d& p : curve.points)
                path.Append(p, true);
            AddStroke(*lines, MakeStrokeData(path, {}, {}, MakeThickLine(kFirstSolid + curve.colour, kCurveHalfWidth)));
        }
        for (GR_Layer* layer : {fills, lines})
            layer->UpdateTopology();
    }

    static UT_SharedPtr<GR_Color> FillOf(const Disc& disc)
    {
        if (disc.kind == 2)
            return MakeColor(kFirstSolid + disc.colour);
        GR_Matrix2x3 placement;
        if (disc.kind == 0) {
            placement = GR_Matrix2x3::CreateScale(GR_Vector2d(2 * disc.r, 2 * disc.r));
            placement.Translate(GR_Vector2d(disc.x - disc.r, disc.y));
        } else {
            placement = GR_Matrix2x3::CreateScale(GR_Vector2d(disc.r, disc.r));
            placement.Translate(GR_Vector2d(disc.x, disc.y));
        }
        return UT_SharedPtr<GR_Color>(
            new GR_Color(CM_ColorId_t::FromValue(disc.kind == 0 ? kLinear : kRadial), placement));
    }

    TestPalettes palettes{false};
    GR_VectorDrawingObj drawing;
    std::vector<Disc> discs;
    std::vector<Curve> curves;
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

QColor ToQt(const CM_Rgba& c)
{
    return QColor(c.r, c.g, c.b, c.a);
}

void PaintWithQt(const Scene& scene, QImage& image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setTransform(QTransform(1, 0, 0, -1, 0, kHeight));
    const QColor first(250, 220, 40);
    const QColor last(30, 60, 200);
    for (const Disc& disc : scene.discs) {
        QPainterPath circle;
        circle.addEllipse(QPointF(disc.x, disc.y), disc.r, disc.r);
        if (disc.kind == 0) {
            QLinearGradient gradient(disc.x - disc.r, disc.y, disc.x + disc.r, disc.y);
            gradient.setColorAt(0, first);
            gradient.setColorAt(1, last);
            painter.fillPath(circle, gradient);
        } else if (disc.kind == 1) {
            QRadialGradient gradient(QPointF(disc.x, disc.y), disc.r);
            gradient.setColorAt(0, first);
            gradient.setColorAt(1, last);
            painter.fillPath(circle, gradient);
        } else {
            painter.fillPath(circle, ToQt(SolidColour(disc.colour)));
        }
        painter.strokePath(circle, QPen(ToQt(SolidColour((disc.colour + 3) % kSolidColours)), 2 * kOutline,
                                        Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    for (const Curve& curve : scene.curves) {
        QPainterPath path;
        path.moveTo(curve.points[0].x, curve.points[0].y);
        for (size_t k = 1; k < curve.points.size(); ++k)
            path.lineTo(curve.points[k].x, curve.points[k].y);
        painter.strokePath(path, QPen(ToQt(SolidColour(curve.colour)), 2 * kCurveHalfWidth, Qt::SolidLine, Qt::RoundCap,
                                      Qt::RoundJoin));
    }
}

void BM_SoftwareRendererFrame(benchmark::State& state)
{
    Scene& scene = TheScene();
    SR_BitMapRenderer renderer(false, false, false, false, true, true, false);
    CGraphicOps ops(&renderer);
    SR_BitMapCanvasQImage canvas;
    canvas.Create(kWidth, kHeight, 32);
    canvas.SetBackground(VS_RGBA(255, 255, 255, 255));
    ops.AttachPalettes(&scene.palettes);
    ops.SetWindowCoord(UT_Rect(0, 0, kWidth, kHeight));
    ops.SetViewMatrix(VS_Matrix::CreateScale(VS_Vector(2.0f / kWidth, 2.0f / kHeight, 1.0f)) *
                      VS_Matrix::CreateTranslate(VS_Vector(-1.0f, -1.0f, 0.0f)));
    ops.SetVisualCanvas(&canvas);
    for (auto _ : state) {
        canvas.BeginDraw(false, true);
        renderer.StartNewImage();
        scene.drawing.Draw(ops);
        renderer.FinishImage();
        canvas.EndDraw(true);
        benchmark::DoNotOptimize(canvas.GetImage()->constBits());
    }
    ops.SetVisualCanvas(nullptr);
}
BENCHMARK(BM_SoftwareRendererFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_QtPainterFrame(benchmark::State& state)
{
    const Scene& scene = TheScene();
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    for (auto _ : state) {
        PaintWithQt(scene, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QtPainterFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](const RatioReporter& reporter) {
        const char* const ours = "BM_SoftwareRendererFrame/process_time/real_time";
        const char* const qt = "BM_QtPainterFrame/process_time/real_time";
        PrintRatio("one 1920x1080 frame of 2000 strokes, wall time", reporter.TimeOf(ours), "Qt painter",
                   reporter.TimeOf(qt));
        PrintRatio("the same, CPU time of every thread", reporter.CpuTimeOf(ours), "Qt painter",
                   reporter.CpuTimeOf(qt));
    });
}
