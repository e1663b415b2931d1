#include "document/commands/DD_DragUtil.h"

#include "CellTestSupport.h"
#include "document/commands/DC_ClipBoardInfo.h"
#include "document/dragdrop/DD_DragFile.h"
#include "document/dragdrop/DD_DragImageFileDescriptor.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_DragObjectDataList.h"
#include "document/dragdrop/DD_DragVectorLevelDescriptor.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/DrawingLevelTestSupport.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/streams/DB_Exception.h"

#include <memory>

namespace {

// A stream holding the payload under the drop mode, written at the store's own version.
std::unique_ptr<DB_MemFile> Stream(const DD_DragObject& payload, const DD_DropMode& mode)
{
    auto stream = std::make_unique<DB_MemFile>();
    {
        CPersistentStore store(*stream, true);
        DD_DragUtil::StoreDragObjectToStore(store, payload, mode);
    }
    stream->Reset();
    return stream;
}

std::unique_ptr<DD_DragObject> CellPayload(int dataVersion)
{
    auto descriptors = std::make_unique<DD_DragLevelDescriptorList>();
    descriptors->AddObjectDescriptor(new DD_DragVectorLevelDescriptor(1), true);
    auto levels = std::make_unique<DD_DragLevelList>();
    return std::make_unique<DD_DragObject>(levels.release(), descriptors.release(), dataVersion);
}

TEST(DD_DragUtilStream, StoredModeIsMergedAsTheOptionsSay)
{
    DD_DropMode stored(true, false, false);
    stored.m_drawingMode = 1;
    stored.m_velocity = false;
    stored.m_updateColors = true;
    stored.m_writeMode = DD_DropMode::eInsert;
    const auto stream = Stream(*CellPayload(53), stored);

    struct Case
    {
        bool keepOptions;
        int callerDrawingMode;
        int drawingMode;
        bool velocity;
        bool updateColors;
    };
    for (const Case c : {Case{false, 1, 1, false, true}, Case{false, 0, 1, false, true}, Case{true, 0, 0, true, false},
                         Case{true, 2, 1, true, false}}) {
        DD_DropMode mode(false, true, false);
        mode.m_drawingMode = c.callerDrawingMode;
        mode.m_writeMode = DD_DropMode::eOverwrite;
        stream->Reset();
        CPersistentStore store(*stream, true);
        const std::unique_ptr<DD_DragObject> payload(DD_DragUtil::GetDragObjectFromStore(store, mode, c.keepOptions));
        EXPECT_EQ(mode.m_drawingMode, c.drawingMode);
        EXPECT_EQ(mode.m_velocity, c.velocity);
        EXPECT_EQ(mode.m_updateColors, c.updateColors);
        EXPECT_TRUE(mode.m_move);
        EXPECT_FALSE(mode.m_copy);
        EXPECT_EQ(mode.m_writeMode, DD_DropMode::eOverwrite);
    }
}

TEST(DD_DragUtilStream, ObjectsAreReadAtTheDataVersionAndTheStoreGetsItsOwnBack)
{
    const auto stream = Stream(*CellPayload(40), DD_DropMode());
    CPersistentStore store(*stream, true);
    DD_DropMode mode;
    const std::unique_ptr<DD_DragObject> payload(DD_DragUtil::GetDragObjectFromStore(store, mode, false));
    EXPECT_EQ(payload->GetDataVersion(), 40);
    EXPECT_EQ(store.GetFileVersion(), CPersistentStore::kCurrentFileVersion);
}

TEST(DD_DragUtilStream, ADescriptorWhereTheDataBelongsIsRefused)
{
    auto descriptors = std::make_unique<DD_DragLevelDescriptorList>();
    auto notData = std::make_unique<DD_DragLevelDescriptorList>();
    const DD_DragObject payload(notData.release(), descriptors.release(), 53);
    const auto stream = Stream(payload, DD_DropMode());
    CPersistentStore store(*stream, true);
    DD_DropMode mode;
    EXPECT_THROW(DD_DragUtil::GetDragObjectFromStore(store, mode, false), DB_Exception);
    EXPECT_EQ(store.GetFileVersion(), CPersistentStore::kCurrentFileVersion);
}

TEST(DD_DragUtilStream, SplittingFindsTheLevelAndFilePairs)
{
    DD_DragLevelDescriptorList* levelDescriptors = nullptr;
    DD_DragLevelList* levels = nullptr;
    DD_DragFileDescriptor* fileDescriptor = nullptr;
    DD_DragFile* file = nullptr;
    DD_DragObjectDescriptorList* descriptorList = nullptr;
    DD_DragObjectDataList* dataList = nullptr;

    const auto cells = CellPayload(53);
    DD_DragUtil::GetDragInfo(*cells, levelDescriptors, levels, fileDescriptor, file, descriptorList, dataList);
    EXPECT_NE(levelDescriptors, nullptr);
    EXPECT_NE(levels, nullptr);
    EXPECT_EQ(descriptorList, levelDescriptors);
    EXPECT_EQ(fileDescriptor, nullptr);
    EXPECT_EQ(dataList, nullptr);

    auto templateDescriptors = std::make_unique<DD_DragObjectDescriptorList>();
    templateDescriptors->AddObjectDescriptor(new DD_DragLevelDescriptorList(), true);
    templateDescriptors->AddObjectDescriptor(new DD_DragImageFileDescriptor(), true);
    auto templateData = std::make_unique<DD_DragObjectDataList>();
    templateData->AddData(new DD_DragLevelList(), true);
    templateData->AddData(new DD_DragFile(), true);
    const DD_DragObject templatePayload(templateData.release(), templateDescriptors.release(), 53);
    DD_DragUtil::GetDragInfo(templatePayload, levelDescriptors, levels, fileDescriptor, file, descriptorList, dataList);
    EXPECT_NE(levelDescriptors, nullptr);
    EXPECT_NE(levels, nullptr);
    EXPECT_NE(fileDescriptor, nullptr);
    EXPECT_NE(file, nullptr);
    EXPECT_NE(descriptorList, nullptr);
    EXPECT_NE(dataList, nullptr);
}

class DD_DragUtilCells : public CellCommandTest
{
};

TEST_F(DD_DragUtilCells, StoredSelectionsAlwaysCarryDrawingModeTwo)
{
    DD_DropMode given;
    given.m_drawingMode = 1;
    const std::unique_ptr<DB_MemFile> stream(DD_DragUtil::StoreSelection(Select(*m_ink, 0, 1), DD_DragMode(), given));
    CPersistentStore store(*stream, true);
    DD_DropMode stored;
    store >> stored;
    EXPECT_EQ(stored.m_drawingMode, 2);
}

// A drawing whose stored content is damaged stops a drop half-way: the cells written before it are taken back.
TEST_F(DD_DragUtilCells, ADropStoppedByDamagedContentLeavesTheCellsAsTheyWere)
{
    int seed = 0;
    for (auto it = m_ink->BeginDrawing(); it != m_ink->EndDrawing(); ++it)
        it->second.SetDrawingObj(DrawingLevelTestSupport::MakeVectorContent(3, ++seed));
    const std::unique_ptr<DB_MemFile> stream(
        DD_DragUtil::StoreSelection(Select(*m_ink, 0, 4), DD_DragMode(), DD_DropMode::GetClipBoardDefault()));
    const std::vector<unsigned char> whole = BytesOf(*stream);
    int thrown = 0;
    for (std::size_t at = whole.size() / 3; at < whole.size(); at += 5) {
        std::vector<unsigned char> damaged = whole;
        damaged[at] ^= 0xff;
        const std::unique_ptr<DB_MemFile> bytes = StreamOf(damaged);
        CPersistentStore store(*bytes, true);
        AS_CellIterator target = Select(*m_paint, 0, 0);
        unsigned columns = 0;
        unsigned frames = 0;
        try {
            std::unique_ptr<UT_Command> undo(DD_DragUtil::LoadSelection(false, m_project.get(), target, store,
                                                                        DD_DropMode::GetClipBoardDefault(), false,
                                                                        false, false, columns, frames));
            if (undo)
                std::unique_ptr<UT_Command>(undo->Execute());
        } catch (const DB_Exception&) {
            ++thrown;
        }
        std::vector<UT_String> shown = Exposed(*m_paint);
        while (shown.size() > 3 && shown.back() == UT_String("-"))
            shown.pop_back();
        EXPECT_EQ(shown, Names({"A", "B", "B"})) << "byte " << at;
    }
    EXPECT_GT(thrown, 0);
}

} // namespace
