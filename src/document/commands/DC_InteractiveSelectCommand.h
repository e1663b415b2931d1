#pragma once

#include "document/commands/DC_InteractiveCommand.h"
#include "document/motion/C3DPoint.h"

#include <memory>

class AS_BaseLevelElement;
class AS_CameraLevelObj;
class AS_PegLevelObj;
class C3DFunction;
class CFunctionBase;

// The manipulators of the select and motion-path point tools: the tool turns the pointer into a position (or a field
// of view) and the manipulator writes it into the model live. Only a drag that moved something makes a command.
class DC_InteractiveSelectCommand : public DC_InteractiveCommand
{
public:
    explicit DC_InteractiveSelectCommand(SPO_SettingsMgr* settings) : DC_InteractiveCommand(settings) {}

    virtual void ChangePosition(const C3DPoint& /*point*/) {}
    virtual bool CanMoveFB() const { return true; }

    void SetMoveFrontBack(bool moveFrontBack) { m_moveFrontBack = moveFrontBack ? 1 : 0; }
    bool GetMoveFrontBack() const { return m_moveFrontBack != 0; }
    bool HasMoved() const { return m_moved != 0; }
    // Where the object stood, in its parent's space, when the drag began.
    const C3DPoint& GetStartPosition() const { return m_startPosition; }

protected:
    // Static offsets (east-west, north-south, front-back) kept at full precision, so that putting them back before
    // the step is filed restores them exactly.
    struct Offsets
    {
        double eastWest = 0.0;
        double northSouth = 0.0;
        double frontBack = 0.0;
    };

    C3DPoint m_startPosition;
    C3DPoint m_startGhost;
    int m_moveFrontBack = 0;
    int m_moved = 0;
};

// Moves an element; one undo entry restores its position and its peg ghost.
class DC_InteractiveSelectElementCommand : public DC_InteractiveSelectCommand
{
public:
    using DC_InteractiveSelectCommand::DC_InteractiveSelectCommand;

    void Initialize(CAnimationSetObj* animationSet, AS_DopeSheetLevelObj* level) override;
    void Finalize(SP_ToolContext& context) override;
    void ChangePosition(const C3DPoint& point) override;

private:
    AS_BaseLevelElement* m_element = nullptr;
};

// Moves a peg's static offsets, or, given a ghost element, the point where the peg attaches inside that element; with
// the move-element key the element itself follows the pointer, its ghost kept.
class DC_InteractiveSelectPegCommand : public DC_InteractiveSelectCommand
{
public:
    DC_InteractiveSelectPegCommand(SPO_SettingsMgr* settings, bool moveElement, AS_BaseLevelElement* ghostElement);

    // Whether the key that makes a ghost drag move the element (Option) is held now.
    static bool IsMoveElementKeyHeld();

    void Initialize(CAnimationSetObj* animationSet, AS_DopeSheetLevelObj* level) override;
    void Finalize(SP_ToolContext& context) override;
    void ChangePosition(const C3DPoint& point) override;

private:
    void FinalizeGhost(SP_ToolContext& context);

    AS_PegLevelObj* m_peg = nullptr;
    Offsets m_startOffsets;
    AS_BaseLevelElement* m_ghostElement;
    int m_moveElement;
    C3DPoint m_ghostToPosition;
    C3DPoint m_savedGhost;
    // Where the ghost element stood at Initialize, put back before the move is filed.
    C3DPoint m_startElementPosition;
};

// Moves a camera, or changes its field of view when the field-of-view handle (0) was picked.
class DC_InteractiveSelectCameraCommand : public DC_InteractiveSelectCommand
{
public:
    explicit DC_InteractiveSelectCameraCommand(SPO_SettingsMgr* settings);
    ~DC_InteractiveSelectCameraCommand() override;

    void SetSelectedHandle(int handle) override { m_fovMode = handle == 0 ? 1 : 0; }
    bool CanMoveFB() const override { return m_fovMode == 0; }

    void Initialize(CAnimationSetObj* animationSet, AS_DopeSheetLevelObj* level) override;
    void Finalize(SP_ToolContext& context) override;
    void ChangePosition(const C3DPoint& point) override;
    void ChangeFOV(double fov);

private:
    AS_CameraLevelObj* m_camera = nullptr;
    Offsets m_startOffsets;
    int m_fovMode = 0;
    std::unique_ptr<CFunctionBase> m_savedFOVFunction;
    double m_startStaticFOV = 30.0;
};

// Moves a point of a peg's motion path; at a frame without a key the drag makes one there.
class DC_InteractiveSelectSplinePointCommand : public DC_InteractiveSelectCommand
{
public:
    // pointIndex -1: the point at the current frame.
    DC_InteractiveSelectSplinePointCommand(SPO_SettingsMgr* settings, int pointIndex);
    ~DC_InteractiveSelectSplinePointCommand() override;

    void Initialize(CAnimationSetObj* animationSet, AS_DopeSheetLevelObj* level) override;
    void Finalize(SP_ToolContext& context) override;
    void ChangePosition(const C3DPoint& point) override;

private:
    // The number of the key at the current frame, made when there is none; -1 outside the peg's frames.
    int GetKeyFrame();
    void ResetPath();

    int m_addKey = 0;
    AS_PegLevelObj* m_peg = nullptr;
    C3DPoint m_position;
    int m_pointIndex;
    std::unique_ptr<C3DFunction> m_savedMotionPath;
};

// Moves a point of a peg's motion path by dragging a child (element or camera) of the peg: the child's displacement,
// taken into the peg's space, moves the path point of the frame at construction.
class DC_InteractiveSelectSplinePointByChildCommand : public DC_InteractiveSelectCommand
{
public:
    explicit DC_InteractiveSelectSplinePointByChildCommand(SPO_SettingsMgr* settings);
    ~DC_InteractiveSelectSplinePointByChildCommand() override;

    // The peg is the global cell iterator's current level when it is a peg above the grabbed level; without one the
    // manipulator does nothing.
    void Initialize(CAnimationSetObj* animationSet, AS_DopeSheetLevelObj* level) override;
    void Finalize(SP_ToolContext& context) override;
    void ChangePosition(const C3DPoint& point) override;

private:
    void ResetPath();

    AS_DopeSheetLevelObj* m_level = nullptr;
    AS_PegLevelObj* m_peg = nullptr;
    C3DPoint m_pathPosition;
    C3DPoint m_position;
    short m_pointIndex = -1;
    int m_frame;
    int m_addKey = 0;
    std::unique_ptr<C3DFunction> m_savedMotionPath;
};
