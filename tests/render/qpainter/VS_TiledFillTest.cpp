#include "render/qpainter/VS_TiledFill.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRect>
#include <QRegion>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iterator>
#include <functional>
#include <ostream>
#include <random>

namespace {

// A frame with many small holes of lines and curves, some crossing each other, laid at random over it.
QPainterPath FrameWithHoles(int holes, unsigned seed, bool curvedOutline)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> place(12.0, 388.0);
    std::uniform_real_distribution<double> size(1.5, 9.0);
    QPainterPath path;
    if (curvedOutline) {
        path.moveTo(5, 150);
        path.cubicTo(5, -20, 395, -20, 395, 150);
        path.cubicTo(395, 320, 5, 320, 5, 150);
    } else {
        path.addRect(5.25, 5.5, 390.5, 290.25);
    }
    // Contours larger than a tile: a ring wound twice, a U whose box holds pixels it does not wind around, and a
    // curved loop turning the other way.
    for (int turn = 0; turn < 2; ++turn)
        path.addEllipse(QPointF(150, 140), 110, 95);
    path.moveTo(230, 40);
    path.lineTo(380, 40);
    path.lineTo(380, 260);
    path.lineTo(230, 260);
    path.lineTo(230, 230);
    path.lineTo(350, 230);
    path.lineTo(350, 70);
    path.lineTo(230, 70);
    path.closeSubpath();
    path.moveTo(60, 250);
    path.cubicTo(60, 180, 300, 180, 300, 250);
    path.cubicTo(300, 290, 60, 290, 60, 250);
    for (int i = 0; i < holes; ++i) {
        const double x = place(random);
        const double y = place(random) * 0.75;
        const double r = size(random);
        switch (i % 3) {
        case 0:
            path.moveTo(x, y);
            path.lineTo(x + r, y + r * 0.5);
            path.lineTo(x + r * 0.25, y + r);
            path.closeSubpath();
            break;
        case 1:
            path.addEllipse(QPointF(x, y), r, r * 0.6);
            break;
        default:
            // Left open: a fill closes it.
            path.moveTo(x, y);
            path.cubicTo(x + r, y - r, x + 2 * r, y + r, x + r * 0.5, y + r * 1.5);
            break;
        }
    }
    return path;
}

struct TileCase
{
    const char* name;
    QTransform transform;
    Qt::FillRule rule;
    QColor color;
    bool curvedOutline;
    // A clip set before the fill, in the painter's coordinates.
    std::function<void(QPainter&)> clip;
};

void PrintTo(const TileCase& c, std::ostream* os)
{
    *os << c.name;
}

QImage Filled(const TileCase& c, const QPainterPath& path, bool tiles)
{
    QImage image(420, 330, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(30, 60, 90, 200));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(c.transform);
    if (c.clip)
        c.clip(painter);
    QPainterPath filled = path;
    filled.setFillRule(c.rule);
    if (tiles)
        VS_TiledFill::Fill(painter, filled, c.color);
    else
        painter.fillPath(filled, c.color);
    return image;
}

class VS_TiledFillTest : public ::testing::TestWithParam<TileCase>
{
};

TEST_P(VS_TiledFillTest, TilesGiveThePixelsOfTheWholePath)
{
    const TileCase& c = GetParam();
    const QPainterPath path = FrameWithHoles(1500, 7, c.curvedOutline);
    const QImage whole = Filled(c, path, false);
    const QImage tiles = Filled(c, path, true);
    ASSERT_EQ(whole.size(), tiles.size());
    // A fill that left the picture as it was would prove nothing.
    ASSERT_NE(whole, Filled(c, QPainterPath(), false));
    for (int y = 0; y < whole.height(); ++y) {
        const auto* wholeRow = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
        const auto* tilesRow = reinterpret_cast<const QRgb*>(tiles.constScanLine(y));
        for (int x = 0; x < whole.width(); ++x)
            if (wholeRow[x] != tilesRow[x])
                FAIL() << "at " << x << ", " << y << ": " << std::hex << wholeRow[x] << " against " << tilesRow[x];
    }
}

const QColor kHalfRed(200, 20, 20, 128);

INSTANTIATE_TEST_SUITE_P(
    Cases, VS_TiledFillTest,
    ::testing::Values(
        TileCase{"Plain", QTransform(), Qt::WindingFill, QColor(10, 200, 30), false, {}},
        TileCase{"OddEvenTranslucent", QTransform(), Qt::OddEvenFill, kHalfRed, false, {}},
        TileCase{"ScaledByAFraction", QTransform::fromTranslate(3.37, -1.61).scale(1.013, 0.977), Qt::WindingFill,
                  kHalfRed, true, {}},
        TileCase{"Rotated", QTransform().translate(60, -40).rotate(17.5), Qt::WindingFill, QColor(0, 0, 255), false,
                  {}},
        TileCase{"Sheared", QTransform().shear(0.2, 0.05), Qt::OddEvenFill, QColor(0, 120, 255), true, {}},
        TileCase{"ClippedToARect", QTransform::fromTranslate(0.5, 0.25), Qt::WindingFill, kHalfRed, false,
                  [](QPainter& p) { p.setClipRect(QRectF(40.5, 30.25, 250, 200)); }},
        TileCase{"ClippedToARegion", QTransform(), Qt::WindingFill, kHalfRed, true,
                  [](QPainter& p) { p.setClipRegion(QRegion(20, 20, 100, 250) + QRegion(150, 60, 200, 90)); }},
        TileCase{"ClippedToAnEllipse", QTransform(), Qt::WindingFill, kHalfRed, false,
                  [](QPainter& p) {
                      QPainterPath clip;
                      clip.addEllipse(QPointF(200, 150), 170, 120);
                      p.setClipPath(clip);
                  }}),
    [](const ::testing::TestParamInfo<TileCase>& info) { return std::string(info.param.name); });

// Paths no case above was written for: hundreds of contours of random sizes (some larger than a tile, some wound
// the other way, some curved, some open), under random transforms, fill rules and colours.
TEST(VS_TiledFill, SeededRandomPathsGiveTheWholePathsPixels)
{
    std::mt19937 random(20261231);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 12; ++round) {
        QPainterPath path;
        const int contours = 300 + int(unit(random) * 400);
        for (int c = 0; c < contours; ++c) {
            const double x = unit(random) * 420 - 10;
            const double y = unit(random) * 330 - 10;
            const double size = c % 37 == 0 ? 40 + unit(random) * 200 : 1 + unit(random) * 12;
            const int points = 3 + int(unit(random) * 5);
            path.moveTo(x, y);
            for (int k = 1; k < points; ++k) {
                const double angle = (round % 2 ? -1 : 1) * 6.2832 * k / points;
                const QPointF to(x + size * std::cos(angle) * (0.5 + unit(random)),
                                 y + size * std::sin(angle) * (0.5 + unit(random)));
                if (c % 5 == 0)
                    path.quadTo(QPointF(to.x() + size * 0.3, to.y() - size * 0.2), to);
                else
                    path.lineTo(to);
            }
            if (c % 7 != 0)
                path.closeSubpath();
        }
        QTransform transform;
        transform.translate(unit(random) * 20 - 10, unit(random) * 20 - 10);
        transform.rotate(unit(random) * 40 - 20);
        transform.scale(0.8 + unit(random) * 0.4, 0.8 + unit(random) * 0.4);
        const TileCase c{"", transform, round % 3 == 0 ? Qt::OddEvenFill : Qt::WindingFill,
                         round % 2 ? kHalfRed : QColor(20, 180, 90), false, {}};
        EXPECT_EQ(Filled(c, path, false), Filled(c, path, true)) << "round " << round;
    }
}

// A large curve whose control points lie far apart passes where neither the box of its start and first control
// point nor the box of its other points reaches: the box of all four holds it.
TEST(VS_TiledFill, ACurveFarFromTheBoxesOfItsPartsStillComesNearItsTiles)
{
    // Small holes where the picture shows the path, then the large contour.
    QPainterPath path;
    for (int i = 0; i < 1600; ++i) {
        const double x = 112 + (i % 40) * 1.75;
        const double y = 167 + (i / 40) * 1.35;
        path.moveTo(x, y);
        path.lineTo(x + 0.9, y + 0.4);
        path.lineTo(x + 0.3, y + 0.8);
        path.closeSubpath();
    }
    path.moveTo(10, 320);
    path.cubicTo(130, 170, 400, 20, 400, 20);
    path.lineTo(420, 0);
    path.lineTo(420, 330);
    path.lineTo(10, 330);
    path.closeSubpath();
    // Six times larger, the stretch of the curve at (147, 189) in the middle of the picture.
    const TileCase c{"", QTransform::fromTranslate(-672, -1000).scale(6, 6), Qt::OddEvenFill, QColor(20, 180, 90),
                     false, {}};
    const QImage whole = Filled(c, path, false);
    ASSERT_NE(whole, Filled(c, QPainterPath(), false));
    EXPECT_EQ(Filled(c, path, true), whole);
}

TEST(VS_TiledFill, AContourOfThousandsOfPointsZigzaggingOverEveryTileStillGivesTheWholePathsPixels)
{
    // Rasterized once in every tile it crosses, this contour would cost more than the whole path: either way the
    // pixels are the whole path's.
    QPainterPath path = FrameWithHoles(1500, 5, false);
    path.moveTo(8, 8);
    for (int i = 0; i < 5000; ++i)
        path.lineTo(8 + (i % 2) * 380 + i * 0.001, 8 + i * 0.055);
    const TileCase c{"", QTransform::fromTranslate(0.3, 0.6), Qt::OddEvenFill, kHalfRed, false, {}};
    EXPECT_EQ(Filled(c, path, false), Filled(c, path, true));
}

// A kept frame's repair: the painter on the picture, its clip a rectangle of the device's pixels (set before its
// transform), the tiles filled side by side by worker threads.
QImage FilledSideBySide(const QTransform& transform, const QRect& deviceClip, const QPainterPath& path,
                        const QColor& color, bool sideBySide,
                        QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver)
{
    QImage image(420, 330, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(30, 60, 90, 200));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(mode);
    painter.setClipRect(deviceClip);
    painter.setTransform(transform);
    if (sideBySide)
        VS_TiledFill::FillSideBySide(painter, path, color, deviceClip & image.rect());
    else
        painter.fillPath(path, color);
    return image;
}

TEST(VS_TiledFill, TilesFilledSideBySideGiveThePixelsOfTheWholePath)
{
    const QTransform transforms[] = {QTransform(), QTransform::fromTranslate(3.37, -1.61).scale(1.013, 0.977),
                                     QTransform().translate(60, -40).rotate(17.5), QTransform().shear(0.2, 0.05)};
    const QRect clips[] = {QRect(0, 0, 420, 330), QRect(37, 29, 251, 203), QRect(-20, 100, 600, 7)};
    for (const bool curved : {false, true}) {
        QPainterPath path = FrameWithHoles(1500, 13, curved);
        path.setFillRule(curved ? Qt::OddEvenFill : Qt::WindingFill);
        for (std::size_t t = 0; t < std::size(transforms); ++t) {
            for (const QRect& clip : clips) {
                const QColor color = t % 2 ? kHalfRed : QColor(10, 200, 30);
                const QImage whole = FilledSideBySide(transforms[t], clip, path, color, false);
                ASSERT_NE(whole, FilledSideBySide(transforms[t], clip, QPainterPath(), color, false));
                EXPECT_EQ(FilledSideBySide(transforms[t], clip, path, color, true), whole)
                    << "transform " << t << ", clip " << clip.x() << ", " << clip.y() << ", curved " << curved;
            }
        }
    }
}

TEST(VS_TiledFill, SeededRandomPathsFilledSideBySideGiveTheWholePathsPixels)
{
    std::mt19937 random(20261232);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 8; ++round) {
        QPainterPath path;
        for (int c = 0, contours = 300 + int(unit(random) * 600); c < contours; ++c) {
            const double x = unit(random) * 440 - 10;
            const double y = unit(random) * 350 - 10;
            const double size = c % 41 == 0 ? 60 + unit(random) * 250 : 1 + unit(random) * 10;
            path.moveTo(x, y);
            path.quadTo(x + size, y - size * 0.5 * unit(random), x + size * unit(random), y + size);
            path.lineTo(x - size * 0.3, y + size * unit(random));
            path.closeSubpath();
        }
        path.setFillRule(round % 2 ? Qt::OddEvenFill : Qt::WindingFill);
        QTransform transform;
        transform.translate(unit(random) * 20 - 10, unit(random) * 20 - 10);
        transform.rotate(unit(random) * 30 - 15);
        const QRect clip(int(unit(random) * 100), int(unit(random) * 100), 200 + int(unit(random) * 250),
                         150 + int(unit(random) * 200));
        const QColor color(int(unit(random) * 255), 90, 160, round % 3 ? 255 : 100);
        EXPECT_EQ(FilledSideBySide(transform, clip, path, color, true),
                  FilledSideBySide(transform, clip, path, color, false))
            << "round " << round;
    }
}

TEST(VS_TiledFill, APainterThatDoesNotBlendOverStillFillsAsItWould)
{
    // Worker painters blend over at full opacity: a painter that adds its colours is not copied by them.
    const QPainterPath path = FrameWithHoles(1500, 17, false);
    const QRect clip(0, 0, 420, 330);
    EXPECT_EQ(FilledSideBySide(QTransform(), clip, path, kHalfRed, true, QPainter::CompositionMode_Plus),
              FilledSideBySide(QTransform(), clip, path, kHalfRed, false, QPainter::CompositionMode_Plus));
}

TEST(VS_TiledFill, AFewContoursAndAPerspectiveAreFilledWhole)
{
    // Both ways give the same pixels; what matters is that these paths still fill.
    QTransform perspective;
    perspective.setMatrix(1, 0, 0.0004, 0, 1, 0.0002, 0, 0, 1);
    for (const QTransform& transform : {QTransform(), perspective}) {
        const TileCase c{"", transform, Qt::WindingFill, QColor(10, 200, 30), false, {}};
        for (int holes : {3, 1500}) {
            const QPainterPath path = FrameWithHoles(holes, 11, false);
            EXPECT_EQ(Filled(c, path, false), Filled(c, path, true)) << holes;
        }
    }
}

} // namespace
