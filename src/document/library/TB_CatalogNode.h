#pragma once

#include "document/library/TB_Node.h"

#include <vector>

class DD_DropMode;

// A folder of a template library. It owns its children, in the order they were added, which is the order written
// to the catalog file.
//
// Record: the child count (u32), each child as a typed object, then the node record.
class TB_CatalogNode : public TB_Node
{
public:
    using Children = std::vector<TB_Node*>;

    TB_CatalogNode(TB_CatalogNode* parent, const UT_String& name, bool modified);
    TB_CatalogNode();
    ~TB_CatalogNode() override;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    DD_DragFileDescriptor* CreateDragFileDescriptor() const override;
    UT_String GetArtistName() const override { return UT_String(); }
    UT_String GetCopyright() const override { return UT_String(); }
    unsigned int GetSize() const override { return 0; }
    TB_Node* DuplicateNode() const override;
    bool IsSomethingModified() const override;
    void SaveWasSuccessfull() override;
    void SetParentNode(TB_CatalogNode* parent) override;
    void RemoveFromOldPath(const PL_FileSpec& base) override;
    bool IsUniqueSavePath(const UT_String& fileName) const override;
    void GetAllSavePath(std::multiset<UT_String>& paths) const override;

    Children::iterator Begin() { return m_children.begin(); }
    Children::iterator End() { return m_children.end(); }
    Children::const_iterator Begin() const { return m_children.begin(); }
    Children::const_iterator End() const { return m_children.end(); }
    std::size_t CountChildren() const { return m_children.size(); }

    // Whether a child is a folder (the library tree shows folders only).
    bool HasChildren() const;
    // Whether the node is a strict ancestor of this folder.
    bool IsAParent(const TB_Node* node) const;
    // Whether a child has that name, ignoring case.
    bool IsDuplicateName(const UT_String& name) const;
    bool IsPresentInVisibleList(const UT_String& name) const { return IsDuplicateName(name); }
    // The name, made unique among the children's names with GetNewName.
    UT_String GetUniqName(const UT_String& name) const;
    // The next name of the "Name (2).ext" series.
    UT_String GetNewName(UT_String& name) const;
    // The base name and extension of a node made by dropping the drag object here; mustRename tells whether the
    // name must be made unique first.
    UT_String DetermineFileName(UT_String& name, DD_DragObject& drag, const DD_DropMode& mode, const TB_Node* source,
                                bool& mustRename) const;
    // A node for the file, under this folder but not yet its child; null, after a warning, for a kind that is not
    // usable or a template whose body cannot be read.
    TB_Node* CreateNodeFromFile(const PL_FileSpec& file, int kind);
    // A node for a drop of library nodes or scene levels, not yet a child; null for any other drag. Throws
    // std::runtime_error "can't paste" when a dropped library node is not known any more.
    TB_Node* CreateFileNode(const UT_String& name, DD_DragObject& drag, TB_Node* source);

    // Appends the node unless a child has its id, and enters it and its subtree in the media manager.
    void AddChild(TB_Node* node);
    // Deletes the child and its subtree; their files are deleted at the next save. Returns the position after it.
    Children::iterator DeleteChild(TB_Node* node);
    // Moves the child with the id into the folder with the target id, which may be in another library.
    void Move(const UT_Id& childId, const UT_Id& targetId);
    // Every file of the subtree leaves its library: its content is loaded and it gets a new file at the next save.
    void LoadAllChild();
    // Appends copies of the children to the target, last child first.
    void CopyChildren(TB_CatalogNode* target) const;
    // The node of this subtree whose full display name is the path; path components match whole.
    TB_Node* Find(const UT_String& path);

protected:
    // Takes a child over without registering it anywhere (loading, copying).
    void AppendLoadedChild(TB_Node* node) { m_children.push_back(node); }

private:
    static void LeaveLibrary(TB_Node& node);

    Children m_children;
};
