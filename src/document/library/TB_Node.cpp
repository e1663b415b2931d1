/*
 * Implements what library nodes share: their record, their names and renames, and the save path
 * that names their file in the library folder. Save paths are changed through SetSavePath, which
 * drops names that are not plain and tells the living ReplacedSavePaths and SavePathIndex objects
 * about the change. Those objects form stacks through static pointers, so a save creates them
 * before it writes nodes and they must be destroyed in reverse order. Parent pointers lead up to
 * the root, which supplies the folder and the lock state.
 */
#include "document/library/TB_Node.h"

#include "document/dragdrop/DD_DragFile.h"
#include "document/dragdrop/DD_DragFileDescriptor.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/library/TB_CatalogNode.h"
#include "document/library/TB_CatalogRootNode.h"
#include "document/media/MMX_Util.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/imagefile/BM_System.h"

namespace TB_NodeDetail {

// What PL_FileSpec::Add refuses besides "/" and NUL.
constexpr char16_t kForbiddenInFileName[] = u"/\\?*:";
// Counted in UTF-16 units, not in bytes or characters.
constexpr std::size_t kMaxFileNameLength = 255;

bool IsForbiddenInFileName(char16_t unit)
{
    return unit < 0x20 || std::u16string_view(kForbiddenInFileName).find(unit) != std::u16string_view::npos;
}

bool IsDotsOnly(const UT_String& name)
{
    // Also true for an empty name, which has no character other than a dot.
    return name.find_first_not_of(u'.') == UT_String::npos;
}

} // namespace TB_NodeDetail

TB_Node::TB_Node(TB_CatalogNode* parent, const UT_String& name, NodeType type, bool modified)
    : m_modified(modified), m_parent(parent), m_name(name), m_type(type)
{
    SetFileExtension(name);
}

TB_Node::TB_Node(NodeType type) : m_type(type) {}

TB_Node::~TB_Node() = default;

void TB_Node::Load(CPersistentStore& store)
{
    // The fields must be read in exactly the order in which Store writes them. A catalog file has
    // no saved name, so a node newly read from one does not count as renamed.
    if (store.IsStream1File())
        store >> m_savedName;
    UT_String savePath;
    long long id = 0;
    std::uint32_t type = 0;
    // The type is read only to get past it in the record; m_type stays as the constructor set it.
    store >> m_name >> id >> m_extension >> savePath >> type;
    m_id = UT_Id::FromValue(id);
    SetSavePath(savePath);
    m_modified = store.IsStream1File();
    UpdateIsRename();
}

void TB_Node::Store(CPersistentStore& store) const
{
    if (store.IsStream1File())
        store << m_savedName;
    store << m_name << static_cast<long long>(m_id.Value()) << m_extension << m_savePath
          << static_cast<std::uint32_t>(m_type);
}

UT_String TB_Node::GetFullDisplayName() const
{
    // The root ends the recursion, giving a path such as "Library/Logos/a.png".
    if (!m_parent)
        return m_name;
    return m_parent->GetFullDisplayName() + u"/" + m_name;
}

DD_DragFile* TB_Node::ConvertToDragFile() const
{
    return new DD_DragFile(m_id, m_name);
}

const TB_CatalogRootNode* TB_Node::GetRoot() const
{
    // A node without a parent has no root; TB_CatalogRootNode overrides this to return itself.
    return m_parent ? m_parent->GetRoot() : nullptr;
}

TB_CatalogRootNode* TB_Node::GetRoot()
{
    return m_parent ? m_parent->GetRoot() : nullptr;
}

void TB_Node::SaveWasSuccessfull()
{
    m_modified = false;
    // The current name becomes the one that later renames are compared with.
    m_savedName = m_name;
    m_isRename = false;
}

void TB_Node::RemoveFromOldPath(const PL_FileSpec& base)
{
    UT_String path = GetFullDisplayName();
    const std::size_t rootEnd = path.find(u'/');
    if (rootEnd == UT_String::npos || rootEnd + 1 >= path.size())
        return;
    // The library's own name is cut off, so "Library/Logos/a.png" under the base becomes
    // Logos/a.png there. A path that is only the root's name has returned already, so the base
    // itself is never deleted.
    path = path.substr(rootEnd + 1);
    PL_FileSpec file = base;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(u'/', start), path.size());
        // Catalog names are not file names: a component that cannot be one names nothing on disk.
        const UT_String component = path.substr(start, end - start);
        if (!IsPlainFileName(component) || file.Add(component) != 0)
            return;
        // After the last component, end is the path's length, so start passes it and the loop
        // stops.
        start = end + 1;
    }
    file.Delete();
}

PL_FileSpec TB_Node::GetFileName() const
{
    const TB_CatalogRootNode* root = GetRoot();
    PL_FileSpec folder;
    if (!root || !root->GetTemplateFolder(folder))
        return PL_FileSpec();
    if (m_savePath.empty())
        return folder;
    if (!IsPlainFileName(m_savePath))
        return PL_FileSpec();
    PL_FileSpec file(folder.GetFilePath() + u"/" + m_savePath);
    return file;
}

DD_DragObject* TB_Node::ConvertToDragObject() const
{
    return new DD_DragObject(ConvertToDragFile(), CreateDragFileDescriptor(), 0);
}

bool TB_Node::IsUniqueSavePath(const UT_String& fileName) const
{
    return UT_CompareNoCase(fileName, m_savePath) != 0;
}

void TB_Node::GetAllSavePath(std::multiset<UT_String>& paths) const
{
    // An empty path means that the node has no file yet. The container is a multiset because
    // several nodes may have the same path.
    if (!m_savePath.empty())
        paths.insert(m_savePath);
}

TB_Node::ReplacedSavePaths* TB_Node::s_replacedSavePaths = nullptr;

// The new object becomes the innermost one, and SetSavePath reports replaced paths to that one
// only.
TB_Node::ReplacedSavePaths::ReplacedSavePaths() : m_outer(s_replacedSavePaths)
{
    s_replacedSavePaths = this;
}

TB_Node::ReplacedSavePaths::~ReplacedSavePaths()
{
    s_replacedSavePaths = m_outer;
}

TB_Node::SavePathIndex* TB_Node::s_savePathIndex = nullptr;

bool TB_Node::SavePathIndex::NoCaseLess::operator()(const UT_String& a, const UT_String& b) const
{
    return UT_CompareNoCase(a, b) < 0;
}

TB_Node::SavePathIndex::SavePathIndex(const TB_CatalogRootNode& root) : m_root(root), m_outer(s_savePathIndex)
{
    s_savePathIndex = this;
}

TB_Node::SavePathIndex::~SavePathIndex()
{
    s_savePathIndex = m_outer;
}

const TB_Node::SavePathIndex* TB_Node::SavePathIndex::Of(const TB_CatalogRootNode& root)
{
    for (const SavePathIndex* index = s_savePathIndex; index; index = index->m_outer) {
        // Roots are matched by address, so indexes of several libraries can be alive together.
        if (&index->m_root == &root)
            return index;
    }
    return nullptr;
}

const TB_Node::SavePathIndex::NodesPerPath& TB_Node::SavePathIndex::Paths() const
{
    // The tree is walked once, at the first question; from then on Replace keeps the counts right.
    if (!m_nodesPerPath) {
        std::multiset<UT_String> paths;
        m_root.GetAllSavePath(paths);
        m_nodesPerPath.emplace();
        // Keys ignore case, so "a.png" and "A.PNG" make one entry with the count 2.
        for (const UT_String& path : paths)
            ++(*m_nodesPerPath)[path];
    }
    return *m_nodesPerPath;
}

bool TB_Node::SavePathIndex::IsUniqueSavePath(const UT_String& fileName) const
{
    const NodesPerPath& paths = Paths();
    return paths.find(fileName) == paths.end();
}

void TB_Node::SavePathIndex::Replace(const UT_String& given, const UT_String& taken)
{
    // Not asked yet: the paths are collected as they are when first asked.
    if (!m_nodesPerPath)
        return;
    if (!given.empty()) {
        const auto found = m_nodesPerPath->find(given);
        // An entry goes only when its last node gives it up: with two nodes on a.png the count
        // falls from 2 to 1 and the name stays taken. Removal at zero lets IsUniqueSavePath test
        // for presence alone.
        if (found != m_nodesPerPath->end() && --found->second == 0)
            m_nodesPerPath->erase(found);
    }
    if (!taken.empty())
        ++(*m_nodesPerPath)[taken];
}

void TB_Node::SetSavePath(const UT_String& savePath) const
{
    UT_String path = IsPlainFileName(savePath) ? savePath : UT_String();
    // The old path must be recorded before m_savePath is overwritten at the end. The comparison
    // heeds case, so a change of case alone also counts as a replacement.
    if (s_replacedSavePaths && !m_savePath.empty() && path != m_savePath)
        s_replacedSavePaths->m_paths.insert(m_savePath);
    // A folder's own path is no file of the library: only the paths of the others are indexed.
    if (s_savePathIndex && path != m_savePath && !dynamic_cast<const TB_CatalogNode*>(this)) {
        // The root is found through the parent pointers, so a node that has no parent yet changes
        // no index.
        const TB_CatalogRootNode* root = GetRoot();
        for (SavePathIndex* index = s_savePathIndex; index; index = index->m_outer) {
            if (&index->m_root == root)
                index->Replace(m_savePath, path);
        }
    }
    m_savePath = std::move(path);
}

int TB_Node::SetFileExtension(const UT_String& name)
{
    const std::size_t dot = name.rfind(u'.');
    if (dot == UT_String::npos)
        return -1;
    // Only the last dot counts: "a.tar.gz" gives "gz", and "a." gives an empty extension.
    m_extension = name.substr(dot + 1);
    return 0;
}

bool TB_Node::Rename(const UT_String& name)
{
    UT_String newName = name;
    // Typing "Logo" for a node with the extension "png" gives "Logo.png"; folders take the name as
    // typed.
    if (newName.find(u'.') == UT_String::npos && m_type != kCatalog)
        newName += u"." + m_extension;
    if (UT_CompareNoCase(m_name, newName) == 0)
        return false;
    // Only the first rename since the last save records the old name. Going from a.png to b.png
    // and back therefore ends with IsRename false, though the node stays modified.
    if (m_savedName.empty())
        m_savedName = m_name;
    m_name = newName;
    m_modified = true;
    UpdateIsRename();
    return true;
}

bool TB_Node::IsRename() const
{
    return m_isRename;
}

UT_String TB_Node::GetFileTypeAsString() const
{
    switch (m_type) {
    case kImageFile:
        return UT_LoadString(UT_String("IDS_IMAGE_FILE"), "TB_Strings");
    case kSoundFile:
        return UT_LoadString(UT_String("IDS_SOUND_FILE"), "TB_Strings");
    case kTemplate:
        return UT_LoadString(UT_String("IDS_TEMPLATE_FILE"), "TB_Strings");
    case kMovieFile:
        return UT_LoadString(UT_String("IDS_MOVIE_FILE"), "TB_Strings");
    case kCatalog:
        return UT_LoadString(UT_String("IDS_CATALOG"), "TB_Strings");
    }
    return UT_String();
}

bool TB_Node::IsLocked() const
{
    const TB_CatalogRootNode* root = GetRoot();
    // A node outside any library counts as unlocked.
    return root && root->IsLocked();
}

TB_Node::FileKind TB_Node::GetFileKind(const PL_FileSpec& file)
{
    const UT_String extension = file.GetExtension();
    // The first match wins, so an extension that both the sound and the image code support is a
    // sound.
    if (extension == "qdt")
        return kTemplateKind;
    if (MMX_Util::IsFormatSupported(extension))
        return kSoundKind;
    if (extension == "swf")
        return kMovieKind;
    if (BM_System::IsFormatSupported(extension))
        return kImageKind;
    return kNotUsable;
}

TB_Node* TB_Node::BuildNode(const PL_FileSpec& file, TB_CatalogNode* parent)
{
    const FileKind kind = GetFileKind(file);
    // The folder is needed because its CreateNodeFromFile builds the node, and that call may
    // return null as well.
    if (kind == kNotUsable || !parent)
        return nullptr;
    return parent->CreateNodeFromFile(file, kind);
}

bool TB_Node::IsPlainFileName(const UT_String& name)
{
    using namespace TB_NodeDetail;
    // Refusing names made of dots keeps "." and ".." from leading out of the library folder; "..."
    // is refused too.
    if (name.empty() || name.size() > kMaxFileNameLength || IsDotsOnly(name))
        return false;
    for (char16_t unit : name) {
        if (IsForbiddenInFileName(unit))
            return false;
    }
    return true;
}

UT_String TB_Node::MakePlainFileName(const UT_String& name)
{
    using namespace TB_NodeDetail;
    // Cutting comes first and takes the end of the name, which in an overlong one can include the
    // extension. Then "a/b:c.png" becomes "a_b_c.png" and ".." becomes "_", so the result passes
    // IsPlainFileName.
    UT_String plain = name.substr(0, kMaxFileNameLength);
    for (char16_t& unit : plain) {
        if (IsForbiddenInFileName(unit))
            unit = u'_';
    }
    if (plain.empty() || IsDotsOnly(plain))
        return UT_String("_");
    return plain;
}
