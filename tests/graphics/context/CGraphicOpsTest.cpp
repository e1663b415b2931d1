/*
 * Checks how CGraphicOps converts points, directions, lengths, boxes and transforms between model,
 * world and device space, and how it holds its canvas, view, palettes, colour transform and
 * renderer. Apart from the renderer hook test, each test builds its own context, sets a window,
 * matrices or attachments, and compares the result with values worked out by hand. A model point
 * goes through the model matrix, then view and projection, then the divide by w, and last the
 * window mapping, which flips y. Matrices act on row vectors, so the left factor of a product acts
 * first. Attachments are passed as plain pointers to objects on the test's stack.
 */
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_Layer.h"

#include "../vector/PaletteTestSupport.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelRgba32.h"
#include "graphics/canvas/ImageTestCanvas.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/context/GR_AnchorData.h"
#include "graphics/context/GR_GraphicNormalColorTransform.h"
#include "graphics/context/GR_GraphicOpsCanvas.h"
#include "graphics/context/GR_NullRendererAdaptor.h"
#include "graphics/context/GR_PickingColorTransform.h"
#include "graphics/context/GR_RendererAdaptor.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Matrix2x3.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/GR_Vector2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// The z factor defaults to 1, so a plain 2D scale leaves depth alone. A factor of 0 is used on
// purpose by the degenerate cases to get matrices without an inverse.
VS_Matrix ScaleMatrix(float sx, float sy, float sz = 1.0f)
{
    VS_Matrix m;
    m.Scale(sx, sy, sz);
    return m;
}

// The z offset has a visible effect only together with a projection whose w depends on z, as in
// the perspective test.
VS_Matrix TranslateMatrix(float tx, float ty, float tz = 0.0f)
{
    VS_Matrix m;
    m.Translate(VS_Vector(tx, ty, tz));
    return m;
}

// w = 1 + z / 10: points further away (larger z) shrink towards the centre.
VS_Matrix PerspectiveMatrix()
{
    // A new VS_Matrix is the identity, so setting one element is enough. Elements 3, 7, 11 and 15
    // feed w, so with 0.1 in element 11 a point at z = 5 gets w = 1.5, and its x and y are divided
    // by 1.5.
    VS_Matrix m;
    m[11] = 0.1f;
    return m;
}

// Accepts an empty box, since a conversion may find no corner with an image. A box that does claim
// an extent must have four finite bounds, which rules out both NaN and infinity.
void ExpectFiniteBox(const GR_Box2d& box)
{
    if (box.IsEmpty())
        return;
    EXPECT_TRUE(std::isfinite(box.GetMin().x) && std::isfinite(box.GetMin().y));
    EXPECT_TRUE(std::isfinite(box.GetMax().x) && std::isfinite(box.GetMax().y));
}

// One row of the conversion table. The setup may change the context, while convert sees it as
// const and brings its result into the common GR_Point2d form.
struct ConversionCase
{
    const char* name;
    std::function<void(CGraphicOps&)> setup;
    std::function<GR_Point2d(const CGraphicOps&)> convert;
    GR_Point2d expected;
    // Passed to EXPECT_NEAR for both coordinates. With 0.0 the result must match exactly, so that
    // suits only rows whose arithmetic has no rounding.
    double tolerance;
};

// Widens whole pixels to a point, so that rows with integer results fit the same comparison as the
// others.
GR_Point2d AsPoint(const UT_Point& p)
{
    return GR_Point2d(p.x, p.y);
}

GR_Point2d AsPoint(const GR_Vector2d& v)
{
    return GR_Point2d(v.x, v.y);
}

// One normalised unit then covers 320 pixels across and 240 pixels down, and the origin lands at
// (320, 240). The two factors differ, so a mix-up of the axes shows in the results.
void Window640x480(CGraphicOps& context)
{
    context.SetWindowCoord(UT_Rect(0, 0, 640, 480));
}

TEST(CGraphicOpsTest, ConvertsBetweenWorldModelAndDevice)
{
    const auto none = [](CGraphicOps&) {};
    const ConversionCase cases[] = {
        {"default window centre", none,
         [](const CGraphicOps& c) {
             GR_Point2d out;
             c.WorldToDevice(GR_Point2d(0, 0), out);
             return out;
         },
         GR_Point2d(0, 0), 0.0},
        {"default window, world (1,1) is the top right corner", none,
         [](const CGraphicOps& c) {
             GR_Point2d out;
             // The default window gives 100 pixels per unit around device (0, 0). Device y grows
             // downwards, hence 1 * -100 = -100 for y.
             c.WorldToDevice(GR_Point2d(1, 1), out);
             return out;
         },
         GR_Point2d(100, -100), 0.0},
        {"default window, device (100,100) back to world", none,
         [](const CGraphicOps& c) {
             GR_Point2d out;
             c.DeviceToWorld(GR_Point2d(100, 100), out);
             return out;
         },
         GR_Point2d(1, -1), 0.0},
        {"640x480 window centre", Window640x480,
         [](const CGraphicOps& c) {
             GR_Point2d out;
             c.WorldToDevice(GR_Point2d(0, 0), out);
             return out;
         },
         GR_Point2d(320, 240), 0.0},
        {"640x480 model point as a pixel", Window640x480,
         [](const CGraphicOps& c) {
             UT_Point out;
             // x = 320 + 0.5 * 320 = 480 and y = 240 - 0.5 * 240 = 120.
             c.ModelToDevice(GR_Point2d(0.5, 0.5), out);
             return AsPoint(out);
         },
         GR_Point2d(480, 120), 0.0},
        {"640x480 diagonal model direction", Window640x480,
         [](const CGraphicOps& c) {
             GR_Vector2d out;
             // A direction is scaled and flipped but not moved, so the window centre is not added:
             // 0.7071 * 320 = 226.27 and 0.7071 * -240 = -169.71.
             c.ModelToDevice(GR_Vector2d(std::sqrt(0.5), std::sqrt(0.5)), out);
             return AsPoint(out);
         },
         GR_Point2d(226.27, -169.71), 0.01},
        {"640x480 device pixel back into model space", Window640x480,
         [](const CGraphicOps& c) {
             GR_Point2d out;
             c.DeviceToModel(UT_Point(480, 120), out);
             return out;
         },
         GR_Point2d(0.5, 0.5), 1e-6},
        {"a moved model acts before the model matrix",
         [](CGraphicOps& c) {
             c.SetModelMatrix(ScaleMatrix(2, 2));
             // The new translation goes in front of the scale already set: the origin moves to x =
             // 10 and is then doubled to 20. In the other order it would end at 10, so the
             // expected world point (20, 0) tells the two apart.
             c.TransformModel(GR_Matrix2x3::CreateTranslate(GR_Vector2d(10, 0)));
         },
         [](const CGraphicOps& c) {
             GR_Point2d model;
             c.ModelToDevice(GR_Point2d(0, 0), model);
             GR_Point2d world;
             c.WorldToDevice(GR_Point2d(20, 0), world);
             // Returns the difference of the two device points, so the row expects (0, 0) and does
             // not depend on the window's scale.
             return GR_Point2d(model.x - world.x, model.y - world.y);
         },
         GR_Point2d(0, 0), 0.0},
        {"world to model applies the model matrix", [](CGraphicOps& c) { c.SetModelMatrix(TranslateMatrix(3, 4)); },
         [](const CGraphicOps& c) {
             GR_Point2d out;
             // With the translation (3, 4) this gives (1 + 3, 1 + 4) = (4, 5). The next row runs
             // the other way: (1 - 3, 1 - 4) = (-2, -3).
             c.WorldToModel(GR_Point2d(1, 1), out);
             return out;
         },
         GR_Point2d(4, 5), 0.0},
        {"model to world applies its inverse", [](CGraphicOps& c) { c.SetModelMatrix(TranslateMatrix(3, 4)); },
         [](const CGraphicOps& c) {
             GR_Point2d out;
             c.ModelToWorld(GR_Point2d(1, 1), out);
             return out;
         },
         GR_Point2d(-2, -3), 0.0},
    };
    for (const ConversionCase& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh context for each row keeps one row's window or model matrix from leaking into
        // the next.
        CGraphicOps context(nullptr);
        test.setup(context);
        const GR_Point2d actual = test.convert(context);
        EXPECT_NEAR(actual.x, test.expected.x, test.tolerance);
        EXPECT_NEAR(actual.y, test.expected.y, test.tolerance);
    }
}

// Covers the overloads that take a plain length. With zoom 2 the projection scales by 0.02 and the
// window by 100, so a model length of 1 becomes 2 pixels, and a length of 3 must survive the trip
// to device and back.
TEST(CGraphicOpsTest, LengthOfOneModelUnitIsTheUniformZoom)
{
    for (const float zoom : {0.5f, 1.0f, 2.0f, 7.5f}) {
        CGraphicOps context(nullptr);
        // The default window maps normalised device space onto 100 pixels per unit.
        context.SetProjectionMatrix(ScaleMatrix(zoom / 100.0f, zoom / 100.0f));
        EXPECT_NEAR(context.ModelToDevice(1.0), zoom, 1e-5 * zoom);
        EXPECT_NEAR(context.DeviceToModel(context.ModelToDevice(3.0)), 3.0, 1e-5);
    }
}

TEST(CGraphicOpsTest, DiscretizationScaleFollowsTheZoomUpToItsCap)
{
    CGraphicOps context(nullptr);
    Window640x480(context);
    // With identity matrices one unit covers hundreds of pixels in this window, far past the cap,
    // so the comparison can be exact.
    EXPECT_EQ(context.GetDiscretizationScale(), 4.0);

    // One model unit covering k pixels gives 1.25 k below the cap.
    context.SetWindowCoord(UT_Rect(-100, -100, 100, 100));
    // 0.01 * 100 pixels makes one model unit cover one pixel, which gives 1.25. Doubling the
    // projection scale below must give 2.5, still under the cap.
    context.SetProjectionMatrix(ScaleMatrix(0.01f, 0.01f));
    const double one = context.GetDiscretizationScale();
    EXPECT_NEAR(one, 1.25, 1e-5);
    context.SetProjectionMatrix(ScaleMatrix(0.02f, 0.02f));
    EXPECT_NEAR(context.GetDiscretizationScale(), 2 * one, 1e-5);
    // Refreshed after the model matrix changes too.
    context.SetModelMatrix(ScaleMatrix(0.5f, 0.5f));
    EXPECT_NEAR(context.GetDiscretizationScale(), one, 1e-5);
    // Now 10 * 0.02 * 100 = 20 pixels per unit, which would give 25 without the cap.
    context.SetModelMatrix(ScaleMatrix(10.0f, 10.0f));
    EXPECT_EQ(context.GetDiscretizationScale(), 4.0);
}

// A device point stands for a whole line of sight, so going back to the model means finding where
// that line meets the model's plane. Simply inverting the x and y scales would ignore the depth
// and miss the point.
TEST(CGraphicOpsTest, PerspectiveDevicePointsLandOnTheModelPlane)
{
    CGraphicOps context(nullptr);
    Window640x480(context);
    context.SetProjectionMatrix(PerspectiveMatrix());
    // The drawing lies in the plane z = 5, parallel to the screen, and is scaled by 2.
    context.SetModelMatrix(ScaleMatrix(2, 2) * TranslateMatrix(0, 0, 5));
    for (const GR_Point2d device : {GR_Point2d(400, 100), GR_Point2d(0, 0), GR_Point2d(639, 479)}) {
        GR_Point2d model;
        context.DeviceToModel(device, model);
        GR_Point2d back;
        // The round trip proves only that the two directions agree with each other. The fixed
        // numbers at the end of the test also pin down the plane they agree on.
        context.ModelToDevice(model, back);
        EXPECT_NEAR(back.x, device.x, 1e-3);
        EXPECT_NEAR(back.y, device.y, 1e-3);
    }
    GR_Point2d model;
    // Device (400, 100) is (80 / 320, 140 / 240) = (0.25, 0.5833) in normalised space. At z = 5, w
    // is 1.5 and the model is doubled, so x = 0.25 * 1.5 / 2 = 0.1875 and y = 0.5833 * 1.5 / 2 =
    // 0.4375.
    context.DeviceToModel(GR_Point2d(400, 100), model);
    EXPECT_NEAR(model.x, 0.1875, 1e-5);
    EXPECT_NEAR(model.y, 0.4375, 1e-5);
}

// Moving a model point by the converted transform and then projecting it must equal projecting it
// first and moving it on the screen.
TEST(CGraphicOpsTest, ScreenTransformBecomesTheSameTransformOfModelPoints)
{
    CGraphicOps context(nullptr);
    Window640x480(context);
    context.SetModelMatrix(ScaleMatrix(4, 4) * TranslateMatrix(1, 2));
    // Ten pixels to the right on the screen.
    GR_Matrix2x3 inModel;
    // Ten pixels are 10 / 320 = 0.03125 world units, and the model is scaled by 4, so the
    // converted shift is 0.0078125 model units. The model's own offset (1, 2) must cancel out.
    context.DeviceToModel(GR_Matrix2x3::CreateTranslate(GR_Vector2d(10, 0)), inModel);
    const GR_Point2d p(0.25, -0.5);
    GR_Point2d before;
    context.ModelToDevice(p, before);
    GR_Point2d after;
    context.ModelToDevice(inModel.Transform(p), after);
    EXPECT_NEAR(after.x - before.x, 10.0, 1e-4);
    EXPECT_NEAR(after.y - before.y, 0.0, 1e-4);
}

// Runs the box conversions in both directions with windows of no area, matrices that have no
// inverse and points with w = 0. The results may be empty but never NaN or infinite.
TEST(CGraphicOpsTest, DegenerateWindowsAndMatricesGiveNoNaN)
{
    // The left edge at x = -1 is chosen to meet the horizon of the last case, while the edge at x
    // = 20 still has an image there.
    const GR_Box2d probe = [] {
        GR_Box2d box;
        box.AddClosed(GR_Point2d(-1, -1));
        box.AddClosed(GR_Point2d(20, 20));
        return box;
    }();
    struct Case
    {
        const char* name;
        std::function<void(CGraphicOps&)> setup;
    };
    const Case cases[] = {
        {"zero-size window", [](CGraphicOps& c) { c.SetWindowCoord(UT_Rect(10, 10, 10, 10)); }},
        {"zero-width window", [](CGraphicOps& c) { c.SetWindowCoord(UT_Rect(10, 0, 10, 480)); }},
        {"model scaled to nothing", [](CGraphicOps& c) { c.SetModelMatrix(ScaleMatrix(0, 0)); }},
        {"singular projection", [](CGraphicOps& c) { c.SetProjectionMatrix(ScaleMatrix(1, 0)); }},
        {"all-zero projection",
         [](CGraphicOps& c) {
             VS_Matrix zero;
             // All 16 elements are overwritten because a new matrix is the identity. Element 15
             // becomes 0 too, so every point gets w = 0.
             for (int i = 0; i < 16; ++i)
                 zero[i] = 0.0f;
             c.SetProjectionMatrix(zero);
         }},
        {"corner on the perspective horizon",
         [](CGraphicOps& c) {
             VS_Matrix m;
             m[3] = 1.0f; // w = x + 1: the world corner at x = -1 has no image
             c.SetProjectionMatrix(m);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CGraphicOps context(nullptr);
        test.setup(context);
        GR_Box2d box;
        context.WorldToDevice(probe, box);
        ExpectFiniteBox(box);
        context.DeviceToWorld(probe, box);
        ExpectFiniteBox(box);
        context.DeviceToModel(probe, box);
        ExpectFiniteBox(box);
        context.ModelToDevice(probe, box);
        ExpectFiniteBox(box);
        context.ModelToWorld(probe, box);
        ExpectFiniteBox(box);
        EXPECT_TRUE(std::isfinite(context.GetDiscretizationScale()));
        UT_Point pixel;
        // In the horizon case this point has w = -1 + 1 = 0. The result is not compared; the call
        // only has to get through the rounding to whole pixels.
        context.ModelToDevice(GR_Point2d(-1, 5), pixel); // no undefined conversion of a NaN to an integer
    }
}

// A corner with w = 0 must be skipped without making the whole box empty or infinite.
TEST(CGraphicOpsTest, HorizonCornerIsLeftOutOfTheBox)
{
    CGraphicOps context(nullptr);
    VS_Matrix m;
    m[3] = 1.0f; // w = x + 1
    context.SetProjectionMatrix(m);
    GR_Box2d world;
    world.AddClosed(GR_Point2d(-1, 0));
    world.AddClosed(GR_Point2d(1, 1));
    GR_Box2d device;
    context.WorldToDevice(world, device);
    // Stops the test here if no corner survived, since the bounds of an empty box mean nothing.
    ASSERT_FALSE(device.IsEmpty());
    // Only the corners at x = 1 (w = 2) remain: x 1/2 -> 50 pixels.
    EXPECT_EQ(device.GetMin().x, 50.0);
    EXPECT_EQ(device.GetMax().x, 50.0);
}

// The draw calls do nothing. The tests need only the canvas pointer kept by the base class, and an
// adaptor whose address they can compare.
class RecordingAdaptor : public GR_RendererAdaptor
{
public:
    void DrawVector(CGraphicOps&, const GR_Layer*) override {}
    void DrawImage(CGraphicOps&, BM_QDTBitmap*) override {}
    void DrawText(CGraphicOps&, const GR_TextLayerInterface*) override {}
};

// The matrices are set before a canvas exists, so attaching must send the current ones at once.
// After that each change goes to the attached canvas, and the renderer adaptor is kept on the same
// canvas.
TEST(CGraphicOpsTest, CanvasReceivesTheMatricesWhenAttachedAndChanged)
{
    RecordingAdaptor adaptor;
    CGraphicOps context(&adaptor);
    context.SetViewMatrix(TranslateMatrix(1, 0));
    context.SetProjectionMatrix(ScaleMatrix(2, 2));
    context.SetModelMatrix(TranslateMatrix(0, 3));
    ImageTestCanvas canvas(8, 8);

    EXPECT_EQ(context.SetVisualCanvas(&canvas), nullptr);
    EXPECT_EQ(adaptor.GetCanvas(), &canvas);
    // The canvas gets view and projection as one product, view first; the model matrix travels
    // separately.
    EXPECT_EQ(canvas.m_projection, TranslateMatrix(1, 0) * ScaleMatrix(2, 2));
    EXPECT_EQ(canvas.m_model, TranslateMatrix(0, 3));

    context.SetModelMatrix(TranslateMatrix(5, 5));
    EXPECT_EQ(canvas.m_model, TranslateMatrix(5, 5));
    // Changing the view alone must send the combined projection again. With an identity view only
    // the scale by 2 is left.
    context.SetViewMatrix(VS_Matrix());
    EXPECT_EQ(canvas.m_projection, ScaleMatrix(2, 2));

    // The counts are taken before detaching, so the checks below cover both the detach itself and
    // the later model change: neither may reach the old canvas.
    const int projectionSends = canvas.m_projectionSends;
    const int modelSends = canvas.m_modelSends;
    EXPECT_EQ(context.SetVisualCanvas(nullptr), &canvas);
    EXPECT_EQ(context.GetVisualBuilder(), nullptr);
    EXPECT_EQ(adaptor.GetCanvas(), nullptr);
    context.SetModelMatrix(VS_Matrix());
    EXPECT_EQ(canvas.m_projectionSends, projectionSends);
    EXPECT_EQ(canvas.m_modelSends, modelSends);
}

// The binder holds a canvas for one scope: its constructor attaches and its destructor puts the
// earlier canvas back. It keeps a single binding, so a second Attach while bound changes nothing,
// and the canvas restored at the end is the one from before the first.
TEST(CGraphicOpsTest, CanvasBinderGivesThePreviousCanvasBack)
{
    CGraphicOps context(nullptr);
    ImageTestCanvas own(4, 4);
    ImageTestCanvas first(4, 4);
    ImageTestCanvas second(4, 4);
    context.SetVisualCanvas(&own);
    {
        GR_GraphicOpsCanvas binder(context, &first);
        EXPECT_EQ(context.GetVisualBuilder(), &first);
        binder.Attach(context, &second); // already bound: the first binding stays
        EXPECT_EQ(context.GetVisualBuilder(), &first);
    }
    EXPECT_EQ(context.GetVisualBuilder(), &own);
}

// The view and projection stay the identity, so the grabber matrix is the only thing that tells
// zoomed from unzoomed coordinates.
class FakeView : public VL_View
{
public:
    int GetViewType() const override { return DrawingView; }
    // Pan by (0.5, 0) then zoom by 2, in normalised device space.
    VS_Matrix GetGrabberMatrix() const override { return TranslateMatrix(0.5f, 0) * ScaleMatrix(2, 2); }
    uint32_t GetBackgroundColor() const override { return 0; }
    VS_Matrix GetProjectionMatrix(double) const override { return VS_Matrix(); }
    VS_Matrix GetViewMatrix(double) const override { return VS_Matrix(); }
    void SetupGraphicOps(CGraphicOps& context, int) override { context.SetView(this); }
};

TEST(CGraphicOpsTest, UnzoomedCoordinatesUndoTheViewsPanAndZoom)
{
    CGraphicOps context(nullptr);
    EXPECT_EQ(context.CurrentViewType(), 0);
    FakeView view;
    view.SetupGraphicOps(context, 0);
    EXPECT_EQ(context.CurrentViewType(), VL_View::DrawingView);

    context.SetWindowCoord(UT_Rect(0, 0, 200, 200));
    GR_Point2d unzoomed;
    // Device (150, 50) in a 200 pixel window is (0.5, 0.5) in normalised space. Undoing the zoom
    // gives (0.25, 0.25), and undoing the pan after it gives (-0.25, 0.25). Undoing the pan first
    // would give (0, 0.25).
    context.DeviceToUnzoomedNormalizedDevice(GR_Point2d(150, 50), unzoomed);
    EXPECT_NEAR(unzoomed.x, -0.25, 1e-6);
    EXPECT_NEAR(unzoomed.y, 0.25, 1e-6);
    GR_Point2d device;
    context.UnzoomedNormalizedDeviceToDevice(unzoomed, device);
    EXPECT_NEAR(device.x, 150, 1e-4);
    EXPECT_NEAR(device.y, 50, 1e-4);
}

// A copy points at the same canvas but holds its own matrices, so changing the copy's model must
// leave the source at the identity.
TEST(CGraphicOpsTest, CopiesShareAttachmentsButNotMatrices)
{
    CGraphicOps context(nullptr);
    ImageTestCanvas canvas(4, 4);
    context.SetVisualCanvas(&canvas);
    CGraphicOps copy(context);
    copy.SetModelMatrix(ScaleMatrix(3, 3));
    EXPECT_EQ(copy.GetVisualBuilder(), &canvas);
    EXPECT_EQ(context.GetModelMatrix(), VS_Matrix());
    GR_Point2d a;
    context.ModelToDevice(GR_Point2d(1, 0), a);
    GR_Point2d b;
    copy.ModelToDevice(GR_Point2d(1, 0), b);
    EXPECT_EQ(a.x * 3, b.x);
}

// While picking, the drawn colour identifies an object, so neither a raw colour nor a palette id
// may change the answer. Leaving picking must bring the ordinary colour handling back.
TEST(CGraphicOpsTest, PickingPassAnswersTheObjectsColourWhateverIsAsked)
{
    CGraphicOps context(nullptr);
    const uint32_t pureBlue = 0x00FF0000;
    // Raw colours hold red in the lowest byte and blue in the third. The top byte is 0 here, yet
    // the result is opaque.
    EXPECT_EQ(context.ApplyColor(pureBlue), VS_RGBA(0, 0, 255, 255));

    GR_PickingColorTransform picking;
    context.SetColorTransform(&picking);
    context.SetPickingMode(CGraphicOps::DrawingPicking);
    EXPECT_EQ(context.GetPickingTransform(), &picking);
    picking.BeginPickableObj(new GR_AnchorData<int>(1));
    EXPECT_EQ(context.ApplyColor(pureBlue), VS_RGBA(1, 0, 0, 255));
    EXPECT_EQ(context.ApplyColor(CM_ColorId_t(7)), VS_RGBA(1, 0, 0, 255));

    context.SetPickingMode(CGraphicOps::NoPicking);
    // The setter returns the transform it replaces. Passing null falls back to the shared identity
    // transform, so GetColorTransform still gives a usable object.
    EXPECT_EQ(context.SetColorTransform(nullptr), &picking);
    EXPECT_EQ(context.GetColorTransform(), &GR_GraphicNormalColorTransform::GetIdentity());
    EXPECT_EQ(context.GetPickingTransform(), nullptr);
}

// Follows a colour id from lookup through the fallback to the final colour, with palettes
// attached, missing and replaced.
TEST(CGraphicOpsTest, ColourIdsResolveInTheAttachedPalettes)
{
    TestPalettes palettes;
    const CM_Color* blue = palettes.AddSolid(5, CM_Rgba(0, 0, 255, 255));
    palettes.AddTexture(6,
                        std::make_unique<CM_Texture>(UT_String("t"), new BM_PixelMap<BM_PixelRgba32>(1, 1), false, 6));
    CGraphicOps context(nullptr);
    EXPECT_EQ(context.GetColor(CM_ColorId_t(5)), nullptr); // nothing attached yet
    EXPECT_EQ(context.AttachPalettes(&palettes), nullptr);

    EXPECT_EQ(context.GetColor(CM_ColorId_t(5)), blue);
    EXPECT_EQ(context.ApplyColor(CM_ColorId_t(5)), VS_RGBA(0, 0, 255, 255));
    // An id no palette holds is drawn as the built-in colour of id -1.
    EXPECT_EQ(context.GetColor(CM_ColorId_t(404)), context.GetColor(CM_ColorId_t(-1)));
    EXPECT_EQ(context.ApplyColor(CM_ColorId_t(404)), VS_RGBA(255, 0, 0, 255));
    // Textures have no single colour.
    EXPECT_EQ(context.ApplyColor(CM_ColorId_t(6)), VS_RGBA(0, 0, 0, 255));

    // The colour transform applies to palette colours too.
    GR_GraphicNormalColorTransform darker;
    darker.m_multipliers[2] = 0.5f;
    context.SetColorTransform(&darker);
    // Multiplier 2 belongs to blue: 255 * 0.5 = 127.5, which is cut to 127, not rounded up.
    EXPECT_EQ(context.ApplyColor(CM_ColorId_t(5)), VS_RGBA(0, 0, 127, 255));

    // Without the built-in colour there is nothing to fall back on, so an unknown id gives null
    // and callers of GetColor must expect that.
    TestPalettes withoutBuiltIn(false);
    context.AttachPalettes(&withoutBuiltIn);
    EXPECT_EQ(context.GetColor(CM_ColorId_t(404)), nullptr);
}

// The hook decides which renderer is the default. The override lasts for one scope, and afterwards
// the very same built-in object must be returned, not merely another of its type.
TEST(CGraphicOpsTest, DefaultRendererIsTheInstalledOneOrDrawsNothing)
{
    GR_RendererAdaptor* const builtIn = CGraphicOps::DefaultRenderer();
    ASSERT_NE(builtIn, nullptr);
    EXPECT_NE(dynamic_cast<GR_NullRendererAdaptor*>(builtIn), nullptr);

    RecordingAdaptor installed;
    {
        const UT_Hook<GR_RendererAdaptor*>::ScopedOverride renderer(CGraphicOps::DefaultRendererHook(), &installed);
        EXPECT_EQ(CGraphicOps::DefaultRenderer(), &installed);
    }
    EXPECT_EQ(CGraphicOps::DefaultRenderer(), builtIn);
}

// The list is written out by hand, so a new layer type is covered only once it is added here.
TEST(CGraphicOpsTest, NoLayerTypeIsWashedInAnyMode)
{
    const GR_LayerType types[] = {
        GR_LayerType::GeneralLayer,    GR_LayerType::PaintFillLayer,   GR_LayerType::PencilLayer,
        GR_LayerType::PenLayer,        GR_LayerType::RectangleLayer,   GR_LayerType::EllipseLayer,
        GR_LayerType::LineLayer,       GR_LayerType::StrokeToolLayer,  GR_LayerType::GapClosingLayer,
        GR_LayerType::CenterLineLayer, GR_LayerType::IllustratorLayer, GR_LayerType::VectorizedLayer,
    };
    CGraphicOps context(nullptr);
    FakeView view;
    for (bool drawingMode : {true, false}) {
        context.SetRenderMode(drawingMode);
        // Drawing mode is paired with a drawing view and the other mode with no view, so
        // WashThisLayer must also cope with a context that has none.
        context.SetView(drawingMode ? &view : nullptr);
        for (GR_LayerType type : types)
            EXPECT_FALSE(context.WashThisLayer(type)) << type << " drawing mode " << drawingMode;
    }
}

} // namespace
