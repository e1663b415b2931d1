/*
 * Stores a column's depth and its frame runs, leaving all run arithmetic to DD_RunSequence. Load
 * must read depth before runs because Store writes them that way.
 */
#include "document/dragdrop/DD_DragLevelDescriptor.h"

#include "foundation/persist/CPersistentStore.h"

DD_DEFINE_DRAG_OBJECT_TYPE(DD_DragLevelDescriptor, DD_DragObjectDescriptor)

DD_DragLevelDescriptor::DD_DragLevelDescriptor() = default;

DD_DragLevelDescriptor::DD_DragLevelDescriptor(int depth) : m_depth(depth) {}

DD_DragLevelDescriptor::~DD_DragLevelDescriptor() = default;

void DD_DragLevelDescriptor::Load(CPersistentStore& store)
{
    store >> m_depth;
    m_runs.Load(store);
}

void DD_DragLevelDescriptor::Store(CPersistentStore& store) const
{
    store << m_depth;
    m_runs.Store(store);
}

std::string DD_DragLevelDescriptor::GetDragCompareInfo() const
{
    return "LEV";
}

void DD_DragLevelDescriptor::AddSequence(long gap, long length)
{
    m_runs.Add(gap, length);
}

unsigned int DD_DragLevelDescriptor::CountSequences() const
{
    return m_runs.Count();
}

void DD_DragLevelDescriptor::GetSequence(unsigned int index, long& start, long& length) const
{
    m_runs.Get(index, start, length);
}

bool DD_DragLevelDescriptor::GetFrameSpan(long& first, long& end) const
{
    // Neither output is written here, so the caller's values survive a false result.
    if (CountSequences() == 0)
        return false;
    long length = 0;
    GetSequence(0, first, length);
    long lastStart = 0;
    GetSequence(CountSequences() - 1, lastStart, length);
    // The end is exclusive: runs starting at 3 with length 2 and at 8 with length 4 give first 3
    // and end 12.
    end = lastStart + length;
    return true;
}
