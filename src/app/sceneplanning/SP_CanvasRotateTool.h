#pragma once

#include "app/sceneplanning/SP_CanvasTool.h"
#include "graphics/vector/VS_Vector.h"

#include <memory>

class AS_DopeSheetLevelObj;
class DC_InteractiveRotateCommand;

// The rotate tool of the scene views: turns the current element or peg about its pivot, or moves the pivot. The
// manipulator that fits the current level draws the arms, circle and pivot and records the turn; the tool keeps it
// in step with the current level, hands it the pointer, and picks its handles in the camera view only.
class SP_CanvasRotateTool : public SP_CanvasTool
{
public:
    static constexpr int s_dragCursor = 3;
    static constexpr int s_rotateCursor = 5;

    SP_CanvasRotateTool();
    ~SP_CanvasRotateTool() override;

    int GetInteractiveCursor(SP_CanvasToolContext& context, UT_Point const& point) override;
    int GetCursor(SP_CanvasToolContext& context, SP_PickableObject* picked) override;
    void OnLButtonDown(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point,
                       float pressure) override;
    void OnLButtonUp(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnMouseMove(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const* points,
                     float const* pressures, unsigned count) override;
    void OnLButtonDblClk(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point) override;
    void OnRButtonUp(SP_CanvasToolContext& context, PL_Keyboard::Flags flags, UT_Point const& point) override;
    bool OnKeyDown(SP_CanvasToolContext& context, PL_Keyboard::Key key, bool autoRepeat) override;
    void Draw(CGraphicOps& ops) override;
    void SetSelectedHandle(int handle) override;
    void SetSelectedPeg(AS_PegLevelObj* peg) override;
    void SetSelectedBaseLevelElement(AS_BaseLevelElement* element) override;
    void SetSelectedFramePoint(AS_PegLevelObj* peg, int frameIndex) override;
    int GetDrawingHoverCursor(AS_BaseLevelElement* element) override;
    int GetLinkHoverCursor() override;
    bool InInteractiveMode() override;
    void SetEmptySelection() override;
    void ResetTool(SP_CanvasToolContext& context) override;

    // Keeps the manipulator when it accepts the current level, else builds the one that does (a plain, inert one
    // for a level that cannot turn).
    void RotateCommand();
    // Not under a peg whose pivot follows its drawing.
    static bool CanBeRotated(AS_DopeSheetLevelObj* level);
    DC_InteractiveRotateCommand* GetCommand() const { return m_command.get(); }

private:
    std::unique_ptr<DC_InteractiveRotateCommand> CreateRotateCommand(AS_DopeSheetLevelObj* level) const;
    // The world point under the device point at the depth of the manipulator's pivot.
    VS_Vector ConvertPoint(SP_CanvasToolContext& context, UT_Point const& point) const;

    std::unique_ptr<DC_InteractiveRotateCommand> m_command;
    AS_BaseLevelElement* m_draggedElement = nullptr;
    UT_Point m_downPoint;
    UT_Point m_lastPoint;
    PL_Keyboard::Flags m_lastFlags;
};
