/*
 * Tests the commands that record edits of a vector drawing and undo them. An edit made through the
 * fixture's GR_DrawingAccess is captured as a DT_VectorDrawingCommand; executing it restores the
 * drawing and returns the opposite command, which the caller owns. Results are mostly judged by
 * storing the drawing before and after and comparing the bytes. Further tests store command trees
 * and load them again, and replay random edits to check that the stroke grid kept across undo and
 * redo names the same strokes as one built afresh.
 */
#include "app/drawtools/DT_VectorDrawingCommand.h"

#include "app/drawtools/DT_UtilCommand.h"
#include "app/drawtools/support/CapturedEdit.h"
#include "app/drawtools/support/DrawToolsFixture.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/drawing/GR_GeometricHashTable.h"
#include "graphics/drawing/GR_LayerNode.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorDrawingRecord.h"
#include "graphics/support/DrawingInvariants.h"
#include "graphics/support/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace DrawingTestSupport;

using Event = DT_VectorDrawingCommand::Event;
using Bytes = std::vector<unsigned char>;

Bytes BytesOf(DB_MemFile const& file)
{
    return Bytes(file.GetBuffer(), file.GetBuffer() + file.GetLength());
}

// The stored form serves as the drawing's identity in these tests: two states count as the same
// when their bytes are equal.
Bytes StoredDrawing(GR_VectorDrawingObj const& drawing)
{
    DB_MemFile file;
    CPersistentStore store(file, true);
    GR_VectorDrawingRecord::Store(drawing, store);
    return BytesOf(file);
}

// Accepts null, which is stored like an empty group.
Bytes StoredTree(UT_Command const* command)
{
    DB_MemFile file;
    CPersistentStore store(file, true);
    DT_Util::StoreCommand(store, command);
    return BytesOf(file);
}

std::unique_ptr<UT_Command> LoadTree(Bytes const& bytes)
{
    DB_MemFile file;
    file.Write(bytes.data(), bytes.size());
    CPersistentStore store(file, true);
    return std::unique_ptr<UT_Command>(DT_Util::LoadCommand(store));
}

// Reads four bytes with the lowest first, starting from the highest: 3, 0, 0, 0 gives 3. An offset
// too near the end makes at() throw.
std::int32_t TagAt(Bytes const& bytes, std::size_t offset)
{
    std::int32_t tag = 0;
    for (int i = 3; i >= 0; --i)
        tag = (tag << 8) | bytes.at(offset + static_cast<std::size_t>(i));
    return tag;
}

// A project whose drawing "1" of "Ink" holds one layer of one stroke, and an editing interface bound to it.
class DT_VectorDrawingCommandTest : public DrawToolsFixture
{
protected:
    void SetUp() override
    {
        DrawToolsFixture::SetUp();
        // The access starts without a drawing and is then bound to frame 0. The first layer goes
        // in before anything is captured, so it belongs to the starting state of every test and to
        // no command.
        m_access = std::make_unique<GR_DrawingAccess>(nullptr);
        Bind(DrawingAt(0));
        ASSERT_NE(AddLayerOfPaths(*m_access, {MakePolylinePath({{0, 0}, {100, 0}})}), nullptr);
    }
    void TearDown() override
    {
        // The access is bound to a drawing of the project, so it goes before the base takes the
        // project down.
        m_access.reset();
        DrawToolsFixture::TearDown();
    }

    GR_VectorDrawingObj& DrawingAt(int frame)
    {
        auto* drawing =
            dynamic_cast<GR_VectorDrawingObj*>(Ink().GetDrawing(static_cast<unsigned>(frame))->GetDrawingObj());
        EXPECT_NE(drawing, nullptr);
        return *drawing;
    }
    void Bind(GR_VectorDrawingObj& drawing) { m_access->SetCurrentDrawing(&drawing); }
    GR_DrawingAccess& Access() { return *m_access; }

    // The command an edit gives, as a tool capturing it for itself gets it.
    std::unique_ptr<DT_VectorDrawingCommand> Capture(std::function<void(GR_DrawingAccess&)> const& edit)
    {
        return CapturedEdit::Capture(*m_access, edit);
    }

    // Static and given the access, because it is called from inside the edits that Capture runs.
    // The stroke is a level line from x 0 to 100; the tests use a different y each time, so that
    // the strokes do not meet.
    static void AddStrokeTo(GR_DrawingAccess& access, unsigned layerIndex, double y)
    {
        GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
        GR_Layer* layer = access.GetCurrentDrawing()->GetLayerAt(layerIndex);
        access.Insert(MakeStrokeData(MakePolylinePath({{0, y}, {100, y}}), {}, {}, MakeHairLine(1)), layer);
        guard.Commit();
    }

private:
    std::unique_ptr<GR_DrawingAccess> m_access;
};

// --- Recording ---------------------------------------------------------------------------------------------------

struct JournalCase
{
    char const* name;
    // Run while the command is being captured.
    std::function<void(GR_DrawingAccess&)> edit;
    // Entry types in recording order, and which carry a snapshot.
    std::vector<std::uint32_t> types;
    // Runs parallel to types, one flag for each entry.
    std::vector<bool> snapshots;
};

TEST_F(DT_VectorDrawingCommandTest, TheJournalKeepsWhatUndoNeedsAndNothingMore)
{
    std::vector<JournalCase> const cases = {
        {"no change",
         [](GR_DrawingAccess& access) {
             GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
             guard.Commit();
         },
         {},
         {}},
        {"modified twice then erased",
         [](GR_DrawingAccess& access) {
             // Two additions to one layer are expected to give a single entry, and the erase one
             // more with a snapshot of the layer.
             AddStrokeTo(access, 0, 10);
             AddStrokeTo(access, 0, 20);
             access.EraseNodeAt(Position({0, 0}));
         },
         // The strokes added before the erase, then the layer as it was erased.
         {DT_VectorDrawingCommand::s_strokesChanged, Event::NodeErased},
         {false, true}},
        {"layer inserted then erased",
         [](GR_DrawingAccess& access) {
             // A layer that comes and goes within one command leaves nothing to undo, so no entry
             // is expected.
             AddLayerOfPaths(access, {MakePolylinePath({{0, 50}, {100, 50}})});
             access.EraseNodeAt(Position({0, 1}));
         },
         {},
         {}},
        {"group inserted then erased",
         [](GR_DrawingAccess& access) {
             {
                 GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
                 // Unlike the layer above, a group made and erased again is expected to keep both
                 // entries, the erase with its snapshot.
                 access.CreateGroupNodeAt(Position({0, 1}));
                 guard.Commit();
             }
             access.EraseNodeAt(Position({0, 1}));
         },
         {Event::NodeCreated, Event::NodeErased},
         {false, true}},
    };
    for (JournalCase const& c : cases) {
        SCOPED_TRACE(c.name);
        GR_VectorDrawingObj& drawing = DrawingAt(0);
        Bytes const before = StoredDrawing(drawing);
        std::unique_ptr<DT_VectorDrawingCommand> command = Capture(c.edit);
        if (c.types.empty()) {
            // An edit without effect may give no command or an empty one. Executing an empty one
            // has to return null and leave the drawing alone.
            EXPECT_TRUE(!command || command->IsEmpty());
            if (command) {
                EXPECT_EQ(command->Execute(), nullptr);
            }
            EXPECT_EQ(StoredDrawing(drawing), before);
            continue;
        }
        ASSERT_NE(command, nullptr);
        std::vector<std::uint32_t> types;
        std::vector<bool> snapshots;
        for (auto const& entry : command->GetJournal()) {
            types.push_back(entry.m_type);
            snapshots.push_back(static_cast<bool>(entry.m_snapshot));
        }
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(snapshots, c.snapshots);
        // Held only to free the opposite command that Execute returns.
        std::unique_ptr<UT_Command> redo(command->Execute());
        EXPECT_EQ(StoredDrawing(drawing), before);
    }
}

TEST_F(DT_VectorDrawingCommandTest, AnErasedLayerComesBackAsItWasBeforeItsFirstChangeAndWhereItWas)
{
    GR_VectorDrawingObj& drawing = DrawingAt(0);
    AddLayerOfPaths(Access(), {MakePolylinePath({{0, 80}, {100, 80}})});
    Bytes const before = StoredDrawing(drawing);
    auto command = Capture([](GR_DrawingAccess& access) {
        AddStrokeTo(access, 0, 10);
        AddStrokeTo(access, 0, 20);
        access.EraseNodeAt(Position({0, 0}));
    });
    // One entry for both added strokes and one for the erase, each naming the layer's place before
    // it was erased.
    ASSERT_EQ(command->GetJournal().size(), 2u);
    EXPECT_EQ(command->GetJournal().front().m_position, Position({0, 0}));
    EXPECT_EQ(command->GetJournal().back().m_position, Position({0, 0}));
    std::unique_ptr<UT_Command> redo(command->Execute());
    EXPECT_EQ(StoredDrawing(drawing), before);
    EXPECT_EQ(CountLayers(drawing), 2);
    // The stroke of the fixture's layer and the one at y 80. The strokes at 10 and 20 were added
    // within the command and must be gone again.
    EXPECT_EQ(CountStrokes(drawing), 2);
}

TEST_F(DT_VectorDrawingCommandTest, UndoRedoUndoGiveTheSameDrawingsByteForByte)
{
    GR_VectorDrawingObj& drawing = DrawingAt(0);
    Bytes const before = StoredDrawing(drawing);
    // Mixes a changed layer, a new layer and a move, so that undoing has to take them back in the
    // right order: the move refers to places that exist only once the new layer is there.
    auto command = Capture([](GR_DrawingAccess& access) {
        AddStrokeTo(access, 0, 30);
        AddLayerOfPaths(access, {MakePolylinePath({{0, 60}, {100, 60}})});
        access.MoveNode(Position({0, 0}), Position({0, 1}));
    });
    Bytes const after = StoredDrawing(drawing);
    // Without a change here the comparisons below would hold for a command that does nothing.
    ASSERT_NE(before, after);
    std::unique_ptr<UT_Command> redo(command->Execute());
    EXPECT_EQ(StoredDrawing(drawing), before);
    // Each Execute returns the command for the way back, so the three calls go undo, redo, undo,
    // each on a command made by the one before.
    std::unique_ptr<UT_Command> undo(redo->Execute());
    EXPECT_EQ(StoredDrawing(drawing), after);
    std::unique_ptr<UT_Command> redoAgain(undo->Execute());
    EXPECT_EQ(StoredDrawing(drawing), before);
    EXPECT_TRUE(DrawingInvariantsHold(drawing));
}

TEST_F(DT_VectorDrawingCommandTest, UndoGoesBackToTheCellOfTheLastChange)
{
    CSelection const edited = AS_GlobalCellIteratorObservable.GetCurrentPos();
    auto command = Capture([](GR_DrawingAccess& access) { AddStrokeTo(access, 0, 30); });
    // Leaves the edited cell, so that the undo has somewhere to return from.
    GoTo(Ink(), 2);
    ASSERT_FALSE(AS_GlobalCellIteratorObservable.GetCurrentPos() == edited);
    std::unique_ptr<UT_Command> redo(command->Execute());
    EXPECT_TRUE(AS_GlobalCellIteratorObservable.GetCurrentPos() == edited);
    EXPECT_TRUE(command->GetJournal().back().m_levels == AS_GlobalCellIteratorObservable.GetAbsoluteSelection());
}

TEST_F(DT_VectorDrawingCommandTest, FindingTheDrawingLoadsNoOtherDrawing)
{
    AS_DopeSheetDrawingObj* other = Ink().GetDrawing(2u);
    // Drops the drawing of the other cell, so that the null check below can tell whether the
    // search loaded it.
    other->DeleteDrawing();
    // Belongs to no cell, so the search has to look through everything before it gives the key of
    // -1 values.
    GR_VectorDrawingObj stranger;
    EXPECT_EQ(DT_VectorDrawingCommand::GetDrawingId(stranger),
              AS_DrawingKey(AS_DopeSheetId(-1), AS_CommonLevelId(), -1));
    EXPECT_EQ(other->GetLoadedDrawingObj(), nullptr);
    AS_DrawingKey const key = DT_VectorDrawingCommand::GetDrawingId(DrawingAt(0));
    EXPECT_EQ(key.GetDrawingId(), Ink().GetCellDrawingId(0));
    EXPECT_EQ(key.GetCommonLevelId(), Ink().GetCommonLevelId());
}

TEST_F(DT_VectorDrawingCommandTest, AnUndoWithAMissingTargetChangesNothing)
{
    GR_VectorDrawingObj& first = DrawingAt(0);
    GR_VectorDrawingObj& second = DrawingAt(2);
    // A listener is attached by hand because the edit spans two drawings, with Bind called between
    // the changes. Both changes end up in the one command that Retrieve gives.
    DT_Util::UndoListener listener;
    Access().AddListener(&listener);
    Bind(second);
    AddLayerOfPaths(Access(), {MakePolylinePath({{0, 5}, {100, 5}})});
    Bind(first);
    AddStrokeTo(Access(), 0, 40);
    Access().RemoveListener(&listener);
    std::unique_ptr<DT_VectorDrawingCommand> command(listener.Retrieve());
    ASSERT_NE(command, nullptr);
    Bytes const firstAfter = StoredDrawing(first);
    Access().SetCurrentDrawing(nullptr);
    // Removes the drawing that was changed first.
    Ink().DeleteDrawing(Ink().GetCellDrawingId(2));
    try {
        std::unique_ptr<UT_Command> redo(command->Execute());
        FAIL() << "no error";
    } catch (std::runtime_error const& error) {
        EXPECT_EQ(std::string(error.what()), "DT_VectorDrawingCommand::GetDrawingWithInfo invalid drawing");
    }
    // The first drawing still exists and its change was the last one made, yet it must stay as it
    // is: the targets have to be found before anything is undone.
    EXPECT_EQ(StoredDrawing(first), firstAfter);
}

// --- Command trees -----------------------------------------------------------------------------------------------

TEST_F(DT_VectorDrawingCommandTest, CommandTreesRoundTripAndKeepTheirScene)
{
    auto group = std::make_unique<UT_ComplexCommand>();
    // The group takes over the raw pointer, hence the release.
    group->AddCommand(Capture([](GR_DrawingAccess& access) { AddStrokeTo(access, 0, 10); }).release());
    group->AddCommand(Capture([](GR_DrawingAccess& access) { AddStrokeTo(access, 0, 20); }).release());
    // Has no drawing behind it; it only carries a scene id and a flag that must survive storing.
    auto elsewhere = std::make_unique<DT_VectorDrawingCommand>(nullptr, AS_DopeSheetId(77), true);
    group->AddCommand(elsewhere.release());
    Bytes const bytes = StoredTree(group.get());
    // The tree begins with the number of commands, 3, and the next four bytes begin the first of
    // them, where a single command has the tag 1.
    EXPECT_EQ(TagAt(bytes, 0), 3);
    EXPECT_EQ(TagAt(bytes, 4), 1);
    std::unique_ptr<UT_Command> loaded = LoadTree(bytes);
    auto* tree = dynamic_cast<UT_ComplexCommand*>(loaded.get());
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->GetCount(), 3u);
    // Storing the loaded tree again has to give the same bytes, which covers what the casts below
    // do not look at.
    EXPECT_EQ(StoredTree(loaded.get()), bytes);
    auto const* third = dynamic_cast<DT_VectorDrawingCommand const*>(tree->GetCommand(2));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetSceneId().GetId(), 77);
    EXPECT_TRUE(third->IsToolAware());
}

TEST_F(DT_VectorDrawingCommandTest, SmallGroupsAreReadBackAsWritten)
{
    // Null and an empty group are both written as the tag 0 and both read back as null.
    EXPECT_EQ(StoredTree(nullptr), Bytes({0, 0, 0, 0}));
    UT_ComplexCommand empty;
    EXPECT_EQ(StoredTree(&empty), Bytes({0, 0, 0, 0}));
    EXPECT_EQ(LoadTree(StoredTree(&empty)), nullptr);

    UT_ComplexCommand single;
    single.AddCommand(Capture([](GR_DrawingAccess& access) { AddStrokeTo(access, 0, 10); }).release());
    Bytes const bytes = StoredTree(&single);
    // A group of one is written as its command alone, so it comes back as a
    // DT_VectorDrawingCommand and not as a group.
    EXPECT_EQ(TagAt(bytes, 0), 1);
    std::unique_ptr<UT_Command> loaded = LoadTree(bytes);
    ASSERT_NE(dynamic_cast<DT_VectorDrawingCommand*>(loaded.get()), nullptr);
    EXPECT_EQ(StoredTree(loaded.get()), bytes);
}

TEST_F(DT_VectorDrawingCommandTest, ALoadedCommandUndoesTheEdit)
{
    GR_VectorDrawingObj& drawing = DrawingAt(0);
    Bytes const before = StoredDrawing(drawing);
    auto command = Capture([](GR_DrawingAccess& access) {
        AddStrokeTo(access, 0, 10);
        access.EraseNodeAt(Position({0, 0}));
    });
    // The captured command itself is never executed. The loaded one has to find its drawing from
    // what was stored and bring the layer back from the stored snapshot.
    std::unique_ptr<UT_Command> loaded = LoadTree(StoredTree(command.get()));
    std::unique_ptr<UT_Command> redo(loaded->Execute());
    EXPECT_EQ(StoredDrawing(drawing), before);
}

TEST_F(DT_VectorDrawingCommandTest, DamagedTreesThrowTheirError)
{
    auto command = Capture([](GR_DrawingAccess& access) { AddStrokeTo(access, 0, 10); });
    UT_ComplexCommand group;
    group.AddCommand(command.release());
    group.AddCommand(Capture([](GR_DrawingAccess& access) { AddStrokeTo(access, 0, 20); }).release());
    Bytes const bytes = StoredTree(&group);
    // The cuts fall inside the first tag, one byte past the second tag, in the middle, and one
    // byte short of the end.
    for (std::size_t length : {std::size_t{2}, std::size_t{9}, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(length);
        Bytes const cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(LoadTree(cut), DB_Exception);
    }
    // Reads as the tag -1.
    Bytes negative = {0xff, 0xff, 0xff, 0xff};
    EXPECT_THROW(LoadTree(negative), DB_Exception);
}

} // namespace

// --- The kept stroke grid ----------------------------------------------------------------------------------------

namespace {

// Counts the direct children of the root only, not what lies inside a group; a drawing without a
// root gives 0.
unsigned TopLevelCount(GR_VectorDrawingObj const& drawing)
{
    unsigned count = 0;
    for (UT_Node const* node = drawing.GetRootnode() ? drawing.GetRootnode()->GetFirstChild() : nullptr; node;
         node = node->GetNext())
        ++count;
    return count;
}

// A stroke can have several runs in one cell. The set names it once and ignores the order of the
// runs, so two grids filled in a different order still compare equal.
std::set<GR_VectorStroke const*> StrokesOfCell(GR_GeometricHashTable const& grid, std::int32_t cell)
{
    std::set<GR_VectorStroke const*> strokes;
    for (auto const* run = grid.GetCell(cell); run; run = run->m_next)
        strokes.insert(run->m_stroke);
    return strokes;
}

// The cells of a grid over the same box, built from the drawing's layers: the number of cells naming other strokes.
int CellsUnlikeARebuild(GR_GeometricHashTable const& kept, GR_VectorDrawingObj const& drawing)
{
    // Made with the same box, columns and cell width, so that a cell number means the same place
    // in both grids.
    GR_GeometricHashTable fresh(kept.GetGridBox(), kept.GetColumns(), kept.GetCellWidth());
    EXPECT_EQ(fresh.GetGridBox().GetMin(), kept.GetGridBox().GetMin());
    EXPECT_EQ(fresh.GetGridBox().GetMax(), kept.GetGridBox().GetMax());
    for (GR_LayerNode const* node = drawing.GetBottomLayerNode(); node; node = node->GetNextLayerNode())
        node->GetLayer()->ForEachStroke([&fresh](GR_VectorStroke* stroke) { fresh.Insert(stroke); });
    int unlike = 0;
    // Goes through every cell and not just the filled ones, so strokes left behind in a cell that
    // should be empty are counted too.
    for (std::int32_t cell = 0; cell < kept.GetRows() * kept.GetColumns(); ++cell)
        unlike += StrokesOfCell(kept, cell) != StrokesOfCell(fresh, cell) ? 1 : 0;
    return unlike;
}

GR_BezierPath2d RandomLine(std::mt19937& random)
{
    std::uniform_real_distribution<double> place(0.0, 2000.0);
    // The coordinates are drawn in separate statements to fix their order, on which the replay of
    // a seed depends.
    double const x = place(random);
    double const y = place(random);
    return MakePolylinePath({{x, y}, {x + 150.0, y + 40.0}, {x + 60.0, y + 120.0}});
}

// One random edit of the drawing: a layer of strokes added, a stroke added to a layer or erased from one, a
// top-level node erased or moved.
void RandomEdit(GR_DrawingAccess& access, std::mt19937& random)
{
    GR_VectorDrawingObj& drawing = *access.GetCurrentDrawing();
    unsigned const nodes = TopLevelCount(drawing);
    // Gives 0 to count - 1. The count must not be 0, since the subtraction would wrap around.
    auto pick = [&random](unsigned count) { return std::uniform_int_distribution<unsigned>(0, count - 1)(random); };
    // With fewer than three top-level nodes a layer is always added, so that the later edits have
    // something to work on; otherwise the five kinds are equally likely.
    int const kind = nodes < 3 ? 0 : static_cast<int>(pick(5));
    GR_Layer* layer = nodes > 0 ? drawing.GetLayerAt(pick(static_cast<unsigned>(drawing.GetLayerCount()))) : nullptr;
    if (kind == 0 || !layer) {
        AddLayerOfPaths(access, {RandomLine(random), RandomLine(random)});
    } else if (kind == 1) {
        GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
        access.Insert(MakeStrokeData(RandomLine(random), {}, {}, MakeHairLine(1)), layer);
        // If the layer has no strokes this kind falls through to the move at the end.
        guard.Commit();
    } else if (kind == 2 && layer->GetStrokeCount() > 0) {
        GR_DrawingAccess::EditGuard guard(access, GR_DrawingAccess::TopologicalResolution);
        access.Erase(layer->GetStrokeSnapshot().front());
        guard.Commit();
    } else if (kind == 3) {
        access.EraseNodeAt(Position({0, pick(nodes)}));
    } else {
        // Both places are picked freely and may be the same one.
        access.MoveNode(Position({0, pick(nodes)}), Position({0, pick(nodes)}));
    }
}

} // namespace

TEST_F(DT_VectorDrawingCommandTest, AfterEveryUndoAndRedoTheKeptStrokeGridIsTheGridARebuildGives)
{
    GR_VectorDrawingObj& drawing = DrawingAt(0);
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::vector<std::unique_ptr<UT_Command>> undos;
        std::vector<std::unique_ptr<UT_Command>> redos;
        int replays = 0;
        for (int step = 0; step < 60; ++step) {
            // Asked for before each action, so that a grid matching the drawing exists and the
            // action has something to keep up to date.
            GR_GeometricHashTable const* before = Access().GetGridIndex();
            ASSERT_NE(before, nullptr);
            // A copy, because the grid behind the pointer may be changed or replaced by the
            // action.
            GR_Box2d const keptBox = before->GetGridBox();
            GR_DrawingObjModif const keptStamp = drawing.GetModificationStamp();
            // The values 0 and 1 make a new edit, 2 undoes and 3 redoes. An undo or redo with
            // nothing on its list becomes an edit as well.
            int const action = std::uniform_int_distribution<int>(0, 3)(random);
            if (action == 2 && !undos.empty()) {
                // The opposite command moves to the other list before the used one is dropped.
                redos.emplace_back(undos.back()->Execute());
                undos.pop_back();
            } else if (action == 3 && !redos.empty()) {
                undos.emplace_back(redos.back()->Execute());
                redos.pop_back();
            } else {
                auto command = Capture([&random](GR_DrawingAccess& access) { RandomEdit(access, random); });
                // The redo commands start from a state that the new edit has left, so they can no
                // longer be executed.
                redos.clear();
                if (command && !command->IsEmpty())
                    undos.push_back(std::move(command));
                continue;
            }
            ++replays;
            // The undo and the redo tell the grid what they changed: it is kept, not built again around the
            // drawing's new box.
            GR_VectorDrawingObj::StrokeChanges told;
            // Collecting from the stamp taken before the step must succeed; otherwise the grid
            // could not be brought up to date from the changes alone.
            EXPECT_TRUE(drawing.CollectStrokeChangesSince(keptStamp, told));
            GR_GeometricHashTable const* kept = Access().GetGridIndex();
            ASSERT_NE(kept, nullptr);
            // A grid built again would take its box from the drawing as it is now, so an unchanged
            // box shows that the old one was kept.
            EXPECT_EQ(kept->GetGridBox().GetMin(), keptBox.GetMin());
            EXPECT_EQ(kept->GetGridBox().GetMax(), keptBox.GetMax());
            EXPECT_EQ(CellsUnlikeARebuild(*kept, drawing), 0) << "step " << step;
        }
        // Makes sure that the random actions really held enough undos and redos for the checks
        // above to mean something.
        EXPECT_GT(replays, 10);
        EXPECT_TRUE(DrawingInvariantsHold(drawing));
    }
}

TEST_F(DT_VectorDrawingCommandTest, AChangeBetweenAnUndoAndTheNextUseOfTheGridHasTheGridBuiltAgain)
{
    GR_VectorDrawingObj& drawing = DrawingAt(0);
    auto command = Capture([](GR_DrawingAccess& access) {
        AddLayerOfPaths(access, {MakePolylinePath({{0, 300}, {100, 300}})});
    });
    // Has the grid built before the stamp is taken, so that there is one to go out of date.
    ASSERT_NE(Access().GetGridIndex(), nullptr);
    GR_DrawingObjModif const keptStamp = drawing.GetModificationStamp();
    std::unique_ptr<UT_Command> redo(command->Execute());
    // A change after the undo that no ledger saw.
    drawing.UpdateModificationFlags();
    GR_VectorDrawingObj::StrokeChanges told;
    // A refusal here means the list of changes since the stamp is incomplete, so the kept grid
    // cannot be patched from it.
    EXPECT_FALSE(drawing.CollectStrokeChangesSince(keptStamp, told));
    GR_GeometricHashTable const* grid = Access().GetGridIndex();
    ASSERT_NE(grid, nullptr);
    // Whatever became of the old grid, the one now given must name the strokes the drawing holds
    // after the undo.
    EXPECT_EQ(CellsUnlikeARebuild(*grid, drawing), 0);
}
