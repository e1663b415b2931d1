/*
 * Drives a preview control through play, resize, enable and selection, and reads the outcome from
 * its timer, slider, label and frame count. Each test puts an entry into the shared item
 * collection, passes the returned id to SelectItem and then calls the control directly. Ticks are
 * made by calling OnTimeout, so playback is checked without waiting for real time. The fixture
 * builds the project first, then the control on top of it, and takes them down in the opposite
 * order.
 */
#include "LibraryFixture.h"

#include "app/library/TB_PreviewCtrl.h"
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/scene/AS_MediaObj.h"
#include "document/scene/AS_SPCompositionOrder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

// A preview beside an item collection, on a project at 12 frames a second with a 4:3 camera.
class PreviewTest : public LibraryProjectFixture
{
protected:
    // The base fixture has to run first because it supplies m_project, which is used on the next
    // lines. The control is shown as well as sized, since the tests look at which of its child
    // widgets are hidden.
    void SetUp() override
    {
        LibraryProjectFixture::SetUp();
        m_project->SettingsChanged(12, 640, 480);
        m_preview = std::make_unique<TB_PreviewCtrl>(m_items, nullptr);
        m_preview->SetAnimationSet(m_project.get());
        m_preview->resize(200, 200);
        m_preview->show();
    }
    // The control was given a raw pointer to the project, so it goes before the base fixture tears
    // down what it set up.
    void TearDown() override
    {
        m_preview.reset();
        LibraryProjectFixture::TearDown();
    }

    // Builds a scene with one level exposed over the given number of frames and returns its id in
    // m_items, ready for SelectItem. The level id is left at its default, so the entry names the
    // scene and not one of its levels.
    TB_ItemId AddScene(int frames)
    {
        CDopeSheetObj* scene = LibraryProjectFixture::AddScene("Preview");
        AddExposedLevel(*scene, "Ink", frames);
        return m_items.Add(TB_ItemElem(m_project.get(), scene->GetId(), AS_CommonLevelId()));
    }

    // Declared before m_preview, which is constructed on it, so the collection is destroyed after
    // the control.
    TB_ItemCol m_items;
    std::unique_ptr<TB_PreviewCtrl> m_preview;
};

TEST_F(PreviewTest, PlaysAtTheProjectRateAndStopsOnTheLastFrame)
{
    m_preview->SelectItem(AddScene(24));
    EXPECT_EQ(m_preview->GetFrameCount(), 24);
    EXPECT_TRUE(m_preview->GetPlayButton()->isEnabled());
    m_preview->GetPlayButton()->setChecked(true);
    ASSERT_TRUE(m_preview->GetTimer()->isActive());
    // 1000 ms / 12 frames is 83.33, cut to whole milliseconds.
    EXPECT_EQ(m_preview->GetTimer()->interval(), 83);
    // Play starts on frame 0, so 23 ticks reach frame 23, the last of 24. The 24th tick, made
    // below, finds no further frame: it stops the timer and releases the button but leaves the
    // last picture in place.
    for (int tick = 0; tick < 23; ++tick)
        m_preview->OnTimeout();
    EXPECT_EQ(m_preview->GetCurrentFrame(), 23);
    EXPECT_EQ(m_preview->GetSlider()->value(), 23);
    m_preview->OnTimeout();
    EXPECT_FALSE(m_preview->GetTimer()->isActive());
    EXPECT_FALSE(m_preview->GetPlayButton()->isChecked());
    EXPECT_EQ(m_preview->GetCurrentFrame(), 23);
    // Play again starts from the first frame.
    m_preview->GetPlayButton()->setChecked(true);
    EXPECT_EQ(m_preview->GetCurrentFrame(), 0);
    m_preview->GetPlayButton()->setChecked(false);
    EXPECT_FALSE(m_preview->GetTimer()->isActive());
}

TEST_F(PreviewTest, BelowOneFramePerSecondNothingPlays)
{
    // A rate of 0 gives no usable interval between frames. The scene still has five frames, so the
    // rate is what keeps the timer from starting.
    m_project->SettingsChanged(0, 640, 480);
    m_preview->SelectItem(AddScene(5));
    m_preview->OnPlay();
    EXPECT_FALSE(m_preview->GetTimer()->isActive());
}

TEST_F(PreviewTest, CacheHoldsFortyTwoFramesOfFourHundredByThreeHundred)
{
    const TB_ItemId scene = AddScene(50);
    m_preview->SelectItem(scene);
    // The picture keeps the camera's 4:3: an area 301 high gives 400 by 300.
    // The controls below the picture take a height of the style's choosing: find the one that leaves 301.
    for (int height = 310; height < 500 && m_preview->GetPictureHeight() != 300; ++height)
        m_preview->resize(412, height);
    // The cache count checked below goes with this picture size, so the test ends here if no
    // height in the loop produced it.
    ASSERT_EQ(m_preview->GetPictureWidth(), 400);
    ASSERT_EQ(m_preview->GetPictureHeight(), 300);
    for (int frame = 0; frame < 42; ++frame)
        m_preview->DrawFrame(frame);
    EXPECT_EQ(m_preview->GetCachedFrameCount(), 42u);
    ASSERT_FALSE(m_preview->GetLabel()->pixmap().isNull());
    EXPECT_EQ(m_preview->GetLabel()->pixmap().size(), QSize(400, 300));
    // The 43rd frame does not push out just the oldest one: the count falls from 42 to 1, so the
    // cache is emptied and then holds the new frame alone.
    m_preview->DrawFrame(42);
    EXPECT_EQ(m_preview->GetCachedFrameCount(), 1u);
}

TEST_F(PreviewTest, SmallControlHidesItsControlsAndShowsNothing)
{
    m_preview->SelectItem(AddScene(3));
    // Too narrow at a good height here, too low at a good width next: either one is enough to hide
    // the controls. At 120 by 120 they return, with Play still enabled for the selected scene.
    m_preview->resize(74, 120);
    EXPECT_TRUE(m_preview->GetPlayButton()->isHidden());
    EXPECT_TRUE(m_preview->GetLabel()->isHidden());
    m_preview->resize(120, 59);
    EXPECT_TRUE(m_preview->GetSlider()->isHidden());
    m_preview->resize(120, 120);
    EXPECT_FALSE(m_preview->GetPlayButton()->isHidden());
    EXPECT_TRUE(m_preview->GetPlayButton()->isEnabled());
}

TEST_F(PreviewTest, DisabledPreviewRemembersTheChoice)
{
    const TB_ItemId scene = AddScene(4);
    m_preview->SelectItem(scene);
    // Unchecking the box drops the frames and the picture but not the chosen id, which is why
    // checking it again brings back all four frames without another SelectItem.
    m_preview->GetEnableBox()->setChecked(false);
    EXPECT_EQ(m_preview->GetFrameCount(), 0);
    EXPECT_FALSE(m_preview->GetSlider()->isEnabled());
    EXPECT_TRUE(m_preview->GetLabel()->pixmap().isNull());
    m_preview->GetEnableBox()->setChecked(true);
    EXPECT_EQ(m_preview->GetSelectedItemId(), scene);
    EXPECT_EQ(m_preview->GetFrameCount(), 4);
}

TEST_F(PreviewTest, PreviewingATemplateChangesNeitherTheTemplateNorItsScene)
{
    TB_CatalogRootNode* library = AddLibrary("Global");
    TB_QuenDalaTemplate* jump = AddTemplate(*library, "Jump.qdt", 6);
    // A node without a file keeps its content only while modified; the library's own flag is what a save reads.
    const std::unique_ptr<DD_DragDataStore> before(jump->GetDataStore());
    library->SetModif(false);
    const bool jumpModified = jump->IsSomethingModified();
    const UT_Id version = jump->GetVersionId();
    m_preview->SelectItem(m_items.Add(TB_ItemElem(jump)));
    EXPECT_EQ(m_preview->GetFrameCount(), 6);
    m_preview->DrawFrame(2);
    EXPECT_FALSE(m_preview->GetLabel()->pixmap().isNull());
    // The media is filed under the template's own id. That same lookup must find nothing once the
    // selection is cleared.
    AS_MediaObj* media = m_project->GetMediaManager()->Find(jump->GetId());
    ASSERT_NE(media, nullptr);
    ASSERT_NE(media->GetDopeSheet(), nullptr);
    // Only the template's own level: no camera or peg was added to show it.
    EXPECT_EQ(media->GetDopeSheet()->GetSPCompositionOrder()->GetSize(), 1);
    EXPECT_EQ(jump->IsSomethingModified(), jumpModified);
    EXPECT_FALSE(jump->IsVersionModif());
    EXPECT_EQ(jump->GetVersionId(), version);
    const std::unique_ptr<DD_DragDataStore> after(jump->GetDataStore());
    ASSERT_NE(after, nullptr);
    // Compares the whole stored content byte by byte, which also catches a change that sets no
    // flag and leaves the version alone.
    EXPECT_EQ(std::vector<unsigned char>(after->GetBuffer(), after->GetBuffer() + after->GetStoreSize()),
              std::vector<unsigned char>(before->GetBuffer(), before->GetBuffer() + before->GetStoreSize()));
    // Letting go releases the media the preview added.
    m_preview->ClearSelection();
    EXPECT_EQ(m_project->GetMediaManager()->Find(jump->GetId()), nullptr);
}
