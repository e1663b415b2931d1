// Every payload class as a typed object: its id, its registry entry, and a write-read-write round trip that must give
// the same bytes again.
#include "PayloadSamples.h"
#include "PayloadTestSupport.h"

#include "document/dragdrop/DD_DragFrame.h"
#include "foundation/persist/CPersistentTypeBase.h"
#include "foundation/persist/CTypeInfoRepository.h"
#include "foundation/streams/DB_Exception.h"

#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

using namespace PayloadTest;

namespace {

class DD_PayloadRoundTrip : public ::testing::TestWithParam<PayloadSamples::Sample>
{
};

// Equal bytes after the second write stand in for comparing fields, so one test body serves
// classes with different members. A field dropped on the first write would go unnoticed here; the
// golden payload pins the bytes themselves.
TEST_P(DD_PayloadRoundTrip, StoresUnderItsIdAndReadsBackToTheSameBytes)
{
    const auto object = GetParam().m_make();
    // The payload's own version and the first that carries frame ids; the bodies may differ between the two.
    for (int version : {53, DD_DragFrame::kFirstIdsVersion}) {
        SCOPED_TRACE(version);
        const Bytes bytes = StoreTyped(*object, version);
        ASSERT_GE(bytes.size(), 2u);
        // The id leads the stream with its low byte first: 32 00 reads as 0x32 | 0x00 << 8, which
        // is 50. The size check above must stop the test before a shorter result is indexed.
        EXPECT_EQ(bytes[0] | bytes[1] << 8, GetParam().m_typeId);

        const auto loaded = LoadTyped(bytes, version);
        ASSERT_NE(loaded, nullptr) << "bytes left over after reading";
        // Named references let typeid see the dynamic class without a smart pointer dereference
        // inside its operand.
        auto const& original = *object;
        auto const& reloaded = *loaded;
        EXPECT_EQ(typeid(reloaded), typeid(original));
        EXPECT_EQ(ToHex(StoreTyped(*loaded, version)), ToHex(bytes));
    }
}

TEST_P(DD_PayloadRoundTrip, EmptyObjectFromTheRegistryWritesItsOwnId)
{
    // The stream holds nothing but the two id bytes, which is all the registry lookup has to go
    // on.
    DB_MemFile idStream;
    const std::uint16_t id = GetParam().m_typeId;
    idStream.Write(&id, sizeof id);
    CPersistentStore idStore(idStream, true);
    const CPersistentTypeBase* type = CTypeInfoRepository::GetPersistentType(idStore);
    ASSERT_NE(type, nullptr);
    const std::unique_ptr<CPersistentObjBase> empty(type->CreateObject());
    const Bytes bytes = StoreTyped(*empty);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, GetParam().m_typeId);
    EXPECT_NE(LoadTyped(bytes), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryClass, DD_PayloadRoundTrip, ::testing::ValuesIn(PayloadSamples::All()),
                         [](const auto& info) { return info.param.m_name; });

TEST(DD_PayloadTypes, SamplesCoverIdsFiftyToSeventyFiveOnce)
{
    std::set<std::uint16_t> ids;
    for (const auto& sample : PayloadSamples::All())
        EXPECT_TRUE(ids.insert(sample.m_typeId).second) << sample.m_name;
    // With no duplicates, 26 ids between 50 and 75 leave no gap, since 75 - 50 + 1 is 26. A new
    // payload class therefore changes these bounds as well as the sample list.
    EXPECT_EQ(ids.size(), 26u);
    EXPECT_EQ(*ids.begin(), 50);
    EXPECT_EQ(*ids.rbegin(), 75);
}

TEST(DD_PayloadTypes, EachClassIsRegisteredUnderItsId)
{
    for (const auto& sample : PayloadSamples::All()) {
        const auto object = sample.m_make();
        // Zero lies outside the range, so a lookup that leaves it untouched fails the second check
        // too.
        std::uint16_t id = 0;
        auto const& made = *object;
        EXPECT_TRUE(CTypeInfoRepository::GetTypeId(typeid(made), id)) << sample.m_name;
        EXPECT_EQ(id, sample.m_typeId) << sample.m_name;
    }
}

TEST(DD_PayloadTypes, UnassignedIdAfterTheRangeIsNotLoadable)
{
    // 4c 00 is 0x4c, or 76, one past the highest sample id.
    EXPECT_THROW(LoadTyped(FromHex("4c 00")), DB_Exception);
}

} // namespace
