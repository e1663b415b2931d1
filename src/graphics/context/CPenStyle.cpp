/*
 * Compares, saves and restores one pen, and turns it into the line style it draws with. Load and
 * Store must keep the same field order, because the record carries nothing that identifies its
 * fields. Load also accepts an older form in which the smoothing travels inside the name.
 */
#include "graphics/context/CPenStyle.h"

#include "foundation/persist/CPersistentStore.h"

namespace {

// The first file version with a smoothing field of its own.
constexpr int kSmoothingFieldVersion = 52;

} // namespace

CPenStyle::CPenStyle() : m_name("Pen") {}

CPenStyle::~CPenStyle() = default;

bool CPenStyle::operator==(const CPenStyle& other) const
{
    return m_maxSize == other.m_maxSize && m_minSize == other.m_minSize && m_attribute == other.m_attribute &&
           m_name == other.m_name && m_colorId == other.m_colorId;
}

GR_LineStyle CPenStyle::GetLineStyle() const
{
    if (m_maxSize == 0)
        return GR_LineStyle(GR_LineStyle::HairLine, m_colorId, 1.0f);
    return GR_LineStyle(GR_LineStyle::ThickLine, m_colorId, static_cast<float>(m_maxSize));
}

void CPenStyle::Load(CPersistentStore& store)
{
    int32_t minSize = 0;
    int32_t maxSize = 0;
    int32_t attribute = 0;
    CM_ColorId_t colorId(-1);
    UT_String stored;
    // Everything is read into locals first, so a read that throws leaves the pen as it was.
    store >> minSize >> maxSize >> attribute >> colorId >> stored;

    // Older files carry the smoothing as the one character after a NUL in the name.
    uint32_t smoothing = m_smoothing;
    const std::size_t nul = stored.find(u'\0');
    if (nul != UT_String::npos) {
        // The character's code is the smoothing: "Pen", NUL, code 5 gives the name "Pen" and
        // smoothing 5. With nothing after the NUL the pen keeps its current smoothing.
        if (nul + 1 < stored.size())
            smoothing = stored[nul + 1];
        stored.erase(nul);
    }
    if (store.GetFileVersion() >= kSmoothingFieldVersion)
        store >> smoothing;

    m_minSize = static_cast<uint32_t>(minSize);
    m_maxSize = static_cast<uint32_t>(maxSize);
    m_attribute = attribute;
    m_colorId = colorId;
    m_name = stored;
    m_smoothing = smoothing;
}

void CPenStyle::Store(CPersistentStore& store) const
{
    store << m_minSize << m_maxSize << m_attribute << m_colorId << m_name << m_smoothing;
}
