/*
 * Joins the shell's export and import services to the code that does the work, by forwarding calls
 * and converting argument and return types. InstallExportServices must run before the shell asks
 * the hook for this adapter. From then on CreateExporter hands out exporters wrapped as
 * QDS_MovieExporter, while the user export, the Flash filter and the Flash import go straight to
 * their own classes. The same installation gives three import services callbacks that make a
 * progress window on demand, so those services need not know the window class.
 */
#include "app/QDS_ExportServicesAdapter.h"

#include "app/export/EX_Export.h"
#include "app/export/EX_FlashExporter.h"
#include "app/export/EX_QuickTimeExporter.h"
#include "app/shell/QDSApplication.h"
#include "app/shell/QDSDocument.h"
#include "document/flash/FL_FlashImport.h"
#include "document/flash/FL_SwfImportService.h"
#include "document/import/IM_DrawingFileService.h"
#include "document/import/IM_VectorizeService.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/strings/UT_LoadString.h"
#include "foundation/strings/UT_String.h"
#include "uikit/dialogs/GUT_ProgressWnd.h"

#include <stdexcept>

namespace QDS_ExportServicesAdapterDetail {

// An exporter of the export code seen as the shell's movie exporter.
class MovieExporter : public QDS_MovieExporter
{
public:
    // Takes sole ownership. The exporter must not be null, since both calls below dereference it
    // unchecked.
    explicit MovieExporter(std::unique_ptr<EX_ExporterBase> exporter) : m_exporter(std::move(exporter)) {}

    bool PrepareExport(unsigned long fileType, PL_FileSpec const& file, AS_SceneExportIterator const& frames,
                       VL_DrawingView* view, int settings, QWidget* parent) override
    {
        // The cast checks nothing, so the caller's int must already hold a value that
        // EX_ExporterBase::Settings can represent.
        return m_exporter->PrepareExport(fileType, file, frames, view, static_cast<EX_ExporterBase::Settings>(settings),
                                         parent);
    }
    // Reaches the same exporter object as PrepareExport, so whatever that object keeps from
    // preparation is still there.
    bool DoExport(UT_Progress* progress, UT_String* report) override { return m_exporter->DoExport(progress, report); }

private:
    std::unique_ptr<EX_ExporterBase> m_exporter;
};

[[noreturn]] void ThrowNotOffered()
{
    throw std::logic_error("The export code does not offer this service yet");
}

} // namespace QDS_ExportServicesAdapterDetail

// Every service is here: movies, SWF and the export dialog out, SWF in.
bool QDS_ExportServicesAdapter::Offers(Service) const
{
    return true;
}

std::unique_ptr<QDS_MovieExporter> QDS_ExportServicesAdapter::CreateExporter(Format format)
{
    using QDS_ExportServicesAdapterDetail::MovieExporter;
    // Only QuickTimeMovie is tested for: every other Format, including one added later, gets the
    // Flash exporter until it has a branch here.
    if (format == Format::QuickTimeMovie)
        return std::make_unique<MovieExporter>(std::make_unique<EX_QuickTimeExporter>());
    return std::make_unique<MovieExporter>(std::make_unique<EX_FlashExporter>());
}

bool QDS_ExportServicesAdapter::DoUserExport(CAnimationSetObj* animationSet, VL_DrawingView* view, PL_FileSpec& file,
                                             bool& play, UT_String& report, QWidget* parent)
{
    // The dialog offers the open document's playback range.
    QDSApplication const* application = QDSApplication::Instance();
    // With no application, or no working document, the export still runs and receives null for the
    // settings manager.
    QDSDocument const* document = application ? application->GetWorkingDoc() : nullptr;
    return EX_Export::DoUserExport(animationSet, view, file, play, report, parent,
                                   document ? document->GetSettingsMgr() : nullptr);
}

UT_String QDS_ExportServicesAdapter::GetFlashFilter()
{
    UT_String filter;
    FL_FlashUtil::GetFlashFilter(filter);
    return filter;
}

// Builds the command and passes ownership to the caller; executing it is left to whoever receives
// it.
std::unique_ptr<UT_Command> QDS_ExportServicesAdapter::CreateFlashImport(PL_FileSpec const& file, UT_String const& name,
                                                                         CDopeSheetObj& scene,
                                                                         CAnimationSetObj& animationSet,
                                                                         UT_Progress& progress)
{
    return std::make_unique<FL_FlashImportCommand>(file, name, scene, animationSet, progress);
}

void InstallExportServices()
{
    // Static because the hook is given a bare pointer, which must stay valid after this function
    // returns. A second call installs the same object again.
    static QDS_ExportServicesAdapter adapter;
    QDS_ExportServices::Hook().Install(&adapter);
    // Movies dropped with undo import under a window that keeps the user out of the project until they are in.
    FL_SwfImportService::Instance().SetProgressMaker([]() -> std::unique_ptr<UT_Progress> {
        // Each call makes a new window and hands it to the caller as a UT_Progress. The title is
        // set before Show so that the window never appears without it.
        auto progress = std::make_unique<GUT_ProgressWnd>(nullptr, "import progress", true, 0);
        progress->setWindowTitle(UT_LoadString(UT_String("IDS_DD_IMPORTING_FLASH_MOVIE"), "DD_Strings").ToQString());
        progress->Show();
        return progress;
    });
    // Drawing files are read under a window that advances as they are read and can stop the reading.
    IM_DrawingFileService::Instance().SetProgressMaker([]() -> std::unique_ptr<UT_Progress> {
        auto progress = std::make_unique<GUT_ProgressWnd>(nullptr, "drawing import progress", true, 0);
        progress->setWindowTitle(UT_LoadString(UT_String("IDS_IM_IMPORTING_DRAWINGS"), "IM_Strings").ToQString());
        progress->Show();
        return progress;
    });
    // Images are vectorised under a window that can cancel between pictures.
    IM_VectorizeService::Instance().SetProgressMaker([]() -> std::unique_ptr<UT_Progress> {
        auto progress = std::make_unique<GUT_ProgressWnd>(nullptr, "vectorize progress", true, 0);
        progress->setWindowTitle(UT_LoadString(UT_String("IDS_IM_BMP_IMPORT"), "IM_Strings").ToQString());
        progress->Show();
        return progress;
    });
}
