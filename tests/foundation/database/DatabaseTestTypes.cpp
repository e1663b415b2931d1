/*
 * Builds two versions of a small show project, saves them through CDatabaseManager, and turns
 * project folders into maps of relative path to bytes that can be compared and written back.
 * TestProject::Store writes its path list to the given store, hands the modified drawings to the
 * manager, and then registers deletions and renames there. SaveLikeTheDocument follows the project
 * save with the save log's Execute and gathers the messages. Paths are resolved against m_root, so
 * SetRootDirectory has to come before Store.
 */
#include "DatabaseTestTypes.h"

#include "foundation/database/CDatabaseManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

bool TestPicture::Load(PL_FileSpec const& file)
{
    // A refused load leaves m_pixels as they were.
    if (!m_canLoad || !file.IsFile())
        return false;
    m_pixels = ReadBytes(file);
    return true;
}

bool TestPicture::Save(PL_FileSpec const& file) const
{
    if (!m_canSave)
        return false;
    WriteBytes(file, m_pixels);
    return true;
}

PL_FileSpec TestProject::FileAt(std::string const& relative) const
{
    return PL_FileSpec(m_root.GetFilePath() + UT_String(("/" + relative).c_str()));
}

// Restores the version and the drawing paths only: each payload stays empty, because the drawings
// live in files of their own.
void TestProject::Load(CPersistentStore& store)
{
    std::int32_t count = 0;
    store >> m_version >> count;
    m_drawings.clear();
    for (std::int32_t i = 0; i < count; ++i) {
        UT_String path;
        store >> path;
        m_drawings[path.utf8()] = TestDrawing();
    }
}

void TestProject::Store(CPersistentStore& store) const
{
    // The count covers all drawings, not just the modified ones, because Load reads exactly that
    // many paths back.
    store << m_version << static_cast<std::int32_t>(m_drawings.size());
    for (auto const& [path, drawing] : m_drawings)
        store << UT_String(path.c_str());
    std::size_t written = 0;
    for (std::string const& path : m_modified) {
        // Checked before each write: with m_failAfter at 2, two drawings are stored and m_failure
        // runs ahead of the third. If it equals the number of modified drawings or exceeds it,
        // m_failure is not called.
        if (m_failure && written == m_failAfter)
            m_failure();
        PL_FileSpec const file = FileAt(path);
        // A drawing may belong to a scene folder that does not exist yet, as Scene5 in the second
        // version, so its folder is created first.
        PL_FileSpec folder = file;
        folder.Up();
        folder.CreateFolder();
        // Every path in m_modified must also be a key of m_drawings, since at() throws
        // std::out_of_range otherwise.
        CDatabaseManager::StoreVectorObj(file, &m_drawings.at(path), nullptr);
        ++written;
    }
    for (std::string const& path : m_deletedFiles)
        CDatabaseManager::AddDeleteFileEntry(FileAt(path));
    for (std::string const& path : m_deletedFolders)
        CDatabaseManager::AddDeleteDirectoryEntry(FileAt(path));
    for (auto const& [from, to] : m_renames)
        CDatabaseManager::AddRenameEntry(FileAt(from), FileAt(to));
}

std::string ReadBytes(PL_FileSpec const& file)
{
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream stream(file.GetUTF8Path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void WriteBytes(PL_FileSpec const& file, std::string const& bytes)
{
    std::ofstream stream(file.GetUTF8Path(), std::ios::binary | std::ios::trunc);
    stream << bytes;
}

// Folders without files leave no trace in the result. The folder must exist, or the iterator
// throws.
FolderContent ReadFolder(PL_FileSpec const& folder)
{
    FolderContent content;
    fs::path const root(folder.GetUTF8Path());
    for (fs::directory_entry const& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file())
            content[fs::relative(entry.path(), root).string()] = ReadBytes(PL_FileSpec(entry.path().c_str()));
    }
    return content;
}

void WriteFolder(PL_FileSpec const& folder, FolderContent const& content)
{
    fs::path const root(folder.GetUTF8Path());
    // Clearing first keeps files of another version from surviving among the restored ones; a
    // folder that is missing is no error here.
    fs::remove_all(root);
    fs::create_directories(root);
    for (auto const& [relative, bytes] : content) {
        fs::path const path = root / relative;
        fs::create_directories(path.parent_path());
        WriteBytes(PL_FileSpec(path.c_str()), bytes);
    }
}

FolderContent WithoutLeftovers(FolderContent const& content)
{
    FolderContent kept;
    for (auto const& [relative, bytes] : content) {
        if (!relative.ends_with(".new"))
            kept[relative] = bytes;
    }
    return kept;
}

namespace {

std::string DrawingPath(int scene, char drawing)
{
    return "Scene" + std::to_string(scene) + "/" + drawing + ".qdd";
}

void SetDrawing(TestProject& project, std::string const& path, std::string const& payload, bool modified)
{
    project.m_drawings[path] = TestDrawing(payload);
    if (modified)
        project.m_modified.push_back(path);
}

} // namespace

TestProject FirstVersionOfShow()
{
    // Each payload names its version and its path, such as "first Scene2/b.qdd", so stale or
    // misplaced bytes show up in a comparison.
    TestProject project;
    project.m_version = 1;
    for (int scene = 1; scene <= 4; ++scene) {
        for (char drawing : {'a', 'b', 'c'})
            SetDrawing(project, DrawingPath(scene, drawing), "first " + DrawingPath(scene, drawing), true);
    }
    return project;
}

TestProject SecondVersionOfShow()
{
    // Ends with 11 drawings, 9 of them modified. Scene4 is left out of the drawings as well as
    // registered for deletion.
    TestProject project;
    project.m_version = 2;
    for (char drawing : {'a', 'b'})
        SetDrawing(project, DrawingPath(1, drawing), "second " + DrawingPath(1, drawing), true);
    // Keeps the "first" text and is not marked modified: the file is to arrive under its new name
    // through the rename, not through a write.
    SetDrawing(project, "Scene1/renamed.qdd", "first " + DrawingPath(1, 'c'), false);
    project.m_renames.emplace_back(DrawingPath(1, 'c'), "Scene1/renamed.qdd");
    SetDrawing(project, DrawingPath(2, 'a'), "second " + DrawingPath(2, 'a'), true);
    project.m_deletedFiles.push_back(DrawingPath(2, 'b'));
    SetDrawing(project, DrawingPath(2, 'c'), "first " + DrawingPath(2, 'c'), false);
    for (char drawing : {'a', 'b', 'c'})
        SetDrawing(project, DrawingPath(3, drawing), "second " + DrawingPath(3, drawing), true);
    project.m_deletedFolders.push_back("Scene4");
    for (char drawing : {'a', 'b', 'c'})
        SetDrawing(project, DrawingPath(5, drawing), "second " + DrawingPath(5, drawing), true);
    return project;
}

SaveOutcome SaveLikeTheDocument(PL_FileSpec const& folder, TestProject& project)
{
    SmPtr<DB_ErrorLog> const errorLog = CDatabaseManager::GetErrorLog();
    SmPtr<DB_SaveLog> const saveLog = CDatabaseManager::GetSaveLog();
    SaveOutcome outcome;
    bool const stored = CDatabaseManager::StoreAnimationSet(folder, &project);
    // Runs even when StoreAnimationSet failed, so the save log is executed in either case.
    bool const committed = saveLog->Execute();
    if (!committed && !saveLog->GetErrorText().empty())
        errorLog->AddErrorMessage(saveLog->GetErrorText());
    // An error message alone makes the save count as failed, even if both calls returned true.
    outcome.succeeded = stored && committed && errorLog->IsEmpty();
    outcome.messages = errorLog->GetMessages();
    return outcome;
}

ShowVersions SaveBothVersionsOfShow(PL_FileSpec const& folder)
{
    ShowVersions versions;
    TestProject first = FirstVersionOfShow();
    if (!SaveLikeTheDocument(folder, first).succeeded)
        throw std::runtime_error("the first version of the show could not be saved");
    versions.first = ReadFolder(folder);
    // Has to be saved over the first version: it does not write Scene2/c.qdd or the renamed
    // drawing, and relies on their files being there already.
    TestProject second = SecondVersionOfShow();
    if (!SaveLikeTheDocument(folder, second).succeeded)
        throw std::runtime_error("the second version of the show could not be saved");
    versions.second = ReadFolder(folder);
    WriteFolder(folder, versions.first);
    return versions;
}
