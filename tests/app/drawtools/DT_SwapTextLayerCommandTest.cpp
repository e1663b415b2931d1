/*
 * Commands that take back a change to a text node of a vector drawing are run, inverted and run
 * again, with the drawing compared through its stored bytes at each stage. A parameterised case
 * makes its change directly on the drawing and returns the command that reverses it; one shared
 * test then runs the command, its inverse and the inverse of that. The remaining tests cover a
 * node that is gone, a drawing that is gone, and a command executed while another cell is current.
 */
#include "app/drawtools/DT_SwapTextLayerCommand.h"

#include "app/drawtools/support/DrawToolsFixture.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "foundation/persist/CPersistentStore.h"
#include "graphics/drawing/GR_TextNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorDrawingRecord.h"
#include "graphics/support/DrawingTestSupport.h"
#include "graphics/text/GR_TextLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using SwapTextBytes = std::vector<unsigned char>;

// Writes the drawing into memory and returns the bytes. Two states count as equal when these
// match, so a difference in anything the record stores shows up without a check for each property.
SwapTextBytes StoredTextDrawing(const GR_VectorDrawingObj& drawing)
{
    DB_MemFile file;
    CPersistentStore store(file, true);
    GR_VectorDrawingRecord::Store(drawing, store);
    // Copied out because the buffer belongs to the local file, which ends with this function.
    return SwapTextBytes(file.GetBuffer(), file.GetBuffer() + file.GetLength());
}

GR_TextNode* AddTypedText(GR_VectorDrawingObj& drawing, const char* text)
{
    auto* layer = new GR_TextLayer;
    layer->insertCString(text);
    auto* node = new GR_TextNode(layer);
    // Each new node goes on top of the texts already there. A failed insertion is recorded, but
    // the pointer is still returned.
    EXPECT_TRUE(drawing.InsertTextNodeAt(DrawingTestSupport::TopPosition(drawing.GetTextRootnode()), *node));
    return node;
}

GR_TextLayer& SwapTextLayerOf(UT_Node* node)
{
    // Neither cast is checked, so the node must be a text node holding a GR_TextLayer, as those
    // from AddTypedText are.
    return *dynamic_cast<GR_TextLayer*>(dynamic_cast<GR_TextNode*>(node)->GetTextLayer());
}

// The drawing "1" of "Ink" with the texts "one" and "two", bottom to top.
class DT_SwapTextLayerCommandTest : public DrawToolsFixture
{
protected:
    void SetUp() override
    {
        DrawToolsFixture::SetUp();
        m_drawing = dynamic_cast<GR_VectorDrawingObj*>(Ink().GetDrawing(0u)->GetDrawingObj());
        // Stops the set-up here if there is no vector drawing, since the next lines insert into
        // it.
        ASSERT_NE(m_drawing, nullptr);
        m_one = AddTypedText(*m_drawing, "one");
        m_two = AddTypedText(*m_drawing, "two");
    }

    GR_VectorDrawingObj& Drawing() { return *m_drawing; }

    GR_VectorDrawingObj* m_drawing = nullptr;
    GR_TextNode* m_one = nullptr;
    GR_TextNode* m_two = nullptr;
};

// A change made directly, and the command that takes it back, made as the callers make it.
struct SwapCase
{
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    std::function<std::unique_ptr<DT_SwapTextLayerCommand>(GR_VectorDrawingObj&, GR_TextNode* one, GR_TextNode* two)>
        change;
};

// When the command is built matters. Insert, Edit and Move are built before their change, while
// the state to return to still exists; Remove and Reorder are built after it, since they name the
// place where the node stands now.
const SwapCase kSwapCases[] = {
    {"RemoveTakesBackACreation",
     [](GR_VectorDrawingObj& drawing, GR_TextNode*, GR_TextNode*) {
         GR_TextNode* made = AddTypedText(drawing, "");
         return std::make_unique<DT_SwapTextLayerCommand>(*made, UT_NodePosition(made), drawing,
                                                          DT_SwapTextLayerCommand::Remove, nullptr);
     }},
    {"InsertTakesBackADeletion",
     [](GR_VectorDrawingObj& drawing, GR_TextNode* one, GR_TextNode*) {
         auto command = std::make_unique<DT_SwapTextLayerCommand>(*one, UT_NodePosition(one), drawing,
                                                                  DT_SwapTextLayerCommand::Insert, nullptr);
         // The command is already built, because a position can be taken from the node only while
         // it is in the tree.
         drawing.Erase(one);
         return command;
     }},
    {"EditTakesBackTyping",
     [](GR_VectorDrawingObj& drawing, GR_TextNode* one, GR_TextNode*) {
         auto command = std::make_unique<DT_SwapTextLayerCommand>(*one, UT_NodePosition(one), drawing,
                                                                  DT_SwapTextLayerCommand::Edit, nullptr);
         SwapTextLayerOf(one).insertCString("abc");
         // Characters and format both change, so bringing back the text alone would not give the
         // earlier bytes.
         SwapTextLayerOf(one).setBold(true);
         return command;
     }},
    {"MoveTakesBackATranslation",
     [](GR_VectorDrawingObj& drawing, GR_TextNode*, GR_TextNode* two) {
         auto command = std::make_unique<DT_SwapTextLayerCommand>(*two, UT_NodePosition(two), drawing,
                                                                  DT_SwapTextLayerCommand::Move, nullptr);
         SwapTextLayerOf(two).translate(GR_Vector2d(40.0, -12.5));
         return command;
     }},
    {"ReorderTakesBackAMoveInTheTree",
     [](GR_VectorDrawingObj& drawing, GR_TextNode* one, GR_TextNode*) {
         // The old place must be noted before the node is detached. The order then goes from one,
         // two to two, one, and the command gets both places.
         const UT_NodePosition from(one);
         one->DetachFromGraph();
         EXPECT_TRUE(drawing.InsertTextNodeAt(DrawingTestSupport::TopPosition(drawing.GetTextRootnode()), *one));
         return std::make_unique<DT_SwapTextLayerCommand>(*one, from, drawing, DT_SwapTextLayerCommand::Reorder,
                                                          nullptr, UT_NodePosition(one));
     }},
};

class DT_SwapTextLayerCommandCases : public DT_SwapTextLayerCommandTest, public ::testing::WithParamInterface<SwapCase>
{
};

} // namespace

TEST_P(DT_SwapTextLayerCommandCases, ExecuteInvertAndExecuteAgainGiveTheSameDrawings)
{
    const SwapTextBytes before = StoredTextDrawing(Drawing());
    std::unique_ptr<DT_SwapTextLayerCommand> undo = GetParam().change(Drawing(), m_one, m_two);
    const SwapTextBytes after = StoredTextDrawing(Drawing());
    // If the change left no trace in the bytes, the comparisons below would pass whatever the
    // command did.
    ASSERT_NE(before, after);

    std::unique_ptr<UT_Command> redo(undo->Execute());
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(StoredTextDrawing(Drawing()), before);
    std::unique_ptr<UT_Command> undoAgain(redo->Execute());
    ASSERT_NE(undoAgain, nullptr);
    EXPECT_EQ(StoredTextDrawing(Drawing()), after);
    std::unique_ptr<UT_Command> redoAgain(undoAgain->Execute());
    EXPECT_EQ(StoredTextDrawing(Drawing()), before);

    // The inverse of an inverse stands where the command stood.
    const auto* again = dynamic_cast<DT_SwapTextLayerCommand*>(undoAgain.get());
    ASSERT_NE(again, nullptr);
    // The first command and this one are both meant for the drawing in its changed state, so type
    // and both positions must agree.
    EXPECT_EQ(again->GetType(), undo->GetType());
    EXPECT_TRUE(again->GetPosition() == undo->GetPosition());
    EXPECT_TRUE(again->GetSecondPosition() == undo->GetSecondPosition());
}

INSTANTIATE_TEST_SUITE_P(Types, DT_SwapTextLayerCommandCases, ::testing::ValuesIn(kSwapCases),
                         [](const ::testing::TestParamInfo<SwapCase>& info) { return info.param.name; });

TEST_F(DT_SwapTextLayerCommandTest, AMissingNodeChangesNothing)
{
    // Both commands are built while the node exists, as they take it by reference; the erase then
    // leaves them with a position where it no longer stands.
    DT_SwapTextLayerCommand remove(*m_two, UT_NodePosition(m_two), Drawing(), DT_SwapTextLayerCommand::Remove, nullptr);
    DT_SwapTextLayerCommand edit(*m_two, UT_NodePosition(m_two), Drawing(), DT_SwapTextLayerCommand::Edit, nullptr);
    Drawing().Erase(m_two);
    const SwapTextBytes before = StoredTextDrawing(Drawing());
    // A null inverse tells the caller that nothing was done and that there is nothing to take
    // back.
    EXPECT_EQ(std::unique_ptr<UT_Command>(remove.Execute()), nullptr);
    EXPECT_EQ(std::unique_ptr<UT_Command>(edit.Execute()), nullptr);
    EXPECT_EQ(StoredTextDrawing(Drawing()), before);
}

TEST_F(DT_SwapTextLayerCommandTest, ADeletedDrawingIsReportedAndNothingChanges)
{
    DT_SwapTextLayerCommand remove(*m_two, UT_NodePosition(m_two), Drawing(), DT_SwapTextLayerCommand::Remove, nullptr);
    // Makes sure the command names the very drawing that is deleted next; otherwise the error
    // below would prove nothing.
    ASSERT_EQ(remove.GetDrawingKey().GetDrawingId(), Ink().GetCellDrawingId(0));
    Ink().DeleteDrawing(Ink().GetCellDrawingId(0));
    try {
        std::unique_ptr<UT_Command> inverse(remove.Execute());
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        // The whole text is compared, so rewording the error means changing it here too.
        EXPECT_EQ(std::string(error.what()), "DT_VectorDrawingCommand::GetDrawingWithInfo invalid drawing");
    }
}

TEST_F(DT_SwapTextLayerCommandTest, ExecutingGoesBackToTheCellWhereTheCommandWasMade)
{
    const CSelection edited = AS_GlobalCellIteratorObservable.GetCurrentPos();
    DT_SwapTextLayerCommand edit(*m_one, UT_NodePosition(m_one), Drawing(), DT_SwapTextLayerCommand::Edit, nullptr);
    GoTo(Ink(), 2);
    ASSERT_FALSE(AS_GlobalCellIteratorObservable.GetCurrentPos() == edited);
    std::unique_ptr<UT_Command> redo(edit.Execute());
    EXPECT_TRUE(edit.HasChangedSelection());
    EXPECT_TRUE(AS_GlobalCellIteratorObservable.GetCurrentPos() == edited);
    std::unique_ptr<UT_Command> undo(redo->Execute());
    // The first execution had to go back to the other cell. The inverse ran with that cell already
    // current, so it reports no change of selection.
    EXPECT_FALSE(dynamic_cast<DT_SwapTextLayerCommand&>(*redo).HasChangedSelection());
}
