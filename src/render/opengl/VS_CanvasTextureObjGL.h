#pragma once

#include "graphics/canvas/VS_CanvasTextureObj.h"

// An OpenGL texture name as a canvas texture; it owns the name and deletes the texture with itself. A clamped
// texture (a bitmap tile) never samples across its own edges; the others repeat.
class VS_CanvasTextureObjGL : public VS_CanvasTextureObj
{
public:
    explicit VS_CanvasTextureObjGL(unsigned name, bool clamped = false) : m_name(name), m_clamped(clamped) {}
    ~VS_CanvasTextureObjGL() override;

    void MakeCurrent() const override;
    unsigned GetName() const { return m_name; }
    bool IsClamped() const { return m_clamped; }

private:
    unsigned m_name;
    bool m_clamped;
};
