// Importing clipped artwork: 1000 strokes in 10 layers under a clip of 64 segments, as an importer plug-in hands
// them to the drawing factory, beside Qt's path intersection of the same outlines with the same clip.

#include "RatioReporter.h"

#include "document/import/IM_DrawingFactoryImpl.h"
#include "document/import/IM_FrameworkImpl.h"
#include "document/import/IM_MessageHandlerImpl.h"
#include "document/import/IM_PaletteManagerImpl.h"
#include "document/scene/CAnimationSetObj.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

#include <QPainterPath>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr int kLayers = 10;
constexpr int kStrokesPerLayer = 100;
constexpr int kClipSegments = 64;

struct Stroke
{
    std::vector<int> knots;
    std::vector<SDK_Point> points;
};

// A polygon of 64 sides round the middle of the 1000-unit field.
Stroke ClipOutline()
{
    Stroke clip;
    for (int i = 0; i <= kClipSegments; ++i) {
        const double angle = 2 * std::numbers::pi * (i % kClipSegments) / kClipSegments;
        clip.points.push_back({float(500 + 380 * std::cos(angle)), float(500 + 380 * std::sin(angle))});
        clip.knots.push_back(i);
    }
    return clip;
}

// Closed four-sided shapes, as filled artwork is drawn: a grid of diamonds over the field, each overlapping its
// neighbours a little, the layers shifted against each other; many of them cross the clip's edge.
std::vector<Stroke> Artwork()
{
    std::vector<Stroke> strokes;
    for (int layer = 0; layer < kLayers; ++layer) {
        for (int i = 0; i < kStrokesPerLayer; ++i) {
            const float cx = 50.0f + 100.0f * float(i % 10) + 7.0f * float(layer);
            const float cy = 50.0f + 100.0f * float(i / 10) + 5.0f * float(layer);
            Stroke stroke;
            stroke.points = {{cx - 60, cy}, {cx, cy - 60}, {cx + 60, cy}, {cx, cy + 60}, {cx - 60, cy}};
            stroke.knots = {0, 1, 2, 3, 4};
            strokes.push_back(stroke);
        }
    }
    return strokes;
}

QPainterPath PathOf(const Stroke& stroke)
{
    QPainterPath path(QPointF(stroke.points[0].x, stroke.points[0].y));
    for (std::size_t i = 1; i < stroke.points.size(); ++i)
        path.lineTo(stroke.points[i].x, stroke.points[i].y);
    return path;
}

void BM_ImportClippedArtwork(benchmark::State& state)
{
    CAnimationSetObj project;
    project.InitializeEmptyAnim(UT_String(u"Bench"));
    project.CreateDefaultPalette();
    IM_PaletteManagerImpl palettes;
    IM_MessageHandlerImpl messages;
    IM_FrameworkImpl framework(&palettes, &messages);
    framework.SetProject(&project);
    Stroke clip = ClipOutline();
    std::vector<Stroke> artwork = Artwork();
    for (auto _ : state) {
        IM_DrawingFactoryImpl factory(nullptr, &framework);
        factory.BeginDrawing();
        factory.BeginClip();
        factory.BeginLayer();
        factory.AddStroke(int(clip.knots.size()), clip.knots.data(), clip.points.data());
        factory.EndLayer();
        for (int layer = 0; layer < kLayers; ++layer) {
            factory.BeginLayer();
            for (int i = 0; i < kStrokesPerLayer; ++i) {
                Stroke& stroke = artwork[std::size_t(layer * kStrokesPerLayer + i)];
                factory.AddStroke(int(stroke.knots.size()), stroke.knots.data(), stroke.points.data());
            }
            factory.EndLayer();
        }
        factory.EndClip();
        factory.EndDrawing();
        for (GR_VectorDrawingObj* drawing : factory.GetFinishedDrawings())
            delete drawing;
        factory.GetFinishedDrawings().clear();
    }
    palettes.ResetUndoRedo();
}
BENCHMARK(BM_ImportClippedArtwork)->Unit(benchmark::kMillisecond);

void BM_QPainterPathIntersected(benchmark::State& state)
{
    const QPainterPath clip = PathOf(ClipOutline());
    std::vector<QPainterPath> paths;
    for (const Stroke& stroke : Artwork())
        paths.push_back(PathOf(stroke));
    for (auto _ : state) {
        for (const QPainterPath& path : paths)
            benchmark::DoNotOptimize(path.intersected(clip));
    }
}
BENCHMARK(BM_QPainterPathIntersected)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](const RatioReporter& times) {
        PrintRatio("1000 strokes in 10 layers under a 64-segment clip", times.TimeOf("BM_ImportClippedArtwork"),
                   "QPainterPath::intersected", times.TimeOf("BM_QPainterPathIntersected"));
    });
}
