/*
 * Exports scenes as a Flash movie through FL_FlashExport. PrepareExport settles the settings from
 * the defaults, the preferences or the settings dialog and keeps the file, scenes and view;
 * DoExport then runs the scenes through the engine twice, and FinishExport has the file written.
 * An accepted CustomizeSettings leaves its values in the same members, and m_customized tells
 * PrepareExport to use them without loading or asking again. The format id is ignored because this
 * exporter has a single format.
 */
#include "app/export/EX_FlashExporter.h"

#include "app/export/EX_FlashSettingsDialog.h"
#include "document/flash/FL_FlashExport.h"
#include "document/flash/FL_SizeReporter.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/messages/UT_Progress.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_PaletteList.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace EX_FlashExporterDetail {

constexpr char kSection[] = "Export";
constexpr char kJpegQualityKey[] = "FlashJpegQuality";
constexpr char kClipKey[] = "FlashClip";
constexpr char kPaletteKey[] = "FlashPalette";
constexpr char kCompressionKey[] = "FlashCompression";

int LoadExportPref(char const* key, int defaultValue)
{
    return PR_Preferences::GetInstance()->LoadUserPref(UT_String(kSection), UT_String(key), defaultValue);
}

void StoreExportPref(char const* key, int value)
{
    PR_Preferences::GetInstance()->StoreUserPref(UT_String(kSection), UT_String(key), value);
}

// Without a progress sink an export cannot be cancelled.
bool Cancelled(UT_Progress const* progress)
{
    return progress && progress->Cancelled();
}

} // namespace EX_FlashExporterDetail

void EX_FlashExporter::GetFormatsInfo(std::vector<FormatInfo>& formats) const
{
    FormatInfo format;
    format.format = 0;
    format.name = UT_LoadString(UT_String("Flash Movie"), nullptr);
    format.extension = UT_String("swf");
    format.player = true;
    formats.push_back(format);
}

bool EX_FlashExporter::CustomizeSettings(unsigned long, AS_SceneExportIterator const& scenes, QWidget* parent)
{
    // The dialog opens on the stored settings. Accepted values stay in the members only;
    // PrepareExport is what saves them.
    LoadSettings();
    m_customized = RunCustomizationDialog(scenes.GetAnimationSet(), parent);
    return m_customized;
}

bool EX_FlashExporter::PrepareExport(unsigned long, PL_FileSpec const& file, AS_SceneExportIterator const& scenes,
                                     VL_DrawingView* view, Settings settings, QWidget* parent)
{
    bool const chosen = settings == kUserSettings && m_customized;
    if (!chosen)
        LoadSettings();
    if (settings == kDefaultSettings) {
        m_jpegQuality = s_defaultJpegQuality;
        m_clip = m_palette = m_compression = false;
    } else if (settings == kUserSettings && !chosen && !RunCustomizationDialog(scenes.GetAnimationSet(), parent)) {
        return false;
    }
    m_file = file;
    m_scenes = scenes;
    // Cleared first, so that a null view leaves none behind.
    m_view.reset();
    if (view)
        m_view.emplace(*view);
    // Defaults are saved as well, so a later export with stored settings starts from them. Stored
    // settings were just loaded and need no saving.
    if (settings != kStoredSettings)
        SaveSettings();
    return true;
}

bool EX_FlashExporter::RunCustomizationDialog(CAnimationSetObj const* project, QWidget* parent)
{
    EX_FlashSettingsDialog::Stage stage;
    if (project) {
        stage.frameRate = project->GetFrameRate();
        stage.width = project->GetCameraWidth();
        stage.height = project->GetCameraHeight();
    }
    EX_FlashSettingsDialog dialog(m_jpegQuality, m_clip, m_palette, m_compression, stage, parent);
    // The members are overwritten only on acceptance; a cancel keeps the values the dialog was
    // opened with.
    if (dialog.Exec() != 1)
        return false;
    m_jpegQuality = dialog.GetJpegQuality();
    m_clip = dialog.GetExportClip();
    m_palette = dialog.GetExportPalette();
    m_compression = dialog.GetKompress();
    return true;
}

void EX_FlashExporter::LoadSettings()
{
    using namespace EX_FlashExporterDetail;
    // A stored value outside the range is pulled to its nearer end, so 250 becomes 100.
    m_jpegQuality = std::clamp(LoadExportPref(kJpegQualityKey, s_defaultJpegQuality), 0, 100);
    m_clip = LoadExportPref(kClipKey, 0) != 0;
    m_palette = LoadExportPref(kPaletteKey, 0) != 0;
    m_compression = LoadExportPref(kCompressionKey, 0) != 0;
}

void EX_FlashExporter::SaveSettings() const
{
    using namespace EX_FlashExporterDetail;
    StoreExportPref(kJpegQualityKey, m_jpegQuality);
    StoreExportPref(kClipKey, m_clip ? 1 : 0);
    StoreExportPref(kPaletteKey, m_palette ? 1 : 0);
    StoreExportPref(kCompressionKey, m_compression ? 1 : 0);
}

bool EX_FlashExporter::DoExport(UT_Progress* progress, UT_String* report)
{
    using EX_FlashExporterDetail::Cancelled;
    CAnimationSetObj* project = m_scenes.GetAnimationSet();
    if (!project)
        throw std::runtime_error(UT_LoadString(UT_String("IDS_EX_NOTHING_TO_EXPORT"), nullptr).utf8());
    // A full animation is resolved against the project's main palette list, a single scene against
    // the current one.
    GR_PaletteResolver const* palettes = m_scenes.ExportFullAnimation()
                                             ? static_cast<GR_PaletteResolver const*>(project->GetMainPaletteList())
                                             : project->GetCurrentPaletteList();
    FL_FlashExport engine(m_scenes.InScenePlanning(), static_cast<unsigned int>(project->GetFrameRate()),
                          static_cast<unsigned int>(project->GetCameraWidth()),
                          static_cast<unsigned int>(project->GetCameraHeight()), m_clip, m_palette,
                          static_cast<unsigned int>(m_jpegQuality), m_compression, palettes,
                          m_view ? &*m_view : nullptr, progress);
    int const total = m_scenes.GetTotalNbOfFrames();
    if (progress)
        progress->SetMsg(UT_FormatMessage(UT_LoadString(UT_String("IDS_MMX_RENDERING_FILES"), "MMX_Strings"), total));

    AS_CellIterator iterator;
    // The scenes are walked twice, so the preparing pass uses a copy and leaves m_scenes at its
    // start for the exporting pass. Every scene is prepared before BeginExport, and none is
    // exported until then.
    AS_SceneExportIterator preparation(m_scenes);
    while (!Cancelled(progress) && preparation.GetNextIterator(iterator))
        engine.PrepareScene(iterator);
    if (!Cancelled(progress))
        engine.BeginExport(total);
    // Cancellation is tested before the next scene is fetched, so a cancel stops the pass between
    // scenes. This pass uses up m_scenes itself.
    while (!Cancelled(progress) && m_scenes.GetNextIterator(iterator))
        engine.ExportScene(iterator);
    // The last point where a cancel counts. The engine is given the file only in FinishExport, so
    // returning here leaves nothing written.
    if (Cancelled(progress))
        return false;
    FinishExport(engine, m_file, report);
    return true;
}

void EX_FlashExporter::FinishExport(FL_FlashExport& engine, PL_FileSpec const& file, UT_String* report)
{
    if (!engine.EndExport(file)) {
        throw std::runtime_error(UT_FormatMessage(UT_LoadString(UT_String("IDS_EX_FILE_NOT_WRITTEN"), nullptr),
                                                  file.GetDisplayName(), engine.GetWriteError())
                                     .utf8());
    }
    std::vector<UT_String> const& warnings = engine.GetWarnings();
    // Warnings do not fail the export: the file is already written and DoExport still returns
    // true. They are shown together in one message, one per line, and the size report is then left
    // out.
    if (!warnings.empty()) {
        UT_String text;
        for (UT_String const& warning : warnings)
            text += warning + UT_String("\n");
        UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), text);
        return;
    }
    // A compressed file's sizes are not those the report counted.
    if (report && !engine.GetCompression())
        *report += engine.GetSizeReporter()->BuildReport();
}
