#include "graphics/context/GR_PickingLayers.h"

#include "graphics/canvas/ImageTestCanvas.h"
#include "graphics/context/GR_PickingColorTransform.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kPickingLayersWidth = 16;
constexpr int kPickingLayersHeight = 8;

// The test canvas with its rows reachable, as the painter canvas has them.
class PickingLayersTest_Canvas : public ImageTestCanvas
{
public:
    PickingLayersTest_Canvas() : ImageTestCanvas(kPickingLayersWidth, kPickingLayersHeight)
    {
        SetBackground(VS_RGBA(0, 0, 0, 255));
        BeginDraw(true, true);
    }
    std::uint8_t* PixelRow(unsigned y) override
    {
        return y < unsigned{kPickingLayersHeight} ? Image().scanLine(static_cast<int>(y)) : nullptr;
    }
    std::vector<VS_RGBA> Pixels()
    {
        std::vector<VS_RGBA> pixels;
        for (unsigned y = 0; y < unsigned{kPickingLayersHeight}; ++y)
            for (unsigned x = 0; x < unsigned{kPickingLayersWidth}; ++x)
                pixels.push_back(GetPixel(x, y));
        return pixels;
    }
};

// Registers an object and fills its rectangle in its colour.
GR_PickableObj* PickingLayersTest_Fill(GR_PickingColorTransform& transform, ImageTestCanvas& canvas, int x0, int y0,
                                       int x1, int y1)
{
    auto* object = new GR_PickableObj();
    GR_PickingColorTransform::Context const context = transform.BeginPickableObj(object);
    canvas.FillRect(x0, y0, x1, y1, transform.GetColor(static_cast<const CM_BaseColorObj*>(nullptr)));
    transform.EndPickableObj(context);
    return object;
}

GR_PickingLayers::Key const kPickingLayersKey = {7, 11};

} // namespace

// What a drawing left, its objects' colours over what was there and background over an earlier object, comes back
// at the same place when laid after the same earlier objects, with its objects behind the same indices.
TEST(GR_PickingLayersTest, ALaidPieceLeavesWhatItsDrawingLeft)
{
    GR_PickingLayers layers;
    GR_PickingColorTransform drawn;
    PickingLayersTest_Canvas first;
    PickingLayersTest_Fill(drawn, first, 0, 0, 15, 7);
    GR_PickingLayers::Recording recording;
    ASSERT_TRUE(layers.Open(recording, first, drawn));
    GR_PickableObj* const inner = PickingLayersTest_Fill(drawn, first, 2, 1, 9, 5);
    PickingLayersTest_Fill(drawn, first, 6, 3, 12, 6);
    first.FillRect(13, 0, 15, 1, VS_RGBA(0, 0, 0, 255));
    layers.Keep(kPickingLayersKey, recording, first, drawn);
    ASSERT_EQ(layers.GetPieceCount(), 1u);

    GR_PickingColorTransform laid;
    PickingLayersTest_Canvas second;
    PickingLayersTest_Fill(laid, second, 0, 0, 15, 7);
    layers.BeginPass();
    ASSERT_TRUE(layers.Lay(kPickingLayersKey, second, laid));
    layers.EndPass();
    EXPECT_EQ(second.Pixels(), first.Pixels());
    ASSERT_EQ(laid.GetObjectCount(), drawn.GetObjectCount());
    EXPECT_EQ(laid.At(GR_PickingColorTransform::IndexColor(2)), inner);
    EXPECT_EQ(layers.GetPieceCount(), 1u) << "a laid piece is kept for the next pass";
}

TEST(GR_PickingLayersTest, WhatCannotBeLaidExactlyIsNeitherKeptNorLaid)
{
    GR_PickingLayers layers;
    GR_PickingColorTransform transform;
    PickingLayersTest_Canvas canvas;
    PickingLayersTest_Fill(transform, canvas, 0, 0, 3, 3);

    // A drawing that wrote the colour of an object it did not register.
    GR_PickingLayers::Recording recording;
    ASSERT_TRUE(layers.Open(recording, canvas, transform));
    canvas.FillRect(8, 0, 9, 1, GR_PickingColorTransform::IndexColor(1));
    layers.Keep(kPickingLayersKey, recording, canvas, transform);
    EXPECT_EQ(layers.GetPieceCount(), 0u);

    // A recording closed by a later one.
    GR_PickingLayers::Recording closed;
    GR_PickingLayers::Recording later;
    ASSERT_TRUE(layers.Open(closed, canvas, transform));
    ASSERT_TRUE(layers.Open(later, canvas, transform));
    layers.Keep(kPickingLayersKey, closed, canvas, transform);
    EXPECT_EQ(layers.GetPieceCount(), 0u);

    // A canvas whose pixels cannot be reached.
    ImageTestCanvas plain(kPickingLayersWidth, kPickingLayersHeight);
    EXPECT_FALSE(layers.Open(recording, plain, transform));
    EXPECT_FALSE(layers.Lay(kPickingLayersKey, plain, transform));
}

TEST(GR_PickingLayersTest, APieceNeitherLaidNorKeptInAPassIsLetGo)
{
    GR_PickingLayers layers;
    GR_PickingColorTransform transform;
    PickingLayersTest_Canvas canvas;
    GR_PickingLayers::Recording recording;
    ASSERT_TRUE(layers.Open(recording, canvas, transform));
    PickingLayersTest_Fill(transform, canvas, 1, 1, 2, 2);
    layers.Keep(kPickingLayersKey, recording, canvas, transform);
    layers.BeginPass();
    EXPECT_FALSE(layers.Lay({7, 12}, canvas, transform));
    layers.EndPass();
    EXPECT_EQ(layers.GetPieceCount(), 0u);
}
