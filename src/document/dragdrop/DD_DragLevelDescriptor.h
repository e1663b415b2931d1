#pragma once

#include "document/dragdrop/DD_DragObjectDescriptor.h"
#include "document/dragdrop/DD_RunSequence.h"

#include <string>

// One dragged column: the kind of level (by class), its nesting depth within the dragged block (1 for a level whose
// parent is not part of the block) and the runs of frames taken from it. The per-kind subclasses add nothing but
// their identity and compare code. Body: the depth (i32), then the runs (integer count, integers), in every version.
class DD_DragLevelDescriptor : public DD_DragObjectDescriptor
{
    DD_DECLARE_DRAG_OBJECT_TYPE

public:
    DD_DragLevelDescriptor();
    explicit DD_DragLevelDescriptor(int depth);
    ~DD_DragLevelDescriptor() override;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    // The three letters the dope sheet compares with the columns under the mouse.
    virtual std::string GetDragCompareInfo() const;

    void AddSequence(long gap, long length);
    unsigned int CountSequences() const;
    // The run's start frame and length; the index must be below CountSequences() (std::out_of_range otherwise).
    void GetSequence(unsigned int index, long& start, long& length) const;
    // From the start of the first sequence to the end of the last; false without sequences.
    bool GetFrameSpan(long& first, long& end) const;
    int GetDepth() const { return m_depth; }

private:
    int m_depth = 0;
    DD_RunSequence m_runs;
};
