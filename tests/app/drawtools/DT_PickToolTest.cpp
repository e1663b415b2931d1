/*
 * Clicks the dropper on a flat zone, a line, a gradient, a texture and an empty pixel, and checks
 * what becomes of the pen style. A click goes through the view to the window's picking canvas, and
 * the colour id of the thing under the pixel is written to the global pen style, whose observers
 * are then told. PenObserver keeps those notifications, so the tests can tell a pick that changed
 * nothing from no pick at all. Because the pen style is global, the fixture gives it a known
 * colour at the start and detaches its observer at the end.
 */
#include "app/drawtools/DT_PickTool.h"

#include "app/drawtools/support/DrawingViewFixture.h"
#include "graphics/bitmap/BM_PixelBgra32.h"
#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/canvas/VS_Framework.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "graphics/context/OB_PenStyleUpdateData.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "graphics/renderer/VS_PickingCanvas.h"
#include "render/qpainter/VS_FrameworkCG.h"

#include "../../graphics/support/DrawingTestSupport.h"

#include <algorithm>
#include <vector>

using namespace DrawingTestSupport;

namespace {

constexpr int64_t kZone = 5;
constexpr int64_t kLine = 9;
constexpr int64_t kBefore = 3;

class PenObserver : public GR_PenStyleObserverInterface
{
public:
    // Stores a copy of each notification, so the list stays valid after the call that brought it.
    void OnUpdatePenstyleEditor(const OB_PenStyleUpdateData& data) override { changes.push_back(data); }
    std::vector<OB_PenStyleUpdateData> changes;
};

} // namespace

// A zone coloured kZone between device (40, 20) and (120, 80), with a thick kLine line across it at device y 50.
class DT_PickToolTest : public DrawingViewFixture
{
protected:
    // The view draws through the canvas renderer, which also draws the picking passes.
    GR_CanvasRendererAdaptor m_adaptor;
    // Declared after m_adaptor because it holds its address: members are destroyed in reverse
    // order, so the former renderer is back before the adaptor goes. It is also in place before
    // SetUp builds the view.
    UT_Hook<GR_RendererAdaptor*>::ScopedOverride m_installed{CGraphicOps::DefaultRendererHook(), &m_adaptor};
    VS_PickingCanvas m_picking{200, 100, false};

    void SetUp() override
    {
        DrawingViewFixture::SetUp();
        // The real dropper is registered before the manager is rebuilt, and it is selected only
        // afterwards, on the new manager.
        Toolbox().UseRealTool(ToolTypeEnum::VectorToolType, ToolEnum::Dropper);
        // The view picks on a picking canvas of the widget's size, as the editor window gives it.
        Window().picking = &m_picking;
        RebuildManager();
        Manager().SelectTool(ToolEnum::Dropper);
        GR_VectorDrawingObj* drawing = CurrentVectorDrawing();
        ASSERT_NE(drawing, nullptr);
        GR_Layer* layer = AddLayerOnTop(*drawing);
        const GR_Point2d a = Model({40, 20});
        const GR_Point2d b = Model({120, 80});
        // Device y and model y may run in opposite directions. Taking the minimum and maximum puts
        // the corners in order whichever way the view maps them.
        AddStroke(*layer, MakeStrokeData(MakeRectanglePath(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                                           std::max(a.y, b.y)),
                                         MakeColor(kZone), {}, MakeHairLine(kZone)));
        // Six device pixels in model units, measured as the distance between two converted points.
        // This keeps the line thick on screen at any view scale, yet well clear of the pixel (80,
        // 65) used below.
        const float thick = static_cast<float>(std::abs(Model({0, 0}).x - Model({6, 0}).x));
        AddStroke(*layer, MakeStrokeData(MakePolylinePath({Model({50, 50}), Model({110, 50})}), {}, {},
                                         MakeThickLine(kLine, thick)));
        GR_GlobalPenStyleObservable().GetPenStyle().SetColorID(CM_ColorId_t::FromValue(kBefore));
        // Attached last, so that nothing done during the setup can appear in its list.
        GR_GlobalPenStyleObservable().AttachObserver(&m_observer);
    }
    void TearDown() override
    {
        // The observable outlives the fixture and would otherwise keep a pointer to a destroyed
        // member.
        GR_GlobalPenStyleObservable().DetachObserver(&m_observer);
        DrawingViewFixture::TearDown();
    }

    GR_Point2d Model(QPoint device)
    {
        GR_Point2d model;
        View().GetGrOps().DeviceToModel(UT_Point(device.x(), device.y()), model);
        return model;
    }
    static int64_t PenColour() { return GR_GlobalPenStyleObservable().GetPenStyle().GetColorID().Value(); }

    void Click(QPoint at)
    {
        MousePress(at);
        MouseRelease(at);
    }

    PenObserver m_observer;
};

TEST_F(DT_PickToolTest, TakesTheColourOfTheZoneOrLineUnderThePixel)
{
    struct Case
    {
        const char* name;
        QPoint at;
        int64_t colour;
    };
    const std::size_t undos = UndoCount();
    // The line runs at y 50 from x 50 to 110. The pixel (80, 50) lies on both line and zone and
    // gives the line, which is in front; (60, 30) and (80, 65) miss it by 20 and 15 pixels and
    // give the zone.
    for (const Case c : {Case{"zone", {60, 30}, kZone}, Case{"line over the zone", {80, 50}, kLine},
                         Case{"zone beside the line", {80, 65}, kZone}}) {
        SCOPED_TRACE(c.name);
        m_observer.changes.clear();
        Click(c.at);
        EXPECT_EQ(PenColour(), c.colour);
        // Stops the test here on failure, because the next lines read element 0.
        ASSERT_EQ(m_observer.changes.size(), 1u);
        EXPECT_EQ(m_observer.changes[0].m_updateType, 2);
        EXPECT_EQ(m_observer.changes[0].m_applyToSelection, 1);
        EXPECT_EQ(m_observer.changes[0].m_penListMode, 1);
    }
    // The dropper records nothing.
    EXPECT_EQ(UndoCount(), undos);
}

TEST_F(DT_PickToolTest, AnEmptyPixelLeavesThePenStyleAndTellsNoOne)
{
    // The zone ends at x 120 and y 80, so nothing lies under this pixel. A miss must neither reset
    // the colour nor send a notification.
    Click({180, 90});
    EXPECT_EQ(PenColour(), kBefore);
    EXPECT_TRUE(m_observer.changes.empty());
}

TEST_F(DT_PickToolTest, WorksOnALockedDrawing)
{
    // Picking only reads the drawing, so a lock against editing must not stop it.
    Manager().GetDopeSheetDrawingObj()->LockDrawing(true);
    Click({60, 30});
    EXPECT_EQ(PenColour(), kZone);
}

TEST_F(DT_PickToolTest, PickingTheSameColourStillTellsEveryObserver)
{
    Click({60, 30});
    m_observer.changes.clear();
    // The pen already has kZone from the first click. Setting an equal value must not suppress the
    // notification.
    Click({60, 30});
    EXPECT_EQ(PenColour(), kZone);
    EXPECT_EQ(m_observer.changes.size(), 1u);
}

// The back end the application chose, for the scope's life: colours made meanwhile get its shaders.
class FrameworkInUse
{
public:
    // Remembers the instance in force, and the destructor puts it back. Copying is deleted because
    // a second owner would restore the same pointer again at some other moment.
    explicit FrameworkInUse(VS_Framework* framework) : m_before(VS_Framework::m_pInst)
    {
        VS_Framework::m_pInst = framework;
    }
    ~FrameworkInUse() { VS_Framework::m_pInst = m_before; }
    FrameworkInUse(FrameworkInUse const&) = delete;
    FrameworkInUse& operator=(FrameworkInUse const&) = delete;

private:
    VS_Framework* m_before;
};

// A gradient and a texture of the project's palette, with the painter back end making their shaders as in the
// application: the dropper takes them from the zones they fill, on the software picking canvas and on the painter's.
TEST_F(DT_PickToolTest, TakesAGradientOrATextureFromTheZoneItFills)
{
    // Declared first and so destroyed last: the picking canvas made from this back end further
    // down is gone before the former one returns.
    FrameworkInUse const painter(VS_FrameworkCG::GetInstance());
    CM_Palette* palette = Project().GetMainPaletteList()->CreateDefaultPalette();
    ASSERT_NE(palette, nullptr);
    auto gradient = std::make_unique<CM_Color>(UT_String("dawn"), CM_Color::kLinearGradient, 41, true);
    gradient->AddColorMarker(CM_GradientData(0.0, CM_Rgba(255, 200, 0, 255)));
    gradient->AddColorMarker(CM_GradientData(1.0, CM_Rgba(0, 200, 255, 255)));
    palette->AddColor(std::move(gradient));
    auto* picture = new BM_PixelMap<BM_PixelBgra32>(2, 2);
    // Two by two pixels of four bytes each make the 16 bytes filled here.
    std::fill_n(picture->GetPixelBuffer(), 16, static_cast<unsigned char>(200));
    palette->AddColor(std::make_unique<CM_Texture>(UT_String("cloth"), picture, true, 42));

    GR_Layer* layer = AddLayerOnTop(*CurrentVectorDrawing());
    // The ids 41 and 42 are those given to the gradient and the texture above; the zones refer to
    // the palette entries through them.
    for (auto [from, to, id] :
         {std::tuple{QPoint(130, 20), QPoint(160, 80), 41}, {QPoint(165, 20), QPoint(195, 80), 42}}) {
        const GR_Point2d a = Model(from);
        const GR_Point2d b = Model(to);
        AddStroke(*layer, MakeStrokeData(MakeRectanglePath(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                                           std::max(a.y, b.y)),
                                         UT_SharedPtr<GR_Color>(new GR_Color(CM_ColorId_t::FromValue(id)))));
    }
    // Made 200 by 100 like m_picking, so a device position means the same on both canvases.
    std::unique_ptr<VS_Canvas> painterPicking(VS_FrameworkCG::GetInstance()->CreatePickingCanvas(200, 100));
    for (VS_Canvas* picking : {static_cast<VS_Canvas*>(&m_picking), painterPicking.get()}) {
        Window().picking = picking;
        Widget().repaint();
        // Each click expects another colour than the one before. After the first canvas the pen
        // stands at 42, so a 41 on the second canvas cannot be left over.
        Click({145, 50});
        EXPECT_EQ(PenColour(), 41);
        Click({180, 50});
        EXPECT_EQ(PenColour(), 42);
    }
    // painterPicking is destroyed when the test body ends, before TearDown runs. The window must
    // not keep its address until then.
    Window().picking = &m_picking;
}

TEST_F(DT_PickToolTest, ShowsThePickCursor)
{
    EXPECT_EQ(Manager().GetDrawingTool()->GetCursor(UT_Point(0, 0)), RM_CursorManager::PickColour);
}
