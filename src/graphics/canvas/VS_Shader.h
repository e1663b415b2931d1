#pragma once

#include "graphics/vector/VS_Vector.h"

#include <cstdint>

class VS_Canvas;
class VS_ColorTransform;

// The base of every drawable the canvas-object cache keeps: recorded objects and the gradient and texture fills.
// The producer stamps a drawable with a time and marks it dirty when what it was built from changes; a dirty drawable
// draws nothing until it is built again.
class VS_Shader
{
public:
    VS_Shader() = default;
    VS_Shader(VS_Shader const&) = delete;
    VS_Shader& operator=(VS_Shader const&) = delete;
    virtual ~VS_Shader();

    // Plays onto the canvas through the transform (none: the recorded colours). With cull set, primitives whose
    // vertices lie wholly outside min..max (x and y) are skipped. mask selects the flat objects drawn.
    virtual void Draw(VS_Canvas* canvas, VS_ColorTransform* transform, bool cull, VS_Vector const& min,
                      VS_Vector const& max, unsigned char mask) = 0;
    // The area a stencil for this shader must cover; false when no limit is known.
    virtual bool GetStencilRegion(VS_Vector const& min, VS_Vector const& max, VS_Vector& regionMin,
                                  VS_Vector& regionMax) const;
    // Roughly the bytes the drawable keeps.
    virtual int UsedMemory() const = 0;
    virtual void SetDirty(bool dirty);
    virtual void SetColorDirty(bool dirty);
    // Let go of uploaded textures, and upload them again, when display settings that affect them change.
    virtual void FlushTexture();
    virtual void LoadTexture(VS_Canvas* canvas);

    bool IsDirty() const { return m_dirty; }
    bool IsColorDirty() const { return m_colorDirty; }
    uint32_t GetTimeStamp() const { return m_timeStamp; }
    void SetTimeStamp(uint32_t stamp) { m_timeStamp = stamp; }

private:
    uint32_t m_timeStamp = 0;
    bool m_dirty = false;
    bool m_colorDirty = false;
};
