/*
 * Draws the project's camera level through SP_CameraDrawingObj into a recording canvas and reads
 * back the primitives, in the order they were drawn. Which ones appear depends on whether the
 * camera is current, is the one looked through, is the default, and on picking and the view type.
 * Further tests check the geometry without drawing: the travel of the field-of-view handle, the
 * effective angle under a matrix, and the bounding cube. Most expected positions come from the
 * half angle of a 30 degree field of view, 15 degrees. Colour transforms and matrices set on the
 * shared context are put back before a test goes on or ends.
 */
#include "document/planning/PlanningTestSupport.h"

#include "document/motion/CSpline.h"
#include "document/motion/SP_Cube.h"
#include "document/planning/SP_CameraDrawingObj.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/context/GR_PickingColorTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// The default camera sits twelve front-back fields away.
constexpr float kDistance = 9326.2617f;

class CameraDrawing : public PlanningDrawing
{
protected:
    AS_CameraLevelObj& Camera() { return *dynamic_cast<AS_CameraLevelObj*>(Scene().GetLevelPtr(2002)); }
    CDopeSheetObj& Scene() { return *m_project->GetCurrentDopeSheet(); }
    // Picking is read from the context, so a test has to set the picking mode on m_ops before it
    // calls this.
    void Draw(bool current, bool viewCamera, bool defaultCamera, bool transparency, short frame = 0)
    {
        SP_CameraDrawingObj drawing(&Camera());
        drawing.SetPicking(m_ops.GetPickingMode() == CGraphicOps::ScenePicking);
        drawing.DrawCamera(m_ops, frame, current, viewCamera, defaultCamera, transparency);
    }
    // Whether the FOV handle (a filled square: fan and outline) was drawn.
    bool HandleDrawn() const { return !m_canvas.OfKind(VS_CanvasCode::TriangleFan).empty(); }
    // Starting at 4 and lasting 10 frames, the camera spans frames 4 to 13. The ten spline
    // positions 0 to 9 match that length, opening the view from 20 to 60 degrees.
    void Animate()
    {
        Camera().SetStartFrame(4);
        Camera().SetDuration(10);
        Camera().SetConstantFOV(false);
        Camera().GetFOVFunctionBox().Set(std::make_unique<CSpline>(0, 20.0, 9, 60.0, true));
    }
};

// Half the width seen 4000 units from the camera. Dividing by 360 both halves the angle and turns
// it into radians: a FOV of 30 gives tan 15° · 4000, about 1071.8.
float HalfFrameWidth(double fov)
{
    return static_cast<float>(std::tan(fov * std::numbers::pi / 360.0) * 4000.0);
}

} // namespace

TEST_F(CameraDrawing, ColourTellsTheDefaultTheCurrentAndOtherCameras)
{
    struct Case
    {
        bool current;
        bool defaultCamera;
        VS_RGBA color;
    };
    // Being the default outranks being current: both default cases come out grey. Otherwise red
    // marks the current camera and dark red the others.
    for (Case c : {Case{false, false, Rgb(0x000040)}, Case{true, false, Rgb(0x0000FF)}, Case{true, true, Rgb(0xC0C0C0)},
                   Case{false, true, Rgb(0xC0C0C0)}}) {
        m_canvas.Clear();
        Draw(c.current, false, c.defaultCamera, false);
        ASSERT_FALSE(m_canvas.m_drawn.empty());
        // The camera's own point comes first. For the current camera the near rectangle and two
        // edge lines follow, which makes four; the fill is missing because transparency is off.
        const RecordingCanvas::Drawn& point = m_canvas.m_drawn.front();
        EXPECT_EQ(point.kind, static_cast<unsigned>(VS_CanvasCode::PointList));
        EXPECT_EQ(point.color, c.color) << c.current << c.defaultCamera;
        EXPECT_EQ(point.pointSize, 10.0f);
        EXPECT_EQ(point.points.front(), VS_Vector(0.0f, 0.0f, kDistance));
        // Only the current level shows its frustum.
        EXPECT_EQ(m_canvas.m_drawn.size(), c.current ? 4u : 1u);
    }
    // The point size of 10 must not leak into whatever is drawn next.
    EXPECT_EQ(m_canvas.GetPointSize(), 1.0f);
}

TEST_F(CameraDrawing, CurrentCameraShowsItsNearRectangleAndFrustumEdges)
{
    Draw(true, false, false, true);
    const std::vector<RecordingCanvas::Drawn>& drawn = m_canvas.m_drawn;
    ASSERT_EQ(drawn.size(), 5u);
    // The near rectangle is 800 units wide, and its distance is where 15 degrees reaches half of
    // that: 400 / tan 15° is about 1492.8, so z is about 7833.4.
    const float nearZ = kDistance - static_cast<float>(400.0 / std::tan(15.0 * std::numbers::pi / 180.0));
    const RecordingCanvas::Drawn& rectangle = drawn[1];
    EXPECT_EQ(rectangle.kind, static_cast<unsigned>(VS_CanvasCode::Polyline));
    EXPECT_EQ(rectangle.lineWidth, 3.0f);
    ASSERT_EQ(rectangle.points.size(), 5u);
    // The first corner is repeated at the end to close the outline, so four corners take five
    // points.
    EXPECT_EQ(rectangle.points.front(), rectangle.points.back());
    EXPECT_NEAR(rectangle.points[0].x, 400.0f, 1e-3f);
    EXPECT_NEAR(rectangle.points[0].y, 300.0f, 1e-3f);
    EXPECT_NEAR(rectangle.points[0].z, nearZ, 1e-2f);
    // Two lines cover the four frustum edges, since each runs from one corner through the camera,
    // its middle point, to another corner.
    for (int edge : {2, 3}) {
        EXPECT_EQ(drawn[edge].lineWidth, 1.0f);
        ASSERT_EQ(drawn[edge].points.size(), 3u);
        EXPECT_EQ(drawn[edge].points[1], VS_Vector(0.0f, 0.0f, kDistance));
    }
    EXPECT_EQ(drawn[4].kind, static_cast<unsigned>(VS_CanvasCode::TriangleStrip));
    EXPECT_EQ(drawn[4].color, VS_RGBA(255, 0, 0, 32));
}

TEST_F(CameraDrawing, ViewCameraDrawsItsFrameAndForTheCurrentLevelFillAndHandle)
{
    Draw(false, true, false, true);
    // A camera that is looked through but is not current shows just its frame: no point, no fill
    // and no handle, even with transparency on.
    ASSERT_EQ(m_canvas.m_drawn.size(), 1u);
    const RecordingCanvas::Drawn& frame = m_canvas.m_drawn.front();
    EXPECT_EQ(frame.lineWidth, 4.0f);
    ASSERT_EQ(frame.points.size(), 5u);
    const float w = HalfFrameWidth(30.0);
    EXPECT_NEAR(frame.points[0].x, w, 1e-2f);
    // The height follows from the 640 by 480 aspect: 1071.8 · 0.75 is about 803.8.
    EXPECT_NEAR(frame.points[0].y, w * 480.0f / 640.0f, 1e-2f);
    // The width is that of a plane 4000 units away, while the frame itself lies at 3999, one unit
    // nearer to the camera.
    EXPECT_NEAR(frame.points[0].z, kDistance - 3999.0f, 1e-2f);
    EXPECT_EQ(m_canvas.m_lineWidth, 1.0f);

    m_canvas.Clear();
    Draw(true, true, false, true);
    const std::vector<RecordingCanvas::Drawn> fills = m_canvas.OfKind(VS_CanvasCode::TriangleStrip);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].color, VS_RGBA(255, 0, 0, 32));
    ASSERT_TRUE(HandleDrawn());
    const RecordingCanvas::Drawn handle = m_canvas.OfKind(VS_CanvasCode::TriangleFan).front();
    EXPECT_EQ(handle.color, VS_RGBA(0, 0, 0, 255));
    // Drawn in pixels, centred eight units below the frame where a FOV of 30 puts the handle (world (x, y) lies on
    // pixel (50 + x, 50 - y)).
    SP_CameraDrawingObj drawing(&Camera());
    // The middle of the extremes gives the handle's centre without relying on its size or the
    // order of its corners.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const VS_Vector& v : handle.points) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    EXPECT_NEAR((minX + maxX) / 2.0f, 50.0 + drawing.HandleWorldPosFromFOV(30.0), 1e-2);
    // Pixel y grows downwards, so the bottom of the frame is at 50 + 803.8 and the handle 8
    // further, near 861.8. That is outside the window, but the canvas records points as they are
    // sent.
    EXPECT_NEAR((minY + maxY) / 2.0f, 50.0f + w * 0.75f + 8.0f, 1e-2f);
}

TEST_F(CameraDrawing, AnimatedFieldOfViewShowsItsHandleOnlyWithinTheCameraSpan)
{
    Animate();
    // The frames on either side of both ends: 4 and 13 belong to the span, 3 and 14 do not.
    for (short frame : {short(3), short(4), short(13), short(14)}) {
        m_canvas.Clear();
        Draw(true, true, false, false, frame);
        EXPECT_EQ(HandleDrawn(), frame >= 4 && frame <= 13) << frame;
    }
    // A constant field of view has no keys to edit frame by frame, so its handle shows outside the
    // span too.
    Camera().SetConstantFOV(true);
    for (short frame : {short(0), short(40)}) {
        m_canvas.Clear();
        Draw(true, true, false, false, frame);
        EXPECT_TRUE(HandleDrawn()) << frame;
    }
}

TEST_F(CameraDrawing, PickingDrawsNoFrustumAndKeepsThePickingColourInFills)
{
    GR_PickingColorTransform picking;
    // The context keeps a pointer to this local transform, so it is cleared at the end of the
    // test, before the transform is destroyed.
    m_ops.SetColorTransform(&picking);
    m_ops.SetPickingMode(CGraphicOps::ScenePicking);
    // This object takes index 1, the colour the camera must be drawn in. The returned context is
    // kept to close the object again below.
    const GR_PickingColorTransform::Context outer = picking.BeginPickableObj(new SP_PickableObject());
    const VS_RGBA cameraColor = GR_PickingColorTransform::IndexColor(1);

    Draw(true, false, false, true);
    // Current and transparent would otherwise give five primitives; in picking just the point
    // remains, so the frustum cannot catch clicks.
    ASSERT_EQ(m_canvas.m_drawn.size(), 1u);
    EXPECT_EQ(m_canvas.m_drawn[0].color, cameraColor);

    m_canvas.Clear();
    Draw(true, true, false, true);
    // The fill must drop its alpha of 32 here: a blended colour would no longer match the index of
    // an object.
    for (const RecordingCanvas::Drawn& d : m_canvas.OfKind(VS_CanvasCode::TriangleStrip))
        EXPECT_EQ(d.color, cameraColor);
    // The handle is an object of its own.
    ASSERT_EQ(picking.GetObjectCount(), 2u);
    EXPECT_NE(dynamic_cast<SP_PickableHandle*>(picking.At(GR_PickingColorTransform::IndexColor(2))), nullptr);
    EXPECT_EQ(m_canvas.OfKind(VS_CanvasCode::TriangleFan).front().color, GR_PickingColorTransform::IndexColor(2));
    picking.EndPickableObj(outer);
    m_ops.SetColorTransform(nullptr);
}

TEST_F(CameraDrawing, HandleTravelMapsOntoTenToOneHundredAndFiftyDegrees)
{
    SP_CameraDrawingObj drawing(&Camera());
    const double w = HalfFrameWidth(10.0);
    // 80 lies halfway between 10 and 150, so the handle sits at the centre. The ends of the travel
    // are at nine tenths of the half width for the angle in question.
    EXPECT_NEAR(drawing.HandleWorldPosFromFOV(80.0), 0.0, 1e-9);
    EXPECT_NEAR(drawing.HandleWorldPosFromFOV(10.0), -0.9 * w, 1e-3);
    EXPECT_NEAR(drawing.HandleWorldPosFromFOV(150.0), 0.9 * HalfFrameWidth(150.0), 1e-2);

    // A zoom that puts the ends of the handle's travel for a FOV of 30 on pixels 10 and 90.
    SetZoom(static_cast<float>(40.0 / (HalfFrameWidth(30.0) * 0.9)));
    struct Case
    {
        int x;
        double fov;
    };
    // The travel of 40 pixels either side of 50 maps 10 to the narrowest and 90 to the widest
    // angle. Pointers beyond it, at 0 and 100, are held at those limits.
    for (Case c : {Case{10, 10.0}, Case{90, 150.0}, Case{50, 80.0}, Case{0, 10.0}, Case{100, 150.0}}) {
        const UT_Point pointer(c.x, 50);
        EXPECT_NEAR(drawing.FOVFromHandleScreenPos(&m_ops, 30.0, &pointer), c.fov, 1e-3) << c.x;
    }
}

// A handle's travel seen end-on, or a matrix that stretches the view past the far distance, must still give a field
// of view: the current one, and at most a right angle.
TEST_F(CameraDrawing, DegenerateViewsStillGiveAFieldOfView)
{
    SP_CameraDrawingObj drawing(&Camera());
    SetZoom(1.0f);
    // A zero x scale folds the whole travel onto one pixel, so no position can be read from the
    // pointer and the FOV passed in is returned unchanged.
    m_ops.SetModelMatrix(VS_Matrix::CreateScale(VS_Vector(0.0f, 1.0f, 1.0f)));
    const UT_Point pointer(70, 50);
    EXPECT_EQ(drawing.FOVFromHandleScreenPos(&m_ops, 30.0, &pointer), 30.0);
    m_ops.SetModelMatrix(VS_Matrix());

    const double halfAngle = 15.0 * std::numbers::pi / 180.0;
    // Half angles in radians go in and come out. Stretching by 1000 pushes the frame's half width
    // far past the distance to it, and the result is held at a right angle.
    const double stretched =
        drawing.GetEffectiveFOV(halfAngle, false, VS_Matrix::CreateScale(VS_Vector(1000.0f, 1000.0f, 1.0f)));
    EXPECT_FALSE(std::isnan(stretched));
    EXPECT_NEAR(stretched, std::numbers::pi / 2.0, 1e-9);
    EXPECT_NEAR(drawing.GetEffectiveFOV(halfAngle, false, VS_Matrix()), halfAngle, 1e-6);
}

TEST_F(CameraDrawing, SideAndTopViewsDrawTwoLinesFromTheCameraToTheViewEdges)
{
    // Puts the camera at the origin, so the middle point of the lines must land on (0, 0).
    Camera().SetOffset(0.0, 0.0, 0.0);
    const double halfAngle = 15.0 * std::numbers::pi / 180.0;
    struct Case
    {
        int view;
        bool picking;
    };
    for (Case c : {Case{VL_View::SideView, false}, Case{VL_View::TopView, false}, Case{VL_View::SideView, true}}) {
        SetViewType(c.view);
        m_canvas.Clear();
        SP_CameraDrawingObj drawing(&Camera());
        // Picking is set on the drawing alone here, not on the context; it widens the lines from 1
        // to 4 to make them easier to hit.
        drawing.SetPicking(c.picking);
        drawing.DrawCamera(m_ops, 0, false, false, false, false);
        ASSERT_EQ(m_canvas.m_drawn.size(), 1u);
        const RecordingCanvas::Drawn& lines = m_canvas.m_drawn.front();
        EXPECT_EQ(lines.lineWidth, c.picking ? 4.0f : 1.0f);
        ASSERT_EQ(lines.points.size(), 3u);
        EXPECT_NEAR(lines.points[1].x, 0.0f, 1e-3f);
        EXPECT_NEAR(lines.points[1].y, 0.0f, 1e-3f);
        if (c.view == VL_View::SideView) {
            // The view's top and bottom edges; the lines open towards increasing x.
            const double c0 = 1.0 / std::tan(halfAngle / (640.0 / 480.0));
            // At zoom 1 the window reaches 50 units from the centre, so the lines end where they
            // meet y = 50 and y = -50.
            EXPECT_NEAR(lines.points[0].y, 50.0f, 1e-3f);
            EXPECT_NEAR(lines.points[2].y, -50.0f, 1e-3f);
            // The side view uses the half angle divided by the aspect, 15 / (4/3) = 11.25 degrees.
            // Its cotangent is about 5.027, so the ends lie at 50 · 5.027 + 10, about 261.4.
            EXPECT_NEAR(lines.points[0].x, 50.0 * c0 + 10.0, 1e-2);
            EXPECT_NEAR(lines.points[2].x, 50.0 * c0 + 10.0, 1e-2);
        } else {
            // Seen from above the full 15 degrees count: 50 · 3.732 + 10 is about 196.6, along y
            // instead of x.
            const double c0 = 1.0 / std::tan(halfAngle);
            EXPECT_NEAR(lines.points[0].x, -50.0f, 1e-3f);
            EXPECT_NEAR(lines.points[2].x, 50.0f, 1e-3f);
            EXPECT_NEAR(lines.points[0].y, 50.0 * c0 + 10.0, 1e-2);
        }
    }
    EXPECT_EQ(m_canvas.m_lineWidth, 1.0f);
    // Drawing in these views must leave the context's model matrix and the canvas line width as
    // they were.
    EXPECT_EQ(m_ops.GetModelMatrix(), VS_Matrix());
}

TEST_F(CameraDrawing, BoundingCubeSpansTheCameraToItsNearRectangleThroughItsParentPegs)
{
    const double depth = 400.0 / std::tan(15.0 * std::numbers::pi / 180.0);
    SP_Cube cube;
    Camera().GetBoundingCube(cube, 0.0, VL_View::CameraView);
    VS_Vector min, max;
    cube.GetMinCorner(min);
    cube.GetMaxCorner(max);
    EXPECT_NEAR(min.x, -400.0f, 1e-3f);
    EXPECT_NEAR(max.y, 300.0f, 1e-3f);
    // The camera itself is the far end of the box in z, and the near rectangle, about 1492.8 units
    // in front of it, is the low end.
    EXPECT_NEAR(max.z, kDistance, 1e-2f);
    EXPECT_NEAR(min.z, kDistance - depth, 1e-2);
    SP_CameraDrawingObj drawing(&Camera());
    EXPECT_NEAR(drawing.CalculateFrustumDepth(0.0), depth, 1e-6);

    // Under a peg moved 100 units east the box moves with it.
    AS_SPCompositionOrder& order = *Scene().GetSPCompositionOrder();
    // Hangs the camera (2002) below the peg (2003). The peg's offset then shifts the x range from
    // -400..400 to -300..500.
    ASSERT_TRUE(order.ChangeParent(order.GetIdxFromLevelId(2002), order.GetIdxFromLevelId(2003)));
    dynamic_cast<AS_PegLevelObj*>(Scene().GetLevelPtr(2003))->SetOffsetEW(100.0);
    SP_Cube moved;
    drawing.GetBoundingCube(moved, 0.0, VL_View::CameraView);
    moved.GetMinCorner(min);
    moved.GetMaxCorner(max);
    EXPECT_NEAR(min.x, -300.0f, 1e-3f);
    EXPECT_NEAR(max.x, 500.0f, 1e-3f);

    for (VL_View::ViewType view : {VL_View::TopView, VL_View::SideView}) {
        // Starts from a filled cube, so that the emptiness found afterwards proves that top and
        // side views clear it. NoView below must leave the cube alone instead.
        SP_Cube held = cube;
        Camera().GetBoundingCube(held, 0.0, view);
        EXPECT_TRUE(held.IsEmpty()) << view;
    }
    SP_Cube untouched = cube;
    Camera().GetBoundingCube(untouched, 0.0, VL_View::NoView);
    EXPECT_EQ(untouched, cube);
}
