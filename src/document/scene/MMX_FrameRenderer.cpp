/*
 * Draws a scene frame into a canvas along one of two paths chosen by m_sceneMode: composing the
 * whole scene for a camera view, or drawing single levels through the view. Setup must come before
 * SetRenderScene, which reads the canvas and the mode to set the background and copy the
 * composition order. Both paths then check what they need, silently draw nothing if something is
 * missing, and hand their drawing step to DrawFrame. The canvas and scene are borrowed and must
 * outlive the renders that use them.
 */
#include "document/scene/MMX_FrameRenderer.h"

#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DopeSheetCompositor.h"
#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/AS_DopeSheetRenderData.h"
#include "document/scene/AS_DopeSheetRenderer.h"
#include "document/scene/AS_LevelIds.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/VL_SceneViews.h"
#include "foundation/units/UT_Rect.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_RendererAdaptor.h"

#include <functional>
#include <vector>

namespace MMX_FrameRendererParts {

// The scene's palettes and the canvas stay bound to the context for one render, and are let go even when drawing
// throws: the context outlives the render and must not keep a scene that may go.
class RenderBinding
{
public:
    // Each call returns what was bound before, and that is kept for the destructor to put back.
    RenderBinding(CGraphicOps& ops, const CDopeSheetObj& scene, VS_Canvas* canvas)
        : m_ops(ops), m_palettes(ops.AttachPalettes(scene.GetPalList())), m_canvas(ops.SetVisualCanvas(canvas))
    {
    }
    ~RenderBinding()
    {
        // Restored in the reverse order of binding.
        m_ops.SetVisualCanvas(m_canvas);
        m_ops.AttachPalettes(m_palettes);
    }
    RenderBinding(const RenderBinding&) = delete;
    RenderBinding& operator=(const RenderBinding&) = delete;

private:
    CGraphicOps& m_ops;
    const GR_PaletteResolver* m_palettes;
    VS_Canvas* m_canvas;
};

// A zero height gives 1 instead of a division by zero; 1920 by 1080 gives about 1.78.
float AspectOf(double width, double height)
{
    return height != 0.0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
}

} // namespace MMX_FrameRendererParts

MMX_FrameRenderer::MMX_FrameRenderer() = default;

MMX_FrameRenderer::~MMX_FrameRenderer()
{
    ReleaseView();
}

// Deletes the view only when the renderer made it. Clearing both fields makes a second call
// harmless and keeps a view supplied later from being taken for an owned one.
void MMX_FrameRenderer::ReleaseView()
{
    if (m_ownsView)
        delete m_view;
    m_view = nullptr;
    m_ownsView = false;
}

void MMX_FrameRenderer::Setup(bool sceneMode, unsigned width, unsigned height, VS_Canvas* canvas, VL_View* view,
                              GR_RendererAdaptor* adaptor, int depth)
{
    m_canvas = canvas;
    if (m_canvas) {
        m_canvas->Create(width, height, static_cast<unsigned>(depth));
        m_canvas->SetWindowPos(0, 0, width, height);
    }
    // The context is created on the first call and then kept, so an adaptor passed to a later call
    // has no effect on it.
    if (!m_graphicOps)
        m_graphicOps = std::make_unique<CGraphicOps>(adaptor ? adaptor : CGraphicOps::DefaultRenderer());
    // Must run before m_view is overwritten, or a view made by an earlier call would leak.
    ReleaseView();
    m_view = view;
    m_sceneMode = sceneMode;
    if (!m_view) {
        if (sceneMode) {
            m_view = new VL_CameraView(VL_CameraView::Front, 1.0f);
        } else {
            auto* drawingView = new VL_DrawingView();
            drawingView->SetFramedSize(MMX_FrameRenderer::s_drawingField);
            m_view = drawingView;
        }
        m_ownsView = true;
    }
    m_graphicOps->SetRenderMode(!sceneMode);
    m_graphicOps->SetWindowCoord(UT_Rect(0, 0, static_cast<int>(width), static_cast<int>(height)));
    // Starts with the canvas's shape; in scene mode RenderScene replaces it with the camera's when
    // there is a camera.
    m_view->SetAspectRatio(MMX_FrameRendererParts::AspectOf(width, height));
}

void MMX_FrameRenderer::SetRenderScene(const CDopeSheetObj* scene)
{
    // Setting the same scene again does nothing, so the copied order stays as it was taken.
    // Passing null first makes the next call copy it afresh.
    if (scene == m_scene)
        return;
    m_compositionOrder.reset();
    m_scene = scene;
    if (!m_scene)
        return;
    if (m_canvas) {
        // A local copy, so clearing the alpha leaves the scene's own colour untouched.
        VS_RGBA background = m_scene->GetBackgroundColor();
        background.a = 0;
        m_canvas->SetBackground(background);
    }
    const AS_SPCompositionOrder* order = m_scene->GetSPCompositionOrder();
    // Without a copied order RenderScene draws nothing; drawing mode reads the scene's live order
    // instead.
    if (!m_sceneMode || !order)
        return;
    // The compositor skips entries left out of scene planning; a rendered frame shows them all, and the live order
    // keeps its own flags.
    m_compositionOrder = std::make_unique<AS_SPCompositionOrder>();
    m_compositionOrder->CopyFrom(*order);
    for (int index = 0; index < m_compositionOrder->GetSize(); ++index)
        m_compositionOrder->SetConsidered(index, true);
}

void MMX_FrameRenderer::Render(int frame)
{
    if (m_sceneMode)
        RenderScene(frame);
    else
        RenderLevels(nullptr, frame);
}

void MMX_FrameRenderer::Render(const AS_CellIterator& iterator)
{
    if (m_sceneMode)
        RenderScene(iterator.GetCurrentFrame());
    else
        RenderLevels(&iterator, iterator.GetCurrentFrame());
}

// Dereferences the context, scene and canvas unchecked, so callers must test them first. The
// binding is made before BeginDraw, so the early return also restores the context.
void MMX_FrameRenderer::DrawFrame(const std::function<void(CGraphicOps&)>& draw)
{
    CGraphicOps& ops = *m_graphicOps;
    const MMX_FrameRendererParts::RenderBinding binding(ops, *m_scene, m_canvas);
    // A canvas that cannot draw leaves the frame undrawn.
    if (!m_canvas->BeginDraw(false, true))
        return;
    GR_RendererAdaptor* adaptor = ops.GetRenderer();
    if (adaptor)
        adaptor->StartNewImage();
    draw(ops);
    if (adaptor)
        adaptor->FinishImage();
    m_canvas->EndDraw(true);
}

void MMX_FrameRenderer::RenderScene(int frame)
{
    if (!m_scene || !m_canvas || !m_graphicOps || !m_view || !m_compositionOrder)
        return;
    DrawFrame([&](CGraphicOps& ops) {
        AS_CameraLevelObj* camera = m_scene->GetCurrentCamera();
        // Set even when null, so the view does not keep the camera of an earlier render.
        m_view->SetCamera(camera);
        if (camera) {
            const float aspect = MMX_FrameRendererParts::AspectOf(camera->GetWidth(), camera->GetHeight());
            m_view->SetAspectRatio(aspect);
            // The picture is the camera's frame: nothing may shrink it to fit a frame of another shape, as an
            // editor window wider than the camera does.
            m_view->SetReferenceAspectRatio(aspect);
        }
        AS_DopeSheetRenderData renderData;
        AS_DopeSheetCompositor().Compose(&renderData, m_compositionOrder.get(), frame, kNoLevelId, camera, false, false,
                                         false, true, VL_View::CameraView);
        // The bounds come from the composed data, so Compose has to run first. The view then
        // receives the box and the order before it sets up the context for drawing.
        VS_Vector sceneMin;
        VS_Vector sceneMax;
        renderData.GetBoundingCube(sceneMin, sceneMax);
        m_view->SetSceneBox(sceneMin, sceneMax);
        m_view->SetCompositionOrder(m_compositionOrder.get());
        m_view->SetupGraphicOps(ops, frame);
        AS_DopeSheetRenderer().Draw(ops, renderData, nullptr);
    });
}

// Gathers the levels in drawing order, bottom one first, before the canvas is opened. A null
// iterator means the visible levels of the exposure group.
void MMX_FrameRenderer::RenderLevels(const AS_CellIterator* iterator, int frame)
{
    if (!m_scene || !m_canvas || !m_graphicOps || !m_view)
        return;
    std::vector<AS_DopeSheetLevelObj*> levels;
    if (iterator) {
        // The walk lists the selection from the current level on; the first level is drawn last, on top.
        AS_CellIterator walk(*iterator);
        // Inserting at the front reverses the walk: levels met as A, B, C are stored as C, B, A,
        // so A is drawn last. The starting level is taken before the first step, and null levels
        // are skipped.
        do {
            if (AS_DopeSheetLevelObj* level = walk.GetCurrentLevelPtr())
                levels.insert(levels.begin(), level);
        } while (walk.NextLevel());
    } else if (const AS_SPCompositionOrder* order = m_scene->GetSPCompositionOrder()) {
        // Index order is drawing order here, so a level with a higher index covers one with a
        // lower index.
        for (int index = 0; index < order->GetVisibleSize(AS_COVisIdx::kExposureGroup); ++index)
            if (AS_DopeSheetLevelObj* level = order->GetLevelVisiblePtr(AS_COVisIdx::kExposureGroup, index))
                levels.push_back(level);
    }
    // An empty list still begins and ends a frame on the canvas.
    DrawFrame([&](CGraphicOps& ops) {
        m_view->SetupGraphicOps(ops, frame);
        for (AS_DopeSheetLevelObj* level : levels)
            level->Draw(ops, frame);
    });
}

std::pair<unsigned, unsigned> MMX_FrameRenderer::GetCanvasSize() const
{
    return m_canvas ? m_canvas->GetDimension() : std::pair<unsigned, unsigned>(0, 0);
}
