// A scene view keeps what each peg's path and ticks left on its picking image and lays it again on the next picking
// pass while nothing the peg's drawing depends on has changed. Whatever changes between two passes, the kept
// picking image must be the one a picking canvas that never drew before makes: the same index at every pixel and
// the same object behind every index. A piece laid after its peg moved would pick a tick where there is none.
#include "app/sceneplanning/SP_SceneCanvasAdapter.h"

#include "app/views/ViewsFixture.h"
#include "document/commands/DC_UpdatePegCommand.h"
#include "document/motion/CCatmullCurve.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/VL_SceneViews.h"
#include "document/support/CompositionTree.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_PickingCanvas.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/support/DrawingTestSupport.h"
#include "render/qpainter/VS_CanvasCG.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

constexpr int kPiecesSide = 180;
constexpr int kPiecesFrames = 300;
constexpr int kPiecesPegs = 3;
constexpr int kPiecesElementsPerPeg = 2;
constexpr std::int64_t kPiecesInk = 31;

// Every pixel's index, and what each index stands for.
struct PickingPiecesTest_Image
{
    std::vector<VS_RGBA> pixels;
    std::vector<std::string> objects;
};

std::string PickingPiecesTest_Describe(GR_PickableObj const* object)
{
    std::ostringstream text;
    if (!object)
        return "none";
    text << typeid(*object).name();
    if (auto const* level = dynamic_cast<SP_PickableLevelObj const*>(object))
        text << " level " << level->GetLevelObj();
    if (auto const* point = dynamic_cast<SP_PickableFramePointObj const*>(object))
        text << " peg " << point->GetPeg() << " frame " << point->GetFramePoint();
    return text.str();
}

C3DFunction* PickingPiecesTest_Path(AS_PegLevelObj& peg, int index, double lift)
{
    AS_CommonPegLevel::Attributes& motion = peg.GetPegCommon()->GetAttributes();
    constexpr auto last = static_cast<short>(kPiecesFrames - 1);
    // The lift moves the path in every direction, so that each view shows it.
    double const y = -700.0 + 600.0 * index + lift;
    double const z = -30.0 * index + lift;
    auto* path = new CCatmullCurve(0, C3DPoint(-1600 + lift, y, z), last, C3DPoint(1600 + lift, y + 250, z + 60.0),
                                   &motion.velocity, false);
    short number = 0;
    path->AddPoint(false, C3DPoint(lift, y + 450, z + 30.0), kPiecesFrames / 2, number, false, false, 0.0);
    return path;
}

class PickingPiecesTest : public ViewsFixture
{
protected:
    PickingPiecesTest()
    {
        m_scene = m_project->GetDopeSheetAt(0);
        if (!m_scene->GetCurrentCamera())
            m_scene->AddDefaultCamera(kPiecesSide, kPiecesSide);
        AddInk();
        m_tree = composition_tree::EntriesOf(*m_scene->GetSPCompositionOrder());
        for (int p = 0; p < kPiecesPegs; ++p) {
            DopeSheetLevelId const id = m_scene->GetNextLevelId();
            AS_PegLevelObj* peg =
                AS_PegLevelObj::BuildPeg(UT_String(("Peg" + std::to_string(p)).c_str()), id, kPiecesFrames);
            peg->GetPegCommon()->GetAttributes().motionPath.Set(
                std::unique_ptr<C3DFunction>(PickingPiecesTest_Path(*peg, p, 0.0)));
            m_scene->AddLevel(peg);
            m_pegs.push_back(peg);
            m_tree.emplace_back(id, 1);
            for (int e = 0; e < kPiecesElementsPerPeg; ++e)
                m_tree.emplace_back(AddElement(p * kPiecesElementsPerPeg + e), 2);
        }
        UpdateOrder();
        m_settings.SetDisplayAllPegs(true);
        m_settings.SetDisplayPegTicks(true);
        m_camera.SetCamera(m_scene->GetCurrentCamera());
        Select(m_frame, m_elements.front());
    }
    ~PickingPiecesTest() override
    {
        AS_GlobalCellIteratorObservable.SetCurrentPos(0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, -1));
    }

    void AddInk()
    {
        CM_Palette* palette = m_scene->GetPalList()->CreateDefaultPalette();
        auto ink = std::make_unique<CM_Color>(UT_String("ink"), CM_Color::kSolid, kPiecesInk, true);
        ink->AddColorMarker(CM_GradientData(0.0, CM_Rgba(30, 90, 200, 255)));
        palette->AddColor(std::move(ink));
    }

    // A square element shown at every frame the tests use, placed beside its siblings.
    DopeSheetLevelId AddElement(int index)
    {
        DopeSheetLevelId const id = m_scene->GetNextLevelId();
        AS_VectorGraphicLevelObj* level =
            AS_VectorGraphicLevelObj::BuildLevel(UT_String(("E" + std::to_string(index)).c_str()), id);
        m_scene->AddLevel(level);
        level->SetPalList(m_scene->GetPalList());
        DopeSheetDrawingId const drawing = level->CreateDrawing(UT_String("1"));
        for (int frame = 0; frame < kPiecesFrames; ++frame)
            level->SetCellDrawingId(drawing, frame);
        auto* content = new GR_VectorDrawingObj();
        namespace support = DrawingTestSupport;
        double const x = -500.0 + 260.0 * (index % 4);
        double const y = -400.0 + 200.0 * (index / 4);
        support::AddStroke(*support::AddLayerOnTop(*content),
                           support::MakeStrokeData(support::MakeRectanglePath(x, y, x + 300, y + 300),
                                                   support::MakeColor(kPiecesInk), support::MakeColor(kPiecesInk)));
        level->GetDrawing(drawing)->SetDrawingObj(content);
        m_elements.push_back(id);
        return id;
    }

    void UpdateOrder() { composition_tree::LoadLevelsInOrder(*m_scene->GetSPCompositionOrder(), m_tree); }

    void Select(int frame, DopeSheetLevelId level)
    {
        m_frame = frame;
        m_selected = level;
        AS_GlobalCellIteratorObservable.SetCurrentPos(
            frame,
            AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, m_scene->GetSPCompositionOrder()->GetIdxFromLevelId(level)));
    }

    // One picking pass of the view through the adapter, as the scene view draws it.
    PickingPiecesTest_Image Pick(GR_PickingCanvas& picking, VS_CanvasCG& canvas, VL_View& view)
    {
        CGraphicOps ops(nullptr);
        ops.SetRenderMode(false);
        ops.SetWindowCoord(UT_Rect(0, 0, kPiecesSide, kPiecesSide));
        ops.AttachPalettes(m_scene->GetPalList());
        CSceneCanvasObj::Sources sources;
        sources.animationSet = m_project.get();
        sources.settings = &m_settings;
        sources.view = &view;
        SP_SceneCanvasAdapter adapter(sources);
        EXPECT_TRUE(picking.BeginDrawForPicking(&canvas, ops));
        ops.SetPickingMode(CGraphicOps::ScenePicking);
        adapter.Draw(ops);
        picking.EndDraw();
        ops.SetPickingMode(CGraphicOps::NoPicking);
        PickingPiecesTest_Image image;
        for (unsigned y = 0; y < unsigned{kPiecesSide}; ++y)
            for (unsigned x = 0; x < unsigned{kPiecesSide}; ++x)
                image.pixels.push_back(canvas.GetPixel(x, y));
        GR_PickingColorTransform& transform = picking.GetPickingTransform();
        for (std::uint32_t i = 1; i <= transform.GetObjectCount(); ++i)
            image.objects.push_back(PickingPiecesTest_Describe(transform.At(GR_PickingColorTransform::IndexColor(i))));
        picking.EndPicking();
        return image;
    }

    PickingPiecesTest_Image PickFresh(VL_View& view)
    {
        GR_PickingCanvas picking;
        VS_CanvasCG canvas(kPiecesSide, kPiecesSide, false);
        return Pick(picking, canvas, view);
    }

    CDopeSheetObj* m_scene = nullptr;
    composition_tree::Tree m_tree;
    std::vector<AS_PegLevelObj*> m_pegs;
    std::vector<DopeSheetLevelId> m_elements;
    int m_frame = 100;
    double m_lift = 0.0;
    DopeSheetLevelId m_selected;
    SPO_SettingsMgr m_settings{m_project.get()};
    VL_CameraView m_camera;
    VL_TopView m_top;
    VL_SideView m_side;
};

int PickingPiecesTest_Differing(PickingPiecesTest_Image const& a, PickingPiecesTest_Image const& b)
{
    int differing = 0;
    for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        differing += a.pixels[i] == b.pixels[i] ? 0 : 1;
    return differing;
}

// The pixels whose object is a frame tick.
int PickingPiecesTest_TickPixels(PickingPiecesTest_Image const& image)
{
    int ticks = 0;
    for (VS_RGBA const& pixel : image.pixels) {
        std::uint32_t const index = pixel.r + 256u * pixel.g + 65536u * pixel.b;
        if (index > 0 && index <= image.objects.size() &&
            image.objects[index - 1].find(" frame ") != std::string::npos)
            ++ticks;
    }
    return ticks;
}

// A painter canvas given a picking pass's ticks one by one, each as a polyline of its own.
class PickingPiecesTest_TickByTickCanvas : public VS_CanvasCG
{
public:
    using VS_CanvasCG::VS_CanvasCG;
    bool StrokesSegments() const override { return false; }
};

} // namespace

// The ticks of a picking pass stroked together make the image that ticks drawn one by one make, index for index and
// object for object: in every view, with two pegs' paths crossing so that their ticks overlap, and with a peg
// selected (the current peg is drawn without kept pieces).
TEST_F(PickingPiecesTest, TicksStrokedTogetherPickAsTicksDrawnOneByOne)
{
    m_pegs[1]->GetPegCommon()->GetAttributes().motionPath.Set(
        std::unique_ptr<C3DFunction>(PickingPiecesTest_Path(*m_pegs[1], 0, 40.0)));
    for (auto [name, view] :
         {std::pair<char const*, VL_View*>{"camera", &m_camera}, std::pair<char const*, VL_View*>{"top", &m_top},
          std::pair<char const*, VL_View*>{"side", &m_side}}) {
        for (bool const pegSelected : {false, true}) {
            SCOPED_TRACE(testing::Message() << name << " view, " << (pegSelected ? "a peg" : "an element")
                                            << " selected");
            Select(m_frame, pegSelected ? m_pegs[1]->GetLevelId() : m_elements.front());
            PickingPiecesTest_Image const together = PickFresh(*view);
            GR_PickingCanvas picking;
            PickingPiecesTest_TickByTickCanvas canvas(kPiecesSide, kPiecesSide, false);
            PickingPiecesTest_Image const oneByOne = Pick(picking, canvas, *view);
            EXPECT_GT(PickingPiecesTest_TickPixels(oneByOne), 100);
            EXPECT_EQ(PickingPiecesTest_Differing(together, oneByOne), 0);
            EXPECT_EQ(together.objects, oneByOne.objects);
        }
    }
    Select(100, m_elements.front());
}

// Every change between two picking passes, in each view: the kept picking image is the one a new picking canvas
// makes, index for index and object for object, and the change shows where it must.
TEST_F(PickingPiecesTest, APassAfterAChangePicksWhatANewPickingCanvasPicks)
{
    struct Case
    {
        char const* name;
        std::function<void(VL_View&)> change;
        std::optional<bool> changesImage;
        // Where the other pegs' pieces must be laid again after the change. A moved path may grow the scene's box,
        // which the top and side views fit, and then every piece is drawn anew; so may another frame, where the
        // elements stand elsewhere. The camera view's place does not follow the box.
        enum
        {
            Unchecked,
            InEveryView,
            InTheCameraView
        } lays;
    };
    std::unique_ptr<UT_Command> undo;
    std::vector<Case> const cases = {
        {"nothing", [](VL_View&) {}, false, Case::InEveryView},
        {"another element selected", [this](VL_View&) { Select(m_frame, m_elements.back()); }, std::nullopt,
         Case::InEveryView},
        {"a peg selected", [this](VL_View&) { Select(m_frame, m_pegs[1]->GetLevelId()); }, true, Case::InEveryView},
        {"the frame", [this](VL_View&) { Select(m_frame + 37, m_selected); }, std::nullopt, Case::InTheCameraView},
        {"the next frame", [this](VL_View&) { Select(m_frame + 1, m_selected); }, true, Case::InTheCameraView},
        {"a frame beyond the pegs' duration", [this](VL_View&) { Select(kPiecesFrames + 5, m_selected); }, true,
         Case::InTheCameraView},
        {"back within it", [this](VL_View&) { Select(100, m_selected); }, true, Case::InTheCameraView},
        {"a peg's path moved in place",
         [this](VL_View&) {
             m_pegs[0]->GetPegCommon()->GetAttributes().motionPath.Set(
                 std::unique_ptr<C3DFunction>(PickingPiecesTest_Path(*m_pegs[0], 0, m_lift += 160.0)));
         },
         true, Case::Unchecked},
        {"a peg's path changed by a command",
         [this, &undo](VL_View&) {
             DC_UpdatePegCommand::stPegData_t data;
             data.new3DFunction = PickingPiecesTest_Path(*m_pegs[2], 2, -220.0);
             DC_UpdatePegCommand command(m_project.get(), m_pegs[2]->GetLevelId(),
                                         DC_UpdatePegCommand::eMotionPathNoSnap, data, m_scene->GetId());
             undo.reset(command.Execute());
             ASSERT_TRUE(undo);
         },
         true, Case::Unchecked},
        {"the command undone",
         [&undo](VL_View&) {
             ASSERT_TRUE(undo);
             std::unique_ptr<UT_Command> const redo(undo->Execute());
             undo.reset();
         },
         true, Case::Unchecked},
        {"an element added",
         [this](VL_View&) {
             m_tree.emplace_back(AddElement(7), 2);
             UpdateOrder();
         },
         std::nullopt, Case::InEveryView},
        {"an element removed",
         [this](VL_View&) {
             // The one added last: the entries of the others, the selected one's among them, stay where they are.
             std::erase_if(m_tree, [this](auto const& entry) { return entry.first == m_elements.back(); });
             UpdateOrder();
         },
         std::nullopt, Case::InEveryView},
        {"the zoom", [](VL_View& view) { view.ZoomIn(); }, true, Case::Unchecked},
        {"the pan", [](VL_View& view) { view.SetViewOffset(5.0, -4.0); }, true, Case::Unchecked},
    };
    for (auto [name, view] :
         {std::pair<char const*, VL_View*>{"camera", &m_camera}, std::pair<char const*, VL_View*>{"top", &m_top},
          std::pair<char const*, VL_View*>{"side", &m_side}}) {
        GR_PickingCanvas picking;
        VS_CanvasCG kept(kPiecesSide, kPiecesSide, false);
        Pick(picking, kept, *view);
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << name << " view, " << c.name);
            PickingPiecesTest_Image const before = Pick(picking, kept, *view);
            std::uint64_t const laid = picking.GetLayers().GetLaidCount();
            c.change(*view);
            PickingPiecesTest_Image const after = Pick(picking, kept, *view);
            PickingPiecesTest_Image const fresh = PickFresh(*view);
            EXPECT_EQ(PickingPiecesTest_Differing(after, fresh), 0);
            EXPECT_EQ(after.objects, fresh.objects);
            if (c.changesImage) {
                EXPECT_EQ(PickingPiecesTest_Differing(before, after) > 0, *c.changesImage);
            }
            if (c.lays == Case::InEveryView || (c.lays == Case::InTheCameraView && view == &m_camera)) {
                EXPECT_GT(picking.GetLayers().GetLaidCount(), laid) << "the unchanged pegs are laid, not drawn";
            }
        }
        // The views share the scene: put back what the cases changed.
        Select(100, m_elements.front());
    }
}
