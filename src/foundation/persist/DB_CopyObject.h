#pragma once

#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"

#include <memory>

class CM_PaletteList;

// A deep copy through a memory stream: the source is stored as a typed object and read back as a new object, with
// the given palette list on both stores. The copy is null when the object read is not a T.
template <class T> void DB_CopyObject(T const* source, T*& copy, CM_PaletteList* palettes)
{
    copy = nullptr;
    DB_MemFile stream;
    {
        CPersistentStore writer(stream, true);
        writer.SetPalettes(palettes);
        writer.StoreObject(source);
    }
    stream.Reset();
    CPersistentStore reader(stream, true);
    reader.SetPalettes(palettes);
    std::unique_ptr<CPersistentObjBase> loaded(reader.LoadDynamic());
    copy = dynamic_cast<T*>(loaded.get());
    if (copy)
        loaded.release();
}
