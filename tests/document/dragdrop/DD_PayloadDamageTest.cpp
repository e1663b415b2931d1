// Damaged payload bodies: every reader refuses truncated and corrupted bytes with DB_Exception and never trusts a
// stored count or length beyond the bytes that follow it.
#include "PayloadSamples.h"
#include "PayloadTestSupport.h"

#include "document/dragdrop/DD_DragFrame.h"
#include "foundation/streams/DB_Exception.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>

using namespace PayloadTest;

namespace {

// Reads the bytes as one typed object; true when they were read, false when refused with DB_Exception. Any other
// exception escapes and fails the test.
bool Reads(const Bytes& bytes, int version)
{
    try {
        DB_MemFile stream;
        if (!bytes.empty())
            stream.Write(bytes.data(), bytes.size());
        CPersistentStore store(stream, true);
        store.SetFileVersion(version);
        const std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
        // Whatever was read can be written again.
        DB_MemFile again;
        CPersistentStore out(again, true);
        out.SetFileVersion(version);
        out.StoreObject(object.get());
        return true;
    } catch (const DB_Exception&) {
        return false;
    }
}

class DD_PayloadDamage : public ::testing::TestWithParam<PayloadSamples::Sample>
{
};

TEST_P(DD_PayloadDamage, EveryTruncationIsRefused)
{
    for (int version : {53, DD_DragFrame::kFirstIdsVersion}) {
        const Bytes bytes = StoreTyped(*GetParam().m_make(), version);
        for (std::size_t length = 0; length < bytes.size(); ++length)
            EXPECT_FALSE(Reads(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)), version))
                << "version " << version << ", first " << length << " of " << bytes.size() << " bytes";
    }
}

TEST_P(DD_PayloadDamage, EveryCorruptedByteIsReadOrRefused)
{
    const Bytes bytes = StoreTyped(*GetParam().m_make(), DD_DragFrame::kFirstIdsVersion);
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        for (unsigned char value : {0x00, 0x01, 0x7f, 0x80, 0xff}) {
            Bytes damaged = bytes;
            damaged[at] = value;
            try {
                Reads(damaged, DD_DragFrame::kFirstIdsVersion);
            } catch (const std::exception& error) {
                ADD_FAILURE() << "byte " << at << " set to " << int(value) << ": " << error.what();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryClass, DD_PayloadDamage, ::testing::ValuesIn(PayloadSamples::All()),
                         [](const auto& info) { return info.param.m_name; });

// Counts and lengths far beyond the bytes that follow, each after a valid type id.
TEST(DD_PayloadDamage, CountsBeyondTheStreamAreRefusedBeforeAllocating)
{
    for (const char* hex : {
             "44 00 ff ff ff 7f",                         // descriptor list: 2^31 - 1 entries
             "44 00 ff ff ff ff",                         // descriptor list: count -1
             "38 00 00 00 00 00 ff ff ff 3f",             // level descriptor list: 2^30 column-run integers
             "3d 00 01 00 00 00 00 00 00 80",             // level descriptor: count -2^31 run integers
             "32 00 f0 ff ff ff 00",                      // byte store: almost 4 GiB
             "34 00 ff ff ff 7f 01",                      // sequence
             "46 00 00 00 00 80",                         // data list: negative count
             "42 00 ff ff ff 0f 01",                      // level list
             "3e 00 01 ff ff ff 7f 01",                   // level: sequences
             "33 00 01 ff ff ff 7f",                      // frame: label length
             "47 00 00 00 00 00 00 00 00 00 ff ff ff ff", // file: name length
         }) {
        EXPECT_FALSE(Reads(FromHex(hex), 53)) << hex;
    }
}

TEST(DD_PayloadDamage, DeeplyNestedListsAreRefused)
{
    // Descriptor lists each holding the next, far deeper than any payload nests.
    Bytes bytes;
    for (int i = 0; i < 5000; ++i) {
        const Bytes list = FromHex("44 00 01 00 00 00");
        bytes.insert(bytes.end(), list.begin(), list.end());
    }
    const Bytes last = FromHex("44 00 00 00 00 00");
    bytes.insert(bytes.end(), last.begin(), last.end());
    EXPECT_FALSE(Reads(bytes, 53));
}

} // namespace
