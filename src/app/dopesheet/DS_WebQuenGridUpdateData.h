#pragma once

#include "document/dragdrop/DD_DropMode.h"
#include "document/scene/AS_COVisIdx.h"
#include "foundation/strings/UT_String.h"

#include <cstdint>

class DD_DragObject;

// The event codes of the grid protocol; receivers switch on them and ignore any other value.
enum DS_WebQuenGridEvent : std::int32_t
{
    kWQGGridReOrder = 0,
    kWQGSelectionChange = 1,
    kWQGRenameCell = 2,
    kWQGRefreshList = 3,
    kWQLevelVisible = 4,
    kWQListReOrder = 5,
    kWQLevelHide = 6,
    kWQResetFocus = 7,
    kWQStartDrag = 8,
    kWQDropDrag = 9,
    kWQGUpdateDragExposure = 10,
    kWQGChangeColumnSize = 11,
    kWQScrollToLevel = 12,
    kWQGImportSound = 13,
};

// One event of the grid protocol. Every field has a default, so a sender sets only what its kind uses.
// `m_from` and `m_to` are composition-order (tree) indices; the columns are visible indices of group 2.
class DS_WebQuenGridUpdateData
{
public:
    // The dropped payload (event 9); not owned, valid during the notification only.
    DD_DragObject* m_dragObject = nullptr;
    std::int32_t m_type = -1;
    // A new cell name (event 2) or a sound name (event 13).
    UT_String m_text;
    std::int32_t m_from = -1;
    std::int32_t m_to = -1;
    // Where an exposure drag started (event 10).
    AS_COVisIdx m_sourceColumn{AS_COVisIdx::kAllLevelsGroup, -1};
    std::int32_t m_sourceFrame = -1;
    DD_DropMode m_dropMode;
    // The column of a drop, an exposure drag or a width change (events 9, 10, 11).
    AS_COVisIdx m_targetColumn{AS_COVisIdx::kAllLevelsGroup, -1};
    // The frame of a drop or of an exposure drag's end (events 9, 10); the new width in pixels (event 11).
    std::int32_t m_targetFrame = -1;
    bool m_newColumns = false;
    // The whole exposure takes the new name (event 2).
    bool m_renameExposure = false;
    // Answered by the receiver of a drop (event 9): set when the drop wrote something into the scene, so that the
    // drag's source learns whether its move may take the cells away.
    mutable bool m_dropped = false;
};
