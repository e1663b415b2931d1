/*
 * Applies a tint to a live palette by reading each colour from a snapshot and writing the result
 * to the colour with the same id. Both dialog callbacks only wrap their parameters in a tint
 * function and share Apply, which also files the undo step and notifies the palette list.
 */
#include "app/color/CUI_PaletteTinter.h"

#include "foundation/commands/UT_UndoRedoManager.h"
#include "graphics/color/CM_BaseColorObj.h"
#include "graphics/color/CM_Palette.h"
#include "graphics/color/CM_PaletteList.h"
#include "graphics/color/CM_TintBlendFunc.h"
#include "graphics/color/CM_TintOffsetFunc.h"
#include "graphics/color/CUI_TintPaletteCommand.h"

#include <memory>

CUI_PaletteTinter::CUI_PaletteTinter(CM_PaletteList* palettes, CM_ColorId_t const& paletteId,
                                     UT_UndoRedoManager* history, UT_String const& label)
    : m_palettes(palettes), m_paletteId(paletteId), m_history(history), m_label(label)
{
}

void CUI_PaletteTinter::OnTintOffset(CM_Palette* snapshot, CM_TintOffsetParam& param, bool final)
{
    Apply(snapshot, CM_TintOffsetFunc(param, final), final);
}

void CUI_PaletteTinter::OnTintBlend(CM_Palette* snapshot, CM_Rgba const& tint, int percent, bool final)
{
    Apply(snapshot, CM_TintBlendFunc(tint, percent, final), final);
}

template <class Tint> void CUI_PaletteTinter::Apply(CM_Palette* snapshot, Tint const& tint, bool final)
{
    // Counted even when the snapshot or palette is missing, whereas m_finals counts only final
    // changes that get past the check below.
    ++m_notices;
    CM_Palette* const palette = m_palettes ? m_palettes->GetPalette(m_paletteId) : nullptr;
    if (!snapshot || !palette)
        return;
    if (final) {
        ++m_finals;
        // Earlier previews may already have altered the live palette, so the undo command is given
        // the snapshot. Without a history the tint still applies.
        if (m_history)
            m_history->AddUndo(std::make_unique<CUI_TintPaletteCommand>(m_palettes, m_paletteId, snapshot,
                                                                        m_palettes->GetCurrentSceneId()),
                               m_label);
    }
    for (std::size_t i = 0; i < snapshot->GetColorCount(); ++i) {
        CM_BaseColorObj* const source = snapshot->GetColor(i);
        std::size_t const index = palette->Find(source->GetColorID());
        // An index at or past the count means the live palette has no colour with that id.
        if (index < palette->GetColorCount())
            tint(source, palette->GetColor(index));
    }
    // Sent once, after the loop, so observers see the palette fully tinted.
    m_palettes->Notify(CM_PaletteListData(CM_PaletteListData::kPaletteTinted, m_paletteId));
}
