/*
 * Moves a cursor, a frame plus a visible level index, over a selection of levels that each carry a
 * run of frames, and turns the cursor into level objects through the composition order. The level
 * cursor is kept twice, in m_currentPos and inside m_selection, and SetCurrentOnSelection copies
 * the first onto the second before a bounded step. Selection setters clear the old state, set the
 * group, add levels, recompute the type and then validate. An index means something only within
 * its visibility group, so the one global iterator has its indices rewritten into the all-levels
 * group by ValidateGlobalCellIterator.
 */
#include "document/scene/AS_CellIterator.h"

#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_CameraLevelObj.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundLevel.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>
#include <climits>

namespace {

// The name shown for a position without a level; loaded once for the rest of the run.
const UT_String& NoLevelName()
{
    static UT_String const s_name = UT_LoadString("IDS_AS_NOLEVEL\0AS_Strings");
    return s_name;
}

} // namespace

// --- Construction and copy ---

AS_CellIterator::AS_CellIterator(CDopeSheetObj* scene, AS_SPCompositionOrder* order)
{
    Initialize(scene, order);
}

AS_CellIterator::AS_CellIterator(CDopeSheetObj* scene, AS_SPCompositionOrder* order, const CSelection& topLeft,
                                 const CSelection& bottomRight)
{
    // The top left corner is passed a second time as the cursor, so iteration starts there.
    Initialize(scene, order, topLeft, bottomRight, topLeft);
}

AS_CellIterator::AS_CellIterator(const AS_CellIterator& other)
{
    CopyMembers(other);
    // The source may count its levels in another group, so a copy into the global iterator has to
    // be converted.
    ValidateGlobalCellIterator();
}

AS_CellIterator& AS_CellIterator::operator=(const AS_CellIterator& other)
{
    if (this == &other)
        return *this;
    CopyMembers(other);
    ValidateGlobalCellIterator();
    return *this;
}

void AS_CellIterator::CopyMembers(const AS_CellIterator& other)
{
    m_compositionOrder = other.m_compositionOrder;
    m_selectionGroup = other.m_selectionGroup;
    m_dopeSheet = other.m_dopeSheet;
    m_selectionType = other.m_selectionType;
    m_selection = other.m_selection;
    m_currentPos = other.m_currentPos;
    m_wholeLevels = other.m_wholeLevels;
    m_pointIndex = other.m_pointIndex;
}

// Takes over levels, frames, cursor and group but keeps this iterator's own scene and composition
// order, so the copied indices are looked up in that order from then on.
void AS_CellIterator::CopySelection(const AS_CellIterator& other)
{
    m_selection = other.m_selection;
    m_currentPos = other.m_currentPos;
    m_wholeLevels = other.m_wholeLevels;
    m_selectionGroup = other.m_selectionGroup;
    ValidateGlobalCellIterator();
}

void AS_CellIterator::Initialize(CDopeSheetObj* scene, AS_SPCompositionOrder* order, const CSelection& topLeft,
                                 const CSelection& bottomRight, const CSelection& current)
{
    // The order and the cursor must be in place before SetSelection: the selection type is found
    // by looking levels up in the order, and the selection's level cursor is set from
    // m_currentPos.
    InitializeOnlyCompOrder(scene, order);
    m_currentPos = current;
    SetSelection(topLeft.GetFrame(), topLeft.GetLevel(), bottomRight.GetFrame(), bottomRight.GetLevel());
}

void AS_CellIterator::Initialize(CDopeSheetObj* scene, AS_SPCompositionOrder* order)
{
    Initialize(scene, order, CSelection(), CSelection(), CSelection());
}

// Leaves selection and cursor as they are; their indices are read against the new order
// afterwards.
void AS_CellIterator::InitializeOnlyCompOrder(CDopeSheetObj* scene, AS_SPCompositionOrder* order)
{
    m_dopeSheet = scene;
    m_compositionOrder = order;
}

// --- Position ---

void AS_CellIterator::SetCurrentPos(int frame, AS_COVisIdx level)
{
    m_currentPos = CSelection(frame, level);
    SetCurrentOnSelection();
    ValidateGlobalCellIterator();
}

// Needs no validation, unlike SetCurrentPos, because the group of the cursor level cannot change
// here.
void AS_CellIterator::SetCurrentFrame(int frame)
{
    m_currentPos.SetFrame(frame);
    SetCurrentOnSelection();
}

// Hands over the bare index without its group. Bounded moves call this first, since the unbounded
// ones change m_currentPos alone and leave the selection's cursor behind.
void AS_CellIterator::SetCurrentOnSelection()
{
    m_selection.GotoLevel(m_currentPos.GetLevel().GetIndex());
}

// The index is read in the selection's group, so the cursor also switches to that group if it was
// in another.
void AS_CellIterator::SetCurrentLevelIndex(int index)
{
    m_currentPos.SetLevel(AS_COVisIdx(m_selectionGroup, index));
    SetCurrentOnSelection();
}

// Converts an index that counts within one group into the entry index of the composition order,
// the common ground between groups. Gives -1 when there is no order.
int AS_CellIterator::EntryOf(AS_COVisIdx level) const
{
    return m_compositionOrder ? m_compositionOrder->ToEntryIdx(level) : -1;
}

AS_DopeSheetLevelObj* AS_CellIterator::LevelAt(AS_COVisIdx level) const
{
    return m_compositionOrder ? m_compositionOrder->GetLevelVisiblePtr(level) : nullptr;
}

// A position already in the wanted group is returned as it is, even without an order. Otherwise it
// goes from visible index to entry and from entry to the index in the other group.
AS_COVisIdx AS_CellIterator::GetCurrentLevelIdx(AS_COVisIdx::eVisGroup group) const
{
    AS_COVisIdx const position = m_currentPos.GetLevel();
    if (group == position.GetGroup())
        return position;
    if (!m_compositionOrder)
        return AS_COVisIdx(group, -1);
    return m_compositionOrder->GetVisIdxFromIdx(group, EntryOf(position));
}

AS_DopeSheetLevelObj* AS_CellIterator::GetCurrentLevelPtr() const
{
    // Index -1 stands for a cursor on no level, so the order is not asked.
    if (m_currentPos.GetLevel().GetIndex() == -1)
        return nullptr;
    return LevelAt(m_currentPos.GetLevel());
}

// Like the typed getters below, gives null both when the cursor is on no level and when the level
// is of another class.
AS_BaseLevelElement* AS_CellIterator::GetCurrentBaseLevelElementPtr() const
{
    return dynamic_cast<AS_BaseLevelElement*>(GetCurrentLevelPtr());
}

AS_PegLevelObj* AS_CellIterator::GetCurrentPegLevelPtr() const
{
    return dynamic_cast<AS_PegLevelObj*>(GetCurrentLevelPtr());
}

AS_CameraLevelObj* AS_CellIterator::GetCurrentCameraLevelPtr() const
{
    return dynamic_cast<AS_CameraLevelObj*>(GetCurrentLevelPtr());
}

AS_SoundLevel* AS_CellIterator::GetCurrentSoundLevelPtr() const
{
    return dynamic_cast<AS_SoundLevel*>(GetCurrentLevelPtr());
}

AS_DrawingLevelObj* AS_CellIterator::GetCurrentDrawingLevelPtr() const
{
    return dynamic_cast<AS_DrawingLevelObj*>(GetCurrentLevelPtr());
}

DopeSheetLevelId AS_CellIterator::GetCurrentLevelId() const
{
    return m_compositionOrder ? m_compositionOrder->GetVisibleLevelId(m_currentPos.GetLevel()) : kNoLevelId;
}

AS_CommonLevelId AS_CellIterator::GetCommonLevelId() const
{
    AS_DopeSheetLevelObj const* level = GetCurrentLevelPtr();
    return level ? level->GetCommonLevelId() : AS_CommonLevelId();
}

UT_String AS_CellIterator::GetCurrentLevelName() const
{
    AS_DopeSheetLevelObj const* level = GetCurrentLevelPtr();
    return level ? level->GetLevelName() : NoLevelName();
}

UT_String AS_CellIterator::GetCurrentDecoratedLevelName() const
{
    AS_DopeSheetLevelObj const* level = GetCurrentLevelPtr();
    return level ? level->GetDecoratedLevelName() : NoLevelName();
}

std::int32_t AS_CellIterator::GetCurrentLevelSelectionType() const
{
    return convertLevelPtrToSelectionType(GetCurrentLevelPtr());
}

AS_DopeSheetDrawingObj* AS_CellIterator::GetDrawing() const
{
    // A negative frame has to be turned away before the cast: -1 would become the largest unsigned
    // value.
    AS_DrawingLevelObj* level = CurrentDrawingLevel();
    if (!level || GetCurrentFrame() < 0)
        return nullptr;
    return level->GetDrawing(static_cast<unsigned>(GetCurrentFrame()));
}

AS_DopeSheetDrawingObj* AS_CellIterator::CreateDrawing(AS_DopeSheetObserverInterface*)
{
    AS_DrawingLevelObj* level = CurrentDrawingLevel();
    if (!level || GetCurrentFrame() < 0)
        return nullptr;
    // The new drawing's id is put in the cell first, so that GetDrawing can then find the drawing
    // at the cursor frame.
    level->SetCellDrawingId(level->CreateDrawing(), static_cast<unsigned>(GetCurrentFrame()), 1);
    return GetDrawing();
}

// --- Bounded navigation ---

bool AS_CellIterator::NextFrame()
{
    SetCurrentOnSelection();
    if (!m_selection.IsCursorInside())
        return false;
    AS_FramesSelection const& range = m_selection.GetFrames();
    // The last frame is start + count - 1: a run of 3 frames from frame 5 ends at 7, where the
    // step is refused. An empty run from 5 gives 4, so a cursor at 4 or later stays too.
    if (GetCurrentFrame() >= range.GetStartFrame() + range.GetNumberOfFrames() - 1)
        return false;
    m_currentPos.SetFrame(GetCurrentFrame() + 1);
    return true;
}

bool AS_CellIterator::PreviousFrame()
{
    SetCurrentOnSelection();
    // Only the start of the run is tested, so a cursor beyond its end still steps back one frame
    // at a time.
    if (!m_selection.IsCursorInside() || m_selection.GetFrames().GetStartFrame() >= GetCurrentFrame())
        return false;
    m_currentPos.SetFrame(GetCurrentFrame() - 1);
    return true;
}

// The result tells whether the cursor moved, not whether a first frame exists: a cursor already
// there gives false.
bool AS_CellIterator::FirstFrame()
{
    SetCurrentOnSelection();
    if (!m_selection.IsCursorInside())
        return false;
    AS_FramesSelection const& range = m_selection.GetFrames();
    // An empty run has no first frame, so the cursor goes to -1 instead of the run's start.
    int const frame = range.GetNumberOfFrames() == 0 ? -1 : range.GetStartFrame();
    if (GetCurrentFrame() == frame)
        return false;
    m_currentPos.SetFrame(frame);
    return true;
}

bool AS_CellIterator::LastFrame()
{
    SetCurrentOnSelection();
    if (!m_selection.IsCursorInside())
        return false;
    int const frame = m_selection.GetFrames().GetMaxFrame();
    if (GetCurrentFrame() == frame)
        return false;
    m_currentPos.SetFrame(frame);
    return true;
}

// Runs one of the selection's own level steps, passed as a member pointer, and copies the level it
// lands on into m_currentPos.
bool AS_CellIterator::StepLevel(int (AS_LevelsSelection::*step)())
{
    SetCurrentOnSelection();
    int const level = (m_selection.*step)();
    if (!m_selection.IsCursorInside()) {
        // The step has run off the selected levels. m_currentPos has not changed yet, so it puts
        // the selection's cursor back where it was.
        SetCurrentOnSelection();
        return false;
    }
    SetCurrentLevelIndex(level);
    return true;
}

bool AS_CellIterator::NextLevel()
{
    return StepLevel(&AS_LevelsSelection::GotoNextLevel);
}

bool AS_CellIterator::PreviousLevel()
{
    return StepLevel(&AS_LevelsSelection::GotoPreviousLevel);
}

// Works from any cursor position, even one outside the selection, where NextLevel would need a
// level to step from. Fails only when no level is selected.
bool AS_CellIterator::FirstLevel()
{
    if (m_selection.GetNumberOfLevels() == 0)
        return false;
    SetCurrentLevelIndex(m_selection.GotoFirstLevel());
    return true;
}

bool AS_CellIterator::LastLevel()
{
    if (m_selection.GetNumberOfLevels() == 0)
        return false;
    SetCurrentLevelIndex(m_selection.GotoLastLevel());
    return true;
}

// The frame is reset even when there is no further level: on the last level the cursor returns to
// that level's first frame and the result is false. The result reports the level step alone.
bool AS_CellIterator::NextTopLevel()
{
    bool const moved = NextLevel();
    FirstFrame();
    return moved;
}

bool AS_CellIterator::PreviousTopLevel()
{
    bool const moved = PreviousLevel();
    FirstFrame();
    return moved;
}

// For walking backwards: each level is entered at its last frame, ready for PreviousFrame.
bool AS_CellIterator::PreviousBottomLevel()
{
    bool const moved = PreviousLevel();
    LastFrame();
    return moved;
}

// Gives true whenever something is selected, even if the cursor was already on that corner, so the
// result can open a loop.
bool AS_CellIterator::TopLeft()
{
    if (IsEmptySelection())
        return false;
    m_currentPos = GetTopLeft();
    SetCurrentOnSelection();
    return true;
}

bool AS_CellIterator::BottomRight()
{
    if (IsEmptySelection())
        return false;
    m_currentPos = GetBottomRight();
    SetCurrentOnSelection();
    return true;
}

bool AS_CellIterator::IsAtTopLeft() const
{
    return m_currentPos == GetTopLeft();
}

bool AS_CellIterator::IsAtBottomRight() const
{
    return m_currentPos == GetBottomRight();
}

// Finds the first frame after the cursor, up to and including last, that shows a different
// drawing. With ids 7 7 -1 7 9 and the cursor at 0 the result is 4: the empty cell is skipped, and
// so is the 7 after it, being the same drawing.
int AS_CellIterator::FindNextDrawingFrame(int last) const
{
    AS_DrawingLevelObj const* level = CurrentDrawingLevel();
    if (!level)
        return -1;
    // Clamping to -1 lets the search begin at frame 0 and keeps negative frames out of the
    // unsigned cast below.
    int const frame = std::max(GetCurrentFrame(), -1);
    DopeSheetDrawingId const current = frame < 0 ? -1 : level->GetCellDrawingId(static_cast<unsigned>(frame));
    for (int f = frame + 1; f <= last; ++f) {
        DopeSheetDrawingId const id = level->GetCellDrawingId(static_cast<unsigned>(f));
        if (id != -1 && id != current)
            return f;
    }
    return -1;
}

// Finds the start of the nearest earlier run of a different drawing. With ids 3 3 3 7 7 and the
// cursor at 4, frame 3 is skipped as the same drawing, frame 2 matches, and the walk back gives 0.
// That walk is bounded by frame 0 and not by first, so the result can lie before first.
int AS_CellIterator::FindPreviousDrawingFrame(int first) const
{
    AS_DrawingLevelObj const* level = CurrentDrawingLevel();
    if (!level || GetCurrentFrame() <= 0)
        return -1;
    first = std::max(first, 0);
    DopeSheetDrawingId const current = level->GetCellDrawingId(static_cast<unsigned>(GetCurrentFrame()));
    for (int f = GetCurrentFrame() - 1; f >= first; --f) {
        DopeSheetDrawingId const id = level->GetCellDrawingId(static_cast<unsigned>(f));
        if (id == -1 || id == current)
            continue;
        // The start of that drawing's exposure.
        while (f > 0 && level->GetCellDrawingId(static_cast<unsigned>(f - 1)) == id)
            --f;
        return f;
    }
    return -1;
}

// Takes the result of the two searches directly: their -1 for nothing found leaves the cursor
// alone and becomes false, while frame 0 is a real target.
bool AS_CellIterator::MoveToFrame(int frame)
{
    if (frame < 0)
        return false;
    SetCurrentPos(frame, m_currentPos.GetLevel());
    return true;
}

bool AS_CellIterator::NextDrawing()
{
    // The limit is the bottom of the whole selection, which may lie beyond the run of the cursor's
    // own level.
    return MoveToFrame(FindNextDrawingFrame(GetBottomFrame()));
}

bool AS_CellIterator::PreviousDrawing()
{
    return MoveToFrame(FindPreviousDrawingFrame(GetTopFrame()));
}

// --- Unbounded navigation ---

bool AS_CellIterator::NextFrameUnbounded()
{
    // There is no upper limit and the result is always true, so a loop over this needs a stop of
    // its own.
    m_currentPos.SetFrame(GetCurrentFrame() + 1);
    return true;
}

bool AS_CellIterator::PreviousFrameUnbounded()
{
    if (GetCurrentFrame() <= 0)
        return false;
    m_currentPos.SetFrame(GetCurrentFrame() - 1);
    return true;
}

bool AS_CellIterator::NextLevelUnbounded()
{
    AS_COVisIdx level = m_currentPos.GetLevel();
    // The limit is the size of the cursor's group, whatever is selected. An empty group has size
    // 0, so a cursor at -1 meets -1 >= -1 and stays; with 3 levels the same cursor moves to 0.
    int const size = m_compositionOrder ? m_compositionOrder->GetVisibleSize(level.GetGroup()) : 0;
    if (level.GetIndex() >= size - 1)
        return false;
    level.SetIndex(level.GetIndex() + 1);
    m_currentPos.SetLevel(level);
    return true;
}

bool AS_CellIterator::PreviousLevelUnbounded()
{
    AS_COVisIdx level = m_currentPos.GetLevel();
    if (level.GetIndex() <= 0)
        return false;
    level.SetIndex(level.GetIndex() - 1);
    m_currentPos.SetLevel(level);
    return true;
}

bool AS_CellIterator::FirstLevelUnBounded()
{
    AS_COVisIdx level = m_currentPos.GetLevel();
    level.SetIndex(0);
    m_currentPos.SetLevel(level);
    return true;
}

bool AS_CellIterator::NextDrawingUnbounded()
{
    AS_DrawingLevelObj const* level = CurrentDrawingLevel();
    // The search runs to the level's own last frame instead of the selection's. Without a drawing
    // level, -1 makes MoveToFrame refuse.
    return MoveToFrame(level ? FindNextDrawingFrame(level->LastFrame()) : -1);
}

bool AS_CellIterator::PreviousDrawingUnbounded()
{
    AS_DrawingLevelObj const* level = CurrentDrawingLevel();
    return MoveToFrame(level ? FindPreviousDrawingFrame(level->FirstFrame()) : -1);
}

// Empty cells count as belonging to the drawing before them. With ids 5 5 -1 -1 and the cursor at
// 3, the first loop goes back to frame 1 and the second to frame 0. A cursor already on the start
// gives true; with no drawing at or before it the cursor stays and the result is false.
bool AS_CellIterator::StartOfCurrentExposure()
{
    AS_DrawingLevelObj const* level = CurrentDrawingLevel();
    if (!level)
        return false;
    int frame = GetCurrentFrame();
    while (frame >= 0 && level->GetCellDrawingId(static_cast<unsigned>(frame)) == -1)
        --frame;
    if (frame < 0)
        return false;
    DopeSheetDrawingId const id = level->GetCellDrawingId(static_cast<unsigned>(frame));
    while (frame > 0 && level->GetCellDrawingId(static_cast<unsigned>(frame - 1)) == id)
        --frame;
    return MoveToFrame(frame);
}

bool AS_CellIterator::LastDrawableFrame()
{
    if (!m_dopeSheet)
        return false;
    // The maximum is taken over the visible levels of the selection's group, not over the selected
    // ones alone.
    int const last = GetMaxVisibleRange();
    if (GetCurrentFrame() == last)
        return false;
    m_currentPos.SetFrame(last);
    return true;
}

bool AS_CellIterator::IsLastDrawableFrame() const
{
    return GetCurrentFrame() == GetMaxVisibleRange();
}

// --- Selection ---

void AS_CellIterator::resetSelection()
{
    m_wholeLevels = true;
    m_selection.Clear();
    m_selectionGroup = AS_COVisIdx::kAllLevelsGroup;
    m_pointIndex = -1;
    m_selectionType = kNoSelection;
}

void AS_CellIterator::SetSelection(AS_COVisIdx level)
{
    resetSelection();
    m_wholeLevels = true;
    // The group is set before the type is recomputed, because the type depends on looking up each
    // index in m_selectionGroup.
    m_selectionGroup = level.GetGroup();
    m_selection.AddLevel(level.GetIndex());
    RecomputeSelectionType();
    // Only the level changes; the cursor keeps its frame.
    m_currentPos.SetLevel(level);
    SetCurrentOnSelection();
    ValidateGlobalCellIterator();
}

void AS_CellIterator::SetSelection(AS_DopeSheetLevelObj* level)
{
    DopeSheetLevelId const id = level ? level->GetLevelId() : kNoLevelId;
    // The index is worked out before the other overload clears the selection, so the level is
    // sought in the group in use up to now.
    AS_COVisIdx const index = m_compositionOrder ? m_compositionOrder->GetVisIdxFromLevelId(m_selectionGroup, id)
                                                 : AS_COVisIdx(m_selectionGroup, -1);
    SetSelection(index);
}

// The group of the first level holds for the whole list, so the levels must share one group. An
// empty list leaves nothing selected. The cursor is not moved onto the new selection.
void AS_CellIterator::SetSelection(const AS_COVisIdxCol& levels)
{
    resetSelection();
    m_wholeLevels = true;
    if (!levels.empty())
        m_selectionGroup = levels.front().GetGroup();
    for (AS_COVisIdx level : levels)
        m_selection.AddLevel(level.GetIndex());
    RecomputeSelectionType();
    SetCurrentOnSelection();
    ValidateGlobalCellIterator();
}

void AS_CellIterator::SetSelection(AS_COVisIdx::eVisGroup group, int firstFrame, int firstLevel, int lastFrame,
                                   int lastLevel)
{
    resetSelection();
    m_wholeLevels = false;
    // A rectangle dragged to the left names its right column first. (Frames are taken as given: a last frame before
    // the first is an empty run, which commands use.)
    AS_FramesSelection const frames(firstFrame, lastFrame - firstFrame + 1);
    // The levels may come in either order: 4 and 2 select 2, 3 and 4. They all get the same run,
    // which for frames 3 to 7 is 5 frames long.
    for (int level = std::min(firstLevel, lastLevel); level <= std::max(firstLevel, lastLevel); ++level)
        m_selection.AddLevel(level, frames);
    m_selectionGroup = group;
    RecomputeSelectionType();
    SetCurrentOnSelection();
    ValidateGlobalCellIterator();
}

// The group comes from the first corner alone; the second gives just its index and must be of the
// same group.
void AS_CellIterator::SetSelection(int frame1, AS_COVisIdx level1, int frame2, AS_COVisIdx level2)
{
    SetSelection(level1.GetGroup(), frame1, level1.GetIndex(), frame2, level2.GetIndex());
}

// Gives one run of frames to a list of levels that need not be adjacent, which the rectangle form
// cannot do. The list must share one group.
void AS_CellIterator::SetSelection(const AS_COVisIdxCol& levels, int firstFrame, int lastFrame)
{
    resetSelection();
    m_wholeLevels = false;
    if (!levels.empty())
        m_selectionGroup = levels.front().GetGroup();
    AS_FramesSelection const frames(firstFrame, lastFrame - firstFrame + 1);
    for (AS_COVisIdx level : levels)
        m_selection.AddLevel(level.GetIndex(), frames);
    RecomputeSelectionType();
    SetCurrentOnSelection();
    ValidateGlobalCellIterator();
}

void AS_CellIterator::SetSelectionToCurrentPos()
{
    SetSelection(GetCurrentFrame(), m_currentPos.GetLevel(), GetCurrentFrame(), m_currentPos.GetLevel());
}

void AS_CellIterator::SetSelectionToFirstChild()
{
    if (m_currentPos.GetLevel().GetIndex() == -1 || !m_compositionOrder)
        return;
    int const entry = EntryOf(m_currentPos.GetLevel());
    if (entry < 0)
        return;
    // The child comes back as an entry index and has to be turned into an index of the selection's
    // group. When there is no child, the selection stays as it was.
    int const child = m_compositionOrder->GetChildIndex(entry, 0, true);
    if (child >= 0)
        SetSelection(m_compositionOrder->GetVisIdxFromIdx(m_selectionGroup, child));
}

// Goes up one step from the cursor level, not from the selected levels, and selects the parent
// whole. A top level without a parent keeps the present selection.
void AS_CellIterator::SetSelectionToParent()
{
    if (m_currentPos.GetLevel().GetIndex() == -1 || !m_compositionOrder)
        return;
    int const entry = EntryOf(m_currentPos.GetLevel());
    int const parent = entry < 0 ? -1 : m_compositionOrder->GetParentIdx(entry);
    if (parent >= 0)
        SetSelection(m_compositionOrder->GetVisIdxFromIdx(m_selectionGroup, parent));
}

void AS_CellIterator::AddToSelection(AS_COVisIdx level)
{
    // The first level has to go through SetSelection, which adopts its group and moves the cursor
    // to it. Later levels add just their index, so they must be of that same group, and the cursor
    // stays.
    if (IsEmptySelection()) {
        SetSelection(level);
        return;
    }
    m_selection.AddLevel(level.GetIndex());
    RecomputeSelectionType();
}

void AS_CellIterator::RemoveFromSelection(AS_COVisIdx level)
{
    if (IsEmptySelection())
        return;
    // Taking away the only level resets everything, so group, type and point index do not outlive
    // the selection.
    if (m_selection.GetNumberOfLevels() == 1) {
        if (m_selection.IsLevelIncluded(level.GetIndex()))
            resetSelection();
        return;
    }
    m_selection.RemoveLevel(level.GetIndex());
    RecomputeSelectionType();
    // The cursor must not stay on a level that has just left the selection, so it moves to the
    // lowest one remaining.
    if (m_currentPos.GetLevel().GetIndex() == level.GetIndex())
        SetCurrentLevelIndex(m_selection.GetMinLevel());
}

// The indices are read in the group already set. Cursor, group and whole-levels flag are kept, and
// no conversion is done for the global iterator.
void AS_CellIterator::SetAbsoluteSelection(const AS_LevelsSelection& selection)
{
    m_selection = selection;
    RecomputeSelectionType();
}

bool AS_CellIterator::BeginVisibleFullIteration(bool topLeft)
{
    // Clears the level list alone: resetSelection would also drop the group, whose size and levels
    // are needed next.
    m_selection.Clear();
    int const size = m_compositionOrder ? m_compositionOrder->GetVisibleSize(m_selectionGroup) : 0;
    // The range is a last frame, so the count is one more: last frame 23 gives 24 frames. A last
    // frame of -1 gives an empty run.
    AS_FramesSelection const frames(0, GetMaxVisibleRange() + 1);
    for (int level = 0; level < size; ++level)
        m_selection.AddLevel(level, frames);
    RecomputeSelectionType();
    return topLeft ? TopLeft() : BottomRight();
}

bool AS_CellIterator::BeginFullIteration(bool topLeft)
{
    int const size = m_compositionOrder ? m_compositionOrder->GetVisibleSize(m_selectionGroup) : 0;
    int last = 0;
    // Every visible level gets the same run, ending at the latest LastFrame among them; levels
    // ending at 12 and 30 give frames 0 to 30 for both.
    for (AS_DopeSheetLevelObj const* level : VisibleLevels())
        last = std::max(last, level->LastFrame());
    SetSelection(m_selectionGroup, 0, 0, last, size - 1);
    return topLeft ? TopLeft() : BottomRight();
}

void AS_CellIterator::SelectSplinePoint(AS_DopeSheetLevelObj* level, int point)
{
    if (!dynamic_cast<AS_PegLevelObj*>(level)) {
        SetEmptySelection();
        return;
    }
    // Must come before the next two lines, as it resets the point index and recomputes the type. A
    // null level never gets here, since the cast above fails on it.
    SetSelection(level);
    m_pointIndex = point;
    m_selectionType = kSplinePointSelection;
}

void AS_CellIterator::SelectFramePoint(AS_DopeSheetLevelObj* level, int point)
{
    if (!dynamic_cast<AS_PegLevelObj*>(level)) {
        SetEmptySelection();
        return;
    }
    SetSelection(level);
    m_pointIndex = point;
    m_selectionType = kFramePointSelection;
}

// Spline and frame points share m_pointIndex, so the type decides whose index it is; the other
// getter gives -1.
int AS_CellIterator::GetSelectedSplinePointIndex() const
{
    return m_selectionType == kSplinePointSelection ? m_pointIndex : -1;
}

int AS_CellIterator::GetSelectedFramePoint() const
{
    return m_selectionType == kFramePointSelection ? m_pointIndex : -1;
}

// Combines the types of the selected levels bit by bit, so a peg selected with a camera yields a
// value carrying both. An index without a level adds kNoSelection.
std::int32_t AS_CellIterator::computeSelectionTypeFromLevelsSelection() const
{
    std::int32_t type = kNoSelection;
    for (int level : m_selection.GetLevels())
        type |= convertLevelPtrToSelectionType(LevelAt(AS_COVisIdx(m_selectionGroup, level)));
    return type;
}

// Vector and bitmap levels both count as drawings. A null level and a type not listed give
// kNoSelection.
std::int32_t AS_CellIterator::convertLevelPtrToSelectionType(const AS_DopeSheetLevelObj* level)
{
    if (!level)
        return kNoSelection;
    switch (level->GetType()) {
    case kVectorLevelType:
    case kBitmapLevelType:
        return kDrawingSelection;
    case kPegLevelType:
        return kPegSelection;
    case kCameraLevelType:
        return kCameraSelection;
    case kSoundLevelType:
        return kSoundSelection;
    case kMediaLinkLevelType:
        return kMediaLinkSelection;
    case kEffectLevelType:
        return kEffectSelection;
    case kParamGroupLevelType:
        return kParamGroupSelection;
    }
    return kNoSelection;
}

// --- Selection queries ---

bool AS_CellIterator::IsOneCellSelection() const
{
    // A level selected whole does not count as a cell, even if it is one frame long.
    return IsOneLevelSelection() && !m_wholeLevels && m_selection.GetRange() == 1;
}

bool AS_CellIterator::IsLevelSelected(AS_COVisIdx level) const
{
    // The group is compared first, since the same index in another group can be a different level.
    return level.GetGroup() == m_selectionGroup && m_selection.IsLevelIncluded(level.GetIndex());
}

bool AS_CellIterator::IsLevelSelected(DopeSheetLevelId id) const
{
    if (!m_compositionOrder)
        return false;
    int const entry = m_compositionOrder->GetIdxFromLevelId(id);
    if (entry < 0)
        return false;
    return IsLevelSelected(m_compositionOrder->GetVisIdxFromIdx(m_selectionGroup, entry));
}

bool AS_CellIterator::IsCurrentPosSelected() const
{
    auto const found = m_selection.getLevelIterator(m_currentPos.GetLevel().GetIndex());
    if (found == m_selection.GetLevels().end())
        return false;
    // Levels and frame ranges are parallel lists, so the place of the level in one gives its
    // frames in the other.
    auto const slot = static_cast<std::size_t>(found - m_selection.GetLevels().begin());
    return m_selection.GetFrameRanges()[slot].IsFrameIncluded(GetCurrentFrame());
}

std::vector<AS_DopeSheetLevelObj*> AS_CellIterator::SelectedLevelsWithFrames() const
{
    std::vector<AS_DopeSheetLevelObj*> levels;
    for (int level : m_selection.GetLevels()) {
        AS_DopeSheetLevelObj* object = LevelAt(AS_COVisIdx(m_selectionGroup, level));
        // Levels without frames are left out, so that their first and last frames cannot shift the
        // bounds computed from this list.
        if (object && object->Range() != 0)
            levels.push_back(object);
    }
    return levels;
}

// A selection of frames answers from its own runs, kept at 0 or above. For whole levels the
// earliest start counts: levels starting at 4 and 9 give 4, and no level with frames gives 0.
int AS_CellIterator::GetTopFrame() const
{
    if (!m_wholeLevels)
        return std::max(m_selection.GetMinFrame(), 0);
    std::vector<AS_DopeSheetLevelObj*> const levels = SelectedLevelsWithFrames();
    auto const first = std::min_element(levels.begin(), levels.end(),
                                        [](auto* a, auto* b) { return a->FirstFrame() < b->FirstFrame(); });
    return first == levels.end() ? 0 : (*first)->FirstFrame();
}

int AS_CellIterator::GetBottomFrame() const
{
    if (!m_wholeLevels)
        return std::max(m_selection.GetMaxFrame(), 0);
    std::vector<AS_DopeSheetLevelObj*> const levels = SelectedLevelsWithFrames();
    auto const last = std::max_element(levels.begin(), levels.end(),
                                       [](auto* a, auto* b) { return a->LastFrame() < b->LastFrame(); });
    return last == levels.end() ? 0 : (*last)->LastFrame();
}

// Lists the levels of the selection's group in index order, selected or not, and drops indices
// that have no level object.
std::vector<AS_DopeSheetLevelObj*> AS_CellIterator::VisibleLevels() const
{
    std::vector<AS_DopeSheetLevelObj*> levels;
    int const size = m_compositionOrder ? m_compositionOrder->GetVisibleSize(m_selectionGroup) : 0;
    for (int level = 0; level < size; ++level) {
        if (AS_DopeSheetLevelObj* object = LevelAt(AS_COVisIdx(m_selectionGroup, level)))
            levels.push_back(object);
    }
    return levels;
}

int AS_CellIterator::GetMaxVisibleRange() const
{
    // Starting from INT_MIN keeps a negative result apart from no result: levels that all end at
    // -1 give -1, while no levels at all give 0.
    int last = INT_MIN;
    for (AS_DopeSheetLevelObj const* level : VisibleLevels())
        last = std::max(last, level->LastDrawableFrame());
    return last == INT_MIN ? 0 : last;
}

// Adds the lengths up instead of taking the longest: ranges of 10 and 24 give 34.
int AS_CellIterator::UnboundedRange() const
{
    int range = 0;
    for (AS_DopeSheetLevelObj const* level : VisibleLevels())
        range += level->Range();
    return range;
}

bool AS_CellIterator::HasSelectedParent(AS_COVisIdx level) const
{
    if (!m_compositionOrder)
        return false;
    // Climbs by entry index until there is no parent. Parents that are not pegs do not count
    // themselves, but the climb goes on through them.
    for (int i = m_compositionOrder->GetParentIdx(EntryOf(level)); i >= 0; i = m_compositionOrder->GetParentIdx(i)) {
        bool const isPeg = dynamic_cast<AS_PegLevelObj*>(m_compositionOrder->GetLevelPtr(static_cast<unsigned>(i)));
        if (isPeg && IsLevelSelected(m_compositionOrder->GetVisIdxFromIdx(level.GetGroup(), i)))
            return true;
    }
    return false;
}

// Reports whether the level has drawing-type or peg children; other classes are passed over. The
// scan ends at the first selected child, so with deselect at most one child leaves the selection
// per call, and childSelected tells that it was found.
bool AS_CellIterator::HasChildren(AS_COVisIdx level, bool& childSelected, bool deselect)
{
    childSelected = false;
    int const entry = EntryOf(level);
    if (!m_compositionOrder || entry < 0)
        return false;
    bool found = false;
    AS_CompositionOrder::AllChildScanner scanner(m_compositionOrder, entry);
    for (int child = m_compositionOrder->GetNextChild(scanner); child >= 0;
         child = m_compositionOrder->GetNextChild(scanner)) {
        AS_DopeSheetLevelObj* object = m_compositionOrder->GetLevelPtr(static_cast<unsigned>(child));
        if (!dynamic_cast<AS_BaseLevelElement*>(object) && !dynamic_cast<AS_PegLevelObj*>(object))
            continue;
        found = true;
        AS_COVisIdx const childIdx = m_compositionOrder->GetVisIdxFromIdx(level.GetGroup(), child);
        if (IsLevelSelected(childIdx)) {
            childSelected = true;
            if (deselect)
                RemoveFromSelection(childIdx);
            break;
        }
    }
    return found;
}

// --- The global iterator ---

void AS_CellIterator::ValidateGlobalCellIterator()
{
    // Recognised by address: any other iterator keeps its indices in whatever group it was given.
    if (this != static_cast<AS_CellIterator*>(&AS_GlobalCellIteratorObservable))
        return;
    CSelection const position = m_currentPos;
    if (m_selectionGroup != AS_COVisIdx::kAllLevelsGroup) {
        // Levels, group and flag are saved first because resetSelection wipes all three. That
        // reset is also what switches the group to all levels.
        AS_LevelsSelection const copy = m_selection;
        AS_COVisIdx::eVisGroup const group = m_selectionGroup;
        bool const wholeLevels = m_wholeLevels;
        resetSelection();
        for (std::size_t i = 0; i < copy.GetLevels().size(); ++i) {
            // In the all-levels group the entry index serves as the level index: a level at index
            // 2 of its group whose entry is 5 is stored as 5. Its frames go along unchanged.
            int const entry = EntryOf(AS_COVisIdx(group, copy.GetLevels()[i]));
            m_selection.AddLevel(entry, copy.GetFrameRanges()[i]);
        }
        RecomputeSelectionType();
        m_wholeLevels = wholeLevels;
    }
    m_currentPos = position;
    // The cursor is converted separately, since its group can differ from the selection's. The
    // frame is kept.
    if (position.GetLevel().GetGroup() != AS_COVisIdx::kAllLevelsGroup)
        m_currentPos =
            CSelection(position.GetFrame(), AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, EntryOf(position.GetLevel())));
    SetCurrentOnSelection();
}
