#include "app/drawtools/DT_PickTool.h"

#include "app/drawtools/support/DrawingViewFixture.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_PenStyleObservable.h"
#include "graphics/context/OB_PenStyleUpdateData.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "graphics/renderer/VS_PickingCanvas.h"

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
    UT_Hook<GR_RendererAdaptor*>::ScopedOverride m_installed{CGraphicOps::DefaultRendererHook(), &m_adaptor};
    VS_PickingCanvas m_picking{200, 100, false};

    void SetUp() override
    {
        DrawingViewFixture::SetUp();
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
        AddStroke(*layer, MakeStrokeData(MakeRectanglePath(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                                           std::max(a.y, b.y)),
                                         MakeColor(kZone), {}, MakeHairLine(kZone)));
        const float thick = static_cast<float>(std::abs(Model({0, 0}).x - Model({6, 0}).x));
        AddStroke(*layer, MakeStrokeData(MakePolylinePath({Model({50, 50}), Model({110, 50})}), {}, {},
                                         MakeThickLine(kLine, thick)));
        GR_GlobalPenStyleObservable().GetPenStyle().SetColorID(CM_ColorId_t::FromValue(kBefore));
        GR_GlobalPenStyleObservable().AttachObserver(&m_observer);
    }
    void TearDown() override
    {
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
    for (const Case c : {Case{"zone", {60, 30}, kZone}, Case{"line over the zone", {80, 50}, kLine},
                         Case{"zone beside the line", {80, 65}, kZone}}) {
        SCOPED_TRACE(c.name);
        m_observer.changes.clear();
        Click(c.at);
        EXPECT_EQ(PenColour(), c.colour);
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
    Click({180, 90});
    EXPECT_EQ(PenColour(), kBefore);
    EXPECT_TRUE(m_observer.changes.empty());
}

TEST_F(DT_PickToolTest, WorksOnALockedDrawing)
{
    Manager().GetDopeSheetDrawingObj()->LockDrawing(true);
    Click({60, 30});
    EXPECT_EQ(PenColour(), kZone);
}

TEST_F(DT_PickToolTest, PickingTheSameColourStillTellsEveryObserver)
{
    Click({60, 30});
    m_observer.changes.clear();
    Click({60, 30});
    EXPECT_EQ(PenColour(), kZone);
    EXPECT_EQ(m_observer.changes.size(), 1u);
}

TEST_F(DT_PickToolTest, ShowsThePickCursor)
{
    EXPECT_EQ(Manager().GetDrawingTool()->GetCursor(UT_Point(0, 0)), RM_CursorManager::PickColour);
}
