#pragma once

#include "foundation/streams/DB_Stream.h"
#include "foundation/strings/UT_String.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CM_PaletteList;
class CPersistentObjBase;
class DB_RegisterObjList;

// The typed writer and reader of the data file format over a byte stream. Every number is little-endian; objects
// write and read their own bodies through it, and the store adds the framing: type ids in front of typed objects,
// back-references for objects shared within the stream, and the count prefixes of strings and containers.
//
// Reading never trusts the stream: every count and length is checked against the bytes the stream still holds
// before anything is allocated, and typed objects nest at most s_maxObjectDepth deep (writing refuses deeper nesting
// too, so that nothing is written that cannot be read back). Every failure is a DB_Exception.
class CPersistentStore
{
public:
    static constexpr int kCurrentFileVersion = 53;
    static constexpr int s_maxObjectDepth = 256;

    // isMemoryStream marks stores over memory streams (snapshots, clipboard, drag data, copies): objects whose data
    // normally lives in files of their own then write that data into the stream (IsStream1File).
    CPersistentStore(DB_Stream* stream, bool isMemoryStream);
    CPersistentStore(DB_Stream& stream, bool isMemoryStream);
    // A second store over the same stream, for a nested block whose shared objects are numbered on their own: same
    // stream, memory-stream flag, version and palettes; a fresh shared-object table and a clear rewrite-all flag.
    CPersistentStore(CPersistentStore const& other);
    CPersistentStore& operator=(CPersistentStore const&) = delete;
    ~CPersistentStore();

    // Each value takes the bytes of its type, little-endian; bool is one byte and reads any non-zero byte as true.
    // The stored "long" of the format is 32 bits: write such values as int32_t; 64-bit values as long long. The
    // platform's long is refused (and with it size_t, and int64_t, which is long here), so that a count cannot slip
    // into the stream at the wrong width.
    CPersistentStore& operator<<(bool value);
    CPersistentStore& operator<<(char value) { return WriteValue(value); }
    CPersistentStore& operator<<(signed char value) { return WriteValue(value); }
    CPersistentStore& operator<<(unsigned char value) { return WriteValue(value); }
    CPersistentStore& operator<<(short value) { return WriteValue(value); }
    CPersistentStore& operator<<(unsigned short value) { return WriteValue(value); }
    CPersistentStore& operator<<(char16_t value) { return WriteValue(value); }
    CPersistentStore& operator<<(int value) { return WriteValue(value); }
    CPersistentStore& operator<<(unsigned int value) { return WriteValue(value); }
    CPersistentStore& operator<<(long long value) { return WriteValue(value); }
    CPersistentStore& operator<<(unsigned long long value) { return WriteValue(value); }
    CPersistentStore& operator<<(float value) { return WriteValue(std::bit_cast<std::uint32_t>(value)); }
    CPersistentStore& operator<<(double value) { return WriteValue(std::bit_cast<std::uint64_t>(value)); }
    CPersistentStore& operator<<(long value) = delete;
    CPersistentStore& operator<<(unsigned long value) = delete;
    // A 32-bit count of UTF-16 code units, then the units.
    CPersistentStore& operator<<(UT_String const& value);

    CPersistentStore& operator>>(bool& value);
    CPersistentStore& operator>>(char& value) { return ReadValue(value); }
    CPersistentStore& operator>>(signed char& value) { return ReadValue(value); }
    CPersistentStore& operator>>(unsigned char& value) { return ReadValue(value); }
    CPersistentStore& operator>>(short& value) { return ReadValue(value); }
    CPersistentStore& operator>>(unsigned short& value) { return ReadValue(value); }
    CPersistentStore& operator>>(char16_t& value) { return ReadValue(value); }
    CPersistentStore& operator>>(int& value) { return ReadValue(value); }
    CPersistentStore& operator>>(unsigned int& value) { return ReadValue(value); }
    CPersistentStore& operator>>(long long& value) { return ReadValue(value); }
    CPersistentStore& operator>>(unsigned long long& value) { return ReadValue(value); }
    CPersistentStore& operator>>(float& value);
    CPersistentStore& operator>>(double& value);
    CPersistentStore& operator>>(long& value) = delete;
    CPersistentStore& operator>>(unsigned long& value) = delete;
    // By the file version: from 41 on as written; before, a 32-bit byte count and 8-bit text up to its first zero
    // byte, UTF-8 in version 31 and Mac Roman in the others.
    CPersistentStore& operator>>(UT_String& value);

    // The bytes of the text and a terminating zero byte.
    void WriteStringNull(char const* text);
    // Bytes up to a zero byte, which is consumed but not returned.
    std::string ReadStringNull();
    // Reads at most size bytes into the buffer, stopping after a zero byte; true when the zero byte came within size.
    bool ReadStringNull(char* buffer, unsigned int size);
    // Raw bytes, passed to the stream in one call.
    void StoreBuffer(unsigned char const* bytes, std::size_t count);
    void LoadBuffer(unsigned char* bytes, std::size_t count);

    // Throws DB_Exception when the stream holds fewer than byteCount bytes from the read position. Every reader that
    // allocates from a stored length calls it first.
    void CheckBytesLeft(std::uint64_t byteCount) const;

    int GetFileVersion() const { return m_fileVersion; }
    void SetFileVersion(int version) { m_fileVersion = version; }
    bool IsStream1File() const { return m_isMemoryStream; }
    // Set by a project saved after it was read from an older file: objects that keep drawings in files of their own
    // then write every drawing file again.
    bool IsRewriteAll() const { return m_rewriteAll; }
    void SetRewriteAll(bool rewriteAll) { m_rewriteAll = rewriteAll; }
    // The palette list colour references resolve against; returns the previous one. Not owned.
    CM_PaletteList* SetPalettes(CM_PaletteList* palettes);
    CM_PaletteList* GetPalettes() const { return m_palettes; }
    // Set from the file header: true for files written on the Mac.
    bool IsSystemMac() const { return m_isSystemMac; }
    void SetSystem(bool isSystemMac) { m_isSystemMac = isSystemMac; }
    // The stream's name, or an empty string when the store has no stream.
    UT_String GetStreamName() const;
    // Back to the stream's first byte, with an empty shared-object table on both sides.
    void Rewind();

    // Typed objects: the 16-bit type id of the object's dynamic class, then its body. Storing an object whose class
    // is not registered, or a null object, throws: it would leave a stream that cannot be read back. Returns true.
    bool StoreObject(CPersistentObjBase const* object);
    // Reads a typed object into an existing object; the stored id must be the one of the object's class.
    void LoadObject(CPersistentObjBase* object);
    // Reads a typed object of any registered class and returns it; the caller owns it.
    CPersistentObjBase* LoadDynamic();

    // Objects shared within the stream: written once, then by back-reference (see DB_RegisterObjList).
    void StoreRegisteredObj(CPersistentObjBase const* object);
    CPersistentObjBase* LoadRegisteredObj();
    DB_RegisterObjList& GetRegisterObjList();

    // The text of "IDS_DB_UNEXPECTED_DATA", a blank and the stream name: data that does not fit what the reader
    // expects.
    UT_String UnexpectedDataMessage() const;

private:
    class DepthGuard;

    template <class T> CPersistentStore& WriteValue(T value)
    {
        if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1)
            value = ByteSwap(value);
        WriteBytes(&value, sizeof(T));
        return *this;
    }
    template <class T> CPersistentStore& ReadValue(T& value)
    {
        ReadBytes(&value, sizeof(T));
        if constexpr (std::endian::native == std::endian::big && sizeof(T) > 1)
            value = ByteSwap(value);
        return *this;
    }
    template <class T> static T ByteSwap(T value)
    {
        auto bytes = std::bit_cast<std::array<unsigned char, sizeof(T)>>(value);
        std::reverse(bytes.begin(), bytes.end());
        return std::bit_cast<T>(bytes);
    }

    void WriteBytes(void const* bytes, std::size_t count) { Stream().Write(bytes, count); }
    void ReadBytes(void* bytes, std::size_t count) { Stream().Read(bytes, count); }
    DB_Stream& Stream() const
    {
        if (!m_stream)
            ThrowNoStream();
        return *m_stream;
    }
    [[noreturn]] static void ThrowNoStream();
    void ReadByteString(UT_String& value);

    DB_Stream* m_stream;
    int m_fileVersion = kCurrentFileVersion;
    bool m_isMemoryStream;
    bool m_rewriteAll = false;
    CM_PaletteList* m_palettes = nullptr;
    std::unique_ptr<DB_RegisterObjList> m_registerList;
    bool m_isSystemMac = false;
    // Typed objects being read or written around the current position, nested stores included.
    int m_objectDepth = 0;
};

#include "foundation/persist/DB_StoreOperators.h"
