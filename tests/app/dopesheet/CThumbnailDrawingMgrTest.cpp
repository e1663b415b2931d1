#include "app/dopesheet/CThumbnailDrawingMgr.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/MMX_RenderUtil.h"
#include "graphics/canvas/VS_RGBA.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/renderer/SR_BitMapRenderer.h"
#include "graphics/support/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <memory>

namespace CThumbnailDrawingMgrTestSupport {

constexpr int64_t kInkId = 77;

// A palette list whose one colour of id kInkId is the given solid colour.
std::unique_ptr<CM_PaletteList> InkPalettes(const CM_Rgba& ink)
{
    auto palettes = std::make_unique<CM_PaletteList>(false);
    CM_Palette* palette = palettes->CreateDefaultPalette();
    auto color = std::make_unique<CM_Color>(UT_String("ink"), CM_Color::kSolid, kInkId, true);
    color->AddColorMarker(CM_GradientData(0.0, ink));
    palette->AddColor(std::move(color));
    return palettes;
}

// The average of each square of factor × factor pixels.
QImage BoxReduced(const QImage& big, int factor)
{
    QImage small(big.width() / factor, big.height() / factor, QImage::Format_ARGB32);
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const QColor c = big.pixelColor(x * factor + dx, y * factor + dy);
                    sum[0] += c.red();
                    sum[1] += c.green();
                    sum[2] += c.blue();
                }
            const int n = factor * factor;
            small.setPixelColor(x, y, QColor(sum[0] / n, sum[1] / n, sum[2] / n));
        }
    return small;
}

} // namespace CThumbnailDrawingMgrTestSupport

// A filled box 200 wide and 100 high with its lower left corner on the origin, drawn in the ink colour.
class CThumbnailDrawingMgrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_content = new GR_VectorDrawingObj();
        namespace support = DrawingTestSupport;
        support::AddStroke(*support::AddLayerOnTop(*m_content),
                           support::MakeStrokeData(support::MakeRectanglePath(0, 0, 200, 100),
                                                   support::MakeColor(CThumbnailDrawingMgrTestSupport::kInkId)));
        m_drawing.SetDrawingId(7);
        m_drawing.SetDrawingObj(m_content);
    }

    QColor ColourAt(const CThumbnail* picture, int x, int y) const { return picture->toImage().pixelColor(x, y); }

    std::unique_ptr<CM_PaletteList> m_red = CThumbnailDrawingMgrTestSupport::InkPalettes(CM_Rgba(200, 30, 40, 255));
    std::unique_ptr<CM_PaletteList> m_blue = CThumbnailDrawingMgrTestSupport::InkPalettes(CM_Rgba(20, 40, 220, 255));
    GR_VectorDrawingObj* m_content = nullptr;
    AS_DopeSheetDrawingObj m_drawing;
    CThumbnailDrawingMgr m_cache;
    const AS_DopeSheetId m_scene{3};
    const AS_CommonLevelId m_level{12};
};

// The picture is what the software renderer draws at three times the size, averaged down; the box is centred with
// its margin (a field of 400 units: the box covers x 12.5..37.5 and y 18.75..31.25 of the 50 pixels).
TEST_F(CThumbnailDrawingMgrTest, PictureIsTheRenderingFittedAndReducedThreeTimes)
{
    const CThumbnail* picture = m_cache.UpdateThumbnail(m_scene, m_level, &m_drawing, m_red.get());
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->size(), QSize(50, 50));

    SR_BitMapCanvasQImage canvas;
    SR_BitMapRenderer renderer{false, false, false, false, true, true, false};
    ASSERT_TRUE(canvas.Create(150, 150, 32));
    canvas.SetWindowPos(0, 0, 150, 150);
    MMX_RenderUtil::RenderDrawing(&m_drawing, m_red.get(), &canvas, VS_RGBA(255, 255, 255, 255), &renderer);
    const QImage expected = CThumbnailDrawingMgrTestSupport::BoxReduced(*canvas.GetImage(), 3);
    const QImage actual = picture->toImage();
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            const QColor a = actual.pixelColor(x, y);
            const QColor e = expected.pixelColor(x, y);
            ASSERT_LE(std::abs(a.red() - e.red()) + std::abs(a.green() - e.green()) + std::abs(a.blue() - e.blue()), 6)
                << "at " << x << ", " << y;
        }
    EXPECT_EQ(ColourAt(picture, 25, 25), QColor(200, 30, 40));
    EXPECT_EQ(ColourAt(picture, 14, 25), QColor(200, 30, 40));
    EXPECT_EQ(ColourAt(picture, 10, 25), QColor(255, 255, 255));
    EXPECT_EQ(ColourAt(picture, 25, 16), QColor(255, 255, 255));
    EXPECT_EQ(ColourAt(picture, 25, 34), QColor(255, 255, 255));
}

// An unchanged drawing keeps its picture even when asked with other palettes; an edit, or being marked out of date,
// renders it again. The palettes show which rendering the picture comes from.
TEST_F(CThumbnailDrawingMgrTest, RendersOncePerDrawingState)
{
    EXPECT_TRUE(m_cache.IsSynchronizedThumbnail(m_scene, m_level, &m_drawing));
    const CThumbnail* first = m_cache.UpdateThumbnail(m_scene, m_level, &m_drawing, m_red.get());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(m_cache.IsSynchronizedThumbnail(m_scene, m_level, &m_drawing));

    const CThumbnail* again = m_cache.UpdateThumbnail(m_scene, m_level, &m_drawing, m_blue.get());
    EXPECT_EQ(again, first);
    EXPECT_EQ(ColourAt(again, 25, 25), QColor(200, 30, 40));

    m_content->UpdateModificationFlags();
    EXPECT_FALSE(m_cache.IsSynchronizedThumbnail(m_scene, m_level, &m_drawing));
    EXPECT_EQ(ColourAt(m_cache.UpdateThumbnail(m_scene, m_level, &m_drawing, m_blue.get()), 25, 25),
              QColor(20, 40, 220));
    EXPECT_TRUE(m_cache.IsSynchronizedThumbnail(m_scene, m_level, &m_drawing));

    m_cache.UnSynchronizeThumbnail(m_scene, m_level, &m_drawing);
    EXPECT_FALSE(m_cache.IsSynchronizedThumbnail(m_scene, m_level, &m_drawing));
    EXPECT_EQ(ColourAt(m_cache.UpdateThumbnail(m_scene, m_level, &m_drawing, m_red.get()), 25, 25),
              QColor(200, 30, 40));
    EXPECT_TRUE(m_cache.IsSynchronizedThumbnail(m_scene, m_level, &m_drawing));
    EXPECT_EQ(m_cache.GetThumbnailCount(), 1u);
}

// Clones share the common level id and so one picture; the same drawing id in another scene or level has its own,
// and the destroy calls remove exactly what they name.
TEST_F(CThumbnailDrawingMgrTest, KeysByScenesLevelAndDrawing)
{
    const CThumbnail* mine = m_cache.UpdateThumbnail(m_scene, m_level, &m_drawing, m_red.get());
    EXPECT_EQ(m_cache.UpdateThumbnail(m_scene, m_level, &m_drawing, m_blue.get()), mine);
    const CThumbnail* otherScene = m_cache.UpdateThumbnail(AS_DopeSheetId(4), m_level, &m_drawing, m_blue.get());
    EXPECT_NE(otherScene, mine);
    EXPECT_EQ(ColourAt(otherScene, 25, 25), QColor(20, 40, 220));
    m_cache.UpdateThumbnail(m_scene, AS_CommonLevelId(13), &m_drawing, m_red.get());
    EXPECT_EQ(m_cache.GetThumbnailCount(), 3u);

    m_cache.DestroyThumbnailsForLevel(m_scene, m_level);
    EXPECT_EQ(m_cache.GetThumbnailCount(), 2u);
    m_cache.DestroyThumbnail(AS_DopeSheetId(4), m_level, 7);
    EXPECT_EQ(m_cache.GetThumbnailCount(), 1u);
    m_cache.DestroyAllThumbnails();
    EXPECT_EQ(m_cache.GetThumbnailCount(), 0u);
}

// A drawing that cannot be loaded gives no picture; its entry stays out of date, and a null drawing is never asked.
TEST_F(CThumbnailDrawingMgrTest, DrawingWithoutContentHasNoPicture)
{
    AS_DopeSheetDrawingObj missing;
    missing.SetDrawingId(8);
    EXPECT_EQ(m_cache.UpdateThumbnail(m_scene, m_level, &missing, m_red.get()), nullptr);
    EXPECT_EQ(m_cache.GetThumbnailCount(), 1u);
    EXPECT_FALSE(m_cache.IsSynchronizedThumbnail(m_scene, m_level, &missing));
    EXPECT_TRUE(m_cache.IsSynchronizedThumbnail(m_scene, m_level, nullptr));
    EXPECT_EQ(m_cache.UpdateThumbnail(m_scene, m_level, nullptr, m_red.get()), nullptr);
}
