/*
 * Checks how SP_Utils::GetParentMatrix multiplies the matrices of a level's parent pegs. The
 * fixture replaces the parent finder hook with one that answers from a small fixed chain of test
 * pegs, and Chain runs the walk for a level, a kind and an optional stop level. Expected values
 * are products of the matrices that the same pegs return. The hook outlives a single test, so
 * whoever installs a finder has to put the previous one back.
 */
#include "document/motion/SP_Utils.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "foundation/shared/UT_Hook.h"
#include "graphics/vector/VS_Matrix.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>

namespace {

VS_Matrix UtilsParentChainMoved(float x, float y)
{
    VS_Matrix matrix;
    matrix.Translate(VS_Vector(x, y, 0));
    return matrix;
}

VS_Matrix Scaled(float s)
{
    VS_Matrix matrix;
    matrix.Scale(s, s, 1);
    return matrix;
}

// A peg whose matrices of every kind are distinct and known.
class TestPeg : public AS_PegLevelObj
{
public:
    TestPeg(DopeSheetLevelId id, float step) : AS_PegLevelObj(id, nullptr), m_step(step) {}

    void GetMatrix(VS_Matrix& matrix, double /*frame*/) override
    {
        // Scaling and moving do not commute, so a product taken in the wrong order gives a
        // different matrix. The factors 2, 3 and none tell the kinds apart, and the step tells the
        // pegs apart.
        matrix = Scaled(2) * UtilsParentChainMoved(m_step, 0);
    }
    void GetTranslationRotationMatrix(VS_Matrix& matrix, double /*frame*/) override
    {
        matrix = Scaled(3) * UtilsParentChainMoved(0, m_step);
    }
    void GetTranslationMatrix(VS_Matrix& matrix, double /*frame*/) override
    {
        matrix = UtilsParentChainMoved(m_step, m_step);
    }
    void GetInvTranslationRotationMatrix(VS_Matrix& matrix, double frame) override
    {
        // Derived from the forward matrix, so the two stay inverse to each other if that one is
        // changed.
        VS_Matrix forward;
        GetTranslationRotationMatrix(forward, frame);
        matrix.MatrixInverse(forward);
    }

private:
    float m_step;
};

// Levels 3 -> 2 -> 1: level 3 sits under peg 2, which sits under peg 1. Level 9 names a parent that is missing.
class ParentChainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pegs[1] = std::make_unique<TestPeg>(1, 10.0f);
        m_pegs[2] = std::make_unique<TestPeg>(2, 100.0f);
        // Levels 3 and 9 exist only as ids in the order; they need no peg, because a level's own
        // matrix is not part of its parent matrix.
        for (SP_Utils::LevelId id : {1, 2, 3, 9})
            m_order.AddLevel(id, true);
        // For level 1 the entry keeps its default id, which ends the walk. Level 9 gets id 7 but a
        // null level, which is the error case. The lambda captures this, so it must not stay
        // installed after the fixture is gone.
        m_previous = SP_Utils::ParentFinderHook().Install([this](const AS_SPCompositionOrder&, SP_Utils::LevelId id) {
            SP_Utils::ParentEntry entry;
            if (id == 3)
                entry.id = 2;
            else if (id == 2)
                entry.id = 1;
            else if (id == 9)
                entry.id = 7;
            auto const peg = m_pegs.find(entry.id);
            entry.level = peg == m_pegs.end() ? nullptr : peg->second.get();
            return entry;
        });
    }
    void TearDown() override { SP_Utils::ParentFinderHook().Install(m_previous); }

    VS_Matrix Chain(SP_Utils::LevelId level, int kind, SP_Utils::LevelId stop = -1)
    {
        // Starts from a matrix that is not the identity, so a result that was merely multiplied
        // onto the old content would show up.
        VS_Matrix out = UtilsParentChainMoved(-1, -1);
        SP_Utils::GetParentMatrix(&m_order, 0, level, kind, out, stop);
        return out;
    }
    VS_Matrix Full(SP_Utils::LevelId id) { return Matrix(id, &AS_PegLevelObj::GetMatrix); }
    VS_Matrix TranslationRotation(SP_Utils::LevelId id)
    {
        return Matrix(id, &AS_PegLevelObj::GetTranslationRotationMatrix);
    }
    VS_Matrix Translation(SP_Utils::LevelId id) { return Matrix(id, &AS_PegLevelObj::GetTranslationMatrix); }

    AS_SPCompositionOrder m_order;

private:
    // The member pointer still dispatches virtually, so the overrides in TestPeg run. An id
    // without a peg throws from at().
    VS_Matrix Matrix(SP_Utils::LevelId id, void (AS_PegLevelObj::*get)(VS_Matrix&, double))
    {
        VS_Matrix matrix;
        (m_pegs.at(id).get()->*get)(matrix, 0.0);
        return matrix;
    }

    std::map<SP_Utils::LevelId, std::unique_ptr<TestPeg>> m_pegs;
    SP_Utils::ParentFinder m_previous;
};

} // namespace

TEST_F(ParentChainTest, LevelWithoutParentGetsTheIdentity)
{
    EXPECT_EQ(Chain(1, 0), VS_Matrix());
}

TEST_F(ParentChainTest, KindsChooseWhatEachPegContributes)
{
    // The nearest parent stands on the left. Kinds 2 and 5 treat it differently from the pegs
    // above it: only its translation counts. For kind 4 the moves simply add up, 100 + 10 = 110 on
    // both axes.
    EXPECT_EQ(Chain(3, 0), Full(2) * Full(1));
    EXPECT_EQ(Chain(3, 6), Full(2) * Full(1));
    EXPECT_EQ(Chain(3, 1), TranslationRotation(2) * TranslationRotation(1));
    EXPECT_EQ(Chain(3, 2), Translation(2) * TranslationRotation(1));
    EXPECT_EQ(Chain(3, 4), Translation(2) * Translation(1));
    EXPECT_EQ(Chain(3, 5), Translation(2) * Full(1));
}

TEST_F(ParentChainTest, KindThreeIsTheInverseOfKindOne)
{
    VS_Matrix const forward = Chain(3, 1);
    VS_Matrix const inverse = Chain(3, 3);
    VS_Matrix const product = forward * inverse;
    // Compared with a tolerance, because the inverse is computed in floating point and the product
    // is only close to the identity.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product[i], VS_Matrix()[i], 1e-4) << i;
}

TEST_F(ParentChainTest, StopLevelEndsTheWalk)
{
    // The stop level itself still contributes: stopping at 2 leaves out peg 1, and stopping at 1
    // gives the whole chain.
    EXPECT_EQ(Chain(3, 0, 2), Full(2));
    EXPECT_EQ(Chain(3, 0, 1), Full(2) * Full(1));
}

TEST_F(ParentChainTest, MissingParentLevelIsAnError)
{
    VS_Matrix out;
    EXPECT_THROW(SP_Utils::GetParentMatrix(&m_order, 0, 9, 0, out, -1), std::runtime_error);
}

TEST_F(ParentChainTest, DamagedOrderThatLoopsIsAnError)
{
    // Each level, even 1 itself, gets peg 1 as its parent, so the walk would never reach a level
    // without one. The peg is static because the entry holds only a pointer to it.
    SP_Utils::ParentFinder const loop = [](const AS_SPCompositionOrder&, SP_Utils::LevelId) {
        static TestPeg s_peg(1, 1.0f);
        return SP_Utils::ParentEntry{1, &s_peg};
    };
    SP_Utils::ParentFinder const previous = SP_Utils::ParentFinderHook().Install(loop);
    VS_Matrix out;
    EXPECT_THROW(SP_Utils::GetParentMatrix(&m_order, 0, 3, 0, out, -1), std::runtime_error);
    // Puts back the finder of the fixture; TearDown then restores the one from before the test.
    SP_Utils::ParentFinderHook().Install(previous);
}
