// Decoded pictures converted into caller's rows: every planar YUV layout, range and matrix the reader converts itself
// agrees with the ffmpeg tool's own conversion, in both pixel layouts, and leaves the bytes past each row alone.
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
    const char* extension;
    int width;
    int height;
};

// The first picture as the ffmpeg tool converts it to RGB 24 when asked for nothing else.
QByteArray Reference(const QString& movie, const QString& name)
{
    const QString path = MovieTestFile(name, {QStringLiteral("-i"), movie, QStringLiteral("-frames:v"),
                                              QStringLiteral("1"), QStringLiteral("-f"), QStringLiteral("rawvideo"),
                                              QStringLiteral("-pix_fmt"), QStringLiteral("rgb24")});
    QFile file(path);
    return !path.isEmpty() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Two pictures of sharp colour edges in the given format, H.264 lossless.
QString EdgesMovie(const QString& name, const Case& c, const QStringList& encoding)
{
    const QString codec = QString::fromLatin1(c.codec);
    QStringList arguments = QStringList(MovieTestColourEdges(c.width, c.height, 25, 0.08))
                            << encoding << QStringLiteral("-c:v") << codec << QStringLiteral("-pix_fmt")
                            << QString::fromLatin1(c.pixelFormat);
    if (codec == QLatin1String("libx264"))
        arguments << QStringLiteral("-qp") << QStringLiteral("0");
    return MovieTestFile(name + QLatin1Char('.') + QString::fromLatin1(c.extension), arguments);
}

struct Difference
{
    int worst = 0;
    double mean = 0;
};

// Converted rows against the tool's RGB 24, channel by channel.
Difference Compare(const unsigned char* rows, std::size_t rowBytes, int pixelBytes, const QByteArray& expected,
                   int width, int height)
{
    Difference difference;
    long total = 0;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = rows + std::size_t(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                const int apart =
                    std::abs(int(row[x * pixelBytes + channel]) -
                             int(static_cast<unsigned char>(expected[(qsizetype(y) * width + x) * 3 + channel])));
                difference.worst = std::max(difference.worst, apart);
                total += apart;
            }
        }
    }
    difference.mean = double(total) / (double(width) * height * 3);
    return difference;
}

// The tool's own converter for 4:2:0 and 4:2:2 truncates each of its terms and lands up to 3 levels below the exact
// colour (2 for full range); ours truncates once. Further apart means another matrix, range or chroma sample.
constexpr int kMostLevelsApart = 2;

constexpr unsigned char kUntouched = 0xA5;
constexpr std::size_t kPadding = 5;

} // namespace MMX_MovieReaderConvertTestParts

namespace convertparts = MMX_MovieReaderConvertTestParts;

// Sizes: 130 rows are converted in bands on several threads; an odd width leaves a half chroma sample at the right
// edge. The tool itself converts 4:2:0 and 4:2:2 pictures of an odd height by its general scaler, which blends
// chroma rows, so their heights here are even. bgr24 stands for the formats that go through libswscale.
TEST(MMX_MovieReaderConvertTest, PlanarYuvConvertsAsTheToolDoesInBothLayouts)
{
    const convertparts::Case cases[] = {
        {"yuv420p", "rawvideo", "avi", 64, 130}, {"yuv422p", "rawvideo", "avi", 64, 130},
        {"yuv444p", "libx264", "mp4", 64, 130},  {"yuvj420p", "mjpeg", "avi", 64, 130},
        {"yuvj422p", "mjpeg", "avi", 64, 130},   {"yuvj444p", "mjpeg", "avi", 64, 130},
        {"yuv420p", "rawvideo", "avi", 33, 18},  {"yuv422p", "rawvideo", "avi", 33, 18},
        {"yuv444p", "libx264", "mp4", 33, 19},   {"yuvj420p", "mjpeg", "avi", 33, 18},
        {"yuvj444p", "mjpeg", "avi", 33, 19},    {"bgr24", "rawvideo", "avi", 33, 18},
    };
    for (const convertparts::Case& c : cases) {
        const QString tag = QStringLiteral("%1-%2-%3x%4").arg(c.pixelFormat, c.codec).arg(c.width).arg(c.height);
        const QString movie = convertparts::EdgesMovie(tag, c, {});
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
            for (int y = 0; y < c.height; ++y) {
                const unsigned char* row = rows.data() + std::size_t(y) * rowBytes;
                if (pixelBytes == 4) {
                    for (int x = 0; x < c.width; ++x)
                        ASSERT_EQ(row[x * 4 + 3], 255) << tag.toStdString();
                }
                for (std::size_t pad = std::size_t(c.width) * pixelBytes; pad < rowBytes; ++pad)
                    ASSERT_EQ(row[pad], convertparts::kUntouched) << tag.toStdString() << " row " << y;
            }
            const convertparts::Difference difference =
                convertparts::Compare(rows.data(), rowBytes, pixelBytes, expected, c.width, c.height);
            EXPECT_LE(difference.worst, convertparts::kMostLevelsApart) << tag.toStdString() << " " << pixelBytes;
            EXPECT_LT(difference.mean, 1.0) << tag.toStdString() << " " << pixelBytes;
        }
    }
}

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
        const char* range;
        convertparts::Case format;
    } cases[] = {
        // MPEG-2 carries the matrix in its sequence header, H.264 in MP4 in the stream's video usability information.
        {"bt709", "tv", {"yuv420p", "mpeg2video", "mpg", 33, 18}},
        {"smpte170m", "tv", {"yuv420p", "mpeg2video", "mpg", 64, 48}},
        {"bt709", "tv", {"yuv422p", "mpeg2video", "mpg", 64, 48}},
        {"bt470bg", "tv", {"yuv422p", "mpeg2video", "mpg", 33, 18}},
        {"bt709", "tv", {"yuv444p", "libx264", "mp4", 33, 19}},
        {"smpte170m", "tv", {"yuv444p", "libx264", "mp4", 64, 48}},
        {"bt709", "pc", {"yuv420p", "libx264", "mp4", 64, 48}},
        {"bt470bg", "tv", {"yuv420p", "libx264", "mp4", 64, 48}},
    };
    for (const auto& c : cases) {
        const convertparts::Case& format = c.format;
        const QString tag = QStringLiteral("%1-%2-%3-%4-%5x%6")
                                .arg(c.matrix, c.range, format.pixelFormat, format.codec)
                                .arg(format.width)
                                .arg(format.height);
        const QString matrix = QString::fromLatin1(c.matrix);
        const QString range = QString::fromLatin1(c.range);
        const QStringList encoding{
            QStringLiteral("-vf"),
            QStringLiteral("scale=out_color_matrix=%1:out_range=%2")
                .arg(matrix == QLatin1String("bt709") ? matrix : QStringLiteral("bt601"), range),
            QStringLiteral("-colorspace"),
            matrix,
            QStringLiteral("-color_range"),
            range};
        const QString movie = convertparts::EdgesMovie(tag, format, encoding);
        ASSERT_FALSE(movie.isEmpty()) << tag.toStdString();
        const QByteArray expected = convertparts::Reference(movie, tag + QStringLiteral(".rgb"));
        ASSERT_EQ(expected.size(), format.width * format.height * 3) << tag.toStdString();
        MMX_MovieReader reader{UT_String(movie)};
        MMX_MovieReader::Frame frame;
        ASSERT_TRUE(reader.ReadFrame(frame)) << tag.toStdString();
        const std::size_t rowBytes = std::size_t(format.width) * 3;
        std::vector<unsigned char> rows(rowBytes * format.height);
        reader.ConvertFrame(frame, MMX_MovieReader::PixelLayout::kRgb24, rows.data(), rowBytes);
        // BT.601 coefficients on a BT.709 picture are off by up to 30 levels in saturated colours.
        EXPECT_LE(convertparts::Compare(rows.data(), rowBytes, 3, expected, format.width, format.height).worst,
                  convertparts::kMostLevelsApart)
            << tag.toStdString();
    }
}
