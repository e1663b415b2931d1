/*
 * Draws one element's overlays through the context's visual builder, and nothing when the context
 * has none. The selection box and the edge-on outline come from the stored box and are limited to
 * the element's frames; the pivot and the rotation arm come from the element's rotation pivot and
 * ignore the frame. Vertices are given in the space of the model matrix, which must therefore be
 * set before a call. Strokes that change the line width put it back to one pixel, which the arm
 * relies on because it sets none.
 */
#include "document/planning/SP_ElementDrawingObj.h"

#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/PR_UserColorSettings.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_LiveEdit.h"
#include "graphics/context/CGraphicOps.h"

#include <cmath>
#include <vector>

namespace {

constexpr std::uint32_t kChildOfSelectionColor = 0xC8C8C8;
constexpr std::uint32_t kSelectionColor = 0xDC4040;
constexpr std::uint32_t kElementPivotColor = 0x009600;
constexpr std::uint32_t kArmColor = 0xC0C0C0;
constexpr double kBoxHalfSize = 15.0;

// The list must hold at least one corner: the first is added again at the end, since a polyline
// stays open by itself.
void ClosedPolyline(VS_CanvasObjBuilder* builder, std::initializer_list<GR_Point2d> corners)
{
    builder->BeginPolyline();
    for (const GR_Point2d& p : corners)
        builder->AddVertice(VS_Vector(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f));
    builder->AddVertice(
        VS_Vector(static_cast<float>(corners.begin()->x), static_cast<float>(corners.begin()->y), 0.0f));
    builder->EndObject();
}

// A closed outline two device pixels wide as pairs of one-pixel segments in device pixels: each side twice, half a
// pixel to either side across its longer axis, so that the pair inks the two rows (or columns) the side's two-pixel
// stroke covers.
void TwoPixelOutline(VS_CanvasObjBuilder* builder, const CGraphicOps& ops, std::initializer_list<GR_Point2d> corners)
{
    // The model matrix is applied first, then the context's own, so the corners arrive in device
    // pixels and the half-pixel shifts below mean the same at any zoom.
    const VS_Matrix toDevice = ops.GetModelMatrix() * ops.GetMatrix();
    std::vector<VS_Vector> device;
    for (const GR_Point2d& p : corners)
        device.push_back(toDevice.TransformVector(VS_Vector(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f)));
    std::vector<VS_Vector> ends;
    ends.reserve(4 * device.size());
    // The modulo joins the last corner to the first and closes the outline. Each side gives two
    // segments of two ends, so the four corners of a box give 16 entries.
    for (std::size_t i = 0; i < device.size(); ++i) {
        const VS_Vector& a = device[i];
        const VS_Vector& b = device[(i + 1) % device.size()];
        // A side from (10, 20) to (110, 20) runs along x and becomes two segments at y 19.5 and
        // 20.5, both from x 10 to 110. An exact diagonal counts as running along x.
        const bool alongX = std::abs(b.x - a.x) >= std::abs(b.y - a.y);
        const float across = 0.5f;
        for (float side : {-across, across}) {
            const VS_Vector shift(alongX ? 0.0f : side, alongX ? side : 0.0f, 0.0f);
            ends.emplace_back(a.x + shift.x, a.y + shift.y, 0.0f);
            ends.emplace_back(b.x + shift.x, b.y + shift.y, 0.0f);
        }
    }
    builder->DeviceLines(ends.data(), static_cast<unsigned>(ends.size()));
}

} // namespace

SP_ElementDrawingObj::~SP_ElementDrawingObj() = default;

bool SP_ElementDrawingObj::IsInFrames(int frame) const
{
    // Both ends are included: an element with first frame 5 and last frame 8 is drawn at 5, 6, 7
    // and 8.
    return m_element->FirstFrame() <= frame && frame <= m_element->LastFrame();
}

void SP_ElementDrawingObj::DrawSelectionBox(CGraphicOps& ops, int frame, bool childOfSelection)
{
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    if (!builder || !IsInFrames(frame))
        return;
    SetDefaultColor(builder, ops);
    ApplyColor(builder, ops, childOfSelection ? kChildOfSelectionColor : kSelectionColor);
    const double x1 = m_box.m_min.x, y1 = m_box.m_min.y, x2 = m_box.m_max.x, y2 = m_box.m_max.y;
    // While a drag redraws the views at every step, the painter's stroker set up for each box costs more than its
    // pixels.
    if (!IsPicking() && VS_LiveEdit::IsOn() && builder->TakesDeviceLines()) {
        TwoPixelOutline(builder, ops, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
        return;
    }
    builder->SetLineWidth(2.0f);
    ClosedPolyline(builder, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
    builder->SetLineWidth(1.0f);
}

void SP_ElementDrawingObj::DrawOnSideView(CAnimationSetObj* project, CGraphicOps& ops, int frame)
{
    DrawEdgeOn(project, ops, frame);
}

void SP_ElementDrawingObj::DrawOnTopView(CAnimationSetObj* project, CGraphicOps& ops, int frame)
{
    DrawEdgeOn(project, ops, frame);
}

void SP_ElementDrawingObj::DrawEdgeOn(CAnimationSetObj* project, CGraphicOps& ops, int frame)
{
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    if (!builder || !IsInFrames(frame))
        return;
    SetDefaultColor(builder, ops);
    // Picking takes a wider line, which is easier to hit, and keeps the colour SetDefaultColor has
    // just set, so the column colour is not looked up.
    if (IsPicking()) {
        builder->SetLineWidth(4.0f);
    } else {
        builder->SetLineWidth(3.0f);
        ApplyColor(builder, ops, TimelineColor(project));
    }
    const double x1 = m_box.m_min.x, y1 = m_box.m_min.y, x2 = m_box.m_max.x, y2 = m_box.m_max.y;
    // The corners all have z 0, so the outline is flat and a view along its plane shows it as a
    // single line. That is why the side and top views can share this code without knowing which
    // axis they look along.
    ClosedPolyline(builder, {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}});
    builder->SetLineWidth(1.0f);
}

std::uint32_t SP_ElementDrawingObj::TimelineColor(CAnimationSetObj* project) const
{
    if (!project || !project->GetTimelineSettings() || !project->GetCurrentDopeSheet())
        return 0;
    // The key pairs the current dope sheet with the level, so the same element can have another
    // colour on another dope sheet.
    const PR_UserColorSettings::Key key(project->GetCurrentDopeSheet()->GetId().GetId(), m_element->GetLevelId());
    const PR_UserColorSettings::SettingsMap& columns = project->GetTimelineSettings()->GetColumnSettings();
    const auto found = columns.find(key);
    if (found == columns.end())
        return 0;
    const PR_UserColorSettings::ColumnSettings& column = found->second;
    // Red goes in the low byte: red 0x12, green 0x34 and blue 0x56 give 0x563412.
    return std::uint32_t{column.red} | std::uint32_t{column.green} << 8 | std::uint32_t{column.blue} << 16;
}

void SP_ElementDrawingObj::DrawPivotPoint(CGraphicOps& ops)
{
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    if (!builder)
        return;
    SetDefaultColor(builder, ops);
    ApplyColor(builder, ops, kElementPivotColor);
    const C3DPoint& pivot = m_element->GetRotationPivot();
    DrawBoxAtPoint3D(builder, pivot.GetX(), pivot.GetY(), pivot.GetZ());
}

void SP_ElementDrawingObj::DrawRotationArm(CGraphicOps& ops, C2DPoint handle)
{
    VS_CanvasObjBuilder* builder = ops.GetVisualBuilder();
    if (!builder)
        return;
    SetDefaultColor(builder, ops);
    ApplyColor(builder, ops, kArmColor);
    const C3DPoint& pivot = m_element->GetRotationPivot();
    DrawBoxAtPoint3D(builder, pivot.GetX(), pivot.GetY(), pivot.GetZ());
    // The handle has only two coordinates, so it takes the pivot's z, and the arm stays at one
    // depth.
    DrawBoxAtPoint3D(builder, handle.GetEW(), handle.GetNS(), pivot.GetZ());
    builder->BeginPolyline();
    builder->AddVertice(VS_Vector(pivot.GetX(), pivot.GetY(), pivot.GetZ()));
    builder->AddVertice(
        VS_Vector(static_cast<float>(handle.GetEW()), static_cast<float>(handle.GetNS()), pivot.GetZ()));
    builder->EndObject();
}

void SP_ElementDrawingObj::DrawBoxAtPoint3D(VS_CanvasObjBuilder* builder, double x, double y, double z)
{
    const auto vertex = [&](double dx, double dy) {
        builder->AddVertice(VS_Vector(static_cast<float>(x + dx), static_cast<float>(y + dy), static_cast<float>(z)));
    };
    builder->BeginTriangleStrip();
    vertex(-kBoxHalfSize, -kBoxHalfSize);
    vertex(-kBoxHalfSize, kBoxHalfSize);
    vertex(kBoxHalfSize, kBoxHalfSize);
    vertex(kBoxHalfSize, -kBoxHalfSize);
    builder->EndObject();
}
