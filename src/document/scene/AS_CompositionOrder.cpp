/*
 * Keeps a scene's levels as one flat list whose depths encode the tree, so parents, children and
 * subtrees are found by scanning neighbouring entries and comparing depths. Deletes and moves cut
 * out one contiguous run of entries; a move puts it back elsewhere, with new depths if the parent
 * changes. Because this shifts entry indices, the edits rebuild the ascending list of
 * exposure-sheet entries that the visible-index conversions search. Calls that take a visible
 * index turn it into an entry index with ToEntryIdx first. Level objects and kinds come from the
 * scene; without one, no entry has a kind.
 */
#include "document/scene/AS_CompositionOrder.h"

#include "document/scene/AS_DopeSheetLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>

namespace {

// Kind bits of the visibility masks.
constexpr int kDrawingKind = 1;
constexpr int kCameraLevelKind = 4;
constexpr int kPegLevelKind = 8;
constexpr int kSoundKind = 16;
constexpr int kMediaLinkKind = 32;
constexpr int kEffectKind = 64;
constexpr int kParamGroupKind = 128;
// Groups 0 and 1 show every kind; the exposure sheet only the levels with cells to show.
constexpr int kAllKindsMask = 253;
// Bits 1, 16 and 32 give 49, so a peg (8) or an effect (64) never gets an exposure-sheet column,
// whatever its flags say.
constexpr int kExposureMask = kDrawingKind | kSoundKind | kMediaLinkKind;

// Files of this version on store the show-child-elements flag of every entry.
constexpr int kShowChildElementsVersion = 53;
// The smallest stored entry: without the show-child-elements byte.
constexpr std::uint64_t kMinStoredEntrySize = 11;

// Maps a level type to its single mask bit. A type not listed yields 0, which matches no mask, so
// no visibility group supports such a level.
int KindBitOf(AS_DopeSheetLevelType type)
{
    switch (type) {
    case kVectorLevelType:
    case kBitmapLevelType:
        return kDrawingKind;
    case kSoundLevelType:
        return kSoundKind;
    case kPegLevelType:
        return kPegLevelKind;
    case kCameraLevelType:
        return kCameraLevelKind;
    case kMediaLinkLevelType:
        return kMediaLinkKind;
    case kEffectLevelType:
        return kEffectKind;
    case kParamGroupLevelType:
        return kParamGroupKind;
    }
    return 0;
}

} // namespace

// The timeline flag is not a parameter: a new node starts with it clear.
AS_CompositionOrder::Node::Node(DopeSheetLevelId levelId, bool levelVisible, int depth, bool collapsed,
                                bool showChildElements, bool sceneVisible, bool considered, bool includeChildGroups)
    : m_levelId(levelId), m_levelVisible(levelVisible), m_depth(depth), m_collapsed(collapsed),
      m_showChildElements(showChildElements), m_sceneVisible(sceneVisible), m_considered(considered),
      m_includeChildGroups(includeChildGroups)
{
}

// --- Child scanners ---

AS_CompositionOrder::ChildScannerBase::ChildScannerBase(AS_CompositionOrder* order, int parent)
    : m_order(order), m_parent(parent)
{
    Reset();
}

// Puts the scan back before its first entry. The order's size and depths are read here, so a
// scanner must be reset after the order is edited.
void AS_CompositionOrder::ChildScannerBase::Reset()
{
    if (m_parent < -1 || m_parent >= m_order->GetSize()) {
        // A scan that ends at once: no entry is that deep.
        m_parent = -1;
        m_minDepth = 9999;
    } else {
        m_minDepth = m_parent == -1 ? ROOT : m_order->GetLevelDepth(m_parent) + 1;
    }
    // Starting on the parent itself makes the first NextChild land on parent + 1, which in
    // pre-order is the parent's first descendant, if it has any.
    m_current = m_parent;
    m_complete = false;
}

// Steps one entry forward without looking at depths; GetNextChild decides whether the entry still
// belongs to the subtree. After completion it keeps returning -1.
int AS_CompositionOrder::ChildScannerBase::NextChild()
{
    if (m_complete)
        return m_current;
    if (++m_current >= m_order->GetSize())
        MarkScanComplete();
    return m_current;
}

void AS_CompositionOrder::ChildScannerBase::MarkScanComplete()
{
    m_complete = true;
    m_current = -1;
}

bool AS_CompositionOrder::NoPegRecursionChildScanner::ShouldScanInside(int entry)
{
    AS_DopeSheetLevelObj const* level = m_order->GetLevelPtr(static_cast<unsigned>(entry));
    // An entry whose level the scene does not hold is treated as an ordinary one and scanned
    // inside.
    if (!level)
        return true;
    return level->GetType() != kPegLevelType && level->GetType() != kParamGroupLevelType;
}

// --- Construction and persistence ---

AS_CompositionOrder::AS_CompositionOrder(CDopeSheetObj* scene)
    : m_dopeSheet(scene), m_kindMasks{kAllKindsMask, kAllKindsMask, kExposureMask}
{
}

AS_CompositionOrder::~AS_CompositionOrder() = default;

// Appends the stored entries to those already present; Update clears first when the order is to be
// replaced. Flags that are not stored keep the defaults of Node.
void AS_CompositionOrder::Load(CPersistentStore& store)
{
    bool const hasShowChildElements = store.GetFileVersion() >= kShowChildElementsVersion;
    std::int32_t count = 0;
    store >> count;
    if (count < 0)
        throw DB_Exception(store.UnexpectedDataMessage());
    // The count is checked against the remaining data before the vector is sized by it: 1000
    // entries need at least 11000 bytes.
    store.CheckBytesLeft(std::uint64_t(count) * kMinStoredEntrySize);
    // Reading into a separate vector leaves the order as it was if an exception stops the load
    // halfway.
    std::vector<Node> loaded(static_cast<std::size_t>(count));
    for (Node& node : loaded) {
        store >> node.m_levelId >> node.m_levelVisible >> node.m_depth >> node.m_collapsed;
        if (hasShowChildElements)
            store >> node.m_showChildElements;
        store >> node.m_sceneVisible;
        // Every walk of the tree relies on depths from 1 on.
        if (node.m_depth <= ROOT)
            throw DB_Exception(store.UnexpectedDataMessage());
    }
    m_entries.insert(m_entries.end(), loaded.begin(), loaded.end());
    // Level kinds come from the scene, so without one the visible list has to wait for
    // SetDopeSheet.
    if (m_dopeSheet)
        UpdateVisibleLevels();
}

void AS_CompositionOrder::Store(CPersistentStore& store) const
{
    // The same version test as in Load; the two must stay in step, or every field after the first
    // entry's optional byte is misread.
    bool const hasShowChildElements = store.GetFileVersion() >= kShowChildElementsVersion;
    store << static_cast<std::int32_t>(m_entries.size());
    for (const Node& node : m_entries) {
        store << node.m_levelId << node.m_levelVisible << node.m_depth << node.m_collapsed;
        if (hasShowChildElements)
            store << node.m_showChildElements;
        store << node.m_sceneVisible;
    }
}

void AS_CompositionOrder::Update(CPersistentStore& store)
{
    m_entries.clear();
    // Cleared here as well because Load rebuilds this list only when a scene is set, and old
    // indices must not outlive the entries they point to.
    m_visibleLevels.clear();
    Load(store);
}

void AS_CompositionOrder::SetDopeSheet(CDopeSheetObj* scene)
{
    m_dopeSheet = scene;
    UpdateVisibleLevels();
}

int AS_CompositionOrder::GetVisibleSize(AS_COVisIdx::eVisGroup group) const
{
    // Groups 0 and 1 show the entries one to one; only the exposure sheet has a shorter list of
    // its own.
    return group == AS_COVisIdx::kExposureGroup ? static_cast<int>(m_visibleLevels.size()) : GetSize();
}

// --- Entries ---

AS_DopeSheetLevelObj* AS_CompositionOrder::GetLevelPtr(unsigned int index) const
{
    return m_dopeSheet ? m_dopeSheet->GetLevelPtr(GetLevelId(static_cast<int>(index))) : nullptr;
}

int AS_CompositionOrder::GetIdxFromLevelId(const DopeSheetLevelId& id) const
{
    auto const found =
        std::find_if(m_entries.begin(), m_entries.end(), [id](const Node& node) { return node.m_levelId == id; });
    return found == m_entries.end() ? -1 : static_cast<int>(found - m_entries.begin());
}

void AS_CompositionOrder::SetVisible(AS_COVisIdx::eVisGroup group, int index, bool visible)
{
    if (!IsEntry(index))
        return;
    if (group == AS_COVisIdx::kSceneGroup) {
        m_entries[Slot(index)].m_sceneVisible = visible;
    } else if (group == AS_COVisIdx::kExposureGroup) {
        // Entries of a subtree are contiguous, so the whole branch is covered by one index range,
        // and showing an entry again also shows all its descendants.
        int const end = index + GetSubtreeSize(index);
        for (int i = index; i < end; ++i)
            m_entries[Slot(i)].m_levelVisible = visible;
        UpdateVisibleLevels();
    }
}

// Group 1 has no flag of its own, so there the answer depends on the kind alone. The index must
// lie in the order.
bool AS_CompositionOrder::IsVisible(AS_COVisIdx::eVisGroup group, int index) const
{
    if (!IsSupportVisible(group, GetLevelId(index)))
        return false;
    if (group == AS_COVisIdx::kSceneGroup)
        return IsSceneVisible(index);
    if (group == AS_COVisIdx::kExposureGroup)
        return IsLevelVisible(index);
    return true;
}

int AS_CompositionOrder::KindBit(const DopeSheetLevelId& id) const
{
    AS_DopeSheetLevelObj const* level = m_dopeSheet ? m_dopeSheet->GetLevelPtr(id) : nullptr;
    return level ? KindBitOf(level->GetType()) : 0;
}

bool AS_CompositionOrder::IsSupportVisible(AS_COVisIdx::eVisGroup group, const DopeSheetLevelId& id) const
{
    // The group is used as an index into the three masks, so it is checked first.
    if (group < AS_COVisIdx::kSceneGroup || group > AS_COVisIdx::kExposureGroup)
        return false;
    // A level the scene does not know has kind 0 and is therefore supported by no group.
    return (m_kindMasks[static_cast<std::size_t>(group)] & KindBit(id)) != 0;
}

// --- Visible indices ---

bool AS_CompositionOrder::IsValidVisIdx(AS_COVisIdx index) const
{
    switch (index.GetGroup()) {
    case AS_COVisIdx::kSceneGroup:
    case AS_COVisIdx::kAllLevelsGroup:
    case AS_COVisIdx::kExposureGroup:
        return index.GetIndex() >= 0 && index.GetIndex() < GetVisibleSize(index.GetGroup());
    }
    return false;
}

// The one place where a visible index becomes an entry index. With visible entries {0, 3, 4},
// index 1 of the exposure group is entry 3, while index 1 of the other groups is entry 1.
int AS_CompositionOrder::ToEntryIdx(AS_COVisIdx index) const
{
    if (!IsValidVisIdx(index))
        return -1;
    if (index.GetGroup() == AS_COVisIdx::kExposureGroup)
        return m_visibleLevels[Slot(index.GetIndex())];
    return index.GetIndex();
}

AS_DopeSheetLevelObj* AS_CompositionOrder::GetLevelVisiblePtr(AS_COVisIdx index) const
{
    int const entry = ToEntryIdx(index);
    return entry < 0 ? nullptr : GetLevelPtr(static_cast<unsigned>(entry));
}

AS_DopeSheetLevelObj* AS_CompositionOrder::GetLevelVisiblePtr(AS_COVisIdx::eVisGroup group, int index) const
{
    return GetLevelVisiblePtr(AS_COVisIdx(group, index));
}

DopeSheetLevelId AS_CompositionOrder::GetVisibleLevelId(AS_COVisIdx index) const
{
    int const entry = ToEntryIdx(index);
    return entry < 0 ? kNoLevelId : GetLevelId(entry);
}

DopeSheetLevelId AS_CompositionOrder::GetVisibleLevelId(AS_COVisIdx::eVisGroup group, int index) const
{
    return GetVisibleLevelId(AS_COVisIdx(group, index));
}

int AS_CompositionOrder::GetVisibleLevelDepth(AS_COVisIdx index) const
{
    int const entry = ToEntryIdx(index);
    return entry < 0 ? ROOT : GetLevelDepth(entry);
}

// The member pointer lets one checked lookup serve several flags.
bool AS_CompositionOrder::FlagOfVisible(AS_COVisIdx index, bool Node::*flag) const
{
    int const entry = ToEntryIdx(index);
    return entry >= 0 && m_entries[Slot(entry)].*flag;
}

// Writes the flag and nothing else. The level-visible flag must go through SetVisible instead,
// since the visible list depends on it and is not rebuilt here.
void AS_CompositionOrder::SetFlagOfVisible(AS_COVisIdx index, bool Node::*flag, bool value)
{
    if (int const entry = ToEntryIdx(index); entry >= 0)
        m_entries[Slot(entry)].*flag = value;
}

int AS_CompositionOrder::DeleteVisibleLevel(AS_COVisIdx index, bool withDescendants)
{
    // An invalid visible index arrives as -1, which DeleteLevel refuses by returning -1.
    return DeleteLevel(ToEntryIdx(index), withDescendants);
}

bool AS_CompositionOrder::ReorderVisibleLevel(AS_COVisIdx source, int destination, bool before)
{
    // The destination is read in the source's group; -1 is passed on unchanged because
    // ReorderLevel takes it as the front.
    int const destinationEntry = destination == -1 ? -1 : ToEntryIdx(AS_COVisIdx(source.GetGroup(), destination));
    return ReorderLevel(ToEntryIdx(source), destinationEntry, before);
}

bool AS_CompositionOrder::IsAncestorOfVisible(AS_COVisIdx ancestor, AS_COVisIdx index) const
{
    return IsAncestorOf(ToEntryIdx(ancestor), ToEntryIdx(index));
}

bool AS_CompositionOrder::IsParentOfVisible(AS_COVisIdx parent, AS_COVisIdx index) const
{
    return IsParentOf(ToEntryIdx(parent), ToEntryIdx(index));
}

// The result has one element for each input, in the same order, with -1 in the place of an invalid
// index.
std::vector<int> AS_CompositionOrder::GetIdxFromVisIdx(const AS_COVisIdxCol& indices) const
{
    std::vector<int> entries;
    entries.reserve(indices.size());
    for (AS_COVisIdx index : indices)
        entries.push_back(ToEntryIdx(index));
    return entries;
}

AS_COVisIdx AS_CompositionOrder::GetVisIdxFromIdx(AS_COVisIdx::eVisGroup group, int index) const
{
    if (group != AS_COVisIdx::kExposureGroup)
        return AS_COVisIdx(group, index);
    // The binary search relies on the list being ascending, as UpdateVisibleLevels builds it. With
    // {0, 3, 4}, entry 3 gives 1 and entry 2 gives -1.
    auto const found = std::lower_bound(m_visibleLevels.begin(), m_visibleLevels.end(), index);
    if (found == m_visibleLevels.end() || *found != index)
        return AS_COVisIdx(group, -1);
    return AS_COVisIdx(group, static_cast<int>(found - m_visibleLevels.begin()));
}

AS_COVisIdx AS_CompositionOrder::GetPotentialVisIdxFromIdx(AS_COVisIdx::eVisGroup group, int index) const
{
    if (group != AS_COVisIdx::kExposureGroup)
        return AS_COVisIdx(group, index);
    // The position found equals the number of visible entries before this one: with {0, 3, 4},
    // entry 2 would appear at 1, and entry 5 at 3, past the end.
    auto const found = std::lower_bound(m_visibleLevels.begin(), m_visibleLevels.end(), index);
    return AS_COVisIdx(group, static_cast<int>(found - m_visibleLevels.begin()));
}

AS_COVisIdx AS_CompositionOrder::GetVisIdxFromLevelId(AS_COVisIdx::eVisGroup group, const DopeSheetLevelId& id) const
{
    if (group != AS_COVisIdx::kExposureGroup)
        return AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, GetIdxFromLevelId(id));
    // The list is sorted by entry index and not by id, so this search is linear.
    auto const found = std::find_if(m_visibleLevels.begin(), m_visibleLevels.end(),
                                    [&](int entry) { return GetLevelId(entry) == id; });
    return AS_COVisIdx(group, found == m_visibleLevels.end() ? -1 : static_cast<int>(found - m_visibleLevels.begin()));
}

void AS_CompositionOrder::GetVisIdxFromLevelIdCol(AS_COVisIdx::eVisGroup group,
                                                  const std::vector<DopeSheetLevelId>& ids,
                                                  std::vector<int>& indices) const
{
    // Appends to the caller's vector without clearing it; an id that is not found adds -1, so
    // results stay aligned with the ids.
    for (DopeSheetLevelId id : ids)
        indices.push_back(GetVisIdxFromLevelId(group, id).GetIndex());
}

// --- The tree ---

int AS_CompositionOrder::GetParentIdx(int index) const
{
    if (!IsEntry(index))
        return -1;
    int const depth = GetLevelDepth(index);
    // The nearest earlier entry that is shallower is the parent. With depths 1, 2, 3, 2, entry 3
    // passes entries 2 and 1 and stops at entry 0.
    for (int i = index - 1; i >= 0; --i) {
        if (GetLevelDepth(i) < depth)
            return i;
    }
    return -1;
}

int AS_CompositionOrder::GetParentIdxOfLevel(const DopeSheetLevelId& id) const
{
    return GetParentIdx(GetIdxFromLevelId(id));
}

AS_COVisIdx AS_CompositionOrder::GetParentVisIdx(AS_COVisIdx::eVisGroup group, const DopeSheetLevelId& id) const
{
    // A parent that is a peg has no exposure-sheet column, so asking in that group gives index -1
    // even though the parent exists.
    return GetVisIdxFromIdx(group, GetParentIdxOfLevel(id));
}

AS_DopeSheetLevelObj* AS_CompositionOrder::GetParent(const AS_DopeSheetLevelObj* level) const
{
    if (!level)
        return nullptr;
    int const parent = GetParentIdxOfLevel(level->GetLevelId());
    return parent < 0 ? nullptr : GetLevelPtr(static_cast<unsigned>(parent));
}

std::vector<AS_DopeSheetLevelObj*> AS_CompositionOrder::GetAncestors(const AS_DopeSheetLevelObj* level) const
{
    std::vector<AS_DopeSheetLevelObj*> ancestors;
    if (!level)
        return ancestors;
    // A level the scene does not hold is left out of the result, but the climb continues past it.
    for (int i = GetParentIdxOfLevel(level->GetLevelId()); i >= 0; i = GetParentIdx(i)) {
        if (AS_DopeSheetLevelObj* ancestor = GetLevelPtr(static_cast<unsigned>(i)))
            ancestors.push_back(ancestor);
    }
    return ancestors;
}

// Failure is -2 because -1 already stands for the root. With depths 1, 2, 3, 2, parent 0 and n =
// 1, the direct child is entry 3, while the descendant in pre-order is entry 2.
int AS_CompositionOrder::GetChildIndex(int parent, int n, bool immediateOnly) const
{
    if (parent < -1 || parent >= GetSize() || n < 0)
        return -2;
    int const childDepth = (parent == -1 ? ROOT : GetLevelDepth(parent)) + 1;
    int seen = 0;
    // The first entry shallower than a direct child ends the subtree, so the loop stops there.
    for (int i = parent + 1; i < GetSize() && GetLevelDepth(i) >= childDepth; ++i) {
        if (immediateOnly && GetLevelDepth(i) != childDepth)
            continue;
        if (seen++ == n)
            return i;
    }
    return -2;
}

int AS_CompositionOrder::GetChildIndexOfLevel(const DopeSheetLevelId& parent, int n, bool immediateOnly) const
{
    int const entry = GetIdxFromLevelId(parent);
    return entry < 0 ? -2 : GetChildIndex(entry, n, immediateOnly);
}

// Parent -1 matches a top-level entry, whose parent index is also -1.
bool AS_CompositionOrder::IsParentOf(int parent, int index) const
{
    return parent == GetParentIdx(index);
}

// The climb starts at the parent, so an entry is not its own ancestor. The root counts as an
// ancestor of everything.
bool AS_CompositionOrder::IsAncestorOf(int ancestor, int index) const
{
    if (ancestor == -1)
        return true;
    for (int i = GetParentIdx(index); index != -1 && i != -1; i = GetParentIdx(i)) {
        if (i == ancestor)
            return true;
    }
    return false;
}

// Each round moves one entry on, jumps over a branch the scanner will not enter, and ends the scan
// at the first entry shallower than a direct child. With depths 1, 2, 3, 3, 2, an
// ImmediateChildScanner on entry 0 returns 1, skips 2 and 3, returns 4, then gives -1.
int AS_CompositionOrder::GetNextChild(ChildScannerBase& scanner) const
{
    for (;;) {
        int current = scanner.NextChild();
        if (!scanner.IsScanComplete()) {
            int depth = GetLevelDepth(current);
            // In pre-order, an entry deeper than the one just before it is that one's first child.
            // The scanned parent is exempt from the test below, so a scan started on a peg still
            // goes into it.
            int const before = current - 1;
            // The first child of an entry the scanner does not go into: skip that entry's descendants.
            if (depth > scanner.GetMinDepth() && before >= 0 && before != scanner.GetParent() &&
                GetLevelDepth(before) < depth && !scanner.ShouldScanInside(before)) {
                // Everything deeper than the refused entry belongs to its branch, so skipping runs
                // until the depth falls back to this value or the order ends.
                int const anchorDepth = GetLevelDepth(before);
                while (!scanner.IsScanComplete() && GetLevelDepth(current) > anchorDepth)
                    current = scanner.NextChild();
                // After the end, current is -1 and must not be used to read a depth.
                depth = scanner.IsScanComplete() ? ROOT : GetLevelDepth(current);
            }
            if (!scanner.IsScanComplete() && depth < scanner.GetMinDepth())
                scanner.MarkScanComplete();
        }
        // An entry refused by ShouldReturnChild only sends the loop round again; it does not stop
        // the scan.
        if (scanner.IsScanComplete() || scanner.ShouldReturnChild())
            return scanner.IsScanComplete() ? -1 : scanner.GetCurrent();
    }
}

// Counts the entry itself plus the run of deeper entries behind it. With depths 1, 2, 3, 2, 1,
// index 0 gives 4 and index 1 gives 2. The edits rely on this to move branches whole.
int AS_CompositionOrder::GetSubtreeSize(int index) const
{
    if (!IsEntry(index))
        return 0;
    int const depth = GetLevelDepth(index);
    int end = index + 1;
    while (end < GetSize() && GetLevelDepth(end) > depth)
        ++end;
    return end - index;
}

// --- Edits ---

std::vector<AS_CompositionOrder::Node> AS_CompositionOrder::TakeSubtree(int index)
{
    // The index must be a valid entry; the callers check that. The nodes are copied before the
    // erase, which invalidates both iterators.
    auto const first = m_entries.begin() + index;
    auto const last = first + GetSubtreeSize(index);
    std::vector<Node> subtree(first, last);
    m_entries.erase(first, last);
    return subtree;
}

void AS_CompositionOrder::AddLevel(const DopeSheetLevelId& id, bool levelVisible)
{
    // Inserting at the front moves every existing entry up by one, so entry indices held elsewhere
    // no longer match.
    m_entries.insert(m_entries.begin(), Node(id, levelVisible, 1, false, true, true, true, true));
    UpdateVisibleLevels();
    // The new level's frames count from now on, whether or not a notice follows.
    InvalidateFrameRange();
}

// Ids and indices are both ints, so the argument count selects the overload: one argument is a
// level id, two are an entry index and the descendants flag.
int AS_CompositionOrder::DeleteLevel(const DopeSheetLevelId& id)
{
    int const index = GetIdxFromLevelId(id);
    return index < 0 ? -1 : DeleteLevel(index, true);
}

int AS_CompositionOrder::DeleteLevel(int index, bool withDescendants)
{
    if (!IsEntry(index))
        return -1;
    InvalidateFrameRange();
    std::vector<Node> subtree = TakeSubtree(index);
    if (!withDescendants) {
        // Depths 1, 2, 3 with the first entry removed become 1, 2. Descendants are deeper than the
        // removed entry, so none drops below 1.
        for (Node& node : subtree)
            --node.m_depth;
        // The first node is the removed entry itself and is left out.
        m_entries.insert(m_entries.begin() + index, subtree.begin() + 1, subtree.end());
    }
    UpdateVisibleLevels();
    return index;
}

// Depths are left alone, so the moved branch hangs under whatever shallower entry precedes its new
// place. ChangeParent is the edit that adapts depths.
bool AS_CompositionOrder::ReorderLevel(int source, int destination, bool before)
{
    if (!IsEntry(source) || destination < -1 || destination >= GetSize())
        return false;
    int const sourceDepth = GetLevelDepth(source);
    // Turns "after" into "before the next entry that is not deeper than the source". Moving the
    // last of depths 1, 2, 1, 1 after entry 0 passes entry 1 and becomes a move before entry 2.
    if (!before) {
        int next = destination + 1;
        while (next < GetSize() && GetLevelDepth(next) > sourceDepth)
            ++next;
        if (next < GetSize()) {
            destination = next;
            before = true;
        } else {
            // No such entry follows, so the branch goes behind the last one; before stays false to
            // mark this.
            destination = GetSize() - 1;
        }
    }
    int const count = GetSubtreeSize(source);
    if (destination >= source && destination < source + count) {
        // Before itself, or after its own subtree at the end, changes nothing; before one of its own descendants
        // would take the subtree into itself.
        return !before || destination == source;
    }
    std::vector<Node> subtree = TakeSubtree(source);
    int position = 0;
    if (destination != -1) {
        // Taking the branch out shifts later entries down by its size. Moving a branch of 2 from
        // index 0 before entry 3 inserts at 3 - 2 = 1.
        position = destination - (source < destination ? count : 0) + (before ? 0 : 1);
    }
    m_entries.insert(m_entries.begin() + position, subtree.begin(), subtree.end());
    UpdateVisibleLevels();
    return true;
}

bool AS_CompositionOrder::ChangeParent(int child, int parent)
{
    if (!IsEntry(child) || parent < -1 || parent >= GetSize())
        return false;
    // The size, the check and the depth offset all use the old indices, so they come before the
    // branch is taken out.
    int const count = GetSubtreeSize(child);
    // A level cannot hang under itself or one of its descendants.
    if (parent >= child && parent < child + count)
        return false;
    // Puts the child one level below its parent and shifts its descendants equally: a child at
    // depth 3 moved under a parent at depth 1 gets offset -1 and lands at 2.
    int const offset = (parent == -1 ? ROOT : GetLevelDepth(parent)) - GetLevelDepth(child) + 1;
    std::vector<Node> subtree = TakeSubtree(child);
    for (Node& node : subtree)
        node.m_depth += offset;
    // Read after the removal, so for the top level this is the end of what remains.
    int position = GetSize();
    if (parent != -1) {
        // A parent behind the child has moved down by the branch size. With depths 1, 2, 1, 2,
        // moving entry 0 under entry 2 finds the parent at 0 and inserts at 0 + 2, giving depths
        // 1, 2, 2, 3.
        int const newParent = parent - (child < parent ? count : 0);
        position = newParent + GetSubtreeSize(newParent);
    }
    m_entries.insert(m_entries.begin() + position, subtree.begin(), subtree.end());
    UpdateVisibleLevels();
    return true;
}

bool AS_CompositionOrder::ChangeVisibleParent(AS_COVisIdx child, AS_COVisIdx parent)
{
    if (child.GetGroup() != AS_COVisIdx::kAllLevelsGroup)
        return false;
    // A parent index of -1 stays -1 and so means the top level.
    return ChangeParent(ToEntryIdx(child), ToEntryIdx(parent));
}

// The iterator must point to an entry of this order. Inserting at the front means that after
// several calls the branch taken last comes first. The order itself is unchanged.
int AS_CompositionOrder::ExtractDescendance(std::vector<Node>& nodes, std::vector<Node>::const_iterator start) const
{
    int const count = GetSubtreeSize(static_cast<int>(start - m_entries.cbegin()));
    nodes.insert(nodes.begin(), start, start + count);
    return count;
}

// Rebuilds the whole list, since any insertion or removal shifts the indices stored in it. Walking
// upwards keeps it ascending for the binary searches. Without a scene it comes out empty.
void AS_CompositionOrder::UpdateVisibleLevels()
{
    m_visibleLevels.clear();
    for (int i = 0; i < GetSize(); ++i) {
        if (IsLevelVisible(i) && IsSupportVisible(AS_COVisIdx::kExposureGroup, GetLevelId(i)))
            m_visibleLevels.push_back(i);
    }
}

// --- Frame range ---

void AS_CompositionOrder::GetFrameRange(int& first, int& last)
{
    // Recalculating does not touch the flag, so it is cleared here.
    if (m_frameRangeInvalid) {
        RecalculateFrameRange();
        m_frameRangeInvalid = false;
    }
    first = m_firstFrame;
    last = m_lastFrame;
}

void AS_CompositionOrder::RecalculateFrameRange()
{
    // Starting values that any real level replaces; last staying at -1 is the sign that none
    // counted.
    int first = INT_MAX;
    int last = -1;
    for (int i = 0; i < GetSize(); ++i) {
        AS_DopeSheetLevelObj const* level = IsSceneVisible(i) ? GetLevelPtr(static_cast<unsigned>(i)) : nullptr;
        // Levels without a range or a drawable frame would otherwise widen the result. Levels
        // spanning 1 to 10 and 5 to 24 give 1 to 24.
        if (!level || level->Range() <= 0 || level->LastDrawableFrame() == -1)
            continue;
        first = std::min(first, level->FirstFrame());
        last = std::max(last, level->LastFrame());
    }
    // Keeps INT_MAX from reaching callers when no level counted.
    m_firstFrame = last == -1 ? -1 : first;
    m_lastFrame = last;
}

// Computed anew on each call and wider than the frame range: a level counts here even if it has no
// drawable frame.
int AS_CompositionOrder::CalculateCellRange() const
{
    int range = 0;
    for (int i = 0; i < GetSize(); ++i) {
        AS_DopeSheetLevelObj const* level = IsSceneVisible(i) ? GetLevelPtr(static_cast<unsigned>(i)) : nullptr;
        if (level && level->LastFrame() != -1)
            range = std::max(range, level->LastFrame());
    }
    return range;
}

// The scene pointer is shared, not duplicated. Entries, masks and scene are all taken over, so the
// visible list and cached range can be copied without a rebuild.
void AS_CompositionOrder::CopyFrom(const AS_CompositionOrder& other)
{
    m_dopeSheet = other.m_dopeSheet;
    m_entries = other.m_entries;
    m_visibleLevels = other.m_visibleLevels;
    m_kindMasks = other.m_kindMasks;
    m_frameRangeInvalid = other.m_frameRangeInvalid;
    m_firstFrame = other.m_firstFrame;
    m_lastFrame = other.m_lastFrame;
}
