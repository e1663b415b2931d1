/*
 * Renders two overlapping levels through the scene's camera onto a small canvas and checks the
 * resulting pixels. Each PaintLevel counts its draws and exposes the points and the matrix of its
 * drawing, so tests look up pixels at those points instead of working out the projection, and must
 * draw a frame before reading them. The fixture connects the scene, settings and camera view to
 * the scene object, and DrawFrame runs one complete frame.
 */
#include "app/views/CSceneDefaultCanvasObj.h"

#include "app/views/PaintLevel.h"
#include "app/views/ViewsFixture.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/VL_SceneViews.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_GraphicOpsCanvas.h"
#include "render/qpainter/VS_CanvasCG.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 90;

// The camera view of a scene of two overlapping levels, drawn by the default scene object on a painter canvas.
class CameraPictureTest : public ViewsFixture
{
protected:
    CameraPictureTest()
    {
        m_scene = m_project->GetDopeSheetAt(0);
        // The levels span -2000 to 200 and -200 to 2000, so they share the strip from -200 to 200
        // and each keeps an area of its own where its colour cannot be covered by the other.
        m_left = AddLevel(-2000.0, 200.0, kPaintRed);
        m_right = AddLevel(-200.0, 2000.0, kPaintBlue);
        m_cameraView.SetCamera(m_scene->GetCurrentCamera());
        // The cast keeps the ratio at about 1.33; dividing the integers 120 and 90 would give 1.
        m_cameraView.SetAspectRatio(static_cast<double>(kWidth) / kHeight);
        m_canvas.SetBackground(kPaintWhite);
        m_ops.SetRenderMode(false);
        m_ops.SetWindowCoord(UT_Rect(0, 0, kWidth, kHeight));
        CSceneCanvasObj::Sources sources;
        sources.animationSet = m_project.get();
        sources.settings = &m_settings;
        sources.view = &m_cameraView;
        m_sceneObject = std::make_unique<CSceneDefaultCanvasObj>(sources);
    }

    PaintLevel* AddLevel(double left, double right, VS_RGBA color)
    {
        DopeSheetLevelId const id = m_scene->GetNextLevelId();
        auto* level = new PaintLevel(id, left, right, color);
        m_scene->AddLevel(level);
        return level;
    }

    void MakeCurrent(PaintLevel* level)
    {
        int const index = m_scene->GetSPCompositionOrder()->GetIdxFromLevelId(level->GetLevelId());
        AS_GlobalCellIteratorObservable.SetCurrentPos(0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, index));
    }

    void DrawFrame()
    {
        // A failed ASSERT leaves only this helper, and the test that called it carries on.
        ASSERT_TRUE(m_canvas.BeginDraw(true, true));
        {
            // The inner block ends the binding between the context and the canvas before EndDraw
            // closes the frame.
            GR_GraphicOpsCanvas binding(m_ops, &m_canvas);
            m_sceneObject->Draw(m_ops);
        }
        m_canvas.EndDraw(true);
    }

    VS_RGBA At(std::optional<UT_Point> const& point)
    {
        // ASSERT cannot be used in a function that returns a value, so a missing point is reported
        // here and transparent black is returned instead of reading the empty optional.
        EXPECT_TRUE(point.has_value());
        if (!point)
            return VS_RGBA(0, 0, 0, 0);
        // Points on the border itself are refused too. Fractions are cut off for the lookup, so x
        // = 119.6 reads column 119.
        EXPECT_TRUE(point->x > 0 && point->x < kWidth && point->y > 0 && point->y < kHeight)
            << point->x << "," << point->y;
        return m_canvas.GetPixel(static_cast<unsigned>(point->x), static_cast<unsigned>(point->y));
    }

    std::vector<VS_RGBA> Picture()
    {
        // Pixels are stored row by row, 120 times 90 or 10800 in all, so two frames can be
        // compared as plain vectors.
        std::vector<VS_RGBA> pixels;
        for (unsigned y = 0; y < kHeight; ++y)
            for (unsigned x = 0; x < kWidth; ++x)
                pixels.push_back(m_canvas.GetPixel(x, y));
        return pixels;
    }

    CDopeSheetObj* m_scene = nullptr;
    PaintLevel* m_left = nullptr;
    PaintLevel* m_right = nullptr;
    SPO_SettingsMgr m_settings{m_project.get()};
    VL_CameraView m_cameraView;
    VS_CanvasCG m_canvas{kWidth, kHeight, false};
    CGraphicOps m_ops{nullptr};
    // Declared last and therefore destroyed first, while the settings and the camera view whose
    // addresses it was given still exist.
    std::unique_ptr<CSceneDefaultCanvasObj> m_sceneObject;
};

} // namespace

TEST_F(CameraPictureTest, BothLevelsAppearThroughTheSceneCamera)
{
    ASSERT_NE(m_scene->GetCurrentCamera(), nullptr);
    DrawFrame();
    EXPECT_EQ(m_left->draws, 1);
    EXPECT_EQ(m_right->draws, 1);
    EXPECT_EQ(At(m_left->ownPoint), kPaintRed);
    EXPECT_EQ(At(m_right->ownPoint), kPaintBlue);
    VS_RGBA const shared = At(m_left->sharedPoint);
    // Either colour is accepted because this test does not fix which level lies in front.
    EXPECT_TRUE(shared == kPaintRed || shared == kPaintBlue);
    EXPECT_EQ(m_canvas.GetPixel(1, 1), kPaintWhite) << "the scene leaves the background outside the levels";
    EXPECT_EQ(m_ops.GetView(), &m_cameraView);
}

// The current drawing on top leaves its place in the depth order for the top of the picture; its placement is
// recorded either way, for the drawing tools to draw in.
TEST_F(CameraPictureTest, TheCurrentDrawingOnTopCoversTheOtherLevel)
{
    DrawFrame();
    VS_RGBA const shared = At(m_left->sharedPoint);
    // The first frame reveals the depth order: if the shared pixel is red, the left level is in
    // front and the right one is under it, otherwise the reverse. The lower level is made current,
    // since raising the upper one would change nothing visible.
    PaintLevel* under = shared == kPaintRed ? m_right : m_left;
    VS_RGBA const underColor = shared == kPaintRed ? kPaintBlue : kPaintRed;
    MakeCurrent(under);

    DrawFrame();
    EXPECT_EQ(At(under->sharedPoint), shared) << "in place, the level stays under";
    EXPECT_EQ(m_sceneObject->GetCurrentDrawingMatrix(), under->drawnWith);

    m_sceneObject->SetCurrentDrawingOnTop(true);
    DrawFrame();
    EXPECT_EQ(At(under->sharedPoint), underColor);
    EXPECT_EQ(At(m_left->ownPoint), kPaintRed);
    EXPECT_EQ(At(m_right->ownPoint), kPaintBlue);
    // Three frames were drawn, so a count of 3 shows that raising the level moves its drawing
    // rather than adding a second one.
    EXPECT_EQ(under->draws, 3) << "drawn once per frame, on top or not";
    EXPECT_EQ(m_sceneObject->GetCurrentDrawingMatrix(), under->drawnWith);
    // The position is global and outlives this test, so it is moved off this scene's level.
    AS_GlobalCellIteratorObservable.SetCurrentPos(0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, -1));
}

// The drawing tools draw the current drawing where its element places it and leave that placement on the context;
// the next frame of the scene, the camera's frame among it, must not be drawn through it.
TEST_F(CameraPictureTest, APlacementLeftOnTheContextMovesNothingInTheNextFrame)
{
    DrawFrame();
    // The reference picture has to be taken before the matrix is set, while nothing is left on the
    // context.
    std::vector<VS_RGBA> const unplaced = Picture();
    VS_Matrix placed;
    placed.Scale(0.5f, 0.5f, 1.0f);
    placed.Translate(900.0f, 300.0f, 0.0f);
    m_ops.SetModelMatrix(placed);

    DrawFrame();
    // Draw has to set the matrix aside for its own work and then put it back: drawing through it
    // fails the first check, and leaving it reset fails the second.
    EXPECT_TRUE(Picture() == unplaced) << "the scene moved with the placement left on the context";
    EXPECT_EQ(m_ops.GetModelMatrix(), placed) << "the placement is not given back for the tools' input";
}

TEST_F(CameraPictureTest, NothingIsDrawnWithoutAScene)
{
    // Only the view is filled in. DrawFrame cannot be used here because it draws the fixture's own
    // scene object, whose levels must stay at zero draws.
    CSceneCanvasObj::Sources sources;
    sources.view = &m_cameraView;
    CSceneDefaultCanvasObj empty(sources);
    ASSERT_TRUE(m_canvas.BeginDraw(true, true));
    {
        GR_GraphicOpsCanvas binding(m_ops, &m_canvas);
        empty.Draw(m_ops);
    }
    m_canvas.EndDraw(true);
    EXPECT_EQ(m_left->draws, 0);
    EXPECT_EQ(m_canvas.GetPixel(kWidth / 2, kHeight / 2), kPaintWhite);
}
