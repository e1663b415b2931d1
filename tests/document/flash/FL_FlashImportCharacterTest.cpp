// SWF shapes to vector drawings: points through the movie-to-scene matrix, curve triples and straight runs, line
// styles, one layer per part, shapes with styles past their arrays, and drawings of our own export that come back
// looking as they were.
#include "document/swfmodel/SwfTestSupport.h"
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/support/SoftwarePicture.h"

#include "document/flash/FL_ExportBitmap.h"
#include "document/flash/FL_ExportDrawing.h"
#include "document/flash/FL_FlashExport.h"
#include "document/flash/FL_FlashImportCharacter.h"
#include "document/flash/FL_FlashImportPalette.h"
#include "document/flash/FL_SizeReporter.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/swfmodel/flaColorXForm.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaStroke.h"
#include "document/swfmodel/flaStyle.h"
#include "document/swfmodel/flaSubGeometry.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/drawing/GR_BitmapDrawingObj.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/imagefile/BM_QDTBitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace DrawingTestSupport;

// The import matrix of a movie of aspect 4:3 or narrower: 3750 × aspect drawing units per movie unit, y up.
VS_Matrix ImportCharacterMatrix(double aspect = 4.0 / 3.0)
{
    // The two branches meet at 4:3, where 3750 × 4/3 = 5000. A square movie gets 3750, while
    // anything wider stays at 5000. The y scale below is negated because movie coordinates run
    // downwards.
    float const scale = aspect > 4.0 / 3.0 ? 5000.0f : static_cast<float>(3750.0 * aspect);
    VS_Matrix matrix;
    matrix.Scale(scale, -scale, 0.0f);
    return matrix;
}

// A movie of 800 × 600 pixels with a colour importer over an empty palette list.
class FlashImportCharacterTest : public ::testing::Test
{
protected:
    FlashImportCharacterTest() : m_palettes(false)
    {
        m_movie.SetFrameSize(800, 600);
        m_importer = std::make_unique<FL_FlashImportPalette>(m_movie, m_palettes, UT_String("Clip"));
    }

    // The movie takes ownership of the new shape, so the raw pointer is fetched before the move.
    // The reference is good for as long as the movie keeps the character.
    flaGeometry& NewShape()
    {
        auto shape = std::make_unique<flaGeometry>(m_movie.GetNewCharacterId());
        flaGeometry* const made = shape.get();
        m_movie.AddNewCharacter(std::move(shape));
        return *made;
    }

    flaMovie m_movie;
    CM_PaletteList m_palettes;
    // Built from the movie and the palette list and therefore declared after them: members are
    // destroyed in reverse order, so the importer goes first.
    std::unique_ptr<FL_FlashImportPalette> m_importer;
    VS_Matrix m_matrix = ImportCharacterMatrix();
};

} // namespace

TEST_F(FlashImportCharacterTest, AStraightRunBecomesAPolylineWithACornerAtEveryPoint)
{
    flaGeometry& shape = NewShape();
    flaColor* const red = shape.AddChildGeometry()->CreateSolidColour(flaRGBA(255, 0, 0, 255), 0);
    // The importer is shown the shape before the conversion, so that it knows the red by the time
    // the stroke asks for it.
    m_importer->ImportShape(shape);
    // At a scale of 5000 a step of 0.1 becomes 500 drawing units, and the negated y turns the last
    // point into (500, -500).
    flaStroke const run{{0, 0}, {0.1f, 0}, {0.1f, 0.1f}};
    GR_StrokeData data;
    CreateStrokeData(run, flaStyle(true, red, nullptr, nullptr), m_matrix, *m_importer, data);
    ASSERT_EQ(data.m_path.GetNumPoints(), 3u);
    // As many boundaries as points means that the path has a corner at its middle point as well as
    // at its two ends.
    EXPECT_EQ(data.m_path.GetNumBoundaries(), 3u);
    GR_Point2d const expected[] = {{0, 0}, {500, 0}, {500, -500}};
    for (unsigned index = 0; index < 3; ++index) {
        EXPECT_NEAR(data.m_path.GetPoint(index).x, expected[index].x, 1e-3) << index;
        EXPECT_NEAR(data.m_path.GetPoint(index).y, expected[index].y, 1e-3) << index;
    }
    // The style names its first fill and nothing else, so side 0 is painted, side 1 is empty and
    // the line is a mere boundary.
    ASSERT_TRUE(data.m_color[0]);
    EXPECT_FALSE(data.m_color[1]);
    EXPECT_EQ(data.m_lineStyle.GetLineType(), GR_LineStyle::BoundaryLine);
}

TEST_F(FlashImportCharacterTest, CurveTriplesBecomeQuadraticsAndAnIncompleteTripleIsDropped)
{
    struct Case
    {
        std::size_t points;
        unsigned curves;
    };
    // Each curve takes three points of its own and shares none with its neighbour, so the count is
    // points / 3 rounded down: 6 points give 2 curves, and 7 or 8 still give 2. Fewer than three
    // points give an empty path rather than an error.
    for (Case const& c : {Case{3, 1}, Case{6, 2}, Case{7, 2}, Case{8, 2}, Case{2, 0}, Case{0, 0}}) {
        flaStroke run;
        // The y values alternate between 0 and 0.02, which keeps the middle point of each triple
        // off the line between its ends.
        for (std::size_t index = 0; index < c.points; ++index)
            run.emplace_back(0.01f * static_cast<float>(index), 0.02f * static_cast<float>(index % 2));
        GR_StrokeData data;
        CreateStrokeData(run, flaStyle(false, nullptr, nullptr, nullptr), m_matrix, *m_importer, data);
        EXPECT_EQ(data.m_path.GetNumBezier(), c.curves) << c.points;
        for (unsigned curve = 0; curve < c.curves; ++curve) {
            GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
            data.m_path.GetBezier(curve, bezier);
            EXPECT_EQ(bezier.GetDegree(), 2u) << c.points;
        }
    }
}

TEST_F(FlashImportCharacterTest, LinesAreHalfTheirWidthInDrawingUnitsAndHairlinesStayHairlines)
{
    flaGeometry& shape = NewShape();
    flaSubGeometry* const part = shape.AddChildGeometry();
    flaColor* const thick = part->CreateLineColour(0.01f, flaRGBA(0, 0, 0, 255), 0);
    // The slightly different blue gives the hairline a colour of its own, so that the ids compared
    // below can differ.
    flaColor* const hair = part->CreateLineColour(0.0f, flaRGBA(0, 0, 9, 255), 0);
    m_importer->ImportShape(shape);
    GR_LineStyle const wide = ConvertLineStyle(thick, m_matrix, *m_importer);
    EXPECT_EQ(wide.GetLineType(), GR_LineStyle::ThickLine);
    // The movie width 0.01 × 5000 makes 50 drawing units, and the thickness is half of that, 25. A
    // width of zero has no thickness to halve and becomes a hairline instead.
    EXPECT_NEAR(wide.GetThickness(), 25.0f, 1e-4f);
    EXPECT_EQ(wide.GetColorID(), m_importer->ConvertColor(thick, m_matrix)->GetColorID());
    GR_LineStyle const thin = ConvertLineStyle(hair, m_matrix, *m_importer);
    EXPECT_EQ(thin.GetLineType(), GR_LineStyle::HairLine);
    EXPECT_NE(thin.GetColorID(), wide.GetColorID());
    // A missing line colour is valid input and yields a line that is not drawn.
    EXPECT_EQ(ConvertLineStyle(nullptr, m_matrix, *m_importer).GetLineType(), GR_LineStyle::BoundaryLine);
}

TEST_F(FlashImportCharacterTest, EachPartBecomesALayerOfImportTypeInOrder)
{
    flaGeometry& shape = NewShape();
    // Both parts use the same green, so the two layers can't come from a difference in colour.
    for (float const x : {0.0f, 0.5f}) {
        flaSubGeometry* const part = shape.AddChildGeometry();
        flaColor* const fill = part->CreateSolidColour(flaRGBA(0, 200, 0, 255), 0);
        // The run repeats its first point at the end, which closes the triangle.
        part->AddStroke(std::make_unique<flaStroke>(flaStroke{{x, 0}, {x + 0.1f, 0}, {x + 0.1f, 0.1f}, {x, 0}}),
                        std::make_unique<flaStyle>(true, nullptr, fill, nullptr));
    }
    std::unique_ptr<GR_VectorDrawingObj> const drawing(
        FL_FlashImportCharacter::CreateDrawing(shape, *m_importer, m_matrix));
    ASSERT_NE(drawing, nullptr);
    std::vector<GR_Layer*> const layers = LayersOf(*drawing);
    ASSERT_EQ(layers.size(), 2u);
    for (std::size_t index = 0; index < 2; ++index) {
        EXPECT_EQ(layers[index]->GetLayerType(), kFlashImportLayerType);
        // There must be a stroke before the checks below dereference the first one.
        ASSERT_GT(layers[index]->GetStrokeCount(), 0);
    }
    // In drawing units the first part spans 0 to 500 and the second 2500 to 3000. The limits 1000
    // and 2000 lie between them, so swapped layers would fail.
    EXPECT_LT((*layers[0]->GetStrokes().begin())->GetPath().GetControlBox().GetMax().x, 1000.0);
    EXPECT_GT((*layers[1]->GetStrokes().begin())->GetPath().GetControlBox().GetMin().x, 2000.0);
}

// A DefineShape whose style change selects fill 5 of an array of one, and line 3 of an array of none: the reader
// gives no colour for them, and the drawing is made without them.
TEST_F(FlashImportCharacterTest, StylesPastTheirArraysGiveUnpaintedStrokes)
{
    using SwfTest::Field;
    std::string const records = "0 0 1 1 0 1" + Field(6, 5) + Field(0, 6) + Field(0, 6) + Field(5, 4) + Field(3, 2) +
                                "1 1" + Field(7, 4) + "1" + Field(200, 9) + Field(0, 9) + "1 1" + Field(7, 4) + "0 1" +
                                Field(200, 9) + "1 1" + Field(7, 4) + "1" + Field(-200, 9) + Field(-200, 9) + "000000";
    // The body is the character id 1, the bounds in 10-bit fields, the style arrays and the
    // records. The arrays hold one solid red fill and a line count of zero; the two 4-bit fields
    // after them announce 4 bits per fill index and 2 per line index, which must agree with the
    // widths used in the records.
    SwfTest::Bytes const body =
        SwfTest::Join({SwfTest::Bytes{1, 0},
                       SwfTest::FromBits(Field(10, 5) + Field(0, 10) + Field(400, 10) + Field(0, 10) + Field(400, 10)),
                       SwfTest::Bytes{1, 0x00, 255, 0, 0, 0}, SwfTest::FromBits(Field(4, 4) + Field(2, 4) + records)});
    SwfTest::Bytes const bytes =
        SwfTest::Movie(SwfTest::Join({SwfTest::TagHeader(2, static_cast<std::uint32_t>(body.size())), body}));
    flaMovie read;
    ASSERT_TRUE(read.ReadMovieFromBuffer(bytes.data(), static_cast<int>(bytes.size()), nullptr));
    auto* const shape = dynamic_cast<flaGeometry*>(read.GetCharacter(1));
    ASSERT_NE(shape, nullptr);
    // A shape read from bytes gets BuildBloated before its conversion and DestroyBloated after it.
    // The shapes assembled by hand above receive their strokes directly and go without.
    shape->BuildBloated();
    FL_FlashImportPalette importer(read, m_palettes, UT_String("Damaged"));
    std::unique_ptr<GR_VectorDrawingObj> const drawing(
        FL_FlashImportCharacter::CreateDrawing(*shape, importer, ImportCharacterMatrix(read.GetAspectRatio())));
    shape->DestroyBloated();
    ASSERT_NE(drawing, nullptr);
    for (GR_Layer const* layer : LayersOf(*drawing))
        for (GR_VectorStroke const* stroke : layer->GetStrokes())
            EXPECT_EQ(stroke->GetLineStyle().GetLineType(), GR_LineStyle::BoundaryLine);
}

namespace {

// The movie has the 4:3 shape that the export matrix is made for. The drawings of the first test
// lie between 0 and 400 on both axes, and the picture size is chosen to match.
constexpr int kRoundTripWidth = 640;
constexpr int kRoundTripHeight = 480;
constexpr int kRoundTripPicture = 400;
// Fixed ids let the drawings name colours of the source palette.
constexpr long long kRoundTripRed = 3001;
constexpr long long kRoundTripInk = 3002;
constexpr long long kRoundTripSky = 3003;
constexpr long long kRoundTripSun = 3004;
constexpr long long kRoundTripCloth = 3005;

// Drawings exported by our exporter into a 640 × 480 movie, written, read back and imported: into the project they
// came from (the movie carries palette information) or into an empty one (it carries none).
class FlashImportRoundTripTest : public ::testing::TestWithParam<bool>
{
protected:
    FlashImportRoundTripTest()
        : m_source(false), m_exportMatrix(FL_FlashExport::Get12FieldsToFlashTransformation(4.0 / 3.0))
    {
        // The source list holds one palette with a colour of each kind. It serves as the palette
        // for rendering the originals and, when the movie carries palette information, as the
        // import target too.
        CM_Palette* const palette = m_source.CreateNewPalette(UT_String("Main"), UT_String("Style"));
        AddColour(*palette, "Red", kRoundTripRed, CM_Color::kSolid, {{0.0, CM_Rgba(220, 30, 30, 255)}});
        AddColour(*palette, "Ink", kRoundTripInk, CM_Color::kSolid, {{0.0, CM_Rgba(0, 0, 90, 255)}});
        AddColour(*palette, "Sky", kRoundTripSky, CM_Color::kLinearGradient,
                  {{0.0, CM_Rgba(0, 0, 0, 255)}, {1.0, CM_Rgba(255, 255, 255, 255)}});
        AddColour(*palette, "Sun", kRoundTripSun, CM_Color::kRadialGradient,
                  {{0.0, CM_Rgba(255, 255, 0, 255)}, {1.0, CM_Rgba(0, 128, 255, 255)}});
        // Smooth, so that what JPEG loses stays small; the two directions tell a flipped layout.
        auto* cloth = new BM_PixelMap<BM_PixelRgb24>(16, 16);
        for (unsigned y = 0; y < 16; ++y)
            for (unsigned x = 0; x < 16; ++x) {
                auto* pixel = reinterpret_cast<std::uint8_t*>(cloth->GetPixelAt(x, y));
                pixel[0] = static_cast<std::uint8_t>(40 + 10 * x);
                pixel[1] = 120;
                pixel[2] = static_cast<std::uint8_t>(40 + 10 * y);
            }
        palette->AddColor(std::make_unique<CM_Texture>(UT_String("Cloth"), cloth, true, kRoundTripCloth));
    }

    // Markers are pairs of a position from 0 to 1 and a colour. A solid colour has a single marker
    // at 0.
    static void AddColour(CM_Palette& palette, char const* name, long long id, CM_Color::enColorType type,
                          std::vector<std::pair<double, CM_Rgba>> const& markers)
    {
        auto colour = std::make_unique<CM_Color>(UT_String(name), type, id, true);
        for (auto const& [position, rgba] : markers)
            colour->AddColorMarker(CM_GradientData(position, rgba));
        palette.AddColor(std::move(colour));
    }

    // A drawing of one layer: each path filled on its side 0 with its colour and drawn with the line.
    static GR_VectorDrawingObj* Drawing(std::vector<std::pair<GR_BezierPath2d, UT_SharedPtr<GR_Color>>> const& paths,
                                        GR_LineStyle const& line)
    {
        // The caller owns the returned drawing.
        auto* vector = new GR_VectorDrawingObj();
        GR_DrawingAccess access(nullptr);
        access.SetCurrentDrawing(vector);
        std::vector<GR_StrokeData*> data;
        for (auto const& [path, colour] : paths)
            data.push_back(new GR_StrokeData(MakeStrokeData(path, colour, {}, line)));
        access.CreateLayerAbove(data, GR_Layer::GeneralLayer, nullptr);
        // The stroke data stays with this function after the layer is made, so it is deleted here.
        for (GR_StrokeData* left : data)
            delete left;
        // Detaches the access from the drawing before the drawing is handed out.
        access.SetCurrentDrawing(nullptr);
        return vector;
    }

    // The drawing exported, written and read back, and the read shape imported into the palette list.
    std::unique_ptr<GR_VectorDrawingObj> RoundTrip(GR_VectorDrawingObj* drawing, CM_PaletteList& into)
    {
        // Null means that the written movie could not be read or held no shape. The drawing is
        // handed over to the dope sheet entry, so a caller must give up its own ownership and
        // finish rendering the original before the call.
        flaMovie movie;
        movie.SetFrameSize(kRoundTripWidth, kRoundTripHeight);
        movie.SetAspectRatio(4.0 / 3.0);
        // The test parameter decides here whether the movie carries palette information, and so
        // whether the import can find the original colours again.
        movie.SetPaletteData(GetParam());
        FL_SizeReporter reporter(nullptr);
        FL_ExportBitmap bitmaps(movie, 95, m_exportMatrix, reporter);
        FL_ExportDrawing exporter(movie, bitmaps, &m_source, m_exportMatrix, reporter);
        AS_DopeSheetDrawingObj entry;
        entry.SetDrawingObj(drawing);
        // The frame has to exist before GetFrame(0) is used for the export.
        movie.CreateFrames(1);
        int depth = 1;
        exporter.ExportDrawing(*movie.GetFrame(0), depth, UT_String("drawing"), &entry, flaMatrix(), 0, flaColorXForm(),
                               0, 1.0f, false);
        flaDump writer(kRoundTripWidth, nullptr);
        movie.DumpMovieToBuffer(writer);
        std::vector<std::uint8_t> const bytes = writer.GetBuffer();
        flaMovie read;
        if (!read.ReadMovieFromBuffer(bytes.data(), static_cast<int>(bytes.size()), nullptr))
            return nullptr;
        flaGeometry* shape = nullptr;
        // The first character that is a shape is taken. Others, such as the bitmap behind a
        // texture, fail the cast and are passed over, so no character id is assumed.
        for (std::size_t index = 0; index < read.GetCharacterCount() && !shape; ++index)
            shape = dynamic_cast<flaGeometry*>(read.GetCharacterAt(index));
        if (!shape)
            return nullptr;
        shape->BuildBloated();
        FL_FlashImportPalette importer(read, into, UT_String("Back"));
        std::unique_ptr<GR_VectorDrawingObj> imported(
            FL_FlashImportCharacter::CreateDrawing(*shape, importer, ImportCharacterMatrix(read.GetAspectRatio())));
        shape->DestroyBloated();
        // Comes after the last conversion, and fills the two id lists that the test inspects.
        importer.FinalizeImport(m_newPalettes, m_addedColours);
        return imported;
    }

    // The share of pixels whose channels all lie within 24 levels of the other picture's.
    static double MatchingShare(QImage const& a, QImage const& b)
    {
        // Pictures of different sizes, or null ones, count as no match; this also keeps the
        // division below from meeting zero pixels.
        if (a.size() != b.size() || a.isNull())
            return 0;
        int matching = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                QRgb const p = a.pixel(x, y);
                QRgb const q = b.pixel(x, y);
                // The comparison yields 0 or 1 per pixel, and one channel out of range is enough
                // for 0. Alpha is not compared. At 400 × 400 a share of 0.98 lets 3200 of 160000
                // pixels differ, which leaves room for smoothed edges.
                matching += std::abs(qRed(p) - qRed(q)) <= 24 && std::abs(qGreen(p) - qGreen(q)) <= 24 &&
                            std::abs(qBlue(p) - qBlue(q)) <= 24;
            }
        return static_cast<double>(matching) / (a.width() * a.height());
    }

    CM_PaletteList m_source;
    VS_Matrix m_exportMatrix;
    std::vector<CM_ColorId_t> m_newPalettes;
    std::vector<CM_ColorId_t> m_addedColours;
};

} // namespace

TEST_P(FlashImportRoundTripTest, ExportedDrawingsComeBackLookingAsTheyWere)
{
    bool const withInformation = GetParam();
    struct Case
    {
        char const* name;
        std::vector<std::pair<GR_BezierPath2d, UT_SharedPtr<GR_Color>>> paths;
        GR_LineStyle line;
    };
    // The fills are placed so that a wrong matrix shows. The linear gradient runs from x = 40 to x
    // = 360, the full width of its square. The radial one has the circle's own centre and its
    // radius of 150, so the last marker falls on the outline. The texture's axes are 320 long and
    // start at (40, 40), just like the square it fills. These three have boundary lines, so no
    // drawn outline hides an error at the edge.
    std::vector<Case> const cases{
        {"solid squares with a hairline",
         {{MakeRectanglePath(40, 40, 200, 160), MakeColor(kRoundTripRed)},
          {MakeRectanglePath(220, 100, 360, 360), MakeColor(kRoundTripRed)}},
         MakeHairLine(kRoundTripInk)},
        {"a thick outline",
         {{MakeCirclePath(GR_Point2d(200, 200), 120), MakeColor(kRoundTripRed)}},
         MakeThickLine(kRoundTripInk, 12)},
        {"a linear gradient",
         {{MakeRectanglePath(40, 40, 360, 360),
           new GR_Color(CM_ColorId_t::FromValue(kRoundTripSky),
                        GR_Color::CalculateMatrixFrom2Point(GR_Point2d(40, 0), GR_Point2d(360, 0)))}},
         GR_LineStyle(GR_LineStyle::BoundaryLine, CM_ColorId_t(0), 1.0f)},
        {"a radial gradient",
         {{MakeCirclePath(GR_Point2d(200, 200), 150),
           new GR_Color(CM_ColorId_t::FromValue(kRoundTripSun),
                        GR_Matrix2x3(GR_Vector2d(150, 0), GR_Vector2d(0, 150), GR_Point2d(200, 200)))}},
         GR_LineStyle(GR_LineStyle::BoundaryLine, CM_ColorId_t(0), 1.0f)},
        {"a texture",
         {{MakeRectanglePath(40, 40, 360, 360),
           new GR_Color(CM_ColorId_t::FromValue(kRoundTripCloth),
                        GR_Matrix2x3(GR_Vector2d(320, 0), GR_Vector2d(0, 320), GR_Point2d(40, 40)))}},
         GR_LineStyle(GR_LineStyle::BoundaryLine, CM_ColorId_t(0), 1.0f)},
    };
    for (Case const& c : cases) {
        std::unique_ptr<GR_VectorDrawingObj> source(Drawing(c.paths, c.line));
        // Rendered first, because the call to RoundTrip takes the drawing away.
        QImage const expected = SoftwarePicture(*source, m_source, kRoundTripPicture);
        // Declared outside RoundTrip because the imported drawing refers to its colours by id and
        // is rendered with this list afterwards.
        CM_PaletteList fresh(false);
        CM_PaletteList& into = withInformation ? m_source : fresh;
        // With palette information the import has to find the existing colours again, so this
        // count must not change and both id lists stay empty. Without it, the colours go into one
        // new palette.
        std::size_t const coloursBefore = m_source.GetPalette(std::size_t{0})->GetColorCount();
        std::unique_ptr<GR_VectorDrawingObj> const imported = RoundTrip(source.release(), into);
        ASSERT_NE(imported, nullptr) << c.name;
        QImage const picture = SoftwarePicture(*imported, into, kRoundTripPicture);
        EXPECT_GE(MatchingShare(expected, picture), 0.98) << c.name;
        if (withInformation) {
            EXPECT_EQ(m_source.GetPalette(std::size_t{0})->GetColorCount(), coloursBefore) << c.name;
            EXPECT_TRUE(m_newPalettes.empty()) << c.name;
            EXPECT_TRUE(m_addedColours.empty()) << c.name;
        } else {
            EXPECT_EQ(m_newPalettes.size(), 1u) << c.name;
        }
        // The list belongs to the fixture and lives through all cases, so it is emptied before the
        // next case expects exactly one entry.
        m_newPalettes.clear();
    }
}

// Runs each parameterised test of the fixture twice, with false and then true, including those
// defined further down.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutPaletteInformation, FlashImportRoundTripTest, ::testing::Bool());

namespace {

// A smooth 32 × 24 picture, with alpha falling from top to bottom when asked.
BM_Bitmap* RoundTripPicture(bool withAlpha)
{
    // Red rises with x to 30 + 6 × 31 = 216 and green falls with y to 200 - 5 × 23 = 85, so both
    // directions can be told apart. Alpha falls from 255 to 140 and never nears zero, where the
    // colour could not be recovered from premultiplied values. The caller owns the map.
    auto* map = new BM_PixelMap<BM_PixelRgba32>(32, 24);
    for (unsigned y = 0; y < 24; ++y)
        for (unsigned x = 0; x < 32; ++x) {
            auto* pixel = reinterpret_cast<std::uint8_t*>(map->GetPixelAt(x, y));
            pixel[0] = static_cast<std::uint8_t>(30 + 6 * x);
            pixel[1] = static_cast<std::uint8_t>(200 - 5 * y);
            pixel[2] = 90;
            pixel[3] = static_cast<std::uint8_t>(withAlpha ? 255 - 5 * y : 255);
        }
    return map;
}

} // namespace

// A bitmap drawing becomes a shape filled with its bitmap; it comes back as a drawing whose texture fill covers the
// picture's box as the picture did, alpha included.
TEST_P(FlashImportRoundTripTest, ExportedBitmapDrawingsComeBackAsTextureFills)
{
    for (bool const withAlpha : {false, true}) {
        GR_BitmapDrawingObj source(new BM_QDTBitmap(RoundTripPicture(withAlpha)));
        // Maps 5000 × 3750 drawing units, 2500 and 1875 to either side of the origin, onto -1 to 1
        // on both axes. That area is 4:3 like the 400 × 300 picture, so nothing is stretched.
        VS_Matrix const view = VS_Matrix::CreateScale(VS_Vector(2.0f / 5000.0f, 2.0f / 3750.0f, 1.0f));
        QImage const expected = SoftwarePicture(source, m_source, 400, 300, view);

        flaMovie movie;
        movie.SetFrameSize(kRoundTripWidth, kRoundTripHeight);
        movie.SetAspectRatio(4.0 / 3.0);
        FL_SizeReporter reporter(nullptr);
        FL_ExportBitmap bitmaps(movie, 95, m_exportMatrix, reporter);
        AS_DopeSheetDrawingObj entry;
        // The entry gets a second drawing with pixels of its own, because the first is a local
        // object that it could not take over.
        entry.SetDrawingObj(new GR_BitmapDrawingObj(new BM_QDTBitmap(RoundTripPicture(withAlpha))));
        movie.CreateFrames(1);
        bitmaps.ExportBitmap(*movie.GetFrame(0), 1, UT_String("picture"), &entry, flaMatrix(), 0, flaColorXForm(), 0);
        flaDump writer(kRoundTripWidth, nullptr);
        movie.DumpMovieToBuffer(writer);
        std::vector<std::uint8_t> const bytes = writer.GetBuffer();

        flaMovie read;
        ASSERT_TRUE(read.ReadMovieFromBuffer(bytes.data(), static_cast<int>(bytes.size()), nullptr));
        flaGeometry* shape = nullptr;
        for (std::size_t index = 0; index < read.GetCharacterCount() && !shape; ++index)
            shape = dynamic_cast<flaGeometry*>(read.GetCharacterAt(index));
        ASSERT_NE(shape, nullptr);
        // The order is the same as in RoundTrip: build, convert, destroy.
        shape->BuildBloated();
        CM_PaletteList into(false);
        FL_FlashImportPalette importer(read, into, UT_String("Picture"));
        std::unique_ptr<GR_VectorDrawingObj> const imported(
            FL_FlashImportCharacter::CreateDrawing(*shape, importer, ImportCharacterMatrix(read.GetAspectRatio())));
        shape->DestroyBloated();
        ASSERT_NE(imported, nullptr);
        ASSERT_EQ(into.GetPaletteCount(), 1u);
        ASSERT_EQ(into.GetPalette(std::size_t{0})->GetColorCount(), 1u);
        EXPECT_NE(dynamic_cast<CM_Texture const*>(into.GetPalette(std::size_t{0})->GetColor(0)), nullptr);
        // The same view is used for both pictures, so a texture fill that is shifted, scaled or
        // flipped lowers the share.
        EXPECT_GE(MatchingShare(expected, SoftwarePicture(*imported, into, 400, 300, view)), 0.98) << withAlpha;
    }
}

// Every cut and a run of flipped bytes of an exported movie of gradients, a texture and lines read and converted:
// whatever the reader keeps converts without crashing.
TEST_P(FlashImportRoundTripTest, CutAndCorruptedMoviesConvertWithoutCrashing)
{
    flaMovie movie;
    movie.SetFrameSize(kRoundTripWidth, kRoundTripHeight);
    movie.SetPaletteData(GetParam());
    FL_SizeReporter reporter(nullptr);
    FL_ExportBitmap bitmaps(movie, 80, m_exportMatrix, reporter);
    FL_ExportDrawing exporter(movie, bitmaps, &m_source, m_exportMatrix, reporter);
    AS_DopeSheetDrawingObj entry;
    // One movie brings together a gradient, a texture and a thick line, so the damage below can
    // fall on the data of each kind.
    entry.SetDrawingObj(
        Drawing({{MakeCirclePath(GR_Point2d(200, 200), 150),
                  new GR_Color(CM_ColorId_t::FromValue(kRoundTripSun),
                               GR_Matrix2x3(GR_Vector2d(150, 0), GR_Vector2d(0, 150), GR_Point2d(200, 200)))},
                 {MakeRectanglePath(0, 0, 100, 100),
                  new GR_Color(CM_ColorId_t::FromValue(kRoundTripCloth),
                               GR_Matrix2x3(GR_Vector2d(50, 0), GR_Vector2d(0, 50), GR_Point2d(0, 0)))}},
                MakeThickLine(kRoundTripInk, 6)));
    movie.CreateFrames(1);
    int depth = 1;
    exporter.ExportDrawing(*movie.GetFrame(0), depth, UT_String("d"), &entry, flaMatrix(), 0, flaColorXForm(), 0, 1.0f,
                           false);
    flaDump writer(kRoundTripWidth, nullptr);
    movie.DumpMovieToBuffer(writer);
    std::vector<std::uint8_t> const whole = writer.GetBuffer();
    // Takes the bytes by value and carries out the whole import. Nothing is checked beyond getting
    // through it, and a movie that the reader refuses is an accepted outcome.
    auto convertAll = [&](std::vector<std::uint8_t> bytes) {
        // The header's length names the whole file: the reader stops where the bytes end.
        flaMovie read;
        if (!read.ReadMovieFromBuffer(bytes.data(), static_cast<int>(bytes.size()), nullptr))
            return;
        CM_PaletteList into(false);
        FL_FlashImportPalette importer(read, into, UT_String("Cut"));
        // Unlike the round trip this converts every shape, since damage may leave several
        // characters or none.
        for (std::size_t index = 0; index < read.GetCharacterCount(); ++index)
            if (auto* shape = dynamic_cast<flaGeometry*>(read.GetCharacterAt(index))) {
                shape->BuildBloated();
                // The drawing is deleted at once; a null result is fine too, as deleting null does
                // nothing.
                delete FL_FlashImportCharacter::CreateDrawing(*shape, importer,
                                                              ImportCharacterMatrix(read.GetAspectRatio()));
                shape->DestroyBloated();
            }
        std::vector<CM_ColorId_t> palettes;
        std::vector<CM_ColorId_t> colours;
        // Finalizing runs even when no shape was converted, so it is also tried on an empty
        // import.
        importer.FinalizeImport(palettes, colours);
    };
    // The step spreads at most 60 cuts over the file: 6000 bytes give a step of 101 and cuts at
    // 20, 121, 222 and so on. The added 1 keeps the step from being zero for a file shorter than
    // 60 bytes, which would loop forever.
    for (std::size_t cut = 20; cut < whole.size(); cut += 1 + whole.size() / 60)
        convertAll(std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<long>(cut)));
    // Starting at 30 leaves the signature and the file length in the first 8 bytes intact, so the
    // damage reaches the content. The condition keeps all four changed bytes inside the buffer.
    for (std::size_t at = 30; at + 4 < whole.size(); at += 1 + whole.size() / 40) {
        // Each round starts from the undamaged bytes, so the damage doesn't add up. XOR with a
        // nonzero value is sure to change each byte it touches.
        std::vector<std::uint8_t> corrupted = whole;
        for (std::size_t offset = 0; offset < 4; ++offset)
            corrupted[at + offset] ^= 0xA5;
        convertAll(corrupted);
    }
}
