// The application's play, import and export commands, the animation settings and the saving of the global
// templates.

#include "app/shell/QDSApplication.h"
#include "app/shell/QDS_Text.h"

#include "app/drawtools/DT_DrawingToolManager.h"
#include "app/shell/QDSMainWindow.h"
#include "app/shell/QDS_MovieServices.h"
#include "app/shell/QDS_TemplateLibrary.h"
#include "app/views/QDSEditorEnvironment.h"
#include "document/commands/DC_SceneCommands.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_SceneExportIterator.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/canvas/VL_View.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/dialogs/GUT_FileDialog.h"
#include "uikit/dialogs/GUT_ProgressWnd.h"

#include <QDialog>

#include "uikit/settings/PR_AnimationSettingsUI.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace {

constexpr char kMovieExtension[] = "mov";
constexpr char kFlashExtension[] = "swf";
constexpr char kExportingCaption[] = "Exporting";
// Ends with the ";;" separator because OnFileImportMovieClip appends a translated "all files"
// entry; without it that entry would run into the AVI one.
constexpr char kMovieClipFilter[] = "Movie (*.mov *.mp4 *.m4v);;MPEG (*.mpg *.mpeg);;AVI (*.avi);;";
constexpr int kMaxAlpha = 100;

void ShowError(UT_String const& text)
{
    UT_MessageBox(UT_MessageHandler::kError, UT_String(), text);
}

// The exception's own words, or a plain sentence when it has none.
UT_String Reason(std::exception const& exception)
{
    UT_String const what(exception.what());
    return what.empty() ? QDS_Text("IDS_QDT_UNKNOWN_ERROR") : what;
}

// The temporary movie goes when the export is over, whatever way it ends.
class TemporaryMovie
{
public:
    TemporaryMovie() = default;
    // Not copyable: each object deletes its file when destroyed, so a copy would take the file
    // away while the other still used it.
    TemporaryMovie(TemporaryMovie const&) = delete;
    TemporaryMovie& operator=(TemporaryMovie const&) = delete;
    ~TemporaryMovie()
    {
        if (m_file.IsValid())
            m_file.Delete();
    }

    // False when no temporary name could be had.
    bool Take(UT_String const& extension)
    {
        // Zero means success here, as it does for TestAccess further down.
        if (m_file.InitTempFile() != 0)
            return false;
        // The extension is set on the member itself, so File() and the destructor both use the
        // final name, the one the exporter is told to write.
        m_file.SetExtension(extension);
        return true;
    }
    PL_FileSpec const& File() const { return m_file; }

private:
    PL_FileSpec m_file;
};

// Sets the flag for the life of the object.
class BusyScope
{
public:
    // Not made for nesting: the destructor writes false rather than the earlier value, so an inner
    // scope on the same flag would clear it while the outer work still ran. The commands test
    // m_exportBusy before they come to a scope.
    explicit BusyScope(bool& flag) : m_flag(flag) { m_flag = true; }
    BusyScope(BusyScope const&) = delete;
    BusyScope& operator=(BusyScope const&) = delete;
    ~BusyScope() { m_flag = false; }

private:
    // A reference, so the flag must outlive the scope; here it is a member of the application.
    bool& m_flag;
};

// The exporters work on a copy of the drawing view's parameters: the view goes on drawing while they run.
std::optional<VL_DrawingView> DrawingViewCopy(QDSEditorEnvironment const* drawing)
{
    // Stays empty when there is no drawing editor or its parameters are not a VL_DrawingView. The
    // callers turn an empty copy into a null pointer for the exporter.
    std::optional<VL_DrawingView> copy;
    if (auto* parameters = drawing ? dynamic_cast<VL_DrawingView*>(drawing->GetViewParameters()) : nullptr)
        copy.emplace(*parameters);
    return copy;
}

// The export code is installed and offers the service; a command whose code has not landed stays disabled.
QDS_ExportServices* OfferedExportServices(QDS_ExportServices::Service service)
{
    // The hook is asked again on each call and no result is kept, so a command and its update
    // handler both see what is installed at that moment.
    QDS_ExportServices* exports = QDS_ExportServices::Hook().Get();
    return exports && exports->Offers(service) ? exports : nullptr;
}

QDS_ExportServices::Service ExportServiceOf(QDS_ExportServices::Format format)
{
    // Whatever is not QuickTimeMovie counts as Flash, so a further format would need a case of its
    // own here.
    return format == QDS_ExportServices::Format::QuickTimeMovie ? QDS_ExportServices::Service::QuickTimeMovie
                                                                : QDS_ExportServices::Service::FlashMovie;
}

int ClampedAlpha(QDS_MovieServices::MovieClipOptions const& options)
{
    // Without the override the result is 0, whatever options.alpha holds. With it the value is
    // held to the range: 130 becomes 100, -5 becomes 0 and 40 stays 40.
    return options.alphaOverride ? std::clamp(options.alpha, 0, kMaxAlpha) : 0;
}

} // namespace

// --- what the commands need ---

bool QDSApplication::CanPlay() const
{
    // Playing takes two services: one to produce the movie and one to show it. The busy flag is
    // not part of the answer; PlayWithQuickTime tests it and returns without a word.
    return m_workingDoc && OfferedExportServices(QDS_ExportServices::Service::QuickTimeMovie) &&
           QDS_MovieServices::Hook().Get();
}

// --- playing and previewing ---

void QDSApplication::OnPlayMovie()
{
    // m_workingDoc is a QPointer, so it turns null by itself when the document is deleted.
    if (!m_workingDoc)
        return;
    AS_SceneExportIterator frames;
    frames.InitIterator(m_workingDoc->GetAnimationSet());
    PlayWithQuickTime(frames);
}

void QDSApplication::OnSPPlayScene()
{
    if (!m_workingDoc)
        return;
    SPO_SettingsMgr const* settings = m_workingDoc->GetSettingsMgr();
    AS_SceneExportIterator frames;
    // The iterator is given the stored playback frames moved up by one: a stored range of 0 to 23
    // is passed as 1 to 24.
    frames.InitIterator(m_workingDoc->GetAnimationSet(), true, settings->GetPlaybackStartFrame() + 1,
                        settings->GetPlaybackEndFrame() + 1);
    PlayWithQuickTime(frames);
}

void QDSApplication::OnDMPlaySceneAll()
{
    if (!m_workingDoc)
        return;
    AS_SceneExportIterator frames;
    // A start of -1 asks for the whole scene, where OnDMPlaySceneSelection passes 0 for the
    // selected cells. OnQuickFlashExport chooses between the same two values.
    frames.InitIterator(m_workingDoc->GetAnimationSet(), false, -1, -1);
    PlayWithQuickTime(frames);
}

void QDSApplication::OnDMPlaySceneSelection()
{
    if (!m_workingDoc)
        return;
    AS_SceneExportIterator frames;
    frames.InitIterator(m_workingDoc->GetAnimationSet(), false, 0, -1);
    PlayWithQuickTime(frames);
}

void QDSApplication::OnUpdatePlayMovie(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(CanPlay());
}

void QDSApplication::OnUpdateSPPlayScene(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(CanPlay());
}

void QDSApplication::OnUpdateDMPlaySceneAll(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(CanPlay());
}

void QDSApplication::OnUpdateDMPlaySceneSelection(GUT_CmdUI* cmdUI)
{
    // The command passes the selection on without looking at it, so the empty case is kept out
    // here.
    cmdUI->SetEnabled(CanPlay() && !AS_GlobalCellIteratorObservable.IsEmptySelection());
}

void QDSApplication::PlayWithQuickTime(AS_SceneExportIterator const& frames)
{
    // The progress window can let events through during an export, so a second request may arrive
    // before the first has ended. It is dropped, not queued.
    if (!m_workingDoc || m_exportBusy)
        return;
    ExportAndPlay(QDS_ExportServices::Format::QuickTimeMovie, frames, UT_String(kMovieExtension), false,
                  QDS_MovieExporter::s_defaultSettings);
}

void QDSApplication::OnQuickFlashExport()
{
    if (!m_workingDoc || m_exportBusy)
        return;
    CAnimationSetObj* animationSet = m_workingDoc->GetAnimationSet();
    AS_SceneExportIterator frames;
    if (XSheetInFocus()) {
        // A single selected cell is treated like no selection, so the whole scene is exported.
        // With one cell the start is -1; with three cells it is 0 and only the selection goes out.
        bool const wholeScene =
            AS_GlobalCellIteratorObservable.IsOneCellSelection() || AS_GlobalCellIteratorObservable.IsEmptySelection();
        frames.InitIterator(animationSet, false, wholeScene ? -1 : 0, -1);
    } else {
        SPO_SettingsMgr const* settings = m_workingDoc->GetSettingsMgr();
        // Outside the exposure sheet the playback range decides, moved up by one as in
        // OnSPPlayScene.
        frames.InitIterator(animationSet, true, settings->GetPlaybackStartFrame() + 1,
                            settings->GetPlaybackEndFrame() + 1);
    }
    // Quick Export exports again with the settings the last export stored, as its help says.
    ExportAndPlay(QDS_ExportServices::Format::FlashMovie, frames, UT_String(kFlashExtension), true,
                  QDS_MovieExporter::s_storedSettings);
}

void QDSApplication::OnUpdateQuickFlashExport(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_workingDoc && OfferedExportServices(QDS_ExportServices::Service::FlashMovie) &&
                      QDS_MovieServices::Hook().Get() && AS_GlobalCellIteratorObservable.GetDopeSheet() &&
                      !IsToolBusy());
}

// Runs in a fixed order: find the services, take a temporary name, copy the view, prepare, export,
// play. The temporary movie lives until this method returns, so the playback must be done with the
// file by the time DoPlayBack comes back.
void QDSApplication::ExportAndPlay(QDS_ExportServices::Format format, AS_SceneExportIterator const& frames,
                                   UT_String const& extension, bool withReport, int settings)
{
    QDS_ExportServices* exports = OfferedExportServices(ExportServiceOf(format));
    // The movie services are tested along with the exporter, before any work, so that no export is
    // run whose result could not be shown.
    std::unique_ptr<QDS_MovieExporter> exporter = exports ? exports->CreateExporter(format) : nullptr;
    if (!exporter || !QDS_MovieServices::Hook().Get())
        return;
    TemporaryMovie movie;
    if (!movie.Take(extension)) {
        ShowError(UT_FormatMessage(QDS_Text("IDS_QDT_EXPORT_FAILED"), QDS_Text("IDS_QDT_NO_TEMPORARY_FILE")));
        return;
    }
    std::optional<VL_DrawingView> view = DrawingViewCopy(m_environments[QDS_ViewWiring::kDrawing]);
    UT_String report;
    // Declared outside the block below so that the busy flag is already cleared when the playback
    // opens. The early returns inside the block clear it too, through the scope's destructor.
    bool exported = false;
    {
        BusyScope const busy(m_exportBusy);
        try {
            unsigned long const fileType =
                format == QDS_ExportServices::Format::QuickTimeMovie ? QDS_MovieExporter::s_movieFileType : 0;
            // False ends the command without a message. Whatever stands under the temporary name
            // is removed on the way out.
            if (!exporter->PrepareExport(fileType, movie.File(), frames, view ? &*view : nullptr, settings,
                                         m_mainWindow))
                return;
            // Made only after PrepareExport has succeeded. Being local to the try block, the
            // window is destroyed before the handler below shows its error.
            GUT_ProgressWnd progress(m_mainWindow, "export progress", false, 0);
            progress.setWindowTitle(QDS_Text(kExportingCaption).ToQString());
            progress.Show();
            exported = exporter->DoExport(&progress, withReport ? &report : nullptr);
            // A cancelled export also ends with false, but the user asked for that, so no error is
            // shown.
            if (!exported && !progress.Cancelled())
                ShowError(QDS_Text("IDS_QDT_EXPORT_FAILED_NO_REASON"));
        } catch (std::exception const& exception) {
            ShowError(UT_FormatMessage(QDS_Text("IDS_QDT_EXPORT_FAILED"), Reason(exception)));
            return;
        }
    }
    if (!exported)
        return;
    // An exporter that answers success without leaving a movie has failed all the same.
    if (movie.File().TestAccess(false) != 0) {
        ShowError(QDS_Text("IDS_QDT_EXPORT_FAILED_NO_REASON"));
        return;
    }
    // A null report tells the playback that none was asked for.
    ShowQuickTimePlayback(movie.File(), withReport ? &report : nullptr);
}

void QDSApplication::ShowQuickTimePlayback(PL_FileSpec const& movie, UT_String const* report)
{
    QDS_MovieServices* media = QDS_MovieServices::Hook().Get();
    if (!media)
        return;
    try {
        // An empty report is passed as null, so DoPlayBack gets either no report or one with text
        // in it.
        media->DoPlayBack(movie, report && !report->empty() ? report : nullptr, m_mainWindow);
    } catch (std::exception const& exception) {
        ShowError(UT_FormatMessage(QDS_Text("IDS_QDT_PLAYBACK_FAILED"), movie.GetDisplayName(), Reason(exception)));
    }
}

// --- exporting ---

void QDSApplication::OnAppExport()
{
    QDS_ExportServices* exports = OfferedExportServices(QDS_ExportServices::Service::UserExport);
    if (!m_workingDoc || !exports)
        return;
    std::optional<VL_DrawingView> view = DrawingViewCopy(m_environments[QDS_ViewWiring::kDrawing]);
    PL_FileSpec file;
    bool play = false;
    UT_String report;
    try {
        // The file, the play wish and the report are filled in by this call. False ends the
        // command with no message; failures worth telling arrive as exceptions.
        if (!exports->DoUserExport(m_workingDoc->GetAnimationSet(), view ? &*view : nullptr, file, play, report,
                                   m_mainWindow))
            return;
    } catch (std::exception const& exception) {
        ShowError(UT_FormatMessage(QDS_Text("IDS_QDT_EXPORT_FAILED"), Reason(exception)));
        return;
    }
    // The exported file is the user's: it stays.
    if (play && file.TestAccess(false) == 0)
        ShowQuickTimePlayback(file, &report);
}

void QDSApplication::OnUpdateAppExport(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_workingDoc && OfferedExportServices(QDS_ExportServices::Service::UserExport) &&
                      AS_GlobalCellIteratorObservable.GetDopeSheet());
}

// --- importing ---

void QDSApplication::ImportWithCommand(PL_FileSpec const& file, char const* progressKey, char const* labelKey,
                                       std::function<std::unique_ptr<UT_Command>(UT_Progress&)> const& makeCommand)
{
    // Needs an open project, which both import commands test before calling.
    CAnimationSetObj* animationSet = m_workingDoc->GetAnimationSet();
    // The import pumps events while it reads and builds: a window modal to the whole application and the busy flag
    // keep the user from editing the scene or starting another import half-way.
    BusyScope const busy(m_exportBusy);
    try {
        GUT_ProgressWnd progress(nullptr, "import progress", true, 0);
        progress.setWindowTitle(QDS_Text(progressKey).ToQString());
        progress.Show();
        // The factory may answer null, which ends the import with nothing executed and nothing to
        // undo. An exception from it is reported like one from Execute.
        std::unique_ptr<UT_Command> const command = makeCommand(progress);
        if (!command)
            return;
        // Execute hands back the command that reverses the import, and this method owns it until
        // the undo manager takes it over. With a null inverse no undo step is added, and if
        // Execute throws the line that adds one is never reached.
        std::unique_ptr<UT_Command> inverse(command->Execute());
        if (inverse)
            animationSet->GetUndoRedoManager()->AddUndo(std::move(inverse), QDS_Text(labelKey));
    } catch (std::exception const& exception) {
        ShowError(UT_FormatMessage(QDS_Text("IDS_QDT_IMPORT_FAILED"), file.GetDisplayName(), Reason(exception)));
    }
}

void QDSApplication::OnFileImportFlashmovie()
{
    QDS_ExportServices* exports = OfferedExportServices(QDS_ExportServices::Service::FlashImport);
    if (!m_workingDoc || !exports || m_exportBusy)
        return;
    PL_FileSpec movies;
    movies.InitUserMoviesFolder();
    std::vector<PL_FileSpec> const chosen =
        GUT_FileDialog::GetOpenFileName(false, movies, exports->GetFlashFilter(), m_mainWindow, "FlashImport",
                                        QDS_Text("IDS_QDT_IMPORT_FLASH_COMMAND_NAME"));
    if (chosen.empty())
        return;
    PL_FileSpec const& file = chosen.front();
    CAnimationSetObj* animationSet = m_workingDoc->GetAnimationSet();
    // The lambda captures locals by reference. That holds because ImportWithCommand calls it
    // before returning and does not keep it.
    ImportWithCommand(file, "IDS_QDT_IMPORTING_FLASH_MOVIE", "IDS_QDT_IMPORT_FLASH_COMMAND_NAME",
                      [&](UT_Progress& progress) {
                          return exports->CreateFlashImport(
                              file, file.GetName(false), *animationSet->GetCurrentDopeSheet(), *animationSet, progress);
                      });
}

void QDSApplication::OnUpdateFileImportFlashmovie(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_workingDoc && OfferedExportServices(QDS_ExportServices::Service::FlashImport) && !m_exportBusy);
}

void QDSApplication::OnFileImportMovieClip()
{
    QDS_MovieServices* media = QDS_MovieServices::Hook().Get();
    if (!m_workingDoc || !media || m_exportBusy)
        return;
    PL_FileSpec movies;
    movies.InitUserMoviesFolder();
    // The finished filter ends in the translated label followed by " (*)", the pattern that lets
    // files with other extensions be chosen.
    UT_String const filter =
        UT_String(kMovieClipFilter) + UT_LoadString(UT_String("IDS_IM_ALL_FILES"), "IM_Strings") + UT_String(" (*)");
    std::vector<PL_FileSpec> const chosen = GUT_FileDialog::GetOpenFileName(
        false, movies, filter, m_mainWindow, "MovieImport", QDS_Text("IDS_QDT_IMPORT_MOVIECLIP_COMMAND_NAME"));
    if (chosen.empty())
        return;
    QDS_MovieServices::MovieClipOptions options;
    // The options are asked for after the file, so cancelling the file dialog never brings them
    // up. False here drops the import before anything is read.
    if (!media->RunMovieClipImportOptions(options))
        return;
    auto const alpha = static_cast<float>(ClampedAlpha(options));
    PL_FileSpec const& file = chosen.front();
    CAnimationSetObj* animationSet = m_workingDoc->GetAnimationSet();
    ImportWithCommand(
        file, "IDS_QDT_IMPORTING_MOVIE_CLIP", "IDS_QDT_IMPORT_MOVIECLIP_COMMAND_NAME", [&](UT_Progress& progress) {
            // The project's own frame rate goes into the import, read when the command is built.
            return media->CreateMovieClipImport(file, file.GetName(false), animationSet->GetFrameRate(), alpha,
                                                *animationSet->GetCurrentDopeSheet(), *animationSet, progress);
        });
}

void QDSApplication::OnUpdateFileImportMovieClip(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(m_workingDoc && QDS_MovieServices::Hook().Get());
}

// --- the project's animation settings and the global templates ---

void QDSApplication::OnShowAnimProperties()
{
    if (!m_workingDoc)
        return;
    CAnimationSetObj* animationSet = m_workingDoc->GetAnimationSet();
    PR_AnimationSettingsUI dialog(PR_Preferences::GetInstance(), m_mainWindow);
    dialog.SetFrameRate(animationSet->GetFrameRate());
    dialog.SetCameraHeight(animationSet->GetCameraHeight());
    dialog.SetCameraWidth(animationSet->GetCameraWidth());
    // The dialog works on its own copies of the three values, so any other way of closing it
    // leaves the project as it was.
    if (dialog.Exec() != QDialog::Accepted)
        return;
    try {
        // The command lives on the stack and is lent to ExecuteCommand by address, so nothing may
        // hold on to that pointer after this block. The imports differ: they execute their command
        // themselves and hand over only its inverse.
        DC_ChangeASPropertiesCommand change(animationSet, dialog.GetFrameRate(), dialog.GetCameraWidth(),
                                            dialog.GetCameraHeight());
        animationSet->GetUndoRedoManager()->ExecuteCommand(&change, QDS_Text("IDS_CHANGE_AS_PROPERTIES"));
    } catch (std::exception const& exception) {
        ShowError(Reason(exception));
    }
}

void QDSApplication::OnUpdateShowAnimProperties(GUT_CmdUI* cmdUI)
{
    cmdUI->SetEnabled(!m_workingDoc.isNull());
}

void QDSApplication::OnSaveGlobalTemplates()
{
    if (GetTemplateBrowser() && m_workingDoc)
        m_workingDoc->DoFileSave(true, false);
}

void QDSApplication::OnUpdateSaveGlobalTemplates(GUT_CmdUI* cmdUI)
{
    // Enabled only while the template browser exists and a global template has changed. An open
    // project is not tested here; the command itself checks for one and otherwise does nothing.
    cmdUI->SetEnabled(GetTemplateBrowser() && QDS_TemplateLibrary::Get().AreGlobalsTemplateModified());
}
