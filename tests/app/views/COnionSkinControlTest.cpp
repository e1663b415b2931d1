/*
 * Draws the onion skin for a small exposure sheet and compares the recorded drawings, including
 * their order, with the expected tints or washes. DrawAt sets the position and the number of
 * neighbours on each side, empties the record, draws, and returns what was recorded. The colours
 * and the shading switch come from the shared preferences, which SetUp fills in before each test.
 */
#include "app/views/COnionSkinControl.h"

#include "LightTableSceneSupport.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "foundation/preferences/PR_Preferences.h"
#include "graphics/context/CGraphicOps.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kCOnionSkinControlRed = 0x0000ff;
constexpr uint32_t kGreen = 0x00ff00;

class OnionSkin : public LightTableScene
{
protected:
    void SetUp() override
    {
        LightTableScene::SetUp();
        // A test below turns shading off in this shared instance, so all three values are set
        // again for each test.
        PR_Preferences& preferences = *PR_Preferences::GetInstance();
        preferences.m_colorBefore = kCOnionSkinControlRed;
        preferences.m_colorAfter = kGreen;
        preferences.m_enableOSShade = true;
        // B shows 1 on frames 0-1, then 2 to 6 one frame each; A has drawings of its own that must never show.
        Expose("B", "1", 0, 2);
        for (unsigned frame = 2; frame <= 6; ++frame)
            Expose("B", std::to_string(frame).c_str(), frame);
        Expose("A", "x", 0, 7);
    }

    std::vector<DrawnProbe> DrawAt(int frame, int before, int after)
    {
        GoTo(frame, 1);
        m_host.m_previous = before;
        m_host.m_next = after;
        // The table test calls this repeatedly on one fixture, so without clearing, a case would
        // also see the drawings of the cases before it.
        m_drawn.clear();
        CGraphicOps ops(nullptr);
        m_control.Draw(ops);
        return m_drawn;
    }

    COnionSkinControl m_control;
};

TEST_F(OnionSkin, DrawsTheNeighbouringDrawingsOfTheCurrentLevelFarthestFirstAndPalest)
{
    struct Case
    {
        const char* name;
        int frame;
        int before;
        int after;
        std::vector<DrawnProbe> drawn;
    };
    // The nearest neighbour gets 0.725 and each step away adds 0.125. At frame 5 with three
    // before, drawings 4, 3 and 2 get 0.725, 0.85 and 0.975, and are listed in reverse because the
    // farthest is drawn first. Steps count drawings, not frames: from frame 3, two before gives 2
    // and then 1, although 1 covers two frames. Asking for more than exist gives just those that
    // do.
    const std::vector<Case> cases{
        {"three before",
         5,
         3,
         0,
         {Tinted("B2", 0.975f, kCOnionSkinControlRed), Tinted("B3", 0.85f, kCOnionSkinControlRed),
          Tinted("B4", 0.725f, kCOnionSkinControlRed)}},
        {"a held drawing counts once",
         3,
         2,
         0,
         {Tinted("B1", 0.85f, kCOnionSkinControlRed), Tinted("B2", 0.725f, kCOnionSkinControlRed)}},
        {"only one drawing before", 2, 2, 0, {Tinted("B1", 0.725f, kCOnionSkinControlRed)}},
        {"nothing before the first", 1, 3, 0, {}},
        {"after, farthest first", 4, 0, 3, {Tinted("B6", 0.85f, kGreen), Tinted("B5", 0.725f, kGreen)}},
        {"one on each side", 4, 1, 1, {Tinted("B3", 0.725f, kCOnionSkinControlRed), Tinted("B5", 0.725f, kGreen)}},
        {"none asked for", 4, 0, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawAt(c.frame, c.before, c.after), c.drawn) << c.name;
}

TEST_F(OnionSkin, PlainWashWhenShadingIsOff)
{
    PR_Preferences::GetInstance()->m_enableOSShade = false;
    // Switching shading off changes the kind of drawing but not the strengths or the order: the
    // earlier side comes first, then the later side from the farthest inwards.
    EXPECT_EQ(DrawAt(4, 1, 2),
              (std::vector<DrawnProbe>{Washed("B3", 0.725f), Washed("B6", 0.85f), Washed("B5", 0.725f)}));
}

TEST_F(OnionSkin, DisappearsDuringInteractivePlayback)
{
    m_host.m_playback = true;
    EXPECT_TRUE(DrawAt(4, 3, 3).empty());
}

TEST_F(OnionSkin, ACellWhoseDrawingHasNoContentStillCountsAsAStep)
{
    Expose("B", "empty", 7);
    auto* level = dynamic_cast<AS_DrawingLevelObj*>(m_scene.GetLevelPtr(3102));
    // The drawing stays in the level and the cell at frame 7 still shows it; just its content is
    // removed. From frame 5, two steps reach drawing 6 and this one, which records nothing, while
    // 6 keeps the nearest strength of 0.725.
    level->GetDrawing(level->FindDrawing(UT_String("empty")))->SetDrawingObj(nullptr);
    EXPECT_EQ(DrawAt(5, 0, 2), (std::vector<DrawnProbe>{Tinted("B6", 0.725f, kGreen)}));
}

TEST_F(OnionSkin, DrawsNothingWithoutACurrentScene)
{
    AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr);
    // Draw is called directly because DrawAt would first go to a frame. Both counts are nonzero,
    // so the empty result is not due to asking for no neighbours.
    m_host.m_previous = 3;
    m_host.m_next = 3;
    CGraphicOps ops(nullptr);
    m_control.Draw(ops);
    EXPECT_TRUE(m_drawn.empty());
}

} // namespace
