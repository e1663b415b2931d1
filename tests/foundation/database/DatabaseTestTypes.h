#pragma once

// Stand-ins for the project, drawings, pictures and catalogs that the database manager saves, and helpers to look
// at a project folder byte by byte.

#include "foundation/database/DB_FileBackedObject.h"
#include "foundation/database/DB_ProjectRoot.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/CPersistentType.h"
#include "foundation/persist/DB_TypeIds.h"
#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// A drawing: one text.
class TestDrawing : public CPersistentObjBase
{
public:
    TestDrawing() = default;
    explicit TestDrawing(std::string payload) : m_payload(std::move(payload)) {}

    void Load(CPersistentStore& store) override
    {
        UT_String text;
        store >> text;
        m_payload = text.utf8();
    }
    void Store(CPersistentStore& store) const override { store << UT_String(m_payload.c_str()); }

    std::string m_payload;
};

// A catalog root: a name.
class TestCatalogRoot : public CPersistentObjBase
{
public:
    void Load(CPersistentStore& store) override { store >> m_name; }
    void Store(CPersistentStore& store) const override { store << m_name; }

    UT_String m_name;
};

template <> inline constexpr std::uint16_t DB_TypeId<TestDrawing> = 0xF0D1;
// The catalog root's own id: the stand-in is what a catalog file holds.
template <> inline constexpr std::uint16_t DB_TypeId<TestCatalogRoot> = DB_TypeId<TB_CatalogRootNode>;

inline void RegisterDatabaseTestTypes()
{
    static CPersistentType<TestDrawing> const s_drawingType("TestDrawing");
    static CPersistentType<TestCatalogRoot> const s_catalogRootType("TestCatalogRoot");
}

// A picture kept in a plain file of its own.
class TestPicture : public DB_FileBackedObject
{
public:
    bool Load(PL_FileSpec const& file) override;
    bool Save(PL_FileSpec const& file) const override;

    std::string m_pixels;
    bool m_canLoad = true;
    bool m_canSave = true;
};

// A project: a version number and drawings under its folder, by relative path. Its Store writes the modified
// drawings, registers deletions and renames, and can be made to throw halfway.
class TestProject : public DB_ProjectRoot
{
public:
    explicit TestProject(UT_String name = UT_String(u"Show")) : m_name(std::move(name)) {}

    UT_String Get_AnimationSet_Name() const override { return m_name; }
    void SetRootDirectory(PL_FileSpec const& folder) override { m_root = folder; }
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    // The file under the root folder.
    PL_FileSpec FileAt(std::string const& relative) const;

    UT_String m_name;
    PL_FileSpec m_root;
    std::int32_t m_version = 0;
    std::map<std::string, TestDrawing> m_drawings;
    std::vector<std::string> m_modified;
    std::vector<std::string> m_deletedFiles;
    std::vector<std::string> m_deletedFolders;
    std::vector<std::pair<std::string, std::string>> m_renames;
    // Called after this many drawings were written, when set.
    std::function<void()> m_failure;
    std::size_t m_failAfter = 0;
};

// Every regular file below the folder, by relative path, with its bytes.
using FolderContent = std::map<std::string, std::string>;
FolderContent ReadFolder(PL_FileSpec const& folder);
// Empties the folder and writes the content into it.
void WriteFolder(PL_FileSpec const& folder, FolderContent const& content);
// The content without the leftovers a save may leave and never reads: files ending in ".new".
FolderContent WithoutLeftovers(FolderContent const& content);
std::string ReadBytes(PL_FileSpec const& file);
void WriteBytes(PL_FileSpec const& file, std::string const& bytes);

// The first version of a project of many drawings in four scene folders, every drawing to be written.
TestProject FirstVersionOfShow();
// The next version of it: drawings changed and added (one scene folder new), one deleted, one renamed, and one
// scene folder deleted with its drawings.
TestProject SecondVersionOfShow();

// A save as the document makes it: both shared logs held across the project save and the commit; the save log's
// error text joins the error log when the commit fails.
struct SaveOutcome
{
    bool succeeded = false;
    std::vector<UT_String> messages;
};
SaveOutcome SaveLikeTheDocument(PL_FileSpec const& folder, TestProject& project);

// Saves both versions of the show into the folder, keeps the bytes of each, and leaves the folder holding the
// first: where every safe-save test starts. Throws std::runtime_error when a save fails.
struct ShowVersions
{
    FolderContent first;
    FolderContent second;
};
ShowVersions SaveBothVersionsOfShow(PL_FileSpec const& folder);
