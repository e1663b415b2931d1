#include "CompositionTestSupport.h"

#include "document/motion/CInterpolation.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_DopeSheetCompositor.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_ParamGroupLevel.h"
#include "document/scene/FX_ClipEffect.h"
#include "document/scene/FX_ColorTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using LevelInfo = AS_DopeSheetRenderData::LevelInfo;

// A colour transform level whose red factor and red offset are constant.
AS_EffectLevel* Tint(DopeSheetLevelId id, float factor, float offset)
{
    auto* effect = new FX_ColorTransform();
    effect->UpdateRedMultiplicative(new CInterpolation(0, factor, 19, factor));
    effect->UpdateGreenMultiplicative(new CInterpolation(0, factor, 19, factor));
    effect->UpdateBlueMultiplicative(new CInterpolation(0, factor, 19, factor));
    effect->UpdateRedAdditive(new CInterpolation(0, offset, 19, offset));
    return AS_EffectLevel::BuildLevel(UT_String("Tint"), id, effect);
}

AS_EffectLevel* Clip(DopeSheetLevelId id)
{
    return AS_EffectLevel::BuildLevel(UT_String("Clip"), id, new FX_ClipEffect());
}

// One line per entry in drawing order: the level's name, its clip group when it has one, the x of its placement and
// its red factor and offset when they are not neutral.
std::vector<std::string> Describe(const AS_DopeSheetRenderData& data)
{
    std::vector<std::string> lines;
    for (LevelInfo const& entry : data.GetRenderingList()) {
        std::string line = entry.m_level->GetLevelName().utf8();
        if (entry.m_clipGroup != 0)
            line += " g" + std::to_string(entry.m_clipGroup);
        line += " x" + std::to_string(static_cast<int>(std::lround(entry.m_matrix[12])));
        if (entry.m_colorMult[0] != 1.0f || entry.m_colorAdd[0] != 0.0f)
            line += " red*" + std::to_string(entry.m_colorMult[0]).substr(0, 4) + "+" +
                    std::to_string(static_cast<int>(entry.m_colorAdd[0]));
        lines.push_back(line);
    }
    return lines;
}

struct ComposeFlags
{
    bool withPegsAndCameras = false;
    bool allPegs = false;
    bool disableEffects = false;
    DopeSheetLevelId current = kNoLevelId;
};

class CompositorTest : public ::testing::Test
{
protected:
    void SetUp() override { m_scene.Initialize(AS_DopeSheetId(1), UT_String("Scene"), nullptr); }

    void Compose(const ComposeFlags& flags, int frame = 0)
    {
        AS_DopeSheetCompositor compositor;
        compositor.Compose(&m_data, m_scene.GetSPCompositionOrder(), frame, flags.current, nullptr,
                           flags.withPegsAndCameras, flags.allPegs, flags.disableEffects, true, VL_View::CameraView);
    }

    CDopeSheetObj m_scene;
    AS_DopeSheetRenderData m_data;
};

struct OrderCase
{
    const char* name;
    std::function<std::vector<SceneEntry>()> scene;
    ComposeFlags flags;
    std::vector<std::string> expected;
};

} // namespace

// Pegs place what hangs under them and are drawn after the elements; elements at one depth keep the composition
// order (the entry nearer the front drawn last), elements at different depths are drawn back to front; colour
// transforms fold into the levels below them; hidden pegs still place their children.
TEST_F(CompositorTest, ComposesFramesIntoTheirDrawingOrder)
{
    std::vector<OrderCase> const cases = {
        {"drawing under a peg, pegs left out",
         [] {
             return std::vector<SceneEntry>{{new FixedPeg(2101, Translation(5, 0, 0)), 1},
                                            {new PlacedLevel("D", 2102, Translation(1, 0, 0)), 2}};
         },
         {},
         {"D x6"}},
        {"drawing under a peg, pegs shown",
         [] {
             return std::vector<SceneEntry>{{new FixedPeg(2101, Translation(5, 0, 0)), 1},
                                            {new PlacedLevel("D", 2102, Translation(1, 0, 0)), 2}};
         },
         {.withPegsAndCameras = true},
         {"D x6", "Peg x0"}},
        {"two elements at one depth",
         [] {
             return std::vector<SceneEntry>{{new PlacedLevel("Front", 2101), 1}, {new PlacedLevel("Back", 2102), 1}};
         },
         {},
         {"Back x0", "Front x0"}},
        {"two elements at different depths",
         [] {
             return std::vector<SceneEntry>{{new PlacedLevel("Far", 2101, Translation(0, 0, -5)), 1},
                                            {new PlacedLevel("Near", 2102, Translation(0, 0, 5)), 1}};
         },
         {},
         {"Far x0", "Near x0"}},
        {"colour transforms nested",
         [] {
             return std::vector<SceneEntry>{{Tint(2101, 2.0f, 0.0f), 1},
                                            {Tint(2102, 0.5f, 10.0f), 2},
                                            {new PlacedLevel("D", 2103), 3},
                                            {new PlacedLevel("Outside", 2104), 1}};
         },
         {},
         {"Outside x0", "D x0 red*1.00+10"}},
        {"effects disabled but the current one",
         [] {
             return std::vector<SceneEntry>{{Tint(2101, 1.0f, 10.0f), 1},
                                            {new PlacedLevel("A", 2102), 2},
                                            {Tint(2103, 1.0f, 20.0f), 1},
                                            {new PlacedLevel("B", 2104), 2}};
         },
         {.disableEffects = true, .current = 2103},
         {"B x0 red*1.00+20", "A x0"}},
        {"hidden peg places its child",
         [] {
             return std::vector<SceneEntry>{{new FixedPeg(2101, Translation(5, 0, 0)), 1, false},
                                            {new PlacedLevel("D", 2102), 2}};
         },
         {.withPegsAndCameras = true},
         {"D x5"}},
        {"hidden peg with every peg asked for",
         [] {
             return std::vector<SceneEntry>{{new FixedPeg(2101, Translation(5, 0, 0)), 1, false},
                                            {new PlacedLevel("D", 2102), 2}};
         },
         {.withPegsAndCameras = true, .allPegs = true},
         {"D x5", "Peg x0"}},
        {"hidden and left-out levels, the current one shown",
         [] {
             return std::vector<SceneEntry>{{new PlacedLevel("Hidden", 2101), 1, false},
                                            {new PlacedLevel("Solo", 2102), 1, true, false},
                                            {new PlacedLevel("Current", 2103), 1, false, false}};
         },
         {.current = 2103},
         {"Current x0"}},
        {"a clip effect nests its levels",
         [] {
             return std::vector<SceneEntry>{{new PlacedLevel("Before", 2100), 1},
                                            {Clip(2101), 1},
                                            {AS_ParamGroupLevel::BuildLevel(UT_String("Group"), 2102), 2},
                                            {new PlacedLevel("Shape", 2103, Translation(3, 0, 0)), 3},
                                            {new PlacedLevel("Content", 2104), 2}};
         },
         {},
         {"Clip x3", "Before x0"}},
    };
    for (OrderCase const& c : cases) {
        SCOPED_TRACE(c.name);
        CDopeSheetObj scene;
        scene.Initialize(AS_DopeSheetId(2), UT_String("Case"), nullptr);
        BuildScene(scene, c.scene());
        AS_DopeSheetCompositor compositor;
        AS_DopeSheetRenderData data;
        compositor.Compose(&data, scene.GetSPCompositionOrder(), 0, c.flags.current, nullptr,
                           c.flags.withPegsAndCameras, c.flags.allPegs, c.flags.disableEffects, true,
                           VL_View::CameraView);
        EXPECT_EQ(Describe(data), c.expected);
        for (LevelInfo const& entry : data.GetRenderingList())
            EXPECT_EQ(entry.m_frame, 0);
    }
}

TEST_F(CompositorTest, AClipEffectComposesItsShapeAndContentIntoNestedData)
{
    BuildScene(m_scene, {{Clip(2101), 1},
                         {AS_ParamGroupLevel::BuildLevel(UT_String("Group"), 2102), 2},
                         {new PlacedLevel("Shape", 2103, Translation(3, 0, 0)), 3},
                         {new PlacedLevel("Content", 2104), 2}});
    Compose({.current = 2103});
    ASSERT_EQ(m_data.GetRenderingList().size(), 1u);
    LevelInfo const& clip = *m_data.GetRenderingList().begin();
    ASSERT_NE(clip.m_renderData, nullptr);
    EXPECT_NE(clip.m_renderData, &m_data);
    EXPECT_EQ(Describe(*clip.m_renderData), (std::vector<std::string>{"Shape g1 x3", "Content x0"}));
    EXPECT_EQ(clip.m_primeOrderOverride, 1);
    EXPECT_FALSE(clip.m_maskVisible);
    EXPECT_EQ(m_data.GetNestedCount(), 1u);

    // The editing views show the mask of the current level.
    AS_DopeSheetCompositor compositor;
    compositor.SetHideClipMasks(false);
    compositor.Compose(&m_data, m_scene.GetSPCompositionOrder(), 0, 2103, nullptr, false, false, false, true,
                       VL_View::CameraView);
    EXPECT_TRUE(m_data.GetRenderingList().begin()->m_maskVisible);
}

TEST_F(CompositorTest, MergingTwoFramesKeepsEveryEntry)
{
    BuildScene(m_scene, {{new PlacedLevel("A", 2101), 1}, {new PlacedLevel("B", 2102), 1}});
    Compose({}, 5);
    AS_DopeSheetRenderData before;
    AS_DopeSheetCompositor compositor;
    compositor.Compose(&before, m_scene.GetSPCompositionOrder(), 3, kNoLevelId, nullptr, false, false, false, true,
                       VL_View::CameraView);
    m_data.Merge(before, static_cast<unsigned>(m_scene.GetSPCompositionOrder()->GetSize()));
    EXPECT_EQ(m_data.GetRenderingList().size(), 4u);
    EXPECT_TRUE(before.GetRenderingList().empty());
}

TEST_F(CompositorTest, FlatteningBringsEntriesIntoThePlaneAtTheCamerasScale)
{
    float const cameraZ = static_cast<float>(2500.0 / std::tan(15.0 * 3.141592653589793 / 180.0));
    LevelInfo half;
    half.m_matrix = Translation(10, 0, cameraZ / 2);
    half.m_index = 3;
    LevelInfo behind;
    behind.m_matrix = Translation(0, 0, cameraZ + 1);
    behind.m_index = 4;
    LevelInfo plane;
    plane.m_index = 5;
    m_data.GetRenderingList().insert(half);
    m_data.GetRenderingList().insert(behind);
    m_data.GetRenderingList().insert(plane);
    AS_DopeSheetCompositor().FlattenAndClipMediaList(&m_data);
    ASSERT_EQ(m_data.GetRenderingList().size(), 2u);
    bool sawHalf = false;
    for (LevelInfo const& entry : m_data.GetRenderingList()) {
        EXPECT_EQ(entry.m_matrix.GetTranslation().z, 0.0f);
        if (entry.m_matrix[0] > 1.5f) {
            sawHalf = true;
            EXPECT_NEAR(entry.m_matrix[0], 2.0f, 1e-4);
            EXPECT_NEAR(entry.m_matrix[5], 2.0f, 1e-4);
            EXPECT_NEAR(entry.m_matrix[12], 20.0f, 1e-3);
        }
    }
    EXPECT_TRUE(sawHalf);
}

TEST_F(CompositorTest, AMediaLinkWithoutALoadedSceneMakesNoEntry)
{
    BuildScene(m_scene, {{new FakeMediaLevel(2101), 1}});
    Compose({});
    EXPECT_TRUE(m_data.GetRenderingList().empty());
    SP_Cube cube;
    m_data.GetBoundingCube(cube);
    EXPECT_TRUE(cube.IsEmpty());

    FakeMediaLinks links;
    UT_Hook<AS_MediaLinkComposition*>::ScopedOverride installed(AS_MediaLinkComposition::Hook(), &links);
    Compose({});
    EXPECT_TRUE(m_data.GetRenderingList().empty());
    EXPECT_EQ(links.m_lookups, 1);
}

// A template that shows itself, directly or through another template, must not be composed without end: the link
// that would close the circle shows nothing.
TEST_F(CompositorTest, ATemplateShowingItselfIsComposedOnce)
{
    CDopeSheetObj other;
    other.Initialize(AS_DopeSheetId(2), UT_String("Other"), nullptr);
    BuildScene(m_scene, {{new FakeMediaLevel(2101), 1}, {new PlacedLevel("InA", 2102), 1}});
    BuildScene(other, {{new FakeMediaLevel(2201), 1}, {new PlacedLevel("InB", 2202), 1}});
    FakeMediaLinks links;
    UT_Hook<AS_MediaLinkComposition*>::ScopedOverride installed(AS_MediaLinkComposition::Hook(), &links);

    links.m_shows[2101] = m_scene.GetSPCompositionOrder();
    Compose({});
    EXPECT_EQ(Describe(m_data), (std::vector<std::string>{"InA x0"}));

    links.m_shows[2101] = other.GetSPCompositionOrder();
    links.m_shows[2201] = m_scene.GetSPCompositionOrder();
    Compose({});
    std::vector<std::string> const outer = Describe(m_data);
    ASSERT_EQ(outer.size(), 2u);
    LevelInfo const* media = nullptr;
    for (LevelInfo const& entry : m_data.GetRenderingList())
        if (entry.m_level->GetType() == kMediaLinkLevelType)
            media = &entry;
    ASSERT_NE(media, nullptr);
    ASSERT_NE(media->m_renderData, nullptr);
    EXPECT_EQ(Describe(*media->m_renderData), (std::vector<std::string>{"InB x0"}));
    EXPECT_LE(links.m_lookups, 4);
}

// The guard looks at the scenes composed around the one being composed, not at what the compositor composed before.
TEST_F(CompositorTest, AReusedCompositorStillComposesALinkToAnEarlierScene)
{
    CDopeSheetObj other;
    other.Initialize(AS_DopeSheetId(2), UT_String("Other"), nullptr);
    BuildScene(m_scene, {{new FakeMediaLevel(2101), 1}});
    BuildScene(other, {{new PlacedLevel("InB", 2202), 1}});
    FakeMediaLinks links;
    UT_Hook<AS_MediaLinkComposition*>::ScopedOverride installed(AS_MediaLinkComposition::Hook(), &links);
    links.m_shows[2101] = other.GetSPCompositionOrder();

    AS_DopeSheetCompositor compositor;
    AS_DopeSheetRenderData first;
    compositor.Compose(&first, other.GetSPCompositionOrder(), 0, kNoLevelId, nullptr, false, false, false, true,
                       VL_View::CameraView);
    compositor.Compose(&m_data, m_scene.GetSPCompositionOrder(), 0, kNoLevelId, nullptr, false, false, false, true,
                       VL_View::CameraView);
    ASSERT_EQ(m_data.GetRenderingList().size(), 1u);
    ASSERT_NE(m_data.GetRenderingList().begin()->m_renderData, nullptr);
    EXPECT_EQ(Describe(*m_data.GetRenderingList().begin()->m_renderData), (std::vector<std::string>{"InB x0"}));
}

// Cameras of the scene widen the frame's bounds by their frustums in the camera view; the camera the frame is seen
// through adds nothing, and in the top view cameras add nothing.
TEST_F(CompositorTest, CamerasOtherThanTheViewingOneWidenTheBoundsInTheCameraView)
{
    AS_CameraLevelObj* east = AS_CameraLevelObj::BuildCamera(UT_String("East"), 2101, 10, 800, 600);
    east->SetOffset(0.0, 1000.0, 0.0);
    AS_CameraLevelObj* west = AS_CameraLevelObj::BuildCamera(UT_String("West"), 2102, 10, 800, 600);
    west->SetOffset(0.0, -1000.0, 0.0);
    BuildScene(m_scene, {{east, 1}, {west, 1}});
    auto xSpan = [&](AS_CameraLevelObj* viewing, VL_View::ViewType view) {
        AS_DopeSheetRenderData data;
        AS_DopeSheetCompositor().Compose(&data, m_scene.GetSPCompositionOrder(), 0, kNoLevelId, viewing, true, true,
                                         false, true, view);
        SP_Cube cube;
        data.GetBoundingCube(cube);
        if (cube.IsEmpty())
            return std::pair<float, float>(0.0f, 0.0f);
        VS_Vector min, max;
        cube.GetMinCorner(min);
        cube.GetMaxCorner(max);
        return std::pair<float, float>(min.x, max.x);
    };
    EXPECT_EQ(xSpan(nullptr, VL_View::CameraView), std::make_pair(-1400.0f, 1400.0f));
    EXPECT_EQ(xSpan(west, VL_View::CameraView), std::make_pair(600.0f, 1400.0f));
    EXPECT_EQ(xSpan(nullptr, VL_View::TopView), std::make_pair(0.0f, 0.0f));
}
