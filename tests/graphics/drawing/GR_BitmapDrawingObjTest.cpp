/*
 * Builds drawings around one small bitmap and checks where they stand, which paths hit them, what
 * they hand to a renderer and how their record is stored. WrittenBitmap and ReadInto are the two
 * halves of a round trip through a memory file, at file version 53 unless a test asks for an older
 * one.
 */
#include "graphics/drawing/GR_BitmapDrawingObj.h"

#include "../color/ColorTestSupport.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_RendererAdaptor.h"
#include "graphics/imagefile/BM_QDTBitmap.h"
#include "graphics/vector/GR_BezierPath2d.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace {

// The tests never delete the result: it goes straight into a drawing's constructor.
BM_QDTBitmap* Picture(unsigned width, unsigned height)
{
    return new BM_QDTBitmap(new BM_PixelMap<BM_PixelRgb24>(width, height));
}

Bytes WrittenBitmap(const GR_DrawingObj& drawing, int version = 53)
{
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    store.SetFileVersion(version);
    drawing.Store(store);
    return Bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// Expects the record to end exactly where the bytes do. When Load throws, the exception passes
// through and that check is not reached.
void ReadInto(GR_DrawingObj& drawing, const Bytes& bytes, int version = 53)
{
    DB_MemFile stream;
    // An empty vector may have a null data pointer, so nothing is written for it.
    if (!bytes.empty())
        stream.Write(bytes.data(), bytes.size());
    CPersistentStore store(stream, true);
    store.SetFileVersion(version);
    drawing.Load(store);
    EXPECT_EQ(stream.GetBytesLeft(), 0u);
}

GR_BezierPath2d Polyline(std::initializer_list<GR_Point2d> points)
{
    GR_BezierPath2d path;
    for (const GR_Point2d& point : points)
        path.Append(point, true);
    return path;
}

// Notes the drawn bitmaps in order as bare pointers, so a test can check identity but must keep
// the drawing alive.
class CountingRenderer : public GR_RendererAdaptor
{
public:
    void DrawVector(CGraphicOps&, const GR_Layer*) override {}
    void DrawImage(CGraphicOps&, BM_QDTBitmap* bitmap) override { m_images.push_back(bitmap); }
    void DrawText(CGraphicOps&, const GR_TextLayerInterface*) override {}

    std::vector<BM_QDTBitmap*> m_images;
};

TEST(GR_BitmapDrawingObj, PictureIsPlacedFiveThousandUnitsWideKeepingItsAspect)
{
    // Width 5000 and height 5000 * 100 / 200 = 2500, centred on the origin, put the corners at
    // half those sizes.
    const GR_BitmapDrawingObj drawing(Picture(200, 100));
    const GR_Box2d box = drawing.GetWorldBBox();
    EXPECT_EQ(box.GetMin(), GR_Point2d(-2500.0, -1250.0));
    EXPECT_EQ(box.GetMax(), GR_Point2d(2500.0, 1250.0));
    EXPECT_TRUE(box.IsMinXClosed() && box.IsMinYClosed() && box.IsMaxXClosed() && box.IsMaxYClosed());
}

TEST(GR_BitmapDrawingObj, PictureWithoutWidthTakesWidthOneForItsAspect)
{
    // With 0 taken as 1 the height is 5000 * 2 / 1 = 10000, so the top lies at 5000.
    const GR_BitmapDrawingObj drawing(Picture(0, 2));
    EXPECT_EQ(drawing.GetWorldBBox().GetMax(), GR_Point2d(2500.0, 5000.0));
}

TEST(GR_BitmapDrawingObj, DeviceBoxIsTheWorldBoxThroughTheContext)
{
    const GR_BitmapDrawingObj drawing(Picture(100, 100));
    CGraphicOps context(nullptr);
    GR_Box2d expected;
    context.WorldToDevice(drawing.GetWorldBBox(), expected);
    const GR_Box2d device = drawing.GetDeviceBBox(context);
    EXPECT_EQ(device.GetMin(), expected.GetMin());
    EXPECT_EQ(device.GetMax(), expected.GetMax());
}

TEST(GR_BitmapDrawingObj, PathsTouchThePictureWhenTheyStartOnItSurroundItOrMeetAnEdge)
{
    // The picture spans (-2500, -1250) to (2500, 1250).
    const GR_BitmapDrawingObj drawing(Picture(200, 100));
    struct Case
    {
        const char* name;
        GR_BezierPath2d path;
        bool touches;
    };
    // The loop around the picture neither starts on it nor crosses an edge, so it needs the test
    // for surrounding. The hook stays left of x = -2500 and above y = 1250, and being open it
    // encloses nothing. Ending at x = -2500 counts as touching, in line with the closed box.
    const Case cases[] = {
        {"no point", GR_BezierPath2d(), false},
        {"wholly inside", Polyline({{0, 0}, {10, 10}}), true},
        {"starts outside, ends inside", Polyline({{-3000, 0}, {0, 0}}), true},
        {"around the whole picture",
         Polyline({{-3000, -2000}, {3000, -2000}, {3000, 2000}, {-3000, 2000}, {-3000, -2000}}), true},
        {"ends on the edge", Polyline({{-3000, 0}, {-2500, 0}}), true},
        {"beside the picture", Polyline({{-3000, -2000}, {-3000, 2000}}), false},
        {"open hook around a corner", Polyline({{-3000, 1300}, {-2600, 1300}, {-2600, 2000}}), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawing.IsIntersecting(c.path), c.touches) << c.name;
}

TEST(GR_BitmapDrawingObj, DrawHandsThePictureToTheRenderer)
{
    CountingRenderer renderer;
    CGraphicOps context(&renderer);
    GR_BitmapDrawingObj empty;
    empty.Draw(context);
    EXPECT_TRUE(renderer.m_images.empty());
    GR_BitmapDrawingObj drawing(Picture(4, 4));
    drawing.Draw(context);
    ASSERT_EQ(renderer.m_images.size(), 1u);
    EXPECT_EQ(renderer.m_images[0], drawing.GetBitmap());
}

TEST(GR_BitmapDrawingObj, RecordWithoutPictureIsOneZeroByte)
{
    EXPECT_EQ(WrittenBitmap(GR_BitmapDrawingObj()), Bytes{0});
}

TEST(GR_BitmapDrawingObj, RecordReadsBackTheSamePicture)
{
    const GR_BitmapDrawingObj drawing(Picture(3, 2));
    const Bytes bytes = WrittenBitmap(drawing);
    // The first byte tells whether a picture follows: 1 here, 0 for an empty drawing.
    ASSERT_EQ(bytes[0], 1);
    GR_BitmapDrawingObj copy;
    ReadInto(copy, bytes);
    ASSERT_NE(copy.GetBitmap(), nullptr);
    EXPECT_EQ(copy.GetBitmap()->GetWidth(), 3u);
    EXPECT_EQ(copy.GetBitmap()->GetHeight(), 2u);
    // Writing the copy again compares the whole record, not just the two sizes.
    EXPECT_EQ(WrittenBitmap(copy), bytes);
}

TEST(GR_BitmapDrawingObj, OldFilesCarryAnIgnoredFieldInFront)
{
    GR_BitmapDrawingObj drawing(Picture(1, 1));
    // Version 31 has an extra value before the picture flag; version 32 starts with the flag.
    // ReadInto also proves that the extra value is consumed. A flag of 0 drops the picture the
    // drawing had.
    ReadInto(drawing, Concat({Le32(0x12345678), Bytes{0}}), 31);
    EXPECT_EQ(drawing.GetBitmap(), nullptr);
    ReadInto(drawing, Bytes{0}, 32);
    EXPECT_EQ(drawing.GetBitmap(), nullptr);
}

TEST(GR_BitmapDrawingObj, LoadRenewsTheStampWithoutMarkingTheDrawingModified)
{
    GR_BitmapDrawingObj drawing;
    const GR_DrawingObjModif before = drawing.GetModificationStamp();
    ReadInto(drawing, WrittenBitmap(GR_BitmapDrawingObj(Picture(2, 2))));
    EXPECT_FALSE(drawing.GetModificationStamp() == before);
    EXPECT_FALSE(drawing.IsDrawingModified());
}

TEST(GR_BitmapDrawingObj, DamagedRecordThrowsAndKeepsThePicture)
{
    const Bytes bytes = WrittenBitmap(GR_BitmapDrawingObj(Picture(5, 3)));
    GR_BitmapDrawingObj drawing(Picture(7, 7));
    const GR_DrawingObjModif stamp = drawing.GetModificationStamp();
    // Tries each proper prefix, from no bytes to all but the last. The old picture is 7 wide and
    // the stored one 5, so a half-done load would show in the width.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_THROW(ReadInto(drawing, Bytes(bytes.begin(), bytes.begin() + length)), DB_Exception) << length;
        ASSERT_NE(drawing.GetBitmap(), nullptr);
        EXPECT_EQ(drawing.GetBitmap()->GetWidth(), 7u);
    }
    EXPECT_TRUE(drawing.GetModificationStamp() == stamp);
}

TEST(GR_BitmapDrawingObj, IsMadeByItsTypeId)
{
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    const GR_BitmapDrawingObj drawing(Picture(2, 1));
    store.StoreObject(&drawing);
    // The type id comes first, low byte before high: 203 is stored as the bytes 203 and 0.
    EXPECT_EQ(stream.GetBuffer()[0] | stream.GetBuffer()[1] << 8, 203);
    std::unique_ptr<CPersistentObjBase> read(store.LoadDynamic());
    auto* copy = dynamic_cast<GR_BitmapDrawingObj*>(read.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetBitmap(), nullptr);
    EXPECT_EQ(copy->GetBitmap()->GetWidth(), 2u);
}

} // namespace
