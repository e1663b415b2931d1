#pragma once

class AS_DopeSheetDrawingObj;
class AS_MediaObj;
class CM_PaletteList;
class GR_RendererAdaptor;
class MMX_FrameRenderer;
class VS_Canvas;
struct VS_RGBA;

// Off-screen rendering helpers shared by the dope sheet, the library and the exporters.
class MMX_RenderUtil
{
public:
    // Margin, in model units, kept around a drawing fitted into a canvas.
    static constexpr double kFitMargin = 100.0;

    // Draws the drawing centred and fitted (with its margin) into the whole canvas on the background, with the
    // palettes. A null or empty drawing only clears the canvas to its current background.
    static void RenderDrawing(AS_DopeSheetDrawingObj* drawing, const CM_PaletteList* palettes, VS_Canvas* canvas,
                              const VS_RGBA& background, GR_RendererAdaptor* adaptor);
    // Renders a frame of the media's scene through a camera of the renderer's canvas size, with a renderer set up
    // in scene mode. The scene is left as it was: nothing added, its current camera given back. False when the
    // media cannot be loaded.
    static bool RenderMedia(MMX_FrameRenderer& renderer, AS_MediaObj* media, unsigned frame);
    // A media whose scene is one drawing level renders as that level's drawing at the frame, fitted to the canvas;
    // any other as a scene. False when nothing was rendered.
    static bool RenderMediaAsSceneOrDrawing(VS_Canvas* canvas, const VS_RGBA& background, GR_RendererAdaptor* adaptor,
                                            MMX_FrameRenderer& renderer, AS_MediaObj* media, unsigned frame);
};
