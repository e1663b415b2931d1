#include "app/QDS_ExportServicesAdapter.h"

#include "app/export/EX_Export.h"
#include "app/export/EX_FlashExporter.h"
#include "app/export/EX_QuickTimeExporter.h"
#include "app/shell/QDSApplication.h"
#include "app/shell/QDSDocument.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/strings/UT_String.h"

#include <stdexcept>

namespace QDS_ExportServicesAdapterDetail {

// An exporter of the export code seen as the shell's movie exporter.
class MovieExporter : public QDS_MovieExporter
{
public:
    explicit MovieExporter(std::unique_ptr<EX_ExporterBase> exporter) : m_exporter(std::move(exporter)) {}

    bool PrepareExport(unsigned long fileType, PL_FileSpec const& file, AS_SceneExportIterator const& frames,
                       VL_DrawingView* view, int settings, QWidget* parent) override
    {
        return m_exporter->PrepareExport(fileType, file, frames, view, static_cast<EX_ExporterBase::Settings>(settings),
                                         parent);
    }
    bool DoExport(UT_Progress* progress, UT_String* report) override { return m_exporter->DoExport(progress, report); }

private:
    std::unique_ptr<EX_ExporterBase> m_exporter;
};

[[noreturn]] void ThrowNotOffered()
{
    throw std::logic_error("The export code does not offer this service yet");
}

} // namespace QDS_ExportServicesAdapterDetail

bool QDS_ExportServicesAdapter::Offers(Service service) const
{
    return service != Service::FlashImport;
}

std::unique_ptr<QDS_MovieExporter> QDS_ExportServicesAdapter::CreateExporter(Format format)
{
    using QDS_ExportServicesAdapterDetail::MovieExporter;
    if (format == Format::QuickTimeMovie)
        return std::make_unique<MovieExporter>(std::make_unique<EX_QuickTimeExporter>());
    return std::make_unique<MovieExporter>(std::make_unique<EX_FlashExporter>());
}

bool QDS_ExportServicesAdapter::DoUserExport(CAnimationSetObj* animationSet, VL_DrawingView* view, PL_FileSpec& file,
                                             bool& play, UT_String& report, QWidget* parent)
{
    // The dialog offers the open document's playback range.
    QDSApplication const* application = QDSApplication::Instance();
    QDSDocument const* document = application ? application->GetWorkingDoc() : nullptr;
    return EX_Export::DoUserExport(animationSet, view, file, play, report, parent,
                                   document ? document->GetSettingsMgr() : nullptr);
}

UT_String QDS_ExportServicesAdapter::GetFlashFilter()
{
    QDS_ExportServicesAdapterDetail::ThrowNotOffered();
}

std::unique_ptr<UT_Command> QDS_ExportServicesAdapter::CreateFlashImport(PL_FileSpec const&, UT_String const&,
                                                                         CDopeSheetObj&, CAnimationSetObj&,
                                                                         UT_Progress&)
{
    QDS_ExportServicesAdapterDetail::ThrowNotOffered();
}

void InstallExportServices()
{
    static QDS_ExportServicesAdapter adapter;
    QDS_ExportServices::Hook().Install(&adapter);
}
