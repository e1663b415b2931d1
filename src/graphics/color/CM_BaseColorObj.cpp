/*
 * Builds a palette entry with a given or a newly generated id; Load must read the fields in the
 * order Store writes them.
 */
#include "graphics/color/CM_BaseColorObj.h"

#include "foundation/persist/CPersistentStore.h"

CM_BaseColorObj::CM_BaseColorObj() : m_id(CM_kNoColorId) {}

CM_BaseColorObj::CM_BaseColorObj(UT_String const& name, long long id, bool keepId)
    : m_name(name), m_id(keepId ? UT_Id::FromValue(id) : UT_Id())
{
}

CM_BaseColorObj::~CM_BaseColorObj() = default;

void CM_BaseColorObj::Load(CPersistentStore& store)
{
    store >> m_name >> m_id;
}

void CM_BaseColorObj::Store(CPersistentStore& store) const
{
    store << m_name << m_id;
}
