/*
 * Checks where the sound level model lets clips stand on the frame line when their edges are set,
 * or when they are moved, erased or imported. The tests act on m_model, then compare clip frames,
 * playback range and selection, and match m_changes.Take() against the expected notifications in
 * order. Take() also empties the record, so tests call it after their setup to leave the changes
 * under test. Range values lie one above clip frames: 1 to 11 stands on the edges of a clip over
 * frames 0 to 10.
 */
#include "SoundEditorTestSupport.h"

#include "app/soundeditor/SE_SoundLevelDlgData.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/scene/CAnimationSetObj.h"

#include <QApplication>
#include <QProgressDialog>

#include <gtest/gtest.h>

#include <memory>

namespace SoundEditorTest {
namespace {

using Bits = std::vector<std::uint32_t>;

class SE_SoundLevelPlacementTest : public SoundEditorFixture
{
protected:
    // Clip 0 over frames 0..10, clip 1 over 20..30.
    void TwoClips()
    {
        AddClip("sine4.wav", 0, 10, 0, 1);
        AddClip("sine4.wav", 20, 30, 0, 1);
    }
    std::vector<std::pair<long, long>> Frames() const
    {
        std::vector<std::pair<long, long>> frames;
        for (long i = 0; i < static_cast<long>(m_model.GetNbOfBuffer()); ++i)
            frames.emplace_back(m_model.GetStartFrame(i), m_model.GetStopFrame(i));
        return frames;
    }
    std::pair<float, float> Range() const
    {
        float start = 0;
        float stop = 0;
        m_model.GetRange(start, stop);
        return {start, stop};
    }
};

// A start edge is held between the previous clip's stop and one frame before its own stop, so clip
// 1 asked for 5 gets 10, and asked for 35 gets 29. A stop edge is held between one frame after its
// own start and the next clip's start. The last clip has no upper bound here: 1000 comes back
// unchanged.
TEST_F(SE_SoundLevelPlacementTest, ClipFramesStayBetweenTheirNeighbours)
{
    TwoClips();
    struct Case
    {
        bool start;
        int clip;
        long frame;
        long want;
    };
    for (Case const& c :
         {Case{true, 1, 5, 10}, Case{true, 1, 35, 29}, Case{true, 0, -4, 0}, Case{true, 1, 14, 14},
          Case{false, 0, 25, 20}, Case{false, 0, -5, 1}, Case{false, 1, 1000, 1000}, Case{false, 0, 15, 15}}) {
        long const got = c.start ? m_model.ClipStartFrame(c.clip, c.frame) : m_model.ClipStopFrame(c.clip, c.frame);
        EXPECT_EQ(got, c.want) << (c.start ? "start " : "stop ") << c.clip << " " << c.frame;
    }
}

TEST_F(SE_SoundLevelPlacementTest, ThePlaybackRangeFollowsTheClipEdgesItStandsOn)
{
    AddClip("sine4.wav", 0, 10, 0, 1);
    m_model.SetRange(1, 11);
    m_changes.Take();
    // The start edge goes from frame 0 to 4, so the range start on it goes from 1 to 5. The range
    // end at 11 stands on the other edge and stays.
    m_model.SetStartFrame(0, 4);
    EXPECT_EQ(Frames(), (std::vector<std::pair<long, long>>{{4, 10}}));
    EXPECT_EQ(Range(), std::make_pair(5.0f, 11.0f));
    EXPECT_EQ(m_changes.Take(), (Bits{SE_UpdateData::eClipFrames, SE_UpdateData::eRange}));
    m_model.SetStopFrame(0, 8);
    EXPECT_EQ(Frames(), (std::vector<std::pair<long, long>>{{4, 8}}));
    EXPECT_EQ(Range(), std::make_pair(5.0f, 9.0f));
    EXPECT_EQ(m_changes.Take(), (Bits{SE_UpdateData::eClipFrames, SE_UpdateData::eRange}));

    m_model.SetStartFrame(0, 4);
    m_model.SetStopFrame(0, 8);
    EXPECT_TRUE(m_changes.Take().empty());
    // The range's end stands on the stop edge now and goes with it.
    m_model.SetStopFrame(0, 20);
    EXPECT_EQ(Range(), std::make_pair(5.0f, 21.0f));
    m_model.SetRange(1, 3);
    m_changes.Take();
    // An edge that neither stands on nor passes over a range end leaves the range alone.
    m_model.SetStopFrame(0, 15);
    EXPECT_EQ(Range(), std::make_pair(1.0f, 3.0f));
    EXPECT_EQ(m_changes.Take(), Bits{SE_UpdateData::eClipFrames});
}

TEST_F(SE_SoundLevelPlacementTest, ARangeEndThatAnEdgePassesOverIsCarriedAlong)
{
    AddClip("sine4.wav", 10, 20, 0, 1);
    m_model.SetRange(1, 15);
    m_changes.Take();
    m_model.SetStartFrame(0, 16); // the start edge crosses the range's end at frame 14
    // In range values the edge travels from 11 to 17 and passes 15, which ends up on 17. The range
    // start at 1 lies outside that path.
    EXPECT_EQ(Range(), std::make_pair(1.0f, 17.0f));
    EXPECT_EQ(m_changes.Take(), (Bits{SE_UpdateData::eClipFrames, SE_UpdateData::eRange}));
}

TEST_F(SE_SoundLevelPlacementTest, AMoveThatWouldOverlapChangesNothing)
{
    TwoClips();
    m_model.SetSelection(0);
    m_changes.Take();
    // The map gives a clip index its new start frame; the length is kept. Clip 1 at 5 would cover
    // 5 to 15 and hit clip 0, clip 0 at 20 would land on clip 1, and starts of 25 and 20 overlap
    // from 25 to 30. A start below 0 is refused too.
    for (std::map<int, long> const& moves : {std::map<int, long>{{1, 5}}, std::map<int, long>{{0, 20}},
                                             std::map<int, long>{{0, 25}, {1, 20}}, std::map<int, long>{{0, -1}}}) {
        m_model.MoveSounds(moves);
        EXPECT_EQ(Frames(), (std::vector<std::pair<long, long>>{{0, 10}, {20, 30}}));
    }
    // An empty map and a move to the clip's present frame count as no change.
    m_model.MoveSounds({});
    m_model.MoveSounds({{1, 20}});
    EXPECT_TRUE(m_changes.Take().empty());
}

TEST_F(SE_SoundLevelPlacementTest, ASwapReordersTheClipsAndTheSelectionFollowsItsClip)
{
    TwoClips();
    MMX_SoundBuffer* const first = m_model.GetSoundBuffer(0);
    m_model.SetSelection(0);
    m_model.SetRange(1, 11);
    m_changes.Take();
    // The move is judged by where both clips end up, since clip 1 goes to frames that clip 0
    // leaves in the same call. Indexes follow the start order, so the clip now at 30 gets index 1.
    m_model.MoveSounds({{0, 30}, {1, 0}});
    EXPECT_EQ(Frames(), (std::vector<std::pair<long, long>>{{0, 10}, {30, 40}}));
    EXPECT_EQ(m_model.GetSoundBuffer(1), first);
    EXPECT_EQ(m_model.GetSelection(), 1);
    // Clips that changed places drag no range end along.
    EXPECT_EQ(Range(), std::make_pair(1.0f, 11.0f));
    EXPECT_EQ(m_changes.Take(), (Bits{SE_UpdateData::eSelection, SE_UpdateData::eClipFrames}));
}

TEST_F(SE_SoundLevelPlacementTest, AMoveInPlaceCarriesTheRangeEndsOnItsEdges)
{
    TwoClips();
    m_model.SetSelection(1);
    m_model.SetRange(21, 31);
    m_changes.Take();
    m_model.MoveSounds({{1, 40}});
    EXPECT_EQ(Frames(), (std::vector<std::pair<long, long>>{{0, 10}, {40, 50}}));
    EXPECT_EQ(Range(), std::make_pair(41.0f, 51.0f));
    EXPECT_EQ(m_model.GetSelection(), 1);
    EXPECT_EQ(m_changes.Take(), (Bits{SE_UpdateData::eClipFrames, SE_UpdateData::eRange}));
}

TEST_F(SE_SoundLevelPlacementTest, MovingWithoutASelectedClipDoesNothing)
{
    TwoClips();
    m_changes.Take();
    // With two clips the valid indexes are 0 and 1, so these values lie just outside them. Frame
    // 40 is free, which leaves the selection as the reason to refuse the move.
    for (int selection : {-1, 2}) {
        m_model.SetSelection(selection);
        m_changes.Take();
        EXPECT_NO_THROW(m_model.MoveSounds({{1, 40}}));
        EXPECT_EQ(Frames(), (std::vector<std::pair<long, long>>{{0, 10}, {20, 30}}));
        EXPECT_TRUE(m_changes.Take().empty());
    }
}

// A clip's stop frame is not part of it: with a clip over 0 to 10, frame 9 is taken and frame 10
// is free.
TEST_F(SE_SoundLevelPlacementTest, ANewClipMayStartOnlyOnAFreeFrame)
{
    AddClip("sine4.wav", 0, 10, 0, 1);
    struct Case
    {
        long frame;
        bool ok;
    };
    for (Case const& c : {Case{-1, false}, Case{0, false}, Case{9, false}, Case{10, true}, Case{500, true}})
        EXPECT_EQ(m_model.InsertIsOK(c.frame), c.ok) << c.frame;
}

TEST_F(SE_SoundLevelPlacementTest, ErasingAClipKeepsTheSelectionOnItsClip)
{
    TwoClips();
    AddClip("sine4.wav", 40, 50, 0, 1);
    MMX_SoundBuffer* const last = m_model.GetSoundBuffer(2);
    m_model.SetSelection(2);
    m_changes.Take();
    m_model.EraseSoundBuffer(0);
    EXPECT_EQ(m_model.GetNbOfBuffer(), 2u);
    EXPECT_EQ(m_model.GetSelection(), 1);
    EXPECT_EQ(m_model.GetSoundBuffer(1), last);
    // This erases the selected clip itself, so the selection falls back to -1 and does not pass to
    // a neighbour.
    m_model.EraseSoundBuffer(1);
    EXPECT_EQ(m_model.GetSelection(), -1);
    EXPECT_EQ(m_changes.Take(), (Bits{SE_UpdateData::eClipList | SE_UpdateData::eSelection,
                                      SE_UpdateData::eClipList | SE_UpdateData::eSelection}));
    EXPECT_EQ(Frames(), (std::vector<std::pair<long, long>>{{20, 30}}));
}

// Imports go through a project's sound files, with the file chooser answering for the user.
class SE_SoundImportTest : public SE_SoundLevelPlacementTest
{
protected:
    SE_SoundImportTest()
    {
        m_project.InitializeEmptyAnim(UT_String());
        CAnimationSetObj::s_pAS = &m_project;
    }
    // The destructor body runs before m_project is destroyed, so the global pointer does not
    // outlive the project it points to.
    ~SE_SoundImportTest() override { CAnimationSetObj::s_pAS = nullptr; }

    // Imports the sound at the frame as though the user chose it.
    void Import(long frame, char const* sound)
    {
        std::vector<PL_FileSpec> const chosen{SoxSound(sound)};
        // The lambda captures chosen by reference, so chosen is declared first and outlives the
        // override. The override ends with this method, so the import has to run inside it.
        UT_Hook<SE_SoundLevelDlgData::SoundFileChooser>::ScopedOverride choose(
            SE_SoundLevelDlgData::SoundFileChooserHook(),
            [&](PL_FileSpec const&, UT_String const&, QWidget*) { return chosen; });
        m_model.ImportSoundBuffer(frame, nullptr);
    }

    CAnimationSetObj m_project;
};

TEST_F(SE_SoundImportTest, AnImportedClipIsCutAtTheNextClip)
{
    struct Case
    {
        char const* sound;
        long wantStop;
    };
    // Placed at 5, sine4.wav would run past frame 12 and is cut there, while short.wav lasts 5
    // frames and ends at 10 by itself.
    for (Case const& c : {Case{"sine4.wav", 12}, Case{"short.wav", 10}}) {
        AddClip("sine4.wav", 12, 20, 0, 1);
        Import(5, c.sound);
        ASSERT_EQ(m_model.GetNbOfBuffer(), 2u) << c.sound;
        EXPECT_EQ(Frames(), (std::vector<std::pair<long, long>>{{5, c.wantStop}, {12, 20}})) << c.sound;
        EXPECT_TRUE(m_model.GetSoundBuffer(0)->IsDisplayable()) << c.sound;
        EXPECT_EQ(m_changes.Take(), Bits{SE_UpdateData::eClipList}) << c.sound;
        // The later clip goes first so that index 0 still names the other one. The next case then
        // starts with no clips.
        m_model.EraseSoundBuffer(1);
        m_model.EraseSoundBuffer(0);
        m_changes.Take();
    }
}

TEST_F(SE_SoundImportTest, AnImportBeforeTheSelectedClipKeepsThatClipSelected)
{
    AddClip("sine4.wav", 100, 110, 0, 1);
    MMX_SoundBuffer* const selected = m_model.GetSoundBuffer(0);
    m_model.SetSelection(0);
    Import(0, "short.wav");
    ASSERT_EQ(m_model.GetNbOfBuffer(), 2u);
    EXPECT_EQ(m_model.GetSelection(), 1);
    EXPECT_EQ(m_model.GetSoundBuffer(1), selected);
    Import(200, "short.wav"); // after it: the index stands
    EXPECT_EQ(m_model.GetSelection(), 1);
    EXPECT_EQ(Frames(), (std::vector<std::pair<long, long>>{{0, 5}, {100, 110}, {200, 205}}));
}

TEST_F(SE_SoundImportTest, NothingIsImportedOnAnOccupiedFrameOrWhenTheUserCancels)
{
    AddClip("sine4.wav", 0, 10, 0, 1);
    Import(3, "short.wav");
    UT_Hook<SE_SoundLevelDlgData::SoundFileChooser>::ScopedOverride cancel(
        SE_SoundLevelDlgData::SoundFileChooserHook(),
        [](PL_FileSpec const&, UT_String const&, QWidget*) { return std::vector<PL_FileSpec>(); });
    // Frame 20 is free, so the empty choice is what keeps a clip from being added here.
    m_model.ImportSoundBuffer(20, nullptr);
    EXPECT_EQ(m_model.GetNbOfBuffer(), 1u);
    EXPECT_TRUE(m_changes.Take().empty());
}

TEST_F(SE_SoundImportTest, AFileThatCannotBeReadOrDecodedAddsNoClip)
{
    // The chooser does return a path, and frame 0 is free in an empty model, so the import has to
    // give up on the file itself.
    std::vector<PL_FileSpec> chosen{PL_FileSpec("/nonexistent/sound.wav")};
    UT_Hook<SE_SoundLevelDlgData::SoundFileChooser>::ScopedOverride choose(
        SE_SoundLevelDlgData::SoundFileChooserHook(),
        [&](PL_FileSpec const&, UT_String const&, QWidget*) { return chosen; });
    m_model.ImportSoundBuffer(0, nullptr);
    EXPECT_EQ(m_model.GetNbOfBuffer(), 0u);
}

} // namespace
} // namespace SoundEditorTest
