#pragma once

class AS_SceneExportIterator;
class PL_FileSpec;
class QWidget;
class UT_Progress;
class UT_String;
class VL_DrawingView;

// One export of a scene's frames to a movie file, in two steps: PrepareExport may ask the user for the format's
// settings and answers whether to go on; DoExport writes the file. The exporter shows no message of its own: a
// failure throws a std::exception whose what() tells the user why, or makes DoExport answer false, and the caller
// reports it. DoExport answering false after the user cancelled through the progress window is no failure.
class QDS_MovieExporter
{
public:
    // The file type of a movie played back after the export: the four bytes "MooV".
    static constexpr unsigned long s_movieFileType = 0x4D6F6F56;

    virtual ~QDS_MovieExporter() = default;

    // Where PrepareExport takes the exporter's settings from: the format's defaults (written back as the last ones),
    // or the settings the last export stored.
    static constexpr int s_defaultSettings = 0;
    static constexpr int s_storedSettings = 1;

    // The exporter keeps what it needs of the frames and of the view.
    virtual bool PrepareExport(unsigned long fileType, PL_FileSpec const& file, AS_SceneExportIterator const& frames,
                               VL_DrawingView* view, int settings, QWidget* parent) = 0;
    // With a report, the exporter writes into it what the user should read beside the movie (sizes of its parts).
    virtual bool DoExport(UT_Progress* progress, UT_String* report) = 0;
};
