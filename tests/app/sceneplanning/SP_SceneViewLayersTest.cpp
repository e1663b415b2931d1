// The painter canvas keeps the pictures of the pegs' frame ticks from one redraw to the next. A redraw after any
// change must show what a canvas that never drew before shows: a layer laid again after its ticks moved would leave
// them where they were.
#include "app/sceneplanning/SP_SceneCanvasAdapter.h"

#include "app/sceneplanning/support/BoxElement.h"
#include "app/views/ViewsFixture.h"
#include "document/motion/CCatmullCurve.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/VL_SceneViews.h"
#include "document/support/CompositionTree.h"
#include "graphics/canvas/VS_LiveEdit.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_GraphicOpsCanvas.h"
#include "render/qpainter/VS_CanvasCG.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int kLayersSide = 160;
constexpr int kLayersFrames = 400;
constexpr int kLayersPegs = 3;

using SceneViewLayersTest_Picture = std::vector<VS_RGBA>;

// A curved path across the field over the peg's frames, raised by `lift`: a tick for every frame.
void SceneViewLayersTest_SetPath(AS_PegLevelObj& peg, int index, double lift)
{
    AS_CommonPegLevel::Attributes& motion = peg.GetPegCommon()->GetAttributes();
    constexpr auto last = static_cast<short>(kLayersFrames - 1);
    double const y = -600.0 + 500.0 * index + lift;
    auto path = std::make_unique<CCatmullCurve>(0, C3DPoint(-1500, y, -40.0 * index), last,
                                                C3DPoint(1500, y + 200, 40.0 * index), &motion.velocity, false);
    short number = 0;
    path->AddPoint(false, C3DPoint(0, y + 500, 0), kLayersFrames / 2, number, false, false, 0.0);
    motion.motionPath.Set(std::move(path));
    motion.motionPath.Get()->DiscretizeCurve(true);
}

AS_PegLevelObj* SceneViewLayersTest_MakePeg(DopeSheetLevelId id, int index)
{
    AS_PegLevelObj* peg =
        AS_PegLevelObj::BuildPeg(UT_String(("Peg" + std::to_string(index)).c_str()), id, kLayersFrames);
    SceneViewLayersTest_SetPath(*peg, index, 0.0);
    return peg;
}

class SceneViewLayersTest : public ViewsFixture
{
protected:
    SceneViewLayersTest()
    {
        m_scene = m_project->GetDopeSheetAt(0);
        if (!m_scene->GetCurrentCamera())
            m_scene->AddDefaultCamera(kLayersSide, kLayersSide);
        AS_SPCompositionOrder& order = *m_scene->GetSPCompositionOrder();
        composition_tree::Tree tree = composition_tree::EntriesOf(order);
        for (int p = 0; p < kLayersPegs; ++p) {
            DopeSheetLevelId const id = m_scene->GetNextLevelId();
            m_pegs.push_back(SceneViewLayersTest_MakePeg(id, p));
            m_scene->AddLevel(m_pegs.back());
            tree.emplace_back(id, 1);
        }
        composition_tree::LoadLevelsInOrder(order, tree);
        m_settings.SetDisplayAllPegs(true);
        m_settings.SetDisplayPegTicks(true);
        m_camera.SetCamera(m_scene->GetCurrentCamera());
        SetFrame(100);
    }
    ~SceneViewLayersTest() override
    {
        AS_GlobalCellIteratorObservable.SetCurrentPos(0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, -1));
    }

    void SetFrame(int frame, int pegIndex = -1)
    {
        int const entry = pegIndex < 0 ? -1
                                       : m_scene->GetSPCompositionOrder()->GetIdxFromLevelId(
                                             m_pegs.at(static_cast<std::size_t>(pegIndex))->GetLevelId());
        AS_GlobalCellIteratorObservable.SetCurrentPos(frame, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, entry));
    }

    // The view drawn by the adapter on an antialiased painter canvas, as the scene views draw.
    SceneViewLayersTest_Picture Draw(VS_CanvasCG& canvas, VL_View& view)
    {
        CGraphicOps ops(nullptr);
        ops.SetRenderMode(false);
        ops.SetWindowCoord(UT_Rect(0, 0, kLayersSide, kLayersSide));
        CSceneCanvasObj::Sources sources;
        sources.animationSet = m_project.get();
        sources.settings = &m_settings;
        sources.view = &view;
        SP_SceneCanvasAdapter adapter(sources);
        canvas.SetBackground(VS_RGBA(255, 255, 255, 255));
        EXPECT_TRUE(canvas.BeginDraw(true, true));
        {
            GR_GraphicOpsCanvas binding(ops, &canvas);
            adapter.Draw(ops);
        }
        canvas.EndDraw(true);
        SceneViewLayersTest_Picture picture;
        for (unsigned y = 0; y < unsigned{kLayersSide}; ++y)
            for (unsigned x = 0; x < unsigned{kLayersSide}; ++x)
                picture.push_back(canvas.GetPixel(x, y));
        return picture;
    }

    SceneViewLayersTest_Picture DrawFresh(VL_View& view)
    {
        VS_CanvasCG fresh(kLayersSide, kLayersSide, true);
        return Draw(fresh, view);
    }

    CDopeSheetObj* m_scene = nullptr;
    std::vector<AS_PegLevelObj*> m_pegs;
    double m_lift = 0.0;
    int m_frame = 100;
    int m_selected = -1;
    SPO_SettingsMgr m_settings{m_project.get()};
    VL_CameraView m_camera;
    VL_TopView m_top;
    VL_SideView m_side;
};

int SceneViewLayersTest_Differing(SceneViewLayersTest_Picture const& a, SceneViewLayersTest_Picture const& b)
{
    int differing = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        differing += a[i] == b[i] ? 0 : 1;
    return differing;
}

} // namespace

// Every change a user makes between two redraws, in each view: the kept canvas shows what a new canvas shows, and
// the change shows (the picture is not the one before it).
TEST_F(SceneViewLayersTest, ARedrawAfterAChangeShowsWhatANewCanvasShows)
{
    struct Case
    {
        char const* name;
        std::function<void(VL_View&)> change;
        // Whether the change must show; unchecked where it depends on the view (the current frame's marker may
        // not move a whole pixel).
        std::optional<bool> changesPicture;
    };
    std::vector<Case> const cases = {
        {"nothing", [](VL_View&) {}, false},
        {"the frame",
         [this](VL_View&) {
             m_frame = m_frame == 100 ? 300 : 100;
             SetFrame(m_frame, m_selected);
         },
         std::nullopt},
        {"the selection",
         [this](VL_View&) {
             m_selected = m_selected == 1 ? 2 : 1;
             SetFrame(m_frame, m_selected);
         },
         true},
        {"a peg's path",
         [this](VL_View&) {
             m_lift += 150.0;
             SceneViewLayersTest_SetPath(*m_pegs[0], 0, m_lift);
         },
         true},
        {"the zoom", [](VL_View& view) { view.ZoomIn(); }, true},
        {"the pan", [](VL_View& view) { view.SetViewOffset(7.0, -3.0); }, true},
    };
    for (auto [name, view] :
         {std::pair<char const*, VL_View*>{"camera", &m_camera}, std::pair<char const*, VL_View*>{"top", &m_top},
          std::pair<char const*, VL_View*>{"side", &m_side}}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << name << " view, " << c.name);
            VS_CanvasCG kept(kLayersSide, kLayersSide, true);
            SceneViewLayersTest_Picture const before = Draw(kept, *view);
            Draw(kept, *view);
            ASSERT_GT(kept.StrokeLayers().ReuseCount(), 0u) << "the ticks are laid from kept layers";
            c.change(*view);
            SceneViewLayersTest_Picture const after = Draw(kept, *view);
            EXPECT_EQ(SceneViewLayersTest_Differing(after, DrawFresh(*view)), 0);
            if (c.changesPicture) {
                EXPECT_EQ(SceneViewLayersTest_Differing(after, before) > 0, *c.changesPicture);
            }
        }
    }
}

namespace {

// The largest difference of a channel between the two pictures.
int SceneViewLayersTest_LargestDifference(SceneViewLayersTest_Picture const& a, SceneViewLayersTest_Picture const& b)
{
    int largest = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (auto [x, y] : {std::pair{a[i].r, b[i].r}, std::pair{a[i].g, b[i].g}, std::pair{a[i].b, b[i].b}})
            largest = std::max(largest, std::abs(int{x} - int{y}));
    }
    return largest;
}

int SceneViewLayersTest_Inked(SceneViewLayersTest_Picture const& picture)
{
    int inked = 0;
    for (VS_RGBA const& pixel : picture)
        inked += pixel == VS_RGBA(255, 255, 255, 255) ? 0 : 1;
    return inked;
}

// The pixels that the full picture inks to at least half strength and the other leaves white, with the eight around
// them: a gap (an aliased stroke may take the neighbour of a pixel that an antialiased one shares with it).
int SceneViewLayersTest_Gaps(SceneViewLayersTest_Picture const& full, SceneViewLayersTest_Picture const& other)
{
    auto const white = [&other](int x, int y) {
        if (x < 0 || y < 0 || x >= kLayersSide || y >= kLayersSide)
            return true;
        return other[static_cast<std::size_t>(y * kLayersSide + x)] == VS_RGBA(255, 255, 255, 255);
    };
    int gaps = 0;
    for (int y = 0; y < kLayersSide; ++y) {
        for (int x = 0; x < kLayersSide; ++x) {
            VS_RGBA const& pixel = full[static_cast<std::size_t>(y * kLayersSide + x)];
            if (std::min({pixel.r, pixel.g, pixel.b}) >= 128)
                continue;
            bool open = true;
            for (int dy = -1; dy <= 1 && open; ++dy)
                for (int dx = -1; dx <= 1 && open; ++dx)
                    open = white(x + dx, y + dy);
            gaps += open ? 1 : 0;
        }
    }
    return gaps;
}

} // namespace

// The steps of a drag draw the ticks thinned and aliased, which changes their shading and leaves no gap; the redraw
// when the drag ends shows what a new canvas shows.
TEST_F(SceneViewLayersTest, ADragsStepsThinTheTicksAndItsEndShowsWhatANewCanvasShows)
{
    VS_CanvasCG kept(kLayersSide, kLayersSide, true);
    Draw(kept, m_camera);
    SceneViewLayersTest_Picture const before = Draw(kept, m_camera);
    SceneViewLayersTest_Picture step;
    {
        VS_LiveEdit::Scope const live;
        for (int i = 0; i < 3; ++i) {
            m_lift += 40.0;
            SceneViewLayersTest_SetPath(*m_pegs[0], 0, m_lift);
            step = Draw(kept, m_camera);
        }
    }
    EXPECT_GT(SceneViewLayersTest_Differing(step, before), 0) << "the step shows the move";
    SceneViewLayersTest_Picture const full = DrawFresh(m_camera);
    int const differing = SceneViewLayersTest_Differing(step, full);
    int const inked = SceneViewLayersTest_Inked(full);
    RecordProperty("differing", differing);
    RecordProperty("inked", inked);
    RecordProperty("largest", SceneViewLayersTest_LargestDifference(step, full));
    RecordProperty("gaps", SceneViewLayersTest_Gaps(full, step));
    // Here 2605 of 6523 inked pixels differ, by up to 255 levels, and none is a gap: the step's ticks are aliased, a
    // pixel that overlapping ticks darkened keeps only the kept tick's ink, and an aliased tick takes one of the two
    // pixels an antialiased one shares.
    EXPECT_GT(differing, 0) << "the ticks were thinned";
    EXPECT_LE(SceneViewLayersTest_Gaps(full, step), inked / 100);
    SceneViewLayersTest_Picture const after = Draw(kept, m_camera);
    EXPECT_EQ(SceneViewLayersTest_Differing(after, full), 0);
}

namespace {

int SceneViewLayersTest_Colours(SceneViewLayersTest_Picture const& picture)
{
    std::set<std::tuple<int, int, int, int>> colours;
    for (VS_RGBA const& pixel : picture)
        colours.emplace(pixel.r, pixel.g, pixel.b, pixel.a);
    return static_cast<int>(colours.size());
}

} // namespace

// A drag's steps draw the view aliased, the highlights of the selected peg's elements too: no blended shade, only the
// inks. The redraw when the drag ends shows what a new canvas shows.
TEST_F(SceneViewLayersTest, ADragsStepsDrawAliasedAndItsEndShowsWhatANewCanvasShows)
{
    using sceneplanning_test::AddBoxElement;
    using sceneplanning_test::BoxOf;
    AddBoxElement(*m_scene, m_pegs[0], BoxOf(-700, -300, -100, 250));
    AddBoxElement(*m_scene, m_pegs[0], BoxOf(200, -150, 900, 400));
    SetFrame(100, 0);
    VS_CanvasCG kept(kLayersSide, kLayersSide, true);
    Draw(kept, m_camera);
    SceneViewLayersTest_Picture step;
    {
        VS_LiveEdit::Scope const live;
        m_lift += 40.0;
        SceneViewLayersTest_SetPath(*m_pegs[0], 0, m_lift);
        step = Draw(kept, m_camera);
    }
    SceneViewLayersTest_Picture const full = DrawFresh(m_camera);
    int const colours = SceneViewLayersTest_Colours(step);
    RecordProperty("colours", colours);
    RecordProperty("fullColours", SceneViewLayersTest_Colours(full));
    EXPECT_GT(SceneViewLayersTest_Differing(step, full), 0);
    EXPECT_LE(colours, 12) << "only the view's inks, no antialiased shades";
    EXPECT_GT(SceneViewLayersTest_Colours(full), 4 * colours);
    EXPECT_EQ(SceneViewLayersTest_Differing(Draw(kept, m_camera), full), 0);
}
