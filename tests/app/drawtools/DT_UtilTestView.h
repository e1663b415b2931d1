#pragma once

#include "graphics/context/CGraphicOps.h"
#include "graphics/vector/VS_Matrix.h"
#include "graphics/vector/VS_Vector.h"

namespace DT_UtilTestView {

constexpr int kViewSize = 200;

// A 200 x 200 pixel view whose model origin sits at the centre pixel (100, 100), y up, `zoom` pixels per model
// unit.
inline CGraphicOps MakeView(float zoom = 1.0f)
{
    CGraphicOps ops(nullptr);
    ops.SetWindowCoord(UT_Rect(0, 0, kViewSize, kViewSize));
    const float scale = 2.0f * zoom / kViewSize;
    ops.SetProjectionMatrix(VS_Matrix::CreateScale(VS_Vector(scale, scale, 1.0f)));
    return ops;
}

} // namespace DT_UtilTestView
