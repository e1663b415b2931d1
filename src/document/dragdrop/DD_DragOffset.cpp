#include "document/dragdrop/DD_DragOffset.h"

#include "foundation/persist/CPersistentStore.h"

DD_DragOffset::DD_DragOffset() = default;

DD_DragOffset::~DD_DragOffset() = default;

void DD_DragOffset::Load(CPersistentStore& store)
{
    store >> m_startOffset;
}

void DD_DragOffset::Store(CPersistentStore& store) const
{
    store << m_startOffset;
}
