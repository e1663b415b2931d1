#pragma once

#include "graphics/vector/VS_Matrix.h"

// The projection of a square canvas of size × size pixels on which model units are pixels, y up: model (x, y) lands
// on pixel (x, size - y).
inline VS_Matrix ModelToNormalisedDevice(int size)
{
    const float scale = 2.0f / static_cast<float>(size);
    return VS_Matrix::CreateScale(VS_Vector(scale, scale, 1.0f)) *
           VS_Matrix::CreateTranslate(VS_Vector(-1.0f, -1.0f, 0.0f));
}
