/*
 * Drives the cutter tool with mouse gestures in device pixels and checks what becomes of the
 * tool's state, the drawing, the undo list and the clipboard body. Most cases start from a red
 * square: a rectangle or lasso cuts a piece on a copy and leaves the tool in Cut, and a drag of
 * the piece then writes the change to the drawing as an undo entry and leaves it in Moved.
 * Clipboard and snapshot cases pass the tool's state through memory streams, whole or cut short.
 * Helpers turn layers into bytes, so that a before and an after compare with one equality.
 */
#include "app/drawtools/DT_CutterTool.h"

#include "app/drawtools/DT_SelectToolClipboard.h"
#include "app/drawtools/DT_TextAccess.h"
#include "app/drawtools/PickingToolFixture.h"
#include "app/drawtools/support/PaintedZones.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorDrawingRecord.h"
#include "graphics/platform/PL_Clipboard.h"
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/text/GR_TextLayer.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace {

// Two different ids let a colour read at a point tell which square lies there.
constexpr int64_t kCutterRed = 31;
constexpr int64_t kCutterBlue = 32;

using CutterBytes = std::vector<std::uint8_t>;

// Each layer whose strokes all lie right of the model x given, bottom first: its type, then each stroke in list order
// as its rank in the layer's creation order and its stored form (line style, colours, cut flags, path).
std::vector<CutterBytes> DT_CutterToolTest_LayersRightOf(GR_VectorDrawingObj const& drawing, double x)
{
    std::vector<CutterBytes> layers;
    for (GR_Layer const* layer : DrawingTestSupport::LayersOf(drawing)) {
        std::vector<GR_VectorStroke const*> const strokes = DrawingTestSupport::StrokesOf(*layer);
        // An empty layer is skipped by hand, because any_of over no strokes is false and would let
        // it through. One stroke at or left of x rules out the whole layer. The control box
        // encloses the curve, so a layer that passes has no part of a stroke at or left of x.
        if (strokes.empty() || std::any_of(strokes.begin(), strokes.end(), [x](GR_VectorStroke const* stroke) {
                return stroke->GetPath().GetControlBox().GetMin().x <= x;
            }))
            continue;
        // Ranks are compared instead of the serials themselves, so a copy whose strokes carry
        // other serials still matches as long as they were created in the same relative order.
        // Serials 12, 10, 14 in list order give the ranks 1, 0, 2.
        std::vector<GR_VectorStroke const*> bySerial = strokes;
        std::sort(bySerial.begin(), bySerial.end(),
                  [](GR_VectorStroke const* a, GR_VectorStroke const* b) { return a->GetSerial() < b->GetSerial(); });
        DB_MemFile stream;
        {
            CPersistentStore store(stream, true);
            store << static_cast<std::int16_t>(layer->GetLayerType());
            for (GR_VectorStroke const* stroke : strokes) {
                store << static_cast<std::uint32_t>(std::find(bySerial.begin(), bySerial.end(), stroke) -
                                                    bySerial.begin());
                GR_VectorDrawingRecord::StoreStrokeData(GR_StrokeData(*stroke), store, true);
            }
        }
        // Back to the start, so that the bytes left are the whole body just written.
        stream.Reset();
        CutterBytes bytes(static_cast<std::size_t>(stream.GetBytesLeft()));
        stream.Read(bytes.data(), bytes.size());
        layers.push_back(std::move(bytes));
    }
    return layers;
}

// Every colour object the drawing's strokes hold.
std::set<GR_Color const*> DT_CutterToolTest_Colours(GR_VectorDrawingObj const& drawing)
{
    // Pointers are collected, not values: two equal colours held as separate objects count as two.
    // That lets a case check that two drawings share no colour object.
    std::set<GR_Color const*> colours;
    for (GR_Layer const* layer : DrawingTestSupport::LayersOf(drawing))
        for (GR_VectorStroke const* stroke : DrawingTestSupport::StrokesOf(*layer))
            for (auto side : {GR_VectorStroke::Side0, GR_VectorStroke::Side1})
                if (stroke->GetColor(side))
                    colours.insert(stroke->GetColor(side).Get());
    return colours;
}

// The scissor on drawing 1 of "Ink" in the drawing view (200 by 100 pixels); shapes are laid out in device pixels.
class DT_CutterToolTest : public PickingToolFixture<DT_CutterTool, DT_DrawingToolManager::ToolEnum::Scissor>
{
protected:
    using State = DT_CutterTool::State;

    CGraphicOps& Ops() { return View().GetGrOps(); }
    CM_PaletteList& Palettes() { return *Project().GetCurrentPaletteList(); }
    GR_VectorDrawingObj& Drawing() { return *CurrentVectorDrawing(); }

    GR_Layer* AddSquare(QPoint a, QPoint b, int64_t fill, GR_Layer::LayerType type = GR_Layer::RectangleLayer)
    {
        // The stroke data is handed over through the vector. Whatever the vector still holds after
        // CreateLayerAbove belongs to this method, which is why the deletes come after the call
        // and walk the vector as the call left it.
        std::vector<GR_StrokeData*> data{new GR_StrokeData(DrawingTestSupport::MakeStrokeData(
            PaintedZones::ModelRectangle(Ops(), a, b), DrawingTestSupport::MakeColor(fill), {},
            DrawingTestSupport::MakeHairLine(1)))};
        GR_Layer* layer = Access().CreateLayerAbove(data, type, nullptr);
        for (GR_StrokeData* left : data)
            delete left;
        return layer;
    }
    int64_t ColorAt(QPoint device)
    {
        // Looks at the real drawing, not at the tool's copy. While a fresh cut has not been moved,
        // a point inside the piece therefore still reads as the square's colour.
        return PaintedZones::ZoneColorAt(Drawing(), PaintedZones::ModelPoint(Ops(), device));
    }
    int StrokeCount() { return DrawingTestSupport::CountStrokes(Drawing()); }

    // The red square the cases cut from, and a cut of its top right quarter.
    void CutRedSquareCorner()
    {
        // The square spans x 40 to 100 and y 20 to 80, the gesture x 70 to 110 and y 10 to 50.
        // They share x 70 to 100 and y 20 to 50, which is 30 by 30 of 60 by 60, and the gesture
        // reaches past the square's edges at the top and right.
        AddSquare({40, 20}, {100, 80}, kCutterRed);
        MouseDrag({{70, 10}, {90, 30}, {110, 50}});
        // A failed ASSERT returns from this helper alone. The calling case runs on with the
        // failure recorded.
        ASSERT_EQ(Tool().GetState(), DT_CutterTool::Cut);
    }
    // Drags the piece from inside it by the device vector.
    void DragPiece(QPoint from, QPoint by) { MouseDrag({from, from + by / 2, from + by}); }

    bool Redo() { return Project().GetUndoRedoManager()->Redo(); }

    CutterBytes Copy()
    {
        DB_MemFile stream;
        CPersistentStore store(stream, true);
        // Copy, Paste and BodyOf set the same file version and palettes, so bytes written by one
        // can be read by another. A change here has to be made in all three.
        store.SetFileVersion(53);
        store.SetPalettes(&Palettes());
        Tool().SerializeToStore(store);
        stream.Reset();
        CutterBytes bytes(static_cast<std::size_t>(stream.GetBytesLeft()));
        // The tool may write nothing at all, and the empty result is how the cases recognise that.
        if (!bytes.empty())
            stream.Read(bytes.data(), bytes.size());
        return bytes;
    }
    bool Paste(CutterBytes const& bytes)
    {
        DB_MemFile stream;
        // An empty body leaves the stream empty rather than writing from an empty vector. A
        // refused body comes back as false, while one that ends too early leaves as a
        // DB_Exception.
        if (!bytes.empty())
            stream.Write(bytes.data(), bytes.size());
        stream.Reset();
        CPersistentStore store(stream, true);
        store.SetFileVersion(53);
        store.SetPalettes(&Palettes());
        return Tool().AddFromStore(store);
    }
    // A select-tool body by hand: a red square of 10 px at each device corner, in a layer at each position.
    CutterBytes BodyOf(std::vector<std::pair<std::vector<std::uint32_t>, QPoint>> const& layers)
    {
        DB_MemFile stream;
        CPersistentStore store(stream, true);
        store.SetFileVersion(53);
        store.SetPalettes(&Palettes());
        // The order of these writes is the format that the tool reads back: id, tool header,
        // drawing key, colour map, layer count, the layers, then a closing count of zero. Moving
        // or dropping one shifts everything after it.
        store << UT_Id() << DT_SelectToolClipboard::GetToolHeader() << AS_DrawingKey();
        store << DT_SelectToolClipboard::ColorRecoveryMap();
        store << static_cast<std::uint32_t>(layers.size());
        for (auto const& [indexes, corner] : layers) {
            // The length goes before the indexes because a layer inside a group has a longer
            // position than a top-level one. The entry {{0, 2, 1}, {140, 50}} writes 3, then 0, 2,
            // 1, then the layer type, a stroke count of 1 and the square's stroke.
            store << static_cast<std::uint32_t>(indexes.size());
            for (std::uint32_t index : indexes)
                store << index;
            store << static_cast<std::int16_t>(GR_Layer::GeneralLayer) << static_cast<std::uint32_t>(1);
            GR_StrokeData data = DrawingTestSupport::MakeStrokeData(
                PaintedZones::ModelRectangle(Ops(), corner, corner + QPoint(10, 10)),
                DrawingTestSupport::MakeColor(kCutterRed), {}, DrawingTestSupport::MakeHairLine(1));
            GR_VectorDrawingRecord::StoreStrokeData(data, store, true);
        }
        store << static_cast<std::uint32_t>(0);
        stream.Reset();
        CutterBytes bytes(static_cast<std::size_t>(stream.GetBytesLeft()));
        stream.Read(bytes.data(), bytes.size());
        return bytes;
    }
    std::vector<CutterBytes> TextLayerBytes()
    {
        // One entry for each text node, from the bottom up, so comparing two results covers the
        // number of text layers, their order and their stored content together.
        std::vector<CutterBytes> all;
        for (GR_TextNode const* node = Drawing().GetBottomTextNode(); node; node = node->GetNextTextNode()) {
            DB_MemFile stream;
            {
                CPersistentStore store(stream, true);
                store.SetFileVersion(53);
                node->GetTextLayer()->Store(store);
            }
            stream.Reset();
            CutterBytes bytes(static_cast<std::size_t>(stream.GetBytesLeft()));
            stream.Read(bytes.data(), bytes.size());
            all.push_back(bytes);
        }
        return all;
    }
    static UT_NodePosition TopLevel(std::uint32_t index)
    {
        // A position starts with 0 for the root, followed by the child's index counted from 0.
        // TopLevel(3) is {0, 3}, the fourth node directly under the root.
        UT_NodePosition position;
        position.Append(0);
        position.Append(index);
        return position;
    }
    void GoToFrame(int frame)
    {
        // Going to the frame is not enough, since an empty cell has no current drawing and ColorAt
        // dereferences one. LoadDrawingObj provides it. Whether it existed before does not matter
        // to the callers, so the flag is dropped.
        GoTo(Ink(), frame);
        bool existed = false;
        Manager().LoadDrawingObj(&existed);
    }
};

} // namespace

TEST_F(DT_CutterToolTest, ARectangleCutsOutAPieceOnACopyAndLeavesTheDrawingAlone)
{
    CutRedSquareCorner();
    EXPECT_FALSE(Tool().GetCutLayers().empty());
    EXPECT_FALSE(Tool().GetCuttingPaths().empty());
    EXPECT_EQ(Tool().GetRecordedPath().GetNumPoints(), 5u);
    // The drawing itself is untouched until the piece moves.
    EXPECT_EQ(Drawing().GetLayerCount(), 1);
    // AddSquare leaves no undo entry of its own, so the cases can compare against plain counts of
    // what the tool has recorded.
    EXPECT_EQ(UndoCount(), 0u);
    // In the copy the piece's layer holds the corner, the old layer the rest.
    const GR_Layer* piece = Tool().GetCutDrawing()->GetLayerAt(*Tool().GetCutLayers().begin());
    ASSERT_NE(piece, nullptr);
    EXPECT_NE(piece->FindContainingContour(PaintedZones::ModelPoint(Ops(), {85, 40})), nullptr);
    EXPECT_EQ(piece->FindContainingContour(PaintedZones::ModelPoint(Ops(), {50, 70})), nullptr);
    // Read it as an implication: when the manager reports a selection, the tool must have a piece
    // to back it.
    EXPECT_TRUE(Manager().IsSelectionEmpty() || Tool().SelectionExist());
}

TEST_F(DT_CutterToolTest, ARectangleOverEmptySpaceOrAClickLeavesNoPiece)
{
    AddSquare({40, 20}, {100, 80}, kCutterRed);
    struct Case
    {
        const char* name;
        std::vector<QPoint> gesture;
    };
    // The first gesture starts at x 120, right of the square's edge at 100. The second presses
    // inside the square but spans no area. Both must end in Idle, which is also why the loop needs
    // no reset between them.
    for (Case const& gesture :
         {Case{"empty space", {{120, 20}, {150, 40}, {180, 60}}}, Case{"click", {{70, 50}, {70, 50}}}}) {
        SCOPED_TRACE(gesture.name);
        MouseDrag(gesture.gesture);
        EXPECT_EQ(Tool().GetState(), DT_CutterTool::Idle);
        EXPECT_FALSE(Tool().SelectionExist());
        EXPECT_EQ(Tool().GetCutDrawing(), nullptr);
        EXPECT_EQ(UndoCount(), 0u);
    }
}

TEST_F(DT_CutterToolTest, EitherDirectionOfTheRectangleAndALassoCutTheSamePiece)
{
    AddSquare({40, 20}, {100, 80}, kCutterRed);
    struct Case
    {
        const char* name;
        std::vector<QPoint> gesture;
        Qt::KeyboardModifiers keys;
    };
    // All three enclose x 70 to 110 and y 10 to 50. The lasso's points stop at {70, 50}, so its
    // left side back to {70, 10} is left for the tool to close.
    for (Case const& gesture : {Case{"down right", {{70, 10}, {110, 50}}, Qt::NoModifier},
                                Case{"up left", {{110, 50}, {70, 10}}, Qt::NoModifier},
                                Case{"lasso", {{70, 10}, {110, 10}, {110, 50}, {70, 50}}, Qt::ControlModifier}}) {
        SCOPED_TRACE(gesture.name);
        // The held keys are set as well as the modifiers passed with the drag, so both sources
        // agree. They are cleared again straight after the gesture, before the next one.
        keys.held = gesture.keys;
        MouseDrag(gesture.gesture, gesture.keys);
        keys.held = Qt::NoModifier;
        ASSERT_EQ(Tool().GetState(), DT_CutterTool::Cut);
        const GR_Layer* piece = Tool().GetCutDrawing()->GetLayerAt(*Tool().GetCutLayers().begin());
        ASSERT_NE(piece, nullptr);
        EXPECT_NE(piece->FindContainingContour(PaintedZones::ModelPoint(Ops(), {85, 40})), nullptr);
        EXPECT_EQ(piece->FindContainingContour(PaintedZones::ModelPoint(Ops(), {50, 70})), nullptr);
        // This point is inside the square but 10 px left of the outline, at the height of the
        // piece. It catches an outline that closes too far to the left.
        EXPECT_EQ(piece->FindContainingContour(PaintedZones::ModelPoint(Ops(), {60, 30})), nullptr);
        // Drops the piece, so the next gesture starts without one and cannot be taken for a drag
        // of it.
        Tool().ResetTool();
    }
}

TEST_F(DT_CutterToolTest, ADragOfThePieceIsOneUndoEntryThatLeavesAHoleAndThePieceMoved)
{
    CutRedSquareCorner();
    // The piece goes from x 70 to 100 over to x 130 to 160, clear of the square and still inside
    // the 200 px view. The three colour checks below are the hole, the moved piece and the part
    // left behind.
    DragPiece({85, 40}, {60, 0});
    EXPECT_EQ(Tool().GetState(), DT_CutterTool::Moved);
    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_CUTTER_TOOL", "DT_Strings"));
    EXPECT_EQ(ColorAt({85, 40}), PaintedZones::kNoColor);
    EXPECT_EQ(ColorAt({145, 40}), kCutterRed);
    EXPECT_EQ(ColorAt({50, 70}), kCutterRed);
    EXPECT_TRUE(CurrentDrawingIsSound());
    // The outline went with the piece.
    EXPECT_NEAR(Tool().GetRecordedPath().GetPoint(0).x, PaintedZones::ModelPoint(Ops(), {130, 10}).x, 1e-3);
    // The first outline point has gone from x 70 to x 130, so the move is in the path itself. The
    // offset must be back at zero, or the same 60 px would count twice in the next drag.
    EXPECT_TRUE(Tool().GetOffset() == GR_Vector2d());
}

TEST_F(DT_CutterToolTest, PressAndReleaseOnThePieceChangesNothingAndTheNextPressStartsAGesture)
{
    CutRedSquareCorner();
    MouseDrag({{85, 40}, {85, 40}});
    // A release without motion ends in Picked, not Moved, and writes nothing to the drawing.
    // Picked also decides what the next press means, which is checked below.
    EXPECT_EQ(Tool().GetState(), DT_CutterTool::Picked);
    EXPECT_EQ(UndoCount(), 0u);
    EXPECT_EQ(Drawing().GetLayerCount(), 1);
    // Not tested against the piece again: a new rectangle, here a click, which cuts nothing.
    MouseDrag({{85, 40}, {85, 40}});
    EXPECT_EQ(Tool().GetState(), DT_CutterTool::Idle);
    EXPECT_FALSE(Tool().SelectionExist());
}

TEST_F(DT_CutterToolTest, InMovedAClickCommitsAtMostTwoPixelsAndADragStartsWhereTheLastCommitLeftThePiece)
{
    CutRedSquareCorner();
    DragPiece({85, 40}, {40, 0});
    ASSERT_EQ(Tool().GetState(), DT_CutterTool::Moved);
    MouseDrag({{125, 40}, {127, 41}});
    EXPECT_EQ(Tool().GetState(), DT_CutterTool::Moved);
    // In Moved a gesture of two pixels is committed as an entry of its own, unlike the press and
    // release on a fresh cut, which leaves no entry.
    EXPECT_EQ(UndoCount(), 2u);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_CUTTER_TOOL", "DT_Strings"));
    // Now 42 px to the right; a second drag of 30 px down from the piece where it lies.
    DragPiece({127, 40}, {0, 30});
    EXPECT_EQ(UndoCount(), 3u);
    // Take 42 px off x and about 30 off y and {135, 70} becomes {93, 40}, inside the original
    // corner. A drag measured from the position before the small commit would land elsewhere.
    EXPECT_EQ(ColorAt({135, 70}), kCutterRed);
    EXPECT_EQ(ColorAt({135, 40}), PaintedZones::kNoColor);
    EXPECT_EQ(ColorAt({85, 40}), PaintedZones::kNoColor);
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_CutterToolTest, UndoOfAMoveGivesThePieceCutInPlaceAndRedoGivesItMoved)
{
    CutRedSquareCorner();
    // Taken by value before the drag, because the tool's positions are replaced when the piece is
    // committed.
    const DT_CutterTool::Positions cut = Tool().GetCutLayers();
    DragPiece({85, 40}, {60, 0});
    const DT_CutterTool::Positions moved = Tool().GetCutLayers();
    const GR_BezierPath2d outline = Tool().GetRecordedPath();

    ASSERT_TRUE(Undo());
    // Undo restores the tool together with the drawing. The drawing is back to its one whole
    // layer, and the piece is again a cut that has not been written to it.
    EXPECT_EQ(Tool().GetState(), DT_CutterTool::Cut);
    EXPECT_EQ(Drawing().GetLayerCount(), 1);
    EXPECT_EQ(ColorAt({85, 40}), kCutterRed);
    EXPECT_EQ(Tool().GetCutLayers(), cut);

    ASSERT_TRUE(Redo());
    EXPECT_EQ(Tool().GetState(), DT_CutterTool::Moved);
    EXPECT_EQ(Tool().GetCutLayers(), moved);
    EXPECT_TRUE(Tool().GetRecordedPath() == outline);
    EXPECT_EQ(ColorAt({145, 40}), kCutterRed);
    EXPECT_EQ(ColorAt({85, 40}), PaintedZones::kNoColor);
    // The restored piece drags on from where it is.
    DragPiece({145, 40}, {0, 30});
    EXPECT_EQ(ColorAt({145, 70}), kCutterRed);
}

TEST_F(DT_CutterToolTest, DeleteTakesThePieceOutAndLeavesTheOutlineAsACut)
{
    CutRedSquareCorner();
    const int before = StrokeCount();
    // The label passed in must not reach the undo list; the entry carries the tool's own name, as
    // the check below shows.
    Manager().DeleteSelection(UT_String("ignored"));
    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_CUTTER_TOOL", "DT_Strings"));
    EXPECT_EQ(Tool().GetState(), DT_CutterTool::Idle);
    EXPECT_EQ(ColorAt({85, 40}), PaintedZones::kNoColor);
    EXPECT_EQ(ColorAt({50, 70}), kCutterRed);
    // The square's outline is now open where the corner went, closed again by the cut.
    EXPECT_GT(StrokeCount(), before);
    EXPECT_TRUE(CurrentDrawingIsSound());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(ColorAt({85, 40}), kCutterRed);
}

TEST_F(DT_CutterToolTest, SelectAllCutsOutTheWholeDrawing)
{
    AddSquare({40, 20}, {100, 80}, kCutterRed);
    AddSquare({120, 20}, {160, 60}, kCutterBlue);
    ASSERT_TRUE(Tool().SelectAll());
    EXPECT_EQ(Tool().GetState(), DT_CutterTool::Cut);
    DragPiece({50, 50}, {0, 10});
    // Both squares move down by 10 px although the press was on the red one. {50, 85} was below
    // the red edge at 80, {150, 65} was below the blue edge at 60, and {50, 25} is now above the
    // red top at 30.
    EXPECT_EQ(ColorAt({50, 85}), kCutterRed);
    EXPECT_EQ(ColorAt({150, 65}), kCutterBlue);
    EXPECT_EQ(ColorAt({50, 25}), PaintedZones::kNoColor);
}

TEST_F(DT_CutterToolTest, ALayerMoreThanOneUnitAwayFromTheOutlineIsNotSplit)
{
    AddSquare({40, 20}, {100, 80}, kCutterRed);
    GR_Layer* far = AddSquare({150, 20}, {190, 80}, kCutterBlue);
    // Read before the cut to have a count to compare with. The blue square starts at x 150, 40 px
    // beyond the outline's right side at 110.
    const int farStrokes = far->GetStrokeCount();
    MouseDrag({{70, 10}, {110, 50}});
    ASSERT_EQ(Tool().GetState(), DT_CutterTool::Cut);
    // The copy has the corner cut out of the red square only: the blue square keeps its one layer and stroke.
    int blueLayers = 0;
    // Counting the layers around the blue centre shows a split into several layers, and the stroke
    // count shows edges divided within one layer.
    for (GR_Layer* layer : DrawingTestSupport::LayersOf(*Tool().GetCutDrawing())) {
        if (layer->FindContainingContour(PaintedZones::ModelPoint(Ops(), {170, 50}))) {
            ++blueLayers;
            EXPECT_EQ(layer->GetStrokeCount(), farStrokes);
        }
    }
    EXPECT_EQ(blueLayers, 1);
    EXPECT_EQ(Tool().GetCutLayers().size(), 1u);
}

TEST_F(DT_CutterToolTest, TheLayersTheOutlineMissesComeThroughTheCutAndTheDragStrokeForStroke)
{
    AddSquare({40, 20}, {100, 80}, kCutterRed);
    // Beside it a pencil layer of lines in two colours and five widths, listed in an order unlike their places'.
    std::vector<GR_StrokeData*> data;
    // One number sets place, colour and width. The first in the list, 3, is a blue line at x 174
    // with width 4, and the next, 0, a red one at x 150 with width 1. Strokes rewritten in order
    // of place would therefore give different bytes.
    for (int i : {3, 0, 4, 1, 2}) {
        int64_t const ink = i % 2 ? kCutterBlue : kCutterRed;
        data.push_back(new GR_StrokeData(DrawingTestSupport::MakeStrokeData(
            DrawingTestSupport::MakePolylinePath({PaintedZones::ModelPoint(Ops(), {150 + 8 * i, 30}),
                                                  PaintedZones::ModelPoint(Ops(), {152 + 8 * i, 70})}),
            DrawingTestSupport::MakeColor(ink), {}, DrawingTestSupport::MakeThickLine(ink, 1.0f + float(i)))));
    }
    ASSERT_NE(Access().CreateLayerAbove(data, GR_Layer::PencilLayer, nullptr), nullptr);
    for (GR_StrokeData* left : data)
        delete left;
    // A limit at x 130 lies between the outline's right side at 110 and the first pencil line at
    // 150, so the pencil layer is the one layer that qualifies.
    double const right = PaintedZones::ModelPoint(Ops(), {130, 50}).x;
    std::vector<CutterBytes> const before = DT_CutterToolTest_LayersRightOf(Drawing(), right);
    ASSERT_EQ(before.size(), 1u);

    MouseDrag({{70, 10}, {110, 50}});
    ASSERT_EQ(Tool().GetState(), DT_CutterTool::Cut);
    EXPECT_EQ(DT_CutterToolTest_LayersRightOf(*Tool().GetCutDrawing(), right), before);
    // The piece is the tool's to move: it holds none of the drawing's colours.
    std::set<GR_Color const*> const drawingColours = DT_CutterToolTest_Colours(Drawing());
    for (GR_Color const* colour : DT_CutterToolTest_Colours(*Tool().GetCutDrawing()))
        EXPECT_EQ(drawingColours.count(colour), 0u);

    // Straight down on purpose: the piece stays within x 70 to 100, left of the limit, so the
    // layers compared afterwards are still the pencil layer alone.
    DragPiece({85, 40}, {0, 40});
    ASSERT_EQ(Tool().GetState(), DT_CutterTool::Moved);
    EXPECT_EQ(DT_CutterToolTest_LayersRightOf(Drawing(), right), before);
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_CutterToolTest, APlacedGradientMovesWithThePiece)
{
    GR_Layer* square = AddSquare({40, 20}, {100, 80}, kCutterRed);
    // Contours are derived from the strokes, so they are brought up to date before the loop walks
    // them.
    square->UpdateTopology();
    const GR_Point2d corner = PaintedZones::ModelPoint(Ops(), {40, 80});
    const GR_Matrix2x3 placement = GR_Matrix2x3::CreateTranslate(GR_Vector2d(corner.x, corner.y));
    // Keeps the colour id and adds a translation to the square's lower left corner as the
    // placement. Outline contours and areas without a colour are passed over.
    for (const GR_Contour* contour : square->GetContours()) {
        if (!contour->IsOutlineContour() && contour->GetInsideColor())
            Access().SetContourAndChildrenColor(
                contour, UT_SharedPtr<GR_Color>(
                             new GR_Color(DrawingTestSupport::MakeColor(kCutterRed)->GetColorID(), placement)));
    }
    MouseDrag({{70, 10}, {110, 50}});
    DragPiece({85, 40}, {60, 0});
    const GR_Contour* moved = nullptr;
    for (GR_Layer* layer : DrawingTestSupport::LayersOf(Drawing()))
        if (const GR_Contour* contour = layer->FindContainingContour(PaintedZones::ModelPoint(Ops(), {145, 40})))
            moved = contour;
    ASSERT_NE(moved, nullptr);
    ASSERT_TRUE(moved->GetInsideColor());
    // Taken as the difference of two converted points, so the view's scale and axis direction are
    // already in it and the expected placement is in model units.
    const GR_Vector2d shift = PaintedZones::ModelPoint(Ops(), {145, 40}) - PaintedZones::ModelPoint(Ops(), {85, 40});
    const GR_Matrix2x3* matrix = moved->GetInsideColor()->GetMatrix();
    EXPECT_NEAR(matrix->m20, corner.x + shift.x, 1e-3);
    EXPECT_NEAR(matrix->m21, corner.y + shift.y, 1e-3);
    // What stayed behind keeps its placement.
    const GR_Contour* stayed = nullptr;
    for (GR_Layer* layer : DrawingTestSupport::LayersOf(Drawing()))
        if (const GR_Contour* contour = layer->FindContainingContour(PaintedZones::ModelPoint(Ops(), {50, 70})))
            stayed = contour;
    ASSERT_NE(stayed, nullptr);
    EXPECT_NEAR(stayed->GetInsideColor()->GetMatrix()->m20, corner.x, 1e-3);
}

TEST_F(DT_CutterToolTest, ASnapshotReadWhileAnotherDrawingIsCurrentResetsTheTool)
{
    CutRedSquareCorner();
    DragPiece({85, 40}, {40, 0});
    DB_MemFile stream;
    {
        CPersistentStore store(stream, true);
        ASSERT_TRUE(Tool().StoreSelection(store));
    }
    GoToFrame(2);
    stream.Reset();
    CPersistentStore store(stream, true);
    // Success here means that the snapshot was read. A current drawing other than the one it was
    // taken on is no error; it just leaves the tool with no piece.
    ASSERT_TRUE(Tool().RestoreSelection(store));
    EXPECT_EQ(Tool().GetState(), DT_CutterTool::Idle);
    EXPECT_FALSE(Tool().SelectionExist());
    EXPECT_EQ(Tool().GetCutDrawing(), nullptr);
}

TEST_F(DT_CutterToolTest, ASnapshotCutShortThrowsAndLeavesTheToolAsItWas)
{
    CutRedSquareCorner();
    DragPiece({85, 40}, {40, 0});
    DB_MemFile stream;
    {
        CPersistentStore store(stream, true);
        Tool().StoreSelection(store);
    }
    stream.Reset();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stream.GetBytesLeft()));
    stream.Read(bytes.data(), bytes.size());
    const DT_CutterTool::Positions before = Tool().GetCutLayers();
    // One byte short is the hardest length: nearly everything has been read by the time the end is
    // missed. A restore that filled in the tool while reading would show here as a changed state
    // or changed positions.
    for (std::size_t length : {bytes.size() - 1, bytes.size() / 2, std::size_t(13)}) {
        SCOPED_TRACE(length);
        DB_MemFile cut;
        cut.Write(bytes.data(), length);
        cut.Reset();
        CPersistentStore store(cut, true);
        EXPECT_THROW(Tool().RestoreSelection(store), DB_Exception);
        EXPECT_EQ(Tool().GetState(), DT_CutterTool::Moved);
        EXPECT_EQ(Tool().GetCutLayers(), before);
    }
}

TEST_F(DT_CutterToolTest, CopyInMovedCopiesTheMovedPieceWithoutTheRestOfTheDrawing)
{
    CutRedSquareCorner();
    DragPiece({85, 40}, {60, 0});
    const CutterBytes body = Copy();
    ASSERT_FALSE(body.empty());
    // Copying changed nothing.
    EXPECT_EQ(Tool().GetState(), DT_CutterTool::Moved);
    GoToFrame(2);
    ASSERT_TRUE(Paste(body));
    // A pasted piece starts in Cut, even though it was copied in Moved. The points below show that
    // it lies at its moved place, with neither its old place nor the rest of the square brought
    // along.
    EXPECT_EQ(Tool().GetState(), DT_CutterTool::Cut);
    EXPECT_EQ(ColorAt({145, 40}), kCutterRed);
    EXPECT_EQ(ColorAt({85, 40}), PaintedZones::kNoColor);
    EXPECT_EQ(ColorAt({50, 70}), PaintedZones::kNoColor);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_PASTE_OBJECT", "DT_Strings"));
}

TEST_F(DT_CutterToolTest, CopyRightAfterAPasteWritesThePastedPieceAndCutTakesItAway)
{
    ASSERT_TRUE(Paste(BodyOf({{{0, 0}, {30, 30}}})));
    ASSERT_EQ(Tool().GetState(), DT_CutterTool::Cut);
    // A paste has no outline, so the copy that follows must take the piece from its layers and not
    // by cutting along a path.
    EXPECT_TRUE(Tool().GetRecordedPath().IsEmpty());
    const CutterBytes again = Copy();
    ASSERT_FALSE(again.empty());

    // Cut through the edit command: the clipboard takes the piece before the drawing loses it.
    QGuiApplication::clipboard()->clear();
    Manager().cut();
    ASSERT_TRUE(PL_Clipboard::IsDataAvailable(DT_DrawingToolManager::GetClipboardFormat()));
    EXPECT_EQ(ColorAt({35, 35}), PaintedZones::kNoColor);
    Manager().paste();
    EXPECT_EQ(ColorAt({35, 35}), kCutterRed);
    // A pasted piece dragged and copied again is copied where it now lies.
    DragPiece({35, 35}, {50, 0});
    ASSERT_EQ(Tool().GetState(), DT_CutterTool::Moved);
    const CutterBytes moved = Copy();
    // The other frame's drawing does not hold the piece yet, so the colour found at {85, 35} can
    // come from this paste alone.
    GoToFrame(2);
    ASSERT_TRUE(Paste(moved));
    EXPECT_EQ(ColorAt({85, 35}), kCutterRed);
    EXPECT_EQ(ColorAt({35, 35}), PaintedZones::kNoColor);
}

TEST_F(DT_CutterToolTest, WithoutAPieceCopyWritesNothingAndCutDeletesNothing)
{
    AddSquare({40, 20}, {100, 80}, kCutterRed);
    EXPECT_TRUE(Copy().empty());
    // A piece whose drawing changed under it so that its outline crosses nothing now: nothing to write, so the cut
    // takes nothing away either.
    CutRedSquareCorner();
    // Empties the drawing while the tool still holds its cut. The outline covers x 70 to 110 and y
    // 10 to 50, and the new blue square starts at {140, 60}, so the two do not meet.
    Access().Clear();
    AddSquare({140, 60}, {190, 90}, kCutterBlue);
    EXPECT_TRUE(Copy().empty());
    // The clipboard is shared by the whole process. Without this, data left by an earlier case
    // would look like something this cut had written.
    QGuiApplication::clipboard()->clear();
    const std::size_t before = UndoCount();
    Manager().cut();
    EXPECT_FALSE(PL_Clipboard::IsDataAvailable(DT_DrawingToolManager::GetClipboardFormat()));
    EXPECT_EQ(UndoCount(), before);
    EXPECT_EQ(ColorAt({165, 75}), kCutterBlue);
}

TEST_F(DT_CutterToolTest, APasteLandsAfterTheTopLevelNodesInTheBodysOrder)
{
    AddSquare({10, 10}, {20, 20}, kCutterBlue);
    AddSquare({30, 10}, {40, 20}, kCutterBlue);
    AddSquare({50, 10}, {60, 20}, kCutterBlue);
    ASSERT_EQ(Drawing().GetRootnode()->CountImmediateChildren(), 3);
    // The indexes 1 and 4 in the body give the order and not the final place. With three nodes
    // already there, the pasted layers get the next free places, 3 and 4.
    ASSERT_TRUE(Paste(BodyOf({{{0, 1}, {100, 50}}, {{0, 4}, {140, 50}}})));
    EXPECT_EQ(Tool().GetCutLayers(), (DT_CutterTool::Positions{TopLevel(3), TopLevel(4)}));
    EXPECT_NE(Drawing().GetLayerAt(TopLevel(3))->FindContainingContour(PaintedZones::ModelPoint(Ops(), {105, 55})),
              nullptr);
    EXPECT_NE(Drawing().GetLayerAt(TopLevel(4))->FindContainingContour(PaintedZones::ModelPoint(Ops(), {145, 55})),
              nullptr);
}

TEST_F(DT_CutterToolTest, APasteOfGroupedLayersRebuildsTheGroupAndThePieceIsTheGroup)
{
    AddSquare({10, 10}, {20, 20}, kCutterBlue);
    // Both positions share the parent {0, 2}, so they become two children of one new node. It
    // follows the one existing square as node 1, and the tool then holds a single position, the
    // group's, instead of two.
    ASSERT_TRUE(Paste(BodyOf({{{0, 2, 0}, {100, 50}}, {{0, 2, 1}, {140, 50}}})));
    EXPECT_EQ(Tool().GetCutLayers(), (DT_CutterTool::Positions{TopLevel(1)}));
    const UT_Node* group = Drawing().GetNodeAt(TopLevel(1));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->CountImmediateChildren(), 2);
    // The group moves as one piece.
    DragPiece({105, 55}, {0, 30});
    EXPECT_EQ(ColorAt({105, 85}), kCutterRed);
    EXPECT_EQ(ColorAt({145, 85}), kCutterRed);
    EXPECT_EQ(ColorAt({145, 55}), PaintedZones::kNoColor);
}

TEST_F(DT_CutterToolTest, APasteIntoAnEmptyCellCreatesTheDrawingAsItsOneUndoStep)
{
    // GoToFrame would not do here, because it loads a drawing and the cell has to stay empty.
    GoTo(Ink(), 3);
    ASSERT_EQ(CurrentVectorDrawing(), nullptr);
    const std::size_t before = UndoCount();
    ASSERT_TRUE(Paste(BodyOf({{{0, 0}, {30, 30}}})));
    ASSERT_NE(CurrentVectorDrawing(), nullptr);
    EXPECT_EQ(ColorAt({35, 35}), kCutterRed);
    EXPECT_EQ(UndoCount(), before + 1);
    // Creating the drawing and filling it share one entry, which bears the label of the creation
    // and not that of the paste.
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_CREATE_DRAWING", "DT_Strings"));
    EXPECT_EQ(Tool().GetState(), DT_CutterTool::Cut);
}

TEST_F(DT_CutterToolTest, APasteChecksTheWholeBodyBeforeChangingAnything)
{
    AddSquare({10, 10}, {20, 20}, kCutterBlue);
    const CutterBytes body = BodyOf({{{0, 0}, {100, 50}}, {{0, 1}, {140, 50}}});
    const int layers = Drawing().GetLayerCount();
    const std::size_t undo = UndoCount();
    // The body holds two layers. A paste that added each layer as it was read could leave the
    // first one behind when the second breaks off, and the layer count would show it.
    for (std::size_t length : {body.size() - 1, body.size() - 30, body.size() / 2}) {
        SCOPED_TRACE(length);
        const CutterBytes cut(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(Paste(cut), DB_Exception);
        EXPECT_EQ(Drawing().GetLayerCount(), layers);
        EXPECT_EQ(UndoCount(), undo);
        EXPECT_EQ(Tool().GetState(), DT_CutterTool::Idle);
    }
    // Another tool's body and an empty one are refused.
    CutterBytes other = body;
    other[12] = 'X';
    // A body that is not the tool's is answered with false and not with an exception, unlike one
    // that breaks off early. A body of zero layers gets the same answer.
    EXPECT_FALSE(Paste(other));
    EXPECT_FALSE(Paste(BodyOf({})));
    EXPECT_EQ(Drawing().GetLayerCount(), layers);
}

TEST_F(DT_CutterToolTest, TextLayersSurviveThreeCommitsUnchanged)
{
    AddSquare({40, 20}, {100, 80}, kCutterRed);
    DT_TextAccess& text = Context().GetCurrentTextAccess();
    ASSERT_NE(text.CreateNewTextObject(Model(60, 60), Model(60, 60), false, nullptr, GR_Vector2d()), nullptr);
    text.GetCurrentTextObject()->insertString(UT_String(u"Keep"));
    text.SetCurrentTextLayer(nullptr);
    // The cut shows the drawing, which lays the text out once.
    MouseDrag({{70, 10}, {110, 50}});
    const std::vector<CutterBytes> before = TextLayerBytes();
    ASSERT_EQ(before.size(), 1u);
    DragPiece({85, 40}, {40, 0});
    DragPiece({125, 40}, {0, 20});
    DragPiece({125, 60}, {20, 0});
    // Each drag has to start on the piece where the last one left it: x 85 plus 40 is 125, then y
    // 40 plus 20 is 60. A press that missed would start a new outline instead, so a count of three
    // also shows that all three hit.
    EXPECT_EQ(UndoCount(), 3u);
    EXPECT_EQ(TextLayerBytes(), before);
}

TEST_F(DT_CutterToolTest, UndoingAPasteTakesThePieceAwayWithIt)
{
    AddSquare({10, 10}, {20, 20}, kCutterBlue);
    ASSERT_TRUE(Paste(BodyOf({{{0, 0}, {100, 50}}})));
    ASSERT_EQ(Tool().GetState(), DT_CutterTool::Cut);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(ColorAt({105, 55}), PaintedZones::kNoColor);
    EXPECT_FALSE(Tool().SelectionExist());
    // With the pasted piece undone, the tool must also stop drawing in place of the drawing.
    EXPECT_FALSE(Tool().DrawCurrentDrawing(Ops()));
    // A drag where the piece was is a new rectangle, which cuts nothing there.
    MouseDrag({{105, 55}, {125, 65}});
    EXPECT_EQ(UndoCount(), 0u);
    EXPECT_FALSE(Tool().SelectionExist());
}

TEST_F(DT_CutterToolTest, TheCursorFollowsTheGestureAndTheLassoKeyAndTheToolServesDeleteClipboardAndSelection)
{
    EXPECT_EQ(Tool().GetCursor(UT_Point()), RM_CursorManager::Perspective);
    keys.held = Qt::ControlModifier;
    EXPECT_EQ(Tool().GetCursor(UT_Point()), RM_CursorManager::SelectLasso);
    // A rectangle under way keeps its cursor whatever the keys do now.
    keys.held = Qt::NoModifier;
    // The press settles which kind of gesture this is. Ctrl held afterwards must not turn the
    // rectangle into a lasso, so the cursor is asked for again before the release.
    MousePress({10, 10});
    keys.held = Qt::ControlModifier;
    EXPECT_EQ(Tool().GetCursor(UT_Point()), RM_CursorManager::Perspective);
    MouseRelease({12, 12});
    keys.held = Qt::NoModifier;

    using Feature = CDrawTool::Feature;
    for (auto [feature, served] :
         {std::pair{CDrawTool::NoFeature, true}, std::pair{CDrawTool::DeleteFeature, true},
          std::pair{CDrawTool::ClipboardFeature, true}, std::pair{CDrawTool::SelectionFeature, true},
          std::pair{Feature(CDrawTool::DeleteFeature | CDrawTool::ClipboardFeature | CDrawTool::SelectionFeature),
                    true},
          std::pair{CDrawTool::SmoothFeature, false}, std::pair{CDrawTool::TransformFeature, false},
          std::pair{Feature(CDrawTool::DeleteFeature | CDrawTool::SmoothFeature), false},
          std::pair{CDrawTool::ViewNavigationFeature, false}})
        EXPECT_EQ(Tool().IsSupportingFeature(feature), served) << feature;
    EXPECT_FALSE(Tool().LockedDrawingAware());
}
