#pragma once

#include "document/motion/C3DPoint.h"
#include "document/scene/AS_ClonableLevel.h"
#include "graphics/vector/GR_Box2d.h"

#include <cstdint>

class DD_DragDataStore;
class GR_BezierPath2d;

// A level placed in the scene as an element (drawing and media-link levels): its position, pivots, rotation and
// scales, which do not change over time. The element properties are stored by the kinds that have them, from their
// own Load and Store (PropertyStore, PropertyLoad), in this order: offset, rotation pivot, scale pivot, fourth point
// (three f32 each), an i32 written as 0 and ignored, rotation, scale north-south, scale east-west (doubles), element
// type (i32) and proportional scaling (one byte).
class AS_BaseLevelElement : public AS_ClonableLevel
{
public:
    // Kept, stored and copied; its meaning belongs to the element panel and the views that draw elements.
    enum enElementType_t : std::int32_t
    {
        kElementType0 = 0,
        kElementType1 = 1,
        kElementType2 = 2,
    };

    ~AS_BaseLevelElement() override;

    // The box of the element's content at a frame; empty for frames without content.
    virtual GR_Box2d GetBBox(int frame) const = 0;
    // The box of GetBBox taken through the matrix: the axis-aligned box of its four corners.
    virtual GR_Box2d GetTransformedBBox(int frame, const VS_Matrix& matrix);
    virtual bool IsIntersecting(int frame, const GR_BezierPath2d& path) const = 0;
    virtual bool CanBuildDisplayList() const;
    void ClearModifiedFlag(bool flag) override;
    // The placement of the element: scaled about the scale pivot, turned about the rotation pivot, then moved by
    // the offset. Element properties do not change over time, so the frame is not used.
    void GetMatrix(VS_Matrix& matrix, double frame) override;

    void PropertyStore(CPersistentStore& store) const;
    void PropertyLoad(CPersistentStore& store);
    // A drag carries the element properties after the level's own; they are read, and applied, only when asked.
    void CreateDragProperties(DD_DragDataStore* store) const;
    void DropProperties(DD_DragDataStore* store, bool apply) override;
    // Copies every element property into the target.
    void CloneData(AS_BaseLevelElement* target) const;

    const C3DPoint& GetOffset() const { return m_offset; }
    void SetOffset(const C3DPoint& offset) { m_offset = offset; }
    const C3DPoint& GetRotationPivot() const { return m_rotationPivot; }
    void SetRotationPivot(const C3DPoint& pivot) { m_rotationPivot = pivot; }
    const C3DPoint& GetScalePivot() const { return m_scalePivot; }
    void SetScalePivot(const C3DPoint& pivot) { m_scalePivot = pivot; }
    const C3DPoint& GetFourthPoint() const { return m_fourthPoint; }
    void SetFourthPoint(const C3DPoint& point) { m_fourthPoint = point; }
    double GetRotation() const { return m_rotation; }
    void SetRotation(double degrees) { m_rotation = degrees; }
    double GetScaleNS() const { return m_scaleNS; }
    void SetScaleNS(double scale) { m_scaleNS = scale; }
    double GetScaleEW() const { return m_scaleEW; }
    void SetScaleEW(double scale) { m_scaleEW = scale; }
    enElementType_t GetElementType() const { return m_elementType; }
    void SetElementType(enElementType_t type) { m_elementType = type; }
    bool IsProportionalScaling() const { return m_proportionalScaling; }
    void SetProportionalScaling(bool proportional) { m_proportionalScaling = proportional; }

protected:
    // A level built without id (for the type registry) starts with every property zero, scales included; one built
    // with an id starts at unit scale.
    AS_BaseLevelElement(AS_DopeSheetLevelType type, DopeSheetLevelId id, AS_CommonLevel* common);

private:
    C3DPoint m_offset;
    C3DPoint m_rotationPivot;
    C3DPoint m_scalePivot;
    C3DPoint m_fourthPoint;
    double m_rotation = 0.0;
    double m_scaleNS;
    double m_scaleEW;
    enElementType_t m_elementType = kElementType0;
    bool m_proportionalScaling = false;
};
