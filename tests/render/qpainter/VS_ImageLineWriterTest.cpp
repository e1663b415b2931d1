#include "render/qpainter/VS_ImageLineWriter.h"

#include "graphics/canvas/VS_LiveEdit.h"
#include "render/qpainter/PainterTestSupport.h"
#include "render/qpainter/VS_CanvasCG.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kWriterWidth = 40;
constexpr int kWriterHeight = 30;
const QRect kWriterClip(5, 4, 20, 16);
const QColor kWriterInk(200, 60, 10);

using WriterPixels = std::set<std::pair<int, int>>;

// Written out step by step for each segment on its own: the pixel of each end, and at step i along the longer axis
// the other coordinate rounded to the nearest pixel, halves up; what lies outside the clip dropped.
WriterPixels WriterExpected(const std::vector<QPointF>& deviceEnds)
{
    WriterPixels pixels;
    for (size_t s = 0; s + 1 < deviceEnds.size(); s += 2) {
        const long long ax = static_cast<long long>(std::floor(deviceEnds[s].x()));
        const long long ay = static_cast<long long>(std::floor(deviceEnds[s].y()));
        const long long bx = static_cast<long long>(std::floor(deviceEnds[s + 1].x()));
        const long long by = static_cast<long long>(std::floor(deviceEnds[s + 1].y()));
        const long long n = std::max(std::llabs(bx - ax), std::llabs(by - ay));
        for (long long i = 0; i <= n; ++i) {
            const auto along = [&](long long from, long long to) {
                if (n == 0)
                    return from;
                const long long rise = std::llabs(to - from);
                const long long rounded = (2 * i * rise + n) / (2 * n);
                return from + (to >= from ? rounded : -rounded);
            };
            const long long x = along(ax, bx);
            const long long y = along(ay, by);
            if (kWriterClip.contains(static_cast<int>(x), static_cast<int>(y)))
                pixels.emplace(static_cast<int>(x), static_cast<int>(y));
        }
    }
    return pixels;
}

WriterPixels WriterInked(const QImage& image, QRgb paper)
{
    WriterPixels pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != paper)
                pixels.emplace(x, y);
    return pixels;
}

} // namespace

// Each segment inks its ends' pixels and one pixel per step along its longer axis, exactly as stepping it out one
// pixel at a time does, and nothing outside the clip: in every 32-bit format, through a flipped or shifted painter,
// for segments shallow, steep, backwards, a point, crossing the clip and outside it. Ends too far off to step are
// handed back untouched.
TEST(VS_ImageLineWriter, WritesTheSteppedPixelsOfEachSegmentWithinTheClip)
{
    const std::vector<QPointF> device = {
        {2.3, 3.7},     {35.6, 12.2},  // shallow, leaving the clip
        {10.5, 1.2},    {14.9, 28.7},  // steep, through the clip
        {30.2, 27.9},   {6.1, 0.5},    // backwards
        {0.0, 0.0},     {39.0, 29.0},  // the diagonal
        {7.2, 7.8},     {7.9, 7.1},    // a point
        {-100.5, 10.5}, {140.5, 10.5}, // far beyond both sides
        {30.0, 25.0},   {39.0, 29.0},  // outside the clip
        {12.0, 15.99},  {24.99, 4.0},  // ends on the clip's last pixels
    };
    const std::vector<QPointF> far = {{-3e9, 5.0}, {20.0, 6.0}};
    const std::vector<std::pair<const char*, QTransform>> transforms = {
        {"identity", QTransform()},
        {"flipped", QTransform(1.0, 0.0, 0.0, -1.0, 0.0, kWriterHeight)},
        {"shifted and mirrored", QTransform(-1.0, 0.0, 0.0, 1.0, kWriterWidth - 3.0, 2.0)},
    };
    const WriterPixels expected = WriterExpected(device);
    ASSERT_GT(expected.size(), 60u);
    for (QImage::Format format :
         {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32, QImage::Format_RGBA8888_Premultiplied}) {
        for (const auto& [name, transform] : transforms) {
            SCOPED_TRACE(testing::Message() << name << ", format " << format);
            QImage image(kWriterWidth, kWriterHeight, format);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setClipRect(kWriterClip);
            painter.setTransform(transform);
            const auto writer = VS_ImageLineWriter::For(painter, kWriterInk);
            ASSERT_TRUE(writer.has_value());
            std::vector<QPointF> logical;
            const QTransform back = transform.inverted();
            for (const QPointF& end : device)
                logical.push_back(back.map(end));
            for (const QPointF& end : far)
                logical.push_back(back.map(end));
            std::vector<QPointF> handedBack;
            writer->Write(logical.data(), logical.size(), handedBack);
            painter.end();
            EXPECT_EQ(handedBack, std::vector<QPointF>(logical.end() - 2, logical.end()));
            EXPECT_EQ(WriterInked(image, QColor(Qt::white).rgb()), expected);
            const QPoint some(expected.begin()->first, expected.begin()->second);
            EXPECT_EQ(image.pixelColor(some), kWriterInk);
        }
    }
}

// Where the painter's own drawing would not be a plain store of the colour, or the image is not one 32-bit word a
// pixel, or the clip is not one rectangle, there is no writer.
TEST(VS_ImageLineWriter, LeavesToThePainterWhatIsNoPlainStore)
{
    struct Case
    {
        const char* name;
        QImage::Format format;
        std::function<void(QPainter&)> setUp;
        QColor color;
        bool writes;
    };
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(2, 2, 20, 14));
    const std::vector<Case> cases = {
        {"plain", QImage::Format_ARGB32_Premultiplied, [](QPainter&) {}, kWriterInk, true},
        {"replacing", QImage::Format_ARGB32_Premultiplied,
         [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Source); }, kWriterInk, true},
        {"translucent", QImage::Format_ARGB32_Premultiplied, [](QPainter&) {}, QColor(200, 60, 10, 128), false},
        {"multiplying", QImage::Format_ARGB32_Premultiplied,
         [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }, kWriterInk, false},
        {"half opaque", QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.setOpacity(0.5); }, kWriterInk, false},
        {"turned", QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.rotate(30.0); }, kWriterInk, false},
        {"scaled", QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.scale(2.0, 2.0); }, kWriterInk, false},
        {"half a pixel off", QImage::Format_ARGB32_Premultiplied, [](QPainter& p) { p.translate(0.5, 0.0); },
         kWriterInk, false},
        {"clipped by an ellipse", QImage::Format_ARGB32_Premultiplied,
         [&ellipse](QPainter& p) { p.setClipPath(ellipse); }, kWriterInk, false},
        {"16-bit", QImage::Format_RGB16, [](QPainter&) {}, kWriterInk, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(kWriterWidth, kWriterHeight, c.format);
        QPainter painter(&image);
        c.setUp(painter);
        EXPECT_EQ(VS_ImageLineWriter::For(painter, c.color).has_value(), c.writes);
    }
}

namespace {

// Segments given in the window's pixels, y down from its top, drawn by a live frame of a bitmap canvas; with a
// translucent ink the painter draws them instead of the writer.
QImage WriterCanvasDeviceLines(const std::vector<VS_Vector>& ends, VS_RGBA ink, bool transparency)
{
    constexpr int side = 48;
    VS_CanvasCG canvas(0, 0, true);
    PainterTestSupport::SetUpPixelCanvas(canvas, side, side);
    canvas.SetBackground(VS_RGBA(255, 255, 255));
    canvas.SetTransparency(transparency);
    const VS_LiveEdit::Scope live;
    EXPECT_TRUE(canvas.BeginDraw(true, true));
    EXPECT_TRUE(canvas.TakesDeviceLines());
    canvas.AddColor(ink);
    canvas.DeviceLines(ends.data(), static_cast<unsigned>(ends.size()));
    canvas.EndDraw(true);
    return PainterTestSupport::Picture(canvas, side, side);
}

} // namespace

// A canvas takes segments in its window's pixels, y down from the top: the writer inks them there, and where the
// painter draws them instead (a translucent ink) it inks the same pixels to within one.
TEST(VS_ImageLineWriter, ACanvasDrawsSegmentsInItsWindowsPixels)
{
    const std::vector<VS_Vector> ends = {VS_Vector(3.5f, 2.5f, 0),   VS_Vector(3.5f, 9.5f, 0),
                                         VS_Vector(10.2f, 30.7f, 0), VS_Vector(40.6f, 38.1f, 0),
                                         VS_Vector(44.5f, 3.5f, 0),  VS_Vector(30.5f, 20.5f, 0)};
    const QImage written = WriterCanvasDeviceLines(ends, VS_RGBA(0, 0, 128, 255), false);
    const QRgb paper = QColor(255, 255, 255).rgb();
    for (int y = 2; y <= 9; ++y)
        EXPECT_NE(written.pixel(3, y), paper) << y;
    EXPECT_EQ(written.pixel(3, 1), paper);
    EXPECT_EQ(written.pixel(3, 10), paper);
    EXPECT_NE(written.pixel(10, 30), paper);
    EXPECT_NE(written.pixel(40, 38), paper);

    const QImage painted = WriterCanvasDeviceLines(ends, VS_RGBA(0, 0, 128, 200), true);
    const WriterPixels byWriter = WriterInked(written, paper);
    const WriterPixels byPainter = WriterInked(painted, paper);
    const auto near = [](const WriterPixels& pixels, std::pair<int, int> p) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (pixels.count({p.first + dx, p.second + dy}) > 0)
                    return true;
        return false;
    };
    EXPECT_GT(byPainter.size(), 40u);
    for (const auto& p : byPainter)
        EXPECT_TRUE(near(byWriter, p)) << p.first << ", " << p.second;
    for (const auto& p : byWriter)
        EXPECT_TRUE(near(byPainter, p)) << p.first << ", " << p.second;
}

namespace {

// Segments a picking image's ticks are like: short, at every angle, their ends anywhere within pixels, on whole and
// half pixels, exactly diagonal, and longer shallow and steep ones.
std::vector<QLineF> PainterLineSegments()
{
    std::vector<QLineF> segments = {{10, 10, 20, 10},   {10, 10, 10, 20},     {10.5, 10.5, 17.5, 17.5},
                                    {20, 12, 12, 20},   {30.25, 8.75, 22, 9}, {15.5, 25.5, 16.5, 5.5},
                                    {8, 8, 9, 9},       {40, 20, 41.2, 20.1}, {12.999, 7.001, 30.001, 14.999},
                                    {25, 22, 25, 22.5}, {5, 5, 45, 30},       {44.9, 5.1, 5.1, 29.9}};
    std::uint32_t seed = 20261217;
    const auto next = [&seed](double low, double high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * (seed >> 8) / double(1u << 24);
    };
    for (int i = 0; i < 3000; ++i) {
        const QPointF from(next(4, 46), next(4, 36));
        const double length = i % 10 == 0 ? 25.0 : 9.0;
        QPointF to = from + QPointF(next(-length, length), next(-length, length));
        if (i % 7 == 0) // on quarter pixels
            to = QPointF(std::round(to.x() * 4) / 4, std::round(to.y() * 4) / 4);
        segments.emplace_back(from, to);
    }
    return segments;
}

} // namespace

// A segment written as the painter draws it with a pen one pixel wide and round caps sets the very pixels the painter
// sets, in every 32-bit format and through a flipped or shifted painter; those it refuses (ends near the clip's
// edge) the painter draws, and the images come out the same.
TEST(VS_ImageLineWriter, WritesEachSegmentAsThePainterDrawsIt)
{
    constexpr int width = 50;
    constexpr int height = 40;
    const std::vector<QLineF> segments = PainterLineSegments();
    for (QImage::Format format :
         {QImage::Format_RGBA8888_Premultiplied, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        for (const QTransform& transform :
             {QTransform(), QTransform(1, 0, 0, -1, 0, height), QTransform::fromTranslate(3, -2)}) {
            SCOPED_TRACE(std::to_string(format) + ", transform dy " + std::to_string(transform.dy()));
            QImage painted(width, height, format);
            QImage written(width, height, format);
            painted.fill(Qt::white);
            written.fill(Qt::white);
            QPainter painter(&painted);
            QPainter writing(&written);
            painter.setTransform(transform);
            writing.setTransform(transform);
            const std::optional<VS_ImageLineWriter> writer = VS_ImageLineWriter::ForPainterLines(writing);
            ASSERT_TRUE(writer.has_value());
            std::size_t refused = 0;
            for (std::size_t i = 0; i < segments.size(); ++i) {
                const QColor color(static_cast<int>(i % 251), static_cast<int>(i / 251), 77);
                const QPen pen(color, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
                painter.setPen(pen);
                painter.drawLine(segments[i]);
                if (!writer->WritePainterLine(segments[i].p1(), segments[i].p2(), color)) {
                    ++refused;
                    writing.setPen(pen);
                    writing.drawLine(segments[i]);
                }
            }
            painter.end();
            writing.end();
            EXPECT_LT(refused, segments.size() / 3);
            EXPECT_EQ(written, painted);
        }
    }
}

// The writer refuses what the painter would not step whole or would not store plainly, and there is no writer for
// an antialiased painter.
TEST(VS_ImageLineWriter, LeavesToThePainterWhatItCutsOrBlends)
{
    QImage image(kWriterWidth, kWriterHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const QImage before = image;
    {
        QPainter painter(&image);
        painter.setClipRect(kWriterClip);
        const std::optional<VS_ImageLineWriter> writer = VS_ImageLineWriter::ForPainterLines(painter);
        ASSERT_TRUE(writer.has_value());
        EXPECT_FALSE(writer->WritePainterLine({10, 10}, {10, 10}, kWriterInk)) << "a point";
        EXPECT_FALSE(writer->WritePainterLine({10, 10}, {15, 12}, QColor(200, 60, 10, 128))) << "translucent";
        EXPECT_FALSE(writer->WritePainterLine({6, 10}, {15, 12}, kWriterInk)) << "an end near the clip's left edge";
        EXPECT_FALSE(writer->WritePainterLine({10, 10}, {15, 18.5}, kWriterInk)) << "an end near the clip's bottom";
        EXPECT_FALSE(writer->WritePainterLine({10, 10}, {40, 12}, kWriterInk)) << "an end outside the clip";
        EXPECT_TRUE(writer->WritePainterLine({10, 10}, {15, 12}, kWriterInk));
    }
    EXPECT_NE(image, before);
    QPainter antialiased(&image);
    antialiased.setRenderHint(QPainter::Antialiasing);
    EXPECT_FALSE(VS_ImageLineWriter::ForPainterLines(antialiased).has_value());
}
