#pragma once

#include "graphics/canvas/VS_RGBA.h"
#include "graphics/vector/VS_Matrix.h"
#include "graphics/vector/VS_Vector.h"

#include <cstdint>

class CDRect;
class CGraphicOps;
class GR_Box2d;
class VS_CanvasObjBuilder;

// Marker drawing through a drawing context: lines, circles and rectangles in context colours (pick colours in a
// drawing-picking pass), markers of a fixed size on screen whatever the zoom, and conversions between screen sizes
// and world lengths. Colours given as 32-bit values are 0x00BBGGRR.
class VU_Utils
{
public:
    static void DrawLine(CGraphicOps& ops, VS_CanvasObjBuilder* builder, const VS_Vector& from, const VS_Vector& to,
                         uint32_t color);
    static void DrawCircle(CGraphicOps& ops, VS_CanvasObjBuilder* builder, const CDRect& rect, bool fill,
                           VS_RGBA fillColor, bool outline, VS_RGBA outlineColor, float z, int segments);
    static void DrawRectangle(CGraphicOps& ops, VS_CanvasObjBuilder* builder, const CDRect& rect, bool fill,
                              VS_RGBA fillColor, bool outline, VS_RGBA outlineColor, float lineWidth);
    // Diameter and side in pixels; the angle in degrees turns the square about its centre on screen.
    static void DrawFixedSizeFilledCircle(CGraphicOps& ops, const VS_Vector& point, VS_RGBA outlineColor,
                                          VS_RGBA fillColor, float diameter);
    static void DrawFixedSizeFilledSquare(CGraphicOps& ops, const VS_Vector& point, float angle, VS_RGBA outlineColor,
                                          VS_RGBA fillColor, float side);
    // The world vector that moves the point by (dx, dy) pixels on screen.
    static void ScreenSizeToWorld(CGraphicOps& ops, const VS_Vector& point, float dx, float dy, VS_Vector& out);
    // The same for a point whose device position (ops.WorldToDevice of it) the caller holds already.
    static void ScreenSizeToWorld(CGraphicOps& ops, const VS_Vector& point, VS_Vector device, float dx, float dy,
                                  VS_Vector& out);
    // The world length of a screen length in pixels.
    static float ScreenSizeToWorld(CGraphicOps& ops, float size);
    // The two axes through the world origin across the window.
    static void DrawOriginMarkers(CGraphicOps& ops, uint32_t color);
    // A box of halfSize pixels around the point, in the point's own space.
    static void SetBBoxFromPoint(const VS_Matrix& toWorld, const VS_Matrix& fromWorld, CGraphicOps& ops,
                                 const VS_Vector& point, CDRect& rect, float halfSize);
    // The x-y bounding box of the box's corners at depth z under the matrix; zOut is the first corner's depth.
    static GR_Box2d TransformBox(const GR_Box2d& box, const VS_Matrix& matrix, float& zOut, float z);
    static GR_Box2d TransformBox(const GR_Box2d& box, const VS_Matrix& matrix);
};
