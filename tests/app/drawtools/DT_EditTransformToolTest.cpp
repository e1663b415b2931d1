/*
 * Edits the frame of a gradient-filled zone with the mouse and checks the zone's colour, its holes
 * and the undo entries. Each test paints a square zone, clicks inside it to show the handles, and
 * then drags the move handle or ends the edit some other way. Points are given in device pixels,
 * while frames are compared in model coordinates, so the tests convert between the two through the
 * view. The zone's starting frame is kept in the fixture as the value that later frames are
 * measured against.
 */
#include "app/drawtools/DT_EditTransformTool.h"

#include "app/drawtools/DT_VectorToolContext.h"
#include "app/drawtools/PickingToolFixture.h"
#include "app/drawtools/ShapeToolTestSupport.h"
#include "app/drawtools/support/PaintedZones.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "graphics/renderer/VS_PickingCanvas.h"
#include "graphics/support/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

// The zones refer to their colours by these ids, so the palette colours made in SetUp have to
// carry the same values.
constexpr int64_t kEditTransformGradient = 41;
constexpr int64_t kEditTransformSolid = 43;

// The edit-transform tool on drawing 1 of "Ink"; the project's palette holds a linear gradient and a solid colour.
class DT_EditTransformToolTest
    : public PickingToolFixture<DT_EditTransformTool, DT_DrawingToolManager::ToolEnum::EditTexture>
{
protected:
    void SetUp() override
    {
        // A fatal failure inside the base set-up returns only from that function. The wrapper
        // stops here too, before the project is used.
        ASSERT_NO_FATAL_FAILURE(PickingToolFixture::SetUp());
        CM_Palette* palette = Project().GetMainPaletteList()->CreateDefaultPalette();
        ASSERT_NE(palette, nullptr);
        auto gradient =
            std::make_unique<CM_Color>(UT_String("dawn"), CM_Color::kLinearGradient, kEditTransformGradient, true);
        gradient->AddColorMarker(CM_GradientData(0.0, CM_Rgba(255, 200, 0, 255)));
        gradient->AddColorMarker(CM_GradientData(1.0, CM_Rgba(0, 200, 255, 255)));
        palette->AddColor(std::move(gradient));
        palette->AddColor(std::make_unique<CM_Color>(UT_String("ink"), CM_Color::kSolid, kEditTransformSolid, true));
    }

    // Frames are stored in model coordinates, so a device point has to pass through here before it
    // is compared with one.
    GR_Point2d Model(QPoint device) { return PaintedZones::ModelPoint(View().GetGrOps(), device); }

    // A square zone between two device corners painted with the colour; its frame runs from device (30, 50) to
    // (70, 50).
    void AddZone(QPoint a, QPoint b, int64_t id) { AddZoneWithHoles(a, b, id, {}); }

    // As AddZone, with square holes between the given device corners, in the same layer; each hole's border faces
    // the zone with the zone's colour and its inside is solid, as painting would leave them.
    void AddZoneWithHoles(QPoint a, QPoint b, int64_t id, std::vector<std::pair<QPoint, QPoint>> const& holes)
    {
        const GR_Point2d origin = Model({30, 50});
        // The x axis runs from device (30, 50) to (70, 50), and the y axis is the same vector
        // turned by a right angle: an x of (4, 0) would give a y of (0, 4). The middle of the axis
        // is therefore device (50, 50), where the tests grab the move handle.
        const GR_Vector2d x = Model({70, 50}) - origin;
        m_frame = GR_Matrix2x3(x, GR_Vector2d(-x.y, x.x), origin);
        const UT_SharedPtr<GR_Color> color(new GR_Color(CM_ColorId_t::FromValue(id), m_frame));
        const UT_SharedPtr<GR_Color> solid(new GR_Color(CM_ColorId_t::FromValue(kEditTransformSolid)));
        // The zone has its colour on the inner side and nothing on the outer. The holes below have
        // solid inside and the zone's colour, with the same frame, on the outer side.
        std::vector<GR_StrokeData*> data{new GR_StrokeData(DrawingTestSupport::MakeStrokeData(
            PaintedZones::ModelRectangle(View().GetGrOps(), a, b), color, {}, DrawingTestSupport::MakeHairLine(1)))};
        for (auto const& [from, to] : holes)
            data.push_back(new GR_StrokeData(
                DrawingTestSupport::MakeStrokeData(PaintedZones::ModelRectangle(View().GetGrOps(), from, to), solid,
                                                   color, DrawingTestSupport::MakeHairLine(1))));
        Access().CreateLayerAbove(data, GR_Layer::RectangleLayer, nullptr);
        // The layer does not take the stroke data over, so the pointers are deleted here once it
        // has been made.
        for (GR_StrokeData* left : data)
            delete left;
    }

    GR_Matrix2x3 m_frame;
};

} // namespace

TEST_F(DT_EditTransformToolTest, DraggingTheMoveHandleGivesTheZoneANewFrameAsOneEntry)
{
    AddZone({20, 20}, {80, 80}, kEditTransformGradient);
    // A drag with a single point is a click. Device (25, 70) lies inside the zone but away from
    // the axis at height 50, so it picks the zone and not a handle.
    MouseDrag({{25, 70}});
    ASSERT_NE(Tool().GetManipulator(), nullptr);
    EXPECT_NE(dynamic_cast<const DT_LinearGradientManipulator*>(Tool().GetManipulator()), nullptr);
    // Counted after the click, so that only the drags that follow are measured.
    const std::size_t before = UndoCount();
    // The move handle sits in the middle of the axis, at device (50, 50).
    MouseDrag({{50, 50}, {55, 45}, {60, 40}});
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_EDIT_TRANSFORM_TOOL", "DT_Strings"));
    ASSERT_NE(Tool().GetContour(), nullptr);
    const UT_SharedPtr<GR_Color> color = Tool().GetContour()->GetInsideColor();
    ASSERT_NE(color.Get(), nullptr);
    EXPECT_EQ(color->GetColorID(), CM_ColorId_t::FromValue(kEditTransformGradient));
    // The three-point drag counts from its first point to its last, device (10, -10). Only the
    // frame's origin, m20 and m21, has to move by that amount in model units.
    const GR_Vector2d shift = Model({60, 40}) - Model({50, 50});
    EXPECT_NEAR(color->GetMatrix()->m20, m_frame.m20 + shift.x, 1e-3);
    EXPECT_NEAR(color->GetMatrix()->m21, m_frame.m21 + shift.y, 1e-3);
    // The handles have to follow the new frame, because the next drag grabs the move handle at its
    // new place, device (60, 40).
    EXPECT_EQ(Tool().GetManipulator()->m_matrix, *color->GetMatrix());
    // The edit goes on: a second drag is a second entry.
    MouseDrag({{60, 40}, {70, 40}});
    EXPECT_EQ(UndoCount(), before + 2);
    ASSERT_TRUE(Undo());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(UndoCount(), before);
}

TEST_F(DT_EditTransformToolTest, ASolidZoneOrEmptyCanvasShowsNoHandles)
{
    AddZone({20, 20}, {80, 80}, kEditTransformSolid);
    MouseDrag({{25, 70}});
    EXPECT_EQ(Tool().GetManipulator(), nullptr);
    // This point is outside the zone, which ends at 80 in both directions.
    MouseDrag({{150, 80}});
    EXPECT_EQ(Tool().GetManipulator(), nullptr);
}

TEST_F(DT_EditTransformToolTest, AReleaseWithinTwoPixelsRecordsNothing)
{
    AddZone({20, 20}, {80, 80}, kEditTransformGradient);
    MouseDrag({{25, 70}});
    const std::size_t before = UndoCount();
    // What counts is the distance between press and release, not the path: the pointer goes as far
    // as (60, 40), but the release at (52, 52) is two pixels from the start in each direction.
    MouseDrag({{50, 50}, {60, 40}, {52, 52}});
    EXPECT_EQ(UndoCount(), before);
    // Back where it started: equal frames record nothing either.
    MouseDrag({{50, 50}, {60, 40}, {50, 50}});
    EXPECT_EQ(UndoCount(), before);
}

TEST_F(DT_EditTransformToolTest, EscapeAndAChangeElsewhereEndTheEdit)
{
    AddZone({20, 20}, {80, 80}, kEditTransformGradient);
    MouseDrag({{25, 70}});
    ASSERT_NE(Tool().GetManipulator(), nullptr);
    PressKey(Qt::Key_Escape);
    EXPECT_EQ(Tool().GetManipulator(), nullptr);
    // A new click after Escape starts a new edit, so ending one does not block the next.
    MouseDrag({{25, 70}});
    ASSERT_NE(Tool().GetContour(), nullptr);
    // The zone's layer goes away by another road: the tool lets go instead of reading it.
    GR_VectorDrawingObj* drawing = CurrentVectorDrawing();
    // The layer is erased through the drawing access and not through the tool, which still holds a
    // contour of it. Drawing the tool is the point where it has to notice and let go.
    ASSERT_TRUE(Access().EraseNodeAt(UT_NodePosition(drawing->GetBottomLayerNode())));
    CGraphicOps ops = View().GetGrOps();
    Tool().Draw(ops);
    EXPECT_EQ(Tool().GetContour(), nullptr);
    EXPECT_EQ(Tool().GetManipulator(), nullptr);
}

TEST_F(DT_EditTransformToolTest, TheHolesOfTheZoneShareTheNewFrameAndUndoGivesThemTheOldOne)
{
    // Two holes, clear of the handles on the frame's axis, so the drag below moves the frame.
    AddZoneWithHoles({20, 20}, {80, 80}, kEditTransformGradient, {{{60, 60}, {75, 75}}, {{25, 25}, {35, 35}}});
    // The click misses both holes: one covers 60 to 75 and the other 25 to 35 in both directions,
    // while this point is at (25, 70).
    MouseDrag({{25, 70}});
    ASSERT_NE(Tool().GetManipulator(), nullptr);
    ASSERT_NE(Tool().GetContour(), nullptr);
    ASSERT_EQ(Tool().GetContour()->GetChildren().size(), 2u) << "the fixture's squares are no holes of the zone";
    MouseDrag({{50, 50}, {55, 45}, {60, 40}});
    // Asked for again after the drag and not kept from before, since the edit may have replaced
    // the contour.
    const GR_Contour* zone = Tool().GetContour();
    ASSERT_NE(zone, nullptr);
    const UT_SharedPtr<GR_Color> moved = zone->GetInsideColor();
    ASSERT_NE(moved.Get(), nullptr);
    // If the drag had not moved the frame, the holes would match it without having been updated,
    // and the checks below would prove nothing.
    ASSERT_NE(*moved->GetMatrix(), m_frame);
    ASSERT_EQ(zone->GetChildren().size(), 2u);
    for (const GR_Component* hole : zone->GetChildren()) {
        ASSERT_NE(hole->GetOutlineContour(), nullptr);
        // The colour on a hole's outline is the one that faces the zone, so it has to carry the
        // zone's new frame.
        const UT_SharedPtr<GR_Color> border = hole->GetOutlineContour()->GetInsideColor();
        ASSERT_NE(border.Get(), nullptr);
        EXPECT_EQ(border->GetColorID(), CM_ColorId_t::FromValue(kEditTransformGradient));
        EXPECT_EQ(*border->GetMatrix(), *moved->GetMatrix()) << "a hole kept the old frame";
        // What lies inside a hole is another zone: its colour stays.
        ASSERT_FALSE(hole->GetInnerContours().empty());
        const UT_SharedPtr<GR_Color> inside = hole->GetInnerContours().front()->GetInsideColor();
        ASSERT_NE(inside.Get(), nullptr);
        EXPECT_EQ(inside->GetColorID(), CM_ColorId_t::FromValue(kEditTransformSolid));
    }

    ASSERT_TRUE(Undo());
    GR_Layer const* layer = DrawingTestSupport::LayersOf(*CurrentVectorDrawing()).back();
    // After the undo, the zone is looked up in the drawing by the point clicked before, because
    // contours obtained earlier may no longer exist.
    const GR_Contour* restored = layer->FindContainingContour(Model({25, 70}));
    ASSERT_NE(restored, nullptr);
    ASSERT_EQ(restored->GetChildren().size(), 2u);
    for (const GR_Component* hole : restored->GetChildren()) {
        const UT_SharedPtr<GR_Color> border = hole->GetOutlineContour()->GetInsideColor();
        ASSERT_NE(border.Get(), nullptr);
        EXPECT_EQ(*border->GetMatrix(), m_frame) << "undo left a hole on the new frame";
    }
}
