#pragma once

#include "document/library/TB_Node.h"
#include "document/scene/TB_TemplateNodeInterface.h"

#include <cstdint>
#include <memory>

class DD_DragDataStore;
class DD_DragFile;

// A library node that carries the bytes of one file: a template, an image, a movie or a sound. The bytes are
// loaded from the node's file when needed, kept while the node is modified and released otherwise, so that a large
// library costs memory only for what is in use; the size and time of the file stay known after a release.
//
// In a memory stream the record starts with a no-content flag (bool) and, without it, the content as a typed byte
// store; in a catalog file the record is the node record alone and the content is the node's own file.
class TB_TemplateNode : public TB_Node, public virtual TB_TemplateNodeInterface
{
public:
    ~TB_TemplateNode() override;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    UT_Id GetId() const override { return TB_Node::GetId(); }
    UT_String GetName() const override { return TB_Node::GetName(); }
    UT_String GetFullDisplayName() const override { return TB_Node::GetFullDisplayName(); }
    DD_DragFileDescriptor* CreateDragFileDescriptor() const override = 0;
    UT_String GetArtistName() const override { return UT_String(); }
    UT_String GetCopyright() const override { return UT_String(); }
    // Known without reading the file: from the content, or from the file system's record of the file, asked once.
    unsigned int GetSize() const override;
    void SaveWasSuccessfull() override;
    void FailToLoad() const override { m_loadFailed = true; }
    std::unique_ptr<unsigned char[]> CloneFileBuffer() const override;
    UT_Id GetVersionId() const override { return m_versionId; }

    // Loads the content from the node's file unless it is loaded or loading failed before.
    virtual void AutoLoadFromFile() const;
    // A copy of the content, the caller's; null without content.
    virtual DD_DragDataStore* GetDataStore() const;
    // The content becomes a copy of the store, with a new version id; the node is modified.
    virtual void UpdateDataStore(const DD_DragDataStore* store);
    // Reads the file into the content; whether there is content afterwards.
    virtual bool LoadTemplateFromDisk(const PL_FileSpec& file) const;

    void AutoLoadProperties() const;
    void ReleaseIfNotModified() const;
    bool HasContent() const { return m_content != nullptr; }
    bool HasLoadFailed() const { return m_loadFailed; }
    long GetModifTime() const { return m_modifTime; }
    void UpdateVersionId();
    void SetVersionId(const UT_Id& id);
    void SetVersionModif(bool modified) { m_versionModified = modified; }
    bool IsVersionModif() const { return m_versionModified; }
    // Writes the content to the temporary name of a new-file entry of the save log, which puts it on the disk with
    // the rest of the save; DB_Exception when it cannot be written.
    void SaveTemplateToDisk(const PL_FileSpec& file) const;

protected:
    TB_TemplateNode(TB_CatalogNode* parent, const UT_String& name, NodeType type, bool modified);
    TB_TemplateNode(TB_CatalogNode* parent, const UT_String& name, NodeType type, const PL_FileSpec& file,
                    bool modified);
    TB_TemplateNode(TB_CatalogNode* parent, const UT_String& name, NodeType type, const DD_DragDataStore& content,
                    bool modified);
    // Copies the content of the library node that the dragged file names.
    TB_TemplateNode(TB_CatalogNode* parent, const UT_String& name, NodeType type, const DD_DragFile& file,
                    bool modified);
    explicit TB_TemplateNode(NodeType type);

    void Init();
    // Replaces the content; null drops it. The size follows.
    void SetContent(std::unique_ptr<DD_DragDataStore> content) const;
    DD_DragDataStore* GetContent() const { return m_content.get(); }
    // Writes the content file for a catalog save; see Store.
    void StoreContentFile() const;
    void SetPropertiesLoaded(bool loaded) const { m_propertiesLoaded = loaded; }
    // The version id that came with the content's properties; the version is not marked changed.
    void TakeVersionId(const UT_Id& id) const { m_versionId = id; }

    // The size as the content gives it: the file is read once when the size is not known yet.
    unsigned int GetSizeFromContent() const;

    // Duplicates into a node made by the factory from a copy of the content; null without content.
    template <class Node> TB_Node* DuplicateAs() const;

private:
    // The size and time of a regular file at the node's path, marked as the loaded properties; nothing when the
    // file system has no such file.
    void TakePropertiesFromFileStatus() const;

    mutable std::unique_ptr<DD_DragDataStore> m_content;
    mutable bool m_propertiesLoaded = false;
    mutable bool m_loadFailed = false;
    mutable std::uint32_t m_size = 0;
    mutable long m_modifTime = -1;
    // The modification time was read from the node's own file, which no save has replaced since.
    mutable bool m_timeFromFile = false;
    mutable UT_Id m_versionId = 0;
    bool m_versionModified = false;
};

// A copy of the byte store's bytes (at least one byte is allocated).
std::unique_ptr<unsigned char[]> TB_CopyBytes(const DD_DragDataStore& store);
// A copy of the byte store's bytes in a new store.
std::unique_ptr<DD_DragDataStore> TB_CopyDataStore(const DD_DragDataStore& store);

template <class Node> TB_Node* TB_TemplateNode::DuplicateAs() const
{
    AutoLoadFromFile();
    TB_Node* copy = nullptr;
    if (m_content)
        copy = new Node(GetParent(), GetName(), *m_content, IsModifiedFlag());
    ReleaseIfNotModified();
    return copy;
}
