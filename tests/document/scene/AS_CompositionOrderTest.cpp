/*
 * Tests the composition order, which keeps a tree of levels as a flat list where each entry has a
 * depth and is followed by its descendants. Parents, children and subtrees are worked out from
 * those depths, with 1 for the top level and index -1 standing for the root. Visible indices are a
 * second numbering over the same entries, one for each group, and are translated before an entry
 * is read or edited. The frame range is cached until an edit of the order or the scene drops it.
 * The cases start from A1 B2 C3 D2 E1, letters being levels and digits depths; A and B are pegs.
 */
#include "SceneTestSupport.h"
#include "SceneTreeSupport.h"

#include "document/motion/SP_Utils.h"
#include "document/scene/AS_DSCompositionOrder.h"
#include "document/scene/AS_VectorGraphicLevelObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/shared/UT_Hook.h"
#include "foundation/streams/DB_Exception.h"

#include <cstdint>
#include <functional>
#include <string>

namespace {

using CO = AS_CompositionOrder;
using CompositionOrderGroup = AS_COVisIdx;

class CompositionOrder : public SceneTree
{
protected:
    // The entries a scanner returns, by level id.
    std::vector<DopeSheetLevelId> Scan(CO::ChildScannerBase&& scanner)
    {
        std::vector<DopeSheetLevelId> ids;
        // A negative index ends the scan, so zero has to count as a valid entry.
        for (int i = Order().GetNextChild(scanner); i >= 0; i = Order().GetNextChild(scanner))
            ids.push_back(Order().GetLevelId(i));
        return ids;
    }
};

TEST(CompositionOrderAlone, NewOrderIsEmptyWithNoFrameRange)
{
    AS_SPCompositionOrder order;
    EXPECT_EQ(order.GetSize(), 0);
    for (auto group : {CompositionOrderGroup::kSceneGroup, CompositionOrderGroup::kAllLevelsGroup,
                       CompositionOrderGroup::kExposureGroup})
        EXPECT_EQ(order.GetVisibleSize(group), 0);
    int first = 0;
    int last = 0;
    order.GetFrameRange(first, last);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(order.CalculateCellRange(), 0);
    // A missing child is -2, because -1 already means the root.
    EXPECT_EQ(order.GetChildIndex(-1, 0, true), -2);
    EXPECT_EQ(order.GetParentIdx(0), -1);
}

TEST(CompositionOrderAlone, AddedLevelsComeFirstAtTheTopLevel)
{
    AS_SPCompositionOrder order;
    // New entries go to the front, so adding 7 and then 8 gives 8, 7. The flag sets level
    // visibility alone; scene visibility starts out true for both.
    order.AddLevel(7, true);
    order.AddLevel(8, false);
    ASSERT_EQ(order.GetSize(), 2);
    EXPECT_EQ(order.GetLevelId(0), 8);
    EXPECT_EQ(order.GetLevelId(1), 7);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(order.GetLevelDepth(i), 1);
        EXPECT_EQ(order.GetParentIdx(i), -1);
        EXPECT_TRUE(order.IsSceneVisible(i));
        EXPECT_TRUE(order.IsConsidered(i));
        EXPECT_TRUE(order.IsShowChildElements(i));
    }
    EXPECT_FALSE(order.IsLevelVisible(0));
    EXPECT_TRUE(order.IsLevelVisible(1));
}

TEST_F(CompositionOrder, ParentsAndChildrenFollowDepths)
{
    EXPECT_EQ(Order().GetParentIdx(2), 1);
    EXPECT_EQ(Order().GetParentIdx(3), 0);
    EXPECT_EQ(Order().GetParentIdx(4), -1);
    EXPECT_EQ(Order().GetParentIdxOfLevel(C), 1);
    // With true, direct children are counted: A has B and D, so child 1 is entry 3. With false,
    // all descendants are counted, B, C and D, so child 1 is C at entry 2.
    EXPECT_EQ(Order().GetChildIndex(0, 1, true), 3);
    EXPECT_EQ(Order().GetChildIndex(0, 1, false), 2);
    // A has three descendants, numbered 0 to 2, so number 3 does not exist.
    EXPECT_EQ(Order().GetChildIndex(0, 3, false), -2);
    EXPECT_EQ(Order().GetChildIndex(-1, 1, true), 4);
    EXPECT_EQ(Order().GetChildIndexOfLevel(A, 0, true), 1);
    EXPECT_TRUE(Order().IsParentOf(1, 2));
    EXPECT_FALSE(Order().IsParentOf(0, 2));
    EXPECT_TRUE(Order().IsAncestorOf(0, 2));
    // The root is an ancestor of the top levels, but as the second argument -1 is no descendant of
    // anything.
    EXPECT_TRUE(Order().IsAncestorOf(-1, 4));
    EXPECT_FALSE(Order().IsAncestorOf(3, 2));
    EXPECT_FALSE(Order().IsAncestorOf(0, -1));
    // The size includes the entry itself: A plus B, C and D.
    EXPECT_EQ(Order().GetSubtreeSize(0), 4);
}

TEST_F(CompositionOrder, ParentChainWalksFromALevelToTheTop)
{
    EXPECT_EQ(Order().GetParent(m_scene.GetLevelPtr(C)), m_scene.GetLevelPtr(B));
    EXPECT_EQ(Order().GetParent(m_scene.GetLevelPtr(E)), nullptr);
    EXPECT_EQ(Order().GetParent(nullptr), nullptr);
    // The chain starts with the nearest parent and leaves out the level asked about, so a top
    // level gives an empty list.
    std::vector<AS_DopeSheetLevelObj*> const chain{m_scene.GetLevelPtr(B), m_scene.GetLevelPtr(A)};
    EXPECT_EQ(Order().GetAncestors(m_scene.GetLevelPtr(C)), chain);
    EXPECT_TRUE(Order().GetAncestors(m_scene.GetLevelPtr(A)).empty());
}

// The scene-planning matrices walk parents through the finder the document's start-up installs.
TEST_F(CompositionOrder, TheInstalledParentFinderReadsTheOrder)
{
    const SP_Utils::ParentFinder& find = SP_Utils::ParentFinderHook().Get();
    SP_Utils::ParentEntry const ofC = find(Order(), C);
    EXPECT_EQ(ofC.id, B);
    EXPECT_EQ(ofC.level, m_scene.GetLevelPtr(B));
    EXPECT_EQ(find(Order(), B).id, A);
    // A top-level entry has id -1 and a null level, which is where a walk up the parents has to
    // stop.
    EXPECT_EQ(find(Order(), E).id, -1);
    EXPECT_EQ(find(Order(), E).level, nullptr);
    EXPECT_EQ(SP_Utils::GetFirstVectorDrawingChild(&Order(), B), m_scene.GetLevelPtr(C));
    // The answer for A is D although C comes earlier in the list: B is a peg, and C belongs to B,
    // so the search does not descend into it.
    EXPECT_EQ(SP_Utils::GetFirstVectorDrawingChild(&Order(), A), m_scene.GetLevelPtr(D));
}

TEST_F(CompositionOrder, ScannersReturnTheChildrenTheirPolicyAdmits)
{
    using Ids = std::vector<DopeSheetLevelId>;
    // Immediate scans skip grandchildren such as C, while AllChildScanner returns the whole
    // subtree in list order, without the starting entry.
    EXPECT_EQ(Scan(CO::ImmediateChildScanner(&Order(), 0)), (Ids{B, D}));
    EXPECT_EQ(Scan(CO::AllChildScanner(&Order(), 0)), (Ids{B, C, D}));
    EXPECT_EQ(Scan(CO::ImmediateChildScanner(&Order(), -1)), (Ids{A, E}));
    EXPECT_EQ(Scan(CO::AllChildScanner(&Order(), -1)), (Ids{A, B, C, D, E}));
    // B is a peg: what hangs under it is its own business.
    EXPECT_EQ(Scan(CO::NoPegRecursionChildScanner(&Order(), 0)), (Ids{B, D}));
    // A is itself a peg, so a scan from the root returns it but nothing below it.
    EXPECT_EQ(Scan(CO::NoPegRecursionChildScanner(&Order(), -1)), (Ids{A, E}));
    // A leaf and an index outside the order both end the scan at once.
    EXPECT_EQ(Scan(CO::AllChildScanner(&Order(), 4)), Ids{});
    EXPECT_EQ(Scan(CO::AllChildScanner(&Order(), 99)), Ids{});
}

// An edit on the initial tree with its expected answer and outcome. Edits that return an index
// compare it inside the lambda, so the table deals in bools.
struct TreeEdit
{
    std::string name;
    std::function<bool(CO&)> edit;
    bool result;
    Tree expected;
};

TEST_F(CompositionOrder, SubtreeEditsGiveTheirOrders)
{
    Tree const initial = Initial();
    // ChangeParent puts the whole subtree behind the new parent's existing descendants and shifts
    // its depths by the same amount: B under E turns B2 C3 into B2 C3 after E1. ReorderLevel moves
    // the subtree too but keeps its depths, so D can stand first with depth 2. Deleting A alone
    // lifts its descendants by one, giving B1 C2 D1. Moves into the entry's own subtree are
    // refused, except that placing an entry after itself or its descendant succeeds and changes
    // nothing.
    std::vector<TreeEdit> const cases{
        {"reparent E under A",
         [](CO& o) { return o.ChangeParent(4, 0); },
         true,
         {{A, 1}, {B, 2}, {C, 3}, {D, 2}, {E, 2}}},
        {"reparent B to the top",
         [](CO& o) { return o.ChangeParent(1, -1); },
         true,
         {{A, 1}, {D, 2}, {E, 1}, {B, 1}, {C, 2}}},
        {"reparent D under B",
         [](CO& o) { return o.ChangeParent(3, 1); },
         true,
         {{A, 1}, {B, 2}, {C, 3}, {D, 3}, {E, 1}}},
        {"reparent B under E",
         [](CO& o) { return o.ChangeParent(1, 4); },
         true,
         {{A, 1}, {D, 2}, {E, 1}, {B, 2}, {C, 3}}},
        {"reparent A under its grandchild", [](CO& o) { return o.ChangeParent(0, 2); }, false, initial},
        {"reparent B under itself", [](CO& o) { return o.ChangeParent(1, 1); }, false, initial},
        {"reparent outside the order", [](CO& o) { return o.ChangeParent(5, 0); }, false, initial},
        {"delete A alone", [](CO& o) { return o.DeleteLevel(0, false) == 0; }, true, {{B, 1}, {C, 2}, {D, 1}, {E, 1}}},
        {"delete A with descendants", [](CO& o) { return o.DeleteLevel(0, true) == 0; }, true, {{E, 1}}},
        {"delete by id", [](CO& o) { return o.DeleteLevel(B) == 1; }, true, {{A, 1}, {D, 2}, {E, 1}}},
        {"delete an unknown id", [](CO& o) { return o.DeleteLevel(9999) == -1; }, true, initial},
        {"move E before A",
         [](CO& o) { return o.ReorderLevel(4, 0, true); },
         true,
         {{E, 1}, {A, 1}, {B, 2}, {C, 3}, {D, 2}}},
        {"move A after E",
         [](CO& o) { return o.ReorderLevel(0, 4, false); },
         true,
         {{E, 1}, {A, 1}, {B, 2}, {C, 3}, {D, 2}}},
        {"move B after D",
         [](CO& o) { return o.ReorderLevel(1, 3, false); },
         true,
         {{A, 1}, {D, 2}, {B, 2}, {C, 3}, {E, 1}}},
        {"move D to the front",
         [](CO& o) { return o.ReorderLevel(3, -1, true); },
         true,
         {{D, 2}, {A, 1}, {B, 2}, {C, 3}, {E, 1}}},
        {"move B after itself", [](CO& o) { return o.ReorderLevel(1, 1, false); }, true, initial},
        {"move B before itself", [](CO& o) { return o.ReorderLevel(1, 1, true); }, true, initial},
        {"move E after itself at the end", [](CO& o) { return o.ReorderLevel(4, 4, false); }, true, initial},
        {"move B after its child", [](CO& o) { return o.ReorderLevel(1, 2, false); }, true, initial},
        {"move A before its grandchild", [](CO& o) { return o.ReorderLevel(0, 2, true); }, false, initial},
        {"move B before its child", [](CO& o) { return o.ReorderLevel(1, 2, true); }, false, initial},
        {"move from outside the order", [](CO& o) { return o.ReorderLevel(-1, 2, true); }, false, initial},
    };
    for (const TreeEdit& c : cases) {
        // The edits work on the fixture's order in place, so the tree is rebuilt before each case;
        // otherwise one result would be the input of the next.
        SetTree(initial);
        EXPECT_EQ(c.edit(Order()), c.result) << c.name;
        EXPECT_EQ(TreeOf(), c.expected) << c.name;
    }
}

TEST_F(CompositionOrder, DopeSheetOrderRefusesReparenting)
{
    AS_DSCompositionOrder order;
    order.AddLevel(1, true);
    order.AddLevel(2, true);
    // This kind of order stays flat, so the change is refused and the depth remains 1.
    EXPECT_FALSE(order.ChangeParent(1, 0));
    EXPECT_EQ(order.GetLevelDepth(1), 1);
}

TEST_F(CompositionOrder, VisibleParentChangeNeedsTheAllLevelsGroup)
{
    // Column 2 and entry 4 are the same level, E, but a column is refused as the source of a
    // reparenting and the tree stays as it was.
    EXPECT_FALSE(Order().ChangeVisibleParent(AS_COVisIdx(CompositionOrderGroup::kExposureGroup, 2),
                                             AS_COVisIdx(CompositionOrderGroup::kAllLevelsGroup, 0)));
    EXPECT_EQ(TreeOf(), Initial());
    EXPECT_TRUE(Order().ChangeVisibleParent(AS_COVisIdx(CompositionOrderGroup::kAllLevelsGroup, 4),
                                            AS_COVisIdx(CompositionOrderGroup::kAllLevelsGroup, 0)));
    EXPECT_EQ(Order().GetLevelDepth(4), 2);
}

TEST_F(CompositionOrder, ExposureSheetShowsOnlyLevelsWithCells)
{
    EXPECT_EQ(Order().GetVisibleSize(CompositionOrderGroup::kExposureGroup), 3);
    EXPECT_EQ(Order().GetVisibleSize(CompositionOrderGroup::kAllLevelsGroup), 5);
    EXPECT_EQ(Order().GetVisibleLevelId(CompositionOrderGroup::kExposureGroup, 0), C);
    // Entry 3 is D, the second level with cells, hence column 1. A is a peg and gets -1.
    EXPECT_EQ(Order().GetVisIdxFromIdx(CompositionOrderGroup::kExposureGroup, 3),
              AS_COVisIdx(CompositionOrderGroup::kExposureGroup, 1));
    EXPECT_EQ(Order().GetVisIdxFromIdx(CompositionOrderGroup::kExposureGroup, 0),
              AS_COVisIdx(CompositionOrderGroup::kExposureGroup, -1));
    // B has no column of its own, so the potential index tells where one would go: position 0, in
    // front of C.
    EXPECT_EQ(Order().GetPotentialVisIdxFromIdx(CompositionOrderGroup::kExposureGroup, 1),
              AS_COVisIdx(CompositionOrderGroup::kExposureGroup, 0));
    EXPECT_EQ(Order().GetVisIdxFromLevelId(CompositionOrderGroup::kSceneGroup, C),
              AS_COVisIdx(CompositionOrderGroup::kAllLevelsGroup, 2));
    EXPECT_EQ(Order().GetVisIdxFromLevelId(CompositionOrderGroup::kExposureGroup, A),
              AS_COVisIdx(CompositionOrderGroup::kExposureGroup, -1));
    EXPECT_EQ(Order().GetLevelVisiblePtr(AS_COVisIdx(CompositionOrderGroup::kExposureGroup, 3)), nullptr);
    // An index that leads nowhere gives -1 in its place, so the results stay lined up with the
    // input.
    EXPECT_EQ(Order().GetIdxFromVisIdx({AS_COVisIdx(CompositionOrderGroup::kExposureGroup, 2),
                                        AS_COVisIdx(CompositionOrderGroup::kSceneGroup, 7)}),
              (std::vector<int>{4, -1}));
    EXPECT_FALSE(Order().IsVisible(CompositionOrderGroup::kExposureGroup, 0));
    EXPECT_TRUE(Order().IsVisible(CompositionOrderGroup::kAllLevelsGroup, 0));

    // Hiding the peg hides what hangs under it; showing it shows them all again.
    Order().SetVisible(CompositionOrderGroup::kExposureGroup, 1, false);
    // Hiding B took C away with it, so D moves from column 1 to column 0. Column numbers must be
    // looked up again after a visibility change.
    EXPECT_EQ(Order().GetVisibleSize(CompositionOrderGroup::kExposureGroup), 2);
    EXPECT_EQ(Order().GetVisibleLevelId(CompositionOrderGroup::kExposureGroup, 0), D);
    Order().SetVisible(CompositionOrderGroup::kExposureGroup, 1, true);
    EXPECT_EQ(Order().GetVisibleSize(CompositionOrderGroup::kExposureGroup), 3);

    // CompositionOrderGroup 1 shows every level whatever the flags.
    Order().SetVisible(CompositionOrderGroup::kAllLevelsGroup, 2, false);
    EXPECT_TRUE(Order().IsLevelVisible(2));
    // The scene and the exposure sheet use separate flags: C disappears from the scene group and
    // keeps its column.
    Order().SetVisible(CompositionOrderGroup::kSceneGroup, 2, false);
    EXPECT_FALSE(Order().IsVisible(CompositionOrderGroup::kSceneGroup, 2));
    EXPECT_TRUE(Order().IsVisible(CompositionOrderGroup::kExposureGroup, 2));
}

TEST_F(CompositionOrder, VisibleIndicesReachTheirEntriesAndNothingElse)
{
    // Column 1 is D, so the flag must land on entry 3 and not on entry 1.
    AS_COVisIdx const columnD(CompositionOrderGroup::kExposureGroup, 1);
    Order().SetCollapsedVisible(columnD, true);
    EXPECT_TRUE(Order().IsCollapsed(3));
    EXPECT_TRUE(Order().IsCollapsedVisible(columnD));
    EXPECT_EQ(Order().GetVisibleLevelDepth(AS_COVisIdx(CompositionOrderGroup::kExposureGroup, 0)), 3);
    // The two indices may come from different groups, as each is translated to its entry before
    // the comparison.
    EXPECT_TRUE(Order().IsAncestorOfVisible(AS_COVisIdx(CompositionOrderGroup::kAllLevelsGroup, 0), columnD));
    EXPECT_TRUE(Order().IsParentOfVisible(AS_COVisIdx(CompositionOrderGroup::kAllLevelsGroup, 1),
                                          AS_COVisIdx(CompositionOrderGroup::kExposureGroup, 0)));

    // A column that does not exist is neither read nor written.
    for (int column : {-1, 3}) {
        AS_COVisIdx const missing(CompositionOrderGroup::kExposureGroup, column);
        Order().SetVisibleSceneVisible(missing, false);
        Order().SetIncludeChildGroupsVisible(missing, false);
        EXPECT_FALSE(Order().IsCollapsedVisible(missing));
        EXPECT_EQ(Order().GetVisibleLevelDepth(missing), AS_CompositionOrder::ROOT);
    }
    // The setters above passed false, so one changed entry would show that a missing column had
    // been mapped to a real one.
    for (int i = 0; i < Order().GetSize(); ++i) {
        EXPECT_TRUE(Order().IsSceneVisible(i)) << i;
        EXPECT_TRUE(Order().IncludeChildGroups(i)) << i;
    }

    // Column E moves before column C.
    EXPECT_TRUE(Order().ReorderVisibleLevel(AS_COVisIdx(CompositionOrderGroup::kExposureGroup, 2), 0, true));
    EXPECT_EQ(TreeOf(), (Tree{{A, 1}, {B, 2}, {E, 1}, {C, 3}, {D, 2}}));
    EXPECT_EQ(Order().GetVisibleLevelId(CompositionOrderGroup::kExposureGroup, 0), E);
}

TEST_F(CompositionOrder, FrameRangeCountsSceneVisibleLevelsOnceRecomputed)
{
    // The arguments are drawing, first frame and count: C covers 3 to 3 + 7 - 1 = 9. D would reach
    // frame 20 but is hidden from the scene, so 9 is the end.
    Expose(C, 1, 3, 7);
    Expose(D, 2, 0, 21);
    Order().SetSceneVisible(3, false);
    int first = 0;
    int last = 0;
    Order().GetFrameRange(first, last);
    EXPECT_EQ(last, 9);
    EXPECT_EQ(Order().CalculateCellRange(), 9);

    // The cache holds until the scene is told of a change.
    Expose(C, 1, 10, 5);
    Order().GetFrameRange(first, last);
    EXPECT_EQ(last, 9);
    m_scene.InvalidateFrameRange();
    Order().GetFrameRange(first, last);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 14);
    EXPECT_EQ(m_scene.GetDSMaxRange(), 14);
}

TEST_F(CompositionOrder, StoredOrderReadsBackWithItsFlags)
{
    Order().SetCollapsed(1, true);
    Order().SetShowChildElements(2, false);
    Order().SetSceneVisible(3, false);
    Order().SetLevelVisible(4, false);
    Order().SetConsidered(0, false);

    DB_MemFile stream;
    CPersistentStore writer(stream, true);
    Order().Store(writer);
    // The stream is a 4-byte count and 12 bytes for each entry, 64 bytes in all. A change to this
    // size changes the file format.
    EXPECT_EQ(stream.GetLength(), 4u + 5u * 12u);
    CPersistentStore reader(stream, true);
    AS_SPCompositionOrder loaded;
    loaded.Load(reader);
    // The order holds level ids, and which of them have a column depends on the levels, so the
    // scene is attached before the visible size is asked for.
    loaded.SetDopeSheet(&m_scene);

    ASSERT_EQ(loaded.GetSize(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(loaded.GetLevelId(i), Order().GetLevelId(i)) << i;
        EXPECT_EQ(loaded.GetLevelDepth(i), Order().GetLevelDepth(i)) << i;
        EXPECT_EQ(loaded.IsCollapsed(i), Order().IsCollapsed(i)) << i;
        EXPECT_EQ(loaded.IsShowChildElements(i), Order().IsShowChildElements(i)) << i;
        EXPECT_EQ(loaded.IsSceneVisible(i), Order().IsSceneVisible(i)) << i;
        EXPECT_EQ(loaded.IsLevelVisible(i), Order().IsLevelVisible(i)) << i;
        // Not stored: every loaded entry takes part in composition.
        EXPECT_TRUE(loaded.IsConsidered(i)) << i;
    }
    // E was stored as not visible, which leaves the columns of C and D.
    EXPECT_EQ(loaded.GetVisibleSize(CompositionOrderGroup::kExposureGroup), 2);
}

TEST_F(CompositionOrder, OlderFilesStoreNoShowChildElementsFlag)
{
    Order().SetShowChildElements(2, false);
    DB_MemFile stream;
    CPersistentStore writer(stream, true);
    // At version 52 an entry is one byte shorter, 11 instead of 12. Writer and reader must be set
    // to the same version, or the reader loses its place after the first entry.
    writer.SetFileVersion(52);
    Order().Store(writer);
    EXPECT_EQ(stream.GetLength(), 4u + 5u * 11u);
    CPersistentStore reader(stream, true);
    reader.SetFileVersion(52);
    AS_SPCompositionOrder loaded;
    loaded.Load(reader);
    ASSERT_EQ(loaded.GetSize(), 5);
    // The false set above is not in the file, so the flag falls back to true.
    EXPECT_TRUE(loaded.IsShowChildElements(2));
    // The depth of the third entry is right only if the two before it were read at their shorter
    // length.
    EXPECT_EQ(loaded.GetLevelDepth(2), 3);
}

TEST_F(CompositionOrder, DamagedOrdersAreLoadErrors)
{
    DB_MemFile good;
    CPersistentStore writer(good, true);
    Order().Store(writer);
    std::vector<unsigned char> const bytes = BytesOf(good);

    // The bytes are taken by value into a fresh stream, so damage in one case cannot reach
    // another.
    auto loads = [](std::vector<unsigned char> data) {
        DB_MemFile stream;
        if (!data.empty())
            stream.Write(data.data(), data.size());
        CPersistentStore reader(stream, true);
        AS_SPCompositionOrder order;
        order.Load(reader);
    };
    std::vector<unsigned char> negative = bytes;
    // Byte 3 is the high byte of the count, and setting its top bit makes the count negative.
    negative[3] = 0x80;
    EXPECT_THROW(loads(negative), DB_Exception);
    std::vector<unsigned char> flatDepth = bytes;
    // The depth of the first entry follows its id and level-visible byte.
    std::fill(flatDepth.begin() + 9, flatDepth.begin() + 13, 0);
    EXPECT_THROW(loads(flatDepth), DB_Exception);
    // The lengths cover no data, a cut inside the count, a cut among the entries and a single
    // missing byte.
    for (std::size_t length : {std::size_t(0), std::size_t(3), bytes.size() / 2, bytes.size() - 1})
        EXPECT_THROW(loads(std::vector<unsigned char>(bytes.begin(), bytes.begin() + long(length))), DB_Exception)
            << length;
    // The undamaged bytes must load, which ties the failures above to the damage and not to the
    // way the stream is built.
    EXPECT_NO_THROW(loads(bytes));
}

TEST_F(CompositionOrder, UpdatePutsAnOrderBackFromASnapshot)
{
    DB_MemFile snapshot;
    CPersistentStore writer(snapshot, true);
    Order().Store(writer);
    // Moving B to the top first takes B and C out of A's subtree, so deleting A then removes A and
    // D and leaves E, B and C.
    Order().ChangeParent(1, -1);
    Order().DeleteLevel(0, true);
    CPersistentStore reader(snapshot, true);
    // Update replaces the entries rather than adding to them. The order stays attached to its
    // scene, as the three columns checked below depend on the levels.
    Order().Update(reader);
    EXPECT_EQ(TreeOf(), Initial());
    EXPECT_EQ(Order().GetVisibleSize(CompositionOrderGroup::kExposureGroup), 3);
}

TEST_F(CompositionOrder, SceneNeverNamesALevelTwiceInItsOrder)
{
    // The id of C is already in the order, so the second level with that id adds no entry.
    m_scene.AddLevel(AS_VectorGraphicLevelObj::BuildLevel(UT_String("C again"), C));
    EXPECT_EQ(Order().GetSize(), 5);
    EXPECT_TRUE(m_scene.DeleteLevel(E, false));
    EXPECT_EQ(Order().GetIdxFromLevelId(E), -1);
    // A second deletion finds no such level and returns false, so a repeated call does no harm to
    // the order.
    EXPECT_FALSE(m_scene.DeleteLevel(E, false));
}

} // namespace

TEST_F(CompositionOrder, TakingALevelOutOrPuttingItBackDropsTheCachedFrameRange)
{
    Expose(C, 1, 3, 7);
    Expose(D, 2, 0, 21);
    int first = 0;
    int last = 0;
    Order().GetFrameRange(first, last);
    const int withD = last;
    // C ends at frame 9 and D at 20. Without this gap the later checks could pass on a stale
    // cache, so the test stops here if it is missing.
    ASSERT_GT(withD, 9);

    // This takes D out of the order while its level and cells stay in the scene, which is why
    // adding the id back restores the old range. Neither step calls InvalidateFrameRange; the
    // order has to drop its cache by itself.
    Order().DeleteLevel(D);
    Order().GetFrameRange(first, last);
    EXPECT_EQ(last, 9) << "the range still counts the level taken out";
    Order().AddLevel(D, true);
    Order().GetFrameRange(first, last);
    EXPECT_EQ(last, withD) << "the range misses the level put back";
}
