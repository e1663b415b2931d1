// Redrawing the pivot path of the current peg on a 2000-frame peg whose pivot turns with it: the peg drawing object
// on a canvas that takes the vertices and does nothing with them, beside a yardstick that samples the same values
// and builds a QPainterPath of the same points.
#include "RatioReporter.h"

#include "document/motion/C3DInterpolation.h"
#include "document/motion/CInterpolation.h"
#include "document/planning/SP_PegDrawingObj.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/CGraphicOps.h"

#include <QPainterPath>
#include <QTransform>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr int kFrames = 2000;

// Takes every primitive and only counts its vertices.
class CountingCanvas : public VS_Canvas
{
public:
    void SetProjectionMatrixImpl(const VS_Matrix&) override {}
    void SetModelMatrixImpl(const VS_Matrix&) override {}
    double GetZProjected() override { return 0.0; }
    void RenderVertices(unsigned, unsigned count, unsigned, const VS_TextureCoord*, const VS_CanvasTextureObj*) override
    {
        m_vertices += count;
    }
    unsigned long m_vertices = 0;
};

// A peg whose motion path, pivot path and rotation all change over its 2000 frames; the pivot turns with the peg,
// so the path is sampled every twentieth of a frame.
struct Peg
{
    Peg() : peg(AS_PegLevelObj::BuildPeg(UT_String("Peg"), 2001, kFrames))
    {
        AS_CommonPegLevel::Attributes& motion = peg->GetPegCommon()->GetAttributes();
        constexpr auto last = static_cast<short>(kFrames - 1);
        motion.motionPath.Set(
            std::make_unique<C3DInterpolation>(0, C3DPoint(-500, 0, 0), last, C3DPoint(500, 200, 0), false));
        motion.pivotPath.Set(
            std::make_unique<C3DInterpolation>(0, C3DPoint(0, 0, 0), last, C3DPoint(40, 20, 0), false));
        motion.rotationAngle.Set(std::make_unique<CInterpolation>(0, 0.0, last, 720.0));
        motion.pivotAppliesToScaling = true;
        motion.motionPath.Get()->DiscretizeCurve(true);
    }

    std::unique_ptr<AS_PegLevelObj> peg;
};

void BM_PegPivotPathRedraw(benchmark::State& state)
{
    Peg peg;
    CountingCanvas canvas;
    CGraphicOps ops(nullptr);
    ops.SetVisualCanvas(&canvas);
    for (auto _ : state) {
        SP_PegDrawingObj drawing(peg.peg.get());
        drawing.DrawPivotPath(ops.GetVisualBuilder(), ops, false, true, 0);
        benchmark::DoNotOptimize(canvas.m_vertices);
    }
    ops.SetVisualCanvas(nullptr);
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_PegPivotPathRedraw)->Unit(benchmark::kMicrosecond);

// The same samples, turned and summed the same way, as the points of a QPainterPath.
void BM_QPainterPathPivotPath(benchmark::State& state)
{
    Peg peg;
    AS_PegLevelObj& p = *peg.peg;
    for (auto _ : state) {
        QPainterPath path;
        const double a = p.FirstFrame();
        const double b = p.LastFrame();
        const int count = static_cast<int>(std::floor((b - a) / 0.05));
        double h = a;
        for (int i = 0; i < count; ++i) {
            if (i == count - 1)
                h = b;
            const C3DPoint m = p.GetPegMotionPathValueAt(h);
            const C3DPoint pivot = p.GetPegPivotPointValueAt(h, false);
            QTransform turn;
            turn.rotate(-std::fmod(p.GetPegRotationAngleValueAt(h), 360.0));
            const QPointF turned = turn.map(QPointF(pivot.GetX(), pivot.GetY()));
            const QPointF point(m.GetX() + turned.x(), m.GetY() + turned.y());
            if (i == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
            h += 0.05;
        }
        benchmark::DoNotOptimize(path.elementCount());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_QPainterPathPivotPath)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        double const ours = times.TimeOf("BM_PegPivotPathRedraw");
        double const yardstick = times.TimeOf("BM_QPainterPathPivotPath");
        if (ours > 0 && yardstick > 0)
            std::printf("%d-frame pivot path redraw: %.1f us, QPainterPath of the same points: %.1f us, ratio %.2f\n",
                        kFrames, ours, yardstick, ours / yardstick);
    });
}
