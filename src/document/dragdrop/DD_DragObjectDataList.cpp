/*
 * Forwards its work to one owning list, which handles ownership, order and stream layout. Entries
 * match the payload's descriptors by index just as long as callers add both in the same order,
 * since nothing here checks it.
 */
#include "document/dragdrop/DD_DragObjectDataList.h"

DD_DragObjectDataList::DD_DragObjectDataList() = default;

DD_DragObjectDataList::~DD_DragObjectDataList() = default;

void DD_DragObjectDataList::Load(CPersistentStore& store)
{
    m_data.LoadWithEmptyFlags(store);
}

void DD_DragObjectDataList::Store(CPersistentStore& store) const
{
    m_data.StoreWithEmptyFlags(store);
}

void DD_DragObjectDataList::AddData(CPersistentObjBase* data, bool owned)
{
    m_data.Add(data, owned);
}

unsigned int DD_DragObjectDataList::CountData() const
{
    return m_data.Count();
}

CPersistentObjBase* DD_DragObjectDataList::GetData(unsigned int index) const
{
    return m_data.Get(index);
}

CPersistentObjBase* DD_DragObjectDataList::ChangeOwnership(unsigned int index, bool owned)
{
    return m_data.ChangeOwnership(index, owned);
}
