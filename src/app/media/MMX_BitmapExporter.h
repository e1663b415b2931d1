#pragma once

#include "document/scene/AS_SceneExportIterator.h"
#include "document/scene/MMX_FrameRenderer.h"

class SR_BitMapRenderer;
class VL_View;
class VS_Canvas;

// Renders the frames of a movie export into one canvas, numbered from 0 across every exported scene in turn. In
// scene-planning mode the frames go through the scene camera; otherwise through the given drawing view, or a view
// over 5000 units when none is given.
class MMX_BitmapExporter
{
public:
    // The renderer, the canvas and the view are not owned; the canvas is made at its own size, 32 bits deep.
    MMX_BitmapExporter(SR_BitMapRenderer* renderer, VS_Canvas* canvas, const AS_SceneExportIterator& frames,
                       VL_View* view);
    virtual ~MMX_BitmapExporter();
    MMX_BitmapExporter(const MMX_BitmapExporter&) = delete;
    MMX_BitmapExporter& operator=(const MMX_BitmapExporter&) = delete;

    // False when the export frame lies past the last exported frame; the canvas is then left as it was.
    bool RenderFrame(int frame);

    // The first frame of the project's current scene through its camera, at the canvas's size: the preview of the
    // export's settings.
    static void GetSampleImage(const AS_SceneExportIterator& frames, SR_BitMapRenderer* renderer, VS_Canvas* canvas);

private:
    SR_BitMapRenderer* m_renderer = nullptr;
    VS_Canvas* m_canvas = nullptr;
    VL_View* m_view = nullptr;
    bool m_ownsView = false;
    AS_SceneExportIterator m_frames;
    MMX_FrameRenderer m_frameRenderer;
};
