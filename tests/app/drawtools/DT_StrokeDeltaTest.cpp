/*
 * Checks that an edit of a drawing, captured as a command, can be undone and redone from just the
 * strokes it removed and added. The fixture builds a drawing of two layers; Capture runs an edit
 * on it and returns the command, whose journal entries hold the deltas. Executing a command
 * changes the drawing and returns the opposite command, so the tests chain undo, redo and undo and
 * compare text dumps of the drawing. Further tests store a command, load it again and run it, and
 * feed cut or altered bytes to the loader.
 */
#include "app/drawtools/DT_StrokeDelta.h"

#include "app/drawtools/DT_UtilCommand.h"
#include "app/drawtools/DT_VectorDrawingCommand.h"
#include "app/drawtools/support/CapturedEdit.h"
#include "app/drawtools/support/DrawToolsFixture.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorDrawingRecord.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/support/DrawingInvariants.h"
#include "graphics/support/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace DrawingTestSupport;

// Everything of a drawing an undo must give back: its stored form and, per layer in list order, whether it is known
// to be planar (unless told otherwise) and each stroke's serial, new mark, colour references (the objects themselves,
// not only their ids, unless told otherwise), line style, cut flags, path and the right turns at both ends.
std::string DT_StrokeDeltaTest_Dump(GR_VectorDrawingObj const& drawing, bool colourObjects = true,
                                    bool planarMarks = true)
{
    std::ostringstream out;
    {
        DB_MemFile file;
        CPersistentStore store(file, true);
        // The stored form comes first, so that a difference in anything the record keeps shows up
        // even if the readable part below leaves it out.
        GR_VectorDrawingRecord::Store(drawing, store);
        out << "bytes";
        for (std::size_t i = 0; i < file.GetLength(); ++i)
            out << int(file.GetBuffer()[i]) << ',';
        out << '\n';
    }
    for (GR_Layer const* layer : LayersOf(drawing)) {
        out << "layer " << int(layer->GetLayerType());
        if (planarMarks)
            out << " planar " << layer->IsCheckedPlanar();
        out << '\n';
        // Strokes are written in list order, so a stroke given back at the wrong index changes the
        // dump even if the stroke itself is right.
        for (GR_VectorStroke const* stroke : layer->GetStrokes()) {
            // Of the flags only the new mark belongs to the drawing; the others are work marks.
            out << stroke->GetSerial() << " new " << stroke->HasFlag(GR_VectorStroke::NewMark);
            // Addresses, not ids: a colour made again with the same id counts as a difference.
            // They hold only within one run and must be left out for colours that were loaded.
            if (colourObjects)
                out << " colours " << static_cast<void const*>(stroke->GetColor(GR_VectorStroke::Side0).Get()) << ' '
                    << static_cast<void const*>(stroke->GetColor(GR_VectorStroke::Side1).Get());
            out << " style " << int(stroke->GetLineStyle().GetLineType()) << '/'
                << stroke->GetLineStyle().GetColorID().Value() << " cuts "
                << stroke->GetEndFlag(GR_StrokeAccess::FirstEnd) << stroke->GetEndFlag(GR_StrokeAccess::LastEnd)
                << " path";
            GR_BezierPath2d const& path = stroke->GetPath();
            for (unsigned k = 0; k < path.GetNumPoints(); ++k)
                out << ' ' << path.GetPoint(k).x << ',' << path.GetPoint(k).y;
            for (auto extremity : {GR_StrokeAccess::FirstEnd, GR_StrokeAccess::LastEnd}) {
                // The right turn is written by serial, with 0 where there is none, so the links
                // between strokes are compared without depending on stroke addresses.
                GR_StrokeAccess const turn = stroke->GetRightTurn(extremity);
                out << " turn " << (turn.GetStroke() ? turn.GetStroke()->GetSerial() : 0) << '/'
                    << int(turn.GetExtremity());
            }
            out << '\n';
        }
    }
    return out.str();
}

// A drawing "1" of "Ink" with two layers: a long line with a closed square above it, and below them a layer of two
// lines; an editing interface bound to it.
class DT_StrokeDeltaTest : public DrawToolsFixture
{
protected:
    void SetUp() override
    {
        // The base has to run first, since the cell and its drawing used below come from it.
        DrawToolsFixture::SetUp();
        m_access = std::make_unique<GR_DrawingAccess>(nullptr);
        m_drawing = dynamic_cast<GR_VectorDrawingObj*>(Ink().GetDrawing(0u)->GetDrawingObj());
        ASSERT_NE(m_drawing, nullptr);
        m_access->SetCurrentDrawing(m_drawing);
        // The first layer added gets index 0 and the next one index 1; Bottom() and Top() depend
        // on this order.
        ASSERT_NE(AddLayerOfPaths(*m_access,
                                  {MakePolylinePath({{0, -50}, {100, -50}}), MakePolylinePath({{0, -70}, {100, -70}})}),
                  nullptr);
        ASSERT_NE(
            AddLayerOfPaths(*m_access, {MakePolylinePath({{-100, 0}, {200, 0}}), MakeRectanglePath(10, 10, 60, 60),
                                        MakePolylinePath({{0, 90}, {50, 90}})}),
            nullptr);
    }
    void TearDown() override
    {
        // The access is bound to the drawing, so it is let go before the base takes the project
        // down.
        m_access.reset();
        DrawToolsFixture::TearDown();
    }

    std::unique_ptr<DT_VectorDrawingCommand> Capture(std::function<void(GR_DrawingAccess&)> const& edit)
    {
        return CapturedEdit::Capture(*m_access, edit);
    }

public:
    // Public because the edits of the case table reach the fixture through a plain reference to
    // this class, which protected members would not allow from a derived test. The layer is looked
    // up on each call and not kept.
    GR_Layer& Top() { return *m_drawing->GetLayerAt(1u); }
    GR_Layer& Bottom() { return *m_drawing->GetLayerAt(0u); }

protected:
    std::unique_ptr<GR_DrawingAccess> m_access;
    // Not owned: the drawing belongs to the cell of the fixture's project.
    GR_VectorDrawingObj* m_drawing = nullptr;
};

struct DT_StrokeDeltaTest_Case
{
    char const* name;
    std::function<void(DT_StrokeDeltaTest&, GR_DrawingAccess&)> edit;
};

void DT_StrokeDeltaTest_Insert(GR_DrawingAccess& access, GR_Layer& layer, GR_BezierPath2d const& path)
{
    // No colour on either side, so the inserted stroke brings only a line into the layer and no
    // paint of its own.
    access.Insert(MakeStrokeData(path, {}, {}, MakeHairLine(1)), &layer);
}

TEST_F(DT_StrokeDeltaTest, UndoAndRedoGiveBackTheVeryDrawingStrokeByStroke)
{
    std::vector<DT_StrokeDeltaTest_Case> const cases = {
        {"a cut",
         [](DT_StrokeDeltaTest& test, GR_DrawingAccess& access) {
             GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
             // The line at x 30 meets all three strokes of the top layer: the long line at y 0,
             // the square on its lower and upper edge, and the short line at y 90. Undo must join
             // all of them again.
             DT_StrokeDeltaTest_Insert(access, test.Top(), MakePolylinePath({{30, 100}, {30, -20}}));
             guard.Commit();
         }},
        {"a paint",
         [](DT_StrokeDeltaTest& test, GR_DrawingAccess& access) {
             GR_Contour const* square = test.Top().FindContainingContour({20, 20});
             // A failure here leaves only the lambda. The test is then stopped by the checks after
             // Capture, as no edit was made.
             ASSERT_NE(square, nullptr);
             access.SetContourColor(square, MakeColor(7));
         }},
        {"a delete in the middle of the list",
         [](DT_StrokeDeltaTest& test, GR_DrawingAccess& access) {
             GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
             // Index 1 is the middle one of three, so undo has to put the stroke back between its
             // neighbours and not at the end.
             access.Erase(test.Top().GetStrokeSnapshot().at(1));
             guard.Commit();
         }},
        {"an edit of two layers, a stroke moved between them",
         [](DT_StrokeDeltaTest& test, GR_DrawingAccess& access) {
             {
                 GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
                 // Runs from y -90 to -30 at x 50 and so cuts both lines of the bottom layer, at
                 // -70 and at -50, before a stroke from the top layer joins them.
                 DT_StrokeDeltaTest_Insert(access, test.Bottom(), MakePolylinePath({{50, -90}, {50, -30}}));
                 access.Move(test.Top().GetStrokeSnapshot().front(), &test.Bottom());
                 guard.Commit();
             }
             // A second bracket of the same edit changes the same layers again.
             GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
             access.Erase(test.Bottom().GetStrokeSnapshot().front());
             // At y 95 it passes above the short line at 90 and cuts nothing, so this bracket is a
             // plain insert on top and an erase below.
             DT_StrokeDeltaTest_Insert(access, test.Top(), MakePolylinePath({{0, 95}, {100, 95}}));
             guard.Commit();
         }},
        {"deletes against the order of the list, over two brackets",
         [](DT_StrokeDeltaTest& test, GR_DrawingAccess& access) {
             {
                 GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
                 // The last stroke goes first and the first one after it. Undo gives the old order
                 // back only if each returns to the index it had.
                 access.Erase(test.Top().GetStrokeSnapshot().back());
                 guard.Commit();
             }
             GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
             access.Erase(test.Top().GetStrokeSnapshot().front());
             guard.Commit();
         }},
        {"a delete of a stroke whose path a copy in the other layer shares",
         [](DT_StrokeDeltaTest& test, GR_DrawingAccess& access) {
             {
                 GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
                 access.Copy(test.Top().GetStrokeSnapshot().back(), &test.Bottom());
                 guard.Commit();
             }
             // The path store orders the strokes of a path by serial: the stroke made again must enter it with its
             // own serial, or the copy's removal loses track of it.
             GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
             access.Erase(test.Top().GetStrokeSnapshot().back());
             guard.Commit();
         }},
    };
    for (DT_StrokeDeltaTest_Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const before = DT_StrokeDeltaTest_Dump(*m_drawing);
        auto command = Capture([&](GR_DrawingAccess& access) { c.edit(*this, access); });
        ASSERT_NE(command, nullptr);
        std::string const after = DT_StrokeDeltaTest_Dump(*m_drawing);
        // An edit that changed nothing would let all the comparisons below pass without proving
        // anything.
        ASSERT_NE(after, before);
        // Each journal entry must be a stroke delta with no snapshot beside it, or the undo could
        // succeed without the delta being used.
        for (auto const& entry : command->GetJournal()) {
            EXPECT_EQ(entry.m_type, DT_VectorDrawingCommand::s_strokesChanged);
            EXPECT_FALSE(entry.m_snapshot);
        }
        // Execute runs the undo and hands back the redo, which the caller owns.
        std::unique_ptr<UT_Command> redo(command->Execute());
        EXPECT_EQ(DT_StrokeDeltaTest_Dump(*m_drawing), before);
        EXPECT_TRUE(DrawingInvariantsHold(*m_drawing));
        std::unique_ptr<UT_Command> undo(redo->Execute());
        EXPECT_EQ(DT_StrokeDeltaTest_Dump(*m_drawing), after);
        // The second undo uses a command built by the redo and not the captured one, so it shows
        // that deltas made while undoing and redoing are complete too.
        std::unique_ptr<UT_Command> again(undo->Execute());
        EXPECT_EQ(DT_StrokeDeltaTest_Dump(*m_drawing), before);
        EXPECT_TRUE(DrawingInvariantsHold(*m_drawing));
    }
}

TEST_F(DT_StrokeDeltaTest, ACutKeepsOnlyTheStrokesItReplaced)
{
    int const strokes = CountStrokes(*m_drawing);
    auto command = Capture([this](GR_DrawingAccess& access) {
        GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
        // Crosses the long line only.
        DT_StrokeDeltaTest_Insert(access, Top(), MakePolylinePath({{150, 30}, {150, -30}}));
        guard.Commit();
    });
    ASSERT_EQ(command->GetJournal().size(), 1u);
    DT_StrokeDelta const& delta = *command->GetJournal().front().m_delta;
    ASSERT_EQ(delta.m_removed.size(), 1u);
    // The long line was the first path of its layer, so the delta remembers index 0 for it.
    EXPECT_EQ(delta.m_removed.front().m_index, 0);
    // Two halves of the long line, two of the new one.
    EXPECT_EQ(delta.m_added.size(), 4u);
    // Four strokes added and one removed make three more. The strokes that were not cut do not
    // appear in the delta at all.
    EXPECT_EQ(CountStrokes(*m_drawing), strokes + 3);
}

std::vector<unsigned char> DT_StrokeDeltaTest_StoredTree(UT_Command const* command)
{
    DB_MemFile file;
    CPersistentStore store(file, true);
    DT_Util::StoreCommand(store, command);
    // The bytes are copied out because the file ends with this function.
    return std::vector<unsigned char>(file.GetBuffer(), file.GetBuffer() + file.GetLength());
}

TEST_F(DT_StrokeDeltaTest, AStoredDeltaReadsBackAndUndoesTheEdit)
{
    GR_Contour const* square = Top().FindContainingContour({20, 20});
    ASSERT_NE(square, nullptr);
    // Painted before the capture, so the colour is part of the state to give back and the stored
    // strokes of the square have to carry it.
    m_access->SetContourColor(square, MakeColor(3));
    // A delta read back makes no claim that the layer it gives back is planar.
    std::string const before = DT_StrokeDeltaTest_Dump(*m_drawing, false, false);
    auto command = Capture([this](GR_DrawingAccess& access) {
        GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
        DT_StrokeDeltaTest_Insert(access, Top(), MakePolylinePath({{30, 100}, {30, -20}}));
        // An erase in the other layer makes the stored command cover two layers and not just the
        // cut.
        access.Erase(Bottom().GetStrokeSnapshot().back());
        guard.Commit();
    });
    ASSERT_NE(DT_StrokeDeltaTest_Dump(*m_drawing, false, false), before);
    std::vector<unsigned char> const bytes = DT_StrokeDeltaTest_StoredTree(command.get());
    DB_MemFile file;
    file.Write(bytes.data(), bytes.size());
    // Back to the start after writing, so that the load reads from the first byte.
    file.Reset();
    CPersistentStore store(file, true);
    std::unique_ptr<UT_Command> loaded(DT_Util::LoadCommand(store));
    ASSERT_NE(loaded, nullptr);
    // Storing the loaded command again must give the same bytes, which shows that loading dropped
    // nothing the stored form holds.
    EXPECT_EQ(DT_StrokeDeltaTest_StoredTree(loaded.get()), bytes);
    // The loaded command has to run on the drawing as the edit left it, because its indices and
    // serials refer to that state.
    std::unique_ptr<UT_Command> redo(loaded->Execute());
    // Colours read back are new references of the same colours: all else is as it was, serials included.
    EXPECT_EQ(DT_StrokeDeltaTest_Dump(*m_drawing, false, false), before);
    EXPECT_TRUE(DrawingInvariantsHold(*m_drawing));
}

TEST_F(DT_StrokeDeltaTest, DamagedDeltasThrowTheirError)
{
    auto command = Capture([this](GR_DrawingAccess& access) {
        GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
        DT_StrokeDeltaTest_Insert(access, Top(), MakePolylinePath({{30, 100}, {30, -20}}));
        guard.Commit();
    });
    DB_MemFile file;
    {
        CPersistentStore store(file, true);
        // Only the delta is stored here, without the command around it, so the loader under test
        // meets its own data from the first byte.
        command->GetJournal().front().m_delta->Store(store);
    }
    std::vector<unsigned char> const bytes(file.GetBuffer(), file.GetBuffer() + file.GetLength());
    // The first stroke count sits in bytes 4 to 7, so these cuts end before anything, before the
    // count, just after it, halfway through, and one byte short of the whole. Each of them must
    // throw and not give a partly filled delta as a success.
    for (std::size_t length : {std::size_t{0}, std::size_t{3}, std::size_t{9}, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(length);
        DB_MemFile cut;
        cut.Write(bytes.data(), length);
        cut.Reset();
        CPersistentStore store(cut, true);
        // A new delta for each length, so nothing left by one failed load can affect the next.
        DT_StrokeDelta delta;
        EXPECT_THROW(delta.Load(store), DB_Exception);
    }
    // A huge count in place of the first stroke count.
    std::vector<unsigned char> huge = bytes;
    // Four bytes of 0xff give a count with all bits set in either byte order. The length of the
    // data stays the same, so the error has to come from the count and not from a missing end.
    for (std::size_t i = 4; i < 8; ++i)
        huge[i] = 0xff;
    DB_MemFile damaged;
    damaged.Write(huge.data(), huge.size());
    damaged.Reset();
    CPersistentStore store(damaged, true);
    DT_StrokeDelta delta;
    EXPECT_THROW(delta.Load(store), DB_Exception);
}

} // namespace
