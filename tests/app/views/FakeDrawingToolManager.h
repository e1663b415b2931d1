#pragma once

#include "app/toolbase/DT_DrawingToolManagerInterface.h"
#include "app/toolbase/DT_ToolHost.h"
#include "foundation/strings/UT_String.h"
#include "graphics/context/CGraphicOps.h"

#include <functional>
#include <string>
#include <vector>

// A manager that ignores input; `deleted`, when set, counts its destruction.
template <class Base> class QuietToolManager : public Base
{
public:
    // The counter is not owned and is written by the destructor, so it must outlive the manager.
    // Null turns counting off.
    QuietToolManager(char const* name, int* deleted) : Base(name), m_deleted(deleted) {}
    ~QuietToolManager() override
    {
        if (m_deleted)
            ++*m_deleted;
    }

    bool OnKeyUp(PL_Keyboard::Key) override { return false; }
    bool OnKeyDown(PL_Keyboard::Key, bool, UT_String const&) override { return false; }
    bool HandleToolMessage(DT_ToolManager::DrawingViewToolMessage, PL_Keyboard::Flags, UT_Point const*, float*, int,
                           PL_Window const&) override
    {
        return false;
    }
    void ResetCurrentTool() override {}
    void SetCurrentCursor(UT_Point const&) override {}
    void OnInteractivePlaybackStart() override {}
    void OnInteractivePlaybackStop() override {}

private:
    int* m_deleted;
};

// The scene-planning manager stands for the drawing one's twin; only its lifetime matters here.
class FakeScenePlanningToolManager : public QuietToolManager<DT_ToolManager>
{
public:
    explicit FakeScenePlanningToolManager(int* deleted = nullptr)
        : QuietToolManager<DT_ToolManager>("ScenePlanningToolManager", deleted)
    {
    }
};

// A drawing tool manager that records what the views ask of it.
class FakeDrawingToolManager : public QuietToolManager<DT_DrawingToolManagerInterface>
{
public:
    explicit FakeDrawingToolManager(int* deleted = nullptr)
        : QuietToolManager<DT_DrawingToolManagerInterface>("DrawingToolManager", deleted)
    {
    }

    // Replaces the silent version of the base so that a reset shows up in the log.
    void ResetCurrentTool() override { calls.push_back("ResetCurrentTool"); }

    void SetDrawingView(CCanvasView* view) override
    {
        // The view is only remembered, not owned. A null view is stored and logged like any other.
        drawingView = view;
        calls.push_back("SetDrawingView");
    }
    CCanvasView* GetDrawingView() const override { return drawingView; }
    int GetDrawingToolID() const override { return 0; }
    CDrawTool* ToolInUse() const override { return nullptr; }

    void Draw(CGraphicOps&) override { calls.push_back("Draw"); }
    void DrawDrawingOverlay(CGraphicOps&) override { calls.push_back("DrawDrawingOverlay"); }
    // Runs `drawCurrent` when set (with the context as the tool would get it) and answers `toolDrawsCurrent`.
    bool DrawCurrentDrawing(CGraphicOps& ops) override
    {
        // Logged before the callback runs, so anything the callback causes to be logged comes
        // after this entry.
        calls.push_back("DrawCurrentDrawing");
        if (drawCurrent)
            drawCurrent(ops);
        return toolDrawsCurrent;
    }
    // Answers from a field and leaves no trace in the log, as do the other queries that return a
    // plain value.
    bool CurrentDrawingDrawnInWashMode() override { return showStrokes; }
    bool GetDrawOnTop() const override { return false; }
    void SetDrawOnTop(bool) override {}
    void OnColorChange(CM_ColorId_t const& color) override
    {
        // The colour goes into its own list and the call into the common one, so a test can check
        // both the value and its place among the other calls.
        changedColors.push_back(color);
        calls.push_back("OnColorChange");
    }
    void OnCursorMove(UT_Point const&, DT_OverlayWindow&) override {}
    void OnCursorLeave(DT_OverlayWindow&) override {}

    // Entries stand in call order and nothing here clears them, so they add up over the life of
    // the manager.
    std::vector<std::string> calls;
    std::vector<CM_ColorId_t> changedColors;
    // Empty by default; DrawCurrentDrawing then only logs the call and returns toolDrawsCurrent.
    std::function<void(CGraphicOps&)> drawCurrent;
    bool toolDrawsCurrent = false;
    bool showStrokes = false;
    CCanvasView* drawingView = nullptr;
};
