/*
 * Drives the canvas base code and checks it through text: canvases derived from LoggingCanvas add
 * lines to m_log while they draw, and the tests compare that list, order included, with the one
 * they expect. Setup calls come first, and the log is cleared after them where only the drawing
 * matters. Shaders are found by id in the shared VS_CanvasObjManager cache, so the test that adds
 * an entry also takes it out. The framework test works on another global, the installed framework
 * pointer, and puts it back at the end.
 */
#include "graphics/canvas/VS_Canvas.h"

#include "LoggingCanvas.h"
#include "graphics/canvas/VS_CanvasObj.h"
#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/canvas/VS_Framework.h"

#include <gtest/gtest.h>

namespace {

using CanvasLines = std::vector<std::string>;

// Implements only what every back end must.
class BareCanvas : public VS_Canvas
{
public:
    // These overrides are enough to make the class concrete; whatever else a test calls on it runs
    // the base class's own answer.
    void SetProjectionMatrixImpl(const VS_Matrix&) override {}
    void SetModelMatrixImpl(const VS_Matrix&) override {}
    double GetZProjected() override { return 0.0; }
};

TEST(VS_CanvasTest, ACanvasWithoutOptionalSlotsRefusesFramesAndAnswersDefaults)
{
    BareCanvas canvas;
    EXPECT_FALSE(canvas.BeginDraw(true, true));
    EXPECT_EQ(canvas.GetBackground(), VS_RGBA(0, 0, 0, 255));
    EXPECT_EQ(canvas.GetPixel(0, 0), VS_RGBA(0, 0, 0, 0));
    EXPECT_TRUE(canvas.GetTransparency());
    EXPECT_FALSE(canvas.GetSmoothing());
    EXPECT_FALSE(canvas.IsBackEqFront());
    EXPECT_FALSE(canvas.RestoreOverlay());
    // Create fails as well, so a caller has to check its result: the dimension read next is 0 by
    // 0, not 10 by 10.
    EXPECT_FALSE(canvas.Create(10u, 10u, 32u));
    EXPECT_EQ(canvas.GetDimension(), std::make_pair(0u, 0u));
    EXPECT_EQ(canvas.GetPointSize(), 1.0f);
    EXPECT_FALSE(canvas.IsWindowBound());
    EXPECT_EQ(canvas.GetDepthTest(), VS_CanvasObjBuilder::DepthNever);
    EXPECT_FALSE(canvas.SupportHighLevelContour());
}

// Records the corners and colours of each square Points2Colors draws.
class SquareCanvas : public LoggingCanvas
{
public:
    using LoggingCanvas::LoggingCanvas;
    void SetArrays(VS_Vector* vertices, VS_RGBA* colors) override
    {
        // Just the pointers are kept, so the arrays must still be alive when RenderVertices reads
        // them, and SetArrays has to come first because both members start out null.
        m_corners = vertices;
        m_cornerColors = colors;
    }
    void RenderVertices(unsigned kind, unsigned count, unsigned first, const VS_TextureCoord*,
                        const VS_CanvasTextureObj*) override
    {
        char text[96];
        const VS_Vector& a = m_corners[first];
        // Corners first and first + 2 are diagonal opposites, so two of the four vertices describe
        // the whole square.
        const VS_Vector& c = m_corners[first + 2];
        std::snprintf(text, sizeof text, "square %u n%u %.2f,%.2f-%.2f,%.2f ", kind, count, a.x, a.y, c.x, c.y);
        Log(text + Text(m_cornerColors[first]));
    }

private:
    VS_Vector* m_corners = nullptr;
    VS_RGBA* m_cornerColors = nullptr;
};

TEST(VS_CanvasTest, Points2ColorsDrawsTwoSquaresPerPointInDeviceSpace)
{
    SquareCanvas canvas(100, 50);
    // The scale takes x = 5 to 0.5, so the first outer square runs from 0.5 - 0.04 = 0.46 to 0.54
    // in x.
    canvas.SetModelMatrix(VS_Matrix::CreateScale(VS_Vector(0.1f, 0.1f, 1)));
    canvas.SetPointSize(4);
    canvas.m_log.clear();
    const VS_Vector points[] = {VS_Vector(5, 0, 0), VS_Vector(0, 0, 2), VS_Vector(0, 5, 0)};
    // Point i owns colours 2i and 2i + 1, the outer square's first. The third point therefore
    // takes entries 4 and 5, whose red values are 5 and 6.
    const VS_RGBA colors[] = {VS_RGBA(1, 0, 0, 255), VS_RGBA(2, 0, 0, 255), VS_RGBA(3, 0, 0, 255),
                              VS_RGBA(4, 0, 0, 255), VS_RGBA(5, 0, 0, 255), VS_RGBA(6, 0, 0, 255)};
    canvas.Points2Colors(3, points, colors);
    // Half-extents 4/100 by 4/50 outside and 2/100 by 2/50 inside. The second point lies beyond the far plane and
    // is skipped, but its two colours are still used up.
    EXPECT_EQ(canvas.m_log, (CanvasLines{"square 29 n4 0.46,-0.08-0.54,0.08 (1,0,0,255)",
                                         "square 29 n4 0.48,-0.04-0.52,0.04 (2,0,0,255)",
                                         "square 29 n4 -0.04,0.42-0.04,0.58 (5,0,0,255)",
                                         "square 29 n4 -0.02,0.46-0.02,0.54 (6,0,0,255)"}));
    EXPECT_EQ(canvas.m_model, VS_Matrix::CreateScale(VS_Vector(0.1f, 0.1f, 1))) << "the matrices come back";

    canvas.m_log.clear();
    // Size 4 gave an inner half-extent of 2 pixels; size 2 gives 0, so both logged corners of the
    // inner square fall on the point itself. It is still drawn, hence two entries.
    canvas.SetPointSize(2);
    canvas.m_log.clear();
    canvas.Points2Colors(1, points, colors);
    ASSERT_EQ(canvas.m_log.size(), 2u);
    EXPECT_EQ(canvas.m_log[1], "square 29 n4 0.50,0.00-0.50,0.00 (2,0,0,255)") << "small points have no inside";
}

// A shader that logs its playback on the canvas it is drawn on.
class LoggedShader : public VS_Shader
{
public:
    void Draw(VS_Canvas* canvas, VS_ColorTransform*, bool cull, VS_Vector const&, VS_Vector const&,
              unsigned char mask) override
    {
        // The cast is unchecked, so this shader may only be drawn on a LoggingCanvas or a class
        // derived from it.
        static_cast<LoggingCanvas*>(canvas)->Log("shader mask " + std::to_string(mask) + (cull ? " culled" : ""));
    }
    int UsedMemory() const override { return 0; }
};

TEST(VS_CanvasTest, AColourReferenceFillsAStencilWithItsShaderOnlyWhenTheMaskAsksForShaders)
{
    const VS_CanvasObjId id = VS_CanvasObjManager::Instance()->GetUniqueId();
    // A fresh id keeps the entry apart from others in the shared cache. The recorded object refers
    // to the shader by this id and looks it up when drawn, so removing the entry later changes
    // what the same object draws.
    VS_CanvasObjManager::Instance()->AddCanvasObj(id, SmPtr<VS_Shader>(new LoggedShader), 0.0f);
    LoggingCanvas recorder;
    recorder.Begin(false);
    recorder.BeginColorRef(VS_Vector(0, 0, 0), VS_Vector(1, 1, 0), id, VS_RGBA(9, 9, 9, 255), VS_Matrix());
    recorder.ClearRegion(VS_Vector(0, 0, 0), VS_Vector(1, 1, 0), VS_RGBA(1, 2, 3, 255));
    recorder.EndColorRef();
    std::unique_ptr<VS_CanvasObj> object(recorder.End());

    LoggingCanvas canvas;
    // With mask 0x10 the region recorded between BeginColorRef and EndColorRef shapes the stencil.
    // The shader has to come after the stencil ends and before it is cleared, or the shape would
    // not limit it.
    object->Draw(&canvas, nullptr, false, VS_Vector(), VS_Vector(), 0x10);
    EXPECT_EQ(canvas.m_log, (CanvasLines{"stencil inverted region", "render 29 n4 at 0,0 (1,2,3,255)", "end stencil",
                                         "shader mask 16 culled", "clear stencil", "transparency on"}));

    LoggingCanvas plain;
    // With mask 0x01 no stencil is built: the reference's own colour (9,9,9) becomes the flat
    // colour and the region is drawn directly in (1,2,3).
    object->Draw(&plain, nullptr, false, VS_Vector(), VS_Vector(), 0x01);
    EXPECT_EQ(plain.m_log, (CanvasLines{"render 29 n4 at 0,0 (1,2,3,255)"}));
    EXPECT_EQ(plain.GetFlatColor(), VS_RGBA(9, 9, 9, 255));

    // A shader missing from the cache still shapes a stencil, which then shows nothing.
    VS_CanvasObjManager::Instance()->RemoveCanvasObj(id);
    LoggingCanvas missing;
    object->Draw(&missing, nullptr, false, VS_Vector(), VS_Vector(), 0x10);
    EXPECT_EQ(missing.m_log, (CanvasLines{"stencil inverted", "render 29 n4 at 0,0 (1,2,3,255)", "end stencil",
                                          "clear stencil", "transparency on"}));
}

TEST(VS_CanvasTest, ClippingMasksSaveAndRestoreTheGraphicState)
{
    LoggingCanvas canvas;
    canvas.SetModelMatrix(VS_Matrix::CreateScale(VS_Vector(3, 3, 3)));
    canvas.BeginClippingMask(false);
    // Changing the matrix inside the mask gives the restore something to undo; otherwise the scale
    // by 3 would survive by itself.
    canvas.SetModelMatrix(VS_Matrix());
    canvas.EndClippingMask();
    canvas.ClearClippingMask(VS_Vector(), VS_Vector());
    EXPECT_EQ(canvas.m_model, VS_Matrix::CreateScale(VS_Vector(3, 3, 3)));
    EXPECT_EQ(canvas.m_log, (CanvasLines{"stencil plain", "end stencil", "clear stencil", "transparency on"}));
}

class InstalledFramework : public VS_Framework
{
public:
    // Null is enough, since the test compares the framework's address and asks it for no canvas.
    VS_Canvas* CreateCanvas() override { return nullptr; }
    VS_Canvas* CreateBitmapCanvas() override { return nullptr; }
    void DestroyCanvas(VS_Canvas*) override {}
};

TEST(VS_FrameworkTest, BackEndsAreChosenOnlyWhenTheyAreInstalled)
{
    VS_Framework* const before = VS_Framework::m_pInst;
    EXPECT_FALSE(VS_Framework::CreateAGGFramework());
    EXPECT_FALSE(VS_Framework::CreateOpenGLFramework());
    EXPECT_EQ(VS_Framework::m_pInst, before);

    // Declared outside the block so that it outlives the hook override and stays valid as long as
    // m_pInst points to it.
    InstalledFramework openGL;
    {
        UT_Hook<VS_Framework*>::ScopedOverride installed(VS_Framework::OpenGLFrameworkHook(), &openGL);
        EXPECT_TRUE(VS_Framework::CreateOpenGLFramework());
        EXPECT_EQ(VS_Framework::m_pInst, &openGL);
        // A choice that fails must leave the framework installed before it in place.
        EXPECT_FALSE(VS_Framework::CreateCoreGraphicsFramework());
        EXPECT_EQ(VS_Framework::m_pInst, &openGL);
    }
    // The local framework dies with the test, so the global has to stop pointing at it first.
    VS_Framework::m_pInst = before;
    EXPECT_EQ(VS_Framework::GetNullFramework()->CreateCanvas(), nullptr);
    EXPECT_EQ(VS_Framework::GetNullFramework()->CreatePickingCanvas(4, 4), nullptr);
}

} // namespace
