#pragma once

#include "graphics/canvas/VS_RGBA.h"
#include "graphics/canvas/VS_Shader.h"

class CM_Color;
class VS_CanvasObjBuilder;

// Fills shapes with the linear or radial gradient of a colour, in gradient space: a linear gradient runs along x from
// 0 to 1 and is constant along y; a radial one runs outwards from the origin with the marker positions as radii. The
// caller's model matrix maps gradient space into the drawing and the caller clips to the filled region. It reads the
// colour's current markers at every draw, so it keeps no built state.
class VS_GradientShader : public VS_Shader
{
public:
    // Keeps the pointer: the colour must outlive the shader.
    explicit VS_GradientShader(CM_Color* color);
    ~VS_GradientShader() override;

    void Draw(VS_Canvas* canvas, VS_ColorTransform* transform, bool cull, VS_Vector const& min, VS_Vector const& max,
              unsigned char mask) override;
    // Linear: min..max widened along x to cover 0..1. Radial: the square around the circle through the farthest
    // corner of min..max.
    bool GetStencilRegion(VS_Vector const& min, VS_Vector const& max, VS_Vector& regionMin,
                          VS_Vector& regionMax) const override;
    int UsedMemory() const override { return 100; }

    CM_Color* GetColor() const { return m_color; }
    bool IsLinear() const;

    void DrawLinearGradient(VS_Canvas* canvas, VS_ColorTransform* transform, VS_Vector const& min,
                            VS_Vector const& max);
    void DrawCircularGradient(VS_Canvas* canvas, VS_ColorTransform* transform, VS_Vector const& min,
                              VS_Vector const& max);
    // A ring from inner to outer radius around the origin (a disc when inner is 0), shaded from the inner colour to
    // the outer one, in 256 steps.
    static void DrawCircle(VS_CanvasObjBuilder* builder, float inner, float outer, VS_RGBA innerColor,
                           VS_RGBA outerColor);
    // The radius from the origin that reaches every corner of min..max.
    static float CoveringRadius(VS_Vector const& min, VS_Vector const& max);

private:
    CM_Color* m_color;
};
