/*
 * Draws rows of one to forty pixels through the two canvases, one writing into a caller's bitmap
 * and one into a QImage, and checks the resulting bytes or pixels. Each drawing test follows the
 * same path: give the canvas its memory, set the background, call BeginDraw, fill an SR_Sampling
 * with one row of colours or coverage, then Compose that row. The background must be set before
 * BeginDraw, because BeginDraw is what writes it into the pixels. Two tests also pin down what
 * happens when a canvas has no memory to draw into, and the last QImage test compares a whole disc
 * with what QPainter draws.
 */
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/bitmap/BM_PixelArgb32.h"
#include "graphics/bitmap/BM_PixelBgr24.h"
#include "graphics/bitmap/BM_PixelBgra32.h"
#include "graphics/bitmap/BM_PixelGbar32.h"
#include "graphics/bitmap/BM_PixelGray8.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgb24.h"
#include "graphics/bitmap/BM_PixelRgba32.h"
#include "graphics/bitmap/BM_PixelRgba64.h"
#include "graphics/renderer/SR_Sampling.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

// All three colour values differ from one another here and in kOpaque, so a swapped channel shows
// up as a wrong number.
const VS_RGBA kBackground(200, 100, 50, 255);
// Opaque, premultiplied: red 10, green 20, blue 30.
const SR_Colour kOpaque{30, 20, 10, 1};

// One pixel layout. The four channel fields are byte offsets inside a pixel, not bit shifts or
// channel values.
struct FormatCase
{
    const char* name;
    std::function<std::unique_ptr<BM_UncompressedBitmap>()> make;
    int red;
    int green;
    int blue;
    int alpha; // -1 without alpha
    int bytesPerPixel;
};

// Hides the pixel type behind the common bitmap base, so one loop can run over all formats. Each
// call yields a fresh bitmap of two pixels in one row.
template <class P> std::function<std::unique_ptr<BM_UncompressedBitmap>()> Maker()
{
    return [] { return std::make_unique<BM_PixelMap<P>>(2, 1); };
}

// Offsets are in the order red, green, blue, alpha. For Gbar32 they are 3, 0, 1, 2, so kOpaque
// must appear in memory as the bytes 20, 30, 255, 10.
const FormatCase kFormats[] = {
    {"Rgb24", Maker<BM_PixelRgb24>(), 0, 1, 2, -1, 3},  {"Bgr24", Maker<BM_PixelBgr24>(), 2, 1, 0, -1, 3},
    {"Rgba32", Maker<BM_PixelRgba32>(), 0, 1, 2, 3, 4}, {"Bgra32", Maker<BM_PixelBgra32>(), 2, 1, 0, 3, 4},
    {"Argb32", Maker<BM_PixelArgb32>(), 1, 2, 3, 0, 4}, {"Gbar32", Maker<BM_PixelGbar32>(), 3, 0, 1, 2, 4},
};

// A row whose pixel 0 is covered by kOpaque and pixel 1 by nothing.
SR_Sampling& RowWithOnePixel(SR_Sampling& sampling)
{
    // Pixel 1 is left untouched on purpose: it shows what Compose does where a row has no
    // coverage. The same object is returned so that the call can sit inside the Compose arguments.
    sampling.SetFinalColour(0, kOpaque);
    return sampling;
}

const uint8_t* BitMapCanvasPixelBytes(BM_UncompressedBitmap& bitmap, int x, int bytesPerPixel)
{
    // Valid for row 0 only, since no row stride is added. Pixel 1 of a 3-byte format starts at
    // byte 3.
    return bitmap.GetPixelBuffer() + x * bytesPerPixel;
}

} // namespace

TEST(SR_BitMapCanvasBitmap, EveryFormatIsClearedAndComposedByteByByteInItsOwnOrder)
{
    for (const FormatCase& format : kFormats) {
        SCOPED_TRACE(format.name);
        auto bitmap = format.make();
        SR_BitMapCanvasBitmap canvas;
        ASSERT_TRUE(canvas.SetRenderTarget(*bitmap));
        EXPECT_EQ(canvas.GetWidth(), 2u);
        EXPECT_EQ(canvas.GetChannelCount(), format.alpha < 0 ? 3 : 4);
        canvas.SetBackground(kBackground);
        // This fills both pixels with the background; pixel 1 is later expected to hold it still.
        ASSERT_TRUE(canvas.BeginDraw(false, true));
        SR_Sampling sampling(2, 0, false, true, nullptr);
        canvas.Compose(SR_Options{}, 0, RowWithOnePixel(sampling));
        canvas.EndDraw(true);

        const uint8_t* drawn = BitMapCanvasPixelBytes(*bitmap, 0, format.bytesPerPixel);
        EXPECT_EQ(drawn[format.red], 10);
        EXPECT_EQ(drawn[format.green], 20);
        EXPECT_EQ(drawn[format.blue], 30);
        const uint8_t* untouched = BitMapCanvasPixelBytes(*bitmap, 1, format.bytesPerPixel);
        EXPECT_EQ(untouched[format.red], 200);
        EXPECT_EQ(untouched[format.green], 100);
        EXPECT_EQ(untouched[format.blue], 50);
        // Formats without alpha carry -1, which must not be used as an index.
        if (format.alpha >= 0) {
            EXPECT_EQ(drawn[format.alpha], 255);
            EXPECT_EQ(untouched[format.alpha], 255);
        }
    }
}

TEST(SR_BitMapCanvasBitmap, SixteenBitSamplesAreLittleEndianOnTheirOwnScale)
{
    BM_PixelMap<BM_PixelRgba64> bitmap(2, 1);
    SR_BitMapCanvasBitmap canvas;
    ASSERT_TRUE(canvas.SetRenderTarget(bitmap));
    canvas.SetBackground(VS_RGBA(255, 128, 0, 255));
    canvas.BeginDraw(false, true);
    const BM_PixelRgba64& background = *bitmap.GetPixelAt(1, 0);
    // Samples run to 32767, not 65535. The 8-bit value is scaled with truncation: 128 * 32767 /
    // 255 is 16447.75 and becomes 16447.
    EXPECT_EQ(background.GetRed(), 32767);
    EXPECT_EQ(background.GetGreen(), 16447);
    EXPECT_EQ(background.GetBlue(), 0);
    EXPECT_EQ(background.GetAlpha(), 32767);

    SR_Sampling sampling(2, 0, false, true, nullptr);
    canvas.Compose(SR_Options{}, 0, RowWithOnePixel(sampling));
    const BM_PixelRgba64& drawn = *bitmap.GetPixelAt(0, 0);
    EXPECT_EQ(drawn.GetRed(), 10 * 32767 / 255);
    EXPECT_EQ(drawn.GetBlue(), 30 * 32767 / 255);
    // 10 * 32767 / 255 truncates to 1284, which is 0x0504, so the first byte in memory must be
    // 0x04.
    EXPECT_EQ(bitmap.GetPixelBuffer()[0], (10 * 32767 / 255) & 0xff);
}

TEST(SR_BitMapCanvasBitmap, CopyModeWritesAlphaAndLeavesUncoveredColoursAlone)
{
    BM_PixelMap<BM_PixelRgba32> bitmap(2, 1);
    SR_BitMapCanvasBitmap canvas;
    ASSERT_TRUE(canvas.SetRenderTarget(bitmap));
    canvas.SetBackground(kBackground);
    canvas.BeginDraw(false, true);
    SR_Sampling sampling(2, 0, false, true, nullptr);
    SR_Options options;
    // With this set, Compose writes coverage into the alpha byte. Pixel 1 keeps its red 200 and
    // blue 50 but its alpha drops from 255 to 0.
    options.writeAlpha = 1;
    canvas.Compose(options, 0, RowWithOnePixel(sampling));
    const uint8_t* p = bitmap.GetPixelBuffer();
    EXPECT_EQ(p[0], 10);
    EXPECT_EQ(p[3], 255);
    EXPECT_EQ(p[4], 200);
    EXPECT_EQ(p[6], 50);
    EXPECT_EQ(p[7], 0);

    // A row on which nothing was drawn keeps the background, alpha included.
    SR_Sampling empty(2, 0, false, true, nullptr);
    // Clears again, which brings the alpha of pixel 1 back from 0 to 255 before the empty row is
    // composed.
    canvas.BeginDraw(false, true);
    canvas.Compose(options, 0, empty);
    EXPECT_EQ(p[7], 255);
}

TEST(SR_BitMapCanvasBitmap, OtherPixelTypesLeaveTheCanvasWithoutTarget)
{
    BM_PixelMap<BM_PixelGray8> grey(2, 1);
    SR_BitMapCanvasBitmap canvas;
    // A refused target leaves the canvas usable but inert: BeginDraw still reports success and
    // Compose leaves the grey byte at 0.
    EXPECT_FALSE(canvas.SetRenderTarget(grey));
    EXPECT_EQ(canvas.GetRenderTarget(), nullptr);
    EXPECT_TRUE(canvas.BeginDraw(false, true));
    SR_Sampling sampling(2, 0, false, true, nullptr);
    canvas.Compose(SR_Options{}, 0, RowWithOnePixel(sampling));
    EXPECT_EQ(grey.GetPixelBuffer()[0], 0);
    EXPECT_FALSE(canvas.Create(4, 4, 32));
}

TEST(SR_BitMapCanvas, HalfTransparentRedOverWhite)
{
    uint8_t pixel[3] = {255, 255, 255};
    // The colour is premultiplied, so full red at half alpha is stored as 127.5. Red gives 127.5 +
    // 255 * 0.5 = 255; green and blue give 0 + 127.5, truncated to 127.
    SR_Colour{0, 0, 127.5f, 0.5f}.Compose(pixel, 0, 1, 2);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 127);
    EXPECT_EQ(pixel[2], 127);
}

namespace {

QtMessageHandler g_previousHandler = nullptr;
std::string g_lastWarning;

// Keeps only the latest warning and passes other message types on to the handler that was
// installed before.
void RecordWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg)
        g_lastWarning = message.toStdString();
    else if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

// Qt keeps an ARGB32 pixel as one native word: a thumbnail composed into it must read back with the channels
// where they were drawn, whatever the machine's byte order.
TEST(SR_BitMapCanvasQImage, ChannelsLandWhereQtReadsThem)
{
    SR_BitMapCanvasQImage canvas;
    g_previousHandler = qInstallMessageHandler(RecordWarning);
    const bool created = canvas.Create(3, 2, 24);
    // Restored before the first assertion, because a failing ASSERT leaves the test at once and
    // would keep the recorder installed.
    qInstallMessageHandler(g_previousHandler);
    ASSERT_TRUE(created);
    EXPECT_EQ(g_lastWarning, "Error: cannot create QImage with 24 bit depth.  Will use 32 bit depth instead");
    ASSERT_NE(canvas.GetImage(), nullptr);
    EXPECT_EQ(canvas.GetImage()->depth(), 32);
    EXPECT_EQ(canvas.GetChannelCount(), 4);

    // Blue background against a red pixel: if red and blue were exchanged, both expectations on
    // row 1 would fail.
    canvas.SetBackground(VS_RGBA(0, 0, 255, 255));
    canvas.BeginDraw(false, true);
    SR_Sampling sampling(3, 1, false, true, nullptr);
    sampling.SetFinalColour(0, SR_Colour{0, 0, 255, 1});
    canvas.Compose(SR_Options{}, 1, sampling);
    const QImage& image = *canvas.GetImage();
    EXPECT_EQ(image.pixel(0, 1), qRgba(255, 0, 0, 255));
    EXPECT_EQ(image.pixel(1, 1), qRgba(0, 0, 255, 255));
    // Row 0 was never composed, so it holds just what BeginDraw wrote.
    EXPECT_EQ(image.pixel(0, 0), qRgba(0, 0, 255, 255));

    ASSERT_TRUE(canvas.Create(5, 4, 32));
    EXPECT_EQ(canvas.GetImage()->width(), 5);
    EXPECT_EQ(canvas.GetWidth(), 5u);
    // An unsupported depth also drops the 5 x 4 image made before, and BeginDraw must still
    // succeed without one.
    EXPECT_FALSE(canvas.Create(5, 4, 16));
    EXPECT_EQ(canvas.GetImage(), nullptr);
    EXPECT_TRUE(canvas.BeginDraw(false, true));
}

namespace {

// A disc sampled on the 16 x 16 sub-pixel centres of every pixel, as the coverage masks measure it.
SR_SamplingMask DiscCoverage(int x, int y, double cx, double cy, double radius)
{
    SR_SamplingMask mask;
    mask.state = SR_SamplingMask::Partial;
    for (int r = 0; r < 16; ++r) {
        // Mask rows run against y: row 0 samples at y + 15.5/16 and row 15 at y + 0.5/16. Columns
        // run with x, bit 0 being the leftmost.
        const double sy = y + (15 - r + 0.5) / 16.0;
        uint16_t bits = 0;
        for (int c = 0; c < 16; ++c) {
            const double sx = x + (c + 0.5) / 16.0;
            if (std::hypot(sx - cx, sy - cy) < radius)
                bits = uint16_t(bits | (1u << c));
        }
        mask.SetRow(r, bits);
    }
    // Called once all sixteen rows are set, since the mask was declared Partial even for pixels
    // wholly inside or outside the disc.
    mask.Normalise();
    return mask;
}

QImage RenderDisc(int size, double cx, double cy, double radius, const SR_Colour& colour)
{
    SR_BitMapCanvasQImage canvas;
    canvas.Create(unsigned(size), unsigned(size), 32);
    canvas.SetBackground(VS_RGBA(255, 255, 255, 255));
    canvas.BeginDraw(false, true);
    SR_Sampling sampling(size, 0, false, true, nullptr);
    for (int y = 0; y < size; ++y) {
        // One sampling object serves all rows, so it has to be emptied and moved to row y before
        // new coverage is added.
        sampling.Reset(y);
        for (int x = 0; x < size; ++x) {
            SR_SamplingMask mask = DiscCoverage(x, y, cx, cy, radius);
            sampling.AddNoAlpha(x, mask, colour);
        }
        canvas.Compose(SR_Options{}, y, sampling);
    }
    canvas.EndDraw(true);
    // A deep copy, so the result does not depend on the canvas, which is destroyed on return.
    return canvas.GetImage()->copy();
}

QImage PaintDisc(int size, double cx, double cy, double radius, const QColor& colour)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // An outline would widen the disc beyond the radius that RenderDisc uses.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(cx, cy), radius, radius);
    return image;
}

} // namespace

TEST(SR_BitMapCanvasQImage, ADiscMatchesTheQPainterRendering)
{
    const int size = 40;
    const double cx = 19.3;
    const double cy = 20.6;
    const double radius = 13.2;
    // SR_Colour lists blue first, so this is the same colour as QColor(0, 100, 200) below.
    const QImage ours = RenderDisc(size, cx, cy, radius, SR_Colour{200, 100, 0, 1});
    const QImage reference = PaintDisc(size, cx, cy, radius, QColor(0, 100, 200));

    int worst = 0;
    double total = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb a = ours.pixel(x, y);
            const QRgb b = reference.pixel(x, y);
            const int diff =
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            worst = std::max(worst, diff);
            total += diff;
        }
    }
    // Edge pixels differ by how the two measure partial coverage; the inside and outside must agree exactly.
    EXPECT_LE(worst, 48);
    // Averaged over all 1600 pixels, so the summed difference may reach 2400. This catches many
    // small errors that the limit on the worst pixel would let through.
    EXPECT_LE(total / (size * size), 1.5);
    // Pixel (19, 20) lies well inside the disc and (0, 0) well outside; absolute values here catch
    // an error that both renderings might share.
    EXPECT_EQ(ours.pixel(int(cx), int(cy)), qRgba(0, 100, 200, 255));
    EXPECT_EQ(ours.pixel(0, 0), qRgba(255, 255, 255, 255));

    const QString compare = QStandardPaths::findExecutable("compare");
    if (compare.isEmpty())
        GTEST_SKIP() << "ImageMagick compare is not installed; the in-process comparison above stands";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(ours.save(dir.filePath("ours.png")));
    ASSERT_TRUE(reference.save(dir.filePath("reference.png")));
    QProcess process;
    process.start(compare, {"-metric", "RMSE", dir.filePath("ours.png"), dir.filePath("reference.png"), "null:"});
    ASSERT_TRUE(process.waitForFinished(30000));
    // The metric is printed on standard error as an absolute value followed by a normalised one in
    // parentheses, and the latter is parsed. The exit code is not tested, as compare also returns
    // non-zero when images merely differ.
    const QString report = QString::fromLocal8Bit(process.readAllStandardError());
    const qsizetype open = report.indexOf('(');
    const qsizetype close = report.indexOf(')', open);
    ASSERT_GE(open, 0) << report.toStdString();
    const double normalisedError = report.mid(open + 1, close - open - 1).toDouble();
    EXPECT_LT(normalisedError, 0.03) << report.toStdString();
}

// Exact mode: a half-transparent red under which nothing opaque arrived is composed over the background.
TEST(SR_BitMapCanvasBitmap, ALoneTransparentFragmentIsComposedOverTheBackground)
{
    // Declared before the sampling that uses it, so it is destroyed after it.
    std::unique_ptr<SR_TSP_MemoryPool, void (*)(SR_TSP_MemoryPool*)> pool(SR_Sampling::CreatePool(2),
                                                                          &SR_Sampling::DeletePool);
    SR_Sampling sampling(2, 0, true, true, pool.get());
    SR_SamplingMask mask;
    mask.state = SR_SamplingMask::Full;
    sampling.AddWithAlpha(0, mask, SR_Colour{0, 0, 127.5f, 0.5f});

    BM_PixelMap<BM_PixelRgba32> bytes(2, 1);
    BM_PixelMap<BM_PixelRgba64> words(2, 1);
    for (BM_UncompressedBitmap* target :
         {static_cast<BM_UncompressedBitmap*>(&bytes), static_cast<BM_UncompressedBitmap*>(&words)}) {
        SR_BitMapCanvasBitmap canvas;
        ASSERT_TRUE(canvas.SetRenderTarget(*target));
        canvas.SetBackground(VS_RGBA(255, 255, 255, 255));
        canvas.BeginDraw(false, true);
        // The same sampling is composed once per target, so Compose must leave its fragments
        // intact for the second pass.
        canvas.Compose(SR_Options{}, 0, sampling);
    }
    const uint8_t* p = bytes.GetPixelBuffer();
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 127);
    EXPECT_EQ(p[2], 127);
    EXPECT_EQ(p[5], 255); // uncovered: background
    EXPECT_EQ(words.GetPixelAt(0, 0)->GetRed(), 32767);
    EXPECT_EQ(words.GetPixelAt(0, 0)->GetGreen(), 16383); // half of 32767, truncated
}
