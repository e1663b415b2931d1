/*
 * Writes AS_MediaKey records into a memory file, reads them back and compares them, then checks
 * that a record cut short at each possible length throws. Stored makes the bytes and MediaKeyRead
 * consumes them, so both tests go through the same write path and the same read path.
 */
#include "SceneTestSupport.h"

#include "document/scene/AS_MediaKey.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<unsigned char> Stored(const AS_MediaKey& key)
{
    DB_MemFile file;
    {
        // The inner scope destroys the store before the bytes are taken, so whatever it still
        // writes on destruction is already in the file.
        CPersistentStore out(file, false);
        out << key;
    }
    return BytesOf(file);
}

AS_MediaKey MediaKeyRead(const std::vector<unsigned char>& bytes)
{
    std::unique_ptr<DB_MemFile> file = StreamOf(bytes);
    CPersistentStore in(*file, false);
    AS_MediaKey key;
    in >> key;
    return key;
}

TEST(AS_MediaKey, RoundTripsWithTheFlagAsItsLastByte)
{
    for (const AS_MediaKey& key : {AS_MediaKey{UT_Id::FromValue(41), UT_String("Walk"), true},
                                   AS_MediaKey{UT_Id::FromValue(INT64_MIN + 7), UT_String(), false},
                                   AS_MediaKey{UT_Id::FromValue(-1), UT_String("Ça/marche/été"), true}}) {
        SCOPED_TRACE(key.m_name.utf8());
        std::vector<unsigned char> const bytes = Stored(key);
        ASSERT_GT(bytes.size(), 9u);
        EXPECT_EQ(bytes.back(), key.m_flag ? 1 : 0);
        EXPECT_EQ(MediaKeyRead(bytes), key);
    }
}

TEST(AS_MediaKey, TruncatedRecordsAreRefused)
{
    std::vector<unsigned char> const bytes = Stored(AS_MediaKey{UT_Id::FromValue(41), UT_String("Walk"), true});
    // The cuts run from an empty file to one byte short; the complete record is left out because
    // it must load.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_ANY_THROW(MediaKeyRead(std::vector<unsigned char>(bytes.begin(), bytes.begin() + cut))) << cut;
}

} // namespace
