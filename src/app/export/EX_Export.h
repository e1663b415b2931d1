#pragma once

class CAnimationSetObj;
class PL_FileSpec;
class QWidget;
class SPO_SettingsMgr;
class UT_String;
class VL_DrawingView;

// File > Export: the export dialog, then the chosen exporter under a progress window.
class EX_Export
{
public:
    // Asks what to export and exports it: true when a file was written. Afterwards the file is the one written,
    // launchPlayer tells whether the user asked to see it played, and the report is what to show beside it. Nothing is
    // written when the user cancels, declines to replace a file or there is nothing to export. A failure of the
    // exporter throws its std::exception; everything this call made is freed first. The playback settings give the
    // range the dialog offers; null is a range of frame 1.
    static bool DoUserExport(CAnimationSetObj* project, VL_DrawingView* view, PL_FileSpec& file, bool& launchPlayer,
                             UT_String& report, QWidget* parent, SPO_SettingsMgr const* playback = nullptr);
};
