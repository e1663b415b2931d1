/*
 * Checks what flipping, moving and copying a selection does to a vector drawing, to the selection
 * in the holder and to the undo history. A typical test adds squares or text, puts some of them
 * into the painted zone selection, calls TransformSelection with a matrix and reads back layers,
 * colours and undo entries. The flag after the matrix picks the mode: true transforms the sources,
 * false leaves them and adds transformed copies. The other tests look at neighbouring pieces: the
 * stroke copies of the manipulator, the top level nodes of a selection and the byte snapshots kept
 * as the holder's backup.
 */
#include "app/drawtools/DT_SelectionUtil.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/drawtools/DT_SelectionManipulator.h"
#include "app/drawtools/DT_VectorDrawingCommand.h"
#include "app/drawtools/DT_VectorToolContext.h"
#include "app/drawtools/support/SelectionUtilFixture.h"
#include "app/selection/DT_Selection.h"
#include "app/selection/SelectionTestSupport.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/tree/UT_NodePosition.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/text/GR_TextLayer.h"
#include "graphics/vector/GR_Matrix2x3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

// Fill id of the first square in each test; a second square takes the next id, 22, so the two can
// be told apart by colour.
constexpr int64_t kSelectionUtilFill = 21;

class DT_SelectionUtilTest : public SelectionUtilFixture
{
protected:
    // The inside colour of the only selected contour.
    UT_SharedPtr<GR_Color> SelectedFill()
    {
        const DT_DrawingSelection& selection = Holder().GetPaintedZoneSelection();
        // Gives a null pointer unless exactly one layer with exactly one contour is selected, so a
        // caller has to test the result before using it.
        if (selection.GetLayers().size() != 1 || selection.GetLayers().begin()->second.first.size() != 1)
            return UT_SharedPtr<GR_Color>();
        return (*selection.GetLayers().begin()->second.first.begin())->GetInsideColor();
    }
};

// Compares entry by entry with an absolute tolerance of 1e-6, because matrices that come out of
// products and centre shifts need not match to the last bit. An entry of 20.0000005 counts as 20,
// one of 20.00001 does not.
bool SelectionUtilSameMatrix(const GR_Matrix2x3& a, const GR_Matrix2x3& b)
{
    const double av[] = {a.m00, a.m01, a.m10, a.m11, a.m20, a.m21};
    const double bv[] = {b.m00, b.m01, b.m10, b.m11, b.m20, b.m21};
    for (int i = 0; i < 6; ++i) {
        if (std::abs(av[i] - bv[i]) > 1e-6)
            return false;
    }
    return true;
}

} // namespace

TEST_F(DT_SelectionUtilTest, AFlippedGradientFlipsWithItsZone)
{
    GR_Matrix2x3 gradient = GR_Matrix2x3::CreateScale(GR_Vector2d(10.0, 10.0));
    gradient.Translate(GR_Vector2d(5.0, 5.0));
    GR_Layer* layer = AddSquare(
        0.0, 0.0, 20.0, UT_SharedPtr<GR_Color>(new GR_Color(CM_ColorId_t::FromValue(kSelectionUtilFill), gradient)));
    ASSERT_TRUE(Holder().GetPaintedZoneSelection().AddToSelection(*layer));
    // The layer must be in the selection before this call, as the pivot is taken from the
    // selection's box. The square spans 0 to 20, so the mirror sends x to 20 - x: the edge at 0
    // goes to 20 and the one at 20 to 0, and the square lands on its own place.
    const GR_Matrix2x3 flip = DT_SelectionUtil::BuildSelectionTransformationMatrix(
        Holder(), GR_Matrix2x3::CreateScale(GR_Vector2d(-1.0, 1.0)));
    // About the centre (10, 10) of the box.
    EXPECT_TRUE(SelectionUtilSameMatrix(
        flip, GR_Matrix2x3(GR_Vector2d(-1.0, 0.0), GR_Vector2d(0.0, 1.0), GR_Point2d(20.0, 0.0))));
    DT_SelectionUtil::TransformSelection(Context(), Holder(), flip, true, "Flip");

    const UT_SharedPtr<GR_Color> fill = SelectedFill();
    ASSERT_TRUE(fill.Get());
    EXPECT_EQ(fill->GetColorID(), CM_ColorId_t::FromValue(kSelectionUtilFill));
    // The order of the product matters: the fill's own matrix applies first and the flip after it.
    // Swapped, the flip's shift of 20 would itself be scaled by the gradient's 10.
    EXPECT_TRUE(SelectionUtilSameMatrix(*fill->GetMatrix(), gradient * flip));
    // The flipped square covers the same area as its source, so a source left behind would show
    // only in this count.
    EXPECT_EQ(DrawingTestSupport::CountLayers(Drawing()), 1);
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_SelectionUtilTest, ACopyAddsTransformedCopiesAboveTheSourcesAndSelectsThem)
{
    // Added first, the source lies at index 0 and the other square above it. That leaves a place
    // between the two where the copy has to go.
    GR_Layer* source = AddSquare(0.0, 0.0, 20.0, DrawingTestSupport::MakeColor(kSelectionUtilFill));
    AddSquare(100.0, 0.0, 20.0, DrawingTestSupport::MakeColor(kSelectionUtilFill + 1));
    ASSERT_TRUE(Holder().GetPaintedZoneSelection().AddToSelection(*source));
    // Read after the setup, so entries the setup may have recorded do not count.
    const std::size_t before = UndoCount();
    DT_SelectionUtil::TransformSelection(Context(), Holder(), GR_Matrix2x3::CreateTranslate(GR_Vector2d(0.0, 50.0)),
                                         false, "Copy");
    // Two squares and one copy. The check must stop the test on failure, since the layer at index
    // 1 is read next.
    ASSERT_EQ(DrawingTestSupport::CountLayers(Drawing()), 3);
    // The copy sits just above its source, below the other square.
    GR_Layer* copy = Drawing().GetLayerAt(1u);
    EXPECT_EQ(Drawing().GetLayerAt(0u), source);
    const DT_DrawingSelection& selection = Holder().GetPaintedZoneSelection();
    ASSERT_EQ(selection.GetLayers().size(), 1u);
    // The selection has moved from the source to the copy; the source itself is still in the
    // drawing at index 0.
    EXPECT_EQ(selection.GetLayers().begin()->first, copy);
    // The source starts at y 0, so the copy shifted by 50 has its lower edge at 50.
    EXPECT_NEAR(selection.GetBoundingBox().GetMin().y, 50.0, 1e-3);
    // Adding the layer, transforming it and selecting it together make one entry, so one undo
    // takes back the whole copy.
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_SelectionUtilTest, ALayerInAGroupIsReplacedInsideItAndTheGroupSelected)
{
    UT_Node* group = SelectionTestSupport::AddGroupOnTop(Drawing());
    ASSERT_NE(group, nullptr);
    GR_Layer* inside = AddSquare(0.0, 0.0, 20.0, DrawingTestSupport::MakeColor(kSelectionUtilFill), group);
    AddSquare(40.0, 0.0, 20.0, DrawingTestSupport::MakeColor(kSelectionUtilFill + 1), group);
    // Only one of the group's two layers is selected here, which is what makes the selection size
    // checked at the end meaningful.
    ASSERT_TRUE(Holder().GetPaintedZoneSelection().AddToSelection(*inside));
    DT_SelectionUtil::TransformSelection(Context(), Holder(), GR_Matrix2x3::CreateTranslate(GR_Vector2d(0.0, 50.0)),
                                         true, "Move");
    // The root still holds the one group, and the group its two layers.
    ASSERT_EQ(Drawing().GetRootnode()->CountImmediateChildren(), 1u);
    // Still two: the moved layer takes the place of its source in the group. A source left behind
    // would make three, and a result put at the root would raise the root's count above one.
    EXPECT_EQ(group->CountImmediateChildren(), 2u);
    for (const auto& [layer, entry] : Holder().GetPaintedZoneSelection().GetLayers())
        EXPECT_EQ(layer->GetLayerNode()->GetParent(), group);
    // One layer went in and two are selected now, because the selection widens to the whole group
    // of the moved layer.
    EXPECT_EQ(Holder().GetPaintedZoneSelection().GetLayers().size(), 2u);
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_SelectionUtilTest, ACopyOfTextLeavesTheOriginalAndAddsATransformedTwin)
{
    GR_TextLayer* text = AddText(GR_Matrix2x3());
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(Holder().GetPaintedZoneSelection().AddToSelection(*text));
    const GR_Matrix2x3 move = GR_Matrix2x3::CreateTranslate(GR_Vector2d(30.0, 0.0));
    // The mark brackets whatever the copy records, so that the single Undo below takes all of it
    // back.
    History().OpenUndoMark();
    DT_SelectionUtil::TransformSelection(Context(), Holder(), move, false, "Copy");
    History().CloseUndoMark("Copy");

    std::vector<GR_TextLayer*> layers = TextLayers();
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0], text);
    // Copying must not touch the original: its transform is still the identity, and only the twin
    // carries the shift of 30.
    EXPECT_TRUE(text->getTransform().IsIdentity());
    EXPECT_TRUE(SelectionUtilSameMatrix(layers[1]->getTransform(), move));
    const DT_DrawingSelection& selection = Holder().GetPaintedZoneSelection();
    ASSERT_EQ(selection.GetTextLayers().size(), 1u);
    EXPECT_EQ(selection.GetTextLayers().front(), layers[1]);

    ASSERT_TRUE(History().Undo());
    // The list is read again because the old one still holds the pointer of the twin that the undo
    // took out of the drawing.
    layers = TextLayers();
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_TRUE(layers[0]->getTransform().IsIdentity());
}

TEST_F(DT_SelectionUtilTest, AMoveOfTextTransformsItInPlaceAndUndoPutsItBack)
{
    GR_TextLayer* text = AddText(GR_Matrix2x3());
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(Holder().GetPaintedZoneSelection().AddToSelection(*text));
    const GR_Matrix2x3 move = GR_Matrix2x3::CreateTranslate(GR_Vector2d(30.0, 0.0));
    DT_SelectionUtil::TransformSelection(Context(), Holder(), move, true, "Move");
    std::vector<GR_TextLayer*> layers = TextLayers();
    // One layer before and one after: with the flag true no twin is added, and the shift is found
    // on the single text layer.
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_TRUE(SelectionUtilSameMatrix(layers[0]->getTransform(), move));
    // The label handed in was "Move"; the entry for text carries it with " Text" added.
    EXPECT_EQ(LastUndoLabel(), UT_String("Move Text"));
    EXPECT_EQ(Holder().GetPaintedZoneSelection().GetTextLayers().size(), 1u);

    ASSERT_TRUE(History().Undo());
    layers = TextLayers();
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_TRUE(layers[0]->getTransform().IsIdentity());
}

TEST_F(DT_SelectionUtilTest, AnEmptySelectionChangesAndRecordsNothing)
{
    // The square is there but never selected, which shows that an empty selection is not taken to
    // mean the whole drawing.
    AddSquare(0.0, 0.0, 20.0, DrawingTestSupport::MakeColor(kSelectionUtilFill));
    const std::size_t before = UndoCount();
    DT_SelectionUtil::TransformSelection(Context(), Holder(), GR_Matrix2x3::CreateTranslate(GR_Vector2d(5.0, 0.0)),
                                         true, "Move");
    EXPECT_EQ(UndoCount(), before);
    EXPECT_EQ(DrawingTestSupport::CountLayers(Drawing()), 1);
}

TEST_F(DT_SelectionUtilTest, CopiesOfAContourShareOneNewColourAndALineKeepsItsStyle)
{
    GR_Layer* layer = AddSquare(0.0, 0.0, 20.0, DrawingTestSupport::MakeColor(kSelectionUtilFill));
    ASSERT_TRUE(Holder().GetPaintedZoneSelection().AddToSelection(*layer));
    DT_SelectionManipulator manipulator;
    DT_SelectionManipulator::StrokeCopyMap copies;
    // Works on the selection without going through TransformSelection. The caller keeps the map
    // and empties it with ClearContainer at the end.
    manipulator.GetTransformedStrokes(Holder().GetPaintedZoneSelection(), copies,
                                      GR_Matrix2x3::CreateTranslate(GR_Vector2d(1.0, 0.0)));
    ASSERT_EQ(copies.size(), 1u);
    const DT_DrawingSelection::StrokeDataContainer& container = copies.begin()->second;
    // The square's stroke twice: once bounding the filled region with an invisible line, once as the hair line.
    ASSERT_EQ(container.m_strokes.size(), 2u);
    ASSERT_EQ(container.m_regions.size(), 2u);
    int lines = 0;
    for (const DT_DrawingSelection::Region& region : container.m_regions) {
        // A region names its strokes by index into m_strokes of the same container, so the two
        // lists must be kept in step. The region is expected to have at least one index, and at()
        // throws if that index is out of range.
        const GR_StrokeData& copy = *container.m_strokes.at(*region.m_strokeIndices.begin());
        if (region.m_isLineStyle) {
            ++lines;
            EXPECT_EQ(copy.m_lineStyle.GetLineType(), GR_LineStyle::HairLine);
            // The line copy carries no fill on either side; its look comes from the line style
            // alone.
            EXPECT_FALSE(copy.m_color[0].Get());
            EXPECT_FALSE(copy.m_color[1].Get());
        } else {
            EXPECT_EQ(copy.m_lineStyle.GetLineType(), GR_LineStyle::BoundaryLine);
            // Which side of the stroke faces the inside depends on the direction of its path, so a
            // colour on either side will do.
            ASSERT_TRUE(copy.m_color[0].Get() || copy.m_color[1].Get());
        }
        // The path starts at a corner with x 0, which the shift by 1 brings to 1. Both copies must
        // have been transformed.
        EXPECT_NEAR(copy.m_path.GetPoint(0).x, 1.0, 1e-6);
    }
    // With two regions and one of them a line, the other is the fill, so each branch of the loop
    // has run exactly once.
    EXPECT_EQ(lines, 1);
    DT_SelectionManipulator::ClearContainer(copies);
    EXPECT_TRUE(copies.empty());
}

TEST_F(DT_SelectionUtilTest, PrimaryPositionsAreTheTopLevelNodesHoldingTheSelectedLayers)
{
    GR_Layer* plain = AddSquare(0.0, 0.0, 20.0, DrawingTestSupport::MakeColor(kSelectionUtilFill));
    UT_Node* group = SelectionTestSupport::AddGroupOnTop(Drawing());
    ASSERT_NE(group, nullptr);
    // This layer lies one level below the root, so its group stands for it in the result, while
    // the plain layer stands for itself.
    GR_Layer* inside = AddSquare(40.0, 0.0, 20.0, DrawingTestSupport::MakeColor(kSelectionUtilFill + 1), group);
    GR_TextLayer* text = AddText(GR_Matrix2x3());
    ASSERT_NE(text, nullptr);
    DT_DrawingSelection& selection = Holder().GetPaintedZoneSelection();
    ASSERT_TRUE(selection.AddToSelection(*plain));
    ASSERT_TRUE(selection.AddToSelection(*inside));
    ASSERT_TRUE(selection.AddToSelection(*text));

    // Whatever the set held before goes; the text layer adds nothing.
    std::set<UT_NodePosition> positions{UT_NodePosition(group), UT_NodePosition(inside->GetLayerNode())};
    Sg_GetAllPrimaryPositions(positions, selection);
    EXPECT_EQ(positions, (std::set<UT_NodePosition>{UT_NodePosition(plain->GetLayerNode()), UT_NodePosition(group)}));
}

namespace {

// Takes the buffer from its start over the full length, whatever the current position is, so two
// files can be compared by content alone.
std::vector<unsigned char> SelectionUtilBytes(const DB_MemFile& file)
{
    return std::vector<unsigned char>(file.GetBuffer(), file.GetBuffer() + file.GetLength());
}

} // namespace

TEST_F(DT_SelectionUtilTest, ASnapshotMadeFromTheBackupHoldsTheBytesOfOneStoredFromTheHolder)
{
    GR_Layer* layer = AddSquare(0.0, 0.0, 20.0, DrawingTestSupport::MakeColor(kSelectionUtilFill));
    AddSquare(100.0, 0.0, 20.0, DrawingTestSupport::MakeColor(kSelectionUtilFill + 1));
    Manager().SelectTool(DT_DrawingToolManager::ToolEnum::Select);
    ASSERT_TRUE(Selection().AddToSelection(*layer));
    // The yardstick: stored straight from the live selection before any backup is asked for. The
    // caller owns the returned file.
    const std::unique_ptr<DB_MemFile> direct(DT_VectorDrawingCommand::StoreCurrentToolSelection(Manager()));
    ASSERT_TRUE(direct);
    // Has to come before the second store, which reads the backup and not the selection.
    Holder().Backup(Context());
    ASSERT_NE(Holder().GetBackup(), nullptr);
    const std::unique_ptr<DB_MemFile> copied(
        DT_VectorDrawingCommand::StoreCurrentToolSelection(Manager(), *Holder().GetBackup()));
    ASSERT_TRUE(copied);
    EXPECT_GT(Holder().GetBackup()->GetLength(), 0u);
    EXPECT_EQ(SelectionUtilBytes(*copied), SelectionUtilBytes(*direct));
    // The copy is handed over positioned at its start, so a reader can begin at once.
    EXPECT_EQ(copied->GetPos(), 0u);
}

TEST_F(DT_SelectionUtilTest, AMoveLeavesItsResultAsTheBackupAndUndoesInOneStep)
{
    GR_Layer* source = AddSquare(0.0, 0.0, 20.0, DrawingTestSupport::MakeColor(kSelectionUtilFill));
    AddSquare(100.0, 0.0, 20.0, DrawingTestSupport::MakeColor(kSelectionUtilFill + 1));
    Manager().SelectTool(DT_DrawingToolManager::ToolEnum::Select);
    ASSERT_TRUE(Selection().AddToSelection(*source));
    const std::size_t before = UndoCount();
    DT_SelectionUtil::TransformSelection(Context(), Holder(), GR_Matrix2x3::CreateTranslate(GR_Vector2d(0.0, 50.0)),
                                         true, "Move");
    EXPECT_EQ(UndoCount(), before + 1);
    ASSERT_EQ(DrawingTestSupport::CountLayers(Drawing()), 2);
    // The moved square is still at index 0, below the other one: a move changes the place in the
    // plane and not the stacking.
    EXPECT_NEAR(Drawing().GetLayerAt(0u)->GetControlBox().GetMin().y, 50.0, 1e-3);
    ASSERT_FALSE(Selection().IsEmpty());
    EXPECT_NEAR(Selection().GetBoundingBox().GetMin().y, 50.0, 1e-3);
    // The backup is the moved selection: a restore after the holder lets go brings that back.
    Manager().ClearSelection(false);
    // Had the backup still been the selection from before the move, the lower edge would come back
    // at 0 and not at 50.
    Manager().RestoreSelection();
    ASSERT_FALSE(Selection().IsEmpty());
    EXPECT_NEAR(Selection().GetBoundingBox().GetMin().y, 50.0, 1e-3);

    ASSERT_TRUE(History().Undo());
    ASSERT_EQ(DrawingTestSupport::CountLayers(Drawing()), 2);
    // The layer is looked up by index after each step, since undo and redo may put another layer
    // object in the same place. One undo brings the lower edge from 50 to 0, one redo back to 50.
    EXPECT_NEAR(Drawing().GetLayerAt(0u)->GetControlBox().GetMin().y, 0.0, 1e-3);
    ASSERT_TRUE(History().Redo());
    ASSERT_EQ(DrawingTestSupport::CountLayers(Drawing()), 2);
    EXPECT_NEAR(Drawing().GetLayerAt(0u)->GetControlBox().GetMin().y, 50.0, 1e-3);
    EXPECT_TRUE(CurrentDrawingIsSound());
}
