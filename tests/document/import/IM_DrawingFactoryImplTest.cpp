/*
 * Drives an IM_DrawingFactoryImpl through the begin, stroke and end calls an importer makes, then
 * inspects the finished drawings and the message handler that records refused input. The fixture
 * links a project, a palette manager and a framework to one factory. Calls nest as drawing,
 * optional clip, layer, stroke, and colours are set before the strokes they fill. The last part
 * describes clip cases as plain outlines and feeds the same data to the factory and to a
 * PostScript writer. Ghostscript's picture of the PostScript then serves as the reference for the
 * rendered drawing.
 */
#include "document/import/IM_DrawingFactoryImpl.h"
#include "document/import/IM_FrameworkImpl.h"
#include "document/import/IM_MessageHandlerImpl.h"
#include "document/import/IM_PaletteManagerImpl.h"
#include "document/import/support/ImportPictures.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/units/UT_Rect.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/color/CM_BaseColorObj.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/vector/VS_Matrix.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <sys/stat.h>

namespace IM_DrawingFactoryImplTest {

class Factory : public ::testing::Test
{
protected:
    // The framework receives the addresses of m_palettes and m_messages, so both are declared
    // before it and outlive it.
    Factory() : m_framework(&m_palettes, &m_messages)
    {
        // The project needs its default palette before the framework gets it, and the factory is
        // built last, on a framework that already has its project.
        m_project.InitializeEmptyAnim(UT_String(u"Scene"));
        m_project.CreateDefaultPalette();
        m_framework.SetProject(&m_project);
        m_factory = std::make_unique<IM_DrawingFactoryImpl>(nullptr, &m_framework);
    }
    ~Factory() override
    {
        // Members are destroyed after this body ends, so the factory is reset by hand to be gone
        // before the undo and redo state is cleared.
        m_factory.reset();
        m_palettes.ResetUndoRedo();
    }
    // Passes the number of knots, not of points. A knot is the index of a point where a segment
    // ends, so the last knot plus one is the number of points that must be supplied: knots 0, 3, 6
    // need seven.
    void Stroke(std::vector<int> knots, std::vector<SDK_Point> points)
    {
        m_factory->AddStroke(int(knots.size()), knots.data(), points.data());
    }
    // A closed square of four straight strokes.
    void Square(float x, float y, float side)
    {
        // Knots one apart make straight segments. The fifth point repeats the first, which closes
        // the outline.
        Stroke({0, 1, 2, 3, 4}, {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}});
    }
    // Answers null unless exactly one drawing is finished, so callers assert on the result before
    // using it.
    GR_VectorDrawingObj* OnlyDrawing()
    {
        auto& finished = m_factory->GetFinishedDrawings();
        return finished.size() == 1 ? finished[0] : nullptr;
    }

    CAnimationSetObj m_project;
    IM_PaletteManagerImpl m_palettes;
    IM_MessageHandlerImpl m_messages;
    IM_FrameworkImpl m_framework;
    std::unique_ptr<IM_DrawingFactoryImpl> m_factory;
};

} // namespace IM_DrawingFactoryImplTest

using IM_DrawingFactoryImplTest::Factory;

TEST_F(Factory, StrokesKeepTheirKnotsAndLayersFillTheirRegions)
{
    SDK_Palette* const palette = m_palettes.AddPalette("Fills");
    const SDK_ColorID* const red = m_palettes.AddColor(palette, SDK_RGBA{255, 0, 0, 255});
    m_factory->BeginDrawing();
    m_factory->BeginLayer();
    // A single knot ends no segment. The layer is expected to hold one stroke in the end, so this
    // call must add none and must not count as bad data either.
    Stroke({0}, {{0, 0}});
    // Seven points with knots 0, 3 and 6 are two cubics that share point 3, hence the two Beziers
    // expected below.
    Stroke({0, 3, 6}, {{0, 0}, {10, 0}, {20, 10}, {30, 0}, {40, -10}, {50, 0}, {60, 0}});
    m_factory->EndLayer();
    m_factory->BeginLayer();
    m_factory->SetCurrentColor(SDK_DrawingFactory::kFillSide, red);
    Square(100, 100, 50);
    m_factory->EndLayer();
    m_factory->EndDrawing();
    m_factory->BeginDrawing(); // described without a layer: no drawing
    m_factory->EndDrawing();
    EXPECT_FALSE(m_messages.HadBadData());

    GR_VectorDrawingObj* const drawing = OnlyDrawing();
    ASSERT_NE(drawing, nullptr);
    ASSERT_EQ(drawing->GetLayerCount(), 2);
    GR_Layer* const curves = drawing->GetLayerAt(0);
    ASSERT_EQ(curves->GetStrokeCount(), 1);
    EXPECT_EQ(curves->GetStrokeSnapshot().at(0)->GetPath().GetNumBezier(), 2u);
    GR_Layer* const filled = drawing->GetLayerAt(1);
    // The topology is brought up to date before a contour is looked up by point. The square runs
    // from 100 to 150 on both axes, so (125, 125) is its centre.
    filled->UpdateTopology();
    GR_Contour* const inside = filled->FindContainingContour(GR_Point2d(125, 125));
    ASSERT_NE(inside, nullptr);
    ASSERT_TRUE(bool(inside->GetInsideColor()));
    // The handle from the palette manager is read as a colour object here, and the colour IDs are
    // compared rather than the objects' addresses.
    EXPECT_EQ(inside->GetInsideColor()->GetColorID(), reinterpret_cast<const CM_BaseColorObj*>(red)->GetColorID());
}

TEST_F(Factory, AcceptsAClipPathOfMixedDegrees)
{
    m_factory->BeginDrawing();
    m_factory->BeginClip();
    m_factory->BeginLayer();
    // Knots 0, 1 and 4 give a line followed by a cubic, five points in all. The path is left open,
    // and it is the only layer in the clip, so there is nothing for it to clip.
    Stroke({0, 1, 4}, {{0, 0}, {10, 0}, {20, 10}, {30, 10}, {40, 0}});
    // A drawing must not show up among the finished ones while it is still being described.
    ASSERT_EQ(m_factory->GetFinishedDrawings().size(), 0u);
    m_factory->EndLayer();
    m_factory->EndClip();
    m_factory->EndDrawing();
    EXPECT_FALSE(m_messages.HadBadData());
}

TEST_F(Factory, ClippingKeepsWhatLiesInsideTheClipRegion)
{
    m_factory->BeginDrawing();
    m_factory->BeginClip();
    m_factory->BeginLayer();
    // The first layer after BeginClip supplies the clip region, here 0 to 100 on both axes. The
    // layers after it are the content being clipped.
    Square(0, 0, 100);
    m_factory->EndLayer();
    m_factory->BeginLayer();
    Stroke({0, 1}, {{20, 50}, {80, 50}});   // inside
    Stroke({0, 1}, {{200, 50}, {300, 50}}); // outside
    m_factory->EndLayer();
    m_factory->BeginLayer(); // far away: loses all its strokes
    Stroke({0, 1}, {{1000, 1000}, {1100, 1000}});
    m_factory->EndLayer();
    m_factory->EndClip();
    m_factory->EndDrawing();
    EXPECT_FALSE(m_messages.HadBadData());
    GR_VectorDrawingObj* const drawing = OnlyDrawing();
    ASSERT_NE(drawing, nullptr);
    int clipped = 0;
    // Counts strokes in layers of any other type. Zero at the end means that neither the clip
    // outline nor the far stroke was left behind in an ordinary layer.
    int strokesOutsideClipped = 0;
    for (int i = 0; i < drawing->GetLayerCount(); ++i) {
        GR_Layer* const layer = drawing->GetLayerAt(unsigned(i));
        // The surviving content is expected in one layer of this type. The inner stroke starts at
        // x = 20 and the outer one at x = 200, so the bound of 150 tells them apart. The layer
        // must also hold at least one stroke, or the bound would be met by an empty layer.
        if (layer->GetLayerType() == GR_Layer::IllustratorLayer) {
            ++clipped;
            for (const GR_VectorStroke* stroke : layer->GetStrokes())
                EXPECT_LT(stroke->GetPath().GetPoint(0).x, 150.0);
            EXPECT_GT(layer->GetStrokeCount(), 0);
        } else {
            strokesOutsideClipped += layer->GetStrokeCount();
        }
    }
    EXPECT_EQ(clipped, 1);
    EXPECT_EQ(strokesOutsideClipped, 0);
}

TEST_F(Factory, RefusesBadDataAndCallsOutOfOrder)
{
    // Some cases below claim far more points or knots than these arrays hold. The factory has to
    // refuse them from the knots or the count alone, before it reads the arrays.
    SDK_Point points[4] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    SDK_Point nan[2] = {{0, 0}, {std::nanf(""), 1}};
    SDK_Matrix2x3 const identity{1, 0, 0, 1, 0, 0};
    // Differs from the identity in one entry, so a refusal can be put down to the infinity.
    SDK_Matrix2x3 const infinite{1, 0, 0, 1, INFINITY, 0};
    SDK_Palette* const palette = m_palettes.AddPalette("P");
    SDK_Gradient gradient{};
    gradient.m_count = 1;
    const SDK_GradientID* const shade = m_palettes.AddGradient(palette, gradient);
    // An address the palette manager never gave out. It has to be recognised as unknown by its
    // value, since there is no colour object to read there.
    auto const* bogus = reinterpret_cast<const SDK_ColorID*>(std::uintptr_t(0x5A5A5A50));
    // One misuse per row: a label for failure messages, whether the loop opens a layer first, and
    // the call itself. Rows about colour and width need no layer, and the first three depend on
    // there being none.
    struct Case
    {
        const char* what;
        bool inLayer;
        std::function<void()> call;
    } const cases[] = {
        {"stroke outside a layer", false,
         [&] {
             Stroke({0, 1}, {{0, 0}, {1, 1}});
         }},
        {"layer closed without one open", false, [&] { m_factory->EndLayer(); }},
        {"clip closed without one open", false, [&] { m_factory->EndClip(); }},
        {"knots not increasing", true,
         [&] {
             // The last two knots are equal, which would make a segment of length zero.
             Stroke({0, 2, 2}, {{0, 0}, {1, 1}, {2, 2}});
         }},
        {"negative knot", true,
         [&] {
             Stroke({-1, 1}, {{0, 0}, {1, 1}});
         }},
        {"degree four", true,
         [&] {
             // A span of four points is one more than a cubic has.
             Stroke({0, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
         }},
        {"too many points", true,
         [&] {
             int knots[2] = {0, 70000};
             // The single span of 70000 would need 70001 points, while the array holds four.
             m_factory->AddStroke(2, knots, points);
         }},
        {"knot count beyond a path", true,
         [&] {
             int knots[2] = {0, 1};
             // Claims 1073741824 knots with two in the array, so the count must be judged before
             // the knots are walked.
             m_factory->AddStroke(1 << 30, knots, points);
         }},
        {"null knots", true, [&] { m_factory->AddStroke(2, nullptr, points); }},
        {"not a number", true,
         [&] {
             int knots[2] = {0, 1};
             m_factory->AddStroke(2, knots, nan);
         }},
        {"colour never handed out", false, [&] { m_factory->SetCurrentColor(SDK_DrawingFactory::kFillSide, bogus); }},
        {"stroke colour never handed out", false, [&] { m_factory->SetCurrentStrokeColor(bogus); }},
        {"gradient passed as a colour", false,
         [&] {
             // The handle is a real one but belongs to a gradient, so checking that it was handed
             // out is not enough; its kind matters too.
             m_factory->SetCurrentColor(SDK_DrawingFactory::kFillSide, reinterpret_cast<const SDK_ColorID*>(shade));
         }},
        {"placement not finite", false,
         [&] { m_factory->SetCurrentColor(SDK_DrawingFactory::kFillSide, shade, infinite); }},
        {"width not finite", false, [&] { m_factory->SetCurrentStrokeWidth(INFINITY); }},
    };
    // The same gradient with a finite placement must be accepted. That shows the later refusal
    // comes from the infinite entry and not from the gradient.
    m_factory->SetCurrentColor(SDK_DrawingFactory::kFillSide, shade, identity);
    ASSERT_FALSE(m_messages.HadBadData());
    for (auto const& c : cases) {
        // Bad data stays recorded until cleared, so without this the first refusal would make the
        // later rows pass.
        m_messages.Clear();
        m_factory->BeginDrawing();
        if (c.inLayer)
            m_factory->BeginLayer();
        c.call();
        EXPECT_TRUE(m_messages.HadBadData()) << c.what;
        EXPECT_EQ(m_messages.GetFeatures().count(SDK_MessageHandler::OTHER), 1u) << c.what;
        // Closes a layer only where one was opened, because an unmatched EndLayer is itself one of
        // the refusals under test.
        if (c.inLayer)
            m_factory->EndLayer();
        m_factory->EndDrawing();
    }
    // A refused stroke must leave nothing behind, not even a part of it, in the drawings that were
    // finished anyway.
    for (GR_VectorDrawingObj* drawing : m_factory->GetFinishedDrawings())
        for (int i = 0; i < drawing->GetLayerCount(); ++i)
            EXPECT_EQ(drawing->GetLayerAt(unsigned(i))->GetStrokeCount(), 0);
}

TEST_F(Factory, ReportsItsConstantsAndCancelsOnlyWithAProgressWindow)
{
    EXPECT_EQ(m_factory->GetModelWidth(), 2500.0);
    // Exact comparison works here because 1/1024 is a power of two and has no rounding error as a
    // double.
    EXPECT_EQ(m_factory->GetRoundingQuantum(), 1.0 / 1024);
    EXPECT_FALSE(m_factory->CancelImport());
    EXPECT_EQ(m_factory->GetFramework(), &m_framework);
}

namespace IM_DrawingFactoryImplTest {

// One closed outline: a start point, then segments of one point (a line) or three (a cubic Bezier).
struct Outline
{
    SDK_Point start;
    // A segment leaves out its own start, which is the last point of the segment before it or the
    // outline's start. The last segment has to end at the start point.
    std::vector<std::vector<SDK_Point>> segments;
};

struct FilledOutline
{
    Outline outline;
    SDK_RGBA colour;
};

// Shapes filled under a clip, over a grey field of 400 units square that lies outside the clip.
struct ClipCase
{
    const char* name;
    Outline clip;
    // Painted in list order, so where shapes overlap the later one covers the earlier.
    std::vector<FilledOutline> shapes;
};

constexpr int kClipPicture = 300;    // pixels across
// 600 less 400 leaves 100 units on each side. On 300 pixels a unit is half a pixel, so the field
// covers pixels 50 to 250.
constexpr double kClipField = 600.0; // the 400-unit field with the fit margin on each side
constexpr SDK_RGBA kClipGrey{192, 192, 192, 255};

Outline Polygon(std::vector<SDK_Point> corners)
{
    // Needs at least one corner, as front() on an empty vector is undefined. The start is repeated
    // as a last segment, so three corners give three lines.
    Outline outline{corners.front(), {}};
    for (std::size_t i = 1; i < corners.size(); ++i)
        outline.segments.push_back({corners[i]});
    outline.segments.push_back({corners.front()});
    return outline;
}

// A circle of four cubic arcs.
Outline Circle(float cx, float cy, float r)
{
    // Length of the control handles that bring a cubic close to a quarter circle. For a radius of
    // 100 they are 55.23 units long.
    const float k = 0.5523f * r;
    return {{cx + r, cy},
            {{{cx + r, cy + k}, {cx + k, cy + r}, {cx, cy + r}},
             {{cx - k, cy + r}, {cx - r, cy + k}, {cx - r, cy}},
             {{cx - r, cy - k}, {cx - k, cy - r}, {cx, cy - r}},
             {{cx + k, cy - r}, {cx + r, cy - k}, {cx + r, cy}}}};
}

std::vector<ClipCase> ClipCases()
{
    // Used as the clip of the third case, where it contains the whole circle and so must change
    // nothing. In the fourth case the clip ends at 90 and the circle begins at 200, so the picture
    // should show the bare field.
    const Outline field = Polygon({{0, 0}, {400, 0}, {400, 400}, {0, 400}});
    return {
        {"triangle over a band",
         Polygon({{50, 40}, {360, 80}, {180, 370}}),
         {{Polygon({{0, 120}, {400, 120}, {400, 260}, {0, 260}}), {32, 64, 128, 255}}}},
        {"circle over two overlapping boxes",
         Circle(200, 200, 150),
         {{Polygon({{20, 20}, {260, 20}, {260, 300}, {20, 300}}), {200, 40, 40, 255}},
          {Polygon({{150, 100}, {390, 100}, {390, 380}, {150, 380}}), {40, 160, 80, 255}}}},
        {"clip holding the whole shape", field, {{Circle(200, 200, 120), {240, 192, 16, 255}}}},
        {"clip beside the shape",
         Polygon({{10, 10}, {90, 10}, {90, 90}, {10, 90}}),
         {{Circle(280, 280, 80), {16, 96, 224, 255}}}},
    };
}

// The knots and points of the factory's stroke for an outline.
void OutlineStroke(const Outline& outline, std::vector<int>& knots, std::vector<SDK_Point>& points)
{
    // Replaces whatever the two vectors held. Each knot is the index of its segment's last point:
    // a triangle gives 0, 1, 2, 3 over four points, a circle 0, 3, 6, 9, 12 over thirteen.
    points = {outline.start};
    knots = {0};
    for (const auto& segment : outline.segments) {
        points.insert(points.end(), segment.begin(), segment.end());
        knots.push_back(int(points.size()) - 1);
    }
}

void PostScriptOutline(const Outline& outline, std::ostringstream& ps)
{
    ps << "newpath " << outline.start.x << ' ' << outline.start.y << " moveto\n";
    for (const auto& segment : outline.segments) {
        for (const SDK_Point& point : segment)
            ps << point.x << ' ' << point.y << ' ';
        // Both operators continue from the current point, which is why a segment's points suffice
        // without its start.
        ps << (segment.size() == 1 ? "lineto\n" : "curveto\n");
    }
    ps << "closepath\n";
}

void PostScriptColour(const SDK_RGBA& colour, std::ostringstream& ps)
{
    // PostScript takes components from 0 to 1, so 192 becomes about 0.753. Alpha is not written;
    // the colours in the cases are all opaque.
    ps << colour.r / 255.0 << ' ' << colour.g / 255.0 << ' ' << colour.b / 255.0 << " setrgbcolor\n";
}

// The case as PostScript on a page of the picture's size, the field placed as the fitted drawing is.
std::string PostScriptOf(const ClipCase& clipCase)
{
    std::ostringstream ps;
    // Paints the page white first, then scales by 0.5. The translation comes after the scale and
    // so counts in drawing units: the field's corner at 0 lands on 100 times 0.5, which is 50.
    ps << "%!PS\n1 1 1 setrgbcolor clippath fill\n" << kClipPicture / kClipField << " dup scale 100 100 translate\n";
    PostScriptColour(kClipGrey, ps);
    PostScriptOutline(Polygon({{0, 0}, {400, 0}, {400, 400}, {0, 400}}), ps);
    // The field is filled before the clip is set, so it stays whole. The saved state is restored
    // after the shapes to lift the clip.
    ps << "fill\ngsave\n";
    PostScriptOutline(clipCase.clip, ps);
    ps << "clip\n";
    for (const FilledOutline& shape : clipCase.shapes) {
        PostScriptColour(shape.colour, ps);
        PostScriptOutline(shape.outline, ps);
        ps << "fill\n";
    }
    ps << "grestore\nshowpage\n";
    return ps.str();
}

} // namespace IM_DrawingFactoryImplTest

TEST_F(Factory, ClippedImportsLookAsGhostscriptDrawsTheSamePostScript)
{
    using namespace IM_DrawingFactoryImplTest;
    QTemporaryDir folder;
    SDK_Palette* const palette = m_palettes.AddPalette("Clips");
    const std::vector<ClipCase> cases = ClipCases();
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const ClipCase& clipCase = cases[index];
        SCOPED_TRACE(clipCase.name);
        const QImage reference =
            ImportPictures::Ghostscript(PostScriptOf(clipCase), folder, QSize(kClipPicture, kClipPicture));
        // A null reference means there is no picture to compare with. Skipping returns from the
        // whole test, not just from this case.
        if (reference.isNull())
            GTEST_SKIP() << "Ghostscript draws the reference pictures";

        // Gives each outline a layer of its own, with the fill colour set before the stroke that
        // it fills.
        auto fill = [&](const Outline& outline, const SDK_RGBA& colour) {
            m_factory->BeginLayer();
            m_factory->SetCurrentColor(SDK_DrawingFactory::kFillSide, m_palettes.FindOrAddColor(palette, colour));
            std::vector<int> knots;
            std::vector<SDK_Point> points;
            OutlineStroke(outline, knots, points);
            Stroke(knots, points);
            m_factory->EndLayer();
        };
        m_factory->BeginDrawing();
        fill(Polygon({{0, 0}, {400, 0}, {400, 400}, {0, 400}}), kClipGrey);
        m_factory->BeginClip();
        // The first layer in the clip is its region. The PostScript does not paint that outline,
        // and with the field's own grey it could not be told from the field behind it.
        fill(clipCase.clip, kClipGrey);
        for (const FilledOutline& shape : clipCase.shapes)
            fill(shape.outline, shape.colour);
        m_factory->EndClip();
        m_factory->EndDrawing();
        ASSERT_FALSE(m_messages.HadBadData());
        ASSERT_EQ(m_factory->GetFinishedDrawings().size(), 1u);
        // The test takes the drawing over and deletes it at the end of the pass. The factory's
        // list is then emptied, since it is reused and the next pass again expects exactly one
        // drawing.
        std::unique_ptr<GR_VectorDrawingObj> drawing(m_factory->GetFinishedDrawings()[0]);
        m_factory->GetFinishedDrawings().clear();

        // Centres the field on the origin and scales 600 units to a width of 2. The field's edges
        // come to about -0.667 and 0.667, which on 300 pixels spanning -1 to 1 are pixels 50 and
        // 250, as in the PostScript.
        const QImage picture = ImportPictures::Render(
            *drawing, m_framework.GetPaletteList(), QSize(kClipPicture, kClipPicture),
            VS_Matrix::CreateTranslate(VS_Vector(-200.0f, -200.0f, 0.0f)) *
                VS_Matrix::CreateScale(VS_Vector(float(2.0 / kClipField), float(2.0 / kClipField), 1.0f)));
        const auto [compared, agreeing] = ImportPictures::Compare(reference, picture);
        // More than 45000 of the 90000 pixels must take part, or a high share of agreement would
        // say little.
        ASSERT_GT(compared, kClipPicture * kClipPicture / 2);
        // Integer arithmetic: with 90000 pixels compared, at least 89100 must agree. A failure
        // here does not end the test, so the pictures are still saved and the remaining cases run.
        EXPECT_GE(agreeing, compared * 99 / 100) << agreeing << " of " << compared;
        if (agreeing < compared * 99 / 100) { // both pictures kept for a look
            reference.save(QDir::temp().filePath(QString("clip-gs-%1.png").arg(index)));
            picture.save(QDir::temp().filePath(QString("clip-qd-%1.png").arg(index)));
        }
    }
}
