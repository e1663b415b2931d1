/*
 * Keeps the open template libraries as a list of owned catalog roots and moves them between disk,
 * preferences and memory. Loading finds a folder, reads a catalog, passes the root to InsertNode,
 * which lists it and registers its nodes with the media manager, and then settles the lock. Saving
 * walks the same list, picks a folder per root, writes catalogs through the shared save log and
 * renumbers the preference list. The roots written wait in m_written for SaveWasSuccessfull, so
 * that call belongs after a committed save. DeleteRootNode undoes the registration before it frees
 * a root.
 */
#include "document/library/TB_TemplateMgr.h"

#include "document/commands/DD_DropTemplateNodeUtil.h"
#include "document/dragdrop/DD_DragFileDescriptor.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/library/TB_CatalogRootNode.h"
#include "document/scene/AS_COVisIdx.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/scene/TB_TemplateNodeInterface.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/database/CDatabaseManager.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>

namespace TB_TemplateMgrDetail {

// Preference lists longer than this are damaged; what lies beyond is not opened.
constexpr int kMaxListedLibraries = 1024;

UT_String LibraryText(const char* key)
{
    return UT_LoadString(UT_String(key), "TB_Strings");
}

// Entries count from 1, so index 1 gives the key "GlobalTemplatePath1". The code that stores the
// list and the code that reads it both build their keys here and so stay in step.
UT_String ListEntry(int index)
{
    return UT_FormatMessage("%s%i", TB_TemplateMgr::LIBRARY_KEY, index);
}

// The preferences singleton has to exist by the time a library list is read or stored;
// GetTemplateFolder does its own null test and does not come through here.
PR_Preferences& Preferences()
{
    return *PR_Preferences::GetInstance();
}

// The text behind the key is used as a format string, so it needs a place for one string argument.
void TellUser(const char* key, const UT_String& argument)
{
    UT_MessageBox(UT_MessageHandler::kWarning, LibraryText("IDS_TB_ERROR_LABEL"),
                  UT_FormatMessage(LibraryText(key), argument));
}

// An invalid spec stands for "no parent". Up changes the spec in place and reports failure with a
// non-zero result, hence the copy.
PL_FileSpec ParentFolder(const PL_FileSpec& file)
{
    PL_FileSpec folder = file;
    if (folder.Up() != 0)
        return PL_FileSpec();
    return folder;
}

// Joins by text where other code calls Add, so there is no result code to check; the file named
// may not exist yet.
PL_FileSpec FileIn(const PL_FileSpec& folder, const UT_String& name)
{
    return PL_FileSpec(folder.GetFilePath() + u"/" + name);
}

// The components of a node path after its first word; empty when a component is empty, ".", ".." or not a plain
// file name, so that a recovered file always lies below the library folder.
std::vector<UT_String> SplitRecoveryPath(const UT_String& path)
{
    // The first word is dropped: "Local/Heads/a.tpl" gives "Heads" and "a.tpl", while "Local"
    // without a slash gives an empty result.
    const std::size_t firstSlash = path.find(u'/');
    if (firstSlash == UT_String::npos)
        return {};
    std::vector<UT_String> components;
    std::size_t start = firstSlash + 1;
    while (true) {
        // On the last component find gives npos, and min turns that into the end of the path. With
        // "Local/a/" the pass after "a" starts at the end, yields an empty component, and the
        // whole path is refused.
        const std::size_t end = std::min(path.find(u'/', start), path.size());
        const UT_String component = path.substr(start, end - start);
        if (!TB_Node::IsPlainFileName(component))
            return {};
        components.push_back(component);
        if (end == path.size())
            break;
        start = end + 1;
    }
    return components;
}

} // namespace TB_TemplateMgrDetail

TB_TemplateMgr::TB_TemplateMgr() = default;

TB_TemplateMgr::~TB_TemplateMgr() = default;

TB_TemplateMgr& TB_TemplateMgr::GetInstance()
{
    static TB_TemplateMgr s_instance;
    return s_instance;
}

// True means that the base folder exists; the library folder below it may not, so callers test
// access or create it themselves. The base is the open project's root directory or the global path
// from the preferences, and without a project or preferences the result is false. On false the
// folder argument may already have been overwritten.
bool TB_TemplateMgr::GetTemplateFolder(PL_FileSpec& folder, bool local)
{
    if (local) {
        folder = CAnimationSetObj::s_pAS ? CAnimationSetObj::s_pAS->GetRootDirectory() : PL_FileSpec();
    } else {
        const PR_Preferences* preferences = PR_Preferences::GetInstance();
        folder = preferences ? preferences->m_globalTemplatePath : PL_FileSpec();
    }
    if (!folder.IsValid() || !folder.IsFolder())
        return false;
    // Add changes folder in place, so the base is kept for trying the older name.
    PL_FileSpec const base = folder;
    if (folder.Add(UT_String(local ? LOCAL_TEMPLATE_FOLDER : GLOBAL_TEMPLATE_FOLDER)) != 0)
        return false;
    // A library kept under the older name stays the user's until one exists under the current name.
    PL_FileSpec older = base;
    // With both folders present the current name wins. With neither, the current name is returned,
    // so a new library is made there.
    if (!local && !folder.IsFolder() && !folder.IsFile() && older.Add(UT_String(OLDER_GLOBAL_TEMPLATE_FOLDER)) == 0 &&
        older.IsFolder())
        folder = older;
    return true;
}

void TB_TemplateMgr::SetResourceCatalog(const PL_FileSpec& catalog)
{
    GetInstance().m_resourceCatalog = catalog;
}

PL_FileSpec TB_TemplateMgr::GetResourceCatalog()
{
    return GetInstance().m_resourceCatalog;
}

void TB_TemplateMgr::SetRootNode(const UT_String& name, bool local)
{
    GetInstance().SetRootNode_priv(name, local);
}

// There are three outcomes. A catalog that reads supplies the root; where no catalog can be
// accessed, an empty root with the given name is made; a catalog that is there but does not read
// ends the method with no root added.
void TB_TemplateMgr::SetRootNode_priv(const UT_String& name, bool local)
{
    PL_FileSpec folder;
    const bool found = GetTemplateFolder(folder, local);
    std::unique_ptr<TB_CatalogRootNode> root;
    if (found && folder.TestAccess(false) == 0) {
        PL_FileSpec catalog = folder;
        // The bare name plus the extension has to give the same file name as the matching _EXT
        // constant, which becomes the save path further down. If they differed, the next save
        // would write another file than the one read here.
        if (catalog.Add(UT_String(local ? LOCAL_TEMPLATE_FILE : GLOBAL_TEMPLATE_FILE)) == 0) {
            catalog.AddExtension(UT_String(CATALOG_EXTENSION));
            if (catalog.TestAccess(false) == 0) {
                try {
                    // An object of another class casts to null and is then treated like a catalog
                    // that does not read.
                    root.reset(dynamic_cast<TB_CatalogRootNode*>(CDatabaseManager::LoadTemplateRoot(catalog)));
                } catch (const DB_Exception&) {
                }
                // A catalog that does not read stays as it is: an empty library saved over it would lose it.
                if (!root) {
                    TB_TemplateMgrDetail::TellUser("IDS_TB_CANT_READ_CATALOG", catalog.GetDisplayFilePath());
                    return;
                }
            }
        }
    }
    if (!root)
        root = std::make_unique<TB_CatalogRootNode>(name);
    // The reference stays good after root is released: InsertNode hands the same object to
    // m_roots.
    TB_CatalogRootNode& added = *root;
    added.SetGlobal(!local);
    InsertNode(root.release(), UT_String(local ? LOCAL_TEMPLATE_FILE_EXT : GLOBAL_TEMPLATE_FILE_EXT));
    // Without a folder the root is still listed, and FindSaveFolder looks for a place again at
    // save time.
    if (found)
        added.SetTemplateFolder(folder);
    if (local) {
        added.SetModif(true);
        added.Lock(false);
    } else {
        TakeLock(added);
    }
}

void TB_TemplateMgr::TakeLock(TB_CatalogRootNode& root)
{
    // The root is made read-only first, then Lock(false) tries to make it editable. When that is
    // refused the root stays locked, and SaveTemplates_priv does not write it.
    root.Lock(true);
    if (!root.Lock(false))
        TB_TemplateMgrDetail::TellUser("IDS_TB_LIBRARY_IN_USE", root.GetName());
}

void TB_TemplateMgr::LoadPreferedGlobals()
{
    using namespace TB_TemplateMgrDetail;
    // The default of -1 tells a list that was never written from a stored count of 0. A count of 0
    // opens nothing, not even the shipped library.
    const int listed = Preferences().LoadUserPref(UT_String(LIBRARY_CAT_KEY), UT_String(LIBRARY_COUNT_KEY), -1);
    if (listed < 0) {
        // First start: no list was ever written. The shipped library opens, locked, and goes on the list, so that
        // it comes back with the list and stays away once the user closes it.
        if (m_resourceCatalog.IsValid() && OpenGlobalRootNode(m_resourceCatalog, true))
            StorePreferenceList();
        return;
    }
    // A stored count of 5000 is cut to 1024, so entries 1 to 1024 are tried.
    const int count = std::min(listed, kMaxListedLibraries);
    for (int index = 1; index <= count; ++index) {
        // A missing entry comes back as an invalid spec, which OpenGlobalRootNode refuses. A gap
        // in the list therefore gives a warning, and the loop goes on with the next entry.
        const PL_FileSpec catalog =
            Preferences().LoadUserPathPref(UT_String(LIBRARY_CAT_KEY), ListEntry(index), PL_FileSpec());
        if (!OpenGlobalRootNode(catalog, true)) {
            UT_MessageBox(UT_MessageHandler::kWarning, LibraryText("IDS_TB_ERROR_LABEL"),
                          LibraryText("IDS_TB_CANT_OPEN_CATALOG_GENERAL"));
        }
    }
}

// A global root that already has a folder keeps it; otherwise it gets the default one. The local
// folder is worked out anew on each call, so the library follows the project when its root
// directory changes. On success the folder is also stored in the root, where later calls of
// GetTemplateFolder find it.
bool TB_TemplateMgr::FindSaveFolder(TB_CatalogRootNode& root, const PL_FileSpec& defaultGlobalFolder,
                                    PL_FileSpec& folder)
{
    if (root.IsGlobal() && root.GetTemplateFolder(folder))
        return true;
    bool usable = false;
    if (root.IsGlobal()) {
        folder = defaultGlobalFolder;
        usable = folder.IsValid();
    } else {
        usable = GetTemplateFolder(folder, true);
    }
    if (usable)
        root.SetTemplateFolder(folder);
    return usable;
}

void TB_TemplateMgr::SaveTemplates(bool globalsOnly, bool ask)
{
    GetInstance().SaveTemplates_priv(globalsOnly, ask);
}

// One pass over m_roots both writes the catalogs and renumbers the preference entries. A library
// that cannot be written is logged and the loop goes on, so one report can cover several failures.
void TB_TemplateMgr::SaveTemplates_priv(bool globalsOnly, bool ask)
{
    using namespace TB_TemplateMgrDetail;
    const SmPtr<DB_SaveLog> saveLog = CDatabaseManager::GetSaveLog();
    const SmPtr<DB_ErrorLog> errorLog = CDatabaseManager::GetErrorLog();
    // A heading set earlier in the same save is left as it is.
    if (errorLog->GetHeading().empty())
        errorLog->SetHeading(LibraryText("IDS_TB_UNABLE_TO_SAVE_FILE"));
    errorLog->SetShownOnDestruction(true);

    PL_FileSpec defaultGlobalFolder;
    // A failed lookup can leave a partly built path behind, so the default is reset to an invalid
    // spec, which FindSaveFolder recognises as unusable.
    if (!GetTemplateFolder(defaultGlobalFolder, false))
        defaultGlobalFolder = PL_FileSpec();
    // Roots left over from a save that was not confirmed must not be marked saved by this one.
    m_written.clear();
    int listed = 0;
    for (const std::unique_ptr<TB_CatalogRootNode>& root : m_roots) {
        if (globalsOnly && !root->IsGlobal())
            continue;
        PL_FileSpec folder;
        const bool usable = FindSaveFolder(*root, defaultGlobalFolder, folder);
        // Listing comes before the upgrade and lock tests, so a read-only library is listed again
        // although its catalog is not written. The library in the default folder stays off the
        // list because SetRootNode opens it. With the roots Local, Global, A and B, A becomes
        // entry 1, B becomes entry 2, and the stored count is 2.
        if (root->IsGlobal() && usable && folder != defaultGlobalFolder) {
            ++listed;
            Preferences().StoreUserPathPref(UT_String(LIBRARY_CAT_KEY), ListEntry(listed),
                                            FileIn(folder, root->GetSavePath()));
        }
        // A library not written for want of the upgrade answer stays listed, or it would be lost from the list.
        if (root->IsGlobal() && !root->UpgradeWantedOrNotNeeded(ask))
            continue;
        if (root->IsLocked())
            continue;
        // A folder that cannot be accessed is created. When that fails too, the library gets an
        // error message and is left out of m_written, so it keeps its modified state.
        if (!usable || (folder.TestAccess(false) != 0 && folder.CreateFolder() != 0)) {
            const char* key =
                root->IsGlobal() ? "IDS_TB_INVALID_GLOBAL_LIRBARY_PATH" : "IDS_TB_INVALID_LOCAL_LIRBARY_PATH";
            UT_String message = UT_FormatMessage(LibraryText(key), folder.GetDisplayFilePath());
            PL_FileSpec own;
            // The hint about changing the location is added when a global root has no folder even
            // after FindSaveFolder, which means that the default folder was unusable as well.
            if (root->IsGlobal() && !root->GetTemplateFolder(own))
                message += u"\n" + LibraryText("IDS_TB_CHANGE_LIBRARY_LOCATION_INFO");
            errorLog->AddErrorMessage(message);
            continue;
        }
        WriteCatalog(*root, folder);
        m_written.push_back(root.get());
    }
    // Entries above the count are not removed here when the list gets shorter; LoadPreferedGlobals
    // stops at the count and does not see them.
    Preferences().StoreUserPref(UT_String(LIBRARY_CAT_KEY), UT_String(LIBRARY_COUNT_KEY), listed);
}

// The catalog goes to the temporary file that the save log assigns, so the existing catalog is not
// overwritten at this point. A DB_Exception becomes an aborted save and a log entry and does not
// leave the method, which lets SaveTemplates_priv go on with the next root.
void TB_TemplateMgr::WriteCatalog(TB_CatalogRootNode& root, const PL_FileSpec& folder) const
{
    const PL_FileSpec catalog = TB_TemplateMgrDetail::FileIn(folder, root.GetSavePath());
    try {
        const PL_FileSpec temporary = CDatabaseManager::GetSaveLog()->AddNewFileEntry(catalog);
        CDatabaseManager::StoreTemplateRoot(temporary, &root);
    } catch (const DB_Exception& exception) {
        CDatabaseManager::GetSaveLog()->SetAborted();
        // The database manager logs what fails while it writes; a failure before that is logged here.
        const std::vector<UT_String>& messages = CDatabaseManager::GetErrorLog()->GetMessages();
        if (std::find(messages.begin(), messages.end(), exception.GetMessage()) == messages.end())
            CDatabaseManager::GetErrorLog()->AddErrorMessage(exception);
    }
}

// Follows the listing rule of SaveTemplates_priv without writing or setting folders: global roots
// in the order of m_roots, less the default folder. A root with no folder of its own counts as
// lying in the default one. The two rules have to stay alike, or IsGlobalTemplateListModified
// would report a change right after a save.
std::vector<PL_FileSpec> TB_TemplateMgr::ListedCatalogs() const
{
    PL_FileSpec defaultGlobalFolder;
    if (!GetTemplateFolder(defaultGlobalFolder, false))
        defaultGlobalFolder = PL_FileSpec();
    std::vector<PL_FileSpec> catalogs;
    for (const std::unique_ptr<TB_CatalogRootNode>& root : m_roots) {
        if (!root->IsGlobal())
            continue;
        PL_FileSpec folder;
        if (!root->GetTemplateFolder(folder))
            folder = defaultGlobalFolder;
        if (folder.IsValid() && folder != defaultGlobalFolder)
            catalogs.push_back(TB_TemplateMgrDetail::FileIn(folder, root->GetSavePath()));
    }
    return catalogs;
}

void TB_TemplateMgr::StorePreferenceList() const
{
    using namespace TB_TemplateMgrDetail;
    const std::vector<PL_FileSpec> catalogs = ListedCatalogs();
    // Position 0 of the vector is stored as entry 1, which is the numbering LoadPreferedGlobals
    // expects.
    for (std::size_t i = 0; i < catalogs.size(); ++i)
        Preferences().StoreUserPathPref(UT_String(LIBRARY_CAT_KEY), ListEntry(static_cast<int>(i + 1)), catalogs[i]);
    Preferences().StoreUserPref(UT_String(LIBRARY_CAT_KEY), UT_String(LIBRARY_COUNT_KEY),
                                static_cast<int>(catalogs.size()));
}

// Paths are compared first and the count after them, because either can differ alone. With A, B
// and C stored and C closed since, entries 1 and 2 still match but the count of 3 is not 2. A list
// that was never written counts as 0, so it is unmodified while no extra library is open.
bool TB_TemplateMgr::IsGlobalTemplateListModified() const
{
    using namespace TB_TemplateMgrDetail;
    const std::vector<PL_FileSpec> catalogs = ListedCatalogs();
    for (std::size_t i = 0; i < catalogs.size(); ++i) {
        const PL_FileSpec stored = Preferences().LoadUserPathPref(UT_String(LIBRARY_CAT_KEY),
                                                                  ListEntry(static_cast<int>(i + 1)), PL_FileSpec());
        if (stored != catalogs[i])
            return true;
    }
    return Preferences().LoadUserPref(UT_String(LIBRARY_CAT_KEY), UT_String(LIBRARY_COUNT_KEY), 0) !=
           static_cast<int>(catalogs.size());
}

// Locked libraries are passed over because a save does not write them. A changed list of libraries
// counts as a modification even when no node changed.
bool TB_TemplateMgr::AreGlobalsTemplateModified() const
{
    for (const std::unique_ptr<TB_CatalogRootNode>& root : m_roots) {
        if (root->IsGlobal() && !root->IsLocked() && root->IsSomethingModified())
            return true;
    }
    return IsGlobalTemplateListModified();
}

// The same test as AreGlobalsTemplateModified, with the local library included.
bool TB_TemplateMgr::IsSomethingModified() const
{
    for (const std::unique_ptr<TB_CatalogRootNode>& root : m_roots) {
        if (!root->IsLocked() && root->IsSomethingModified())
            return true;
    }
    return IsGlobalTemplateListModified();
}

void TB_TemplateMgr::SaveWasSuccessfull(bool globalsOnly)
{
    // Only what the last save wrote is saved: a library it skipped keeps its changes for the next one.
    for (TB_CatalogRootNode* root : m_written) {
        // Compares addresses without using the pointer, so an entry that m_roots no longer owns is
        // skipped before anything reads it.
        const bool held =
            std::any_of(m_roots.begin(), m_roots.end(),
                        [root](const std::unique_ptr<TB_CatalogRootNode>& own) { return own.get() == root; });
        if (held && !root->IsLocked() && (!globalsOnly || root->IsGlobal()))
            root->SaveWasSuccessfull();
    }
    // A second call with no save in between marks no root.
    m_written.clear();
    if (CAnimationSetObj* project = CAnimationSetObj::s_pAS)
        project->GetUndoRedoManager()->SetGlobalTemplatesUnmodifiedMarker();
}

void TB_TemplateMgr::Clear()
{
    GetInstance().Clear_priv();
}

// m_written points to objects that m_roots owns, so the two are emptied together. The path of the
// resource catalog is kept.
void TB_TemplateMgr::Clear_priv()
{
    m_written.clear();
    m_roots.clear();
}

// The catalog path is split in two: its file name becomes the save path and its parent the
// template folder. FileIn joins them again when the catalog is saved.
void TB_TemplateMgr::InsertRootNode(TB_CatalogRootNode* root, const PL_FileSpec& catalog)
{
    InsertNode(root, catalog.GetName(true));
    root->SetTemplateFolder(TB_TemplateMgrDetail::ParentFolder(catalog));
}

// Takes ownership of root, so the caller must not delete it. InsertNodeToMap registers what lies
// below a node but not the node itself, hence the separate call for the root. Without a media
// manager the root is listed but not registered.
void TB_TemplateMgr::InsertNode(TB_CatalogRootNode* root, const UT_String& savePath)
{
    m_roots.emplace_back(root);
    InsertNodeToMap(root);
    if (AS_MediaManager* media = AS_MediaManager::GetInstance())
        media->InsertTemplateNode(root);
    root->SetSavePath(savePath);
}

// The manager owns the returned root. No catalog is written here; that happens at a later save. If
// the lock is refused the root is still added, as read-only.
TB_CatalogRootNode* TB_TemplateMgr::NewGlobalRootNode(const PL_FileSpec& catalog, const UT_String& name)
{
    auto* root = new TB_CatalogRootNode(name);
    InsertRootNode(root, catalog);
    TakeLock(*root);
    return root;
}

// Null covers an invalid path, a file that cannot be accessed, a read that throws and an object of
// another class. With insert false the root is neither listed nor locked, and the caller owns it;
// with insert true m_roots owns it.
TB_CatalogRootNode* TB_TemplateMgr::OpenGlobalRootNode(const PL_FileSpec& catalog, bool insert)
{
    if (!catalog.IsValid() || catalog.TestAccess(false) != 0)
        return nullptr;
    std::unique_ptr<TB_CatalogRootNode> root;
    try {
        root.reset(dynamic_cast<TB_CatalogRootNode*>(CDatabaseManager::LoadTemplateRoot(catalog)));
    } catch (const DB_Exception&) {
        return nullptr;
    }
    if (!root)
        return nullptr;
    root->SetGlobal(true);
    TB_CatalogRootNode* opened = root.get();
    if (!insert)
        return root.release();
    InsertRootNode(root.release(), catalog);
    // The installed catalog is recognised by its full path and stays locked; TakeLock, which would
    // try to make it editable, is not called for it.
    if (catalog.GetFilePath() == m_resourceCatalog.GetFilePath())
        opened->Lock(true);
    else
        TakeLock(*opened);
    return opened;
}

// Frees the root, so pointers to it are dead afterwards. A root that is not in the list is left
// alone, and the result is true for it as well.
bool TB_TemplateMgr::DeleteRootNode(TB_CatalogRootNode* root)
{
    auto at = std::find_if(m_roots.begin(), m_roots.end(),
                           [root](const std::unique_ptr<TB_CatalogRootNode>& own) { return own.get() == root; });
    if (at == m_roots.end())
        return true;
    // Unregistering walks the children and reads their ids, so it has to come before the erase
    // that destroys the root.
    RemoveNodeFromMap(root);
    if (AS_MediaManager* media = AS_MediaManager::GetInstance())
        media->RemoveTemplateNode(root->GetId());
    m_written.erase(std::remove(m_written.begin(), m_written.end(), root), m_written.end());
    m_roots.erase(at);
    return true;
}

// The new copy is read before the old root is given up: when the folder is gone or the catalog
// does not read, the old root stays and null is returned. On success the old pointer is dead and
// the new root stands at the end of the list. Reloading A from A, B gives B, A, which also changes
// the numbering of the preference entries.
TB_CatalogRootNode* TB_TemplateMgr::ReloadRootNode(TB_CatalogRootNode* root)
{
    PL_FileSpec folder;
    if (!root || !root->GetTemplateFolder(folder) || !folder.IsFolder())
        return nullptr;
    PL_FileSpec catalog = folder;
    if (catalog.Add(root->GetSavePath()) != 0)
        return nullptr;
    // With insert false the new copy does not try for the lock while the old root is still open.
    TB_CatalogRootNode* reloaded = OpenGlobalRootNode(catalog, false);
    if (!reloaded)
        return nullptr;
    // Read now because DeleteRootNode frees root. OpenGlobalRootNode marks whatever it loads as
    // global, so a reloaded local library needs its own flag put back.
    const bool wasGlobal = root->IsGlobal();
    DeleteRootNode(root);
    InsertRootNode(reloaded, catalog);
    reloaded->SetGlobal(wasGlobal);
    if (catalog.GetFilePath() == m_resourceCatalog.GetFilePath())
        reloaded->Lock(true);
    else if (wasGlobal)
        TakeLock(*reloaded);
    return reloaded;
}

// Libraries are told apart by folder and not by catalog name, so a different catalog in the same
// folder counts as loaded.
bool TB_TemplateMgr::IsTemplateLoaded(const PL_FileSpec& catalog) const
{
    const PL_FileSpec folder = TB_TemplateMgrDetail::ParentFolder(catalog);
    return std::any_of(m_roots.begin(), m_roots.end(), [&folder](const std::unique_ptr<TB_CatalogRootNode>& root) {
        PL_FileSpec own;
        return root->GetTemplateFolder(own) && own == folder;
    });
}

// The full path is compared as text, so another spelling of the same path does not match.
bool TB_TemplateMgr::IsRootNodeLoaded(const UT_String& path) const
{
    return std::any_of(m_roots.begin(), m_roots.end(), [&path](const std::unique_ptr<TB_CatalogRootNode>& root) {
        return root->GetFileName().GetFilePath() == path;
    });
}

// Registers the nodes below the given one, going down into catalog folders, but not the node
// itself.
void TB_TemplateMgr::InsertNodeToMap(TB_CatalogNode* node)
{
    AS_MediaManager* media = AS_MediaManager::GetInstance();
    if (!media || !node)
        return;
    for (auto it = node->Begin(); it != node->End(); ++it) {
        media->InsertTemplateNode(*it);
        if (auto* folder = dynamic_cast<TB_CatalogNode*>(*it))
            InsertNodeToMap(folder);
    }
}

// The counterpart of InsertNodeToMap. It needs the nodes alive, since it asks them for their ids.
void TB_TemplateMgr::RemoveNodeFromMap(TB_CatalogNode* node)
{
    AS_MediaManager* media = AS_MediaManager::GetInstance();
    if (!media || !node)
        return;
    for (auto it = node->Begin(); it != node->End(); ++it) {
        media->RemoveTemplateNode((*it)->GetId());
        if (auto* folder = dynamic_cast<TB_CatalogNode*>(*it))
            RemoveNodeFromMap(folder);
    }
}

// The pointers do not own the roots; they stay good until DeleteRootNode, ReloadRootNode or Clear
// frees the root.
std::vector<TB_CatalogRootNode*> TB_TemplateMgr::GetRoots() const
{
    std::vector<TB_CatalogRootNode*> roots;
    for (const std::unique_ptr<TB_CatalogRootNode>& root : m_roots)
        roots.push_back(root.get());
    return roots;
}

// Brings a file that is on disk back into a catalog. The folders and the file are checked first;
// then the deepest catalog folder on the path is looked up, the folders below it are added and the
// file's node is put in the last one. For "Local/Heads/Old/a.tpl" with Heads already in the
// catalog, Old and a.tpl are added.
TB_NodeInterface* TB_TemplateMgr::TryRecover(const UT_String& path, bool local) const
{
    PL_FileSpec folder;
    if (!GetTemplateFolder(folder, local))
        return nullptr;
    if (!local && folder.Up() != 0)
        return nullptr;
    const std::vector<UT_String> components = TB_TemplateMgrDetail::SplitRecoveryPath(path);
    if (components.empty())
        return nullptr;
    // Stops one short because the last component is the file name.
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        if (!folder.IsFolder() || folder.Add(components[i]) != 0)
            return nullptr;
    }
    if (folder.TestAccess(false) != 0)
        return nullptr;
    const PL_FileSpec file = TB_TemplateMgrDetail::FileIn(folder, components.back());
    if (!file.IsFile() || file.TestAccess(false) != 0)
        return nullptr;
    // The first root of the wanted kind is used; with several global libraries open that is the
    // earliest in m_roots.
    auto rootAt =
        std::find_if(m_roots.begin(), m_roots.end(),
                     [local](const std::unique_ptr<TB_CatalogRootNode>& root) { return root->IsGlobal() != local; });
    if (rootAt == m_roots.end())
        return nullptr;
    TB_CatalogNode* current = rootAt->get();
    // The catalog's own folders are found by their display path, which starts with the root's name.
    UT_String key = current->GetFullDisplayName();
    std::size_t consumed = 0;
    for (; consumed + 1 < components.size(); ++consumed) {
        key += u"/" + components[consumed];
        auto* found = dynamic_cast<TB_CatalogNode*>(current->Find(key));
        if (!found)
            break;
        current = found;
    }
    // consumed carries over from the search, so the folders already found are not made twice.
    for (; consumed + 1 < components.size(); ++consumed) {
        auto* folderNode = new TB_CatalogNode(current, components[consumed], true);
        current->AddChild(folderNode);
        current = folderNode;
    }
    TB_Node* node = TB_Node::BuildNode(file, current);
    if (!node)
        return nullptr;
    current->AddChild(node);
    return node;
}

bool TB_TemplateMgr::DropTemplateToDopeSheet(const TB_TemplateNodeInterface& node, CDopeSheetObj& scene,
                                             CM_PaletteList& palettes) const
{
    // The descriptor is owned here and freed after the drop. Without it, or without a composition
    // order, the method returns before it changes the scene.
    const std::unique_ptr<DD_DragFileDescriptor> descriptor(node.CreateDragFileDescriptor());
    if (!descriptor || !scene.GetSPCompositionOrder())
        return false;
    scene.SetPalList(&palettes);
    DD_DropMode mode;
    mode.m_copy = true;
    mode.m_writeMode = DD_DropMode::eInsert;
    mode.m_templateSource = 2;
    mode.m_createKeyframe = true;
    return DD_DropTemplateNodeUtil::DropTemplateToDopeSheet(node, scene, *scene.GetSPCompositionOrder(), *descriptor,
                                                            mode, AS_COVisIdx(AS_COVisIdx::kAllLevelsGroup, -1), 0,
                                                            true);
}
