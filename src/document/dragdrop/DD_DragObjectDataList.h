#pragma once

#include "document/dragdrop/DD_OwningList.h"
#include "foundation/persist/CPersistentObjBase.h"

// The data half of a payload that carries several things at once: one data object of any class per descriptor of
// the payload's descriptor list, index for index (a level list and a dragged file for a template). Body as a
// DD_DragSequence: the count, then per entry an empty flag and the entry as a typed object.
class DD_DragObjectDataList : public CPersistentObjBase
{
public:
    DD_DragObjectDataList();
    ~DD_DragObjectDataList() override;

    // Appends to the entries already present.
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    virtual void AddData(CPersistentObjBase* data, bool owned);
    virtual unsigned int CountData() const;
    virtual CPersistentObjBase* GetData(unsigned int index) const;
    virtual CPersistentObjBase* ChangeOwnership(unsigned int index, bool owned);

private:
    DD_OwningList<CPersistentObjBase> m_data;
};
