#include "document/motion/SP_Cube.h"
#include "graphics/vector/VS_Matrix.h"

#include <gtest/gtest.h>

namespace {

SP_Cube Box(VS_Vector low, VS_Vector high)
{
    SP_Cube cube;
    cube.SetFromCorners(low, high);
    return cube;
}

void ExpectCorners(const SP_Cube& cube, VS_Vector low, VS_Vector high)
{
    VS_Vector corner;
    cube.GetMinCorner(corner);
    EXPECT_EQ(corner, low);
    cube.GetMaxCorner(corner);
    EXPECT_EQ(corner, high);
}

} // namespace

TEST(SP_CubeTest, StartsEmptyAndGrowsToHoldPoints)
{
    SP_Cube cube;
    EXPECT_TRUE(cube.IsEmpty());
    cube.ExtendToInclude(VS_Vector(1, 2, 3));
    EXPECT_FALSE(cube.IsEmpty());
    ExpectCorners(cube, VS_Vector(1, 2, 3), VS_Vector(1, 2, 3));
    // SetFromCorners does not reset: the old box stays inside.
    cube.SetFromCorners(VS_Vector(2, -1, 4), VS_Vector(0, 5, 3));
    ExpectCorners(cube, VS_Vector(0, -1, 3), VS_Vector(2, 5, 4));
    cube.Reset();
    EXPECT_EQ(cube, SP_Cube());
}

TEST(SP_CubeTest, Union)
{
    SP_Cube const empty;
    SP_Cube const a = Box(VS_Vector(0, 0, 0), VS_Vector(1, 1, 1));
    SP_Cube const b = Box(VS_Vector(-1, 2, 0), VS_Vector(0, 3, 5));
    EXPECT_TRUE(empty.Union(empty).IsEmpty());
    EXPECT_EQ(a.Union(empty), a);
    EXPECT_EQ(empty.Union(a), a);
    ExpectCorners(a.Union(b), VS_Vector(-1, 0, 0), VS_Vector(1, 3, 5));
}

// The transformed cube is the box around the mapped corners alone: a translated box moves, it does not stretch
// back to where it was.
TEST(SP_CubeTest, TransformCubeMovesTheBox)
{
    SP_Cube cube = Box(VS_Vector(0, 0, 0), VS_Vector(2, 1, 1));
    cube.TransformCube(VS_Matrix());
    ExpectCorners(cube, VS_Vector(0, 0, 0), VS_Vector(2, 1, 1));

    VS_Matrix move;
    move.Translate(VS_Vector(10, 20, 30));
    cube.TransformCube(move);
    ExpectCorners(cube, VS_Vector(10, 20, 30), VS_Vector(12, 21, 31));

    VS_Matrix turn; // a quarter turn about z: (x, y) -> (-y, x)
    turn[0] = 0;
    turn[1] = 1;
    turn[4] = -1;
    turn[5] = 0;
    SP_Cube flat = Box(VS_Vector(0, 0, 0), VS_Vector(2, 1, 0));
    flat.TransformCube(turn);
    ExpectCorners(flat, VS_Vector(-1, 0, 0), VS_Vector(0, 2, 0));

    SP_Cube empty;
    empty.TransformCube(move);
    EXPECT_TRUE(empty.IsEmpty());
}
