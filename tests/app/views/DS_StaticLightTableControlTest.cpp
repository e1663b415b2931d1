/*
 * Tests how DS_StaticLightTableControl pins, orders, washes, hides and drops drawings, using
 * probes that log their draws instead of real artwork. Key makes a drawing whose probe writes into
 * m_drawn, the tests pin it by its key, and Draw runs one underlay or overlay pass and returns
 * what the probes logged. Those entries are compared with Washed or Unwashed, so both the order
 * and the colour transform in force are checked. The project must be published through s_pAS, and
 * the shade preference turned on, before a test body runs.
 */
#include "app/views/DS_StaticLightTableControl.h"
#include "app/views/DS_StaticLightTableElement.h"

#include "LightTableSceneSupport.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/preferences/PR_Preferences.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_GraphicOpsColorTransform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A project whose current scene holds two vector levels A and B; each drawing's content notes its draws (name and
// the colour the transform in force makes of the probe colour) in one log.
class DS_StaticLightTableControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The preferences are one shared object, so the old value is kept here and put back in
        // TearDown. The washed colours the tests expect need the shade on.
        m_shade = PR_Preferences::GetInstance()->m_enableSLTShade;
        PR_Preferences::GetInstance()->m_enableSLTShade = true;
        m_project = std::make_unique<CAnimationSetObj>();
        m_project->InitializeEmptyAnim(UT_String());
        CAnimationSetObj::s_pAS = m_project.get();
        m_scene = m_project->GetDopeSheetAt(0);
        m_a = AddLevel("A");
        m_b = AddLevel("B");
    }
    void TearDown() override
    {
        // The control goes before the project its keys refer to, and the global pointer is cleared
        // so that it does not keep pointing at a destroyed project.
        m_control.reset();
        m_project.reset();
        CAnimationSetObj::s_pAS = nullptr;
        PR_Preferences::GetInstance()->m_enableSLTShade = m_shade;
    }

    AS_DrawingLevelObj* AddLevel(const char* name)
    {
        // BuildLevel needs the id, so it is fetched first. m_ids keeps creation order: front is
        // level A, back is level B.
        const DopeSheetLevelId id = m_scene->GetNextLevelId();
        m_scene->AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String(name), id));
        m_ids.push_back(id);
        return dynamic_cast<AS_DrawingLevelObj*>(m_scene->GetLevelPtr(id));
    }
    // The key of the level's drawing of that name, made with a probe content on first use.
    AS_DrawingKey Key(AS_DrawingLevelObj& level, const char* name)
    {
        // An id of -1 means the level has no drawing of that name yet. A second call with the same
        // name finds the drawing and keeps its probe.
        DopeSheetDrawingId id = level.FindDrawing(UT_String(name));
        if (id == -1) {
            id = level.CreateDrawing(UT_String(name));
            // The probe name joins level and drawing without a separator, so drawing 1 of level A
            // logs as A1, while the control names the same element A-1.
            const std::string probe = level.GetLevelName().ToQString().toStdString() + name;
            level.GetDrawing(id)->SetDrawingObj(new ProbeDrawing(probe, m_drawn));
        }
        return AS_DrawingKey(m_scene->GetId(), level.GetCommonLevelId(), id);
    }
    std::vector<DrawnProbe> Draw(bool overlay)
    {
        // Cleared so that the result holds this pass alone and not the draws of an earlier one.
        m_drawn.clear();
        CGraphicOps ops(nullptr);
        GR_GraphicOpsColorTransform* transform = ops.GetColorTransform();
        const GR_PaletteResolver* palettes = ops.GetPalettes();
        overlay ? m_control->DrawOverlay(ops) : m_control->DrawUnderlay(ops);
        // The edited drawing's own transform and palettes come back.
        EXPECT_EQ(ops.GetColorTransform(), transform);
        EXPECT_EQ(ops.GetPalettes(), palettes);
        return m_drawn;
    }
    // 0.7 is the wash amount expected of this control while the shade preference is on.
    static DrawnProbe Washed(const char* name) { return Support::Washed(name, 0.7f); }
    static DrawnProbe Unwashed(const char* name) { return Support::Unwashed(name); }

    std::unique_ptr<CAnimationSetObj> m_project;
    CDopeSheetObj* m_scene = nullptr;
    AS_DrawingLevelObj* m_a = nullptr;
    AS_DrawingLevelObj* m_b = nullptr;
    std::vector<DopeSheetLevelId> m_ids;
    std::vector<DrawnProbe> m_drawn;
    // Made together with the fixture, so it exists before SetUp builds the project.
    std::unique_ptr<DS_StaticLightTableControl> m_control = std::make_unique<DS_StaticLightTableControl>();
    bool m_shade = true;

    // Washed() of the scene support is protected there; the same transform is asked for here.
    struct Support : LightTableScene
    {
        using LightTableScene::Unwashed;
        using LightTableScene::Washed;
    };
};

TEST_F(DS_StaticLightTableControlTest, DrawsPinnedDrawingsInKeyOrderUnderOrOverWashed)
{
    const AS_DrawingKey a1 = Key(*m_a, "1");
    const AS_DrawingKey a2 = Key(*m_a, "2");
    const AS_DrawingKey b1 = Key(*m_b, "1");
    // Pinned in the opposite order.
    for (const AS_DrawingKey& key : {b1, a2, a1})
        ASSERT_NE(m_control->Add_Element(key), nullptr);
    // Pinned as B1, A2, A1 but drawn as A1, A2, B1, all in the underlay: a new element is visible
    // and lies under until told otherwise.
    EXPECT_EQ(m_control->Find(a1)->GetName(), UT_String("A-1"));
    EXPECT_EQ(Draw(false), (std::vector<DrawnProbe>{Washed("A1"), Washed("A2"), Washed("B1")}));
    EXPECT_TRUE(Draw(true).empty());

    // A2 moves to the overlay and B1 is hidden, which leaves only A1 in the underlay pass.
    m_control->Find(a2)->SetLayer(DS_StaticLightTableElement::kOverlay);
    m_control->Find(b1)->SetVisible(false);
    EXPECT_EQ(Draw(false), (std::vector<DrawnProbe>{Washed("A1")}));
    EXPECT_EQ(Draw(true), (std::vector<DrawnProbe>{Washed("A2")}));

    // Everything is now shown and in the overlay, so the underlay pass is empty. Hiding all but B1
    // and switching the shade off then leaves one draw in the plain probe colour.
    m_control->OverUnderLayAll(true);
    m_control->ShowHideAll(true);
    EXPECT_TRUE(Draw(false).empty());
    m_control->HideAllOthers(b1);
    PR_Preferences::GetInstance()->m_enableSLTShade = false;
    EXPECT_EQ(Draw(true), (std::vector<DrawnProbe>{Unwashed("B1")}));
}

TEST_F(DS_StaticLightTableControlTest, ADrawingIsPinnedOnceAndAKeyNamingNothingNotAtAll)
{
    const AS_DrawingKey a1 = Key(*m_a, "1");
    EXPECT_NE(m_control->Add_Element(a1), nullptr);
    EXPECT_EQ(m_control->Add_Element(a1), nullptr);
    EXPECT_EQ(m_control->GetCount(), 1u);
    // Scene and level exist here but drawing 999 does not, so the missing drawing alone is enough
    // for the key to be refused.
    EXPECT_EQ(m_control->Add_Element(AS_DrawingKey(m_scene->GetId(), m_a->GetCommonLevelId(), 999)), nullptr);
    EXPECT_TRUE(m_control->Remove_Element(a1));
    EXPECT_FALSE(m_control->Remove_Element(a1));
}

// A level taken back (as undoing its creation does) is gone from memory: its pinned drawings are neither drawn nor
// kept.
TEST_F(DS_StaticLightTableControlTest, DrawingsWhoseLevelWentAreNotDrawnAndAreUnpinned)
{
    const AS_DrawingKey a1 = Key(*m_a, "1");
    const AS_DrawingKey b1 = Key(*m_b, "1");
    m_control->Add_Element(a1);
    m_control->Add_Element(b1);
    // Takes back level B, the last id in m_ids; A's id is passed as the second argument.
    m_scene->TakeBackNewLevels({m_ids.back()}, m_ids.front());
    // The level is destroyed, so the fixture's pointer to it must not be used again.
    m_b = nullptr;
    // The pin of B1 is still in the control at this point: drawing skips it, and RemoveMissing is
    // what drops it and reports its key.
    EXPECT_EQ(Draw(false), (std::vector<DrawnProbe>{Washed("A1")}));
    EXPECT_EQ(m_control->RemoveMissing(), (std::vector<AS_DrawingKey>{b1}));
    EXPECT_EQ(m_control->GetCount(), 1u);

    // With the whole scene deleted, the key of A1 no longer leads to a drawing either, so it is
    // skipped and then reported in the same way.
    m_project->DeleteDopeSheet(m_scene->GetId(), false);
    EXPECT_TRUE(Draw(false).empty());
    EXPECT_EQ(m_control->RemoveMissing(), (std::vector<AS_DrawingKey>{a1}));
}
