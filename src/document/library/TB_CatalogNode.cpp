/*
 * Implements the folder of a template library: it owns its children, saves and loads them with
 * itself, makes nodes from files or drags, and adds, deletes, moves and copies them. Making a node
 * and adding it are separate steps: the create methods return a node whose parent is set but which
 * is not yet in the child list, and AddChild enters and registers it. Three things must stay in
 * step with the child list: the media manager's register of nodes by id, the root's list of save
 * paths to delete, and the modified flag. Most operations on a folder recurse through its subtree.
 */
#include "document/library/TB_CatalogNode.h"

#include "document/commands/DD_DragUtil.h"
#include "document/dragdrop/DD_DragCatalogFileDescriptor.h"
#include "document/dragdrop/DD_DragFile.h"
#include "document/dragdrop/DD_DragImageFileDescriptor.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragMovieFileDescriptor.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_DragSoundFileDescriptor.h"
#include "document/dragdrop/DD_DragTemplateFileDescriptor.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/library/TB_CatalogRootNode.h"
#include "document/library/TB_ImageFileNode.h"
#include "document/library/TB_MovieFileNode.h"
#include "document/library/TB_QuenDalaTemplate.h"
#include "document/library/TB_SoundFileNode.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/CAnimationSetObj.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace TB_CatalogNodeDetail {

// Accepts the node with the id.
class NodeEqual
{
public:
    explicit NodeEqual(const UT_Id& id) : m_id(id) {}
    bool operator()(const TB_Node* node) const { return node && node->GetId() == m_id; }

private:
    UT_Id m_id;
};

// Accepts a folder.
struct HasChild
{
    bool operator()(const TB_Node* node) const { return dynamic_cast<const TB_CatalogNode*>(node) != nullptr; }
};

AS_MediaManager* CurrentMediaManager()
{
    return AS_MediaManager::GetInstance();
}

// Searches the whole register rather than this folder, so it also finds nodes of other libraries
// that are registered there. Null when there is no manager or the object isn't a library node.
TB_Node* FindLibraryNode(const UT_Id& id)
{
    AS_MediaManager* media = CurrentMediaManager();
    return media ? dynamic_cast<TB_Node*>(media->FindTemplateNode(id)) : nullptr;
}

// The parts of a drag that a library drop looks at.
struct DragParts
{
    // The members below start as null before this body runs, and GetDragInfo then fills in what
    // the drag holds. The two general lists are asked for only because the call needs them. The
    // struct deletes none of these pointers.
    explicit DragParts(const DD_DragObject& drag)
    {
        DD_DragObjectDescriptorList* descriptorList = nullptr;
        DD_DragObjectDataList* dataList = nullptr;
        DD_DragUtil::GetDragInfo(drag, levelDescriptors, levels, fileDescriptor, file, descriptorList, dataList);
    }

    DD_DragLevelDescriptorList* levelDescriptors = nullptr;
    DD_DragLevelList* levels = nullptr;
    DD_DragFileDescriptor* fileDescriptor = nullptr;
    DD_DragFile* file = nullptr;
};

} // namespace TB_CatalogNodeDetail

TB_CatalogNode::TB_CatalogNode(TB_CatalogNode* parent, const UT_String& name, bool modified)
    : TB_Node(parent, name, kCatalog, modified)
{
}

TB_CatalogNode::TB_CatalogNode() : TB_Node(kCatalog) {}

// Frees the subtree but neither unregisters the nodes nor notes their save paths. To take a node
// out of a live library, go through DeleteChild.
TB_CatalogNode::~TB_CatalogNode()
{
    for (TB_Node* child : m_children)
        delete child;
}

// Reads in the order Store writes: the count, the children, then the node's own record. Parent
// links are not set here; a later SetParentNode on the top folder sets them for the whole subtree.
void TB_CatalogNode::Load(CPersistentStore& store)
{
    std::uint32_t count = 0;
    // The count comes from the stream, so it is checked against the bytes left before any memory
    // is reserved for it. The product is taken in 64 bits: in 32 bits a count of 2147483648 times
    // 2 would wrap to 0 and pass.
    store >> count;
    // Every child takes at least its type id.
    store.CheckBytesLeft(static_cast<std::uint64_t>(count) * 2);
    m_children.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
        // An object that isn't a library node is dropped and freed by the unique_ptr, so the
        // folder can end up with fewer children than the count.
        if (auto* node = dynamic_cast<TB_Node*>(object.get())) {
            object.release();
            m_children.push_back(node);
        }
    }
    TB_Node::Load(store);
}

void TB_CatalogNode::Store(CPersistentStore& store) const
{
    store << static_cast<std::uint32_t>(m_children.size());
    for (const TB_Node* child : m_children)
        store.StoreObject(child);
    TB_Node::Store(store);
}

DD_DragFileDescriptor* TB_CatalogNode::CreateDragFileDescriptor() const
{
    return new DD_DragCatalogFileDescriptor();
}

// Copies the folder alone, without children and still naming the original's parent. CopyChildren
// sets the new parent and fills in the rest.
TB_Node* TB_CatalogNode::DuplicateNode() const
{
    return new TB_CatalogNode(GetParent(), GetName(), false);
}

bool TB_CatalogNode::IsSomethingModified() const
{
    if (TB_Node::IsSomethingModified())
        return true;
    return std::any_of(m_children.begin(), m_children.end(),
                       [](const TB_Node* child) { return child->IsSomethingModified(); });
}

void TB_CatalogNode::SaveWasSuccessfull()
{
    TB_Node::SaveWasSuccessfull();
    for (TB_Node* child : m_children)
        child->SaveWasSuccessfull();
}

// Passing this to the children looks redundant when only the folder's own parent changes, but it
// walks down and repairs the links of a subtree just loaded or copied.
void TB_CatalogNode::SetParentNode(TB_CatalogNode* parent)
{
    for (TB_Node* child : m_children)
        child->SetParentNode(this);
    TB_Node::SetParentNode(parent);
}

void TB_CatalogNode::RemoveFromOldPath(const PL_FileSpec& base)
{
    for (TB_Node* child : m_children)
        child->RemoveFromOldPath(base);
}

// Asks everything below the folder; an empty folder has no objection and answers true.
bool TB_CatalogNode::IsUniqueSavePath(const UT_String& fileName) const
{
    return std::all_of(m_children.begin(), m_children.end(),
                       [&fileName](const TB_Node* child) { return child->IsUniqueSavePath(fileName); });
}

void TB_CatalogNode::GetAllSavePath(std::multiset<UT_String>& paths) const
{
    for (const TB_Node* child : m_children)
        child->GetAllSavePath(paths);
}

// Counts subfolders only: a folder that holds nothing but templates answers false.
bool TB_CatalogNode::HasChildren() const
{
    return std::any_of(m_children.begin(), m_children.end(), TB_CatalogNodeDetail::HasChild());
}

// True when the node is an ancestor of this folder. The climb starts at the parent, so a folder is
// not its own ancestor and Move has to test that case separately.
bool TB_CatalogNode::IsAParent(const TB_Node* node) const
{
    for (const TB_CatalogNode* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (ancestor == node)
            return true;
    }
    return false;
}

// Case is ignored: walk.qdt clashes with Walk.qdt.
bool TB_CatalogNode::IsDuplicateName(const UT_String& name) const
{
    return std::any_of(m_children.begin(), m_children.end(),
                       [&name](const TB_Node* child) { return UT_CompareNoCase(child->GetName(), name) == 0; });
}

// Tries one candidate after another. With Walk.qdt and Walk (2).qdt present, Walk.qdt becomes Walk
// (2).qdt and then Walk (3).qdt, which is free.
UT_String TB_CatalogNode::GetUniqName(const UT_String& name) const
{
    UT_String unique = name;
    while (IsDuplicateName(unique))
        unique = GetNewName(unique);
    return unique;
}

UT_String TB_CatalogNode::GetNewName(UT_String& name) const
{
    const std::size_t dot = name.rfind(u'.');
    const std::size_t parenthesis = name.rfind(u'(');
    UT_String result;
    // A name without a parenthesis gets its first number before the extension: Walk.qdt is cut to
    // Walk, becomes Walk (2), and the extension is put back below.
    if (parenthesis == UT_String::npos) {
        result = (dot == UT_String::npos ? name : name.substr(0, dot)) + u" (2)";
    } else {
        // The text after the parenthesis starts with the number, for example 2).qdt, and the part
        // before it keeps its space. Walk (2).qdt thus gives Walk (3).
        const int number = UT_W2Int(name.substr(parenthesis + 1));
        result = UT_FormatMessage("%S(%i)", name.substr(0, parenthesis), number + 1);
    }
    // A dot at the very end has no extension after it, so it is dropped.
    if (dot != UT_String::npos && dot + 1 < name.size())
        result += u"." + name.substr(dot + 1);
    return result;
}

// Splits the name of what is dragged: name receives the part before the last dot, and the
// extension is returned without its dot. Walk.mov gives Walk and mov. The name of the source node
// goes before that of the file.
UT_String TB_CatalogNode::DetermineFileName(UT_String& name, DD_DragObject& drag, const DD_DropMode& mode,
                                            const TB_Node* source, bool& mustRename) const
{
    mustRename = false;
    const TB_CatalogNodeDetail::DragParts parts(drag);
    DD_DragLevelDescriptorList* levelDescriptors = parts.levelDescriptors;
    DD_DragLevelList* levels = parts.levels;
    DD_DragFileDescriptor* fileDescriptor = parts.fileDescriptor;
    DD_DragFile* file = parts.file;
    if (fileDescriptor && file) {
        UT_String base = source ? source->GetName() : file->GetName();
        UT_String extension;
        const std::size_t dot = base.rfind(u'.');
        if (dot != UT_String::npos) {
            extension = base.substr(dot + 1);
            base = base.substr(0, dot);
        }
        name = base;
        // Moving keeps the file's name, while any other drop mode asks for a new one. Dragged
        // levels, handled below, always ask for one.
        mustRename = !mode.m_move;
        return extension;
    }
    if (levels && levelDescriptors) {
        name = levels->GetName();
        mustRename = true;
        return UT_String("qdt");
    }
    return name;
}

// Returns a node that the caller owns and must still add, or null when the template can't be read
// or the kind is unknown. The user is warned if the name had to change, and this happens before
// the kind is looked at.
TB_Node* TB_CatalogNode::CreateNodeFromFile(const PL_FileSpec& file, int kind)
{
    const UT_String fileName = file.GetName(true);
    const UT_String name = GetUniqName(fileName);
    if (name != fileName) {
        UT_MessageBox(
            UT_MessageHandler::kWarning, UT_String(),
            UT_FormatMessage(UT_LoadString(UT_String("IDS_TB_FILE_ALREADY_EXIST"), "TB_Strings"), fileName, name));
    }
    switch (kind) {
    case kTemplateKind:
        try {
            return new TB_QuenDalaTemplate(this, name, file);
        } catch (const DB_Exception&) {
            return nullptr;
        }
    case kImageKind:
        return new TB_ImageFileNode(this, name, file, false);
    case kMovieKind:
        return new TB_MovieFileNode(this, name, file, false);
    case kSoundKind:
        return new TB_SoundFileNode(this, name, file, false);
    default:
        UT_MessageBox(UT_MessageHandler::kWarning, UT_String(),
                      UT_FormatMessage(UT_LoadString(UT_String("IDS_TB_UNABLE_TO_OPEN_FILE"), "TB_Strings"),
                                       file.GetDisplayFilePath()));
        return nullptr;
    }
}

// The caller owns the result. A dragged file stands for a node already in a library, so its id
// must still be registered; if that node has gone, this throws. Null means a drag of no known
// kind.
TB_Node* TB_CatalogNode::CreateFileNode(const UT_String& name, DD_DragObject& drag, TB_Node* source)
{
    const TB_CatalogNodeDetail::DragParts parts(drag);
    DD_DragLevelDescriptorList* levelDescriptors = parts.levelDescriptors;
    DD_DragLevelList* levels = parts.levels;
    DD_DragFileDescriptor* fileDescriptor = parts.fileDescriptor;
    DD_DragFile* file = parts.file;
    if (fileDescriptor && file) {
        if (!TB_CatalogNodeDetail::FindLibraryNode(file->GetGuid()))
            throw std::runtime_error("can't paste");
        if (dynamic_cast<DD_DragMovieFileDescriptor*>(fileDescriptor))
            return new TB_MovieFileNode(this, name, *file, false);
        if (dynamic_cast<DD_DragSoundFileDescriptor*>(fileDescriptor))
            return new TB_SoundFileNode(this, name, *file, false);
        if (dynamic_cast<DD_DragImageFileDescriptor*>(fileDescriptor))
            return new TB_ImageFileNode(this, name, *file, false);
        if (dynamic_cast<DD_DragTemplateFileDescriptor*>(fileDescriptor))
            return new TB_QuenDalaTemplate(this, name, *file);
        if (dynamic_cast<DD_DragCatalogFileDescriptor*>(fileDescriptor)) {
            // The new folder remembers which folder it came from. Its contents are copied only
            // when the source is given and is a folder; the copies are registered later, when the
            // folder goes through AddChild.
            auto* folder = new TB_CatalogNode(this, name, false);
            folder->SetLinkSrcId(file->GetGuid());
            if (const auto* sourceFolder = dynamic_cast<const TB_CatalogNode*>(source))
                sourceFolder->CopyChildren(folder);
            return folder;
        }
        return nullptr;
    }
    if (levels && levelDescriptors)
        return new TB_QuenDalaTemplate(this, name, drag);
    return nullptr;
}

void TB_CatalogNode::AddChild(TB_Node* node)
{
    if (!node)
        return;
    // A node whose id is already listed isn't entered twice, but it is still registered below. The
    // loop over a subfolder depends on this: its children are already in its list, so they get
    // registered without the list changing while it is walked.
    if (std::none_of(m_children.begin(), m_children.end(), TB_CatalogNodeDetail::NodeEqual(node->GetId())))
        m_children.push_back(node);
    if (AS_MediaManager* media = TB_CatalogNodeDetail::CurrentMediaManager())
        media->InsertTemplateNode(node);
    if (auto* folder = dynamic_cast<TB_CatalogNode*>(node)) {
        for (TB_Node* child : folder->m_children)
            folder->AddChild(child);
    }
    SetModif(true);
}

// Returns the position after the removed child, or the end when the node isn't a child of this
// folder. The node is freed, so the caller's pointer is dead afterwards.
TB_CatalogNode::Children::iterator TB_CatalogNode::DeleteChild(TB_Node* node)
{
    auto at = std::find(m_children.begin(), m_children.end(), node);
    if (at == m_children.end())
        return at;
    // The subtree is emptied from the back while the folder is still attached, so that each node
    // below is unregistered and can reach the root to have its save path noted. The destructor
    // alone would do neither.
    if (auto* folder = dynamic_cast<TB_CatalogNode*>(node)) {
        while (!folder->m_children.empty())
            folder->DeleteChild(folder->m_children.back());
    }
    if (AS_MediaManager* media = TB_CatalogNodeDetail::CurrentMediaManager())
        media->RemoveTemplateNode(node->GetId());
    if (TB_CatalogRootNode* root = GetRoot(); root && !node->GetSavePath().empty())
        root->AddToDelList(node->GetSavePath());
    delete node;
    SetModif(true);
    return m_children.erase(at);
}

// Prepares a node for another library, while it still belongs to the old one. A folder passes this
// on to its children; for anything else the old file is put on the old root's delete list and the
// save path is cleared.
void TB_CatalogNode::LeaveLibrary(TB_Node& node)
{
    if (auto* folder = dynamic_cast<TB_CatalogNode*>(&node)) {
        folder->LoadAllChild();
        return;
    }
    // A template loads its content first, while its save path is still set and its file has not
    // been listed for deletion.
    if (auto* file = dynamic_cast<TB_TemplateNode*>(&node))
        file->AutoLoadFromFile();
    node.SetModif(true);
    if (TB_CatalogRootNode* root = node.GetRoot(); root && !node.GetSavePath().empty())
        root->AddToDelList(node.GetSavePath());
    node.SetSavePath(UT_String());
}

void TB_CatalogNode::Move(const UT_Id& childId, const UT_Id& targetId)
{
    auto at = std::find_if(m_children.begin(), m_children.end(), TB_CatalogNodeDetail::NodeEqual(childId));
    auto* target = dynamic_cast<TB_CatalogNode*>(TB_CatalogNodeDetail::FindLibraryNode(targetId));
    if (at == m_children.end() || !target || target == this)
        return;
    TB_Node* child = *at;
    // A folder never moves into itself or below itself.
    if (child == target || target->IsAParent(child))
        return;
    // Must come before the parent changes: GetRoot on the child has to give the old library, whose
    // list takes the file to delete.
    if (target->GetRoot() != GetRoot())
        LeaveLibrary(*child);
    // The target is never this folder, so appending to its list leaves the position found above
    // valid for the erase. The media manager needs no call, since the node keeps its id and
    // address.
    target->m_children.push_back(child);
    target->SetModif(true);
    child->SetParentNode(target);
    m_children.erase(at);
    SetModif(true);
}

void TB_CatalogNode::LoadAllChild()
{
    for (TB_Node* child : m_children)
        LeaveLibrary(*child);
    SetModif(true);
}

// Builds unregistered copies of the whole subtree below the target. Each copy is linked to the id
// of its original, and a template also takes over its version id.
void TB_CatalogNode::CopyChildren(TB_CatalogNode* target) const
{
    if (!target)
        return;
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        const TB_Node* original = *it;
        TB_Node* copy = original->DuplicateNode();
        // A child that can't be duplicated is skipped, along with everything below it.
        if (!copy)
            continue;
        copy->SetParentNode(target);
        copy->SetLinkSrcId(original->GetId());
        target->m_children.push_back(copy);
        if (const auto* folder = dynamic_cast<const TB_CatalogNode*>(original))
            folder->CopyChildren(static_cast<TB_CatalogNode*>(copy));
        if (const auto* file = dynamic_cast<const TB_TemplateNode*>(original))
            static_cast<TB_TemplateNode*>(copy)->SetVersionId(file->GetVersionId());
    }
}

// Looks for a full display path, beginning with this folder's own, and follows one branch
// downwards.
TB_Node* TB_CatalogNode::Find(const UT_String& path)
{
    if (GetFullDisplayName() == path)
        return this;
    for (TB_Node* child : m_children) {
        const UT_String childPath = child->GetFullDisplayName();
        if (childPath == path)
            return child;
        // Root/Walking is not below Root/Walk: only whole components lead down.
        const bool leadsDown = path.size() > childPath.size() && path.compare(0, childPath.size(), childPath) == 0 &&
                               path[childPath.size()] == u'/';
        // For Root/Walk/Run, the child Root/Walk matches nine characters and a slash follows, so
        // the search goes on inside it. That child decides the answer: if it isn't a folder, the
        // result is null and its siblings aren't tried.
        if (leadsDown) {
            auto* folder = dynamic_cast<TB_CatalogNode*>(child);
            return folder ? folder->Find(path) : nullptr;
        }
    }
    return nullptr;
}
