/*
 * Tests media levels, which show a library template's scene over a span of a level's frames, from
 * dropping and editing through drawing, composing, storing and sound. The fixtures install a fake
 * template library through TB_TemplateMgrInterface::Hook and register fake templates with the
 * AS_MediaManager singleton. DropMedia on a level then makes the manager's media load its content
 * from that library. Most edits are checked as text built by Spans. The bounds tests look inside
 * the nested level that the library dropped last, and the playback tests drive a manual audio
 * output buffer by buffer.
 */
#include "CompositionTestSupport.h"
#include "SceneTestSupport.h"
#include "SoundLevelTestSupport.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragTemplateFileDescriptor.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/dragdrop/DD_SharedCellsBank.h"
#include "document/motion/SP_Cube.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CollectSound.h"
#include "document/scene/AS_DopeSheetCompositor.h"
#include "document/scene/AS_DopeSheetRenderData.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/AS_MediaSequence.h"
#include "document/scene/MMX_MediaSoundPlayer.h"
#include "document/scene/MMX_SoundTrackExporter.h"
#include "document/scene/NodeWithoutFile.h"
#include "document/scene/TB_CatalogRootInterface.h"
#include "document/scene/TB_QuenDalaTemplateInterface.h"
#include "document/scene/TB_TemplateMgrInterface.h"
#include "document/support/MMX_ManualAudioOutput.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "graphics/canvas/LoggingCanvas.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_Box2d.h"

#include <QTimer>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

using MediaLinkLevelLevelInfo = AS_DopeSheetRenderData::LevelInfo;

// A template of the fake library: its content is one drawing level exposed for the given number of frames; a
// negative count is a template that cannot be loaded.
class MediaLinkFakeTemplate : public NodeWithoutFile<TB_TemplateNodeInterface>
{
public:
    MediaLinkFakeTemplate(std::int64_t id, const char* name, int frames, const char* path = "")
        : m_id(UT_Id::FromValue(id)), m_name(name), m_path(path), m_frames(frames)
    {
    }
    UT_Id GetId() const override { return m_id; }
    UT_String GetName() const override { return m_name; }
    UT_String GetFullDisplayName() const override { return m_path; }
    // Counts the notices of a failed load; the counter is mutable because the interface makes this
    // method const.
    void FailToLoad() const override { ++m_failures; }

    UT_Id m_id;
    UT_String m_name;
    UT_String m_path;
    int m_frames;
    // The content also holds a level without frames, which answers a last frame of -1.
    bool m_withEmptyLevel = false;
    // When not empty, the drawing level of the content has this box in its own plane and is placed by m_placement.
    GR_Box2d m_box;
    VS_Matrix m_placement;
    mutable int m_failures = 0;
};

// A drawing level whose exposed drawings all have one known box and are hit where a path point falls in it; it
// remembers the frames and the path points it was asked about.
class BoxedLevel : public PlacedLevel
{
public:
    BoxedLevel(const char* name, DopeSheetLevelId id, const VS_Matrix& placement, const GR_Box2d& box)
        : PlacedLevel(name, id, placement), m_box(box)
    {
    }
    GR_Box2d GetBBox(int frame) const override
    {
        // Noted before the exposure check, so a question about a frame without a drawing leaves a
        // trace too.
        m_framesAsked.push_back(frame);
        return IsExposed(frame) ? m_box : GR_Box2d();
    }
    bool IsIntersecting(int frame, const GR_BezierPath2d& path) const override
    {
        m_framesAsked.push_back(frame);
        // The loop goes on after the first hit, so m_pointsAsked receives the whole path and a
        // test can check how each point was converted.
        bool hit = false;
        for (unsigned i = 0; i < path.GetNumPoints(); ++i) {
            m_pointsAsked.push_back(path.GetPoint(i));
            hit = hit || (IsExposed(frame) && m_box.IsContaining(path.GetPoint(i)));
        }
        return hit;
    }

    GR_Box2d m_box;
    mutable std::vector<int> m_framesAsked;
    mutable std::vector<GR_Point2d> m_pointsAsked;

private:
    // The sign is checked first because the cast would turn frame -1 into a very large unsigned
    // frame number.
    bool IsExposed(int frame) const { return frame >= 0 && GetDrawing(static_cast<unsigned>(frame)) != nullptr; }
};

class FramelessLevel : public PlacedLevel
{
public:
    using PlacedLevel::PlacedLevel;
    int LastFrame() const override { return -1; }
};

// Has nothing but an id and a name; its type is what lets FindRoot tell it from a template node.
class FakeRoot : public TB_CatalogRootInterface
{
public:
    FakeRoot(std::int64_t id, const char* name) : m_id(UT_Id::FromValue(id)), m_name(name) {}
    UT_Id GetId() const override { return m_id; }
    UT_String GetName() const override { return m_name; }
    UT_String GetFullDisplayName() const override { return m_name; }

    UT_Id m_id;
    UT_String m_name;
};

// The template library as the media see it: drops a fake template's content into a scene, and recovers nodes by
// path from what it was given.
class FakeLibrary : public TB_TemplateMgrInterface
{
public:
    TB_NodeInterface* TryRecover(const UT_String& path, bool) const override
    {
        // Noted before the lookup, so misses are listed as well. An empty list therefore proves
        // that the library was not asked at all.
        m_recoverAsked.push_back(path.utf8());
        auto const found = m_recoverable.find(path.utf8());
        return found == m_recoverable.end() ? nullptr : found->second;
    }

    bool DropTemplateToDopeSheet(const TB_TemplateNodeInterface& node, CDopeSheetObj& scene,
                                 CM_PaletteList&) const override
    {
        // The cast to a reference throws std::bad_cast for another kind of node, so this library
        // serves MediaLinkFakeTemplate nodes alone.
        auto const& fake = dynamic_cast<const MediaLinkFakeTemplate&>(node);
        // Counted ahead of the failure below, so a refused load counts as a drop as well.
        ++m_drops;
        // Leaves before the scene is touched: a failed drop adds no level, and m_lastLevel keeps
        // its earlier value.
        if (fake.m_frames < 0)
            return false;
        std::vector<SceneEntry> entries;
        if (fake.m_withEmptyLevel)
            entries.push_back({new FramelessLevel("Frameless", 2002), 1});
        PlacedLevel* level = nullptr;
        // With zero frames no drawing level is made, level stays null and m_lastLevel is set to
        // null with it.
        if (fake.m_frames > 0) {
            std::string const name = "In" + fake.m_name.utf8();
            // An empty box selects the plain level at its default placement, so m_placement has an
            // effect only on a template that also has a box.
            level = fake.m_box.IsEmpty() ? new PlacedLevel(name.c_str(), 2001)
                                         : new BoxedLevel(name.c_str(), 2001, fake.m_placement, fake.m_box);
            entries.push_back({level, 1});
        }
        // A plain pointer for the tests to look through; the library does not delete the level it
        // has put into the scene.
        m_lastLevel = level;
        BuildScene(scene, entries);
        if (level)
            level->SetCellDrawingId(level->CreateDrawing(), 0, static_cast<unsigned>(fake.m_frames));
        return true;
    }

    std::map<std::string, TB_NodeInterface*> m_recoverable;
    mutable std::vector<std::string> m_recoverAsked;
    mutable int m_drops = 0;
    // The drawing level of the content dropped last.
    mutable PlacedLevel* m_lastLevel = nullptr;
};

// Opens a project with the fake library installed and the templates Walk (id 41, 10 frames) and
// Run (id 42, 12 frames) registered. The expected spans in the tests follow from these two
// lengths.
class MediaTest : public OpenProject
{
protected:
    void SetUp() override
    {
        OpenProject::SetUp();
        m_manager = AS_MediaManager::GetInstance();
        m_manager->InsertTemplateNode(&m_walk);
        m_manager->InsertTemplateNode(&m_run);
    }

    AS_MediaLinkLevelObj* AddMediaLevel()
    {
        auto* level = AS_MediaLinkLevelObj::BuildLevel(UT_String("Media"), 2501);
        m_project->GetCurrentDopeSheet()->AddLevel(level);
        return level;
    }

    // Writes each sequence as "name [start,stop) offset". The stop frame is exclusive and the
    // offset is the zero-based media frame shown at the start: "Walk [16,22) 4" shows media frames
    // 4 to 9 of Walk on level frames 16 to 21.
    static std::vector<std::string> Spans(const AS_MediaLinkLevelObj& level)
    {
        std::vector<std::string> spans;
        for (const AS_MediaSequence& sequence : level.GetSequences())
            spans.push_back(sequence.GetName().utf8() + " [" + std::to_string(sequence.GetStartFrame()) + "," +
                            std::to_string(sequence.GetStopFrame()) + ") " + std::to_string(sequence.GetLinkOffset()));
        return spans;
    }

    FakeLibrary m_library;
    // Must stay declared after m_library: members are destroyed in reverse order, so the hook lets
    // go of the library before the library is gone.
    UT_Hook<TB_TemplateMgrInterface*>::ScopedOverride m_installed{TB_TemplateMgrInterface::Hook(), &m_library};
    MediaLinkFakeTemplate m_walk{41, "Walk", 10};
    MediaLinkFakeTemplate m_run{42, "Run", 12};
    AS_MediaManager* m_manager = nullptr;
};

TEST_F(MediaTest, MediaScenesTakeIdsCountingDownFromTheTop)
{
    AS_MediaObj* walk = m_manager->FindOrAddTemplate(m_walk);
    AS_MediaObj* run = m_manager->FindOrAddTemplate(m_run);
    EXPECT_EQ(walk->GetDopeSheetId(), AS_DopeSheetId(2147483647));
    EXPECT_EQ(run->GetDopeSheetId(), AS_DopeSheetId(2147483646));
    // Asking again for Walk answers the same object and uses up no further id, so the id of Run
    // still finds Run.
    EXPECT_EQ(m_manager->FindOrAddTemplate(m_walk), walk);
    EXPECT_EQ(m_manager->Find(AS_DopeSheetId(2147483646)), run);
}

TEST_F(MediaTest, SequencesMeasureOverlapAndJoinByTheirFrames)
{
    AS_MediaObj* walk = m_manager->FindOrAddTemplate(m_walk);
    // A stop frame of -1 means the full length of the media: start 10 plus the 10 frames of Walk
    // gives 20.
    AS_MediaSequence const fromLength(walk, 10, -1, 0);
    EXPECT_EQ(fromLength.GetStopFrame(), 20u);

    // The range of 3 frames from frame 5 covers 5, 6 and 7. A sequence starting at 8 only touches
    // it, while one starting at 7 shares frame 7.
    EXPECT_FALSE(AS_MediaSequence(8, 12).Overlapping(5, 3));
    EXPECT_TRUE(AS_MediaSequence(7, 12).Overlapping(5, 3));

    // A second media object over the same template, made without the manager. It shows that
    // joining needs the same media and not merely the same template.
    UT_SharedPtr<AS_MediaObj> const stranger(new AS_MediaObj(&m_walk));
    AS_MediaSequence const first(walk, 0, 10, 0);
    // The first sequence ends having shown media frame 9, so a follower at frame 10 continues it
    // only with offset 10. Offset 11 would skip a media frame, and merging the two would change
    // what is shown.
    EXPECT_TRUE(first.IsAdjacentCompatible(AS_MediaSequence(walk, 10, 15, 10)));
    EXPECT_FALSE(first.IsAdjacentCompatible(AS_MediaSequence(walk, 10, 15, 11)));
    EXPECT_FALSE(first.IsAdjacentCompatible(AS_MediaSequence(stranger.Get(), 10, 15, 10)));

    DB_MemFile file;
    // One store both writes and reads here, so the file has to be set back to its start in
    // between.
    CPersistentStore store(file, true);
    // The piece of 2 frames from level frame 6 is written relative to its own start, as 0 to 2.
    // Level frame 6 lies 3 frames into the sequence, so its offset becomes 5 + 3 = 8.
    AS_MediaSequence(walk, 3, 10, 5).CreateSequence(store, 6, 2);
    file.Reset();
    unsigned start = 0;
    unsigned stop = 0;
    unsigned link = 0;
    store >> start >> stop >> link;
    EXPECT_EQ(std::make_tuple(start, stop, link), std::make_tuple(0u, 2u, 8u));
}

TEST_F(MediaTest, TheFrameColumnAnswersWhichSequenceCoversAFrame)
{
    AS_MediaLinkLevelObj* level = AddMediaLevel();
    unsigned length = 0;
    ASSERT_TRUE(level->DropMedia(m_walk, 2, DD_DropMode(DD_DropMode::eInsert), length));
    // Walk covers [2,12). Clearing frames 5 to 7 without a shift leaves a hole, and the right part
    // keeps its place at 8 with offset 6, so each remaining frame shows what it showed before.
    level->DeleteCells(5, 3, false);
    // The count reaches far past the end: what exists from frame 10 on is removed and the surplus
    // is ignored.
    level->DeleteCells(10, 100, true);
    EXPECT_EQ(Spans(*level), (std::vector<std::string>{"Walk [2,5) 0", "Walk [8,10) 6"}));
    EXPECT_EQ(level->FirstFrame(), 2);
    EXPECT_EQ(level->LastFrame(), 9);
    // The range runs from the first to the last covered frame, 9 - 2 + 1 = 8, with the hole
    // counted in.
    EXPECT_EQ(level->Range(), 8);
    // Tries the frames on both sides of each edge, the hole, a negative frame and the first frame
    // past the end.
    for (int frame : {-1, 0, 1, 5, 6, 7, 10})
        EXPECT_EQ(level->GetMediaSequenceUnderSeq(frame, 1), nullptr) << frame;
    for (int frame : {2, 4, 8, 9})
        EXPECT_NE(level->GetMediaSequenceUnderSeq(frame, 1), nullptr) << frame;
    int mediaFrame = 0;
    // Frame 9 is one frame into [8,10) with offset 6, which is media frame 7 from zero. The answer
    // counts from one, hence 8.
    ASSERT_TRUE(level->GetCellFrameSequence(9, mediaFrame));
    EXPECT_EQ(mediaFrame, 8);
}

// One drop onto a level that starts with Walk at frame 0: the mode and frame of the drop, then the
// length that DropMedia reports and the spans it leaves.
struct DropCase
{
    const char* name;
    DD_DropMode::WriteMode mode;
    int frame;
    unsigned length;
    std::vector<std::string> spans;
};

TEST_F(MediaTest, DroppingATemplateInsertsOrFillsAsTheModeSays)
{
    // Inserting Run at 4 splits Walk, and the right part moves on by 12 to 16 and resumes at media
    // frame 4. Overwriting fills free frames only: at covered frame 4 nothing is placed and the
    // length is 0, though the drop still answers true. At 14 the next sequence starts at 20, so
    // Run is cut to 20 - 14 = 6 frames.
    std::vector<DropCase> const cases = {
        {"insert splits", DD_DropMode::eInsert, 4, 12, {"Walk [0,4) 0", "Run [4,16) 0", "Walk [16,22) 4"}},
        {"overwrite on a covered frame", DD_DropMode::eOverwrite, 4, 0, {"Walk [0,10) 0", "Walk [20,30) 0"}},
        {"overwrite into a short gap",
         DD_DropMode::eOverwrite,
         14,
         6,
         {"Walk [0,10) 0", "Run [14,20) 0", "Walk [20,30) 0"}},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A level of its own for each case, so the spans of one case do not reach the next.
        AS_MediaLinkLevelObj* level = AddMediaLevel();
        unsigned length = 0;
        level->DropMedia(m_walk, 0, DD_DropMode(DD_DropMode::eInsert), length);
        // The second Walk at [20,30) bounds the gap from 10 to 20 that the overwrite cases aim at.
        if (c.mode == DD_DropMode::eOverwrite)
            level->DropMedia(m_walk, 20, DD_DropMode(DD_DropMode::eOverwrite), length);
        EXPECT_TRUE(level->DropMedia(m_run, c.frame, DD_DropMode(c.mode), length));
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(Spans(*level), c.spans);
        // The no-cell mode is refused with false. It runs after the spans were compared, so it
        // cannot disturb them.
        EXPECT_FALSE(level->DropMedia(m_run, 0, DD_DropMode(DD_DropMode::eNoCell), length));
    }
}

TEST_F(MediaTest, DeletingFramesShiftsOrLeavesTheRest)
{
    for (bool shift : {true, false}) {
        AS_MediaLinkLevelObj* level = AddMediaLevel();
        unsigned length = 0;
        level->DropMedia(m_walk, 0, DD_DropMode(DD_DropMode::eInsert), length);
        level->DeleteCells(3, 2, shift);
        // Both ways remove media frames 3 and 4, so the second part has offset 5. With a shift it
        // closes up to frame 3; without one it stays at frame 5.
        std::vector<std::string> const expected = shift ? std::vector<std::string>{"Walk [0,3) 0", "Walk [3,8) 5"}
                                                        : std::vector<std::string>{"Walk [0,3) 0", "Walk [5,10) 5"};
        EXPECT_EQ(Spans(*level), expected);
        // Dropping the same template right at the end starts again at its first frame: no merge.
        level->DropMedia(m_walk, level->LastFrame() + 1, DD_DropMode(DD_DropMode::eInsert), length);
        EXPECT_EQ(level->GetSequences().size(), 3u);
    }
}

TEST_F(MediaTest, CellsShowTheNameWhereARunStartsAndTheFrameAfter)
{
    AS_MediaLinkLevelObj* level = AddMediaLevel();
    unsigned length = 0;
    level->DropMedia(m_walk, 0, DD_DropMode(DD_DropMode::eInsert), length);
    UT_String text;
    ASSERT_TRUE(level->GetCellName(0, text));
    EXPECT_EQ(text, UT_String("Walk"));
    // Frame 1 shows the second media frame, and the text counts from one.
    ASSERT_TRUE(level->GetCellName(1, text));
    EXPECT_EQ(text, UT_String("| 2"));
    // Frame 10 is the first one past Walk. The text still holds "| 2" from the call before, so the
    // check for an empty text shows that a failed call clears it.
    EXPECT_FALSE(level->GetCellName(10, text));
    EXPECT_TRUE(text.empty());
}

class RecordingObserver : public AS_MediaManagerObserverInterface
{
public:
    void OnUpdateMediaManager(const AS_MediaManagerUpdateData& data) override
    {
        // Keeps a copy of the name instead of the media pointer, so the record can still be read
        // after the cleanup has dropped the media.
        m_seen.emplace_back(data.m_operation, data.m_media->GetName().utf8());
    }
    std::vector<std::pair<int, std::string>> m_seen;
};

// Each of the three media stands for one case: Walk is shown by a level, Run is loaded and being
// edited, and Jump is neither. Only Jump may go, with a single notice to the observer.
TEST_F(MediaTest, CleanupDropsOnlyMediaNothingShowsOrEdits)
{
    MediaLinkFakeTemplate jump(43, "Jump", 4);
    m_manager->InsertTemplateNode(&jump);
    AS_MediaLinkLevelObj* level = AddMediaLevel();
    unsigned length = 0;
    level->DropMedia(m_walk, 0, DD_DropMode(DD_DropMode::eInsert), length);
    m_manager->FindOrAddTemplate(m_run)->Load();
    m_manager->FindOrAddTemplate(m_run)->Edit();
    m_manager->FindOrAddTemplate(jump);
    RecordingObserver observer;
    // Attached after the media were made, so the record holds nothing but what the cleanup
    // reports.
    m_manager->AttachObserver(&observer);
    m_manager->Cleanup();
    // The observer is a local of this test and has to be detached before it goes out of scope.
    m_manager->DetachObserver(&observer);
    EXPECT_EQ(observer.m_seen, (std::vector<std::pair<int, std::string>>{{1, "Jump"}}));
    EXPECT_NE(m_manager->Find(m_walk.GetId()), nullptr);
    EXPECT_NE(m_manager->Find(m_run.GetId()), nullptr);
    EXPECT_EQ(m_manager->Find(jump.GetId()), nullptr);
    // The template is a local too, so the manager must give it up before the test returns.
    m_manager->RemoveTemplateNode(jump.GetId());
}

// The -1 of a level without frames means "no frames": it neither wipes out the frames of the other levels nor makes
// a media long, and a media without levels is empty rather than two frames long. A template that cannot be loaded
// is tried once, warns once and is empty too.
TEST_F(MediaTest, EmptyAndBrokenTemplatesHaveNoFrames)
{
    MediaLinkFakeTemplate empty(44, "Empty", 0);
    MediaLinkFakeTemplate frameless(48, "Frameless", 0);
    MediaLinkFakeTemplate mixed(49, "Mixed", 5);
    MediaLinkFakeTemplate broken(45, "Broken", -1);
    frameless.m_withEmptyLevel = true;
    mixed.m_withEmptyLevel = true;
    for (MediaLinkFakeTemplate* node : {&empty, &frameless, &mixed, &broken})
        m_manager->InsertTemplateNode(node);
    EXPECT_EQ(m_manager->FindOrAddTemplate(empty)->GetLength(), 0);
    EXPECT_EQ(m_manager->FindOrAddTemplate(frameless)->GetLength(), 0);
    // The last frame of -1 from the frameless level must lose against the five frames of the
    // drawing level.
    EXPECT_EQ(m_manager->FindOrAddTemplate(mixed)->GetLength(), 5);
    EXPECT_EQ(m_manager->FindOrAddTemplate(m_walk)->GetLength(), 10);

    UT_RecordingMessageHandler handler;
    // Collects the messages from here on, so the count of one below covers the drop and both later
    // uses of the broken media.
    UT_MsgHandlerSetter const setter(&handler);
    AS_MediaLinkLevelObj* level = AddMediaLevel();
    // Starts at a value that cannot be the result, so the zero below shows that DropMedia has
    // written it.
    unsigned length = 7;
    EXPECT_TRUE(level->DropMedia(broken, 3, DD_DropMode(DD_DropMode::eInsert), length));
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(m_manager->FindOrAddTemplate(broken)->GetLength(), 0);
    // Asking for the length and loading again must not go back to the library: the failure count
    // stays at 1 and no second warning appears.
    EXPECT_FALSE(m_manager->FindOrAddTemplate(broken)->Load());
    EXPECT_EQ(broken.m_failures, 1);
    ASSERT_EQ(handler.GetMessages().size(), 1u);
    EXPECT_EQ(handler.GetMessages()[0].type, UT_MessageHandler::kWarning);
    EXPECT_NE(handler.GetMessages()[0].text.find(u"Broken"), UT_String::npos);
    for (MediaLinkFakeTemplate* node : {&empty, &frameless, &mixed, &broken})
        m_manager->RemoveTemplateNode(node->GetId());
}

// Media of files of versions 30 and 31 name their template by a path under the local or global library.
TEST_F(MediaTest, OldFilesFindTheirTemplatesByPathInsideTheLibraryOnly)
{
    MediaLinkFakeTemplate local(46, "Hop", 5, "Local/Moves/Hop");
    MediaLinkFakeTemplate outside(47, "Secret", 5);
    m_manager->InsertTemplateNode(&local);
    m_library.m_recoverable["Global/Moves/Skip"] = &m_run;
    // These entries are what a plain joining of "Global/" with the bad paths below would ask for.
    // With them planted, a null answer comes from the path being refused and not from the library
    // lacking it.
    m_library.m_recoverable["Global/../Secret"] = &outside;
    m_library.m_recoverable["Global//etc/Secret"] = &outside;
    AS_NodeMap& nodes = m_manager->GetNodeMap();

    // Hop is known through its registered node, whose full display name is "Local/Moves/Hop"; the
    // library has no entry for it. With the flag false the same path is looked for under Global
    // and is not found.
    EXPECT_EQ(nodes.CompatibilityFind(UT_String("Moves/Hop"), true), &local);
    EXPECT_EQ(nodes.CompatibilityFind(UT_String("Moves/Hop"), false), nullptr);
    // No registered node has this path as its display name, so Run can be reached only by asking
    // the library for "Global/Moves/Skip".
    EXPECT_EQ(nodes.CompatibilityFind(UT_String("Moves/Skip"), false), &m_run);
    // Forgets the questions of the valid lookups, so the empty list below speaks for the refused
    // paths alone.
    m_library.m_recoverAsked.clear();
    for (const char* path : {"../Secret", "/etc/Secret", "Moves/../../Secret", "Moves/.."})
        EXPECT_EQ(nodes.CompatibilityFind(UT_String(path), false), nullptr) << path;
    EXPECT_TRUE(m_library.m_recoverAsked.empty());
    m_manager->RemoveTemplateNode(local.GetId());
}

// The stored form of version 31: local flag, the path with backslashes, and a drag file descriptor.
std::vector<unsigned char> OldMediaBytes(const char* path)
{
    DB_MemFile file;
    CPersistentStore out(file, false);
    out << true;
    std::string const text = path;
    // The text goes out as a 32-bit byte count followed by the bare bytes, with no terminating
    // zero.
    out << static_cast<std::int32_t>(text.size());
    out.StoreBuffer(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    DD_DragTemplateFileDescriptor const descriptor;
    out.StoreObject(&descriptor);
    return BytesOf(file);
}

TEST_F(MediaTest, AnOldFilesMediaTakesTheIdOfTheTemplateItsPathNames)
{
    MediaLinkFakeTemplate local(46, "Hop", 5, "Local/Moves/Hop");
    m_manager->InsertTemplateNode(&local);
    // The first path names Hop once its backslashes are read as separators. The second climbs out
    // with ".." and must find nothing, although it ends in the same words.
    for (auto const& [path, found] : {std::pair{"Moves\\Hop", true}, std::pair{"..\\Moves\\Hop", false}}) {
        auto stream = StreamOf(OldMediaBytes(path));
        CPersistentStore in(*stream, false);
        // Set before loading, since the bytes have the layout of version 31 and would otherwise be
        // read as the present one.
        in.SetFileVersion(31);
        AS_MediaObj media;
        media.Load(in);
        // This media is a local that was never added to the manager's list, so it is handed over
        // by pointer to have its template looked up.
        m_manager->FixMediaNodePtr(true, &media);
        EXPECT_EQ(media.GetTemplateNode(), found ? &local : nullptr) << path;
        // Compares two truth values: the media must have the id of Hop when the path was found and
        // must not have it otherwise.
        EXPECT_EQ(media.GetGuid() == local.GetId(), found) << path;
    }
    m_manager->RemoveTemplateNode(local.GetId());
}

TEST_F(MediaTest, FindRootAcceptsOnlyACatalogRootOfExactlyThatName)
{
    FakeRoot root(50, "Library");
    m_manager->InsertTemplateNode(&root);
    // Three lookups: the exact name, a mere prefix of it, and the name of a registered node that
    // is a template and not a root.
    EXPECT_EQ(m_manager->GetNodeMap().FindRoot(UT_String("Library")), &root);
    EXPECT_EQ(m_manager->GetNodeMap().FindRoot(UT_String("Lib")), nullptr);
    EXPECT_EQ(m_manager->GetNodeMap().FindRoot(UT_String("Walk")), nullptr);
    m_manager->RemoveTemplateNode(root.GetId());
}

// The proof of the whole road: a template of the library plays inside a level of the scene and is composed through
// the compositor into nested render data at the media frame the level shows.
TEST_F(MediaTest, ANestedTemplateSceneIsComposedInsideItsLevel)
{
    AS_MediaLinkLevelObj* level = AddMediaLevel();
    CDopeSheetObj* scene = m_project->GetCurrentDopeSheet();
    unsigned length = 0;
    ASSERT_TRUE(level->DropMedia(m_walk, 2, DD_DropMode(DD_DropMode::eInsert), length));
    AS_DopeSheetCompositor compositor;
    // Walk is shown from frame 2. Frame 1 lies before it and must give no entry, while frame 5
    // must show media frame 5 - 2 = 3.
    for (int frame : {1, 5}) {
        AS_DopeSheetRenderData data;
        compositor.Compose(&data, scene->GetSPCompositionOrder(), frame, kNoLevelId, nullptr, false, false, false, true,
                           VL_View::CameraView);
        // Looked up by level pointer, so other entries in the rendering list do not matter.
        const MediaLinkLevelLevelInfo* media = nullptr;
        for (const MediaLinkLevelLevelInfo& entry : data.GetRenderingList())
            if (entry.m_level == level)
                media = &entry;
        if (frame == 1) {
            EXPECT_EQ(media, nullptr);
            continue;
        }
        // Fatal checks, because the lines after them go through these pointers.
        ASSERT_NE(media, nullptr);
        ASSERT_NE(media->m_renderData, nullptr);
        ASSERT_EQ(media->m_renderData->GetRenderingList().size(), 1u);
        const MediaLinkLevelLevelInfo& inner = *media->m_renderData->GetRenderingList().begin();
        EXPECT_EQ(inner.m_level->GetLevelName(), UT_String("InWalk"));
        EXPECT_EQ(inner.m_frame, 3);
    }
    // The drop and two compositions together load the template's content once.
    EXPECT_EQ(m_library.m_drops, 1);
}

TEST_F(MediaTest, ALevelDrawsTheNestedSceneAtTheMediaFrameWithItsPalettes)
{
    AS_MediaLinkLevelObj* level = AddMediaLevel();
    unsigned length = 0;
    ASSERT_TRUE(level->DropMedia(m_walk, 2, DD_DropMode(DD_DropMode::eInsert), length));
    LoggingCanvas canvas;
    CGraphicOps ops(nullptr);
    ops.SetRenderMode(false);
    ops.SetVisualCanvas(&canvas);
    // Cuts each "draw" line after its third word. The search from position 5 finds the space after
    // the level name, and the next search the one after the frame, so what remains is for example
    // "draw InWalk f3". Lines of other kinds are left out.
    auto const drawn = [&] {
        std::vector<std::string> lines;
        for (const std::string& line : canvas.m_log)
            if (line.rfind("draw ", 0) == 0)
                lines.push_back(line.substr(0, line.find(' ', line.find(' ', 5) + 1)));
        return lines;
    };
    // The log is not cleared between the two calls; the check for no lines after frame 1 is what
    // lets frame 5 expect exactly one.
    level->Draw(ops, 1);
    EXPECT_TRUE(drawn().empty());
    level->Draw(ops, 5);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"draw InWalk f3"}));
    // No palettes may remain set on the graphic ops once the nested scene has been drawn.
    EXPECT_EQ(ops.GetPalettes(), nullptr);
}

TEST_F(MediaTest, ALevelRoundTripsAndSharesTheManagersMedia)
{
    AS_MediaLinkLevelObj* level = AddMediaLevel();
    unsigned length = 0;
    level->DropMedia(m_walk, 0, DD_DropMode(DD_DropMode::eInsert), length);
    // Splits Walk, so the stored level has three sequences, the last of them with offset 4. A loss
    // of order or offset would show in the comparison.
    level->DropMedia(m_run, 4, DD_DropMode(DD_DropMode::eInsert), length);
    level->SetRotation(30.0);
    std::unique_ptr<AS_MediaLinkLevelObj> back = RoundTripObject(*level);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetSequences(), level->GetSequences());
    EXPECT_EQ(back->GetLevelName(), UT_String("Media"));
    EXPECT_EQ(back->GetRotation(), 30.0);
    EXPECT_EQ(back->LastFrame(), level->LastFrame());
    ExpectTruncationsThrow(*level, 1);

    // Every damaged byte is either read or refused with the data file's error.
    DB_MemFile file;
    {
        CPersistentStore out(file, false);
        out.StoreObject(level);
    }
    std::vector<unsigned char> const bytes = BytesOf(file);
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // Puts three values into each byte in turn: no bits set, all but the top bit, and all
        // bits.
        for (unsigned char value : {0x00, 0x7F, 0xFF}) {
            std::vector<unsigned char> damaged = bytes;
            damaged[at] = value;
            auto stream = StreamOf(damaged);
            CPersistentStore in(*stream, false);
            // Either outcome is accepted, but an exception of another type leaves the handler and
            // fails the test. An object that does load is destroyed at once, so its destructor
            // runs on the damaged state as well.
            try {
                std::unique_ptr<CPersistentObjBase> read(in.LoadDynamic());
            } catch (const DB_Exception&) {
            }
        }
    }
}

TEST_F(MediaTest, TheManagerRoundTripsItsMediaAndRefusesDamage)
{
    // Given to the manager but shown by no level, so that storing has something to leave out.
    m_manager->FindOrAddTemplate(m_walk);
    AS_MediaLinkLevelObj* level = AddMediaLevel();
    unsigned length = 0;
    level->DropMedia(m_run, 0, DD_DropMode(DD_DropMode::eInsert), length);
    DB_MemFile file;
    {
        CPersistentStore out(file, true);
        m_manager->Store(out);
    }
    std::vector<unsigned char> const bytes = BytesOf(file);
    {
        auto stream = StreamOf(bytes);
        CPersistentStore in(*stream, true);
        // A second manager apart from the singleton. It knows only the Run node, which is
        // registered before loading so that the loaded media can be tied to it.
        AS_MediaManager copy;
        copy.InsertTemplateNode(&m_run);
        copy.Load(in);
        // Walk was used by nothing and went at the store.
        ASSERT_EQ(copy.End() - copy.Begin(), 1);
        AS_MediaObj* run = copy.Begin()->Get();
        EXPECT_EQ(run->GetGuid(), m_run.GetId());
        // The dope sheet id is stored along with the media and not dealt out anew on loading.
        EXPECT_EQ(run->GetDopeSheetId(), m_manager->Find(m_run.GetId())->GetDopeSheetId());
        EXPECT_EQ(run->GetTemplateNode(), &m_run);
    }
    // Stops one byte short of the full size, as the complete data must load.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        auto stream = StreamOf(std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<long>(size)));
        CPersistentStore in(*stream, true);
        AS_MediaManager copy;
        EXPECT_THROW(copy.Load(in), DB_Exception) << size;
    }
}

TEST_F(MediaTest, RetimingHoldsAMediaFrameAndExposuresFindTheHold)
{
    AS_MediaLinkLevelObj* level = AddMediaLevel();
    unsigned length = 0;
    level->DropMedia(m_walk, 0, DD_DropMode(DD_DropMode::eInsert), length);
    int first = 0;
    int end = 0;
    // Holds media frame 4 over the 3 level frames from 4 on.
    level->SetTiming(4, 1, 3, first, end);
    // A sequence moves on one media frame per level frame, so a hold is made of neighbours that
    // start at the same offset. Frame 4 ends the first sequence, frame 5 is a sequence of its own,
    // and frame 6 starts the rest, which goes on with media frame 5 at level frame 7. The end
    // moves from 10 to 12.
    EXPECT_EQ(Spans(*level), (std::vector<std::string>{"Walk [0,5) 0", "Walk [5,6) 4", "Walk [6,12) 4"}));
    EXPECT_EQ(std::make_pair(first, end), std::make_pair(4, 7));
    int frame = 5;
    // Frame 5 is the second frame of the hold, and the argument is moved back to frame 4, where
    // the hold starts.
    EXPECT_EQ(level->GetCurrentExposure(frame), 2);
    EXPECT_EQ(frame, 4);
    std::vector<int> lengths;
    // Both ends count, so 0 to 3 gives four entries. Each is 1, as the hold starts only after
    // them.
    level->GetRangeTiming(0, 3, lengths);
    EXPECT_EQ(lengths, (std::vector<int>{1, 1, 1, 1}));

    // Frame 40 is past the last sequence. Both results are overwritten with -1, so the 4 and 7 of
    // the first call do not linger.
    level->SetTiming(40, 1, 3, first, end);
    EXPECT_EQ(std::make_pair(first, end), std::make_pair(-1, -1));
}

TEST_F(MediaTest, CellsAreNamedByMediaAndFrame)
{
    AS_MediaLinkLevelObj* level = AddMediaLevel();
    unsigned length = 0;
    level->DropMedia(m_walk, 0, DD_DropMode(DD_DropMode::eInsert), length);
    level->DropMedia(m_run, 10, DD_DropMode(DD_DropMode::eInsert), length);
    std::vector<AS_MediaName> names;
    level->GetNameCol(names);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1].m_name, UT_String("Run"));
    // One item per frame of the media, numbered from one, so the item at index 2 reads "3".
    EXPECT_EQ(names[1].m_items.size(), 12u);
    EXPECT_EQ(names[1].m_items.back(), UT_String("12"));

    // Frames 2 and 3 hold the third frame of Run.
    level->SetCellName(names[1], 2, 2, 2);
    // Naming cells overwrites them and moves nothing: Walk resumes at frame 4 with offset 4. The
    // two Run cells stay separate because the second would need offset 3 to continue the first.
    EXPECT_EQ(Spans(*level), (std::vector<std::string>{"Walk [0,2) 0", "Run [2,3) 2", "Run [3,4) 2", "Walk [4,10) 4",
                                                       "Run [10,22) 0"}));
    AS_MediaName name;
    level->GetCellName(3u, name);
    EXPECT_EQ(name.m_name, UT_String("Run"));
    EXPECT_EQ(name.m_items, (std::vector<UT_String>{UT_String("3")}));
    // For a frame past the end the name and the media are cleared; otherwise the answer for frame
    // 3 would still stand.
    level->GetCellName(40u, name);
    EXPECT_TRUE(name.m_name.empty());
    EXPECT_EQ(name.m_media, nullptr);

    // Changes the media frame shown by the sequence under frame 2 from 2 to 0 and leaves its span
    // as it was.
    EXPECT_TRUE(level->ExtendSequenceUnderSeq(2, 0));
    EXPECT_EQ(Spans(*level).at(1), "Run [2,3) 0");
}

TEST_F(MediaTest, DraggedSequencesDropIntoAnotherLevel)
{
    AS_MediaLinkLevelObj* source = AddMediaLevel();
    unsigned length = 0;
    source->DropMedia(m_walk, 0, DD_DropMode(DD_DropMode::eInsert), length);
    source->DropMedia(m_run, 10, DD_DropMode(DD_DropMode::eInsert), length);
    DB_RegisterObjList objects;
    // Takes frames 6 to 13: the last 4 frames of Walk, from media frame 6, and the first 4 of Run.
    std::unique_ptr<CPersistentObjBase> data(source->CreateSequence(6, 8, objects, DD_DragMode()));
    ASSERT_NE(data, nullptr);

    auto* target = AS_MediaLinkLevelObj::BuildLevel(UT_String("Target"), 2502);
    m_project->GetCurrentDopeSheet()->AddLevel(target);
    DD_SharedCellsBankList banks;
    auto& store = dynamic_cast<DD_DragDataStore&>(*data);
    // The data has just been written, so it is set back to its beginning before the drop reads it.
    store.RestartStore();
    ASSERT_TRUE(target->DropSequence(100, 8, *data, DD_DropMode(DD_DropMode::eInsert), banks, objects, false));
    // The pieces keep their order and offsets and are laid out from the drop frame: 100 + 4 = 104
    // and 104 + 4 = 108.
    EXPECT_EQ(Spans(*target), (std::vector<std::string>{"Walk [100,104) 6", "Run [104,108) 0"}));
    // The other level refers to the same media object; no second media of Walk is made.
    EXPECT_EQ(target->GetSequences()[0].GetMediaObj(), source->GetSequences()[0].GetMediaObj());
    EXPECT_FALSE(target->DropSequence(0, 8, *data, DD_DropMode(DD_DropMode::eNoCell), banks, objects, false));

    // Every truncation of the data is refused with the data file's error.
    std::uint32_t const total = store.GetStoreSize();
    for (std::uint32_t size = 0; size < total; ++size) {
        // One byte more than needed, so the block is not empty when size is 0. The store is given
        // the real size and never learns of the spare byte.
        auto* bytes = new unsigned char[size + 1];
        std::copy(store.GetBuffer(), store.GetBuffer() + size, bytes);
        DD_DragDataStore cut(bytes, size);
        EXPECT_THROW(target->DropSequence(0, 8, cut, DD_DropMode(DD_DropMode::eInsert), banks, objects, false),
                     DB_Exception)
            << size;
    }
}

// A library whose one template is a scene holding the given sound level.
class SoundLibrary : public TB_TemplateMgrInterface
{
public:
    explicit SoundLibrary(std::unique_ptr<AS_SoundLevel>& level) : m_level(level) {}
    TB_NodeInterface* TryRecover(const UT_String&, bool) const override { return nullptr; }
    bool DropTemplateToDopeSheet(const TB_TemplateNodeInterface&, CDopeSheetObj& scene, CM_PaletteList&) const override
    {
        // Hands the level over to the scene. Since m_level refers to the fixture's own pointer,
        // that pointer is empty afterwards, so the library can supply its sound for one load only.
        scene.AddLevel(m_level.release());
        return true;
    }
    std::unique_ptr<AS_SoundLevel>& m_level;
};

using MediaSoundTest = SoundProject;

TEST_F(MediaSoundTest, ALevelPlaysTheSoundsOfItsTemplatesWhereItShowsThem)
{
    // One second of sound fills 24 frames, which becomes the length of the media.
    ASSERT_EQ(Place("beat.wav", 1.0f, 0), 24);
    SoundLibrary library(m_level);
    UT_Hook<TB_TemplateMgrInterface*>::ScopedOverride const installed(TB_TemplateMgrInterface::Hook(), &library);
    // The count of 0 plays no part here: SoundLibrary drops its sound level without looking at the
    // node.
    MediaLinkFakeTemplate node(60, "Beat", 0);
    AS_MediaManager::GetInstance()->InsertTemplateNode(&node);
    auto* level = AS_MediaLinkLevelObj::BuildLevel(UT_String("Media"), 2501);
    m_project->GetCurrentDopeSheet()->AddLevel(level);
    unsigned length = 0;
    ASSERT_TRUE(level->DropMedia(node, 5, DD_DropMode(DD_DropMode::eInsert), length));
    EXPECT_EQ(length, 24u);
    // Clears frames 5 to 7 and leaves the sequence [8,29) with offset 3.
    level->DeleteCells(5, 3, false);

    AS_SoundCol list;
    level->GetSoundBufferIds(list, false);
    ASSERT_EQ(list.size(), 1u);
    // The sound now starts at the first frame still shown, 8, with the 3 cleared frames skipped in
    // the sound itself. The stop stays at 5 + 24 = 29.
    EXPECT_EQ(list[0].m_startFrame, 8);
    EXPECT_EQ(list[0].m_skip, 3);
    EXPECT_EQ(list[0].m_stopFrame, 29);
    AS_SoundCol streamed;
    // With the flag set the same level must report nothing, so this sound is not counted twice by
    // a caller who asks both ways.
    level->GetSoundBufferIds(streamed, true);
    EXPECT_TRUE(streamed.empty());
    AS_MediaManager::GetInstance()->RemoveTemplateNode(node.GetId());
}

TEST_F(MediaSoundTest, TheSoundTrackOfASceneTakesTheSoundsOfItsMediaLevels)
{
    ASSERT_EQ(Place("beat.wav", 1.0f, 0), 24);
    SoundLibrary library(m_level);
    UT_Hook<TB_TemplateMgrInterface*>::ScopedOverride const installed(TB_TemplateMgrInterface::Hook(), &library);
    MediaLinkFakeTemplate node(60, "Beat", 0);
    AS_MediaManager::GetInstance()->InsertTemplateNode(&node);
    auto* level = AS_MediaLinkLevelObj::BuildLevel(UT_String("Media"), 2501);
    CDopeSheetObj* scene = m_project->GetCurrentDopeSheet();
    scene->AddLevel(level);
    unsigned length = 0;
    ASSERT_TRUE(level->DropMedia(node, 5, DD_DropMode(DD_DropMode::eInsert), length));

    // Selects frames 0 to 40 across all levels, the last one found from the size of the
    // composition order.
    AS_CellIterator it(scene, scene->GetSPCompositionOrder());
    int const lastLevel = scene->GetSPCompositionOrder()->GetSize() - 1;
    it.SetSelection(AS_COVisIdx::kAllLevelsGroup, 0, 0, 40, lastLevel);
    AS_SoundCol column;
    MMX_SoundTrackExporter().BuildSoundTrackForOneScene(it, 3, column);
    ASSERT_EQ(column.size(), 1u);
    EXPECT_EQ(column[0].m_startFrame, 5);
    EXPECT_EQ(column[0].m_stopFrame, 29);
    // The value passed to the exporter comes back as the offset of the sound and does not move its
    // start or stop frame.
    EXPECT_EQ(column[0].m_offset, 3);

    // The selection now begins at frame 30, behind the stop frame 29, so the sound must not
    // appear.
    it.SetSelection(AS_COVisIdx::kAllLevelsGroup, 30, 0, 40, lastLevel);
    AS_SoundCol after;
    MMX_SoundTrackExporter().BuildSoundTrackForOneScene(it, 0, after);
    EXPECT_TRUE(after.empty());
    AS_MediaManager::GetInstance()->RemoveTemplateNode(node.GetId());
}

// The nested drawing of a boxed template: box (0, 0)-(10, 20), shown by a media level from frame 2 for its six frames
// (level frame 5 shows media frame 3).
class MediaBoundsTest : public MediaTest
{
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        // Adding two opposite corners makes the box non-empty, which is what makes FakeLibrary
        // build a BoxedLevel. It has to be done before DropMedia loads the content.
        m_boxed.m_box.AddClosed(GR_Point2d(0.0, 0.0));
        m_boxed.m_box.AddClosed(GR_Point2d(10.0, 20.0));
        m_manager->InsertTemplateNode(&m_boxed);
        m_level = AddMediaLevel();
        unsigned length = 0;
        ASSERT_TRUE(m_level->DropMedia(m_boxed, 2, DD_DropMode(DD_DropMode::eInsert), length));
        ASSERT_EQ(length, 6u);
        // The drop has loaded the content, so the library's last level is the nested one. A failed
        // assertion here keeps the test body from running with a null m_inner.
        m_inner = dynamic_cast<BoxedLevel*>(m_library.m_lastLevel);
        ASSERT_NE(m_inner, nullptr);
    }

    void TearDown() override
    {
        // m_boxed belongs to the fixture, so it is taken out of the manager while the project is
        // still open.
        m_manager->RemoveTemplateNode(m_boxed.GetId());
        MediaTest::TearDown();
    }

    // The template places its drawing at (100, 50) and the given depth.
    void PlaceAt(float z) { m_inner->m_matrix.TranslateMatrix(100.0f, 50.0f, z); }

    // Level frame 5 shows media frame 3: the nested level was asked, and about that frame only.
    void ExpectOnlyMediaFrameAsked() const
    {
        // all_of is true for an empty list, so the list must first be shown to hold something.
        ASSERT_FALSE(m_inner->m_framesAsked.empty());
        EXPECT_TRUE(std::all_of(m_inner->m_framesAsked.begin(), m_inner->m_framesAsked.end(),
                                [](int frame) { return frame == 3; }));
    }

    // About 9330, the depth at which the drawing stops being seen. The expected boxes follow the
    // scale CameraZ / (CameraZ - z): 1 in the level's plane and 2 halfway to the camera.
    static float CameraZ() { return static_cast<float>(2500.0 / std::tan(15.0 * 3.141592653589793 / 180.0)); }

    static GR_BezierPath2d Segment(GR_Point2d from, GR_Point2d to)
    {
        GR_BezierPath2d path;
        path.Append(from, true);
        path.Append(to, true);
        return path;
    }

    MediaLinkFakeTemplate m_boxed{43, "Boxed", 6};
    AS_MediaLinkLevelObj* m_level = nullptr;
    BoxedLevel* m_inner = nullptr;
};

// Nearer the camera the drawing looks larger and farther from the centre; at or behind the camera it is not seen.
TEST_F(MediaBoundsTest, TheBoxIsTheNestedDrawingsBoxAsTheCameraSeesItsPlacement)
{
    struct Case
    {
        const char* what;
        float z;
        GR_Point2d min;
        GR_Point2d max;
    };
    // Placed at (100, 50), the box is (100, 50)-(110, 70). Halfway to the camera its size and its
    // distance from the centre both double, which gives (200, 100)-(220, 140).
    for (const Case& c : {Case{"in the level's plane", 0.0f, {100.0, 50.0}, {110.0, 70.0}},
                          Case{"halfway to the camera", CameraZ() / 2.0f, {200.0, 100.0}, {220.0, 140.0}}}) {
        SCOPED_TRACE(c.what);
        // The placement is replaced and not added to: the second case expects exactly twice the
        // first one.
        PlaceAt(c.z);
        // Drops the frames asked about during set-up and the previous case, so the check below
        // concerns this GetBBox alone.
        m_inner->m_framesAsked.clear();
        GR_Box2d const box = m_level->GetBBox(5);
        ASSERT_FALSE(box.IsEmpty());
        EXPECT_NEAR(box.GetMin().x, c.min.x, 1e-3);
        EXPECT_NEAR(box.GetMin().y, c.min.y, 1e-3);
        EXPECT_NEAR(box.GetMax().x, c.max.x, 1e-3);
        EXPECT_NEAR(box.GetMax().y, c.max.y, 1e-3);
        ExpectOnlyMediaFrameAsked();
    }
    PlaceAt(CameraZ());
    EXPECT_TRUE(m_level->GetBBox(5).IsEmpty());
    PlaceAt(0.0f);
    // The level covers frames 2 to 7, so this tries both frames before it, the first one after it
    // and one far beyond.
    for (int uncovered : {0, 1, 8, 20})
        EXPECT_TRUE(m_level->GetBBox(uncovered).IsEmpty()) << uncovered;

    // The media's cube grows; it is not replaced.
    SP_Cube cube;
    cube.ExtendToInclude(VS_Vector(-5.0f, -5.0f, 0.0f));
    // Frame 7 is the last one covered. The low corner keeps the -5 that was there before, and the
    // high corner comes from the placed box.
    m_level->GetBoundingCube(7, cube);
    VS_Vector low;
    VS_Vector high;
    cube.GetMinCorner(low);
    cube.GetMaxCorner(high);
    EXPECT_EQ(low, VS_Vector(-5.0f, -5.0f, 0.0f));
    EXPECT_EQ(high, VS_Vector(110.0f, 70.0f, 0.0f));
}

// A path in the level's plane is taken back into the drawing's own plane, point by point, before the drawing is asked.
TEST_F(MediaBoundsTest, APathHitsTheNestedDrawingWhereTheCameraShowsIt)
{
    struct Case
    {
        const char* what;
        float z;
        GR_Point2d from;
        bool hit;
    };
    // The case behind the camera must stay last, because the check after the loop looks at the
    // points asked for in the final round.
    for (const Case& c : {Case{"over the placed drawing", 0.0f, {105.0, 60.0}, true},
                          Case{"over the drawing's own plane only", 0.0f, {5.0, 10.0}, false},
                          Case{"over the enlarged drawing", CameraZ() / 2.0f, {210.0, 120.0}, true},
                          Case{"where the drawing was before it came nearer", CameraZ() / 2.0f, {105.0, 60.0}, false},
                          Case{"over a drawing behind the camera", CameraZ() + 1.0f, {105.0, 60.0}, false}}) {
        SCOPED_TRACE(c.what);
        PlaceAt(c.z);
        // Cleared in each round, so the list holds the points of the current case only.
        m_inner->m_pointsAsked.clear();
        GR_BezierPath2d const path = Segment(c.from, GR_Point2d(c.from.x + 2.0, c.from.y));
        EXPECT_EQ(m_level->IsIntersecting(5, path), c.hit);
    }
    EXPECT_TRUE(m_inner->m_pointsAsked.empty()) << "a drawing behind the camera is not asked";

    PlaceAt(CameraZ() / 2.0f);
    m_inner->m_framesAsked.clear();
    // The way back halves the point and then takes off the placement: (210, 120) becomes (105, 60)
    // and then (5, 10), and 214 becomes 107 and then 7.
    ASSERT_TRUE(m_level->IsIntersecting(5, Segment({210.0, 120.0}, {214.0, 120.0})));
    ASSERT_EQ(m_inner->m_pointsAsked.size(), 2u);
    EXPECT_NEAR(m_inner->m_pointsAsked[0].x, 5.0, 1e-3);
    EXPECT_NEAR(m_inner->m_pointsAsked[0].y, 10.0, 1e-3);
    EXPECT_NEAR(m_inner->m_pointsAsked[1].x, 7.0, 1e-3);
    ExpectOnlyMediaFrameAsked();

    PlaceAt(0.0f);
    // The same place is hit when the drawing is shown; here only the frame is wrong, just before
    // and just after the sequence.
    for (int uncovered : {1, 8})
        EXPECT_FALSE(m_level->IsIntersecting(uncovered, Segment({105.0, 60.0}, {107.0, 60.0}))) << uncovered;
}

// The library's nodes reach only the media of their own template.
TEST_F(MediaTest, NodePointersAreUpdatedOnlyOnTheMediaOfTheNodesId)
{
    AS_MediaManager::MediaList media{UT_SharedPtr<AS_MediaObj>(new AS_MediaObj(&m_walk)),
                                     UT_SharedPtr<AS_MediaObj>(new AS_MediaObj(&m_run))};
    // Another node object with the id 41 of Walk, as when a template is replaced by a newer one.
    // The id alone must decide which media takes it.
    MediaLinkFakeTemplate renamedWalk(41, "Walk again", 10);
    std::for_each(media.begin(), media.end(), AS_MediaManagerObjectFunc::AS_UpdateNodePointer(&renamedWalk));
    EXPECT_EQ(media[0]->GetTemplateNode(), &renamedWalk);
    EXPECT_EQ(media[1]->GetTemplateNode(), &m_run);

    AS_MediaManagerObjectFunc::IsMediaEqual const isRun(m_run.GetId());
    EXPECT_FALSE(isRun(media[0]));
    EXPECT_TRUE(isRun(media[1]));
    // An empty pointer is answered with false instead of being followed.
    EXPECT_FALSE(isRun(UT_SharedPtr<AS_MediaObj>()));
}

TEST(MediaLinkComposition, IsInstalledAtStartUp)
{
    // No fixture and no set-up runs before this check, so the composition must have been put into
    // the hook by the program's own start.
    EXPECT_EQ(AS_MediaLinkComposition::Hook().Get(), AS_MediaLinkLevelObj::Composition());
}

// --- The sound of the media under the current cell, played on the silent output. ---

class MediaSoundPlayback : public SoundProject
{
protected:
    void SetUp() override
    {
        SoundProject::SetUp();
        m_record = std::make_shared<MMX_ManualAudioOutput::Record>();
        // The factory captures this copy and not the fixture, so each output it makes shares
        // ownership of the record that the test reads.
        auto record = m_record;
        m_output.emplace(MMX_AudioOutput::FactoryHook(),
                         [record] { return std::make_unique<MMX_ManualAudioOutput>(record); });
    }
    void TearDown() override
    {
        // Empty when a test has not called ShowMedia, in which case no node was registered.
        if (m_node)
            AS_MediaManager::GetInstance()->RemoveTemplateNode(m_node->GetId());
        // Gives the audio factory hook back before the project is closed.
        m_output.reset();
        SoundProject::TearDown();
    }

    // The media level showing the library's one template (drawings of that many frames for the fake library) from
    // frame 5; an iterator on its cells [top, bottom].
    AS_CellIterator ShowMedia(int top, int bottom, int frames = 0)
    {
        m_node = std::make_unique<MediaLinkFakeTemplate>(61, "Voices", frames);
        AS_MediaManager::GetInstance()->InsertTemplateNode(m_node.get());
        m_mediaLevel = AS_MediaLinkLevelObj::BuildLevel(UT_String("Media"), 2502);
        CDopeSheetObj* scene = m_project->GetCurrentDopeSheet();
        scene->AddLevel(m_mediaLevel);
        unsigned length = 0;
        // Not a fatal check, because those can be used only in functions that return nothing.
        EXPECT_TRUE(m_mediaLevel->DropMedia(*m_node, 5, DD_DropMode(DD_DropMode::eInsert), length));
        AS_CellIterator it(scene, scene->GetSPCompositionOrder());
        // Selecting the whole level first is how its column is found. The selection is then
        // narrowed to the frames asked for, with the current position on the top one.
        it.SetSelection(m_mediaLevel);
        const AS_COVisIdx column = it.GetLeftIdx();
        it.SetSelection(top, column, bottom, column);
        it.SetCurrentPos(top, column);
        return it;
    }

    // Plays the device's buffers one by one, each once the player has queued it, until the player lets its sound
    // go; answers the sample frames the device played by then, -1 when the player never stopped. The player's time
    // runs no further than the buffer the device plays, so where it stops depends on the buffers played alone.
    long PlayUntilStopped(MMX_MediaSoundPlayer& player)
    {
        long played = 0;
        // The limit of 1000 buffers ends the loop for a player that never stops, which is then
        // answered with -1.
        for (int buffers = 0; player.IsPlaying() && buffers < 1000; ++buffers) {
            // Also wakes when the player stops. Waiting for a buffer alone would run into the time
            // limit once nothing more is queued.
            const bool ready = MMX_WaitUntil([&] { return m_record->Queued() > 0 || !player.IsPlaying(); },
                                             std::chrono::milliseconds(20000));
            if (!ready)
                return -1;
            // Checked again because the wait may have ended with the player stopping, and a buffer
            // left over then must not be counted.
            if (!player.IsPlaying())
                break;
            // The size is read before PlayOne takes its turn with that buffer.
            played += static_cast<long>(m_record->QueuedSizes().front());
            m_record->PlayOne();
            // The player looks at its time now rather than only when its timer happens to fire.
            QMetaObject::invokeMethod(&player, "OnTimeout", Qt::DirectConnection);
        }
        return player.IsPlaying() ? -1 : played;
    }
    // Whether the player stopped once the device had played the buffer holding the stop time, and no later.
    static void ExpectStoppedAt(long played, float seconds)
    {
        // Converts the time to sample frames at 22050 per second. Half a second gives 11025, and
        // counts from 11025 to 19216 pass.
        const auto stop = static_cast<long>(seconds * 22050.0f);
        ASSERT_GE(played, 0) << "the player never stopped";
        EXPECT_GE(played, stop) << "stopped before its stop time";
        EXPECT_LT(played, stop + 8192) << "played on past its stop time";
    }

    std::shared_ptr<MMX_ManualAudioOutput::Record> m_record;
    std::optional<UT_Hook<MMX_AudioOutput::Factory>::ScopedOverride> m_output;
    std::unique_ptr<MediaLinkFakeTemplate> m_node;
    AS_MediaLinkLevelObj* m_mediaLevel = nullptr;
};

TEST_F(MediaSoundPlayback, TwoSoundCellsPlayToTheEndOfTheMedia)
{
    ASSERT_EQ(Place("low.wav", 0.5f, 0, 1000), 12);
    // Starts 2 frames after the first sound has ended and makes the media 14 + 12 = 26 frames
    // long.
    ASSERT_EQ(Place("high.wav", 0.5f, 14, 2000), 12);
    SoundLibrary library(m_level);
    UT_Hook<TB_TemplateMgrInterface*>::ScopedOverride const installed(TB_TemplateMgrInterface::Hook(), &library);
    // A single selected cell does not limit the playing to one frame: the stop time checked below
    // is that of the sequence's end.
    MMX_MediaSoundPlayer player(ShowMedia(5, 5));
    player.PlayMedia(s_rate);
    ASSERT_TRUE(player.IsPlaying());
    const AS_MediaSequence* sequence = m_mediaLevel->GetMediaSequenceUnderSeq(5, 1);
    ASSERT_NE(sequence, nullptr);
    EXPECT_FLOAT_EQ(player.GetStopTime(), static_cast<float>(sequence->GetStopFrame() - 5) / s_rate);
    player.PlayMedia(s_rate); // playing: nothing more
    ExpectStoppedAt(PlayUntilStopped(player), player.GetStopTime());
    const std::vector<std::int16_t> samples = m_record->AllSamples();
    // The two sounds were placed with the levels 1000 and 2000, so these bands tell them apart.
    // Half a second is 11025 samples, and a count above 10000 means that nearly all of each sound
    // was played.
    const auto low = std::count_if(samples.begin(), samples.end(), [](int v) { return v > 500 && v < 1500; });
    const auto high = std::count_if(samples.begin(), samples.end(), [](int v) { return v > 1500 && v < 2500; });
    EXPECT_GT(low, 10000);
    EXPECT_GT(high, 10000);
}

// The player stops itself at the range's last frame, long before the sound would end.
TEST_F(MediaSoundPlayback, ASelectedRangeStopsAtItsLastFrameNotAtTheSoundsEnd)
{
    Place("long.wav", 2.0f, 0, 1000);
    SoundLibrary library(m_level);
    UT_Hook<TB_TemplateMgrInterface*>::ScopedOverride const installed(TB_TemplateMgrInterface::Hook(), &library);
    MMX_MediaSoundPlayer player(ShowMedia(11, 17)); // media frames 6 to 12
    player.PlayMedia(s_rate);
    ASSERT_TRUE(player.IsPlaying());
    // The stop time counts from the start of the media and not from the selected range, so it is
    // 12 frames and not 6.
    EXPECT_FLOAT_EQ(player.GetStopTime(), 12.0f / s_rate);
    // The player's time starts at its start frame, 6 frames into the media.
    ExpectStoppedAt(PlayUntilStopped(player), player.GetStopTime() - 6.0f / s_rate);

    // Idle again, it plays again.
    player.PlayMedia(s_rate);
    EXPECT_TRUE(player.IsPlaying());
    // Stops the second run by hand, so the player is idle before it is destroyed.
    player.StopMedia();
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(MediaSoundPlayback, AMediaWithoutSoundStartsNoTimer)
{
    FakeLibrary library; // a template of drawings only
    UT_Hook<TB_TemplateMgrInterface*>::ScopedOverride const installed(TB_TemplateMgrInterface::Hook(), &library);
    MMX_MediaSoundPlayer player(ShowMedia(5, 5, 10));
    player.PlayMedia(s_rate);
    EXPECT_FALSE(player.IsPlaying());
    auto* timer = player.findChild<QTimer*>();
    // The timer must exist for the next check to mean anything: it was made with the player but
    // not started.
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(m_record->AllSamples().empty());
}

TEST_F(MediaSoundPlayback, NothingPlaysOffAMediaLevel)
{
    Place("beat.wav", 1.0f, 0, 1000);
    CDopeSheetObj* scene = m_project->GetCurrentDopeSheet();
    // The iterator gets no selection and the test adds no media level, so the player finds no
    // media under the current cell even though a sound has been placed.
    AS_CellIterator it(scene, scene->GetSPCompositionOrder());
    MMX_MediaSoundPlayer player(it);
    player.PlayMedia(s_rate);
    EXPECT_FALSE(player.IsPlaying());
}

} // namespace
