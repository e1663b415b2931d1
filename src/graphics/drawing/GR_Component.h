#pragma once

#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_StrokeSet.h"
#include "graphics/drawing/GR_StrokeTable.h"
#include "graphics/vector/GR_Box2d.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/GR_Segment2d.h"

#include <cstdint>
#include <vector>

class CGraphicOps;
class GR_Contour;

// A connected piece of a layer's planar graph: one outline contour (its outer boundary) and its inner contours (the
// faces it encloses). A component that lies inside an inner contour of another component is that contour's child.
// Components are made and owned by their layer's topology; contours are owned by the layer.
class GR_Component
{
public:
    GR_Component();
    GR_Component(const GR_Component&) = delete;
    GR_Component& operator=(const GR_Component&) = delete;
    ~GR_Component();

    uint64_t GetSerial() const { return m_serial; }
    // Its oldest stroke (creation serial, then address), which orders the components as a build of the whole layer
    // makes them: each starts at the oldest stroke not yet walked. Only compared, never reached through.
    struct FirstStroke
    {
        uint64_t m_serial = 0;
        const void* m_stroke = nullptr;
        auto operator<=>(const FirstStroke&) const = default;
    };
    const FirstStroke& GetFirstStroke() const { return m_firstStroke; }
    void SetFirstStroke(const FirstStroke& first) { m_firstStroke = first; }
    // The contours other than the outline, in creation order.
    const std::vector<GR_Contour*>& GetInnerContours() const { return m_innerContours; }
    GR_Contour* GetOutlineContour() const { return m_outline; }
    // The contour of another component directly around this one; null at the top level.
    GR_Contour* GetParentContour() const { return m_parentContour; }
    void SetParentContour(GR_Contour* contour) { m_parentContour = contour; }
    // Union of the boxes of all its contours.
    const GR_Box2d& GetBox() const { return m_box; }
    // Union of the inner boxes (curve end points only) of all its contours.
    const GR_Box2d& GetInnerBox() const { return m_innerBox; }

    // Adds a contour to the inner contours (unless it is the outline) and to both boxes.
    void InsertContour(GR_Contour* contour);
    // Chooses the outline: the contour on the outer side of the lowest crossing of a line across the component. The
    // table is work room for the strokes met, emptied first: a layer's build passes one table to all its components.
    // The walk that made the component may lend the boxes it took of the strokes.
    void FindOutlineContour(GR_StrokeTable<bool>& seen, const GR_Contour::KeptStrokeBoxes* kept = nullptr);

    // The first point of the outline's start stroke (of the first inner contour without outline); false without
    // contours.
    bool GetPointOnComponent(GR_Point2d& point) const;
    void GetComponentStrokes(GR_StrokeSet& strokes) const;
    // Whether the component lies inside the contour: the contour's box holds the component's inner box and the
    // contour contains the component's point (non-zero winding).
    bool IsInside(const GR_Contour& contour) const;
    // Whether every inner contour is opaque; true without inner contours.
    bool IsOpaque(const CGraphicOps& context) const;
    // A line across the component, 1/2048 inside the side of its inner box, so that it passes through no point of
    // the 1/1024 grid; vertical when the inner box is wider than tall. False when it has no extent at all.
    bool GetLineThrough(GR_Segment2d& line, bool& vertical) const;

private:
    uint64_t m_serial;
    FirstStroke m_firstStroke;
    std::vector<GR_Contour*> m_innerContours;
    GR_Contour* m_outline = nullptr;
    GR_Contour* m_parentContour = nullptr;
    GR_Box2d m_box;
    GR_Box2d m_innerBox;
};
