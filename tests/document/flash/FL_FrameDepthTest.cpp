// Which level each object of a frame goes to: the master frame, the spare levels and the accumulating shift, frames
// with more objects than levels, and the objects the drawing importer takes from a real display walk.
#include "document/flash/support/FrameDepthReference.h"

#include "document/flash/FL_FlashImportCharacter.h"
#include "document/flash/FL_FlashImportPalette.h"
#include "document/flash/FL_FrameDepth.h"
#include "document/swfmodel/flaCharacterInfo.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaGeometry.h"
#include "document/swfmodel/flaMovie.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/vector/VS_Matrix.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

using FrameDepthTag = FL_FrameDepthObjects::ObjectDepthTag;

constexpr unsigned kDepthA = 11;
constexpr unsigned kDepthB = 12;
constexpr unsigned kDepthC = 13;
constexpr unsigned kDepthD = 14;
constexpr unsigned kDepthE = 15;
// Never part of a master order given to Prepare, so an object showing it has no master position to
// move up to.
constexpr unsigned kDepthX = 99;

// Frames that show the characters given, listed top first so that sorting by place matters; places are 10 apart.
class FrameDepthTestObjects : public FL_FrameDepthObjects
{
public:
    void Show(flaFrame const* frame, std::vector<unsigned> const& characters)
    {
        std::vector<FrameDepthTag>& tags = m_frames[frame];
        // Counts down, the body seeing size - 1 to 0: three characters are stored with places 20,
        // 10, 0. The place comes from the index in the argument, so the first character given is
        // the bottom one.
        for (std::size_t index = characters.size(); index-- > 0;)
            tags.push_back({characters[index], static_cast<std::int32_t>(10 * index)});
    }
    // Appends and leaves what tags already holds. A frame that was never shown adds nothing,
    // matching the 0 that ObjectCount reports for it.
    void ListObjects(std::vector<FrameDepthTag>& tags, flaFrame const& frame) const override
    {
        auto const found = m_frames.find(&frame);
        if (found != m_frames.end())
            tags.insert(tags.end(), found->second.begin(), found->second.end());
    }
    unsigned ObjectCount(flaFrame const& frame) const override
    {
        auto const found = m_frames.find(&frame);
        return found == m_frames.end() ? 0 : static_cast<unsigned>(found->second.size());
    }

private:
    std::map<flaFrame const*, std::vector<FrameDepthTag>> m_frames;
};

// A movie whose frame 0 shows the master order, over `levels` levels numbered from 2001.
class FrameDepthTestSetup
{
public:
    // Call once per setup and before Levels: a second call would append the ids from 2001 again.
    // Frame 1 exists but is not listed in m_objects, so it counts as a frame without objects while
    // the master order is built.
    void Prepare(std::size_t levels, std::vector<unsigned> const& master)
    {
        m_movie.CreateFrames(2);
        for (std::size_t index = 0; index < levels; ++index)
            m_levels.push_back(static_cast<DopeSheetLevelId>(2001 + index));
        m_objects.Show(m_movie.GetFrame(0), master);
        m_depth.BuildMasterDepth(m_movie, &m_objects);
    }

    // The level index of every object of a frame showing the characters, bottom first.
    std::vector<int> Levels(std::vector<unsigned> const& characters)
    {
        FrameDepthTestObjects objects;
        objects.Show(m_movie.GetFrame(1), characters);
        m_depth.PrepareFrameDepth(*m_movie.GetFrame(1), &objects);
        std::vector<int> levels;
        for (std::size_t index = 0; index < characters.size(); ++index)
            levels.push_back(m_depth.FindLevelIndex(static_cast<unsigned>(10 * index)));
        return levels;
    }

    flaMovie m_movie;
    std::vector<DopeSheetLevelId> m_levels;
    FrameDepthTestObjects m_objects;
    // Constructed while m_levels is still empty, yet the tests expect the ids that Prepare adds
    // later, so it has to work on this very vector. m_levels must therefore stay declared above
    // it.
    FL_FrameDepth m_depth{m_levels};
};

} // namespace

TEST(FrameDepth, ObjectsMoveUpTowardsTheirMasterPositionAsFarAsSpareLevelsAllow)
{
    struct Case
    {
        std::size_t levels;
        std::vector<unsigned> master;
        std::vector<unsigned> frame;
        std::vector<int> expected;
    };
    std::vector<unsigned> const abc{kDepthA, kDepthB, kDepthC};
    std::vector<unsigned> const abcde{kDepthA, kDepthB, kDepthC, kDepthD, kDepthE};
    // Spare levels are levels minus objects. An object's distance from its own index to its master
    // position adds to the shift, up to the spare count. B and D over five levels leave 3 spare:
    // B, index 0 and position 1, shifts by 1 to level 1; D, index 1 and position 3, adds 2, so the
    // shift is 3 and it goes to 4, above its master position. X adds no shift.
    for (Case const& c :
         {Case{3, abc, abc, {0, 1, 2}}, Case{3, abc, {kDepthC}, {2}}, Case{3, abc, {kDepthB, kDepthC}, {1, 2}},
          Case{3, abc, {kDepthA, kDepthC}, {0, 2}}, Case{5, abcde, {kDepthB, kDepthD}, {1, 4}},
          Case{3, abc, {kDepthX, kDepthX, kDepthX}, {0, 1, 2}}, Case{3, abc, {kDepthX}, {0}},
          Case{4, {kDepthA, kDepthB, kDepthC, kDepthC}, {kDepthC, kDepthC}, {2, 3}}}) {
        FrameDepthTestSetup fresh;
        fresh.Prepare(c.levels, c.master);
        EXPECT_EQ(fresh.m_depth.GetMasterOrder(), c.master);
        EXPECT_EQ(fresh.Levels(c.frame), c.expected) << c.frame.size() << " objects over " << c.levels << " levels";
        // None of the cases has more objects than levels, so no index is -1 here and index n must
        // pair with id 2001 + n.
        std::vector<int> const levels = fresh.Levels(c.frame);
        for (std::size_t index = 0; index < levels.size(); ++index)
            EXPECT_EQ(fresh.m_depth.FindDepthLevel(static_cast<unsigned>(10 * index)), 2001 + levels[index]);
    }
}

// A clone the scene refused leaves fewer levels than the fullest frame has objects: the objects beyond the last
// level, and places the frame does not hold, answer "no level" instead of reading past the lists.
TEST(FrameDepth, ObjectsBeyondTheLastLevelAndUnknownPlacesHaveNoLevel)
{
    FrameDepthTestSetup setup;
    setup.Prepare(2, {kDepthA, kDepthB});
    FL_FrameDepth const& m_depth = setup.m_depth;
    EXPECT_EQ(setup.Levels({kDepthA, kDepthB, kDepthC}), (std::vector<int>{0, 1, -1}));
    // Place 20 belongs to the third object, which found both levels taken; place 5 falls between
    // the objects at 0 and 10 and belongs to none.
    EXPECT_EQ(m_depth.FindDepthLevel(20), kNoLevelId);
    EXPECT_EQ(m_depth.FindDepthLevel(5), kNoLevelId);
    EXPECT_EQ(m_depth.FindLevelIndex(12345), -1);
    EXPECT_EQ(m_depth.GetLevel(1), 2002);
    EXPECT_EQ(m_depth.GetLevel(2), kNoLevelId);

    FL_FrameDepth none(setup.m_levels);
    EXPECT_EQ(none.FindDepthLevel(0), kNoLevelId); // before any frame
}

TEST(FrameDepthMaster, TheFirstCandidateWithTheHighestScoreIsTheMaster)
{
    struct Case
    {
        std::vector<std::vector<unsigned>> frames;
        std::vector<unsigned> expected;
    };
    for (Case const& c : {Case{{{kDepthA, kDepthB}, {kDepthB, kDepthA}, {kDepthA, kDepthB}}, {kDepthA, kDepthB}},
                          Case{{{kDepthB, kDepthA}, {kDepthA, kDepthB}}, {kDepthB, kDepthA}},
                          Case{{{kDepthA, kDepthC}, {kDepthB, kDepthC}, {kDepthB, kDepthA}}, {kDepthB, kDepthC}},
                          Case{{}, {kDepthX}}}) {
        // Preset so that the case without frames shows the argument left alone. In the third case
        // B C wins by equal characters in equal positions: it shares one with A C and one with B
        // A, 2 in all, while each of those scores 1.
        std::vector<unsigned> master{kDepthX};
        FindMasterFrame(master, c.frames);
        EXPECT_EQ(master, c.expected);
    }
}

TEST(FrameDepthMaster, CountingByPositionChoosesAsThePairwiseScoringDoes)
{
    std::mt19937 random(12);
    for (int round = 0; round < 40; ++round) {
        // Only two to six different ids, over frames of one to seven objects, make equal scores
        // likely, which is where the two versions could choose differently. The number of frames
        // grows from 1 to 118.
        std::uniform_int_distribution<unsigned> id(1, 2 + round % 5);
        std::vector<std::vector<unsigned>> frames(1 + round * 3, std::vector<unsigned>(1 + round % 7));
        for (auto& frame : frames)
            for (unsigned& character : frame)
                character = id(random);
        std::vector<unsigned> fast;
        std::vector<unsigned> pairwise;
        FindMasterFrame(fast, frames);
        PairwiseMasterFrame(pairwise, frames);
        EXPECT_EQ(fast, pairwise) << round;
    }
}

// The real display walk: shapes placed at depths 5, 2 and 9 are listed bottom to top with their walk positions;
// characters no frame shows are not objects.
TEST(FrameDepthDrawing, TheDrawingObjectsAreTheShownCharactersInWalkOrder)
{
    flaMovie movie;
    std::vector<flaCharacter*> shapes;
    for (int index = 0; index < 4; ++index) {
        auto shape = std::make_unique<flaGeometry>(movie.GetNewCharacterId());
        shapes.push_back(shape.get());
        movie.AddNewCharacter(std::move(shape));
    }
    movie.CreateFrames(2);
    // The order of placing differs from the order of depth: ids 1, 2, 3 go to depths 5, 2, 9,
    // hence 2, 1, 3 from bottom to top. The fourth shape is placed nowhere.
    for (auto [shape, depth] : {std::pair{0, 5}, {1, 2}, {2, 9}})
        movie.GetFrame(0)->PlaceNewCharacterInFrame(flaCharacterInfo(shapes[shape], depth, flaMatrix(), -1));
    movie.GetFrame(1)->PlaceNewCharacterInFrame(flaCharacterInfo(shapes[2], 1, flaMatrix(), -1));
    CM_PaletteList palettes(false);
    FL_FlashImportPalette colours(movie, palettes, UT_String("Walk"));
    VS_Matrix const matrix;
    FL_DrawingCharacterType const characters(movie, colours, matrix);
    EXPECT_FALSE(characters.CanImport(shapes[3]));
    FL_FrameDepthDrawing const objects(&characters);
    EXPECT_EQ(objects.ObjectCount(*movie.GetFrame(0)), 3u);
    std::vector<FrameDepthTag> tags;
    objects.ListObjects(tags, *movie.GetFrame(0));
    std::vector<unsigned> order;
    BuildFrameDepth(order, *movie.GetFrame(0), tags);
    EXPECT_EQ(order, (std::vector<unsigned>{2, 1, 3}));
    // Strictly rising, because two objects with the same place could not be told apart when a
    // level is looked up by place.
    for (std::size_t index = 1; index < tags.size(); ++index)
        EXPECT_LT(tags[index - 1].place, tags[index].place);

    std::vector<DopeSheetLevelId> const levels{2001, 2002, 2003};
    FL_FrameDepth depth(levels);
    depth.BuildMasterDepth(movie, &objects);
    EXPECT_EQ(depth.GetMasterOrder(), order);
    // Frame 1 has one object for three levels, so 2 are spare: character 3 has master position 2
    // and moves from index 0 to index 2, although its depth in this frame is only 1.
    depth.PrepareFrameDepth(*movie.GetFrame(1), &objects);
    std::vector<FrameDepthTag> lone;
    objects.ListObjects(lone, *movie.GetFrame(1));
    ASSERT_EQ(lone.size(), 1u);
    EXPECT_EQ(depth.FindDepthLevel(static_cast<unsigned>(lone[0].place)), 2003); // character 3 sits on top
}
