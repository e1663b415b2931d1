#pragma once

#include "document/planning/SP_DrawingObj.h"
#include "graphics/canvas/VL_View.h"

class AS_CameraLevelObj;
class SP_Cube;
class UT_Point;
class VS_Matrix;

// Draws a camera in the camera view (its frame when the view looks through it, else a point with its frustum) and
// in the side and top views (two lines opening at its field of view), and moves its FOV handle.
class SP_CameraDrawingObj : public SP_DrawingObj
{
public:
    explicit SP_CameraDrawingObj(AS_CameraLevelObj* camera) : m_camera(camera) {}
    ~SP_CameraDrawingObj() override;

    // current: the camera is the current level; viewCamera: the view looks through it; defaultCamera: it is the
    // scene's default camera; transparency: the renderer draws transparent fills.
    void DrawCamera(CGraphicOps& ops, short frame, bool current, bool viewCamera, bool defaultCamera,
                    bool transparency);
    void DrawInCameraView(VS_CanvasObjBuilder* builder, CGraphicOps& ops, short frame, bool current, bool viewCamera,
                          bool transparency);
    void DrawInSideView(VS_CanvasObjBuilder* builder, CGraphicOps& ops, short frame);
    void DrawInTopView(VS_CanvasObjBuilder* builder, CGraphicOps& ops, short frame);

    double CalculateFrustumDepth(double frame) const;
    // The x offset of the FOV handle from the camera: from -0.9 of the frame's half width at 10 degrees to +0.9 at
    // 150.
    double HandleWorldPosFromFOV(double fov) const;
    // The field of view that puts the handle under the screen point, within 10 … 150.
    double FOVFromHandleScreenPos(CGraphicOps* ops, double fov, const UT_Point* point) const;
    void GetBoundingCube(SP_Cube& cube, double frame, VL_View::ViewType viewType);
    // The half-angle (radians) the frustum shows after the matrix, vertically or horizontally.
    double GetEffectiveFOV(double halfAngle, bool vertical, const VS_Matrix& matrix) const;

private:
    void DrawViewCamera(VS_CanvasObjBuilder* builder, CGraphicOps& ops, short frame, bool current, bool transparency);
    void DrawOtherCamera(VS_CanvasObjBuilder* builder, CGraphicOps& ops, short frame, bool current, bool transparency);
    // The two lines of the side (vertical) or top view.
    void DrawFOVLines(CGraphicOps& ops, short frame, bool sideView);
    double Aspect() const;

    AS_CameraLevelObj* m_camera;
};
