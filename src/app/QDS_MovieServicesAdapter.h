#pragma once

#include "app/shell/QDS_MovieServices.h"

// The shell's way to the movie media code: the playback dialog, the movie-clip import options and the import.
class QDS_MovieServicesAdapter : public QDS_MovieServices
{
public:
    void DoPlayBack(PL_FileSpec const& movie, UT_String const* report, QWidget* parent) override;
    bool RunMovieClipImportOptions(MovieClipOptions& options) override;
    std::unique_ptr<UT_Command> CreateMovieClipImport(PL_FileSpec const& file, UT_String const& name, int frameRate,
                                                      float alpha, CDopeSheetObj& scene, CAnimationSetObj& animationSet,
                                                      UT_Progress& progress) override;
};

// Installs the adapter for the rest of the process.
void InstallMovieServices();
