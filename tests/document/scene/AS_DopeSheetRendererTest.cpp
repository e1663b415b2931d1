/*
 * Draws small scenes through the renderer onto a canvas that logs text lines, then checks order,
 * colours and clipping in that log. Tests build levels into m_scene, compose them into m_data and
 * pass that to a renderer, which draws through m_ops onto m_canvas. Composing has to come first,
 * because Draw is given the render data and not the scene. Several tests also check that m_ops
 * ends with the identity colour transform, so one drawing cannot tint the next.
 */
#include "CompositionTestSupport.h"

#include "document/motion/CInterpolation.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetCompositor.h"
#include "document/scene/AS_DopeSheetRenderer.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_ParamGroupLevel.h"
#include "document/scene/FX_ClipEffect.h"
#include "document/scene/FX_ColorTransform.h"
#include "foundation/preferences/PR_Preferences.h"
#include "graphics/canvas/LoggingCanvas.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_GraphicNormalColorTransform.h"
#include "graphics/context/GR_GraphicOpsColorWashColorTransform.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using DopeSheetRendererLevelInfo = AS_DopeSheetRenderData::LevelInfo;

// GoogleTest builds a new fixture for each test, so the log and the render data start empty. The
// canvas is declared before m_ops, which keeps a pointer to it, and is therefore destroyed after
// it.
class RendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_scene.Initialize(AS_DopeSheetId(1), UT_String("Scene"), nullptr);
        m_ops.SetRenderMode(false);
        m_ops.SetVisualCanvas(&m_canvas);
    }

    // Fills m_data for one frame from the scene's composition order. kNoLevelId stands where
    // TheShapeOfTheCurrentLevelShowsInEditingViews passes 2103, so no level counts as current
    // here.
    void Compose(int frame = 0, bool withPegsAndCameras = false)
    {
        AS_DopeSheetCompositor compositor;
        compositor.Compose(&m_data, m_scene.GetSPCompositionOrder(), frame, kNoLevelId, nullptr, withPegsAndCameras,
                           false, false, true, VL_View::CameraView);
    }

    // The drawing and stencil lines of the log, each drawing line cut after the level's name.
    std::vector<std::string> Drawn() const
    {
        std::vector<std::string> lines;
        for (std::string const& line : m_canvas.m_log) {
            // "draw " is five characters long, so the search for the next space starts at 5, the
            // first letter of the name: "draw D f0 x7" becomes "draw D". A level name with a space
            // in it would be cut short. Lines with "stencil" anywhere in them are kept whole.
            if (line.rfind("draw ", 0) == 0)
                lines.push_back(line.substr(0, line.find(' ', 5)));
            else if (line.find("stencil") != std::string::npos)
                lines.push_back(line);
        }
        return lines;
    }

    // Gives the first log line that draws the named level, uncut. The space after the name keeps
    // "D" from matching a longer name that starts with D. A level that was not drawn gives an
    // empty string, in which the callers' searches find nothing and so fail the test.
    std::string LineOf(const char* name) const
    {
        for (std::string const& line : m_canvas.m_log)
            if (line.rfind(std::string("draw ") + name + " ", 0) == 0)
                return line;
        return {};
    }

    // The clip effect's entry in the render data.
    AS_DopeSheetRenderData& ClipContent()
    {
        // Hands back a reference into m_data, so a test can change the clip's own list before
        // drawing. The first effect entry wins. With none the function throws, which GoogleTest
        // reports as a failure.
        for (DopeSheetRendererLevelInfo const& entry : m_data.GetRenderingList())
            if (entry.m_level->GetType() == kEffectLevelType)
                return *entry.m_renderData;
        throw std::runtime_error("no clip entry");
    }

    void BuildClipScene(const VS_Matrix& shape)
    {
        // The number beside each level is its depth. Group, Content and the peg at 2 lie under the
        // clip effect at 1, Shape at 3 lies in Group, and Outside at 1 is beside the effect and so
        // is not clipped.
        BuildScene(m_scene, {{AS_EffectLevel::BuildLevel(UT_String("Clip"), 2101, new FX_ClipEffect()), 1},
                             {AS_ParamGroupLevel::BuildLevel(UT_String("Group"), 2102), 2},
                             {new PlacedLevel("Shape", 2103, shape), 3},
                             {new PlacedLevel("Content", 2104), 2},
                             {new FixedPeg(2105, VS_Matrix()), 2},
                             {new PlacedLevel("Outside", 2106), 1}});
    }

    CDopeSheetObj m_scene;
    AS_DopeSheetRenderData m_data;
    LoggingCanvas m_canvas;
    CGraphicOps m_ops{nullptr};
};

} // namespace

// The shape goes into a stencil in no visible colour, the content is drawn clipped, then the stencil closes.
TEST_F(RendererTest, AClipEffectDrawsItsShapeIntoAStencilAndItsContentClipped)
{
    BuildClipScene(VS_Matrix());
    Compose();
    AS_DopeSheetRenderer renderer;
    renderer.Draw(m_ops, m_data, nullptr);
    // Outside comes last in the scene but is drawn first, as levels are drawn from the back of the
    // list to the front. Inside the clip, Shape must go before Content, because the stencil has to
    // be filled before anything is clipped by it.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"draw Outside", "stencil plain", "draw Shape", "end stencil",
                                                 "draw Content", "clear stencil"}));
    // With all four factors and all four offsets at zero, even the opacity becomes 0, so the shape
    // leaves its mark in the stencil alone.
    EXPECT_NE(LineOf("Shape").find("mult 0,0,0,0 add 0,0,0,0"), std::string::npos) << LineOf("Shape");
    EXPECT_EQ(m_ops.GetColorTransform(), &GR_GraphicNormalColorTransform::GetIdentity());
}

// Moving the shape to z 5 leaves the clip nothing to show through. Content stays at z 0 and would
// be visible by itself, yet it is not drawn either, and no stencil is opened.
TEST_F(RendererTest, AClipShapeBehindTheFarPlaneHidesTheWholeEffect)
{
    BuildClipScene(Translation(0, 0, 5));
    Compose();
    AS_DopeSheetRenderer renderer;
    renderer.Draw(m_ops, m_data, nullptr);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"draw Outside"}));
}

TEST_F(RendererTest, AClipThatIsNotAppliedDrawsEverythingUnclipped)
{
    BuildClipScene(VS_Matrix());
    Compose();
    AS_DopeSheetRenderData::RenderList& list = ClipContent().GetRenderingList();
    // The shape is the first entry of the clip's list. It is copied, erased and inserted again
    // with the flag off, as insert takes no position and leaves the placing to the list. The list
    // belongs to m_data, so Draw sees the change.
    DopeSheetRendererLevelInfo shape = *list.begin();
    list.erase(list.begin());
    shape.m_clipApplied = false;
    list.insert(shape);
    AS_DopeSheetRenderer renderer;
    renderer.Draw(m_ops, m_data, nullptr);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"draw Outside", "draw Shape", "draw Content"}));
}

TEST_F(RendererTest, ElementsAreDrawnThroughTheirColourTransform)
{
    auto* effect = new FX_ColorTransform();
    // The value is 0.5 at frame 0 and again at frame 19, so frame 0 gets exactly 0.5 without
    // depending on how values between keys are computed.
    effect->UpdateRedMultiplicative(new CInterpolation(0, 0.5, 19, 0.5));
    effect->UpdateBlueAdditive(new CInterpolation(0, 30.0, 19, 30.0));
    BuildScene(m_scene, {{AS_EffectLevel::BuildLevel(UT_String("Tint"), 2101, effect), 1},
                         {new PlacedLevel("D", 2102, Translation(7, 0, 0)), 2}});
    Compose();
    AS_DopeSheetRenderer renderer;
    renderer.Draw(m_ops, m_data, nullptr);
    // Only the two channels that were set differ from the neutral values: red is multiplied by 0.5
    // and blue raised by 30, while the rest stay at 1 and 0. The x7 comes from the level's own
    // translation.
    EXPECT_EQ(LineOf("D"), "draw D f0 x7 mult 0.5,1,1,1 add 0,0,30,0");
    EXPECT_EQ(m_ops.GetColorTransform(), &GR_GraphicNormalColorTransform::GetIdentity());
    // D was drawn with a shift of 7, so an identity matrix here shows that Draw put the model
    // matrix back.
    EXPECT_EQ(m_ops.GetModelMatrix(), VS_Matrix());
}

// A selected level is highlighted on top of its colour transform: the effect still reaches it.
TEST_F(RendererTest, ASelectedElementIsHighlightedThroughItsColourTransform)
{
    auto* effect = new FX_ColorTransform();
    effect->UpdateRedMultiplicative(new CInterpolation(0, 0.0, 19, 0.0));
    auto* drawn = new PlacedLevel("D", 2102);
    BuildScene(m_scene, {{AS_EffectLevel::BuildLevel(UT_String("Tint"), 2101, effect), 1}, {drawn, 2}});
    // The selection lives in a global object, which has to know the scene before a level in it can
    // be selected.
    AS_GlobalCellIteratorObservable.Initialize(&m_scene, m_scene.GetSPCompositionOrder());
    AS_GlobalCellIteratorObservable.SetSelection(static_cast<AS_DopeSheetLevelObj*>(drawn));
    // Stops the test if the selection did not take, as the missing highlight would otherwise look
    // like a renderer failure.
    ASSERT_TRUE(AS_GlobalCellIteratorObservable.IsLevelSelected(drawn->GetLevelId()));
    Compose();
    AS_DopeSheetRenderer renderer;
    renderer.m_boxHiliting = 0;
    renderer.Draw(m_ops, m_data, nullptr);
    // The scene dies with the fixture, so the global must let go of it, or later tests would start
    // with pointers to a destroyed scene.
    AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr);
    std::string const line = LineOf("D");
    // A result of 0 from rfind with position 0 means "starts with". The zero red factor proves
    // that the tint is applied, and " through " that a further transform lies on top. The
    // highlight colour after it is left open.
    EXPECT_EQ(line.rfind("draw D f0 x0 mult 0,1,1,1 add 0,0,0,0 through ", 0), 0u) << "[" << line << "]";
    EXPECT_EQ(m_ops.GetColorTransform(), &GR_GraphicNormalColorTransform::GetIdentity());
}

// Onion-skin frames are drawn washed in the colour of their side, the more the farther they are.
TEST_F(RendererTest, AnOnionSkinFrameIsDrawnWashedInItsSidesColour)
{
    BuildScene(m_scene, {{new PlacedLevel("D", 2101), 1}});
    Compose(5);
    AS_DopeSheetRenderData before;
    AS_DopeSheetCompositor compositor;
    // The fixture's Compose writes to m_data, so the second frame is composed here into its own
    // data and then merged. Frame 3 lies two frames before frame 5.
    compositor.Compose(&before, m_scene.GetSPCompositionOrder(), 3, kNoLevelId, nullptr, false, false, false, true,
                       VL_View::CameraView);
    m_data.Merge(before, 1);
    AS_DopeSheetRenderer::FrameMap frames;
    // The map is keyed by frame number and gives each composed frame its own view, so both 3 and 5
    // need an entry.
    frames[3].m_view = Translation(-1, 0, 0);
    frames[5].m_view = VS_Matrix();
    AS_DopeSheetRenderer renderer;
    renderer.Draw(m_ops, m_data, frames, nullptr);

    PR_Preferences const& preferences = *PR_Preferences::GetInstance();
    // The wash is expected only while this preference is on, so the test stops here if it is off.
    ASSERT_TRUE(preferences.m_enableOSShade);
    GR_GraphicOpsColorWashColorTransform const expected(0.85f, preferences.m_colorBefore);
    // Opaque black is sent through the expected wash, and the result is written with the canvas's
    // own Text function, so that it matches what the log prints after " through ". The strength
    // expected for a frame two away is 0.85.
    std::string const wash = " through " + LoggingCanvas::Text(expected.ApplyColorTransform(VS_RGBA(0, 0, 0, 255)));
    std::vector<std::string> drawn;
    for (std::string const& line : m_canvas.m_log)
        if (line.rfind("draw ", 0) == 0)
            drawn.push_back(line);
    // Frame 3 has to be logged before frame 5, which puts the current frame on top of its onion
    // skin. The current frame must carry no wash at all.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].rfind("draw D f3 ", 0), 0u) << drawn[0];
    EXPECT_NE(drawn[0].find(wash), std::string::npos) << drawn[0];
    EXPECT_EQ(drawn[1].rfind("draw D f5 ", 0), 0u) << drawn[1];
    EXPECT_EQ(drawn[1].find(" through "), std::string::npos) << drawn[1];
    EXPECT_EQ(m_ops.GetColorTransform(), &GR_GraphicNormalColorTransform::GetIdentity());
}

TEST_F(RendererTest, TheCurrentDrawingCanBeLeftOutWhileItsMatrixIsReported)
{
    auto* current = new PlacedLevel("Current", 2101, Translation(4, 0, 0));
    BuildScene(m_scene, {{current, 1}, {new PlacedLevel("Other", 2102), 1}});
    Compose();
    AS_DopeSheetRenderer renderer;
    renderer.m_currentLevel = current;
    renderer.m_currentDrawingMode = 0;
    VS_Matrix reported;
    // In mode 0 the current level is skipped, but the matrix it would have been drawn with, a
    // shift of 4, still goes to the caller's variable.
    renderer.Draw(m_ops, m_data, &reported);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"draw Other"}));
    EXPECT_EQ(reported, Translation(4, 0, 0));

    // The log grows with every Draw, so it is emptied before each further pass over the same
    // render data.
    m_canvas.m_log.clear();
    renderer.m_currentDrawingMode = 1;
    renderer.m_drawCurrentLevel = 0;
    renderer.Draw(m_ops, m_data, &reported);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"draw Other"}));
    m_canvas.m_log.clear();
    // In mode 1 with m_drawCurrentLevel at 0, the matrix pointer decides: the current level was
    // left out while a matrix was asked for, and is drawn now that the pointer is null.
    renderer.Draw(m_ops, m_data, nullptr);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"draw Other", "draw Current"}));
}

TEST_F(RendererTest, TheViewCameraIsCapturedNotDrawn)
{
    AS_CameraLevelObj* camera = AS_CameraLevelObj::BuildLevel(UT_String("Camera"), 2101);
    BuildScene(m_scene, {{camera, 1}, {new PlacedLevel("D", 2102), 1}});
    // The flag for pegs and cameras is on here, unlike in the other tests, because the renderer
    // must meet the camera among the composed levels to capture it.
    Compose(0, true);
    AS_DopeSheetRenderer renderer;
    renderer.m_viewCamera = camera;
    renderer.Draw(m_ops, m_data, nullptr);
    EXPECT_EQ(renderer.m_viewCameraInfo.m_level, camera);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"draw D"}));
}

// In the editing views the shape of the current level shows as black at a quarter of full opacity.
TEST_F(RendererTest, TheShapeOfTheCurrentLevelShowsInEditingViews)
{
    BuildClipScene(VS_Matrix());
    AS_DopeSheetCompositor compositor;
    // The compositor is used directly, since the fixture's Compose can neither change this setting
    // nor name a current level. 2103 below is the Shape of BuildClipScene.
    compositor.SetHideClipMasks(false);
    compositor.Compose(&m_data, m_scene.GetSPCompositionOrder(), 0, 2103, nullptr, false, false, false, true,
                       VL_View::CameraView);
    AS_DopeSheetRenderer renderer;
    renderer.Draw(m_ops, m_data, nullptr);
    // An offset of 64 out of 255 is an opacity of about 0.25. The same shape is logged with "add
    // 0,0,0,0" when it is not the current level.
    EXPECT_NE(LineOf("Shape").find("mult 0,0,0,0 add 0,0,0,64"), std::string::npos) << LineOf("Shape");
}

namespace {

// Counts the picking objects it is asked for.
class CountingRendering : public AS_DopeSheetRenderer::SPRendering
{
public:
    // Counts first and then forwards to the base class, so picking itself works as it does without
    // the counter.
    GR_PickingColorTransform::Context CreatePickingObject(CGraphicOps& ops, AS_DopeSheetLevelObj* level) override
    {
        ++m_pickables;
        return SPRendering::CreatePickingObject(ops, level);
    }
    int m_pickables = 0;
};

} // namespace

TEST_F(RendererTest, ALevelLockedInScenePlanningIsNotPicked)
{
    auto* locked = new PlacedLevel("Locked", 2101);
    locked->SetScenePlanningLock(true);
    BuildScene(m_scene, {{locked, 1}, {new PlacedLevel("Free", 2102), 1}});
    Compose();
    CountingRendering rendering;
    // This pointer is static and shared by all renderers. It must be null again before the local
    // object it points to goes out of scope.
    AS_DopeSheetRenderer::m_spRendering = &rendering;
    GR_PickingColorTransform picking;
    m_ops.SetColorTransform(&picking);
    m_ops.SetPickingMode(CGraphicOps::ScenePicking);
    AS_DopeSheetRenderer renderer;
    renderer.Draw(m_ops, m_data, nullptr);
    AS_DopeSheetRenderer::m_spRendering = nullptr;
    // The picking transform is a local of this test while m_ops belongs to the fixture and
    // outlives it, so the pointer is taken back here.
    m_ops.SetColorTransform(nullptr);
    // One request for two levels: Free is asked for, and Locked is neither asked for nor drawn.
    EXPECT_EQ(rendering.m_pickables, 1);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"draw Free"}));
}
