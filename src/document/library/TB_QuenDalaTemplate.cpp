#include "document/library/TB_QuenDalaTemplate.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragFile.h"
#include "document/dragdrop/DD_DragLevelDescriptorList.h"
#include "document/dragdrop/DD_DragLevelList.h"
#include "document/dragdrop/DD_DragObject.h"
#include "document/dragdrop/DD_DragObjectDataList.h"
#include "document/dragdrop/DD_DragObjectDescriptorList.h"
#include "document/dragdrop/DD_DragTemplateFileDescriptor.h"
#include "document/library/TB_QuenDalaTemplateReader.h"
#include "document/library/TB_QuenDalaTemplateWriter.h"
#include "document/library/TB_Version.h"
#include "document/scene/AS_MediaManager.h"
#include "document/scene/AS_MediaObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/preferences/PR_Preferences.h"
#include "foundation/streams/DB_BufferFile.h"
#include "foundation/streams/DB_Exception.h"

namespace TB_QuenDalaTemplateDetail {

// Reads the content's bytes as a template file; the reader reads from a copy, so the content's read position and
// its own store stay as they are.
class ContentReading
{
public:
    explicit ContentReading(const DD_DragDataStore& content)
    {
        m_buffer.SetBuffer(TB_CopyBytes(content).release(), content.GetStoreSize(), true);
        m_reader = std::make_unique<TB_QuenDalaTemplateReader>(m_store, TB_QuenDalaTemplateReader::kBody);
    }

    TB_QuenDalaTemplateReader& Reader() { return *m_reader; }

private:
    DB_BufferFile m_buffer;
    CPersistentStore m_store{m_buffer, false};
    std::unique_ptr<TB_QuenDalaTemplateReader> m_reader;
};

std::unique_ptr<DD_DragDataStore> WriteTemplate(const UT_String& copyright, const UT_String& artist,
                                                const UT_Id& versionId, const DD_DragLevelDescriptorList& descriptors,
                                                const DD_DragLevelList& levels)
{
    auto content = std::make_unique<DD_DragDataStore>();
    TB_QuenDalaTemplateWriter(content->GetStore(), TB_Version::kSignature(), copyright, artist,
                              TB_Version::kVersionCurrent(), versionId, &descriptors, &levels);
    return content;
}

} // namespace TB_QuenDalaTemplateDetail

TB_QuenDalaTemplate::TB_QuenDalaTemplate(TB_CatalogNode* parent, const UT_String& name, const UT_String& artist,
                                         const UT_String& copyright, const std::string& version,
                                         const DD_DragDataStore& content)
    : TB_TemplateNode(parent, name, kTemplate, content, false), m_artist(artist), m_copyright(copyright),
      m_version(version), m_storeVersion(TB_Version::StoreVersionOf(version))
{
}

TB_QuenDalaTemplate::TB_QuenDalaTemplate(TB_CatalogNode* parent, const UT_String& name, const PL_FileSpec& file)
    : TB_TemplateNode(parent, name, kTemplate, false)
{
    // Throws for a template whose body does not read: no node is made of it.
    if (TB_TemplateNode::LoadTemplateFromDisk(file) && ExtractInfo())
        TakeVersionId(m_headerVersionId);
    SetPropertiesLoaded(GetContent() != nullptr);
    ReleaseIfNotModified();
}

TB_QuenDalaTemplate::TB_QuenDalaTemplate(TB_CatalogNode* parent, const UT_String& name, DD_DragObject& drag)
    : TB_TemplateNode(parent, name, kTemplate, true)
{
    Drop(drag);
}

TB_QuenDalaTemplate::TB_QuenDalaTemplate(TB_CatalogNode* parent, const UT_String& name, const DD_DragFile& file)
    : TB_TemplateNode(parent, name, kTemplate, file, true)
{
    AS_MediaManager* media = AS_MediaManager::GetInstance();
    if (const auto* source =
            media ? dynamic_cast<const TB_QuenDalaTemplate*>(media->FindTemplateNode(file.GetGuid())) : nullptr) {
        m_artist = source->GetArtistName();
        m_copyright = source->GetCopyright();
        m_version = source->GetVersion();
        m_storeVersion = source->m_storeVersion;
        m_headerVersionId = source->m_headerVersionId;
    }
}

TB_QuenDalaTemplate::TB_QuenDalaTemplate() : TB_TemplateNode(kTemplate) {}

TB_QuenDalaTemplate::~TB_QuenDalaTemplate() = default;

void TB_QuenDalaTemplate::Load(CPersistentStore& store)
{
    TB_TemplateNode::Load(store);
    if (store.IsStream1File() && GetContent()) {
        try {
            ExtractInfo();
            m_headerVersionId = GetVersionId();
        } catch (const DB_Exception&) {
            // A snapshot of content that never read: the node stays, as it was, a template that cannot be dropped.
            m_storeVersion = 0;
        }
    }
}

bool TB_QuenDalaTemplate::NeedsRewrite() const
{
    const bool older = m_storeVersion > 0 && m_storeVersion <= TB_Version::kLastRewrittenStoreVersion;
    return older || (m_storeVersion > 0 && m_headerVersionId != GetVersionId());
}

void TB_QuenDalaTemplate::RewriteContent() const
{
    if (!GetContent())
        return;
    try {
        TB_QuenDalaTemplateDetail::ContentReading reading(*GetContent());
        TB_QuenDalaTemplateReader& reader = reading.Reader();
        if (!reader.IsValid() || !reader.GetLevelDescriptorList(false) || !reader.GetLevelList(false))
            return;
        auto content = std::make_unique<DD_DragDataStore>();
        TB_QuenDalaTemplateWriter(content->GetStore(), reader, GetVersionId());
        SetContent(std::move(content));
        m_version = TB_Version::kVersionCurrent();
        m_storeVersion = TB_Version::kStoreVersion3_1;
        m_headerVersionId = GetVersionId();
    } catch (const DB_Exception&) {
        // Content that does not read is written back as it is.
    }
}

void TB_QuenDalaTemplate::Store(CPersistentStore& store) const
{
    if (IsContentInMedia())
        RecreateTemplateStore();
    else if (!store.IsStream1File() && NeedsRewrite()) {
        AutoLoadFromFile();
        RewriteContent();
    }
    TB_TemplateNode::Store(store);
}

DD_DragFileDescriptor* TB_QuenDalaTemplate::CreateDragFileDescriptor() const
{
    return new DD_DragTemplateFileDescriptor();
}

UT_String TB_QuenDalaTemplate::GetArtistName() const
{
    AutoLoadProperties();
    return m_artist;
}

UT_String TB_QuenDalaTemplate::GetCopyright() const
{
    AutoLoadProperties();
    return m_copyright;
}

std::string TB_QuenDalaTemplate::GetVersion() const
{
    AutoLoadProperties();
    return m_version;
}

TB_Node* TB_QuenDalaTemplate::DuplicateNode() const
{
    AutoLoadFromFile();
    TB_QuenDalaTemplate* copy = nullptr;
    if (GetContent()) {
        copy = new TB_QuenDalaTemplate(GetParent(), GetName(), m_artist, m_copyright, m_version, *GetContent());
        copy->m_storeVersion = m_storeVersion;
        copy->m_headerVersionId = m_headerVersionId;
        copy->SetModif(IsModifiedFlag());
    }
    ReleaseIfNotModified();
    return copy;
}

DD_DragObject* TB_QuenDalaTemplate::ConvertToDragObject() const
{
    std::unique_ptr<DD_DragLevelList> levels;
    std::unique_ptr<DD_DragLevelDescriptorList> descriptors;
    int version = 0;
    if (!GetDragLevelList(levels, descriptors, version) || !levels || !descriptors)
        return nullptr;
    auto descriptorList = std::make_unique<DD_DragObjectDescriptorList>();
    descriptorList->AddObjectDescriptor(descriptors.release(), true);
    descriptorList->AddObjectDescriptor(new DD_DragTemplateFileDescriptor(), true);
    auto dataList = std::make_unique<DD_DragObjectDataList>();
    dataList->AddData(levels.release(), true);
    dataList->AddData(ConvertToDragFile(), true);
    return new DD_DragObject(dataList.release(), descriptorList.release(), version);
}

bool TB_QuenDalaTemplate::LoadTemplateFromDisk(const PL_FileSpec& file) const
{
    bool loaded = TB_TemplateNode::LoadTemplateFromDisk(file);
    if (loaded) {
        try {
            loaded = ExtractInfo();
        } catch (const DB_Exception&) {
            loaded = false;
        }
    }
    if (!loaded) {
        SetContent(nullptr);
        return false;
    }
    TakeVersionId(m_headerVersionId);
    return true;
}

bool TB_QuenDalaTemplate::GetDragLevelList(std::unique_ptr<DD_DragLevelList>& levels,
                                           std::unique_ptr<DD_DragLevelDescriptorList>& descriptors, int& version) const
{
    levels.reset();
    descriptors.reset();
    if (IsContentInMedia()) {
        const std::unique_ptr<DD_DragObject> drag(m_media->GetDragObject());
        if (drag && dynamic_cast<DD_DragLevelList*>(drag->GetDragDataObject()) &&
            dynamic_cast<DD_DragLevelDescriptorList*>(drag->GetDragObjectDescriptor())) {
            levels.reset(static_cast<DD_DragLevelList*>(drag->ReleaseDragDataObject()));
            descriptors.reset(static_cast<DD_DragLevelDescriptorList*>(drag->ReleaseDragObjectDescriptor()));
            version = drag->GetDataVersion();
            return true;
        }
    }
    AutoLoadFromFile();
    bool found = false;
    if (GetContent()) {
        try {
            TB_QuenDalaTemplateDetail::ContentReading reading(*GetContent());
            TB_QuenDalaTemplateReader& reader = reading.Reader();
            if (reader.IsValid() && reader.GetLevelList(false) && reader.GetLevelDescriptorList(false)) {
                levels.reset(reader.GetLevelList(true));
                descriptors.reset(reader.GetLevelDescriptorList(true));
                version = reader.GetStoreVersion();
                found = true;
            }
        } catch (const DB_Exception&) {
            levels.reset();
            descriptors.reset();
        }
    }
    ReleaseIfNotModified();
    return found;
}

bool TB_QuenDalaTemplate::ExtractInfo() const
{
    if (!GetContent()) {
        m_storeVersion = 0;
        return false;
    }
    TB_QuenDalaTemplateDetail::ContentReading reading(*GetContent());
    TB_QuenDalaTemplateReader& reader = reading.Reader();
    if (!reader.IsValid()) {
        m_storeVersion = 0;
        return false;
    }
    m_storeVersion = reader.GetStoreVersion();
    m_artist = reader.GetArtistName();
    m_copyright = reader.GetCopyright();
    m_version = reader.GetFileVersion();
    m_headerVersionId = reader.GetVersionId();
    return true;
}

void TB_QuenDalaTemplate::Drop(DD_DragObject& drag)
{
    const auto* descriptors = dynamic_cast<const DD_DragLevelDescriptorList*>(drag.GetDragObjectDescriptor());
    const auto* levels = dynamic_cast<const DD_DragLevelList*>(drag.GetDragDataObject());
    if (!levels || !descriptors)
        return;
    if (const PR_Preferences* preferences = PR_Preferences::GetInstance()) {
        m_artist = preferences->m_templateName;
        m_copyright = preferences->m_templateCopyright;
    }
    m_version = TB_Version::kVersionCurrent();
    SetContent(TB_QuenDalaTemplateDetail::WriteTemplate(m_copyright, m_artist, GetVersionId(), *descriptors, *levels));
    SetPropertiesLoaded(true);
    m_storeVersion = TB_Version::kStoreVersion3_1;
    m_headerVersionId = GetVersionId();
}

bool TB_QuenDalaTemplate::IsContentInMedia() const
{
    return m_media && m_media->IsLoaded() && m_media->IsEdited();
}

void TB_QuenDalaTemplate::AutoLoadFromFile() const
{
    if (IsContentInMedia()) {
        RecreateTemplateStore();
        if (GetContent())
            return;
    }
    TB_TemplateNode::AutoLoadFromFile();
}

void TB_QuenDalaTemplate::UpdateDataStore(const DD_DragDataStore* store)
{
    if (m_media)
        m_media->Unload();
    TB_TemplateNode::UpdateDataStore(store);
}

void TB_QuenDalaTemplate::RecreateTemplateStore() const
{
    if (!m_media || !m_media->IsLoaded())
        return;
    const std::unique_ptr<DD_DragObject> drag(m_media->GetDragObject());
    const auto* descriptors =
        drag ? dynamic_cast<const DD_DragLevelDescriptorList*>(drag->GetDragObjectDescriptor()) : nullptr;
    const auto* levels = drag ? dynamic_cast<const DD_DragLevelList*>(drag->GetDragDataObject()) : nullptr;
    // A scene that gives no levels keeps the content it was loaded from rather than emptying the template.
    if (!descriptors || !levels)
        return;
    SetContent(TB_QuenDalaTemplateDetail::WriteTemplate(m_copyright, m_artist, GetVersionId(), *descriptors, *levels));
    m_version = TB_Version::kVersionCurrent();
    m_storeVersion = TB_Version::kStoreVersion3_1;
    m_headerVersionId = GetVersionId();
}

AS_MediaObj* TB_QuenDalaTemplate::GetMediaObj(bool create, bool load) const
{
    if (!m_media && create) {
        if (AS_MediaManager* media = AS_MediaManager::GetInstance())
            m_media = media->FindOrAddTemplate(*this);
    }
    if (m_media && load)
        m_media->Load();
    return m_media.operator->();
}
