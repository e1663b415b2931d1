// Movies of our shape writer as a real player draws them, against the same paths drawn by QPainter. Run by
// scripts/check-slow, which gives the folder in QD_SWF_PLAYER_FOLDER: the first test writes each movie and its
// reference picture there, the player's screenshots are taken, and the second test compares them. Without the
// folder both are skipped.
#include "SwfTestSupport.h"

#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaGeometry.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 160;
// At least this share of the pixels must be within this many levels in every channel.
constexpr double kMatchingShare = 0.98;
constexpr int kLevels = 24;

QString Folder()
{
    return qEnvironmentVariable("QD_SWF_PLAYER_FOLDER");
}

// One picture: the outline in frame widths (straight points, or quadratic triples), how it is painted.
struct Picture
{
    char const* name;
    bool curved;
    std::vector<flaPoint> points;
    std::function<flaColor*(flaSubGeometry&)> style; // the fill or line of the shape
    std::function<void(QPainter&, QPainterPath const&)> paint;
};

QPointF Pixels(flaPoint const& point)
{
    return QPointF(point.x * kWidth, point.y * kWidth);
}

QPainterPath PathOf(Picture const& picture)
{
    QPainterPath path;
    path.moveTo(Pixels(picture.points.front()));
    if (!picture.curved) {
        for (std::size_t index = 1; index < picture.points.size(); ++index)
            path.lineTo(Pixels(picture.points[index]));
        return path;
    }
    for (std::size_t index = 0; index + 2 < picture.points.size(); index += 3)
        path.quadTo(Pixels(picture.points[index + 1]), Pixels(picture.points[index + 2]));
    return path;
}

flaGradientSteps Steps()
{
    flaGradientSteps steps;
    steps.AddStep(0, flaRGBA(255, 0, 0, 255));
    steps.AddStep(128, flaRGBA(0, 160, 0, 255));
    steps.AddStep(255, flaRGBA(0, 0, 255, 255));
    return steps;
}

void SetStops(QGradient& gradient)
{
    flaGradientSteps const steps = Steps();
    for (int index = 0; index < steps.GetCount(); ++index) {
        flaRGBA const colour = steps.GetColor(index);
        gradient.setColorAt(steps.GetRatio(index) / 255.0, QColor(colour.r, colour.g, colour.b, colour.a));
    }
}

// A gradient's square spans ±16384 twips: a scale of s makes it ±16384·s twips, ±819.2·s pixels.
constexpr float kGradientScale = 0.1f;
constexpr double kGradientHalfPixels = 16384 * kGradientScale / 20.0;

std::vector<Picture> Pictures()
{
    // A closed outline of straight sides and a closed one of quadratic triples.
    std::vector<flaPoint> const polygon{{0.1f, 0.1f}, {0.9f, 0.15f}, {0.7f, 0.65f}, {0.2f, 0.6f}, {0.1f, 0.1f}};
    std::vector<flaPoint> const rounded{{0.1f, 0.4f}, {0.1f, 0.1f}, {0.5f, 0.1f}, {0.5f, 0.1f},
                                        {0.9f, 0.1f}, {0.9f, 0.4f}, {0.9f, 0.4f}, {0.9f, 0.7f},
                                        {0.5f, 0.7f}, {0.5f, 0.7f}, {0.1f, 0.7f}, {0.1f, 0.4f}};
    flaPoint const centre(0.5f, 0.4f);
    return {
        {"solid", false, polygon,
         [](flaSubGeometry& part) { return part.CreateSolidColour(flaRGBA(30, 90, 200, 255), 0); },
         [](QPainter& painter, QPainterPath const& path) { painter.fillPath(path, QColor(30, 90, 200)); }},
        {"solid_curves", true, rounded,
         [](flaSubGeometry& part) { return part.CreateSolidColour(flaRGBA(220, 120, 20, 255), 0); },
         [](QPainter& painter, QPainterPath const& path) { painter.fillPath(path, QColor(220, 120, 20)); }},
        {"linear_gradient", false, polygon,
         [centre](flaSubGeometry& part) {
             return part.CreateGradientColour(flaColor::kLinearGradient,
                                              flaMatrix(kGradientScale, 0, 0, kGradientScale, centre.x, centre.y),
                                              Steps(), 0);
         },
         [centre](QPainter& painter, QPainterPath const& path) {
             QPointF const middle = Pixels(centre);
             QLinearGradient gradient(middle - QPointF(kGradientHalfPixels, 0),
                                      middle + QPointF(kGradientHalfPixels, 0));
             SetStops(gradient);
             painter.fillPath(path, gradient);
         }},
        {"radial_gradient", true, rounded,
         [centre](flaSubGeometry& part) {
             return part.CreateGradientColour(flaColor::kRadialGradient,
                                              flaMatrix(kGradientScale, 0, 0, kGradientScale, centre.x, centre.y),
                                              Steps(), 0);
         },
         [centre](QPainter& painter, QPainterPath const& path) {
             QRadialGradient gradient(Pixels(centre), kGradientHalfPixels);
             SetStops(gradient);
             painter.fillPath(path, gradient);
         }},
        {"thick_line", true, rounded,
         [](flaSubGeometry& part) { return part.CreateLineColour(0.05f, flaRGBA(0, 0, 0, 255), 0); },
         [](QPainter& painter, QPainterPath const& path) {
             painter.strokePath(path, QPen(Qt::black, 0.05 * kWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
         }},
        {"hairline", false, polygon,
         [](flaSubGeometry& part) { return part.CreateLineColour(0, flaRGBA(0, 0, 0, 255), 0); },
         [](QPainter& painter, QPainterPath const& path) {
             QPen pen(Qt::black, 1);
             pen.setCosmetic(true);
             painter.strokePath(path, pen);
         }},
    };
}

SwfTest::Bytes PlayerMovieOf(Picture const& picture)
{
    flaGeometry shape(1);
    flaSubGeometry* const part = shape.AddChildGeometry();
    flaColor* const colour = picture.style(*part);
    bool const isLine = colour->GetType() == flaColor::kLine;
    part->AddStroke(
        std::make_unique<flaStroke>(picture.points.begin(), picture.points.end()),
        std::make_unique<flaStyle>(!picture.curved, nullptr, isLine ? nullptr : colour, isLine ? colour : nullptr));
    flaFrame frame;
    frame.SetBackGroundColor(255, 255, 255, 255);
    frame.PlaceNewCharacterInFrame(flaCharacterInfo(&shape, 1));
    SwfTest::Bytes const tags =
        SwfTest::Written([&](flaDump& writer) { frame.DumpFrameInFile(writer, nullptr, true); }, kWidth);
    return SwfTest::Movie(tags, 1, kWidth * 20, kHeight * 20);
}

QImage ReferenceOf(Picture const& picture)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    picture.paint(painter, PathOf(picture));
    return image;
}

} // namespace

TEST(SwfRealPlayer, WritesTheMovies)
{
    if (Folder().isEmpty())
        GTEST_SKIP() << "scripts/check-slow runs it";
    QFile list(QDir(Folder()).filePath("movies.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream lines(&list);
    for (Picture const& picture : Pictures()) {
        QString const name = QString::fromUtf8(picture.name);
        ASSERT_TRUE(SwfTest::WriteFile(QDir(Folder()).filePath(name + ".swf"), PlayerMovieOf(picture)));
        ASSERT_TRUE(ReferenceOf(picture).save(QDir(Folder()).filePath(name + ".png")));
        lines << name << ' ' << kWidth << ' ' << kHeight << '\n';
    }
}

TEST(SwfRealPlayer, ScreenshotsMatchThePainter)
{
    if (Folder().isEmpty())
        GTEST_SKIP() << "scripts/check-slow runs it";
    for (Picture const& picture : Pictures()) {
        SCOPED_TRACE(picture.name);
        QString const name = QString::fromUtf8(picture.name);
        QImage const reference = QImage(QDir(Folder()).filePath(name + ".png")).convertToFormat(QImage::Format_RGB32);
        QImage const shot = QImage(QDir(Folder()).filePath(name + ".shot.png")).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(shot.isNull()) << "no screenshot";
        ASSERT_EQ(shot.size(), reference.size());
        long matching = 0;
        for (int y = 0; y < reference.height(); ++y) {
            for (int x = 0; x < reference.width(); ++x) {
                QRgb const a = reference.pixel(x, y);
                QRgb const b = shot.pixel(x, y);
                if (std::abs(qRed(a) - qRed(b)) <= kLevels && std::abs(qGreen(a) - qGreen(b)) <= kLevels &&
                    std::abs(qBlue(a) - qBlue(b)) <= kLevels)
                    ++matching;
            }
        }
        double const share = double(matching) / (reference.width() * reference.height());
        EXPECT_GE(share, kMatchingShare);
        std::printf("%s: %.2f%% of the pixels match\n", picture.name, 100 * share);
    }
}
