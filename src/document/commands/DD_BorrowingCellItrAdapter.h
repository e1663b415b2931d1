#pragma once

#include "document/commands/DD_CellItrDragAdapter.h"

// A cell-selection adapter over the lists of a payload that someone else owns: it gives them back when it goes,
// however the drop through it ended.
class DD_BorrowingCellItrAdapter : public DD_CellItrDragAdapter
{
public:
    DD_BorrowingCellItrAdapter(DD_DragLevelList* levels, DD_DragLevelDescriptorList* descriptors)
        : DD_CellItrDragAdapter(levels, descriptors)
    {
    }
    ~DD_BorrowingCellItrAdapter() override
    {
        ReleaseDragDataObject();
        ReleaseDragObjectDescriptor();
    }
    DD_BorrowingCellItrAdapter(const DD_BorrowingCellItrAdapter&) = delete;
    DD_BorrowingCellItrAdapter& operator=(const DD_BorrowingCellItrAdapter&) = delete;
};
