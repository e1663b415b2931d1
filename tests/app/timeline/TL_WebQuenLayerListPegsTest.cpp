#include "app/timeline/TL_LayersView.h"
#include "app/timeline/TL_TimelinePanel.h"
#include "app/timeline/TL_TracksView.h"
#include "app/timeline/support/WebQuenLayerCommandsFixture.h"
#include "app/toolbase/DT_ScenePlanningToolManagerInterface.h"
#include "app/views/FakeDrawingToolManager.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/CCatmullCurve.h"
#include "document/motion/CFunctionBase.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// A scene-planning tool manager whose chosen tool is a number the test sets; its function hint is the real
// manager's rule for that tool.
class WebQuenLayerPegsTest_Tools : public QuietToolManager<DT_ScenePlanningToolManagerInterface>
{
public:
    WebQuenLayerPegsTest_Tools() : QuietToolManager("ScenePlanningToolManager", nullptr) {}
    int GetCurrentToolID() const override { return m_tool; }
    void HintApplyOnFunction(bool& motionPath, bool& scale, bool& rotation, bool& skew) const override
    {
        if (m_tool <= 2) {
            motionPath = scale = rotation = true;
            return;
        }
        rotation = m_tool == 3;
        scale = m_tool == 4;
        skew = m_tool == 5;
        motionPath = m_tool == 6;
    }
    bool IsTransformToolCurrent() const override { return m_tool == 2; }
    void OnSceneZoomTool() override {}
    void OnUpdateSceneZoomTool(GUT_CmdUI*) override {}
    void OnSceneGrabberTool() override {}
    void OnUpdateSceneGrabberTool(GUT_CmdUI*) override {}
    int m_tool = 1;
};

// Pegs, keys and locks through the list.
class WebQuenLayerPegsTest : public WebQuenLayerCommandsTest
{
public:
    AS_PegLevelObj* Peg(const char* name, int duration = 20)
    {
        auto* peg = Add<AS_PegLevelObj>(name);
        // Functions of that length, keyed at both ends, as a new peg of the scene gets them.
        peg->GetPegCommon()->InitializePegCommon(duration, true);
        return peg;
    }
    static AS_CommonPegLevel::Attributes& Functions(AS_PegLevelObj& peg) { return peg.GetPegCommon()->GetAttributes(); }
    // Which functions hold a key at the function frame: motion path, rotation, scale, skew.
    static std::vector<bool> KeysAt(AS_PegLevelObj& peg, int frame)
    {
        AS_CommonPegLevel::Attributes& f = Functions(peg);
        return {f.motionPath.Get()->IsKeyPoint(frame), f.rotationAngle.Get()->IsKeyPoint(frame),
                f.scaleEW.Get()->IsKeyPoint(frame) && f.scaleNS.Get()->IsKeyPoint(frame),
                f.skewingAngle.Get()->IsKeyPoint(frame)};
    }
    static bool IsConstantZ(AS_PegLevelObj& peg)
    {
        const auto* curve = dynamic_cast<const CCatmullCurve*>(Functions(peg).motionPath.Get());
        return curve && curve->IsConstantZ();
    }

    WebQuenLayerPegsTest_Tools m_tools;
};

} // namespace

TEST_F(WebQuenLayerPegsTest, AKeyIsAddedOnlyToTheFunctionsTheChosenToolEdits)
{
    struct Case
    {
        int tool; // 0: no manager
        std::vector<bool> keys;
    };
    const std::vector<Case> cases{
        {0, {true, true, true, true}}, {3, {false, true, false, false}}, {4, {false, false, true, false}},
        {1, {true, true, true, true}}, {6, {true, false, false, false}},
    };
    for (const Case& test : cases) {
        SetUp();
        AS_PegLevelObj* peg = Peg("P");
        Connect();
        m_tools.m_tool = test.tool;
        m_list->SetSPToolManager(test.tool ? &m_tools : nullptr);
        SelectRows({peg}, 5);
        ASSERT_EQ(KeysAt(*peg, 5), (std::vector<bool>{false, false, false, false}));
        m_list->AddKeyframe();
        EXPECT_EQ(KeysAt(*peg, 5), test.keys) << "tool " << test.tool;
        ASSERT_EQ(History().GetUndoCount(), 1U) << "tool " << test.tool;
        EXPECT_EQ(LastLabel(), "Add Keyframe");
        UndoLast();
        EXPECT_EQ(KeysAt(*peg, 5), (std::vector<bool>{false, false, false, false})) << "tool " << test.tool;
        TearDown();
    }
}

TEST_F(WebQuenLayerPegsTest, KeysOutsideEveryPegLeaveNoStepAndRemovingTakesThemOut)
{
    AS_PegLevelObj* peg = Peg("P", 10);
    Connect();
    // Nothing selected: the current element.
    SelectRows({}, 30);
    AS_GlobalCellIteratorObservable.SetCurrentPos(30, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, Entry(*peg)));
    m_list->AddKeyframe();
    EXPECT_EQ(History().GetUndoCount(), 0U) << "frame 30 lies outside the peg";
    AS_GlobalCellIteratorObservable.SetCurrentPos(4, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, Entry(*peg)));
    m_list->AddKeyframe();
    EXPECT_EQ(KeysAt(*peg, 4), (std::vector<bool>{true, true, true, true}));
    m_list->RemoveKeyframe();
    EXPECT_EQ(KeysAt(*peg, 4), (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(LastLabel(), "Remove Keyframe");
    EXPECT_EQ(History().GetUndoCount(), 2U);
}

TEST_F(WebQuenLayerPegsTest, ClearingResetsThePegsOnceAndACleanPegLeavesNoStep)
{
    AS_PegLevelObj* outer = Peg("Q");
    AS_PegLevelObj* inner = Peg("P");
    Parent(*inner, *outer);
    Connect();
    for (AS_PegLevelObj* peg : {outer, inner})
        Functions(*peg).staticRotation = 30.0;
    // Collapsed, the outer peg stands for the inner one too.
    Order()->SetCollapsed(Entry(*outer), true);
    Rebuild(true);
    SelectRows({outer});
    m_list->ClearSelectedPegs();
    EXPECT_EQ(Functions(*outer).staticRotation, 0.0);
    EXPECT_EQ(Functions(*inner).staticRotation, 0.0);
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(LastLabel(), Text("IDS_TL_CLEAR_PEG_HIERARCHY", "TL_Strings"));
    m_list->ClearSelectedPegs();
    EXPECT_EQ(History().GetUndoCount(), 1U) << "nothing left to reset";
    UndoLast();
    EXPECT_EQ(Functions(*outer).staticRotation, 30.0);
    EXPECT_EQ(Functions(*inner).staticRotation, 30.0);
}

TEST_F(WebQuenLayerPegsTest, ConstantZFollowsTheFirstPeg)
{
    AS_PegLevelObj* second = Peg("Q");
    AS_PegLevelObj* first = Peg("P");
    Connect();
    ASSERT_LT(Entry(*first), Entry(*second));
    dynamic_cast<CCatmullCurve*>(Functions(*first).motionPath.Get())->SetConstantZ(true);
    SelectRows({first, second});
    // Whatever it is asked, the toggle turns the first peg's flag over, on both.
    m_list->OnSetConstantZ(true);
    EXPECT_FALSE(IsConstantZ(*first));
    EXPECT_FALSE(IsConstantZ(*second));
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(LastLabel(), "Set Constant Z");
    m_list->OnSetConstantZ(false);
    EXPECT_TRUE(IsConstantZ(*first));
    EXPECT_TRUE(IsConstantZ(*second));
    UndoLast();
    EXPECT_FALSE(IsConstantZ(*first));
    EXPECT_FALSE(IsConstantZ(*second));
}

TEST_F(WebQuenLayerPegsTest, NestedSelectedPegsGetOneDefaultKeyEach)
{
    // The outer peg alone reaches the inner one too; selecting both must not key the inner one twice, so both
    // selections leave the same step behind.
    std::vector<uint64_t> sizes;
    for (const bool both : {false, true}) {
        SetUp();
        AS_PegLevelObj* outer = Peg("Q");
        AS_PegLevelObj* inner = Peg("P");
        Parent(*inner, *outer);
        Connect();
        m_list->SetSPToolManager(&m_tools);
        m_tools.m_tool = 1;
        EXPECT_FALSE(m_list->CanAddDefaultKeyframe());
        m_tools.m_tool = 2;
        ASSERT_TRUE(m_list->CanAddDefaultKeyframe());
        if (both)
            SelectRows({outer, inner}, 6);
        else
            SelectRows({outer}, 6);
        m_list->AddDefaultKeyframe();
        for (AS_PegLevelObj* peg : {outer, inner})
            EXPECT_EQ(KeysAt(*peg, 6), (std::vector<bool>{true, true, true, true})) << peg->GetLevelName().utf8();
        ASSERT_EQ(History().GetUndoCount(), 1U);
        EXPECT_EQ(LastLabel(), Text("IDS_TL_ADD_DEFAULT_KEYFRAME", "TL_Strings"));
        sizes.push_back(History().GetTotalSize());
        UndoLast();
        EXPECT_EQ(KeysAt(*inner, 6), (std::vector<bool>{false, false, false, false}));
        TearDown();
    }
    EXPECT_EQ(sizes.front(), sizes.back());
}

TEST_F(WebQuenLayerPegsTest, LockOthersWithNothingSelectedLocksEveryLevel)
{
    auto* ink = Add<AS_VectorGraphicLevelObj>("A");
    AS_PegLevelObj* peg = Peg("P");
    Connect();
    SelectRows({});
    m_list->LockOthers();
    EXPECT_TRUE(ink->IsScenePlanningLocked());
    EXPECT_TRUE(peg->IsScenePlanningLocked());
    EXPECT_TRUE(m_list->GetInternalLayer(Entry(*ink))->IsLocked());
    SelectRows({ink});
    m_list->LockOthers();
    EXPECT_FALSE(ink->IsScenePlanningLocked());
    EXPECT_TRUE(peg->IsScenePlanningLocked());
    m_list->UnlockAll();
    EXPECT_FALSE(peg->IsScenePlanningLocked());
    EXPECT_EQ(History().GetUndoCount(), 0U);
}

TEST_F(WebQuenLayerPegsTest, CentringOnAnElementInsideACollapsedParentScrollsToTheParent)
{
    // New levels go on top: fillers below the peg, the peg with its child, fillers above.
    for (int i = 0; i < 30; ++i)
        Add<AS_VectorGraphicLevelObj>(("B" + std::to_string(i)).c_str());
    AS_PegLevelObj* peg = Peg("P");
    auto* child = Add<AS_VectorGraphicLevelObj>("C");
    Parent(*child, *peg);
    for (int i = 0; i < 30; ++i)
        Add<AS_VectorGraphicLevelObj>(("T" + std::to_string(i)).c_str());
    Order()->SetCollapsed(Entry(*peg), true);
    AS_GlobalCellIteratorObservable.Initialize(m_scene, Order());
    SPO_SettingsMgr settings(m_project.get());
    TL_TimelinePanel panel(nullptr);
    panel.resize(600, 300);
    panel.ConnectToDataSet(m_project.get(), &AS_GlobalCellIteratorObservable, &settings);
    panel.show();
    QApplication::processEvents();
    TL_WebQuenLayerList& list = panel.GetLayerList();
    const int row = list.GetRowOfInternal(Entry(*peg));
    ASSERT_GT(row, 10);
    ASSERT_LT(list.GetRowOfInternal(Entry(*child)), 0) << "hidden under its collapsed parent";
    AS_GlobalCellIteratorObservable.SetCurrentPos(0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, Entry(*child)));
    list.CenterOnSelectedLevel();
    EXPECT_EQ(panel.GetTimeline().GetLayersView().GetYScrollPosition(), row * TL_Layer::GetLayerHeight());
    EXPECT_EQ(panel.GetTimeline().GetTracksView().GetYScrollPosition(), row * TL_Layer::GetLayerHeight());
    panel.ConnectToDataSet(nullptr, nullptr, nullptr);
}

TEST_F(WebQuenLayerPegsTest, AUniformKeyHoldsItsValueToTheNextKeyOnTheChosenSide)
{
    AS_PegLevelObj* peg = Peg("P");
    CFunctionBase& rotation = *Functions(*peg).rotationAngle.Get();
    rotation.MakeKeyPoint(5, 30.0, false, 0.0, true);
    rotation.MakeKeyPoint(10, 60.0, false, 0.0, true);
    Connect();
    m_tools.m_tool = 3;
    m_list->SetSPToolManager(&m_tools);
    SelectRows({peg}, 5);
    const double before = rotation.ValueAt(8.0);
    ASSERT_GT(before, 30.5) << "the curve climbs from 5 to 10";
    m_list->UniformKeyframe(false, true);
    EXPECT_NEAR(Functions(*peg).rotationAngle.Get()->ValueAt(8.0), 30.0, 1e-6);
    ASSERT_EQ(History().GetUndoCount(), 1U);
    EXPECT_EQ(LastLabel(), "Uniform Keyframe");
    UndoLast();
    EXPECT_NEAR(Functions(*peg).rotationAngle.Get()->ValueAt(8.0), before, 1e-6);
}
