#pragma once

#include "document/dragdrop/DD_DragObjectDescriptorList.h"
#include "document/dragdrop/DD_RunSequence.h"

#include <string>

// A dragged block of dope-sheet columns: one level descriptor per column, left to right, and the column runs, pairs
// (gap, count) over the entries: gap entries without frame runs, then count entries with them. Nothing but Load
// reads the column runs back; they are kept as they were written. Body: the entries as in every descriptor list,
// then the column runs (integer count, integers). An entry that is not a level descriptor makes Load fail.
class DD_DragLevelDescriptorList : public DD_DragObjectDescriptorList
{
    DD_DECLARE_DRAG_OBJECT_TYPE

public:
    DD_DragLevelDescriptorList();
    ~DD_DragLevelDescriptorList() override;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    // Every entry's compare code in entry order, three letters per column.
    virtual std::string GetDragCompareInfo() const;

    void AddSequence(long gap, long count);
    unsigned int CountSequences() const;
    // The run's first entry index and its number of entries; the index must be below CountSequences().
    void GetSequence(unsigned int index, long& start, long& count) const;
    const DD_RunSequence& GetColumnRuns() const { return m_columnRuns; }

    // The dragged block: first column (0), first frame, last column (entries - 1) and end frame over the frame runs
    // of the entries. All four are 0 without entries; first and end frame stay 0 when the first entry has no run.
    void GetDragRectangle(long& firstColumn, long& firstFrame, long& lastColumn, long& endFrame) const;

private:
    DD_RunSequence m_columnRuns;
};
