#pragma once

#include "document/scene/AS_COVisIdx.h"
#include "document/scene/AS_LevelIds.h"
#include "foundation/persist/CPersistentObjBase.h"

#include <array>
#include <vector>

class AS_DopeSheetLevelObj;
class CDopeSheetObj;

// The levels of a scene as a tree: one list of entries in pre-order, where an entry's depth says under which
// earlier entry it hangs (pegs carry the levels that follow them one level deeper). The order decides the parent
// chain of every level, the order of composition, which levels each view shows (visibility groups) and caches the
// frame range of the scene.
//
// Stored as the entry count (i32), then per entry the level id (i32), level visible (byte), depth (i32), collapsed
// (byte), show child elements (byte; files of version 53 and later) and scene visible (byte).
class AS_CompositionOrder : public CPersistentObjBase
{
public:
    // The implicit root's depth; top-level entries have depth 1.
    static constexpr int ROOT = 0;

    struct Node
    {
        Node() = default;
        Node(DopeSheetLevelId levelId, bool levelVisible, int depth, bool collapsed, bool showChildElements,
             bool sceneVisible, bool considered, bool includeChildGroups);

        DopeSheetLevelId m_levelId = kNoLevelId;
        // Shown in the exposure sheet; hiding an entry there hides its descendants too.
        bool m_levelVisible = false;
        // The timeline's own layer list; not stored.
        bool m_timelineVisible = false;
        int m_depth = ROOT;
        bool m_collapsed = false;
        bool m_showChildElements = true;
        // Shown in the scene and counted in the frame range.
        bool m_sceneVisible = false;
        // Taken into the composition of a frame; the timeline's solo mode clears it.
        bool m_considered = true;
        bool m_includeChildGroups = true;
    };

    // Walks the descendants of one entry (-1: the root) through GetNextChild; the derived policies choose which.
    class ChildScannerBase
    {
    public:
        ChildScannerBase(AS_CompositionOrder* order, int parent);
        virtual ~ChildScannerBase() = default;
        // Whether the scan goes below this entry.
        virtual bool ShouldScanInside(int entry) = 0;
        virtual bool ShouldReturnChild() = 0;

        void Reset();
        // The next entry, or -1 once the end of the order is passed.
        int NextChild();
        void MarkScanComplete();
        bool IsScanComplete() const { return m_complete; }
        // The depth of a direct child.
        int GetMinDepth() const { return m_minDepth; }
        int GetCurrent() const { return m_current; }
        int GetParent() const { return m_parent; }

    protected:
        AS_CompositionOrder* m_order;

    private:
        int m_parent;
        int m_current = -1;
        int m_minDepth = 0;
        bool m_complete = false;
    };

    // Every descendant in order.
    class AllChildScanner : public ChildScannerBase
    {
    public:
        using ChildScannerBase::ChildScannerBase;
        bool ShouldScanInside(int) override { return true; }
        bool ShouldReturnChild() override { return true; }
    };

    // The direct children only.
    class ImmediateChildScanner : public ChildScannerBase
    {
    public:
        using ChildScannerBase::ChildScannerBase;
        bool ShouldScanInside(int) override { return false; }
        bool ShouldReturnChild() override { return true; }
    };

    // Every descendant, but nothing below a peg or a parameter group (which are returned themselves).
    class NoPegRecursionChildScanner : public ChildScannerBase
    {
    public:
        using ChildScannerBase::ChildScannerBase;
        bool ShouldScanInside(int entry) override;
        bool ShouldReturnChild() override { return true; }
    };

    explicit AS_CompositionOrder(CDopeSheetObj* scene = nullptr);
    AS_CompositionOrder(const AS_CompositionOrder&) = delete;
    AS_CompositionOrder& operator=(const AS_CompositionOrder&) = delete;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;
    ~AS_CompositionOrder() override;
    // A new top-level entry at the front of the order, visible in the scene.
    virtual void AddLevel(const DopeSheetLevelId& id, bool levelVisible);

    // Takes the other order's scene, entries, visible list and cached frame range.
    void CopyFrom(const AS_CompositionOrder& other);
    // Removes every entry, then loads: puts an order back from a snapshot.
    void Update(CPersistentStore& store);

    // The scene whose levels the entries name; not owned. Rebuilds the visible list.
    void SetDopeSheet(CDopeSheetObj* scene);
    CDopeSheetObj* GetDopeSheet() const { return m_dopeSheet; }
    int GetSize() const { return static_cast<int>(m_entries.size()); }
    int GetVisibleSize(AS_COVisIdx::eVisGroup group) const;

    // Entries by entry index: the index must lie in the order.
    DopeSheetLevelId GetLevelId(int index) const { return m_entries[Slot(index)].m_levelId; }
    int GetLevelDepth(int index) const { return m_entries[Slot(index)].m_depth; }
    // Null when the scene does not hold the level.
    AS_DopeSheetLevelObj* GetLevelPtr(unsigned int index) const;
    // The first entry with the id, -1 when none.
    int GetIdxFromLevelId(const DopeSheetLevelId& id) const;

    bool IsLevelVisible(int index) const { return m_entries[Slot(index)].m_levelVisible; }
    void SetLevelVisible(int index, bool visible) { SetVisible(AS_COVisIdx::kExposureGroup, index, visible); }
    bool IsTimelineVisible(int index) const { return m_entries[Slot(index)].m_timelineVisible; }
    void SetTimelineVisible(int index, bool visible) { m_entries[Slot(index)].m_timelineVisible = visible; }
    bool IsCollapsed(int index) const { return m_entries[Slot(index)].m_collapsed; }
    void SetCollapsed(int index, bool collapsed) { m_entries[Slot(index)].m_collapsed = collapsed; }
    bool IsShowChildElements(int index) const { return m_entries[Slot(index)].m_showChildElements; }
    void SetShowChildElements(int index, bool show) { m_entries[Slot(index)].m_showChildElements = show; }
    bool IsSceneVisible(int index) const { return m_entries[Slot(index)].m_sceneVisible; }
    void SetSceneVisible(int index, bool visible) { SetVisible(AS_COVisIdx::kSceneGroup, index, visible); }
    bool IsConsidered(int index) const { return m_entries[Slot(index)].m_considered; }
    void SetConsidered(int index, bool considered) { m_entries[Slot(index)].m_considered = considered; }
    bool IncludeChildGroups(int index) const { return m_entries[Slot(index)].m_includeChildGroups; }
    void SetIncludeChildGroups(int index, bool include) { m_entries[Slot(index)].m_includeChildGroups = include; }

    // Group 0 sets the entry's scene-visible flag, group 2 the level-visible flag of its whole subtree; group 1
    // shows every level and ignores it.
    void SetVisible(AS_COVisIdx::eVisGroup group, int index, bool visible);
    bool IsVisible(AS_COVisIdx::eVisGroup group, int index) const;
    // Whether the group can show levels of this one's kind.
    bool IsSupportVisible(AS_COVisIdx::eVisGroup group, const DopeSheetLevelId& id) const;

    // Entries by visible index.
    bool IsValidVisIdx(AS_COVisIdx index) const;
    // The entry index of a visible index; -1 for an invalid one.
    int ToEntryIdx(AS_COVisIdx index) const;
    AS_DopeSheetLevelObj* GetLevelVisiblePtr(AS_COVisIdx index) const;
    AS_DopeSheetLevelObj* GetLevelVisiblePtr(AS_COVisIdx::eVisGroup group, int index) const;
    DopeSheetLevelId GetVisibleLevelId(AS_COVisIdx index) const;
    DopeSheetLevelId GetVisibleLevelId(AS_COVisIdx::eVisGroup group, int index) const;
    // An invalid visible index reads as the root (depth 0, flags clear) and is not written to.
    int GetVisibleLevelDepth(AS_COVisIdx index) const;
    bool IsCollapsedVisible(AS_COVisIdx index) const { return FlagOfVisible(index, &Node::m_collapsed); }
    void SetCollapsedVisible(AS_COVisIdx index, bool collapsed)
    {
        SetFlagOfVisible(index, &Node::m_collapsed, collapsed);
    }
    bool IsVisibleSceneVisible(AS_COVisIdx index) const { return FlagOfVisible(index, &Node::m_sceneVisible); }
    void SetVisibleSceneVisible(AS_COVisIdx index, bool visible)
    {
        SetFlagOfVisible(index, &Node::m_sceneVisible, visible);
    }
    bool IncludeChildGroupsVisible(AS_COVisIdx index) const
    {
        return FlagOfVisible(index, &Node::m_includeChildGroups);
    }
    void SetIncludeChildGroupsVisible(AS_COVisIdx index, bool include)
    {
        SetFlagOfVisible(index, &Node::m_includeChildGroups, include);
    }
    int DeleteVisibleLevel(AS_COVisIdx index, bool withDescendants);
    bool ReorderVisibleLevel(AS_COVisIdx source, int destination, bool before);
    bool IsAncestorOfVisible(AS_COVisIdx ancestor, AS_COVisIdx index) const;
    bool IsParentOfVisible(AS_COVisIdx parent, AS_COVisIdx index) const;

    // Conversions between entry indices and visible indices.
    std::vector<int> GetIdxFromVisIdx(const AS_COVisIdxCol& indices) const;
    // (2, -1) when the entry has no exposure-sheet column.
    AS_COVisIdx GetVisIdxFromIdx(AS_COVisIdx::eVisGroup group, int index) const;
    // Where the entry would appear in the group.
    AS_COVisIdx GetPotentialVisIdxFromIdx(AS_COVisIdx::eVisGroup group, int index) const;
    // Groups 0 and 1 both answer in group 1.
    AS_COVisIdx GetVisIdxFromLevelId(AS_COVisIdx::eVisGroup group, const DopeSheetLevelId& id) const;
    void GetVisIdxFromLevelIdCol(AS_COVisIdx::eVisGroup group, const std::vector<DopeSheetLevelId>& ids,
                                 std::vector<int>& indices) const;

    // The tree. Parent -1 is the root.
    int GetParentIdx(int index) const;
    // The same for the entry of the level (level ids and entry indices are both ints, hence the names).
    int GetParentIdxOfLevel(const DopeSheetLevelId& id) const;
    AS_COVisIdx GetParentVisIdx(AS_COVisIdx::eVisGroup group, const DopeSheetLevelId& id) const;
    // The level the given one hangs under; null at the top level or when the level is not in the order.
    AS_DopeSheetLevelObj* GetParent(const AS_DopeSheetLevelObj* level) const;
    // The levels above the given one, nearest first, up to the top level.
    std::vector<AS_DopeSheetLevelObj*> GetAncestors(const AS_DopeSheetLevelObj* level) const;
    // The n-th (from 0) direct child, or descendant in pre-order; -2 when there is none.
    int GetChildIndex(int parent, int n, bool immediateOnly) const;
    int GetChildIndexOfLevel(const DopeSheetLevelId& parent, int n, bool immediateOnly) const;
    bool IsParentOf(int parent, int index) const;
    bool IsAncestorOf(int ancestor, int index) const;
    // The next entry the scanner admits, -1 once the subtree has ended.
    int GetNextChild(ChildScannerBase& scanner) const;
    // The number of entries of the subtree that starts at the index.
    int GetSubtreeSize(int index) const;

    // Edits. They keep whole subtrees together; a move into the subtree being moved is refused (false).
    // Removes the entry of the level with its descendants; the index it had, -1 when none.
    int DeleteLevel(const DopeSheetLevelId& id);
    // Without descendants, the descendants move up one level into the removed entry's place. The index, or -1
    // for an index outside the order.
    int DeleteLevel(int index, bool withDescendants);
    // Moves the subtree of source immediately before destination, or (before false) after destination's run of
    // entries deeper than source. Destination -1 is the front.
    bool ReorderLevel(int source, int destination, bool before);
    // Makes the child's subtree the last child of the parent (-1: the top level, at the end).
    bool ChangeParent(int child, int parent);
    // The child must be given in group 1.
    bool ChangeVisibleParent(AS_COVisIdx child, AS_COVisIdx parent);
    // Copies the subtree that starts at the position to the front of the nodes; its size.
    int ExtractDescendance(std::vector<Node>& nodes, std::vector<Node>::const_iterator start) const;
    void UpdateVisibleLevels();

    // The frames the scene-visible levels span; (-1, -1) when none spans any. Cached until invalidated.
    void GetFrameRange(int& first, int& last);
    void RecalculateFrameRange();
    void InvalidateFrameRange() { m_frameRangeInvalid = true; }
    bool IsFrameRangeValid() const { return !m_frameRangeInvalid; }
    // The largest last frame of the scene-visible levels; 0 when none has one.
    int CalculateCellRange() const;

private:
    static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }
    bool IsEntry(int index) const { return index >= 0 && index < GetSize(); }
    int KindBit(const DopeSheetLevelId& id) const;
    bool FlagOfVisible(AS_COVisIdx index, bool Node::*flag) const;
    void SetFlagOfVisible(AS_COVisIdx index, bool Node::*flag, bool value);
    // Takes the subtree at the index out of the entries.
    std::vector<Node> TakeSubtree(int index);

    CDopeSheetObj* m_dopeSheet;
    std::vector<Node> m_entries;
    std::vector<int> m_visibleLevels;
    std::array<int, 3> m_kindMasks;
    bool m_frameRangeInvalid = true;
    int m_firstFrame = -1;
    int m_lastFrame = -1;
};
