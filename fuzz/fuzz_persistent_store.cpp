// Feeds arbitrary bytes to the data-file reader: a header, then typed objects of a small registry of classes that
// use every form of the format (numbers, strings, containers, shared objects, nested stores, typed vectors and maps,
// alias records, memory streams). Every input must load or throw DB_Exception; nothing else may happen.

#include "FuzzEntry.h"

#include "foundation/RegisterFoundationTypes.h"
#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/CPersistentType.h"
#include "foundation/persist/DB_FileIO.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/persist/DB_TypeIds.h"
#include "foundation/shared/UT_ShareBase.h"
#include "foundation/shared/UT_SharedPtr.h"
#include "foundation/streams/DB_BufferFile.h"
#include "foundation/streams/DB_Exception.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

namespace {

class FuzzLeaf : public CPersistentObjBase, public UT_ShareBase
{
public:
    void Load(CPersistentStore& store) override { store >> m_value >> m_name; }
    void Store(CPersistentStore& store) const override { store << m_value << m_name; }

private:
    std::int32_t m_value = 0;
    UT_String m_name;
};

class FuzzRecord : public CPersistentObjBase
{
public:
    ~FuzzRecord() override
    {
        for (CPersistentObjBase* child : m_children)
            delete child;
        for (auto& [key, object] : m_byKey)
            delete object;
    }

    void Load(CPersistentStore& store) override
    {
        unsigned char layout = 0;
        store >> layout;
        if (layout & 0x01)
            store >> m_byte >> m_short >> m_int >> m_long >> m_float >> m_double >> m_flag;
        if (layout & 0x02)
            store >> m_text >> m_texts;
        if (layout & 0x04)
            store >> m_table >> m_ids;
        if (layout & 0x08)
            store >> m_leaf >> m_otherLeaf >> m_memFile >> m_leavesByKey;
        if (layout & 0x10)
            DB_LoadDynamicVector(store, m_children);
        if (layout & 0x20)
            LoadDynamicMap(store);
        if (layout & 0x40) {
            // A nested block numbers its shared objects on its own.
            CPersistentStore nested(store);
            nested >> m_nestedLeaf >> m_otherNestedLeaf;
        }
        if (layout & 0x80)
            store >> m_alias;
    }
    void Store(CPersistentStore&) const override {}

private:
    void LoadDynamicMap(CPersistentStore& store)
    {
        std::map<std::int32_t, CPersistentObjBase*> loaded;
        try {
            DB_LoadDynamicMap(store, loaded);
        } catch (...) {
            for (auto& [key, object] : loaded)
                delete object;
            throw;
        }
        // A key read twice replaces the first object, which its reader then owns no more.
        for (auto& [key, object] : loaded)
            m_byKey.emplace(key, object);
    }

    signed char m_byte = 0;
    short m_short = 0;
    int m_int = 0;
    long long m_long = 0;
    float m_float = 0;
    double m_double = 0;
    bool m_flag = false;
    UT_String m_text;
    std::vector<UT_String> m_texts;
    std::map<std::int32_t, std::vector<std::int16_t>> m_table;
    std::list<UT_Id> m_ids{UT_Id(0)};
    UT_SharedPtr<FuzzLeaf> m_leaf, m_otherLeaf, m_nestedLeaf, m_otherNestedLeaf;
    UT_SharedPtr<DB_MemFile> m_memFile;
    std::map<std::int32_t, UT_SharedPtr<FuzzLeaf>> m_leavesByKey;
    std::vector<CPersistentObjBase*> m_children;
    std::map<std::int32_t, CPersistentObjBase*> m_byKey;
    PL_FileSpec::SavableID m_alias;
};

// Throws from the middle of its body: what it made so far must be released.
class FuzzFailing : public CPersistentObjBase
{
public:
    void Load(CPersistentStore& store) override
    {
        store >> m_leaf;
        throw DB_Exception("failing on purpose");
    }
    void Store(CPersistentStore&) const override {}

private:
    UT_SharedPtr<FuzzLeaf> m_leaf;
};

} // namespace

template <> inline constexpr std::uint16_t DB_TypeId<FuzzLeaf> = 0xF101;
template <> inline constexpr std::uint16_t DB_TypeId<FuzzRecord> = 0xF102;
template <> inline constexpr std::uint16_t DB_TypeId<FuzzFailing> = 0xF103;

namespace fuzz_persistent_store {

void RegisterFuzzTypes()
{
    RegisterFoundationTypes();
    static CPersistentType<FuzzLeaf> const s_leafType("FuzzLeaf");
    static CPersistentType<FuzzRecord> const s_recordType("FuzzRecord");
    static CPersistentType<FuzzFailing> const s_failingType("FuzzFailing");
}

// The first byte chooses how the rest is read: through a header (file type in its low bits) or as a bare body of a
// memory store at one of the versions that read strings differently.
void ReadInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0)
        return;
    std::uint8_t const mode = data[0];
    DB_BufferFile stream;
    stream.SetBuffer(const_cast<unsigned char*>(data + 1), static_cast<unsigned int>(size - 1), false);
    CPersistentStore store(stream, (mode & 0x80) != 0);
    if (mode & 0x40) {
        static constexpr DB_FileIO::FileType kTypes[] = {DB_FileIO::eProjectFile, DB_FileIO::eVectorDrawingFile,
                                                         DB_FileIO::eTemplateCatalogFile, DB_FileIO::eProjectFile};
        DB_FileIO::ParseHeader(store, kTypes[mode & 0x03]);
    } else {
        static constexpr int kVersions[] = {53, 52, 31, 30};
        store.SetFileVersion(kVersions[mode & 0x03]);
    }
    // Several objects in a row share one table, as the objects of one stream do.
    UT_SharedPtr<FuzzLeaf> shared;
    for (int i = 0; i < 4 && stream.GetBytesLeft() > 0; ++i) {
        if (i == 1)
            store >> shared;
        else
            std::unique_ptr<CPersistentObjBase> loaded(store.LoadDynamic());
    }
}

extern "C" int QD_FUZZ_TEST_ONE_INPUT(fuzz_persistent_store)(std::uint8_t const* data, std::size_t size)
{
    static bool const s_registered = (RegisterFuzzTypes(), true);
    (void)s_registered;
    try {
        ReadInput(data, size);
    } catch (DB_Exception const&) {
    }
    return 0;
}

} // namespace fuzz_persistent_store
