#pragma once

#include "graphics/canvas/VS_CanvasObjId.h"
#include "graphics/color/CM_ColorVersion.h"
#include "graphics/color/CM_GradientData.h"

#include <cstdint>
#include <vector>

// A solid colour, linear gradient or radial gradient, each version held as a list of markers. A gradient keeps its
// markers in ascending position order; a solid colour made through AddColorMarker holds two markers of its colour,
// at the given position and at 1.0. Marker ids within a colour never repeat.
//
// From construction to destruction the colour owns one entry in the canvas-object cache: the gradient shader the
// rendering back end made for it, under an id of its own. That id is not stored; a loaded colour gets a new one.
//
// Stored as the colour type (signed 32-bit), then the body of CM_ColorVersion.
class CM_Color : public CM_ColorVersion<std::vector<CM_GradientData>>
{
public:
    enum enColorType : std::int32_t
    {
        kSolid = 0,
        kLinearGradient = 1,
        kRadialGradient = 2,
    };

    struct GradientDataLessThan
    {
        bool operator()(CM_GradientData const& a, CM_GradientData const& b) const
        {
            return a.m_position < b.m_position;
        }
    };
    struct GradientDataGreaterThan
    {
        double m_position;
        explicit GradientDataGreaterThan(double position) : m_position(position) {}
        bool operator()(CM_GradientData const& marker) const { return marker.m_position > m_position; }
    };
    struct GradientDataEqual
    {
        std::int32_t m_markerId;
        explicit GradientDataEqual(std::int32_t markerId) : m_markerId(markerId) {}
        bool operator()(CM_GradientData const& marker) const { return marker.m_markerId == m_markerId; }
    };

    // A solid colour with one empty version.
    CM_Color();
    // One empty version; keepId false gives the colour a newly generated id.
    CM_Color(UT_String const& name, enColorType type, long long id, bool keepId);
    ~CM_Color() override;

    void Load(CPersistentStore& store) override;
    void Store(CPersistentStore& store) const override;

    int GetKindOfColor() const override { return kColor; }
    // Every marker of the current version is opaque (an empty version counts as opaque).
    bool IsOpaque() const override;

    // Gives a copy of the marker the next marker id and puts it into the current version; returns the last id given.
    int AddColorMarker(CM_GradientData const& marker);
    // Erases the marker with that id from the current version (it must be there); returns the position after it.
    std::vector<CM_GradientData>::iterator RemoveColorMarker(int markerId);
    // A copy of the current version's marker with that id (it must be there).
    CM_GradientData GetColorMarker(int markerId) const;
    // Overwrites the current version's marker that has the given marker's id, sorting again when its position
    // changed. The flag is not used.
    void ModifyColorMarker(CM_GradientData const& marker, bool notify);

    // The current version, the type and a marker counter past other's.
    void ModifyColor(CM_Color const& other);
    // Every version and a marker counter past other's; the type stays.
    void CopyValues(CM_Color const& other);

    enColorType GetColorType() const { return m_colorType; }
    void ChangeColorType(enColorType type) { m_colorType = type; }

    // The colour of the first marker of the current version.
    CM_Rgba GetColor() const;
    // The colour at position t along the gradient: the first marker's below 0, the last marker's above 1, in
    // between the channels (alpha too) interpolated between the markers around t.
    CM_Rgba GetColor(double t) const;

    // Raises the marker counter past id.
    void UpdateMarkerID(int markerId);
    int GetMarkerCounter() const { return m_markerCounter; }
    // Sorts the current version by position; markers at the same position may change places.
    void Sort();

    VS_CanvasObjId GetCanvasObjId() const { return m_canvasObjId; }

private:
    void RegisterShader();
    std::vector<CM_GradientData>::iterator FindMarker(int markerId);
    int NextMarkerId();

    enColorType m_colorType = kSolid;
    std::int32_t m_markerCounter = 0;
    VS_CanvasObjId m_canvasObjId;
};
