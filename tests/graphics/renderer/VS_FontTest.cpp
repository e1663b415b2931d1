/*
 * Checks the three built-in stroke typefaces: which one a number selects, which characters they
 * hold, how text is measured and scaled, and what drawing sends to a canvas. GetFont returns a
 * shared object per face, so a scale set in one test would reach the next; tests that change it
 * therefore put 1 back at the end. Drawing goes to a logging canvas, whose text lines are counted
 * by their beginning.
 */
#include "../canvas/LoggingCanvas.h"

#include "graphics/context/CGraphicOps.h"
#include "graphics/renderer/VS_Font.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Searching backwards from position 0 can match only at the start of a line, so this counts lines
// that begin with the prefix.
int Count(LoggingCanvas const& canvas, std::string const& prefix)
{
    int count = 0;
    for (std::string const& line : canvas.m_log)
        count += line.rfind(prefix, 0) == 0;
    return count;
}

TEST(VS_FontTest, GetFontPicksTheTypefaceAndAnyOtherValueIsTheOutline)
{
    EXPECT_EQ(VS_Font::GetFont(0)->GetType(), VS_Font::Stroke);
    EXPECT_EQ(VS_Font::GetFont(2)->GetType(), VS_Font::Filled);
    EXPECT_EQ(VS_Font::GetFont(1)->GetType(), VS_Font::Outline);
    // The pointers are compared, not just the types: an unknown number gives the very same object
    // as 1.
    EXPECT_EQ(VS_Font::GetFont(7), VS_Font::GetFont(1));
}

TEST(VS_FontTest, EveryFaceHasThePrintableCharactersAndTheSpaceOfTheThickFacesIs250Units)
{
    for (int type : {0, 1, 2}) {
        VS_Font const& font = *VS_Font::GetFont(type);
        for (int code = 32; code < 127; ++code)
            EXPECT_NE(font.Glyph(static_cast<unsigned char>(code)), nullptr) << type << " " << code;
        // Characters without a glyph give null, so callers must check before reading the numbers.
        EXPECT_EQ(font.Glyph(200), nullptr);
        EXPECT_GT(font.GetAscent(), 0.0f);
        EXPECT_LE(font.GetDescent(), 0.0f);
    }
    int const* space = VS_Font::GetFont(1)->Glyph(' ');
    EXPECT_EQ(space[0], 4);
    EXPECT_EQ(space[1], 250);
}

TEST(VS_FontTest, StringWidthSumsTheAdvancesAndIgnoresHighCharacters)
{
    VS_Font& font = *VS_Font::GetFont(0);
    font.SetScale(2.0f);
    // The nines make sure that an empty string really writes zeros instead of leaving the vector
    // alone.
    VS_Vector size(9, 9, 9);
    font.GetStringWidth("", size);
    EXPECT_EQ(size.x, 0.0f);
    EXPECT_EQ(size.y, 0.0f);
    font.GetStringWidth(nullptr, size);
    EXPECT_EQ(size.x, 0.0f);

    VS_Vector single, doubled, withHigh;
    font.GetStringWidth("A", single);
    font.GetStringWidth("AA", doubled);
    // Both bytes of the accented letter are above 127, and each is skipped without adding any
    // width.
    font.GetStringWidth("A\xC3\xA9", withHigh);
    EXPECT_GT(single.x, 0.0f);
    EXPECT_FLOAT_EQ(doubled.x, 2 * single.x);
    EXPECT_FLOAT_EQ(withHigh.x, single.x);
    // The height is the ascent times the scale and does not depend on the text.
    EXPECT_FLOAT_EQ(single.y, font.GetAscent() * 2.0f);
    font.SetScale(1.0f);
}

struct FaceCase
{
    int type;
    const char* primitive; // the render line of each stroke of "A"
    int strokesOfA;
};

class VS_FontFaces : public ::testing::TestWithParam<FaceCase>
{
};

// "A" is three strokes in every face; characters above 127 draw nothing.
TEST_P(VS_FontFaces, DrawTextDrawsEachStrokeOnceAndRestoresTheMatrix)
{
    FaceCase const& c = GetParam();
    LoggingCanvas canvas;
    VS_Font& font = *VS_Font::GetFont(c.type);
    font.DrawText(&canvas, VS_Vector(10, 20, 0), "A\xE9", 30.0f);
    EXPECT_EQ(Count(canvas, "render"), c.strokesOfA);
    // With both counts equal, no stroke was drawn as another kind of primitive.
    EXPECT_EQ(Count(canvas, c.primitive), c.strokesOfA);
    // A default matrix is the identity, the state of the canvas before the call.
    EXPECT_EQ(canvas.m_model, VS_Matrix());
}

// Kinds: 30 triangle strip, 32 line strip.
INSTANTIATE_TEST_SUITE_P(Table, VS_FontFaces,
                         ::testing::Values(FaceCase{0, "render 32 n2", 3}, FaceCase{1, "render 32 n5", 3},
                                           FaceCase{2, "render 30 n4", 3}));

TEST(VS_FontTest, FixedSizeScaleFollowsTheScreenSize)
{
    CGraphicOps context(nullptr);
    context.SetWindowCoord(UT_Rect(0, 0, 200, 200));
    VS_Font& font = *VS_Font::GetFont(0);
    VS_Vector position;
    const float small = font.ScaleForFixedSizeText(context, position, 10.0f, 0.0f);
    // The last argument changes too, from 0 to 90, and must not affect the scale: only the doubled
    // size counts.
    const float large = font.ScaleForFixedSizeText(context, position, 20.0f, 90.0f);
    EXPECT_GT(small, 0.0f);
    EXPECT_NEAR(large, 2 * small, 1e-4 * large);
    // The call also stores its result in the shared font, hence the reset that follows.
    EXPECT_FLOAT_EQ(font.GetScale(), large);
    font.SetScale(1.0f);
}

} // namespace
