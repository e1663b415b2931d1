#include "app/drawtools/DT_ShowStroke.h"

#include "app/drawtools/DT_BasePaintTool.h"
#include "app/drawtools/DT_UtilTestView.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/drawtools/support/DrawToolsFixture.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "graphics/canvas/LoggingCanvas.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

#include "graphics/support/DrawingTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace DrawingTestSupport;

namespace {

constexpr int64_t kShowInk = 1;
constexpr int64_t kShowPen = 7;

// What one overlay drawing put on the canvas: filled squares by colour and stroke polylines.
struct Picture
{
    int freeEnds = 0;
    int junctions = 0;
    int strokes = 0;
};

} // namespace

// The overlay of the current cell's drawing (drawing "1" of "Ink"), built and drawn in model units of a 200 by 200
// pixel view with the model origin in the middle.
class DT_ShowStrokeTest : public DrawToolsFixture
{
protected:
    void SetUp() override
    {
        DrawToolsFixture::SetUp();
        BuildManager();
        m_ops.SetVisualCanvas(&m_canvas);
    }
    void TearDown() override
    {
        m_ops.SetVisualCanvas(nullptr);
        DrawToolsFixture::TearDown();
    }

    DT_VectorToolContext& Context()
    {
        return static_cast<DT_VectorToolContext&>(*Manager().GetToolContext(ToolTypeEnum::VectorToolType));
    }
    // Through the manager's own access, so the manager hears of the change as of any tool edit.
    void Add(std::vector<GR_BezierPath2d> const& paths)
    {
        AddLayerOfPaths(Context().GetCurrentDrawingAccess(), paths, GR_Layer::PencilLayer, MakeHairLine(kShowInk));
    }
    void Paint(GR_Point2d const& at)
    {
        CPenStyle pen = Context().GetPenStyle();
        pen.SetColorID(CM_ColorId_t::FromValue(kShowPen));
        Context().SetPenStyle(pen);
        DT_BasePaintTool::PaintRegionAt(Context(), at, true);
    }

    Picture Drawn()
    {
        Picture picture;
        for (std::string const& line : m_canvas.m_log) {
            if (line.rfind("render ", 0) != 0)
                continue;
            picture.freeEnds += line.ends_with(LoggingCanvas::Text(VS_RGBA(128, 0, 0, 255))) ? 1 : 0;
            picture.junctions += line.ends_with(LoggingCanvas::Text(VS_RGBA(0, 64, 0, 255))) ? 1 : 0;
            picture.strokes += line.ends_with(LoggingCanvas::Text(VS_RGBA(64, 128, 255, 255))) ? 1 : 0;
        }
        m_canvas.m_log.clear();
        return picture;
    }
    Picture Overlay(bool allStrokes = true, bool allPoints = true)
    {
        DT_ShowStroke overlay;
        overlay.Build(m_ops);
        m_canvas.m_log.clear();
        overlay.Draw(m_ops, allStrokes, allPoints);
        return Drawn();
    }
    Picture ManagerOverlay()
    {
        m_canvas.m_log.clear();
        Manager().DrawDrawingOverlay(m_ops);
        return Drawn();
    }

    CGraphicOps m_ops = DT_UtilTestView::MakeView(1.0f);
    LoggingCanvas m_canvas{200, 200};
};

TEST_F(DT_ShowStrokeTest, FreeEndsAndJunctionsAreMarkedOnceEach)
{
    struct Case
    {
        char const* name;
        std::vector<std::vector<GR_BezierPath2d>> layers;
        int freeEnds;
        int junctions;
        int strokes;
    };
    GR_Point2d const centre(0.0, 0.0);
    const Case cases[] = {
        {"open stroke", {{MakePolylinePath({{-40, 0}, {0, 10}, {40, 0}})}}, 2, 0, 1},
        {"closed loop", {{MakeCirclePath(centre, 30.0)}}, 0, 0, 1},
        {"three strokes meeting",
         {{MakePolylinePath({centre, {-40, 0}}), MakePolylinePath({centre, {40, 0}}),
           MakePolylinePath({centre, {0, 40}})}},
         3,
         1,
         3},
        // Each layer alone has two free ends; merged, the crossing is a junction of four ends.
        {"crossing in two layers",
         {{MakePolylinePath({{-40, 0}, {40, 0}})}, {MakePolylinePath({{0, -40}, {0, 40}})}},
         4,
         1,
         4},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        GR_DrawingAccess clear(nullptr);
        clear.SetCurrentDrawing(CurrentVectorDrawing());
        clear.Clear();
        for (std::vector<GR_BezierPath2d> const& layer : c.layers)
            Add(layer);
        Picture const picture = Overlay();
        EXPECT_EQ(picture.freeEnds, c.freeEnds);
        EXPECT_EQ(picture.junctions, c.junctions);
        EXPECT_EQ(picture.strokes, c.strokes);
    }
}

TEST_F(DT_ShowStrokeTest, WithoutAVectorDrawingTheOverlayIsEmpty)
{
    for (auto const& [level, frame] : {std::pair<AS_DopeSheetLevelObj*, int>{&Ink(), 3}, {&Scan(), 0}}) {
        GoTo(*level, frame);
        DT_ShowStroke overlay;
        overlay.Build(m_ops);
        EXPECT_TRUE(overlay.GetStrokes().empty());
        EXPECT_TRUE(overlay.GetInterestPoints().empty());
    }
}

TEST_F(DT_ShowStrokeTest, PointsWithPaintAllRoundAreLeftOutOfTheManagersOverlay)
{
    // A band inside a frame, cut in two by a line: where the line meets the band, three painted zones meet.
    Add({MakeRectanglePath(-90, -90, 90, 90), MakeRectanglePath(-50, -50, 50, 50),
         MakePolylinePath({{-50, 0}, {50, 0}})});
    for (GR_Point2d const at : {GR_Point2d(-70, 0), GR_Point2d(0, 25), GR_Point2d(0, -25)})
        Paint(at);
    Picture const everything = Overlay(true, true);
    EXPECT_EQ(everything.junctions, 2);
    Picture const unpaintedOnly = Overlay(true, false);
    EXPECT_EQ(unpaintedOnly.junctions, 0);
    EXPECT_EQ(unpaintedOnly.strokes, everything.strokes) << "painted strokes are drawn all the same";
    EXPECT_LT(Overlay(false, true).strokes, everything.strokes) << "strokes painted on both sides";

    Manager().SetShowStroke(true);
    Picture const managers = ManagerOverlay();
    EXPECT_EQ(managers.junctions, 0);
    EXPECT_EQ(managers.strokes, everything.strokes);
}

TEST_F(DT_ShowStrokeTest, TheManagerDrawsTheOverlayOnlyWithStrokesShownAndRebuildsItAfterChanges)
{
    Add({MakePolylinePath({{-40, 0}, {40, 0}})});
    Manager().SetShowStroke(false);
    EXPECT_EQ(ManagerOverlay().strokes, 0);

    Manager().SetShowStroke(true);
    EXPECT_EQ(ManagerOverlay().freeEnds, 2);
    // Kept between redraws: a second redraw shows the same.
    EXPECT_EQ(ManagerOverlay().freeEnds, 2);

    // An edit of the drawing: the new stroke shows at the next redraw.
    std::size_t const undos = UndoCount();
    Context().BeginUndo(UT_String("Add"));
    Add({MakePolylinePath({{-40, 30}, {40, 30}})});
    Context().EndUndo();
    ASSERT_EQ(UndoCount(), undos + 1);
    EXPECT_EQ(ManagerOverlay().freeEnds, 4);

    // Undone: gone again.
    ASSERT_TRUE(Project().GetUndoRedoManager()->Undo());
    EXPECT_EQ(ManagerOverlay().freeEnds, 2);

    // Another cell: its drawing (empty) is shown.
    GoTo(Ink(), 2);
    EXPECT_EQ(ManagerOverlay().strokes, 0);
    GoTo(Ink(), 1);
    EXPECT_EQ(ManagerOverlay().freeEnds, 2);
}
