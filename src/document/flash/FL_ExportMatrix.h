#pragma once

#include "document/swfmodel/flaMatrix.h"

#include <optional>

class AS_CameraLevelObj;
class AS_SPCompositionOrder;
class SP_Cube;
class VL_DrawingView;
class VS_Matrix;

// Turns where a level stands at a frame, as the scene shows it, into the affine matrix of its SWF placement: through
// the scene camera when the export looks through it, through a drawing view otherwise. Shapes are written in
// normalised coordinates (0 to 1 across), placements are in movie units (1 = the movie's width, y down); SWF has no
// perspective, so the projective result is flattened, and a level too close to the camera or behind it is not placed.
class FL_ExportMatrix
{
public:
    // A projected weight below this leaves the level out of the frame.
    static constexpr float kMinimumWeight = 0.05f;

    // aspect: the movie's width divided by its height. The camera and the order may be null (no camera).
    FL_ExportMatrix(AS_CameraLevelObj* camera, AS_SPCompositionOrder const* order, double aspect);

    // The affine part of a projective matrix, divided by its weight; the perspective column is dropped.
    static flaMatrix Convert(VS_Matrix const& matrix);

    // Normalised shape coordinates through the level matrix, the camera's view and projection at the frame, to
    // movie units.
    static void GetProjectionMatrix(AS_SPCompositionOrder const* order, AS_CameraLevelObj* camera, double aspect,
                                    unsigned int frame, VS_Matrix const& levelMatrix, VS_Matrix& result,
                                    SP_Cube const& bounds);
    // The same through a drawing view's pan, zoom and rotation (2500 model units to a device unit). The view
    // is copied, not changed.
    static void GetProjectionMatrix(double aspect, VS_Matrix const& levelMatrix, VS_Matrix& result,
                                    VL_DrawingView const& view);

    // The placement through the camera, or nothing when the level is not to be placed at that frame.
    std::optional<flaMatrix> BuildMatrix(VS_Matrix const& levelMatrix, unsigned int frame, SP_Cube const& bounds) const;
    // The placement through the drawing view, or nothing.
    std::optional<flaMatrix> BuildMatrix(VS_Matrix const& levelMatrix, VL_DrawingView const& view) const;

private:
    static std::optional<flaMatrix> Placement(VS_Matrix const& projected);

    AS_CameraLevelObj* m_camera;
    AS_SPCompositionOrder const* m_compositionOrder;
    double m_aspect;
};
