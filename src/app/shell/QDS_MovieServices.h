#pragma once

#include "foundation/shared/UT_Hook.h"

#include <memory>

class CAnimationSetObj;
class CDopeSheetObj;
class PL_FileSpec;
class QWidget;
class UT_Command;
class UT_Progress;
class UT_String;

// What the application asks of the movie media code: the modal playback dialog and the import of movie clips. The
// media code installs itself; until then the commands that need it stay disabled. A failure throws a
// std::exception whose what() tells the user why; the application shows it.
class QDS_MovieServices
{
public:
    // The choices of the movie-clip import options dialog.
    struct MovieClipOptions
    {
        bool alphaOverride = false;
        int alpha = 0;
    };

    virtual ~QDS_MovieServices() = default;

    // Opens the movie and runs the playback dialog until the user closes it; the report, when not empty, is shown
    // beside the movie.
    virtual void DoPlayBack(PL_FileSpec const& movie, UT_String const* report, QWidget* parent) = 0;
    // The modal options dialog: false when the user cancelled.
    virtual bool RunMovieClipImportOptions(MovieClipOptions& options) = 0;
    // The undoable import of a movie as an image level (and its sound); alpha is 0 to 100.
    virtual std::unique_ptr<UT_Command> CreateMovieClipImport(PL_FileSpec const& file, UT_String const& name,
                                                              int frameRate, float alpha, CDopeSheetObj& scene,
                                                              CAnimationSetObj& animationSet,
                                                              UT_Progress& progress) = 0;

    // Null until the media code installs itself.
    static UT_Hook<QDS_MovieServices*>& Hook();
};
