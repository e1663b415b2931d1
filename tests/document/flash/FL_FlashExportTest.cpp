// The SWF export engine: frames composed and flattened into levels, levels placed at their depths, clip mattes
// masking exactly their group, the passes over several scenes and the written file.
#include "document/flash/support/FlashExportTestSupport.h"
#include "document/scene/CompositionTestSupport.h"
#include "document/scene/SceneTestSupport.h"

#include "document/flash/FL_FlashExport.h"
#include "document/flash/FL_SizeReporter.h"
#include "document/motion/CInterpolation.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_DopeSheetCompositor.h"
#include "document/scene/AS_DopeSheetRenderData.h"
#include "document/scene/AS_EffectLevel.h"
#include "document/scene/AS_ParamGroupLevel.h"
#include "document/scene/AS_SceneExportIterator.h"
#include "document/scene/FX_ClipEffect.h"
#include "document/scene/FX_ColorTransform.h"
#include "document/swfmodel/flaBitsJpegBase.h"
#include "document/swfmodel/flaCharacterInfo.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaMovie.h"
#include "foundation/database/FaultyFileSystem.h"
#include "foundation/files/PL_FileSpec.h"
#include "graphics/color/CM_PaletteList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr unsigned int kFlashEngineWidth = 550;
constexpr unsigned int kFlashEngineHeight = 400;

AS_EffectLevel* FlashEngineClip(DopeSheetLevelId id)
{
    return AS_EffectLevel::BuildLevel(UT_String("Clip"), id, new FX_ClipEffect());
}

// A colour transform that halves red, green and blue and adds the offset to red.
AS_EffectLevel* FlashEngineTint(DopeSheetLevelId id, float offset)
{
    auto* effect = new FX_ColorTransform();
    effect->UpdateRedMultiplicative(new CInterpolation(0, 0.5f, 19, 0.5f));
    effect->UpdateGreenMultiplicative(new CInterpolation(0, 0.5f, 19, 0.5f));
    effect->UpdateBlueMultiplicative(new CInterpolation(0, 0.5f, 19, 0.5f));
    effect->UpdateRedAdditive(new CInterpolation(0, offset, 19, offset));
    return AS_EffectLevel::BuildLevel(UT_String("Tint"), id, effect);
}

// One placement as a test compares it: depth, clip depth and the name of the level it came from.
struct FlashEnginePlacement
{
    int depth;
    int clipDepth;
    bool operator==(FlashEnginePlacement const&) const = default;
};

std::vector<FlashEnginePlacement> FlashEnginePlacements(flaFrame const& frame)
{
    std::vector<FlashEnginePlacement> placements;
    for (auto const& [depth, placement] : frame.GetPlacements())
        placements.push_back({depth, placement.GetClipDepth()});
    return placements;
}

// A scene composed as the export composes it, handed to an engine without camera.
class FlashEngineFrames : public ::testing::Test
{
protected:
    FlashEngineFrames()
        : m_engine(false, 24, kFlashEngineWidth, kFlashEngineHeight, false, false, 80, false, nullptr, nullptr, nullptr)
    {
        m_scene.Initialize(AS_DopeSheetId(1), UT_String("Scene"), nullptr);
        auto drawings = std::make_unique<FlashExportTestSupport::FakeDrawingExporter>(*m_engine.GetMovie());
        m_drawings = drawings.get();
        m_engine.SetDrawingExporter(std::move(drawings));
    }

    FL_FlashExport::LevelList Levels(int frame)
    {
        AS_DopeSheetCompositor compositor;
        compositor.SetIncludeSoundLevels(true);
        compositor.Compose(&m_data, m_scene.GetSPCompositionOrder(), frame, kNoLevelId, nullptr, false, false, false,
                           true, VL_View::CameraView);
        FL_FlashExport::LevelList levels;
        float const multipliers[4] = {1, 1, 1, 1};
        float const offsets[4] = {0, 0, 0, 0};
        m_engine.AddLevels(levels, m_data, static_cast<unsigned int>(frame), false, VS_Matrix(), multipliers, offsets);
        return levels;
    }

    std::vector<std::string> Names(FL_FlashExport::LevelList const& levels)
    {
        std::vector<std::string> names;
        for (auto const& level : levels)
            names.push_back(level.m_level->GetLevelName().utf8() + ":" + std::to_string(level.m_info.GetMaskCount()));
        return names;
    }

    // Renders the frame into a fresh movie frame from depth 1.
    flaFrame& Render(int frame)
    {
        flaMovie& movie = *m_engine.GetMovie();
        movie.CreateFrames(1);
        flaFrame& target = *movie.GetFrame(movie.GetFrameCount() - 1);
        int depth = 1;
        m_engine.RenderLevels(target, static_cast<unsigned int>(frame), Levels(frame), depth, 0);
        return target;
    }

    FL_FlashExport m_engine;
    FlashExportTestSupport::FakeDrawingExporter* m_drawings;
    CDopeSheetObj m_scene;
    AS_DopeSheetRenderData m_data;
};

} // namespace

// The matte's clip depth is the last depth its group used in the frame: it covers a clipped drawing that placed two
// characters, and stops short of the next level when clipped levels placed nothing.
TEST_F(FlashEngineFrames, AMatteMasksExactlyWhatItsGroupPlacedInTheFrame)
{
    BuildScene(m_scene, {{FlashExportTestSupport::MakeBitmapLevel("Front", 2101, {"f", "f", "f"}, false), 1},
                         {FlashEngineClip(2102), 1},
                         {AS_ParamGroupLevel::BuildLevel(UT_String("Group"), 2103), 2},
                         {FlashExportTestSupport::MakeVectorLevel("Matte", 2104, {"m", "m", "-"}), 3},
                         {FlashExportTestSupport::MakeVectorLevel("Text+", 2105, {"t", "-", "t"}), 2},
                         {FlashExportTestSupport::MakeVectorLevel("Gap", 2106, {"g", "-", "g"}), 2},
                         {FlashExportTestSupport::MakeBitmapLevel("Photo", 2107, {"p", "p", "p"}, true), 2}});
    EXPECT_EQ(Names(Levels(0)), (std::vector<std::string>{"Matte:4", "Photo:0", "Gap:0", "Text+:0", "Front:0"}));

    struct Row
    {
        int frame;
        std::vector<FlashEnginePlacement> expected;
    };
    for (Row const& row : {
             // Matte, photo, gap, the two characters of the text, then the level after the group.
             Row{0, {{1, 5}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}},
             // Gap and text empty: counted beforehand the clip would reach depth 4 and mask the front level at 3.
             Row{1, {{1, 2}, {2, 0}, {3, 0}}},
             // No matte drawing: its whole group is left out of the frame.
             Row{2, {{1, 0}}},
         }) {
        SCOPED_TRACE(row.frame);
        EXPECT_EQ(FlashEnginePlacements(Render(row.frame)), row.expected);
    }
}

TEST_F(FlashEngineFrames, FurtherMattesOfAGroupAndMattesThatAreNoDrawingsAreNotWritten)
{
    BuildScene(m_scene, {{FlashEngineClip(2101), 1},
                         {AS_ParamGroupLevel::BuildLevel(UT_String("Group"), 2102), 2},
                         {FlashExportTestSupport::MakeBitmapLevel("Picture", 2103, {"p"}, false), 3},
                         {FlashExportTestSupport::MakeVectorLevel("First", 2104, {"a"}), 3},
                         {FlashExportTestSupport::MakeVectorLevel("Second", 2105, {"b"}), 3},
                         {FlashExportTestSupport::MakeBitmapLevel("Inside", 2106, {"i"}, false), 2}});
    // A bitmap matte is skipped and leaves the first mark to the vector matte after it; the second vector matte is
    // skipped.
    FL_FlashExport::LevelList const levels = Levels(0);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].m_level->GetLevelName().utf8(), "First");
    EXPECT_GT(levels[0].m_info.GetMaskCount(), 0);
    EXPECT_EQ(levels[0].m_groupEnd, 2u);
    EXPECT_EQ(levels[1].m_level->GetLevelName().utf8(), "Inside");
    EXPECT_EQ(levels[1].m_groupEnd, 0u);
}

TEST_F(FlashEngineFrames, ColourTransformsReachThePlacementsInSwfTerms)
{
    BuildScene(m_scene, {{FlashEngineTint(2101, -12.7f), 1},
                         {FlashExportTestSupport::MakeBitmapLevel("Tinted", 2102, {"t"}, false), 2}});
    flaFrame const& frame = Render(0);
    ASSERT_EQ(frame.GetCharacterCount(), 1u);
    flaColorXForm const transform = frame.GetColorXFormByDepth(1);
    EXPECT_TRUE(transform.Equal(flaColorXForm(128, 128, 128, 256, -12, 0, 0, 0)));
}

TEST(FlashEngineMatrix, ShapesAreWrittenInNormalisedCoordinates)
{
    VS_Matrix const matrix = FL_FlashExport::Get12FieldsToFlashTransformation(4.0 / 3.0);
    VS_Vector const centre = matrix.TransformVector(VS_Vector(0, 0, 0));
    VS_Vector const corner = matrix.TransformVector(VS_Vector(2500, 1875, 0));
    EXPECT_FLOAT_EQ(centre.x, 0.5f);
    EXPECT_FLOAT_EQ(centre.y, 0.375f);
    EXPECT_FLOAT_EQ(corner.x, 1.0f);
    EXPECT_NEAR(corner.y, 0.0f, 1e-6);
}

namespace {

// Two scenes of a project, of 3 and 2 frames, with bitmap levels, exported through both passes as the exporter
// drives them.
class FlashEngineProject : public OpenProject
{
protected:
    void SetUp() override
    {
        OpenProject::SetUp();
        CDopeSheetObj* first = m_project->GetDopeSheetAt(0);
        first->AddLevel(
            FlashExportTestSupport::MakeBitmapLevel("Sky", first->GetNextLevelId(), {"a", "a", "b"}, false));
        first->AddLevel(
            FlashExportTestSupport::MakeBitmapLevel("Bird", first->GetNextLevelId(), {"x", "-", "x"}, true));
        CDopeSheetObj* second = AddScene("Closing");
        second->SetBackgroundColor(VS_RGBA(10, 20, 30, 255));
        second->AddLevel(FlashExportTestSupport::MakeBitmapLevel("Sea", second->GetNextLevelId(), {"s", "s"}, false));
    }

    // Both passes over the whole project; false when the file could not be written.
    bool Export(FL_FlashExport& engine, QString const& path)
    {
        return FlashExportTestSupport::ExportProject(engine, *m_project, PL_FileSpec(path.toUtf8().constData()));
    }

    QTemporaryDir m_folder;
};

// The report's items in tree order, one space of indent per level below the top.
std::vector<std::string> FlashEngineReportItems(FL_SizeReporter reporter)
{
    reporter.SortItems();
    std::vector<std::string> items;
    for (auto item = reporter.BeginItems(); item != reporter.EndItems(); ++item)
        items.push_back(std::string(static_cast<std::size_t>(reporter.GetItemLevel(item) - 1), ' ') +
                        item->GetName().utf8());
    return items;
}

} // namespace

TEST_F(FlashEngineProject, TwoScenesBecomeOneMovieThatReadsBack)
{
    FL_FlashExport engine(true, 24, kFlashEngineWidth, kFlashEngineHeight, false, false, 80, false,
                          m_project->GetMainPaletteList(), nullptr, nullptr);
    QString const path = m_folder.filePath("show.swf");
    ASSERT_TRUE(Export(engine, path));
    EXPECT_EQ(engine.GetMovie(), nullptr);

    flaMovie movie;
    ASSERT_TRUE(movie.ReadMovieFromFile(PL_FileSpec(path.toUtf8().constData()), nullptr));
    ASSERT_EQ(movie.GetFrameCount(), 5);
    // Both pictures of the sky and the bird, the sea: one JPEG each.
    EXPECT_EQ(movie.GetJPEGs().size(), 4u);
    // The second scene's background differs from the movie's: a background shape at depth 1 under its levels.
    EXPECT_EQ(movie.GetFrame(0)->GetMinDepth(), 1);
    EXPECT_EQ(movie.GetFrame(3)->GetCharacterCount(), 2u);
    EXPECT_EQ(movie.GetFrame(3)->GetMinDepth(), 1);
    EXPECT_EQ(movie.GetFrame(1)->GetCharacterCount(), 1u);

    // Scenes at the top with their frames; each level has one item for the whole export, whatever number of
    // frames show it.
    std::vector<std::string> const items = FlashEngineReportItems(*engine.GetSizeReporter());
    std::vector<std::string> scenesAndFrames;
    for (std::string const& item : items)
        if (item.front() != ' ' || item.rfind(" Frame ", 0) == 0)
            scenesAndFrames.push_back(item);
    std::string const opening = m_project->GetDopeSheetAt(0)->GetName().utf8();
    EXPECT_EQ(scenesAndFrames, (std::vector<std::string>{"Other data", opening, " Frame 1", " Frame 2", " Frame 3",
                                                         "Closing", " Frame 1", " Frame 2"}));
    EXPECT_EQ(std::count(items.begin(), items.end(), " Sky"), 1);
    EXPECT_EQ(std::count(items.begin(), items.end(), " Bird"), 1);
    EXPECT_EQ(std::count(items.begin(), items.end(), " Sea"), 1);
    EXPECT_NE(engine.GetSizeReporter()->GetHeader().utf8().find("show.swf"), std::string::npos);
}

TEST_F(FlashEngineProject, AFileThatCannotBeWrittenIsReportedAndTheOldOneStays)
{
    QString const path = m_folder.filePath("show.swf");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    FaultyFileSystem fileSystem;
    fileSystem.FailCall(FaultyFileSystem::kWrite, 1, ENOSPC);
    FileSystemGuard guard(&fileSystem);
    FL_FlashExport engine(true, 24, kFlashEngineWidth, kFlashEngineHeight, false, false, 80, false,
                          m_project->GetMainPaletteList(), nullptr, nullptr);
    EXPECT_FALSE(Export(engine, path));
    EXPECT_FALSE(engine.GetWriteError().empty());
    EXPECT_NE(engine.GetSizeReporter()->GetHeader().utf8().find("Movie size report"), std::string::npos);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"show.swf"});
}
