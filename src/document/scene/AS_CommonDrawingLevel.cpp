/*
 * Keeps the drawings of a level in a map keyed by drawing id and ties each to a file under the
 * level's root folder. Name suffixes are compared without case, and Store checks them for clashes
 * unless it writes a Stream1 file. Drawings are handed this level through Init or SetCreator, so
 * the paths that load or insert one do that before it is used. File access goes through
 * GetFullFileSpec, which checks the name and folders before the database manager is asked.
 */
#include "document/scene/AS_CommonDrawingLevel.h"

#include "foundation/database/CDatabaseManager.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_CopyObject.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/drawing/GR_DrawingObj.h"

#include <algorithm>
#include <set>

AS_CommonDrawingLevel::AS_CommonDrawingLevel() = default;

AS_CommonDrawingLevel::AS_CommonDrawingLevel(const UT_String& name, const AS_CommonLevelId& id) : AS_CommonLevel(name)
{
    SetId(id);
}

AS_CommonDrawingLevel::~AS_CommonDrawingLevel() = default;

void AS_CommonDrawingLevel::Load(CPersistentStore& store)
{
    // Kept on the level because CloneDrawings later copies drawing content with these palettes.
    m_palettes = store.GetPalettes();
    AS_CommonLevel::Load(store);
    std::uint32_t next = 0;
    std::uint32_t count = 0;
    // The count is checked against the bytes left before any drawing is made: 10 drawings need at
    // least 140 bytes, and the 64-bit product cannot wrap.
    store >> next >> count;
    // Each drawing takes at least its id, name length, id again and two flags.
    store.CheckBytesLeft(std::uint64_t(count) * 14);
    m_nextDrawingId = static_cast<std::int32_t>(next);
    for (std::uint32_t i = 0; i < count; ++i) {
        DopeSheetDrawingId id = -1;
        store >> id;
        AS_DopeSheetDrawingObj& drawing = m_drawings[id];
        drawing.Load(store);
        drawing.SetCreator(this);
    }
}

void AS_CommonDrawingLevel::Store(CPersistentStore& store) const
{
    // Runs before this level writes anything, so a clash throws without leaving half a level in
    // the store.
    if (!store.IsStream1File())
        CheckDrawingNamesDistinct();
    AS_CommonLevel::Store(store);
    store << static_cast<std::uint32_t>(m_nextDrawingId) << static_cast<std::uint32_t>(m_drawings.size());
    for (auto const& [id, drawing] : m_drawings) {
        store << id;
        drawing.Store(store);
    }
}

void AS_CommonDrawingLevel::CheckDrawingNamesDistinct() const
{
    std::set<UT_String> seen;
    for (auto const& [id, drawing] : m_drawings) {
        // Lowered first, so "A1" and "a1" clash, in line with the case-blind lookup of GetDrawing
        // by name.
        if (!seen.insert(drawing.GetNameSuffix().lower()).second) {
            throw DB_Exception(UT_FormatMessage(UT_LoadString("IDS_AS_DRAWING_NAME_TAKEN\0AS_Strings"), GetLevelName(),
                                                drawing.GetNameSuffix()));
        }
    }
}

void AS_CommonDrawingLevel::SetLevelName(const UT_String& name)
{
    if (name == GetLevelName())
        return;
    // Drawings are renamed while GetDrawingBaseName still gives the old level name; after the base
    // call below the old name is gone.
    for (auto& [id, drawing] : m_drawings)
        drawing.Rename();
    AS_CommonLevel::SetLevelName(name);
}

void AS_CommonDrawingLevel::ClearModifiedFlag(bool)
{
    for (auto& [id, drawing] : m_drawings)
        drawing.ClearDrawingModifiedFlag();
}

UT_String AS_CommonDrawingLevel::GetDrawingBaseName() const
{
    return GetLevelName();
}

bool AS_CommonDrawingLevel::IsUsableName(const UT_String& name)
{
    if (name.empty() || name == UT_String(".") || name == UT_String(".."))
        return false;
    // Separators are refused so that the name stays one path component directly under the
    // subfolder.
    return name.find(u'/') == UT_String::npos && name.find(u'\\') == UT_String::npos;
}

AS_DopeSheetDrawingObj* AS_CommonDrawingLevel::GetDrawing(const DopeSheetDrawingId& id)
{
    auto const found = m_drawings.find(id);
    return found == m_drawings.end() ? nullptr : &found->second;
}

AS_DopeSheetDrawingObj* AS_CommonDrawingLevel::GetDrawing(const UT_String& name)
{
    for (auto& [id, drawing] : m_drawings) {
        if (UT_CompareNoCase(drawing.GetNameSuffix(), name) == 0)
            return &drawing;
    }
    return nullptr;
}

AS_DopeSheetDrawingObj* AS_CommonDrawingLevel::GetDrawing(const UT_Id& templateDrawingId)
{
    for (auto& [id, drawing] : m_drawings) {
        if (drawing.GetTemplateDrawingId() == templateDrawingId)
            return &drawing;
    }
    return nullptr;
}

AS_DopeSheetDrawingObj* AS_CommonDrawingLevel::GetDrawing(const UT_Id& templateDrawingId, const UT_Id& templateId)
{
    for (auto& [id, drawing] : m_drawings) {
        if (drawing.GetTemplateDrawingId() == templateDrawingId && drawing.GetTemplateId() == templateId)
            return &drawing;
    }
    return nullptr;
}

UT_String AS_CommonDrawingLevel::GetNextDrawingName() const
{
    // Starts at 0, so a level without drawings gets "1"; suffixes 1, 2 and 7 give "8", and gaps
    // are not filled.
    int largest = 0;
    for (auto const& [id, drawing] : m_drawings)
        largest = std::max(largest, UT_W2Int(drawing.GetNameSuffix()));
    return UT_FormatMessage("%d", largest + 1);
}

UT_String AS_CommonDrawingLevel::GetFreeDrawingName(const UT_String& name) const
{
    auto* self = const_cast<AS_CommonDrawingLevel*>(this);
    return IsUsableName(name) && !self->GetDrawing(name) ? name : GetNextDrawingName();
}

AS_DopeSheetDrawingObj* AS_CommonDrawingLevel::CreateDrawing()
{
    return InsertDrawing(GetNextDrawingId());
}

AS_DopeSheetDrawingObj* AS_CommonDrawingLevel::InsertDrawing(const DopeSheetDrawingId& id)
{
    // An id already present keeps its drawing, which is returned without a new Init, so the result
    // does not tell a caller whether the drawing is new.
    auto [entry, added] = m_drawings.try_emplace(id);
    if (added)
        entry->second.Init(id, this);
    // An id handed in from outside (undo, drops) must never be handed out again.
    m_nextDrawingId = std::max(m_nextDrawingId, id);
    return &entry->second;
}

void AS_CommonDrawingLevel::DeleteDrawing(const DopeSheetDrawingId& id)
{
    // Pointers to this drawing from GetDrawing or InsertDrawing dangle afterwards; an id the level
    // does not hold changes nothing.
    m_drawings.erase(id);
}

DopeSheetDrawingId AS_CommonDrawingLevel::LoadDrawing(CPersistentStore& store)
{
    AS_DopeSheetDrawingObj drawing;
    drawing.Load(store);
    DopeSheetDrawingId const id = drawing.GetDrawingId();
    // try_emplace leaves an existing entry alone, so the old one must go first for the loaded
    // drawing to replace it.
    m_drawings.erase(id);
    auto const entry = m_drawings.try_emplace(id, drawing).first;
    entry->second.SetCreator(this);
    m_nextDrawingId = std::max(m_nextDrawingId, id);
    return id;
}

void AS_CommonDrawingLevel::StoreDrawing(CPersistentStore& store, const DopeSheetDrawingId& id)
{
    m_drawings.at(id).Store(store);
}

void AS_CommonDrawingLevel::SetCreator()
{
    for (auto& [id, drawing] : m_drawings)
        drawing.SetCreator(this);
}

void AS_CommonDrawingLevel::DeleteAllDrawingFiles()
{
    for (auto& [id, drawing] : m_drawings) {
        UT_String const name = drawing.GetName();
        if (FileExists(name))
            DeleteDrawingFiles(name);
    }
}

void AS_CommonDrawingLevel::PurgeForDelete()
{
    for (auto& [id, drawing] : m_drawings)
        drawing.DeleteDrawing();
}

bool AS_CommonDrawingLevel::GetFullFileSpec(const UT_String& name, PL_FileSpec& path) const
{
    // Root and subfolder must both pass the access test, but the file itself is not tested, so the
    // path also serves for a first save. On false, path may be left half built and must not be
    // used.
    path = m_root;
    if (!path.IsValid() || path.TestAccess() != 0)
        return false;
    if (path.Add(GetSubDir()) != 0 || path.TestAccess() != 0)
        return false;
    if (!IsUsableName(name) || path.Add(name + UT_String(".") + GetExtension()) != 0)
        return false;
    return true;
}

PL_FileSpec AS_CommonDrawingLevel::RequireFileSpec(const UT_String& name) const
{
    PL_FileSpec path;
    if (!GetFullFileSpec(name, path))
        throw DB_Exception(UT_FormatMessage(UT_LoadString("IDS_AS_NO_DRAWING_PATH\0AS_Strings"), name));
    return path;
}

bool AS_CommonDrawingLevel::FileExists(const UT_String& name)
{
    PL_FileSpec path;
    return GetFullFileSpec(name, path) && CDatabaseManager::FileExists(path);
}

bool AS_CommonDrawingLevel::DeleteDrawingFiles(const UT_String& name)
{
    PL_FileSpec path;
    if (!GetFullFileSpec(name, path))
        return false;
    // Only adds an entry with the database manager; true means that the path resolved, not that
    // the file existed.
    CDatabaseManager::AddDeleteFileEntry(path);
    return true;
}

void AS_CommonDrawingLevel::CloneDrawings(AS_CommonDrawingLevel* source)
{
    // The copies keep the source's ids, so the id counter is taken over with them and numbering
    // goes on from where the source stands.
    m_nextDrawingId = source->m_nextDrawingId;
    for (auto& [id, original] : source->m_drawings) {
        AS_DopeSheetDrawingObj* copy = InsertDrawing(id);
        copy->SetNameSuffix(original.GetNameSuffix());
        copy->SetTemplateId(original.GetTemplateDrawingId(), original.GetTemplateId(), original.GetTemplateVersionId());
        // When there is no content object, the copy carries just the id, suffix and template ids.
        if (GR_DrawingObj* content = original.GetDrawingObj()) {
            GR_DrawingObj* contentCopy = nullptr;
            DB_CopyObject<GR_DrawingObj>(content, contentCopy, m_palettes);
            copy->SetDrawingObj(contentCopy);
        }
    }
}
