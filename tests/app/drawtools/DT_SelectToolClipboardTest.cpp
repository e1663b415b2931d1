/*
 * Exercises copy and paste of strokes and text through the select tool, from the bytes of a copied
 * body to the resulting layers, undo entries and palettes. Most tests draw something, select it,
 * copy it into a byte vector and paste that vector back, sometimes after cutting it short or
 * changing a byte. Others skip the clipboard and drive the static helpers directly, writing a
 * stroke map to a memory stream, rewinding it and reading it back. The fixture's context keeps the
 * paste id and the stored offsets between pastes, so the order of copies, pastes and frame changes
 * decides where each paste lands.
 */
#include "app/drawtools/DT_SelectToolClipboard.h"

#include "app/drawtools/DT_SelectTool.h"
#include "app/drawtools/DT_TextAccess.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/drawtools/SelectToolCommandFixture.h"
#include "app/drawtools/ShapeToolTestSupport.h"
#include "app/drawtools/support/PaintedZones.h"
#include "app/selection/DT_Selection.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/units/UT_Rect.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/platform/PL_Clipboard.h"
#include "graphics/renderer/GR_CanvasRendererAdaptor.h"
#include "graphics/renderer/VS_PickingCanvas.h"
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int64_t kClipboardRed = 11;
constexpr int64_t kClipboardGreen = 12;

// Gives the stream's content as a byte vector, so that expected and copied bodies can be compared
// with plain equality.
ClipboardBytes ClipboardTest_Bytes(DB_MemFile& stream)
{
    return SelectToolCommandBytes(stream);
}

using DT_SelectToolClipboardTest = SelectToolCommandFixture;

// Offsets go through device and model conversions, so they are compared per axis with a tolerance
// instead of exactly.
void ClipboardTest_ExpectNear(GR_Vector2d const& actual, GR_Vector2d const& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

} // namespace

TEST_F(DT_SelectToolClipboardTest, RepeatedPastesStepApartAndANewCopyStartsOver)
{
    AddSquare({20, 20}, {40, 40}, kClipboardRed);
    SelectEverything();
    // The first copy is the reference for the whole test: each later centre is measured from it,
    // not from the paste before, so the third paste must be three steps away.
    const GR_Point2d source = SelectionCentre();
    const ClipboardBytes body = Copy();
    // Into the drawing copied from: one, two and three steps.
    for (int paste = 1; paste <= 3; ++paste) {
        const std::size_t before = UndoCount();
        ASSERT_TRUE(Paste(body));
        // Count and label are checked inside the loop, because each paste must be its own undo
        // entry.
        EXPECT_EQ(UndoCount(), before + 1);
        EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_PASTE_OBJECT", "DT_Strings"));
        ClipboardTest_ExpectNear(SelectionCentre() - source, Step(paste));
    }
    // Into another drawing: in place first, then one step.
    GoToFrame(2);
    // The same body is used again, so only the change of drawing accounts for the restart at zero
    // steps.
    ASSERT_TRUE(Paste(body));
    ClipboardTest_ExpectNear(SelectionCentre() - source, Step(0));
    ASSERT_TRUE(Paste(body));
    ClipboardTest_ExpectNear(SelectionCentre() - source, Step(1));
    // A new copy starts over: its first paste back into its drawing is one step away.
    const GR_Point2d copied = SelectionCentre();
    // The selection copied here is the stroke just pasted, which is why its centre was taken
    // afresh above.
    const ClipboardBytes again = Copy();
    ASSERT_TRUE(Paste(again));
    ClipboardTest_ExpectNear(SelectionCentre() - copied, Step(1));
}

TEST_F(DT_SelectToolClipboardTest, APasteIntoAnEmptyCellMakesADrawingThatOneUndoRemoves)
{
    AddSquare({20, 20}, {40, 40}, kClipboardRed);
    SelectEverything();
    const ClipboardBytes body = Copy();
    // The copy is made before moving on, since the cell at frame 3 holds no drawing and so nothing
    // to select.
    GoTo(Ink(), 3);
    ASSERT_EQ(Manager().GetDrawingObj(), nullptr);
    ASSERT_TRUE(Paste(body));
    ASSERT_NE(CurrentVectorDrawing(), nullptr);
    EXPECT_EQ(CurrentVectorDrawing()->GetLayerCount(), 1);
    // The label is that of creating a drawing, not of pasting: the new drawing and its strokes
    // form one entry, and the single undo below empties the cell again.
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_CREATE_DRAWING", "DT_Strings"));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Manager().GetDrawingObj(), nullptr);
}

TEST_F(DT_SelectToolClipboardTest, OffsetsRestartToTheRightThenFromZeroThenCentre)
{
    const UT_Rect client(0, 0, 199, 99);
    // The same id is set in the context and handed to OffsetForPastedObjects, so the body counts
    // as the context's current copy in each case.
    const UT_Id id;
    const AS_DrawingKey drawing = Context().GetCurrentDrawingId();
    struct Case
    {
        QPoint centre;     // device centre of the pasted strokes
        double baseRight;  // device x of the stored base
        double stepBefore; // device size of the stored diagonal step
        GR_Vector2d expectedDevice;
        bool centred;
    };
    // Centre plus offset must stay within 0 to 199 across and 0 to 99 down. In the third case the
    // next step is 10 + 5 = 15, and 87 + 15 = 102 is too low, so x becomes 0 + 15 + 5 = 20 and y
    // drops back to 5. In the fourth, 20 + 180 + 5 = 205 is too far right and another 15 is worse,
    // so the offset becomes (10, 10). In the last, even a double step gives 200 across.
    const Case cases[] = {
        {{20, 20}, 0, 0, {5, 5}, false},     // a step fits
        {{20, 20}, 170, 0, {175, 5}, false}, // base plus step fits
        {{20, 87}, 0, 10, {20, 5}, false},   // the next step is out: 15 to the right with a single step
        {{20, 80}, 180, 0, {10, 10}, false}, // right of the window twice: back to zero with a double step
        {{190, 95}, 0, 0, {0, 0}, true},     // nothing fits: centred
    };
    for (const Case& c : cases) {
        Context().SetPasteID(id);
        // The table is in device pixels while the context stores model units, so base and step are
        // converted before they are stored.
        GR_Vector2d base;
        Ops().DeviceToModel(GR_Vector2d(c.baseRight, 0), base);
        GR_Vector2d step;
        Ops().DeviceToModel(GR_Vector2d(c.stepBefore, c.stepBefore), step);
        // Dropping the map first leaves this case's entry as the only one, so no offset from the
        // case before can leak in.
        Context().ClearPasteOffsetMap();
        Context().SetPasteOffsetMap(drawing, {base, step});
        DT_SelectToolClipboard::StrokeMap layers;
        GR_BezierPath2d path;
        // Two points 2 pixels either side of the centre give the stroke bounds whose middle is
        // exactly the case's centre.
        path.Append(Model(c.centre.x() - 2, c.centre.y() - 2), true);
        path.Append(Model(c.centre.x() + 2, c.centre.y() + 2), true);
        GR_StrokeData data;
        data.m_path = path;
        UT_NodePosition position;
        position.Append(0);
        position.Append(0);
        // The map holds a bare pointer to a local stroke, which must outlive the call below.
        layers[position].m_strokes.push_back(&data);
        const GR_Vector2d offset =
            DT_SelectToolClipboard::OffsetForPastedObjects(Context(), Ops(), client, layers, id, drawing);
        GR_Vector2d expected;
        if (c.centred)
            expected = Model(99, 49) - Model(c.centre.x(), c.centre.y());
        else
            Ops().DeviceToModel(c.expectedDevice, expected);
        ClipboardTest_ExpectNear(offset, expected);
    }
}

TEST_F(DT_SelectToolClipboardTest, TopLevelIndicesAreRenumberedFromZero)
{
    DT_SelectToolClipboard::StrokeMap layers;
    // The second index is the top-level one. It has gaps, 4 and 7, which must close to 0 and 1,
    // while the indices below it, 0 and 1, stay as they are.
    for (const std::vector<unsigned>& indexes : {std::vector<unsigned>{0, 4, 0}, {0, 4, 1}, {0, 7}}) {
        UT_NodePosition position;
        for (unsigned index : indexes)
            position.Append(index);
        // Subscripting alone inserts an empty container, which is enough because only the
        // positions matter here.
        layers[position];
    }
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    DT_SelectToolClipboard::SerializeDrawingSelectionToStore(layers, *CurrentVectorDrawing(), store);
    // The stream must go back to its start before the second store reads what the first one wrote.
    stream.Reset();
    DT_SelectToolClipboard::StrokeMap read;
    DT_SelectToolClipboard::LayerTypeMap types;
    CPersistentStore reader(stream, true);
    DT_SelectToolClipboard::ReadDrawingSelectionFromStore(read, types, reader);
    std::vector<std::vector<uint32_t>> positions;
    for (const auto& [position, container] : read)
        positions.push_back(position.GetIndexes());
    EXPECT_EQ(positions, (std::vector<std::vector<uint32_t>>{{0, 0, 0}, {0, 0, 1}, {0, 1}}));
}

TEST_F(DT_SelectToolClipboardTest, StrokesThatSharedAPlacedGradientStillShareItAfterTheOffset)
{
    const UT_SharedPtr<GR_Color> gradient(
        new GR_Color(CM_ColorId_t(static_cast<int>(kClipboardGreen)), GR_Matrix2x3()));
    GR_BezierPath2d path;
    path.Append(GR_Point2d(0, 0), true);
    path.Append(GR_Point2d(10, 0), true);
    DT_SelectToolClipboard::StrokeMap layers;
    UT_NodePosition position;
    position.Append(0);
    position.Append(0);
    // Both strokes are made from the same shared pointer, so they start out with one colour object
    // between them.
    for (int i = 0; i < 2; ++i)
        layers[position].m_strokes.push_back(new GR_StrokeData(DrawingTestSupport::MakeStrokeData(path, gradient)));
    // Through the store, and then through the move.
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    DT_SelectToolClipboard::SerializeDrawingSelectionToStore(layers, *CurrentVectorDrawing(), store);
    stream.Reset();
    DT_SelectToolClipboard::Body body;
    CPersistentStore reader(stream, true);
    DT_SelectToolClipboard::ReadDrawingSelectionFromStore(body.layers, body.layerTypes, reader);
    auto& strokes = body.layers.begin()->second.m_strokes;
    ASSERT_EQ(strokes.size(), 2u);
    // Pointers are compared, not values: two equal copies of the gradient would fail.
    EXPECT_EQ(strokes[0]->m_color[0].Get(), strokes[1]->m_color[0].Get());
    // One map serves the whole move, so a colour already moved for the first stroke can be found
    // again for the second.
    DT_SelectToolClipboard::MovedColorMap moved;
    DT_SelectToolClipboard::ApplyOffsetToObjects(GR_Vector2d(3, 4), body.layers.begin()->second, moved);
    EXPECT_EQ(strokes[0]->m_color[0].Get(), strokes[1]->m_color[0].Get());
    // The gradient starts with a default matrix, so its origin lands at x = 3. Moving the shared
    // colour once per stroke would give 6. The path's second point goes from (10, 0) to (13, 4).
    EXPECT_NEAR(strokes[0]->m_color[0]->GetMatrix()->Transform(GR_Point2d(0, 0)).x, 3.0, 1e-9);
    EXPECT_EQ(strokes[0]->m_path.GetPoint(1), GR_Point2d(13, 4));
}

TEST_F(DT_SelectToolClipboardTest, ABodyWithTextHasTheDocumentedBytes)
{
    GR_TextLayer* text = AddText(UT_String(u"Hi"));
    ASSERT_NE(text, nullptr);
    SelectEverything();
    const ClipboardBytes body = Copy(false);

    DB_MemFile expectedStream;
    CPersistentStore expected(expectedStream, true);
    // After the tool name and the drawing id come three counts: no colours, no stroke layers and
    // one text. The text's own stored form follows.
    expected << UT_String("DT_SelectTool") << Context().GetCurrentDrawingId() << std::uint32_t(0) << std::uint32_t(0)
             << std::uint32_t(1);
    text->Store(expected);
    const ClipboardBytes tail = ClipboardTest_Bytes(expectedStream);
    // The first 8 bytes are the paste id, which is checked on its own further down.
    ASSERT_EQ(body.size(), 8 + tail.size());
    EXPECT_EQ(ClipboardBytes(body.begin() + 8, body.end()), tail);
    // The header spelled out: 13 UTF-16 units after their count.
    const ClipboardBytes header(body.begin() + 8, body.begin() + 8 + 6);
    EXPECT_EQ(header, (ClipboardBytes{13, 0, 0, 0, 'D', 0}));
    // The paste id is the context's now.
    std::int64_t id = 0;
    // The id is stored lowest byte first, so it is rebuilt from byte 7 down to byte 0. Bytes 1, 2
    // and then zeros would give 2 * 256 + 1 = 513.
    for (int i = 7; i >= 0; --i)
        id = (id << 8) | body[i];
    EXPECT_EQ(Context().GetPasteId(), UT_Id::FromValue(id));
}

TEST_F(DT_SelectToolClipboardTest, DamagedBodiesAreRefusedAndChangeNothing)
{
    AddSquare({20, 20}, {40, 40}, kClipboardRed);
    ASSERT_NE(AddText(UT_String(u"A")), nullptr);
    SelectEverything();
    const ClipboardBytes body = Copy();
    GoToFrame(2);
    const int layers = LayerCount();
    const std::size_t undo = UndoCount();
    // The palette count is watched too, because a refused body must not leave colours behind in a
    // new palette.
    const std::size_t palettes = Palettes().GetPaletteCount();

    std::vector<ClipboardBytes> damaged;
    // Cuts start right after the 8-byte paste id and go on every third byte, so they fall inside
    // counts, names and stroke data alike.
    for (std::size_t length = 8; length < body.size(); length += 3)
        damaged.emplace_back(body.begin(), body.begin() + length);
    // The colour count past the bytes left, and a layer count past them.
    const std::size_t colourCount = 8 + 4 + 26 + 12;
    ClipboardBytes huge = body;
    // Byte 3 is the highest of the count, so this asks for more than two billion colours.
    huge[colourCount + 3] = 0x7f;
    damaged.push_back(huge);
    for (const ClipboardBytes& bytes : damaged) {
        EXPECT_THROW(Paste(bytes), DB_Exception) << bytes.size();
        EXPECT_EQ(LayerCount(), layers);
        EXPECT_EQ(UndoCount(), undo);
        EXPECT_EQ(Palettes().GetPaletteCount(), palettes);
    }
    // A body of another tool is no error, and nothing either.
    ClipboardBytes other = body;
    // This replaces the first letter of the tool name, so the body is well formed but belongs to
    // no select tool: Paste returns false instead of throwing.
    other[8 + 4] = 'X';
    EXPECT_FALSE(Paste(other));
    // No bracket was left open: the intact body still pastes as one entry.
    ASSERT_TRUE(Paste(body));
    EXPECT_EQ(LayerCount(), layers + 1);
    EXPECT_EQ(UndoCount(), undo + 1);
}

TEST_F(DT_SelectToolClipboardTest, TheOlderFormatHasNoTextPartAndTheNewOneNeedsIt)
{
    AddSquare({20, 20}, {40, 40}, kClipboardRed);
    SelectEverything();
    ClipboardBytes body = Copy();
    // Without its text count the body is an old one.
    ASSERT_EQ(body[body.size() - 4], 0);
    body.resize(body.size() - 4);
    // Read as 53 the body ends where the text count is due and is refused. Read as 51 the same
    // bytes are complete.
    EXPECT_THROW(Paste(body, 53), DB_Exception);
    EXPECT_TRUE(Paste(body, 51));
}

TEST_F(DT_SelectToolClipboardTest, PasteTakesTheOlderFormatOnlyWhenTheCurrentOneIsMissing)
{
    AddSquare({20, 20}, {40, 40}, kClipboardRed);
    SelectEverything();
    ClipboardBytes old = Copy();
    old.resize(old.size() - 4);
    const ClipboardBytes current = Copy();
    // One content offered in both formats, as a program that writes both would.
    auto* data = new QMimeData;
    for (const auto& [format, bytes] : {std::pair{DT_DrawingToolManager::GetClipboardFormat(), current},
                                        std::pair{DT_DrawingToolManager::GetOldClipboardFormat(), old}}) {
        // Each payload carries one leading byte ahead of the body.
        QByteArray payload(1, char(1));
        payload.append(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
        data->setData(PL_Clipboard::GetMimeType(format), payload);
    }
    // The clipboard takes ownership of the mime data, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(data);
    const int layers = LayerCount();
    const std::size_t undo = UndoCount();
    Manager().paste();
    // One layer and one undo entry show that a single format was used, although both were on
    // offer.
    EXPECT_EQ(LayerCount(), layers + 1);
    EXPECT_EQ(UndoCount(), undo + 1);
    // The older format alone still pastes.
    DB_MemFile stream;
    stream.Write(old.data(), old.size());
    stream.Reset();
    ASSERT_TRUE(PL_Clipboard::SetData(stream, DT_DrawingToolManager::GetOldClipboardFormat()));
    // Without this check a leftover current format could satisfy the paste below and the older one
    // would go untested.
    ASSERT_FALSE(PL_Clipboard::IsDataAvailable(DT_DrawingToolManager::GetClipboardFormat()));
    Manager().paste();
    // The count is still measured from before the first paste: one layer from each of the two.
    EXPECT_EQ(LayerCount(), layers + 2);
}
