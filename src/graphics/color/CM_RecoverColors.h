#pragma once

#include "foundation/commands/UT_StreamCommand.h"
#include "foundation/persist/CPersistentObjBase.h"
#include "graphics/color/CM_BaseCommand.h"
#include "graphics/color/CM_ColorRecoveryInfo.h"

#include <memory>
#include <vector>

class CM_Palette;

// Takes out again, or puts back, the colours that a colour recovery added to the document. The recovery registers
// one in remove mode as its undo; executing a command gives the one of the opposite mode.
//
// The command copies the colours (and, in add mode, the palettes to put back first) into its own stream when it is
// made, and reads fresh objects back when it executes.
//
// Stored as the records (a count, then each record) and the palettes (a count, then each as a typed object).
class CM_RecoverColors : public CM_BaseCommand, public UT_StreamCommand, public CPersistentObjBase
{
public:
    // No records, no palettes: the state before Load.
    CM_RecoverColors();
    // Copies the records and palettes, which stay the caller's; either may be null for none.
    CM_RecoverColors(std::vector<CM_ColorRecoveryInfo> const* records, std::vector<CM_Palette*> const* palettes,
                     bool removeMode, CM_PaletteList* paletteList, AS_DopeSheetId const& sceneId);
    ~CM_RecoverColors() override;

    // Remove mode: deletes every recorded colour that a palette holds, and then every palette left without colours.
    // Add mode: puts the recorded palettes back at the end of the list (a palette whose id is listed already is
    // dropped), then every recorded colour that no palette holds into the palette of its record's name, made when
    // missing. Tells the observers and returns the command that undoes what was done. A damaged stream throws
    // DB_Exception before anything changes.
    UT_Command* Execute() override;
    void RestoreContext() override { Restore(); }

    // A damaged body throws DB_Exception; what was read of it is deleted. Objects read that are not colours (or not
    // palettes) are dropped.
    void Load(CPersistentStore& store) override;
    // Records without a colour and missing palettes are left out.
    void Store(CPersistentStore& store) const override;

    bool IsRemoveMode() const { return m_removeMode; }
    // What the last Load read; the command owns it.
    std::vector<CM_ColorRecoveryInfo> const& GetLoadedRecords() const { return m_loadedRecords; }
    std::vector<std::unique_ptr<CM_Palette>> const& GetLoadedPalettes() const { return m_loadedPalettes; }

private:
    UT_Command* RemoveColors(std::vector<std::unique_ptr<CM_BaseColorObj>>& colors,
                             std::vector<UT_String> const& paletteNames);
    UT_Command* AddColors(std::vector<std::unique_ptr<CM_BaseColorObj>>& colors,
                          std::vector<UT_String> const& paletteNames,
                          std::vector<std::unique_ptr<CM_Palette>>& palettes);
    void DeleteLoaded();

    bool m_removeMode = true;
    // While the constructor writes the stream: the caller's; otherwise what Load read, or nothing.
    std::vector<CM_ColorRecoveryInfo> const* m_records = nullptr;
    std::vector<CM_Palette*> const* m_palettes = nullptr;
    std::vector<CM_ColorRecoveryInfo> m_loadedRecords;
    std::vector<std::unique_ptr<CM_Palette>> m_loadedPalettes;
};
