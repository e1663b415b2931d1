#pragma once

#include "foundation/persist/CPersistentObjBase.h"

// The sequence object of a dragged peg, camera or effect run: the level's start frame relative to the run's start.
// Body: the offset (i32).
class DD_DragOffset : public CPersistentObjBase
{
public:
    DD_DragOffset();
    ~DD_DragOffset() override;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    void SetStartOffset(int offset) { m_startOffset = offset; }
    int GetStartOffset() const { return m_startOffset; }

private:
    int m_startOffset = 0;
};
