/*
 * Holds one animation project with its folder and lock, and takes it through creation, opening,
 * saving, moving to another folder and closing. The project is also published through
 * CAnimationSetObj::s_pAS and the global cell iterator, so both must be reset when it goes. Saving
 * runs through DoFileSave, which collects the changes in a save log, executes it and only then
 * reports success to the project and the template library. Save As locks and fills the new folder
 * first, then uses the same save and returns to the old folder and name if it fails.
 */
#include "app/shell/QDSDocument.h"
#include "app/shell/QDS_Text.h"

#include "app/shell/QDSApplication.h"
#include "app/shell/QDS_RecentFileList.h"
#include "app/shell/QDS_TemplateLibrary.h"
#include "document/planning/SPO_SettingsMgr.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/config/config.h"
#include "foundation/database/CDatabaseManager.h"
#include "foundation/files/PL_FileName.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "uikit/actions/GUT_CmdUI.h"
#include "uikit/dialogs/GUT_FileDialog.h"
#include "uikit/dialogs/GUT_ProgressWnd.h"

#include <QFileDialog>
#include <QMainWindow>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace {

constexpr char kCannotOpen[] = "cannot open file";
constexpr char kOpenSaveDialog[] = "OpenSaveDoc";
// Compared with the project's own version before saving: a project at 52 makes
// UpgradeWantedOrNotNeeded ask the user, one at 53 does not.
constexpr int kCurrentFileVersion = 53;
constexpr std::size_t kCopyBlock = 4096;

UT_String SaveAsTitle()
{
    return QDS_Text("IDS_QDT_SAVE_AS");
}

bool IsSymbolicLink(PL_FileSpec const& item)
{
    std::error_code error;
    // symlink_status looks at the link itself, not at what it points to. The error code keeps it
    // from throwing, so an item that cannot be examined counts as no link.
    return std::filesystem::is_symlink(std::filesystem::symlink_status(item.GetUTF8Path(), error));
}

bool IsEmptyFolder(PL_FileSpec const& folder)
{
    return folder.begin() == folder.end();
}

// Whether `inner` is `outer` or lies somewhere below it.
bool IsSameOrInside(PL_FileSpec const& inner, PL_FileSpec const& outer)
{
    std::error_code error;
    // weakly_canonical resolves links and dots in the part of the path that exists and accepts a
    // rest that does not, so a target folder that has yet to be created can be compared as well.
    auto const canonicalInner = std::filesystem::weakly_canonical(inner.GetUTF8Path(), error);
    auto const canonicalOuter = std::filesystem::weakly_canonical(outer.GetUTF8Path(), error);
    auto const innerText = canonicalInner.string();
    auto const outerText = canonicalOuter.string();
    // The slash test keeps siblings apart: /a/film/x is inside /a/film, but /a/filmstrip is not,
    // although it begins with the same text, because the next character is s.
    return innerText == outerText ||
           (innerText.size() > outerText.size() && innerText.compare(0, outerText.size(), outerText) == 0 &&
            innerText[outerText.size()] == '/');
}

bool CopyFile(PL_FileSpec const& source, PL_FileSpec const& destination)
{
    std::FILE* in = source.get_fs("rb");
    if (!in)
        return false;
    std::FILE* out = destination.get_fs("wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    bool ok = true;
    char buffer[kCopyBlock];
    std::size_t count = 0;
    // A 10000 byte file goes through in blocks of 4096, 4096 and 1808 bytes. A short write ends
    // the loop at once.
    while (ok && (count = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = std::fwrite(buffer, 1, count, out) == count;
    // A read of zero bytes means either the end of the file or an error, and only ferror tells
    // them apart.
    ok = ok && !std::ferror(in);
    std::fclose(in);
    // Closing flushes the last buffered bytes and can fail on a full disk, so its result counts.
    // The call stands first in the condition so that the file is closed even when the copy has
    // already failed.
    ok = std::fclose(out) == 0 && ok;
    return ok;
}

// An overwritten folder is moved aside, not deleted, until the project saved in its place has been committed.
class SetAsideFolder
{
public:
    SetAsideFolder() = default;
    // Not copyable, since two objects naming the same set-aside folder could both restore or
    // delete it.
    SetAsideFolder(SetAsideFolder const&) = delete;
    SetAsideFolder& operator=(SetAsideFolder const&) = delete;

    bool MoveAside(PL_FileSpec const& folder)
    {
        PL_FileSpec aside = DB_SaveLog::GetSetAsideName(folder);
        // Looks for a name that is free. Each round starts again from the plain set-aside name, so
        // the suffixes read 1, 2, 3 and do not pile up.
        for (int attempt = 1; aside.IsFolder() || aside.IsFile(); ++attempt) {
            aside = DB_SaveLog::GetSetAsideName(folder);
            aside.AddExtension(UT_String(std::to_string(attempt).c_str()));
        }
        // The members are filled only after the move has worked. Until then m_aside is invalid,
        // which makes PutBack and Drop do nothing.
        if (folder.Move(aside) != 0)
            return false;
        m_folder = folder;
        m_aside = aside;
        return true;
    }
    // The new project failed: its folder goes and the old content comes back.
    void PutBack()
    {
        if (!m_aside.IsValid())
            return;
        // The failed project has to go first, because the old folder returns to the same name.
        m_folder.Delete();
        m_aside.Move(m_folder);
        m_aside = PL_FileSpec();
    }
    void Drop()
    {
        if (m_aside.IsValid())
            m_aside.Delete();
        // Forgetting the path ends the responsibility: a later PutBack or Drop has nothing to act
        // on.
        m_aside = PL_FileSpec();
    }

private:
    PL_FileSpec m_folder;
    PL_FileSpec m_aside;
};

} // namespace

QDSDocument::QDSDocument(QObject* parent) : QObject(parent) {}

QDSDocument::~QDSDocument()
{
    // The application is told while the project still exists, so it can still reach it during its
    // own clean-up.
    if (m_animationSet) {
        if (QDSApplication* application = QDSApplication::Instance())
            application->OnCloseDocument();
    }
    DeleteProject();
    QDS_TemplateLibrary::Get().Clear();
}

void QDSDocument::CreateProject()
{
    m_animationSet = std::make_unique<CAnimationSetObj>();
    // A plain pointer beside the owning one; DeleteProject has to clear it when the project is
    // destroyed.
    CAnimationSetObj::s_pAS = m_animationSet.get();
}

void QDSDocument::DeleteProject()
{
    // The application-wide position must not point into scenes that go now.
    if (m_animationSet && AS_GlobalCellIteratorObservable.GetDopeSheet())
        AS_GlobalCellIteratorObservable.InitializeOnlyCompOrder(nullptr, nullptr);
    // The settings manager was built with a pointer to the project, so it is destroyed before it.
    m_settings.reset();
    m_animationSet.reset();
    CAnimationSetObj::s_pAS = nullptr;
}

void QDSDocument::InitGlobalCellIterator()
{
    // Requires a project in m_animationSet. A missing scene is allowed: the order is then null and
    // no cell is made current.
    CDopeSheetObj* scene = m_animationSet->GetCurrentDopeSheet();
    AS_SPCompositionOrder* order = scene ? scene->GetSPCompositionOrder() : nullptr;
    AS_GlobalCellIteratorObservable.Initialize(scene, order);
    MakeFirstDrawingCellCurrent(order);
}

void QDSDocument::MakeFirstDrawingCellCurrent(AS_SPCompositionOrder* order)
{
    if (!order)
        return;
    // The views show a drawing at once, before any panel that chooses cells exists: the first exposed cell of the
    // first drawing level, or its first cell when it exposes none.
    for (int index = 0; index < order->GetSize(); ++index) {
        auto const* level = dynamic_cast<AS_DrawingLevelObj const*>(order->GetLevelPtr(static_cast<unsigned>(index)));
        if (!level)
            continue;
        int const last = level->ComputeMaxRange();
        int frame = 0;
        // Minus one marks a cell without a drawing. With cells -1, -1, 4 the loop stops at frame
        // 2.
        while (frame <= last && level->GetCellDrawingId(static_cast<unsigned>(frame)) == -1)
            ++frame;
        // If no cell is exposed, frame has run past last and position 0 is used. The same holds
        // for a level with no range at all, where the loop never runs.
        AS_GlobalCellIteratorObservable.SetCurrentPos(frame > last ? 0 : frame,
                                                      AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, index));
        AS_GlobalCellIteratorObservable.SetSelectionToCurrentPos();
        // Only the first drawing level counts, so the search ends here even if a later level has
        // exposed cells and this one has none.
        return;
    }
}

// Builds a new, untitled project. The invalid project folder is what later makes save turn to
// saveAs.
void QDSDocument::InitDocument()
{
    try {
        CreateProject();
        m_animationSet->InitializeEmptyAnim(UT_String());
        m_settings = std::make_unique<SPO_SettingsMgr>(m_animationSet.get());
        m_animationSet->Set_AnimationSet_Name(QDS_Text("Untitled"));
        m_projectFolder = PL_FileSpec();
        m_animationSet->CreateDefaultPalette();
        m_animationSet->CreateDefaultPenStyles();
        InitTemplateManager();
        InitGlobalCellIterator();
    } catch (...) {
        // A half-built project is removed before the exception goes on, so the static pointer and
        // the iterator do not keep referring to it.
        DeleteProject();
        throw;
    }
    // Outside the try block: the application hears of the document only once it is complete.
    if (QDSApplication* application = QDSApplication::Instance())
        application->OnNewDocument();
}

// Opens the project that a project file belongs to. The order matters: folder and name are set,
// the file is checked, the lock is taken, and only then are the template library and the project
// loaded. Any failure undoes all of this in the catch block and is thrown on to the caller.
void QDSDocument::InitDocument(PL_FileSpec const& file)
{
    try {
        CreateProject();
        m_settings = std::make_unique<SPO_SettingsMgr>(m_animationSet.get());
        m_projectFolder = file;
        // The argument names the project file, so its parent is the project folder.
        m_projectFolder.Up();
        m_animationSet->SetRootDirectory(m_projectFolder);
        PL_FileSpec projectFile = file;
        if (!projectFile.HasExtension(config::GetProjectExtension()))
            projectFile.SetExtension(config::GetProjectExtension());
        // The project takes its project file's name, which a save writes again: a folder "film.qdpd" holding
        // "Film.qdp" keeps that one file rather than gaining a second one named after the folder.
        m_animationSet->Set_AnimationSet_Name(projectFile.GetName(false));
        // Tested before the lock is taken, so a wrong path gives its own message and no lock is
        // requested for that folder.
        if (!projectFile.IsFile()) {
            UT_MessageBox(UT_MessageHandler::kError, UT_String(),
                          UT_FormatMessage(QDS_Text("IDS_QDT_ANIM_NOT_FOUND"), file.GetDisplayFilePath()));
            throw std::runtime_error(kCannotOpen);
        }
        // Before anything is read: a second copy must not even start on a project the first may be saving.
        if (!m_lock.IsHeld() && m_lock.Take(m_projectFolder) == QDS_ProjectLock::Result::kInUse) {
            UT_MessageBox(UT_MessageHandler::kError, UT_String(),
                          QDS_ProjectLock::InUseMessage("IDS_QDT_PROJECT_IN_USE", m_projectFolder));
            throw std::runtime_error(kCannotOpen);
        }
        InitTemplateManager();
        if (!CDatabaseManager::LoadAnimationSet(projectFile, m_animationSet.get()))
            throw std::runtime_error(kCannotOpen);
        InitGlobalCellIterator();
    } catch (...) {
        DeleteProject();
        // The lock is released as well, since otherwise the project would stay marked as in use
        // after an opening that failed.
        m_lock.Release();
        m_projectFolder = PL_FileSpec();
        throw;
    }
    if (QDSApplication* application = QDSApplication::Instance())
        application->OnNewDocument();
}

namespace {

// A global library folder the settings name but that is no folder now is named to the user once a run, who may
// choose another one before the global library opens.
void OfferGlobalLibraryFolder()
{
    PR_Preferences* preferences = PR_Preferences::GetInstance();
    static PL_FileSpec s_named;
    PL_FileSpec const unfound = preferences->GetUnfoundGlobalTemplatePath();
    // The last reported path is remembered, so opening further documents in the same run does not
    // repeat the warning, while a different missing folder would still be reported.
    if (!unfound.IsValid() || unfound == s_named)
        return;
    // Stored before the question is put, so declining counts as having been told.
    s_named = unfound;
    UT_String const text = UT_FormatMessage(QDS_Text("IDS_QDT_GLOBAL_LIBRARY_NOT_FOUND"), unfound.GetDisplayFilePath());
    if (UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), text, QDS_Text("IDS_QDT_CHOOSE_GLOBAL_LIBRARY"),
                      UT_String("OK")) != 1)
        return;
    QDSApplication* application = QDSApplication::Instance();
    QString const chosen = QFileDialog::getExistingDirectory(
        application ? application->GetMainWindow() : nullptr,
        QDS_Text("IDS_QDT_GLOBAL_LIBRARY_FOLDER_TITLE").ToQString(),
        preferences->m_defaultGlobalTemplatePath.GetFilePath().ToQString(), QFileDialog::ShowDirsOnly);
    // An empty result means the folder dialog was cancelled, and the preference then stays as it
    // is.
    if (!chosen.isEmpty())
        preferences->ChooseGlobalTemplatePath(PL_FileSpec(PL_FileName::Locate(UT_String(chosen))));
}

} // namespace

void QDSDocument::InitTemplateManager()
{
    QDS_TemplateLibrary& library = QDS_TemplateLibrary::Get();
    // The local root is set first. The offer to choose another folder must come before the global
    // root is set and the preferred globals are loaded, as those would otherwise still work with
    // the missing folder.
    library.SetRootNode(QDS_Text("IDS_QDT_LOCAL_NAME"), true);
    OfferGlobalLibraryFolder();
    library.SetRootNode(QDS_Text("IDS_QDT_GLOBAL_NAME"), false);
    library.LoadPreferedGlobals();
}

bool QDSDocument::IsDocumentDirty() const
{
    return m_animationSet && m_animationSet->IsSomethingModified();
}

namespace {

bool HasTemplateBrowser()
{
    QDSApplication* application = QDSApplication::Instance();
    return application && application->GetTemplateBrowser();
}

bool GlobalTemplatesModified()
{
    // Without a template browser the global templates are not asked about, so they never hold up
    // closing.
    return HasTemplateBrowser() && QDS_TemplateLibrary::Get().AreGlobalsTemplateModified();
}

} // namespace

// Returns true when closing may go on. The project is asked about first and the global templates
// second, so that a user who drops the project's changes can still keep the templates. Cancelling
// either question, or a save that fails, returns false.
bool QDSDocument::CanCloseDocument(bool quitting)
{
    if (!IsDocumentDirty() && !GlobalTemplatesModified())
        return true;
    UT_String const name = m_animationSet ? m_animationSet->Get_AnimationSet_Name() : UT_String();
    switch (UT_AskSaveChange(quitting, name, UT_String())) {
    case 1:
        // The result of the save decides: if it fails, or the user cancels the file dialog, the
        // document stays open.
        return save();
    case 2:
        // Declining to save the project leads on to the question about global templates and does
        // not close yet.
        break;
    default:
        return false;
    }
    if (!GlobalTemplatesModified())
        return true;
    switch (UT_AskSaveChange(quitting, name, QDS_Text("IDS_QDT_SAVE_GLOBAL_TEMPLATES"))) {
    case 1:
        // The project's changes are dropped, but the templates the user asked to keep must have been written.
        return !QDS_TemplateLibrary::Get().IsSomethingModified() || DoFileSave(true, false);
    case 2:
        return true;
    default:
        return false;
    }
}

std::vector<PL_FileSpec> QDSDocument::ListProjectFiles(PL_FileSpec const& folder)
{
    std::vector<PL_FileSpec> files;
    UT_String const extension = config::GetProjectExtension();
    for (auto it = folder.begin(); it != folder.end(); ++it) {
        if (it->IsFile() && it->HasExtension(extension))
            files.push_back(*it);
    }
    // Sorted without regard to case, so the list does not depend on the order in which the folder
    // hands out its entries.
    std::sort(files.begin(), files.end(), [](PL_FileSpec const& a, PL_FileSpec const& b) {
        return QString::compare(a.GetName().ToQString(), b.GetName().ToQString(), Qt::CaseInsensitive) < 0;
    });
    return files;
}

// Adds the project to the save log and brings the folder into its expected form. With force the
// upgrade question is skipped. False means the user refused the upgrade.
bool QDSDocument::SaveProjectPart(bool force)
{
    // Asked before anything on disk changes: a refusal leaves the folder as it was.
    if (!force && !UpgradeWantedOrNotNeeded())
        return false;
    UT_String const folderExtension = config::GetProjectDirExtension();
    if (!m_projectFolder.HasExtension(folderExtension)) {
        UT_String const newName = m_projectFolder.GetName(true) + UT_String(".") + folderExtension;
        // Zero means success. The path is then rebuilt with the new name and the lock is told,
        // since both still refer to the old one. If renaming fails, the save carries on in the
        // folder under its present name.
        if (m_projectFolder.Rename(newName) == 0) {
            m_projectFolder.Up();
            m_projectFolder.Add(newName);
            m_lock.FolderRenamed(m_projectFolder);
        }
    }
    if (!m_projectFolder.IsBundle())
        m_projectFolder.MakeBundle();
    CDatabaseManager::StoreAnimationSet(m_projectFolder, m_animationSet.get());
    std::vector<PL_FileSpec> const projectFiles = ListProjectFiles(m_projectFolder);
    if (projectFiles.size() > 1) {
        // For a project named Film this is Film plus the project extension. Other project files in
        // the folder are entered for deletion, so that one remains.
        UT_String const keep = m_animationSet->Get_AnimationSet_Name() + UT_String(".") + config::GetProjectExtension();
        // Through the save log, so that a save that fails keeps them.
        for (PL_FileSpec const& file : projectFiles) {
            if (file.GetName(true) != keep)
                CDatabaseManager::AddDeleteFileEntry(file);
        }
    }
    return true;
}

// Shared by ordinary saves, forced saves and saves of global templates alone. With globalsOnly the
// project part is left out unless force is set; force writes the project and templates even if
// nothing has changed. It returns true only after the save log has been executed without errors.
bool QDSDocument::DoFileSave(bool globalsOnly, bool force)
{
    SmPtr<DB_SaveLog> const saveLog = CDatabaseManager::GetSaveLog();
    SmPtr<DB_ErrorLog> const errorLog = CDatabaseManager::GetErrorLog();
    if (errorLog->GetHeading().empty())
        errorLog->SetHeading(UT_LoadString("IDS_DB_ERROR_SAVE_AS\0DB_Strings"));
    errorLog->SetShownOnDestruction(true);

    bool const modified = IsDocumentDirty();
    if (((!globalsOnly && modified) || force) && m_animationSet) {
        // Without a folder there is nowhere to write, and save avoids this by going to saveAs
        // first.
        if (!m_projectFolder.IsValid() || !SaveProjectPart(force))
            return false;
    }

    QDS_TemplateLibrary& library = QDS_TemplateLibrary::Get();
    bool templatesChanged = false;
    if (!HasTemplateBrowser()) {
        // Without a browser the templates are written only on a forced save, such as Save As,
        // where the new folder needs them.
        if (force)
            library.SaveTemplates(globalsOnly, true);
    } else {
        if (!globalsOnly)
            templatesChanged = library.IsSomethingModified();
        else
            templatesChanged = library.AreGlobalsTemplateModified() ||
                               (m_animationSet && m_animationSet->GetUndoRedoManager()->IsModified(true));
        if (templatesChanged || force)
            library.SaveTemplates(globalsOnly, true);
    }

    // Execute carries out the collected work. An entry in the error log also counts as failure,
    // even when Execute itself succeeded. Returning here keeps the changes marked as unsaved.
    if (!saveLog->Execute() || !errorLog->IsEmpty()) {
        if (!saveLog->GetErrorText().empty())
            errorLog->AddErrorMessage(saveLog->GetErrorText());
        return false;
    }
    // The catalogs went with the save log; writing them again after the commit would write every file twice,
    // outside the transaction.
    if (templatesChanged)
        library.StorePreferenceList();
    if (!globalsOnly && m_animationSet) {
        // The recent list receives the project file inside the folder, not the folder itself.
        PL_FileSpec projectFile = m_projectFolder;
        projectFile.Add(m_animationSet->Get_AnimationSet_Name() + UT_String(".") + config::GetProjectExtension());
        if (QDSApplication* application = QDSApplication::Instance()) {
            if (QDS_RecentFileList* recent = application->GetRecentFileList())
                recent->Add(projectFile);
        }
        // Reached only after the commit. Doing it earlier would let a failed save look like a
        // clean document.
        m_animationSet->SaveWasSuccessfull();
    }
    library.SaveWasSuccessfull(globalsOnly);
    return true;
}

bool QDSDocument::save()
{
    // A project that has never been saved has no valid folder, so the user is asked for one.
    return m_projectFolder.IsValid() ? DoFileSave(false, false) : saveAs();
}

bool QDSDocument::saveAs()
{
    // Asked before the file dialog, and the forced save that follows does not ask again.
    if (!UpgradeWantedOrNotNeeded())
        return false;
    QDSApplication* application = QDSApplication::Instance();
    PL_FileSpec documents;
    documents.InitUserDocumentsFolder();
    // Project folders are offered first; the name is taken as it is typed, the folder extension added below.
    UT_String const filter = UT_FormatMessage(QDS_Text("IDS_QDS_PROJECT_FOLDER_FILTER"), config::GetProductFamily());
    PL_FileSpec const chosen = GUT_FileDialog::GetSaveAsFileName(
        documents, m_animationSet ? m_animationSet->Get_AnimationSet_Name() : UT_String(), filter, UT_String(),
        application ? application->GetMainWindow() : nullptr, kOpenSaveDialog, SaveAsTitle());
    if (!chosen.IsValid())
        return false;
    return SaveAsFolder(chosen);
}

void QDSDocument::SaveAsFailed(PL_FileSpec const& folder, std::vector<UT_String> const& notCopied) const
{
    UT_String text = UT_FormatMessage(QDS_Text("IDS_QDT_SAVE_AS_ERROR"), folder.GetDisplayFilePath());
    for (UT_String const& item : notCopied)
        text += UT_String("\n") + item;
    UT_MessageBox(UT_MessageHandler::kWarning, UT_String(), text);
}

// Moves the project to another folder. Each step that can fail comes with its own way back, and
// m_lock and the set-aside folder are settled only after the save has succeeded. The user can
// still refuse until something is overwritten.
bool QDSDocument::SaveAsFolder(PL_FileSpec folder)
{
    if (!m_animationSet)
        return false;
    if (!folder.HasExtension(config::GetProjectDirExtension()))
        folder.AddExtension(config::GetProjectDirExtension());
    PL_FileSpec const oldRoot = m_animationSet->GetRootDirectory();
    // A project never saved, or one whose old folder is gone or not accessible, has nothing to
    // copy and is written from memory alone.
    bool const hasOldContent = oldRoot.IsValid() && oldRoot.IsFolder() && oldRoot.TestAccess(false) == 0;
    // Choosing the project's present folder is an ordinary forced save after confirmation. Nothing
    // is set aside or copied, because source and target are the same.
    if (m_projectFolder.IsValid() && folder == m_projectFolder) {
        if (!IsEmptyFolder(folder) &&
            UT_MessageBox(UT_MessageHandler::kWarning, SaveAsTitle(),
                          UT_FormatMessage(QDS_Text("IDS_QDT_OVERWRITE_DIR"), folder.GetDisplayFilePath()),
                          UT_String("Yes"), UT_String("No")) != 1) {
            UT_MessageBox(UT_MessageHandler::kInformation, SaveAsTitle(), QDS_Text("IDS_QDT_SAVE_AS_CANCELLED"));
            return false;
        }
        return DoFileSave(false, true);
    }
    // A project copied into a folder of its own, or over a folder that holds it, would copy or drop itself.
    if (hasOldContent && (IsSameOrInside(folder, oldRoot) || IsSameOrInside(oldRoot, folder))) {
        SaveAsFailed(folder, {oldRoot.GetDisplayFilePath()});
        return false;
    }
    // Another running copy's project is neither overwritten nor saved into.
    if (QDS_ProjectLock::IsInUse(folder)) {
        UT_MessageBox(UT_MessageHandler::kWarning, SaveAsTitle(),
                      QDS_ProjectLock::InUseMessage("IDS_QDT_SAVE_AS_IN_USE", folder));
        return false;
    }
    SetAsideFolder overwritten;
    // A folder that does not exist or is empty needs no confirmation and nothing set aside.
    if (folder.IsFolder() && !IsEmptyFolder(folder)) {
        if (UT_MessageBox(UT_MessageHandler::kWarning, SaveAsTitle(),
                          UT_FormatMessage(QDS_Text("IDS_QDT_OVERWRITE_DIR"), folder.GetDisplayFilePath()),
                          UT_String("Yes"), UT_String("No")) != 1) {
            UT_MessageBox(UT_MessageHandler::kInformation, SaveAsTitle(), QDS_Text("IDS_QDT_SAVE_AS_CANCELLED"));
            return false;
        }
        if (!overwritten.MoveAside(folder)) {
            UT_MessageBox(UT_MessageHandler::kInformation, SaveAsTitle(),
                          UT_FormatMessage(QDS_Text("IDS_QDT_COULD_NOT_CREATE_DIR"), folder.GetDisplayFilePath()));
            return false;
        }
    }
    // When the old folder was moved aside its name is free, so it is created anew here. If that
    // fails, the old one is put back before the user is told.
    if (!folder.IsFolder() && folder.CreateFolder() != 0) {
        overwritten.PutBack();
        UT_MessageBox(UT_MessageHandler::kInformation, SaveAsTitle(),
                      UT_FormatMessage(QDS_Text("IDS_QDT_COULD_NOT_CREATE_DIR"), folder.GetDisplayFilePath()));
        return false;
    }
    // The new folder is ours before anything goes into it; the old one stays ours until the project has moved.
    QDS_ProjectLock newLock;
    if (newLock.Take(folder) == QDS_ProjectLock::Result::kInUse) {
        overwritten.PutBack();
        UT_MessageBox(UT_MessageHandler::kWarning, SaveAsTitle(),
                      QDS_ProjectLock::InUseMessage("IDS_QDT_SAVE_AS_IN_USE", folder));
        return false;
    }
    UT_String const oldName = m_animationSet->Get_AnimationSet_Name();
    if (hasOldContent) {
        std::vector<UT_String> notCopied;
        // The whole content is copied before the save, so that files the save does not write again
        // still arrive in the new folder.
        if (!copyDirectoryContent(oldRoot, folder, &notCopied)) {
            newLock.Release();
            overwritten.PutBack();
            SaveAsFailed(folder, notCopied);
            return false;
        }
        PL_FileSpec copiedProjectFile = folder;
        copiedProjectFile.Add(oldName + UT_String(".") + config::GetProjectExtension());
        // The copy brought along the project file under the old name, while the save below writes
        // one named after the new folder. Leaving the old one would give the folder two.
        copiedProjectFile.Delete();
    }
    // Kept for the way back, because DoFileSave reads its target from m_projectFolder and the name
    // from the project.
    PL_FileSpec const oldFolder = m_projectFolder;
    m_projectFolder = folder;
    m_animationSet->Set_AnimationSet_Name(folder.GetName(false));
    QDSApplication* application = QDSApplication::Instance();
    if (application)
        application->SetupMainWindowTitle();
    if (!DoFileSave(false, true)) {
        // The project stays where it was, under its old name; nothing of the failed copy is taken for it.
        m_projectFolder = oldFolder;
        m_animationSet->Set_AnimationSet_Name(oldName);
        m_animationSet->SetRootDirectory(oldRoot);
        // Released before PutBack deletes the folder it was taken on.
        newLock.Release();
        overwritten.PutBack();
        if (application)
            application->SetupMainWindowTitle();
        return false;
    }
    // The overwritten content is given up only now that the new project is on disk.
    overwritten.Drop();
    m_lock = std::move(newLock);
    return true;
}

// Copies in two passes: the first walks the tree, creates the folders and lists the files, the
// second copies those files. An item that cannot be copied is noted and the rest goes on, but a
// folder that cannot be created ends the copy at once. The result is true only if nothing was
// noted.
bool QDSDocument::copyDirectoryContent(PL_FileSpec const& from, PL_FileSpec const& to,
                                       std::vector<UT_String>* notCopied)
{
    std::vector<UT_String> failures;
    // Copying into itself would keep finding the folders it has just created, so overlapping paths
    // are refused before anything is written.
    if (IsSameOrInside(to, from) || IsSameOrInside(from, to)) {
        failures.push_back(to.GetDisplayFilePath());
        if (notCopied)
            *notCopied = std::move(failures);
        return false;
    }
    // The queue makes the walk go level by level, so a parent folder exists before anything inside
    // it is created.
    std::deque<std::pair<PL_FileSpec, PL_FileSpec>> folders{{from, to}};
    std::vector<std::pair<PL_FileSpec, PL_FileSpec>> files;
    while (!folders.empty()) {
        auto const [source, destination] = folders.front();
        for (auto it = source.begin(); it != source.end(); ++it) {
            PL_FileSpec target = destination;
            // Links are reported as not copied and are not followed, so a link cannot pull in a
            // foreign tree or lead the walk in a circle. The test stands before IsFolder for that
            // reason.
            if (target.Add(it->GetName(true)) != 0 || IsSymbolicLink(*it)) {
                failures.push_back(it->GetDisplayFilePath());
                continue;
            }
            if (it->IsFolder()) {
                if (!target.IsFolder() && target.CreateFolder() != 0) {
                    if (notCopied)
                        *notCopied = {target.GetDisplayFilePath()};
                    return false;
                }
                folders.emplace_back(*it, target);
            } else if (it->GetName(true).ToQString().startsWith(QLatin1Char('.'))) {
                // Files whose names begin with a dot are left out without being reported. Folders
                // are handled in the branch above, so a folder with such a name is still copied.
                continue;
            } else {
                files.emplace_back(*it, target);
            }
        }
        folders.pop_front();
    }
    {
        // The block limits the life of the progress window to the copying. The number of files is
        // already known here, so the range is exact, with one step for each file whether it
        // succeeds or not.
        GUT_ProgressWnd progress(nullptr, "CopyProjectFolder", false, 0);
        progress.DisallowCancel();
        progress.SetMsg(SaveAsTitle());
        progress.SetRange(0, static_cast<unsigned>(files.size()), 1);
        for (auto const& [source, destination] : files) {
            if (!CopyFile(source, destination))
                failures.push_back(source.GetDisplayFilePath());
            progress.NextStep();
        }
    }
    bool const copied = failures.empty();
    if (notCopied)
        *notCopied = std::move(failures);
    return copied;
}

bool QDSDocument::UpgradeWantedOrNotNeeded() const
{
    if (!m_animationSet || m_animationSet->GetFileVersion() >= kCurrentFileVersion)
        return true;
    // One is the first button, Yes; any other answer refuses the save.
    return UT_MessageBox(UT_MessageHandler::kInformation, UT_String(),
                         UT_LoadString("IDS_DB_WILL_UPGRADE_AS\0DB_Strings"), UT_String("Yes"), UT_String("No")) == 1;
}

void QDSDocument::undo()
{
    // Without a project there is no undo manager to ask, and the command does nothing.
    if (m_animationSet)
        m_animationSet->GetUndoRedoManager()->Undo();
}

void QDSDocument::redo()
{
    if (m_animationSet)
        m_animationSet->GetUndoRedoManager()->Redo();
}

void QDSDocument::updateSave(GUT_CmdUI* cmdUI) const
{
    // Follows the project's changes only; modified global templates alone do not enable Save.
    cmdUI->SetEnabled(IsDocumentDirty());
}

void QDSDocument::updateUndo(GUT_CmdUI* cmdUI) const
{
    UT_UndoRedoManager const* manager = m_animationSet ? m_animationSet->GetUndoRedoManager() : nullptr;
    // The plain text replaces a label left from the last action, which would otherwise still name
    // something that can no longer be undone.
    if (!manager || manager->IsUndoListEmpty()) {
        cmdUI->SetText(QDS_Text("Undo"));
        cmdUI->SetEnabled(false);
        return;
    }
    // Only the text is set here; the enabled state stays as the caller handed it in.
    cmdUI->SetText(UT_FormatMessage(QDS_Text("IDS_QDT_UNDO_LABEL"), manager->GetUndoLabel()));
}

void QDSDocument::updateRedo(GUT_CmdUI* cmdUI) const
{
    UT_UndoRedoManager const* manager = m_animationSet ? m_animationSet->GetUndoRedoManager() : nullptr;
    // Mirrors updateUndo with the redo list, including the case of no project.
    if (!manager || manager->IsRedoListEmpty()) {
        cmdUI->SetText(QDS_Text("Redo"));
        cmdUI->SetEnabled(false);
        return;
    }
    cmdUI->SetText(UT_FormatMessage(QDS_Text("IDS_QDT_REDO_LABEL"), manager->GetRedoLabel()));
}
