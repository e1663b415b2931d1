// A fill given the zone's colour colours it as it trims its new layer; the drawing it leaves must be, byte for byte,
// the one a fill that leaves the placeholder colour and a second bracket that colours the zone leave. Random drawings
// of rooms with and without gaps, islands filled and not, lines crossing them, a second layer crossing the frame and
// lines dangling in the rooms; clicks anywhere, in every gap mode, one after another on the same drawing.
#include "../support/DrawingInvariants.h"
#include "../support/DrawingTestSupport.h"
#include "../vector/StoreTestSupport.h"

#include "graphics/color/CM_Color.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/fill/GR_Paint.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

using namespace DrawingTestSupport;

namespace {

// The colour the zone takes, placed by its box as a gradient is, so that a zone bounded otherwise shows.
UT_SharedPtr<GR_Color> ZoneColorOf(const GR_Contour& zone, int64_t id)
{
    return UT_SharedPtr<GR_Color>(
        new GR_Color(CM_ColorId_t::FromValue(id), GR_Color::GetDefaultMatrix(zone.GetBox(), CM_Color::kLinearGradient)));
}

struct ZoneColorDrawing
{
    ZoneColorDrawing() { access.SetCurrentDrawing(&drawing); }

    GR_VectorDrawingObj drawing;
    GR_DrawingAccess access{nullptr};
};

GR_BezierPath2d RandomLine(std::mt19937& random, double from, double to)
{
    std::uniform_real_distribution<double> place(from, to);
    std::vector<GR_Point2d> points;
    const int count = 2 + static_cast<int>(random() % 3);
    for (int i = 0; i < count; ++i)
        points.emplace_back(place(random), place(random));
    GR_BezierPath2d path;
    for (const GR_Point2d& point : points)
        path.Append(point, true);
    return path;
}

// The same random drawing into each of the two.
void BuildZoneColorDrawing(unsigned seed, ZoneColorDrawing& target)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> corner(20.0, 330.0);
    std::uniform_real_distribution<double> size(10.0, 60.0);
    std::vector<GR_StrokeData*> data;
    data.push_back(new GR_StrokeData(MakeStrokeData(MakeRectanglePath(0, 0, 400, 400), {}, {}, MakeHairLine(1))));
    const int rooms = 3 + static_cast<int>(random() % 8);
    for (int i = 0; i < rooms; ++i) {
        const double x = corner(random);
        const double y = corner(random);
        const double side = size(random);
        const unsigned kind = random() % 4;
        const GR_BezierPath2d path = kind == 0 ? MakeRectangleWithTopGap(x, y, x + side, y + side, side / 8.0)
                                     : kind == 1 ? MakeCirclePath({x + side / 2.0, y + side / 2.0}, side / 2.0)
                                                 : MakeRectanglePath(x, y, x + side, y + side);
        // Some islands come filled, as brush shapes do.
        const UT_SharedPtr<GR_Color> inside = kind == 3 ? MakeColor(7) : UT_SharedPtr<GR_Color>();
        data.push_back(new GR_StrokeData(MakeStrokeData(path, inside, {}, MakeHairLine(1))));
    }
    const int lines = static_cast<int>(random() % 5);
    for (int i = 0; i < lines; ++i)
        data.push_back(new GR_StrokeData(MakeStrokeData(RandomLine(random, 10.0, 390.0), {}, {}, MakeHairLine(2))));
    target.access.CreateLayerAbove(data, GR_Layer::PencilLayer, nullptr);
    for (GR_StrokeData* left : data)
        delete left;
    // A line of another layer across the frame, as a brush stroke drawn over a corner is.
    if (random() % 2 == 0)
        AddLayerOfPaths(target.access, {RandomLine(random, -30.0, 60.0)});
}

std::string StoredBytesOf(const GR_VectorDrawingObj& drawing)
{
    const Bytes bytes = WrittenBytes(53, [&](CPersistentStore& store) { drawing.Store(store); });
    return std::string(bytes.begin(), bytes.end());
}

std::string DescriptionOf(const GR_VectorDrawingObj& drawing)
{
    std::ostringstream text;
    for (const GR_Layer* layer : LayersOf(drawing)) {
        text << "layer " << int(layer->GetLayerType()) << "\n";
        for (const GR_VectorStroke* stroke : StrokesOf(*layer)) {
            DescribeStroke(text, *stroke);
            for (const auto side : {GR_VectorStroke::Side0, GR_VectorStroke::Side1}) {
                const UT_SharedPtr<GR_Color>& color = stroke->GetColor(side);
                if (color) {
                    const GR_Matrix2x3& m = *color->GetMatrix();
                    text << "  m " << m.m00 << " " << m.m01 << " " << m.m10 << " " << m.m11 << " " << m.m20 << " "
                         << m.m21 << "\n";
                }
            }
        }
    }
    return text.str();
}

// The fill leaving the placeholder colour, then the zone coloured in a bracket of its own.
void FillThenColour(ZoneColorDrawing& target, const GR_Point2d& at, bool gaps, double epsilon, int64_t id)
{
    GR_Paint paint(target.access, gaps, gaps ? epsilon : 0.0, 100.0);
    if (GR_Contour* zone = paint.Paint(at, nullptr)) {
        GR_DrawingAccess::EditGuard edit(target.access, GR_DrawingAccess::TopologicalResolution);
        target.access.SetContourAndChildrenColor(zone, ZoneColorOf(*zone, id));
        edit.Commit(true);
    }
}

// The fill given the colour, as the paint tool gives it; the zone coloured afterwards only when the fill did not.
// Whether a zone was found, and whether the fill coloured it.
std::pair<bool, bool> FillWithColour(ZoneColorDrawing& target, const GR_Point2d& at, bool gaps, double epsilon,
                                     int64_t id)
{
    GR_Paint paint(target.access, gaps, gaps ? epsilon : 0.0, 100.0);
    const GR_Paint::ZoneColor colorOf = [id](const GR_Contour& zone) { return ZoneColorOf(zone, id); };
    GR_Contour* zone = paint.Paint(at, nullptr, colorOf);
    if (zone && !paint.HasColoredZone()) {
        GR_DrawingAccess::EditGuard edit(target.access, GR_DrawingAccess::TopologicalResolution);
        target.access.SetContourAndChildrenColor(zone, colorOf(*zone));
        edit.Commit(true);
    }
    return {zone != nullptr, zone && paint.HasColoredZone()};
}

TEST(PaintZoneColor, ColouringWhileTrimmingLeavesTheDrawingOfAColourBracket)
{
    int colouredHere = 0;
    int zones = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ZoneColorDrawing twoBrackets;
        ZoneColorDrawing oneBracket;
        BuildZoneColorDrawing(seed, twoBrackets);
        BuildZoneColorDrawing(seed, oneBracket);
        ASSERT_EQ(StoredBytesOf(twoBrackets.drawing), StoredBytesOf(oneBracket.drawing));
        std::mt19937 random(seed * 7919u);
        std::uniform_real_distribution<double> place(-10.0, 410.0);
        for (int click = 0; click < 6; ++click) {
            const GR_Point2d at(place(random), place(random));
            const int mode = static_cast<int>(random() % 3);
            const int64_t id = 10 + click;
            const bool gaps = mode > 0;
            const double epsilon = mode == 2 ? 8.0 : 4.0;
            FillThenColour(twoBrackets, at, gaps, epsilon, id);
            const auto [found, coloured] = FillWithColour(oneBracket, at, gaps, epsilon, id);
            zones += found ? 1 : 0;
            colouredHere += coloured ? 1 : 0;
            SCOPED_TRACE("click " + std::to_string(click));
            ASSERT_TRUE(DrawingInvariantsHold(oneBracket.drawing));
            ASSERT_EQ(DescriptionOf(twoBrackets.drawing), DescriptionOf(oneBracket.drawing));
            ASSERT_EQ(StoredBytesOf(twoBrackets.drawing), StoredBytesOf(oneBracket.drawing));
        }
    }
    // The comparison shows something only where the zone was coloured while trimming: in most of the zones found.
    EXPECT_GT(2 * colouredHere, zones) << colouredHere << " of " << zones;
}

// A curve dangling into the zone from its wall has the zone on both sides, and the clean-up takes it away; its control
// points reach above the walls, so the zone's box shrinks with it, and a gradient placed by the box before the trim
// would lie otherwise than one placed after.
TEST(PaintZoneColor, AZoneLosingALineOfBothSidesIsColouredByItsBoxAfterTheTrim)
{
    const auto build = [](ZoneColorDrawing& target) {
        GR_BezierPath2d dangling;
        dangling.Append({0, 50}, true);
        dangling.Append({20, 102}, false);
        dangling.Append({40, 102}, false);
        dangling.Append({50, 90}, true);
        AddLayerOfPaths(target.access, {MakeRectanglePath(0, 0, 100, 100), dangling});
    };
    ZoneColorDrawing twoBrackets;
    ZoneColorDrawing oneBracket;
    build(twoBrackets);
    build(oneBracket);
    FillThenColour(twoBrackets, {70, 30}, false, 0.0, 10);
    const auto [found, coloured] = FillWithColour(oneBracket, {70, 30}, false, 0.0, 10);
    ASSERT_TRUE(found);
    EXPECT_FALSE(coloured);
    EXPECT_EQ(DescriptionOf(twoBrackets.drawing), DescriptionOf(oneBracket.drawing));
    EXPECT_EQ(StoredBytesOf(twoBrackets.drawing), StoredBytesOf(oneBracket.drawing));
}

} // namespace
