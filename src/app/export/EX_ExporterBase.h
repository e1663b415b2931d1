#pragma once

#include "foundation/strings/UT_String.h"

#include <vector>

class AS_SceneExportIterator;
class PL_FileSpec;
class QWidget;
class UT_Progress;
class VL_DrawingView;

// One exporter of the File > Export list: it names its formats, prepares an export (its settings, the file, the
// scenes, the view) and then performs it. An exporter serves one export: PrepareExport and DoExport are called at
// most once each.
class EX_ExporterBase
{
public:
    // One format of an exporter.
    struct FormatInfo
    {
        unsigned long format = 0; // the exporter's own id, handed back to PrepareExport
        UT_String name;           // shown in the format list, and what the export dialog remembers
        UT_String extension;      // without the dot
        bool player = false;      // the written file can be opened in the player afterwards
    };

    // Where PrepareExport takes the exporter's settings from.
    enum Settings
    {
        kDefaultSettings = 0,
        kStoredSettings = 1,
        kUserSettings = 2, // chosen in the exporter's own dialog
    };

    virtual ~EX_ExporterBase() = default;

    // Appends the exporter's formats.
    virtual void GetFormatsInfo(std::vector<FormatInfo>& formats) const = 0;
    // The format's own settings dialog, opened while the export is being chosen: false when the user cancelled.
    // The settings chosen serve the next PrepareExport of that format with kUserSettings, which then asks no more.
    virtual bool CustomizeSettings(unsigned long format, AS_SceneExportIterator const& scenes, QWidget* parent) = 0;
    // False when the user cancelled; the export then does not happen.
    virtual bool PrepareExport(unsigned long format, PL_FileSpec const& file, AS_SceneExportIterator const& scenes,
                               VL_DrawingView* view, Settings settings, QWidget* parent) = 0;
    // False when the user cancelled through the progress sink (which may be null); no file is written then. A
    // failure throws a std::exception whose text tells the user why. With a report string, the exporter may
    // append a text report to it.
    virtual bool DoExport(UT_Progress* progress, UT_String* report) = 0;
};
