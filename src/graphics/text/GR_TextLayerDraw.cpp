#include "graphics/text/GR_TextLayer.h"

#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_CanvasObj.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_ColorTransformAutoSetter.h"
#include "graphics/context/GR_GraphicNormalColorTransform.h"
#include "graphics/context/GR_PickingColorTransform.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/renderer/GR_PickingModeScope.h"
#include "graphics/text/GR_TextLayerData.h"
#include "graphics/text/GR_TextLayerRenderer.h"
#include "graphics/vector/GR_Box2d.h"

namespace GR_TextLayerDraw {

// Drawing flags of a recording's playback: as a picking pass, as it was recorded, through a colour transform.
constexpr unsigned char kPickingFlags = 2;
constexpr unsigned char kPlainFlags = 17;
constexpr unsigned char kTransformedFlags = 21;

// Multiplies a matrix into the context's model matrix for a scope.
class ModelScope
{
public:
    ModelScope(CGraphicOps& context, const GR_Matrix2x3& matrix) : m_context(context), m_saved(context.GetModelMatrix())
    {
        context.TransformModel(matrix);
    }
    ~ModelScope() { m_context.SetModelMatrix(m_saved); }
    ModelScope(const ModelScope&) = delete;
    ModelScope& operator=(const ModelScope&) = delete;

private:
    CGraphicOps& m_context;
    VS_Matrix m_saved;
};

} // namespace GR_TextLayerDraw

GR_VectorDrawingObj* GR_TextLayer::GlyphDrawing(CGraphicOps* context) const
{
    if (!m_drawing)
        m_drawing.reset(createDrawing(context));
    return m_drawing.get();
}

GR_VectorDrawingObj* GR_TextLayer::getDrawing(CGraphicOps* context)
{
    return GlyphDrawing(context);
}

void GR_TextLayer::SetDirty()
{
    m_drawing.reset();
    m_recordings.clear();
}

void GR_TextLayer::Draw(CGraphicOps& context) const
{
    VS_Canvas* canvas = context.GetVisualBuilder();
    if (!canvas)
        return;
    const GR_TextLayerDraw::ModelScope placed(context, m_matrix);
    GR_VectorDrawingObj* glyphs = GlyphDrawing(&context);
    const GR_Layer* top = glyphs ? glyphs->GetTopLayer() : nullptr;
    if (!top)
        return;
    GR_TextLayerRenderer& renderer = GR_TextLayerRenderer::Instance();
    // Exact scales: another scale, however close, is recorded on its own.
    SmPtr<VS_Shader>& recording = m_recordings[renderer.GetDiscretizationScale(context)];
    if (!recording.IsValid()) {
        VS_CanvasObj* built = renderer.BuildCanvasObj(context, top, true, true, 2.0);
        if (!built)
            return; // the next draw tries again
        recording = SmPtr<VS_Shader>(built);
    }
    if (recording->IsColorDirty()) {
        GR_ColorTransformAutoSetter identity(context, &GR_GraphicNormalColorTransform::GetIdentity());
        const GR_PickingModeScope normal(context, CGraphicOps::NoPicking);
        renderer.UpdateColors(context, top, recording.Get());
    }
    const VS_Vector none(0.0f, 0.0f, 0.0f);
    const int32_t picking = context.GetPickingMode();
    if (picking == CGraphicOps::DrawingPicking || picking == CGraphicOps::ScenePicking) {
        GR_PickingColorTransform* transform =
            picking == CGraphicOps::DrawingPicking ? context.GetPickingTransform() : nullptr;
        GR_PickingColorTransform::Context picked;
        if (transform) {
            picked = transform->BeginPickableObj(new GR_TextLayerData(const_cast<GR_TextLayer*>(this)));
            canvas->AddColor(context.ApplyColor(0u));
        }
        renderer.ApplySPPicking(context, top, recording.Get());
        recording->SetColorDirty(true);
        recording->Draw(canvas, nullptr, false, none, none, GR_TextLayerDraw::kPickingFlags);
        if (transform)
            transform->EndPickableObj(picked);
        return;
    }
    GR_GraphicOpsColorTransform* transform = context.GetColorTransform();
    if (!transform || transform->IsIdentityColorTransform()) {
        recording->Draw(canvas, nullptr, false, none, none, GR_TextLayerDraw::kPlainFlags);
    } else if (transform->NeedColorId()) {
        GR_LayerRendererColorRefData references;
        renderer.InitColorRefDataForLayer(context, references, top);
        GR_TextLayerRenderer::TextColorTransformWithColorId colors(references, transform);
        recording->Draw(canvas, &colors, false, none, none, GR_TextLayerDraw::kTransformedFlags);
    } else {
        GR_TextLayerRenderer::TextColorTransform colors(transform);
        recording->Draw(canvas, &colors, false, none, none, GR_TextLayerDraw::kTransformedFlags);
    }
}

void GR_TextLayer::DrawImage(CGraphicOps& context) const
{
    const GR_TextLayerDraw::ModelScope placed(context, m_matrix);
    if (GR_VectorDrawingObj* glyphs = GlyphDrawing(&context))
        glyphs->Draw(context);
}

void GR_TextLayer::DrawSelection(CGraphicOps& context) const
{
    std::vector<GR_Box2d> boxes;
    const std::unique_ptr<GR_VectorDrawingObj> selected(createSelectionDrawing(&boxes, &context));
    if (!selected)
        return;
    const double pixel = context.DeviceToWorld(1.0);
    if (VS_Canvas* canvas = context.GetVisualBuilder()) {
        for (GR_Box2d box : boxes) {
            if (box.IsEmpty())
                continue;
            if (pixel > 0)
                box.Inflate(pixel);
            const GR_Point2d corners[4] = {
                m_matrix.Transform(box.GetMin()), m_matrix.Transform(GR_Point2d(box.GetMax().x, box.GetMin().y)),
                m_matrix.Transform(box.GetMax()), m_matrix.Transform(GR_Point2d(box.GetMin().x, box.GetMax().y))};
            canvas->AddColor(VS_RGBA{0, 0, 0, 255});
            canvas->BeginTriangleFan();
            canvas->AddVertices(corners, 4);
            canvas->EndObject();
        }
    }
    GR_GraphicNormalColorTransform white;
    for (int channel = 0; channel < 4; ++channel) {
        white.m_multipliers[channel] = 0.0f;
        white.m_offsets[channel] = 255.0f;
    }
    GR_ColorTransformAutoSetter inverse(context, &white);
    const GR_TextLayerDraw::ModelScope placed(context, m_matrix);
    selected->Draw(context);
}
