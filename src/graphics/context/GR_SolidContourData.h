#pragma once

#include "graphics/context/GR_ManipulableObj.h"

class GR_Contour;
class GR_Layer;

// A filled contour of a layer, as a picking pass reports it. Valid while the drawing is not edited.
class GR_SolidContourData : public GR_ManipulableObj
{
public:
    GR_SolidContourData() = default;
    GR_SolidContourData(GR_Contour* contour, GR_Layer* layer) : m_contour(contour), m_layer(layer) {}
    GR_SolidContourData(const GR_SolidContourData&) = default;
    GR_SolidContourData& operator=(const GR_SolidContourData&) = default;
    ~GR_SolidContourData() override;

    GR_Contour* GetContour() const { return m_contour; }
    GR_Layer* GetLayer() const { return m_layer; }

private:
    GR_Contour* m_contour = nullptr;
    GR_Layer* m_layer = nullptr;
};
