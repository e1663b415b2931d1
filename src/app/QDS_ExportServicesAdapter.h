#pragma once

#include "app/shell/QDS_ExportServices.h"

// The shell's way to the exporters and the SWF import: the SWF and movie exporters (Preview as SWF, playback and
// File > Export with its dialog) and the SWF reader of File > Import. Offers answers yes to every service.
class QDS_ExportServicesAdapter : public QDS_ExportServices
{
public:
    bool Offers(Service service) const override;
    std::unique_ptr<QDS_MovieExporter> CreateExporter(Format format) override;
    bool DoUserExport(CAnimationSetObj* animationSet, VL_DrawingView* view, PL_FileSpec& file, bool& play,
                      UT_String& report, QWidget* parent) override;
    UT_String GetFlashFilter() override;
    std::unique_ptr<UT_Command> CreateFlashImport(PL_FileSpec const& file, UT_String const& name, CDopeSheetObj& scene,
                                                  CAnimationSetObj& animationSet, UT_Progress& progress) override;
};

// Installs the adapter for the rest of the process.
void InstallExportServices();
