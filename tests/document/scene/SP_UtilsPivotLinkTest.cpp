// A peg whose pivot follows its child takes the pivot of its first vector drawing child.
#include "SceneTreeSupport.h"

#include "document/motion/C3DPoint.h"
#include "document/motion/SP_Utils.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

#include <gtest/gtest.h>

namespace {

// Peg takes only A or B, and Drawing only C, D or E, because both dereference the cast's result
// directly. Linked asks about the order as it stands at the call, so a test can change the tree or
// a peg's flag between calls.
class PivotLink : public SceneTree
{
protected:
    AS_PegLevelObj& Peg(DopeSheetLevelId id) { return *dynamic_cast<AS_PegLevelObj*>(m_scene.GetLevelPtr(id)); }
    AS_VectorGraphicLevelObj& Drawing(DopeSheetLevelId id)
    {
        return *dynamic_cast<AS_VectorGraphicLevelObj*>(m_scene.GetLevelPtr(id));
    }
    bool Linked(DopeSheetLevelId id, bool& isLinkedChild)
    {
        return SP_Utils::HasPivotLinkedParent(&Order(), m_scene.GetLevelPtr(id), isLinkedChild);
    }
};

TEST_F(PivotLink, OnlyVectorLevelsUnderAFollowingPegAreLinkedAndOnlyTheFirstIsTheChild)
{
    // B holds C and D; A holds B.
    SetTree({{A, 1}, {B, 2}, {C, 3}, {D, 3}, {E, 1}});
    // Starts as true so that the check after the call proves the flag is written even when the
    // answer is false.
    bool isLinkedChild = true;
    EXPECT_FALSE(Linked(C, isLinkedChild));
    EXPECT_FALSE(isLinkedChild);

    // Only B's flag is set and A's stays off, so the answers for C and D come from the peg
    // directly above them.
    Peg(B).GetAttributes().pivotFollowsChild = true;
    EXPECT_TRUE(Linked(C, isLinkedChild));
    EXPECT_TRUE(isLinkedChild);
    EXPECT_TRUE(Linked(D, isLinkedChild));
    EXPECT_FALSE(isLinkedChild);
    EXPECT_FALSE(Linked(E, isLinkedChild)) << "a level at the top has no peg";
    EXPECT_FALSE(Linked(B, isLinkedChild)) << "a peg is not a drawing level";
}

TEST_F(PivotLink, ChildPivotIsTheDrawingsOwnElseTheLevels)
{
    // C has no drawing yet, so the level's own pivot is the only one that can be found.
    Drawing(C).SetRotationPivot(C3DPoint{4.0f, 5.0f, 6.0f});
    C3DPoint pivot;
    EXPECT_FALSE(SP_Utils::GetChildPivot(&Order(), E, 0, pivot)) << "no child";
    ASSERT_TRUE(SP_Utils::GetChildPivot(&Order(), B, 0, pivot));
    EXPECT_EQ(pivot.GetX(), 4.0f);
    EXPECT_EQ(pivot.GetY(), 5.0f);
    EXPECT_EQ(pivot.GetZ(), 6.0f);

    // With a drawing exposed at frame 0, its pivot (1, 2) wins over the level's (4, 5, 6). It is a
    // 2D point, so z becomes 0 and does not keep the level's 6.
    DopeSheetDrawingId const id = Drawing(C).CreateDrawing(UT_String("1"));
    Expose(C, id, 0, 1);
    auto* content = new GR_VectorDrawingObj();
    content->SetPivot(GR_Point2d(1.0, 2.0));
    Drawing(C).GetDrawing(0u)->SetDrawingObj(content);
    ASSERT_TRUE(SP_Utils::GetChildPivot(&Order(), B, 0, pivot));
    EXPECT_EQ(pivot.GetX(), 1.0f);
    EXPECT_EQ(pivot.GetY(), 2.0f);
    EXPECT_EQ(pivot.GetZ(), 0.0f);
}

TEST_F(PivotLink, AFollowingPegAddsItsChildsPivotToItsPivotPath)
{
    Drawing(C).SetRotationPivot(C3DPoint{4.0f, 5.0f, 0.0f});
    // The baseline must be read before the flag is set. In the initial tree C is B's only child,
    // so following adds exactly (4, 5).
    C3DPoint const path = Peg(B).GetPegPivotPointValueAt(2.0, false);
    Peg(B).GetAttributes().pivotFollowsChild = true;
    C3DPoint const followed = Peg(B).GetPegPivotPointValueAt(2.0, false);
    EXPECT_EQ(followed.GetX(), path.GetX() + 4.0f);
    EXPECT_EQ(followed.GetY(), path.GetY() + 5.0f);
    // Passing true gives the bare path although the flag is still on.
    C3DPoint const alone = Peg(B).GetPegPivotPointValueAt(2.0, true);
    EXPECT_EQ(alone.GetX(), path.GetX());
}

} // namespace
