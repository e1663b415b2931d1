// Fills in a drawing of many rooms whose walls leave small gaps: a click in the hall around them, where every room is
// an island walked around across its gap, and a click inside one room. The filled layers are compared stroke by
// stroke with checksums taken before the fill's search was made to scale with the drawing, so that a faster search
// fills exactly the same regions.
#include "../support/Checksum.h"
#include "../support/DrawingInvariants.h"
#include "../support/DrawingTestSupport.h"

#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/fill/GR_Paint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace DrawingTestSupport;

namespace {

constexpr double kRoomSize = 40.0;
constexpr double kRoomPitch = 50.0;
constexpr double kGap = 3.0;

int64_t ColorIdOf(const UT_SharedPtr<GR_Color>& color)
{
    return color ? color->GetColorID().Value() : INT64_MIN;
}

// Every stroke of the layer in list order: its points, boundary marks, line type and side colours.
uint64_t ChecksumOf(const GR_Layer& layer)
{
    Checksum sum;
    for (const GR_VectorStroke* stroke : layer.GetStrokes()) {
        AddPathPoints(sum, stroke->GetPath());
        sum.AddValue(static_cast<int32_t>(stroke->GetLineStyle().GetLineType()));
        sum.AddValue(ColorIdOf(stroke->GetColor(GR_VectorStroke::Side0)));
        sum.AddValue(ColorIdOf(stroke->GetColor(GR_VectorStroke::Side1)));
    }
    return sum.Value();
}

GR_BezierPath2d Wall(GR_Point2d from, GR_Point2d to, bool bowed = false)
{
    GR_BezierPath2d path;
    path.Append(from, true);
    if (bowed) {
        const GR_Vector2d d = to - from;
        const GR_Vector2d bulge(d.y * 0.15, -d.x * 0.15);
        path.Append(from + d * (1.0 / 3.0) + bulge, false);
        path.Append(from + d * (2.0 / 3.0) + bulge, false);
    }
    path.Append(to, true);
    return path;
}

// One room: three walls (the right one bowed) and a top wall in two halves with a gap between them, the halves going
// to `gapWalls` (which may be `walls` itself), in the order bottom, right, the halves right to left, left.
void AddRoom(std::vector<GR_BezierPath2d>& walls, std::vector<GR_BezierPath2d>& gapWalls, double x0, double y0,
             double size, double gap)
{
    const double x1 = x0 + size;
    const double y1 = y0 + size;
    const double middle = (x0 + x1) / 2.0;
    walls.push_back(Wall({x0, y0}, {x1, y0}));
    walls.push_back(Wall({x1, y0}, {x1, y1}, true));
    gapWalls.push_back(Wall({x1, y1}, {middle + gap / 2.0, y1}));
    gapWalls.push_back(Wall({middle - gap / 2.0, y1}, {x0, y1}));
    walls.push_back(Wall({x0, y1}, {x0, y0}));
}

class PaintHallTest : public ::testing::Test
{
protected:
    PaintHallTest() { m_access.SetCurrentDrawing(&m_drawing); }

    // Rooms in a square grid, each of three walls (the right one bowed) and a top wall in two halves with a gap
    // between them, and a frame around them all. Returns the top-left corner of the middle room.
    GR_Point2d BuildRooms(int rooms)
    {
        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(rooms))));
        std::vector<GR_BezierPath2d> walls;
        for (int i = 0; i < rooms; ++i)
            AddRoom(walls, walls, (i % columns) * kRoomPitch, (i / columns) * kRoomPitch, kRoomSize, kGap);
        const double extent = columns * kRoomPitch;
        walls.push_back(MakePolylinePath(
            {{-20, -20}, {extent + 10, -20}, {extent + 10, extent + 10}, {-20, extent + 10}, {-20, -20}}));
        EXPECT_NE(AddLayerOfPaths(m_access, walls), nullptr);
        const int middle = rooms / 2;
        return GR_Point2d((middle % columns) * kRoomPitch, (middle / columns) * kRoomPitch);
    }

    // Fills around the click with gaps closed, and compares the filled layer with what a fill made before.
    void ExpectFill(const GR_Point2d& click, GR_Layer* paintLayer, std::size_t holes, uint64_t checksum)
    {
        GR_Paint paint(m_access, true, 4.0, 100.0);
        GR_Contour* contour = paint.Paint(click, paintLayer);
        EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
        EXPECT_EQ(CountLayers(m_drawing, GR_Layer::GapClosingLayer), 0);
        ASSERT_NE(contour, nullptr);
        EXPECT_EQ(contour->GetChildren().size(), holes);
        const GR_Layer* layer = contour->GetStartAccess().GetStroke()->GetCurrentLayer();
        EXPECT_EQ(ChecksumOf(*layer), checksum);
    }

    GR_VectorDrawingObj m_drawing;
    GR_DrawingAccess m_access{nullptr};
};

TEST_F(PaintHallTest, FillsOfTheHallAndOfARoomAreUnchanged)
{
    struct Case
    {
        const char* name;
        int rooms;
        bool inHall;
        std::size_t holes;
        uint64_t checksum;
    };
    const Case cases[] = {
        {"hall of 64 rooms", 64, true, 64u, 1332995158065073811ull},
        {"hall of 150 rooms", 150, true, 150u, 1118109680739578156ull},
        {"room of 150", 150, false, 0u, 4327034026163832251ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_access.Clear();
        const GR_Point2d corner = BuildRooms(c.rooms);
        const GR_Point2d click = c.inHall
                                     ? GR_Point2d(corner.x - (kRoomPitch - kRoomSize) / 2.0, corner.y + kRoomSize / 3.0)
                                     : GR_Point2d(corner.x + kRoomSize / 2.0, corner.y + kRoomSize / 2.0);
        ExpectFill(click, nullptr, c.holes, c.checksum);
    }
}

// A stroke keeps where the last search listed it, and the next search meets the strokes in another order: every fill
// after the first finds slots naming entries of other strokes, which must count for nothing. Fills of one room, then
// of the hall (twice, each taken out again), come out as the hall's fill in a drawing filled for the first time.
TEST_F(PaintHallTest, FillsAfterEarlierFillsOfTheDrawingAreUnchanged)
{
    const GR_Point2d corner = BuildRooms(150);
    const GR_Point2d inRoom(corner.x + kRoomSize / 2.0, corner.y + kRoomSize / 2.0);
    const GR_Point2d inHall(corner.x - (kRoomPitch - kRoomSize) / 2.0, corner.y + kRoomSize / 3.0);
    const auto fillAndTakeOut = [this](const GR_Point2d& click) {
        GR_Paint paint(m_access, true, 4.0, 100.0);
        GR_Contour* contour = paint.Paint(click, nullptr);
        ASSERT_NE(contour, nullptr);
        m_access.Erase(contour->GetStartAccess().GetStroke()->GetCurrentLayer());
    };
    fillAndTakeOut(inRoom);
    fillAndTakeOut(inHall);
    ExpectFill(inRoom, nullptr, 0u, 4327034026163832251ull);
    m_access.Erase(m_drawing.GetBottomLayerNode()->GetLayer());
    ExpectFill(inHall, nullptr, 150u, 1118109680739578156ull);
}

// Rooms of several kinds in one hall, so that every way of closing a gap meets the fill: a closet small enough to
// join it, a room opening through a funnel that a cut can close nearer than its gap, a room with a wall a little
// way outside it, thick walls in a layer of their own whose gap counts their thickness, and a corridor of that layer
// crossing two rooms. The filled layers are compared with checksums taken before the walks were shared between the
// steps of gap closing.
TEST_F(PaintHallTest, FillsOfAHallOfMixedRoomsAreUnchanged)
{
    const auto room = [](std::vector<GR_BezierPath2d>& walls, double x0, double y0, double size, double gap) {
        AddRoom(walls, walls, x0, y0, size, gap);
    };
    std::vector<GR_BezierPath2d> walls;
    std::vector<GR_BezierPath2d> thickWalls;
    for (int i = 0; i < 16; ++i) {
        const double x0 = (i % 4) * kRoomPitch;
        const double y0 = (i / 4) * kRoomPitch;
        switch (i % 4) {
        case 0:
            room(walls, x0, y0, kRoomSize, kGap);
            break;
        case 1:
            // A closet.
            room(walls, x0 + 10.0, y0 + 10.0, 8.0, 2.0);
            break;
        case 2: {
            // The gap opens through a funnel narrower than itself just inside.
            const double x1 = x0 + kRoomSize;
            const double y1 = y0 + kRoomSize;
            const double middle = (x0 + x1) / 2.0;
            walls.push_back(Wall({x0, y0}, {x1, y0}));
            walls.push_back(Wall({x1, y0}, {x1, y1}));
            walls.push_back(MakePolylinePath({{x1, y1}, {middle + 1.75, y1}, {middle + 0.6, y1 - 2.0}}));
            walls.push_back(MakePolylinePath({{middle - 0.6, y1 - 2.0}, {middle - 1.75, y1}, {x0, y1}}));
            walls.push_back(Wall({x0, y1}, {x0, y0}));
            break;
        }
        default:
            // Walls of a thick line, their gap wider than the gap distance alone.
            room(thickWalls, x0, y0, kRoomSize, 5.0);
            break;
        }
    }
    // A wall just outside the first room's right wall.
    walls.push_back(Wall({kRoomSize + 2.5, 5.0}, {kRoomSize + 2.5, 35.0}));
    const double extent = 4 * kRoomPitch;
    walls.push_back(
        MakePolylinePath({{-20, -20}, {extent + 10, -20}, {extent + 10, extent + 10}, {-20, extent + 10}, {-20, -20}}));
    // A corridor of the upper layer through the second row, crossing the walls of two rooms.
    thickWalls.push_back(Wall({20.0, 70.0}, {120.0, 70.0}));

    struct Case
    {
        const char* name;
        bool intoPencilLayer;
        std::size_t holes;
        uint64_t checksum;
    };
    const Case cases[] = {
        {"into a new layer", false, 12u, 15470281799435011772ull},
        {"into the walls' layer", true, 16u, 17517483383736788620ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_access.Clear();
        GR_Layer* pencil = AddLayerOfPaths(m_access, walls);
        ASSERT_NE(pencil, nullptr);
        ASSERT_NE(AddLayerOfPaths(m_access, thickWalls, GR_Layer::PencilLayer, MakeThickLine(2, 1.5f)), nullptr);
        ExpectFill(GR_Point2d(kRoomPitch - 5.0, 2 * kRoomPitch + 10.0), c.intoPencilLayer ? pencil : nullptr, c.holes,
                   c.checksum);
    }
}

// Walks that look for no gap offer a stroke only where no stroke of its geometry group lies in the walked stroke's
// layer; here the walls of the rooms meet strokes of other layers in every way a walk can: the same walls drawn again
// in a second layer (groups with members in both), corridors of another layer crossing them without joints, the gap
// walls in a layer of their own, and a fill into the upper of two layers, below which the walls do not bound. The
// filled layers are compared with checksums taken before the walks left the walked layer's strokes out of their
// queries.
TEST_F(PaintHallTest, FillsWhereWalksMeetStrokesOfOtherLayersAreUnchanged)
{
    // The walls of a 3 by 3 block of rooms; the top halves around each gap go to `gapWalls`.
    const auto rooms = [](std::vector<GR_BezierPath2d>& walls, std::vector<GR_BezierPath2d>& gapWalls) {
        for (int i = 0; i < 9; ++i)
            AddRoom(walls, gapWalls, (i % 3) * kRoomPitch, (i / 3) * kRoomPitch, kRoomSize, kGap);
    };
    const GR_BezierPath2d frame = MakePolylinePath({{-20, -20}, {160, -20}, {160, 160}, {-20, 160}, {-20, -20}});
    const GR_Point2d inHall(-5.0, 60.0);
    const GR_Point2d inRoom(70.0, 70.0);

    enum Drawing
    {
        WallsDrawnTwice,
        CorridorsAcross,
        GapWallsApart,
    };
    struct Case
    {
        const char* name;
        Drawing drawing;
        GR_Point2d click;
        bool intoUpperLayer;
        std::size_t holes;
        uint64_t checksum;
    };
    const Case cases[] = {
        {"walls drawn twice, hall", WallsDrawnTwice, inHall, false, 9u, 17595097567659465393ull},
        {"walls drawn twice, room", WallsDrawnTwice, inRoom, false, 0u, 6112607323380932553ull},
        {"walls drawn twice, into the upper layer", WallsDrawnTwice, inHall, true, 9u, 9908607909966296069ull},
        {"corridors across, hall", CorridorsAcross, inHall, false, 9u, 9614726083200919094ull},
        {"corridors across, room", CorridorsAcross, inRoom, false, 0u, 6420457471077236186ull},
        {"gap walls apart, hall", GapWallsApart, inHall, false, 9u, 17595097567659465393ull},
        {"gap walls apart, room", GapWallsApart, inRoom, false, 0u, 6112607323380932553ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_access.Clear();
        std::vector<GR_BezierPath2d> walls{frame};
        std::vector<GR_BezierPath2d> gapWalls;
        rooms(walls, gapWalls);
        std::vector<GR_BezierPath2d> upper;
        switch (c.drawing) {
        case WallsDrawnTwice:
            walls.insert(walls.end(), gapWalls.begin(), gapWalls.end());
            upper = walls;
            break;
        case CorridorsAcross:
            walls.insert(walls.end(), gapWalls.begin(), gapWalls.end());
            for (int row = 0; row < 3; ++row) {
                const double y = row * kRoomPitch + 25.0;
                upper.push_back(Wall({-10.0, y}, {150.0, y}));
            }
            break;
        case GapWallsApart:
            upper = gapWalls;
            break;
        }
        ASSERT_NE(AddLayerOfPaths(m_access, walls), nullptr);
        GR_Layer* upperLayer = AddLayerOfPaths(m_access, upper);
        ASSERT_NE(upperLayer, nullptr);
        ExpectFill(c.click, c.intoUpperLayer ? upperLayer : nullptr, c.holes, c.checksum);
    }
}

} // namespace
