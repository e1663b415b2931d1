// Bitmaps in an exported movie: one JPEG character per bitmap (premultiplied, its alpha deflated behind it when it
// has one), one rectangle shape per bitmap drawing, placed again in every frame that shows it.
#include "document/flash/FL_ExportBitmap.h"
#include "document/flash/FL_SizeReporter.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/swfmodel/flaBitsJpeg2.h"
#include "document/swfmodel/flaBitsJpeg3.h"
#include "document/swfmodel/flaColorXForm.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaStroke.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/drawing/GR_BitmapDrawingObj.h"
#include "graphics/imagefile/BM_QDTBitmap.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>
#include <zlib.h>

#include <vector>

namespace {

constexpr int kBitmapExportWidth = 550;
constexpr int kBitmapExportHeight = 400;

// Model units to the movie's shape coordinates: 5000 units across, y up to y down, the origin at the centre.
VS_Matrix BitmapExportMatrix()
{
    double const aspect = static_cast<double>(kBitmapExportWidth) / kBitmapExportHeight;
    return VS_Matrix::CreateScale(VS_Vector(0.0002f, -0.0002f, 1.0f)) *
           VS_Matrix::CreateTranslate(VS_Vector(0.5f, static_cast<float>(0.5 / aspect), 0.0f));
}

std::unique_ptr<BM_PixelMap<BM_PixelRgba32>> UniformRgba(unsigned width, unsigned height, std::uint8_t r,
                                                         std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    auto map = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(width, height);
    for (unsigned y = 0; y < height; ++y) {
        auto* bytes = reinterpret_cast<std::uint8_t*>(map->GetPixelAt(0, y));
        for (unsigned x = 0; x < width; ++x, bytes += 4) {
            bytes[0] = r;
            bytes[1] = g;
            bytes[2] = b;
            bytes[3] = a;
        }
    }
    return map;
}

std::unique_ptr<BM_PixelMap<BM_PixelRgb24>> UniformRgb(unsigned width, unsigned height)
{
    auto map = std::make_unique<BM_PixelMap<BM_PixelRgb24>>(width, height);
    for (unsigned y = 0; y < height; ++y) {
        auto* bytes = reinterpret_cast<std::uint8_t*>(map->GetPixelAt(0, y));
        for (unsigned x = 0; x < width * 3; ++x)
            bytes[x] = static_cast<std::uint8_t>(40 + x % 3 * 60);
    }
    return map;
}

// The JPEG part and the inflated alpha of a JPEG3 body.
struct Jpeg3Parts
{
    QImage image;
    std::vector<std::uint8_t> alpha;
};

Jpeg3Parts SplitJpeg3(std::vector<std::uint8_t> const& body, std::size_t alphaBytes)
{
    Jpeg3Parts parts;
    if (body.size() < 4)
        return parts;
    std::uint32_t const length = body[0] | body[1] << 8 | body[2] << 16 | std::uint32_t{body[3]} << 24;
    if (4 + std::size_t{length} > body.size())
        return parts;
    parts.image = QImage::fromData(body.data() + 4, static_cast<int>(length), "JPEG");
    parts.alpha.resize(alphaBytes);
    uLongf inflated = static_cast<uLongf>(alphaBytes);
    if (uncompress(parts.alpha.data(), &inflated, body.data() + 4 + length,
                   static_cast<uLong>(body.size() - 4 - length)) != Z_OK ||
        inflated != alphaBytes)
        parts.alpha.clear();
    return parts;
}

class ExportBitmapLevels : public ::testing::Test
{
protected:
    ExportBitmapLevels()
    {
        m_movie.SetFrameSize(kBitmapExportWidth, kBitmapExportHeight);
        m_movie.CreateFrames(50);
    }

    // A bitmap drawing that holds the bitmap.
    std::unique_ptr<AS_DopeSheetDrawingObj> DrawingOf(std::unique_ptr<BM_Bitmap> bitmap)
    {
        auto drawing = std::make_unique<AS_DopeSheetDrawingObj>();
        drawing->SetDrawingObj(new GR_BitmapDrawingObj(new BM_QDTBitmap(bitmap.release())));
        return drawing;
    }

    flaBitsJpegBase* OnlyJpeg() const
    {
        EXPECT_EQ(m_movie.GetJPEGs().size(), 1u);
        return m_movie.GetJPEGs().size() == 1 ? m_movie.GetJPEGs()[0] : nullptr;
    }

    flaMovie m_movie;
    FL_SizeReporter m_reporter{nullptr};
    FL_ExportBitmap m_exporter{m_movie, 90, BitmapExportMatrix(), m_reporter};
};

} // namespace

// 30 × 20 pixels of (200, 100, 50) at alpha 127: encoded 32 pixels wide, colour premultiplied to (100, 50, 25),
// alpha deflated behind the JPEG, which is written as the encoder made it.
TEST_F(ExportBitmapLevels, ABitmapWithAlphaIsPaddedPremultipliedAndKeepsItsAlpha)
{
    auto const bitmap = UniformRgba(30, 20, 200, 100, 50, 127);
    int const id = m_exporter.AddBitmapToMovie(*bitmap, 0);
    flaBitsJpegBase* const jpeg = OnlyJpeg();
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->GetId(), id);
    ASSERT_NE(dynamic_cast<flaBitsJpeg3*>(jpeg), nullptr);

    Jpeg3Parts const parts = SplitJpeg3(jpeg->GetData(), 32 * 20);
    ASSERT_FALSE(parts.image.isNull()) << "the JPEG part decodes on its own";
    EXPECT_EQ(parts.image.width(), 32);
    EXPECT_EQ(parts.image.height(), 20);
    QColor const colour = parts.image.pixelColor(10, 10);
    EXPECT_NEAR(colour.red(), 100, 4);
    EXPECT_NEAR(colour.green(), 50, 4);
    EXPECT_NEAR(colour.blue(), 25, 4);
    ASSERT_EQ(parts.alpha.size(), 32u * 20u);
    for (unsigned y = 0; y < 20; ++y)
        for (unsigned x = 0; x < 32; ++x)
            ASSERT_EQ(parts.alpha[y * 32 + x], x < 30 ? 127 : 0) << x << ", " << y;

    // Our reader finds the same two parts.
    flaBitsJpegBase::JPEGData data;
    jpeg->InitJpegData(data);
    EXPECT_EQ(data.jpeg, jpeg->GetData().data() + 4);
    EXPECT_GT(data.alphaSize, 0);
}

TEST_F(ExportBitmapLevels, AnOpaqueBitmapStillCarriesItsAlpha)
{
    auto const bitmap = UniformRgba(16, 8, 10, 20, 30, 255);
    m_exporter.AddBitmapToMovie(*bitmap, 0);
    ASSERT_NE(dynamic_cast<flaBitsJpeg3*>(OnlyJpeg()), nullptr);
    Jpeg3Parts const parts = SplitJpeg3(OnlyJpeg()->GetData(), 16 * 8);
    EXPECT_EQ(parts.alpha, std::vector<std::uint8_t>(16 * 8, 255));
}

// Without alpha the body is the JPEG exactly as encoded: one start-of-image marker, which every decoder takes.
TEST_F(ExportBitmapLevels, ABitmapWithoutAlphaIsThePlainJpeg)
{
    auto const bitmap = UniformRgb(30, 20);
    m_exporter.AddBitmapToMovie(*bitmap, 0);
    flaBitsJpegBase* const jpeg = OnlyJpeg();
    ASSERT_NE(dynamic_cast<flaBitsJpeg2*>(jpeg), nullptr);
    std::vector<std::uint8_t> const& body = jpeg->GetData();
    ASSERT_GE(body.size(), 4u);
    EXPECT_EQ(body[0], 0xFF);
    EXPECT_EQ(body[1], 0xD8);
    EXPECT_NE(body[3], 0xD8) << "no second start-of-image marker";
    QImage const image = QImage::fromData(body.data(), static_cast<int>(body.size()), "JPEG");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 30) << "only 32-bit bitmaps are padded";
}

TEST_F(ExportBitmapLevels, ABitmapIsEncodedOnceAndAnEmptyOneNever)
{
    auto const bitmap = UniformRgb(8, 8);
    int const id = m_exporter.AddBitmapToMovie(*bitmap, 0);
    EXPECT_EQ(m_exporter.AddBitmapToMovie(*bitmap, 0), id);
    EXPECT_EQ(m_movie.GetJPEGs().size(), 1u);
    BM_PixelMap<BM_PixelRgb24> const empty;
    EXPECT_EQ(m_exporter.AddBitmapToMovie(empty, 0), -1);
    EXPECT_EQ(m_movie.GetJPEGs().size(), 1u);
}

// A 400 × 300 picture spans the field's 5000 units: the rectangle spans the movie's width, and each of its pixels is
// 5000 / 400 model units, 27.5 twips of a 550-pixel movie.
TEST(FL_ExportBitmapStroke, TheRectangleCoversTheBoxAndTheFillMatrixCountsTwipsPerPixel)
{
    GR_BitmapDrawingObj const drawing(new BM_QDTBitmap(UniformRgb(400, 300).release()));
    flaMatrix fill;
    std::unique_ptr<flaStroke> const outline = BuildStroke(drawing, BitmapExportMatrix(), kBitmapExportWidth, fill);
    ASSERT_EQ(outline->size(), 5u);
    // The movie is 400/550 of its width high; the picture, 0.75 of the width high, overhangs it equally.
    float const centreY = 0.5f * kBitmapExportHeight / kBitmapExportWidth;
    float const top = centreY - 0.375f;
    float const bottom = centreY + 0.375f;
    std::vector<std::pair<float, float>> const expected{{1, top}, {1, bottom}, {0, bottom}, {0, top}, {1, top}};
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_NEAR((*outline)[index].x, expected[index].first, 1e-5) << index;
        EXPECT_NEAR((*outline)[index].y, expected[index].second, 1e-5) << index;
    }
    EXPECT_NEAR(fill.a, 27.5f, 1e-3);
    EXPECT_NEAR(fill.d, 27.5f, 1e-3);
    EXPECT_EQ(fill.b, 0);
    EXPECT_EQ(fill.c, 0);
    EXPECT_NEAR(fill.tx, 0, 1e-5);
    EXPECT_NEAR(fill.ty, top, 1e-5);
}

// One drawing shown in 50 frames: one JPEG, one shape, 50 placements; a masking level reaches clip − 1 depths on.
TEST_F(ExportBitmapLevels, ADrawingShownInEveryFrameIsWrittenOnceAndPlacedInEach)
{
    auto const drawing = DrawingOf(UniformRgba(30, 20, 200, 100, 50, 255));
    std::uint32_t const level = m_reporter.AddItem("Level", 0);
    for (int frame = 0; frame < 50; ++frame)
        m_exporter.ExportBitmap(*m_movie.GetFrame(frame), 7, "Bitmap-1", drawing.get(), flaMatrix(), level,
                                flaColorXForm(), frame == 0 ? 2 : 0);

    EXPECT_EQ(m_movie.GetJPEGs().size(), 1u);
    ASSERT_EQ(m_movie.GetCharacterCount(), 1u);
    auto* const shape = dynamic_cast<flaGeometry*>(m_movie.GetCharacterAt(0));
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetPartCount(), 1u);
    EXPECT_EQ(m_reporter.GetItemCount(), 3u) << "one item for the drawing";
    for (int frame = 0; frame < 50; ++frame) {
        flaFrame::Placements const& placements = m_movie.GetFrame(frame)->GetPlacements();
        ASSERT_EQ(placements.size(), 1u);
        EXPECT_EQ(placements.begin()->second.GetCharacter(), shape);
        EXPECT_EQ(placements.begin()->second.GetDepth(), 7);
        EXPECT_EQ(placements.begin()->second.GetClipDepth(), frame == 0 ? 8 : 0);
    }

    // Written, the drawing's bytes (its shape and its JPEG) are charged to its item under the level.
    flaDump writer(kBitmapExportWidth, &m_reporter);
    m_movie.DumpMovieToBuffer(writer);
    EXPECT_GT(m_reporter.GetItem(2)->GetBitCount(), 8u * OnlyJpeg()->GetData().size());
    EXPECT_EQ(m_reporter.GetItem(level)->GetBitCount(), m_reporter.GetItem(2)->GetBitCount());
}

// A picture the encoder refuses leaves the drawing's shape empty, and it is placed all the same.
TEST_F(ExportBitmapLevels, ADrawingWhoseBitmapCannotBeEncodedPlacesAnEmptyShape)
{
    auto const drawing = DrawingOf(std::make_unique<BM_PixelMap<BM_PixelRgb24>>());
    m_exporter.ExportBitmap(*m_movie.GetFrame(0), 1, "Empty", drawing.get(), flaMatrix(), 0, flaColorXForm(), 0);
    EXPECT_EQ(m_movie.GetJPEGs().size(), 0u);
    ASSERT_EQ(m_movie.GetCharacterCount(), 1u);
    EXPECT_EQ(dynamic_cast<flaGeometry*>(m_movie.GetCharacterAt(0))->GetPartCount(), 0u);
    EXPECT_EQ(m_movie.GetFrame(0)->GetPlacements().size(), 1u);
}
