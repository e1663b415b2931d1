// Copies of a planar layer's strokes moved together into a new layer, as the select tool's release puts them: a
// grid move lets them in without a crossing search among them, and the drawing must come out exactly as the full
// search leaves it.
#include "DrawingAccessFixture.h"

#include "../support/DrawingRecords.h"
#include "../support/SoftwarePicture.h"

#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/vector/GR_Grid.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <algorithm>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

using namespace DrawingTestSupport;

namespace {

int PlaceInLayer(const std::vector<const GR_VectorStroke*>& strokes, const GR_VectorStroke* stroke)
{
    const auto found = std::find(strokes.begin(), strokes.end(), stroke);
    return found == strokes.end() ? -1 : static_cast<int>(found - strokes.begin());
}

std::string DescribeForCopies(const GR_StrokeAccess& end, const std::vector<const GR_VectorStroke*>& strokes)
{
    return std::to_string(PlaceInLayer(strokes, end.GetStroke())) + "." + std::to_string(end.GetExtremity());
}

// Everything drawn, saved or walked, with strokes named by their place in their layer (serials differ between two
// drawings built in turn): each stroke's points, colours, style and end flags; each joint's ring from its
// representative; each contour's walk, inside colour and children.
std::string DescribeForCopies(const GR_VectorDrawingObj& drawing)
{
    std::ostringstream text;
    for (int i = 0; i < drawing.GetLayerCount(); ++i) {
        const GR_Layer* layer = drawing.GetLayerAt(static_cast<unsigned>(i));
        const std::vector<const GR_VectorStroke*> strokes(layer->GetStrokes().begin(), layer->GetStrokes().end());
        text << "layer " << layer->GetLayerType() << "\n";
        for (const GR_VectorStroke* stroke : strokes) {
            DescribeStroke(text, *stroke);
        }
        for (const auto& [position, joint] : layer->GetJoints()) {
            text << "joint " << position.x << "," << position.y << ":";
            GR_StrokeAccess end = joint.GetRepresentative();
            for (int k = 0, degree = end.GetJointDegree(); k < degree; ++k, end = end.GetRightTurn())
                text << " " << DescribeForCopies(end, strokes);
            text << "\n";
        }
        for (const GR_Contour* contour : layer->GetContours()) {
            text << "contour " << (contour->GetInsideColor() ? contour->GetInsideColor()->GetColorID().Value() : -2)
                 << (contour->IsOutlineContour() ? " outline:" : " inner:");
            contour->ForEachStrokeEnd(
                [&](const GR_StrokeAccess& end) { text << " " << DescribeForCopies(end, strokes); });
            text << " children " << contour->GetChildren().size() << "\n";
        }
    }
    return text.str();
}

GR_Matrix2x3 MoveBy(double dx, double dy)
{
    return GR_Matrix2x3::CreateTranslate(GR_Vector2d(dx, dy));
}

// Copies of a source layer's strokes put into a new layer on top, inserted the full way or, for a grid move of a
// source known to be planar, as planar inserts; below them, a layer of unmoved lines the copies may land on.
class MovedCopies
{
public:
    MovedCopies(CGraphicOps& context, const GR_PaletteResolver& palettes) : m_access(&context), m_palettes(palettes)
    {
        m_access.SetCurrentDrawing(&m_drawing);
    }

    // Full: every copy inserted the plain way. Shortcut: as the select tool's release puts them, as planar inserts
    // where the access finds it may. Held: the same with the copies held by value, as the reposition-all tool puts
    // them. Layer: as the copies of the whole source layer given by their attributes alone, as the reposition-all tool
    // puts them now. Forced: as planar inserts whatever the move and the source.
    enum Way
    {
        Full,
        Shortcut,
        Held,
        Layer,
        Forced
    };
    using Scene = void (*)(MovedCopies& copies, GR_Layer* source);

    std::string CopyAndDescribe(Scene scene, const GR_Matrix2x3& matrix, Way way, bool eachTwice = false)
    {
        GR_Layer* source = DrawingTestSupport::AddLayerOnTop(m_drawing);
        scene(*this, source);
        GR_Layer* unmoved = DrawingTestSupport::AddLayerOnTop(m_drawing);
        Add(unmoved, Line({-5, 5}, {150, 5}));
        Add(unmoved, Line({25, -5}, {25, 50}));

        // The select tool copies a stroke once for each selected region it bounds.
        std::vector<GR_StrokeData*> copies;
        for (const GR_VectorStroke* stroke : source->GetStrokes()) {
            for (int k = 0; k < (eachTwice ? 2 : 1); ++k) {
                copies.push_back(new GR_StrokeData(*stroke));
                copies.back()->m_path *= matrix;
            }
        }
        m_sourceChecked = source->IsCheckedPlanar();
        m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
        m_copies = m_access.CreateLayerAbove(source->GetLayerType(), unmoved->GetLayerNode());
        m_tookShortcut = way == Forced;
        if (way == Forced)
            m_access.InsertPlanar(copies, m_copies, source);
        else if (way == Shortcut)
            m_tookShortcut = m_access.InsertMovedCopies(copies, m_copies, *source, matrix);
        else if (way == Held)
            m_tookShortcut = m_access.InsertMovedCopies(ByValue(copies), m_copies, *source, matrix);
        else if (way == Layer)
            m_tookShortcut = m_access.InsertMovedLayer(Attributes(copies), m_copies, *source, matrix);
        else
            m_access.Insert(copies, m_copies);
        m_access.EndOperations(true);
        return DescribeForCopies(m_drawing);
    }
    bool TookShortcut() const { return m_tookShortcut; }
    // The copies by value; the vector given is emptied.
    static std::vector<GR_StrokeData> ByValue(std::vector<GR_StrokeData*>& copies)
    {
        std::vector<GR_StrokeData> held;
        for (GR_StrokeData* copy : copies) {
            held.push_back(*copy);
            delete copy;
        }
        copies.clear();
        return held;
    }
    // The copies by value without their paths; the vector given is emptied.
    static std::vector<GR_StrokeData> Attributes(std::vector<GR_StrokeData*>& copies)
    {
        std::vector<GR_StrokeData> attributes = ByValue(copies);
        for (GR_StrokeData& copy : attributes)
            copy.m_path = GR_BezierPath2d();
        return attributes;
    }
    bool SourceWasChecked() const { return m_sourceChecked; }
    // The layer of the copies, known to be planar once the bracket closed.
    bool CopiesChecked() const { return m_copies->IsCheckedPlanar(); }
    int CopiesStrokeCount() const { return m_copies->GetStrokeCount(); }
    bool InvariantsHold() const { return DrawingInvariantsHold(m_drawing); }
    Bytes Saved() const { return Written(m_drawing, 53); }
    // Model units are pixels: the scenes' strokes and most of their copies lie in the square.
    QImage Picture() { return SoftwarePicture(m_drawing, m_palettes, 200); }

    static GR_StrokeData Line(const GR_Point2d& a, const GR_Point2d& b)
    {
        return MakeStrokeData(MakePolylinePath({a, b}), {}, {}, MakeHairLine(1));
    }
    static UT_SharedPtr<GR_Color> Color(int64_t id) { return DrawingTestSupport::MakeColor(id); }
    // Through the full search, as every edit puts a stroke into its layer.
    void Add(GR_Layer* layer, const GR_StrokeData& data)
    {
        m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
        m_access.Insert(data, layer);
        m_access.EndOperations(true);
    }
    // Straight into the layer, as a file written elsewhere may hold it.
    static void AddUnsearched(GR_Layer* layer, const GR_StrokeData& data)
    {
        ASSERT_NE(DrawingTestSupport::AddStroke(*layer, data), nullptr);
    }

private:
    GR_VectorDrawingObj m_drawing;
    GR_DrawingAccess m_access;
    const GR_PaletteResolver& m_palettes;
    GR_Layer* m_copies = nullptr;
    bool m_tookShortcut = false;
    bool m_sourceChecked = false;
};

// The two drawings alike in everything drawn, saved or walked.
void ExpectAlike(MovedCopies& copies, MovedCopies& searched, const std::string& copiesText,
                 const std::string& searchedText)
{
    EXPECT_EQ(copiesText, searchedText);
    EXPECT_EQ(copies.Saved(), searched.Saved());
    EXPECT_EQ(copies.Picture(), searched.Picture());
}

// Lines on the grid: a lattice cut where it crosses, a filled square, a line stopping one grid step short of another,
// two lines from one point at a narrow angle.
void GridLines(MovedCopies& copies, GR_Layer* source)
{
    for (int i = 0; i <= 4; ++i) {
        copies.Add(source, MovedCopies::Line({10.0 * i, 0}, {10.0 * i, 40}));
        copies.Add(source, MovedCopies::Line({0, 10.0 * i}, {40, 10.0 * i}));
    }
    copies.Add(source, MakeStrokeData(MakeRectanglePath(80, 0, 90, 10), {}, MovedCopies::Color(10), MakeHairLine(1)));
    copies.Add(source, MovedCopies::Line({80, 30}, {90, 30}));
    copies.Add(source, MovedCopies::Line({85, 30 + GR_Grid::Step}, {85, 40}));
    copies.Add(source, MovedCopies::Line({100, 0}, {140, 1}));
    copies.Add(source, MovedCopies::Line({100, 0}, {140, 1.5}));
}

// The grid lines and a circle cut by a line.
void GridLinesAndCircle(MovedCopies& copies, GR_Layer* source)
{
    GridLines(copies, source);
    copies.Add(source, MakeStrokeData(MakeCirclePath({60, 20}, 8), MovedCopies::Color(11), MovedCopies::Color(12),
                                      MakeHairLine(1)));
    copies.Add(source, MovedCopies::Line({50, 20}, {70, 21}));
}

// A long line and a short one starting a few millionths of a unit to its left and going away from it, every point
// on the grid: moved by a vector that rounds each copied point on its own, the start would fall on the other side.
void NearMiss(MovedCopies& copies, GR_Layer* source)
{
    const GR_Point2d start(115.0498046875, 455.7041015625);
    copies.Add(source, MovedCopies::Line({1.7705078125, 2.0595703125}, {393.21875, 1569.6748046875}));
    copies.Add(source, MovedCopies::Line(start, {start.x - 10, start.y + 2.5}));
}

// Lines far from the origin, where single precision spaces its values an eighth of a grid step apart: a move off the
// grid step by nearly half a step rounds some moved points there onto the next grid point.
void FarOut(MovedCopies& copies, GR_Layer* source)
{
    copies.Add(source, MovedCopies::Line({3000, 3000}, {3010.5, 3000}));
    copies.Add(source, MovedCopies::Line({3005, 2995}, {3005, 3005.25}));
    copies.Add(source, MovedCopies::Line({3000, 3000 + GR_Grid::Step}, {2990, 3001}));
}

// A few strokes in a drawing of many: their moved paths are looked up one by one rather than in a walk of the store.
// Copies moved onto the other layer's paths share those.
void FewAmongMany(MovedCopies& copies, GR_Layer* source)
{
    GR_Layer* many = DrawingTestSupport::AddLayerOnTop(*source->GetDrawing());
    for (int i = 0; i < 40; ++i)
        copies.Add(many, MovedCopies::Line({200.0 + 5 * i, 300}, {202.0 + 5 * i, 310}));
    copies.Add(source, MovedCopies::Line({180, 300}, {182, 310}));
    copies.Add(source, MovedCopies::Line({100, 0}, {140, 1}));
    copies.Add(source, MovedCopies::Line({100, 0}, {140, 1.5}));
}

// Two lines crossing with no cut: a layer that is not planar, as a file written by another program may hold it.
void UncutCrossing(MovedCopies& copies, GR_Layer* source)
{
    copies.Add(source, MovedCopies::Line({80, 30}, {90, 30}));
    MovedCopies::AddUnsearched(source, MovedCopies::Line({100, 0}, {110, 10}));
    MovedCopies::AddUnsearched(source, MovedCopies::Line({100, 10}, {110, 0}));
}

struct MoveCase
{
    const char* name;
    MovedCopies::Scene scene;
    GR_Matrix2x3 matrix;
    // Whether the move lets the copies in without a search among them.
    bool shortcut;
    bool eachTwice = false;
};

class DrawingAccessMovedCopiesTest : public DrawingAccessTest, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(DrawingAccessMovedCopiesTest, CopiesOfAGridMoveComeOutAsTheFullSearchLeavesThem)
{
    const MoveCase& c = GetParam();
    MovedCopies full(m_context, m_palettes);
    MovedCopies shortcut(m_context, m_palettes);
    const std::string searched = full.CopyAndDescribe(c.scene, c.matrix, MovedCopies::Full, c.eachTwice);
    const std::string copied = shortcut.CopyAndDescribe(c.scene, c.matrix, MovedCopies::Shortcut, c.eachTwice);
    ExpectAlike(shortcut, full, copied, searched);
    MovedCopies held(m_context, m_palettes);
    const std::string copiedHeld = held.CopyAndDescribe(c.scene, c.matrix, MovedCopies::Held, c.eachTwice);
    ExpectAlike(held, full, copiedHeld, searched);
    EXPECT_EQ(held.TookShortcut(), c.shortcut);
    // The whole layer by its attributes: one copy a stroke.
    if (!c.eachTwice) {
        MovedCopies layer(m_context, m_palettes);
        const std::string copiedLayer = layer.CopyAndDescribe(c.scene, c.matrix, MovedCopies::Layer);
        ExpectAlike(layer, full, copiedLayer, searched);
        EXPECT_EQ(layer.TookShortcut(), c.shortcut);
        EXPECT_TRUE(layer.InvariantsHold());
        EXPECT_TRUE(layer.CopiesChecked());
    }
    EXPECT_TRUE(full.InvariantsHold());
    EXPECT_TRUE(shortcut.InvariantsHold());
    EXPECT_TRUE(shortcut.SourceWasChecked());
    EXPECT_EQ(shortcut.TookShortcut(), c.shortcut);
    // Either way the copies' layer is known to be planar: the next move of them may take the shortcut.
    EXPECT_TRUE(full.CopiesChecked());
    EXPECT_TRUE(shortcut.CopiesChecked());
}

// The copies land on the unmoved lines, next to their sources, on their sources, or far from anything. A move by any
// vector lands on the grid: each moved point is rounded onto it, all by the same grid step within the exact extent,
// so even a move that rounds each point on its own keeps a near miss a miss. Moves that are not grid moves are
// searched in full either way.
INSTANTIATE_TEST_SUITE_P(
    Moves, DrawingAccessMovedCopiesTest,
    ::testing::Values(
        MoveCase{"WholeUnits", GridLines, MoveBy(20, 0), true},
        MoveCase{"GridSteps", GridLines, MoveBy(3 * GR_Grid::Step, -7 * GR_Grid::Step), true},
        MoveCase{"Fractional", GridLines, MoveBy(3.3, -0.7), true},
        MoveCase{"HalfAGridStep", GridLines, MoveBy(GR_Grid::Step / 2, 2.5), true},
        MoveCase{"LessThanAGridStep", GridLines, MoveBy(GR_Grid::Step / 4, 0), true},
        MoveCase{"OverlappingTheSources", GridLines, MoveBy(5, 5), true},
        MoveCase{"FarAway", GridLines, MoveBy(-1000.25, 2000.125), true},
        MoveCase{"BeyondTheExactExtent", GridLines, MoveBy(5000, 0), false},
        MoveCase{"Rotated", GridLines, GR_Matrix2x3::CreateRotate(std::numbers::pi / 7), false},
        MoveCase{"QuarterTurn", GridLines, GR_Matrix2x3::CreateRotate(std::numbers::pi / 2), false},
        MoveCase{"Scaled", GridLines, GR_Matrix2x3::CreateScale(GR_Vector2d(2, 2)), false},
        MoveCase{"CurvesCutByALine", GridLinesAndCircle, MoveBy(20, 0), true},
        MoveCase{"CurvesOnTheirSources", GridLinesAndCircle, MoveBy(0, 0), true},
        MoveCase{"NearMissRoundedPointByPoint", NearMiss, MoveBy(3.3, -0.7), true},
        MoveCase{"NearMissWholeUnits", NearMiss, MoveBy(20, 0), true},
        MoveCase{"EachCopiedTwice", GridLines, MoveBy(20, 0), true, true},
        MoveCase{"FewAmongMany", FewAmongMany, MoveBy(20, 0), true},
        MoveCase{"FewAmongManyFractional", FewAmongMany, MoveBy(-4.9, 0.3), true},
        MoveCase{"NearlyHalfAGridStep", GridLines, MoveBy(0.45 * GR_Grid::Step, -0.45 * GR_Grid::Step), true},
        MoveCase{"FarOutWholeUnits", FarOut, MoveBy(20, -3), true},
        MoveCase{"FarOutNearlyHalfAGridStep", FarOut, MoveBy(1 + 0.45 * GR_Grid::Step, -0.45 * GR_Grid::Step), false},
        MoveCase{"FarOutPastTheExactExtent", FarOut, MoveBy(1100.5, 0), false}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// A layer holding an uncut crossing (as a file written elsewhere may) is not known to be planar: a grid move of it
// searches in full and its copies come out cut as the full search cuts them, in a layer known to be planar then.
TEST_F(DrawingAccessMovedCopiesTest, CopiesOfAnUncutCrossingComeOutCutAsTheFullSearchCutsThem)
{
    MovedCopies full(m_context, m_palettes);
    MovedCopies shortcut(m_context, m_palettes);
    const std::string searched = full.CopyAndDescribe(UncutCrossing, MoveBy(20, 0), MovedCopies::Full);
    const std::string copied = shortcut.CopyAndDescribe(UncutCrossing, MoveBy(20, 0), MovedCopies::Shortcut);
    ExpectAlike(shortcut, full, copied, searched);
    EXPECT_FALSE(shortcut.SourceWasChecked());
    EXPECT_FALSE(shortcut.TookShortcut());
    EXPECT_TRUE(shortcut.CopiesChecked());
    // The single line and the crossing's two lines cut into four pieces at its middle.
    EXPECT_EQ(shortcut.CopiesStrokeCount(), 5);
}

// Forced through the shortcut, the same copies stay uncut: what the mark keeps the shortcut from.
TEST_F(DrawingAccessMovedCopiesTest, CopiesOfAnUncutCrossingForcedThroughTheShortcutStayUncutAndUnmarked)
{
    MovedCopies full(m_context, m_palettes);
    MovedCopies forced(m_context, m_palettes);
    const std::string searched = full.CopyAndDescribe(UncutCrossing, MoveBy(20, 0), MovedCopies::Full);
    EXPECT_NE(forced.CopyAndDescribe(UncutCrossing, MoveBy(20, 0), MovedCopies::Forced), searched);
    EXPECT_FALSE(forced.CopiesChecked());
}

// The comparison tells a shortcut taken where it is not exact: a map that folds every stroke onto one line makes
// copies that overlap, which only the full search cuts.
TEST_F(DrawingAccessMovedCopiesTest, CopiesFoldedOntoOneLineDifferWhenForcedThroughTheShortcut)
{
    const GR_Matrix2x3 fold(GR_Vector2d(1, 0), GR_Vector2d(0, 0), GR_Point2d(0, 0));
    MovedCopies full(m_context, m_palettes);
    MovedCopies forced(m_context, m_palettes);
    const std::string searched = full.CopyAndDescribe(GridLines, fold, MovedCopies::Full);
    EXPECT_NE(forced.CopyAndDescribe(GridLines, fold, MovedCopies::Forced), searched);
}

} // namespace
