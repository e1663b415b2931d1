#pragma once

class CCanvasView;
class QObject;
class QWidget;

// What an editor window asks of its canvas widget, whichever back end draws it: the OpenGL widget (QDSCanvasGL) or
// the painter widget (QDSCanvasWidget). The widget draws nothing and handles no input of its own: it hands every
// paint to the canvas view it serves, and names that view as its delegate in the chain of command.
class QDSCanvasImplementation
{
public:
    virtual ~QDSCanvasImplementation();

    virtual QWidget* GetWidget() = 0;
    // A deferred repaint.
    virtual void Update() = 0;
    virtual void MakeCurrent() = 0;
    // An immediate repaint.
    virtual void Repaint() = 0;

    // The view the widget serves, not owned: set when the editor window attaches an editor environment, null
    // before and after.
    void SetCanvasView(CCanvasView* view) { m_delegate = view; }
    CCanvasView* GetCanvasView() const { return m_delegate; }

    // The canvas widget the editor windows build: the OpenGL one when useOpenGL is set, else the painter one.
    static QDSCanvasImplementation* Create(bool useOpenGL, QWidget* parent);

    // Chooses the rendering framework at start-up from the preferred renderer type and answers whether the editor
    // windows use OpenGL. The painter renderer is tried when asked for; OpenGL is used only when a context can be
    // made, otherwise the painter renderer takes over and the user is told why.
    static bool SelectRenderingFramework(int preferredRenderer);

protected:
    // The delegate's paint; nothing while no view is attached.
    void PaintDelegate();
    void WriteDelegate(QObject** delegate) const;

private:
    CCanvasView* m_delegate = nullptr;
};
