#pragma once

// The common entry of the fuzz targets that read one stored body: the first byte picks the kind of body (passed on
// to readBody) and, by its top bit, whether the rest is read as old data of oldVersion or as current data. A
// DB_Exception is a clean refusal of the bytes; anything else escapes to the fuzzer.
#include "foundation/RegisterFoundationTypes.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"
#include "graphics/RegisterGraphicsTypes.h"

#include <cstddef>
#include <cstdint>

template <typename ReadBody>
int FuzzStoreBody(std::uint8_t const* data, std::size_t size, int oldVersion, ReadBody readBody)
{
    static bool const registered = [] {
        RegisterFoundationTypes();
        RegisterGraphicsTypes();
        return true;
    }();
    (void)registered;
    if (size < 1)
        return 0;
    DB_MemFile stream;
    stream.Write(data + 1, size - 1);
    CPersistentStore store(stream, false);
    store.SetFileVersion(data[0] & 0x80 ? oldVersion : 53);
    try {
        readBody(store, data[0]);
    } catch (DB_Exception const&) {
    }
    return 0;
}
