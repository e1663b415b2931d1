#include "document/flash/FL_ExportMatrix.h"

#include "document/motion/SP_Cube.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/VL_SceneViews.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/vector/VS_Matrix.h"

#include <cmath>

namespace {

// Model units across the movie's width: shapes are written at 1/5000 of a model unit.
constexpr float kExportModelWidth = 5000.0f;
// Model units to normalised device units in a drawing view: 2500 model units to 1.
constexpr float kExportDrawingViewScale = 0.0004f;

VS_Matrix ExportScale(float x, float y)
{
    return VS_Matrix::CreateScale(VS_Vector(x, y, 1.0f));
}

VS_Matrix ExportTranslate(float x, float y)
{
    return VS_Matrix::CreateTranslate(VS_Vector(x, y, 0.0f));
}

// Normalised shape coordinates to model units: the inverse of what the shapes were written through.
VS_Matrix ShapeToModel(double aspect)
{
    auto const halfHeight = static_cast<float>(0.5 / aspect);
    return ExportTranslate(-0.5f, -halfHeight) * ExportScale(kExportModelWidth, -kExportModelWidth);
}

// Normalised device coordinates (−1 to 1, y up) to movie units.
VS_Matrix DeviceToMovie(double aspect)
{
    auto const halfHeight = static_cast<float>(0.5 / aspect);
    return ExportScale(0.5f, -halfHeight) * ExportTranslate(0.5f, halfHeight);
}

} // namespace

FL_ExportMatrix::FL_ExportMatrix(AS_CameraLevelObj* camera, AS_SPCompositionOrder const* order, double aspect)
    : m_camera(camera), m_compositionOrder(order), m_aspect(aspect)
{
}

flaMatrix FL_ExportMatrix::Convert(VS_Matrix const& matrix)
{
    float const weight = matrix.At(3, 3);
    return flaMatrix(matrix.At(0, 0) / weight, matrix.At(0, 1) / weight, matrix.At(1, 0) / weight,
                     matrix.At(1, 1) / weight, matrix.At(3, 0) / weight, matrix.At(3, 1) / weight);
}

void FL_ExportMatrix::GetProjectionMatrix(AS_SPCompositionOrder const* order, AS_CameraLevelObj* camera, double aspect,
                                          unsigned int frame, VS_Matrix const& levelMatrix, VS_Matrix& result,
                                          SP_Cube const& bounds)
{
    VL_CameraView view(VL_CameraView::Front, 1.0f);
    view.SetAspectRatio(aspect);
    // The movie is the target: nothing is shrunk to fit another frame.
    view.SetReferenceAspectRatio(aspect);
    view.SetCamera(camera);
    // The view only reads the order, to apply the camera's parent pegs.
    view.SetCompositionOrder(const_cast<AS_SPCompositionOrder*>(order));
    view.SetSceneBox(bounds);
    auto const at = static_cast<double>(frame);
    result = ShapeToModel(aspect) * levelMatrix * view.GetViewMatrix(at) * view.GetProjectionMatrix(at) *
             DeviceToMovie(aspect);
}

void FL_ExportMatrix::GetProjectionMatrix(double aspect, VS_Matrix const& levelMatrix, VS_Matrix& result,
                                          VL_DrawingView const& view)
{
    VL_DrawingView movieView(view);
    movieView.SetAspectRatio(aspect);
    result = ShapeToModel(aspect) * levelMatrix * ExportScale(kExportDrawingViewScale, kExportDrawingViewScale) *
             movieView.GetGrabberMatrix() * DeviceToMovie(aspect);
}

std::optional<flaMatrix> FL_ExportMatrix::Placement(VS_Matrix const& projected)
{
    // A weight that is not a number fails the comparison and is left out too.
    if (!(projected.At(3, 3) >= kMinimumWeight))
        return std::nullopt;
    return Convert(projected);
}

std::optional<flaMatrix> FL_ExportMatrix::BuildMatrix(VS_Matrix const& levelMatrix, unsigned int frame,
                                                      SP_Cube const& bounds) const
{
    VS_Matrix projected;
    GetProjectionMatrix(m_compositionOrder, m_camera, m_aspect, frame, levelMatrix, projected, bounds);
    return Placement(projected);
}

std::optional<flaMatrix> FL_ExportMatrix::BuildMatrix(VS_Matrix const& levelMatrix, VL_DrawingView const& view) const
{
    VS_Matrix projected;
    GetProjectionMatrix(m_aspect, levelMatrix, projected, view);
    return Placement(projected);
}
