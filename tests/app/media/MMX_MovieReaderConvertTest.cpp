// Decoded pictures converted into caller's rows: every planar YUV layout and range the reader converts itself agrees
// with the ffmpeg tool's own conversion, in both pixel layouts, and leaves the bytes past each row alone.
#include "MovieTestFiles.h"

#include "app/media/MMX_MovieClipImportCommand.h"
#include "document/media/MMX_MovieReader.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/messages/UT_SilentProgress.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgb24.h"
#include "graphics/drawing/GR_BitmapDrawingObj.h"
#include "graphics/imagefile/BM_QDTBitmap.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace MMX_MovieReaderConvertTestParts {

struct Case
{
    const char* pixelFormat;
    const char* codec;
    int width;
    int height;
};

// The first picture as the ffmpeg tool converts it to RGB 24, neighbouring chroma samples not blended.
QByteArray Reference(const QString& movie, const QString& name)
{
    const QString path =
        MovieTestFile(name, {QStringLiteral("-i"), movie, QStringLiteral("-sws_flags"), QStringLiteral("neighbor"),
                             QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"),
                             QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24")});
    QFile file(path);
    return !path.isEmpty() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr unsigned char kUntouched = 0xA5;
constexpr std::size_t kPadding = 5;

} // namespace MMX_MovieReaderConvertTestParts

namespace convertparts = MMX_MovieReaderConvertTestParts;

TEST(MMX_MovieReaderConvertTest, PlanarYuvConvertsAsTheToolDoesInBothLayouts)
{
    // 130 rows are converted in bands on several threads; an odd width leaves a half chroma sample at the right edge.
    const convertparts::Case cases[] = {
        {"yuv420p", "rawvideo", 64, 130}, {"yuv422p", "rawvideo", 64, 130}, {"yuv444p", "rawvideo", 64, 130},
        {"yuvj420p", "mjpeg", 64, 130},   {"yuvj422p", "mjpeg", 64, 130},   {"yuvj444p", "mjpeg", 64, 130},
        {"yuv420p", "rawvideo", 33, 18},
    };
    for (const convertparts::Case& c : cases) {
        const QString tag = QStringLiteral("%1-%2-%3x%4").arg(c.pixelFormat, c.codec).arg(c.width).arg(c.height);
        const QString movie = MovieTestFile(tag + QStringLiteral(".avi"),
                                            QStringList(MovieTestPattern(c.width, c.height, 4, 0.5))
                                                << QStringLiteral("-c:v") << QString::fromLatin1(c.codec)
                                                << QStringLiteral("-pix_fmt") << QString::fromLatin1(c.pixelFormat));
        ASSERT_FALSE(movie.isEmpty()) << tag.toStdString();
        const QByteArray expected = convertparts::Reference(movie, tag + QStringLiteral(".rgb"));
        ASSERT_EQ(expected.size(), c.width * c.height * 3) << tag.toStdString();

        MMX_MovieReader reader{UT_String(movie)};
        MMX_MovieReader::Frame frame;
        ASSERT_TRUE(reader.ReadFrame(frame)) << tag.toStdString();
        ASSERT_EQ(frame.GetWidth(), c.width);
        ASSERT_EQ(frame.GetHeight(), c.height);
        for (const int pixelBytes : {3, 4}) {
            const std::size_t rowBytes = std::size_t(c.width) * pixelBytes + convertparts::kPadding;
            std::vector<unsigned char> rows(rowBytes * c.height, convertparts::kUntouched);
            reader.ConvertFrame(
                frame, pixelBytes == 3 ? MMX_MovieReader::PixelLayout::kRgb24 : MMX_MovieReader::PixelLayout::kRgba32,
                rows.data(), rowBytes);
            int worst = 0;
            long total = 0;
            for (int y = 0; y < c.height; ++y) {
                const unsigned char* row = rows.data() + std::size_t(y) * rowBytes;
                for (int x = 0; x < c.width; ++x) {
                    for (int channel = 0; channel < 3; ++channel) {
                        const int difference =
                            std::abs(int(row[x * pixelBytes + channel]) -
                                     int(static_cast<unsigned char>(expected[(y * c.width + x) * 3 + channel])));
                        worst = std::max(worst, difference);
                        total += difference;
                    }
                    if (pixelBytes == 4) {
                        ASSERT_EQ(row[x * 4 + 3], 255) << tag.toStdString();
                    }
                }
                for (std::size_t pad = std::size_t(c.width) * pixelBytes; pad < rowBytes; ++pad)
                    ASSERT_EQ(row[pad], convertparts::kUntouched) << tag.toStdString() << " row " << y;
            }
            // Rounding apart, the same colours: a wrong range, matrix or chroma sample is off by far more.
            EXPECT_LE(worst, 3) << tag.toStdString() << " " << pixelBytes;
            EXPECT_LT(double(total) / (c.width * c.height * 3), 1.0) << tag.toStdString() << " " << pixelBytes;
        }
    }
}

// Rows of an odd width end in padding: the import's bitmaps have it cleared, as bitmaps made any other way do.
TEST(MMX_MovieReaderConvertTest, ImportedBitmapsOfAnOddWidthHaveTheirRowPaddingCleared)
{
    const QString movie =
        MovieTestFile(QStringLiteral("odd.avi"), QStringList(MovieTestPattern(33, 130, 4, 0.5))
                                                     << QStringLiteral("-c:v") << QStringLiteral("mjpeg"));
    ASSERT_FALSE(movie.isEmpty());
    auto project = std::make_unique<CAnimationSetObj>();
    project->InitializeEmptyAnim(UT_String());
    CAnimationSetObj::s_pAS = project.get();
    UT_SilentProgress progress;
    MMX_MovieClipImportCommand command(PL_FileSpec(UT_String(movie)), UT_String("Odd"), 24, 0.0f,
                                       *project->GetDopeSheetAt(0), *project, progress);
    const std::unique_ptr<UT_Command> undo(command.Execute());
    ASSERT_NE(undo, nullptr);
    auto* level = dynamic_cast<AS_BitmapLevelObj*>(project->GetDopeSheetAt(0)->FindLevelWithName(UT_String("Odd")));
    ASSERT_NE(level, nullptr);
    const auto* content =
        dynamic_cast<const GR_BitmapDrawingObj*>(level->GetDrawing(level->GetCellDrawingId(0))->GetDrawingObj());
    ASSERT_TRUE(content && content->GetBitmap());
    const auto* rgb = dynamic_cast<const BM_PixelMap<BM_PixelRgb24>*>(content->GetBitmap()->GetBitmap());
    ASSERT_NE(rgb, nullptr);
    ASSERT_EQ(rgb->GetRowByteSize(), 100u);
    for (unsigned y = 0; y < rgb->GetHeight(); ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(rgb->GetPixelAt(0, y));
        EXPECT_EQ(row[99], 0) << y;
    }
    CAnimationSetObj::s_pAS = nullptr;
}

// A stream tagged with its matrix is converted with that matrix's coefficients, as the ffmpeg tool converts it.
TEST(MMX_MovieReaderConvertTest, TheStreamsOwnMatrixIsUsed)
{
    const struct
    {
        const char* matrix;
        const char* pixelFormat;
    } cases[] = {{"bt709", "yuv444p"}, {"bt709", "yuv420p"}, {"smpte170m", "yuv444p"}, {"bt470bg", "yuv420p"}};
    for (const auto& c : cases) {
        const QString tag =
            QStringLiteral("%1-%2").arg(QString::fromLatin1(c.matrix), QString::fromLatin1(c.pixelFormat));
        const QString matrix = QString::fromLatin1(c.matrix);
        // Lossless H.264 in MP4 carries the matrix in the stream.
        const QString movie =
            MovieTestFile(tag + QStringLiteral(".mp4"),
                          QStringList(MovieTestPattern(64, 48, 4, 0.5))
                              << QStringLiteral("-vf")
                              << QStringLiteral("scale=out_color_matrix=%1")
                                     .arg(matrix == QLatin1String("bt709") ? matrix : QStringLiteral("bt601"))
                              << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-qp")
                              << QStringLiteral("0") << QStringLiteral("-pix_fmt") << QString::fromLatin1(c.pixelFormat)
                              << QStringLiteral("-colorspace") << matrix);
        ASSERT_FALSE(movie.isEmpty()) << tag.toStdString();
        const QByteArray expected = convertparts::Reference(movie, tag + QStringLiteral(".rgb"));
        ASSERT_EQ(expected.size(), 64 * 48 * 3) << tag.toStdString();
        MMX_MovieReader reader{UT_String(movie)};
        MMX_MovieReader::Frame frame;
        ASSERT_TRUE(reader.ReadFrame(frame)) << tag.toStdString();
        std::vector<unsigned char> rows(std::size_t(64) * 48 * 3);
        reader.ConvertFrame(frame, MMX_MovieReader::PixelLayout::kRgb24, rows.data(), 64 * 3);
        int worst = 0;
        for (std::size_t i = 0; i < rows.size(); ++i)
            worst = std::max(worst, std::abs(int(rows[i]) - int(static_cast<unsigned char>(expected[qsizetype(i)]))));
        // BT.601 coefficients on a BT.709 picture are off by up to 30 levels in saturated colours.
        EXPECT_LE(worst, 3) << tag.toStdString();
    }
}
