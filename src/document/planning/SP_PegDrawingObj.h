#pragma once

#include "document/motion/C3DPoint.h"
#include "document/planning/SP_DrawingObj.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/vector/VS_Vector.h"

#include <optional>

class AS_BaseLevelElement;
class AS_PegLevelObj;
class C3DFunction;
class C3DFunctionPoint;
class VS_Matrix;

// Strokes the ticks of a picking pass in one go: tick i from ends 2i to 2i + 1 (points as they would go to the builder
// as vertices) in colour i, one after the other, each exactly as a two-vertex polyline of its own in its colour. The
// builder's flat colour is the last tick's afterwards.
class SP_TickStroker
{
public:
    virtual ~SP_TickStroker() = default;
    virtual void StrokeTicks(const VS_Vector* ends, const VS_RGBA* colors, unsigned count) = 0;
};

// Draws a peg in the camera, top and side views as the path its motion traces: once per loop cycle, with its keys,
// a tick per frame, a ring at the current frame, and for the current peg optionally its pivot path and the ghost
// paths its elements would follow. In a picking pass every part is drawn inside a picking object that names the
// peg, a key or a frame.
class SP_PegDrawingObj : public SP_DrawingObj
{
public:
    // The extra shape of a key square: an arrow before the first key or after the last.
    enum ShapeModifier
    {
        eNoModifier = 0,
        eArrowBefore = 1,
        eArrowAfter = 2,
    };

    explicit SP_PegDrawingObj(AS_PegLevelObj* peg) : m_peg(peg) {}
    ~SP_PegDrawingObj() override;

    // Everything of the peg at the scene frame. current: the peg is the renderer's current level and no point of a
    // motion path is selected. Of a peg that is not the global current one, only the ring follows the frame: without
    // ring, the ring is left out, to be drawn after by DrawFrameRing with the same frame.
    void DrawCatmullCurve(CGraphicOps& ops, bool pivotPath, bool ghosts, bool ticks, int frame, bool motionPoints,
                          bool current, bool ring = true);
    void DrawFrameRing(CGraphicOps& ops, int frame);

    void DrawMotionPath(VS_CanvasObjBuilder* builder, CGraphicOps& ops, bool current);
    // One pass of a path: its samples moved by (dx, dy, dz), up to and including the first beyond lastFrame.
    void Draw3DPath(VS_CanvasObjBuilder* builder, C3DFunction* path, int lastFrame, bool unused, double dx, double dy,
                    double dz);
    void DrawPivotPath(VS_CanvasObjBuilder* builder, CGraphicOps& ops, bool motionPoints, bool current, int frame);
    void DrawMotionPathGhosts(VS_CanvasObjBuilder* builder, CGraphicOps& ops, C3DFunction* path, int frame);
    void DrawMotionPathPoints(VS_CanvasObjBuilder* builder, CGraphicOps& ops, C3DFunction* path, bool ticks, int frame,
                              int selectedPoint, int selectedFramePoint, bool motionPoints, bool ring = true);
    void DrawMotionPathFramePoints(VS_CanvasObjBuilder* builder, CGraphicOps& ops, C3DFunction* path,
                                   int selectedFramePoint, bool motionPoints);
    // The ticks of a frame drawn while an edit follows the pointer, on a canvas that takes segments in device
    // pixels: thinned, and each tick's ends found on the device without a round trip through the world.
    void DrawLiveFramePoints(VS_CanvasObjBuilder* builder, CGraphicOps& ops, C3DFunction* path, int selectedFramePoint,
                             bool motionPoints);
    // A tick of about 14 pixels across the path at the frame's position.
    void DrawFramePoint(VS_CanvasObjBuilder* builder, CGraphicOps& ops, const VS_Matrix& model, const VS_Vector& seen,
                        const VS_Vector& device, const C3DPoint& before, const C3DPoint& after, int index,
                        bool selected);
    // The tick's two ends, added to the primitive the builder has open. The tick stands at seen (the frame's
    // position under the model matrix), whose device position is device.
    void AddTick(VS_CanvasObjBuilder* builder, CGraphicOps& ops, const VS_Matrix& model, const VS_Vector& seen,
                 const VS_Vector& device, const C3DPoint& before, const C3DPoint& after);
    // A ring at the peg's position at the frame: thick inside the peg's duration, an outline outside it.
    void DrawCurrentFrameIndicator(VS_CanvasObjBuilder* builder, CGraphicOps& ops, int frame, int radius,
                                   AS_BaseLevelElement* element);
    void DrawKeyPoint(VS_CanvasObjBuilder* builder, CGraphicOps& ops, const C3DFunctionPoint* key, std::uint32_t color,
                      ShapeModifier modifier);
    void DrawControlPoint(VS_CanvasObjBuilder* builder, CGraphicOps& ops, const C3DFunctionPoint* key,
                          std::uint32_t color);
    // A marker of fixed pixel size at the key: a square (with its modifier) or a diamond.
    void DrawBoxAt3DPoint(VS_CanvasObjBuilder* builder, CGraphicOps& ops, const C3DFunctionPoint* key,
                          std::uint32_t color, bool diamond, ShapeModifier modifier, bool pickable);
    // The pivot keys moved by the motion path, as squares when draw is set.
    void DrawPivotPathPoints(VS_CanvasObjBuilder* builder, CGraphicOps& ops, C3DFunction* motionPath,
                             C3DFunction* pivotPath, int unused, bool draw);

    // While picking, the ticks go to the stroker together instead of to the builder one by one; null: one by one.
    void SetTickStroker(SP_TickStroker* stroker) { m_tickStroker = stroker; }

    // How often the path repeats for the peg's loops (it is drawn that many times plus one).
    int LoopRepeats() const;

private:
    // The path's passes for the loops; after each pass the colour becomes repeatColor when one is given.
    void DrawPasses(VS_CanvasObjBuilder* builder, CGraphicOps& ops, C3DFunction* path,
                    std::optional<std::uint32_t> repeatColor, float width);
    // A pivot value turned by the angle (degrees) when the peg's pivot applies to scaling.
    C3DPoint TurnPivot(const C3DPoint& pivot, double angle) const;
    // The rotation function's own value at a function frame; 0 without one.
    double RotationAt(double frame) const;
    C3DFunction* MotionPath() const;
    C3DFunction* PivotPath() const;
    bool IsGlobalCurrentPeg() const;
    void DrawLine(VS_CanvasObjBuilder* builder, const C3DPoint& from, const C3DPoint& to);
    // The picking ticks through the stroker; false, with nothing drawn, where they must go one by one.
    bool StrokePickingTicks(VS_CanvasObjBuilder* builder, CGraphicOps& ops, const VS_Matrix& model, C3DFunction* path,
                            bool motionPoints);

    AS_PegLevelObj* m_peg;
    SP_TickStroker* m_tickStroker = nullptr;
};
