/*
 * Exercises the helpers that read a dragged level's properties, widen a selection, check depths,
 * build levels in a scene and lengthen exposure ahead of a drop. The plain tests feed them small
 * hand-made stores and descriptors; the fixture tests change a scene and read back its tree,
 * names, common ids and exposed drawings. Levels and descriptors travel as two parallel lists in
 * which equal positions belong together. Expected results are written out for a known starting
 * scene, so a case that changes the scene has to be followed by a rebuild or an undo before the
 * next one runs.
 */
#include "document/commands/DD_CellItrDragUtil.h"

#include "../dragdrop/PayloadSamples.h"
#include "CellTestSupport.h"
#include "DragDropTestSupport.h"
#include "document/commands/DD_CellItrDragAdapter.h"
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragLevel.h"
#include "document/dragdrop/DD_DragLevelDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragPegLevelDescriptor.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_ParamGroupLevel.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/CSelection.h"
#include "document/scene/DrawingLevelTestSupport.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/persist/CPersistentStore.h"

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace DragDropTest;
using UtilLevelInfo = DD_CellItrDragUtil::LevelInfo;

// Properties as a level writes them: level id, name, common id, annotation. Below version 41 strings are 8-bit and
// a further string stands where the common id is.
DD_DragDataStore* Properties(int version, DopeSheetLevelId id, const char* name, DopeSheetLevelId common)
{
    // The caller gets a raw pointer and passes it straight on to SetProperties with true. The
    // version is set before the first write, so that the store's version agrees with the layout
    // chosen below.
    auto* store = new DD_DragDataStore();
    CPersistentStore& out = store->GetStore();
    out.SetFileVersion(version);
    out << id;
    if (version > 40) {
        out << UT_String(name) << AS_CommonLevelId(common) << UT_String();
        return store;
    }
    // Each old string is a 32-bit byte count followed by that many bytes, without a terminator:
    // "Ink" is written as 3 and three bytes, the empty annotation as a bare 0. "old" is the string
    // that fills the place of the common id.
    for (const std::string& text : {std::string(name), std::string("old"), std::string()}) {
        out << std::int32_t(text.size());
        out.StoreBuffer(reinterpret_cast<const unsigned char*>(text.data()), unsigned(text.size()));
    }
    return store;
}

// The source id of a level comes from its common id where the store has one, and from its level id
// otherwise. The two ids differ here (2005 and 2002), so the result shows which of them was read.
TEST(DD_CellItrDragUtilProperties, OldStoresNameTheLevelIdAsTheirSource)
{
    // Versions 40 and 41 are the two sides of the layout change; a boundary that is off by one
    // would misread one of them.
    for (const int version : {40, 41, 53}) {
        SCOPED_TRACE(version);
        DD_DragLevel level;
        level.SetProperties(Properties(version, 2005, "Ink", 2002), true);
        UT_String name;
        AS_CommonLevelId source;
        DD_CellItrDragUtil::ExtractProperty(&level, name, source);
        EXPECT_EQ(name, UT_String("Ink"));
        EXPECT_EQ(source, AS_CommonLevelId(version > 40 ? 2002 : 2005));
    }
    // Both outputs start with values of their own, because a level without properties must clear
    // them. If they were left untouched, a caller looping over levels would carry the name and
    // source of the previous level over to this one.
    UT_String name("stale");
    AS_CommonLevelId source(7);
    DD_DragLevel bare;
    DD_CellItrDragUtil::ExtractProperty(&bare, name, source);
    EXPECT_TRUE(name.empty());
    EXPECT_TRUE(source.IsNone());
}

// Each call joins one run of frames in one column to the rectangle spanned by first and last.
// Frame -1 in both corners is the starting state, which the first run replaces instead of being
// merged with it.
TEST(DD_CellItrDragUtilSelection, RunsWidenTheRectangle)
{
    CSelection first(-1, DragColumn(0));
    CSelection last(-1, DragColumn(0));
    // The last frame is start + count - 1, here 5 + 0 - 1 = 4.
    DD_CellItrDragUtil::SelectSequence(DragColumn(3), 5, 0, first, last);
    EXPECT_EQ(first.GetFrame(), 5);
    EXPECT_EQ(last.GetFrame(), 4); // a run of no frames ends before it starts
    // This run covers frames 7 to 9 in column 1, the next one only frame 2 in column 4. Together
    // with the earlier start at 5, the smallest frame is 2 and the largest 9, while the columns
    // reach from 1 to 4. The runs come out of order on purpose: each corner has to be compared on
    // its own.
    DD_CellItrDragUtil::SelectSequence(DragColumn(1), 7, 3, first, last);
    DD_CellItrDragUtil::SelectSequence(DragColumn(4), 2, 1, first, last);
    EXPECT_EQ(first.GetFrame(), 2);
    EXPECT_EQ(first.GetLevel().GetIndex(), 1);
    EXPECT_EQ(last.GetFrame(), 9);
    EXPECT_EQ(last.GetLevel().GetIndex(), 4);
}

TEST(DD_CellItrDragUtilDepths, TheDepthsMustFormATreeUnderLevelsThatTakeChildren)
{
    // One letter per level: Peg, Effect, paRameter group, Vector, Bitmap, Sound, Camera, Media link.
    struct Case
    {
        const char* kinds;
        // Depths count from 1 for a top level. An entry may go at most one deeper than the entry
        // before it, and its parent is the nearest earlier entry one level up.
        std::vector<int> depths;
        bool valid;
    };
    // The largest int guards against a check that adds one to a depth before comparing: the sum
    // would overflow, which is undefined for a signed int.
    const int most = std::numeric_limits<int>::max();
    // In "PPVPV" with 1, 2, 3, 1, 2 the first vector hangs under the second peg, then depth 1
    // opens a new tree whose peg takes the last vector. In "PVBV" with 1, 2, 2, 3 the steps are
    // all small enough, yet the last vector would hang under a bitmap, so the list is refused.
    // Both the step and the kind of the parent therefore have to be checked.
    const Case cases[] = {{"P", {1}, true},
                          {"PPVPV", {1, 2, 3, 1, 2}, true},
                          {"VPVBP", {1, 1, 2, 2, 1}, true},
                          {"ERV", {1, 2, 3}, true},
                          {"PSV", {1, 2, 2}, true}, // a sound may hang under a peg
                          {"", {}, true},
                          {"P", {2}, false},
                          {"P", {5}, false},
                          {"PP", {1, 3}, false},
                          {"PPP", {1, 2, 0}, false},
                          {"P", {0}, false},
                          {"PV", {1, -4}, false},
                          {"P", {most}, false},
                          {"PV", {1, most}, false},
                          {"VV", {1, 2}, false},
                          {"PSVPVBC", {1, 2, 3, 4, 5, 6, 7}, false}, // a sound, then a picture, above the others
                          {"SV", {1, 2}, false},
                          {"CV", {1, 2}, false},
                          {"MV", {1, 2}, false},
                          {"PVBV", {1, 2, 2, 3}, false}};
    for (const Case& c : cases) {
        DD_DragLevelDescriptorList descriptors;
        // The loop runs over the depths and indexes the letters with the same i, so a case needs a
        // letter for each of its depths.
        for (std::size_t i = 0; i < c.depths.size(); ++i)
            descriptors.AddObjectDescriptor(PayloadSamples::LevelDescriptorOfKind(c.kinds[i], c.depths[i]).release(),
                                            true);
        EXPECT_EQ(DD_CellItrDragUtil::AreDepthsValid(descriptors), c.valid)
            << c.kinds << " " << testing::PrintToString(c.depths);
    }
}

// A scene of pegs A, B, C and D at the top, C holding C1 and C1 holding C2; in group 1: 0 A, 1 B, 2 C, 3 C1, 4 C2,
// 5 D.
class DD_CellItrDragUtilPlacement : public DragDropCommandTest
{
protected:
    void SetUp() override
    {
        DragDropCommandTest::SetUp();
        MakeTarget();
    }
    // A new scene of the six levels.
    void MakeTarget()
    {
        // m_target moves on to the new scene, so Add, Tree and Build work on the latest one from
        // here on.
        m_target = AddEmptyScene("Target");
        for (const char* name : {"A", "B", "C"})
            Add(name);
        // Parents are looked up by name, so C has to exist before C1, and C1 before C2.
        Add("C1", "C");
        Add("C2", "C1");
        Add("D");
    }
    void Add(const char* name, const char* parent = nullptr)
    {
        // Without a parent name the id is -1, which puts the level at the top. A name that is
        // given must already be in the scene, as the level found is used at once.
        const DopeSheetLevelId parentId = parent ? m_target->FindLevelWithName(UT_String(parent))->GetLevelId() : -1;
        Append(*m_target, AS_PegLevelObj::BuildLevel(UT_String(name), m_target->GetNextLevelId()), parentId);
    }
    // The entries as "name/depth".
    std::vector<std::string> Tree() const
    {
        // Walks all entries in composition order, so one comparison covers order and nesting
        // together: "N1/2" is N1 directly below a top level.
        std::vector<std::string> tree;
        const AS_SPCompositionOrder& order = *m_target->GetSPCompositionOrder();
        for (int i = 0; i < order.GetSize(); ++i)
            tree.push_back(order.GetLevelPtr(unsigned(i))->GetLevelName().utf8() + "/" +
                           std::to_string(order.GetLevelDepth(i)));
        return tree;
    }
    // Builds new pegs named after the depths ("N1", "N2", ...) at the position.
    bool Build(const std::vector<int>& depths, AS_COVisIdx at, bool asChild)
    {
        // Both lists are filled in the same loop to keep them parallel: the descriptor carries the
        // depth and the level carries name and ids. They are locals, so they last only for the one
        // BuildLevel call.
        DD_DragLevelList levels;
        DD_DragLevelDescriptorList descriptors;
        for (std::size_t i = 0; i < depths.size(); ++i) {
            descriptors.AddObjectDescriptor(new DD_DragPegLevelDescriptor(depths[i]), true);
            auto* level = new DD_DragLevel();
            const std::string name = "N" + std::to_string(i + 1);
            // Level id and common id are the same number and differ from level to level (9000,
            // 9001, ...), so that no two new pegs share a common id and count as clones of each
            // other.
            level->SetProperties(Properties(53, 9000 + int(i), name.c_str(), 9000 + int(i)), true);
            levels.AddLevel(level, true);
        }
        std::vector<UtilLevelInfo> infos;
        return DD_CellItrDragUtil::BuildLevel(&levels, &descriptors, *m_target, *m_target->GetSPCompositionOrder(),
                                              true, at, asChild, infos);
    }

    // The scene made by the latest MakeTarget call.
    CDopeSheetObj* m_target = nullptr;
};

// Dropped depths are relative to the place of the drop. Before an entry, depth 1 means the depth
// of that entry: before C1, which is at 2, N1 lands at 2. As a child, depth 1 means one deeper:
// under C1 the depths 1 and 2 become 3 and 4, and the new levels come ahead of the existing child
// C2. Column 6 is one past the last of the six entries.
TEST_F(DD_CellItrDragUtilPlacement, NewLevelsLandAtTheDropPositionAtTheirDepths)
{
    struct Case
    {
        const char* name;
        std::vector<int> depths;
        AS_COVisIdx at;
        bool asChild;
        std::vector<std::string> tree;
    };
    const Case cases[] = {
        {"before B, the second under the first",
         {1, 2, 1},
         DragColumn(1),
         false,
         {"A/1", "N1/1", "N2/2", "N3/1", "B/1", "C/1", "C1/2", "C2/3", "D/1"}},
        {"before C1, under C's", {1}, DragColumn(3), false, {"A/1", "B/1", "C/1", "N1/2", "C1/2", "C2/3", "D/1"}},
        {"under C1 as its first child",
         {1, 2},
         DragColumn(3),
         true,
         {"A/1", "B/1", "C/1", "C1/2", "N1/3", "N2/4", "C2/3", "D/1"}},
        {"under a leaf", {1}, DragColumn(5), true, {"A/1", "B/1", "C/1", "C1/2", "C2/3", "D/1", "N1/2"}},
        {"after all entries",
         {1, 1},
         DragColumn(6),
         false,
         {"A/1", "B/1", "C/1", "C1/2", "C2/3", "D/1", "N1/1", "N2/1"}},
        {"-1 under nothing", {1}, DragColumn(-1), true, {"A/1", "B/1", "C/1", "C1/2", "C2/3", "D/1", "N1/1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Build adds to the scene, so each case needs a fresh one; otherwise the pegs of the
        // previous case would shift the columns.
        MakeTarget();
        ASSERT_TRUE(Build(c.depths, c.at, c.asChild));
        EXPECT_EQ(Tree(), c.tree);
    }
}

// The exposure sheet shows drawing levels, not pegs: rig P holding V1 and V2, rig Q holding W; its columns are V1, V2
// and W. New levels dropped on a column there go before the whole tree it belongs to.
TEST_F(DragDropCommandTest, InTheExposureSheetNewLevelsGoBeforeAWholeTreeOrAfterTheLastColumn)
{
    // Each pass makes its own scene, since the drop changes the tree. The column numbers count
    // visible drawing levels, not entries in the composition order.
    for (const bool atTheEnd : {false, true}) {
        CDopeSheetObj* target = AddEmptyScene("Sheet");
        AS_DopeSheetLevelObj* p = Append(*target, AS_PegLevelObj::BuildLevel(UT_String("P"), target->GetNextLevelId()));
        for (const char* name : {"V1", "V2"})
            Append(*target, AS_VectorGraphicLevelObj::BuildLevel(UT_String(name), target->GetNextLevelId()),
                   p->GetLevelId());
        AS_DopeSheetLevelObj* q = Append(*target, AS_PegLevelObj::BuildLevel(UT_String("Q"), target->GetNextLevelId()));
        Append(*target, AS_VectorGraphicLevelObj::BuildLevel(UT_String("W"), target->GetNextLevelId()),
               q->GetLevelId());
        AS_SPCompositionOrder& order = *target->GetSPCompositionOrder();
        // Five entries but three columns: V1 is 0, V2 is 1 and W is 2. The drop columns below rest
        // on this, 2 being W and 3 the place after it.
        ASSERT_EQ(order.GetVisibleSize(AS_COVisIdx::kExposureGroup), 3);

        DD_DragLevelList levels;
        DD_DragLevelDescriptorList descriptors;
        descriptors.AddObjectDescriptor(new DD_DragVectorLevelDescriptor(1), true);
        auto* level = new DD_DragLevel();
        level->SetProperties(Properties(53, 9000, "N", 9000), true);
        levels.AddLevel(level, true);
        std::vector<UtilLevelInfo> infos;
        ASSERT_TRUE(DD_CellItrDragUtil::BuildLevel(&levels, &descriptors, *target, order, true,
                                                   DragColumn(atTheEnd ? 3 : 2, AS_COVisIdx::kExposureGroup), false,
                                                   infos));
        std::vector<std::string> tree;
        for (int i = 0; i < order.GetSize(); ++i)
            tree.push_back(order.GetLevelPtr(unsigned(i))->GetLevelName().utf8() + "/" +
                           std::to_string(order.GetLevelDepth(i)));
        // W is inside Q at depth 2, yet N goes ahead of Q at depth 1. Placing it directly before W
        // would have made it a part of rig Q.
        const std::vector<std::string> expected =
            atTheEnd ? std::vector<std::string>{"P/1", "V1/2", "V2/2", "Q/1", "W/2", "N/1"}
                     : std::vector<std::string>{"P/1", "V1/2", "V2/2", "N/1", "Q/1", "W/2"};
        EXPECT_EQ(tree, expected);
    }
}

// Same-named dragged levels become clones of the first, except those the scene keeps apart: parameter groups and
// cameras; names the scene has already get its unique variant.
TEST_F(DragDropCommandTest, SameNamedLevelsAreRebuiltAsClonesWhereTheSceneCanCloneThem)
{
    CDopeSheetObj* source = AddEmptyScene("Source");
    auto* ink = Append(*source, AS_VectorGraphicLevelObj::BuildLevel(UT_String("Ink"), source->GetNextLevelId()));
    // The cast is needed because Append returns the general level type, while exposing needs a
    // drawing level.
    DrawingLevelTestSupport::Expose(*dynamic_cast<AS_DrawingLevelObj*>(ink), {"1", "2"});
    const DopeSheetLevelId clone = source->CloneLevel(ink->GetLevelId(), kNoLevelId, false);
    // Parent -1 moves the clone to the top, so that it stands beside its original as the other
    // levels do.
    source->GetSPCompositionOrder()->ChangeParent(source->GetSPCompositionOrder()->GetIdxFromLevelId(clone), -1);
    Append(*source, AS_CameraLevelObj::BuildLevel(UT_String("Cam"), source->GetNextLevelId()));
    Append(*source, AS_CameraLevelObj::BuildLevel(UT_String("Cam"), source->GetNextLevelId()));
    Append(*source, AS_ParamGroupLevel::BuildLevel(UT_String("Params"), source->GetNextLevelId()));
    Append(*source, AS_ParamGroupLevel::BuildLevel(UT_String("Params"), source->GetNextLevelId()));
    // Three letters per level confirm the six levels and their order. The indexes into made
    // further down depend on exactly this sequence.
    ASSERT_EQ(DD_CellItrDragAdapter::CreateCompareInfo(*source->GetSPCompositionOrder(), AllColumns(*source)),
              "VECVECCAMCAMPRMPRM");

    CDopeSheetObj* target = AddEmptyScene("Target");
    // The target already has an "Ink", which forces the dragged pair to take a new name.
    Append(*target, AS_VectorGraphicLevelObj::BuildLevel(UT_String("Ink"), target->GetNextLevelId()));
    const DD_CellItrDragAdapter payload(*source, *source->GetSPCompositionOrder(), AllColumns(*source), 0, 1,
                                        DD_DragMode());
    struct LevelsSeen : AS_DopeSheetObserverInterface
    {
        void OnUpdateDopeSheetObj(const AS_DopeSheetUpdateData& data) override
        {
            // Other kinds of update are skipped. The assignment replaces what an earlier notice
            // left, so the ids have to arrive in a single notice for the count of five to hold.
            if (data.m_kind == AS_DopeSheetUpdateData::kLevelsAdded)
                commonIds = data.m_commonLevelIds;
        }
        std::vector<AS_CommonLevelId> commonIds;
    } seen;
    // Attached only now, so that building the two scenes leaves no trace in the recorded ids.
    Proxy().AttachObserver(&seen);
    std::unique_ptr<UT_Command> undo(
        payload.DropToDopsheetObject(*target, *target->GetSPCompositionOrder(), DD_DropMode::GetClipBoardDefault(),
                                     true, DragColumn(1), 0, false, m_project.get(), false, true));
    // Detached before the first assertion that can leave the test, because the observer is a local
    // and must not be called after it is gone.
    Proxy().DetachObserver(&seen);
    ASSERT_NE(undo, nullptr);

    std::vector<const AS_DopeSheetLevelObj*> made;
    const AS_SPCompositionOrder& order = *target->GetSPCompositionOrder();
    // Starts at 1 to pass over the Ink that was in the target before the drop.
    for (int i = 1; i < order.GetSize(); ++i)
        made.push_back(order.GetLevelPtr(unsigned(i)));
    // Stops the test here if the count is wrong, since the lines below index made up to 5.
    ASSERT_EQ(made.size(), 6u);
    // Both drawing levels get the same new name, because the unique variant is chosen once and
    // then shared by the clones.
    EXPECT_EQ(made[0]->GetLevelName(), UT_String("Ink 2"));
    EXPECT_EQ(made[1]->GetLevelName(), UT_String("Ink 2"));
    EXPECT_EQ(made[0]->GetCommonLevelId(), made[1]->GetCommonLevelId());
    EXPECT_NE(made[2]->GetCommonLevelId(), made[3]->GetCommonLevelId());
    EXPECT_NE(made[4]->GetCommonLevelId(), made[5]->GetCommonLevelId());
    EXPECT_EQ(made[4]->GetLevelName(), UT_String("Params"));
    EXPECT_EQ(made[5]->GetLevelName(), UT_String("Params"));
    // Six levels but five common ids: one for the Ink pair, two for the cameras and two for the
    // parameter groups.
    EXPECT_EQ(seen.commonIds.size(), 5u);
    EXPECT_TRUE(std::is_sorted(seen.commonIds.begin(), seen.commonIds.end()));
}

// Drawing mode 2 sends cells back to the drawings they name only in the shared data they came from.
TEST_F(CellCommandTest, DrawingModeTwoReusesDrawingsOnlyInTheLevelTheCellsCameFrom)
{
    // The seed runs on across both levels, so each drawing has content of its own and a reused
    // drawing can't be mistaken for another.
    int seed = 0;
    for (auto* level : {m_ink, m_paint})
        for (auto it = level->BeginDrawing(); it != level->EndDrawing(); ++it)
            it->second.SetDrawingObj(DrawingLevelTestSupport::MakeVectorContent(2, ++seed));
    // Frame 2 of Ink shows drawing "2", so the payload is a single cell naming it.
    const DD_CellItrDragAdapter payload(Select(*m_ink, 2, 2), DD_DragMode());
    DD_DropMode mode = DD_DropMode::GetClipBoardDefault();
    mode.m_drawingMode = 2;
    mode.m_writeMode = DD_DropMode::eInsert;
    const std::size_t inkDrawings = std::size_t(std::distance(m_ink->BeginDrawing(), m_ink->EndDrawing()));
    // The returned command is deleted at once without being executed, so the drop stays in place
    // for the checks that follow.
    std::unique_ptr<UT_Command>(payload.DropToDopsheetObject(
        m_project.get(), *m_scene, *m_scene->GetSPCompositionOrder(), mode, {Column(*m_ink)}, 0, false, true));
    // An unchanged count shows that the cell was pointed at the existing "2" instead of a copy.
    EXPECT_EQ(std::size_t(std::distance(m_ink->BeginDrawing(), m_ink->EndDrawing())), inkDrawings);
    EXPECT_EQ(Exposed(*m_ink)[0], UT_String("2"));

    // Paint has no drawing "2": one is made. A second drop makes yet another, under a fresh name.
    std::unique_ptr<UT_Command>(payload.DropToDopsheetObject(
        m_project.get(), *m_scene, *m_scene->GetSPCompositionOrder(), mode, {Column(*m_paint)}, 0, false, true));
    EXPECT_EQ(Exposed(*m_paint)[0], UT_String("2"));
    std::unique_ptr<UT_Command>(payload.DropToDopsheetObject(
        m_project.get(), *m_scene, *m_scene->GetSPCompositionOrder(), mode, {Column(*m_paint)}, 0, false, true));
    // The name "2" was taken in Paint by the first drop. Since Paint is not the source of the
    // cells, that drawing is not reused and the new one needs another name.
    EXPECT_NE(Exposed(*m_paint)[0], UT_String("2"));
}

TEST_F(CellCommandTest, ExposureIsExtendedOnlyWhenTheModeAsksAndAGapIsLeft)
{
    // ExtendExposure works on the levels listed here, in this test only Paint, which shows A, B, B
    // in frames 0 to 2.
    const std::vector<UtilLevelInfo> infos{{m_paint->GetLevelId(), m_paint->GetCommonLevelId(), AS_CommonLevelId()}};
    AS_SPCompositionOrder& order = *m_scene->GetSPCompositionOrder();
    DD_DropMode asks = DD_DropMode::GetClipBoardDefault();
    asks.m_autoExtendExposure = true;
    asks.m_drawingTiming = true;
    struct Case
    {
        const char* name;
        int frame;
        int writeMode;
        bool timing;
        bool extend;
        bool command;
    };
    // A drop at frame 6 leaves frames 3 to 5 empty, while a drop at 3 follows directly on the last
    // frame, 2, and leaves nothing to fill. Each of the other rows changes one condition of the
    // first, so a null result can be put down to that condition.
    const Case cases[] = {
        {"a gap before the drop", 6, DD_DropMode::eOverwrite, true, true, true},
        {"drop frame 0", 0, DD_DropMode::eOverwrite, true, true, false},
        {"write mode 3", 6, DD_DropMode::eNoCell, true, true, false},
        {"no drawing timing", 6, DD_DropMode::eOverwrite, false, true, false},
        {"no auto-extend", 6, DD_DropMode::eOverwrite, true, false, false},
        {"the last frame is the one before the drop", 3, DD_DropMode::eOverwrite, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DD_DropMode mode = asks;
        mode.m_writeMode = c.writeMode;
        mode.m_drawingTiming = c.timing;
        mode.m_autoExtendExposure = c.extend;
        std::unique_ptr<UT_ComplexCommand> undo(
            DD_CellItrDragUtil::ExtendExposure(mode, infos, c.frame, *m_scene, order, m_project.get()));
        // No work gives a null command and not an empty one, so callers have to check before using
        // it.
        EXPECT_EQ(undo != nullptr, c.command);
        if (!undo)
            continue;
        // B, the last exposure, is held through frame 5. The drop frame itself is not touched,
        // which makes six cells in all.
        EXPECT_EQ(Exposed(*m_paint), Names({"A", "B", "B", "B", "B", "B"}));
        // Execute hands back the command for the opposite direction, which is deleted here. The
        // undo is also what returns Paint to three frames for the cases that follow.
        std::unique_ptr<UT_Command>(undo->Execute());
        EXPECT_EQ(Exposed(*m_paint), Names({"A", "B", "B"}));
    }
}

} // namespace
