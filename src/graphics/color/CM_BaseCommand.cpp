/*
 * Holds a colour command's palette list and scene, and turns a missing list into an exception at
 * the point of use.
 */
#include "graphics/color/CM_BaseCommand.h"

#include <stdexcept>

CM_BaseCommand::CM_BaseCommand(CM_PaletteList* palettes, AS_DopeSheetId const& sceneId)
    : m_palettes(palettes), m_context(sceneId)
{
}

CM_PaletteList& CM_BaseCommand::PaletteList() const
{
    if (!m_palettes)
        throw std::logic_error("a colour command needs a palette list to act on");
    return *m_palettes;
}
