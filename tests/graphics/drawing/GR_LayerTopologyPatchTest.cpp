// The topology brought up to date after a few stroke changes walks again only what they touch: it must come out as a
// build from scratch of the same strokes would, lists in the same order, nesting and outlines included.
#include "../support/DrawingInvariants.h"
#include "../support/DrawingTestSupport.h"

#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorStroke.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

using namespace DrawingTestSupport;

namespace {

// Places in a list, looked up by address: a layer of thousands of components is described in linear time.
template <class T> class Indices
{
public:
    explicit Indices(const std::vector<T*>& list)
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            m_places.emplace(list[i], static_cast<int>(i));
    }
    int operator()(const T* item) const
    {
        const auto found = m_places.find(item);
        return found == m_places.end() ? -1 : found->second;
    }

private:
    std::unordered_map<const T*, int> m_places;
};

// Everything a caller of the topology can see, in list order, with strokes named by their serials: each contour's
// walk, component, outline flag and children, each component's parent and contours, the top level and the box.
std::string Describe(const GR_Layer& layer)
{
    const std::vector<GR_Contour*>& contours = layer.GetContours();
    const std::vector<GR_Component*>& components = layer.GetComponents();
    const Indices<GR_Contour> contourIndex(contours);
    const Indices<GR_Component> componentIndex(components);
    std::ostringstream out;
    for (const GR_Contour* contour : contours) {
        out << "contour of " << componentIndex(contour->GetComponent())
            << (contour->IsOutlineContour() ? " outline:" : " inner:");
        contour->ForEachStrokeEnd([&](const GR_StrokeAccess& end) {
            out << ' ' << end.GetStroke()->GetSerial() << '.' << end.GetExtremity();
        });
        out << " children";
        for (const GR_Component* child : contour->GetChildren())
            out << ' ' << componentIndex(child);
        out << '\n';
    }
    for (const GR_Component* component : components) {
        out << "component in " << contourIndex(component->GetParentContour()) << " outline "
            << contourIndex(component->GetOutlineContour()) << " inner";
        for (const GR_Contour* contour : component->GetInnerContours())
            out << ' ' << contourIndex(contour);
        out << '\n';
    }
    out << "top";
    for (const GR_Component* component : layer.GetTopLevelComponents())
        out << ' ' << componentIndex(component);
    const GR_Box2d& box = layer.GetBox();
    out << "\nbox " << box.GetMin().x << ' ' << box.GetMin().y << ' ' << box.GetMax().x << ' ' << box.GetMax().y;
    return out.str();
}

// The topology as brought up to date against a build from scratch of a copy of the layer (the same strokes with the
// same serials in the same order), leaving the layer's own topology as it is for the next edits to patch.
void ExpectSameAsBuiltFromScratch(const GR_Layer& layer, const std::string& step)
{
    GR_VectorDrawingObj drawing;
    GR_Layer* copy = AddLayerOnTop(drawing);
    for (const GR_VectorStroke* stroke : layer.GetStrokes())
        ASSERT_TRUE(copy->Insert(new GR_VectorStroke(GR_StrokeData(*stroke), copy, stroke->GetSerial())));
    EXPECT_EQ(Describe(layer), Describe(*copy)) << step;
}

class LayerTopologyPatchTest : public ::testing::Test
{
public:
    GR_VectorStroke* Add(const GR_BezierPath2d& path, UT_SharedPtr<GR_Color> inside = {})
    {
        return AddStroke(*m_layer, MakeStrokeData(path, inside, {}, MakeHairLine(1)));
    }
    void Remove(GR_VectorStroke* stroke)
    {
        ASSERT_TRUE(m_layer->Erase(stroke));
        delete stroke;
    }
    GR_VectorStroke* Square(double x, double y, double side, int color = 1)
    {
        return Add(MakeRectanglePath(x, y, x + side, y + side), MakeColor(color));
    }

    GR_VectorDrawingObj m_drawing;
    GR_Layer* m_layer = AddLayerOnTop(m_drawing);
};

// Each edit is made on a layer whose topology is up to date: a 4 × 4 grid of filled squares of side 10 at steps of
// 20, a small square inside each of the first row, and a long open line below the grid.
struct EditCase
{
    const char* name;
    std::function<void(LayerTopologyPatchTest&, std::vector<GR_VectorStroke*>&)> edit;
};

void PrintTo(const EditCase& edit, std::ostream* out)
{
    *out << edit.name;
}

class LayerTopologyPatchCases : public LayerTopologyPatchTest, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(LayerTopologyPatchCases, ComesOutAsABuildFromScratch)
{
    std::vector<GR_VectorStroke*> strokes;
    for (int i = 0; i < 16; ++i)
        strokes.push_back(Square(20.0 * (i % 4), 20.0 * (i / 4), 10.0, 1 + i % 3));
    for (int i = 0; i < 4; ++i)
        strokes.push_back(Square(20.0 * i + 3.0, 3.0, 4.0, 5));
    strokes.push_back(Add(MakePolylinePath({{-10, -10}, {80, -10}})));
    m_layer->UpdateTopology();

    GetParam().edit(*this, strokes);
    ASSERT_TRUE(LayerInvariantsHold(*m_layer));
    ExpectSameAsBuiltFromScratch(*m_layer, GetParam().name);
}

const EditCase kEdits[] = {
    {"a square erased", [](auto& t, auto& s) { t.Remove(s[5]); }},
    {"a square that holds another erased", [](auto& t, auto& s) { t.Remove(s[1]); }},
    {"a held square erased", [](auto& t, auto& s) { t.Remove(s[17]); }},
    {"the line cut in two and a segment hung from the cut",
     [](auto& t, auto& s) {
         t.Remove(s[20]);
         t.Add(MakePolylinePath({{-10, -10}, {30, -10}}));
         t.Add(MakePolylinePath({{30, -10}, {80, -10}}));
         t.Add(MakePolylinePath({{30, -10}, {35, -15}}));
     }},
    {"a frame drawn around four squares",
     [](auto& t, auto&) { t.Add(MakeRectanglePath(-5, -5, 35, 35), MakeColor(7)); }},
    {"a frame drawn around everything",
     [](auto& t, auto&) { t.Add(MakeRectanglePath(-20, -20, 100, 100), MakeColor(7)); }},
    {"a square drawn inside a held square", [](auto& t, auto&) { t.Square(44.0, 4.0, 2.0, 6); }},
    {"a square drawn in the open", [](auto& t, auto&) { t.Square(90.0, 90.0, 5.0, 6); }},
    {"a square hung at the corner of another",
     [](auto& t, auto&) {
         t.Add(MakePolylinePath({{0, 0}, {-5, 0}, {-5, -5}, {0, -5}, {0, 0}}), MakeColor(6));
     }},
    {"a loop from the corner of a square around the square it holds",
     [](auto& t, auto&) {
         t.Add(MakePolylinePath({{20, 0}, {29, 1}, {29, 9}, {21, 9}, {20, 0}}), MakeColor(6));
     }},
    {"a bridge joining two squares",
     [](auto& t, auto&) {
         t.Add(MakePolylinePath({{0, 0}, {-5, 15}, {20, 20}}));
     }},
    {"a spur from a square into the open",
     [](auto& t, auto&) {
         t.Add(MakePolylinePath({{60, 60}, {55, 55}}));
     }},
    {"a square erased and drawn again",
     [](auto& t, auto& s) {
         t.Remove(s[6]);
         t.Square(40.0, 20.0, 10.0, 2);
     }},
    {"a stroke drawn and erased again", [](auto& t, auto&) { t.Remove(t.Square(90.0, 90.0, 5.0, 6)); }},
    {"a stroke taken out and put back at its place",
     [](auto& t, auto& s) {
         ASSERT_TRUE(t.m_layer->Erase(s[3]));
         ASSERT_TRUE(t.m_layer->InsertBefore(s[3], s[4]));
     }},
    {"more strokes changed than are patched",
     [](auto& t, auto&) {
         for (int i = 0; i < 80; ++i)
             t.Square(100.0 + 3.0 * i, 0.0, 2.0, 6);
     }},
};

INSTANTIATE_TEST_SUITE_P(Edits, LayerTopologyPatchCases, ::testing::ValuesIn(kEdits), [](const auto& info) {
    std::string name = info.param.name;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
    return name;
});

TEST_F(LayerTopologyPatchTest, ComponentsAwayFromAnEditAreKept)
{
    GR_VectorStroke* far = Square(0, 0, 10);
    GR_VectorStroke* near = Square(100, 0, 10);
    const GR_Component* farComponent = m_layer->FindComponent(far);
    ASSERT_NE(farComponent, nullptr);
    Remove(near);
    Square(100, 0, 5);
    EXPECT_EQ(m_layer->FindComponent(far), farComponent);
    EXPECT_EQ(m_layer->GetComponents().size(), 2u);
}

// Many rounds of random edits of a few strokes each, after each of which the topology is asked for: squares drawn
// and erased, nested or not, and segments joining the squares' joints, so that edits join, split and nest
// components. The patched topology of one round is what the next round patches. The strokes may cross (nothing cuts
// them here): the walks and the nesting are still defined, and a patch must still find what a build finds.
void RunRandomEdits(LayerTopologyPatchTest& test, int squares)
{
    std::mt19937 random(20261216);
    std::vector<GR_VectorStroke*> strokes;
    std::vector<GR_Point2d> corners;
    const auto drawSquare = [&] {
        const double side = 2.0 * std::uniform_int_distribution<int>(1, 20)(random);
        const double x = 2.0 * std::uniform_int_distribution<int>(0, 50)(random);
        const double y = 2.0 * std::uniform_int_distribution<int>(0, 50)(random);
        strokes.push_back(test.Square(x, y, side, std::uniform_int_distribution<int>(1, 4)(random)));
        corners.push_back({x, y});
    };
    for (int i = 0; i < squares; ++i)
        drawSquare();
    test.m_layer->UpdateTopology();
    for (int round = 0; round < 120; ++round) {
        const int edits = std::uniform_int_distribution<int>(1, 4)(random);
        for (int e = 0; e < edits; ++e) {
            const int kind = std::uniform_int_distribution<int>(0, 2)(random);
            if (kind == 0) {
                drawSquare();
            } else if (kind == 1 && !strokes.empty()) {
                const std::size_t victim = std::uniform_int_distribution<std::size_t>(0, strokes.size() - 1)(random);
                test.Remove(strokes[victim]);
                strokes.erase(strokes.begin() + static_cast<std::ptrdiff_t>(victim));
            } else if (corners.size() >= 2) {
                std::uniform_int_distribution<std::size_t> pick(0, corners.size() - 1);
                const GR_Point2d from = corners[pick(random)];
                const GR_Point2d to = corners[pick(random)];
                if (from != to)
                    strokes.push_back(test.Add(MakePolylinePath({from, to})));
            }
        }
        ExpectSameAsBuiltFromScratch(*test.m_layer, "round " + std::to_string(round));
        if (::testing::Test::HasFailure())
            break;
    }
}

TEST_F(LayerTopologyPatchTest, RandomEditsComeOutAsBuildsFromScratch)
{
    RunRandomEdits(*this, 30);
}

// With three times the squares, edits give many components a new place at once.
TEST_F(LayerTopologyPatchTest, RandomEditsAmongManySquaresComeOutAsBuildsFromScratch)
{
    RunRandomEdits(*this, 90);
}

// A frame around a grid of 12 × 12 squares, every fourth holding a small one: edits of the frame give well over a
// few dozen components a new parent, which the patch finds among the contours filed where each lies.
class LayerTopologyFramedIslands : public LayerTopologyPatchTest
{
public:
    void SetUp() override { Frame(12); }
    // A frame around a grid of side × side islands at steps of 20, every fourth with a smaller one inside.
    void Frame(int side)
    {
        const double far = 20.0 * side + 10.0;
        m_frame = Add(MakeRectanglePath(-10, -10, far, far), MakeColor(7));
        for (int i = 0; i < side * side; ++i) {
            const double x = 20.0 * (i % side);
            const double y = 20.0 * (i / side);
            m_islands.push_back(Square(x, y, 10.0, 1 + i % 3));
            if (i % 4 == 0)
                m_islands.push_back(Square(x + 3.0, y + 3.0, 4.0, 5));
        }
        m_layer->UpdateTopology();
        for (const GR_VectorStroke* island : m_islands)
            m_components.push_back(m_layer->FindComponent(island));
    }
    // Whether every island kept its component: the patches walked only frames again.
    bool IslandsKept() const
    {
        for (std::size_t i = 0; i < m_islands.size(); ++i) {
            if (m_layer->FindComponent(m_islands[i]) != m_components[i])
                return false;
        }
        return true;
    }

    GR_VectorStroke* m_frame = nullptr;
    std::vector<GR_VectorStroke*> m_islands;
    std::vector<const GR_Component*> m_components;
};

TEST_F(LayerTopologyFramedIslands, AFrameCutInPiecesIsPatchedAsABuildFromScratch)
{
    Remove(m_frame);
    Add(MakePolylinePath({{-10, -10}, {250, -10}, {250, 100}}), MakeColor(7));
    Add(MakePolylinePath({{250, 100}, {250, 250}, {-10, 250}}), MakeColor(7));
    Add(MakePolylinePath({{-10, 250}, {-10, -10}}), MakeColor(7));
    ASSERT_TRUE(LayerInvariantsHold(*m_layer));
    ExpectSameAsBuiltFromScratch(*m_layer, "the frame cut in three");
    EXPECT_TRUE(IslandsKept());
}

TEST_F(LayerTopologyFramedIslands, EditsOfFramesArePatchedAsBuildsFromScratch)
{
    const struct
    {
        const char* name;
        std::function<void()> edit;
    } edits[] = {
        {"the frame erased", [&] { Remove(m_frame); }},
        {"the frame drawn again", [&] { m_frame = Add(MakeRectanglePath(-10, -10, 250, 250), MakeColor(7)); }},
        {"a second frame inside it around half the grid",
         [&] { Add(MakeRectanglePath(-5, -5, 235, 115), MakeColor(8)); }},
        {"a frame around everything", [&] { Add(MakeRectanglePath(-20, -20, 260, 260), MakeColor(9)); }},
        {"the first frame erased again", [&] { Remove(m_frame); }},
    };
    for (const auto& edit : edits) {
        edit.edit();
        ASSERT_TRUE(LayerInvariantsHold(*m_layer)) << edit.name;
        ExpectSameAsBuiltFromScratch(*m_layer, edit.name);
    }
    EXPECT_TRUE(IslandsKept());
}

// Strokes erased from a layer known to be planar: where the frame's new inner contour runs along the ends of the old
// one, the islands keep it as their parent without a placement; elsewhere they are placed again.
TEST_F(LayerTopologyFramedIslands, ErasesInALayerKnownPlanarArePatchedAsBuildsFromScratch)
{
    GR_VectorStroke* outside = Add(MakePolylinePath({{-10, -10}, {-30, -30}}));
    GR_VectorStroke* inside = Add(MakePolylinePath({{-10, -10}, {-6, -6}}));
    GR_VectorStroke* alongside = Add(MakePolylinePath({{-10, -10}, {-30, -10}}));
    m_layer->UpdateTopology();
    const std::vector<const GR_Component*> before = m_components;
    const struct
    {
        const char* name;
        std::function<void()> edit;
    } edits[] = {
        {"a spur outside the frame", [&] { Remove(outside); }},
        {"an island holding another and a spur outside the frame",
         [&] {
             Remove(m_islands[0]);
             Remove(alongside);
         }},
        {"a spur inside the frame, on the walk of its inner contour", [&] { Remove(inside); }},
    };
    for (const auto& edit : edits) {
        m_layer->MarkCheckedPlanar();
        edit.edit();
        ASSERT_TRUE(LayerInvariantsHold(*m_layer)) << edit.name;
        ExpectSameAsBuiltFromScratch(*m_layer, edit.name);
    }
    // The islands left kept their components: only the frame and the erased island were walked again.
    for (std::size_t i = 0; i < m_islands.size(); ++i) {
        if (i != 0)
            EXPECT_EQ(m_layer->FindComponent(m_islands[i]), before[i]) << i;
    }
}

// Thousands of islands given a new parent at once are placed by workers side by side: the nesting must be the one
// placing them in turn gives.
class LayerTopologyThousandsOfFramedIslands : public LayerTopologyFramedIslands
{
public:
    void SetUp() override { Frame(40); }
};

TEST_F(LayerTopologyThousandsOfFramedIslands, FrameEditsArePatchedAsBuildsFromScratch)
{
    const struct
    {
        const char* name;
        std::function<void()> edit;
    } edits[] = {
        {"the frame cut in three",
         [&] {
             Remove(m_frame);
             Add(MakePolylinePath({{-10, -10}, {810, -10}, {810, 400}}), MakeColor(7));
             Add(MakePolylinePath({{810, 400}, {810, 810}, {-10, 810}}), MakeColor(7));
             Add(MakePolylinePath({{-10, 810}, {-10, -10}}), MakeColor(7));
         }},
        {"a second frame inside it around half the grid",
         [&] { Add(MakeRectanglePath(-5, -5, 795, 395), MakeColor(8)); }},
        {"a frame around everything", [&] { Add(MakeRectanglePath(-20, -20, 830, 830), MakeColor(9)); }},
    };
    for (const auto& edit : edits) {
        // The invariants' planarity check compares every pair of strokes: the smaller grid checks them.
        edit.edit();
        ExpectSameAsBuiltFromScratch(*m_layer, edit.name);
    }
    EXPECT_TRUE(IslandsKept());
}

} // namespace
