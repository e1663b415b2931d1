#pragma once

#include <cstdint>

// Which tool or import made a layer. A tag only: nothing behaves differently by type; it is stored and passed on to
// layers made from the layer. Values not listed are kept as given. Kept apart from GR_Layer so the drawing context
// can name layer types without depending on the drawing model.
enum GR_LayerType : int32_t
{
    GeneralLayer = 0,
    PaintFillLayer = 1,
    PencilLayer = 2,
    PenLayer = 3,
    RectangleLayer = 4,
    EllipseLayer = 5,
    LineLayer = 6,
    StrokeToolLayer = 7,
    GapClosingLayer = 8,
    CenterLineLayer = 9,
    IllustratorLayer = 101,
    VectorizedLayer = 102,
};
