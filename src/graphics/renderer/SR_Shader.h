#pragma once

#include "graphics/renderer/SR_Colour.h"
#include "graphics/renderer/SR_Matrix.h"
#include "graphics/renderer/SR_Texture.h"
#include "graphics/vector/GR_Matrix2x3.h"
#include "graphics/vector/GR_Point2d.h"

#include <cstdint>
#include <memory>
#include <vector>

// The colour of a filled shape at a pixel, premultiplied. A transparent shader may give alpha below 1, so its
// colours are added with alpha.
class SR_Shader
{
public:
    virtual ~SR_Shader();

    virtual void Shade(const GR_Point2d& pixel, SR_Colour& out) const = 0;
    // Around the shading of a row.
    virtual void Lock() {}
    virtual void Unlock() {}
    virtual bool IsConstant() const { return false; }
    // Whether the colours come from a texture, whose caches are not to be read by two threads at once.
    virtual bool ReadsTexture() const { return false; }
    virtual void SetAdditiveColourTransform(float /*r*/, float /*g*/, float /*b*/, float /*a*/) {}
    virtual void SetMultiplicativeColourTransform(float /*r*/, float /*g*/, float /*b*/, float /*a*/) {}

    bool IsTransparent() const { return m_transparent != 0; }
    void SetTransparent(bool transparent) { m_transparent = transparent; }

private:
    int32_t m_transparent = 0;
};

// The colour transform is applied by the renderer before it makes the colour.
class SR_ConstantShader : public SR_Shader
{
public:
    explicit SR_ConstantShader(const SR_Colour& colour, bool transparent = false) : m_colour(colour)
    {
        SetTransparent(transparent);
    }

    void Shade(const GR_Point2d& /*pixel*/, SR_Colour& out) const override { out = m_colour; }
    bool IsConstant() const override { return true; }

private:
    SR_Colour m_colour;
};

// A shader that maps the pixel back into the shape's model space and from there into its own texture space, and may
// carry a colour transform.
class SR_TextureSpaceDependentShader : public SR_Shader
{
public:
    SR_TextureSpaceDependentShader(const GR_Matrix2x3& modelToTexture, const SR_Matrix& pixelToModel);

    GR_Point2d ScreenSpaceToTextureSpace(const GR_Point2d& pixel) const;
    void SetAdditiveColourTransform(float r, float g, float b, float a) override;
    void SetMultiplicativeColourTransform(float r, float g, float b, float a) override;
    // c premultiplied, through the colour transform when there is one; colour channels are left unclamped.
    void Transform(const SR_ColourNonPreMul& c, SR_Colour& out) const;
    bool HasColourTransform() const { return m_hasColourTransform != 0; }

private:
    SR_Matrix m_pixelToModel;
    GR_Matrix2x3 m_modelToTexture;
    int32_t m_hasColourTransform = 0;
    SR_ColourNonPreMul m_additive{0, 0, 0, 0};
    SR_ColourNonPreMul m_multiplicative{1, 1, 1, 1};
};

class SR_GradientShader : public SR_TextureSpaceDependentShader
{
public:
    // A stop: blue, green, red on 0..255 and alpha on 0..1, not premultiplied, then its position.
    struct ColourPos
    {
        SR_ColourNonPreMul colour;
        float position = 0.0f;
    };

    SR_GradientShader(const GR_Matrix2x3& modelToTexture, const SR_Matrix& pixelToModel,
                      const std::vector<ColourPos>& stops, bool radial);

protected:
    // The gradient's parameter at a pixel: the distance from the texture origin when radial, else u.
    float Parameter(const GR_Point2d& pixel) const;

private:
    int32_t m_radial = 0;
};

class SR_GradientShaderDual : public SR_GradientShader
{
public:
    SR_GradientShaderDual(const GR_Matrix2x3& modelToTexture, const SR_Matrix& pixelToModel,
                          const std::vector<ColourPos>& stops, bool radial);

    void Shade(const GR_Point2d& pixel, SR_Colour& out) const override;

private:
    float m_low = 0.0f;
    float m_high = 0.0f;
    float m_range = 0.0f;
    SR_ColourNonPreMul m_lowColour{0, 0, 0, 1};
    SR_ColourNonPreMul m_highColour{0, 0, 0, 1};
};

class SR_GradientShaderMultiple : public SR_GradientShader
{
public:
    // The stops as a balanced search tree by position, each node linked to its neighbours in position order.
    class ColourTree
    {
    public:
        ColourTree(const std::vector<ColourPos>& stops, int lo, int hi);

        const ColourTree* First() const;
        const ColourTree* Last() const;
        void Search(float t, SR_ColourNonPreMul& out) const;

    private:
        SR_ColourNonPreMul m_colour;
        float m_position;
        const ColourTree* m_next = nullptr;
        const ColourTree* m_previous = nullptr;
        std::unique_ptr<ColourTree> m_left;
        std::unique_ptr<ColourTree> m_right;
    };

    SR_GradientShaderMultiple(const GR_Matrix2x3& modelToTexture, const SR_Matrix& pixelToModel,
                              const std::vector<ColourPos>& stops, bool radial);
    ~SR_GradientShaderMultiple() override;

    void Shade(const GR_Point2d& pixel, SR_Colour& out) const override;

private:
    std::unique_ptr<ColourTree> m_tree;
};

// Texture space footprint of one pixel step, in u and in v.
struct SR_Footprint
{
    float u = 0.0f;
    float v = 0.0f;
};

// A bitmap texture placed in the shape's model space. Texture row 0 is at v = 1.
class SR_BitMapShader : public SR_TextureSpaceDependentShader
{
public:
    SR_BitMapShader(const GR_Matrix2x3& modelToTexture, const SR_Matrix& pixelToModel, const SR_TextureKey& key,
                    const BM_Bitmap* bitmap, bool tile, bool filter, SR_TextureManager* manager);
    ~SR_BitMapShader() override;

    void Shade(const GR_Point2d& pixel, SR_Colour& out) const override;
    void Lock() override { m_texture->Lock(); }
    void Unlock() override { m_texture->Unlock(); }
    bool ReadsTexture() const override { return true; }
    SR_Footprint GetFootprint() const { return m_footprint; }
    const SR_Texture* GetTexture() const { return m_texture; }

private:
    SR_Footprint m_footprint;
    SR_Texture* m_texture;
    int32_t m_filter;
    int32_t m_tile;
};

// An inner shader's colour thinned by the red channel of a texture.
class SR_AlphaTextureShader : public SR_TextureSpaceDependentShader
{
public:
    SR_AlphaTextureShader(SR_Shader* inner, const GR_Matrix2x3& modelToTexture, const SR_Matrix& pixelToModel,
                          const SR_TextureKey& key, const BM_Bitmap* bitmap, bool filter, bool tile,
                          SR_TextureManager* manager);
    ~SR_AlphaTextureShader() override;

    void Shade(const GR_Point2d& pixel, SR_Colour& out) const override;
    void Lock() override;
    void Unlock() override;
    bool ReadsTexture() const override { return true; }
    void SetAdditiveColourTransform(float r, float g, float b, float a) override;
    void SetMultiplicativeColourTransform(float r, float g, float b, float a) override;

private:
    std::unique_ptr<SR_Shader> m_inner;
    SR_Footprint m_footprint;
    SR_Texture* m_texture;
    int32_t m_tile;
};
