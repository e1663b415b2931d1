// Random edits through the editing interface, seeded and reproducible: after every step the drawing must satisfy
// every invariant of a drawing at rest, and each bracket may announce each layer only once.

#include "DrawingAccessFixture.h"

#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_StrokeData.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>

using namespace DrawingTestSupport;

namespace {

// A small generator of our own, so that a seed gives the same edits with every standard library.
class Random
{
public:
    // Seed 0 gives state 1. A state of 0 would never change again, since shifting and combining
    // zeros gives zero.
    explicit Random(uint64_t seed) : m_state(seed * 2654435761u + 1u) {}
    // A xorshift step: the three lines depend on each other's result, so their order is part of
    // the sequence. The value returned is bits 11 to 42 of the state.
    uint32_t Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return static_cast<uint32_t>(m_state >> 11);
    }
    // Gives 0 to n - 1. n must be positive, as a remainder by 0 is undefined; callers therefore
    // look for an empty drawing, layer or list first.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    // Divides by 2 to the power of 32, one more than the largest value of Next, so the result is
    // at least 0 and always below 1.
    double Unit() { return Next() / 4294967296.0; }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    uint64_t m_state;
};

// Hears node events and checks that within one bracket no layer is announced twice.
class BracketAuditor : public GR_DrawingAccess::GR_Listener
{
public:
    // Forgets the layers heard so far. The test calls it before each edit, so everything one edit
    // announces is counted together.
    void Start() { m_announced.clear(); }
    void Notify(const GR_VectorDrawingObj&, const UT_Node& node, const Event& event) override
    {
        // Creation and change go into the same set: a layer announced as new and then as changed
        // within one edit counts as a repeat.
        if (event.m_type != Event::LayerChanged && event.m_type != Event::NodeCreated)
            return;
        // Other nodes, such as groups, are not counted.
        if (!dynamic_cast<const GR_LayerNode*>(&node))
            return;
        if (!m_announced.insert(&node).second)
            ++m_repeats;
    }
    // Start does not reset this, so a repeat stays visible until the test looks.
    int m_repeats = 0;

private:
    std::set<const UT_Node*> m_announced;
};

// Makes edits from a seed. Each choice is a number drawn from the generator, and layers and
// strokes are picked by their position, never by address. Since the choices also depend on how
// many layers and strokes there are, a drawing that once differs sends all later edits another
// way.
class RandomEditor
{
public:
    RandomEditor(uint64_t seed, GR_DrawingAccess& access, GR_VectorDrawingObj& drawing)
        : m_random(seed), m_access(access), m_drawing(drawing)
    {
    }

    // One random edit; returns a short description for failure messages.
    std::string Step()
    {
        // Keeps the drawing small, so that checking everything after each edit stays quick, and
        // brings the edits back to an empty drawing again and again.
        if (TotalStrokes() > 40 || m_drawing.GetLayerCount() > 5) {
            m_access.Clear();
            return "clear";
        }
        // One number from 0 to 99 picks the edit by ranges: 47, for instance, falls into 45 to 51
        // and cuts with a line. What is left from 76 upwards goes to stroke brackets again, which
        // makes them 69 in 100.
        const int kind = m_random.Below(100);
        if (kind < 45)
            return StrokeBracket();
        if (kind < 52)
            return CutWithLine();
        if (kind < 60)
            return ColourChange();
        if (kind < 66)
            return MergeLayers();
        if (kind < 72)
            return NodeEdit();
        if (kind < 76) {
            m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
            // The bracket ends with a new layer and no stroke in it, so there is nothing to cut.
            m_access.CreateLayerAbove(static_cast<GR_Layer::LayerType>(m_random.Below(8)), nullptr);
            m_access.EndOperations(true);
            return "empty layer in a bracket";
        }
        return StrokeBracket();
    }

private:
    int TotalStrokes() const
    {
        int total = 0;
        for (int i = 0; i < m_drawing.GetLayerCount(); ++i)
            total += m_drawing.GetLayerAt(static_cast<unsigned>(i))->GetStrokeCount();
        return total;
    }

    GR_Layer* AnyLayer()
    {
        // An empty drawing gives null, without drawing a number; every caller has to allow for
        // that.
        const int count = m_drawing.GetLayerCount();
        return count == 0 ? nullptr : m_drawing.GetLayerAt(static_cast<unsigned>(m_random.Below(count)));
    }

    GR_VectorStroke* AnyStroke(GR_Layer* layer)
    {
        // Accepts null, so the result of AnyLayer can be passed on untested.
        if (!layer || layer->GetStrokeCount() == 0)
            return nullptr;
        return layer->GetStrokeSnapshot()[static_cast<std::size_t>(m_random.Below(layer->GetStrokeCount()))];
    }

    // Coordinates on a coarse lattice half of the time, so that ends meet, lines overlap and crossings fall on
    // ends; anywhere in the square otherwise.
    GR_Point2d AnyPoint()
    {
        // The lattice has eleven steps each way, from 0 to 100 by tens. Points can coincide there,
        // so strokes of no length come up as well.
        if (m_random.Chance(50))
            return GR_Point2d(m_random.Below(11) * 10.0, m_random.Below(11) * 10.0);
        return GR_Point2d(m_random.Unit() * 100.0, m_random.Unit() * 100.0);
    }

    UT_SharedPtr<GR_Color> AnyColour()
    {
        // Picks 0 to 3 are the colours 10 to 13; 4 and 5, a third of the cases, mean no colour.
        const int pick = m_random.Below(6);
        if (pick >= 4)
            return {};
        if (!m_colours[pick])
            m_colours[pick] = MakeColor(10 + pick);
        // Sometimes a fresh reference of the same colour, sometimes the shared one.
        return m_random.Chance(30) ? MakeColor(10 + pick) : m_colours[pick];
    }

    GR_StrokeData AnyStrokeData()
    {
        GR_StrokeData data;
        // Out of ten: six polylines of two to four points, three single curves, one circle with a
        // radius from 5 to 34.
        const int shape = m_random.Below(10);
        if (shape < 6) {
            const int points = 2 + m_random.Below(3);
            for (int i = 0; i < points; ++i)
                data.m_path.Append(AnyPoint(), true);
        } else if (shape < 9) {
            // One Bezier segment: the flag is true for the two end points on the curve and false
            // for the two control points between them.
            data.m_path.Append(AnyPoint(), true);
            data.m_path.Append(AnyPoint(), false);
            data.m_path.Append(AnyPoint(), false);
            data.m_path.Append(AnyPoint(), true);
        } else {
            const GR_Point2d centre = AnyPoint();
            data.m_path = MakeCirclePath(centre, 5.0 + m_random.Below(30), m_random.Unit() * 6.0, m_random.Chance(50));
        }
        data.m_color[0] = AnyColour();
        data.m_color[1] = AnyColour();
        // Out of ten: four boundary lines, one cutting line, one kept line, two hair lines and two
        // thick lines.
        const int type = m_random.Below(10);
        const GR_LineStyle::LineType lineType = type < 4   ? GR_LineStyle::BoundaryLine
                                                : type < 5 ? GR_LineStyle::CuttingLine
                                                : type < 6 ? GR_LineStyle::KeptLine
                                                : type < 8 ? GR_LineStyle::HairLine
                                                           : GR_LineStyle::ThickLine;
        data.m_lineStyle = GR_LineStyle(lineType, CM_ColorId_t::FromValue(10 + m_random.Below(2)), 2.0f);
        return data;
    }

    GR_DrawingAccess::FillType AnyFill()
    {
        // The topological fill is listed twice to come up in two of five cases. The number drawn
        // below must match the length of this list.
        static const GR_DrawingAccess::FillType fills[] = {
            GR_DrawingAccess::TopologicalResolution, GR_DrawingAccess::TopologicalResolution,
            GR_DrawingAccess::TopologicalMajorityResolution, GR_DrawingAccess::HeuristicResolution,
            GR_DrawingAccess::NoResolution};
        return fills[m_random.Below(5)];
    }

    std::string StrokeBracket()
    {
        m_access.BeginOperations(AnyFill());
        GR_Layer* target = AnyLayer();
        // Inserts need a layer, so an empty drawing gets a new one; otherwise that happens in 15
        // of 100 cases. The target stays the same for the whole bracket, while the other
        // operations pick their layers anew each time.
        if (!target || m_random.Chance(15))
            target = m_access.CreateLayerAbove(GR_Layer::PencilLayer, nullptr);
        std::ostringstream what;
        const int operations = 1 + m_random.Below(3);
        for (int i = 0; i < operations; ++i) {
            const int op = m_random.Below(10);
            GR_Layer* layer = AnyLayer();
            GR_VectorStroke* stroke = AnyStroke(layer);
            // Without a stroke to work on, any operation becomes an insert. Past this test a
            // stroke was found, so the drawing has a layer and AnyLayer cannot give null for the
            // move and the copy; it may well give the layer the stroke is already in.
            if (op < 5 || !stroke) {
                GR_VectorStroke* inserted = m_access.Insert(AnyStrokeData(), target);
                // Now and then a stroke goes again in the bracket that brought it.
                if (m_random.Chance(5))
                    m_access.Erase(inserted);
                what << "insert ";
            } else if (op < 7) {
                m_access.Erase(stroke);
                what << "erase ";
            } else if (op < 9) {
                m_access.Move(stroke, AnyLayer());
                what << "move ";
            } else {
                m_access.Copy(stroke, AnyLayer());
                what << "copy ";
            }
        }
        // One bracket in ten is ended with false; the invariants must hold after those too.
        m_access.EndOperations(m_random.Chance(90));
        return what.str();
    }

    std::string CutWithLine()
    {
        std::vector<GR_StrokeData*> cutters;
        cutters.push_back(new GR_StrokeData);
        cutters.back()->m_path.Append(AnyPoint(), true);
        cutters.back()->m_path.Append(AnyPoint(), true);
        cutters.back()->m_lineStyle = GR_LineStyle(
            m_random.Chance(70) ? GR_LineStyle::CuttingLine : GR_LineStyle::BoundaryLine, CM_ColorId_t(), 1.0f);
        m_access.Erase(cutters);
        return "cut";
    }

    std::string ColourChange()
    {
        GR_Layer* layer = AnyLayer();
        GR_VectorStroke* stroke = AnyStroke(layer);
        // This return also covers a null layer, so the layer can be used below without a test of
        // its own.
        if (!stroke)
            return "no colour change";
        // Half of the colour changes run inside a bracket and half outside, so that both ways are
        // tried.
        const bool bracket = m_random.Chance(50);
        if (bracket)
            m_access.BeginOperations(AnyFill());
        if (m_random.Chance(50)) {
            m_access.SetColor(stroke, AnyColour(),
                              m_random.Chance(50) ? GR_VectorStroke::Side0 : GR_VectorStroke::Side1);
        } else {
            const std::vector<GR_Contour*>& contours = layer->GetContours();
            if (!contours.empty())
                m_access.SetContourAndChildrenColor(
                    contours[static_cast<std::size_t>(m_random.Below(static_cast<int>(contours.size())))], AnyColour());
        }
        if (bracket)
            m_access.EndOperations(true);
        return "colour";
    }

    std::string MergeLayers()
    {
        if (m_random.Chance(30)) {
            m_access.Merge();
            return "merge all";
        }
        // Both picks may name the same layer, and an empty drawing gives none, so the set holds
        // two layers, one or none.
        GR_DrawingAccess::LayerSet layers;
        for (int i = 0; i < 2; ++i) {
            if (GR_Layer* layer = AnyLayer())
                layers.insert(layer);
        }
        m_access.Merge(layers);
        return "merge";
    }

    std::string NodeEdit()
    {
        const int count = m_drawing.GetLayerCount();
        if (count == 0)
            return "no node edit";
        const UT_Node* root = m_drawing.GetRootnode();
        // The children of the root are counted, not the layers, as a group is one child with
        // several layers in it. There is a layer at this point, so the count is at least 1.
        const unsigned top = static_cast<unsigned>(root->CountImmediateChildren());
        switch (m_random.Below(4)) {
        case 0:
            // The first position is the destination, the second the node to move. The destination
            // may be one past the last child: with three children it runs from 0 to 3 and the
            // source from 0 to 2.
            m_access.MoveNode(Position({0, static_cast<unsigned>(m_random.Below(static_cast<int>(top) + 1))}),
                              Position({0, static_cast<unsigned>(m_random.Below(static_cast<int>(top)))}));
            return "move node";
        case 1:
            m_access.EraseNodeAt(Position({0, static_cast<unsigned>(m_random.Below(static_cast<int>(top)))}));
            return "erase node";
        case 2: {
            // Gather the top layer into a group of its own, then put a new layer into the group.
            UT_Node* group = m_access.CreateGroupNodeAt(Position({0, top}));
            if (group)
                m_access.MoveNode(Position({0, top, 0}), Position({0, top - 1}));
            return "group";
        }
        default: {
            // The source is gone when this block ends, before the test checks the drawing, so
            // pasted strokes must not depend on it.
            GR_VectorDrawingObj source;
            GR_Layer* layer = AddLayerOnTop(source);
            GR_StrokeData data = AnyStrokeData();
            AddStroke(*layer, data);
            m_access.Paste(&source);
            return "paste";
        }
        }
    }

    Random m_random;
    GR_DrawingAccess& m_access;
    GR_VectorDrawingObj& m_drawing;
    // One slot for each pick from 0 to 3, null until first used. The references live as long as
    // the editor, so strokes made by different edits can share one.
    UT_SharedPtr<GR_Color> m_colours[4];
};

// A text of everything a user could see or a file would keep, with no heap address in it.
std::string Describe(const GR_VectorDrawingObj& drawing)
{
    // Layers and strokes are written in their own order, so a mere change of order makes two texts
    // differ as well.
    std::ostringstream text;
    for (int i = 0; i < drawing.GetLayerCount(); ++i) {
        const GR_Layer* layer = drawing.GetLayerAt(static_cast<unsigned>(i));
        text << "layer " << layer->GetLayerType() << "\n";
        for (const GR_VectorStroke* stroke : layer->GetStrokes()) {
            DescribeStroke(text, *stroke);
        }
    }
    return text.str();
}

// At least 1, whatever the variable holds: text that is no number reads as 0 and is raised to 1.
int EditCount()
{
    // The default run keeps the sanitizer build quick (about ten seconds); QD_DRAWING_EDITS=10000 asks for the long
    // run, which passes as well.
    if (const char* text = std::getenv("QD_DRAWING_EDITS"))
        return std::max(1, std::atoi(text));
    return 4000;
}

class DrawingAccessRandomTest : public DrawingAccessTest
{
};

TEST_F(DrawingAccessRandomTest, InvariantsHoldAfterEveryRandomEdit)
{
    BracketAuditor auditor;
    m_access.AddListener(&auditor);
    // The seed is fixed, so the edit number in a failure message is enough to find the same edit
    // again in another run.
    RandomEditor editor(20261213, m_access, m_drawing);
    const int edits = EditCount();
    for (int i = 0; i < edits; ++i) {
        auditor.Start();
        const std::string what = editor.Step();
        ASSERT_EQ(auditor.m_repeats, 0) << "edit " << i << " (" << what << ") announced a layer twice";
        // Checked after each edit and not only at the end, so that the failure names the edit that
        // broke the drawing and not a later one that stumbled over it.
        ASSERT_TRUE(DrawingInvariantsHold(m_drawing)) << "after edit " << i << " (" << what << ")";
    }
    m_access.RemoveListener(&auditor);
}

// Runs the same 400 edits twice and compares the texts. An order that came from comparing
// pointers, in a set of strokes for instance, could change with the addresses and would show up
// here.
TEST_F(DrawingAccessRandomTest, TheSameEditsGiveTheSameDrawingWhateverTheHeap)
{
    std::string first;
    for (int run = 0; run < 2; ++run) {
        // Different allocations before the second run put every object at another address.
        std::vector<std::unique_ptr<char[]>> clutter;
        // Nothing in the first run; 37 blocks of 16 to 880 bytes in the second, held until that
        // run is over.
        for (int i = 0; i < run * 37; ++i)
            clutter.push_back(std::make_unique<char[]>(static_cast<std::size_t>(16 + i * 24)));
        // Each run has a drawing, an access and an editor of its own, so nothing carries over from
        // the first to the second.
        GR_VectorDrawingObj drawing;
        GR_DrawingAccess access(&m_context);
        access.SetCurrentDrawing(&drawing);
        RandomEditor editor(77, access, drawing);
        for (int i = 0; i < 400; ++i)
            editor.Step();
        const std::string text = Describe(drawing);
        if (run == 0)
            first = text;
        else
            EXPECT_EQ(text, first);
    }
}

} // namespace
