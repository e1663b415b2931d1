// The bytes of a whole payload, field by field: a names-only drag of one vector-drawing column of depth 1 over frames
// 4 and 5, frame 4 showing drawing "1" and frame 5 empty, with a three-byte properties store, taken from scene 1 and
// named after level "A". The drop mode, the data version, the descriptor and the data object follow each other as a
// payload stream lays them out.
#include "PayloadSamples.h"
#include "PayloadTestSupport.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragFrame.h"
#include "document/dragdrop/DD_DragLevel.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_DragSequence.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "document/dragdrop/DD_DropMode.h"

#include <gtest/gtest.h>

using namespace PayloadTest;

namespace {

const char kDropMode[] = "01 00 00"                                        // copy, move, link
                         "02 00 00 00 01 00 00 00 02 00 00 00 00 00 00 00" // write, remove, drawing mode, source
                         "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00" // template id, template version id
                         "01 01 01 01 01 01"                               // velocity to pivot path
                         "00 00 01 00 00";                                 // create keyframe to update colours

const char kDescriptor[] = "38 00 01 00 00 00"                    // level descriptor list, one entry
                           "35 00 01 00 00 00"                    // vector level descriptor, depth 1
                           "02 00 00 00 04 00 00 00 02 00 00 00"  // two run integers: gap 4, length 2
                           "02 00 00 00 00 00 00 00 01 00 00 00"; // column runs: gap 0, count 1

const char kDataHead[] = "42 00 01 00 00 00 00"       // level list, one entry, not empty
                         "3e 00 00"                   // level, with properties
                         "32 00 03 00 00 00 aa bb cc" // properties byte store
                         "01 00 00 00 00"             // one sequence, not empty
                         "34 00 02 00 00 00"          // sequence of two frames
                         "00 33 00 01"                // frame 4: not empty, frame without data
                         "01 00 00 00 31 00"          // label "1"
                         "00 00 00 00";               // no annotation
const char kFrameIds[] = "08 07 06 05 04 03 02 01 0b 00 00 00 00 00 00 00 0c 00 00 00 00 00 00 00";
const char kDataTail[] = "01"                // frame 5: empty
                         "01 00 00 00 41 00" // source name "A"
                         "01 00 00 00";      // scene 1
// From version 54 on the level list names the open project its scene belonged to.
const char kProjectId[] = "21 43 65 87 09 ba dc 0e";

DD_DragObject MakePayload(int dataVersion)
{
    auto* descriptor = new DD_DragVectorLevelDescriptor(1);
    descriptor->AddSequence(4, 2);
    auto* descriptors = new DD_DragLevelDescriptorList();
    descriptors->AddObjectDescriptor(descriptor, true);
    descriptors->AddSequence(0, 1);

    auto* sequence = new DD_DragSequence();
    sequence->AddFrame(new DD_DragFrame(nullptr, false, UT_String("1"), UT_Id::FromValue(0x0102030405060708), UT_Id(11),
                                        UT_Id(12), UT_String("")),
                       true);
    sequence->AddFrame(nullptr, false);
    auto* level = new DD_DragLevel();
    level->SetProperties(new DD_DragDataStore(new unsigned char[3]{0xAA, 0xBB, 0xCC}, 3), true);
    level->AddSequence(4, sequence, true);
    auto* levels = new DD_DragLevelList(UT_String("A"), AS_DopeSheetId(1), UT_Id::FromValue(0x0edcba0987654321));
    levels->AddLevel(level, true);
    return DD_DragObject(levels, descriptors, dataVersion);
}

DD_DropMode ClipboardMode()
{
    DD_DropMode mode = DD_DropMode::GetClipBoardDefault();
    mode.m_drawingMode = 2;
    return mode;
}

TEST(DD_PayloadGolden, NamesOnlyColumnAtVersion53)
{
    const Bytes expected = FromHex(std::string(kDropMode) + "35 00 00 00" + kDescriptor + kDataHead + kDataTail);
    EXPECT_EQ(ToHex(PayloadSamples::WritePayloadStream(MakePayload(53), ClipboardMode())), ToHex(expected));
}

TEST(DD_PayloadGolden, AtTheCurrentDataVersionTheFrameCarriesItsIds)
{
    const Bytes expected =
        FromHex(std::string(kDropMode) + "36 00 00 00" + kDescriptor + kDataHead + kFrameIds + kDataTail + kProjectId);
    EXPECT_EQ(
        ToHex(PayloadSamples::WritePayloadStream(MakePayload(DD_DragObject::kCurrentDataVersion), ClipboardMode())),
        ToHex(expected));
}

TEST(DD_PayloadGolden, ReadsBackAtTheDataVersionItNames)
{
    const Bytes bytes =
        FromHex(std::string(kDropMode) + "36 00 00 00" + kDescriptor + kDataHead + kFrameIds + kDataTail + kProjectId);
    DB_MemFile stream;
    stream.Write(bytes.data(), bytes.size());
    CPersistentStore store(stream, true);
    DD_DropMode mode;
    int dataVersion = 0;
    store >> mode >> dataVersion;
    EXPECT_EQ(mode, ClipboardMode());
    store.SetFileVersion(dataVersion);
    const std::unique_ptr<CPersistentObjBase> descriptorObject(store.LoadDynamic());
    const std::unique_ptr<CPersistentObjBase> dataObject(store.LoadDynamic());
    EXPECT_EQ(stream.GetBytesLeft(), 0u);

    const auto* descriptors = dynamic_cast<const DD_DragLevelDescriptorList*>(descriptorObject.get());
    ASSERT_NE(descriptors, nullptr);
    EXPECT_EQ(descriptors->GetDragCompareInfo(), "VEC");
    long firstColumn = 0, firstFrame = 0, lastColumn = 0, endFrame = 0;
    descriptors->GetDragRectangle(firstColumn, firstFrame, lastColumn, endFrame);
    EXPECT_EQ(firstFrame, 4);
    EXPECT_EQ(endFrame, 6);

    const auto* levels = dynamic_cast<const DD_DragLevelList*>(dataObject.get());
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->GetName(), UT_String("A"));
    EXPECT_EQ(levels->GetSceneId().GetId(), 1);
    EXPECT_EQ(levels->GetProjectId(), UT_Id::FromValue(0x0edcba0987654321));
    const auto* sequence = dynamic_cast<const DD_DragSequence*>(levels->GetLevel(0)->GetSequence(0));
    ASSERT_NE(sequence, nullptr);
    ASSERT_EQ(sequence->CountFrames(), 2u);
    const auto* frame = dynamic_cast<const DD_DragFrame*>(sequence->GetFrame(0));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetLabel(), UT_String("1"));
    EXPECT_EQ(frame->GetDrawingId(), UT_Id::FromValue(0x0102030405060708));
    EXPECT_EQ(frame->GetTemplateId(), UT_Id(11));
    EXPECT_EQ(frame->GetTemplateVersionId(), UT_Id(12));
    EXPECT_EQ(sequence->GetFrame(1), nullptr);
    const auto* properties = dynamic_cast<const DD_DragDataStore*>(levels->GetLevel(0)->GetProperties());
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->GetStoreSize(), 3u);
    EXPECT_EQ(properties->GetStore().GetFileVersion(), DD_DragObject::kCurrentDataVersion);
}

} // namespace
