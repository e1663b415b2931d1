#include "document/scene/AS_BaseLevelElement.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "foundation/persist/CPersistentStore.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/VS_Matrix.h"

CPersistentStore& operator<<(CPersistentStore& store, const AS_ElementPoint& point)
{
    point.Store(store);
    return store;
}

CPersistentStore& operator>>(CPersistentStore& store, AS_ElementPoint& point)
{
    point.Load(store);
    return store;
}

AS_BaseLevelElement::AS_BaseLevelElement(AS_DopeSheetLevelType type, DopeSheetLevelId id, AS_CommonLevel* common)
    : AS_ClonableLevel(type, id, common), m_scaleNS(id == kNoLevelId ? 0.0 : 1.0),
      m_scaleEW(id == kNoLevelId ? 0.0 : 1.0)
{
}

AS_BaseLevelElement::~AS_BaseLevelElement() = default;

GR_Box2d AS_BaseLevelElement::GetTransformedBBox(int frame, const VS_Matrix& matrix)
{
    GR_Box2d const box = GetBBox(frame);
    GR_Box2d transformed;
    if (box.IsEmpty())
        return transformed;
    for (double const x : {box.GetMin().x, box.GetMax().x}) {
        for (double const y : {box.GetMin().y, box.GetMax().y}) {
            VS_Vector const image =
                matrix.TransformVector(VS_Vector{static_cast<float>(x), static_cast<float>(y), 0.0f});
            transformed.AddClosed(GR_Point2d(image.x, image.y));
        }
    }
    return transformed;
}

bool AS_BaseLevelElement::CanBuildDisplayList() const
{
    return false;
}

void AS_BaseLevelElement::ClearModifiedFlag(bool) {}

void AS_BaseLevelElement::PropertyStore(CPersistentStore& store) const
{
    store << m_offset << m_rotationPivot << m_scalePivot << m_fourthPoint;
    store << static_cast<std::int32_t>(0);
    store << m_rotation << m_scaleNS << m_scaleEW;
    store << static_cast<std::int32_t>(m_elementType) << m_proportionalScaling;
}

void AS_BaseLevelElement::CreateDragProperties(DD_DragDataStore* store) const
{
    PropertyStore(store->GetStore());
}

void AS_BaseLevelElement::DropProperties(DD_DragDataStore* store, bool apply)
{
    if (apply && store)
        PropertyLoad(store->GetStore());
}

void AS_BaseLevelElement::PropertyLoad(CPersistentStore& store)
{
    std::int32_t ignored = 0;
    std::int32_t elementType = 0;
    store >> m_offset >> m_rotationPivot >> m_scalePivot >> m_fourthPoint >> ignored;
    store >> m_rotation >> m_scaleNS >> m_scaleEW >> elementType >> m_proportionalScaling;
    m_elementType = static_cast<enElementType_t>(elementType);
}

void AS_BaseLevelElement::CloneData(AS_BaseLevelElement* target) const
{
    target->m_offset = m_offset;
    target->m_rotationPivot = m_rotationPivot;
    target->m_scalePivot = m_scalePivot;
    target->m_fourthPoint = m_fourthPoint;
    target->m_rotation = m_rotation;
    target->m_scaleNS = m_scaleNS;
    target->m_scaleEW = m_scaleEW;
    target->m_elementType = m_elementType;
    target->m_proportionalScaling = m_proportionalScaling;
}
