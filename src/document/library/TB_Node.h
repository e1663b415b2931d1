#pragma once

#include "document/scene/TB_NodeInterface.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/ids/UT_Id.h"
#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/strings/UT_String.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>

class DD_DragFile;
class DD_DragFileDescriptor;
class DD_DragObject;
class TB_CatalogNode;
class TB_CatalogRootNode;

// A node of a template library: a folder, a library root or a node that carries a file. Its id identifies it
// everywhere (media, drags, commands); its name is what the user sees and, for file nodes, carries the file's
// extension; its save path is the plain name of its own file in the library folder.
//
// Record (catalog files and memory streams): the saved name (memory streams only), the name, the id, the
// extension, the save path and the node type (u32).
class TB_Node : public CPersistentObjBase, public virtual TB_NodeInterface
{
public:
    enum NodeType : std::uint32_t
    {
        kImageFile = 59426,
        kSoundFile = 59427,
        kTemplate = 59429,
        kMovieFile = 59430,
        kCatalog = 59443,
    };

    // The kind of a file found on disk.
    enum FileKind
    {
        kNotUsable = 0,
        kTemplateKind = 1,
        kImageKind = 2,
        kMovieKind = 3,
        kSoundKind = 4,
    };

    TB_Node(TB_CatalogNode* parent, const UT_String& name, NodeType type, bool modified);
    ~TB_Node() override;
    TB_Node(const TB_Node&) = delete;
    TB_Node& operator=(const TB_Node&) = delete;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    UT_Id GetId() const override { return m_id; }
    UT_String GetName() const override { return m_name; }
    UT_String GetFullDisplayName() const override;

    virtual DD_DragFileDescriptor* CreateDragFileDescriptor() const = 0;
    virtual DD_DragFile* ConvertToDragFile() const;
    virtual UT_String GetArtistName() const = 0;
    virtual UT_String GetCopyright() const = 0;
    virtual unsigned int GetSize() const = 0;
    // A new node of the same class, name and content under the same parent pointer, not added to it; null when the
    // content cannot be had.
    virtual TB_Node* DuplicateNode() const = 0;
    virtual const TB_CatalogRootNode* GetRoot() const;
    virtual TB_CatalogRootNode* GetRoot();
    virtual bool IsSomethingModified() const { return m_modified; }
    virtual void SaveWasSuccessfull();
    virtual void SetParentNode(TB_CatalogNode* parent) { m_parent = parent; }
    // Deletes the node's file under the base folder at the node's catalog path (every folder a folder on disk).
    virtual void RemoveFromOldPath(const PL_FileSpec& base);
    // The root's template folder and the save path; the folder alone without a save path; invalid without a
    // folder, or when the save path is not a plain file name.
    virtual PL_FileSpec GetFileName() const;
    virtual DD_DragObject* ConvertToDragObject() const;
    // Whether no node of this subtree has that save path (ignoring case).
    virtual bool IsUniqueSavePath(const UT_String& fileName) const;
    // Every save path of the subtree, once per node that has it.
    virtual void GetAllSavePath(std::multiset<UT_String>& paths) const;

    TB_CatalogNode* GetParent() const { return m_parent; }
    NodeType GetFileType() const { return m_type; }
    UT_String GetSavedName() const { return m_savedName; }
    UT_String GetSavePath() const { return m_savePath; }
    // A save path that is not a plain file name is dropped: the node gets a new file at its next save.
    void SetSavePath(const UT_String& savePath) const;

    // While it lives, collects the save paths that nodes give up for other ones (a catalog save looks for obsolete
    // files among them rather than among every node's path).
    class ReplacedSavePaths
    {
    public:
        ReplacedSavePaths();
        ~ReplacedSavePaths();
        ReplacedSavePaths(const ReplacedSavePaths&) = delete;
        ReplacedSavePaths& operator=(const ReplacedSavePaths&) = delete;
        const std::set<UT_String>& Get() const { return m_paths; }

    private:
        friend class TB_Node;
        std::set<UT_String> m_paths;
        ReplacedSavePaths* m_outer;
    };

    // While it lives, tells whether a file name is some node's save path in the library of one root, as the root's
    // IsUniqueSavePath would, from the paths its nodes had when it was first asked and those they took or gave up
    // since: a save that names many new files asks it instead of every node for each name, and a save that names
    // none never collects the paths.
    class SavePathIndex
    {
    public:
        explicit SavePathIndex(const TB_CatalogRootNode& root);
        ~SavePathIndex();
        SavePathIndex(const SavePathIndex&) = delete;
        SavePathIndex& operator=(const SavePathIndex&) = delete;
        // The living index of that root's library; null when there is none.
        static const SavePathIndex* Of(const TB_CatalogRootNode& root);
        bool IsUniqueSavePath(const UT_String& fileName) const;

    private:
        friend class TB_Node;
        // Equal when UT_CompareNoCase finds them equal.
        struct NoCaseLess
        {
            bool operator()(const UT_String& a, const UT_String& b) const;
        };
        void Replace(const UT_String& given, const UT_String& taken);

        using NodesPerPath = std::map<UT_String, int, NoCaseLess>;
        const NodesPerPath& Paths() const;

        const TB_CatalogRootNode& m_root;
        // How many nodes have each path, once asked; paths equal ignoring case count together.
        mutable std::optional<NodesPerPath> m_nodesPerPath;
        SavePathIndex* m_outer;
    };
    UT_String GetExtension() const { return m_extension; }
    void SetModif(bool modified) { m_modified = modified; }
    UT_Id GetLinkSrcId() const { return m_linkSourceId; }
    void SetLinkSrcId(const UT_Id& id) { m_linkSourceId = id; }
    // The text after the last "." of the name; -1 and no change when there is none.
    int SetFileExtension(const UT_String& name);
    // False, changing nothing, when the new name equals the current one ignoring case. Without a "." the node's
    // extension is kept.
    bool Rename(const UT_String& name);
    bool IsRename() const;
    UT_String GetFileTypeAsString() const;
    bool IsLocked() const;

    // The node for a file found on disk, not yet a child of the folder; null for a file of no usable kind.
    static TB_Node* BuildNode(const PL_FileSpec& file, TB_CatalogNode* parent);
    // The kind of a file by its extension, as BuildNode sees it.
    static FileKind GetFileKind(const PL_FileSpec& file);

    // A name that can be a file of the library folder: one component, never "." or "..", no NUL or "/", and none of
    // the characters a file name may not hold here.
    static bool IsPlainFileName(const UT_String& name);
    // The name with every character a plain file name may not hold replaced by "_"; "_" for an empty name or a
    // name of dots only.
    static UT_String MakePlainFileName(const UT_String& name);

protected:
    // For reading from a store: empty name, new id.
    explicit TB_Node(NodeType type);

    bool IsModifiedFlag() const { return m_modified; }

private:
    void UpdateIsRename() { m_isRename = !m_savedName.empty() && m_savedName != m_name; }

    bool m_modified = false;
    TB_CatalogNode* m_parent = nullptr;
    UT_String m_name;
    UT_String m_savedName;
    // Whether the name differs from the saved one, kept as either changes: a catalog save asks it of every node, and
    // comparing the two texts would read both from all over the heap.
    bool m_isRename = false;
    // Set while a catalog is written, through the const store.
    mutable UT_String m_savePath;
    UT_String m_extension;
    UT_Id m_id;
    UT_Id m_linkSourceId = 0;
    NodeType m_type;

    static ReplacedSavePaths* s_replacedSavePaths;
    static SavePathIndex* s_savePathIndex;
};
