#pragma once

#include "foundation/shared/OB_Observable.h"
#include "graphics/color/CM_ColorId_t.h"
#include "graphics/font/FUI_FontPropObserverInterface.h"
#include "graphics/font/OB_FontPropUpdateData.h"

#include <QColor>

// A full set of font properties: of a text's format, or the current ones.
struct FUI_FontProperties
{
    // The index of the family in the font service's list.
    unsigned m_font = 0;
    // Points; 36 once the font panel is built.
    int m_size = 0;
    bool m_bold = false;
    bool m_italic = false;
    // 0 normal, 1 subscript, 2 superscript.
    int m_script = 0;
    // 0 left, 1 centre, 2 right, 3 justified.
    int m_alignment = 0;
    // Tracking between characters, in points.
    int m_kerningValue = 0;
    // Automatic pair kerning; on once the font panel is built.
    bool m_kerning = false;
    // First-line indent and line spacing, in points.
    int m_indent = 0;
    int m_lineSpacing = 0;
    // Kept with the text and shown by the panel; layout does not use them.
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    QColor m_outlineColor;
    CM_ColorId_t m_fillColor = 0;
};

// The current font properties with the observers told of their changes. Whoever changes a field tells the observers
// with itself as the sender; observers read the values from here.
class FUI_FontPropObservable : public OB_Observable<FUI_FontPropObserverInterface, const OB_FontPropUpdateData,
                                                    &FUI_FontPropObserverInterface::OnUpdateFontProperties>,
                               public FUI_FontProperties
{
public:
    // Tells every observer but the sender that the property of that kind changed.
    void Notify(FUI_FontPropObserverInterface* sender, int32_t kind, int32_t undo)
    {
        OB_FontPropUpdateData data;
        data.m_kind = kind;
        data.m_undo = undo;
        UpdateAllObserver(sender, data);
    }
};

// The one set of current font properties of the process, made on first use and kept until exit.
FUI_FontPropObservable& FUI_GlobalFontPropObservable();
