/*
 * Keeps the canvas colour and the stack of open picking objects in step while a scene level is
 * drawn. With the picking flag on, MakeBuilder pushes one entry and EndBuilder pops the last, so
 * nested pairs close in reverse order; with it off, neither touches the stack, so the flag must
 * not change between the two.
 */
#include "document/planning/SP_DrawingObj.h"

#include "graphics/canvas/VS_Canvas.h"
#include "graphics/context/CGraphicOps.h"

SP_DrawingObj::~SP_DrawingObj() = default;

void SP_DrawingObj::SetDefaultColor(VS_CanvasObjBuilder* builder, CGraphicOps& ops)
{
    if (!builder)
        return;
    if (ops.GetPickingMode() == CGraphicOps::NoPicking) {
        builder->AddColor(ops.ApplyColor(std::uint32_t{0}));
        return;
    }
    if (GR_PickingColorTransform* picking = ops.GetPickingTransform())
        builder->AddColor(picking->GetColor(static_cast<const CM_BaseColorObj*>(nullptr)));
}

void SP_DrawingObj::SetColor(VS_CanvasObjBuilder* builder, VS_RGBA color)
{
    if (builder)
        builder->AddColor(color);
}

void SP_DrawingObj::ApplyColor(VS_CanvasObjBuilder* builder, CGraphicOps& ops, std::uint32_t color)
{
    if (builder)
        builder->AddColor(ops.ApplyColor(color));
}

VS_CanvasObjBuilder* SP_DrawingObj::MakeBuilder(CGraphicOps& ops, std::unique_ptr<SP_PickableObject> object)
{
    if (!m_picking)
        return nullptr;
    GR_PickingColorTransform* picking = ops.GetPickingTransform();
    // An entry is pushed even without a transform, so that the matching EndBuilder pops its own
    // entry and not that of an enclosing object.
    if (picking)
        m_openObjects.emplace_back(picking->BeginPickableObj(object.release()));
    else
        m_openObjects.emplace_back(std::nullopt);
    // Comes after BeginPickableObj, so that the colour taken is the new object's.
    SetDefaultColor(ops.GetVisualBuilder(), ops);
    return ops.GetVisualBuilder();
}

void SP_DrawingObj::EndBuilder(CGraphicOps& ops, VS_CanvasObjBuilder* /*builder*/)
{
    if (!m_picking || m_openObjects.empty())
        return;
    const std::optional<GR_PickingColorTransform::Context> context = m_openObjects.back();
    m_openObjects.pop_back();
    if (context)
        if (GR_PickingColorTransform* picking = ops.GetPickingTransform())
            picking->EndPickableObj(*context);
}
