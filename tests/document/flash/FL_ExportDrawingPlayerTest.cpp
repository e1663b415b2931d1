// Exported drawings, their shapes and their text layers, as a real player draws them, against our software
// renderer's frames of the same drawings through the same camera. Run by scripts/check-slow, which gives the folder in
// QD_SWF_PLAYER_FOLDER: the first test writes each movie and its reference frame there, the player's screenshots are
// taken, and the second test compares them. Without the folder both are skipped.
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/support/SoftwarePicture.h"
#include "graphics/support/TextTestSupport.h"

#include "document/flash/FL_ExportBitmap.h"
#include "document/flash/FL_ExportDrawing.h"
#include "document/flash/FL_FlashExport.h"
#include "document/flash/FL_SizeReporter.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/swfmodel/flaColorXForm.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaMatrix.h"
#include "document/swfmodel/flaMovie.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/text/GR_TextLayer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace DrawingTestSupport;

// At 200 × 160 pixels the 5000 units across give 4000 units down, so one pixel is 25 model units
// in both directions at zoom 1.
constexpr int kExportPlayerWidth = 200;
constexpr int kExportPlayerHeight = 160;
// The frame spans 5000 model units across, the origin at its centre.
constexpr double kExportPlayerModelWidth = 5000.0;
// Of the 32000 pixels in a frame, 0.98 lets 640 differ.
constexpr double kExportPlayerShare = 0.98;
// Glyph edges are anti-aliased differently by every rasteriser, and text is mostly edges.
constexpr double kExportPlayerTextShare = 0.97;
// The largest difference allowed in each of red, green and blue, on the 0 to 255 scale, with 24
// itself still accepted.
constexpr int kExportPlayerLevels = 24;

// Strokes and text layers name their colours by these ids alone, so each must be the id under
// which ExportPlayerScene adds the colour to its palette.
constexpr long long kExportPlayerRed = 11;
constexpr long long kExportPlayerInk = 12;
constexpr long long kExportPlayerLinear = 13;
constexpr long long kExportPlayerRadial = 14;
constexpr long long kExportPlayerTexture = 15;
constexpr unsigned kExportPlayerTextSize = 100;

QString ExportPlayerFolder()
{
    // An unset variable reads as an empty string, which is what both tests check before they skip.
    return qEnvironmentVariable("QD_SWF_PLAYER_FOLDER");
}

// One picture: the strokes of its one layer, the camera it is seen through, whether its edges are thin (hairlines,
// glyphs), whose pixels the comparison lets move by one, its text layers and the share of pixels that must match.
struct ExportPlayerPicture
{
    char const* name;
    // A function rather than a list, because each picture is drawn twice, once for the movie and
    // once for the reference, and each drawing is built from strokes of its own.
    std::function<std::vector<GR_StrokeData>()> strokes;
    double zoom;
    double degrees;
    bool hairline;
    // This and the share have defaults, so the pictures made of strokes alone can end their
    // initialisers at the hairline flag.
    std::function<void(GR_VectorDrawingObj&)> texts = {};
    double share = kExportPlayerShare;
};

UT_SharedPtr<GR_Color> ExportPlayerLaidOut(long long id, GR_Matrix2x3 const& layout)
{
    // The colour carries no markers or pixels of its own: it points at a palette entry by id and
    // adds the layout that places that gradient or texture in model units.
    return UT_SharedPtr<GR_Color>(new GR_Color(CM_ColorId_t::FromValue(id), layout));
}

GR_Matrix2x3 ExportPlayerLayout(double sx, double sy, double tx, double ty)
{
    // Scale first, then move: the layout takes the unit square to the area the fill spans. With
    // (1200, 1200, -600, -600) the corner (0, 0) goes to (-600, -600) and (1, 1) to (600, 600).
    GR_Matrix2x3 layout = GR_Matrix2x3::CreateScale(GR_Vector2d(sx, sy));
    layout.Translate(GR_Vector2d(tx, ty));
    return layout;
}

// A text layer at (x, y) in model units: a run in the face, and a second in its bold when asked.
void ExportPlayerAddText(GR_VectorDrawingObj& drawing, double x, double y, long long colour, char const* family,
                         std::u16string const& plain, std::u16string const& bold)
{
    auto* layer = new GR_TextLayer;
    // The node goes into the drawing before the layer is filled in; the layer pointer is kept and
    // the edits below reach the text through it.
    drawing.InsertTextNodeAt(TopPosition(drawing.GetTextRootnode()), *new GR_TextNode(layer));
    layer->translate(GR_Vector2d(x, y));
    layer->setFillColor(colour);
    TextTestSupport::MakeText(*layer, plain, TextTestSupport::FontId(family), kExportPlayerTextSize);
    if (!bold.empty()) {
        // Bold is switched on only after the plain run has been made, so it applies to the run
        // typed next and leaves the first as it was.
        layer->setBold(true);
        TextTestSupport::Type(*layer, bold);
    }
}

// Both tests walk this same list. A name becomes the stem of the picture's .swf, .png and
// .shot.png files, so it must be unique and fit for a file name.
std::vector<ExportPlayerPicture> ExportPlayerPictures()
{
    // Line style for shapes that show only their fill. The lambdas below capture it and the wave
    // by value, because they are called after this function has returned and its locals are gone.
    GR_LineStyle const none(GR_LineStyle::BoundaryLine, CM_ColorId_t(0), 1.0f);
    auto wave = [] {
        GR_BezierPath2d path;
        path.Append(GR_Point2d(-1800, -600), true);
        path.Append(GR_Point2d(-900, 1400), false);
        path.Append(GR_Point2d(0, -1400), false);
        path.Append(GR_Point2d(900, 600), true);
        path.Append(GR_Point2d(1500, 1200), true);
        return path;
    };
    return {
        {"export_solid",
         [none] {
             // Off centre on purpose of the check: at 25 units a pixel it covers columns 40 to 148
             // and rows 28 to 128, so a picture mirrored in either direction would not match.
             return std::vector{
                 MakeStrokeData(MakeRectanglePath(-1500, -1200, 1200, 1300), MakeColor(kExportPlayerRed), {}, none)};
         },
         1.0, 0.0, false},
        {"export_solid_camera",
         [none] {
             // The same rectangle as above, so that a mismatch here alone points to the camera's
             // placement rather than to the shape or its colour.
             return std::vector{
                 MakeStrokeData(MakeRectanglePath(-1500, -1200, 1200, 1300), MakeColor(kExportPlayerRed), {}, none)};
         },
         1.3, 25.0, false},
        {"export_linear",
         [none] {
             // The circle reaches from x = -1300 to 1700, and the layout starts at -1300 and is
             // 3000 wide, so the gradient runs exactly once from the left edge to the right.
             return std::vector{MakeStrokeData(
                 MakeCirclePath(GR_Point2d(200, 100), 1500),
                 ExportPlayerLaidOut(kExportPlayerLinear, ExportPlayerLayout(3000, 3000, -1300, 100)), {}, none)};
         },
         1.2, -30.0, false},
        {"export_radial",
         [none] {
             // The layout has the circle's own centre and radius, so the first marker falls on the
             // centre and the last on the rim.
             return std::vector{MakeStrokeData(
                 MakeCirclePath(GR_Point2d(-200, 0), 1700),
                 ExportPlayerLaidOut(kExportPlayerRadial, ExportPlayerLayout(1700, 1700, -200, 0)), {}, none)};
         },
         0.8, 40.0, false},
        {"export_texture",
         [none] {
             // One tile of the 64 × 64 checker covers the square.
             return std::vector{MakeStrokeData(
                 MakeRectanglePath(-600, -600, 600, 600),
                 ExportPlayerLaidOut(kExportPlayerTexture, ExportPlayerLayout(1200, 1200, -600, -600)), {}, none)};
         },
         1.5, 15.0, false},
        {"export_thick_line",
         [wave] { return std::vector{MakeStrokeData(wave(), {}, {}, MakeThickLine(kExportPlayerInk, 60.0f))}; }, 1.25,
         20.0, false},
        {"export_hairline",
         [] {
             // This picture is nearly all edge, one thin line on white, which is why its flag
             // below lets a pixel match a neighbour.
             return std::vector{
                 MakeStrokeData(MakePolylinePath({{-2000, -1500}, {1800, -1200}, {900, 1600}, {-1700, 900}}), {}, {},
                                MakeHairLine(kExportPlayerInk))};
         },
         1.25, 20.0, true},
        {.name = "export_text",
         .strokes = [] { return std::vector<GR_StrokeData>{}; },
         .zoom = 1.0,
         .degrees = 0.0,
         .hairline = true,
         .texts =
             [](GR_VectorDrawingObj& drawing) {
                 // Two layers without any stroke: one changes from plain to bold in mid-line, the
                 // other has a single run in another face. Both start at x = -2300, 8 pixels from
                 // the left edge.
                 ExportPlayerAddText(drawing, -2300, 400, kExportPlayerInk, "DejaVu Sans", u"Plain ", u"Bold");
                 ExportPlayerAddText(drawing, -2300, -1100, kExportPlayerRed, "FreeSans", u"Wavy AV", u"");
             },
         .share = kExportPlayerTextShare},
        {.name = "export_text_camera",
         .strokes =
             [none] {
                 // The text below starts at (-1900, -300), inside this rectangle, so the picture
                 // also shows whether text is drawn above the strokes.
                 return std::vector{MakeStrokeData(MakeRectanglePath(-2000, -1500, -800, 1500),
                                                   MakeColor(kExportPlayerRed), {}, none)};
             },
         .zoom = 1.2,
         .degrees = 15.0,
         .hairline = true,
         .texts =
             [](GR_VectorDrawingObj& drawing) {
                 ExportPlayerAddText(drawing, -1900, -300, kExportPlayerInk, "DejaVu Sans", u"Text ", u"over");
             },
         .share = kExportPlayerTextShare},
    };
}

// The palettes every picture draws with, and the drawing of a picture's strokes as one layer.
struct ExportPlayerScene
{
    ExportPlayerScene() : palettes(false)
    {
        CM_Palette* const palette = palettes.CreateNewPalette(UT_String("Main"), UT_String("Style"));
        Add(*palette, kExportPlayerRed, CM_Color::kSolid, {{0.0, CM_Rgba(210, 40, 30, 255)}});
        Add(*palette, kExportPlayerInk, CM_Color::kSolid, {{0.0, CM_Rgba(20, 20, 60, 255)}});
        // Marker positions run from 0 to 1 along the gradient; the green at 0.5 makes a wrong
        // interpolation or a lost middle marker visible.
        Add(*palette, kExportPlayerLinear, CM_Color::kLinearGradient,
            {{0.0, CM_Rgba(250, 220, 40, 255)}, {0.5, CM_Rgba(40, 160, 60, 255)}, {1.0, CM_Rgba(30, 60, 200, 255)}});
        Add(*palette, kExportPlayerRadial, CM_Color::kRadialGradient,
            {{0.0, CM_Rgba(255, 255, 255, 255)}, {1.0, CM_Rgba(200, 30, 120, 255)}});
        // Two by two cells of 32 pixels, large enough for the movie's JPEG to keep their colours.
        auto* checker = new BM_PixelMap<BM_PixelRgb24>(64, 64);
        // The pointer walks through all rows without a jump, so the rows must lie end to end. A
        // row is 64 × 3 = 192 bytes, a multiple of four, so even alignment to four bytes adds no
        // padding.
        std::uint8_t* bytes = checker->GetPixelBuffer();
        for (unsigned y = 0; y < 64; ++y)
            for (unsigned x = 0; x < 64; ++x, bytes += 3) {
                // The cell indices are summed and odd sums are dark: (40, 10) gives 1 + 0 and is
                // dark, (40, 40) gives 1 + 1 and is light.
                bool const dark = ((x / 32) + (y / 32)) % 2 != 0;
                bytes[0] = dark ? 40 : 230;
                bytes[1] = dark ? 90 : 210;
                bytes[2] = dark ? 160 : 120;
            }
        palette->AddColor(std::make_unique<CM_Texture>(UT_String("Checker"), checker, true, kExportPlayerTexture));
    }

    // Builds the colour completely, markers in the order given, before moving it into the palette;
    // after the move the local pointer is empty and must not be used.
    static void Add(CM_Palette& palette, long long id, CM_Color::enColorType type,
                    std::vector<std::pair<double, CM_Rgba>> const& markers)
    {
        auto colour = std::make_unique<CM_Color>(UT_String("colour"), type, id, true);
        for (auto const& [position, rgba] : markers)
            colour->AddColorMarker(CM_GradientData(position, rgba));
        palette.AddColor(std::move(colour));
    }

    // Makes a new drawing on every call and leaves it to the caller, so the movie and the
    // reference never share one. The strokes become a single layer and the texts are added after
    // it.
    static GR_VectorDrawingObj* Drawing(ExportPlayerPicture const& picture)
    {
        auto* drawing = new GR_VectorDrawingObj();
        GR_DrawingAccess access(nullptr);
        access.SetCurrentDrawing(drawing);
        std::vector<GR_StrokeData> strokes = picture.strokes();
        std::vector<GR_StrokeData*> data;
        // The layer call takes pointers, so each stroke is copied to the heap first; the local
        // list keeps its own objects.
        for (GR_StrokeData& stroke : strokes)
            data.push_back(new GR_StrokeData(stroke));
        // A picture of text alone has no strokes, and then no stroke layer is made at all.
        if (!data.empty())
            access.CreateLayerAbove(data, GR_Layer::GeneralLayer, nullptr);
        // The vector is read again after the call, so what is freed is whatever it still holds at
        // this point.
        for (GR_StrokeData* left : data)
            delete left;
        // The access object lets go of the drawing before the texts are added to it directly, and
        // before the access object itself is destroyed.
        access.SetCurrentDrawing(nullptr);
        if (picture.texts)
            picture.texts(*drawing);
        return drawing;
    }

    CM_PaletteList palettes;
};

// The camera in model units: zoom, then turn counter-clockwise about the origin.
VS_Matrix ExportPlayerCamera(ExportPlayerPicture const& picture)
{
    // The zoom is the same in x and y, so it commutes with the turn that follows and their order
    // does not change the result.
    VS_Matrix camera =
        VS_Matrix::CreateScale(VS_Vector(static_cast<float>(picture.zoom), static_cast<float>(picture.zoom), 1.0f));
    // The angle is negated to give the counter-clockwise turn and converted to radians: 25 degrees
    // is passed as about -0.436.
    camera.RotateZ(static_cast<float>(-picture.degrees * std::numbers::pi / 180.0));
    return camera;
}

// The movie of one frame: the exported drawing placed through the camera, which in movie units is the export
// matrix undone, the camera, and the export matrix again.
std::vector<std::uint8_t> ExportPlayerMovie(ExportPlayerPicture const& picture, ExportPlayerScene& scene)
{
    double const aspect = static_cast<double>(kExportPlayerWidth) / kExportPlayerHeight;
    // The bitmap exporter, the drawing exporter and the placement below must all use this one
    // matrix; with different ones the shapes and their camera would be in different coordinates.
    VS_Matrix const exportMatrix = FL_FlashExport::Get12FieldsToFlashTransformation(aspect);
    flaMovie movie;
    movie.SetFrameSize(kExportPlayerWidth, kExportPlayerHeight);
    movie.CreateFrames(1);
    flaFrame& frame = *movie.GetFrame(0);
    frame.SetBackGroundColor(255, 255, 255, 255);
    FL_SizeReporter reporter(nullptr);
    // The drawing exporter is handed this object for its bitmaps, so both must be given the same
    // movie. Being declared first, it also outlives the exporter.
    FL_ExportBitmap bitmaps(movie, 90, exportMatrix, reporter);
    FL_ExportDrawing exporter(movie, bitmaps, &scene.palettes, exportMatrix, reporter);
    VS_Matrix inverse;
    inverse.MatrixInverse(exportMatrix);
    // Matrices apply from left to right. Without zoom or turn the camera is the identity and the
    // product cancels to the identity too, apart from rounding; otherwise the point where the
    // model's origin lands in the movie stays fixed.
    VS_Matrix const m = inverse * ExportPlayerCamera(picture) * exportMatrix;
    // Takes the flat part of the 4 × 4 matrix: elements 0, 1, 4 and 5 are scale and turn, 12 and
    // 13 the shift. A zoom of 1.3 without a turn gives 1.3, 0, 0, 1.3 for the first four.
    flaMatrix const placement(m[0], m[1], m[4], m[5], m[12], m[13]);
    AS_DopeSheetDrawingObj entry;
    entry.SetDrawingObj(ExportPlayerScene::Drawing(picture));
    int depth = 1;
    // Any result other than 1 yields an empty movie, which the writing test reports as a failure.
    // The zoom is passed here as well as being part of the placement.
    if (exporter.ExportDrawing(frame, depth, UT_String("drawing"), &entry, placement, 0, flaColorXForm(), 0,
                               static_cast<float>(picture.zoom), false) != 1)
        return {};
    // The movie has to be dumped into the writer before the file image is taken from it.
    flaDump writer(kExportPlayerWidth, nullptr);
    movie.DumpMovieToBuffer(writer);
    bool compress = false;
    return writer.GetFileImage(compress);
}

QImage ExportPlayerReference(ExportPlayerPicture const& picture, ExportPlayerScene& scene)
{
    // Built afresh from the same picture, and freed when the function returns.
    std::unique_ptr<GR_VectorDrawingObj> const drawing(ExportPlayerScene::Drawing(picture));
    double const modelHeight = kExportPlayerModelWidth * kExportPlayerHeight / kExportPlayerWidth;
    // Camera first, then a scale to the range -1 to 1: with a model height of 4000, x = 2500 and y
    // = 2000 both become 1. The y axis keeps its direction, unlike in the movie's coordinates.
    VS_Matrix const view = ExportPlayerCamera(picture) *
                           VS_Matrix::CreateScale(VS_Vector(static_cast<float>(2.0 / kExportPlayerModelWidth),
                                                            static_cast<float>(2.0 / modelHeight), 1.0f));
    return SoftwarePicture(*drawing, scene.palettes, kExportPlayerWidth, kExportPlayerHeight, view);
}

bool ExportPlayerClose(QRgb a, QRgb b)
{
    // All three channels must be close by themselves; alpha is not looked at. Against a red of 210
    // a value of 234 passes and 235 does not.
    return std::abs(qRed(a) - qRed(b)) <= kExportPlayerLevels &&
           std::abs(qGreen(a) - qGreen(b)) <= kExportPlayerLevels &&
           std::abs(qBlue(a) - qBlue(b)) <= kExportPlayerLevels;
}

// Whether the reference pixel has a match in the shot: at the same place, or for hairlines one pixel away.
bool ExportPlayerMatches(QImage const& reference, QImage const& shot, int x, int y, bool hairline)
{
    // A reach of 1 tries the 3 × 3 block around the pixel, a reach of 0 only the pixel itself.
    int const reach = hairline ? 1 : 0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            int const sx = x + dx;
            int const sy = y + dy;
            // Neighbours outside the shot are passed over, since reading a pixel there is invalid:
            // at the corner (0, 0) with a reach of 1 only four of the nine places are tried.
            if (sx >= 0 && sy >= 0 && sx < shot.width() && sy < shot.height() &&
                ExportPlayerClose(reference.pixel(x, y), shot.pixel(sx, sy)))
                return true;
        }
    return false;
}

} // namespace

TEST(ExportDrawingPlayer, WritesTheMovies)
{
    if (ExportPlayerFolder().isEmpty())
        GTEST_SKIP() << "scripts/check-slow runs it";
    // One set of palettes serves every picture and both renderings, so a colour difference cannot
    // come from the palettes.
    ExportPlayerScene scene;
    QFile list(QDir(ExportPlayerFolder()).filePath("movies.txt"));
    // Opening for append keeps the lines already there, so a second run in the same folder lists
    // the pictures again. The folder has to exist, as opening a file does not create it.
    ASSERT_TRUE(list.open(QIODevice::Append | QIODevice::Text));
    // Declared after the file, so it is destroyed first and flushes its buffered lines while the
    // file is still open.
    QTextStream lines(&list);
    for (ExportPlayerPicture const& picture : ExportPlayerPictures()) {
        SCOPED_TRACE(picture.name);
        QString const name = QString::fromUtf8(picture.name);
        std::vector<std::uint8_t> const movie = ExportPlayerMovie(picture, scene);
        // An assertion ends the whole test, so the pictures after a failed one are not written.
        ASSERT_FALSE(movie.empty());
        std::ofstream file(QDir(ExportPlayerFolder()).filePath(name + ".swf").toStdString(), std::ios::binary);
        file.write(reinterpret_cast<char const*>(movie.data()), static_cast<std::streamsize>(movie.size()));
        ASSERT_TRUE(file.good());
        QImage const reference = ExportPlayerReference(picture, scene);
        ASSERT_FALSE(reference.isNull());
        ASSERT_TRUE(reference.save(QDir(ExportPlayerFolder()).filePath(name + ".png")));
        // Written last, so a name in the list has both its movie and its reference frame. A line
        // reads "export_solid 200 160".
        lines << name << ' ' << kExportPlayerWidth << ' ' << kExportPlayerHeight << '\n';
    }
}

TEST(ExportDrawingPlayer, ScreenshotsMatchTheSoftwareRenderer)
{
    if (ExportPlayerFolder().isEmpty())
        GTEST_SKIP() << "scripts/check-slow runs it";
    for (ExportPlayerPicture const& picture : ExportPlayerPictures()) {
        SCOPED_TRACE(picture.name);
        QString const name = QString::fromUtf8(picture.name);
        QDir const folder(ExportPlayerFolder());
        // Both images are brought to the same format without alpha, so the way each PNG was stored
        // does not matter to the comparison.
        QImage const reference = QImage(folder.filePath(name + ".png")).convertToFormat(QImage::Format_RGB32);
        QImage const shot = QImage(folder.filePath(name + ".shot.png")).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(shot.isNull()) << "no screenshot";
        // The pixels are compared by position, so the sizes must agree. A reference that could not
        // be loaded has size zero and fails here, because the shot is known to be valid by now.
        ASSERT_EQ(shot.size(), reference.size());
        long matching = 0;
        for (int y = 0; y < reference.height(); ++y)
            for (int x = 0; x < reference.width(); ++x)
                matching += ExportPlayerMatches(reference, shot, x, y, picture.hairline) ? 1 : 0;
        // The count is made a double before dividing, or integer division would give 0 for any
        // mismatch. For a text picture 31040 of 32000 matches give exactly 0.97.
        double const share = double(matching) / (reference.width() * reference.height());
        // Unlike the assertions above, this lets the loop go on, so one run reports the share of
        // every remaining picture.
        EXPECT_GE(share, picture.share);
        std::printf("%s: %.2f%% of the pixels match\n", picture.name, 100 * share);
    }
}
