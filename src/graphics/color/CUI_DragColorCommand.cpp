/*
 * Moves one colour within a palette and returns the opposite move as the undo. The indices are
 * checked against the palette as it is when Execute runs, not when the command was made.
 */
#include "graphics/color/CUI_DragColorCommand.h"

#include "graphics/color/CM_Palette.h"

#include <cstddef>
#include <memory>

CUI_DragColorCommand::CUI_DragColorCommand(CM_PaletteList* palettes, CM_ColorId_t const& paletteId, int targetIndex,
                                           int sourceIndex, AS_DopeSheetId const& sceneId)
    : CUI_BaseCommand(palettes, paletteId, sceneId), m_targetIndex(targetIndex), m_sourceIndex(sourceIndex)
{
}

UT_Command* CUI_DragColorCommand::GetReverseCommand() const
{
    // The constructor takes the target first, so passing the source first swaps the two.
    return new CUI_DragColorCommand(GetPaletteList(), GetPaletteId(), m_sourceIndex, m_targetIndex, GetSceneId());
}

UT_Command* CUI_DragColorCommand::Execute()
{
    CM_Palette* const palette = FindPalette();
    auto const inside = [palette](int index) {
        return index >= 0 && static_cast<std::size_t>(index) < palette->GetColorCount();
    };
    // The null test must come first, since the lambda reads the palette's colour count.
    if (!palette || !inside(m_targetIndex) || !inside(m_sourceIndex))
        return Refused();

    std::unique_ptr<UT_Command> reverse(GetReverseCommand());
    auto const source = static_cast<std::size_t>(m_sourceIndex);
    // In A B C D, moving index 0 to 2 passes 3: A goes before D, giving B C A D. Moving 2 to 0
    // passes 0 and gives C A B D.
    auto const target = static_cast<std::size_t>(m_targetIndex);
    // Dropped inserts before the colour that was at the given index, so a colour moved down goes before the one
    // after its target.
    palette->Dropped(source, source < target ? target + 1 : target);
    CM_PaletteListData data(CM_PaletteListData::kColorMoved, GetPaletteId());
    data.m_index = m_targetIndex;
    Announce(data);
    return reverse.release();
}
