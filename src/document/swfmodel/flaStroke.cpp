/*
 * Applies a matrix to a stroke's points, control points included.
 */
#include "document/swfmodel/flaStroke.h"

#include "document/swfmodel/flaMatrix.h"

void flaStroke::Transform(flaMatrix const& matrix)
{
    for (flaPoint& point : *this)
        matrix.TransformInPlace(point);
}
