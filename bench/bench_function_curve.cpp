// Painting the function editor's curve view: a Bezier function of 2000 keys shown whole in a 1000 x 600 view, the
// function sampled again as every paint does, keys, grid and rulers' steps included. The yardstick is QPainter
// drawing the same samples, already mapped to pixels, as one polyline into a pixmap of the same size. Budget 16 ms.
#include "RatioReporter.h"

#include "app/functioneditor/CRuler.h"
#include "app/functioneditor/CViewArea.h"
#include "app/functioneditor/SUI_FunctionEditorHost.h"
#include "document/motion/CDiscretizedCurve.h"
#include "document/motion/CFunctionBox.h"
#include "document/motion/CRotationFunctionAdapter.h"
#include "document/motion/CSpline.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>
#include <memory>

namespace {

constexpr int kKeys = 2000;
// Frames between keys: the last of the 2000 keys falls on 1999 * 3 = 5997, which still fits the
// short that CSpline takes.
constexpr int kSpacing = 3;

class NoEditor : public SUI_FunctionEditorHost
{
public:
    void ViewAreaSelectionWillMove(bool) override {}
    void ViewAreaSelectionHasMoved(bool) override {}
    void ViewAreaSelectionEndMove(bool) override {}
    void OnToolBtnClicked(SUI_FECommon::enFEDTools_t) override {}
};

double KeyValue(int i)
{
    // The first term swings once in about 17 keys and the second shifts it slowly, so the curve is
    // busy over its whole length and stays within 110 either side of zero.
    return 90.0 * std::sin(i * 0.37) + 20.0 * std::cos(i * 0.05);
}

// The order of the members matters: the view is constructed with the addresses of the rulers and
// the editor, and the adapter with that of the box, so those must come first.
struct CurveScene
{
    CurveScene()
    {
        int const last = (kKeys - 1) * kSpacing;
        auto spline = std::make_unique<CSpline>(0, KeyValue(0), static_cast<short>(last), KeyValue(kKeys - 1), false);
        // Inner keys only, 1 to 1998; the first and last were given to the constructor.
        for (int i = 1; i + 1 < kKeys; ++i) {
            spline->AddPoint(false, false, i * kSpacing, KeyValue(i), false);
        }
        box.Set(std::move(spline));
        view.resize(1000, 600);
        view.InitArea(false);
        view.SetAdapter(&adapter);
        view.SetGrid(true);
        // Comes last, once the view has its size and its curve.
        view.ResetTransform();
    }

    NoEditor editor;
    CRuler hRuler{false, nullptr};
    CRuler vRuler{true, nullptr};
    CViewArea view{&hRuler, &vRuler, &editor, nullptr};
    CFunctionBox box;
    CRotationFunctionAdapter adapter{&box};
};

CurveScene& Scene()
{
    // Built on first use, which happens inside a benchmark and so after main has created the
    // QApplication that widgets require. Both benchmarks share it and therefore see the same curve
    // and transform.
    static CurveScene scene;
    return scene;
}

void BM_CurveViewPaint(benchmark::State& state)
{
    CurveScene& scene = Scene();
    QPixmap target(1000, 600);
    for (auto _ : state) {
        scene.view.render(&target);
    }
}
BENCHMARK(BM_CurveViewPaint)->Unit(benchmark::kMillisecond);

void BM_QPainterPolyline(benchmark::State& state)
{
    CurveScene& scene = Scene();
    CDiscretizedCurve curve;
    // Sampling and mapping to pixels are done before the clock starts, so the yardstick's loop is
    // left with filling and drawing.
    scene.adapter.DiscretizeCurve(curve, 35.0);
    QPolygonF line;
    for (int i = 0; i < curve.GetCurveLength(); ++i) {
        CCurvePoint sample;
        curve.GetCurvePoint(i, sample);
        VS_Vector const d = scene.view.WtoD(sample.GetEW(), sample.GetNS());
        line.append(QPointF(d.x, d.y));
    }
    QPixmap target(1000, 600);
    for (auto _ : state) {
        target.fill(QColor(255, 255, 224));
        QPainter p(&target);
        // Width 0 is Qt's cosmetic pen, one pixel wide under any transform.
        p.setPen(QPen(QColor(0, 192, 0), 0));
        p.drawPolyline(line);
    }
    // Reports how many points the polyline has, to put its time in proportion.
    state.counters["samples"] = line.size();
}
BENCHMARK(BM_QPainterPolyline)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before the QApplication is constructed, and unconditionally, so a platform chosen in the
    // environment is overridden.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RunWithRatios(argc, argv, [](RatioReporter const& ratios) {
        PrintRatio("curve view paint", ratios.TimeOf("BM_CurveViewPaint"), "QPainter polyline",
                   ratios.TimeOf("BM_QPainterPolyline"));
    });
}
