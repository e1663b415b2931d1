/*
 * Scans pages from a test device into a bitmap level and checks the frames they fill and the undo
 * entry they leave. A scripted user interface stands in for the operator and decides how many
 * scans are made. The scanner connection hands its pages to the same creator class that the import
 * tests feed by hand.
 */
#include "document/commands/DC_MediaCommand.h"

#include "document/commands/CommandTestSupport.h"
#include "document/scene/AS_BitmapLevelObj.h"
#include "document/scene/AS_DopeSheetDrawingObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "graphics/drawing/GR_BitmapDrawingObj.h"
#include "graphics/imagefile/BM_QDTBitmap.h"
#include "graphics/scan/ScanTestDevice.h"

namespace {

// Pages of the scanner service's test device, scanned into a bitmap level through the application's connection.
class DC_ScanImport : public CommandTest
{
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        // A skip in SetUp leaves out the test body, but TearDown still runs, so it must cope with
        // a user interface that was never installed.
        if (!ScanTestDevice::IsAvailable())
            GTEST_SKIP() << "the scanner service's test device is not installed";
        ScanTestDevice::Configure({});
        // The hook is given the address of a member of this fixture, so TearDown clears it before
        // the fixture is destroyed.
        UT_ScanUserInterface::Hook().Install(&m_ui);
        CDopeSheetObj* scene = m_project->GetCurrentDopeSheet();
        const DopeSheetLevelId id = scene->GetNextLevelId();
        scene->AddLevel(AS_BitmapLevelObj::BuildLevel(UT_String("Scans"), id));
        m_level = dynamic_cast<AS_BitmapLevelObj*>(scene->GetLevelPtr(id));
        AS_SPCompositionOrder* order = scene->GetSPCompositionOrder();
        m_iterator = AS_CellIterator(scene, order);
        m_iterator.SetCurrentPos(0, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, order->GetIdxFromLevelId(id)));
    }
    void TearDown() override
    {
        UT_ScanUserInterface::Hook().Install(nullptr);
        CommandTest::TearDown();
    }

    void Scan(int scans)
    {
        // Set before the source is enabled, as the scripted interface is used during that call.
        m_ui.m_scans = scans;
        DC_TWAINAcquireImageCommandCreator creator(m_project.get(), true, m_iterator, DD_DropMode(),
                                                   m_project->GetCurrentDopeSheet()->GetId());
        // Declared after the creator and therefore destroyed before it, so the connection never
        // outlives the object it delivers to.
        std::unique_ptr<UT_TWAIN> twain(UT_TWAIN::CreateInstance());
        // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
        ASSERT_TRUE(twain);
        ASSERT_EQ(twain->openDS(), 0);
        EXPECT_EQ(twain->enableDS(&creator), 0);
    }
    const BM_QDTBitmap* PageAt(unsigned frame) const
    {
        AS_DopeSheetDrawingObj* drawing = m_level->GetDrawing(frame);
        auto* content = drawing ? dynamic_cast<GR_BitmapDrawingObj*>(drawing->GetDrawingObj()) : nullptr;
        // Null stands both for an empty cell and for a drawing that is no bitmap.
        return content ? content->GetBitmap() : nullptr;
    }

    ScriptedUserInterface m_ui;
    UT_RecordingMessageHandler m_messages;
    UT_MsgHandlerSetter m_setter{&m_messages};
    AS_BitmapLevelObj* m_level = nullptr;
    AS_CellIterator m_iterator;
};

TEST_F(DC_ScanImport, TwoScansOfTheTestDeviceFillTwoFramesThatOneUndoEmpties)
{
    Scan(2);
    ASSERT_NE(PageAt(0), nullptr);
    ASSERT_NE(PageAt(1), nullptr);
    EXPECT_GT(PageAt(0)->GetWidth(), 0u);
    EXPECT_EQ(PageAt(1)->GetPixelFormat() & 0xFF, 24);
    // The creator advanced the fixture's iterator, from 0 by one frame for each of the two pages.
    EXPECT_EQ(m_iterator.GetCurrentFrame(), 2);
    EXPECT_TRUE(m_messages.GetMessages().empty());

    ASSERT_EQ(History().GetUndoCount(), 1u);
    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(m_level->GetDrawing(0u), nullptr);
    // Undo must remove the drawings from the level as well, not just clear the cells that showed
    // them.
    EXPECT_EQ(std::distance(m_level->BeginDrawing(), m_level->EndDrawing()), 0);
    ASSERT_TRUE(History().Redo());
    EXPECT_NE(PageAt(1), nullptr);
}

TEST_F(DC_ScanImport, AScanClosedWithoutScanningLeavesNoUndoEntry)
{
    // Closing without a scan is no error: Scan still expects enableDS to return 0.
    Scan(0);
    EXPECT_EQ(History().GetUndoCount(), 0u);
    EXPECT_EQ(m_level->GetDrawing(0u), nullptr);
}

} // namespace
