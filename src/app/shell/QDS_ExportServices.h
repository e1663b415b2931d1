#pragma once

#include "app/shell/QDS_MovieExporter.h"
#include "foundation/shared/UT_Hook.h"

#include <memory>

class CAnimationSetObj;
class CDopeSheetObj;
class PL_FileSpec;
class QWidget;
class UT_Command;
class UT_Progress;
class UT_String;
class VL_DrawingView;

// What the application asks of the movie and SWF export code: the exporters that play and preview the animation,
// the export dialog, and SWF import. The export code installs itself and says which of these it offers; the commands
// that need one it does not offer (or all of them, before it is installed) stay disabled. None of these shows a message
// of its own for a failure: it throws a std::exception, and the application tells the user.
class QDS_ExportServices
{
public:
    enum class Format
    {
        QuickTimeMovie, // played in the movie playback dialog
        FlashMovie,     // previewed in the same dialog
    };

    // What a command needs of the export code.
    enum class Service
    {
        QuickTimeMovie, // CreateExporter(Format::QuickTimeMovie)
        FlashMovie,     // CreateExporter(Format::FlashMovie)
        UserExport,     // DoUserExport
        FlashImport,    // GetFlashFilter and CreateFlashImport
    };

    virtual ~QDS_ExportServices() = default;

    // Whether the service is there; the operations of one that is not are never called.
    virtual bool Offers(Service service) const = 0;
    // A fresh exporter for one export; null when the format is not offered.
    virtual std::unique_ptr<QDS_MovieExporter> CreateExporter(Format format) = 0;
    // The export dialog and the export it asks for: false when the user cancelled. Otherwise the written file,
    // whether the user asked to see it played, and what to show beside it.
    virtual bool DoUserExport(CAnimationSetObj* animationSet, VL_DrawingView* view, PL_FileSpec& file, bool& play,
                              UT_String& report, QWidget* parent) = 0;
    // The open dialog's filter for SWF movies.
    virtual UT_String GetFlashFilter() = 0;
    // The undoable import of a SWF movie into the scene; executing it answers the inverse, or null.
    virtual std::unique_ptr<UT_Command> CreateFlashImport(PL_FileSpec const& file, UT_String const& name,
                                                          CDopeSheetObj& scene, CAnimationSetObj& animationSet,
                                                          UT_Progress& progress) = 0;

    // Null until the export code installs itself.
    static UT_Hook<QDS_ExportServices*>& Hook();
};
