#pragma once

#include "graphics/vector/VS_Matrix.h"

// The half of the canvas interface through which drawing code emits state and geometry. Each public operation
// reaches the matching implementation slot of the back end; a recorder of canvas objects may stand in between and
// keep the calls instead of applying them.
class VS_CanvasObjBuilder
{
public:
    VS_CanvasObjBuilder() = default;
    VS_CanvasObjBuilder(const VS_CanvasObjBuilder&) = delete;
    VS_CanvasObjBuilder& operator=(const VS_CanvasObjBuilder&) = delete;
    virtual ~VS_CanvasObjBuilder();

    // The projection takes world space (already through the view) to normalised device space; the model matrix
    // places what is drawn next in world space.
    void SetProjectionMatrix(const VS_Matrix& matrix) { SetProjectionMatrixImpl(matrix); }
    void SetModelMatrix(const VS_Matrix& matrix) { SetModelMatrixImpl(matrix); }
    void SetSmoothing(bool smoothing) { SetSmoothingImpl(smoothing); }
    void SetTransparency(bool transparency) { SetTransparencyImpl(transparency); }

    virtual bool GetSmoothing() const { return false; }
    virtual bool GetTransparency() const { return true; }

protected:
    virtual void SetProjectionMatrixImpl(const VS_Matrix& matrix) = 0;
    virtual void SetModelMatrixImpl(const VS_Matrix& matrix) = 0;
    virtual void SetSmoothingImpl(bool /*smoothing*/) {}
    virtual void SetTransparencyImpl(bool /*transparency*/) {}
};
