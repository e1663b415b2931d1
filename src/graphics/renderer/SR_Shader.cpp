/*
 * Computes the premultiplied colour of gradient and bitmap fills at a pixel. A shader carries the
 * pixel back through a projective matrix into model space and through a second matrix into texture
 * space, then picks a non-premultiplied colour there, from stops or from a texture. The colour
 * transform, if set, is applied to that colour, and premultiplying comes last. The textured
 * shaders measure a pixel's footprint while they are constructed, use it to get a shared texture
 * from the manager, and release that texture when destroyed.
 */
#include "graphics/renderer/SR_Shader.h"

#include <algorithm>
#include <cmath>

namespace {

// f = 0 gives from and f = 1 gives to. Alpha is mixed like the colour channels, before any
// premultiplying: halfway between blue 0 at alpha 1 and blue 200 at alpha 0 lies blue 100 at alpha
// 0.5, which premultiplies to 50.
SR_ColourNonPreMul InterpolateChannel(const SR_ColourNonPreMul& from, const SR_ColourNonPreMul& to, float f)
{
    return SR_ColourNonPreMul{from.blue + (to.blue - from.blue) * f, from.green + (to.green - from.green) * f,
                              from.red + (to.red - from.red) * f, from.alpha + (to.alpha - from.alpha) * f};
}

// How far one pixel step moves in texture space.
SR_Footprint MeasureFootprint(const SR_TextureSpaceDependentShader& shader)
{
    // Subtracting the image of pixel (0, 0) removes the translation and leaves the pure step.
    // Under perspective the step varies over the screen; the one at the origin is used for the
    // whole shape.
    const GR_Point2d p0 = shader.ScreenSpaceToTextureSpace(GR_Point2d(0, 0));
    const GR_Point2d px = shader.ScreenSpaceToTextureSpace(GR_Point2d(1, 0));
    const GR_Point2d py = shader.ScreenSpaceToTextureSpace(GR_Point2d(0, 1));
    // The larger of the x step and the y step counts, so rotation is covered too: if u moves 0.002
    // per pixel across and 0.01 per pixel down, the u footprint is 0.01.
    return SR_Footprint{float(std::max(std::fabs(px.x - p0.x), std::fabs(py.x - p0.x))),
                        float(std::max(std::fabs(px.y - p0.y), std::fabs(py.y - p0.y)))};
}

SR_Texture* MakeTexture(const SR_TextureKey& key, const BM_Bitmap* bitmap, const SR_Footprint& footprint, bool tile,
                        bool filter, SR_TextureManager* manager)
{
    // An unfiltered texture reads single source pixels at any scale, so the footprint matters to
    // the filtered kind alone.
    return filter ? SR_Texture::CreateFiltered(key, bitmap, footprint.u, footprint.v, tile, manager)
                  : SR_Texture::CreateUnfiltered(key, bitmap, tile, manager);
}

// The texture coordinates of a pixel, wrapped when tiled; false outside an untiled texture.
bool TextureCoordinates(const SR_TextureSpaceDependentShader& shader, const GR_Point2d& pixel, bool tile, float& u,
                        float& v)
{
    const GR_Point2d uv = shader.ScreenSpaceToTextureSpace(pixel);
    u = float(uv.x);
    v = float(uv.y);
    if (tile) {
        // Subtracting the floor also brings negative coordinates into range: -0.25 becomes 0.75,
        // and 2.25 becomes 0.25.
        u -= std::floor(u);
        v -= std::floor(v);
        return true;
    }
    // Both edges count as inside; the samplers map a coordinate of exactly 1 to the last row or
    // column.
    return u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f;
}

} // namespace

SR_Shader::~SR_Shader() = default;

SR_TextureSpaceDependentShader::SR_TextureSpaceDependentShader(const GR_Matrix2x3& modelToTexture,
                                                               const SR_Matrix& pixelToModel)
    : m_pixelToModel(pixelToModel), m_modelToTexture(modelToTexture)
{
}

GR_Point2d SR_TextureSpaceDependentShader::ScreenSpaceToTextureSpace(const GR_Point2d& pixel) const
{
    const SR_Matrix& m = m_pixelToModel;
    // The pixel is a row vector (x, y, 0, 1), so matrix row 2 drops out. Dividing by w undoes the
    // perspective, and it must happen before the texture matrix, which takes plain 2D points.
    const double w = pixel.x * m.At(0, 3) + pixel.y * m.At(1, 3) + m.At(3, 3);
    const double mx = (pixel.x * m.At(0, 0) + pixel.y * m.At(1, 0) + m.At(3, 0)) / w;
    const double my = (pixel.x * m.At(0, 1) + pixel.y * m.At(1, 1) + m.At(3, 1)) / w;
    return m_modelToTexture.Transform(GR_Point2d(mx, my));
}

void SR_TextureSpaceDependentShader::SetAdditiveColourTransform(float r, float g, float b, float a)
{
    // The arguments come red first, but the colour structure starts with blue.
    m_additive = SR_ColourNonPreMul{b, g, r, a};
    m_hasColourTransform = 1;
    // An added alpha can lift or lower the result away from 1. The flag is only ever raised here:
    // a later call with a = 0 does not make the shader opaque again.
    if (a != 0.0f)
        SetTransparent(true);
}

void SR_TextureSpaceDependentShader::SetMultiplicativeColourTransform(float r, float g, float b, float a)
{
    m_multiplicative = SR_ColourNonPreMul{b, g, r, a};
    m_hasColourTransform = 1;
    if (a != 1.0f)
        SetTransparent(true);
}

void SR_TextureSpaceDependentShader::Transform(const SR_ColourNonPreMul& c, SR_Colour& out) const
{
    if (!m_hasColourTransform) {
        out = c.Premultiplied();
        return;
    }
    // Multiply first, then add. Alpha 0.5 with factor 0.5 and addend 0.25 gives 0.5, and a blue of
    // 200 left unchanged by its own factor and addend then comes out as 100.
    const float alpha = c.alpha * m_multiplicative.alpha + m_additive.alpha;
    if (alpha <= 0.0f) {
        out = SR_Colour{};
        return;
    }
    // Alpha is capped at 1 before it serves as the premultiplying weight; otherwise an alpha of
    // 1.5 would brighten the colour by half.
    const float weight = alpha < 1.0f ? alpha : 1.0f;
    out.blue = (c.blue * m_multiplicative.blue + m_additive.blue) * weight;
    out.green = (c.green * m_multiplicative.green + m_additive.green) * weight;
    out.red = (c.red * m_multiplicative.red + m_additive.red) * weight;
    out.alpha = weight;
}

SR_GradientShader::SR_GradientShader(const GR_Matrix2x3& modelToTexture, const SR_Matrix& pixelToModel,
                                     const std::vector<ColourPos>& stops, bool radial)
    : SR_TextureSpaceDependentShader(modelToTexture, pixelToModel), m_radial(radial)
{
    // One stop that is not fully opaque makes the whole gradient transparent, wherever the pixel
    // falls.
    for (const ColourPos& stop : stops) {
        if (stop.colour.alpha != 1.0f)
            SetTransparent(true);
    }
}

float SR_GradientShader::Parameter(const GR_Point2d& pixel) const
{
    const GR_Point2d uv = ScreenSpaceToTextureSpace(pixel);
    // The result is not limited to 0..1; the Shade methods hold the end colours beyond the
    // outermost stops.
    return float(m_radial ? std::sqrt(uv.x * uv.x + uv.y * uv.y) : uv.x);
}

// With fewer than two stops the gradient is the one stop's colour (opaque black without any).
SR_GradientShaderDual::SR_GradientShaderDual(const GR_Matrix2x3& modelToTexture, const SR_Matrix& pixelToModel,
                                             const std::vector<ColourPos>& stops, bool radial)
    : SR_GradientShader(modelToTexture, pixelToModel, stops, radial)
{
    if (stops.empty())
        return;
    const ColourPos& first = stops[0];
    // A single stop serves as both ends. Stops after the second are ignored here.
    const ColourPos& second = stops.size() > 1 ? stops[1] : stops[0];
    // The two stops may come in either order; swapping them makes m_low <= m_high hold, which
    // Shade relies on.
    const bool swapped = second.position <= first.position;
    const ColourPos& low = swapped ? second : first;
    const ColourPos& high = swapped ? first : second;
    m_low = low.position;
    m_high = high.position;
    m_range = m_high - m_low;
    m_lowColour = low.colour;
    m_highColour = high.colour;
}

void SR_GradientShaderDual::Shade(const GR_Point2d& pixel, SR_Colour& out) const
{
    const float t = Parameter(pixel);
    SR_ColourNonPreMul c;
    // The end tests come before the division, so m_range is never 0 there: with both ends at one
    // position, any ordinary t meets one of the two tests. For ends at 0.2 and 0.6, t = 0.3 gives
    // a fraction of 0.25.
    if (t <= m_low)
        c = m_lowColour;
    else if (t >= m_high)
        c = m_highColour;
    else
        c = InterpolateChannel(m_lowColour, m_highColour, (t - m_low) / m_range);
    if (HasColourTransform()) {
        Transform(c, out);
        return;
    }
    // Between the ends of an opaque gradient alpha is set to exactly 1, so interpolation cannot
    // leave it slightly off.
    if (!IsTransparent() && t > m_low && t < m_high)
        c.alpha = 1.0f;
    out = c.Premultiplied();
}

// Builds the subtree for stops lo to hi, both inclusive, with lo <= hi. The stops must already be
// in ascending position order, since nothing here sorts them.
SR_GradientShaderMultiple::ColourTree::ColourTree(const std::vector<ColourPos>& stops, int lo, int hi)
{
    // The middle is rounded up: four stops, 0 to 3, get root 2, with 0 and 1 to the left and 3 to
    // the right.
    const int mid = lo + (hi - lo + 1) / 2;
    m_colour = stops[size_t(mid)].colour;
    m_position = stops[size_t(mid)].position;
    if (lo < mid) {
        m_left = std::make_unique<ColourTree>(stops, lo, mid - 1);
        // The neighbour links are drawn from the node's own subtrees, so m_previous is set exactly
        // when m_left is, and m_next exactly when m_right is. Search depends on this pairing.
        m_previous = m_left->Last();
    }
    if (mid < hi) {
        m_right = std::make_unique<ColourTree>(stops, mid + 1, hi);
        m_next = m_right->First();
    }
}

const SR_GradientShaderMultiple::ColourTree* SR_GradientShaderMultiple::ColourTree::First() const
{
    const ColourTree* node = this;
    while (node->m_left)
        node = node->m_left.get();
    return node;
}

const SR_GradientShaderMultiple::ColourTree* SR_GradientShaderMultiple::ColourTree::Last() const
{
    const ColourTree* node = this;
    while (node->m_right)
        node = node->m_right.get();
    return node;
}

// The links to the neighbours in position order span subtrees, so the interval of t is found without walking back.
void SR_GradientShaderMultiple::ColourTree::Search(float t, SR_ColourNonPreMul& out) const
{
    // The search turns left only when t lies below the previous stop, and right only when it lies
    // above the next one. A missing link therefore means that t is beyond the first or last stop,
    // and that stop's colour holds. For stops at 0, 0.25, 0.5 and 1, t = 0.3 starts at 0.5, finds
    // 0.25 as its previous stop and mixes with fraction 0.2.
    const ColourTree* node = this;
    while (node) {
        if (node->m_position <= t) {
            const ColourTree* next = node->m_next;
            if (!next) {
                out = node->m_colour;
                return;
            }
            if (t <= next->m_position) {
                out = InterpolateChannel(node->m_colour, next->m_colour,
                                         (t - node->m_position) / (next->m_position - node->m_position));
                return;
            }
            // A next link exists at this point, hence a right child too, so node cannot become
            // null; the same holds for the left turn below.
            node = node->m_right.get();
        } else {
            const ColourTree* previous = node->m_previous;
            if (!previous) {
                out = node->m_colour;
                return;
            }
            if (previous->m_position <= t) {
                out = InterpolateChannel(previous->m_colour, node->m_colour,
                                         (t - previous->m_position) / (node->m_position - previous->m_position));
                return;
            }
            node = node->m_left.get();
        }
    }
}

SR_GradientShaderMultiple::SR_GradientShaderMultiple(const GR_Matrix2x3& modelToTexture, const SR_Matrix& pixelToModel,
                                                     const std::vector<ColourPos>& stops, bool radial)
    : SR_GradientShader(modelToTexture, pixelToModel, stops, radial)
{
    if (!stops.empty())
        m_tree = std::make_unique<ColourTree>(stops, 0, int(stops.size()) - 1);
}

SR_GradientShaderMultiple::~SR_GradientShaderMultiple() = default;

void SR_GradientShaderMultiple::Shade(const GR_Point2d& pixel, SR_Colour& out) const
{
    // Without stops there is no tree to search. Opaque black still goes through Transform, so a
    // colour transform affects it.
    if (!m_tree) {
        Transform(SR_ColourNonPreMul{0, 0, 0, 1}, out);
        return;
    }
    SR_ColourNonPreMul c;
    m_tree->Search(Parameter(pixel), c);
    if (HasColourTransform()) {
        Transform(c, out);
        return;
    }
    if (!IsTransparent())
        c.alpha = 1.0f;
    out = c.Premultiplied();
}

SR_BitMapShader::SR_BitMapShader(const GR_Matrix2x3& modelToTexture, const SR_Matrix& pixelToModel,
                                 const SR_TextureKey& key, const BM_Bitmap* bitmap, bool tile, bool filter,
                                 SR_TextureManager* manager)
    : SR_TextureSpaceDependentShader(modelToTexture, pixelToModel), m_footprint(MeasureFootprint(*this)),
      m_texture(MakeTexture(key, bitmap, m_footprint, tile, filter, manager)), m_filter(filter), m_tile(tile)
{
    // This overwrites the flag, so it has to come before any colour transform is set; those may
    // still raise it later.
    SetTransparent(m_texture->MayContainsAlpha());
}

SR_BitMapShader::~SR_BitMapShader()
{
    // Gives back the reference taken when the texture was created or found; the manager deletes
    // the object, not the shader.
    m_texture->Release();
}

void SR_BitMapShader::Shade(const GR_Point2d& pixel, SR_Colour& out) const
{
    float u = 0.0f;
    float v = 0.0f;
    SR_ColourNonPreMul c{0, 0, 0, 0};
    // Rows are counted from the top while v grows upwards: v = 0.75 in a texture of 100 rows reads
    // row 25. Outside an untiled texture c stays fully transparent.
    if (TextureCoordinates(*this, pixel, m_tile != 0, u, v))
        m_texture->Sample(u, 1.0f - v, c);
    Transform(c, out);
}

// Takes ownership of inner, which is deleted along with this shader.
SR_AlphaTextureShader::SR_AlphaTextureShader(SR_Shader* inner, const GR_Matrix2x3& modelToTexture,
                                             const SR_Matrix& pixelToModel, const SR_TextureKey& key,
                                             const BM_Bitmap* bitmap, bool filter, bool tile,
                                             SR_TextureManager* manager)
    : SR_TextureSpaceDependentShader(modelToTexture, pixelToModel), m_inner(inner),
      m_footprint(MeasureFootprint(*this)), m_texture(MakeTexture(key, bitmap, m_footprint, false, filter, manager)),
      m_tile(tile)
{
    // The mask can thin any pixel, so the shader is transparent even over an opaque inner shader.
    SetTransparent(true);
}

SR_AlphaTextureShader::~SR_AlphaTextureShader()
{
    m_texture->Release();
}

void SR_AlphaTextureShader::Shade(const GR_Point2d& pixel, SR_Colour& out) const
{
    // The inner colour arrives premultiplied and already through its colour transform, so the mask
    // is applied last.
    m_inner->Shade(pixel, out);
    float u = 0.0f;
    float v = 0.0f;
    if (!TextureCoordinates(*this, pixel, m_tile != 0, u, v)) {
        out = SR_Colour{};
        return;
    }
    SR_ColourNonPreMul s;
    m_texture->Sample(u, 1.0f - v, s);
    // A red value of 51 keeps a fifth of the inner colour. The alpha of the mask texture itself is
    // not used.
    out = out * (s.red / 255.0f);
}

void SR_AlphaTextureShader::Lock()
{
    m_inner->Lock();
    m_texture->Lock();
}

void SR_AlphaTextureShader::Unlock()
{
    m_inner->Unlock();
    m_texture->Unlock();
}

void SR_AlphaTextureShader::SetAdditiveColourTransform(float r, float g, float b, float a)
{
    // Both transforms go to the inner shader alone; this shader's own stay unset, or the colour
    // would be altered twice.
    m_inner->SetAdditiveColourTransform(r, g, b, a);
}

void SR_AlphaTextureShader::SetMultiplicativeColourTransform(float r, float g, float b, float a)
{
    m_inner->SetMultiplicativeColourTransform(r, g, b, a);
}
