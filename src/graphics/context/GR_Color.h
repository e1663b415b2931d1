#pragma once

#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/shared/UT_ShareBase.h"
#include "foundation/shared/UT_SharedPtr.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_ColorId_t.h"
#include "graphics/color/CM_Rgba.h"
#include "graphics/vector/GR_Matrix2x3.h"

class CGraphicOps;
class CM_BaseColorObj;
class GR_Box2d;
class GR_Point2d;

// The colour reference of one side of a stroke or of a fill: a palette colour id and the matrix that places the
// colour's gradient or texture in the drawing, so that one palette colour can be laid out differently in each
// region. Shared by counted pointers; it has no setter, so a new layout is a new object.
//
// The matrix maps the colour's own unit space into model space: a linear gradient runs from (0, 0) (position 0) to
// (1, 0) (position 1); the unit circle is a radial gradient's outermost ring. While no matrix was given, computed or
// loaded, the layout is still to be chosen (IsMatrixInitialized is false).
class GR_Color : public CPersistentObjBase, public UT_ShareBase
{
public:
    // Id -1 (no colour), identity matrix not set.
    GR_Color();
    explicit GR_Color(const CM_ColorId_t& colorId);
    // The matrix counts as set.
    GR_Color(const CM_ColorId_t& colorId, const GR_Matrix2x3& matrix);
    // The object's id (-1 for null). A texture is laid out at ten model units per pixel of its current picture; a
    // texture without a picture, like every colour, leaves the layout to be chosen.
    explicit GR_Color(const CM_BaseColorObj* color);
    GR_Color(const GR_Color&) = delete;
    GR_Color& operator=(const GR_Color&) = delete;
    ~GR_Color() override;

    bool IsMatrixInitialized() const { return m_matrixSet; }
    CM_ColorId_t GetColorID() const { return m_colorId; }
    const GR_Matrix2x3* GetMatrix() const { return &m_matrix; }

    // The plain colour of a palette colour (its first marker); opaque black for a texture or no object.
    CM_Rgba GetColor(const CM_BaseColorObj* color) const;
    // The colour at a position along a gradient; opaque black for a texture or no object.
    CM_Rgba GetColor(const CM_BaseColorObj* color, float position) const;

    // Whether two references would be drawn alike under the context's palettes: the same solid colour whatever the
    // layouts; the same gradient or texture only with the same layout.
    bool LookTheSame(const GR_Color& other, const CGraphicOps& context) const;

    // The layout a gradient gets in a box: a radial gradient fills the ellipse inscribed in the box; any other runs
    // along the horizontal middle line from the left edge to the right edge.
    static GR_Matrix2x3 GetDefaultMatrix(const GR_Box2d& box, const CM_Color::enColorType& type);
    // Scale by the distance, rotate to the direction, translate to start: (0, 0) goes to start and (1, 0) to end.
    static GR_Matrix2x3 CalculateMatrixFrom2Point(const GR_Point2d& start, const GR_Point2d& end);
    // A new reference with the source's colour and its layout followed by the move (id -1 and the move itself
    // without a source). Its matrix always counts as set.
    static UT_SharedPtr<GR_Color> CopyMovedVersion(const GR_Color* source, const GR_Matrix2x3& move);
    // A new reference with the same colour id, layout and layout flag: what a copy of a drawing holds instead.
    UT_SharedPtr<GR_Color> Duplicate() const;

    // Record: matrix-set flag (1 byte), the six coefficients (doubles), colour id (8 bytes). Files of version 31 and
    // older hold the two end points of the gradient axis instead of the matrix.
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

private:
    CM_ColorId_t m_colorId;
    GR_Matrix2x3 m_matrix;
    bool m_matrixSet = false;
};
