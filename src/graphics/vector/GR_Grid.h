#pragma once

#include "graphics/vector/GR_Point2d.h"

#include <cmath>

// The snapping grid of the vector drawing model.
//
// No geometric test of the model uses a tolerance. Instead every point that is computed rather than given (split
// points, intersection points, tangents, gap ends) is put on a grid of 1/1024 model unit, so that the two halves of
// a cut curve meet exactly and repeated computations give bit-identical results. Lines cast across regions use the
// finer 1/2048 grid so that they never pass through a point of the coarse grid.
struct GR_Grid
{
    static constexpr double Step = 1.0 / 1024.0;
    static constexpr double FineStep = 1.0 / 2048.0;

    // floor(v / step + 0.5) * step. Both steps are powers of two, so the division and the product are exact and the
    // only rounding is the addition of 0.5.
    static double Snap(double v, double step = Step) { return std::floor(v / step + 0.5) * step; }
    static GR_Point2d Snap(const GR_Point2d& p, double step = Step)
    {
        return GR_Point2d(Snap(p.x, step), Snap(p.y, step));
    }
};
