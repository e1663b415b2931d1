/*
 * Renders one two-level scene twice, through a scene view on an OpenGL widget and through the
 * default scene object on a painter canvas, and compares the pictures pixel by pixel. Both paths
 * share the fixture's project, settings and camera view, so a difference comes from the drawing
 * path and not from the scene. The OpenGL objects live in an inner block that closes before the
 * shared context is destroyed.
 */
#include "app/views/CSceneView.h"

#include "app/views/CSceneDefaultCanvasObj.h"
#include "app/views/CanvasViewTestSupport.h"
#include "app/views/PaintLevel.h"
#include "app/views/QDSCanvasGL.h"
#include "app/views/ViewsFixture.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/VL_SceneViews.h"
#include "graphics/context/GR_GraphicOpsCanvas.h"
#include "render/editor/CCanvas.h"
#include "render/opengl/VS_CanvasGLQt.h"
#include "render/qpainter/VS_CanvasCG.h"

#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace canvas_test;

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 90;
// Per channel: the two back ends place edges a pixel apart and blend colours slightly differently.
constexpr int kTolerance = 8;

// Alpha is ignored. With a painter red of 200, a GL red of 208 still passes and 209 does not.
bool Near(QColor const& gl, VS_RGBA const& painter)
{
    return std::abs(gl.red() - painter.r) <= kTolerance && std::abs(gl.green() - painter.g) <= kTolerance &&
           std::abs(gl.blue() - painter.b) <= kTolerance;
}

class SceneViewGLTest : public ViewsFixture
{
protected:
    SceneViewGLTest()
    {
        m_scene = m_project->GetDopeSheetAt(0);
        // The levels overlap from -200 to 200, so the picture also depends on which one is drawn
        // on top.
        for (auto [left, right, color] :
             {std::tuple{-2000.0, 200.0, kPaintRed}, std::tuple{-200.0, 2000.0, kPaintBlue}}) {
            DopeSheetLevelId const id = m_scene->GetNextLevelId();
            m_scene->AddLevel(new PaintLevel(id, left, right, color));
        }
        m_cameraView.SetCamera(m_scene->GetCurrentCamera());
    }

    // The same frame through the default scene object on the painter canvas.
    void DrawReference(VS_CanvasCG& canvas)
    {
        CSceneCanvasObj::Sources sources;
        sources.animationSet = m_project.get();
        sources.settings = &m_settings;
        sources.view = &m_cameraView;
        CSceneDefaultCanvasObj scene(sources);
        CGraphicOps ops(nullptr);
        ops.SetRenderMode(false);
        ops.SetWindowCoord(UT_Rect(0, 0, kWidth, kHeight));
        // The cast keeps the ratio at 1.33; integer division of 120 by 90 would give 1.
        m_cameraView.SetAspectRatio(static_cast<double>(kWidth) / kHeight);
        canvas.SetBackground(kPaintWhite);
        ASSERT_TRUE(canvas.BeginDraw(true, true));
        {
            // The inner scope ends the binding of ops to the canvas before EndDraw is called.
            GR_GraphicOpsCanvas binding(ops, &canvas);
            scene.Draw(ops);
        }
        canvas.EndDraw(true);
    }

    CDopeSheetObj* m_scene = nullptr;
    // The base class constructor has already created the project, so its pointer can be used here.
    SPO_SettingsMgr m_settings{m_project.get()};
    VL_CameraView m_cameraView;
};

} // namespace

TEST_F(SceneViewGLTest, TheCameraViewOfATwoLevelSceneMatchesThePainterPicture)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "no OpenGL here: run under tests/run-under-xvfb";
    // Made before the widget and destroyed after the block below, so the widget, its canvas and
    // the view are gone by then.
    ASSERT_TRUE(QDSCanvasGL::CommonContextGLCreate());
    {
        QDSCanvasGL widget(nullptr);
        widget.setFixedSize(kWidth, kHeight);
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));

        VS_CanvasGLQt visual;
        ASSERT_TRUE(visual.Create(PL_Window(&widget)));
        FakeWindow window(&widget);
        window.visual = &visual;
        FakeEnvironment environment;
        environment.view = &m_cameraView;
        environment.window = &window;
        CSceneView view(m_project.get(), &m_settings, false, "CameraView");
        view.SetEnvironment(&environment);
        view.GetCanvas()->SetWindow(PL_Window(&widget), &visual);
        // Runs once the view has its environment and its canvas has a window and visual.
        view.OnInitialUpdate();
        visual.SetBackground(kPaintWhite);
        widget.SetCanvasView(&view);

        // Grabbing renders the widget, so the view must be attached by now.
        QImage const frame = widget.grabFramebuffer();
        ASSERT_FALSE(frame.isNull());
        VS_CanvasCG reference(kWidth, kHeight, false);
        DrawReference(reference);

        int differing = 0;
        int painted = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                VS_RGBA const expected = reference.GetPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
                if (expected != kPaintWhite)
                    ++painted;
                // The framebuffer can be larger than the widget on a scaled display, so
                // coordinates are mapped: in a frame 240 wide, x = 30 reads column 60.
                if (!Near(frame.pixelColor(frame.width() * x / kWidth, frame.height() * y / kHeight), expected))
                    ++differing;
            }
        }
        // Guards against two blank pictures passing as equal: over 1080 of the 10800 reference
        // pixels must be painted, while fewer than 540 may differ.
        EXPECT_GT(painted, kWidth * kHeight / 10) << "the levels fill a good part of the picture";
        // Only pixels along edges may differ.
        EXPECT_LT(differing, kWidth * kHeight / 20) << differing << " pixels differ";

        // The view is destroyed before the widget, which was declared earlier, so the widget has
        // to let go of it first.
        widget.SetCanvasView(nullptr);
        view.GetCanvas()->SetWindow(PL_Window(), nullptr);
        view.OnDisconnect();
        view.SetEnvironment(nullptr);
    }
    QDSCanvasGL::CommonContextGLDestroy();
}
