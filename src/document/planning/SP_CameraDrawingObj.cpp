/*
 * Draws a camera into the scene views and turns the screen position of its field-of-view handle
 * back into an angle. DrawCamera sets the colour on the canvas builder, then branches by view
 * type. The camera view shows a frame with fill and handle for the view camera, or a point with a
 * pyramid for another one; the side and top views share DrawFOVLines, which works in device
 * pixels. Line width and point size persist in the builder, so each path that changes them sets
 * them back to 1.
 */
#include "document/planning/SP_CameraDrawingObj.h"

#include "document/motion/C3DPoint.h"
#include "document/motion/SP_Utils.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/renderer/VU_Utils.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Point2d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The distance from the camera at which the view camera's frame is drawn, and the scale of the handle's travel.
constexpr double kFrameDistance = 4000.0;
constexpr float kCameraNearHalfWidth = 400.0f;
// With kFOVTravel this makes the handle cover 10 to 150 degrees. Both handle functions use these
// constants and must stay inverse to each other.
constexpr double kMinFOV = 10.0;
constexpr double kFOVTravel = 140.0;
constexpr double kHandleTravelShare = 0.9;
constexpr double kHandleSizePixels = 8.0;
constexpr float kHandleDrop = 8.0f;
constexpr double kFarDistance = 100000.0;
// Side and top views draw the lines a little further along the viewing direction than the exact frustum edge.
constexpr double kLineOvershootPixels = 10.0;
constexpr float kDeviceDepth = 0.5f;

constexpr std::uint32_t kDefaultCameraColor = 0xC0C0C0;
constexpr std::uint32_t kCurrentCameraColor = 0x0000FF;
constexpr std::uint32_t kCameraColor = 0x000040;
constexpr std::uint32_t kFillColor = 0x0000FF;
constexpr std::uint8_t kFillAlpha = 32;

double ToRadians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// The result of GetObjectOffset is ignored: a camera without a static position yields the
// default-constructed point.
VS_Vector PositionOf(AS_CameraLevelObj* camera)
{
    C3DPoint p;
    SP_Utils::GetObjectOffset(camera, p);
    return VS_Vector(p.GetX(), p.GetY(), p.GetZ());
}

void Polyline(VS_CanvasObjBuilder* builder, std::initializer_list<VS_Vector> points)
{
    builder->BeginPolyline();
    for (const VS_Vector& p : points)
        builder->AddVertice(p);
    builder->EndObject();
}

void Quad(VS_CanvasObjBuilder* builder, float x, float y, float halfWidth, float halfHeight, float z)
{
    // The corners zigzag (top right, top left, bottom right, bottom left) because a strip forms a
    // triangle from each three successive vertices; listing them around the outline would not fill
    // the rectangle.
    builder->BeginTriangleStrip();
    builder->AddVertice(VS_Vector(x + halfWidth, y + halfHeight, z));
    builder->AddVertice(VS_Vector(x - halfWidth, y + halfHeight, z));
    builder->AddVertice(VS_Vector(x + halfWidth, y - halfHeight, z));
    builder->AddVertice(VS_Vector(x - halfWidth, y - halfHeight, z));
    builder->EndObject();
}

void Frame(VS_CanvasObjBuilder* builder, float x, float y, float halfWidth, float halfHeight, float z)
{
    // The first corner is repeated at the end to close the outline.
    Polyline(builder, {VS_Vector(x + halfWidth, y + halfHeight, z), VS_Vector(x + halfWidth, y - halfHeight, z),
                       VS_Vector(x - halfWidth, y - halfHeight, z), VS_Vector(x - halfWidth, y + halfHeight, z),
                       VS_Vector(x + halfWidth, y + halfHeight, z)});
}

// The transparent fill keeps the picking colour while picking.
void SetFillColor(VS_CanvasObjBuilder* builder, CGraphicOps& ops, bool picking)
{
    if (picking)
        return;
    VS_RGBA color = ops.ApplyColor(kFillColor);
    // Alpha is set after the colour conversion; 32 of 255 is about one eighth opaque.
    color.a = kFillAlpha;
    builder->AddColor(color);
}

} // namespace

SP_CameraDrawingObj::~SP_CameraDrawingObj() = default;

// Width over height, so dividing a horizontal extent by it gives the vertical one: at 4:3, a half
// width of 400 goes with a half height of 300.
double SP_CameraDrawingObj::Aspect() const
{
    return m_camera->GetWidth() / m_camera->GetHeight();
}

void SP_CameraDrawingObj::DrawCamera(CGraphicOps& ops, short frame, bool current, bool viewCamera, bool defaultCamera,
                                     bool transparency)
{
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    if (!builder)
        return;
    SetDefaultColor(builder, ops);
    // The default camera's colour wins even when that camera is also the current one.
    const std::uint32_t color = defaultCamera ? kDefaultCameraColor : current ? kCurrentCameraColor : kCameraColor;
    ApplyColor(builder, ops, color);
    switch (ops.CurrentViewType()) {
    case VL_View::CameraView:
        DrawInCameraView(builder, ops, frame, current, viewCamera, transparency);
        break;
    case VL_View::SideView:
        DrawInSideView(builder, ops, frame);
        break;
    case VL_View::TopView:
        DrawInTopView(builder, ops, frame);
        break;
    default:
        break;
    }
}

void SP_CameraDrawingObj::DrawInCameraView(VS_CanvasObjBuilder* builder, CGraphicOps& ops, short frame, bool current,
                                           bool viewCamera, bool transparency)
{
    if (viewCamera)
        DrawViewCamera(builder, ops, frame, current, transparency);
    else
        DrawOtherCamera(builder, ops, frame, current, transparency);
}

void SP_CameraDrawingObj::DrawViewCamera(VS_CanvasObjBuilder* builder, CGraphicOps& ops, short frame, bool current,
                                         bool transparency)
{
    const VS_Vector p = PositionOf(m_camera);
    const double fov = m_camera->GetFOVValueAt(frame);
    // Half the angle spans half the frame: 60 degrees gives tan(30) * 4000, about 2309.
    const auto halfWidth = static_cast<float>(std::tan(ToRadians(fov) / 2.0) * kFrameDistance);
    const auto halfHeight = static_cast<float>(halfWidth / Aspect());
    // One unit nearer to the camera than the distance used for the size: a camera at z 0 has its
    // frame at -3999.
    const auto z = static_cast<float>(p.z - kFrameDistance + 1.0);
    builder->SetLineWidth(4.0f);
    Frame(builder, p.x, p.y, halfWidth, halfHeight, z);
    builder->SetLineWidth(1.0f);
    if (!current)
        return;
    if (transparency) {
        SetFillColor(builder, ops, IsPicking());
        Quad(builder, p.x, p.y, halfWidth, halfHeight, z);
    }
    const int start = m_camera->FirstFrame();
    // Both ends count: a start of 1 and a range of 10 cover frames 1 to 10. Outside the span only
    // a constant field of view keeps its handle.
    const bool inSpan = frame >= start && frame <= start + m_camera->Range() - 1;
    if (!m_camera->IsConstantFOV() && !inSpan)
        return;
    GR_PickingColorTransform* picking =
        ops.GetPickingMode() == CGraphicOps::ScenePicking ? ops.GetPickingTransform() : nullptr;
    GR_PickingColorTransform::Context context;
    // The square drawn between Begin and End is what picks as the handle; the context returned
    // here has to go back to EndPickableObj.
    if (picking)
        context = picking->BeginPickableObj(new SP_PickableHandle());
    const VS_Vector handle(static_cast<float>(p.x + HandleWorldPosFromFOV(fov)), p.y - halfHeight - kHandleDrop, z);
    SP_Utils::DrawFixedSizeFilledSquare(ops, handle, 0.0, ops.ApplyColor(std::uint32_t{0}), kHandleSizePixels);
    if (picking)
        picking->EndPickableObj(context);
}

void SP_CameraDrawingObj::DrawOtherCamera(VS_CanvasObjBuilder* builder, CGraphicOps& ops, short frame, bool current,
                                          bool transparency)
{
    const VS_Vector p = PositionOf(m_camera);
    builder->SetPointSize(10.0f);
    builder->BeginPointList();
    builder->AddVertice(p);
    builder->EndObject();
    builder->SetPointSize(1.0f);
    // During scene picking only the point is drawn, so the pyramid cannot be hit.
    if (!current || ops.GetPickingMode() == CGraphicOps::ScenePicking)
        return;
    // The pyramid's base keeps a fixed half width of 400; a change of the field of view shows only
    // through the frustum depth.
    const auto z = static_cast<float>(p.z - CalculateFrustumDepth(frame));
    const auto h = static_cast<float>(kCameraNearHalfWidth / Aspect());
    const float w = kCameraNearHalfWidth;
    builder->SetLineWidth(3.0f);
    Polyline(builder, {VS_Vector(p.x + w, p.y + h, z), VS_Vector(p.x - w, p.y + h, z), VS_Vector(p.x - w, p.y - h, z),
                       VS_Vector(p.x + w, p.y - h, z), VS_Vector(p.x + w, p.y + h, z)});
    builder->SetLineWidth(1.0f);
    // Each polyline runs corner, camera, corner, so two of them draw all four edges.
    Polyline(builder, {VS_Vector(p.x + w, p.y + h, z), p, VS_Vector(p.x + w, p.y - h, z)});
    Polyline(builder, {VS_Vector(p.x - w, p.y + h, z), p, VS_Vector(p.x - w, p.y - h, z)});
    if (transparency) {
        SetFillColor(builder, ops, false);
        Quad(builder, p.x, p.y, w, h, z);
    }
}

void SP_CameraDrawingObj::DrawInSideView(VS_CanvasObjBuilder* /*builder*/, CGraphicOps& ops, short frame)
{
    DrawFOVLines(ops, frame, true);
}

void SP_CameraDrawingObj::DrawInTopView(VS_CanvasObjBuilder* /*builder*/, CGraphicOps& ops, short frame)
{
    DrawFOVLines(ops, frame, false);
}

// Finds where the two edges of the field of view leave the window, in device pixels, then converts
// these points to world space, so the lines reach the window border at any zoom.
void SP_CameraDrawingObj::DrawFOVLines(CGraphicOps& ops, short frame, bool sideView)
{
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    const VS_Matrix model = ops.GetModelMatrix();
    // The stored angle is the full opening in degrees; the lines need half of it in radians, as it
    // appears through the model matrix.
    const double a = GetEffectiveFOV(ToRadians(m_camera->GetFOVValueAt(frame)) / 2.0, sideView, model);
    const double c = std::cos(a) / std::sin(a);
    VS_Vector d;
    ops.WorldToDevice(model.TransformVector(PositionOf(m_camera)), d);
    const UT_Rect window = ops.GetWindowCoord();
    double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
    if (sideView) {
        // The cotangent turns a distance across the view into one along it. With the camera at
        // device (100, 200), a window 600 high and a half angle of 30 degrees, the lines end at x
        // 456 on the top edge and 803 on the bottom edge.
        const double height = window.Bottom() - window.Top();
        ax = d.x + d.y * c + kLineOvershootPixels;
        bx = d.x + (height - d.y) * c + kLineOvershootPixels;
        by = height;
    } else {
        const double width = window.Right() - window.Left();
        // Here the view runs towards smaller device y, and the lines end on the left and right
        // window edges.
        ay = d.y - (d.x * c + kLineOvershootPixels);
        bx = width;
        by = d.y - ((width - d.x) * c + kLineOvershootPixels);
    }
    VS_Vector worldA, worldD, worldB;
    ops.DeviceToWorld(VS_Vector(static_cast<float>(ax), static_cast<float>(ay), kDeviceDepth), worldA);
    ops.DeviceToWorld(VS_Vector(d.x, d.y, kDeviceDepth), worldD);
    ops.DeviceToWorld(VS_Vector(static_cast<float>(bx), static_cast<float>(by), kDeviceDepth), worldB);
    // The three points are already in world space; the model matrix would move them a second time.
    // It was copied above, so it can be put back afterwards.
    ops.SetModelMatrix(VS_Matrix());
    if (IsPicking())
        builder->SetLineWidth(4.0f);
    Polyline(builder, {worldA, worldD, worldB});
    if (IsPicking())
        builder->SetLineWidth(1.0f);
    ops.SetModelMatrix(model);
}

double SP_CameraDrawingObj::CalculateFrustumDepth(double frame) const
{
    return m_camera->GetFrustumDepth(frame);
}

double SP_CameraDrawingObj::HandleWorldPosFromFOV(double fov) const
{
    const double w = std::tan(ToRadians(fov) / 2.0) * kFrameDistance;
    // Maps 10 degrees to the left end of the travel, 80 to the centre and 150 to the right end.
    // The ends lie at 0.9 of the frame's half width, which itself grows with the angle.
    return (2.0 * w * (fov - kMinFOV) / kFOVTravel - w) * kHandleTravelShare;
}

double SP_CameraDrawingObj::FOVFromHandleScreenPos(CGraphicOps* ops, double fov, const UT_Point* point) const
{
    // The given angle sets only the length of the travel, with the same 0.9 share as in
    // HandleWorldPosFromFOV; the new angle comes from the pointer.
    const double w = std::tan(ToRadians(fov) / 2.0) * kFrameDistance * kHandleTravelShare;
    const VS_Vector p = PositionOf(m_camera);
    const auto y = static_cast<float>(p.y - 0.5 * w / Aspect());
    const auto z = static_cast<float>(p.z - kFrameDistance);
    const VS_Matrix& model = ops->GetModelMatrix();
    VS_Vector left, right;
    ops->WorldToDevice(model.TransformVector(VS_Vector(static_cast<float>(p.x - w), y, z)), left);
    ops->WorldToDevice(model.TransformVector(VS_Vector(static_cast<float>(p.x + w), y, z)), right);
    // A travel seen end-on gives no answer: the field of view stays.
    if (right.x == left.x)
        return fov;
    // Only the pointer's x counts. With ends at 200 and 600, a pointer at 400 gives 0.5 * 140 + 10
    // = 80 degrees before clipping.
    return m_camera->ClipFOV((point->x - left.x) / (right.x - left.x) * kFOVTravel + kMinFOV);
}

void SP_CameraDrawingObj::GetBoundingCube(SP_Cube& cube, double frame, VL_View::ViewType viewType)
{
    m_camera->GetBoundingCube(cube, frame, viewType);
}

// Takes and returns a half angle in radians. The angle becomes a box around the camera, the matrix
// transforms it, and the extent along the asked axis becomes an angle again. An identity matrix
// gives back halfAngle horizontally and halfAngle / Aspect() vertically.
double SP_CameraDrawingObj::GetEffectiveFOV(double halfAngle, bool vertical, const VS_Matrix& matrix) const
{
    const VS_Vector p = PositionOf(m_camera);
    const double dx = std::sin(halfAngle) * kFarDistance;
    const double dy = std::sin(halfAngle / Aspect()) * kFarDistance;
    GR_Box2d box;
    box.AddClosed(GR_Point2d(p.x - dx, p.y + dy));
    box.AddClosed(GR_Point2d(p.x + dx, p.y - dy));
    const GR_Box2d seen = VU_Utils::TransformBox(box, matrix);
    const double extent = vertical ? seen.GetMax().y - seen.GetMin().y : seen.GetMax().x - seen.GetMin().x;
    // A matrix that stretches the box past the far distance would leave no angle: the widest is a right angle.
    return std::asin(std::clamp(extent / 2.0 / kFarDistance, -1.0, 1.0));
}
