#pragma once

#include "document/scene/AS_CommonPegLevel.h"
#include "document/scene/AS_DopeSheetUpdateData.h"
#include "document/scene/AS_LevelIds.h"
#include "foundation/commands/UT_Command.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "graphics/context/GR_PickingColorTransform.h"
#include "graphics/vector/VS_Matrix.h"

#include <memory>

class AS_DopeSheetLevelObj;
class CGraphicOps;
class VS_CanvasObjBuilder;
struct VS_RGBA;
class AS_PegLevelObj;
class C3DFunction;
class CAnimationSetObj;
class CFunctionBase;
class SPO_SettingsMgr;
class SP_ToolContext;

// The base of the manipulators a scene-planning tool drives during one drag: they change the model live, notify the
// views, and at button up put back what they found and execute the undoable command that carries the new state, so
// that a drag is one entry of the history. A manipulator is never filed itself; Execute has nothing to undo.
class DC_InteractiveCommand : public UT_Command
{
public:
    // Field-of-view changes of a camera, a kind the scene model has no name for.
    static constexpr int s_cameraFOVKind = 30;

    explicit DC_InteractiveCommand(SPO_SettingsMgr* settings);

    UT_Command* Execute() override { return nullptr; }

    virtual void Initialize(CAnimationSetObj* animationSet, AS_DopeSheetLevelObj* level);
    virtual void Finalize(SP_ToolContext& context);
    virtual void SetSelectedHandle(int /*handle*/) {}

    // The parent chain of the current level at the current frame, and its inverse.
    void InitializeMatrix();
    bool IsMatrixValid() const { return m_matrixValid != 0; }
    const VS_Matrix& GetParentMatrix() const { return m_parentMatrix; }
    const VS_Matrix& GetInverseParentMatrix() const { return m_inverseParentMatrix; }

    // The colour handles are drawn in: the pick colour of the object being drawn in a picking pass (nothing without a
    // picking transform), opaque black otherwise.
    static void SetDefaultColor(VS_CanvasObjBuilder* builder, CGraphicOps& ops);
    static void SetColor(VS_CanvasObjBuilder* builder, const VS_RGBA& color);

    bool IsActive() const { return m_active != 0; }
    void SetPickingPass(bool picking) { m_pickingPass = picking ? 1 : 0; }
    bool IsPickingPass() const { return m_pickingPass != 0; }

protected:
    CAnimationSetObj* GetAnimationSet() const { return m_animationSet; }
    void SetAnimationSet(CAnimationSetObj* animationSet) { m_animationSet = animationSet; }
    SPO_SettingsMgr* GetSettings() const { return m_settings; }
    void SetActive(bool active) { m_active = active ? 1 : 0; }

    // A scene-planning update about the level, so that the views redraw during the drag.
    void NotifyChange(AS_DopeSheetLevelObj* level, int kind) const;

private:
    VS_Matrix m_parentMatrix;
    VS_Matrix m_inverseParentMatrix;
    int m_matrixValid = 0;
    CAnimationSetObj* m_animationSet = nullptr;
    SPO_SettingsMgr* m_settings;
    int m_active = 0;
    int m_pickingPass = 0;
};

// Wraps the drawing of one handle in its own pickable object during a picking pass, so that picking it names the
// handle (and, for a tool whose cursor follows it, the handle's direction on screen in degrees).
class DC_PickableHandleScope
{
public:
    DC_PickableHandleScope(CGraphicOps& ops, bool picking, int handle, double screenAngle = 0.0);
    ~DC_PickableHandleScope();
    DC_PickableHandleScope(const DC_PickableHandleScope&) = delete;
    DC_PickableHandleScope& operator=(const DC_PickableHandleScope&) = delete;

private:
    GR_PickingColorTransform* m_picking = nullptr;
    GR_PickingColorTransform::Context m_context{};
};

// What the manipulators share when they finish.
namespace DC_Interactive {

// The notices an interactive edit sends: an element's placement, or a peg's keys.
constexpr int kElementKind = AS_DopeSheetUpdateData::kElementPlacementUpdated;
constexpr int kPegKind = AS_DopeSheetUpdateData::kKeyFramesChanged;

// The current frame of the global cell iterator.
int CurrentFrame();
// The id of the project's current scene.
AS_DopeSheetId CurrentSceneId(CAnimationSetObj* animationSet);
// The functions of the peg's motion.
AS_CommonPegLevel::Attributes& PegFunctions(AS_PegLevelObj& peg);
// A copy of a function with its keys; null for null.
std::unique_ptr<CFunctionBase> CopyOf(CFunctionBase* function);
std::unique_ptr<C3DFunction> CopyOf(C3DFunction* function);
// The held function takes the keys of the saved copy again, so that every step of a drag starts from the state at
// button down.
void ResetFrom(CFunctionBox& box, CFunctionBase* saved);
void ResetFrom(C3DFunctionBox& box, C3DFunction* saved);
// Executes the command through the history under the command's own label.
template <class Command> void ExecuteLabelled(UT_UndoRedoManager& history, Command& command)
{
    history.ExecuteCommand(&command, command.GetLabel());
}

} // namespace DC_Interactive
