// A movie of our export, played: its frames, imported into a project of their own and rendered, look like the scene
// they came from, and the user's project is left as it was.
#include "document/flash/support/FlashExportTestSupport.h"
#include "document/scene/SceneTestSupport.h"
#include "document/swfmodel/SwfTestSupport.h"

#include "document/flash/FL_FlashExport.h"
#include "document/flash/FL_SwfPlaybackSource.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Exports a three-frame scene to a movie file, opens that file as a playback source and compares
// its pictures with renderings of the scene. The fixture builds the scene and can store it with
// its palettes as bytes, which shows whether playback changed the project. Two further tests feed
// the source handmade files: a movie with a background but no frames, and data that is no movie.
constexpr int kPlaybackWidth = 400;
constexpr int kPlaybackHeight = 300;

class SwfPlaybackSourceTest : public OpenProject
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the scene is taken from m_project.
        OpenProject::SetUp();
        m_scene = m_project->GetDopeSheetAt(0);
        FlashExportTestSupport::AddSolidPalette(*m_scene->GetPalList(), "Inks", {{41, 200, 20, 20}, {42, 20, 20, 200}});
        // The walker moves one box width to the right per frame, so a picture from the wrong frame
        // would not match.
        FlashExportTestSupport::AddBoxLevel(
            *m_scene, "Walker", {{-2000, -1000, -1000, 0, 41}, {-1000, -1000, 0, 0, 41}, {0, -1000, 1000, 0, 41}});
        FlashExportTestSupport::AddBoxLevel(
            *m_scene, "Sky",
            {{-2200, 500, 2200, 1200, 42}, {-2200, 500, 2200, 1200, 42}, {-2200, 400, 2200, 1100, 42}});
    }

    std::vector<unsigned char> Stored() const
    {
        // The inner block ends the store's life before the bytes are read from the file.
        DB_MemFile file;
        {
            CPersistentStore store(file, true);
            m_scene->Store(store);
            m_scene->GetPalList()->Store(store);
        }
        return BytesOf(file);
    }

    // The scene's frame through a camera of the movie's size.
    QImage Original(int frame)
    {
        return FlashExportTestSupport::RenderThroughCamera(*m_scene, frame, kPlaybackWidth, kPlaybackHeight);
    }

    CDopeSheetObj* m_scene = nullptr;
    QTemporaryDir m_folder;
};

TEST_F(SwfPlaybackSourceTest, AnExportedMovieShowsTheScenesFramesAndLeavesTheProjectAlone)
{
    QString const path = m_folder.filePath("scene.swf");
    {
        FL_FlashExport engine(true, 12, kPlaybackWidth, kPlaybackHeight, false, true, 90, false, m_scene->GetPalList(),
                              nullptr, nullptr);
        ASSERT_TRUE(FlashExportTestSupport::ExportProject(engine, *m_project, PL_FileSpec(path.toUtf8().constData())));
    }
    // Taken after the export, so that a difference later on can come from the playback alone.
    std::vector<unsigned char> const before = Stored();
    FL_SwfPlaybackSource source(PL_FileSpec(path.toUtf8().constData()));
    EXPECT_EQ(source.GetWidth(), kPlaybackWidth);
    EXPECT_EQ(source.GetHeight(), kPlaybackHeight);
    ASSERT_EQ(source.GetFrameCount(), 3);
    // 3 frames at 12 per second last 0.25 seconds.
    EXPECT_DOUBLE_EQ(source.GetDuration(), 0.25);
    for (int frame = 0; frame < 3; ++frame) {
        QImage const original = Original(frame);
        // The half frame aims at the middle of the frame's time, away from the borders where
        // rounding could pick a neighbour. Frame 1, for example, is asked for at 0.125 s.
        QImage const played = source.PictureAt((frame + 0.5) / 12.0);
        EXPECT_FALSE(played.hasAlphaChannel()) << "a player shows the movie opaque";
        EXPECT_GE(FlashExportTestSupport::ShareAlike(original, played), 0.98) << frame;
        // HasFailure stays true once a check has failed, so the pictures of later frames are kept
        // too, even if those match.
        if (::testing::Test::HasFailure()) {
            original.save(m_folder.filePath(QString("original%1.png").arg(frame)));
            played.save(m_folder.filePath(QString("played%1.png").arg(frame)));
            // Without this the temporary folder, and the saved pictures with it, would go when the
            // fixture is destroyed.
            m_folder.setAutoRemove(false);
        }
    }
    EXPECT_NEAR(source.NextPictureTime(0.0), 1.0 / 12, 1e-9);
    // 0.2 s lies in the last frame, which runs from 2/12 to 0.25 s. No picture follows it, so the
    // answer is the duration.
    EXPECT_EQ(source.NextPictureTime(0.2), source.GetDuration());
    EXPECT_EQ(Stored(), before);
    // Playback works with a project of its own, yet the global pointer must still name the user's
    // project afterwards.
    EXPECT_EQ(CAnimationSetObj::s_pAS, m_project.get());
}

// A movie of no frames, as an empty scene exports, shows its background colour, not black.
TEST_F(SwfPlaybackSourceTest, AMovieWithoutFramesShowsItsBackground)
{
    QString const path = m_folder.filePath("empty.swf");
    // The one tag carries three bytes, the red, green and blue of the background. The size is
    // given in twips, 20 to a pixel, so 4000 x 3000 becomes the 200 x 150 picture expected below.
    ASSERT_TRUE(SwfTest::WriteFile(
        path, SwfTest::Movie(SwfTest::Join({SwfTest::TagHeader(9, 3), {250, 240, 20}}), 0, 4000, 3000)));
    FL_SwfPlaybackSource source(PL_FileSpec(path.toUtf8().constData()));
    EXPECT_EQ(source.GetFrameCount(), 0);
    QImage const picture = source.PictureAt(0.0);
    ASSERT_EQ(picture.size(), QSize(200, 150));
    for (QPoint const at : {QPoint(0, 0), QPoint(100, 75), QPoint(199, 149)})
        EXPECT_EQ(picture.pixel(at), qRgb(250, 240, 20)) << at.x() << "," << at.y();
}

TEST_F(SwfPlaybackSourceTest, AFileThatIsNoMovieHasNoSource)
{
    QString const path = m_folder.filePath("bad.swf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The signature and version byte look like a movie's but the rest does not, so checking the
    // first letters is not enough to refuse it.
    file.write("FWS\x06not really a movie");
    file.close();
    EXPECT_THROW(FL_SwfPlaybackSource(PL_FileSpec(path.toUtf8().constData())), std::runtime_error);
    // A file that cannot be found is reported with the same exception type as one that cannot be
    // read as a movie.
    EXPECT_THROW(FL_SwfPlaybackSource(PL_FileSpec(m_folder.filePath("missing.swf").toUtf8().constData())),
                 std::runtime_error);
}

} // namespace
