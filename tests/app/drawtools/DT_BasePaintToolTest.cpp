/*
 * Drives the paint and unpaint tools through the drawing view and checks which zones and lines
 * change colour, and how many undo entries that costs. Tests lay out strokes at device positions
 * converted to the model, click with the mouse, then probe the drawing's zone colour or read the
 * stroke styles. Picking has to work for this, so the fixture installs a canvas renderer and a
 * picking canvas before it builds the tool manager. The gap-closing values are static members of
 * the paint tool, so they are shared between fills and can be inspected after a click.
 */
#include "app/drawtools/DT_BasePaintTool.h"

#include "app/drawtools/DT_ToolsSettings.h"
#include "app/drawtools/support/DrawingViewFixture.h"
#include "app/drawtools/support/PaintedZones.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/input/PL_KeyboardStateProvider.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "graphics/renderer/VS_PickingCanvas.h"

#include "../../graphics/support/DrawingTestSupport.h"

#include <algorithm>
#include <cmath>

using namespace DrawingTestSupport;
using PaintedZones::ZoneColorAt;

namespace {

// The lines and the pen use different colours, so a stroke that was recoloured can be told from
// one that was left alone.
constexpr int64_t kInk = 1;
constexpr int64_t kPen = 7;
constexpr int64_t kNoColor = PaintedZones::kNoColor;

} // namespace

// The paint tools driven through the drawing view: shapes are laid out in device pixels of the view and converted
// to the model with the view's own drawing context.
class DT_BasePaintToolTest : public DrawingViewFixture
{
protected:
    // The view draws through the canvas renderer, which also draws the picking passes.
    GR_CanvasRendererAdaptor m_adaptor;
    // Declared after m_adaptor because it holds the adaptor's address: members are destroyed in
    // reverse order, so the hook is restored while the adaptor still exists.
    UT_Hook<GR_RendererAdaptor*>::ScopedOverride m_installed{CGraphicOps::DefaultRendererHook(), &m_adaptor};
    // Device positions used in the tests have to lie within these 200 by 100 pixels.
    VS_PickingCanvas m_picking{200, 100, false};

    void SetUp() override
    {
        DrawingViewFixture::SetUp();
        Toolbox().UseRealTool(ToolTypeEnum::VectorToolType, ToolEnum::Paint);
        Toolbox().UseRealTool(ToolTypeEnum::VectorToolType, ToolEnum::Unpaint);
        // The view picks on a picking canvas of the widget's size, as the editor window gives it.
        Window().picking = &m_picking;
        // The real tools and the picking canvas are set up before this call. Choose has to follow
        // it, since it reaches the tool and its pen through the manager.
        RebuildManager();
        Choose(ToolEnum::Paint);
    }

    // Selects the tool and gives the pen the colour kPen. The pen style is edited in a local copy,
    // so the colour takes effect through SetPenStyle. Tests that switch tools halfway come through
    // here again and keep painting in the same colour.
    void Choose(ToolEnum tool)
    {
        Manager().SelectTool(tool);
        CPenStyle pen = Context().GetPenStyle();
        pen.SetColorID(CM_ColorId_t::FromValue(kPen));
        Context().SetPenStyle(pen);
    }

    DT_ToolContext& Context() { return *Manager().GetToolContext(ToolTypeEnum::VectorToolType); }

    GR_Point2d Model(QPoint device) { return PaintedZones::ModelPoint(View().GetGrOps(), device); }
    // So many screen pixels measured upward, as the tools measure gaps.
    double ModelLength(double pixels) { return PaintedZones::ModelLength(View().GetGrOps(), pixels); }
    // The rectangle between two device corners in the model, counter-clockwise in the model.
    GR_BezierPath2d Rectangle(QPoint a, QPoint b, double topGapPixels = 0.0)
    {
        // A topGapPixels above zero leaves an opening of that many screen pixels in the top side,
        // so the zone counts as closed only if the tool bridges it.
        return PaintedZones::ModelRectangle(View().GetGrOps(), a, b, topGapPixels);
    }
    GR_BezierPath2d Line(QPoint a, QPoint b) { return MakePolylinePath({Model(a), Model(b)}); }

    static GR_VectorDrawingObj& VectorOf(GR_DrawingObj* drawing)
    {
        auto* vector = dynamic_cast<GR_VectorDrawingObj*>(drawing);
        EXPECT_NE(vector, nullptr);
        return *vector;
    }
    // Looked up afresh on each call, so it follows whatever drawing the manager has current;
    // InkDrawing reaches one by name whether it is current or not.
    GR_VectorDrawingObj& Current() { return VectorOf(Manager().GetDrawingObj()); }
    GR_VectorDrawingObj& InkDrawing(char const* name)
    {
        return VectorOf(Ink().GetDrawing(Ink().FindDrawing(UT_String(name)))->GetDrawingObj());
    }

    static GR_Layer* Add(GR_VectorDrawingObj& drawing, std::vector<GR_BezierPath2d> const& paths,
                         GR_LineStyle const& style = MakeHairLine(kInk))
    {
        // A throwaway access object aimed at the given drawing, which lets a test add strokes to a
        // drawing that is not the current one.
        GR_DrawingAccess access(nullptr);
        access.SetCurrentDrawing(&drawing);
        return AddLayerOfPaths(access, paths, GR_Layer::PencilLayer, style);
    }

    void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        MousePress(at, modifiers);
        MouseRelease(at, modifiers);
    }

    // The centre of the rectangle between the two corners: (40 + 120) / 2 = 80 and (20 + 80) / 2 =
    // 50, well away from its lines.
    QPoint const m_inside{80, 50};
    QPoint const m_corner{40, 20};
    QPoint const m_farCorner{120, 80};
};

TEST_F(DT_BasePaintToolTest, APressInAClosedZoneFillsItAsOneUndoEntry)
{
    Add(Current(), {Rectangle(m_corner, m_farCorner)});
    // Counted after the rectangle is laid out, so the difference checked later comes from the
    // click alone.
    const std::size_t undos = UndoCount();
    MousePress(m_inside);
    // A solid colour is painted on the press; the release adds nothing.
    EXPECT_EQ(ZoneColorAt(Current(), Model(m_inside)), kPen);
    MouseRelease(m_inside);
    EXPECT_EQ(UndoCount(), undos + 1);
    EXPECT_EQ(LastUndoLabel(), UT_String("Paint"));
    EXPECT_TRUE(CurrentDrawingIsSound());
    // Outside the rectangle nothing was painted.
    EXPECT_EQ(ZoneColorAt(Current(), Model({150, 50})), kNoColor);

    // One undo step has to take back the whole fill.
    ASSERT_TRUE(Project().GetUndoRedoManager()->Undo());
    EXPECT_EQ(ZoneColorAt(Current(), Model(m_inside)), kNoColor);
}

TEST_F(DT_BasePaintToolTest, PaintingAZoneInItsOwnSolidColourRecordsNothing)
{
    Add(Current(), {Rectangle(m_corner, m_farCorner)});
    Click(m_inside);
    // Taken after the first click, which does paint; the second click alone must leave the count
    // unchanged.
    const std::size_t undos = UndoCount();
    Click(m_inside);
    EXPECT_EQ(UndoCount(), undos);
    EXPECT_EQ(ZoneColorAt(Current(), Model(m_inside)), kPen);
}

TEST_F(DT_BasePaintToolTest, GapsCloseUpToTheSettingsScreenSize)
{
    struct Case
    {
        DT_ToolsSettings::enGapValues setting;
        bool filled;
    };
    // A gap of 3 screen pixels: the small setting closes 2, medium 4 and large 8.
    for (const Case c : {Case{DT_ToolsSettings::GapDisabled, false}, Case{DT_ToolsSettings::GapSmall, false},
                         Case{DT_ToolsSettings::GapMedium, true}, Case{DT_ToolsSettings::GapLarge, true}}) {
        SCOPED_TRACE(static_cast<int>(c.setting));
        // The drawing is reused for every setting, so it is emptied first; a rectangle filled in
        // an earlier pass would otherwise decide the result of the next.
        GR_DrawingAccess clear(nullptr);
        clear.SetCurrentDrawing(&Current());
        clear.Clear();
        Add(Current(), {Rectangle(m_corner, m_farCorner, 3.0)});
        Context().GetSettings().SetGapValue(c.setting);
        Click(m_inside);
        // Comparing two booleans covers both outcomes: the zone has the pen colour where the gap
        // is bridged, and any other value where it stays open.
        EXPECT_EQ(ZoneColorAt(Current(), Model(m_inside)) == kPen, c.filled);
        EXPECT_TRUE(CurrentDrawingIsSound());
    }
}

TEST_F(DT_BasePaintToolTest, TheGapHandedToTheFillIsCappedInModelUnits)
{
    Context().GetSettings().SetGapValue(DT_ToolsSettings::GapLarge);
    Add(Current(), {Rectangle(m_corner, m_farCorner)});
    Click(m_inside);
    EXPECT_TRUE(DT_BasePaintTool::m_useLineThickness);
    // The large setting closes 8 screen pixels. That length is converted to model units and then
    // cut to s_maxGapSize, so the limit takes over once 8 pixels cover more of the model than it
    // allows.
    EXPECT_NEAR(DT_BasePaintTool::m_epsilon, std::min(ModelLength(8.0), DT_BasePaintTool::s_maxGapSize), 1e-6);
    EXPECT_EQ(DT_BasePaintTool::m_minGapArea, 100.0);
    EXPECT_LE(DT_BasePaintTool::m_epsilon, 100.0);
}

TEST_F(DT_BasePaintToolTest, APressOnALineRecoloursItAndTheLinesJoinedToIt)
{
    const float thick = static_cast<float>(ModelLength(6.0));
    // The first two lines meet at (60, 50) and count as joined; the third, 30 pixels lower,
    // touches neither. A width of 6 screen pixels leaves the click some room around the centre
    // line.
    Add(Current(), {Line({20, 50}, {60, 50}), Line({60, 50}, {100, 50}), Line({20, 80}, {100, 80})},
        MakeThickLine(kInk, thick));
    const std::size_t undos = UndoCount();
    // This hits the first line only; the second has to change through the joint they share.
    Click({40, 50});
    EXPECT_EQ(UndoCount(), undos + 1);
    std::vector<int64_t> colours;
    for (GR_Layer* layer : LayersOf(Current()))
        for (GR_VectorStroke const* stroke : StrokesOf(*layer))
            colours.push_back(stroke->GetLineStyle().GetColorID().Value());
    // Sorting takes the order of layers and strokes out of the comparison. As kInk is smaller than
    // kPen, the one untouched line comes first.
    std::sort(colours.begin(), colours.end());
    EXPECT_EQ(colours, (std::vector<int64_t>{kInk, kPen, kPen}));
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_BasePaintToolTest, UnpaintHidesJoinedLinesAndClearsZones)
{
    const float thick = static_cast<float>(ModelLength(6.0));
    Add(Current(), {Line({20, 50}, {60, 50}), Line({60, 50}, {100, 50}), Line({20, 90}, {100, 90})},
        MakeThickLine(kInk, thick));
    Choose(ToolEnum::Unpaint);
    // The click lands on the second line, and the first goes with it through the joint at (60,
    // 50). The line at y = 90 is not connected.
    Click({80, 50});
    EXPECT_EQ(LastUndoLabel(), UT_String("Unpaint"));
    // Hidden lines that separate nothing are cleaned away; only the line apart stays visible.
    int visible = 0;
    for (GR_Layer* layer : LayersOf(Current()))
        for (GR_VectorStroke const* stroke : StrokesOf(*layer))
            visible += stroke->GetLineStyle().GetLineType() >= GR_LineStyle::HairLine ? 1 : 0;
    EXPECT_EQ(visible, 1);

    // The second half of the test starts from an empty drawing, so the line left over above cannot
    // affect the zone.
    GR_DrawingAccess clear(nullptr);
    clear.SetCurrentDrawing(&Current());
    clear.Clear();
    Add(Current(), {Rectangle(m_corner, m_farCorner)});
    Choose(ToolEnum::Paint);
    Click(m_inside);
    // An assert, because clearing a zone that was never painted would also show no colour and
    // prove nothing.
    ASSERT_EQ(ZoneColorAt(Current(), Model(m_inside)), kPen);
    Choose(ToolEnum::Unpaint);
    Click(m_inside);
    EXPECT_EQ(ZoneColorAt(Current(), Model(m_inside)), kNoColor);
    // Unpainting outside every zone does nothing and records nothing.
    const std::size_t undos = UndoCount();
    // The rectangle ends at (120, 80), so this point lies in no closed zone.
    Click({180, 90});
    EXPECT_EQ(UndoCount(), undos);
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_BasePaintToolTest, ShiftOptionPaintsEveryDrawingOfTheLevelAsOneEntry)
{
    // Both drawings get the same rectangle, so a single click position lies inside a zone of each.
    Add(InkDrawing("1"), {Rectangle(m_corner, m_farCorner)});
    Add(InkDrawing("2"), {Rectangle(m_corner, m_farCorner)});
    const std::size_t undos = UndoCount();
    Click(m_inside, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(ZoneColorAt(InkDrawing("1"), Model(m_inside)), kPen);
    EXPECT_EQ(ZoneColorAt(InkDrawing("2"), Model(m_inside)), kPen);
    EXPECT_EQ(UndoCount(), undos + 1);

    // A single undo has to clear both drawings, since the two fills share one entry.
    ASSERT_TRUE(Project().GetUndoRedoManager()->Undo());
    EXPECT_EQ(ZoneColorAt(InkDrawing("1"), Model(m_inside)), kNoColor);
    EXPECT_EQ(ZoneColorAt(InkDrawing("2"), Model(m_inside)), kNoColor);
}

TEST_F(DT_BasePaintToolTest, WithoutShiftOptionOnlyTheCurrentDrawingIsPainted)
{
    Add(InkDrawing("1"), {Rectangle(m_corner, m_farCorner)});
    Add(InkDrawing("2"), {Rectangle(m_corner, m_farCorner)});
    // Shift alone is no help here: held over the paint tool it calls up the unpaint tool for the click.
    Click(m_inside);
    EXPECT_EQ(ZoneColorAt(InkDrawing("1"), Model(m_inside)), kPen);
    EXPECT_EQ(ZoneColorAt(InkDrawing("2"), Model(m_inside)), kNoColor);
}

TEST_F(DT_BasePaintToolTest, PaintRegionAtFillsWithoutGapClosingWhenAskedAndRestoresTheSwitch)
{
    Context().GetSettings().SetGapValue(DT_ToolsSettings::GapLarge);
    Add(Current(), {Rectangle(m_corner, m_farCorner, 3.0)});
    // Calls the fill directly with a model point, without mouse events. The last argument turns
    // gap closing off, so the 3 pixel gap stays open although the large setting would bridge 8.
    DT_BasePaintTool::PaintRegionAt(Context(), Model(m_inside), true);
    EXPECT_EQ(ZoneColorAt(Current(), Model(m_inside)), kNoColor);
    // The switch is static, so a value left set would also turn off gap closing for later fills,
    // in other tests too.
    EXPECT_FALSE(DT_BasePaintTool::m_forceNoAutogapClosing);
    // The same call with gap closing allowed fills the zone, which shows that the argument alone
    // held the first one back.
    DT_BasePaintTool::PaintRegionAt(Context(), Model(m_inside), false);
    EXPECT_EQ(ZoneColorAt(Current(), Model(m_inside)), kPen);
}

namespace {

// Stands in for the keyboard and reports a fixed set of modifiers, so the cursor can be queried
// without sending key events.
class PaintHeldModifiers : public PL_KeyboardStateProvider
{
public:
    explicit PaintHeldModifiers(Qt::KeyboardModifiers held) : m_held(held) {}
    Qt::KeyboardModifiers GetHeldModifiers() const override { return m_held; }
    bool IsKeyHeld(uint16_t) const override { return false; }

private:
    Qt::KeyboardModifiers m_held;
};

} // namespace

TEST_F(DT_BasePaintToolTest, TheCursorShowsWhetherEveryDrawingIsPainted)
{
    struct Case
    {
        ToolEnum tool;
        Qt::KeyboardModifiers held;
        RM_CursorManager::Cursor cursor;
    };
    // Both keys are needed for the cursor that stands for painting every drawing; the third case
    // below checks that Shift alone keeps the plain one.
    const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::AltModifier;
    for (const Case c : {Case{ToolEnum::Paint, Qt::NoModifier, RM_CursorManager::Paint},
                         Case{ToolEnum::Paint, both, RM_CursorManager::AutoPaint},
                         Case{ToolEnum::Paint, Qt::ShiftModifier, RM_CursorManager::Paint},
                         Case{ToolEnum::Unpaint, Qt::NoModifier, RM_CursorManager::Unpaint},
                         Case{ToolEnum::Unpaint, both, RM_CursorManager::AutoUnpaint}}) {
        PaintHeldModifiers keys(c.held);
        // Declared after keys, so at the end of each pass the hook is restored before the provider
        // it points to goes away.
        UT_Hook<PL_KeyboardStateProvider*>::ScopedOverride held(PL_Keyboard::StateProviderHook(), &keys);
        Manager().SelectTool(c.tool);
        EXPECT_EQ(Manager().GetDrawingTool()->GetCursor(UT_Point(10, 10)), c.cursor);
    }
}
