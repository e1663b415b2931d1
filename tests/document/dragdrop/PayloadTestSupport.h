#pragma once

#include "document/scene/SceneTestSupport.h"
#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Builders and byte helpers for the payload tests: objects go through memory stores the way payloads do.
namespace PayloadTest {

using Bytes = std::vector<unsigned char>;

// The object as a typed object, written by a memory store at the version.
inline Bytes StoreTyped(const CPersistentObjBase& object, int version = 53)
{
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    store.SetFileVersion(version);
    store.StoreObject(&object);
    return BytesOf(stream);
}

// A typed object read back at the version; the whole input must be consumed.
inline std::unique_ptr<CPersistentObjBase> LoadTyped(const Bytes& bytes, int version = 53)
{
    DB_MemFile stream;
    if (!bytes.empty())
        stream.Write(bytes.data(), bytes.size());
    CPersistentStore store(stream, true);
    store.SetFileVersion(version);
    std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
    if (stream.GetBytesLeft() != 0)
        return nullptr;
    return object;
}

// Hex text with optional blanks between bytes ("38 00 01 00 00 00").
inline Bytes FromHex(const std::string& text)
{
    Bytes bytes;
    std::string digits;
    for (char c : text) {
        if (c == ' ' || c == '\n')
            continue;
        digits += c;
        if (digits.size() == 2) {
            bytes.push_back(static_cast<unsigned char>(std::stoul(digits, nullptr, 16)));
            digits.clear();
        }
    }
    return bytes;
}

inline std::string ToHex(const Bytes& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0)
            text += ' ';
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

} // namespace PayloadTest
