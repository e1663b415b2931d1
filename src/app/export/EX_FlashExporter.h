#pragma once

#include "app/export/EX_ExporterBase.h"
#include "document/scene/AS_SceneExportIterator.h"
#include "foundation/files/PL_FileSpec.h"
#include "graphics/canvas/VL_View.h"

#include <optional>

class FL_FlashExport;

// Writes the chosen scenes as one SWF movie through the SWF export engine. Its settings (JPEG quality, media as
// movie clips, the palette tag, compression) live in the user preferences, section "Export".
class EX_FlashExporter : public EX_ExporterBase
{
public:
    static constexpr int s_defaultJpegQuality = 80;

    void GetFormatsInfo(std::vector<FormatInfo>& formats) const override;
    bool CustomizeSettings(unsigned long format, AS_SceneExportIterator const& scenes, QWidget* parent) override;
    bool PrepareExport(unsigned long format, PL_FileSpec const& file, AS_SceneExportIterator const& scenes,
                       VL_DrawingView* view, Settings settings, QWidget* parent) override;
    // Both passes of the engine over the scenes, then the file. A file that cannot be written throws a
    // std::runtime_error naming it and the reason, with no report; whatever was there before stays.
    bool DoExport(UT_Progress* progress, UT_String* report) override;

    // The settings dialog over the current values: false when the user cancelled, the values unchanged.
    bool RunCustomizationDialog(CAnimationSetObj const* project, QWidget* parent);
    void LoadSettings();
    void SaveSettings() const;

    // After the export pass: writes the file, shows the engine's warnings in one message, and appends the size
    // report when there were none and the file was written uncompressed. Throws as DoExport does.
    static void FinishExport(FL_FlashExport& engine, PL_FileSpec const& file, UT_String* report);

    int GetJpegQuality() const { return m_jpegQuality; }
    bool GetExportClip() const { return m_clip; }
    bool GetExportPalette() const { return m_palette; }
    bool GetCompression() const { return m_compression; }

private:
    int m_jpegQuality = s_defaultJpegQuality;
    bool m_clip = false;
    bool m_palette = false;
    bool m_compression = false;
    bool m_customized = false; // the user's settings are chosen already
    PL_FileSpec m_file;
    AS_SceneExportIterator m_scenes;
    // The exporter works on its own copy: the drawing view goes on drawing while it runs.
    std::optional<VL_DrawingView> m_view;
};
