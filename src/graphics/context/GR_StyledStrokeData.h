#pragma once

#include "graphics/context/GR_ManipulableObj.h"

class GR_Layer;
class GR_VectorStroke;

// A stroke of a layer, as a picking pass reports it. Valid while the drawing is not edited.
class GR_StyledStrokeData : public GR_ManipulableObj
{
public:
    GR_StyledStrokeData() = default;
    GR_StyledStrokeData(GR_VectorStroke* stroke, GR_Layer* layer) : m_stroke(stroke), m_layer(layer) {}
    GR_StyledStrokeData(const GR_StyledStrokeData&) = default;
    GR_StyledStrokeData& operator=(const GR_StyledStrokeData&) = default;
    ~GR_StyledStrokeData() override;

    GR_VectorStroke* GetStroke() const { return m_stroke; }
    GR_Layer* GetLayer() const { return m_layer; }

private:
    GR_VectorStroke* m_stroke = nullptr;
    GR_Layer* m_layer = nullptr;
};
