#include "foundation/persist/CPersistentStore.h"

#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/persist/CPersistentTypeBase.h"
#include "foundation/persist/CTypeInfoRepository.h"
#include "foundation/persist/DB_RegisterObjList.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/strings/UT_MacRoman.h"

#include <cstring>
#include <typeinfo>

namespace {

// Reading a long text from a stream that cannot tell its length goes in steps of this many units, so that a
// damaged count costs no more memory than the data that is really there.
constexpr std::size_t kUnknownLengthStep = 1 << 20;

} // namespace

// Counts the typed objects being written or read around the current position. Past the limit the data is damaged
// (reading) or the objects reach themselves (writing); either way the recursion must stop before the stack does.
class CPersistentStore::DepthGuard
{
public:
    explicit DepthGuard(CPersistentStore& store, bool isReading) : m_store(store)
    {
        if (m_store.m_objectDepth >= s_maxObjectDepth) {
            if (isReading)
                throw DB_Exception(m_store.UnexpectedDataMessage());
            throw DB_Exception("Objects nested too deeply to be stored");
        }
        ++m_store.m_objectDepth;
    }
    ~DepthGuard() { --m_store.m_objectDepth; }
    DepthGuard(DepthGuard const&) = delete;
    DepthGuard& operator=(DepthGuard const&) = delete;

private:
    CPersistentStore& m_store;
};

CPersistentStore::CPersistentStore(DB_Stream* stream, bool isMemoryStream)
    : m_stream(stream), m_isMemoryStream(isMemoryStream)
{
}

CPersistentStore::CPersistentStore(DB_Stream& stream, bool isMemoryStream) : CPersistentStore(&stream, isMemoryStream)
{
}

CPersistentStore::CPersistentStore(CPersistentStore const& other)
    : m_stream(other.m_stream), m_fileVersion(other.m_stream ? other.m_fileVersion : kCurrentFileVersion),
      m_isMemoryStream(other.m_stream ? other.m_isMemoryStream : false), m_palettes(other.m_palettes),
      m_objectDepth(other.m_objectDepth)
{
}

CPersistentStore::~CPersistentStore() = default;

void CPersistentStore::ThrowNoStream()
{
    throw DB_Exception("No stream to read or write");
}

CPersistentStore& CPersistentStore::operator<<(bool value)
{
    return WriteValue(static_cast<unsigned char>(value ? 1 : 0));
}

CPersistentStore& CPersistentStore::operator>>(bool& value)
{
    unsigned char byte = 0;
    ReadValue(byte);
    value = byte != 0;
    return *this;
}

CPersistentStore& CPersistentStore::operator>>(float& value)
{
    std::uint32_t bits = 0;
    ReadValue(bits);
    value = std::bit_cast<float>(bits);
    return *this;
}

CPersistentStore& CPersistentStore::operator>>(double& value)
{
    std::uint64_t bits = 0;
    ReadValue(bits);
    value = std::bit_cast<double>(bits);
    return *this;
}

CPersistentStore& CPersistentStore::operator<<(UT_String const& value)
{
    if (value.size() > UINT32_MAX)
        throw DB_Exception("Text too long to be stored");
    WriteValue(static_cast<std::uint32_t>(value.size()));
    if constexpr (std::endian::native == std::endian::little) {
        WriteBytes(value.data(), value.size() * sizeof(char16_t));
    } else {
        UT_String swapped(value);
        for (char16_t& unit : swapped)
            unit = ByteSwap(unit);
        WriteBytes(swapped.data(), swapped.size() * sizeof(char16_t));
    }
    return *this;
}

CPersistentStore& CPersistentStore::operator>>(UT_String& value)
{
    value.clear();
    if (m_fileVersion < 41) {
        ReadByteString(value);
        return *this;
    }
    std::uint32_t count = 0;
    ReadValue(count);
    CheckBytesLeft(std::uint64_t{count} * sizeof(char16_t));
    std::size_t done = 0;
    while (done < count) {
        std::size_t const step = Stream().GetBytesLeft() == DB_Stream::s_unknownLength
                                     ? std::min<std::size_t>(count - done, kUnknownLengthStep)
                                     : count - done;
        value.resize(done + step);
        ReadBytes(value.data() + done, step * sizeof(char16_t));
        done += step;
    }
    if constexpr (std::endian::native == std::endian::big) {
        for (char16_t& unit : value)
            unit = ByteSwap(unit);
    }
    return *this;
}

void CPersistentStore::ReadByteString(UT_String& value)
{
    std::uint32_t count = 0;
    ReadValue(count);
    if (count == 0)
        return;
    CheckBytesLeft(count);
    std::string bytes(count, '\0');
    ReadBytes(bytes.data(), count);
    bytes.resize(std::strlen(bytes.c_str()));
    value = m_fileVersion == 31 ? UT_String::FromUTF8(bytes) : UT_MacRoman2W(bytes);
}

void CPersistentStore::WriteStringNull(char const* text)
{
    if (!text)
        text = "";
    WriteBytes(text, std::strlen(text) + 1);
}

std::string CPersistentStore::ReadStringNull()
{
    std::string text;
    for (;;) {
        char byte = 0;
        ReadBytes(&byte, 1);
        if (byte == '\0')
            return text;
        text.push_back(byte);
    }
}

bool CPersistentStore::ReadStringNull(char* buffer, unsigned int size)
{
    for (unsigned int i = 0; i < size; ++i) {
        ReadBytes(buffer + i, 1);
        if (buffer[i] == '\0')
            return true;
    }
    return false;
}

void CPersistentStore::StoreBuffer(unsigned char const* bytes, std::size_t count)
{
    if (count != 0)
        WriteBytes(bytes, count);
}

void CPersistentStore::LoadBuffer(unsigned char* bytes, std::size_t count)
{
    if (count != 0)
        ReadBytes(bytes, count);
}

void CPersistentStore::CheckBytesLeft(std::uint64_t byteCount) const
{
    if (byteCount > Stream().GetBytesLeft())
        throw DB_Exception(UnexpectedDataMessage());
}

CM_PaletteList* CPersistentStore::SetPalettes(CM_PaletteList* palettes)
{
    CM_PaletteList* previous = m_palettes;
    m_palettes = palettes;
    return previous;
}

UT_String CPersistentStore::GetStreamName() const
{
    return m_stream ? m_stream->GetStreamName() : UT_String();
}

void CPersistentStore::Rewind()
{
    Stream().Reset();
    if (m_registerList)
        m_registerList->Clear();
}

UT_String CPersistentStore::UnexpectedDataMessage() const
{
    return UT_LoadString("IDS_DB_UNEXPECTED_DATA\0DB_Strings") + u" " + GetStreamName();
}

bool CPersistentStore::StoreObject(CPersistentObjBase const* object)
{
    if (!object)
        throw DB_Exception("A null object cannot be stored");
    DepthGuard depth(*this, false);
    if (!CTypeInfoRepository::MarkInstance(*this, object)) {
        std::string message = "Cannot store an object of the unregistered class ";
        message += typeid(*object).name();
        throw DB_Exception(message.c_str());
    }
    object->Store(*this);
    return true;
}

void CPersistentStore::LoadObject(CPersistentObjBase* object)
{
    DepthGuard depth(*this, true);
    if (!object || !CTypeInfoRepository::VerifyInstance(*this, object))
        throw DB_Exception(UnexpectedDataMessage());
    object->Load(*this);
}

CPersistentObjBase* CPersistentStore::LoadDynamic()
{
    DepthGuard depth(*this, true);
    CPersistentTypeBase const* type = CTypeInfoRepository::GetPersistentType(*this);
    if (!type)
        throw DB_Exception(UnexpectedDataMessage());
    std::unique_ptr<CPersistentObjBase> object(type->CreateObject());
    object->Load(*this);
    return object.release();
}

void CPersistentStore::StoreRegisteredObj(CPersistentObjBase const* object)
{
    GetRegisterObjList().StoreRegisteredObj(object, *this);
}

CPersistentObjBase* CPersistentStore::LoadRegisteredObj()
{
    return GetRegisterObjList().LoadRegisteredObj(*this);
}

DB_RegisterObjList& CPersistentStore::GetRegisterObjList()
{
    // Made at the first shared object: most streams (an undo step's snapshot of one layer) hold none.
    if (!m_registerList)
        m_registerList = std::make_unique<DB_RegisterObjList>();
    return *m_registerList;
}
