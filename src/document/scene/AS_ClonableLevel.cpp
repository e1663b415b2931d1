#include "document/scene/AS_ClonableLevel.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_RegisterObjList.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"

AS_ClonableLevel::AS_ClonableLevel(AS_DopeSheetLevelType type, DopeSheetLevelId id, AS_CommonLevel* common)
    : AS_DopeSheetLevelObj(type, id), m_common(common)
{
    if (m_common)
        m_cloneNumber = m_common->GetNextCloneId();
}

AS_ClonableLevel::~AS_ClonableLevel() = default;

void AS_ClonableLevel::Load(CPersistentStore& store)
{
    // Not the kind's override: kinds store their own data after the shared data, and read it after this.
    AS_ClonableLevel::LoadWithoutCommon(store);
    m_common = store.GetRegisterObjList().LoadRegisteredObjAs<AS_CommonLevel>(store);
    // Name and common id live in the shared data: a level read without it would fail later, far from the file.
    if (!m_common)
        throw DB_Exception(store.UnexpectedDataMessage());
    // Files of versions 30 and 31 number shared data by the level that holds it; later files keep their own ids.
    if (m_common && (store.GetFileVersion() <= 31 || m_common->GetId().IsNone()))
        m_common->SetId(AS_CommonLevelId(GetLevelId()));
}

void AS_ClonableLevel::Store(CPersistentStore& store) const
{
    AS_DopeSheetLevelObj::Store(store);
    store << m_cloneNumber;
    store.StoreRegisteredObj(m_common.Get());
}

void AS_ClonableLevel::StoreWithoutCommon(CPersistentStore& store)
{
    AS_DopeSheetLevelObj::Store(store);
    store << m_cloneNumber;
}

void AS_ClonableLevel::LoadWithoutCommon(CPersistentStore& store)
{
    AS_DopeSheetLevelObj::Load(store);
    store >> m_cloneNumber;
}

AS_CommonLevelId AS_ClonableLevel::GetCommonLevelId() const
{
    return m_common ? m_common->GetId() : AS_CommonLevelId();
}

UT_String AS_ClonableLevel::GetLevelName() const
{
    return m_common ? m_common->GetLevelName() : UT_String();
}

UT_String AS_ClonableLevel::GetDecoratedLevelName() const
{
    if (!m_common || m_common->GetRefCount() < 2)
        return GetLevelName();
    return UT_FormatMessage("%S(%d)", GetLevelName(), static_cast<int>(m_cloneNumber));
}

void AS_ClonableLevel::SetLevelName(const UT_String& name)
{
    if (m_common)
        m_common->SetLevelName(name);
}

bool AS_ClonableLevel::IsLastClone()
{
    return !m_common || m_common->GetRefCount() < 2;
}

bool AS_ClonableLevel::IsCloneBrotherLevel(const AS_DopeSheetLevelObj* other)
{
    return other && other->GetCommonLevelId() == GetCommonLevelId();
}

void AS_ClonableLevel::SetCloneBrother(AS_ClonableLevel* other)
{
    if (!m_common && other)
        m_common = other->m_common;
}

AS_ClonableLevel* AS_ClonableLevel::Duplicate(const UT_String&, DopeSheetLevelId, bool)
{
    return nullptr;
}

bool AS_ClonableLevel::IsDuplicatable() const
{
    return false;
}

AS_ClonableLevel* AS_ClonableLevel::Clone(const DopeSheetLevelId&, bool)
{
    return nullptr;
}

bool AS_ClonableLevel::IsClonable() const
{
    return false;
}
