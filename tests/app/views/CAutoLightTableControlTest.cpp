/*
 * Checks which cells the automatic light table draws, in which order and with what wash, depending
 * on its switch, playback, the selection and the shading preference. The fixture exposes three
 * levels, and DrawAt goes to a cell, draws once and returns the recorded probes. The expected
 * lists run from the last level to the first and leave out the current level.
 */
#include "app/views/CAutoLightTableControl.h"

#include "LightTableSceneSupport.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "foundation/preferences/PR_Preferences.h"
#include "graphics/context/CGraphicOps.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

AS_COVisIdx Visible(int index)
{
    return AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, index);
}

class AutoLightTable : public LightTableScene
{
protected:
    void SetUp() override
    {
        LightTableScene::SetUp();
        // The preferences are one object for the whole process, and a test below turns shading
        // off, so the value is set before each test.
        PR_Preferences::GetInstance()->m_enableALTShade = true;
        // All three levels show cell 1 at frames 0 to 2; C alone goes on, with cell 2 at frame 3.
        Expose("A", "1", 0, 3);
        Expose("B", "1", 0, 3);
        Expose("C", "1", 0, 3);
        Expose("C", "2", 3, 1);
    }

    std::vector<DrawnProbe> DrawAt(int frame, int level)
    {
        GoTo(frame, level);
        // Drops whatever was recorded before, so the returned list holds this draw alone.
        m_drawn.clear();
        CGraphicOps ops(nullptr);
        m_control.Draw(ops);
        return m_drawn;
    }

    CAutoLightTableControl m_control;
};

TEST_F(AutoLightTable, DrawsNothingWhileOffAndNotPlaying)
{
    EXPECT_TRUE(DrawAt(1, 1).empty());
}

TEST_F(AutoLightTable, DrawsTheOtherLevelsWashedWithTheFirstOnTop)
{
    m_host.m_autoLightTable = true;
    EXPECT_EQ(DrawAt(1, 1), (std::vector<DrawnProbe>{Washed("C1", 0.6f), Washed("A1", 0.6f)}));
    // At another frame, each level draws its own cell there.
    EXPECT_EQ(DrawAt(3, 0), (std::vector<DrawnProbe>{Washed("C2", 0.6f)}));
}

TEST_F(AutoLightTable, ShowsTheLevelsInTheirOwnColoursWhenShadingIsOff)
{
    m_host.m_autoLightTable = true;
    PR_Preferences::GetInstance()->m_enableALTShade = false;
    EXPECT_EQ(DrawAt(1, 2), (std::vector<DrawnProbe>{Unwashed("B1"), Unwashed("A1")}));
}

TEST_F(AutoLightTable, PlaybackShowsTheSelectedLevelsUnwashedEvenWhenOff)
{
    m_host.m_playback = true;
    AS_GlobalCellIteratorObservable.SetSelection(0, Visible(0), 2, Visible(1));
    // Levels A and B are selected. B is current and left out, and C lies outside the selection, so
    // A alone remains.
    EXPECT_EQ(DrawAt(1, 1), (std::vector<DrawnProbe>{Unwashed("A1")}));
    AS_GlobalCellIteratorObservable.SetSelection(0, Visible(0), 2, Visible(1));
    EXPECT_EQ(DrawAt(1, 2), (std::vector<DrawnProbe>{Unwashed("B1"), Unwashed("A1")}));
}

TEST_F(AutoLightTable, DrawsNothingWithoutACurrentScene)
{
    m_host.m_autoLightTable = true;
    AS_GlobalCellIteratorObservable.Initialize(nullptr, nullptr);
    CGraphicOps ops(nullptr);
    // Drawn directly, since DrawAt would first go to a cell and there is no scene left to hold
    // one.
    m_control.Draw(ops);
    EXPECT_TRUE(m_drawn.empty());
}

} // namespace
