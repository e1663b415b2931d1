/*
 * Loads and saves the user's files by joining DB_FileIO, which handles the formats, with two
 * shared logs. A store call asks the save log for a temporary name, writes the data there and
 * leaves the move to the final name to that log's commit. StoreAnimationSet holds both logs while
 * the project writes its body, so nested store calls join the same transaction. A failed write
 * marks the save log aborted, so the files already on the disk stay unchanged. Loads read in
 * place, for projects and catalogs after DB_SaveJournal::Recover.
 */
#include "foundation/database/CDatabaseManager.h"

#include "foundation/config/config.h"
#include "foundation/database/DB_FileBackedObject.h"
#include "foundation/database/DB_ProjectRoot.h"
#include "foundation/database/DB_SaveFile.h"
#include "foundation/database/DB_SaveJournal.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/CTypeInfoRepository.h"
#include "foundation/persist/DB_FileIO.h"
#include "foundation/persist/DB_TypeIds.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <typeinfo>

SmPtr<DB_SaveLog> CDatabaseManager::s_saveLog;
SmPtr<DB_ErrorLog> CDatabaseManager::s_errorLog;

namespace {

// A data file written through DB_SaveFile to the temporary name of a new-file entry: header, body, then closed with
// every write checked. The save log puts it on the disk with the other new files before it moves any into place.
void WriteDataFile(PL_FileSpec const& file, DB_FileIO::FileType type, int version, CM_PaletteList* palettes,
                   std::function<void(CPersistentStore&)> const& body)
{
    DB_SaveFile stream(file);
    DB_FileIO::WriteData(stream, type, version, palettes, body);
    // Needed although the destructor closes the file too: only this call writes out the last
    // buffered bytes and reports a failing close. A body that throws skips it, and the caller must
    // then abort the save log.
    stream.CommitToSaveLog();
}

// Vector drawings and catalogs are stored through StoreObject and read back with LoadTaggedFile
// and LoadDynamicFile. The project file instead gets its body from the project's own Store and is
// read with LoadFile, so the two ways must not be mixed.
void StoreTypedObject(CPersistentStore& store, CPersistentObjBase const* object)
{
    store.StoreObject(object);
}

// A message already in the log is not added twice: a writer logs its failure and throws it on, and the project
// save that catches it would log it again.
void LogOnce(DB_ErrorLog& log, UT_String const& message)
{
    // Compares whole texts. Example: a drawing fails inside the project's Store, WriteInSaveLog
    // logs the text and rethrows, StoreAnimationSet catches the same exception and finds the text
    // here, so the user reads it once.
    std::vector<UT_String> const& messages = log.GetMessages();
    if (std::find(messages.begin(), messages.end(), message) == messages.end())
        log.AddErrorMessage(message);
}

template <class Write> void WriteInSaveLog(DB_SaveLog& saveLog, Write const& write)
{
    try {
        write();
    } catch (DB_Exception const& exception) {
        // Abort comes before logging, so that the save is already stopped should building or
        // adding the message throw as well.
        saveLog.SetAborted();
        LogOnce(*CDatabaseManager::GetErrorLog(), exception.GetMessage());
        throw;
    } catch (...) {
        // Whatever went wrong, the file registered may be cut short: the save must not commit it.
        saveLog.SetAborted();
        throw;
    }
}

} // namespace

// The first caller creates the log and the static only points at it. While StoreAnimationSet keeps
// its reference, a StoreVectorObj called from the project's Store finds the static valid and gets
// a second owner of the same log. If the static owned the log, the last release would never come,
// and with it neither the commit.
SmPtr<DB_SaveLog> CDatabaseManager::GetSaveLog()
{
    SmPtr<DB_SaveLog> owner;
    if (s_saveLog.IsValid()) {
        owner.Assign(s_saveLog, true);
    } else {
        owner = SmPtr<DB_SaveLog>(new DB_SaveLog());
        s_saveLog.Assign(owner, false);
    }
    return owner;
}

SmPtr<DB_ErrorLog> CDatabaseManager::GetErrorLog()
{
    SmPtr<DB_ErrorLog> owner;
    if (s_errorLog.IsValid()) {
        owner.Assign(s_errorLog, true);
    } else {
        owner = SmPtr<DB_ErrorLog>(new DB_ErrorLog());
        s_errorLog.Assign(owner, false);
    }
    return owner;
}

bool CDatabaseManager::LoadAnimationSet(PL_FileSpec const& file, DB_ProjectRoot* project)
{
    PL_FileSpec projectFile = file;
    UT_String const extension = config::GetProjectExtension();
    if (!projectFile.HasExtension(extension))
        projectFile.SetExtension(extension);
    try {
        DB_SaveJournal::Recover(projectFile);
        DB_FileIO::LoadFile(projectFile, project, DB_FileIO::eProjectFile, nullptr);
    } catch (DB_Exception const& exception) {
        UT_MessageBox(UT_MessageHandler::kError, UT_String(), exception.GetMessage());
        return false;
    }
    return true;
}

void CDatabaseManager::LoadVectorObj(PL_FileSpec const& file, CPersistentObjBase* drawing, CM_PaletteList* palettes)
{
    try {
        DB_FileIO::LoadTaggedFile(file, drawing, DB_FileIO::eVectorDrawingFile, palettes);
    } catch (DB_Exception const& exception) {
        // The reference taken here lasts for this statement only. The message outlives it when a
        // caller further up holds the error log, so callers that want to show it take the log
        // before loading.
        GetErrorLog()->AddErrorMessage(exception);
        throw;
    }
}

// Never returns false: the result is either true or an exception. A null picture counts as a
// failed load.
bool CDatabaseManager::LoadBitmapObj(PL_FileSpec const& file, DB_FileBackedObject* picture)
{
    if (picture && picture->Load(file))
        return true;
    UT_String const message = UT_FormatMessage(UT_LoadString("IDS_DB_CANT_LOAD_IMAGE\0DB_Strings"), file.GetName(true));
    GetErrorLog()->AddErrorMessage(message);
    throw DB_Exception(message);
}

CPersistentObjBase* CDatabaseManager::LoadTemplateRoot(PL_FileSpec const& file)
{
    try {
        DB_SaveJournal::Recover(file);
        // Held by a unique_ptr so that the early returns and exceptions below destroy the object;
        // release hands it to the caller once its type is confirmed.
        std::unique_ptr<CPersistentObjBase> root(DB_FileIO::LoadDynamicFile(file, DB_FileIO::eTemplateCatalogFile));
        if (!root)
            return nullptr;
        // A reference to the object makes typeid give its dynamic type, which is then looked up by
        // type id. A type without a registered id is refused like a wrong one.
        CPersistentObjBase const& loaded = *root;
        std::uint16_t id = 0;
        if (!CTypeInfoRepository::GetTypeId(typeid(loaded), id) || id != DB_TypeId<TB_CatalogRootNode>)
            return nullptr;
        return root.release();
    } catch (DB_Exception const& exception) {
        GetErrorLog()->AddErrorMessage(exception);
        throw;
    }
}

bool CDatabaseManager::StoreAnimationSet(PL_FileSpec const& folder, DB_ProjectRoot* project)
{
    // Declared before the save log, and locals are destroyed in reverse order, so the error log is
    // still alive when this function lets go of the save log.
    SmPtr<DB_ErrorLog> const errorLog = GetErrorLog();
    if (!errorLog->IsShownOnDestruction()) {
        errorLog->SetHeading(UT_LoadString("IDS_DB_ERROR_SAVE_AS\0DB_Strings"));
        errorLog->SetShownOnDestruction(true);
    }
    // Creates the folder only when it cannot be accessed, then tests again, because a folder that
    // was made may still be unusable. Failing here leaves the project's root directory unchanged.
    if (folder.TestAccess(false) != 0 && (folder.CreateFolder() != 0 || folder.TestAccess(false) != 0)) {
        errorLog->AddErrorMessage(UT_LoadString("IDS_DB_CANT_CREATE_PROJECT_DIR\0DB_Strings"));
        return false;
    }
    // Must precede the project's Store, which writes its other files under this folder.
    project->SetRootDirectory(folder);

    SmPtr<DB_SaveLog> const saveLog = GetSaveLog();
    try {
        UT_String const name = project->Get_AnimationSet_Name();
        PL_FileSpec projectFile = folder;
        if (projectFile.Add(name) != 0)
            throw DB_Exception(UT_FormatMessage(UT_LoadString("IDS_DB_IS_NOT_QDS_FILE\0DB_Strings"), name,
                                                config::GetProductFamily()));
        projectFile.SetExtension(config::GetProjectExtension());
        PL_FileSpec const temporary = saveLog->AddNewFileEntry(projectFile);
        // The project's Store runs while the project file's stream is open and may register and
        // write further files. They all belong to the save log held above, so one failure among
        // them discards the whole save.
        WriteDataFile(temporary, DB_FileIO::eProjectFile, CPersistentStore::kCurrentFileVersion, nullptr,
                      [project](CPersistentStore& store) { project->Store(store); });
    } catch (DB_Exception const& exception) {
        saveLog->SetAborted();
        LogOnce(*errorLog, exception.GetMessage());
        return false;
    } catch (std::exception const& exception) {
        // Out of memory or a fault of the project's own: the save is as failed as after a write error.
        saveLog->SetAborted();
        LogOnce(*errorLog, UT_String(exception.what()));
        return false;
    } catch (...) {
        saveLog->SetAborted();
        throw;
    }
    // Also false when something was logged without an exception, or when the shared log already
    // held a message before this call.
    return errorLog->IsEmpty();
}

void CDatabaseManager::StoreVectorObj(PL_FileSpec const& file, CPersistentObjBase const* drawing,
                                      CM_PaletteList* palettes)
{
    SmPtr<DB_SaveLog> const saveLog = GetSaveLog();
    WriteInSaveLog(*saveLog, [&] {
        PL_FileSpec const temporary = saveLog->AddNewFileEntry(file);
        WriteDataFile(temporary, DB_FileIO::eVectorDrawingFile, DB_FileIO::s_vectorDrawingFileVersion, palettes,
                      [drawing](CPersistentStore& store) { StoreTypedObject(store, drawing); });
    });
}

bool CDatabaseManager::StoreBitmapObj(PL_FileSpec const& file, DB_FileBackedObject const* picture)
{
    SmPtr<DB_SaveLog> const saveLog = GetSaveLog();
    WriteInSaveLog(*saveLog, [&] {
        PL_FileSpec const temporary = saveLog->AddNewFileEntry(file);
        // Runs after the entry is registered, so a failure has to throw: WriteInSaveLog then
        // aborts the log, and the incomplete temporary file is not committed. A null picture fails
        // the same way.
        if (!picture || !picture->Save(temporary)) {
            throw DB_Exception(
                UT_FormatMessage(UT_LoadString("IDS_DB_CANT_SAVE_IMAGE\0DB_Strings"), temporary.GetName(true)));
        }
    });
    return true;
}

void CDatabaseManager::StoreTemplateRoot(PL_FileSpec const& file, CPersistentObjBase const* root)
{
    // When the caller has already registered the file as a temporary, the catalog is written
    // straight into it. Another entry would treat that temporary as a final name.
    SmPtr<DB_SaveLog> const saveLog = GetSaveLog();
    WriteInSaveLog(*saveLog, [&] {
        // A catalog is never written over its only copy: it goes to a temporary file that the save log moves into
        // place with the rest of the save.
        PL_FileSpec const target = saveLog->IsPendingTemporary(file) ? file : saveLog->AddNewFileEntry(file);
        WriteDataFile(target, DB_FileIO::eTemplateCatalogFile, CPersistentStore::kCurrentFileVersion, nullptr,
                      [root](CPersistentStore& store) { StoreTypedObject(store, root); });
    });
}

void CDatabaseManager::AddRenameEntry(PL_FileSpec const& from, PL_FileSpec const& to)
{
    // Without an outer holder of the save log, the reference taken here is the last one and its
    // release commits the step at once. Callers grouping several steps must hold the log
    // themselves.
    GetSaveLog()->AddRenameFileEntry(from, to);
}

void CDatabaseManager::AddDeleteFileEntry(PL_FileSpec const& file)
{
    GetSaveLog()->AddDeleteFileEntry(file);
}

void CDatabaseManager::AddDeleteDirectoryEntry(PL_FileSpec const& folder)
{
    GetSaveLog()->AddDeleteDirectoryEntry(folder);
}

bool CDatabaseManager::FileExists(PL_FileSpec const& file)
{
    return file.TestAccess(false) == 0;
}

bool CDatabaseManager::DeleteFile(PL_FileSpec const& file)
{
    return file.Delete() == 0;
}

bool CDatabaseManager::DeleteDirectory(PL_FileSpec const& folder)
{
    return folder.Delete() == 0;
}

bool CDatabaseManager::RenameFile(PL_FileSpec const& from, PL_FileSpec const& to)
{
    // Only the last component of the target is passed on; its folder part is ignored.
    if (from.Rename(to.GetName(true)) == 0)
        return true;
    GetErrorLog()->AddErrorMessage(
        UT_FormatMessage(UT_LoadString("IDS_DB_CANT_RENAME\0DB_Strings"), from.GetName(true), to.GetName(true)));
    return false;
}
