#pragma once

#include "graphics/canvas/VS_RGBA.h"
#include "graphics/color/GR_PaletteResolver.h"

class CM_BaseColorObj;

// The colour transform of a drawing context: every colour the context draws passes through it. The base multiplies
// and offsets the four channels; derived transforms wash, highlight or replace colours, and the picking transform
// replaces every colour by the index colour of the object being drawn.
class GR_GraphicOpsColorTransform
{
public:
    GR_GraphicOpsColorTransform() = default;
    GR_GraphicOpsColorTransform(const GR_GraphicOpsColorTransform&) = default;
    GR_GraphicOpsColorTransform& operator=(const GR_GraphicOpsColorTransform&) = default;
    virtual ~GR_GraphicOpsColorTransform();

    // A colour object the transform stands for, when it has one; null in the base.
    virtual const CM_BaseColorObj* GetColorObj(const CM_ColorId_t& id);
    // The display colour of a palette colour object: a plain colour through ApplyColorTransform; a texture, or no
    // object, opaque black untransformed.
    virtual VS_RGBA GetColor(const CM_BaseColorObj* color);
    // The display colour of a 0x00BBGGRR value, taken as opaque.
    virtual VS_RGBA GetColor(int value);
    virtual bool NeedColorId() const;
    virtual bool ShadeTextures() const;
    // Each channel k becomes input_k * m_multipliers[k] + m_offsets[k], clamped to 0..255 and truncated. The last
    // colour is cached: runs of one colour cost one computation.
    virtual VS_RGBA ApplyColorTransform(VS_RGBA color) const;
    // out[i] = ApplyColorTransform(in[i]) for every colour in [in, end).
    virtual void ApplyColorTransform(const VS_RGBA* in, const VS_RGBA* end, VS_RGBA* out) const;
    // The same for a colour drawn under a palette colour id; the base ignores the id.
    virtual VS_RGBA ApplyColorTransform(const CM_ColorId_t& id, VS_RGBA color) const;
    virtual bool IsNormalColorTransform() const;

    // Only a normal transform with multipliers 1 and offsets 0 changes nothing, so callers may skip it.
    bool IsIdentityColorTransform() const;

    // Red, green, blue, alpha. Callers set them directly after construction.
    float m_multipliers[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_offsets[4] = {0.0f, 0.0f, 0.0f, 0.0f};

private:
    mutable bool m_cacheValid = false;
    mutable VS_RGBA m_cachedInput;
    mutable VS_RGBA m_cachedOutput;
};
