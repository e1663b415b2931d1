/*
 * Keeps the character format while a record stream is read: Apply changes it marker by marker, and
 * the query methods report it by tag or compare two states. Each query method answers false for
 * tags it does not handle. Equality is built on getDiff, so both must cover the same members.
 */
#include "graphics/text/GR_TextCursorState.h"

#include "graphics/text/GR_TextRecords.h"

using namespace GR_TextRecords;

// Takes the flags as given; subscript and superscript are not checked against each other here,
// unlike in Apply.
GR_TextCursorState::GR_TextCursorState(bool bold, bool italic, bool subscript, bool superscript, bool kerning,
                                       int kerningValue, unsigned size, CM_ColorId_t fillColor, unsigned font)
    : m_bold(bold), m_italic(italic), m_subscript(subscript), m_superscript(superscript), m_kerning(kerning),
      m_kerningValue(kerningValue), m_size(size), m_fillColor(fillColor), m_font(font)
{
}

void GR_TextCursorState::Apply(unsigned tag, int64_t value)
{
    switch (tag) {
    case ctBoldOn:
    case ctBoldOff:
        // The on and off tags share one branch, and the comparison yields the new value.
        m_bold = tag == ctBoldOn;
        break;
    case ctItalicOn:
    case ctItalicOff:
        m_italic = tag == ctItalicOn;
        break;
    case ctSubscriptOn:
        m_subscript = true;
        // Switching one on clears the other, while switching one off touches only itself: a
        // subscript-off marker leaves superscript in place.
        m_superscript = false;
        break;
    case ctSubscriptOff:
        m_subscript = false;
        break;
    case ctSuperscriptOn:
        m_superscript = true;
        m_subscript = false;
        break;
    case ctSuperscriptOff:
        m_superscript = false;
        break;
    case ctKerningOn:
    case ctKerningOff:
        m_kerning = tag == ctKerningOn;
        break;
    case ctSize:
        // The cast keeps only what fits in unsigned; with 32 bits, 4294967332 becomes 36.
        m_size = static_cast<unsigned>(value);
        break;
    case ctKerning:
        m_kerningValue = static_cast<int>(value);
        break;
    case ctFillColor:
        m_fillColor = CM_ColorId_t::FromValue(value);
        break;
    case ctFont:
        m_font = static_cast<unsigned>(value);
        break;
    // Other tags are ignored, so a caller can pass on markers without filtering them.
    default:
        break;
    }
}

bool GR_TextCursorState::isState(unsigned tag) const
{
    switch (tag) {
    case ctBoldOn:
        return m_bold;
    case ctBoldOff:
        return !m_bold;
    case ctItalicOn:
        return m_italic;
    case ctItalicOff:
        return !m_italic;
    case ctSubscriptOn:
        return m_subscript;
    case ctSubscriptOff:
        return !m_subscript;
    case ctSuperscriptOn:
        return m_superscript;
    case ctSuperscriptOff:
        return !m_superscript;
    case ctKerningOn:
        return m_kerning;
    case ctKerningOff:
        return !m_kerning;
    default:
        return false;
    }
}

// The type of the value argument selects the overload, and each accepts only the tags stored in
// that type. On false the argument keeps its old value.
bool GR_TextCursorState::getStateMember(unsigned tag, unsigned& value) const
{
    if (tag == ctSize)
        value = m_size;
    else if (tag == ctFont)
        value = m_font;
    else
        return false;
    return true;
}

bool GR_TextCursorState::getStateMember(unsigned tag, int& value) const
{
    if (tag != ctKerning)
        return false;
    value = m_kerningValue;
    return true;
}

bool GR_TextCursorState::getStateMember(unsigned tag, int64_t& value) const
{
    if (tag != ctFillColor)
        return false;
    value = m_fillColor.Value();
    return true;
}

GR_TextCursorStateDiff GR_TextCursorState::getDiff(const GR_TextCursorState& other) const
{
    GR_TextCursorStateDiff diff;
    diff.m_bold = m_bold != other.m_bold;
    diff.m_italic = m_italic != other.m_italic;
    diff.m_subscript = m_subscript != other.m_subscript;
    diff.m_superscript = m_superscript != other.m_superscript;
    diff.m_kerning = m_kerning != other.m_kerning;
    diff.m_kerningValue = m_kerningValue != other.m_kerningValue;
    diff.m_size = m_size != other.m_size;
    // Colours are compared by the same raw value that getStateMember returns.
    diff.m_fillColor = m_fillColor.Value() != other.m_fillColor.Value();
    diff.m_font = m_font != other.m_font;
    return diff;
}

// A new format member has to be added to the diff, to getDiff and to this list, or states that
// differ only in it compare equal.
bool GR_TextCursorState::operator==(const GR_TextCursorState& other) const
{
    const GR_TextCursorStateDiff diff = getDiff(other);
    return !(diff.m_bold || diff.m_italic || diff.m_subscript || diff.m_superscript || diff.m_kerning ||
             diff.m_kerningValue || diff.m_size || diff.m_fillColor || diff.m_font);
}
