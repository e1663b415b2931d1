#include "document/scene/MMX_RenderUtil.h"

#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_RendererAdaptor.h"
#include "graphics/drawing/GR_DrawingObj.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/VS_Matrix.h"

#include <algorithm>
#include <cmath>

namespace MMX_RenderUtilFit {

// The projection that puts a square field of model units, centred on centre, inside a canvas of width × height
// pixels: the field spans the canvas's shorter side, y up.
VS_Matrix FieldToDevice(const GR_Point2d& centre, double field, unsigned width, unsigned height)
{
    const double unitsPerPixel = field / static_cast<double>(std::max(1u, std::min(width, height)));
    const auto scaleX = static_cast<float>(2.0 / (unitsPerPixel * static_cast<double>(std::max(1u, width))));
    const auto scaleY = static_cast<float>(2.0 / (unitsPerPixel * static_cast<double>(std::max(1u, height))));
    return VS_Matrix::CreateTranslate(VS_Vector(static_cast<float>(-centre.x), static_cast<float>(-centre.y), 0.0f)) *
           VS_Matrix::CreateScale(VS_Vector(scaleX, scaleY, 1.0f));
}

} // namespace MMX_RenderUtilFit

void MMX_RenderUtil::RenderDrawing(AS_DopeSheetDrawingObj* drawing, const CM_PaletteList* palettes, VS_Canvas* canvas,
                                   const VS_RGBA& background, GR_RendererAdaptor* adaptor)
{
    if (canvas == nullptr)
        return;
    GR_DrawingObj* content = drawing != nullptr ? drawing->GetDrawingObj() : nullptr;
    if (content == nullptr || adaptor == nullptr) {
        if (canvas->BeginDraw(false, true))
            canvas->EndDraw(true);
        return;
    }
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    canvas->GetWindowPos(x, y, width, height);

    CGraphicOps ops{adaptor};
    ops.AttachPalettes(palettes);
    ops.SetWindowCoord(UT_Rect(0, 0, static_cast<int>(width), static_cast<int>(height)));

    GR_Box2d box = content->GetWorldBBox();
    if (!box.IsEmpty())
        box.Inflate(kFitMargin);
    const double boxWidth = box.GetMax().x - box.GetMin().x;
    const double boxHeight = box.GetMax().y - box.GetMin().y;
    // An empty drawing still gets a field of one unit, so the projection stays finite.
    const double field = std::max(1.0, std::ceil(std::max(boxWidth, boxHeight)));
    ops.SetViewMatrix(MMX_RenderUtilFit::FieldToDevice(box.GetCenter(), field, width, height));

    VS_Canvas* previous = ops.SetVisualCanvas(canvas);
    canvas->SetBackground(background);
    if (canvas->BeginDraw(false, true)) {
        adaptor->StartNewImage();
        content->Draw(ops);
        adaptor->FinishImage();
        canvas->EndDraw(true);
    }
    ops.SetVisualCanvas(previous);
}
