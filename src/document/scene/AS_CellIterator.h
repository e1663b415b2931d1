#pragma once

#include "document/scene/AS_COVisIdx.h"
#include "document/scene/AS_CommonLevelId.h"
#include "document/scene/AS_LevelIds.h"
#include "document/scene/AS_LevelsSelection.h"
#include "document/scene/CSelection.h"
#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <vector>

class AS_BaseLevelElement;
class AS_CameraLevelObj;
class AS_DopeSheetDrawingObj;
class AS_DopeSheetLevelObj;
class AS_DopeSheetObserverInterface;
class AS_DrawingLevelObj;
class AS_PegLevelObj;
class AS_SoundLevel;
class AS_SPCompositionOrder;
class CDopeSheetObj;

// A position in a scene (one cell: a frame and a level given as a visible index) together with a selection: levels
// of one visibility group with a frame range each, what kinds of level they are and, for a peg, which point of its
// motion is selected. It walks cells inside the selection (bounded) or over the whole scene (unbounded).
//
// Iterators are values holding plain pointers to the scene and its order; they must not outlive them. The
// selection's cursor follows the current level: operations that move the current level or frame put it on the
// current level's place in the selection. The application-wide iterator (AS_GlobalCellIteratorObservable) keeps
// itself in group 1 whatever group its callers use.
class AS_CellIterator
{
public:
    // As a frame-point index: the point of the peg's motion at the current frame, whatever that frame is.
    static constexpr int CURRENT_FRAME = -2;

    // Selection-type bits. The point selections replace the level bits.
    enum SelectionType : std::int32_t
    {
        kNoSelection = 0,
        kDrawingSelection = 1,
        kPegSelection = 2,
        kCameraSelection = 4,
        kSoundSelection = 8,
        kMediaLinkSelection = 16,
        kEffectSelection = 32,
        kParamGroupSelection = 64,
        kSplinePointSelection = 128,
        kFramePointSelection = 256,
    };

    AS_CellIterator() = default;
    AS_CellIterator(CDopeSheetObj* scene, AS_SPCompositionOrder* order);
    AS_CellIterator(CDopeSheetObj* scene, AS_SPCompositionOrder* order, const CSelection& topLeft,
                    const CSelection& bottomRight);
    AS_CellIterator(const AS_CellIterator& other);
    AS_CellIterator& operator=(const AS_CellIterator& other);
    virtual ~AS_CellIterator() = default;

    // The selection, the position, the whole-levels flag and the selection group; not the scene, the order, the
    // selection type nor the point index.
    void CopySelection(const AS_CellIterator& other);
    void Initialize(CDopeSheetObj* scene, AS_SPCompositionOrder* order, const CSelection& topLeft,
                    const CSelection& bottomRight, const CSelection& current);
    // The one cell at frame 0 of entry 0 is selected and current.
    void Initialize(CDopeSheetObj* scene, AS_SPCompositionOrder* order);
    void InitializeOnlyCompOrder(CDopeSheetObj* scene, AS_SPCompositionOrder* order);
    CDopeSheetObj* GetDopeSheet() const { return m_dopeSheet; }
    AS_SPCompositionOrder* GetCompositionOrder() const { return m_compositionOrder; }

    // Position.
    const CSelection& GetCurrentPos() const { return m_currentPos; }
    int GetCurrentFrame() const { return m_currentPos.GetFrame(); }
    void SetCurrentPos(int frame, AS_COVisIdx level);
    void SetCurrentFrame(int frame);
    void SetCurrentOnSelection();
    AS_COVisIdx GetCurrentLevelIdx(AS_COVisIdx::eVisGroup group) const;
    AS_DopeSheetLevelObj* GetCurrentLevelPtr() const;
    AS_BaseLevelElement* GetCurrentBaseLevelElementPtr() const;
    AS_PegLevelObj* GetCurrentPegLevelPtr() const;
    AS_CameraLevelObj* GetCurrentCameraLevelPtr() const;
    AS_DrawingLevelObj* GetCurrentDrawingLevelPtr() const;
    AS_SoundLevel* GetCurrentSoundLevelPtr() const;
    DopeSheetLevelId GetCurrentLevelId() const;
    AS_CommonLevelId GetCommonLevelId() const;
    UT_String GetCurrentLevelName() const;
    UT_String GetCurrentDecoratedLevelName() const;
    std::int32_t GetCurrentLevelSelectionType() const;
    // The drawing of the current cell of a current drawing level; null otherwise.
    AS_DopeSheetDrawingObj* GetDrawing() const;
    // A new drawing exposed in the current cell of a current drawing level; the caller notifies.
    AS_DopeSheetDrawingObj* CreateDrawing(AS_DopeSheetObserverInterface* sender);

    // Bounded navigation: inside the selection; each returns whether it moved. The frame steps read the range of
    // the current level and do nothing when that level is not selected.
    bool NextFrame();
    bool PreviousFrame();
    bool FirstFrame();
    bool LastFrame();
    bool NextLevel();
    bool PreviousLevel();
    bool FirstLevel();
    bool LastLevel();
    bool NextTopLevel();
    bool PreviousTopLevel();
    bool PreviousBottomLevel();
    bool TopLeft();
    bool BottomRight();
    bool IsAtTopLeft() const;
    bool IsAtBottomRight() const;
    bool NextDrawing();
    bool PreviousDrawing();

    // Unbounded navigation: over the whole scene.
    bool NextFrameUnbounded();
    bool PreviousFrameUnbounded();
    bool NextLevelUnbounded();
    bool PreviousLevelUnbounded();
    bool FirstLevelUnBounded();
    bool NextDrawingUnbounded();
    bool PreviousDrawingUnbounded();
    bool StartOfCurrentExposure();
    bool LastDrawableFrame();
    bool IsLastDrawableFrame() const;

    // Selection.
    void SetSelection(AS_COVisIdx level);
    void SetSelection(AS_DopeSheetLevelObj* level);
    // The list must not be empty.
    void SetSelection(const AS_COVisIdxCol& levels);
    void SetSelection(AS_COVisIdx::eVisGroup group, int firstFrame, int firstLevel, int lastFrame, int lastLevel);
    void SetSelection(int frame1, AS_COVisIdx level1, int frame2, AS_COVisIdx level2);
    void SetSelection(const AS_COVisIdxCol& levels, int firstFrame, int lastFrame);
    void SetSelectionToCurrentPos();
    void SetSelectionToFirstChild();
    void SetSelectionToParent();
    void AddToSelection(AS_COVisIdx level);
    void RemoveFromSelection(AS_COVisIdx level);
    void SetEmptySelection() { resetSelection(); }
    void resetSelection();
    void SetAbsoluteSelection(const AS_LevelsSelection& selection);
    const AS_LevelsSelection& GetAbsoluteSelection() const { return m_selection; }
    AS_COVisIdx::eVisGroup GetSelectionGroup() const { return m_selectionGroup; }
    bool IsWholeLevels() const { return m_wholeLevels; }
    // Marks the selected levels as selected whole, or as their frame ranges, leaving levels and ranges as they are:
    // a whole level kept at its current cell reads back as the whole level.
    void SetWholeLevels(bool whole) { m_wholeLevels = whole; }
    std::int32_t GetSelectionType() const { return m_selectionType; }
    bool BeginVisibleFullIteration(bool topLeft);
    bool BeginFullIteration(bool topLeft);
    void SelectSplinePoint(AS_DopeSheetLevelObj* level, int point);
    void SelectFramePoint(AS_DopeSheetLevelObj* level, int point);
    int GetSelectedSplinePointIndex() const;
    int GetSelectedFramePoint() const;
    std::int32_t computeSelectionTypeFromLevelsSelection() const;
    static std::int32_t convertLevelPtrToSelectionType(const AS_DopeSheetLevelObj* level);

    // Selection queries.
    bool IsEmptySelection() const { return m_selection.GetMinLevel() == -1; }
    bool IsOneLevelSelection() const { return m_selection.GetNumberOfLevels() == 1; }
    bool IsOneCellSelection() const;
    // The selection is the one cell at the current position: stepping frames carries it along (a larger selection
    // stays where it is).
    bool IsCurrentCellSelection() const { return IsOneCellSelection() && IsAtTopLeft(); }
    bool IsLevelSelected(AS_COVisIdx level) const;
    bool IsLevelSelected(DopeSheetLevelId id) const;
    bool IsCurrentPosSelected() const;
    AS_COVisIdx GetLeftIdx() const { return AS_COVisIdx(m_selectionGroup, m_selection.GetMinLevel()); }
    AS_COVisIdx GetRightIdx() const { return AS_COVisIdx(m_selectionGroup, m_selection.GetMaxLevel()); }
    int GetTopFrame() const;
    int GetBottomFrame() const;
    CSelection GetTopLeft() const { return CSelection(GetTopFrame(), GetLeftIdx()); }
    CSelection GetBottomRight() const { return CSelection(GetBottomFrame(), GetRightIdx()); }
    int GetMaxVisibleRange() const;
    int UnboundedRange() const;
    // Whether a peg above the level is selected.
    bool HasSelectedParent(AS_COVisIdx level) const;
    // Whether an element or peg lies below the level; childSelected tells whether the walk stopped at a selected
    // one, which deselect takes out of the selection.
    bool HasChildren(AS_COVisIdx level, bool& childSelected, bool deselect);

    // Brings the application-wide iterator back into group 1; nothing for any other iterator.
    void ValidateGlobalCellIterator();

protected:
    // The drawing level at the current position, or null.
    AS_DrawingLevelObj* CurrentDrawingLevel() const { return GetCurrentDrawingLevelPtr(); }
    void CopyMembers(const AS_CellIterator& other);
    void SetCurrentLevelIndex(int index);
    // A level step of the selection's cursor made the current level; false when the cursor left the list.
    bool StepLevel(int (AS_LevelsSelection::*step)());
    // SetCurrentPos on the current level; false (nothing moves) for a negative frame.
    bool MoveToFrame(int frame);
    // The levels of the selection group's visible indices, in index order.
    std::vector<AS_DopeSheetLevelObj*> VisibleLevels() const;
    // The selected levels that span frames, in list order.
    std::vector<AS_DopeSheetLevelObj*> SelectedLevelsWithFrames() const;
    // The frame with another drawing after / before the current one, within [first, last]; -1 when none.
    int FindNextDrawingFrame(int last) const;
    int FindPreviousDrawingFrame(int first) const;
    void RecomputeSelectionType() { m_selectionType = computeSelectionTypeFromLevelsSelection(); }
    // The level of a visible index; null outside the order.
    AS_DopeSheetLevelObj* LevelAt(AS_COVisIdx level) const;
    int EntryOf(AS_COVisIdx level) const;

    AS_SPCompositionOrder* m_compositionOrder = nullptr;
    AS_COVisIdx::eVisGroup m_selectionGroup = AS_COVisIdx::kAllLevelsGroup;
    CDopeSheetObj* m_dopeSheet = nullptr;
    std::int32_t m_selectionType = kNoSelection;
    AS_LevelsSelection m_selection;
    CSelection m_currentPos;
    bool m_wholeLevels = false;
    int m_pointIndex = -1;
};
