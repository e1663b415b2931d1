#pragma once

#include "graphics/color/CM_ColorId_t.h"
#include "graphics/vector/GR_Matrix2x3.h"

class CGraphicOps;
class CM_BaseColorObj;
class GR_Box2d;
class GR_Contour;
class GR_Point2d;

// Where the paint tool places a gradient or a texture in the zone it fills, from the press and release points of
// the gesture (model coordinates). A drag sets the axis of a linear gradient, the radius of a radial one, the size
// and turn of a tile, or the turn of a stretched picture; a click (press equal to release) gives a default
// placement. The matrix maps the gradient's or texture's own space into the drawing.
class DT_GradientMatrix
{
public:
    // How a colour is placed.
    enum Placement
    {
        kSolid,
        kLinearGradient,
        kRadialGradient,
        kTiledTexture,
        kStretchedTexture,
        kOther,
    };

    // Null counts as kOther.
    static Placement ClassifyColor(const CM_BaseColorObj* color);

    // The colour of the id as the context's palettes resolve it, placed in the box of the zone's contour. Throws
    // std::invalid_argument for a null zone.
    static GR_Matrix2x3 ComputeGradientMatrix(const CGraphicOps& ops, const CM_ColorId_t& colorId,
                                              const GR_Contour* zone, const GR_Point2d& press,
                                              const GR_Point2d& release);
    // The colour placed in a zone of that box; a null colour gets the identity.
    static GR_Matrix2x3 ComputeGradientMatrix(const CM_BaseColorObj* color, const GR_Box2d& zoneBox,
                                              const GR_Point2d& press, const GR_Point2d& release);
};
