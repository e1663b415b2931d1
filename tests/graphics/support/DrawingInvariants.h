#pragma once

#include <gtest/gtest.h>

class GR_Layer;
class GR_VectorDrawingObj;

// What every vector drawing satisfies at rest, checked from scratch so that tests can call it after any sequence of
// edits:
// - trees: layer nodes and their layers point at each other, layers belong to the drawing, a root has children;
// - path store: every entry is used, every stroke points at the entry that lists it, every stored coordinate lies
//   on the 1/1024 grid;
// - each layer is planar: two of its strokes meet only at end points they share;
// - joints are consistent: every end of every stroke is in the ring of the joint at its position, rings close, are
//   sorted by angle from their representative and hold only ends at their position, and no joint is empty;
// - topology: every contour walk closes, every stroke end lies on exactly one contour, every component has an
//   outline and the nesting links agree in both directions; there is one component per connected piece and as
//   many contours as Euler's formula asks for; a component lies in its parent contour, a top-level one in no face
//   of another component.
// A failure names the first broken rule.
::testing::AssertionResult LayerInvariantsHold(const GR_Layer& layer);
::testing::AssertionResult DrawingInvariantsHold(const GR_VectorDrawingObj& drawing);
