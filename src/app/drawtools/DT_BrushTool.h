#pragma once

#include "app/drawtools/CDrawTool.h"
#include "graphics/bitmap/BM_Pixel2.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/vector/VS_Matrix.h"

#include <memory>
#include <vector>

class DT_FreehandRecorder;
class GR_StrokeData;
class UT_Rect;
class VS_Canvas;

// The pressure brush. While the button is down it records the gesture with the pressure of every point, draws each
// new piece onto the canvas and shows the current brush size as a circle on the overlay window. On request it turns
// the recording into filled contours: rasterised into the vector context's one-bit canvas, traced, smoothed, fitted
// and mapped back to model space. It never edits a drawing: the tools built on it decide what the contours become.
class DT_BrushTool : public CDrawTool
{
public:
    explicit DT_BrushTool(DT_ToolContext& context);
    ~DT_BrushTool() override;

    void OnLButtonDown(PL_Keyboard::Flags flags, UT_Point const& point, float pressure) override;
    void OnLButtonUp(PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(PL_Keyboard::Flags flags, UT_Point const* points, float const* pressures, unsigned count) override;
    void ResetTool() override;
    void Draw(CGraphicOps& ops) override;

    void ResetRecorder();
    // The colour of the on-screen trail only; rasterising always uses the pen style's colour.
    void SetColor(VS_RGBA const& color) { m_color = color; }
    VS_RGBA GetColor() const { return m_color; }
    DT_FreehandRecorder* GetRecorder() const { return m_recorder.get(); }
    // The radius of the circle shown on the overlay, in model units; -1 when none is shown.
    float GetOverlayRadius() const { return m_overlayRadius; }
    void DrawLastSegment(CGraphicOps& ops);

    // Appends the traced contours of the recording, which become the caller's. False, with nothing appended, when
    // there is no vector context, no recording, nothing to rasterise or no bitmap; true does not promise a contour.
    bool Vectorize(std::vector<GR_StrokeData*>& contours, double smoothing, bool smoothPressure);

    // The scale of one axis of a box that many device pixels long: a whole magnification up to 3 for boxes that fit
    // the bitmap, a whole reduction that makes them fit otherwise. 0 for an empty length.
    static float ScaleFor(int length);
    // Maps the device box onto the bitmap: the box becomes the bitmap box with its origin at 0, 0. False, with
    // nothing changed, for an empty box.
    static bool CalculateTransformationMatrix(UT_Rect& box, VS_Matrix& toBitmap, VS_Matrix& fromBitmap);
    // A copy of the context drawing on the canvas, whose projection becomes the context's matrix then toBitmap.
    static CGraphicOps GetAppropriatelyScaledGraphicOps(VS_Canvas& canvas, CGraphicOps const& ops,
                                                        VS_Matrix const& toBitmap);
    // Smooths, fits and maps every traced stroke back to model space, moving them into the output.
    static void ProcessVectorizedStrokes(std::vector<GR_StrokeData*>& output, std::vector<GR_StrokeData*>& traced,
                                         VS_Matrix const& fromBitmap, CGraphicOps const& ops, double smoothing);
    // The tolerance the contours are fitted with: the smoothing kept within 0.7 to 4.0.
    static double FittingTolerance(double smoothing);

    void DrawOverlayCircle(UT_Point const& centre, float radius);
    // Gives the traced contour's inked sides the pen's colour id.
    void TakePenColor(GR_StrokeData& stroke) const;
    void EraseOverlayCircle(UT_Point const& centre, float radius);

private:
    DT_OverlayWindow* OverlayWindow() const;
    void RequestRedraw() const;
    float RadiusAt(float pressure) const;

    std::unique_ptr<DT_FreehandRecorder> m_recorder;
    bool m_drawing = false;
    UT_Point m_lastPoint;
    VS_RGBA m_color{0, 0, 0, 255};
    std::unique_ptr<BM_PixelMap<BM_Pixel2>> m_workMap;
    float m_overlayRadius = -1.0f;
};
