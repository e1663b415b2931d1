/*
 * Drives the paint-unpainted tool with simulated mouse gestures over hair-line shapes and checks
 * which zones take the pen colour. Strokes are laid down through Add, a plain drag or an Alt lasso
 * goes through the view, and ColorAt reads a zone back at a device pixel. The pen colour lives in
 * the vector tool context, so a test that paints beforehand with another colour has to set the pen
 * back before the gesture it checks. Undo counts taken before a gesture show whether it recorded
 * an entry.
 */
#include "app/drawtools/DT_PaintUnpaintedTool.h"

#include "app/drawtools/DT_BasePaintTool.h"
#include "app/drawtools/DT_ToolsSettings.h"
#include "app/drawtools/ShapeToolTestSupport.h"
#include "app/drawtools/support/PaintedZones.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"

#include "graphics/support/DrawingTestSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace DrawingTestSupport;
using PaintedZones::ZoneColorAt;

namespace {

// The ids differ so that a colour read back tells where it came from: 1 is on the strokes, 3 was
// painted beforehand, 7 is the pen the gestures use.
constexpr int64_t kUnpaintedInk = 1;
constexpr int64_t kOld = 3;
constexpr int64_t kUnpaintedPen = 7;
constexpr int64_t kPaintUnpaintedToolNoColor = PaintedZones::kNoColor;

// Whether the outside of some group of strokes that lies in no zone got a colour.
bool AnOutsideIsPainted(GR_VectorDrawingObj const& drawing)
{
    // Only top-level components are looked at: a nested group has a zone around it, and that zone
    // may rightly be painted. A component without an outline contour is passed over.
    for (GR_Layer const* layer : LayersOf(drawing))
        for (GR_Component const* component : layer->GetTopLevelComponents())
            if (GR_Contour const* outline = component->GetOutlineContour(); outline && outline->GetInsideColor().Get())
                return true;
    return false;
}

} // namespace

// The paint-unpainted tool driven through the drawing view; shapes are laid out in device pixels of the view.
class DT_PaintUnpaintedToolTest : public ShapeToolFixture
{
protected:
    void SetUp() override
    {
        ShapeToolFixture::SetUp();
        Use<DT_PaintUnpaintedTool>(ToolEnum::PaintUnpainted);
        UsePen(kUnpaintedPen);
    }

    DT_ToolContext& Context() { return *Manager().GetToolContext(ToolTypeEnum::VectorToolType); }
    void UsePen(int64_t color)
    {
        // The style is copied, changed and set back whole, so its other attributes, such as the
        // line thickness, stay as they were.
        CPenStyle pen = Context().GetPenStyle();
        pen.SetColorID(CM_ColorId_t::FromValue(color));
        Context().SetPenStyle(pen);
    }

    GR_Point2d Model(QPoint device) { return PaintedZones::ModelPoint(View().GetGrOps(), device); }
    // With the default gap of 0 the outline closes a zone; a positive gap leaves the top side open
    // by that many device pixels.
    GR_BezierPath2d Rectangle(QPoint a, QPoint b, double topGapPixels = 0.0)
    {
        return PaintedZones::ModelRectangle(View().GetGrOps(), a, b, topGapPixels);
    }

    GR_VectorDrawingObj& Current() { return *CurrentVectorDrawing(); }
    // Each call makes one new layer holding all the given paths. Shapes that must share a layer go
    // into one call, and shapes that must not go into separate ones.
    void Add(std::vector<GR_BezierPath2d> const& paths)
    {
        GR_DrawingAccess access(nullptr);
        access.SetCurrentDrawing(&Current());
        AddLayerOfPaths(access, paths, GR_Layer::PencilLayer, MakeHairLine(kUnpaintedInk));
    }
    // Empties the drawing between the cases of one test, so that colour painted in one case cannot
    // satisfy the next.
    void Clear()
    {
        GR_DrawingAccess access(nullptr);
        access.SetCurrentDrawing(&Current());
        access.Clear();
    }
    // Gives kNoColor both for an unpainted zone and, as with the open rectangle further down, for
    // a point that no closed zone holds.
    int64_t ColorAt(QPoint device) { return ZoneColorAt(Current(), Model(device)); }
    // Alt held through the drag makes the gesture a freehand lasso instead of a rectangle.
    void Lasso(std::vector<QPoint> const& points) { MouseDrag(points, Qt::AltModifier); }
};

TEST_F(DT_PaintUnpaintedToolTest, ARectangleCrossingAZonesBoundaryPaintsItAsOneEntry)
{
    // The gesture spans x 90 to 125. It covers 10 of the first zone's 80 pixels of width and 5 of
    // the second's 20, and ends 35 pixels short of the third.
    Add({Rectangle({20, 20}, {100, 80}), Rectangle({120, 20}, {140, 80}), Rectangle({160, 20}, {190, 80})});
    std::size_t const undos = UndoCount();
    // Over the right side of the first zone and the left side of the second; the third is left alone.
    MouseDrag({{90, 40}, {110, 50}, {125, 60}});
    EXPECT_EQ(ColorAt({50, 50}), kUnpaintedPen) << "most of the zone lies outside the rectangle";
    EXPECT_EQ(ColorAt({130, 50}), kUnpaintedPen);
    EXPECT_EQ(ColorAt({175, 50}), kPaintUnpaintedToolNoColor);
    EXPECT_FALSE(AnOutsideIsPainted(Current()));
    EXPECT_EQ(UndoCount(), undos + 1);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_PAINT_UNPAINT_TOOL", "DT_Strings"));
    EXPECT_TRUE(CurrentDrawingIsSound());

    // Both zones were painted under one entry, so a single undo has to clear both.
    ASSERT_TRUE(Project().GetUndoRedoManager()->Undo());
    EXPECT_EQ(ColorAt({50, 50}), kPaintUnpaintedToolNoColor);
    EXPECT_EQ(ColorAt({130, 50}), kPaintUnpaintedToolNoColor);
}

TEST_F(DT_PaintUnpaintedToolTest, AGestureWhollyInsideAZonePaintsTheInnermostZoneHoldingIt)
{
    struct Case
    {
        char const* name;
        bool lasso;
        // A single point makes the gesture a click.
        std::vector<QPoint> gesture;
        // The small rectangle spans x 70 to 130 and y 30 to 70. The gestures around (100, 50) lie
        // in it, those around (40, 25) and (40, 50) only in the large one, so exactly one of the
        // two flags is true in each case.
        bool groupPainted;
        bool aroundPainted;
    };
    // A group of strokes (the small rectangle) nested in the zone of the large one.
    Case const cases[] = {
        {"lasso inside the group", true, {{90, 45}, {110, 45}, {110, 55}, {90, 55}}, true, false},
        {"lasso around the group", true, {{30, 20}, {50, 20}, {50, 30}, {30, 30}}, false, true},
        {"click inside the group", false, {{100, 50}}, true, false},
        {"click around the group", false, {{40, 50}}, false, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        Add({Rectangle({20, 10}, {180, 90}), Rectangle({70, 30}, {130, 70})});
        if (c.lasso)
            Lasso(c.gesture);
        else
            MouseDrag(c.gesture);
        // Comparing with the flag checks both directions: the zone that must stay bare is tested
        // as well as the painted one.
        EXPECT_EQ(ColorAt({100, 50}) == kUnpaintedPen, c.groupPainted);
        EXPECT_EQ(ColorAt({40, 50}) == kUnpaintedPen, c.aroundPainted);
        EXPECT_FALSE(AnOutsideIsPainted(Current()));
        EXPECT_TRUE(CurrentDrawingIsSound());
    }
}

TEST_F(DT_PaintUnpaintedToolTest, PaintedZonesKeepTheirColour)
{
    Add({Rectangle({20, 20}, {100, 80}), Rectangle({100, 20}, {180, 80})});
    UsePen(kOld);
    // PaintRegionAt takes its colour from the context's pen, which is why the pen is switched to
    // kOld before this call and back to kUnpaintedPen after it.
    DT_BasePaintTool::PaintRegionAt(Context(), Model({50, 50}), true);
    ASSERT_EQ(ColorAt({50, 50}), kOld);
    UsePen(kUnpaintedPen);
    MouseDrag({{10, 10}, {190, 90}});
    EXPECT_EQ(ColorAt({50, 50}), kOld);
    EXPECT_EQ(ColorAt({150, 50}), kUnpaintedPen);
    EXPECT_FALSE(AnOutsideIsPainted(Current()));
    // With nothing left unpainted, a gesture records nothing.
    std::size_t const undos = UndoCount();
    MouseDrag({{10, 10}, {190, 90}});
    EXPECT_EQ(UndoCount(), undos);
}

TEST_F(DT_PaintUnpaintedToolTest, ZonesAreTheZonesOfAllLayersTogether)
{
    // Neither layer closes a zone by itself: the left and right halves of the outline are in different layers.
    GR_Point2d const a = Model({40, 20}), b = Model({160, 20}), c = Model({160, 80}), d = Model({40, 80});
    // The split points sit halfway along the top and bottom sides, at device x (40 + 160) / 2 =
    // 100. Each path is open, and the rectangle closes only because the ends of the two coincide
    // there.
    GR_Point2d const top((a.x + b.x) / 2.0, a.y), bottom((a.x + b.x) / 2.0, d.y);
    Add({MakePolylinePath({top, a, d, bottom})});
    Add({MakePolylinePath({top, b, c, bottom})});
    // The drag stays inside the joined outline and touches no stroke, so it counts as a gesture
    // inside one zone; the colour is read 30 pixels away from it.
    MouseDrag({{90, 40}, {110, 60}});
    EXPECT_EQ(ColorAt({60, 50}), kUnpaintedPen);
}

TEST_F(DT_PaintUnpaintedToolTest, GapClosingSettingsChangeNothing)
{
    // With gap closing off and with the large setting alike, the 3-pixel opening must stay an
    // opening.
    for (DT_ToolsSettings::enGapValues const gap : {DT_ToolsSettings::GapDisabled, DT_ToolsSettings::GapLarge}) {
        SCOPED_TRACE(static_cast<int>(gap));
        Clear();
        // A closed zone and one open by 3 pixels, which the large gap setting would close for the paint tool.
        Add({Rectangle({20, 20}, {90, 80}), Rectangle({110, 20}, {180, 80}, 3.0)});
        Context().GetSettings().SetGapValue(gap);
        MouseDrag({{10, 10}, {190, 90}});
        EXPECT_EQ(ColorAt({50, 50}), kUnpaintedPen);
        EXPECT_EQ(ColorAt({150, 50}), kPaintUnpaintedToolNoColor);
        // The flag is static and outlives the tool, so a value left set by the gesture would carry
        // over into later tests.
        EXPECT_FALSE(DT_BasePaintTool::m_forceNoAutogapClosing);
    }
}

TEST_F(DT_PaintUnpaintedToolTest, APointInsideLiesInsideTheZoneAndOutsideItsHoles)
{
    // Three nested shapes give three zones: the ring inside the outer rectangle, the ring inside
    // the inner one, and the disc of radius 5 pixels.
    Add({Rectangle({20, 10}, {180, 90}), Rectangle({60, 20}, {140, 80}),
         MakeCirclePath(Model({100, 50}), PaintedZones::ModelLength(View().GetGrOps(), 5.0))});
    GR_Layer const* layer = LayersOf(Current()).back();
    int zones = 0;
    for (GR_Contour const* contour : layer->GetContours()) {
        // An outline contour bounds the outside of a group of strokes instead of a zone, so it has
        // no inside point to check.
        if (contour->IsOutlineContour())
            continue;
        ++zones;
        GR_Point2d const inside = DT_PaintUnpaintedTool::FindPointInside(*contour);
        // Both checks are needed. The winding test shows the point lies within this contour, and
        // the lookup shows that no nested contour claims it: (100, 50) is in the middle of the
        // outer rectangle but belongs to the disc.
        EXPECT_TRUE(contour->IsContaining(inside, GR_Constants::NonZeroWinding)) << inside.x << ", " << inside.y;
        EXPECT_EQ(layer->FindContainingContour(inside), contour) << "not in a hole";
    }
    // Keeps the test from passing on a loop that met too few zones.
    EXPECT_EQ(zones, 3);
}

TEST_F(DT_PaintUnpaintedToolTest, TheCursorShowsTheGesture)
{
    CDrawTool& tool = *Manager().GetDrawingTool();
    // keys.held is what the tool finds on the keyboard when no event is at hand, while
    // OnLButtonDown brings its own flags. The test makes the two disagree on purpose.
    keys.held = Qt::NoModifier;
    EXPECT_EQ(tool.GetCursor(UT_Point(10, 10)), RM_CursorManager::PaintUnpainted);
    // During a gesture the cursor stays that of the gesture, whatever is held.
    tool.OnLButtonDown(PL_Keyboard::Flags(Qt::AltModifier), UT_Point(10, 10), 1.0f);
    EXPECT_EQ(tool.GetCursor(UT_Point(10, 10)), RM_CursorManager::SelectLasso);
    // Ends the gesture, so that the held keys decide the cursor again.
    tool.ResetTool();
    keys.held = Qt::AltModifier;
    EXPECT_EQ(tool.GetCursor(UT_Point(10, 10)), RM_CursorManager::SelectLasso);
    tool.OnLButtonDown(PL_Keyboard::Flags(), UT_Point(10, 10), 1.0f);
    EXPECT_EQ(tool.GetCursor(UT_Point(10, 10)), RM_CursorManager::PaintUnpainted);
    tool.ResetTool();
}

TEST_F(DT_PaintUnpaintedToolTest, AGestureOverAnEmptyCellLeavesItEmpty)
{
    // This cell holds no drawing, and the gesture must not create one just by passing over it.
    GoTo(Ink(), 3);
    std::size_t const undos = UndoCount();
    MouseDrag({{10, 10}, {190, 90}});
    EXPECT_EQ(Manager().GetDrawingObj(), nullptr);
    EXPECT_EQ(UndoCount(), undos);
}
