/*
 * Checks the stored form of vector drawings, by round trip and against bytes laid out by hand.
 * Builders such as RichDrawing make the drawings, ByteWriter helpers compose the records, and
 * Written and ReadInto take them through a store at a chosen version; the tests then compare
 * bytes, trees, shared objects and palettes. The table of indexes belongs to the store and not to
 * a drawing, so the path and colour numbers in a record depend on what the same store handled
 * before. Text layers can be read only while a creator hook is set, hence the ScopedTextLayers
 * held during such reads. The last tests set the direct copy beside the one made through a store.
 */
#include "graphics/drawing/GR_VectorDrawingRecord.h"

#include "../context/FakeTextLayer.h"
#include "../support/DrawingInvariants.h"
#include "../support/DrawingRecords.h"
#include "../support/DrawingTestSupport.h"
#include "../support/PaletteListSupport.h"
#include "foundation/database/CDatabaseManager.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/persist/DB_CopyObject.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/context/GR_TextLayerFactory.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_TextNode.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace DrawingTestSupport;

namespace {

// A text layer whose record is one number; it notes whether it was cleaned up before being stored.
class NumberTextLayer : public FakeTextLayer
{
public:
    // The default of 0 lets the factory hook make a layer with no arguments, whose number Load
    // then fills in.
    explicit NumberTextLayer(std::int32_t number = 0) : m_number(number) {}
    void Load(CPersistentStore& store) override { store >> m_number; }
    void Store(CPersistentStore& store) const override { store << m_number; }
    bool cleanUp() override
    {
        m_cleaned = true;
        return false;
    }
    GR_VectorDrawingObj* getDrawing(CGraphicOps*) override { return m_glyphs.get(); }

    std::int32_t m_number;
    bool m_cleaned = false;
    // Owned here and lent out by getDrawing. It stays null except in the colour map test, which
    // needs glyphs with a colour of their own.
    std::unique_ptr<GR_VectorDrawingObj> m_glyphs;
};

// While an object of this type lives, the factory makes NumberTextLayer objects for the text
// records a store reads. It has to be declared before the read and stay in scope until the read is
// over.
class ScopedTextLayers : public UT_Hook<GR_TextLayerFactory::Creator>::ScopedOverride
{
public:
    ScopedTextLayers()
        : ScopedOverride(GR_TextLayerFactory::CreatorHook(), [] { return std::make_unique<NumberTextLayer>(); })
    {
    }
};

// Puts the text on top of the text tree. The drawing takes over node and layer, so the returned
// pointer is only for looking and must not be deleted.
NumberTextLayer* AddText(GR_VectorDrawingObj& drawing, std::int32_t number)
{
    auto* textLayer = new NumberTextLayer(number);
    drawing.InsertTextNodeAt(TopPosition(drawing.GetTextRootnode()), *new GR_TextNode(textLayer));
    return textLayer;
}

// A drawing that uses every part of the record: a group of two layers under the root and a layer beside it, layer
// types, colours shared between strokes and layers, one path shape in three layers, visible lines, a cut flag, the
// self-merge mark and two text layers.
std::unique_ptr<GR_VectorDrawingObj> RichDrawing()
{
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    auto* group = new UT_Node;
    // The group goes in first and becomes the root's first child. The two layers made with it as
    // parent land inside, and the fill layer, made without a parent, lands beside it.
    drawing->InsertNodeAt(TopPosition(nullptr), *group);
    GR_Layer* pencil = AddLayerOnTop(*drawing, GR_Layer::PencilLayer, group);
    GR_Layer* pen = AddLayerOnTop(*drawing, GR_Layer::PenLayer, group);
    GR_Layer* fill = AddLayerOnTop(*drawing, GR_Layer::PaintFillLayer);
    // Both colours are held by shared pointers and used by several strokes in different layers, so
    // a reader that made one object per use would be noticed.
    const UT_SharedPtr<GR_Color> red = MakeColor(5);
    const UT_SharedPtr<GR_Color> blue = MakeColor(6);
    // The same square is drawn in all three layers and must end as one stored path with three
    // users. Together with the two open lines that makes three paths.
    AddStroke(*pencil, MakeStrokeData(MakeRectanglePath(0, 0, 10, 10), red));
    AddStroke(*pencil, MakeStrokeData(MakePolylinePath({{20, 0}, {30, 5}}), blue, red, MakeHairLine(7)));
    GR_StrokeData cut = MakeStrokeData(MakePolylinePath({{-5, -5}, {-1, -2}}), {}, {}, MakeThickLine(8, 2.0f));
    // Only the start flag is set, so a reader that swapped the two ends would be noticed.
    cut.m_startFlag = true;
    AddStroke(*pen, cut);
    AddStroke(*pen, MakeStrokeData(MakeRectanglePath(0, 0, 10, 10), red, blue));
    AddStroke(*fill, MakeStrokeData(MakeRectanglePath(0, 0, 10, 10), {}, red));
    drawing->SetSelfMergeMark(2);
    AddText(*drawing, 41);
    AddText(*drawing, 42);
    return drawing;
}

// The state a failed load must leave behind: neither tree, no stored path, and a self-merge mark
// of 0.
bool IsEmpty(const GR_VectorDrawingObj& drawing)
{
    return !drawing.GetRootnode() && !drawing.GetTextRootnode() && drawing.GetPathStore().empty() &&
           drawing.GetSelfMergeMark() == 0;
}

// The stroke data record of a boundary line without colours or cut flags.
void PlainStrokeData(ByteWriter& out)
{
    // The order is line style, width, line colour id, the two side colours as null references, and
    // the two cut flags. The path is not part of it, so each caller has to write one next.
    out.U8(GR_LineStyle::BoundaryLine).F32(1.0f).I64(0).NullRef().NullRef().U8(0).U8(0);
}

// A layer node of type 0 holding one stroke, with no children.
void LayerWithOneStroke(ByteWriter& out, const std::function<void(ByteWriter&)>& pathPart)
{
    // Node kind 2, a byte saying that a layer is present, the layer type, then the number of
    // strokes. The closing zero below is the number of child nodes.
    out.I32(2).U8(1).I16(0).I32(1);
    PlainStrokeData(out);
    // The callback writes either a 0 byte and the points of a new path, or a 1 byte and the index
    // of one already in the table.
    pathPart(out);
    out.U32(0);
}

// A drawing record of version 52 or later: no mark, a layer tree of the top-level nodes given, no text, no colours.
Bytes VectorDrawingRecordRecord(const std::function<void(ByteWriter&)>& topLevelNodes, std::uint32_t count)
{
    // The count must match the number of nodes the callback writes, since nothing here compares
    // the two.
    ByteWriter out;
    // A mark of 0, a byte for the layer tree, and the root as a group of kind 1 with its number of
    // children. After the nodes come a 0 for no text tree and a colour count of 0.
    out.U8(0).U8(1).I32(1).U32(count);
    topLevelNodes(out);
    out.U8(0).U32(0);
    return out.Get();
}

} // namespace

TEST(GR_VectorDrawingRecord, DrawingReadBackWritesTheSameBytes)
{
    ScopedTextLayers text;
    const std::unique_ptr<GR_VectorDrawingObj> drawing = RichDrawing();
    for (int version : {52, 53}) {
        // Comparing bytes also covers sharing: a copy that held two equal colours or paths where
        // the source has one would write other indexes.
        const Bytes written = Written(*drawing, version);
        GR_VectorDrawingObj copy;
        ReadInto(copy, written, version);
        EXPECT_EQ(Written(copy, version), written) << version;
    }
}

TEST(GR_VectorDrawingRecord, DrawingReadBackHasTheSameTreesStrokesAndSharing)
{
    ScopedTextLayers text;
    const std::unique_ptr<GR_VectorDrawingObj> drawing = RichDrawing();
    GR_VectorDrawingObj copy;
    ReadInto(copy, Written(*drawing, 52), 52);

    EXPECT_TRUE(DrawingInvariantsHold(copy));
    EXPECT_EQ(copy.GetSelfMergeMark(), 2);
    ASSERT_NE(copy.GetRootnode(), nullptr);
    ASSERT_EQ(copy.GetRootnode()->CountImmediateChildren(), 2);
    const UT_Node* group = copy.GetRootnode()->GetFirstChild();
    // The group must come back as a plain node; a layer node in its place would pass the child
    // count but not this cast.
    EXPECT_EQ(dynamic_cast<const GR_LayerNode*>(group), nullptr);
    EXPECT_EQ(group->CountImmediateChildren(), 2);

    const std::vector<GR_Layer*> layers = LayersOf(copy);
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0]->GetLayerType(), GR_Layer::PencilLayer);
    EXPECT_EQ(layers[1]->GetLayerType(), GR_Layer::PenLayer);
    EXPECT_EQ(layers[2]->GetLayerType(), GR_Layer::PaintFillLayer);

    const auto pencil = StrokesOf(*layers[0]);
    const auto pen = StrokesOf(*layers[1]);
    const auto fill = StrokesOf(*layers[2]);
    ASSERT_EQ(pencil.size(), 2u);
    ASSERT_EQ(pen.size(), 2u);
    ASSERT_EQ(fill.size(), 1u);
    // One stored path for the square, used by three layers.
    EXPECT_EQ(copy.GetPathStore().size(), 3u);
    // Addresses are compared and not points, since two equal paths stored apart would pass a
    // comparison by value.
    EXPECT_EQ(&pencil[0]->GetPath(), &pen[1]->GetPath());
    EXPECT_EQ(&pencil[0]->GetPath(), &fill[0]->GetPath());
    EXPECT_EQ(pencil[0]->GetPath(), MakeRectanglePath(0, 0, 10, 10));
    // The red reference is one object wherever it was one object.
    const GR_Color* red = pencil[0]->GetColor(GR_VectorStroke::Side0).Get();
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->GetColorID(), CM_ColorId_t(5));
    EXPECT_EQ(pencil[1]->GetColor(GR_VectorStroke::Side1).Get(), red);
    EXPECT_EQ(pen[1]->GetColor(GR_VectorStroke::Side0).Get(), red);
    EXPECT_EQ(fill[0]->GetColor(GR_VectorStroke::Side1).Get(), red);
    // Blue is checked only for being one object: it is side 1 of the second pen stroke and side 0
    // of the second pencil stroke.
    EXPECT_EQ(pen[1]->GetColor(GR_VectorStroke::Side1).Get(), pencil[1]->GetColor(GR_VectorStroke::Side0).Get());
    EXPECT_EQ(fill[0]->GetColor(GR_VectorStroke::Side0).Get(), nullptr);
    EXPECT_EQ(pencil[1]->GetLineStyle(), MakeHairLine(7));
    EXPECT_EQ(pen[0]->GetLineStyle(), MakeThickLine(8, 2.0f));
    // The start flag set in RichDrawing belongs to the first end of the stroke, and the last end
    // stays unmarked.
    EXPECT_TRUE(pen[0]->GetEndFlag(GR_StrokeAccess::FirstEnd));
    EXPECT_FALSE(pen[0]->GetEndFlag(GR_StrokeAccess::LastEnd));

    const GR_TextNode* bottomText = copy.GetBottomTextNode();
    ASSERT_NE(bottomText, nullptr);
    ASSERT_NE(bottomText->GetNextTextNode(), nullptr);
    // The cast holds because the hook made every text layer of this copy. Reading 41 before 42
    // shows that the order from bottom to top is kept.
    EXPECT_EQ(static_cast<NumberTextLayer*>(bottomText->GetTextLayer())->m_number, 41);
    EXPECT_EQ(static_cast<NumberTextLayer*>(bottomText->GetNextTextNode()->GetTextLayer())->m_number, 42);
}

TEST(GR_VectorDrawingRecord, TextLayersAreCleanedUpBeforeTheyAreWritten)
{
    GR_VectorDrawingObj drawing;
    NumberTextLayer* textLayer = AddText(drawing, 3);
    // The bytes are thrown away; what counts is the flag the write leaves in the text layer.
    Written(drawing, 52);
    EXPECT_TRUE(textLayer->m_cleaned);
}

TEST(GR_VectorDrawingRecord, PivotIsNeverWritten)
{
    GR_VectorDrawingObj withPivot;
    AddStroke(*AddLayerOnTop(withPivot), MakeStrokeData(MakeRectanglePath(0, 0, 4, 4)));
    GR_VectorDrawingObj without;
    AddStroke(*AddLayerOnTop(without), MakeStrokeData(MakeRectanglePath(0, 0, 4, 4)));
    withPivot.SetPivot(GR_Point2d(3, 4));
    EXPECT_EQ(Written(withPivot, 52), Written(without, 52));
    GR_VectorDrawingObj copy;
    // The target has a pivot of its own before the read, so the load has to take it away; a
    // drawing that never had one would prove nothing.
    copy.SetPivot(GR_Point2d(1, 1));
    ReadInto(copy, Written(withPivot, 52), 52);
    EXPECT_FALSE(copy.HasPivot());
    EXPECT_EQ(copy.GetPivot(), GR_Point2d());
}

TEST(GR_VectorDrawingRecord, EmptyDrawingWritesNoTreesAndNoColours)
{
    // Seven zero bytes: one for the mark, one for each absent tree, and four for the colour count.
    EXPECT_EQ(Written(GR_VectorDrawingObj(), 52), (Bytes{0, 0, 0, 0, 0, 0, 0}));
    // Before the text tree existed the record has no flag for it.
    EXPECT_EQ(Written(GR_VectorDrawingObj(), 51), (Bytes{0, 0, 0, 0, 0, 0}));
    GR_VectorDrawingObj drawing;
    // The same layout one byte shorter, now with a mark of 1 so that something other than a
    // default is read.
    EXPECT_NO_THROW(ReadInto(drawing, Bytes{1, 0, 0, 0, 0, 0}, 51));
    EXPECT_EQ(drawing.GetSelfMergeMark(), 1);
    // Read at version 52, the third byte is taken for the text flag, which leaves three bytes for
    // a colour count of four, and the read runs out of data.
    EXPECT_THROW(ReadInto(drawing, Bytes{1, 0, 0, 0, 0, 0}, 52), DB_Exception);
}

TEST(GR_VectorDrawingRecord, PathSharedBetweenLayersIsWrittenOnceAndNamedByItsIndex)
{
    GR_VectorDrawingObj drawing;
    AddStroke(*AddLayerOnTop(drawing), MakeStrokeData(MakePolylinePath({{0, 0}, {8, 2}}), MakeColor(5)));
    AddStroke(*AddLayerOnTop(drawing), MakeStrokeData(MakePolylinePath({{0, 0}, {8, 2}})));
    const Bytes colorRecord = Written(GR_Color(CM_ColorId_t(5)), 52);

    ByteWriter expected;
    expected.U8(0).U8(1).I32(1).U32(2);
    // First layer: the colour takes index 1 of the store's table, then the path index 2.
    expected.I32(2).U8(1).I16(0).I32(1);
    // The colour is new to the store and so written in full on side 0, with a null reference for
    // side 1. The stroke below it in the other layer has no colours at all.
    expected.U8(GR_LineStyle::BoundaryLine).F32(1.0f).I64(0).I16(1).U16(205).Append(colorRecord).NullRef();
    // Two cut flags of 0, then a 0 byte that announces a new path with its points, and last a
    // count of 0 child nodes.
    expected.U8(0).U8(0).U8(0).Path({{0, 0}, {8, 2}}).U32(0);
    // Second layer: the same shape, by index.
    expected.I32(2).U8(1).I16(0).I32(1);
    PlainStrokeData(expected);
    // The 1 byte says that an index follows. It is 2 and not 1, because colours and paths take
    // their numbers from one table and the colour came first.
    expected.U8(1).U32(2).U32(0);
    // No text tree, and no colour map either, since nothing passes palettes to Written here.
    expected.U8(0).U32(0);
    EXPECT_EQ(Written(drawing, 52), expected.Get());
}

TEST(GR_VectorDrawingRecord, LayerNodeWithoutLayerIsWrittenAsAbsent)
{
    GR_VectorDrawingObj drawing;
    drawing.InsertNodeAt(TopPosition(nullptr), *new GR_LayerNode(nullptr));
    const Bytes written = Written(drawing, 52);
    // Read in order: mark 0, layer tree present, root of kind 1 with one child, that child of kind
    // 2 with a 0 byte for the absent layer, no children, no text tree, and a colour count of 0.
    EXPECT_EQ(written, (Bytes{0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    GR_VectorDrawingObj copy;
    ReadInto(copy, written, 52);
    ASSERT_NE(copy.GetBottomLayerNode(), nullptr);
    EXPECT_EQ(copy.GetBottomLayerNode()->GetLayer(), nullptr);
}

TEST(GR_VectorDrawingRecord, DegenerateStoredPathGivesNoStroke)
{
    const Bytes record = VectorDrawingRecordRecord(
        [](ByteWriter& out) {
            // Layer type 3 is the pen layer checked below. Five strokes are announced, and all
            // five must be read to their end even when dropped, or the next one would start in the
            // wrong place.
            out.I32(2).U8(1).I16(3).I32(5);
            PlainStrokeData(out);
            // Three equal points have no length, so no stroke can be made of them, yet the path
            // still takes index 1 in the store's table.
            out.U8(0).Path({{1, 1}, {1, 1}, {1, 1}});
            PlainStrokeData(out);
            out.U8(0).Path({{0, 0}, {4, 4}});
            // A later stroke naming the degenerate path is dropped too.
            PlainStrokeData(out);
            // Index 1 is the path dropped above. Inside the same drawing this is a quiet loss of
            // one more stroke and not an error.
            out.U8(1).U32(1);
            // Coordinates that are not finite or lie far outside any drawing make no stroke either.
            PlainStrokeData(out);
            out.U8(0).Path({{0, 0}, {4.5e30, 1}});
            PlainStrokeData(out);
            out.U8(0).Path({{0, 0}, {std::nan(""), 1}});
            out.U32(0);
        },
        1);
    GR_VectorDrawingObj drawing;
    ReadInto(drawing, record, 52);
    const std::vector<GR_Layer*> layers = LayersOf(drawing);
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0]->GetLayerType(), GR_Layer::PenLayer);
    // Of the five strokes only the second, from (0, 0) to (4, 4), is left, and the store keeps no
    // entry for the other shapes.
    ASSERT_EQ(layers[0]->GetStrokeCount(), 1);
    EXPECT_EQ(StrokesOf(*layers[0])[0]->GetPath(), MakePolylinePath({{0, 0}, {4, 4}}));
    EXPECT_EQ(drawing.GetPathStore().size(), 1u);
}

TEST(GR_VectorDrawingRecord, OneDrawingWrittenTwiceInAStoreReadsBackTwice)
{
    GR_VectorDrawingObj drawing;
    AddStroke(*AddLayerOnTop(drawing), MakeStrokeData(MakeRectanglePath(0, 0, 3, 3), MakeColor(4)));
    DB_MemFile stream;
    // One store writes both records, so the table goes on growing from the first to the second,
    // and the second may name a colour or path by the index it got in the first.
    CPersistentStore writer(stream, true);
    drawing.Store(writer);
    drawing.Store(writer);
    // A single reader must take both, in the order of writing, since its table is built up from
    // the first record. No bytes may be left over at the end.
    CPersistentStore reader(stream, true);
    GR_VectorDrawingObj first;
    GR_VectorDrawingObj second;
    first.Load(reader);
    second.Load(reader);
    EXPECT_EQ(stream.GetBytesLeft(), 0u);
    ASSERT_EQ(second.GetLayerCount(), 1);
    EXPECT_EQ(StrokesOf(*second.GetLayerAt(0u))[0]->GetPath(), MakeRectanglePath(0, 0, 3, 3));
}

TEST(GR_VectorDrawingRecord, PathIndexOfAStrokeDroppedByAnEarlierDrawingIsRefused)
{
    // The first record's only path is degenerate: its stroke is dropped and the path deleted.
    const Bytes first = VectorDrawingRecordRecord(
        [](ByteWriter& out) { LayerWithOneStroke(out, [](ByteWriter& path) {
                                  path.U8(0).Path({{2, 2}, {2, 2}});
                              }); },
        1);
    // Index 1 belongs to the path that the first record brought and lost again.
    const Bytes second = VectorDrawingRecordRecord(
        [](ByteWriter& out) { LayerWithOneStroke(out, [](ByteWriter& path) { path.U8(1).U32(1); }); }, 1);
    // Both records stand one behind the other in a single stream and go through one reader, so
    // that the second sees the table left by the first.
    DB_MemFile stream;
    stream.Write(first.data(), first.size());
    stream.Write(second.data(), second.size());
    CPersistentStore reader(stream, true);
    GR_VectorDrawingObj drawing;
    drawing.Load(reader);
    // The first load is a success: the layer exists and merely has no strokes.
    EXPECT_EQ(drawing.GetLayerAt(0u)->GetStrokeCount(), 0);
    // Within one drawing such an index only costs the stroke, as DegenerateStoredPathGivesNoStroke
    // shows. Here the path went with an earlier drawing, and the load must throw.
    EXPECT_THROW(drawing.Load(reader), DB_Exception);
}

TEST(GR_VectorDrawingRecord, DrawingFilesAreWrittenAtVersion52)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("drawing.qdd");
    const PL_FileSpec file(path.toUtf8().constData());
    ScopedTextLayers text;
    const std::unique_ptr<GR_VectorDrawingObj> drawing = RichDrawing();
    // The source has text layers, so the hook set above also has to last until the file is loaded
    // again further down.
    CDatabaseManager::StoreVectorObj(file, drawing.get(), nullptr);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The literal is in two parts because a backslash, 0, 5 and 2 in a row would be read as one
    // octal escape. The length must be given, since the text contains zero bytes: 24 characters, a
    // zero, two digits and another zero make 28.
    EXPECT_TRUE(bytes.startsWith(QByteArray("QuenDalaTechnologiesInc \0"
                                            "52\0",
                                            28)));
    GR_VectorDrawingObj copy;
    CDatabaseManager::LoadVectorObj(file, &copy, nullptr);
    // Both sides are written at version 52, so the comparison does not depend on how the file
    // itself is framed.
    EXPECT_EQ(Written(copy, 52), Written(*drawing, 52));
}

namespace {

// A stroke of a version-31 file: a hair line of colour 9 with a new colour reference (id 5, no gradient axis) or a
// back-reference to it on side 0, nothing on side 1, then the path record.
void OldStroke(ByteWriter& out, bool newColor, std::initializer_list<GR_Point2d> points)
{
    out.U8(GR_LineStyle::HairLine).F32(1.0f).I64(9);
    // The back-reference always names index 1, so the first stroke of a file has to pass true. Its
    // colour is written before anything else that could enter the table and takes that index.
    if (newColor)
        out.I16(1).U16(205).F64(0).F64(0).F64(0).F64(0).I64(5);
    else
        out.I16(0).U32(1);
    // The points follow the cut flags directly. The version 52 form has a byte between them that
    // tells a new path from an index.
    out.NullRef().U8(0).U8(0).Path(points);
}

// A vector drawing file of version 31, made from the layouts: three layers in the old list form; the top one holds
// two crossing strokes.
Bytes Version31File(const Bytes& colorMap)
{
    ByteWriter out;
    // The version stands as text behind the signature, so a reader knows the layout before it
    // meets any layer.
    out.Text("QuenDalaTechnologiesInc ").Text("31").I32(1);
    out.U16(202).I32(3);
    // The word before each stroke count has three unlike values over the three layers, and the
    // tests expect general layers from all of them.
    out.U32(0xDEADBEEF).I32(2);
    OldStroke(out, true, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    // Both points are equal, so this stroke has to vanish on loading and leave the square as the
    // only one in the bottom layer.
    OldStroke(out, false, {{3, 3}, {3, 3}});
    out.U32(0).I32(1);
    OldStroke(out, false, {{20, 0}, {30, 0}});
    out.U32(7).I32(2);
    // These two lines cross at (45, 5). Whether a load cuts them there tells the two tests that
    // use this file apart.
    OldStroke(out, false, {{40, 0}, {50, 10}});
    OldStroke(out, false, {{40, 10}, {50, 0}});
    out.Append(colorMap);
    return out.Get();
}

// The same header with one layer holding one filled square: its colours agree.
Bytes CoherentVersion31File()
{
    ByteWriter out;
    out.Text("QuenDalaTechnologiesInc ").Text("31").I32(1);
    out.U16(202).I32(1);
    out.U32(0).I32(1);
    // The square runs counter-clockwise, so the colour on side 0 lies inside and the outside has
    // none, which makes the drawing coherent without a merge.
    OldStroke(out, true, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    out.U32(0);
    return out.Get();
}

Bytes ColorObject(const CM_BaseColorObj& color)
{
    // The store is made for this one object, so its table starts empty and the colour is written
    // in full, not as a reference to an earlier one.
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    store.StoreObject(&color);
    return Bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// Goes through a real file because the loader takes a file specification. The function returns
// void, as the ASSERT macros need; when one fails, control goes back to the test, which carries on
// with the drawing unloaded.
void LoadFileBytes(const Bytes& bytes, GR_VectorDrawingObj& drawing, CM_PaletteList* palettes)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("old.qdd");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    // Closing writes out what is still buffered; without it the loader could find a shorter file.
    file.close();
    CDatabaseManager::LoadVectorObj(PL_FileSpec(path.toUtf8().constData()), &drawing, palettes);
}

} // namespace

TEST(GR_VectorDrawingRecord, Version31DrawingLoadsAsLayersUnderOneRootMarkedForSelfMerge)
{
    GR_VectorDrawingObj drawing;
    // No palettes are passed, and the drawing stays marked and unmerged. The next test loads the
    // same bytes with palettes and expects the merge.
    LoadFileBytes(Version31File(ByteWriter().U32(0).Get()), drawing, nullptr);

    ASSERT_NE(drawing.GetRootnode(), nullptr);
    EXPECT_EQ(drawing.GetRootnode()->CountImmediateChildren(), 3);
    const std::vector<GR_Layer*> layers = LayersOf(drawing);
    ASSERT_EQ(layers.size(), 3u);
    for (const GR_Layer* layer : layers)
        EXPECT_EQ(layer->GetLayerType(), GR_Layer::GeneralLayer);
    // Bottom to top in stored order; the degenerate stroke of the bottom layer is gone.
    ASSERT_EQ(layers[0]->GetStrokeCount(), 1);
    EXPECT_EQ(StrokesOf(*layers[0])[0]->GetPath(), MakeRectanglePath(0, 0, 10, 10));
    EXPECT_EQ(layers[1]->GetStrokeCount(), 1);
    // The crossing lines are still whole, two strokes and not four, as no merge has run.
    EXPECT_EQ(layers[2]->GetStrokeCount(), 2);
    EXPECT_EQ(drawing.GetSelfMergeMark(), 1);
    // Every stroke refers to the one colour object read.
    const GR_Color* color = StrokesOf(*layers[0])[0]->GetColor(GR_VectorStroke::Side0).Get();
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->GetColorID(), CM_ColorId_t(5));
    // The colour was stored with four zeros for its axis, which must be taken as no layout at all
    // and not as a matrix.
    EXPECT_FALSE(color->IsMatrixInitialized());
    EXPECT_EQ(StrokesOf(*layers[2])[1]->GetColor(GR_VectorStroke::Side0).Get(), color);
    EXPECT_EQ(StrokesOf(*layers[2])[1]->GetLineStyle(), MakeHairLine(9));
}

TEST(GR_VectorDrawingRecord, Version31DrawingWithDisagreeingColoursIsMergedWithItselfWhileLoading)
{
    CM_PaletteList palettes(false);
    // The palettes know the one colour id the file uses on its stroke sides.
    AddSolidColor(palettes, 5, "Red");
    GR_VectorDrawingObj drawing;
    LoadFileBytes(Version31File(ByteWriter().U32(0).Get()), drawing, &palettes);
    EXPECT_EQ(drawing.GetSelfMergeMark(), 0);
    EXPECT_TRUE(DrawingInvariantsHold(drawing));
    EXPECT_TRUE(drawing.IsColorCoherent());
    const std::vector<GR_Layer*> layers = LayersOf(drawing);
    ASSERT_EQ(layers.size(), 3u);
    // The two crossing strokes of the top layer are cut where they cross.
    EXPECT_EQ(layers[2]->GetStrokeCount(), 4);
}

TEST(GR_VectorDrawingRecord, Version31DrawingWithAgreeingColoursWaitsForItsEditingInterface)
{
    CM_PaletteList palettes(false);
    AddSolidColor(palettes, 5, "Red");
    GR_VectorDrawingObj drawing;
    LoadFileBytes(CoherentVersion31File(), drawing, &palettes);
    // The colours agree, so the load leaves the merge for later and the mark of 1 stays.
    EXPECT_EQ(drawing.GetSelfMergeMark(), 1);
    GR_DrawingAccess access(nullptr);
    // Making the drawing the current one runs the waiting merge and clears the mark. The square
    // meets nothing, so it must come out unchanged.
    access.SetCurrentDrawing(&drawing);
    EXPECT_EQ(drawing.GetSelfMergeMark(), 0);
    EXPECT_TRUE(DrawingInvariantsHold(drawing));
    ASSERT_EQ(drawing.GetLayerCount(), 1);
    EXPECT_EQ(StrokesOf(*drawing.GetLayerAt(0u))[0]->GetPath(), MakeRectanglePath(0, 0, 10, 10));
}

TEST(GR_VectorDrawingRecord, KeptColoursOfAnOldDrawingAreRecoveredIntoThePalettes)
{
    CM_PaletteList palettes(false);
    // Without a name: names had another stored form in version 31.
    CM_Color kept(UT_String(), CM_Color::kSolid, 5, true);
    // One marker at position 0 gives the solid colour its value, which the last check of this test
    // reads back from the palette.
    kept.AddColorMarker(CM_GradientData(0.0, CM_Rgba(200, 100, 50, 255)));
    GR_VectorDrawingObj drawing;
    // The colour map has a count of 1, then the id as 64 bits, then the colour object itself.
    LoadFileBytes(Version31File(ByteWriter().U32(1).I64(5).Append(ColorObject(kept)).Get()), drawing, &palettes);
    // A colour without a palette name goes to the palette of recovered colours, made for it.
    ASSERT_EQ(palettes.GetPaletteCount(), 1u);
    EXPECT_EQ(palettes.GetPalette(std::size_t{0})->GetName(), UT_LoadString("IDS_CM_RECOVERED\0CM_Strings"));
    const auto* recovered = dynamic_cast<const CM_Color*>(palettes.FindColor(CM_ColorId_t(5)));
    ASSERT_NE(recovered, nullptr);
    EXPECT_EQ(palettes.GetPaletteForColor(CM_ColorId_t(5)), palettes.GetPalette(std::size_t{0}));
    EXPECT_EQ(recovered->GetColor(), CM_Rgba(200, 100, 50, 255));
}

TEST(GR_VectorDrawingRecord, LaterLayoutsStartWithThePivotAndKeepPaletteNames)
{
    const CM_Color kept(UT_String("Lips"), CM_Color::kSolid, 12, true);
    // One entry for id 12 with a palette name of four 16-bit characters. The name differs from the
    // colour's own, so taking one for the other would fail the check below.
    const Bytes colorMap = ByteWriter().I32(1).I64(12).U32(4).U16('M').U16('o').U16('u').U16('t').Get();
    struct Case
    {
        int version;
        bool pivot;
    };
    for (const Case c : {Case{10003, false}, Case{10005, true}}) {
        ByteWriter out;
        // A flag and two coordinates open the record at 10005. At 10003 they must be absent,
        // because the reader would take them for the mark and the tree flags.
        if (c.pivot)
            out.U8(1).F64(1.5).F64(-2.0);
        // Mark 0 and two absent trees, so the drawing is empty and its colour map is still read.
        out.U8(0).U8(0).U8(0).Append(colorMap).Append(ColorObject(kept));
        CM_PaletteList palettes(false);
        GR_VectorDrawingObj drawing;
        ReadInto(drawing, out.Get(), c.version, &palettes);
        EXPECT_EQ(drawing.HasPivot(), c.pivot) << c.version;
        if (c.pivot) {
            EXPECT_EQ(drawing.GetPivot(), GR_Point2d(1.5, -2.0));
        }
        const CM_Palette* palette = palettes.GetPaletteForColor(CM_ColorId_t(12));
        ASSERT_NE(palette, nullptr) << c.version;
        EXPECT_EQ(palette->GetName(), UT_String("Mout")) << c.version;
    }
}

TEST(GR_VectorDrawingRecord, ColourMapKeepsEveryShownColourWithTheNoColourStandingInForMissingIds)
{
    CM_PaletteList palettes(false);
    AddSolidColor(palettes, 5, "Red");
    AddSolidColor(palettes, 6, "Glyph");
    GR_VectorDrawingObj drawing;
    GR_Layer* layer = AddLayerOnTop(drawing);
    // Counter-clockwise: side 0 is the inside.
    AddStroke(*layer, MakeStrokeData(MakeRectanglePath(0, 0, 10, 10), MakeColor(5)));
    // No palette has id 77, but the line is visible, so the id needs an entry in the map all the
    // same.
    AddStroke(*layer, MakeStrokeData(MakePolylinePath({{20, 0}, {30, 0}}), {}, {}, MakeHairLine(77)));
    // Colour 5 is in use already as the fill of the square. The map is keyed by id, so this second
    // use adds nothing.
    AddStroke(*layer, MakeStrokeData(MakePolylinePath({{20, 5}, {30, 5}}), {}, {}, MakeThickLine(5, 3.0f)));
    // Lines that are not drawn do not count.
    AddStroke(*layer, MakeStrokeData(MakePolylinePath({{20, 9}, {30, 9}}), {}, {},
                                     GR_LineStyle(GR_LineStyle::BoundaryLine, 88, 1)));
    // Colour 6 occurs only in the glyph drawing of this text, so it is found only if the search
    // goes into text layers too.
    NumberTextLayer* text = AddText(drawing, 1);
    text->m_glyphs = std::make_unique<GR_VectorDrawingObj>();
    AddStroke(*AddLayerOnTop(*text->m_glyphs), MakeStrokeData(MakeRectanglePath(0, 0, 1, 1), MakeColor(6)));

    std::map<CM_ColorId_t, const CM_BaseColorObj*> colors;
    GR_VectorDrawingRecord::BuildColorMap(drawing, palettes, colors);
    // The three are 5, 6 and 77. Id 88 is left out, because a boundary line is not drawn.
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_EQ(colors[CM_ColorId_t(5)]->GetName(), UT_String("Red"));
    EXPECT_EQ(colors[CM_ColorId_t(6)]->GetName(), UT_String("Glyph"));
    EXPECT_EQ(colors[CM_ColorId_t(77)]->GetName(), UT_String("NoColor"));

    // Set only now because the text above was made directly; it is the read below that needs the
    // factory.
    ScopedTextLayers textLayers;
    const Bytes written = Written(drawing, 52, &palettes);
    GR_VectorDrawingObj copy;
    // Reads into the same palettes that were used for writing, so the test can see both the entry
    // that is added and the two that must not change.
    ReadInto(copy, written, 52, &palettes);
    // The stand-in comes back as a colour of the missing id, named as a deleted one; the known ones stay as they were.
    const CM_BaseColorObj* missing = palettes.FindColor(CM_ColorId_t(77));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetColorID(), CM_ColorId_t(77));
    EXPECT_EQ(missing->GetName(), UT_LoadString("IDS_CM_DELETED_COLOR\0CM_Strings"));
    EXPECT_EQ(palettes.FindColor(CM_ColorId_t(5))->GetName(), UT_String("Red"));
    EXPECT_EQ(palettes.FindColor(CM_ColorId_t(6))->GetName(), UT_String("Glyph"));

    // Without palettes the map is empty: the record ends in a count of 0.
    const Bytes plain = Written(drawing, 52);
    // With a count of 0 the map has no entries, so the last four bytes of the record are the count
    // itself.
    EXPECT_EQ(Bytes(plain.end() - 4, plain.end()), (Bytes{0, 0, 0, 0}));
}

TEST(GR_VectorDrawingRecord, NestingUpToTheBoundIsWrittenAndReadDeeperIsRefused)
{
    // Tries the deepest nesting allowed and one level more, so that a bound off by one in either
    // direction shows.
    for (int depth : {GR_VectorDrawingRecord::s_maxNodeDepth, GR_VectorDrawingRecord::s_maxNodeDepth + 1}) {
        GR_VectorDrawingObj drawing;
        // depth - 1 groups, the layer node below the deepest.
        UT_Node* parent = nullptr;
        for (int level = 1; level < depth; ++level) {
            auto* group = new UT_Node;
            // The first group goes in through the drawing, which makes the root for it. Each later
            // one is appended to the group before, adding one level at a time.
            if (parent)
                parent->AppendChild(*group);
            else
                drawing.InsertNodeAt(TopPosition(nullptr), *group);
            parent = group;
        }
        AddStroke(*AddLayerOnTop(drawing, GR_Layer::GeneralLayer, parent),
                  MakeStrokeData(MakeRectanglePath(0, 0, 1, 1)));
        // Nesting past the bound is refused on writing already, so there are no bytes to read back
        // for this depth.
        if (depth > GR_VectorDrawingRecord::s_maxNodeDepth) {
            EXPECT_THROW(Written(drawing, 52), DB_Exception);
            continue;
        }
        const Bytes written = Written(drawing, 52);
        GR_VectorDrawingObj copy;
        ReadInto(copy, written, 52);
        ASSERT_EQ(copy.GetLayerCount(), 1);
        // The layer node sits at a level equal to the depth, which puts the root at level 0 and
        // the groups at 1 to depth - 1.
        EXPECT_EQ(copy.GetBottomLayerNode()->GetLevel(), depth);
    }
}

namespace {

struct DamagedCase
{
    const char* name;
    Bytes record;
};

std::vector<DamagedCase> DamagedRecords()
{
    // Writes a chain of the given number of groups with one child each and closes it with an empty
    // group. The deepest node is thus at groups + 1 levels below the root, so passing the bound
    // itself goes one level too far.
    const auto nested = [](int groups) {
        ByteWriter out;
        out.U8(0).U8(1).I32(1).U32(1);
        for (int i = 0; i < groups; ++i)
            out.I32(1).U32(1);
        out.I32(1).U32(0);
        out.U8(0).U32(0);
        return out.Get();
    };
    // Each record is well formed up to the one spot its name tells of. The index cases differ in
    // what the table holds there: nothing at 99, the null entry at 0, and an object of another
    // type at 1.
    return {
        {"path index past the table",
         VectorDrawingRecordRecord(
             [](ByteWriter& out) { LayerWithOneStroke(out, [](ByteWriter& p) { p.U8(1).U32(99); }); }, 1)},
        {"path index of the null entry",
         VectorDrawingRecordRecord(
             [](ByteWriter& out) { LayerWithOneStroke(out, [](ByteWriter& p) { p.U8(1).U32(0); }); }, 1)},
        {"path index naming a colour", VectorDrawingRecordRecord(
                                           [](ByteWriter& out) {
                                               // The colour is the first object of the record and
                                               // takes index 1. The path then asks for index 1 as
                                               // well and meets a colour.
                                               out.I32(2).U8(1).I16(0).I32(1);
                                               out.U8(GR_LineStyle::BoundaryLine)
                                                   .F32(1.0f)
                                                   .I64(0)
                                                   .I16(1)
                                                   .U16(205)
                                                   .Append(Written(GR_Color(CM_ColorId_t(3)), 52));
                                               out.NullRef().U8(0).U8(0).U8(1).U32(1).U32(0);
                                           },
                                           1)},
        {"node of an unknown kind", VectorDrawingRecordRecord([](ByteWriter& out) { out.I32(7).U32(0); }, 1)},
        {"child of an unknown kind",
         VectorDrawingRecordRecord([](ByteWriter& out) { out.I32(1).U32(1).I32(0).U32(0); }, 1)},
        {"root of an unknown kind", ByteWriter().U8(0).U8(1).I32(4).U32(0).U8(0).U32(0).Get()},
        {"text node in the layer tree", VectorDrawingRecordRecord([](ByteWriter& out) { out.I32(3).U8(0).U32(0); }, 1)},
        {"layer node in the text tree", ByteWriter().U8(0).U8(0).U8(1).I32(2).U8(0).U32(0).U32(0).Get()},
        {"nesting past the bound", nested(GR_VectorDrawingRecord::s_maxNodeDepth)},
        {"negative stroke count",
         VectorDrawingRecordRecord([](ByteWriter& out) { out.I32(2).U8(1).I16(0).I32(-1).U32(0); }, 1)},
        {"child count beyond the data",
         VectorDrawingRecordRecord([](ByteWriter& out) { out.I32(1).U32(0x10000000); }, 1)},
        {"text without a text model", ByteWriter().U8(0).U8(0).U8(1).I32(3).U8(1).U32(0).U32(0).Get()},
    };
}

} // namespace

TEST(GR_VectorDrawingRecord, DamagedRecordsThrowAndLeaveTheDrawingEmpty)
{
    for (const DamagedCase& c : DamagedRecords()) {
        // The drawing is full before the load, so being empty afterwards means that the old
        // content is gone along with whatever was read. No text hook is set, which is what the
        // last case relies on; RichDrawing makes its text layers itself and needs none.
        std::unique_ptr<GR_VectorDrawingObj> drawing = RichDrawing();
        EXPECT_THROW(ReadInto(*drawing, c.record, 52), DB_Exception) << c.name;
        EXPECT_TRUE(IsEmpty(*drawing)) << c.name;
    }
}

TEST(GR_VectorDrawingRecord, TruncatedRecordsThrow)
{
    ScopedTextLayers text;
    const Bytes written = Written(*RichDrawing(), 52);
    // Runs over every length short of the whole record, from no bytes at all to one byte missing,
    // so a cut falls inside every field at least once.
    for (std::size_t length = 0; length < written.size(); ++length) {
        GR_VectorDrawingObj drawing;
        EXPECT_THROW(ReadInto(drawing, Bytes(written.begin(), written.begin() + length), 52), DB_Exception) << length;
        EXPECT_TRUE(IsEmpty(drawing)) << length;
    }
}

TEST(GR_VectorDrawingRecord, CorruptedRecordsLoadOrThrow)
{
    ScopedTextLayers text;
    const Bytes written = Written(*RichDrawing(), 52);
    for (std::size_t at = 0; at < written.size(); ++at) {
        // The masks flip the lowest bit, the highest bit and all bits of one byte. Each run starts
        // from a new copy, so no two changes add up.
        for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            Bytes corrupted = written;
            corrupted[at] ^= mask;
            GR_VectorDrawingObj drawing;
            // Three outcomes are allowed: a store exception with an empty drawing, a read that
            // stops before the end, or a full read. After the last two the drawing must still be
            // fit for writing.
            try {
                ReadInto(drawing, corrupted, 52);
            } catch (const DB_Exception&) {
                EXPECT_TRUE(IsEmpty(drawing));
                // Nothing was loaded, so there is nothing to write again.
                continue;
            } catch (const std::logic_error&) {
                // Read without error but not to its end: a count made smaller.
            }
            // Whatever was read can be written again.
            EXPECT_NO_THROW(Written(drawing, 52)) << at;
        }
    }
}

TEST(GR_VectorDrawingRecord, ColoursOfADrawingFromAnotherProjectAreRecoveredIntoTheDocumentPalettes)
{
    CM_PaletteList source(false);
    CM_Palette* skin = source.CreateNewPalette(UT_String("Skin"), UT_String("Day"));
    auto tone = std::make_unique<CM_Color>(UT_String("Tone"), CM_Color::kSolid, 4242, true);
    tone->AddColorMarker(CM_GradientData(0.0, CM_Rgba(200, 150, 120, 255)));
    // The palette takes the colour over; the local pointer is null from here on.
    skin->AddColor(std::move(tone));

    GR_VectorDrawingObj drawing;
    AddStroke(*AddLayerOnTop(drawing), MakeStrokeData(MakeRectanglePath(0, 0, 10, 10), MakeColor(4242)));
    // The source palettes are passed here, and that puts the colour itself into the record and not
    // only its id.
    const Bytes written = Written(drawing, 52, &source);

    CM_PaletteList target(false);
    // The id must be unknown to the target first, or finding it afterwards would prove nothing.
    ASSERT_EQ(target.FindColor(CM_ColorId_t(4242)), nullptr);
    GR_VectorDrawingObj copy;
    ReadInto(copy, written, 52, &target);
    const auto* recovered = dynamic_cast<const CM_Color*>(target.FindColor(CM_ColorId_t(4242)));
    ASSERT_NE(recovered, nullptr);
    // The value is compared too, since an entry with the right id could still hold another colour.
    EXPECT_EQ(recovered->GetColor(), CM_Rgba(200, 150, 120, 255));
}

namespace {

// The drawing without text layers, with what a direct copy must treat as the stream does besides: a layer node
// without a layer, a colour whose layout is set, a stroke far outside the model space (the read drops it) and rows
// of small strokes whose joints and creation order must come out alike.
std::unique_ptr<GR_VectorDrawingObj> RecordCopy_LayersOnly()
{
    std::unique_ptr<GR_VectorDrawingObj> drawing = RichDrawing();
    // Erasing the text root removes the whole text tree. A drawing with text is copied through the
    // store, as the last test shows, so it would not reach the direct copy checked here.
    drawing->Erase(drawing->GetNonConstTextRootnode());
    GR_Layer* rows = AddLayerOnTop(*drawing, GR_Layer::PencilLayer);
    const UT_SharedPtr<GR_Color> laidOut(new GR_Color(CM_ColorId_t(9), GR_Matrix2x3::CreateScale(GR_Vector2d(2, 3))));
    for (int i = 0; i < 40; ++i) {
        // Eight columns and five rows, 3 apart. Each stroke ends at x + 3, where the next in its
        // row begins: stroke 0 ends at (3, 0) and stroke 1 starts there, so neighbours share a
        // joint.
        const double x = (i % 8) * 3.0;
        const double y = (i / 8) * 3.0;
        AddStroke(*rows, MakeStrokeData(MakePolylinePath({{x, y}, {x + 2.0, y + 1.0}, {x + 3.0, y}}),
                                        i % 3 == 0 ? laidOut : UT_SharedPtr<GR_Color>(), {}, MakeHairLine(1)));
    }
    // Both points lie at x 2.0e9, beyond the model space, so the copies must lack this stroke
    // while the source keeps it.
    AddStroke(*rows, MakeStrokeData(MakePolylinePath({{2.0e9, 0.0}, {2.0e9, 5.0}})));
    // On top, where the layer lists of the checks below end anyway.
    drawing->InsertNodeAt(TopPosition(drawing->GetRootnode()), *new GR_LayerNode(nullptr));
    return drawing;
}

std::unique_ptr<GR_VectorDrawingObj> RecordCopy_Nested()
{
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    UT_Node* parent = nullptr;
    // Each group holds a layer and, after it, the next group. Squares and colour ids shift by one
    // per level, so a layer copied to the wrong depth would differ from the one expected there.
    for (int level = 0; level < 4; ++level) {
        auto* group = new UT_Node;
        if (parent)
            parent->AppendChild(*group);
        else
            drawing->InsertNodeAt(TopPosition(nullptr), *group);
        parent = group;
        AddStroke(*AddLayerOnTop(*drawing, GR_Layer::PenLayer, parent),
                  MakeStrokeData(MakeRectanglePath(level, level, 10 + level, 10 + level), MakeColor(level)));
    }
    // A mark other than 0 makes the later check for an equal mark mean something.
    drawing->SetSelfMergeMark(1);
    return drawing;
}

// Twelve shapes, each drawn once in each of three layers, in orders far from the shapes' order: a shape's copy comes
// after its neighbours' copies, before them or between them. A stroke far outside the model space, in a layer of its
// own, sits among them in the source's path store and is never copied.
std::unique_ptr<GR_VectorDrawingObj> RecordCopy_SharedShapesOutOfOrder()
{
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    for (int layerIndex = 0; layerIndex < 3; ++layerIndex) {
        GR_Layer* layer = AddLayerOnTop(*drawing, layerIndex == 1 ? GR_Layer::PenLayer : GR_Layer::GeneralLayer);
        for (int i = 0; i < 12; ++i) {
            // Since 7 and 12 have no common factor, i * 7 % 12 takes each of the twelve places
            // once per layer. Layer 0 goes 0, 7, 2, 9 and so on, and layer 1 starts at 5, 0, 7.
            const double x = ((i * 7 + layerIndex * 5) % 12) * 4.0;
            AddStroke(*layer, MakeStrokeData(MakePolylinePath({{x, 0.0}, {x + 1.0, 2.0}, {x + 3.0, 1.0}})));
        }
        // The extra layer comes between the second and the third, so the copy has shapes to add
        // both before and after the stroke it leaves out.
        if (layerIndex == 1) {
            AddStroke(*AddLayerOnTop(*drawing),
                      MakeStrokeData(MakePolylinePath({{18.0, 0.0}, {2.0e9, 2.0}, {19.0, 1.0}})));
        }
    }
    return drawing;
}

// The path store in its order: each shape's points and how many strokes share it.
std::vector<std::pair<std::vector<GR_Point2d>, std::size_t>> RecordCopy_PathGroups(const GR_VectorDrawingObj& drawing)
{
    // Points are copied out because addresses differ between any two drawings; order, shape and
    // number of users are what must agree.
    std::vector<std::pair<std::vector<GR_Point2d>, std::size_t>> groups;
    for (const auto& [path, strokes] : drawing.GetPathStore()) {
        std::vector<GR_Point2d> points;
        for (unsigned i = 0; i < path.GetNumPoints(); ++i)
            points.push_back(path.GetPoint(i));
        groups.emplace_back(std::move(points), strokes.size());
    }
    return groups;
}

// Each stroke, bottom layer first and in list order, as its rank in creation order.
std::vector<std::size_t> RecordCopy_CreationRanks(const GR_VectorDrawingObj& drawing)
{
    std::vector<const GR_VectorStroke*> strokes;
    // The loop uses each layer without a null test, so a layer node with no layer may only stand
    // where the list of LayersOf has ended.
    for (GR_Layer* layer : LayersOf(drawing)) {
        for (const GR_VectorStroke* stroke : StrokesOf(*layer))
            strokes.push_back(stroke);
    }
    // Serial numbers differ from one copy to the next, so each stroke is given its place in a list
    // sorted by serial. Serials 12, 30 and 18 would give the ranks 0, 2 and 1.
    std::vector<const GR_VectorStroke*> bySerial = strokes;
    std::sort(bySerial.begin(), bySerial.end(),
              [](const GR_VectorStroke* a, const GR_VectorStroke* b) { return a->GetSerial() < b->GetSerial(); });
    std::vector<std::size_t> ranks;
    for (const GR_VectorStroke* stroke : strokes)
        ranks.push_back(
            static_cast<std::size_t>(std::find(bySerial.begin(), bySerial.end(), stroke) - bySerial.begin()));
    return ranks;
}

// One count per layer, bottom first, so a joint missing in one layer cannot be made up for by an
// extra one in another.
std::vector<std::size_t> RecordCopy_JointCounts(const GR_VectorDrawingObj& drawing)
{
    std::vector<std::size_t> counts;
    for (GR_Layer* layer : LayersOf(drawing))
        counts.push_back(layer->GetJoints().size());
    return counts;
}

// A set of addresses, so a colour used by many strokes appears once. Sides without a colour are
// left out, as a shared null would look like a shared object.
std::set<const GR_Color*> RecordCopy_Colours(const GR_VectorDrawingObj& drawing)
{
    std::set<const GR_Color*> colours;
    for (GR_Layer* layer : LayersOf(drawing)) {
        for (const GR_VectorStroke* stroke : StrokesOf(*layer)) {
            for (auto side : {GR_VectorStroke::Side0, GR_VectorStroke::Side1}) {
                if (stroke->GetColor(side))
                    colours.insert(stroke->GetColor(side).Get());
            }
        }
    }
    return colours;
}

} // namespace

TEST(GR_VectorDrawingRecord, DirectCopyIsTheDrawingAStoreCopyGives)
{
    // Builders and not finished drawings are listed, so each case starts from a source of its own.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<GR_VectorDrawingObj>()>>> cases = {
        {"layers, shared paths and colours", RecordCopy_LayersOnly},
        {"nested groups", RecordCopy_Nested},
        {"shared shapes out of their order", RecordCopy_SharedShapesOutOfOrder},
        {"empty", [] { return std::make_unique<GR_VectorDrawingObj>(); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        const std::unique_ptr<GR_VectorDrawingObj> source = make();
        // The source's bytes are kept to show at the end that neither copying nor emptying the
        // copy changed it.
        const Bytes before = Written(*source, CPersistentStore::kCurrentFileVersion);
        GR_VectorDrawingObj* raw = nullptr;
        // The copy comes back through the raw pointer, and the unique_ptr below takes it over at
        // once so that a failing ASSERT does not lose it.
        DB_CopyObject<GR_VectorDrawingObj>(source.get(), raw, nullptr);
        const std::unique_ptr<GR_VectorDrawingObj> streamed(raw);
        const std::unique_ptr<GR_VectorDrawingObj> direct = GR_VectorDrawingRecord::CopyWithoutPalettes(*source);
        ASSERT_NE(streamed, nullptr);
        ASSERT_NE(direct, nullptr);

        // The yardstick is the copy made through the store and not the source, because reading
        // drops strokes far outside the model space and the source's bytes still contain them.
        EXPECT_EQ(Written(*direct, CPersistentStore::kCurrentFileVersion),
                  Written(*streamed, CPersistentStore::kCurrentFileVersion));
        EXPECT_TRUE(DrawingInvariantsHold(*direct));
        // Creation order, joints and the order of the path store are not visible in the bytes
        // compared above, so each gets a check of its own.
        EXPECT_EQ(RecordCopy_CreationRanks(*direct), RecordCopy_CreationRanks(*streamed));
        EXPECT_EQ(RecordCopy_JointCounts(*direct), RecordCopy_JointCounts(*streamed));
        EXPECT_EQ(RecordCopy_PathGroups(*direct), RecordCopy_PathGroups(*streamed));
        EXPECT_EQ(direct->GetSelfMergeMark(), source->GetSelfMergeMark());

        // The copy is the exporter's to edit: it shares no colour object, and emptying it leaves the source whole.
        const std::set<const GR_Color*> sourceColours = RecordCopy_Colours(*source);
        // Addresses are compared: the copy must have new colour objects, even where ids and
        // layouts are equal.
        for (const GR_Color* colour : RecordCopy_Colours(*direct))
            EXPECT_EQ(sourceColours.count(colour), 0u);
        direct->ClearContent();
        EXPECT_EQ(Written(*source, CPersistentStore::kCurrentFileVersion), before);
    }
}

TEST(GR_VectorDrawingRecord, DirectCopyOfADrawingWithTextGoesThroughTheStore)
{
    // The copy passes through a store, which asks the factory for its text layers, so the hook
    // must be set before the call.
    ScopedTextLayers text;
    const std::unique_ptr<GR_VectorDrawingObj> source = RichDrawing();
    const std::unique_ptr<GR_VectorDrawingObj> copy = GR_VectorDrawingRecord::CopyWithoutPalettes(*source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Written(*copy, 53), Written(*source, 53));
    const GR_TextNode* bottomText = copy->GetBottomTextNode();
    ASSERT_NE(bottomText, nullptr);
    // The text layer must be a new object, or source and copy would both own the same one. Its
    // number is then checked to show that the content came along.
    EXPECT_NE(bottomText->GetTextLayer(), source->GetBottomTextNode()->GetTextLayer());
    EXPECT_EQ(static_cast<NumberTextLayer*>(bottomText->GetTextLayer())->m_number, 41);
}
