/*
 * Supplies what the scene-planning manipulators have in common: an active flag, the parent matrix
 * pair, colour and notification helpers, and the DC_Interactive functions that copy animated
 * functions and put them back. The parent matrices are computed in the constructor and change
 * again only when InitializeMatrix is called, so they belong to the level and frame current at
 * that moment. DC_PickableHandleScope brackets the drawing of a handle in a picking pass through
 * its constructor and destructor.
 */
#include "document/commands/DC_InteractiveCommand.h"

#include "document/commands/DC_ScenePlanningSupport.h"
#include "document/motion/C3DFunction.h"
#include "document/motion/CFunctionBase.h"
#include "document/motion/SP_Utils.h"
#include "document/planning/SP_PickableObjects.h"
#include "document/scene/AS_CellIteratorObservable.h"
#include "document/scene/AS_PegLevelObj.h"
#include "document/scene/CAnimationSetObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/canvas/VS_Canvas.h"
#include "graphics/canvas/VS_CanvasObjBuilder.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_PickingColorTransform.h"

DC_InteractiveCommand::DC_InteractiveCommand(SPO_SettingsMgr* settings) : m_settings(settings)
{
    InitializeMatrix();
}

void DC_InteractiveCommand::Initialize(CAnimationSetObj* /*animationSet*/, AS_DopeSheetLevelObj* /*level*/)
{
    m_active = 1;
}

void DC_InteractiveCommand::Finalize(SP_ToolContext& /*context*/)
{
    m_active = 0;
}

void DC_InteractiveCommand::InitializeMatrix()
{
    m_matrixValid = 1;
    m_parentMatrix.IdentityMatrix();
    m_inverseParentMatrix.IdentityMatrix();
    if (!AS_GlobalCellIteratorObservable.GetCurrentLevelPtr())
        return;
    SP_Utils::GetParentMatrix(m_parentMatrix, DC_Interactive::CurrentFrame(), nullptr);
    // A parent without an inverse, such as one scaled to zero, leaves this matrix at identity, so
    // points pass through it unchanged; m_matrixValid stays set in that case too.
    if (!m_inverseParentMatrix.MatrixInverse(m_parentMatrix))
        m_inverseParentMatrix.IdentityMatrix();
}

void DC_InteractiveCommand::SetDefaultColor(VS_CanvasObjBuilder* builder, CGraphicOps& ops)
{
    if (ops.GetPickingMode() == 0) {
        builder->AddColor(VS_RGBA(0, 0, 0, 255));
    } else if (GR_PickingColorTransform* picking = ops.GetPickingTransform()) {
        builder->AddColor(picking->GetColor(static_cast<const CM_BaseColorObj*>(nullptr)));
    }
}

void DC_InteractiveCommand::SetColor(VS_CanvasObjBuilder* builder, const VS_RGBA& color)
{
    builder->AddColor(color);
}

void DC_InteractiveCommand::NotifyChange(AS_DopeSheetLevelObj* level, int kind) const
{
    // The base Initialize ignores its animation set, so nothing is sent until a derived class has
    // called SetAnimationSet.
    if (m_animationSet)
        DC_ScenePlanning::Notify(m_animationSet, level, static_cast<AS_DopeSheetUpdateData::enNotifKind>(kind));
}

namespace DC_Interactive {

int CurrentFrame()
{
    return AS_GlobalCellIteratorObservable.GetCurrentFrame();
}

AS_DopeSheetId CurrentSceneId(CAnimationSetObj* animationSet)
{
    CDopeSheetObj* scene = animationSet ? animationSet->GetCurrentDopeSheet() : nullptr;
    return scene ? scene->GetId() : AS_DopeSheetId();
}

AS_CommonPegLevel::Attributes& PegFunctions(AS_PegLevelObj& peg)
{
    return peg.GetPegCommon()->GetAttributes();
}

std::unique_ptr<CFunctionBase> CopyOf(CFunctionBase* function)
{
    return function ? function->Duplicate(true) : nullptr;
}

std::unique_ptr<C3DFunction> CopyOf(C3DFunction* function)
{
    return function ? function->Duplicate(true) : nullptr;
}

void ResetFrom(CFunctionBox& box, CFunctionBase* saved)
{
    // Overwrites the contents of the held function instead of replacing the object; with either
    // side missing the box is left as it is.
    if (box.Get() && saved)
        box.Get()->MakeCopy(saved, true);
}

void ResetFrom(C3DFunctionBox& box, C3DFunction* saved)
{
    if (box.Get() && saved)
        box.Get()->MakeCopy(saved);
}

} // namespace DC_Interactive

DC_PickableHandleScope::DC_PickableHandleScope(CGraphicOps& ops, bool picking, int handle, double screenAngle)
{
    // m_picking stays null unless a picking pass is under way and a transform exists, and the
    // destructor relies on that to end just what was begun here.
    if (!picking || !(m_picking = ops.GetPickingTransform()))
        return;
    auto* pickable = new SP_PickableHandle(handle);
    pickable->SetScreenAngle(screenAngle);
    m_context = m_picking->BeginPickableObj(pickable);
    // Has to follow BeginPickableObj, because the default colour in a picking pass is that of the
    // object just begun.
    DC_InteractiveCommand::SetDefaultColor(ops.GetVisualBuilder(), ops);
}

DC_PickableHandleScope::~DC_PickableHandleScope()
{
    if (m_picking)
        m_picking->EndPickableObj(m_context);
}
