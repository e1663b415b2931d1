#pragma once

#include "document/dragdrop/DD_OwningList.h"
#include "foundation/persist/CPersistentObjBase.h"

// One dragged column: the level's properties (a byte store for every level kind) and one sequence object per run of
// frames of its level descriptor, run for run (a DD_DragSequence, a byte store, a DD_DragOffset or none, by kind).
//
// Body: whether there are no properties (byte, 1 for none), the properties as a typed object when there are, then
// the sequences as a list: the count, then per entry an empty flag and the entry as a typed object.
class DD_DragLevel : public CPersistentObjBase
{
public:
    DD_DragLevel();
    DD_DragLevel(const DD_DragLevel&) = delete;
    DD_DragLevel& operator=(const DD_DragLevel&) = delete;
    ~DD_DragLevel() override;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    // Properties the level does not own are let go, never deleted; ones it owns are deleted when others take their
    // place.
    void SetProperties(CPersistentObjBase* properties, bool owned);
    CPersistentObjBase* GetProperties() const { return m_properties; }
    // Hands the properties over (the caller owns them if the level did) and forgets them.
    CPersistentObjBase* ReleaseProperties();

    // The start is not kept: the level descriptor holds the runs.
    void AddSequence(long start, CPersistentObjBase* sequence, bool owned);
    unsigned int CountSequences() const;
    CPersistentObjBase* GetSequence(unsigned int index) const;
    CPersistentObjBase* ChangeSequenceOwnership(unsigned int index, bool owned);

private:
    CPersistentObjBase* m_properties = nullptr;
    bool m_ownsProperties = false;
    DD_OwningList<CPersistentObjBase> m_sequences;
};
