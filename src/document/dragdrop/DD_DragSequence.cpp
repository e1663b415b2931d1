#include "document/dragdrop/DD_DragSequence.h"

DD_DragSequence::DD_DragSequence() = default;

DD_DragSequence::~DD_DragSequence() = default;

void DD_DragSequence::Load(CPersistentStore& store)
{
    m_frames.LoadWithEmptyFlags(store);
}

void DD_DragSequence::Store(CPersistentStore& store) const
{
    m_frames.StoreWithEmptyFlags(store);
}

void DD_DragSequence::AddFrame(CPersistentObjBase* frame, bool owned)
{
    m_frames.Add(frame, owned);
}

unsigned int DD_DragSequence::CountFrames() const
{
    return m_frames.Count();
}

CPersistentObjBase* DD_DragSequence::GetFrame(unsigned int index) const
{
    return m_frames.Get(index);
}

CPersistentObjBase* DD_DragSequence::ChangeFrameOwnership(unsigned int index, bool owned)
{
    return m_frames.ChangeOwnership(index, owned);
}
