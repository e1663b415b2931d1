/*
 * Keeps the fixed placement of a scene element and carries it to and from stores, drags and other
 * elements. PropertyStore, PropertyLoad and CloneData each go through the same nine members, so a
 * new property has to be added to all three, at the same place in the store and load order. The
 * drag methods reuse the store and load pair on the drag's own store. GetMatrix turns the
 * placement into a matrix and leaves the fourth point and the element type out of it.
 */
#include "document/scene/AS_BaseLevelElement.h"

#include "document/dragdrop/DD_DragDataStore.h"
#include "document/motion/SP_Utils.h"
#include "foundation/persist/CPersistentStore.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/VS_Matrix.h"
#include "graphics/vector/VS_Vector.h"

#include <cmath>

namespace {

// A pivot acts in the element's plane: its depth is not used.
VS_Vector PlaneOf(const C3DPoint& point)
{
    return VS_Vector(point.GetX(), point.GetY(), 0.0f);
}

} // namespace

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
    // An empty box has no corners to transform, so the result stays empty as well.
    if (box.IsEmpty())
        return transformed;
    // Two opposite corners would not do once the matrix rotates: the box (0,0)-(2,1) turned by 90
    // degrees counterclockwise becomes (-1,0)-(0,2), and its extremes come from different corners.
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

void AS_BaseLevelElement::GetMatrix(VS_Matrix& matrix, double)
{
    VS_Vector const translation(m_offset.GetX(), m_offset.GetY(), m_offset.GetZ());
    // East-west scales x and north-south scales y; depth is left at 1.
    VS_Vector const scale(static_cast<float>(m_scaleEW), static_cast<float>(m_scaleNS), 1.0f);
    // Whole turns are dropped and the sign is kept: 450 becomes 90 and -450 becomes -90.
    SP_Utils::ComposeStandardMatrix(matrix, translation, std::fmod(m_rotation, 360.0), 0.0, scale,
                                    PlaneOf(m_scalePivot), PlaneOf(m_rotationPivot));
}

void AS_BaseLevelElement::PropertyStore(CPersistentStore& store) const
{
    for (const C3DPoint* point : {&m_offset, &m_rotationPivot, &m_scalePivot, &m_fourthPoint})
        point->Store(store);
    // PropertyLoad reads this value into a local it ignores; without it every later field would be
    // read from the wrong place.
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
    for (C3DPoint* point : {&m_offset, &m_rotationPivot, &m_scalePivot, &m_fourthPoint})
        point->Load(store);
    store >> ignored;
    store >> m_rotation >> m_scaleNS >> m_scaleEW >> elementType >> m_proportionalScaling;
    // A number outside the named enumerators survives the cast and is stored again unchanged.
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
