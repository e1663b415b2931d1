// Which media-link levels become sprites: runs of each media counted over the frames of the preparation pass, and
// sprites placed on the media frame their sequence shows.
#include "document/flash/FL_ExportMedia.h"
#include "document/flash/FL_FlashExport.h"
#include "document/flash/FL_Info.h"
#include "document/scene/AS_MediaLinkLevelObj.h"
#include "document/scene/AS_MediaObj.h"
#include "document/scene/AS_MediaSequence.h"
#include "document/scene/SceneTestSupport.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaSprite.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

// A run: the level shows the media from `first` for `count` frames.
struct MediaRun
{
    int first;
    int count;
};

class ExportMediaRuns : public OpenProject
{
protected:
    // A media-link level showing the media in the runs, each run starting on media frame 0.
    std::unique_ptr<AS_MediaLinkLevelObj> LevelShowing(AS_MediaObj* media, std::initializer_list<MediaRun> runs)
    {
        auto level = std::make_unique<AS_MediaLinkLevelObj>();
        for (MediaRun const& run : runs)
            for (int frame = 0; frame < run.count; ++frame)
                level->SetCellName(media, frame, run.first + frame, 1);
        return level;
    }

    // The preparation pass over frames 0 to 40 of the levels.
    void Prepare(std::initializer_list<AS_MediaLinkLevelObj const*> levels)
    {
        for (unsigned int frame = 0; frame <= 40; ++frame)
            for (AS_MediaLinkLevelObj const* level : levels)
                m_media.AddToSeenMediaLinkLevels(level, frame);
    }

    UT_SharedPtr<AS_MediaObj> m_first{new AS_MediaObj()};
    UT_SharedPtr<AS_MediaObj> m_second{new AS_MediaObj()};
    FL_ExportMedia m_media;
};

} // namespace

TEST_F(ExportMediaRuns, EveryRunOfAMediaCountsOnce)
{
    auto const twice = LevelShowing(m_first.Get(), {{1, 10}, {20, 11}});
    auto const once = LevelShowing(m_second.Get(), {{1, 30}});
    Prepare({twice.get(), once.get(), nullptr});
    EXPECT_EQ(m_media.GetSeenRuns(m_first.Get()), 2);
    EXPECT_EQ(m_media.GetSeenRuns(m_second.Get()), 1);
    EXPECT_FALSE(m_media.CanBeExportedAsSprite(once.get(), 5)) << "a media shown in one run stays in the timeline";
    EXPECT_FALSE(m_media.CanBeExportedAsSprite(twice.get(), 15)) << "nothing is shown there";
}

TEST_F(ExportMediaRuns, RunsOnOtherLevelsCountToo)
{
    auto const left = LevelShowing(m_first.Get(), {{0, 10}});
    auto const right = LevelShowing(m_first.Get(), {{0, 10}});
    Prepare({left.get(), right.get()});
    EXPECT_EQ(m_media.GetSeenRuns(m_first.Get()), 2);
}

// A media whose scene cannot be loaded has nothing to make a sprite of, however often it is shown.
TEST_F(ExportMediaRuns, AMediaThatCannotBeLoadedIsNeverASprite)
{
    auto const twice = LevelShowing(m_first.Get(), {{1, 10}, {20, 11}});
    Prepare({twice.get()});
    ASSERT_EQ(m_media.GetSeenRuns(m_first.Get()), 2);
    EXPECT_FALSE(m_media.CanBeExportedAsSprite(twice.get(), 5));
}

// Such a media is named once for the export's warning, and no sprite is built or placed for it.
TEST_F(ExportMediaRuns, AMediaThatCannotBeLoadedIsNamedAndNeverPlaced)
{
    auto const twice = LevelShowing(m_first.Get(), {{1, 10}, {20, 11}});
    auto const once = LevelShowing(m_second.Get(), {{1, 30}});
    Prepare({twice.get(), once.get()});
    EXPECT_EQ(m_media.MediaThatCannotBeLoaded(twice.get(), 5), m_first.Get());
    EXPECT_EQ(m_media.MediaThatCannotBeLoaded(once.get(), 5), nullptr) << "shown once, it never was to be a sprite";
    EXPECT_EQ(m_media.MediaThatCannotBeLoaded(twice.get(), 15), nullptr) << "nothing is shown there";

    FL_FlashExport engine(false, 24, 550, 400, true, false, 80, false, nullptr, nullptr, nullptr);
    std::size_t const characters = engine.GetMovie()->GetCharacterCount();
    flaFrame frame;
    float const offsets[4] = {0, 0, 0, 0};
    float const multipliers[4] = {1, 1, 1, 1};
    FL_Info const info(offsets, multipliers, VS_Matrix(), nullptr, 5, 0);
    m_media.ExportLevelAsSprite(engine, frame, 5, info, 1, *twice, 0, flaMatrix());
    EXPECT_EQ(frame.GetCharacterCount(), 0u);
    EXPECT_EQ(engine.GetMovie()->GetCharacterCount(), characters);
}

TEST(FL_ExportMedia, ASpriteIsPlacedOnTheMediaFrameItsSequenceShows)
{
    flaMovie movie;
    flaSprite sprite(movie.GetNewCharacterId(), &movie);
    flaFrame frame;
    AS_MediaSequence sequence(20, 31);
    sequence.SetLinkOffset(3);
    float const offsets[4] = {10, 0, 0, 0};
    float const multipliers[4] = {0.5f, 1, 1, 1};
    FL_Info const info(offsets, multipliers, VS_Matrix(), nullptr, 25, 0);

    FL_ExportMedia::PlaceSpriteInFrame(&sprite, frame, 4, 25, flaMatrix(2, 0, 0, 2, 0.1f, 0.2f), sequence, info);
    ASSERT_EQ(frame.GetPlacements().size(), 1u);
    flaCharacterInfo const& placed = frame.GetPlacements().begin()->second;
    EXPECT_EQ(placed.GetCharacter(), &sprite);
    EXPECT_EQ(placed.GetDepth(), 4);
    EXPECT_EQ(placed.GetSpriteFrame(), 8);
    EXPECT_EQ(placed.GetMatrix().a, 2);
    EXPECT_EQ(placed.GetColorTransform().GetMultiply()[0], 128);
    EXPECT_EQ(placed.GetColorTransform().GetAdd()[0], 10);
}
