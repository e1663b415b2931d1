#pragma once

#include "foundation/commands/AS_DopeSheetId.h"
#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/shared/OB_Observable.h"
#include "foundation/strings/UT_String.h"
#include "graphics/color/CM_ColorId_t.h"
#include "graphics/color/CM_ColorMap.h"
#include "graphics/color/CM_ColorRecoveryInfo.h"
#include "graphics/color/CM_PaletteListData.h"
#include "graphics/color/CM_PaletteListObserverInterface.h"
#include "graphics/color/GR_PaletteListAccess.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CM_BaseColorObj;
class CM_Color;
class CM_Palette;
class CM_PaletteDocumentContext;

// The palettes of a document, in display order, with the three built-in colours that belong to no palette ("NoColor"
// -1, also what an id that cannot be found falls back to; "EraserColor" 1; "DefaultColor" 2) and the colour map
// that finds every colour of the document by id. Observers hear of every change of the palettes. Drawings resolve
// their colour ids through it, and stored drawings recover their colours into it (GR_PaletteListAccess).
//
// Stored as the palette count, then each palette's body.
class CM_PaletteList : public CPersistentObjBase,
                       public OB_Observable<CM_PaletteListObserverInterface, CM_PaletteListData const,
                                            &CM_PaletteListObserverInterface::OnUpdatePaletteList>,
                       public GR_PaletteListAccess
{
public:
    // The colours of a loaded or pasted drawing, by the id the drawing uses.
    using RecoveryTable = std::map<CM_ColorId_t, CM_ColorRecoveryInfo>;

    // The document's list records the undo of its recoveries; a temporary list read from a template does not.
    explicit CM_PaletteList(bool undoRecording = true);
    CM_PaletteList(CM_PaletteList const&) = delete;
    CM_PaletteList& operator=(CM_PaletteList const&) = delete;
    ~CM_PaletteList() override;

    // Appends the stored palettes to those of the list and enters their colours into the map. A damaged body throws
    // DB_Exception; the palettes read before the damage stay.
    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    // The document this list belongs to; not owned, may be none. See CM_PaletteDocumentContext.
    void SetDocumentContext(CM_PaletteDocumentContext* context) { m_context = context; }
    CM_PaletteDocumentContext* GetDocumentContext() const { return m_context; }
    // The current scene of the document, or none without a document.
    AS_DopeSheetId GetCurrentSceneId() const;

    std::size_t GetPaletteCount() const { return m_palettes.size(); }
    // Throws std::out_of_range past the palettes.
    CM_Palette* GetPalette(std::size_t index) const { return m_palettes.at(index).get(); }
    // Null when no palette has the id.
    CM_Palette* GetPalette(CM_ColorId_t const& paletteId) const;
    // The first palette with exactly that name, or null.
    CM_Palette* GetPaletteByName(UT_String const& name) const;
    bool DoesNameExist(UT_String const& name) const { return GetPaletteByName(name) != nullptr; }
    // The first palette, in list order, that holds the colour, or null.
    CM_Palette* GetPaletteForColor(CM_ColorId_t const& colorId) const;
    // The same search: the palette and the colour's index in it, or null, -1 and false.
    bool WhereIsColor(CM_ColorId_t const& colorId, CM_Palette*& palette, int& index) const;

    // The colour of the document with the id (a built-in colour or one of a palette), or null. Drawings draw with
    // the colour this gives, and with the one of id -1 when it gives none.
    CM_BaseColorObj const* FindColor(CM_ColorId_t const& id) const override { return m_colorMap->Find(id); }
    CM_BaseColorObj* FindColor(CM_ColorId_t const& id) { return m_colorMap->Find(id); }
    CM_ColorMap& GetColorMap() { return *m_colorMap; }
    CM_ColorMap const& GetColorMap() const { return *m_colorMap; }

    // A new palette on the list's map, appended; the name is not checked.
    CM_Palette* CreateNewPalette(UT_String const& name, UT_String const& firstStyleName);
    // The palette named by "IDS_CM_DEFAULT", made when missing, with the 120 default colours appended.
    CM_Palette* CreateDefaultPalette();
    // A copy of the source (new ids) under a name no palette has, appended.
    CM_Palette* CreateCopy(CM_Palette const& source);
    // The name itself when no palette has it; else the name numbered on ("Skin 3" gives "Skin 4", "Skin" gives
    // "Skin 2") to the first text that no palette has.
    UT_String GetUniqueName(UT_String const& name) const;

    // Takes the palette and inserts it at the index (past the end appends), entering its colours into the map. A
    // palette whose id the list holds already is refused: the result is false and the palette comes back to the
    // caller.
    bool Insert(std::unique_ptr<CM_Palette>& palette, std::size_t index);
    // Deletes the palette (its colours leave the map and are deleted); returns the position after it. Throws
    // std::out_of_range past the palettes.
    std::size_t RemovePalette(std::size_t position);
    // Throws std::invalid_argument when no palette has the id.
    void RemovePalette(CM_ColorId_t const& paletteId);

    void SetCurrentPalette(std::int32_t index) { m_currentPalette = index; }
    std::int32_t GetCurrentPalette() const { return m_currentPalette; }

    // Returns the previous value.
    bool SetAutomaticColorUpdate(bool update);
    bool GetAutomaticColorUpdate() const { return m_automaticColorUpdate; }
    bool GetUndoRecording() const { return m_undoRecording; }

    void ClearModifiedFlag(bool flag);

    // Puts back every colour of a loaded or pasted drawing that the document lacks, into the palette the drawing
    // names (the palette named by "IDS_CM_RECOVERED" when it names none), made when missing; with automatic colour
    // update on, colours the document has take the drawing's values. Consumes the table: every colour of it ends in
    // a palette or is deleted, and every record forgets its colour. Records the undo when undo recording is on, and
    // tells the observers of every palette that changed.
    void RecoverPalette(RecoveryTable& table);
    // The same for the colours a stored drawing kept: takes each colour out of its record.
    void RecoverPalette(GR_PaletteListAccess::RecoveryTable& table) override;

    // Tells every observer.
    void Notify(CM_PaletteListData const& data);

private:
    static std::unique_ptr<CM_Color> MakeBuiltInColor(char const* name, int id, std::uint8_t red, std::uint8_t green,
                                                      std::uint8_t blue);

    std::vector<std::unique_ptr<CM_Palette>> m_palettes;
    std::unique_ptr<CM_ColorMap> m_colorMap;
    std::array<std::unique_ptr<CM_Color>, 3> m_builtInColors;
    bool m_automaticColorUpdate = false;
    bool m_undoRecording;
    std::int32_t m_currentPalette = 0;
    CM_PaletteDocumentContext* m_context = nullptr;
};
