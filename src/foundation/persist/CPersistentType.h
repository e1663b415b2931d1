#pragma once

#include "foundation/persist/CPersistentTypeBase.h"
#include "foundation/persist/CTypeInfoRepository.h"
#include "foundation/persist/DB_TypeIds.h"

#include <cstdint>
#include <typeinfo>

// Registers the persistent class T under its type id (DB_TypeIds.h) when constructed. Each library constructs one
// for each of its classes from its Register...Types() call, as a function-local static, so that the factory lives
// as long as the program; static initialisers are not used, since static libraries drop them.
template <class T> class CPersistentType final : public CPersistentTypeBase
{
public:
    static constexpr std::uint16_t s_id = DB_TypeId<T>;
    static_assert(s_id != 0, "the class has no type id in DB_TypeIds.h");

    // A null name registers the class without an entry in the name map.
    explicit CPersistentType(char const* name) { CTypeInfoRepository::RegisterClassInfo(name, s_id, typeid(T), this); }

    CPersistentObjBase* CreateObject() const override { return new T(); }
};
