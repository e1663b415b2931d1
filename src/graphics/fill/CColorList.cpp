/*
 * Numbers colours by colour id, packs the number into an opaque pixel colour and finds the stored
 * colour again by number.
 */
#include "graphics/fill/CColorList.h"

#include "graphics/color/CM_BaseColorObj.h"

CColorList::~CColorList() = default;

VS_RGBA CColorList::GetColor(const CM_BaseColorObj* color)
{
    unsigned int index = 0;
    if (color) {
        const auto [entry, added] = m_indexById.emplace(color->GetColorID(), unsigned(m_colors.size() + 1));
        if (added)
            m_colors.emplace_back(new GR_Color(color));
        index = entry->second;
    }
    // Index 258, for example, becomes red 2, green 1, blue 0.
    return VS_RGBA(uint8_t(index), uint8_t(index >> 8), uint8_t(index >> 16), 255);
}

UT_SharedPtr<GR_Color> CColorList::GetColorObj(unsigned int index) const
{
    if (index < 1 || index > m_colors.size())
        return UT_SharedPtr<GR_Color>();
    return m_colors[index - 1];
}
