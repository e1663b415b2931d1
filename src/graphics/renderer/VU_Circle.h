#pragma once

#include "graphics/canvas/VS_RGBA.h"
#include "graphics/vector/VS_Vector.h"

class VS_CanvasObjBuilder;

// Circles, rings and discs for on-canvas markers, in any plane: the axis a = (ax, ay, az) gives the in-plane
// directions e1 = (az, ax, ay) and e2 = (ay, az, ax), so that (0, 0, 1) lies in the x-y plane starting on +x. The
// length of the axis scales the radius. Everything goes through the builder: drawn at once or recorded.
class VU_Circle
{
public:
    // Quarter builders walk 4 × 2^detail rim points; detail is bounded to 0..s_maxQuarterDetail.
    static constexpr int s_maxQuarterDetail = 10;

    // Closed outline as one polyline of 2^(detail + 2) segments, detail clamped to 2..8.
    void Build(VS_CanvasObjBuilder* builder, const VS_Vector& centre, const VS_Vector& axis, float radius,
               int detail) const;
    // Ring of the width centred on the circle, one triangle strip.
    void BuildThick(VS_CanvasObjBuilder* builder, const VS_Vector& centre, const VS_Vector& axis, float radius,
                    int detail, float width) const;
    // Disc as one triangle fan.
    void BuildFilled(VS_CanvasObjBuilder* builder, const VS_Vector& centre, const VS_Vector& axis, float radius,
                     int detail) const;
    // Disc in one colour, then its outline in another.
    void BuildFilledOutline(VS_CanvasObjBuilder* builder, const VS_Vector& centre, const VS_Vector& axis, float radius,
                            int detail, VS_RGBA fill, VS_RGBA outline) const;
};

// Filled boxes and rectangle frames in the plane z = centre.z.
class VU_Rectangle
{
public:
    void BuildFilledBoxZ(VS_CanvasObjBuilder* builder, const VS_Vector& centre, float width, float height) const;
    // A frame of the thickness centred on the box's edges; a filled box when no hole is left.
    void BuildThickZ(VS_CanvasObjBuilder* builder, const VS_Vector& centre, float width, float height,
                     float thickness) const;
};
