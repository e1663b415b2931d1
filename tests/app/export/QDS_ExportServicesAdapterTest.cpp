// The export code as the shell reaches it: installed at start-up, offering the SWF exporter and nothing it has not
// got, and the exporter it hands out writing the movie through the shell's two steps.
#include "document/flash/support/FlashExportTestSupport.h"
#include "document/scene/SceneTestSupport.h"
#include "foundation/support/ScratchHome.h"

#include "app/QDS_ExportServicesAdapter.h"
#include "app/shell/QDS_MovieExporter.h"
#include "document/scene/AS_SceneExportIterator.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/swfmodel/flaMovie.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_String.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks the export service found in the global hook, then runs one whole SWF export through it.
// The first test asks the service what it offers. The second builds a level, points a frame
// iterator at the project, prepares and performs the export, and reads the written file back with
// flaMovie. Both take the service from the hook without installing it themselves.
class ExportServicesAdapterTest : public OpenProject
{
protected:
    void TearDown() override
    {
        // Runs while m_home still exists, since members are destroyed only after TearDown, and
        // before the base fixture takes the project down.
        PR_Preferences::ClearInstance();
        OpenProject::TearDown();
    }

    ScratchHome m_home;
};

} // namespace

TEST_F(ExportServicesAdapterTest, IsInstalledAtStartAndOffersEveryService)
{
    QDS_ExportServices* services = QDS_ExportServices::Hook().Get();
    // The cast gives null for an empty hook as well as for a service of another type, so this one
    // check guards the calls below.
    ASSERT_NE(dynamic_cast<QDS_ExportServicesAdapter*>(services), nullptr);
    using Service = QDS_ExportServices::Service;
    for (Service offered : {Service::FlashMovie, Service::QuickTimeMovie, Service::UserExport, Service::FlashImport})
        EXPECT_TRUE(services->Offers(offered)) << static_cast<int>(offered);
    EXPECT_TRUE(services->GetFlashFilter().starts_with(UT_String("Flash (*.swf);;")));
    EXPECT_NE(services->CreateExporter(QDS_ExportServices::Format::QuickTimeMovie), nullptr);
}

TEST_F(ExportServicesAdapterTest, TheSwfExporterWritesTheMovieWithItsReport)
{
    CDopeSheetObj* scene = m_project->GetDopeSheetAt(0);
    // Two cells, a and b, make a two-frame scene; the report line for frame 2 and the frame count
    // read back both rest on this.
    scene->AddLevel(FlashExportTestSupport::MakeBitmapLevel("Sky", scene->GetNextLevelId(), {"a", "b"}, true));
    AS_SceneExportIterator frames;
    frames.InitIterator(m_project.get(), true, -1, -1);
    QTemporaryDir folder;
    PL_FileSpec const file(folder.filePath("preview.swf").toUtf8().constData());

    std::unique_ptr<QDS_MovieExporter> exporter =
        QDS_ExportServices::Hook().Get()->CreateExporter(QDS_ExportServices::Format::FlashMovie);
    ASSERT_NE(exporter, nullptr);
    ASSERT_TRUE(exporter->PrepareExport(0, file, frames, nullptr, 0, nullptr));
    UT_String report;
    ASSERT_TRUE(exporter->DoExport(nullptr, &report));
    EXPECT_NE(report.utf8().find("Frame 2\t"), std::string::npos) << report.utf8();
    flaMovie movie;
    ASSERT_TRUE(movie.ReadMovieFromFile(file, nullptr));
    EXPECT_EQ(movie.GetFrameCount(), 2);
}
