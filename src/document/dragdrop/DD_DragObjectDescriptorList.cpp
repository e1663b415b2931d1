#include "document/dragdrop/DD_DragObjectDescriptorList.h"

DD_DEFINE_DRAG_OBJECT_TYPE(DD_DragObjectDescriptorList, DD_DragObjectDescriptor)

DD_DragObjectDescriptorList::DD_DragObjectDescriptorList() = default;

DD_DragObjectDescriptorList::~DD_DragObjectDescriptorList() = default;

void DD_DragObjectDescriptorList::Load(CPersistentStore& store)
{
    m_entries.LoadTyped(store);
}

void DD_DragObjectDescriptorList::Store(CPersistentStore& store) const
{
    m_entries.StoreTyped(store);
}

void DD_DragObjectDescriptorList::AddObjectDescriptor(DD_DragObjectDescriptor* descriptor, bool owned)
{
    m_entries.Add(descriptor, owned);
}

unsigned int DD_DragObjectDescriptorList::CountObjectDescriptor() const
{
    return m_entries.Count();
}

DD_DragObjectDescriptor* DD_DragObjectDescriptorList::GetObjectDescriptor(unsigned int index) const
{
    return m_entries.Get(index);
}

DD_DragObjectDescriptor* DD_DragObjectDescriptorList::ChangeOwnership(unsigned int index, bool owned)
{
    return m_entries.ChangeOwnership(index, owned);
}
