#include "foundation/persist/DB_FileIO.h"

#include "foundation/config/config.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/streams/DB_File.h"
#include "foundation/streams/DB_Stream.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

constexpr char kSignature[] = "QuenDalaTechnologiesInc ";
// The longest version text read; a header never needs more than two digits.
constexpr unsigned kMaxVersionText = 16;

// The file's name, then the program's.
UT_String Message(char const* id, UT_String const& name)
{
    return UT_FormatMessage(UT_LoadString(id), name, config::GetProductFamily());
}

[[noreturn]] void ThrowNotOurFile(UT_String const& name)
{
    throw DB_Exception(Message("IDS_DB_IS_NOT_QDS_FILE\0DB_Strings", name));
}

[[noreturn]] void ThrowUnsupportedVersion(UT_String const& name)
{
    throw DB_Exception(Message("IDS_DB_NOT_SUPPORTED_VERSION\0DB_Strings", name));
}

// The value of the leading decimal digits; 0 when there are none. Saturates instead of overflowing.
int LeadingNumber(char const* text)
{
    long long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = std::min<long long>(value * 10 + (*text - '0'), INT32_MAX);
    return static_cast<int>(value);
}

template <class T> T* Required(T* object)
{
    if (!object)
        throw DB_Exception("No object to store or load");
    return object;
}

bool HasSystemByte(int version)
{
    return version >= 51 && version <= 53;
}

// Opens the file, writes or reads the data, and closes the file, so that a write that fails on its way to the disk
// still fails the operation.
void WithFile(PL_FileSpec const& spec, bool forOutput, char const* openFailureId,
              std::function<void(DB_Stream&)> const& data)
{
    DB_File file;
    bool const opened = forOutput ? file.CreateForOutput(spec) : file.OpenForInput(spec);
    if (!opened)
        throw DB_Exception(Message(openFailureId, spec.GetName(true)));
    data(file);
    file.Close();
}

void WithStore(DB_Stream& stream, int version, CM_PaletteList* palettes,
               std::function<void(CPersistentStore&)> const& body)
{
    CPersistentStore store(stream, false);
    store.SetFileVersion(version);
    store.SetPalettes(palettes);
    body(store);
}

} // namespace

void DB_FileIO::WriteHeader(CPersistentStore& store, FileType type)
{
    int const version = store.GetFileVersion();
    store.WriteStringNull(kSignature);
    store.WriteStringNull(std::to_string(version).c_str());
    store << static_cast<std::int32_t>(type);
    if (HasSystemByte(version))
        store << static_cast<unsigned char>(1);
}

// The texts are read with a bound: a file that is not ours must not make the reader scan it for a zero byte.
void DB_FileIO::ParseHeader(CPersistentStore& store, FileType expectedType)
{
    char signature[sizeof kSignature] = {};
    if (!store.ReadStringNull(signature, sizeof kSignature))
        ThrowNotOurFile(store.GetStreamName());
    char versionText[kMaxVersionText + 1] = {}; // stays terminated when the text is not
    bool const versionFits = store.ReadStringNull(versionText, kMaxVersionText);
    std::int32_t type = 0;
    if (versionFits)
        store >> type;
    int const version = LeadingNumber(versionText);
    store.SetFileVersion(version);
    if (std::strcmp(signature, kSignature) != 0 || (versionFits && type != expectedType))
        ThrowNotOurFile(store.GetStreamName());
    if (!versionFits)
        ThrowUnsupportedVersion(store.GetStreamName());
    if (HasSystemByte(version)) {
        unsigned char system = 0;
        store >> system;
        store.SetSystem(system == 1);
    } else if (version == 30 || version == 31) {
        store.SetSystem(true);
    } else {
        ThrowUnsupportedVersion(store.GetStreamName());
    }
}

void DB_FileIO::WriteData(DB_Stream& stream, FileType type, int version, CM_PaletteList* palettes,
                          std::function<void(CPersistentStore&)> const& body)
{
    WithStore(stream, version, palettes, [&](CPersistentStore& store) {
        WriteHeader(store, type);
        body(store);
    });
}

void DB_FileIO::ReadData(DB_Stream& stream, FileType type, CM_PaletteList* palettes,
                         std::function<void(CPersistentStore&)> const& body)
{
    // The header sets the version the body is read at.
    WithStore(stream, CPersistentStore::kCurrentFileVersion, palettes, [&](CPersistentStore& store) {
        ParseHeader(store, type);
        body(store);
    });
}

void DB_FileIO::StoreFile(PL_FileSpec const& spec, CPersistentObjBase const* object, FileType type,
                          CM_PaletteList* palettes)
{
    WithFile(spec, true, "IDS_DB_IS_NOT_QDS_FILE\0DB_Strings", [&](DB_Stream& file) {
        WriteData(file, type, CPersistentStore::kCurrentFileVersion, palettes,
                  [&](CPersistentStore& store) { Required(object)->Store(store); });
    });
}

void DB_FileIO::LoadFile(PL_FileSpec const& spec, CPersistentObjBase* object, FileType type, CM_PaletteList* palettes)
{
    WithFile(spec, false, "IDS_DB_IS_READ_ONLY\0DB_Strings", [&](DB_Stream& file) {
        ReadData(file, type, palettes, [&](CPersistentStore& store) { Required(object)->Load(store); });
    });
}

void DB_FileIO::StoreTaggedFile(PL_FileSpec const& spec, CPersistentObjBase const* object, FileType type,
                                CM_PaletteList* palettes, int version)
{
    WithFile(spec, true, "IDS_DB_IS_NOT_QDS_FILE\0DB_Strings", [&](DB_Stream& file) {
        WriteData(file, type, version != 0 ? version : CPersistentStore::kCurrentFileVersion, palettes,
                  [&](CPersistentStore& store) { store.StoreObject(object); });
    });
}

void DB_FileIO::LoadTaggedFile(PL_FileSpec const& spec, CPersistentObjBase* object, FileType type,
                               CM_PaletteList* palettes)
{
    WithFile(spec, false, "IDS_DB_IS_NOT_QDS_FILE\0DB_Strings", [&](DB_Stream& file) {
        ReadData(file, type, palettes, [&](CPersistentStore& store) { store.LoadObject(object); });
    });
}

void DB_FileIO::StoreDynamicFile(PL_FileSpec const& spec, CPersistentObjBase const* object, FileType type)
{
    WithFile(spec, true, "IDS_DB_IS_NOT_QDS_FILE\0DB_Strings", [&](DB_Stream& file) {
        WriteData(file, type, CPersistentStore::kCurrentFileVersion, nullptr,
                  [&](CPersistentStore& store) { store.StoreObject(object); });
    });
}

CPersistentObjBase* DB_FileIO::LoadDynamicFile(PL_FileSpec const& spec, FileType type)
{
    std::unique_ptr<CPersistentObjBase> loaded;
    WithFile(spec, false, "IDS_DB_IS_NOT_QDS_FILE\0DB_Strings", [&](DB_Stream& file) {
        ReadData(file, type, nullptr, [&](CPersistentStore& store) { loaded.reset(store.LoadDynamic()); });
    });
    return loaded.release();
}
