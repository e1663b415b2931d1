#pragma once

#include "foundation/database/DB_ErrorLog.h"
#include "foundation/database/DB_SaveLog.h"
#include "foundation/shared/SmPtr.h"

class CM_PaletteList;
class CPersistentObjBase;
class DB_FileBackedObject;
class DB_ProjectRoot;
class PL_FileSpec;

// The one way in for loading and saving what the user keeps on disk: projects, vector and bitmap drawings and
// template catalogs. Every save goes through the shared save log, so that one save is one transaction; the messages
// of one load or save gather in the shared error log.
//
// The shared logs live as long as somebody holds an owning reference: the caller that spans a whole save takes both
// at its start and lets them go at its end; the last release commits a save log that still has steps and shows an
// error log whose flag is set.
class CDatabaseManager
{
public:
    CDatabaseManager() = delete;

    // Reads a project file into the project; the file gets the project extension when it has another. An interrupted
    // save of the file is finished or undone first (DB_SaveJournal). A DB_Exception is shown as an error box; false.
    static bool LoadAnimationSet(PL_FileSpec const& file, DB_ProjectRoot* project);
    // A vector drawing file into the drawing. A DB_Exception is logged and thrown on.
    static void LoadVectorObj(PL_FileSpec const& file, CPersistentObjBase* drawing, CM_PaletteList* palettes);
    // The picture of a bitmap drawing. A failure is logged and thrown as DB_Exception.
    static bool LoadBitmapObj(PL_FileSpec const& file, DB_FileBackedObject* picture);
    // A catalog file's root, owned by the caller; null when the file holds no object or one that is not a catalog
    // root. A DB_Exception is logged and thrown on.
    static CPersistentObjBase* LoadTemplateRoot(PL_FileSpec const& file);

    // Saves the project into the folder (made when missing): the project file and everything the project's Store
    // writes, all registered with the shared save log. Any exception while writing aborts the save log and is
    // logged. True when everything was written; the caller then commits the save log.
    static bool StoreAnimationSet(PL_FileSpec const& folder, DB_ProjectRoot* project);
    // Each writes to the temporary name of a new-file entry of the shared save log. A failure aborts the save log,
    // is logged and thrown on.
    static void StoreVectorObj(PL_FileSpec const& file, CPersistentObjBase const* drawing, CM_PaletteList* palettes);
    static bool StoreBitmapObj(PL_FileSpec const& file, DB_FileBackedObject const* picture);
    // The file may be the final name of the catalog or the temporary name its caller registered already.
    static void StoreTemplateRoot(PL_FileSpec const& file, CPersistentObjBase const* root);

    // Register the step with the shared save log.
    static void AddRenameEntry(PL_FileSpec const& from, PL_FileSpec const& to);
    static void AddDeleteFileEntry(PL_FileSpec const& file);
    static void AddDeleteDirectoryEntry(PL_FileSpec const& folder);

    // The file exists and can be read.
    static bool FileExists(PL_FileSpec const& file);
    // At once, outside any save.
    static bool DeleteFile(PL_FileSpec const& file);
    static bool DeleteDirectory(PL_FileSpec const& folder);
    // Renames at once to the last component of `to`; a failure is logged; false.
    static bool RenameFile(PL_FileSpec const& from, PL_FileSpec const& to);

    // Owning references to the shared instances, made when none is alive.
    static SmPtr<DB_SaveLog> GetSaveLog();
    static SmPtr<DB_ErrorLog> GetErrorLog();

private:
    // Non-owning: they only tell whether a shared instance is alive.
    static SmPtr<DB_SaveLog> s_saveLog;
    static SmPtr<DB_ErrorLog> s_errorLog;
};
