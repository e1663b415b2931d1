/*
 * Collects a picture as a tree of layers in canvas pixels, then shades it row by row into the
 * canvas. StartNewImage opens a container, DrawVector and DrawImage turn what they get into
 * polygons and polylines with shaders and add them to the container on top of the stack, and
 * stencils push and fold containers of their own. FinishImage closes what is open, prepares the
 * tree, shades it on one or more threads and empties the stack. Shaders for bitmaps share one
 * texture manager, which therefore has to outlive the layers.
 */
#include "graphics/renderer/SR_BitMapRenderer.h"

#include "foundation/preferences/PR_Preferences.h"
#include "graphics/canvas/VL_View.h"
#include "graphics/color/CM_Color.h"
#include "graphics/color/CM_Texture.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/context/GR_GraphicOpsColorTransform.h"
#include "graphics/context/GR_TextLayerInterface.h"
#include "graphics/drawing/GR_Component.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/imagefile/BM_QDTBitmap.h"
#include "graphics/renderer/GR_LayerRenderer.h"
#include "graphics/renderer/SR_BitMapCanvas.h"
#include "graphics/renderer/SR_Layer.h"
#include "graphics/renderer/SR_Sampling.h"
#include "graphics/renderer/SR_Shader.h"
#include "graphics/vector/GR_BezierPathDiscretizer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A bitmap image is 5000 model units wide, centred on the layer's origin.
constexpr double kImageHalfWidth = 2500.0;
// In pixels, so a hairline is one pixel wide whatever the zoom.
constexpr float kHairlineHalfWidth = 0.5f;

// Colours stay on the 0 to 255 scale while alpha runs from 0 to 1. Red 200, green 100, blue 0 with
// alpha 51 gives a factor of 0.2, hence red 40, green 20, blue 0, alpha 0.2. The members are
// filled in the order blue, green, red, alpha.
SR_Colour Premultiplied(const VS_RGBA& rgba)
{
    const float a = float(rgba.a) / 255.0f;
    return SR_Colour{float(rgba.b) * a, float(rgba.g) * a, float(rgba.r) * a, a};
}

SR_Colour Premultiplied(const CM_Rgba& rgba)
{
    return Premultiplied(VS_RGBA(rgba.r, rgba.g, rgba.b, rgba.a));
}

// The flag is true for a colour that lets something through. The caller takes ownership of the
// shader.
SR_ConstantShader* ConstantShader(const SR_Colour& colour)
{
    return new SR_ConstantShader(colour, colour.alpha < 1.0f);
}

double Length(const SR_Vector3D& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The image of (1, 1, 0) minus that of the origin.
SR_Vector3D Diagonal(const SR_Matrix& m)
{
    return m.Transform(SR_Vector3D{1.0, 1.0, 0.0}) - m.Transform(SR_Vector3D{});
}

// The drawing context's view matrix, the view's grabber matrix, then the map from normalised device coordinates
// onto the canvas's pixels.
SR_Matrix WorldToViewPortMatrix(CGraphicOps& ops, const SR_BitMapCanvas& canvas)
{
    const double w = double(canvas.GetWidth());
    const double h = double(canvas.GetHeight());
    SR_Matrix viewport;
    // Device coordinates run from -1 to 1 with y upwards, pixels from the top left with y
    // downwards, hence the negative scale. On an 800 by 600 canvas (-1, 1) lands on (0, 0) and (1,
    // -1) on (800, 600).
    viewport.MatrixMult(SR_Matrix(SR_Matrix::Scale, w / 2.0, -h / 2.0, 1.0),
                        SR_Matrix(SR_Matrix::Translation, w / 2.0, h / 2.0, 0.0));
    // Without a view the grabber is a default matrix and the context's view matrix stands alone.
    const VS_Matrix grabber = ops.GetView() ? ops.GetView()->GetGrabberMatrix() : VS_Matrix();
    SR_Matrix viewAndGrabber;
    viewAndGrabber.MatrixMult(ops.GetViewMatrix(), grabber);
    SR_Matrix result;
    result.MatrixMult(viewAndGrabber, viewport);
    return result;
}

SR_Matrix RendererInverseOrIdentity(const SR_Matrix& m)
{
    SR_Matrix inverse;
    // A singular map squeezes the layer to a line or a point: it covers nothing, and the identity is as good as any
    // mapping back.
    inverse.MatrixInverse(m);
    return inverse;
}

void AddTransformed(SR_Polygon& polygon, const SR_Matrix& m, const GR_Point2d& p)
{
    const GR_Point2d image = m.Transform2D(p.x, p.y);
    polygon.Add(float(image.x), float(image.y));
}

std::vector<SR_GradientShader::ColourPos> FillGradientShader(const CM_Color& colour)
{
    std::vector<SR_GradientShader::ColourPos> stops;
    for (const CM_GradientData& datum : colour.GetCurrentVersion()) {
        const CM_Rgba& c = datum.m_color;
        // These colours aren't premultiplied, unlike those of the constant shaders; alpha alone is
        // brought to the 0 to 1 scale.
        stops.push_back(SR_GradientShader::ColourPos{
            SR_ColourNonPreMul{float(c.b), float(c.g), float(c.r), float(c.a) / 255.0f}, float(datum.m_position)});
    }
    return stops;
}

SR_Shader* GetGradientShader(const CM_Color& colour, const GR_Matrix2x3& placement, const SR_Matrix& minv)
{
    GR_Matrix2x3 modelToTexture;
    // The placement leads from texture to model, while shading asks the opposite question. If it
    // can't be inverted, no position in the gradient can be found and the fill falls back to one
    // plain colour.
    if (!modelToTexture.MatrixInverse(placement))
        return ConstantShader(Premultiplied(colour.GetColor()));
    const std::vector<SR_GradientShader::ColourPos> stops = FillGradientShader(colour);
    const bool radial = colour.GetColorType() == CM_Color::kRadialGradient;
    if (stops.size() < 3)
        return new SR_GradientShaderDual(modelToTexture, minv, stops, radial);
    return new SR_GradientShaderMultiple(modelToTexture, minv, stops, radial);
}

// A neutral half of the transform isn't passed on, so a shader gets a multiplication or an
// addition just when it changes something.
void SetShaderColourTransform(CGraphicOps& ops, SR_Shader& shader)
{
    const GR_GraphicOpsColorTransform* transform = ops.GetColorTransform();
    if (!transform || transform->IsIdentityColorTransform())
        return;
    const float* k = transform->m_multipliers;
    if (k[0] != 1.0f || k[1] != 1.0f || k[2] != 1.0f || k[3] != 1.0f)
        shader.SetMultiplicativeColourTransform(k[0], k[1], k[2], k[3]);
    const float* d = transform->m_offsets;
    // The alpha offset is divided because shader alpha runs from 0 to 1, while colours keep the 0
    // to 255 scale: an offset of 51 adds 0.2 to alpha but 51 to a colour.
    if (d[0] != 0.0f || d[1] != 0.0f || d[2] != 0.0f || d[3] != 0.0f)
        shader.SetAdditiveColourTransform(d[0], d[1], d[2], d[3] / 255.0f);
}

} // namespace

SR_BitMapRenderer::SR_BitMapRenderer(bool applyTextureBudget, bool exactTransparency, bool, bool, bool antialiasEdges,
                                     bool subPixelEdges, bool writeAlpha)
    : m_exactTransparency(exactTransparency), m_applyTextureBudget(applyTextureBudget), m_subPixelEdges(subPixelEdges),
      m_antialiasEdges(antialiasEdges), m_writeAlpha(writeAlpha),
      m_textureManager(std::make_unique<SR_TextureManager>())
{
}

SR_BitMapRenderer::~SR_BitMapRenderer()
{
    // The picture's shaders give their textures back before the manager purges them.
    m_layerStack.clear();
}

// Starts without a function, which StartNewImage treats like an answer of false.
UT_Hook<std::function<bool()>>& SR_BitMapRenderer::TextureAntialiasingHook()
{
    static UT_Hook<std::function<bool()>> s_hook;
    return s_hook;
}

UT_Hook<std::function<int()>>& SR_BitMapRenderer::CoresHook()
{
    // The standard library may report 0 when the number is unknown; CountRowThreads turns that
    // into one thread.
    static UT_Hook<std::function<int()>> s_hook([] { return static_cast<int>(std::thread::hardware_concurrency()); });
    return s_hook;
}

void SR_BitMapRenderer::StartNewImage()
{
    const std::function<bool()>& antialiasing = TextureAntialiasingHook().Get();
    // The texture budget is adjusted before the picture's first shader exists. The function is
    // tested before it is called, since calling an empty std::function throws.
    if (m_applyTextureBudget && antialiasing && antialiasing()) {
        const PR_Preferences* preferences = PR_Preferences::GetInstance();
        m_textureManager->AdjustMemory(preferences ? preferences->GetTextureMemoryBufferSize()
                                                   : PR_Preferences::GetDefaultTextureMemoryBufferSize());
    }
    m_layerStack.push_back(std::make_unique<SR_LayerContainer>());
}

SR_LayerContainer& SR_BitMapRenderer::Top()
{
    // Drawing before StartNewImage still has a picture to go to.
    if (m_layerStack.empty())
        m_layerStack.push_back(std::make_unique<SR_LayerContainer>());
    return *m_layerStack.back();
}

// Builds a map that has the shape of the affine view but the size and position of the context's
// full matrix. False means the layer's origin lies beyond depth 1, and the callers then draw
// nothing.
bool SR_BitMapRenderer::SetTransformation(CGraphicOps& ops, const SR_BitMapCanvas& canvas, SR_Matrix& m)
{
    VS_Matrix model;
    canvas.GetModelMatrix(model);
    SR_Matrix full;
    full.MatrixMult(model, ops.GetMatrix());
    const SR_Vector3D origin = full.Transform(SR_Vector3D{});
    if (origin.z > 1.0)
        return false;
    SR_Matrix affine;
    affine.MatrixMult(SR_Matrix(model), WorldToViewPortMatrix(ops, canvas));
    const double affineLength = Length(Diagonal(affine));
    // Compares how long the same unit diagonal becomes under both maps: 30 under the full one and
    // 20 under the affine one give 1.5. A collapsed affine map has length 0 and keeps the scale at
    // 1 instead of dividing by it.
    const double s = affineLength > 0.0 ? Length(Diagonal(full)) / affineLength : 1.0;
    // The scale is applied first, about the layer's own origin, so it changes the size without
    // moving that origin.
    m.MatrixMult(SR_Matrix(SR_Matrix::Scale, s, s, 1.0), affine);
    const SR_Vector3D placed = m.Transform(SR_Vector3D{});
    // Shifts the result so that both maps agree on the origin: if the full map puts it at (120,
    // 90) and this one at (100, 80), all points move by (20, 10).
    m.Translate(SR_Vector3D{origin.x - placed.x, origin.y - placed.y, 0.0});
    return true;
}

// Looks at the turn from the transformed x axis to the y axis. An upright layer has its y axis
// flipped on the canvas: (1, 0) and (0, -1) give a z of -1, so false. Mirroring one axis makes it
// positive. A collapsed map gives 0 and counts as not inverted.
bool SR_BitMapRenderer::IsInverted(const SR_Matrix& m)
{
    const SR_Vector3D a = m.TransformFloatingVector(SR_Vector3D{1.0, 0.0, 0.0});
    const SR_Vector3D b = m.TransformFloatingVector(SR_Vector3D{0.0, 1.0, 0.0});
    SR_Vector3D normal;
    normal.CrossProduct(a, b);
    return normal.z > 0.0;
}

// Pixels per model unit, measured along the layer's y axis alone; a layer stretched unevenly still
// gets a single thickness scale.
float SR_BitMapRenderer::GetThinknessScale(const SR_Matrix& m)
{
    return float(Length(m.Transform(SR_Vector3D{0.0, 1.0, 0.0}) - m.Transform(SR_Vector3D{})));
}

float SR_BitMapRenderer::GetDiscretizationScale(CGraphicOps& ops)
{
    const float scale = float(ops.GetDiscretizationScale());
    return ops.IsInDrawingMode() ? GR_ClearMantissa(2.0f * scale) : scale;
}

// Converts one vector layer into a drawing layer: fills first, then strokes. Fills and strokes
// read the same discretised points, so a fill's edge follows its line exactly.
void SR_BitMapRenderer::DrawVector(CGraphicOps& ops, const GR_Layer* layer)
{
    auto* canvas = dynamic_cast<SR_BitMapCanvas*>(ops.GetVisualBuilder());
    SR_Matrix m;
    if (!layer || !canvas || !SetTransformation(ops, *canvas, m))
        return;
    const SR_Matrix minv = RendererInverseOrIdentity(m);
    const bool inverted = IsInverted(m);
    // Must come before the loops below: it fills the points and runs they read and brings the
    // layer's topology up to date before the contours are asked for.
    Discretize(ops, layer);
    auto drawing = std::make_unique<SR_DrawingLayer>();
    for (const GR_Contour* contour : layer->GetContours()) {
        // A null polygon means a contour without a fill and is simply skipped.
        if (SR_Polygon* polygon = CreatePolygon(ops, contour, m, minv, inverted))
            drawing->AddPolygon(polygon);
    }
    // Strokes are not drawn into stencil masks.
    if (!Top().IsBuildingMask())
        AddStrokes(ops, layer, m, *drawing);
    Top().Add(drawing.release());
    // Both tables serve this call alone. The runs are keyed by stroke address, so keeping them
    // would tie them to strokes that may be gone later.
    m_points.clear();
    m_strokeRuns.clear();
}

void SR_BitMapRenderer::Discretize(CGraphicOps& ops, const GR_Layer* layer)
{
    m_points.clear();
    m_strokeRuns.clear();
    const GR_BezierPathDiscretizer discretizer(GetDiscretizationScale(ops), nullptr);
    for (const GR_VectorStroke* stroke : layer->GetStrokes()) {
        // All strokes share one point list, and each run records its part of it: strokes of 12 and
        // 7 points get the runs (0, 12) and (12, 7).
        const auto first = int32_t(m_points.size());
        discretizer.Discretize(stroke->GetPath(), m_points);
        m_strokeRuns[stroke] = SR_DiscretizedVectorStrokeInfo{first, int32_t(m_points.size()) - first};
    }
    layer->UpdateTopology();
}

// Returns null when there is nothing to fill; otherwise the caller owns the polygon. The early
// exits also guarantee GetShader an inside colour that isn't null.
SR_Polygon* SR_BitMapRenderer::CreatePolygon(CGraphicOps& ops, const GR_Contour* contour, const SR_Matrix& m,
                                             const SR_Matrix& minv, bool inverted)
{
    if (contour->IsOutlineContour())
        return nullptr;
    const UT_SharedPtr<GR_Color> inside = contour->GetInsideColor();
    if (!inside || inside->GetColorID() == CM_ColorId_t(CM_kNoColorId))
        return nullptr;
    auto polygon = std::make_unique<SR_Polygon>(inverted, GetShader(ops, contour, minv));
    FeedContourPointsToPolygon(contour, *polygon, m);
    // Outlines of enclosed components go into the same polygon as further outlines, which is how
    // they become holes in the fill.
    for (const GR_Component* child : contour->GetChildren()) {
        const GR_Contour* hole = child ? child->GetOutlineContour() : nullptr;
        if (hole && !hole->GetStartAccess().IsNull())
            FeedContourPointsToPolygon(hole, *polygon, m);
    }
    return polygon.release();
}

void SR_BitMapRenderer::FeedContourPointsToPolygon(const GR_Contour* contour, SR_Polygon& polygon,
                                                   const SR_Matrix& m) const
{
    // Looks up with find because operator[] would insert, which a const method can't do. An
    // unknown stroke answers a default run.
    auto runOf = [this](const GR_VectorStroke* stroke) {
        const auto found = m_strokeRuns.find(stroke);
        return found != m_strokeRuns.end() ? found->second : SR_DiscretizedVectorStrokeInfo{};
    };
    bool open = false;
    // The outline is opened at the first point, so a contour that yields no points leaves no empty
    // outline in the polygon.
    GR_ForEachContourPoint(contour, runOf, [&](int index) {
        if (!open) {
            polygon.OpenOutline();
            open = true;
        }
        AddTransformed(polygon, m, m_points[size_t(index)]);
    });
    if (open)
        polygon.CloseOutline();
}

void SR_BitMapRenderer::AddStrokes(CGraphicOps& ops, const GR_Layer* layer, const SR_Matrix& m,
                                   SR_DrawingLayer& drawing)
{
    const float scale = GetThinknessScale(m);
    // In the layer's stroke order, so that a later stroke lies in front of an earlier one.
    for (const GR_VectorStroke* stroke : layer->GetStrokes()) {
        VS_RGBA rgba;
        float width = 0.0f;
        if (!GetStrokeRenderingParameter(ops, stroke->GetLineStyle(), rgba, width))
            continue;
        // A negative width marks a hairline. Other thicknesses serve as half-widths: 10 units at
        // 0.1 pixels per unit give 1, a line two pixels wide.
        const float halfWidth = width < 0.0f ? kHairlineHalfWidth : width * scale;
        // Discretize has entered every stroke of this layer, so the lookup finds an existing run.
        SR_PolyLine* polyline = CreatePolyline(m_strokeRuns[stroke], halfWidth, m);
        if (!polyline)
            continue;
        // Packs the colour into one number, so equal keys mean equal colour and alpha: opaque red
        // becomes 0xFF0000FF.
        const uint32_t key = uint32_t(rgba.r) << 24 | uint32_t(rgba.g) << 16 | uint32_t(rgba.b) << 8 | rgba.a;
        drawing.StrokeGroupFor(key, Premultiplied(rgba)).Add(polyline);
    }
}

SR_PolyLine* SR_BitMapRenderer::CreatePolyline(const SR_DiscretizedVectorStrokeInfo& info, float halfWidth,
                                               const SR_Matrix& m) const
{
    if (info.m_count <= 0)
        return nullptr;
    // The polyline has no shader of its own; AddStrokes gives the colour to the stroke group that
    // receives it.
    auto polyline = new SR_PolyLine(halfWidth, nullptr);
    for (int32_t i = info.m_first; i < info.m_first + info.m_count; ++i) {
        const GR_Point2d image = m.Transform2D(m_points[size_t(i)].x, m_points[size_t(i)].y);
        polyline->Add(SR_Point{float(image.x), float(image.y)});
    }
    return polyline;
}

// Answers false for line types other than hairline and thick line, and the stroke is then not
// drawn. The width of -1 is a mark for AddStrokes, not a measure.
bool SR_BitMapRenderer::GetStrokeRenderingParameter(CGraphicOps& ops, const GR_LineStyle& style, VS_RGBA& rgba,
                                                    float& width)
{
    if (style.GetLineType() == GR_LineStyle::HairLine)
        width = -1.0f;
    else if (style.GetLineType() == GR_LineStyle::ThickLine)
        width = style.GetThickness();
    else
        return false;
    rgba = GR_StrokeDisplayColor(ops, style.GetColorID());
    return true;
}

// Picks a shader by the kind of colour: texture, then gradient, then plain. A palette entry that
// is null fails both casts and ends as a plain colour. The caller must have checked that the
// contour has an inside colour, and it owns the shader.
SR_Shader* SR_BitMapRenderer::GetShader(CGraphicOps& ops, const GR_Contour* contour, const SR_Matrix& minv)
{
    const UT_SharedPtr<GR_Color> inside = contour->GetInsideColor();
    const CM_ColorId_t id = inside->GetColorID();
    const CM_BaseColorObj* colour = ops.GetColor(id);
    const GR_Matrix2x3 placement = GR_FillPlacement(*inside, contour->GetBox());
    SR_Shader* shader = nullptr;
    if (const auto* texture = dynamic_cast<const CM_Texture*>(colour)) {
        GR_Matrix2x3 modelToTexture;
        // A texture without a bitmap, or one whose placement can't be inverted, has nothing to
        // sample and is filled with its plain colour.
        if (texture->GetBitmap() && modelToTexture.MatrixInverse(placement))
            shader = new SR_BitMapShader(modelToTexture, minv, SR_TextureKey::ForPalette(id), texture->GetBitmap(),
                                         texture->IsTile(), FilterTextures(), m_textureManager.get());
        else
            shader = ConstantShader(Premultiplied(ops.ApplyColor(id)));
    } else if (const auto* gradient = dynamic_cast<const CM_Color*>(colour);
               gradient && gradient->GetColorType() != CM_Color::kSolid) {
        shader = GetGradientShader(*gradient, placement, minv);
    } else {
        shader = ConstantShader(Premultiplied(ops.ApplyColor(id)));
    }
    SetShaderColourTransform(ops, *shader);
    return shader;
}

// Draws a bitmap as a rectangle with a texture shader, so that it passes through the same layers,
// stencils and row shading as vector fills.
void SR_BitMapRenderer::DrawImage(CGraphicOps& ops, BM_QDTBitmap* image)
{
    auto* canvas = dynamic_cast<SR_BitMapCanvas*>(ops.GetVisualBuilder());
    SR_Matrix m;
    if (!image || !canvas || !SetTransformation(ops, *canvas, m))
        return;
    const double width = double(image->GetWidth());
    // The height follows from the fixed width: a picture of 1000 by 500 has aspect 0.5 and so a
    // half-height of 1250 units. The test for 0 keeps a picture without width out of the division.
    const double aspect = width != 0.0 ? double(image->GetHeight()) / width : double(image->GetHeight());
    // An empty picture has no area to fill.
    if (aspect == 0.0)
        return;
    const double halfHeight = kImageHalfWidth * aspect;
    // Scales the rectangle to a unit square around the origin; the shift by a half then moves it
    // to 0 to 1. At a half-height of 1250 the corner (-2500, -1250) becomes (0, 0) and (2500,
    // 1250) becomes (1, 1).
    GR_Matrix2x3 modelToTexture =
        GR_Matrix2x3::CreateScale(GR_Vector2d(1.0 / (2.0 * kImageHalfWidth), 1.0 / (2.0 * halfHeight)));
    modelToTexture.Translate(GR_Vector2d(0.5, 0.5));
    // The change count is part of the key, so a picture edited in place gets a new key and isn't
    // matched with the texture of its former content.
    auto* shader = new SR_BitMapShader(modelToTexture, RendererInverseOrIdentity(m),
                                       SR_TextureKey::ForPicture(image->GetIdentity(), image->GetChangeCount()),
                                       image->GetBitmap(), false, FilterTextures(), m_textureManager.get());
    SetShaderColourTransform(ops, *shader);
    // A mirrored layer walks the corners backwards, as its fills do, so that the edges keep their inside below.
    auto polygon = std::make_unique<SR_Polygon>(IsInverted(m), shader);
    for (const GR_Point2d& corner :
         {GR_Point2d(-kImageHalfWidth, -halfHeight), GR_Point2d(-kImageHalfWidth, halfHeight),
          GR_Point2d(kImageHalfWidth, halfHeight), GR_Point2d(kImageHalfWidth, -halfHeight)})
        AddTransformed(*polygon, m, corner);
    auto drawing = std::make_unique<SR_DrawingLayer>();
    drawing->AddPolygon(polygon.release());
    Top().Add(drawing.release());
}

void SR_BitMapRenderer::DrawText(CGraphicOps& ops, const GR_TextLayerInterface* text)
{
    // The text layer draws its glyph drawing through the same context, so its layers come back here.
    if (text)
        text->DrawImage(ops);
}

void SR_BitMapRenderer::BeginStencil(bool /*inverted*/)
{
    // Called for its side effect: it makes sure a container lies below the stencil for
    // ClearStencil to fold it into.
    Top();
    m_layerStack.push_back(std::make_unique<SR_StencilLayer>());
}

void SR_BitMapRenderer::EndStencil()
{
    // Does nothing when the top container is no stencil, so an unmatched call is harmless to the
    // picture.
    if (auto* stencil = dynamic_cast<SR_StencilLayer*>(&Top()))
        stencil->EndStencil();
}

// Takes the finished stencil off the stack and hands it, with all it gathered, to the container
// below. Drawing then goes on in that container, and nested stencils fold one level per call.
void SR_BitMapRenderer::ClearStencil()
{
    if (m_layerStack.size() < 2 || !dynamic_cast<SR_StencilLayer*>(m_layerStack.back().get()))
        return;
    // Ownership leaves the stack before the slot is popped, otherwise the pop would destroy the
    // stencil.
    auto* stencil = static_cast<SR_StencilLayer*>(m_layerStack.back().release());
    m_layerStack.pop_back();
    m_layerStack.back()->Add(stencil);
}

void SR_BitMapRenderer::FinishImage()
{
    // Stencils left open still belong to the picture: they close into the containers below them.
    while (m_layerStack.size() > 1 && dynamic_cast<SR_StencilLayer*>(m_layerStack.back().get()))
        ClearStencil();
    auto* canvas = dynamic_cast<SR_BitMapCanvas*>(GetCanvas());
    const SR_Options options{m_subPixelEdges, FilterTextures(), m_writeAlpha};
    if (canvas && !m_layerStack.empty() && canvas->GetWidth() > 0) {
        SR_LayerContainer& root = *m_layerStack.back();
        // Preparation runs once, on this thread, before rows are shaded by possibly several
        // threads at once.
        root.Prepare(canvas, options);
        ShadeRows(root, *canvas, options);
    }
    // The layers go first so that their shaders have given their textures back when the manager
    // looks for unused ones. This happens even if no canvas was there to draw on.
    m_layerStack.clear();
    m_textureManager->ClearUnused();
}

namespace {

// A thread takes this many rows at a time: few enough that the rows of a busy band spread over the threads, enough
// that taking them costs nothing beside their shading.
constexpr int kRowsPerTake = 8;
// Below this many pixels (a thumbnail, a preview) starting threads costs more than it saves.
constexpr unsigned long long kFewestPixelsForThreads = 256ull * 1024ull;

struct PoolDeleter
{
    // Lets a unique_ptr hand the pool back through SR_Sampling, which also created it, even when
    // shading throws.
    void operator()(SR_TSP_MemoryPool* pool) const { SR_Sampling::DeletePool(pool); }
};

} // namespace

// Tests the cheap conditions first and asks the layers last. 500 by 500 pixels, 250000 in all,
// stay on one thread; 512 by 512 reach the limit of 262144 and may use more.
int SR_BitMapRenderer::CountRowThreads(const SR_LayerContainer& root, const SR_BitMapCanvas& canvas) const
{
    // Widened before the multiplication, so a large canvas can't overflow 32 bits and look small.
    const unsigned long long pixels = static_cast<unsigned long long>(canvas.GetWidth()) * canvas.GetHeight();
    if (pixels < kFewestPixelsForThreads || !canvas.ComposesRowsApart())
        return 1;
    const int cores = CoresHook().Get()();
    // Each thread needs a walk number of its own, so there can't be more threads than walks. An
    // answer of 0 or less from the hook becomes 1.
    const int threads = std::clamp(cores, 1, SR_RowSchedule::s_walks);
    if (threads == 1 || !root.CanShadeLayersRowsApart(m_exactTransparency))
        return 1;
    return threads;
}

void SR_BitMapRenderer::ShadeRows(SR_LayerContainer& root, SR_BitMapCanvas& canvas, const SR_Options& options) const
{
    const int width = int(canvas.GetWidth());
    const int height = int(canvas.GetHeight());
    // Shared by all threads as the next row to hand out; each fetch_add reserves a block that no
    // other thread gets.
    std::atomic<int> nextRow{0};
    // Each thread's rows go down the picture, as its walk of the row schedules asks.
    auto shadeTakenRows = [&](int walk) {
        // Declared before the sampling that uses it, so it is destroyed after it. One pool per
        // thread keeps the threads from sharing memory without a lock.
        const std::unique_ptr<SR_TSP_MemoryPool, PoolDeleter> pool(m_exactTransparency ? SR_Sampling::CreatePool(width)
                                                                                       : nullptr);
        SR_Sampling sampling(width, 0, m_exactTransparency, m_antialiasEdges, pool.get());
        sampling.SetWalk(walk);
        // With 20 rows the takes begin at 0, 8 and 16, the last cut to 16 to 19 by the min below;
        // the next take gets 24 and ends the loop. The counter grows, so a thread's rows come in
        // rising order.
        for (int first = nextRow.fetch_add(kRowsPerTake); first < height; first = nextRow.fetch_add(kRowsPerTake)) {
            for (int y = first; y < std::min(first + kRowsPerTake, height); ++y) {
                sampling.Reset(y);
                root.Shade(sampling);
                canvas.Compose(options, y, sampling);
            }
        }
    };
    const int threads = CountRowThreads(root, canvas);
    if (threads == 1) {
        shadeTakenRows(0);
        return;
    }
    std::exception_ptr failure;
    std::mutex failureGuard;
    // An exception that leaves a thread's function ends the program, so it is caught here and kept
    // for the calling thread.
    auto shadeOrKeepFailure = [&](int walk) {
        try {
            shadeTakenRows(walk);
        } catch (...) {
            // The others stop at their next take; the first failure passes on once all have stopped.
            nextRow.store(height);
            const std::lock_guard<std::mutex> lock(failureGuard);
            if (!failure)
                failure = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    // Reserved before any thread runs: if this throws, no running thread is left behind, and the
    // vector needn't grow later.
    helpers.reserve(std::size_t(threads - 1));
    try {
        for (int walk = 1; walk < threads; ++walk)
            helpers.emplace_back(shadeOrKeepFailure, walk);
    } catch (...) {
        // No thread to spare: the threads started and this one share the rows.
    }
    // The calling thread works too, as walk 0, which is why the helpers start at 1 and number one
    // fewer than the threads.
    shadeOrKeepFailure(0);
    // The helpers use this function's locals by reference and must have stopped before it returns
    // or throws. After the joins the failure can be read without the lock.
    for (std::thread& helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

void SR_BitMapRenderer::FreeTextureMemory()
{
    m_textureManager->Purge();
}
