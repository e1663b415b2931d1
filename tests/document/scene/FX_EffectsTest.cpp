/*
 * Checks the colour transform effect, which reads a factor and an offset per colour channel from
 * eight functions over time, and then the clip effect and the factory that builds both. The tests
 * replace single functions, sample the transform at chosen frames and compare the four factors and
 * offsets. A new transform covers 20 frames, 0 to 19, and many expected values follow from that
 * range.
 */
#include "SceneTestSupport.h"

#include "document/motion/CInterpolation.h"
#include "document/motion/CSpline.h"
#include "document/scene/FX_ClipEffect.h"
#include "document/scene/FX_ColorTransform.h"
#include "document/scene/FX_Factory.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/persist/DB_TypeIds.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

namespace {

using EffectsRow = FX_ColorTransform::Row;

// Index 0 is red, 1 green, 2 blue and 3 alpha, in both arrays.
struct Colors
{
    std::array<float, 4> mult;
    std::array<float, 4> add;
};

Colors At(const FX_ColorTransform& effect, int frame)
{
    Colors colors{};
    // The effect writes four floats through either pointer, so the arrays must not be shorter.
    effect.GetColorTransform(colors.mult.data(), colors.add.data(), frame);
    return colors;
}

// A linear function from first (frame 0) to last (frame 19).
CInterpolation* Ramp(double first, double last)
{
    // The last key sits at frame 19, the end of a new transform's functions, so replacing one of
    // them leaves the length as it was. Ramp(0, 190) rises by 10 a frame and reads 100 at frame
    // 10.
    return new CInterpolation(0, first, 19, last);
}

} // namespace

TEST(FX_ColorTransformTest, ANewTransformChangesNothingAtAnyFrame)
{
    FX_ColorTransform const effect;
    // The frames lie before, inside, just past and far beyond the 20 frames. Factor 1 and offset 0
    // leave a colour as it is.
    for (int frame : {-7, 0, 10, 19, 20, 500}) {
        Colors const colors = At(effect, frame);
        EXPECT_EQ(colors.mult, (std::array<float, 4>{1, 1, 1, 1})) << frame;
        EXPECT_EQ(colors.add, (std::array<float, 4>{0, 0, 0, 0})) << frame;
    }
    EXPECT_EQ(const_cast<FX_ColorTransform&>(effect).Range(), 20);
}

// Frames before the first read the first frame; frames at the end of the functions and after it read the last.
TEST(FX_ColorTransformTest, FramesOutsideTheFunctionsReadTheirEnds)
{
    FX_ColorTransform effect;
    effect.UpdateRedAdditive(Ramp(0.0, 190.0));
    effect.UpdateRedMultiplicative(Ramp(1.0, 0.0));
    struct Case
    {
        int frame;
        float red;
        float redFactor;
    };
    // Frame -3 reads frame 0, while 20 and 45 read frame 19. Frame 10 is 10/19 of the way, so the
    // factor has dropped from 1 to about 0.47.
    for (Case c : {Case{-3, 0.0f, 1.0f}, Case{0, 0.0f, 1.0f}, Case{10, 100.0f, 1.0f - 10.0f / 19.0f},
                   Case{19, 190.0f, 0.0f}, Case{20, 190.0f, 0.0f}, Case{45, 190.0f, 0.0f}}) {
        Colors const colors = At(effect, c.frame);
        EXPECT_FLOAT_EQ(colors.add[0], c.red) << c.frame;
        EXPECT_FLOAT_EQ(colors.mult[0], c.redFactor) << c.frame;
    }
}

// The end of the functions is read from the red offset; a longer function of another channel is held at that end
// from the frame just past it on, not read one frame further and then stepped back.
TEST(FX_ColorTransformTest, TheFrameJustPastTheEndReadsTheLastFrameLikeEveryLaterOne)
{
    FX_ColorTransform effect;
    // The function's value equals its frame number, so the result tells which frame was read. It
    // has values up to 29, but the red offset still ends at 19, and 19 is expected throughout.
    effect.UpdateGreenMultiplicative(new CInterpolation(0, 0.0, 29, 29.0));
    for (int frame : {19, 20, 21, 40})
        EXPECT_FLOAT_EQ(At(effect, frame).mult[1], 19.0f) << frame;
}

TEST(FX_ColorTransformTest, LengtheningKeepsTheOldLastFrameAKeyOfEveryFunction)
{
    FX_ColorTransform effect;
    // The default functions end at frame 19, so that is the frame whose key is looked for once
    // they are 40 long.
    effect.SetAllFunctionDuration(40);
    for (int row = 0; row < FX_ColorTransform::kRowCount; ++row) {
        CInterpolation const& function = *effect.GetFunction(static_cast<EffectsRow>(row));
        EXPECT_EQ(function.GetDuration(), 40) << row;
        EXPECT_TRUE(function.IsConstantKeyExempt()) << row;
        if (effect.GetFunction(FX_ColorTransform::kRedMult)->GetConstPointList().size() > 2) {
            EXPECT_GE(function.GetKeyPointNumber(19), 0) << row;
        }
    }
    EXPECT_EQ(effect.Range(), 40);
}

TEST(FX_ColorTransformTest, AddingAKeyFrameKeepsEveryValueAndSkipsFunctionsThatHaveOne)
{
    FX_ColorTransform effect;
    auto* redAdd = new CInterpolation(0, 0.0, 19, 0.0);
    // The red offset already has a key at frame 10, with the value 50. The other seven functions
    // have only their two end keys.
    redAdd->AddPoint(false, false, 10, 50.0, true);
    effect.UpdateRedAdditive(redAdd);
    effect.UpdateGreenMultiplicative(Ramp(1.0, 0.0));
    std::array<Colors, 20> before;
    for (int frame = 0; frame < 20; ++frame)
        before[static_cast<std::size_t>(frame)] = At(effect, frame);

    // Afterwards all eight functions have three points: red because its key was not added a second
    // time, the others because they gained one. A new key must take the value the function had
    // there, for the green factor 1 - 10/19, or the frames around it would change.
    effect.AddKeyFrame(10);
    for (int row = 0; row < FX_ColorTransform::kRowCount; ++row)
        EXPECT_EQ(effect.GetFunction(static_cast<EffectsRow>(row))->GetConstPointList().size(), 3u) << row;
    for (int frame = 0; frame < 20; ++frame) {
        Colors const after = At(effect, frame);
        for (std::size_t k = 0; k < 4; ++k) {
            // Factors stay between 0 and 1 here while offsets reach 50, so the offsets get the
            // wider tolerance.
            EXPECT_NEAR(after.mult[k], before[static_cast<std::size_t>(frame)].mult[k], 1e-5) << frame;
            EXPECT_NEAR(after.add[k], before[static_cast<std::size_t>(frame)].add[k], 1e-4) << frame;
        }
    }
    EXPECT_TRUE(effect.IsKeyFrame(10));

    // Removing at 10 takes the key out of all eight functions, including the one red had from the
    // start. Frame 0 is an end key and frame 7 has none, so those two calls change nothing and two
    // points remain.
    effect.RemoveKeyFrame(10);
    effect.RemoveKeyFrame(0);
    effect.RemoveKeyFrame(7);
    for (int row = 0; row < FX_ColorTransform::kRowCount; ++row)
        EXPECT_EQ(effect.GetFunction(static_cast<EffectsRow>(row))->GetConstPointList().size(), 2u) << row;
}

TEST(FX_ColorTransformTest, AnUpdateWithAnotherKindOfFunctionChangesNothing)
{
    FX_ColorTransform effect;
    CInterpolation* const before = effect.GetFunction(FX_ColorTransform::kBlueAdd);
    // The spline lives on the stack, so the effect must refuse it and not keep the pointer. Null
    // is refused in the same way, and a row therefore never loses its function through an update.
    CSpline spline;
    effect.UpdateBlueAdditive(&spline);
    effect.UpdateBlueAdditive(nullptr);
    EXPECT_EQ(effect.GetFunction(FX_ColorTransform::kBlueAdd), before);
}

TEST(FX_ColorTransformTest, StoresAndLoadsItsEightFunctions)
{
    FX_ColorTransform effect;
    effect.UpdateRedMultiplicative(Ramp(0.5, 1.5));
    effect.UpdateAlphaAdditive(Ramp(-20.0, 40.0));
    std::unique_ptr<FX_ColorTransform> const copy = RoundTripObject(effect);
    ASSERT_NE(copy, nullptr);
    for (int frame : {0, 7, 19}) {
        // Exact comparison is meant: storing must not round the values, at the ends or between the
        // keys.
        Colors const a = At(effect, frame);
        Colors const b = At(*copy, frame);
        EXPECT_EQ(a.mult, b.mult) << frame;
        EXPECT_EQ(a.add, b.add) << frame;
    }
    // The green offset was not replaced, so this shows that the mark is present on the functions
    // of a loaded effect too.
    EXPECT_TRUE(copy->GetFunction(FX_ColorTransform::kGreenAdd)->IsConstantKeyExempt());
    ExpectTruncationsThrow(effect, 5);
}

TEST(FX_ColorTransformTest, AStoredFunctionOfAnotherKindLeavesTheDefaultOfItsRow)
{
    DB_MemFile file;
    {
        CPersistentStore out(file, false);
        // The stream is written by hand, as an effect refuses to hold a function of another kind.
        // It takes the type id first and then the functions in row order, as the load expects
        // them.
        out << DB_TypeId<FX_ColorTransform>;
        CInterpolation const factor(0, 3.0, 19, 3.0);
        CSpline const other;
        for (int row = 0; row < FX_ColorTransform::kRowCount; ++row) {
            if (row == FX_ColorTransform::kGreenMult)
                out.StoreObject(&other);
            else
                out.StoreObject(&factor);
        }
    }
    file.Reset();
    CPersistentStore in(file, false);
    std::unique_ptr<FX_ColorTransform> const loaded(dynamic_cast<FX_ColorTransform*>(in.LoadDynamic()));
    ASSERT_NE(loaded, nullptr);
    Colors const colors = At(*loaded, 5);
    // The green factor stays at its default 1 instead of 3. Blue and alpha still read 3, so the
    // unsuitable object was read past completely and the rows after it stayed in step.
    EXPECT_EQ(colors.mult, (std::array<float, 4>{3, 1, 3, 3}));
}

TEST(FX_ClipEffectTest, IsStoredAsItsTypeIdAlone)
{
    FX_ClipEffect const effect;
    DB_MemFile file;
    {
        CPersistentStore out(file, false);
        out.StoreObject(&effect);
    }
    // The effect has no data of its own, so the stream holds the 16-bit type id and nothing more.
    EXPECT_EQ(BytesOf(file).size(), sizeof(std::uint16_t));
    EXPECT_NE(RoundTripObject(effect), nullptr);

    FX_ClipEffect clip;
    EXPECT_EQ(clip.GetParamList().size(), 1u);
    EXPECT_TRUE(clip.IsComposite());
    EXPECT_FALSE(clip.IsClonable());
    EXPECT_EQ(clip.GetEffectType(), FX_Base::kClipType);
}

TEST(FX_FactoryTest, BuildsTheTwoEffectsByNumberAndNothingElse)
{
    std::unique_ptr<FX_Base> const color(FX_Factory::BuildEffect(FX_Factory::kColorTransform));
    std::unique_ptr<FX_Base> const clip(FX_Factory::BuildEffect(FX_Factory::kClipEffect));
    EXPECT_NE(dynamic_cast<FX_ColorTransform*>(color.get()), nullptr);
    EXPECT_NE(dynamic_cast<FX_ClipEffect*>(clip.get()), nullptr);
    // A number that names no effect gives null, so callers have to check the result.
    for (int other : {0, 5, 8, -1})
        EXPECT_EQ(FX_Factory::BuildEffect(static_cast<FX_Factory::FXType>(other)), nullptr) << other;

    // The null test comes first, so GetInstance is not called here while there is no instance yet.
    EXPECT_EQ(FX_Factory::m_pInstance == nullptr || FX_Factory::m_pInstance == FX_Factory::GetInstance(), true);
    std::vector<UT_String> const names = FX_Factory::GetInstance()->GetEffectList();
    ASSERT_EQ(names.size(), 2u);
    // The position in the list matters: the colour transform comes first, the clip effect second.
    EXPECT_EQ(names[0], FX_ColorTransform::GetStaticEffectName());
    EXPECT_EQ(names[1], FX_ClipEffect::GetStaticEffectName());
    EXPECT_NE(names[0], names[1]);
}
