/*
 * Spreads one transformed colour over a run; a count of zero or less reads nothing.
 */
#include "graphics/canvas/VS_ColorTransform.h"

#include <algorithm>

VS_ColorTransform::~VS_ColorTransform() = default;

void ApplyColorTransform(VS_ColorTransform* transform, const VS_RGBA* in, VS_RGBA* out, int count)
{
    if (count <= 0)
        return;
    std::fill(out, out + count, transform->ApplyColorTransform(*in));
}
