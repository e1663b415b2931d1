/*
 * Records a pressure stroke, paints it as it grows and turns it into filled outlines on request. A
 * press starts a fresh recorder and goes through the move handler, which adds samples, draws each
 * new segment inside a front-buffer frame and moves the size circle on the overlay. The release
 * ends the drawing but keeps the recording, because Vectorize needs it: it redraws the stroke
 * scaled onto the vector context's one-bit canvas, traces the bitmap, then fits the contours and
 * maps them back to model space. A new press or a reset discards the recording.
 */
#include "app/drawtools/DT_BrushTool.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_FreehandRecorder.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/toolbase/DT_OverlayWindow.h"
#include "app/views/CCanvasView.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/GR_RendererAdaptor.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/fill/CColorList.h"
#include "graphics/fill/GR_Bitmap2Vector.h"
#include "graphics/renderer/VS_VectorizationCanvas.h"
#include "graphics/vector/GR_BezierPath2dFitter.h"
#include "graphics/vector/GR_BezierPath2dOperator.h"
#include "render/editor/CCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBitmapSize = static_cast<int>(DT_VectorToolContext::s_vectorizationCanvasSize);
constexpr int kMaxMagnification = 3;

// Saves the builder's state, draws opaque and opens a front-buffer frame; undoes it all when it goes.
class FrontBufferFrame
{
public:
    explicit FrontBufferFrame(VS_Canvas* builder) : m_builder(builder)
    {
        if (!m_builder)
            return;
        m_builder->SaveGraphicState();
        m_builder->SetTransparency(false);
        // The result is kept because EndDraw must be paired with a BeginDraw that succeeded; the
        // graphic state is restored either way.
        m_open = m_builder->BeginDraw(true, false);
    }
    ~FrontBufferFrame()
    {
        if (!m_builder)
            return;
        if (m_open)
            m_builder->EndDraw(true);
        m_builder->RestoreGraphicState();
    }
    // A copy would end the frame and restore the graphic state a second time.
    FrontBufferFrame(FrontBufferFrame const&) = delete;
    FrontBufferFrame& operator=(FrontBufferFrame const&) = delete;
    bool IsOpen() const { return m_open; }

private:
    VS_Canvas* m_builder;
    bool m_open = false;
};

} // namespace

DT_BrushTool::DT_BrushTool(DT_ToolContext& context) : CDrawTool(context) {}

DT_BrushTool::~DT_BrushTool()
{
    // Inside a destructor this call reaches this class's own ResetTool, even where a derived class
    // overrides it.
    ResetTool();
}

void DT_BrushTool::ResetRecorder()
{
    m_recorder.reset();
    m_drawing = false;
}

void DT_BrushTool::ResetTool()
{
    ResetRecorder();
    // ResetRecorder leaves the work map alone so that successive strokes reuse it; once dropped
    // here, the next Vectorize allocates it again.
    m_workMap.reset();
}

float DT_BrushTool::RadiusAt(float pressure) const
{
    float const minimum = static_cast<float>(m_penStyle.GetMinSize());
    float const maximum = static_cast<float>(m_penStyle.GetMaxSize());
    // Linear between the two pen sizes: with sizes 2 and 10, a pressure of 0.5 gives 2 + 0.5 * 8 =
    // 6.
    return minimum + pressure * (maximum - minimum);
}

void DT_BrushTool::OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure)
{
    ResetRecorder();
    m_drawing = true;
    m_lastPoint = point;
    m_recorder = std::make_unique<DT_FreehandRecorder>();
    CGraphicOps* ops = GetCurrentGrOps();
    // Nothing thinner than one device pixel, or it would vanish from the bitmap.
    uint32_t const pixel = ops ? static_cast<uint32_t>(ops->DeviceToModel(1.0)) : 0u;
    // Both ends of the range are raised to the pixel size: with a pixel of 20 model units, a pen
    // of 5 to 60 is recorded as 20 to 60.
    m_recorder->SetLineWidth(static_cast<int>(std::max(pixel, m_penStyle.GetMinSize())),
                             static_cast<int>(std::max(pixel, m_penStyle.GetMaxSize())));
    // The press itself is the first sample, so a click without any movement still leaves a
    // recorded point.
    OnMouseMove(flags, &point, &pressure, 1);
}

void DT_BrushTool::OnMouseMove(PL_Keyboard::Flags, UT_Point const* points, float const* pressures, unsigned count)
{
    CGraphicOps* ops = GetCurrentGrOps();
    if (!m_recorder || !ops || count == 0)
        return;
    FrontBufferFrame frame(ops->GetVisualBuilder());
    if (frame.IsOpen() && m_overlayRadius > 0.0f) {
        // The circle has to be erased where it was drawn, so this happens before m_lastPoint moves
        // on to the new sample.
        EraseOverlayCircle(m_lastPoint, m_overlayRadius);
        m_overlayRadius = -1.0f;
    }
    // Samples are recorded even while the canvas cannot be drawn on: the traced stroke must be the one drawn, and
    // the trail shows them on the next redraw.
    for (unsigned i = 0; i < count; ++i) {
        // Without a pressure array each sample counts as full pressure, which RadiusAt turns into
        // the maximum size.
        float const pressure = pressures ? pressures[i] : 1.0f;
        m_recorder->AddPoint(*ops, points[i], pressure);
        if (frame.IsOpen())
            DrawLastSegment(*ops);
    }
    m_lastPoint = points[count - 1];
    if (!frame.IsOpen()) {
        // The trail is then shown by the next full redraw, which repaints what was recorded so far.
        RequestRedraw();
        return;
    }
    float const radius = RadiusAt(pressures ? pressures[count - 1] : 1.0f);
    // One circle stands for the whole batch, at its last sample. Its centre and radius are
    // remembered because the next move or the release needs the same values to erase it.
    DrawOverlayCircle(m_lastPoint, radius);
    m_overlayRadius = radius;
}

void DT_BrushTool::OnLButtonUp(PL_Keyboard::Flags, UT_Point const&)
{
    CGraphicOps* ops = GetCurrentGrOps();
    if (m_overlayRadius > 0.0f && ops) {
        FrontBufferFrame frame(ops->GetVisualBuilder());
        if (frame.IsOpen()) {
            EraseOverlayCircle(m_lastPoint, m_overlayRadius);
            m_overlayRadius = -1.0f;
        }
    }
    // From here on Draw no longer repaints the trail, while the recorder keeps its points for
    // Vectorize.
    m_drawing = false;
}

void DT_BrushTool::Draw(CGraphicOps& ops)
{
    if (!m_recorder)
        return;
    if (VS_Canvas* builder = ops.GetVisualBuilder())
        builder->AddColor(m_color);
    // A canvas that can only be drawn on inside a frame (the painter back-end) shows the stroke this way only.
    if (m_drawing)
        m_recorder->Draw(ops);
}

void DT_BrushTool::RequestRedraw() const
{
    if (CCanvas* canvas = GetCurrentToolContext().GetCanvas())
        canvas->Invalidate();
}

void DT_BrushTool::DrawLastSegment(CGraphicOps& ops)
{
    if (!m_recorder)
        return;
    if (VS_Canvas* builder = ops.GetVisualBuilder())
        builder->AddColor(m_color);
    m_recorder->DrawLastSegment(ops);
}

DT_OverlayWindow* DT_BrushTool::OverlayWindow() const
{
    CCanvasView* view = GetCurrentToolContext().GetToolManager().GetDrawingView();
    return view ? view->CreateTemporaryOverlayWindow() : nullptr;
}

void DT_BrushTool::DrawOverlayCircle(UT_Point const& centre, float radius)
{
    CGraphicOps* ops = GetCurrentGrOps();
    if (radius <= 0.0f || !ops)
        return;
    // The overlay works in whole device pixels, so the radius is converted and its fraction
    // dropped. EraseOverlayCircle does the same conversion and must keep doing so, or the two
    // circles would differ.
    if (DT_OverlayWindow* overlay = OverlayWindow())
        overlay->DrawCircle(*ops, centre, static_cast<int>(ops->ModelToDevice(static_cast<double>(radius))), true);
}

void DT_BrushTool::EraseOverlayCircle(UT_Point const& centre, float radius)
{
    CGraphicOps* ops = GetCurrentGrOps();
    if (!ops)
        return;
    if (DT_OverlayWindow* overlay = OverlayWindow())
        overlay->EraseCircle(*ops, centre, static_cast<int>(ops->ModelToDevice(static_cast<double>(radius))), true);
}

// --- Vectorising -------------------------------------------------------------------------------------------------

float DT_BrushTool::ScaleFor(int length)
{
    if (length <= 0)
        return 0.0f;
    if (length > kBitmapSize) {
        // Rounded up: a reduction by floor(length / size) would leave boxes of up to twice the bitmap clipped.
        return 1.0f / static_cast<float>((length + kBitmapSize - 1) / kBitmapSize);
    }
    // The integer division keeps the magnification whole: a box half the bitmap's size is doubled,
    // while one a quarter of it could take 4 but stops at 3.
    return static_cast<float>(std::min(kBitmapSize / length, kMaxMagnification));
}

bool DT_BrushTool::CalculateTransformationMatrix(UT_Rect& box, VS_Matrix& toBitmap, VS_Matrix& fromBitmap)
{
    int const width = box.Right() - box.Left();
    int const height = box.Bottom() - box.Top();
    float const sx = ScaleFor(width);
    float const sy = ScaleFor(height);
    if (sx <= 0.0f || sy <= 0.0f)
        return false;
    float const left = static_cast<float>(box.Left());
    float const top = static_cast<float>(box.Top());
    // The translation applies first, then the scale. With a left edge of 100 and a scale of 2, x =
    // 110 becomes (110 - 100) * 2 = 20; fromBitmap undoes the steps in reverse order, 20 / 2 + 100
    // = 110. The axes are scaled independently, so a long thin stroke still uses the bitmap well
    // across its narrow side.
    toBitmap =
        VS_Matrix::CreateTranslate(VS_Vector(-left, -top, 0.0f)) * VS_Matrix::CreateScale(VS_Vector(sx, sy, 1.0f));
    fromBitmap = VS_Matrix::CreateScale(VS_Vector(1.0f / sx, 1.0f / sy, 1.0f)) *
                 VS_Matrix::CreateTranslate(VS_Vector(left, top, 0.0f));
    // The caller's box is overwritten only now, after the matrices have taken the device edges
    // from it. Vectorize hands the new box to the tracer.
    box = UT_Rect(0, 0, static_cast<int>(sx * static_cast<float>(width)),
                  static_cast<int>(sy * static_cast<float>(height)));
    return true;
}

CGraphicOps DT_BrushTool::GetAppropriatelyScaledGraphicOps(VS_Canvas& canvas, CGraphicOps const& ops,
                                                           VS_Matrix const& toBitmap)
{
    CGraphicOps scaled(ops);
    scaled.SetVisualCanvas(&canvas);
    // The projection is set after the canvas is attached, and combines the view's own mapping to
    // device space with the step from there to the bitmap.
    canvas.SetProjectionMatrix(ops.GetMatrix() * toBitmap);
    return scaled;
}

double DT_BrushTool::FittingTolerance(double smoothing)
{
    // A smoothing of 0.2 is fitted with 0.7 and one of 10 with 4.0.
    return std::clamp(smoothing, 0.7, 4.0);
}

void DT_BrushTool::ProcessVectorizedStrokes(std::vector<GR_StrokeData*>& output, std::vector<GR_StrokeData*>& traced,
                                            VS_Matrix const& fromBitmap, CGraphicOps const& ops, double smoothing)
{
    using Fitter = GR_BezierPath2dFitter;
    Fitter fitter(FittingTolerance(smoothing), 3, Fitter::RecursiveMethod, Fitter::ChordLengthParametrization,
                  Fitter::CurvatureCornerDetection, Fitter::SubdivideLinearInterpolation, Fitter::NoTangentOptimization,
                  3, 100.0);
    for (GR_StrokeData* stroke : traced) {
        GR_BezierPath2dOperator::Smooth(stroke->m_path, 1);
        // The fitter writes into the stroke's path, so it reads its samples from a copy.
        GR_BezierPath2d const samples = stroke->m_path;
        fitter.Fit(samples, stroke->m_path, false);
        for (unsigned i = 0; i < stroke->m_path.GetNumPoints(); ++i) {
            GR_Point2d const bitmapPoint = stroke->m_path.GetPoint(i);
            // Two steps lead back: the matrix takes the bitmap point to device space, then the
            // context takes it to model space. Fitting comes before this, so its tolerance is
            // measured in bitmap pixels.
            VS_Vector const device = fromBitmap.TransformVector(
                VS_Vector(static_cast<float>(bitmapPoint.x), static_cast<float>(bitmapPoint.y), 0.0f));
            GR_Point2d model;
            ops.DeviceToModel(GR_Point2d(device.x, device.y), model);
            stroke->m_path.SetPoint(i, GR_Point2d(static_cast<float>(model.x), static_cast<float>(model.y)));
        }
        output.push_back(stroke);
    }
    // Only the pointers are dropped; the strokes now belong to whoever owns the output.
    traced.clear();
}

void DT_BrushTool::TakePenColor(GR_StrokeData& stroke) const
{
    // The one-bit canvas holds one ink: every inked side is the pen's. The colour list names the colour object the
    // context resolved, which for an id the palettes lack is the stand-in "NoColor": zones of that id are unpainted
    // zones, drawn by no renderer, and the stroke would vanish at the next repaint.
    CM_ColorId_t const pen = m_penStyle.GetColorID();
    for (UT_SharedPtr<GR_Color>& side : stroke.m_color) {
        // An empty side stays empty, which keeps the unpainted side of the contour unpainted. A
        // side of another colour gets a new object instead of a changed one, since the old one may
        // be shared.
        if (side.Get() && side->GetColorID() != pen)
            side = UT_SharedPtr<GR_Color>(new GR_Color(pen));
    }
}

bool DT_BrushTool::Vectorize(std::vector<GR_StrokeData*>& contours, double smoothing, bool smoothPressure)
{
    // The one-bit canvas belongs to the vector context, so with any other kind of context there is
    // nothing to rasterise on.
    auto* context = dynamic_cast<DT_VectorToolContext*>(&GetCurrentToolContext());
    CGraphicOps* ops = GetCurrentGrOps();
    if (!context || !ops || !m_recorder)
        return false;
    VS_VectorizationCanvas& canvas = context->GetVectCanvas();
    if (smoothing > 0.0) {
        // This changes the recording itself, and it precedes the bounding box so that the box fits
        // the path that will be drawn. The pressure strength is a whole number of at most 2: a
        // smoothing of 1.7 gives 1, and 5 gives 2.
        m_recorder->FitBezierPath(*ops, smoothing);
        if (smoothPressure)
            m_recorder->SmoothPressureMap(1, static_cast<int>(std::min(smoothing, 2.0)));
    }
    UT_Rect box = m_recorder->GetDeviceBBox(*ops);
    VS_Matrix toBitmap;
    VS_Matrix fromBitmap;
    if (!CalculateTransformationMatrix(box, toBitmap, fromBitmap))
        return false;

    CGraphicOps scaled = GetAppropriatelyScaledGraphicOps(canvas, *ops, toBitmap);
    CColorList colors;
    // The same list is attached for drawing and later given to the tracer, so it must outlive both
    // steps.
    scaled.SetColorTransform(&colors);
    canvas.SetBackground(VS_RGBA(0, 0, 0, 0));
    canvas.AddColor(scaled.ApplyColor(m_penStyle.GetColorID()));
    if (canvas.BeginDraw(false, true)) {
        m_recorder->Draw(scaled);
        canvas.EndDraw(false);
    }
    // The copy shares the view's renderer, which followed it onto the bitmap: it goes back to the view's canvas.
    if (GR_RendererAdaptor* renderer = ops->GetRenderer())
        renderer->Attach(ops->GetVisualBuilder());
    BM_PixelMap<BM_Pixel1>* bitmap = canvas.GetBitmap();
    if (!bitmap)
        return false;
    if (!m_workMap)
        m_workMap = std::make_unique<BM_PixelMap<BM_Pixel2>>(kBitmapSize, kBitmapSize);

    std::vector<GR_StrokeData> found;
    GR_Bitmap2Vector<BM_Pixel1>(*bitmap, *m_workMap, box).Vectorize(found, colors);
    std::vector<GR_StrokeData*> traced;
    traced.reserve(found.size());
    for (GR_StrokeData& stroke : found) {
        TakePenColor(stroke);
        // The tracer returns strokes by value in a local vector; each is moved to the heap because
        // the caller receives owning pointers.
        traced.push_back(new GR_StrokeData(std::move(stroke)));
    }
    // The tolerance here comes from the pen's smoothing, whereas the smoothing argument governs
    // only the fit of the recording above.
    ProcessVectorizedStrokes(contours, traced, fromBitmap, scaled, static_cast<double>(m_penStyle.GetSmoothing()));
    return true;
}
