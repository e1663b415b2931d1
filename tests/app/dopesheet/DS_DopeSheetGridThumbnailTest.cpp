#include "app/dopesheet/CThumbnailDrawingMgr.h"
#include "app/dopesheet/support/DopeSheetGridFixture.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/support/DrawingTestSupport.h"

#include <QPalette>
#include <QTest>

#include <memory>

// The grid with thumbnails on and a cache of drawing pictures; drawing "1" of Ink (frames 0 to 2) is a filled box
// in a colour of the scene's palettes.
class DopeSheetGridThumbnails : public DopeSheetGridFixture
{
protected:
    void SetUp() override
    {
        DopeSheetGridFixture::SetUp();
        CM_Palette* palette = Project().GetCurrentPaletteList()->CreateDefaultPalette();
        auto color = std::make_unique<CM_Color>(UT_String("ink"), CM_Color::kSolid, kInkId, true);
        color->AddColorMarker(CM_GradientData(0.0, CM_Rgba(200, 30, 40, 255)));
        palette->AddColor(std::move(color));
        auto* content = new GR_VectorDrawingObj();
        namespace support = DrawingTestSupport;
        support::AddStroke(
            *support::AddLayerOnTop(*content),
            support::MakeStrokeData(support::MakeRectanglePath(0, 0, 100, 100), support::MakeColor(kInkId)));
        Ink().GetDrawing(0u)->SetDrawingObj(content);

        m_cache.Initialize(&Grid());
        Grid().SetThumbnailDrawingManager(&m_cache);
        Grid().SetShowThumbnail(true);
        Grid().AdjustAllRows();
        Grid().viewport()->update();
        QTest::qWait(10);
    }

    void TearDown() override
    {
        Grid().SetThumbnailDrawingManager(nullptr);
        DopeSheetGridFixture::TearDown();
    }

    // The point of a cell's picture at (x, y) of its 50 × 50 pixels.
    QPoint PictureAt(int row, int col, int x, int y) const
    {
        const QRect cell = CellRect(row, col);
        return cell.topLeft() + QPoint((cell.width() - 1 - CThumbnailDrawingMgr::kThumbnailSize) / 2 + x, 5 + y);
    }

    QRect CellRect(int row, int col) const
    {
        auto& grid = const_cast<DopeSheetGridThumbnails*>(this)->Grid();
        return grid.visualRect(grid.model()->index(row, col));
    }

    static constexpr int64_t kInkId = 77;
    CThumbnailDrawingMgr m_cache;
};

// Every frame exposing drawing "1" shows its picture, the box in the middle on the grid's Base colour, made from
// the drawing as it is.
TEST_F(DopeSheetGridThumbnails, DrawingCellsShowTheirPicture)
{
    const int ink = ColumnOf(Ink());
    const QColor base = Grid().palette().color(QPalette::Base);
    for (int row : {0, 2}) {
        EXPECT_EQ(PixelAt(PictureAt(row, ink, 25, 25)), QColor(200, 30, 40)) << row;
        EXPECT_EQ(PixelAt(PictureAt(row, ink, 2, 2)), base) << row;
    }
    EXPECT_TRUE(m_cache.IsSynchronizedThumbnail(Scene().GetId(), Ink().GetCommonLevelId(), Ink().GetDrawing(0u)));
}
