/*
 * Holds the bytes of one library file and loads them on demand. Content is read from disk when a
 * method needs it, copied out for the caller and dropped again unless the node is modified, while
 * size and time stay cached. Storing either puts the bytes into the catalog stream or writes a
 * file of its own through the shared save log, and SaveWasSuccessfull then lets the bytes go.
 * Const methods share and change this cache, so even GetSize can read the disk.
 */
#include "document/library/TB_TemplateNode.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragFile.h"
#include "document/library/TB_CatalogRootNode.h"
#include "document/scene/AS_MediaManager.h"
#include "foundation/database/CDatabaseManager.h"
#include "foundation/database/DB_SaveFile.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/streams/DB_File.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <limits>

// An empty store still gets a one-byte array, so a null result can mean "no content" in
// CloneFileBuffer while an empty file gives a real pointer.
std::unique_ptr<unsigned char[]> TB_CopyBytes(const DD_DragDataStore& store)
{
    const std::uint32_t size = store.GetStoreSize();
    auto bytes = std::make_unique<unsigned char[]>(size == 0 ? 1 : size);
    if (size != 0)
        std::memcpy(bytes.get(), store.GetBuffer(), size);
    return bytes;
}

// The copy has a buffer of its own, so the source can be released without harm to it.
std::unique_ptr<DD_DragDataStore> TB_CopyDataStore(const DD_DragDataStore& store)
{
    return std::make_unique<DD_DragDataStore>(TB_CopyBytes(store).release(), store.GetStoreSize());
}

TB_TemplateNode::TB_TemplateNode(TB_CatalogNode* parent, const UT_String& name, NodeType type, bool modified)
    : TB_Node(parent, name, type, modified)
{
    Init();
}

// When the file cannot be read the node is still built, without content and with
// m_propertiesLoaded false, so a later query tries again with GetFileName.
TB_TemplateNode::TB_TemplateNode(TB_CatalogNode* parent, const UT_String& name, NodeType type, const PL_FileSpec& file,
                                 bool modified)
    : TB_Node(parent, name, type, modified)
{
    Init();
    // Virtual calls do not reach a subclass while it is being built: a template reads its header itself.
    if (TB_TemplateNode::LoadTemplateFromDisk(file))
        m_propertiesLoaded = true;
}

TB_TemplateNode::TB_TemplateNode(TB_CatalogNode* parent, const UT_String& name, NodeType type,
                                 const DD_DragDataStore& content, bool modified)
    : TB_Node(parent, name, type, modified)
{
    Init();
    SetContent(TB_CopyDataStore(content));
    m_propertiesLoaded = true;
}

// Copies from the library node that the dragged id names. Without a media manager or a matching
// template node the new node stays empty and unlinked.
TB_TemplateNode::TB_TemplateNode(TB_CatalogNode* parent, const UT_String& name, NodeType type, const DD_DragFile& file,
                                 bool modified)
    : TB_Node(parent, name, type, modified)
{
    Init();
    AS_MediaManager* media = AS_MediaManager::GetInstance();
    const auto* source =
        media ? dynamic_cast<const TB_TemplateNode*>(media->FindTemplateNode(file.GetGuid())) : nullptr;
    if (!source)
        return;
    // The source may hold no bytes at this moment, so they are loaded for the copy and released at
    // the end; a modified source keeps its own.
    source->AutoLoadFromFile();
    if (const DD_DragDataStore* content = source->m_content.get()) {
        SetContent(TB_CopyDataStore(*content));
        m_propertiesLoaded = true;
    }
    m_versionId = source->m_versionId;
    SetLinkSrcId(source->GetId());
    source->ReleaseIfNotModified();
}

TB_TemplateNode::TB_TemplateNode(NodeType type) : TB_Node(type)
{
    Init();
}

TB_TemplateNode::~TB_TemplateNode() = default;

// Leaves m_content and m_versionId alone. Clearing m_loadFailed matters when UpdateDataStore calls
// this: a node whose file could not be read may load again.
void TB_TemplateNode::Init()
{
    m_modifTime = static_cast<long>(std::time(nullptr));
    m_size = 0;
    m_propertiesLoaded = false;
    m_loadFailed = false;
    m_versionModified = false;
    m_timeFromFile = false;
}

// Sets the bytes and the size together. Code that drops the bytes but keeps the known size calls
// m_content.reset() directly, as ReleaseIfNotModified does.
void TB_TemplateNode::SetContent(std::unique_ptr<DD_DragDataStore> content) const
{
    m_content = std::move(content);
    m_size = m_content ? m_content->GetStoreSize() : 0;
}

// Reads in the order in which Store writes: the no-content flag, the object if there is one, then
// the base part. In the other format the bytes are not in the stream and stay in their own file
// until asked for.
void TB_TemplateNode::Load(CPersistentStore& store)
{
    if (store.IsStream1File()) {
        bool noContent = true;
        store >> noContent;
        if (noContent) {
            SetContent(nullptr);
        } else {
            std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
            std::unique_ptr<DD_DragDataStore> content;
            // Ownership passes to the typed pointer. An object of another class stays with object,
            // is deleted there, and leaves the node without content.
            if (auto* bytes = dynamic_cast<DD_DragDataStore*>(object.get())) {
                object.release();
                content.reset(bytes);
            }
            SetContent(std::move(content));
        }
    }
    TB_Node::Load(store);
}

// A DB_Exception does not leave this method: it aborts the shared save and is logged, and the
// caller can go on with the next node.
void TB_TemplateNode::Store(CPersistentStore& store) const
{
    SmPtr<DB_SaveLog> const saveLog = CDatabaseManager::GetSaveLog();
    try {
        if (store.IsStream1File()) {
            if (!m_content) {
                try {
                    AutoLoadFromFile();
                } catch (const DB_Exception&) {
                    SetContent(nullptr);
                }
            }
            store << !m_content;
            if (m_content)
                store.StoreObject(m_content.get());
        } else {
            StoreContentFile();
        }
        TB_Node::Store(store);
    } catch (const DB_Exception& exception) {
        saveLog->SetAborted();
        CDatabaseManager::GetErrorLog()->AddErrorMessage(exception);
    }
    ReleaseIfNotModified();
}

// Content in memory is what causes a file to be written, since unmodified nodes drop theirs after
// use. A renamed node has to load its bytes first so that they can be written under the new name.
void TB_TemplateNode::StoreContentFile() const
{
    if (IsRename() && !m_content)
        AutoLoadFromFile();
    const bool written = m_content != nullptr;
    if (written) {
        const TB_CatalogRootNode* root = GetRoot();
        PL_FileSpec folder;
        // Without a library folder nothing can be written; the catalog save reports the folder.
        if (!root || !root->GetTemplateFolder(folder))
            return;
        // A node with a usable file keeps that file name; a new or renamed one gets its target
        // from the root.
        PL_FileSpec target = GetFileName();
        if (GetSavePath().empty() || !target.IsValid() || IsRename())
            target = root->GetSavePath(GetName());
        PL_FileSpec const temporary = CDatabaseManager::GetSaveLog()->AddNewFileEntry(target);
        // A file that cannot be written fails the whole save: the node keeps its content, its file and its
        // modified state for the next attempt.
        SaveTemplateToDisk(temporary);
        // Set after the write, so that an exception leaves the node pointing at its earlier file.
        SetSavePath(target.GetName(true));
    }
    // A file this save leaves alone keeps the time already taken from it: a large library is saved without a query
    // of the file system per node.
    if (!written && m_timeFromFile)
        return;
    // Under a new name there may be no file until the save commits; the time held in the node then
    // stays as it is.
    const PL_FileSpec file = GetFileName();
    long statusChange = 0;
    long modification = 0;
    if (!file.IsFile() || file.GetFileTime(statusChange, modification) != 0)
        return;
    m_modifTime = modification;
    // A file written now replaces this one when the save commits.
    m_timeFromFile = !written;
}

// Tries the file status first and falls back to reading the bytes. After a failed read the file is
// not queried again.
unsigned int TB_TemplateNode::GetSize() const
{
    // A plain file's properties are its length and time, which the file system tells without the bytes being read.
    if (!m_propertiesLoaded && !m_content && !m_loadFailed)
        TakePropertiesFromFileStatus();
    return GetSizeFromContent();
}

unsigned int TB_TemplateNode::GetSizeFromContent() const
{
    AutoLoadProperties();
    return m_size;
}

// Sets size, time and both flags together or changes nothing. The largest size accepted is
// 4294967295 bytes, which is what 32 bits can hold.
void TB_TemplateNode::TakePropertiesFromFileStatus() const
{
    const PL_FileSpec file = GetFileName();
    if (!file.IsValid())
        return;
    // One query of the file system for both, the time as the file system keeps it.
    const std::string path = file.GetUTF8Path();
    struct stat status;
    // Anything but a readable regular file of a size the content can have is left to the read, which reports it.
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uint64_t>(status.st_size) > std::numeric_limits<std::uint32_t>::max() ||
        access(path.c_str(), R_OK) != 0)
        return;
    m_size = static_cast<std::uint32_t>(status.st_size);
    m_modifTime = static_cast<long>(status.st_mtime);
    m_timeFromFile = true;
    m_propertiesLoaded = true;
}

// The content is dropped, but m_size keeps its value, so the size is still known without another
// read.
void TB_TemplateNode::SaveWasSuccessfull()
{
    TB_Node::SaveWasSuccessfull();
    m_content.reset();
}

// Null means that the content could not be loaded. The array carries no length, so the caller has
// to get that separately.
std::unique_ptr<unsigned char[]> TB_TemplateNode::CloneFileBuffer() const
{
    AutoLoadFromFile();
    std::unique_ptr<unsigned char[]> bytes;
    if (m_content)
        bytes = TB_CopyBytes(*m_content);
    ReleaseIfNotModified();
    return bytes;
}

// A failure is remembered, so an unreadable file is tried once and not at each query, until
// UpdateDataStore resets the flag through Init.
void TB_TemplateNode::AutoLoadFromFile() const
{
    if (m_content || m_loadFailed)
        return;
    if (LoadTemplateFromDisk(GetFileName())) {
        m_propertiesLoaded = true;
        return;
    }
    m_content.reset();
    m_loadFailed = true;
}

// The caller owns the returned copy, or gets null when there is no content. A copy is needed
// because the node may release its own bytes before returning.
DD_DragDataStore* TB_TemplateNode::GetDataStore() const
{
    AutoLoadFromFile();
    std::unique_ptr<DD_DragDataStore> copy;
    if (m_content)
        copy = TB_CopyDataStore(*m_content);
    ReleaseIfNotModified();
    return copy.release();
}

// Replaces the content with a copy, or with nothing for a null store. SetModif(true) also protects
// the new bytes: ReleaseIfNotModified would drop them before they were saved.
void TB_TemplateNode::UpdateDataStore(const DD_DragDataStore* store)
{
    Init();
    SetContent(store ? TB_CopyDataStore(*store) : nullptr);
    m_propertiesLoaded = m_content != nullptr;
    m_versionId = UT_Id();
    SetModif(true);
}

// The result tells whether the node has content afterwards, not whether this file was read. When
// the file is missing or does not open, existing content is kept and gives true. Once it is open,
// a failed read clears the content and sets the time to -1.
bool TB_TemplateNode::LoadTemplateFromDisk(const PL_FileSpec& file) const
{
    if (!file.IsValid() || !file.IsFile())
        return m_content != nullptr;
    DB_File input;
    if (!input.OpenForInput(file))
        return m_content != nullptr;
    try {
        // The length is checked before memory is reserved for it. A file of length 0 gets a
        // one-byte buffer and counts as loaded, with size 0.
        const std::uint64_t length = input.GetBytesLeft();
        if (length > std::numeric_limits<std::uint32_t>::max())
            throw DB_Exception(UT_String("the file is too large: ") + file.GetDisplayFilePath());
        std::unique_ptr<unsigned char[]> bytes(new unsigned char[length == 0 ? 1 : length]);
        if (length != 0)
            input.Read(bytes.get(), static_cast<std::size_t>(length));
        SetContent(std::make_unique<DD_DragDataStore>(bytes.release(), static_cast<unsigned long>(length)));
        long statusChange = 0;
        long modification = 0;
        if (file.GetFileTime(statusChange, modification) == 0)
            m_modifTime = modification;
    } catch (const DB_Exception&) {
        SetContent(nullptr);
        m_modifTime = -1;
        m_timeFromFile = false;
    }
    return m_content != nullptr;
}

// Reads the bytes for the sake of the size and time, then lets them go; m_size outlives them.
void TB_TemplateNode::AutoLoadProperties() const
{
    if (m_propertiesLoaded)
        return;
    AutoLoadFromFile();
    ReleaseIfNotModified();
}

// The bytes of a modified node may exist nowhere else, so they stay; an unmodified node can read
// its file again.
void TB_TemplateNode::ReleaseIfNotModified() const
{
    if (!IsModifiedFlag())
        m_content.reset();
}

void TB_TemplateNode::UpdateVersionId()
{
    m_versionId = UT_Id();
    m_versionModified = true;
}

void TB_TemplateNode::SetVersionId(const UT_Id& id)
{
    m_versionId = id;
    m_versionModified = true;
}

// Content of length 0 skips the write but still reaches the commit, so an empty template takes
// part in the save like the others.
void TB_TemplateNode::SaveTemplateToDisk(const PL_FileSpec& file) const
{
    DB_SaveFile output(file);
    if (m_content && m_content->GetStoreSize() != 0)
        output.Write(m_content->GetBuffer(), m_content->GetStoreSize());
    // The save log syncs all the files of the save together before its commit.
    output.CommitToSaveLog();
}
