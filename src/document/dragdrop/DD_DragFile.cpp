/*
 * Streams the id and then the name with no version test, so Load and Store must keep the same
 * order.
 */
#include "document/dragdrop/DD_DragFile.h"

#include "foundation/persist/CPersistentStore.h"

DD_DragFile::DD_DragFile() = default;

DD_DragFile::DD_DragFile(const UT_Id& id, const UT_String& name) : m_id(id), m_name(name) {}

DD_DragFile::~DD_DragFile() = default;

void DD_DragFile::Load(CPersistentStore& store)
{
    store >> m_id >> m_name;
}

void DD_DragFile::Store(CPersistentStore& store) const
{
    store << m_id << m_name;
}
