#include "SoundEditorTestSupport.h"

#include "app/soundeditor/SE_Ruler.h"
#include "app/soundeditor/SE_ScrollerQt.h"
#include "app/soundeditor/SE_SingleWaveView.h"
#include "app/soundeditor/SE_SoundLevelEditorDlg.h"
#include "app/soundeditor/SE_SoundLevelView.h"
#include "document/media/MMX_AudioOutput.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundPlayer.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/support/MMX_ManualAudioOutput.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace SE_SoundLevelEditorDlgTest {

// Paint regions a widget receives.
class PaintRecorder : public QObject
{
public:
    std::vector<QRegion> m_regions;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
};

// The editor over three clips at 24 frames per second: two of "sine4.wav" and one of "stereo1.wav"; the middle one
// plays its half-second window three times and has an envelope.
class SE_SoundLevelEditorDlgTest : public SoundEditorTest::SoundEditorFixture
{
protected:
    void SetUp() override
    {
        SE_ScrollerQt::RegisterWidget();
        m_output = std::make_shared<MMX_ManualAudioOutput::Record>();
        AddClip("sine4.wav", 5, 15, 0, 10.0f / 24);
        AddClip("sine4.wav", 20, 32, 0, 0.5f);
        AddClip("stereo1.wav", 70, 80, 0, 10.0f / 24);
        m_model.SetLooping(1, 3);
        MMX_EnvelopeDesc envelope;
        envelope.AddPoint(0.25f);
        m_model.SetEnvelope(1, envelope);
        Open();
    }
    void TearDown() override { m_dialog.reset(); }

    void Open()
    {
        m_dialog = std::make_unique<SE_SoundLevelEditorDlg>(m_cells, m_streamed, s_frameRate, 0x00336699, nullptr);
        m_dialog->Dialog()->resize(1600, 500);
        m_dialog->Dialog()->show();
        QCoreApplication::processEvents();
    }

    SE_SoundLevelDlgData& Model() { return m_dialog->Model(); }
    SE_ScrollerQt* Level() { return m_dialog->LevelScroller(); }
    float P() { return Model().GetPixelPerFrame(); }
    // The widget point at a box's left edge plus dx, halfway down.
    QPoint ClipPoint(long clip, int dx)
    {
        SE_View* box = m_dialog->LevelView()->FindView(static_cast<int>(clip + 1));
        EXPECT_NE(box, nullptr);
        int const x = box->GetViewPosition().x - m_dialog->LevelView()->GetImagePosition().x + dx;
        return QPoint(x, box->GetViewPosition().y + 40);
    }
    int BoxWidth(long clip) { return m_dialog->LevelView()->FindView(static_cast<int>(clip + 1))->GetViewSize().width; }
    // Presses, drags by dx pixels with one pulse and releases; the boxes are rebuilt after.
    void Drag(QPoint from, int dx)
    {
        QTest::mousePress(Level(), Qt::LeftButton, {}, from);
        QTest::mouseMove(Level(), from + QPoint(dx, 0));
        Level()->Pulse();
        QTest::mouseRelease(Level(), Qt::LeftButton, {}, from + QPoint(dx, 0));
        QCoreApplication::processEvents();
    }
    template <class T> T* Find(char const* name) { return m_dialog->Dialog()->findChild<T*>(name); }
    void Type(char const* field, QString const& text)
    {
        QLineEdit* edit = Find<QLineEdit>(field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    std::shared_ptr<MMX_ManualAudioOutput::Record> m_output;
    std::unique_ptr<SE_SoundLevelEditorDlg> m_dialog;
};

TEST_F(SE_SoundLevelEditorDlgTest, PressesSevenAndEightPixelsFromTheEdgesPickTheDrag)
{
    int const threeFrames = static_cast<int>(std::lround(3 * P()));
    struct Case
    {
        int fromLeft;  // pixels from the left edge, or
        int fromRight; // from the right edge when fromLeft is negative
        long start, stop;
    };
    // Dragging the last clip three frames right: its start edge, the whole clip, or its stop edge.
    for (Case const c : {Case{7, 0, 73, 80}, Case{8, 0, 73, 83}, Case{-1, 8, 73, 83}, Case{-1, 7, 70, 83}}) {
        Open();
        int const dx = c.fromLeft >= 0 ? c.fromLeft : BoxWidth(2) - c.fromRight;
        Drag(ClipPoint(2, dx), threeFrames);
        EXPECT_EQ(Model().GetSelection(), 2);
        EXPECT_EQ(Model().GetStartFrame(2), c.start) << c.fromLeft << " " << c.fromRight;
        EXPECT_EQ(Model().GetStopFrame(2), c.stop) << c.fromLeft << " " << c.fromRight;
        // The fields follow the model.
        EXPECT_EQ(Find<QLineEdit>("startFrameEdit")->text(), QString::number(c.start + 1));
        // Put the clip back for the next case.
        Model().MoveSounds({{2, 70}});
        Model().SetStartFrame(2, 70);
        Model().SetStopFrame(2, 80);
        Model().SetStartTime(2, 0);
    }
}

TEST_F(SE_SoundLevelEditorDlgTest, AClipDraggedIntoItsNeighboursPushesThemAside)
{
    // The last clip moved to start at frame 23 overlaps the middle clip (20 .. 56), which is pushed right.
    Drag(ClipPoint(2, 20), -static_cast<int>(std::lround(47 * P())));
    EXPECT_EQ(Model().GetStartFrame(0), 5);
    long const moved = Model().GetStartFrame(1) == 23 ? 1 : 2;
    EXPECT_EQ(Model().GetStartFrame(moved), 23);
    EXPECT_EQ(Model().GetStartFrame(moved == 1 ? 2 : 1), 33);
    // The boxes were made again for the new order, after the release had finished.
    EXPECT_NE(m_dialog->LevelView()->FindView(3), nullptr);
}

TEST_F(SE_SoundLevelEditorDlgTest, ADoubleClickOnAClipChangesNothing)
{
    QPoint const at = ClipPoint(1, 30);
    int const selected = Model().GetSelection();
    QTest::mouseDClick(Level(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(Level(), Qt::LeftButton, {}, at);
    EXPECT_EQ(Model().GetSelection(), selected);
    EXPECT_FALSE(m_dialog->LevelView()->InDrag());
    EXPECT_EQ(Model().GetStartFrame(1), 20);
}

TEST_F(SE_SoundLevelEditorDlgTest, RulerPressesNearThePointerScrubAndFartherMoveIt)
{
    SE_SoundLevelView* view = m_dialog->LevelView();
    view->SetPlaybackPointer(10, SE_SoundLevelView::eNearEdge);
    int const x = view->PointerX(10);
    QTest::mousePress(Level(), Qt::LeftButton, {}, QPoint(x + 11, 18));
    EXPECT_TRUE(view->IsScrubbing());
    QTest::mouseRelease(Level(), Qt::LeftButton, {}, QPoint(x + 11, 18));
    EXPECT_FALSE(view->IsScrubbing());
    EXPECT_EQ(view->GetPlaybackPointer(), 10);

    QTest::mouseClick(Level(), Qt::LeftButton, {}, QPoint(x + 12, 18));
    EXPECT_FALSE(view->IsScrubbing());
    EXPECT_EQ(view->GetPlaybackPointer(), static_cast<int>((x + 12) / P()));
    EXPECT_EQ(Find<QLabel>("currentFrame")->text(), QString::number(view->GetPlaybackPointer()));
}

TEST_F(SE_SoundLevelEditorDlgTest, APointerMoveRepaintsTwoNarrowColumnsOnly)
{
    PaintRecorder recorder;
    Level()->installEventFilter(&recorder);
    QCoreApplication::processEvents();
    recorder.m_regions.clear();
    m_dialog->LevelView()->SetPlaybackPointer(12, SE_SoundLevelView::eNearEdge);
    Level()->repaint(Level()->rect()); // flush pending updates: the recorded region is what was asked
    recorder.m_regions.clear();
    m_dialog->LevelView()->SetPlaybackPointer(14, SE_SoundLevelView::eNearEdge);
    QCoreApplication::processEvents();
    QTest::qWait(20);
    ASSERT_FALSE(recorder.m_regions.empty());
    QRegion const region = recorder.m_regions.back();
    EXPECT_EQ(region.rectCount(), 2);
    for (QRect const& rect : region)
        EXPECT_EQ(rect.width(), 7);
    EXPECT_TRUE(region.contains(QPoint(m_dialog->LevelView()->PointerX(12), 50)));
    EXPECT_TRUE(region.contains(QPoint(m_dialog->LevelView()->PointerX(14), 50)));
}

TEST_F(SE_SoundLevelEditorDlgTest, TypedFieldsAreClampedAndShownFromTheModel)
{
    Model().SetSelection(0);
    EXPECT_EQ(Find<QLineEdit>("loopCountEdit")->text(), "0"); // one pass shows as 0
    Type("startFrameEdit", "0");
    EXPECT_EQ(Model().GetStartFrame(0), 0);
    EXPECT_EQ(Find<QLineEdit>("startFrameEdit")->text(), "1");
    Type("loopCountEdit", "3");
    EXPECT_EQ(Model().GetLooping(0), 3u);
    EXPECT_EQ(Model().GetStopFrame(0), 20); // lengthened up to the next clip
    Model().SetSelection(2);
    Type("startFrameEdit", "40000");
    EXPECT_LE(Model().GetStartFrame(2), 32766);
    EXPECT_EQ(Find<QLineEdit>("startFrameEdit")->text(), QString::number(Model().GetStartFrame(2) + 1));
}

TEST_F(SE_SoundLevelEditorDlgTest, AFrameOfMouthEightShowsX)
{
    m_cells[0].SetLipSyncInfo(6, 8, false);
    m_cells[0].SetLipSyncInfo(6, UT_String("mouth"));
    m_dialog->LevelView()->SetPlaybackPointer(7, SE_SoundLevelView::eNearEdge);
    EXPECT_EQ(Find<QLabel>("lipsyncUserName")->text(), "mouth(X)");
    EXPECT_TRUE(Find<QAbstractButton>("lipSyncA")->isEnabled());
    m_dialog->LevelView()->SetPlaybackPointer(2, SE_SoundLevelView::eNearEdge);
    EXPECT_EQ(Find<QLabel>("lipsyncUserName")->text(), "");
    EXPECT_FALSE(Find<QAbstractButton>("lipSyncA")->isEnabled());
}

TEST_F(SE_SoundLevelEditorDlgTest, DeleteAndImportThroughTheFileSeam)
{
    Model().SetSelection(1);
    QTest::mouseClick(Find<QAbstractButton>("deleteButton"), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(Model().GetNbOfBuffer(), 2u);
    EXPECT_EQ(m_dialog->LevelView()->FindView(3), nullptr);

    // Imported sounds go into the project's sound files.
    CAnimationSetObj project;
    project.InitializeEmptyAnim(UT_String());
    CAnimationSetObj::s_pAS = &project;
    UT_Hook<SE_SoundLevelDlgData::SoundFileChooser>::ScopedOverride chooser(
        SE_SoundLevelDlgData::SoundFileChooserHook(), [](PL_FileSpec const&, UT_String const&, QWidget*) {
            return std::vector<PL_FileSpec>{SoundEditorTest::SoxSound("short.wav")};
        });
    m_dialog->LevelView()->SetPlaybackPointer(31, SE_SoundLevelView::eNearEdge);
    ASSERT_TRUE(Find<QAbstractButton>("importButton")->isEnabled());
    QTest::mouseClick(Find<QAbstractButton>("importButton"), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(Model().GetNbOfBuffer(), 3u);
    EXPECT_EQ(Model().GetStartFrame(1), 30);
    EXPECT_NE(m_dialog->LevelView()->FindView(3), nullptr);
    m_dialog.reset();
    CAnimationSetObj::s_pAS = nullptr;
}

// The editor opens ready to edit: its first clip selected, the fields showing it and enabled.
TEST_F(SE_SoundLevelEditorDlgTest, TheEditorOpensOnItsFirstClipWithItsFieldsEnabled)
{
    EXPECT_EQ(Model().GetSelection(), 0);
    for (char const* field : {"startFrameEdit", "stopFrameEdit", "startTimeEdit", "stopTimeEdit"})
        EXPECT_TRUE(Find<QLineEdit>(field)->isEnabled()) << field;
    EXPECT_EQ(Find<QLineEdit>("startFrameEdit")->text(), QString::number(Model().GetStartFrame(0) + 1));
    EXPECT_TRUE(Find<QAbstractButton>("deleteButton")->isEnabled());
}

TEST_F(SE_SoundLevelEditorDlgTest, ANoClipLevelShowsEmptyDisabledFields)
{
    EXPECT_FALSE(Find<QLabel>("clipHint")->isVisibleTo(m_dialog->Dialog())) << "a clip is selected";
    Model().SetSelection(-1);
    // The disabled fields say why they are.
    EXPECT_TRUE(Find<QLabel>("clipHint")->isVisibleTo(m_dialog->Dialog()));
    EXPECT_TRUE(Find<QLabel>("clipHint")->text().contains(QStringLiteral("clip")));
    EXPECT_FALSE(Find<QLineEdit>("startTimeEdit")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>("startTimeEdit")->text(), "0.000");
    EXPECT_EQ(Find<QLineEdit>("stopFrameEdit")->text(), "1");
    EXPECT_FALSE(Find<QAbstractButton>("deleteButton")->isEnabled());
}

// The slider shows its volume as a share of the sound's own level, for the clip picked and as the user drags it.
TEST_F(SE_SoundLevelEditorDlgTest, TheVolumeSliderShowsItsValue)
{
    auto* slider = Find<QSlider>("soundVolume");
    auto* value = Find<QLabel>("volumeValue");
    EXPECT_EQ(value->text(), QStringLiteral("100 %"));
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(value->text(), QStringLiteral("1000 %"));
    EXPECT_FLOAT_EQ(Model().GetVolume(0), 10.0f);
    QTest::keyClick(slider, Qt::Key_Home);
    EXPECT_EQ(value->text(), QStringLiteral("0 %"));
    slider->setValue(25);
    EXPECT_EQ(value->text(), QStringLiteral("150 %"));
    EXPECT_FLOAT_EQ(Model().GetVolume(0), 1.5f);
    // Another clip shows its own volume.
    Model().SetSelection(2);
    EXPECT_EQ(value->text(), QStringLiteral("100 %"));
    Model().SetSelection(0);
    EXPECT_EQ(value->text(), QStringLiteral("150 %"));
}

TEST_F(SE_SoundLevelEditorDlgTest, ClipFieldsShowTheSelectedSound)
{
    Model().SetSelection(2);
    EXPECT_EQ(Find<QLineEdit>("stopTimeEdit")->text(), "0.417");
    EXPECT_EQ(Find<QLabel>("soundProperties")->text(), "1.000 Sec 8.000 kHz 16 Bits Stereo");
    EXPECT_TRUE(Find<QLineEdit>("startFrameEdit")->isEnabled());
}

} // namespace SE_SoundLevelEditorDlgTest

namespace SE_SoundLevelEditorDlgTest {

// Playback through an output that plays a buffer only when the test says so.
class SE_SoundLevelPlaybackTest : public SE_SoundLevelEditorDlgTest
{
protected:
    // Plays every buffer the player queues until the editor's timer has ended the playback.
    void PlayOut()
    {
        for (int i = 0; i < 2000 && m_dialog->Player(); ++i) {
            m_output->PlayOne();
            QTest::qWait(2);
        }
        ASSERT_EQ(m_dialog->Player(), nullptr);
    }
    void ExpectIdleControls()
    {
        for (char const* name : {"rewindLevel", "playStopLevel", "playStopWave", "loopLevel", "nextFrameLevel"})
            EXPECT_TRUE(Find<QAbstractButton>(name)->isEnabled()) << name;
        EXPECT_FALSE(Find<QAbstractButton>("playStopLevel")->isChecked());
        EXPECT_TRUE(Find<QWidget>("soundVolume")->isEnabled());
        EXPECT_TRUE(Level()->isEnabled());
    }

    UT_Hook<MMX_AudioOutput::Factory>::ScopedOverride m_manual{
        MMX_AudioOutput::FactoryHook(), [this] { return std::make_unique<MMX_ManualAudioOutput>(m_output); }};
};

TEST_F(SE_SoundLevelPlaybackTest, LevelPlaybackFromBeyondTheRangeStartsAtItsStartAndEndsAtItsStop)
{
    long start = 0, stop = 0;
    Model().GetPlaybackRangeSelection(start, stop);
    m_dialog->LevelView()->SetPlaybackPointer(static_cast<int>(stop), SE_SoundLevelView::eNearEdge);
    QTest::mouseClick(Find<QAbstractButton>("playStopLevel"), Qt::LeftButton);
    ASSERT_NE(m_dialog->Player(), nullptr);
    EXPECT_EQ(m_dialog->LevelView()->GetPlaybackPointer(), 1);
    // The player's clock runs on while the test looks, the more so on a loaded machine: from the range's start, and
    // well before the pointer's place at its stop.
    float const playing = m_dialog->Player()->GetCurrentPlayTime();
    EXPECT_GE(playing, (start - 1) / 24.0 - 0.001);
    EXPECT_LT(playing, (start - 1) / 24.0 + (stop - start) / 48.0);
    EXPECT_FALSE(Find<QAbstractButton>("rewindLevel")->isEnabled());
    EXPECT_FALSE(Find<QAbstractButton>("playStopWave")->isEnabled());
    EXPECT_TRUE(Find<QAbstractButton>("playStopLevel")->isEnabled());
    EXPECT_TRUE(Find<QAbstractButton>("playStopLevel")->isChecked());
    EXPECT_FALSE(Find<QWidget>("soundVolume")->isEnabled());
    EXPECT_FALSE(Level()->isEnabled());
    PlayOut();
    EXPECT_EQ(m_dialog->LevelView()->GetPlaybackPointer(), stop);
    ExpectIdleControls();
}

TEST_F(SE_SoundLevelPlaybackTest, LoopingRestartsAndAStopKeepsThePointer)
{
    Find<QAbstractButton>("loopLevel")->setChecked(true);
    m_dialog->OnPlaylevel();
    ASSERT_NE(m_dialog->Player(), nullptr);
    for (int i = 0; i < 3000 && m_dialog->Player()->GetCurrentPlayTime() >= 0; ++i)
        m_output->PlayOne();
    // The range played out and started again: the player is still there and plays from the start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialog->Player() != nullptr && m_dialog->LevelPlaying(); }, 60000));
    m_output->PlayOne();
    QTest::qWait(60);
    int const pointer = m_dialog->LevelView()->GetPlaybackPointer();
    QTest::mouseClick(Find<QAbstractButton>("playStopLevel"), Qt::LeftButton);
    EXPECT_EQ(m_dialog->Player(), nullptr);
    EXPECT_EQ(m_dialog->LevelView()->GetPlaybackPointer(), pointer);
    ExpectIdleControls();
}

TEST_F(SE_SoundLevelPlaybackTest, AThreeLoopClipEndsThreeWindowsAfterItsStart)
{
    Model().SetSelection(1);
    QTest::mouseClick(Find<QAbstractButton>("playStopWave"), Qt::LeftButton);
    ASSERT_NE(m_dialog->Player(), nullptr);
    EXPECT_FALSE(m_dialog->LevelPlaying());
    EXPECT_TRUE(Find<QAbstractButton>("playStopWave")->isChecked());
    EXPECT_FALSE(Find<QAbstractButton>("playStopLevel")->isEnabled());
    PlayOut();
    EXPECT_FLOAT_EQ(m_dialog->ClipView()->GetPlaybackPointer(), 1.5f);
    ExpectIdleControls();
    // From there, the end of the sound, playing starts again from the beginning.
    m_dialog->OnPlaywave();
    EXPECT_FLOAT_EQ(m_dialog->ClipView()->GetPlaybackPointer(), 0.0f);
    m_dialog->OnStopwave();
}

TEST_F(SE_SoundLevelPlaybackTest, PointerStepsStayInsideTheRange)
{
    long start = 0, stop = 0;
    Model().GetPlaybackRangeSelection(start, stop);
    m_dialog->OnGotoEndlevel();
    EXPECT_EQ(m_dialog->LevelView()->GetPlaybackPointer(), stop - 1);
    m_dialog->OnNextFramelevel();
    m_dialog->OnNextFramelevel();
    EXPECT_EQ(m_dialog->LevelView()->GetPlaybackPointer(), stop);
    m_dialog->OnRewindlevel();
    EXPECT_EQ(m_dialog->LevelView()->GetPlaybackPointer(), start);
    m_dialog->OnPrevFramelevel();
    EXPECT_EQ(m_dialog->LevelView()->GetPlaybackPointer(), start);
}

} // namespace SE_SoundLevelEditorDlgTest

namespace SE_SoundLevelEditorDlgTest {

TEST_F(SE_SoundLevelEditorDlgTest, PlaybackAndMouthButtonsShowTheirPictures)
{
    for (char const* name : {"rewindLevel", "prevFrameLevel", "playStopLevel", "nextFrameLevel", "gotoendLevel",
                             "loopLevel", "rewindWave", "playStopWave", "lipSyncA", "lipSyncX"})
        EXPECT_FALSE(Find<QAbstractButton>(name)->icon().isNull()) << name;
}

} // namespace SE_SoundLevelEditorDlgTest

namespace SE_SoundLevelEditorDlgTest {

// The clip strip of the selected clip: its wave view starts 23 pixels below the strip's top.
class SE_ClipStripTest : public SE_SoundLevelEditorDlgTest
{
protected:
    SE_ScrollerQt* Strip() { return m_dialog->ClipScroller(); }
    QPoint InStrip(int x, int y) { return QPoint(x - m_dialog->ClipView()->GetImagePosition().x, y + 23); }
    void DragStrip(QPoint from, QPoint to)
    {
        QTest::mousePress(Strip(), Qt::LeftButton, {}, from);
        QTest::mouseMove(Strip(), to);
        Strip()->Pulse();
        QTest::mouseRelease(Strip(), Qt::LeftButton, {}, to);
        QCoreApplication::processEvents();
    }
    MMX_EnvelopeDesc Envelope(long clip)
    {
        MMX_EnvelopeDesc envelope;
        Model().GetEnvelope(clip, envelope);
        return envelope;
    }
};

TEST_F(SE_ClipStripTest, EnvelopePointsAreMovedAddedAndRemoved)
{
    Model().SetSelection(1);
    float const pps = Model().GetPixelPerSecond();
    // Loops rectangle: top 8, bottom 99 of the 106-pixel wave view; the lower band is 57 .. 99.
    int const handleX = static_cast<int>(0.25f * pps);
    DragStrip(InStrip(handleX, 58), InStrip(handleX, 99));
    ASSERT_EQ(Envelope(1).m_points.size(), 1u);
    EXPECT_FLOAT_EQ(Envelope(1).m_points[0].m_right, 0.0f);
    EXPECT_FLOAT_EQ(Envelope(1).m_points[0].m_left, 1.0f);

    // A press on the lower band's line right of the point adds one there.
    DragStrip(InStrip(300, 99), InStrip(300, 99));
    ASSERT_EQ(Envelope(1).m_points.size(), 2u);
    EXPECT_NEAR(Envelope(1).m_points[1].m_time, 300 / pps, 0.01);

    // Taken more than 40 pixels above the loops, the first point goes.
    DragStrip(InStrip(handleX, 8), InStrip(handleX, 8 - 41));
    ASSERT_EQ(Envelope(1).m_points.size(), 1u);
    EXPECT_NEAR(Envelope(1).m_points[0].m_time, 300 / pps, 0.01);
}

TEST_F(SE_ClipStripTest, TheWindowDraggedPastEitherEndStopsAtTheSound)
{
    Model().SetSelection(0);
    float const window = 10.0f / 24;
    DragStrip(InStrip(60, 32), InStrip(60 + 2000, 32));
    EXPECT_FLOAT_EQ(Model().GetStopTime(0), 4.0f);
    EXPECT_NEAR(Model().GetStartTime(0), 4.0f - window, 1e-4);
    int const left = static_cast<int>(Model().GetStartTime(0) * Model().GetPixelPerSecond());
    DragStrip(InStrip(left + 60, 32), InStrip(left + 60 - 3000, 32));
    EXPECT_FLOAT_EQ(Model().GetStartTime(0), 0.0f);
    EXPECT_NEAR(Model().GetStopTime(0), window, 1e-4);
}

// The level strip draws a looping clip's sound once per loop; a paint of part of the box draws the same pixels
// there as a full paint.
TEST_F(SE_SoundLevelEditorDlgTest, LoopsAreDrawnSideBySideAndAClippedPaintMatches)
{
    for (AS_DopeSheetSoundCell const& cell : m_cells)
        ASSERT_TRUE(cell.GetSoundBuffer()->ComputeWaveForm(nullptr));
    Open();
    SE_View* box = m_dialog->LevelView()->FindView(2);
    int const left = box->GetViewPosition().x;
    int const loop = static_cast<int>(0.5f * Model().GetPixelPerSecond());
    QImage const full = Level()->grab().toImage();
    auto ink = [&](QImage const& image, int from, int to) {
        int dark = 0;
        for (int x = from; x < to; ++x)
            for (int y = 50; y < 120; ++y)
                dark += qGray(image.pixel(x, y)) < 0x80;
        return dark;
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_GT(ink(full, left + i * loop + 5, left + (i + 1) * loop - 5), 20) << "loop " << i;

    int const middle = left + loop + loop / 2;
    QRect const part(middle, 23, left + 3 * loop - middle, 100);
    QImage clipped(full.size(), full.format());
    clipped.fill(Qt::white);
    // The region's corner lands at the offset given.
    Level()->render(&clipped, part.topLeft(), QRegion(part));
    int differing = 0, compared = 0;
    for (int x = part.left() + 2; x < part.right() - 8; ++x)
        for (int y = 50; y < 120; ++y, ++compared)
            differing += clipped.pixel(x, y) != full.pixel(x, y);
    // Both start the waveform from the same time; only a pixel's rounding at the peaks may differ.
    EXPECT_LT(differing, compared * 3 / 100);
    EXPECT_GT(ink(clipped, part.left() + 2, part.right() - 8), 20);
}

} // namespace SE_SoundLevelEditorDlgTest
