#pragma once

// The start-up of the benchmarks that drive the drawing tools through views: every layer's types registered and the
// painter canvas installed, as the application starts (the canvas renderers draw, the painter's framework makes the
// views' canvases). The QApplication must exist first.
#include "app/RegisterAppTypes.h"
#include "document/RegisterDocumentTypes.h"
#include "foundation/RegisterFoundationTypes.h"
#include "graphics/RegisterGraphicsTypes.h"
#include "graphics/canvas/VS_Framework.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "render/qpainter/VS_CanvasCG.h"
#include "render/qpainter/VS_FrameworkCG.h"
#include "uikit/RegisterUikitTypes.h"

#include <QImage>
#include <QPainter>

inline void StartAsTheApplicationOnThePainterCanvas()
{
    RegisterFoundationTypes();
    RegisterGraphicsTypes();
    RegisterDocumentTypes();
    RegisterUikitTypes();
    RegisterAppTypes();
    GR_InstallCanvasRenderers();
    VS_FrameworkCG::Install();
    VS_Framework::CreateCoreGraphicsFramework();
}

// The format of a view's backing store in the program on its X server (checked in the running program under Xvfb at
// 24 bits: the camera view's painter draws into a 32-bit ARGB premultiplied image). A view drawn for speed should be
// measured on it: the painter has fast paths for this format that the bitmap canvas's byte order does not take.
inline constexpr QImage::Format kWindowCanvasFormat = QImage::Format_ARGB32_Premultiplied;

// One frame of a window canvas as a view's paint event draws it: a painter opened on the backing store's image for the
// frame, set up as the program's paint scope sets it, and shared with the window canvases while the frame lasts.
class WindowCanvasFrame
{
public:
    explicit WindowCanvasFrame(QImage& backingStore) : m_painter(&backingStore)
    {
        SetCurrentCGContext::SetUpWindowPainter(m_painter, backingStore.height());
        VS_CanvasCG::s_context = &m_painter;
    }
    ~WindowCanvasFrame() { VS_CanvasCG::s_context = nullptr; }
    WindowCanvasFrame(WindowCanvasFrame const&) = delete;
    WindowCanvasFrame& operator=(WindowCanvasFrame const&) = delete;

private:
    QPainter m_painter;
};
