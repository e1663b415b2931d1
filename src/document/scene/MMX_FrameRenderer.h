#pragma once

#include <functional>
#include <memory>
#include <utility>

class AS_CellIterator;
class AS_CompositionOrder;
class CDopeSheetObj;
class CGraphicOps;
class GR_RendererAdaptor;
class VL_View;
class VS_Canvas;

// Renders frames of a scene into an off-screen canvas, without an editor window: in scene mode through a camera
// view and the scene compositor, in drawing mode level by level through a drawing view. Set up once; the scene may
// change between renders.
class MMX_FrameRenderer
{
public:
    // Units across a drawing view made for drawing mode.
    static constexpr int s_drawingField = 5000;

    MMX_FrameRenderer();
    ~MMX_FrameRenderer();
    MMX_FrameRenderer(const MMX_FrameRenderer&) = delete;
    MMX_FrameRenderer& operator=(const MMX_FrameRenderer&) = delete;

    // Makes the canvas width × height × depth and the target. Without a view, scene mode makes a camera view and
    // drawing mode a drawing view over 5000 units; the renderer owns what it makes, never a view it is given.
    // A null adaptor means the application's default renderer.
    void Setup(bool sceneMode, unsigned width, unsigned height, VS_Canvas* canvas, VL_View* view,
               GR_RendererAdaptor* adaptor, int depth);
    // The scene renders on the scene's background colour (alpha 0); scene mode works on its own copy of the scene's
    // composition order with every entry taking part. The scene is not owned.
    void SetRenderScene(const CDopeSheetObj* scene);
    void Render(int frame);
    // Drawing mode: the iterator's selected levels at its frame, the first one on top. Scene mode: its frame.
    void Render(const AS_CellIterator& iterator);
    // Width and height of the canvas; 0 and 0 without one.
    std::pair<unsigned, unsigned> GetCanvasSize() const;

    bool IsSceneMode() const { return m_sceneMode; }
    VL_View* GetView() const { return m_view; }
    VS_Canvas* GetCanvas() const { return m_canvas; }
    const CDopeSheetObj* GetRenderScene() const { return m_scene; }

private:
    void ReleaseView();
    // Binds the scene's palettes and the canvas to the context and brackets the drawing with the canvas's and the
    // adaptor's frame.
    void DrawFrame(const std::function<void(CGraphicOps&)>& draw);
    void RenderScene(int frame);
    void RenderLevels(const AS_CellIterator* iterator, int frame);

    VL_View* m_view = nullptr;
    bool m_ownsView = false;
    std::unique_ptr<CGraphicOps> m_graphicOps;
    VS_Canvas* m_canvas = nullptr;
    const CDopeSheetObj* m_scene = nullptr;
    std::unique_ptr<AS_CompositionOrder> m_compositionOrder;
    bool m_sceneMode = false;
};
