/*
 * Reads and writes the root of a template library and looks after the files in its folder. Writing
 * to a memory stream emits the records alone; writing to a file checks the folder, writes the
 * nodes while the save paths they replace are collected, and then registers the files that no node
 * names any more. The deletion list feeds that last step and is emptied by SaveWasSuccessfull.
 * Lock keeps the read-only flag and the lock file in step.
 */
#include "document/library/TB_CatalogRootNode.h"

#include "foundation/database/CDatabaseManager.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>
#include <iterator>
#include <optional>

// Until Load replaces it, the version is the current one, so a library that was never read does
// not count as an old catalog.
TB_CatalogRootNode::TB_CatalogRootNode(const UT_String& name)
    : TB_CatalogNode(nullptr, name, false), m_catalogVersion(CPersistentStore::kCurrentFileVersion)
{
}

TB_CatalogRootNode::TB_CatalogRootNode() : m_catalogVersion(CPersistentStore::kCurrentFileVersion) {}

TB_CatalogRootNode::~TB_CatalogRootNode()
{
    m_lockFile.Unlock();
}

void TB_CatalogRootNode::Load(CPersistentStore& store)
{
    TB_CatalogNode::Load(store);
    SetParentNode(nullptr);
    // TB_Node::Load marks a node read from a memory stream as modified; the root's own flag is
    // cleared again here.
    SetModif(false);
    m_catalogVersion = store.GetFileVersion();
}

void TB_CatalogRootNode::Store(CPersistentStore& store) const
{
    if (store.IsStream1File()) {
        TB_CatalogNode::Store(store);
        return;
    }
    CheckTemplateFolder();
    // Both objects must exist before the nodes are written, because SetSavePath reports to them
    // only while they live. The index also lets GetSavePath test names without walking the whole
    // tree for each one.
    const ReplacedSavePaths replaced;
    const SavePathIndex takenPaths(*this);
    TB_CatalogNode::Store(store);
    // A path that no node gave up is still some node's file: only the paths given up and those of the nodes that
    // left the library can name obsolete files.
    if (!replaced.Get().empty() || !m_deletionList.empty())
        DeleteObsoleteFiles(replaced.Get());
}

TB_Node* TB_CatalogRootNode::DuplicateNode() const
{
    // Only the name is carried over: the copy is empty, has no library folder and starts global
    // and unlocked.
    return new TB_CatalogRootNode(GetName());
}

void TB_CatalogRootNode::SaveWasSuccessfull()
{
    TB_CatalogNode::SaveWasSuccessfull();
    // The list is kept until a save has succeeded, so that after a failed one the names are still
    // there for the next.
    m_deletionList.clear();
}

bool TB_CatalogRootNode::GetTemplateFolder(PL_FileSpec& folder) const
{
    // The caller's spec is overwritten even when the result is false.
    folder = m_templateFolder;
    return m_templateFolder.IsValid();
}

PL_FileSpec TB_CatalogRootNode::GetSavePath(const UT_String& name) const
{
    UT_String fileName = MakePlainFileName(name);
    // The catalog file and the lock file share the folder with the nodes' files.
    const UT_String lockName = MakePlainFileName(GetName() + u".lock");
    std::optional<SavePathIndex> ownIndex;
    const SavePathIndex* takenPaths = SavePathIndex::Of(*this);
    // When no save has an index alive for this root, a temporary one serves the loop below.
    if (!takenPaths)
        takenPaths = &ownIndex.emplace(*this);
    while (!takenPaths->IsUniqueSavePath(fileName) || UT_CompareNoCase(fileName, TB_Node::GetSavePath()) == 0 ||
           UT_CompareNoCase(fileName, lockName) == 0) {
        // If "logo.png" is taken, "logo1.png" is tried and then "logo11.png"; a name without a dot
        // gets the "1" at its end.
        const std::size_t dot = fileName.rfind(u'.');
        fileName.insert(dot == UT_String::npos ? fileName.size() : dot, u"1");
        if (!IsPlainFileName(fileName))
            fileName = MakePlainFileName(fileName);
    }
    return PL_FileSpec(m_templateFolder.GetFilePath() + u"/" + fileName);
}

void TB_CatalogRootNode::AddToDelList(const UT_String& fileName)
{
    m_deletionList.insert(fileName);
}

PL_FileSpec TB_CatalogRootNode::GetLockFileSpec() const
{
    if (!m_global || !m_templateFolder.IsValid())
        return PL_FileSpec();
    // Both calls return 0 on success, so the folder is created only when it cannot be accessed.
    if (m_templateFolder.TestAccess(false) != 0 && m_templateFolder.CreateFolder() != 0)
        return PL_FileSpec();
    const UT_String name = MakePlainFileName(GetName() + u".lock");
    return PL_FileSpec(m_templateFolder.GetFilePath() + u"/" + name);
}

bool TB_CatalogRootNode::Lock(bool locked)
{
    if (locked == m_locked)
        return true;
    const PL_FileSpec lockFile = GetLockFileSpec();
    // Without a valid spec, as for a local library, no lock file takes part and the flag alone
    // changes.
    if (lockFile.IsValid()) {
        if (locked)
            m_lockFile.Unlock();
        else if (!m_lockFile.Lock(lockFile))
            return false;
    }
    m_locked = locked;
    return true;
}

bool TB_CatalogRootNode::UpgradeWantedOrNotNeeded(bool ask) const
{
    // A catalog of version 52 still needs the user's consent; one of version 53 does not.
    if (m_catalogVersion > kUpgradedCatalogVersion)
        return true;
    if (!ask)
        return false;
    const UT_String question =
        UT_FormatMessage(UT_LoadString(UT_String("IDS_DB_WILL_UPGRADE_CATALOG"), "DB_Strings"), GetName());
    return UT_MessageBox(UT_MessageHandler::kInformation, UT_String(), question, UT_String("Yes"), UT_String("No")) ==
           1;
}

void TB_CatalogRootNode::CheckTemplateFolder() const
{
    const bool usable =
        m_templateFolder.IsValid() && (m_templateFolder.TestAccess(false) == 0 || m_templateFolder.CreateFolder() == 0);
    if (usable)
        return;
    const char* key = m_global ? "IDS_TB_INVALID_GLOBAL_LIRBARY_PATH" : "IDS_TB_INVALID_LOCAL_LIRBARY_PATH";
    UT_String message =
        UT_FormatMessage(UT_LoadString(UT_String(key), "TB_Strings"), m_templateFolder.GetDisplayFilePath());
    if (m_global && !m_templateFolder.IsValid())
        message += u"\n" + UT_LoadString(UT_String("IDS_TB_CHANGE_LIBRARY_LOCATION_INFO"), "TB_Strings");
    // The problem is only logged, and Store carries on after it.
    CDatabaseManager::GetErrorLog()->AddErrorMessage(message);
}

void TB_CatalogRootNode::DeleteObsoleteFiles(const std::set<UT_String>& candidates) const
{
    std::set<UT_String> obsolete = candidates;
    obsolete.insert(m_deletionList.begin(), m_deletionList.end());
    std::multiset<UT_String> current;
    GetAllSavePath(current);
    std::set<UT_String> remaining;
    // Both ranges are sorted the same way, as set_difference requires. With a.png and b.png
    // obsolete and b.png still used by a node, only a.png remains.
    std::set_difference(obsolete.begin(), obsolete.end(), current.begin(), current.end(),
                        std::inserter(remaining, remaining.end()));
    if (!m_templateFolder.IsValid())
        return;
    for (const UT_String& fileName : remaining) {
        // Only plain names of the library folder: a catalog never makes the save delete anything elsewhere.
        if (!IsPlainFileName(fileName))
            continue;
        const PL_FileSpec file(m_templateFolder.GetFilePath() + u"/" + fileName);
        if (file.IsFile())
            CDatabaseManager::AddDeleteFileEntry(file);
    }
}
