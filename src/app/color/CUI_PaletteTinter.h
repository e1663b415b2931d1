#pragma once

#include "app/color/CUI_TintBlendDlgInterface.h"
#include "app/color/CUI_TintOffsetDlgInterface.h"
#include "foundation/strings/UT_String.h"
#include "graphics/color/CM_ColorId_t.h"

class CM_PaletteList;
class UT_UndoRedoManager;

// The owner side of the tint dialog: tints a live palette of a palette list from the dialog's snapshot on every
// change (a live preview, each one computed from the untouched colours), and on the final change first files the
// one undo step that gives the palette back the snapshot's colours. Colours are paired by id; a colour only one
// side holds is left alone. Observers hear of every tint.
class CUI_PaletteTinter : public CUI_TintOffsetDlgInterface, public CUI_TintBlendDlgInterface
{
public:
    // The label names the undo step (the offset or the blend label of the colour panel).
    CUI_PaletteTinter(CM_PaletteList* palettes, CM_ColorId_t const& paletteId, UT_UndoRedoManager* history,
                      UT_String const& label);

    void OnTintOffset(CM_Palette* snapshot, CM_TintOffsetParam& param, bool final) override;
    void OnTintBlend(CM_Palette* snapshot, CM_Rgba const& tint, int percent, bool final) override;

    int NoticeCount() const { return m_notices; }
    int FinalCount() const { return m_finals; }

private:
    template <class Tint> void Apply(CM_Palette* snapshot, Tint const& tint, bool final);

    CM_PaletteList* m_palettes;
    CM_ColorId_t m_paletteId;
    UT_UndoRedoManager* m_history;
    UT_String m_label;
    int m_notices = 0;
    int m_finals = 0;
};
