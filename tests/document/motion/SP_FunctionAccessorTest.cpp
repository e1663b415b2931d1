/*
 * Edits the keys of a 3D path and of a plain function through their accessors, then reads the
 * results from the path or function itself to show that the accessor works on that object and not
 * on a copy.
 */
#include "document/motion/SP_FunctionAccessor.h"
#include "document/motion/C3DInterpolation.h"
#include "document/motion/CInterpolation.h"
#include "document/motion/CInterpolationPoint.h"

#include <gtest/gtest.h>

#include <memory>

// The peg data shifts and renumbers keys through the accessors when frames are inserted or deleted.
TEST(SP_FunctionAccessorTest, PathKeysShiftAndTakeNewNumbersThroughTheAccessor)
{
    C3DInterpolation path(0, C3DPoint(0, 0, 0), 9, C3DPoint(9, 0, 0), false);
    SP_3DFunctionAccessor accessor(&path);
    auto key = path.MakeNewPointObject();
    key->SetFrame(4.0);
    key->SetLockInTime(true);
    key->SetPoint(C3DPoint(4, 1, 0));
    // The accessor takes ownership and key is null afterwards, so the checks find it again by
    // index.
    accessor.InsertPoint(std::move(key));
    // The shift includes the start frame itself: 4 becomes 7 and 9 becomes 12, while the key on 0
    // stays.
    accessor.OffsetPoints(4, 3);
    accessor.Resequence();
    ASSERT_EQ(path.GetPointList().size(), 3u);
    EXPECT_EQ(path.GetPointList()[1]->GetFrame(), 7.0);
    EXPECT_EQ(path.GetPointList()[1]->GetPointNumber(), 1);
    EXPECT_EQ(path.GetPointList()[2]->GetFrame(), 12.0);
    EXPECT_EQ(path.GetPointList()[2]->GetPointNumber(), 2);
}

TEST(SP_FunctionAccessorTest, FunctionKeysShiftAndTakeNewNumbersThroughTheAccessor)
{
    CInterpolation function(0, 1.0, 9, 2.0);
    SP_FunctionAccessor accessor(&function);
    auto key = function.MakeNewPointObject();
    key->SetPoint(5.0, 1.5);
    accessor.InsertPoint(std::move(key));
    // Here the keys on 5 and 9 move by 2, to 7 and 11.
    accessor.OffsetPoints(5, 2);
    accessor.Resequence();
    ASSERT_EQ(function.GetConstPointList().size(), 3u);
    EXPECT_EQ(function.GetConstPointList()[1]->GetEW(), 7.0);
    EXPECT_EQ(function.GetConstPointList()[1]->GetPointNumber(), 1);
    EXPECT_EQ(function.GetConstPointList()[2]->GetEW(), 11.0);
}
