// The drawing level's side of copy, drag, paste and drop: cells turn into a sequence of dragged frames and back.
#include "document/dragdrop/DD_DragDataStore.h"
#include "document/dragdrop/DD_DragFrame.h"
#include "document/dragdrop/DD_DragMode.h"
#include "document/dragdrop/DD_DragSequence.h"
#include "document/dragdrop/DD_DrawingUpdateInfo.h"
#include "document/dragdrop/DD_DropMode.h"
#include "document/dragdrop/DD_SharedCellsBank.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_CopyObject.h"
#include "foundation/persist/DB_RegisterObjList.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/drawing/GR_DrawingObj.h"

#include <memory>
#include <optional>

namespace {

// Stores from this version on write drawing contents as shared objects.
constexpr int kRegisteredContentVersion = 32;

// Banks are looked up by name alone. The two ids matter just when the bank has to be made: a later
// call with the same name and other ids gets the bank that is already there, unchanged.
DD_SharedCellsBank& FindOrAddBank(DD_SharedCellsBankList& banks, const UT_String& name, std::int32_t levelId,
                                  std::int32_t commonId)
{
    if (DD_SharedCellsBank* bank = banks.FindBank(name))
        return *bank;
    auto* bank = new DD_SharedCellsBank(levelId, name, commonId);
    banks.AddBank(bank, true);
    return *bank;
}

long AddressOf(const GR_DrawingObj* content)
{
    return static_cast<long>(reinterpret_cast<std::intptr_t>(content));
}

// Palettes (and their automatic colour update) set for reading or writing contents, restored afterwards.
class TransferPaletteScope
{
public:
    // The members initialise in declaration order, so the store's former palettes are saved before
    // the body runs. With null palettes the store is still switched to null, while the colour
    // update flag is left alone.
    TransferPaletteScope(CPersistentStore& store, CM_PaletteList* palettes, bool updateColors)
        : m_store(store), m_previous(store.SetPalettes(palettes)), m_palettes(palettes)
    {
        if (m_palettes)
            m_previousUpdate = m_palettes->SetAutomaticColorUpdate(updateColors);
    }
    // Undoes the constructor's changes in reverse order. Being a destructor, it also runs when
    // reading a damaged store throws, so the palette list, which other code shares, does not keep
    // the transfer's update setting.
    ~TransferPaletteScope()
    {
        if (m_palettes)
            m_palettes->SetAutomaticColorUpdate(m_previousUpdate);
        m_store.SetPalettes(m_previous);
    }
    // A copy would restore the store and the palette flag a second time, possibly over a newer
    // setting.
    TransferPaletteScope(const TransferPaletteScope&) = delete;
    TransferPaletteScope& operator=(const TransferPaletteScope&) = delete;

private:
    CPersistentStore& m_store;
    CM_PaletteList* m_previous;
    CM_PaletteList* m_palettes;
    bool m_previousUpdate = false;
};

} // namespace

// The first frame that carries a content writes it out in full and registers it in objects; later
// frames with the same content carry just its index. The frames are therefore readable only with
// one common list, in the order they were written. The caller receives the raw pointer and with it
// the duty to delete the store.
DD_DragDataStore* AS_DrawingLevelObj::StoreDrawingToDataStore(GR_DrawingObj* content, DB_RegisterObjList& objects,
                                                              CM_PaletteList* palettes)
{
    // A content written before is a back-reference of a few bytes, which needs no store of its own.
    unsigned index = 0;
    if (content && objects.GetRegisteredIdStore(content, index))
        return DD_DragDataStore::MakeReference(index).release();
    auto data = std::make_unique<DD_DragDataStore>();
    CPersistentStore& store = data->GetStore();
    CM_PaletteList* const previous = store.SetPalettes(palettes);
    objects.StoreRegisteredObj(content, store);
    store.SetPalettes(previous);
    return data.release();
}

// Yields null for a missing frame, a names-only frame, a reference to something other than a
// drawing and an unreadable store, so callers must accept a frame without content. Reading several
// frames through one objects list can return the same pointer more than once: if frames 0 and 2
// show one drawing, frame 2 is a reference that resolves to the object read for frame 0.
GR_DrawingObj* AS_DrawingLevelObj::LoadDrawingFromDataStore(DD_DragFrame* frame, DB_RegisterObjList& objects,
                                                            CM_PaletteList* palettes, bool updateColors)
{
    auto* data = frame ? dynamic_cast<DD_DragDataStore*>(frame->GetDataFrame()) : nullptr;
    if (!data)
        return nullptr;
    std::uint32_t index = 0;
    if (data->GetStoreVersion() >= kRegisteredContentVersion && data->IsReference(index)) {
        // What reading the reference through the store gives: the object read before under that index when it is
        // a drawing, else nothing.
        return objects.GetRegisteredObj<GR_DrawingObj>(index);
    }
    // A sequence dropped into several levels is read once per level.
    data->RestartStore();
    // The store has to be rewound before this point, since a previous level's read leaves it at
    // the end of the data.
    CPersistentStore& store = data->GetStore();
    TransferPaletteScope const scope(store, palettes, updateColors);
    try {
        if (store.GetFileVersion() >= kRegisteredContentVersion)
            return objects.LoadRegisteredObjAs<GR_DrawingObj>(store);
        // Older stores hold the object itself, without registration, so each read makes a new
        // object. The unique_ptr deletes it when it turns out not to be a drawing, and lets go of
        // it once the cast succeeds.
        std::unique_ptr<CPersistentObjBase> object(store.LoadDynamic());
        auto* content = dynamic_cast<GR_DrawingObj*>(object.get());
        if (content)
            object.release();
        return content;
    } catch (...) {
        // A frame that cannot be read drops as a drawing without content.
        return nullptr;
    }
}

// Builds one frame per call, whatever the drawing holds, so that positions in the sequence keep
// matching positions in the cells.
void AS_DrawingLevelObj::StoreDrawingIntoSequence(AS_DopeSheetDrawingObj* drawing, const UT_String& annotation,
                                                  bool withData, DD_DragSequence* sequence, DB_RegisterObjList& objects)
{
    if (!drawing) {
        // An empty cell becomes a null frame rather than being left out. DropSequence takes frame
        // i for cell start + i and empties the cell when the frame is null.
        sequence->AddFrame(nullptr, true);
        return;
    }
    // Without data the frame still carries the name, the template ids and the annotation. On a
    // drop such a frame can find a drawing by its label but has no content to replace it with.
    GR_DrawingObj* content = withData ? drawing->GetDrawingObj() : nullptr;
    DD_DragDataStore* data = content ? StoreDrawingToDataStore(content, objects, m_palettes) : nullptr;
    sequence->AddFrame(new DD_DragFrame(data, true, drawing->GetNameSuffix(), drawing->GetTemplateDrawingId(),
                                        drawing->GetTemplateId(), drawing->GetTemplateVersionId(), annotation),
                       true);
}

DD_DragSequence* AS_DrawingLevelObj::CreateSequence(long frame, long count, DB_RegisterObjList& objects,
                                                    const DD_DragMode& mode)
{
    auto sequence = std::make_unique<DD_DragSequence>();
    for (long f = frame; f < frame + count; ++f) {
        // A negative frame must be caught before the cast, which would turn -1 into a huge
        // unsigned index. It goes into the sequence as an empty frame.
        AS_DopeSheetDrawingObj* drawing = f < 0 ? nullptr : GetDrawing(unsigned(f));
        StoreDrawingIntoSequence(drawing, GetCellAnnotation(int(f)), !mode.IsNamesOnly(), sequence.get(), objects);
    }
    // The drawings of the whole level follow the exposed frames. They lie beyond the count of
    // dropped cells, so DropSequence adds them to the level without exposing them. A content
    // already written for a cell above costs just a reference here.
    if (mode.IsAllDrawings() && GetCommonDrawing()) {
        for (auto it = BeginDrawing(); it != EndDrawing(); ++it)
            StoreDrawingIntoSequence(&it->second, UT_String(), true, sequence.get(), objects);
    }
    return sequence.release();
}

// With a drawing given, the sequence holds that one; with null it holds each drawing of the level
// in map order. count receives the number of frames written, 0 for a level without drawings.
DD_DragSequence* AS_DrawingLevelObj::CreateDrawingSequence(AS_DopeSheetDrawingObj* drawing, DB_RegisterObjList& objects,
                                                           unsigned& count)
{
    auto sequence = std::make_unique<DD_DragSequence>();
    if (drawing) {
        StoreDrawingIntoSequence(drawing, UT_String(), true, sequence.get(), objects);
        count = 1;
        return sequence.release();
    }
    count = 0;
    for (auto it = BeginDrawing(); it != EndDrawing(); ++it, ++count)
        StoreDrawingIntoSequence(&it->second, UT_String(), true, sequence.get(), objects);
    return sequence.release();
}

int AS_DrawingLevelObj::ComputeDropSequenceRange(int frame, int count, const DD_DropMode& mode)
{
    bool const writesCells = mode.m_writeMode == DD_DropMode::eInsert || mode.m_writeMode == DD_DropMode::eOverwrite;
    // The drop changes more than count frames just when it writes cells and also stretches the
    // last dropped drawing over the exposure that follows.
    if (!writesCells || !mode.m_autoExtendExposure || !mode.m_keyframeMode)
        return count;
    // An insertion pushes everything after it, so the range runs to the new last frame. With the
    // last frame at 9, inserting 2 at frame 4 moves the end to 11, and 9 + 2 - 4 + 1 = 8 frames, 4
    // to 11, change.
    if (mode.m_writeMode == DD_DropMode::eInsert)
        return LastFrame() + count - frame + 1;
    // An overwrite reaches past its own cells as long as the drawing under its last cell goes on.
    // If cells 4 to 8 show one drawing, dropping 2 at frame 4 looks at cell 5, counts the run 6 to
    // 8 and gives 2 + 3 = 5. This must agree with the tail that DropSequence computes.
    DopeSheetDrawingId const last = frame + count - 1 < 0 ? -1 : GetCellDrawingId(unsigned(frame + count - 1));
    return last == -1 ? count : count + CountRun(frame + count, last);
}

namespace {

// Head of this thread's chain of open scopes, linked through m_outer. Each thread has its own, so
// a drop on one thread does not see names remembered on another.
thread_local AS_DropNameScope* t_dropNameScope = nullptr;

} // namespace

AS_DropNameScope::AS_DropNameScope() : m_outer(t_dropNameScope)
{
    t_dropNameScope = this;
}

// Puts back the scope that was current at construction. That is right only if scopes close in the
// reverse order of opening and on the thread that opened them, as local objects do.
AS_DropNameScope::~AS_DropNameScope()
{
    t_dropNameScope = m_outer;
}

AS_DropNameScope* AS_DropNameScope::Current()
{
    return t_dropNameScope;
}

// The shared data's address is the outer key, so levels that share drawings share the answers, and
// equal names in unrelated levels stay apart.
AS_DopeSheetDrawingObj* AS_DropNameScope::Find(AS_CommonDrawingLevel& common, const UT_String& name)
{
    std::map<UT_String, AS_DopeSheetDrawingObj*>& names = m_found[&common];
    auto const known = names.find(name);
    // A remembered null is an answer too: the name was looked up and no drawing had it. That is
    // why making a drawing has to be followed by Forget.
    if (known != names.end())
        return known->second;
    AS_DopeSheetDrawingObj* drawing = common.GetDrawing(name);
    names.emplace(name, drawing);
    return drawing;
}

void AS_DropNameScope::Forget(const AS_CommonDrawingLevel& common)
{
    m_found.erase(&common);
}

// Without an open scope, or without shared data to use as the key, the lookup goes straight to
// GetDrawing.
AS_DopeSheetDrawingObj* AS_DrawingLevelObj::FindDroppedName(const UT_String& name) const
{
    AS_CommonDrawingLevel* common = GetCommonDrawing();
    AS_DropNameScope* scope = AS_DropNameScope::Current();
    if (!scope || !common)
        return GetDrawing(name);
    return scope->Find(*common, name);
}

// In drawing mode 1 a drawing that already has the label is used, and takes the frame's content if
// that is new. In the other modes, or when the label is free, a new drawing is made. The result is
// the drawing to expose, which may bear another name than the label.
AS_DopeSheetDrawingObj* AS_DrawingLevelObj::PlaceDroppedDrawing(DD_DragFrame& frame, GR_DrawingObj* content,
                                                                bool contentIsNew, const DD_DropMode& mode,
                                                                DD_SharedCellsBankList& banks)
{
    DD_SharedCellsBank& levelBank = FindOrAddBank(banks, GetLevelName(), GetLevelId(), GetCommonLevelId().GetId());
    UT_String const label = frame.GetLabel();
    // Content that this level has taken already must not be given to a second drawing, so from
    // here on it counts as no content.
    GR_DrawingObj* const newContent = contentIsNew ? content : nullptr;
    AS_DopeSheetDrawingObj* existing = FindDroppedName(label);
    if (existing && mode.m_drawingMode == 1) {
        // Only content that is really replaced is kept for undo: a names-only drop leaves the drawing as it is.
        GR_DrawingObj* old = existing->GetDrawingObj();
        // Has to run before SetDrawingObj, while the drawing still holds the old content. Setting
        // the same object again is not a replacement and keeps nothing.
        if (newContent && old && old != newContent)
            KeepOldContent(levelBank, label, *existing);
        if (newContent) {
            existing->SetDrawingObj(newContent);
            CopyPivotToDrawing(newContent);
        }
        return existing;
    }
    // A taken label, or one that cannot be a file name, gives the next numeric name.
    bool const labelFree = !existing && AS_CommonDrawingLevel::IsUsableName(label);
    AS_DopeSheetDrawingObj* drawing = CreateDopeSheetDrawingObj(labelFree ? label : GetNextDrawingName());
    // The lookup above may have remembered that the label has no drawing. Without forgetting it,
    // the next frame with this label would still be told null and could make another drawing.
    if (AS_DropNameScope* scope = AS_DropNameScope::Current())
        scope->Forget(*GetCommonDrawing());
    // Links the label to the name really given. If label 3 was taken and the new drawing is called
    // 8, later frames labelled 3 find 8 through the bank and expose it instead of making yet
    // another drawing.
    levelBank.AddCell(label, drawing->GetNameSuffix(), drawing->GetDrawingId());
    drawing->SetDrawingObj(newContent);
    CopyPivotToDrawing(newContent);
    // Source 1 records the template named by the drop mode; source 2 passes on the template ids
    // that the frame itself carries. With other values the new drawing gets no template ids here.
    if (mode.m_templateSource == 1)
        drawing->SetTemplateId(frame.GetDrawingId(), mode.m_templateId, mode.m_templateVersionId);
    else if (mode.m_templateSource == 2)
        drawing->SetTemplateId(frame.GetDrawingId(), frame.GetTemplateId(), frame.GetTemplateVersionId());
    return drawing;
}

// Works in three steps: measure the exposure that follows, place each frame's drawing and cell,
// then stretch the last drawing over the measured tail. The banks must be the same for all levels
// of one drop, since they tell which contents and labels have been dealt with.
bool AS_DrawingLevelObj::DropSequence(long frame, long count, CPersistentObjBase& object, const DD_DropMode& mode,
                                      DD_SharedCellsBankList& banks, DB_RegisterObjList& objects, bool)
{
    auto* sequence = dynamic_cast<DD_DragSequence*>(&object);
    AS_CommonDrawingLevel* common = GetCommonDrawing();
    if (!sequence || !common || frame < 0)
        return false;
    std::int32_t const commonId = GetCommonLevelId().GetId();
    DD_SharedCellsBank& levelBank = FindOrAddBank(banks, GetLevelName(), GetLevelId(), commonId);
    DD_SharedCellsBank& globalBank =
        FindOrAddBank(banks, UT_String(DD_SharedCellsBank::s_globalBankName), GetLevelId(), commonId);
    int const start = int(frame);
    int const length = int(count);

    // Without drawing timing the frames' drawings are not read at all; the drop just makes room
    // and may fill it.
    if (!mode.m_drawingTiming) {
        if (mode.m_writeMode == DD_DropMode::eInsert)
            CreateCells(start, true, length);
        DopeSheetDrawingId const previous = start > 0 ? GetCellDrawingId(unsigned(start - 1)) : -1;
        if (mode.m_autoExtendExposure && previous != -1 && GetDrawing(previous)) {
            // The drawing before the drop is held over the empty cells and stops at the first
            // filled one. With start 5, length 3 and cell 7 filled, cells 5 and 6 take the drawing
            // of cell 4 and cell 7 stays.
            for (int i = 0; i < length && GetCellDrawingId(unsigned(start + i)) == -1; ++i)
                SetCellDrawingId(previous, unsigned(start + i));
        }
        return true;
    }

    bool const insert = mode.m_writeMode == DD_DropMode::eInsert;
    bool const writesCells = mode.m_writeMode != DD_DropMode::eNoCell;
    int tail = 0;
    // Measured before the loop, which overwrites or shifts these cells. An insertion at 4 into a
    // run of 4 to 6 counts 3 cells, which end up behind the inserted ones; an overwrite counts the
    // run from the first cell after the drop.
    if (mode.m_autoExtendExposure && mode.m_keyframeMode) {
        int const probe = insert ? start : start + length - 1;
        DopeSheetDrawingId const shown = probe < 0 ? -1 : GetCellDrawingId(unsigned(probe));
        if (shown != -1 && GetDrawing(shown))
            tail = CountRun(insert ? start : start + length, shown);
    }

    // A sequence dropped on its own still asks for each name once.
    std::optional<AS_DropNameScope> names;
    if (!AS_DropNameScope::Current())
        names.emplace();
    unsigned const frames = sequence->CountFrames();
    for (unsigned i = 0; i < frames; ++i) {
        int const cell = start + int(i);
        // Frames past count, and all frames in the mode that writes no cells, still bring their
        // drawings into the level but leave the exposure untouched.
        bool const exposes = int(i) < length && writesCells;
        auto* dragged = dynamic_cast<DD_DragFrame*>(sequence->GetFrame(i));
        if (!dragged) {
            if (exposes) {
                if (insert)
                    CreateCells(cell, true, 1);
                EmptyCells(unsigned(cell), 1);
            }
            continue;
        }
        GR_DrawingObj* content = LoadDrawingFromDataStore(dragged, objects, m_palettes, mode.m_updateColors);
        bool contentIsNew = false;
        if (content) {
            // The global bank records contents by address together with the shared data that took
            // them. Levels that share drawings have the same commonId, so a content is tracked per
            // shared data and not per level.
            int const seen = globalBank.FindDrawingInOtherCommonLevel(AddressOf(content), commonId);
            if (seen == 1) {
                GR_DrawingObj* copy = nullptr;
                // Answer 1 means this level may not use the object itself and needs a copy,
                // because two drawings must not own one content. The copy is then registered under
                // its own address.
                DB_CopyObject<GR_DrawingObj>(content, copy, m_palettes);
                content = copy;
            }
            contentIsNew = seen != 2 && content;
            if (contentIsNew)
                globalBank.AddDrawing(AddressOf(content), commonId);
        }
        UT_String const known = levelBank.FindCell(dragged->GetLabel());
        // A repeated label with nothing new to store reuses the drawing placed before. New content
        // skips this shortcut, so that PlaceDroppedDrawing can store it.
        AS_DopeSheetDrawingObj* drawing = !contentIsNew && !known.empty() ? FindDroppedName(known) : nullptr;
        if (!drawing)
            drawing = PlaceDroppedDrawing(*dragged, content, contentIsNew, mode, banks);
        if (!exposes)
            continue;
        // An insertion opens one cell per frame as the loop advances, so the cells after it move
        // on by one each time. An overwrite needs a cell made only where none is filled, which
        // includes frames beyond the end of the level.
        if (insert)
            CreateCells(cell, true, 1);
        else if (GetCellDrawingId(unsigned(cell)) == -1)
            CreateCells(cell, false, 1);
        SetCellDrawingId(drawing->GetDrawingId(), unsigned(cell));
        SetCellAnnotation(cell, dragged->GetAnnotation());
    }

    // Read after the loop, so this is the drawing just dropped into the last cell. If that cell is
    // empty the tail keeps what it showed.
    DopeSheetDrawingId const last = start + length - 1 < 0 ? -1 : GetCellDrawingId(unsigned(start + length - 1));
    if (tail > 0 && last != -1)
        SetCellDrawingId(last, unsigned(start + length), unsigned(tail));
    return frames > 0;
}

// Makes a drawing with the next free name for the content, so no label can collide, and banks that
// name as its own label.
void AS_DrawingLevelObj::DropDrawing(GR_DrawingObj* content, unsigned frame, const DD_DropMode& mode,
                                     DD_SharedCellsBankList& banks)
{
    bool const writesCells = mode.m_writeMode != DD_DropMode::eNoCell;
    if (writesCells)
        CreateCells(int(frame), mode.m_writeMode == DD_DropMode::eInsert, 1);
    AS_DopeSheetDrawingObj* drawing = CreateDopeSheetDrawingObj();
    if (writesCells)
        SetCellDrawingId(drawing->GetDrawingId(), frame);
    drawing->SetDrawingObj(content);
    FindOrAddBank(banks, GetLevelName(), GetLevelId(), GetCommonLevelId().GetId())
        .AddCell(drawing->GetNameSuffix(), drawing->GetNameSuffix(), drawing->GetDrawingId());
}

// Reads with a list of its own, so the data must hold the content in full, as KeepOldContent
// writes it; a reference into another list could not be resolved.
void AS_DrawingLevelObj::SetDrawingFromDataStore(DopeSheetDrawingId id, DD_DragDataStore* data)
{
    if (!data)
        return;
    data->RestartStore();
    CPersistentStore& store = data->GetStore();
    DB_RegisterObjList objects;
    std::unique_ptr<GR_DrawingObj> content;
    {
        TransferPaletteScope const scope(store, m_palettes, m_palettes && m_palettes->GetAutomaticColorUpdate());
        content.reset(objects.LoadRegisteredObjAs<GR_DrawingObj>(store));
    }
    // When the id has no drawing any more, the content stays with the unique_ptr and is deleted on
    // return.
    if (AS_DopeSheetDrawingObj* drawing = GetDrawing(id)) {
        GR_DrawingObj* taken = content.release();
        drawing->SetDrawingObj(taken);
        CopyPivotToDrawing(taken);
    }
}

void AS_DrawingLevelObj::KeepOldContent(DD_SharedCellsBank& bank, const UT_String& label,
                                        AS_DopeSheetDrawingObj& drawing)
{
    GR_DrawingObj* old = drawing.GetDrawingObj();
    // Kept whole, with a list of its own, so that an undo can read it back alone.
    DB_RegisterObjList ownObjects;
    bank.AddCell(label, drawing.GetNameSuffix(), drawing.GetDrawingId(),
                 old ? StoreDrawingToDataStore(old, ownObjects, m_palettes) : nullptr);
}

// A criterion that is switched off counts as met. With both off every drawing would match every
// frame, which is why both callers return early in that case. The name is compared ignoring case,
// so label a2 matches drawing A2.
bool AS_DrawingLevelObj::MatchesTemplateFrame(const AS_DopeSheetDrawingObj& drawing, const DD_DragFrame& frame,
                                              const DD_DropMode& mode, const DD_DrawingUpdateInfoCol& infos) const
{
    bool const byId = !infos.IsDrawingId() || (drawing.GetTemplateDrawingId() == frame.GetDrawingId() &&
                                               drawing.GetTemplateId() == mode.m_templateId);
    bool const byName = !infos.IsDrawingName() || UT_CompareNoCase(drawing.GetNameSuffix(), frame.GetLabel()) == 0;
    return byId && byName;
}

void AS_DrawingLevelObj::QueryUpdateDrawings(CPersistentObjBase& object, const DD_DropMode& mode,
                                             DD_DrawingUpdateInfoCol& infos)
{
    auto* sequence = dynamic_cast<DD_DragSequence*>(&object);
    if (!sequence || !GetCommonDrawing() || (!infos.IsDrawingId() && !infos.IsDrawingName()))
        return;
    std::int32_t const commonId = GetCommonLevelId().GetId();
    UT_String const templateLevel = infos.GetTemplateLevelName();
    bool sameName = false;
    // A level with the template's own name takes precedence: it drops the references recorded for
    // this shared data and template and records its own matches. A level of another name leaves
    // recorded references as they are.
    if (GetLevelName() == templateLevel) {
        infos.DeleteAllReference(commonId, mode.m_templateId);
        sameName = true;
    } else if (infos.IsElementReference(commonId, mode.m_templateId)) {
        return;
    }
    bool anyMatched = false;
    // New drawings are offered only if at least one frame matched, which is not known until the
    // loop ends, so the unmatched frames wait here. A level unrelated to the template thus gets no
    // records.
    std::vector<DD_DragFrame*> unmatched;
    for (unsigned i = 0; i < sequence->CountFrames(); ++i) {
        auto* frame = dynamic_cast<DD_DragFrame*>(sequence->GetFrame(i));
        if (!frame)
            continue;
        UT_String const templateName = AS_DopeSheetDrawingObj::BuildDisplayName(templateLevel, frame->GetLabel());
        bool matched = false;
        for (auto it = BeginDrawing(); it != EndDrawing(); ++it) {
            AS_DopeSheetDrawingObj& drawing = it->second;
            if (!MatchesTemplateFrame(drawing, *frame, mode, infos))
                continue;
            matched = true;
            infos.AddInfo(DD_DrawingUpdateInfo(
                commonId, drawing.GetDrawingId(), mode.m_templateId, drawing.GetTemplateVersionId(), drawing.GetName(),
                templateName, frame->GetDrawingId(), drawing.IsDrawingModifiedSinceCreated(), false, sameName));
        }
        anyMatched = anyMatched || matched;
        if (!matched)
            unmatched.push_back(frame);
    }
    if (!anyMatched)
        return;
    for (DD_DragFrame* frame : unmatched) {
        UT_String const label = frame->GetLabel();
        // The drawing has no id yet, hence -1 in the record. A question mark stands for its name
        // when the label is taken, since the name is then chosen only when the update runs.
        UT_String const name =
            AS_DopeSheetDrawingObj::BuildDisplayName(GetLevelName(), GetDrawing(label) ? UT_String("?") : label);
        infos.AddInfo(DD_DrawingUpdateInfo(commonId, -1, mode.m_templateId, mode.m_templateVersionId, name,
                                           AS_DopeSheetDrawingObj::BuildDisplayName(templateLevel, label),
                                           frame->GetDrawingId(), false, true, sameName));
    }
}

GR_DrawingObj* AS_DrawingLevelObj::TakeTemplateContent(GR_DrawingObj* content, std::set<CPersistentObjBase*>& used)
{
    if (!content)
        return nullptr;
    // One content object may serve several frames of a template: each drawing owns a content of its own.
    if (!used.insert(content).second) {
        GR_DrawingObj* copy = nullptr;
        DB_CopyObject<GR_DrawingObj>(content, copy, m_palettes);
        return copy;
    }
    return content;
}

bool AS_DrawingLevelObj::UpdateDrawings(CPersistentObjBase& object, DD_SharedCellsBankList& banks,
                                        DB_RegisterObjList& objects, const DD_DropMode& mode,
                                        const DD_DrawingUpdateInfoCol& infos, std::set<CPersistentObjBase*>& loaded,
                                        std::set<CPersistentObjBase*>& used)
{
    auto* sequence = dynamic_cast<DD_DragSequence*>(&object);
    if (!sequence || !GetCommonDrawing() || (!infos.IsDrawingId() && !infos.IsDrawingName()))
        return false;
    std::int32_t const commonId = GetCommonLevelId().GetId();
    DD_SharedCellsBank& levelBank = FindOrAddBank(banks, GetLevelName(), GetLevelId(), commonId);
    bool const namesDiffer = UT_CompareNoCase(GetLevelName(), infos.GetTemplateLevelName()) != 0;
    // A record that asks for the same level name does not serve a level of another name.
    auto const recorded = [&](const UT_Id& templateId) {
        bool sameName = false;
        return infos.IsElementName(commonId, templateId, sameName) && !(sameName && namesDiffer);
    };
    auto const setTemplateIds = [&](AS_DopeSheetDrawingObj& drawing, const DD_DragFrame& frame) {
        drawing.SetTemplateId(frame.GetDrawingId(), mode.m_templateId, mode.m_templateVersionId);
    };
    bool updated = false;
    for (unsigned i = 0; i < sequence->CountFrames(); ++i) {
        auto* frame = dynamic_cast<DD_DragFrame*>(sequence->GetFrame(i));
        if (!frame)
            continue;
        GR_DrawingObj* content = LoadDrawingFromDataStore(frame, objects, m_palettes, mode.m_updateColors);
        if (content)
            loaded.insert(content);
        UT_String const label = frame->GetLabel();
        bool matched = false;
        for (auto it = BeginDrawing(); it != EndDrawing(); ++it) {
            AS_DopeSheetDrawingObj& drawing = it->second;
            if (!MatchesTemplateFrame(drawing, *frame, mode, infos))
                continue;
            if (infos.IsDrawingName() && !recorded(drawing.GetTemplateId()))
                continue;
            // Set before the authorisation is asked, so a drawing the user declined still counts
            // as a match and the frame does not go on to make a new drawing.
            matched = true;
            if (!infos.GetAuthorisation(commonId, drawing.GetDrawingId(), drawing.GetName()))
                continue;
            updated = true;
            // KeepOldContent banks the label, so this branch runs once per label. Another drawing
            // or frame with the same label gets just the template ids. The old content is stored
            // first, because SetDrawingObj replaces it.
            if (levelBank.FindCell(label).empty()) {
                KeepOldContent(levelBank, label, drawing);
                if (GR_DrawingObj* taken = TakeTemplateContent(content, used))
                    drawing.SetDrawingObj(taken);
            }
            setTemplateIds(drawing, *frame);
        }
        if (matched)
            continue;
        updated = true;
        bool const allowed =
            recorded(mode.m_templateId) && infos.GetAuthorisation(commonId, mode.m_templateId, frame->GetDrawingId());
        // An entry in the bank means the label was served earlier in this update, perhaps through
        // another level sharing the bank, and a second drawing for it would be a duplicate.
        if (!allowed || !content || !levelBank.FindCell(label).empty())
            continue;
        // Made after the walk over the drawings has ended. The name may differ from the label when
        // that is taken, so the bank entry below links the two.
        AS_DopeSheetDrawingObj* drawing = CreateDopeSheetDrawingObj(GetCommonDrawing()->GetFreeDrawingName(label));
        drawing->SetDrawingObj(TakeTemplateContent(content, used));
        levelBank.AddCell(label, drawing->GetNameSuffix(), drawing->GetDrawingId());
        setTemplateIds(*drawing, *frame);
    }
    return updated;
}
