/*
 * Checks colour swatches pixel by pixel, partly against a second renderer and partly against fixed
 * values. One list of stops feeds both sides of the gradient comparison: it becomes a CM_Color for
 * the swatch code, and SVG text that rsvg-convert turns into a PNG. The two images must have the
 * same size before their channels are compared. The remaining tests cover solid colours, painting
 * into a rectangle, radial end points, one-pixel and empty sizes, and textures.
 */
#include "app/color/CUI_DrawHelperQt.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Texture.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace CUI_DrawHelperQtTestSupport {

// A position is a fraction of the ramp, 0.0 at its start and 1.0 at its end, and goes unchanged
// into both the colour marker and the SVG offset.
struct Stop
{
    double position;
    CM_Rgba color;
};

// Markers are added in the order given, so list the stops by rising position: SVG pulls an offset
// that is lower than its predecessor up to it.
std::unique_ptr<CM_Color> MakeGradient(CM_Color::enColorType type, std::vector<Stop> const& stops)
{
    auto color = std::make_unique<CM_Color>(UT_String("ramp"), type, -1, false);
    for (Stop const& stop : stops)
        color->AddColorMarker(CM_GradientData(stop.position, stop.color));
    return color;
}

// The same opaque ramp as an SVG gradient, rendered by an independent renderer at the swatch's size. The linear
// line runs through the first and last pixel centres; the radial centre is the middle pixel's centre and the
// radius its centre's distance from the corner pixel's centre, as the swatch measures them.
QImage RenderedBySvg(int width, int height, bool radial, std::vector<Stop> const& stops)
{
    // The folder and both files vanish when this function returns, so the PNG has to be loaded
    // before then.
    QTemporaryDir folder;
    std::string gradient;
    if (radial) {
        // Integer division picks the middle pixel. For 40 x 15 that is (20, 7), and the radius is
        // sqrt(400 + 49), about 21.19, the distance to pixel (0, 0). With an even width the right
        // edge is one pixel nearer, so it stops just short of the last colour.
        int const cx = width / 2;
        int const cy = height / 2;
        double const reach = std::sqrt(double(cx * cx + cy * cy));
        // Adding 0.5 turns a pixel index into the coordinate of that pixel's centre. The focus
        // equals the centre, which keeps the rings concentric.
        gradient = "<radialGradient id='g' gradientUnits='userSpaceOnUse' cx='" + std::to_string(cx + 0.5) + "' cy='" +
                   std::to_string(cy + 0.5) + "' fx='" + std::to_string(cx + 0.5) + "' fy='" +
                   std::to_string(cy + 0.5) + "' r='" + std::to_string(reach) + "'>";
    } else {
        // For width 32 the line runs from 0.5 to 31.5, so pixel 0 has exactly the first colour,
        // pixel 31 the last, and 31 equal steps lie between them.
        gradient = "<linearGradient id='g' gradientUnits='userSpaceOnUse' x1='0.5' y1='0' x2='" +
                   std::to_string(width - 0.5) + "' y2='0'>";
    }
    // Alpha is not written, so the comparison only holds for opaque stops.
    for (Stop const& stop : stops)
        gradient += "<stop offset='" + std::to_string(stop.position) + "' stop-color='rgb(" +
                    std::to_string(stop.color.r) + "," + std::to_string(stop.color.g) + "," +
                    std::to_string(stop.color.b) + ")'/>";
    gradient += radial ? "</radialGradient>" : "</linearGradient>";
    std::string const svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) + "' height='" +
                            std::to_string(height) + "'><defs>" + gradient + "</defs><rect width='" +
                            std::to_string(width) + "' height='" + std::to_string(height) + "' fill='url(#g)'/></svg>";
    QString const svgPath = folder.filePath(QStringLiteral("swatch.svg"));
    QString const pngPath = folder.filePath(QStringLiteral("swatch.png"));
    QFile file(svgPath);
    if (!file.open(QIODevice::WriteOnly))
        return QImage();
    file.write(svg.c_str());
    // Closing flushes the text to disk before another process reads it.
    file.close();
    // The call blocks until the converter ends. A program that cannot be started gives a negative
    // status, so it takes the same null-image path as a failed conversion.
    int const status = QProcess::execute(QStringLiteral("rsvg-convert"), {QStringLiteral("-o"), pngPath, svgPath});
    if (status != 0)
        return QImage();
    return QImage(pngPath).convertToFormat(QImage::Format_RGB32);
}

// Walks the size of the first image, so the second must be at least as large; the caller asserts
// equal sizes first. Alpha is ignored, and an empty first image gives 0.
int LargestChannelGap(QImage const& a, QImage const& b)
{
    int gap = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            QRgb const p = a.pixel(x, y);
            QRgb const q = b.pixel(x, y);
            gap = std::max(
                {gap, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return gap;
}

struct SvgCase
{
    // Becomes the suffix of the test's name, so it must be unique and consist of letters and
    // digits.
    char const* name;
    int width;
    int height;
    CM_Color::enColorType type;
    bool forceLinear;
    std::vector<Stop> stops;
};

class CUI_DrawHelperQtSvgTest : public testing::TestWithParam<SvgCase>
{
};

TEST_P(CUI_DrawHelperQtSvgTest, GradientAgreesWithAnIndependentSvgRendering)
{
    SvgCase const& c = GetParam();
    auto const color = MakeGradient(c.type, c.stops);
    QImage const ours = CUI_DrawHelperQt::GradientSwatch(c.width, c.height, *color, c.forceLinear);
    // A radial colour that is forced linear must be compared with a linear reference.
    bool const radial = c.type == CM_Color::kRadialGradient && !c.forceLinear;
    QImage const theirs = RenderedBySvg(c.width, c.height, radial, c.stops);
    ASSERT_FALSE(theirs.isNull()) << "rsvg-convert (librsvg2-bin) must be installed";
    ASSERT_EQ(theirs.size(), ours.size());
    // Two levels out of 255 leave room for different rounding in the two renderers, while a ramp
    // shifted by a whole pixel would exceed that on these short swatches.
    EXPECT_LE(LargestChannelGap(ours, theirs), 2);
}

Stop const kRed{0.0, CM_Rgba(255, 0, 0, 255)};
Stop const kGreen{0.4, CM_Rgba(0, 200, 40, 255)};
Stop const kBlue{1.0, CM_Rgba(20, 0, 255, 255)};
// The same two end colours with their positions swapped, for a ramp that runs from blue to red.
Stop const kBlueFirst{0.0, CM_Rgba(20, 0, 255, 255)};
Stop const kRedLast{1.0, CM_Rgba(255, 0, 0, 255)};

INSTANTIATE_TEST_SUITE_P(
    Swatches, CUI_DrawHelperQtSvgTest,
    testing::Values(SvgCase{"LinearTwoStops", 32, 16, CM_Color::kLinearGradient, false, {kRed, kBlue}},
                    SvgCase{"LinearThreeStops", 64, 8, CM_Color::kLinearGradient, false, {kRed, kGreen, kBlue}},
                    SvgCase{"RadialSquare", 17, 17, CM_Color::kRadialGradient, false, {kRed, kGreen, kBlue}},
                    SvgCase{"RadialWide", 40, 15, CM_Color::kRadialGradient, false, {kBlueFirst, kRedLast}},
                    SvgCase{"RadialForcedLinear", 30, 10, CM_Color::kRadialGradient, true, {kRed, kGreen, kBlue}}),
    [](testing::TestParamInfo<SvgCase> const& info) { return std::string(info.param.name); });

TEST(CUI_DrawHelperQt, SolidShowsItsOpaqueColourAboveAndItsBlendOverTheBoardBelow)
{
    QImage const swatch = CUI_DrawHelperQt::SolidSwatch(8, 8, CM_Rgba(200, 100, 0, 128));
    ASSERT_EQ(swatch.size(), QSize(8, 8));
    // Rows 0 to 4 (height / 2 included) opaque.
    for (int y = 0; y <= 4; ++y)
        EXPECT_EQ(swatch.pixel(7, y), qRgb(200, 100, 0)) << y;
    // Row 5, column 0 lies on a grey square: 210 * 127/255 + colour * 128/255, each truncated.
    EXPECT_EQ(swatch.pixel(0, 5), qRgb(204, 154, 104));
    EXPECT_EQ(swatch.pixel(3, 7), qRgb(204, 154, 104));
    // Column 4 of the same row lies on a white square: lighter.
    EXPECT_GT(qRed(swatch.pixel(4, 5)), 204);
    // On white the blend is 255 * 127/255 = 127 plus the colour's share, so about 227 red and 127
    // blue.
    EXPECT_GT(qBlue(swatch.pixel(4, 5)), 104);
}

TEST(CUI_DrawHelperQt, PainterDrawsTheSwatchIntoTheRectangleOnly)
{
    QImage canvas(12, 12, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    auto const color = MakeGradient(CM_Color::kLinearGradient, {kRed, kBlue});
    {
        QPainter painter(&canvas);
        // Both corner points belong to the rectangle: columns 2 to 9 and rows 3 to 6, hence the 8
        // x 4 swatch below.
        CUI_DrawHelperQt::DrawColorRect(QRect(QPoint(2, 3), QPoint(9, 6)), painter, color.get(), false);
    }
    QImage const swatch = CUI_DrawHelperQt::GradientSwatch(8, 4, *color, false);
    EXPECT_EQ(canvas.copy(2, 3, 8, 4), swatch);
    // These three pixels touch the rectangle on its left, right and lower side and must keep the
    // black fill.
    EXPECT_EQ(canvas.pixel(1, 3), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(10, 3), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.pixel(2, 7), qRgb(0, 0, 0));
}

TEST(CUI_DrawHelperQt, RadialSwatchIsItsFirstColourAtTheCentreAndItsLastAtTheCorners)
{
    auto const color = MakeGradient(CM_Color::kRadialGradient, {kRed, kBlue});
    QImage const swatch = CUI_DrawHelperQt::GradientSwatch(9, 9, *color, false);
    // With nine pixels a side the middle is (4, 4), and both tested corners lie sqrt(32) away,
    // which is the full radius.
    EXPECT_EQ(swatch.pixel(4, 4), qRgb(255, 0, 0));
    EXPECT_EQ(swatch.pixel(0, 0), qRgb(20, 0, 255));
    EXPECT_EQ(swatch.pixel(8, 8), qRgb(20, 0, 255));
}

TEST(CUI_DrawHelperQt, OnePixelSwatchesShowTheFirstColour)
{
    auto const color = MakeGradient(CM_Color::kRadialGradient, {kRed, kBlue});
    // Here the radius is 0, and in the one-wide linear swatch the first and last pixel centres
    // coincide. Neither has a length to divide by, yet the first colour must come out.
    EXPECT_EQ(CUI_DrawHelperQt::GradientSwatch(1, 1, *color, false).pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(CUI_DrawHelperQt::GradientSwatch(1, 3, *color, true).pixel(0, 2), qRgb(255, 0, 0));
    EXPECT_TRUE(CUI_DrawHelperQt::GradientSwatch(0, 3, *color, true).isNull());
}

TEST(CUI_DrawHelperQt, TextureFillsTheRectangleWithItsPicture)
{
    // All four pixels are alike, so the expected colour does not depend on how the picture is
    // scaled or tiled.
    auto* picture = new BM_PixelMap<BM_PixelRgba32>(2, 2);
    for (unsigned y = 0; y < 2; ++y)
        for (unsigned x = 0; x < 2; ++x)
            *picture->GetPixelAt(x, y) = BM_PixelRgba32{30, 160, 90, 255};
    CM_Texture const texture(UT_String("paper"), picture, true, 606);
    QImage canvas(20, 20, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        QPainter painter(&canvas);
        CUI_DrawHelperQt::DrawColorRect(QRect(0, 0, 10, 10), painter, &texture, false);
    }
    EXPECT_EQ(canvas.pixel(5, 5), qRgb(30, 160, 90));
    EXPECT_EQ(canvas.pixel(15, 15), qRgb(0, 0, 0));
}

} // namespace CUI_DrawHelperQtTestSupport
