#pragma once

#include <cstdint>
#include <typeinfo>

class CPersistentObjBase;
class CPersistentStore;
class CPersistentTypeBase;

// The registry of persistent classes: type id to factory, dynamic class to type id, registered name to type id.
// Filled once at start-up by the Register...Types() calls and only read afterwards. A key is entered once: a later
// registration under an id, class or name already present leaves the first entry.
class CTypeInfoRepository
{
public:
    static void RegisterClassInfo(char const* name, std::uint16_t id, std::type_info const& type,
                                  CPersistentTypeBase* factory);

    // Reads a 16-bit type id and returns its factory. For an id without a class it reads 10 further bytes and
    // returns null.
    static CPersistentTypeBase* GetPersistentType(CPersistentStore& store);
    // Reads a 16-bit type id; true when the object's dynamic class is registered under it.
    static bool VerifyInstance(CPersistentStore& store, CPersistentObjBase* object);
    // Writes the type id of the object's dynamic class and returns true; writes nothing and returns false when the
    // class is not registered.
    static bool MarkInstance(CPersistentStore& store, CPersistentObjBase const* object);

    // The type id the class is registered under, without touching a stream.
    static bool GetTypeId(std::type_info const& type, std::uint16_t& id);
};
