#pragma once

#include "document/scene/TB_TemplateMgrInterface.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/strings/UT_String.h"

#include <memory>
#include <vector>

class TB_CatalogNode;
class TB_CatalogRootNode;

// Owns every open template library: the project's local library, the default global library and the further global
// libraries the user opened, each a catalog root read from and written to one catalog file. It loads them when a
// project opens, keeps the list of extra global libraries in the preferences, writes every catalog through the
// shared save transaction, and keeps the media manager's table of library nodes in step with what it holds.
//
// A global library is edited under its lock file: opening one takes the lock, and a library whose lock someone else
// holds opens read-only, the user being told.
class TB_TemplateMgr : public TB_TemplateMgrInterface
{
public:
    static constexpr const char* LOCAL_TEMPLATE_FOLDER = "Templates";
    static constexpr const char* GLOBAL_TEMPLATE_FOLDER = "Quen Dala Studio - Global Library 3.0";
    // Where earlier versions kept the default global library: a user's library there is used where it is.
    static constexpr const char* OLDER_GLOBAL_TEMPLATE_FOLDER = "Quendala Studio - Global Library 3.0";
    static constexpr const char* LOCAL_TEMPLATE_FILE = "Local";
    static constexpr const char* GLOBAL_TEMPLATE_FILE = "Global";
    static constexpr const char* LOCAL_TEMPLATE_FILE_EXT = "Local.qdc";
    static constexpr const char* GLOBAL_TEMPLATE_FILE_EXT = "Global.qdc";
    static constexpr const char* LIBRARY_CAT_KEY = "Template";
    static constexpr const char* LIBRARY_COUNT_KEY = "GlobalTemplateCount";
    static constexpr const char* LIBRARY_KEY = "GlobalTemplatePath";
    static constexpr const char* CATALOG_EXTENSION = "qdc";

    TB_TemplateMgr();
    ~TB_TemplateMgr() override;
    TB_TemplateMgr(const TB_TemplateMgr&) = delete;
    TB_TemplateMgr& operator=(const TB_TemplateMgr&) = delete;

    static TB_TemplateMgr& GetInstance();

    // The folder of the local (true) or default global library; false when its base folder does not exist.
    static bool GetTemplateFolder(PL_FileSpec& folder, bool local);
    // The catalog installed with the program, always opened read-only; the application gives its path.
    static void SetResourceCatalog(const PL_FileSpec& catalog);
    static PL_FileSpec GetResourceCatalog();

    // Loads or makes the local (true) or default global root. A catalog file that does not read is named to the
    // user and gives no root: it is never replaced by an empty catalog.
    static void SetRootNode(const UT_String& name, bool local);
    void LoadPreferedGlobals();
    // Writes the catalogs through the shared save log (only the global ones with globalsOnly) and rewrites the
    // preference list. A global catalog of an older version is written only when ask is set and the user agrees;
    // it stays listed either way.
    static void SaveTemplates(bool globalsOnly, bool ask);
    // Rewrites the preference list of extra global libraries, writing no catalog.
    void StorePreferenceList() const;
    bool AreGlobalsTemplateModified() const;
    bool IsGlobalTemplateListModified() const;
    bool IsSomethingModified() const;
    void SaveWasSuccessfull(bool globalsOnly);
    static void Clear();

    TB_NodeInterface* TryRecover(const UT_String& path, bool local) const override;
    bool DropTemplateToDopeSheet(const TB_TemplateNodeInterface& node, CDopeSheetObj& scene,
                                 CM_PaletteList& palettes) const override;

    void InsertRootNode(TB_CatalogRootNode* root, const PL_FileSpec& catalog);
    void InsertNode(TB_CatalogRootNode* root, const UT_String& savePath);
    TB_CatalogRootNode* NewGlobalRootNode(const PL_FileSpec& catalog, const UT_String& name);
    // Null, after telling the user when the file exists, when the catalog does not read.
    TB_CatalogRootNode* OpenGlobalRootNode(const PL_FileSpec& catalog, bool insert);
    bool DeleteRootNode(TB_CatalogRootNode* root);
    TB_CatalogRootNode* ReloadRootNode(TB_CatalogRootNode* root);
    bool IsTemplateLoaded(const PL_FileSpec& catalog) const;
    bool IsRootNodeLoaded(const UT_String& path) const;
    static void InsertNodeToMap(TB_CatalogNode* node);
    static void RemoveNodeFromMap(TB_CatalogNode* node);

    std::vector<TB_CatalogRootNode*> GetRoots() const;

private:
    void SetRootNode_priv(const UT_String& name, bool local);
    void SaveTemplates_priv(bool globalsOnly, bool ask);
    void Clear_priv();
    // The folder a save uses for the root, made its template folder; false when there is none.
    static bool FindSaveFolder(TB_CatalogRootNode& root, const PL_FileSpec& defaultGlobalFolder, PL_FileSpec& folder);
    // The catalog paths of the extra global libraries, in list order, as the preferences list them.
    std::vector<PL_FileSpec> ListedCatalogs() const;
    void WriteCatalog(TB_CatalogRootNode& root, const PL_FileSpec& folder) const;
    // Takes the lock of a global library; read-only, the user being told, when someone else holds it.
    static void TakeLock(TB_CatalogRootNode& root);

    std::vector<std::unique_ptr<TB_CatalogRootNode>> m_roots;
    // The roots the last SaveTemplates wrote: the ones a committed save marks saved.
    std::vector<TB_CatalogRootNode*> m_written;
    PL_FileSpec m_resourceCatalog;
};
