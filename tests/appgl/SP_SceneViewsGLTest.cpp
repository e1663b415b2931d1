// The scene-planning views as the program draws them, on the canvases a user's machine may give them: the camera
// view on the OpenGL canvas against the painter's picture of the same scene, the painter canvas the program falls
// back to without OpenGL, and a click on a peg's path in each view.
#include "app/sceneplanning/SP_CanvasSelectTool.h"
#include "app/sceneplanning/support/SceneToolsFixture.h"

#include "app/views/QDSCanvasGL.h"
#include "app/views/QDSCanvasWidget.h"
#include "document/motion/C3DInterpolation.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/preferences/PR_Preferences.h"
#include "graphics/canvas/VS_Framework.h"
#include "render/opengl/VS_CanvasGLQt.h"
#include "render/qpainter/VS_CanvasCG.h"
#include "render/qpainter/VS_FrameworkCG.h"

#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

using namespace sceneplanning_test;

namespace {

VS_RGBA const kSceneViewsGLTest_Paper(255, 255, 255, 255);

bool SceneViewsGLTest_HasOpenGL()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// A picture of the view: its pixels row by row.
struct SceneViewsGLTest_Picture
{
    int width = 0;
    int height = 0;
    std::vector<VS_RGBA> pixels;

    VS_RGBA At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    bool Inked(int x, int y) const { return At(x, y) != kSceneViewsGLTest_Paper; }
};

SceneViewsGLTest_Picture SceneViewsGLTest_FromCanvas(VS_CanvasCG& canvas, int side)
{
    SceneViewsGLTest_Picture picture{side, side, {}};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            picture.pixels.push_back(canvas.GetPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)));
    return picture;
}

SceneViewsGLTest_Picture SceneViewsGLTest_FromImage(QImage const& image, int side)
{
    SceneViewsGLTest_Picture picture{side, side, {}};
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            QColor const c = image.pixelColor(image.width() * x / side, image.height() * y / side);
            picture.pixels.emplace_back(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
                                        static_cast<uint8_t>(c.blue()), uint8_t{255});
        }
    return picture;
}

bool SceneViewsGLTest_Near(VS_RGBA const& a, VS_RGBA const& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Whether `a` is `b` laid over the paper at some coverage (at least a quarter), as a smoothed edge draws it: a
// lighter shade of the same colour matches, another hue does not.
bool SceneViewsGLTest_Shade(VS_RGBA const& a, VS_RGBA const& b, int tolerance)
{
    VS_RGBA const& paper = kSceneViewsGLTest_Paper;
    double const along[3] = {double(b.r - paper.r), double(b.g - paper.g), double(b.b - paper.b)};
    double const offset[3] = {double(a.r - paper.r), double(a.g - paper.g), double(a.b - paper.b)};
    double const length = along[0] * along[0] + along[1] * along[1] + along[2] * along[2];
    if (length == 0.0)
        return SceneViewsGLTest_Near(a, b, tolerance);
    double const coverage =
        std::clamp((offset[0] * along[0] + offset[1] * along[1] + offset[2] * along[2]) / length, 0.0, 1.0);
    if (coverage < 0.25)
        return false;
    for (int i = 0; i < 3; ++i)
        if (std::abs(offset[i] - coverage * along[i]) > tolerance)
            return false;
    return true;
}

// Inked pixels of one picture that have no pixel of a near colour within `reach` pixels in the other: the back ends
// place thin lines and antialiased edges a pixel or so apart and blend their colours slightly differently.
int SceneViewsGLTest_Unmatched(SceneViewsGLTest_Picture const& from, SceneViewsGLTest_Picture const& in, int reach,
                               int tolerance,
                               bool (*matches)(VS_RGBA const&, VS_RGBA const&, int) = SceneViewsGLTest_Near)
{
    int unmatched = 0;
    for (int y = 0; y < from.height; ++y)
        for (int x = 0; x < from.width; ++x) {
            if (!from.Inked(x, y))
                continue;
            bool found = false;
            for (int dy = -reach; dy <= reach && !found; ++dy)
                for (int dx = -reach; dx <= reach && !found; ++dx) {
                    int const u = x + dx;
                    int const v = y + dy;
                    found = u >= 0 && v >= 0 && u < in.width && v < in.height &&
                            matches(from.At(x, y), in.At(u, v), tolerance);
                }
            unmatched += found ? 0 : 1;
        }
    return unmatched;
}

int SceneViewsGLTest_InkedCount(SceneViewsGLTest_Picture const& picture)
{
    return static_cast<int>(std::count_if(picture.pixels.begin(), picture.pixels.end(),
                                          [](VS_RGBA const& p) { return p != kSceneViewsGLTest_Paper; }));
}

// The scene view's environment with a real canvas widget: a painter canvas draws only inside its widget's paint.
class SceneViewsGLTest_WidgetEnvironment : public scene_test::Environment
{
public:
    QDSCanvasImplementation* GetCanvasImplementation() const override { return widget; }

    QDSCanvasImplementation* widget = nullptr;
};

// The new project's peg on a straight path that crosses all three views (it runs along every axis), with its frame
// ticks shown, and the real select tool.
class SceneViewsGLTest : public SceneToolsFixture
{
protected:
    static constexpr int kPathFrames = 10;

    void SetUp() override
    {
        SceneToolsFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_savedSelect = Manager::RegisterTool(Manager::kSelect, [] { return std::make_unique<SP_CanvasSelectTool>(); });
        ASSERT_TRUE(peg->SetPegDuration(kPathFrames));
        Functions().motionPath.Set(std::make_unique<C3DInterpolation>(0, C3DPoint(-1200, -600, -1200), kPathFrames - 1,
                                                                      C3DPoint(1200, 600, 1200), false));
        Functions().motionPath.Get()->DiscretizeCurve(true);
        settings.SetDisplayPegTicks(true);
    }
    void TearDown() override
    {
        if (m_view) {
            m_view->GetCanvas()->SetWindow(PL_Window(), nullptr);
            m_view->OnDisconnect();
            m_view->SetEnvironment(nullptr);
        }
        m_view.reset();
        SceneToolsFixture::TearDown();
        Manager::RegisterTool(Manager::kSelect, std::move(m_savedSelect));
    }

    // The camera view drawn by the program on painter canvases of the fixture's size; without antialiasing it has
    // the hard edges of the OpenGL canvas, which draws without multisampling here.
    SceneViewsGLTest_Picture PainterPicture(bool antiAlias)
    {
        VS_CanvasCG& visual = antiAlias ? m_smoothVisual : m_hardVisual;
        BuildInView(&cameraView, "CameraView", visual, m_referencePicking, kSide);
        visual.SetBackground(kSceneViewsGLTest_Paper);
        Redraw();
        return SceneViewsGLTest_FromCanvas(visual, kSide);
    }

    // The camera view on the OpenGL canvas, with pegs drawn smoothed or not, against the painter drawing likewise.
    void ExpectTheOpenGLPictureIsThePainters(bool smoothPegs)
    {
        if (!SceneViewsGLTest_HasOpenGL())
            GTEST_SKIP() << "no OpenGL here: run under tests/run-under-xvfb";
        struct SmoothPegs
        {
            explicit SmoothPegs(bool on) : saved(PR_Preferences::GetInstance()->m_smoothPegs)
            {
                PR_Preferences::GetInstance()->m_smoothPegs = on;
            }
            ~SmoothPegs() { PR_Preferences::GetInstance()->m_smoothPegs = saved; }
            bool saved;
        } const smooth(smoothPegs);
        SceneViewsGLTest_Picture const reference = PainterPicture(false);
        ASSERT_TRUE(QDSCanvasGL::CommonContextGLCreate());
        {
            QDSCanvasGL widget(nullptr);
            widget.setFixedSize(kSide, kSide);
            widget.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
            VS_CanvasGLQt visual;
            ASSERT_TRUE(visual.Create(PL_Window(&widget)));
            visual.SetBackground(kSceneViewsGLTest_Paper);
            ShowCameraViewOn(widget, visual);

            QImage const frame = widget.grabFramebuffer();
            ASSERT_FALSE(frame.isNull());
            ExpectSamePicture(SceneViewsGLTest_FromImage(frame, kSide), reference, smoothPegs);

            widget.SetCanvasView(nullptr);
            m_view->GetCanvas()->SetWindow(PL_Window(), nullptr);
            m_view.reset();
        }
        QDSCanvasGL::CommonContextGLDestroy();
    }

    // The camera view bound to a shown canvas widget whose visual canvas is `visual`, with the tool manager.
    void ShowCameraViewOn(QDSCanvasImplementation& widget, VS_Canvas& visual)
    {
        top.reset();
        manager.reset();
        manager = std::make_unique<Manager>(m_project.get(), &settings);
        m_widgetEnvironment.widget = &widget;
        m_widgetEnvironment.planning = manager.get();
        m_widgetEnvironment.view = &cameraView;
        m_widgetEnvironment.visual = &visual;
        m_widgetEnvironment.picking = &m_referencePicking;
        m_view = std::make_unique<CSceneView>(m_project.get(), &settings, false, "CameraView");
        m_view->SetEnvironment(&m_widgetEnvironment);
        m_view->GetCanvas()->SetWindow(PL_Window(widget.GetWidget()), &visual);
        m_view->OnInitialUpdate();
        manager->SetTopView(m_view.get());
        manager->SetCameraView(m_view.get());
        manager->SetCurrentToolManager(true);
        widget.SetCanvasView(m_view.get());
    }

    // With `smoothed`, the shown picture's edges may be lighter shades of the reference's colours (the reference is
    // drawn without antialiasing).
    void ExpectSamePicture(SceneViewsGLTest_Picture const& shown, SceneViewsGLTest_Picture const& reference,
                           bool smoothed = false)
    {
        int const inked = SceneViewsGLTest_InkedCount(reference);
        ASSERT_GT(inked, kSide * kSide / 50) << "the reference shows the scene";
        // Every mark of one picture lies in the other, give or take the pixel the back ends disagree on.
        EXPECT_LT(SceneViewsGLTest_Unmatched(reference, shown, 1, 40, smoothed ? ReversedShade : SceneViewsGLTest_Near),
                  inked / 20);
        EXPECT_LT(SceneViewsGLTest_Unmatched(shown, reference, 1, 40,
                                             smoothed ? SceneViewsGLTest_Shade : SceneViewsGLTest_Near),
                  inked / 20);
    }

    static bool ReversedShade(VS_RGBA const& reference, VS_RGBA const& shown, int tolerance)
    {
        return SceneViewsGLTest_Shade(shown, reference, tolerance);
    }

    std::unique_ptr<CSceneView> m_view;
    SceneViewsGLTest_WidgetEnvironment m_widgetEnvironment;
    VS_CanvasCG m_smoothVisual{kSide, kSide, true};
    VS_CanvasCG m_hardVisual{kSide, kSide, false};
    VS_CanvasCG m_referencePicking{kSide, kSide, false};

private:
    Manager::ToolFactory m_savedSelect;
};

} // namespace

TEST_F(SceneViewsGLTest, TheCameraViewOnTheOpenGLCanvasMatchesThePainterPicture)
{
    ExpectTheOpenGLPictureIsThePainters(false);
}

// Smooth pegs (the preference's default) blend the path's and ticks' edges: the window's alpha must stay opaque
// under them, or the picture shows them in other colours (yellow ticks, a blue path).
TEST_F(SceneViewsGLTest, TheCameraViewOnTheOpenGLCanvasMatchesThePainterPictureWithSmoothPegs)
{
    ExpectTheOpenGLPictureIsThePainters(true);
}

// The renderer the program takes when OpenGL is not to be had is the painter one; its canvas widget shows the camera
// view as the painter's own picture does.
TEST_F(SceneViewsGLTest, ThePainterCanvasTheProgramFallsBackToDrawsTheSameCameraView)
{
    SceneViewsGLTest_Picture const reference = PainterPicture(true);
    UT_RecordingMessageHandler handler;
    UT_MsgHandlerSetter setter(&handler);
    EXPECT_FALSE(QDSCanvasImplementation::SelectRenderingFramework(SetCurrentCGContext::s_rendererType));
    ASSERT_EQ(VS_Framework::m_pInst, static_cast<VS_Framework*>(VS_FrameworkCG::GetInstance()));
    {
        std::unique_ptr<QDSCanvasImplementation> widget(QDSCanvasImplementation::Create(false, nullptr));
        ASSERT_NE(dynamic_cast<QDSCanvasWidget*>(widget.get()), nullptr);
        QWidget* shown = widget->GetWidget();
        shown->setFixedSize(kSide, kSide);
        VS_CanvasCG visual;
        ASSERT_TRUE(visual.Create(PL_Window(shown)));
        visual.SetBackground(kSceneViewsGLTest_Paper);
        ShowCameraViewOn(*widget, visual);
        shown->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));

        QImage const frame = shown->grab().toImage();
        ASSERT_FALSE(frame.isNull());
        ExpectSamePicture(SceneViewsGLTest_FromImage(frame, kSide), reference);

        widget->SetCanvasView(nullptr);
        m_view->GetCanvas()->SetWindow(PL_Window(), nullptr);
        m_view.reset();
    }
    VS_Framework::m_pInst = VS_Framework::GetNullFramework();
    SetCurrentCGContext::FixRenderer(-1);
}

TEST_F(SceneViewsGLTest, AClickOnAPegsPathSelectsThePegInEveryView)
{
    struct Case
    {
        VL_View* view;
        char const* name;
    };
    for (Case const& c : {Case{&cameraView, "CameraView"}, Case{&topView, "TopView"}, Case{&sideView, "SideView"}}) {
        SCOPED_TRACE(c.name);
        AS_GlobalCellIteratorObservable.SetEmptySelection();
        BuildWith(c.view, c.name);
        ASSERT_TRUE(manager->SelectTool(Manager::kSelect));
        Redraw();
        std::optional<UT_Point> onPath;
        for (int y = 0; y < kSide && !onPath; ++y)
            for (int x = 0; x < kSide && !onPath; ++x) {
                auto* picked = dynamic_cast<SP_PickablePegLevelObj*>(top->PerformPicking(UT_Point(x, y), false));
                if (picked && picked->GetPathKind() == SP_PickablePegLevelObj::eMotionPath)
                    onPath = UT_Point(x, y);
            }
        ASSERT_TRUE(onPath.has_value()) << "the path shows in the view";
        ASSERT_FALSE(AS_GlobalCellIteratorObservable.IsLevelSelected(peg->GetLevelId()));

        ASSERT_TRUE(Send(DT_ToolManager::LeftButtonDown, *onPath));
        Send(DT_ToolManager::LeftButtonUp, *onPath);
        EXPECT_TRUE(AS_GlobalCellIteratorObservable.IsLevelSelected(peg->GetLevelId()));
        EXPECT_EQ(AS_GlobalCellIteratorObservable.GetCurrentLevelPtr(), peg);
    }
}
