/*
 * Turns an export frame number into a scene and a frame within it, and has the frame renderer draw
 * that into the canvas. The constructor settles the view first, since the frame renderer is set up
 * with it once and used for all later frames. Each render attaches a scene and detaches it before
 * returning. The sample image takes a separate path with its own camera view and frame renderer.
 */
#include "app/media/MMX_BitmapExporter.h"

#include "document/scene/AS_CellIterator.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/VL_SceneViews.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/renderer/SR_BitMapRenderer.h"

namespace MMX_BitmapExporterParts {

constexpr int kDepth = 32;
constexpr float kBaseZoom = 1.0f;

std::pair<unsigned, unsigned> SizeOf(VS_Canvas* canvas)
{
    return canvas->GetDimension();
}

} // namespace MMX_BitmapExporterParts

MMX_BitmapExporter::MMX_BitmapExporter(SR_BitMapRenderer* renderer, VS_Canvas* canvas,
                                       const AS_SceneExportIterator& frames, VL_View* view)
    : m_renderer(renderer), m_canvas(canvas), m_view(view), m_frames(frames)
{
    // Scene planning replaces even a view the caller passed; that view stays the caller's, as only
    // views made here are marked as owned.
    if (m_frames.InScenePlanning()) {
        m_view = new VL_CameraView(VL_CameraView::Front, MMX_BitmapExporterParts::kBaseZoom);
        m_ownsView = true;
    } else if (m_view == nullptr) {
        auto* drawingView = new VL_DrawingView();
        drawingView->SetFramedSize(MMX_FrameRenderer::s_drawingField);
        m_view = drawingView;
        m_ownsView = true;
    }
    const auto [width, height] = MMX_BitmapExporterParts::SizeOf(canvas);
    m_frameRenderer.Setup(m_frames.InScenePlanning(), width, height, canvas, m_view, renderer,
                          MMX_BitmapExporterParts::kDepth);
}

MMX_BitmapExporter::~MMX_BitmapExporter()
{
    // The frame renderer still points at the view; it never deletes a view it was given.
    if (m_ownsView)
        delete m_view;
}

bool MMX_BitmapExporter::RenderFrame(int frame)
{
    // Walking a copy leaves m_frames at its starting point, so frames can be asked for in any
    // order.
    AS_SceneExportIterator scenes(m_frames);
    AS_CellIterator iterator;
    while (scenes.GetNextIterator(iterator)) {
        m_frameRenderer.SetRenderScene(iterator.GetDopeSheet());
        const int top = iterator.GetTopFrame();
        const int bottom = iterator.GetBottomFrame();
        // The number left is an offset into this scene. With scenes of frames 1 to 10 and 1 to 5,
        // export frame 12 passes the first (1 + 12 > 10), becomes 12 - 10 = 2, and lands on frame
        // 3 of the second.
        if (top + frame <= bottom) {
            iterator.SetCurrentFrame(top + frame);
            m_frameRenderer.Render(iterator);
            // The scene's order copy made by the export iterator goes with it; the renderer must not keep the scene.
            m_frameRenderer.SetRenderScene(nullptr);
            return true;
        }
        frame -= bottom - top + 1;
    }
    m_frameRenderer.SetRenderScene(nullptr);
    return false;
}

void MMX_BitmapExporter::GetSampleImage(const AS_SceneExportIterator& frames, SR_BitMapRenderer* renderer,
                                        VS_Canvas* canvas)
{
    CAnimationSetObj* project = frames.GetAnimationSet();
    if (project == nullptr || project->GetCurrentDopeSheet() == nullptr)
        return;
    // Declared before the frame renderer that points at it, so it is destroyed after it.
    VL_CameraView view(VL_CameraView::Front, MMX_BitmapExporterParts::kBaseZoom);
    MMX_FrameRenderer frameRenderer;
    const auto [width, height] = MMX_BitmapExporterParts::SizeOf(canvas);
    frameRenderer.Setup(true, width, height, canvas, &view, renderer, MMX_BitmapExporterParts::kDepth);
    frameRenderer.SetRenderScene(project->GetCurrentDopeSheet());
    frameRenderer.Render(0);
    frameRenderer.SetRenderScene(nullptr);
}
