// Vector drawings to shapes: one shape per drawing placed in every frame, the coordinate limit and its factor,
// fills and lines of palette colours, gradients, textures, masks, and the palette information the movie carries.
#include "document/swfmodel/SwfTestSupport.h"
#include "graphics/support/DrawingTestSupport.h"

#include "document/flash/FL_ExportBitmap.h"
#include "document/flash/FL_ExportDrawing.h"
#include "document/flash/FL_FlashExport.h"
#include "document/flash/FL_SizeReporter.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/swfmodel/flaCharacterInfo.h"
#include "document/swfmodel/flaColorXForm.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFixedPoint.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaPalette.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_Texture.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace DrawingTestSupport;

// Builds drawings from palette colours, exports them into a 640 by 480 movie and checks the
// resulting shapes, placements, fills and written bytes. The fixture owns the movie, the palettes
// and the two exporters. A test makes an entry, adds a frame and passes both to Export, then looks
// the shape up by its depth in that frame. The ids below tie the colours put into the palette to
// the fills and lines the drawings ask for. Movie coordinates are fractions of the frame's width,
// so the frame is 1 wide and 0.75 high, with its centre at (0.5, 0.375).
constexpr int kExportDrawingTestWidth = 640;
constexpr int kExportDrawingTestHeight = 480;
constexpr long long kExportDrawingTestRed = 1001;
constexpr long long kExportDrawingTestLine = 1002;
constexpr long long kExportDrawingTestLinear = 1003;
constexpr long long kExportDrawingTestRadial = 1004;
constexpr long long kExportDrawingTestTexture = 1005;
constexpr long long kExportDrawingTestNoBitmap = 1006;
constexpr long long kExportDrawingTestTenMarkers = 1007;

// One export's worth of exporters over a 640 × 480 movie and a palette list of the colours above.
class ExportDrawingTest : public ::testing::Test
{
protected:
    ExportDrawingTest()
        : m_reporter(nullptr), m_palettes(false),
          m_exportMatrix(FL_FlashExport::Get12FieldsToFlashTransformation(4.0 / 3.0))
    {
        // The size and the ratio have to agree: 480 / 640 is 0.75 here, while the export matrix
        // above is made from the inverse, 640 / 480 = 4/3. Changing one constant means changing
        // both ratios and the expected numbers in the tests.
        m_movie.SetFrameSize(kExportDrawingTestWidth, kExportDrawingTestHeight);
        m_movie.SetAspectRatio(0.75);
        m_movie.SetPaletteData(true);
        CM_Palette* const palette = m_palettes.CreateNewPalette(UT_String("Main"), UT_String("Style"));
        AddColour(*palette, "Red", kExportDrawingTestRed, CM_Color::kSolid, {{0.0, CM_Rgba(255, 0, 0, 255)}});
        AddColour(*palette, "Ink", kExportDrawingTestLine, CM_Color::kSolid, {{0.0, CM_Rgba(0, 0, 90, 255)}});
        AddColour(*palette, "Sky", kExportDrawingTestLinear, CM_Color::kLinearGradient,
                  {{0.0, CM_Rgba(0, 0, 0, 255)}, {0.5, CM_Rgba(0, 128, 0, 255)}, {1.0, CM_Rgba(255, 255, 255, 255)}});
        AddColour(*palette, "Sun", kExportDrawingTestRadial, CM_Color::kRadialGradient,
                  {{0.0, CM_Rgba(255, 255, 0, 255)}, {1.0, CM_Rgba(255, 0, 0, 0)}});
        std::vector<std::pair<double, CM_Rgba>> ten;
        // The markers sit at 0, 1/9, 2/9 and so on up to 1, two more than the eight steps the
        // gradient test expects to find. The red values run from 0 to 180, so the cast to a byte
        // loses nothing.
        for (int marker = 0; marker < 10; ++marker)
            ten.emplace_back(marker / 9.0, CM_Rgba(static_cast<unsigned char>(marker * 20), 0, 0, 255));
        AddColour(*palette, "Ten", kExportDrawingTestTenMarkers, CM_Color::kLinearGradient, ten);
        auto* bitmap = new BM_PixelMap<BM_PixelRgb24>(16, 8);
        // Every byte gets the same value, which makes the bitmap one even grey. Its size of 16 by
        // 8 matters more: the texture test divides by these two numbers.
        std::fill_n(bitmap->GetPixelBuffer(), bitmap->GetPixelDataSize(), std::uint8_t{120});
        palette->AddColor(std::make_unique<CM_Texture>(UT_String("Cloth"), bitmap, true, kExportDrawingTestTexture));
        // This texture has an id but no bitmap, which is the case where a fill has to fall back to
        // a plain colour.
        palette->AddColor(std::make_unique<CM_Texture>(UT_String("Lost"), nullptr, true, kExportDrawingTestNoBitmap));
        // The drawing exporter takes the bitmap exporter by reference, so the bitmap exporter has
        // to exist first.
        m_bitmaps = std::make_unique<FL_ExportBitmap>(m_movie, 80, m_exportMatrix, m_reporter);
        m_exporter = std::make_unique<FL_ExportDrawing>(m_movie, *m_bitmaps, &m_palettes, m_exportMatrix, m_reporter);
    }

    static void AddColour(CM_Palette& palette, char const* name, long long id, CM_Color::enColorType type,
                          std::vector<std::pair<double, CM_Rgba>> const& markers)
    {
        // A solid colour gets a single marker at 0, a gradient one marker for each stop, in the
        // order given. The palette takes the finished colour, so all markers are added before the
        // move.
        auto colour = std::make_unique<CM_Color>(UT_String(name), type, id, true);
        for (auto const& [position, rgba] : markers)
            colour->AddColorMarker(CM_GradientData(position, rgba));
        palette.AddColor(std::move(colour));
    }

    // A drawing entry holding a new vector drawing of one stroke per path, each filled with the colour on its
    // side 0 and drawn with the line style.
    AS_DopeSheetDrawingObj* Entry(std::vector<GR_BezierPath2d> const& paths, long long fill,
                                  GR_LineStyle const& line = MakeHairLine(kExportDrawingTestLine))
    {
        auto* vector = new GR_VectorDrawingObj();
        GR_DrawingAccess access(nullptr);
        // The layer is created in whatever drawing the access object currently holds, so the new
        // drawing is set before the call and taken out again before it goes to the entry.
        access.SetCurrentDrawing(vector);
        std::vector<GR_StrokeData*> data;
        for (GR_BezierPath2d const& path : paths)
            data.push_back(new GR_StrokeData(MakeStrokeData(path, MakeColor(fill), {}, line)));
        access.CreateLayerAbove(data, GR_Layer::GeneralLayer, nullptr);
        // Pointers still in the list after the layer has been made are freed here. A slot that
        // holds null does no harm, since deleting null does nothing.
        for (GR_StrokeData* left : data)
            delete left;
        access.SetCurrentDrawing(nullptr);
        // The fixture keeps the entry until the test ends. The returned pointer stays good when
        // the list grows, because the entry itself lives on the heap and only the owning pointers
        // move.
        auto& entry = m_entries.emplace_back(std::make_unique<AS_DopeSheetDrawingObj>());
        entry->SetDrawingObj(vector);
        return entry.get();
    }

    // A drawing entry holding a new vector drawing with a square from (x0, y0) to (x1, y1), filled with the colour
    // inside and outlined with the line style.
    AS_DopeSheetDrawingObj* Square(double x0, double y0, double x1, double y1, long long fill,
                                   GR_LineStyle const& line = MakeHairLine(kExportDrawingTestLine))
    {
        return Entry({MakeRectanglePath(x0, y0, x1, y1)}, fill, line);
    }

    flaFrame& NewFrame()
    {
        // Adds one frame at the end and returns the last one. The hundred-frame test counts on the
        // movie starting without frames, so that its first call makes frame 0 and its last call
        // frame 99.
        m_movie.CreateFrames(1);
        return *m_movie.GetFrame(m_movie.GetFrameCount() - 1);
    }

    int Export(flaFrame& frame, int& depth, AS_DopeSheetDrawingObj* drawing, int clip = 0)
    {
        // Places the drawing untransformed and with its colours unchanged. The depth is passed by
        // reference and moves on past what was placed, so a test that needs the old value must
        // save it or set it again. The result is the number of placements the tests check, and the
        // last argument is the one the byte table calls singleLayer.
        return m_exporter->ExportDrawing(frame, depth, UT_String("drawing"), drawing, flaMatrix(), 0, flaColorXForm(),
                                         clip, 1.0f, false);
    }

    // The shape the frame shows at the depth.
    static flaGeometry* ShapeAt(flaFrame& frame, int depth)
    {
        // Gives null both when nothing sits at the depth and when the character there is not a
        // shape.
        flaCharacterInfo* const placement = frame.GetCharacterByDepth(depth);
        return placement ? dynamic_cast<flaGeometry*>(placement->GetCharacter()) : nullptr;
    }

    // Every fill colour of every part of the shape.
    static std::vector<flaColor const*> Fills(flaGeometry const& shape)
    {
        // The pointers lead into the shape's own style lists, so they are good for as long as the
        // shape is. That also lets a test compare them by address with the fills a run refers to.
        // The lists of all parts are joined, so a size of 1 means one fill in the whole shape.
        std::vector<flaColor const*> fills;
        for (std::size_t part = 0; part < shape.GetPartCount(); ++part) {
            flaColorList const& list = shape.GetPart(part)->GetFillStyles();
            for (std::size_t index = 0; index < list.size(); ++index)
                fills.push_back(list[index]);
        }
        return fills;
    }

    static std::vector<flaColor const*> Lines(flaGeometry const& shape)
    {
        // Works like Fills, on the line styles: the pointers belong to the shape and can be
        // compared with the line of a run.
        std::vector<flaColor const*> lines;
        for (std::size_t part = 0; part < shape.GetPartCount(); ++part) {
            flaColorList const& list = shape.GetPart(part)->GetLineStyles();
            for (std::size_t index = 0; index < list.size(); ++index)
                lines.push_back(list[index]);
        }
        return lines;
    }

    // The largest x and y of every point the shape's runs hold.
    static flaPoint MaxPoint(flaGeometry const& shape)
    {
        // The start value lies far below any exported coordinate, so the first point replaces it;
        // a shape without points would return it unchanged. Control points of curves count too.
        // Since the export turns y over, the largest y belongs to the lowest model y.
        flaPoint most(-1e9f, -1e9f);
        for (std::size_t part = 0; part < shape.GetPartCount(); ++part)
            for (auto const& run : shape.GetPart(part)->GetStrokes())
                for (flaPoint const& point : run.GetStroke()) {
                    most.x = std::max(most.x, point.x);
                    most.y = std::max(most.y, point.y);
                }
        return most;
    }

    flaPoint Exported(double x, double y) const
    {
        // Takes a model point to movie units, with z at 0. For example (1000, 500) becomes (0.2 +
        // 0.5, −0.1 + 0.375) = (0.7, 0.275).
        VS_Vector const image =
            m_exportMatrix.TransformVector(VS_Vector(static_cast<float>(x), static_cast<float>(y), 0.0f));
        return flaPoint(image.x, image.y);
    }

    // Model point → movie units through the placement matrix of the shape at the depth.
    static flaPoint Placed(flaFrame& frame, int depth, flaPoint const& point)
    {
        // Something must already be placed at the depth, because the placement is used without a
        // null check. Here c carries y into x and b carries x into y.
        flaMatrix const& m = frame.GetCharacterByDepth(depth)->GetMatrix();
        return flaPoint(m.a * point.x + m.c * point.y + m.tx, m.b * point.x + m.d * point.y + m.ty);
    }

    // Members are destroyed from the last to the first, so the order matters: the drawing exporter
    // goes before the bitmap exporter it refers to, and both go before the movie, the reporter,
    // the palettes and the matrix they were built with.
    flaMovie m_movie;
    FL_SizeReporter m_reporter;
    CM_PaletteList m_palettes;
    VS_Matrix m_exportMatrix;
    std::unique_ptr<FL_ExportBitmap> m_bitmaps;
    std::unique_ptr<FL_ExportDrawing> m_exporter;
    std::vector<std::unique_ptr<AS_DopeSheetDrawingObj>> m_entries;
};

} // namespace

TEST_F(ExportDrawingTest, ADrawingInAHundredFramesIsDefinedOnceAndPlacedInEach)
{
    AS_DopeSheetDrawingObj* const drawing = Square(0, 0, 500, 500, kExportDrawingTestRed);
    for (int index = 0; index < 100; ++index) {
        // Depths alternate between 3 and 4, which shows that the one shape is reused at a
        // different depth as well as in a different frame. Export changes depth, hence the copy on
        // the next line.
        int depth = 3 + index % 2;
        int const placedAt = depth;
        ASSERT_EQ(Export(NewFrame(), depth, drawing), 1);
        EXPECT_EQ(depth, placedAt + 1);
    }
    // Counting after all hundred exports is what proves the reuse; the loop below then checks that
    // each frame points to that same character.
    ASSERT_EQ(m_movie.GetCharacterCount(), 1u);
    flaCharacter* const shape = m_movie.GetCharacterAt(0);
    for (int index = 0; index < 100; ++index) {
        flaFrame& frame = *m_movie.GetFrame(index);
        ASSERT_EQ(frame.GetPlacements().size(), 1u) << index;
        EXPECT_EQ(frame.GetCharacterByDepth(3 + index % 2)->GetCharacter(), shape) << index;
    }
}

TEST_F(ExportDrawingTest, EmptyAndMissingDrawingsPlaceNothing)
{
    // Both exports share this variable, so finding it still at 1 afterwards shows that neither of
    // them used up a depth.
    int depth = 1;
    EXPECT_EQ(Export(NewFrame(), depth, nullptr), 0);
    auto& empty = m_entries.emplace_back(std::make_unique<AS_DopeSheetDrawingObj>());
    // This entry does have a drawing, but one without layers, which has to be treated like the
    // missing drawing above.
    empty->SetDrawingObj(new GR_VectorDrawingObj());
    EXPECT_EQ(Export(NewFrame(), depth, empty.get()), 0);
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(m_movie.GetCharacterCount(), 0u);
}

TEST_F(ExportDrawingTest, ADrawingPastTheCoordinateLimitIsReducedAndPlacedAtItsTrueSize)
{
    // q = 20 · 640 div 5000 = 2, so 20000 model units make 40000 > 32000: s = 0.8, placed with 1.25.
    AS_DopeSheetDrawingObj* const drawing =
        Square(0, 0, 20000, 20000, kExportDrawingTestRed, MakeThickLine(kExportDrawingTestLine, 10.0f));
    auto const* vector = dynamic_cast<GR_VectorDrawingObj const*>(drawing->GetDrawingObj());
    flaFrame& frame = NewFrame();
    int depth = 1;
    ASSERT_EQ(Export(frame, depth, drawing), 1);
    // This is the factor of the placement, the inverse of the reduction: 1 / 0.8 = 1.25.
    EXPECT_NEAR(m_exporter->GetShapeScale(vector), 1.25, 1e-9);
    flaGeometry* const shape = ShapeAt(frame, 1);
    ASSERT_NE(shape, nullptr);
    // 20000 · 0.8 = 16000, which exports to x = 16000 · 0.0002 + 0.5 = 3.7, while the true corner
    // is at 4.5. Enlarging 3.7 by 1.25 gives 4.625, so the placement also has to shift by −0.125.
    // That is scaling about the frame's centre, not about the movie's corner.
    flaPoint const reducedCorner = Exported(16000, 0);
    EXPECT_NEAR(MaxPoint(*shape).x, reducedCorner.x, 1e-5);
    flaPoint const placed = Placed(frame, 1, reducedCorner);
    flaPoint const trueCorner = Exported(20000, 0);
    EXPECT_NEAR(placed.x, trueCorner.x, 1e-5);
    EXPECT_NEAR(placed.y, trueCorner.y, 1e-5);
    std::vector<flaColor const*> const lines = Lines(*shape);
    ASSERT_EQ(lines.size(), 1u);
    // The line is reduced together with the outline, to 0.0032; the placement's factor of 1.25
    // brings it back to 0.004.
    EXPECT_NEAR(lines[0]->GetWidth(), 2 * 0.0002 * 10.0 * 0.8, 1e-7);

    // A second drawing entry that takes over the same vector drawing gets a shape of its own, reduced alike, since
    // it is placed with the same factor.
    AS_DopeSheetDrawingObj second(*drawing);
    flaFrame& next = NewFrame();
    // The first export moved the depth on, so it is set back to let the second shape be looked up
    // at depth 1 of its own frame.
    depth = 1;
    ASSERT_EQ(Export(next, depth, &second), 1);
    flaGeometry* const secondShape = ShapeAt(next, 1);
    // Compares addresses: the second entry must not be given the first entry's shape, although
    // both hold the same drawing.
    ASSERT_NE(secondShape, shape);
    EXPECT_NEAR(MaxPoint(*secondShape).x, reducedCorner.x, 1e-5);
    flaPoint const secondPlaced = Placed(next, 1, reducedCorner);
    EXPECT_NEAR(secondPlaced.x, trueCorner.x, 1e-5);
}

TEST_F(ExportDrawingTest, ADrawingWithinTheLimitKeepsItsSize)
{
    // With q = 2 from the test above, 15000 units make 30000 and stay under 32000. Without the
    // whole-number division q would be 2.56 and give 38400, so this size also pins down the
    // rounding of q.
    AS_DopeSheetDrawingObj* const drawing = Square(-100, -100, 15000, 100, kExportDrawingTestRed);
    flaFrame& frame = NewFrame();
    int depth = 1;
    ASSERT_EQ(Export(frame, depth, drawing), 1);
    EXPECT_EQ(m_exporter->GetShapeScale(dynamic_cast<GR_VectorDrawingObj const*>(drawing->GetDrawingObj())), 1.0);
    EXPECT_NEAR(MaxPoint(*ShapeAt(frame, 1)).x, Exported(15000, 0).x, 1e-5);
    // Both this and the factor above are compared exactly: a drawing that is not reduced has to
    // get an untouched placement, not one that is merely close to it.
    EXPECT_EQ(frame.GetCharacterByDepth(1)->GetMatrix(), flaMatrix());
}

TEST_F(ExportDrawingTest, FillsAndLinesTakeTheirPaletteColours)
{
    flaFrame& frame = NewFrame();
    int depth = 1;
    ASSERT_EQ(Export(frame, depth, Square(0, 0, 1000, 1000, kExportDrawingTestRed)), 1);
    flaGeometry* const shape = ShapeAt(frame, 1);
    ASSERT_NE(shape, nullptr);
    std::vector<flaColor const*> const fills = Fills(*shape);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->GetType(), flaColor::kSolid);
    EXPECT_EQ(fills[0]->GetColor(), flaRGBA(255, 0, 0, 255));
    EXPECT_EQ(fills[0]->GetPaletteColourId(), kExportDrawingTestRed);
    std::vector<flaColor const*> const lines = Lines(*shape);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0]->IsHairLine());
    EXPECT_EQ(lines[0]->GetColor(), flaRGBA(0, 0, 90, 255));

    // Every run of the square has the red fill on one side and nothing on the other.
    for (auto const& run : shape->GetPart(0)->GetStrokes()) {
        flaStyle const& style = run.GetStyle();
        // Adds two comparisons by address, so the sum is 1 only if the fill is on exactly one
        // side. It would be 0 for a run without the fill and 2 for a run with it on both sides,
        // which would leave no visible edge.
        EXPECT_EQ((style.GetFill0() == fills[0]) + (style.GetFill1() == fills[0]), 1);
        EXPECT_EQ(style.GetLine(), lines[0]);
    }

    // The palette information names every colour the shape uses.
    flaPalette const* const information = m_movie.GetPaletteInformation();
    ASSERT_NE(information, nullptr);
    for (flaColor const* colour : {fills[0], lines[0]}) {
        // The lookup goes by the key of the exported colour, and the id found there must lead back
        // to the palette colour.
        flaPalette::Colour const* const info = information->GetColourInformation(colour->GetKey());
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->colourId, colour->GetPaletteColourId());
        EXPECT_EQ(info->GetPaletteName(), UT_String("Main"));
    }
    EXPECT_EQ(information->GetColourInformation(fills[0]->GetKey())->colourName, UT_String("Red"));
}

// The gradient matrix maps the SWF gradient square onto the colour's unit gradient, then the fill's own layout
// (the drawing lays a gradient over its region's box: a linear one along the middle line from the left edge, a
// radial one in the inscribed ellipse), then the export matrix (scale 0.0002, −0.0002, shift (0.5, 0.375)).
TEST_F(ExportDrawingTest, GradientsKeepEightStepsWithTruncatedRatiosAndTheirMatrices)
{
    struct Row
    {
        long long colour;
        flaColor::ColorType type;
        std::vector<int> ratios;
        double scale; // a and d, hand-computed for the 1000-unit square
        double tx;
        double ty;
    };
    double const w = kExportDrawingTestWidth;
    // Linear: (W/1638.4) × 1000 (the box's width) × 0.0002; the square's centre (0.5, 0.5) goes to the box's
    // (500, 1000), then to (0.6, 0.175). Radial: (W/819.2) × 500 (the half width) × 0.0002; the centre (0, 0) goes
    // to the box's centre (500, 500), then to (0.6, 0.275).
    double const linear = w / 1638.4 * 1000.0 * 0.0002;
    // Both scales come to 0.078125, since the radial one has twice the factor on half the length:
    // 0.78125 · 500 against 0.390625 · 1000. The rows therefore differ in their shifts, not in
    // their scales.
    double const radial = w / 819.2 * 500.0 * 0.0002;
    // The expected ratios fit a factor just below 256 with the fraction cut off. The position 5/9
    // gives 142, where 255 would give 141, and 0.5 gives 127, where 256 would give 128. The row of
    // ten markers ends at 7/9, or 199: the last two markers are dropped and the rest are not
    // spread out to reach 255.
    std::vector<Row> const rows = {
        {kExportDrawingTestLinear, flaColor::kLinearGradient, {0, 127, 255}, linear, 0.6, 0.175},
        {kExportDrawingTestRadial, flaColor::kRadialGradient, {0, 255}, radial, 0.6, 0.275},
        {kExportDrawingTestTenMarkers,
         flaColor::kLinearGradient,
         {0, 28, 56, 85, 113, 142, 170, 199},
         linear,
         0.6,
         0.175},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.colour);
        flaFrame& frame = NewFrame();
        int depth = 1;
        ASSERT_EQ(Export(frame, depth, Square(0, 0, 1000, 1000, row.colour)), 1);
        // Earlier rows leave their shapes in the movie, but the lookup goes through this row's own
        // frame and so finds this row's shape.
        std::vector<flaColor const*> const fills = Fills(*ShapeAt(frame, 1));
        ASSERT_EQ(fills.size(), 1u);
        flaColor const& gradient = *fills[0];
        EXPECT_EQ(gradient.GetType(), row.type);
        std::vector<int> ratios;
        for (int step = 0; step < gradient.GetSteps().GetCount(); ++step)
            ratios.push_back(gradient.GetSteps().GetRatio(step));
        EXPECT_EQ(ratios, row.ratios);
        flaMatrix const& m = gradient.GetMatrix();
        EXPECT_NEAR(m.a, row.scale, 1e-7);
        // Positive although the export matrix negates y, so the layout's own y scale has to be
        // negative for the two signs to cancel.
        EXPECT_NEAR(m.d, row.scale, 1e-7);
        EXPECT_NEAR(m.b, 0.0, 1e-9);
        EXPECT_NEAR(m.c, 0.0, 1e-9);
        EXPECT_NEAR(m.tx, row.tx, 1e-6);
        EXPECT_NEAR(m.ty, row.ty, 1e-6);
    }
}

TEST_F(ExportDrawingTest, TexturesBecomeBitmapFillsOrHalfTransparentBlack)
{
    flaFrame& frame = NewFrame();
    int depth = 1;
    ASSERT_EQ(Export(frame, depth, Square(0, 0, 1000, 1000, kExportDrawingTestTexture)), 1);
    std::vector<flaColor const*> fills = Fills(*ShapeAt(frame, 1));
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->GetType(), flaColor::kBitmap);
    EXPECT_GE(fills[0]->GetBitmapId(), 0);
    flaMatrix const& m = fills[0]->GetMatrix();
    double const w = kExportDrawingTestWidth;
    // The scales are 0.16 and 0.32. Multiplied by the bitmap's 16 and 8 pixels, both give 2.56, so
    // the picture covers the same length in both directions whatever its proportions.
    EXPECT_NEAR(m.a, 20.0 * w / 16 * 0.0002, 1e-6);
    EXPECT_NEAR(m.d, 20.0 * w / 8 * 0.0002, 1e-6);
    EXPECT_NEAR(m.tx, 0.5, 1e-6);
    // Together with the x shift of 0.5 this is the export of the model point (0, 1), one unit
    // above the model's origin.
    EXPECT_NEAR(m.ty, -0.0002 + 0.375, 1e-6);

    flaFrame& lost = NewFrame();
    depth = 1;
    // A missing bitmap does not drop the drawing: it is still placed, and its outline keeps a
    // fill.
    ASSERT_EQ(Export(lost, depth, Square(0, 0, 1000, 1000, kExportDrawingTestNoBitmap)), 1);
    fills = Fills(*ShapeAt(lost, 1));
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->GetType(), flaColor::kSolid);
    EXPECT_EQ(fills[0]->GetColor(), flaRGBA(0, 0, 0, 128));
    // The replacement colour carries no link to the palette, so the texture's id must not show up
    // here.
    EXPECT_EQ(fills[0]->GetPaletteColourId(), 0);
}

TEST_F(ExportDrawingTest, AMatteMasksItsGroup)
{
    flaFrame& frame = NewFrame();
    int depth = 10;
    ASSERT_EQ(Export(frame, depth, Square(0, 0, 1000, 1000, kExportDrawingTestRed), 3), 1);
    // The count of 3 includes the matte itself: 10 + 3 − 1 = 12, so the mask covers depths 11 and
    // 12. The depth itself moves on by one, to where the first masked member goes.
    EXPECT_EQ(frame.GetCharacterByDepth(10)->GetClipDepth(), 12);
    EXPECT_EQ(depth, 11);
}

// Our reader puts the frame's centre at the origin (a static shape carries that move as its transformation), so
// every point reads back as the exported point less (0.5, 0.375).
TEST_F(ExportDrawingTest, TheWrittenShapeReadsBackWithItsOutlineAndColours)
{
    flaFrame& frame = NewFrame();
    int depth = 1;
    ASSERT_EQ(Export(frame, depth, Square(0, 0, 1000, 500, kExportDrawingTestRed)), 1);
    flaDump writer(kExportDrawingTestWidth, nullptr);
    m_movie.DumpMovieToBuffer(writer);
    std::vector<std::uint8_t> const bytes = writer.GetBuffer();

    flaMovie read;
    ASSERT_TRUE(read.ReadMovieFromBuffer(bytes.data(), static_cast<int>(bytes.size()), nullptr));
    flaGeometry* shape = nullptr;
    for (std::size_t index = 0; index < read.GetCharacterCount() && !shape; ++index)
        shape = dynamic_cast<flaGeometry*>(read.GetCharacterAt(index));
    ASSERT_NE(shape, nullptr);
    shape->BuildBloated();
    // The file holds whole twips, and 20 · 640 = 12800 of them make one movie unit. Points can
    // therefore come back slightly moved, and the check below allows one twip in each direction.
    double const twip = 1.0 / (20.0 * kExportDrawingTestWidth);
    std::vector<flaPoint> corners;
    flaPoint const centre(0.5f, 0.5f * kExportDrawingTestHeight / kExportDrawingTestWidth);
    // Makes the four corners as the reader should show them. For example (1000, 500) exports to
    // (0.7, 0.275) and becomes (0.2, −0.1) once the centre is taken off.
    for (double const x : {0.0, 1000.0})
        for (double const y : {0.0, 500.0}) {
            flaPoint const exported = Exported(x, y);
            corners.emplace_back(exported.x - centre.x, exported.y - centre.y);
        }
    std::size_t points = 0;
    bool red = false;
    for (std::size_t part = 0; part < shape->GetPartCount(); ++part)
        for (auto const& run : shape->GetPart(part)->GetStrokes()) {
            flaStyle const& style = run.GetStyle();
            // The red fill may lie on either side of a run, and the other side may have no fill at
            // all, hence the check for null.
            for (flaColor const* fill : {style.GetFill0(), style.GetFill1()})
                red = red || (fill && fill->GetColor() == flaRGBA(255, 0, 0, 255));
            for (flaPoint const& point : run.GetStroke()) {
                ++points;
                bool const onCorner = std::any_of(corners.begin(), corners.end(), [&](flaPoint const& corner) {
                    return std::abs(corner.x - point.x) <= twip && std::abs(corner.y - point.y) <= twip;
                });
                EXPECT_TRUE(onCorner) << point.x << ", " << point.y;
            }
        }
    // A closed outline of four edges needs five points, as its first corner comes back at the end.
    // Splitting it into several runs only adds points.
    EXPECT_GE(points, 5u);
    EXPECT_TRUE(red);
    flaPalette const* const information = read.GetExistingPaletteInformation();
    ASSERT_NE(information, nullptr);
    // At least the red fill and the ink line must have kept their palette information through
    // writing and reading.
    EXPECT_GE(information->GetKeyCount(), 2u);
}

namespace {

// An edge record as a reader lists it: kind (0 straight, 1 curve) and its two or four deltas in twips.
using ExportDrawingEdge = std::array<long long, 5>;

// The edge records the writer makes of a part's runs: a run that draws nothing is left out, every run starts with
// a move to its first point, edges of no length are dropped and a curve whose control is its start is a line.
std::vector<ExportDrawingEdge> ExportDrawingExpectedEdges(flaSubGeometry const& part, float twipsPerUnit)
{
    std::vector<ExportDrawingEdge> edges;
    auto twips = [twipsPerUnit](flaPoint const& point) {
        // Whole positions are rounded first and deltas are taken between the rounded values, so
        // errors do not add up along a run. Points at 0, 0.6 and 1.2 twips become 0, 1 and 1 and
        // end in the right place; rounding each step of 0.6 would end at 2.
        return std::array<long long, 2>{flaFixedPoint::Round(point.x * twipsPerUnit),
                                        flaFixedPoint::Round(point.y * twipsPerUnit)};
    };
    std::array<long long, 2> pen{0, 0};
    auto straightTo = [&](std::array<long long, 2> const& end) {
        // Nothing is recorded when both ends round to the same twip. The pen is already there and
        // needs no update.
        if (end == pen)
            return;
        edges.push_back({0, end[0] - pen[0], end[1] - pen[1], 0, 0});
        pen = end;
    };
    for (auto const& run : part.GetStrokes()) {
        flaStyle const& style = run.GetStyle();
        flaStroke const& points = run.GetStroke();
        // Equal fills on both sides, including none on both, show no edge, so without a line the
        // run is invisible. The test for an empty run also protects the call to front() below.
        if ((style.GetFill0() == style.GetFill1() && !style.GetLine()) || points.empty())
            continue;
        // The move itself is not listed, as the list holds edges only. Without this reset the
        // first delta would be measured from the end of the previous run.
        pen = twips(points.front());
        if (style.IsStraight()) {
            for (std::size_t index = 1; index < points.size(); ++index)
                straightTo(twips(points[index]));
            continue;
        }
        // Curves are stored as three points each: start, control and end. Six points thus give
        // curves at 0 and 3, and an incomplete group at the end is passed over. Deltas are still
        // measured from the pen, the rounded end of the edge before.
        for (std::size_t start = 0; start + 2 < points.size(); start += 3) {
            // Compares the points before rounding. A control point that merely rounds to the
            // start's twip still makes a curve, with a control delta of zero.
            if (points[start + 1] == points[start]) {
                straightTo(twips(points[start + 2]));
                continue;
            }
            auto const control = twips(points[start + 1]);
            auto const end = twips(points[start + 2]);
            // Drops a curve only if all three of its points fall on one twip.
            if (control == pen && end == control)
                continue;
            // The control point is given relative to the start, and the end relative to the
            // control point.
            edges.push_back({1, control[0] - pen[0], control[1] - pen[1], end[0] - control[0], end[1] - control[1]});
            pen = end;
        }
    }
    return edges;
}

} // namespace

// yaswfp and swf-parser, readers of their own, find in the written shape exactly the edges and deltas we wrote:
// lines of a square and the quadratics of a circle.
TEST_F(ExportDrawingTest, AnIndependentReaderFindsTheEdgesWeWrote)
{
    flaFrame& frame = NewFrame();
    int depth = 1;
    // The square ends at x = −200 and the circle begins at x = 500, so the outlines never meet and
    // no crossings change the edges.
    AS_DopeSheetDrawingObj* const drawing =
        Entry({MakeRectanglePath(-1500, -1000, -200, 800), MakeCirclePath(GR_Point2d(1200, 300), 700.0)},
              kExportDrawingTestRed);
    ASSERT_EQ(Export(frame, depth, drawing), 1);
    flaGeometry* const shape = ShapeAt(frame, 1);
    ASSERT_NE(shape, nullptr);
    // The expected edges are worked out from one part, so the comparison holds only if the shape
    // has no others.
    ASSERT_EQ(shape->GetPartCount(), 1u);
    std::vector<ExportDrawingEdge> const expected =
        ExportDrawingExpectedEdges(*shape->GetPart(0), static_cast<float>(kExportDrawingTestWidth) * 20.0f);
    // Makes sure that the circle really gave curves; otherwise the comparison would cover straight
    // edges alone.
    EXPECT_GT(std::count_if(expected.begin(), expected.end(), [](auto const& edge) { return edge[0] == 1; }), 0);

    flaDump writer(kExportDrawingTestWidth, nullptr);
    m_movie.DumpMovieToBuffer(writer);
    // The folder is removed when this object goes, so both readers have to run before the test
    // ends.
    QTemporaryDir folder;
    QString const file = folder.filePath("drawing.swf");
    ASSERT_TRUE(SwfTest::WriteFile(file, writer.GetBuffer()));
    QJsonObject const read = SwfTest::ReadWithYaswfp(file);
    QJsonArray const tags = read["tags"].toArray();
    QJsonArray records;
    for (auto const& tag : tags)
        if (tag.toObject()["kind"].toString() == "DefineShape3")
            records = tag.toObject()["Shapes"].toObject()["ShapeRecords"].toArray();
    std::vector<ExportDrawingEdge> found;
    for (auto const& value : records) {
        QJsonObject const record = value.toObject();
        // Style changes and the end record match neither kind and are passed over, just as the
        // expected list leaves them out.
        QString const kind = record["kind"].toString();
        if (kind == "StraightEdgeRecord")
            found.push_back({0, record["DeltaX"].toInt(), record["DeltaY"].toInt(), 0, 0});
        else if (kind == "CurvedEdgeRecord")
            found.push_back({1, record["ControlDeltaX"].toInt(), record["ControlDeltaY"].toInt(),
                             record["AnchorDeltaX"].toInt(), record["AnchorDeltaY"].toInt()});
    }
    EXPECT_EQ(found, expected);

    // swf-parser gives an edge's whole delta and, for a curve, the delta to its control point.
    std::vector<ExportDrawingEdge> parsed;
    for (auto const& tag : SwfTest::ReadWithSwfParser(file)["tags"].toArray()) {
        QJsonObject const object = tag.toObject();
        if (object["typeName"].toString() != "DefineShape")
            continue;
        for (auto const& value : object["shape"].toObject()["records"].toArray()) {
            QJsonObject const record = value.toObject();
            // Records of other types carry no edge and are skipped.
            if (record["type"].toInt() != 0)
                continue;
            QJsonObject const delta = record["delta"].toObject();
            if (!record.contains("controlDelta")) {
                parsed.push_back({0, delta["x"].toInt(), delta["y"].toInt(), 0, 0});
                continue;
            }
            QJsonObject const control = record["controlDelta"].toObject();
            int const cx = control["x"].toInt();
            int const cy = control["y"].toInt();
            // Turns the whole delta into the form used above by taking the control delta off. With
            // a control of (3, 1) and a whole delta of (10, 4), the second part is (7, 3).
            parsed.push_back({1, cx, cy, delta["x"].toInt() - cx, delta["y"].toInt() - cy});
        }
    }
    EXPECT_EQ(parsed, expected);
}

namespace {

// One drawing of the table below: how to build it and the first 16 hex digits of the SHA-1 of the movie it gives.
struct ExportDrawingBytesCase
{
    char const* name;
    std::function<GR_VectorDrawingObj*()> build;
    bool singleLayer;
    char const* digest;
};

// A drawing whose layers are made through the editing interface, one per list of stroke data.
GR_VectorDrawingObj* ExportDrawingBytesLayers(std::vector<std::vector<GR_StrokeData>> const& layers)
{
    // Works like the fixture's Entry, but copies the given stroke data, so the case's own lists
    // stay as they are and one drawing can get several layers.
    auto* vector = new GR_VectorDrawingObj();
    GR_DrawingAccess access(nullptr);
    access.SetCurrentDrawing(vector);
    for (auto const& strokes : layers) {
        std::vector<GR_StrokeData*> data;
        for (GR_StrokeData const& stroke : strokes)
            data.push_back(new GR_StrokeData(stroke));
        access.CreateLayerAbove(data, GR_Layer::GeneralLayer, nullptr);
        for (GR_StrokeData* left : data)
            delete left;
    }
    access.SetCurrentDrawing(nullptr);
    return vector;
}

// Rows of small three-point hair lines, 25 units apart, put straight into one pencil layer.
GR_VectorDrawingObj* ExportDrawingBytesRows(int count)
{
    auto* vector = new GR_VectorDrawingObj();
    GR_Layer* const layer = AddLayerOnTop(*vector, GR_Layer::PencilLayer);
    for (int i = 0; i < count; ++i) {
        // Forty strokes make a row, so 1000 of them fill 25 rows, with x from −500 to 475 and y
        // from −500 to 100. Each stroke fits into 10 by 10 units of its 25-unit cell and so
        // touches no neighbour.
        double const x = -500.0 + (i % 40) * 25.0;
        double const y = -500.0 + (i / 40) * 25.0;
        AddStroke(*layer, MakeStrokeData(MakePolylinePath({{x, y}, {x + 10.0, y + 5.0}, {x + 5.0, y + 10.0}}), {}, {},
                                         MakeHairLine(kExportDrawingTestLine)));
    }
    return vector;
}

} // namespace

// The merge of the simplified copy skips the crossing search among strokes that kept their geometry: the movies
// written must stay byte for byte those written when every stroke was searched (the digests were taken then).
TEST_F(ExportDrawingTest, MoviesStayByteForByteTheSame)
{
    auto const red = [] { return MakeColor(kExportDrawingTestRed); };
    auto const ink = MakeHairLine(kExportDrawingTestLine);
    GR_BezierPath2d const circle = MakeCirclePath(GR_Point2d(1200, 300), 700.0);
    GR_BezierPath2d const square = MakeRectanglePath(-1500, -1000, 1400, 800);
    // The third point lies 0.2 off the straight line between its neighbours. The second stroke of
    // that case passes through (0, −2000), right beside this point, so a crossing falls where the
    // zigzag may be thinned.
    GR_BezierPath2d const zigzag =
        MakePolylinePath({{-2000, -2000}, {-1000, -2000}, {0, -2000.2}, {1000, -2000}, {1500, -1000}, {2000, -2000}});
    std::vector<ExportDrawingBytesCase> const cases = {
        {"rows of small strokes", [] { return ExportDrawingBytesRows(1000); }, false, "c7e256bb712e6e4a"},
        {"filled square", [&] { return ExportDrawingBytesLayers({{MakeStrokeData(square, red(), {}, ink)}}); }, false,
         "b4d55c9a624c472b"},
        {"circle of cubics across a square",
         [&] {
             return ExportDrawingBytesLayers(
                 {{MakeStrokeData(square, red(), {}, ink), MakeStrokeData(circle, red(), {}, ink)}});
         },
         false, "734bd2ff1c7a8158"},
        {"zigzag thinned beside lines kept",
         [&] {
             return ExportDrawingBytesLayers(
                 {{MakeStrokeData(zigzag, {}, {}, ink),
                   MakeStrokeData(MakePolylinePath({{-2000, -1500}, {2000, -2500}}), {}, {}, ink)}});
         },
         false, "e085f3ac8c88ed83"},
        {"two overlapping layers",
         [&] {
             return ExportDrawingBytesLayers({{MakeStrokeData(square, red(), {}, ink)},
                                              {MakeStrokeData(circle, MakeColor(kExportDrawingTestLinear), {},
                                                              MakeThickLine(kExportDrawingTestLine, 6.0f))}});
         },
         false, "1f27d0bbc38b04da"},
        {"two overlapping layers in one",
         [&] {
             return ExportDrawingBytesLayers({{MakeStrokeData(square, red(), {}, ink)},
                                              {MakeStrokeData(circle, MakeColor(kExportDrawingTestRadial), {}, ink)}});
         },
         true, "4fde686d0436bbd2"},
    };
    for (ExportDrawingBytesCase const& test : cases) {
        // Each case gets a movie and exporters of its own, so nothing from an earlier case can
        // reach its bytes. The palettes and the matrix come from the fixture, so changing a colour
        // used here, the frame size or this setup changes the digests.
        flaMovie movie;
        movie.SetFrameSize(kExportDrawingTestWidth, kExportDrawingTestHeight);
        movie.CreateFrames(1);
        FL_ExportBitmap bitmaps(movie, 80, m_exportMatrix, m_reporter);
        FL_ExportDrawing exporter(movie, bitmaps, &m_palettes, m_exportMatrix, m_reporter);
        AS_DopeSheetDrawingObj entry;
        entry.SetDrawingObj(test.build());
        int depth = 1;
        ASSERT_EQ(exporter.ExportDrawing(*movie.GetFrame(0), depth, UT_String("drawing"), &entry, flaMatrix(), 0,
                                         flaColorXForm(), 0, 1.0f, test.singleLayer),
                  1)
            << test.name;
        flaDump writer(kExportDrawingTestWidth, nullptr);
        movie.DumpMovieToBuffer(writer);
        std::vector<std::uint8_t> const& bytes = writer.GetBuffer();
        // Hashes the whole file and keeps 16 hex digits. The hex text is in lower case, so the
        // digests in the table have to be as well.
        QByteArray const digest =
            QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                     QCryptographicHash::Sha1)
                .toHex()
                .left(16);
        EXPECT_EQ(digest.toStdString(), test.digest) << test.name << ", " << bytes.size() << " bytes";
    }
}
