#pragma once

#include "document/motion/C2DPoint.h"
#include "document/planning/SP_DrawingObj.h"
#include "graphics/vector/GR_Rect2d.h"

class AS_BaseLevelElement;
class CAnimationSetObj;

// Draws an element in the scene views: its selection box in the camera view, its plane seen edge-on in the side and
// top views, its rotation pivot and the arm of an interactive rotation. The caller gives the element's box at the
// frame and sets the matrix of the element's render entry as the context's model matrix.
class SP_ElementDrawingObj : public SP_DrawingObj
{
public:
    SP_ElementDrawingObj(AS_BaseLevelElement* element, const GR_Rect2d& box) : m_element(element), m_box(box) {}
    ~SP_ElementDrawingObj() override;

    // childOfSelection: the element lies below a selected level.
    void DrawSelectionBox(CGraphicOps& ops, int frame, bool childOfSelection);
    // The edge-on line, in the colour of the element's timeline column.
    void DrawOnSideView(CAnimationSetObj* project, CGraphicOps& ops, int frame);
    void DrawOnTopView(CAnimationSetObj* project, CGraphicOps& ops, int frame);
    void DrawPivotPoint(CGraphicOps& ops);
    void DrawRotationArm(CGraphicOps& ops, C2DPoint handle);
    // A square of 30 model units around the point.
    void DrawBoxAtPoint3D(VS_CanvasObjBuilder* builder, double x, double y, double z);

private:
    bool IsInFrames(int frame) const;
    void DrawEdgeOn(CAnimationSetObj* project, CGraphicOps& ops, int frame);
    // The column colour as 0x00BBGGRR; black when the project keeps none for the element.
    std::uint32_t TimelineColor(CAnimationSetObj* project) const;

    AS_BaseLevelElement* m_element;
    GR_Rect2d m_box;
};
