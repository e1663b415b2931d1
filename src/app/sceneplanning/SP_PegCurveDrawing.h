#pragma once

class AS_PegLevelObj;
class CGraphicOps;

// What a scene view shows of a peg's path: the switches and the frame of SP_PegDrawingObj::DrawCatmullCurve.
struct SP_PegCurveOptions
{
    bool pivotPath = false;
    bool ghosts = false;
    bool ticks = true;
    int frame = 0;
    bool motionPoints = true;
    bool current = false;
};

// Draws the peg's path, ticks and points. In a picking pass a peg's thousands of ticks cost most of the image, and
// neither a selection change nor a step to another frame alters them unless the peg is the current one: the piece a
// peg left on the last picking image, all but the ring at the current frame, is laid again while the peg, the view's
// matrices, the canvas and the options are the same, and the ring drawn over it. The current peg, whose drawing
// follows the selected points and its children, is always drawn.
void SP_DrawPegCurve(CGraphicOps& ops, AS_PegLevelObj* peg, bool picking, SP_PegCurveOptions const& options);
