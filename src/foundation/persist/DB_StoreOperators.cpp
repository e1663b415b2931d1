/*
 * Stores file references and project paths through simpler forms. A file specification is turned
 * into an alias record, which goes out as a length word and its bytes; a relative path goes out as
 * a string. Reading runs the same steps backwards.
 */
#include "foundation/persist/DB_StoreOperators.h"

CPersistentStore& operator<<(CPersistentStore& store, PL_FileSpec::SavableID const& record)
{
    unsigned char lengthWord[PL_SavableID::s_lengthWordSize];
    // A record of 300 bytes gets the length word 00 00 01 2C, so it takes 304 bytes in the stream.
    PL_SavableID::EncodeLengthWord(record.length(), lengthWord);
    store.StoreBuffer(lengthWord, sizeof lengthWord);
    store.StoreBuffer(record.data(), record.length());
    return store;
}

CPersistentStore& operator>>(CPersistentStore& store, PL_FileSpec::SavableID& record)
{
    unsigned char lengthWord[PL_SavableID::s_lengthWordSize];
    store.LoadBuffer(lengthWord, sizeof lengthWord);
    std::uint32_t const length = PL_SavableID::DecodeLengthWord(lengthWord);
    // Checked before the resize, so a damaged length does not size the record.
    store.CheckBytesLeft(length);
    record.resize(length);
    store.LoadBuffer(record.data(), length);
    return store;
}

CPersistentStore& operator<<(CPersistentStore& store, PL_FileSpec const& spec)
{
    PL_FileSpec::SavableID record;
    spec.GetSavableID(record, nullptr);
    return store << record;
}

CPersistentStore& operator>>(CPersistentStore& store, PL_FileSpec& spec)
{
    PL_FileSpec::SavableID record;
    store >> record;
    spec.IFileSpec(record, nullptr);
    return store;
}

CPersistentStore& operator<<(CPersistentStore& store, UT_RelPath const& path)
{
    return store << path.ToString();
}

CPersistentStore& operator>>(CPersistentStore& store, UT_RelPath& path)
{
    UT_String text;
    store >> text;
    path = text;
    return store;
}
