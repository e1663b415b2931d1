/*
 * Turns a drawing, or one frame of a media's scene, into pixels on a canvas. A drawing goes
 * straight through CGraphicOps with a projection computed from its bounding box; a scene goes
 * through the frame renderer, looking through a temporary camera. The combined entry point opens
 * the media's cells, takes the drawing path when the scene amounts to one drawing level, and
 * otherwise falls back to the scene path. Canvas, camera and render scene are borrowed state, put
 * back after use.
 */
#include "document/scene/MMX_RenderUtil.h"

#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_LevelIds.h"
#include "document/scene/AS_MediaObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/MMX_FrameRenderer.h"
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
#include <memory>

namespace MMX_RenderUtilFit {

// The projection that puts a square field of model units, centred on centre, inside a canvas of width × height
// pixels: the field spans the canvas's shorter side, y up.
VS_Matrix FieldToDevice(const GR_Point2d& centre, double field, unsigned width, unsigned height)
{
    // The shorter side decides the scale: a field of 2160 on 1920 x 1080 pixels gives 2 units per
    // pixel, so scaleX is 1/1920 and scaleY 1/1080, and a point 1080 units above the centre lands
    // on 1, the top edge. The lower bound of 1 keeps a canvas of zero width or height from
    // dividing by zero.
    const double unitsPerPixel = field / static_cast<double>(std::max(1u, std::min(width, height)));
    const auto scaleX = static_cast<float>(2.0 / (unitsPerPixel * static_cast<double>(std::max(1u, width))));
    const auto scaleY = static_cast<float>(2.0 / (unitsPerPixel * static_cast<double>(std::max(1u, height))));
    // The translation is in model units, so it has to take effect before the scaling; swapping the
    // factors would leave the offset unscaled.
    return VS_Matrix::CreateTranslate(VS_Vector(static_cast<float>(-centre.x), static_cast<float>(-centre.y), 0.0f)) *
           VS_Matrix::CreateScale(VS_Vector(scaleX, scaleY, 1.0f));
}

// While a media frame renders, the scene looks through the picture's own camera and the renderer holds the scene;
// both are given back even when drawing throws, so the media's scene is never left changed.
class PictureCamera
{
public:
    // The previous camera is read in the initialiser list, before the body replaces it.
    PictureCamera(MMX_FrameRenderer& renderer, CDopeSheetObj& scene, AS_CameraLevelObj* camera)
        : m_renderer(renderer), m_scene(scene), m_previous(scene.GetCurrentCamera())
    {
        m_scene.SetCurrentCamera(camera);
        m_renderer.SetRenderScene(&m_scene);
    }
    ~PictureCamera()
    {
        m_renderer.SetRenderScene(nullptr);
        m_scene.SetCurrentCamera(m_previous);
    }
    // A copy would run the restoring destructor a second time, so copying is ruled out.
    PictureCamera(const PictureCamera&) = delete;
    PictureCamera& operator=(const PictureCamera&) = delete;

private:
    MMX_FrameRenderer& m_renderer;
    CDopeSheetObj& m_scene;
    AS_CameraLevelObj* m_previous;
};

} // namespace MMX_RenderUtilFit

void MMX_RenderUtil::RenderDrawing(AS_DopeSheetDrawingObj* drawing, const CM_PaletteList* palettes, VS_Canvas* canvas,
                                   const VS_RGBA& background, GR_RendererAdaptor* adaptor)
{
    if (canvas == nullptr)
        return;
    GR_DrawingObj* content = drawing != nullptr ? drawing->GetDrawingObj() : nullptr;
    if (content == nullptr || adaptor == nullptr) {
        // EndDraw is paired only with a BeginDraw that succeeded, here and in the normal path
        // below.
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

    // An empty box is not inflated, so its extent cannot grow into a field of margins alone.
    GR_Box2d box = content->GetWorldBBox();
    if (!box.IsEmpty())
        box.Inflate(kFitMargin);
    // The larger extent, rounded up, becomes the square field: an inflated box of 500 by 350.5
    // gives a field of 500.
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

bool MMX_RenderUtil::RenderMedia(MMX_FrameRenderer& renderer, AS_MediaObj* media, unsigned frame)
{
    AS_CellIterator cells;
    if (media == nullptr || !media->GetCellIterator(cells) || cells.GetDopeSheet() == nullptr)
        return false;
    const auto [width, height] = renderer.GetCanvasSize();
    // Declared before the guard below and therefore destroyed after it: the scene has its own
    // camera back by the time this one is deleted.
    const std::unique_ptr<AS_CameraLevelObj> camera(AS_CameraLevelObj::BuildCamera(
        UT_String(), kNoLevelId, 1, static_cast<int>(std::max(1u, width)), static_cast<int>(std::max(1u, height))));
    const MMX_RenderUtilFit::PictureCamera picture(renderer, *cells.GetDopeSheet(), camera.get());
    renderer.Render(static_cast<int>(frame));
    return true;
}

bool MMX_RenderUtil::RenderMediaAsSceneOrDrawing(VS_Canvas* canvas, const VS_RGBA& background,
                                                 GR_RendererAdaptor* adaptor, MMX_FrameRenderer& renderer,
                                                 AS_MediaObj* media, unsigned frame)
{
    AS_CellIterator cells;
    if (media != nullptr && media->GetCellIterator(cells) && cells.GetDopeSheet() != nullptr) {
        const AS_SPCompositionOrder* order = cells.GetDopeSheet()->GetSPCompositionOrder();
        // The fitted path needs exactly one visible level in the all-levels group and a level at
        // index 0.
        if (order != nullptr && order->GetVisibleSize(AS_COVisIdx::kAllLevelsGroup) == 1 && order->GetSize() > 0) {
            // The cast is null for a level of another kind, such as a sound or a peg, and control
            // then drops to the scene path.
            if (auto* level = dynamic_cast<AS_DrawingLevelObj*>(order->GetLevelPtr(0))) {
                RenderDrawing(level->GetDrawing(frame), level->GetPalettes(), canvas, background, adaptor);
                return true;
            }
        }
    }
    return RenderMedia(renderer, media, frame);
}
