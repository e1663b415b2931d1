// The controller's imports into the current column: image files as pictures, image files traced into drawings,
// drawing files of other programs, and pages from the scanner, plain or traced. Each import is one undo step.
#include "app/dopesheet/CDopeSheetView.h"
#include "app/dopesheet/DS_DialogSupport.h"
#include "app/dopesheet/DS_DopeSheetViewImpl.h"
#include "app/dopesheet/DS_ImportDialogs.h"
#include "document/commands/DC_MediaCommand.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/dragdrop/DD_ImportServices.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_ComplexCommand.h"
#include "foundation/commands/UT_UndoMarkGuard.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/imagefile/BM_System.h"
#include "graphics/scan/UT_TWAIN.h"
#include "graphics/scan/UT_TWAINListener.h"
#include "uikit/dialogs/GUT_FileDialog.h"
#include "uikit/dialogs/GUT_ProgressWnd.h"

#include <algorithm>
#include <memory>

namespace DS_DopeSheetViewImplImportParts {

CAnimationSetObj* Project()
{
    return CAnimationSetObj::s_pAS;
}

AS_DopeSheetId SceneId()
{
    // With no open project or no current sheet the answer is a default-built id, so callers can
    // pass the result on without a check of their own.
    const CDopeSheetObj* scene = Project() ? Project()->GetCurrentDopeSheet() : nullptr;
    return scene ? scene->GetId() : AS_DopeSheetId();
}

PL_FileSpec SpecialFolder(PL_FileSpec::SpecialFolderType type)
{
    PL_FileSpec folder;
    folder.IFileSpec(type);
    return folder;
}

// The image files the user picks, several at a time; none when image files cannot be read or the user cancels.
std::vector<PL_FileSpec> AskForImages(QWidget* parent)
{
    // An empty list covers both a failed start of the image library and a cancelled dialog, so
    // callers need a single empty check. The start comes first because the extension and filter
    // are asked of the same library just below.
    if (!BM_System::Initialize())
        return {};
    UT_String extension;
    UT_String filter;
    BM_System::GetExtensionAndFilterForImport(extension, filter);
    return GUT_FileDialog::GetOpenFileName(true, SpecialFolder(PL_FileSpec::kUserPicturesFolder), filter, parent,
                                           "ImageImport", UT_String());
}

// Whether any of the files is a picture; when none is, the user hears so (before any setting is asked of them).
bool HoldsAPicture(const std::vector<PL_FileSpec>& files)
{
    // One readable picture is enough: a mixed choice passes here whole, unreadable files included,
    // and whoever imports the list has to cope with those.
    if (std::any_of(files.begin(), files.end(), [](const PL_FileSpec& file) { return BM_System::IsPicture(file); }))
        return true;
    UT_String text;
    for (const PL_FileSpec& file : files)
        text +=
            UT_FormatMessage(UT_LoadString(UT_String("IDS_IM_UNSUPPORTED_FILE"), "IM_Strings"), file.GetName(true)) +
            u"\n";
    // Each name was added with a line break after it, so two files give "A\nB\n" and this leaves
    // "A\nB". It needs at least one file in the list: an empty list also gets this far, with no
    // character to remove, so callers check for empty first.
    text.pop_back();
    UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), text);
    return false;
}

// The progress window of an import of count files.
std::unique_ptr<GUT_ProgressWnd> ImportProgress(QWidget* parent, std::size_t count)
{
    auto progress = std::make_unique<GUT_ProgressWnd>(parent, "Import", true, 0);
    const UT_String caption = DS_DialogSupport::LoadText("IDS_DS_IMPORT_PROGRESS");
    progress->setWindowTitle(caption.ToQString());
    progress->SetMsg(caption);
    // The range is counted in files, with a step of one, so the caller has to advance once for
    // each file whatever became of it.
    progress->SetRange(0, unsigned(count), 1);
    progress->PeekAndPump();
    progress->Show();
    return progress;
}

// Owns the scanner connection for one command; it closes with the command.
struct ScannerSession
{
    // The instance may be null, so each command tests twain before it uses it. Deleting a null
    // pointer does nothing, so the destructor needs no test.
    ScannerSession() : twain(UT_TWAIN::CreateInstance()) {}
    ~ScannerSession() { delete twain; }
    // Copying is ruled out because two sessions holding the same pointer would both delete it.
    ScannerSession(const ScannerSession&) = delete;
    ScannerSession& operator=(const ScannerSession&) = delete;
    UT_TWAIN* twain;
};

} // namespace DS_DopeSheetViewImplImportParts

void DS_DopeSheetViewImpl::DopeSheetImportImages()
{
    if (!DS_DopeSheetViewImplImportParts::Project())
        return;
    const std::vector<PL_FileSpec> files = DS_DopeSheetViewImplImportParts::AskForImages(m_view);
    if (!files.empty())
        ImportImageFiles(files);
}

// Returns how many files were really imported, which may be fewer than were given: refused files
// and those after a cancel don't count. Without a project or files it returns 0 before any window
// or undo group is made.
int DS_DopeSheetViewImpl::ImportImageFiles(const std::vector<PL_FileSpec>& files)
{
    CAnimationSetObj* project = DS_DopeSheetViewImplImportParts::Project();
    if (!project || files.empty())
        return 0;
    DS_ImportImageDlg settings(nullptr);
    UT_UndoRedoManager& undo = *project->GetUndoRedoManager();
    const UT_String label = DS_DialogSupport::LoadText("IDS_IMPORT_IMAGE");
    // The group gathers the steps filed below, one for each image plus the scaling, so that the
    // user undoes them together. It is declared before the loop because it has to be open when the
    // first step is added.
    UT_UndoMarkGuard group(undo);
    // A separate iterator that starts at the current cell. The loop advances this one and never
    // calls the global iterator to move on.
    AS_CellIterator at(AS_GlobalCellIteratorObservable);
    const std::unique_ptr<GUT_ProgressWnd> progress =
        DS_DopeSheetViewImplImportParts::ImportProgress(m_view, files.size());
    int imported = 0;
    for (const PL_FileSpec& file : files) {
        // Cancelling ends the loop but takes nothing back. The images already placed stay, and the
        // code after the loop still closes their group, so they can be undone as one step.
        if (progress->Cancelled())
            break;
        progress->SetMsg(file.GetName());
        DC_ImportImageCommand import(project, true, at, file, DD_DropMode::GetClipBoardDefault(),
                                     DS_DopeSheetViewImplImportParts::SceneId());
        // Execute hands back the inverse, which is owned from here on. A refusal is an object too,
        // not a null, so both are tested below, and a refusal is freed at the end of the pass.
        std::unique_ptr<UT_Command> inverse{import.Execute()};
        // A file that cannot be read is refused, and skipped.
        if (inverse && !UT_Command::IsRefusal(inverse.get())) {
            // The counter is zero just for the first success, so the scaling settings are applied
            // once, at that image's cell, however many files were refused before it. With three
            // files and the first refused, the second sets the scaling at the starting cell, the
            // third lands one frame further, and the result is 2.
            if (imported++ == 0)
                if (UT_ComplexCommand* scaling = settings.ExecuteWithCurrentSettings(at))
                    undo.AddUndo(scaling, label);
            undo.AddUndo(std::move(inverse), label);
            // The position advances after a success alone, so a refused file leaves no gap between
            // the images.
            at.NextFrameUnbounded();
        }
        // Refused files advance the bar too, since its range is the number of files and not of
        // imports.
        progress->NextStep();
    }
    // Closing under the label is kept for runs that imported something; when all files are refused
    // there is no step to name.
    if (imported > 0)
        group.Close(label);
    return imported;
}

void DS_DopeSheetViewImpl::DopeSheetImportVectorize()
{
    // The hook has to yield an object even when no tracer is installed, because the pointer is
    // used without a null test. IsInstalled tells the two cases apart.
    DD_ImportServices::Vectorize* tracer = DD_ImportServices::VectorizeHook().Get();
    if (!DS_DopeSheetViewImplImportParts::Project())
        return;
    if (!tracer->IsInstalled()) {
        // Tells the user there is no tracer, and changes nothing.
        tracer->VectorizeFiles({}, *DS_DopeSheetViewImplImportParts::Project(), AS_GlobalCellIteratorObservable);
        return;
    }
    const std::vector<PL_FileSpec> files = DS_DopeSheetViewImplImportParts::AskForImages(m_view);
    // The check for a picture comes before the settings dialog, so a choice with nothing to trace
    // ends with one message and no questions.
    if (files.empty() || !DS_DopeSheetViewImplImportParts::HoldsAPicture(files))
        return;
    DS_ImportVectorizeDlg dialog(m_view);
    if (dialog.Exec() != 1)
        return;
    // The threshold and filter are not arguments of VectorizeFiles, so they have to be set on the
    // tracer before that call.
    tracer->SetTracing(dialog.GetThreshold(), dialog.GetFilter());
    UT_Command* inverse =
        tracer->VectorizeFiles(files, *DS_DopeSheetViewImplImportParts::Project(), AS_GlobalCellIteratorObservable);
    // One inverse covers the whole list, so no undo group is needed here as it is for plain
    // images. A null means there is nothing to file.
    if (inverse)
        DS_DopeSheetViewImplImportParts::Project()->GetUndoRedoManager()->AddUndo(
            inverse, DS_DialogSupport::LoadText("IDS_IMPORT_IMAGE"));
}

void DS_DopeSheetViewImpl::DopeSheetImportFromPlugin()
{
    DD_ImportServices::DrawingFiles* importer = DD_ImportServices::DrawingFilesHook().Get();
    if (!DS_DopeSheetViewImplImportParts::Project())
        return;
    if (!importer->IsInstalled()) {
        // Called with an empty list, and its result is not kept, so nothing reaches the undo list
        // on this path.
        importer->ImportFiles({}, *DS_DopeSheetViewImplImportParts::Project(), AS_GlobalCellIteratorObservable);
        return;
    }
    const std::vector<PL_FileSpec> files = GUT_FileDialog::GetOpenFileName(
        true, DS_DopeSheetViewImplImportParts::SpecialFolder(PL_FileSpec::kUserDocumentsFolder),
        importer->GetFileFilter(), m_view, "PluginImport", UT_String());
    if (files.empty())
        return;
    // The service reads the files under a progress window of its own. Its step is the drawing import's, for files of
    // every kind it reads.
    UT_Command* inverse =
        importer->ImportFiles(files, *DS_DopeSheetViewImplImportParts::Project(), AS_GlobalCellIteratorObservable);
    if (inverse)
        DS_DopeSheetViewImplImportParts::Project()->GetUndoRedoManager()->AddUndo(
            inverse, UT_LoadString("IDS_IM_PLUGIN_IMPORT\0IM_Strings"));
}

void DS_DopeSheetViewImpl::DopeSheetTWAINSelectSource()
{
    DS_DopeSheetViewImplImportParts::ScannerSession session;
    if (session.twain)
        session.twain->selectDS();
}

void DS_DopeSheetViewImpl::DopeSheetTWAINAcquire()
{
    if (!DS_DopeSheetViewImplImportParts::Project())
        return;
    DS_DopeSheetViewImplImportParts::ScannerSession session;
    // Any result but 0 from openDS ends the command quietly, and the session's destructor closes
    // the connection on the way out.
    if (!session.twain || session.twain->openDS() != 0)
        return;
    AS_CellIterator at(AS_GlobalCellIteratorObservable);
    // This method files no undo step itself; the scanner is handed the listener, which carries the
    // project, the cell and the scene. As a local declared after the session, the listener is
    // destroyed before the connection is.
    DC_TWAINAcquireImageCommandCreator listener(DS_DopeSheetViewImplImportParts::Project(), true, at,
                                                DD_DropMode::GetClipBoardDefault(),
                                                DS_DopeSheetViewImplImportParts::SceneId());
    session.twain->enableDS(&listener);
}

void DS_DopeSheetViewImpl::DopeSheetTWAINAcquireVectorize()
{
    DD_ImportServices::Vectorize* tracer = DD_ImportServices::VectorizeHook().Get();
    if (!DS_DopeSheetViewImplImportParts::Project())
        return;
    if (!tracer->IsInstalled()) {
        tracer->CreateScanListener(*DS_DopeSheetViewImplImportParts::Project(), AS_GlobalCellIteratorObservable);
        return;
    }
    DS_DopeSheetViewImplImportParts::ScannerSession session;
    // The scanner is opened before the settings are asked for, so a user without a working source
    // never sees the dialog. Cancelling the dialog later still closes the source through the
    // session.
    if (!session.twain || session.twain->openDS() != 0)
        return;
    DS_ImportVectorizeDlg dialog(m_view);
    if (dialog.Exec() != 1)
        return;
    tracer->SetTracing(dialog.GetThreshold(), dialog.GetFilter());
    // Made after SetTracing, so the new settings are in place when the listener is created. It is
    // owned here, and a null one means no scan is started.
    std::unique_ptr<UT_TWAINListener> listener(
        tracer->CreateScanListener(*DS_DopeSheetViewImplImportParts::Project(), AS_GlobalCellIteratorObservable));
    if (listener)
        session.twain->enableDS(listener.get());
}
