/*
 * Draws a grid control onto recording canvases and compares the recorded lines, polylines and
 * label outlines with exact world coordinates. The fixture gives the grid a world size of 5000,
 * and each draw goes through a context whose scale selects one of four zoom bands, which decide
 * the labels and the key under which the finished grid is cached. Since that cache belongs to a
 * global manager, several tests check when entries are reused, rebuilt or dropped. The rest cover
 * the commands and their update handlers, the repaints they request, and a final rendering to real
 * pixels.
 */
#include "app/views/CGridControl.h"

#include "OverlayTestCanvas.h"
#include "foundation/shared/SmPtr.h"
#include "graphics/canvas/VS_CanvasObjManager.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/platform/PL_WidgetAccess.h"
#include "graphics/platform/PL_Window.h"
#include "graphics/renderer/VS_Font.h"
#include "render/editor/CCanvas.h"
#include "render/qpainter/VS_CanvasCG.h"
#include "uikit/actions/GUT_CmdUI.h"

#include <QPoint>
#include <QSize>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Primitive = OverlayTestCanvas::Primitive;

// Colour of the field grid's frame, axes and field lines, and of the pixel grid's darker lines.
const VS_RGBA kGrey(140, 140, 140, 255);
// Colour of the labels, the diagonals, the TV safety and ratio lines, and the pixel grid's finer
// lines.
const VS_RGBA kLightGrey(214, 214, 214, 255);
// Discretisation scales inside each zoom band.
constexpr double kAllLabels = 0.2;
// At least 0.05 but below 0.1, the band that numbers the sides of the frame but not the diagonals.
constexpr double kSideNumbers = 0.06;
// At least 0.025 but below 0.05.
constexpr double kLettersOnly = 0.03;
// Below 0.025. Tests that count polylines or light lines prefer this scale, because no field grid
// label can then get in among them.
constexpr double kNoLabels = 0.01;

struct Segment
{
    float x1, y1, x2, y2;
    // Compares the floats exactly and in order, so the same line drawn from its other end counts
    // as different. The expected segments therefore also fix the drawing direction.
    friend bool operator==(const Segment&, const Segment&) = default;
};

// Splits a line list into its point pairs. A last point without a partner is ignored.
std::vector<Segment> Segments(const Primitive& lineList)
{
    std::vector<Segment> segments;
    for (std::size_t i = 0; i + 1 < lineList.points.size(); i += 2) {
        const VS_Vector& p = lineList.points[i];
        const VS_Vector& q = lineList.points[i + 1];
        segments.push_back({p.x, p.y, q.x, q.y});
    }
    return segments;
}

// Every segment of the line lists drawn at the width and in the colour.
std::vector<Segment> LinesOf(const OverlayTestCanvas& canvas, float width, VS_RGBA color)
{
    // Segments are gathered in the order they were drawn, so tests may compare the whole result
    // with an expected list as well as search in it.
    std::vector<Segment> found;
    for (const Primitive& p : canvas.Of(VS_CanvasCode::LineList)) {
        if (p.lineWidth != width || !(p.color == color))
            continue;
        const std::vector<Segment> segments = Segments(p);
        found.insert(found.end(), segments.begin(), segments.end());
    }
    return found;
}

bool Has(const std::vector<Segment>& segments, const Segment& segment)
{
    return std::find(segments.begin(), segments.end(), segment) != segments.end();
}

// The polylines of the labels (the frame is the only other polyline, and not light grey in a field grid).
std::vector<Primitive> CGridControlLabels(const OverlayTestCanvas& canvas)
{
    std::vector<Primitive> labels;
    for (const Primitive& p : canvas.Of(VS_CanvasCode::Polyline))
        if (p.color == kLightGrey && p.lineWidth == 1.0f)
            labels.push_back(p);
    return labels;
}

// Holds one grid with a world size of 5000, which puts the default frame's sides at x = -2500 and
// 2500 and its top and bottom at y = 1875 and -1875.
class GridControl : public ::testing::Test
{
protected:
    void SetUp() override { m_grid.SetWorldSize(5000); }

    // Draws the grid through a context of that discretisation scale onto a fresh recording canvas.
    OverlayTestCanvas& DrawAt(double scale, void (CGridControl::*draw)(CGraphicOps&) = &CGridControl::Draw)
    {
        // Canvases are kept on the heap for the whole test, so a reference returned earlier stays
        // valid when later draws make the vector grow. Tests use that to compare two drawings.
        m_canvases.push_back(std::make_unique<OverlayTestCanvas>());
        OverlayTestCanvas& canvas = *m_canvases.back();
        CGraphicOps ops(nullptr);
        SetDiscretizationScale(ops, scale);
        // Confirms that the context really landed on the requested scale, within a ten-thousandth
        // of it, since the scale decides the zoom band.
        EXPECT_NEAR(ops.GetDiscretizationScale(), scale, scale * 1e-4);
        ops.SetVisualCanvas(&canvas);
        (m_grid.*draw)(ops);
        return canvas;
    }

    // Looks a finished grid up by its key without drawing anything. The result is invalid while
    // nothing is stored under that key or after it has been dropped.
    SmPtr<VS_Shader> Cached(float key) const
    {
        return VS_CanvasObjManager::Instance()->GetCanvasObj(m_grid.GetCanvasObjId(), key, 1.0f);
    }

    CGridControl m_grid;
    std::vector<std::unique_ptr<OverlayTestCanvas>> m_canvases;
};

TEST_F(GridControl, StartsAsAShownTwelveFieldGridUnderTheDrawing)
{
    // Uses a control of its own, because the fixture's grid has already had its world size changed
    // from the initial 1.
    CGridControl fresh;
    EXPECT_TRUE(fresh.Get_State());
    EXPECT_EQ(fresh.Get_Type(), CGridControl::s_fieldGrid);
    EXPECT_EQ(fresh.Get_FieldSize(), 12);
    EXPECT_EQ(fresh.Get_DisplayOrder(), CGridControl::s_underDrawing);
    EXPECT_EQ(fresh.Get_FitGridOpt(), 0);
    EXPECT_EQ(fresh.GetWorldSize(), 1);
    EXPECT_DOUBLE_EQ(fresh.GetAspectRatio(), 4.0 / 3.0);
    GUT_CmdUI tv;
    GUT_CmdUI ratio;
    fresh.OnUpdateTVSafety(&tv);
    fresh.OnUpdateRatioField(&ratio);
    EXPECT_FALSE(tv.IsOn());
    EXPECT_FALSE(ratio.IsOn());
}

// One frame to expect. Only the lower left corner is given; the other corners mirror it around the
// centre.
struct FrameCase
{
    const char* name;
    int fieldSize;
    // With 0 the world size is the width of 12 fields, with 1 that of 16 fields.
    int fit;
    float left;
    float bottom;
};

TEST_F(GridControl, FieldFrameIsFourToThreeAndOneFieldKeepsItsSizeAcrossFieldCounts)
{
    // Each step truncates. With 16 fields and fit 0 the half width is 2500 * 16 / 12 = 3333.33,
    // cut to 3333, and three quarters of that, 2499.75, gives 2499. With 12 fields and fit 1 it is
    // 2500 * 12 / 16 = 1875, and 1406.25 gives 1406.
    const FrameCase cases[] = {
        {"12 fields measured by the world size", 12, 0, -2500.0f, -1875.0f},
        {"16 fields grown from the 12-field width", 16, 0, -3333.0f, -2499.0f},
        {"12 fields shrunk from the 16-field width", 12, 1, -1875.0f, -1406.0f},
        {"16 fields measured by the world size", 16, 1, -2500.0f, -1875.0f},
    };
    for (const FrameCase& c : cases) {
        m_grid.Set_FieldSize(c.fieldSize);
        m_grid.Set_FitGridOpt(c.fit);
        OverlayTestCanvas& canvas = DrawAt(kNoLabels);
        const std::vector<Primitive> polylines = canvas.Of(VS_CanvasCode::Polyline);
        ASSERT_EQ(polylines.size(), 1u) << c.name;
        const Primitive& frame = polylines.front();
        EXPECT_EQ(frame.color, kGrey) << c.name;
        // The frame is one closed polyline: it starts at the lower left, goes along the bottom
        // first and repeats its first point at the end.
        const std::vector<VS_Vector> expected{{c.left, c.bottom, 0},
                                              {-c.left, c.bottom, 0},
                                              {-c.left, -c.bottom, 0},
                                              {c.left, -c.bottom, 0},
                                              {c.left, c.bottom, 0}};
        ASSERT_EQ(frame.points.size(), expected.size()) << c.name;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(frame.points[i].x, expected[i].x) << c.name << " corner " << i;
            EXPECT_EQ(frame.points[i].y, expected[i].y) << c.name << " corner " << i;
        }
    }
}

TEST_F(GridControl, ChangingWhichWidthTheWorldSizeMeasuresRebuildsTheFrame)
{
    m_grid.Set_FieldSize(16);
    EXPECT_EQ(DrawAt(kNoLabels).Of(VS_CanvasCode::Polyline).front().points.front().x, -3333.0f);
    // Both draws are in the same zoom band and so share a cache key. Unless the option discards
    // the stored grid, the second draw would show -3333 again.
    m_grid.Set_FitGridOpt(1);
    EXPECT_EQ(DrawAt(kNoLabels).Of(VS_CanvasCode::Polyline).front().points.front().x, -2500.0f);
}

TEST_F(GridControl, FieldGridHasOneLinePerFieldThickAxesAndLightDiagonals)
{
    OverlayTestCanvas& canvas = DrawAt(kNoLabels);
    const std::vector<Segment> fields = LinesOf(canvas, 1.0f, kGrey);
    // Each of the four sides has 11 lines between the centre and the frame; the twelfth would fall
    // on the frame itself.
    EXPECT_EQ(fields.size(), 4u * 11u);
    // Field 1 lies a twelfth of the half height and width from the centre, truncated toward zero.
    EXPECT_TRUE(Has(fields, {-2500, -156, 2500, -156}));
    // Offsets are truncated: 1875 / 12 = 156.25 gives 156, 2500 / 12 = 208.33 gives 208, and the
    // eleventh field at 2500 * 11 / 12 = 2291.67 gives 2291.
    EXPECT_TRUE(Has(fields, {-2500, 156, 2500, 156}));
    EXPECT_TRUE(Has(fields, {208, -1875, 208, 1875}));
    EXPECT_TRUE(Has(fields, {-2291, -1875, -2291, 1875}));
    const std::vector<Segment> axes = LinesOf(canvas, 3.0f, kGrey);
    EXPECT_EQ(axes, (std::vector<Segment>{{0, -1875, 0, 1875}, {-2500, 0, 2500, 0}}));
    const std::vector<Segment> light = LinesOf(canvas, 1.0f, kLightGrey);
    EXPECT_EQ(light, (std::vector<Segment>{{-2500, -1875, 2500, 1875}, {2500, -1875, -2500, 1875}}));
}

TEST_F(GridControl, TvSafetyAndRatioLinesAppearAtEveryZoomOnceToggled)
{
    // Fills two bands of the cache, so that the check after the toggles can tell whether the band
    // that is not drawn is dropped too.
    DrawAt(kAllLabels);
    DrawAt(kSideNumbers);
    ASSERT_TRUE(Cached(16.0f).IsValid());
    m_grid.OnTVSafety();
    m_grid.OnRatioField();
    // Every cached version goes at the next draw, not only the one of the zoom drawn.
    OverlayTestCanvas& canvas = DrawAt(kAllLabels);
    EXPECT_FALSE(Cached(16.0f).IsValid());
    const std::vector<Segment> light = LinesOf(canvas, 1.0f, kLightGrey);
    // The safety lines sit at 80 percent of the frame: 2500 * 0.8 = 2000 and 1875 * 0.8 = 1500.
    // The ratio lines run the full width at 1406, which is 2500 * 9 / 16 = 1406.25 truncated.
    EXPECT_TRUE(Has(light, {-2000, -1500, 2000, -1500}));
    EXPECT_TRUE(Has(light, {2000, 1500, -2000, 1500}));
    EXPECT_TRUE(Has(light, {-2500, 1406, 2500, 1406}));
    EXPECT_TRUE(Has(light, {-2500, -1406, 2500, -1406}));
    // Two diagonals, two safety lines and two ratio lines. After the safety lines are switched off
    // again, four remain.
    EXPECT_EQ(light.size(), 2u + 2u + 2u);
    EXPECT_EQ(LinesOf(DrawAt(kNoLabels), 1.0f, kLightGrey).size(), 6u);

    m_grid.OnTVSafety();
    EXPECT_EQ(LinesOf(DrawAt(kNoLabels), 1.0f, kLightGrey).size(), 4u);
}

TEST_F(GridControl, EachZoomBandKeepsItsOwnLabelsUnderItsOwnKey)
{
    struct Band
    {
        double scale;
        float key;
    };
    // Ordered from far to near, because the loop expects each band to carry more labels than the
    // one before it.
    const Band bands[] = {{kNoLabels, 1.0f}, {kLettersOnly, 4.0f}, {kSideNumbers, 16.0f}, {kAllLabels, 64.0f}};
    std::size_t previous = 0;
    for (const Band& band : bands) {
        EXPECT_EQ(CGridControl::FieldGridKey(band.scale), band.key);
        const std::size_t labels = CGridControlLabels(DrawAt(band.scale)).size();
        if (band.key == 1.0f)
            EXPECT_EQ(labels, 0u);
        else
            EXPECT_GT(labels, previous) << "key " << band.key;
        previous = labels;
        EXPECT_TRUE(Cached(band.key).IsValid()) << "key " << band.key;
    }
    // All four bands stay cached side by side.
    for (const Band& band : bands)
        EXPECT_TRUE(Cached(band.key).IsValid()) << "key " << band.key;
}

TEST_F(GridControl, BandLimitsAreInclusiveFromBelow)
{
    // The limits are 0.1, 0.05 and 0.025. A scale exactly on a limit belongs to the nearer band,
    // and one just below it, such as 0.0999, already falls into the next.
    EXPECT_EQ(CGridControl::FieldGridKey(0.1), 64.0f);
    EXPECT_EQ(CGridControl::FieldGridKey(0.0999), 16.0f);
    EXPECT_EQ(CGridControl::FieldGridKey(0.05), 16.0f);
    EXPECT_EQ(CGridControl::FieldGridKey(0.0499), 4.0f);
    EXPECT_EQ(CGridControl::FieldGridKey(0.025), 4.0f);
    EXPECT_EQ(CGridControl::FieldGridKey(0.0249), 1.0f);
}

TEST_F(GridControl, ZoomingWithinABandPlaysTheCachedGridAgain)
{
    DrawAt(kAllLabels);
    const SmPtr<VS_Shader> first = Cached(64.0f);
    ASSERT_TRUE(first.IsValid());
    // Scales 0.2 and 0.15 are both at or above 0.1 and share key 64, so the second draw must
    // replay the same stored object and give as many primitives as the first.
    const std::size_t primitives = DrawAt(0.15).m_primitives.size();
    EXPECT_EQ(Cached(64.0f).Get(), first.Get());
    EXPECT_EQ(primitives, m_canvases.front()->m_primitives.size());
}

TEST_F(GridControl, LabelsOfTheLetterBandLieOutsideTheFrameOnAllFourSides)
{
    const std::vector<Primitive> labels = CGridControlLabels(DrawAt(kLettersOnly));
    bool above = false, below = false, left = false, right = false;
    for (const Primitive& label : labels) {
        for (const VS_Vector& p : label.points) {
            // A label point has to be outside in at least one direction. The four flags then make
            // sure that no side was left without a label, which this check alone would not notice.
            EXPECT_TRUE(std::abs(p.x) > 2500.0f || std::abs(p.y) > 1875.0f) << p.x << "," << p.y;
            above = above || p.y > 1875.0f;
            below = below || p.y < -1875.0f;
            left = left || p.x < -2500.0f;
            right = right || p.x > 2500.0f;
        }
    }
    EXPECT_TRUE(above && below && left && right);
}

// The outlines the font draws for the text at the position and scale, as the canvas receives them.
std::vector<Primitive> Written(const char* text, float scale, float x, float y)
{
    OverlayTestCanvas canvas;
    VS_Font& font = *VS_Font::GetFont(VS_Font::Outline);
    font.SetScale(scale);
    font.DrawText(&canvas, VS_Vector(x, y, 0.0f), text, 0.0f);
    font.SetScale(1.0f);
    return canvas.m_primitives;
}

// Allows a difference of 0.01 per coordinate, because the grid and the test may add up the same
// position in a different order and round differently.
bool CGridControlSamePoints(const Primitive& a, const Primitive& b)
{
    if (a.points.size() != b.points.size())
        return false;
    for (std::size_t i = 0; i < a.points.size(); ++i)
        if (std::abs(a.points[i].x - b.points[i].x) > 1e-2f || std::abs(a.points[i].y - b.points[i].y) > 1e-2f)
            return false;
    return true;
}

// Whether every outline of the text, as written there, is among the labels.
bool IsWritten(const std::vector<Primitive>& labels, const std::vector<Primitive>& text)
{
    // The check for empty matters: all_of is true for an empty range, so a text that drew no
    // outlines would otherwise count as written.
    return !text.empty() && std::all_of(text.begin(), text.end(), [&](const Primitive& outline) {
        return std::any_of(labels.begin(), labels.end(),
                           [&](const Primitive& label) { return CGridControlSamePoints(label, outline); });
    });
}

// Measures at the given scale and then puts the shared font back to 1, as Written does.
float TextWidth(const char* text, float scale)
{
    VS_Font& font = *VS_Font::GetFont(VS_Font::Outline);
    font.SetScale(scale);
    VS_Vector size;
    font.GetStringWidth(text, size);
    font.SetScale(1.0f);
    return size.x;
}

TEST_F(GridControl, LabelsStandWhereTheirBandPutsThem)
{
    const VS_Font& font = *VS_Font::GetFont(VS_Font::Outline);
    // Height and widest advance of the font, read before the cases rescale it. The expected
    // positions are built from multiples of these two.
    const float h = font.GetAscent();
    const float d = font.GetMaxAdvance();
    struct Case
    {
        const char* name;
        double scale;
        const char* text;
        float textScale;
        float x;
        float y;
    };
    // Text at scale 0.8 is 0.8h high, so -0.4h centres a letter on the horizontal axis, and 0.88h
    // below the frame is that height plus a gap of 0.08h. Numbers use the truncated line positions
    // 208 and -156, less half their width when centred under a line.
    const Case cases[] = {
        {"east letter", kLettersOnly, "E", 0.8f, 2500.0f + 0.08f * d, -0.4f * h},
        {"south letter", kLettersOnly, "S", 0.8f, -0.8f * TextWidth("S", 0.8f) / 2.0f, -1875.0f - 0.88f * h},
        {"west letter", kSideNumbers, "W", 0.8f, -2500.0f - 0.88f * d, -0.4f * h},
        {"field 1 on the left", kSideNumbers, "1", 0.6f, -2500.0f - 0.08f * d - TextWidth("1", 0.6f),
         -156.0f - 0.3f * h},
        {"field 1 below", kSideNumbers, "1", 0.6f, 208.0f - TextWidth("1", 0.6f) / 2.0f,
         -1875.0f - 0.6f * h - 0.08f * h},
        {"field count at a corner", kSideNumbers, "12", 0.6f, 2500.0f + 0.06f * d, -1875.0f - 0.66f * h},
        {"field 1 on a diagonal", kAllLabels, "1", 0.5f, 208.0f - TextWidth("1", 0.5f) - 0.05f * d,
         -156.0f - 0.05f * h - 0.5f * h},
    };
    for (const Case& c : cases) {
        const std::vector<Primitive> labels = CGridControlLabels(DrawAt(c.scale));
        EXPECT_TRUE(IsWritten(labels, Written(c.text, c.textScale, c.x, c.y))) << c.name;
    }
}

TEST_F(GridControl, OnlyTheNearestBandNumbersTheDiagonalCrossingsInsideTheFrame)
{
    // True as soon as one label point lies strictly inside the frame; points on the frame itself
    // do not count.
    const auto inside = [](const std::vector<Primitive>& labels) {
        for (const Primitive& label : labels)
            for (const VS_Vector& p : label.points)
                if (std::abs(p.x) < 2500.0f && std::abs(p.y) < 1875.0f)
                    return true;
        return false;
    };
    EXPECT_FALSE(inside(CGridControlLabels(DrawAt(kSideNumbers))));
    EXPECT_TRUE(inside(CGridControlLabels(DrawAt(kAllLabels))));
}

TEST_F(GridControl, LabelsPutTheSharedFontBackToItsNormalScale)
{
    DrawAt(kAllLabels);
    // The pixel grid writes letters too, so both kinds of grid are built before the scale is read.
    m_grid.OnNormalGrid();
    DrawAt(kAllLabels);
    EXPECT_EQ(VS_Font::GetFont(VS_Font::Outline)->GetScale(), 1.0f);
}

TEST_F(GridControl, PixelGridDrawsLightLinesEveryFiftyAndDarkOnesEveryTwoHundred)
{
    m_grid.OnNormalGrid();
    EXPECT_DOUBLE_EQ(m_grid.GetAspectRatio(), 1.0);
    OverlayTestCanvas& canvas = DrawAt(kNoLabels);
    const std::vector<Segment> light = LinesOf(canvas, 1.0f, kLightGrey);
    const std::vector<Segment> dark = LinesOf(canvas, 1.0f, kGrey);
    // 49 steps of 50 to each side, 12 of them multiples of 200; vertical and horizontal, on both sides.
    EXPECT_EQ(light.size(), 37u * 4u);
    // Lines stand at 50, 100 and so on up to 2450; the step at 2500 would be the frame. Multiples
    // of 200 up to 2400 make 12 dark lines, which leaves 49 - 12 = 37 light ones per side.
    EXPECT_EQ(dark.size(), 12u * 4u);
    EXPECT_TRUE(Has(light, {50, -2500, 50, 2500}));
    EXPECT_TRUE(Has(light, {-2500, -2450, 2500, -2450}));
    EXPECT_FALSE(Has(light, {200, -2500, 200, 2500}));
    EXPECT_TRUE(Has(dark, {200, -2500, 200, 2500}));
    EXPECT_TRUE(Has(dark, {-2500, -2400, 2500, -2400}));
    // The horizontal axis comes first here and the vertical one runs from top to bottom, unlike in
    // the field grid. The comparison depends on both.
    EXPECT_EQ(LinesOf(canvas, 3.0f, kGrey), (std::vector<Segment>{{-2500, 0, 2500, 0}, {0, 2500, 0, -2500}}));
    // The letters are drawn even zoomed far out, and the square frame is thick.
    EXPECT_FALSE(CGridControlLabels(canvas).empty());
    const std::vector<Primitive> polylines = canvas.Of(VS_CanvasCode::Polyline);
    ASSERT_FALSE(polylines.empty());
    EXPECT_EQ(polylines.front().lineWidth, 3.0f);
    EXPECT_EQ(polylines.front().points.front().x, -2500.0f);
    EXPECT_EQ(polylines.front().points.front().y, 2500.0f);
    // The pixel grid is stored under key 0 whatever the zoom, apart from the field grid's keys 1,
    // 4, 16 and 64.
    EXPECT_TRUE(Cached(0.0f).IsValid());
}

TEST_F(GridControl, SmallPixelGridHasAxesFrameAndLettersButNoGridLines)
{
    m_grid.OnNormalGrid();
    // Half of 100 is 50, so the very first step of 50 already falls on the frame and no grid line
    // fits inside.
    m_grid.SetWorldSize(100);
    OverlayTestCanvas& canvas = DrawAt(kAllLabels);
    EXPECT_TRUE(LinesOf(canvas, 1.0f, kLightGrey).empty());
    EXPECT_TRUE(LinesOf(canvas, 1.0f, kGrey).empty());
    EXPECT_EQ(LinesOf(canvas, 3.0f, kGrey).size(), 2u);
    EXPECT_FALSE(CGridControlLabels(canvas).empty());
}

TEST_F(GridControl, OnlyTheCallOfTheDisplayOrderDraws)
{
    EXPECT_FALSE(DrawAt(kNoLabels, &CGridControl::DrawUnderlay).m_primitives.empty());
    EXPECT_TRUE(DrawAt(kNoLabels, &CGridControl::DrawOverlay).m_primitives.empty());
    // The command moves the grid from under the drawing to over it, so the two draw calls swap
    // roles. Hiding the grid afterwards silences the overlay call as well.
    m_grid.OnOverlayGrid();
    EXPECT_TRUE(DrawAt(kNoLabels, &CGridControl::DrawUnderlay).m_primitives.empty());
    EXPECT_FALSE(DrawAt(kNoLabels, &CGridControl::DrawOverlay).m_primitives.empty());
    m_grid.OnShowHideGrid();
    EXPECT_TRUE(DrawAt(kNoLabels, &CGridControl::DrawOverlay).m_primitives.empty());
}

TEST_F(GridControl, OutOfRangeTypeAndOrderChangeNothing)
{
    // Values that name no type or order are ignored and not clamped, so the previous setting
    // stays. The valid values set afterwards show that the setters do work.
    m_grid.Set_Type(2);
    m_grid.Set_DisplayOrder(5);
    EXPECT_EQ(m_grid.Get_Type(), CGridControl::s_fieldGrid);
    EXPECT_EQ(m_grid.Get_DisplayOrder(), CGridControl::s_underDrawing);
    m_grid.Set_Type(CGridControl::s_pixelGrid);
    m_grid.Set_DisplayOrder(CGridControl::s_overDrawing);
    EXPECT_EQ(m_grid.Get_Type(), CGridControl::s_pixelGrid);
    EXPECT_EQ(m_grid.Get_DisplayOrder(), CGridControl::s_overDrawing);
}

TEST_F(GridControl, DestroyingTheControlDropsItsCachedGrids)
{
    // Kept outside the block, because the cache has to be asked again after the control that owned
    // the id is gone.
    VS_CanvasObjId id = 0;
    {
        CGridControl grid;
        grid.SetWorldSize(5000);
        id = grid.GetCanvasObjId();
        OverlayTestCanvas canvas;
        CGraphicOps ops(nullptr);
        SetDiscretizationScale(ops, kAllLabels);
        ops.SetVisualCanvas(&canvas);
        grid.Draw(ops);
        ASSERT_TRUE(VS_CanvasObjManager::Instance()->GetCanvasObj(id, 64.0f, 1.0f).IsValid());
    }
    EXPECT_FALSE(VS_CanvasObjManager::Instance()->GetCanvasObj(id, 64.0f, 1.0f).IsValid());
}

// What one update handler reports.
struct UpdateCase
{
    const char* name;
    // Null leaves the control in its initial state.
    void (CGridControl::*command)();
    void (CGridControl::*update)(GUT_CmdUI*);
    bool on;
    // Whether the handler sets a menu mark besides the button state. The show and overlay handlers
    // do not; they change the text instead.
    bool menuCheck;
    // An empty text means that the handler leaves the text alone.
    const char* text;
};

TEST_F(GridControl, UpdateHandlersReportTheStateAfterEachCommand)
{
    // Each row runs its command on a fresh control and reads one handler.
    const UpdateCase cases[] = {
        {"shown", nullptr, &CGridControl::OnUpdateShowHideGrid, true, false, "Hide Grid"},
        {"hidden", &CGridControl::OnShowHideGrid, &CGridControl::OnUpdateShowHideGrid, false, false, "Show Grid"},
        {"under", nullptr, &CGridControl::OnUpdateOverlayGrid, false, false, "Grid Over Drawing"},
        {"over", &CGridControl::OnOverlayGrid, &CGridControl::OnUpdateOverlayGrid, true, false, "Grid Under Drawing"},
        {"12 fields", nullptr, &CGridControl::OnUpdate12FieldGrid, true, true, ""},
        {"16 fields", &CGridControl::On16FieldGrid, &CGridControl::OnUpdate16FieldGrid, true, true, ""},
        {"16 fields is not 12", &CGridControl::On16FieldGrid, &CGridControl::OnUpdate12FieldGrid, false, false, ""},
        {"pixel grid", &CGridControl::OnNormalGrid, &CGridControl::OnUpdateNormalGrid, true, true, ""},
        {"pixel grid is no field grid", &CGridControl::OnNormalGrid, &CGridControl::OnUpdate12FieldGrid, false, false,
         ""},
        {"field grid is no pixel grid", nullptr, &CGridControl::OnUpdateNormalGrid, false, false, ""},
        {"tv safety", &CGridControl::OnTVSafety, &CGridControl::OnUpdateTVSafety, true, true, ""},
        {"ratio field", &CGridControl::OnRatioField, &CGridControl::OnUpdateRatioField, true, true, ""},
    };
    for (const UpdateCase& c : cases) {
        CGridControl grid;
        // The texts offer the next action and do not describe the present state: a shown grid
        // reads Hide Grid, a hidden one Show Grid.
        if (c.command)
            (grid.*c.command)();
        GUT_CmdUI ui;
        ui.SetEnabled(true);
        (grid.*c.update)(&ui);
        EXPECT_EQ(ui.IsOn(), c.on) << c.name;
        EXPECT_EQ(ui.IsChecked(), c.menuCheck) << c.name;
        EXPECT_EQ(ui.GetText(), UT_String(c.text)) << c.name;
        EXPECT_TRUE(ui.IsEnabled()) << c.name;
    }
}

// Counts the repaints asked of widgets.
class CountingWidgetAccess : public PL_WidgetAccess
{
public:
    QSize GetSize(QWidget const*) const override { return QSize(10, 10); }
    void Update(QWidget*) override { ++m_updates; }
    QPoint MapFromGlobal(QWidget const*, QPoint const& global) const override { return global; }
    // With no paint device nothing can be painted; the canvas only gets as far as asking for
    // updates, which are counted.
    QPaintDevice* GetPaintDevice(QWidget*) override { return nullptr; }

    int m_updates = 0;
};

TEST_F(GridControl, EveryCommandRedrawsTheCanvasItWasGivenAndNoneAfterItIsTaken)
{
    CountingWidgetAccess access;
    // Installed before the canvas is given its window, so that the repaint requests end up in the
    // counter.
    UT_Hook<PL_WidgetAccess*>::ScopedOverride installed(PL_WidgetAccess::Hook(), &access);
    QWidget widget;
    CCanvas canvas;
    canvas.SetWindow(PL_Window(&widget), nullptr);
    const std::vector<void (CGridControl::*)()> commands{&CGridControl::OnShowHideGrid, &CGridControl::OnNormalGrid,
                                                         &CGridControl::On12FieldGrid,  &CGridControl::On16FieldGrid,
                                                         &CGridControl::OnOverlayGrid,  &CGridControl::OnTVSafety,
                                                         &CGridControl::OnRatioField};
    m_grid.SetCanvas(&canvas);
    for (auto command : commands)
        (m_grid.*command)();
    // Each of the seven commands asks for exactly one repaint. Once the canvas is taken away they
    // run again and the total must stay where it was.
    EXPECT_EQ(access.m_updates, static_cast<int>(commands.size()));
    m_grid.SetCanvas(nullptr);
    for (auto command : commands)
        (m_grid.*command)();
    EXPECT_EQ(access.m_updates, static_cast<int>(commands.size()));
}

TEST_F(GridControl, DrawsTheFieldGridOnAPainterBitmap)
{
    constexpr int kWidth = 480;
    constexpr int kHeight = 360;
    const VS_RGBA background(255, 255, 255, 255);
    VS_CanvasCG canvas(kWidth, kHeight, false);
    canvas.SetBackground(background);
    CGraphicOps ops(nullptr);
    ops.SetWindowCoord(UT_Rect(0, 0, kWidth, kHeight));
    // 3000 world units to the edge: the frame's sides at 2500 / 3000 of the half width and height.
    ops.SetProjectionMatrix(VS_Matrix::CreateScale(VS_Vector(1.0f / 3000.0f, 1.0f / 2250.0f, 1.0f)));
    ops.SetVisualCanvas(&canvas);
    // The grid is drawn between BeginDraw and EndDraw, and pixels are read only after the drawing
    // has ended.
    ASSERT_TRUE(canvas.BeginDraw(true, true));
    m_grid.Draw(ops);
    canvas.EndDraw(true);
    // Grey within two pixels of x on row y.
    const auto greyNear = [&](int x, int y) {
        for (int dx = -2; dx <= 2; ++dx)
            if (canvas.GetPixel(unsigned(x + dx), unsigned(y)) == kGrey)
                return true;
        return false;
    };
    // The vertical axis runs through the middle, the frame's left side at 40 pixels; inside a field stays empty.
    EXPECT_TRUE(greyNear(kWidth / 2, kHeight / 2 + 40));
    // The left side lies at 240 - 2500 / 3000 * 240 = 40 pixels.
    EXPECT_TRUE(greyNear(40, kHeight / 2 + 8));
    // Field lines are about 16.6 pixels apart across and 12.5 down, so 20 pixels to the right and
    // 8 down lies between lines, even with the two pixels of slack. The diagonals are light grey
    // and would not match in any case.
    EXPECT_FALSE(greyNear(kWidth / 2 + 20, kHeight / 2 + 8));
    EXPECT_EQ(canvas.GetPixel(kWidth / 2 + 30, kHeight / 2 + 60), background);
}

} // namespace
