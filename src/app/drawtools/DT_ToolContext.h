#pragma once

#include "document/scene/AS_DrawingKey.h"
#include "graphics/context/CPenStyle.h"

class AS_DopeSheetDrawingObj;
class AS_SPCompositionOrder;
class CCanvas;
class CGraphicOps;
class DT_DrawingToolManager;
class DT_ToolsSettings;
class GR_DrawingObj;
class UT_UndoRedoManager;
class VS_Canvas;

// What a tool sees of its surroundings: its manager, the shared settings, the drawing view's drawing context and
// canvases, the project's undo history and the current pen style. A tool never reaches the document or the view by
// itself; questions about the current drawing go to the manager, so the answers always follow the current cell.
// There is one context per kind of level; none of what it points to is owned.
class DT_ToolContext
{
public:
    DT_ToolContext(DT_ToolContext const&) = delete;
    DT_ToolContext& operator=(DT_ToolContext const&) = delete;
    // Drops the view's pointers; nothing pointed to is released.
    virtual ~DT_ToolContext();

    virtual void SetGrOps(CGraphicOps* ops) { m_grOps = ops; }
    virtual CGraphicOps* GetGrOps() const { return m_grOps; }

    DT_DrawingToolManager& GetToolManager() const { return *m_manager; }
    DT_ToolsSettings& GetSettings() const { return *m_settings; }
    // Set by the manager when it attaches its contexts to a view; null without a view.
    CCanvas* GetCanvas() const { return m_canvas; }
    void SetCanvas(CCanvas* canvas) { m_canvas = canvas; }
    VS_Canvas* GetPickingCanvas() const { return m_pickingCanvas; }
    void SetPickingCanvas(VS_Canvas* canvas) { m_pickingCanvas = canvas; }
    UT_UndoRedoManager* GetUndoRedoManager() const { return m_undoRedoManager; }
    void SetUndoRedoManager(UT_UndoRedoManager* manager) { m_undoRedoManager = manager; }
    // A copy of the current pen style, refreshed by the manager when a tool is chosen or the pen style changes.
    CPenStyle const& GetPenStyle() const { return m_penStyle; }
    void SetPenStyle(CPenStyle const& penStyle) { m_penStyle = penStyle; }

    // Makes sure the current cell has a drawing; the flag tells whether it was there already.
    GR_DrawingObj* LoadDrawingObj(bool* existed);
    AS_DopeSheetDrawingObj* GetDopeSheetDrawingObj() const;
    GR_DrawingObj* GetDrawingObj() const;
    // (-1, -1, -1) without a current drawing, scene or level.
    AS_DrawingKey GetCurrentDrawingId() const;
    bool IsInOverrideMode() const;
    bool IsLocked() const;
    int GetCurrentFrame() const { return 0; }
    AS_SPCompositionOrder* GetCompositionOrder() const { return nullptr; }

protected:
    DT_ToolContext(DT_DrawingToolManager& manager, DT_ToolsSettings& settings);

private:
    DT_DrawingToolManager* m_manager;
    DT_ToolsSettings* m_settings;
    CGraphicOps* m_grOps = nullptr;
    CCanvas* m_canvas = nullptr;
    VS_Canvas* m_pickingCanvas = nullptr;
    UT_UndoRedoManager* m_undoRedoManager = nullptr;
    CPenStyle m_penStyle;
};
