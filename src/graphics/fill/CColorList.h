#pragma once

#include "foundation/shared/UT_SharedPtr.h"
#include "graphics/color/CM_ColorId_t.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_GraphicOpsColorTransform.h"

#include <map>
#include <vector>

// A colour transform that draws every palette colour in an index colour of its own, so that a picture rendered
// through it can be traced and its pixel values turned back into colours. The first colour met gets index 1; index 0
// means no colour. Indices stay valid for the list's lifetime.
class CColorList : public GR_GraphicOpsColorTransform
{
public:
    CColorList() = default;
    CColorList(const CColorList&) = delete;
    CColorList& operator=(const CColorList&) = delete;
    ~CColorList() override;

    using GR_GraphicOpsColorTransform::GetColor;

    // The opaque index colour of a palette colour, registering the colour on first sight: red is the index's low
    // byte, green the next, blue the third, so that a 24-bit rendering reads the index back with the first byte
    // highest. A null colour is index 0.
    VS_RGBA GetColor(const CM_BaseColorObj* color) override;
    // The colour with index i (from 1); empty for any other value.
    UT_SharedPtr<GR_Color> GetColorObj(unsigned int index) const;
    unsigned int GetColorCount() const { return static_cast<unsigned int>(m_colors.size()); }

private:
    std::vector<UT_SharedPtr<GR_Color>> m_colors;
    std::map<CM_ColorId_t, unsigned int> m_indexById;
};
