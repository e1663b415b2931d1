/*
 * Takes recovered colours out of their palettes or puts them back, and each run returns the
 * command that does the opposite. The constructor streams the given colours and palettes into the
 * command through Store, so the caller's lists are needed only during construction. Execute reads
 * a fresh object back through Load, takes over its contents and passes them to RemoveColors or
 * AddColors. Both change the list first, build the inverse from what really changed, and then
 * notify observers.
 */
#include "graphics/color/CM_RecoverColors.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/color/CM_BaseColorObj.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_StoredList.h"

#include <algorithm>

namespace {

void AddPaletteOnce(std::vector<CM_Palette*>& palettes, CM_Palette* palette)
{
    if (std::find(palettes.begin(), palettes.end(), palette) == palettes.end())
        palettes.push_back(palette);
}

void Forget(std::vector<CM_Palette*>& palettes, CM_Palette* palette)
{
    std::erase(palettes, palette);
}

// A record does not delete its colour itself; the lists filled by Load own theirs by convention
// and end here. Setting null makes a second call harmless.
void DeleteColors(std::vector<CM_ColorRecoveryInfo>& records)
{
    for (CM_ColorRecoveryInfo& record : records) {
        delete record.m_color;
        record.m_color = nullptr;
    }
}

} // namespace

CM_RecoverColors::CM_RecoverColors() : UT_StreamCommand(nullptr) {}

CM_RecoverColors::CM_RecoverColors(std::vector<CM_ColorRecoveryInfo> const* records,
                                   std::vector<CM_Palette*> const* palettes, bool removeMode,
                                   CM_PaletteList* paletteList, AS_DopeSheetId const& sceneId)
    : CM_BaseCommand(paletteList, sceneId), UT_StreamCommand(nullptr), m_removeMode(removeMode), m_records(records),
      m_palettes(palettes)
{
    // A null list stands for an empty one. The members still need a non-null pointer while
    // streaming, because Store takes null to mean that it should write the loaded lists.
    static std::vector<CM_ColorRecoveryInfo> const noRecords;
    static std::vector<CM_Palette*> const noPalettes;
    if (!m_records)
        m_records = &noRecords;
    if (!m_palettes)
        m_palettes = &noPalettes;
    try {
        StreamIn(this);
    } catch (...) {
        m_records = nullptr;
        m_palettes = nullptr;
        throw;
    }
    // The caller's lists are often locals, such as the added colours of a recovery, so no pointer
    // to them may outlive the constructor.
    m_records = nullptr;
    m_palettes = nullptr;
}

CM_RecoverColors::~CM_RecoverColors()
{
    DeleteLoaded();
}

void CM_RecoverColors::DeleteLoaded()
{
    DeleteColors(m_loadedRecords);
    m_loadedRecords.clear();
    m_loadedPalettes.clear();
}

void CM_RecoverColors::Load(CPersistentStore& store)
{
    // Reading goes into locals first: if the stream is damaged, everything read so far is deleted
    // and the command keeps its former contents.
    std::vector<CM_ColorRecoveryInfo> records;
    std::vector<CM_Palette*> palettes;
    try {
        CM_LoadList(store, records);
        DB_LoadDynamicVector(store, palettes);
    } catch (...) {
        DeleteColors(records);
        for (CM_Palette* palette : palettes)
            delete palette;
        throw;
    }
    DeleteLoaded();
    // Records without a colour are dropped, which lets RemoveColors and AddColors use each colour
    // without a null check.
    for (CM_ColorRecoveryInfo const& record : records)
        if (record.m_color)
            m_loadedRecords.push_back(record);
    for (CM_Palette* palette : palettes)
        if (palette)
            m_loadedPalettes.emplace_back(palette);
}

void CM_RecoverColors::Store(CPersistentStore& store) const
{
    // The records are filtered before anything is written, because the count comes first and must
    // match the records that follow.
    std::vector<CM_ColorRecoveryInfo const*> records;
    for (CM_ColorRecoveryInfo const& record : m_records ? *m_records : m_loadedRecords)
        if (record.m_color)
            records.push_back(&record);
    DB_StoreDetail::StoreCount(store, records.size());
    for (CM_ColorRecoveryInfo const* record : records)
        store << *record;

    std::vector<CM_Palette const*> palettes;
    if (m_palettes) {
        for (CM_Palette const* palette : *m_palettes)
            if (palette)
                palettes.push_back(palette);
    } else {
        for (auto const& palette : m_loadedPalettes)
            palettes.push_back(palette.get());
    }
    DB_StoreDynamicVector(store, palettes);
}

UT_Command* CM_RecoverColors::Execute()
{
    PaletteList();
    std::unique_ptr<CPersistentObjBase> object(StreamOut());
    auto* const read = dynamic_cast<CM_RecoverColors*>(object.get());
    if (!read)
        throw DB_Exception("The colours of a colour recovery are damaged");

    std::vector<std::unique_ptr<CM_BaseColorObj>> colors;
    std::vector<UT_String> paletteNames;
    // Colours and names are split into two lists that share an index: paletteNames[i] belongs to
    // colors[i]. Each record gives up its colour, or the destructor of the object read would
    // delete it a second time.
    for (CM_ColorRecoveryInfo& record : read->m_loadedRecords) {
        colors.emplace_back(record.m_color);
        paletteNames.push_back(record.m_paletteName);
        record.m_color = nullptr;
    }
    read->m_loadedRecords.clear();
    std::vector<std::unique_ptr<CM_Palette>> palettes = std::move(read->m_loadedPalettes);
    read->m_loadedPalettes.clear();

    if (m_removeMode)
        return RemoveColors(colors, paletteNames);
    return AddColors(colors, paletteNames, palettes);
}

// The streamed colours serve to find the live ones by id, and they are also what the inverse
// stores. Undo therefore brings back the value held when this command was made.
UT_Command* CM_RecoverColors::RemoveColors(std::vector<std::unique_ptr<CM_BaseColorObj>>& colors,
                                           std::vector<UT_String> const& paletteNames)
{
    CM_PaletteList& list = PaletteList();
    std::vector<CM_Palette*> touched;
    std::vector<CM_Palette*> emptied;
    // Only what was taken out comes back on undo: a colour that had left the document already stays out.
    std::vector<CM_ColorRecoveryInfo> removed;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        CM_Palette* palette = nullptr;
        int index = -1;
        if (!list.WhereIsColor(colors[i]->GetColorID(), palette, index))
            continue;
        palette->RemoveColor(static_cast<std::size_t>(index));
        removed.emplace_back(paletteNames[i], colors[i].get());
        if (palette->GetColorCount() == 0) {
            // The palette will be deleted below, so it must leave the list used for the last
            // notices. With two recovered colours and no others, the first removal puts it in
            // touched and the second moves it to emptied.
            Forget(touched, palette);
            AddPaletteOnce(emptied, palette);
        } else {
            AddPaletteOnce(touched, palette);
        }
    }

    // The inverse has to be built before the emptied palettes are deleted, since its constructor
    // streams them.
    auto inverse = std::make_unique<CM_RecoverColors>(&removed, &emptied, false, &list, GetSceneId());

    for (CM_Palette* palette : emptied) {
        // The id is copied because the last notice needs it after the palette is gone.
        CM_ColorId_t const id = palette->GetPaletteID();
        list.Notify(CM_PaletteListData(CM_PaletteListData::kPaletteRemoving, id));
        list.RemovePalette(id);
        list.Notify(CM_PaletteListData(CM_PaletteListData::kPaletteRemoved, id));
    }
    for (CM_Palette* palette : touched)
        list.Notify(CM_PaletteListData(CM_PaletteListData::kColorsAdded, palette->GetPaletteID()));
    return inverse.release();
}

UT_Command* CM_RecoverColors::AddColors(std::vector<std::unique_ptr<CM_BaseColorObj>>& colors,
                                        std::vector<UT_String> const& paletteNames,
                                        std::vector<std::unique_ptr<CM_Palette>>& palettes)
{
    CM_PaletteList& list = PaletteList();
    // Palettes come back before the colours, so that the search by name below finds them instead
    // of making new ones. One that Insert refuses stays in this vector and is deleted with it.
    for (std::unique_ptr<CM_Palette>& palette : palettes)
        list.Insert(palette, list.GetPaletteCount());

    UT_String const recoveredName = UT_LoadString("IDS_CM_RECOVERED\0CM_Strings");
    std::vector<CM_Palette*> touched;
    // A colour whose id a palette holds again is not put back a second time, and is not taken out by the undo.
    std::vector<CM_ColorRecoveryInfo> added;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        CM_Palette* holder = nullptr;
        int index = -1;
        // This also skips a repeated id within the command: once the first colour is in a palette,
        // the second is found there.
        if (list.WhereIsColor(colors[i]->GetColorID(), holder, index))
            continue;
        CM_Palette* target = list.GetPaletteByName(paletteNames[i]);
        if (!target)
            target = list.CreateNewPalette(paletteNames[i], recoveredName);
        AddPaletteOnce(touched, target);
        // AddColor takes ownership, and the record only borrows the pointer it returns until the
        // inverse has streamed the colour.
        added.emplace_back(paletteNames[i], target->AddColor(std::move(colors[i])));
    }

    auto inverse = std::make_unique<CM_RecoverColors>(&added, nullptr, true, &list, GetSceneId());
    for (CM_Palette* palette : touched)
        list.Notify(CM_PaletteListData(CM_PaletteListData::kColorsAdded, palette->GetPaletteID()));
    // The unique_ptr holds the inverse while observers run, so it is not leaked if one throws;
    // from here the caller owns it.
    return inverse.release();
}
