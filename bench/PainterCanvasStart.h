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
#include "render/qpainter/VS_FrameworkCG.h"
#include "uikit/RegisterUikitTypes.h"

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
