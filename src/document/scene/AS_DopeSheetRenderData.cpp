/*
 * Collects the levels to render for a frame in drawing order, together with a bounding cube and
 * nested render data. LevelInfo's comparison sets the order: clip groups first, then the prime
 * order of the level's kind, then depth, then index. Merge moves the contents of another
 * collection into this one and leaves that one empty.
 */
#include "document/scene/AS_DopeSheetRenderData.h"

#include "document/scene/AS_BaseLevelElement.h"
#include "document/scene/AS_DopeSheetLevelObj.h"

#include <cmath>

namespace {

unsigned ElementPrimeOrder(const AS_DopeSheetLevelObj* level)
{
    auto const* element = dynamic_cast<const AS_BaseLevelElement*>(level);
    if (!element)
        return 0;
    switch (element->GetElementType()) {
    case AS_BaseLevelElement::kElementType0:
        return 1;
    case AS_BaseLevelElement::kElementType1:
        return 4;
    default:
        return 0;
    }
}

// Depths closer than 1/1024 count as equal, so that levels placed at the same depth keep the composition order.
float QuantisedDepth(const VS_Matrix& matrix)
{
    // Rounds to the nearest 1/1024: 0.5002 gives 512.2, so 512/1024 = 0.5. Comparing rounded
    // values keeps equality transitive, which a sort order needs and a plain tolerance test would
    // not give.
    return static_cast<float>(std::floor(static_cast<double>(matrix.GetTranslation().z) * 1024.0 + 0.5) / 1024.0);
}

} // namespace

bool AS_DopeSheetRenderData::LevelInfo::operator<(const LevelInfo& other) const
{
    // Group 0 means no group and sorts last: group 1 comes before 2, and 2 before 0.
    if (m_clipGroup != other.m_clipGroup)
        return m_clipGroup != 0 && (other.m_clipGroup == 0 || m_clipGroup < other.m_clipGroup);
    // Within a clip group only the index counts, lowest first; the last line of this method sorts
    // ungrouped levels the other way, highest first.
    if (m_clipGroup != 0)
        return m_index < other.m_index;
    unsigned const prime = CalculatePrimeOrder();
    unsigned const otherPrime = other.CalculatePrimeOrder();
    if (prime != otherPrime)
        return prime < otherPrime;
    // Depth is compared only for elements of prime order 1 and effects overridden to 1.
    if (prime == 1) {
        float const z = QuantisedDepth(m_matrix);
        float const otherZ = QuantisedDepth(other.m_matrix);
        if (z != otherZ)
            return z < otherZ;
    }
    return m_index > other.m_index;
}

unsigned AS_DopeSheetRenderData::LevelInfo::CalculatePrimeOrder() const
{
    if (!m_level)
        return 0;
    switch (m_level->GetType()) {
    case kVectorLevelType:
    case kBitmapLevelType:
    case kMediaLinkLevelType:
        // Yields 1 or 4 by element type, so pegs (2) and cameras (3) sort between the two, and
        // sounds (5) after them.
        return ElementPrimeOrder(m_level);
    case kSoundLevelType:
        return 5;
    case kPegLevelType:
        return 2;
    case kCameraLevelType:
        return 3;
    case kEffectLevelType:
        return static_cast<unsigned>(m_primeOrderOverride);
    default:
        return 0;
    }
}

bool AS_DopeSheetRenderData::LevelInfo::NeedDepth() const
{
    unsigned const prime = CalculatePrimeOrder();
    return prime >= 1 && prime <= 3;
}

bool AS_DopeSheetRenderData::LevelInfo::NeedDepthClipping() const
{
    return m_level && !dynamic_cast<const AS_BaseLevelElement*>(m_level) && m_level->GetType() != kEffectLevelType;
}

AS_DopeSheetRenderData::~AS_DopeSheetRenderData() = default;

void AS_DopeSheetRenderData::Clear()
{
    // The frame and the palette list are kept, so the object can be filled again.
    m_renderList.clear();
    m_nested.clear();
    m_boundingCube.Reset();
}

void AS_DopeSheetRenderData::UpdateBoundingCube(const SP_Cube& cube)
{
    // An empty cube leaves the bounds as they are.
    if (cube.IsEmpty())
        return;
    VS_Vector min;
    VS_Vector max;
    cube.GetMinCorner(min);
    cube.GetMaxCorner(max);
    UpdateBoundingCube(min, max);
}

void AS_DopeSheetRenderData::UpdateBoundingCube(const VS_Vector& first, const VS_Vector& second)
{
    m_boundingCube.ExtendToInclude(first);
    m_boundingCube.ExtendToInclude(second);
}

void AS_DopeSheetRenderData::GetBoundingCube(VS_Vector& min, VS_Vector& max) const
{
    m_boundingCube.GetMinCorner(min);
    m_boundingCube.GetMaxCorner(max);
}

AS_DopeSheetRenderData* AS_DopeSheetRenderData::CreateNestedRenderData()
{
    auto nested = std::make_unique<AS_DopeSheetRenderData>();
    nested->m_paletteList = m_paletteList;
    nested->m_frame = m_frame;
    m_nested.push_back(std::move(nested));
    // The object stays owned by m_nested, so the caller must not delete it. It lives on the heap,
    // so the pointer survives growth of the list and a Merge into another collection, but not
    // Clear.
    return m_nested.back().get();
}

void AS_DopeSheetRenderData::Merge(AS_DopeSheetRenderData& other, unsigned int offset)
{
    // Copied because the index is part of the sort key and must change before the insert. With
    // offset 10, index 3 becomes 13.
    for (LevelInfo entry : other.m_renderList) {
        entry.m_index += static_cast<int>(offset);
        m_renderList.insert(entry);
    }
    other.m_renderList.clear();
    for (auto& nested : other.m_nested)
        m_nested.push_back(std::move(nested));
    // Also drops the emptied pointers that the moves left in other's nested list.
    other.Clear();
}
