#pragma once

#include "graphics/canvas/VS_CanvasObjId.h"

class CCanvas;
class CGraphicOps;
class GUT_CmdUI;
class VS_CanvasObjBuilder;

// The field guide or square unit grid on the canvas of the drawing view and of the main camera view, under the
// drawing or over it. The field grid (12 or 16 fields from the centre to each side) shows the 4:3 frame, one line per
// field, thick axes, the diagonals, the compass letters and, zoom permitting, the field numbers; on request two
// TV-safety lines and two 16:9 ratio lines. The pixel grid is a square with a line every 50 world units, every fourth
// one darker.
//
// The built geometry is kept in the process-wide canvas-object cache under an id of the control's own, one entry
// per zoom band, so that the grid is rebuilt only when a setting changes or the zoom enters a band not built yet.
//
// The view's grid commands forward to the On... members; each ends by invalidating the canvas. The update members
// only set the on state and the text: the chain of command has already enabled the item.
class CGridControl
{
public:
    static constexpr int s_pixelGrid = 0;
    static constexpr int s_fieldGrid = 1;
    static constexpr int s_underDrawing = 0;
    static constexpr int s_overDrawing = 1;

    CGridControl();
    CGridControl(const CGridControl&) = delete;
    CGridControl& operator=(const CGridControl&) = delete;
    // Drops every cached version of the grid.
    virtual ~CGridControl();

    // The canvas to invalidate after a command; not owned.
    void SetCanvas(CCanvas* canvas) { m_canvas = canvas; }
    CCanvas* GetCanvas() const { return m_canvas; }
    void Refresh_Canvas();

    // The view's canvas list calls both; only the one that matches the display order draws.
    void DrawUnderlay(CGraphicOps& ops);
    void DrawOverlay(CGraphicOps& ops);
    // Nothing while the grid is hidden, or without a canvas to draw on.
    void Draw(CGraphicOps& ops);

    // Values other than s_underDrawing and s_overDrawing are ignored.
    void Set_DisplayOrder(int order);
    int Get_DisplayOrder() const { return m_displayOrder; }
    void Set_State(bool shown) { m_shown = shown; }
    bool Get_State() const { return m_shown; }
    void Set_FieldSize(int size);
    int Get_FieldSize() const { return m_fieldSize; }
    // Values other than s_pixelGrid and s_fieldGrid are ignored.
    void Set_Type(int type);
    int Get_Type() const { return m_gridType; }
    // Which field size the world size measures: 0 the 12-field width, 1 the 16-field width. A change rebuilds the
    // grid, whose frame it sizes.
    void Set_FitGridOpt(int option);
    int Get_FitGridOpt() const { return m_fitGridOpt; }
    // Width of the 12-field frame and side of the pixel grid's square, in world units.
    void SetWorldSize(int size);
    int GetWorldSize() const { return m_worldSize; }
    // 1 for the pixel grid, 4/3 for the field grid: the drawing view's target aspect ratio.
    double GetAspectRatio() const;

    // The key of the cached geometry, and the cache scale a field grid is built and kept under for a drawing
    // context's discretisation scale: 64, 16, 4 or 1, one per band of labels (all, side numbers and letters,
    // letters, none). The pixel grid is kept under 0.
    VS_CanvasObjId GetCanvasObjId() const { return m_canvasObjId; }
    static float FieldGridKey(double discretizationScale);

    void OnShowHideGrid();
    void OnUpdateShowHideGrid(GUT_CmdUI* pCmdUI);
    void OnNormalGrid();
    void OnUpdateNormalGrid(GUT_CmdUI* pCmdUI);
    void On12FieldGrid();
    void OnUpdate12FieldGrid(GUT_CmdUI* pCmdUI);
    void On16FieldGrid();
    void OnUpdate16FieldGrid(GUT_CmdUI* pCmdUI);
    void OnOverlayGrid();
    void OnUpdateOverlayGrid(GUT_CmdUI* pCmdUI);
    void OnTVSafety();
    void OnUpdateTVSafety(GUT_CmdUI* pCmdUI);
    void OnRatioField();
    void OnUpdateRatioField(GUT_CmdUI* pCmdUI);

private:
    using Builder = void (CGridControl::*)(VS_CanvasObjBuilder& builder, double scale) const;

    // Plays the cached geometry of the key, building it first when the cache has none.
    void DrawCached(CGraphicOps& ops, float key, Builder build);
    void Draw_PixelGrid(CGraphicOps& ops);
    void Draw_FieldGrid(CGraphicOps& ops);
    void BuildPixelGrid(VS_CanvasObjBuilder& builder, double scale) const;
    void BuildFieldGrid(VS_CanvasObjBuilder& builder, double scale) const;
    void BuildFieldLabels(VS_CanvasObjBuilder& builder, double scale) const;
    // The field grid's frame width: the world size, converted when it measures the other field size.
    int FieldGridWidth() const;
    float FieldLabelWidth() const;
    void SetField(int size);

    CCanvas* m_canvas = nullptr;
    int m_fieldSize = 12;
    int m_worldSize = 1;
    bool m_shown = true;
    int m_displayOrder = s_underDrawing;
    int m_gridType = s_fieldGrid;
    bool m_tvSafety = false;
    bool m_ratioField = false;
    float m_tvSafetyMargin = 0.2f;
    float m_ratioFieldAspect = 1.777777f;
    int m_fitGridOpt = 0;
    VS_CanvasObjId m_canvasObjId;
    bool m_cacheValid = false;
};
