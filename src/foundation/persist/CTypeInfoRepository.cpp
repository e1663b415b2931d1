#include "foundation/persist/CTypeInfoRepository.h"

#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/persist/CPersistentStore.h"

#include <array>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace {

struct Registry
{
    // Indexed by type id: a lookup per typed object read must cost next to nothing.
    std::array<CPersistentTypeBase*, 65536> factories{};
    std::unordered_map<std::type_index, std::uint16_t> classIds;
    std::unordered_map<std::string, std::uint16_t> nameIds;
};

// Built on first use, so registration works whenever the first Register...Types() call comes.
Registry& TheRegistry()
{
    static Registry s_registry;
    return s_registry;
}

} // namespace

void CTypeInfoRepository::RegisterClassInfo(char const* name, std::uint16_t id, std::type_info const& type,
                                            CPersistentTypeBase* factory)
{
    Registry& registry = TheRegistry();
    if (!registry.factories[id])
        registry.factories[id] = factory;
    registry.classIds.try_emplace(std::type_index(type), id);
    if (name)
        registry.nameIds.try_emplace(name, id);
}

CPersistentTypeBase* CTypeInfoRepository::GetPersistentType(CPersistentStore& store)
{
    std::uint16_t id = 0;
    store >> id;
    if (CPersistentTypeBase* factory = TheRegistry().factories[id])
        return factory;
    for (int i = 0; i < 10; ++i) {
        unsigned char skipped = 0;
        store >> skipped;
    }
    return nullptr;
}

bool CTypeInfoRepository::VerifyInstance(CPersistentStore& store, CPersistentObjBase* object)
{
    std::uint16_t storedId = 0;
    store >> storedId;
    std::uint16_t id = 0;
    return object && GetTypeId(typeid(*object), id) && id == storedId;
}

bool CTypeInfoRepository::MarkInstance(CPersistentStore& store, CPersistentObjBase const* object)
{
    std::uint16_t id = 0;
    if (!object || !GetTypeId(typeid(*object), id))
        return false;
    store << id;
    return true;
}

bool CTypeInfoRepository::GetTypeId(std::type_info const& type, std::uint16_t& id)
{
    // A store writes runs of objects of one type (the nodes of a catalog, the strokes of a layer): the last type found
    // is answered without hashing its name. Per thread, since saves may run on several; an id never changes once
    // registered.
    thread_local std::type_info const* s_lastType = nullptr;
    thread_local std::uint16_t s_lastId = 0;
    if (&type == s_lastType) {
        id = s_lastId;
        return true;
    }
    Registry const& registry = TheRegistry();
    auto const found = registry.classIds.find(std::type_index(type));
    if (found == registry.classIds.end())
        return false;
    id = found->second;
    s_lastType = &type;
    s_lastId = id;
    return true;
}
