#pragma once

#include "app/views/CSceneView.h"
#include "graphics/vector/VS_Matrix.h"

class CDopeSheetObj;
class VL_View;

// The scene object of the scene views until the scene planning brings its own: it composes the current scene at the
// current frame and draws it with the frame renderer under the view parameters, the cameras and pegs through their
// scene-planning drawing objects. It has no tools, so nothing on it is selected or handled.
class CSceneDefaultCanvasObj : public CSceneCanvasObj
{
public:
    explicit CSceneDefaultCanvasObj(Sources const& sources) : m_sources(sources) {}

    void Draw(CGraphicOps& ops) override;
    void SetCurrentDrawingOnTop(bool onTop) override { m_currentDrawingOnTop = onTop; }
    bool IsCurrentDrawingOnTop() const { return m_currentDrawingOnTop; }
    VS_Matrix const& GetCurrentDrawingMatrix() const override { return m_currentDrawingMatrix; }

private:
    void DrawScene(CGraphicOps& ops, CDopeSheetObj& scene, VL_View& view, int frame);

    Sources m_sources;
    bool m_currentDrawingOnTop = false;
    VS_Matrix m_currentDrawingMatrix;
};
