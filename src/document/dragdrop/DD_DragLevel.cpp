/*
 * Keeps one column's properties, owned or borrowed, beside a list of sequences, and writes and
 * reads both in the same order. The destructor consults the ownership flag, so borrowed properties
 * outlive the level.
 */
#include "document/dragdrop/DD_DragLevel.h"

DD_DragLevel::DD_DragLevel() = default;

DD_DragLevel::~DD_DragLevel()
{
    if (m_ownsProperties)
        delete m_properties;
}

void DD_DragLevel::Load(CPersistentStore& store)
{
    bool noProperties = false;
    store >> noProperties;
    if (noProperties) {
        if (m_ownsProperties)
            SetProperties(nullptr, false);
        m_ownsProperties = false;
    } else {
        // Passing the loaded object as owned makes this level delete it later; owned properties
        // from before are deleted here.
        SetProperties(store.LoadDynamic(), true);
    }
    m_sequences.LoadWithEmptyFlags(store);
}

void DD_DragLevel::Store(CPersistentStore& store) const
{
    store << static_cast<unsigned char>(m_properties ? 0 : 1);
    if (m_properties)
        store.StoreObject(m_properties);
    m_sequences.StoreWithEmptyFlags(store);
}

void DD_DragLevel::SetProperties(CPersistentObjBase* properties, bool owned)
{
    // Dropping a borrowed pointer first turns the delete below into a no-op on null. Setting the
    // same owned pointer again skips the delete and just updates the flag.
    if (!m_ownsProperties)
        m_properties = nullptr;
    if (properties != m_properties) {
        delete m_properties;
        m_properties = properties;
    }
    m_ownsProperties = properties != nullptr && owned;
}

CPersistentObjBase* DD_DragLevel::ReleaseProperties()
{
    CPersistentObjBase* properties = m_properties;
    m_properties = nullptr;
    m_ownsProperties = false;
    return properties;
}

void DD_DragLevel::AddSequence(long, CPersistentObjBase* sequence, bool owned)
{
    m_sequences.Add(sequence, owned);
}

unsigned int DD_DragLevel::CountSequences() const
{
    return m_sequences.Count();
}

CPersistentObjBase* DD_DragLevel::GetSequence(unsigned int index) const
{
    return m_sequences.Get(index);
}

CPersistentObjBase* DD_DragLevel::ChangeSequenceOwnership(unsigned int index, bool owned)
{
    return m_sequences.ChangeOwnership(index, owned);
}
