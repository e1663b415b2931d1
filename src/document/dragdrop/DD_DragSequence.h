#pragma once

#include "document/dragdrop/DD_OwningList.h"
#include "foundation/persist/CPersistentObjBase.h"

// The frames of one run of a dragged drawing level, one entry per frame, null for an empty cell (normally
// DD_DragFrame entries; whatever class was stored is kept). Body: the count, then per entry a byte (1 for an empty
// entry) and, for the others, the entry as a typed object.
class DD_DragSequence : public CPersistentObjBase
{
public:
    DD_DragSequence();
    ~DD_DragSequence() override;

    // Appends to the entries already present.
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    virtual void AddFrame(CPersistentObjBase* frame, bool owned);
    virtual unsigned int CountFrames() const;
    virtual CPersistentObjBase* GetFrame(unsigned int index) const;
    virtual CPersistentObjBase* ChangeFrameOwnership(unsigned int index, bool owned);

private:
    DD_OwningList<CPersistentObjBase> m_frames;
};
