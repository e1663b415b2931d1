#pragma once

#include "graphics/context/GR_ManipulableObj.h"

class GR_TextLayer;

// What a picking pass answers for a text layer: the selection tools read the picked layer from it. The layer is not
// owned.
class GR_TextLayerData : public GR_ManipulableObj
{
public:
    GR_TextLayerData() = default;
    explicit GR_TextLayerData(GR_TextLayer* textLayer) : m_textLayer(textLayer) {}
    GR_TextLayerData(const GR_TextLayerData&) = default;
    GR_TextLayerData& operator=(const GR_TextLayerData&) = default;
    ~GR_TextLayerData() override;

    GR_TextLayer* GetTextLayer() const { return m_textLayer; }

private:
    GR_TextLayer* m_textLayer = nullptr;
};
