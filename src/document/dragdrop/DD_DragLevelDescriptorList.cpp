/*
 * Adds column runs and block-wide queries to the inherited descriptor list. The queries look at
 * each entry through a dynamic_cast, so other kinds of entry are passed over, while Load accepts
 * level descriptors alone. The column runs follow the entries in the stream.
 */
#include "document/dragdrop/DD_DragLevelDescriptorList.h"

#include "document/dragdrop/DD_DragLevelDescriptor.h"

DD_DEFINE_DRAG_OBJECT_TYPE(DD_DragLevelDescriptorList, DD_DragObjectDescriptorList)

namespace {

// The first and end frame of a level descriptor's runs; false when it has none. Entries added by a caller that are
// not level descriptors count as entries without runs.
bool FrameSpan(const DD_DragObjectDescriptor* entry, long& first, long& end)
{
    // The cast also yields null for a null entry, which then counts as having no runs.
    const auto* level = dynamic_cast<const DD_DragLevelDescriptor*>(entry);
    return level && level->GetFrameSpan(first, end);
}

} // namespace

DD_DragLevelDescriptorList::DD_DragLevelDescriptorList() = default;

DD_DragLevelDescriptorList::~DD_DragLevelDescriptorList() = default;

void DD_DragLevelDescriptorList::Load(CPersistentStore& store)
{
    LoadEntriesOf<DD_DragLevelDescriptor>(store);
    m_columnRuns.Load(store);
}

void DD_DragLevelDescriptorList::Store(CPersistentStore& store) const
{
    DD_DragObjectDescriptorList::Store(store);
    m_columnRuns.Store(store);
}

std::string DD_DragLevelDescriptorList::GetDragCompareInfo() const
{
    std::string codes;
    for (unsigned int i = 0; i < CountObjectDescriptor(); ++i) {
        // The call is virtual, so a plain level followed by a media-link level gives "LEVMML".
        if (const auto* level = dynamic_cast<const DD_DragLevelDescriptor*>(GetObjectDescriptor(i)))
            codes += level->GetDragCompareInfo();
    }
    return codes;
}

void DD_DragLevelDescriptorList::AddSequence(long gap, long count)
{
    m_columnRuns.Add(gap, count);
}

unsigned int DD_DragLevelDescriptorList::CountSequences() const
{
    return m_columnRuns.Count();
}

void DD_DragLevelDescriptorList::GetSequence(unsigned int index, long& start, long& count) const
{
    m_columnRuns.Get(index, start, count);
}

void DD_DragLevelDescriptorList::GetDragRectangle(long& firstColumn, long& firstFrame, long& lastColumn,
                                                  long& endFrame) const
{
    firstColumn = 0;
    firstFrame = 0;
    lastColumn = 0;
    endFrame = 0;
    const unsigned int count = CountObjectDescriptor();
    if (count == 0)
        return;
    lastColumn = static_cast<long>(count) - 1;
    // The first entry's span seeds the minimum and maximum; starting from 0 instead, the first
    // frame could never rise above 0.
    if (!FrameSpan(GetObjectDescriptor(0), firstFrame, endFrame))
        return;
    for (unsigned int i = 1; i < count; ++i) {
        long first = 0;
        long end = 0;
        if (!FrameSpan(GetObjectDescriptor(i), first, end))
            continue;
        // Spans 3 to 12, none, and 1 to 5 give first frame 1, end frame 12 and last column 2.
        if (first < firstFrame)
            firstFrame = first;
        if (end > endFrame)
            endFrame = end;
    }
}
