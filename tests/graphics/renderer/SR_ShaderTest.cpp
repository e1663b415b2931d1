/*
 * Shades single points with gradient and constant shaders and compares the colours with values
 * worked out by hand. Both shared matrices stay at identity, so in the linear gradient tests the x
 * of a point is the gradient position t and y has no effect, while a radial gradient takes the
 * distance from the origin as t. Small helpers build stops, shade one point and compare within a
 * tolerance. The later tests cover colour transforms, the chain of matrices and the constant
 * shader.
 */
#include "graphics/renderer/SR_Shader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Stop = SR_GradientShader::ColourPos;

// Stops given as red, green, blue, alpha.
Stop MakeStop(float red, float green, float blue, float alpha, float position)
{
    // The colour structure holds blue first, so red and blue swap places here. Colour channels run
    // from 0 to 255 and alpha from 0 to 1.
    return Stop{SR_ColourNonPreMul{blue, green, red, alpha}, position};
}

// Pixels are model points and model points texture points.
const GR_Matrix2x3 kModelToTexture;
const SR_Matrix kPixelToModel;

// Alpha gets a tighter tolerance than the colours because its range is 0 to 1 rather than 0 to
// 255.
void ShaderExpectColour(const SR_Colour& actual, float red, float green, float blue, float alpha)
{
    EXPECT_NEAR(actual.red, red, 0.01f);
    EXPECT_NEAR(actual.green, green, 0.01f);
    EXPECT_NEAR(actual.blue, blue, 0.01f);
    EXPECT_NEAR(actual.alpha, alpha, 0.0001f);
}

SR_Colour ShadeAt(const SR_Shader& shader, double x, double y)
{
    SR_Colour out;
    shader.Shade(GR_Point2d(x, y), out);
    return out;
}

} // namespace

TEST(SR_GradientShader, TwoStopsFromRedToBlue)
{
    const std::vector<Stop> stops = {MakeStop(255, 0, 0, 1, 0), MakeStop(0, 0, 255, 1, 1)};
    const SR_GradientShaderDual dual(kModelToTexture, kPixelToModel, stops, false);
    const SR_GradientShaderMultiple multiple(kModelToTexture, kPixelToModel, stops, false);
    // The two-stop shader and the general one must agree, so both go through the same checks.
    // Points before the first stop and after the last take the colour of that end stop.
    for (const SR_Shader* shader : {static_cast<const SR_Shader*>(&dual), static_cast<const SR_Shader*>(&multiple)}) {
        EXPECT_FALSE(shader->IsTransparent());
        ShaderExpectColour(ShadeAt(*shader, -3, 0), 255, 0, 0, 1);
        ShaderExpectColour(ShadeAt(*shader, 0, 5), 255, 0, 0, 1);
        ShaderExpectColour(ShadeAt(*shader, 0.5, 9), 127.5f, 0, 127.5f, 1);
        ShaderExpectColour(ShadeAt(*shader, 1, 0), 0, 0, 255, 1);
        ShaderExpectColour(ShadeAt(*shader, 4, 0), 0, 0, 255, 1);
    }
    // Stops given high first are sorted.
    const SR_GradientShaderDual reversed(kModelToTexture, kPixelToModel, {stops[1], stops[0]}, false);
    // At t = 0.25 three quarters of red remain, 255 * 0.75 = 191.25, and blue is 255 * 0.25 =
    // 63.75. Without sorting the two would be exchanged.
    ShaderExpectColour(ShadeAt(reversed, 0.25, 0), 191.25f, 0, 63.75f, 1);
}

TEST(SR_GradientShader, RadialIsConstantOnCirclesAboutTheOrigin)
{
    const std::vector<Stop> stops = {MakeStop(255, 0, 0, 1, 0), MakeStop(0, 255, 0, 1, 0.5f),
                                     MakeStop(0, 0, 255, 1, 2)};
    const SR_GradientShaderMultiple radial(kModelToTexture, kPixelToModel, stops, true);
    const SR_Colour reference = ShadeAt(radial, 1, 0);
    for (double angle : {0.3, 1.2, 2.5, 4.0}) {
        const SR_Colour c = ShadeAt(radial, std::cos(angle), std::sin(angle));
        ShaderExpectColour(c, reference.red, reference.green, reference.blue, reference.alpha);
    }
    // Between stops 1 and 2 at t = 1: a third of the way from green to blue.
    ShaderExpectColour(reference, 0, 170, 85, 1);
}

TEST(SR_GradientShader, ATransparentStopMakesTheColoursPremultiplied)
{
    const std::vector<Stop> stops = {MakeStop(255, 0, 0, 1, 0), MakeStop(0, 255, 0, 0, 0.5f),
                                     MakeStop(0, 0, 255, 1, 1)};
    const SR_GradientShaderMultiple shader(kModelToTexture, kPixelToModel, stops, false);
    EXPECT_TRUE(shader.IsTransparent());
    // Stops are blended first and multiplied by alpha afterwards. Halfway between them red and
    // green are 127.5 and alpha is 0.5, which gives 63.75 for both. Multiplying before blending
    // would lose the green, since its stop has alpha 0.
    ShaderExpectColour(ShadeAt(shader, 0.25, 0), 127.5f * 0.5f, 127.5f * 0.5f, 0, 0.5f);
    ShaderExpectColour(ShadeAt(shader, 0.5, 0), 0, 0, 0, 0);
}

TEST(SR_GradientShader, ManyStopsAreFoundInOrder)
{
    std::vector<Stop> stops;
    for (int i = 0; i <= 10; ++i)
        stops.push_back(MakeStop(float(i * 25), 0, 0, 1, float(i)));
    const SR_GradientShaderMultiple shader(kModelToTexture, kPixelToModel, stops, false);
    // The range runs one unit past both ends to cover clamping, and a step of 0.25 is exact in
    // binary, so the loop lands exactly on the stops as well as between them.
    for (double t = -1; t <= 11; t += 0.25) {
        const double clamped = std::clamp(t, 0.0, 10.0);
        EXPECT_NEAR(ShadeAt(shader, t, 0).red, clamped * 25, 0.01) << t;
    }
    // An empty stop list is allowed and shades as opaque black.
    const SR_GradientShaderMultiple none(kModelToTexture, kPixelToModel, {}, false);
    ShaderExpectColour(ShadeAt(none, 0, 0), 0, 0, 0, 1);
}

TEST(SR_TextureSpaceDependentShader, ColourTransformsApplyAndMarkTransparency)
{
    const std::vector<Stop> stops = {MakeStop(200, 100, 50, 1, 0), MakeStop(200, 100, 50, 1, 1)};
    SR_GradientShaderDual half(kModelToTexture, kPixelToModel, stops, false);
    half.SetMultiplicativeColourTransform(1, 1, 1, 0.5f);
    EXPECT_TRUE(half.IsTransparent());
    // The result is premultiplied: alpha becomes 0.5 and red 200 * 0.5 = 100.
    ShaderExpectColour(ShadeAt(half, 0.5, 0), 100, 50, 25, 0.5f);

    SR_GradientShaderDual gone(kModelToTexture, kPixelToModel, stops, false);
    gone.SetAdditiveColourTransform(10, 10, 10, -1);
    // Alpha falls to 1 - 1 = 0, so premultiplying wipes out the colours too, including the 10
    // added to them.
    ShaderExpectColour(ShadeAt(gone, 0.5, 0), 0, 0, 0, 0);

    SR_GradientShaderDual brighter(kModelToTexture, kPixelToModel, stops, false);
    brighter.SetAdditiveColourTransform(100, 0, 0, 0);
    EXPECT_FALSE(brighter.IsTransparent());
    ShaderExpectColour(ShadeAt(brighter, 0.5, 0), 300, 100, 50, 1); // unclamped: the canvas clamps
}

TEST(SR_TextureSpaceDependentShader, PixelsMapThroughTheModelIntoTextureSpace)
{
    SR_Matrix pixelToModel;
    // The scale acts before the translation: pixel (6, 4) becomes (3, 2) and then (2, 2). The
    // other order would give x = 2.5.
    pixelToModel.MatrixMult(SR_Matrix(SR_Matrix::Scale, 0.5, 0.5, 1), SR_Matrix(SR_Matrix::Translation, -1, 0, 0));
    GR_Matrix2x3 modelToTexture;
    modelToTexture.m00 = 0.1;
    modelToTexture.m21 = 3;
    const SR_GradientShaderDual shader(modelToTexture, pixelToModel, {}, false);
    // From model point (2, 2), u is 2 * 0.1 = 0.2 and v is 2 + 3 = 5, as m21 is the offset added
    // to v.
    const GR_Point2d uv = shader.ScreenSpaceToTextureSpace(GR_Point2d(6, 4));
    EXPECT_DOUBLE_EQ(uv.x, 0.2);
    EXPECT_DOUBLE_EQ(uv.y, 5);
}

TEST(SR_ConstantShader, GivesItsColourEverywhere)
{
    const SR_ConstantShader shader(SR_Colour{1, 2, 3, 1});
    EXPECT_TRUE(shader.IsConstant());
    // The braces above list blue, green, red, so 3 is the red value.
    ShaderExpectColour(ShadeAt(shader, 100, -4), 3, 2, 1, 1);
}
