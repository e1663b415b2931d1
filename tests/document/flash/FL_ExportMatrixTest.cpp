// Placements of exported levels: through the scene camera and through a drawing view, shape coordinates to movie
// units, and levels the camera cannot see left out.
#include "document/flash/FL_ExportMatrix.h"
#include "document/motion/SP_Cube.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/SceneTestSupport.h"
#include "document/swfmodel/flaPoint.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/vector/VS_Matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr double kExportTestAspect = 4.0 / 3.0;
// The default camera of a new scene, 12 front-back fields away.
constexpr int kDefaultCameraId = 2002;

// Where the matrix puts the shape point.
flaPoint PlacedAt(flaMatrix const& matrix, float x, float y)
{
    return flaPoint(matrix.a * x + matrix.c * y + matrix.tx, matrix.b * x + matrix.d * y + matrix.ty);
}

class ExportThroughCamera : public OpenProject
{
protected:
    AS_CameraLevelObj* Camera()
    {
        return dynamic_cast<AS_CameraLevelObj*>(m_project->GetCurrentDopeSheet()->GetLevelPtr(kDefaultCameraId));
    }
    SP_Cube m_bounds;
};

struct DrawingViewCase
{
    char const* name;
    int zoomSteps;
    double rotation;
};

class ExportThroughDrawingView : public ::testing::TestWithParam<DrawingViewCase>
{
};

} // namespace

TEST(FL_ExportMatrix, ConvertDividesTheAffinePartByTheWeight)
{
    float elements[16] = {2, 4, 0, 7, 6, 8, 0, 9, 0, 0, 1, 0, 10, 12, 0, 2};
    flaMatrix const converted = FL_ExportMatrix::Convert(VS_Matrix(elements));
    EXPECT_FLOAT_EQ(converted.a, 1);
    EXPECT_FLOAT_EQ(converted.b, 2);
    EXPECT_FLOAT_EQ(converted.c, 3);
    EXPECT_FLOAT_EQ(converted.d, 4);
    EXPECT_FLOAT_EQ(converted.tx, 5);
    EXPECT_FLOAT_EQ(converted.ty, 6);
}

// Whatever the zoom and the rotation, the model origin stays at the movie's centre; without either, 2500 model
// units are half the movie's width.
TEST_P(ExportThroughDrawingView, TheModelOriginStaysAtTheCentre)
{
    VL_DrawingView view(1.0f);
    view.SetReferenceAspectRatio(kExportTestAspect);
    for (int step = 0; step < std::abs(GetParam().zoomSteps); ++step)
        GetParam().zoomSteps > 0 ? view.ZoomIn() : view.ZoomOut();
    view.SetRotation(GetParam().rotation);
    FL_ExportMatrix const projection(nullptr, nullptr, kExportTestAspect);

    std::optional<flaMatrix> const placed = projection.BuildMatrix(VS_Matrix(), view);
    ASSERT_TRUE(placed);
    flaPoint const centre = PlacedAt(*placed, 0.5f, 0.375f);
    EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.375f, 1e-5f);
    EXPECT_EQ(view.GetAspectRatio(), 1.0) << "the given view is not changed";
}

INSTANTIATE_TEST_SUITE_P(Views, ExportThroughDrawingView,
                         ::testing::Values(DrawingViewCase{"plain", 0, 0}, DrawingViewCase{"zoomedIn", 3, 0},
                                           DrawingViewCase{"zoomedOut", -2, 0}, DrawingViewCase{"turned", 0, 30},
                                           DrawingViewCase{"zoomedAndTurned", 2, 270}),
                         [](auto const& info) { return std::string(info.param.name); });

TEST(FL_ExportMatrix, ADrawingViewMovesALevelByItsModelUnits)
{
    VL_DrawingView view(1.0f);
    view.SetReferenceAspectRatio(kExportTestAspect);
    FL_ExportMatrix const projection(nullptr, nullptr, kExportTestAspect);
    std::optional<flaMatrix> const placed =
        projection.BuildMatrix(VS_Matrix::CreateTranslate(VS_Vector(2500, 1250, 0)), view);
    ASSERT_TRUE(placed);
    EXPECT_NEAR(placed->a, 1, 1e-5);
    EXPECT_NEAR(placed->d, 1, 1e-5);
    EXPECT_NEAR(placed->tx, 0.5, 1e-5);
    EXPECT_NEAR(placed->ty, -0.25, 1e-5) << "y runs down in the movie";
}

TEST(FL_ExportMatrix, AWeightThatIsNotANumberPlacesNothing)
{
    VS_Matrix level;
    level[15] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(FL_ExportMatrix(nullptr, nullptr, kExportTestAspect).BuildMatrix(level, VL_DrawingView(1.0f)));
}

// The default camera frames the 5000 units of the field across the movie: a level at the origin comes out where
// its shapes were written.
TEST_F(ExportThroughCamera, TheDefaultCameraFramesTheFieldAcrossTheMovie)
{
    ASSERT_NE(Camera(), nullptr);
    FL_ExportMatrix const projection(Camera(), nullptr, kExportTestAspect);
    std::optional<flaMatrix> const placed = projection.BuildMatrix(VS_Matrix(), 0, m_bounds);
    ASSERT_TRUE(placed);
    EXPECT_NEAR(placed->a, 1, 2e-3);
    EXPECT_NEAR(placed->b, 0, 1e-5);
    EXPECT_NEAR(placed->c, 0, 1e-5);
    EXPECT_NEAR(placed->d, 1, 2e-3);
    flaPoint const centre = PlacedAt(*placed, 0.5f, 0.375f);
    EXPECT_NEAR(centre.x, 0.5f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.375f, 1e-4f);
}

// Moving a level towards the camera enlarges it; past the camera it is not placed.
TEST_F(ExportThroughCamera, NearerLevelsGrowAndLevelsBehindTheCameraAreLeftOut)
{
    ASSERT_NE(Camera(), nullptr);
    auto const distance = static_cast<float>(Camera()->GetOffsetFB());
    FL_ExportMatrix const projection(Camera(), nullptr, kExportTestAspect);
    std::optional<flaMatrix> const nearer =
        projection.BuildMatrix(VS_Matrix::CreateTranslate(VS_Vector(0, 0, distance / 2)), 0, m_bounds);
    ASSERT_TRUE(nearer);
    EXPECT_NEAR(nearer->a, 2, 1e-2);
    EXPECT_FALSE(projection.BuildMatrix(VS_Matrix::CreateTranslate(VS_Vector(0, 0, distance * 2)), 0, m_bounds));
    EXPECT_FALSE(projection.BuildMatrix(VS_Matrix::CreateTranslate(VS_Vector(0, 0, distance)), 0, m_bounds));
}
