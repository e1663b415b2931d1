#pragma once

#include "document/dragdrop/DD_DragObjectDescriptor.h"
#include "document/dragdrop/DD_OwningList.h"

// An ordered list of descriptors of any class, lists included, each owned or not. Stored as the entry count and each
// entry as a typed object; owner flags are not stored and every entry read is owned. An entry that is not a
// descriptor makes the payload invalid (DB_Exception), so a list never holds a null entry read from a stream.
class DD_DragObjectDescriptorList : public DD_DragObjectDescriptor
{
    DD_DECLARE_DRAG_OBJECT_TYPE

public:
    DD_DragObjectDescriptorList();
    ~DD_DragObjectDescriptorList() override;

    // Appends to the entries already present.
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    virtual void AddObjectDescriptor(DD_DragObjectDescriptor* descriptor, bool owned);
    virtual unsigned int CountObjectDescriptor() const;
    // The index must be below the count (std::out_of_range otherwise).
    virtual DD_DragObjectDescriptor* GetObjectDescriptor(unsigned int index) const;
    // Sets the entry's owner flag and returns the entry: a caller takes an entry out by clearing the flag.
    virtual DD_DragObjectDescriptor* ChangeOwnership(unsigned int index, bool owned);

protected:
    // Load for lists whose entries must all be of one descriptor class.
    template <class Entry> void LoadEntriesOf(CPersistentStore& store) { m_entries.template LoadTyped<Entry>(store); }

private:
    DD_OwningList<DD_DragObjectDescriptor> m_entries;
};
