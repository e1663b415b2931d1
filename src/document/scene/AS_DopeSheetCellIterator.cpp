/*
 * Converts a cell iterator of another visibility group into one whose position and selection are
 * exposure-sheet columns. Assignment does the conversion, and both the constructor from the base
 * type and the copy assignment go through it. Each level is looked up as an entry of the
 * composition order and then as a column, so the order must be set before a level is translated.
 * The cell queries then work on the translated position.
 */
#include "document/scene/AS_DopeSheetCellIterator.h"

#include "document/scene/AS_DrawingKey.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/strings/UT_LoadString.h"

AS_DopeSheetCellIterator::AS_DopeSheetCellIterator(const AS_CellIterator& other)
{
    *this = other;
}

AS_DopeSheetCellIterator& AS_DopeSheetCellIterator::operator=(const AS_DopeSheetCellIterator& other)
{
    // The cast selects the overload for the base type; without it this operator would call itself
    // without end.
    return *this = static_cast<const AS_CellIterator&>(other);
}

AS_DopeSheetCellIterator& AS_DopeSheetCellIterator::operator=(const AS_CellIterator& other)
{
    if (this == &other)
        return *this;
    m_compositionOrder = other.GetCompositionOrder();
    m_dopeSheet = other.GetDopeSheet();
    if (other.GetSelectionGroup() == AS_COVisIdx::kExposureGroup) {
        m_selectionType = other.GetSelectionType();
        m_selection = other.GetAbsoluteSelection();
        m_currentPos = other.GetCurrentPos();
        m_wholeLevels = other.IsWholeLevels();
        m_pointIndex = other.GetSelectedSplinePointIndex();
        m_selectionGroup = AS_COVisIdx::kExposureGroup;
        return *this;
    }
    resetSelection();
    m_selectionGroup = AS_COVisIdx::kExposureGroup;
    AS_LevelsSelection const& source = other.GetAbsoluteSelection();
    for (std::size_t i = 0; i < source.GetLevels().size(); ++i) {
        // Each level keeps its own frame range through the shared index i: of three levels where
        // the second has no column, the first and third are added with ranges 0 and 2.
        int const column = ColumnOf(AS_COVisIdx(other.GetSelectionGroup(), source.GetLevels()[i]));
        if (column >= 0)
            m_selection.AddLevel(column, source.GetFrameRanges()[i]);
    }
    m_currentPos = CSelection(other.GetCurrentFrame(),
                              AS_COVisIdx(AS_COVisIdx::kExposureGroup, ColumnOf(other.GetCurrentPos().GetLevel())));
    // Runs after the levels are added, because dropped levels can leave a smaller selection than
    // the source had.
    RecomputeSelectionType();
    m_wholeLevels = other.IsWholeLevels();
    SetCurrentOnSelection();
    return *this;
}

int AS_DopeSheetCellIterator::ColumnOf(AS_COVisIdx level) const
{
    int const entry = EntryOf(level);
    if (entry < 0)
        return -1;
    return m_compositionOrder->GetVisIdxFromIdx(AS_COVisIdx::kExposureGroup, entry).GetIndex();
}

bool AS_DopeSheetCellIterator::SelectionWithCells() const
{
    if (IsEmptySelection())
        return false;
    int const top = GetTopFrame();
    int const bottom = GetBottomFrame();
    for (int column : m_selection.GetLevels()) {
        AS_DopeSheetLevelObj* level = LevelAt(AS_COVisIdx(m_selectionGroup, column));
        if (level && !level->IsEmpty(top, bottom))
            return true;
    }
    return false;
}

UT_String AS_DopeSheetCellIterator::GetCellName() const
{
    AS_DrawingLevelObj const* level = GetCurrentDrawingLevelPtr();
    // A negative frame must stop here, as the cast below would turn -1 into a huge unsigned frame
    // number.
    if (!level || GetCurrentFrame() < 0)
        return UT_LoadString("IDS_AS_NOLEVEL\0AS_Strings");
    return level->GetCellName(static_cast<unsigned>(GetCurrentFrame()));
}

bool AS_DopeSheetCellIterator::GetDrawingKey(AS_DrawingKey& key) const
{
    AS_DrawingLevelObj const* level = GetCurrentDrawingLevelPtr();
    if (!level || !m_dopeSheet || GetCurrentFrame() < 0)
        return false;
    DopeSheetDrawingId const drawing = level->GetCellDrawingId(static_cast<unsigned>(GetCurrentFrame()));
    if (drawing == -1)
        return false;
    key = AS_DrawingKey(m_dopeSheet->GetId(), level->GetCommonLevelId(), drawing);
    return true;
}
