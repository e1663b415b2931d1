#pragma once

#include "graphics/color/CM_ColorId_t.h"

#include <cstdint>

// Which members of two format states differ, in member order.
struct GR_TextCursorStateDiff
{
    bool m_bold = false;
    bool m_italic = false;
    bool m_subscript = false;
    bool m_superscript = false;
    bool m_kerning = false;
    bool m_kerningValue = false;
    bool m_size = false;
    bool m_fillColor = false;
    bool m_font = false;
};

// The character format at one place of a text layer's record stream: the defaults, changed by every marker before
// that place. Subscript and superscript exclude each other.
class GR_TextCursorState
{
public:
    static constexpr unsigned kDefaultSize = 36;
    static constexpr int64_t kDefaultFillColor = 2;
    static constexpr unsigned uiDefaultFontID = 0;

    GR_TextCursorState() = default;
    GR_TextCursorState(bool bold, bool italic, bool subscript, bool superscript, bool kerning, int kerningValue,
                       unsigned size, CM_ColorId_t fillColor, unsigned font);

    void reset() { *this = GR_TextCursorState(); }

    // Applies a marker: tag and, for the value tags (5, 12, 13, 14), its value. Data records change nothing.
    void Apply(unsigned tag, int64_t value = 0);

    // For the boolean tags: whether the attribute already has the value the tag sets; false for the others.
    bool isState(unsigned tag) const;
    // The value of a value tag: size (5) and font (14), kerning value (12), fill colour (13); false for other tags.
    bool getStateMember(unsigned tag, unsigned& value) const;
    bool getStateMember(unsigned tag, int& value) const;
    bool getStateMember(unsigned tag, int64_t& value) const;
    GR_TextCursorStateDiff getDiff(const GR_TextCursorState& other) const;

    bool operator==(const GR_TextCursorState& other) const;

    bool m_bold = false;
    bool m_italic = false;
    bool m_subscript = false;
    bool m_superscript = false;
    bool m_kerning = true;
    int m_kerningValue = 0;
    unsigned m_size = kDefaultSize;
    CM_ColorId_t m_fillColor = CM_ColorId_t(int(kDefaultFillColor));
    unsigned m_font = uiDefaultFontID;
};
