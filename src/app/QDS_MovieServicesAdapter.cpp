/*
 * Forwards the shell's movie requests to the media classes: playback and the clip options run
 * their dialogs, and an import comes back as a command that the caller owns. InstallMovieServices
 * puts the one adapter into the QDS_MovieServices hook, through which the shell reaches it.
 */
#include "app/QDS_MovieServicesAdapter.h"

#include "app/media/MMX_MovieClipImportCommand.h"
#include "app/media/MMX_QuickTimePlaybackDlg.h"

#include <QApplication>
#include <QDialog>

void QDS_MovieServicesAdapter::DoPlayBack(PL_FileSpec const& movie, UT_String const* report, QWidget* parent)
{
    MMX_QuickTimePlaybackDlg::DoPlayBack(movie, true, false, report, parent);
}

bool QDS_MovieServicesAdapter::RunMovieClipImportOptions(MovieClipOptions& options)
{
    MMX_MovieClipImportOptionDlg dialog(QApplication::activeWindow());
    if (dialog.Exec() != QDialog::Accepted)
        return false;
    // Written only after the dialog is accepted, so a cancel leaves the caller's options as they
    // were.
    options.alphaOverride = dialog.IsAlphaOverrideEnabled();
    options.alpha = dialog.GetAlpha();
    return true;
}

std::unique_ptr<UT_Command> QDS_MovieServicesAdapter::CreateMovieClipImport(PL_FileSpec const& file,
                                                                            UT_String const& name, int frameRate,
                                                                            float alpha, CDopeSheetObj& scene,
                                                                            CAnimationSetObj& animationSet,
                                                                            UT_Progress& progress)
{
    return std::make_unique<MMX_MovieClipImportCommand>(file, name, frameRate, alpha, scene, animationSet, progress);
}

void InstallMovieServices()
{
    // The hook is given a bare pointer, so the adapter is static and outlives this call.
    static QDS_MovieServicesAdapter adapter;
    QDS_MovieServices::Hook().Install(&adapter);
}
