#pragma once

#include "graphics/canvas/VS_CanvasObjId.h"
#include "graphics/canvas/VS_RGBA.h"

// How the colours of a recording are altered while it plays (washes, highlights, picking colours). A transform that
// needs a reference maps colours differently per reference: the value of the enclosing flat object.
class VS_ColorTransform
{
public:
    VS_ColorTransform() = default;
    VS_ColorTransform(const VS_ColorTransform&) = delete;
    VS_ColorTransform& operator=(const VS_ColorTransform&) = delete;
    virtual ~VS_ColorTransform();

    // Whether textures are shaded too.
    virtual bool ShadeTexture() const = 0;
    // out[i] = the transform of in[i] for every colour of [in, end).
    virtual void ApplyColorTransform(const VS_RGBA* in, const VS_RGBA* end, VS_RGBA* out) = 0;
    virtual VS_RGBA ApplyColorTransform(const VS_RGBA& color) = 0;
    virtual bool NeedReference() = 0;
    virtual void SetReference(unsigned reference) = 0;
    // The cache id of the shader of the current reference, 0 when there is none.
    virtual VS_CanvasObjId GetColorId() = 0;
};

// Writes the transform of the colour at in into count entries from out: every colour of a primitive takes the value
// of the primitive's first colour.
void ApplyColorTransform(VS_ColorTransform* transform, const VS_RGBA* in, VS_RGBA* out, int count);
