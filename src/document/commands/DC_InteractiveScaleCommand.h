#pragma once

#include "document/commands/DC_InteractiveCommand.h"
#include "document/motion/C3DPoint.h"
#include "graphics/vector/VS_Vector.h"

#include <memory>

class AS_BaseLevelElement;
class AS_PegLevelObj;
class C3DFunction;
class CFunctionBase;

// The manipulators of the scale tool: the tool computes the factors or the scaling pivot from the pointer (with the
// parent matrix of the base) and hands them over; the manipulator writes them live and files one step at button up.
// Handles 0, 1 and 2 scale (vertically, horizontally, both); handle 3 is the scaling pivot.
class DC_InteractiveScaleCommand : public DC_InteractiveCommand
{
public:
    static constexpr int s_verticalHandle = 0;
    static constexpr int s_horizontalHandle = 1;
    static constexpr int s_proportionalHandle = 2;
    static constexpr int s_pivotHandle = 3;

    explicit DC_InteractiveScaleCommand(SPO_SettingsMgr* settings) : DC_InteractiveCommand(settings) {}

    void SetSelectedHandle(int handle) override { m_selectedHandle = handle; }
    virtual void Scale(double /*vertical*/, double /*horizontal*/, int /*frame*/) {}
    virtual void MovePivot(const VS_Vector& /*pivot*/, int /*frame*/) {}
    virtual AS_DopeSheetLevelObj* GetLevelObj() const { return nullptr; }

protected:
    int m_selectedHandle = -1;
};

class DC_InteractiveScaleElementCommand : public DC_InteractiveScaleCommand
{
public:
    DC_InteractiveScaleElementCommand(SPO_SettingsMgr* settings, AS_BaseLevelElement* element);

    void Initialize(CAnimationSetObj* animationSet, AS_DopeSheetLevelObj* level) override;
    void Finalize(SP_ToolContext& context) override;
    void Scale(double vertical, double horizontal, int frame) override;
    void MovePivot(const VS_Vector& pivot, int frame) override;
    AS_DopeSheetLevelObj* GetLevelObj() const override;

private:
    // The command that files the new scales for the picked handle; null when the handle scales nothing.
    std::unique_ptr<UT_Command> MakeScaleCommand(double vertical, double horizontal, UT_String& label) const;

    AS_BaseLevelElement* m_element;
    double m_startVerticalScale = 1.0;
    double m_startHorizontalScale = 1.0;
    C3DPoint m_startScalingPivot;
};

class DC_InteractiveScalePegCommand : public DC_InteractiveScaleCommand
{
public:
    DC_InteractiveScalePegCommand(SPO_SettingsMgr* settings, AS_PegLevelObj* peg);
    ~DC_InteractiveScalePegCommand() override;

    void Initialize(CAnimationSetObj* animationSet, AS_DopeSheetLevelObj* level) override;
    void Finalize(SP_ToolContext& context) override;
    void Scale(double vertical, double horizontal, int frame) override;
    void MovePivot(const VS_Vector& pivot, int frame) override;
    AS_DopeSheetLevelObj* GetLevelObj() const override;

private:
    void KeyScale(CFunctionBox& box, CFunctionBase* saved, int type, double value, int frame);

    AS_PegLevelObj* m_peg;
    std::unique_ptr<CFunctionBase> m_savedScaleEW;
    std::unique_ptr<CFunctionBase> m_savedScaleNS;
    std::unique_ptr<C3DFunction> m_savedPivotPath;
    int m_lastFrameReached = 0;
};
