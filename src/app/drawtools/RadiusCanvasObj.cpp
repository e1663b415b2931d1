/*
 * Draws a straight two-point path between the stored ends, then a filled square marker on each,
 * using the fixed colours and marker size below.
 */
#include "app/drawtools/RadiusCanvasObj.h"

#include "app/drawtools/DT_Util.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/renderer/VU_Utils.h"
#include "graphics/vector/GR_BezierPath2d.h"

namespace {

constexpr VS_RGBA kLineBlue{64, 128, 255, 255};
constexpr VS_RGBA kRadiusWhite{255, 255, 255, 255};
constexpr float kRadiusMarkerSize = 6.0f;

void DrawMarker(CGraphicOps& ops, GR_Point2d const& at)
{
    // The 2D point is placed on the plane z = 0.
    VU_Utils::DrawFixedSizeFilledSquare(ops, VS_Vector(static_cast<float>(at.x), static_cast<float>(at.y), 0.0f), 0.0f,
                                        kLineBlue, kRadiusWhite, kRadiusMarkerSize);
}

} // namespace

DT_BasePaintTool::RadiusCanvasObj::RadiusCanvasObj(GR_Point2d const& start, GR_Point2d const& end)
    : m_start(start), m_end(end)
{
}

DT_BasePaintTool::RadiusCanvasObj::~RadiusCanvasObj() = default;

void DT_BasePaintTool::RadiusCanvasObj::Draw(CGraphicOps& ops)
{
    GR_BezierPath2d line;
    line.Append(m_start, true);
    line.Append(m_end, true);
    DT_Util::DT_DrawBezierPath(line).Draw(ops);
    // Markers come after the line so they are painted over its ends; when both points coincide,
    // the end marker is drawn last.
    DrawMarker(ops, m_start);
    DrawMarker(ops, m_end);
}
