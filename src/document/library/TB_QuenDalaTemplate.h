#pragma once

#include "document/library/TB_TemplateNode.h"
#include "document/scene/TB_QuenDalaTemplateInterface.h"
#include "foundation/shared/UT_SharedPtr.h"

#include <memory>
#include <string>

class AS_MediaObj;
class DD_DragObject;

// A library node whose content is a template file: a header with the template's properties and version, and the
// levels the template was made from. It makes templates from dragged scene levels, hands its levels to whoever
// drops it into a scene, and rewrites content of an older version, or whose header no longer carries the node's
// version id, when its library is saved.
class TB_QuenDalaTemplate : public TB_TemplateNode, public TB_QuenDalaTemplateInterface
{
public:
    // A copy of the content with the given properties (duplicates).
    TB_QuenDalaTemplate(TB_CatalogNode* parent, const UT_String& name, const UT_String& artist,
                        const UT_String& copyright, const std::string& version, const DD_DragDataStore& content);
    // Reads the file; DB_Exception when it is a template whose body does not read. A file that is not a template
    // at all gives a node that cannot be dropped.
    TB_QuenDalaTemplate(TB_CatalogNode* parent, const UT_String& name, const PL_FileSpec& file);
    // A new template of the dragged levels; modified.
    TB_QuenDalaTemplate(TB_CatalogNode* parent, const UT_String& name, DD_DragObject& drag);
    // A copy of the library template the dragged file names; modified.
    TB_QuenDalaTemplate(TB_CatalogNode* parent, const UT_String& name, const DD_DragFile& file);
    TB_QuenDalaTemplate();
    ~TB_QuenDalaTemplate() override;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    UT_Id GetId() const override { return TB_Node::GetId(); }
    UT_String GetName() const override { return TB_Node::GetName(); }
    UT_String GetFullDisplayName() const override { return TB_Node::GetFullDisplayName(); }
    void FailToLoad() const override { TB_TemplateNode::FailToLoad(); }
    std::unique_ptr<unsigned char[]> CloneFileBuffer() const override { return TB_TemplateNode::CloneFileBuffer(); }
    // A template's properties come from its header: its size is known once the file was read.
    unsigned int GetSize() const override { return GetSizeFromContent(); }
    UT_Id GetVersionId() const override { return TB_TemplateNode::GetVersionId(); }
    DD_DragFileDescriptor* CreateDragFileDescriptor() const override;
    UT_String GetArtistName() const override;
    UT_String GetCopyright() const override;
    TB_Node* DuplicateNode() const override;
    DD_DragObject* ConvertToDragObject() const override;
    bool LoadTemplateFromDisk(const PL_FileSpec& file) const override;
    // The content of a template opened for editing is rebuilt from its scene; otherwise it is read from the file.
    void AutoLoadFromFile() const override;
    // Unloads the media first, so that the new content is what the template's scene shows from then on.
    void UpdateDataStore(const DD_DragDataStore* store) override;
    bool GetDragLevelList(std::unique_ptr<DD_DragLevelList>& levels,
                          std::unique_ptr<DD_DragLevelDescriptorList>& descriptors, int& version) const override;

    // Reads the header properties of the content; false, with store version 0, when the content is not a valid
    // template. DB_Exception when its body does not read.
    bool ExtractInfo() const;
    // Makes the content from dragged levels, with the artist and copyright of the preferences.
    void Drop(DD_DragObject& drag);
    std::string GetVersion() const;
    int GetStoreVersion() const { return m_storeVersion; }
    // The media object of the template: made (create) and loaded (load) when asked for.
    AS_MediaObj* GetMediaObj(bool create, bool load) const;
    // Rebuilds the content, in the current version, from the scene of the loaded media; nothing without a loaded
    // media or when its scene gives no levels.
    void RecreateTemplateStore() const;

private:
    // Writes the content again in the current version with the node's version id; nothing when it does not read.
    void RewriteContent() const;
    bool NeedsRewrite() const;
    // Once the template's scene has been opened for editing, the scene, not the bytes, is the template.
    bool IsContentInMedia() const;

    mutable UT_SharedPtr<AS_MediaObj> m_media;
    mutable UT_String m_artist;
    mutable UT_String m_copyright;
    mutable std::string m_version;
    mutable int m_storeVersion = 0;
    // The version id the content's header carries.
    mutable UT_Id m_headerVersionId = 0;
};
