#pragma once

#include "app/views/QDSCanvasImplementation.h"

#include <QOpenGLWidget>

class QSurfaceFormat;

// The canvas widget of the OpenGL renderer. All of them share one context family (the application sets
// Qt::AA_ShareOpenGLContexts before it starts), so display lists and textures made for one editor serve them all.
// The widget draws into a framebuffer that Qt composes into the window, so nothing swaps buffers after a paint: the
// OpenGL canvas finishes its own frames.
class QDSCanvasGL : public QOpenGLWidget, public QDSCanvasImplementation
{
    Q_OBJECT

public:
    explicit QDSCanvasGL(QWidget* parent);
    ~QDSCanvasGL() override;

    QWidget* GetWidget() override { return this; }
    void Update() override { update(); }
    void MakeCurrent() override { makeCurrent(); }
    void Repaint() override { repaint(); }

    // Alpha, depth 24 and stencil 8: what every OpenGL canvas draws with.
    static QSurfaceFormat Format();

    // Makes the context every OpenGL canvas shares with; false, making nothing, when no OpenGL context can be made.
    // Must run before the first canvas widget is built.
    static bool CommonContextGLCreate();
    static void CommonContextGLDestroy();
    // Makes the shared context current; nothing when there is none.
    static void CommonContextGLSetCurrent();

public slots:
    void GetDelegate(QObject** delegate);

protected:
    void paintGL() override;
};
