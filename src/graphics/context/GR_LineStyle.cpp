/*
 * Holds a line's type, colour id and thickness, and compares, orders and persists them. The
 * constructor and the reading operator both go through SetThickness, which normalises thin values
 * and may change the type.
 */
#include "graphics/context/GR_LineStyle.h"

#include "foundation/persist/CPersistentStore.h"

namespace {

// The first file version that stores the thickness as a float.
constexpr int kFloatThicknessVersion = 23;

} // namespace

GR_LineStyle::GR_LineStyle(LineType type, const CM_ColorId_t& colorId, float thickness)
    : m_lineType(type), m_colorId(colorId)
{
    SetThickness(thickness);
}

float GR_LineStyle::GetThickness() const
{
    // Types other than ThickLine report 0, even if a thickness is stored.
    return m_lineType == ThickLine ? m_thickness : 0.0f;
}

void GR_LineStyle::SetThickness(float thickness)
{
    // Written as a negation so that NaN, for which every ordered comparison is false, also becomes
    // 0.
    if (!(thickness > 0.0f))
        thickness = 0.0f;
    m_thickness = thickness;
    // No thickness between 0 and 1 is kept: 0.7 becomes 1, while 0.5 becomes 0 and turns the line
    // into a hairline. Exactly 0 leaves the type alone.
    if (thickness > 0.0f && thickness < 1.0f) {
        if (thickness > 0.5f) {
            m_thickness = 1.0f;
        } else {
            m_thickness = 0.0f;
            m_lineType = HairLine;
        }
    }
}

bool GR_LineStyle::operator==(const GR_LineStyle& other) const
{
    if (m_lineType != other.m_lineType)
        return false;
    switch (m_lineType) {
    case HairLine:
        return m_colorId == other.m_colorId;
    case ThickLine:
        return m_colorId == other.m_colorId && m_thickness == other.m_thickness;
    default:
        return true;
    }
}

bool GR_LineStyle::operator<(const GR_LineStyle& other) const
{
    if (m_colorId != other.m_colorId)
        return m_colorId < other.m_colorId;
    if (m_lineType != other.m_lineType)
        return m_lineType < other.m_lineType;
    return GetThickness() < other.GetThickness();
}

CPersistentStore& operator<<(CPersistentStore& store, const GR_LineStyle& style)
{
    // Writes the stored thickness, not the GetThickness result, so a value held under another type
    // survives saving.
    store << static_cast<unsigned char>(style.m_lineType) << style.m_thickness << style.m_colorId;
    return store;
}

CPersistentStore& operator>>(CPersistentStore& store, GR_LineStyle& style)
{
    unsigned char type = 0;
    store >> type;
    float thickness = 0.0f;
    if (store.GetFileVersion() >= kFloatThicknessVersion) {
        store >> thickness;
    } else {
        unsigned char whole = 0;
        store >> whole;
        thickness = whole;
    }
    CM_ColorId_t colorId(-1);
    store >> colorId;
    // The type must be assigned before SetThickness runs, which may replace it: a ThickLine record
    // with thickness 0.4 loads as HairLine.
    style.m_lineType = static_cast<GR_LineStyle::LineType>(type);
    style.m_colorId = colorId;
    // Written values are never negative or NaN; the rule also keeps a damaged record from bringing one in.
    style.SetThickness(thickness);
    return store;
}
