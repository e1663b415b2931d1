/*
 * Runs one export from the user's choice to the written file. DoUserExport offers the formats of
 * newly made exporters in a dialog, checks that there are frames to export and that the target may
 * be replaced, then hands the dialog's choices to the selected exporter, which prepares and
 * performs the work. Every early return leaves file and launchPlayer as they were reset at the
 * start, since they get their values only after DoExport has succeeded.
 */
#include "app/export/EX_Export.h"

#include "app/export/EX_ExportDialog.h"
#include "app/export/EX_FlashExporter.h"
#include "app/export/EX_QuickTimeExporter.h"
#include "document/scene/AS_SceneExportIterator.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/dialogs/GUT_ProgressWnd.h"

#include <memory>
#include <vector>

namespace EX_ExportDetail {

std::vector<std::unique_ptr<EX_ExporterBase>> CreateExporters()
{
    // The order here is the order of the format list, whose first entry is selected when no
    // remembered format matches.
    std::vector<std::unique_ptr<EX_ExporterBase>> exporters;
    exporters.push_back(std::make_unique<EX_FlashExporter>());
    exporters.push_back(std::make_unique<EX_QuickTimeExporter>());
    return exporters;
}

// Whether the user lets an existing file be replaced.
bool MayReplace(PL_FileSpec const& file)
{
    if (file.TestAccess(false) != 0)
        return true;
    UT_String const text =
        UT_FormatMessage(UT_LoadString(UT_String("IDS_GUT_FILENAME_EXIST"), "GUT_Strings"), file.GetDisplayName());
    return UT_MessageBox(UT_MessageHandler::kInformation, UT_LoadString(UT_String("IDS_GUT_SAVE_AS"), "GUT_Strings"),
                         text, UT_String("Yes"), UT_String("No")) == 1;
}

} // namespace EX_ExportDetail

bool EX_Export::DoUserExport(CAnimationSetObj* project, VL_DrawingView* view, PL_FileSpec& file, bool& launchPlayer,
                             UT_String& report, QWidget* parent, SPO_SettingsMgr const* playback)
{
    using namespace EX_ExportDetail;
    file = PL_FileSpec();
    launchPlayer = false;
    report.clear();
    // Owns the exporters and must outlive the dialog, which keeps only the raw pointers from
    // offered.
    std::vector<std::unique_ptr<EX_ExporterBase>> const exporters = CreateExporters();
    std::vector<EX_ExporterBase*> offered;
    for (auto const& exporter : exporters)
        offered.push_back(exporter.get());

    EX_ExportDialog dialog(offered, project, playback, parent);
    if (dialog.Exec() != 1 || !dialog.GetExporter())
        return false;
    PL_FileSpec chosen;
    dialog.GetFileSpec(chosen);
    AS_SceneExportIterator scenes;
    dialog.GetIterator(scenes);
    // The dialog has already stored its choices as preferences, so they are remembered even when
    // the export stops here or at a later step.
    if (scenes.GetTotalNbOfFrames() == 0) {
        UT_MessageBox(UT_MessageHandler::kInformation, UT_String(),
                      UT_LoadString(UT_String("IDS_MMX_NOTHING_TO_EXPORT"), "MMX_Strings"));
        return false;
    }
    if (!MayReplace(chosen))
        return false;
    EX_ExporterBase* exporter = dialog.GetExporter();
    if (!exporter->PrepareExport(dialog.GetFormat(), chosen, scenes, view, dialog.GetExporterSettings(), parent))
        return false;
    GUT_ProgressWnd progress(parent, "export progress", false, 0);
    progress.setWindowTitle(UT_LoadString(UT_String("Exporting"), nullptr).ToQString());
    progress.Show();
    bool const launch = dialog.GetLaunchPlayer();
    // The report is requested only when the player is to be launched; otherwise it stays empty.
    if (!exporter->DoExport(&progress, launch ? &report : nullptr))
        return false;
    file = chosen;
    launchPlayer = launch;
    return true;
}
