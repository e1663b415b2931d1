/*
 * Keeps a drawing's content in memory only once something needs it, and moves it between memory,
 * its own file and a store. GetDrawingObj is the gate: it reads the file through the creator,
 * whereas IsDrawingModified and ClearDrawingModifiedFlag look at m_content alone and do not load.
 * Changes are tracked in two ways: the content's modified flag decides whether a save writes the
 * file, and m_creationStamp, compared with the content's current stamp, tells whether the drawing
 * differs from its starting point. Init or SetCreator must supply the creator before a file can be
 * read or written.
 */
#include "document/scene/AS_DopeSheetDrawingObj.h"

#include "document/scene/AS_DrawingKey.h"
#include "document/scene/AS_DrawingObjCreator.h"
#include "foundation/messages/UT_MessageBox.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_StoreOperators.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/drawing/GR_DrawingObj.h"

#include <memory>

namespace {

// Stores of these versions carry the template ids after the lock; 10002 and later the version id and the
// modified-since-created flag too.
constexpr int kTemplateIdsVersion = 10000;
constexpr int kTemplateVersionIdVersion = 10001;

void ReportLoadFailure(const UT_String& text)
{
    UT_MessageBox(UT_MessageHandler::kError, UT_String(), text);
}

} // namespace

AS_DrawingObjCreator::~AS_DrawingObjCreator() = default;

AS_DopeSheetDrawingObj::AS_DopeSheetDrawingObj() : m_creationStamp(GR_DrawingObjModif::Fresh()) {}

AS_DopeSheetDrawingObj::AS_DopeSheetDrawingObj(AS_DopeSheetDrawingObj& source)
    : m_nameSuffix(source.m_nameSuffix), m_id(source.m_id), m_fileShouldExist(source.m_fileShouldExist),
      m_content(source.m_content), m_loadFailed(source.m_loadFailed), m_creator(source.m_creator),
      m_locked(source.m_locked), m_modifiedSinceCreated(source.m_modifiedSinceCreated),
      m_creationStamp(source.m_creationStamp), m_templateDrawingId(source.m_templateDrawingId),
      m_templateId(source.m_templateId), m_templateVersionId(source.m_templateVersionId)
{
    // Without this, both destructors would delete the same content. The source keeps
    // m_fileShouldExist, so it can still read its file again.
    source.m_content = nullptr;
}

AS_DopeSheetDrawingObj::~AS_DopeSheetDrawingObj()
{
    delete m_content;
}

// Resets the id, creator, file flag and lock only; a name suffix or content already present stays.
void AS_DopeSheetDrawingObj::Init(DopeSheetDrawingId id, AS_DrawingObjCreator* creator)
{
    m_id = id;
    m_creator = creator;
    m_fileShouldExist = false;
    m_locked = false;
}

void AS_DopeSheetDrawingObj::SetNameSuffix(const UT_String& name)
{
    m_nameSuffix = name;
    // Content still in its file is not read here; Rename(name) loads it first.
    if (m_content)
        m_content->UpdateModificationFlags();
}

UT_String AS_DopeSheetDrawingObj::BuildDisplayName(const UT_String& prefix, const UT_String& suffix)
{
    return prefix + UT_String("-") + suffix;
}

UT_String AS_DopeSheetDrawingObj::GetName() const
{
    // Without a creator the base name is empty, so the suffix "3" gives "-3".
    return BuildDisplayName(m_creator ? m_creator->GetDrawingBaseName() : UT_String(), m_nameSuffix);
}

void AS_DopeSheetDrawingObj::Rename()
{
    if (GR_DrawingObj* content = GetDrawingObj())
        content->UpdateModificationFlags();
}

void AS_DopeSheetDrawingObj::Rename(const UT_String& name)
{
    // The content must be read before the suffix changes: afterwards GetName builds the new name,
    // and the lookup would miss the file stored under the old one.
    Rename();
    SetNameSuffix(name);
}

GR_DrawingObj* AS_DopeSheetDrawingObj::GetDrawingObj() const
{
    // After a failed read, m_loadFailed keeps later calls from going to the file until
    // SetDrawingObj clears it.
    if (!m_content && m_fileShouldExist && m_creator && !m_loadFailed)
        LoadFromFile();
    return m_content;
}

void AS_DopeSheetDrawingObj::LoadFromFile() const
{
    UT_String const name = GetName();
    if (!m_creator->FileExists(name)) {
        // The reference stays: the file may come back (a disk mounted again, a file restored), and then it loads.
        m_loadFailed = true;
        ReportLoadFailure(UT_FormatMessage(UT_LoadString("IDS_AS_SUPPRESS_MSG\0AS_Strings"), name));
        return;
    }
    // Held here until the read succeeds, so an exception, even of a type not caught below, frees
    // the half-read content and leaves m_content null.
    std::unique_ptr<GR_DrawingObj> content(m_creator->Create());
    try {
        m_creator->Load(content.get(), name);
    } catch (const DB_Exception& exception) {
        // Marked before the message: while it is shown, the views may ask for the drawing again.
        m_loadFailed = true;
        ReportLoadFailure(
            UT_FormatMessage(UT_LoadString("IDS_AS_DRAWING_NOT_READ\0AS_Strings"), name, exception.GetMessage()));
        return;
    }
    // Cleared so that an ordinary save does not write back content that nobody has changed since
    // it was read.
    content->SetDrawingModified(false);
    m_creationStamp = content->GetModificationStamp();
    m_content = content.release();
}

void AS_DopeSheetDrawingObj::SetDrawingObj(GR_DrawingObj* content)
{
    // Passing the content already held must not delete it; it is only flagged and stamped again.
    if (content != m_content) {
        delete m_content;
        m_content = content;
    }
    // With this flag off, a null content makes GetDrawingObj return null instead of reading the
    // old file.
    m_fileShouldExist = false;
    m_loadFailed = false;
    if (m_content) {
        m_content->SetDrawingModified(true);
        m_creationStamp = m_content->GetModificationStamp();
    }
}

void AS_DopeSheetDrawingObj::CreateDrawing()
{
    if (!m_creator)
        return;
    GR_DrawingObj* content = m_creator->Create();
    // Unlike SetDrawingObj, this neither clears m_fileShouldExist nor marks the new content
    // modified.
    if (content != m_content)
        delete m_content;
    m_content = content;
    if (m_content)
        m_creationStamp = m_content->GetModificationStamp();
}

void AS_DopeSheetDrawingObj::DeleteDrawing()
{
    // Must come before the delete: the answer compares the content's stamp, and afterwards only
    // the saved flag is left to give it.
    m_modifiedSinceCreated = IsDrawingModifiedSinceCreated();
    delete m_content;
    m_content = nullptr;
    m_fileShouldExist = false;
}

bool AS_DopeSheetDrawingObj::IsDrawingModified() const
{
    return m_content && m_content->IsDrawingModified();
}

void AS_DopeSheetDrawingObj::ClearDrawingModifiedFlag()
{
    if (m_content)
        m_content->SetDrawingModified(false);
}

void AS_DopeSheetDrawingObj::SetDrawingModified(bool modified)
{
    // May read the drawing's file; without content the call does nothing.
    if (GR_DrawingObj* content = GetDrawingObj())
        content->SetDrawingModified(modified);
}

bool AS_DopeSheetDrawingObj::IsDrawingModifiedSinceCreated() const
{
    // The flag latches: once true, the stamps are not compared again until SetTemplateId or Load
    // sets it to false. It also starts out true, so a new drawing with no template counts as
    // modified.
    if (!m_modifiedSinceCreated && m_content)
        m_modifiedSinceCreated = m_content->GetModificationStamp() != m_creationStamp;
    return m_modifiedSinceCreated;
}

void AS_DopeSheetDrawingObj::SetTemplateId(const UT_Id& templateDrawingId, const UT_Id& templateId,
                                           const UT_Id& templateVersionId)
{
    m_templateDrawingId = templateDrawingId;
    m_templateId = templateId;
    m_templateVersionId = templateVersionId;
    // A template id of 0 leaves the flag and the baseline stamp alone, so removing the link does
    // not make an edited drawing count as unchanged.
    if (templateId != UT_Id(0)) {
        m_modifiedSinceCreated = false;
        if (m_content)
            m_creationStamp = m_content->GetModificationStamp();
    }
}

void AS_DopeSheetDrawingObj::Store(CPersistentStore& store) const
{
    // Load expects this string for versions up to 31; version 32 starts directly with the suffix.
    if (store.GetFileVersion() <= 31)
        store << UT_String();
    store << m_nameSuffix << m_id << m_locked;
    if (!store.IsStream1File()) {
        StoreToFile(store);
        return;
    }
    // Reads content still on disk, so that the stream is complete by itself. If that fails, false
    // is written and the reader gets no content.
    GR_DrawingObj* const content = GetDrawingObj();
    store << (content != nullptr);
    if (content)
        store.StoreObject(content);
}

void AS_DopeSheetDrawingObj::StoreToFile(CPersistentStore& store) const
{
    std::unique_ptr<GR_DrawingObj> loadedForThisSave;
    if (store.IsRewriteAll()) {
        bool const wasLoaded = m_content != nullptr;
        if (GR_DrawingObj* content = GetDrawingObj()) {
            // A full rewrite writes unchanged drawings too; the flag gets them past the test
            // below.
            content->SetDrawingModified(true);
            // This pointer and m_content now refer to the same content, so freeing it goes
            // together with setting m_content to null.
            if (!wasLoaded)
                loadedForThisSave.reset(content);
        }
    }
    if (m_content && m_content->IsDrawingModified() && m_creator) {
        // A failed write fails the save: the content stays in memory, modified, and the old file (if any) stays
        // where it was, so the flag keeps its meaning. Counting it written would lose the drawing at close.
        try {
            m_creator->Save(m_content, GetName());
        } catch (...) {
            // Content read only for this save is still in its file.
            if (loadedForThisSave) {
                loadedForThisSave.reset();
                m_content = nullptr;
            }
            throw;
        }
        m_fileShouldExist = true;
    }
    // Written after the file, so that it records the result: a new drawing goes from false to true
    // once saved. A drawing whose file could not be read keeps true, and with it the reference.
    store << m_fileShouldExist;
    if (loadedForThisSave) {
        loadedForThisSave.reset();
        m_content = nullptr;
    }
}

void AS_DopeSheetDrawingObj::Load(CPersistentStore& store)
{
    if (store.GetFileVersion() <= 31) {
        UT_String dropped;
        store >> dropped;
    }
    store >> m_nameSuffix >> m_id >> m_locked;
    int const version = store.GetFileVersion();
    // Version 10000 reads none of these, 10001 reads two ids, and 10002 adds the version id and
    // the flag. Fields not read keep their values.
    if (version > kTemplateIdsVersion) {
        store >> m_templateDrawingId >> m_templateId;
        if (version > kTemplateVersionIdVersion)
            store >> m_templateVersionId >> m_modifiedSinceCreated;
    }
    if (!store.IsStream1File()) {
        store >> m_fileShouldExist;
        return;
    }
    bool hasContent = false;
    store >> hasContent;
    std::unique_ptr<GR_DrawingObj> content;
    if (hasContent) {
        // An object of another type is freed by this pointer, and the drawing ends up without
        // content.
        std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
        if (auto* drawing = dynamic_cast<GR_DrawingObj*>(object.get())) {
            object.release();
            content.reset(drawing);
        }
    }
    // Replaced only after reading is done, so an exception from LoadDynamic leaves the old content
    // in place.
    delete m_content;
    m_content = content.release();
    m_fileShouldExist = false;
    if (m_content) {
        // No file is counted as holding this content, so it is marked for writing at the next file
        // save.
        m_content->SetDrawingModified(true);
        m_creationStamp = m_content->GetModificationStamp();
    }
}

CPersistentStore& operator<<(CPersistentStore& store, const AS_DopeSheetDrawingObj& drawing)
{
    drawing.Store(store);
    return store;
}

CPersistentStore& operator>>(CPersistentStore& store, AS_DopeSheetDrawingObj& drawing)
{
    drawing.Load(store);
    return store;
}

CPersistentStore& operator<<(CPersistentStore& store, const AS_DrawingKey& key)
{
    // The operator below reads the fields in this same order, so the two must change together.
    return store << key.m_scene << key.m_commonLevel << key.m_drawing;
}

CPersistentStore& operator>>(CPersistentStore& store, AS_DrawingKey& key)
{
    return store >> key.m_scene >> key.m_commonLevel >> key.m_drawing;
}
