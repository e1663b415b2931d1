#pragma once

#include "graphics/canvas/VS_RGBA.h"
#include "graphics/vector/VS_Matrix.h"
#include "graphics/vector/VS_Vector.h"

#include <cstdint>
#include <functional>

class AS_DopeSheetLevelObj;
class AS_SPCompositionOrder;
class AS_VectorGraphicLevelObj;
class C3DPoint;
class CDRect;
class CGraphicOps;
class VS_Canvas;
template <class T> class UT_Hook;

// The placement arithmetic of scene planning. Every level is placed by a standard matrix built from a translation, a
// rotation, a skew, a scale and two pivots; the matrix that places a level at a frame is its own standard matrix
// followed by the matrices of its parents in the scene-planning composition order.
//
// Matrices are used with row vectors (a point v maps to v·M; A·B applies A first). Angles are degrees in every
// argument and result, and become radians only inside the matrix builders.
//
// The functions that walk levels and composition orders are built with the scene model (they need its levels). The
// markers of the camera, top and side views keep a fixed size on screen whatever the zoom.
class SP_Utils
{
public:
    using LevelId = std::int32_t;

    // Which matrix a parent peg contributes to a parent chain.
    enum MatrixKind : int
    {
        eFullMatrix = 0,
        eTranslationRotation = 1,
        eTranslationThenRotation = 2,
        eInverseTranslationRotation = 3,
        eTranslationOnly = 4,
        eTranslationThenFull = 5,
    };

    // Where a level's parent stands in a composition order: its id (-1 when the level has none) and its level (null
    // when the entry names no level of the scene).
    struct ParentEntry
    {
        LevelId id = -1;
        AS_DopeSheetLevelObj* level = nullptr;
    };
    // Finds the parent of a level in an order: the nearest earlier entry of smaller depth.
    using ParentFinder = std::function<ParentEntry(const AS_SPCompositionOrder& order, LevelId level)>;

    // The parent navigation of composition orders; the document's start-up installs FindParentInOrder. Until then
    // no level has a parent.
    static UT_Hook<ParentFinder>& ParentFinderHook();
    // The parent the order ranks the level under (lives with the scene, which owns the orders).
    static ParentEntry FindParentInOrder(const AS_SPCompositionOrder& order, LevelId level);

    // The product, applied left to right, of: translation by -scalingPivot, scale (x, y; an exact zero counts as
    // 0.001), translation by scalingPivot - rotationPivot, skew along x, rotation about z, and translation by
    // translation + rotationPivot (z of the translation only). scale.z and the pivots' z are not used.
    static void ComposeStandardMatrix(VS_Matrix& out, VS_Vector translation, double rotation, double skew,
                                      VS_Vector scale, VS_Vector scalingPivot, VS_Vector rotationPivot);
    // The exact inverse of the standard matrix of the same arguments, built from the inverse factors.
    static void ComposeStandardMatrixInverse(VS_Matrix& out, VS_Vector translation, double rotation, double skew,
                                             VS_Vector scale, VS_Vector scalingPivot, VS_Vector rotationPivot);
    // Rotation, skew and scale of the matrix's linear part; all zero when a row has no length. flipX and flipY ask
    // for the reading with a negative x or y scale.
    static void ExtractComponents(const VS_Matrix& matrix, bool flipX, bool flipY, double& rotation, double& skew,
                                  VS_Vector& scale);
    // The standard components that reproduce a dragged world matrix, relative to the current rotation, skew and
    // scale (which come in through the same arguments).
    static void GetEquivalentTransform(CGraphicOps& ops, const VS_Matrix& model, const VS_Matrix& post,
                                       const VS_Vector& offset, const VS_Vector& scalingPivot,
                                       const VS_Vector& rotationPivot, bool flipX, bool flipY, const VS_Matrix& world,
                                       VS_Vector& translation, double& rotation, double& skew, VS_Vector& scale);

    // The product of the matrices of the parents of level at frame, of the kind asked (see MatrixKind), up to and
    // including the peg stopLevel (-1: none). A null order means the current scene's. Throws std::runtime_error
    // when the walk meets an entry without a level.
    static void GetParentMatrix(const AS_SPCompositionOrder* order, int frame, LevelId level, int kind, VS_Matrix& out,
                                LevelId stopLevel);
    // The full parent chain of level (the current level when null) in the current scene.
    static void GetParentMatrix(VS_Matrix& out, int frame, AS_DopeSheetLevelObj* level);
    // The static position of an element, peg or camera (east-west, north-south, front-back); false, and the point
    // unchanged, for a null level or one without a static position.
    static bool GetObjectOffset(AS_DopeSheetLevelObj* level, C3DPoint& offset);
    // The first immediate child of parent in the order that is a vector drawing level; null when none.
    static AS_VectorGraphicLevelObj* GetFirstVectorDrawingChild(AS_SPCompositionOrder* order, LevelId parent);
    // The pivot of the peg's first vector drawing child at the frame, taken through the child's matrix: its
    // drawing's own pivot when it has one, else the child level's pivot. False without such a child.
    static bool GetChildPivot(AS_SPCompositionOrder* order, LevelId peg, int frame, C3DPoint& pivot);
    // Whether the level is a vector drawing level under a peg whose pivot follows its child; isLinkedChild tells
    // whether the level is that child (the peg's first vector drawing child).
    static bool HasPivotLinkedParent(AS_SPCompositionOrder* order, AS_DopeSheetLevelObj* level, bool& isLinkedChild);
    // The same in the order of the global cell iterator.
    static bool HasPivotLinkedParent(AS_DopeSheetLevelObj* level, bool& isLinkedChild);

    // The world vector that spans dx, dy device pixels at the point.
    static void ScreenSizeToWorld(CGraphicOps& ops, const VS_Vector& point, int dx, int dy, VS_Vector& out);
    // The world point dx, dy device pixels away from the world origin on screen.
    static void OrthoScreenSizeToWorld(CGraphicOps& ops, int dx, int dy, VS_Vector& out);
    // A square of size pixels centred on the point, turned by the angle (degrees), filled and outlined in the colour.
    static void DrawFixedSizeFilledSquare(CGraphicOps& ops, const VS_Vector& centre, double angle, VS_RGBA color,
                                          double size);
    static void DrawRectangle(CGraphicOps& ops, VS_Canvas* builder, const CDRect& rect, bool fill,
                              const VS_RGBA& fillColor, bool outline, const VS_RGBA& outlineColor);
    // A box of halfSize pixels around the point, in the point's own space.
    static void SetBBoxFromPoint(const VS_Matrix& toWorld, const VS_Matrix& fromWorld, CGraphicOps& ops,
                                 const VS_Vector& point, CDRect& rect, double halfSize);
    // An equilateral triangle, apex up, eight pixels a side, centred on the point.
    static void DrawAnchor(CGraphicOps& ops, const VS_Vector& point);
    // A disc of five pixels' diagonal around the point; unless filledOnly, a ring of that radius around a smaller
    // disc. The double is not used.
    static void DrawPivotPoint(CGraphicOps& ops, const VS_Vector& point, VS_RGBA color, double unused, bool filledOnly);

    // The kind the parents above a peg are asked for, given the kind the peg was asked for.
    static int KindPassedOn(int kind);
};
