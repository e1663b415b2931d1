#pragma once

#include "foundation/commands/GUT_CommandContext.h"

class CM_PaletteList;

// What the colour commands share: the palette list they change and the scene they were made in.
class CM_BaseCommand
{
public:
    // No list, no scene: the state before loading.
    CM_BaseCommand() = default;
    CM_BaseCommand(CM_PaletteList* palettes, AS_DopeSheetId const& sceneId);

    // Makes the command's scene current again when it is not.
    void Restore() const { m_context.Restore(); }

    CM_PaletteList* GetPaletteList() const { return m_palettes; }
    AS_DopeSheetId const& GetSceneId() const { return m_context.GetSceneId(); }

protected:
    // The list, or std::logic_error for a command made without one.
    CM_PaletteList& PaletteList() const;

private:
    CM_PaletteList* m_palettes = nullptr;
    GUT_CommandContext m_context;
};
