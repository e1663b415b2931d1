/*
 * Checks that a pixel painted in an object's index colour can be turned back into that object. The
 * first tests drive the colour transform alone: numbering, nesting and deletion. The fixture tests
 * run whole passes: BeginDrawForPicking opens a frame and gives the context a picking transform,
 * objects are registered and filled in their colours, EndDraw closes the frame, and PickAt reads
 * the image back. Registered objects belong to the transform and outlive EndDraw, so a picked
 * pointer can still be used until the next pass deletes it.
 */
#include "graphics/context/GR_PickingCanvas.h"

#include "graphics/canvas/ImageTestCanvas.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_AnchorData.h"
#include "graphics/context/GR_GraphicNormalColorTransform.h"
#include "graphics/context/GR_PickingColorTransform.h"
#include "graphics/context/GR_SolidContourData.h"
#include "graphics/context/GR_StyledStrokeData.h"
#include "graphics/vector/GR_Point2d.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Handle = GR_AnchorData<int>;

int HandleNumber(GR_PickableObj* picked)
{
    // The cast gives null both for a missed pick and for an object of another type, so either
    // shows up as -1, a number no test here gives to a handle.
    auto* handle = dynamic_cast<Handle*>(picked);
    return handle ? handle->GetData() : -1;
}

// Counts its deletions, to see who owns it.
class CountedPickable : public GR_PickableObj
{
public:
    explicit CountedPickable(int& deletions) : m_deletions(deletions) {}
    ~CountedPickable() override { ++m_deletions; }

private:
    // A reference to the test's counter, which therefore has to outlive the object.
    int& m_deletions;
};

// The index is spread over the channels with red as the low byte, so 300 objects are enough to see
// the carry into green: 256 is (0, 1, 0), and 300 = 256 + 44 is (44, 1, 0). Index 0 is black and
// stands for no object.
TEST(GR_PickingColorTransformTest, ObjectsDrawInTheirIndexColours)
{
    GR_PickingColorTransform transform;
    EXPECT_EQ(transform.GetColor(static_cast<const CM_BaseColorObj*>(nullptr)), VS_RGBA(0, 0, 0, 255));
    std::vector<GR_PickableObj*> objects;
    VS_RGBA colours[300];
    for (int i = 1; i <= 300; ++i) {
        objects.push_back(new Handle(i));
        // The returned context is dropped on purpose: nothing is ended, so the colour of object
        // 300 is still current when ApplyColorTransform is tried below.
        transform.BeginPickableObj(objects.back());
        colours[i - 1] = transform.GetColor(static_cast<const CM_BaseColorObj*>(nullptr));
    }
    EXPECT_EQ(colours[0], VS_RGBA(1, 0, 0, 255));
    EXPECT_EQ(colours[255], VS_RGBA(0, 1, 0, 255));
    EXPECT_EQ(colours[299], VS_RGBA(44, 1, 0, 255));
    EXPECT_EQ(transform.At(VS_RGBA(0, 1, 0, 255)), objects[255]);
    EXPECT_EQ(transform.At(VS_RGBA(0, 1, 0, 0)), objects[255]); // alpha is not part of the index
    EXPECT_EQ(transform.At(VS_RGBA(0, 0, 0, 255)), nullptr);
    // One past the last registered index gives null, not a read beyond the list.
    EXPECT_EQ(transform.At(transform.IndexColor(301)), nullptr);
    EXPECT_EQ(transform.At(transform.IndexColor(300)), objects[299]);

    VS_ArrayType<VS_RGBA> out;
    // The input colours only supply the count; each is replaced whole by the current colour, its
    // alpha of 9 included.
    transform.ApplyColorTransform(VS_ArrayType<VS_RGBA>(3, VS_RGBA(9, 9, 9, 9)), out);
    EXPECT_EQ(out, VS_ArrayType<VS_RGBA>(3, VS_RGBA(44, 1, 0, 255)));
}

// A context holds the colour that was current before its object began. Ending the inner object
// therefore goes back to index 1, not to black, provided the contexts are ended in reverse order.
TEST(GR_PickingColorTransformTest, NestedObjectsReturnToTheEnclosingColour)
{
    GR_PickingColorTransform transform;
    const GR_PickingColorTransform::Context outer = transform.BeginPickableObj(new Handle(1));
    EXPECT_EQ(outer.m_color, VS_RGBA(0, 0, 0, 255));
    const GR_PickingColorTransform::Context inner = transform.BeginPickableObj(new Handle(2));
    EXPECT_EQ(transform.GetColor(static_cast<const CM_BaseColorObj*>(nullptr)), VS_RGBA(2, 0, 0, 255));
    transform.EndPickableObj(inner);
    EXPECT_EQ(transform.GetColor(static_cast<const CM_BaseColorObj*>(nullptr)), VS_RGBA(1, 0, 0, 255));
    transform.EndPickableObj(outer);
    EXPECT_EQ(transform.GetColor(static_cast<const CM_BaseColorObj*>(nullptr)), VS_RGBA(0, 0, 0, 255));
}

// Two deletions come from the explicit clear and the third from the transform's destructor, which
// the inner block forces to run before the last check. A total of 3 also shows that the cleared
// objects are not deleted again.
TEST(GR_PickingColorTransformTest, ClearingDeletesTheRegisteredObjects)
{
    int deletions = 0;
    {
        GR_PickingColorTransform transform;
        transform.BeginPickableObj(new CountedPickable(deletions));
        transform.BeginPickableObj(new CountedPickable(deletions));
        transform.ClearPickingObjCol();
        EXPECT_EQ(deletions, 2);
        EXPECT_EQ(transform.GetObjectCount(), 0u);
        transform.BeginPickableObj(new CountedPickable(deletions));
    }
    EXPECT_EQ(deletions, 3);
}

// A picking pass over a software canvas: object n fills the 3 x 3 cell (3 * (n % 40), 3 * (n / 40)).
class PickingPass : public ::testing::Test
{
protected:
    // With 40 cells to a row, 300 objects take 8 rows and reach pixel (119, 23), inside the 160 x
    // 40 canvas.
    static constexpr int kCount = 300;

    void DrawObjects(int count)
    {
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_TRUE(m_picking.BeginDrawForPicking(&m_canvas, m_context));
        m_context.SetPickingMode(CGraphicOps::DrawingPicking);
        GR_PickingColorTransform* transform = m_context.GetPickingTransform();
        ASSERT_NE(transform, nullptr);
        for (int n = 0; n < count; ++n) {
            const GR_PickingColorTransform::Context saved = transform->BeginPickableObj(new Handle(n + 1));
            const int x = 3 * (n % 40);
            const int y = 3 * (n / 40);
            // Both corners are filled, so x to x + 2 is three pixels. The colour goes through the
            // context, which must answer with the object's index colour whatever value is passed
            // in.
            m_canvas.FillRect(x, y, x + 2, y + 2, m_context.ApplyColor(0x00FFFFFFu));
            transform->EndPickableObj(saved);
        }
        m_context.SetPickingMode(CGraphicOps::NoPicking);
        m_picking.EndDraw();
    }

    static std::pair<int, int> CellOf(int number)
    {
        // Numbers start at 1 and cells at 0. The result is the middle pixel of the cell: 256 gives
        // n = 255, column 15 and row 6, so (46, 19).
        const int n = number - 1;
        return {3 * (n % 40) + 1, 3 * (n / 40) + 1};
    }

    ImageTestCanvas m_canvas{160, 40};
    ImageTestCanvas m_ownCanvas{8, 8};
    CGraphicOps m_context{nullptr};
    // Declared last and so destroyed first, while the canvas and context it was given still exist.
    GR_PickingCanvas m_picking;
};

// 256 is the first index with a zero red byte, so a lookup by red alone would take it for
// background. The numbers 255 and 257 check both sides of the carry.
TEST_F(PickingPass, FindsThe256thObject)
{
    m_context.SetVisualCanvas(&m_ownCanvas);
    DrawObjects(kCount);
    // EndDraw gives the context its normal colours back but leaves it on the picked canvas; its
    // own canvas returns only with EndPicking.
    EXPECT_EQ(m_context.GetColorTransform(), &GR_GraphicNormalColorTransform::GetIdentity());
    EXPECT_EQ(m_context.GetVisualBuilder(), &m_canvas);

    const auto [x, y] = CellOf(256);
    EXPECT_EQ(m_canvas.GetPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)), VS_RGBA(0, 1, 0, 255));
    EXPECT_EQ(HandleNumber(m_picking.PickAt(x, y, 0)), 256);
    for (const int number : {1, 255, 257, kCount}) {
        const auto [px, py] = CellOf(number);
        EXPECT_EQ(HandleNumber(m_picking.PickAt(px, py, 0)), number);
    }
    // Row 0 and column 0 belong to the image.
    EXPECT_EQ(HandleNumber(m_picking.PickAt(0, 0, 0)), 1);

    m_picking.EndPicking();
    EXPECT_EQ(m_context.GetVisualBuilder(), &m_ownCanvas);
}

TEST_F(PickingPass, SearchesRingsOnlyInsideTheImage)
{
    DrawObjects(1); // object 1 covers (0..2, 0..2)
    // From column 5 the nearest covered column is 2, three pixels away, so radii 0 and 2 miss and
    // radius 3 hits.
    EXPECT_EQ(m_picking.PickAt(5, 1, 0), nullptr);
    EXPECT_EQ(m_picking.PickAt(5, 1, 2), nullptr);
    EXPECT_EQ(HandleNumber(m_picking.PickAt(5, 1, 3)), 1);
    // Outside the image nothing is searched, even with an object within the radius.
    EXPECT_EQ(m_picking.PickAt(-1, 1, 5), nullptr);
    // Row 40 is the first one below the image, whose last row is 39.
    EXPECT_EQ(m_picking.PickAt(1, 40, 50), nullptr);
    // The radius may far exceed the image: the object's corner (2, 2) is met at distance 28.
    EXPECT_EQ(HandleNumber(m_picking.PickAt(30, 30, 1000000)), 1);
}

// Radius 1 visits (x-1, y-1), (x-1, y+1), (x, y-1), (x, y+1), (x+1, y-1), (x+1, y+1), (x-1, y), (x+1, y): with
// every neighbour holding an object, the first in that order answers, and removing it hands over to the next.
TEST_F(PickingPass, RingOrderIsRowsThenColumns)
{
    const std::pair<int, int> order[] = {{-1, -1}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 1}, {-1, 0}, {1, 0}};
    const int cx = 10;
    const int cy = 10;
    // Each round is a new pass holding only the neighbours from skip onwards, numbered by their
    // place in the order, so the expected answer is skip itself. The centre pixel stays
    // background, leaving the ring to answer.
    for (std::size_t skip = 0; skip < std::size(order); ++skip) {
        SCOPED_TRACE(skip);
        ASSERT_TRUE(m_picking.BeginDrawForPicking(&m_canvas, m_context));
        GR_PickingColorTransform* transform = m_context.GetPickingTransform();
        for (std::size_t k = skip; k < std::size(order); ++k) {
            transform->BeginPickableObj(new Handle(static_cast<int>(k)));
            const int x = cx + order[k].first;
            const int y = cy + order[k].second;
            m_canvas.FillRect(x, y, x, y, transform->GetColor(static_cast<const CM_BaseColorObj*>(nullptr)));
        }
        m_picking.EndDraw();
        EXPECT_EQ(HandleNumber(m_picking.PickAt(cx, cy, 1)), static_cast<int>(skip));
    }
}

// The settings are given recognisable values first, so that any change left behind by the failed
// start would show.
TEST_F(PickingPass, RefusedFrameLeavesCanvasAndContextAlone)
{
    m_canvas.SetBackground(VS_RGBA(10, 20, 30, 255));
    m_canvas.SetSmoothing(true);
    m_canvas.SetTransparency(true);
    m_canvas.RefuseFrames(true);
    m_context.SetVisualCanvas(&m_ownCanvas);
    EXPECT_FALSE(m_picking.BeginDrawForPicking(&m_canvas, m_context));
    EXPECT_EQ(m_canvas.GetBackground(), VS_RGBA(10, 20, 30, 255));
    EXPECT_TRUE(m_canvas.GetSmoothing());
    EXPECT_TRUE(m_canvas.GetTransparency());
    EXPECT_EQ(m_context.GetVisualBuilder(), &m_ownCanvas);
    EXPECT_EQ(m_context.GetPickingTransform(), nullptr);
    EXPECT_FALSE(m_picking.IsValid(&m_canvas));
}

TEST_F(PickingPass, PassRestoresCanvasSettingsAndStaysValidUntilTheNextFrame)
{
    m_canvas.SetBackground(VS_RGBA(10, 20, 30, 255));
    m_canvas.SetSmoothing(true);
    DrawObjects(2);
    EXPECT_FALSE(m_canvas.IsInFrame());
    EXPECT_EQ(m_canvas.GetBackground(), VS_RGBA(10, 20, 30, 255));
    EXPECT_TRUE(m_canvas.GetSmoothing());
    EXPECT_TRUE(m_canvas.GetTransparency());
    // The image was cleared to black, not to the saved background.
    EXPECT_EQ(m_canvas.GetPixel(100, 30), VS_RGBA(0, 0, 0, 255));

    EXPECT_TRUE(m_picking.IsValid(&m_canvas));
    EXPECT_FALSE(m_picking.IsValid(nullptr));
    // An empty frame is enough to end validity, since it replaces the image that the registered
    // objects belong to.
    m_canvas.BeginDraw(true, false);
    m_canvas.EndDraw(true);
    EXPECT_FALSE(m_picking.IsValid(&m_canvas));
}

TEST_F(PickingPass, NewPassDeletesTheObjectsOfThePreviousOne)
{
    int deletions = 0;
    ASSERT_TRUE(m_picking.BeginDrawForPicking(&m_canvas, m_context));
    m_context.GetPickingTransform()->BeginPickableObj(new CountedPickable(deletions));
    m_picking.EndDraw();
    EXPECT_EQ(deletions, 0);
    // The second pass must delete the counted object before this test returns, because m_picking
    // outlives the local counter that the object refers to.
    DrawObjects(1);
    EXPECT_EQ(deletions, 1);
}

// EndPicking lets go of the canvas but keeps the objects, so BeginPicking can resume on the same
// image without redrawing.
TEST_F(PickingPass, EarlierImageCanBeReadAgain)
{
    DrawObjects(3);
    m_picking.EndPicking();
    EXPECT_TRUE(m_picking.BeginPicking(&m_canvas, m_context));
    const auto [x, y] = CellOf(3);
    EXPECT_EQ(HandleNumber(m_picking.PickAt(x, y, 0)), 3);
}

TEST(GR_ManipulableObjTest, HandlesCopyWhatTheyNameAndOwnNothing)
{
    GR_Point2d point(1, 2);
    const GR_AnchorData<GR_Point2d> anchor(point);
    point.x = 50;
    EXPECT_EQ(anchor.GetData(), GR_Point2d(1, 2));

    // Made-up addresses, only ever compared. The copy's destructor must leave them alone, as a
    // handle does not own what it names.
    auto* stroke = reinterpret_cast<GR_VectorStroke*>(0x10);
    auto* layer = reinterpret_cast<GR_Layer*>(0x20);
    const GR_StyledStrokeData strokeData(stroke, layer);
    {
        const GR_StyledStrokeData copy(strokeData);
        EXPECT_EQ(copy.GetStroke(), stroke);
        EXPECT_EQ(copy.GetLayer(), layer);
    }
    EXPECT_EQ(strokeData.GetStroke(), stroke);
    EXPECT_EQ(GR_SolidContourData().GetContour(), nullptr);
    GR_PickableObj* asPicked = new GR_StyledStrokeData(strokeData);
    EXPECT_NE(dynamic_cast<GR_ManipulableObj*>(asPicked), nullptr);
    delete asPicked;
}

} // namespace
