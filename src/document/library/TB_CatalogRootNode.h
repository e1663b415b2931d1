#pragma once

#include "document/library/TB_CatalogNode.h"
#include "document/scene/TB_CatalogRootInterface.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/files/PL_LockFile.h"

#include <set>

// One template library: the root folder of a catalog file, the library folder that holds the catalog and the
// nodes' files, and the library's state: read-only (locked), global or the project's local one, the catalog
// version it was read with and the files that left the library since the last save.
//
// Written to a file, the root writes each node's own file through the shared save log too, and registers the files
// that no node refers to any more for deletion; they go only when the save commits.
class TB_CatalogRootNode : public TB_CatalogNode, public TB_CatalogRootInterface
{
public:
    // A new, empty, global and unlocked root without a library folder.
    explicit TB_CatalogRootNode(const UT_String& name);
    TB_CatalogRootNode();
    ~TB_CatalogRootNode() override;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    UT_Id GetId() const override { return TB_Node::GetId(); }
    UT_String GetName() const override { return TB_Node::GetName(); }
    UT_String GetFullDisplayName() const override { return TB_Node::GetName(); }
    TB_Node* DuplicateNode() const override;
    const TB_CatalogRootNode* GetRoot() const override { return this; }
    TB_CatalogRootNode* GetRoot() override { return this; }
    void SaveWasSuccessfull() override;

    void SetTemplateFolder(const PL_FileSpec& folder) { m_templateFolder = folder; }
    // Copies the library folder; true when there is one.
    bool GetTemplateFolder(PL_FileSpec& folder) const;
    // A file of the library folder for a node of that name, whose name no node of the library has as its save path:
    // "1" goes before the extension until it is unique. The name is made a plain file name first.
    PL_FileSpec GetSavePath(const UT_String& name) const;
    using TB_Node::GetSavePath;
    // A file name of the library folder that the next save deletes unless a node refers to it again.
    void AddToDelList(const UT_String& fileName);
    const std::set<UT_String>& GetDeletionList() const { return m_deletionList; }

    bool IsLocked() const { return m_locked; }
    // Locking releases the lock file of a global library; unlocking takes it, and fails, leaving the library locked,
    // when someone else holds it.
    bool Lock(bool locked);
    bool IsGlobal() const { return m_global; }
    void SetGlobal(bool global) { m_global = global; }
    int GetCatalogVersion() const { return m_catalogVersion; }
    // Whether a catalog of an older version may be written: true at the current version; otherwise asks the user
    // when allowed to.
    bool UpgradeWantedOrNotNeeded(bool ask) const;
    // Registers for deletion the files of the library folder named by the candidates or the deletion list that no
    // node refers to now.
    void DeleteObsoleteFiles(const std::set<UT_String>& candidates) const;

    static constexpr int kUpgradedCatalogVersion = 52;

private:
    // The lock file of the library, or an invalid spec when the library uses none.
    PL_FileSpec GetLockFileSpec() const;
    void CheckTemplateFolder() const;

    std::set<UT_String> m_deletionList;
    PL_FileSpec m_templateFolder;
    bool m_locked = false;
    PL_LockFile m_lockFile;
    bool m_global = true;
    int m_catalogVersion;
};
