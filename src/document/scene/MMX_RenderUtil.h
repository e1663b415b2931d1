#pragma once

class AS_DopeSheetDrawingObj;
class CM_PaletteList;
class GR_RendererAdaptor;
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
};
