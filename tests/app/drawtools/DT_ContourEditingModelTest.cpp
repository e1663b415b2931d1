/*
 * Checks the editor's selection model: which anchors and handles a selected component yields, how
 * flags change what is shown, how the selection is stored and restored, and what a pick near the
 * pointer returns. Anchors are keyed by their exact position, so geometry shared between layers
 * gives one anchor with entries from each. Tests select components first and then flag anchors,
 * since the anchors are built from the selected components. Stored selections hold positions and
 * flags rather than strokes, so restoring one looks the strokes up again in the current drawing.
 */
#include "ContourEditingTestSupport.h"

#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_AnchorData.h"

#include <cstring>
#include <stdexcept>

using namespace DrawingTestSupport;

namespace {

// An open path of two cubics: anchors (0,0), (100,0), (200,0) with handles off the line.
GR_BezierPath2d TwoCubics()
{
    GR_BezierPath2d path;
    path.Append(GR_Point2d(0, 0), true);
    path.Append(GR_Point2d(20, 40), false);
    path.Append(GR_Point2d(80, 40), false);
    path.Append(GR_Point2d(100, 0), true);
    path.Append(GR_Point2d(120, -40), false);
    path.Append(GR_Point2d(180, -40), false);
    path.Append(GR_Point2d(200, 0), true);
    return path;
}

using Anchor = DT_ContourEditingTool::AnchorPointsCanvasObj;

// Drops the indexes and keeps the positions in the order the anchor lists them, which the
// comparisons below depend on.
std::vector<GR_Point2d> ShownHandles(Anchor const& anchor)
{
    std::vector<std::pair<unsigned, GR_Point2d>> list;
    anchor.BuildListOfControlPointToDraw(list);
    std::vector<GR_Point2d> points;
    for (auto const& [index, point] : list)
        points.push_back(point);
    return points;
}

} // namespace

class DT_ContourEditingModelTest : public ContourEditingFixture
{
};

TEST_F(DT_ContourEditingModelTest, AComponentGivesOneAnchorPerCurveEndWithItsHandlesHidden)
{
    SelectFirstComponent(AddLayer({TwoCubics()}));
    auto const& anchors = Editor().GetAnchors();
    ASSERT_EQ(anchors.size(), 3u);
    // The open path is walked on both sides: each end of each curve is one entry.
    EXPECT_EQ(anchors.at({0, 0}).GetNumberOfControlPoint(), 1u);
    EXPECT_EQ(anchors.at({100, 0}).GetNumberOfControlPoint(), 2u);
    EXPECT_EQ(anchors.at({200, 0}).GetNumberOfControlPoint(), 1u);
    for (auto const& [position, anchor] : anchors) {
        EXPECT_EQ(anchor.GetPoint(), position);
        EXPECT_EQ(anchor.GetPosition(), position);
        EXPECT_FALSE(anchor.IsSelected());
        EXPECT_TRUE(ShownHandles(anchor).empty());
    }
    std::vector<GR_Point2d> middle;
    for (auto const& [access, entry] : anchors.at({100, 0}).GetEntries())
        middle.push_back(entry.second);
    // The entries come in path order: the handle of the incoming curve, then that of the outgoing
    // one.
    EXPECT_EQ(middle, (std::vector<GR_Point2d>{{80, 40}, {120, -40}}));
    EXPECT_TRUE(Editor().SelectionExist());
}

TEST_F(DT_ContourEditingModelTest, SelectingAnAnchorShowsItsHandlesAndTheNeighboursHandlesFacingIt)
{
    SelectFirstComponent(AddLayer({TwoCubics()}));
    SelectAnchor({0, 0});
    EXPECT_EQ(Editor().GetSelectedAnchors(), (Tool::PointSet{{0, 0}}));
    auto const& anchors = Editor().GetAnchors();
    EXPECT_TRUE(anchors.at({0, 0}).IsSelected());
    EXPECT_EQ(ShownHandles(anchors.at({0, 0})), (std::vector<GR_Point2d>{{20, 40}}));
    // The curve from (0, 0) to (100, 0) shows both of its handles, so the neighbour shows (80, 40)
    // but not (120, -40), which belongs to the other curve.
    EXPECT_EQ(ShownHandles(anchors.at({100, 0})), (std::vector<GR_Point2d>{{80, 40}}));
    EXPECT_TRUE(ShownHandles(anchors.at({200, 0})).empty());

    // Deselecting hides what it showed, also on a neighbour that stays selected.
    SelectAnchor({100, 0});
    // Flagging (100, 0) had shown the handles of both curves. Now those of the first curve, (20,
    // 40) and (80, 40), are hidden again and only the second curve's remain.
    Editor().SetSelectionStatusOfAnchor(Editor().FindAnchor({0, 0}), false);
    EXPECT_EQ(ShownHandles(anchors.at({100, 0})), (std::vector<GR_Point2d>{{120, -40}}));
    EXPECT_EQ(ShownHandles(anchors.at({200, 0})), (std::vector<GR_Point2d>{{180, -40}}));

    Editor().ClearSelection();
    EXPECT_TRUE(Editor().GetSelectedAnchors().empty());
    for (auto const& [position, anchor] : anchors)
        EXPECT_TRUE(ShownHandles(anchor).empty());
}

TEST_F(DT_ContourEditingModelTest, GeometrySharedByTwoLayersIsOneAnchorWithEntriesOfBoth)
{
    const GR_BezierPath2d line = MakePolylinePath({{0, 0}, {100, 0}});
    GR_Layer* ink = AddLayer({line});
    GR_Layer* paint = AddLayer({line});
    ASSERT_NE(ink, paint);
    // A point on the line finds the strokes of both layers.
    Editor().SelectAllComponentsContainingThisPoint({0, 0});
    EXPECT_EQ(Editor().GetSelectedComponents().size(), 2u);
    ASSERT_EQ(Editor().GetAnchors().size(), 2u);
    // The line has one curve end at this position in each layer, which gives two entries on a
    // single anchor.
    EXPECT_EQ(Editor().GetAnchors().at({0, 0}).GetNumberOfControlPoint(), 2u);

    // Removing one of the two leaves the other selected but without the shared anchors.
    Editor().RemoveSelectedComponent(ink, ink->FindComponent(*ink->GetStrokes().begin()));
    EXPECT_EQ(Editor().GetSelectedComponents().size(), 1u);
    EXPECT_TRUE(Editor().GetAnchors().empty());
    EXPECT_TRUE(Editor().ComponentIsSelected(paint, paint->FindComponent(*paint->GetStrokes().begin())));
}

TEST_F(DT_ContourEditingModelTest, APointOffEveryStrokeEmptiesTheSelection)
{
    SelectFirstComponent(AddLayer({TwoCubics()}));
    SelectAnchor({0, 0});
    Editor().SelectAllComponentsContainingThisPoint({50, 500});
    EXPECT_TRUE(Editor().GetSelectedComponents().empty());
    EXPECT_TRUE(Editor().GetAnchors().empty());
    EXPECT_TRUE(Editor().GetSelectedAnchors().empty());
}

TEST_F(DT_ContourEditingModelTest, SelectAllSelectsEveryAnchorOfEveryLayer)
{
    // With nothing drawn there is nothing to select, and the call reports that.
    EXPECT_FALSE(Editor().SelectAll());
    AddLayer({MakeRectanglePath(0, 0, 10, 10)});
    AddLayer({MakePolylinePath({{50, 0}, {60, 0}})});
    ASSERT_TRUE(Editor().SelectAll());
    EXPECT_EQ(Editor().GetSelectedComponents().size(), 2u);
    // Four corners of the rectangle and two ends of the line.
    EXPECT_EQ(Editor().GetAnchors().size(), 6u);
    EXPECT_EQ(Editor().GetSelectedAnchors().size(), 6u);
    // The set rebuilt from the flags on the anchors has to agree with the one the editor keeps;
    // the two must not drift apart.
    Tool::PointSet flagged;
    Editor().BuildListOfSelectedAnchors(flagged);
    EXPECT_EQ(flagged, Editor().GetSelectedAnchors());
    Editor().SetEmptySelection();
    EXPECT_FALSE(Editor().SelectionExist());
}

TEST_F(DT_ContourEditingModelTest, TheSnapshotIsACountAndSeventeenBytesPerAnchor)
{
    SelectFirstComponent(AddLayer({TwoCubics()}));
    SelectAnchor({100, 0});
    DB_MemFile file;
    CPersistentStore store(file, true);
    ASSERT_TRUE(Editor().StoreSelection(store));
    // A four-byte count, then for each anchor two eight-byte coordinates and one flag byte: 4 + 3
    // * 17 = 55 bytes.
    ASSERT_EQ(file.GetLength(), 4u + 3u * 17u);
    unsigned char const* bytes = file.GetBuffer();
    // The count is stored with its low byte first, so the other three bytes are zero for a small
    // number.
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);
    // The second record, in x order, is the selected middle anchor.
    double x = 0.0;
    // The second record starts at byte 21, which is not aligned for a double, so the value is
    // copied out instead of read through a cast pointer.
    std::memcpy(&x, bytes + 4 + 17, 8);
    EXPECT_EQ(x, 100.0);
    // The flag is the last byte of each record, 16 bytes after its start.
    EXPECT_EQ(bytes[4 + 17 + 16], 1);
    EXPECT_EQ(bytes[4 + 16], 0);

    Editor().SetEmptySelection();
    // Reset keeps the stored bytes, so the reader created next finds the snapshot from its
    // beginning.
    file.Reset();
    CPersistentStore reader(file, true);
    ASSERT_TRUE(Editor().RestoreSelection(reader));
    EXPECT_EQ(Editor().GetAnchors().size(), 3u);
    EXPECT_EQ(Editor().GetSelectedAnchors(), (Tool::PointSet{{100, 0}}));
    EXPECT_TRUE(Editor().GetAnchors().at({100, 0}).IsSelected());
}

TEST_F(DT_ContourEditingModelTest, AnEmptySnapshotIsOneZeroCount)
{
    DB_MemFile file;
    CPersistentStore store(file, true);
    // False reports that nothing was selected, but the zero count is still written so that a later
    // read finds a complete record.
    EXPECT_FALSE(Editor().StoreSelection(store));
    EXPECT_EQ(file.GetLength(), 4u);
    file.Reset();
    CPersistentStore reader(file, true);
    EXPECT_FALSE(Editor().RestoreSelection(reader));
    EXPECT_FALSE(Editor().SelectionExist());
}

TEST_F(DT_ContourEditingModelTest, ACutSnapshotThrowsTheStreamsError)
{
    SelectFirstComponent(AddLayer({TwoCubics()}));
    DB_MemFile full;
    CPersistentStore store(full, true);
    ASSERT_TRUE(Editor().StoreSelection(store));
    // The cuts fall inside the count, inside the second record (26 bytes), and one byte before the
    // end (54 of 55).
    for (std::uint32_t length : {2u, 4u + 17u + 5u, full.GetLength() - 1u}) {
        DB_MemFile cut;
        cut.Write(full.GetBuffer(), length);
        CPersistentStore reader(cut, true);
        EXPECT_THROW(Editor().RestoreSelection(reader), DB_Exception) << length;
        // No partial selection may remain. At 26 bytes the first record is complete, yet its
        // anchor must not stay selected. In the first round this also shows that the selection
        // made before the restore is dropped.
        EXPECT_FALSE(Editor().SelectionExist());
    }
}

// A recorded position whose strokes are gone is skipped: the positions before it keep what they selected.
TEST_F(DT_ContourEditingModelTest, RestoringSkipsAPositionNoLongerOnAStroke)
{
    AddLayer({MakePolylinePath({{0, 0}, {10, 0}})});
    AddLayer({MakePolylinePath({{100, 0}, {110, 0}})});
    const Tool::SelectionItems items = {
        Tool::SelectionItem({0, 0}, true),
        Tool::SelectionItem({50, 50}, true),
        Tool::SelectionItem({100, 0}, false),
    };
    // The middle position lies on no stroke and is skipped. The last is restored although its flag
    // is false, so its component is selected with both of its anchors unflagged.
    Editor().RestoreSelection(items);
    EXPECT_EQ(Editor().GetSelectedComponents().size(), 2u);
    EXPECT_EQ(Editor().GetAnchors().size(), 4u);
    EXPECT_EQ(Editor().GetSelectedAnchors(), (Tool::PointSet{{0, 0}}));
}

TEST_F(DT_ContourEditingModelTest, APositionWithinHalfAGridStepFindsTheStrokesButNotTheAnchor)
{
    AddLayer({MakePolylinePath({{0, 0}, {10, 0}})});
    // 0.0003 is about 0.31 of a 1/1024 step, close enough to find the stroke. Anchors are looked
    // up by exact position, though, so the one at (0, 0) is not flagged.
    Editor().RestoreSelection({Tool::SelectionItem({0.0003, 0}, true)});
    EXPECT_EQ(Editor().GetAnchors().size(), 2u);
    EXPECT_TRUE(Editor().GetSelectedAnchors().empty());
}

// Picking looks ScreenSizeToWorld(7) around the pointer (4 pixels along the diagonal, so 5.66 pixels): anchors first,
// then shown handles, then any stroke of the drawing.
TEST_F(DT_ContourEditingModelTest, PickingPrefersAnchorsThenHandlesThenStrokes)
{
    CGraphicOps ops(nullptr);
    Context().SetGrOps(&ops);
    // Offsets are in pixels from (100, 100). Points are quantized so that they compare equal to
    // the anchor positions the editor holds.
    const auto model = [&](int dx, int dy) {
        GR_Point2d point;
        ops.DeviceToModel(UT_Point(100 + dx, 100 + dy), point);
        return Tool::Quantize(point);
    };
    GR_BezierPath2d curve;
    curve.Append(model(0, 0), true);
    curve.Append(model(5, 1), false);
    curve.Append(model(60, 40), false);
    curve.Append(model(80, 0), true);
    SelectFirstComponent(AddLayer({curve}));
    // Handles are offered for picking only while shown, so the anchor has to be flagged first.
    SelectAnchor(model(0, 0));
    GR_Layer* other = AddLayer({MakePolylinePath({model(0, 100), model(100, 100)})});

    // An anchor 5 pixels away wins over a handle 1 pixel away.
    std::unique_ptr<GR_PickableObj> pick = Editor().PickGeometricalyAt(UT_Point(105, 100));
    // The type of the returned data tells what was hit: a point for an anchor, a pair of points
    // for a handle, and a layer with a component for a stroke.
    auto* anchor = dynamic_cast<GR_AnchorData<GR_Point2d>*>(pick.get());
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->GetData(), model(0, 0));

    // Out of reach of the anchor, the handle.
    pick = Editor().PickGeometricalyAt(UT_Point(106, 2 + 100));
    auto* handle = dynamic_cast<GR_AnchorData<std::pair<GR_Point2d, GR_Point2d>>*>(pick.get());
    ASSERT_NE(handle, nullptr);
    // The pair holds the anchor's position first and the handle's second.
    EXPECT_EQ(handle->GetData(), std::make_pair(model(0, 0), model(5, 1)));

    // Any stroke, selected or not, gives its layer and component.
    pick = Editor().PickGeometricalyAt(UT_Point(150, 201));
    auto* component = dynamic_cast<GR_AnchorData<std::pair<GR_Layer*, GR_Component*>>*>(pick.get());
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetData().first, other);
    EXPECT_EQ(component->GetData().second, other->FindComponent(*other->GetStrokes().begin()));

    EXPECT_EQ(Editor().PickGeometricalyAt(UT_Point(300, 300)), nullptr);
    // The graphics object is local to this test, so the context must let go of it before it is
    // destroyed.
    Context().SetGrOps(nullptr);
}
