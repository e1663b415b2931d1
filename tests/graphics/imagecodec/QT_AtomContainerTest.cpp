/*
 * Checks a tree of typed atoms, the helpers that read and replace an atom's data two levels down,
 * the tree's byte form, and auto_handle, the owner of a byte block. Atom 0 stands for the
 * container itself, and siblings are told apart by type and ID together. In these tests a
 * parameter read that fails returns false, while a write, an insertion or a decoding that fails
 * throws QT_Exception. Most cases start from one of two small containers built by helper
 * functions.
 */
#include "graphics/imagecodec/QT_AtomContainer.h"
#include "graphics/imagecodec/QT_Exception.h"
#include "graphics/imagecodec/auto_handle.h"

#include <gtest/gtest.h>

namespace {

constexpr QT_OSType kVideo = QT_FourCharCode("vide");
constexpr QT_OSType kQuality = QT_FourCharCode("qual");
constexpr QT_OSType kRate = QT_FourCharCode("rate");

QT_AtomContainer VideoSettings()
{
    QT_AtomContainer container;
    // The returned atom serves as the parent of the next insertion, so the outer atom has to come
    // first. It carries no data of its own.
    const QT_Atom video = container.InsertChild(0, kVideo, 1);
    const int32_t quality = 512;
    container.InsertChild(video, kQuality, 1, &quality, sizeof quality);
    return container;
}

TEST(AtomParameter, ReadsTheInnerAtomOfTheOuterAtom)
{
    const QT_AtomContainer container = VideoSettings();
    int32_t quality = 0;
    EXPECT_TRUE(QT_AtomContainerGetParameter(container, kVideo, kQuality, sizeof quality, &quality));
    EXPECT_EQ(quality, 512);
    // This handle owns a block of zero bytes, which the read resizes to the 4 bytes of the atom.
    auto_handle handle(0ul);
    EXPECT_TRUE(QT_AtomContainerGetParameter(container, kVideo, kQuality, handle.get()));
    EXPECT_EQ(handle.size(), sizeof(int32_t));
}

TEST(AtomParameter, MissingAtomOrWrongSizeReadsNothing)
{
    const QT_AtomContainer container = VideoSettings();
    // The starting values 7 and 3 show that a failed read leaves its destination alone. The last
    // read fails because 2 bytes are asked for and the atom holds 4.
    int32_t value = 7;
    EXPECT_FALSE(QT_AtomContainerGetParameter(container, kVideo, kRate, sizeof value, &value));
    EXPECT_FALSE(QT_AtomContainerGetParameter(container, kRate, kQuality, sizeof value, &value));
    int16_t small = 3;
    EXPECT_FALSE(QT_AtomContainerGetParameter(container, kVideo, kQuality, sizeof small, &small));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(small, 3);
}

TEST(AtomParameter, SetReplacesTheDataOfAnExistingAtom)
{
    QT_AtomContainer container = VideoSettings();
    const int32_t quality = 1023;
    QT_AtomContainerSetParameter(container, kVideo, kQuality, sizeof quality, &quality);
    int32_t read = 0;
    EXPECT_TRUE(QT_AtomContainerGetParameter(container, kVideo, kQuality, sizeof read, &read));
    EXPECT_EQ(read, 1023);
}

TEST(AtomParameter, SetOfAMissingAtomThrowsAndCreatesNothing)
{
    QT_AtomContainer container = VideoSettings();
    const int32_t rate = 25;
    try {
        QT_AtomContainerSetParameter(container, kVideo, kRate, sizeof rate, &rate);
        FAIL() << "no exception";
    } catch (const QT_Exception& error) {
        EXPECT_EQ(error.m_error, QT_Exception::s_nilPointer);
    }
    // FindChildByID answers 0 when nothing is found, so the failed write has not left a new atom
    // behind.
    EXPECT_EQ(container.FindChildByID(container.FindChildByID(0, kVideo, 1), kRate, 1), 0);
}

TEST(AtomContainer, SiblingsOfOneTypeNeedDifferentIds)
{
    QT_AtomContainer container;
    container.InsertChild(0, kVideo, 1);
    // The same type with the same ID is refused under one parent, while ID 2 is accepted. The last
    // insertion fails because 99 is no atom of this container.
    EXPECT_THROW(container.InsertChild(0, kVideo, 1), QT_Exception);
    EXPECT_NE(container.InsertChild(0, kVideo, 2), 0);
    EXPECT_THROW(container.InsertChild(99, kVideo, 1), QT_Exception);
}

TEST(AtomPrint, DumpsEveryAtomIndentedByDepth)
{
    QT_AtomContainer container = VideoSettings();
    container.InsertChild(0, QT_FourCharCode("soun"), 3);
    testing::internal::CaptureStdout();
    // Each level adds a tab to the given prefix. The size counts an atom's own data only, so
    // 'vide' shows 0 although its child holds 4 bytes.
    QT_AtomPrint(container, 0, "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\tatom type: 'vide', ID: 1 Size: 0\n"
                                                      "\t\tatom type: 'qual', ID: 1 Size: 4\n"
                                                      "\tatom type: 'soun', ID: 3 Size: 0\n");
}

TEST(AutoHandle, CopyingTransfersTheBlock)
{
    auto_handle first(16ul);
    EXPECT_EQ(first.size(), 16u);
    // Copying leaves the source without a block, so the block keeps exactly one owner.
    auto_handle second(first);
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(second.size(), 16u);
    auto& itself = second;
    second = itself; // keeps its block
    EXPECT_EQ(second.size(), 16u);
}

TEST(AutoHandle, EmptyHandleHasNoSizeAndIgnoresResize)
{
    // A default handle has no block at all, and resizing does nothing to it. A handle of size 0
    // has an empty block that can grow, and the new bytes are zero.
    auto_handle empty;
    empty.resize(10);
    EXPECT_EQ(empty.size(), 0u);
    auto_handle zero(0ul);
    EXPECT_NE(zero.get(), nullptr);
    zero.resize(3);
    EXPECT_EQ(zero.size(), 3u);
    EXPECT_EQ(zero.get()->at(2), '\0');
}

TEST(AutoHandle, CopiesTheGivenBytesAndReleasesOwnership)
{
    const char bytes[] = {1, 2, 3};
    auto_handle handle(bytes, sizeof bytes);
    // After release the caller has to delete the array, here through the unique_ptr, and the
    // handle counts as empty.
    const std::unique_ptr<QByteArray> released(handle.release());
    EXPECT_EQ(*released, QByteArray(bytes, 3));
    EXPECT_EQ(handle.size(), 0u);
}

} // namespace

namespace {

QT_AtomContainer AtomBytesTest_Settings()
{
    QT_AtomContainer settings;
    const QT_Atom video = settings.InsertChild(0, QT_FourCharCode("vide"), 1);
    const unsigned char spatial[14] = {'r', 'l', 'e', ' ', 0, 0, 0, 0, 0, 24, 0, 0, 4, 0};
    settings.InsertChild(video, QT_FourCharCode("sptl"), 1, spatial, sizeof spatial);
    // The length is passed because the data contains zero bytes, which would end it as a C string.
    settings.InsertChild(video, QT_FourCharCode("wdth"), 1, "\0\x01\0\0", 4);
    const char enabled = 1;
    settings.InsertChild(0, QT_FourCharCode("enso"), 1, &enabled, 1);
    // An atom without data, placed last and with an ID other than 1, so that the round trip can
    // show that all three facts survive.
    settings.InsertChild(0, QT_FourCharCode("none"), 7);
    return settings;
}

} // namespace

TEST(QT_AtomContainerBytes, RoundTripKeepsTypesIdsOrderAndData)
{
    const QT_AtomContainer settings = AtomBytesTest_Settings();
    const QByteArray bytes = settings.ToBytes();
    const QT_AtomContainer back = QT_AtomContainer::FromBytes(bytes);
    // Equal bytes on writing again cover types, IDs, order and data in one comparison; the checks
    // below read single values back.
    EXPECT_EQ(back.ToBytes(), bytes);
    unsigned char spatial[14] = {};
    ASSERT_TRUE(QT_AtomContainerGetParameter(back, QT_FourCharCode("vide"), QT_FourCharCode("sptl"), 14, spatial));
    EXPECT_EQ(spatial[9], 24);
    QT_OSType type = 0;
    int32_t id = 0;
    // The atom after 'enso' has to be 'none', which shows that siblings keep the order of
    // insertion.
    const QT_Atom last = back.NextChildAnyType(0, back.FindChildByID(0, QT_FourCharCode("enso"), 1));
    ASSERT_TRUE(back.GetTypeAndID(last, type, id));
    EXPECT_EQ(type, QT_FourCharCode("none"));
    EXPECT_EQ(id, 7);
    // An atom without data still yields an array, an empty one.
    EXPECT_TRUE(back.GetData(last)->isEmpty());
}

// Stored bytes may be anything: every cut and every flipped byte either reads or throws, never crashes.
TEST(QT_AtomContainerBytes, DamagedBytesThrow)
{
    const QByteArray bytes = AtomBytesTest_Settings().ToBytes();
    // The sizes stop one short of the full length, so each of them is a real cut and must throw.
    for (qsizetype size = 0; size < bytes.size(); ++size)
        EXPECT_THROW(QT_AtomContainer::FromBytes(bytes.left(size)), QT_Exception) << size;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        QByteArray damaged = bytes;
        // The mask is not zero, so the byte always changes: 0x00 becomes 0xA5.
        damaged[at] = static_cast<char>(damaged[at] ^ 0xA5);
        // Both outcomes count as passing, since a change inside an atom's data can still give a
        // readable container. An exception of another type would fail the test.
        try {
            QT_AtomContainer::FromBytes(damaged);
        } catch (const QT_Exception&) {
        }
    }
    EXPECT_THROW(QT_AtomContainer::FromBytes(QByteArray("not a container at all")), QT_Exception);
}
