#pragma once

#include <cstdint>

// What a change of the current font properties tells their observers: which property changed (the values are read
// from FUI_GlobalFontPropObservable()) and whether the receiver should make the change an undo entry.
struct OB_FontPropUpdateData
{
    enum Kind : int32_t
    {
        kAll = 0,
        kFont = 1,
        kSize = 2,
        kBold = 3,
        kItalic = 4,
        kScript = 5,
        kAlignment = 6,
        kOutlineColor = 7,
        kFillColor = 8,
        kIndent = 9,
        kLineSpacing = 10,
        kLeftMargin = 11,
        kRightMargin = 12,
        kKerningValue = 13,
        kAutoKerning = 14,
        // The receiver that edits text publishes the format at its caret again.
        kRefresh = 15,
    };

    int32_t m_kind = kAll;
    // Non-zero asks the receiver to record the change as an undo entry.
    int32_t m_undo = 0;
};
