/*
 * Connects canvas widgets to the canvas view they serve, and picks the renderer at start-up.
 * SelectRenderingFramework must run before Create, since its result tells which widget kind to
 * build and it prepares the shared OpenGL context. After that, paints and delegate queries go to
 * the attached view.
 */
#include "app/views/QDSCanvasImplementation.h"

#include "app/views/CCanvasView.h"
#include "app/views/QDSCanvasGL.h"
#include "app/views/QDSCanvasWidget.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/canvas/VS_Framework.h"
#include "render/opengl/VS_FrameworkGL.h"
#include "render/qpainter/VS_CanvasCG.h"
#include "render/qpainter/VS_FrameworkCG.h"

QDSCanvasImplementation::~QDSCanvasImplementation() = default;

void QDSCanvasImplementation::PaintDelegate()
{
    if (m_delegate)
        m_delegate->HandlePaintEvent();
}

// With no view attached, null is written, so the caller's old value does not survive. A null
// argument is ignored.
void QDSCanvasImplementation::WriteDelegate(QObject** delegate) const
{
    if (delegate)
        *delegate = m_delegate;
}

QDSCanvasImplementation* QDSCanvasImplementation::Create(bool useOpenGL, QWidget* parent)
{
    // A non-null parent owns the new widget, as usual in Qt.
    if (useOpenGL)
        return new QDSCanvasGL(parent);
    return new QDSCanvasWidget(parent);
}

bool QDSCanvasImplementation::SelectRenderingFramework(int preferredRenderer)
{
    VS_FrameworkGL::Install();
    VS_FrameworkCG::Install();
    // The canvases draw with the renderer chosen here until the program ends, whatever the preference says later.
    SetCurrentCGContext::FixRenderer(SetCurrentCGContext::s_rendererType);
    if (preferredRenderer == SetCurrentCGContext::s_rendererType && VS_Framework::CreateCoreGraphicsFramework())
        return false;
    // The order matters: the shared context is attempted only once the OpenGL framework exists,
    // and failure of either leads to the painter fallback below.
    if (VS_Framework::CreateOpenGLFramework() && QDSCanvasGL::CommonContextGLCreate()) {
        SetCurrentCGContext::FixRenderer(preferredRenderer);
        return true;
    }
    // Without a context every OpenGL canvas would stay blank: the painter draws instead, and the user learns why.
    UT_String const reason(VS_FrameworkGL::GetInstance()->GetStartError());
    // The start error has been read by now, and the painter framework is requested before the
    // message goes up.
    VS_Framework::CreateCoreGraphicsFramework();
    UT_MessageBox(UT_MessageHandler::kWarning, UT_String(),
                  UT_FormatMessage(UT_LoadString(UT_String(u"IDS_APP_OPENGL_UNAVAILABLE"), nullptr), reason));
    return false;
}
